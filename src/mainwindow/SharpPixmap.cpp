/*
 * Redraws label pictures in the label's own device pixels without changing their size in the
 * layout.
 */
#include "mainwindow/SharpPixmap.h"

#include <QLabel>
#include <QPixmap>

void SetSharpPixmap(QLabel *label, const QPixmap &picture)
{
    const qreal ratio = label->devicePixelRatioF();
    if (picture.isNull() || ratio == picture.devicePixelRatio()) {
        label->setPixmap(picture);
        return;
    }
    const QSize logical = picture.deviceIndependentSize().toSize();
    // A 100 by 50 picture of ratio 1 on a label of ratio 2 becomes 200 by 100.
    QPixmap scaled = picture.scaled(logical * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    scaled.setDevicePixelRatio(ratio);
    label->setPixmap(scaled);
}

void SharpenPixmaps(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QPixmap picture = label->pixmap();
        if (!picture.isNull())
            SetSharpPixmap(label, picture);
    }
}

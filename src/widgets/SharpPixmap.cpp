#include "widgets/SharpPixmap.h"

#include <QImage>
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
    QImage scaled =
        picture.toImage().scaled(logical * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    scaled.setDevicePixelRatio(ratio);
    // The enlarged picture keeps its format: an 8-bit one with a colour table
    // would otherwise come back as 32-bit ARGB, four times the size.
    label->setPixmap(QPixmap::fromImage(std::move(scaled), Qt::NoFormatConversion));
}

void SharpenPixmaps(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        const QPixmap picture = label->pixmap();
        if (!picture.isNull())
            SetSharpPixmap(label, picture);
    }
}

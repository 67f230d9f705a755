#include "diagram/DiagramPictures.h"

#include <QCoreApplication>
#include <QList>

namespace {

QString Asset(const char *file)
{
    return QStringLiteral(":/assets/diagram/") + QLatin1String(file);
}

QPixmap Picture(const char *file)
{
    return QPixmap(Asset(file));
}

// A transparent picture lets the colour of its bottom-left pixel show through.
// The cutters are palette pictures: that colour's entry of the colour table
// becomes transparent and the pixmap keeps 8 bits per pixel, a quarter of the
// ARGB32 copy a conversion would make. The raster engine draws an indexed
// image through its colour table, transparent entries included.
QPixmap TransparentPicture(const char *file)
{
    QImage image(Asset(file));
    if (image.isNull())
        return {};
    // Not expected of the assets; a Mono picture would be drawn as a stencil.
    if (image.format() != QImage::Format_Indexed8)
        image =
            image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    const QRgb seeThrough = image.pixel(0, image.height() - 1);
    QList<QRgb> colours = image.colorTable();
    for (QRgb &colour : colours) {
        if (colour == seeThrough)
            colour = qRgba(0, 0, 0, 0);
    }
    image.setColorTable(colours);
    return QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
}

DiagramPictures *g_pictures = nullptr;

void FreePictures()
{
    delete g_pictures;
    g_pictures = nullptr;
}

} // namespace

const DiagramPictures &DiagramPictures::Get()
{
    if (g_pictures == nullptr) {
        auto *p = new DiagramPictures;
        p->Sketch = QImage(Asset("sketch.png"));
        p->Img_D_nm = Picture("label_d_nm.png");
        p->Img_D_nb = Picture("label_d_nb.png");
        p->Img_D_nalag = Picture("label_d_nalag.png");
        p->Img_D_pEtalona = Picture("label_d_prime_e.png");
        p->Img_D_Etalona = Picture("label_d_e.png");
        p->Img_T = Picture("label_t.png");
        p->Img_T_e = Picture("label_t_e.png");
        p->Img_riz_zovn = TransparentPicture("cutter_external.png");
        p->Img_riz_vnutr = TransparentPicture("cutter_internal.png");
        p->Legend = Picture("legend.png");
        g_pictures = p;
        // Pixmaps must go before the application does.
        qAddPostRoutine(FreePictures);
    }
    return *g_pictures;
}

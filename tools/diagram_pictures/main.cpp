#include "CutterPictures.h"
#include "LabelPictures.h"
#include "LegendPicture.h"
#include "SketchPicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <vector>

namespace {

bool write(const QString &path, const QImage &image)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool save(const QDir &dir, const QString &name, const QImage &image)
{
    // 24-bit RGB, no alpha: the pictures are shown opaque or keyed on white.
    return write(dir.filePath(name), image.convertToFormat(QImage::Format_RGB888));
}

// The same pixels with a colour table: 1 bit per pixel for two colours, 8 for
// up to 256. Qt decodes such a PNG straight into an image of that depth, with
// no 32-bit image in between. Null when the picture has more colours.
QImage withPalette(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> colours;
    std::vector<int> index(std::size_t(rgb.width()) * rgb.height());
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = rgb.pixel(x, y);
            qsizetype i = colours.indexOf(c);
            if (i < 0) {
                if (colours.size() == 256)
                    return {};
                i = colours.size();
                colours.append(c);
            }
            index[std::size_t(y) * rgb.width() + x] = int(i);
        }
    // Set by index: a conversion to these formats would dither.
    QImage out(rgb.size(), colours.size() <= 2 ? QImage::Format_Mono : QImage::Format_Indexed8);
    if (colours.size() == 1)
        colours.append(colours.first()); // a bit per pixel needs two entries
    out.setColorTable(colours);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            out.setPixel(x, y, uint(index[std::size_t(y) * rgb.width() + x]));
    return out;
}

// The picture as a palette PNG; refuses one that would not read back exactly.
bool savePalette(const QDir &dir, const QString &name, const QImage &image)
{
    const QString path = dir.filePath(name);
    const QImage palette = withPalette(image);
    if (palette.isNull() || palette.convertToFormat(QImage::Format_RGB32) !=
                                image.convertToFormat(QImage::Format_RGB32)) {
        std::fprintf(stderr, "%s has too many colours for a palette\n", qPrintable(path));
        return false;
    }
    return write(path, palette);
}

} // namespace

int main(int argc, char *argv[])
{
    // Only images are drawn; no window is ever shown.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_diagram_pictures <output folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    // The large pictures with few colours are kept small once decoded too.
    bool ok = savePalette(dir, "sketch.png", drawSketch());
    ok = savePalette(dir, "cutter_external.png", drawExternalCutter()) && ok;
    ok = savePalette(dir, "cutter_internal.png", drawInternalCutter()) && ok;
    for (const LabelPicture &label : drawLabels())
        ok = save(dir, label.fileName, label.image) && ok;
    ok = save(dir, "legend.png", drawLegend()) && ok;
    return ok ? 0 : 1;
}

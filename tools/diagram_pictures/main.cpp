#include "CutterPictures.h"
#include "LabelPictures.h"
#include "LegendPicture.h"
#include "SketchPicture.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

bool save(const QDir &dir, const QString &name, const QImage &image)
{
    // 24-bit RGB, no alpha: the pictures are shown opaque or keyed on white.
    const QString path = dir.filePath(name);
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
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

    bool ok = save(dir, "sketch.png", drawSketch());
    ok = save(dir, "cutter_external.png", drawExternalCutter()) && ok;
    ok = save(dir, "cutter_internal.png", drawInternalCutter()) && ok;
    for (const LabelPicture &label : drawLabels())
        ok = save(dir, label.fileName, label.image) && ok;
    ok = save(dir, "legend.png", drawLegend()) && ok;
    return ok ? 0 : 1;
}

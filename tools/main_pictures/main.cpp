#include "FormulaPictures.h"
#include "MicrometerIcon.h"
#include "OkGlyph.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

// The face is loaded from its file rather than asked of fontconfig, so that
// every machine draws the same pixels.
const char *const FontFiles[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
};

// The first file that loads wins, and its first family name is returned. An empty string means
// that none could be used, which main treats as fatal.
QString loadFamily()
{
    for (const char *file : FontFiles) {
        const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        if (id >= 0) {
            return QFontDatabase::applicationFontFamilies(id).value(0);
        }
    }
    return {};
}

bool writePng(const QDir &dir, const QString &name, const QImage &image)
{
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool writeFile(const QDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Nothing is shown; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: gen_main_pictures <output folder>\n");
        return 2;
    }
    QDir dir(args.at(1));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(args.at(1)));
        return 1;
    }

    const QString family = loadFamily();
    if (family.isEmpty()) {
        std::fprintf(stderr, "Liberation Sans not found (Debian package fonts-liberation2)\n");
        return 1;
    }

    const FormulaPictures formulas(family);
    const std::pair<const char *, std::function<QImage()>> pictures[] = {
        {"sym_d_prime_e.png", [&] { return formulas.dPrimeE(); }},
        {"sym_d_e.png", [&] { return formulas.dE(); }},
        {"sym_d_bar.png", [&] { return formulas.dBar(); }},
        {"formula_mean.png", [&] { return formulas.meanFormula(); }},
        {"formula_adjust_error.png", [&] { return formulas.adjustErrorFormula(); }},
        {"formula_std_dev.png", [&] { return formulas.stdDevFormula(); }},
        {"formula_error_frame.png", [&] { return formulas.errorFrame(); }},
        {"icon.png", [] { return MicrometerIcon::image(); }},
        {"glyph_ok.png", [] { return OkGlyph::enabled(); }},
        {"glyph_ok_disabled.png", [] { return OkGlyph::disabled(); }},
    };
    bool ok = true;
    for (const auto &[name, draw] : pictures) {
        ok = writePng(dir, QString::fromLatin1(name), draw()) && ok;
    }
    ok = writeFile(dir, QStringLiteral("icon.svg"), MicrometerIcon::svg().toUtf8()) && ok;
    ok = writeFile(dir, QStringLiteral("icon.ico"), MicrometerIcon::ico()) && ok;
    return ok ? 0 : 1;
}

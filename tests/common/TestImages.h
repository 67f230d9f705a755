#pragma once

#include <QDir>
#include <QImage>
#include <QString>

// Pictures in tests: the clean sketch of the diagram, and whole-image
// comparisons that leave something for a person to look at when they fail.

// The diagram's clean sketch, 1200 × 650, in the 32-bit form it is drawn on.
// Needs the diagram library's resources (any test that links vornisk_diagram).
inline QImage CleanSketch()
{
    return QImage(QStringLiteral(":/assets/diagram/sketch.png"))
        .convertToFormat(QImage::Format_RGB32);
}

// Empty when `actual` equals `expected` pixel for pixel; otherwise why not. On
// a mismatch the actual picture and a map of the differing pixels (red over
// the expected picture in grey) are written to VORNISK_BINARY_DIR/image-mismatch,
// named after `name`.
inline QString ImageMismatch(const QImage &actual, const QImage &expected, const QString &name)
{
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    int differing = -1;
    if (!e.isNull() && e.size() == a.size()) {
        differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x)
                differing += a.pixel(x, y) != e.pixel(x, y);
        }
        if (differing == 0)
            return {};
    }
    const QString out = QStringLiteral(VORNISK_BINARY_DIR "/image-mismatch");
    QDir().mkpath(out);
    a.save(out + QLatin1Char('/') + name);
    if (differing > 0) {
        QImage diff(a.size(), QImage::Format_RGB32);
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const bool same = a.pixel(x, y) == e.pixel(x, y);
                const QRgb grey = qGray(e.pixel(x, y)) > 128 ? 0xffffffff : 0xffc0c0c0;
                diff.setPixel(x, y, same ? grey : 0xffff0000);
            }
        }
        diff.save(out + QStringLiteral("/diff-") + name);
    }
    const QString why = differing < 0
                            ? QStringLiteral("the expected picture is missing or of another size")
                            : QStringLiteral("%1 pixels differ").arg(differing);
    return why + QStringLiteral("; actual written to ") + out;
}

#include "LegendPicture.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QString>

#include <cmath>
#include <cstdio>

namespace {

constexpr int Width = 250;
constexpr int Height = 48;
constexpr int TextLeft = 18;
constexpr int DotSize = 14;

const QString Explanation = QStringLiteral("- значення діаметрів деталей за еталоном ");

// A dot DotSize pixels across with its top-left corner at (left, top), drawn
// pixel by pixel so that it has one exact colour.
void drawDot(QImage &image, int left, int top, QRgb colour)
{
    const double r = DotSize / 2.0;
    const double cx = left + r - 0.5;
    const double cy = top + r - 0.5;
    for (int y = top; y < top + DotSize; ++y)
        for (int x = left; x < left + DotSize; ++x)
            if (std::hypot(x - cx, y - cy) <= r)
                image.setPixel(x, y, colour);
}

QFont legendFont(int pixelSize)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixelSize);
    return font;
}

// The explanation, then the symbol: D, a prime when withPrime, and a smaller
// е set below the baseline.
void drawEntry(QPainter &painter, int pixelSize, int dotTop, bool withPrime)
{
    const QFont font = legendFont(pixelSize);
    const QFontMetrics metrics(font);
    const int baseline = dotTop + int(std::lround(DotSize / 2.0 + metrics.capHeight() / 2.0)) - 1;

    painter.setFont(font);
    int x = TextLeft;
    painter.drawText(x, baseline, Explanation);
    x += metrics.horizontalAdvance(Explanation);
    painter.drawText(x, baseline, QStringLiteral("D"));
    x += metrics.horizontalAdvance(QStringLiteral("D"));
    // The prime above and the е below share the place after the D.
    if (withPrime) {
        const QString prime =
            metrics.inFont(QChar(0x2032)) ? QStringLiteral("\u2032") : QStringLiteral("'");
        painter.drawText(x + 1, baseline, prime);
    }
    const QFont small = legendFont(pixelSize - 2);
    painter.setFont(small);
    painter.drawText(x, baseline + pixelSize / 4, QStringLiteral("е"));
}

// The rightmost column that holds ink, or -1.
int rightmostInk(const QImage &image)
{
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return x;
    return -1;
}

// Drawn on a wider sheet so that text running past the picture shows.
QImage render(int pixelSize)
{
    QImage image(2 * Width, Height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        drawEntry(painter, pixelSize, 2, true);
        drawEntry(painter, pixelSize, 34, false);
    }
    return image;
}

} // namespace

QImage drawLegend()
{
    const QFontInfo info(legendFont(11));
    if (info.family() != QStringLiteral("Liberation Sans"))
        std::fprintf(stderr, "warning: legend drawn in %s, not Liberation Sans\n",
                     qPrintable(info.family()));

    // The largest size whose text still ends inside the picture.
    QImage image;
    int pixelSize = 11;
    for (;; --pixelSize) {
        image = render(pixelSize);
        if (rightmostInk(image) < Width || pixelSize == 8)
            break;
    }
    std::printf("legend: text %d px high, last column %d\n", pixelSize, rightmostInk(image));
    image = image.copy(0, 0, Width, Height);
    drawDot(image, 0, 2, qRgb(0, 0, 255));
    drawDot(image, 0, 34, qRgb(0, 128, 0));
    return image.convertToFormat(QImage::Format_RGB888);
}

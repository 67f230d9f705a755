/*
 * Turns a two-colour 1-bit image into 32-bit pixels through a table built once per call from its
 * two colours, and leaves other images to Qt's converter.
 */
#include "canvas/ColourCopy.h"

#include <array>
#include <cstring>

namespace {

// The eight pixels of every byte of a 1-bit row, most significant bit first.
class MonoExpander
{
public:
    MonoExpander(QRgb zero, QRgb one)
    {
        // Byte 0xA0 (10100000) becomes one, zero, one, then five times zero.
        for (unsigned byte = 0; byte < 256; ++byte) {
            for (unsigned bit = 0; bit < 8; ++bit)
                m_pixels[byte][bit] = (byte >> (7 - bit)) & 1u ? one : zero;
        }
    }

    void Row(const uchar *in, int width, QRgb *out) const
    {
        const int whole = width / 8;
        for (int i = 0; i < whole; ++i)
            std::memcpy(out + 8 * i, m_pixels[in[i]].data(), sizeof(m_pixels[0]));
        // Width 12 gives one whole byte and 4 pixels of the next; copying all 8 would overrun the
        // output row.
        if (const int rest = width % 8)
            std::memcpy(out + 8 * whole, m_pixels[in[whole]].data(),
                        static_cast<std::size_t>(rest) * sizeof(QRgb));
    }

private:
    std::array<std::array<QRgb, 8>, 256> m_pixels{};
};

} // namespace

QImage ColourCopy(const QImage &image)
{
    if (image.format() != QImage::Format_Mono || image.colorCount() != 2)
        return image.convertToFormat(QImage::Format_RGB32);
    QImage colour(image.size(), QImage::Format_RGB32);
    // Null for an empty size or a failed allocation: there are no rows to write.
    if (colour.isNull())
        return colour;
    // Opaque, as Format_RGB32 keeps every pixel.
    const MonoExpander expand(image.color(0) | 0xff000000u, image.color(1) | 0xff000000u);
    for (int y = 0; y < image.height(); ++y)
        expand.Row(image.constScanLine(y), image.width(),
                   reinterpret_cast<QRgb *>(colour.scanLine(y)));
    // A newly made image has ratio 1, so the source's is carried over.
    colour.setDevicePixelRatio(image.devicePixelRatio());
    return colour;
}

#include "diagram/BitmapSnapshot.h"

#include <cstdint>
#include <cstring>

namespace
{

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
// Two bytes of padding after the headers put the pixel rows on a 4-byte
// boundary of the buffer, so the image can use them as 32-bit pixels in place.
constexpr int kPixelOffset = kFileHeaderSize + kInfoHeaderSize + 2;

void Put16(char *at, std::uint16_t value)
{
    at[0] = static_cast<char>(value & 0xff);
    at[1] = static_cast<char>(value >> 8);
}

void Put32(char *at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

std::uint32_t Get32(const char *at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(at[i]);
    return value;
}

std::uint16_t Get16(const char *at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(at[0]) |
                                      (static_cast<unsigned char>(at[1]) << 8));
}

} // namespace

QByteArray WriteBitmapFile(const QImage &source)
{
    // Format_RGB32 is B, G, R, 0xff per pixel in memory on a little-endian
    // machine: exactly a 32-bit BI_RGB pixel. Rows of 4-byte pixels need no padding.
    const QImage image = source.format() == QImage::Format_RGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    const qsizetype rowBytes = qsizetype(image.width()) * 4;
    const qsizetype pixelBytes = rowBytes * image.height();
    QByteArray file(kPixelOffset + pixelBytes, Qt::Uninitialized);
    char *h = file.data();
    std::memset(h, 0, kPixelOffset);
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, static_cast<std::uint32_t>(file.size()));
    Put32(h + 10, kPixelOffset);
    Put32(h + 14, kInfoHeaderSize);
    Put32(h + 18, static_cast<std::uint32_t>(image.width()));
    Put32(h + 22, static_cast<std::uint32_t>(-image.height())); // negative: rows top-down
    Put16(h + 26, 1);                                             // planes
    Put16(h + 28, 32);                                            // bits per pixel
    Put32(h + 34, static_cast<std::uint32_t>(pixelBytes));
    Put32(h + 38, 3780); // 96 dots per inch
    Put32(h + 42, 3780);
    if (image.bytesPerLine() == rowBytes) {
        std::memcpy(h + kPixelOffset, image.constBits(), static_cast<size_t>(pixelBytes));
    } else {
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(h + kPixelOffset + y * rowBytes, image.constScanLine(y),
                        static_cast<size_t>(rowBytes));
    }
    return file;
}

QImage ReadBitmapFile(QByteArray file)
{
    const char *h = file.constData();
    const bool ours = file.size() >= kPixelOffset && h[0] == 'B' && h[1] == 'M' &&
                      Get32(h + 10) == kPixelOffset && Get32(h + 14) == kInfoHeaderSize &&
                      Get16(h + 28) == 32 && Get32(h + 30) == 0;
    if (!ours)
        return QImage::fromData(file, "BMP");
    const auto width = static_cast<std::int32_t>(Get32(h + 18));
    const auto height = -static_cast<std::int32_t>(Get32(h + 22));
    // A file of this layout whose pixel rows are cut short is damaged, not partly readable.
    if (width <= 0 || height <= 0 ||
        file.size() != kPixelOffset + qsizetype(width) * 4 * height)
        return QImage();

    const qsizetype rowBytes = qsizetype(width) * 4;
    if (reinterpret_cast<quintptr>(file.constData() + kPixelOffset) % alignof(QRgb) != 0) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), file.constData() + kPixelOffset + y * rowBytes,
                        static_cast<size_t>(rowBytes));
        return image;
    }
    // The image takes the buffer over; it is freed with the image's last copy.
    auto *owner = new QByteArray(std::move(file));
    auto *pixels = reinterpret_cast<uchar *>(owner->data() + kPixelOffset);
    return QImage(
        pixels, width, height, rowBytes, QImage::Format_RGB32,
        [](void *buffer) { delete static_cast<QByteArray *>(buffer); }, owner);
}

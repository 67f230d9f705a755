// The snapshot's bitmap files, from both ends.
// Any bytes, taken as a file: ReadBitmapFile gives a null image or a valid
// one and never reads outside the bytes (the sanitizer sees the exact buffer),
// RestoreBitmapFile either writes exactly that image or leaves its target
// alone, and the result does not depend on where the bytes lie in memory.
// The same bytes, taken as the recipe of a picture: whatever the writer makes
// of it reads back equal.
#include "diagram/BitmapSnapshot.h"

#include <QtGlobal>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Qt's own reader, which decodes every foreign file, says a lot about broken ones.
void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "bitmap snapshot: %s\n", what);
    std::abort();
}

// Reads every byte of every row, so that rows lying outside their buffer show.
unsigned Touch(const QImage &image)
{
    unsigned sum = 0;
    const auto rowBytes = static_cast<std::size_t>(image.bytesPerLine());
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (std::size_t i = 0; i < rowBytes; ++i)
            sum += row[i];
    }
    return sum;
}

std::int32_t Field32(const std::uint8_t *data, std::size_t size, std::size_t at)
{
    if (size < at + 4)
        return 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | data[at + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(v);
}

QImage Rgb32(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// Large pictures decoded by the foreign reader cost time and prove nothing more.
constexpr qsizetype kLargestChecked = 4 << 20;

void BytesAsFile(const std::uint8_t *data, std::size_t size)
{
    const auto length = static_cast<qsizetype>(size);
    // No copy: a read one byte past the fuzzer's buffer is an error the sanitizer reports.
    const QByteArray file = QByteArray::fromRawData(reinterpret_cast<const char *>(data), length);
    const QImage image = ReadBitmapFile(file);
    if (!image.isNull()) {
        if (image.width() <= 0 || image.height() <= 0)
            Fail("an image without pixels that is not null");
        if (image.sizeInBytes() <= kLargestChecked)
            Touch(image);
    }

    // The same bytes one byte off their alignment read the same.
    auto shifted = std::make_unique<char[]>(size + 1);
    std::memcpy(shifted.get() + 1, data, size);
    const QImage odd = ReadBitmapFile(QByteArray::fromRawData(shifted.get() + 1, length));
    if (odd.isNull() != image.isNull())
        Fail("the bytes read differently at another address");
    if (!image.isNull() && image.sizeInBytes() <= kLargestChecked && odd != image)
        Fail("the pixels differ at another address");

    // Restore into a picture of the size the headers give, and of a size they do not.
    const int width = Field32(data, size, 18);
    const qint64 height = std::abs(qint64(Field32(data, size, 22)));
    if (width > 0 && width <= 2048 && height > 0 && height <= 2048) {
        for (const int extra : {0, 1}) {
            QImage into(width + extra, static_cast<int>(height), QImage::Format_RGB32);
            into.fill(qRgb(1, 2, 3));
            const QImage before = into.copy();
            const bool restored = RestoreBitmapFile(file, into);
            if (!restored && into != before)
                Fail("a refused restore changed its picture");
            if (restored && (image.isNull() || into != Rgb32(image)))
                Fail("a restore wrote something other than what the file reads as");
        }
    }
}

// A picture from the bytes: its size, its form, and pixels drawn from a
// palette of up to four colours so that the two-colour form is often met.
QImage Picture(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return {};
    const int width = 1 + data[0] % 97;
    const int height = 1 + data[1] % 13;
    const int form = data[2] % 6;
    const std::uint8_t *pixels = data + 3;
    const std::size_t count = size - 3;
    auto byte = [&](std::size_t i) { return count == 0 ? std::uint8_t(0) : pixels[i % count]; };

    const QRgb palette[4] = {qRgb(byte(0), byte(1), byte(2)), qRgb(byte(3), byte(4), byte(5)),
                             qRgb(255, 255, 255), qRgb(0, 0, 0)};
    const int colours = form == 0 ? 2 : form == 1 ? 3 : 4;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * width + x);
            const QRgb rgb =
                form == 5
                    ? qRgb(byte(3 * i + 6), byte(3 * i + 7), byte(3 * i + 8))
                    : palette[(byte(i + 6) >> (2 * (i % 4))) % static_cast<unsigned>(colours)];
            image.setPixel(x, y, rgb);
        }
    }
    switch (form) {
    case 3:
        return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    case 4: {
        // Transparency the file cannot hold: written as the 32-bit form of the same conversion.
        QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        argb.setPixel(0, 0, qRgba(9, 8, 7, byte(9)));
        return argb;
    }
    default:
        return image;
    }
}

void BytesAsPicture(const std::uint8_t *data, std::size_t size)
{
    const QImage picture = Picture(data, size);
    if (picture.isNull())
        return;
    const QImage expected = Rgb32(picture);
    const QByteArray file = WriteBitmapFile(picture);
    if (file.isEmpty())
        Fail("the writer gave no file");
    const QImage read = ReadBitmapFile(file);
    if (read.isNull() || Rgb32(read) != expected)
        Fail("a written file does not read back equal");
    QImage into(picture.size(), QImage::Format_RGB32);
    into.fill(qRgb(4, 5, 6));
    if (!RestoreBitmapFile(file, into) || into != expected)
        Fail("a written file does not restore equal");
    // What was read writes and reads back the same again.
    if (Rgb32(ReadBitmapFile(WriteBitmapFile(read))) != expected)
        Fail("a file read back does not write again");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool quiet = (qInstallMessageHandler(Quiet), true);
    (void)quiet;
    BytesAsFile(data, size);
    BytesAsPicture(data, size);
    return 0;
}

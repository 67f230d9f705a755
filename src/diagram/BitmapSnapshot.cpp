#include "diagram/BitmapSnapshot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
// Two bytes of padding after the headers put the 32-bit pixel rows on a
// 4-byte boundary of the buffer, so the image can use them in place.
constexpr int kTrueColourOffset = kFileHeaderSize + kInfoHeaderSize + 2;
// The 1-bit form: the headers, then its colour table of two B, G, R, 0
// entries, then two bytes of padding, so that its rows too start on a 4-byte
// boundary and a 1-bit image can use them in place.
constexpr int kColourTable = kFileHeaderSize + kInfoHeaderSize;
constexpr int kTwoColourOffset = kColourTable + 2 * 4 + 2;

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

// A 1-bit row: the leftmost pixel in the highest bit, padded to 4 bytes.
qsizetype TwoColourRowBytes(qsizetype width)
{
    return (width + 31) / 32 * 4;
}

void PutHeaders(QByteArray &file, int pixelOffset, const QImage &image, int bitsPerPixel,
                int colours)
{
    char *h = file.data();
    std::memset(h, 0, static_cast<size_t>(pixelOffset));
    h[0] = 'B';
    h[1] = 'M';
    Put32(h + 2, static_cast<std::uint32_t>(file.size()));
    Put32(h + 10, static_cast<std::uint32_t>(pixelOffset));
    Put32(h + 14, kInfoHeaderSize);
    Put32(h + 18, static_cast<std::uint32_t>(image.width()));
    Put32(h + 22, static_cast<std::uint32_t>(-image.height())); // negative: rows top-down
    Put16(h + 26, 1);                                           // planes
    Put16(h + 28, static_cast<std::uint16_t>(bitsPerPixel));
    Put32(h + 34, static_cast<std::uint32_t>(file.size() - pixelOffset));
    Put32(h + 38, 3780); // 96 dots per inch
    Put32(h + 42, 3780);
    Put32(h + 46, static_cast<std::uint32_t>(colours));
}

// Packs rows into bits while checking that they hold two colours at most:
// 0 for the colour of the first pixel, 1 for the other one, met on the way.
class TwoColourPacker
{
public:
    explicit TwoColourPacker(QRgb first) : m_colour{first, first} {}

    QRgb Colour(int index) const { return m_colour[index]; }

    // Writes (width + 7) / 8 bytes, the leftmost pixel in the highest bit;
    // false at a pixel of a third colour.
    bool Row(const QRgb *pixels, int width, uchar *out)
    {
        for (int x = 0; x < width; x += 8) {
            const int n = std::min(8, width - x);
            unsigned byte = 0;
            for (int i = 0; i < n; ++i) {
                const QRgb pixel = pixels[x + i];
                if (pixel == m_colour[0])
                    continue;
                if (!m_haveSecond) {
                    // The colour table has no alpha: only opaque pixels come back as they were.
                    if (qAlpha(pixel) != 255)
                        return false;
                    m_colour[1] = pixel;
                    m_haveSecond = true;
                } else if (pixel != m_colour[1]) {
                    return false;
                }
                byte |= 0x80u >> i;
            }
            out[x / 8] = static_cast<uchar>(byte);
        }
        return true;
    }

private:
    QRgb m_colour[2];
    bool m_haveSecond = false;
};

// Expands 1-bit rows: each byte is 8 pixels copied whole from a table of all 256.
class TwoColourUnpacker
{
public:
    TwoColourUnpacker(QRgb zero, QRgb one)
    {
        const QRgb change = zero ^ one;
        for (unsigned byte = 0; byte < 256; ++byte) {
            for (unsigned i = 0; i < 8; ++i)
                m_pixels[byte][i] = zero ^ (change & (0u - ((byte >> (7 - i)) & 1u)));
        }
    }

    void Row(const uchar *in, int width, QRgb *out) const
    {
        const int whole = width / 8;
        for (int i = 0; i < whole; ++i)
            std::memcpy(out + 8 * i, m_pixels[in[i]].data(), sizeof(m_pixels[0]));
        if (const int rest = width % 8)
            std::memcpy(out + 8 * whole, m_pixels[in[whole]].data(),
                        static_cast<size_t>(rest) * sizeof(QRgb));
    }

private:
    std::array<std::array<QRgb, 8>, 256> m_pixels;
};

void PutColourTable(QByteArray &file, QRgb zero, QRgb one)
{
    const QRgb colours[2] = {zero, one};
    for (int i = 0; i < 2; ++i) {
        char *entry = file.data() + kColourTable + 4 * i;
        entry[0] = static_cast<char>(qBlue(colours[i]));
        entry[1] = static_cast<char>(qGreen(colours[i]));
        entry[2] = static_cast<char>(qRed(colours[i]));
        entry[3] = 0;
    }
}

// A null array when the image has more than two colours.
QByteArray WriteTwoColourFile(const QImage &image)
{
    if (image.isNull())
        return {};
    // The raw pixel: pixel() would report an unused byte other than 0xff as 0xff.
    const QRgb first = *reinterpret_cast<const QRgb *>(image.constBits());
    if (qAlpha(first) != 255)
        return {};
    const int width = image.width();
    const qsizetype rowBytes = TwoColourRowBytes(width);
    const qsizetype used = (width + 7) / 8;
    QByteArray file(kTwoColourOffset + rowBytes * image.height(), Qt::Uninitialized);
    auto *bits = reinterpret_cast<uchar *>(file.data()) + kTwoColourOffset;
    TwoColourPacker packer(first);
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = bits + y * rowBytes;
        if (!packer.Row(reinterpret_cast<const QRgb *>(image.constScanLine(y)), width, row))
            return {};
        std::memset(row + used, 0, static_cast<size_t>(rowBytes - used));
    }
    PutHeaders(file, kTwoColourOffset, image, 1, 2);
    PutColourTable(file, packer.Colour(0), packer.Colour(1));
    return file;
}

// A 1-bit image's rows are already those of the 1-bit file: leftmost pixel in
// the highest bit, each row padded to 4 bytes.
QByteArray WriteMonoFile(const QImage &image)
{
    const qsizetype rowBytes = TwoColourRowBytes(image.width());
    QByteArray file(kTwoColourOffset + rowBytes * image.height(), Qt::Uninitialized);
    PutHeaders(file, kTwoColourOffset, image, 1, 2);
    PutColourTable(file, image.color(0), image.color(1));
    char *pixels = file.data() + kTwoColourOffset;
    if (image.bytesPerLine() == rowBytes) {
        std::memcpy(pixels, image.constBits(), static_cast<size_t>(rowBytes * image.height()));
    } else {
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(pixels + y * rowBytes, image.constScanLine(y),
                        static_cast<size_t>(rowBytes));
    }
    return file;
}

bool IsOpaqueMono(const QImage &image)
{
    return image.format() == QImage::Format_Mono && image.colorCount() == 2 &&
           qAlpha(image.color(0)) == 255 && qAlpha(image.color(1)) == 255;
}

// Whether a bitmap file of another program holds every pixel row its headers
// announce. Qt's reader takes a file cut short for a whole one and leaves the
// missing rows as the memory happened to hold them, so such a file is refused
// here, as are run-length files, whose length says nothing of their rows.
bool ForeignRowsPresent(const QByteArray &file)
{
    constexpr int kCoreHeaderSize = 12; // the oldest form: 16-bit sizes, 3-byte colours
    if (file.size() < kFileHeaderSize + kCoreHeaderSize)
        return false;
    const char *h = file.constData();
    const std::uint32_t infoSize = Get32(h + 14);
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    qint64 tableBytes = 0;
    if (infoSize == kCoreHeaderSize) {
        width = Get16(h + 18);
        height = Get16(h + 20);
        bitsPerPixel = Get16(h + 24);
        if (bitsPerPixel <= 8)
            tableBytes = (qint64(1) << bitsPerPixel) * 3;
    } else if (infoSize >= kInfoHeaderSize && file.size() >= kFileHeaderSize + kInfoHeaderSize) {
        width = static_cast<std::int32_t>(Get32(h + 18));
        height = qAbs(qint64(static_cast<std::int32_t>(Get32(h + 22))));
        bitsPerPixel = Get16(h + 28);
        const std::uint32_t compression = Get32(h + 30);
        const std::uint32_t colours = Get32(h + 46);
        constexpr std::uint32_t kPlain = 0;
        constexpr std::uint32_t kBitFields = 3;
        if (compression != kPlain && compression != kBitFields)
            return false;
        if (bitsPerPixel <= 8)
            tableBytes = (colours != 0 ? qint64(colours) : qint64(1) << bitsPerPixel) * 4;
        else if (compression == kBitFields && infoSize == kInfoHeaderSize)
            tableBytes = 3 * 4; // the three colour masks follow the header
    } else {
        return false;
    }
    if (width <= 0 || height <= 0 || bitsPerPixel <= 0 || bitsPerPixel > 32)
        return false;
    // The rows start at the offset the header gives, but never inside the
    // headers and the colour table, whatever it says.
    const qint64 start = std::max<qint64>(Get32(h + 10), kFileHeaderSize + infoSize + tableBytes);
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return file.size() >= start && (file.size() - start) / rowBytes >= height;
}

enum class Form
{
    Foreign, // some other bitmap file, or none
    Damaged, // our layout, but the sizes do not add up
    TrueColour,
    TwoColour
};

struct Layout
{
    Form Kind = Form::Foreign;
    int Width = 0;
    int Height = 0;
    qsizetype RowBytes = 0;
    const uchar *Pixels = nullptr;
    QRgb Colours[2] = {}; // of the 1-bit form
};

Layout ReadLayout(const QByteArray &file)
{
    Layout layout;
    if (file.size() < kFileHeaderSize + kInfoHeaderSize)
        return layout;
    const char *h = file.constData();
    if (h[0] != 'B' || h[1] != 'M' || Get32(h + 14) != kInfoHeaderSize || Get32(h + 30) != 0)
        return layout;
    const std::uint32_t offset = Get32(h + 10);
    const int bitsPerPixel = Get16(h + 28);
    const std::uint32_t colours = Get32(h + 46);
    const auto width = static_cast<std::int32_t>(Get32(h + 18));
    // Ours are top-down, with a negative height; a file with rows bottom-up,
    // such as Qt's own, is left to Qt's reader.
    const qint64 height = -qint64(static_cast<std::int32_t>(Get32(h + 22)));
    if (height < 0)
        return layout;
    if (bitsPerPixel == 32 && offset == kTrueColourOffset) {
        layout.Kind = Form::TrueColour;
        layout.RowBytes = qsizetype(width) * 4;
    } else if (bitsPerPixel == 1 && offset == kTwoColourOffset && (colours == 0 || colours == 2)) {
        // A file cut off inside its colour table has no pixels either; the
        // table must not be read past the file's end.
        if (file.size() < kTwoColourOffset) {
            layout.Kind = Form::Damaged;
            return layout;
        }
        layout.Kind = Form::TwoColour;
        layout.RowBytes = TwoColourRowBytes(width);
        for (int i = 0; i < 2; ++i) {
            const auto *entry = reinterpret_cast<const uchar *>(h + kColourTable + 4 * i);
            layout.Colours[i] = qRgb(entry[2], entry[1], entry[0]);
        }
    } else {
        return layout;
    }
    // A file of our layout whose pixel rows are cut short is damaged, not partly readable.
    const qsizetype pixelBytes = file.size() - qsizetype(offset);
    if (width <= 0 || height <= 0 || pixelBytes <= 0 || pixelBytes % layout.RowBytes != 0 ||
        pixelBytes / layout.RowBytes != height) {
        layout.Kind = Form::Damaged;
        return layout;
    }
    layout.Width = width;
    layout.Height = static_cast<int>(height);
    layout.Pixels = reinterpret_cast<const uchar *>(h) + offset;
    return layout;
}

// `into` is a Format_RGB32 image of the layout's size.
void WritePixels(const Layout &layout, QImage &into)
{
    uchar *bits = into.bits();
    const qsizetype stride = into.bytesPerLine();
    if (layout.Kind == Form::TrueColour) {
        for (int y = 0; y < layout.Height; ++y)
            std::memcpy(bits + y * stride, layout.Pixels + y * layout.RowBytes,
                        static_cast<size_t>(layout.RowBytes));
        return;
    }
    const TwoColourUnpacker unpacker(layout.Colours[0], layout.Colours[1]);
    for (int y = 0; y < layout.Height; ++y)
        unpacker.Row(layout.Pixels + y * layout.RowBytes, layout.Width,
                     reinterpret_cast<QRgb *>(bits + y * stride));
}

} // namespace

QByteArray WriteBitmapFile(const QImage &source)
{
    if (IsOpaqueMono(source))
        return WriteMonoFile(source);
    // Format_RGB32 is B, G, R, 0xff per pixel in memory on a little-endian
    // machine: exactly a 32-bit BI_RGB pixel. Rows of 4-byte pixels need no padding.
    const QImage image = source.format() == QImage::Format_RGB32
                             ? source
                             : source.convertToFormat(QImage::Format_RGB32);
    if (QByteArray file = WriteTwoColourFile(image); !file.isNull())
        return file;

    const qsizetype rowBytes = qsizetype(image.width()) * 4;
    const qsizetype pixelBytes = rowBytes * image.height();
    QByteArray file(kTrueColourOffset + pixelBytes, Qt::Uninitialized);
    PutHeaders(file, kTrueColourOffset, image, 32, 0);
    char *pixels = file.data() + kTrueColourOffset;
    if (image.bytesPerLine() == rowBytes) {
        std::memcpy(pixels, image.constBits(), static_cast<size_t>(pixelBytes));
    } else {
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(pixels + y * rowBytes, image.constScanLine(y),
                        static_cast<size_t>(rowBytes));
    }
    return file;
}

QImage ReadBitmapFile(QByteArray file)
{
    const Layout layout = ReadLayout(file);
    switch (layout.Kind) {
    case Form::Foreign:
        return ForeignRowsPresent(file) ? QImage::fromData(file, "BMP") : QImage();
    case Form::Damaged:
        return QImage();
    case Form::TwoColour:
    case Form::TrueColour:
        break;
    }
    const bool twoColour = layout.Kind == Form::TwoColour;
    const QImage::Format format = twoColour ? QImage::Format_Mono : QImage::Format_RGB32;
    const QList<QRgb> colourTable =
        twoColour ? QList<QRgb>{layout.Colours[0], layout.Colours[1]} : QList<QRgb>{};

    if (reinterpret_cast<quintptr>(layout.Pixels) % alignof(QRgb) != 0) {
        QImage image(layout.Width, layout.Height, format);
        if (image.isNull())
            return image;
        image.setColorTable(colourTable);
        for (int y = 0; y < layout.Height; ++y)
            std::memcpy(image.scanLine(y), layout.Pixels + y * layout.RowBytes,
                        static_cast<size_t>(layout.RowBytes));
        return image;
    }
    // The image takes the buffer over; it is freed with the image's last copy.
    const qsizetype offset = layout.Pixels - reinterpret_cast<const uchar *>(file.constData());
    auto *owner = new QByteArray(std::move(file));
    auto *pixels = reinterpret_cast<uchar *>(owner->data() + offset);
    QImage image(
        pixels, layout.Width, layout.Height, layout.RowBytes, format,
        [](void *buffer) { delete static_cast<QByteArray *>(buffer); }, owner);
    image.setColorTable(colourTable);
    return image;
}

bool RestoreBitmapFile(const QByteArray &file, QImage &into)
{
    if (into.format() != QImage::Format_RGB32)
        return false;
    const Layout layout = ReadLayout(file);
    switch (layout.Kind) {
    case Form::Damaged:
        return false;
    case Form::Foreign: {
        if (!ForeignRowsPresent(file))
            return false;
        const QImage decoded = QImage::fromData(file, "BMP").convertToFormat(QImage::Format_RGB32);
        if (decoded.isNull() || decoded.size() != into.size())
            return false;
        const auto rowBytes = static_cast<size_t>(decoded.width()) * 4;
        for (int y = 0; y < decoded.height(); ++y)
            std::memcpy(into.scanLine(y), decoded.constScanLine(y), rowBytes);
        return true;
    }
    case Form::TrueColour:
    case Form::TwoColour:
        break;
    }
    if (QSize(layout.Width, layout.Height) != into.size())
        return false;
    WritePixels(layout, into);
    return true;
}

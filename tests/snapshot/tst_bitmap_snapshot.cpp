#include "diagram/BitmapSnapshot.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

#include <limits>
#include <tuple>

namespace {

QImage Sketch()
{
    return QImage(QStringLiteral(VORNISK_SOURCE_DIR "/assets/diagram/sketch.png"))
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ in every byte lane and do not repeat row to row, so a
// swapped channel or a flipped row shows.
QImage Pattern(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 7 + y) & 0xff, (y * 13) & 0xff, (x ^ y) & 0xff));
    return image;
}

// Two colours in a pattern that changes from row to row, so that a wrong bit
// order or row length shows.
QImage TwoColours(int width, int height, QRgb one = qRgb(255, 255, 255), QRgb two = qRgb(0, 0, 0))
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, (x * 7 + y * 3) % 5 < 2 ? two : one);
    return image;
}

QImage Filled(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage WithPixel(QImage image, int x, int y, QRgb colour)
{
    image.setPixel(x, y, colour);
    return image;
}

int BitsPerPixel(const QByteArray &file)
{
    return file.size() < 30 ? 0 : uchar(file[28]) | uchar(file[29]) << 8;
}

// The file with the 32-bit little-endian field at `at` set to `value`.
QByteArray Patched(QByteArray file, int at, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        file[at + i] = char((quint32(value) >> (8 * i)) & 0xff);
    return file;
}

// The image as Qt writes a bitmap file: rows bottom-up.
QByteArray QtBitmapFile(const QImage &image)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return file;
}

// The bytes in an array of exactly their size, so that a read past the
// end is one the address sanitizer sees.
QByteArray Exact(QByteArray bytes)
{
    bytes.squeeze();
    return bytes;
}

} // namespace

class TestBitmapSnapshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripIsLossless_data();
    void roundTripIsLossless();
    void restoreRefusesWhatDoesNotFit_data();
    void restoreRefusesWhatDoesNotFit();
    void isABitmapFileOthersCanRead();
    void restoredBitmapCanBeDrawnOn();
    void restoredPixelsAreAligned();
    void misalignedBufferIsCopied();
    void otherBitmapFilesStillRead();
    void damagedFileGivesNullImage();
};

void TestBitmapSnapshot::roundTripIsLossless_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<int>("bitsPerPixel");
    QTest::newRow("the sketch") << Sketch() << 1;
    QTest::newRow("pattern, odd width") << Pattern(37, 11) << 32;
    QTest::newRow("one pixel") << Pattern(1, 1) << 1;
    QTest::newRow("24-bit source") << Pattern(9, 5).convertToFormat(QImage::Format_RGB888) << 32;
    QTest::newRow("the sketch as decoded, 1-bit")
        << QImage(QStringLiteral(VORNISK_SOURCE_DIR "/assets/diagram/sketch.png")) << 1;
    QTest::newRow("1-bit source, odd width")
        << TwoColours(37, 5, qRgb(12, 34, 56), qRgb(200, 150, 100))
               .convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)
        << 1;

    // Widths around a byte, around the 16 and 32 pixels of the vector steps,
    // and the bitmap's own; one row and several.
    for (int width : {1, 7, 8, 9, 31, 33, 1200})
        for (int height : {1, 3})
            QTest::addRow("two colours, %d x %d", width, height) << TwoColours(width, height) << 1;
    QTest::newRow("two colours, neither black nor white")
        << TwoColours(49, 5, qRgb(12, 34, 56), qRgb(200, 150, 100)) << 1;
    QTest::newRow("one colour") << Filled(9, 4, qRgb(30, 60, 90)) << 1;
    QTest::newRow("second colour only in the last pixel")
        << WithPixel(Filled(1200, 3, qRgb(255, 255, 255)), 1199, 2, qRgb(0, 0, 0)) << 1;
    QTest::newRow("second colour first met in a late row")
        << WithPixel(Filled(1200, 6, qRgb(255, 255, 255)), 100, 5, qRgb(0, 0, 0)) << 1;
    QTest::newRow("third colour only in the last pixel")
        << WithPixel(TwoColours(1200, 3), 1199, 2, qRgb(255, 0, 0)) << 32;
    QTest::newRow("third colour amid the row")
        << WithPixel(TwoColours(1200, 3), 500, 1, qRgb(255, 0, 0)) << 32;
    QTest::newRow("third colour in a narrow image")
        << WithPixel(TwoColours(7, 3), 3, 2, qRgb(255, 0, 0)) << 32;
}

// Written at the smallest depth that keeps every pixel; read back, restored
// over another picture in place, and decoded by Qt's own reader, an
// independent one, the pixels are the same.
void TestBitmapSnapshot::roundTripIsLossless()
{
    QFETCH(QImage, image);
    QFETCH(int, bitsPerPixel);
    QVERIFY(!image.isNull());
    const QImage expected = image.convertToFormat(QImage::Format_RGB32);
    const QByteArray file = WriteBitmapFile(image);
    QCOMPARE(BitsPerPixel(file), bitsPerPixel);
    if (bitsPerPixel == 1)
        QCOMPARE(file.size(), 64 + (image.width() + 31) / 32 * 4 * image.height());

    // Read back at the file's own depth.
    const QImage back = ReadBitmapFile(file);
    QCOMPARE(back.size(), image.size());
    QCOMPARE(back.depth(), bitsPerPixel);
    QCOMPARE(back.convertToFormat(QImage::Format_RGB32), expected);
    // A 1-bit image read back is written again to the same file.
    if (bitsPerPixel == 1)
        QCOMPARE(WriteBitmapFile(back), file);

    const QImage byQt = QImage::fromData(file, "BMP");
    QVERIFY(!byQt.isNull());
    QCOMPARE(byQt.convertToFormat(QImage::Format_RGB32), expected);

    // Every pixel of the earlier picture is written over.
    QImage into = Filled(image.width(), image.height(), qRgb(1, 2, 3));
    const uchar *pixels = into.constBits();
    QVERIFY(RestoreBitmapFile(file, into));
    QCOMPARE(into, expected);
    QCOMPARE(into.constBits(), pixels);
}

void TestBitmapSnapshot::restoreRefusesWhatDoesNotFit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QImage>("into");
    QTest::addColumn<bool>("damaged");

    const QByteArray twoColour = WriteBitmapFile(TwoColours(33, 5));
    const QByteArray trueColour = WriteBitmapFile(Pattern(12, 7));
    QVERIFY(BitsPerPixel(twoColour) == 1 && BitsPerPixel(trueColour) == 32);
    const QRgb grey = qRgb(7, 7, 7);

    QTest::newRow("1-bit, wider picture") << twoColour << Filled(34, 5, grey) << false;
    QTest::newRow("1-bit, lower picture") << twoColour << Filled(33, 4, grey) << false;
    QTest::newRow("32-bit, taller picture") << trueColour << Filled(12, 8, grey) << false;
    QTest::newRow("no picture") << twoColour << QImage() << false;
    QTest::newRow("picture of another format")
        << twoColour << Filled(33, 5, grey).convertToFormat(QImage::Format_ARGB32) << false;

    QTest::newRow("1-bit, last row cut short")
        << twoColour.chopped(1) << Filled(33, 5, grey) << true;
    QTest::newRow("1-bit, headers only") << twoColour.left(64) << Filled(33, 5, grey) << true;
    QTest::newRow("1-bit, one byte too many") << twoColour + '\0' << Filled(33, 5, grey) << true;
    QTest::newRow("32-bit, last pixel cut off")
        << trueColour.chopped(4) << Filled(12, 7, grey) << true;
    // Headers that promise more than the file holds: believed, they would
    // read past its end into a picture of their size.
    QTest::newRow("1-bit, width beyond the rows")
        << Patched(twoColour, 18, 1000) << Filled(1000, 5, grey) << true;
    QTest::newRow("1-bit, height beyond the rows")
        << Patched(twoColour, 22, -6) << Filled(33, 6, grey) << true;
    QTest::newRow("1-bit, largest negative height")
        << Patched(twoColour, 22, std::numeric_limits<qint32>::min()) << Filled(33, 5, grey)
        << true;
    QTest::newRow("32-bit, width beyond the rows")
        << Patched(trueColour, 18, 13) << Filled(13, 7, grey) << true;
    QTest::newRow("32-bit, no width") << Patched(trueColour, 18, 0) << Filled(12, 7, grey) << true;
    // Cut off inside the colour table of the 1-bit form (bytes 54 to 61):
    // its two entries must not be read from beyond the file's end.
    for (int size = 54; size <= 61; ++size)
        QTest::addRow("1-bit, cut off in the colour table at %d bytes", size)
            << Exact(twoColour.left(size)) << Filled(33, 5, grey) << true;
    // Every other truncation of both forms, down to nothing.
    for (const auto &[name, file, width, height] :
         {std::tuple{"1-bit", twoColour, 33, 5}, std::tuple{"32-bit", trueColour, 12, 7}}) {
        for (qsizetype size = 0; size < file.size(); ++size) {
            if (file == twoColour && size >= 54 && size <= 61)
                continue;
            QTest::addRow("%s, first %lld bytes", name, static_cast<long long>(size))
                << Exact(file.left(size)) << Filled(width, height, grey) << true;
        }
    }
    // Another program's files cut short: Qt's reader would make up the
    // missing rows from whatever its memory held.
    const QByteArray qtTwoColour =
        QtBitmapFile(TwoColours(33, 5).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither));
    const QByteArray qtTrueColour = QtBitmapFile(Pattern(12, 7));
    QTest::newRow("Qt's 1-bit file, last row cut off")
        << Exact(qtTwoColour.chopped(4)) << Filled(33, 5, grey) << true;
    QTest::newRow("Qt's 32-bit file, last pixel cut off")
        << Exact(qtTrueColour.chopped(4)) << Filled(12, 7, grey) << true;
    QTest::newRow("Qt's 1-bit file cut short, pixel offset 0")
        << Exact(Patched(qtTwoColour, 10, 0).chopped(8)) << Filled(33, 5, grey) << true;
    QTest::newRow("Qt's 1-bit file, run-length encoded")
        << Patched(qtTwoColour, 30, 2) << Filled(33, 5, grey) << true;
    QTest::newRow("not a bitmap file")
        << QByteArray("not a bitmap file") << Filled(3, 3, grey) << true;
    QTest::newRow("empty") << QByteArray() << Filled(3, 3, grey) << true;
}

// Nothing of the picture changes when the file cannot be restored into it.
void TestBitmapSnapshot::restoreRefusesWhatDoesNotFit()
{
    QFETCH(QByteArray, file);
    QFETCH(QImage, into);
    QFETCH(bool, damaged);
    const QImage before = into.copy();
    QVERIFY(!RestoreBitmapFile(file, into));
    QCOMPARE(into, before);
    if (damaged)
        QVERIFY(ReadBitmapFile(file).isNull());
}

// The snapshot is an ordinary bitmap file: Qt's own reader decodes it to the same pixels.
void TestBitmapSnapshot::isABitmapFileOthersCanRead()
{
    const QImage image = Pattern(23, 17);
    QByteArray file = WriteBitmapFile(image);
    QBuffer buffer(&file);
    QImageReader reader(&buffer, "BMP");
    const QImage decoded = reader.read();
    QVERIFY2(!decoded.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), image);
}

// The restored bitmap owns the snapshot's bytes: drawing on it must neither
// fail nor touch a copy made earlier.
void TestBitmapSnapshot::restoredBitmapCanBeDrawnOn()
{
    const QImage original = Pattern(8, 8);
    QImage restored = ReadBitmapFile(WriteBitmapFile(original));
    const QImage earlier = restored;
    restored.setPixel(3, 4, qRgb(1, 2, 3));
    QCOMPARE(restored.pixel(3, 4), qRgb(1, 2, 3));
    QCOMPARE(earlier, original);
}

// The restored bitmap is drawn on through 32-bit pixel pointers.
void TestBitmapSnapshot::restoredPixelsAreAligned()
{
    for (const QImage &image : {Sketch(), Pattern(1200, 650)}) {
        const QImage restored = ReadBitmapFile(WriteBitmapFile(image));
        QCOMPARE(reinterpret_cast<quintptr>(restored.constBits()) % alignof(QRgb), quintptr(0));
    }
}

// Bytes that happen to lie at an odd address are copied, not used in place.
void TestBitmapSnapshot::misalignedBufferIsCopied()
{
    for (const QImage &image : {Pattern(12, 7), TwoColours(12, 7)}) {
        const QByteArray file = WriteBitmapFile(image);
        const QByteArray shifted = QByteArray(1, 'x') + file;
        const QByteArray odd = QByteArray::fromRawData(shifted.constData() + 1, file.size());
        QVERIFY(reinterpret_cast<quintptr>(odd.constData()) % 2 == 1);
        QImage restored = ReadBitmapFile(odd);
        QCOMPARE(restored.convertToFormat(QImage::Format_RGB32), image);
        QCOMPARE(reinterpret_cast<quintptr>(restored.constBits()) % alignof(QRgb), quintptr(0));
        restored.setPixel(0, 0, restored.depth() == 1 ? 1 - restored.pixelIndex(0, 0) : 9);
        QCOMPARE(ReadBitmapFile(file).convertToFormat(QImage::Format_RGB32), image);
    }
}

void TestBitmapSnapshot::otherBitmapFilesStillRead()
{
    // Qt writes rows bottom-up; its two-colour file has a colour table like ours.
    const QImage twoColours = TwoColours(10, 6);
    const struct
    {
        QImage image;
        QImage saved;
    } files[] = {
        {Pattern(10, 6), Pattern(10, 6)},
        {twoColours, twoColours.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)},
    };
    for (const auto &f : files) {
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(f.saved.save(&buffer, "BMP"));
        QCOMPARE(ReadBitmapFile(file).convertToFormat(QImage::Format_RGB32), f.image);
        QImage into = Filled(10, 6, qRgb(1, 2, 3));
        QVERIFY(RestoreBitmapFile(file, into));
        QCOMPARE(into, f.image);
    }
}

void TestBitmapSnapshot::damagedFileGivesNullImage()
{
    QByteArray file = WriteBitmapFile(Pattern(10, 6));
    QVERIFY(ReadBitmapFile(file.left(60)).isNull());
    QVERIFY(ReadBitmapFile(QByteArray()).isNull());
}

QTEST_GUILESS_MAIN(TestBitmapSnapshot)
#include "tst_bitmap_snapshot.moc"

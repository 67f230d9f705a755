#include "diagram/BitmapSnapshot.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

namespace
{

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

} // namespace

class TestBitmapSnapshot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTripIsLossless_data();
    void roundTripIsLossless();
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
    QTest::newRow("the sketch") << Sketch();
    QTest::newRow("pattern, odd width") << Pattern(37, 11);
    QTest::newRow("one pixel") << Pattern(1, 1);
    QTest::newRow("24-bit source") << Pattern(9, 5).convertToFormat(QImage::Format_RGB888);
}

void TestBitmapSnapshot::roundTripIsLossless()
{
    QFETCH(QImage, image);
    QVERIFY(!image.isNull());
    const QImage back = ReadBitmapFile(WriteBitmapFile(image));
    QCOMPARE(back.size(), image.size());
    QCOMPARE(back, image.convertToFormat(QImage::Format_RGB32));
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
    const QImage restored = ReadBitmapFile(WriteBitmapFile(Sketch()));
    QCOMPARE(reinterpret_cast<quintptr>(restored.constBits()) % alignof(QRgb), quintptr(0));
}

// Bytes that happen to lie at an odd address are copied, not used in place.
void TestBitmapSnapshot::misalignedBufferIsCopied()
{
    const QImage image = Pattern(12, 7);
    const QByteArray file = WriteBitmapFile(image);
    const QByteArray shifted = QByteArray(1, 'x') + file;
    const QByteArray odd = QByteArray::fromRawData(shifted.constData() + 1, file.size());
    QVERIFY(reinterpret_cast<quintptr>(odd.constData()) % 2 == 1);
    QImage restored = ReadBitmapFile(odd);
    QCOMPARE(restored, image);
    QCOMPARE(reinterpret_cast<quintptr>(restored.constBits()) % alignof(QRgb), quintptr(0));
    restored.setPixel(0, 0, qRgb(9, 9, 9));
    QCOMPARE(ReadBitmapFile(file), image);
}

void TestBitmapSnapshot::otherBitmapFilesStillRead()
{
    const QImage image = Pattern(10, 6);
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "BMP"));
    QCOMPARE(ReadBitmapFile(file).convertToFormat(QImage::Format_RGB32), image);
}

void TestBitmapSnapshot::damagedFileGivesNullImage()
{
    QByteArray file = WriteBitmapFile(Pattern(10, 6));
    QVERIFY(ReadBitmapFile(file.left(60)).isNull());
    QVERIFY(ReadBitmapFile(QByteArray()).isNull());
}

QTEST_GUILESS_MAIN(TestBitmapSnapshot)
#include "tst_bitmap_snapshot.moc"

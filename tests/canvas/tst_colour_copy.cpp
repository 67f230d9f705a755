/*
 * Checks ColourCopy against QImage itself. Table rows feed generated one-bit pictures to a
 * comparison with convertToFormat, the other tests pass a ready sketch through several formats,
 * and the last one paints on the result to see whether its source changes.
 */
#include "TestImages.h"
#include "canvas/ColourCopy.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>

// The fast expansion of a black-and-white picture must give exactly what
// Qt's own conversion gives, whatever its width, colours and bit pattern.
class TestColourCopy : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsQt_data();
    void sameAsQt();
    void otherFormatsAreConverted();
    void copyIsApart();
};

void TestColourCopy::sameAsQt_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<uint>("zero");
    QTest::addColumn<uint>("one");
    // clang-format off
    QTest::newRow("whole bytes, black on white")   << 64 << 3 << 0xffffffffu << 0xff000000u;
    // 61 pixels fill seven bytes and leave five bits in the eighth.
    QTest::newRow("a row's last byte in part")     << 61 << 4 << 0xffffffffu << 0xff000000u;
    QTest::newRow("narrower than one byte")        <<  3 << 2 << 0xff000000u << 0xffffffffu;
    QTest::newRow("two colours, table reversed")   << 17 << 5 << 0xff123456u << 0xffabcdefu;
    QTest::newRow("see-through table entry")       << 9  << 1 << 0x00ff0000u << 0x8000ff00u;
    // clang-format on
}

void TestColourCopy::sameAsQt()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(uint, zero);
    QFETCH(uint, one);
    QImage mono(width, height, QImage::Format_Mono);
    mono.setColorTable({zero, one});
    // Seeding from the size, 61004 for 61 by 4, repeats the same pattern on each run, so a failure
    // can be reproduced.
    QRandomGenerator random(width * 1000 + height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            mono.setPixel(x, y, random.bounded(2));
    }
    const QImage ours = ColourCopy(mono);
    QCOMPARE(ours.format(), QImage::Format_RGB32);
    QCOMPARE(ours, mono.convertToFormat(QImage::Format_RGB32));
}

void TestColourCopy::otherFormatsAreConverted()
{
    const QImage sketch = CleanSketch();
    QCOMPARE(ColourCopy(sketch), sketch);
    const QImage mono = sketch.convertToFormat(QImage::Format_Mono);
    // Holds only while the sketch is pure black and white, since the trip through one bit per
    // pixel must lose nothing.
    QCOMPARE(ColourCopy(mono), sketch);
    // Here the leftmost pixel sits in the lowest bit of a byte, not the highest.
    const QImage lsb = mono.convertToFormat(QImage::Format_MonoLSB);
    QCOMPARE(ColourCopy(lsb), sketch);
}

// Drawing on the copy leaves the picture it was made from as it was.
void TestColourCopy::copyIsApart()
{
    const QImage sketch = CleanSketch();
    for (const QImage &source : {sketch, sketch.convertToFormat(QImage::Format_Mono)}) {
        // A deep copy, because plain assignment would share the pixels being checked.
        const QImage before = source.copy();
        QImage copy = ColourCopy(source);
        copy.fill(Qt::red);
        QCOMPARE(source, before);
    }
}

QTEST_GUILESS_MAIN(TestColourCopy)
#include "tst_colour_copy.moc"

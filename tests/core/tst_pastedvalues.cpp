#include "calc/Inputs.h"
#include "calc/PastedValues.h"

#include <QObject>
#include <QTest>

class TestPastedValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void split_data();
    void split();
    void longTexts_data();
    void longTexts();
    void tooMany();
};

void TestPastedValues::split_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("values"); // of a row or a column, or a table's first column
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("second"); // a table's second column
    QTest::addColumn<QString>("notice");     // what was taken off
    // clang-format off
    QTest::newRow("one value") << "34,55" << QStringList{"34,55"} << 1 << QStringList{} << "";
    QTest::newRow("one value with its line break") << "34,55\r\n" << QStringList{"34,55"} << 1 << QStringList{} << "";
    QTest::newRow("spreadsheet column") << "34,55\n34,53\n34,56\n" << QStringList{"34,55", "34,53", "34,56"} << 1 << QStringList{} << "";
    QTest::newRow("Windows line breaks are one separator each") << "34,55\r\n34,53\r\n" << QStringList{"34,55", "34,53"} << 1 << QStringList{} << "";
    QTest::newRow("old Mac line breaks") << "1\r2\r3" << QStringList{"1", "2", "3"} << 1 << QStringList{} << "";
    QTest::newRow("spreadsheet row") << "34,55\t34,53" << QStringList{"34,55", "34,53"} << 1 << QStringList{} << "";
    QTest::newRow("instrument export") << "34.55;34.53; 34.56;" << QStringList{"34.55", "34.53", "34.56"} << 1 << QStringList{} << "";
    QTest::newRow("separators of a row") << "1;2\t3 4" << QStringList{"1", "2", "3", "4"} << 1 << QStringList{} << "";
    QTest::newRow("an empty entry between values stays") << "34,55;;34,56" << QStringList{"34,55", "", "34,56"} << 1 << QStringList{} << "";
    QTest::newRow("an empty cell of a column") << "34,55\n\n34,56\n" << QStringList{"34,55", "", "34,56"} << 1 << QStringList{} << "";
    QTest::newRow("empty entry first") << ";34,56" << QStringList{"", "34,56"} << 1 << QStringList{} << "";
    QTest::newRow("trailing separators of every kind") << "1;2\t\r\n;\n" << QStringList{"1", "2"} << 1 << QStringList{} << "";
    QTest::newRow("nothing but separators") << ";\n\t" << QStringList{} << 0 << QStringList{} << "";
    QTest::newRow("nothing") << "" << QStringList{} << 0 << QStringList{} << "";
    QTest::newRow("other text is kept as typed") << "abc;3,4e1 " << QStringList{"abc", "3,4e1"} << 1 << QStringList{} << "";
    QTest::newRow("spaces part numbers only") << "34,55  34,51 x 2" << QStringList{"34,55", "34,51 x 2"} << 1 << QStringList{} << "";
    QTest::newRow("two columns, the second shorter") << "1\t11\n2\t12\n3\t\n" << QStringList{"1", "2", "3"} << 2 << QStringList{"11", "12"} << "";
    QTest::newRow("two columns, a gap in the first") << "\t11\n2\t12" << QStringList{"", "2"} << 2 << QStringList{"11", "12"} << "";
    QTest::newRow("three columns") << "1\t2\t3\n4\t5\t6" << QStringList{"1", "4"} << 3 << QStringList{"2", "5"} << "";
    QTest::newRow("lines with several values are a table") << "1;2\t3\n4\r\n5" << QStringList{"1", "4", "5"} << 3 << QStringList{"2"} << "";
    QTest::newRow("a header") << "D, мм\n34,51\n34,52" << QStringList{"34,51", "34,52"} << 1 << QStringList{} << "Пропущено заголовок «D, мм».";
    QTest::newRow("a header over two columns") << "D′е, мм\tDе, мм\r\n1\t2\r\n3\t4\r\n" << QStringList{"1", "3"} << 2 << QStringList{"2", "4"} << "Пропущено заголовок «D′е, мм Dе, мм».";
    QTest::newRow("a lone line without a number is no header") << "abc" << QStringList{"abc"} << 1 << QStringList{} << "";
    QTest::newRow("units, spaced and not") << "34,51 мм\n34,52мм\n34,53 mm\n34,54MM" << QStringList{"34,51", "34,52", "34,53", "34,54"} << 1 << QStringList{} << "Прибрано одиниць «мм»: 4.";
    QTest::newRow("no unit inside a word") << "34,5 ммм\n34,5 мmx" << QStringList{"34,5 ммм", "34,5 мmx"} << 1 << QStringList{} << "";
    QTest::newRow("NUL and bidi marks") << QString::fromUtf16(u"\u200F34,51\u200E\n\u061C34,5") + QChar(u'\0') + "2" << QStringList{"34,51", "34,52"} << 1 << QStringList{} << "Прибрано невидимих символів: 4.";
    QTest::newRow("full-width digits and signs") << QString::fromUtf16(u"\uFF13\uFF14\uFF0C\uFF15\n\u221234.5") << QStringList{"34,5", "-34.5"} << 1 << QStringList{} << "Замінено широких цифр і знаків на звичайні: 5.";
    QTest::newRow("a no-break space parts numbers") << QString::fromUtf16(u"34,51\u00A034,52") << QStringList{"34,51", "34,52"} << 1 << QStringList{} << "";
    // clang-format on
}

void TestPastedValues::split()
{
    QFETCH(QString, pasted);
    const PastedText read = ReadPastedText(
        {reinterpret_cast<const char16_t *>(pasted.utf16()), std::size_t(pasted.size())}, 10);
    const auto column = [&read](std::size_t c) {
        QStringList values;
        if (c < read.Columns.size()) {
            for (const std::string &value : read.Columns[c])
                values << QString::fromStdString(value);
        }
        return values;
    };
    // Every value is counted, the kept ones too.
    for (std::size_t c = 0; c < read.Columns.size(); ++c)
        QCOMPARE(read.Counts[c], read.Columns[c].size());
    QTEST(column(0), "values");
    QTEST(int(read.ColumnCount), "columns");
    QTEST(column(1), "second");
    QTEST(QString::fromStdString(CleanedNotice(read)), "notice");
    QVERIFY(!read.TooLong);
}

// However long the text, a few values are kept and all are counted.
void TestPastedValues::longTexts_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("tooLong");
    const QString line(1'000'000, u'7');
    QString lines;
    for (int i = 0; i < 100'000; ++i)
        lines += QStringLiteral("34,%1\n").arg(i % 100);
    // clang-format off
    QTest::newRow("a million digits")              << line << 1 << 1 << true;
    QTest::newRow("33 characters")                 << QString(33, u'1') << 1 << 1 << true;
    QTest::newRow("32 characters")                 << QString(32, u'1') << 1 << 1 << false;
    QTest::newRow("100 000 lines")                 << lines << 1 << 100'000 << false;
    QTest::newRow("a long header")                 << QString(100, u'D') + "\n1\n2" << 1 << 2 << false;
    QTest::newRow("a million spaces between two")  << "1" + QString(1'000'000, u' ') + "2" << 1 << 2 << false;
    QTest::newRow("a million tabs")                << "1" + QString(1'000'000, u'\t') + "2" << 1 << 1'000'001 << false;
    // clang-format on
}

void TestPastedValues::longTexts()
{
    QFETCH(QString, pasted);
    const PastedText read = ReadPastedText(
        {reinterpret_cast<const char16_t *>(pasted.utf16()), std::size_t(pasted.size())}, 10);
    QTEST(int(read.ColumnCount), "columns");
    QTEST(int(read.Counts.front()), "count");
    QTEST(read.TooLong, "tooLong");
    QVERIFY(read.Columns.front().size() <= 10);
    for (const std::string &value : read.Columns.front())
        QVERIFY(value.size() <= std::size_t(kLongestNumber) + 1);
}

void TestPastedValues::tooMany()
{
    QCOMPARE(FieldsFrom(1), 10);
    QCOMPARE(FieldsFrom(10), 1);
    // Rows run to 10, so the fields from row 3 on number 11 − 3 = 8, too few for 12 values. The
    // first argument picks the series named in the text: 1 gives D′е, 2 gives Dе.
    QCOMPARE(QString::fromStdString(TooManyValues(1, 3, 12)),
             QStringLiteral("Значень: 12, а полів від D′е 3 до D′е 10 — лише 8. "
                            "Нічого не вставлено."));
    QCOMPARE(QString::fromStdString(TooManyValues(2, 10, 2)),
             QStringLiteral("Значень: 2, а полів від Dе 10 до Dе 10 — лише 1. "
                            "Нічого не вставлено."));
}

QTEST_GUILESS_MAIN(TestPastedValues)
#include "tst_pastedvalues.moc"

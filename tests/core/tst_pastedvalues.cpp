/*
 * Checks how pasted text is cut into values and what is said when there are more values than input
 * fields. The table in split_data feeds split, which passes one text to SplitPastedValues and
 * compares the whole list, so the number, order and spelling of the entries count. tooMany checks
 * the field arithmetic and the refusal text built on it.
 */
#include "calc/PastedValues.h"

#include <QObject>
#include <QTest>

class TestPastedValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void split_data();
    void split();
    void tooMany();
};

void TestPastedValues::split_data()
{
    // clang-format off
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("one value") << "34,55" << QStringList{"34,55"};
    QTest::newRow("one value with its line break") << "34,55\r\n" << QStringList{"34,55"};
    QTest::newRow("spreadsheet column") << "34,55\n34,53\n34,56\n"
                                        << QStringList{"34,55", "34,53", "34,56"};
    // Taken as two separators, \r\n would give an empty entry after 34,55, because empty entries
    // between values are kept.
    QTest::newRow("Windows line breaks are one separator each")
        << "34,55\r\n34,53\r\n" << QStringList{"34,55", "34,53"};
    QTest::newRow("old Mac line breaks") << "1\r2\r3" << QStringList{"1", "2", "3"};
    QTest::newRow("spreadsheet row") << "34,55\t34,53" << QStringList{"34,55", "34,53"};
    QTest::newRow("instrument export") << "34.55;34.53; 34.56;" << QStringList{"34.55", "34.53",
                                                                                " 34.56"};
    QTest::newRow("mixed separators") << "1;2\t3\n4\r\n5" << QStringList{"1", "2", "3", "4", "5"};
    QTest::newRow("an empty entry between values stays")
        << "34,55;;34,56" << QStringList{"34,55", "", "34,56"};
    // The empty cell holds its place, so 34,56 remains the third entry; the line break at the end
    // adds no fourth.
    QTest::newRow("an empty cell of a column") << "34,55\n\n34,56\n"
                                               << QStringList{"34,55", "", "34,56"};
    QTest::newRow("empty entry first") << ";34,56" << QStringList{"", "34,56"};
    QTest::newRow("trailing separators of every kind") << "1;2\t\r\n;\n" << QStringList{"1", "2"};
    QTest::newRow("nothing but separators") << ";\n\t" << QStringList{};
    QTest::newRow("nothing") << "" << QStringList{};
    QTest::newRow("other text is kept as typed") << "abc;3,4e1 " << QStringList{"abc", "3,4e1 "};
    // clang-format on
}

void TestPastedValues::split()
{
    QFETCH(QString, pasted);
    QStringList values;
    for (const std::string &value : SplitPastedValues(pasted.toStdString()))
        values << QString::fromStdString(value);
    QTEST(values, "values");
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

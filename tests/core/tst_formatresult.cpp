/*
 * Checks, byte for byte, the text that FormatResult builds from a number, a count of decimals and
 * a separator. Qt Test first calls format_data() to fill a table, then runs format() once per row,
 * which fetches the row's columns by name and compares the result with the expected text.
 * Infinities and NaN stay out of the table, because for them only the frame of the text is fixed,
 * not its content. The tests share no state, so they can run alone or in any order.
 */
#include "CalcTestSupport.h"
#include "calc/FormatResult.h"

#include <QObject>
#include <QTest>

#include <limits>
#include <string>

class TestFormatResult : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs this slot with format() by the _data suffix, so both must be renamed together.
    void format_data();
    void format();
    void notFiniteDoesNotCrash();
};

void TestFormatResult::format_data()
{
    // Every row streams its values in this column order and with exactly these types. A bare
    // string literal would not be stored as a QByteArray, hence the explicit wrapping in the rows.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QByteArray>("text");

    // clang-format off
    QTest::newRow("typical")                               << 34.546666666666667 << 3 << QByteArray(",") << QByteArray("= 34,547 мм");
    QTest::newRow("point as separator")                    << 34.546666666666667 << 3 << QByteArray(".") << QByteArray("= 34.547 мм");
    // The separator goes in whole, so it may be longer than one char.
    QTest::newRow("separator of two bytes")                << 34.5 << 3 << QByteArray("٫") << QByteArray("= 34٫500 мм");
    QTest::newRow("zeros fill the places")                 << 0.1 << 3 << QByteArray(",") << QByteArray("= 0,100 мм");
    QTest::newRow("whole number")                          << 35.0 << 3 << QByteArray(",") << QByteArray("= 35,000 мм");
    QTest::newRow("zero")                                  << 0.0 << 3 << QByteArray(",") << QByteArray("= 0,000 мм");
    QTest::newRow("negative zero")                         << -0.0 << 3 << QByteArray(",") << QByteArray("= 0,000 мм");
    QTest::newRow("negative")                              << -0.0286 << 3 << QByteArray(",") << QByteArray("= -0,029 мм");

    // Ties round away from zero...
    QTest::newRow("tie rounds up")                         << 0.0625 << 3 << QByteArray(",") << QByteArray("= 0,063 мм");
    QTest::newRow("negative tie rounds down")              << -0.0625 << 3 << QByteArray(",") << QByteArray("= -0,063 мм");
    QTest::newRow("rounding carries into the tens")        << 9.9996 << 3 << QByteArray(",") << QByteArray("= 10,000 мм");
    // ...after the value was taken to 18 significant digits: 0.0195 is stored
    // as 0.01949999999999999997..., which is 0.0195000000000000000.
    QTest::newRow("tie only after 18 digits")              << 0.0195 << 3 << QByteArray(",") << QByteArray("= 0,020 мм");
    QTest::newRow("negative tie only after 18 digits")     << -0.1245 << 3 << QByteArray(",") << QByteArray("= -0,125 мм");
    // 1.0005 is 1.00049999999999994... even at 18 digits.
    QTest::newRow("just below a tie")                      << 1.0005 << 3 << QByteArray(",") << QByteArray("= 1,000 мм");
    // 0.0115 is 0.0114999999999999998 at 18 digits (a tie only at 17).
    QTest::newRow("below a tie at 18 digits")              << 0.0115 << 3 << QByteArray(",") << QByteArray("= 0,011 мм");
    QTest::newRow("below a tie at 18 digits, 4 places")    << 0.00035 << 4 << QByteArray(",") << QByteArray("= 0,0003 мм");
    QTest::newRow("just below a tie, 4 places")            << 0.00815 << 4 << QByteArray(",") << QByteArray("= 0,0081 мм");

    // The sign follows the rounded digits, not the input: -0.0004 becomes 0,000 without a minus,
    // while -0.0005 becomes -0,001 and keeps it.
    QTest::newRow("negative rounding to zero has no sign") << -0.0004 << 3 << QByteArray(",") << QByteArray("= 0,000 мм");
    QTest::newRow("negative rounding to zero, 4 places")   << -0.00004999 << 4 << QByteArray(",") << QByteArray("= 0,0000 мм");
    QTest::newRow("negative rounding away from zero")      << -0.0005 << 3 << QByteArray(",") << QByteArray("= -0,001 мм");
    QTest::newRow("far below the last place")              << 1e-9 << 3 << QByteArray(",") << QByteArray("= 0,000 мм");
    QTest::newRow("smallest subnormal")                    << std::numeric_limits<double>::denorm_min() << 4 << QByteArray(",") << QByteArray("= 0,0000 мм");

    QTest::newRow("4 places")                              << 0.008164965809277268 << 4 << QByteArray(",") << QByteArray("= 0,0082 мм");
    QTest::newRow("4 places, error")                       << 0.019829271292092 << 4 << QByteArray(",") << QByteArray("= 0,0198 мм");

    // No more than 8 significant digits.
    QTest::newRow("1e4 with 4 places")                     << 12345.67891 << 4 << QByteArray(",") << QByteArray("= 12345,6790 мм");
    QTest::newRow("below 1e4, all 4 places")               << 9999.12346 << 4 << QByteArray(",") << QByteArray("= 9999,1235 мм");
    QTest::newRow("1e5 with 3 places")                     << 123456.7891 << 3 << QByteArray(",") << QByteArray("= 123456,790 мм");
    QTest::newRow("below 1e5, all 3 places")               << 99999.1234 << 3 << QByteArray(",") << QByteArray("= 99999,123 мм");
    QTest::newRow("8 digits, the ninth rounds down")       << 99999.9994 << 4 << QByteArray(",") << QByteArray("= 99999,9990 мм");
    // The eight digits 99999.999 carry to 100000.00, and the text still shows all 4 places.
    QTest::newRow("8 digits, the ninth carries to 1e5")    << 99999.9995 << 4 << QByteArray(",") << QByteArray("= 100000,0000 мм");
    QTest::newRow("1e7")                                   << 12345678.9 << 3 << QByteArray(",") << QByteArray("= 12345679,000 мм");
    QTest::newRow("negative 1e7")                          << -12345678.4 << 3 << QByteArray(",") << QByteArray("= -12345678,000 мм");
    QTest::newRow("just below 1e8")                        << 99999999.4 << 3 << QByteArray(",") << QByteArray("= 99999999,000 мм");

    // From 1e8 on: 8 significant digits and an exponent.
    QTest::newRow("1e8")                                   << 1e8 << 3 << QByteArray(",") << QByteArray("= 1,0000000E+08 мм");
    // The value lies below 1e8, but rounding to 8 digits reaches it, so the rounded value selects
    // the exponent form.
    QTest::newRow("rounds up to 1e8")                      << 99999999.99 << 3 << QByteArray(",") << QByteArray("= 1,0000000E+08 мм");
    // With an exponent the decimals no longer matter: 4 here and 3 in the next row both give seven
    // digits after the separator.
    QTest::newRow("above 1e8")                             << 123456789.0 << 4 << QByteArray(".") << QByteArray("= 1.2345679E+08 мм");
    QTest::newRow("negative above 1e8")                    << -123456789.0 << 3 << QByteArray(",") << QByteArray("= -1,2345679E+08 мм");
    QTest::newRow("largest double")                        << std::numeric_limits<double>::max() << 3 << QByteArray(",") << QByteArray("= 1,7976931E+308 мм");
    // clang-format on
}

void TestFormatResult::format()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QByteArray, separator);
    QFETCH(QByteArray, text);

    // The view carries an explicit length and points into the fetched separator, which outlives
    // the call.
    const std::string s =
        FormatResult(value, decimals, std::string_view(separator.constData(), separator.size()));
    QCOMPARE(QByteArray::fromStdString(s), text);
}

// The formulas never hand these over; the text only has to be something.
void TestFormatResult::notFiniteDoesNotCrash()
{
    for (double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        const std::string s = FormatResult(v, 3, ",");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        QVERIFY(s.rfind("= ", 0) == 0);
        // The literal is the frame with nothing between its two spaces, so a longer text must hold
        // at least one more byte.
        QVERIFY(s.size() > std::string("=  мм").size());
    }
}

// Needs no display. The moc include after it is required because the Q_OBJECT class is defined in
// a .cpp file.
QTEST_GUILESS_MAIN(TestFormatResult)
#include "tst_formatresult.moc"

/*
 * Checks ConvertInput, which turns typed text into a double, through the three parts of its
 * answer: the overflow flag, the code and the value. Short texts pin down the accepted grammar and
 * the reported positions, long ones strain rounding and exponent arithmetic, and random doubles
 * are written out and read back. In the two table-driven tests, Qt Test hands each row to the
 * method that converts its text, and the value counts only when the conversion succeeded. The
 * tests keep no state between them, so they can run in any order.
 */
#include "CalcTestSupport.h"
#include "calc/ConvertInput.h"

#include <QObject>
#include <QTest>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// 2^-1075, halfway between 0 and the smallest subnormal, is 0.<these digits>e-323.
const char kHalfOfSmallestSubnormal[] =
    "24703282292062327208828439643411068618252990130716238221279284125033775363510437"
    "59326499181808179961898982823477228588654633283551779698981993873980053909390631"
    "50356595155702263922908583924491051844359318028499365361525003193704576782492193"
    "65623669863658480757001585769269903706311928279558551332927834338409351978015531"
    "24659726357957462276646527282722005637400648549997709659947045402082816622623785"
    "73934507363390079677619305775067401763246736009689513405355374585166611342237666"
    "78604162159680461914467291840300530057530849048765391711386591646239524912623653"
    "88187963623937328042389101867234849766823508986338858792562830275599565752445550"
    "72551893136908362547791869486679949683240497058210285131854513962138377228261454"
    "37693412532098591327667236328125";

// 2^1024 - 2^970, halfway between the largest double and 2^1024.
const char kHalfwayPastLargest[] =
    "17976931348623158079372897140530341507993413271003782693617377898044496829276475"
    "09466490179775872070963302864166928879109465555478519404026306574886715058206819"
    "08902000708383676273854845817711531764475730270069855571366959622842914819860834"
    "936475292719074168444365510704342711559699508093042880177904174497792";

QByteArray Repeat(char c, int count)
{
    // The length comes first here, the reverse of Repeat's own parameters. Both types convert to
    // each other silently, so a swap would compile: '0' would become a length of 48.
    return QByteArray(count, c);
}

} // namespace

// Qt Test runs the private slots and pairs them by name: a slot ending in _data fills the table,
// then its partner runs once per row. A slot without such a partner runs once.
class TestConvertInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void convert_data();
    void convert();
    void longTexts_data();
    void longTexts();
    void shortestTextsRoundTrip();
};

// Each row is a text, the expected code (0 for success) and the expected value. The 0.0 in rows
// with a nonzero code is a filler that convert() does not compare.
void TestConvertInput::convert_data()
{
    // The types named here must match both what the rows stream in and what QFETCH asks for. Hence
    // the values are written 0.0 and 35.0: a plain 0 would be an int in a double column.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("value");

    // clang-format off
    QTest::newRow("comma")                                  << QByteArray("34,55") << 0 << 34.55;
    QTest::newRow("point")                                  << QByteArray("34.55") << 0 << 34.55;
    QTest::newRow("two leading spaces")                     << QByteArray("  34,55") << 0 << 34.55;
    QTest::newRow("plus sign")                              << QByteArray("+34,55") << 0 << 34.55;
    QTest::newRow("minus sign")                             << QByteArray("-34,55") << 0 << -34.55;
    QTest::newRow("spaces before the sign")                 << QByteArray("   -0,5") << 0 << -0.5;
    // The result must equal the literal 34.55 exactly. Rounding 3,455 to a double first and then
    // multiplying by 10 would round twice, which can miss the nearest double.
    QTest::newRow("comma and small e")                      << QByteArray("3,455e1") << 0 << 34.55;
    QTest::newRow("capital E, negative exponent")           << QByteArray("3455E-2") << 0 << 34.55;
    QTest::newRow("exponent with plus")                     << QByteArray("3,455E+1") << 0 << 34.55;
    QTest::newRow("leading zeros")                          << QByteArray("0034,550") << 0 << 34.55;
    QTest::newRow("leading zeros in the exponent")          << QByteArray("1e0003") << 0 << 1000.0;
    QTest::newRow("point without fraction")                 << QByteArray("35.") << 0 << 35.0;
    QTest::newRow("fraction without integer")               << QByteArray(",5") << 0 << 0.5;
    QTest::newRow("point then exponent")                    << QByteArray("5.e1") << 0 << 50.0;
    QTest::newRow("zero")                                   << QByteArray("0") << 0 << 0.0;

    // A mantissa without digits is 0.
    QTest::newRow("lone comma")                             << QByteArray(",") << 0 << 0.0;
    QTest::newRow("lone point")                             << QByteArray(".") << 0 << 0.0;
    QTest::newRow("exponent without mantissa")              << QByteArray("E5") << 0 << 0.0;
    // The comparison takes 0.0 and -0.0 as equal, so this row accepts either sign of zero. The
    // round trip test is the one that looks at the sign.
    QTest::newRow("sign, point and exponent only")          << QByteArray("-.e3") << 0 << 0.0;
    QTest::newRow("sign and comma")                         << QByteArray("+,") << 0 << 0.0;

    // Failures give the 1-based position of the first bad character.
    QTest::newRow("empty")                                  << QByteArray("") << 1 << 0.0;
    // When the text ends too early, the position is one past its end: three spaces give 4, a lone
    // minus gives 2.
    QTest::newRow("three spaces")                           << QByteArray("   ") << 4 << 0.0;
    QTest::newRow("lone minus")                             << QByteArray("-") << 2 << 0.0;
    QTest::newRow("lone plus after spaces")                 << QByteArray("  +") << 4 << 0.0;
    // Spaces are skipped only before the sign. After it a digit, a decimal sign or an exponent has
    // to follow, so the space at position 2 is the bad character.
    QTest::newRow("lone sign followed by a space")          << QByteArray("- 1") << 2 << 0.0;
    QTest::newRow("two signs")                              << QByteArray("+-1") << 2 << 0.0;
    QTest::newRow("trailing space")                         << QByteArray("34,55 ") << 6 << 0.0;
    QTest::newRow("second comma")                           << QByteArray("34,5,5") << 5 << 0.0;
    QTest::newRow("second point")                           << QByteArray("34.5.5") << 5 << 0.0;
    QTest::newRow("point after comma")                      << QByteArray("34,5.5") << 5 << 0.0;
    QTest::newRow("letter after the number")                << QByteArray("34.5a") << 5 << 0.0;
    QTest::newRow("e without exponent")                     << QByteArray("1e") << 3 << 0.0;
    QTest::newRow("exponent sign without digits")           << QByteArray("1e+") << 4 << 0.0;
    QTest::newRow("negative exponent sign without digits")  << QByteArray("1e-") << 4 << 0.0;
    // The bad character is the x at position 4, the same code as for "1e-", where position 4 is
    // the end of the text.
    QTest::newRow("letter after exponent sign")             << QByteArray("1e-x") << 4 << 0.0;
    QTest::newRow("point in the exponent")                  << QByteArray("1e1.5") << 4 << 0.0;
    QTest::newRow("second exponent")                        << QByteArray("1e1e1") << 4 << 0.0;
    QTest::newRow("leading tab")                            << QByteArray("\t34,55") << 1 << 0.0;
    QTest::newRow("tab after spaces")                       << QByteArray("  \t1") << 3 << 0.0;
    QTest::newRow("trailing tab")                           << QByteArray("34,55\t") << 6 << 0.0;
    // The literal is in two pieces because a hex escape takes every hex digit that follows:
    // "\xa01" would be read as one escape. The two bytes are one character in UTF-8, and the
    // position is that of its first byte.
    QTest::newRow("no-break space")                         << QByteArray("\xc2\xa0" "1") << 1 << 0.0;
    QTest::newRow("thousands separator")                    << QByteArray("1 000") << 2 << 0.0;
    QTest::newRow("infinity is no number")                  << QByteArray("inf") << 1 << 0.0;
    QTest::newRow("hexadecimal is no number")               << QByteArray("0x10") << 2 << 0.0;
    // The letter takes two bytes, 5 and 6, and the code names the first.
    QTest::newRow("Cyrillic letter")                        << QByteArray("34,5б") << 5 << 0.0;
    // The middle letter looks like a Latin e but is a two-byte Cyrillic one, so reading stops at
    // position 2 instead of taking an exponent.
    QTest::newRow("Cyrillic e for the exponent")            << QByteArray("1е5") << 2 << 0.0;
    QTest::newRow("Cyrillic letter first")                  << QByteArray("б1") << 1 << 0.0;
    QTest::newRow("malformed UTF-8 byte")                   << QByteArray("1\xff") << 2 << 0.0;
    QTest::newRow("truncated UTF-8 sequence")               << QByteArray("1,\xd0") << 3 << 0.0;

    // Beyond the range of a double at the small end is no error.
    QTest::newRow("underflow to zero")                      << QByteArray("1e-400") << 0 << 0.0;
    QTest::newRow("negative underflow to zero")             << QByteArray("-1e-400") << 0 << 0.0;
    QTest::newRow("subnormal")                              << QByteArray("1e-320") << 0 << 1e-320;
    // The smallest subnormal is about 4.94e-324, so 5e-324 reaches it by rounding to the nearest
    // double.
    QTest::newRow("smallest subnormal")                     << QByteArray("5e-324") << 0 << std::numeric_limits<double>::denorm_min();
    // Half the smallest subnormal is 2.47032822920623272...e-324. This text ends in 327 and lies
    // below it, the next one ends in 328 and lies above, so one rounds to zero and the other up.
    QTest::newRow("just below half the smallest subnormal") << QByteArray("2,4703282292062327e-324") << 0 << 0.0;
    QTest::newRow("just above half the smallest subnormal") << QByteArray("2,4703282292062328e-324") << 0 << std::numeric_limits<double>::denorm_min();
    QTest::newRow("largest double")                         << QByteArray("1,7976931348623157e308") << 0 << std::numeric_limits<double>::max();
    // This is slightly more than the largest double, 1.79769313486231570...e308, but less than
    // halfway to 2^1024, so it rounds down and is no overflow. The same text ending in 9 is past
    // halfway and overflows in longTexts_data().
    QTest::newRow("largest double by rounding")             << QByteArray("1,7976931348623158e308") << 0 << std::numeric_limits<double>::max();
    // clang-format on
}

void TestConvertInput::convert()
{
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    QFETCH(double, value);

    // The view takes its length from the byte array, so it needs no terminating zero to find the
    // end.
    const ConversionResult r = ConvertInput(std::string_view(text.constData(), text.size()));
    QCOMPARE(r.Overflow, false);
    QCOMPARE(r.Code, code);
    // After a failure only the code and the overflow flag are checked, not what the value holds.
    if (code == 0)
        COMPARE_DOUBLE(r.Value, value);
}

// Overflow has its own column, because it is reported with code 0: the text is well formed and
// just too large. The values in overflow rows, 0.0 or inf, are not compared.
void TestConvertInput::longTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("overflow");
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("value");

    const double inf = std::numeric_limits<double>::infinity();
    const double one = 1.0;
    // One plus 2^-52. The halfway rows below use 1 + 2^-53, exactly between this and one.
    const double nextAfterOne = std::nextafter(one, 2.0);
    // From here up doubles are 2 apart, so 2^53 + 1 is a tie between 2^53 and 2^53 + 2.
    const double twoTo53 = 9007199254740992.0;

    // clang-format off
    QTest::newRow("1e400")                                       << QByteArray("1e400") << true << 0 << 0.0;
    QTest::newRow("-1e400")                                      << QByteArray("-1e400") << true << 0 << 0.0;
    QTest::newRow("just above the largest double")               << QByteArray("1,7976931348623159e308") << true << 0 << 0.0;
    QTest::newRow("halfway past the largest double rounds up")   << QByteArray(kHalfwayPastLargest) << true << 0 << 0.0;
    // Lowers the last digit by one. The integer is then just below the tie, so it rounds down to
    // the largest double instead of overflowing.
    QTest::newRow("just below halfway past the largest double")  << QByteArray(kHalfwayPastLargest).replace("4497792", "4497791") << false << 0 << std::numeric_limits<double>::max();

    // Exact halfway points round to even; one more digit far out decides otherwise.
    QTest::newRow("halfway after one rounds to even")            << QByteArray("1,00000000000000011102230246251565404236316680908203125") << false << 0 << one;
    // A converter that drops digits after some fixed count would see an exact tie here and give
    // one. The last digit has to count, however far out it stands.
    QTest::newRow("halfway after one plus a digit 3000 places out") << QByteArray("1,00000000000000011102230246251565404236316680908203125") + Repeat('0', 3000) + "1" << false << 0 << nextAfterOne;
    QTest::newRow("2^53 + 1 rounds to even")                     << QByteArray("9007199254740993") << false << 0 << twoTo53;
    QTest::newRow("2^53 + 1 with 3000 zeros and a scaled exponent") << QByteArray("9007199254740993") + Repeat('0', 3000) + "e-3000" << false << 0 << twoTo53;
    QTest::newRow("2^53 + 1 and a digit 5000 places out")        << QByteArray("9007199254740993,") + Repeat('0', 5000) + "1" << false << 0 << twoTo53 + 2.0;
    QTest::newRow("half the smallest subnormal rounds to zero")  << QByteArray("0,") + kHalfOfSmallestSubnormal + "e-323" << false << 0 << 0.0;
    QTest::newRow("half the smallest subnormal and a digit far out") << QByteArray("0,") + kHalfOfSmallestSubnormal + Repeat('0', 1000) + "1e-323" << false << 0 << std::numeric_limits<double>::denorm_min();

    // Long digit strings on both sides of the point.
    QTest::newRow("5000 leading zeros after the point")          << QByteArray("0,") + Repeat('0', 5000) + "1e5001" << false << 0 << one;
    QTest::newRow("5000 digits before the point")                << QByteArray("1") + Repeat('0', 5000) + "e-5000" << false << 0 << one;
    QTest::newRow("5000 zeros before the point")                 << Repeat('0', 5000) + ",25" << false << 0 << 0.25;
    // Overflows by its digits alone, with no exponent to warn of it.
    QTest::newRow("a 5001-digit integer")                        << QByteArray("1") + Repeat('0', 5000) << true << 0 << inf;
    QTest::newRow("a number 5000 places below the point")        << QByteArray(",") + Repeat('0', 5000) + "1" << false << 0 << 0.0;

    // Exponents of thousands of digits.
    QTest::newRow("huge exponent")                               << QByteArray("1e") + Repeat('9', 10000) << true << 0 << inf;
    // An exponent of 10000 nines fits no built-in integer type, so it has to be limited while it
    // is read. Wrapping round could turn this zero into an overflow or an ordinary number.
    QTest::newRow("huge negative exponent")                      << QByteArray("1e-") + Repeat('9', 10000) << false << 0 << 0.0;
    // A zero mantissa stays zero whatever the exponent, so the size of the exponent alone must not
    // decide overflow.
    QTest::newRow("zero with a huge exponent")                   << QByteArray("0e") + Repeat('9', 10000) << false << 0 << 0.0;
    QTest::newRow("exponent with 5000 leading zeros")            << QByteArray("1e") + Repeat('0', 5000) + "3" << false << 0 << 1000.0;
    // The digits stand for 10^-3001, and the exponent brings that to 10^2 = 100. Taken alone,
    // e3003 would look like an overflow, so the place of the first nonzero digit has to be counted
    // in first.
    QTest::newRow("huge exponent cancelled by leading zeros")    << QByteArray("0,") + Repeat('0', 3000) + "1e3003" << false << 0 << 100.0;

    QTest::newRow("bad character after thousands of digits")     << Repeat('1', 3000) + "x" << false << 3001 << 0.0;
    QTest::newRow("spaces only, thousands of them")              << Repeat(' ', 4000) << false << 4001 << 0.0;
    // clang-format on
}

void TestConvertInput::longTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, overflow);
    QFETCH(int, code);
    QFETCH(double, value);

    const ConversionResult r = ConvertInput(std::string_view(text.constData(), text.size()));
    QCOMPARE(r.Overflow, overflow);
    QCOMPARE(r.Code, code);
    // Two conditions, because an overflow also has code 0.
    if (code == 0 && !overflow)
        COMPARE_DOUBLE(r.Value, value);
}

// Any double written with its shortest exact digits, with either decimal
// sign, converts back to itself.
void TestConvertInput::shortestTextsRoundTrip()
{
    // The fixed seed gives the same doubles in every run, so a failure can be repeated.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> separator(0, 1);
    for (int i = 0; i < 20000; ++i) {
        double x;
        // Random bits rather than random values spread the doubles over the whole exponent range,
        // both signs and the subnormals included. About one pattern in 2048 is an infinity or a
        // NaN, which the loop skips.
        const std::uint64_t bits = random();
        static_assert(sizeof x == sizeof bits);
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x))
            continue;
        char buffer[64];
        const auto format = (i % 2) ? std::chars_format::scientific : std::chars_format::general;
        // Without a precision, to_chars writes the fewest digits that still identify the double,
        // with a point whatever the locale. It adds no terminating zero, so the string is built
        // from the returned end.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, format).ptr;
        std::string text(buffer, end);
        if (separator(random))
            std::replace(text.begin(), text.end(), '.', ',');
        const ConversionResult r = ConvertInput(text);
        QVERIFY2(r.Code == 0 && !r.Overflow, text.c_str());
        // Equality alone would let -0.0 come back as 0.0, so the sign bit is compared too. The
        // text serves as the failure message.
        QVERIFY2(r.Value == x && std::signbit(r.Value) == std::signbit(x), text.c_str());
    }
}

// The conversion needs no windows, so this main creates only a QCoreApplication. The moc include
// after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestConvertInput)
#include "tst_convertinput.moc"

#include "calc/ConvertInput.h"
#include "calc/Formulas.h"
#include "calc/MarkedText.h"
#include "calc/PlainNumber.h"

#include <QObject>
#include <QTest>

class TestRecordTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numberAsUsed_data();
    void numberAsUsed();
    void markedText_data();
    void markedText();
    void formulasFollowTheKind();
};

void TestRecordTexts::numberAsUsed_data()
{
    // clang-format off
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("recorded"); // as the sheet shows the input
    QTest::addColumn<QString>("plain");    // the shortest text of the value
    QTest::newRow("trailing zero kept")       << "34,50" << "," << "34,50" << "34,5";
    QTest::newRow("trailing zeros, point")    << "0,010" << "." << "0.010" << "0.01";
    QTest::newRow("typed with a point")       << "34.50" << "," << "34,50" << "34,5";
    QTest::newRow("exponent")                 << "3,45e1" << "," << "34,5" << "34,5";
    QTest::newRow("exponent keeps the zeros") << "34,500e-3" << "," << "0,034500" << "0,0345";
    QTest::newRow("negative exponent")        << "3455E-2" << "," << "34,55" << "34,55";
    QTest::newRow("exponent past the digits") << "1,0e2" << "," << "100" << "100";
    QTest::newRow("exponent from a fraction") << "0,0345e3" << "," << "34,5" << "34,5";
    QTest::newRow("plus sign")                << "+34,6" << "," << "34,6" << "34,6";
    QTest::newRow("leading zero, digits beyond a double")
        << "034,5500000000000001" << "," << "34,5500000000000001" << "34,55";
    QTest::newRow("leading spaces, point")    << "  34,55" << "." << "34.55" << "34.55";
    QTest::newRow("negative")                 << "-0,5" << "," << "-0,5" << "-0,5";
    QTest::newRow("negative zero")            << "-0" << "," << "0" << "0";
    QTest::newRow("negative zero with digits") << "-0,000" << "," << "0,000" << "0";
    QTest::newRow("a lone comma is a measured 0") << "," << "," << "0" << "0";
    QTest::newRow("an exponent alone is a measured 0") << "E5" << "," << "0" << "0";
    QTest::newRow("no digit before the sign") << "-,5" << "," << "-0,5" << "-0,5";
    QTest::newRow("no digit after the sign")  << "5," << "," << "5" << "5";
    QTest::newRow("whole number")             << "35" << "," << "35" << "35";
    QTest::newRow("small, still plain")       << "1e-7" << "," << "0,0000001" << "0,0000001";
    QTest::newRow("shortest that reads back") << "0,1" << "," << "0,1" << "0,1";
    QTest::newRow("too long for plain notation") << "1,5e300" << "," << "1,5E+300" << "1,5E+300";
    QTest::newRow("tiny")                     << "2,5E-30" << "." << "2.5E-30" << "2.5E-30";
    QTest::newRow("zero with a huge exponent") << "0e099999999999" << "," << "0E+99999999999" << "0";
    QTest::newRow("longer than a record's cell") << "0,00000000000000000000000001" << ","
                                                 << "1E-26" << "1E-26";
    QTest::newRow("separator of several bytes") << "1,10" << "٫" << "1٫10" << "1٫1";
    // clang-format on
}

void TestRecordTexts::numberAsUsed()
{
    QFETCH(QString, typed);
    QFETCH(QString, separator);
    const ConversionResult converted = ConvertInput(typed.toStdString());
    QCOMPARE(converted.Code, 0);
    QTEST(QString::fromStdString(
              TypedNumber(typed.toStdString(), converted.Value, separator.toStdString())),
          "recorded");
    QTEST(QString::fromStdString(PlainNumber(converted.Value, separator.toStdString())), "plain");
}

void TestRecordTexts::markedText_data()
{
    // clang-format off
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("runs"); // text/level/bar, level B, _ or ^, bar *
    QTest::newRow("subscript") << "D_{нм}" << "Dнм" << "D|нм_";
    QTest::newRow("prime and Cyrillic е") << "D′_{е}" << "D′е" << "D′|е_";
    QTest::newRow("bar") << "~{D}" << "D̄" << "D*";
    // PlainText writes digits as Unicode subscripts and superscripts, while letters such as those
    // in Dнм go on the line. The bar becomes a combining mark after its letter.
    QTest::newRow("bar with a digit below") << "~{D}_{2}" << "D̄₂" << "D*|2_";
    QTest::newRow("superscript digit") << "(D_{1} − ~{D})^{2}" << "(D₁ − D̄)²"
                                       << "(D|1_| − |D*|)|2^";
    QTest::newRow("no marks") << "T" << "T" << "T";
    // A mark opens only with a brace behind it, so _, ~ and ^ on their own stay as typed.
    QTest::newRow("a lone underscore is text") << "a_b ~ c^" << "a_b ~ c^" << "a_b ~ c^";
    QTest::newRow("unclosed mark runs to the end") << "S_{факт" << "Sфакт" << "S|факт_";
    // clang-format on
}

void TestRecordTexts::markedText()
{
    QFETCH(QString, marked);
    QTEST(QString::fromStdString(PlainText(marked.toStdString())), "plain");
    QStringList runs;
    for (const TextRun &run : Runs(marked.toStdString())) {
        QString r = QString::fromStdString(run.Text);
        if (run.Level == RunLevel::Subscript)
            r += u'_';
        if (run.Level == RunLevel::Superscript)
            r += u'^';
        if (run.Bar)
            r += u'*';
        runs << r;
    }
    // The joining sign shows where runs begin and end: (D_{1} − ~{D})^{2} must give six runs, not
    // merely the right text.
    QTEST(runs.join(u'|'), "runs");
}

void TestRecordTexts::formulasFollowTheKind()
{
    TAdjustmentData data;
    data.n_Di = 7;
    const auto plain = [&data](SurfaceKind kind) {
        QStringList texts;
        for (const std::string &formula : ShownFormulas(data, kind))
            texts << QString::fromStdString(PlainText(formula));
        return texts;
    };
    // These three formulas are the same for both kinds. The kind decides the first one, which adds
    // 3Sфакт to the lower limit for External and subtracts it from the upper limit for Internal.
    // The 7 comes from n_Di.
    const QStringList rest = {"D̄ = (D₁ + … + Dn) / n",
                              "Sфакт = √(((D₁ − D̄)² + … + (Dn − D̄)²) / (n − 1))",
                              "n = 7: деталі серії 1, Di — їхні розміри D′е"};
    QCOMPARE(plain(SurfaceKind::External), QStringList{"Dналаг = Dнм + 3Sфакт"} + rest);
    QCOMPARE(plain(SurfaceKind::Internal), QStringList{"Dналаг = Dнб − 3Sфакт"} + rest);
}

QTEST_GUILESS_MAIN(TestRecordTexts)
#include "tst_recordtexts.moc"

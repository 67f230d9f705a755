#include "CalcTestSupport.h"
#include "calc/Calculation.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <functional>

namespace {

using Change = std::function<void(InputSnapshot &)>;

// A record as an earlier successful press left it: results no formula gives.
TAdjustmentData Previous()
{
    TAdjustmentData data = StartRecord();
    data.T = -1.0;
    data.D_nalag = -2.0;
    data.E_nalag = -3.0;
    return data;
}

// "T, T_e, ..." for the results that have a text, in the shown order.
QString WithText(const Calculation &c)
{
    QStringList labels;
    for (std::size_t i = 0; i < c.Results.size(); ++i) {
        if (!c.Results[i].Text.empty())
            labels << QString::fromUtf8(kShownResults[i].Label);
    }
    return labels.join(QStringLiteral(", "));
}

QStringList Texts(const Calculation &c)
{
    QStringList texts;
    for (const ResultEntry &entry : c.Results)
        texts << QString::fromStdString(entry.Text);
    return texts;
}

QStringList Expected(SurfaceKind kind, const char *separator)
{
    QStringList texts;
    for (const std::string &text : WorkedExampleTexts(kind))
        texts << QString::fromStdString(text).replace(QLatin1Char(','), QLatin1String(separator));
    return texts;
}

const QString kAll = QStringLiteral("Lbl_T, Lbl_T_e, Lbl_D_pEtalona, Lbl_D_Etalona, Lbl_Delta, "
                                    "Lbl_D_ser, Lbl_D_nalag, Lbl_S_fakt, Lbl_E_nalag");

} // namespace

Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Mark)

class TestCalculation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kindFromItemIndex_data();
    void kindFromItemIndex();
    void outcomes_data();
    void outcomes();
    void workedExampleTexts_data();
    void workedExampleTexts();
    void resultsCarryTheirNames();
};

void TestCalculation::kindFromItemIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<SurfaceKind>("kind");
    QTest::newRow("nothing chosen") << -1 << SurfaceKind::None;
    QTest::newRow("зовнішня") << 0 << SurfaceKind::External;
    QTest::newRow("внутрішня") << 1 << SurfaceKind::Internal;
    QTest::newRow("an index the list does not have") << 2 << SurfaceKind::None;
}

void TestCalculation::kindFromItemIndex()
{
    QFETCH(int, index);
    QFETCH(SurfaceKind, kind);
    QVERIFY(SurfaceKindFromIndex(index) == kind);
}

// One press from the inputs to everything the windows apply: whether the
// results are shown, the overflow, how many results were stored, which
// labels get a caption, and that a press which stops keeps the results.
void TestCalculation::outcomes_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("succeeded");
    QTest::addColumn<bool>("overflow");
    QTest::addColumn<int>("completedSteps");
    QTest::addColumn<QString>("withText");
    QTest::addColumn<Mark>("comboMark");

    // clang-format off
    QTest::newRow("worked example, external")       << Change([](InputSnapshot &) {}) << true << false << 9 << kAll << Mark::Good;
    QTest::newRow("worked example, internal")       << Change([](InputSnapshot &s) { s.Kind = SurfaceKind::Internal; }) << true << false << 9 << kAll << Mark::Good;
    QTest::newRow("no kind chosen")                 << Change([](InputSnapshot &s) { s.Kind = SurfaceKind::None; }) << false << false << 0 << QString() << Mark::Bad;
    QTest::newRow("no identification")              << Change([](InputSnapshot &s) { s.Text[23].clear(); }) << false << false << 0 << QString() << Mark::Good;
    QTest::newRow("a bad measured value")           << Change([](InputSnapshot &s) { s.Text[3] = "34,5a"; }) << false << false << 0 << QString() << Mark::Good;
    QTest::newRow("a coefficient out of range")     << Change([](InputSnapshot &s) { s.Text[24] = "0,0999"; }) << false << false << 0 << QString() << Mark::Good;
    QTest::newRow("an input beyond a double")       << Change([](InputSnapshot &s) { s.Text[1] = "1e400"; }) << false << true << 0 << QString() << Mark::Good;
    QTest::newRow("the tolerance beyond a double")  << Change([](InputSnapshot &s) { s.Text[21] = "-1,7e308"; s.Text[22] = "1,7e308"; }) << false << true << 0 << QString() << Mark::Good;
    // D_ser 1e308 and D_nalag -1e308 are numbers; the correction between them is not.
    QTest::newRow("the correction beyond a double") << Change([](InputSnapshot &s) { s.Text[21] = "-1e308"; s.Text[22] = "0"; for (std::size_t row = 1; row <= 6; ++row) s.Text[row] = "1e308"; }) << false << true << 6 << QStringLiteral("Lbl_T, Lbl_T_e, Lbl_D_pEtalona, Lbl_D_ser, Lbl_D_nalag, Lbl_S_fakt") << Mark::Good;
    // clang-format on
}

void TestCalculation::outcomes()
{
    QFETCH(Change, change);
    QFETCH(bool, succeeded);
    QFETCH(bool, overflow);
    QFETCH(int, completedSteps);
    QFETCH(QString, withText);
    QFETCH(Mark, comboMark);

    InputSnapshot inputs = WorkedExampleInputs();
    change(inputs);
    const TAdjustmentData previous = Previous();
    const Calculation c = Calculate(inputs, previous, ",", WorkedExampleMoment());

    QCOMPARE(c.Succeeded(), succeeded);
    QCOMPARE(c.Overflow, overflow);
    QCOMPARE(c.CompletedSteps, completedSteps);
    QCOMPARE(WithText(c), withText);
    QCOMPARE(c.Reading.ComboMark, comboMark);
    QVERIFY(c.Kind == inputs.Kind);
    QCOMPARE(c.Inputs.Text, inputs.Text);
    QCOMPARE(c.Separator, std::string(","));
    // The inputs are read whatever the outcome; a press that computes
    // nothing leaves every result as the previous one stored it.
    QCOMPARE(c.Data.n_Di, 6);
    if (completedSteps == 0) {
        COMPARE_DOUBLE(c.Data.T, previous.T);
        COMPARE_DOUBLE(c.Data.D_nalag, previous.D_nalag);
        COMPARE_DOUBLE(c.Data.E_nalag, previous.E_nalag);
    }
    // Each result's value is the record's field its text was made from.
    COMPARE_DOUBLE(c.Results[0].Value, c.Data.T);
    COMPARE_DOUBLE(c.Results[6].Value, c.Data.D_nalag);
    COMPARE_DOUBLE(c.Results[8].Value, c.Data.E_nalag);
}

void TestCalculation::workedExampleTexts_data()
{
    QTest::addColumn<SurfaceKind>("kind");
    QTest::addColumn<QByteArray>("separator");
    QTest::newRow("external, comma") << SurfaceKind::External << QByteArray(",");
    QTest::newRow("internal, comma") << SurfaceKind::Internal << QByteArray(",");
    QTest::newRow("external, point") << SurfaceKind::External << QByteArray(".");
}

// The texts in the order the labels are shown, not the order of computing.
void TestCalculation::workedExampleTexts()
{
    QFETCH(SurfaceKind, kind);
    QFETCH(QByteArray, separator);
    const Calculation c = WorkedExampleCalculation(kind, separator.constData());
    QCOMPARE(Texts(c), Expected(kind, separator.constData()));
    QCOMPARE(c.Results[6].Decimals, 3); // D_nalag
    QCOMPARE(c.Results[7].Decimals, 4); // S_fakt
}

void TestCalculation::resultsCarryTheirNames()
{
    const Calculation c = WorkedExampleCalculation();
    const std::array<std::string, 9> texts = WorkedExampleTexts();
    for (std::size_t i = 0; i < c.Results.size(); ++i) {
        const ResultEntry &entry = c.Results[i];
        // Name, symbol and number travel apart: nobody downstream has to
        // take the name or the label's text apart.
        QVERIFY2(!QString::fromStdString(entry.Name).contains(QString::fromStdString(entry.Symbol)),
                 entry.Name.c_str());
        QCOMPARE("= " + entry.Number + " мм", texts[i]);
    }
    QCOMPARE(c.Results[0].FullName(), std::string("Допуск T"));
    QCOMPARE(c.Results[3].Symbol, std::string("De"));
    QCOMPARE(c.Results[7].Number, std::string("0,0082"));
}

QTEST_GUILESS_MAIN(TestCalculation)
#include "tst_calculation.moc"

#include "CalcTestSupport.h"
#include "calc/Calculation.h"
#include "calc/ExactMean.h"
#include "calc/FormatResult.h"
#include "calc/Formulas.h"
#include "calc/ReadInputs.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <span>

namespace {

// The nine result texts in the order of the steps.
QStringList ResultTexts(const TAdjustmentData &data, const char *separator)
{
    QStringList texts;
    for (const ResultStep &step : kResultSteps)
        texts << QString::fromStdString(FormatResult(data.*step.Field, step.Decimals, separator));
    return texts;
}

// Results that no formula gives, so that what an overflow left alone shows.
void FillResults(TAdjustmentData &data)
{
    double marker = -1000.0;
    for (const ResultStep &step : kResultSteps)
        data.*step.Field = marker--;
}

// A record that passes the checks; n_Di is the length of series 1.
TAdjustmentData Record(std::initializer_list<double> series1)
{
    TAdjustmentData data;
    data.D_nm = 10.0;
    data.D_nb = 10.2;
    data.k_Te = 0.1;
    data.K_nalag = 1.0;
    data.E_vyg_et = 0.01;
    data.E_reg_instr = 0.01;
    data.n_Di = static_cast<int>(series1.size());
    int row = 1;
    for (double v : series1)
        data.Di_pEtalona[row++] = v;
    return data;
}

} // namespace

class TestFormulas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExample_data();
    void workedExample();
    void equalValuesGiveNoDeviation_data();
    void equalValuesGiveNoDeviation();
    void equalValuesSweep();
    void sampleStandardDeviation();
    void meanAddsAllTenRows();
    void series2EntersNoFormula();
    void overflow_data();
    void overflow();
    void overflowOnlyBeyondADouble_data();
    void overflowOnlyBeyondADouble();
    void exactMeanRoundsOnce_data();
    void exactMeanRoundsOnce();
    void overflowAfterSuccessKeepsResults();
};

void TestFormulas::workedExample_data()
{
    QTest::addColumn<SurfaceKind>("kind");
    QTest::addColumn<QByteArray>("separator");
    QTest::addColumn<QStringList>("texts");

    // The example's texts are kept in the order they are shown; the formulas
    // store them in the order of their steps.
    const auto steps = [](SurfaceKind kind, const char *separator) {
        const std::array<std::string, 9> shown = WorkedExampleTexts(kind, separator);
        QStringList texts;
        for (std::size_t i = 0; i < shown.size(); ++i)
            texts << QString();
        for (std::size_t i = 0; i < shown.size(); ++i)
            texts[kShownResults[i].Step] = QString::fromStdString(shown[i]);
        return texts;
    };
    for (const SurfaceKind kind : {SurfaceKind::External, SurfaceKind::Internal}) {
        for (const char *separator : {",", "."}) {
            // clang-format off
            QTest::addRow("%s, %s", IsInternal(kind) ? "internal" : "external", *separator == ',' ? "comma" : "point") << kind << QByteArray(separator) << steps(kind, separator);
            // clang-format on
        }
    }
}

// The window's start texts, read, computed and written as the labels show them.
void TestFormulas::workedExample()
{
    QFETCH(SurfaceKind, kind);
    QFETCH(QByteArray, separator);
    QFETCH(QStringList, texts);

    TAdjustmentData data;
    QVERIFY(ReadInputs(ReadyState(kind), data).Passed);
    QCOMPARE(RunFormulas(data, kind), 9);
    QCOMPARE(ResultTexts(data, separator.constData()), texts);
}

void TestFormulas::equalValuesGiveNoDeviation_data()
{
    QTest::addColumn<SurfaceKind>("kind");
    QTest::addColumn<double>("value");

    // 10.125 adds up exactly even in doubles; seven times 10.07 or 34.55 would
    // not, which is why the mean is worked out exactly.
    QTest::newRow("external, 10.125") << SurfaceKind::External << 10.125;
    QTest::newRow("internal, 10.125") << SurfaceKind::Internal << 10.125;
    QTest::newRow("external, 10.07") << SurfaceKind::External << 10.07;
    QTest::newRow("internal, 10.07") << SurfaceKind::Internal << 10.07;
    QTest::newRow("external, 34.55") << SurfaceKind::External << 34.55;
    QTest::newRow("internal, 0.1") << SurfaceKind::Internal << 0.1;
}

// Every count of rows from 5 to 10: no deviation at all, the adjustment size on the limit.
void TestFormulas::equalValuesGiveNoDeviation()
{
    QFETCH(SurfaceKind, kind);
    QFETCH(double, value);

    for (int n = 5; n <= 10; ++n) {
        TAdjustmentData data = Record({value, value, value, value, value});
        data.n_Di = n;
        for (int row = 6; row <= n; ++row)
            data.Di_pEtalona[row] = value;
        RunFormulas(data, kind);
        const double limit = kind == SurfaceKind::External ? data.D_nm : data.D_nb;
        COMPARE_DOUBLE(data.D_ser, value);
        COMPARE_DOUBLE(data.S_fakt, 0.0);
        COMPARE_DOUBLE(data.D_nalag, limit);
        QCOMPARE(FormatResult(data.S_fakt, 4, ","), std::string("= 0,0000 мм"));
    }
}

// A sweep over the values an engineer types (four decimals, 34.0000 to
// 34.9999): a series of equal values never shows a deviation.
void TestFormulas::equalValuesSweep()
{
    for (int tenThousandths = 340000; tenThousandths < 350000; tenThousandths += 7) {
        const double value = tenThousandths / 10000.0;
        for (int n = 5; n <= 10; ++n) {
            TAdjustmentData data = Record({value, value, value, value, value});
            data.n_Di = n;
            for (int row = 6; row <= n; ++row)
                data.Di_pEtalona[row] = value;
            RunFormulas(data, SurfaceKind::External);
            if (data.S_fakt != 0.0)
                QFAIL(qPrintable(QStringLiteral("%1 × %2 gives a deviation of %3")
                                     .arg(n)
                                     .arg(value, 0, 'g', 17)
                                     .arg(data.S_fakt, 0, 'g', 17)));
        }
    }
}

// Divisor n - 1, deviations from the mean of the used rows.
void TestFormulas::sampleStandardDeviation()
{
    TAdjustmentData data = Record({1.0, 2.0, 3.0, 4.0, 5.0});
    RunFormulas(data, SurfaceKind::External);
    COMPARE_DOUBLE(data.D_ser, 3.0);
    COMPARE_DOUBLE(data.S_fakt, std::sqrt(2.5));
    COMPARE_DOUBLE(data.D_nalag, 10.0 + 3.0 * std::sqrt(2.5));
    COMPARE_DOUBLE(data.Delta, 3.0 - data.D_nalag);
    COMPARE_DOUBLE(data.D_Etalona, 10.1 - data.Delta);
    COMPARE_DOUBLE(data.E_nalag, std::sqrt(0.0002));
}

// The mean adds all ten rows whatever n_Di is (rows switched off hold 0.0);
// the deviation only looks at the first n_Di.
void TestFormulas::meanAddsAllTenRows()
{
    TAdjustmentData data = Record({10.0, 10.0, 10.0, 10.0, 10.0});
    data.Di_pEtalona[6] = 5.0;
    RunFormulas(data, SurfaceKind::External);
    COMPARE_DOUBLE(data.D_ser, 11.0);
    COMPARE_DOUBLE(data.S_fakt, std::sqrt(5.0 / 4.0));
}

void TestFormulas::series2EntersNoFormula()
{
    TAdjustmentData first;
    QVERIFY(ReadInputs(ReadyState(), first).Passed);
    RunFormulas(first, SurfaceKind::External);

    InputSnapshot changed = ReadyState();
    for (int row = 11; row <= 20; ++row) {
        changed.Enabled[row] = true;
        changed.Text[row] = "-500";
    }
    TAdjustmentData second;
    QVERIFY(ReadInputs(changed, second).Passed);
    RunFormulas(second, SurfaceKind::External);
    QCOMPARE(ResultTexts(second, ","), ResultTexts(first, ","));
}

void TestFormulas::overflow_data()
{
    QTest::addColumn<double>("nm");
    QTest::addColumn<double>("nb");
    QTest::addColumn<QList<double>>("series");
    QTest::addColumn<double>("error");
    QTest::addColumn<int>("completed");

    const QList<double> normal = {10.0, 10.1, 10.0, 10.1, 10.0};
    const QList<double> large(5, 3.5e307);
    // clang-format off
    QTest::newRow("tolerance")                         << -1e308 << 1e308 << normal << 0.01 << 0;
    // The mean's sum goes beyond a double, the mean itself does not; the
    // squares of the deviations from it do.
    QTest::newRow("sum of the series beyond a double") << 10.0 << 10.2 << QList<double>{1e308, 1e308, 0.0, 0.0, 0.0} << 0.01 << 4;
    QTest::newRow("squared deviations")                << 10.0 << 10.2 << QList<double>{1e200, -1e200, 0.0, 0.0, 0.0} << 0.01 << 4;
    // The adjustment size itself cannot overflow: the deviation stays below 1e154.
    QTest::newRow("correction")                        << -1.7e308 << 0.0 << large << 0.01 << 6;
    QTest::newRow("corrected etalon")                  << -1e308 << 0.0 << large << 0.01 << 7;
    QTest::newRow("adjustment error")                  << 10.0 << 10.2 << normal << 1e200 << 8;
    // clang-format on
}

// A result beyond the range of a double stops the formulas: the results before
// it are stored, it and the later ones keep what they held.
void TestFormulas::overflow()
{
    QFETCH(double, nm);
    QFETCH(double, nb);
    QFETCH(QList<double>, series);
    QFETCH(double, error);
    QFETCH(int, completed);

    TAdjustmentData data = Record({series[0], series[1], series[2], series[3], series[4]});
    data.D_nm = nm;
    data.D_nb = nb;
    data.k_Te = 0.0;
    data.E_vyg_et = error;
    FillResults(data);
    const TAdjustmentData before = data;

    QCOMPARE(RunFormulas(data, SurfaceKind::External), completed);
    for (int step = 0; step < int(kResultSteps.size()); ++step) {
        const double value = data.*kResultSteps[step].Field;
        const QString name = QStringLiteral("step %1").arg(step + 1);
        QVERIFY2(std::isfinite(value), qPrintable(name));
        if (step >= completed)
            QVERIFY2(value == before.*kResultSteps[step].Field, qPrintable(name));
        else
            QVERIFY2(value != before.*kResultSteps[step].Field, qPrintable(name));
    }
}

void TestFormulas::overflowOnlyBeyondADouble_data()
{
    QTest::addColumn<double>("nm");
    QTest::addColumn<double>("nb");
    QTest::addColumn<QList<double>>("rows"); // series 1 from row 1; the others hold 0
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("completed"); // 9: no overflow
    QTest::addColumn<double>("pEtalona");
    QTest::addColumn<double>("ser"); // checked when step 4 completed

    constexpr double max = std::numeric_limits<double>::max();
    const double belowMax = std::nextafter(max, 0.0);
    const auto rows = [](int count, double v) { return QList<double>(count, v); };
    const QList<double> normal = {10.0, 10.1, 10.0, 10.1, 10.0};

    // The middle of two doubles is always a double, however large their sum.
    // clang-format off
    QTest::newRow("limits 1e308 and 1e308")                      << 1e308 << 1e308 << rows(5, 1e308) << 5 << 9 << 1e308 << 1e308;
    QTest::newRow("limits -1e308 and -1e308")                    << -1e308 << -1e308 << rows(5, -1e308) << 5 << 9 << -1e308 << -1e308;
    QTest::newRow("limits at the largest double")                << max << max << rows(10, max) << 10 << 9 << max << max;
    // Half way between the two largest doubles: the tie goes to the even one.
    QTest::newRow("limits one step apart at the top")            << belowMax << max << rows(5, max) << 5 << 9 << belowMax << max;
    QTest::newRow("limits 2^1023 and 1.75 * 2^1023")             << 0x1p1023 << 0x1.cp1023 << rows(6, 1.7e308) << 6 << 9 << 0x1.6p1023 << 1.7e308;
    // Beyond a double: the tolerance of limits on both sides of zero.
    QTest::newRow("tolerance of -1e308 to 1e308")                << -1e308 << 1e308 << normal << 5 << 0 << 0.0 << 0.0;
    QTest::newRow("tolerance of -max to max")                    << -max << max << normal << 5 << 0 << 0.0 << 0.0;

    // The mean: its sum may go beyond a double, the mean of the used rows does not.
    QTest::newRow("six parts of 1.7e308")                        << 10.0 << 10.5 << rows(6, 1.7e308) << 6 << 9 << 10.25 << 1.7e308;
    QTest::newRow("ten parts of the largest double")             << 10.0 << 10.5 << rows(10, max) << 10 << 9 << 10.25 << max;
    // Large parts that cancel leave the small one exactly; the deviations
    // from the mean, squared, are beyond a double.
    QTest::newRow("large parts that cancel")                     << 10.0 << 10.5 << QList<double>{max, max, -max, -max, 5.0} << 5 << 4 << 10.25 << 1.0;
    // Added in order in doubles, the small ones vanish beside 1e308 and the
    // mean is 0; worked out exactly it is the double nearest to 0.12.
    QTest::newRow("1e308 and -1e308 round three small ones")     << 10.0 << 10.5 << QList<double>{1e308, 0.1, 0.2, 0.3, -1e308} << 5 << 4 << 10.25 << 0.12;
    // Rows past n_Di that are not zero (the reading step never leaves such a
    // record) make a mean over n_Di that exceeds the values themselves.
    QTest::newRow("mean of ten halves of max over five is max")  << 10.0 << 10.5 << rows(10, max / 2) << 5 << 4 << 10.25 << max;
    QTest::newRow("mean of ten rows of max over five is beyond") << 10.0 << 10.5 << rows(10, max) << 5 << 3 << 10.25 << 0.0;
    // clang-format on
}

// One rule for every formula: a result that a double holds is stored, one
// beyond it raises the overflow at its step; the step's intermediates never do.
void TestFormulas::overflowOnlyBeyondADouble()
{
    QFETCH(double, nm);
    QFETCH(double, nb);
    QFETCH(QList<double>, rows);
    QFETCH(int, n);
    QFETCH(int, completed);
    QFETCH(double, pEtalona);
    QFETCH(double, ser);

    TAdjustmentData data = Record({0, 0, 0, 0, 0});
    data.D_nm = nm;
    data.D_nb = nb;
    data.n_Di = n;
    for (int row = 1; row <= rows.size(); ++row)
        data.Di_pEtalona[row] = rows[row - 1];

    QCOMPARE(RunFormulas(data, SurfaceKind::External), completed);
    if (completed >= 3)
        QCOMPARE(data.D_pEtalona, pEtalona);
    if (completed >= 4)
        QCOMPARE(data.D_ser, ser);
    if (completed == 9 && rows == QList<double>(rows.size(), rows.first()) && n == rows.size())
        QCOMPARE(data.S_fakt, 0.0);
}

void TestFormulas::exactMeanRoundsOnce_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<double>("mean");

    constexpr double max = std::numeric_limits<double>::max();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double unit = std::numeric_limits<double>::denorm_min();
    QTest::newRow("a third") << QList<double>{1.0} << 3 << 1.0 / 3.0;
    QTest::newRow("negative") << QList<double>{-1.0, -2.0} << 2 << -1.5;
    QTest::newRow("cancels to zero") << QList<double>{-max, 3.0, max, -3.0} << 4 << 0.0;
    // Bits far below the last one decide a tie: plain addition loses them.
    QTest::newRow("a tie, to even") << QList<double>{1.0, 0x1p-53} << 1 << 1.0;
    QTest::newRow("just above a tie") << QList<double>{1.0, 0x1p-53, unit} << 1 << 1.0 + 0x1p-52;
    QTest::newRow("just below a tie") << QList<double>{1.0, 0x1p-53, -unit} << 1 << 1.0;
    // Among the smallest doubles every unit is a step of its own.
    QTest::newRow("1.5 units, to even") << QList<double>{3 * unit} << 2 << 2 * unit;
    QTest::newRow("2.5 units, to even") << QList<double>{5 * unit} << 2 << 2 * unit;
    QTest::newRow("a third of a unit") << QList<double>{unit} << 3 << 0.0;
    QTest::newRow("two thirds of a unit") << QList<double>{2 * unit} << 3 << unit;
    // At the top of the range.
    QTest::newRow("twice the largest, halved") << QList<double>{max, max} << 2 << max;
    QTest::newRow("twice the largest") << QList<double>{max, max} << 1 << inf;
    QTest::newRow("largest and a quarter step") << QList<double>{max, 0x1p969} << 1 << max;
    QTest::newRow("largest and half a step is beyond") << QList<double>{max, 0x1p970} << 1 << inf;
    QTest::newRow("minus twice the largest") << QList<double>{-max, -max} << 1 << -inf;
}

// The mean and the middle of the limits: the exact sum over the divisor,
// rounded once to the nearest double, a tie to the even one.
void TestFormulas::exactMeanRoundsOnce()
{
    QFETCH(QList<double>, values);
    QFETCH(int, divisor);
    QFETCH(double, mean);
    const double actual =
        ExactMean(std::span<const double>(values.constData(), values.size()), divisor);
    QVERIFY2(actual == mean && std::signbit(actual) == std::signbit(mean),
             qPrintable(QString::number(actual, 'g', 17)));
}

// Inputs that pass every check can still overflow in the formulas; the shown
// results of the previous press stay as they were.
void TestFormulas::overflowAfterSuccessKeepsResults()
{
    TAdjustmentData data;
    QVERIFY(ReadInputs(ReadyState(), data).Passed);
    RunFormulas(data, SurfaceKind::External);
    const TAdjustmentData before = data;

    InputSnapshot inputs = ReadyState();
    inputs.Text[21] = "-1e308";
    inputs.Text[22] = "1e308";
    QVERIFY(ReadInputs(inputs, data).Passed);
    QVERIFY(RunFormulas(data, SurfaceKind::External) < int(kResultSteps.size()));
    for (const ResultStep &step : kResultSteps)
        COMPARE_DOUBLE(data.*step.Field, before.*step.Field);
}

QTEST_GUILESS_MAIN(TestFormulas)
#include "tst_formulas.moc"

#include "CalcTestSupport.h"
#include "calc/Calculation.h"
#include "calc/MarkedText.h"
#include "calc/Verdict.h"

#include <QObject>
#include <QTest>

#include <limits>
#include <random>

namespace {

// The worked example with series 2 (and, where given, series 1) replaced;
// rows beyond 5 are switched on as far as the texts go.
Calculation Example(SurfaceKind kind, const QStringList &series2, const QStringList &series1 = {},
                    const char *lower = "34,50", const char *upper = "34,60")
{
    InputSnapshot inputs = ReadyState(kind);
    inputs.Text[21] = lower;
    inputs.Text[22] = upper;
    const auto put = [&inputs](int series, const QStringList &texts) {
        // A row within the list is switched on with its text, the others are emptied. The first
        // kRequiredRows rows stay on in either case, so a shorter list leaves an enabled empty row
        // and the inputs don't pass.
        for (int row = 1; row <= kRows; ++row) {
            const InputDefinition &input = MeasurementInput(series, row);
            const bool used = row <= texts.size();
            inputs.Enabled[static_cast<std::size_t>(input.Edit)] = used || row <= kRequiredRows;
            inputs.Text[static_cast<std::size_t>(input.Edit)] =
                used ? texts[row - 1].toStdString() : std::string();
        }
    };
    put(2, series2);
    if (!series1.isEmpty())
        put(1, series1);
    return Calculate(inputs, StartRecord(), ",", WorkedExampleMoment());
}

// One letter a row in use: I inside, B below D_nm, A above D_nb.
QString Places(const SeriesStatistics &s)
{
    QString places;
    // A row not in use has no place and adds no letter, so the length of the text is the number of
    // parts judged.
    for (const std::optional<LimitPlace> &place : s.Places) {
        if (place)
            places += *place == LimitPlace::Inside  ? u'I'
                      : *place == LimitPlace::Below ? u'B'
                                                    : u'A';
    }
    return places;
}

QString Plain(const std::string &marked)
{
    return QString::fromStdString(PlainText(marked));
}

// The mean is 34,55 and the squared deviations add up to 0,0028, so S = √(0,0028 / 5) = 0,023664.
const QStringList kSeries2 = {"34,56", "34,53", "34,52", "34,54", "34,57", "34,58"};

} // namespace

class TestVerdict : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void verdicts_data();
    void verdicts();
    void texts();
    void expectedShare_data();
    void expectedShare();
    void capabilityThreshold_data();
    void capabilityThreshold();
    void capabilityTexts_data();
    void capabilityTexts();
    void firstSeriesIsTheResults();
    void countsMatchARecount();
};

void TestVerdict::verdicts_data()
{
    // clang-format off
    QTest::addColumn<SurfaceKind>("kind");
    QTest::addColumn<QStringList>("series1");
    QTest::addColumn<QStringList>("series2");
    QTest::addColumn<QString>("places");   // of series 2
    QTest::addColumn<QString>("outside");  // of series 2, as written
    QTest::addColumn<QString>("key");      // D_nalag, D'e, De: I, B or A
    QTest::addColumn<QString>("cp");
    QTest::addColumn<QString>("cpk");
    QTest::addColumn<bool>("confirmed");

    const QStringList example1 = {"34,55", "34,53", "34,55", "34,55", "34,55", "34,55"};
    // S = 0,023664 mm, mean 34,55: Cp = Cpk = 0,1 / 0,141986 = 0,704.
    QTest::newRow("all inside, external") << SurfaceKind::External << example1 << kSeries2
                                          << "IIIIII" << "поза межами допуску: 0 з 6" << "III"
                                          << "0,70" << "0,70" << true;
    QTest::newRow("all inside, internal") << SurfaceKind::Internal << example1 << kSeries2
                                          << "IIIIII" << "поза межами допуску: 0 з 6" << "III"
                                          << "0,70" << "0,70" << true;
    // A part exactly on a limit is inside. The deviations of ±0,05 give S = √(0,005 / 4) =
    // 0,035355, so Cp = 0,1 / 0,212132 = 0,47.
    QTest::newRow("on both limits: inside")
        << SurfaceKind::External << example1
        << QStringList{"34,60", "34,5", "34,55", "34,55", "34,55"} << "IIIII"
        << "поза межами допуску: 0 з 5" << "III" << "0,47" << "0,47" << true;
    // The mean 34,5667 lies nearer to the upper limit, so Cpk drops below Cp: with S = 0,032042 it
    // is 0,0333 / 0,096125 = 0,35, against Cp = 0,1 / 0,19225 = 0,52.
    QTest::newRow("one above D_nb")
        << SurfaceKind::External << example1
        << QStringList{"34,56", "34,53", "34,62", "34,54", "34,57", "34,58"} << "IIAIII"
        << "поза межами допуску: 1 з 6" << "III" << "0,52" << "0,35" << false;
    // The last part is above the limit by 0,001. The mean is 34,5491, so here the lower limit is
    // the nearer one and sets Cpk: 0,0491 / 0,078695 = 0,62.
    QTest::newRow("below D_nm and above D_nb, ten parts")
        << SurfaceKind::External << example1
        << QStringList{"34,49", "34,55", "34,55", "34,55", "34,55", "34,55", "34,55", "34,55",
                       "34,55", "34,601"}
        << "BIIIIIIIIA" << "поза межами допуску: 2 з 10" << "III" << "0,64" << "0,62" << false;
    // Three of five outside, and a spread of series 1 (S = 0,15) that puts D_nalag
    // and with it the corrected etalon beyond the limits.
    QTest::newRow("wide spread, external: D_nalag above")
        << SurfaceKind::External << QStringList{"34,40", "34,70", "34,40", "34,70", "34,55"}
        << QStringList{"34,45", "34,70", "34,55", "34,65", "34,55"} << "BAIAI"
        << "поза межами допуску: 3 з 5" << "AIA" << "0,17" << "0,07" << false;
    // Confirmed stays true although D_nalag = 34,60 − 3 · 0,15 = 34,15 lies below the limits, and
    // De with it. The parts of series 2 decide, not the calculated sizes.
    QTest::newRow("wide spread, internal: D_nalag below")
        << SurfaceKind::Internal << QStringList{"34,40", "34,70", "34,40", "34,70", "34,55"}
        << kSeries2 << "IIIIII" << "поза межами допуску: 0 з 6" << "BIB" << "0,70" << "0,70"
        << true;
    // With S = 0 both ratios would divide by zero, so they have no value and the text says so. The
    // verdict itself needs no spread and still confirms.
    QTest::newRow("series 2 without spread")
        << SurfaceKind::External << example1
        << QStringList{"34,55", "34,55", "34,55", "34,55", "34,55"} << "IIIII"
        << "поза межами допуску: 0 з 5" << "III" << "не визначено" << "не визначено" << true;
    // clang-format on
}

void TestVerdict::verdicts()
{
    QFETCH(SurfaceKind, kind);
    QFETCH(QStringList, series1);
    QFETCH(QStringList, series2);
    const Calculation c = Example(kind, series2, series1);
    QVERIFY(c.Succeeded());
    const SetupVerdict verdict = JudgeSetup(c);
    const VerdictText text = WriteVerdict(verdict, c.Data, ",");

    QTEST(Places(verdict.Series[1]), "places");
    QTEST(QString::fromStdString(text.SeriesRows[1][6]), "outside");
    QCOMPARE(verdict.Series[1].Count, series2.size());
    const auto letter = [](LimitPlace p) {
        return QString(p == LimitPlace::Inside ? u'I' : p == LimitPlace::Below ? u'B' : u'A');
    };
    QTEST(letter(verdict.Nalag) + letter(verdict.PEtalona) + letter(verdict.Etalona), "key");
    QFETCH(QString, cp);
    QFETCH(QString, cpk);
    if (cp == QStringLiteral("не визначено")) {
        QVERIFY(!verdict.Cp && !verdict.Cpk);
        QCOMPARE(Plain(text.Lines[2]), QStringLiteral("Cp = T / (6·S₂) — не визначено (S₂ = 0)"));
        QCOMPARE(Plain(text.Lines[3]), QStringLiteral("Cpk = min(Dнб − D̄₂, D̄₂ − Dнм) / (3·S₂) — "
                                                      "не визначено (S₂ = 0)"));
    } else {
        const QString estimate =
            QStringLiteral(" — оцінка за %1 деталями серії 2").arg(series2.size());
        QCOMPARE(Plain(text.Lines[2]), QStringLiteral("Cp = T / (6·S₂) = ") + cp + estimate);
        QCOMPARE(Plain(text.Lines[3]),
                 QStringLiteral("Cpk = min(Dнб − D̄₂, D̄₂ − Dнм) / (3·S₂) = ") + cpk + estimate);
    }
    QTEST(verdict.Confirmed, "confirmed");
    QCOMPARE(verdict.Confirmed, verdict.Series[1].Outside == 0);
}

// The whole text of one verdict, as the sheet and the copied results write it.
void TestVerdict::texts()
{
    const Calculation c =
        Example(SurfaceKind::External, {"34,56", "34,53", "34,62", "34,54", "34,57", "34,58"});
    const VerdictText text = WriteVerdict(JudgeSetup(c), c.Data, ",");
    QStringList rows;
    for (const auto &row : text.SeriesRows) {
        QStringList cells;
        for (const std::string &cell : row)
            cells << Plain(cell);
        rows << cells.join(u'|');
    }
    QCOMPARE(rows, (QStringList{
                       "1 (D′е)|6|34,53|34,55|34,547|0,0082|поза межами допуску: 0 з 6",
                       "2 (Dе)|6|34,53|34,62|34,567|0,0320|поза межами допуску: 1 з 6",
                   }));
    QCOMPARE(Plain(text.Lines[0]), QStringLiteral("У межах допуску: Dналаг = 34,524 мм — так; "
                                                  "D′е = 34,550 мм — так; Dе = 34,528 мм — так"));
    QCOMPARE(Plain(text.Lines[1]),
             QStringLiteral("Розсіювання серії 1 відносно допуску: 6·Sфакт / T = 49,0 %"));
    QCOMPARE(Plain(text.Closing), QStringLiteral("Налагодження не підтверджено: поза межами "
                                                 "допуску 1 з 6 деталей серії 2."));

    // The smallest and the largest part as they were typed.
    const Calculation typed =
        Example(SurfaceKind::External, {"34,60", "34,5", "3,4550e1", "34,550", "34,60"});
    const VerdictText typedText = WriteVerdict(JudgeSetup(typed), typed.Data, ",");
    QCOMPARE(Plain(typedText.SeriesRows[1][2]) + u'|' + Plain(typedText.SeriesRows[1][3]),
             QStringLiteral("34,5|34,60"));

    const Calculation good = Example(SurfaceKind::External, kSeries2);
    QCOMPARE(Plain(WriteVerdict(JudgeSetup(good), good.Data, ",").Closing),
             QStringLiteral("Налагодження підтверджено: усі деталі серії 2 (6) у межах допуску."));

    // Limits the wrong way round: no tolerance to measure the spread against.
    const Calculation reversed = Example(SurfaceKind::External, kSeries2, {}, "34,60", "34,50");
    QVERIFY(reversed.Succeeded());
    const SetupVerdict v = JudgeSetup(reversed);
    QVERIFY(!v.SpreadPercent && !v.Cp && !v.Cpk);
    const VerdictText t = WriteVerdict(v, reversed.Data, ".");
    QCOMPARE(Plain(t.Lines[1]), QStringLiteral("Розсіювання серії 1 відносно допуску: 6·Sфакт / T "
                                               "— не визначено (T ≤ 0)"));
    QCOMPARE(Plain(t.SeriesRows[1][6]), QStringLiteral("поза межами допуску: 6 з 6"));
}

void TestVerdict::expectedShare_data()
{
    // clang-format off
    QTest::addColumn<double>("mean");
    QTest::addColumn<double>("deviation");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("share"); // -1: none
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("centred, three deviations each side") << 0.0 << 1.0 << -3.0 << 3.0 << 0.0026997960632601866;
    QTest::newRow("one limit far away: one tail")         << 0.0 << 1.0 << -1e6 << 2.0 << 0.022750131948179195;
    QTest::newRow("off centre: both tails")                << 34.567 << 0.032 << 34.5 << 34.6 << 0.16935292761350054;
    QTest::newRow("far inside: tiny, not lost to 1 - Φ")   << 0.0 << 1.0 << -30.0 << 30.0 << 9.8134278542963745e-198;
    QTest::newRow("mean on a limit")                       << 0.0 << 1.0 << 0.0 << 1e6 << 0.5;
    QTest::newRow("mean far outside")                      << 100.0 << 1.0 << 0.0 << 1.0 << 1.0;
    QTest::newRow("no spread, inside")                     << 34.55 << 0.0 << 34.5 << 34.6 << 0.0;
    QTest::newRow("no spread, on a limit: inside")         << 34.6 << 0.0 << 34.5 << 34.6 << 0.0;
    QTest::newRow("no spread, outside")                    << 34.61 << 0.0 << 34.5 << 34.6 << 1.0;
    QTest::newRow("limits the wrong way round")            << 0.0 << 1.0 << 1.0 << -1.0 << 1.0;
    QTest::newRow("mean not a number")                     << nan << 1.0 << 0.0 << 1.0 << -1.0;
    QTest::newRow("infinite deviation")                    << 0.0 << inf << 0.0 << 1.0 << -1.0;
    QTest::newRow("infinite limit")                        << 0.0 << 1.0 << -inf << 1.0 << -1.0;
    QTest::newRow("negative deviation")                    << 0.0 << -1.0 << 0.0 << 1.0 << -1.0;
    // clang-format on
}

void TestVerdict::expectedShare()
{
    QFETCH(double, mean);
    QFETCH(double, deviation);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, share);
    const std::optional<double> got = ExpectedShareOutside(mean, deviation, lower, upper);
    if (share < 0) {
        QVERIFY(!got);
        return;
    }
    QVERIFY(got);
    QVERIFY2(*got >= 0.0 && *got <= 1.0, qPrintable(QString::number(*got, 'g', 17)));
    // Relative: the far tails must keep their digits too.
    QVERIFY2(
        std::abs(*got - share) <= 1e-4 * share + (share == 0.0 ? 0.0 : 1e-300),
        qPrintable(QStringLiteral("%1, expected %2").arg(*got, 0, 'g', 17).arg(share, 0, 'g', 17)));
}

void TestVerdict::capabilityThreshold_data()
{
    // clang-format off
    QTest::addColumn<double>("cp");  // -1: none
    QTest::addColumn<double>("cpk");
    QTest::addColumn<int>("judged"); // Capability
    QTest::newRow("both exactly 1,33")           << 1.33 << 1.33 << int(Capability::Reached);
    QTest::newRow("written 1,33: reaches")       << 1.3299 << 1.325001 << int(Capability::Reached);
    QTest::newRow("written 1,32: short")         << 1.3249 << 1.3249 << int(Capability::NotReached);
    QTest::newRow("spread fits, mean off")       << 2.0 << 1.0 << int(Capability::OffCentre);
    QTest::newRow("neither")                     << 0.70 << 0.70 << int(Capability::NotReached);
    QTest::newRow("Cpk below zero: mean outside") << 1.5 << -0.2 << int(Capability::OffCentre);
    QTest::newRow("none")                        << -1.0 << -1.0 << int(Capability::Undefined);
    // clang-format on
}

void TestVerdict::capabilityThreshold()
{
    QFETCH(double, cp);
    QFETCH(double, cpk);
    QFETCH(int, judged);
    const auto given = [](double v) { return v == -1.0 ? std::nullopt : std::optional(v); };
    QCOMPARE(int(JudgeCapability(given(cp), given(cpk))), judged);
}

void TestVerdict::capabilityTexts_data()
{
    // clang-format off
    QTest::addColumn<QStringList>("series2");
    QTest::addColumn<bool>("reversed"); // the limits typed the wrong way round
    QTest::addColumn<QString>("capability");
    QTest::addColumn<QString>("share");
    const QString title = "Придатність процесу за серією 2";
    QTest::newRow("capable")
        << QStringList{"34,55", "34,54", "34,56", "34,55", "34,55"} << false
        << title + ": Cp = 2,36 і Cpk = 2,36 досягають звичних 1,33 — процес придатний."
        << "менше за 0,0001 %";
    QTest::newRow("off centre")
        << QStringList{"34,58", "34,57", "34,59", "34,58", "34,58"} << false
        << title + ": Cp = 2,36 досягає звичних 1,33, Cpk = 0,94 — ні: розсіювання вміщується "
                   "в допуск, середнє зміщене від його середини."
        << "0,23 %";
    QTest::newRow("every part above D_nb")
        << QStringList{"34,70", "34,71", "34,69", "34,70", "34,70"} << false
        << title + ": Cp = 2,36 досягає звичних 1,33, Cpk = -4,71 — ні: розсіювання вміщується "
                   "в допуск, середнє зміщене від його середини."
        << "100 %";
    QTest::newRow("not capable") << kSeries2 << false
        << title + ": Cp = 0,70 і Cpk = 0,70 не досягають звичних 1,33 — процес не придатний."
        << "3,5 %";
    QTest::newRow("no spread")
        << QStringList{"34,55", "34,55", "34,55", "34,55", "34,55"} << false
        << title + " не визначено (S₂ = 0); поріг Cp і Cpk — звичні 1,33." << "0 %";
    QTest::newRow("limits the wrong way round") << kSeries2 << true
        << title + " не визначено (T ≤ 0); поріг Cp і Cpk — звичні 1,33." << "";
    // clang-format on
}

// The judgement beside the verdict, the expected share and the warning on a small series.
void TestVerdict::capabilityTexts()
{
    QFETCH(QStringList, series2);
    QFETCH(bool, reversed);
    const Calculation c = Example(SurfaceKind::External, series2, {}, reversed ? "34,60" : "34,50",
                                  reversed ? "34,50" : "34,60");
    QVERIFY(c.Succeeded());
    const SetupVerdict verdict = JudgeSetup(c);
    const VerdictText text = WriteVerdict(verdict, c.Data, ",");
    QTEST(Plain(text.Capability), "capability");
    QFETCH(QString, share);
    QCOMPARE(Plain(text.Share),
             share.isEmpty() ? QString()
                             : QStringLiteral("Очікувана частка деталей поза межами допуску за "
                                              "нормального розподілу: ") +
                                   share + u'.');
    // Series 2 never has more than ten parts: the warning always stands.
    QVERIFY(verdict.Rough);
    QCOMPARE(Plain(text.Rough),
             QStringLiteral("Оцінка за %1 деталями (n ≤ 10) груба.").arg(series2.size()));
}

// The statistics of series 1 are the mean and the deviation the window shows.
void TestVerdict::firstSeriesIsTheResults()
{
    for (const SurfaceKind kind : {SurfaceKind::External, SurfaceKind::Internal}) {
        const Calculation c = WorkedExampleCalculation(kind);
        const SetupVerdict verdict = JudgeSetup(c);
        const SeriesStatistics &s = verdict.Series[0];
        QCOMPARE(s.Count, c.Data.n_Di);
        COMPARE_DOUBLE(s.Mean, c.Data.D_ser);
        COMPARE_DOUBLE(s.Deviation, c.Data.S_fakt);
        // Cell 4 is the mean. Comparing it with the text in Results[5] requires both places to
        // round in the same way, not just to hold the same double.
        QCOMPARE(WriteVerdict(verdict, c.Data, ",").SeriesRows[0][4], c.Results[5].Number);
    }
}

// Random records against a plain recount: how many parts each series has,
// which lie outside, the smallest and the largest, and the closing verdict.
void TestVerdict::countsMatchARecount()
{
    // The fixed seed repeats the same records on each run with the same standard library; how the
    // distributions turn its numbers into values is left to the library.
    std::mt19937 random(20261216);
    // Values on a grid of 0,01 around the limits, so that some fall on them.
    std::uniform_int_distribution<int> hundredths(-30, 30);
    std::uniform_int_distribution<int> extraRows(0, 5);
    std::bernoulli_distribution coin;
    for (int record = 0; record < 3000; ++record) {
        InputSnapshot inputs =
            ReadyState(coin(random) ? SurfaceKind::Internal : SurfaceKind::External);
        const int lower = hundredths(random);
        // The width is half the drawn amount, cut to whole hundredths, so it runs from 0 to 15 and
        // the limits are never reversed. With lower = −4 and a draw of 9 the upper limit is −4 + 4
        // = 0, that is 34.51 to 34.55.
        const int upper = lower + std::abs(hundredths(random)) / 2;
        // Limits and measurements go through the same function with two decimals, so equal steps
        // give equal texts and then equal doubles. That is what lets a part fall exactly on a
        // limit.
        const auto text = [](int h) { return QString::number(34.55 + h / 100.0, 'f', 2); };
        inputs.Text[21] = text(lower).toStdString();
        inputs.Text[22] = text(upper).toStdString();
        std::array<int, 2> used{};
        for (int series = 1; series <= 2; ++series) {
            used[series - 1] = kRequiredRows + extraRows(random);
            for (int row = 1; row <= kRows; ++row) {
                const auto edit = static_cast<std::size_t>(MeasurementInput(series, row).Edit);
                inputs.Enabled[edit] = row <= used[series - 1];
                // Switched-off rows get a random number too. Counting one by mistake would make
                // Count differ from the recount.
                inputs.Text[edit] = text(hundredths(random)).toStdString();
            }
        }
        const Calculation c = Calculate(inputs, StartRecord(), ",", CalculationTime{});
        QVERIFY(c.Succeeded());
        const SetupVerdict v = JudgeSetup(c);
        for (int series = 1; series <= 2; ++series) {
            int outside = 0;
            double smallest = 1e9, largest = -1e9;
            for (int row = 1; row <= used[series - 1]; ++row) {
                const double d = series == 1 ? c.Data.Di_pEtalona[row] : c.Data.Di_Etalona[row];
                // The comparisons are strict on both sides, so a part equal to a limit counts as
                // inside, as in the table above.
                outside += d < c.Data.D_nm || d > c.Data.D_nb ? 1 : 0;
                smallest = std::min(smallest, d);
                largest = std::max(largest, d);
            }
            const SeriesStatistics &s = v.Series[series - 1];
            QCOMPARE(s.Count, used[series - 1]);
            QCOMPARE(s.Outside, outside);
            QCOMPARE(s.Smallest, smallest);
            QCOMPARE(s.Largest, largest);
        }
        QCOMPARE(v.Confirmed, v.Series[1].Outside == 0);
    }
}

// The class with Q_OBJECT is declared in this source, so the .moc output has to be included after
// it. The main made here runs without a GUI.
QTEST_GUILESS_MAIN(TestVerdict)
#include "tst_verdict.moc"

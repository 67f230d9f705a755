#include "BenchTable.h"

#include "ChildMeasurements.h"
#include "InProcessBenchmarks.h"

#include <QThread>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// Keeps the time per iteration of every repetition, by benchmark.
class CollectingReporter : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // A benchmark with arguments is kept as "benchmark/argument".
            std::string benchmark = run.run_name.function_name;
            if (!run.run_name.args.empty())
                benchmark += "/" + run.run_name.args;
            m_seconds[benchmark].push_back(seconds);
            // Counters in seconds, kept as "benchmark/counter".
            for (const auto &[name, counter] : run.counters)
                m_seconds[benchmark + "/" + name].push_back(counter.value);
        }
    }
    const std::map<std::string, std::vector<double>> &Seconds() const { return m_seconds; }

private:
    std::map<std::string, std::vector<double>> m_seconds;
};

// Takes a copy because sorting reorders it; the caller's samples keep their order. Empty input
// gives an empty result.
std::optional<double> Median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    // Odd count: five values give index 2. Even count: 1, 2, 3, 10 has middle 2, so the result is
    // (2 + 3) / 2 = 2.5.
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// All or nothing: a median exists only when there is at least one value and none is missing.
std::optional<double> Median(const std::vector<std::optional<double>> &values)
{
    std::vector<double> present;
    for (const std::optional<double> &value : values) {
        if (!value)
            return std::nullopt; // one failed run spoils the row
        present.push_back(*value);
    }
    return Median(present);
}

// The format must consume exactly one double. Text beyond 63 characters is cut off, so this is for
// short figures only.
std::string Format(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Below one millisecond the figure is in microseconds: 0.00025 gives "250.0 µs", 0.0123 gives
// "12.30 ms", and 1.5 s stays in milliseconds as "1500.00 ms".
std::string Duration(std::optional<double> seconds)
{
    if (!seconds)
        return "failed";
    if (*seconds < 1e-3)
        return Format("%.1f µs", *seconds * 1e6);
    return Format("%.2f ms", *seconds * 1e3);
}

std::string Mebibytes(std::optional<double> kib)
{
    return kib ? Format("%.1f MiB", *kib / 1024) : "failed";
}

// The three averages must all be read, otherwise the whole text is "unknown"; the run itself goes
// on.
std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    if (!(file >> one >> five >> fifteen))
        return "unknown";
    return Format("%.2f", one) + " / " + Format("%.2f", five) + " / " + Format("%.2f", fifteen);
}

// One line of the table, already formatted. The helpers below fill it by position, so reordering
// the fields means changing their initialisers too.
struct Row
{
    std::string What;
    std::string Figure;
    std::string Baseline;
    std::string Comparison; // ratio or difference to the baseline
    std::string Goal;
    // Three states: met, missed, or empty when there is no verdict. Empty counts as a failed
    // measurement only if the row has a goal.
    std::optional<bool> Met;
    bool HasGoal = true; // a row without a goal explains another one
};

// Without a goal the row never affects the exit code, even when its figure reads "failed".
Row InfoRow(std::string what, std::string figure, std::string baseline = "—",
            std::string comparison = "—")
{
    return Row{std::move(what),
               std::move(figure),
               std::move(baseline),
               std::move(comparison),
               "—",
               std::nullopt,
               false};
}

// Figure and baseline must be in the same unit, the one that show expects.
Row RatioRow(std::string what, std::optional<double> figure, std::optional<double> baseline,
             std::string baselineName, double goal, std::string (*show)(std::optional<double>))
{
    Row row{std::move(what),
            show(figure),
            show(baseline) + " " + baselineName,
            "—",
            "≤ " + Format("%.3g", goal) + "×",
            std::nullopt};
    // A missing value or a zero baseline leaves the comparison at "—" and the verdict empty, which
    // is later counted as a failure.
    if (figure && baseline && *baseline > 0) {
        const double ratio = *figure / *baseline;
        row.Comparison = Format("%.2f×", ratio);
        // The unrounded ratio decides: 1.204 against a goal of 1.2 prints "1.20×" and is still
        // missed.
        row.Met = ratio <= goal;
    }
    return row;
}

// The goal is in microseconds but the figure in seconds: a goal of 20 is compared as 2e-5 s.
Row LimitRow(std::string what, std::optional<double> seconds, double goalMicroseconds)
{
    Row row{std::move(what), Duration(seconds), "—", "—", "≤ " + Format("%g µs", goalMicroseconds),
            std::nullopt};
    if (seconds)
        row.Met = *seconds <= goalMicroseconds * 1e-6;
    return row;
}

// Results come round by round, so with n modes the values of mode k stand at k, k + n, k + 2n and
// so on. Every relies on this layout.
std::vector<std::optional<double>> Repeat(const std::vector<std::string> &modes, int times)
{
    // Alternating the modes spreads any drift of the machine over both.
    std::vector<std::optional<double>> all;
    for (int i = 0; i < times; ++i) {
        for (const std::string &mode : modes) {
            // One mode per call means one child at a time, so these children do not compete with
            // each other. The list has one entry per mode, empty on failure, so front() exists.
            const std::vector<std::optional<double>> one = MeasureInChildren({mode});
            all.push_back(one.front());
        }
    }
    return all;
}

// Medians of each part over several children; empty when any child failed.
std::vector<double> MedianParts(const std::string &mode, int times, std::size_t parts)
{
    std::vector<std::vector<double>> byPart(parts);
    for (int i = 0; i < times; ++i) {
        const std::vector<double> one = MeasurePartsInChild(mode);
        // A failed child gives no numbers; any other count would shift the parts against their
        // names, so the whole result is dropped.
        if (one.size() != parts)
            return {};
        for (std::size_t p = 0; p < parts; ++p)
            byPart[p].push_back(one[p]);
    }
    std::vector<double> medians;
    for (const std::vector<double> &values : byPart)
        medians.push_back(*Median(values));
    return medians;
}

// Picks one mode out of an interleaved list: from 15 start-up values, first 1 and step 3 take
// indices 1, 4, 7, 10 and 13. The step must not be zero, or the loop would not end.
std::vector<std::optional<double>> Every(const std::vector<std::optional<double>> &values,
                                         std::size_t first, std::size_t step)
{
    std::vector<std::optional<double>> picked;
    for (std::size_t i = first; i < values.size(); i += step)
        picked.push_back(values[i]);
    return picked;
}

} // namespace

int RunBenchTable()
{
    const std::string loadBefore = LoadAverage();

    std::fputs("bench: in-process benchmarks...\n", stderr);
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(
        &reporter,
        "^BM_(Calculate|SketchCopy|Diagram|TimerTicks|CopyResults|SetupSheetPdf|PasteHuge)");
    const auto inProcess = [&reporter](const char *name) -> std::optional<double> {
        const auto found = reporter.Seconds().find(name);
        return found == reporter.Seconds().end() ? std::nullopt : Median(found->second);
    };

    std::fputs("bench: start-up, 5 child processes each...\n", stderr);
    const std::vector<std::optional<double>> startup =
        Repeat({ChildMode::StartupMain, ChildMode::StartupBare, ChildMode::StartupUiLoader}, 5);
    std::fputs("bench: peak memory, 3 child processes each...\n", stderr);
    const std::vector<std::optional<double>> memory =
        Repeat({ChildMode::MemoryMain, ChildMode::MemoryBare}, 3);
    std::fputs("bench: peak memory of a 10 MB paste, 3 child processes each...\n", stderr);
    const std::vector<std::optional<double>> pasteMemory =
        Repeat({ChildMode::MemoryPaste, ChildMode::MemoryClipboard}, 3);
    std::fputs("bench: start-up in parts, 5 child processes...\n", stderr);
    const std::size_t partCount = std::size(StartupParts);
    const std::vector<double> startupParts = MedianParts(ChildMode::StartupParts, 5, partCount);
    std::fprintf(stderr,
                 "bench: at rest, %d rounds of %d s, the program and the bare one side "
                 "by side...\n",
                 IdleRounds, IdleSeconds);
    // Each round runs one of each at once, so that all see the same machine;
    // the rounds one after another. Idle processes hardly compete for the cores.
    // In each round, in this order: the program with its caret rested, its
    // floor, the program with the caret blinking, and that one's floor.
    const std::vector<std::string> idleModes = {ChildMode::IdleMainCaretRested, ChildMode::IdleBare,
                                                ChildMode::IdleMainCaretBlinking,
                                                ChildMode::IdleBareCaret};
    std::vector<std::optional<double>> idle;    // CPU seconds
    std::vector<std::optional<double>> wakeups; // per second
    for (int round = 0; round < IdleRounds; ++round) {
        for (const std::vector<double> &numbers : MeasureAllInChildren(idleModes)) {
            const bool measured = numbers.size() == 2;
            idle.push_back(measured ? std::optional<double>(numbers[0]) : std::nullopt);
            wakeups.push_back(measured ? std::optional<double>(numbers[1] / IdleSeconds)
                                       : std::nullopt);
        }
    }

    const std::optional<double> copy = inProcess(BenchName::SketchCopy);
    std::vector<Row> rows;
    const std::optional<double> startupMain = Median(Every(startup, 0, 3));
    rows.push_back(RatioRow("Start-up: windows built, main window shown and painted", startupMain,
                            Median(Every(startup, 2, 3)),
                            "(both forms by QUiLoader, same face and style, shown and painted)",
                            1.2, Duration));
    const std::optional<double> startupBare = Median(Every(startup, 1, 3));
    rows.push_back(
        InfoRow("The same start-up against a bare QWidget 873×680 that draws no text",
                Duration(startupMain), Duration(startupBare),
                startupMain && startupBare ? Format("%.2f×", *startupMain / *startupBare) : "—"));
    rows.push_back(LimitRow("One Calculate, core (reading step, 9 formulas, 9 texts)",
                            inProcess(BenchName::CalculateCore), 20));
    rows.push_back(
        InfoRow("The same through the shown window: click, marks, 9 labels set and shown",
                Duration(inProcess(BenchName::CalculateClick))));
    const std::string activation =
        std::string(BenchName::DiagramOpen) + "/" + BenchName::ActivationCounter;
    rows.push_back(RatioRow("Diagram opening (snapshot, scale, drawing)",
                            inProcess(activation.c_str()), copy,
                            "(QImage::copy of the 1200×650 sketch)", 10, Duration));
    const std::optional<double> shown = inProcess(BenchName::DiagramOpen);
    rows.push_back(InfoRow("The same openings with Qt showing the dialog (QDialog::show)",
                           Duration(shown), "the same",
                           shown && copy ? Format("%.2f×", *shown / *copy) : "—"));
    rows.push_back(LimitRow("Copy of the results (Ctrl+Shift+C: text and HTML table to the "
                            "clipboard)",
                            inProcess(BenchName::CopyResults), 1000));
    rows.push_back(RatioRow("Setup sheet as PDF (diagram, page, PDF, file written whole)",
                            inProcess(BenchName::SetupSheetPdf), inProcess(activation.c_str()),
                            "(one diagram opening, the row above)", 20, Duration));
    rows.push_back(RatioRow("Diagram closing (restore)", inProcess(BenchName::DiagramClose), copy,
                            "(the same copy)", 3, Duration));
    const auto cpu = [](std::optional<double> s) {
        return s ? Format("%.2f ms CPU", *s * 1e3) : std::string("failed");
    };
    const auto perSecond = [](std::optional<double> n) {
        return n ? Format("%.1f /s", *n) : std::string("failed");
    };
    const std::size_t idleStep = idleModes.size();
    // The ratio is the median of the rounds' own ratios: a round's processes
    // share the machine's state, which drifts from round to round.
    const auto pairedRatio = [&idle, idleStep](std::size_t which,
                                               std::size_t floor) -> std::optional<double> {
        std::vector<double> ratios;
        for (std::size_t i = 0; i + idleStep <= idle.size(); i += idleStep) {
            if (!idle[i + which] || !idle[i + floor] || *idle[i + floor] <= 0)
                return std::nullopt;
            ratios.push_back(*idle[i + which] / *idle[i + floor]);
        }
        return Median(ratios);
    };
    const auto idleRow = [&](std::string what, std::size_t which, std::size_t floor,
                             std::string floorName) {
        Row row = RatioRow(std::move(what), Median(Every(idle, which, idleStep)),
                           Median(Every(idle, floor, idleStep)), std::move(floorName), 1.1, cpu);
        const std::optional<double> ratio = pairedRatio(which, floor);
        row.Comparison = ratio ? Format("%.2f×", *ratio) : "—";
        row.Met = ratio ? std::optional<bool>(*ratio <= 1.1) : std::nullopt;
        return row;
    };
    const std::string blinking = std::to_string(CaretRest::kBlinkAfterInput.count() / 1000) + " s";
    const std::optional<double> restWakeups = Median(Every(wakeups, 0, idleStep));
    const std::string atRest = "Wake-ups at rest (main thread), main window shown, Edit1 focused, "
                               "caret rested (" +
                               blinking + " after the last input)";
    rows.push_back(Row{
        atRest, perSecond(restWakeups),
        perSecond(Median(Every(wakeups, 1, idleStep))) + " (bare program: one QWidget, no timers)",
        "—", "≤ 1 /s", restWakeups ? std::optional<bool>(*restWakeups <= 1) : std::nullopt});
    rows.push_back(idleRow("Idle CPU over " + std::to_string(IdleSeconds) + " s at rest, the same",
                           0, 1, "(the same bare program)"));
    rows.push_back(
        InfoRow("Wake-ups while the caret blinks in Edit1 (the " + blinking + " after an input)",
                perSecond(Median(Every(wakeups, 2, idleStep))),
                perSecond(Median(Every(wakeups, 3, idleStep))) +
                    " (bare program: one focused QLineEdit like Edit1)"));
    rows.push_back(idleRow("Idle CPU over " + std::to_string(IdleSeconds) +
                               " s, the same with the caret blinking",
                           2, 3, "(bare program: one focused QLineEdit like Edit1)"));
    rows.push_back(InfoRow("One tick of the three timers that finds nothing to do (each then "
                           "stops)",
                           Duration(inProcess(BenchName::TimerTicks))));

    const std::optional<double> memoryMain = Median(Every(memory, 0, 2));
    const std::optional<double> memoryBare = Median(Every(memory, 1, 2));
    Row memoryRow{"Peak memory (max RSS), start + Calculate + one diagram opening",
                  Mebibytes(memoryMain),
                  Mebibytes(memoryBare) + " (bare QWidget program)",
                  "—",
                  "≤ +15 MiB",
                  std::nullopt};
    if (memoryMain && memoryBare) {
        const double extra = (*memoryMain - *memoryBare) / 1024;
        memoryRow.Comparison = Format("%+.1f MiB", extra);
        memoryRow.Met = extra <= 15;
    }
    rows.push_back(memoryRow);
    rows.push_back(LimitRow("A 10 MB clipboard in one line pasted into D′е 1 (refused: too long)",
                            inProcess(BenchName::PasteLine), 100'000));
    rows.push_back(LimitRow("A 10 MB clipboard of 1.5 M lines pasted into D′е 1 (refused: too "
                            "many values)",
                            inProcess(BenchName::PasteList), 100'000));
    const std::optional<double> pasted = Median(Every(pasteMemory, 0, 2));
    const std::optional<double> clipboardOnly = Median(Every(pasteMemory, 1, 2));
    Row pasteRow{"Peak memory of that paste of 1.5 M lines",
                 Mebibytes(pasted),
                 Mebibytes(clipboardOnly) + " (the same clipboard's text only read)",
                 "—",
                 "≤ +2 MiB",
                 std::nullopt};
    if (pasted && clipboardOnly) {
        const double extra = (*pasted - *clipboardOnly) / 1024;
        pasteRow.Comparison = Format("%+.1f MiB", extra);
        pasteRow.Met = extra <= 2;
    }
    rows.push_back(pasteRow);

    std::puts("| What | Vornisk | Baseline, same run | Ratio | Goal | Met |");
    std::puts("|---|---|---|---|---|---|");
    bool allMeasured = true;
    for (const Row &row : rows) {
        const char *met = !row.HasGoal ? "—" : !row.Met ? "failed" : *row.Met ? "yes" : "no";
        allMeasured = allMeasured && (row.Met.has_value() || !row.HasGoal);
        std::printf("| %s | %s | %s | %s | %s | %s |\n", row.What.c_str(), row.Figure.c_str(),
                    row.Baseline.c_str(), row.Comparison.c_str(), row.Goal.c_str(), met);
    }
    if (startupParts.size() == partCount) {
        std::string line = "\nStart-up in parts (medians of 5 child processes):";
        for (std::size_t p = 0; p < partCount; ++p)
            line += std::string(p == 0 ? " " : ", ") + StartupParts[p] + " " +
                    Duration(startupParts[p]);
        std::puts((line + ".").c_str());
    } else {
        allMeasured = false;
        std::puts("\nStart-up in parts: failed.");
    }
    const auto sheetPart = [&inProcess](const char *counter) {
        return Duration(inProcess((std::string(BenchName::SetupSheetPdf) + "/" + counter).c_str()));
    };
    std::printf("\nSetup sheet in parts (medians): the diagram %s, the page into PDF %s, the "
                "file written %s.\n",
                sheetPart(BenchName::SheetDiagramCounter).c_str(),
                sheetPart(BenchName::SheetPdfCounter).c_str(),
                sheetPart(BenchName::SheetWriteCounter).c_str());
    std::printf("\nRelease build, QT_QPA_PLATFORM=offscreen, %d cores; load average (1/5/15 min) "
                "%s before, %s after. Medians: start-up of 5 child processes each, memory of 3, "
                "in-process rows of 5 repetitions, rest of %d rounds of %d s after %d s of "
                "settling (the caret rests %s after start-up), each round the four programs "
                "side by side, its ratio the median of the rounds' ratios.\n",
                QThread::idealThreadCount(), loadBefore.c_str(), LoadAverage().c_str(), IdleRounds,
                IdleSeconds, IdleSettleMs / 1000, blinking.c_str());
    // A missed goal is a figure like any other; only a failed measurement fails the run.
    return allMeasured ? 0 : 1;
}

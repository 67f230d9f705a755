#include "BenchTable.h"

#include "ChildMeasurements.h"
#include "InProcessBenchmarks.h"

#include <QThread>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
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
            m_seconds[run.run_name.function_name].push_back(seconds);
        }
    }
    const std::map<std::string, std::vector<double>> &Seconds() const { return m_seconds; }

private:
    std::map<std::string, std::vector<double>> m_seconds;
};

std::optional<double> Median(std::vector<double> values)
{
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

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

std::string Format(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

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

std::string LoadAverage()
{
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    if (!(file >> one >> five >> fifteen))
        return "unknown";
    return Format("%.2f", one) + " / " + Format("%.2f", five) + " / " + Format("%.2f", fifteen);
}

struct Row
{
    std::string What;
    std::string Figure;
    std::string Baseline;
    std::string Comparison; // ratio or difference to the baseline
    std::string Goal;
    std::optional<bool> Met;
};

Row RatioRow(std::string what, std::optional<double> figure, std::optional<double> baseline,
             std::string baselineName, double goal, std::string (*show)(std::optional<double>))
{
    Row row{std::move(what),
            show(figure),
            show(baseline) + " " + baselineName,
            "—",
            "≤ " + Format("%.3g", goal) + "×",
            std::nullopt};
    if (figure && baseline && *baseline > 0) {
        const double ratio = *figure / *baseline;
        row.Comparison = Format("%.2f×", ratio);
        row.Met = ratio <= goal;
    }
    return row;
}

Row LimitRow(std::string what, std::optional<double> seconds, double goalMicroseconds)
{
    Row row{std::move(what), Duration(seconds), "—", "—", "≤ " + Format("%g µs", goalMicroseconds),
            std::nullopt};
    if (seconds)
        row.Met = *seconds <= goalMicroseconds * 1e-6;
    return row;
}

std::vector<std::optional<double>> Repeat(const std::vector<std::string> &modes, int times)
{
    // Alternating the modes spreads any drift of the machine over both.
    std::vector<std::optional<double>> all;
    for (int i = 0; i < times; ++i) {
        for (const std::string &mode : modes) {
            const std::vector<std::optional<double>> one = MeasureInChildren({mode});
            all.push_back(one.front());
        }
    }
    return all;
}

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
    benchmark::RunSpecifiedBenchmarks(&reporter, "^BM_(Calculate|SketchCopy|Diagram)");
    const auto inProcess = [&reporter](const char *name) -> std::optional<double> {
        const auto found = reporter.Seconds().find(name);
        return found == reporter.Seconds().end() ? std::nullopt : Median(found->second);
    };

    std::fputs("bench: start-up, 5 child processes each...\n", stderr);
    const std::vector<std::optional<double>> startup =
        Repeat({ChildMode::StartupMain, ChildMode::StartupBare}, 5);
    std::fputs("bench: peak memory, 3 child processes each...\n", stderr);
    const std::vector<std::optional<double>> memory =
        Repeat({ChildMode::MemoryMain, ChildMode::MemoryBare}, 3);
    std::fprintf(stderr, "bench: idle CPU, %d s in six child processes side by side...\n",
                 IdleSeconds);
    // Idle processes hardly compete for the cores, so three of each run at once.
    const std::vector<std::optional<double>> idle =
        MeasureInChildren({ChildMode::IdleMain, ChildMode::IdleBare, ChildMode::IdleMain,
                           ChildMode::IdleBare, ChildMode::IdleMain, ChildMode::IdleBare});

    const std::optional<double> copy = inProcess(BenchName::SketchCopy);
    std::vector<Row> rows;
    rows.push_back(RatioRow("Start-up: windows built, main window shown and painted",
                            Median(Every(startup, 0, 2)), Median(Every(startup, 1, 2)),
                            "(bare QWidget 873×680)", 1.5, Duration));
    rows.push_back(LimitRow("One Calculate, core (reading step, 9 formulas, 9 texts)",
                            inProcess(BenchName::CalculateCore), 20));
    rows.push_back(LimitRow("One Calculate, click through the shown window",
                            inProcess(BenchName::CalculateClick), 20));
    rows.push_back(RatioRow("Diagram opening (snapshot, scale, drawing)",
                            inProcess(BenchName::DiagramOpen), copy,
                            "(QImage::copy of the 1200×650 sketch)", 10, Duration));
    rows.push_back(RatioRow("Diagram closing (restore)", inProcess(BenchName::DiagramClose), copy,
                            "(the same copy)", 3, Duration));
    rows.push_back(
        RatioRow("Idle CPU over " + std::to_string(IdleSeconds) + " s, main window shown",
                 Median(Every(idle, 0, 2)), Median(Every(idle, 1, 2)),
                 "(bare program, three empty 10 ms timers)", 1.2, [](std::optional<double> s) {
                     return s ? Format("%.0f ms CPU", *s * 1e3) : std::string("failed");
                 }));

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

    std::puts("| What | Vornisk | Baseline, same run | Ratio | Goal | Met |");
    std::puts("|---|---|---|---|---|---|");
    bool allMeasured = true;
    for (const Row &row : rows) {
        const char *met = !row.Met ? "failed" : *row.Met ? "yes" : "no";
        allMeasured = allMeasured && row.Met.has_value();
        std::printf("| %s | %s | %s | %s | %s | %s |\n", row.What.c_str(), row.Figure.c_str(),
                    row.Baseline.c_str(), row.Comparison.c_str(), row.Goal.c_str(), met);
    }
    std::printf("\nRelease build, QT_QPA_PLATFORM=offscreen, %d cores; load average (1/5/15 min) "
                "%s before, %s after. Medians: start-up of 5 child processes each, memory of 3, "
                "in-process rows of 5 repetitions, idle CPU of 3 runs of %d s each, all six side "
                "by side.\n",
                QThread::idealThreadCount(), loadBefore.c_str(), LoadAverage().c_str(),
                IdleSeconds);
    // A missed goal is a figure like any other; only a failed measurement fails the run.
    return allMeasured ? 0 : 1;
}

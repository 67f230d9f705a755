#include "mainwindow/Main.h"

#include "BenchTable.h"
#include "ChildMeasurements.h"
#include "widgets/ClassicStyle.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstring>

// No argument: the table. --child=<mode>: one measurement in a fresh process.
// Anything else goes to Google Benchmark (--benchmark_filter=Piece, ...).
int main(int argc, char *argv[])
{
    // The figures must not depend on a desktop being there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", VORNISK_OFFSCREEN); // a screen the windows fit

    const char *childFlag = "--child=";
    if (argc > 1 && std::strncmp(argv[1], childFlag, std::strlen(childFlag)) == 0)
        return RunChild(argv[1] + std::strlen(childFlag), argc, argv);

    QApplication app(argc, argv);
    SetupApplication(app);
    const bool table = argc == 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (table)
        return RunBenchTable();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "ChildMeasurements.h"

#include "InProcessBenchmarks.h"
#include "ProgramFixture.h"
#include "diagramwindow/Grafika.h"
#include "mainwindow/Main.h"
#include "widgets/ClassicStyle.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>

#ifdef VORNISK_HAVE_UITOOLS
#include <QUiLoader>
#endif

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval &t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Peak resident size of this process image. ru_maxrss would do, but Linux
// carries it across exec: the child would report the size of the bench
// process it was forked from. VmHWM starts afresh at exec.
std::optional<long> PeakRssKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return std::nullopt;
}

// Times the calling thread slept and was woken since it started.
std::optional<long> ThreadWakeups()
{
    std::ifstream status("/proc/thread-self/status");
    std::string line;
    const std::string key = "voluntary_ctxt_switches:";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    }
    return std::nullopt;
}

int Report(double value)
{
    std::printf("%.9g\n", value);
    return 0;
}

int Fail(const char *what)
{
    std::fprintf(stderr, "bench_app child: %s\n", what);
    return 1;
}

// From the windows' construction to the first paint of the shown main window.
int StartupMain(QApplication &app)
{
    const Clock::time_point start = Clock::now();
    SetupApplication(app);
    RunningProgram program;
    program.Main->ShowAtDesignedPlace();
    if (!WaitUntilExposed(program.Main.get()))
        return Fail("main window never exposed");
    return Report(std::chrono::duration<double>(Clock::now() - start).count());
}

// The same road as StartupMain, timed piece by piece. The font database is
// loaded up front by one text measurement, so that the window's part shows
// what building the controls costs.
int StartupInParts(QApplication &app)
{
    std::vector<double> parts;
    Clock::time_point start = Clock::now();
    const auto lap = [&parts, &start] {
        const Clock::time_point now = Clock::now();
        parts.push_back(std::chrono::duration<double>(now - start).count());
        start = now;
    };
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    QFontMetrics(font).horizontalAdvance(QStringLiteral("Розрахувати"));
    lap();
    SetupApplication(app);
    lap();
    auto main = std::make_unique<TForm_Main>();
    lap();
    TForm_Main *form = main.get();
    auto grafika = std::make_unique<TForm_Grafika>();
    form->SetDiagramWindow(grafika.get());
    lap();
    form->ShowAtDesignedPlace();
    if (!WaitUntilExposed(form))
        return Fail("main window never exposed");
    lap();
    for (double seconds : parts)
        std::printf("%.9g\n", seconds);
    return 0;
}

#ifdef VORNISK_HAVE_UITOOLS
std::unique_ptr<QWidget> LoadForm(QUiLoader &loader, const char *file)
{
    QFile form(QStringLiteral(VORNISK_FORMS_DIR "/") + QLatin1String(file));
    if (!form.open(QIODevice::ReadOnly))
        return nullptr;
    return std::unique_ptr<QWidget>(loader.load(&form));
}
#endif

// The same road as StartupMain with the forms as Qt builds them from their
// files: the floor under what the program adds.
int StartupUiLoader([[maybe_unused]] QApplication &app)
{
#ifdef VORNISK_HAVE_UITOOLS
    // TBitBtn is ours: the loader makes the plain push button it derives from,
    // and says so each time.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    const Clock::time_point start = Clock::now();
    SetupApplication(app);
    QUiLoader loader;
    // The program loads no designer plugins; neither does its floor.
    loader.clearPluginPaths();
    std::unique_ptr<QWidget> main = LoadForm(loader, "TForm_Main.ui");
    std::unique_ptr<QWidget> grafika = LoadForm(loader, "TForm_Grafika.ui");
    if (!main || !grafika)
        return Fail("a form could not be loaded");
    main->move(223, 6);
    main->show();
    if (!WaitUntilExposed(main.get()))
        return Fail("loaded main window never exposed");
    return Report(std::chrono::duration<double>(Clock::now() - start).count());
#else
    return Fail("built without Qt UI Tools (Debian qt6-tools-dev)");
#endif
}

int StartupBare()
{
    const Clock::time_point start = Clock::now();
    std::unique_ptr<QWidget> window = MakeBareWindow();
    window->show();
    if (!WaitUntilExposed(window.get()))
        return Fail("bare window never exposed");
    return Report(std::chrono::duration<double>(Clock::now() - start).count());
}

// CPU time of the process and wake-ups of its main thread over a run of the
// event loop with the window shown and settled: at rest. The run ends by
// leaving its loop, not by quitting the application, which would close the
// windows inside the measurement.
int IdleCpu(QWidget *window)
{
    if (!WaitUntilExposed(window))
        return Fail("window never exposed");
    QEventLoop settling;
    QTimer::singleShot(IdleSettleMs, &settling, &QEventLoop::quit);
    settling.exec();
    QEventLoop rest;
    QTimer::singleShot(IdleSeconds * 1000, &rest, &QEventLoop::quit);
    const std::optional<long> wakeupsBefore = ThreadWakeups();
    const double before = CpuSeconds();
    rest.exec();
    const double cpu = CpuSeconds() - before;
    const std::optional<long> wakeupsAfter = ThreadWakeups();
    if (!wakeupsBefore || !wakeupsAfter)
        return Fail("no voluntary_ctxt_switches in /proc/thread-self/status");
    std::printf("%.9g\n%ld\n", cpu, *wakeupsAfter - *wakeupsBefore);
    return 0;
}

int IdleMain(QApplication &app, bool caretBlinks)
{
    SetupApplication(app);
    if (!caretBlinks)
        QApplication::setCursorFlashTime(0);
    RunningProgram program;
    program.Main->ShowAtDesignedPlace();
    return IdleCpu(program.Main.get());
}

int IdleBare(QApplication &app, bool withCaret)
{
    if (withCaret)
        SetupApplication(app);
    std::unique_ptr<QWidget> window = MakeBareWindow();
    if (withCaret) {
        // Edit1 as the layout has it: its text, size, face and style.
        auto *edit = new QLineEdit(QStringLiteral("34,55"), window.get());
        edit->setGeometry(72, 24, 49, 21);
        edit->setFocus();
    }
    window->show();
    window->activateWindow();
    return IdleCpu(window.get());
}

// The user's road: start, calculate the worked example, open the diagram once, close it.
int MemoryMain(QApplication &app)
{
    SetupApplication(app);
    RunningProgram program;
    TForm_Main &form = *program.Main;
    form.ShowAtDesignedPlace();
    if (!WaitUntilExposed(&form))
        return Fail("main window never exposed");
    PrepareWorkedExample(form);
    if (!PressCalculate(form))
        return Fail("the worked example was not calculated");
    if (!OpenAndCloseDiagram(form))
        return Fail("the diagram was not shown");
    const std::optional<long> peak = PeakRssKiB();
    return peak ? Report(double(*peak)) : Fail("no VmHWM in /proc/self/status");
}

int MemoryBare()
{
    std::unique_ptr<QWidget> window = MakeBareWindow();
    window->show();
    if (!WaitUntilExposed(window.get()))
        return Fail("bare window never exposed");
    const std::optional<long> peak = PeakRssKiB();
    return peak ? Report(double(*peak)) : Fail("no VmHWM in /proc/self/status");
}

// The main window shown, a 10 MB clipboard of lines; then a paste into Edit1,
// or only the clipboard's text taken as the paste takes it.
int MemoryPaste(QApplication &app, bool paste)
{
    SetupApplication(app);
    RunningProgram program;
    TForm_Main &form = *program.Main;
    form.ShowAtDesignedPlace();
    if (!WaitUntilExposed(&form))
        return Fail("main window never exposed");
    QGuiApplication::clipboard()->setText(HugeClipboard(true));
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    const QString before = edit->text();
    edit->setFocus();
    if (paste) {
        PressCtrlV(edit);
        if (edit->text() != before)
            return Fail("the paste was not refused");
    } else {
        const QString text = QGuiApplication::clipboard()->text();
        if (text.size() < PasteListLines)
            return Fail("the clipboard lost its text");
    }
    QCoreApplication::processEvents();
    const std::optional<long> peak = PeakRssKiB();
    return peak ? Report(double(*peak)) : Fail("no VmHWM in /proc/self/status");
}

} // namespace

int RunChild(const std::string &mode, int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (mode == ChildMode::StartupMain)
        return StartupMain(app);
    if (mode == ChildMode::StartupBare)
        return StartupBare();
    if (mode == ChildMode::StartupUiLoader)
        return StartupUiLoader(app);
    if (mode == ChildMode::StartupParts)
        return StartupInParts(app);
    if (mode == ChildMode::IdleMain)
        return IdleMain(app, true);
    if (mode == ChildMode::IdleMainSteadyCaret)
        return IdleMain(app, false);
    if (mode == ChildMode::IdleBare)
        return IdleBare(app, false);
    if (mode == ChildMode::IdleBareCaret)
        return IdleBare(app, true);
    if (mode == ChildMode::MemoryMain)
        return MemoryMain(app);
    if (mode == ChildMode::MemoryBare)
        return MemoryBare();
    if (mode == ChildMode::MemoryPaste)
        return MemoryPaste(app, true);
    if (mode == ChildMode::MemoryClipboard)
        return MemoryPaste(app, false);
    return Fail("unknown mode");
}

std::vector<std::vector<double>> MeasureAllInChildren(const std::vector<std::string> &modes)
{
    std::vector<std::unique_ptr<QProcess>> children;
    for (const std::string &mode : modes) {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--child=") + QString::fromStdString(mode)});
        children.push_back(std::move(child));
    }
    std::vector<std::vector<double>> results;
    for (const auto &child : children) {
        const int timeoutMs = (IdleSeconds + 50) * 1000;
        std::vector<double> numbers;
        if (child->waitForFinished(timeoutMs) && child->exitStatus() == QProcess::NormalExit &&
            child->exitCode() == 0) {
            std::istringstream output(child->readAllStandardOutput().toStdString());
            for (double value = 0; output >> value;)
                numbers.push_back(value);
        } else {
            child->kill();
            child->waitForFinished();
        }
        results.push_back(numbers);
    }
    return results;
}

std::vector<std::optional<double>> MeasureInChildren(const std::vector<std::string> &modes)
{
    std::vector<std::optional<double>> results;
    for (const std::vector<double> &numbers : MeasureAllInChildren(modes)) {
        results.push_back(numbers.size() == 1 ? std::optional<double>(numbers.front())
                                              : std::nullopt);
    }
    return results;
}

std::vector<double> MeasurePartsInChild(const std::string &mode)
{
    return MeasureAllInChildren({mode}).front();
}

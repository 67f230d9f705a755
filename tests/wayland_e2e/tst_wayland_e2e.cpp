// Both windows as native clients of a real Wayland compositor (a headless
// weston that run_wayland_e2e.sh starts for this test alone): every request
// to enlarge or resize them, made the way the title bar and the program make
// it, must leave the connection alive and the windows at their size. A
// compositor that sees a maximised window at any other size ends the
// connection, and with it this process.

#include "diagramwindow/Grafika.h"
#include "example/WorkedExample.h"
#include "mainwindow/Main.h"
#include "widgets/ClassicStyle.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr QSize kMainSize(873, 680);
constexpr QSize kDiagramSize(1078, 652);
constexpr Qt::WindowStates kEnlarged = Qt::WindowMaximized | Qt::WindowFullScreen;
constexpr int kAnswerTimeout = 30000;

// What the compositor told a window about its state, and the sizes at which
// the window was painted.
class WindowRecorder : public QObject
{
public:
    explicit WindowRecorder(QWidget *window) : m_window(window)
    {
        window->installEventFilter(this);
        window->windowHandle()->installEventFilter(this);
    }

    int Reports() const { return m_reports; }
    Qt::WindowStates LastReported() const { return m_lastReported; }
    QList<QSize> TakePaintedSizes() { return std::exchange(m_painted, {}); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint)
            m_painted << m_window->size();
        if (watched == m_window->windowHandle() && event->type() == QEvent::WindowStateChange &&
            event->spontaneous()) {
            ++m_reports;
            m_lastReported = m_window->windowHandle()->windowStates();
        }
        return false;
    }

private:
    QWidget *m_window;
    int m_reports = 0;
    Qt::WindowStates m_lastReported;
    QList<QSize> m_painted;
};

using Request = std::function<void(QWidget *)>;

} // namespace

class TestWaylandE2e : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void windowsKeepTheirSize_data();
    void windowsKeepTheirSize();
    void diagramIsADialogOfTheMainWindow();
    void programRunsAsANativeClient();

private:
    QWidget *Window(const QString &name) const;

    std::unique_ptr<TForm_Main> m_main;
    std::unique_ptr<TForm_Grafika> m_diagram;
};

void TestWaylandE2e::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
    SetupApplication(*qApp);
    m_main = std::make_unique<TForm_Main>();
    m_diagram = std::make_unique<TForm_Grafika>(m_main.get());
    m_main->SetDiagramWindow(m_diagram.get());
    m_main->ShowAtDesignedPlace();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
    // Open as the program opens it, without its modal loop, so that the test
    // can go on while it is open.
    m_diagram->SetCalculation(WorkedExampleCalculation());
    m_diagram->setWindowModality(Qt::ApplicationModal);
    m_diagram->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_diagram.get()));
}

void TestWaylandE2e::cleanupTestCase()
{
    m_diagram.reset();
    m_main.reset();
}

QWidget *TestWaylandE2e::Window(const QString &name) const
{
    return name == QLatin1String("main") ? static_cast<QWidget *>(m_main.get()) : m_diagram.get();
}

void TestWaylandE2e::windowsKeepTheirSize_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<Request>("request");
    QTest::addColumn<bool>("answeredByCompositor");

    // The title bar's maximise button toggles the platform window's state;
    // the program's own calls go through the widget.
    const Request titleBarMaximise = [](QWidget *w) {
        w->windowHandle()->setWindowStates(w->windowHandle()->windowStates() ^ Qt::WindowMaximized);
    };
    const Request fullScreen = [](QWidget *w) {
        w->windowHandle()->setWindowStates(Qt::WindowFullScreen);
    };
    for (const QString &window : {QStringLiteral("main"), QStringLiteral("diagram")}) {
        const QByteArray prefix = window.toLatin1() + ": ";
        // clang-format off
        QTest::newRow(prefix + "maximise button")  << window << titleBarMaximise << true;
        QTest::newRow(prefix + "showMaximized")    << window << Request([](QWidget *w) { w->showMaximized(); }) << true;
        QTest::newRow(prefix + "full screen")      << window << fullScreen << true;
        QTest::newRow(prefix + "showFullScreen")   << window << Request([](QWidget *w) { w->showFullScreen(); }) << true;
        QTest::newRow(prefix + "resize")           << window << Request([](QWidget *w) { w->resize(1200, 900); }) << false;
        QTest::newRow(prefix + "smaller geometry") << window << Request([](QWidget *w) { w->setGeometry(10, 10, 400, 300); }) << false;
        // clang-format on
    }
}

void TestWaylandE2e::windowsKeepTheirSize()
{
    QFETCH(QString, window);
    QFETCH(Request, request);
    QFETCH(bool, answeredByCompositor);

    QWidget *w = Window(window);
    const QSize designed = window == QLatin1String("main") ? kMainSize : kDiagramSize;
    WindowRecorder recorder(w);
    // Several times in a row: a refusal must leave the window ready for the next request.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        const int reportsBefore = recorder.Reports();
        request(w);
        if (answeredByCompositor) {
            // Enlarged and back: two answers of the compositor.
            QTRY_VERIFY_WITH_TIMEOUT(recorder.Reports() >= reportsBefore + 2 &&
                                         !(recorder.LastReported() & kEnlarged) &&
                                         !(w->windowState() & kEnlarged) && w->size() == designed,
                                     kAnswerTimeout);
        } else {
            QApplication::processEvents();
        }
        QCOMPARE(w->size(), designed);
        QCOMPARE(w->windowHandle()->size(), designed);
        QVERIFY2(!(w->windowHandle()->windowStates() & kEnlarged),
                 qPrintable(QStringLiteral("attempt %1").arg(attempt)));
        // A size the window declines is never painted; a maximised window
        // must show one frame at the compositor's size before it can leave.
        if (!answeredByCompositor) {
            for (const QSize &painted : recorder.TakePaintedSizes())
                QCOMPARE(painted, designed);
        }
    }
}

void TestWaylandE2e::diagramIsADialogOfTheMainWindow()
{
    QWindow *diagram = m_diagram->windowHandle();
    QVERIFY(diagram != nullptr);
    QCOMPARE(diagram->transientParent(), m_main->windowHandle());
    QCOMPARE(m_diagram->windowType(), Qt::Dialog);
    QCOMPARE(QApplication::activeModalWidget(), m_diagram.get());
    // The frame the layout gives it: title, system menu, minimise, maximise, close.
    const Qt::WindowFlags frame = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    QCOMPARE(diagram->flags() & frame, frame);
}

// The program itself, started as a desktop starts it in this session: no X
// display, so it must speak Wayland. Its protocol log shows what the
// compositor is told.
void TestWaylandE2e::programRunsAsANativeClient()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(VORNISK_PROGRAM), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    // The main window with its title bar, as this process's own main window has it.
    const QSize frame = m_main->frameGeometry().size();
    const QRegularExpression geometry(
        QStringLiteral("xdg_surface@\\d+\\.set_window_geometry\\(0, 0, %1, %2\\)")
            .arg(frame.width())
            .arg(frame.height()));
    const QRegularExpression committed(QStringLiteral("wl_surface@\\d+\\.commit\\(\\)"));
    QByteArray log;
    const auto mapped = [&] {
        program.waitForReadyRead(50);
        log += program.readAllStandardError();
        const QString text = QString::fromLocal8Bit(log);
        const qsizetype at = text.indexOf(geometry);
        return at >= 0 && text.indexOf(committed, at) >= 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(mapped() || program.state() == QProcess::NotRunning, kAnswerTimeout);
    QVERIFY2(program.state() == QProcess::Running,
             qPrintable(QStringLiteral("ended with %1:\n").arg(program.exitCode()) +
                        QString::fromLocal8Bit(log.right(2000))));
    QVERIFY2(mapped(), log.right(2000).constData());
    program.terminate();
    QVERIFY(program.waitForFinished(kAnswerTimeout));
}

QTEST_MAIN(TestWaylandE2e)
#include "tst_wayland_e2e.moc"

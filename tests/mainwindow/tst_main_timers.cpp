#include "MainWindowDriver.h"
#include "ProgramWindows.h"
#include "mainwindow/Main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <memory>

// The three timers tick only while a change waits for them: whatever a tick
// reads starts its timer when it changes, the ticks then do what they always
// did, and a tick that finds nothing to do stops its timer. At rest no timer
// runs, so the program does not wake.
class TestMainTimers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void firstTicksPutTheWindowInOrderThenStop();
    void aChangeWakesItsOwnTimerOnly_data();
    void aChangeWakesItsOwnTimerOnly();

private:
    MainWindowDriver &Ui() { return m_windows->Driver; }
    bool AtRest() const
    {
        for (QTimer *timer : m_timers) {
            if (timer->isActive())
                return false;
        }
        return true;
    }

    std::unique_ptr<ProgramWindows> m_windows;
    std::array<QTimer *, 3> m_timers{};
    std::array<int, 3> m_ticks{};
};

void TestMainTimers::init()
{
    m_windows = std::make_unique<ProgramWindows>();
    m_ticks = {};
    for (std::size_t i = 0; i < m_timers.size(); ++i) {
        m_timers[i] = m_windows->Main.findChild<QTimer *>(QStringLiteral("Timer%1").arg(i + 1));
        QVERIFY(m_timers[i] != nullptr);
        connect(m_timers[i], &QTimer::timeout, &m_windows->Main, [this, i] { ++m_ticks[i]; });
    }
    QVERIFY(m_windows->ShowMain());
}

void TestMainTimers::cleanup()
{
    m_windows.reset();
}

void TestMainTimers::firstTicksPutTheWindowInOrderThenStop()
{
    // A window just built has not been put in order yet: all three wait to tick.
    TForm_Main fresh;
    for (int i = 1; i <= 3; ++i) {
        const auto *timer = fresh.findChild<QTimer *>(QStringLiteral("Timer%1").arg(i));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 10);
    }
    // The shown window's first ticks did their work, and then the timers stopped.
    QTRY_VERIFY(AtRest());
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(Ui().Box(n)->isEnabled(), n == 1 || n == 2 || n == 6 || n == 7);
    QCOMPARE(Ui().Label("Label88")->text(), QStringLiteral("D        = D     + 3S"));
    for (int ticks : m_ticks)
        QVERIFY(ticks > 0);
}

void TestMainTimers::aChangeWakesItsOwnTimerOnly_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("timer"); // 1 to 3; 0 for none
    // clang-format off
    QTest::newRow("series 1: the next box clicked")                  << "click 2"     << 1;
    QTest::newRow("series 1: the first box unchecked")               << "click 1"     << 1;
    QTest::newRow("series 1: a later box enabled by the program")    << "enable 5"    << 1;
    QTest::newRow("series 2: the next box clicked")                  << "click 7"     << 2;
    QTest::newRow("series 2: a disabled box checked by the program") << "check 9"     << 2;
    QTest::newRow("series 2: the whole group disabled and enabled")  << "group 2"     << 2;
    QTest::newRow("kind picked by the user")                         << "pick"        << 3;
    QTest::newRow("kind set by the program")                         << "set kind"    << 3;
    QTest::newRow("typing into an edit")                             << "type"        << 0;
    QTest::newRow("a clear button")                                  << "clear"       << 0;
    QTest::newRow("Calculate pressed")                               << "calculate"   << 0;
    // clang-format on
}

void TestMainTimers::aChangeWakesItsOwnTimerOnly()
{
    QFETCH(QString, change);
    QFETCH(int, timer);
    QTRY_VERIFY(AtRest());
    const std::array<int, 3> before = m_ticks;

    if (change.startsWith("click "))
        QTest::mouseClick(Ui().Box(change.mid(6).toInt()), Qt::LeftButton);
    else if (change == "enable 5")
        Ui().Box(5)->setEnabled(true);
    else if (change == "check 9")
        Ui().Box(9)->setChecked(true);
    else if (change == "group 2") {
        auto *group = Ui().Find<QWidget>(QStringLiteral("GroupBox2"));
        group->setEnabled(false);
        group->setEnabled(true);
    } else if (change == "pick")
        Ui().PickKind(1, false);
    else if (change == "set kind")
        Ui().ComboBox1()->setCurrentIndex(1);
    else if (change == "type")
        Ui().TypeInto(Ui().Edit(1), QStringLiteral("34,5"));
    else if (change == "clear")
        QTest::mouseClick(Ui().Find<QPushButton>(QStringLiteral("Button1")), Qt::LeftButton);
    else
        Ui().PressCalculate();

    // Woken: running now, or already ticked and stopped on a slow machine.
    for (int i = 1; i <= 3; ++i) {
        const std::size_t at = static_cast<std::size_t>(i - 1);
        const bool woken = m_timers[at]->isActive() || m_ticks[at] > before[at];
        QVERIFY2(woken == (i == timer),
                 qPrintable(QStringLiteral("Timer%1 %2").arg(i).arg(woken ? "woke" : "slept")));
    }
    QTRY_VERIFY(AtRest());

    // What the ticks did is what they always did.
    if (change == "click 2")
        QVERIFY(Ui().Box(3)->isEnabled());
    if (change == "click 1")
        QVERIFY(!Ui().Box(2)->isEnabled());
    if (change == "enable 5")
        QVERIFY(!Ui().Box(5)->isEnabled());
    if (change == "click 7")
        QVERIFY(Ui().Box(8)->isEnabled());
    if (change == "check 9") {
        QVERIFY(!Ui().Box(9)->isChecked());
        QVERIFY(!Ui().Edit(19)->isEnabled());
    }
    if (change == "group 2") {
        for (int n = 8; n <= 10; ++n)
            QVERIFY(!Ui().Box(n)->isEnabled());
    }
    if (change == "pick" || change == "set kind")
        QCOMPARE(Ui().Label("Label89")->text(), QStringLiteral("нб"));
    for (int n = 1; n <= 10; ++n) {
        if (n != 1 && n != 6)
            QCOMPARE(Ui().Box(n)->isEnabled(), Ui().Box(n - 1)->isChecked());
    }
}

QTEST_MAIN(TestMainTimers)
#include "tst_main_timers.moc"

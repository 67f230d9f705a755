#include "ProgramWindows.h"
#include "widgets/CaretRest.h"

#include <QAbstractEventDispatcher>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

// The caret blinks several times before it rests: its timer, of half the
// flash time, comes due before the wait for the rest, however late the test
// gets to run.
constexpr auto kShortRest = 300ms;
constexpr int kDesktopFlashTime = 100;
constexpr int kDeadlineMs = 10000;

// What a user does that makes the caret blink again.
enum Input
{
    KeyPress,
    MousePress,
    FocusMoved
};

int FlashTime()
{
    return QGuiApplication::styleHints()->cursorFlashTime();
}

// Timers of `root` and of every object below it.
qsizetype TimersUnder(QObject *root)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    qsizetype count = dispatcher->registeredTimers(root).size();
    for (QObject *object : root->findChildren<QObject *>())
        count += dispatcher->registeredTimers(object).size();
    return count;
}

// Counts the timer events that reach `edit` or an object below it: its blinks.
class BlinkCounter : public QObject
{
public:
    explicit BlinkCounter(QLineEdit *edit)
    {
        edit->installEventFilter(this);
        for (QObject *object : edit->findChildren<QObject *>())
            object->installEventFilter(this);
    }
    int Blinks() const { return m_blinks; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++m_blinks;
        return QObject::eventFilter(watched, event);
    }

private:
    int m_blinks = 0;
};

} // namespace

// The focused edit's caret blinks after input, then rests drawn, with no timer
// left running; input makes it blink again.
class TestCaretRest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void restsDrawnWithNothingTicking();
    void inputMakesItBlinkAgain_data();
    void inputMakesItBlinkAgain();
    void aDesktopWithoutBlinkingKeepsItSteady();
    void theDesktopsFlashTimeComesBackWhenItGoes();

private:
    QLineEdit *Edit1() const { return m_windows->Driver.Edit(1); }
    bool WaitForRest() const
    {
        return QTest::qWaitFor([this] { return m_rest->IsResting(); }, kDeadlineMs);
    }

    std::unique_ptr<ProgramWindows> m_windows;
    std::unique_ptr<CaretRest> m_rest;
};

void TestCaretRest::init()
{
    QGuiApplication::styleHints()->setCursorFlashTime(kDesktopFlashTime);
    m_windows = std::make_unique<ProgramWindows>();
    m_rest = std::make_unique<CaretRest>(kShortRest);
    QVERIFY(m_windows->ShowMain());
    Edit1()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(Edit1()->hasFocus(), kDeadlineMs);
}

void TestCaretRest::cleanup()
{
    m_rest.reset();
    m_windows.reset();
}

void TestCaretRest::restsDrawnWithNothingTicking()
{
    QVERIFY(!m_rest->IsResting());
    QCOMPARE(FlashTime(), kDesktopFlashTime);
    QVERIFY(WaitForRest());
    QCOMPARE(FlashTime(), 0);
    // Neither the caret nor the wait for its rest nor the window's own timers.
    QVERIFY(!m_rest->IsWaiting());
    QCOMPARE(TimersUnder(m_rest.get()), 0);
    QTRY_COMPARE_WITH_TIMEOUT(TimersUnder(&m_windows->Main), 0, kDeadlineMs);

    // The resting caret is drawn: Edit1 without focus differs from it in the
    // caret's place alone.
    const QImage resting = Edit1()->grab().toImage();
    const QRect caret = Edit1()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY(!caret.isEmpty());
    m_windows->Driver.Edit(2)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!Edit1()->hasFocus(), kDeadlineMs);
    const QImage unfocused = Edit1()->grab().toImage();
    QCOMPARE(unfocused.size(), resting.size());
    int differing = 0;
    for (int y = 0; y < resting.height(); ++y) {
        for (int x = 0; x < resting.width(); ++x) {
            if (resting.pixel(x, y) == unfocused.pixel(x, y))
                continue;
            ++differing;
            QVERIFY2(caret.contains(x, y),
                     qPrintable(QStringLiteral("(%1, %2) outside the caret").arg(x).arg(y)));
        }
    }
    QVERIFY(differing > 0);
}

void TestCaretRest::inputMakesItBlinkAgain_data()
{
    QTest::addColumn<int>("input");
    // clang-format off
    QTest::newRow("key press in Edit1")   << int(KeyPress);
    QTest::newRow("mouse press in Edit1") << int(MousePress);
    QTest::newRow("focus moved to Edit2") << int(FocusMoved);
    // clang-format on
}

void TestCaretRest::inputMakesItBlinkAgain()
{
    QFETCH(int, input);
    QVERIFY(WaitForRest());
    QLineEdit *focused = input == FocusMoved ? m_windows->Driver.Edit(2) : Edit1();
    const BlinkCounter blinks(focused);
    QList<int> flashTimes;
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, &blinks,
            [&flashTimes](int milliseconds) { flashTimes << milliseconds; });
    switch (input) {
    case KeyPress:
        QTest::keyClick(focused, Qt::Key_End);
        break;
    case MousePress:
        QTest::mouseClick(focused, Qt::LeftButton, {}, focused->rect().center());
        break;
    default:
        focused->setFocus();
        break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(focused->hasFocus(), kDeadlineMs);
    // It blinks at the desktop's rate, then rests again once input stops.
    QTRY_COMPARE_WITH_TIMEOUT(flashTimes, (QList<int>{kDesktopFlashTime, 0}), kDeadlineMs);
    QVERIFY(blinks.Blinks() > 0);
    QVERIFY(m_rest->IsResting());
    QCOMPARE(TimersUnder(focused), 0);
}

void TestCaretRest::aDesktopWithoutBlinkingKeepsItSteady()
{
    m_rest.reset();
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    m_rest = std::make_unique<CaretRest>(kShortRest);
    QVERIFY(!m_rest->IsWaiting());
    QTest::keyClick(Edit1(), Qt::Key_End);
    QTest::mouseClick(Edit1(), Qt::LeftButton, {}, Edit1()->rect().center());
    QCOMPARE(FlashTime(), 0);
    QVERIFY(!m_rest->IsWaiting());
    QCOMPARE(TimersUnder(Edit1()), 0);
}

void TestCaretRest::theDesktopsFlashTimeComesBackWhenItGoes()
{
    QVERIFY(WaitForRest());
    m_rest.reset();
    QCOMPARE(FlashTime(), kDesktopFlashTime);
    QVERIFY(TimersUnder(Edit1()) > 0);
}

QTEST_MAIN(TestCaretRest)
#include "tst_caret_rest.moc"

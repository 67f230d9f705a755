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

// Long enough that a test sees the caret blink before it rests, short enough
// for a test to wait for.
constexpr auto kShortRest = 300ms;
constexpr int kDeadlineMs = 10000;
constexpr int kDesktopFlashTime = 1000;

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
    QLineEdit *focused = Edit1();
    switch (input) {
    case KeyPress:
        QTest::keyClick(focused, Qt::Key_End);
        break;
    case MousePress:
        QTest::mouseClick(focused, Qt::LeftButton, {}, focused->rect().center());
        break;
    default:
        focused = m_windows->Driver.Edit(2);
        focused->setFocus();
        break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(focused->hasFocus(), kDeadlineMs);
    QVERIFY(!m_rest->IsResting());
    QCOMPARE(FlashTime(), kDesktopFlashTime);
    QVERIFY(m_rest->IsWaiting());
    // The edit blinks: its blink timer runs again.
    QVERIFY(TimersUnder(focused) > 0);
    // And rests again once input stops.
    QVERIFY(WaitForRest());
    QCOMPARE(FlashTime(), 0);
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

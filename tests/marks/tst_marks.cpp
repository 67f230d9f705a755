#include "DialogWatchdog.h"
#include "ProgramWindows.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// What a user sees on resting the mouse on the control: its tooltip, if any.
QString HoverTooltip(QWidget *control)
{
    QToolTip::hideText(); // goes a moment later
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(an earlier tooltip stayed up)");
    const QPoint at = control->rect().center();
    QHelpEvent event(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

class TestMarks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void coefficientsNameThemselvesInTheirHints_data();
    void coefficientsNameThemselvesInTheirHints();
    void markedControlShowsItsReason_data();
    void markedControlShowsItsReason();
    void reasonGoesWithTheControlsMark();
    void reasonLeavesTheProgramsOwnTooltipUp();

private:
    std::unique_ptr<ProgramWindows> m_windows;
    MainWindowDriver *m_driver = nullptr;
    DialogWatchdog m_watchdog;
};

void TestMarks::init()
{
    m_windows = std::make_unique<ProgramWindows>();
    m_driver = &m_windows->Driver;
    QVERIFY(m_windows->ShowMain());
}

void TestMarks::cleanup()
{
    QToolTip::hideText();
    m_windows.reset();
    QVERIFY2(m_watchdog.Unexpected().isEmpty(), qPrintable(m_watchdog.Unexpected().join('\n')));
}

void TestMarks::coefficientsNameThemselvesInTheirHints_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("hint");
    // clang-format off
    QTest::newRow("kTe")        << 24 << "Коефіцієнт допуску еталону: 0,1 ... 0,15";
    QTest::newRow("K")          << 28 << "Коефіцієнт налагодження: 1 ... 1,2";
    QTest::newRow("etalon's")   << 29 << "Похибка виготовлення еталону: 0,01 ... 0,02 мм";
    QTest::newRow("tool's")     << 30 << "Похибка регулювання інструменту: 0,007 ... 0,010 мм";
    QTest::newRow("a measured") << 3  << "";
    // clang-format on
}

void TestMarks::coefficientsNameThemselvesInTheirHints()
{
    QFETCH(int, edit);
    QFETCH(QString, hint);
    QCOMPARE(m_driver->Edit(edit)->toolTip(), hint);
    QCOMPARE(HoverTooltip(m_driver->Edit(edit)), hint);
}

void TestMarks::markedControlShowsItsReason_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("badText");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("goodText");
    QTest::addColumn<QString>("tooltipWhenGood");

    // clang-format off
    QTest::newRow("letter in a measured value") << "Edit3"  << "34.5a" << "недопустимий символ у позиції 5" << "34,55" << "";
    QTest::newRow("smallest diameter emptied")  << "Edit21" << ""      << "поле порожнє" << "34,50" << "";
    QTest::newRow("identification emptied")     << "Edit23" << ""      << "поле порожнє" << "Інженер" << "";
    // A coefficient keeps its name and range below the reason.
    QTest::newRow("k out of range")             << "Edit24" << "0,2"   << "значення поза межами 0,1 … 0,15\nКоефіцієнт допуску еталону: 0,1 ... 0,15" << "0,13" << "Коефіцієнт допуску еталону: 0,1 ... 0,15";
    QTest::newRow("tool error unfinished")      << "Edit30" << "1e"    << "незавершене число\nПохибка регулювання інструменту: 0,007 ... 0,010 мм" << "0,010" << "Похибка регулювання інструменту: 0,007 ... 0,010 мм";
    // clang-format on
}

// The words a screen reader hears are what the mouse shows, from the press
// that marks the control to the press that finds it good.
void TestMarks::markedControlShowsItsReason()
{
    QFETCH(QString, control);
    QFETCH(QString, badText);
    QFETCH(QString, tooltip);
    QFETCH(QString, goodText);
    QFETCH(QString, tooltipWhenGood);

    m_driver->TypeInto(m_driver->Edit(23), QStringLiteral("Інженер"));
    m_driver->PickKind(SurfaceExternal, false);
    auto *edit = m_driver->Find<QLineEdit>(control);
    m_driver->TypeInto(edit, badText);
    m_driver->PressCalculate();
    QCOMPARE(ControlColor(edit), ErrorColor);
    QCOMPARE(HoverTooltip(edit), tooltip);
    QVERIFY(tooltip.startsWith(edit->accessibleDescription()));

    // Typing alone leaves the reason, as it leaves the colour.
    m_driver->TypeInto(edit, goodText);
    QCOMPARE(HoverTooltip(edit), tooltip);
    m_driver->PressCalculate();
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    QCOMPARE(HoverTooltip(edit), tooltipWhenGood);
}

void TestMarks::reasonGoesWithTheControlsMark()
{
    // The list: picking a kind answers its reason.
    QComboBox *kind = m_driver->ComboBox1();
    m_driver->PressCalculate();
    QCOMPARE(HoverTooltip(kind), QStringLiteral("вид поверхні не вибрано"));
    m_driver->PickKind(SurfaceInternal, false);
    QCOMPARE(HoverTooltip(kind), QString());

    // An optional row switched off and on again loses its mark and its reason.
    QLineEdit *row6 = m_driver->Edit(6);
    m_driver->TypeInto(row6, QStringLiteral("x"));
    m_driver->PressCalculate();
    QCOMPARE(HoverTooltip(row6), QStringLiteral("недопустимий символ у позиції 1"));
    QTest::mouseClick(m_driver->Box(1), Qt::LeftButton);
    QTest::mouseClick(m_driver->Box(1), Qt::LeftButton);
    QCOMPARE(ControlColor(row6), WindowColor());
    QCOMPARE(HoverTooltip(row6), QString());
}

// A notice the program shows at a marked edit (a refused paste) is not taken
// down by the mouse moving over the edit; once it is gone, the reason shows.
void TestMarks::reasonLeavesTheProgramsOwnTooltipUp()
{
    QLineEdit *edit = m_driver->Edit(2);
    m_driver->TypeInto(edit, QStringLiteral("x"));
    m_driver->PressCalculate();
    const QString notice = QStringLiteral("Вставлено не все");
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), notice, edit);
    QTRY_VERIFY(QToolTip::isVisible());
    const QPoint at = edit->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &hover);
    QCOMPARE(QToolTip::text(), notice);
    QCOMPARE(HoverTooltip(edit), QStringLiteral("недопустимий символ у позиції 1"));
}

QTEST_MAIN(TestMarks)
#include "tst_marks.moc"

#include "DialogWatchdog.h"
#include "ProgramWindows.h"
#include "mainwindow/AccessibleFeedback.h"
#include "mainwindow/ScreenReaderNotice.h"

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QTest>

#include <memory>
#include <vector>

// What a screen reader gets from the accessible interfaces of the edits and
// the list, and where the focus goes while one listens. Offscreen there is no
// platform to listen; QAccessible::setActive stands in for one. (Offscreen Qt
// hands no accessibility event on, so what is only sent is heard in the
// end-to-end test with Orca.)

namespace {

// Every widget that gets the focus, in order; a screen reader reads each.
class FocusTrail : public QObject
{
public:
    FocusTrail()
    {
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget *, QWidget *now) { Visited.push_back(now); });
    }
    std::vector<QWidget *> Visited;
};

// Counts the events of one type that reach an object.
class EventCounter : public QObject
{
public:
    EventCounter(QObject *watched, QEvent::Type type, int &count) : m_type(type), m_count(count)
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int &m_count;
};

QAccessibleInterface *Accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The text attributes' run at each offset, as "start-end" pieces.
QStringList RunsOf(QAccessibleTextInterface *text)
{
    QStringList runs;
    for (int offset = 0; offset <= text->characterCount(); ++offset) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        runs << QStringLiteral("%1-%2").arg(start).arg(end);
    }
    return runs;
}

} // namespace

class TestScreenReader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void editsGiveTheirTextWhole_data();
    void editsGiveTheirTextWhole();
    void typingThroughTheInterfaceIsTyping();
    void listGivesItsChosenKind();
    void pickedKindTakesItsReasonAway_data();
    void pickedKindTakesItsReasonAway();
    void failedPressTakesTheFocusToTheFirstBadControl_data();
    void failedPressTakesTheFocusToTheFirstBadControl();
    void failedPressInTheBadEditIsSaid();
    void successTakesTheFocusToTheResults();
    void withoutAScreenReaderNothingMoves();

private:
    void Listen() { QAccessible::setActive(true); }

    std::unique_ptr<ProgramWindows> m_windows;
    TForm_Main *m_form = nullptr;
    MainWindowDriver *m_driver = nullptr;
    DialogWatchdog m_watchdog;
};

void TestScreenReader::initTestCase()
{
    QVERIFY(!QAccessible::isActive());
}

void TestScreenReader::init()
{
    m_watchdog.Reset();
    m_windows = std::make_unique<ProgramWindows>();
    m_form = &m_windows->Main;
    m_driver = &m_windows->Driver;
    QVERIFY(m_windows->ShowMain());
}

void TestScreenReader::cleanup()
{
    QAccessible::setActive(false);
    m_windows.reset();
    QVERIFY2(m_watchdog.Unexpected().isEmpty(), qPrintable(m_watchdog.Unexpected().join("; ")));
}

// Qt 6.4 answers an empty run at the offset, which Orca 43 read as a text one
// character short ("34,55" as "34,5", "Інженер" as "Інжене").
void TestScreenReader::editsGiveTheirTextWhole_data()
{
    QTest::addColumn<int>("echo");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("value");

    const int normal = QLineEdit::Normal;
    // clang-format off
    QTest::newRow("measured value")          << normal << "34,55" << "34,55" << "34,55";
    QTest::newRow("Cyrillic identification") << normal << "Інженер" << "Інженер" << "Інженер";
    QTest::newRow("empty")                   << normal << "" << "" << "";
    QTest::newRow("password")                << int(QLineEdit::Password) << "таємне" << "" << "******";
    // clang-format on
}

void TestScreenReader::editsGiveTheirTextWhole()
{
    QFETCH(int, echo);
    QFETCH(QString, typed);
    QFETCH(QString, read);
    QFETCH(QString, value);
    QLineEdit *edit = m_driver->Edit(23);
    edit->setEchoMode(static_cast<QLineEdit::EchoMode>(echo));
    m_driver->TypeInto(edit, typed);
    QAccessibleInterface *iface = Accessible(edit);
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), typed.size());
    QCOMPARE(text->text(0, text->characterCount()), read);
    QCOMPARE(iface->text(QAccessible::Value), value);
    const QString whole = QStringLiteral("0-%1").arg(typed.size());
    QCOMPARE(RunsOf(text), QStringList(typed.size() + 1, whole));
    QCOMPARE(iface->state().passwordEdit, echo != QLineEdit::Normal);
    QVERIFY(iface->state().editable);
}

// An edit filled through the interface runs the program's handlers, as typing does.
void TestScreenReader::typingThroughTheInterfaceIsTyping()
{
    m_driver->CalculateExample();
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    QAccessibleEditableTextInterface *editable =
        Accessible(m_driver->Edit(3))->editableTextInterface();
    QVERIFY(editable != nullptr);
    editable->replaceText(3, 5, QStringLiteral("60"));
    QCOMPARE(m_driver->Edit(3)->text(), QStringLiteral("34,60"));
    QCOMPARE(m_driver->ResultState(), QStringLiteral("withdrawn"));
}

// Qt 6.4 gives a combo box's chosen item over AT-SPI only as its name, which
// Orca 43 does not read as the value: the box gives it as its text as well.
void TestScreenReader::listGivesItsChosenKind()
{
    QComboBox *kind = m_driver->ComboBox1();
    QAccessibleInterface *iface = Accessible(kind);
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 0);
    QVERIFY(iface->state().expandable);
    QVERIFY(!iface->state().expanded);

    m_driver->PickKind(SurfaceInternal, false);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("внутрішня"));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("внутрішня"));
    QCOMPARE(RunsOf(text), QStringList(10, QStringLiteral("0-9")));

    // Its list stays its one child, and knows its parent.
    QCOMPARE(iface->childCount(), 1);
    QAccessibleInterface *list = iface->child(0);
    QCOMPARE(list->object(), kind->view());
    QCOMPARE(iface->indexOfChild(list), 0);
    QCOMPARE(list->parent()->object(), kind);
    kind->showPopup();
    QVERIFY(iface->state().expanded);
    kind->hidePopup();
}

// "вид поверхні не вибрано" no longer holds once a kind is picked, whatever
// the colour says until the next press.
void TestScreenReader::pickedKindTakesItsReasonAway_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("arrow key in the closed list") << false;
    QTest::newRow("click in the open list") << true;
}

void TestScreenReader::pickedKindTakesItsReasonAway()
{
    QFETCH(bool, byMouse);
    QComboBox *kind = m_driver->ComboBox1();
    m_driver->PressCalculate();
    QCOMPARE(Accessible(kind)->text(QAccessible::Description),
             QStringLiteral("вид поверхні не вибрано"));
    QCOMPARE(Accessible(m_driver->Edit(23))->text(QAccessible::Description),
             QStringLiteral("поле порожнє"));
    m_driver->PickKind(SurfaceExternal, byMouse);
    QCOMPARE(kind->currentIndex(), SurfaceExternal);
    QCOMPARE(Accessible(kind)->text(QAccessible::Description), QString());
    // The other reasons stay until the next press, as their colours do.
    QCOMPARE(Accessible(m_driver->Edit(23))->text(QAccessible::Description),
             QStringLiteral("поле порожнє"));
}

void TestScreenReader::failedPressTakesTheFocusToTheFirstBadControl_data()
{
    QTest::addColumn<QStringList>("texts"); // "EditN=text"
    QTest::addColumn<bool>("pickKind");
    QTest::addColumn<QString>("focused");

    // The Tab order: the series, then the list, the limits, the identification, the coefficients.
    // clang-format off
    QTest::newRow("a letter in D'e 1")                           << QStringList{"Edit1=34,5a", "Edit23=Інженер"} << true << "Edit1";
    QTest::newRow("at start: the list before the identification") << QStringList{} << false << "ComboBox1";
    QTest::newRow("series 2 before the list")                    << QStringList{"Edit14="} << false << "Edit14";
    QTest::newRow("largest limit before the identification")     << QStringList{"Edit22=x"} << true << "Edit22";
    QTest::newRow("last coefficient")                            << QStringList{"Edit30=1", "Edit23=Інженер"} << true << "Edit30";
    // clang-format on
}

void TestScreenReader::failedPressTakesTheFocusToTheFirstBadControl()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, pickKind);
    QFETCH(QString, focused);
    for (const QString &text : texts) {
        const QStringList parts = text.split(QLatin1Char('='));
        m_driver->TypeInto(m_driver->Find<QLineEdit>(parts[0]), parts[1]);
    }
    if (pickKind)
        m_driver->PickKind(SurfaceExternal, false);
    Listen();
    TBitBtn *calculate = m_driver->BitBtn1();
    calculate->setFocus();
    QTest::keyClick(calculate, Qt::Key_Space);
    QCOMPARE(m_driver->ResultState(), QStringLiteral("withdrawn"));
    QWidget *control = m_driver->Find(focused);
    QCOMPARE(QApplication::focusWidget(), control);
    QVERIFY(!Accessible(control)->text(QAccessible::Description).isEmpty());
    // As after a Tab: the bad text is selected, ready to be typed over.
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        QCOMPARE(edit->selectedText(), edit->text());
}

// Enter pressed in the one bad edit: the focus is there already, and a
// screen reader reads only a control that gets it anew; what the press found
// is said by a notice that nobody sees.
void TestScreenReader::failedPressInTheBadEditIsSaid()
{
    m_driver->CalculateExample(); // from now on Enter presses Calculate
    QLineEdit *edit = m_driver->Edit(3);
    m_driver->TypeInto(edit, QStringLiteral("34,5.5"));
    Listen();
    FocusTrail trail;
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(m_driver->ResultState(), QStringLiteral("withdrawn"));
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(trail.Visited.empty());

    auto *notice = m_form->findChild<ScreenReaderNotice *>();
    QVERIFY(notice != nullptr);
    const QString said =
        QStringLiteral("Не розраховано. D'e 3, мм: недопустимий символ у позиції 5.");
    QCOMPARE(Accessible(m_driver->BitBtn1())->text(QAccessible::Description), said);
    QAccessibleInterface *iface = Accessible(notice);
    QCOMPARE(iface->role(), QAccessible::Notification);
    QCOMPARE(iface->text(QAccessible::Name), said);
    QVERIFY(notice->isVisible());
    QVERIFY(notice->size().isEmpty());

    // The same press again: shown anew, so that it is said again.
    int shown = 0;
    EventCounter counter(notice, QEvent::Show, shown);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(shown, 1);
}

void TestScreenReader::successTakesTheFocusToTheResults()
{
    auto *results = m_driver->Find<QGroupBox>(QStringLiteral("GroupBox7"));
    m_driver->TypeInto(m_driver->Edit(23), QStringLiteral("Інженер"));
    m_driver->PickKind(SurfaceExternal, false);
    Listen();
    TBitBtn *calculate = m_driver->BitBtn1();
    calculate->setFocus();
    FocusTrail trail;
    QTest::keyClick(calculate, Qt::Key_Space);
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    // Straight there: the focus did not fall to D'e 1 first as Calculate disabled itself.
    QCOMPARE(trail.Visited, std::vector<QWidget *>{results});
    QVERIFY(Accessible(results)->text(QAccessible::Description).startsWith("Розраховано. "));

    // The results stand in the Tab order between the last coefficient and the diagram button.
    QTest::keyClick(results, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_driver->BitBtn2());
    QTest::keyClick(m_driver->BitBtn2(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), results);
    QTest::keyClick(results, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), m_driver->Edit(30));

    // Withdrawn, they leave it again.
    m_driver->TypeInto(m_driver->Edit(30), QStringLiteral("0,009"));
    QCOMPARE(results->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(m_driver->Edit(30), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), calculate);
}

// Without assistive technology every press leaves the focus as Qt moves it.
void TestScreenReader::withoutAScreenReaderNothingMoves()
{
    TBitBtn *calculate = m_driver->BitBtn1();
    calculate->setFocus();
    QTest::keyClick(calculate, Qt::Key_Space);
    QCOMPARE(m_driver->ResultState(), QStringLiteral("withdrawn"));
    QCOMPARE(QApplication::focusWidget(), calculate);

    m_driver->TypeInto(m_driver->Edit(23), QStringLiteral("Інженер"));
    m_driver->PickKind(SurfaceExternal, false);
    calculate->setFocus();
    QTest::keyClick(calculate, Qt::Key_Space);
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    QCOMPARE(QApplication::focusWidget(), m_driver->Edit(1));
    QCOMPARE(m_driver->Find(QStringLiteral("GroupBox7"))->focusPolicy(), Qt::NoFocus);
    QCOMPARE(m_form->findChild<ScreenReaderNotice *>(), nullptr);
}

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"

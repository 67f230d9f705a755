#include "DialogWatchdog.h"
#include "MainWindowDriver.h"
#include "ProgramWindows.h"
#include "diagramwindow/Grafika.h"
#include "example/WorkedExample.h"
#include "mainwindow/ControlColor.h"
#include "mainwindow/Main.h"
#include "widgets/ClassicStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QRect>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The two fields an unmarked edit can have: button face while disabled, white while enabled. They
// are compared for exact equality with grabbed pixels, so the style must paint these very values,
// with no shading.
const QColor kFace(240, 240, 240);
const QColor kWhite(255, 255, 255);

// Extent [left, right) of run `run` of two or more spaces of `text` written
// with `metrics` from `left`.
std::pair<int, int> SpaceRunOf(const QFontMetrics &metrics, int left, const QString &text, int run)
{
    // Counts the runs of two or more spaces met so far. In "D        = D     + 3S" the gap after
    // the first D is run 0, the single space after "=" is passed over, and the gap after the
    // second D is run 1.
    int seen = 0;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i;
        while (end < text.size() && text.at(end) == u' ')
            ++end;
        // The length test comes first, so a single space between words does not advance the
        // counter. Both edges are then measured as the width of the whole text before them, not as
        // a sum of single characters.
        if (end - i >= 2 && seen++ == run)
            return {left + metrics.horizontalAdvance(text.left(i)),
                    left + metrics.horizontalAdvance(text.left(end))};
        // When no space stands at i, end equals i, and the step of one character keeps the loop
        // from standing still.
        i = end > i ? end : i + 1;
    }
    // Returned when the text has no such run. It is an empty extent, which the caller detects by
    // left not being less than right.
    return {0, 0};
}

// Paints the widget afresh into an image with grab() and reads one point of it. The point is in
// the widget's own coordinates, which match image pixels at a device pixel ratio of 1. Each call
// renders the whole widget again.
QColor PixelOf(QWidget *widget, QPoint at)
{
    return widget->grab().toImage().pixelColor(at);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Run before each test function, and again for each of its data rows, so a row starts from
    // fresh windows and cannot see what an earlier one typed.
    void init();
    void cleanup();

    void layoutAtStartBeforeAnyTick();
    void shownAtDesignedPlaceWithFocusInEdit1();
    void firstPressMarksOnlyIdentificationAndKind();
    void workedExample_data();
    void workedExample();
    void anyChangeWithdrawsTheResults_data();
    void anyChangeWithdrawsTheResults();
    void settingTheSameValueRunsNoHandler_data();
    void settingTheSameValueRunsNoHandler();
    void optionalRowsSwitchAsAChain_data();
    void optionalRowsSwitchAsAChain();
    void ticksRepairAChangeFromAnyRoute_data();
    void ticksRepairAChangeFromAnyRoute();
    void togglingARowRunsItsHandlersInOrder();
    void editsPaintEveryPixelOfTheirRectangle();
    void switchingARowRemovesItsMarkOnly();
    void clearButtonsEmptyTheirSeries_data();
    void clearButtonsEmptyTheirSeries();
    void formulaFollowsTheSurfaceKind_data();
    void formulaFollowsTheSurfaceKind();
    void formulaFollowsAKindSetByTheProgram();
    void tabVisitsTheControlsInOrder_data();
    void tabVisitsTheControlsInOrder();
    void sizeNeverChanges_data();
    void sizeNeverChanges();
    void overflowShowsTheErrorBoxAndCarriesOn_data();
    void overflowShowsTheErrorBoxAndCarriesOn();
    void piecesLieInTheirRunsOfSpaces_data();
    void piecesLieInTheirRunsOfSpaces();
    void everyControlAtItsDesignedPlace_data();
    void everyControlAtItsDesignedPlace();
    void symbolsLieInTheGroupCaptions_data();
    void symbolsLieInTheGroupCaptions();
    void enterPressesCalculateOnlyAfterTheFirstSuccess();
    void enterOnEachKindOfControl_data();
    void enterOnEachKindOfControl();
    void wheelPicksAKindOnlyInTheFocusedList_data();
    void wheelPicksAKindOnlyInTheFocusedList();
    void diagramButtonOpensTheDiagramModally();
    void diagramClosesWithEscapeAsWithItsFrame_data();
    void diagramClosesWithEscapeAsWithItsFrame();
    void lastCalculationIsWhatTheLabelsShow();

private:
    MainWindowDriver &Ui() { return *m_driver; }
    // The tests that count ticks give them by hand. A change starts its timer
    // again, so the timers' own timeouts are kept from the handlers instead.
    void StopTimers()
    {
        for (const char *name : {"Timer1", "Timer2", "Timer3"})
            m_form->findChild<QTimer *>(QLatin1String(name))->blockSignals(true);
    }

    // Owns the main window, the diagram window and the driver. The two raw pointers below point
    // into it and hold nothing themselves, so they are set again whenever it is replaced.
    std::unique_ptr<ProgramWindows> m_windows;
    TForm_Main *m_form = nullptr;
    MainWindowDriver *m_driver = nullptr;
    // Lives as long as the test object, unlike the windows, so cleanup() has to reset it or one
    // test's dialogs would be charged to the next.
    DialogWatchdog m_watchdog;
};

// Builds the windows first and then takes the addresses of the parts inside them. If showing the
// main window fails, QtTest skips the test function that would have followed.
void TestMainWindow::init()
{
    m_windows = std::make_unique<ProgramWindows>();
    m_form = &m_windows->Main;
    m_driver = &m_windows->Driver;
    QVERIFY(m_windows->ShowMain());
}

void TestMainWindow::cleanup()
{
    // The windows go first, while the watchdog is still listening, so a dialog raised during their
    // destruction is counted as well.
    m_windows.reset();
    const QStringList unexpected = m_watchdog.Unexpected();
    // The list is copied and the watchdog reset before the check, because QVERIFY2 returns from
    // the function on failure and the reset would then be skipped.
    m_watchdog.Reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

void TestMainWindow::layoutAtStartBeforeAnyTick()
{
    // A window of its own that never meets the event loop: no timer has ticked.
    TForm_Main form;
    const MainWindowDriver ui(form);
    QCOMPARE(form.windowTitle(), QStringLiteral("Vornisk"));
    QCOMPARE(form.size(), QSize(873, 680));
    // A frame with every button: no fixed size tells the window manager to
    // drop maximise; the window refuses the changes itself.
    const Qt::WindowFlags frame = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                  Qt::WindowCloseButtonHint;
    QCOMPARE(form.windowFlags() & frame, frame);
    QCOMPARE(form.windowType(), Qt::Window);
    QVERIFY(form.minimumSize() != form.maximumSize());
    QCOMPARE(form.AdjustmentData().n_Di, 5);
    QVERIFY(form.Kind() == SurfaceKind::None);
    QCOMPARE(ui.ComboBox1()->currentText(), QString());
    QVERIFY(!ui.ComboBox1()->isEditable());
    QCOMPARE(ui.ComboBox1()->itemText(0), QStringLiteral("зовнішня"));
    QCOMPARE(ui.ComboBox1()->itemText(1), QStringLiteral("внутрішня"));
    QCOMPARE(ui.ResultState(), QStringLiteral("withdrawn"));
    QCOMPARE(ui.Label("Label88")->text(), QStringLiteral("D        = D     + 3S"));
    QCOMPARE(ui.Label("Label89")->text(), QStringLiteral("нм"));

    // No change handler ran while the window was built: the texts of rows 6 stay.
    const std::array<const char *, 31> texts = {
        "",      "34,55", "34,53", "34,55", "34,55", "34,55", "34,55", "",      "",     "", "",
        "34,56", "34,53", "34,52", "34,54", "34,57", "34,58", "",      "",      "",     "", "34,50",
        "34,60", "",      "0,13",  "",      "",      "",      "1,1",   "0,015", "0,010"};
    for (int n = 1; n <= 30; ++n) {
        if (n >= 25 && n <= 27)
            continue;
        QLineEdit *edit = ui.Edit(n);
        const bool optionalOff = (n >= 7 && n <= 10) || (n >= 17 && n <= 20);
        QCOMPARE(edit->text(), QString::fromUtf8(texts[static_cast<std::size_t>(n)]));
        QCOMPARE(edit->isEnabled(), !optionalOff);
        QCOMPARE(ControlColor(edit), optionalOff ? kFace : kWhite);
        QCOMPARE(edit->toolTip().isEmpty(), n != 24 && n < 28);
    }
    QCOMPARE(ui.Edit(29)->toolTip(),
             QStringLiteral("Похибка виготовлення еталону: 0,01 ... 0,02 мм"));

    // Series 2 starts with all its later boxes enabled; the first tick of Timer2 disables them.
    const std::array<bool, 11> enabledAtStart = {false, true, true, false, false, false,
                                                 true,  true, true, true,  true};
    for (int n = 1; n <= 10; ++n) {
        QCOMPARE(ui.Box(n)->isChecked(), n == 1 || n == 6);
        QCOMPARE(ui.Box(n)->isEnabled(), enabledAtStart[static_cast<std::size_t>(n)]);
    }
    form.Timer1Timer();
    form.Timer2Timer();
    for (int n = 1; n <= 10; ++n)
        QCOMPARE(ui.Box(n)->isEnabled(), n == 1 || n == 2 || n == 6 || n == 7);
    QCOMPARE(ui.Edit(6)->text(), QStringLiteral("34,55"));
    QCOMPARE(ui.Edit(16)->text(), QStringLiteral("34,58"));
}

// Checks the window that init() has shown. Position and focus depend on it being on screen and
// active, so they cannot be tested on the hidden form of the test above.
void TestMainWindow::shownAtDesignedPlaceWithFocusInEdit1()
{
    QCOMPARE(m_form->pos(), QPoint(223, 6));
    QCOMPARE(QApplication::focusWidget(), Ui().Edit(1));
    QVERIFY(!m_form->windowIcon().isNull());
    // The window and the labels paint the classic button face; formulas are 16 px, the rest 11 px.
    QCOMPARE(PixelOf(m_form, QPoint(2, 2)), kFace);
    // Read from the fonts themselves rather than from the screen. The sizes matter for other tests
    // too, because the widths of the formulas and the places of their pieces follow from them.
    QCOMPARE(m_form->font().pixelSize(), 11);
    QCOMPARE(Ui().Label("Label88")->font().pixelSize(), 16);
    QCOMPARE(Ui().Label("Lbl_T")->font().pixelSize(), 16);
    QCOMPARE(Ui().Label("Label89")->font().pixelSize(), 11);
    // QFontInfo tells which font was really found, not which was asked for. With a substitute face
    // the glyph widths would differ, and the tests that measure text against designed places could
    // fail for that reason alone.
    QCOMPARE(QFontInfo(Ui().Label("Label88")->font()).family(), QStringLiteral("Liberation Sans"));
}

void TestMainWindow::firstPressMarksOnlyIdentificationAndKind()
{
    // At this point the identification is empty and no kind is picked, while the other required
    // inputs hold their starting values. The press must therefore mark exactly these two.
    Ui().PressCalculate();
    QCOMPARE(Ui().ResultState(), QStringLiteral("withdrawn"));
    for (int n = 1; n <= 30; ++n) {
        if (n >= 25 && n <= 27)
            continue;
        const bool optionalOff = (n >= 7 && n <= 10) || (n >= 17 && n <= 20);
        // The disabled edits are empty as well, yet must keep the button face: an optional row
        // that is off is not checked for input.
        QCOMPARE(ControlColor(Ui().Edit(n)), n == 23 ? ErrorColor : optionalOff ? kFace : kWhite);
    }
    QCOMPARE(ControlColor(Ui().ComboBox1()), ErrorColor);

    // The marks show on screen: inside the closed list, the identification and a disabled row.
    m_form->setFocus(); // a focused list paints its field in the highlight colour
    // The sampled points must hit plain field, since the colours are compared exactly. The list,
    // Edit23 and Edit7 show no text, so y = 10 will do; Edit6 holds "34,55", and its point lies
    // higher, at y = 3.
    QCOMPARE(PixelOf(Ui().ComboBox1(), QPoint(6, 10)), ErrorColor);
    QCOMPARE(PixelOf(Ui().Edit(23), QPoint(100, 10)), ErrorColor);
    QCOMPARE(PixelOf(Ui().Edit(7), QPoint(40, 10)), kFace);
    QCOMPARE(PixelOf(Ui().Edit(6), QPoint(40, 3)), kWhite);
}

// Both kinds, each picked with the keyboard and with the mouse. The way of picking must make no
// difference, so the two rows of a kind share one list of expected texts.
void TestMainWindow::workedExample_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<QStringList>("texts");
    // InStepOrder() brings the example's texts into the order in which ResultTexts() reads the
    // labels, so that the two lists can be compared entry by entry.
    const QStringList external =
        MainWindowDriver::InStepOrder(WorkedExampleTexts(SurfaceKind::External));
    const QStringList internal =
        MainWindowDriver::InStepOrder(WorkedExampleTexts(SurfaceKind::Internal));
    QTest::newRow("external picked with the keyboard") << 0 << false << external;
    QTest::newRow("external picked with the mouse") << 0 << true << external;
    QTest::newRow("internal picked with the keyboard") << 1 << false << internal;
    QTest::newRow("internal picked with the mouse") << 1 << true << internal;
}

void TestMainWindow::workedExample()
{
    QFETCH(int, kind);
    QFETCH(bool, byMouse);
    QFETCH(QStringList, texts);
    Ui().TypeInto(Ui().Edit(23), QStringLiteral("Петренко П. П."));
    Ui().PickKind(kind, byMouse);
    QVERIFY(m_form->Kind() == SurfaceKindFromIndex(kind));
    // Picking a kind completes the inputs but calculates nothing; results appear only through the
    // press that follows.
    QCOMPARE(Ui().ResultState(), QStringLiteral("withdrawn"));
    Ui().PressCalculate();

    QCOMPARE(Ui().ResultTexts(), texts);
    QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));
    // The first success makes Calculate the default button. The tests of the Enter key build on
    // this.
    QVERIFY(Ui().BitBtn1()->isDefault());
    // The number of rows of series 1 that took part: the five required ones and row 6, whose box
    // is checked from the start.
    QCOMPARE(m_form->AdjustmentData().n_Di, 6);
    for (const QString &name : MainWindowDriver::StepLabelNames()) {
        QLabel *label = Ui().Label(name);
        QVERIFY2(label->isVisible(), qPrintable(name));
        // Sized to its new text: its designed box grows or shrinks with the
        // text, and the whole text shows.
        const QFontMetricsF metrics(label->font());
        // The designed box is 79 pixels wide for the caption "= 0,123 мм", and a label must differ
        // from that by as much as its text does. A text 6.4 pixels wider gives qRound(6.4) = 6 and
        // a width of 85. The difference is rounded once, after the subtraction.
        const qreal growth = metrics.horizontalAdvance(label->text()) -
                             metrics.horizontalAdvance(QStringLiteral("= 0,123 мм"));
        QCOMPARE(label->width(), 79 + qRound(growth));
        // The right edge of the drawn glyphs, not of the advance, must lie inside the label, or
        // the last letter would be cut.
        QVERIFY(metrics.tightBoundingRect(label->text()).right() <= label->width());
    }
    QCOMPARE(ControlColor(Ui().Edit(23)), kWhite);
    QCOMPARE(ControlColor(Ui().ComboBox1()), kWhite);
}

// The ways of changing an input that anyChangeWithdrawsTheResults() tries, one per data row. A new
// value needs a row in the data function and a case in the switch. Without the case nothing would
// be changed, the results would stay shown and the row would fail.
enum class Change
{
    TypeInSeries1,
    TypeInSeries2,
    TypeIdentification,
    TypeCoefficient,
    EraseCoefficient,
    RowOff,
    RowOn,
    PickOtherKind,
    PickSameKind,
    ClearSeries1,
    TextSetByProgram,
    BoxSetByProgram,
};

// Picking the same kind again is expected to withdraw the results too, because it is an act of the
// user. Setting the list to its own index from code is not; settingTheSameValueRunsNoHandler()
// covers that side.
void TestMainWindow::anyChangeWithdrawsTheResults_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("typing in series 1") << Change::TypeInSeries1;
    QTest::newRow("typing in series 2") << Change::TypeInSeries2;
    QTest::newRow("typing in the identification") << Change::TypeIdentification;
    QTest::newRow("typing in a coefficient") << Change::TypeCoefficient;
    QTest::newRow("erasing a coefficient") << Change::EraseCoefficient;
    QTest::newRow("switching row 6 off") << Change::RowOff;
    QTest::newRow("switching row 7 on") << Change::RowOn;
    QTest::newRow("picking the other kind") << Change::PickOtherKind;
    QTest::newRow("picking the same kind again") << Change::PickSameKind;
    QTest::newRow("clear button of series 1") << Change::ClearSeries1;
    QTest::newRow("text set by the program") << Change::TextSetByProgram;
    QTest::newRow("check box set by the program") << Change::BoxSetByProgram;
}

void TestMainWindow::anyChangeWithdrawsTheResults()
{
    QFETCH(Change, change);
    Ui().CalculateExample();
    QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));
    // Kept from before the change, so the end of the test can show that withdrawing leaves the
    // label texts as they were.
    const QStringList texts = Ui().ResultTexts();

    switch (change) {
    case Change::TypeInSeries1:
        QTest::keyClicks(Ui().Edit(3), "1");
        break;
    case Change::TypeInSeries2:
        QTest::keyClicks(Ui().Edit(11), "7");
        break;
    case Change::TypeIdentification:
        // QTest::keyClicks() sends characters as Latin-1, and "ї" is not among them, so the
        // driver's own typing is used here.
        MainWindowDriver::Type(Ui().Edit(23), "ї");
        break;
    case Change::TypeCoefficient:
        QTest::keyClicks(Ui().Edit(30), "0");
        break;
    case Change::EraseCoefficient:
        // Puts the cursor behind the last character without selecting anything. With the cursor at
        // the start, Backspace would delete nothing and the edit would report no change.
        Ui().Edit(24)->end(false);
        QTest::keyClick(Ui().Edit(24), Qt::Key_Backspace);
        break;
    case Change::RowOff:
        QTest::mouseClick(Ui().Box(1), Qt::LeftButton);
        break;
    case Change::RowOn:
        QTest::mouseClick(Ui().Box(7), Qt::LeftButton);
        break;
    case Change::PickOtherKind:
        // CalculateExample() without an argument leaves the external kind picked, so this is the
        // other one, and the case below picks the same one a second time.
        Ui().PickKind(SurfaceInternal, true);
        break;
    case Change::PickSameKind:
        Ui().PickKind(SurfaceExternal, true);
        break;
    case Change::ClearSeries1:
        QTest::mouseClick(Ui().Find<QPushButton>("Button1"), Qt::LeftButton);
        break;
    case Change::TextSetByProgram:
        // The text has to differ from the one already there. QLineEdit sends no change signal for
        // an equal text, and the results would then rightly stay.
        Ui().Edit(21)->setText("34,49");
        break;
    case Change::BoxSetByProgram:
        // CheckBox6 is checked at the start, so this really switches row 6 of series 2 off,
        // without a click.
        Ui().Box(6)->setChecked(false);
        break;
    }
    QCOMPARE(Ui().ResultState(), QStringLiteral("withdrawn"));
    QCOMPARE(Ui().ResultTexts(), texts);  // hidden, not rewritten
    QVERIFY(Ui().BitBtn1()->isDefault()); // the default role stays for the rest of the run
}

void TestMainWindow::settingTheSameValueRunsNoHandler_data()
{
    // The value column is read according to the control: the text for an edit, "on" or "off" for a
    // check box, an index for the list. Each value must equal what the control holds after
    // CalculateExample(), or the row would test a real change.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    // clang-format off
    QTest::newRow("edit given its own text")     << "Edit1" << "34,55";
    QTest::newRow("empty optional edit emptied") << "Edit7" << "";
    QTest::newRow("checked box checked")         << "CheckBox1" << "on";
    QTest::newRow("unchecked box unchecked")     << "CheckBox2" << "off";
    QTest::newRow("list given its own index")    << "ComboBox1" << "0";
    // clang-format on
}

void TestMainWindow::settingTheSameValueRunsNoHandler()
{
    QFETCH(QString, control);
    QFETCH(QString, value);
    Ui().CalculateExample();
    QWidget *widget = Ui().Find(control);
    // The casts choose how the value is applied. Whatever is neither an edit nor a check box is
    // taken to be the list, so a row for another kind of control would need a branch of its own.
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        edit->setText(value);
    else if (auto *box = qobject_cast<QCheckBox *>(widget))
        box->setChecked(value == "on");
    else
        Ui().ComboBox1()->setCurrentIndex(value.toInt()); // only the user's pick is a change
    QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));
    // Edit6 is the edit that CheckBox1 switches, and switching empties it. Finding its text in
    // place shows that the row's handler did not run either.
    QCOMPARE(Ui().Edit(6)->text(), QStringLiteral("34,55"));
}

// The first box and first edit of a chain. Row 6 + r of the series then has box firstBox + r and
// edit firstEdit + r: for series 2 and r = 2 that is CheckBox8 and Edit18, in row 8.
void TestMainWindow::optionalRowsSwitchAsAChain_data()
{
    QTest::addColumn<int>("firstBox");
    QTest::addColumn<int>("firstEdit");
    QTest::newRow("series 1") << 1 << 6;
    QTest::newRow("series 2") << 6 << 16;
}

void TestMainWindow::optionalRowsSwitchAsAChain()
{
    QFETCH(int, firstBox);
    QFETCH(int, firstEdit);
    StopTimers();
    // The box number decides which handler is the tick of this chain: Timer1 serves series 1 and
    // Timer2 serves series 2.
    const auto tick = [&] { firstBox == 1 ? m_form->Timer1Timer() : m_form->Timer2Timer(); };
    // Brings the chain to rest before the first check. Series 2 starts with its later boxes
    // enabled, and without this tick the check that the next box is still closed could fail.
    tick();

    // Switching rows 7 to 10 on, one after another; each opens the next box a tick later.
    for (int r = 1; r <= 4; ++r) {
        QCheckBox *box = Ui().Box(firstBox + r);
        QLineEdit *edit = Ui().Edit(firstEdit + r);
        QVERIFY(box->isEnabled());
        // Row 10 has no successor. For series 1, firstBox + r + 1 would be 1 + 4 + 1 = 6 there,
        // the first box of the other series, which is enabled.
        if (r < 4)
            QVERIFY(!Ui().Box(firstBox + r + 1)->isEnabled());
        // Results must be showing before the click, or the withdrawal checked after it would prove
        // nothing. The calculation succeeds because the rows opened in earlier rounds were given
        // values.
        Ui().CalculateExample();
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(Ui().ResultState(), QStringLiteral("withdrawn"));
        // The click alone opens the edit, empty and white. The tick further down is needed only
        // for the next box.
        QVERIFY(edit->isEnabled());
        QCOMPARE(edit->text(), QString());
        QCOMPARE(ControlColor(edit), kWhite);
        // Gives 34,51 to 34,54 for rows 7 to 10. An open row left empty would make the next
        // calculation fail.
        Ui().TypeInto(edit, QStringLiteral("34,5%1").arg(r));
        tick();
    }
    Ui().PressCalculate();
    QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));
    // n_Di counts the rows of series 1. With that chain fully on it is 10; when series 2 was
    // switched instead, series 1 still has rows 1 to 6, so it is 6.
    QCOMPARE(m_form->AdjustmentData().n_Di, firstBox == 1 ? 10 : 6);

    // Switching row 6 off empties and disables its edit at once; the rest of the chain follows in
    // one tick.
    QTest::mouseClick(Ui().Box(firstBox), Qt::LeftButton);
    QCOMPARE(Ui().ResultState(), QStringLiteral("withdrawn"));
    QVERIFY(!Ui().Edit(firstEdit)->isEnabled());
    QCOMPARE(Ui().Edit(firstEdit)->text(), QString());
    // The click acts on its own row only. The box of row 7 is still checked here and is switched
    // off by the tick that follows.
    QVERIFY(Ui().Box(firstBox + 1)->isChecked());
    tick();
    // The first box has no predecessor to depend on, so it stays enabled and the user can switch
    // the chain on again.
    QVERIFY(Ui().Box(firstBox)->isEnabled());
    for (int r = 0; r <= 4; ++r) {
        QLineEdit *edit = Ui().Edit(firstEdit + r);
        QVERIFY(!edit->isEnabled());
        QCOMPARE(edit->text(), QString());
        QCOMPARE(ControlColor(edit), kFace);
        // Box 0 of the chain was unchecked by the click and checked just above; the rest must be
        // both unchecked and closed after a single tick, however long the chain was.
        if (r > 0) {
            QVERIFY(!Ui().Box(firstBox + r)->isChecked());
            QVERIFY(!Ui().Box(firstBox + r)->isEnabled());
        }
    }
}

// The timers skip the ticks on which nothing they read has changed; a change
// made by the program or from outside, with or without a signal, must still
// be seen by the next tick.
void TestMainWindow::ticksRepairAChangeFromAnyRoute_data()
{
    QTest::addColumn<int>("firstBox");
    QTest::addColumn<QString>("route");
    // Three routes for each of the two series. The route text is both the row name and the key by
    // which the test picks its branch, so the strings here and there must agree.
    for (int firstBox : {1, 6}) {
        const QString series = firstBox == 1 ? "series 1: " : "series 2: ";
        for (const char *route :
             {"enable a later box", "check a disabled box", "uncheck the first box"})
            QTest::newRow(qPrintable(series + route)) << firstBox << QString(route);
    }
}

void TestMainWindow::ticksRepairAChangeFromAnyRoute()
{
    QFETCH(int, firstBox);
    QFETCH(QString, route);
    StopTimers();
    const auto tick = [&] { firstBox == 1 ? m_form->Timer1Timer() : m_form->Timer2Timer(); };
    // Rows 6 and 7 on, the rest off; a few ticks at rest first.
    tick();
    QTest::mouseClick(Ui().Box(firstBox + 1), Qt::LeftButton);
    // Ticks with nothing to do let the skipping set in. Only then does the change below show that
    // a skipped state is noticed to be out of date.
    for (int i = 0; i < 3; ++i)
        tick();
    // Row 7 is on, so the box of row 8 is open and that of row 9 closed. The branches below
    // disturb this state in three ways.
    QVERIFY(Ui().Box(firstBox + 2)->isEnabled());
    QVERIFY(!Ui().Box(firstBox + 3)->isEnabled());

    if (route == "enable a later box") {
        // Opens the box of row 10 although row 9 is off. QWidget has no signal for a change of the
        // enabled state, so a tick that relied on signals alone would miss this one.
        Ui().Box(firstBox + 4)->setEnabled(true);
        tick();
        QVERIFY(!Ui().Box(firstBox + 4)->isEnabled());
    } else if (route == "check a disabled box") {
        // Checks the box of row 9, which is closed because row 8 is off. The tick must take the
        // check away again.
        Ui().Box(firstBox + 3)->setChecked(true);
        tick();
        QVERIFY(!Ui().Box(firstBox + 3)->isChecked());
    } else {
        // Switches row 6 off from code, with no click. One tick must then switch row 7 off and
        // close its box, just as after a click.
        Ui().Box(firstBox)->setChecked(false);
        tick();
        QVERIFY(!Ui().Box(firstBox + 1)->isChecked());
        QVERIFY(!Ui().Box(firstBox + 1)->isEnabled());
    }
    // The other chain is not touched by this one's ticks.
    const int otherFirst = firstBox == 1 ? 6 : 1;
    QVERIFY(Ui().Box(otherFirst)->isEnabled());
}

// Sets the index from code instead of picking an item, so the form of the formula has to follow
// from what Timer3Timer() reads in the list. The timers are stopped to make each change of form
// belong to one known tick.
void TestMainWindow::formulaFollowsAKindSetByTheProgram()
{
    StopTimers();
    // No kind is picked yet, and in that state the formula has its external form. The text read
    // after this tick can therefore be compared with the one after the return to the external
    // kind.
    m_form->Timer3Timer();
    const QString external = Ui().Label("Label88")->text();
    Ui().ComboBox1()->setCurrentIndex(SurfaceInternal);
    m_form->Timer3Timer();
    QVERIFY(Ui().Label("Label88")->text() != external);
    QCOMPARE(Ui().Label("Label89")->text(), QStringLiteral("нб"));
    Ui().ComboBox1()->setCurrentIndex(SurfaceExternal);
    m_form->Timer3Timer();
    QCOMPARE(Ui().Label("Label88")->text(), external);
}

// The edits are marked as painting their whole rectangle, so nothing beneath
// is painted for them: a pixel an edit leaves unpainted would show garbage.
// Rendered without any background over a colour no edit uses, none of it may
// show through, in every look an edit takes.
void TestMainWindow::editsPaintEveryPixelOfTheirRectangle()
{
    // A colour that differs from the white, the button face and the error mark. An image format
    // without alpha keeps it exact, so an untouched pixel can be found by equality.
    const QColor sentinel(255, 0, 255);
    const auto uncovered = [&](QLineEdit *edit) {
        QImage image(edit->size(), QImage::Format_RGB32);
        image.fill(sentinel);
        // Empty render flags leave out the window background and the children that render() draws
        // by default. What lands on the image is then the edit's own painting.
        edit->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == sentinel ? 1 : 0;
        return count;
    };
    // The QtTest macros return from the function they stand in, which here is the lambda. A
    // failure is recorded and ends this look, and the test goes on with the next one.
    const auto check = [&](const char *look) {
        const QList<QLineEdit *> edits = m_form->findChildren<QLineEdit *>();
        // Edits 1 to 30 without 25 to 27. The count guards against a search that finds too few
        // edits and passes without testing them, and it has to change when an edit is added.
        QCOMPARE(edits.size(), 27);
        for (QLineEdit *edit : edits) {
            QVERIFY(edit->testAttribute(Qt::WA_OpaquePaintEvent));
            QVERIFY2(uncovered(edit) == 0, qPrintable(QStringLiteral("%1, %2: %3 pixels")
                                                          .arg(edit->objectName())
                                                          .arg(look)
                                                          .arg(uncovered(edit))));
        }
    };
    // The fresh window already holds three looks at once: white edits with text, disabled edits
    // with the button face, and an empty white one, the identification.
    check("at start (white, button face, empty)");
    Ui().PressCalculate(); // marks the identification red
    check("marked");
    // Focus brings the cursor and selectAll() the highlight, both of which the edit paints through
    // other paths than plain text.
    Ui().Edit(1)->setFocus();
    Ui().Edit(1)->selectAll();
    check("focused with a selection");
    QTest::mouseClick(Ui().Box(1), Qt::LeftButton); // the row's edit disabled
    check("disabled");
}

void TestMainWindow::togglingARowRunsItsHandlersInOrder()
{
    // Rows 6 and 7 of series 1 on with values, results shown.
    StopTimers();
    // Settles the chain, then row 7 is switched on and given a value. The second tick opens
    // CheckBox3, which is why the probe further down can find it still enabled.
    m_form->Timer1Timer();
    QTest::mouseClick(Ui().Box(2), Qt::LeftButton);
    Ui().TypeInto(Ui().Edit(7), QStringLiteral("34,54"));
    m_form->Timer1Timer();
    Ui().CalculateExample();
    QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));

    // Probes connected after the window's own handlers see the state right after them.
    QStringList seen;
    // The context object of both connections. It is declared after the list, and locals are
    // destroyed in reverse order, so the connections are gone before the list they write to.
    QObject probes;
    // Qt calls the slots of a signal in the order they were connected, so this one runs after the
    // window's handler for the same signal but before the code that emptied the edit goes on.
    connect(Ui().Edit(6), &QLineEdit::textChanged, &probes, [&] {
        seen << QStringLiteral("Edit6 emptied: %1, %2, colour %3")
                    .arg(Ui().Edit(6)->isEnabled() ? "enabled" : "disabled", Ui().ResultState(),
                         ControlColor(Ui().Edit(6)).name());
    });
    // Listens to toggled rather than clicked, because the tick unchecks this box itself and no
    // mouse is involved.
    connect(Ui().Box(2), &QCheckBox::toggled, &probes, [&] {
        seen << QStringLiteral("CheckBox2 unchecked: box %1, Edit7 \"%2\" %3, CheckBox3 %4")
                    .arg(Ui().Box(2)->isEnabled() ? "enabled" : "disabled", Ui().Edit(7)->text(),
                         Ui().Edit(7)->isEnabled() ? "enabled" : "disabled",
                         Ui().Box(3)->isEnabled() ? "enabled" : "disabled");
    });
    // Triggers the first probe. The colour it records is still white, while the check right after
    // the click finds the button face: the colour is set after the text is emptied.
    QTest::mouseClick(Ui().Box(1), Qt::LeftButton);
    QCOMPARE(ControlColor(Ui().Edit(6)), kFace);
    m_form->Timer1Timer();
    const QStringList expected = {
        // The change handler runs inside the emptying, before the colour is set.
        "Edit6 emptied: disabled, withdrawn, colour #ffffff",
        // The click handler runs inside the unchecking, before the box is disabled
        // and before the next pair reads it.
        "CheckBox2 unchecked: box enabled, Edit7 \"\" disabled, CheckBox3 enabled",
    };
    // Comparing whole lists also proves that each probe fired exactly once and in this order, the
    // edit during the click and the box during the tick.
    QCOMPARE(seen, expected);
    // When the tick has ended both boxes are closed, unlike in the middle of it, where the second
    // probe still saw them enabled.
    QVERIFY(!Ui().Box(2)->isEnabled());
    QVERIFY(!Ui().Box(3)->isEnabled());
}

void TestMainWindow::switchingARowRemovesItsMarkOnly()
{
    // An input that is no number. Together with the empty identification and the list without a
    // pick it gives three marks, of which only the one in row 6 may go.
    Ui().TypeInto(Ui().Edit(6), QStringLiteral("34,5x"));
    Ui().PressCalculate();
    QCOMPARE(ControlColor(Ui().Edit(6)), ErrorColor);
    QCOMPARE(ControlColor(Ui().Edit(23)), ErrorColor);

    // Off gives the button face and on again gives white, so the error colour does not come back
    // with the row. The row is empty by then and is not checked before the next press.
    QTest::mouseClick(Ui().Box(1), Qt::LeftButton);
    QCOMPARE(ControlColor(Ui().Edit(6)), kFace);
    QTest::mouseClick(Ui().Box(1), Qt::LeftButton);
    QCOMPARE(ControlColor(Ui().Edit(6)), kWhite);
    QCOMPARE(Ui().Edit(6)->text(), QString());         // the default value is lost too
    QCOMPARE(ControlColor(Ui().Edit(23)), ErrorColor); // typing and toggling leave other marks
    QCOMPARE(ControlColor(Ui().ComboBox1()), ErrorColor);
}

void TestMainWindow::clearButtonsEmptyTheirSeries_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("first");
    // The number of the first edit of the series; row r has edit first + r - 1. The other series
    // starts at 11 or 1 accordingly.
    QTest::newRow("series 1") << "Button1" << 1;
    QTest::newRow("series 2") << "Button2" << 11;
}

void TestMainWindow::clearButtonsEmptyTheirSeries()
{
    QFETCH(QString, button);
    QFETCH(int, first);
    Ui().CalculateExample();
    // Marks row 3 by hand, so the test can show that the button empties the texts but does not
    // touch the marks.
    SetControlColor(Ui().Edit(first + 2), ErrorColor);
    const QString otherSeries = Ui().Edit(first == 1 ? 11 : 1)->text();

    QTest::mouseClick(Ui().Find<QPushButton>(button), Qt::LeftButton);
    QCOMPARE(Ui().ResultState(), QStringLiteral("withdrawn"));
    for (int n = first; n < first + 10; ++n) {
        QCOMPARE(Ui().Edit(n)->text(), QString());
        // Rows 1 to 6 stay enabled and the later ones stay off: n - first runs from 0 to 9, and
        // values below 6 are the rows in use. Clearing empties the edits without switching a row.
        QCOMPARE(Ui().Edit(n)->isEnabled(), n - first < 6);
    }
    QVERIFY(Ui().Box(first == 1 ? 1 : 6)->isChecked());
    QCOMPARE(ControlColor(Ui().Edit(first + 2)), ErrorColor);
    // Row 8, Edit8 or Edit18, is off throughout and must still show the button face.
    QCOMPARE(ControlColor(Ui().Edit(first + 7)), kFace);
    QCOMPARE(Ui().Edit(first == 1 ? 11 : 1)->text(), otherSeries);
}

void TestMainWindow::formulaFollowsTheSurfaceKind_data()
{
    // The indices picked one after another, with a tick after each. An empty list leaves the
    // window as it starts, which must look the same as the external form.
    QTest::addColumn<QList<int>>("picks");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("subscript");
    // How many pixels the pieces behind the formula move to the left of their external places.
    QTest::addColumn<int>("shift");
    const QString external = "D        = D     + 3S";
    const QString internal = "D        = D     - 3S";
    QTest::newRow("nothing picked") << QList<int>{} << external << "нм" << 0;
    QTest::newRow("external") << QList<int>{0} << external << "нм" << 0;
    QTest::newRow("internal") << QList<int>{1} << internal << "нб" << 4;
    // The shift of 0 shows that the way back restores the places. Moves that added up would show
    // here.
    QTest::newRow("internal, then external again") << QList<int>{1, 0} << external << "нм" << 0;
}

void TestMainWindow::formulaFollowsTheSurfaceKind()
{
    QFETCH(QList<int>, picks);
    QFETCH(QString, formula);
    QFETCH(QString, subscript);
    QFETCH(int, shift);
    // The ticks are given by hand below, so that the check between the pick and the tick cannot be
    // overtaken by a running timer.
    StopTimers();
    QLabel *label91 = Ui().Label("Label91");
    QLabel *result = Ui().Label("Lbl_D_nalag");
    // Not a point on the screen but the two left edges kept as one value, x for Label91 and y for
    // the result label. The internal form must take 4 from both: 225 becomes 221 and 254 becomes
    // 250.
    const QPoint externalPlaces(label91->x(), result->x());
    for (int kind : picks) {
        const QString before = Ui().Label("Label88")->text();
        Ui().PickKind(kind, false);
        QCOMPARE(Ui().Label("Label88")->text(), before); // the pick itself only withdraws
        m_form->Timer3Timer();
    }
    QCOMPARE(Ui().Label("Label88")->text(), formula);
    QCOMPARE(Ui().Label("Label89")->text(), subscript);
    QCOMPARE(QPoint(label91->x(), result->x()), externalPlaces - QPoint(shift, shift));

    // Further ticks find nothing to change: no move, no repaint request.
    QTest::qWait(30);
    // Starts after the wait above, which has let the moves and paints of the last real change be
    // delivered. They would otherwise be counted as the work of idle ticks.
    int events = 0;
    struct Counter : QObject
    {
        int &count;
        // Holds a reference to the local counter, so the filter reports into the test itself. It
        // is a local too, and Qt drops it from the labels when it is destroyed.
        explicit Counter(int &c) : count(c) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Move || event->type() == QEvent::UpdateRequest ||
                event->type() == QEvent::Paint)
                ++count;
            // The event goes on to the label; the filter counts and changes nothing.
            return false;
        }
    } filter(events);
    for (QWidget *w : {static_cast<QWidget *>(label91), static_cast<QWidget *>(result),
                       static_cast<QWidget *>(Ui().Label("Label88")),
                       static_cast<QWidget *>(Ui().Label("Label89"))})
        w->installEventFilter(&filter);
    for (int i = 0; i < 5; ++i)
        m_form->Timer3Timer();
    // Repaints are posted, not done at once, so the event loop has to run before a count of 0
    // means anything.
    QTest::qWait(30);
    QCOMPARE(events, 0);
}

void TestMainWindow::tabVisitsTheControlsInOrder_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QStringList>("order");
    // The controls that are enabled at the start, in the order Tab reaches them. Disabled ones are
    // passed over by Qt, so the edits and boxes of the closed rows and the diagram button are
    // missing.
    const QStringList start = {
        "Edit1",     "CheckBox1", "Edit2",     "Edit3",     "Edit4",     "Edit5",  "Edit6",
        "CheckBox2", "Button1",   "Edit11",    "CheckBox6", "Edit12",    "Edit13", "Edit14",
        "Edit15",    "Edit16",    "CheckBox7", "Button2",   "ComboBox1", "Edit21", "Edit22",
        "Edit23",    "Edit24",    "Edit28",    "Edit29",    "Edit30",    "BitBtn1"};
    QTest::newRow("at start") << "start" << start;
    QStringList rowOn = start;
    // Edit7 goes in before CheckBox2, and the position of CheckBox2 is looked up again for the
    // next insertion, since it has moved by one. The result reads Edit6, Edit7, CheckBox2,
    // CheckBox3, Button1.
    rowOn.insert(rowOn.indexOf("CheckBox2"), "Edit7");
    rowOn.insert(rowOn.indexOf("CheckBox2") + 1, "CheckBox3");
    QTest::newRow("row 7 of series 1 on") << "row 7" << rowOn;
    QStringList shown = start;
    // A successful calculation disables Calculate and enables the diagram button, so the last stop
    // changes from one to the other.
    shown.last() = "BitBtn2";
    QTest::newRow("results shown") << "shown" << shown;
    QStringList rearmed = start;
    // Inserted before the last entry, so the diagram button comes ahead of Calculate when both are
    // enabled.
    rearmed.insert(rearmed.size() - 1, "BitBtn2");
    QTest::newRow("diagram button enabled while Calculate is") << "both" << rearmed;
}

void TestMainWindow::tabVisitsTheControlsInOrder()
{
    QFETCH(QString, situation);
    QFETCH(QStringList, order);
    // Both chains have ticked: series 2 has put its boxes after row 7 out of reach.
    QTRY_VERIFY(!Ui().Box(8)->isEnabled());
    if (situation == "row 7") {
        // The timers are running in this test. The wait after the click lets a tick open the next
        // box, which belongs to the expected order.
        QTest::mouseClick(Ui().Box(2), Qt::LeftButton);
        QTRY_VERIFY(Ui().Box(3)->isEnabled());
    } else if (situation == "shown") {
        Ui().CalculateExample();
    } else if (situation == "both") {
        // Enables the button without a calculation, since this is the way to have both buttons
        // enabled at once.
        Ui().BitBtn2()->setEnabled(true);
    }
    Ui().Edit(1)->setFocus();
    QStringList visited;
    // Goes one stop further than the list is long, so the last name recorded is the one after the
    // final control and shows whether the round closes.
    for (int i = 0; i <= order.size(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        visited << focus->objectName();
        // The key goes to the widget that has the focus now, not to a fixed one. A control that
        // swallowed Tab would appear twice in a row.
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(visited.mid(0, order.size()), order);
    QCOMPARE(visited.last(), QStringLiteral("Edit1")); // and round again
}

void TestMainWindow::sizeNeverChanges_data()
{
    QTest::addColumn<QString>("request");
    QTest::newRow("resize") << "resize";
    QTest::newRow("new geometry") << "geometry";
    QTest::newRow("maximise") << "maximise";
    QTest::newRow("full screen") << "full screen";
}

void TestMainWindow::sizeNeverChanges()
{
    QFETCH(QString, request);
    // Asks the window's own rule directly for a different size. The requests below then go through
    // Qt and the window system and must come to the same end.
    QVERIFY(!m_form->FormCanResize(QSize(1000, 800)));
    const QPoint place = m_form->pos();
    if (request == "resize")
        m_form->resize(1000, 800);
    else if (request == "geometry")
        m_form->setGeometry(100, 100, 500, 300);
    else if (request == "maximise")
        m_form->showMaximized();
    else
        m_form->showFullScreen();
    // A window system may answer such requests later, so size and state are read after the events
    // have been handled.
    QTest::qWait(50);
    QCOMPARE(m_form->size(), QSize(873, 680));
    QVERIFY(!(m_form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)));
    if (request != "geometry") // a new geometry asks for a move as well
        QCOMPARE(m_form->pos(), place);
    // Moving is no resize.
    m_form->move(300, 40);
    QTest::qWait(20);
    QCOMPARE(m_form->pos(), QPoint(300, 40));
    QCOMPARE(m_form->size(), QSize(873, 680));
}

void TestMainWindow::overflowShowsTheErrorBoxAndCarriesOn_data()
{
    QTest::addColumn<QString>("dNm");
    QTest::addColumn<QString>("dNb");
    QTest::addColumn<QString>("edit1");
    // How many entries of ResultTexts(), counted from the first, are rewritten before the overflow
    // stops the calculation. 0 means that the labels keep their starting captions.
    QTest::addColumn<int>("captionsWritten");
    // clang-format off
    QTest::newRow("an input beyond a double")             << "34,50" << "34,60" << "1e400" << 0;
    // The middle of the limits is 1e308 itself; the corrected etalon,
    // 1e308 - (34.547 - 1e308), is not a double.
    QTest::newRow("the corrected etalon beyond a double") << "1e308" << "1e308" << "34,55" << 7;
    // The difference of the limits is 1e308 - (-1e308) = 2e308, while a double ends near 1.8e308.
    // Each limit by itself is still a valid number.
    QTest::newRow("the tolerance beyond a double")        << "-1e308" << "1e308" << "34,55" << 0;
    // clang-format on
}

void TestMainWindow::overflowShowsTheErrorBoxAndCarriesOn()
{
    QFETCH(QString, dNm);
    QFETCH(QString, dNb);
    QFETCH(QString, edit1);
    QFETCH(int, captionsWritten);
    Ui().TypeInto(Ui().Edit(21), dNm);
    Ui().TypeInto(Ui().Edit(22), dNb);
    Ui().TypeInto(Ui().Edit(1), edit1);
    // Must come before the calculation: the error box opens inside the call, and the watchdog
    // would otherwise hold it against the test in cleanup().
    m_watchdog.Expect();
    Ui().CalculateExample();
    QCOMPARE(m_watchdog.TakeCaptured(), QStringList{"QMessageBox: Floating point overflow"});
    QCOMPARE(Ui().ResultState(), QStringLiteral("withdrawn"));
    const QStringList texts = Ui().ResultTexts();
    // Both directions count. With captionsWritten = 7, entries 0 to 6 must differ from the
    // starting caption and those from 7 on must still be that caption.
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(texts[i] == "= 0,123 мм", i >= captionsWritten);

    // The program carries on: with good inputs the next press goes through.
    Ui().TypeInto(Ui().Edit(21), "34,50");
    Ui().TypeInto(Ui().Edit(22), "34,60");
    Ui().TypeInto(Ui().Edit(1), "34,55");
    Ui().PressCalculate();
    QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));
    // Entry 3 is the mean of the six rows of series 1: (34,55 + 34,53 + 4 × 34,55) / 6 = 207,28 /
    // 6 = 34,5467, shown with three digits.
    QCOMPARE(Ui().ResultTexts().at(3), QStringLiteral("= 34,547 мм"));
}

void TestMainWindow::piecesLieInTheirRunsOfSpaces_data()
{
    // A piece in a run must lie between the glyphs round the run; a piece that
    // follows a formula must start where its text ends. Both forms of the
    // adjustment-size formula are measured.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("run"); // -1: the piece follows the text
    QTest::addColumn<QString>("piece");
    // The formulas with a single gap, each with the subscript that fills it: the two limits first,
    // then the ten rows of series 1 and the ten of series 2.
    const std::pair<const char *, const char *> rows[] = {
        {"Label64", "Label65"}, {"Label67", "Label68"}, {"Label4", "Label7"},
        {"Label1", "Label26"},  {"Label10", "Label18"}, {"Label11", "Label19"},
        {"Label12", "Label20"}, {"Label13", "Label22"}, {"Label14", "Label24"},
        {"Label15", "Label27"}, {"Label16", "Label28"}, {"Label17", "Label25"},
        {"Label33", "Label34"}, {"Label35", "Label53"}, {"Label39", "Label47"},
        {"Label40", "Label48"}, {"Label41", "Label49"}, {"Label42", "Label50"},
        {"Label43", "Label51"}, {"Label44", "Label54"}, {"Label45", "Label55"},
        {"Label46", "Label52"}};
    // clang-format off
    for (const auto &[formula, piece] : rows)
        QTest::addRow("%s in %s", piece, formula)                << -1 << formula << 0 << piece;
    // The longer formulas, made of several labels in a row. Each piece is measured against the one
    // it follows, so a text that grows is caught at its direct neighbour.
    const struct
    {
        const char *formula;
        int run;
        const char *piece;
    } pieces[] = {{"Label72", 0, "Label73"},         {"Label72", -1, "Label74"},
                  {"Label74", -1, "Lbl_T"},          {"Label75", 0, "Label76"},
                  {"Label75", 1, "Edit24"},          {"Label75", -1, "Lbl_T_e"},
                  {"Label77", 0, "Label79"},         {"Label77", 1, "Label80"},
                  {"Label77", -1, "Lbl_D_pEtalona"}, {"Label81", 0, "Image5"},
                  {"Label81", -1, "Label78"},        {"Label78", -1, "Label82"},
                  {"Label82", -1, "Lbl_D_Etalona"},  {"Label83", -1, "Label84"},
                  {"Label84", -1, "Label85"},        {"Label85", -1, "Image7"},
                  {"Label87", -1, "Label86"},        {"Label86", -1, "Lbl_Delta"}};
    for (const auto &p : pieces)
        QTest::addRow("%s %s %s", p.piece, p.run < 0 ? "after" : "in", p.formula) << -1 << p.formula << p.run << p.piece;
    // Both forms get the same four checks, because the sign in the formula changes its width and
    // with it the places of the pieces behind it.
    for (int kind : {SurfaceExternal, SurfaceInternal}) {
        const char *form = kind == SurfaceExternal ? "external" : "internal";
        QTest::addRow("Label90 in Label88, %s", form)            << kind << "Label88" << 0 << "Label90";
        QTest::addRow("Label89 in Label88, %s", form)            << kind << "Label88" << 1 << "Label89";
        QTest::addRow("Label91 after Label88, %s", form)         << kind << "Label88" << -1 << "Label91";
        QTest::addRow("Lbl_D_nalag after Label91, %s", form)     << kind << "Label91" << -1 << "Lbl_D_nalag";
    }
    // clang-format on
}

void TestMainWindow::piecesLieInTheirRunsOfSpaces()
{
    QFETCH(int, kind);
    QFETCH(QString, formula);
    QFETCH(int, run);
    QFETCH(QString, piece);
    // -1 means that the formula does not depend on the kind, and the window is measured as it
    // starts. Otherwise the tick is given by hand, so the formula has its new form before it is
    // measured.
    if (kind != -1) {
        Ui().PickKind(kind, false);
        m_form->Timer3Timer();
    }
    QLabel *label = Ui().Label(formula);
    QWidget *item = Ui().Find(piece);
    // x() is relative to the parent, so the comparisons below make sense only for two widgets in
    // the same group box.
    QCOMPARE(item->parentWidget(), label->parentWidget());
    // Measured with the label's own font, as it writes the text.
    const QFontMetrics metrics(label->font());
    if (run >= 0) {
        QCOMPARE(label->font().pixelSize(), 16);
        const auto [left, right] = SpaceRunOf(metrics, label->x(), label->text(), run);
        QVERIFY2(left < right, "no such run of spaces");
        // The right edge of the run is exclusive, so the piece may end exactly on it. Label7 at x
        // = 43 with a width of 6 fits a run that begins at 43 or before and ends at 49 or after.
        QVERIFY2(item->x() >= left && item->x() + item->width() <= right,
                 qPrintable(QStringLiteral("%1 spans %2..%3, the run %4..%5")
                                .arg(piece)
                                .arg(item->x())
                                .arg(item->x() + item->width())
                                .arg(left)
                                .arg(right)));
    } else {
        // It must not cover the last glyph, and must stand close to it.
        const QRectF ink = QFontMetricsF(label->font()).tightBoundingRect(label->text());
        // Uses the drawn glyphs rather than the advance width, rounded up so that a partly covered
        // column still belongs to the text. Label74 at x = 90 passes when the ink of Label72 ends
        // anywhere from 82 to 90.
        const int end = label->x() + static_cast<int>(std::ceil(ink.right()));
        QVERIFY2(item->x() >= end && item->x() <= end + 8,
                 qPrintable(QStringLiteral("%1 starts at %2, the ink of the text ends at %3")
                                .arg(piece)
                                .arg(item->x())
                                .arg(end)));
    }
}

void TestMainWindow::everyControlAtItsDesignedPlace_data()
{
    // Left, top, width and height in the parent, as the layout gives them;
    // result labels with their caption at start. The adjustment-size formula
    // is checked in both its forms.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");
    struct Place
    {
        const char *parent;
        const char *control;
        int left, top, width, height;
    };
    // The controls whose place does not change with the kind. The rows of the two series follow a
    // formula and are made in the loop below, and the pieces of the adjustment size come last,
    // once for each state of the list.
    const Place fixed[] = {
        {"Form_Main", "GroupBox3", 8, 8, 361, 193},
        {"Form_Main", "GroupBox1", 8, 216, 177, 385},
        {"Form_Main", "GroupBox2", 192, 216, 177, 385},
        {"Form_Main", "GroupBox6", 8, 616, 233, 57},
        {"Form_Main", "GroupBox7", 400, 8, 465, 665},
        {"Form_Main", "BitBtn1", 256, 624, 115, 41},
        {"GroupBox3", "Label70", 101, 28, 68, 13},
        {"GroupBox3", "ComboBox1", 176, 24, 89, 21},
        {"GroupBox3", "GroupBox4", 64, 56, 233, 57},
        {"GroupBox3", "GroupBox5", 64, 120, 233, 57},
        {"GroupBox4", "Label64", 56, 24, 37, 20},
        {"GroupBox4", "Label65", 67, 33, 14, 13},
        {"GroupBox4", "Edit21", 96, 24, 49, 21},
        {"GroupBox4", "Label66", 149, 28, 16, 13},
        {"GroupBox5", "Label67", 56, 24, 37, 20},
        {"GroupBox5", "Label68", 67, 33, 12, 13},
        {"GroupBox5", "Edit22", 96, 24, 49, 21},
        {"GroupBox5", "Label69", 149, 28, 16, 13},
        {"GroupBox6", "Edit23", 8, 24, 217, 21},
        {"GroupBox1", "Image1", 150, 0, 15, 16},
        {"GroupBox1", "Button1", 32, 344, 105, 25},
        {"GroupBox2", "Image4", 150, 0, 15, 16},
        {"GroupBox2", "Button2", 32, 344, 105, 25},
        {"GroupBox7", "GroupBox16", 16, 24, 209, 49},
        {"GroupBox7", "GroupBox14", 240, 24, 209, 49},
        {"GroupBox7", "GroupBox8", 16, 80, 433, 49},
        {"GroupBox7", "GroupBox9", 16, 136, 433, 49},
        {"GroupBox7", "GroupBox10", 16, 192, 433, 49},
        {"GroupBox7", "GroupBox11", 16, 248, 433, 73},
        {"GroupBox7", "GroupBox12", 16, 328, 433, 49},
        {"GroupBox7", "GroupBox13", 16, 384, 433, 97},
        {"GroupBox7", "GroupBox15", 16, 488, 433, 105},
        {"GroupBox7", "BitBtn2", 120, 608, 225, 41},
        {"GroupBox16", "Label72", 16, 16, 75, 20},
        {"GroupBox16", "Label73", 53, 24, 12, 13},
        {"GroupBox16", "Label74", 90, 24, 14, 13},
        {"GroupBox16", "Lbl_T", 110, 16, 79, 20},
        // One pixel wider than designed: the last T of our face ends a column
        // further, and a label never cuts its text.
        {"GroupBox14", "Label75", 16, 16, 76, 20},
        {"GroupBox14", "Label76", 25, 24, 6, 13},
        {"GroupBox14", "Lbl_T_e", 98, 16, 79, 20},
        {"GroupBox14", "Edit24", 48, 16, 33, 21},
        {"GroupBox8", "Label77", 126, 16, 118, 20},
        {"GroupBox8", "Image2", 106, 20, 15, 16},
        {"GroupBox8", "Label79", 177, 24, 12, 13},
        {"GroupBox8", "Label80", 218, 24, 14, 13},
        {"GroupBox8", "Lbl_D_pEtalona", 244, 16, 79, 20},
        {"GroupBox9", "Label78", 189, 17, 11, 18},
        {"GroupBox9", "Image3", 122, 20, 15, 16},
        {"GroupBox9", "Label81", 142, 16, 46, 20},
        {"GroupBox9", "Image5", 157, 20, 15, 16},
        {"GroupBox9", "Label82", 200, 24, 24, 13},
        {"GroupBox9", "Lbl_D_Etalona", 229, 16, 79, 20},
        {"GroupBox10", "Label83", 114, 17, 11, 18},
        {"GroupBox10", "Label84", 125, 24, 24, 13},
        {"GroupBox10", "Label85", 152, 16, 13, 20},
        {"GroupBox10", "Label86", 204, 24, 29, 13},
        {"GroupBox10", "Image7", 167, 16, 9, 16},
        {"GroupBox10", "Label87", 184, 16, 21, 20},
        {"GroupBox10", "Lbl_Delta", 239, 16, 79, 20},
        {"GroupBox11", "Image6", 136, 20, 67, 39},
        {"GroupBox11", "Lbl_D_ser", 210, 28, 79, 20},
        {"GroupBox13", "Image9", 96, 21, 155, 62},
        {"GroupBox13", "Lbl_S_fakt", 258, 57, 79, 20},
        {"GroupBox15", "Image8", 112, 20, 186, 26},
        {"GroupBox15", "Lbl_E_nalag", 279, 64, 79, 20},
        {"GroupBox15", "Image10", 76, 60, 197, 27},
        {"GroupBox15", "Edit28", 129, 66, 30, 21},
        {"GroupBox15", "Edit29", 173, 66, 35, 21},
        {"GroupBox15", "Edit30", 230, 66, 35, 21},
    };
    // clang-format off
    for (const Place &p : fixed)
        QTest::newRow(p.control)               << -1 << p.parent << p.control << QRect(p.left, p.top, p.width, p.height);

    // The two series: row i at y = 24 + 32 (i - 1).
    const char *const series[2][10][4] = {{{"Label4", "Label7", "Edit1", "Label2"},
                                           {"Label1", "Label26", "Edit2", "Label3"},
                                           {"Label10", "Label18", "Edit3", "Label9"},
                                           {"Label11", "Label19", "Edit4", "Label5"},
                                           {"Label12", "Label20", "Edit5", "Label30"},
                                           {"Label13", "Label22", "Edit6", "Label31"},
                                           {"Label14", "Label24", "Edit7", "Label6"},
                                           {"Label15", "Label27", "Edit8", "Label21"},
                                           {"Label16", "Label28", "Edit9", "Label23"},
                                           {"Label17", "Label25", "Edit10", "Label29"}},
                                          {{"Label33", "Label34", "Edit11", "Label32"},
                                           {"Label35", "Label53", "Edit12", "Label37"},
                                           {"Label39", "Label47", "Edit13", "Label38"},
                                           {"Label40", "Label48", "Edit14", "Label56"},
                                           {"Label41", "Label49", "Edit15", "Label61"},
                                           {"Label42", "Label50", "Edit16", "Label62"},
                                           {"Label43", "Label51", "Edit17", "Label57"},
                                           {"Label44", "Label54", "Edit18", "Label58"},
                                           {"Label45", "Label55", "Edit19", "Label59"},
                                           {"Label46", "Label52", "Edit20", "Label60"}}};
    for (int s = 0; s < 2; ++s) {
        const QString parent = s == 0 ? "GroupBox1" : "GroupBox2";
        for (int i = 1; i <= 10; ++i) {
            const auto &row = series[s][i - 1];
            // Rows are 32 pixels apart, from y = 24 for row 1 to 24 + 32 × 9 = 312 for row 10. The
            // four controls of a row are placed relative to this value.
            const int y = 24 + 32 * (i - 1);
            QTest::newRow(row[0])              << -1 << parent << row[0] << QRect(32, y, 37, 20);
            // The subscript stands 9 pixels lower than its formula. The one of row 10 is 12 pixels
            // wide instead of 6, as it has two digits.
            QTest::newRow(row[1])              << -1 << parent << row[1] << QRect(43, y + 9, i == 10 ? 12 : 6, 13);
            QTest::newRow(row[2])              << -1 << parent << row[2] << QRect(72, y, 49, 21);
            QTest::newRow(row[3])              << -1 << parent << row[3] << QRect(125, y + 4, 16, 13);
            if (i >= 6) {
                // Rows 6 to 10 give CheckBox1 to CheckBox5 in series 1 (s = 0) and CheckBox6 to
                // CheckBox10 in series 2 (s = 1): row 7 of series 2 is 5 + 7 - 5 = 7.
                const QString box = QStringLiteral("CheckBox%1").arg(s * 5 + i - 5);
                QTest::newRow(qPrintable(box)) << -1 << parent << box << QRect(8, y + 2, 17, 17);
            }
        }
    }

    // The adjustment size: the internal form moves "факт" and the result 4 pixels left.
    for (int kind : {SurfaceNone, SurfaceExternal, SurfaceInternal}) {
        const char *form = kind == SurfaceNone       ? "at start"
                           : kind == SurfaceExternal ? "external"
                                                     : "internal";
        // The internal formula is 4 pixels narrower, 118 instead of 122, and the two pieces behind
        // it follow. Label89 and Label90 lie in gaps of the formula and keep their left edges.
        const int shift = kind == SurfaceInternal ? 4 : 0;
        QTest::addRow("Label88, %s", form)     << kind << "GroupBox12" << "Label88" << QRect(104, 16, 122 - shift, 20);
        QTest::addRow("Label89, %s", form)     << kind << "GroupBox12" << "Label89" << QRect(172, 24, kind == SurfaceInternal ? 12 : 14, 13);
        QTest::addRow("Label90, %s", form)     << kind << "GroupBox12" << "Label90" << QRect(115, 24, 29, 13);
        QTest::addRow("Label91, %s", form)     << kind << "GroupBox12" << "Label91" << QRect(225 - shift, 24, 25, 13);
        QTest::addRow("Lbl_D_nalag, %s", form) << kind << "GroupBox12" << "Lbl_D_nalag" << QRect(254 - shift, 16, 79, 20);
    }
    // clang-format on
}

void TestMainWindow::everyControlAtItsDesignedPlace()
{
    QFETCH(int, kind);
    QFETCH(QString, parent);
    QFETCH(QString, control);
    QFETCH(QRect, place);
    // A pick alone leaves the formula as it is, so the tick has to follow before the places are
    // read. Without a pick the window is checked as it stands after showing.
    if (kind != SurfaceNone) {
        Ui().PickKind(kind, false);
        m_form->Timer3Timer();
    }
    QCOMPARE(m_form->pos(), QPoint(223, 6));
    QCOMPARE(m_form->size(), QSize(873, 680));
    QWidget *widget = Ui().Find(control);
    // Checked ahead of the geometry, because the coordinates in the table count from this parent
    // and would mean something else in another one.
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), place);
}

void TestMainWindow::symbolsLieInTheGroupCaptions_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("symbol");
    // clang-format off
    QTest::newRow("series 1") << "GroupBox1" << "Image1";
    QTest::newRow("series 2") << "GroupBox2" << "Image4";
    // clang-format on
}

void TestMainWindow::symbolsLieInTheGroupCaptions()
{
    // Measured on the drawn caption: the symbol lies right of the last letter
    // and left of where the frame line starts again after the caption.
    QFETCH(QString, group);
    QFETCH(QString, symbol);
    auto *box = Ui().Find<QGroupBox>(group);
    QWidget *picture = Ui().Find(symbol);
    // The trailing spaces belong to the design: they widen the gap that the caption cuts into the
    // frame line, and the symbol sits in that gap.
    QCOMPARE(box->title(), QStringLiteral("Розмір деталі за еталоном       "));
    // grab() paints the children too, so the symbol is hidden while the picture is taken. Its own
    // black pixels would otherwise pass for letters of the caption.
    picture->hide();
    const QImage image = box->grab().toImage();
    picture->show();
    // The frame's top edge is a grey line with a white one below it.
    const int lineY = [&] {
        // Searches downwards in a column near the right border, far from the caption, for the
        // white half of the frame line. The first white row is taken.
        for (int y = 0; y < 16; ++y) {
            if (image.pixelColor(box->width() - 4, y) == kWhite)
                return y;
        }
        return -1;
    }();
    // -1 means that no line was found, and 0 cannot be right either, since the grey half has to
    // lie above the white one.
    QVERIFY(lineY > 0);
    int inkRight = -1;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < box->width() - 4; ++x) {
            // Pixels darker than lightness 100 count as letters, and the rightmost one is kept.
            // The grey of the frame line has to be lighter than that, or the line itself would be
            // taken for the end of the caption.
            if (image.pixelColor(x, y).lightness() < 100)
                inkRight = std::max(inkRight, x);
        }
    }
    // Walks right from the last letter until the white line shows again. If it does not, the walk
    // stops at the edge of the image and the check has the whole rest of the width to pass in.
    int lineResumes = inkRight + 1;
    while (lineResumes < image.width() && image.pixelColor(lineResumes, lineY) != kWhite)
        ++lineResumes;
    // Image1 spans 150 to 165, so the caption must end before column 150 and the line may not
    // resume before column 165.
    QVERIFY2(
        picture->x() > inkRight && picture->x() + picture->width() <= lineResumes,
        qPrintable(QStringLiteral("%1 spans %2..%3, the caption ends at %4, the line resumes at %5")
                       .arg(symbol)
                       .arg(picture->x())
                       .arg(picture->x() + picture->width())
                       .arg(inkRight)
                       .arg(lineResumes)));
    QCOMPARE(picture->y(), 0);
}

void TestMainWindow::enterPressesCalculateOnlyAfterTheFirstSuccess()
{
    Ui().TypeInto(Ui().Edit(23), QStringLiteral("Петренко"));
    Ui().PickKind(SurfaceExternal, false);
    // Name and kind are filled in, so a press would succeed. That nothing is shown proves that
    // Enter did not press the button.
    QTest::keyClick(Ui().Edit(23), Qt::Key_Return);
    QCOMPARE(Ui().ResultState(), QStringLiteral("withdrawn"));
    QVERIFY(!Ui().BitBtn1()->isDefault());
    Ui().TypeInto(Ui().Edit(1), QStringLiteral("bad"));
    // The Enter key of the number pad, tried beside Return because Qt treats them as two keys. The
    // bad text would be marked if the check had run.
    QTest::keyClick(Ui().Edit(1), Qt::Key_Enter);
    QCOMPARE(ControlColor(Ui().Edit(1)), kWhite); // nothing was checked

    Ui().TypeInto(Ui().Edit(1), QStringLiteral("34,55"));
    Ui().PressCalculate();
    QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));
    QTest::keyClick(Ui().Edit(2), Qt::Key_Return); // Calculate is disabled: nothing
    QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));

    Ui().TypeInto(Ui().Edit(1), QStringLiteral("34,56"));
    QCOMPARE(Ui().ResultState(), QStringLiteral("withdrawn"));
    // Pressed in a different edit from the one just changed: once Calculate is the default button,
    // Enter works from wherever the focus is in the inputs.
    QTest::keyClick(Ui().Edit(29), Qt::Key_Return);
    QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));
    // The new value in row 1 raises the sum from 207,28 to 207,29, and 207,29 / 6 = 34,5483. The
    // changed text shows that the results were calculated again and not merely made visible.
    QCOMPARE(Ui().ResultTexts().at(3), QStringLiteral("= 34,548 мм"));

    Ui().TypeInto(Ui().Edit(1), QStringLiteral("x"));
    QTest::keyClick(Ui().Edit(1), Qt::Key_Enter); // pressed, and the check marks the input
    QCOMPARE(Ui().ResultState(), QStringLiteral("withdrawn"));
    QCOMPARE(ControlColor(Ui().Edit(1)), ErrorColor);
}

void TestMainWindow::enterOnEachKindOfControl_data()
{
    // The state before Enter: "start" (nothing calculated yet), "rearmed"
    // (calculated once, then an input changed) or "shown". "pressed" names the
    // button that Enter presses, empty for none.
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("pressed");
    // clang-format off
    QTest::newRow("edit, before the first success")             << "start"   << "Edit1"     << "";
    QTest::newRow("check box, before the first success")        << "start"   << "CheckBox1" << "";
    QTest::newRow("closed list, before the first success")      << "start"   << "ComboBox1" << "";
    QTest::newRow("edit")                                       << "rearmed" << "Edit2"     << "BitBtn1";
    QTest::newRow("identification field")                      << "rearmed" << "Edit23"    << "BitBtn1";
    QTest::newRow("coefficient in the error formula")           << "rearmed" << "Edit29"    << "BitBtn1";
    QTest::newRow("check box")                                  << "rearmed" << "CheckBox2" << "BitBtn1";
    QTest::newRow("closed list")                                << "rearmed" << "ComboBox1" << "BitBtn1";
    // A push button with the focus answers Enter itself, so the clear buttons and Calculate react
    // even before a default button exists. They also keep Enter from reaching Calculate
    // afterwards.
    QTest::newRow("clear button, before the first success")     << "start"   << "Button1"   << "Button1";
    QTest::newRow("clear button")                               << "rearmed" << "Button2"   << "Button2";
    QTest::newRow("Calculate itself, before the first success") << "start"   << "BitBtn1"   << "BitBtn1";
    QTest::newRow("Calculate itself")                           << "rearmed" << "BitBtn1"   << "BitBtn1";
    QTest::newRow("diagram button")                             << "shown"   << "BitBtn2"   << "BitBtn2";
    QTest::newRow("edit while the results are shown")           << "shown"   << "Edit1"     << "";
    // clang-format on
}

void TestMainWindow::enterOnEachKindOfControl()
{
    QFETCH(QString, state);
    QFETCH(QString, control);
    QFETCH(QString, pressed);
    QTRY_VERIFY(Ui().Box(2)->isEnabled()); // both chains have ticked
    Ui().TypeInto(Ui().Edit(23), QStringLiteral("Петренко"));
    Ui().PickKind(SurfaceExternal, false);
    if (state != "start") {
        Ui().PressCalculate();
        QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));
    }
    if (state == "rearmed") {
        Ui().TypeInto(Ui().Edit(5), QStringLiteral("34,56"));
        QCOMPARE(Ui().ResultState(), QStringLiteral("withdrawn"));
    }
    const QStringList buttons = {"Button1", "Button2", "BitBtn1", "BitBtn2"};
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const QString &name : buttons)
        spies.push_back(
            std::make_unique<QSignalSpy>(Ui().Find<QPushButton>(name), &QPushButton::clicked));
    QWidget *target = Ui().Find(control);
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    const bool checked = control.startsWith("CheckBox") && Ui().Box(2)->isChecked();
    if (pressed == "BitBtn2")
        m_watchdog.Expect(); // the diagram window opens
    QTest::keyClick(target, Qt::Key_Return);

    QStringList clicked;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        if (spies[static_cast<std::size_t>(i)]->count() > 0)
            clicked << buttons[i];
    }
    QCOMPARE(clicked, pressed.isEmpty() ? QStringList{} : QStringList{pressed});
    if (pressed == "BitBtn1" && state == "rearmed")
        QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));
    // Enter is no click on a check box and picks nothing in a closed list.
    QCOMPARE(Ui().Box(2)->isChecked(), checked);
    QCOMPARE(Ui().ComboBox1()->currentIndex(), SurfaceExternal);
}

void TestMainWindow::wheelPicksAKindOnlyInTheFocusedList_data()
{
    QTest::addColumn<bool>("listHasFocus");
    QTest::addColumn<int>("kind");
    // Goes together with the kind: where the wheel moves the list on to index 1, the results must
    // be withdrawn, and where the list ignores it, both stay.
    QTest::addColumn<QString>("results");
    // clang-format off
    QTest::newRow("focus in an edit: the kind stays, so do the results") << false << 0 << "shown";
    QTest::newRow("focus in the list: the next kind, results withdrawn") << true << 1 << "withdrawn";
    // clang-format on
}

void TestMainWindow::wheelPicksAKindOnlyInTheFocusedList()
{
    QFETCH(bool, listHasFocus);
    QFETCH(int, kind);
    QFETCH(QString, results);
    Ui().CalculateExample(SurfaceExternal);
    QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));
    QComboBox *list = Ui().ComboBox1();
    if (listHasFocus)
        list->setFocus();
    else
        Ui().Edit(1)->setFocus();
    // The centre of the list in its own coordinates. The wheel event needs the same point in
    // screen coordinates as well.
    const QPointF at = QRectF(list->rect()).center();
    // One notch towards the user: the next item down the list.
    QWheelEvent wheel(at, list->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sent straight to the list, whatever the mouse pointer is over, and handled before the call
    // returns, so the index can be read at once.
    QApplication::sendEvent(list, &wheel);
    QCOMPARE(Ui().ComboBox1()->currentIndex(), kind);
    QCOMPARE(Ui().ResultState(), results);
    // The wheel alone does not take the focus to the list.
    QCOMPARE(list->hasFocus(), listHasFocus);
}

void TestMainWindow::diagramButtonOpensTheDiagramModally()
{
    Ui().CalculateExample();
    // No call of Expect() here. If a dialog opened all the same, the watchdog would report it in
    // cleanup().
    m_form->SetDiagramWindow(nullptr);
    QTest::mouseClick(Ui().BitBtn2(), Qt::LeftButton); // no diagram window set: nothing happens
    // As the program makes it: a dialog of the main window.
    TForm_Grafika &diagram = m_windows->Diagram;
    m_form->SetDiagramWindow(&diagram);
    // Opened twice, since one diagram window serves the whole run and must open again, with the
    // right parent, after it has been closed.
    for (int opening = 0; opening < 2; ++opening) {
        m_watchdog.Expect();
        // Looked at inside the modal loop, before the watchdog closes the window.
        QWidget *modal = nullptr;
        // Both pointers are filled in by the callback below while this function is still waiting
        // in the click, so capturing them by reference is sound. They start as null in each round.
        QWindow *transientParent = nullptr;
        // A timer of 0 ms is due as soon as an event loop runs, which here is the one inside the
        // modal window. Code after the click would come too late, when the window is already
        // closed.
        QTimer::singleShot(0, this, [&] {
            modal = QApplication::activeModalWidget();
            if (diagram.windowHandle() != nullptr)
                transientParent = diagram.windowHandle()->transientParent();
        });
        // Does not return until the diagram window has been closed.
        QTest::mouseClick(Ui().BitBtn2(), Qt::LeftButton);
        const QStringList captured = m_watchdog.TakeCaptured();
        QCOMPARE(captured.size(), 1);
        QVERIFY2(captured.first().startsWith("TForm_Grafika"), qPrintable(captured.first()));
        QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));
        // The window was modal while it was open, and it was this very object, not a new one.
        QCOMPARE(modal, &diagram);
        QVERIFY(transientParent != nullptr);
        QCOMPARE(transientParent, m_form->windowHandle());
    }
    QCOMPARE(diagram.windowType(), Qt::Dialog);
    // The window was given the last calculation, as a copy of its own.
    const Calculation &last = m_form->LastCalculation();
    // Read after the window has closed; the calculation handed over stays in it.
    QVERIFY(diagram.ShownCalculation().Succeeded());
    QCOMPARE(diagram.ShownCalculation().Data.D_nalag, last.Data.D_nalag);
    Ui().TypeInto(Ui().Edit(1), QStringLiteral("34,56"));
    // Row 1 in the main window now reads 34,56, but the diagram still has the value from the
    // calculation it was given. Index 1 is row 1.
    QVERIFY(diagram.ShownCalculation().Data.Di_pEtalona[1] == 34.55);
}

// What the labels show is the last calculation's texts, in the shown order,
// and a press that fails is the last calculation from then on.
void TestMainWindow::diagramClosesWithEscapeAsWithItsFrame_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Escape") << true;
    QTest::newRow("close button or Alt+F4") << false;
}

// Either way the drawing is given back and the focus returns to the button
// that opened the window.
void TestMainWindow::diagramClosesWithEscapeAsWithItsFrame()
{
    QFETCH(bool, escape);
    Ui().CalculateExample();
    TForm_Grafika &diagram = m_windows->Diagram;
    m_watchdog.LetThrough(QStringLiteral("TForm_Grafika"));
    bool open = false;
    bool closed = false;
    QTimer::singleShot(0, this, [&] {
        open = diagram.isVisible() && QApplication::activeModalWidget() == &diagram;
        if (escape) {
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus != nullptr && diagram.isAncestorOf(focus) ? focus : &diagram,
                            Qt::Key_Escape);
        } else {
            diagram.close(); // what the window manager asks for
        }
        closed = !diagram.isVisible();
        diagram.close(); // ends the loop all the same if it stayed open
    });
    Ui().BitBtn2()->setFocus();
    QTest::keyClick(Ui().BitBtn2(), Qt::Key_Space);
    QVERIFY(open);
    QVERIFY(closed);
    QVERIFY(!diagram.isVisible());
    QVERIFY(diagram.DiagramValues()[1] == 0.0);
    // The window manager activates the main window again, which gives its focus back.
    QCOMPARE(m_form->focusWidget(), Ui().BitBtn2());
    m_form->activateWindow();
    QTRY_COMPARE(QApplication::focusWidget(), Ui().BitBtn2());
    QCOMPARE(Ui().ResultState(), QStringLiteral("shown"));
}

// What the labels show is the last calculation's texts, in the shown order,
// and a press that fails is the last calculation from then on.
void TestMainWindow::lastCalculationIsWhatTheLabelsShow()
{
    Ui().CalculateExample(SurfaceInternal);
    // A reference into the window, so it shows the state at the time of reading. The failed press
    // at the end is read through a new call.
    const Calculation &last = m_form->LastCalculation();
    QVERIFY(last.Succeeded());
    QVERIFY(last.Kind == SurfaceKind::Internal);
    // Entry i of the results and entry i of kShownResults belong together, so the two tables must
    // keep the same order and length.
    for (std::size_t i = 0; i < last.Results.size(); ++i) {
        const QLabel *label = Ui().Label(QString::fromUtf8(kShownResults[i].Label));
        QCOMPARE(label->text(), QString::fromStdString(last.Results[i].Text));
        // The full name goes into the accessible description, so a screen reader can say what the
        // bare "= value" on the label stands for.
        QCOMPARE(label->accessibleDescription(),
                 QString::fromStdString(last.Results[i].FullName()));
    }
    // Emptying the identification is enough to make the next press fail, as it is a required
    // input.
    Ui().TypeInto(Ui().Edit(23), QString());
    Ui().PressCalculate();
    QVERIFY(!m_form->LastCalculation().Succeeded());
    // The failed calculation keeps the inputs it was given. Text is indexed by the number of the
    // edit, so entry 23 is the identification just emptied.
    QVERIFY(m_form->LastCalculation().Inputs.Text[23].empty());
    QCOMPARE(Ui().ResultState(), QStringLiteral("withdrawn"));
}

// Supplies main() with a QApplication, which widgets need. The class is declared in a source file,
// so the moc output for it has to be included below, after the declaration.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"

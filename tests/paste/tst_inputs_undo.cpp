#include "DialogWatchdog.h"
#include "PasteRoutes.h"
#include "ProgramWindows.h"
#include "calc/Inputs.h"
#include "mainwindow/ControlColor.h"
#include "mainwindow/InputsUndo.h"

#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// A change of many inputs at once.
enum class Bulk
{
    ClearSeries1, // Очистити поля of series 1
    ClearSeries2,
    PasteColumn,     // five values into D'e 1: rows 6 and 7 switched off
    PasteTwoColumns, // into D'e 1: both series replaced
};

// Where Ctrl+Z is pressed afterwards.
enum class UndoAt
{
    ChangedEdit, // the first edit the change touched
    OtherEdit,   // an edit it did not touch
    Button,      // the clear button of series 1
    Box,         // the check box of row 6 of series 2
};

} // namespace

Q_DECLARE_METATYPE(Bulk)
Q_DECLARE_METATYPE(UndoAt)

// One Ctrl+Z for a change of many inputs at once, and a whole state written
// into the window.
class TestInputsUndo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void oneUndoBringsEveryInputBack_data();
    void oneUndoBringsEveryInputBack();
    void aWrittenStateIsInPlaceAtOnce();

private:
    QLineEdit *Row(int series, int row) const { return SeriesEdit(m_windows->Driver, series, row); }
    QString Boxes(int series) const { return SeriesBoxes(m_windows->Driver, series); }

    std::unique_ptr<ProgramWindows> m_windows;
    DialogWatchdog m_watchdog;
};

void TestInputsUndo::init()
{
    m_windows = std::make_unique<ProgramWindows>();
    QVERIFY(m_windows->ShowMain());
}

void TestInputsUndo::cleanup()
{
    m_windows.reset();
    const QStringList unexpected = m_watchdog.Unexpected();
    m_watchdog.Reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

void TestInputsUndo::oneUndoBringsEveryInputBack_data()
{
    QTest::addColumn<Bulk>("bulk");
    QTest::addColumn<UndoAt>("at");
    QTest::addColumn<bool>("typedAfter"); // a character typed into the changed edit in between
    // clang-format off
    QTest::newRow("series 1 cleared, Ctrl+Z in its first edit")   << Bulk::ClearSeries1 << UndoAt::ChangedEdit << false;
    QTest::newRow("series 1 cleared, Ctrl+Z on the clear button") << Bulk::ClearSeries1 << UndoAt::Button << false;
    QTest::newRow("series 2 cleared, Ctrl+Z in an edit of series 1") << Bulk::ClearSeries2 << UndoAt::OtherEdit << false;
    QTest::newRow("series 2 cleared, Ctrl+Z on a check box")      << Bulk::ClearSeries2 << UndoAt::Box << false;
    QTest::newRow("series 1 cleared, then typed: the edit's own undo") << Bulk::ClearSeries1 << UndoAt::ChangedEdit << true;
    QTest::newRow("a column pasted, Ctrl+Z in the edit it went into") << Bulk::PasteColumn << UndoAt::ChangedEdit << false;
    QTest::newRow("a column pasted, Ctrl+Z in an edit of series 2") << Bulk::PasteColumn << UndoAt::OtherEdit << false;
    QTest::newRow("a column pasted, Ctrl+Z on a check box")         << Bulk::PasteColumn << UndoAt::Box << false;
    QTest::newRow("two columns pasted, Ctrl+Z in the edit")         << Bulk::PasteTwoColumns << UndoAt::ChangedEdit << false;
    QTest::newRow("two columns pasted, Ctrl+Z on the clear button") << Bulk::PasteTwoColumns << UndoAt::Button << false;
    QTest::newRow("a column pasted, then typed: the edit's own undo") << Bulk::PasteColumn << UndoAt::ChangedEdit << true;
    // clang-format on
}

void TestInputsUndo::oneUndoBringsEveryInputBack()
{
    QFETCH(Bulk, bulk);
    QFETCH(UndoAt, at);
    QFETCH(bool, typedAfter);
    MainWindowDriver &ui = m_windows->Driver;
    TForm_Main &window = m_windows->Main;
    // Row 7 of each series switched on and typed into, the kind picked.
    for (int series : {1, 2}) {
        QCheckBox *box = ui.Box(ToggleOf(series, 7));
        QTRY_VERIFY(box->isEnabled());
        QTest::mouseClick(box, Qt::LeftButton);
        ui.TypeInto(Row(series, 7), QStringLiteral("34,5%1").arg(series));
    }
    ui.CalculateExample();
    const InputsState before = ReadInputsState(&window);

    const int series = bulk == Bulk::ClearSeries2 ? 2 : 1;
    QLineEdit *changed = Row(series, 1);
    switch (bulk) {
    case Bulk::ClearSeries1:
    case Bulk::ClearSeries2:
        QTest::mouseClick(ui.Find<QPushButton>(series == 1 ? "Button1" : "Button2"),
                          Qt::LeftButton);
        break;
    case Bulk::PasteColumn:
        PasteInto(changed, QStringLiteral("34,61\n34,62\n34,63\n34,64\n34,65\n"), Route::CtrlV);
        break;
    case Bulk::PasteTwoColumns:
        PasteInto(changed, QStringLiteral("34,61\t34,71\n34,62\t34,72\n34,63\t34,73\n"),
                  Route::CtrlV);
        break;
    }
    QVERIFY(Describe(ReadInputsState(&window)) != Describe(before));
    InputsState expected = before;
    if (typedAfter) {
        // The edit's own undo takes back what was typed, and only that.
        const QString changedText = changed->text();
        ui.Type(changed, QStringLiteral("7"));
        expected = ReadInputsState(&window);
        expected.Text[static_cast<std::size_t>(MeasurementInput(series, 1).Edit)] = changedText;
    }

    QWidget *target = nullptr;
    switch (at) {
    case UndoAt::ChangedEdit:
        target = changed;
        break;
    case UndoAt::OtherEdit:
        target = Row(3 - series, 2);
        break;
    case UndoAt::Button:
        target = ui.Find<QPushButton>("Button1");
        break;
    case UndoAt::Box:
        target = ui.Box(ToggleOf(2, 6));
        break;
    }
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Describe(ReadInputsState(&window)), Describe(expected));
    // A second Ctrl+Z is an edit's own again and brings nothing more back.
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Describe(ReadInputsState(&window)), Describe(expected));
    QCOMPARE(ui.ResultState(), QStringLiteral("withdrawn"));
    for (int s : {1, 2}) {
        for (int r = 6; r <= kRows; ++r)
            QCOMPARE(ControlColor(Row(s, r)),
                     Row(s, r)->isEnabled() ? WindowColor() : ButtonFaceColor());
    }
}

// As a file opened would write it: rows switched on and off in both chains,
// another kind, everything in place when the call returns.
void TestInputsUndo::aWrittenStateIsInPlaceAtOnce()
{
    MainWindowDriver &ui = m_windows->Driver;
    TForm_Main &window = m_windows->Main;
    ui.CalculateExample();
    InputsState state = ReadInputsState(&window);
    for (int row = 6; row <= 9; ++row) {
        state.Checked[static_cast<std::size_t>(ToggleOf(1, row))] = true;
        state.Text[static_cast<std::size_t>(MeasurementInput(1, row).Edit)] =
            QStringLiteral("34,6%1").arg(row);
    }
    state.Checked[static_cast<std::size_t>(ToggleOf(2, 6))] = false;
    state.Text[static_cast<std::size_t>(MeasurementInput(2, 6).Edit)].clear();
    state.Text[21] = QStringLiteral("34,4");
    state.KindIndex = SurfaceInternal;

    WriteInputsState(&window, state);
    QCOMPARE(Describe(ReadInputsState(&window)), Describe(state));
    QCOMPARE(ui.ResultState(), QStringLiteral("withdrawn"));
    QCOMPARE(Boxes(1), QStringLiteral("11110"));
    QCOMPARE(Boxes(2), QStringLiteral("00000"));
    for (int row = 6; row <= kRows; ++row) {
        QCOMPARE(ui.Box(ToggleOf(1, row))->isEnabled(), true);
        QCOMPARE(ui.Box(ToggleOf(2, row))->isEnabled(), row == 6);
        QCOMPARE(Row(1, row)->isEnabled(), row <= 9);
        QCOMPARE(ControlColor(Row(2, row)), ButtonFaceColor());
    }
    // The formula follows the kind as after a pick.
    QTRY_COMPARE(ui.Label(QStringLiteral("Label89"))->text(), QStringLiteral("нб"));
}

QTEST_MAIN(TestInputsUndo)
#include "tst_inputs_undo.moc"

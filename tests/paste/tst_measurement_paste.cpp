#include "ContextMenus.h"
#include "DialogWatchdog.h"
#include "ProgramWindows.h"
#include "calc/Inputs.h"
#include "mainwindow/ControlColor.h"
#include "mainwindow/InputsUndo.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

enum class Route
{
    CtrlV,
    ShiftInsert,
    ContextMenu,
    Drop,
};

// A paste into `edit` the way a user makes it, of `text`.
void PasteInto(QLineEdit *edit, const QString &text, Route route)
{
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    switch (route) {
    case Route::CtrlV:
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Route::ShiftInsert:
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Route::ContextMenu: {
        // The edit's own menu opens; its Paste is chosen, and as a menu does,
        // the menu closes before the action runs.
        WithContextMenu(edit, QPoint(5, 5), [](QMenu &menu) {
            auto *paste = menu.findChild<QAction *>(QStringLiteral("edit-paste"));
            menu.close();
            if (paste != nullptr)
                paste->trigger();
        });
        break;
    }
    case Route::Drop: {
        // Dragged in from another program: the edit takes the drag, then the drop.
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        break;
    }
    }
}

// Every input of the window, one line each, so that a failed comparison shows
// what differs.
QStringList Describe(const InputsState &state)
{
    QStringList lines;
    for (const InputDefinition &input : kInputs) {
        if (input.Edit > 0)
            lines << QStringLiteral("Edit%1 \"%2\"")
                         .arg(input.Edit)
                         .arg(state.Text[static_cast<std::size_t>(input.Edit)]);
    }
    for (std::size_t n = 1; n < state.Checked.size(); ++n)
        lines << QStringLiteral("CheckBox%1 %2").arg(n).arg(state.Checked[n] ? "on" : "off");
    lines << QStringLiteral("ComboBox1 %1").arg(state.KindIndex);
    return lines;
}

// A change of many inputs at once.
enum class Bulk
{
    ClearSeries1,
    ClearSeries2,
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

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(Bulk)
Q_DECLARE_METATYPE(UndoAt)

class TestMeasurementPaste : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void fillsTheSeries_data();
    void fillsTheSeries();
    void tooManyValuesChangeNothing_data();
    void tooManyValuesChangeNothing();
    void aSingleValuePastesAsBefore_data();
    void aSingleValuePastesAsBefore();
    void pastedValuesAreCheckedAsTyped();
    void oneUndoBringsEveryInputBack_data();
    void oneUndoBringsEveryInputBack();
    void aWrittenStateIsInPlaceAtOnce();

private:
    QLineEdit *Row(int series, int row) const
    {
        return m_windows->Driver.Edit(MeasurementInput(series, row).Edit);
    }
    // Each row of a series: its text, or "-" while its edit is switched off.
    QStringList SeriesTexts(int series) const
    {
        QStringList texts;
        for (int row = 1; row <= kRows; ++row)
            texts << (Row(series, row)->isEnabled() ? Row(series, row)->text()
                                                    : QStringLiteral("-"));
        return texts;
    }
    // The check boxes of rows 6 to 10 of a series: 1 checked, 0 not.
    QString Boxes(int series) const
    {
        QString boxes;
        for (int row = 6; row <= kRows; ++row)
            boxes += m_windows->Driver.Box(ToggleOf(series, row))->isChecked() ? u'1' : u'0';
        return boxes;
    }

    std::unique_ptr<ProgramWindows> m_windows;
    DialogWatchdog m_watchdog;
};

void TestMeasurementPaste::init()
{
    m_windows = std::make_unique<ProgramWindows>();
    QVERIFY(m_windows->ShowMain());
}

void TestMeasurementPaste::cleanup()
{
    m_windows.reset();
    const QStringList unexpected = m_watchdog.Unexpected();
    m_watchdog.Reset();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

void TestMeasurementPaste::fillsTheSeries_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<int>("series");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("row6Off"); // switched off by the user before the paste
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("boxes");

    // clang-format off
    QTest::newRow("3 values, Ctrl+V")
        << Route::CtrlV << 1 << 1 << false << "34,61\n34,62\n34,63\n"
        << QStringList{"34,61", "34,62", "34,63", "34,55", "34,55", "34,55", "-", "-", "-", "-"}
        << "10000";
    QTest::newRow("8 values switch rows 6 to 8 on, the context menu's Paste")
        << Route::ContextMenu << 1 << 1 << true << "1\n2\n3\n4\n5\n6\n7\n8"
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "-", "-"} << "11100";
    QTest::newRow("8 values switch rows 6 to 8 on, Ctrl+V")
        << Route::CtrlV << 1 << 1 << true << "1\n2\n3\n4\n5\n6\n7\n8"
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "-", "-"} << "11100";
    QTest::newRow("mixed separators, Shift+Insert")
        << Route::ShiftInsert << 2 << 1 << false << "34,51;34,52\t34,53\r\n34,54\n34,55;"
        << QStringList{"34,51", "34,52", "34,53", "34,54", "34,55", "34,58", "-", "-", "-", "-"}
        << "10000";
    QTest::newRow("an empty entry between values, a drop")
        << Route::Drop << 2 << 2 << false << "34,51;;34,53"
        << QStringList{"34,56", "34,51", "", "34,53", "34,57", "34,58", "-", "-", "-", "-"}
        << "10000";
    QTest::newRow("from row 4 to the last, every optional row switched on")
        << Route::CtrlV << 2 << 4 << false << "4\t5\t6\t7\t8\t9\t10"
        << QStringList{"34,56", "34,53", "34,52", "4", "5", "6", "7", "8", "9", "10"} << "11111";
    QTest::newRow("into row 6 with row 6 on")
        << Route::CtrlV << 1 << 6 << false << "6;7"
        << QStringList{"34,55", "34,53", "34,55", "34,55", "34,55", "6", "7", "-", "-", "-"}
        << "11000";
    // clang-format on
}

void TestMeasurementPaste::fillsTheSeries()
{
    QFETCH(Route, route);
    QFETCH(int, series);
    QFETCH(int, row);
    QFETCH(bool, row6Off);
    QFETCH(QString, pasted);
    QFETCH(QStringList, texts);
    MainWindowDriver &ui = m_windows->Driver;
    ui.CalculateExample();
    QCOMPARE(ui.ResultState(), QStringLiteral("shown"));
    if (row6Off) {
        QCheckBox *box = ui.Box(ToggleOf(series, 6));
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        QTRY_VERIFY(!ui.Box(ToggleOf(series, 7))->isEnabled());
    }
    const int other = 3 - series;
    const QStringList untouched = SeriesTexts(other);

    PasteInto(Row(series, row), pasted, route);

    // The chain switches a row on one tick after the row before it.
    QTRY_COMPARE(SeriesTexts(series), texts);
    QTEST(Boxes(series), "boxes");
    QCOMPARE(SeriesTexts(other), untouched);
    QCOMPARE(ui.ResultState(), QStringLiteral("withdrawn"));
    // The chain is in order: the box after the last one checked is enabled, later ones not.
    QFETCH(QString, boxes);
    const int on = static_cast<int>(boxes.count(u'1'));
    for (int i = 0; i < 5; ++i)
        QTRY_COMPARE(ui.Box(ToggleOf(series, 6 + i))->isEnabled(), i <= on);
    // Every row switched on is in the window colour, every row off in the button face.
    for (int r = 6; r <= kRows; ++r)
        QCOMPARE(ControlColor(Row(series, r)),
                 Row(series, r)->isEnabled() ? WindowColor() : ButtonFaceColor());
}

void TestMeasurementPaste::tooManyValuesChangeNothing_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::newRow("9 values into row 3, Ctrl+V") << Route::CtrlV << 3 << 9;
    QTest::newRow("2 values into row 10, context menu") << Route::ContextMenu << 10 << 2;
    QTest::newRow("11 values into row 1, a drop") << Route::Drop << 1 << 11;
}

void TestMeasurementPaste::tooManyValuesChangeNothing()
{
    QFETCH(Route, route);
    QFETCH(int, row);
    QFETCH(int, count);
    MainWindowDriver &ui = m_windows->Driver;
    // Every row of series 2 switched on, so that row 10 takes a paste.
    for (int row = 7; row <= kRows; ++row) {
        QCheckBox *box = ui.Box(ToggleOf(2, row));
        QTRY_VERIFY(box->isEnabled());
        QTest::mouseClick(box, Qt::LeftButton);
        ui.TypeInto(Row(2, row), QStringLiteral("34,5%1").arg(row - 6));
    }
    ui.CalculateExample();
    QStringList values;
    for (int i = 0; i < count; ++i)
        values << QStringLiteral("34,5%1").arg(i % 10);
    const QStringList before = SeriesTexts(2);
    const QString boxes = Boxes(2);

    PasteInto(Row(2, row), values.join(u'\n'), route);
    QTest::qWait(60); // as long as a paste would take to switch rows on
    QCOMPARE(SeriesTexts(2), before);
    QCOMPARE(Boxes(2), boxes);
    QCOMPARE(ui.ResultState(), QStringLiteral("shown"));
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Значень: %1, а полів від Dе %2 до Dе 10 — лише %3. "
                                              "Нічого не вставлено.")
                                   .arg(count)
                                   .arg(row)
                                   .arg(kRows - row + 1));
}

void TestMeasurementPaste::aSingleValuePastesAsBefore_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<QString>("pasted");
    // clang-format off
    QTest::newRow("a number, Ctrl+V")                           << Route::CtrlV << "34,99";
    QTest::newRow("a number with its line break, Shift+Insert") << Route::ShiftInsert << "34,99\r\n";
    QTest::newRow("a number with a semicolon, context menu")    << Route::ContextMenu << "34,99;";
    QTest::newRow("nothing but separators")                     << Route::CtrlV << ";\n";
    // clang-format on
}

// What a plain edit would do with the same paste, the cursor in the middle.
void TestMeasurementPaste::aSingleValuePastesAsBefore()
{
    QFETCH(Route, route);
    QFETCH(QString, pasted);
    QLineEdit *edit = Row(1, 2);
    QLineEdit plain(edit->text());
    plain.setCursorPosition(3);
    edit->setCursorPosition(3);
    plain.insert(pasted);
    PasteInto(edit, pasted, route);
    QCOMPARE(edit->text(), plain.text());
    QCOMPARE(Row(1, 3)->text(), QStringLiteral("34,55"));
    QVERIFY(!Row(1, 7)->isEnabled());
}

void TestMeasurementPaste::pastedValuesAreCheckedAsTyped()
{
    MainWindowDriver &ui = m_windows->Driver;
    ui.TypeInto(ui.Edit(23), QStringLiteral("Інженер"));
    ui.PickKind(SurfaceExternal, false);
    PasteInto(Row(1, 4), QStringLiteral("34,51\n3x\n34,53\n34,54"), Route::CtrlV);
    QTRY_COMPARE(Row(1, 7)->text(), QStringLiteral("34,54"));
    ui.PressCalculate();
    QCOMPARE(ui.ResultState(), QStringLiteral("withdrawn"));
    for (int row = 1; row <= 7; ++row)
        QCOMPARE(ControlColor(Row(1, row)), row == 5 ? ErrorColor : WindowColor());

    PasteInto(Row(1, 4), QStringLiteral("34,51\n34,52\n34,53\n34,54"), Route::CtrlV);
    ui.PressCalculate();
    QCOMPARE(ui.ResultState(), QStringLiteral("shown"));
    const TAdjustmentData &data = m_windows->Main.AdjustmentData();
    QCOMPARE(data.n_Di, 7);
    QCOMPARE(data.Di_pEtalona[5], 34.52);
    QCOMPARE(data.Di_pEtalona[7], 34.54);
}

void TestMeasurementPaste::oneUndoBringsEveryInputBack_data()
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
    // clang-format on
}

void TestMeasurementPaste::oneUndoBringsEveryInputBack()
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

    const int series = bulk == Bulk::ClearSeries1 ? 1 : 2;
    QLineEdit *changed = Row(series, 1);
    QTest::mouseClick(ui.Find<QPushButton>(bulk == Bulk::ClearSeries1 ? "Button1" : "Button2"),
                      Qt::LeftButton);
    QVERIFY(Describe(ReadInputsState(&window)) != Describe(before));
    InputsState expected = before;
    if (typedAfter) {
        ui.Type(changed, QStringLiteral("7"));
        expected = ReadInputsState(&window);
        expected.Text[static_cast<std::size_t>(MeasurementInput(series, 1).Edit)].clear();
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
void TestMeasurementPaste::aWrittenStateIsInPlaceAtOnce()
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

QTEST_MAIN(TestMeasurementPaste)
#include "tst_measurement_paste.moc"

#include "DialogWatchdog.h"
#include "PasteRoutes.h"
#include "ProgramWindows.h"
#include "calc/Inputs.h"
#include "mainwindow/ControlColor.h"
#include "mainwindow/InputsUndo.h"

#include <QTest>
#include <QToolTip>

#include <memory>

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
    void pastedClipboards_data();
    void pastedClipboards();

private:
    QLineEdit *Row(int series, int row) const { return SeriesEdit(m_windows->Driver, series, row); }
    QStringList SeriesTexts(int series) const { return ::SeriesTexts(m_windows->Driver, series); }
    QString Boxes(int series) const { return SeriesBoxes(m_windows->Driver, series); }

    std::unique_ptr<ProgramWindows> m_windows;
    DialogWatchdog m_watchdog;
};

void TestMeasurementPaste::init()
{
    QToolTip::hideText();
    m_windows = std::make_unique<ProgramWindows>();
    QVERIFY(m_windows->ShowMain());
}

void TestMeasurementPaste::cleanup()
{
    // The windows go first, so that a dialog opened while they close is still in the list read
    // next.
    m_windows.reset();
    const QStringList unexpected = m_watchdog.Unexpected();
    // Reset before the check, because QVERIFY2 returns on failure and the entries would then be
    // reported for the next test too.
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
    QTest::newRow("3 values replace the series, Ctrl+V")
        << Route::CtrlV << 1 << 1 << false << "34,61\n34,62\n34,63\n"
        << QStringList{"34,61", "34,62", "34,63", "", "", "-", "-", "-", "-", "-"}
        << "00000";
    QTest::newRow("8 values switch rows 6 to 8 on, the context menu's Paste")
        << Route::ContextMenu << 1 << 1 << true << "1\n2\n3\n4\n5\n6\n7\n8"
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "-", "-"} << "11100";
    QTest::newRow("8 values switch rows 6 to 8 on, Ctrl+V")
        << Route::CtrlV << 1 << 1 << true << "1\n2\n3\n4\n5\n6\n7\n8"
        << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "-", "-"} << "11100";
    QTest::newRow("mixed line breaks, Shift+Insert")
        << Route::ShiftInsert << 2 << 1 << false << "34,51;\r\n34,52\n34,53\r34,54\r\n34,55;"
        << QStringList{"34,51", "34,52", "34,53", "34,54", "34,55", "-", "-", "-", "-", "-"}
        << "00000";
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
    // The result must be showing here, or the withdrawn state checked later would say nothing
    // about the paste.
    QCOMPARE(ui.ResultState(), QStringLiteral("shown"));
    if (row6Off) {
        QCheckBox *box = ui.Box(ToggleOf(series, 6));
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->isChecked());
        // Row 7's box is disabled after row 6 goes off, but not necessarily at once; the paste
        // must start from a settled chain.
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
    // With boxes 11000, on is 2: rows 6 and 7 are checked, row 8 is enabled as the next to choose,
    // rows 9 and 10 are disabled. With 11111 all five are enabled.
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
    // Each count is one more than the rows left: 8 from row 3, 1 from row 10, 10 from row 1.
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
        // A box is enabled only once the row before it is on, so the rows are switched on in
        // ascending order with a wait for each.
        QTRY_VERIFY(box->isEnabled());
        QTest::mouseClick(box, Qt::LeftButton);
        ui.TypeInto(Row(2, row), QStringLiteral("34,5%1").arg(row - 6));
    }
    ui.CalculateExample();
    QStringList values;
    // The remainder keeps two decimals: the eleventh value is 34,50 and not 34,510.
    for (int i = 0; i < count; ++i)
        values << QStringLiteral("34,5%1").arg(i % 10);
    const QStringList before = SeriesTexts(2);
    const QString boxes = Boxes(2);

    PasteInto(Row(2, row), values.join(u'\n'), route);
    // Comparing at once would pass even if the paste had set off a chain that changes the series a
    // few ticks later.
    QTest::qWait(60); // as long as a paste would take to switch rows on
    QCOMPARE(SeriesTexts(2), before);
    QCOMPARE(Boxes(2), boxes);
    QCOMPARE(ui.ResultState(), QStringLiteral("shown"));
    // For 9 values into row 3 the tip names 9, 3 and 8, the last being the number of rows from 3
    // to 10.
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
    QTest::addColumn<QString>("inserted"); // what lands at the cursor
    // clang-format off
    QTest::newRow("a number, Ctrl+V")                           << Route::CtrlV << "34,99" << "34,99";
    QTest::newRow("a number with its line break, Shift+Insert") << Route::ShiftInsert << "34,99\r\n" << "34,99";
    QTest::newRow("a number with a semicolon, context menu")    << Route::ContextMenu << "34,99;" << "34,99";
    QTest::newRow("nothing but separators")                     << Route::CtrlV << ";\n" << ";\n";
    // clang-format on
}

// What a plain edit would do with the value pasted (a separator after it taken
// off), the cursor in the middle.
void TestMeasurementPaste::aSingleValuePastesAsBefore()
{
    QFETCH(Route, route);
    QFETCH(QString, pasted);
    QFETCH(QString, inserted);
    QLineEdit *edit = Row(1, 2);
    QLineEdit plain(edit->text());
    plain.setCursorPosition(3);
    edit->setCursorPosition(3);
    plain.insert(inserted);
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
    // Row 7 is the last to be filled, so once it has its text the rows before it are done too.
    QTRY_COMPARE(Row(1, 7)->text(), QStringLiteral("34,54"));
    ui.PressCalculate();
    QCOMPARE(ui.ResultState(), QStringLiteral("withdrawn"));
    for (int row = 1; row <= 7; ++row)
        QCOMPARE(ControlColor(Row(1, row)), row == 5 ? ErrorColor : WindowColor());

    // Row 7 is on by now, so there is no chain to wait for. Only rows 4 to 7 are pasted again,
    // which shows that 3x alone held back the first result.
    PasteInto(Row(1, 4), QStringLiteral("34,51\n34,52\n34,53\n34,54"), Route::CtrlV);
    ui.PressCalculate();
    QCOMPARE(ui.ResultState(), QStringLiteral("shown"));
    const TAdjustmentData &data = m_windows->Main.AdjustmentData();
    QCOMPARE(data.n_Di, 7);
    // The array is indexed by row number from 1: row 5 holds the second pasted value and row 7 the
    // fourth.
    QCOMPARE(data.Di_pEtalona[5], 34.52);
    QCOMPARE(data.Di_pEtalona[7], 34.54);
}

// Every kind of clipboard a user meets, pasted with the window as it starts.
// The texts of both series after it ("-": the row is switched off) and the
// tooltip at the edit: what went in and what was taken off, or why nothing did.
void TestMeasurementPaste::pastedClipboards_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<int>("edit");     // N of EditN pasted into
    QTest::addColumn<bool>("replace"); // its text selected first, as a double click does
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QStringList>("series1");
    QTest::addColumn<QStringList>("series2");
    QTest::addColumn<QString>("tip");

    const QStringList start1{"34,55", "34,53", "34,55", "34,55", "34,55",
                             "34,55", "-",     "-",     "-",     "-"};
    const QStringList start2{"34,56", "34,53", "34,52", "34,54", "34,57",
                             "34,58", "-",     "-",     "-",     "-"};
    const auto pair = [](int lines) {
        QString text;
        for (int i = 1; i <= lines; ++i)
            text += QStringLiteral("34,%1\t34,%2\r\n").arg(60 + i).arg(70 + i);
        return text;
    };
    QString hugeList;
    for (int i = 0; i < 1'500'000; ++i)
        hugeList += QStringLiteral("34,5%1\n").arg(i % 10);
    const QString refused = QStringLiteral(" Нічого не вставлено.");
    const QString tooLong = "Значення довше за 32 символи — такого числа не буває." + refused;
    const auto s = [](const char16_t *text) { return QString::fromUtf16(text); };

    // clang-format off
    QTest::newRow("two columns of 7 fill each series from its own")
        << Route::CtrlV << 1 << false << pair(7)
        << QStringList{"34,61", "34,62", "34,63", "34,64", "34,65", "34,66", "34,67", "-", "-", "-"}
        << QStringList{"34,71", "34,72", "34,73", "34,74", "34,75", "34,76", "34,77", "-", "-", "-"}
        << "Вставлено значень: 7, у D′е 1 … D′е 7.\nВставлено значень: 7, у Dе 1 … Dе 7.";
    QTest::newRow("two columns of 4 replace both series, dropped")
        << Route::Drop << 1 << false << pair(4)
        << QStringList{"34,61", "34,62", "34,63", "34,64", "", "-", "-", "-", "-", "-"}
        << QStringList{"34,71", "34,72", "34,73", "34,74", "", "-", "-", "-", "-", "-"}
        << "Вставлено значень: 4, у D′е 1 … D′е 4.\nРешту серії, D′е 5 … D′е 10, очищено.\n"
           "Вставлено значень: 4, у Dе 1 … Dе 4.\nРешту серії, Dе 5 … Dе 10, очищено.";
    QTest::newRow("two columns under a header, the second shorter")
        << Route::CtrlV << 1 << false << "D′е, мм\tDе, мм\n34,61\t34,71\n34,62\t34,72\n34,63\t34,73\n34,64\t34,74\n34,65\t34,75\n34,66\t\n"
        << QStringList{"34,61", "34,62", "34,63", "34,64", "34,65", "34,66", "-", "-", "-", "-"}
        << QStringList{"34,71", "34,72", "34,73", "34,74", "34,75", "-", "-", "-", "-", "-"}
        << "Вставлено значень: 6, у D′е 1 … D′е 6.\nВставлено значень: 5, у Dе 1 … Dе 5.\n"
           "Решту серії, Dе 6 … Dе 10, очищено.\nПропущено заголовок «D′е, мм Dе, мм».";
    QTest::newRow("two columns of 12 are refused")
        << Route::CtrlV << 1 << false << pair(12) << start1 << start2
        << "У колонці D′е значень: 12, а полів лише 10." + refused;
    QTest::newRow("two columns into D′е 3 are refused")
        << Route::CtrlV << 3 << false << pair(5) << start1 << start2
        << "Дві колонки — це дві серії: їх вставляють у D′е 1." + refused;
    QTest::newRow("two columns into Dе 1 are refused, context menu")
        << Route::ContextMenu << 11 << false << pair(5) << start1 << start2
        << "Дві колонки — це дві серії: їх вставляють у D′е 1." + refused;
    QTest::newRow("three columns are refused")
        << Route::CtrlV << 1 << false << "1\t2\t3\n4\t5\t6\n" << start1 << start2
        << "Колонок: 3, а серій лише дві." + refused;
    QTest::newRow("a column of 5 into D′е 1 switches row 6 off")
        << Route::CtrlV << 1 << false << "34,61\n34,62\n34,63\n34,64\n34,65\n"
        << QStringList{"34,61", "34,62", "34,63", "34,64", "34,65", "-", "-", "-", "-", "-"} << start2
        << "Вставлено значень: 5, у D′е 1 … D′е 5.\nРешту серії, D′е 6 … D′е 10, очищено.";
    QTest::newRow("a column of 2 into Dе 1 empties the rest, Shift+Insert")
        << Route::ShiftInsert << 11 << false << "34,61\r\n34,62\r\n"
        << start1 << QStringList{"34,61", "34,62", "", "", "", "-", "-", "-", "-", "-"}
        << "Вставлено значень: 2, у Dе 1 … Dе 2.\nРешту серії, Dе 3 … Dе 10, очищено.";
    QTest::newRow("a column into a later row keeps the rows around it")
        << Route::CtrlV << 3 << false << "34,61\n34,62"
        << QStringList{"34,55", "34,53", "34,61", "34,62", "34,55", "34,55", "-", "-", "-", "-"} << start2
        << "Вставлено значень: 2, у D′е 3 … D′е 4.";
    QTest::newRow("a header is skipped, the context menu")
        << Route::ContextMenu << 1 << false << "D, мм\n34,61\n34,62\n34,63\n34,64\n34,65\n34,66\n"
        << QStringList{"34,61", "34,62", "34,63", "34,64", "34,65", "34,66", "-", "-", "-", "-"} << start2
        << "Вставлено значень: 6, у D′е 1 … D′е 6.\nПропущено заголовок «D, мм».";
    QTest::newRow("units are taken off")
        << Route::CtrlV << 1 << false << "34,61 мм\n34,62 мм\n34,63мм\n34,64 mm\n34,65 мм\n34,66 мм\n34,67 мм"
        << QStringList{"34,61", "34,62", "34,63", "34,64", "34,65", "34,66", "34,67", "-", "-", "-"} << start2
        << "Вставлено значень: 7, у D′е 1 … D′е 7.\nПрибрано одиниць «мм»: 7.";
    QTest::newRow("one value with its unit")
        << Route::CtrlV << 2 << true << "34,61 мм"
        << QStringList{"34,55", "34,61", "34,55", "34,55", "34,55", "34,55", "-", "-", "-", "-"} << start2
        << "Прибрано одиниць «мм»: 1.";
    QTest::newRow("spaces part the values of a line")
        << Route::CtrlV << 1 << false << "34,61 34,62  34,63"
        << QStringList{"34,61", "34,62", "34,63", "", "", "-", "-", "-", "-", "-"} << start2
        << "Вставлено значень: 3, у D′е 1 … D′е 3.\nРешту серії, D′е 4 … D′е 10, очищено.";
    QTest::newRow("bidi marks, NUL and full-width digits are cleaned")
        << Route::CtrlV << 12 << false << s(u"\u200F34,61\u200E\n\uFF13\uFF14\uFF0C\uFF16\uFF12\n34,6") + QChar(u'\0') + "3"
        << start1 << QStringList{"34,56", "34,61", "34,62", "34,63", "34,57", "34,58", "-", "-", "-", "-"}
        << "Вставлено значень: 3, у Dе 2 … Dе 4.\nПрибрано невидимих символів: 3.\n"
           "Замінено широких цифр і знаків на звичайні: 5.";
    QTest::newRow("a right-to-left mark before a limit")
        << Route::CtrlV << 21 << true << s(u"\u200F34,45") << start1 << start2
        << "Прибрано невидимих символів: 1.";
    QTest::newRow("nothing but a right-to-left mark")
        << Route::CtrlV << 2 << false << s(u"\u200F") << start1 << start2
        << "Прибрано невидимих символів: 1.";
    QTest::newRow("two values into a limit are refused")
        << Route::CtrlV << 22 << true << "34,6\n34,7" << start1 << start2
        << "Значень: 2, а це поле бере одне число." + refused;
    QTest::newRow("a value longer than any number is refused")
        << Route::CtrlV << 1 << true << QString(33, u'5') << start1 << start2 << tooLong;
    QTest::newRow("a value that would make the edit too long is refused")
        << Route::CtrlV << 2 << false << QString(28, u'5') << start1 << start2 << tooLong;
    QTest::newRow("a 10 MB line is refused")
        << Route::CtrlV << 1 << true << QString(10'000'000, u'5') << start1 << start2 << tooLong;
    QTest::newRow("10 MB of spaces are refused, the context menu")
        << Route::ContextMenu << 1 << true << QString(10'000'000, u' ') << start1 << start2 << tooLong;
    QTest::newRow("a 10 MB list of 1.5 million lines is refused")
        << Route::CtrlV << 1 << false << hugeList << start1 << start2
        << "Значень: 1500000, а полів від D′е 1 до D′е 10 — лише 10." + refused;
    // clang-format on
}

void TestMeasurementPaste::pastedClipboards()
{
    QFETCH(Route, route);
    QFETCH(int, edit);
    QFETCH(bool, replace);
    QFETCH(QString, pasted);
    QFETCH(QString, tip);
    MainWindowDriver &ui = m_windows->Driver;
    ui.CalculateExample();
    const InputsState before = ReadInputsState(&m_windows->Main);
    QLineEdit *target = ui.Edit(edit);
    if (replace)
        target->selectAll();

    PasteInto(target, pasted, route);
    QTEST(SeriesTexts(1), "series1");
    QTEST(SeriesTexts(2), "series2");
    // The tooltip comes once the paste's own events are over.
    QCoreApplication::processEvents();
    QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
    const InputsState after = ReadInputsState(&m_windows->Main);
    QCOMPARE(ui.ResultState(),
             after == before ? QStringLiteral("shown") : QStringLiteral("withdrawn"));
    // Nothing longer than a number lands anywhere.
    for (const QString &text : after.Text)
        QVERIFY(text.size() <= kLongestNumber);
    // Both chains in order, each row in its colour.
    for (int series : {1, 2}) {
        const QString boxes = Boxes(series);
        QVERIFY2(!boxes.contains(QStringLiteral("01")), qPrintable(boxes));
        for (int r = 6; r <= kRows; ++r) {
            QTRY_COMPARE(ui.Box(ToggleOf(series, r))->isEnabled(), r == 6 || boxes[r - 7] == u'1');
            QCOMPARE(ControlColor(Row(series, r)),
                     Row(series, r)->isEnabled() ? WindowColor() : ButtonFaceColor());
        }
    }
}

QTEST_MAIN(TestMeasurementPaste)
#include "tst_measurement_paste.moc"

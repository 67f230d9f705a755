/*
 * Checks one press of the calculation: ReadInputs turns an InputSnapshot into numbers and error
 * codes in a TAdjustmentData, and returns the marks, Passed and Overflow in a ReadingResult. The
 * tests take the start state or the ready state, spoil single inputs, and look at the record and
 * the marks together. A code of 0 stands for a good input; a bad one leaves the position of the
 * first unreadable character, or 1 when it is empty or out of range. Tests about what a press
 * leaves alone plant marker values or a calculated record first and compare afterwards.
 */
#include "CalcTestSupport.h"
#include "calc/Formulas.h"
#include "calc/ReadInputs.h"

#include <QObject>
#include <QTest>

#include <algorithm>
#include <string>

namespace {

// Every slot but `slot` is 0 (slot 0 means: every slot is 0).
bool OnlySlotSet(const TAdjustmentData &data, int slot)
{
    // The slot in question is skipped, not checked: a code of 0 there passes too. Tests that
    // expect a failure therefore compare that slot's code separately.
    for (int s = 1; s <= 27; ++s)
        if (s != slot && data.ErrCode[s] != 0)
            return false;
    return true;
}

// A record as a successful calculation left it, so that what a later press
// leaves alone can be seen.
TAdjustmentData CalculatedRecord()
{
    TAdjustmentData data;
    const ReadingResult r = ReadInputs(ReadyState(), data);
    // QVERIFY and QCOMPARE leave the function with a bare return, which a function that returns a
    // record can't use, so a broken precondition aborts the test program here.
    if (!r.Passed)
        qFatal("the ready state must pass");
    RunFormulas(data, SurfaceKind::External);
    return data;
}

} // namespace

class TestReadInputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startState();
    void readyStatePasses();
    void identification_data();
    void identification();
    void slotOfEachEdit_data();
    void slotOfEachEdit();
    void coefficientRanges_data();
    void coefficientRanges();
    void measurementCountFollowsSeries1();
    void disabledRowsAreNotRead_data();
    void disabledRowsAreNotRead();
    void enabledEmptyRowBlocks();
    void largePositionCode();
    void failedCheckKeepsResults();
    void overflowStopsReading_data();
    void overflowStopsReading();
};

// The first press on the window as it starts: only the identification and the
// surface kind are bad, every other enabled input is good, nothing passes.
void TestReadInputs::startState()
{
    TAdjustmentData data;
    data.ErrCode.fill(7); // codes of an earlier press must not survive
    const ReadingResult r = ReadInputs(StartState(), data);

    QCOMPARE(r.Passed, false);
    QCOMPARE(r.Overflow, false);
    QCOMPARE(r.EditMark[23], Mark::Bad);
    QCOMPARE(r.ComboMark, Mark::Bad);
    QCOMPARE(data.ErrCode[1], 1);
    QVERIFY(OnlySlotSet(data, 1));
    for (int edit : {21, 22, 1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16, 24, 28, 29, 30})
        QVERIFY2(r.EditMark[edit] == Mark::Good, qPrintable(QStringLiteral("Edit%1").arg(edit)));
    // Rows 7 to 10 of both series start switched off, so the press neither checks nor colours
    // them. Series 2 sits ten edits higher than series 1: its row 7 is Edit17.
    for (int edit : {7, 8, 9, 10, 17, 18, 19, 20})
        QVERIFY2(r.EditMark[edit] == Mark::Unchanged,
                 qPrintable(QStringLiteral("Edit%1").arg(edit)));

    QCOMPARE(data.n_Di, 6);
    COMPARE_DOUBLE(data.D_nm, 34.5);
    COMPARE_DOUBLE(data.D_nb, 34.6);
    COMPARE_DOUBLE(data.Di_pEtalona[2], 34.53);
    COMPARE_DOUBLE(data.Di_pEtalona[6], 34.55);
    COMPARE_DOUBLE(data.Di_Etalona[1], 34.56);
    COMPARE_DOUBLE(data.Di_Etalona[6], 34.58);
    COMPARE_DOUBLE(data.k_Te, 0.13);
    COMPARE_DOUBLE(data.K_nalag, 1.1);
    COMPARE_DOUBLE(data.E_vyg_et, 0.015);
    COMPARE_DOUBLE(data.E_reg_instr, 0.010);
}

void TestReadInputs::readyStatePasses()
{
    for (SurfaceKind kind : {SurfaceKind::External, SurfaceKind::Internal}) {
        TAdjustmentData data;
        const ReadingResult r = ReadInputs(ReadyState(kind), data);
        QCOMPARE(r.Passed, true);
        QCOMPARE(r.ComboMark, Mark::Good);
        QCOMPARE(r.EditMark[23], Mark::Good);
        QVERIFY(OnlySlotSet(data, 0));
    }
}

void TestReadInputs::identification_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("passes");

    QTest::newRow("empty blocks") << QByteArray("") << false;
    QTest::newRow("spaces only pass") << QByteArray("   ") << true;
    QTest::newRow("a name passes") << QByteArray("Іваненко І. І.") << true;
    QTest::newRow("a text that is no number passes") << QByteArray("x") << true;
}

// The identification has no slot: an empty one blocks the formulas on its own
// while every other control is still checked and marked.
void TestReadInputs::identification()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, passes);

    InputSnapshot inputs = ReadyState();
    inputs.Text[23] = text.toStdString();
    TAdjustmentData data;
    const ReadingResult r = ReadInputs(inputs, data);

    QCOMPARE(r.Passed, passes);
    QCOMPARE(r.EditMark[23], passes ? Mark::Good : Mark::Bad);
    QVERIFY(OnlySlotSet(data, 0));
    // Edit21 and Edit30 are the first and the last of the checked edits, so good marks on both
    // show that an empty identification does not cut the reading short.
    QCOMPARE(r.EditMark[21], Mark::Good);
    QCOMPARE(r.EditMark[30], Mark::Good);
    QCOMPARE(r.ComboMark, Mark::Good);
}

void TestReadInputs::slotOfEachEdit_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("slot");
    for (const CheckedEdit &e : CheckedEdits())
        QTest::addRow("Edit%d to slot %d", e.Edit, e.Slot) << e.Edit << e.Slot;
}

// A bad text in one edit sets its own slot to the conversion code and marks
// that edit only.
void TestReadInputs::slotOfEachEdit()
{
    QFETCH(int, edit);
    QFETCH(int, slot);

    InputSnapshot inputs = ReadyState();
    // Rows 7 to 10 of both series are off in the ready state, and a switched-off row is not read,
    // so they are first switched on with a good number.
    for (int row = 7; row <= 10; ++row) {
        inputs.Enabled[row] = inputs.Enabled[10 + row] = true;
        inputs.Text[row] = inputs.Text[10 + row] = "34,55";
    }
    // The x is the fourth character, hence code 4 whichever edit holds it. For a coefficient the
    // position must stand and not give way to the range code 1.
    inputs.Text[edit] = "1,2x";
    TAdjustmentData data;
    const ReadingResult r = ReadInputs(inputs, data);

    QCOMPARE(r.Passed, false);
    QCOMPARE(data.ErrCode[slot], 4);
    QVERIFY(OnlySlotSet(data, slot));
    for (const CheckedEdit &e : CheckedEdits())
        QCOMPARE(r.EditMark[e.Edit], e.Edit == edit ? Mark::Bad : Mark::Good);
}

void TestReadInputs::coefficientRanges_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");

    QTest::newRow("k_Te lower bound") << 24 << QByteArray("0,1") << 0;
    QTest::newRow("k_Te upper bound") << 24 << QByteArray("0,15") << 0;
    QTest::newRow("k_Te below range") << 24 << QByteArray("0,0999") << 1;
    QTest::newRow("k_Te above range") << 24 << QByteArray("0,1501") << 1;
    QTest::newRow("k_Te bad text keeps its code") << 24 << QByteArray("0,1x") << 4;
    QTest::newRow("k_Te empty") << 24 << QByteArray("") << 1;
    QTest::newRow("k_Te negative") << 24 << QByteArray("-0,13") << 1;
    QTest::newRow("K_nalag lower bound") << 28 << QByteArray("1") << 0;
    QTest::newRow("K_nalag upper bound") << 28 << QByteArray("1,2") << 0;
    QTest::newRow("K_nalag below range") << 28 << QByteArray("0,99") << 1;
    QTest::newRow("K_nalag above range") << 28 << QByteArray("1,2000001") << 1;
    QTest::newRow("K_nalag written with exponent") << 28 << QByteArray("12e-1") << 0;
    QTest::newRow("E_vyg_et lower bound") << 29 << QByteArray("0,01") << 0;
    // For Edit29 and Edit30 the accepted upper bounds lie slightly above the typed limits:
    // 0,020000001 still passes for E_vyg_et and 0,020000002 fails. A typed 0,02 therefore does not
    // sit on the very edge of the check.
    QTest::newRow("E_vyg_et typed upper limit") << 29 << QByteArray("0,02") << 0;
    QTest::newRow("E_vyg_et just above 0,02 passes") << 29 << QByteArray("0,0200000005") << 0;
    QTest::newRow("E_vyg_et upper bound") << 29 << QByteArray("0,020000001") << 0;
    QTest::newRow("E_vyg_et above range") << 29 << QByteArray("0,020000002") << 1;
    QTest::newRow("E_vyg_et below range") << 29 << QByteArray("0,0099") << 1;
    QTest::newRow("E_reg_instr lower bound") << 30 << QByteArray("0,007") << 0;
    QTest::newRow("E_reg_instr typed upper limit") << 30 << QByteArray("0,010") << 0;
    QTest::newRow("E_reg_instr upper bound") << 30 << QByteArray("0,0100000001") << 0;
    QTest::newRow("E_reg_instr above range") << 30 << QByteArray("0,0100000002") << 1;
    QTest::newRow("E_reg_instr below range") << 30 << QByteArray("0,0069") << 1;
    QTest::newRow("E_reg_instr trailing space") << 30 << QByteArray("0,008 ") << 6;
}

void TestReadInputs::coefficientRanges()
{
    QFETCH(int, edit);
    QFETCH(QByteArray, text);
    QFETCH(int, code);

    // Edit24 shares its number with its slot; Edit28, Edit29 and Edit30 go to slots 25, 26 and 27.
    const int slot = edit == 24 ? 24 : edit - 3;
    InputSnapshot inputs = ReadyState();
    inputs.Text[edit] = text.toStdString();
    TAdjustmentData data;
    const ReadingResult r = ReadInputs(inputs, data);

    QCOMPARE(data.ErrCode[slot], code);
    QVERIFY(OnlySlotSet(data, slot));
    QCOMPARE(r.EditMark[edit], code == 0 ? Mark::Good : Mark::Bad);
    QCOMPARE(r.Passed, code == 0);
}

// n_Di is the highest enabled optional row of series 1; series 2 has no say,
// and rows switched off again read as 0.0.
void TestReadInputs::measurementCountFollowsSeries1()
{
    // One snapshot and one record go through a chain of presses, and each block builds on the
    // switches the block before left, so their order matters: the count goes 6, 8, 6, 5 and then
    // stays at 5.
    InputSnapshot inputs = ReadyState();
    TAdjustmentData data;
    QCOMPARE(ReadInputs(inputs, data).Passed, true);
    QCOMPARE(data.n_Di, 6);

    for (int row = 7; row <= 8; ++row) {
        inputs.Enabled[row] = true;
        inputs.Text[row] = "34,54";
    }
    QCOMPARE(ReadInputs(inputs, data).Passed, true);
    QCOMPARE(data.n_Di, 8);
    COMPARE_DOUBLE(data.Di_pEtalona[8], 34.54);

    inputs.Enabled[7] = inputs.Enabled[8] = false;
    QCOMPARE(ReadInputs(inputs, data).Passed, true);
    QCOMPARE(data.n_Di, 6);
    COMPARE_DOUBLE(data.Di_pEtalona[7], 0.0);
    COMPARE_DOUBLE(data.Di_pEtalona[8], 0.0);

    inputs.Enabled[6] = false;
    QCOMPARE(ReadInputs(inputs, data).Passed, true);
    QCOMPARE(data.n_Di, 5);

    // These are edit numbers: Edit16 to Edit20 are rows 6 to 10 of series 2, so Edit20 ends up in
    // Di_Etalona[10]. Series 2 now uses ten rows and n_Di still counts series 1.
    for (int row = 16; row <= 20; ++row) {
        inputs.Enabled[row] = true;
        inputs.Text[row] = "34,5";
    }
    QCOMPARE(ReadInputs(inputs, data).Passed, true);
    QCOMPARE(data.n_Di, 5);
    COMPARE_DOUBLE(data.Di_Etalona[10], 34.5);
}

void TestReadInputs::disabledRowsAreNotRead_data()
{
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("a number") << QByteArray("34,55");
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("no number") << QByteArray("abc");
    QTest::newRow("beyond the range of a double") << QByteArray("1e400");
}

// Whatever a switched-off row holds: field 0.0, slot 0, colour untouched.
void TestReadInputs::disabledRowsAreNotRead()
{
    QFETCH(QByteArray, text);

    InputSnapshot inputs = ReadyState();
    for (int row = 6; row <= 10; ++row) {
        inputs.Enabled[row] = inputs.Enabled[10 + row] = false;
        inputs.Text[row] = inputs.Text[10 + row] = text.toStdString();
    }
    TAdjustmentData data;
    // The planted 99.0 has to be gone afterwards: the press sets rows 6 to 10 to 0.0 and does not
    // merely skip them.
    for (int row = 1; row <= 10; ++row)
        data.Di_pEtalona[row] = data.Di_Etalona[row] = 99.0; // an earlier press
    const ReadingResult r = ReadInputs(inputs, data);

    QCOMPARE(r.Overflow, false);
    QCOMPARE(r.Passed, true);
    QCOMPARE(data.n_Di, 5);
    QVERIFY(OnlySlotSet(data, 0));
    for (int row = 6; row <= 10; ++row) {
        COMPARE_DOUBLE(data.Di_pEtalona[row], 0.0);
        COMPARE_DOUBLE(data.Di_Etalona[row], 0.0);
        QCOMPARE(r.EditMark[row], Mark::Unchanged);
        QCOMPARE(r.EditMark[10 + row], Mark::Unchanged);
    }
}

// An enabled row left empty is never taken as 0: it is marked and blocks.
void TestReadInputs::enabledEmptyRowBlocks()
{
    InputSnapshot inputs = ReadyState();
    inputs.Enabled[7] = true;
    inputs.Text[7] = "";
    inputs.Enabled[17] = true;
    inputs.Text[17] = ",";
    TAdjustmentData data;
    const ReadingResult r = ReadInputs(inputs, data);

    QCOMPARE(r.Passed, false);
    // The count follows the switches, not the contents: row 7 is enabled and so counts although
    // its text is bad.
    QCOMPARE(data.n_Di, 7);
    QCOMPARE(data.ErrCode[10], 1);
    QCOMPARE(r.EditMark[7], Mark::Bad);
    // A lone comma in a row is a measured 0.
    QCOMPARE(data.ErrCode[20], 0);
    QCOMPARE(r.EditMark[17], Mark::Good);
    COMPARE_DOUBLE(data.Di_Etalona[7], 0.0);
}

// Codes are positions, so they can be large; several of them must still
// count as failures.
void TestReadInputs::largePositionCode()
{
    InputSnapshot inputs = ReadyState();
    // The x stands at position 100001. The digits before it are far beyond the range of a double,
    // but the bad character wins: codes in both slot 2 (Edit21) and slot 8 (Edit5) show that the
    // reading went on and was not stopped as an overflow.
    const std::string longBad = std::string(100000, '1') + "x";
    for (int edit : {21, 22, 1, 2, 3, 4, 5})
        inputs.Text[edit] = longBad;
    TAdjustmentData data;
    const ReadingResult r = ReadInputs(inputs, data);

    QCOMPARE(r.Passed, false);
    QCOMPARE(data.ErrCode[2], 100001);
    QCOMPARE(data.ErrCode[8], 100001);
}

// A press that fails a check rewrites the inputs and codes, never the results.
void TestReadInputs::failedCheckKeepsResults()
{
    TAdjustmentData data = CalculatedRecord();
    const TAdjustmentData before = data;

    InputSnapshot inputs = ReadyState();
    inputs.Text[22] = "35";
    // Edit2 belongs to slot 5, and the second separator is the fifth character, so index and code
    // are both 5 by coincidence. Edit22 is good, and its 35 must reach the record even though the
    // press fails.
    inputs.Text[2] = "34,5.3";
    const ReadingResult r = ReadInputs(inputs, data);

    QCOMPARE(r.Passed, false);
    QCOMPARE(data.ErrCode[5], 5);
    COMPARE_DOUBLE(data.D_nb, 35.0);
    // Each step carries a pointer to a member, so the loop covers the result fields listed in
    // kResultSteps; a new entry there is checked without a change here.
    for (const ResultStep &step : kResultSteps)
        COMPARE_DOUBLE(data.*step.Field, before.*step.Field);
}

void TestReadInputs::overflowStopsReading_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("Edit21, the first") << 21 << QByteArray("1e400");
    QTest::newRow("Edit1") << 1 << QByteArray("1e400");
    QTest::newRow("Edit6, an optional row") << 6 << QByteArray("-1e400");
    // Just above the largest double, about 1,797e308.
    QTest::newRow("Edit11, series 2") << 11 << QByteArray("1,8e308");
    QTest::newRow("Edit16, optional row of series 2") << 16 << QByteArray("1e400");
    QTest::newRow("Edit24, the first coefficient") << 24 << QByteArray("1e400");
    QTest::newRow("Edit30, the last") << 30 << QByteArray("1e99999");
}

// The press stops at a number beyond the range of a double: controls before
// it are read and marked, it and the later ones keep their values and colours.
void TestReadInputs::overflowStopsReading()
{
    QFETCH(int, edit);
    QFETCH(QByteArray, text);

    // The record holds real results, and its input fields are then filled with 77.0, so a field
    // still at 77.0 after the press was not written.
    TAdjustmentData data = CalculatedRecord();
    for (int row = 1; row <= 10; ++row)
        data.Di_pEtalona[row] = data.Di_Etalona[row] = 77.0;
    data.D_nm = data.D_nb = data.k_Te = data.K_nalag = data.E_vyg_et = data.E_reg_instr = 77.0;
    const TAdjustmentData before = data;

    InputSnapshot inputs = ReadyState();
    inputs.Text[edit] = text.toStdString();
    inputs.Text[5] = "1,x"; // a bad input keeps its code only when it was read
    const ReadingResult r = ReadInputs(inputs, data);

    QCOMPARE(r.Overflow, true);
    QCOMPARE(r.Passed, false);
    QCOMPARE(r.EditMark[23], Mark::Good);
    QCOMPARE(r.ComboMark, Mark::Good);

    const auto edits = CheckedEdits();
    const auto stop = std::find_if(edits.begin(), edits.end(),
                                   [&](const CheckedEdit &e) { return e.Edit == edit; });
    QVERIFY(stop != edits.end());
    for (auto e = edits.begin(); e != edits.end(); ++e) {
        // Being ahead of the stop is not enough: with Edit24 as the stop, Edit7 comes earlier but
        // is switched off, so its colour stays as it was.
        const bool read = e < stop && inputs.Enabled[e->Edit];
        const QString name = QStringLiteral("Edit%1").arg(e->Edit);
        if (read)
            QVERIFY2(r.EditMark[e->Edit] == (e->Edit == 5 ? Mark::Bad : Mark::Good),
                     qPrintable(name));
        else
            QVERIFY2(r.EditMark[e->Edit] == Mark::Unchanged, qPrintable(name));
        // Edit5 holds 1,x with the x at position 3. It comes after Edit21 and Edit1 in the reading
        // order, so a stop at either of those leaves 0 in its slot, and the later stops leave 3.
        // The stopping edit has code 0 as well: an overflow is reported by the flag, not by a
        // code.
        QVERIFY2(data.ErrCode[e->Slot] == (read && e->Edit == 5 ? 3 : 0), qPrintable(name));
    }
    if (edit == 21)
        COMPARE_DOUBLE(data.D_nm, 77.0);
    else
        COMPARE_DOUBLE(data.D_nm, 34.5);
    // Edit16, Edit24 and Edit30 come after Edit11, so row 1 of series 2 was read as 34.56. A stop
    // at Edit11 itself or before it leaves 77.0.
    const bool series2Read = edit == 16 || edit == 24 || edit == 30;
    // Row 7 of series 2 is off and gets its 0.0 when the reading passes it. A stop at Edit16 comes
    // one edit too early, so the 77.0 stays.
    const bool coefficientsReached = edit == 24 || edit == 30;
    COMPARE_DOUBLE(data.Di_Etalona[1], series2Read ? 34.56 : 77.0);
    COMPARE_DOUBLE(data.Di_Etalona[7], coefficientsReached ? 0.0 : 77.0); // switched off
    // Edit30 is the last edit read, so no row of the table gets as far as writing E_reg_instr.
    COMPARE_DOUBLE(data.E_reg_instr, 77.0);
    for (const ResultStep &step : kResultSteps)
        COMPARE_DOUBLE(data.*step.Field, before.*step.Field);
}

QTEST_GUILESS_MAIN(TestReadInputs)
#include "tst_readinputs.moc"

// Thousands of random user actions on the main window, with the window's
// invariants checked after each one. Seeded: a failure names its step and
// repeats exactly.

#include "DialogWatchdog.h"
#include "MainWindowDriver.h"
#include "calc/FormatResult.h"
#include "calc/Formulas.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <random>

namespace {

constexpr int kActions = 20000;
constexpr std::uint32_t kSeed = 20240611;

const QColor kFace(240, 240, 240);
const QColor kWhite(255, 255, 255);

const std::array<int, 27> kEdits = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 28, 29, 30};

const QStringList kOddTexts = {"1e400",
                               "1e308",
                               "-1e308",
                               "9e307",
                               "abc",
                               "ґїєщ",
                               "  34,5",
                               " ",
                               "",
                               ",",
                               "E5",
                               "1e",
                               "+",
                               "-0,0",
                               "34,5,5",
                               "Δ",
                               "0x10",
                               "1,0625",
                               "123456789012345678901234567890",
                               "34,55 ",
                               "3455E-2"};
const QString kAlphabet = QStringLiteral("0123456789,.+-eE абвгґдеєжзиіїйкюяΔx");

} // namespace

class TestMainWindowRandom : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void randomUserActionsKeepTheInvariants();

private:
    int Pick(int n) { return static_cast<int>(m_random() % static_cast<std::uint32_t>(n)); }
    QString GoodText(int edit);
    QString AnyText(int edit);
    QString Act(TForm_Main &form, const MainWindowDriver &ui);
    QString BrokenInvariant(TForm_Main &form, const MainWindowDriver &ui, const QString &action);

    std::mt19937 m_random{kSeed};
    DialogWatchdog m_watchdog;
    bool m_pressed = false; // the last action pressed an enabled Calculate
    int m_presses = 0;
    int m_successes = 0;
    int m_overflows = 0;
};

void TestMainWindowRandom::initTestCase()
{
    SetupApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

QString TestMainWindowRandom::GoodText(int edit)
{
    switch (edit) {
    case 23:
        return QStringList{"Іван", "x", " ", "Петренко П. П."}.at(Pick(4));
    case 24:
        return QStringList{"0,13", "0,1", "0,15", "0.12"}.at(Pick(4));
    case 28:
        return QStringList{"1,1", "1", "1,2"}.at(Pick(3));
    case 29:
        return QStringList{"0,015", "0,01", "0,02"}.at(Pick(3));
    case 30:
        return QStringList{"0,010", "0,007", "0,0085"}.at(Pick(3));
    default:
        return QStringLiteral("34,%1").arg(40 + Pick(30));
    }
}

QString TestMainWindowRandom::AnyText(int edit)
{
    const int kind = Pick(10);
    if (kind < 6)
        return GoodText(edit);
    if (kind < 9)
        return kOddTexts.at(Pick(static_cast<int>(kOddTexts.size())));
    QString text;
    for (int i = Pick(8); i > 0; --i)
        text += kAlphabet.at(Pick(static_cast<int>(kAlphabet.size())));
    return text;
}

// Does one random thing a user could do; says what.
QString TestMainWindowRandom::Act(TForm_Main &form, const MainWindowDriver &ui)
{
    m_pressed = false;
    const int edit = kEdits[static_cast<std::size_t>(Pick(static_cast<int>(kEdits.size())))];
    const int action = Pick(100);
    if (action < 30) {
        const QString text = AnyText(edit);
        ui.TypeInto(ui.Edit(edit), text);
        return QStringLiteral("type \"%1\" into Edit%2").arg(text).arg(edit);
    }
    if (action < 38) {
        const QString text = AnyText(edit).left(2);
        MainWindowDriver::Type(ui.Edit(edit), text);
        return QStringLiteral("add \"%1\" to Edit%2").arg(text).arg(edit);
    }
    if (action < 41) {
        QTest::keyClick(ui.Edit(edit), Qt::Key_Backspace);
        return QStringLiteral("backspace in Edit%1").arg(edit);
    }
    if (action < 44) {
        // The user puts every bad input right.
        for (int n : kEdits) {
            if (ui.Edit(n)->isEnabled() && ControlColor(ui.Edit(n)) == ErrorColor)
                ui.TypeInto(ui.Edit(n), GoodText(n));
        }
        if (ui.Edit(23)->text().isEmpty())
            ui.TypeInto(ui.Edit(23), GoodText(23));
        return QStringLiteral("correct the marked inputs");
    }
    if (action < 58) {
        const int box = 1 + Pick(10);
        QTest::mouseClick(ui.Box(box), Qt::LeftButton);
        return QStringLiteral("click CheckBox%1").arg(box);
    }
    if (action < 60) {
        const QString button = Pick(2) == 0 ? QStringLiteral("Button1") : QStringLiteral("Button2");
        QTest::mouseClick(ui.Find<QPushButton>(button), Qt::LeftButton);
        return QStringLiteral("click ") + button;
    }
    if (action < 65) {
        const int kind = Pick(2);
        const bool byMouse = Pick(4) == 0;
        ui.PickKind(kind, byMouse);
        return QStringLiteral("pick kind %1 by %2").arg(kind).arg(byMouse ? "mouse" : "keyboard");
    }
    if (action < 77) {
        m_pressed = ui.BitBtn1()->isEnabled();
        m_presses += m_pressed ? 1 : 0;
        ui.PressCalculate();
        return QStringLiteral("click Calculate");
    }
    if (action < 82) {
        QTest::keyClick(ui.Edit(edit), Pick(2) == 0 ? Qt::Key_Return : Qt::Key_Enter);
        return QStringLiteral("Enter in Edit%1").arg(edit);
    }
    switch (Pick(3)) {
    case 0:
        form.Timer1Timer();
        return QStringLiteral("tick Timer1");
    case 1:
        form.Timer2Timer();
        return QStringLiteral("tick Timer2");
    default:
        form.Timer3Timer();
        return QStringLiteral("tick Timer3");
    }
}

// Empty when every invariant holds, else the first one broken.
QString TestMainWindowRandom::BrokenInvariant(TForm_Main &form, const MainWindowDriver &ui,
                                              const QString &action)
{
    const QStringList captured = m_watchdog.TakeCaptured();
    for (const QString &capture : captured) {
        if (capture != "QMessageBox: Floating point overflow")
            return QStringLiteral("unexpected dialog: ") + capture;
        ++m_overflows;
    }
    for (int series = 0; series < 2; ++series) {
        const int firstBox = series == 0 ? 1 : 6;
        const int firstEdit = series == 0 ? 6 : 16;
        if (!ui.Box(firstBox)->isEnabled())
            return QStringLiteral("CheckBox%1 disabled").arg(firstBox);
        for (int r = 0; r < 5; ++r) {
            QCheckBox *box = ui.Box(firstBox + r);
            QLineEdit *edit = ui.Edit(firstEdit + r);
            if (edit->isEnabled() != box->isChecked())
                return QStringLiteral(
                           "Edit%1 enabled while CheckBox%2 is not checked, or the reverse")
                    .arg(firstEdit + r)
                    .arg(firstBox + r);
            if (!box->isEnabled() && box->isChecked())
                return QStringLiteral("CheckBox%1 disabled but checked").arg(firstBox + r);
            if (!edit->isEnabled() && (!edit->text().isEmpty() || ControlColor(edit) != kFace))
                return QStringLiteral("disabled Edit%1 not empty in the face colour")
                    .arg(firstEdit + r);
            if (edit->isEnabled() && ControlColor(edit) == kFace)
                return QStringLiteral("enabled Edit%1 in the face colour").arg(firstEdit + r);
        }
        const bool ticked = action == (series == 0 ? "tick Timer1" : "tick Timer2");
        for (int r = 0; ticked && r < 4; ++r) {
            QCheckBox *row = ui.Box(firstBox + r);
            QCheckBox *next = ui.Box(firstBox + r + 1);
            if (next->isChecked() && !row->isChecked())
                return QStringLiteral("CheckBox%1 checked after a tick, CheckBox%2 not")
                    .arg(firstBox + r + 1)
                    .arg(firstBox + r);
            if (next->isEnabled() != row->isChecked())
                return QStringLiteral("CheckBox%1 enabled out of step after a tick")
                    .arg(firstBox + r + 1);
        }
    }

    const QString state = ui.ResultState();
    if (state != "shown" && state != "withdrawn")
        return state;
    bool marked = ControlColor(ui.ComboBox1()) == ErrorColor;
    for (int n : kEdits)
        marked = marked || ControlColor(ui.Edit(n)) == ErrorColor;
    if (state == "shown") {
        if (marked)
            return QStringLiteral("results shown with a marked input");
        if (!ui.BitBtn1()->isDefault())
            return QStringLiteral("Calculate is not the default button after a success");
        const TAdjustmentData &data = form.AdjustmentData();
        const QStringList texts = ui.ResultTexts();
        for (std::size_t i = 0; i < kResultSteps.size(); ++i) {
            const QString expected = QString::fromStdString(
                FormatResult(data.*kResultSteps[i].Field, kResultSteps[i].Decimals, ","));
            if (texts.at(static_cast<qsizetype>(i)) != expected)
                return QStringLiteral("%1 shows \"%2\", the record holds %3")
                    .arg(MainWindowDriver::StepLabelNames().at(static_cast<qsizetype>(i)),
                         texts.at(static_cast<qsizetype>(i)), expected);
        }
    }
    if (m_pressed && captured.isEmpty()) {
        // A press goes through exactly when it leaves no input marked.
        if ((state == "shown") == marked)
            return QStringLiteral("press ended %1 with%2 a marked input")
                .arg(state, marked ? "" : "out");
        m_successes += state == "shown" ? 1 : 0;
    }
    if (m_pressed) {
        // The highest enabled row of series 1; between ticks the rows need not be a chain.
        int highest = 5;
        for (int n = 6; n <= 10; ++n)
            highest = ui.Edit(n)->isEnabled() ? n : highest;
        if (form.AdjustmentData().n_Di != highest)
            return QStringLiteral("n_Di %1 with row %2 the highest on")
                .arg(form.AdjustmentData().n_Di)
                .arg(highest);
    }

    const QString formula = ui.Label("Label88")->text();
    if (action == "tick Timer3" && form.Kind() != SurfaceKind::None) {
        const bool internal = form.Kind() == SurfaceKind::Internal;
        if (formula != (internal ? "D        = D     - 3S" : "D        = D     + 3S") ||
            ui.Label("Label89")->text() != (internal ? "нб" : "нм"))
            return QStringLiteral("the formula does not follow the kind");
    }
    return {};
}

void TestMainWindowRandom::randomUserActionsKeepTheInvariants()
{
    TForm_Main form;
    form.SetDecimalSeparator(QStringLiteral(","));
    const MainWindowDriver ui(form);
    form.ShowAtDesignedPlace();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Ticks come only from the actions, so a run repeats exactly.
    for (const char *name : {"Timer1", "Timer2", "Timer3"})
        form.findChild<QTimer *>(QLatin1String(name))->stop();
    m_watchdog.Expect(-1);

    QStringList recent;
    for (int step = 1; step <= kActions; ++step) {
        const QString action = Act(form, ui);
        recent << action;
        if (recent.size() > 8)
            recent.removeFirst();
        const QString broken = BrokenInvariant(form, ui, action);
        if (!broken.isEmpty())
            QFAIL(qPrintable(QStringLiteral("step %1: %2\nlast actions:\n  %3")
                                 .arg(step)
                                 .arg(broken, recent.join("\n  "))));
    }
    qInfo("%d enabled presses of Calculate, %d results shown, %d overflow boxes", m_presses,
          m_successes, m_overflows);
    // The run must reach the interesting states, or it proves little.
    QVERIFY(m_presses > 500);
    QVERIFY(m_successes > 100);
    QVERIFY(m_overflows > 10);
}

QTEST_MAIN(TestMainWindowRandom)
#include "tst_mainwindow_random.moc"

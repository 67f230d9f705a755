// Thousands of random user actions on the main window, with the window's
// invariants checked after each one. The three timers run as they do for a
// user (the event loop turns between actions); the diagram is opened and
// closed at random; the texts include extreme and hostile ones. Each press of
// Calculate is checked against a model of the reading step and the formulas
// written here from the texts the window shows: the marks, whether "Floating
// point overflow" appears, and every shown result. The actions are seeded, so
// a failure names its step; the timers' ticks fall where the clock puts them.

#include "AdjustmentModel.h"
#include "DialogWatchdog.h"
#include "MainWindowDriver.h"
#include "ProgramWindows.h"
#include "TestImages.h"
#include "calc/Formulas.h"
#include "diagramwindow/Grafika.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <locale.h>
#include <optional>
#include <random>

namespace {

constexpr int kActions = 20000;
constexpr std::uint32_t kSeed = 20240611;

const QColor kFace(240, 240, 240);

const std::array<int, 27> kEdits = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                    15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 28, 29, 30};

// Extreme numbers, texts that are hostile to a text field or a number
// parser, and the odd ones a user types by mistake.
const QStringList kOddTexts = {"1e400",
                               "1e308",
                               "-1e308",
                               "1,7976931348623157e308",
                               "9e307",
                               "5e-324",
                               "-5e-324",
                               "1e-300",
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
                               "3455E-2",
                               QStringLiteral("\u200F34,55"),         // right-to-left mark first
                               QStringLiteral("34,5\u200F5"),         // and inside
                               QStringLiteral("3\u03014,55"),         // combining acute accent
                               QStringLiteral("\u202E55,43"),         // right-to-left override
                               QStringLiteral("34") + QChar(0) + "5", // NUL
                               QStringLiteral("34,55\uFEFF")};        // zero-width no-break space
const QString kAlphabet = QStringLiteral("0123456789,.+-eE абвгґдеєжзиіїйкюяΔx");

// Texts of thousands of characters, pasted rather than typed.
QStringList LongTexts()
{
    return {QStringLiteral("34,") + QString(3000, QLatin1Char('5')),
            QStringLiteral("1") + QString(4000, QLatin1Char('0')),
            QStringLiteral("0,") + QString(3000, QLatin1Char('0')) + QStringLiteral("1e3000"),
            QStringLiteral("34,5") + QString(2000, QLatin1Char('0')) + QStringLiteral("1"),
            QString(2000, QLatin1Char(' ')) + QStringLiteral("34,56"),
            QString(1500, QChar(0x0301))};
}

// A text and what the reading step must make of it.
struct Reading
{
    bool Good = false;
    bool Overflow = false;
    double Value = 0.0;
};

// The grammar of a number, written as a regular expression: blanks, a sign,
// then at least one character of mantissa or exponent.
Reading Read(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^ *([+-]?)(?=.)([0-9]*)(?:[.,]([0-9]*))?((?:[eE][+-]?[0-9]+)?)\\z"));
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    const QRegularExpressionMatch m = number.match(text);
    Reading r;
    if (!m.hasMatch())
        return r;
    r.Good = true;
    if (m.captured(2).isEmpty() && m.captured(3).isEmpty()) {
        r.Value = m.captured(1) == "-" ? -0.0 : 0.0; // no digit in the mantissa: 0
        return r;
    }
    const QByteArray c =
        (m.captured(1) + m.captured(2) + "." + m.captured(3) + m.captured(4)).toLatin1();
    errno = 0;
    r.Value = strtod_l(c.constData(), nullptr, cLocale);
    r.Overflow = errno == ERANGE && std::isinf(r.Value);
    return r;
}

// What a press of Calculate must do, from the texts and states before it.
struct Expectation
{
    std::array<std::optional<bool>, 31> EditBad{}; // by edit; empty: not coloured by the press
    bool ComboBad = false;
    bool InputOverflow = false;
    bool Passed = false; // the formulas run
    int n_Di = 5;        // the highest enabled row of series 1; between ticks not always a chain
    adjustment_model::Outcome Formulas;
    int Decided() const
    {
        // 1: the box must appear, 0: it must not, -1: either is right.
        if (InputOverflow)
            return 1;
        if (!Passed)
            return 0;
        if (Formulas.Overflow >= 0)
            return 1;
        return Formulas.Unsure >= 0 ? -1 : 0;
    }
};

Expectation Expect(const MainWindowDriver &ui, SurfaceKind kind)
{
    struct Field
    {
        int Edit;
        bool Optional;
        double Lower = 0.0;
        double Upper = 0.0;
    };
    std::vector<Field> order = {{21, false}, {22, false}};
    for (int row = 1; row <= 10; ++row)
        order.push_back({row, row > 5});
    for (int row = 1; row <= 10; ++row)
        order.push_back({10 + row, row > 5});
    order.push_back({24, false, 0.1, 0.15});
    order.push_back({28, false, 1.0, 1.2});
    order.push_back({29, false, 0.01, 0.020000001});
    order.push_back({30, false, 0.007, 0.0100000001});

    Expectation e;
    adjustment_model::Inputs in;
    for (int k = 6; k <= 10; ++k)
        in.n_Di = ui.Edit(k)->isEnabled() ? k : in.n_Di;
    e.n_Di = in.n_Di;
    e.EditBad[23] = ui.Edit(23)->text().isEmpty();
    e.ComboBad = kind == SurfaceKind::None;
    bool allGood = !e.ComboBad;
    for (const Field &f : order) {
        QLineEdit *edit = ui.Edit(f.Edit);
        if (f.Optional && !edit->isEnabled())
            continue;
        const Reading r = Read(edit->text());
        if (r.Good && r.Overflow) {
            e.InputOverflow = true;
            return e;
        }
        const bool bad = !r.Good || (f.Upper != 0.0 && (r.Value < f.Lower || r.Value > f.Upper));
        e.EditBad[static_cast<std::size_t>(f.Edit)] = bad;
        allGood = allGood && !bad;
        switch (f.Edit) {
        case 21:
            in.D_nm = r.Value;
            break;
        case 22:
            in.D_nb = r.Value;
            break;
        case 24:
            in.k_Te = r.Value;
            break;
        case 28:
            in.K_nalag = r.Value;
            break;
        case 29:
            in.E_vyg_et = r.Value;
            break;
        case 30:
            in.E_reg_instr = r.Value;
            break;
        default:
            if (f.Edit <= 10)
                in.Di_pEtalona[static_cast<std::size_t>(f.Edit)] = r.Value;
        }
    }

    in.Internal = kind == SurfaceKind::Internal;
    e.Passed = allGood && !ui.Edit(23)->text().isEmpty();
    if (e.Passed)
        e.Formulas = adjustment_model::Evaluate(in);
    return e;
}

// Empty when the label shows the model's value to its places, else what is wrong.
QString Mismatch(const QString &text, int decimals, const adjustment_model::Value &model)
{
    static const QRegularExpression shape(
        QStringLiteral("^= (-?)([0-9]+),([0-9]+)(E[+-][0-9]+)? мм\\z"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return QStringLiteral("not a result text");
    const QString digits = m.captured(2) + m.captured(3);
    if (m.captured(1) == "-" && digits.count(QLatin1Char('0')) == digits.size())
        return QStringLiteral("a minus sign on zero");
    if (m.captured(4).isEmpty() && m.captured(3).size() != decimals)
        return QStringLiteral("not %1 decimals").arg(decimals);
    const QString plain = m.captured(1) + m.captured(2) + "." + m.captured(3) + m.captured(4);
    const long double shown = std::strtold(plain.toLatin1().constData(), nullptr);
    // Half the last place shown, which is also at most eight significant digits.
    const long double magnitude = std::fabs(model.Value);
    long double half = 0.5L * std::pow(10.0L, -decimals);
    if (magnitude > 0)
        half = std::fmax(half, 0.5L * std::pow(10.0L, std::floor(std::log10(magnitude)) - 7));
    const long double allowed = half * (1 + 1e-9L) + model.Bound + magnitude * 1e-16L;
    if (std::fabs(shown - model.Value) > allowed)
        return QStringLiteral("the model says %1")
            .arg(static_cast<double>(model.Value), 0, 'g', 17);
    return {};
}

// Replaces the whole text of an edit from the clipboard.
void PasteInto(QLineEdit *edit, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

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
    QString Act(TForm_Main &form, const MainWindowDriver &ui, TForm_Grafika &diagram);
    QString OpenAndCloseDiagram(const MainWindowDriver &ui, TForm_Grafika &diagram);
    QString BrokenInvariant(TForm_Main &form, const MainWindowDriver &ui, const QString &action);
    QString PressAgainstModel(const MainWindowDriver &ui, const QStringList &captured);
    // Right after a press, before the timers can change anything.
    void CheckPress(TForm_Main &form, const MainWindowDriver &ui)
    {
        if (!m_press)
            return;
        m_pressVerdict = PressAgainstModel(ui, m_watchdog.TakeCaptured());
        if (m_pressVerdict.isEmpty() && form.AdjustmentData().n_Di != m_press->n_Di)
            m_pressVerdict = QStringLiteral("n_Di %1 with row %2 the highest on")
                                 .arg(form.AdjustmentData().n_Di)
                                 .arg(m_press->n_Di);
    }
    // Turns the event loop for about `ms` milliseconds: the timers tick.
    static void LetTimersRun(int ms);
    // Turns it until each of the three timers has ticked since now or has
    // stopped, which it does only when a tick found nothing left to do.
    bool WaitForTicks();

    std::mt19937 m_random{kSeed};
    DialogWatchdog m_watchdog;
    QImage m_sketch;
    std::optional<Expectation> m_press; // set by an enabled press of Calculate
    QString m_pressVerdict;             // what was wrong with it
    int m_presses = 0;
    int m_successes = 0;
    int m_overflows = 0;
    int m_diagrams = 0;
    int m_checkedResults = 0;
    std::array<int, 3> m_ticks{}; // of Timer1, Timer2, Timer3
    std::array<QTimer *, 3> m_timers{};
};

void TestMainWindowRandom::initTestCase()
{
    m_sketch = CleanSketch();
    QVERIFY(!m_sketch.isNull());
}

void TestMainWindowRandom::LetTimersRun(int ms)
{
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (clock.elapsed() < ms);
}

bool TestMainWindowRandom::WaitForTicks()
{
    const std::array<int, 3> before = m_ticks;
    QElapsedTimer clock;
    clock.start();
    // One tick puts a chain in order: each step reads what the one before wrote.
    const auto settled = [&](std::size_t i) {
        return m_ticks[i] > before[i] || !m_timers[i]->isActive();
    };
    while (!settled(0) || !settled(1) || !settled(2)) {
        if (clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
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

// Opens the diagram as the user does and closes it from its title bar after
// a while with the timers running; checks what it shows open and closed.
QString TestMainWindowRandom::OpenAndCloseDiagram(const MainWindowDriver &ui,
                                                  TForm_Grafika &diagram)
{
    QString broken;
    const int openFor = Pick(40);
    int polls = 0;
    // Inside the modal loop, once the window shows.
    std::function<void()> whileOpen = [&] {
        if (!diagram.isVisible()) {
            if (++polls < 2000)
                QTimer::singleShot(1, &diagram, whileOpen);
            else
                broken = QStringLiteral("the diagram did not open");
            return;
        }
        const auto *image1 = diagram.findChild<QLabel *>(QStringLiteral("Image1"));
        if (image1->pixmap().size() != m_sketch.size())
            broken = QStringLiteral("the open diagram shows no picture of the sketch's size");
        // The main window's timers tick on; a chain left out of order by the
        // last clicks may still withdraw the results now.
        LetTimersRun(openFor);
        diagram.close();
    };
    QTimer::singleShot(0, &diagram, whileOpen);
    ++m_diagrams;
    QTest::mouseClick(ui.BitBtn2(), Qt::LeftButton);
    if (!broken.isEmpty())
        return broken;
    if (diagram.isVisible())
        return QStringLiteral("the diagram is still open");
    const auto *image1 = diagram.findChild<QLabel *>(QStringLiteral("Image1"));
    if (image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32) != m_sketch)
        return QStringLiteral("the sketch is not clean after closing");
    for (const char *cutter : {"Img_riz_zovn", "Img_riz_vnutr"}) {
        if (diagram.findChild<QLabel *>(QLatin1String(cutter))->isVisible())
            return QStringLiteral("%1 still shown after closing").arg(cutter);
    }
    return {};
}

// Does one random thing a user could do; says what.
QString TestMainWindowRandom::Act(TForm_Main &form, const MainWindowDriver &ui,
                                  TForm_Grafika &diagram)
{
    m_press.reset();
    m_pressVerdict.clear();
    const int edit = kEdits[static_cast<std::size_t>(Pick(static_cast<int>(kEdits.size())))];
    const int action = Pick(100);
    if (action < 30) {
        const QString text = AnyText(edit);
        // A control character cannot be typed, only pasted.
        const bool control =
            std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
        if (control)
            PasteInto(ui.Edit(edit), text);
        else
            ui.TypeInto(ui.Edit(edit), text);
        return QStringLiteral("%1 \"%2\" into Edit%3")
            .arg(control ? "paste" : "type", text)
            .arg(edit);
    }
    if (action < 32) {
        // Too long to type.
        const QStringList texts = LongTexts();
        const int which = Pick(static_cast<int>(texts.size()));
        PasteInto(ui.Edit(edit), texts.at(which));
        return QStringLiteral("paste long text %1 into Edit%2").arg(which).arg(edit);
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
        if (ui.BitBtn1()->isEnabled()) {
            m_press = Expect(ui, form.Kind());
            ++m_presses;
        }
        ui.PressCalculate();
        CheckPress(form, ui);
        // Half the time the user looks at the diagram of what was just calculated.
        if (m_pressVerdict.isEmpty() && ui.BitBtn2()->isEnabled() && Pick(2) == 0) {
            const QString broken = OpenAndCloseDiagram(ui, diagram);
            if (!broken.isEmpty())
                return QStringLiteral("broken: diagram: ") + broken;
            return QStringLiteral("click Calculate, open and close the diagram");
        }
        return QStringLiteral("click Calculate");
    }
    if (action < 82) {
        // Enter presses Calculate once it is the default button; a disabled edit takes no key.
        if (ui.Edit(edit)->isEnabled() && ui.BitBtn1()->isEnabled() && ui.BitBtn1()->isDefault()) {
            m_press = Expect(ui, form.Kind());
            ++m_presses;
        }
        // In the edit, as a user does: it has the focus, so Enter is not a
        // press of some focused button. A disabled edit takes no focus.
        if (!ui.Edit(edit)->isEnabled())
            return QStringLiteral("nothing");
        QTest::mouseClick(ui.Edit(edit), Qt::LeftButton);
        QTest::keyClick(ui.Edit(edit), Pick(2) == 0 ? Qt::Key_Return : Qt::Key_Enter);
        CheckPress(form, ui);
        return QStringLiteral("Enter in Edit%1").arg(edit);
    }
    if (action < 95) {
        if (!ui.BitBtn2()->isEnabled())
            return QStringLiteral("nothing");
        const QString broken = OpenAndCloseDiagram(ui, diagram);
        return broken.isEmpty() ? QStringLiteral("open and close the diagram")
                                : QStringLiteral("broken: diagram: ") + broken;
    }
    if (!WaitForTicks())
        return QStringLiteral("broken: a timer neither ticked nor stopped");
    return QStringLiteral("wait for the timers");
}

// The press just made, against the model: the box, the marks, the outcome and every result.
QString TestMainWindowRandom::PressAgainstModel(const MainWindowDriver &ui,
                                                const QStringList &captured)
{
    const Expectation &e = *m_press;
    const bool box = !captured.isEmpty();
    const int decided = e.Decided();
    if (decided >= 0 && box != (decided == 1))
        return box ? QStringLiteral("\"Floating point overflow\" where the model has none")
                   : QStringLiteral("no \"Floating point overflow\" where the model has one");
    m_overflows += box ? 1 : 0;
    for (int n : kEdits) {
        const std::optional<bool> bad = e.EditBad[static_cast<std::size_t>(n)];
        // The timers run inside the error box and may have switched a row off since.
        if (bad && ui.Edit(n)->isEnabled() && (ControlColor(ui.Edit(n)) == ErrorColor) != *bad)
            return QStringLiteral("Edit%1 %2 marked, the model says otherwise")
                .arg(n)
                .arg(*bad ? "not" : "");
    }
    if ((ControlColor(ui.ComboBox1()) == ErrorColor) != e.ComboBad)
        return QStringLiteral("the surface kind's mark differs from the model");
    const bool shown = ui.ResultState() == "shown";
    if (shown != (e.Passed && !box))
        return QStringLiteral("results %1 where the model says otherwise")
            .arg(shown ? "shown" : "not shown");
    if (!shown)
        return {};
    ++m_successes;
    const QStringList texts = ui.ResultTexts();
    for (int i = 0; i < e.Formulas.Known(); ++i) {
        const QString text = texts.at(i);
        const QString wrong = Mismatch(text, kResultSteps[static_cast<std::size_t>(i)].Decimals,
                                       e.Formulas.Steps[static_cast<std::size_t>(i)]);
        if (!wrong.isEmpty())
            return QStringLiteral("%1 shows \"%2\": %3")
                .arg(MainWindowDriver::StepLabelNames().at(i), text, wrong);
        ++m_checkedResults;
    }
    return {};
}

// Empty when every invariant holds, else the first one broken.
QString TestMainWindowRandom::BrokenInvariant(TForm_Main &form, const MainWindowDriver &ui,
                                              const QString &action)
{
    if (action.startsWith("broken: "))
        return action.mid(8);
    const QStringList captured = m_watchdog.TakeCaptured();
    for (const QString &capture : captured) {
        if (capture != "QMessageBox: Floating point overflow")
            return QStringLiteral("unexpected dialog: ") + capture;
    }
    if (!captured.isEmpty())
        return QStringLiteral("an error box without a press of Calculate");

    const bool waited = action == "wait for the timers";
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
        // After a wait the running timer has put the chain in order.
        for (int r = 0; waited && r < 4; ++r) {
            QCheckBox *row = ui.Box(firstBox + r);
            QCheckBox *next = ui.Box(firstBox + r + 1);
            if (next->isChecked() && !row->isChecked())
                return QStringLiteral("CheckBox%1 checked after the timers ran, CheckBox%2 not")
                    .arg(firstBox + r + 1)
                    .arg(firstBox + r);
            if (next->isEnabled() != row->isChecked())
                return QStringLiteral("CheckBox%1 enabled out of step after the timers ran")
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
    }
    if (m_press) {
        if (!m_pressVerdict.isEmpty())
            return m_pressVerdict;
    }

    const QString formula = ui.Label("Label88")->text();
    if (waited && form.Kind() != SurfaceKind::None) {
        const bool internal = form.Kind() == SurfaceKind::Internal;
        if (formula != (internal ? "D        = D     - 3S" : "D        = D     + 3S") ||
            ui.Label("Label89")->text() != (internal ? "нб" : "нм"))
            return QStringLiteral("the formula does not follow the kind");
    }
    return {};
}

void TestMainWindowRandom::randomUserActionsKeepTheInvariants()
{
    ProgramWindows windows;
    TForm_Main &form = windows.Main;
    TForm_Grafika &diagram = windows.Diagram;
    const MainWindowDriver &ui = windows.Driver;
    form.ShowAtDesignedPlace();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (int i = 0; i < 3; ++i) {
        auto *timer = form.findChild<QTimer *>(QStringLiteral("Timer%1").arg(i + 1));
        QVERIFY(timer != nullptr && timer->isActive());
        m_timers[static_cast<std::size_t>(i)] = timer;
        connect(timer, &QTimer::timeout, this,
                [this, i] { ++m_ticks[static_cast<std::size_t>(i)]; });
    }
    m_watchdog.LetThrough(QStringLiteral("TForm_Grafika"));
    m_watchdog.Expect(-1);

    QStringList recent;
    for (int step = 1; step <= kActions; ++step) {
        const QString action = Act(form, ui, diagram);
        // Whatever the timers have to do between two actions of a user.
        QCoreApplication::processEvents();
        recent << action.left(120);
        if (recent.size() > 8)
            recent.removeFirst();
        const QString broken = BrokenInvariant(form, ui, action);
        if (!broken.isEmpty())
            QFAIL(qPrintable(QStringLiteral("step %1: %2\nlast actions:\n  %3")
                                 .arg(step)
                                 .arg(broken, recent.join("\n  "))));
    }
    qInfo("%d enabled presses of Calculate, %d results shown (%d result texts checked against the "
          "model), %d overflow boxes, %d diagram openings",
          m_presses, m_successes, m_checkedResults, m_overflows, m_diagrams);
    // The run must reach the interesting states, or it proves little.
    QVERIFY(m_presses > 500);
    QVERIFY(m_successes > 100);
    QVERIFY(m_overflows > 10);
    QVERIFY(m_diagrams > 50);
}

QTEST_MAIN(TestMainWindowRandom)
#include "tst_mainwindow_random.moc"

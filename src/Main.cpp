#include "Main.h"

#include "Grafika.h"
#include "calc/FloatingPointOverflow.h"
#include "mainwindow/AccessibleFeedback.h"
#include "mainwindow/ControlColor.h"
#include "mainwindow/FormulaAccessibility.h"
#include "mainwindow/FormulaLayout.h"
#include "mainwindow/HandlerGuard.h"
#include "mainwindow/TBitBtn.h"
#include "ui_TForm_Main.h"
#include "widgets/ClassicStyle.h"
#include "widgets/FixedWindowSize.h"
#include "widgets/ResultCommands.h"
#include "widgets/SharpPixmap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString kCalculate = QStringLiteral("Розрахувати");
const QString kCalculated = QStringLiteral("Розраховано");

} // namespace

void SetupApplication(QApplication &app)
{
    // The layout names the classic face; its metric twin stands in for it.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QApplication::setStyle(new ClassicStyle);
    QApplication::setPalette(ClassicPalette());
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    FitFaceToDesignedWidths(font);
    QApplication::setFont(font);
    app.setWindowIcon(QIcon(QStringLiteral(":/assets/main/icon.png")));
}

void ResetResults(TBitBtn *BitBtn1, QPushButton *BitBtn2, const ResultLabels &labels)
{
    BitBtn1->setEnabled(true);
    BitBtn1->setIcon(QIcon());
    BitBtn1->SetKind(TBitBtn::Kind::Custom);
    BitBtn1->setText(kCalculate);
    BitBtn2->setEnabled(false);
    for (QLabel *label : labels)
        label->hide();
}

void ShowResults(TBitBtn *BitBtn1, QPushButton *BitBtn2, const ResultLabels &labels)
{
    BitBtn1->SetKind(TBitBtn::Kind::OK);
    BitBtn1->setText(kCalculated);
    BitBtn1->setEnabled(false);
    BitBtn2->setEnabled(true);
    for (QLabel *label : labels)
        label->show();
}

void ToggleOptionalRow(QCheckBox *box, QLineEdit *edit)
{
    const bool on = box->isChecked();
    edit->setEnabled(on);
    edit->setText(QString()); // runs the edit's change handler at once when it held text
    SetControlColor(edit, on ? WindowColor() : ButtonFaceColor());
    ClearInputProblem(edit);
}

void KeepChainInOrder(const std::array<QCheckBox *, 5> &boxes)
{
    // Each pair reads what the pair before has just written, so switching a
    // row off takes every later row with it in one tick.
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
        QCheckBox *row = boxes[i];
        QCheckBox *next = boxes[i + 1];
        if (row->isChecked()) {
            next->setEnabled(true);
        } else {
            next->setChecked(false);
            next->setEnabled(false);
        }
    }
}

void MarkEdit(QLineEdit *edit, Mark mark)
{
    if (mark != Mark::Unchanged)
        SetControlColor(edit, mark == Mark::Bad ? ErrorColor : WindowColor());
}

void MarkComboBox(QComboBox *comboBox)
{
    const bool chosen = SurfaceKindFromIndex(comboBox->currentIndex()) != SurfaceKind::None;
    SetControlColor(comboBox, chosen ? WindowColor() : ErrorColor);
}

TForm_Main::TForm_Main(QWidget *parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TForm_Main>()),
      m_decimalSeparator(QLocale::system().decimalPoint())
{
    // The whole layout is in place before any handler is connected, so
    // building the window runs none of them.
    InstallFormulaGroupAccessibility();
    m_ui->setupUi(this);
    LeaveOutFormulaPieces(this);
    setWindowFlags(kClassicFrame);
    new FixedWindowSize(this, [this](const QSize &requested) { return FormCanResize(requested); });
    PinFontsToPixels(this);
    // A label writes its text from the top of its box, as the layout expects.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    SharpenPixmaps(this);
    PlaceFormulaPieces();
    for (int number = 1; number <= 30; ++number)
        m_edits[static_cast<std::size_t>(number)] =
            findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(number));
    for (int number = 7; number <= 20; ++number) {
        if (number <= 10 || number >= 17)
            SetControlColor(Edit(number), ButtonFaceColor());
    }
    // An edit paints every pixel of its rectangle (frame and field), so the
    // group box and the window beneath need not be painted again each time
    // the caret blinks: a blink then costs less than half as much.
    for (QLineEdit *edit : m_edits) {
        if (edit != nullptr)
            edit->setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The results' order and names come with the results.
    for (std::size_t i = 0; i < kShownResults.size(); ++i) {
        QLabel *label = findChild<QLabel *>(QLatin1String(kShownResults[i].Label));
        label->setAccessibleDescription(QString::fromUtf8(kShownResults[i].Name));
        m_resultLabels[i] = label;
    }
    m_chain1 = {m_ui->CheckBox1, m_ui->CheckBox2, m_ui->CheckBox3, m_ui->CheckBox4,
                m_ui->CheckBox5};
    m_chain2 = {m_ui->CheckBox6, m_ui->CheckBox7, m_ui->CheckBox8, m_ui->CheckBox9,
                m_ui->CheckBox10};

    Timer1 = new QTimer(this);
    Timer2 = new QTimer(this);
    Timer3 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer3->setObjectName(QStringLiteral("Timer3"));
    ConnectHandlers();
    WatchTimerInputs();
    for (QTimer *timer : {Timer1, Timer2, Timer3})
        timer->start(10);
    m_commands = ResultCommands::ForMainWindow(this, m_ui->BitBtn2, m_resultLabels,
                                               [this]() -> const Calculation & { return m_last; });
    m_ui->Edit1->setFocus();
    FormCreate();
}

TForm_Main::~TForm_Main() = default;

SurfaceKind TForm_Main::Kind() const
{
    return SurfaceKindFromIndex(m_ui->ComboBox1->currentIndex());
}

void TForm_Main::ShowAtDesignedPlace()
{
    move(223, 6);
    show();
    activateWindow();
}

void TForm_Main::PlaceFormulaPieces()
{
    KeepDesignedBoxes(this);
    Ui::TForm_Main &ui = *m_ui;

    // Subscripts and symbols inside the runs of spaces of their formulas.
    const std::pair<QWidget *, QLabel *> rowSubscripts[] = {
        {ui.Label65, ui.Label64}, {ui.Label68, ui.Label67}, {ui.Label7, ui.Label4},
        {ui.Label26, ui.Label1},  {ui.Label18, ui.Label10}, {ui.Label19, ui.Label11},
        {ui.Label20, ui.Label12}, {ui.Label22, ui.Label13}, {ui.Label24, ui.Label14},
        {ui.Label27, ui.Label15}, {ui.Label28, ui.Label16}, {ui.Label25, ui.Label17},
        {ui.Label34, ui.Label33}, {ui.Label53, ui.Label35}, {ui.Label47, ui.Label39},
        {ui.Label48, ui.Label40}, {ui.Label49, ui.Label41}, {ui.Label50, ui.Label42},
        {ui.Label51, ui.Label43}, {ui.Label54, ui.Label44}, {ui.Label55, ui.Label45},
        {ui.Label52, ui.Label46},
    };
    for (const auto &[subscript, formula] : rowSubscripts)
        PutInRun(subscript, formula, 0);
    PutInRun(ui.Image1, ui.GroupBox1, 0);
    PutInRun(ui.Image4, ui.GroupBox2, 0);

    // Each formula of the calculations, left to right; a piece that follows
    // another never covers its ink.
    PutInRun(ui.Label73, ui.Label72, 0);
    PutAfter(ui.Label74, ui.Label72);
    PutAfter(ui.Lbl_T, ui.Label74);

    PutInRun(ui.Label76, ui.Label75, 0);
    PutInRun(ui.Edit24, ui.Label75, 1);
    PutAfter(ui.Lbl_T_e, ui.Label75);

    PutAfter(ui.Label77, ui.Image2);
    PutInRun(ui.Label79, ui.Label77, 0);
    PutInRun(ui.Label80, ui.Label77, 1);
    PutAfter(ui.Lbl_D_pEtalona, ui.Label77);

    PutAfter(ui.Label81, ui.Image3);
    PutInRun(ui.Image5, ui.Label81, 0);
    PutAfter(ui.Label78, ui.Label81);
    PutAfter(ui.Label82, ui.Label78);
    PutAfter(ui.Lbl_D_Etalona, ui.Label82);

    PutAfter(ui.Label84, ui.Label83);
    PutAfter(ui.Label85, ui.Label84);
    PutAfter(ui.Image7, ui.Label85);
    PutAfter(ui.Label87, ui.Image7);
    PutAfter(ui.Label86, ui.Label87);
    PutAfter(ui.Lbl_Delta, ui.Label86);

    PutAfter(ui.Lbl_D_ser, ui.Image6);
    PutAfter(ui.Lbl_S_fakt, ui.Image9);
    PutAfter(ui.Lbl_E_nalag, ui.Image10);

    // The adjustment size has two forms; the internal one stands 4 pixels
    // further left as designed, and each is measured on its own.
    PutInRun(ui.Label90, ui.Label88, 0);
    PutInRun(ui.Label89, ui.Label88, 1);
    const auto measure = [&](NalagForm &form, int label91Left, int resultLeft) {
        form.Label91Left = FollowAfter(label91Left, LabelInkEnd(ui.Label88, form.Formula));
        const QRectF ink = QFontMetricsF(ui.Label91->font()).tightBoundingRect(ui.Label91->text());
        form.ResultLeft =
            FollowAfter(resultLeft, form.Label91Left + static_cast<int>(std::ceil(ink.right())));
    };
    m_external = {ui.Label88->text(), QStringLiteral("нм"), QStringLiteral("Dналаг = Dнм + 3Sфакт"),
                  0, 0};
    m_internal = {QStringLiteral("D        = D     - 3S"), QStringLiteral("нб"),
                  QStringLiteral("Dналаг = Dнб − 3Sфакт"), 0, 0};
    measure(m_external, ui.Label91->x(), ui.Lbl_D_nalag->x());
    measure(m_internal, ui.Label91->x() - 4, ui.Lbl_D_nalag->x() - 4);
    ShowNalagForm(m_external);
}

template <typename Sender, typename Signal>
void TForm_Main::Bind(Sender *sender, Signal signal, Handler handler)
{
    connect(sender, signal, this,
            [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); });
}

void TForm_Main::ConnectHandlers()
{
    Ui::TForm_Main &ui = *m_ui;
    const std::pair<QLineEdit *, Handler> edits[] = {
        {ui.Edit1, &TForm_Main::Edit1Change},   {ui.Edit2, &TForm_Main::Edit2Change},
        {ui.Edit3, &TForm_Main::Edit3Change},   {ui.Edit4, &TForm_Main::Edit4Change},
        {ui.Edit5, &TForm_Main::Edit5Change},   {ui.Edit6, &TForm_Main::Edit6Change},
        {ui.Edit7, &TForm_Main::Edit7Change},   {ui.Edit8, &TForm_Main::Edit8Change},
        {ui.Edit9, &TForm_Main::Edit9Change},   {ui.Edit10, &TForm_Main::Edit10Change},
        {ui.Edit11, &TForm_Main::Edit11Change}, {ui.Edit12, &TForm_Main::Edit12Change},
        {ui.Edit13, &TForm_Main::Edit13Change}, {ui.Edit14, &TForm_Main::Edit14Change},
        {ui.Edit15, &TForm_Main::Edit15Change}, {ui.Edit16, &TForm_Main::Edit16Change},
        {ui.Edit17, &TForm_Main::Edit17Change}, {ui.Edit18, &TForm_Main::Edit18Change},
        {ui.Edit19, &TForm_Main::Edit19Change}, {ui.Edit20, &TForm_Main::Edit20Change},
        {ui.Edit21, &TForm_Main::Edit21Change}, {ui.Edit22, &TForm_Main::Edit22Change},
        {ui.Edit23, &TForm_Main::Edit23Change}, {ui.Edit24, &TForm_Main::Edit24Change},
        {ui.Edit28, &TForm_Main::Edit28Change}, {ui.Edit29, &TForm_Main::Edit29Change},
        {ui.Edit30, &TForm_Main::Edit30Change},
    };
    for (const auto &[edit, handler] : edits) {
        // textChanged comes for the program's changes too, and only when the text really changes.
        Bind(edit, &QLineEdit::textChanged, handler);
    }
    const std::pair<QCheckBox *, Handler> boxes[] = {
        {ui.CheckBox1, &TForm_Main::CheckBox1Click}, {ui.CheckBox2, &TForm_Main::CheckBox2Click},
        {ui.CheckBox3, &TForm_Main::CheckBox3Click}, {ui.CheckBox4, &TForm_Main::CheckBox4Click},
        {ui.CheckBox5, &TForm_Main::CheckBox5Click}, {ui.CheckBox6, &TForm_Main::CheckBox6Click},
        {ui.CheckBox7, &TForm_Main::CheckBox7Click}, {ui.CheckBox8, &TForm_Main::CheckBox8Click},
        {ui.CheckBox9, &TForm_Main::CheckBox9Click}, {ui.CheckBox10, &TForm_Main::CheckBox10Click},
    };
    // toggled comes for setChecked as well as for a click, and only on a real change.
    for (const auto &[box, handler] : boxes)
        Bind(box, &QCheckBox::toggled, handler);
    // activated: the user picked an item (mouse or keyboard), the program's own
    // changes of the index do not count.
    Bind(ui.ComboBox1, &QComboBox::activated, &TForm_Main::ComboBox1Change);
    Bind(ui.Button1, &QPushButton::clicked, &TForm_Main::Button1Click);
    Bind(ui.Button2, &QPushButton::clicked, &TForm_Main::Button2Click);
    Bind(ui.BitBtn1, &QPushButton::clicked, &TForm_Main::BitBtn1Click);
    Bind(ui.BitBtn2, &QPushButton::clicked, &TForm_Main::BitBtn2Click);
    Bind(Timer1, &QTimer::timeout, &TForm_Main::Timer1Timer);
    Bind(Timer2, &QTimer::timeout, &TForm_Main::Timer2Timer);
    Bind(Timer3, &QTimer::timeout, &TForm_Main::Timer3Timer);
}

void TForm_Main::WatchTimerInputs()
{
    for (QCheckBox *box : m_chain1) {
        connect(box, &QCheckBox::toggled, this, [this] { m_chain1Changed = true; });
        box->installEventFilter(this);
    }
    for (QCheckBox *box : m_chain2) {
        connect(box, &QCheckBox::toggled, this, [this] { m_chain2Changed = true; });
        box->installEventFilter(this);
    }
    connect(m_ui->ComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { m_surfaceKindChanged = true; });
    // The wheel alone gives it no focus.
    m_ui->ComboBox1->setFocusPolicy(Qt::StrongFocus);
    m_ui->ComboBox1->installEventFilter(this);
}

bool TForm_Main::eventFilter(QObject *watched, QEvent *event)
{
    // The wheel picks a surface kind only in a list that has the focus; a
    // scroll of the wheel that merely passes over it changes nothing.
    if (watched == m_ui->ComboBox1 && event->type() == QEvent::Wheel &&
        !m_ui->ComboBox1->hasFocus()) {
        event->ignore();
        return true;
    }
    // A box of a chain can be enabled or disabled without a signal.
    if (event->type() == QEvent::EnabledChange) {
        const auto inChain = [watched](const std::array<QCheckBox *, 5> &chain) {
            return std::find(chain.begin(), chain.end(), watched) != chain.end();
        };
        m_chain1Changed = m_chain1Changed || inChain(m_chain1);
        m_chain2Changed = m_chain2Changed || inChain(m_chain2);
    }
    return QWidget::eventFilter(watched, event);
}

QLineEdit *TForm_Main::Edit(int number) const
{
    return m_edits[static_cast<std::size_t>(number)];
}

void TForm_Main::Withdraw()
{
    ResetResults(m_ui->BitBtn1, m_ui->BitBtn2, m_resultLabels);
    ClearPressFeedback(m_ui->BitBtn1, m_ui->GroupBox7);
}

void TForm_Main::ClearEdits(int first, int last)
{
    for (int number = first; number <= last; ++number)
        Edit(number)->setText(QString());
}

// The window has no default button of its own: after the first calculation
// that went through, Enter presses Calculate whenever it is enabled.
void TForm_Main::PressDefaultButton()
{
    if (m_ui->BitBtn1->isDefault() && m_ui->BitBtn1->isEnabled())
        m_ui->BitBtn1->click();
}

// Enter reaches the window from every control that does not use it itself
// (edits, check boxes, the closed list). On a push button it presses that
// button, as the platform does; elsewhere it presses the default button.
void TForm_Main::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QWidget::keyPressEvent(event);
        return;
    }
    auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
    if (button != nullptr && isAncestorOf(button))
        button->click();
    else
        PressDefaultButton();
    event->accept();
}

void TForm_Main::ShowNalagForm(const NalagForm &form)
{
    // Only what differs is set, so the ticks of the timer repaint nothing.
    Ui::TForm_Main &ui = *m_ui;
    if (ui.Label88->text() != form.Formula)
        SetCaption(ui.Label88, form.Formula);
    if (ui.Label91->x() != form.Label91Left)
        ui.Label91->move(form.Label91Left, ui.Label91->y());
    if (ui.Lbl_D_nalag->x() != form.ResultLeft)
        ui.Lbl_D_nalag->move(form.ResultLeft, ui.Lbl_D_nalag->y());
    if (ui.Label89->text() != form.Subscript)
        SetCaption(ui.Label89, form.Subscript);
    if (ui.Label88->accessibleName() != form.Reading)
        ui.Label88->setAccessibleName(form.Reading);
}

InputSnapshot TForm_Main::ReadControls() const
{
    InputSnapshot inputs;
    for (int number = 1; number <= 30; ++number) {
        if (QLineEdit *edit = Edit(number)) {
            inputs.Text[static_cast<std::size_t>(number)] = edit->text().toStdString();
            inputs.Enabled[static_cast<std::size_t>(number)] = edit->isEnabled();
        }
    }
    inputs.Kind = Kind();
    return inputs;
}

// The marks first, then the captions of the results that were computed; the
// labels are shown only when all nine were. An overflow leaves the labels
// hidden and the buttons as they were, and goes to the error box.
void TForm_Main::ApplyCalculation(const Calculation &calculation)
{
    m_last = calculation;
    for (int number = 1; number <= 30; ++number) {
        if (QLineEdit *edit = Edit(number))
            MarkEdit(edit, calculation.Reading.EditMark[static_cast<std::size_t>(number)]);
    }
    if (calculation.Reading.ComboMark != Mark::Unchanged)
        MarkComboBox(m_ui->ComboBox1);
    ShowReadingFeedback(m_ui->BitBtn1, m_edits, m_ui->ComboBox1, calculation.Inputs,
                        calculation.Data, calculation.Reading);
    for (std::size_t i = 0; i < calculation.Results.size(); ++i) {
        const ResultEntry &result = calculation.Results[i];
        if (!result.Text.empty()) {
            SetCaption(m_resultLabels[i], QString::fromStdString(result.Text));
        }
    }
    if (calculation.Overflow)
        throw FloatingPointOverflow(calculation.CompletedSteps);
    if (calculation.Succeeded()) {
        ShowResults(m_ui->BitBtn1, m_ui->BitBtn2, m_resultLabels);
        ShowResultsSummary(m_ui->GroupBox7, calculation.Results);
    }
}

void TForm_Main::FormCreate()
{
    m_last.Data.n_Di = 5;
}

// Every change of size is refused, maximising included.
bool TForm_Main::FormCanResize(const QSize &) const
{
    return false;
}

// clang-format off
void TForm_Main::Edit1Change() { Withdraw(); }
void TForm_Main::Edit2Change() { Withdraw(); }
void TForm_Main::Edit3Change() { Withdraw(); }
void TForm_Main::Edit4Change() { Withdraw(); }
void TForm_Main::Edit5Change() { Withdraw(); }
void TForm_Main::Edit6Change() { Withdraw(); }
void TForm_Main::Edit7Change() { Withdraw(); }
void TForm_Main::Edit8Change() { Withdraw(); }
void TForm_Main::Edit9Change() { Withdraw(); }
void TForm_Main::Edit10Change() { Withdraw(); }
void TForm_Main::Edit11Change() { Withdraw(); }
void TForm_Main::Edit12Change() { Withdraw(); }
void TForm_Main::Edit13Change() { Withdraw(); }
void TForm_Main::Edit14Change() { Withdraw(); }
void TForm_Main::Edit15Change() { Withdraw(); }
void TForm_Main::Edit16Change() { Withdraw(); }
void TForm_Main::Edit17Change() { Withdraw(); }
void TForm_Main::Edit18Change() { Withdraw(); }
void TForm_Main::Edit19Change() { Withdraw(); }
void TForm_Main::Edit20Change() { Withdraw(); }
void TForm_Main::Edit21Change() { Withdraw(); }
void TForm_Main::Edit22Change() { Withdraw(); }
void TForm_Main::Edit23Change() { Withdraw(); }
void TForm_Main::Edit24Change() { Withdraw(); }
void TForm_Main::Edit28Change() { Withdraw(); }
void TForm_Main::Edit29Change() { Withdraw(); }
void TForm_Main::Edit30Change() { Withdraw(); }

void TForm_Main::ComboBox1Change() { Withdraw(); }

void TForm_Main::CheckBox1Click() { ToggleOptionalRow(m_ui->CheckBox1, m_ui->Edit6); Withdraw(); }
void TForm_Main::CheckBox2Click() { ToggleOptionalRow(m_ui->CheckBox2, m_ui->Edit7); Withdraw(); }
void TForm_Main::CheckBox3Click() { ToggleOptionalRow(m_ui->CheckBox3, m_ui->Edit8); Withdraw(); }
void TForm_Main::CheckBox4Click() { ToggleOptionalRow(m_ui->CheckBox4, m_ui->Edit9); Withdraw(); }
void TForm_Main::CheckBox5Click() { ToggleOptionalRow(m_ui->CheckBox5, m_ui->Edit10); Withdraw(); }
void TForm_Main::CheckBox6Click() { ToggleOptionalRow(m_ui->CheckBox6, m_ui->Edit16); Withdraw(); }
void TForm_Main::CheckBox7Click() { ToggleOptionalRow(m_ui->CheckBox7, m_ui->Edit17); Withdraw(); }
void TForm_Main::CheckBox8Click() { ToggleOptionalRow(m_ui->CheckBox8, m_ui->Edit18); Withdraw(); }
void TForm_Main::CheckBox9Click() { ToggleOptionalRow(m_ui->CheckBox9, m_ui->Edit19); Withdraw(); }
void TForm_Main::CheckBox10Click() { ToggleOptionalRow(m_ui->CheckBox10, m_ui->Edit20); Withdraw(); }

void TForm_Main::Button1Click() { ClearEdits(1, 10); }
void TForm_Main::Button2Click() { ClearEdits(11, 20); }
// clang-format on

void TForm_Main::BitBtn1Click()
{
    ApplyCalculation(Calculate(ReadControls(), m_last.Data, m_decimalSeparator.toStdString()));
}

void TForm_Main::BitBtn2Click()
{
    if (m_diagram != nullptr)
        m_diagram->Open(m_last);
}

// Each flag is cleared before the work, so a change the work itself makes
// brings one more tick, which then finds the chain in order.
void TForm_Main::Timer1Timer()
{
    if (std::exchange(m_chain1Changed, false))
        KeepChainInOrder(m_chain1);
}
void TForm_Main::Timer2Timer()
{
    if (std::exchange(m_chain2Changed, false))
        KeepChainInOrder(m_chain2);
}

void TForm_Main::Timer3Timer()
{
    if (!std::exchange(m_surfaceKindChanged, false))
        return;
    const SurfaceKind kind = Kind();
    if (kind == SurfaceKind::External)
        ShowNalagForm(m_external);
    if (kind == SurfaceKind::Internal)
        ShowNalagForm(m_internal);
}

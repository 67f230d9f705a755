#include "mainwindow/Main.h"

#include "calc/Inputs.h"
#include "diagramwindow/Grafika.h"
#include "mainwindow/AccessibleFeedback.h"
#include "mainwindow/ControlColor.h"
#include "mainwindow/FormulaAccessibility.h"
#include "mainwindow/FormulaLayout.h"
#include "mainwindow/FormulaPieces.h"
#include "mainwindow/HandlerGuard.h"
#include "mainwindow/InputsUndo.h"
#include "mainwindow/MarkReason.h"
#include "mainwindow/MeasurementPaste.h"
#include "mainwindow/SheetOpening.h"
#include "mainwindow/TBitBtn.h"
#include "ui_TForm_Main.h"
#include "widgets/ClassicStyle.h"
#include "widgets/FixedWindowSize.h"
#include "widgets/ResultCommands.h"
#include "widgets/ResultsOwner.h"
#include "widgets/ScreenFit.h"
#include "widgets/SharpPixmap.h"
#include "widgets/WheelNeedsFocus.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include <utility>

namespace {

const QString kCalculate = QStringLiteral("Розрахувати");
const QString kCalculated = QStringLiteral("Розраховано");

} // namespace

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
    InstallScreenReaderSupport();
    m_ui->setupUi(this);
    LeaveOutFormulaPieces(this);
    NameCoefficientHints(this);
    setWindowFlags(kClassicFrame);
    new ScreenFit(this, new FixedWindowSize(this, [this](QSize s) { return FormCanResize(s); }));
    PinFontsToPixels(this);
    // A label writes its text from the top of its box, as the layout expects.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    SharpenPixmaps(this);
    m_nalagForms = PlaceFormulaPieces(*m_ui);
    for (const InputDefinition &input : kInputs) {
        const std::string_view name = input.Control;
        auto *control =
            findChild<QWidget *>(QString::fromLatin1(name.data(), qsizetype(name.size())));
        control->setAccessibleName(QString::fromStdString(SpokenName(input)));
        if (input.Edit == 0)
            continue;
        m_edits[static_cast<std::size_t>(input.Edit)] = static_cast<QLineEdit *>(control);
        // An optional row that starts switched off shows the button face.
        if (input.Optional() && !control->isEnabled())
            SetControlColor(control, ButtonFaceColor());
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
        label->setAccessibleDescription(QString::fromUtf8(kShownResults[i].Name) + u' ' +
                                        QString::fromUtf8(kShownResults[i].Symbol));
        m_resultLabels[i] = label;
    }
    // The check boxes of rows 6 to 10 of each series.
    const auto chain = [this](const SeriesDefinition &series) {
        std::array<QCheckBox *, 5> boxes{};
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i] = findChild<QCheckBox *>(
                QStringLiteral("CheckBox%1").arg(series.FirstToggle + static_cast<int>(i)));
        return boxes;
    };
    m_chain1 = chain(kSeries[0]);
    m_chain2 = chain(kSeries[1]);

    m_results = new ResultsOwner(this);
    int number = 0;
    for (QTimer **timer : {&Timer1, &Timer2, &Timer3}) {
        *timer = new QTimer(this);
        (*timer)->setObjectName(QStringLiteral("Timer%1").arg(++number));
    }
    ConnectHandlers();
    WatchTimerInputs();
    WatchSurfaceKind(m_ui->ComboBox1);
    m_chain1Changed.Drive(Timer1, 10);
    m_chain2Changed.Drive(Timer2, 10);
    m_surfaceKindChanged.Drive(Timer3, 10);
    m_commands = ResultCommands::ForMainWindow(this, *m_results, m_resultLabels);
    InputsUndo::Install(this); // before the paste, which remembers through it
    MeasurementPaste::Install(this);
    SheetOpening::Install(this, *m_results, [this] { Withdraw(); });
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
    for (QCheckBox *box : m_chain1)
        m_chain1Changed.Watch(box);
    for (QCheckBox *box : m_chain2)
        m_chain2Changed.Watch(box);
    m_surfaceKindChanged.Watch(m_ui->ComboBox1);
    TakeWheelOnlyWithFocus(m_ui->ComboBox1);
}

QLineEdit *TForm_Main::Edit(int number) const
{
    return m_edits[static_cast<std::size_t>(number)];
}

void TForm_Main::Withdraw()
{
    ResetResults(m_ui->BitBtn1, m_ui->BitBtn2, m_resultLabels);
    m_results->SetShown(false);
    ClearPressFeedback(m_ui->BitBtn1, m_ui->GroupBox7);
}

void TForm_Main::ClearSeries(const SeriesDefinition &series)
{
    for (int row = 1; row <= kRows; ++row)
        Edit(MeasurementInput(series.Number, row).Edit)->setText(QString());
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

InputSnapshot TForm_Main::ReadControls() const
{
    InputSnapshot inputs;
    for (const InputDefinition &input : kInputs) {
        if (QLineEdit *edit = Edit(input.Edit)) {
            inputs.Text[static_cast<std::size_t>(input.Edit)] = edit->text().toStdString();
            inputs.Enabled[static_cast<std::size_t>(input.Edit)] = edit->isEnabled();
        }
    }
    inputs.Kind = Kind();
    return inputs;
}

// The marks first, then the captions of the results that were computed; the
// labels are shown only when all nine were. An overflow leaves the labels
// hidden and the buttons as they were, and is shown in the error box.
void TForm_Main::ApplyCalculation(const Calculation &calculation)
{
    m_results->SetLast(calculation);
    for (const InputDefinition &input : kInputs) {
        if (QLineEdit *edit = Edit(input.Edit))
            MarkEdit(edit, calculation.Reading.EditMark[static_cast<std::size_t>(input.Edit)]);
    }
    if (calculation.Reading.ComboMark != Mark::Unchanged)
        MarkComboBox(m_ui->ComboBox1);
    ShowReadingFeedback(m_ui->BitBtn1, m_edits, m_ui->ComboBox1, calculation.Data,
                        calculation.Reading);
    for (std::size_t i = 0; i < calculation.Results.size(); ++i) {
        const ResultEntry &result = calculation.Results[i];
        if (!result.Text.empty()) {
            SetCaption(m_resultLabels[i], QString::fromStdString(result.Text));
        }
    }
    if (calculation.Overflow) {
        ShowErrorBox(this, QString::fromUtf8(kOverflowMessage));
        return;
    }
    if (calculation.Succeeded()) {
        // Before Calculate disables itself, which would move the focus on.
        ShowResultsSummary(m_ui->GroupBox7, m_ui->Edit30, m_resultLabels, calculation.Results);
        ShowResults(m_ui->BitBtn1, m_ui->BitBtn2, m_resultLabels);
        m_results->SetShown(true);
    }
}

void TForm_Main::FormCreate()
{
    Calculation start = m_results->Last();
    start.Data.n_Di = 5;
    m_results->SetLast(start);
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

void TForm_Main::Button1Click() { ClearSeries(kSeries[0]); }
void TForm_Main::Button2Click() { ClearSeries(kSeries[1]); }
// clang-format on

void TForm_Main::BitBtn1Click()
{
    ApplyCalculation(Calculate(ReadControls(), LastCalculation().Data,
                               m_decimalSeparator.toStdString(), m_clock()));
}

void TForm_Main::BitBtn2Click()
{
    if (m_diagram != nullptr)
        m_diagram->Open(LastCalculation());
}

// Each flag is cleared before the work, so a change the work itself makes
// brings one more tick, which then finds the chain in order.
void TForm_Main::Timer1Timer()
{
    if (m_chain1Changed.Take())
        KeepChainInOrder(m_chain1);
}
void TForm_Main::Timer2Timer()
{
    if (m_chain2Changed.Take())
        KeepChainInOrder(m_chain2);
}

void TForm_Main::Timer3Timer()
{
    if (!m_surfaceKindChanged.Take())
        return;
    const SurfaceKind kind = Kind();
    if (kind == SurfaceKind::External)
        ShowNalagForm(*m_ui, m_nalagForms.External);
    if (kind == SurfaceKind::Internal)
        ShowNalagForm(*m_ui, m_nalagForms.Internal);
}

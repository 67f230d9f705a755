#pragma once

#include "calc/Calculation.h"
#include "mainwindow/FormulaPieces.h"
#include "mainwindow/PendingChange.h"
#include "widgets/ResultsOwner.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class ResultCommands;
class TBitBtn;
class TForm_Grafika;
struct SeriesDefinition;

namespace Ui {
class TForm_Main;
}

// The nine result labels in the order they are shown and hidden: Lbl_T, Lbl_T_e,
// Lbl_D_pEtalona, Lbl_D_Etalona, Lbl_Delta, Lbl_D_ser, Lbl_D_nalag, Lbl_S_fakt, Lbl_E_nalag.
using ResultLabels = std::array<QLabel *, 9>;

// Withdraws the results: Calculate re-armed, the diagram button disabled, the labels hidden.
void ResetResults(TBitBtn *BitBtn1, QPushButton *BitBtn2, const ResultLabels &labels);
// Shows the results of a calculation that went through.
void ShowResults(TBitBtn *BitBtn1, QPushButton *BitBtn2, const ResultLabels &labels);
// Switches an optional measurement row on or off after its check box.
void ToggleOptionalRow(QCheckBox *box, QLineEdit *edit);
// One tick of a chain of optional-row check boxes (rows 6 to 10 of a series).
void KeepChainInOrder(const std::array<QCheckBox *, 5> &boxes);
// Colours a checked control after the reading step.
void MarkEdit(QLineEdit *edit, Mark mark);
void MarkComboBox(QComboBox *comboBox);

class TForm_Main : public QWidget
{
    Q_OBJECT
public:
    explicit TForm_Main(QWidget *parent = nullptr);
    ~TForm_Main() override;

    // The outcome of the last press of Calculate (before any, the record the
    // window starts with) and whether its results are shown.
    const ResultsOwner &Results() const { return *m_results; }
    const Calculation &LastCalculation() const { return m_results->Last(); }
    const TAdjustmentData &AdjustmentData() const { return LastCalculation().Data; }
    // Copy the results, print, save as PDF, about: the window's actions.
    ResultCommands *Commands() const { return m_commands; }
    // The kind chosen in ComboBox1 now.
    SurfaceKind Kind() const;
    // The window that BitBtn2 opens; it gets the last calculation each time.
    void SetDiagramWindow(TForm_Grafika *window) { m_diagram = window; }
    void ShowAtDesignedPlace();
    // The decimal separator of the result texts; the user's regional one unless set here.
    void SetDecimalSeparator(const QString &separator) { m_decimalSeparator = separator; }
    // The clock a calculation takes its moment from; the system's unless set here.
    void SetClock(std::function<CalculationTime()> clock) { m_clock = std::move(clock); }

    // Event handlers. The connections run them inside RunGuarded.
    void FormCreate();
    bool FormCanResize(const QSize &requested) const;
    void Edit1Change();
    void Edit2Change();
    void Edit3Change();
    void Edit4Change();
    void Edit5Change();
    void Edit6Change();
    void Edit7Change();
    void Edit8Change();
    void Edit9Change();
    void Edit10Change();
    void Edit11Change();
    void Edit12Change();
    void Edit13Change();
    void Edit14Change();
    void Edit15Change();
    void Edit16Change();
    void Edit17Change();
    void Edit18Change();
    void Edit19Change();
    void Edit20Change();
    void Edit21Change();
    void Edit22Change();
    void Edit23Change();
    void Edit24Change();
    void Edit28Change();
    void Edit29Change();
    void Edit30Change();
    void ComboBox1Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox5Click();
    void CheckBox6Click();
    void CheckBox7Click();
    void CheckBox8Click();
    void CheckBox9Click();
    void CheckBox10Click();
    void Button1Click();
    void Button2Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    using Handler = void (TForm_Main::*)();

    void ConnectHandlers();
    void WatchTimerInputs();
    template <typename Sender, typename Signal>
    void Bind(Sender *sender, Signal signal, Handler handler);

    void Withdraw();
    void ClearSeries(const SeriesDefinition &series);
    void PressDefaultButton();
    InputSnapshot ReadControls() const;
    void ApplyCalculation(const Calculation &calculation);
    // EditN by its number; null for 25 to 27, which do not exist, and for 0.
    QLineEdit *Edit(int number) const;

    std::unique_ptr<Ui::TForm_Main> m_ui;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QTimer *Timer3 = nullptr;
    std::array<QLineEdit *, 31> m_edits{};
    ResultLabels m_resultLabels{};
    std::array<QCheckBox *, 5> m_chain1{};
    std::array<QCheckBox *, 5> m_chain2{};
    NalagForms m_nalagForms; // the two forms of the adjustment-size formula
    QString m_decimalSeparator;
    std::function<CalculationTime()> m_clock = [] { return std::chrono::system_clock::now(); };
    ResultsOwner *m_results = nullptr;
    ResultCommands *m_commands = nullptr;
    TForm_Grafika *m_diagram = nullptr;
    // Marked when something a timer reads has changed since its last tick. A
    // tick on an unchanged window would change nothing, so its timer then
    // stops until the next change: at rest the window does not wake.
    PendingChange m_chain1Changed;
    PendingChange m_chain2Changed;
    PendingChange m_surfaceKindChanged;
};

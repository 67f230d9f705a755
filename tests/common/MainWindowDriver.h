#pragma once

#include "calc/Calculation.h"
#include "mainwindow/ControlColor.h"
#include "mainwindow/Main.h"
#include "mainwindow/TBitBtn.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

// Item indices of ComboBox1, as a user picks them.
inline constexpr int SurfaceNone = -1;
inline constexpr int SurfaceExternal = 0;
inline constexpr int SurfaceInternal = 1;

// Finds the main window's controls by name and drives them with real key
// presses and mouse clicks.
class MainWindowDriver
{
public:
    explicit MainWindowDriver(TForm_Main &form) : m_form(form) {}

    template <typename T = QWidget> T *Find(const QString &name) const
    {
        T *widget = m_form.findChild<T *>(name);
        if (widget == nullptr) {
            std::fprintf(stderr, "no control %s\n", qPrintable(name));
            std::abort();
        }
        return widget;
    }
    QLineEdit *Edit(int number) const
    {
        return Find<QLineEdit>(QStringLiteral("Edit%1").arg(number));
    }
    QCheckBox *Box(int number) const
    {
        return Find<QCheckBox>(QStringLiteral("CheckBox%1").arg(number));
    }
    QLabel *Label(const QString &name) const { return Find<QLabel>(name); }
    TBitBtn *BitBtn1() const { return Find<TBitBtn>(QStringLiteral("BitBtn1")); }
    TBitBtn *BitBtn2() const { return Find<TBitBtn>(QStringLiteral("BitBtn2")); }
    QComboBox *ComboBox1() const { return Find<QComboBox>(QStringLiteral("ComboBox1")); }

    // Texts given in the order the labels are shown (kShownResults), put in
    // the order the formulas compute them.
    static QStringList InStepOrder(const std::array<std::string, 9> &shown)
    {
        QStringList ordered;
        for (std::size_t i = 0; i < shown.size(); ++i)
            ordered << QString();
        for (std::size_t i = 0; i < shown.size(); ++i)
            ordered[kShownResults[i].Step] = QString::fromStdString(shown[i]);
        return ordered;
    }
    // The result labels in the order the formulas compute them.
    static QStringList StepLabelNames()
    {
        std::array<std::string, 9> labels;
        for (std::size_t i = 0; i < labels.size(); ++i)
            labels[i] = kShownResults[i].Label;
        return InStepOrder(labels);
    }
    QStringList ResultTexts() const
    {
        QStringList texts;
        for (const QString &name : StepLabelNames())
            texts << Label(name)->text();
        return texts;
    }

    // Key presses for every character; QTest::keyClicks knows only Latin-1.
    static void Type(QWidget *widget, const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(widget, static_cast<char>(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }

    // Replaces the text of an edit the way a user does: select all, then type.
    void TypeInto(QLineEdit *edit, const QString &text) const
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            Type(edit, text);
    }

    // Picks a surface kind: Down/Up keys on the closed list, or a click on the item in the open
    // list.
    void PickKind(int index, bool byMouse) const
    {
        QComboBox *box = ComboBox1();
        if (byMouse) {
            QTest::mouseClick(box, Qt::LeftButton);
            QAbstractItemView *view = box->view();
            const QPoint item = view->visualRect(view->model()->index(index, 0)).center();
            // Two moves: the list takes a release only after the mouse has moved over it.
            QTest::mouseMove(view->viewport(), item + QPoint(3, 1));
            QTest::mouseMove(view->viewport(), item);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item);
            return;
        }
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
    }

    void PressCalculate() const { QTest::mouseClick(BitBtn1(), Qt::LeftButton); }

    // "shown", "withdrawn", or what is out of step.
    QString ResultState() const
    {
        int visible = 0;
        for (const QString &name : StepLabelNames())
            visible += Label(name)->isHidden() ? 0 : 1;
        const TBitBtn *calculate = BitBtn1();
        const bool shown = visible == 9 && !calculate->isEnabled() &&
                           calculate->text() == "Розраховано" &&
                           calculate->ButtonKind() == TBitBtn::Kind::OK &&
                           !calculate->icon().isNull() && BitBtn2()->isEnabled();
        const bool withdrawn = visible == 0 && calculate->isEnabled() &&
                               calculate->text() == "Розрахувати" &&
                               calculate->ButtonKind() == TBitBtn::Kind::Custom &&
                               calculate->icon().isNull() && !BitBtn2()->isEnabled();
        if (shown)
            return QStringLiteral("shown");
        if (withdrawn)
            return QStringLiteral("withdrawn");
        return QStringLiteral(
                   "mixed: %1 labels visible, BitBtn1 %2 \"%3\" kind %4 icon %5, BitBtn2 %6")
            .arg(visible)
            .arg(calculate->isEnabled() ? "enabled" : "disabled", calculate->text(),
                 calculate->ButtonKind() == TBitBtn::Kind::OK ? "OK" : "custom",
                 calculate->icon().isNull() ? "none" : "set",
                 BitBtn2()->isEnabled() ? "enabled" : "disabled");
    }

    // Fills the identification, picks the kind and presses Calculate on the texts at start.
    void CalculateExample(int kind = SurfaceExternal) const
    {
        TypeInto(Edit(23), QStringLiteral("Інженер"));
        PickKind(kind, false);
        PressCalculate();
    }

private:
    TForm_Main &m_form;
};

#include "mainwindow/ControlColor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>

QColor WindowColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor ButtonFaceColor()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void SetControlColor(QWidget *control, const QColor &color)
{
    QPalette palette = control->palette();
    // Calculate re-marks every control on each press; most keep their colour,
    // and a new palette would restyle and repaint them for nothing.
    if (palette.color(QPalette::Active, QPalette::Base) == color &&
        palette.color(QPalette::Inactive, QPalette::Base) == color &&
        palette.color(QPalette::Disabled, QPalette::Base) == color)
        return;
    palette.setColor(QPalette::Base, color); // all colour groups: disabled edits show it too
    if (qobject_cast<QLineEdit *>(control) != nullptr) {
        const bool marked = color == ErrorColor;
        const QPalette &usual = QApplication::palette();
        palette.setColor(QPalette::Highlight,
                         marked ? MarkedSelectionColor : usual.color(QPalette::Highlight));
        palette.setColor(QPalette::HighlightedText,
                         marked ? QColor(Qt::white) : usual.color(QPalette::HighlightedText));
    }
    control->setPalette(palette);
}

QColor ControlColor(const QWidget *control)
{
    return control->palette().color(QPalette::Active, QPalette::Base);
}

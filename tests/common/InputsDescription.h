#pragma once

#include "calc/Inputs.h"
#include "mainwindow/InputsUndo.h"

#include <QString>
#include <QStringList>

// Every input of the window, one line each, so that a failed comparison shows
// what differs.
inline QStringList Describe(const InputsState &state)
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

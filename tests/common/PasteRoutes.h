#pragma once

#include "ContextMenus.h"
#include "InputsDescription.h"
#include "MainWindowDriver.h"
#include "calc/Inputs.h"
#include "mainwindow/InputsUndo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStringList>
#include <QTest>

// How the paste tests paste, as a user does, and read the two series.

enum class Route
{
    CtrlV,
    ShiftInsert,
    ContextMenu,
    Drop,
};

// A paste into `edit` the way a user makes it, of `text`.
inline void PasteInto(QLineEdit *edit, const QString &text, Route route)
{
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    switch (route) {
    case Route::CtrlV:
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Route::ShiftInsert:
        QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case Route::ContextMenu: {
        // The edit's own menu opens; its Paste is chosen, and as a menu does,
        // the menu closes before the action runs.
        WithContextMenu(edit, QPoint(5, 5), [](QMenu &menu) {
            auto *paste = menu.findChild<QAction *>(QStringLiteral("edit-paste"));
            menu.close();
            if (paste != nullptr)
                paste->trigger();
        });
        break;
    }
    case Route::Drop: {
        // Dragged in from another program: the edit takes the drag, then the drop.
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        break;
    }
    }
}

// Row `row` of a series.
inline QLineEdit *SeriesEdit(const MainWindowDriver &ui, int series, int row)
{
    return ui.Edit(MeasurementInput(series, row).Edit);
}

// Each row of a series: its text, or "-" while its edit is switched off.
inline QStringList SeriesTexts(const MainWindowDriver &ui, int series)
{
    QStringList texts;
    for (int row = 1; row <= kRows; ++row) {
        QLineEdit *edit = SeriesEdit(ui, series, row);
        texts << (edit->isEnabled() ? edit->text() : QStringLiteral("-"));
    }
    return texts;
}

// The check boxes of rows 6 to 10 of a series: 1 checked, 0 not.
inline QString SeriesBoxes(const MainWindowDriver &ui, int series)
{
    QString boxes;
    for (int row = kRequiredRows + 1; row <= kRows; ++row)
        boxes += ui.Box(ToggleOf(series, row))->isChecked() ? u'1' : u'0';
    return boxes;
}

Q_DECLARE_METATYPE(Route)

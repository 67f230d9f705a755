#pragma once

class QFileDialog;
class QString;

// The program writes no settings, Qt's included. Qt's file dialog reads its
// state (last folder, view, column widths, history) from ~/.config/QtProject.conf
// when it opens and writes it back when it closes; this points Qt's settings
// at a folder that cannot exist, so the file is neither read nor written.
// Call before the first dialog opens.
void KeepQtSettingsInMemory();

// The state the last of our file dialogs left in this run, given to the next
// one (its suggested file name kept): the folder of the file saved last, or
// where the user was when cancelling; its view, columns and history.
void RestoreFileDialogState(QFileDialog &dialog);
void KeepFileDialogState(const QFileDialog &dialog);

// The dialog's own labels in Ukrainian (Qt's catalogue leaves these to the
// caller), its accept button saying what the command does.
void LabelFileDialog(QFileDialog &dialog, const QString &accept);

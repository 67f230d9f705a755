#include "widgets/FileDialogState.h"

#include "platform/Platform.h"

#include <QByteArray>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace {

struct DialogState
{
    QByteArray layout; // QFileDialog::saveState(): view, columns, sidebar, history
    QUrl folder;       // where the user was when the dialog closed
};

// Lives as long as the program, and no longer.
DialogState &LastState()
{
    static DialogState state;
    return state;
}

} // namespace

void KeepQtSettingsInMemory()
{
    const QString nowhere = platform::NoFolder();
    // Qt's file dialog keeps its state by the default format: where the
    // system's own is the registry, the file format takes it to the path above.
    QSettings::setDefaultFormat(QSettings::IniFormat);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, nowhere);
}

void RestoreFileDialogState(QFileDialog &dialog)
{
    const DialogState &state = LastState();
    if (state.layout.isEmpty())
        return;
    const QStringList suggested = dialog.selectedFiles();
    dialog.restoreState(state.layout);
    dialog.setDirectoryUrl(state.folder);
    if (!suggested.isEmpty())
        dialog.selectFile(QFileInfo(suggested.constFirst()).fileName());
}

void KeepFileDialogState(const QFileDialog &dialog)
{
    // A name typed with its folder is saved there, wherever the dialog was looking.
    const QStringList chosen = dialog.selectedFiles();
    const bool saved = dialog.result() == QDialog::Accepted && !chosen.isEmpty();
    LastState() = {dialog.saveState(),
                   saved ? QUrl::fromLocalFile(QFileInfo(chosen.constFirst()).absolutePath())
                         : dialog.directoryUrl()};
}

void LabelFileDialog(QFileDialog &dialog, const QString &accept)
{
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Тека:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Назва файлу:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Тип файлу:"));
    dialog.setLabelText(QFileDialog::Accept, accept);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Скасувати"));
}

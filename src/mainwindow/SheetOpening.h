#pragma once

#include "export/SheetRecord.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QWidget;
class ResultsOwner;

// A filed setup sheet opened again: "Відкрити протокол…" (Ctrl+O, in the
// window's context menu), a PDF dropped anywhere on the main window, or a
// file named on the command line. The inputs, the rows, the kind and the
// identification go back into the controls exactly as typed, which withdraws
// the results as any edit does; a notice says what was opened and, after the
// next Calculate on those inputs, whether its nine results are the filed
// ones. A file that is not such a sheet changes nothing: a message box says why.
class SheetOpening : public QObject
{
    Q_OBJECT
public:
    // `withdraw` withdraws the window's results, also when no text changes.
    static SheetOpening *Install(QWidget *window, const ResultsOwner &results,
                                 std::function<void()> withdraw);
    // The one installed on the window, or null.
    static SheetOpening *Of(QWidget *window);

    QAction *OpenSheet = nullptr;

    // Asks which file to open; an empty answer cancels. Tests put their own
    // in place of the file dialog.
    std::function<QString()> ChooseFile;

    // Opens the sheet at `path`, or says in a message box why not. True when opened.
    bool Open(const QString &path);

    // The notice of the last sheet opened, while it is shown.
    QMessageBox *Notice() const { return m_notice.data(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SheetOpening(QWidget *window, const ResultsOwner &results, std::function<void()> withdraw);
    void AskAndOpen();
    void Apply(const SheetRecord &record);
    void FollowResults();
    void Say(const QString &text);

    QWidget *m_window;
    const ResultsOwner &m_results;
    std::function<void()> m_withdraw;
    std::optional<SheetRecord> m_opened;
    bool m_shown = false; // the window's results, as last seen
    QPointer<QMessageBox> m_notice;
};

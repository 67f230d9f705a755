#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

// The few things that differ between the systems the program runs on. Each
// system has one file beside this one (Linux.cpp, Windows.cpp); the build
// picks one, and nothing else in the tree asks which system it is on.
namespace platform {

// Decides, before the application object exists, whether Qt can open a window here.
// Qt aborts with a long plugin message when it cannot; this says why in one line.
struct DisplayCheck
{
    // Empty when the program may start; otherwise the one line to print before exiting with 1.
    std::string refusal;
    // A connection the check opened to the display server, held until Qt has
    // opened its own: an X server whose last client leaves resets, and a
    // connection made during the reset fails.
    std::shared_ptr<void> connection;
};
DisplayCheck CheckDisplay(int argc, char **argv);

// Lets --help and --version reach the console the program was started from,
// where the program has none of its own. Call just before printing them.
void ReachParentConsole();

// Font files the program brings with it (Qt resource paths) because the
// system may lack the face the layout was drawn with; empty where the
// system's own package provides it.
QStringList BundledFaces();
// The one line to print when the layout's face is nowhere to be found.
std::string MissingFaceLine(const QString &face);

// A folder no settings file can ever be made in.
QString NoFolder();

// Why the last file operation failed, as far as the user can do something about it.
enum class FileError
{
    None,
    NoPermission,
    ReadOnlyFileSystem,
    NoSpace,
    NameTooLong,
    IsFolder,
    Other
};
// Forgets the last file error, so that the next step's is read.
void ClearFileError();
// The error of the last failing file operation of this thread.
FileError LastFileError();

// Whether the screen reader's interface names a drop-down list by its chosen
// item (AT-SPI does; Windows' UI Automation wants the label as the name).
bool ListNamedByChosenItem();

// Whether the system's print dialog opens only with a printer installed
// (Windows' own does; Qt's offers a PDF file without any).
bool PrintDialogNeedsPrinter();

} // namespace platform

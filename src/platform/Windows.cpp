#include "platform/Platform.h"

#include <QByteArray>

#include <cstdio>
#include <cstring>
#include <windows.h>

namespace platform {

// Windows always has a desktop; Qt's own plugin says what it misses. Unless
// the user names a platform, Qt draws text with FreeType, as on Linux: the
// layouts' texts then get the same pixels, which DirectWrite does not give.
DisplayCheck CheckDisplay(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return {};
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    return {};
}

// A program of the GUI subsystem starts without standard handles unless its
// caller redirected them; from a console window it borrows that console.
void ReachParentConsole()
{
    const auto unset = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE ||
               GetFileType(handle) == FILE_TYPE_UNKNOWN;
    };
    const bool out = unset(STD_OUTPUT_HANDLE);
    const bool err = unset(STD_ERROR_HANDLE);
    if ((!out && !err) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (out)
        std::freopen("CONOUT$", "w", stdout);
    if (err)
        std::freopen("CONOUT$", "w", stderr);
}

// Windows has a face of the classic name, but not the metric twin the
// layout was measured with: the program brings it.
QStringList BundledFaces()
{
    return {QStringLiteral(":/fonts/LiberationSans-Regular.ttf"),
            QStringLiteral(":/fonts/LiberationSans-Bold.ttf"),
            QStringLiteral(":/fonts/LiberationSans-Italic.ttf")};
}

std::string MissingFaceLine(const QString &face)
{
    return "vornisk: the face " + face.toStdString() +
           " could not be loaded: some labels are clipped.";
}

QString NoFolder()
{
    // The null device is no folder, and no folder can be made below it.
    return QStringLiteral("//./NUL");
}

void ClearFileError()
{
    SetLastError(ERROR_SUCCESS);
}

FileError LastFileError()
{
    switch (GetLastError()) {
    case ERROR_SUCCESS:
        return FileError::None;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return FileError::NoPermission;
    case ERROR_WRITE_PROTECT:
        return FileError::ReadOnlyFileSystem;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return FileError::NoSpace;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return FileError::NameTooLong;
    case ERROR_DIRECTORY:
        return FileError::IsFolder;
    default:
        return FileError::Other;
    }
}

// UI Automation names a combo box by its label, as Qt has it.
bool ListNamedByChosenItem()
{
    return false;
}

// Windows' own print dialog cannot open without a printer; Qt says so only
// in a warning.
bool PrintDialogNeedsPrinter()
{
    return true;
}

} // namespace platform

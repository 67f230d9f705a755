#include "platform/Platform.h"

#include <QDir>
#include <QLibraryInfo>
#include <QStringList>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace {

const char *Env(const char *name)
{
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The value of one of Qt's own arguments; Qt takes them with one dash or two.
const char *QtArgument(int argc, char **argv, const char *name)
{
    for (int i = 1; i + 1 < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] != '-')
            continue;
        if (arg[1] == '-')
            ++arg;
        if (std::strcmp(arg + 1, name) == 0)
            return argv[i + 1];
    }
    return nullptr;
}

// Where Qt looks for platform plugins: its own folder and QT_PLUGIN_PATH.
bool WaylandPluginInstalled()
{
    QStringList roots{QLibraryInfo::path(QLibraryInfo::PluginsPath)};
    if (const char *extra = Env("QT_PLUGIN_PATH"))
        roots += QString::fromLocal8Bit(extra).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &root : roots) {
        const QDir platforms(root + QStringLiteral("/platforms"));
        if (!platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// Asks the X library itself, so that the answer is the one Qt's xcb plugin will get
// (socket, host and authorisation alike). Loaded at run time: the program links no X library.
// Sets `opened` to the connection when it works; false only when the display is known dead.
bool TryXDisplay(const char *name, std::shared_ptr<void> &opened)
{
    void *xcb = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
    if (xcb == nullptr)
        return true;
    using Connect = void *(*)(const char *, int *);
    using HasError = int (*)(void *);
    using Disconnect = void (*)(void *);
    const auto connect = reinterpret_cast<Connect>(dlsym(xcb, "xcb_connect"));
    const auto hasError = reinterpret_cast<HasError>(dlsym(xcb, "xcb_connection_has_error"));
    const auto disconnect = reinterpret_cast<Disconnect>(dlsym(xcb, "xcb_disconnect"));
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr) {
        dlclose(xcb);
        return true;
    }
    // Disconnecting also frees a connection that failed.
    std::shared_ptr<void> connection(connect(name, nullptr), [xcb, disconnect](void *c) {
        disconnect(c);
        dlclose(xcb);
    });
    if (hasError(connection.get()) != 0)
        return false;
    opened = std::move(connection);
    return true;
}

// Whether a compositor listens on the socket `name` names, found as the Wayland
// library finds it: an absolute path, or a name in XDG_RUNTIME_DIR. Asked
// without the library, which would print its own complaints.
bool WaylandDisplayAnswers(const char *name)
{
    // A socket handed over by the parent process cannot be tried without using it up.
    if (Env("WAYLAND_SOCKET") != nullptr)
        return true;
    std::string path = name;
    if (name[0] != '/') {
        const char *runtime = Env("XDG_RUNTIME_DIR");
        if (runtime == nullptr)
            return false;
        path = std::string(runtime) + '/' + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return true; // no socket to try with: Qt will see for itself
    const bool answers =
        connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return answers;
}

// The platform the user names, without Qt's options after a colon; empty when
// none or a list to try in turn (Qt moves on to the next by itself).
std::string NamedPlatform(int argc, char **argv)
{
    const char *named = QtArgument(argc, argv, "platform");
    if (named == nullptr)
        named = Env("QT_QPA_PLATFORM");
    if (named == nullptr || std::strchr(named, ';') != nullptr)
        return {};
    const std::string name = named;
    return name.substr(0, name.find(':'));
}

bool StartsWith(const std::string &text, const char *start)
{
    return text.rfind(start, 0) == 0;
}

platform::DisplayCheck CheckWayland(const char *wayland)
{
    if (!WaylandPluginInstalled())
        return {"vornisk: this Wayland session needs the Qt Wayland plugin: "
                "install the package qt6-wayland.",
                nullptr};
    // Qt aborts on a socket whose compositor has gone.
    if (!WaylandDisplayAnswers(wayland))
        return {std::string("vornisk: cannot open Wayland display ") + wayland, nullptr};
    return {};
}

platform::DisplayCheck CheckX(const char *x11)
{
    platform::DisplayCheck check;
    if (!TryXDisplay(x11, check.connection))
        check.refusal = std::string("vornisk: cannot open display ") + x11;
    return check;
}

const char kNoDisplay[] = "vornisk: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                          "start it from a desktop session.";

} // namespace

namespace platform {

DisplayCheck CheckDisplay(int argc, char **argv)
{
    const char *x11 = QtArgument(argc, argv, "display");
    if (x11 == nullptr)
        x11 = Env("DISPLAY");
    const char *wayland = Env("WAYLAND_DISPLAY");

    // A platform the user names is Qt's to open (offscreen, vnc, eglfs ...);
    // the two that need a display server are tried first, as without a name.
    const std::string named = NamedPlatform(argc, argv);
    if (StartsWith(named, "wayland"))
        // The Wayland library's own default when the variable is unset.
        return CheckWayland(wayland != nullptr ? wayland : "wayland-0");
    if (named == "xcb")
        return x11 != nullptr ? CheckX(x11) : DisplayCheck{kNoDisplay, nullptr};
    if (QtArgument(argc, argv, "platform") != nullptr || Env("QT_QPA_PLATFORM") != nullptr)
        return {};

    if (x11 == nullptr && wayland == nullptr)
        return {kNoDisplay, nullptr};

    if (wayland != nullptr) {
        DisplayCheck check = CheckWayland(wayland);
        if (check.refusal.empty()) {
            if (x11 == nullptr)
                setenv("QT_QPA_PLATFORM", "wayland", 1);
            return check;
        }
        // Without a compositor that answers Qt first warns twice before it falls
        // back to X; XWayland stands beside it.
        if (x11 == nullptr)
            return check;
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    return CheckX(x11);
}

// Started from a terminal, the program writes to it as it is.
void ReachParentConsole() {}

// fontconfig finds the face where the Debian package puts it.
QStringList BundledFaces()
{
    return {};
}

std::string MissingFaceLine(const QString &face)
{
    return "vornisk: the face " + face.toStdString() +
           " is missing (package fonts-liberation2): some labels are clipped.";
}

QString NoFolder()
{
    // A path below a device file is no folder, and no folder can be made there.
    return QStringLiteral("/dev/null");
}

void ClearFileError()
{
    errno = 0;
}

FileError LastFileError()
{
    switch (errno) {
    case 0:
        return FileError::None;
    case EACCES:
    case EPERM:
        return FileError::NoPermission;
    case EROFS:
        return FileError::ReadOnlyFileSystem;
    case ENOSPC:
    case EDQUOT:
        return FileError::NoSpace;
    case ENAMETOOLONG:
        return FileError::NameTooLong;
    case EISDIR:
        return FileError::IsFolder;
    default:
        return FileError::Other;
    }
}

// Qt gives a list's label over AT-SPI through a relation; Orca reads the name
// as the list's value.
bool ListNamedByChosenItem()
{
    return true;
}

// Qt's own print dialog, which always offers a PDF file.
bool PrintDialogNeedsPrinter()
{
    return false;
}

} // namespace platform

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Written in a row's environment instead of a value: the X display this test runs on.
const QString kLive = QStringLiteral("@live");
// Written instead of a display number: one where no X server listens.
const QString kDead = QStringLiteral("@dead");
// Written instead of a fontconfig file: one that finds no fonts at all.
const QString kNoFaces = QStringLiteral("@nofaces");

// Wayland sockets in the row's runtime folder: one that a compositor left
// behind when it ended (nobody listens), and one that is not there at all.
const QString kGoneCompositor = QStringLiteral("wayland-gone");
const QString kNoSocket = QStringLiteral("wayland-none");

// The exit code of a row whose program must still be running when it is stopped.
constexpr int kStaysUp = -1;
constexpr int kDeadline = 30000; // milliseconds for the program to end or to show its window

// Qt's own account of what it paints: a running program has drawn its main
// window once a line of it says so. Not the program's output, so left out of
// what a row compares.
const char *const kPaintingRules = "qt.widgets.painting=true";
const QString kPaintingLine = QStringLiteral("qt.widgets.painting: ");

QString WithoutPaintingLines(const QString &text)
{
    QStringList kept;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (!line.startsWith(kPaintingLine))
            kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

// What a row needs of the Qt Wayland plugin.
enum class Plugin
{
    Either,
    Without,
    With
};

QString DeadDisplay()
{
    // Far above where xvfb-run -a looks for a free number, so that another test's
    // server cannot take it meanwhile.
    for (int n = 4099; n < 5000; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
    return QStringLiteral(":4999");
}

bool WaylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

// A socket file nobody listens on, as an ended compositor leaves it.
bool LeaveDeadSocket(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool bound = bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void startsOrSaysWhy_data();
    void startsOrSaysWhy();

private:
    QString m_dead;
    // Qt warns on stderr without one; a row's stderr is compared whole.
    QTemporaryDir m_runtimeDir;
    QTemporaryDir m_noFaces;
};

void TestStartup::initTestCase()
{
    QVERIFY2(QFile::exists(QStringLiteral(VORNISK_PROGRAM)), VORNISK_PROGRAM);
    m_dead = DeadDisplay();
    QVERIFY(m_runtimeDir.isValid());
    QVERIFY(QFile::setPermissions(m_runtimeDir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(LeaveDeadSocket(m_runtimeDir.filePath(kGoneCompositor)));
    // fontconfig with one empty font folder and its cache beside it.
    QVERIFY(m_noFaces.isValid());
    QVERIFY(QDir(m_noFaces.path()).mkpath(QStringLiteral("fonts")));
    QFile config(m_noFaces.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write(
        QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                       "<fontconfig><dir>%1/fonts</dir><cachedir>%1/cache</cachedir>"
                       "</fontconfig>\n")
            .arg(m_noFaces.path())
            .toUtf8());
}

void TestStartup::startsOrSaysWhy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<Plugin>("plugin");
    QTest::addColumn<int>("exitCode");
    // A regular expression the whole of stdout, and one the whole of stderr, must match.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QString usage =
        QStringLiteral("Usage: \\S*/vornisk \\[options\\] \\[протокол\\.pdf\\]\n(.*\n)*"
                       "  -v, --version +.*\n(.*\n)*");
    const QString noDisplay = QStringLiteral("vornisk: no display found \\(DISPLAY and "
                                             "WAYLAND_DISPLAY are unset\\)[^\n]*\n");
    const QString deadDisplay = QStringLiteral("vornisk: cannot open display @dead\n");
    const QString needsPlugin =
        QStringLiteral("vornisk: [^\n]*install the package qt6-wayland\\.\n");
    const QString anything = QStringLiteral("(.|\n)*");
    const QString nothing;
    // Whatever Qt or the display server print, but no line of ours; or exactly one.
    const QString notOurs = QStringLiteral("((?!vornisk: )[^\n]*\n)*");
    const auto ourLine = [&notOurs](const QString &line) {
        return notOurs + QRegularExpression::escape(line) + QStringLiteral("\n") + notOurs;
    };

    // The command line answers without any display.
    // clang-format off
    QTest::newRow("--help with no display")                      << QStringList{"--help"} << QStringList{} << Plugin::Either << 0 << usage << nothing;
    QTest::newRow("-h with no display")                          << QStringList{"-h"} << QStringList{} << Plugin::Either << 0 << usage << nothing;
    QTest::newRow("--version with no display")                   << QStringList{"--version"} << QStringList{} << Plugin::Either << 0 << QStringLiteral("vornisk " VORNISK_VERSION "\n") << nothing;
    QTest::newRow("--help after Qt's own -platform")             << QStringList{"-platform", "offscreen", "--help"} << QStringList{} << Plugin::Either << 0 << usage << nothing;
    QTest::newRow("--version beside an option nobody knows")     << QStringList{"--frobnicate", "--version"} << QStringList{} << Plugin::Either << 0 << QStringLiteral("vornisk " VORNISK_VERSION "\n") << nothing;
    QTest::newRow("--help beside Qt's option and one nobody knows") << QStringList{"-platform", "offscreen", "--frobnicate", "-h"} << QStringList{} << Plugin::Either << 0 << usage << nothing;

    // What neither we nor Qt know is ignored with one line, and the program starts.
    QTest::newRow("an option nobody knows")                      << QStringList{"-platform", "offscreen", "--frobnicate"} << QStringList{} << Plugin::Either << kStaysUp << anything << ourLine("vornisk: unknown argument ignored: '--frobnicate'");
    QTest::newRow("several unknown arguments, one line")         << QStringList{"--frobnicate", "-x", "-platform", "offscreen", "-"} << QStringList{} << Plugin::Either << kStaysUp << anything << ourLine("vornisk: unknown arguments ignored: '--frobnicate' '-x' '-'");
    // A file named is a sheet to open; the window says what became of it.
    QTest::newRow("a sheet named beside unknown options")        << QStringList{"--frobnicate", "-x", "-platform", "offscreen", "sheet.pdf"} << QStringList{} << Plugin::Either << kStaysUp << anything << ourLine("vornisk: unknown arguments ignored: '--frobnicate' '-x'");
    QTest::newRow("two sheets named: the first opens")           << QStringList{"-platform", "offscreen", "a.pdf", "b.pdf"} << QStringList{} << Plugin::Either << kStaysUp << anything << ourLine("vornisk: one sheet opens at a time; ignored: 'b.pdf'");
    QTest::newRow("an unknown option on a live X server")        << QStringList{"--frobnicate=1"} << QStringList{"DISPLAY=@live"} << Plugin::Either << kStaysUp << anything << ourLine("vornisk: unknown argument ignored: '--frobnicate=1'");
    // -reverse would read as -r -e -v ... to our parser before Qt takes it.
    QTest::newRow("Qt's own options are no warning")             << QStringList{"-platform", "offscreen", "-reverse", "-style", "fusion"} << QStringList{} << Plugin::Either << kStaysUp << anything << notOurs;

    // No display, or one that is not there: one line and exit 1, never Qt's abort.
    QTest::newRow("no display variables")                        << QStringList{} << QStringList{} << Plugin::Either << 1 << nothing << noDisplay;
    QTest::newRow("empty DISPLAY and WAYLAND_DISPLAY")           << QStringList{} << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="} << Plugin::Either << 1 << nothing << noDisplay;
    QTest::newRow("DISPLAY names no X server")                   << QStringList{} << QStringList{"DISPLAY=@dead"} << Plugin::Either << 1 << nothing << deadDisplay;
    QTest::newRow("-display names no X server, DISPLAY does")    << QStringList{"-display", "@dead"} << QStringList{"DISPLAY=@live"} << Plugin::Either << 1 << nothing << deadDisplay;
    QTest::newRow("Wayland alone, no Qt Wayland plugin")         << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-0"} << Plugin::Without << 1 << nothing << needsPlugin;
    QTest::newRow("Wayland beside a dead X server, no plugin")   << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=@dead"} << Plugin::Without << 1 << nothing << deadDisplay;

    // A Wayland socket nobody answers on: the same one line, never Qt's abort;
    // with an X server beside it, XWayland without a word.
    const QString goneWayland = QStringLiteral("vornisk: cannot open Wayland display %1\n");
    QTest::newRow("Wayland whose compositor has ended")          << QStringList{} << QStringList{"WAYLAND_DISPLAY=" + kGoneCompositor} << Plugin::With << 1 << nothing << goneWayland.arg(kGoneCompositor);
    QTest::newRow("Wayland socket that is not there")            << QStringList{} << QStringList{"WAYLAND_DISPLAY=" + kNoSocket} << Plugin::With << 1 << nothing << goneWayland.arg(kNoSocket);
    QTest::newRow("ended Wayland beside a dead X server")        << QStringList{} << QStringList{"WAYLAND_DISPLAY=" + kGoneCompositor, "DISPLAY=@dead"} << Plugin::With << 1 << nothing << deadDisplay;
    QTest::newRow("ended Wayland beside XWayland")               << QStringList{} << QStringList{"WAYLAND_DISPLAY=" + kGoneCompositor, "DISPLAY=@live"} << Plugin::With << kStaysUp << anything << nothing;

    // Wayland or X named by the user: the same lines as when the program chooses.
    QTest::newRow("QT_QPA_PLATFORM=wayland, compositor ended")   << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + kGoneCompositor} << Plugin::With << 1 << nothing << goneWayland.arg(kGoneCompositor);
    QTest::newRow("QT_QPA_PLATFORM=wayland, X server beside")    << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=" + kGoneCompositor, "DISPLAY=@live"} << Plugin::With << 1 << nothing << goneWayland.arg(kGoneCompositor);
    QTest::newRow("QT_QPA_PLATFORM=wayland, no WAYLAND_DISPLAY") << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland"} << Plugin::With << 1 << nothing << goneWayland.arg("wayland-0");
    QTest::newRow("-platform wayland-egl, socket not there")     << QStringList{"-platform", "wayland-egl"} << QStringList{"WAYLAND_DISPLAY=" + kNoSocket} << Plugin::With << 1 << nothing << goneWayland.arg(kNoSocket);
    QTest::newRow("QT_QPA_PLATFORM=wayland, no plugin")          << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=wayland-0"} << Plugin::Without << 1 << nothing << needsPlugin;
    QTest::newRow("QT_QPA_PLATFORM=xcb, dead X server")          << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=@dead"} << Plugin::Either << 1 << nothing << deadDisplay;
    QTest::newRow("QT_QPA_PLATFORM=xcb:nomitshm, no DISPLAY")    << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb:nomitshm"} << Plugin::Either << 1 << nothing << noDisplay;
    // A list is Qt's to try in turn.
    QTest::newRow("QT_QPA_PLATFORM=wayland;xcb, ended Wayland")  << QStringList{} << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "WAYLAND_DISPLAY=" + kGoneCompositor, "DISPLAY=@live"} << Plugin::Either << kStaysUp << anything << notOurs;

    // Without the layout's face the program says which package brings it, and starts.
    QTest::newRow("no Liberation Sans")                          << QStringList{"-platform", "offscreen"} << QStringList{"FONTCONFIG_FILE=@nofaces"} << Plugin::Either << kStaysUp << anything << ourLine("vornisk: the face Liberation Sans is missing (package fonts-liberation2): some labels are clipped.");

    // What Qt can run, runs.
    QTest::newRow("a live X server")                             << QStringList{} << QStringList{"DISPLAY=@live"} << Plugin::Either << kStaysUp << anything << anything;
    QTest::newRow("Wayland beside XWayland, no plugin")          << QStringList{} << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=@live"} << Plugin::Without << kStaysUp << anything << anything;
    QTest::newRow("-platform offscreen with no display")         << QStringList{"-platform", "offscreen"} << QStringList{} << Plugin::Either << kStaysUp << anything << notOurs;
    QTest::newRow("--platform offscreen with no display")        << QStringList{"--platform", "offscreen"} << QStringList{} << Plugin::Either << kStaysUp << anything << notOurs;
    QTest::newRow("QT_QPA_PLATFORM=offscreen beside a dead X server") << QStringList{} << QStringList{"QT_QPA_PLATFORM=offscreen", "DISPLAY=@dead"} << Plugin::Either << kStaysUp << anything << anything;
    // clang-format on
}

void TestStartup::startsOrSaysWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(Plugin, plugin);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    if (plugin == Plugin::Without && WaylandPluginInstalled())
        QSKIP("the Qt Wayland plugin is installed here");
    if (plugin == Plugin::With && !WaylandPluginInstalled())
        QSKIP("needs the Qt Wayland plugin (qt6-wayland)");
    const QByteArray live = qgetenv("DISPLAY");
    const bool usesLive =
        environment.join(QLatin1Char(' ')).contains(kLive) || arguments.contains(kLive);
    if (usesLive && live.isEmpty())
        QSKIP("needs an X display (xvfb-run)");

    // Only what the row names, so that the machine's own session does not leak in.
    QProcessEnvironment env;
    for (const char *keep : {"PATH", "HOME", "LC_ALL", "XAUTHORITY"}) {
        if (qEnvironmentVariableIsSet(keep))
            env.insert(QString::fromLatin1(keep), qEnvironmentVariable(keep));
    }
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir.path());
    for (QString setting : environment) {
        setting.replace(kLive, QString::fromLocal8Bit(live))
            .replace(kDead, m_dead)
            .replace(kNoFaces, m_noFaces.filePath(QStringLiteral("fonts.conf")));
        const qsizetype eq = setting.indexOf(QLatin1Char('='));
        env.insert(setting.left(eq), setting.mid(eq + 1));
    }
    for (QString &argument : arguments)
        argument.replace(kLive, QString::fromLocal8Bit(live)).replace(kDead, m_dead);
    err.replace(kDead, m_dead);
    if (exitCode == kStaysUp)
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QString::fromLatin1(kPaintingRules));

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(VORNISK_PROGRAM), arguments);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QByteArray errBytes;
    if (exitCode == kStaysUp) {
        // Up means its main window drawn: it is then waiting in its event loop.
        const QRegularExpression drawn(
            QStringLiteral("qt\\.widgets\\.painting: Drawing [^\n]* of TForm_Main\\("));
        const auto shownOrEnded = [&] {
            errBytes += program.readAllStandardError();
            return program.state() == QProcess::NotRunning ||
                   drawn.match(QString::fromLocal8Bit(errBytes)).hasMatch();
        };
        QTRY_VERIFY_WITH_TIMEOUT(shownOrEnded(), kDeadline);
        const bool running = program.state() == QProcess::Running;
        program.kill();
        program.waitForFinished();
        errBytes += program.readAllStandardError();
        QVERIFY2(running,
                 qPrintable(QStringLiteral("ended by itself with %1:\n%2")
                                .arg(program.exitCode())
                                .arg(WithoutPaintingLines(QString::fromLocal8Bit(errBytes)))));
    } else {
        QVERIFY2(program.waitForFinished(kDeadline), "still running");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        errBytes = program.readAllStandardError();
    }
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = WithoutPaintingLines(QString::fromLocal8Bit(errBytes));
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(out)).match(stdOut).hasMatch(),
             qPrintable(QStringLiteral("stdout:\n") + stdOut));
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(err)).match(stdErr).hasMatch(),
             qPrintable(QStringLiteral("stderr:\n") + stdErr));
    if (exitCode != kStaysUp)
        QCOMPARE(program.exitCode(), exitCode);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"

#include "mainwindow/Main.h"

#include "diagramwindow/Grafika.h"
#include "platform/Platform.h"
#include "widgets/ClassicStyle.h"
#include "widgets/FileDialogState.h"
#include "widgets/QtTexts.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

namespace {

void DescribeCommandLine(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Налагодження токарного верстата за еталоном: розрахунок і діаграма.\n"
                       "Lathe adjustment by an etalon: calculator and diagram."));
    parser.addHelpOption();
    parser.addVersionOption();
}

// Each argument after the program's name as this program's parser takes it alone:
// ours (--help, --version ...) or one it does not know.
struct SortedArguments
{
    QStringList known; // the program's name first
    QStringList unknown;
};

SortedArguments SortArguments(const QStringList &arguments)
{
    SortedArguments sorted{{arguments.value(0)}, {}};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        const bool ours = parser.parse({arguments.first(), arguments[i]}) &&
                          parser.positionalArguments().isEmpty();
        (ours ? sorted.known : sorted.unknown) << arguments[i];
    }
    return sorted;
}

// --help and --version need no display, so they are answered before Qt looks for one.
// What we do not know may be Qt's own (-platform, -style ...): it waits until Qt has
// taken its arguments, and so does --help-all, which lists Qt's options.
bool AnswerWithoutDisplay(int argc, char **argv, int &exitCode)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.parse(SortArguments(arguments).known);
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("version")))
        platform::ReachParentConsole();
    if (parser.isSet(QStringLiteral("help"))) {
        // Without an application object Qt cannot know the program's name.
        QString help = parser.helpText();
        help.replace(QStringLiteral("<executable_name>"), arguments.first());
        std::fputs(qPrintable(help), stdout);
    } else if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
    } else {
        return false;
    }
    exitCode = 0;
    return true;
}

// What remains after Qt took its own arguments. A launcher or an alias may pass
// something the program does not know: that must not keep it from starting.
void ProcessRemainingArguments(const QStringList &arguments)
{
    const SortedArguments sorted = SortArguments(arguments);
    if (!sorted.unknown.isEmpty()) {
        QStringList quoted;
        for (const QString &argument : sorted.unknown)
            quoted << u'\'' + argument + u'\'';
        std::fprintf(stderr, "vornisk: %s ignored: %s\n",
                     sorted.unknown.size() == 1 ? "unknown argument" : "unknown arguments",
                     qPrintable(quoted.join(u' ')));
    }
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    parser.process(sorted.known);
}

} // namespace

int main(int argc, char *argv[])
{
    KeepQtSettingsInMemory();
    QCoreApplication::setApplicationName(QStringLiteral("vornisk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORNISK_VERSION));
    int exitCode = 0;
    if (AnswerWithoutDisplay(argc, argv, exitCode))
        return exitCode;

    platform::DisplayCheck display = platform::CheckDisplay(argc, argv);
    if (!display.refusal.empty()) {
        std::fprintf(stderr, "%s\n", display.refusal.c_str());
        return 1;
    }

    QApplication app(argc, argv);
    display.connection.reset();
    ProcessRemainingArguments(QCoreApplication::arguments());
    if (!InstallQtTexts(app))
        std::fputs("vornisk: Qt's Ukrainian texts are missing (package qt6-translations-l10n); "
                   "Qt's dialogs and menus speak English.\n",
                   stderr);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vornisk.Vornisk"));
    SetupApplication(app);
    if (!DrawingFaceFound())
        std::fprintf(stderr, "%s\n", platform::MissingFaceLine(DrawingFace()).c_str());

    TForm_Main Form_Main;
    TForm_Grafika Form_Grafika(&Form_Main);
    Form_Main.SetDiagramWindow(&Form_Grafika);

    Form_Main.ShowAtDesignedPlace();
    return app.exec();
}

#include "mainwindow/Main.h"

#include "diagramwindow/Grafika.h"
#include "mainwindow/SheetOpening.h"
#include "platform/Platform.h"
#include "widgets/CaretRest.h"
#include "widgets/ClassicStyle.h"
#include "widgets/FileDialogState.h"
#include "widgets/QtTexts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>

namespace {

void DescribeCommandLine(QCommandLineParser &parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Налагодження токарного верстата за еталоном: розрахунок і діаграма.\n"
                       "Lathe adjustment by an etalon: calculator and diagram."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("протокол.pdf"),
        QStringLiteral("Протокол налагодження, вихідні дані якого відкрити.\n"
                       "A setup sheet whose inputs to open."),
        QStringLiteral("[протокол.pdf]"));
}

// Each argument after the program's name as this program's parser takes it alone:
// ours (--help, --version ...), a file to open, or one it does not know.
struct SortedArguments
{
    QStringList known; // the program's name first
    QStringList unknown;
    QStringList files;
};

SortedArguments SortArguments(const QStringList &arguments)
{
    SortedArguments sorted{{arguments.value(0)}, {}, {}};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        const bool parsed = parser.parse({arguments.first(), arguments[i]});
        if (parsed && parser.positionalArguments().isEmpty())
            sorted.known << arguments[i];
        else if (parsed && arguments[i] != QStringLiteral("-"))
            sorted.files << arguments[i];
        else
            sorted.unknown << arguments[i];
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
// Gives the sheet to open, if one was named.
QString ProcessRemainingArguments(const QStringList &arguments)
{
    const SortedArguments sorted = SortArguments(arguments);
    if (sorted.files.size() > 1) {
        QStringList quoted;
        for (const QString &file : sorted.files.mid(1))
            quoted << u'\'' + file + u'\'';
        std::fprintf(stderr, "vornisk: one sheet opens at a time; ignored: %s\n",
                     qPrintable(quoted.join(u' ')));
    }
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
    return sorted.files.value(0);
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
    const QString sheet = ProcessRemainingArguments(QCoreApplication::arguments());
    if (!InstallQtTexts(app))
        std::fputs("vornisk: Qt's Ukrainian texts are missing (package qt6-translations-l10n); "
                   "Qt's dialogs and menus speak English.\n",
                   stderr);
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vornisk.Vornisk"));
    SetupApplication(app);
    InstallCaretRest(app);
    if (!DrawingFaceFound())
        std::fprintf(stderr, "%s\n", platform::MissingFaceLine(DrawingFace()).c_str());

    TForm_Main Form_Main;
    TForm_Grafika Form_Grafika(&Form_Main);
    Form_Main.SetDiagramWindow(&Form_Grafika);

    Form_Main.ShowAtDesignedPlace();
    if (!sheet.isEmpty()) {
        // Once the window is up, so that what it says stands over it.
        QTimer::singleShot(0, &Form_Main,
                           [&Form_Main, sheet] { SheetOpening::Of(&Form_Main)->Open(sheet); });
    }
    return app.exec();
}

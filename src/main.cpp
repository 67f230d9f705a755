#include "mainwindow/Main.h"

#include "diagramwindow/Grafika.h"
#include "startup/PlatformCheck.h"
#include "widgets/ClassicStyle.h"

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

// --help and --version need no display, so they are answered before Qt looks for one.
// Anything this cannot parse (Qt's own -platform, -style ...) waits until Qt has taken its
// own arguments, and so does --help-all, which lists Qt's options.
bool AnswerWithoutDisplay(int argc, char **argv, int &exitCode)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    if (!parser.parse(arguments))
        return false;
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("vornisk"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORNISK_VERSION));
    int exitCode = 0;
    if (AnswerWithoutDisplay(argc, argv, exitCode))
        return exitCode;

    PlatformCheck platform = CheckPlatform(argc, argv);
    if (!platform.refusal.empty()) {
        std::fprintf(stderr, "%s\n", platform.refusal.c_str());
        return 1;
    }

    QApplication app(argc, argv);
    platform.xConnection.reset();
    {
        // What remains after Qt took its own arguments; an unknown option ends here.
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        parser.process(app);
    }
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vornisk.Vornisk"));
    SetupApplication(app);

    TForm_Main Form_Main;
    TForm_Grafika Form_Grafika(&Form_Main);
    Form_Main.SetDiagramWindow(&Form_Grafika);

    Form_Main.ShowAtDesignedPlace();
    return app.exec();
}

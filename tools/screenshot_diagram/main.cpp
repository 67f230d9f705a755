// Renders the diagram window for the worked example, external and internal,
// into docs/diagram_external.png and docs/diagram_internal.png (or into the
// folder given as the first argument).
#include "mainwindow/Main.h"

#include "diagramwindow/Grafika.h"
#include "example/WorkedExample.h"
#include "widgets/ClassicStyle.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", VORNISK_OFFSCREEN); // a screen the window fits
    QApplication app(argc, argv);
    SetupApplication(app);

    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VORNISK_SOURCE_DIR "/docs");
    QDir().mkpath(folder);

    const struct
    {
        SurfaceKind kind;
        const char *file;
    } shots[] = {{SurfaceKind::External, "diagram_external.png"},
                 {SurfaceKind::Internal, "diagram_internal.png"}};

    int failures = 0;
    for (const auto &shot : shots) {
        TForm_Grafika window;
        window.SetCalculation(WorkedExampleCalculation(shot.kind));
        window.show();
        QApplication::processEvents();
        const QString path = folder + QLatin1Char('/') + QLatin1String(shot.file);
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "screenshot_diagram: cannot write %s\n", qPrintable(path));
            ++failures;
        }
        window.close();
    }
    return failures == 0 ? 0 : 1;
}

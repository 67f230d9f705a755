// Renders the diagram window for the worked example, external and internal,
// into docs/diagram_external.png and docs/diagram_internal.png (or into the
// folder given as the first argument).
#include "Main.h"

#include "Grafika.h"
#include "diagram/DiagramRecords.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetupApplication(app);

    const QString folder =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VORNISK_SOURCE_DIR "/docs");
    QDir().mkpath(folder);

    const struct
    {
        int kind;
        const char *file;
    } shots[] = {{SurfaceExternal, "diagram_external.png"},
                 {SurfaceInternal, "diagram_internal.png"}};

    int failures = 0;
    for (const auto &shot : shots) {
        const TAdjustmentData data = WorkedExampleRecord(shot.kind);
        TForm_Grafika window(data, [&shot] { return shot.kind; });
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

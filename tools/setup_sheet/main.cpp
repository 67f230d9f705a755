#include "Main.h"

#include "ExampleCalculation.h"
#include "diagram/RenderDiagram.h"
#include "export/SetupSheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetupApplication(app);
    Calculation c = ExampleCalculation("Інженер Петренко, цех 3", ",");
    QImage d = RenderDiagram(c);
    QElapsedTimer t;
    t.start();
    QByteArray pdf =
        SetupSheetPdf(MakeSheetContent(c, QDateTime::currentDateTime()), d, "Liberation Sans");
    qInfo("pdf %lld ms, %lld bytes", (long long)t.elapsed(), (long long)pdf.size());
    QFile f("/tmp/i10/sheet.pdf");
    f.open(QIODevice::WriteOnly);
    f.write(pdf);
}

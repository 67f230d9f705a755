// Renders the setup sheet of the worked example (external surface) with one
// part of series 2 turned above the largest diameter, as the main window's
// "Зберегти протокол як PDF…" writes it, into setup_sheet.pdf in the folder
// given, and its page through pdftoppm into setup_sheet.png.

#include "mainwindow/Main.h"

#include "calc/Inputs.h"
#include "export/AtomicFile.h"
#include "export/SetupSheet.h"
#include "widgets/ClassicStyle.h"
#include "widgets/ResultCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: setup_sheet FOLDER\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetupApplication(app);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "setup_sheet: cannot create %s\n", argv[1]);
        return 1;
    }

    // Fixed moments, so that the picture changes only when the sheet does.
    const QDateTime calculated(QDate(2026, 12, 16), QTime(9, 30, 12));
    const QDateTime generated(QDate(2026, 12, 16), QTime(9, 41, 5));
    TForm_Main window;
    window.SetDecimalSeparator(QStringLiteral(","));
    window.SetClock([&calculated] {
        return CalculationTime(std::chrono::milliseconds(calculated.toMSecsSinceEpoch()));
    });
    window.findChild<QLineEdit *>(QStringLiteral("Edit23"))
        ->setText(QStringLiteral("Іваненко І. І., цех 3, верстат 16К20 інв. 1234, деталь «Вал» "
                                 "ВН-1234, креслення ВН-1234-01, операція 020"));
    // Part 3 of series 2 above the largest diameter by the drawing (34,60).
    window.findChild<QLineEdit *>(QString::fromUtf8(MeasurementInput(2, 3).Control))
        ->setText(QStringLiteral("34,62"));
    auto *kind = window.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    kind->setCurrentIndex(0);
    Q_EMIT kind->activated(0);
    window.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    const Calculation &calculation = window.LastCalculation();
    if (!calculation.Succeeded()) {
        std::fputs("setup_sheet: the worked example did not go through\n", stderr);
        return 1;
    }

    const QString pdf = folder.filePath(QStringLiteral("setup_sheet.pdf"));
    const QString failure = WriteFileAtomically(
        pdf, SetupSheetPdf(MakeSheetContent(calculation, generated), SheetDiagramOf(calculation),
                           QFontInfo(QApplication::font()).family()));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "setup_sheet: %s\n", qPrintable(failure));
        return 1;
    }
    std::printf("%s\n", qPrintable(pdf));
    const QString png = folder.filePath(QStringLiteral("setup_sheet"));
    if (QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("90"), QStringLiteral("-png"),
                           QStringLiteral("-singlefile"), pdf, png}) != 0) {
        std::fputs("setup_sheet: pdftoppm failed (apt-get install poppler-utils)\n", stderr);
        return 1;
    }
    std::printf("%s.png\n", qPrintable(png));
    return 0;
}

// Renders the main window at start and after the worked example (external
// surface) into main_start.png and main_result.png in the folder given, on a
// screen the window fits unless QT_QPA_PLATFORM names another.

#include "mainwindow/Main.h"

#include "widgets/ClassicStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

bool Save(QWidget &window, const QDir &folder, const char *name)
{
    const QString path = folder.filePath(QLatin1String(name));
    if (!window.grab().save(path)) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: screenshot FOLDER\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", VORNISK_OFFSCREEN); // a screen the window fits
    QApplication app(argc, argv);
    SetupApplication(app);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "screenshot: cannot create %s\n", argv[1]);
        return 1;
    }

    TForm_Main window;
    window.SetDecimalSeparator(QStringLiteral(","));
    window.ShowAtDesignedPlace();
    // Let the timers settle the check-box chains as they do within 10 ms of start.
    QTimer::singleShot(50, &app, &QApplication::quit);
    app.exec();
    if (!Save(window, folder, "main_start.png"))
        return 1;

    window.findChild<QLineEdit *>(QStringLiteral("Edit23"))
        ->setText(QStringLiteral("Іваненко І. І."));
    auto *kind = window.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    kind->setCurrentIndex(0);
    Q_EMIT kind->activated(0);
    window.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    window.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setFocus();
    QTimer::singleShot(50, &app, &QApplication::quit);
    app.exec();
    return Save(window, folder, "main_result.png") ? 0 : 1;
}

#include "DialogWatchdog.h"
#include "InputsDescription.h"
#include "ProgramWindows.h"
#include "calc/Inputs.h"
#include "example/WorkedExample.h"
#include "export/SetupSheet.h"
#include "export/SheetRecord.h"
#include "mainwindow/InputsUndo.h"
#include "mainwindow/SheetOpening.h"
#include "widgets/ResultCommands.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

enum class Route
{
    CtrlO,        // the shortcut, the file chosen in the dialog
    Menu,         // the window's context menu entry
    DropOnEdit,   // dragged from a file manager onto an edit
    DropOnWindow, // onto the window between its controls
    CommandLine,  // what the program does with a file it is started with
};

// Another calculation than the window's: internal, eight parts in series 1,
// inputs typed oddly, an identification over two lines.
InputSnapshot FiledInputs()
{
    InputSnapshot inputs = WorkedExampleInputs(SurfaceKind::Internal);
    inputs.Text[23] = "Коваль О. М.\nцех 3";
    inputs.Text[21] = "3,45e1";
    inputs.Text[2] = " 34.54";
    for (int edit : {7, 8}) {
        inputs.Enabled[static_cast<std::size_t>(edit)] = true;
        inputs.Text[static_cast<std::size_t>(edit)] = "34,56";
    }
    inputs.Text[24] = "0,1";
    return inputs;
}

const QDateTime kFiledAt(QDate(2026, 11, 3), QTime(14, 5, 9));

// A sheet saved by the program, its results as `edit` leaves them.
QByteArray SheetBytes(const std::function<void(SheetRecord &)> &edit = {})
{
    const Calculation filed =
        Calculate(FiledInputs(), StartRecord(), ",",
                  CalculationTime(std::chrono::milliseconds(kFiledAt.toMSecsSinceEpoch())));
    SheetRecord record = RecordOf(filed);
    if (edit)
        edit(record);
    QImage diagram(1078, 652, QImage::Format_RGB32);
    diagram.fill(Qt::white);
    return SetupSheetPdf(MakeSheetContent(filed, kFiledAt), {diagram, 0.0},
                         QStringLiteral("Liberation Sans"), SheetXmp(record));
}

InputsState StateOf(const InputSnapshot &inputs)
{
    InputsState state;
    state.KindIndex = IsInternal(inputs.Kind) ? 1 : 0;
    for (const InputDefinition &input : kInputs) {
        const auto edit = static_cast<std::size_t>(input.Edit);
        if (input.Edit > 0)
            state.Text[edit] = QString::fromStdString(inputs.Text[edit]);
        if (input.Optional())
            state.Checked[static_cast<std::size_t>(ToggleOf(input.Series, input.Row))] =
                inputs.Enabled[edit];
    }
    return state;
}

void Drop(QWidget *target, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(path); // as file managers offer it too
    const QPoint at(4, 4);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

} // namespace

Q_DECLARE_METATYPE(Route)

class TestSheetOpening : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void opensWhatWasFiled_data();
    void opensWhatWasFiled();
    void savedOpenedInAFreshStartAndRecalculated();
    void resultsThatDifferAreNamed();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void dropsOfOtherThingsAreTheEdits();

private:
    SheetOpening *Opening() const { return SheetOpening::Of(&m_windows->Main); }
    QString Write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    std::unique_ptr<ProgramWindows> m_windows;
    QTemporaryDir m_folder;
    DialogWatchdog m_watchdog;
};

void TestSheetOpening::init()
{
    m_windows = std::make_unique<ProgramWindows>();
    QVERIFY(m_windows->ShowMain());
    // Each notice and message box is captured with its text, and closed.
    m_watchdog.Expect(-1);
}

void TestSheetOpening::cleanup()
{
    m_windows.reset();
    m_watchdog.Reset();
}

void TestSheetOpening::opensWhatWasFiled_data()
{
    QTest::addColumn<Route>("route");
    QTest::newRow("Ctrl+O") << Route::CtrlO;
    QTest::newRow("the context menu") << Route::Menu;
    QTest::newRow("dropped on an edit") << Route::DropOnEdit;
    QTest::newRow("dropped on the window") << Route::DropOnWindow;
    QTest::newRow("named on the command line") << Route::CommandLine;
}

// What was typed comes back as typed, the results go, the window says what
// it opened; Calculate then finds the filed results, and Ctrl+Z the inputs
// typed before.
void TestSheetOpening::opensWhatWasFiled()
{
    QFETCH(Route, route);
    MainWindowDriver &driver = m_windows->Driver;
    driver.CalculateExample();
    QCOMPARE(driver.ResultState(), QStringLiteral("shown"));
    const InputsState before = ReadInputsState(&m_windows->Main);
    m_watchdog.TakeCaptured();

    const QString path = Write(QStringLiteral("Протокол Коваль.pdf"), SheetBytes());
    QString asked;
    Opening()->ChooseFile = [&asked, path] {
        asked = QStringLiteral("asked");
        return path;
    };
    switch (route) {
    case Route::CtrlO:
        QTest::keyClick(driver.Edit(3), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(asked, QStringLiteral("asked"));
        break;
    case Route::Menu: {
        const QList<QAction *> actions = m_windows->Main.actions();
        const auto open = std::find_if(actions.begin(), actions.end(), [](QAction *a) {
            return a->text() == QStringLiteral("Відкрити протокол…");
        });
        QVERIFY(open != actions.end());
        QCOMPARE((*open)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        (*open)->trigger();
        break;
    }
    case Route::DropOnEdit:
        Drop(driver.Edit(3), path);
        break;
    case Route::DropOnWindow:
        Drop(&m_windows->Main, path);
        break;
    case Route::CommandLine:
        QVERIFY(Opening()->Open(path));
        break;
    }
    // A drop opens once the drag is over.
    const InputsState filed = StateOf(FiledInputs());
    QTRY_COMPARE(Describe(ReadInputsState(&m_windows->Main)), Describe(filed));
    QCOMPARE(driver.ResultState(), QStringLiteral("withdrawn"));
    QCOMPARE(driver.Edit(23)->text(), QStringLiteral("Коваль О. М.\nцех 3"));
    const QStringList opened = m_watchdog.TakeCaptured();
    QCOMPARE(opened.size(), 1);
    QVERIFY2(opened[0].contains(QStringLiteral("Відкрито протокол налагодження «Протокол "
                                               "Коваль.pdf»")) &&
                 opened[0].contains(QStringLiteral("Ідентифікаційні дані: Коваль О. М. цех 3")) &&
                 opened[0].contains(QStringLiteral("Час розрахунку: 03.11.2026 14:05:09")),
             qPrintable(opened[0]));

    // The chains enable the boxes after the rows switched on.
    QTRY_VERIFY(driver.Box(4)->isEnabled());
    QVERIFY(!driver.Box(5)->isEnabled());
    // The watchdog closes the notice; after Calculate it comes again.
    QTRY_VERIFY(Opening()->Notice() == nullptr || !Opening()->Notice()->isVisible());
    driver.PressCalculate();
    QCOMPARE(driver.ResultState(), QStringLiteral("shown"));
    const QStringList compared = m_watchdog.TakeCaptured();
    QCOMPARE(compared.size(), 1);
    QVERIFY2(compared[0].contains(QStringLiteral("Усі дев’ять результатів збігаються з протоколом "
                                                 "«Коваль О. М. цех 3», розрахованим "
                                                 "03.11.2026 14:05:09.")),
             qPrintable(compared[0]));

    // One Ctrl+Z: everything typed before the opening.
    QTest::keyClick(driver.Edit(1), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Describe(ReadInputsState(&m_windows->Main)), Describe(before));
    QCOMPARE(driver.ResultState(), QStringLiteral("withdrawn"));
}

// The whole road: saved by the window's command, opened by a program started
// afresh, calculated again: the same nine results, and the window says so.
void TestSheetOpening::savedOpenedInAFreshStartAndRecalculated()
{
    MainWindowDriver &driver = m_windows->Driver;
    driver.TypeInto(driver.Edit(23), QStringLiteral("Бондар Т. С."));
    driver.TypeInto(driver.Edit(12), QStringLiteral("34,51"));
    driver.PickKind(SurfaceInternal, false);
    driver.PressCalculate();
    QCOMPARE(driver.ResultState(), QStringLiteral("shown"));
    QStringList shown;
    for (const QString &name : MainWindowDriver::StepLabelNames())
        shown << driver.Label(name)->text();
    const QString path = m_folder.filePath(QStringLiteral("saved.pdf"));
    QVERIFY(m_windows->Main.Commands()->SaveSheetTo(path));

    m_windows = std::make_unique<ProgramWindows>();
    QVERIFY(m_windows->ShowMain());
    m_watchdog.TakeCaptured();
    QVERIFY(Opening()->Open(path));
    QTRY_VERIFY(Opening()->Notice() == nullptr || !Opening()->Notice()->isVisible());
    m_watchdog.TakeCaptured();
    m_windows->Driver.PressCalculate();
    QStringList again;
    for (const QString &name : MainWindowDriver::StepLabelNames())
        again << m_windows->Driver.Label(name)->text();
    QCOMPARE(again, shown);
    const QStringList said = m_watchdog.TakeCaptured();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].contains(QStringLiteral("Усі дев’ять результатів збігаються з протоколом "
                                             "«Бондар Т. С.»")),
             qPrintable(said[0]));
}

// A sheet whose results were changed by hand, or made by another version.
void TestSheetOpening::resultsThatDifferAreNamed()
{
    const QString path = Write(QStringLiteral("changed.pdf"), SheetBytes([](SheetRecord &r) {
                                   r.Results[6] = QStringLiteral("= 34,5000 мм");
                                   r.ProgramVersion = QStringLiteral("0.9.1");
                               }));
    QVERIFY(Opening()->Open(path));
    m_watchdog.TakeCaptured();
    QTRY_VERIFY(Opening()->Notice() == nullptr || !Opening()->Notice()->isVisible());
    m_windows->Driver.PressCalculate();
    const QStringList compared = m_watchdog.TakeCaptured();
    QCOMPARE(compared.size(), 1);
    QVERIFY2(compared[0].contains(QStringLiteral("(1 з 9):\n• Налагоджувальний розмір Dналаг: у "
                                                 "протоколі = 34,5000 мм, тепер = ")) &&
                 compared[0].contains(QStringLiteral("Протокол збережено програмою Vornisk 0.9.1")),
             qPrintable(compared[0]));

    // Inputs changed since: their results are no longer the sheet's business.
    m_windows->Driver.TypeInto(m_windows->Driver.Edit(1), QStringLiteral("34,50"));
    m_windows->Driver.PressCalculate();
    QCOMPARE(m_windows->Driver.ResultState(), QStringLiteral("shown"));
    QCOMPARE(m_watchdog.TakeCaptured(), QStringList());
}

void TestSheetOpening::badFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the file's; "@none" for no file at all
    QTest::addColumn<QString>("wanted");
    QByteArray noRecord = SheetBytes();
    noRecord.replace("ns.vornisk.org", "ns.example.org");
    QByteArray badNumber = SheetBytes([](SheetRecord &r) { r.Inputs.Text[5] = "34.5a"; });
    // clang-format off
    QTest::newRow("not there")          << QByteArray("@none") << "файлу немає";
    QTest::newRow("not a PDF")          << QByteArray("GIF89a") << "це не документ PDF";
    QTest::newRow("saved before sheets had a record") << noRecord << "збережено раніше, ніж програма почала записувати";
    QTest::newRow("truncated")          << SheetBytes().left(SheetBytes().size() / 3) << "файл обрізано або пошкоджено";
    QTest::newRow("not a number typed") << badNumber << "«34.5a» у полі «D'e 5, мм» — не число";
    // clang-format on
}

// A message box says why, and the window is as it was: inputs, results, undo.
void TestSheetOpening::badFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, wanted);
    MainWindowDriver &driver = m_windows->Driver;
    driver.CalculateExample();
    m_watchdog.TakeCaptured();
    const InputsState before = ReadInputsState(&m_windows->Main);
    const CalculationTime made = m_windows->Main.LastCalculation().Made;
    const QString path = bytes == "@none" ? m_folder.filePath(QStringLiteral("gone.pdf"))
                                          : Write(QStringLiteral("bad.pdf"), bytes);
    QVERIFY(!Opening()->Open(path));
    const QStringList said = m_watchdog.TakeCaptured();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].startsWith(QStringLiteral("QMessageBox: Не вдалося відкрити протокол «%1»: ")
                                    .arg(QDir::toNativeSeparators(path))) &&
                 said[0].contains(wanted) &&
                 said[0].endsWith(QStringLiteral("У вікні нічого не змінено.")),
             qPrintable(said[0]));
    QCOMPARE(Describe(ReadInputsState(&m_windows->Main)), Describe(before));
    QCOMPARE(driver.ResultState(), QStringLiteral("shown"));
    QVERIFY(m_windows->Main.LastCalculation().Made == made);
    QVERIFY(!InputsUndo::Of(&m_windows->Main)->CanUndo());
}

// Text, or a file that is no PDF, dropped on an edit lands as before.
void TestSheetOpening::dropsOfOtherThingsAreTheEdits()
{
    QLineEdit *edit = m_windows->Driver.Edit(21);
    edit->clear();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(m_folder.filePath(QStringLiteral("values.txt")))});
    data.setText(QStringLiteral("34,5"));
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    QCOMPARE(edit->text(), QStringLiteral("34,5"));
    QCOMPARE(m_watchdog.TakeCaptured(), QStringList());
}

QTEST_MAIN(TestSheetOpening)
#include "tst_sheet_opening.moc"

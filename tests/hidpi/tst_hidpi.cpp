/*
 * Checks both windows at a scale factor of 2, after the worked example has been calculated. One
 * Windows object is built at the start and shared by the tests, which look at rendered size,
 * fonts, text widths and picture pixels. Comparing with scale 1 takes another process, because the
 * factor is fixed when the application starts. So the program runs itself again with an option:
 * that run builds the same windows, writes their layout to a file and leaves, and the test
 * compares the file line by line with its own layout.
 */
#include "DialogWatchdog.h"
#include "MainWindowDriver.h"
#include "TestImages.h"
#include "canvas/Canvas.h"
#include "diagram/DiagramDrawing.h"
#include "diagram/DiagramLayout.h"
#include "diagramwindow/Grafika.h"
#include "example/WorkedExample.h"
#include "mainwindow/Main.h"
#include "widgets/ClassicStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTextStream>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr char kDumpOption[] = "--dump-layout";

// Both windows as a user sees them after the worked example.
struct Windows
{
    // Needs a QApplication already prepared by SetupApplication, as both callers ensure. The
    // diagram gets the worked record directly, while the main window goes through its own
    // calculation.
    Windows() : record(WorkedExampleRecord(SurfaceKind::External))
    {
        Calculation calculation;
        calculation.Data = record;
        calculation.Kind = SurfaceKind::External;
        diagram.SetCalculation(calculation);
        // A fixed separator keeps the number texts, and with them the widths that Layout reports,
        // equal in both processes.
        main.SetDecimalSeparator(QStringLiteral(","));
        main.ShowAtDesignedPlace();
        if (!QTest::qWaitForWindowActive(&main))
            qWarning("the main window did not become active");
        {
            // An error box would wait for a click that never comes.
            DialogWatchdog watchdog;
            MainWindowDriver(main).CalculateExample();
            // The watchdog's messages are copied out before it goes out of scope; initTestCase
            // fails if there are any.
            unexpected = watchdog.Unexpected();
        }
        // Shown without its modal loop, so that the test can look at it while open.
        diagram.show();
        if (!QTest::qWaitForWindowExposed(&diagram))
            qWarning("the diagram window was not exposed");
    }

    TForm_Main main;
    TAdjustmentData record;
    TForm_Grafika diagram;
    QStringList unexpected;
};

QList<QWidget *> WidgetsOf(QWidget *window)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    return widgets;
}

// Empty for a widget of another class and for a label that shows a picture, which Layout then
// reports as width 0.
QString TextOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        return box->title();
    return {};
}

// One line per widget: where it stands in logical pixels and how wide its
// text is, which is what the formulas are placed by.
QStringList Layout(QWidget *window)
{
    QStringList lines;
    for (const QWidget *w : WidgetsOf(window)) {
        // Widgets without a name could not be told apart in the dump, and names starting with qt_
        // belong to Qt's own helper widgets.
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Where the platform puts a window on the screen is its own affair.
        const QRect g = w->isWindow() ? QRect(QPoint(), w->size()) : w->geometry();
        // For example, Img_T at (14, 423) gives "Img_T 14,423 12x9 shown text 0": it holds a
        // picture, so its text has no width.
        lines << QStringLiteral("%1 %2,%3 %4x%5 %6 text %7")
                     .arg(w->objectName())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(w->isVisible() ? "shown" : "hidden")
                     .arg(w->fontMetrics().horizontalAdvance(TextOf(w)));
    }
    return lines;
}

// The child side of layoutIsTheSameAsAtScaleOne. It prepares the application through the same
// SetupApplication call; exit code 1 tells the parent that the file could not be opened.
int DumpLayout(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SetupApplication(app);
    Windows windows;
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return 1;
    // Lines are joined without a final newline, because the reader splits on newlines and an extra
    // empty entry would break the count. The temporary stream flushes at the end of the statement.
    QTextStream(&out) << (Layout(&windows.main) + Layout(&windows.diagram)).join('\n');
    return 0;
}

// Where `shown` (device pixels) differs from `picture` with each picture
// pixel as a 2x2 block; `area` in picture pixels. Pixels of the picture in
// its see-through colour `clear` show what lies beneath and are not compared.
QString FirstDifference(const QImage &picture, const QImage &shown, QRect area,
                        std::optional<QRgb> clear = std::nullopt)
{
    // The common format gives each pixel an alpha of 255, so `clear` has to be an opaque colour to
    // match. An empty `area` compares nothing and reports no difference, which is why the caller
    // rules it out first.
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    const QImage s = shown.convertToFormat(QImage::Format_RGB32);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (clear && p.pixel(x, y) == *clear)
                continue;
            // Picture pixel (3, 5), for example, must fill device pixels (6, 10), (7, 10), (6, 11)
            // and (7, 11).
            for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                const QPoint at = QPoint(2 * x, 2 * y) + d;
                if (s.pixel(at) != p.pixel(x, y))
                    return QStringLiteral("picture pixel (%1, %2) is #%3, shown #%4 at (%5, %6)")
                        .arg(x)
                        .arg(y)
                        .arg(p.pixel(x, y) & 0xffffff, 6, 16, QLatin1Char('0'))
                        .arg(s.pixel(at) & 0xffffff, 6, 16, QLatin1Char('0'))
                        .arg(at.x())
                        .arg(at.y());
            }
        }
    }
    return {};
}

QImage WorkedExampleDrawing()
{
    QImage image = CleanSketch();
    const TAdjustmentData record = WorkedExampleRecord(SurfaceKind::External);
    Canvas canvas(image);
    DrawDiagram(canvas, ComputeDiagramLayout(record, SurfaceKind::External));
    return image;
}

} // namespace

class TestHiDpi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void windowsRenderAtDeviceSize_data();
    void windowsRenderAtDeviceSize();
    void fontsArePinnedInPixels();
    void layoutIsTheSameAsAtScaleOne();
    void textsAreNotCut();
    void picturesAreShownOneToOne_data();
    void picturesAreShownOneToOne();

private:
    // Held by pointer because the windows may be built only after SetupApplication and must be
    // gone before the QApplication is.
    std::unique_ptr<Windows> m_windows;
};

// If a check here fails, Qt Test runs none of the test functions, so they may rely on m_windows
// being set.
void TestHiDpi::initTestCase()
{
    // Qt reads the variable when the application object is created, so it has to come from the
    // caller's environment; setting it here would be too late.
    QVERIFY2(qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2"),
             "run with QT_SCALE_FACTOR=2");
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    SetupApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    m_windows = std::make_unique<Windows>();
    QVERIFY2(m_windows->unexpected.isEmpty(), qPrintable(m_windows->unexpected.join("; ")));
    QVERIFY(m_windows->main.isActiveWindow() || m_windows->diagram.isActiveWindow());
    QCOMPARE(MainWindowDriver(m_windows->main).ResultState(), QStringLiteral("shown"));
}

void TestHiDpi::cleanupTestCase()
{
    m_windows.reset();
}

void TestHiDpi::windowsRenderAtDeviceSize_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("logical");
    QTest::newRow("main window") << "main" << QSize(873, 680);
    QTest::newRow("diagram window") << "diagram" << QSize(1078, 652);
}

void TestHiDpi::windowsRenderAtDeviceSize()
{
    QFETCH(QString, window);
    QFETCH(QSize, logical);
    QWidget *w = window == QLatin1String("main") ? static_cast<QWidget *>(&m_windows->main)
                                                 : &m_windows->diagram;
    QCOMPARE(w->size(), logical);
    const QPixmap shot = w->grab();
    QCOMPARE(shot.devicePixelRatio(), 2.0);
    // The main window's 873 x 680 logical pixels must give a grab of 1746 x 1360 device pixels.
    QCOMPARE(shot.size(), logical * 2);
    QCOMPARE(shot.deviceIndependentSize().toSize(), logical);
    // For a person to look at.
    shot.save(QStringLiteral(VORNISK_BINARY_DIR "/hidpi_%1.png").arg(window));
}

// A font given in points would grow with the density of the screen and
// move the formula pieces; every font is a pixel size of the layout.
void TestHiDpi::fontsArePinnedInPixels()
{
    for (QWidget *window :
         {static_cast<QWidget *>(&m_windows->main), static_cast<QWidget *>(&m_windows->diagram)}) {
        for (const QWidget *w : WidgetsOf(window)) {
            // pixelSize() is -1 for a font set in points, which fails the check as well.
            const int size = w->font().pixelSize();
            QVERIFY2(size == 11 || size == 16, qPrintable(QStringLiteral("%1: font of %2 px, %3 pt")
                                                              .arg(w->objectName())
                                                              .arg(size)
                                                              .arg(w->font().pointSizeF())));
            // QFontInfo describes the font really in use, so a substitute of another size is
            // noticed here.
            QCOMPARE(QFontInfo(w->font()).pixelSize(), size);
        }
    }
}

void TestHiDpi::layoutIsTheSameAsAtScaleOne()
{
    const QString file = QStringLiteral(VORNISK_BINARY_DIR "/hidpi_layout_1x.txt");
    // An old dump must not be left behind, or a run that wrote nothing would be compared with
    // stale lines.
    QFile::remove(file);
    QProcess once;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    once.setProcessEnvironment(env);
    once.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    once.start(QCoreApplication::applicationFilePath(), {QLatin1String(kDumpOption), file});
    QVERIFY(once.waitForFinished(60000));
    QCOMPARE(once.exitCode(), 0);
    QFile dump(file);
    QVERIFY(dump.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList atOne = QString::fromUtf8(dump.readAll()).split('\n');
    const QStringList atTwo = Layout(&m_windows->main) + Layout(&m_windows->diagram);
    // Equal counts come first: QCOMPARE leaves the function on a mismatch, so the loop never
    // indexes past the end.
    QCOMPARE(atTwo.size(), atOne.size());
    for (qsizetype i = 0; i < atOne.size(); ++i)
        QCOMPARE(atTwo[i], atOne[i]);
}

// Labels are measured by the right edge of their ink, rounded up, so 40.3 needs 41 pixels; other
// widgets by the width they ask for in sizeHint.
void TestHiDpi::textsAreNotCut()
{
    for (QWidget *window :
         {static_cast<QWidget *>(&m_windows->main), static_cast<QWidget *>(&m_windows->diagram)}) {
        for (const QWidget *w : WidgetsOf(window)) {
            const QString text = TextOf(w);
            if (text.trimmed().isEmpty() || !w->isVisible())
                continue;
            // A label's text is cut when its ink is; the side bearing of its
            // last glyph may fall outside.
            const int need = qobject_cast<const QLabel *>(w)
                                 ? static_cast<int>(std::ceil(
                                       QFontMetricsF(w->font()).tightBoundingRect(text).right()))
                                 : w->sizeHint().width();
            QVERIFY2(need <= w->width(), qPrintable(QStringLiteral("%1 \"%2\" needs %3 of %4 px")
                                                        .arg(w->objectName(), text)
                                                        .arg(need)
                                                        .arg(w->width())));
        }
    }
}

void TestHiDpi::picturesAreShownOneToOne_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<bool>("seeThrough");

    const auto asset = [](const char *file) {
        return QImage(QStringLiteral(":/assets/") + QLatin1String(file));
    };
    // clang-format off
    QTest::newRow("diagram with the worked example")             << "diagram" << "Image1" << WorkedExampleDrawing() << false;
    QTest::newRow("diagram legend")                              << "diagram" << "Image2" << asset("diagram/legend.png") << false;
    QTest::newRow("diagram label T")                             << "diagram" << "Img_T" << asset("diagram/label_t.png") << false;
    QTest::newRow("diagram label D nalag")                       << "diagram" << "Img_D_nalag" << asset("diagram/label_d_nalag.png") << false;
    QTest::newRow("external cutter")                             << "diagram" << "Img_riz_zovn" << asset("diagram/cutter_external.png") << true;
    QTest::newRow("mean formula")                                << "main" << "Image6" << asset("main/formula_mean.png") << false;
    QTest::newRow("adjustment error formula, cut by its control") << "main" << "Image8" << asset("main/formula_adjust_error.png") << false;
    QTest::newRow("standard deviation formula")                  << "main" << "Image9" << asset("main/formula_std_dev.png") << false;
    QTest::newRow("D'e symbol")                                  << "main" << "Image2" << asset("main/sym_d_prime_e.png") << false;
    // clang-format on
}

// Each picture pixel becomes a sharp 2x2 block: the picture is scaled as a
// whole, neither smoothed nor cut beyond what its control cuts at 1x.
void TestHiDpi::picturesAreShownOneToOne()
{
    QFETCH(QString, window);
    QFETCH(QString, picture);
    QFETCH(QImage, expected);
    QFETCH(bool, seeThrough);
    QVERIFY(!expected.isNull());
    QWidget *w = window == QLatin1String("main") ? static_cast<QWidget *>(&m_windows->main)
                                                 : &m_windows->diagram;
    auto *label = w->findChild<QLabel *>(picture);
    QVERIFY(label != nullptr);
    QCOMPARE(label->pixmap().deviceIndependentSize().toSize(), expected.size());
    // Grabs the label alone, so that other labels lying over the sketch do not count as
    // differences.
    const QImage shown = label->grab().toImage();
    QCOMPARE(shown.size(), label->size() * 2);
    // What the control, and for the sketch the window, lets show.
    QRect area = label->rect() & expected.rect();
    // This is the window's rectangle in the label's coordinates. For Image1 at (8, 0) in the 1078
    // pixel wide window it ends at column 1069, and the label's height of 641 limits the rows to 0
    // to 640.
    area &= QRect(-label->pos(), w->size());
    QVERIFY(!area.isEmpty());
    std::optional<QRgb> clear;
    if (seeThrough) {
        clear = expected.pixel(0, expected.height() - 1);
        // Enlarged, the cutter keeps its 8 bits per pixel and colour table.
        QCOMPARE(label->pixmap().depth(), 8);
    }
    const QString difference = FirstDifference(expected, shown, area, clear);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Written by hand instead of with QTEST_MAIN, as the dump option has to be caught before Qt Test
// parses the arguments. The branch also comes before QApplication, because DumpLayout creates its
// own and only one may exist at a time.
int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], kDumpOption) == 0)
        return DumpLayout(argc, argv);
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"

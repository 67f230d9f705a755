/*
 * Checks that RenderDiagram draws, without a window, the same picture that TForm_Grafika shows for
 * the same calculation. A data row gives the calculation and, in some rows, an earlier one that
 * the window is opened with first, so that anything left over from one drawing would show in the
 * next. The window is exposed and grabbed, and its picture and the rendered one go to a pixel
 * comparison that saves both when they differ. A second test renders internal, external and
 * internal again and expects the first and last pictures to be equal.
 */
#include "diagram/RenderDiagram.h"
#include "diagramwindow/Grafika.h"
#include "example/WorkedExample.h"
#include "mainwindow/Main.h"
#include "widgets/ClassicStyle.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <optional>

namespace {

// Every size equal: no scale, nothing drawn, the notice instead.
Calculation Undrawable()
{
    Calculation c = WorkedExampleCalculation();
    TAdjustmentData &d = c.Data;
    d.D_nm = d.D_nb = d.D_nalag = d.D_pEtalona = d.D_Etalona = 34.5;
    d.Di_pEtalona.fill(0.0);
    d.Di_Etalona.fill(0.0);
    // Set after the fill, which would wipe it: the one entry that is not zero equals the five
    // diameters, so the sizes span nothing.
    d.Di_pEtalona[1] = 34.5;
    return c;
}

// Pixel for pixel; a mismatch leaves both pictures and a map of the
// differing pixels (red) next to the build.
bool Same(const QImage &rendered, const QImage &shown, const QString &name, QString *why)
{
    // One common format for both, so that only size and colour decide the comparison, not how each
    // picture came to be stored.
    const QImage a = rendered.convertToFormat(QImage::Format_RGB32);
    const QImage b = shown.convertToFormat(QImage::Format_RGB32);
    if (a == b)
        return true;
    const QString out = QStringLiteral(VORNISK_BINARY_DIR "/render-mismatch");
    QDir().mkpath(out);
    a.save(out + QStringLiteral("/rendered-") + name + QStringLiteral(".png"));
    b.save(out + QStringLiteral("/shown-") + name + QStringLiteral(".png"));
    int differing = 0;
    // Pictures of different sizes have no common pixel grid: no map is saved then, and the message
    // gives 0 differing pixels beside the two sizes.
    if (a.size() == b.size()) {
        QImage diff = b.copy();
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    diff.setPixel(x, y, qRgb(255, 0, 0));
                    ++differing;
                }
            }
        }
        diff.save(out + QStringLiteral("/diff-") + name + QStringLiteral(".png"));
    }
    *why = QStringLiteral("%1 × %2 rendered, %3 × %4 shown, %5 pixels differ; pictures in %6")
               .arg(a.width())
               .arg(a.height())
               .arg(b.width())
               .arg(b.height())
               .arg(differing)
               .arg(out);
    return false;
}

} // namespace

Q_DECLARE_METATYPE(Calculation)

class TestRenderDiagram : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void sameAsTheWindow_data();
    void sameAsTheWindow();
    void needsNoWindow();
};

void TestRenderDiagram::initTestCase()
{
    // QTEST_MAIN has built the QApplication before this slot runs, so the cast has an object to
    // find.
    SetupApplication(*qobject_cast<QApplication *>(QCoreApplication::instance()));
}

void TestRenderDiagram::sameAsTheWindow_data()
{
    QTest::addColumn<std::optional<Calculation>>("before"); // an opening that comes first
    QTest::addColumn<Calculation>("calculation");
    // clang-format off
    QTest::newRow("worked example, external") << std::optional<Calculation>() << WorkedExampleCalculation(SurfaceKind::External);
    QTest::newRow("worked example, internal") << std::optional<Calculation>() << WorkedExampleCalculation(SurfaceKind::Internal);
    QTest::newRow("internal after external")  << std::optional<Calculation>(WorkedExampleCalculation(SurfaceKind::External)) << WorkedExampleCalculation(SurfaceKind::Internal);
    QTest::newRow("no scale: the notice")     << std::optional<Calculation>() << Undrawable();
    // The pictures do not stay where the drawing before put them.
    QTest::newRow("no scale after a drawing") << std::optional<Calculation>(WorkedExampleCalculation(SurfaceKind::Internal)) << Undrawable();
    // clang-format on
}

void TestRenderDiagram::sameAsTheWindow()
{
    QFETCH(std::optional<Calculation>, before);
    QFETCH(Calculation, calculation);

    TForm_Grafika window;
    // The same window object is opened twice, since a new one would have nothing left from the
    // earlier drawing.
    if (before) {
        window.SetCalculation(*before);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
    }
    window.SetCalculation(calculation);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shown = window.grab().toImage();
    window.close();

    const QImage rendered = RenderDiagram(calculation);
    QCOMPARE(rendered.size(), QSize(1078, 652));
    // The row's name becomes part of the file names: "worked example, internal" gives
    // "rendered-worked-example,-internal.png".
    QString why;
    QVERIFY2(
        Same(rendered, shown, QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'), &why),
        qPrintable(why));
}

void TestRenderDiagram::needsNoWindow()
{
    const Calculation calculation = WorkedExampleCalculation(SurfaceKind::Internal);
    const QImage first = RenderDiagram(calculation);
    // Widgets of the other test are locals and gone by now, so one found here would come from the
    // rendering.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
    // Nothing of one rendering stays behind for the next.
    RenderDiagram(WorkedExampleCalculation(SurfaceKind::External));
    QVERIFY(RenderDiagram(calculation) == first);
}

QTEST_MAIN(TestRenderDiagram)
#include "tst_render_diagram.moc"

#include "DiagramRecords.h"
#include "TestImages.h"
#include "calc/Formulas.h"
#include "canvas/Canvas.h"
#include "diagram/DiagramDrawing.h"
#include "diagram/DiagramLayout.h"
#include "diagramwindow/Grafika.h"
#include "example/WorkedExample.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWidget>

Q_DECLARE_METATYPE(TAdjustmentData)

namespace {

// Paints the reference on a new copy of the clean sketch, so leftovers of an earlier drawing in
// the window make the comparison fail.
QImage SingleDrawing(const TAdjustmentData &record, SurfaceKind kind)
{
    QImage image = CleanSketch();
    Canvas canvas(image);
    DrawDiagram(canvas, ComputeDiagramLayout(record, kind));
    return image;
}

// The search goes through all levels, so it also finds Image2 inside GroupBox1; a name that is
// absent gives null.
QLabel *Picture(const QWidget &w, const char *name)
{
    return w.findChild<QLabel *>(QLatin1String(name));
}

// QImage equality also looks at the format, and Image1 holds a 1-bit pixmap when closed and a
// 32-bit one when open; one common format makes both comparable with the references.
QImage Shown(const QWidget &w)
{
    return Picture(w, "Image1")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestGrafika : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startsHiddenWithItsComponents();
    void openingDrawsAndPlaces_data();
    void openingDrawsAndPlaces();
    void closingRestoresTheSketch();
    void closingKeepsTheSketchCompact();
    void secondOpeningShowsOnlyTheSecondDrawing();
    void activationAgainDoesNotDrawAgain();
    void resizeIsRefused();
    void escapeCloses();
    void undefinedScaleLeavesTheSketch_data();
    void undefinedScaleLeavesTheSketch();
    void tallBandKeepsItsLabelBesideIt();
    void cutterWhiteIsSeeThrough();
    void modalShowingEndsOnClose();

private:
    void Open();

    // What the next opening is given.
    Calculation Given() const;

    // m_data and m_kind belong together: a test that switches the surface sets both before Open,
    // since the worked record is made for one kind of surface.
    TAdjustmentData m_data;
    SurfaceKind m_kind = SurfaceKind::External;
    std::unique_ptr<TForm_Grafika> m_window;
    QTimer m_watchdog;
    bool m_watchdogFired = false;
};

void TestGrafika::init()
{
    m_data = WorkedExampleRecord(SurfaceKind::External);
    m_kind = SurfaceKind::External;
    m_window = std::make_unique<TForm_Grafika>();
    // A modal loop that nobody ends would hang the suite: end it and fail.
    m_watchdogFired = false;
    m_watchdog.setSingleShot(true);
    // Closing the active modal widget lets a blocked loop return; hiding the test window covers
    // the case where it is not the modal one. The flag turns the rescue into a failure in cleanup.
    m_watchdog.callOnTimeout(this, [this] {
        m_watchdogFired = true;
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
        m_window->hide();
    });
    m_watchdog.start(10000);
}

void TestGrafika::cleanup()
{
    // The timer stops before the window is destroyed because its handler dereferences m_window.
    m_watchdog.stop();
    m_window.reset();
    QVERIFY2(!m_watchdogFired, "a window stayed open until the watchdog closed it");
}

Calculation TestGrafika::Given() const
{
    Calculation calculation = WorkedExampleCalculation(m_kind);
    calculation.Data = m_data;
    return calculation;
}

// Shows the window without a modal loop, so the test goes on while it is open. The wait matters
// because the tests read the drawing right after this returns.
void TestGrafika::Open()
{
    m_window->SetCalculation(Given());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The order matters: designed geometry is compared before Open, since opening moves labels, for
// example Img_T from (32, 384) to (14, 423), while the pixmaps are compared after it.
void TestGrafika::startsHiddenWithItsComponents()
{
    TForm_Grafika &w = *m_window;
    QVERIFY(!w.isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("Vornisk. Графічне представлення результатів"));
    QCOMPARE(w.size(), QSize(1078, 652));
    QCOMPARE(w.pos(), QPoint(135, 19));
    QCOMPARE(w.palette().color(QPalette::Window), QColor(Qt::white));
    // A dialog (of the main window, which the program gives as parent) with
    // every button of the frame; no fixed size, which would make the window
    // manager drop maximise. The window refuses resizing itself.
    const Qt::WindowFlags frame = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                  Qt::WindowCloseButtonHint;
    QCOMPARE(w.windowFlags() & frame, frame);
    QCOMPARE(w.windowType(), Qt::Dialog);
    QVERIFY(w.minimumSize() != w.maximumSize());

    // Creation order is the painting order from the bottom up.
    QStringList order;
    // children() holds direct children only, so Image2, whose parent is GroupBox1, is missing from
    // the expected list and is checked through its parent further down.
    for (QObject *child : w.children()) {
        if (child->isWidgetType())
            order << child->objectName();
    }
    const QStringList expected{QStringLiteral("Image1"),         QStringLiteral("Img_D_nm"),
                               QStringLiteral("Img_D_nb"),       QStringLiteral("Img_D_nalag"),
                               QStringLiteral("Img_D_pEtalona"), QStringLiteral("Img_D_Etalona"),
                               QStringLiteral("Img_T"),          QStringLiteral("Img_T_e"),
                               QStringLiteral("Img_riz_zovn"),   QStringLiteral("Img_riz_vnutr"),
                               QStringLiteral("GroupBox1"),      QStringLiteral("ScaleMessage")};
    QCOMPARE(order, expected);

    const struct
    {
        const char *name;
        QRect geometry;
        QSize picture;
    } pictures[] = {
        {"Image1", {8, 0, 1097, 641}, {1200, 650}},
        {"Img_D_nm", {296, 112, 16, 23}, {16, 23}},
        {"Img_D_nb", {328, 112, 16, 21}, {16, 21}},
        {"Img_D_nalag", {360, 96, 16, 38}, {16, 38}},
        {"Img_D_pEtalona", {392, 120, 16, 15}, {16, 15}},
        {"Img_D_Etalona", {424, 120, 16, 15}, {16, 15}},
        {"Img_T", {32, 384, 12, 9}, {12, 9}},
        {"Img_T_e", {56, 448, 15, 16}, {15, 16}},
        {"Img_riz_zovn", {472, 392, 589, 714}, {589, 714}},
        {"Img_riz_vnutr", {548, -48, 489, 432}, {489, 432}},
        {"Image2", {16, 24, 250, 48}, {250, 48}},
    };
    for (const auto &p : pictures) {
        const QLabel *label = Picture(w, p.name);
        QVERIFY2(label, p.name);
        QCOMPARE(label->geometry(), p.geometry);
    }
    QVERIFY(Picture(w, "Img_riz_zovn")->isHidden());
    QVERIFY(Picture(w, "Img_riz_vnutr")->isHidden());

    // The pictures are decoded at the first opening; each is shown 1:1, and
    // after closing the clean sketch is what Image1 shows.
    Open();
    for (const auto &p : pictures)
        QCOMPARE(Picture(w, p.name)->pixmap().size(), p.picture);
    w.close();
    QVERIFY(Shown(w) == CleanSketch());

    const auto *box = w.findChild<QGroupBox *>(QStringLiteral("GroupBox1"));
    QVERIFY(box);
    QCOMPARE(box->geometry(), QRect(768, 16, 281, 89));
    QCOMPARE(box->title(), QStringLiteral("Умовні позначення"));
    QCOMPARE(Picture(w, "Image2")->parentWidget(), box);
}

void TestGrafika::openingDrawsAndPlaces_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QPoint>("imgT");
    QTest::addColumn<QPoint>("imgTe");
    QTest::addColumn<QPoint>("imgDnalag");
    QTest::addColumn<QString>("shownCutter");
    QTest::addColumn<QString>("hiddenCutter");
    QTest::addColumn<QPoint>("cutterAt");

    // clang-format off
    QTest::newRow("external") << 0 << QPoint(14, 423) << QPoint(55, 331) << QPoint(332, 93) << QStringLiteral("Img_riz_zovn") << QStringLiteral("Img_riz_vnutr") << QPoint(472, 326);
    QTest::newRow("internal") << 1 << QPoint(14, 373) << QPoint(55, 456) << QPoint(372, 93) << QStringLiteral("Img_riz_vnutr") << QStringLiteral("Img_riz_zovn") << QPoint(548, 23);
    // clang-format on
}

// Img_D_nm and Img_D_nb stand at the same places for both kinds of surface, so they are constants
// here and not columns.
void TestGrafika::openingDrawsAndPlaces()
{
    QFETCH(int, kind);
    QFETCH(QPoint, imgT);
    QFETCH(QPoint, imgTe);
    QFETCH(QPoint, imgDnalag);
    QFETCH(QString, shownCutter);
    QFETCH(QString, hiddenCutter);
    QFETCH(QPoint, cutterAt);

    m_kind = SurfaceKindFromIndex(kind);
    m_data = WorkedExampleRecord(m_kind);
    Open();
    const TForm_Grafika &w = *m_window;
    QVERIFY(Shown(w) == SingleDrawing(m_data, m_kind));
    QCOMPARE(Picture(w, "Img_T")->pos(), imgT);
    QCOMPARE(Picture(w, "Img_T_e")->pos(), imgTe);
    QCOMPARE(Picture(w, "Img_D_nalag")->pos(), imgDnalag);
    QCOMPARE(Picture(w, "Img_D_nm")->pos(), QPoint(292, 108));
    QCOMPARE(Picture(w, "Img_D_nb")->pos(), QPoint(452, 110));
    const QLabel *cutter = w.findChild<QLabel *>(shownCutter);
    QVERIFY(cutter->isVisible());
    QCOMPARE(cutter->pos(), cutterAt);
    QVERIFY(w.findChild<QLabel *>(hiddenCutter)->isHidden());
    QVERIFY(w.findChild<QLabel *>(QStringLiteral("ScaleMessage"))->isHidden());
    QCOMPARE(w.DiagramValues()[3], m_data.D_nalag);
    m_window->close();
}

// Closing puts back the clean sketch and hides both cutters, but it keeps two things from the last
// drawing: the scale at index 0 and the label positions.
void TestGrafika::closingRestoresTheSketch()
{
    Open();
    const double scale = m_window->DiagramValues()[0];
    QVERIFY(std::abs(scale - 4000) < 1e-6);
    QVERIFY(m_window->close());
    QVERIFY(!m_window->isVisible());
    QVERIFY(Shown(*m_window) == CleanSketch());
    QVERIFY(Picture(*m_window, "Img_riz_zovn")->isHidden());
    QVERIFY(Picture(*m_window, "Img_riz_vnutr")->isHidden());
    QCOMPARE(m_window->DiagramValues()[0], scale);
    // QCOMPARE on doubles uses a relative tolerance, which shrinks to nothing at 0.0, so only true
    // zeros pass for indices 1 to 25.
    for (int i = 1; i <= 25; ++i)
        QCOMPARE(m_window->DiagramValues()[i], 0.0);
    // The labels keep the places of the last drawing.
    QCOMPARE(Picture(*m_window, "Img_T")->pos(), QPoint(14, 423));
}

// Between openings the clean sketch is kept at 1 bit per pixel: closing
// takes the snapshot's bytes over instead of writing 3 MB of pixels, and the
// opening unpacks it into the colour bitmap it draws on.
void TestGrafika::closingKeepsTheSketchCompact()
{
    // The second round matters: it draws on a sketch unpacked from the 1-bit copy that the first
    // closing left. For 1200 x 650 pixels that copy takes about 97,500 bytes, against 3,120,000 at
    // 32 bits per pixel.
    for (int opening = 0; opening < 2; ++opening) {
        Open();
        QCOMPARE(Picture(*m_window, "Image1")->pixmap().depth(), 32);
        QVERIFY(Shown(*m_window) == SingleDrawing(m_data, SurfaceKind::External));
        m_window->close();
        QCOMPARE(Picture(*m_window, "Image1")->pixmap().depth(), 1);
        QVERIFY(Shown(*m_window) == CleanSketch());
    }
}

void TestGrafika::secondOpeningShowsOnlyTheSecondDrawing()
{
    Open();
    m_window->close();
    m_kind = SurfaceKind::Internal;
    m_data = WorkedExampleRecord(SurfaceKind::Internal);
    Open();
    QVERIFY(Shown(*m_window) == SingleDrawing(m_data, SurfaceKind::Internal));
    QVERIFY(Picture(*m_window, "Img_riz_zovn")->isHidden());
    QVERIFY(Picture(*m_window, "Img_riz_vnutr")->isVisible());
    m_window->close();
    QVERIFY(Shown(*m_window) == CleanSketch());
}

// Gives the open window a changed calculation, then takes activation away and back; the picture
// must stay the one drawn at opening.
void TestGrafika::activationAgainDoesNotDrawAgain()
{
    Open();
    const QImage first = Shown(*m_window);
    // A second drawing would show the changed size.
    m_data.D_nalag = 34.58;
    m_window->SetCalculation(Given());
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    QApplication::processEvents();
    m_window->activateWindow();
    // activateWindow is a request that the window system may ignore, so the event is also sent
    // directly to make sure the window receives it.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(m_window.get(), &activate);
    QApplication::processEvents();
    QVERIFY(Shown(*m_window) == first);
    m_window->close();
}

// Events are processed after each request, so that the size is read once the window has had its
// chance to react.
void TestGrafika::resizeIsRefused()
{
    Open();
    m_window->resize(1200, 800);
    QApplication::processEvents();
    QCOMPARE(m_window->size(), QSize(1078, 652));
    m_window->showMaximized();
    QApplication::processEvents();
    QCOMPARE(m_window->size(), QSize(1078, 652));
    QVERIFY(!m_window->isMaximized());
    m_window->close();
}

void TestGrafika::escapeCloses()
{
    bool drawnWhileOpen = false;
    QTimer::singleShot(0, m_window.get(), [this, &drawnWhileOpen] {
        drawnWhileOpen = Shown(*m_window) == SingleDrawing(m_data, SurfaceKind::External);
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : m_window.get(), Qt::Key_Escape);
    });
    m_window->Open(Given());
    QVERIFY(drawnWhileOpen);
    QVERIFY(!m_window->isVisible());
    QVERIFY(Shown(*m_window) == CleanSketch());
    QVERIFY(Picture(*m_window, "Img_riz_zovn")->isHidden());
}

// Each row breaks the scale in its own way and names the notice that belongs to it: no span at
// all, no positive size, a span so small that the scale grows too large, and one too wide. In the
// last row 1e308 - (-1e308) = 2e308 exceeds the largest double, about 1.8e308.
void TestGrafika::undefinedScaleLeavesTheSketch_data()
{
    QTest::addColumn<TAdjustmentData>("record");
    QTest::addColumn<QString>("notice");

    // Records as the formulas leave them, external surface.
    const auto computed = [](double nm, double nb, double series1, double series2) {
        TAdjustmentData d;
        d.D_nm = nm;
        d.D_nb = nb;
        d.k_Te = 0.13;
        d.K_nalag = 1.1;
        d.E_vyg_et = 0.015;
        d.E_reg_instr = 0.010;
        d.n_Di = 5;
        for (int i = 1; i <= 5; ++i) {
            d.Di_pEtalona[i] = series1;
            d.Di_Etalona[i] = series2;
        }
        RunFormulas(d, SurfaceKind::External);
        return d;
    };
    // clang-format off
    QTest::newRow("every size equal")           << computed(34.5, 34.5, 34.5, 34.5) << QStringLiteral("Найбільший і найменший розміри збігаються: масштаб не визначено, " "діаграму не побудовано");
    QTest::newRow("no size above zero")         << computed(-20, -10, -15, 0) << QStringLiteral("Немає жодного додатного розміру: масштаб не визначено, діаграму не побудовано");
    QTest::newRow("sizes 1e-310 apart")         << computed(1e-310, 2e-310, 1.5e-310, 1.5e-310) << QStringLiteral("Найбільший і найменший розміри майже збігаються: масштаб завеликий, " "діаграму не побудовано");
    // D_nb, negative, stays the smallest; series 2 at 1e308 is the largest.
    QTest::newRow("sizes from -1e308 to 1e308") << computed(-1.5e308, -1e308, -1.2e308, 1e308) << QStringLiteral("Найбільший і найменший розміри надто далекі один від одного: масштаб " "замалий, діаграму не побудовано");
    // clang-format on
}

void TestGrafika::undefinedScaleLeavesTheSketch()
{
    QFETCH(TAdjustmentData, record);
    QFETCH(QString, notice);
    m_data = record;
    Open();
    // The label lives as long as the window, so this pointer stays valid through the closing and
    // the second opening.
    const QLabel *message = Picture(*m_window, "ScaleMessage");
    QVERIFY(message->isVisible());
    QCOMPARE(message->text(), notice);
    // The whole line is inside the window.
    QVERIFY(m_window->rect().contains(message->geometry()));
    QVERIFY(Shown(*m_window) == CleanSketch());
    QVERIFY(Picture(*m_window, "Img_riz_zovn")->isHidden());
    m_window->close();
    QVERIFY(message->isHidden());

    // The next opening with a good record draws as usual, without the message.
    m_data = WorkedExampleRecord(SurfaceKind::External);
    Open();
    QVERIFY(message->isHidden());
    QVERIFY(Shown(*m_window) == SingleDrawing(m_data, SurfaceKind::External));
    m_window->close();
}

// The band's edges lie some 39000 rows above and below the window: its label
// stands at the band's middle, by D_Etalona, not half outside the window.
void TestGrafika::tallBandKeepsItsLabelBesideIt()
{
    m_kind = SurfaceKind::Internal;
    m_data = TallBandRecord();
    Open();
    const QLabel *label = Picture(*m_window, "Img_T_e");
    // Img_T_e is 16 rows high, so a top at 340 centres it on row 348 (340 + 16 / 2), the row where
    // the marker is looked up below.
    QCOMPARE(label->pos(), QPoint(55, 340));
    const QImage shot = m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage picture = label->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    // Compares the label's rectangle in a grab of the whole window, so a neighbour covering the
    // label, or an edge cutting it, would show up.
    QVERIFY(shot.copy(QRect(label->pos(), picture.size())) == picture);
    // The black D_Etalona marker on the end face, at the same height.
    QCOMPARE(shot.pixelColor(8 + 264, 348), QColor(Qt::black));
    m_window->close();
}

void TestGrafika::cutterWhiteIsSeeThrough()
{
    Open();
    const QImage cutter = Picture(*m_window, "Img_riz_zovn")->pixmap().toImage();
    QCOMPARE(qAlpha(cutter.pixel(0, cutter.height() - 1)), 0);
    QCOMPARE(qAlpha(cutter.pixel(410, 0)), 255); // the tip
    // Kept at 8 bits per pixel, the see-through colour in the colour table.
    QCOMPARE(cutter.format(), QImage::Format_Indexed8);
    QCOMPARE(Picture(*m_window, "Img_riz_vnutr")->pixmap().depth(), 8);
    QVERIFY(!Picture(*m_window, "Img_D_nm")->pixmap().hasAlphaChannel());

    // The D_nalag extension line runs under the cutter's white: it stays visible.
    const QImage shot = m_window->grab().toImage();
    // The external cutter starts at (472, 326), so window pixel (600, 326) lies under its pixel
    // (128, 0). In the next check Image1 starts at x = 8, which makes 8 + 264 sketch column 264.
    QCOMPARE(shot.pixelColor(600, 326), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(8 + 264, 326), QColor(Qt::red));
    m_window->close();
}

void TestGrafika::modalShowingEndsOnClose()
{
    bool drawnWhileOpen = false;
    // Queued before Open blocks, so it fires inside the modal loop and both looks at the drawing
    // and ends the loop. The local captured by reference is still alive then, as this function is
    // waiting in Open.
    QTimer::singleShot(0, m_window.get(), [this, &drawnWhileOpen] {
        drawnWhileOpen = Shown(*m_window) == SingleDrawing(m_data, SurfaceKind::External);
        m_window->close();
    });
    m_window->Open(Given());
    QVERIFY(drawnWhileOpen);
    QVERIFY(!m_window->isVisible());
    QVERIFY(Shown(*m_window) == CleanSketch());
}

QTEST_MAIN(TestGrafika)
#include "tst_grafika.moc"

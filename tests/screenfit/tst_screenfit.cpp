#include "DialogWatchdog.h"
#include "ProgramWindows.h"
#include "example/WorkedExample.h"
#include "widgets/SharpPixmap.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>

// Run on a laptop's screen at 125 % and 150 %, where neither window fits, and
// on a large screen, where both do (VORNISK_SCREEN says which).
class TestScreenFit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void tabScrollsEachControlIntoView();
    void windowsFitTheScreen_data();
    void windowsFitTheScreen();
    void scrollReachesEveryPart_data();
    void scrollReachesEveryPart();
    void sizeStaysRefused();
    void picturesShowSharp_data();
    void picturesShowSharp();

private:
    QWidget *Window(const QString &name) const;
    bool Scrolls(const QString &window) const { return m_scrolls.contains(window); }

    QStringList m_scrolls;
    std::unique_ptr<ProgramWindows> m_windows;
    DialogWatchdog m_watchdog;
};

void TestScreenFit::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("VORNISK_SCROLLS"), "run with VORNISK_SCROLLS set");
    m_scrolls = qEnvironmentVariable("VORNISK_SCROLLS").split(u',', Qt::SkipEmptyParts);
    m_watchdog.LetThrough(QStringLiteral("TForm_Grafika"));
    m_windows = std::make_unique<ProgramWindows>();
    QVERIFY(m_windows->ShowMain());
    m_windows->Driver.CalculateExample();
    QVERIFY(m_watchdog.Unexpected().isEmpty());
}

void TestScreenFit::cleanupTestCase()
{
    m_windows.reset();
}

QWidget *TestScreenFit::Window(const QString &name) const
{
    if (name == QLatin1String("main"))
        return &m_windows->Main;
    // Shown without its modal loop, so that the test can look at it while open.
    TForm_Grafika &diagram = m_windows->Diagram;
    if (!diagram.isVisible()) {
        diagram.SetCalculation(WorkedExampleCalculation(SurfaceKind::External));
        diagram.show();
        if (!QTest::qWaitForWindowExposed(&diagram))
            qWarning("the diagram window was not exposed");
    }
    return &diagram;
}

void TestScreenFit::windowsFitTheScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("designed");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("control"); // a control and where the layout puts it in the window
    QTest::addColumn<QPoint>("at");
    QTest::newRow("main window") << "main" << QSize(873, 680) << QPoint(223, 6) << "BitBtn1"
                                 << QPoint(256, 624);
    QTest::newRow("diagram window")
        << "diagram" << QSize(1078, 652) << QPoint(135, 19) << "GroupBox1" << QPoint(768, 16);
}

void TestScreenFit::windowsFitTheScreen()
{
    QFETCH(QString, window);
    QFETCH(QSize, designed);
    QFETCH(QPoint, place);
    QFETCH(QString, control);
    QFETCH(QPoint, at);
    QWidget *w = Window(window);
    auto *scroll = w->findChild<QScrollArea *>();
    auto *piece = w->findChild<QWidget *>(control);
    QVERIFY(piece != nullptr);
    const QRect area = w->screen()->availableGeometry();
    if (!Scrolls(window)) {
        // As built: its size, no scroll area, and its place, or as near to it
        // as keeps the frame on the screen.
        QCOMPARE(w->size(), designed);
        QVERIFY(scroll == nullptr);
        QCOMPARE(piece->mapTo(w, QPoint()), at);
        QVERIFY(area.contains(w->frameGeometry()));
        const int right = area.right() + 1 - w->frameGeometry().width();
        QCOMPARE(w->pos(), QPoint(std::min(place.x(), right), place.y()));
        return;
    }
    QVERIFY2(area.contains(w->frameGeometry()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 on %5x%6")
                            .arg(w->frameGeometry().x())
                            .arg(w->frameGeometry().y())
                            .arg(w->frameGeometry().width())
                            .arg(w->frameGeometry().height())
                            .arg(area.width())
                            .arg(area.height())));
    QVERIFY(w->height() < designed.height() || w->width() < designed.width());
    // Inside, the layout as designed.
    QVERIFY(scroll != nullptr);
    QCOMPARE(scroll->geometry(), w->rect());
    QCOMPARE(scroll->widget()->size(), designed);
    QCOMPARE(piece->mapTo(scroll->widget(), QPoint()), at);
}

void TestScreenFit::scrollReachesEveryPart_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "main";
    QTest::newRow("diagram window") << "diagram";
}

// Scrolled to each end, the window shows the edge of its content there; the
// pictures are kept for a person to look at.
void TestScreenFit::scrollReachesEveryPart()
{
    QFETCH(QString, window);
    QWidget *w = Window(window);
    const QString shot =
        QStringLiteral(VORNISK_BINARY_DIR "/screenfit_%1_%2_%3_%4.png")
            .arg(w->screen()->name(), qEnvironmentVariable("QT_SCALE_FACTOR"), window);
    auto *scroll = w->findChild<QScrollArea *>();
    if (!Scrolls(window)) {
        w->grab().save(shot.arg("as_designed"));
        return;
    }
    QVERIFY(scroll != nullptr);
    QWidget *content = scroll->widget();
    const QRect viewport = scroll->viewport()->rect();
    for (const bool end : {false, true}) {
        for (QScrollBar *bar : {scroll->horizontalScrollBar(), scroll->verticalScrollBar()})
            bar->setValue(end ? bar->maximum() : bar->minimum());
        QApplication::processEvents();
        const QRect seen(content->mapFrom(scroll->viewport(), viewport.topLeft()), viewport.size());
        const QPoint corner = end ? content->rect().bottomRight() : content->rect().topLeft();
        QVERIFY2(seen.contains(corner),
                 qPrintable(QStringLiteral("%1 end not reached").arg(end ? "far" : "near")));
        w->grab().save(shot.arg(end ? "scrolled_to_the_end" : "at_the_start"));
    }
}

// Tab goes through the controls in their designed order, and each one it
// reaches is scrolled into view whole.
void TestScreenFit::tabScrollsEachControlIntoView()
{
    const QStringList order = {
        "Edit1",     "CheckBox1", "Edit2",     "Edit3",     "Edit4",     "Edit5",  "Edit6",
        "CheckBox2", "Button1",   "Edit11",    "CheckBox6", "Edit12",    "Edit13", "Edit14",
        "Edit15",    "Edit16",    "CheckBox7", "Button2",   "ComboBox1", "Edit21", "Edit22",
        "Edit23",    "Edit24",    "Edit28",    "Edit29",    "Edit30",    "BitBtn2"};
    TForm_Main &main = m_windows->Main;
    auto *scroll = main.findChild<QScrollArea *>();
    QVERIFY((scroll != nullptr) == Scrolls(QStringLiteral("main")));
    // Both chains have ticked: series 2 has put its boxes after row 7 out of reach.
    QTRY_VERIFY(!m_windows->Driver.Box(8)->isEnabled());
    m_windows->Driver.Edit(1)->setFocus();
    QStringList visited;
    for (int i = 0; i <= order.size(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus != nullptr, qPrintable(visited.join(' ')));
        visited << focus->objectName();
        if (scroll != nullptr) {
            const QRect shown(focus->mapTo(scroll->viewport(), QPoint()), focus->size());
            QVERIFY2(scroll->viewport()->rect().contains(shown),
                     qPrintable(focus->objectName() + QStringLiteral(" out of view")));
        }
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    QCOMPARE(visited.mid(0, order.size()), order);
    QCOMPARE(visited.last(), QStringLiteral("Edit1"));
}

// The size the window took is its own: any other is refused.
void TestScreenFit::sizeStaysRefused()
{
    TForm_Main &main = m_windows->Main;
    const QSize own = main.size();
    main.resize(873, 680);
    QTRY_COMPARE(main.size(), own);
    main.resize(own / 2);
    QTRY_COMPARE(main.size(), own);
    main.showMaximized();
    QTRY_VERIFY(!main.isMaximized());
    QTRY_COMPARE(main.size(), own);
}

void TestScreenFit::picturesShowSharp_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("asset");
    // clang-format off
    QTest::newRow("standard deviation formula") << "main" << "Image9" << "main/formula_std_dev.png";
    QTest::newRow("D'e symbol")                 << "main" << "Image2" << "main/sym_d_prime_e.png";
    QTest::newRow("diagram label D nalag")      << "diagram" << "Img_D_nalag" << "diagram/label_d_nalag.png";
    QTest::newRow("diagram legend")             << "diagram" << "Image2" << "diagram/legend.png";
    // clang-format on
}

// In the window, at its place there, a picture shows as SharpScaled makes it:
// not smoothed or scaled again on the way to the screen.
void TestScreenFit::picturesShowSharp()
{
    QFETCH(QString, window);
    QFETCH(QString, picture);
    QFETCH(QString, asset);
    QWidget *w = Window(window);
    QLabel *label = nullptr; // the diagram window is the main window's child
    for (QLabel *candidate : w->findChildren<QLabel *>(picture))
        label = candidate->window() == w ? candidate : label;
    QVERIFY(label != nullptr);
    const qreal ratio = w->devicePixelRatioF();
    const QImage expected = SharpScaled(QImage(QStringLiteral(":/assets/") + asset), ratio)
                                .convertToFormat(QImage::Format_RGB32);
    if (auto *scroll = w->findChild<QScrollArea *>())
        scroll->ensureWidgetVisible(label, 0, 0);
    QApplication::processEvents();
    const QImage shot = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPointF at = QPointF(label->mapTo(w, QPoint())) * ratio;
    const QSize seen = expected.size().boundedTo(
        QSize(qFloor(label->width() * ratio), qFloor(label->height() * ratio)));
    bool found = false;
    for (const int x : {qFloor(at.x()), qCeil(at.x())})
        for (const int y : {qFloor(at.y()), qCeil(at.y())})
            found = found ||
                    shot.copy(QRect(QPoint(x, y), seen)) == expected.copy(QRect(QPoint(), seen));
    QVERIFY2(
        found,
        qPrintable(
            QStringLiteral("%1 at %2, %3 not as scaled").arg(picture).arg(at.x()).arg(at.y())));
}

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"

#include "DialogWatchdog.h"
#include "ProgramWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// What a user sees on resting the mouse on the control: its tooltip, if any.
QString HoverTooltip(QWidget *control)
{
    QToolTip::hideText(); // goes a moment later
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(an earlier tooltip stayed up)");
    const QPoint at = control->rect().center();
    QHelpEvent event(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &event);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The share of the pixels inside the control's frame (`inset` pixels wide,
// and the list's arrow button left out) for which `counts` holds.
template <typename Counts>
double ShareInside(const QImage &shot, int inset, int rightInset, Counts counts)
{
    int hits = 0;
    int all = 0;
    for (int y = inset; y < shot.height() - inset; ++y) {
        for (int x = inset; x < shot.width() - rightInset; ++x) {
            ++all;
            hits += counts(shot.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return all == 0 ? 0.0 : double(hits) / all;
}

bool Reddish(const QColor &c)
{
    const int hue = c.hsvHue();
    return c.hsvSaturation() >= 40 && (hue <= 20 || hue >= 340);
}

} // namespace

class TestMarks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void coefficientsNameThemselvesInTheirHints_data();
    void coefficientsNameThemselvesInTheirHints();
    void markedControlShowsItsReason_data();
    void markedControlShowsItsReason();
    void reasonGoesWithTheControlsMark();
    void reasonLeavesTheProgramsOwnTooltipUp();
    void markShowsUnderFocusAndSelection_data();
    void markShowsUnderFocusAndSelection();
    void goodEditSelectsAsBefore();

private:
    std::unique_ptr<ProgramWindows> m_windows;
    MainWindowDriver *m_driver = nullptr;
    DialogWatchdog m_watchdog;
};

void TestMarks::init()
{
    m_windows = std::make_unique<ProgramWindows>();
    m_driver = &m_windows->Driver;
    QVERIFY(m_windows->ShowMain());
}

void TestMarks::cleanup()
{
    QAccessible::setActive(false);
    QToolTip::hideText();
    m_windows.reset();
    QVERIFY2(m_watchdog.Unexpected().isEmpty(), qPrintable(m_watchdog.Unexpected().join('\n')));
}

void TestMarks::coefficientsNameThemselvesInTheirHints_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("hint");
    // clang-format off
    QTest::newRow("kTe")        << 24 << "Коефіцієнт допуску еталону: 0,1 ... 0,15";
    QTest::newRow("K")          << 28 << "Коефіцієнт налагодження: 1 ... 1,2";
    QTest::newRow("etalon's")   << 29 << "Похибка виготовлення еталону: 0,01 ... 0,02 мм";
    QTest::newRow("tool's")     << 30 << "Похибка регулювання інструменту: 0,007 ... 0,010 мм";
    QTest::newRow("a measured") << 3  << "";
    // clang-format on
}

void TestMarks::coefficientsNameThemselvesInTheirHints()
{
    QFETCH(int, edit);
    QFETCH(QString, hint);
    QCOMPARE(m_driver->Edit(edit)->toolTip(), hint);
    QCOMPARE(HoverTooltip(m_driver->Edit(edit)), hint);
}

void TestMarks::markedControlShowsItsReason_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("badText");
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<QString>("goodText");
    QTest::addColumn<QString>("tooltipWhenGood");

    // clang-format off
    QTest::newRow("letter in a measured value") << "Edit3"  << "34.5a" << "недопустимий символ у позиції 5" << "34,55" << "";
    QTest::newRow("smallest diameter emptied")  << "Edit21" << ""      << "поле порожнє" << "34,50" << "";
    QTest::newRow("identification emptied")     << "Edit23" << ""      << "поле порожнє" << "Інженер" << "";
    // A coefficient keeps its name and range below the reason.
    QTest::newRow("k out of range")             << "Edit24" << "0,2"   << "значення поза межами 0,1 … 0,15\nКоефіцієнт допуску еталону: 0,1 ... 0,15" << "0,13" << "Коефіцієнт допуску еталону: 0,1 ... 0,15";
    QTest::newRow("tool error unfinished")      << "Edit30" << "1e"    << "незавершене число\nПохибка регулювання інструменту: 0,007 ... 0,010 мм" << "0,010" << "Похибка регулювання інструменту: 0,007 ... 0,010 мм";
    // clang-format on
}

// The words a screen reader hears are what the mouse shows, from the press
// that marks the control to the press that finds it good.
void TestMarks::markedControlShowsItsReason()
{
    QFETCH(QString, control);
    QFETCH(QString, badText);
    QFETCH(QString, tooltip);
    QFETCH(QString, goodText);
    QFETCH(QString, tooltipWhenGood);

    m_driver->TypeInto(m_driver->Edit(23), QStringLiteral("Інженер"));
    m_driver->PickKind(SurfaceExternal, false);
    auto *edit = m_driver->Find<QLineEdit>(control);
    m_driver->TypeInto(edit, badText);
    m_driver->PressCalculate();
    QCOMPARE(ControlColor(edit), ErrorColor);
    QCOMPARE(HoverTooltip(edit), tooltip);
    QVERIFY(tooltip.startsWith(edit->accessibleDescription()));

    // Typing alone leaves the reason, as it leaves the colour.
    m_driver->TypeInto(edit, goodText);
    QCOMPARE(HoverTooltip(edit), tooltip);
    m_driver->PressCalculate();
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    QCOMPARE(HoverTooltip(edit), tooltipWhenGood);
}

void TestMarks::reasonGoesWithTheControlsMark()
{
    // The list: picking a kind answers its reason.
    QComboBox *kind = m_driver->ComboBox1();
    m_driver->PressCalculate();
    QCOMPARE(HoverTooltip(kind), QStringLiteral("вид поверхні не вибрано"));
    m_driver->PickKind(SurfaceInternal, false);
    QCOMPARE(HoverTooltip(kind), QString());

    // An optional row switched off and on again loses its mark and its reason.
    QLineEdit *row6 = m_driver->Edit(6);
    m_driver->TypeInto(row6, QStringLiteral("x"));
    m_driver->PressCalculate();
    QCOMPARE(HoverTooltip(row6), QStringLiteral("недопустимий символ у позиції 1"));
    QTest::mouseClick(m_driver->Box(1), Qt::LeftButton);
    QTest::mouseClick(m_driver->Box(1), Qt::LeftButton);
    QCOMPARE(ControlColor(row6), WindowColor());
    QCOMPARE(HoverTooltip(row6), QString());
}

// A notice the program shows at a marked edit (a refused paste) is not taken
// down by the mouse moving over the edit; once it is gone, the reason shows.
void TestMarks::reasonLeavesTheProgramsOwnTooltipUp()
{
    QLineEdit *edit = m_driver->Edit(2);
    m_driver->TypeInto(edit, QStringLiteral("x"));
    m_driver->PressCalculate();
    const QString notice = QStringLiteral("Вставлено не все");
    QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), notice, edit);
    QTRY_VERIFY(QToolTip::isVisible());
    const QPoint at = edit->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &hover);
    QCOMPARE(QToolTip::text(), notice);
    QCOMPARE(HoverTooltip(edit), QStringLiteral("недопустимий символ у позиції 1"));
}

void TestMarks::markShowsUnderFocusAndSelection_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("screenReader");
    // With a screen reader the press itself takes the focus to the first bad control.
    QTest::newRow("list, Tab") << "ComboBox1" << false;
    QTest::newRow("list, screen reader") << "ComboBox1" << true;
    QTest::newRow("full edit, Tab") << "Edit1" << false;
    QTest::newRow("full edit, screen reader") << "Edit1" << true;
}

// A failed press, then the bad control focused, its text selected: the
// warning colour still reads, and the focus shows.
void TestMarks::markShowsUnderFocusAndSelection()
{
    QFETCH(QString, control);
    QFETCH(bool, screenReader);
    const bool list = control == QLatin1String("ComboBox1");
    const QString text = QStringLiteral("34,55555555a"); // wider than its edit
    m_driver->TypeInto(m_driver->Edit(23), QStringLiteral("Інженер"));
    if (!list) {
        m_driver->PickKind(SurfaceExternal, false);
        m_driver->TypeInto(m_driver->Edit(1), text);
    }
    if (screenReader)
        QAccessible::setActive(true);
    m_driver->PressCalculate();
    QWidget *target = m_driver->Find(control);
    QCOMPARE(ControlColor(target), ErrorColor);
    if (!screenReader) {
        // Reached by the keyboard from its neighbour in the Tab order.
        QWidget *from = list ? static_cast<QWidget *>(m_driver->Find(QStringLiteral("Button2")))
                             : m_driver->Box(1);
        from->setFocus();
        QTest::keyClick(from, list ? Qt::Key_Tab : Qt::Key_Backtab);
    }
    QCOMPARE(QApplication::focusWidget(), target);
    if (!list)
        QCOMPARE(m_driver->Edit(1)->selectedText(), text);

    const QImage shot = target->grab().toImage();
    const QString tag = QString::fromLatin1(QTest::currentDataTag())
                            .toLower()
                            .replace(QRegularExpression("[^a-z]+"), "_");
    // For a person to look at: the control and the window around it.
    shot.save(QStringLiteral(VORNISK_BINARY_DIR "/marks_%1.png").arg(tag));
    m_windows->Main.grab().save(QStringLiteral(VORNISK_BINARY_DIR "/marks_%1_window.png").arg(tag));

    if (list) {
        // The field keeps the warning colour; a frame, not a fill, shows the focus.
        const double red =
            ShareInside(shot, 3, 20, [](const QColor &c) { return c == ErrorColor; });
        QVERIFY2(red >= 0.75,
                 qPrintable(QStringLiteral("%1 of the field in the warning colour").arg(red)));
        m_driver->Edit(23)->setFocus();
        QVERIFY(target->grab().toImage() != shot);
    } else {
        // The selection is red too, darker than the field, never the usual blue.
        const double red = ShareInside(shot, 2, 2, Reddish);
        const QColor usual = QApplication::palette().color(QPalette::Highlight);
        const double blue =
            ShareInside(shot, 2, 2, [usual](const QColor &c) { return c == usual; });
        const double selection =
            ShareInside(shot, 2, 2, [](const QColor &c) { return c == MarkedSelectionColor; });
        QVERIFY2(red >= 0.8 && blue == 0.0 && selection >= 0.3,
                 qPrintable(QStringLiteral("red %1, blue %2, selection colour %3")
                                .arg(red)
                                .arg(blue)
                                .arg(selection)));
        QVERIFY(ShareInside(shot, 2, 2, [](const QColor &c) { return c == ErrorColor; }) > 0.1);
    }
}

// A mark taken back leaves the edit as it was: the same selection, pixel for pixel.
void TestMarks::goodEditSelectsAsBefore()
{
    QLineEdit *edit = m_driver->Edit(2);
    const auto selectedShot = [edit] {
        edit->setFocus();
        edit->selectAll();
        return edit->grab().toImage();
    };
    const QImage before = selectedShot();
    m_driver->TypeInto(edit, QStringLiteral("x"));
    m_driver->PressCalculate();
    QVERIFY(selectedShot() != before);
    m_driver->TypeInto(edit, QStringLiteral("34,53"));
    m_driver->PressCalculate();
    QCOMPARE(ControlColor(edit), WindowColor());
    QCOMPARE(selectedShot(), before);
}

QTEST_MAIN(TestMarks)
#include "tst_marks.moc"

#include "DialogWatchdog.h"
#include "MainWindowDriver.h"
#include "ProgramWindows.h"
#include "diagramwindow/Grafika.h"
#include "mainwindow/FormulaAccessibility.h"
#include "mainwindow/Main.h"
#include "platform/Platform.h"
#include "widgets/ClassicStyle.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// qFatal ends the whole run, so callers use the result without a null check. `object` itself must
// not be null, as its name goes into the message.
QAccessibleInterface *Accessible(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (iface == nullptr)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

QString Name(QObject *object)
{
    return Accessible(object)->text(QAccessible::Name);
}

// A widget with no description of its own answers with its tool tip. That is why a good
// coefficient edit is expected to read its hint and not an empty string.
QString Description(QObject *object)
{
    return Accessible(object)->text(QAccessible::Description);
}

// The summary after CalculateExample with the external kind. It agrees with the result labels: De
// = D'e − Δпопр = 34,550 − 0,022 = 34,528.
const QString kExternalSummary =
    QStringLiteral("Зовнішня поверхня. Dнм = 34,500 мм, Dнб = 34,600 мм, Dналаг = 34,524 мм, "
                   "D'e = 34,550 мм, De = 34,528 мм. Точок D'e: 6, точок De: 6.");
// The same example with the internal kind and row 6 of series 2 switched off, hence 6 − 1 = 5
// points of De. Dналаг is now counted down from Dнб, as the formula for this kind reads.
const QString kInternalSummary =
    QStringLiteral("Внутрішня поверхня. Dнм = 34,500 мм, Dнб = 34,600 мм, Dналаг = 34,576 мм, "
                   "D'e = 34,550 мм, De = 34,579 мм. Точок D'e: 6, точок De: 5.");

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void inputsSayWhatTheyAre_data();
    void inputsSayWhatTheyAre();
    void everyControlInTabOrderIsTold();
    void surfaceKindSaysItsChoiceAndLabel();
    void groupsSayTheirOwnTitles();
    void buttonsSayTheirCaptions();
    void resultsReadTheirValues_data();
    void resultsReadTheirValues();
    void formulaReadingFollowsSurfaceKind();
    void diagramSummaryAtEachOpening();
    void diagramSummaryWhenNothingIsDrawn();
    void badControlsSayWhy_data();
    void badControlsSayWhy();
    void surfaceKindSaysWhenNoneIsChosen();
    void failedPressSaysWhatToPutRight();
    void switchingARowOffTakesItsReason();
    void reasonsFollowTheMarksPastAnOverflow();
    void resultsReadInOneGo();
    void treeLeavesOutFormulaPieces();
    void pointingAtAPieceFindsItsFormula_data();
    void pointingAtAPieceFindsItsFormula();

private:
    // Opens the diagram from the main window and returns what it says about
    // itself while it is open; the watchdog closes it.
    QString OpenDiagramAndRead(QString *imageDescription = nullptr);

    // Owns both windows and the driver. The three pointers below lead into it, so they are valid
    // only between init() and cleanup().
    std::unique_ptr<ProgramWindows> m_windows;
    TForm_Main *m_form = nullptr;
    TForm_Grafika *m_diagram = nullptr;
    MainWindowDriver *m_driver = nullptr;
    // Outlives the windows and serves all the tests in turn, which is why init() resets it.
    DialogWatchdog m_watchdog;
};

void TestAccessibility::init()
{
    // Reset before the windows exist, so that whatever the watchdog meets from here on belongs to
    // this test.
    m_watchdog.Reset();
    m_windows = std::make_unique<ProgramWindows>();
    m_form = &m_windows->Main;
    m_diagram = &m_windows->Diagram;
    m_driver = &m_windows->Driver;
    // When this fails, Qt Test does not run the test function, which can thus count on a visible
    // main window.
    QVERIFY(m_windows->ShowMain());
}

void TestAccessibility::cleanup()
{
    // The windows go first, so a dialog raised while they are being destroyed is still seen by the
    // check below.
    m_windows.reset();
    QVERIFY2(m_watchdog.Unexpected().isEmpty(), qPrintable(m_watchdog.Unexpected().join("; ")));
}

void TestAccessibility::inputsSayWhatTheyAre_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");

    // Roles travel through the table as int, which needs no metatype for the enum; the test
    // converts the role it reads in the same way.
    const int edit = QAccessible::EditableText;
    // clang-format off
    QTest::newRow("smallest diameter")                  << "Edit21" << "Найменший діаметр за кресленням, мм" << edit;
    QTest::newRow("largest diameter")                   << "Edit22" << "Найбільший діаметр за кресленням, мм" << edit;
    // Series 1 is Edit1 to Edit10 and series 2 is Edit11 to Edit20. Row 3 of series 2 is thus
    // Edit13, and its name is "De 3, мм": the row is spoken, not the number of the edit.
    for (int row = 1; row <= 10; ++row) {
        QTest::addRow("series 1 row %d", row)           << QStringLiteral("Edit%1").arg(row) << QStringLiteral("D'e %1, мм").arg(row) << edit;
        QTest::addRow("series 2 row %d", row)           << QStringLiteral("Edit%1").arg(row + 10) << QStringLiteral("De %1, мм").arg(row) << edit;
    }
    QTest::newRow("user identification")                << "Edit23" << "Ідентифікаційні дані користувача програми" << edit;
    QTest::newRow("etalon tolerance factor")            << "Edit24" << "Коефіцієнт kTe" << edit;
    QTest::newRow("factor K")                           << "Edit28" << "Коефіцієнт K" << edit;
    QTest::newRow("etalon making error")                << "Edit29" << "Похибка виготовлення еталону, мм" << edit;
    QTest::newRow("tool setting error")                 << "Edit30" << "Похибка регулювання інструменту, мм" << edit;
    QTest::newRow("surface kind")                       << "ComboBox1" << "Вид поверхні" << int(QAccessible::ComboBox);
    // Only rows 6 to 10 have a switch. Row 6 of series 1 is CheckBox1 (6 − 5) and row 10 is
    // CheckBox5; in series 2 the row and the number of the box are the same.
    for (int row = 6; row <= 10; ++row) {
        QTest::addRow("series 1 switch of row %d", row) << QStringLiteral("CheckBox%1").arg(row - 5) << QStringLiteral("Використовувати D'e %1").arg(row) << int(QAccessible::CheckBox);
        QTest::addRow("series 2 switch of row %d", row) << QStringLiteral("CheckBox%1").arg(row) << QStringLiteral("Використовувати De %1").arg(row) << int(QAccessible::CheckBox);
    }
    // clang-format on
}

void TestAccessibility::inputsSayWhatTheyAre()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    QWidget *widget = m_driver->Find(control);
    QCOMPARE(Name(widget), name);
    QCOMPARE(int(Accessible(widget)->role()), role);
}

// A keyboard user meets these one by one; each must say something of its own.
void TestAccessibility::everyControlInTabOrderIsTold()
{
    QSet<QString> seen;
    // The walk may start anywhere, since the focus chain is a ring; the focused widget is merely a
    // start that is sure to exist once this check passes.
    QWidget *first = m_form->focusWidget();
    QVERIFY(first != nullptr);
    QWidget *widget = first;
    do {
        // The chain also holds labels, group boxes and disabled edits. Only the widgets where Tab
        // can stop now are judged.
        if (widget->isEnabled() && widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus)) {
            // Name and description are compared together because equal names are allowed: Button1
            // and Button2 both say "Очистити поля" and differ only in which fields they clear.
            const QString said = Name(widget) + QStringLiteral(" | ") + Description(widget);
            QVERIFY2(!Name(widget).trimmed().isEmpty(),
                     qPrintable(widget->objectName() + " has no accessible name"));
            QVERIFY2(!seen.contains(said),
                     qPrintable(widget->objectName() + " is told like another control: " + said));
            seen.insert(said);
        }
        widget = widget->nextInFocusChain();
    } while (widget != first);
    // A lower bound, so that a walk which skipped most controls does not pass for want of anything
    // to check.
    QVERIFY(seen.size() >= 27);
}

// Where the screen reader's interface wants it (AT-SPI), a closed list reads
// its chosen item as its name; its label comes through a relation; with
// nothing chosen it says what it asks for.
void TestAccessibility::surfaceKindSaysItsChoiceAndLabel()
{
    QComboBox *kind = m_driver->ComboBox1();
    QCOMPARE(Name(kind), QStringLiteral("Вид поверхні"));
    const auto labels = Accessible(kind)->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.first().first->object(), m_driver->Find(QStringLiteral("Label70")));
    QCOMPARE(Accessible(kind)->text(QAccessible::Value), QString());
    m_driver->PickKind(SurfaceInternal, false);
    QCOMPARE(Accessible(kind)->text(QAccessible::Value), QStringLiteral("внутрішня"));
    if (platform::ListNamedByChosenItem())
        QCOMPARE(Name(kind), QStringLiteral("внутрішня"));
    else
        QCOMPARE(Name(kind), QStringLiteral("Вид поверхні"));
}

// Left alone, a group inside a group would be read by its parent's title.
void TestAccessibility::groupsSayTheirOwnTitles()
{
    // The main window's own: the diagram, its dialog, is its child too.
    QList<QGroupBox *> groups = m_form->findChildren<QGroupBox *>();
    // findChildren goes down into child windows as well; window() tells which top-level window a
    // group really belongs to.
    groups.removeIf([this](const QGroupBox *group) { return group->window() != m_form; });
    // An exact count, so a group box added to the form has to be considered here too.
    QCOMPARE(groups.size(), 16);
    for (QGroupBox *group : groups) {
        // The name is expected without the spaces around the title.
        QString expected = group->title().trimmed();
        // These two groups are told apart by their series, which the name adds after the title.
        if (group->objectName() == QLatin1String("GroupBox1"))
            expected += QStringLiteral(" D'e");
        if (group->objectName() == QLatin1String("GroupBox2"))
            expected += QStringLiteral(" De");
        QCOMPARE(Name(group), expected);
    }
}

void TestAccessibility::buttonsSayTheirCaptions()
{
    QCOMPARE(Name(m_driver->BitBtn1()), QStringLiteral("Розрахувати"));
    QCOMPARE(Name(m_driver->BitBtn2()), QStringLiteral("Графічне представлення результатів"));
    // There is nothing to draw before the first calculation, and the reader must hear that the
    // button is disabled.
    QVERIFY(Accessible(m_driver->BitBtn2())->state().disabled);
    QWidget *clear1 = m_driver->Find(QStringLiteral("Button1"));
    QWidget *clear2 = m_driver->Find(QStringLiteral("Button2"));
    QCOMPARE(Name(clear1), QStringLiteral("Очистити поля"));
    QCOMPARE(Description(clear1), QStringLiteral("Очищає поля D'e 1 … D'e 10"));
    QCOMPARE(Description(clear2), QStringLiteral("Очищає поля De 1 … De 10"));

    // The caption changes with the state, and so does the name.
    m_driver->CalculateExample();
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    QCOMPARE(Name(m_driver->BitBtn1()), QStringLiteral("Розраховано"));
    QVERIFY(Accessible(m_driver->BitBtn1())->state().disabled);
    QVERIFY(!Accessible(m_driver->BitBtn2())->state().disabled);
    // Changing one measured value is enough to withdraw the results, and the caption returns to
    // its first wording.
    m_driver->TypeInto(m_driver->Edit(1), QStringLiteral("34,56"));
    QCOMPARE(Name(m_driver->BitBtn1()), QStringLiteral("Розрахувати"));
}

void TestAccessibility::resultsReadTheirValues_data()
{
    // Texts expected after CalculateExample. They can be checked against each other: T = 34,600 −
    // 34,500 = 0,100, D'e = 34,550 lies midway between the two limits, and De = 34,550 − 0,022 =
    // 34,528.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("quantity");

    // clang-format off
    QTest::newRow("tolerance")          << "Lbl_T" << "= 0,100 мм" << "Допуск T";
    QTest::newRow("etalon tolerance")   << "Lbl_T_e" << "= 0,013 мм" << "Допуск на остаточний розмір еталону Tе";
    QTest::newRow("preliminary etalon") << "Lbl_D_pEtalona" << "= 34,550 мм" << "Попередній розрахунковий розмір еталону D'e";
    QTest::newRow("mean of series 1")   << "Lbl_D_ser" << "= 34,547 мм" << "Середнє арифметичне значення оброблюваного розміру D̄";
    QTest::newRow("standard deviation") << "Lbl_S_fakt" << "= 0,0082 мм" << "Середньоквадратичне відхилення Sфакт";
    QTest::newRow("adjustment size")    << "Lbl_D_nalag" << "= 34,524 мм" << "Налагоджувальний розмір Dналаг";
    QTest::newRow("correction")         << "Lbl_Delta" << "= 0,022 мм" << "Величина поправки Δпопр";
    QTest::newRow("corrected etalon")   << "Lbl_D_Etalona" << "= 34,528 мм" << "Розмір еталону після корегування De";
    QTest::newRow("adjustment error")   << "Lbl_E_nalag" << "= 0,0198 мм" << "Похибка налагодження εналаг";
    // clang-format on
}

void TestAccessibility::resultsReadTheirValues()
{
    QFETCH(QString, label);
    QFETCH(QString, value);
    QFETCH(QString, quantity);
    QLabel *result = m_driver->Label(label);
    // Before a calculation the label must count as invisible, or a reader would meet a result that
    // is not on the screen.
    QVERIFY(Accessible(result)->state().invisible);

    m_driver->CalculateExample();
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    QAccessibleInterface *iface = Accessible(result);
    QCOMPARE(iface->role(), QAccessible::StaticText);
    // The value is the name and the quantity the description, so the number is what identifies the
    // label and its meaning comes with it.
    QCOMPARE(iface->text(QAccessible::Name), value);
    QCOMPARE(iface->text(QAccessible::Description), quantity);
    QVERIFY(!iface->state().invisible);

    // Even the user's identification, which is no number, withdraws the results when it changes.
    m_driver->TypeInto(m_driver->Edit(23), QStringLiteral("Інший"));
    QVERIFY(Accessible(result)->state().invisible);
}

void TestAccessibility::formulaReadingFollowsSurfaceKind()
{
    QLabel *formula = m_driver->Label(QStringLiteral("Label88"));
    // With no kind chosen yet the formula reads as it does for the external one.
    QCOMPARE(Name(formula), QStringLiteral("Dналаг = Dнм + 3Sфакт"));
    m_driver->PickKind(SurfaceInternal, false);
    // QTRY_COMPARE runs the event loop until the text matches or the time is up, so the reading
    // need not change within PickKind itself.
    QTRY_COMPARE(Name(formula), QStringLiteral("Dналаг = Dнб − 3Sфакт"));
    m_driver->PickKind(SurfaceExternal, false);
    QTRY_COMPARE(Name(formula), QStringLiteral("Dналаг = Dнм + 3Sфакт"));
    // The tolerance does not depend on the kind, so its formula reads the same after both changes.
    QCOMPARE(Name(m_driver->Label(QStringLiteral("Label72"))), QStringLiteral("T = Dнб − Dнм"));
}

QString TestAccessibility::OpenDiagramAndRead(QString *imageDescription)
{
    QString said;
    // Announced before the click, because the window opens and closes within it.
    m_watchdog.Expect(1);
    // Runs inside the modal loop, before the watchdog closes the window.
    QTimer::singleShot(0, this, [&] {
        if (QWidget *open = QApplication::activeModalWidget()) {
            said = Description(open);
            if (imageDescription != nullptr)
                *imageDescription = Description(open->findChild<QLabel *>("Image1"));
        }
    });
    // The click does not return until the window is closed. The reading therefore has to be queued
    // beforehand, and `said` is filled by the time it is returned.
    QTest::mouseClick(m_driver->BitBtn2(), Qt::LeftButton);
    // QVERIFY returns nothing and cannot be used in a function with a result. A warning is left in
    // the log, and the caller's comparison fails on the empty text.
    if (m_watchdog.TakeCaptured().size() != 1)
        qWarning("the diagram window did not open");
    return said;
}

void TestAccessibility::diagramSummaryAtEachOpening()
{
    m_driver->CalculateExample(SurfaceExternal);
    QString image;
    QCOMPARE(OpenDiagramAndRead(&image), kExternalSummary);
    // The window and its picture tell the same, so the summary is heard whichever of them the
    // reader is on.
    QCOMPARE(image, kExternalSummary);
    QCOMPARE(Name(m_diagram->findChild<QLabel *>("Image1")),
             QStringLiteral("Діаграма налагодження"));

    // Row 6 of series 2 off and the other kind: the next opening tells the new drawing.
    QTest::mouseClick(m_driver->Box(6), Qt::LeftButton);
    // Makes sure the click reached the box; the count of five points below depends on it.
    QVERIFY(!m_driver->Box(6)->isChecked());
    m_driver->PickKind(SurfaceInternal, false);
    m_driver->PressCalculate();
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    QCOMPARE(OpenDiagramAndRead(), kInternalSummary);
}

void TestAccessibility::diagramSummaryWhenNothingIsDrawn()
{
    // With Dнм and Dнб both 34.5 the range to draw is 34.5 − 34.5 = 0, from which no scale can be
    // worked out.
    TAdjustmentData same;
    same.D_nm = same.D_nb = same.D_nalag = same.D_pEtalona = same.D_Etalona = 34.5;
    same.Di_pEtalona[1] = 34.5;
    Calculation calculation;
    calculation.Data = same;
    calculation.Kind = SurfaceKind::External;
    // A window of the test's own, given its calculation directly: the main window and its checks
    // play no part.
    TForm_Grafika window;
    window.SetCalculation(calculation);
    m_watchdog.Expect(1);
    // show() does not wait as a modal opening would, so the description can be read in the next
    // statement.
    window.show();
    QCOMPARE(Description(&window),
             QStringLiteral("Найбільший і найменший розміри збігаються: масштаб не визначено, "
                            "діаграму не побудовано."));
    window.close();
}

void TestAccessibility::badControlsSayWhy_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("badText");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("goodText");
    QTest::addColumn<QString>("saidWhenGood");

    // clang-format off
    QTest::newRow("letter in a measured value") << "Edit3" << "34.5a" << "недопустимий символ у позиції 5" << "34,55" << "";
    QTest::newRow("smallest diameter emptied")  << "Edit21" << "" << "поле порожнє" << "34,50" << "";
    QTest::newRow("identification emptied")     << "Edit23" << "" << "поле порожнє" << "Інженер" << "";
    // A coefficient's edit reads its hint again once it is good.
    QTest::newRow("k out of range")             << "Edit24" << "0,2" << "значення поза межами 0,1 … 0,15" << "0,13" << "Коефіцієнт допуску еталону: 0,1 ... 0,15";
    QTest::newRow("tool error unfinished")      << "Edit30" << "1e" << "незавершене число" << "0,010" << "Похибка регулювання інструменту: 0,007 ... 0,010 мм";
    // clang-format on
}

void TestAccessibility::badControlsSayWhy()
{
    QFETCH(QString, control);
    QFETCH(QString, badText);
    QFETCH(QString, said);
    QFETCH(QString, goodText);
    QFETCH(QString, saidWhenGood);

    // The identification and the kind are filled in first, so that the control under test is the
    // only bad one. The row that empties Edit23 overwrites this text below.
    m_driver->TypeInto(m_driver->Edit(23), QStringLiteral("Інженер"));
    m_driver->PickKind(SurfaceExternal, false);
    auto *edit = m_driver->Find<QLineEdit>(control);
    m_driver->TypeInto(edit, badText);
    m_driver->PressCalculate();
    QCOMPARE(m_driver->ResultState(), QStringLiteral("withdrawn"));
    QCOMPARE(Description(edit), said);
    // Only the bad control says something new.
    for (int number = 1; number <= 30; ++number) {
        // findChild gives null for a number that has no edit, and the loop passes over it.
        QLineEdit *other = m_form->findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(number));
        // A description equal to the tool tip means that no reason was added to this edit.
        if (other != nullptr && other != edit)
            QCOMPARE(Description(other), other->toolTip());
    }

    // Typing alone leaves the reason, as it leaves the colour; the next press takes both.
    m_driver->TypeInto(edit, goodText);
    QCOMPARE(Description(edit), said);
    m_driver->PressCalculate();
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    // Back to the hint for a coefficient, and to nothing for an edit whose row expects an empty
    // text.
    QCOMPARE(Description(edit), saidWhenGood);
}

void TestAccessibility::surfaceKindSaysWhenNoneIsChosen()
{
    QComboBox *kind = m_driver->ComboBox1();
    QCOMPARE(Description(kind), QString());
    // Pressed on an untouched form: the missing kind and the empty identification are both
    // reported by one press.
    m_driver->PressCalculate();
    QCOMPARE(Description(kind), QStringLiteral("вид поверхні не вибрано"));
    QCOMPARE(Description(m_driver->Edit(23)), QStringLiteral("поле порожнє"));
    m_driver->CalculateExample();
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    QCOMPARE(Description(kind), QString());
    QCOMPARE(Description(m_driver->Edit(23)), QString());
}

// Pressed from the keyboard, Calculate keeps the focus when a check fails;
// its description, read out as it changes, names what to put right.
void TestAccessibility::failedPressSaysWhatToPutRight()
{
    TBitBtn *calculate = m_driver->BitBtn1();
    // 0,5 lies outside 0,01 … 0,02 and is the third fault, beside the empty identification and the
    // kind not chosen.
    m_driver->TypeInto(m_driver->Edit(29), QStringLiteral("0,5"));
    calculate->setFocus();
    // Space presses the button without the mouse, so the focus check below speaks for the keyboard
    // user.
    QTest::keyClick(calculate, Qt::Key_Space);
    QVERIFY(calculate->hasFocus());
    // Each fault is the accessible name of its control, a colon and the reason that control gives
    // by itself.
    const QString said =
        QStringLiteral("Не розраховано. Ідентифікаційні дані користувача програми: поле порожнє. "
                       "Вид поверхні: вид поверхні не вибрано. "
                       "Похибка виготовлення еталону, мм: значення поза межами 0,01 … 0,02 мм.");
    QCOMPARE(Description(calculate), said);
    QCOMPARE(Name(calculate), QStringLiteral("Розрахувати"));

    // Any change takes it away; the controls keep their own reasons.
    m_driver->TypeInto(m_driver->Edit(29), QStringLiteral("0,015"));
    QCOMPARE(Description(calculate), QString());
    QCOMPARE(Description(m_driver->Edit(29)),
             QStringLiteral("значення поза межами 0,01 … 0,02 мм"));
    m_driver->CalculateExample();
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    QCOMPARE(Description(calculate), QString());
}

// A row switched off or on again gets the colour of its state, which drops
// the mark; its reason goes with it.
void TestAccessibility::switchingARowOffTakesItsReason()
{
    QTest::mouseClick(m_driver->Box(2), Qt::LeftButton); // row 7 of series 1, empty
    QVERIFY(m_driver->Edit(7)->isEnabled());
    m_driver->PressCalculate();
    QCOMPARE(Description(m_driver->Edit(7)), QStringLiteral("поле порожнє"));
    // The second click switches the row off again, with its edit still empty and marked by the
    // press.
    QTest::mouseClick(m_driver->Box(2), Qt::LeftButton);
    QVERIFY(!m_driver->Edit(7)->isEnabled());
    QCOMPARE(Description(m_driver->Edit(7)), QString());
}

// The press stops at a number beyond a double: controls checked before it get
// their reasons, the ones after it keep what they had, like their colours.
void TestAccessibility::reasonsFollowTheMarksPastAnOverflow()
{
    // The first press leaves a reason on Edit3, for the second one to either take away or keep.
    m_driver->TypeInto(m_driver->Edit(3), QStringLiteral("x"));
    m_driver->PressCalculate();
    QCOMPARE(Description(m_driver->Edit(3)), QStringLiteral("недопустимий символ у позиції 1"));

    // Well formed but too large: a double ends near 1.8e308.
    m_driver->TypeInto(m_driver->Edit(22), QStringLiteral("1e400"));
    m_driver->TypeInto(m_driver->Edit(23), QStringLiteral("Інженер"));
    // Edit3 is good now, but the second press stops at Edit22 before it gets here.
    m_driver->TypeInto(m_driver->Edit(3), QStringLiteral("34,55"));
    // The overflow is told in a dialog, which has to be announced to the watchdog.
    m_watchdog.Expect(1);
    m_driver->PressCalculate();
    QCOMPARE(m_watchdog.TakeCaptured().size(), 1);
    // The first press found this edit empty. It is checked before the overflow, so its reason is
    // gone.
    QCOMPARE(Description(m_driver->Edit(23)), QString());
    QCOMPARE(Description(m_driver->Edit(22)), QString());
    // The old reason stays although the text has been put right, which shows that the press did
    // not reach this edit.
    QCOMPARE(Description(m_driver->Edit(3)), QStringLiteral("недопустимий символ у позиції 1"));
}

void TestAccessibility::resultsReadInOneGo()
{
    QWidget *results = m_driver->Find(QStringLiteral("GroupBox7"));
    QCOMPARE(Description(results), QString());
    m_driver->CalculateExample();
    QCOMPARE(m_driver->ResultState(), QStringLiteral("shown"));
    QCOMPARE(Name(results), QStringLiteral("Розрахунки"));
    // One description carries all nine results, with the quantities and values that the single
    // labels give. Their order here is fixed by this text and differs from that of the table
    // above.
    QCOMPARE(Description(results),
             QStringLiteral("Розраховано. Допуск T = 0,100 мм. "
                            "Допуск на остаточний розмір еталону Tе = 0,013 мм. "
                            "Попередній розрахунковий розмір еталону D'e = 34,550 мм. "
                            "Розмір еталону після корегування De = 34,528 мм. "
                            "Величина поправки Δпопр = 0,022 мм. "
                            "Середнє арифметичне значення оброблюваного розміру D̄ = 34,547 мм. "
                            "Налагоджувальний розмір Dналаг = 34,524 мм. "
                            "Середньоквадратичне відхилення Sфакт = 0,0082 мм. "
                            "Похибка налагодження εналаг = 0,0198 мм."));
    // Any later change empties the description together with the results, so old figures are not
    // read out.
    m_driver->TypeInto(m_driver->Edit(24), QStringLiteral("0,12"));
    QCOMPARE(Description(results), QString());
}

namespace {

// Walks the accessible tree below `iface`: the object names of the labels and
// pictures that are shown, in tree order, and every child that does not know its place.
void CollectLabels(QAccessibleInterface *iface, QStringList &labels, QStringList &faults)
{
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        const QString where = iface->object()->objectName() + QStringLiteral(" child %1").arg(i);
        // Recorded and skipped, so one broken child does not hide the faults of its siblings.
        if (child == nullptr) {
            faults << where + QStringLiteral(" is null");
            continue;
        }
        // child(i) and indexOfChild must undo each other: child 2 has to report index 2, or a
        // reader moving between siblings would land on the wrong one.
        if (iface->indexOfChild(child) != i)
            faults << where + QStringLiteral(" has index %1").arg(iface->indexOfChild(child));
        // Parents are compared by their objects, not by the interface pointers.
        if (child->parent() == nullptr || child->parent()->object() != iface->object())
            faults << where + QStringLiteral(" has another parent");
        const QAccessible::Role role = child->role();
        if ((role == QAccessible::StaticText || role == QAccessible::Graphic) &&
            !child->state().invisible)
            labels << child->object()->objectName();
        // Called after the child itself is noted, so a parent comes before what lies in it. Both
        // lists are shared by the whole walk.
        CollectLabels(child, labels, faults);
    }
}

} // namespace

// What the engineer sees: each formula read once, by its whole name, beside
// its edit or its result; the pieces it is drawn from stay on the screen.
void TestAccessibility::treeLeavesOutFormulaPieces()
{
    // Compared as a list, so the order counts as well: it is the order in which the tree is read.
    const QStringList formulas = {"Label70", "Label64", "Label67", "Label72", "Label75",
                                  "Label77", "Label81", "Label85", "Image6",  "Label88",
                                  "Image9",  "Image8",  "Image10"};
    QStringList labels;
    QStringList faults;
    CollectLabels(Accessible(m_form), labels, faults);
    QCOMPARE(faults, QStringList());
    QCOMPARE(labels, formulas);

    int pieces = 0;
    for (QLabel *label : m_form->findChildren<QLabel *>()) {
        if (IsLeftOutOfAccessibleTree(label)) {
            ++pieces;
            // A piece is left out of the tree only; on the screen it must still be seen.
            QVERIFY2(label->isVisible(), qPrintable(label->objectName()));
        }
    }
    // Without this the loop would pass even if no label were left out.
    QVERIFY(pieces > 0);

    m_driver->CalculateExample();
    // Only the labels are cleared; the list of faults is known to be empty from the check above.
    labels.clear();
    CollectLabels(Accessible(m_form), labels, faults);
    QCOMPARE(faults, QStringList());
    // The nine result labels join the 13 formulas, 22 in all.
    QCOMPARE(labels.size(), formulas.size() + 9);
}

// Pointing at a subscript (a screen reader's mouse review) finds the formula
// drawn beneath it, or nothing but the group, never the lone piece.
void TestAccessibility::pointingAtAPieceFindsItsFormula_data()
{
    // An empty `found` means that the group has no accessible child at that point.
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("found");
    // clang-format off
    QTest::newRow("subscript of the tolerance")       << "Label73" << "Label72";
    QTest::newRow("subscript of the adjustment size") << "Label89" << "Label88";
    QTest::newRow("symbol in the corrected etalon")   << "Image5" << "Label81";
    QTest::newRow("subscript beside its delta")       << "Label84" << "";
    QTest::newRow("row number of series 1")           << "Label7" << "";
    // clang-format on
}

void TestAccessibility::pointingAtAPieceFindsItsFormula()
{
    QFETCH(QString, piece);
    QFETCH(QString, found);
    QWidget *widget = m_driver->Find(piece);
    // The question goes to the group the piece is drawn in, as a search by position comes down
    // from the parent.
    QAccessibleInterface *group = Accessible(widget->parentWidget());
    // childAt takes screen coordinates, so the centre is mapped from the widget to the screen.
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    QAccessibleInterface *hit = group->childAt(centre.x(), centre.y());
    // No hit becomes an empty string and so matches the rows with an empty `found`.
    QCOMPARE(hit != nullptr ? hit->object()->objectName() : QString(), found);
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

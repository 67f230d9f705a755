/*
 * Checks the sentences spoken about a press: what is wrong with a bad input, in which order
 * problems are named, and what the results are. ReadAndDescribe runs the real ReadInputs and hands
 * its record and marks to DescribeInputProblems, so the tests cover the path from a typed text to
 * its explanation. ProblemsInCheckOrder puts the problems in order, and DescribeFailedPress and
 * DescribeResults join named entries into one text. The wording is compared in full, and inputs
 * that are good or were not read must stay silent.
 */
#include "CalcTestSupport.h"
#include "calc/ReadInputs.h"
#include "calc/ScreenReaderTexts.h"

#include <QObject>
#include <QTest>

#include <string>
#include <vector>

namespace {

struct Described
{
    ReadingResult Reading;
    InputProblems Problems;
};

Described ReadAndDescribe(const InputSnapshot &inputs)
{
    TAdjustmentData data;
    Described d;
    d.Reading = ReadInputs(inputs, data);
    // The snapshot itself is not passed on. An empty field and a bad first character both leave
    // code 1, so what tells them apart has to come through the record and the reading.
    d.Problems = DescribeInputProblems(data, d.Reading);
    return d;
}

QString Q(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

// The edits other than `except` that were given a text.
QStringList OtherProblems(const InputProblems &problems, int except)
{
    QStringList found;
    // Edits are numbered from 1, so an `except` of 0 leaves none out. Returning number and text,
    // not just a yes or no, shows the culprit when a comparison fails.
    for (int edit = 1; edit <= 30; ++edit) {
        if (edit != except && !problems.Edit[static_cast<std::size_t>(edit)].empty())
            found << QStringLiteral("Edit%1: %2")
                         .arg(edit)
                         .arg(Q(problems.Edit[static_cast<std::size_t>(edit)]));
    }
    if (!problems.ComboBox1.empty())
        found << QStringLiteral("ComboBox1: ") + Q(problems.ComboBox1);
    return found;
}

} // namespace

class TestScreenReaderTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void oneBadInput_data();
    void oneBadInput();
    void firstPressAtStart();
    void goodAndUncheckedInputsSayNothing();
    void overflowLeavesLaterInputsUnexplained();
    void failedPressInCheckOrder();
    void resultsAsSentences();
};

// Each row spoils one input of a state that passes; that input, and only it,
// is explained.
void TestScreenReaderTexts::oneBadInput_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("said");

    const QString empty = QStringLiteral("поле порожнє");
    const QString unfinished = QStringLiteral("незавершене число");
    const auto at = [](int position) {
        return QStringLiteral("недопустимий символ у позиції %1").arg(position);
    };
    const auto outside = [](const char *range) {
        return QStringLiteral("значення поза межами ") + QString::fromUtf8(range);
    };

    // clang-format off
    QTest::newRow("empty measured value")         << 3 << "" << empty;
    QTest::newRow("letter after the number")      << 3 << "34.5a" << at(5);
    QTest::newRow("second decimal comma")         << 1 << "34,5,5" << at(5);
    QTest::newRow("trailing space")               << 21 << "34,55 " << at(6);
    // Leading spaces are accepted in a number, a tab is not, so it is reported at position 1.
    QTest::newRow("tab before the number")        << 22 << "\t34,6" << at(1);
    QTest::newRow("Cyrillic letter")              << 13 << "34,5б" << at(5);
    QTest::newRow("only spaces")                  << 4 << "   " << QStringLiteral("поле містить лише пробіли");
    // A text that ends before its number is complete is called unfinished, without a position,
    // since no character in it is wrong.
    QTest::newRow("lone minus")                   << 5 << "-" << unfinished;
    QTest::newRow("spaces and a sign")            << 15 << "  +" << unfinished;
    QTest::newRow("exponent without digits")      << 11 << "1e" << unfinished;
    QTest::newRow("exponent sign without digits") << 12 << "1e+" << unfinished;
    QTest::newRow("empty row 6 of series 2")      << 16 << "" << empty;
    QTest::newRow("identification empty")         << 23 << "" << empty;
    QTest::newRow("k below its range")            << 24 << "0,0999" << outside("0,1 … 0,15");
    QTest::newRow("k above its range")            << 24 << "0,1501" << outside("0,1 … 0,15");
    QTest::newRow("K negative")                   << 28 << "-1" << outside("1 … 1,2");
    // The spoken range ends at 0,02 although 0,020000001 is still accepted; the sentence names the
    // limit as a user would type it.
    QTest::newRow("etalon error above its range") << 29 << "0,020000002" << outside("0,01 … 0,02 мм");
    QTest::newRow("tool error below its range")   << 30 << "0,0069" << outside("0,007 … 0,010 мм");
    // A range failure and a bad first character both leave code 1.
    QTest::newRow("k with a bad first character") << 24 << "x" << at(1);
    QTest::newRow("k with a bad character")       << 24 << "0,1x" << at(4);
    QTest::newRow("K empty")                      << 28 << "" << empty;
    QTest::newRow("tool error unfinished")        << 30 << "1E-" << unfinished;
    // clang-format on
}

void TestScreenReaderTexts::oneBadInput()
{
    QFETCH(int, edit);
    QFETCH(QString, text);
    QFETCH(QString, said);

    InputSnapshot inputs = ReadyState();
    inputs.Text[static_cast<std::size_t>(edit)] = text.toStdString();
    const Described d = ReadAndDescribe(inputs);
    QVERIFY(!d.Reading.Passed);
    QCOMPARE(Q(d.Problems.Edit[static_cast<std::size_t>(edit)]), said);
    QCOMPARE(OtherProblems(d.Problems, edit), QStringList());
}

void TestScreenReaderTexts::firstPressAtStart()
{
    const Described d = ReadAndDescribe(StartState());
    QCOMPARE(Q(d.Problems.Edit[23]), QStringLiteral("поле порожнє"));
    // One other text is expected: the twelve switched-on rows, the limits and the coefficients of
    // the start state are good, and the switched-off rows are not checked.
    QCOMPARE(OtherProblems(d.Problems, 23),
             QStringList{QStringLiteral("ComboBox1: вид поверхні не вибрано")});
}

void TestScreenReaderTexts::goodAndUncheckedInputsSayNothing()
{
    InputSnapshot inputs = ReadyState();
    inputs.Text[23] = "   "; // spaces are an identification
    inputs.Text[8] = "x";    // row 8 is off: not read, not explained
    inputs.Text[1] = ",";    // a lone comma is a measured 0
    inputs.Text[24] = "0,15";
    const Described d = ReadAndDescribe(inputs);
    QVERIFY(d.Reading.Passed);
    QCOMPARE(OtherProblems(d.Problems, 0), QStringList());
}

// The reading stops at a number beyond a double: what it checked before is
// explained, what it never reached keeps no new text, just as it keeps its colour.
void TestScreenReaderTexts::overflowLeavesLaterInputsUnexplained()
{
    InputSnapshot inputs = StartState();
    // Edit22 is read before Edit3, so the bad x there is not reached. Edit22 gets no text either:
    // the overflow is reported by the flag.
    inputs.Text[22] = "1e400";
    inputs.Text[3] = "x";
    const Described d = ReadAndDescribe(inputs);
    QVERIFY(d.Reading.Overflow);
    QCOMPARE(Q(d.Problems.Edit[23]), QStringLiteral("поле порожнє"));
    QCOMPARE(Q(d.Problems.ComboBox1), QStringLiteral("вид поверхні не вибрано"));
    QVERIFY(d.Problems.Edit[22].empty());
    QVERIFY(d.Problems.Edit[3].empty());
}

// Calculate names the bad controls in the order the press checks them, which
// is not the order of their numbers.
void TestScreenReaderTexts::failedPressInCheckOrder()
{
    // Three inputs are spoiled on top of the two the start state leaves bad, set here in the
    // reverse of the order in which the press checks them.
    InputSnapshot inputs = StartState();
    inputs.Text[30] = "0,5";
    inputs.Text[3] = "x";
    inputs.Text[22] = "";
    const std::vector<NumberedProblem> ordered =
        ProblemsInCheckOrder(ReadAndDescribe(inputs).Problems);
    QStringList said;
    for (const NumberedProblem &problem : ordered)
        said << QStringLiteral("%1 %2").arg(problem.Control).arg(Q(problem.Problem));
    // Control 0 stands for the surface kind. The order is identification, surface kind, limits,
    // measured values, coefficients. The extra parentheses keep the commas between the braces from
    // splitting the macro's arguments.
    QCOMPARE(said, (QStringList{"23 поле порожнє", "0 вид поверхні не вибрано", "22 поле порожнє",
                                "3 недопустимий символ у позиції 1",
                                "30 значення поза межами 0,007 … 0,010 мм"}));

    // The names come from the caller; DescribeFailedPress adds the lead-in, a colon after each
    // name and a full stop after each problem.
    const std::vector<NamedProblem> named = {{"Вид поверхні", "вид поверхні не вибрано"},
                                             {"D'e 3, мм", "недопустимий символ у позиції 1"}};
    QCOMPARE(Q(DescribeFailedPress(named)),
             QStringLiteral("Не розраховано. Вид поверхні: вид поверхні не вибрано. "
                            "D'e 3, мм: недопустимий символ у позиції 1."));
}

void TestScreenReaderTexts::resultsAsSentences()
{
    // A sentence is name, symbol and text closed with a full stop: Допуск, T and "= 0,100 мм"
    // become "Допуск T = 0,100 мм." The equals sign belongs to the text of the entry.
    std::vector<ResultEntry> results(2);
    results[0].Name = "Допуск";
    results[0].Symbol = "T";
    results[0].Text = "= 0,100 мм";
    results[1].Name = "Величина поправки";
    results[1].Symbol = "Δпопр";
    results[1].Text = "= -0,022 мм";
    QCOMPARE(
        Q(DescribeResults(results)),
        QStringLiteral("Розраховано. Допуск T = 0,100 мм. Величина поправки Δпопр = -0,022 мм."));
    // Without results the lead-in "Розраховано" is left out as well, so there is nothing to read
    // aloud.
    QCOMPARE(Q(DescribeResults({})), QString());
}

QTEST_GUILESS_MAIN(TestScreenReaderTexts)
#include "tst_screenreadertexts.moc"

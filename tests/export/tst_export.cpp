#include "ExportTestSupport.h"
#include "export/AtomicFile.h"
#include "export/FileNames.h"
#include "export/RecordText.h"
#include "export/ResultsClipboard.h"
#include "export/SetupSheet.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace {

// The nine numbers of the worked example, in the order shown, with `sep` as separator.
QStringList ExampleNumbers(const QString &sep)
{
    // The numbers are those of the external surface, so they fit only calculations of that kind.
    QStringList numbers;
    for (const std::string &number : WorkedExampleNumbers(SurfaceKind::External, sep.toStdString()))
        numbers << QString::fromStdString(number);
    return numbers;
}

// The cells of the clipboard's HTML table, a row a line, tab-separated, as
// the plain text writes them (its sub- and superscript digits as plain digits).
QStringList HtmlRows(const QString &html)
{
    // Qt's own HTML reader does the parsing, so entities and tags are resolved as in a rich text
    // editor and the comparison is about cells, not about markup.
    QTextDocument document;
    document.setHtml(html);
    QTextTable *table = nullptr;
    // currentTable() is null for a cursor outside a table, so this walks block by block to the
    // first one that lies in a table. HTML without a table gives an empty list, which then fails
    // the caller's comparison.
    for (QTextBlock block = document.begin(); table == nullptr && block.isValid();
         block = block.next())
        table = QTextCursor(block).currentTable();
    if (table == nullptr)
        return {};
    QStringList rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            // A cell has no text of its own to ask for: the cursor is set at its start and dragged
            // to its end, and the selection is the text.
            QTextCursor first = table->cellAt(r, c).firstCursorPosition();
            first.setPosition(table->cellAt(r, c).lastCursorPosition().position(),
                              QTextCursor::KeepAnchor);
            cells << first.selectedText();
        }
        // A table has the same number of columns in each row, so short rows come back padded with
        // empty cells. They are dropped at the end of a row only; an empty cell in the middle
        // keeps its tab, or later cells would move to the wrong column.
        while (!cells.isEmpty() && cells.constLast().isEmpty())
            cells.removeLast();
        rows << cells.join(u'\t');
    }
    return rows;
}

// Turns sub- and superscript digits into ordinary ones. Each digit stands in its string at the
// index equal to its value, so "³", found at index 3, becomes '0' + 3, which is '3'. Other
// characters stay as they are.
QString WithPlainDigits(QString text)
{
    static const QString sub = QStringLiteral("₀₁₂₃₄₅₆₇₈₉");
    static const QString sup = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
    for (QChar &c : text) {
        if (sub.contains(c))
            c = QChar(static_cast<char16_t>(u'0' + sub.indexOf(c)));
        else if (sup.contains(c))
            c = QChar(static_cast<char16_t>(u'0' + sup.indexOf(c)));
    }
    return text;
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clipboardForms_data();
    void clipboardForms();
    void clipboardMarksPartsOutside();
    void identificationOnOneLine_data();
    void identificationOnOneLine();
    void fileNames_data();
    void fileNames();
    void suffixes_data();
    void suffixes();
    void writeReplacesWhole();
};

void TestExport::clipboardForms_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("Ukrainian, comma") << "uk_UA";
    QTest::newRow("US English, point") << "en_US";
    QTest::newRow("C, point") << "C";
}

void TestExport::clipboardForms()
{
    QFETCH(QString, locale);
    const QString sep = QLocale(locale).decimalPoint();
    const Calculation calculation = Example(QStringLiteral("Інженер"), sep);
    QVERIFY(calculation.Succeeded());
    const SheetContent sheet = MakeSheetContent(calculation, kGenerated);
    const QString text = ResultsPlainText(sheet);
    const QStringList lines = text.split(u'\n');

    // A number of the example with its comma written as the locale's separator.
    const auto n = [&sep](QString number) { return number.replace(u',', sep); };
    const auto has = [&lines](const QString &line) {
        if (!lines.contains(line))
            qWarning("missing line: %s", qPrintable(line));
        return lines.contains(line);
    };
    QCOMPARE(lines.mid(0, 5),
             (QStringList{"Протокол налагодження", "Ідентифікаційні дані\tІнженер",
                          "Час розрахунку\t16.12.2026 09:30:12", "Сформовано\t16.12.2026 09:41:05",
                          "Вид поверхні\tзовнішня"}));
    // Every input as it was typed, every digit kept, the symbols as the window sets them.
    QVERIFY(has(QStringLiteral("Найменший діаметр за кресленням\tDнм\t%1\tмм").arg(n("34,50"))));
    QVERIFY(has(QStringLiteral("Найбільший діаметр за кресленням\tDнб\t%1\tмм").arg(n("34,60"))));
    const QStringList series1 = {"55", "53", "55", "55", "55", "55"};
    const QStringList series2 = {"56", "53", "52", "54", "57", "58"};
    for (int i = 0; i < 6; ++i) {
        QVERIFY(has(QStringLiteral("Розмір деталі за еталоном D′е, деталь %1\tD′е %1\t%2\tмм")
                        .arg(i + 1)
                        .arg(n("34," + series1[i]))));
        QVERIFY(has(QStringLiteral("Розмір деталі за еталоном Dе, деталь %1\tDе %1\t%2\tмм")
                        .arg(i + 1)
                        .arg(n("34," + series2[i]))));
    }
    QVERIFY(!text.contains(QStringLiteral("деталь 7")));
    QVERIFY(has(QStringLiteral("Коефіцієнт допуску еталону\tkTе\t%1\t").arg(n("0,13"))));
    QVERIFY(has(QStringLiteral("Коефіцієнт налагодження\tK\t%1\t").arg(n("1,1"))));
    QVERIFY(has(QStringLiteral("Похибка виготовлення еталону\tεвиг.ет\t%1\tмм").arg(n("0,015"))));
    QVERIFY(
        has(QStringLiteral("Похибка регулювання інструменту\tεрег.інстр\t%1\tмм").arg(n("0,010"))));
    // One Cyrillic е in every symbol that has it: a search for one finds them all.
    QVERIFY(!text.contains(QStringLiteral("D'e")) && !text.contains(QStringLiteral("De ")));
    const QStringList numbers = ExampleNumbers(sep);
    const std::pair<QString, QString> quantities[9] = {
        {"Допуск", "T"},
        {"Допуск на остаточний розмір еталону", "Tе"},
        {"Попередній розрахунковий розмір еталону", "D′е"},
        {"Розмір еталону після корегування", "Dе"},
        {"Величина поправки", "Δпопр"},
        {"Середнє арифметичне значення оброблюваного розміру", "D̄"},
        {"Налагоджувальний розмір", "Dналаг"},
        {"Середньоквадратичне відхилення", "Sфакт"},
        {"Похибка налагодження", "εналаг"},
    };
    for (std::size_t i = 0; i < 9; ++i) {
        const QString number = numbers[static_cast<qsizetype>(i)];
        const QString shown = QString::fromStdString(calculation.Results[i].Text);
        QCOMPARE(shown, QStringLiteral("= %1 мм").arg(number));
        QVERIFY(has(QStringLiteral("%1\t%2\t%3\t%4")
                        .arg(quantities[i].first, quantities[i].second, shown, number)));
    }
    QVERIFY(has(QStringLiteral("Формули")));
    QVERIFY(has(QStringLiteral("Dналаг = Dнм + 3Sфакт")));
    QVERIFY(has(QStringLiteral("Висновок")));
    QVERIFY(has(QStringLiteral("2 (Dе)\t6\t%1\t%2\t%3\t%4\tпоза межами допуску: 0 з 6")
                    .arg(n("34,52"), n("34,58"), n("34,550"), n("0,0237"))));
    QVERIFY(
        has(QStringLiteral("Налагодження підтверджено: усі деталі серії 2 (6) у межах допуску.")));
    // The capability beside it, as on the sheet.
    QVERIFY(has(QStringLiteral("Придатність процесу за серією 2: Cp = %1 і Cpk = %1 не досягають "
                               "звичних %2 — процес не придатний.")
                    .arg(n("0,70"), n("1,33"))));
    QVERIFY(has(QStringLiteral("Очікувана частка деталей поза межами допуску за нормального "
                               "розподілу: %1 %. Оцінка за 6 деталями (n ≤ 10) груба.")
                    .arg(n("3,5"))));

    // The HTML holds the same rows as one table, cell for cell.
    QStringList expected = lines;
    expected.removeLast(); // after the last newline
    for (QString &line : expected) {
        line = WithPlainDigits(line);
        while (line.endsWith(u'\t'))
            line.chop(1);
    }
    QCOMPARE(HtmlRows(ResultsHtml(sheet)), expected);
}

// Edits 11 to 20 are series 2, so edit 12 is its part 2 and edit 17 its part 7. Example() switches
// on each edit it gets a text for, which makes seven parts. The text " 34.61", with a space and a
// point, must come out as 34,61: the record writes the value in the calculation's separator, not
// the typed text.
void TestExport::clipboardMarksPartsOutside()
{
    // Row 7 of series 2 switched on and above D_nb, row 2 below D_nm.
    const Calculation calculation =
        Example(QStringLiteral("Інженер"), QStringLiteral(","), SurfaceKind::External,
                {{12, QStringLiteral("34,49")}, {17, QStringLiteral(" 34.61")}});
    QVERIFY(calculation.Succeeded());
    const SheetContent sheet = MakeSheetContent(calculation, kGenerated);
    // The two series are sized independently: the extra row belongs to series 2 alone, and series
    // 1 must not grow with it.
    QCOMPARE(sheet.Series[0].size(), std::size_t(6));
    QCOMPARE(sheet.Series[1].size(), std::size_t(7));
    const QString text = ResultsPlainText(sheet);
    QVERIFY(
        text.contains(QStringLiteral("\tDе 7\t34,61\tмм\tпоза межами допуску: більше за Dнб\n")));
    QVERIFY(
        text.contains(QStringLiteral("\tDе 2\t34,49\tмм\tпоза межами допуску: менше за Dнм\n")));
    // A part within the limits ends after its unit. The newline in the expected text is what
    // proves that no remark follows.
    QVERIFY(text.contains(QStringLiteral("\tDе 1\t34,56\tмм\n")));
    QVERIFY(text.contains(QStringLiteral("\tпоза межами допуску: 2 з 7\n")));
    QVERIFY(text.contains(QStringLiteral(
        "Налагодження не підтверджено: поза межами допуску 2 з 7 деталей серії 2.\n")));
}

void TestExport::identificationOnOneLine_data()
{
    // clang-format off
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("pasted line breaks and a tab")
        << QStringLiteral("Іваненко І. І.\nцех 3\r\nверстат 16К20\tінв. 1234")
        << QStringLiteral("Іваненко І. І. цех 3 верстат 16К20 інв. 1234");
    // The literals are split because a hex escape takes in every hex digit that follows: "\x01b"
    // would be one character and the letter lost. The characters are control codes and Unicode
    // line and paragraph separators; each becomes one space, and the one next to a real space
    // merges with it.
    QTest::newRow("other control characters")
        << QStringLiteral("a\x01" "b\x7f" " c\u0085d\u2028e\u2029f\u009bg")
        << QStringLiteral("a b c d e f g");
    // The no-break space counts as white space too: the run of spaces, no-break space and tab
    // becomes a single space, and the ends are trimmed.
    QTest::newRow("runs of white space") << QStringLiteral("  Коваль \u00a0 \t О.   М.  ")
                                         << QStringLiteral("Коваль О. М.");
    // An identification that is blank after trimming is recorded as a dash, so that its row is not
    // left empty.
    QTest::newRow("spaces only") << QStringLiteral("   ") << QStringLiteral("—");
    // Tags, entities, and the braces and tildes used for marked symbols are ordinary characters
    // here and must come through both forms unchanged.
    QTest::newRow("markup of the program's own is kept as typed")
        << QStringLiteral("<b>Петренко</b> & син_{2} ~{x}")
        << QStringLiteral("<b>Петренко</b> & син_{2} ~{x}");
    // clang-format on
}

// Follows one identification through the sheet content, the plain text and the HTML. A line break
// or tab surviving in it would split the row or add a column when pasted.
void TestExport::identificationOnOneLine()
{
    QFETCH(QString, typed);
    QFETCH(QString, recorded);
    const SheetContent sheet = MakeSheetContent(Example(typed), kGenerated);
    QCOMPARE(sheet.Identification, recorded);

    const QStringList lines = ResultsPlainText(sheet).split(u'\n');
    // filter() returns each line that contains the label, so equality with a list of one proves
    // that the label occurs once and that the whole identification is on its line.
    QCOMPARE(lines.filter(QStringLiteral("Ідентифікаційні дані")),
             QStringList{QStringLiteral("Ідентифікаційні дані\t") + recorded});
    // The time has to follow directly at index 2; a line break left in the identification would
    // push it down.
    QCOMPARE(lines[2], QStringLiteral("Час розрахунку\t16.12.2026 09:30:12"));
    QVERIFY(!ResultsPlainText(sheet).contains(u'\r'));

    const QString html = ResultsHtml(sheet);
    // Looks at the raw HTML, where typed "<" and "&" must be escaped. The row comparison after it
    // reads them back, which would also catch text escaped twice.
    QVERIFY2(
        html.contains(QStringLiteral("<td align=\"left\">%1</td>").arg(recorded.toHtmlEscaped())),
        qPrintable(html));
    // value() gives an empty string when the row does not exist, so a missing table fails the
    // comparison instead of crashing the test.
    QCOMPARE(HtmlRows(html).value(1), QStringLiteral("Ідентифікаційні дані\t") + recorded);
}

void TestExport::fileNames_data()
{
    // clang-format off
    QTest::addColumn<QString>("identification");
    QTest::addColumn<QString>("name");
    const QString cyrillic111 = QString(111, QChar(u'Ж'));
    QTest::newRow("plain") << "Іваненко І. І."
                           << "Протокол налагодження Іваненко І. І. 2026-12-16.pdf";
    QTest::newRow("111 Cyrillic characters: the first 60")
        << cyrillic111
        << QStringLiteral("Протокол налагодження %1 2026-12-16.pdf").arg(QString(60, u'Ж'));
    // Each refused character becomes one underscore, so the name keeps its length and stays
    // readable.
    QTest::newRow("characters file systems refuse")
        << "a/b\\c:d*e?f\"g<h>i|j"
        << "Протокол налагодження a_b_c_d_e_f_g_h_i_j 2026-12-16.pdf";
    QTest::newRow("line breaks and tabs") << "Іваненко\r\nцех 3\tверстат"
                                          << "Протокол налагодження Іваненко цех 3 верстат 2026-12-16.pdf";
    // With nothing left of the identification its separating space goes too, so title and date are
    // one space apart.
    QTest::newRow("spaces only: no name in it") << "   "
                                                << "Протокол налагодження 2026-12-16.pdf";
    // The first 60 characters are 59 letters and a space. That space is dropped after the cut, or
    // two spaces would stand before the date.
    QTest::newRow("cut before a space") << QString(59, u'x') + QStringLiteral(" yz")
                                        << QStringLiteral("Протокол налагодження %1 2026-12-16.pdf")
                                               .arg(QString(59, u'x'));
    // 60 characters of four bytes each would pass 255 bytes with the rest: 49 fit.
    QTest::newRow("characters of four bytes")
        << QString(2000, QChar(u'a')).replace(u'a', QStringLiteral("😀"))
        << QStringLiteral("Протокол налагодження %1 2026-12-16.pdf")
               .arg(QStringLiteral("😀").repeated(49));
    // clang-format on
}

void TestExport::fileNames()
{
    QFETCH(QString, identification);
    QFETCH(QString, name);
    const QString suggested =
        SuggestedFileName(kSheetTitle, identification, QDate(2026, 12, 16), QStringLiteral("pdf"));
    QCOMPARE(suggested, name);
    // Counted in UTF-8 bytes, since common Linux file systems limit a name to 255 bytes, not
    // characters.
    QVERIFY(suggested.toUtf8().size() <= 255);
    // A name the file system takes.
    QTemporaryDir folder;
    QFile file(folder.filePath(suggested));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
}

void TestExport::suffixes_data()
{
    // clang-format off
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("path");
    // What follows the last dot here is part of a name, not an extension, so the suffix is added
    // rather than put in its place.
    QTest::newRow("no extension, a dot in the name")
        << "/tmp/Petrenko O. V" << "pdf" << "/tmp/Petrenko O. V.pdf";
    // A foreign extension is kept and the right one added after it; replacing it would change the
    // name the user typed.
    QTest::newRow("another extension") << "/tmp/wrongext.png" << "pdf" << "/tmp/wrongext.png.pdf";
    QTest::newRow("the extension in capitals") << "/tmp/sheet.PDF" << "pdf" << "/tmp/sheet.PDF";
    QTest::newRow("already there") << "/tmp/d.png" << "png" << "/tmp/d.png";
    QTest::newRow("a PNG named like a PDF") << "/tmp/d.pdf" << "png" << "/tmp/d.pdf.png";
    // An empty path stays empty: a suffix added to it would turn "nothing chosen" into a file
    // called ".pdf".
    QTest::newRow("nothing chosen") << "" << "pdf" << "";
    // clang-format on
}

void TestExport::suffixes()
{
    QFETCH(QString, typed);
    QFETCH(QString, suffix);
    QTEST(PathWithSuffix(typed, suffix), "path");
}

void TestExport::writeReplacesWhole()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    {
        // The old content is far longer than the new, so that a write over it without truncating
        // would leave a tail to be seen. The inner block closes this file before the function
        // under test replaces it.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }
    // An empty string means success; on failure the function returns the message for the user.
    QCOMPARE(WriteFileAtomically(path, "new content"), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new content"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"sheet.pdf"});
}

// The moc output is included below because the class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestExport)
#include "tst_export.moc"

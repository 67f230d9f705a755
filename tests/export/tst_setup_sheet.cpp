#include "ExportTestSupport.h"
#include "export/ProgramInfo.h"
#include "export/RecordText.h"
#include "export/SetupSheet.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A diagram of the window's size with a few coloured dots, and a scale.
SheetDiagram Diagram()
{
    // The size comes back in sheetPdf, which expects exactly twice these pixels in the PDF, and
    // the height in the bounds of scaleOnPaper.
    QImage image(1078, 652, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The remainder keeps the row inside the picture, which is wider than tall: x = 658 is drawn
    // in row 6.
    for (int x = 0; x < image.width(); x += 7)
        image.setPixel(x, x % image.height(), qRgb(0, 0, 255));
    // The second value is the scale, in pixels for a millimetre of diameter; scaleOnPaper counts
    // on 2000.
    return {image, 2000.0};
}

// A word of pdftotext -bbox: its text and box in points.
struct Word
{
    QString Text;
    QRectF Box;
};

QList<Word> Words(const QString &path)
{
    // The "-" sends the tool's result to its standard output instead of a file beside the PDF.
    const QString html =
        RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, "-"});
    // The groups are taken in the order left, top, right, bottom, text. The text stays as the
    // tool's markup writes it, so an ampersand would appear here as an entity; the boxes are what
    // the callers need.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    for (const QRegularExpressionMatch &m : word.globalMatch(html)) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

// Words that lie on each other, or off the A4 page (595 × 842 points).
QStringList Overlaps(const QList<Word> &words)
{
    QStringList found;
    const QRectF page(0, 0, 595.3, 841.9);
    // Each word is tested against the page once and against the words after it only, so a pair is
    // reported once and no word is compared with itself.
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (!page.contains(words[i].Box))
            found << QStringLiteral("off the page: %1").arg(words[i].Text);
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            // Half a point of touching is the glyphs' own overhang, not an overlap.
            const QRectF common = words[i].Box.intersected(words[j].Box);
            // Both sides must exceed the half point. Words on neighbouring lines may share a strip
            // 20 points wide and 0,3 high, which is no overlap; 20 by 3 is one.
            if (common.width() > 0.5 && common.height() > 0.5)
                found << QStringLiteral("%1 on %2").arg(words[i].Text, words[j].Text);
        }
    }
    return found;
}

// Writes the sheet of a calculation and gives its path.
QString WriteSheet(const QTemporaryDir &folder, const Calculation &calculation,
                   const QDateTime &generated = kGenerated, const QString &name = "sheet.pdf")
{
    // The folder belongs to the caller and must outlive the use of the path, as its destructor
    // deletes the sheet.
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(SetupSheetPdf(MakeSheetContent(calculation, generated), Diagram(),
                                 QStringLiteral("Liberation Sans")));
    return path;
}

// The lines of a PDF as its page lays them out: a row of a table is a line.
QStringList LayoutLines(const QString &path)
{
    return RunPdfTool(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), path, QStringLiteral("-")})
        .split(u'\n');
}

// The pattern may match anywhere in a line, so callers add their own ends, such as "$", where a
// longer number must not pass.
bool HasLine(const QStringList &lines, const QString &pattern)
{
    return !lines.filter(QRegularExpression(pattern)).isEmpty();
}

// The text of a PDF with every run of white space one space, so that a text
// the sheet wraps over lines reads as one.
QString OneLineText(const QString &path)
{
    return RunPdfTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).simplified();
}

// About 300 characters, words of a realistic identification.
const QString kLongIdentification = QStringLiteral(
    "Іваненко Іван Іванович, налагоджувальник 5-го розряду, цех 3, дільниця токарних верстатів "
    "з ЧПК, верстат 16К20 інв. 1234, деталь «Вал ведучий» ВН-1234, креслення ВН-1234-01 зміна "
    "Б, операція 020 (чистове точіння), партія 2026/12-16, замовлення 4711, контролер Петренко "
    "О. В., ВТК цеху 3");

} // namespace

// The PDF tests share no files: each creates a temporary folder for its sheets, so they can run
// alone or in any order.
class TestSetupSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sheetPdf_data();
    void sheetPdf();
    void twoSheetsOfOneCalculation();
    void identificationTooLongForThePage();
    void diagramEnlargedByWholePixels();
    void scaleOnPaper();
};

void TestSetupSheet::sheetPdf_data()
{
    // clang-format off
    QTest::addColumn<QString>("identification");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("internal");
    QTest::addColumn<QStringList>("texts"); // EditN=text, rows switched on
    QTest::addColumn<QStringList>("wanted");
    QTest::addColumn<QStringList>("unwanted");

    // With no part outside the limits neither arrow may appear, not even in a legend explaining
    // it.
    QTest::newRow("identification pasted with line breaks and a tab")
        << QStringLiteral("Іваненко І. І.\nцех 3\r\nверстат 16К20\tінв. 1234") << "," << false
        << QStringList{}
        << QStringList{"Ідентифікаційні дані: Іваненко І. І. цех 3 верстат 16К20 інв. 1234",
                       "поза межами допуску: 0 з 6",
                       "Налагодження підтверджено: усі деталі серії 2 (6) у межах допуску."}
        << QStringList{"▲", "▼"};
    // The internal surface turns the formula round: it starts from the upper limit and subtracts.
    // A text of this length must still fit whole, so the word for "shortened" is unwanted.
    QTest::newRow("300 characters, internal, point")
        << kLongIdentification << "." << true << QStringList{}
        << QStringList{kLongIdentification, "внутрішня", "Dналаг = Dнб − 3Sфакт"}
        << QStringList{"скорочено"};
    // The odd texts are valid numbers: 3,45e1 is 34,5 and +34,6 is 34,6. The sheet has to show the
    // values used, so the typed forms are unwanted. Edits 7 to 10 and 17 to 20 fill both series to
    // ten rows, and only edit 13, with 34,62 above 34,6, lies outside: 1 of 10.
    QTest::newRow("one part of series 2 above D_nb; inputs typed oddly; ten rows")
        << QStringLiteral("Коваль О. М.") << "," << false
        << QStringList{"21=3,45e1", "22=+34,6", "1=034,5500000000000001", "13=34,62",
                       "7=34,54", "8=34,56", "9=34,55", "10=34,55", "17=34,55", "18=34,56",
                       "19=34,54", "20=34,55"}
        << QStringList{"34,62 ▲", "поза межами допуску: 1 з 10",
                       "▲ — поза межами допуску: більше за Dнб",
                       "Налагодження не підтверджено: поза межами допуску 1 з 10 деталей серії 2."}
        << QStringList{"3,45e1", "+34,6", "034,55", "скорочено"};
    // clang-format on
}

void TestSetupSheet::sheetPdf()
{
    QFETCH(QString, identification);
    QFETCH(QString, separator);
    QFETCH(bool, internal);
    QFETCH(QStringList, texts);
    std::map<int, QString> changed;
    for (const QString &t : texts)
        changed[t.section(u'=', 0, 0).toInt()] = t.section(u'=', 1);
    const Calculation calculation =
        Example(identification, separator, internal ? SurfaceKind::Internal : SurfaceKind::External,
                changed);
    QVERIFY(calculation.Succeeded());
    QTemporaryDir folder;
    const QString path = WriteSheet(folder, calculation);

    const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));

    const QString text = OneLineText(path);
    QFETCH(QStringList, wanted);
    wanted << kSheetTitle << QStringLiteral("Висновок")
           << QStringLiteral("Час розрахунку: 16.12.2026 09:30:12")
           << QStringLiteral("Сформовано: 16.12.2026 09:41:05")
           << ProgramName() + u' ' + ProgramVersion() << QStringLiteral("Налагоджувальник")
           << QStringLiteral("Контролер");
    const SheetContent sheet = MakeSheetContent(calculation, kGenerated);
    for (const SheetLine &r : sheet.Results)
        wanted << r.Text << r.Name;
    // The capability beside the verdict, whole: nothing of it is set too small or cut.
    wanted << QStringLiteral("звичних 1") + separator + QStringLiteral("33");
    for (const QString &line : sheet.Verdict.Capability)
        wanted << PlainFromMarked(line);
    for (const QString &w : wanted)
        QVERIFY2(text.contains(w), qPrintable(QStringLiteral("no \"%1\" in:\n%2").arg(w, text)));
    QFETCH(QStringList, unwanted);
    for (const QString &u : unwanted)
        QVERIFY2(!text.contains(u), qPrintable(QStringLiteral("\"%1\" in:\n%2").arg(u, text)));

    // Every input as the calculation used it, each on its row of the tables.
    const QStringList lines = LayoutLines(path);
    for (const auto *part : {&sheet.Limits, &sheet.Coefficients}) {
        for (const SheetLine &line : *part) {
            const QString row = QStringLiteral("%1\\s+%2\\s+%3(\\s|$)")
                                    .arg(PlainFromMarked(line.Name), PlainFromMarked(line.Symbol),
                                         QRegularExpression::escape(line.Text));
            QVERIFY2(HasLine(lines, row), qPrintable(row + u'\n' + lines.join(u'\n')));
        }
    }
    for (std::size_t i = 0; i < std::max(sheet.Series[0].size(), sheet.Series[1].size()); ++i) {
        const auto part = [i](const std::vector<SheetLine> &series) {
            if (i >= series.size())
                return QString();
            const SheetLine &line = series[i];
            return QRegularExpression::escape(line.Text) +
                   (line.Place == LimitPlace::Above   ? QStringLiteral(" ▲")
                    : line.Place == LimitPlace::Below ? QStringLiteral(" ▼")
                                                      : QString());
        };
        const QString row = QStringLiteral("\\s%1\\s+%2\\s+%3$")
                                .arg(i + 1)
                                .arg(part(sheet.Series[0]), part(sheet.Series[1]));
        QVERIFY2(HasLine(lines, row), qPrintable(row + u'\n' + lines.join(u'\n')));
    }

    // Nothing painted over anything else.
    const QList<Word> words = Words(path);
    QVERIFY(words.size() > 100);
    const QStringList overlaps = Overlaps(words);
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(u'\n')));

    // One picture: the diagram, two by two pixels for each of its own, lossless.
    const QStringList images =
        RunPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(u'\n');
    QStringList rows = images.mid(2);
    rows.removeAll(QString());
    QCOMPARE(rows.size(), 1);
    const QStringList fields = rows[0].simplified().split(u' ');
    QCOMPARE(fields.value(2), QStringLiteral("image"));
    QCOMPARE(fields.value(3).toInt(), 2 * 1078);
    QCOMPARE(fields.value(4).toInt(), 2 * 652);
    QVERIFY2(fields.value(8) != QStringLiteral("jpeg"), qPrintable(rows[0]));

    // Real text in the windows' face.
    const QString fonts = RunPdfTool(QStringLiteral("pdffonts"), {path});
    QVERIFY2(fonts.contains(QStringLiteral("LiberationSans")), qPrintable(fonts));
}

// Printed a minute after it was saved, a calculation keeps its own moment.
void TestSetupSheet::twoSheetsOfOneCalculation()
{
    const Calculation calculation = Example(QStringLiteral("Інженер"));
    QTemporaryDir folder;
    // Only the moment of making differs between the two files, so any other time that changed
    // would come from the sheet and not from the calculation.
    const QString first = OneLineText(WriteSheet(folder, calculation, kGenerated, "a.pdf"));
    const QString second =
        OneLineText(WriteSheet(folder, calculation, kGenerated.addSecs(60), "b.pdf"));
    for (const QString &text : {first, second})
        QVERIFY(text.contains(QStringLiteral("Час розрахунку: 16.12.2026 09:30:12")));
    QVERIFY(first.contains(QStringLiteral("Сформовано: 16.12.2026 09:41:05")));
    QVERIFY(second.contains(QStringLiteral("Сформовано: 16.12.2026 09:42:05")));
}

// Only what could not fit one page at all is shortened, and the sheet says so.
void TestSetupSheet::identificationTooLongForThePage()
{
    QString identification;
    // The words are numbered so that the end of the text differs from every earlier stretch; with
    // equal words the check for the missing end could not tell them apart.
    for (int i = 1; identification.size() < 5000; ++i)
        identification += QStringLiteral("слово%1 ").arg(i);
    // The loop leaves a space at the end, which the sheet's content drops. Without trimming here,
    // the count expected in the notice would be one too high.
    identification = identification.trimmed();
    QTemporaryDir folder;
    const QString path = WriteSheet(folder, Example(identification));
    const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    const QString text = OneLineText(path);
    QVERIFY2(text.contains(QStringLiteral("Ідентифікаційні дані скорочено: усі %1 символів не "
                                          "вміщуються на одному аркуші.")
                               .arg(identification.size())),
             qPrintable(text));
    // What is shown is the beginning of it, at least a thousand characters.
    QVERIFY(text.contains(identification.left(1000)));
    QVERIFY(!text.contains(identification.right(40)));
    QVERIFY(text.contains(QStringLiteral("Висновок")));
    const QStringList overlaps = Overlaps(Words(path));
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join(u'\n')));
}

void TestSetupSheet::diagramEnlargedByWholePixels()
{
    QImage diagram(3, 2, QImage::Format_RGB32);
    diagram.fill(Qt::white);
    // One black pixel off the corner: enlarged, it must fill columns 2 and 3 of rows 0 and 1.
    // Smooth scaling would leave grey around it.
    diagram.setPixel(1, 0, qRgb(0, 0, 0));
    const QImage big = SheetDiagramImage(diagram, 300);
    QCOMPARE(big.size(), QSize(6, 4));
    // Each pixel a square of two by two, no mixed colour at the edges.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            QCOMPARE(big.pixel(x, y), diagram.pixel(x / 2, y / 2));
    }
    // At 96 the factor is one and the picture keeps its size; it is not made smaller.
    QCOMPARE(SheetDiagramImage(diagram, 96).size(), diagram.size());
}

void TestSetupSheet::scaleOnPaper()
{
    // 400 pixels a millimetre, the picture's 652 pixels shown 65,2 mm tall.
    QCOMPARE(PaperMmPerDiameterMm(400.0, 652, 65.2), 40.0);
    QCOMPARE(PaperMmPerDiameterMm(0.0, 652, 65.2), 0.0);
    QCOMPARE(PaperMmPerDiameterMm(400.0, 0, 65.2), 0.0);

    QTemporaryDir folder;
    const QString text = OneLineText(WriteSheet(folder, Example(QStringLiteral("Інженер"))));
    static const QRegularExpression scale(QStringLiteral(
        "Вертикальний масштаб діаграми: 1 мм діаметра займає (\\d+),(\\d) мм аркуша"));
    const QRegularExpressionMatch m = scale.match(text);
    QVERIFY2(m.hasMatch(), qPrintable(text));
    // 2000 pixels a millimetre on a picture a little less than 110 mm tall.
    const double shown = m.captured(1).toDouble() + m.captured(2).toDouble() / 10;
    // The upper bound is 2000 / 652 × 110,4, about 338,7 mm. The lower one asks for a picture
    // taller than some 49 mm, so a diagram squeezed to a strip fails.
    QVERIFY2(shown > 150 && shown <= 2000 * 110.4 / 652, qPrintable(m.captured(0)));
}

QTEST_MAIN(TestSetupSheet)
#include "tst_setup_sheet.moc"

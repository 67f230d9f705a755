#include "PdfTools.h"
#include "example/WorkedExample.h"
#include "export/AtomicFile.h"
#include "export/ProgramInfo.h"
#include "export/ResultsClipboard.h"
#include "export/SetupSheet.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <unistd.h>

namespace {

// The worked example with another identification and separator.
Calculation Example(const QString &identification, const QString &separator,
                    SurfaceKind kind = SurfaceKind::External)
{
    InputSnapshot inputs = WorkedExampleInputs(kind);
    inputs.Text[23] = identification.toStdString();
    return Calculate(inputs, StartRecord(), separator.toStdString());
}

const QDateTime kWhen(QDate(2026, 12, 16), QTime(9, 5));

// The nine numbers of the worked example, in the order shown, with `sep` as separator.
QStringList ExampleNumbers(const QString &sep)
{
    QStringList numbers;
    for (const std::string &number : WorkedExampleNumbers(SurfaceKind::External, sep.toStdString()))
        numbers << QString::fromStdString(number);
    return numbers;
}

} // namespace

class TestExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void clipboardForms_data();
    void clipboardForms();
    void clipboardOptionalRowsAndMarkup();
    void inputTexts_data();
    void inputTexts();
    void sheetPdf_data();
    void sheetPdf();
    void diagramEnlargedByWholePixels();
    void writeReplacesWhole();
    void writeFailure_data();
    void writeFailure();
};

void TestExport::clipboardForms_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("Ukrainian, comma") << "uk_UA";
    QTest::newRow("US English, point") << "en_US";
}

void TestExport::clipboardForms()
{
    QFETCH(QString, locale);
    const QString sep = QLocale(locale).decimalPoint();
    const Calculation calculation = Example(QStringLiteral("Інженер"), sep);
    QVERIFY(calculation.Succeeded());
    const SheetContent sheet = MakeSheetContent(calculation, kWhen);
    const QString text = ResultsPlainText(sheet);
    const QStringList lines = text.split(u'\n');

    // A number of the example with its comma written as the locale's separator.
    const auto n = [&sep](QString number) { return number.replace(u',', sep); };
    const auto has = [&lines](const QString &line) {
        if (!lines.contains(line))
            qWarning("missing line: %s", qPrintable(line));
        return lines.contains(line);
    };
    QVERIFY(has(QStringLiteral("Ідентифікаційні дані\tІнженер")));
    QVERIFY(has(QStringLiteral("Дата і час\t16.12.2026 09:05")));
    QVERIFY(has(QStringLiteral("Вид поверхні\tзовнішня")));
    QVERIFY(has(QStringLiteral("Найменший діаметр за кресленням\tDнм\t%1\tмм").arg(n("34,50"))));
    QVERIFY(has(QStringLiteral("Найбільший діаметр за кресленням\tDнб\t%1\tмм").arg(n("34,60"))));
    const QStringList series1 = {"55", "53", "55", "55", "55", "55"};
    const QStringList series2 = {"56", "53", "52", "54", "57", "58"};
    for (int i = 0; i < 6; ++i) {
        QVERIFY(has(QStringLiteral("Розмір деталі за еталоном D'e, деталь %1\tD'e %1\t%2\tмм")
                        .arg(i + 1)
                        .arg(n("34," + series1[i]))));
        QVERIFY(has(QStringLiteral("Розмір деталі за еталоном De, деталь %1\tDe %1\t%2\tмм")
                        .arg(i + 1)
                        .arg(n("34," + series2[i]))));
    }
    QVERIFY(!text.contains(QStringLiteral("деталь 7")));
    QVERIFY(has(QStringLiteral("Коефіцієнт допуску еталону\tkTe\t%1\t").arg(n("0,13"))));
    QVERIFY(has(QStringLiteral("Коефіцієнт налагодження\tK\t%1\t").arg(n("1,1"))));
    QVERIFY(has(QStringLiteral("Похибка виготовлення еталону\tεвиг.ет\t%1\tмм").arg(n("0,015"))));
    QVERIFY(
        has(QStringLiteral("Похибка регулювання інструменту\tεрег.інстр\t%1\tмм").arg(n("0,010"))));
    const QStringList numbers = ExampleNumbers(sep);
    const std::pair<QString, QString> quantities[9] = {
        {"Допуск", "T"},
        {"Допуск на остаточний розмір еталону", "Tе"},
        {"Попередній розрахунковий розмір еталону", "D'e"},
        {"Розмір еталону після корегування", "De"},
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

    // The HTML holds the same rows as one table, cell for cell.
    QTextDocument document;
    document.setHtml(ResultsHtml(sheet));
    QTextTable *table = QTextCursor(&document).currentTable();
    for (QTextBlock block = document.begin(); table == nullptr && block.isValid();
         block = block.next())
        table = QTextCursor(block).currentTable();
    QVERIFY(table != nullptr);
    QCOMPARE(table->columns(), 4);
    QStringList rows;
    for (int r = 0; r < table->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columns(); ++c) {
            QTextCursor first = table->cellAt(r, c).firstCursorPosition();
            first.setPosition(table->cellAt(r, c).lastCursorPosition().position(),
                              QTextCursor::KeepAnchor);
            cells << first.selectedText();
        }
        while (!cells.isEmpty() && cells.constLast().isEmpty())
            cells.removeLast();
        rows << cells.join(u'\t');
    }
    QStringList expected = lines;
    expected.removeLast(); // after the last newline
    for (QString &line : expected) {
        while (line.endsWith(u'\t'))
            line.chop(1);
    }
    QCOMPARE(rows, expected);
}

void TestExport::clipboardOptionalRowsAndMarkup()
{
    Calculation calculation = Example(QStringLiteral("<Петренко & син>"), QStringLiteral(","));
    // Row 7 of series 2 switched on; series 1 keeps six rows.
    calculation.Inputs.Enabled[17] = true;
    calculation.Inputs.Text[17] = " 34.5";
    const SheetContent sheet = MakeSheetContent(calculation, kWhen);
    QCOMPARE(sheet.Series[0].size(), std::size_t(6));
    QCOMPARE(sheet.Series[1].size(), std::size_t(7));
    const QString text = ResultsPlainText(sheet);
    QVERIFY(text.contains(QStringLiteral("\tDe 7\t34,5\tмм\n")));
    QVERIFY(!text.contains(QStringLiteral("D'e 7")));
    QVERIFY(text.contains(QStringLiteral("Ідентифікаційні дані\t<Петренко & син>\n")));
    const QString html = ResultsHtml(sheet);
    QVERIFY(html.contains(QStringLiteral("&lt;Петренко &amp; син&gt;")));
    QVERIFY(!html.contains(QStringLiteral("<Петренко")));
}

void TestExport::inputTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("written");
    QTest::newRow("comma to point") << "34,55"
                                    << "."
                                    << "34.55";
    QTest::newRow("point to comma") << "34.55"
                                    << ","
                                    << "34,55";
    QTest::newRow("spaces around") << "  0,015 "
                                   << ","
                                   << "0,015";
    QTest::newRow("exponent keeps its letter") << "3,455e1"
                                               << "."
                                               << "3.455e1";
    QTest::newRow("separator of several bytes") << "1,1"
                                                << "٫"
                                                << "1٫1";
}

void TestExport::inputTexts()
{
    QFETCH(QString, typed);
    QFETCH(QString, separator);
    QFETCH(QString, written);
    QCOMPARE(InputText(typed.toStdString(), separator.toStdString()), written);
}

void TestExport::sheetPdf_data()
{
    QTest::addColumn<QString>("identification");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("internal");
    QTest::newRow("external, comma") << "Інженер Петренко, цех 3"
                                     << "," << false;
    QTest::newRow("internal, point") << "Коваль О. М."
                                     << "." << true;
}

void TestExport::sheetPdf()
{
    QFETCH(QString, identification);
    QFETCH(QString, separator);
    QFETCH(bool, internal);
    const Calculation calculation = Example(
        identification, separator, internal ? SurfaceKind::Internal : SurfaceKind::External);
    QImage diagram(1078, 652, QImage::Format_RGB32);
    diagram.fill(Qt::white);
    for (int x = 0; x < diagram.width(); x += 7)
        diagram.setPixel(x, x % diagram.height(), qRgb(0, 0, 255));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SetupSheetPdf(MakeSheetContent(calculation, kWhen), diagram,
                                 QStringLiteral("Liberation Sans")));
    }

    const QString info = RunPdfTool(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));

    const QString text = RunPdfTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    QStringList wanted = {kSheetTitle, identification, QStringLiteral("16.12.2026 09:05"),
                          internal ? QStringLiteral("внутрішня") : QStringLiteral("зовнішня"),
                          ProgramName() + u' ' + ProgramVersion()};
    for (const SheetLine &r : MakeSheetContent(calculation, kWhen).Results)
        wanted << r.Text << r.Name << r.Symbol;
    for (const char *input : {"34,50", "34,60", "34,58", "0,13", "1,1", "0,015", "0,010"})
        wanted << QString(input).replace(u',', separator);
    for (const QString &w : wanted)
        QVERIFY2(text.contains(w), qPrintable(QStringLiteral("no \"%1\" in:\n%2").arg(w, text)));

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

void TestExport::diagramEnlargedByWholePixels()
{
    QImage diagram(3, 2, QImage::Format_RGB32);
    diagram.fill(Qt::white);
    diagram.setPixel(1, 0, qRgb(0, 0, 0));
    const QImage big = SheetDiagramImage(diagram, 300);
    QCOMPARE(big.size(), QSize(6, 4));
    // Each pixel a square of two by two, no mixed colour at the edges.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            QCOMPARE(big.pixel(x, y), diagram.pixel(x / 2, y / 2));
    }
    QCOMPARE(SheetDiagramImage(diagram, 96).size(), diagram.size());
}

void TestExport::writeReplacesWhole()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }
    QCOMPARE(WriteFileAtomically(path, "new content"), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new content"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"sheet.pdf"});
}

void TestExport::writeFailure_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder gone") << "gone" << false << "теки «";
    QTest::newRow("read-only folder") << "read-only" << false << "немає дозволу на запис у теку «";
    QTest::newRow("read-only folder, the file already there")
        << "read-only" << true << "немає дозволу на запис у теку «";
}

void TestExport::writeFailure()
{
    QFETCH(QString, situation);
    QFETCH(bool, existing);
    QFETCH(QString, reason);

    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("sheets"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("sheet.pdf"));
    if (existing) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old sheet");
    }
    if (situation == QStringLiteral("gone"))
        QVERIFY(QDir(folder).removeRecursively());

    // The superuser writes anywhere: the write runs as nobody for the folder to be read-only.
    const bool asRoot = ::geteuid() == 0;
    if (situation == QStringLiteral("read-only")) {
        const QFile::Permissions readAndEnter = QFile::ReadOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(root.path(), readAndEnter | QFile::WriteOwner);
        QFile::setPermissions(folder, readAndEnter);
        if (asRoot)
            QVERIFY(::seteuid(65534) == 0);
    }
    const QString message = WriteFileAtomically(path, "new sheet");
    if (situation == QStringLiteral("read-only")) {
        if (asRoot)
            QVERIFY(::seteuid(0) == 0);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QVERIFY2(
        message.startsWith(
            QStringLiteral("Не вдалося зберегти файл «%1»: ").arg(QDir::toNativeSeparators(path))),
        qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(message.contains(QStringLiteral("Наявний файл залишився без змін.")), existing);
    if (existing) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old sheet"));
    }
    // Nothing new left behind: no file, no half-written temporary.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, existing ? QStringList{"sheet.pdf"} : QStringList{});
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"

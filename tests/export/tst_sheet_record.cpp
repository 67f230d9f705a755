#include "ExportTestSupport.h"
#include "export/ProgramInfo.h"
#include "export/SetupSheet.h"
#include "export/SheetRecord.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

SheetDiagram Diagram()
{
    QImage image(1078, 652, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < image.width(); x += 5)
        image.setPixel(x, (3 * x) % image.height(), qRgb(200, 0, 0));
    return {image, 2000.0};
}

QByteArray SheetPdf(const Calculation &calculation, const QByteArray &xmp)
{
    return SetupSheetPdf(MakeSheetContent(calculation, kGenerated), Diagram(),
                         QStringLiteral("Liberation Sans"), xmp);
}

// The worked example with ten parts in series 1, seven in series 2, and the
// identification as it is typed: line breaks, a tab, a carriage return.
Calculation Filed()
{
    return Example(QStringLiteral("Іваненко І. І.\nцех 3\r\nверстат\t16К20 <&> \"х\""), ",",
                   SurfaceKind::Internal,
                   {{7, "34,54"}, {8, " 34.56"}, {9, "+3,455e1"}, {10, "34,55"}, {17, "34,55"}});
}

// The record's inputs, element by element, with what differs.
QString Differences(const SheetRecord &a, const SheetRecord &b)
{
    QStringList found;
    for (const InputDefinition &input : kInputs) {
        if (input.Edit == 0)
            continue;
        const auto edit = static_cast<std::size_t>(input.Edit);
        if (a.Inputs.Text[edit] != b.Inputs.Text[edit])
            found << QStringLiteral("%1: «%2» ≠ «%3»")
                         .arg(QString::fromLatin1(input.Control.data(), input.Control.size()),
                              QString::fromStdString(a.Inputs.Text[edit]),
                              QString::fromStdString(b.Inputs.Text[edit]));
        if (input.Optional() && a.Inputs.Enabled[edit] != b.Inputs.Enabled[edit])
            found << QStringLiteral("row of Edit%1").arg(input.Edit);
    }
    if (a.Inputs.Kind != b.Inputs.Kind)
        found << QStringLiteral("kind");
    if (a.Made != b.Made || a.OffsetSeconds != b.OffsetSeconds)
        found << QStringLiteral("moment");
    for (std::size_t i = 0; i < a.Results.size(); ++i) {
        if (a.Results[i] != b.Results[i])
            found << QStringLiteral("result %1: %2 ≠ %3").arg(i).arg(a.Results[i], b.Results[i]);
    }
    if (a.ProgramVersion != b.ProgramVersion || a.Separator != b.Separator ||
        a.Confirmed != b.Confirmed || a.Verdict != b.Verdict)
        found << QStringLiteral("version, separator or verdict");
    return found.join(u'\n');
}

// A minimal PDF around a packet, as a packet scanner sees a file.
QByteArray AroundPacket(const QByteArray &xmp)
{
    return "%PDF-1.4\n1 0 obj\n<< /Type /Metadata /Subtype /XML >>\nstream\n" + xmp +
           "\nendstream\nendobj\n%%EOF\n";
}

// A text of any characters, those XML cannot carry among them.
std::string RandomText(QRandomGenerator &random, int longest)
{
    static const char32_t pool[] = {
        U'a',    U'Z',      U'0',      U' ',          U'\t',   U'\n',   U'\r',     U'\x01',
        U'\x1f', U'&',      U'<',      U'>',          U'"',    U'\'',   U'і',      U'Ї',
        U'€',    U'\uFFFE', U'\uFFFF', U'\U0001F527', U'\x7f', U'\x85', U'\u2028', U']'};
    std::u32string text;
    const int length = random.bounded(longest + 1);
    for (int i = 0; i < length; ++i)
        text += pool[random.bounded(static_cast<int>(std::size(pool)))];
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

// A number as someone may type one that Calculate takes.
std::string RandomNumber(QRandomGenerator &random, double lower, double upper)
{
    const double value = lower + (upper - lower) * random.generateDouble();
    // Digits enough that no range's end is rounded past.
    const bool fixed = random.bounded(2) == 1;
    QString text = QString::number(value, fixed ? 'f' : 'e',
                                   fixed ? random.bounded(3, 10) : random.bounded(1, 9));
    if (random.bounded(2))
        text.replace(u'.', u',');
    if (random.bounded(4) == 0)
        text.prepend(QStringLiteral("  "));
    return text.toStdString();
}

SheetRecord RandomRecord(QRandomGenerator &random)
{
    SheetRecord r;
    r.Inputs.Kind = random.bounded(2) ? SurfaceKind::Internal : SurfaceKind::External;
    int rows[2] = {random.bounded(6), random.bounded(6)}; // optional rows switched on
    for (const InputDefinition &input : kInputs) {
        if (input.Edit == 0)
            continue;
        const auto edit = static_cast<std::size_t>(input.Edit);
        if (input.Role == InputRole::Identification) {
            r.Inputs.Text[edit] = "x" + RandomText(random, 300);
            continue;
        }
        const bool on = !input.Optional() || input.Row - kRequiredRows <= rows[input.Series - 1];
        r.Inputs.Enabled[edit] = on;
        if (!on)
            continue;
        const bool bounded = input.Role == InputRole::Coefficient;
        r.Inputs.Text[edit] =
            RandomNumber(random, bounded ? input.Lower : -1e6,
                         bounded ? std::min(input.Upper, input.Lower * 1.19) : 1e6);
    }
    r.Made = CalculationTime(
        std::chrono::milliseconds(static_cast<qint64>(random.bounded(4102444800.0) * 1000)));
    r.OffsetSeconds = 60 * 15 * random.bounded(-48, 57);
    r.ProgramVersion = QStringLiteral("%1.%2.%3")
                           .arg(random.bounded(10))
                           .arg(random.bounded(100))
                           .arg(random.bounded(100));
    r.Separator = random.bounded(2) ? QStringLiteral(",") : QStringLiteral(".");
    for (QString &result : r.Results)
        result = QStringLiteral("= %1%2%3%4 мм")
                     .arg(random.bounded(2) ? QStringLiteral("-") : QString())
                     .arg(random.bounded(100000))
                     .arg(r.Separator)
                     .arg(random.bounded(1000), 3, 10, QLatin1Char('0'));
    r.Confirmed = random.bounded(2) == 1;
    r.Verdict = QString::fromStdString(RandomText(random, 80));
    return r;
}

} // namespace

class TestSheetRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void randomRecordsReadBack();
    void savedSheetOpensAgain_data();
    void savedSheetOpensAgain();
    void packetAsWritten();
    void pageUnchanged();
    void badRecords_data();
    void badRecords();
    void files_data();
    void files();
    void comparison();
};

// Independent of any sheet: records of every kind of text, written and read.
void TestSheetRecord::randomRecordsReadBack()
{
    QRandomGenerator random(20261216);
    for (int i = 0; i < 2000; ++i) {
        const SheetRecord written = RandomRecord(random);
        const SheetReading read = ReadSheetRecord(AroundPacket(SheetXmp(written)));
        QVERIFY2(read.Record, qPrintable(QStringLiteral("record %1: %2").arg(i).arg(read.Failure)));
        const QString differences = Differences(written, *read.Record);
        QVERIFY2(differences.isEmpty(),
                 qPrintable(QStringLiteral("record %1:\n%2").arg(i).arg(differences)));
    }
}

void TestSheetRecord::savedSheetOpensAgain_data()
{
    QTest::addColumn<bool>("internal");
    QTest::addColumn<QString>("separator");
    QTest::newRow("internal, comma, ten rows, identification with line breaks") << true << ",";
    QTest::newRow("external, point") << false << ".";
}

void TestSheetRecord::savedSheetOpensAgain()
{
    QFETCH(bool, internal);
    QFETCH(QString, separator);
    Calculation filed = Filed();
    filed.Inputs.Kind = internal ? SurfaceKind::Internal : SurfaceKind::External;
    filed = Calculate(filed.Inputs, StartRecord(), separator.toStdString(), filed.Made);
    QVERIFY(filed.Succeeded());
    const SheetRecord record = RecordOf(filed);
    const SheetReading read = ReadSheetRecord(SheetPdf(filed, SheetXmp(record)));
    QVERIFY2(read.Record, qPrintable(read.Failure));
    QVERIFY2(SameInputs(read.Record->Inputs, filed.Inputs),
             qPrintable(Differences(record, *read.Record)));
    QCOMPARE(read.Record->Made, filed.Made);
    QCOMPARE(read.Record->ProgramVersion, ProgramVersion());
    QCOMPARE(read.Record->Results[0], QString::fromStdString(filed.Results[0].Text));

    // Calculated again from what was read, in another locale: the same nine.
    const Calculation again = Calculate(read.Record->Inputs, StartRecord(),
                                        separator == "," ? "." : ",", Moment(kGenerated));
    QVERIFY(again.Succeeded());
    QVERIFY(CompareResults(*read.Record, again).empty());
    QVERIFY2(ComparisonText(*read.Record, again)
                 .startsWith(QStringLiteral("Усі дев’ять результатів збігаються")),
             qPrintable(ComparisonText(*read.Record, again)));
}

// Qt writes the packet as given, uncompressed, once, and adds no packet of its own.
void TestSheetRecord::packetAsWritten()
{
    const Calculation filed = Filed();
    const QByteArray xmp = SheetXmp(RecordOf(filed));
    const QByteArray pdf = SheetPdf(filed, xmp);
    QCOMPARE(pdf.count(xmp), 1);
    QCOMPARE(pdf.count("<?xpacket begin="), 1);
    QVERIFY(pdf.contains("/Type /Metadata"));
    QVERIFY(xmp.contains("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Іваненко І. І. цех 3 "
                         "верстат 16К20 &lt;&amp;&gt; &quot;х&quot;</rdf:li>"));
    QVERIFY(xmp.contains("<xmp:CreatorTool>Vornisk " VORNISK_VERSION "</xmp:CreatorTool>"));
    QVERIFY(xmp.contains("<xmp:CreateDate>" +
                         LocalTime(filed.Made)
                             .toOffsetFromUtc(LocalTime(filed.Made).offsetFromUtc())
                             .toString(Qt::ISODate)
                             .toUtf8() +
                         "</xmp:CreateDate>"));
    QVERIFY(xmp.contains("<vornisk:Edit9>+3,455e1</vornisk:Edit9>"));
    QVERIFY(xmp.contains("<vornisk:CheckBox4>True</vornisk:CheckBox4>"));
    QVERIFY(xmp.contains("<vornisk:CheckBox8>False</vornisk:CheckBox8>"));
    QVERIFY(xmp.contains("<vornisk:ComboBox1>внутрішня</vornisk:ComboBox1>"));
    QVERIFY(xmp.contains("&#13;"));
}

// The record changes nothing of the page: the same text, the same pixels.
void TestSheetRecord::pageUnchanged()
{
    const Calculation filed = Filed();
    QTemporaryDir folder;
    QStringList texts;
    QList<QImage> pages;
    for (const QByteArray &xmp : {QByteArray(), SheetXmp(RecordOf(filed))}) {
        const QString path = folder.filePath(xmp.isEmpty() ? "before.pdf" : "after.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(SheetPdf(filed, xmp));
        file.close();
        texts << RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, "-"});
        const QString png = path + QStringLiteral("-page");
        RunPdfTool(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                    QStringLiteral("-singlefile"), path, png});
        pages << QImage(png + QStringLiteral(".png"));
    }
    QVERIFY(texts[0].contains(kSheetTitle));
    QCOMPARE(texts[1], texts[0]);
    QVERIFY(!pages[0].isNull());
    QCOMPARE(pages[1], pages[0]);
}

void TestSheetRecord::badRecords_data()
{
    QTest::addColumn<QByteArray>("from"); // in the packet, or one of the markers below
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("wanted");
    // clang-format off
    QTest::newRow("not a PDF")                  << QByteArray("@bytes") << QByteArray("\x89PNG\r\n\x1a\n....") << "це не документ PDF";
    QTest::newRow("empty file")                 << QByteArray("@bytes") << QByteArray() << "це не документ PDF";
    QTest::newRow("another program's PDF")      << QByteArray("@bytes") << QByteArray("%PDF-1.7\n1 0 obj << /Type /Catalog >> endobj\n%%EOF\n") << "це не протокол налагодження Vornisk";
    QTest::newRow("a sheet saved before the record") << QByteArray("@no record") << QByteArray() << "збережено раніше, ніж програма почала";
    QTest::newRow("cut inside the record")      << QByteArray("@cut in packet") << QByteArray() << "запис розрахунку уривається";
    QTest::newRow("cut after the record")       << QByteArray("@cut at half") << QByteArray() << "документ уривається";
    QTest::newRow("record's XML broken")        << QByteArray("</vornisk:Edit1>") << QByteArray("</vornisk:Edit>") << "XML уривається або зіпсований";
    QTest::newRow("a field missing")            << QByteArray("<vornisk:Edit3>34,55</vornisk:Edit3>") << QByteArray() << "бракує полів: Edit3";
    QTest::newRow("a field the program does not write") << QByteArray("<vornisk:Verdict>") << QByteArray("<vornisk:Edit25>1</vornisk:Edit25><vornisk:Verdict>") << "яких програма не пише: Edit25";
    QTest::newRow("a field twice")              << QByteArray("<vornisk:Verdict>") << QByteArray("<vornisk:Edit3>34,55</vornisk:Edit3><vornisk:Verdict>") << "записано двічі: Edit3";
    QTest::newRow("a field as an attribute too") << QByteArray("rdf:about=\"\"") << QByteArray("rdf:about=\"\" vornisk:Edit2=\"34,53\"") << "записано двічі: Edit2";
    QTest::newRow("a field inside another")     << QByteArray("<vornisk:Edit3>34,55</vornisk:Edit3>") << QByteArray("<vornisk:Edit3><vornisk:Edit4>1</vornisk:Edit4></vornisk:Edit3>") << "XML";
    QTest::newRow("a measurement not a number") << QByteArray("<vornisk:Edit3>34,55<") << QByteArray("<vornisk:Edit3>34.5a<") << "«34.5a» у полі «D'e 3, мм» — не число";
    QTest::newRow("a number beyond a double")   << QByteArray("<vornisk:Edit21>34,50<") << QByteArray("<vornisk:Edit21>1e400<") << "«1e400» у полі «Найменший діаметр";
    QTest::newRow("a coefficient out of range") << QByteArray("<vornisk:Edit24>0,13<") << QByteArray("<vornisk:Edit24>0,2<") << "«0,2» у полі «Коефіцієнт kTe» поза межами 0,1 … 0,15";
    QTest::newRow("no identification")          << QByteArray("@identification") << QByteArray() << "ідентифікаційні дані порожні";
    QTest::newRow("a row off with a text")      << QByteArray("<vornisk:Edit19></vornisk:Edit19>") << QByteArray("<vornisk:Edit19>34,5</vornisk:Edit19>") << "рядок 9 серії 2 вимкнено, а в ньому є текст";
    QTest::newRow("rows on out of their chain") << QByteArray("<vornisk:CheckBox9>False<") << QByteArray("<vornisk:CheckBox9>True<") << "у серії 2 увімкнено рядок 9, хоча рядок 8 вимкнено";
    QTest::newRow("no kind")                    << QByteArray(">внутрішня<") << QByteArray(">бічна<") << "вид поверхні «бічна»";
    QTest::newRow("a row neither on nor off")   << QByteArray("<vornisk:CheckBox2>True<") << QByteArray("<vornisk:CheckBox2>1<") << "поле CheckBox2 («1») — ні True, ні False";
    QTest::newRow("a moment that is no moment") << QByteArray("<vornisk:Calculated>2026") << QByteArray("<vornisk:Calculated>вчора 2026") << "час розрахунку «вчора 2026";
    QTest::newRow("a moment beyond the clock")  << QByteArray("<vornisk:Calculated>2026") << QByteArray("<vornisk:Calculated>6958") << "не дата й час між 1900 і 2200 роками";
    QTest::newRow("a result not a number")      << QByteArray("@result") << QByteArray("= багато мм") << "результат T («= багато мм») — не число";
    QTest::newRow("a newer record")             << QByteArray("<vornisk:Format>1<") << QByteArray("<vornisk:Format>2<") << "новіший формат (2)";
    QTest::newRow("entities declared")          << QByteArray("<x:xmpmeta") << QByteArray("<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><x:xmpmeta") << "оголошення XML";
    QTest::newRow("base64 that is not")         << QByteArray("<vornisk:Verdict>") << QByteArray("<vornisk:Verdict rdf:datatype=\"http://www.w3.org/2001/XMLSchema#base64Binary\">!!!</vornisk:Verdict><vornisk:Verdict_>") << "поле Verdict пошкоджено";
    // clang-format on
}

void TestSheetRecord::badRecords()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, wanted);
    const Calculation filed = Filed();
    QByteArray xmp = SheetXmp(RecordOf(filed));
    QByteArray pdf;
    if (from == "@bytes") {
        pdf = to;
    } else if (from == "@no record") {
        pdf = SheetPdf(filed, {});
    } else {
        const QByteArray good = SheetPdf(filed, xmp);
        if (from == "@cut in packet") {
            pdf = good.left(good.indexOf("vornisk:Edit5"));
        } else if (from == "@cut at half") {
            pdf = good.left(std::max(good.indexOf("<?xpacket end=") + 100, good.size() / 2));
        } else {
            if (from == "@identification") {
                const qsizetype start = xmp.indexOf("<vornisk:Edit23>") + 16;
                xmp.remove(start, xmp.indexOf("</vornisk:Edit23>") - start);
            } else if (from == "@result") {
                const qsizetype start = xmp.indexOf("<vornisk:Lbl_T>") + 15;
                xmp.replace(start, xmp.indexOf("</vornisk:Lbl_T>") - start, to);
            } else {
                QVERIFY2(xmp.contains(from), from.constData());
                xmp.replace(from, to);
            }
            pdf = SheetPdf(filed, xmp);
        }
    }
    const SheetReading read = ReadSheetRecord(pdf);
    QVERIFY(!read.Record);
    QVERIFY2(read.Failure.contains(wanted), qPrintable(read.Failure));
}

void TestSheetRecord::files_data()
{
    QTest::addColumn<QString>("file"); // in the test's folder, or a path from /
    QTest::addColumn<QString>("wanted");
    // clang-format off
    QTest::newRow("a sheet")                 << "sheet.pdf" << "";
    QTest::newRow("a file that is not there") << "gone.pdf" << "файлу немає";
    QTest::newRow("a folder")                << "folder.pdf" << "це тека";
    QTest::newRow("a device")                << "/dev/zero" << "не звичайний файл, а пристрій, канал чи сокет, і з нього нічого не читано";
    QTest::newRow("a FIFO nobody writes to") << "fifo.pdf" << "не звичайний файл";
    QTest::newRow("300 MB")                  << "huge.pdf" << "більше за 16 МБ не читано";
    QTest::newRow("a file whose size reads 0") << "/proc/self/maps" << "це не документ PDF";
    QTest::newRow("unreadable")              << "locked.pdf" << "немає дозволу читати";
    // clang-format on
}

void TestSheetRecord::files()
{
    QFETCH(QString, file);
    QFETCH(QString, wanted);
    if (file == QStringLiteral("locked.pdf") && geteuid() == 0)
        QSKIP("root reads a file whatever its permissions");
    QTemporaryDir folder;
    const Calculation filed = Filed();
    const QString path = file.startsWith(u'/') ? file : folder.filePath(file);
    QFile sheet(folder.filePath(QStringLiteral("sheet.pdf")));
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write(SheetPdf(filed, SheetXmp(RecordOf(filed))));
    sheet.close();
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.pdf")));
    QVERIFY(mkfifo(QFile::encodeName(folder.filePath("fifo.pdf")).constData(), 0600) == 0);
    QFile huge(folder.filePath(QStringLiteral("huge.pdf")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    huge.write("%PDF-1.4\n");
    QVERIFY(huge.resize(300LL * 1024 * 1024)); // sparse: no disk taken
    huge.close();
    QVERIFY(QFile::copy(sheet.fileName(), folder.filePath(QStringLiteral("locked.pdf"))));
    QVERIFY(QFile::setPermissions(folder.filePath(QStringLiteral("locked.pdf")), {}));

    const SheetReading read = ReadSheetFile(path);
    if (wanted.isEmpty()) {
        QVERIFY2(read.Record, qPrintable(read.Failure));
        return;
    }
    QVERIFY(!read.Record);
    QVERIFY2(
        read.Failure.startsWith(QStringLiteral("Не вдалося відкрити протокол «%1»: ").arg(path)),
        qPrintable(read.Failure));
    QVERIFY2(read.Failure.contains(wanted), qPrintable(read.Failure));
    QVERIFY(read.Failure.endsWith(QStringLiteral("У вікні нічого не змінено.")));
}

// What the window says after Calculate: which results differ, and why they may.
void TestSheetRecord::comparison()
{
    const Calculation now = Filed();
    SheetRecord filed = RecordOf(now);
    QVERIFY(CompareResults(filed, now).empty());
    filed.Results[0] = QStringLiteral("= 0,101 мм");
    filed.Results[8] = QStringLiteral("= 0,0190 мм");
    const std::vector<ResultDifference> differences = CompareResults(filed, now);
    QCOMPARE(differences.size(), std::size_t(2));
    QCOMPARE(differences[0].Index, std::size_t(0));
    QCOMPARE(differences[1].Index, std::size_t(8));
    const QString text = ComparisonText(filed, now);
    QVERIFY2(
        text.startsWith(QStringLiteral("Результати відрізняються від протоколу «Іваненко І. І. "
                                       "цех 3 верстат 16К20 <&> \"х\"», розрахованого "
                                       "16.12.2026 09:30:12 (2 з 9):")),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("• Допуск T: у протоколі = 0,101 мм, тепер = 0,100 мм")),
             qPrintable(text));
    QVERIFY2(
        text.contains(QStringLiteral("• Похибка налагодження εналаг: у протоколі = 0,0190 мм")),
        qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("змінено вручну")), qPrintable(text));
    filed.ProgramVersion = QStringLiteral("0.9.0");
    QVERIFY2(ComparisonText(filed, now)
                 .contains(QStringLiteral("Протокол збережено програмою Vornisk 0.9.0, розраховано "
                                          "версією " VORNISK_VERSION ".")),
             qPrintable(ComparisonText(filed, now)));
    QVERIFY2(OpenedText(filed, QStringLiteral("a.pdf"))
                 .contains(QStringLiteral("Час розрахунку: 16.12.2026 09:30:12")),
             qPrintable(OpenedText(filed, QStringLiteral("a.pdf"))));
}

QTEST_MAIN(TestSheetRecord)
#include "tst_sheet_record.moc"

#include "ExportTestSupport.h"
#include "export/SetupSheet.h"
#include "export/SheetRecord.h"
#include "export/SheetRecordFields.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kIdentification = QStringLiteral("Петренко О. В., цех 3, верстат 16К20");

Calculation Filed()
{
    return Example(kIdentification, ",", SurfaceKind::Internal, {{7, "34,54"}, {17, "3,455e1"}});
}

QString WriteSheet(const QTemporaryDir &folder, const Calculation &calculation)
{
    QImage diagram(1078, 652, QImage::Format_RGB32);
    diagram.fill(Qt::white);
    const QString path = folder.filePath(QStringLiteral("sheet.pdf"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(SetupSheetPdf(MakeSheetContent(calculation, kGenerated), {diagram, 2000.0},
                                 QStringLiteral("Liberation Sans"),
                                 SheetXmp(RecordOf(calculation))));
    return path;
}

QString Qpdf(const QStringList &arguments)
{
    return RunPackagedTool(QStringLiteral("qpdf"), QStringLiteral("qpdf"), arguments);
}

} // namespace

// The sheet's record as other tools see it, and after they rewrite the file.
class TestSheetInterop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exiftoolListsTheRecord();
    void opensAfterQpdf_data();
    void opensAfterQpdf();
};

void TestSheetInterop::exiftoolListsTheRecord()
{
    QTemporaryDir folder;
    const Calculation filed = Filed();
    const QString path = WriteSheet(folder, filed);
    const QString listed = RunPackagedTool(
        QStringLiteral("exiftool"), QStringLiteral("libimage-exiftool-perl"),
        {QStringLiteral("-XMP:all"), QStringLiteral("-a"), QStringLiteral("-G1"),
         QStringLiteral("-s"), QStringLiteral("-charset"), QStringLiteral("UTF8"), path});
    // "[XMP-vornisk]   Edit21 : 34,50": every field of the record, by its group and name.
    for (const RecordField &field : RecordFields()) {
        const QRegularExpression line(
            QStringLiteral("^\\[XMP-vornisk\\]\\s+%1\\s+: ").arg(field.Key),
            QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
        QVERIFY2(line.match(listed).hasMatch(), qPrintable(field.Key + u'\n' + listed));
    }
    const auto has = [&listed](const QString &group, const QString &name, const QString &value) {
        const QRegularExpression line(QStringLiteral("^\\[%1\\]\\s+%2\\s+: %3$")
                                          .arg(group, name, QRegularExpression::escape(value)),
                                      QRegularExpression::MultilineOption);
        return line.match(listed).hasMatch();
    };
    QVERIFY2(has("XMP-vornisk", "Edit23", kIdentification), qPrintable(listed));
    QVERIFY2(has("XMP-vornisk", "Edit17", "3,455e1"), qPrintable(listed));
    QVERIFY2(has("XMP-vornisk", "Edit21", "34,50"), qPrintable(listed));
    QVERIFY2(has("XMP-vornisk", "ComboBox1", "внутрішня"), qPrintable(listed));
    QVERIFY2(has("XMP-dc", "Title", kIdentification), qPrintable(listed));
    QVERIFY2(has("XMP-xmp", "CreatorTool", "Vornisk " VORNISK_VERSION), qPrintable(listed));
    // The calculation's moment, as exiftool writes a date: "2026:12:16 09:30:12Z" or "…+02:00".
    const QDateTime moment = LocalTime(filed.Made);
    const int offset = moment.offsetFromUtc();
    const QString zone = offset == 0
                             ? QStringLiteral("Z")
                             : QStringLiteral("%1%2:%3")
                                   .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                                   .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
                                   .arg(std::abs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
    QVERIFY2(
        has("XMP-xmp", "CreateDate", moment.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")) + zone),
        qPrintable(listed));
}

void TestSheetInterop::opensAfterQpdf_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("object streams") << QStringList{"--object-streams=generate"};
    QTest::newRow("linearized") << QStringList{"--linearize"};
}

// Rewritten by qpdf, the sheet still opens with the same record, and its page
// reads as before.
void TestSheetInterop::opensAfterQpdf()
{
    QFETCH(QStringList, options);
    QTemporaryDir folder;
    const Calculation filed = Filed();
    const QString path = WriteSheet(folder, filed);
    const QString rewritten = folder.filePath(QStringLiteral("rewritten.pdf"));
    Qpdf(options + QStringList{path, rewritten});
    const QString check = Qpdf({QStringLiteral("--check"), rewritten});
    QVERIFY2(check.contains(QStringLiteral("No syntax or stream encoding errors")),
             qPrintable(check));
    if (options.contains(QStringLiteral("--linearize")))
        QVERIFY2(check.contains(QStringLiteral("File is linearized")), qPrintable(check));
    else
        QVERIFY2(RunPdfTool(QStringLiteral("pdfinfo"), {rewritten})
                     .contains(QStringLiteral("PDF version:")),
                 "pdfinfo reads the rewritten file");

    const SheetReading read = ReadSheetFile(rewritten);
    QVERIFY2(read.Record, qPrintable(read.Failure));
    QVERIFY(SameInputs(read.Record->Inputs, filed.Inputs));
    QCOMPARE(read.Record->Made, filed.Made);
    QVERIFY(CompareResults(*read.Record, filed).empty());

    const auto text = [](const QString &pdf) {
        return RunPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, "-"});
    };
    QVERIFY(text(path).contains(kIdentification));
    QCOMPARE(text(rewritten), text(path));
}

QTEST_MAIN(TestSheetInterop)
#include "tst_sheet_interop.moc"

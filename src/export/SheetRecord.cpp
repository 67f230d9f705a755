#include "export/SheetRecord.h"

#include "calc/Inputs.h"
#include "export/ProgramInfo.h"
#include "export/RecordText.h"
#include "export/SheetContent.h"
#include "export/SheetRecordFields.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <string>

namespace {

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool XmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether XML 1.0 can carry every character of the text.
bool XmlCarries(const QByteArray &utf8)
{
    const QString text = QString::fromUtf8(utf8);
    if (text.toUtf8() != utf8)
        return false; // not UTF-8 as it stands
    const QList<uint> characters = text.toUcs4();
    return std::all_of(characters.begin(), characters.end(), XmlCharacter);
}

// For the fields other tools show: what XML cannot carry becomes U+FFFD.
QByteArray XmlShown(const QString &text)
{
    std::u32string shown;
    for (const char32_t c : text.toUcs4())
        shown += XmlCharacter(c) ? c : U'\uFFFD';
    return QString::fromUcs4(shown.data(), static_cast<qsizetype>(shown.size())).toUtf8();
}

QByteArray Escaped(const QByteArray &utf8)
{
    QByteArray out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            // A parser reads a carriage return as a line feed; a reference stays one.
            out += "&#13;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A property of the record. A text that XML cannot carry (a control
// character pasted into the identification) goes as base64, exactly.
QByteArray Property(const QString &key, const QByteArray &utf8)
{
    const QByteArray name = (kRecordPrefix + u':' + key).toUtf8();
    if (XmlCarries(utf8))
        return "   <" + name + '>' + Escaped(utf8) + "</" + name + ">\n";
    return "   <" + name + " rdf:datatype=\"http://www.w3.org/2001/XMLSchema#base64Binary\">" +
           utf8.toBase64() + "</" + name + ">\n";
}

QByteArray Boolean(bool value)
{
    return value ? "True" : "False";
}

QDateTime MomentOf(const SheetRecord &record)
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(record.Made.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count(), Qt::OffsetFromUTC, record.OffsetSeconds);
}

QByteArray FieldValue(const SheetRecord &record, const RecordField &field)
{
    switch (field.Kind) {
    case RecordFieldKind::Format:
        return QByteArray::number(kRecordFormat);
    case RecordFieldKind::Version:
        return record.ProgramVersion.toUtf8();
    case RecordFieldKind::Moment:
        return MomentOf(record).toString(Qt::ISODateWithMs).toUtf8();
    case RecordFieldKind::Edit: {
        const std::string &text = record.Inputs.Text[static_cast<std::size_t>(field.Index)];
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    }
    case RecordFieldKind::Kind:
        return IsInternal(record.Inputs.Kind) ? QByteArray("внутрішня") : QByteArray("зовнішня");
    case RecordFieldKind::Row: {
        const int edit = field.Index; // the edit of the row the box switches
        return Boolean(record.Inputs.Enabled[static_cast<std::size_t>(edit)]);
    }
    case RecordFieldKind::Separator:
        return record.Separator.toUtf8();
    case RecordFieldKind::Result:
        return record.Results[static_cast<std::size_t>(field.Index)].toUtf8();
    case RecordFieldKind::Confirmed:
        return Boolean(record.Confirmed);
    case RecordFieldKind::Verdict:
        return record.Verdict.toUtf8();
    }
    return {};
}

// The number of a result as shown, with a point: "= 0,100 мм" → "0.100".
QString ResultNumber(const QString &shown, const QString &separator)
{
    QString number = shown;
    if (number.startsWith(QStringLiteral("= ")))
        number.remove(0, 2);
    if (number.endsWith(QStringLiteral(" мм")))
        number.chop(3);
    if (!separator.isEmpty())
        number.replace(separator, QStringLiteral("."));
    return number;
}

QString ResultName(std::size_t index)
{
    return QString::fromUtf8(kShownResults[index].Name) + u' ' +
           QString::fromUtf8(kShownResults[index].Symbol);
}

} // namespace

const std::vector<RecordField> &RecordFields()
{
    static const std::vector<RecordField> fields = [] {
        std::vector<RecordField> all{{QStringLiteral("Format"), RecordFieldKind::Format},
                                     {QStringLiteral("ProgramVersion"), RecordFieldKind::Version},
                                     {QStringLiteral("Calculated"), RecordFieldKind::Moment}};
        for (const InputDefinition &input : kInputs) {
            const QString control = Utf8(input.Control);
            if (input.Role == InputRole::SurfaceKind)
                all.push_back({control, RecordFieldKind::Kind});
            else
                all.push_back({control, RecordFieldKind::Edit, input.Edit});
        }
        // A box by the edit of the row it switches.
        for (const SeriesDefinition &series : kSeries) {
            for (int row = kRequiredRows + 1; row <= kRows; ++row)
                all.push_back({QStringLiteral("CheckBox%1").arg(ToggleOf(series.Number, row)),
                               RecordFieldKind::Row, MeasurementInput(series.Number, row).Edit});
        }
        all.push_back({QStringLiteral("DecimalSeparator"), RecordFieldKind::Separator});
        for (std::size_t i = 0; i < kShownResults.size(); ++i)
            all.push_back({QString::fromLatin1(kShownResults[i].Label), RecordFieldKind::Result,
                           static_cast<int>(i)});
        all.push_back({QStringLiteral("Confirmed"), RecordFieldKind::Confirmed});
        all.push_back({QStringLiteral("Verdict"), RecordFieldKind::Verdict});
        return all;
    }();
    return fields;
}

SheetRecord RecordOf(const Calculation &calculation)
{
    SheetRecord record;
    record.Inputs = calculation.Inputs;
    record.Inputs.Kind = calculation.Kind;
    record.Made = calculation.Made;
    record.OffsetSeconds = LocalTime(calculation.Made).offsetFromUtc();
    record.ProgramVersion = ProgramVersion();
    record.Separator = Utf8(calculation.Separator);
    for (std::size_t i = 0; i < calculation.Results.size(); ++i)
        record.Results[i] = Utf8(calculation.Results[i].Text);
    const SheetContent sheet = MakeSheetContent(calculation, QDateTime());
    record.Confirmed = sheet.Verdict.Confirmed;
    record.Verdict = PlainFromMarked(sheet.Verdict.Closing);
    return record;
}

QByteArray SheetXmp(const SheetRecord &record)
{
    const QString identification =
        RecordIdentification(record.Inputs.TextOf(IdentificationInput()));
    const QDateTime moment = MomentOf(record);
    QByteArray xmp = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                     "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                     " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                     "  <rdf:Description rdf:about=\"\"\n"
                     "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                     "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                     "    xmlns:" +
                     kRecordPrefix.toUtf8() + "=\"" + kRecordNamespace.toUtf8() + "\">\n";
    xmp += "   <dc:format>application/pdf</dc:format>\n";
    xmp += "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" +
           Escaped(XmlShown(identification)) + "</rdf:li></rdf:Alt></dc:title>\n";
    xmp += "   <xmp:CreatorTool>" +
           Escaped(XmlShown(ProgramName() + u' ' + record.ProgramVersion)) + "</xmp:CreatorTool>\n";
    xmp += "   <xmp:CreateDate>" + moment.toString(Qt::ISODate).toUtf8() + "</xmp:CreateDate>\n";
    for (const RecordField &field : RecordFields())
        xmp += Property(field.Key, FieldValue(record, field));
    xmp += "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
    // Room for a tool that edits the packet in place.
    for (int line = 0; line < 20; ++line)
        xmp += QByteArray(99, ' ') + '\n';
    xmp += "<?xpacket end=\"w\"?>";
    return xmp;
}

bool SameInputs(const InputSnapshot &a, const InputSnapshot &b)
{
    if (a.Kind != b.Kind)
        return false;
    for (const InputDefinition &input : kInputs) {
        if (input.Edit == 0)
            continue;
        const auto edit = static_cast<std::size_t>(input.Edit);
        if (a.Text[edit] != b.Text[edit] ||
            (input.Optional() && a.Enabled[edit] != b.Enabled[edit]))
            return false;
    }
    return true;
}

std::vector<ResultDifference> CompareResults(const SheetRecord &filed, const Calculation &now)
{
    std::vector<ResultDifference> differences;
    const QString separator = Utf8(now.Separator);
    for (std::size_t i = 0; i < now.Results.size(); ++i) {
        const QString shown = Utf8(now.Results[i].Text);
        if (ResultNumber(filed.Results[i], filed.Separator) != ResultNumber(shown, separator))
            differences.push_back({i, filed.Results[i], shown});
    }
    return differences;
}

QString OpenedText(const SheetRecord &record, const QString &fileName)
{
    return QStringLiteral("Відкрито протокол налагодження «%1».\n\n"
                          "Ідентифікаційні дані: %2\n"
                          "%3 %4\n"
                          "Збережено програмою %5 %6.\n\n"
                          "Вихідні дані, увімкнені рядки й вид поверхні тепер такі, як у "
                          "протоколі; результати приховано, а те, що було введено до того, "
                          "поверне Ctrl+Z. Натисніть «Розрахувати», щоб порівняти результати "
                          "з протоколом.")
        .arg(fileName, RecordIdentification(record.Inputs.TextOf(IdentificationInput())),
             kCalculatedLabel, RecordTime(MomentOf(record)), ProgramName(), record.ProgramVersion);
}

QString ComparisonText(const SheetRecord &record, const Calculation &now)
{
    const QString identification =
        RecordIdentification(record.Inputs.TextOf(IdentificationInput()));
    const QString moment = RecordTime(MomentOf(record));
    const std::vector<ResultDifference> differences = CompareResults(record, now);
    if (differences.empty())
        return QStringLiteral("Усі дев’ять результатів збігаються з протоколом «%1», "
                              "розрахованим %2.")
            .arg(identification, moment);
    QString text = QStringLiteral("Результати відрізняються від протоколу «%1», розрахованого %2 "
                                  "(%3 з 9):")
                       .arg(identification, moment)
                       .arg(differences.size());
    for (const ResultDifference &d : differences)
        text += QStringLiteral("\n• %1: у протоколі %2, тепер %3")
                    .arg(ResultName(d.Index), d.Filed, d.Now);
    if (record.ProgramVersion != ProgramVersion())
        text += QStringLiteral("\n\nПротокол збережено програмою %1 %2, розраховано версією %3.")
                    .arg(ProgramName(), record.ProgramVersion, ProgramVersion());
    else
        text += QStringLiteral("\n\nПротокол збережено цією самою версією програми (%1): його "
                               "результати, найімовірніше, змінено вручну.")
                    .arg(ProgramVersion());
    return text;
}

#include "calc/ConvertInput.h"
#include "calc/Inputs.h"
#include "export/SheetRecord.h"
#include "export/SheetRecordFields.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cerrno>
#include <chrono>
#include <map>
#include <set>

namespace {

const QString kRdf = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QString kBase64 = QStringLiteral("http://www.w3.org/2001/XMLSchema#base64Binary");
constexpr qsizetype kHeaderRoom = 1024; // where a PDF's header and its %%EOF may stand
constexpr int kNamesShown = 5;          // of a list of missing or unknown fields
constexpr int kEarliestYear = 1900;
constexpr int kLatestYear = 2200;

SheetReading Failed(const QString &why)
{
    return {std::nullopt, why};
}

QString Utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString Names(QStringList names)
{
    if (names.size() > kNamesShown) {
        const auto more = names.size() - kNamesShown;
        names = names.mid(0, kNamesShown);
        names << QStringLiteral("ще %1").arg(more);
    }
    return names.join(QStringLiteral(", "));
}

// The packets of a PDF, last first; a packet begins with "<?xpacket begin="
// and ends after "<?xpacket end=…?>".
struct Packet
{
    QByteArrayView Bytes;
    bool Whole = false;
};

std::optional<Packet> LastRecordPacket(QByteArrayView pdf)
{
    const QByteArrayView begin("<?xpacket begin=");
    const QByteArrayView end("<?xpacket end=");
    const QByteArray ns = kRecordNamespace.toUtf8();
    qsizetype before = pdf.size();
    while (before > 0) {
        const qsizetype start = pdf.lastIndexOf(begin, before - 1);
        if (start < 0)
            break;
        const qsizetype last = pdf.indexOf(end, start);
        const qsizetype close = last < 0 ? -1 : pdf.indexOf(QByteArrayView("?>"), last);
        const QByteArrayView packet =
            close < 0 ? pdf.sliced(start) : pdf.sliced(start, close + 2 - start);
        if (packet.indexOf(QByteArrayView(ns)) >= 0)
            return Packet{packet, close >= 0};
        before = start;
    }
    return std::nullopt;
}

// A sheet saved before sheets carried their record: Qt wrote the program as
// the document's creator, in UTF-16 as it writes every text of the Info dictionary.
bool OlderSheet(QByteArrayView pdf)
{
    QByteArray creator;
    for (const char c : QByteArrayView("Vornisk")) {
        creator += '\0';
        creator += c;
    }
    return pdf.indexOf(QByteArrayView(creator)) >= 0 || pdf.indexOf("(Vornisk ") >= 0;
}

// The fields of our namespace, as elements of an rdf:Description or as its
// attributes. Anything else of the packet is another tool's business.
struct Fields
{
    std::map<QString, QByteArray> Values;
    QStringList Repeated;
    QString Failure;
};

void Put(Fields &fields, const QString &key, QByteArray value)
{
    if (fields.Values.count(key) != 0)
        fields.Repeated << key;
    fields.Values[key] = std::move(value);
}

Fields ParsePacket(QByteArrayView packet)
{
    Fields fields;
    QXmlStreamReader xml(packet.toByteArray());
    int depth = 0;
    std::vector<int> descriptionDepths;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            fields.Failure = QStringLiteral("запис містить оголошення XML, яких протокол не має");
            return fields;
        }
        if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (!descriptionDepths.empty() && descriptionDepths.back() == depth) {
                descriptionDepths.pop_back();
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const bool inDescription =
            !descriptionDepths.empty() && descriptionDepths.back() == depth - 1;
        if (xml.namespaceUri() == kRdf && xml.name() == QStringLiteral("Description")) {
            descriptionDepths.push_back(depth);
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                if (a.namespaceUri() == kRecordNamespace)
                    Put(fields, a.name().toString(), a.value().toUtf8());
            }
        } else if (xml.namespaceUri() == kRecordNamespace) {
            if (!inDescription) {
                fields.Failure =
                    QStringLiteral("поле %1 стоїть не там, де його пише програма").arg(xml.name());
                return fields;
            }
            const QString key = xml.name().toString();
            QString datatype;
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                if (a.namespaceUri() == kRdf && a.name() == QStringLiteral("datatype"))
                    datatype = a.value().toString();
                else if (a.qualifiedName() != QStringLiteral("xml:lang"))
                    datatype = QStringLiteral("?");
            }
            const QString text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (xml.hasError())
                break;
            QByteArray value = text.toUtf8();
            if (datatype == kBase64) {
                auto decoded =
                    QByteArray::fromBase64Encoding(value, QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded) {
                    fields.Failure = QStringLiteral("поле %1 пошкоджено").arg(key);
                    return fields;
                }
                value = *decoded;
            } else if (!datatype.isEmpty()) {
                fields.Failure =
                    QStringLiteral("поле %1 записано не так, як його пише програма").arg(key);
                return fields;
            }
            Put(fields, key, value);
            continue; // its end is read
        }
        ++depth;
    }
    if (xml.hasError())
        fields.Failure = QStringLiteral("запис пошкоджено: його XML уривається або зіпсований "
                                        "(рядок %1)")
                             .arg(xml.lineNumber());
    return fields;
}

bool Boolean(const QByteArray &value, bool &result)
{
    result = value == "True";
    return result || value == "False";
}

// A result as FormatResult shows it: "= 0,100 мм", "= -0,0050 мм".
bool ShownResult(const QString &text, const QString &separator)
{
    const QRegularExpression shown(
        QStringLiteral("^= -?[0-9]+(%1[0-9]+)? мм$").arg(QRegularExpression::escape(separator)));
    return shown.match(text).hasMatch();
}

bool GoodSeparator(const QString &separator)
{
    if (separator.isEmpty() || separator.size() > 4)
        return false;
    for (const QChar c : separator) {
        if (c.isDigit() || c.isSpace() || c == u'-' || c == u'=' ||
            c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString InputName(const InputDefinition &input)
{
    return Utf8(SpokenName(input));
}

// Why an input of a used row would not pass Calculate; empty when it would.
QString InputProblem(const InputDefinition &input, const std::string &text)
{
    if (input.Role == InputRole::Identification)
        return text.empty() ? QStringLiteral("ідентифікаційні дані порожні") : QString();
    const ConversionResult converted = ConvertInput(text);
    if (converted.Code != 0 || converted.Overflow)
        return QStringLiteral("«%1» у полі «%2» — не число, яке приймає розрахунок")
            .arg(Utf8(text), InputName(input));
    if (converted.Value < input.Lower || converted.Value > input.Upper)
        return QStringLiteral("«%1» у полі «%2» поза межами %3")
            .arg(Utf8(text), InputName(input), Utf8(input.ShownRange));
    return {};
}

// The record from its fields, checked as Calculate would check the inputs.
SheetReading Build(const std::map<QString, QByteArray> &values)
{
    SheetRecord record;
    const auto value = [&values](const RecordField &field) { return values.at(field.Key); };
    for (const RecordField &field : RecordFields()) {
        const QByteArray v = value(field);
        const QString text = QString::fromUtf8(v);
        switch (field.Kind) {
        case RecordFieldKind::Format:
            if (v != QByteArray::number(kRecordFormat)) {
                bool number = false;
                const int format = text.toInt(&number);
                if (number && format > kRecordFormat)
                    return Failed(QStringLiteral("запис має новіший формат (%1), ніж знає ця "
                                                 "версія програми; відкрийте його новішою")
                                      .arg(format));
                return Failed(QStringLiteral("невідомий формат запису «%1»").arg(text));
            }
            break;
        case RecordFieldKind::Version:
            if (text.isEmpty() || text.size() > 64)
                return Failed(QStringLiteral("у записі немає версії програми"));
            record.ProgramVersion = text;
            break;
        case RecordFieldKind::Moment: {
            static const QRegularExpression iso(QStringLiteral(
                "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d{3})?(Z|[+-]\\d\\d:\\d\\d)$"));
            const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
            // Years the calculation's clock can hold, and more than a calculation needs.
            if (!iso.match(text).hasMatch() || !moment.isValid() ||
                moment.toUTC().date().year() < kEarliestYear ||
                moment.toUTC().date().year() > kLatestYear)
                return Failed(QStringLiteral("час розрахунку «%1» — не дата й час між %2 і %3 "
                                             "роками")
                                  .arg(text)
                                  .arg(kEarliestYear)
                                  .arg(kLatestYear));
            record.Made = CalculationTime(std::chrono::milliseconds(moment.toMSecsSinceEpoch()));
            record.OffsetSeconds = moment.offsetFromUtc();
            break;
        }
        case RecordFieldKind::Edit:
            record.Inputs.Text[static_cast<std::size_t>(field.Index)] = v.toStdString();
            break;
        case RecordFieldKind::Kind:
            if (text == QStringLiteral("зовнішня"))
                record.Inputs.Kind = SurfaceKind::External;
            else if (text == QStringLiteral("внутрішня"))
                record.Inputs.Kind = SurfaceKind::Internal;
            else
                return Failed(
                    QStringLiteral("вид поверхні «%1» — ні «зовнішня», ні «внутрішня»").arg(text));
            break;
        case RecordFieldKind::Row: {
            bool on = false;
            if (!Boolean(v, on))
                return Failed(
                    QStringLiteral("поле %1 («%2») — ні True, ні False").arg(field.Key, text));
            record.Inputs.Enabled[static_cast<std::size_t>(field.Index)] = on;
            break;
        }
        case RecordFieldKind::Separator:
            if (!GoodSeparator(text))
                return Failed(
                    QStringLiteral("десятковий знак «%1» — не десятковий знак").arg(text));
            record.Separator = text;
            break;
        case RecordFieldKind::Result:
            if (!ShownResult(text, record.Separator))
                return Failed(
                    QStringLiteral("результат %1 («%2») — не число в міліметрах")
                        .arg(QString::fromUtf8(
                                 kShownResults[static_cast<std::size_t>(field.Index)].Symbol),
                             text));
            record.Results[static_cast<std::size_t>(field.Index)] = text;
            break;
        case RecordFieldKind::Confirmed:
            if (!Boolean(v, record.Confirmed))
                return Failed(QStringLiteral("висновок («%1») — ні True, ні False").arg(text));
            break;
        case RecordFieldKind::Verdict:
            record.Verdict = text;
            break;
        }
    }
    // Every other value of the record is known now: the rows and the inputs.
    for (const SeriesDefinition &series : kSeries) {
        bool before = true;
        for (int row = kRequiredRows + 1; row <= kRows; ++row) {
            const InputDefinition &input = MeasurementInput(series.Number, row);
            const bool on = record.Inputs.Uses(input);
            if (on && !before)
                return Failed(QStringLiteral("у серії %1 увімкнено рядок %2, хоча рядок %3 "
                                             "вимкнено")
                                  .arg(series.Number)
                                  .arg(row)
                                  .arg(row - 1));
            if (!on && !record.Inputs.TextOf(input).empty())
                return Failed(QStringLiteral("рядок %1 серії %2 вимкнено, а в ньому є текст")
                                  .arg(row)
                                  .arg(series.Number));
            before = on;
        }
    }
    for (const InputDefinition &input : kInputs) {
        if (input.Edit == 0 || !record.Inputs.Uses(input))
            continue;
        const QString problem = InputProblem(input, record.Inputs.TextOf(input));
        if (!problem.isEmpty())
            return Failed(problem);
    }
    return {record, {}};
}

} // namespace

SheetReading ReadSheetRecord(QByteArrayView pdf)
{
    if (pdf.first(std::min(pdf.size(), kHeaderRoom)).indexOf("%PDF-") < 0)
        return Failed(QStringLiteral("це не документ PDF"));
    const std::optional<Packet> packet = LastRecordPacket(pdf);
    if (!packet) {
        if (OlderSheet(pdf))
            return Failed(QStringLiteral("цей протокол збережено раніше, ніж програма почала "
                                         "записувати в протокол його вихідні дані, тож їх "
                                         "доведеться ввести з аркуша"));
        return Failed(QStringLiteral("це не протокол налагодження Vornisk: у ньому немає запису "
                                     "розрахунку"));
    }
    if (!packet->Whole)
        return Failed(QStringLiteral("запис розрахунку уривається: файл обрізано або пошкоджено"));
    if (pdf.last(std::min(pdf.size(), kHeaderRoom)).indexOf("%%EOF") < 0)
        return Failed(QStringLiteral("документ уривається: файл обрізано або пошкоджено"));

    const Fields fields = ParsePacket(packet->Bytes);
    if (!fields.Failure.isEmpty())
        return Failed(fields.Failure);
    std::set<QString> known;
    QStringList missing;
    for (const RecordField &field : RecordFields()) {
        known.insert(field.Key);
        if (fields.Values.count(field.Key) == 0)
            missing << field.Key;
    }
    QStringList unknown;
    for (const auto &[key, value] : fields.Values) {
        if (known.count(key) == 0)
            unknown << key;
    }
    if (!missing.isEmpty())
        return Failed(QStringLiteral("у записі розрахунку бракує полів: %1").arg(Names(missing)));
    if (!unknown.isEmpty())
        return Failed(QStringLiteral("у записі розрахунку є поля, яких програма не пише: %1")
                          .arg(Names(unknown)));
    if (!fields.Repeated.isEmpty())
        return Failed(QStringLiteral("у записі розрахунку поля записано двічі: %1")
                          .arg(Names(fields.Repeated)));
    return Build(fields.Values);
}

SheetReading ReadSheetFile(const QString &path)
{
    const QFileInfo info(path);
    const auto failed = [&path](const QString &why) {
        return Failed(QStringLiteral("Не вдалося відкрити протокол «%1»: %2. У вікні нічого не "
                                     "змінено.")
                          .arg(QDir::toNativeSeparators(path), why));
    };
    const QString gone = QStringLiteral("файлу немає (його могли перейменувати, перенести чи "
                                        "видалити)");
    if (!info.exists())
        return failed(gone);
    if (info.isDir())
        return failed(QStringLiteral("це тека, а не файл"));
    if (!info.isFile())
        return failed(QStringLiteral("це не звичайний файл, а пристрій, канал чи сокет, і з нього "
                                     "нічого не читано"));
    const QString tooLarge = QStringLiteral("файл більший за %1 МБ, а протокол налагодження "
                                            "набагато менший; більше за %1 МБ не читано")
                                 .arg(kLargestSheet / (1024 * 1024));
    if (info.size() > kLargestSheet)
        return failed(tooLarge);
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        if (errno == ENOENT)
            return failed(gone);
        if (errno == EACCES || errno == EPERM)
            return failed(QStringLiteral("немає дозволу читати цей файл"));
        return failed(QStringLiteral("системна помилка (%1)").arg(file.errorString()));
    }
    // A file that grows while it is read is still read only so far.
    const QByteArray bytes = file.read(kLargestSheet + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(QStringLiteral("файл не прочитався до кінця (%1)").arg(file.errorString()));
    if (bytes.size() > kLargestSheet)
        return failed(tooLarge);
    SheetReading reading = ReadSheetRecord(bytes);
    if (!reading.Record)
        return failed(reading.Failure);
    return reading;
}

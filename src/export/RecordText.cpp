/*
 * Turns typed text and the program's marked text into strings fit for a record. Typed text is
 * reduced to one line, a blank one becoming a dash; marked text becomes plain text or, run by run,
 * escaped HTML.
 */
#include "export/RecordText.h"

#include "calc/MarkedText.h"

namespace {

QString Utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString OneLine(const QString &text)
{
    QString line = text;
    // simplified() joins white space only, so a DEL would survive it; made a space first, "A",
    // DEL, "B" ends as "A B".
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line.simplified();
}

QString RecordIdentification(const std::string &typed)
{
    const QString line = OneLine(Utf8(typed));
    return line.isEmpty() ? QStringLiteral("—") : line;
}

QString PlainFromMarked(const QString &marked)
{
    return Utf8(PlainText(marked.toStdString()));
}

QString HtmlFromMarked(const QString &marked)
{
    QString html;
    for (const TextRun &run : Runs(marked.toStdString())) {
        QString text = Utf8(run.Text);
        if (run.Bar) {
            // As in the plain text: a combining macron after each character.
            QString barred;
            for (const QChar c : text) {
                barred += c;
                // A character beyond 16 bits is two QChars; a macron after the first would split
                // the pair.
                if (!c.isHighSurrogate())
                    barred += QChar(0x0304);
            }
            text = barred;
        }
        // After the bars, which would land inside entities such as &lt;, and before the tags,
        // which must stay tags.
        text = text.toHtmlEscaped();
        if (run.Level == RunLevel::Subscript)
            html += QStringLiteral("<sub>%1</sub>").arg(text);
        else if (run.Level == RunLevel::Superscript)
            html += QStringLiteral("<sup>%1</sup>").arg(text);
        else
            html += text;
    }
    return html;
}

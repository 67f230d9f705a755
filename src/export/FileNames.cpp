#include "export/FileNames.h"

#include "export/RecordText.h"

namespace {

constexpr qsizetype kIdentificationCharacters = 60;
constexpr qsizetype kLongestNameBytes = 255;

// Windows, macOS and the FAT of a memory stick refuse these; Linux only the slash.
bool Refused(QChar c)
{
    return QStringLiteral("/\\:*?\"<>|").contains(c);
}

// At most `count` characters (a surrogate pair is one).
QString FirstCharacters(const QString &text, qsizetype count)
{
    qsizetype end = 0;
    for (qsizetype taken = 0; end < text.size() && taken < count; ++taken)
        end += text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

QString Name(const QString &what, const QString &who, const QDate &day, const QString &suffix)
{
    QString name = what;
    if (!who.isEmpty())
        name += u' ' + who;
    return name + u' ' + day.toString(QStringLiteral("yyyy-MM-dd")) + u'.' + suffix;
}

} // namespace

QString SuggestedFileName(const QString &what, const QString &identification, const QDate &day,
                          const QString &suffix)
{
    QString who = OneLine(identification);
    for (QChar &c : who) {
        if (Refused(c))
            c = u'_';
    }
    who = FirstCharacters(who, kIdentificationCharacters).trimmed();
    // Characters of four bytes could still make the name too long for the disk.
    while (!who.isEmpty() && Name(what, who, day, suffix).toUtf8().size() > kLongestNameBytes) {
        who.chop(who.size() > 1 && who.back().isLowSurrogate() ? 2 : 1);
        who = who.trimmed();
    }
    return Name(what, who, day, suffix);
}

QString PathWithSuffix(const QString &path, const QString &suffix)
{
    const QString ending = u'.' + suffix;
    if (path.isEmpty() || path.endsWith(ending, Qt::CaseInsensitive))
        return path;
    return path + ending;
}

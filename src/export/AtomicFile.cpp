/*
 * Saves bytes through QSaveFile and turns a failure into a message for the user. Open, write and
 * commit run in that order, each only if the one before succeeded, and the first failure's errno
 * is kept for Reason to put into words.
 */
#include "export/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace {

// The reason in the user's words. errno is read right after the failing step;
// QSaveFile leaves it as the system set it.
QString Reason(int error, const QFileInfo &target, const QString &systemText)
{
    const QString folder = QDir::toNativeSeparators(target.absolutePath());
    // Checked before the error code, so a missing folder is named whatever errno says.
    if (!QFileInfo(target.absolutePath()).isDir())
        return QStringLiteral("теки «%1» немає").arg(folder);
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("немає дозволу на запис у теку «%1»").arg(folder);
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("на диску не вистачає місця");
    case ENAMETOOLONG:
        return QStringLiteral("задовга назва файлу");
    case EISDIR:
        return QStringLiteral("під цією назвою вже є тека");
    default:
        break;
    }
    return QStringLiteral("системна помилка (%1)").arg(systemText);
}

} // namespace

QString WriteFileAtomically(const QString &path, const QByteArray &data)
{
    const QFileInfo target(path);
    QSaveFile file(path);
    // Never fall back to writing the old file in place.
    file.setDirectWriteFallback(false);
    int error = 0;
    // Cleared so that a step failing without setting errno leaves 0, which ends in the general
    // message with Qt's own text, not in a stale reason.
    errno = 0;
    bool written = file.open(QIODevice::WriteOnly);
    if (!written)
        error = errno;
    // A short write counts as a failure too.
    if (written && file.write(data) != data.size()) {
        error = errno;
        written = false;
    }
    if (written) {
        errno = 0;
        written = file.commit();
        if (!written)
            error = errno;
    } else {
        file.cancelWriting();
    }
    if (written)
        return {};

    // Overrides the recorded code, so a folder at the path is reported as such whichever step
    // failed.
    if (target.isDir())
        error = EISDIR;
    const QString kept = target.exists() && !target.isDir()
                             ? QStringLiteral(" Наявний файл залишився без змін.")
                             : QString();
    // One arg call fills all three places at once, so a "%2" inside a file name is not taken for a
    // placeholder.
    return QStringLiteral("Не вдалося зберегти файл «%1»: %2.%3")
        .arg(QDir::toNativeSeparators(target.absoluteFilePath()),
             Reason(error, target, file.errorString()), kept);
}

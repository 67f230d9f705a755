#include "export/AtomicFile.h"

#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

using platform::FileError;

// The reason in the user's words. The system's error is read right after the
// failing step; QSaveFile leaves it as the system set it.
QString Reason(FileError error, const QFileInfo &target, const QString &systemText)
{
    const QString folder = QDir::toNativeSeparators(target.absolutePath());
    if (!QFileInfo(target.absolutePath()).isDir())
        return QStringLiteral("теки «%1» немає").arg(folder);
    switch (error) {
    case FileError::NoPermission:
        return QStringLiteral("немає дозволу на запис у теку «%1»").arg(folder);
    case FileError::ReadOnlyFileSystem:
        return QStringLiteral("файлова система теки «%1» доступна лише для читання").arg(folder);
    case FileError::NoSpace:
        return QStringLiteral("на диску не вистачає місця");
    case FileError::NameTooLong:
        return QStringLiteral("задовга назва файлу");
    case FileError::IsFolder:
        return QStringLiteral("під цією назвою вже є тека");
    case FileError::None:
    case FileError::Other:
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
    FileError error = FileError::None;
    platform::ClearFileError();
    bool written = file.open(QIODevice::WriteOnly);
    if (!written)
        error = platform::LastFileError();
    if (written && file.write(data) != data.size()) {
        error = platform::LastFileError();
        written = false;
    }
    if (written) {
        platform::ClearFileError();
        written = file.commit();
        if (!written)
            error = platform::LastFileError();
    } else {
        file.cancelWriting();
    }
    if (written)
        return {};

    if (target.isDir())
        error = FileError::IsFolder;
    const QString kept = target.exists() && !target.isDir()
                             ? QStringLiteral(" Наявний файл залишився без змін.")
                             : QString();
    return QStringLiteral("Не вдалося зберегти файл «%1»: %2.%3")
        .arg(QDir::toNativeSeparators(target.absoluteFilePath()),
             Reason(error, target, file.errorString()), kept);
}

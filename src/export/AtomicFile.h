#pragma once

#include <QByteArray>
#include <QString>

// Writes `data` to the file at `path` whole or not at all: the bytes go to a
// new file beside it, which replaces the old one only once everything has
// been written. A file that was there stays as it was when anything fails.
// Returns an empty string on success, else a Ukrainian message with the reason.
QString WriteFileAtomically(const QString &path, const QByteArray &data);

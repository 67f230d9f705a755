#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Runs one of poppler's tools (pdfinfo, pdftotext, pdfimages, pdffonts,
// pdftoppm) and gives what it printed. A missing tool gives a text that no
// check matches and a warning with the package to install, so the test fails
// and says why.
inline QString RunPdfTool(const QString &tool, const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        qWarning("%s is missing; install it with: apt-get install poppler-utils", qPrintable(tool));
        return QStringLiteral("<missing %1>").arg(tool);
    }
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

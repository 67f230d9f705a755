#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Runs a tool of a Debian package and gives what it printed. A missing tool
// gives a text that no check matches and a warning with the package to
// install, so the test fails and says why.
inline QString RunPackagedTool(const QString &tool, const QString &package,
                               const QStringList &arguments)
{
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
        qWarning("%s is missing; install it with: apt-get install %s", qPrintable(tool),
                 qPrintable(package));
        return QStringLiteral("<missing %1>").arg(tool);
    }
    QProcess process;
    process.start(tool, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Whether Debian's tools cannot be run where the test runs: a test built as a
// Windows program (under Wine) finds none, and its build says so. Anywhere
// else a missing tool fails the test.
inline bool LinuxToolsUnreachable()
{
    return qEnvironmentVariableIsSet("VORNISK_NO_LINUX_TOOLS");
}

// One of poppler's tools (pdfinfo, pdftotext, pdfimages, pdffonts, pdftoppm).
inline QString RunPdfTool(const QString &tool, const QStringList &arguments)
{
    return RunPackagedTool(tool, QStringLiteral("poppler-utils"), arguments);
}

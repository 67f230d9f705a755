#include "export/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <unistd.h>

namespace {

// Runs the writing in a mount namespace of its own, where `folder` is a
// read-only bind mount of itself; a user namespace lets anyone make one.
// Empty when the system allows no such namespace.
std::optional<QString> WriteOnReadOnlyFileSystem(const QString &folder, const QString &path)
{
    QProcess writer;
    writer.start(QStringLiteral("unshare"),
                 {QStringLiteral("--user"), QStringLiteral("--map-root-user"),
                  QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral("mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" "
                                 "&& exec \"$2\" \"$3\""),
                  QStringLiteral("sh"), folder, QStringLiteral(VORNISK_WRITE_FILE), path});
    if (!writer.waitForFinished(30000) || writer.exitStatus() != QProcess::NormalExit ||
        writer.exitCode() != 0) {
        qWarning("unshare: %s", writer.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(writer.readAllStandardOutput());
}

} // namespace

// Saving where the file cannot go: the message says why, in the user's words,
// and nothing is left half-written.
class TestWriteFailure : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writeFailure_data();
    void writeFailure();
};

void TestWriteFailure::writeFailure_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::newRow("folder not there")                         << "gone" << false << "теки «";
    QTest::newRow("read-only folder")                         << "read-only" << false << "немає дозволу на запис у теку «";
    QTest::newRow("read-only folder, the file already there") << "read-only" << true << "немає дозволу на запис у теку «";
    QTest::newRow("read-only file system")                    << "read-only fs" << false << "файлова система теки «";
    QTest::newRow("read-only file system, the file there")    << "read-only fs" << true << "файлова система теки «";
    // clang-format on
}

void TestWriteFailure::writeFailure()
{
    QFETCH(QString, situation);
    QFETCH(bool, existing);
    QFETCH(QString, reason);

    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("sheets"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("sheet.pdf"));
    if (existing) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old sheet");
    }
    if (situation == QStringLiteral("gone"))
        QVERIFY(QDir(folder).removeRecursively());

    // The superuser writes anywhere: the write runs as nobody for the folder to be read-only.
    const bool asRoot = ::geteuid() == 0;
    if (situation == QStringLiteral("read-only")) {
        const QFile::Permissions readAndEnter = QFile::ReadOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther;
        QFile::setPermissions(root.path(), readAndEnter | QFile::WriteOwner);
        QFile::setPermissions(folder, readAndEnter);
        if (asRoot)
            QVERIFY(::seteuid(65534) == 0);
    }
    QString message;
    if (situation == QStringLiteral("read-only fs")) {
        const std::optional<QString> said = WriteOnReadOnlyFileSystem(folder, path);
        if (!said)
            QSKIP("this system lets no user make a mount namespace (unshare)");
        message = *said;
        QVERIFY2(message.contains(QStringLiteral("доступна лише для читання")),
                 qPrintable(message));
    } else {
        message = WriteFileAtomically(path, "new sheet");
    }
    if (situation == QStringLiteral("read-only")) {
        if (asRoot)
            QVERIFY(::seteuid(0) == 0);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QVERIFY2(
        message.startsWith(
            QStringLiteral("Не вдалося зберегти файл «%1»: ").arg(QDir::toNativeSeparators(path))),
        qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    // Said without guessing how it came about.
    QVERIFY2(!message.contains(QStringLiteral("могли")), qPrintable(message));
    QCOMPARE(message.contains(QStringLiteral("Наявний файл залишився без змін.")), existing);
    if (existing) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old sheet"));
    }
    // Nothing new left behind: no file, no half-written temporary.
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, existing ? QStringList{"sheet.pdf"} : QStringList{});
}

QTEST_GUILESS_MAIN(TestWriteFailure)
#include "tst_write_failure.moc"

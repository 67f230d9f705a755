/*
 * Checks that no two paths of the source tree differ only in case, since a case-insensitive file
 * system could not hold both. SourceFiles lists the tree and SameButForCase finds the clashes; a
 * data-driven test tries that search on small made-up lists before the real tree is checked.
 */
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QProcess>
#include <QTest>

#include <algorithm>

namespace {

// Every pair of paths, folders included, that a case-insensitive file system
// takes for one, as "a ↔ b". Folded as such systems fold, beyond ASCII.
QStringList SameButForCase(const QStringList &files)
{
    QSet<QString> paths;
    for (const QString &file : files) {
        // Adds each parent folder: a/b/c.txt gives a and a/b. The loop ends when indexOf returns
        // -1. The set keeps a folder shared by many files from clashing with itself.
        for (qsizetype slash = file.indexOf(u'/'); slash > 0; slash = file.indexOf(u'/', slash + 1))
            paths.insert(file.left(slash));
        paths.insert(file);
    }
    QHash<QString, QString> byFolded;
    QStringList clashes;
    QStringList sorted(paths.cbegin(), paths.cend());
    // A QSet has no fixed order, so sorting makes the reports repeatable. Later spellings are
    // paired with the first: README, Readme and readme give two entries, both starting with
    // README.
    sorted.sort();
    for (const QString &path : sorted) {
        const QString folded = path.toCaseFolded();
        if (byFolded.contains(folded))
            clashes << byFolded.value(folded) + QStringLiteral(" ↔ ") + path;
        else
            byFolded.insert(folded, path);
    }
    return clashes;
}

// The files git tracks when the source is a git checkout; otherwise every file
// of the source tree but the build folders.
QStringList SourceFiles()
{
    const QString source = QStringLiteral(VORNISK_SOURCE_DIR);
    QProcess git;
    // With quotePath off git prints names beyond ASCII as they are, not as quoted escapes. The -C
    // makes the paths relative to the source folder, as in the fallback below.
    git.start(QStringLiteral("git"),
              {"-C", source, "-c", "core.quotePath=false", "ls-files", "--cached"});
    if (git.waitForFinished(60000) && git.exitStatus() == QProcess::NormalExit &&
        git.exitCode() == 0) {
        return QString::fromUtf8(git.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    const QDir root(source);
    const QStringList skipped = {QDir::cleanPath(QStringLiteral(VORNISK_BUILD_ROOT)),
                                 root.filePath(QStringLiteral("build")),
                                 root.filePath(QStringLiteral(".git"))};
    QStringList files;
    QDirIterator it(source, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The added slash keeps a sibling such as build-tools from being skipped along with build.
        const bool built = std::any_of(skipped.cbegin(), skipped.cend(), [&path](const QString &s) {
            return path == s || path.startsWith(s + u'/');
        });
        if (!built)
            files << root.relativeFilePath(path);
    }
    return files;
}

} // namespace

class TestPathCase : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void clashesFound_data();
    void clashesFound();
    void sourceHasNoClash();
};

void TestPathCase::clashesFound_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("clashes");
    // clang-format off
    QTest::newRow("two files")   << QStringList{"src/Main.cpp", "src/main.cpp", "src/Main.h"} << QStringList{"src/Main.cpp ↔ src/main.cpp"};
    QTest::newRow("two folders") << QStringList{"Docs/a.png", "docs/b.png"} << QStringList{"Docs ↔ docs"};
    QTest::newRow("Cyrillic")    << QStringList{"дані/Ґрунт.txt", "дані/ґрунт.txt"} << QStringList{"дані/Ґрунт.txt ↔ дані/ґрунт.txt"};
    // Whole paths are compared, so the same file name in another folder is no clash.
    QTest::newRow("only alike")  << QStringList{"a.cpp", "a.cpp.orig", "b/a.cpp", "A_b.h"} << QStringList{};
    // clang-format on
}

void TestPathCase::clashesFound()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, clashes);
    QCOMPARE(SameButForCase(files), clashes);
}

void TestPathCase::sourceHasNoClash()
{
    const QStringList files = SourceFiles();
    // An empty list would have no clashes and pass, so a file known to be at the root is looked
    // for first.
    QVERIFY2(files.contains(QStringLiteral("CMakeLists.txt")), qPrintable(files.join(u'\n')));
    const QStringList clashes = SameButForCase(files);
    QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestPathCase)
#include "tst_path_case.moc"

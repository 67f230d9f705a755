// Writes a few bytes to the file its argument names as the program saves a
// sheet, and prints what the program would tell the user (nothing on success).
// Run by the write-failure test where the file system has to be read-only.
#include "export/AtomicFile.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const QString message = WriteFileAtomically(QString::fromLocal8Bit(argv[1]), "new sheet");
    std::fputs(message.toUtf8().constData(), stdout);
    return 0;
}

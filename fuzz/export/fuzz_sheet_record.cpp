// The reader of a sheet's record over any bytes (seeded with whole records,
// which libFuzzer then cuts, splices and rewrites): nothing crashes, hangs or
// reads out of bounds, and whatever it accepts is a record the program can
// write: written again and read back, it is the same record, byte for byte.
#include "export/SheetRecord.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const SheetReading read = ReadSheetRecord(bytes);
    if (!read.Record) {
        if (read.Failure.isEmpty()) {
            std::fprintf(stderr, "sheet record: refused without a reason\n");
            std::abort();
        }
        return 0;
    }
    const QByteArray xmp = SheetXmp(*read.Record);
    const QByteArray pdf = "%PDF-1.4\n" + xmp + "\n%%EOF\n";
    const SheetReading again = ReadSheetRecord(pdf);
    if (!again.Record) {
        std::fprintf(stderr, "sheet record: its own record refused: %s\n",
                     qPrintable(again.Failure));
        std::abort();
    }
    if (SheetXmp(*again.Record) != xmp) {
        std::fprintf(stderr, "sheet record: read back differently:\n%s\n%s\n", xmp.constData(),
                     SheetXmp(*again.Record).constData());
        std::abort();
    }
    return 0;
}

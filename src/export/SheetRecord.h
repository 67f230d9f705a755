#pragma once

#include "calc/Calculation.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The record a setup sheet carries as data, so that a filed sheet opens
// again: the inputs exactly as typed, the ticked optional rows, the kind,
// the calculation's moment, the program's version and the results as shown.
// In the PDF it is the document's XMP packet: Dublin Core and XMP fields for
// every document tool, the record in a namespace of our own, each field named
// after its control (kInputs, the rows' check boxes, kShownResults).
struct SheetRecord
{
    // The 27 edits' texts as typed, the optional rows' enabled state (their
    // check boxes) and the kind; nothing else of the snapshot is used.
    InputSnapshot Inputs;
    CalculationTime Made{};
    int OffsetSeconds = 0; // the calculation's offset from UTC, as the sheet's time was written
    QString ProgramVersion;
    QString Separator;              // the decimal separator of the results
    std::array<QString, 9> Results; // as the labels showed them, in kShownResults' order
    bool Confirmed = false;         // the verdict
    QString Verdict;                // its closing line, plain text
};

inline const QString kRecordNamespace = QStringLiteral("http://ns.vornisk.org/sheet/1.0/");

// The record of a calculation that went through.
SheetRecord RecordOf(const Calculation &calculation);

// The XMP packet: UTF-8, wrapped for packet scanners, never compressed.
QByteArray SheetXmp(const SheetRecord &record);

// What reading a sheet gave: the record, or why not, in Ukrainian (without
// the file's name; a sentence without its full stop).
struct SheetReading
{
    std::optional<SheetRecord> Record;
    QString Failure;
};

// The record in the bytes of a PDF, checked as a sheet the program saved
// must be: every field there once and no other, the inputs of the used rows
// numbers that Calculate accepts, the rows ticked in a chain from row 6,
// switched-off rows empty, a kind and an identification. Bytes of any kind
// and size; none of them is trusted.
SheetReading ReadSheetRecord(QByteArrayView pdf);

// At most this many bytes of a file are read.
inline constexpr qint64 kLargestSheet = 16 * 1024 * 1024;

// The record of the sheet at `path`. Only a regular file of at most
// kLargestSheet bytes is read; the failure names the file.
SheetReading ReadSheetFile(const QString &path);

// The record's inputs are what the snapshot holds: the 27 texts, the optional
// rows and the kind.
bool SameInputs(const InputSnapshot &a, const InputSnapshot &b);

// One of the nine results that differs from the filed one.
struct ResultDifference
{
    std::size_t Index; // in kShownResults
    QString Filed;
    QString Now;
};

// The results of `now` against the filed ones, numbers compared whatever the
// decimal separator of either.
std::vector<ResultDifference> CompareResults(const SheetRecord &filed, const Calculation &now);

// What the window says of an opened sheet, and after Calculate of its results.
QString OpenedText(const SheetRecord &record, const QString &fileName);
QString ComparisonText(const SheetRecord &record, const Calculation &now);

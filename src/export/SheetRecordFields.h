#pragma once

#include <QString>

#include <vector>

// The fields of a sheet's record in their namespace, in the order they are
// written: named after the controls of kInputs, the rows' check boxes and the
// result labels of kShownResults, so that the record follows those tables.
enum class RecordFieldKind
{
    Format,    // the record's own format, 1
    Version,   // the program that saved it
    Moment,    // the calculation's moment, ISO 8601 with milliseconds and offset
    Edit,      // an edit's text as typed (Index: N of EditN)
    Kind,      // ComboBox1: "зовнішня" or "внутрішня"
    Row,       // an optional row's check box, "True" or "False" (Index: N of CheckBoxN)
    Separator, // the decimal separator of the results
    Result,    // a result as shown (Index: in kShownResults)
    Confirmed, // the verdict, "True" or "False"
    Verdict,   // the verdict's closing line
};

struct RecordField
{
    QString Key;
    RecordFieldKind Kind;
    int Index = 0;
};

const std::vector<RecordField> &RecordFields();

inline const QString kRecordPrefix = QStringLiteral("vornisk");
inline constexpr int kRecordFormat = 1;

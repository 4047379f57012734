#pragma once
// The checks an employee or warehouse record passes before it is saved,
// without windows. Each fills an empty code with the next free numeric code
// first, then refuses the record with the message its dialog shows and the
// column whose box takes the focus.
#include <QString>

class DataSet;

struct Refusal {
    QString message; // empty: the record may be saved
    QString column;  // whose box takes the focus
    bool refused() const { return !message.isEmpty(); }
};

// The current row's text of Column, trimmed.
QString RecordText(const DataSet& Record, const QString& Column);
// Writes Value into the current row, which goes into edit first.
void SetRecordValue(DataSet& Record, const QString& Column, const QVariant& Value);
// Fills an empty Column with the next free numeric code of Length digits.
void FillEmptyCode(DataSet& Record, const QString& Table, const QString& Column, int Length);

// Code (3 digits when empty), name, and a shopping guide's shop and counter.
Refusal CheckEmployee(DataSet& Record);
// Code (3 digits when empty) and name.
Refusal CheckStore(DataSet& Record);

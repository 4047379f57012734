#pragma once
// The codes that name a master record: what a clerk types, or a sheet
// brings, to find the record by. A code is stored as it reads, without the
// blanks around it: 'ABC ' beside 'ABC' would be a second record that a
// look-up by ABC never finds.
#include <QString>
#include <QStringList>

class DataSet;

namespace RecordCodes {
// The code columns of table (by name, without case); none for a table
// without codes.
QStringList of(const QString& table);
// Whether column of table is a code.
bool isCode(const QString& table, const QString& column);
// The current row's codes of table in Record, trimmed before the record is
// checked and stored; the row goes into edit only when one changes.
void trim(DataSet& Record, const QString& table);
} // namespace RecordCodes

#pragma once
// Reading a worksheet the way the import windows take one: the first sheet
// of a workbook by position, every cell as text. .xls files go through
// libfreexl, .xlsx files through a small reader of the package format.
#include "platform/io/ImportSource.h"
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

// A workbook that cannot be opened or read: the file and what went wrong.
class SheetError : public SourceError {
public:
    using SourceError::SourceError;
};

struct SheetData {
    QString name;                 // the sheet's name
    std::vector<QStringList> rows; // from the first row; "" for an empty cell
};

// The first sheet of FileName (.xls or .xlsx, told apart by content). A
// number is written in its shortest form ("3", not "3.0"); a date cell as
// "yyyy-MM-dd" (with the time when it has one); a boolean as 1 or 0. Throws
// SheetError (also for a zip part that would unpack past 100 MB or more
// than 100 times its packed size).
SheetData ReadFirstSheet(const QString& FileName);
// Every sheet of FileName in workbook order.
std::vector<SheetData> ReadSheets(const QString& FileName);
// A number as the sheet shows it to the import.
QString SheetNumberText(double Value);
// A day number counted from 1899-12-30 (workbooks, Access) as "yyyy-MM-dd",
// with the time when there is one.
QString SerialDateText(double Serial);

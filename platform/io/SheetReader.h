#pragma once
// Reading a worksheet the way the import windows take one: every cell as
// text. .xls files go through libfreexl, .xlsx files through a small reader
// of the package format. What a file claims decides nothing: reading is
// bounded by what a workbook can hold (Excel's row and column limits) and by
// the ceilings below, so a small file never costs much memory; rows keep
// only the cells that hold a value.
#include "platform/io/ImportSource.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

// A workbook that cannot be opened or read: the file and what went wrong.
class SheetError : public SourceError {
public:
    using SourceError::SourceError;
};

// Excel's own limits: a row or column number beyond them is a malformed file.
constexpr int kSheetMaxRows = 1048576;
constexpr int kSheetMaxColumns = 16384;
// The ceilings of one read: the parts of a workbook unpacked together, and
// the cells the sheets read hold (for .xls, the cells its sheets claim,
// since libfreexl sets them all up).
constexpr qint64 kSheetMaxUnpacked = 256LL * 1024 * 1024;
constexpr qint64 kSheetMaxCells = 5000000;

struct SheetData {
    QString name;                // the sheet's name
    QList<SourceRow> rows;       // the rows holding a value, in sheet order, each with its number;
                                 // shared by copies (sheets naming one part)
    int width = 0;               // one past the last column holding a value in any row
};

// The names of the sheets of FileName in workbook order; no sheet is read.
QStringList SheetNames(const QString& FileName);
// One sheet by its place in the workbook, read in full.
SheetData ReadSheet(const QString& FileName, int Index);
// The first sheet by position. A number is written in its shortest form
// ("3", not "3.0"); a date cell as "yyyy-MM-dd" (with the time when it has
// one); a boolean as 1 or 0. Throws SheetError, naming the file.
SheetData ReadFirstSheet(const QString& FileName);
// Every sheet in workbook order; a part that several sheets name is read once.
std::vector<SheetData> ReadSheets(const QString& FileName);
// A number as the sheet shows it to the import.
QString SheetNumberText(double Value);
// A day number counted from 1899-12-30 (workbooks, Access) as "yyyy-MM-dd",
// with the time when there is one.
QString SerialDateText(double Serial);

// The pieces of the .xlsx format that every reader of it takes alike.
namespace xlsx {
// "AB12" -> column 27 (0-based); -1 when the reference has no letters.
int ColumnOf(QStringView ref);
// The built-in and custom number formats that show a date or time.
bool BuiltinDateFormat(int id);
bool CustomDateFormat(const QString& code);
} // namespace xlsx

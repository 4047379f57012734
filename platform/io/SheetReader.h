#pragma once
// Reading a worksheet the way the import windows take one: the first sheet
// of a workbook by position, every cell as text. .xls files go through
// libfreexl, .xlsx files through a small reader of the package format.
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

// A workbook that cannot be opened or read: the file and what went wrong.
class SheetError : public std::runtime_error {
public:
    explicit SheetError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

struct SheetData {
    QString name;                 // the sheet's name
    std::vector<QStringList> rows; // from the first row; "" for an empty cell
};

// The first sheet of FileName (.xls or .xlsx, told apart by content). A
// number is written in its shortest form ("3", not "3.0"); a date cell of
// .xls as its text, of .xlsx as its day number. Throws SheetError.
SheetData ReadFirstSheet(const QString& FileName);
// A number as the sheet shows it to the import.
QString SheetNumberText(double Value);

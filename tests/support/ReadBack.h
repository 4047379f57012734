#pragma once
// Spreadsheet files read back by readers that are not the program's own:
// python3-xlrd (installed by the setup), and LibreOffice headless where it
// is installed.
#include <QString>
#include <QStringList>
#include <vector>

namespace readback {

// The first sheet of one file: its rows of cell texts ("" for an empty
// cell; a number in its shortest form, "3" for 3.0), or why it would not open.
struct Sheet {
    QString error;
    std::vector<QStringList> rows;
    int biffVersion = 0;  // as xlrd names it: 21 ... 80
    qint64 streamSize = -1; // the workbook stream of a compound file (xlrd)
};

// Every file through xlrd in one run; texts of files without a code page
// record are read in the given one ("gbk", "latin-1").
std::vector<Sheet> xlrd(const QStringList& files, const QString& codePage = QString());

// The LibreOffice program, or empty when it is not installed.
QString libreOffice();
// The first sheet through LibreOffice's conversion to CSV.
Sheet libreOfficeCsv(const QString& file);

} // namespace readback

#pragma once
// The sheet reader as it stood before its rows became sparse and bounded:
// the first sheet of an .xlsx file read into dense rows, every row widened to
// the widest. Kept only as the baseline of bench_sheet_reader.
#include <QString>
#include <QStringList>
#include <vector>

namespace today {
std::vector<QStringList> ReadFirstSheet(const QString& FileName);
}

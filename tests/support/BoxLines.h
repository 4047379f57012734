#pragma once
// A document line typed in a packing unit, as every list of lines must show
// it: the goods G1 扳手 (base unit 把, 箱 of 12) at 2 箱, stored as 24 把 at
// 2.50 a 把 (30 a 箱), under an audited header. A quantity or price in the
// base unit stands beside 把, one in the packing unit beside 箱.
#include <QString>
#include <QStringList>

// Whether table has column (names compared as the catalogue folds them).
bool HasColumn(const QString& Table, const QString& Column);
// The goods G1 with its packing unit (made, or given the unit when there),
// the warehouses X1 总仓 and X2 分仓 and the department X1 车间.
void PrepareBoxLines();
// Header Number of the header table of DetailTable ("...Detail"), audited,
// with one such line; each column a row must be given is, with the
// warehouse and department X1 (a transfer's receiving warehouse X2). A
// document of that number there before is replaced.
void InsertBoxLine(const QString& DetailTable, const QString& Number = QStringLiteral("U1"));
// The line tables that keep a line's unit (Unit and UnitRate) under a
// header table of their name without "Detail", by name.
QStringList BoxLineTables();

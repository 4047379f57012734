/*
 * Seeds and finds document lines typed in a packing unit, all through the default connection Db().
 * PrepareBoxLines writes the goods and codes that the filler values point at. InsertBoxLine writes
 * one header row and one line row, giving each column the table has from a fixed list and letting
 * required fill every other not-null column without a default. BoxLineTables finds the line tables
 * to run it on. Catalogue lookups compare with lower(?), because the catalogue stores unquoted
 * names in lower case while callers pass names like "OrderNo".
 */
#include "tests/support/BoxLines.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"

bool HasColumn(const QString& Table, const QString& Column)
{
    // No schema filter is applied, so a column in a table of the same name in any schema also
    // counts.
    return Db().scalar("SELECT count(*) FROM information_schema.columns WHERE table_name = lower(?) AND column_name = lower(?)",
                       {Table, Column})
               .toInt()
           > 0;
}

namespace {

// The columns a row of table must be given (not null, no default) besides
// the named ones, with a value each: the goods G1, the warehouse and the
// department X1 (a transfer's receiving warehouse X2).
void required(const QString& table, QStringList& columns, QStringList& values)
{
    // Columns come in ordinal order. A column the caller already named is skipped
    // case-insensitively, since the catalogue gives "orderno" where the caller gave "OrderNo".
    for (DbResult c = Db().select("SELECT column_name, data_type FROM information_schema.columns WHERE table_name = lower(?) "
                                  "AND is_nullable = 'NO' AND column_default IS NULL ORDER BY ordinal_position",
                                  {table});
         c.next();) {
        const QString column = c.value(0).toString(), type = c.value(1).toString();
        if (columns.contains(column, Qt::CaseInsensitive))
            continue;
        columns << column;
        // Timestamps get now(). Text and user-defined types get a code: "goodsno" gives 'G1',
        // "instoreno" gives 'X2', and e.g. "storeno" gives 'X1'. Any other type gets 0.
        values << (type.startsWith("timestamp") ? QStringLiteral("now()")
                   : type == "USER-DEFINED" || type == "text" ? (column.endsWith("goodsno")       ? "'G1'"
                                                                 : column == "instoreno" ? "'X2'"
                                                                                         : "'X1'")
                                                              : QStringLiteral("0"));
    }
}

} // namespace

void PrepareBoxLines()
{
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BigUnit, BigUnitQty, StopFlag) "
              "VALUES ('G1', '0001', '扳手', '把', '箱', 12, 0) "
              "ON CONFLICT (GoodsNo) DO UPDATE SET BaseUnit = '把', BigUnit = '箱', BigUnitQty = 12");
    Db().exec("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('X1', 'X1', '总仓'), ('X2', 'X2', '分仓')");
    Db().exec("INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) "
              "VALUES ('X1', 'X1', '车间', '0', 'X1')");
}

void InsertBoxLine(const QString& DetailTable, const QString& Number)
{
    // Drops the six-letter "Detail" suffix, e.g. "StockNoteDetail" becomes "StockNote".
    const QString header = DetailTable.chopped(6);
    // Lines are deleted before their header so that no line is left under a removed header.
    Db().exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = ?").arg(DetailTable), {Number});
    Db().exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = ?").arg(header), {Number});
    // The only placeholder in each insert is OrderNo, which is bound to Number.
    QStringList head{"OrderNo", "OrderDate"}, given{"?", "now()"};
    if (HasColumn(header, "CheckFlag")) {
        head << "CheckFlag";
        given << "1";
    }
    required(header, head, given);
    Db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(header, head.join(','), given.join(',')), {Number});
    QStringList columns{"OrderNo", "SerialNo", "GoodsNo"}, values{"?", "1", "'G1'"};
    // Worked numbers: 2 箱 × 12 = 24 把, and UnitPrice 30 = 2.5 × 12. The CAST keeps 1/12 from being
    // integer division, which would give 0.
    const std::pair<const char*, const char*> line[] = {
        {"Unit", "'箱'"},          {"UnitRate", "CAST(1 AS numeric) / 12"}, {"Quantity", "24"},
        {"AccountQuantity", "24"}, {"RealQuantity", "24"},                 {"UnitQuantity", "2"},
        {"Price", "2.5"},          {"CKPrice", "2.5"},                      {"CKOPrice", "2.5"},
        {"CkNPrice", "2.5"},       {"UnitPrice", "30"},                     {"MixUnit", "'2箱'"},
        {"BaseUnit", "'把'"}}; // as the lines that keep it store it
    // Only the columns this table has are used, so one list fits every line table.
    for (const auto& [column, value] : line)
        if (HasColumn(DetailTable, column)) {
            columns << column;
            values << value;
        }
    required(DetailTable, columns, values);
    Db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(DetailTable, columns.join(','), values.join(',')),
              {Number});
}

// A table qualifies when it is in public, its name ends in "detail" and it has unit and unitrate
// columns. A table named without its last six characters must also have orderno. Names come back
// in catalogue lower case.
QStringList BoxLineTables()
{
    QStringList tables;
    for (DbResult t = Db().select("SELECT u.table_name FROM information_schema.columns u "
                                  "JOIN information_schema.columns r ON r.table_name = u.table_name "
                                  "AND r.table_schema = u.table_schema AND r.column_name = 'unitrate' "
                                  "JOIN information_schema.columns h ON h.table_schema = u.table_schema "
                                  "AND h.table_name = left(u.table_name, -6) AND h.column_name = 'orderno' "
                                  "WHERE u.table_schema = 'public' AND u.column_name = 'unit' "
                                  "AND u.table_name LIKE '%detail' ORDER BY u.table_name");
         t.next();)
        tables << t.value(0).toString();
    return tables;
}

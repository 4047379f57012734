// The document pickers' lines put a quantity and a price in the unit they
// name: a line typed in 箱 (2 箱 of 12 把) shows the goods' base unit 把
// beside its base quantity 24 and price 2.50, in every picker of both builds.
#include "core/data/DataModule.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/TestServer.h"
#include <QRegularExpression>

namespace {

class PickerUnits : public AccountSetTest {};

bool hasColumn(const QString& table, const QString& column)
{
    return Db().scalar("SELECT count(*) FROM information_schema.columns WHERE table_name = lower(?) AND column_name = lower(?)",
                       {table, column})
               .toInt()
           > 0;
}

// The columns a row of table must be given (not null, no default) besides
// the named ones, with a value each: the goods G1, the warehouse and the
// department X1 (a transfer's receiving warehouse X2).
void required(const QString& table, QStringList& columns, QStringList& values)
{
    for (DbResult c = Db().select("SELECT column_name, data_type FROM information_schema.columns WHERE table_name = lower(?) "
                                  "AND is_nullable = 'NO' AND column_default IS NULL ORDER BY ordinal_position",
                                  {table});
         c.next();) {
        const QString column = c.value(0).toString(), type = c.value(1).toString();
        if (columns.contains(column, Qt::CaseInsensitive))
            continue;
        columns << column;
        values << (type.startsWith("timestamp") ? QStringLiteral("now()")
                   : type == "USER-DEFINED" || type == "text" ? (column.endsWith("goodsno")       ? "'G1'"
                                                                 : column == "instoreno" ? "'X2'"
                                                                                         : "'X1'")
                                                              : QStringLiteral("0"));
    }
}

} // namespace

TEST_F(PickerUnits, EveryPickerShowsAQuantityAndPriceInTheUnitItNames)
{
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BigUnit, BigUnitQty, StopFlag) "
              "VALUES ('G1', '0001', '扳手', '把', '箱', 12, 0)");
    Db().exec("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('X1', 'X1', '总仓'), ('X2', 'X2', '分仓')");
    Db().exec("INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) "
              "VALUES ('X1', 'X1', '车间', '0', 'X1')");
    static const QRegularExpression from("\\bfrom\\s+([A-Za-z]+Detail)\\b", QRegularExpression::CaseInsensitiveOption);
    const QStringList baseFigures{"Quantity", "AccountQuantity", "RealQuantity", "Price", "CKPrice", "CKOPrice", "CkNPrice"};
    int checked = 0;
    for (const char* build : {"", "E"}) {
        SCOPED_TRACE(*build ? "English build" : "Chinese build");
        // The pickers' line lists.
        DbResult pickers = Db().select(QStringLiteral("SELECT DataNo, DataSql FROM XTSqlData%1 WHERE DataNo ILIKE 'SQLSelect%Detail' "
                                                      "AND DataType IN ('资料选择', 'Choose Data') ORDER BY DataNo")
                                           .arg(build));
        std::vector<std::pair<QString, QString>> all;
        while (pickers.next())
            all.emplace_back(pickers.value(0).toString(), pickers.value(1).toString());
        for (const auto& [key, sql] : all) {
            // The columns the picker shows.
            QStringList shown;
            for (DbResult f = Db().select(QStringLiteral("SELECT SqFieldName FROM XTSqlField%1 WHERE DataNo = ? AND "
                                                         "coalesce(ClientVisibleFlag, VisibleFlag) = 1 ORDER BY SerialNo")
                                              .arg(build),
                                          {key});
                 f.next();)
                shown << f.value(0).toString();
            const QString unit = shown.contains("Unit", Qt::CaseInsensitive)       ? "Unit"
                                 : shown.contains("BaseUnit", Qt::CaseInsensitive) ? "BaseUnit"
                                                                                   : QString();
            if (unit.isEmpty())
                continue;
            SCOPED_TRACE(key.toStdString());
            const QRegularExpressionMatch m = from.match(sql);
            ASSERT_TRUE(m.hasMatch()) << sql.toStdString();
            const QString detail = m.captured(1), header = detail.chopped(6);
            Db().exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = 'U1'").arg(detail));
            Db().exec(QStringLiteral("DELETE FROM %1 WHERE OrderNo = 'U1'").arg(header));
            QStringList head{"OrderNo", "OrderDate"}, given{"'U1'", "now()"};
            required(header, head, given);
            Db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(header, head.join(','), given.join(',')));
            QStringList columns{"OrderNo", "SerialNo", "GoodsNo"}, values{"'U1'", "1", "'G1'"};
            const std::pair<const char*, const char*> line[] = {
                {"Unit", "'箱'"},         {"UnitRate", "CAST(1 AS numeric) / 12"}, {"Quantity", "24"},
                {"AccountQuantity", "24"}, {"RealQuantity", "24"},                {"UnitQuantity", "2"},
                {"Price", "2.5"},          {"CKPrice", "2.5"},                     {"CKOPrice", "2.5"},
                {"CkNPrice", "2.5"},       {"UnitPrice", "30"},                    {"MixUnit", "'2箱'"},
                {"BaseUnit", "'把'"}}; // as the lines that keep it store it
            for (const auto& [column, value] : line)
                if (hasColumn(detail, column)) {
                    columns << column;
                    values << value;
                }
            required(detail, columns, values);
            Db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(detail, columns.join(','), values.join(',')));
            DataSet rows;
            rows.open(sql + QStringLiteral(" where OrderNo = ? ORDER BY SerialNo"), {QStringLiteral("U1")});
            ASSERT_EQ(rows.recordCount(), 1);
            ++checked;
            const QString named = rows.value(unit).toString();
            for (const QString& figure : shown) {
                if (!rows.findField(figure))
                    continue;
                const double v = rows.value(figure).toDouble();
                if (baseFigures.contains(figure, Qt::CaseInsensitive))
                    EXPECT_EQ(named, "把") << figure.toStdString() << " " << v;
                if (figure.compare("UnitQuantity", Qt::CaseInsensitive) == 0
                    || figure.compare("UnitPrice", Qt::CaseInsensitive) == 0)
                    EXPECT_EQ(named, "箱") << figure.toStdString() << " " << v;
            }
        }
    }
    EXPECT_GE(checked, 20);
}

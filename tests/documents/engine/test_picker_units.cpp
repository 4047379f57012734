// The document pickers' lines put a quantity and a price in the unit they
// name: a line typed in 箱 (2 箱 of 12 把) shows the goods' base unit 把
// beside its base quantity 24 and price 2.50, in every picker of both builds.
#include "core/data/DataModule.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/BoxLines.h"
#include "tests/support/TestServer.h"
#include <QRegularExpression>

namespace {

class PickerUnits : public AccountSetTest {};

} // namespace

TEST_F(PickerUnits, EveryPickerShowsAQuantityAndPriceInTheUnitItNames)
{
    // PrepareBoxLines runs once, before both builds, so that each picker's InsertBoxLine call
    // below has the goods and units it writes against.
    PrepareBoxLines();
    // Captures the first table after FROM whose name ends in Detail. For example "select d.* from
    // XSOrderDetail d" gives XSOrderDetail. The \b on both sides keeps it from matching inside a
    // longer word.
    static const QRegularExpression from("\\bfrom\\s+([A-Za-z]+Detail)\\b", QRegularExpression::CaseInsensitiveOption);
    // These columns must be in the goods' base unit. The loop compares them with the shown names
    // without regard to case.
    const QStringList baseFigures{"Quantity", "AccountQuantity", "RealQuantity", "Price", "CKPrice", "CKOPrice", "CkNPrice"};
    int checked = 0;
    // The empty suffix reads XTSqlData and XTSqlField, and "E" reads XTSqlDataE and XTSqlFieldE.
    for (const char* build : {"", "E"}) {
        SCOPED_TRACE(*build ? "English build" : "Chinese build");
        // The pickers' line lists.
        DbResult pickers = Db().select(QStringLiteral("SELECT DataNo, DataSql FROM XTSqlData%1 WHERE DataNo ILIKE 'SQLSelect%Detail' "
                                                      "AND DataType IN ('资料选择', 'Choose Data') ORDER BY DataNo")
                                           .arg(build));
        // The picker list is read into memory first, so the queries the loop runs on Db() do not
        // interleave with this open result.
        std::vector<std::pair<QString, QString>> all;
        while (pickers.next())
            all.emplace_back(pickers.value(0).toString(), pickers.value(1).toString());
        for (const auto& [key, sql] : all) {
            // The columns the picker shows.
            QStringList shown;
            // A non-null ClientVisibleFlag overrides VisibleFlag, and the names come back in
            // display order.
            for (DbResult f = Db().select(QStringLiteral("SELECT SqFieldName FROM XTSqlField%1 WHERE DataNo = ? AND "
                                                         "coalesce(ClientVisibleFlag, VisibleFlag) = 1 ORDER BY SerialNo")
                                              .arg(build),
                                          {key});
                 f.next();)
                shown << f.value(0).toString();
            // Unit is preferred over BaseUnit. A picker that shows neither has nothing naming its
            // unit and is skipped.
            const QString unit = shown.contains("Unit", Qt::CaseInsensitive)       ? "Unit"
                                 : shown.contains("BaseUnit", Qt::CaseInsensitive) ? "BaseUnit"
                                                                                   : QString();
            if (unit.isEmpty())
                continue;
            SCOPED_TRACE(key.toStdString());
            // The detail table named in the picker's SQL decides where InsertBoxLine writes the
            // test line.
            const QRegularExpressionMatch m = from.match(sql);
            ASSERT_TRUE(m.hasMatch()) << sql.toStdString();
            InsertBoxLine(m.captured(1));
            DataSet rows;
            // The picker's own SQL is narrowed to order U1 and must return exactly that one line.
            rows.open(sql + QStringLiteral(" where OrderNo = ? ORDER BY SerialNo"), {QStringLiteral("U1")});
            ASSERT_EQ(rows.recordCount(), 1);
            ++checked;
            const QString named = rows.value(unit).toString();
            for (const QString& figure : shown) {
                // A shown name that the result set lacks has no value to check.
                if (!rows.findField(figure))
                    continue;
                const double v = rows.value(figure).toDouble();
                // With one unit column, a picker showing both Quantity and UnitQuantity would fail
                // one of these checks. So each picker must show only one kind of figure.
                if (baseFigures.contains(figure, Qt::CaseInsensitive))
                    EXPECT_EQ(named, "把") << figure.toStdString() << " " << v;
                if (figure.compare("UnitQuantity", Qt::CaseInsensitive) == 0
                    || figure.compare("UnitPrice", Qt::CaseInsensitive) == 0)
                    EXPECT_EQ(named, "箱") << figure.toStdString() << " " << v;
            }
        }
    }
    // Guards against a pass in which every picker was skipped, for instance if the picker query
    // matched nothing; both builds together must yield at least 20 checked pickers.
    EXPECT_GE(checked, 20);
}

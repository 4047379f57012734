// The template's rule for master records: every column that names one has a
// foreign key to it and an index, and referring tables stand above their
// masters in the table levels; an empty key is written as null.
#include "core/data/DataModule.h"
#include "core/data/DataSetUtils.h"
#include "core/data/MasterKeys.h"
#include "core/data/RecordCodes.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "tests/support/TestServer.h"
#include <QSet>

namespace {

bool tableExists(const QString& table)
{
    return !Db().scalar("SELECT to_regclass(?)::text", {table.toLower()}).isNull();
}

} // namespace

TEST_F(AccountSetTest, EveryMasterKeyColumnHasItsForeignKeyAndIndex)
{
    // Columns named in the map, in every table of the books.
    DbResult cols = Db().select(
        "SELECT c.table_name::text, c.column_name::text FROM information_schema.columns c "
        "JOIN information_schema.tables t ON t.table_name = c.table_name AND t.table_schema = c.table_schema "
        "WHERE c.table_schema = 'public' AND t.table_type = 'BASE TABLE' ORDER BY 1, 2");
    struct Need {
        QString table, column, master, masterKey;
    };
    std::vector<Need> needs;
    while (cols.next()) {
        const QString table = cols.value(0).toString(), column = cols.value(1).toString();
        if (MasterKeys::isTillTable(table))
            continue;
        for (const MasterKey* k : MasterKeys::of(table, column))
            needs.push_back({table, column, QString::fromLatin1(k->master).toLower(),
                             QString::fromLatin1(k->masterKey).toLower()});
    }
    ASSERT_FALSE(needs.empty());
    QStringList missingKey, missingIndex;
    int checked = 0;
    for (const Need& n : needs) {
        if (!tableExists(n.master)) // a master of a later area, not built yet
            continue;
        ++checked;
        const bool fk = Db().scalar(
            "SELECT count(*) FROM pg_constraint k "
            "JOIN pg_attribute a ON a.attrelid = k.conrelid AND a.attnum = k.conkey[1] "
            "JOIN pg_attribute m ON m.attrelid = k.confrelid AND m.attnum = k.confkey[1] "
            "WHERE k.contype = 'f' AND k.conrelid = to_regclass(?) AND cardinality(k.conkey) = 1 "
            "AND a.attname = ? AND k.confrelid = to_regclass(?) AND m.attname = ?",
            {n.table, n.column.toLower(), n.master, n.masterKey}).toInt() == 1;
        if (!fk)
            missingKey << n.table + "." + n.column;
        const bool indexed = Db().scalar(
            "SELECT count(*) FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = i.indkey[0] "
            "WHERE i.indrelid = to_regclass(?) AND a.attname = ?",
            {n.table, n.column.toLower()}).toInt() > 0;
        if (!indexed)
            missingIndex << n.table + "." + n.column;
    }
    EXPECT_GT(checked, 0);
    EXPECT_TRUE(missingKey.isEmpty()) << "no foreign key: " << missingKey.join(", ").toStdString();
    EXPECT_TRUE(missingIndex.isEmpty()) << "no index: " << missingIndex.join(", ").toStdString();

    // The till's tables keep whatever keys it sends.
    const int tillKeys = Db().scalar(
        "SELECT count(*) FROM pg_constraint WHERE contype = 'f' AND conrelid::regclass::text "
        "IN ('qtsaleorder', 'qtsaleorderdetail', 'qtonoverorder')").toInt();
    EXPECT_EQ(tillKeys, 0);
}

TEST_F(AccountSetTest, ReferringTablesStandAboveTheirMasters)
{
    // The copy and delete of levels runs by TLevel: a child below its
    // parent would be deleted after it, or copied before it.
    DbResult q = Db().select(
        "SELECT k.conrelid::regclass::text, k.confrelid::regclass::text, c.TLevel, p.TLevel "
        "FROM pg_constraint k "
        "LEFT JOIN XTTables c ON lower(c.TableName) = k.conrelid::regclass::text "
        "LEFT JOIN XTTables p ON lower(p.TableName) = k.confrelid::regclass::text "
        "WHERE k.contype = 'f' AND k.conrelid <> k.confrelid ORDER BY 1, 2");
    QStringList wrong;
    int keys = 0;
    while (q.next()) {
        ++keys;
        if (q.value(2).isNull() || q.value(3).isNull() || q.value(2).toInt() <= q.value(3).toInt())
            wrong << q.value(0).toString() + " -> " + q.value(1).toString();
    }
    EXPECT_GT(keys, 0);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(", ").toStdString();
}

TEST_F(AccountSetTest, AnEmptyMasterKeyIsWrittenAsNull)
{
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo, BrandNo) VALUES ('G1', '1', 'a', NULL, NULL)");
    // The write-back of a dataset: insert and update.
    DataSet ds;
    ds.open("SELECT GoodsNo, GoodsCode, GoodsName, GoodsTypeNo, BrandNo, Model FROM JBGoods WHERE 1=2");
    ds.append();
    ds.setValue("GoodsNo", "G2");
    ds.setValue("GoodsCode", "2");
    ds.setValue("GoodsName", "b");
    ds.setValue("GoodsTypeNo", "");
    ds.setValue("BrandNo", "");
    ds.setValue("Model", ""); // no master key: stays an empty text
    ds.post();
    ds.updateBatch("JBGoods", {"GoodsNo"});
    EXPECT_TRUE(Db().scalar("SELECT GoodsTypeNo FROM JBGoods WHERE GoodsNo = 'G2'").isNull());
    EXPECT_EQ(Db().scalar("SELECT Model FROM JBGoods WHERE GoodsNo = 'G2'").toString(), "");

    DataSet upd;
    upd.open("SELECT GoodsNo, GoodsCode, GoodsName, BrandNo FROM JBGoods WHERE GoodsNo = 'G1'");
    upd.edit();
    upd.setValue("BrandNo", "");
    upd.post();
    upd.updateBatch("JBGoods", {"GoodsNo"}); // '' would be refused by the brand's key
    EXPECT_TRUE(Db().scalar("SELECT BrandNo FROM JBGoods WHERE GoodsNo = 'G1'").isNull());

    // A statement run once per row.
    DataSet rows;
    rows.createDataSet({{"GoodsNo"}, {"CGoodsNo"}, {"Quantity", FieldType::Float}});
    rows.append();
    rows.setValue("GoodsNo", "G1");
    rows.setValue("CGoodsNo", "");
    rows.setValue("Quantity", 1);
    rows.post();
    try {
        ExecDataSetSQL("Insert Into JBGoodsCombine(GoodsNo,CGoodsNo,Quantity) Values(:GoodsNo,:CGoodsNo,:Quantity)", rows);
        ADD_FAILURE() << "a component without goods was stored";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "23502") << e.message().toStdString(); // null, not a dangling ''
    }
}

// Every code a table of the books keeps unique (a column named ...Code
// under a unique constraint or index of its own, or beside the client it
// belongs to) is one the record dialogs and the import store trimmed; and
// every code they trim is a column of its table.
TEST_F(AccountSetTest, EveryUniqueCodeIsStoredTrimmed)
{
    DbResult q = Db().select(
        "SELECT DISTINCT c.relname::text, a.attname::text FROM pg_index i "
        "JOIN pg_class c ON c.oid = i.indrelid JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY (i.indkey) "
        "WHERE i.indisunique AND NOT i.indisprimary AND c.relnamespace = 'public'::regnamespace "
        "AND a.attname LIKE '%code' AND a.attname <> 'autocode' ORDER BY 1, 2");
    int codes = 0;
    while (q.next()) {
        ++codes;
        EXPECT_TRUE(RecordCodes::isCode(q.value(0).toString(), q.value(1).toString()))
            << q.value(0).toString().toStdString() << "." << q.value(1).toString().toStdString();
    }
    EXPECT_GE(codes, 20);
    DbResult tables = Db().select("SELECT relname::text FROM pg_class WHERE relkind = 'r' "
                                  "AND relnamespace = 'public'::regnamespace ORDER BY 1");
    QStringList names;
    while (tables.next())
        names << tables.value(0).toString();
    int trimmed = 0;
    for (const QString& table : names)
        for (const QString& column : RecordCodes::of(table)) {
            ++trimmed;
            EXPECT_TRUE(Db().scalar("SELECT 1 FROM information_schema.columns WHERE table_name = ? "
                                    "AND column_name = lower(?)",
                                    {table, column})
                            .isValid())
                << table.toStdString() << "." << column.toStdString();
        }
    EXPECT_GE(trimmed, codes);
}

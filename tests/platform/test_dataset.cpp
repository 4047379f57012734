// The client dataset against the real server: opening, cursor, states and
// handlers, filters, sorting, persistence, write-back and the grid model.
#include "platform/db/DefaultConnection.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/dataset/DisplayFormat.h"
#include "platform/db/Connection.h"
#include "tests/support/TestServer.h"
#include <QTableView>
#include <QTemporaryDir>
#include <cmath>
#include <functional>

namespace {

QStringList column(DataSet& ds, const QString& field)
{
    QStringList out;
    const int f = ds.fieldIndex(field);
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, f).toString();
    return out;
}

void filterOn(DataSet& ds, const QString& filter)
{
    ds.setFiltered(false);
    ds.setFilter(filter);
    ds.setFiltered(true);
}

std::vector<DataSet::FieldDef> lineDefs()
{
    return {{"SerialNo", FieldType::Integer},
            {"GoodsNo", FieldType::String, 20},
            {"GoodsName", FieldType::String, 40},
            {"Quantity", FieldType::BCD},
            {"OrderDate", FieldType::DateTime}};
}

} // namespace

class DataSetTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Db().execScript(
            "CREATE TABLE t_goods (GoodsNo citext PRIMARY KEY, GoodsName citext, Qty numeric(18,4), "
            "Price numeric(18,6), Flag smallint NOT NULL DEFAULT 0, Made timestamp(3), Note citext);"
            "INSERT INTO t_goods VALUES "
            "('A1', '苹果', 10, 1.5, 1, '2026-01-02 10:30:00', ''),"
            "('a2', '香蕉', 5.25, 2, 0, NULL, NULL),"
            "('B1', '橙子', NULL, 3, 0, '2026-03-01', 'x'),"
            "('B2', '阿胶', -2, 4.125, 1, NULL, 'y')");
    }
    void openGoods(DataSet& ds)
    {
        ds.open("SELECT GoodsNo, GoodsName, Qty, Price, Flag, Made, Note FROM t_goods ORDER BY GoodsNo");
    }
};

TEST_F(DataSetTest, OpensWithTypedFieldsAndKeepsNullApartFromEmpty)
{
    DataSet ds;
    openGoods(ds);
    ASSERT_TRUE(ds.active());
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.fieldCount(), 7);
    // Names without case.
    EXPECT_EQ(&ds.fieldByName("GOODSNO"), &ds.fieldByName("goodsno"));
    EXPECT_EQ(ds.findField("nothing"), nullptr);
    EXPECT_THROW(ds.fieldByName("nothing"), DataSetError);

    EXPECT_EQ(ds.fieldByName("Qty").type(), FieldType::BCD);
    EXPECT_EQ(ds.fieldByName("Flag").type(), FieldType::SmallInt);
    EXPECT_EQ(ds.fieldByName("Made").type(), FieldType::DateTime);
    EXPECT_EQ(ds.fieldByName("GoodsNo").type(), FieldType::String);

    EXPECT_EQ(ds.fieldByName("GoodsNo").asString(), "A1");
    EXPECT_DOUBLE_EQ(ds.fieldByName("Qty").asFloat(), 10);
    EXPECT_EQ(ds.fieldByName("Made").asDateTime(), QDateTime(QDate(2026, 1, 2), QTime(10, 30)));
    EXPECT_FALSE(ds.fieldByName("Note").isNull()); // empty text
    EXPECT_EQ(ds.fieldByName("Note").asString(), "");
    ds.next();
    EXPECT_TRUE(ds.fieldByName("Note").isNull());
    EXPECT_TRUE(ds.fieldByName("Made").isNull());
    ds.next();
    EXPECT_TRUE(ds.fieldByName("Qty").isNull());
    EXPECT_EQ(ds.fieldByName("Qty").asFloat(), 0);

    // Reopening the same columns refills the rows: changes, deleted rows
    // and old values (nulls included) do not survive.
    ds.first();
    ds.edit();
    ds.fieldByName("Made").setValue(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    ds.post();
    ds.last();
    ds.remove();
    const DataSet::Bookmark old = ds.bookmark();
    ds.open("SELECT GoodsNo, GoodsName, Qty, Price, Flag, Made, Note FROM t_goods ORDER BY GoodsNo DESC");
    EXPECT_FALSE(ds.hasChanges());
    EXPECT_FALSE(ds.bookmarkValid(old));
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"B2", "B1", "a2", "A1"}));
    EXPECT_EQ(column(ds, "Made"), QStringList({"", "2026-03-01T00:00:00.000", "", "2026-01-02T10:30:00.000"}));
    EXPECT_FALSE(ds.valueAt(0, ds.fieldIndex("Made")).isValid());
    ds.open("SELECT GoodsNo, GoodsName, Qty, Price, Flag, Made, Note FROM t_goods WHERE Flag = 1 ORDER BY GoodsNo");
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"A1", "B2"}));

    // Bound parameters, requery and close.
    ds.open("SELECT * FROM t_goods WHERE Price > CAST(? AS numeric) ORDER BY GoodsNo", {2});
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"B1", "B2"}));
    Db().exec("UPDATE t_goods SET Price = 9 WHERE GoodsNo = 'A1'");
    ds.requery();
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"A1", "B1", "B2"}));
    ds.open("SELECT * FROM t_goods WHERE GoodsNo = :No", QVariantMap{{"No", "b2"}});
    EXPECT_EQ(ds.recordCount(), 1);
    ds.close();
    EXPECT_FALSE(ds.active());
    EXPECT_EQ(ds.recordCount(), 0);
    openGoods(ds);
    EXPECT_THROW(ds.open("SELECT * FROM no_such_table"), DbError);
    EXPECT_FALSE(ds.active());

    // A reopen the server refuses keeps what was shown; one it runs is an open.
    openGoods(ds);
    ds.next();
    EXPECT_THROW(ds.reopen("SELECT * FROM no_such_table"), DbError);
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"A1", "a2", "B1", "B2"}));
    EXPECT_EQ(ds.value("GoodsNo").toString(), "a2");
    ds.reopen("SELECT * FROM t_goods WHERE GoodsNo = :No", QVariantMap{{"No", "b2"}});
    ds.requery();
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList{"B2"});
}

TEST_F(DataSetTest, CursorBookmarksAndLocate)
{
    DataSet ds;
    openGoods(ds);
    EXPECT_TRUE(ds.bof());
    EXPECT_FALSE(ds.eof());
    QStringList walked;
    for (ds.first(); !ds.eof(); ds.next())
        walked << ds.fieldByName("GoodsNo").asString();
    EXPECT_EQ(walked, QStringList({"A1", "a2", "B1", "B2"}));
    EXPECT_EQ(ds.recNo(), 3); // stays on the last row
    ds.prior();
    EXPECT_EQ(ds.recNo(), 2);
    ds.first();
    ds.prior();
    EXPECT_TRUE(ds.bof());
    ds.last();
    EXPECT_TRUE(ds.eof());
    ds.moveBy(-2);
    EXPECT_EQ(ds.fieldByName("GoodsNo").asString(), "a2");

    const DataSet::Bookmark mark = ds.bookmark();
    EXPECT_TRUE(ds.locate("GoodsNo", "b1", true));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_FALSE(ds.locate("GoodsNo", "b1")); // case counts unless asked
    EXPECT_EQ(ds.recNo(), 2);                 // a failed locate stays
    EXPECT_TRUE(ds.locate("Flag;Price", {1, 4.125}));
    EXPECT_EQ(ds.fieldByName("GoodsNo").asString(), "B2");
    EXPECT_TRUE(ds.locate("GoodsName", "橙", false, true));
    EXPECT_EQ(ds.fieldByName("GoodsNo").asString(), "B1");
    EXPECT_TRUE(ds.locate("Qty", QVariant()));
    EXPECT_EQ(ds.fieldByName("GoodsNo").asString(), "B1");
    EXPECT_EQ(ds.lookup("GoodsNo", {"B2"}, "GoodsName").toString(), "阿胶");
    EXPECT_FALSE(ds.lookup("GoodsNo", {"zz"}, "GoodsName").isValid());
    ASSERT_TRUE(ds.bookmarkValid(mark));
    ds.gotoBookmark(mark);
    EXPECT_EQ(ds.fieldByName("GoodsNo").asString(), "a2");
    ds.remove();
    EXPECT_FALSE(ds.bookmarkValid(mark));
    EXPECT_THROW(ds.gotoBookmark(mark), DataSetError);
}

TEST_F(DataSetTest, StatesAndImplicitPostWhenTheCursorMoves)
{
    DataSet ds;
    openGoods(ds);
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    // Writing needs edit or insert; read-only fields refuse.
    EXPECT_THROW(ds.fieldByName("GoodsName").setValue("x"), DataSetError);
    ds.edit();
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    ds.fieldByName("Flag").setReadOnly(true);
    EXPECT_THROW(ds.fieldByName("Flag").setValue(3), DataSetError);
    ds.fieldByName("Flag").setReadOnly(false);
    EXPECT_THROW(ds.fieldByName("Qty").setValue("abc"), DataSetError);

    // Cancel restores the row.
    ds.fieldByName("GoodsName").setValue("梨");
    ds.cancel();
    EXPECT_EQ(ds.fieldByName("GoodsName").asString(), "苹果");
    EXPECT_EQ(ds.rowStatus(0), DataSet::RowStatus::Unchanged);

    // A modified edit is posted by moving on.
    ds.edit();
    ds.fieldByName("GoodsName").setValue("梨");
    ds.fieldByName("Qty").setValue("7.5"); // texts convert to the field's type
    ds.next();
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_EQ(ds.valueAt(0, ds.fieldIndex("GoodsName")).toString(), "梨");
    EXPECT_DOUBLE_EQ(ds.valueAt(0, ds.fieldIndex("Qty")).toDouble(), 7.5);
    EXPECT_EQ(ds.rowStatus(0), DataSet::RowStatus::Modified);

    // An empty string into a number field stores null; null stays null.
    ds.edit();
    ds.fieldByName("Qty").setValue("");
    EXPECT_TRUE(ds.fieldByName("Qty").isNull());
    ds.post();

    // Insert goes before the current row, append at the end; an untouched
    // new row is dropped when the cursor moves, a filled one is posted.
    ds.setRecNo(1);
    ds.insert();
    EXPECT_EQ(ds.state(), DataSet::State::Insert);
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(ds.recNo(), 1);
    ds.first();
    EXPECT_EQ(ds.recordCount(), 4);
    // Going to a row below an untouched new row lands on the row meant.
    ds.setRecNo(1);
    ds.insert();
    ds.setRecNo(3); // B1 while the new row is shown
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_EQ(ds.fieldByName("GoodsNo").asString(), "B1");
    ds.append();
    ds.fieldByName("GoodsNo").setValue("C1");
    ds.first();
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(column(ds, "GoodsNo").last(), "C1");
    EXPECT_EQ(ds.rowStatus(4), DataSet::RowStatus::Inserted);
    // An explicit post keeps even an empty new row.
    ds.append();
    ds.post();
    EXPECT_EQ(ds.recordCount(), 6);
    // Delete of the row being inserted cancels it; delete of a row keeps the cursor's place.
    ds.append();
    ds.remove();
    EXPECT_EQ(ds.recordCount(), 6);
    ds.setRecNo(1);
    ds.remove();
    EXPECT_EQ(ds.recordCount(), 5);
    EXPECT_EQ(ds.fieldByName("GoodsNo").asString(), "B1");
    EXPECT_TRUE(ds.hasChanges());

    // edit on an empty dataset starts an insert.
    DataSet empty;
    empty.createDataSet(lineDefs());
    empty.edit();
    EXPECT_EQ(empty.state(), DataSet::State::Insert);
}

TEST_F(DataSetTest, HandlersRunInOrderAndChangeHandlersDetachAndAttach)
{
    DataSet ds;
    ds.createDataSet(lineDefs());
    QStringList log;
    int serial = 0;
    ds.onNewRecord = [&](DataSet& d) {
        log << "new";
        d.fieldByName("GoodsName").setValue("default");
    };
    ds.afterInsert = [&](DataSet& d) {
        log << "afterInsert";
        d.fieldByName("SerialNo").setValue(++serial);
    };
    ds.beforePost = [&](DataSet&) { log << "beforePost"; };
    ds.afterPost = [&](DataSet&) { log << "afterPost"; };
    ds.afterScroll = [&](DataSet&) { log << "scroll"; };
    ds.beforeDelete = [&](DataSet&) { log << "beforeDelete"; };
    ds.fieldByName("GoodsNo").setOnChange([&](Field& f) { log << "change:" + f.asString(); });

    ds.append();
    EXPECT_EQ(log, QStringList({"new", "afterInsert", "scroll"}));
    EXPECT_EQ(ds.fieldByName("GoodsName").asString(), "default");
    EXPECT_TRUE(ds.modified()); // the after-insert write counts, the new-record one not
    log.clear();
    ds.fieldByName("GoodsNo").setValue("G1");
    ds.post();
    EXPECT_EQ(log, QStringList({"change:G1", "beforePost", "afterPost"}));

    // A before-post error leaves the row in edit.
    log.clear();
    ds.edit();
    ds.fieldByName("GoodsName").setValue("x");
    ds.beforePost = [](DataSet&) { throw DataSetError("refused"); };
    EXPECT_THROW(ds.post(), DataSetError);
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    ds.beforePost = nullptr;
    ds.post();

    // Detached handlers stay silent until attached again.
    ds.afterPost = nullptr;
    log.clear();
    {
        DetachedChanges off(ds, {"GoodsNo", "NoSuchField"});
        ds.edit();
        ds.fieldByName("GoodsNo").setValue("G2");
        ds.post();
        EXPECT_FALSE(ds.fieldByName("GoodsNo").onChange());
    }
    EXPECT_EQ(log, QStringList());
    auto h = ds.fieldByName("GoodsNo").detachOnChange();
    ds.edit();
    ds.fieldByName("GoodsNo").setValue("G3");
    ds.fieldByName("GoodsNo").setOnChange(h);
    ds.fieldByName("GoodsNo").setValue("G4");
    ds.post();
    EXPECT_EQ(log, QStringList({"change:G4"}));

    log.clear();
    ds.remove();
    EXPECT_EQ(log, QStringList({"beforeDelete", "scroll"}));
}

// Field pointers kept across reopens (the line arithmetic keeps them): the
// stamp stays while the columns come back the same, in both ways of opening,
// and moves when they are replaced; a handler detached by its field finds
// the new field of its name when the old one went meanwhile.
TEST_F(DataSetTest, FieldsStampFollowsTheFieldListAndDetachedHandlersSurviveIt)
{
    DataSet ds;
    const QString sql = "SELECT GoodsNo, GoodsName, Qty FROM t_goods ORDER BY GoodsNo";
    ds.open(sql);
    const quint64 first = ds.fieldsStamp();
    Field* no = ds.findField("goodsno");
    ds.open(sql);
    EXPECT_EQ(ds.fieldsStamp(), first);
    EXPECT_EQ(ds.findField("GoodsNo"), no);
    ds.reopen(sql); // keeps the old rows until the new ones came
    EXPECT_EQ(ds.fieldsStamp(), first);
    EXPECT_EQ(ds.findField("GoodsNo"), no);
    ds.open("SELECT GoodsNo, Qty FROM t_goods ORDER BY GoodsNo");
    EXPECT_NE(ds.fieldsStamp(), first);

    QStringList log;
    ds.createDataSet(lineDefs());
    ds.fieldByName("GoodsNo").setOnChange([&](Field& f) { log << "no:" + f.asString(); });
    ds.fieldByName("Quantity").setOnChange([&](Field& f) { log << "qty:" + f.asString(); });
    {
        DetachedChanges off(ds, {ds.findField("GoodsNo"), ds.findField("NoSuchField"), ds.findField("Quantity")});
        ds.append();
        ds.fieldByName("GoodsNo").setValue("G1");
        ds.fieldByName("Quantity").setValue(2);
        ds.post();
    }
    ds.edit();
    ds.fieldByName("GoodsNo").setValue("G2");
    ds.post();
    EXPECT_EQ(log, QStringList({"no:G2"}));

    log.clear();
    {
        DetachedChanges off(ds, {ds.findField("GoodsNo"), ds.findField("Quantity")});
        ds.createDataSet({{"GoodsNo", FieldType::String, 20}, {"Other", FieldType::Integer}});
    }
    ds.append();
    ds.fieldByName("GoodsNo").setValue("G3");
    ds.post();
    EXPECT_EQ(log, QStringList({"no:G3"}));
}

TEST_F(DataSetTest, FiltersInTheExpressionSyntax)
{
    DataSet ds;
    openGoods(ds);
    struct Case {
        const char* filter;
        QStringList keys;
    };
    const Case cases[] = {
        {"Note=Null or Note=''", {"A1", "a2"}},
        {"note<>NULL", {"A1", "B1", "B2"}},
        {"GoodsNo='a1'", {"A1"}}, // texts compare without case
        {"GoodsNo<>'A1'", {"a2", "B1", "B2"}},
        {"Qty>=5.25", {"A1", "a2"}},
        {"Qty<0", {"B2"}},
        {"Qty<=10 AND Flag=1", {"A1", "B2"}},
        {"(Flag=1 or Price>2.5) and Note<>Null", {"A1", "B1", "B2"}},
        {"Flag=0 and (Qty=Null or Price=2)", {"a2", "B1"}},
        {"Price > '2'", {"B1", "B2"}},
        {"Made>='2026-02-01'", {"B1"}},
        {"GoodsName='苹果' Or [GoodsName] = '阿胶'", {"A1", "B2"}},
        {"GoodsNo>'A9'", {"B1", "B2"}},
        {"Note='x''y'", {}},
    };
    for (const Case& c : cases) {
        filterOn(ds, c.filter);
        EXPECT_EQ(column(ds, "GoodsNo"), c.keys) << c.filter;
    }
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 4);

    // A bad filter throws a readable error and leaves the old filter in force.
    ds.setFilter("Flag=1");
    ds.setFiltered(true);
    const char* bad[] = {"Flag=", "Flag=1 and", "(Flag=1", "Flag 1", "Nope=1", "Flag=1)", "Qty>Null",
                         "Note='open", "Flag==1", "and Flag=1", "Flag=1 Flag=2", "Flag=1 & Qty=2"};
    for (const char* b : bad) {
        try {
            ds.setFilter(b);
            ADD_FAILURE() << "no error for " << b;
        } catch (const FilterError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(b))) << e.message().toStdString();
        }
    }
    EXPECT_EQ(ds.filter(), "Flag=1");
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"A1", "B2"}));
    // Reopening keeps the filter, bound to the new columns; without its
    // fields it is dropped. Sorting starts over; requery keeps it.
    ds.setSort("GoodsNo DESC");
    ds.open("SELECT 0 AS Pad, GoodsNo, Flag FROM t_goods ORDER BY GoodsNo");
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"A1", "B2"}));
    ds.setSort("GoodsNo DESC");
    ds.requery();
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"B2", "A1"}));
    ds.open("SELECT GoodsNo FROM t_goods ORDER BY GoodsNo");
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_FALSE(ds.filtered());
    openGoods(ds);
    filterOn(ds, "Flag=1");
    // The current row is kept when it stays visible.
    ds.setFiltered(false);
    ds.locate("GoodsNo", "B2");
    ds.setFiltered(true);
    EXPECT_EQ(ds.fieldByName("GoodsNo").asString(), "B2");
}

TEST_F(DataSetTest, SortsBySeveralFieldsChineseInPinyinOrder)
{
    DataSet ds;
    openGoods(ds);
    ds.setSort("GoodsName");
    // 阿胶 (a), 橙子 (cheng), 苹果 (ping), 香蕉 (xiang)
    EXPECT_EQ(column(ds, "GoodsName"), QStringList({"阿胶", "橙子", "苹果", "香蕉"}));
    ds.setSort("Flag DESC, Qty ASC");
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"B2", "A1", "B1", "a2"})); // nulls first
    ds.setSort("Note;Price DESC");
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"a2", "A1", "B1", "B2"}));
    EXPECT_THROW(ds.setSort("Nope"), DataSetError);
    ds.setSort("");
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"A1", "a2", "B1", "B2"}));
    // Sort and filter together.
    ds.setFilter("Flag=0");
    ds.setFiltered(true);
    ds.setSort("Price DESC");
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"B1", "a2"}));
}

TEST_F(DataSetTest, SavesAndLoadsFieldsValuesNullsAndRowStates)
{
    DataSet ds;
    openGoods(ds);
    ds.fieldByName("Qty").setDisplayLabel("数量");
    ds.fieldByName("Qty").setDisplayFormat("0.00");
    ds.edit();
    ds.fieldByName("GoodsName").setValue("改");
    ds.post();
    ds.last();
    ds.remove();
    ds.append();
    ds.fieldByName("GoodsNo").setValue("N1");
    ds.fieldByName("Note").setValue("");
    ds.post();

    QTemporaryDir dir;
    const QString file = dir.filePath("Temp/dtsMain.tmp");
    QDir().mkpath(dir.filePath("Temp"));
    ds.saveToFile(file);

    DataSet back;
    back.loadFromFile(file);
    ASSERT_EQ(back.recordCount(), 4);
    EXPECT_EQ(back.fieldNames(), ds.fieldNames());
    EXPECT_EQ(back.fieldByName("Qty").type(), FieldType::BCD);
    EXPECT_EQ(back.fieldByName("Qty").displayLabel(), "数量");
    EXPECT_EQ(back.fieldByName("Qty").displayFormat(), "0.00");
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(back.rowStatus(r), ds.rowStatus(r));
        for (int f = 0; f < ds.fieldCount(); ++f) {
            EXPECT_EQ(back.valueAt(r, f).isValid(), ds.valueAt(r, f).isValid()) << r << "," << f;
            EXPECT_EQ(back.valueAt(r, f), ds.valueAt(r, f)) << r << "," << f;
        }
    }
    EXPECT_TRUE(back.valueAt(1, back.fieldIndex("Note")).isNull() || !back.valueAt(1, back.fieldIndex("Note")).isValid());
    EXPECT_FALSE(back.valueAt(3, back.fieldIndex("Note")).isNull()); // empty stays empty
    // The deleted row travels too: writing the loaded copy back deletes it.
    back.updateBatch("t_goods", {"GoodsNo"});
    EXPECT_EQ(Db().scalar("SELECT string_agg(GoodsNo || ':' || coalesce(GoodsName,''), ',' ORDER BY GoodsNo) FROM t_goods")
                  .toString(),
              "A1:改,a2:香蕉,B1:橙子,N1:");
    EXPECT_FALSE(back.hasChanges());

    // Damaged or foreign files are refused.
    QFile junk(dir.filePath("junk"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a dataset");
    junk.close();
    EXPECT_THROW(back.loadFromFile(junk.fileName()), DataSetError);
    EXPECT_EQ(back.recordCount(), 4);
    EXPECT_THROW(back.loadFromFile(dir.filePath("missing")), DataSetError);
}

TEST_F(DataSetTest, WriteBackInTheCallersTransaction)
{
    DataSet ds;
    ds.open("SELECT g.*, 'lookup ' || g.GoodsName AS ShownName FROM t_goods g ORDER BY GoodsNo");
    ds.edit();
    ds.fieldByName("Qty").setValue(11);
    ds.fieldByName("Made").setValue(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 123)));
    ds.fieldByName("ShownName").setValue("not a column"); // stays in memory only
    ds.next();
    ds.remove(); // a2
    ds.append();
    ds.fieldByName("GoodsNo").setValue("C9");
    ds.fieldByName("GoodsName").setValue("新");
    ds.post();

    // Inside a caller's transaction that rolls back: nothing stays, nothing is lost.
    {
        Transaction t(Db());
        ds.applyUpdates(Db(), "t_goods", {"GoodsNo"});
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_goods").toInt(), 4);
    }
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_goods WHERE GoodsNo = 'a2'").toInt(), 1);
    EXPECT_TRUE(ds.hasChanges());

    {
        Transaction t(Db());
        ds.applyUpdates(Db(), "t_goods", {"GoodsNo"});
        t.commit();
    }
    ds.mergeChangeLog();
    EXPECT_FALSE(ds.hasChanges());
    DbResult q = Db().select("SELECT Qty, Made, Flag FROM t_goods WHERE GoodsNo IN ('A1', 'C9') ORDER BY GoodsNo");
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 11);
    EXPECT_EQ(q.value(1).toDateTime(), QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 123)));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(2).toInt(), 0); // the column's default, not null
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_goods WHERE GoodsNo = 'a2'").toInt(), 0);

    // A key that vanished under us: the whole write fails, the database and
    // the rows in memory stay as they were.
    ds.locate("GoodsNo", "B1");
    ds.edit();
    ds.fieldByName("Note").setValue("changed");
    ds.post();
    ds.locate("GoodsNo", "A1");
    ds.edit();
    ds.fieldByName("Note").setValue("also");
    ds.post();
    Db().exec("UPDATE t_goods SET GoodsNo = 'B1x' WHERE GoodsNo = 'B1'");
    try {
        ds.updateBatch("t_goods", {"GoodsNo"});
        ADD_FAILURE() << "no error";
    } catch (const DataSetError& e) {
        EXPECT_TRUE(e.message().contains("B1")) << e.message().toStdString();
    }
    EXPECT_FALSE(Db().inTransaction());
    EXPECT_EQ(Db().scalar("SELECT coalesce(Note, '') FROM t_goods WHERE GoodsNo = 'A1'").toString(), "");
    EXPECT_TRUE(ds.hasChanges());
    ds.locate("GoodsNo", "B1");
    EXPECT_EQ(ds.fieldByName("Note").asString(), "changed");

    // Deleting a row someone else deleted fails the same way.
    ds.cancelUpdates();
    EXPECT_FALSE(ds.hasChanges());
    ASSERT_TRUE(ds.locate("GoodsNo", "B1"));
    EXPECT_EQ(ds.fieldByName("Note").asString(), "x");
    ds.remove();
    EXPECT_THROW(ds.updateBatch("t_goods", {"GoodsNo"}), DataSetError);
    EXPECT_THROW(ds.updateBatch("t_goods; drop table t_goods", {"GoodsNo"}), std::invalid_argument);
}

TEST_F(DataSetTest, DeepCopyIsIndependent)
{
    DataSet ds;
    openGoods(ds);
    ds.fieldByName("Price").setMasked(true);
    ds.setFilter("Flag=1");
    ds.setFiltered(true);
    DataSet copy;
    copy.assign(ds);
    EXPECT_EQ(column(copy, "GoodsNo"), QStringList({"A1", "B2"}));
    EXPECT_TRUE(copy.fieldByName("Price").masked());
    copy.setFiltered(false);
    copy.first();
    copy.edit();
    copy.fieldByName("GoodsName").setValue("copy");
    copy.post();
    EXPECT_EQ(ds.fieldByName("GoodsName").asString(), "苹果");
    EXPECT_EQ(copy.recordCount(), 4);
    EXPECT_EQ(ds.recordCount(), 2);

    // Row states and labels travel: the copy writes back what the original would.
    ds.setFiltered(false);
    ds.fieldByName("Qty").setDisplayLabel("数量");
    ds.first();
    ds.edit();
    ds.fieldByName("GoodsName").setValue("改");
    ds.post();
    ds.last();
    ds.remove();
    DataSet second;
    second.assign(ds);
    EXPECT_EQ(second.fieldByName("Qty").displayLabel(), "数量");
    ASSERT_EQ(second.recordCount(), ds.recordCount());
    for (int r = 0; r < ds.recordCount(); ++r)
        EXPECT_EQ(second.rowStatus(r), ds.rowStatus(r)) << r;
    second.updateBatch("t_goods", {"GoodsNo"});
    EXPECT_EQ(Db().scalar("SELECT string_agg(GoodsNo || ':' || coalesce(GoodsName,''), ',' ORDER BY GoodsNo) FROM t_goods")
                  .toString(),
              "A1:改,a2:香蕉,B1:橙子");
}

TEST_F(DataSetTest, DisplayFormatsAndMasks)
{
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    const Case cases[] = {
        {"0.###", 1.5, "1.5"},       {"0.###", 2, "2"},           {"0.###", 0.12345, "0.123"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},                {"#,##0.00", -1234.5, "-1,234.50"},
        {"0.00", 0, "0.00"},         {"#.##", 0.5, ".5"},         {"0.00;(0.00);零", -3, "(3.00)"},
        {"0.00;(0.00);零", 0.001, "零"}, {"******", 12.5, "******"}, {"0%", 12, "12%"},
        {"", 2.5, "2.5"},            {"0", -0.4, "0"},            {"'¥'0.00", 3, "¥3.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFloat(c.format, c.value), QString::fromUtf8(c.text)) << c.format << " " << c.value;
    const QDateTime when(QDate(2026, 1, 2), QTime(3, 4, 5));
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", when), "2026-01-02 03:04:05");
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:mm", when), "2026-01-02 03:04");
    EXPECT_EQ(FormatDateTime("yyyy年m月d日", when), "2026年1月2日");

    DataSet ds;
    openGoods(ds);
    Field& price = ds.fieldByName("Price");
    price.setDisplayFormat("0.00");
    EXPECT_EQ(price.displayText(), "1.50");
    price.setMasked(true);
    EXPECT_EQ(price.displayText(), "******");
    EXPECT_DOUBLE_EQ(price.asFloat(), 1.5); // the value itself stays readable to code
    EXPECT_EQ(ds.fieldByName("Made").displayText(), "2026-01-02 10:30:00");
}

TEST_F(DataSetTest, ModelFollowsTheDataSetWithFooterSums)
{
    DataSet ds;
    openGoods(ds);
    DataSetModel model(&ds);
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.columnCount(), 7);
    model.setColumns({"GoodsNo", "Qty", "Price", "Nope"});
    ASSERT_EQ(model.columnCount(), 3);
    model.setTitle(1, "数量");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "数量");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "goodsno");
    model.setSumColumns({"qty", "Price", "GoodsNo"});
    EXPECT_FALSE(model.hasSum(0)); // texts have no sum
    EXPECT_DOUBLE_EQ(model.footerSum(1).toDouble(), 13.25);
    ds.fieldByName("Price").setDisplayFormat("0.00");
    EXPECT_EQ(model.footerText(2), "10.63");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "1.50");
    EXPECT_EQ(model.data(model.index(2, 1), DataSetModel::ValueRole).isValid(), false);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
              Qt::AlignRight);

    // Masked columns show the mask and cannot be edited.
    ds.fieldByName("Price").setMasked(true);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "******");
    EXPECT_EQ(model.footerText(2), "******");
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 2), 9));

    // Row signals keep the model in step; sums follow.
    int inserted = 0, removed = 0, resets = 0, changed = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [&] { ++removed; });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    ASSERT_TRUE(model.setData(model.index(1, 1), "4.75"));
    EXPECT_EQ(ds.state(), DataSet::State::Edit);
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_GE(changed, 1);
    EXPECT_DOUBLE_EQ(model.footerSum(1).toDouble(), 12.75);
    QString failure;
    QObject::connect(&model, &DataSetModel::editFailed, [&](const QString& m) { failure = m; });
    EXPECT_FALSE(model.setData(model.index(1, 1), "abc"));
    EXPECT_FALSE(failure.isEmpty());
    ds.append();
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(model.rowCount(), 5);
    ds.cancel();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(model.rowCount(), 4);

    // Nested disabling: one reset when the outermost enable comes.
    ds.disableControls();
    ds.disableControls();
    ds.first();
    ds.remove();
    ds.enableControls();
    EXPECT_EQ(resets, 0);
    ds.enableControls();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(model.rowCount(), 3);

    // Reopening with other columns falls back to all of them when none were chosen.
    model.setColumns({});
    ds.open("SELECT 1 AS a, 2 AS b");
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.rowCount(), 1);

    // A grid may outlive its dataset.
    auto* shortLived = new DataSet;
    shortLived->open("SELECT 1 AS a");
    DataSetModel orphan(shortLived);
    QTableView view;
    view.setModel(&orphan);
    view.show();
    delete shortLived;
    EXPECT_EQ(orphan.rowCount(), 0);
    EXPECT_EQ(orphan.columnCount(), 0);
    EXPECT_EQ(orphan.footerSum(0), QVariant());
}

// Rows appended in one go from another dataset are what appending them one
// by one leaves: the same values converted to the fields' types, the other
// fields null, Inserted for the write-back, at the end of a filtered view,
// with the sums and the grid in step; no handler runs but the step onto the
// last new row.
TEST_F(DataSetTest, RowsAppendedInOneGoAreWhatAppendingEachLeaves)
{
    DataSet from;
    from.open("SELECT GoodsNo || 'x' AS No, CAST(Qty * 2 AS text) AS Twice, Made, 0 AS Zero FROM t_goods "
              "ORDER BY GoodsNo");
    const std::vector<std::pair<QString, QString>> pairs = {
        {"GoodsNo", "No"}, {"Qty", "Twice"}, {"Made", "Made"}, {"Price", "Zero"}};
    DataSet bulk, single;
    for (DataSet* ds : {&bulk, &single}) {
        openGoods(*ds);
        filterOn(*ds, "Flag=1");
    }
    // Asked before: the sums are then kept by differences.
    EXPECT_DOUBLE_EQ(bulk.sum("Qty"), 8);
    for (int r = 0; r < from.recordCount(); ++r) {
        single.append();
        for (const auto& [to, source] : pairs)
            single.setValue(to, from.valueAt(r, from.fieldIndex(source)));
        single.post();
    }

    DataSetModel model(&bulk);
    int resets = 0, inserted = 0, handlers = 0, scrolls = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
    const auto count = [&](DataSet&) { ++handlers; };
    bulk.onNewRecord = bulk.afterInsert = bulk.beforePost = bulk.afterPost = count;
    bulk.fieldByName("Qty").setOnChange([&](Field&) { ++handlers; });
    bulk.afterScroll = [&](DataSet&) { ++scrolls; };
    std::vector<std::pair<int, int>> columns;
    for (const auto& [to, source] : pairs)
        columns.emplace_back(bulk.fieldIndex(to), from.fieldIndex(source));
    bulk.appendRows(from, columns);

    EXPECT_EQ(handlers, 0);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(model.rowCount(), 6);
    ASSERT_EQ(bulk.recordCount(), single.recordCount());
    EXPECT_EQ(bulk.recNo(), single.recNo());
    EXPECT_EQ(bulk.state(), DataSet::State::Browse);
    EXPECT_FALSE(bulk.modified());
    for (int r = 0; r < bulk.recordCount(); ++r) {
        EXPECT_EQ(bulk.rowStatus(r), single.rowStatus(r)) << r;
        for (int f = 0; f < bulk.fieldCount(); ++f) {
            EXPECT_EQ(bulk.valueAt(r, f), single.valueAt(r, f)) << r << " " << bulk.field(f).name().toStdString();
            EXPECT_EQ(bulk.valueAt(r, f).typeId(), single.valueAt(r, f).typeId()) << r;
        }
    }
    EXPECT_EQ(column(bulk, "GoodsNo"), QStringList({"A1", "B2", "A1x", "a2x", "B1x", "B2x"}));
    EXPECT_DOUBLE_EQ(bulk.sum("Qty"), 8 + 2 * (10 + 5.25 - 2));
    EXPECT_EQ(bulk.valueAt(4, bulk.fieldIndex("Qty")), QVariant());

    // Written back as new rows, as appended rows are.
    {
        Transaction t(Db());
        bulk.applyUpdates(Db(), "t_goods", {"GoodsNo"});
        t.commit();
    }
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_goods WHERE GoodsNo LIKE '%x' AND Price = 0 AND Flag = 0").toInt(), 4);
    EXPECT_DOUBLE_EQ(Db().scalar("SELECT Qty FROM t_goods WHERE GoodsNo = 'a2x'").toDouble(), 10.5);

    // A read-only field refuses the whole append; a closed dataset refuses it.
    bulk.fieldByName("Price").setReadOnly(true);
    EXPECT_THROW(bulk.appendRows(from, columns), DataSetError);
    EXPECT_EQ(bulk.recordCount(), 6);
    // Its own rows, texts of thousands of rows growing the very column they come from.
    bulk.fieldByName("Price").setReadOnly(false);
    for (int i = 0; i < 11; ++i)
        bulk.appendRows(bulk, {{bulk.fieldIndex("Note"), bulk.fieldIndex("GoodsName")},
                               {bulk.fieldIndex("GoodsName"), bulk.fieldIndex("GoodsName")}});
    ASSERT_EQ(bulk.recordCount(), 6 << 11);
    for (int r = 6; r < bulk.recordCount(); r += 997)
        EXPECT_EQ(bulk.valueAt(r, bulk.fieldIndex("Note")), bulk.valueAt(r % 6, bulk.fieldIndex("GoodsName"))) << r;
    DataSet closed;
    EXPECT_THROW(closed.appendRows(from, {}), DataSetError);
}

// A statement's rows appended as they arrive are what appending the same
// rows from a dataset leaves, values converted where the kinds differ; a
// statement failing midway, or lacking a column, appends none.
TEST_F(DataSetTest, AStatementsRowsAppendAsADatasetsRowsDo)
{
    const QString sql = "SELECT GoodsNo || 'x' AS No, CAST(Qty * 2 AS text) AS Twice, Made, 0 AS Zero FROM t_goods "
                        "ORDER BY GoodsNo";
    const std::vector<std::pair<QString, QString>> pairs = {
        {"GoodsNo", "No"}, {"Qty", "Twice"}, {"Made", "Made"}, {"Price", "Zero"}};
    DataSet from;
    from.open(sql);
    DataSet copied, streamed;
    for (DataSet* ds : {&copied, &streamed}) {
        openGoods(*ds);
        filterOn(*ds, "Flag=1");
        EXPECT_DOUBLE_EQ(ds->sum("Qty"), 8);
    }
    std::vector<std::pair<int, int>> byIndex;
    std::vector<std::pair<int, QString>> byName;
    for (const auto& [to, source] : pairs) {
        byIndex.emplace_back(copied.fieldIndex(to), from.fieldIndex(source));
        byName.emplace_back(streamed.fieldIndex(to), source.toLower());
    }
    copied.appendRows(from, byIndex);
    int scrolls = 0;
    streamed.afterScroll = [&](DataSet&) { ++scrolls; };
    streamed.appendRows(sql, {}, byName);
    const auto same = [&] {
        ASSERT_EQ(streamed.recordCount(), copied.recordCount());
        for (int r = 0; r < copied.recordCount(); ++r) {
            EXPECT_EQ(streamed.rowStatus(r), copied.rowStatus(r)) << r;
            for (int f = 0; f < copied.fieldCount(); ++f) {
                EXPECT_EQ(streamed.valueAt(r, f), copied.valueAt(r, f)) << r << " " << copied.field(f).name().toStdString();
                EXPECT_EQ(streamed.valueAt(r, f).typeId(), copied.valueAt(r, f).typeId()) << r;
            }
        }
    };
    same();
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(streamed.recNo(), copied.recNo());
    EXPECT_FALSE(streamed.modified());
    EXPECT_DOUBLE_EQ(streamed.sum("Qty"), copied.sum("Qty"));

    EXPECT_THROW(streamed.appendRows("SELECT CAST(g AS text) AS No, 1 / (g - 5000) AS Zero FROM generate_series(1, 10000) g",
                                     {}, {{streamed.fieldIndex("GoodsNo"), "No"}, {streamed.fieldIndex("Price"), "Zero"}}),
                 DbError);
    same();
    EXPECT_THROW(streamed.appendRows(sql, {}, {{0, "Missing"}}), DataSetError);
    same();
    EXPECT_EQ(scrolls, 1);
    DataSet closed;
    EXPECT_THROW(closed.appendRows(sql, {}, {}), DataSetError);
}

// Rows read again in part take those columns as an open of the whole rows
// reads them and keep their others (a column of another table); rows that
// are not the same rows one for one, or a dataset with changes, an edit or a
// sort, take nothing.
TEST_F(DataSetTest, RowsReadAgainByKeyTakeTheirColumnsAndKeepTheOthers)
{
    const QString whole = "SELECT GoodsNo, GoodsName, Qty, Price, Flag, Made, Note, 'kept' || GoodsName AS Other FROM t_goods "
                          "ORDER BY GoodsNo";
    const QString part = "SELECT GoodsNo, Qty, Made, Note FROM t_goods ORDER BY GoodsNo";
    DataSet ds;
    ds.open(whole);
    ds.setRecNo(2);
    int scrolls = 0;
    ds.afterScroll = [&](DataSet&) { ++scrolls; };
    Db().execScript("UPDATE t_goods SET Qty = coalesce(Qty, 0) + 0.125, Note = GoodsNo || '改', Made = NULL;"
                    "UPDATE t_goods SET Made = '2027-05-06 07:08:09.5', Note = NULL WHERE GoodsNo = 'B1';"
                    "UPDATE t_goods SET GoodsName = '别名'");
    const QVariant sumBefore = ds.sum("Qty");
    const quint64 changes = ds.changeCount();
    DbResult rows = Db().select(part);
    ASSERT_TRUE(ds.takeColumnsByKey(rows, {"GoodsNo"}));
    EXPECT_GT(ds.changeCount(), changes);
    DataSet fresh;
    fresh.open(whole);
    ASSERT_EQ(ds.recordCount(), fresh.recordCount());
    for (int r = 0; r < ds.recordCount(); ++r) {
        EXPECT_EQ(ds.rowStatus(r), DataSet::RowStatus::Unchanged) << r;
        for (const char* f : {"GoodsNo", "Qty", "Made", "Note", "Price", "Flag"}) {
            const int i = ds.fieldIndex(f);
            EXPECT_EQ(ds.valueAt(r, i), fresh.valueAt(r, i)) << r << " " << f;
            EXPECT_EQ(ds.valueAt(r, i).typeId(), fresh.valueAt(r, i).typeId()) << r << " " << f;
            EXPECT_EQ(ds.originalValueAt(r, i), fresh.valueAt(r, i)) << r << " " << f;
        }
        // Not read again: as first read.
        EXPECT_NE(ds.valueAt(r, ds.fieldIndex("GoodsName")).toString(), "别名");
        EXPECT_EQ(ds.valueAt(r, ds.fieldIndex("Other")).toString(), "kept" + ds.valueAt(r, ds.fieldIndex("GoodsName")).toString());
    }
    EXPECT_DOUBLE_EQ(ds.sum("Qty"), sumBefore.toDouble() + 4 * 0.125);
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_EQ(scrolls, 1);
    EXPECT_FALSE(ds.hasChanges());

    // Nothing is taken (nor changed) from rows that are not the same rows,
    // nor into a dataset that is not as read.
    struct Case {
        const char* what;
        QString sql;
        QStringList key;
        std::function<void(DataSet&)> before;
    } cases[] = {
        {"another order", "SELECT GoodsNo, Qty FROM t_goods ORDER BY GoodsNo DESC", {"GoodsNo"}, {}},
        {"a row fewer", "SELECT GoodsNo, Qty FROM t_goods WHERE GoodsNo <> 'B1' ORDER BY GoodsNo", {"GoodsNo"}, {}},
        {"a row more", "SELECT GoodsNo, Qty FROM t_goods UNION ALL SELECT 'C1', 1 ORDER BY 1", {"GoodsNo"}, {}},
        {"a key in another case", "SELECT upper(GoodsNo) AS GoodsNo, Qty FROM t_goods ORDER BY GoodsNo", {"GoodsNo"}, {}},
        {"the key not read", "SELECT Qty FROM t_goods ORDER BY GoodsNo", {"GoodsNo"}, {}},
        {"a column it lacks", "SELECT GoodsNo, Qty, 1 AS Extra FROM t_goods ORDER BY GoodsNo", {"GoodsNo"}, {}},
        {"a column of another type", "SELECT GoodsNo, CAST(Qty AS text) AS Qty FROM t_goods ORDER BY GoodsNo", {"GoodsNo"}, {}},
        {"a changed row", "SELECT GoodsNo, Qty FROM t_goods ORDER BY GoodsNo", {"GoodsNo"},
         [](DataSet& d) {
             d.edit();
             d.setValue("Price", 9);
             d.post();
         }},
        {"a row in edit", "SELECT GoodsNo, Qty FROM t_goods ORDER BY GoodsNo", {"GoodsNo"},
         [](DataSet& d) {
             d.edit();
             d.setValue("Price", 9);
         }},
        {"a removed row", "SELECT GoodsNo, Qty FROM t_goods ORDER BY GoodsNo", {"GoodsNo"}, [](DataSet& d) { d.remove(); }},
        {"sorted", "SELECT GoodsNo, Qty FROM t_goods ORDER BY GoodsNo", {"GoodsNo"}, [](DataSet& d) { d.setSort("Price DESC"); }},
    };
    Db().exec("UPDATE t_goods SET Qty = 100");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataSet held;
        held.open(whole);
        if (c.before)
            c.before(held);
        const QStringList qty = column(held, "Qty"), goods = column(held, "GoodsNo");
        const quint64 before = held.changeCount();
        DbResult r = Db().select(c.sql);
        EXPECT_FALSE(held.takeColumnsByKey(r, c.key));
        EXPECT_EQ(held.changeCount(), before);
        EXPECT_EQ(column(held, "Qty"), qty);
        EXPECT_EQ(column(held, "GoodsNo"), goods);
    }
}

// Removing every shown row at once leaves what removing each from the last
// leaves: the rows hidden by a filter stay, the stored ones are deleted
// (written back as deletes, brought back by taking the changes back in the
// same order), new ones go.
TEST_F(DataSetTest, RemovingTheShownRowsAtOnceIsRemovingEach)
{
    const auto prepare = [this](DataSet& ds, bool filtered) {
        openGoods(ds);
        ds.append();
        ds.setValue("GoodsNo", "N1");
        ds.setValue("Flag", 1);
        ds.post();
        ds.setRecNo(0);
        ds.edit();
        ds.setValue("GoodsName", "changed");
        if (filtered)
            filterOn(ds, "Flag=1");
        EXPECT_DOUBLE_EQ(ds.sum("Qty"), filtered ? 8 : 13.25);
    };
    for (bool filtered : {false, true}) {
        SCOPED_TRACE(filtered);
        DataSet each, once;
        prepare(each, filtered);
        prepare(once, filtered);
        each.last();
        while (!each.isEmpty())
            each.remove();
        once.removeShown();
        EXPECT_EQ(once.recordCount(), 0);
        EXPECT_EQ(once.changeCount(), each.changeCount());
        EXPECT_DOUBLE_EQ(once.sum("Qty"), 0);
        EXPECT_TRUE(once.eof() && once.bof());
        once.setFiltered(false);
        each.setFiltered(false);
        EXPECT_EQ(column(once, "GoodsNo"), column(each, "GoodsNo"));
        once.cancelUpdates();
        each.cancelUpdates();
        EXPECT_EQ(column(once, "GoodsNo"), column(each, "GoodsNo"));
        EXPECT_EQ(column(once, "GoodsName"), column(each, "GoodsName"));
    }
    // Written back: the stored rows shown are deleted.
    DataSet ds;
    openGoods(ds);
    filterOn(ds, "Flag=1");
    ds.removeShown();
    {
        Transaction t(Db());
        ds.applyUpdates(Db(), "t_goods", {"GoodsNo"});
        t.commit();
    }
    EXPECT_EQ(Db().scalar("SELECT string_agg(GoodsNo, ',' ORDER BY CAST(GoodsNo AS text) COLLATE \"C\") FROM t_goods")
                  .toString(),
              "B1,a2");
    // A handler sees each row go.
    ds.setFiltered(false);
    openGoods(ds);
    int deletes = 0;
    ds.afterDelete = [&](DataSet&) { ++deletes; };
    ds.removeShown();
    EXPECT_EQ(deletes, 2);
}

// Rows removed or edited keep their texts apart from the row that goes on:
// however often the remaining rows' texts are written over afterwards,
// taking the changes back gives every row its texts.
TEST(DataSetValues, RemovedAndEditedRowsKeepTheirTexts)
{
    DataSet ds;
    ds.createDataSet({{"Code", FieldType::String}, {"Note", FieldType::Memo}});
    for (int r = 0; r < 6; ++r) {
        ds.append();
        ds.setValue("Code", QString("c%1").arg(r));
        ds.setValue("Note", QString(500, QChar('a' + r)));
        ds.post();
    }
    ds.mergeChangeLog();
    ds.setRecNo(5);
    ds.remove();
    ds.setRecNo(4);
    ds.remove();
    ds.setRecNo(0);
    for (int i = 0; i < 200; ++i) {
        ds.edit();
        ds.setValue("Note", QString(5000, QChar('z')) + QString::number(i));
        ds.setValue("Code", QString("e%1").arg(i));
        if (i % 2)
            ds.cancel();
        else
            ds.post();
    }
    EXPECT_EQ(ds.valueAt(0, 0).toString(), "e198");
    EXPECT_EQ(ds.valueAt(1, 1).toString(), QString(500, QChar('b')));
    ds.cancelUpdates();
    QStringList codes, notes;
    for (int r = 0; r < ds.recordCount(); ++r) {
        codes << ds.valueAt(r, 0).toString();
        notes << ds.valueAt(r, 1).toString().left(3);
    }
    codes.sort();
    notes.sort();
    EXPECT_EQ(codes, QStringList({"c0", "c1", "c2", "c3", "c4", "c5"}));
    EXPECT_EQ(notes, QStringList({"aaa", "bbb", "ccc", "ddd", "eee", "fff"}));
}

TEST(DataSetValues, EveryKindReadsBackAsStored)
{
    const QDateTime local(QDate(2026, 5, 6), QTime(7, 8, 9, 123));
    const QDateTime utc(QDate(2026, 5, 6), QTime(7, 8, 9, 123), Qt::UTC);
    struct Case {
        FieldType type;
        QVariant in;
        QVariant out; // invalid: the value as given
    };
    const Case cases[] = {
        {FieldType::Integer, 42, {}},
        {FieldType::SmallInt, "-7", -7},
        {FieldType::LargeInt, qlonglong(1) << 40, {}},
        {FieldType::BCD, 1234.5678, {}},
        {FieldType::Float, "0.1", 0.1},
        {FieldType::Boolean, true, {}},
        {FieldType::Date, QDate(1899, 12, 30), {}},
        {FieldType::Time, QTime(23, 59, 59, 999), {}},
        {FieldType::DateTime, local, {}},
        {FieldType::DateTime, "2026-05-06 07:08:09.123", local},
        {FieldType::DateTime, QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 1)), {}},
        // A time in another zone than the local one keeps its zone.
        {FieldType::DateTime, utc, {}},
        {FieldType::String, QString(""), {}},
        {FieldType::String, QString("苹果'\\"), {}},
        {FieldType::Memo, QString(5000, QChar(0x4e2d)), {}},
        {FieldType::Blob, QByteArray("\0\1\2", 3), {}},
        {FieldType::Unknown, QVariant(QPoint(1, 2)), {}},
    };
    for (const Case& c : cases) {
        DataSet ds;
        ds.createDataSet({{"Before", FieldType::String}, {"V", c.type}, {"After", FieldType::Integer}});
        for (int r = 0; r < 3; ++r) {
            ds.append();
            ds.setValue("Before", QString("b%1").arg(r));
            if (r == 1)
                ds.setValue("V", c.in);
            ds.post();
        }
        const QVariant want = c.out.isValid() ? c.out : c.in;
        const QVariant got = ds.valueAt(1, 1);
        EXPECT_EQ(got.typeId(), want.typeId()) << c.in.toString().left(40).toStdString();
        EXPECT_EQ(got, want) << c.in.toString().left(40).toStdString();
        if (want.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(got.toDateTime().timeSpec(), want.toDateTime().timeSpec());
        EXPECT_FALSE(ds.valueAt(0, 1).isValid());
        EXPECT_FALSE(ds.valueAt(1, 2).isValid());
        EXPECT_EQ(ds.valueAt(2, 0).toString(), "b2");
    }
}

// Values of another kind than the column's (object ids come as unsigned
// numbers in a large-integer column) come back as the connection gave them.
TEST_F(DataSetTest, ValuesOfAnotherKindThanTheColumnComeBackAsGiven)
{
    const QString sql = "SELECT oid, relname FROM pg_class WHERE relname IN ('pg_class', 'pg_type', 'pg_proc') ORDER BY relname";
    DataSet ds;
    ds.open(sql);
    ASSERT_EQ(ds.recordCount(), 3);
    EXPECT_EQ(ds.fieldByName("oid").type(), FieldType::LargeInt);
    DbResult q = Db().select(sql);
    QList<QVariant> oids;
    for (int r = 0; q.next(); ++r) {
        EXPECT_EQ(ds.valueAt(r, 0).typeId(), q.value(0).typeId()) << r;
        EXPECT_EQ(ds.valueAt(r, 0), q.value(0)) << r;
        EXPECT_EQ(ds.valueAt(r, 1), q.value(1)) << r;
        oids << q.value(0);
    }
    std::sort(oids.begin(), oids.end(), [](const QVariant& a, const QVariant& b) { return a.toDouble() > b.toDouble(); });
    ds.setSort("oid DESC");
    EXPECT_EQ(ds.valueAt(0, 0), oids[0]);
    EXPECT_EQ(ds.valueAt(2, 0), oids[2]);
}

// A result large enough to be read by several threads: every value comes
// back as the result itself gives it, whichever way it was read.
TEST_F(DataSetTest, LargeResultsGiveEveryValueAsTheResultDoes)
{
    const QString sql = R"(
        SELECT g AS id, (g % 30000 - 15000)::smallint AS i2, g * 7919 AS i4, g::bigint * 1000003 * (g % 2 * 2 - 1) AS i8,
          CASE WHEN g % 7 = 0 THEN NULL ELSE (g % 1000) * 1.2345 END::numeric(18,4) AS amount,
          (g * 1234567.891)::numeric(18,6) AS long_amount,
          CASE WHEN g % 5000 = 1 THEN 'NaN'::numeric ELSE g / 7.0 END AS ratio,
          CASE g % 4 WHEN 0 THEN 'Infinity'::float8 WHEN 1 THEN g * 1e-300 ELSE g / 3.0 END AS f8,
          CASE WHEN g % 3 = 0 THEN NULL ELSE g % 2 = 0 END AS flag,
          CASE WHEN g % 11 = 0 THEN NULL ELSE date '2000-02-29' + g END AS day,
          CASE WHEN g % 9999 = 0 THEN time '24:00:00' ELSE time '00:00' + g * interval '1.5 second' END AS at,
          CASE WHEN g % 13 = 0 THEN NULL ELSE timestamp '1999-12-31 23:59:59.999' + g * interval '61.001 second' END AS made,
          timestamptz '2026-01-01 00:00+08' + g * interval '1 hour' AS made_tz,
          CASE g % 6 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN '苹果' || g WHEN 3 THEN repeat('x', g % 200)
            WHEN 4 THEN U&'\FEFFbom' ELSE 'C' || lpad(g::text, 6, '0') END AS name,
          CASE WHEN g % 17 = 0 THEN NULL ELSE ('\x' || lpad(to_hex(g), 8, '0'))::bytea END AS bytes,
          (g % 5)::text::citext AS code
        FROM generate_series(1, 40000) g ORDER BY g)";
    DataSet ds;
    ds.open(sql);
    ASSERT_EQ(ds.recordCount(), 40000);
    DbResult q = Db().select(sql);
    for (int r = 0; q.next(); ++r) {
        for (int c = 0; c < q.columnCount(); ++c) {
            const QVariant want = q.value(c), got = ds.valueAt(r, c);
            ASSERT_EQ(got.isValid(), want.isValid()) << r << " " << q.columnName(c).toStdString();
            ASSERT_EQ(got.typeId(), want.typeId()) << r << " " << q.columnName(c).toStdString();
            if (want.typeId() == QMetaType::Double && std::isnan(want.toDouble()))
                ASSERT_TRUE(std::isnan(got.toDouble()));
            else
                ASSERT_EQ(got, want) << r << " " << q.columnName(c).toStdString() << " " << want.toString().toStdString();
        }
    }
    // Reading again into the same fields starts from the same place.
    ds.requery();
    EXPECT_EQ(ds.recordCount(), 40000);
    EXPECT_EQ(ds.valueAt(39997, ds.fieldIndex("name")).toString(), "苹果39998");
}

// Texts rewritten many times: the room they leave is reused without
// disturbing other rows, the values before a change, or the edit's copy.
TEST(DataSetValues, RewrittenTextsKeepEveryRowsValues)
{
    DataSet ds;
    ds.createDataSet({{"Code", FieldType::String}, {"Note", FieldType::Memo}});
    for (int r = 0; r < 3; ++r) {
        ds.append();
        ds.setValue("Code", QString("c%1").arg(r));
        if (r != 2)
            ds.setValue("Note", r == 0 ? QString("") : QString("first"));
        ds.post();
    }
    ds.mergeChangeLog();
    ds.setRecNo(1);
    QString last;
    for (int i = 0; i < 300; ++i) {
        ds.edit();
        last = QString(10000, QChar('a' + i % 26)) + QString::number(i);
        ds.setValue("Note", last);
        if (i % 3 == 2)
            ds.cancel();
        else
            ds.post();
        if (i % 3 == 2)
            last = ds.fieldByName("Note").asString();
    }
    EXPECT_EQ(ds.fieldByName("Note").asString(), last);
    EXPECT_EQ(ds.valueAt(0, 1).toString(), "");
    EXPECT_TRUE(ds.valueAt(0, 1).isValid());
    EXPECT_FALSE(ds.valueAt(2, 1).isValid());
    EXPECT_EQ(ds.valueAt(2, 0).toString(), "c2");
    EXPECT_EQ(ds.rowStatus(1), DataSet::RowStatus::Modified);
    ds.cancelUpdates();
    EXPECT_EQ(ds.valueAt(1, 1).toString(), "first");
}

// Footer sums follow edits, cancels, inserts and deletes, filtered or not.
TEST(DataSetValues, SumsFollowEveryChange)
{
    DataSet ds;
    ds.createDataSet({{"Kind", FieldType::Integer}, {"Amount", FieldType::BCD}});
    const double amounts[] = {0.1, 0.2, 0.3, 1e6, -1e6, 12.34, 0.07};
    for (int i = 0; i < 7; ++i) {
        ds.append();
        ds.setValue("Kind", i % 2);
        ds.setValue("Amount", amounts[i]);
        ds.post();
    }
    auto expected = [&] {
        double s = 0;
        for (int r = 0; r < ds.recordCount(); ++r)
            s += ds.valueAt(r, 1).toDouble();
        return s;
    };
    EXPECT_NEAR(ds.sum("Amount"), expected(), 1e-9);
    const std::function<void()> steps[] = {
        [&] { ds.setRecNo(2); ds.edit(); ds.setValue("Amount", 5.5); ds.post(); },
        [&] { ds.setRecNo(3); ds.edit(); ds.setValue("Amount", QVariant()); },
        [&] { ds.cancel(); },
        [&] { ds.setRecNo(4); ds.edit(); ds.setValue("Amount", 1); ds.remove(); },
        [&] { ds.append(); ds.setValue("Amount", 2.25); },
        [&] { ds.cancel(); },
        [&] { ds.insert(); ds.setValue("Amount", -3); ds.post(); },
        [&] { ds.setFilter("Kind=1"); ds.setFiltered(true); },
        [&] { ds.first(); ds.edit(); ds.setValue("Amount", 100); ds.post(); },
        [&] { ds.setFiltered(false); },
        [&] { ds.cancelUpdates(); },
    };
    int step = 0;
    for (const auto& s : steps) {
        s();
        EXPECT_NEAR(ds.sum("Amount"), expected(), 1e-9) << "step " << step;
        ++step;
    }
}

// A row still being added is cancelled while a view, told the row goes,
// checks the browse mode again (as a grid stepping off it does): the row
// goes once, the others and their sum stay, and the state is browse.
TEST(DataSetValues, ACancelledNewRowGoesOnceWhenAViewStepsOffIt)
{
    DataSet ds;
    ds.createDataSet({{"Amount", FieldType::BCD}});
    for (double a : {1.5, 2.5}) {
        ds.append();
        ds.setValue("Amount", a);
        ds.post();
    }
    int told = 0;
    QObject::connect(&ds, &DataSet::rowsAboutToBeRemoved, [&] {
        ++told;
        ds.checkBrowseMode();
    });
    ds.append();
    ds.setValue("Amount", 7);
    ds.cancel();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    ASSERT_EQ(ds.recordCount(), 2);
    EXPECT_EQ(ds.valueAt(0, 0).toDouble(), 1.5);
    EXPECT_EQ(ds.valueAt(1, 0).toDouble(), 2.5);
    EXPECT_NEAR(ds.sum("Amount"), 4, 1e-9);
}

// Several keys of every kind, nulls first (last when descending), equal keys
// in their loaded order.
TEST(DataSetValues, SortsByEveryKindOfKey)
{
    DataSet ds;
    ds.createDataSet({{"Id", FieldType::Integer},
                      {"Name", FieldType::String},
                      {"Big", FieldType::LargeInt},
                      {"Day", FieldType::Date},
                      {"At", FieldType::DateTime},
                      {"On", FieldType::Boolean},
                      {"Amount", FieldType::Float}});
    const QVariantList rows[] = {
        {1, "橙子", 5, QDate(2026, 1, 2), QDateTime(QDate(2026, 1, 2), QTime(8, 0)), true, -0.5},
        {2, "阿胶", QVariant(), QDate(2025, 12, 31), QVariant(), false, 2.0},
        {3, "apple", -(qlonglong(1) << 40), QVariant(), QDateTime(QDate(1960, 1, 1), QTime(0, 0)), QVariant(), -0.0},
        {4, QVariant(), 5, QDate(2026, 1, 2), QDateTime(QDate(2026, 1, 2), QTime(7, 59, 59, 999)), true, 0.0},
        {5, "Apple", qlonglong(1) << 40, QDate(2026, 1, 2), QDateTime(QDate(2026, 1, 2), QTime(8, 0)), false, -1e300},
    };
    for (const QVariantList& r : rows) {
        ds.append();
        for (int f = 0; f < r.size(); ++f)
            ds.field(f).setValue(r[f]);
        ds.post();
    }
    struct Case {
        const char* sort;
        QStringList ids;
    };
    const Case cases[] = {
        // Chinese collation: Han in pinyin order before Latin, lower case first.
        {"Name", {"4", "2", "1", "3", "5"}},
        {"Name DESC", {"5", "3", "1", "2", "4"}},
        {"Big", {"2", "3", "1", "4", "5"}},
        {"Big DESC, Id DESC", {"5", "4", "1", "3", "2"}},
        {"Day, At", {"3", "2", "4", "1", "5"}},
        {"At DESC", {"1", "5", "4", "3", "2"}},
        {"On; Amount", {"3", "5", "2", "1", "4"}},
        {"Amount", {"5", "1", "3", "4", "2"}},
    };
    for (const Case& c : cases) {
        ds.setSort(c.sort);
        EXPECT_EQ(column(ds, "Id"), c.ids) << c.sort;
    }
}

// A statement that fails after some of its rows arrived: an open ends
// closed, a reopen keeps what was shown; a grid over the dataset follows
// either way.
TEST_F(DataSetTest, AStatementFailingMidwayClosesAnOpenAndLeavesAReopen)
{
    const QString failing = "SELECT g AS GoodsNo, 1 / (g - 5000) AS x FROM generate_series(1, 10000) g";
    DataSet ds;
    DataSetModel model(&ds);
    openGoods(ds);
    ds.next();
    EXPECT_THROW(ds.reopen(failing), DbError);
    EXPECT_TRUE(ds.active());
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"A1", "a2", "B1", "B2"}));
    EXPECT_EQ(ds.value("GoodsNo").toString(), "a2");
    EXPECT_EQ(model.rowCount(), 4);

    try {
        ds.open(failing);
        ADD_FAILURE() << "the open went through";
    } catch (const DbError& e) {
        EXPECT_EQ(e.sqlState(), "22012");
    }
    EXPECT_FALSE(ds.active());
    EXPECT_EQ(ds.recordCount(), 0);
    EXPECT_EQ(model.rowCount(), 0);
    // The session goes on, and so does the dataset.
    openGoods(ds);
    EXPECT_EQ(model.rowCount(), 4);
    ds.fieldByName("GoodsName").setDisplayLabel("名称");
    ds.reopen("SELECT GoodsNo, GoodsName, Qty, Price, Flag, Made, Note FROM t_goods WHERE Flag = 1 ORDER BY GoodsNo");
    EXPECT_EQ(column(ds, "GoodsNo"), QStringList({"A1", "B2"}));
    EXPECT_EQ(ds.fieldByName("GoodsName").displayLabel(), "名称"); // the same columns keep their fields
    EXPECT_EQ(model.rowCount(), 2);
}

// The order of a text column is worked out once and kept; whatever changes
// the column afterwards, a sort gives what sorting afresh gives.
TEST(DataSetValues, KeptSortKeysFollowEveryChangeOfTheColumn)
{
    DataSet ds;
    ds.createDataSet({{"Id", FieldType::Integer}, {"Name", FieldType::String}});
    const char* names[] = {"香蕉", "apple", "阿胶", "橙子", "Apple", "苹果", "banana", "梨"};
    int id = 0;
    for (const char* n : names) {
        ds.append();
        ds.setValue("Id", ++id);
        ds.setValue("Name", QString::fromUtf8(n));
        ds.post();
    }
    auto sortedAfresh = [](const DataSet& from, const QString& spec) {
        DataSet fresh;
        fresh.assign(from);
        fresh.setSort(QString());
        fresh.setSort(spec);
        return column(fresh, "Id");
    };
    auto locateId = [](DataSet& d, int which) { ASSERT_TRUE(d.locate("Id", which)); };
    struct Step {
        const char* what;
        std::function<void(DataSet&)> change;
    } steps[] = {
        {"nothing", [](DataSet&) {}},
        {"a name changed", [&](DataSet& d) { locateId(d, 3); d.edit(); d.setValue("Name", "西瓜"); d.post(); }},
        {"an edit cancelled", [&](DataSet& d) { locateId(d, 1); d.edit(); d.setValue("Name", "啊"); d.cancel(); }},
        {"an edit of another column", [&](DataSet& d) { locateId(d, 6); d.edit(); d.setValue("Id", 60); d.post(); }},
        {"a row added", [](DataSet& d) { d.append(); d.setValue("Id", 9); d.setValue("Name", "阿姨"); d.post(); }},
        {"a row added without a name", [](DataSet& d) { d.append(); d.setValue("Id", 10); d.post(); }},
        {"a row deleted", [&](DataSet& d) { locateId(d, 2); d.remove(); }},
        {"a name set to null", [&](DataSet& d) { locateId(d, 4); d.edit(); d.setValue("Name", QVariant()); d.post(); }},
        {"changes merged", [](DataSet& d) { d.mergeChangeLog(); }},
        {"a filter", [](DataSet& d) { d.setFilter("Id<>5"); d.setFiltered(true); }},
        {"a row added under the filter", [](DataSet& d) { d.append(); d.setValue("Id", 11); d.setValue("Name", "Banana"); d.post(); }},
        {"changes cancelled", [](DataSet& d) { d.setFiltered(false); d.cancelUpdates(); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ds.setSort(QString());
        s.change(ds);
        for (const char* spec : {"Name", "Name DESC, Id", "Id DESC"}) {
            ds.setSort(spec);
            EXPECT_EQ(column(ds, "Id"), sortedAfresh(ds, spec)) << spec;
            ds.setSort(spec); // a second sort on the kept keys
            EXPECT_EQ(column(ds, "Id"), sortedAfresh(ds, spec)) << spec;
        }
    }
}

// A column holding values of another kind than its own (object ids come as
// unsigned numbers in a large-integer column) keeps growing: rows appended
// and edited afterwards take the slots made ready for them.
TEST_F(DataSetTest, AColumnOfAnotherKindKeepsGrowing)
{
    DataSet ds;
    ds.open("SELECT oid, relname FROM pg_class WHERE relname IN ('pg_class', 'pg_type', 'pg_proc') ORDER BY relname");
    ASSERT_EQ(ds.recordCount(), 3);
    for (int r = 0; r < 70; ++r) {
        ds.append();
        ds.setValue("relname", QString("n%1").arg(r));
        ds.post();
        ds.edit();
        ds.setValue("relname", QString("e%1").arg(r));
        ds.post();
    }
    ASSERT_EQ(ds.recordCount(), 73);
    EXPECT_EQ(ds.valueAt(72, 1).toString(), "e69");
    EXPECT_FALSE(ds.valueAt(72, 0).isValid());
}

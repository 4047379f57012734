// The shared routines on client datasets and the insert-and-execute pattern.
#include "core/data/DataModule.h"
#include "core/data/DataSetUtils.h"
#include "platform/db/Connection.h"
#include "platform/ui/Text.h"
#include "tests/support/TestServer.h"

namespace {

// Field list shared by every LineGrid. GoodsName and SelectFlag have no column in t_lines, so the
// insert statement built from this dataset must leave them out.
std::vector<DataSet::FieldDef> lineDefs()
{
    return {{"OrderNo", FieldType::String, 20},
            {"SerialNo", FieldType::Integer},
            {"GoodsNo", FieldType::String, 20},
            {"GoodsName", FieldType::String, 40}, // shown in the grid, not a column of the table
            {"Quantity", FieldType::BCD},
            {"SelectFlag", FieldType::SmallInt}};
}

// A line grid that numbers its new lines, as document windows do.
struct LineGrid {
    DataSet ds;
    // Last SerialNo handed out. It starts at 0, so the first inserted record gets 1, and every
    // record the dataset inserts takes the next number, blank rows from AddBlankRows included.
    int serial = 0;
    LineGrid()
    {
        ds.createDataSet(lineDefs());
        // The hook captures this, so a LineGrid must stay where it was built; a copy would keep
        // numbering through the original object's counter.
        ds.afterInsert = [this](DataSet& d) { d.fieldByName("SerialNo").setValue(++serial); };
    }
    // Appends and posts one line under order JH001. SerialNo comes from the afterInsert hook, so
    // lines are numbered 1, 2, 3 in the order added, and a null goodsNo leaves GoodsNo null.
    void add(const QVariant& goodsNo, double qty = 1)
    {
        ds.append();
        ds.fieldByName("OrderNo").setValue("JH001");
        ds.fieldByName("GoodsNo").setValue(goodsNo);
        ds.fieldByName("Quantity").setValue(qty);
        ds.post();
    }
};

// Reads one column of every record by row index; a null value becomes an empty string through
// QVariant::toString.
QStringList values(DataSet& ds, const QString& field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(field)).toString();
    return out;
}

} // namespace

class DataSetUtilsTest : public AccountSetTest {
protected:
    // The two-part primary key makes a repeated SerialNo within one order fail. Memo's default
    // shows that a column the dataset lacks receives the table default.
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Db().execScript("CREATE TABLE t_lines (OrderNo citext NOT NULL, SerialNo integer NOT NULL, "
                        "GoodsNo citext, Quantity numeric(18,4), Memo citext DEFAULT 'none', "
                        "PRIMARY KEY (OrderNo, SerialNo))");
    }
};

TEST_F(DataSetUtilsTest, InsertStatementAndOneExecutionPerRow)
{
    LineGrid g;
    // Preset so the test shows GetInsertSQL overwrites sql, even with an empty string.
    QString sql = "unchanged";
    GetInsertSQL("t_lines", g.ds, sql);
    // The table's column order; dataset-only and table-only columns stay out.
    EXPECT_EQ(sql, "insert into t_lines(orderno,serialno,goodsno,quantity) values(:orderno,:serialno,:goodsno,:quantity)");

    DataSet other;
    other.createDataSet({{"Nothing", FieldType::String}});
    // No field of this dataset matches a column of t_lines, so the result is empty rather than an
    // insert with no columns.
    GetInsertSQL("t_lines", other, sql);
    EXPECT_EQ(sql, "");
    // A table name holding a semicolon is refused with std::invalid_argument.
    EXPECT_THROW(GetInsertSQL("t_lines;x", other, sql), std::invalid_argument);

    GetInsertSQL("t_lines", g.ds, sql);
    ExecDataSetSQL(sql, g.ds); // empty: nothing runs
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_lines").toInt(), 0);

    g.add("G1", 2);
    // The quote inside the value is bound as a parameter, and the third line carries a null
    // GoodsNo with a zero quantity.
    g.add("G'2", 3.5);
    g.add(QVariant(), 0);
    ExecDataSetSQL(sql, g.ds);
    // The run walks the dataset and leaves the cursor at its end.
    EXPECT_TRUE(g.ds.eof());
    // Row 3 shows as "3:-:0:none": coalesce turns its null GoodsNo into '-', and Memo takes the
    // table default on every row.
    EXPECT_EQ(Db().scalar("SELECT string_agg(SerialNo || ':' || coalesce(GoodsNo, '-') || ':' || Quantity::float8 "
                          "|| ':' || Memo, ',' ORDER BY SerialNo) FROM t_lines")
                  .toString(),
              "1:G1:2:none,2:G'2:3.5:none,3:-:0:none");

    // Inside a transaction an error passes and the rows go with the rollback.
    Db().exec("DELETE FROM t_lines");
    {
        // The transaction ends at the closing brace without commit, so everything inserted inside
        // it is rolled back.
        Transaction t(Db());
        g.ds.first();
        g.ds.edit();
        // Row 1 now takes SerialNo 2, so its insert succeeds and row 2's insert then collides with
        // it.
        g.ds.fieldByName("SerialNo").setValue(2); // duplicate key on the first row
        g.ds.post();
        EXPECT_THROW(ExecDataSetSQL(sql, g.ds), DbError);
    }
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_lines").toInt(), 0);
    // A placeholder with no matching field raises DataSetError, not DbError.
    EXPECT_THROW(ExecDataSetSQL("insert into t_lines(OrderNo) values(:Missing)", g.ds), DataSetError);
}

TEST_F(DataSetUtilsTest, InsideATransactionRowsKeepTheirValuesAndOrderAcrossStatements)
{
    // More rows than one statement carries; every hundredth without goods,
    // left out by the filter as a reversal leaves out blank lines.
    LineGrid g;
    for (int i = 1; i <= 1203; ++i)
        g.add(i % 100 == 0 ? QVariant() : QVariant(QString("G'%1").arg(i)), i);
    // Hides the 12 lines without goods; the count below shows that only visible records are
    // inserted.
    FilterDataSet(g.ds, "GoodsNo<>Null");
    QString sql;
    GetInsertSQL("t_lines", g.ds, sql);
    {
        Transaction t(Db());
        ExecDataSetSQL(sql, g.ds);
        t.commit();
    }
    EXPECT_TRUE(g.ds.eof());
    // Expects 1191 rows numbered from 1 to 1203, since 1203 is not a multiple of 100. No row may
    // differ from what its SerialNo predicts, so no row took another row's values.
    EXPECT_EQ(Db().scalar("SELECT count(*) || '/' || min(SerialNo) || '/' || max(SerialNo) || '/' || "
                          "count(*) FILTER (WHERE GoodsNo <> 'G''' || SerialNo OR Quantity <> SerialNo "
                          "OR Memo <> 'none') FROM t_lines")
                  .toString(),
              "1191/1/1203/0");
}

TEST_F(DataSetUtilsTest, InsideATransactionManyRowsStoreWhatOneRowAtATimeStores)
{
    // Each value as a bound parameter stores it (outside a transaction, one
    // statement per row) and as the many-row statement inside one: texts
    // with quotes, backslashes, control and wide characters, empty texts,
    // nulls, fractions, dates and bytes; the placeholders in another order
    // than the columns. The same rows by InsertRows with the columns' types
    // (one array a column) store the same again.
    Db().execScript("CREATE TABLE t_kinds (k integer, t citext, n numeric(18,6), s smallint, d timestamp(3), "
                    "day date, b bytea, f float8, memo text DEFAULT 'none'); "
                    "CREATE TABLE t_kinds2 (LIKE t_kinds INCLUDING DEFAULTS); "
                    "CREATE TABLE t_kinds3 (LIKE t_kinds INCLUDING DEFAULTS)");
    DataSet ds;
    ds.createDataSet({{"k", FieldType::Integer},
                      {"t", FieldType::String, 200},
                      {"n", FieldType::BCD},
                      {"s", FieldType::SmallInt},
                      {"d", FieldType::DateTime},
                      {"day", FieldType::Date},
                      {"b", FieldType::Bytes},
                      {"f", FieldType::Float}});
    // Each list follows the createDataSet order: k, t, n, s, d, day, b, f. QByteArray() and
    // QByteArray("") give a null and an empty byte value, 32767 is the smallint maximum, and the
    // text "NULL" must stay text.
    const QList<QVariantList> rows{
        {1, "a'b\"c\\d", 0.1, 1, QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59, 999)), QDate(2026, 1, 1),
         QByteArray("\x00\x01\"\\", 4), 1e-7},
        {2, QString("tab\there\nline\r\x01\x1f end"), 123456789012.123456, -2, QDateTime(QDate(1999, 12, 31), QTime(0, 0)),
         QDate(2000, 2, 29), QByteArray("x"), -0.0},
        {3, QString::fromUtf8("É5 中文 \xF0\x9F\x98\x80 {a,b}"), -0.000001, 0, QVariant(), QVariant(), QVariant(), 1e300},
        {4, "", QVariant(), QVariant(), QDateTime(QDate(2026, 12, 15), QTime(12, 0, 0, 5)), QDate(1, 1, 1), QByteArray(),
         QVariant()},
        {5, QVariant(), 5, 32767, QVariant(), QVariant(), QByteArray(""), 2.5},
        {6, "NULL", 6, 6, QVariant(), QVariant(), QVariant(), QVariant()}};
    for (const QVariantList& r : rows) {
        ds.append();
        // Fields are set by position, so a list longer than the field list would run past it.
        for (int i = 0; i < r.size(); ++i)
            ds.field(i).setValue(r[i]);
        ds.post();
    }
    ExecDataSetSQL("insert into t_kinds(b,t,k,n,s,d,day,f) values(:b,:t,:k,:n,:s,:d,:day,:f)", ds);
    {
        Transaction t(Db());
        ExecDataSetSQL("insert into t_kinds2(b,t,k,n,s,d,day,f) values(:b,:t,:k,:n,:s,:d,:day,:f)", ds);
        t.commit();
    }
    EXPECT_TRUE(ds.eof());
    {
        // Reads each column's declared type name from the catalog, keeping the same order as
        // columns, for InsertRows to cast its arrays.
        const QStringList columns{"b", "t", "k", "n", "s", "d", "day", "f"};
        QStringList types;
        for (const QString& c : columns)
            types << Db().scalar("SELECT format_type(atttypid, NULL) FROM pg_attribute WHERE attrelid = 't_kinds3'::regclass "
                                 "AND attname = ?",
                                 {c})
                         .toString();
        std::vector<QVariantList> typed;
        // Values are gathered in the order of columns, not of the fields, because InsertRows
        // matches its arrays to columns by position.
        for (int r = 0; r < ds.recordCount(); ++r) {
            QVariantList& row = typed.emplace_back();
            for (const QString& c : columns)
                row << ds.valueAt(r, ds.fieldIndex(c));
        }
        Transaction t(Db());
        InsertRows(Db(), "t_kinds3", columns, typed, types);
        t.commit();
    }
    // Renders a whole table as one text to compare. Coalescing t keeps a null text apart from an
    // empty one.
    const QString all = "SELECT string_agg(concat_ws('|', k, coalesce(t::text, '<null>'), n, s, d, day, "
                        "encode(b, 'hex'), f, memo), E'\\n' ORDER BY k) FROM %1";
    const QString one = Db().scalar(all.arg("t_kinds")).toString();
    EXPECT_EQ(Db().scalar(all.arg("t_kinds2")).toString(), one);
    EXPECT_EQ(Db().scalar(all.arg("t_kinds3")).toString(), one);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_kinds").toInt(), 6);
    // The four-letter text arrives as text, not as SQL null.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_kinds3 WHERE t::text = 'NULL'").toInt(), 1);
    EXPECT_EQ(Db().scalar("SELECT t::text FROM t_kinds2 WHERE k = 2").toString(),
              QString("tab\there\nline\r\x01\x1f end"));
    // citext compares case-insensitively, so the É and {a,b} stored in row 3 match é and {A,B}
    // here.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_kinds2 WHERE t = 'é5 中文 😀 {A,B}'").toInt(), 1);

    // A value its column cannot read fails the statement, and no row stays.
    Db().exec("DELETE FROM t_kinds2");
    {
        Transaction t(Db());
        // The first row's text cannot be read as numeric for column n, so the statement fails and
        // the rollback removes anything already inserted.
        EXPECT_THROW(ExecDataSetSQL("insert into t_kinds2(k,n) values(:k,:t)", ds), DbError);
    }
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_kinds2").toInt(), 0);
    // A text longer than its column is refused, not cut, by the typed arrays
    // too.
    Db().exec("CREATE TABLE t_short (c varchar(3))");
    // The first value fits varchar(3) but is not kept either, since the failing second row rolls
    // back the whole transaction.
    std::vector<QVariantList> longer{{"abc"}, {"abcd"}};
    {
        Transaction t(Db());
        EXPECT_THROW(InsertRows(Db(), "t_short", {"c"}, longer, {"character varying"}), DbError);
    }
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM t_short").toInt(), 0);
}

TEST_F(DataSetUtilsTest, BlankRowsAddedNumberedAndRemoved)
{
    LineGrid g;
    // Fills an empty grid with 30 numbered rows and leaves the cursor on the first.
    AddBlankRows(g.ds, 30);
    EXPECT_EQ(g.ds.recordCount(), 30);
    EXPECT_EQ(g.ds.recNo(), 0);
    QStringList expected;
    for (int i = 1; i <= 30; ++i)
        expected << QString::number(i);
    EXPECT_EQ(values(g.ds, "SerialNo"), expected);

    LineGrid full;
    for (int i = 0; i < 35; ++i)
        full.add(QString("G%1").arg(i));
    // The grid already holds 35 rows, which is at least 30, so nothing is added: the count is a
    // target, not a number to add.
    AddBlankRows(full.ds, 30);
    EXPECT_EQ(full.ds.recordCount(), 35);

    // Null and empty goods numbers go, the others stay; the view ends unfiltered.
    LineGrid mixed;
    mixed.add("G1");
    mixed.add(QVariant());
    mixed.add("");
    mixed.add("G4");
    mixed.add(" ");
    // The single space stays, so only null and empty values count as blank.
    DeleteBlankRows(mixed.ds, "GoodsNo");
    EXPECT_FALSE(mixed.ds.filtered() && !mixed.ds.filter().isEmpty());
    EXPECT_EQ(values(mixed.ds, "GoodsNo"), QStringList({"G1", "G4", " "}));
    EXPECT_EQ(mixed.ds.recNo(), 0);

    // The filter matches G4 from lowercase 'g4', so filter comparisons ignore case.
    FilterDataSet(mixed.ds, "GoodsNo='g4'");
    EXPECT_EQ(mixed.ds.recordCount(), 1);
    // An empty filter shows all three rows again.
    FilterDataSet(mixed.ds, "");
    EXPECT_EQ(mixed.ds.recordCount(), 3);

    ClearDataSet(mixed.ds);
    EXPECT_TRUE(mixed.ds.isEmpty());
    // After clearing, controls are enabled.
    EXPECT_FALSE(mixed.ds.controlsDisabled());
}

TEST_F(DataSetUtilsTest, FlagsMaxValuesRepeatsAndCopies)
{
    LineGrid g;
    g.add("G1");
    g.add("G2");
    g.add("G1");
    // true is stored as 1, and the dataset ends in browse state.
    SetAllFieldValue(g.ds, true, "SelectFlag");
    EXPECT_EQ(values(g.ds, "SelectFlag"), QStringList({"1", "1", "1"}));
    EXPECT_EQ(g.ds.state(), DataSet::State::Browse);
    SetAllFieldValue(g.ds, false, "SelectFlag");
    EXPECT_EQ(values(g.ds, "SelectFlag"), QStringList({"0", "0", "0"}));

    g.ds.setRecNo(1);
    // Scans all rows for the largest SerialNo, 3, then restores the cursor to row 1.
    EXPECT_EQ(GetDataSetMaxValue(g.ds, "SerialNo"), 3);
    EXPECT_EQ(g.ds.recNo(), 1); // back where it was
    EXPECT_TRUE(IsValueRepeated(g.ds, "GoodsNo", "G1"));
    EXPECT_FALSE(IsValueRepeated(g.ds, "GoodsNo", "G2"));
    // Unlike the filter, this comparison is case-sensitive.
    EXPECT_FALSE(IsValueRepeated(g.ds, "GoodsNo", "g1"));
    EXPECT_EQ(g.ds.recNo(), 1);

    DataSet neg;
    neg.createDataSet({{"N", FieldType::Integer}});
    // An empty dataset gives 0, and so do all-negative values, so the result is never below 0.
    EXPECT_EQ(GetDataSetMaxValue(neg, "N"), 0);
    for (int v : {-5, -2}) {
        neg.append();
        neg.fieldByName("N").setValue(v);
        neg.post();
    }
    EXPECT_EQ(GetDataSetMaxValue(neg, "N"), 0);

    // Same-named fields of every source row go into the target's current
    // record; the last row's values remain. Nothing happens in browse state.
    DataSet target;
    // The field named "goodsno" is reached by fieldByName("GoodsNo"), so fields match regardless
    // of case.
    target.createDataSet({{"goodsno", FieldType::String}, {"Quantity", FieldType::Float}, {"Other", FieldType::String}});
    target.append();
    target.post();
    // The target is in browse state after post, so nothing is copied.
    CopyFieldValues(g.ds, target);
    EXPECT_TRUE(target.fieldByName("GoodsNo").isNull());
    target.edit();
    target.fieldByName("Other").setValue("kept");
    CopyFieldValues(g.ds, target);
    // The last source row holds G1 and quantity 1. Other has no source field, so it keeps its
    // value.
    EXPECT_EQ(target.fieldByName("GoodsNo").asString(), "G1");
    EXPECT_EQ(target.fieldByName("Other").asString(), "kept");
    EXPECT_DOUBLE_EQ(target.fieldByName("Quantity").asFloat(), 1);
}

TEST_F(DataSetUtilsTest, ColumnRowsAndKeyFieldOfAModule)
{
    // M1's rows go in out of SerialNo order, so the read below proves OpenDataField sorts by
    // SerialNo. XTSqlFieldE holds the English field names.
    Db().execScript("INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, KeyFlag) VALUES "
                    "('M1', 2, 'GoodsName', 0), ('M1', 1, 'GoodsNo', 1), ('M2', 1, 'A', 0);"
                    "INSERT INTO XTSqlFieldE (DataNo, SerialNo, SqFieldName, KeyFlag) VALUES ('M1', 1, 'GoodsNoE', 1)");
    DataSet ds;
    OpenDataField("M1", ds);
    EXPECT_EQ(values(ds, "SqFieldName"), QStringList({"GoodsNo", "GoodsName"}));
    // prompts collects the messages shown to the user, and success shows none.
    EXPECT_TRUE(prompts->messages.isEmpty());

    // Preset so the failing cases show that GetKeyField resets the key to empty.
    QString key = "old";
    GetKeyField("M1", key);
    EXPECT_EQ(key, "GoodsNo");

    struct Case {
        const char* dataNo;
        QStringList messages;
    };
    // M2 has field rows but no key, giving one message. M9 has no rows at all, giving both
    // messages in this order.
    const Case cases[] = {
        {"M2", {"该模块的SQL语句没有设置主键！"}},
        {"M9", {"该模块没有SQL语句！", "该模块的SQL语句没有设置主键！"}},
    };
    for (const Case& c : cases) {
        prompts->clear();
        GetKeyField(c.dataNo, key);
        EXPECT_EQ(key, "") << c.dataNo;
        EXPECT_EQ(prompts->texts(), c.messages) << c.dataNo;
    }

    // With English on, the key comes from XTSqlFieldE; the setting is switched back off
    // afterwards.
    Build::setEnglish(true);
    GetKeyField("M1", key);
    EXPECT_EQ(key, "GoodsNoE");
    Build::setEnglish(false);

    // A database error is shown, not passed on.
    prompts->clear();
    // Once the table is renamed every query fails. Both calls then show the database error prompt
    // and return normally instead of throwing.
    Db().execScript("ALTER TABLE XTSqlField RENAME TO XTSqlFieldGone");
    OpenDataField("M1", ds);
    EXPECT_EQ(prompts->texts(), QStringList({"存取数据库错误！"}));
    prompts->clear();
    GetKeyField("M1", key);
    EXPECT_EQ(prompts->texts(), QStringList({"存取数据库错误！"}));
}

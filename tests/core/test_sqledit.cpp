// The stored-SQL editor, the column-settings dialog and the saved grid
// layout, driven offscreen against the account set.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/RootFamily.h"
#include "core/windows/SQLMade.h"
#include "core/windows/SetColumns.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/OtherDb.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Guard.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Fixture for the editor and grid tests: it starts from the account set, empties the four
// stored-SQL tables so that only rows the tests insert exist, adds two operators and logs in as
// the one whose SystemFlag is 1.
class SqlEditTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, because the deletes and inserts below work on the database it
        // provides.
        AccountSetTest::SetUp();
        // The editor works on stored SQL of the tests' own, not the template's.
        Db().execScript("DELETE FROM XTSqlData; DELETE FROM XTSqlDataE; DELETE FROM XTSqlField; DELETE FROM XTSqlFieldE");
        // Operator 101 has SystemFlag 0 and is used only by the refusal test to be turned away;
        // every other test runs as 102.
        Db().exec("INSERT INTO JBUser(UserNo, UserCode, UserName, SystemFlag) VALUES "
                  "('101', 'clerk', '张三', 0), ('102', 'boss', '李四', 1)");
        login("102", "boss", "李四");
    }
    // Logging in only writes the current operator's number, code and name into Ctx; nothing is
    // checked against JBUser here.
    void login(const char* no, const char* code, const char* name)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
        // The names are given as UTF-8 literals, so they are converted with fromUtf8 to keep the
        // Chinese text intact.
        Ctx.CurUserName = QString::fromUtf8(name);
    }
    static void activate(QWidget* w)
    {
        w->show();
        // Making the window active lets focus move between its fields offscreen, which the editor
        // needs: leaving the SQL text is what offers to derive the columns.
        QApplication::setActiveWindow(w);
    }
    // Rows of a query, one text per row with the columns joined by '|'.
    static QStringList rows(const QString& sql, const QVariantList& params = {})
    {
        // Each row becomes one string, e.g. DataNo 'frmC' with a NULL Name gives "frmC|<null>", so
        // a whole result compares with one QStringList.
        QStringList out;
        DbResult q = Db().select(sql, params);
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.columnCount(); ++i)
                cols << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << cols.join('|');
        }
        return out;
    }
    static QStringList fieldRows(const QString& key, const char* table = "XTSqlField")
    {
        // The eight columns are the designer's half (field name, caption, width, visibility)
        // followed by the users' half (caption, width, visibility), in SerialNo order; the table
        // name is spliced in with arg because it cannot be a bound parameter, and it allows
        // XTSqlFieldE for the English build.
        return rows(QStringLiteral("SELECT SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, CClientName, "
                                   "ClientWidth, ClientVisibleFlag FROM %1 WHERE DataNo = ? ORDER BY SerialNo")
                        .arg(table),
                    {key});
    }
};

// Runs exec() on a window that must refuse to open: the loop has to end.
int execWithGuard(QDialog& dlg)
{
    // If exec's loop is still running after 5 seconds, the single-shot timer records a failure and
    // closes the dialog with done(0); since 0 is also Rejected, only that recorded failure tells a
    // hung dialog from a refusal.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &dlg, [&] {
        ADD_FAILURE() << "dialog stayed open";
        dlg.done(0);
    });
    guard.start(5000);
    // A window that refuses closes itself inside exec, so the result is Rejected and the guard
    // timer is destroyed before it fires.
    return dlg.exec();
}

// The grid of a list window opened afresh, with the grid's menu that
// saves its layout.
struct OpenedList {
    // The window is declared before the grid so that it exists when the grid is created with it as
    // parent; the grid comes from new and is deleted by Qt together with the window.
    TfrmRootMDI window{nullptr, "frmGoodsList"};
    DBGrid& grid = *new DBGrid(&window);
    // withColumns: the grid takes the key's stored columns first.
    explicit OpenedList(const QString& key = "frmGoodsList", bool withColumns = true)
    {
        grid.setObjectName("dbgGoods");
        window.body()->addWidget(&grid);
        grid.setPopupMenu(window.suiDetailMenu);
        // The menu's items get the key through a lambda, so a layout saves to the key given to the
        // constructor, e.g. "frmGoods" in the refusal test, even though the window's own name
        // stays "frmGoodsList".
        window.AddColumnMenuItems(&grid, [key] { return key; });
        // Without stored columns the grid stays empty, as for "frmNothing", where saving must
        // report that the key has no SQL.
        if (withColumns)
            window.initDbGrid(&grid, key);
        window.resize(800, 400);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    QHeaderView* titles() const { return grid.horizontalHeader(); }
    // "保存列界面" from the grid's menu.
    void save() { contextMenu(grid.viewport(), "保存列界面"); }
    QStringList columns() const
    {
        QStringList out;
        // Columns are read in visual order, so a moved title shows up in its new place; each entry
        // is field:title:width:visible, e.g. "GoodsNo:内码:90:0".
        for (const DBGrid::Column& c : grid.visualColumns())
            out << QStringLiteral("%1:%2:%3:%4").arg(c.fieldName, c.title).arg(c.width).arg(c.visible ? 1 : 0);
        return out;
    }
};

} // namespace

// ---- the editor -------------------------------------------------------------

TEST_F(SqlEditTest, EditorAddsDerivesSavesEditsAndDeletesAKey)
{
    // frmOld keeps the list non-empty at the start and lets the delete at the end show that only
    // frmProbe goes.
    Db().exec("INSERT INTO XTSqlData(DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES "
              "('frmOld', '旧单据', '单据', 1, 'select 1 as one')");
    TfrmSQLMade w(nullptr);
    activate(&w);
    // The category combo starts on 单据, and the list shows only that category, hence one row.
    EXPECT_EQ(w.cmbType->currentText(), "单据");
    EXPECT_EQ(w.dtsMaster->recordCount(), 1);

    // Adding a key: number, name, category, the client-use tick and a query of four columns.
    clickButton(&w, "btnAdd");
    typeText(w.edtDataNo, "frmProbe");
    typeText(w.edtName, "探针报表");
    choose(w.cmbDataType, "单据");
    tick(w.chkClientUseFlag);
    typeInto(w.memDataSql, "select g.GoodsCode, g.GoodsName, s.StoreNo, s.Quantity "
                           "from JBGoods g join CKCurrStore s on s.GoodsNo = g.GoodsNo");
    // The answer is queued before the click, because the question is asked while focus leaves the
    // SQL text.
    prompts->answer(prompt::Answer::Yes);
    click(w.edtName); // leaving the text offers the columns
    ASSERT_EQ(prompts->texts(), QStringList{"是否自动生成明细？"});
    // One detail row is derived per selected column, in select order, with width 0 and visible 1,
    // and each caption defaults to the field name.
    ASSERT_EQ(w.dtsDetail->recordCount(), 4);
    QStringList derived;
    for (w.dtsDetail->first(); !w.dtsDetail->eof(); w.dtsDetail->next())
        derived << w.dtsDetail->value("SerialNo").toString() + ":" + w.dtsDetail->value("SqFieldName").toString() + ":"
                       + w.dtsDetail->value("SqCFieldName").toString() + ":" + w.dtsDetail->value("FieldWidth").toString()
                       + ":" + w.dtsDetail->value("VisibleFlag").toString();
    EXPECT_EQ(derived, QStringList({"1:GoodsCode:GoodsCode:0:1", "2:GoodsName:GoodsName:0:1", "3:StoreNo:StoreNo:0:1",
                                    "4:Quantity:Quantity:0:1"}));

    // The designer gives one column a caption and a width, then saves.
    typeCell(w.dbgDetail, 0, "SqCFieldName", "编号");
    // Only the first detail row gets a caption and a width, so the saved rows show which values
    // came from the designer.
    typeCell(w.dbgDetail, 0, "FieldWidth", "80");
    prompts->clear();
    clickButton(&w, "btnSave");
    // A successful save shows no message at all.
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(rows("SELECT Name, DataType, ClientUseFlag FROM XTSqlData WHERE DataNo = 'frmProbe'"),
              QStringList{"探针报表|单据|1"});
    // Saving in the editor gives the users the designer's values.
    EXPECT_EQ(fieldRows("frmProbe"),
              QStringList({"1|GoodsCode|编号|80|1|编号|80|1", "2|GoodsName|GoodsName|0|1|GoodsName|0|1",
                           "3|StoreNo|StoreNo|0|1|StoreNo|0|1", "4|Quantity|Quantity|0|1|Quantity|0|1"}));
    {
        // A list window reads the saved key inside its own scope, so it is gone before the editor
        // is used again.
        TfrmRootMDI list(nullptr, "frmProbe");
        DBGrid grid(&list);
        list.initDbGrid(&grid, "frmProbe");
        ASSERT_EQ(grid.columnCount(), 4);
        EXPECT_EQ(grid.column(0).width, 80);
        // A stored width of 0 is shown as 90 in the grid, while the 80 set by the designer is kept
        // as is.
        EXPECT_EQ(grid.column(1).width, 90); // designer width 0
        // A users' visibility never set follows the designer's.
        Db().exec("UPDATE XTSqlField SET ClientVisibleFlag = NULL, VisibleFlag = CAST(SerialNo <> 3 AS int) "
                  "WHERE DataNo = 'frmProbe'");
        list.initDbGrid(&grid, "frmProbe");
        EXPECT_TRUE(grid.column(1).visible);
        EXPECT_FALSE(grid.column(2).visible);
        // The flags are reset so that the next save in the editor compares against visible rows
        // again.
        Db().exec("UPDATE XTSqlField SET ClientVisibleFlag = 1, VisibleFlag = 1 WHERE DataNo = 'frmProbe'");
    }

    // Editing a saved key, then a users' caption that the next save resets.
    Db().exec("UPDATE XTSqlField SET CClientName = '用户的' WHERE DataNo = 'frmProbe' AND SerialNo = 2");
    typeCell(w.dbgDetail, 1, "SqCFieldName", "名称");
    clickRow(w.dbgDetail, 2);
    // Row index 2 is StoreNo; after the save its serial 3 is gone and the other serials are not
    // renumbered, leaving 1, 2 and 4.
    clickButton(&w, "btnDeleteLine"); // StoreNo
    clickButton(&w, "btnSave");
    EXPECT_EQ(rows("SELECT SerialNo || ':' || SqCFieldName || ':' || CClientName FROM XTSqlField "
                   "WHERE DataNo = 'frmProbe' ORDER BY SerialNo"),
              QStringList({"1:编号:编号", "2:名称:名称", "4:Quantity:Quantity"}));

    // Delete asks first; No keeps everything.
    prompts->clear();
    // The key must be current in the list before Delete acts on it.
    clickRowWith(w.dbgList, "DataNo", "frmProbe");
    prompts->answer(prompt::Answer::No);
    clickButton(&w, "btnDelete");
    EXPECT_EQ(prompts->texts(), QStringList{"确实要删除吗？"});
    // Answering No leaves the key's row in place.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTSqlData WHERE DataNo = 'frmProbe'").toInt(), 1);
    prompts->answer(prompt::Answer::Yes);
    clickButton(&w, "btnDelete");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTSqlData WHERE DataNo = 'frmProbe'").toInt(), 0);
    // Deleting the key also removes its column rows, while frmOld is untouched.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTSqlField WHERE DataNo = 'frmProbe'").toInt(), 0);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTSqlData WHERE DataNo = 'frmOld'").toInt(), 1);
    // The master list was read again after the delete, so frmProbe can no longer be located in it.
    EXPECT_FALSE(w.dtsMaster->locate("DataNo", "frmProbe")); // the list was read again
    EXPECT_EQ(w.dtsMaster->recordCount(), 1);
}

// DescribeColumns must report the names of a single SELECT's columns without running it: the
// function that inserts into hv_probe never adds a row, and anything other than exactly one
// read-only statement, a placeholder such as %s, an unknown table or an empty text returns false
// with no names.
TEST_F(SqlEditTest, ColumnsAreDescribedWithoutRunningTheText)
{
    // The temporary table shows that even a write to a session-only table is refused.
    Db().execScript("CREATE TABLE hv_probe (n integer);"
                    "CREATE FUNCTION hv_probe_add() RETURNS integer LANGUAGE plpgsql VOLATILE AS "
                    "$$ BEGIN INSERT INTO hv_probe VALUES (1); RETURN 1; END $$;"
                    "CREATE TEMP TABLE hv_scratch (n integer)");
    Db().exec("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName) VALUES ('g1', 'A1', '苹果')");
    struct Case {
        const char* sql;
        bool ok;
        QStringList names;
    } cases[] = {
        {"select g.GoodsCode, g.GoodsName, s.Quantity from JBGoods g left join CKCurrStore s on s.GoodsNo = g.GoodsNo",
         true, {"GoodsCode", "GoodsName", "Quantity"}},
        // a function that would write runs only when the rows are fetched
        {"select hv_probe_add() as Added, GoodsCode from JBGoods", true, {"Added", "GoodsCode"}},
        {"select GoodsCode as \"编号\", 'a;b' as x, $q$;$q$ as y /* ; */ from JBGoods -- ;\n;", true, {"编号", "x", "y"}},
        {"select GoodsName from JBGoods where GoodsCode = 'A1'", true, {"GoodsName"}},
        {"select 1 as a; insert into hv_scratch values (1)", false, {}},
        {"select 1 as a; insert into hv_probe values (1)", false, {}},
        {"insert into hv_probe values (1) returning n", false, {}},
        {"with x as (insert into hv_probe values (1) returning n) select n from x", false, {}},
        {"select * from JBGoods %s", false, {}},
        {"select GoodsCode from NoSuchTable", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        QStringList names;
        // The names are filled only on success; every failing case expects an empty list.
        EXPECT_EQ(DescribeColumns(QString::fromUtf8(c.sql), names), c.ok) << c.sql;
        EXPECT_EQ(names, c.names) << c.sql;
    }
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM hv_probe").toInt(), 0);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM hv_scratch").toInt(), 0);
    // After every case, success or failure, no transaction is left open on the session.
    EXPECT_FALSE(Db().inTransaction());
    // Inside a caller's transaction the description is rolled back alone.
    {
        // Inside the caller's own transaction a failed description is rolled back alone: the
        // caller can still insert and commit, so hv_probe ends with one row.
        Transaction t(Db());
        QStringList names;
        EXPECT_FALSE(DescribeColumns("select nothing from nowhere", names));
        EXPECT_TRUE(DescribeColumns("select GoodsCode from JBGoods", names));
        Db().exec("INSERT INTO hv_probe VALUES (2)"); // still writable
        t.commit();
    }
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM hv_probe").toInt(), 1);
}

TEST_F(SqlEditTest, NoStatementIsSmuggledPastTheDescription)
{
    Db().execScript("CREATE TABLE hv_probe (n integer)");
    // Each case tries to end the description early and slip in a commit and an insert; only the
    // texts where the extra statements sit inside a comment, a doubled quote or a dollar quote
    // pass, and then only the outer column name is reported.
    struct Case {
        const char* sql;
        bool ok;
        QStringList names;
    } cases[] = {
        // a name may hold '$' after any non-ASCII character: no quoted body
        // starts inside it, so these are four statements
        {"select 1 as ·$x$; commit; insert into hv_probe values (1); select 2 as c$x$", false, {}},
        {"select 1 as 价$x$; commit; insert into hv_probe values (1); select 2 as c$x$", false, {}},
        {"select 1 as —$$, 2 as b; commit; insert into hv_probe values (1); select 3 as c$$", false, {}},
        {"select 1 as a;\ncommit;\ninsert into hv_probe values (1);", false, {}},
        {"commit; insert into hv_probe values (1)", false, {}},
        {"commit", false, {}},
        {"select 1 as a) hv_described; commit; insert into hv_probe values (1); select * from (select 1", false, {}},
        {"select 1 as a -- ) x; commit; insert into hv_probe values (1)\n", true, {"a"}},
        {"select 'x'';commit;insert into hv_probe values (1);--' as a", true, {"a"}},
        {"select $q$;commit;insert into hv_probe values (1)$q$ as \"价$q\"", true, {"价$q"}},
    };
    // After each case hv_probe must still be empty and no transaction open, whether or not the
    // text was accepted.
    for (const Case& c : cases) {
        QStringList names;
        EXPECT_EQ(DescribeColumns(QString::fromUtf8(c.sql), names), c.ok) << c.sql;
        EXPECT_EQ(names, c.names) << c.sql;
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM hv_probe").toInt(), 0) << c.sql;
        EXPECT_FALSE(Db().inTransaction());
    }
    // the session is writable again afterwards
    Db().exec("INSERT INTO hv_probe VALUES (2)");
    // The count of 1 shows the insert just made went through on the same session.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM hv_probe").toInt(), 1);
}

TEST_F(SqlEditTest, ALockedTableDoesNotFreezeTheDescription)
{
    // A second connection takes an exclusive lock inside its own transaction, which blocks any
    // reader of JBGoods; the description must give up and return false rather than wait, and it
    // leaves no transaction behind.
    OtherDb other(Db(), dbName); // another workstation holds the table
    other->begin();
    other->execScript("LOCK TABLE JBGoods IN ACCESS EXCLUSIVE MODE");
    QStringList names;
    EXPECT_FALSE(DescribeColumns("select GoodsCode from JBGoods", names));
    EXPECT_FALSE(Db().inTransaction());
    other->rollback();
    // Once the lock is released by rollback, the same text is described normally.
    EXPECT_TRUE(DescribeColumns("select GoodsCode from JBGoods", names));
    EXPECT_EQ(names, QStringList{"GoodsCode"});
}

// Appending text to a stored query and leaving the field: with Yes, a text that fails to describe
// shows the syntax error titled 提示 and the existing column row survives; with No nothing is
// derived; in all cases the single row keeps its caption 编号.
TEST_F(SqlEditTest, AFaultyTextLeavesTheColumnRows)
{
    Db().exec("INSERT INTO XTSqlData(DataNo, Name, DataType, ClientUseFlag, DataSql) VALUES "
              "('frmOld', '旧单据', '单据', 1, 'select GoodsCode from JBGoods')");
    Db().exec("INSERT INTO XTSqlField(DataNo, SerialNo, SqFieldName, SqCFieldName) VALUES ('frmOld', 1, 'GoodsCode', '编号')");
    TfrmSQLMade w(nullptr);
    activate(&w);
    ASSERT_EQ(w.dtsDetail->recordCount(), 1);
    struct Case {
        const char* text;
        prompt::Answer answer;
        QStringList shown;
    } cases[] = {
        {" where 1=1 and", prompt::Answer::Yes, {"是否自动生成明细？", "SQL语句有语法错!"}},
        {"; delete from XTSqlField", prompt::Answer::Yes, {"是否自动生成明细？", "SQL语句有语法错!"}},
        {", GoodsName", prompt::Answer::No, {"是否自动生成明细？"}},
    };
    for (const Case& c : cases) {
        prompts->clear();
        click(w.memDataSql);
        // Ctrl+End puts the caret at the end, so each case's text is appended to what is already
        // in the field.
        pressKey(w.memDataSql, Qt::Key_End, Qt::ControlModifier);
        typeOn(w.memDataSql, QString::fromUtf8(c.text));
        prompts->answer(c.answer);
        click(w.edtName);
        EXPECT_EQ(prompts->texts(), c.shown) << c.text;
        // Only the failing cases show the second message, whose title is checked.
        if (c.shown.size() == 2)
            EXPECT_EQ(prompts->messages[1].title, "提示");
        EXPECT_EQ(w.dtsDetail->recordCount(), 1) << c.text;
        EXPECT_EQ(w.dtsDetail->value("SqCFieldName").toString(), "编号") << c.text;
    }
    // Entering and leaving without a change asks nothing.
    prompts->clear();
    click(w.memDataSql);
    click(w.edtName);
    EXPECT_TRUE(prompts->messages.isEmpty());
    // XTSqlField still has one row, so the appended delete statement never ran.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTSqlField").toInt(), 1);
}

// One save carries two changes: frmB renamed and a new row reusing the existing key frmA; the
// clash makes the whole save fail, so neither change is stored, the edits stay pending and the
// window stays open.
TEST_F(SqlEditTest, AFailedSaveKeepsTheEditsAndTheOldRows)
{
    Db().exec("INSERT INTO XTSqlData(DataNo, Name, DataType, ClientUseFlag) VALUES "
              "('frmA', '甲', '单据', 1), ('frmB', '乙', '单据', 1)");
    TfrmSQLMade w(nullptr);
    activate(&w);
    ASSERT_TRUE(clickRowWith(w.dbgList, "DataNo", "frmB"));
    typeText(w.edtName, "乙改");
    clickButton(&w, "btnAdd");
    typeText(w.edtDataNo, "frmA"); // a key that exists
    clickButton(&w, "btnSave");
    EXPECT_EQ(prompts->texts(), QStringList{"保存数据失败！"});
    // The failure message has an empty title.
    EXPECT_EQ(prompts->messages[0].title, "");
    EXPECT_EQ(rows("SELECT DataNo || ':' || Name FROM XTSqlData ORDER BY DataNo"), QStringList({"frmA:甲", "frmB:乙"}));
    EXPECT_TRUE(w.dtsMaster->hasChanges());
    EXPECT_TRUE(w.isVisible());
    // Corrected, the same batch goes through.
    typeText(w.edtDataNo, "frmC");
    prompts->clear();
    clickButton(&w, "btnSave");
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(rows("SELECT DataNo, Name FROM XTSqlData ORDER BY DataNo"),
              QStringList({"frmA|甲", "frmB|乙改", "frmC|<null>"}));
}

// Search and category: the combo filters the list and moves to its first row; the find text is
// trimmed (" 销售 " finds 销售订单), and "buy" finds frmBuyOrder, whose name holds no such text, so the
// key is matched ignoring case; Enter and the Find button both search.
TEST_F(SqlEditTest, EditorSearchesAndSwitchesCategory)
{
    Db().exec("INSERT INTO XTSqlData(DataNo, Name, DataType) VALUES "
              "('frmBuyOrder', '进货订单', '单据'), ('frmSaleOrder', '销售订单', '单据'), ('frmGoods', '商品资料', '基本资料')");
    TfrmSQLMade w(nullptr);
    activate(&w);
    // Only the two 单据 rows show, since that is the starting category.
    EXPECT_EQ(w.dtsMaster->recordCount(), 2);
    choose(w.cmbType, "基本资料");
    EXPECT_EQ(w.dtsMaster->recordCount(), 1);
    EXPECT_EQ(w.edtDataNo->text(), "frmGoods");
    choose(w.cmbType, "单据");
    typeAndEnter(w.edtFind, " 销售 ");
    ASSERT_EQ(w.dtsMaster->recordCount(), 1);
    EXPECT_EQ(w.edtDataNo->text(), "frmSaleOrder");
    typeText(w.edtFind, "buy");
    clickButton(&w, "btnFind");
    ASSERT_EQ(w.dtsMaster->recordCount(), 1);
    EXPECT_EQ(w.edtDataNo->text(), "frmBuyOrder");
}

// In the English build the category combo shows English names, the key and its derived columns go
// to XTSqlDataE and XTSqlFieldE, and the Chinese tables stay empty.
TEST_F(SqlEditTest, EnglishBuildEditsTheEnglishTables)
{
    Build::setEnglish(true);
    TfrmSQLMade w(nullptr);
    activate(&w);
    EXPECT_EQ(w.cmbType->currentText(), "Bill");
    clickButton(&w, "btnAdd");
    typeText(w.edtDataNo, "frmProbe");
    choose(w.cmbDataType, "Report");
    typeInto(w.memDataSql, "select GoodsCode, GoodsName from JBGoods");
    prompts->answer(prompt::Answer::Yes);
    click(w.edtDataNo);
    EXPECT_EQ(prompts->texts(), QStringList{"是否自动生成明细？"}); // the same in both builds
    clickButton(&w, "btnSave");
    EXPECT_EQ(rows("SELECT DataNo || ':' || DataType FROM XTSqlDataE"), QStringList{"frmProbe:Report"});
    EXPECT_EQ(fieldRows("frmProbe", "XTSqlFieldE"),
              QStringList({"1|GoodsCode|GoodsCode|0|1|GoodsCode|0|1", "2|GoodsName|GoodsName|0|1|GoodsName|0|1"}));
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTSqlData").toInt() + Db().scalar("SELECT count(*) FROM XTSqlField").toInt(), 0);
}

// ---- refusals ------------------------------------------------------------------

TEST_F(SqlEditTest, OnlySystemOperatorsMayEditColumnsOrSaveLayouts)
{
    // The DataType '0' used here only needs the key to exist; the two stored widths are what must
    // survive the refused layout save.
    Db().exec("INSERT INTO XTSqlData(DataNo, Name, DataType, ClientUseFlag) VALUES ('frmGoods', '商品资料', '0', 1)");
    Db().exec("INSERT INTO XTSqlField(DataNo, SerialNo, SqFieldName, ClientWidth) VALUES "
              "('frmGoods', 1, 'GoodsCode', 60), ('frmGoods', 2, 'GoodsName', 70)");
    login("101", "clerk", "张三");
    const QString noRight = "对不起！您没有权限使用该功能，请与系统管理员联系!";
    {
        TfrmSQLMade w(nullptr);
        // The editor refuses to open for an operator with SystemFlag 0: exec returns Rejected
        // after one message and its list is never opened.
        EXPECT_EQ(execWithGuard(w), QDialog::Rejected);
        EXPECT_EQ(prompts->texts(), QStringList{noRight});
        EXPECT_FALSE(w.dtsMaster->active());
    }
    prompts->clear();
    {
        // The column-settings dialog refuses the same way: no data, an empty tree and blnSave
        // false.
        TfrmSetColumns d(nullptr);
        d.strIniDataNo = "frmGoods";
        EXPECT_EQ(execWithGuard(d), QDialog::Rejected);
        EXPECT_EQ(prompts->texts(), QStringList{noRight});
        EXPECT_FALSE(d.dtsColumns->active());
        EXPECT_EQ(d.rootNode->childCount(), 0);
        EXPECT_FALSE(d.blnSave);
    }
    prompts->clear();
    {
        // Saving a grid layout is refused with a different sentence, and the stored widths stay 60
        // and 70.
        OpenedList list("frmGoods");
        moveTitle(list.titles(), 1, 0);
        list.save();
        EXPECT_EQ(prompts->texts(), QStringList{"对不起，只有系统管理员才拥有这个权限！"});
    }
    EXPECT_EQ(rows("SELECT SerialNo || ':' || SqFieldName || ':' || ClientWidth FROM XTSqlField ORDER BY SerialNo"),
              QStringList({"1:GoodsCode:60", "2:GoodsName:70"}));
    // The English build's texts.
    Build::setEnglish(true);
    prompts->clear();
    {
        OpenedList list("frmGoods", false);
        contextMenu(list.grid.viewport(), "Save the columns");
    }
    TfrmSQLMade w(nullptr);
    // Only the message matters here, not the result, so it is not checked.
    execWithGuard(w);
    // The layout refusal comes first and the editor's second, each in its English wording.
    EXPECT_EQ(prompts->texts(),
              QStringList({"Only system administrator can use this function!", "You are not authorized to use this function!"}));
}

// ---- saved grid layouts ---------------------------------------------------------

namespace {
// Fixture with four stored columns for frmGoodsList: GoodsNo is the hidden key with width 0, and
// each other column's users' caption and width differ from the designer's, so a test can tell
// which half the grid reads and writes.
class GridLayoutTest : public SqlEditTest {
protected:
    void SetUp() override
    {
        SqlEditTest::SetUp();
        Db().exec("INSERT INTO XTSqlData(DataNo, Name, DataType, ClientUseFlag) VALUES ('frmGoodsList', '商品', '基本资料', 1)");
        Db().exec("INSERT INTO XTSqlField(DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, KeyFlag, "
                  "CClientName, ClientWidth, ClientVisibleFlag) VALUES "
                  "('frmGoodsList', 1, 'GoodsNo', '内码', 0, 0, 1, '内码', 0, 0), "
                  "('frmGoodsList', 2, 'GoodsCode', '编号', 80, 1, 0, '商品编号', 100, 1), "
                  "('frmGoodsList', 3, 'GoodsName', '名称', 150, 1, 0, '商品名称', 160, 1), "
                  "('frmGoodsList', 4, 'Model', '型号', 60, 1, 0, '规格', 70, 1)");
    }
    using Opened = OpenedList;
};
} // namespace

// A saved layout is renumbered in visual order and read back in that order.
TEST_F(GridLayoutTest, ASavedLayoutComesBackWhenTheWindowOpensAgain)
{
    // The hidden key column second, so that the user's move renumbers it.
    for (const auto& [from, to] : {std::pair{1, 99}, std::pair{2, 1}, std::pair{99, 2}})
        Db().exec("UPDATE XTSqlField SET SerialNo = ? WHERE DataNo = 'frmGoodsList' AND SerialNo = ?", {to, from});
    {
        Opened w;
        // The grid shows the users' captions and widths; the key's stored width 0 shows as 90, and
        // it stays hidden.
        EXPECT_EQ(w.columns(), QStringList({"GoodsCode:商品编号:100:1", "GoodsNo:内码:90:0", "GoodsName:商品名称:160:1",
                                            "Model:规格:70:1"}));
        // The title at visual index 2 (GoodsName) goes to the front; afterwards index 3 is Model,
        // resized to 55.
        moveTitle(w.titles(), 2, 0); // the name to the front
        resizeTitle(w.titles(), 3, 55); // Model
        w.save();
        EXPECT_TRUE(prompts->messages.isEmpty());
    }
    // The save sets SerialNo from the visual order and writes only the users' half: the designer's
    // columns keep their values, while GoodsNo gets its shown width 90 in ClientWidth and keeps
    // its hidden flag.
    EXPECT_EQ(fieldRows("frmGoodsList"),
              QStringList({"1|GoodsName|名称|150|1|商品名称|160|1", "2|GoodsCode|编号|80|1|商品编号|100|1",
                           "3|GoodsNo|内码|0|0|内码|90|0", "4|Model|型号|60|1|规格|55|1"}));
    // The key flag moved with its row, from serial 2 to 3.
    EXPECT_EQ(Db().scalar("SELECT SerialNo FROM XTSqlField WHERE KeyFlag = 1").toInt(), 3);
    // A window opened again shows exactly the order and widths that were saved.
    Opened again;
    EXPECT_EQ(again.columns(), QStringList({"GoodsName:商品名称:160:1", "GoodsCode:商品编号:100:1", "GoodsNo:内码:90:0",
                                            "Model:规格:55:1"}));
}

// Saving a layout: stored rows with no grid column are kept after the grid's own rows, a grid
// column with no row gets none, and a failure anywhere leaves every row as it was.
TEST_F(GridLayoutTest, RowsWithoutAColumnAreKeptAndAFailureKeepsTheOldLayout)
{
    // This window is opened before the changes below, so it holds the earlier column order when it
    // saves later.
    Opened stale; // a second window, open while the first one saves
    Opened w;
    // A column the designer added after the window opened, and a grid
    // column with no stored row.
    Db().exec("INSERT INTO XTSqlField(DataNo, SerialNo, SqFieldName, SqCFieldName, CClientName, ClientWidth) VALUES "
              "('frmGoodsList', 7, 'BarCode', '条码', '条码', 120)");
    DBGrid::Column extra;
    extra.fieldName = "Memo";
    w.grid.addColumn(extra);
    w.grid.applyColumns();
    // The grid is GoodsNo (hidden), GoodsCode, GoodsName, Model, Memo; moving index 3 to 1 puts
    // Model second, giving serials 1 to 4 in that order, BarCode (no grid column) renumbered to 5,
    // and no row for Memo.
    moveTitle(w.titles(), 3, 1); // Model first of the shown columns
    w.save();
    EXPECT_EQ(rows("SELECT SerialNo || ':' || SqFieldName || ':' || ClientWidth FROM XTSqlField ORDER BY SerialNo"),
              QStringList({"1:GoodsNo:90", "2:Model:70", "3:GoodsCode:100", "4:GoodsName:160", "5:BarCode:120"}));

    // The second window's tags are out of date: its columns still find their rows.
    resizeTitle(stale.titles(), 1, 111); // GoodsCode
    stale.save();
    EXPECT_EQ(rows("SELECT SerialNo || ':' || SqFieldName || ':' || ClientWidth FROM XTSqlField ORDER BY SerialNo"),
              QStringList({"1:GoodsNo:90", "2:GoodsCode:111", "3:GoodsName:160", "4:Model:70", "5:BarCode:120"}));

    // A failure half-way (here a check on the table) changes nothing, and
    // the window says why: the menu item is an action of the window, and the
    // application's handler would say nothing.
    Db().execScript("ALTER TABLE XTSqlField ADD CONSTRAINT hv_width CHECK (ClientWidth <> 333)");
    // The rows before the failing save, to compare with afterwards.
    const QStringList before = fieldRows("frmGoodsList");
    Opened o;
    moveTitle(o.titles(), 4, 1);
    // A width of 333 breaks the check added above, so the save fails part-way.
    resizeTitle(o.titles(), 3, 333);
    int dbErrors = 0;
    // The handler counts database errors that reach the application; there must be none, since the
    // window reports the failure itself.
    SetAppExceptionHandler([&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const DbError&) {
            ++dbErrors;
        } catch (...) {
        }
    });
    prompts->clear();
    o.save();
    // The handler is removed before the assertions so that it does not outlive the captured
    // counter.
    SetAppExceptionHandler(nullptr);
    EXPECT_EQ(dbErrors, 0);
    ASSERT_EQ(prompts->texts().size(), 1);
    // Exactly one message, naming the violated constraint.
    EXPECT_TRUE(prompts->texts()[0].contains("hv_width")) << prompts->texts()[0].toStdString();
    // The moves saved before the failing write were undone too: every row matches the earlier
    // snapshot.
    EXPECT_EQ(fieldRows("frmGoodsList"), before);
    EXPECT_FALSE(Db().inTransaction());
}

// GetDataField fills a DataSet with a key's stored column rows; edits and removals in that copy
// never reach XTSqlField.
TEST_F(GridLayoutTest, ScratchCopyAndAKeyWithoutRows)
{
    TfrmRootMDI w(nullptr, "frmGoodsList");
    DataSet copy;
    w.GetDataField("frmGoodsList", copy);
    ASSERT_EQ(copy.recordCount(), 4);
    copy.first();
    copy.edit();
    copy.setValue("CClientName", "改了");
    copy.post();
    copy.remove();
    // The users' caption of GoodsCode is still the stored one, and all four rows remain.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTSqlField WHERE CClientName = '商品编号'").toInt(), 1);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTSqlField").toInt(), 4);
    DataSet none;
    // A key with no rows shows one message, and saving a layout for it shows the same message
    // again.
    w.GetDataField("frmNothing", none);
    {
        Opened list("frmNothing", false);
        list.save();
    }
    EXPECT_EQ(prompts->texts(), QStringList({"该模块没有SQL语句！", "该模块没有SQL语句！"}));
    Build::setEnglish(true);
    prompts->clear();
    // In the English build a key without rows gives its own English sentence, and once the English
    // table is renamed away the read reports a database failure instead.
    w.GetDataField("frmNothing", none);
    Db().execScript("ALTER TABLE XTSqlFieldE RENAME TO XTSqlFieldGone");
    w.GetDataField("frmNothing", none);
    EXPECT_EQ(prompts->texts(),
              QStringList({"Cannot find the DD of this module!", "Failed while saving-getting the database!"}));
}

// ---- the column-settings dialog ---------------------------------------------

namespace {
// Fixture for the column-settings dialog: rows with DataType '0' are headings, and a key appears
// under the heading whose Name equals its DataType; frmHidden has ClientUseFlag 0, and the users'
// values mix empty, NULL and zero so the filling rules can be checked.
class SetColumnsTest : public SqlEditTest {
protected:
    std::unique_ptr<TfrmSetColumns> dlg;
    void SetUp() override
    {
        SqlEditTest::SetUp();
        Db().exec("INSERT INTO XTSqlData(DataNo, Name, DataType, ClientUseFlag) VALUES "
                  "('H1', '单据', '0', 1), ('H2', '基本资料', '0', 1), "
                  "('frmOrder', '订单', '单据', 1), ('frmHidden', '不许设置', '单据', 0), "
                  "('frmGoods', '商品资料', '基本资料', 1), ('AfrmGoods', '另一个商品', '基本资料', 1), "
                  "('H3', '循环', '0', 1), ('Loop', '循环', '循环', 1)");
        Db().exec("INSERT INTO XTSqlField(DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth, VisibleFlag, FixFlag, "
                  "CClientName, ClientWidth, ClientVisibleFlag) VALUES "
                  "('frmGoods', 1, 'GoodsCode', '编号', 80, 1, 0, '', 120, 1), "
                  "('frmGoods', 2, 'GoodsName', '名称', 150, 1, 0, NULL, 0, 0), "
                  "('frmGoods', 3, 'GoodsNo', '内码', 0, 0, 1, NULL, 0, 0), "
                  "('AfrmGoods', 1, 'X', '叉', 30, 1, 0, NULL, 0, NULL), "
                  "('frmOrder', 1, 'OrderNo', '单号', 90, 1, 0, '单号', 90, 1), "
                  "('frmOrder', 2, 'Memo', '备注', 0, 0, 0, NULL, 0, NULL)");
        // The dialog is created here but shown by each test, so a test can set strIniDataNo before
        // it opens.
        dlg = std::make_unique<TfrmSetColumns>(nullptr);
    }
    QStringList tree() const
    {
        QStringList out;
        // The tree is walked from the root in order, with one '-' per ancestor, e.g. "--订单" for a
        // key under 单据 under the root.
        for (QTreeWidgetItemIterator it(dlg->rootNode); *it; ++it) {
            int depth = 0;
            for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
                ++depth;
            out << QString(depth, '-') + (*it)->text(0);
        }
        return out;
    }
    QStringList shown() const
    {
        QStringList out;
        DataSet& ds = *dlg->dtsColumns;
        // Each dataset row becomes users' caption|width|visibility, in record order.
        for (int r = 0; r < ds.recordCount(); ++r)
            out << QStringLiteral("%1|%2|%3").arg(ds.valueAt(r, ds.fieldIndex("CClientName")).toString(),
                                                  ds.valueAt(r, ds.fieldIndex("ClientWidth")).toString(),
                                                  ds.valueAt(r, ds.fieldIndex("ClientVisibleFlag")).toString());
        return out;
    }
    QTreeWidgetItem* node(const QString& name) const
    {
        const auto found = dlg->suiTreeModule->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    void setUsersCaption(int row, const QString& caption) { typeCell(dlg->dbgColumns, row, "CClientName", caption); }
};
} // namespace

// Opened for one key, the dialog selects that key's node, shows its columns, and on Save writes
// them, closes and reports the save to the caller.
TEST_F(SetColumnsTest, OpenedForOneKeyFillsItsEmptyValuesAndSavesAndCloses)
{
    dlg->strIniDataNo = "frmGoods"; // AfrmGoods, earlier in the tree, also contains it
    activate(dlg.get());
    // A key named like its own category appears once.
    EXPECT_EQ(tree(), QStringList({"所有模块", "-单据", "--订单", "-基本资料", "--另一个商品", "--商品资料", "-循环", "--循环"}));
    // The key opened is frmGoods, not AfrmGoods, though that key's name contains it.
    EXPECT_EQ(dlg->openKey(), "frmGoods");
    EXPECT_EQ(dlg->suiTreeModule->currentItem(), node("商品资料"));
    // The fixed column is not offered; empty users' values took the
    // designer's across the whole table, a users' visibility only where it
    // was never set (null).
    EXPECT_EQ(shown(), QStringList({"编号|120|1", "名称|150|0"}));
    // Filling reached other keys too: AfrmGoods' NULL visibility became 1 and frmOrder's Memo took
    // caption 备注, width 0 and visibility 0 from the designer, while row 2 of frmGoods kept its
    // visibility 0.
    EXPECT_EQ(rows("SELECT DataNo, SerialNo, CClientName, ClientWidth, ClientVisibleFlag FROM XTSqlField "
                   "WHERE DataNo <> 'frmGoods' OR FixFlag = 1 ORDER BY DataNo, SerialNo"),
              QStringList({"AfrmGoods|1|叉|30|1", "frmGoods|3|内码|0|0", "frmOrder|1|单号|90|1", "frmOrder|2|备注|0|0"}));

    setUsersCaption(1, "商品名");
    // Clicking the visibility cell turns it from 0 to 1.
    clickCell(dlg->dbgColumns, 1, "ClientVisibleFlag");
    clickButton(dlg.get(), "btnSave");
    EXPECT_TRUE(dlg->blnSave);
    // After saving, the key to open is cleared and the dialog hides itself.
    EXPECT_TRUE(dlg->strIniDataNo.isEmpty());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(fieldRows("frmGoods"), QStringList({"1|GoodsCode|编号|80|1|编号|120|1", "2|GoodsName|名称|150|1|商品名|150|1",
                                                  "3|GoodsNo|内码|0|0|内码|0|0"}));
    EXPECT_TRUE(prompts->messages.isEmpty());
}

// Changing key with unsaved users' values asks first: No discards them, so the stored caption
// stays 名称 when the key is shown again, and Yes stores them; a heading opens no key.
TEST_F(SetColumnsTest, SwitchingKeysAsksAboutUnsavedValues)
{
    activate(dlg.get());
    EXPECT_EQ(dlg->openKey(), "");
    clickItem(dlg->suiTreeModule, node("基本资料")); // a heading opens nothing
    EXPECT_EQ(dlg->openKey(), "");
    struct Case {
        prompt::Answer answer;
        const char* stored;
    } cases[] = {{prompt::Answer::No, "名称"}, {prompt::Answer::Yes, "改过的"}};
    for (const Case& c : cases) {
        clickItem(dlg->suiTreeModule, node("商品资料"));
        ASSERT_EQ(dlg->openKey(), "frmGoods");
        prompts->clear();
        setUsersCaption(1, "改过的");
        prompts->answer(c.answer);
        clickItem(dlg->suiTreeModule, node("订单"));
        EXPECT_EQ(prompts->texts(), QStringList{"列设置已改变！要保存设置吗？"});
        EXPECT_EQ(dlg->openKey(), "frmOrder");
        EXPECT_EQ(Db().scalar("SELECT CClientName FROM XTSqlField WHERE DataNo = 'frmGoods' AND SerialNo = 2").toString(),
                  c.stored);
    }
    // A click on a users' cell counts as a change even without an edit.
    prompts->clear();
    // Merely clicking a users' cell marks the grid as changed, so the next switch asks.
    clickCell(dlg->dbgColumns, 0, "CClientName");
    clickItem(dlg->suiTreeModule, node("商品资料"));
    EXPECT_EQ(prompts->texts(), QStringList{"列设置已改变！要保存设置吗？"});
    // Opened for all modules, a save stays open and reports nothing to the caller.
    prompts->clear();
    // Opened without a key, Save stores the caption but keeps the dialog open, leaves blnSave
    // false and clears the changed state, so the next switch asks nothing.
    setUsersCaption(0, "货号");
    clickButton(dlg.get(), "btnSave");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->blnSave);
    clickItem(dlg->suiTreeModule, node("订单"));
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(Db().scalar("SELECT CClientName FROM XTSqlField WHERE DataNo = 'frmGoods' AND SerialNo = 1").toString(),
              "货号");
}

// Restoring defaults asks first; No changes nothing, and Yes reloads the grid with the designer's
// values for this key only, which the next Save writes.
TEST_F(SetColumnsTest, RestoringDefaultsReloadsTheGrid)
{
    Db().exec("UPDATE XTSqlField SET CClientName = '自定义' WHERE DataNo = 'AfrmGoods'");
    activate(dlg.get());
    // Enter in the name box opens the first key whose name starts with the typed text.
    typeAndEnter(dlg->edtModuleName, "商品资");
    ASSERT_EQ(dlg->openKey(), "frmGoods");
    setUsersCaption(0, "货号");
    clickButton(dlg.get(), "btnSave");
    setUsersCaption(1, "未保存的");
    // The first caption was saved, the second is still pending.
    EXPECT_EQ(shown(), QStringList({"货号|120|1", "未保存的|150|0"}));

    prompts->answer(prompt::Answer::No);
    clickButton(dlg.get(), "btnDefault");
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_EQ(prompts->messages[0].text, "确认要恢复默认值吗？");
    EXPECT_EQ(prompts->messages[0].title, "提示");
    EXPECT_EQ(Db().scalar("SELECT CClientName FROM XTSqlField WHERE DataNo = 'frmGoods' AND SerialNo = 1").toString(),
              "货号");

    prompts->answer(prompt::Answer::Yes);
    clickButton(dlg.get(), "btnDefault");
    // The reload shows the designer's values, so GoodsName's visibility is now 1 where its users'
    // value was 0.
    EXPECT_EQ(shown(), QStringList({"编号|80|1", "名称|150|1"}));
    // The pending caption typed before the restore is not written back.
    clickButton(dlg.get(), "btnSave"); // writes nothing old back
    EXPECT_EQ(fieldRows("frmGoods"), QStringList({"1|GoodsCode|编号|80|1|编号|80|1", "2|GoodsName|名称|150|1|名称|150|1",
                                                  "3|GoodsNo|内码|0|0|内码|0|0"}));
    // Another key is left alone, and switching on asks nothing.
    EXPECT_EQ(Db().scalar("SELECT CClientName FROM XTSqlField WHERE DataNo = 'AfrmGoods'").toString(), "自定义");
    prompts->clear();
    clickItem(dlg->suiTreeModule, node("订单"));
    EXPECT_TRUE(prompts->messages.isEmpty());
}

// The English build reads the English tables; the key given in lower case still opens frmOrder,
// and restoring defaults leaves the Chinese row's caption 单号 alone.
TEST_F(SetColumnsTest, EnglishBuildReadsTheEnglishTables)
{
    Db().exec("INSERT INTO XTSqlDataE(DataNo, Name, DataType, ClientUseFlag) VALUES "
              "('H1', 'Bill', '0', 1), ('frmOrder', 'Order', 'Bill', 1)");
    Db().exec("INSERT INTO XTSqlFieldE(DataNo, SerialNo, SqFieldName, SqCFieldName, FieldWidth) VALUES "
              "('frmOrder', 1, 'OrderNo', 'Order No', 90)");
    Build::setEnglish(true);
    dlg = std::make_unique<TfrmSetColumns>(nullptr);
    dlg->strIniDataNo = "frmorder";
    activate(dlg.get());
    EXPECT_EQ(tree(), QStringList({"All Modules", "-Bill", "--Order"}));
    EXPECT_EQ(shown(), QStringList{"Order No|90|1"});
    setUsersCaption(0, "Number");
    prompts->answer(prompt::Answer::Yes);
    clickButton(dlg.get(), "btnDefault");
    // The English question keeps its leading space.
    EXPECT_EQ(prompts->texts(), QStringList{" Are you sure to Restore default columns setting ?"});
    EXPECT_EQ(shown(), QStringList{"Order No|90|1"});
    EXPECT_EQ(Db().scalar("SELECT CClientName FROM XTSqlField WHERE DataNo = 'frmOrder'").toString(), "单号");
}

// The master-data lookups, each against its table and its picker. Tables and
// pickers the program does not have yet are made here as the lookups expect
// them: the tables IF NOT EXISTS, the pickers (plain TfrmSelect windows with
// the stored SQL and columns their routine names) only where no window is
// registered under the name.
#include "core/data/DataModule.h"
#include "core/windows/Lookups.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

using LookupFn = bool (*)(const QString&, const QString&, const QString&, DataSet&);

// One row for each lookup routine: the function under test, the table and columns it searches, the
// picker window it opens, and flags that choose what each test case expects of it.
struct Routine {
    const char* name;
    LookupFn fn;
    const char *table, *key, *code, *title; // title: the name column
    // picker is the window name looked up in WindowCatalogue; sqlKey is the XTSqlData DataNo that
    // SetUp fills and that the picker reads as its stored SQL.
    const char *picker, *sqlKey;
    bool stops;    // a stop condition applies
    bool readOnly; // the dataset comes back read-only
    // Makes the table take the rows below: the category or account they
    // need, and no rows of the account set's own.
    const char* fixture = "";
    // The picker starts on a category branch, not on the typed value.
    bool branch = false;
};

// The tests index this array directly, so reordering breaks them: [0] employee, [1] counterman,
// [2] supplier, [3] client. The employee and counterman rows share JBEmployee and
// frmSelectEmployee, so SetUp fills that table only once. The expense fixture defaults TypeNo and
// sets branch. The repay fixture first empties JBAccountDetail so that only the four test rows
// exist.
const Routine kRoutines[] = {
    {"LookupEmployee", LookupEmployee, "JBEmployee", "EmployeeNo", "EmployeeCode", "EmployeeName",
     "frmSelectEmployee", "SQLSelectEmployee", true, false},
    {"LookupCounterman", LookupCounterman, "JBEmployee", "EmployeeNo", "EmployeeCode", "EmployeeName",
     "frmSelectEmployee", "SQLSelectEmployee", true, false},
    {"LookupSupplier", LookupSupplier, "JBSupplier", "SupplierNo", "SupplierCode", "SupplierName",
     "frmSelectSupplier", "SQLSelectSupplier", true, false},
    {"LookupClient", LookupClient, "JBClient", "ClientNo", "ClientCode", "ClientName", "frmSelectClient",
     "SQLSelectClient", true, false},
    {"LookupExpense", LookupExpense, "JBExpense", "ExpenseNo", "ExpenseCode", "ExpenseName", "frmSelectExpense",
     "SQLSelectExpense", false, false, "ALTER TABLE JBExpense ALTER COLUMN TypeNo SET DEFAULT '10002'", true},
    {"LookupRePay", LookupRePay, "JBAccountDetail", "AccSubjectNo", "AccSubjectCode", "AccSubjectName",
     "frmSelectRePay", "SQLSelectRePay", false, false,
     "DELETE FROM JBAccountDetail; ALTER TABLE JBAccountDetail ALTER COLUMN TypeNo SET DEFAULT '21120015'"},
    {"LookupStore", LookupStore, "JBStore", "StoreNo", "StoreCode", "StoreName", "frmSelectStore", "SQLSelectStore",
     true, true},
    {"LookupGoods", LookupGoods, "JBGoods", "GoodsNo", "GoodsCode", "GoodsName", "frmSelectGoodsOne",
     "SQLSelectGoods", true, false},
    {"LookupCards", LookupCards, "QTCards", "CardNo", "CardsCode", "HolderNAme", "frmSelectCards", "SQLSelectCards",
     true, true},
    {"LookupQTShop", LookupQTShop, "QTShop", "ShopNo", "ShopCode", "ShopNAme", "frmSelectQTShop", "SQLSelectQTShop",
     false, false},
    {"LookupCashier", LookupCashier, "QTCashier", "CashierNo", "CashierCode", "CashierName", "frmSelectCashier",
     "SQLSelectCashier", false, false,
     "ALTER TABLE QTCashier ALTER COLUMN ShopNo DROP NOT NULL, ALTER COLUMN Password DROP NOT NULL"},
};

// A picker as its routine's caller expects it: stored SQL, key, code and name.
class TfrmStandInPicker : public TfrmSelect {
public:
    // Copies the routine's stored-SQL key and column names into the TfrmSelect fields the picker
    // reads. r refers into kRoutines, a namespace-scope array, so it lives as long as the window.
    TfrmStandInPicker(const Routine& r, QWidget* owner) : TfrmSelect(owner, r.picker)
    {
        strMDataSQL = r.sqlKey;
        strTableKey = r.key;
        strCodeFieldName = r.code;
        strNameFieldName = r.title;
    }
};

// The department tree as the department lookup expects it.
class TfrmStandInDepartMent : public TfrmTypeBase {
public:
    // Points the tree at JBDepartMent, with ParentNo linking each row to its parent's DepartmentNo
    // and DepartmentName as the shown text.
    explicit TfrmStandInDepartMent(QWidget* owner) : TfrmTypeBase(owner, "frmDepartMent")
    {
        strTableName = "JBDepartMent";
        strParaID = "ParentNo";
        strSelfID = "DepartmentNo";
        strName = "DepartmentName";
    }
};

// SetUp calls this before every test, but the static flag limits registration to the first call in
// the process. A window is only added under a name the catalogue lacks, so any picker already
// registered is used instead. Employee and counterman share frmSelectEmployee, so the entry for
// both is built from the employee row; both rows carry the same names anyway.
void registerStandIns()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const Routine& r : kRoutines)
        if (!WindowCatalogue::find(r.picker))
            WindowCatalogue::add(WindowClassInfo{r.picker, "TfrmSelect", WindowOpenMode::Modal, "", "",
                                                 [&r](QWidget* p) -> QWidget* { return new TfrmStandInPicker(r, p); }});
    if (!WindowCatalogue::find("frmDepartMent"))
        WindowCatalogue::add(WindowClassInfo{"frmDepartMent", "TfrmTypeBase", WindowOpenMode::Modal, "", "",
                                             [](QWidget* p) -> QWidget* { return new TfrmStandInDepartMent(p); }});
}

// What the picker showed, and what the operator does in it: choose the row
// with code `choose`, or close it when that is empty.
struct Picker {
    // The code of the row to choose; empty means the picker is closed with Quit.
    QString choose;
    // Set once a TfrmSelect became the active modal window during the lookup.
    bool shown = false;
    // The code column of every row in the picker's dataset, in grid order, read before anything is
    // clicked.
    QStringList codes;
    // The text the picker's code filter box held when it opened.
    QString box;
    // The picker's strWhereSelect, which holds the caller's condition and any stop condition.
    QString where;
};

// Sets up, on the account set of AccountSetTest, a table, four rows and stored SQL for each
// routine, plus a current user with full client visibility.
class LookupTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        registerStandIns();
        Db().exec("SET client_min_messages = warning"); // no notices on tables that exist
        // User 102 is a system user (SystemFlag 1) and user 7 is not; the client visibility test
        // switches between them.
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES "
                  "('7', 'clerk', '张三', 0), ('102', 'boss', '李四', 1)");
        Ctx.CurUserNo = "102";
        Ctx.CurUserCode = "boss";
        Ctx.CurUserName = "李四";
        // A condition that always holds, so no client is hidden; the main test expects the
        // picker's where clause to begin with it.
        Ctx.ClientRightWhere = " 1=1 ";
        // JBEmployee appears twice in kRoutines; this set keeps its rows from being inserted
        // twice, which would break the primary key.
        QSet<QString> tables;
        for (const Routine& r : kRoutines) {
            if (tables.contains(r.table))
                continue;
            tables << r.table;
            // The columns are citext, so comparisons ignore case. IF NOT EXISTS leaves an existing
            // table's definition alone and only adds StopFlag where it is missing.
            Db().execScript(QString("CREATE TABLE IF NOT EXISTS %1 (%2 citext PRIMARY KEY, %3 citext, %4 citext);"
                                    "ALTER TABLE %1 ADD COLUMN IF NOT EXISTS StopFlag smallint DEFAULT 0;")
                                .arg(r.table, r.key, r.code, r.title));
            // The fixture runs before the insert, so a column default it sets, such as TypeNo,
            // applies to the four rows.
            if (*r.fixture)
                Db().execScript(r.fixture);
            // C01 is active, C02 is stopped, and C03 has a NULL StopFlag, which the lookups treat
            // as active (the test expects coalesce(a.StopFlag,0)=0). C03 and C04 share a name, so
            // a name lookup matches two rows.
            Db().exec(QString("INSERT INTO %1 (%2, %3, %4, StopFlag) VALUES ('1', 'C01', '甲', 0), "
                              "('2', 'C02', '乙', 1), ('3', 'C03', '同名', NULL), ('4', 'C04', '同名', 0)")
                          .arg(r.table, r.key, r.code, r.title));
            // Stored SQL that already exists is kept. The %s in the query text is not a QString
            // placeholder, so arg() fills only %1 and leaves %s as written.
            if (!Db().scalar("SELECT 1 FROM XTSqlData WHERE DataNo = ?", {r.sqlKey}).isValid()) {
                Db().exec("INSERT INTO XTSqlData (DataNo, Name, DataType, DataSql) VALUES (?, ?, '资料选择', ?)",
                          {r.sqlKey, r.name, QString("select a.* from %1 a where %s").arg(r.table)});
                // Three picker columns in serial order: the key (KeyFlag 1), the code and the
                // name.
                Db().exec("INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag) VALUES "
                          "(?, 1, ?, '序号', 1), (?, 2, ?, '编号', 0), (?, 3, ?, '名称', 0)",
                          {r.sqlKey, r.key, r.sqlKey, r.code, r.sqlKey, r.title});
            }
        }
        // Marks every employee a counterman, so LookupCounterman finds the same rows as
        // LookupEmployee in the shared test.
        Db().execScript("ALTER TABLE JBEmployee ADD COLUMN IF NOT EXISTS CountermanFlag smallint DEFAULT 0;"
                        "UPDATE JBEmployee SET CountermanFlag = 1");
    }
    // Runs the lookup with p answering its picker.
    bool run(const std::function<bool()>& lookup, Picker& p)
    {
        // The lookup blocks inside the picker's modal loop. This 10 ms timer fires from that
        // nested loop, answers the first TfrmSelect it sees and then stops. If no picker appears,
        // the timer dies at return without ever acting.
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* w = qobject_cast<TfrmSelect*>(QApplication::activeModalWidget());
            if (!w)
                return;
            watch.stop();
            p.shown = true;
            p.box = w->suiCodeWhere->text();
            p.where = w->strWhereSelect;
            const DataSet& d = *w->dtsSelect;
            // An inactive picker dataset yields no codes rather than reading fields of a closed
            // set.
            for (int r = 0; d.active() && r < d.recordCount(); ++r)
                p.codes << d.valueAt(r, d.fieldIndex(w->strCodeFieldName)).toString();
            // An empty choice, or a code the picker does not list, gives -1, and the picker is
            // quit instead.
            if (const int at = p.choose.isEmpty() ? -1 : p.codes.indexOf(p.choose); at >= 0) {
                clickRow(w->dbgSelect, at);
                clickButton(w, "suibtSelect");
            } else {
                clickButton(w, "suibtQuit");
            }
        });
        watch.start();
        return lookup();
    }
    bool run(const Routine& r, const QString& field, const QString& value, const QString& where, DataSet& ds,
             Picker& p)
    {
        return run([&] { return r.fn(field, value, where, ds); }, p);
    }
    // Reads the named key column of every row of ds, in order.
    static QStringList keys(const DataSet& ds, const char* key)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.valueAt(r, ds.fieldIndex(key)).toString();
        return out;
    }
    // Counts TfrmSelect and TfrmTypeBase widgets that still exist; the tests expect 0 after each
    // lookup, meaning no picker window is left behind.
    static int pickersLeft()
    {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += qobject_cast<TfrmSelect*>(w) || qobject_cast<TfrmTypeBase*>(w) ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_F(LookupTest, EveryRoutineTakesOneMatchAndOtherwiseItsPicker)
{
    for (const Routine& r : kRoutines) {
        const std::string name = r.name;
        // With a stop condition, C02 is never offered. Without one, all four rows are.
        const QStringList active = r.stops ? QStringList{"C01", "C03", "C04"} : QStringList{"C01", "C02", "C03", "C04"};
        DataSet ds;
        // One active record: found without a window, the value trimmed.
        Picker none;
        // The padded " C01 " must still match C01 exactly, so the value is trimmed before the
        // search.
        EXPECT_TRUE(run(r, r.code, " C01 ", "", ds, none)) << name;
        EXPECT_FALSE(none.shown) << name;
        EXPECT_EQ(keys(ds, r.key), QStringList{"1"}) << name;
        EXPECT_EQ(ds.fieldByName(r.code).readOnly(), false) << name << " found rows stay writable";

        // A stopped record is not found, nor offered.
        Picker stopped;
        // With stops, the exact search for C02 finds nothing and the picker opens filtered by C02,
        // where it also shows nothing. The operator quits, so the lookup returns false and leaves
        // an active but empty dataset.
        const bool found = run(r, r.code, "C02", "", ds, stopped);
        EXPECT_EQ(found, !r.stops) << name;
        EXPECT_EQ(stopped.shown, r.stops) << name;
        EXPECT_TRUE(stopped.codes.isEmpty()) << name;
        EXPECT_TRUE(ds.active()) << name;
        EXPECT_EQ(keys(ds, r.key), r.stops ? QStringList{} : QStringList{"2"}) << name;

        // Two matches: the picker, filtered by the value, and the choice.
        Picker two{"C04"};
        EXPECT_TRUE(run(r, r.title, "同名", "", ds, two)) << name;
        EXPECT_TRUE(two.shown) << name;
        // Routines with branch open on a category branch, so they list every active row instead of
        // the two rows named 同名.
        EXPECT_EQ(two.codes, r.branch ? active : QStringList({"C03", "C04"})) << name;
        EXPECT_EQ(two.box, "同名") << name;
        EXPECT_TRUE(two.where.startsWith(" 1=1 ")) << name;
        // The stop clause is added to the picker's condition only for routines with a stop
        // condition.
        EXPECT_EQ(two.where.contains("coalesce(a.StopFlag,0)=0"), r.stops) << name;
        EXPECT_EQ(keys(ds, r.key), QStringList{"4"}) << name;
        EXPECT_EQ(ds.fieldByName(r.title).readOnly(), r.readOnly) << name;

        // An empty value is never matched; the picker offers every active row.
        Picker empty;
        // Even with no value, the picker lists every active row. Quitting returns false with an
        // active, empty dataset.
        EXPECT_FALSE(run(r, r.code, "", "", ds, empty)) << name;
        EXPECT_TRUE(empty.shown) << name;
        EXPECT_EQ(empty.codes, active) << name;
        EXPECT_EQ(empty.box, "") << name;
        EXPECT_TRUE(ds.active()) << name;
        EXPECT_TRUE(ds.isEmpty()) << name;
        EXPECT_EQ(pickersLeft(), 0) << name;
    }
    // No message box is raised by any case of any routine.
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("\n").toStdString();
}

TEST_F(LookupTest, TheCallersConditionAppliesToTheQueryAndThePicker)
{
    const Routine& supplier = kRoutines[2];
    DataSet ds;
    Picker p;
    // Only one 同名 is left by the condition: no window.
    EXPECT_TRUE(run(supplier, "SupplierName", "同名", "a.SupplierCode <> 'C03'", ds, p));
    EXPECT_FALSE(p.shown);
    EXPECT_EQ(keys(ds, "SupplierNo"), QStringList{"4"});
    // The picker gets the condition with the stop condition.
    Picker q{"C03"};
    // Renaming row 1 gives three rows named 同名. The condition drops C04, so the picker lists C01
    // and C03, and choosing C03 yields key 3.
    Db().exec("UPDATE JBSupplier SET SupplierName = '同名' WHERE SupplierNo = '1'");
    EXPECT_TRUE(run([&] { return LookupSupplier("SupplierName", "同名", "a.SupplierCode <> 'C04'", ds); }, q));
    EXPECT_EQ(q.codes, QStringList({"C01", "C03"}));
    EXPECT_EQ(keys(ds, "SupplierNo"), QStringList{"3"});
}

TEST_F(LookupTest, QuotesAndWildcardsAreTakenLiterally)
{
    // In '50%_\x' the backslash is stored as a character. Row 8 '50%_' has no backslash, and
    // '50abc' would only match if % and _ acted as wildcards.
    Db().exec("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, StopFlag) VALUES "
              "('5', 'S05', 'O''Brien', 0), ('6', 'S06', '50%_\\x', 0), ('7', 'S07', '50abc', 0), "
              "('8', 'S08', '50%_', 0)");
    DataSet ds;
    Picker exact;
    EXPECT_TRUE(run(kRoutines[2], "SupplierName", "O'Brien", "", ds, exact));
    EXPECT_FALSE(exact.shown);
    EXPECT_EQ(keys(ds, "SupplierNo"), QStringList{"5"});
    // "50%_\" matches no name exactly; the picker shows only names containing it.
    Picker like{"S06"};
    // If % or _ were wildcards, S07 would be listed too. S08 lacks the trailing backslash, so only
    // S06 contains the value.
    EXPECT_TRUE(run(kRoutines[2], "SupplierName", "50%_\\", "", ds, like));
    EXPECT_TRUE(like.shown);
    EXPECT_EQ(like.codes, QStringList{"S06"});
    EXPECT_EQ(keys(ds, "SupplierNo"), QStringList{"6"});
}

TEST_F(LookupTest, TheSalesmanLookupNeverGivesAnotherEmployee)
{
    // C05 has CountermanFlag 0 and C06 NULL, so neither counts as a counterman.
    Db().exec("INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, StopFlag, CountermanFlag) VALUES "
              "('5', 'C05', '丙', 0, 0), ('6', 'C06', '丁', 0, NULL)");
    DataSet ds;
    Picker p;
    // C05 is not a counterman, so the exact search fails and the picker opens with no rows.
    EXPECT_FALSE(run(kRoutines[1], "EmployeeCode", "C05", "", ds, p));
    EXPECT_TRUE(p.shown);
    EXPECT_TRUE(p.codes.isEmpty());
    Picker all;
    // Only the rows flagged in SetUp are listed: C02 is stopped, and C05 and C06 are not
    // countermen.
    EXPECT_FALSE(run(kRoutines[1], "EmployeeCode", "", "", ds, all));
    EXPECT_EQ(all.codes, QStringList({"C01", "C03", "C04"}));
    // The plain employee lookup finds them.
    Picker none;
    EXPECT_TRUE(run(kRoutines[0], "EmployeeCode", "C06", "", ds, none));
    EXPECT_FALSE(none.shown);
}

TEST_F(LookupTest, ClientsFollowTheOperatorsVisibility)
{
    // Client 3 is marked for operator 8 only; the others are seen by all.
    Db().exec("UPDATE JBClient SET OperatorRight = 'P8P' WHERE ClientNo = '3'");
    struct Case {
        const char *no, *code;
        bool sees;
    } cases[] = {{"7", "clerk", false}, {"102", "boss", true}};
    for (const Case& c : cases) {
        Ctx.CurUserNo = c.no;
        Ctx.CurUserCode = c.code;
        // Rebuilds Ctx.ClientRightWhere for the user now set. User 7, who is not a system user,
        // loses client 3; user 102 keeps it.
        GetClientRightWhere(c.no, c.code, false, Ctx.ClientRightWhere);
        DataSet ds;
        Picker p;
        // When the clerk cannot see C03 the exact search fails, so the picker opens instead.
        EXPECT_EQ(run(kRoutines[3], "ClientCode", "C03", "", ds, p), c.sees) << c.code;
        EXPECT_EQ(p.shown, !c.sees) << c.code;
        Picker all;
        run(kRoutines[3], "ClientCode", "", "", ds, all);
        EXPECT_EQ(all.codes, c.sees ? QStringList({"C01", "C03", "C04"}) : QStringList({"C01", "C04"})) << c.code;
    }
}

TEST_F(LookupTest, TheDepartmentTreePicksOrLeavesTheDataSetAsItWas)
{
    // 华东组 has ParentNo 11110001, so it sits under 销售部 in the tree.
    Db().execScript("CREATE TABLE IF NOT EXISTS JBDepartMent (DepartmentNo citext PRIMARY KEY, "
                    "DepartmentCode citext, DepartmentName citext, ParentNo citext, AutoCode citext);"
                    "INSERT INTO JBDepartMent VALUES ('11110001', '001', '销售部', '0', '11110001'), "
                    "('11110002', '002', '华东组', '11110001', '1111000111110002')");
    DataSet ds;
    // A marker row shows whether the lookup replaced or kept the dataset.
    ds.open("SELECT 'before' AS Marker");
    onModal("frmDepartMent", [](QWidget* w) { clickButton(w, "suibtQuit"); });
    LookupDepartment(ds);
    ASSERT_TRUE(ds.findField("Marker"));
    EXPECT_EQ(ds.value("Marker").toString(), "before");

    onModal("frmDepartMent", [](QWidget* w) {
        auto* tree = static_cast<TfrmTypeBase*>(w);
        EXPECT_TRUE(tree->pickerMode());
        // child(0) of the root is 销售部 and its child(0) is 华东组, key 11110002.
        doubleClickItem(tree->suitreeBase, tree->suitreeRoot->child(0)->child(0));
    });
    LookupDepartment(ds);
    EXPECT_EQ(keys(ds, "DepartmentNo"), QStringList{"11110002"});
    EXPECT_EQ(ds.value("DepartmentName").toString(), "华东组");
    EXPECT_EQ(Ctx.SelTypeNo, "11110002");
    EXPECT_EQ(pickersLeft(), 0);
}

TEST_F(LookupTest, BadColumnsFailBeforeAnyWindowAndUnknownWindowsAreNamed)
{
    DataSet ds;
    Picker p;
    // Column text that is not a plain name is rejected with invalid_argument before any query
    // runs, as the row count of 4 afterwards confirms.
    EXPECT_THROW(run([&] { return LookupGoods("GoodsCode; drop table JBGoods", "x", "", ds); }, p),
                 std::invalid_argument);
    // A well-formed but unknown column gets as far as the database, which raises DbError; no
    // picker opens in either case.
    EXPECT_THROW(run([&] { return LookupGoods("NoSuchColumn", "x", "", ds); }, p), DbError);
    EXPECT_FALSE(p.shown);
    EXPECT_EQ(pickersLeft(), 0);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBGoods").toInt(), 4);
    try {
        // Asking for an unregistered window must throw logic_error whose text contains the
        // window's name.
        WindowCatalogue::createRequired("frmNoSuchPicker");
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("frmNoSuchPicker"), std::string::npos) << e.what();
    }
}

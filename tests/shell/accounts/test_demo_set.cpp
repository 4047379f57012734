// The demo books: made through "创建帐套" with "演示数据", posted by the
// program's own audits, consistent by the books check, and every list,
// document window and query window opens on them and shows rows.
#include "production/planning/DemandPlanning.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/RootBaseInfo.h"
#include "core/data/Rights.h"
#include "core/windows/TypeBase.h"
#include "core/windows/WindowCatalogue.h"
#include "core/data/Numbering.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/RootOrder.h"
#include "core/reports/RootReport.h"
#include "tests/reports/QueryWindowDriver.h"
#include "tests/support/DocumentSteps.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/OtherDb.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include "records/import/ImportBaseInfo.h"
#include "shell/accounts/CreateAccount.h"
#include "core/printing/ReportPrinting.h"
#include "platform/report/Barcode.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "records/labels/PrintBarcode.h"
#include "shell/accounts/UseAccount.h"
#include "shell/system/Organ.h"
#include "tests/records/import/ImportTest.h"
#include "tests/shell/accounts/LoginFixture.h"
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QComboBox>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>
#include <memory>

using prompt::Answer;

namespace {

// A4 paper in the main warehouse: 300 opening, 150 + 200 + 200 received,
// 20 + 80 delivered.
const char* const kPaperInMainStore =
    "SELECT Quantity FROM CKCurrStore WHERE StoreNo = '1111000001' AND GoodsNo = '1111000009'";

// The date columns of w's grids that read more than one way (a time of day
// on some rows only), as "grid.field: text / text".
QStringList datesShownTwoWays(QWidget* w)
{
    QStringList out;
    for (DBGrid* g : w->findChildren<DBGrid*>()) {
        // Hidden grids and grids without a dataset are skipped, so only what the user actually
        // sees on screen is judged.
        if (!g->isVisible() || !g->dataSet())
            continue;
        // Each column is matched to its dataset field by name, so a column whose field the dataset
        // lacks yields no Field and is skipped.
        for (int c = 0; c < g->columnCount(); ++c) {
            const QString field = g->column(c).fieldName;
            const Field* f = g->dataSet()->findField(field);
            // Only visible columns bound to a DateTime field are checked; text and number columns
            // can never count as dates shown two ways.
            if (!f || f->type() != FieldType::DateTime || g->isColumnHidden(c))
                continue;
            // Keyed by text length, each insert replaces the earlier text of the same length. A
            // column where some rows show a day alone and others a day with a time of day ends
            // with two keys, one example text each.
            QMap<qsizetype, QString> forms; // by length, one text of each
            // The model's display text is read, not the field value, because the rule is about how
            // the grid renders the dates, not what the database holds.
            for (int r = 0; r < g->model()->rowCount(); ++r)
                if (const QString t = g->model()->index(r, c).data().toString(); !t.isEmpty())
                    forms.insert(t.size(), t);
            // One length means every non-empty cell reads the same way. Two or more add an entry
            // such as "grid.field: text / text", with the example texts ordered by length.
            if (forms.size() > 1)
                out << g->objectName() + "." + field + ": " + QStringList(forms.values()).join(" / ");
        }
    }
    // An empty list is what the tests expect; the tests compare it with QStringList() so a failure
    // prints the offending columns.
    return out;
}

// The fixture adds to the login fixture an MDI area for the windows under test, plus helpers that
// make, copy and enter the demo set.
class DemoSet : public LoginTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, since the members used below (made, prompts, folder, Db) come
        // from it.
        LoginTest::SetUp();
        // shop_demo is added to made before any test creates it; the test at 574 adds shop_books
        // the same way.
        made << "shop_demo";
        // The area is shown so that windows opened into it with showInMdi become visible, which
        // datesShownTwoWays requires of their grids.
        area.show();
    }
    void TearDown() override
    {
        // Windows close before the connection is switched back below. closeAllSubWindows only
        // schedules the deletes, so sendPostedEvents with DeferredDelete destroys them here,
        // before the base teardown.
        area.closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Tests that entered the demo set (useDemo, the login dialog) leave the shared connection
        // on another database; it is switched back only when it has moved.
        if (Db().databaseName() != dbName)
            Db().switchDatabase(dbName);
        // Reset so that a test which switched to the English build, through useBuild or directly,
        // does not leak that language into the next test.
        Build::setEnglish(false);
        LoginTest::TearDown();
    }
    // Creates the demo set through the dialog, as a newcomer does.
    void createDemo()
    {
        // The success text the dialog shows in each build's language; it is the only prompt
        // createDemo accepts.
        const QString done = Build::english()
            ? "Congratulations! Saving the account book has succeeded.\n\rDo you set the Account-book parameters?"
            : "创建帐套成功！\n\r是否设置该帐套参数选项目？";
        TfrmCreateAccount dlg;
        dlg.show();
        typeInto(dlg.suiedtAccountName, "演示帐套");
        typeInto(dlg.suiedtDBName, "shop_demo");
        tick(dlg.suichkDemo);
        // Queued before the click, so the question about setting the set's parameters, which
        // follows the success message, gets No and the dialog closes without opening them.
        prompts->answer(Answer::No);
        // The expected prompt list holds exactly the success text: any failure message or extra
        // question makes this assertion fail.
        ASSERT_TRUE(click(dlg.suibtNext));
        ASSERT_EQ(prompts->texts(), QStringList({done}));
        // Cleared so the test's own checks of prompts and errors() start empty.
        prompts->clear();
    }
    // The demo set for a test about what it holds, not how it is made: made
    // through the dialog by the first such test of the program in each
    // build's language (the build useBuild chose) and kept, the later ones
    // get a copy of the database and of its registry row.
    void copyDemo()
    {
        // Index into rows and kKept: 0 for the Chinese build, 1 for the English one.
        const int build = Build::english() ? 1 : 0;
        // Static, so the row survives across tests in one run; an empty entry means the dialog has
        // not yet made that build's set in this process.
        static QString rows[2]; // the registry row the dialog wrote, as JSON
        const QString kept = QString::fromLatin1(kKept[build]);
        // First call for this build: the set is made through the dialog, its registry row is
        // saved, and a template copy of the new database is kept under the kKept name.
        if (rows[build].isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(createDemo());
            // row_to_json captures the whole AccountInfo row as one text, so later copies can
            // reinsert it without listing its columns.
            rows[build] = OtherDb(Db(), "msdb")
                              ->scalar("SELECT row_to_json(a)::text FROM AccountInfo a WHERE DBName = 'shop_demo'")
                              .toString();
            // An empty row would make every later call believe the set was never made, so the run
            // stops here.
            ASSERT_FALSE(rows[build].isEmpty());
            testserver::onAdmin([&](Connection& admin) {
                // CREATE DATABASE ... TEMPLATE copies shop_demo file by file into the kept
                // database; shop_demo itself stays in place for this first test.
                admin.execScript(QStringLiteral("CREATE DATABASE %1 TEMPLATE shop_demo STRATEGY FILE_COPY").arg(kept));
            });
            // The first test uses the set the dialog just made; no copy or registry insert is
            // needed.
            return;
        }
        testserver::onAdmin([&](Connection& admin) {
            // Later tests get a fresh shop_demo cloned from the kept copy, so changes one test
            // makes to the books never reach another.
            admin.execScript(QStringLiteral("CREATE DATABASE shop_demo TEMPLATE %1 STRATEGY FILE_COPY").arg(kept));
        });
        // json_populate_record turns the saved JSON back into an AccountInfo row, restoring the
        // registry entry that the test's database otherwise lacks.
        OtherDb(Db(), "msdb")
            ->exec("INSERT INTO AccountInfo SELECT * FROM json_populate_record(NULL::AccountInfo, CAST(? AS json))",
                   {rows[build]});
    }
    // Names of the kept template databases, one per build, indexed like rows.
    static constexpr const char* kKept[2] = {"hv_demo_kept", "hv_demo_kept_en"};
    // The shared connection and the working context on the demo set, as
    // the administrator.
    void useDemo()
    {
        // Later steps query the demo tables through Db(), so the switch must succeed before
        // anything else runs.
        ASSERT_TRUE(Db().switchDatabase("shop_demo"));
        Ctx.CurDBName = "shop_demo";
        Ctx.OrgDptNo = "1111";
        // User 001 with code system is the administrator; the clerk test at 466 overwrites these
        // with 002 and 003.
        Ctx.CurUserNo = "001";
        Ctx.CurUserCode = "system";
        // tx picks the name in the current build's language, the same way the audit's CheckMan is
        // compared at 254 and 456.
        Ctx.CurUserName = tx("系统管理员", "Administrator");
    }
    // The build that creates the set, with its own install files (the
    // English build's template and demo script).
    void useBuild(bool english)
    {
        // The path's last two characters are replaced with "EN" to reach the English build's
        // install folder.
        QString dist = testserver::distFolder();
        if (english)
            dist.replace(dist.size() - 2, 2, "EN");
        // Both files are replaced in the test's folder, because the set-creation dialog reads them
        // from there.
        for (const char* f : {"Data/Norb.sql", "Data/yszt.sql"}) {
            // QFile::copy does not overwrite an existing file, so the old copy is removed first.
            QFile::remove(folder.filePath(f));
            ASSERT_TRUE(QFile::copy(dist + "/" + f, folder.filePath(f))) << f;
        }
        // Set only after both files are in place, so a failed copy leaves the language unchanged.
        Build::setEnglish(english);
    }
    // The texts of every message the program showed, in order; the window tests expect this list
    // to stay empty.
    QStringList errors() const
    {
        QStringList out;
        for (const auto& m : prompts->messages)
            out << m.text;
        return out;
    }
    QMdiArea area;
};

} // namespace

// Checks that the demo set holds consistent books: the counts of its master data, the dates and
// audit states of its documents, the postings its audits made, and its document numbering.
TEST_F(DemoSet, IsAMonthOfConsistentBooksPostedByTheAudits)
{
    ASSERT_NO_FATAL_FAILURE(copyDemo());
    ASSERT_NO_FATAL_FAILURE(useDemo());
    // Nothing breaks the books.
    DbResult broken = Db().select("SELECT Kind || ' ' || KeyNo || ' ' || coalesce(StoreNo, '') || ' ' || Booked || "
                                  "' <> ' || Moved FROM CheckBooks()");
    QStringList rows;
    while (broken.next())
        rows << broken.value(0).toString();
    EXPECT_TRUE(rows.isEmpty()) << rows.join("\n").toStdString();
    // The master data a small trading company has.
    const std::pair<const char*, int> counts[] = {
        {"SELECT count(*) FROM JBGoods", 40},          {"SELECT count(DISTINCT GoodsTypeNo) FROM JBGoods", 5},
        {"SELECT count(*) FROM JBSupplier", 6},        {"SELECT count(*) FROM JBClient WHERE ClientNo <> '0'", 12}, // besides the retail client
        {"SELECT count(*) FROM JBEmployee", 6},        {"SELECT count(DISTINCT DepartmentNo) FROM JBEmployee", 3},
        {"SELECT count(*) FROM JBStore", 2},           {"SELECT count(*) FROM JBGoodsCombine", 4},
        {"SELECT count(*) FROM JBUser WHERE SystemFlag = 0", 2},
    };
    // Each query is reported by its SQL on failure, so a wrong count points straight at its table.
    for (const auto& [sql, n] : counts)
        EXPECT_EQ(Db().scalar(sql).toInt(), n) << sql;
    // The manufacturing order took 6 of its plan's 10 through its audit.
    EXPECT_EQ(Db().scalar("SELECT trim_scale(p.ManuQuantity) || '/' || o.CheckFlag FROM SCManuOrder o "
                          "JOIN SCMPlan p ON p.OrderNo = o.MPlanOrderNo WHERE o.Memo = '演示加工单'").toString(),
              "6/1");
    EXPECT_EQ(Db().scalar("SELECT OrganName FROM JBOrgan").toString(), "演示商贸有限公司");
    // The documents lie in the month before the day of creation; all but a
    // few wait for nobody.
    const QDate today = QDate::currentDate();
    // UNION ALL keeps every document of the eleven kinds, including duplicates. sum(CheckFlag)
    // counts the audited ones, as CheckFlag is 1 after an audit (see 455) and 0 before.
    DbResult span = Db().select("SELECT min(OrderDate), max(OrderDate), count(*), sum(CheckFlag) FROM ("
                                "SELECT OrderDate, CheckFlag FROM JHOrder UNION ALL SELECT OrderDate, CheckFlag FROM XSOrder "
                                "UNION ALL SELECT OrderDate, CheckFlag FROM CKJHCheck UNION ALL "
                                "SELECT OrderDate, CheckFlag FROM CKXSCheck UNION ALL SELECT OrderDate, CheckFlag FROM JHPay "
                                "UNION ALL SELECT OrderDate, CheckFlag FROM XSReceive UNION ALL "
                                "SELECT OrderDate, CheckFlag FROM JHReOrder UNION ALL SELECT OrderDate, CheckFlag FROM XSReOrder "
                                "UNION ALL SELECT OrderDate, CheckFlag FROM JHExpense UNION ALL "
                                "SELECT OrderDate, CheckFlag FROM XSExpense UNION ALL "
                                "SELECT OrderDate, CheckFlag FROM CKInitStore) d");
    ASSERT_TRUE(span.next());
    // The first document is no more than 31 days back, and the latest is dated before today,
    // whatever the day of the month.
    EXPECT_GE(span.value(0).toDate(), today.addDays(-31));
    EXPECT_LT(span.value(1).toDate(), today);
    EXPECT_GE(span.value(2).toInt(), 60) << "with the documents the audits generated";
    // Documents left unaudited, e.g. 70 documents of which 65 are audited gives 5, which lies
    // within the 3 to 8 required below.
    const int pending = span.value(2).toInt() - span.value(3).toInt();
    EXPECT_GE(pending, 3);
    EXPECT_LE(pending, 8);
    // A document's date and its audit's are days, as the program stores
    // those it takes and the audits': lists show them as days.
    {
        QStringList columns, timed;
        // information_schema keeps unquoted names in lower case, hence 'checkflag' and
        // 'orderdate'. Only base tables that have a checkflag column count as documents, and
        // tables named qt% are left out.
        DbResult q = Db().select(
            "SELECT c.table_name || '.' || c.column_name FROM information_schema.columns c "
            "JOIN information_schema.tables t ON t.table_name = c.table_name AND t.table_schema = c.table_schema "
            "JOIN information_schema.columns f ON f.table_name = c.table_name AND f.table_schema = c.table_schema "
            "AND f.column_name = 'checkflag' WHERE c.table_schema = 'public' AND t.table_type = 'BASE TABLE' "
            "AND c.column_name IN ('orderdate', 'checkdate') AND c.table_name NOT LIKE 'qt%' ORDER BY 1");
        while (q.next())
            columns << q.value(0).toString();
        // More than 20 columns proves the schema query found the document tables; an empty list
        // would otherwise pass the timed check vacuously.
        EXPECT_GT(columns.size(), 20);
        for (const QString& c : columns) {
            const QString table = c.section('.', 0, 0), column = c.section('.', 1);
            // A value differing from its own date_trunc('day') carries a time of day; each table
            // and column found that way is listed by name.
            if (Db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 <> date_trunc('day', %2)").arg(table, column))
                    .toInt() > 0)
                timed << c;
        }
        EXPECT_EQ(timed, QStringList());
    }
    // The audits posted: stock, costs, balances, progress.
    EXPECT_GT(Db().scalar("SELECT count(*) FROM CKJHCheck WHERE BillOrderNo IS NOT NULL AND CheckFlag = 1").toInt(), 4)
        << "orders generated their receipts";
    // Positive NeedPay and NeedRecive show that purchase and sale audits posted supplier and
    // client balances.
    EXPECT_GT(Db().scalar("SELECT count(*) FROM JBSupplier WHERE NeedPay > 0").toInt(), 0);
    EXPECT_GT(Db().scalar("SELECT count(*) FROM JBClient WHERE NeedRecive > 0").toInt(), 0);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKCurrStore WHERE Quantity < 0").toInt(), 0);
    // The paper count is 300 + 150 + 200 + 200 − 20 − 80 = 750, the figure the English build must
    // also reach (421).
    EXPECT_EQ(Db().scalar(kPaperInMainStore).toDouble(), 750);
    // Stock is summed over both warehouses per goods item before it is compared with MinStorage,
    // so a goods item counts once.
    EXPECT_GE(Db().scalar("SELECT count(*) FROM JBGoods g JOIN (SELECT GoodsNo, sum(Quantity) q FROM CKCurrStore "
                          "GROUP BY GoodsNo) s ON s.GoodsNo = g.GoodsNo WHERE s.q < g.MinStorage")
                  .toInt(),
              2)
        << "a few goods under their alarm";
    // IS DISTINCT FROM also counts audited orders with a NULL CheckMan, which a plain <> would
    // miss.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JHOrder WHERE CheckFlag = 1 AND CheckMan IS DISTINCT FROM '系统管理员'").toInt(), 0);
    // Stock moved between the warehouses, in and out for other reasons, and
    // written off, each through its own postings.
    EXPECT_EQ(Db().scalar("SELECT (SELECT count(*) FROM CKMove WHERE CheckFlag = 1) || '/' || "
                          "(SELECT string_agg(InOutFlag::text, ',' ORDER BY InOutFlag) FROM CKOtherInOut "
                          "WHERE CheckFlag = 1) || '/' || (SELECT count(*) FROM CKLose WHERE CheckFlag = 1)")
                  .toString(),
              "1/0,1/1");
    // A positive total LoseQty shows the write-off posted to stock, beyond merely being audited.
    EXPECT_GT(Db().scalar("SELECT sum(LoseQty) FROM CKCurrStore").toDouble(), 0);
    // The demo's manufacturing order: material issued, some returned, its
    // sets received whole at the cost of what they consumed.
    EXPECT_EQ(Db().scalar("SELECT (SELECT count(*) FROM SCTakeMaterial WHERE CheckFlag = 1) || '/' || "
                          "(SELECT count(*) FROM SCReturnMaterial WHERE CheckFlag = 1) || '/' || "
                          "(SELECT count(*) FROM SCInStoreOrder WHERE CheckFlag = 1) || '/' || "
                          "(SELECT trim_scale(InStoreQty) || ':' || InAllFlag FROM SCManuOrder WHERE Memo = '演示加工单')")
                  .toString(),
              "1/1/1/6:1");
    // Every document number carries the day the document is dated, those
    // the audits generated too.
    const QString misdated = Db().scalar(R"SQL(
        SELECT string_agg(x, ', ') FROM (
            SELECT t.table_name || ' ' || d.no || ' of ' || to_char(d.day, 'YYYY-MM-DD') AS x
            FROM information_schema.columns t
            JOIN information_schema.tables b ON b.table_schema = t.table_schema AND b.table_name = t.table_name
                                            AND b.table_type = 'BASE TABLE'
            CROSS JOIN LATERAL (SELECT * FROM query_to_xml(format('SELECT OrderNo, OrderDate FROM %I', t.table_name),
                                                            false, false, '')) q(doc)
            CROSS JOIN LATERAL xmltable('/table/row' PASSING q.doc COLUMNS no text PATH 'orderno',
                                        day timestamp PATH 'orderdate') d
            WHERE t.table_schema = current_schema() AND t.column_name = 'orderdate'
              AND EXISTS (SELECT 1 FROM information_schema.columns o WHERE o.table_schema = t.table_schema
                          AND o.table_name = t.table_name AND o.column_name = 'orderno')
              AND d.no ~ '^[A-Z]+[0-9]{8}-' AND substring(d.no FROM '[0-9]{8}') <> to_char(d.day, 'YYYYMMDD')) m)SQL")
                                    .toString();
    // Empty means no misdated number; otherwise the message names table, number and date.
    EXPECT_TRUE(misdated.isEmpty()) << misdated.toStdString();
    // The next number of every kind today follows the numbers the books
    // already hold under today's date.
    Ctx.GetBillType = 0;
    // to_regclass gives NULL instead of an error for a bill name with no table, so only kinds with
    // a real table are tried.
    DbResult bills = Db().select("SELECT BillName FROM JBBill WHERE to_regclass(BillName) IS NOT NULL ORDER BY 1");
    QStringList taken;
    while (bills.next()) {
        const QString bill = bills.value(0).toString();
        // lower(?) matches the lower-case names information_schema holds; kinds whose table has no
        // OrderNo are skipped.
        if (Db().scalar("SELECT count(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                        "AND table_name = lower(?) AND column_name = 'orderno'",
                        {bill})
                .toInt()
            == 0)
            continue;
        QString next;
        // GetBillNo writes the next number for today into next; if that number already exists in
        // the table, the kind is listed as taken.
        GetBillNo(Db(), bill, 0, next);
        if (Db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE OrderNo = ?").arg(bill), {next}).toInt() > 0)
            taken << bill + " " + next;
    }
    EXPECT_TRUE(taken.isEmpty()) << taken.join(", ").toStdString();
    // The helpers of the script are gone with its session.
    EXPECT_TRUE(Db().scalar("SELECT to_regclass('DemoAudit')").isNull());
}

TEST_F(DemoSet, TheConsolidationSuggestsAPlanForItsSalesOrders)
{
    ASSERT_NO_FATAL_FAILURE(copyDemo());
    ASSERT_NO_FATAL_FAILURE(useDemo());
    DataSet lines;
    // The range from 1899 to ten years ahead takes in every open order line, and the empty strings
    // apply no further filter.
    demand::OpenOrderLines(Db(), lines, QDate(1899, 1, 1), QDate::currentDate().addDays(3650), QString(), QString());
    ASSERT_GT(lines.recordCount(), 0);
    QStringList goods;
    // A goods number can appear once per open line, so the list may repeat goods.
    for (int i = 0; i < lines.recordCount(); ++i)
        goods << lines.valueAt(i, lines.fieldIndex("GoodsNo")).toString();
    demand::Consolidation run(Db());
    // Nets demand for the goods of the open order lines; the suggestions are then read back as a
    // dataset.
    run.Net(goods, {}, false);
    DataSet suggestions;
    run.OpenSuggestions(suggestions);
    EXPECT_GT(suggestions.recordCount(), 0);
    // The run ends with Cancel once its suggestions are counted.
    run.Cancel();
}

TEST_F(DemoSet, EveryListDocumentAndQueryWindowOpensOnItWithRows)
{
    ASSERT_NO_FATAL_FAILURE(copyDemo());
    ASSERT_NO_FATAL_FAILURE(useDemo());
    for (const char* form : {"frmGoodsInfo", "frmSupplierInfo", "frmClientInfo", "frmEmployeeInfo", "frmStoreInfo",
                             "frmBrandInfo", "frmClientLevelInfo", "frmExpenseInfo", "frmRePayTypeInfo"}) {
        SCOPED_TRACE(form);
        // qobject_cast gives nullptr if the catalogue returns no window or one that is not a
        // base-info list, which the next assertion catches.
        auto* w = qobject_cast<TfrmRootBaseInfo*>(WindowCatalogue::create(form, &area));
        ASSERT_NE(w, nullptr);
        w->showInMdi(&area);
        // errors() holds every message shown so far, so a message from one window fails that
        // window's trace and every later one.
        EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
        EXPECT_GT(w->dtsBaseData->recordCount(), 0);
        EXPECT_EQ(datesShownTwoWays(w), QStringList());
        w->close();
    }
    // The category trees.
    for (const char* form : {"frmGoodsType", "frmDepartMent", "frmSupplierType", "frmClientTpye", "frmExpenseType",
                             "frmAccountObj"}) {
        SCOPED_TRACE(form);
        // Tree windows are not shown in the MDI area. unique_ptr destroys each one at the end of
        // its loop pass; deleting a QObject also removes it from its parent.
        std::unique_ptr<QWidget> made(WindowCatalogue::create(form, &area));
        auto* tree = qobject_cast<TfrmTypeBase*>(made.get());
        ASSERT_NE(tree, nullptr);
        tree->show();
        EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
        // childCount reads the root item's direct children, so a tree with only its root fails.
        EXPECT_GT(tree->suitreeRoot->childCount(), 0);
    }
    for (const char* form : {"frmInitStoreGoods", "frmBuyOrder", "frmBuyReturnOrder", "frmCKJHOrder", "frmJHPay",
                             "frmJHExpense", "frmSaleOrder", "frmSaleReturnOrder", "frmCKXSOrder", "frmXSPay",
                             "frmXSExpense", "frmCWExpense", "frmCWIncome", "frmCWBank",
                             "frmCKMove", "frmCKOtherInOut", "frmCKLose", "frmCKCombine", "frmCKDepart",
                             "frmSCManuOrder"}) {
        SCOPED_TRACE(form);
        auto* w = qobject_cast<TfrmRootOrder*>(WindowCatalogue::create(form, &area));
        ASSERT_NE(w, nullptr);
        w->showInMdi(&area);
        // The window's "第一单" menu entry loads the first document, so the master and detail
        // datasets have something to show.
        orderMenu(w, "第一单"); // as a clerk looks at the first document
        EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
        EXPECT_FALSE(w->dtsMain->isEmpty());
        EXPECT_GT(w->dtsDetail->recordCount(), 0);
        EXPECT_EQ(datesShownTwoWays(w), QStringList());
        w->close();
    }
    // Date controls whose code is 31 get the date 40 days back; every other date control gets
    // today, so the range covers the documents dated within the last 31 days.
    const QString from = QDate::currentDate().addDays(-40).toString("yyyy-MM-dd");
    const QString to = QDate::currentDate().toString("yyyy-MM-dd");
    for (const QueryWindowDef& row : QueryWindowRows()) {
        SCOPED_TRACE(row.formName);
        auto* w = qobject_cast<TfrmRootReport*>(WindowCatalogue::create(QString::fromLatin1(row.formName), &area));
        ASSERT_NE(w, nullptr);
        w->showInMdi(&area);
        // The whole month, whatever day of the month it is.
        for (const ReportControlDef& c : row.controls)
            if (c.type == ReportControlDef::Type::Date)
                FillQueryControl(w, c.name, c.code == 31 ? from : to);
        // The query button is clicked only when visible within the window; otherwise the report is
        // taken as already loaded when the window opens.
        if (w->suiBtQuery->isVisibleTo(w)) // the client analyses open on every client, without a query panel
            ASSERT_TRUE(click(w->suiBtQuery));
        EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
        // Asserted, not expected, because recordCount of an inactive dataset says nothing.
        ASSERT_TRUE(w->dtsReport->active());
        EXPECT_GT(w->dtsReport->recordCount(), 0);
        EXPECT_EQ(datesShownTwoWays(w), QStringList());
        w->close();
    }
    // The dock window is opened only when the catalogue lists it, and it only has to open without
    // a message.
    if (WindowCatalogue::find("frmMainDock")) {
        QWidget* w = WindowCatalogue::create("frmMainDock", &area);
        ASSERT_NE(w, nullptr);
        w->show();
        EXPECT_TRUE(errors().isEmpty()) << errors().join('|').toStdString();
        w->close();
    }
}

TEST_F(DemoSet, TheEnglishBuildHasTheSameFiguresUnderEnglishNames)
{
    // The English build's install folder carries its own template and demo script.
    ASSERT_NO_FATAL_FAILURE(useBuild(true));
    // With the English files in place, the first copyDemo of the English build runs the dialog on
    // them; later English tests copy its kept database.
    ASSERT_NO_FATAL_FAILURE(copyDemo());
    ASSERT_NO_FATAL_FAILURE(useDemo());
    // A zero count from CheckBooks means the English books are as consistent as the Chinese ones.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM CheckBooks()").toInt(), 0);
    EXPECT_EQ(Db().scalar("SELECT OrganName FROM JBOrgan").toString(), "Demo Trading Co., Ltd.");
    EXPECT_EQ(Db().scalar("SELECT GoodsName FROM JBGoods WHERE GoodsCode = '0009'").toString(), "A4 copy paper");
    // Ordering by UserNo gives the purchasing clerk (002) before the sales clerk (003), matching
    // the clerks at 473.
    EXPECT_EQ(Db().scalar("SELECT string_agg(UserName, ',' ORDER BY UserNo) FROM JBUser WHERE SystemFlag = 0").toString(),
              "Purchasing clerk,Sales clerk");
    // No Chinese name is left in the lists a user reads.
    for (const char* sql : {"SELECT count(*) FROM JBGoods WHERE GoodsName ~ '[\u4e00-\u9fff]' OR BaseUnit ~ '[\u4e00-\u9fff]'",
                            "SELECT count(*) FROM JBSupplier WHERE SupplierName ~ '[\u4e00-\u9fff]'",
                            "SELECT count(*) FROM JBClient WHERE ClientName ~ '[\u4e00-\u9fff]'",
                            "SELECT count(*) FROM JBEmployee WHERE EmployeeName ~ '[\u4e00-\u9fff]'",
                            "SELECT count(*) FROM JBStore WHERE StoreName ~ '[\u4e00-\u9fff]'",
                            "SELECT count(*) FROM XSOrder WHERE Operator ~ '[\u4e00-\u9fff]'"})
        EXPECT_EQ(Db().scalar(sql).toInt(), 0) << sql;
    // The same figures as the Chinese build's books.
    EXPECT_EQ(Db().scalar(kPaperInMainStore).toDouble(), 750);
}

TEST_F(DemoSet, TheAuditWithoutWindowRefusesAndPostsAsTheWindowDoes)
{
    ASSERT_NO_FATAL_FAILURE(copyDemo());
    ASSERT_NO_FATAL_FAILURE(useDemo());
    // The sales order waiting for audit: 20 A4 paper and 50 gel pens from the shop warehouse.
    const QString no = Db().scalar("SELECT OrderNo FROM XSOrder WHERE CheckFlag = 0").toString();
    ASSERT_FALSE(no.isEmpty());
    // Reads stock of the same paper goods as kPaperInMainStore, but in the other warehouse, the
    // one the sale delivers from.
    auto stock = [] {
        return Db().scalar("SELECT Quantity FROM CKCurrStore WHERE StoreNo = '1111000002' AND GoodsNo = '1111000009'")
            .toDouble();
    };
    // Returns the audit's refusal text, or an empty string when the audit goes through; errors
    // other than OrderRefusal propagate to the test.
    auto refusal = [](const QString& table, const QString& number) -> QString {
        try {
            DocumentKinds::audit(table, number, "系统管理员", QDateTime::currentDateTime());
        } catch (const OrderRefusal& r) {
            return r.text;
        }
        return {};
    };
    const double before = stock();
    // A price below cost is refused and nothing of the posting stays.
    Db().exec("UPDATE XSOrderDetail SET Price = 1 WHERE OrderNo = ? AND SerialNo = 1", {no});
    EXPECT_TRUE(refusal("XSOrder", no).startsWith("商品【A4复印纸】的销售价低于成本价！"));
    // CheckFlag still 0 and the stock unchanged show the refused audit left no partial posting.
    EXPECT_EQ(Db().scalar("SELECT CheckFlag FROM XSOrder WHERE OrderNo = ?", {no}).toInt(), 0);
    EXPECT_EQ(stock(), before);
    Db().exec("UPDATE XSOrderDetail SET Price = 24.5 WHERE OrderNo = ? AND SerialNo = 1", {no});
    // Audited once (settled with goods: delivered from the shop warehouse),
    // refused the second time.
    EXPECT_EQ(refusal("xsorder", no), "");
    // Auditing the sale takes its 20 paper out of the warehouse straight away, which is why the
    // stock is checked here.
    EXPECT_EQ(stock(), before - 20);
    DbResult q = Db().select("SELECT CheckFlag, CheckMan FROM XSOrder WHERE OrderNo = ?", {no});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), "系统管理员");
    EXPECT_EQ(refusal("XSOrder", no), "该单已审核，不能再次审核。");
    // An order number that does not exist is refused with the empty-document text, not with an
    // exception.
    EXPECT_EQ(refusal("XSOrder", "nothing"), "空单不能审核！");
    // A table that is not a document kind throws std::invalid_argument instead of returning a
    // refusal.
    EXPECT_THROW(DocumentKinds::audit("JBGoods", "1", "系统管理员", QDateTime::currentDateTime()), std::invalid_argument);
    // A delivery from it then takes the goods out, and the books still hold.
    const QString note = Db().scalar("SELECT OrderNo FROM CKXSCheck WHERE CheckFlag = 0").toString();
    EXPECT_EQ(refusal("CKXSCheck", note), "");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM CheckBooks()").toInt(), 0);
}

TEST_F(DemoSet, TheTwoClerksLogInWithoutPasswordAndHoldTheirOwnSideOnly)
{
    ASSERT_NO_FATAL_FAILURE(copyDemo());
    ASSERT_NO_FATAL_FAILURE(useDemo());
    struct Clerk {
        const char *no, *code, *own, *other;
    };
    // Each clerk is given with their number, login code, the order window they own and the one
    // they must not open.
    const Clerk clerks[] = {{"002", "cgy", "frmBuyOrder", "frmSaleOrder"}, {"003", "xsy", "frmSaleOrder", "frmBuyOrder"}};
    for (const Clerk& c : clerks) {
        SCOPED_TRACE(c.code);
        // An empty password is accepted for both clerks.
        EXPECT_TRUE(CheckPassword(c.code, ""));
        EXPECT_FALSE(IsSysUser(c.code));
        // CheckModuleRight is passed only the module, so the current user in Ctx is switched to
        // the clerk before it is called.
        Ctx.CurUserNo = c.no;
        Ctx.CurUserCode = c.code;
        EXPECT_TRUE(CheckModuleRight(c.own));
        for (const char* right : {"bAdd", "bCheck", "bUnCheck"})
            EXPECT_TRUE(CheckRight(c.no, c.own, right)) << right;
        EXPECT_FALSE(CheckModuleRight(c.other));
        // Master data to look at, not to change.
        EXPECT_TRUE(CheckRight(c.no, "frmGoodsInfo", "bBrowse"));
        EXPECT_FALSE(CheckRight(c.no, "frmGoodsInfo", "bAdd"));
    }
    // The sales clerk answered a message in the books: he sends messages,
    // reads the bulletin board (without writing on it) and keeps memos.
    struct Office {
        const char *module, *right;
        bool sales, purchasing;
    };
    // Each row gives the expected result for the sales clerk (003) and the purchasing clerk (002);
    // the purchasing clerk holds none of them, and nobody may post to the bulletin board.
    const Office office[] = {{"frmOASend", "bBrowse", true, false},     {"frmFZMemory", "bAdd", true, false},
                             {"frmFZMemory", "bEdit", true, false},     {"frmFZMemory", "bDelete", true, false},
                             {"frmAfficheInfo", "bBrowse", true, false}, {"frmAfficheInfo", "bAdd", false, false}};
    for (const Office& o : office) {
        SCOPED_TRACE(std::string(o.module) + " " + o.right);
        EXPECT_EQ(CheckRight("003", o.module, o.right), o.sales);
        EXPECT_EQ(CheckRight("002", o.module, o.right), o.purchasing);
    }
}

// The clerks browse master data and change none of it: logged in through
// the dialog, each opens the own company's record and the import, and each
// write is refused in the rights sentence, nothing stored.
TEST_F(DemoSet, TheClerksBrowseTheCompanyAndTheImportAndWriteNeither)
{
    ASSERT_NO_FATAL_FAILURE(copyDemo());
    QTemporaryDir sheets;
    const QString workbook = sheets.filePath("goods.xlsx");
    // The workbook exists only so the import wizard can reach its import button.
    ASSERT_NO_FATAL_FAILURE(writeXlsx(workbook));
    const QString refused = "对不起，你没有权限使用该功能！";
    auto fax = [] { return Db().scalar("SELECT Fax FROM JBOrgan").toString(); };
    // Each clerk is logged in by display name through the account dialog, as a user would do.
    for (const char* clerk : {"采购员", "销售员"}) {
        SCOPED_TRACE(clerk);
        {
            TfrmUseAccount dlg;
            // Page 1 of the dialog lists the account sets; the row with DBName shop_demo is
            // selected before moving on to the login page.
            openOnPage(dlg, dlg.pageControl, 1);
            ASSERT_TRUE(clickRowWith(dlg.dbgAccount, "DBName", "shop_demo"));
            ASSERT_TRUE(click(dlg.suiAcNext));
            ASSERT_TRUE(choose(dlg.suicmbName, QString::fromUtf8(clerk)));
            ASSERT_TRUE(click(dlg.suibtLogin));
            // Loginflag true means the dialog accepted the login; the dialog's scope ends here,
            // and the login's effects are checked below through Ctx.
            ASSERT_TRUE(dlg.Loginflag);
        }
        ASSERT_EQ(Ctx.CurUserName, QString::fromUtf8(clerk));
        ASSERT_FALSE(IsSysUser(Ctx.CurUserCode));
        const QString faxBefore = fax();
        const int goodsBefore = Db().scalar("SELECT count(*) FROM JBGoods").toInt();
        // Messages from the login are cleared so that the checks below see only those from the
        // company window.
        prompts->clear();
        {
            TfrmOrgan organ;
            organ.show();
            EXPECT_TRUE(prompts->messages.isEmpty()) << "browsing is theirs";
            typeInto(organ.suiedtFax, "0571-99999999");
            // Saving a changed fax must bring up only the rights message, and the window stays
            // open, unsaved.
            ASSERT_TRUE(click(organ.suibtOk));
            EXPECT_EQ(prompts->texts(), QStringList{refused});
            EXPECT_TRUE(organ.isVisible());
            screenShot(&organ, "frmOrgan_clerk_zh");
        }
        // The stored fax is compared with the one read before, so nothing was written despite the
        // edit.
        EXPECT_EQ(fax(), faxBefore);
        prompts->clear();
        {
            TfrmImportBaseInfo w;
            w.show();
            EXPECT_TRUE(prompts->messages.isEmpty());
            // The wizard is walked page by page; after the path is given it must be on page 4,
            // where the source table is chosen.
            ASSERT_TRUE(clickButton(&w, "btnNext0"));
            typeText(w.edtExcelPath, workbook);
            ASSERT_TRUE(clickButton(&w, "btnNext1"));
            ASSERT_EQ(w.PageControl1->currentIndex(), 4);
            ASSERT_TRUE(choose(w.cmbOrignTable, w.cmbOrignTable->itemText(0)));
            ASSERT_TRUE(clickButton(&w, "btnImport"));
            EXPECT_EQ(prompts->texts(), QStringList{refused});
        }
        // An unchanged goods count shows the refused import stored no row.
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBGoods").toInt(), goodsBefore);
    }
    // The same refusal in the English build: the company window is saved without any change, and
    // only the message's language is checked. The last logged-in clerk is still current.
    Build::setEnglish(true);
    prompts->clear();
    TfrmOrgan organ;
    organ.show();
    ASSERT_TRUE(click(organ.suibtOk));
    EXPECT_EQ(prompts->texts(), QStringList{"You are not authorized to use this function!"});
    screenShot(&organ, "frmOrgan_clerk_en");
    // Reset here as well as in TearDown, so the rest of this test runs in Chinese.
    Build::setEnglish(false);
}

TEST_F(DemoSet, IsAFrontDeskSetWithOfficeMessagesAndAnEmptySetIsNeither)
{
    // copyDemo puts the demo set's registry row in place so it can be compared with a set made
    // without demo data.
    ASSERT_NO_FATAL_FAILURE(copyDemo());
    TfrmCreateAccount dlg;
    dlg.show();
    typeInto(dlg.suiedtAccountName, "正式帐套");
    typeInto(dlg.suiedtDBName, "shop_books");
    made << "shop_books";
    prompts->answer(Answer::No);
    // The demo box is left unticked, so shop_books is made empty.
    ASSERT_TRUE(click(dlg.suibtNext));
    // PosFlag and USeOA are concatenated per set: "shop_books:00 shop_demo:11" means the demo set
    // has both flags set and the empty set has neither.
    EXPECT_EQ(OtherDb(Db(), "msdb")
                  ->scalar("SELECT string_agg(DBName || ':' || PosFlag || USeOA, ' ' ORDER BY DBName) FROM AccountInfo "
                           "WHERE DBName IN ('shop_demo', 'shop_books')")
                  .toString(),
              "shop_books:00 shop_demo:11");
}

// The demo goods' barcodes are EAN-13 codes: the EAN-13 labels of every one
// of them print their bars, with no message, and so would their boxes'.
TEST_F(DemoSet, ItsGoodsPrintTheirEan13LabelsWithoutAMessage)
{
    ASSERT_NO_FATAL_FAILURE(copyDemo());
    ASSERT_NO_FATAL_FAILURE(useDemo());
    QStringList codes;
    for (DbResult q = Db().select("SELECT GoodsCode FROM JBGoods WHERE coalesce(BarCode, '') <> '' ORDER BY GoodsCode");
         q.next();)
        codes << q.value(0).toString();
    // 26 goods carry a non-empty BarCode; all of them are loaded into the label list below.
    ASSERT_EQ(codes.size(), 26);
    TfrmPrintBarcode w;
    w.show();
    for (const QString& code : codes) {
        // Each goods code is typed and confirmed with Return, which adds one row to the label
        // list; 601 checks all 26 are there.
        typeText(w.suiedtGoods, code);
        pressKey(w.suiedtGoods, Qt::Key_Return);
    }
    ASSERT_EQ(w.dtsList->recordCount(), 26);
    RegisterReportFunctions();
    QStringList drawn;
    // Reports printed directly go to this callback. It prepares the pages and keeps the text of
    // each barcode item that barcodeError finds valid, so a code that fails to draw is not
    // counted.
    SetDirectPrintTarget([&](const report::Report& r) {
        const report::PreparedReport pages = r.prepare();
        for (const report::PreparedPage& p : pages.pages)
            for (const report::PreparedItem& it : p.items)
                if (it.type == report::ObjectType::Barcode && report::barcodeError(it.barcode, it.text).isEmpty())
                    drawn << it.text;
    });
    // With preview off, printing goes straight to the callback set above.
    Ctx.PrintPrivew = false;
    const QString no = Db().scalar("SELECT ReportNo FROM XTReport WHERE ModuleNo = 'frmPrintBarcode' AND "
                                   "ReportName = 'EAN-13条码标签'").toString();
    // The print button's menu entry is named "Pm" plus the report number of the EAN-13 label
    // report looked up above.
    buttonMenu(w.findChild<QPushButton*>("bPrint"), "Pm" + no);
    // The target is reset so later printing in the process does not reach a callback whose
    // captures are gone.
    SetDirectPrintTarget({});
    EXPECT_EQ(drawn.size(), 26);
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
    // Every code in JBGoodsBarCode is checked as EAN-13 on its own, failing with the code itself.
    for (DbResult q = Db().select("SELECT BarCode FROM JBGoodsBarCode ORDER BY BarCode"); q.next();)
        EXPECT_EQ(report::barcodeError(report::BarcodeType::Ean13, q.value(0).toString()), "") << q.value(0).toString().toStdString();
    clickButton(&w, "bExit");
}

namespace {
// The rows a user reads in a new set: the template's own (administrator,
// money accounts, expense categories) and the demo books'. Words hold the
// build's language in both builds; the other columns (models, codes of
// the till) hold no Chinese in the English build.
struct ShownColumns {
    // Name of a table a new set's user reads.
    const char* table;
    // Comma-and-space list of columns holding text in the build's language; the Chinese build must
    // not hold Latin letters alone there.
    const char* words;
    // Comma-and-space list of columns checked only in the English build, for Chinese characters;
    // an empty string yields no columns.
    const char* other;
};
const ShownColumns kShown[] = {
    {"JBUser", "UserName", ""},
    {"JBOrgan", "OrganName, LegMan, Address", ""},
    {"JBAccountObj", "TypeName", ""},
    {"JBAccountDetail", "AccSubjectName", ""},
    {"JBExpenseType", "TypeName", ""},
    {"JBExpense", "ExpenseName", ""},
    {"JBSTInOutType", "Name", ""},
    {"JBGoodsType", "GoodsTypeName", ""},
    {"JBGoods", "GoodsName, BaseUnit, ProduceArea", "Model, BigUnit, SmallUnit"},
    {"JBBrand", "BrandName, ProduceArea, ProducerName", ""},
    {"JBDepartMent", "DepartmentName", ""},
    {"JBEmployee", "EmployeeName, Sex, Duty", ""},
    {"JBStore", "StoreName, Place", ""},
    {"JBSupplierType", "SupplierTypeName", ""},
    {"JBClientType", "TypeName", ""},
    {"JBClientLevel", "LevelName", ""},
    {"JBSupplier", "SupplierName, LinkMan, Address", ""},
    {"JBClient", "ClientName, LinkMan, Address", ""},
    {"XSOrder", "Operator, CheckMan", ""},
    {"XSOrderDetail", "Unit", "MixUnit"},
    {"CKXSCheck", "Operator, CheckMan", ""},
    {"CKXSCheckDetail", "Unit", "MixUnit"},
    {"JHOrder", "Operator, CheckMan", ""},
    {"CKJHCheck", "Operator, CheckMan", ""},
    {"SCMPlan", "Memo, Operator", ""},
    {"SCManuOrder", "Memo, Operator, GoodsName, BaseUnit, DepartmentName, EmployeeName", "Model"},
    {"SCManuOrderDetail", "GoodsName, BaseUnit", "Model"},
    {"SCTakeMaterial", "Memo, Operator", ""},
    {"SCTakeMaterialDetail", "GoodsName, BaseUnit, Unit", "Model, MixUnit"},
    {"SCReturnMaterial", "Memo, Operator", ""},
    {"SCReturnMaterialDetail", "GoodsName, BaseUnit, Unit", "Model, MixUnit"},
    {"SCInStoreOrder", "Memo, Operator, GoodsName, BaseUnit", "Model"},
    {"SCInStoreOrderDetail", "GoodsName, BaseUnit, Unit", "Model, MixUnit"},
    {"CWExpense", "Memo, Operator", ""},
    {"QTShop", "ShopName", ""},
    {"QTCashier", "CashierName", ""},
    {"QTCards", "HolderNAme, CardType, SendOperator", ""},
    {"KHBIndustry", "IndustryName", ""},
    {"KHContactMan", "LinkManName, Duty", ""},
    {"FZOAInfo", "SendSubject, SendMsg", ""},
    {"FZAffiche", "AfficheMan, AfficheSubject", ""},
    {"FZMemory", "Operator, MemoryContent", ""},
};
} // namespace

TEST_F(DemoSet, EachBuildWritesTheRowsAUserReadsInItsOwnLanguage)
{
    // Both builds run in one test; each makes or copies its own shop_demo, checks it, then drops
    // it.
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        ASSERT_NO_FATAL_FAILURE(useBuild(english));
        ASSERT_NO_FATAL_FAILURE(copyDemo());
        // A separate connection to shop_demo is used, so the shared connection stays on the test's
        // own database.
        OtherDb set(Db(), "shop_demo");
        for (const ShownColumns& t : kShown) {
            const auto columns = [](const char* list) {
                // SkipEmptyParts turns an empty list such as "" into no columns, not one empty
                // name.
                return QString::fromLatin1(list).split(", ", Qt::SkipEmptyParts);
            };
            QStringList checked = columns(t.words);
            if (english)
                checked += columns(t.other);
            // Every listed table has rows to read.
            EXPECT_GT(set->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t.table)).toInt(), 0) << t.table;
            for (const QString& c : checked) {
                // English: no Chinese character; Chinese: no text of Latin
                // letters alone.
                const QString wrong = english ? QStringLiteral("%1 ~ '[\u4e00-\u9fff]'").arg(c)
                                              : QStringLiteral("%1 !~ '[\u4e00-\u9fff]' AND %1 ~ '[A-Za-z]'").arg(c);
                const QString found =
                    set->scalar(QStringLiteral("SELECT string_agg(DISTINCT CAST(%1 AS text), ' | ') FROM %2 WHERE %3")
                                    .arg(c, t.table, wrong))
                        .toString();
                EXPECT_TRUE(found.isEmpty()) << t.table << "." << c.toStdString() << ": " << found.toStdString();
            }
        }
        // The connection is closed first, because PostgreSQL refuses to drop a database with open
        // sessions.
        set.conn().close();
        testserver::dropDatabase("shop_demo");
        // The registry row goes with the database, so the next build's copyDemo can register its
        // own shop_demo.
        OtherDb(Db(), "msdb")->exec("DELETE FROM AccountInfo WHERE DBName = 'shop_demo'");
    }
}

TEST_F(DemoSet, ARefusedAuditFailsTheCreationAndLeavesNothing)
{
    // Books whose first sale takes more printers than the warehouse holds.
    QFile script(folder.filePath("Data/yszt.sql"));
    // Appending makes the demo script set the sales quantity of this goods to 500 after its own
    // statements; the failure text must name the printer goods.
    ASSERT_TRUE(script.open(QIODevice::Append));
    script.write("\nUPDATE XSOrderDetail SET Quantity = 500 WHERE GoodsNo = '1111000001';\n");
    script.close();
    TfrmCreateAccount dlg;
    dlg.show();
    typeInto(dlg.suiedtAccountName, "演示帐套");
    typeInto(dlg.suiedtDBName, "shop_demo");
    tick(dlg.suichkDemo);
    ASSERT_TRUE(click(dlg.suibtNext));
    // Exactly one message is shown: the failure, with no success text and no parameter question.
    ASSERT_EQ(prompts->messages.size(), 1);
    const QString text = prompts->messages[0].text;
    // The reason starts with the refused document's table and its XS number.
    EXPECT_TRUE(text.startsWith("创建帐套失败！原因：XSOrder XS")) << text.toStdString();
    EXPECT_TRUE(text.contains("激光打印机")) << text.toStdString();
    // The half-made database is dropped, and the registry is left with a single row.
    EXPECT_FALSE(databaseExists("shop_demo"));
    EXPECT_EQ(registryRows().size(), 1);
    // An empty DBName on the dialog shows it kept no name for a set that was never made.
    EXPECT_TRUE(dlg.DBName.isEmpty());
}

/*
 * Exercises the account-set upgrade against a PostgreSQL test server. Each test either has
 * UpdateOldAccount write the release file Upgrade.dat (a SQLite file) from the template, or edits
 * that file with extra XTUpgrade rows. It then runs UpdateOldAccount on the fixture's open set and
 * checks the return code, the prompts raised, and the set's version, rows and schema. Helpers in
 * the anonymous namespace read query results as text, run statements on the SQLite file, and
 * fingerprint a schema so an upgraded set can be compared line by line with a fresh one. Prompt
 * answers are queued on the fixture before the call that asks for them.
 */
#include "core/accountsets/AccountTemplate.h"
#include "core/data/DataModule.h"
#include "core/accountsets/DbConnect.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/SetColumns.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/OtherDb.h"
#include "platform/grid/DBGrid.h"
#include "shell/accounts/Upgrade.h"
#include "shell/accounts/UpgradeMaker.h"
#include "shell/accounts/CreateAccount.h"
#include "tests/shell/accounts/LoginFixture.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingTable.h"
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <thread>

namespace {

// Rows of a query as "a,b|c,d" (null as <null>).
QString rows(Connection& c, const QString& sql)
{
    // Columns are joined with commas and rows with '|', so a result compares as one string such as
    // "C1,v13". An empty result gives an empty string, which is the same as one row holding one
    // empty text.
    DbResult q = c.select(sql);
    QStringList out;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.columnCount(); ++i)
            cols << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out << cols.join(QLatin1Char(','));
    }
    return out.join(QLatin1Char('|'));
}

// Runs statements on a SQLite file.
void onLite(const QString& file, const QStringList& statements, QStringList* result = nullptr)
{
    {
        // The inner block lets db and q go out of scope before removeDatabase, which Qt needs so
        // that it does not drop a connection still in use. The fixed name allows one such
        // connection at a time.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("t_lite"));
        db.setDatabaseName(file);
        // A failed assertion returns from onLite at once, skipping the close and removeDatabase
        // below. The calling test goes on after recording the failure.
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& sql : statements) {
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
            // Only the first column of each row is collected, appended in statement order. A
            // statement with no result set adds nothing.
            while (result && q.next())
                *result << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("t_lite"));
}

// Both names are lowered because PostgreSQL stores unquoted identifiers in lower case. No schema
// is named, so a match in any schema counts.
bool hasColumn(Connection& c, const QString& table, const QString& column)
{
    return c.select(QStringLiteral("SELECT 1 FROM information_schema.columns WHERE table_name = lower(?) "
                                   "AND column_name = lower(?)"),
                    {table, column})
        .next();
}

// Reads the version through GetCurrVersion in the text form the tests compare, such as "1.2" or
// "1.4".
QString version(Connection& c)
{
    QString v;
    GetCurrVersion(c, v);
    return v;
}

// The first prompt UpdateOldAccount shows in the Chinese build. In a successful upgrade it is the
// only prompt the tests expect.
const QString kQuestion = QStringLiteral(
    "系统检测到新版本，将升级到新版本。\n 强烈建议您升级前先备份该帐套数据！\n是否需要升级？");

// The shape of a set's schema, one line per item in order: each column's
// type and collation (the views' too), each index, constraint, trigger and
// function.
QStringList schemaOf(Connection& c)
{
    // All items are sorted inside string_agg and then split, so two sets with the same objects
    // give equal lists whatever order they were created in. Functions are compared by an md5 of
    // their definition. Extension-owned functions (a pg_depend row of type 'e') and internal
    // triggers are left out. A schema with no items gives a null aggregate, which becomes one
    // empty line.
    return c.scalar(QStringLiteral(R"SQL(
        SELECT string_agg(x, E'\n' ORDER BY x) FROM (
            SELECT 'column ' || c.relname || '.' || a.attname || ' ' || format_type(a.atttypid, a.atttypmod) || ' '
                   || coalesce(co.collname, '') AS x
            FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid
            LEFT JOIN pg_collation co ON co.oid = a.attcollation
            WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'v') AND a.attnum > 0
              AND NOT a.attisdropped
            UNION ALL
            SELECT 'index ' || indexdef FROM pg_indexes WHERE schemaname = 'public'
            UNION ALL
            SELECT 'constraint ' || conrelid::regclass || ' ' || pg_get_constraintdef(oid) FROM pg_constraint
            WHERE connamespace = 'public'::regnamespace
            UNION ALL
            SELECT 'trigger ' || pg_get_triggerdef(t.oid) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
            WHERE c.relnamespace = 'public'::regnamespace AND NOT t.tgisinternal
            UNION ALL
            SELECT 'function ' || p.oid::regprocedure || ' ' || md5(pg_get_functiondef(p.oid)) FROM pg_proc p
            WHERE p.pronamespace = 'public'::regnamespace AND p.prokind = 'f'
              AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid = p.oid AND d.deptype = 'e')) s
    )SQL")).toString().split(QLatin1Char('\n'));
}

// The lines of a that b lacks, as "-line", and those of b that a lacks, as
// "+line".
QStringList differences(const QStringList& a, const QStringList& b)
{
    // Membership is tested with contains, so line order is ignored and each copy of a repeated
    // line is reported. An empty result means both lists hold the same lines, and a failure prints
    // only the differing ones.
    QStringList out;
    for (const QString& l : a)
        if (!b.contains(l))
            out << QLatin1Char('-') + l;
    for (const QString& l : b)
        if (!a.contains(l))
            out << QLatin1Char('+') + l;
    return out;
}

// Turns a set of the template back into what the first version's template
// made: keys and every other text in the database's collation, keys lowered
// by hand through KeyText and its index, and no later version.
void toFirstVersion(Connection& c)
{
    // views and defs are parallel lists: index i of defs is the definition of views[i], and the
    // two are removed together.
    QStringList views, defs, columns;
    {
        // The definitions are read before any view is dropped, because PostgreSQL refuses to
        // change a column's type while a view depends on it.
        DbResult q = c.select(QStringLiteral("SELECT relname, pg_get_viewdef(oid) FROM pg_class "
                                             "WHERE relnamespace = 'public'::regnamespace AND relkind = 'v'"));
        while (q.next()) {
            views << q.value(0).toString();
            defs << q.value(1).toString();
        }
    }
    {
        DbResult q = c.select(QStringLiteral("SELECT format('ALTER TABLE %I ALTER COLUMN %I TYPE %s COLLATE \"default\"', "
                                             "c.relname, a.attname, format_type(a.atttypid, a.atttypmod)) "
                                             "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                                             "WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r' "
                                             "AND a.attcollation IN ('\"C\"'::regcollation, '\"zh-x-icu\"'::regcollation)"));
        while (q.next())
            columns << q.value(0).toString();
    }
    // CASCADE also drops views that read this one. They are still in the list and are made again
    // below. IF EXISTS keeps a view already dropped by an earlier cascade from raising.
    for (const QString& v : views)
        c.execScript(QStringLiteral("DROP VIEW IF EXISTS %1 CASCADE").arg(v));
    for (const QString& alter : columns)
        c.execScript(alter);
    // Each view once those it reads are there again.
    while (!views.isEmpty()) {
        // Each pass tries every view still left. One that reads a view not yet made fails, is
        // swallowed, and is retried in the next pass.
        const qsizetype before = views.size();
        // Walking from the end lets removeAt drop entry i without shifting the indices still to be
        // visited.
        for (qsizetype i = views.size() - 1; i >= 0; --i) {
            try {
                Transaction t(c);
                // The view leaves the lists only after its CREATE and the commit succeed; any
                // DbError keeps it for the next pass.
                c.execScript(QStringLiteral("CREATE VIEW %1 AS %2").arg(views[i], defs[i]));
                t.commit();
                views.removeAt(i);
                defs.removeAt(i);
            } catch (const DbError&) {
            }
        }
        // A pass that makes no view means no later pass can, so the assertion ends the helper and
        // prints the views left instead of looping forever.
        ASSERT_LT(views.size(), before) << views.join(' ').toStdString();
    }
    // KeyText is created only when it is absent. It lowers a key under C collation when every
    // character takes one byte, and under the default collation otherwise, then returns the result
    // in C. The expression index, the dropped stock-book triggers and tables, and the XTUpgrade
    // rows trimmed to the first one put the set back to its version-1 state.
    c.execScript(QStringLiteral(R"SQL(
        DO $do$ BEGIN
            IF to_regprocedure('keytext(text)') IS NULL THEN
                CREATE FUNCTION KeyText(p_Key text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
                    SELECT (CASE WHEN octet_length(p_Key) = length(p_Key) THEN lower(p_Key COLLATE "C")
                                 ELSE lower(p_Key) END) COLLATE "C"
                $$;
            END IF;
        END $do$;
        CREATE INDEX IF NOT EXISTS CKCurrStore_GoodsKey ON CKCurrStore ((lower(GoodsNo::text) COLLATE "C"));
        -- the stock's book came with version 1.2
        DROP TRIGGER CKCurrStore_BookInsert ON CKCurrStore;
        DROP TRIGGER CKCurrStore_BookUpdate ON CKCurrStore;
        DROP TRIGGER CKCurrStore_BookDelete ON CKCurrStore;
        DROP TABLE CKStockBookOpen, CKStockBook CASCADE;
        DELETE FROM XTUpgrade WHERE UpgradeID > 1;
    )SQL"));
}

} // namespace

// Each test runs from a program folder of its own (the login fixture's),
// so "Upgrade.dat", Temp/ and Pack/ never meet another test's; the operator
// is the administrator of the fixture's registered set.
class Upgrade : public LoginTest {
protected:
    // "新升级" in the package maker, the version typed into its dialog.
    static void newVersion(TfrmCreateUpgrade& maker, const char* number)
    {
        // The modal handler is set up before the click, since the click opens TfrmVesionInput
        // modally. The handler types the version and confirms it. An assertion failing inside the
        // lambda returns only from the lambda.
        whenModal([number](QWidget* w) {
            auto* d = qobject_cast<TfrmVesionInput*>(w);
            ASSERT_NE(d, nullptr);
            typeInto(d->edtNewVersion, number);
            ASSERT_TRUE(click(d->btnOK));
        });
        ASSERT_TRUE(click(maker.btnNew));
    }
    void SetUp() override
    {
        // path is taken after LoginTest::SetUp has made the folder. Temp is where the package
        // maker reads Table.txt, ProcedureView.txt and Description.txt.
        LoginTest::SetUp();
        path = folder.path();
        ASSERT_TRUE(QDir(path).mkpath("Temp"));
        // Every test starts with client C1. The upgrade scripts update it, and the copy tests
        // expect to find it in the new set.
        Db().exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', 'C1', '甲')");
    }

    // Base tables the data copy empties that the template does not have yet.
    static void baseTables(Connection& c)
    {
        // IF NOT EXISTS leaves a table the set already has untouched. This lets the helper run on
        // both the source set and a freshly made one.
        for (const char* t : {"JBAccountDetail", "JBSTInOutType", "JBExpenseType", "KHBChanceLevel", "KHBClientKind",
                              "KHBCreditLevel", "KHBIndustry", "KHBInterviewType", "KHBSourece", "KHBStatus",
                              "KHContactKind", "KHContactMeans"})
            c.execScript(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Code citext PRIMARY KEY)").arg(t));
    }

    // Upgrade.dat made from the template (of version 1.2), then versions 1.3
    // and 1.4 added (in reverse order) with new system rows and print
    // templates.
    void releaseWithTwoVersions(const QString& table12, const QString& proc12)
    {
        // Version 1.4 (id 5) is inserted before 1.3 (id 4), so a result that followed insertion
        // order would show. The caller's scripts have their quotes doubled to fit inside the SQL
        // literal. 1.4's script overwrites what 1.3's may have written to Upgraded. Module 900
        // goes into both language tables. XTReport is emptied so the release carries exactly two
        // print templates, one with a null report.
        EnsureUpgradeFile();
        onLite(UpgradeFileName(),
               {"INSERT INTO XTUpgrade (upgradeid, currversion, upgradedate, tablesql, proceviewsql, description) "
                "VALUES (5, 1.4, '2026-12-20T00:00:00.000', 'UPDATE JBClient SET Upgraded = ''v13''', NULL, 'b')",
                "INSERT INTO XTUpgrade (upgradeid, currversion, upgradedate, tablesql, proceviewsql, description) "
                "VALUES (4, 1.3, '2026-12-18T00:00:00.000', '" + QString(table12).replace('\'', "''") + "', '" +
                    QString(proc12).replace('\'', "''") + "', 'a')",
                "INSERT INTO XTModule (moduleid, moduleno, modulename, ismain) VALUES (900, 'frmUpgraded', '新模块', 0)",
                "INSERT INTO XTModuleE (moduleid, moduleno, modulename, ismain) VALUES (900, 'frmUpgraded', 'New', 0)",
                "DELETE FROM XTReport", // the release's print templates are these two
                "INSERT INTO XTReport (reportno, moduleno, reportname, report) VALUES (1, 'M1', 'R', x'6e6577'), "
                "(2, 'M2', 'S', NULL)"});
    }

    // The test's own program folder, holding Temp, Pack and the release file.
    QString path;
};

// The tests below show the return codes: 1 when nothing was upgraded, 2 after an upgrade, 0 after
// a refused or failed one. Here the set already has the template's version, so it is 1 with no
// prompt.
TEST_F(Upgrade, ReleaseFileIsMadeFromTheTemplateAndASetOfItsVersionIsLeftAlone)
{
    ASSERT_FALSE(QFileInfo::exists(UpgradeFileName()));
    EXPECT_EQ(UpdateOldAccount(), 1);
    EXPECT_TRUE(prompts->messages.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(UpgradeFileName()));
    // No .part file is left beside the finished release file.
    EXPECT_FALSE(QFileInfo::exists(UpgradeFileName() + ".part"));

    // the template's system tables, English copies included; tables the
    // template lacks are not invented
    QStringList tables, versions, codes;
    onLite(UpgradeFileName(), {"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"}, &tables);
    // The exact, name-ordered list fails the test on one table too many or too few in the file.
    EXPECT_EQ(tables, QStringList({"JBBill", "XTFCondition", "XTFConditionE", "XTGroupRight", "XTModule", "XTModuleE",
                                   "XTModuleGroup", "XTModuleGroupE", "XTReport", "XTSqlData", "XTSqlDataE", "XTSqlField",
                                   "XTSqlFieldE", "XTSysRight", "XTTables", "XTUpgrade"}));
    onLite(UpgradeFileName(), {"SELECT CurrVersion || '/' || typeof(CurrVersion) FROM XTUpgrade"}, &versions);
    // SQLite stores the first version as the integer 1 and the later ones as reals.
    EXPECT_EQ(versions, QStringList({"1/integer", "1.1/real", "1.2/real"}));
    // texts stay texts, however they look
    Db().exec("UPDATE JBBill SET PreNo = '007' WHERE BillName = 'JHOrder'");
    ExportUpgradeFile(Db(), UpgradeFileName());
    onLite(UpgradeFileName(), {"SELECT PreNo || '/' || typeof(PreNo) FROM JBBill WHERE BillName = 'JHOrder'"}, &codes);
    EXPECT_EQ(codes, QStringList({"007/text"}));

    // a version stored with decimals is the same version
    Db().exec("UPDATE XTUpgrade SET CurrVersion = 1.2000 WHERE UpgradeID = 3");
    EXPECT_EQ(UpdateOldAccount(), 1);
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(Upgrade, TheReleaseFileOfAFirstLoginIsReadFromTheTemplateWithoutMakingOrDroppingADatabase)
{
    // A database dropped makes the server write out every changed page
    // first (a checkpoint): seconds after the first start built the
    // template and the default set.
    auto requestedCheckpoints = [] {
        // Each lambda opens its own connection to the postgres database, so the counters and the
        // database list are read outside the set under test.
        OtherDb admin(Db(), "postgres");
        return admin->scalar("SELECT checkpoints_req FROM pg_stat_bgwriter").toLongLong();
    };
    auto databases = [] {
        OtherDb admin(Db(), "postgres");
        return admin->scalar("SELECT string_agg(datname, ',' ORDER BY datname) FROM pg_database").toString();
    };
    const QString before = databases();
    const qint64 checkpoints = requestedCheckpoints();
    ASSERT_FALSE(QFileInfo::exists(UpgradeFileName()));
    EXPECT_EQ(UpdateOldAccount(), 1);
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join('|').toStdString();
    EXPECT_TRUE(QFileInfo::exists(UpgradeFileName()));
    QThread::msleep(100); // the server's counters reach its view a moment after a checkpoint
    // Reading the count just before and just after UpdateOldAccount ties an unchanged value to
    // that call. Any other activity that asked the server for a checkpoint meanwhile would also
    // move it.
    EXPECT_EQ(requestedCheckpoints(), checkpoints);
    EXPECT_EQ(databases(), before);
}

TEST_F(Upgrade, ASetCreatedWhileAFirstLoginReadsTheTemplateWaitsForItAndIsMade)
{
    // Another workstation's first login reads the template for a second.
    const QString tpl = AccountTemplate::ensure(Db());
    // The other session stays on the template until release is called, here from a thread after
    // one second. PostgreSQL refuses CREATE DATABASE from a template that has other sessions, so
    // createDatabase must get past that wait to succeed.
    OtherSession reader(
        tpl, [](Connection& c) { c.scalar("SELECT count(*) FROM XTSqlField"); }, OtherSession::End::Commit, 0);
    std::thread done([&reader] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        reader.release();
    });
    made << "upgrade_race_set";
    EXPECT_NO_THROW(AccountTemplate::createDatabase(Db(), "upgrade_race_set"));
    // The thread is joined before the checks, so the session has been released whatever
    // createDatabase did.
    done.join();
    ASSERT_TRUE(databaseExists("upgrade_race_set"));
    OtherDb set(Db(), "upgrade_race_set");
    // The same XTSqlData row count as the fixture's set shows the new set took the template's
    // data. BooksBreaks giving an empty string is the expected result for a whole set of books.
    EXPECT_EQ(set->scalar("SELECT count(*) FROM XTSqlData"), Db().scalar("SELECT count(*) FROM XTSqlData"));
    EXPECT_EQ(BooksBreaks(set.conn()), "");
}

TEST_F(Upgrade, TheFirstLoginOfANewReleaseBuildsItsTemplateBehindTheBusyBox)
{
    // A release whose template this server has not built yet.
    {
        // Appending a comment changes the script without changing what it builds. The ASSERT_FALSE
        // below confirms that templateName then names a template the server lacks.
        QFile script(folder.filePath("Data/Norb.sql"));
        ASSERT_TRUE(script.open(QIODevice::Append));
        script.write("\n-- the next release\n");
    }
    const QString tpl = AccountTemplate::templateName();
    made << tpl;
    ASSERT_FALSE(databaseExists(tpl));
    QString shown;
    QTimer look;
    // With interval 0 the timer fires each time the event loop runs during UpdateOldAccount. It
    // records the busy box's text the first time the box is seen visible.
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (frmMsg && frmMsg->isVisible() && shown.isEmpty())
            shown = frmMsg->lblMSG->text();
    });
    look.start(0);
    EXPECT_EQ(UpdateOldAccount(), 1);
    look.stop();
    EXPECT_EQ(shown, "系统正在处理中。。。。");
    // frmMsg is null again after the call, so the busy box was closed and cleared.
    EXPECT_EQ(frmMsg, nullptr);
    EXPECT_TRUE(databaseExists(tpl));
    QStringList versions;
    onLite(UpgradeFileName(), {"SELECT CurrVersion FROM XTUpgrade ORDER BY 1"}, &versions);
    // The release file made from the newly built template holds the template's three versions.
    EXPECT_EQ(versions, QStringList({"1", "1.1", "1.2"}));
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join('|').toStdString();
}

TEST_F(Upgrade, MinorUpgradeReplacesSystemTablesMergesTemplatesAndRunsTheNewScriptsInOrder)
{
    // 1.3's table script adds Upgraded and fills it with 'v12'. Its procedure script splits on a
    // lowercase "go", and both of its objects must exist afterwards. 1.4's script then writes
    // 'v13'.
    releaseWithTwoVersions("ALTER TABLE JBClient ADD COLUMN Upgraded citext\nGO\nUPDATE JBClient SET Upgraded = 'v12'",
                           "CREATE VIEW v_upgraded AS SELECT ClientNo, Upgraded FROM JBClient\ngo\n"
                           "CREATE FUNCTION f_upgraded() RETURNS integer LANGUAGE sql AS $$ SELECT 11 $$");
    // frmOwn exists only in the set. The expectation further down shows it gone once XTModule
    // holds the release's rows.
    Db().exec("INSERT INTO XTModule (ModuleNo, ModuleName) VALUES ('frmOwn', '自己的')");
    // The set's only print template is M1/R with content 'own'. The release also has an M1/R, and
    // the set's own copy must win, while M2/S, which the set lacks, is added.
    Db().exec("DELETE FROM XTReport"); // the set's own template is the one below
    Db().exec("INSERT INTO XTReport (ModuleNo, ReportName, Report) VALUES ('M1', 'R', CAST('own' AS bytea))");
    prompts->answer(prompt::Answer::Yes);

    // 2 means upgraded, and the question answered Yes above is the only prompt shown.
    EXPECT_EQ(UpdateOldAccount(), 2);
    EXPECT_EQ(prompts->texts(), QStringList({kQuestion}));
    EXPECT_EQ(version(Db()), "1.4");
    // Casting the numeric column to text shows its four decimals; all five versions are listed in
    // id order.
    EXPECT_EQ(rows(Db(), "SELECT CAST(CurrVersion AS text) FROM XTUpgrade ORDER BY UpgradeID"),
              "1.0000|1.1000|1.2000|1.3000|1.4000");
    // both versions' scripts, the lower first
    EXPECT_EQ(rows(Db(), "SELECT ClientNo, Upgraded FROM v_upgraded"), "C1,v13");
    EXPECT_EQ(Db().scalar("SELECT f_upgraded()").toInt(), 11);
    // system rows come from the release; the set's own print template stays
    EXPECT_EQ(rows(Db(), "SELECT ModuleName FROM XTModule WHERE ModuleNo IN ('frmUpgraded', 'frmOwn')"), "新模块");
    EXPECT_EQ(rows(Db(), "SELECT ModuleName FROM XTModuleE WHERE ModuleNo = 'frmUpgraded'"), "New");
    EXPECT_EQ(rows(Db(), "SELECT ModuleNo, ReportName, convert_from(Report, 'UTF8') FROM XTReport "
                         "WHERE ModuleNo IN ('M1', 'M2') ORDER BY 1"),
              "M1,R,own|M2,S,<null>");
    // After the upgrade no transaction is left open on the connection and no busy box remains.
    EXPECT_FALSE(Db().inTransaction());
    EXPECT_EQ(frmMsg, nullptr);

    // nothing more to do afterwards
    prompts->clear();
    // A second run finds the set at 1.4 and returns 1 without asking anything.
    EXPECT_EQ(UpdateOldAccount(), 1);
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(Upgrade, GrantedRightsKeepTheirModulesThroughAMinorUpgrade)
{
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName) VALUES ('002', 'clerk', '职员')");
    // Clerk 002 gets rights 1 and 2 on frmGoodsInfo, stored by ModuleId. The query joins both
    // XTModule and XTModuleE, so it checks that those ids still point at frmGoodsInfo in each
    // language table after both tables are replaced.
    Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '002', ModuleId, r.RightTypeNo "
              "FROM XTModule CROSS JOIN XTSysRight r WHERE ModuleNo = 'frmGoodsInfo' AND r.RightTypeNo IN (1, 2)");
    const QString granted = "SELECT m.ModuleNo, e.ModuleNo, r.RightTypeNo FROM XTOPRight r "
                            "JOIN XTModule m ON m.ModuleId = r.ModuleId JOIN XTModuleE e ON e.ModuleId = r.ModuleId "
                            "WHERE r.UserNo = '002' ORDER BY 3";
    ASSERT_EQ(rows(Db(), granted), "frmGoodsInfo,frmGoodsInfo,1|frmGoodsInfo,frmGoodsInfo,2");
    releaseWithTwoVersions("ALTER TABLE JBClient ADD COLUMN Upgraded citext", "");
    prompts->answer(prompt::Answer::Yes);
    EXPECT_EQ(UpdateOldAccount(), 2);
    EXPECT_EQ(version(Db()), "1.4");
    EXPECT_EQ(rows(Db(), granted), "frmGoodsInfo,frmGoodsInfo,1|frmGoodsInfo,frmGoodsInfo,2");
    EXPECT_EQ(rows(Db(), "SELECT AutoCode FROM XTModule WHERE ModuleNo = 'frmGoodsInfo'"), "0001");
}

// A set the first version's template made: after the upgrade its keys
// compare as a new set's do, byte by byte on their lower-case text, and its
// schema is the new set's; its rows stay and its postings work.
TEST_F(Upgrade, ASetOfTheFirstVersionComparesItsKeysByteWiseAfterTheUpgrade)
{
    // fresh is the schema of a set the current template made, which is the target the upgraded set
    // must reach.
    const QStringList fresh = schemaOf(Db());
    // The goods key is stored as 'Ab1'. Afterwards it must be found as 'aB1' and 'AB1', with the
    // stored spelling kept.
    Db().execScript("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) VALUES ('Ab1', '01', '甲', 2);"
                    "INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', '01', '仓');"
                    "INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES ('S1', 'Ab1', 5, 2, 10)");
    toFirstVersion(Db());
    // These two assertions confirm toFirstVersion changed the schema and left goodsno with no
    // explicit collation, so the upgrade has real work to do.
    ASSERT_NE(schemaOf(Db()), fresh);
    ASSERT_EQ(rows(Db(), "SELECT collation_name FROM information_schema.columns WHERE table_name = 'jbgoods' "
                         "AND column_name = 'goodsno'"),
              "<null>");
    prompts->answer(prompt::Answer::Yes);

    EXPECT_EQ(UpdateOldAccount(), 2);
    EXPECT_EQ(prompts->texts(), QStringList({kQuestion}));
    // With no release file present, one is made from the template, so the set rises from version 1
    // to 1.2.
    EXPECT_EQ(version(Db()), "1.2");
    EXPECT_EQ(differences(fresh, schemaOf(Db())), QStringList());
    EXPECT_EQ(rows(Db(), "SELECT GoodsName FROM JBGoods WHERE GoodsNo = 'aB1'"), "甲");
    // Posting 3 more at price 4 onto 5 held at cost 2 gives 8 in stock. The store is found as 's1'
    // and the goods as 'AB1', and ReturnMsg is 0.
    EXPECT_EQ(rows(Db(), "SELECT n, GoodsNo, ReturnMsg, ReturnQty FROM P_InOutCurrStockLines('s1', "
                         "'[{\"goods\": \"AB1\", \"qty\": 3, \"price\": 4}]', 0, 0, true, 'frmX:1')"),
              "1,AB1,0,8");
    // The new cost is (5×2 + 3×4) / 8 = 22 / 8 = 2.75. The row keeps its stored 'S1' and 'Ab1'
    // spellings.
    EXPECT_EQ(rows(Db(), "SELECT StoreNo, GoodsNo, Quantity, CostPrice FROM CKCurrStore"), "S1,Ab1,8,2.75");
}

// A set release 1.0's own template made (the script it shipped), in a
// database as that release made them, which lowered and sorted every text
// through ICU: the upgrade moves it into a database made as a new set's
// (only when no other session is on it; else the set stays as it was) and
// gives it this release's schema, functions and tables; its keys beyond
// ASCII still match in either case, its names sort by pinyin and its
// postings keep the books whole.
TEST_F(Upgrade, ASetOfTheReleasedFirstTemplateGetsTheNewSchema)
{
    const QStringList fresh = schemaOf(Db());
    // Each default print template is fingerprinted by module, name and md5 of its content, so any
    // changed content shows as a changed line.
    const QString defaults = "SELECT ModuleNo || ' ' || ReportName || ' ' || md5(Report) FROM XTReport WHERE IsDefault = 1 "
                             "ORDER BY ModuleNo, ReportName";
    const QString freshDefaults = rows(Db(), defaults);
    EnsureUpgradeFile();
    // HV_RELEASE_1_0_TEMPLATE is a build-supplied macro naming the script file; the assertion
    // prints that name if the file cannot be opened.
    QFile released(QStringLiteral(HV_RELEASE_1_0_TEMPLATE));
    ASSERT_TRUE(released.open(QIODevice::ReadOnly)) << released.fileName().toStdString();
    const QString old = testserver::uniqueDbName("r");
    made << old;
    // CREATE DATABASE runs on an administrative connection, because it cannot run from inside the
    // new database.
    testserver::onAdmin([&](Connection& admin) {
        admin.execScript(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                        "LOCALE_PROVIDER icu ICU_LOCALE 'zh'").arg(old));
    });
    ASSERT_TRUE(Db().open(testserver::params(old)));
    {
        // The whole shipped script runs in one transaction, so it either builds the set entirely
        // or leaves nothing.
        Transaction t(Db());
        Db().execScript(QString::fromUtf8(released.readAll()));
        t.commit();
    }
    ASSERT_NE(version(Db()), "1.2");
    ASSERT_NE(schemaOf(Db()), fresh);
    // that release's column settings had no headings to hang its keys under
    ASSERT_EQ(rows(Db(), "SELECT count(*) FROM XTSqlData WHERE DataType = '0'"), "0");
    // delivery notes as that release's day-end wrote them, in either build,
    // beside notes of the retail client that are not a day-end's
    Db().execScript(
        "INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('0', '0', '零售') ON CONFLICT DO NOTHING;"
        "INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) "
        "VALUES ('003', '003', '零售帐户', '21120015') ON CONFLICT DO NOTHING;"
        "INSERT INTO CKXSCheck (OrderNo, ClientNo, RePayType, XSReceiveOrderNO, Memo) VALUES "
        "('XS1', '0', '003', 'SK1', '由(零售)单《日结》的方式生成'), "
        "('XS2', '0', '003', 'SK2', 'The bill is generated from Sales Return Order(POS)''XS2'''), "
        "('XS3', '0', '003', NULL, '由(零售)单《日结》的方式生成'), ('XS4', '0', '003', 'SK4', '自己写的');"
        "INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('c7', 'c7', '上海'), ('c8', 'c8', '北京');"
        "INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) VALUES ('Éb1', '01', '甲', 2);"
        "INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', '01', '仓');"
        "INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES ('S1', 'Éb1', 5, 2, 10);"
        // its opening stock, naming the goods in another case
        "INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, CheckFlag) VALUES ('QC1', now(), 's1', 1);"
        "INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) "
        "VALUES ('qc1', 1, 'éB1', 5, 2, 10);"
        // an audited transfer whose line names it in another case
        "INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, Amount) "
        "VALUES ('É9', 'É9', '外币户', '21120016', 40);"
        "UPDATE JBAccountDetail SET Amount = -40 WHERE AccSubjectNo = '003';"
        "INSERT INTO CWBank (OrderNo, OrderDate, Amount, CheckFlag) VALUES ('YHÉ3', now(), 40, 1);"
        "INSERT INTO CWBankDetail (OrderNo, SerialNo, OutRePayType, InRePayType, Amount) "
        "VALUES ('yhé3', 1, '003', 'é9', 40);"
        // an operator's own template beside the defaults
        "INSERT INTO XTReport (ModuleNo, ReportName, Report, IsDefault) "
        "VALUES ('frmQryJHPayDetail', '我的付款明细', convert_to('<mine/>', 'UTF8'), 0)");
    const QString released10 = version(Db());
    // madeWithDatabaseOptions is false for this ICU-made database now and must be true after the
    // upgrade. That is how the test sees the set was moved into a database made as a new set's.
    ASSERT_FALSE(AccountTemplate::madeWithDatabaseOptions(Db()));
    {
        // A second open connection to the set stands for another user. While it is open the
        // upgrade returns 0 with the second message, and the set keeps its version and its
        // database options. The connection's scope ends before the retry.
        Connection other(QStringLiteral("other"));
        ASSERT_TRUE(other.open(testserver::params(old)));
        prompts->answer(prompt::Answer::Yes);
        EXPECT_EQ(UpdateOldAccount(), 0);
        EXPECT_EQ(prompts->texts(),
                  QStringList({kQuestion, "升级失败！失败原因：有其他用户正在使用该帐套，请其他用户退出后再升级！"}));
        EXPECT_EQ(version(Db()), released10);
        EXPECT_FALSE(AccountTemplate::madeWithDatabaseOptions(Db()));
    }
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);

    EXPECT_EQ(UpdateOldAccount(), 2);
    EXPECT_EQ(prompts->texts(), QStringList({kQuestion}));
    // After the move the set still has its original database name.
    EXPECT_EQ(Db().databaseName(), old);
    EXPECT_TRUE(AccountTemplate::madeWithDatabaseOptions(Db()));
    EXPECT_EQ(version(Db()), "1.2");
    EXPECT_EQ(differences(fresh, schemaOf(Db())), QStringList());
    // Only XS1 and XS2 become day-end notes. Each has a receipt order and a day-end memo, in
    // Chinese and in English. XS3 has no receipt order, and XS4's memo is the operator's own text.
    EXPECT_EQ(rows(Db(), "SELECT OrderNo FROM QTDayEndNote ORDER BY 1"), "XS1|XS2");
    // the release's books check runs on the upgraded set; the transfer's
    // line carries its header's number and moves both accounts; the stock
    // posting takes its lines as a new set's does
    EXPECT_EQ(rows(Db(), "SELECT OrderNo FROM CWBankDetail"), "YHÉ3");
    // The transfer of 40 shows as -40 on account 003 and +40 on é9, ordered by Side. trim_scale
    // drops the numeric's trailing zeros. The line's 'yhé3' now reads 'YHÉ3', as its header does.
    EXPECT_EQ(rows(Db(), "SELECT AccSubjectNo, trim_scale(Delta) FROM V_AccountMove WHERE OrderKind = 'CWBank' ORDER BY Side"),
              "003,-40|é9,40");
    EXPECT_EQ(BooksBreaks(Db()), QString());
    // Ordered by name, 北京 (bei) comes before 上海 (shang), as pinyin sorts them, although 上 has the
    // lower code point.
    EXPECT_EQ(rows(Db(), "SELECT ClientName FROM JBClient WHERE ClientNo IN ('C7', 'C8') ORDER BY ClientName"),
              "北京|上海");
    // This is the same posting as in the first-version test, now with a key beyond ASCII: 5 at 2
    // plus 3 at 4 gives 8 at 2.75. 'éB1' and 's1' match the stored 'Éb1' and 'S1'.
    EXPECT_EQ(rows(Db(), "SELECT n, GoodsNo, ReturnMsg, ReturnQty FROM P_InOutCurrStockLines('s1', "
                         "'[{\"goods\": \"éB1\", \"qty\": 3, \"price\": 4}]', 0, 0, true, 'frmX:1')"),
              "1,éB1,0,8");
    EXPECT_EQ(rows(Db(), "SELECT StoreNo, GoodsNo, Quantity, CostPrice FROM CKCurrStore"), "S1,Éb1,8,2.75");
    // the column settings show the release's headings, each key a user may
    // set below its own, in either build
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        TfrmSetColumns columns(nullptr);
        columns.show();
        QStringList headings;
        int keys = 0;
        // The root's children are the headings and their children the keys. The key total must
        // equal the rows a client may use outside the heading rows, which have DataType '0'.
        for (int i = 0; i < columns.rootNode->childCount(); ++i) {
            headings << columns.rootNode->child(i)->text(0);
            keys += columns.rootNode->child(i)->childCount();
        }
        EXPECT_EQ(headings, english ? QStringList({"Bill", "Basic Data", "Report", "Choose Data"})
                                    : QStringList({"单据", "基本资料", "报表", "资料选择"}));
        EXPECT_EQ(QString::number(keys), rows(Db(), QStringLiteral("SELECT count(*) FROM %1 WHERE ClientUseFlag = 1 "
                                                                   "AND DataType <> '0'").arg(byBuild("XTSqlData"))));
        columns.close();
    }
    // Switching back to the Chinese build keeps the checks below and later tests on the default
    // language.
    Build::setEnglish(false);
    // every default the set has prints as a new set's does (its texts as
    // wide as what they print); the operator's own template stays as it was
    EXPECT_EQ(rows(Db(), defaults), freshDefaults);
    EXPECT_EQ(rows(Db(), "SELECT convert_from(Report, 'UTF8') FROM XTReport WHERE ReportName = '我的付款明细'"), "<mine/>");

    // a second run finds nothing more to do
    prompts->clear();
    // The set is now at 1.2, so a second run returns 1 without prompting.
    EXPECT_EQ(UpdateOldAccount(), 1);
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(Upgrade, FailingScriptLeavesTheSetAsItWas)
{
    struct Case {
        const char* tableSql;
        const char* procSql;
        const char* reason;
    };
    // The first case fails in the table script after a statement that succeeded. The second fails
    // in the procedure script after the whole table script succeeded. In both, the added column
    // must be gone afterwards.
    const Case cases[] = {
        {"ALTER TABLE JBClient ADD COLUMN Upgraded citext\nGO\nSELECT * FROM no_such_table", "",
         "升级表结构时发生错误！"},
        {"ALTER TABLE JBClient ADD COLUMN Upgraded citext", "CREATE VIEW v_bad AS SELECT * FROM no_such_table",
         "升级存储过程和视图时发生错误！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each case gets a new release file. XTModule and XTReport are captured first, so a
        // replacement of the system tables that was not undone would show.
        QFile::remove(UpgradeFileName());
        releaseWithTwoVersions(QString::fromUtf8(c.tableSql), QString::fromUtf8(c.procSql));
        const QString modules = rows(Db(), "SELECT ModuleNo FROM XTModule ORDER BY ModuleNo");
        const QString reports = rows(Db(), "SELECT ReportNo, ModuleNo, ReportName FROM XTReport ORDER BY 1");
        prompts->clear();
        prompts->answer(prompt::Answer::Yes);
        // 0 means the upgrade failed, and the message names the stage that failed.
        EXPECT_EQ(UpdateOldAccount(), 0);
        EXPECT_TRUE(prompts->shown(QStringLiteral("升级失败！失败原因：") + QString::fromUtf8(c.reason)))
            << prompts->texts().join('|').toStdString();
        EXPECT_EQ(version(Db()), "1.2");
        EXPECT_FALSE(hasColumn(Db(), "JBClient", "Upgraded"));
        EXPECT_EQ(rows(Db(), "SELECT ModuleNo FROM XTModule ORDER BY ModuleNo"), modules);
        EXPECT_EQ(rows(Db(), "SELECT ReportNo, ModuleNo, ReportName FROM XTReport ORDER BY 1"), reports);
        EXPECT_FALSE(Db().inTransaction());
    }
}

TEST_F(Upgrade, TheQuestionComesFirstAndOnlyAnAdministratorUpgrades)
{
    // One release file per kind: a minor version (1.3) and a major one (2.0)
    // above the template's 1.2; "empty" is a set whose XTUpgrade has no rows.
    enum Release { Minor, Major, Empty };
    const QString script = "ALTER TABLE JBClient ADD COLUMN Upgraded citext";
    // Each file holds one extra version, id 4, with the script that adds Upgraded. A copy is kept
    // under its own name because every case overwrites Upgrade.dat. The version is inserted
    // unquoted, so it is stored as a number.
    auto release = [&](const char* version) {
        QFile::remove(UpgradeFileName());
        EnsureUpgradeFile();
        onLite(UpgradeFileName(), {"INSERT INTO XTUpgrade (upgradeid, currversion, upgradedate, tablesql) VALUES "
                                   "(4, " + QString::fromLatin1(version) + ", '2026-12-18T00:00:00.000', '" + script + "')"});
        const QString kept = path + "/release-" + version + ".dat";
        QFile::remove(kept);
        EXPECT_TRUE(QFile::copy(UpgradeFileName(), kept));
        return kept;
    };
    const QString files[] = {release("1.3"), release("2.0")};
    const QString refusal = "对不起，只有系统管理员才可以升级！";
    const QString major = "系统为了数据的安全性，要求重建一帐套，并把现帐套数据复制到新帐套中.\n 升级后请使用新帐套！";
    const QString noVersion = "帐套的升级记录为空，无法确定帐套的版本！";
    struct Case {
        Release release;
        bool admin, yes;
        int result; // -1: raises
        QStringList texts;
        QString error;
        bool english = false;
    } cases[] = {
        {Minor, true, true, 2, {kQuestion}, {}},
        {Minor, true, false, 1, {kQuestion}, {}},
        {Minor, false, true, 1, {kQuestion, refusal}, {}},
        {Minor, false, false, 1, {kQuestion}, {}},
        {Minor, false, true, 1, {"A new version was found and the system will be upgraded to it.\n Please back up the "
                                 "account book before upgrading!\nUpgrade now?",
                                 "You're not the system administrator, you can't upgrade the account book!"}, {}, true},
        // the account-set dialog is left without a new set
        {Major, true, true, -1, {kQuestion, major}, "未创建升级帐套！"},
        {Major, true, false, 1, {kQuestion}, {}},
        {Major, false, true, 1, {kQuestion, refusal}, {}},
        {Major, false, false, 1, {kQuestion}, {}},
        {Empty, true, true, -1, {}, noVersion},
        {Empty, true, false, -1, {}, noVersion},
        {Empty, false, true, -1, {}, noVersion},
        {Empty, false, false, -1, {}, noVersion},
    };
    // Only a minor release with the administrator answering Yes upgrades. A clerk who answers Yes
    // gets the refusal after the question, and No never brings a second message. A set without
    // version rows raises before any prompt, whoever asks and whatever the answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "release " << c.release << (c.admin ? " administrator" : " clerk")
                                        << (c.yes ? " Yes" : " No") << (c.english ? " English" : ""));
        // each case on a set of its own at the template's version 1.2
        const QString db = testserver::createAccountSet();
        made << db;
        ASSERT_TRUE(Db().open(testserver::params(db)));
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('002', 'clerk', '职员', 0)");
        if (c.release == Empty)
            Db().exec("DELETE FROM XTUpgrade");
        QFile::remove(UpgradeFileName());
        ASSERT_TRUE(QFile::copy(files[c.release == Major ? 1 : 0], UpgradeFileName()));
        // 'system' is the administrator and 'clerk' the user added just above.
        Ctx.CurUserCode = c.admin ? "system" : "clerk";
        Build::setEnglish(c.english);
        prompts->clear();
        prompts->answers.clear();
        prompts->answer(c.yes ? prompt::Answer::Yes : prompt::Answer::No);
        // Only this path opens the account-creation dialog. Rejecting it leaves no new set, and
        // that makes the call raise the expected error.
        if (c.release == Major && c.admin && c.yes)
            whenModal([](QWidget* w) {
                EXPECT_EQ(w->objectName(), "frmCreateAccount");
                static_cast<QDialog*>(w)->reject();
            });
        int result = -1;
        QString error;
        try {
            result = UpdateOldAccount();
        } catch (const DbError& e) {
            error = e.message();
        }
        Build::setEnglish(false);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(prompts->texts(), c.texts);
        // Whenever a prompt appears for a release with versions, the first one is asked with the
        // question icon and Yes as the default button.
        if (!prompts->messages.isEmpty() && c.release != Empty) {
            EXPECT_EQ(prompts->messages[0].icon, prompt::Icon::Question);
            EXPECT_EQ(prompts->messages[0].defaultButton, prompt::Answer::Yes);
        }
        // only an upgrade changes the set
        EXPECT_EQ(hasColumn(Db(), "JBClient", "Upgraded"), c.result == 2);
        if (c.release != Empty)
            EXPECT_EQ(version(Db()), c.result == 2 ? "1.3" : "1.2");
        EXPECT_EQ(frmMsg, nullptr);
    }
}

TEST_F(Upgrade, AMajorUpgradeCopiesTheDataIntoANewSetAndLeavesTheOldOne)
{
    EnsureUpgradeFile();
    // A version-2.0 row above the template's 1.2 makes this a major upgrade.
    onLite(UpgradeFileName(), {"INSERT INTO XTUpgrade (upgradeid, currversion, upgradedate) "
                               "VALUES (4, 2.0, '2026-12-18T00:00:00.000')"});
    const QString major = "系统为了数据的安全性，要求重建一帐套，并把现帐套数据复制到新帐套中.\n 升级后请使用新帐套！";
    // The base tables are added to the source here and to the new set inside the dialog handler,
    // once the database exists. The copy then finds them on both sides.
    baseTables(Db());
    Db().exec("INSERT INTO KHBStatus (KHStatusNo, KHStatusCode, KHStatusNAme) VALUES ('1', '01', '潜在')");
    Db().exec("INSERT INTO XTTables (TableName, TLevel, TType, SysDefault) VALUES ('KHBStatus', -1, 1, 0) "
              "ON CONFLICT DO NOTHING");
    // Answers are taken in the order the prompts come.
    prompts->answer(prompt::Answer::Yes); // upgrade
    prompts->answer(prompt::Answer::No);  // no options for the new set
    made << "upg_major";
    // The dialog starts on its first page. Typing the names and clicking Next creates upg_major
    // while the dialog is still open.
    whenModal([this](QWidget* w) {
        auto* dlg = qobject_cast<TfrmCreateAccount*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->PageControl1->currentIndex(), 0);
        typeInto(dlg->suiedtAccountName, "升级帐套");
        typeInto(dlg->suiedtDBName, "upg_major");
        ASSERT_TRUE(click(dlg->suibtNext));
        ASSERT_TRUE(databaseExists("upg_major"));
        OtherDb created(Db(), "upg_major");
        baseTables(created.conn());
    });
    EXPECT_EQ(UpdateOldAccount(), 2);
    // Only the first two prompts are compared; the option question answered No follows them.
    EXPECT_EQ(prompts->texts().mid(0, 2), QStringList({kQuestion, major}));
    // The new set is registered under the typed account name and database.
    EXPECT_TRUE(registryRows().contains("升级帐套|upg_major|0"));
    {
        OtherDb copy(Db(), "upg_major");
        EXPECT_EQ(rows(copy.conn(), "SELECT ClientNo, ClientName FROM JBClient"), "C1,甲");
        EXPECT_EQ(rows(copy.conn(), "SELECT KHStatusNAme FROM KHBStatus"), "潜在");
        EXPECT_EQ(version(copy.conn()), "1.2");
    }
    // A major upgrade copies the data out and leaves both the source and the copy at 1.2.
    EXPECT_EQ(version(Db()), "1.2");
    EXPECT_EQ(frmMsg, nullptr);
}

TEST_F(Upgrade, FailedCopyIntoTheNewSetDropsItAndItsRegistryRow)
{
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('002', 'clerk', '职员', 0)");
    baseTables(Db());
    // Each new set is made from the template, given the base tables and registered under account
    // before it is used as a target.
    auto newSet = [&](const QString& account) {
        const QString db = testserver::createAccountSet();
        made << db;
        baseTables(OtherDb(Db(), db).conn());
        registerSet(account, db);
        return db;
    };
    const QString good = newSet("升级后");
    EXPECT_TRUE(CopyIntoNewAccount("升级后", good));
    {
        OtherDb copy(Db(), good);
        // The copy brings the users over, system then clerk in UserNo order.
        EXPECT_EQ(rows(copy.conn(), "SELECT UserCode FROM JBUser ORDER BY UserNo"), "system|clerk");
    }

    const QString bad = newSet("失败的");
    {
        OtherDb target(Db(), bad);
        // This check constraint refuses C1, so copying the fixture's client into this set fails.
        target->execScript("ALTER TABLE JBClient ADD CONSTRAINT no_c1 CHECK (ClientNo <> 'C1')");
    }
    EXPECT_FALSE(CopyIntoNewAccount("失败的", bad));
    // After the failed copy the new database is dropped and its registry row removed. Only the
    // fixture's set and the good copy stay registered, and the source keeps its client without any
    // message being shown.
    EXPECT_FALSE(databaseExists(bad));
    EXPECT_EQ(registryRows(), QStringList({"测试帐套|" + dbName + "|0", "升级后|" + good + "|0"}));
    EXPECT_EQ(rows(Db(), "SELECT ClientNo FROM JBClient"), "C1");
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(frmMsg, nullptr);
}

TEST_F(Upgrade, VersionDialogTakesOnlyANumberAboveTheLastVersion)
{
    struct Case {
        const char* text;
        const char* message; // null: accepted
    };
    // '1.20001' is refused although it exceeds 1.2 by 0.00001, so a difference that small does not
    // count as higher. ' 1.21 ' has its spaces trimmed and is accepted.
    const Case cases[] = {
        {"  ", "版本号不能为空！"},         {"1.2a", "版本号请输入数字！"},
        {"1.2", "本次版本号必须大于上一次版本号！"}, {"1.20001", "本次版本号必须大于上一次版本号！"},
        {"0.9", "本次版本号必须大于上一次版本号！"}, {" 1.21 ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TfrmVesionInput dlg;
        dlg.show();
        // The dialog shows the set's last version, 1.2, and today's date.
        EXPECT_EQ(dlg.edtLastVersion->text(), "1.2");
        EXPECT_EQ(dlg.DateTimePicker1->date(), QDate::currentDate());
        typeInto(dlg.edtNewVersion, QString::fromUtf8(c.text));
        prompts->clear();
        ASSERT_TRUE(click(dlg.btnOK));
        if (c.message) {
            EXPECT_EQ(prompts->texts(), QStringList({QString::fromUtf8(c.message)}));
            // A refused entry keeps the dialog open and blnSave false.
            EXPECT_FALSE(dlg.blnSave);
            EXPECT_TRUE(dlg.isVisible());
        } else {
            EXPECT_TRUE(prompts->messages.isEmpty());
            EXPECT_TRUE(dlg.blnSave);
            EXPECT_DOUBLE_EQ(dlg.fltVersion, 1.21);
            EXPECT_EQ(dlg.dtDate, QDate::currentDate());
            EXPECT_FALSE(dlg.isVisible());
        }
    }
}

TEST_F(Upgrade, PackageMakerWritesAFileTheUpgradeThenReads)
{
    // Writes the files the maker reads from Temp when it adds a version.
    auto writeTemp = [&](const char* name, const QString& text) {
        QFile f(path + "/Temp/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    };
    writeTemp("Table.txt", "ALTER TABLE JBClient ADD COLUMN Packed citext\nGO\nUPDATE JBClient SET Packed = 'p'");
    writeTemp("ProcedureView.txt", "CREATE VIEW v_packed AS SELECT Packed FROM JBClient");
    writeTemp("Description.txt", "第二版");

    TfrmCreateUpgrade maker;
    maker.show();
    EXPECT_TRUE(maker.dbrchTable->isReadOnly());
    EXPECT_TRUE(maker.suiDBGrid1->isReadOnly());
    // Two versions are added: the unsaved id 4 (1.5), then id 5 (1.6). That gives five rows, with
    // the description taken from Description.txt.
    newVersion(maker, "1.5");
    newVersion(maker, "1.6");
    ASSERT_EQ(maker.dtsUpgrade->recordCount(), 5);
    EXPECT_EQ(maker.dtsUpgrade->value("UpgradeID").toInt(), 5); // after the unsaved 4
    EXPECT_EQ(maker.dtsUpgrade->value("Description").toString(), "第二版");
    // a version taken back before saving
    prompts->answer(prompt::Answer::No);
    ASSERT_TRUE(click(maker.btnDelete));
    EXPECT_EQ(maker.dtsUpgrade->recordCount(), 5);
    prompts->answer(prompt::Answer::Yes);
    ASSERT_TRUE(click(maker.btnDelete));
    EXPECT_EQ(maker.dtsUpgrade->recordCount(), 4);

    prompts->answer(prompt::Answer::Yes);
    // Answering Yes lets CreatePackage save the pending rows, so XTUpgrade ends at 1.5. Pack then
    // holds the release file, Data/Norb.dat and a copy of the running program.
    ASSERT_TRUE(maker.CreatePackage()) << prompts->texts().join('|').toStdString();
    EXPECT_EQ(maker.lblMsg->text(), "制作升级程序完成！");
    EXPECT_TRUE(prompts->shown("制作升级程序完成！"));
    EXPECT_EQ(rows(Db(), "SELECT UpgradeID, CAST(CurrVersion AS text) FROM XTUpgrade ORDER BY 1"), "1,1.0000|2,1.1000|3,1.2000|4,1.5000");
    for (const QString& f : QStringList({"Upgrade.dat", "Data/Norb.dat",
                                         QFileInfo(QCoreApplication::applicationFilePath()).fileName()}))
        EXPECT_TRUE(QFileInfo(path + "/Pack/" + f).isFile()) << f.toStdString();
    maker.close();

    // another set of the template's version is brought to 1.5 by the package
    const QString other = testserver::createAccountSet();
    made << other;
    ASSERT_TRUE(Db().open(testserver::params(other)));
    Db().exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C9', 'C9', '乙')");
    ASSERT_TRUE(QFile::remove(UpgradeFileName()));
    ASSERT_TRUE(QFile::copy(path + "/Pack/Upgrade.dat", UpgradeFileName()));
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    EXPECT_EQ(UpdateOldAccount(), 2);
    EXPECT_EQ(version(Db()), "1.5");
    EXPECT_EQ(rows(Db(), "SELECT Packed FROM v_packed"), "p");
    EXPECT_EQ(Db().scalar("SELECT UpgradeDate FROM XTUpgrade WHERE CurrVersion = 1.5").toDateTime(),
              QDateTime(QDate::currentDate(), QTime(0, 0)));
    EXPECT_EQ(rows(Db(), "SELECT Description FROM XTUpgrade WHERE CurrVersion = 1.5"), "第二版");
}

TEST_F(Upgrade, PackageMakerStopsWhenTheRowsCannotBeSaved)
{
    TfrmCreateUpgrade maker;
    maker.show();
    // The row is added in the grid, but the database cannot store a version this large.
    newVersion(maker, "123456789"); // beyond what the table's version column holds
    ASSERT_EQ(maker.dtsUpgrade->recordCount(), 4);
    prompts->answer(prompt::Answer::Yes);
    ASSERT_TRUE(click(maker.btnCreate));
    // Create saves first; when that fails it stops with the save error. It writes neither the
    // release file nor Pack and leaves the maker open.
    EXPECT_EQ(prompts->texts(), QStringList({"保存时失败！"}));
    EXPECT_TRUE(maker.isVisible());
    EXPECT_FALSE(QFileInfo::exists(UpgradeFileName()));
    EXPECT_FALSE(QFileInfo::exists(path + "/Pack"));

    // Save alone fails as well while the bad row is pending.
    ASSERT_TRUE(click(maker.btnSave));
    EXPECT_TRUE(prompts->shown("保存失败！"));
    // The wrong version taken back and made again; then the batch saves.
    prompts->answer(prompt::Answer::Yes);
    // Deleting the bad row leaves the three saved versions, and version 2 is added in its place.
    ASSERT_TRUE(click(maker.btnDelete));
    EXPECT_EQ(maker.dtsUpgrade->recordCount(), 3);
    newVersion(maker, "2");

    // Edit makes the script editor writable and a successful save makes it read-only again. The
    // set's version reading 2 shows the row reached XTUpgrade.
    ASSERT_TRUE(click(maker.btnEdit));
    EXPECT_FALSE(maker.dbrchTable->isReadOnly());
    ASSERT_TRUE(click(maker.btnSave));
    EXPECT_TRUE(prompts->shown("保存成功！"));
    EXPECT_TRUE(maker.dbrchTable->isReadOnly());
    EXPECT_EQ(version(Db()), "2");
}

TEST_F(Upgrade, AboutBoxShowsTheSetsVersion)
{
    // Every XTUpgrade row gets 3.25, so whichever row counts as current, the about box shows "V"
    // followed by that number.
    Db().exec("UPDATE XTUpgrade SET CurrVersion = 3.25");
    TfrmAbout about;
    about.show();
    EXPECT_EQ(about.lblVersionNo->text(), "V3.25");
}

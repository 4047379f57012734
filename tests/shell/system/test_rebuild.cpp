// The system rebuild: what each choice of the three boxes keeps, the
// defaults it writes, and that a failure or a competing workstation leaves
// the set as it was.
#include "core/data/Rights.h"
#include "shell/system/SysTemReset.h"
#include "shell/system/SystemRebuild.h"
#include "tests/shell/system/MaintenanceFixture.h"
#include "tests/support/PostingTable.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

namespace {

// Runs the system rebuild, both through its window and through SystemRebuild::Run, and checks what
// each combination of the three keep boxes leaves in the account set. SetUp seeds a company, an
// extra operator with one right, a client, a supplier, account balances, stock, a purchase order,
// opening-stock documents and two cards. rebuild sets the boxes, answers Yes and starts the
// rebuild. everyCount takes the row count of each table listed in XTTables. Cases that need fresh
// data call TearDown and then SetUp, so each starts from the same seed. The failure cases compare
// row counts from before and after to show that nothing changed. Other tests cover the English
// defaults, the lookup file, another workstation's insert and who may rebuild.
class RebuildTest : public MaintenanceTest {
protected:
    void SetUp() override
    {
        MaintenanceTest::SetUp();
        // Worked example for the expected stock: the audited document QC0001 holds 3+2+1 = 6 units
        // worth 3*10+2*10+1*12 = 62, which gives 62/6 = 10.333333. The 50 units of the unaudited
        // QC0002 are not counted.
        Db().execScript(R"(
            INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName) VALUES ('001', '2000', '本公司');
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('002', 'li', '李会计', 0);
            INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) VALUES ('002', 1, 1);
            INSERT INTO JBClientType (TypeNo, TypeCode, TypeName, AutoCode) VALUES ('20000001', '01', '批发', '20000001');
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo, PreAmount, NeedRecive, AdvanceAmount,
                                  SaleAmount, SplusAmount, SaleCount)
                VALUES ('200001', 'C1', '甲客户', '20000001', 100, 250, 5, 900, 3, 4);
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, PreAmount, NeedPay, AdvanceAmount,
                                    BuyAmount, SplusAmount, BuyCount)
                VALUES ('200001', 'S1', '乙供应商', 70, 300, 6, 800, 2, 5);
            UPDATE JBAccountDetail SET BeginAmount = 50, Amount = 80 WHERE AccSubjectNo = '001';
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount)
                VALUES ('003', '003', '建设银行', '21120016', 20, 35);
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('200001', '01', '总仓');
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, LastBuyPrice, LastBuyDate)
                VALUES ('200001', '00001', '螺丝', 9, 8, '2026-01-05');
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity) VALUES ('200001', '200001', 7);
            INSERT INTO JHOrder (OrderNo, SupplierNo) VALUES ('JH0001', '200001');
            INSERT INTO KHBIndustry (IndustryNo, IndustryName) VALUES ('01', '制造业');
            UPDATE JBBill SET OrderNo = 12, BillLine = 3, BillDate = '2026-03-01';
            -- opening stock: an audited document (two lines at one price)
            -- and one not audited
            INSERT INTO CKInitStore (OrderNo, StoreNo, CheckFlag) VALUES ('QC0001', '200001', 1), ('QC0002', '200001', 0);
            INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice) VALUES
                ('QC0001', 1, '200001', '200001', 3, 10), ('QC0001', 2, '200001', '200001', 2, 10),
                ('QC0001', 3, '200001', '200001', 1, 12), ('QC0002', 1, '200001', '200001', 50, 1);
            -- a stored-value card: topped up by 600, 100 of it spent at the
            -- till, 500 owed to its holder; a membership card without balance
            INSERT INTO QTShop (ShopNo, ShopCode, ShopName) VALUES ('200001', '01', '一店');
            INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Amount, DownLogNo) VALUES
                ('200001', 'K1', '王一', '储值卡', '会员价消费', 500, 4),
                ('200002', 'K2', '王二', '普通会员卡', '会员价消费', 0, 5);
            INSERT INTO QTADDCardAmount (AddCardNo, CardsCode, EndAmount, Amount) VALUES ('200001', 'K1', 0, 600);
            INSERT INTO QTSaleORder (OrderNo, OrderDate, ShopNo, CardsCode, Amount, RealAmount, CardAmount)
                VALUES ('POS1', '2026-03-02', '200001', 'K1', 100, 100, 100);
        )");
    }

    // Runs the window's rebuild with the boxes as given; the question is
    // answered Yes.
    void rebuild(bool base, bool first, bool user)
    {
        TfrmSysTemReset w;
        w.show();
        screenShot(&w, Build::english() ? "rebuild-en" : "rebuild-zh");
        // The base and user boxes are set before the opening box, because ticking the user box
        // re-ticks the opening box while the base is kept (see TheBoxesAndWhoMayRebuild). Setting
        // the opening box earlier could be undone.
        tick(w.chkKeepBase, base);
        tick(w.chkKeepUser, user);
        if (w.chkKeepFirst->isEnabled()) // only with the base kept
            tick(w.chkKeepFirst, first);
        // Queued before the click so the confirmation question asked by Start gets Yes.
        prompts->answer(prompt::Answer::Yes);
        ASSERT_TRUE(click(w.btnStart));
    }

    // Row counts of every catalogued table.
    static QMap<QString, int> everyCount()
    {
        QMap<QString, int> counts;
        QStringList tables;
        // Table names are collected first and then counted one by one with count.
        DbResult q = Db().select("SELECT TableName FROM XTTables ORDER BY TableName");
        while (q.next())
            tables << q.value(0).toString();
        for (const QString& t : tables)
            counts[t] = count(t);
        return counts;
    }
};

TEST_F(RebuildTest, EachChoiceOfTheBoxesKeepsWhatItSays)
{
    struct Case {
        const char* name;
        bool base, first, user;
        int clients, users, rights;
        const char* clientBalance;   // NeedRecive/PreAmount/AdvanceAmount/SaleAmount
        const char* supplierBalance; // NeedPay/PreAmount/AdvanceAmount/BuyAmount
        const char* accounts;        // AccSubjectNo:Amount/BeginAmount, by key
        const char* company;         // registry code after the rebuild
        int lookups;
        const char* stock;           // GoodsNo/StoreNo:Quantity/CostPrice of CKCurrStore
        int openingDocs;
        const char* cards;           // CardsCode:Amount/PreAmount/DownLogNo, by code
    } cases[] = {
        {"all kept", true, true, true, 1, 4, 1, "100/100/0/0", "70/70/0/0", "001:50/50 002:0/0 003:20/20", "2000", 1,
         "200001/200001:6/10.333333", 2, "K1:500/500/4 K2:0/0/5"},
        {"opening data dropped", true, false, true, 1, 4, 1, "0/0/0/0", "0/0/0/0", "001:0/0 002:0/0 003:0/0", "2000",
         1, "", 0, "K1:0/0/6 K2:0/0/5"},
        {"operators dropped", true, true, false, 1, 1, 0, "100/100/0/0", "70/70/0/0", "001:50/50 002:0/0 003:20/20",
         "2000", 1, "200001/200001:6/10.333333", 2, "K1:500/500/4 K2:0/0/5"},
        {"master data dropped", false, false, true, 0, 4, 1, "", "", "001:0/0 002:0/0", "1111", 0, "", 0, ""},
        {"opening box alone counts for nothing", false, true, false, 0, 1, 0, "", "", "001:0/0 002:0/0", "1111", 0,
         "", 0, ""},
        {"nothing kept", false, false, false, 0, 1, 0, "", "", "001:0/0 002:0/0", "1111", 0, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the whole fixture so this case starts from the seeded data rather than from the
        // previous rebuild.
        TearDown();
        SetUp();
        rebuild(c.base, c.first, c.user);
        // Every message shown is joined into the failure output to show what went wrong.
        ASSERT_TRUE(prompts->shown("系统重建完毕!")) << prompts->texts().join("|").toStdString();
        // documents always go; stock is the audited opening stock or none
        EXPECT_EQ(count("JHOrder"), 0);
        EXPECT_EQ(value("SELECT string_agg(c.GoodsNo || '/' || c.StoreNo || ':' || c.Quantity::numeric(18,0) || '/' || "
                        "g.CostPrice::numeric(18,6), ',') FROM CKCurrStore c JOIN JBGoods g ON g.GoodsNo = c.GoodsNo")
                      .toString(),
                  c.stock);
        EXPECT_EQ(count("CKInitStore"), c.openingDocs);
        // The four detail lines of both opening documents stay when the opening data is kept, and
        // none stay otherwise.
        EXPECT_EQ(count("CKInitStoreDetail"), c.openingDocs ? 4 : 0);
        // master data
        EXPECT_EQ(count("JBClient"), c.clients);
        // Goods and stores follow the same count as clients: one each when the base is kept, none
        // otherwise.
        EXPECT_EQ(count("JBGoods"), c.clients);
        EXPECT_EQ(count("JBStore"), c.clients);
        EXPECT_EQ(count("KHBIndustry"), c.lookups);
        // operators and their rights together
        EXPECT_EQ(count("JBUser"), c.users);
        EXPECT_EQ(count("XTOPRight"), c.rights);
        // In every case exactly one 'system' administrator remains, and it logs in with the empty
        // password.
        EXPECT_EQ(count("JBUser", "UserCode = 'system' AND SystemFlag = 1"), 1);
        EXPECT_TRUE(CheckPassword("system", ""));
        // balances
        EXPECT_EQ(value("SELECT string_agg(NeedRecive::numeric(18,0) || '/' || PreAmount::numeric(18,0) || '/' || "
                        "AdvanceAmount::numeric(18,0) || '/' || SaleAmount::numeric(18,0), ',') FROM JBClient")
                      .toString(),
                  c.clientBalance);
        EXPECT_EQ(value("SELECT string_agg(NeedPay::numeric(18,0) || '/' || PreAmount::numeric(18,0) || '/' || "
                        "AdvanceAmount::numeric(18,0) || '/' || BuyAmount::numeric(18,0), ',') FROM JBSupplier")
                      .toString(),
                  c.supplierBalance);
        EXPECT_EQ(value("SELECT string_agg(AccSubjectNo || ':' || coalesce(Amount, 0)::numeric(18,0) || '/' || "
                        "coalesce(BeginAmount, 0)::numeric(18,0), ' ' ORDER BY AccSubjectNo) FROM JBAccountDetail")
                      .toString(),
                  c.accounts);
        // a card's balance is owed to its holder: its opening balance, or
        // none, told to the till by a new change number; top-ups and till
        // sales always go
        EXPECT_EQ(value("SELECT string_agg(CardsCode || ':' || Amount::numeric(18,0) || '/' || "
                        "PreAmount::numeric(18,0) || '/' || DownLogNo, ' ' ORDER BY CardsCode) FROM QTCards")
                      .toString(),
                  c.cards);
        EXPECT_EQ(count("QTADDCardAmount") + count("QTSaleORder"), 0);
        // what is left adds up
        EXPECT_EQ(BooksBreaks(Db()), "");
        // cost and counters
        if (c.base)
            EXPECT_EQ(value("SELECT CostPrice::numeric(18,6) || '/' || LastBuyPrice::numeric(18,0) || '/' || "
                            "coalesce(LastBuyDate::text, 'null') FROM JBGoods")
                          .toString(),
                      QString(c.openingDocs ? "10.333333" : "0.000000") + "/0/null");
        // Every JBBill counter is reset: number, line and date.
        EXPECT_EQ(count("JBBill", "OrderNo <> 0 OR BillLine <> 0 OR BillDate IS NOT NULL"), 0);
        // seeds: the two top expense categories are there in every case
        EXPECT_EQ(value("SELECT string_agg(TypeNo || TypeName, ',' ORDER BY TypeNo) FROM JBExpenseType").toString(),
                  "10001收入类,10002支出类");
        // company code
        EXPECT_EQ(registered(), c.company);
        EXPECT_EQ(Ctx.OrgDptNo, c.company);
        EXPECT_EQ(value("SELECT string_agg(OrganCode, ',') FROM JBOrgan").toString(), c.company);
        // the log line names the choices; without operators work goes on
        // as the default administrator
        EXPECT_EQ(count("XTUserLog", "ActionContent LIKE '系统重建：%'"), 1);
        EXPECT_EQ(Ctx.CurUserCode, "system");
    }
}

TEST_F(RebuildTest, TheEnglishBuildWritesEnglishDefaults)
{
    Build::setEnglish(true);
    rebuild(false, false, false);
    // The English build shows its own success text.
    ASSERT_TRUE(prompts->shown("Clearing date succeeds!")) << prompts->texts().join("|").toStdString();
    EXPECT_EQ(value("SELECT string_agg(AccSubjectName, ',' ORDER BY AccSubjectNo) FROM JBAccountDetail").toString(),
              "Cash,Bank Of China");
    EXPECT_EQ(value("SELECT string_agg(TypeName, ',' ORDER BY TypeNo) FROM JBExpenseType").toString(), "Income,Payout");
    EXPECT_EQ(value("SELECT UserName FROM JBUser").toString(), "Administrator");
    EXPECT_EQ(Ctx.CurUserName, "Administrator");
}

// Every choice of the three boxes, in both builds, leaves books that add
// up: a stored-value card keeps its balance as its opening balance or
// starts at nothing, as the partners do.
TEST_F(RebuildTest, TheBooksAddUpAfterEveryChoiceInBothBuilds)
{
    for (const bool english : {false, true})
        for (int boxes = 0; boxes < 8; ++boxes) {
            // Bit 1 of boxes is the base box, bit 2 the opening box and bit 4 the user box. For
            // example, boxes = 5 keeps the base and the operators and drops the opening data. Both
            // builds run all 8 values.
            const bool base = boxes & 1, first = boxes & 2, user = boxes & 4;
            SCOPED_TRACE(QString("%1 base=%2 first=%3 user=%4")
                             .arg(english ? "English" : "Chinese")
                             .arg(base)
                             .arg(first)
                             .arg(user)
                             .toStdString());
            TearDown();
            SetUp();
            Build::setEnglish(english);
            rebuild(base, first, user);
            ASSERT_TRUE(prompts->shown(english ? "Clearing date succeeds!" : "系统重建完毕!"))
                << prompts->texts().join("|").toStdString();
            EXPECT_EQ(BooksBreaks(Db()), "");
            // No cards remain without the base. With the base kept, K1 keeps 500 only when the
            // opening box is also ticked.
            EXPECT_EQ(value("SELECT coalesce(string_agg(CardsCode || ':' || Amount::numeric(18,0), ' ' "
                            "ORDER BY CardsCode), '') FROM QTCards")
                          .toString(),
                      !base ? "" : first ? "K1:500 K2:0" : "K1:0 K2:0");
        }
}

TEST_F(RebuildTest, WithoutMasterDataTheLookupsComeFromTheFile)
{
    // The copy in a temporary folder lets the test add rows without touching the shipped file.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath("Data")));
    ASSERT_TRUE(QFile::copy(testserver::distFolder() + "/Data/Norb.MDB", dir.filePath("Data/Norb.MDB")));
    {
        // The .MDB file is opened with the SQLite driver.
        QSqlDatabase lite = QSqlDatabase::addDatabase("QSQLITE", "norb-test");
        lite.setDatabaseName(dir.filePath("Data/Norb.MDB"));
        ASSERT_TRUE(lite.open());
        QSqlQuery q(lite);
        // The doubled quote checks that the rebuild copies a name with a quote as it is.
        ASSERT_TRUE(q.exec("INSERT INTO KHBIndustry (IndustryNo, IndustryName) VALUES ('07', 'O''Brien 零售')"));
        ASSERT_TRUE(q.exec("INSERT INTO KHBStatus (KHStatusNo, KHStatusCode, KHStatusNAme) VALUES ('1', '01', '活跃')"));
    }
    QSqlDatabase::removeDatabase("norb-test");
    // The rebuild now reads the lookup file from the temporary folder.
    SetProgramFolder(dir.path());
    // Master data is dropped and operators kept, so the lookups are refilled from the file.
    rebuild(false, false, true);
    ASSERT_TRUE(prompts->shown("系统重建完毕!")) << prompts->texts().join("|").toStdString();
    EXPECT_EQ(value("SELECT string_agg(IndustryNo || IndustryName, ',') FROM KHBIndustry").toString(), "07O'Brien 零售");
    EXPECT_EQ(value("SELECT string_agg(KHStatusNo || KHStatusNAme, ',') FROM KHBStatus").toString(), "1活跃");
}

TEST_F(RebuildTest, TheShippedLookupFileHoldsTheTemplatesLookups)
{
    // A new account set made from the template, dropped at the end of the test.
    const QString fresh = testserver::createAccountSet();
    Connection set;
    ASSERT_TRUE(set.open(testserver::params(fresh)));
    {
        QSqlDatabase lite = QSqlDatabase::addDatabase("QSQLITE", "norb-shipped");
        lite.setDatabaseName(testserver::distFolder() + "/Data/Norb.MDB");
        // Opened read-only so that the shipped file cannot be changed.
        lite.setConnectOptions("QSQLITE_OPEN_READONLY");
        ASSERT_TRUE(lite.open());
        EXPECT_GE(lite.tables().size(), 6);
        for (const QString& table : lite.tables()) {
            SCOPED_TRACE(table.toStdString());
            QSqlQuery q(lite);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT * FROM %1").arg(table)));
            int rows = 0;
            while (q.next())
                ++rows;
            // Each table of the file must hold as many rows as the same table in the new set.
            EXPECT_EQ(rows, set.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt());
            // every column of the file is one of the set's table
            const QSqlRecord rec = lite.record(table);
            for (int i = 0; i < rec.count(); ++i)
                EXPECT_TRUE(set.scalar("SELECT 1 FROM pg_attribute WHERE attrelid = to_regclass(CAST(? AS text)) "
                                       "AND attname = lower(?)",
                                       {table, rec.fieldName(i)})
                                .isValid())
                    << rec.fieldName(i).toStdString();
        }
    }
    QSqlDatabase::removeDatabase("norb-shipped");
    set.close();
    testserver::dropDatabase(fresh);
}

TEST_F(RebuildTest, AFailureLeavesEveryTableAsItWas)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* reason; // part of the message after the failure text
    } cases[] = {
        {"look-up file missing, refused before any delete",
         [] {
             // Static, so the empty folder outlives the lambda that sets it as the program folder.
             static QTemporaryDir empty;
             SetProgramFolder(empty.path());
         },
         "Norb.MDB"},
        {"a delete refused half way (a table outside the catalogue refers to a client)",
         [] {
             // A table outside the catalogue that refers to the seeded client makes deleting that
             // client fail partway through the rebuild.
             Db().execScript("CREATE TABLE t_clientnote (ClientNo citext REFERENCES JBClient (ClientNo));"
                             "INSERT INTO t_clientnote VALUES ('200001');");
         },
         "t_clientnote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.arrange();
        // Taken after arrange, so the extra table's own row is part of what must stay.
        const QMap<QString, int> before = everyCount();
        const QString bill = value("SELECT string_agg(BillName || OrderNo, ',') FROM JBBill").toString();
        rebuild(false, false, false);
        ASSERT_FALSE(prompts->messages.isEmpty());
        const QString said = prompts->messages.last().text;
        // The failure text is followed by the reason, which names the missing file or the blocking
        // table.
        EXPECT_TRUE(said.startsWith("系统重建失败！原因：")) << said.toStdString();
        EXPECT_TRUE(said.contains(c.reason)) << said.toStdString();
        // Shown with the error icon.
        EXPECT_EQ(prompts->messages.last().icon, prompt::Icon::Error);
        const QMap<QString, int> after = everyCount();
        for (auto it = before.begin(); it != before.end(); ++it)
            if (it.key().compare("XTUserLog", Qt::CaseInsensitive) != 0) // the window's own opening line
                EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(value("SELECT string_agg(BillName || OrderNo, ',') FROM JBBill").toString(), bill);
        // The registry keeps the code 1111 even though the seeded company row says 2000, because
        // nothing of the failed rebuild is saved.
        EXPECT_EQ(registered(), "1111");
        EXPECT_EQ(Ctx.CurUserCode, "system");
        // Restored so the next case and later tests find the lookup file again.
        SetProgramFolder(testserver::distFolder());
    }
}

TEST_F(RebuildTest, AnInsertFromAnotherWorkstationWaitsAndDoesNotSurvive)
{
    // A second connection plays the other workstation; its backend pid finds it in
    // pg_stat_activity.
    Connection other("other-workstation");
    ASSERT_TRUE(other.open(testserver::params(dbName)));
    const int otherPid = other.scalar("SELECT pg_backend_pid()").toInt();
    std::atomic<bool> done{false};
    QString otherError;
    std::thread writer;
    bool sawWaiting = false;
    int steps = 0;
    RebuildOptions o; // nothing kept
    // The callback runs at each step of the rebuild. On its second call the rebuild already holds
    // its locks.
    SystemRebuild::Run(Db(), o, [&](int) {
        if (++steps != 2) // the locks are taken before the first level
            return;
        // The insert runs on its own thread because it blocks until the rebuild ends. Its SQLSTATE
        // is kept if it fails.
        writer = std::thread([&] {
            try {
                other.exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo) "
                           "VALUES ('200002', 'C2', '丙客户', '20000001')");
            } catch (const DbError& e) {
                otherError = e.sqlState();
            }
            done = true;
        });
        // Polls up to 200 times at 20 ms, about 4 seconds, until the other connection is seen
        // waiting on a lock.
        for (int look = 0; look < 200 && !sawWaiting; ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Within a transaction PostgreSQL keeps one statistics snapshot, so it is cleared to
            // make each read of pg_stat_activity current.
            Db().scalar("SELECT pg_stat_clear_snapshot()");
            sawWaiting = Db().scalar("SELECT wait_event_type = 'Lock' FROM pg_stat_activity WHERE pid = ?",
                                     {otherPid})
                             .toBool();
        }
        // The insert has not finished while the rebuild holds its locks.
        EXPECT_FALSE(done.load());
    });
    // Joined after Run returns, once the waiting insert has gone through or failed.
    writer.join();
    EXPECT_TRUE(sawWaiting);
    // 23503 is PostgreSQL's foreign key violation.
    EXPECT_EQ(otherError, "23503"); // its client type went with the rebuild
    EXPECT_EQ(count("JBClient"), 0);
}

TEST_F(RebuildTest, TheBoxesAndWhoMayRebuild)
{
    TfrmSysTemReset w;
    w.show();
    // The opening box starts disabled because the base is not kept.
    EXPECT_FALSE(w.chkKeepFirst->isEnabled());
    tick(w.chkKeepBase, true);
    // Ticking the base enables the opening box and ticks it.
    EXPECT_TRUE(w.chkKeepFirst->isEnabled());
    EXPECT_TRUE(w.chkKeepFirst->isChecked());
    tick(w.chkKeepFirst, false);
    tick(w.chkKeepUser, true); // re-ticks the opening data while the base is kept
    EXPECT_TRUE(w.chkKeepFirst->isChecked());
    // Unticking the base both disables and unticks the opening box.
    tick(w.chkKeepBase, false);
    EXPECT_FALSE(w.chkKeepFirst->isEnabled());
    EXPECT_FALSE(w.chkKeepFirst->isChecked());

    const QMap<QString, int> before = everyCount();
    // Answering No to the confirmation question must leave every count unchanged.
    prompts->answer(prompt::Answer::No);
    ASSERT_TRUE(click(w.btnStart));
    EXPECT_TRUE(prompts->shown("系统重建将删除所有单据,往来帐,确实要系统重建吗?"));
    EXPECT_EQ(everyCount(), before);

    prompts->clear();
    // As the clerk the rebuild is refused before any question, so the Yes answer stays unused and
    // the purchase order survives.
    loginAsClerk();
    prompts->answer(prompt::Answer::Yes);
    ASSERT_TRUE(click(w.btnStart));
    EXPECT_EQ(prompts->texts(), QStringList{"只有系统管理员才拥有此功能！"});
    EXPECT_EQ(count("JHOrder"), 1);
}

} // namespace

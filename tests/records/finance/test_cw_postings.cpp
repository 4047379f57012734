// The postings of other expenses, other income and transfers through their
// windows over the real server: each document's posting matrix, money moved
// exactly once whatever another workstation did first or does meanwhile,
// and a transfer that moves both of its accounts or neither.
#include "tests/records/finance/FinanceTest.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/OtherSession.h"
#include "tests/support/TestServer.h"
#include <chrono>

namespace {

// Another workstation: a screen and a session of its own on the account
// set, the default connection while it acts.
class Workstation {
public:
    explicit Workstation(const QString& db) : m_conn("workstation 2")
    {
        EXPECT_TRUE(m_conn.open(testserver::params(db)));
        area.resize(1000, 700);
        area.show();
    }
    QMdiArea area;
    void act(const std::function<void()>& fn)
    {
        Connection* mine = DefaultConnection();
        SetDefaultConnection(&m_conn);
        fn();
        SetDefaultConnection(mine);
    }

private:
    Connection m_conn;
};

} // namespace

// Each document saved in its window, then audited, un-audited, audited
// again and reversed: every balance moves as tabled, every step holds the
// books check.
TEST_F(FinanceTest, PostingMatrixOfTheThreeDocuments)
{
    {
        auto* w = open<TfrmCWExpense>();
        ASSERT_FALSE(saveItems(w, "9001", {{"房租", "100"}, {"水电费", "20.5"}}).isEmpty()) << lastShown().toStdString();
        RunPostingMatrix(*prompts, accountBalances(), {"other expense of 120.5 from A1", w, {{"A1", -120.5}}});
        w->close();
    }
    {
        auto* w = open<TfrmCWIncome>();
        ASSERT_FALSE(saveItems(w, "9002", {{"利息收入", "60.25"}}).isEmpty()) << lastShown().toStdString();
        RunPostingMatrix(*prompts, accountBalances(), {"other income of 60.25 into A2", w, {{"A2", 60.25}}});
        w->close();
    }
    {
        auto* w = open<TfrmCWBank>();
        ASSERT_FALSE(saveTransfers(w, {{"A1", "A2", "300"}, {"A2", "A1", "50"}}).isEmpty()) << lastShown().toStdString();
        RunPostingMatrix(*prompts, accountBalances(),
                         {"transfers A1 to A2 300 and A2 to A1 50", w, {{"A1", -250}, {"A2", 250}}});
        w->close();
    }
}

// What the window shows and stores after an audit, a reversal and the red
// copy: the red document carries every line negated and names its source.
TEST_F(FinanceTest, ARedCopyNegatesEveryLineAndIsShown)
{
    auto* w = open<TfrmCWBank>();
    const QString no = saveTransfers(w, {{"A1", "A2", "100"}, {"A2", "A1", "30"}, {"A1", "A2", "5"}});
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    EXPECT_EQ(w->suidbAmount->text().toDouble(), 135);
    trigger(w, "bCheck");
    EXPECT_EQ(account("A1"), 1000 - 75);
    EXPECT_EQ(account("A2"), 5000 + 75);
    reverse(w);
    const QString red = w->dtsMain->value("OrderNo").toString();
    EXPECT_NE(red, no);
    EXPECT_EQ(account("A1"), 1000);
    EXPECT_EQ(account("A2"), 5000);
    EXPECT_EQ(Db().scalar("SELECT RedFlag || '|' || CheckFlag || '|' || Memo || '|' || trim_scale(Amount) FROM CWBank "
                          "WHERE OrderNo = ?",
                          {red})
                  .toString(),
              "1|1|冲红单据[" + no + "]|-135");
    EXPECT_EQ(Db().scalar("SELECT string_agg(OutRePayType || '>' || InRePayType || ':' || trim_scale(Amount), ',' "
                          "ORDER BY SerialNo) FROM CWBankDetail WHERE OrderNo = ?",
                          {red})
                  .toString(),
              "A1>A2:-100,A2>A1:-30,A1>A2:-5");
    EXPECT_EQ(shownLines(w), (QStringList{"备用金>建设银行:-100", "建设银行>备用金:-30", "备用金>建设银行:-5"}));
    EXPECT_EQ(num("SELECT HasRed FROM CWBank WHERE OrderNo = ?", {no}), 1);
    // Neither the reversed document nor its red copy goes back or forth again.
    EXPECT_FALSE(w->bUnCheck->isEnabled());
    EXPECT_TRUE(BooksBreaks(Db()).isEmpty()) << BooksBreaks(Db()).toStdString();
}

// A workstation acts on the document as it loaded it while another has
// already audited, un-audited or reversed it: refused, and the money moved
// once, by the other.
TEST_F(FinanceTest, AStaleWindowNeverMovesMoneyAgain)
{
    using Step = void (*)(FinanceTest*, TfrmCWDocument*);
    const Step audit = [](FinanceTest*, TfrmCWDocument* w) { trigger(w, "bCheck"); };
    const Step unAudit = [](FinanceTest*, TfrmCWDocument* w) { trigger(w, "bUnCheck"); };
    const Step red = [](FinanceTest* t, TfrmCWDocument* w) { t->reverse(w); };
    const struct Case {
        const char* name;
        bool audited; // the document's state when both windows loaded it
        Step there, here;
        bool english;
        const char* refusal;
        double moved; // A1's move by the other workstation
    } cases[] = {
        {"audited twice", false, audit, audit, false, "该单已审核，不能再次审核。", -100},
        {"un-audited twice", true, unAudit, unAudit, false, "该单未审核，不能反审核。", 100},
        {"un-audited twice, English build", true, unAudit, unAudit, true,
         "The bill has not been audited,it can not be unaudited!", 100},
        {"reversed once un-audited elsewhere", true, unAudit, red, false, "该单未审核，不能冲红。", 100},
        {"reversed once un-audited elsewhere, English build", true, unAudit, red, true,
         "The bill has not been audited,it can not be invalided!", 100},
        {"un-audited once reversed elsewhere", true, red, unAudit, false, "该单已冲红，不能再次冲红。", 100},
        {"un-audited once reversed elsewhere, English build", true, red, unAudit, true,
         "The bill has invalied,it can not be invalied again!", 100},
        {"reversed twice", true, red, red, false, "该单已冲红，不能再次冲红。", 100},
    };
    Workstation other(dbName);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build::setEnglish(c.english);
        Db().execScript("DELETE FROM CWBankDetail; DELETE FROM CWBank; UPDATE JBAccountDetail SET Amount = BeginAmount");
        auto* here = open<TfrmCWBank>();
        ASSERT_FALSE(saveTransfers(here, {{"A1", "A2", "100"}}).isEmpty()) << lastShown().toStdString();
        if (c.audited)
            trigger(here, "bCheck");
        const double a1 = account("A1"), a2 = account("A2");
        TfrmCWBank* there = nullptr;
        other.act([&] {
            there = new TfrmCWBank;
            there->showInMdi(&other.area);
            settle();
            contextMenu(there->pnlMain, tx("第一单", "First"), QPoint(5, 5));
            prompts->clear();
            c.there(this, there);
            EXPECT_TRUE(prompts->texts().size() <= 1 && !lastShown().contains(tx("不能", "not"))) << lastShown().toStdString();
        });
        prompts->clear();
        c.here(this, here);
        EXPECT_EQ(lastShown(), QString::fromUtf8(c.refusal));
        EXPECT_DOUBLE_EQ(account("A1") - a1, c.moved);
        EXPECT_DOUBLE_EQ(account("A2") - a2, -c.moved);
        EXPECT_TRUE(BooksBreaks(Db()).isEmpty()) << BooksBreaks(Db()).toStdString();
        for (auto* w : {static_cast<TfrmCWDocument*>(here), static_cast<TfrmCWDocument*>(there)}) {
            w->bSave->setEnabled(false);
            w->close();
        }
        settle();
    }
}

// Another workstation holds the document while it un-audits, reverses or
// audits it; this one's step waits for it, then reads the flags again under
// the lock and refuses: money never moves back that was never posted, nor
// returns twice.
TEST_F(FinanceTest, AStepWaitingOnAnotherWorkstationReadsTheFlagsAgain)
{
    const struct Case {
        const char* name;
        bool audited;
        const char* elsewhere; // the other workstation's step, %1 the number
        const char* here;      // bCheck, bUnCheck or red
        const char* refusal;
        double moved;          // A1's move by the other workstation
    } cases[] = {
        {"reversal waits for an un-audit", true,
         "SELECT P_PostCWDocument('CWBank', '%1', -1); UPDATE CWBank SET CheckFlag = 0, CheckMan = '' WHERE OrderNo = '%1'",
         "red", "该单未审核，不能冲红。", 100},
        {"un-audit waits for a reversal", true,
         "INSERT INTO CWBank (OrderNo, OrderDate, CheckFlag, RedFlag, Amount) VALUES ('R%1', now(), 1, 1, -100); "
         "INSERT INTO CWBankDetail (OrderNo, SerialNo, OutRePayType, InRePayType, Amount) VALUES ('R%1', 1, 'A1', 'A2', -100); "
         "SELECT P_PostCWDocument('CWBank', 'R%1', 1); UPDATE CWBank SET HasRed = 1 WHERE OrderNo = '%1'",
         "bUnCheck", "该单已冲红，不能再次冲红。", 100},
        {"audit waits for an audit", false,
         "SELECT P_PostCWDocument('CWBank', '%1', 1); UPDATE CWBank SET CheckFlag = 1, CheckMan = '王五' WHERE OrderNo = '%1'",
         "bCheck", "该单已审核，不能再次审核。", -100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().execScript("DELETE FROM CWBankDetail; DELETE FROM CWBank; UPDATE JBAccountDetail SET Amount = BeginAmount");
        auto* w = open<TfrmCWBank>();
        const QString no = saveTransfers(w, {{"A1", "A2", "100"}});
        ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
        if (c.audited)
            trigger(w, "bCheck");
        const double a1 = account("A1");
        OtherSession elsewhere(dbName, [&](Connection& conn) {
            conn.exec("SELECT 1 FROM CWBank WHERE OrderNo = ? FOR UPDATE", {no});
            conn.execScript(QString::fromUtf8(c.elsewhere).replace("%1", no));
        });
        prompts->clear();
        if (QString(c.here) == "red")
            reverse(w);
        else
            trigger(w, c.here);
        elsewhere.release();
        EXPECT_EQ(lastShown(), QString::fromUtf8(c.refusal));
        EXPECT_DOUBLE_EQ(account("A1") - a1, c.moved);
        EXPECT_DOUBLE_EQ(account("A1") + account("A2"), 6000);
        EXPECT_TRUE(BooksBreaks(Db()).isEmpty()) << BooksBreaks(Db()).toStdString();
        w->bSave->setEnabled(false);
        w->close();
        settle();
    }
}

// A transfer whose second line names no account (stored by another
// program) is refused at audit and neither line's accounts move.
TEST_F(FinanceTest, ATransferMovesBothAccountsOrNeither)
{
    Db().execScript(R"(
        INSERT INTO CWBank (OrderNo, OrderDate, Operator, Amount) VALUES ('YH9001', now(), '李四', 150);
        INSERT INTO CWBankDetail (OrderNo, SerialNo, OutRePayType, OutRePayName, InRePayType, InRePayName, Amount)
            VALUES ('YH9001', 1, 'A1', '备用金', 'A2', '建设银行', 100), ('YH9001', 2, 'A2', '建设银行', NULL, NULL, 50);
    )");
    auto* w = open<TfrmCWBank>();
    contextMenu(w->pnlMain, "第一单", QPoint(5, 5));
    ASSERT_EQ(w->dtsMain->value("OrderNo").toString(), "YH9001");
    prompts->clear();
    trigger(w, "bCheck");
    EXPECT_EQ(lastShown(), "结算帐户不能为空！ ");
    EXPECT_EQ(account("A1"), 1000);
    EXPECT_EQ(account("A2"), 5000);
    EXPECT_EQ(num("SELECT CheckFlag FROM CWBank WHERE OrderNo = 'YH9001'"), 0);
}

// A transfer's lines stored with its number in another case (by another
// program, or before its header took the number in another case) carry the
// header's own bytes: its audit moves both accounts, its un-audit takes them
// back, and the books check holds at each step. Another number is still
// refused while lines name the old one.
TEST_F(FinanceTest, ATransfersLinesCarryItsNumberAsTheHeaderSpellsIt)
{
    const struct Case {
        const char* name;
        const char* stored; // after the header YHé7 and its line 1 ('yhÉ7', A1 to A2, 100)
        const char* spelled; // the header's number at the end
    } cases[] = {
        {"a line saved in another case", "", "YHé7"},
        {"a second line, then renamed in yet another case",
         "INSERT INTO CWBankDetail (OrderNo, SerialNo, OutRePayType, InRePayType, Amount) VALUES ('YHÉ7', 2, 'A2', 'A1', 30); "
         "UPDATE CWBankDetail SET OrderNo = 'yhé7' WHERE SerialNo = 2",
         "YHé7"},
        {"the header renumbered in another case", "UPDATE CWBank SET OrderNo = 'yHÉ7'", "yHÉ7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().execScript(QString::fromUtf8(R"(
            DELETE FROM CWBankDetail; DELETE FROM CWBank; UPDATE JBAccountDetail SET Amount = BeginAmount;
            INSERT INTO CWBank (OrderNo, OrderDate, Operator, Amount) VALUES ('YHé7', now(), '李四', 100);
            INSERT INTO CWBankDetail (OrderNo, SerialNo, OutRePayType, OutRePayName, InRePayType, InRePayName, Amount)
                VALUES ('yhÉ7', 1, 'A1', '备用金', 'A2', '建设银行', 100);
        )") + QString::fromUtf8(c.stored));
        EXPECT_EQ(Db().scalar("SELECT string_agg(DISTINCT d.OrderNo || '=' || h.OrderNo, ',') FROM CWBankDetail d "
                              "JOIN CWBank h ON CAST(h.OrderNo AS text) = CAST(d.OrderNo AS text)")
                      .toString(),
                  QString::fromUtf8(c.spelled) + "=" + QString::fromUtf8(c.spelled));
        EXPECT_EQ(num("SELECT count(*) FROM CWBankDetail"), num("SELECT count(*) FROM V_AccountMove WHERE OrderKind = 'CWBank'") / 2);
        const double moved = num("SELECT sum(Amount) FROM CWBankDetail WHERE OutRePayType = 'A1'")
                             - num("SELECT coalesce(sum(Amount), 0) FROM CWBankDetail WHERE OutRePayType = 'A2'");
        auto* w = open<TfrmCWBank>();
        contextMenu(w->pnlMain, "第一单", QPoint(5, 5));
        ASSERT_EQ(w->dtsMain->value("OrderNo").toString(), QString::fromUtf8(c.spelled));
        trigger(w, "bCheck");
        EXPECT_EQ(account("A1"), 1000 - moved);
        EXPECT_EQ(account("A2"), 5000 + moved);
        EXPECT_TRUE(BooksBreaks(Db()).isEmpty()) << BooksBreaks(Db()).toStdString();
        trigger(w, "bUnCheck");
        EXPECT_EQ(account("A1"), 1000);
        EXPECT_EQ(account("A2"), 5000);
        EXPECT_TRUE(BooksBreaks(Db()).isEmpty()) << BooksBreaks(Db()).toStdString();
        w->close();
        settle();
    }
    EXPECT_THROW(Db().execScript("UPDATE CWBank SET OrderNo = 'YH8'"), DbError);
    EXPECT_EQ(Db().scalar("SELECT string_agg(OrderNo, ',') FROM CWBankDetail").toString(), QString::fromUtf8("yHÉ7"));
}

// A reversal refused inside its transaction (its red number is taken)
// keeps the reversed document shown, its money where it was and the
// numbering unchanged.
TEST_F(FinanceTest, AFailedReversalKeepsTheSourceShown)
{
    auto* w = open<TfrmCWExpense>();
    const QString no = saveItems(w, "9001", {{"房租", "100"}});
    ASSERT_EQ(no, "FY0001") << lastShown().toStdString();
    trigger(w, "bCheck");
    Db().exec("INSERT INTO CWExpense (OrderNo, OrderDate) VALUES ('FY0002', now())");
    const double counter = num("SELECT OrderNo FROM JBBill WHERE BillName = 'CWExpense'");
    prompts->clear();
    reverse(w);
    EXPECT_EQ(lastShown(), "单据保存失败！失败原因：单号不允许重复，而您输入的单号已经存在。");
    EXPECT_EQ(w->dbOrderNo->text(), no);
    EXPECT_EQ(shownLines(w), QStringList{"房租:100"});
    EXPECT_EQ(num("SELECT HasRed FROM CWExpense WHERE OrderNo = ?", {no}), 0);
    EXPECT_EQ(num("SELECT count(*) FROM CWExpenseDetail WHERE Amount < 0"), 0);
    EXPECT_EQ(num("SELECT OrderNo FROM JBBill WHERE BillName = 'CWExpense'"), counter);
    EXPECT_EQ(account("A1"), 900);
}

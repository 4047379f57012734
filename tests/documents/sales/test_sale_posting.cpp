// The postings of the sales order and return by settlement type (audit,
// un-audit, audit again, red reversal), the un-audit refusals read under the
// row lock, and the negative-stock refusal between two workstations.
#include "core/documents/OrderPosting.h"
#include "tests/documents/sales/SalesTest.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingMatrix.h"
#include "tests/support/UnAuditRace.h"

namespace {

// Needs nothing beyond SalesTest; the fixture's seed is the starting state of every test here.
class SalePostingTest : public SalesTest {};

const std::vector<PostingBalance>& balances()
{
    // Each named balance is re-read around each posting step. "delivered" leaves out XS'9, the
    // source order the returns test seeds already 10 delivered, so only the matrix documents move
    // it. "returned" includes XS'9, because returns made from it raise its ReturnQty.
    static const std::vector<PostingBalance> b{
        {"stock", "SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1' AND StoreNo = 'K''1'"},
        {"cost", "SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G''1'"},
        {"NeedRecive", "SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C''1'"},
        {"advance", "SELECT AdvanceAmount FROM JBClient WHERE ClientNo = 'C''1'"},
        {"account", "SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A''1'"},
        {"delivered", "SELECT sum(OutStoreQty) FROM XSOrderDetail WHERE OrderNo <> 'XS''9'"},
        {"returned", "SELECT sum(ReturnQty) FROM XSOrderDetail"},
        {"return progress", "SELECT sum(OutStoreQty) FROM XSReOrderDetail"},
        {"notes paid", "SELECT sum(PayAmount) FROM CKXSCheck"},
    };
    return b;
}

} // namespace

TEST_F(SalePostingTest, OrdersPostByTheMatrix)
{
    // Each of the four settlement types posts 5 of G'1 at 3, which is 15 at cost 2. Only type 2
    // carries the advance of 8.
    order("XS'0", 0, {{"G'1", 5, 3}});
    order("XS'1", 1, {{"G'1", 5, 3}});
    order("XS'2", 2, {{"G'1", 5, 3}}, 8);
    order("XS'3", 3, {{"G'1", 5, 3}});
    // Worked from the fixture: type 1 takes 5 out of stock and adds 15 to what C'1 owes. Type 2
    // books the advance of 8 to both the client and A'1. Type 3 takes the stock and pays 15 into
    // A'1 through a paid note. Type 0 moves nothing.
    const std::vector<PostingMatrixDocument> rows{
        {"XSOrder 0", "XS'0", {}},
        {"XSOrder 1",
         "XS'1",
         {{"stock", -5}, {"NeedRecive", 15}, {"delivered", 5}, {"rows CKXSCheck", 1}, {"rows CKXSCheckDetail", 1}}},
        {"XSOrder 2", "XS'2", {{"advance", 8}, {"account", 8}, {"rows XSReceive", 1}}},
        {"XSOrder 3",
         "XS'3",
         {{"stock", -5}, {"account", 15}, {"delivered", 5}, {"notes paid", 15}, {"rows CKXSCheck", 1},
          {"rows CKXSCheckDetail", 1}, {"rows XSReceive", 1}, {"rows XSReceiveDetail", 1}}},
    };
    // The callback opens each document in the order window for the matrix to drive.
    RunPostingMatrix(*prompts, balances(), rows, [this](const QString& no) { return open<TfrmSaleOrder>(no); });
    // Only the type 1 and type 3 orders produce delivery notes, and their memos name the order and
    // the method. Their CollateType values differ, 0 against 1.
    EXPECT_EQ(text("SELECT string_agg(Memo || '/' || InOutTypeNo || '/' || CollateType, '|' ORDER BY OrderNo) "
                   "FROM CKXSCheck WHERE coalesce(RedFlag, 0) = 0"),
              "由销售订单《XS'1》的<清货>方式生成/1/0|由销售订单《XS'3》的<货款结清>方式生成/1/1");
    // The advance receipt, PayType 2, comes only from XS'2, for its 8.
    EXPECT_EQ(text("SELECT Memo || '/' || PayType || '/' || Amount::numeric(18,2) FROM XSReceive "
                   "WHERE PayType = 2 AND coalesce(RedFlag, 0) = 0"),
              "由销售订单《XS'2》的<预收>方式生成/2/8.00");
    // The delivery carries goods out at their cost.
    EXPECT_EQ(text("SELECT string_agg(d.CKPrice::numeric(18,2) || '/' || d.CKAmount::numeric(18,2), '|') "
                   "FROM CKXSCheckDetail d JOIN CKXSCheck c ON c.OrderNo = d.OrderNo WHERE coalesce(c.RedFlag, 0) = 0"),
              "2.00/10.00|2.00/10.00");
    // Every red memo names the red copy, the advance's too.
    EXPECT_EQ(text("SELECT Memo FROM XSReceive WHERE PayType = 2 AND RedFlag = 1"),
              "由冲红销售订单《" + text("SELECT OrderNo FROM XSOrder WHERE RedFlag = 1 AND SettleTypeFlag = 2")
                  + "》的<预收>方式生成");
    // A sale never sets LastBuyPrice, which the seed leaves null.
    EXPECT_TRUE(scalar("SELECT LastBuyPrice FROM JBGoods WHERE GoodsNo = 'G''1'").isNull());
    // After the matrix, every order, type 0 included, is marked HasRed.
    EXPECT_EQ(text("SELECT string_agg(OrderNo, '|' ORDER BY OrderNo) FROM XSOrder WHERE HasRed = 1"),
              "XS'0|XS'1|XS'2|XS'3");
}

TEST_F(SalePostingTest, ReturnsPostByTheMatrix)
{
    // XS'9 is stored already audited, with all 10 units delivered and none returned, so returns
    // made from it can count against it.
    Db().exec("INSERT INTO XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, SettleTypeFlag, CheckFlag, Amount) "
              "VALUES ('XS''9', '2026-02-01', 'C''1', 'K''1', 0, 1, 30)");
    Db().exec("INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, OutStoreQty, ReturnQty) "
              "VALUES ('XS''9', 1, 'G''1', 10, 3, 30, 10, 0)");
    document("XSReOrder", "XT'0", 0, {{"G'1", 5, 3}});
    document("XSReOrder", "XT'1", 1, {{"G'1", 5, 3}});
    document("XSReOrder", "XT'2", 2, {{"G'1", 5, 3}}, 8);
    document("XSReOrder", "XT'3", 3, {{"G'1", 5, 3}});
    // XT'4 returns 4 at 3 as type 1, so what C'1 owes drops by 12.
    document("XSReOrder", "XT'4", 1, {{"G'1", 4, 3}}, 0, "XS'9");
    // XT'5 returns 3 at 3 as type 3, so 9 is paid back out of A'1.
    document("XSReOrder", "XT'5", 3, {{"G'1", 3, 3}}, 0, "XS'9");
    // Each delta is the mirror of the order's: stock comes back in, and the client and account
    // amounts go down.
    const std::vector<PostingMatrixDocument> rows{
        {"XSReOrder 0", "XT'0", {}},
        {"XSReOrder 1",
         "XT'1",
         {{"stock", 5}, {"NeedRecive", -15}, {"return progress", 5}, {"rows CKXSCheck", 1}, {"rows CKXSCheckDetail", 1}}},
        {"XSReOrder 2", "XT'2", {{"advance", -8}, {"account", -8}, {"rows XSReceive", 1}}},
        {"XSReOrder 3",
         "XT'3",
         {{"stock", 5}, {"account", -15}, {"return progress", 5}, {"notes paid", -15}, {"rows CKXSCheck", 1},
          {"rows CKXSCheckDetail", 1}, {"rows XSReceive", 1}, {"rows XSReceiveDetail", 1}}},
        {"XSReOrder 1 from an order",
         "XT'4",
         {{"stock", 4}, {"NeedRecive", -12}, {"return progress", 4}, {"returned", 4}, {"rows CKXSCheck", 1},
          {"rows CKXSCheckDetail", 1}}},
        {"XSReOrder 3 from an order",
         "XT'5",
         {{"stock", 3}, {"account", -9}, {"return progress", 3}, {"returned", 3}, {"notes paid", -9},
          {"rows CKXSCheck", 1}, {"rows CKXSCheckDetail", 1}, {"rows XSReceive", 1}, {"rows XSReceiveDetail", 1}}},
    };
    // Return documents are driven through the return window.
    RunPostingMatrix(*prompts, balances(), rows, [this](const QString& no) { return open<TfrmSaleReturnOrder>(no); });
    // The return's receipt reads as goods returned by the client, at cost.
    EXPECT_EQ(text("SELECT string_agg(c.InOutTypeNo || '/' || c.Memo || '/' || d.CKPrice::numeric(18,2), '|') "
                   "FROM CKXSCheck c JOIN CKXSCheckDetail d ON d.OrderNo = c.OrderNo "
                   "WHERE c.BillOrderNo = 'XT''1' AND coalesce(c.RedFlag, 0) = 0"),
              "2/由销售退回单《XT'1》的<清货>方式生成/2.00");
    // The three receipts are negative: the advance of 8 from XT'2, then 15 from XT'3 and 9 from
    // XT'5.
    EXPECT_EQ(text("SELECT string_agg(PayType || '/' || Amount::numeric(18,2), '|' ORDER BY OrderNo) FROM XSReceive "
                   "WHERE coalesce(RedFlag, 0) = 0"),
              "2/-8.00|1/-15.00|1/-9.00");
    // Goods taken back at cost 2 leave the cost price at 2.
    EXPECT_EQ(scalar("SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G''1'").toDouble(), 2);
}

// Un-audit refused, everything left as the audit made it.
TEST_F(SalePostingTest, UnAuditRefusals)
{
    struct Case {
        QString table;
        int type;
        // Runs between the audit and the un-audit, given the document number and the generated
        // delivery note's number, which is empty when none was made.
        std::function<void(const QString& no, const QString& note)> meanwhile;
        QString refusal; // %1: the generated note's number
    };
    // Raises the delivered quantity by 2, passing 3 for a return (XT prefix) and 2 for an order.
    const auto delivered = [](const QString& no, const QString&) {
        Db().exec("SELECT P_UpdateJXOrderFinishi(?, 1, 2, 0, ?)",
                  {no, no.startsWith("XT") ? 3 : 2});
    };
    const QList<Case> cases{
        {"XSOrder", 0, delivered, "该单已出库，不能反审核！"},
        {"XSOrder", 2, delivered, "该单已出库，不能反审核！"},
        {"XSReOrder", 0, delivered, "该单已出库，不能反审核！"},
        {"XSReOrder", 2, delivered, "该单已出库，不能反审核！"},
        {"XSOrder", 1,
         [](const QString&, const QString& note) {
             // Any payment on the generated note makes it count as settled.
             Db().exec("UPDATE CKXSCheck SET PayAmount = 5 WHERE OrderNo = ?", {note});
         },
         "该单生成的单据《%1》已结款，不能反审核！"},
        {"XSOrder", 3,
         [](const QString&, const QString& note) {
             // An adjustment counts as settlement just as a payment does.
             Db().exec("UPDATE CKXSCheck SET AdjustAmount = 1 WHERE OrderNo = ?", {note});
         },
         "该单生成的单据《%1》已结款，不能反审核！"},
        {"XSReOrder", 3,
         [](const QString&, const QString& note) {
             Db().exec("UPDATE CKXSCheck SET PayAmount = 1 WHERE OrderNo = ?", {note});
         },
         "该单生成的单据《%1》已结款，不能反审核！"},
        // The goods a 清货 return took in were sold meanwhile.
        {"XSReOrder", 1,
         [](const QString&, const QString&) {
             // The return of 5 raised G'3 from 10 to 15, and this sale takes all 15. Taking the 5
             // back out on un-audit would then go below zero, so the refusal reports a current
             // stock of 0.
             double left = 0;
             DataSet none;
             OrderPosting("frmCKXSOrder", none).InOutCurrStock("G'3", "K'1", 15, 1, 1, left);
         },
         "单据保存失败！失败原因：商品\"扳'手\" 的出库数量可能使库存变为负数！该商品当前库存为0\n\n"
         "如果允许负库存，请在帐套参数中设置。"},
    };
    // Joins stock, client balances, the account, note and receipt counts, and each document's flag
    // and links into one string, so any partial change left by a refused un-audit shows up.
    const QString snapshot =
        "SELECT (SELECT string_agg(GoodsNo || '=' || Quantity, ',' ORDER BY GoodsNo) FROM CKCurrStore) || '|' || "
        "(SELECT coalesce(NeedRecive, 0) || '/' || coalesce(AdvanceAmount, 0) FROM JBClient WHERE ClientNo = 'C''1') "
        "|| '|' || (SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A''1') || '|' || "
        "(SELECT count(*) FROM CKXSCheck) || '/' || (SELECT count(*) FROM XSReceive) || '|' || "
        "(SELECT string_agg(CheckFlag || coalesce(CKXSCheckOrderNO, '') || '/' || coalesce(XSReceiveOrderNO, ''), ',') "
        "FROM (SELECT CheckFlag, CKXSCheckOrderNO, XSReceiveOrderNO FROM XSOrder UNION ALL "
        "SELECT CheckFlag, CKXSCheckOrderNO, XSReceiveOrderNO FROM XSReOrder) t)";
    for (const Case& c : cases) {
        SCOPED_TRACE((c.table + " " + QString::number(c.type)).toStdString());
        // Every case starts clean, with G'3 back at 10.
        Db().execScript("DELETE FROM XSOrderDetail; DELETE FROM XSOrder; DELETE FROM XSReOrderDetail; "
                        "DELETE FROM XSReOrder; DELETE FROM CKXSCheckDetail; DELETE FROM CKXSCheck; "
                        "DELETE FROM XSReceiveDetail; DELETE FROM XSReceive; "
                        "UPDATE CKCurrStore SET Quantity = 10 WHERE GoodsNo = 'G''3';");
        const QString no = c.table == "XSOrder" ? "XS'1" : "XT'1";
        // The advance of 8 only matters for type 2.
        document(c.table, no, c.type, {{"G'3", 5, 6}}, 8);
        // The return window is held through the TfrmSaleOrder pointer it converts to.
        TfrmSaleOrder* w = c.table == "XSOrder" ? open(no) : open<TfrmSaleReturnOrder>(no);
        prompts->clear();
        trigger(w, "bCheck");
        // The audit must succeed before the un-audit can be tried, so a failure stops here with
        // the prompts shown.
        ASSERT_EQ(scalar("SELECT CheckFlag FROM " + c.table).toInt(), 1) << prompts->texts().join("\n").toStdString();
        const QString note = scalar("SELECT coalesce(CKXSCheckOrderNO, '') FROM " + c.table).toString();
        c.meanwhile(no, note);
        const QString before = scalar(snapshot).toString();
        prompts->clear();
        trigger(w, "bUnCheck");
        EXPECT_EQ(prompts->texts(), QStringList{c.refusal.contains("%1") ? c.refusal.arg(note) : c.refusal});
        EXPECT_EQ(scalar(snapshot).toString(), before);
        trigger(w, "bQuit");
    }
}

// Two workstations audit two 清货 orders for the last unit: the second waits
// on the stock row, then gets the negative-stock text and posts nothing.
TEST_F(SalePostingTest, TheLastUnitGoesToOneWorkstation)
{
    // G'3 has a single unit in stock, and both orders want it.
    order("XS'1", 1, {{"G'3", 1, 6}});
    order("XS'2", 1, {{"G'3", 1, 6}});
    TfrmSaleOrder* w = open("XS'2");
    // The other workstation audits XS'1 through the same services on its own
    // connection and keeps its transaction open until this one waits.
    OtherSession other(dbName, [](Connection& c) {
        // Locks XS'1's row, takes the unit through the stock procedure, then marks XS'1 audited,
        // all inside one open transaction.
        c.exec("SELECT 1 FROM XSOrder WHERE OrderNo = 'XS''1' FOR UPDATE");
        c.exec("SELECT * FROM P_InOutCurrStock('G''3', 'K''1', 1, 1, 1)");
        c.exec("UPDATE XSOrder SET CheckFlag = 1 WHERE OrderNo = 'XS''1'");
    });
    prompts->clear();
    // This audit waits on the stock row the other session holds, then reads 0 left.
    trigger(w, "bCheck");
    // The other session must have held its transaction until this audit waited.
    EXPECT_TRUE(other.release());
    EXPECT_EQ(prompts->texts(),
              QStringList{"单据保存失败！失败原因：商品\"扳'手\" 的出库数量可能使库存变为负数！该商品当前库存为0\n\n"
                          "如果允许负库存，请在帐套参数中设置。"});
    EXPECT_EQ(text("SELECT string_agg(OrderNo || '=' || CheckFlag || coalesce(CKXSCheckOrderNO, ''), ',' ORDER BY OrderNo) "
                   "FROM XSOrder"),
              "XS'1=1,XS'2=0");
    // Only the other session's unit left the stock. It wrote no note and no client amount, so the
    // count stays 0 and 10.5 is unchanged.
    EXPECT_EQ(scalar("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''3'").toDouble(), 0);
    EXPECT_EQ(scalar("SELECT count(*) FROM CKXSCheck").toInt(), 0);
    EXPECT_EQ(scalar("SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C''1'").toDouble(), 10.5);
}

// An un-audit of a type 0 order and a delivery raising OutStoreQty under the
// order's row lock: never both.
TEST_F(SalePostingTest, UnAuditAndADeliveryNeverBothSucceed)
{
    // The table, number, delivery statement adding 5 to OutStoreQty, the query reading it, the
    // delivered figure 5 and the refusal text describe the race. The callback rebuilds an audited
    // type 0 order before each run.
    RunUnAuditRace(*prompts, dbName,
                   {"XSOrder", "XS'1", "SELECT P_UpdateJXOrderFinishi('XS''1', 1, 5, 0, 2)",
                    "SELECT OutStoreQty FROM XSOrderDetail", 5, "该单已出库，不能反审核！"},
                   [this] {
                       Db().execScript("DELETE FROM XSOrderDetail; DELETE FROM XSOrder;");
                       order("XS'1", 0, {{"G'1", 5, 3}});
                       TfrmSaleOrder* w = open("XS'1");
                       trigger(w, "bCheck");
                       return w;
                   });
}

// The red copy negates the cost too and starts without progress; its link
// columns name the red twins.
TEST_F(SalePostingTest, ReversalNegatesCostAndResetsProgress)
{
    order("XS'3", 3, {{"G'1", 5, 3}});
    TfrmSaleOrder* w = open("XS'3");
    trigger(w, "bCheck");
    // A return recorded on the original shows whether the red copy copies ReturnQty; it must come
    // out 0.
    Db().exec("UPDATE XSOrderDetail SET ReturnQty = 1 WHERE OrderNo = 'XS''3'");
    // The reversal asks for confirmation, and the answer is yes.
    prompts->answer(prompt::Answer::Yes);
    orderMenu(w, "冲红");
    const QString red = scalar("SELECT OrderNo FROM XSOrder WHERE RedFlag = 1").toString();
    ASSERT_FALSE(red.isEmpty());
    // The window moves on to the red copy.
    EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), red);
    // From 5 at 3 with cost 2, the copy carries -15 and CKAmount -10, and it is finished at once.
    EXPECT_EQ(text("SELECT Memo || '|' || Amount::numeric(18,2) || '|' || SaleAmount::numeric(18,2) || '|' || "
                   "CKAmount::numeric(18,2) || '|' || FinishFlag FROM XSOrder WHERE OrderNo = ?",
                   {red}),
              "冲红单据[XS'3]|-15.00|-15.00|-10.00|1");
    EXPECT_EQ(text("SELECT Quantity::numeric(18,2) || '|' || CKAmount::numeric(18,2) || '|' || OutStoreQty || '|' || "
                   "coalesce(ReturnQty, 0) FROM XSOrderDetail WHERE OrderNo = ?",
                   {red}),
              "-5.00|-10.00|-5.0000|0.0000");
    // The copy's note and receipt are red twins, the receipt negated to -15.
    EXPECT_EQ(text("SELECT n.RedFlag || '|' || n.Memo || '|' || p.Amount::numeric(18,2) || '|' || p.RedFlag "
                   "FROM XSOrder o JOIN CKXSCheck n ON n.OrderNo = o.CKXSCheckOrderNO "
                   "JOIN XSReceive p ON p.OrderNo = o.XSReceiveOrderNO WHERE o.OrderNo = ?",
                   {red}),
              "1|由冲红销售订单《" + red + "》的<货款结清>方式生成|-15.00|1");
}

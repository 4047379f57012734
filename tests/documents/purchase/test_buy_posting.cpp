// The postings of the purchase order and return by settlement type (audit,
// un-audit, audit again, red reversal), the un-audit refusals read under the
// order's row lock, and the red copy.
#include "core/documents/DocumentKinds.h"
#include "core/documents/OrderPosting.h"
#include "tests/documents/purchase/PurchaseTest.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/PostingMatrix.h"
#include "tests/support/UnAuditRace.h"

namespace {

class BuyPostingTest : public PurchaseTest {};

const std::vector<PostingBalance>& balances()
{
    static const std::vector<PostingBalance> b{
        {"stock", "SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1' AND StoreNo = 'K''1'"},
        {"cost", "SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G''1'"},
        {"NeedPay", "SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'S''1'"},
        {"advance", "SELECT AdvanceAmount FROM JBSupplier WHERE SupplierNo = 'S''1'"},
        {"account", "SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A''1'"},
        {"received", "SELECT sum(InStoreQty) FROM JHOrderDetail WHERE OrderNo <> 'JH''9'"},
        {"returned", "SELECT sum(ReturnQty) FROM JHOrderDetail"},
        {"return progress", "SELECT sum(InStoreQty) FROM JHReOrderDetail"},
        {"notes paid", "SELECT sum(PayAmount) FROM CKJHCheck"},
    };
    return b;
}

} // namespace

TEST_F(BuyPostingTest, OrdersPostByTheMatrix)
{
    // Five at 3 (taxed at 10% for type 1) onto ten at 2: cost (20 + 15) / 15.
    const double cost = 35.0 / 15 - 2;
    order("JH'0", 0, {{"G'1", 5, 3}});
    order("JH'1", 1, {{"G'1", 5, 3}}, 0, 10);
    order("JH'2", 2, {{"G'1", 5, 3}}, 8);
    order("JH'3", 3, {{"G'1", 5, 3}});
    const std::vector<PostingMatrixDocument> rows{
        {"JHOrder 0", "JH'0", {}},
        {"JHOrder 1",
         "JH'1",
         {{"stock", 5}, {"cost", cost}, {"NeedPay", 16.5}, {"received", 5}, {"rows CKJHCheck", 1},
          {"rows CKJHCheckDetail", 1}}},
        {"JHOrder 2", "JH'2", {{"advance", 8}, {"account", -8}, {"rows JHPay", 1}}},
        {"JHOrder 3",
         "JH'3",
         {{"stock", 5}, {"cost", cost}, {"account", -15}, {"received", 5}, {"notes paid", 15}, {"rows CKJHCheck", 1},
          {"rows CKJHCheckDetail", 1}, {"rows JHPay", 1}, {"rows JHPayDetail", 1}}},
    };
    RunPostingMatrix(*prompts, balances(), rows, [this](const QString& no) { return open<TfrmBuyOrder>(no); });
    // Memos of the generated documents, the receipt's store and price, the
    // last purchase price (set by the audits, left by un-audit and reversal).
    EXPECT_EQ(text("SELECT string_agg(Memo, '|' ORDER BY OrderNo) FROM CKJHCheck WHERE coalesce(RedFlag, 0) = 0"),
              "由进货订单《JH'1》的<清货>方式生成|由进货订单《JH'3》的<货款结清>方式生成");
    EXPECT_EQ(text("SELECT Memo FROM JHPay WHERE PayType = 2 AND coalesce(RedFlag, 0) = 0"),
              "由进货订单《JH'2》的<预付>方式生成");
    EXPECT_EQ(text("SELECT string_agg(StoreNo || '/' || InOutTypeNo || '/' || CollateType, '|' ORDER BY OrderNo) "
                     "FROM CKJHCheck WHERE coalesce(RedFlag, 0) = 0"),
              "K'1/1/0|K'1/1/1");
    EXPECT_EQ(scalar("SELECT LastBuyPrice FROM JBGoods WHERE GoodsNo = 'G''1'").toDouble(), 3);
    EXPECT_EQ(text("SELECT string_agg(OrderNo, '|' ORDER BY OrderNo) FROM JHOrder WHERE HasRed = 1"),
              "JH'0|JH'1|JH'2|JH'3");
}

// Each goods' last purchase price is the price of its last line (a key typed
// in another case is the same goods), dated by the order, and its cost moves
// in the same posting; goods not bought keep theirs, and an un-audit leaves
// the price as the audit set it.
TEST_F(BuyPostingTest, GoodsTakeTheirLastLinesPriceAsTheLastPurchasePrice)
{
    const QString goods = "SELECT string_agg(GoodsNo || '/' || CostPrice::numeric(18,2) || '/' || "
                          "coalesce(LastBuyPrice::numeric(18,2) || '/' || LastBuyDate::date, '-'), '|' ORDER BY GoodsNo) "
                          "FROM JBGoods";
    // Type 1 onto ten at 2, then type 3 onto what type 1 left.
    const struct {
        int type;
        QString after;
    } cases[] = {{1, "G'1/2.75/4.00/2026-03-01|G'2/7.00/7.00/2026-03-01|G'3/5.00/-"},
                 {3, "G'1/3.00/4.00/2026-03-01|G'2/7.00/7.00/2026-03-01|G'3/5.00/-"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Db().exec("UPDATE JBGoods SET LastBuyPrice = NULL, LastBuyDate = NULL");
        const QString no = "JH'L" + QString::number(c.type);
        order(no, c.type, {{"G'1", 5, 3}, {"G'2", 2, 7}, {"g'1", 5, 4}});
        TfrmBuyOrder* w = open(no);
        trigger(w, "bCheck");
        EXPECT_EQ(text(goods), c.after);
        Db().exec("UPDATE JBGoods SET LastBuyPrice = 9 WHERE GoodsNo = 'G''1'");
        trigger(w, "bUnCheck");
        EXPECT_EQ(scalar("SELECT LastBuyPrice FROM JBGoods WHERE GoodsNo = 'G''1'").toDouble(), 9);
        trigger(w, "bCheck");
    }
}

// The receipt an order's audit generates and the order's progress are its
// lines as stored, audited in its window or without one: each line with
// goods (keyed in another case too, two of one goods) with its prices,
// amounts, unit and memo, valued at its price; a line without goods moves
// nothing and keeps the order open. A line that would take the stock below
// zero is refused naming its goods, and nothing of the audit stays.
TEST_F(BuyPostingTest, TheReceiptAndTheProgressAreTheOrdersStoredLines)
{
    const QString receiptLines =
        "SELECT string_agg(d.SerialNo || '/' || d.GoodsNo || '/' || d.Quantity::float8 || '/' || d.Price::float8 || '/' || "
        "d.CKPrice::float8 || '/' || d.CKAmount::float8 || '/' || d.BuyAmount::float8 || '/' || d.Amount::float8 || '/' || "
        "coalesce(d.Unit, '') || '/' || coalesce(d.Memo, '') || '/' || d.RelatedOrderNo || '/' || d.OrderSerialNo, '|' "
        "ORDER BY d.SerialNo) FROM CKJHCheckDetail d JOIN CKJHCheck h ON h.OrderNo = d.OrderNo WHERE h.BillOrderNo = 'JH''S'";
    const QString receipt = "SELECT Amount::float8 || '/' || CKAmount::float8 || '/' || StoreNo || '/' || SupplierNo || '/' || "
                            "CheckFlag || '/' || Memo FROM CKJHCheck WHERE BillOrderNo = 'JH''S'";
    const QString progress = "SELECT string_agg(SerialNo || '=' || coalesce(InStoreQty, 0)::float8, ',' ORDER BY SerialNo) "
                             "|| '/' || (SELECT FinishFlag || '/' || CKJHCheckOrderNO FROM JHOrder WHERE OrderNo = 'JH''S') "
                             "FROM JHOrderDetail WHERE OrderNo = 'JH''S'";
    const QString stock = "SELECT string_agg(GoodsNo || '=' || Quantity::float8, ',' ORDER BY GoodsNo) FROM CKCurrStore";
    const QString books = "SELECT (" + stock + ") || '|' || (SELECT count(*) FROM CKJHCheck) || '|' || "
                          "(SELECT coalesce(NeedPay, 0)::float8 FROM JBSupplier WHERE SupplierNo = 'S''1') || '|' || "
                          "(SELECT string_agg(coalesce(InStoreQty, 0)::float8::text, ',' ORDER BY SerialNo) "
                          "FROM JHOrderDetail)";
    const struct {
        const char* how;
        std::function<void()> audit;
    } ways[] = {
        {"window", [this] { trigger(open("JH'S"), "bCheck"); }},
        {"no window", [] { DocumentKinds::audit("JHOrder", "JH'S", "系统管理员", QDateTime::currentDateTime()); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        Db().execScript("DELETE FROM JHOrderDetail; DELETE FROM JHOrder; DELETE FROM CKJHCheckDetail; DELETE FROM CKJHCheck; "
                        "DELETE FROM CKCostMemo; UPDATE CKCurrStore SET Quantity = 10; DELETE FROM CKCurrStore WHERE GoodsNo <> 'G''1'; "
                        "UPDATE JBSupplier SET NeedPay = 0;");
        order("JH'S", 1, {{"G'1", 5, 3}, {"g'1", 2, 4}, {"G'2", 1, 7}}, 0, 10);
        Db().execScript("UPDATE JHOrderDetail SET Unit = '盒', Memo = '第''一行' WHERE SerialNo = 1;"
                        "INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Price, BuyAmount, Amount, "
                        "InStoreQty) VALUES ('JH''S', 4, NULL, 'K''1', 3, 2, 6, 6, 0);");
        way.audit();
        EXPECT_EQ(text(receiptLines),
                  "1/G'1/5/3/3/15/15/16.5/盒/第'一行/JH'S/1|2/g'1/2/4/4/8/8/8.8/个//JH'S/2|3/G'2/1/7/7/7/7/7.7/个//JH'S/3");
        EXPECT_EQ(text(receipt), "33/30/K'1/S'1/1/由进货订单《JH'S》的<清货>方式生成");
        const QString note = text("SELECT OrderNo FROM CKJHCheck WHERE BillOrderNo = 'JH''S'");
        EXPECT_EQ(text(progress), "1=5,2=2,3=1,4=0/0/" + note);
        EXPECT_EQ(text(stock), "G'1=17,G'2=1");
        EXPECT_EQ(scalar("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'S''1'").toDouble(), 33);
    }

    // Refused: one unit out of none.
    Db().execScript("DELETE FROM JHOrderDetail; DELETE FROM JHOrder;");
    order("JH'S", 1, {{"G'1", 5, 3}, {"G'3", -1, 5}});
    const QString before = text(books);
    prompts->clear();
    TfrmBuyOrder* w = open("JH'S");
    trigger(w, "bCheck");
    EXPECT_EQ(prompts->texts(), QStringList{"单据保存失败！失败原因：商品\"扳'手\" 的出库数量可能使库存变为负数！该商品当前库存为0\n\n"
                                            "如果允许负库存，请在帐套参数中设置。"});
    EXPECT_EQ(scalar("SELECT CheckFlag FROM JHOrder").toInt(), 0);
    EXPECT_EQ(text(books), before);
}

TEST_F(BuyPostingTest, ReturnsPostByTheMatrix)
{
    // Returned at the cost price, so the cost stays.
    Db().exec("INSERT INTO JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, SettleTypeFlag, CheckFlag, Amount) "
              "VALUES ('JH''9', '2026-02-01', 'S''1', 'K''1', 0, 1, 20)");
    Db().exec("INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, InStoreQty, ReturnQty) "
              "VALUES ('JH''9', 1, 'G''1', 10, 2, 20, 10, 0)");
    document("JHReOrder", "JT'0", 0, {{"G'1", 5, 2}});
    document("JHReOrder", "JT'1", 1, {{"G'1", 5, 2}});
    document("JHReOrder", "JT'2", 2, {{"G'1", 5, 2}}, 8);
    document("JHReOrder", "JT'3", 3, {{"G'1", 5, 2}});
    document("JHReOrder", "JT'4", 1, {{"G'1", 4, 2}}, 0, 0, "JH'9");
    document("JHReOrder", "JT'5", 3, {{"G'1", 3, 2}}, 0, 0, "JH'9");
    const std::vector<PostingMatrixDocument> rows{
        {"JHReOrder 0", "JT'0", {}},
        {"JHReOrder 1",
         "JT'1",
         {{"stock", -5}, {"NeedPay", -10}, {"return progress", 5}, {"rows CKJHCheck", 1}, {"rows CKJHCheckDetail", 1}}},
        {"JHReOrder 2", "JT'2", {{"advance", -8}, {"account", 8}, {"rows JHPay", 1}}},
        {"JHReOrder 3",
         "JT'3",
         {{"stock", -5}, {"account", 10}, {"return progress", 5}, {"notes paid", -10}, {"rows CKJHCheck", 1},
          {"rows CKJHCheckDetail", 1}, {"rows JHPay", 1}, {"rows JHPayDetail", 1}}},
        {"JHReOrder 1 from an order",
         "JT'4",
         {{"stock", -4}, {"NeedPay", -8}, {"return progress", 4}, {"returned", 4}, {"rows CKJHCheck", 1},
          {"rows CKJHCheckDetail", 1}}},
        {"JHReOrder 3 from an order",
         "JT'5",
         {{"stock", -3}, {"account", 6}, {"return progress", 3}, {"returned", 3}, {"notes paid", -6},
          {"rows CKJHCheck", 1}, {"rows CKJHCheckDetail", 1}, {"rows JHPay", 1}, {"rows JHPayDetail", 1}}},
    };
    RunPostingMatrix(*prompts, balances(), rows, [this](const QString& no) { return open<TfrmBuyReturnOrder>(no); });
    // A return's delivery is a purchase return out at cost; its payment is negative.
    EXPECT_EQ(text("SELECT string_agg(InOutTypeNo || '/' || Memo, '|' ORDER BY OrderNo) FROM CKJHCheck "
                     "WHERE BillOrderNo = 'JT''1' AND coalesce(RedFlag, 0) = 0"),
              "2/由进货退回单《JT'1》的<清货>方式生成");
    EXPECT_EQ(scalar("SELECT d.CKPrice FROM CKJHCheckDetail d JOIN CKJHCheck c ON c.OrderNo = d.OrderNo "
                     "WHERE c.BillOrderNo = 'JT''1' AND coalesce(c.RedFlag, 0) = 0")
                  .toDouble(),
              2);
    EXPECT_EQ(text("SELECT string_agg(PayType || '/' || Amount::numeric(18,2), '|' ORDER BY OrderNo) FROM JHPay "
                     "WHERE coalesce(RedFlag, 0) = 0"),
              "2/-8.00|1/-10.00|1/-6.00");
    // A return never touches the last purchase price.
    EXPECT_TRUE(scalar("SELECT LastBuyPrice FROM JBGoods WHERE GoodsNo = 'G''1'").isNull());
}

// Un-audit refused, everything left as the audit made it: goods received
// against a type 0 or 2 order through a receipt's progress call, a type 1
// note whose goods left the store, a note settled by more than the order's
// own payment.
TEST_F(BuyPostingTest, UnAuditRefusals)
{
    struct Case {
        int type;
        QString goods;
        std::function<void(const QString& note)> meanwhile;
        QString refusal; // %1: the generated note's number
    };
    const QList<Case> cases{
        {0, "G'1", [](const QString&) { Db().exec("SELECT P_UpdateJXOrderFinishi('JH''1', 1, 2, 0, 0)"); },
         "该单已入库，不能反审核！"},
        {2, "G'1", [](const QString&) { Db().exec("SELECT P_UpdateJXOrderFinishi('JH''1', 1, 2, 0, 0)"); },
         "该单已入库，不能反审核！"},
        {1, "G'2",
         [](const QString&) {
             double left = 0;
             DataSet none;
             OrderPosting("frmCKXSCheck", none).InOutCurrStock("G'2", "K'1", 1, 1, 1, left);
         },
         "单据保存失败！失败原因：商品\"螺母\" 的出库数量可能使库存变为负数！该商品当前库存为4\n\n"
         "如果允许负库存，请在帐套参数中设置。"},
        {1, "G'1", [](const QString& note) { Db().exec("UPDATE CKJHCheck SET PayAmount = 5 WHERE OrderNo = ?", {note}); },
         "该单生成的单据《%1》已结款，不能反审核！"},
        {3, "G'1",
         [](const QString& note) { Db().exec("UPDATE CKJHCheck SET AdjustAmount = 1 WHERE OrderNo = ?", {note}); },
         "该单生成的单据《%1》已结款，不能反审核！"},
    };
    const QString snapshot =
        "SELECT (SELECT string_agg(GoodsNo || '=' || Quantity, ',' ORDER BY GoodsNo) FROM CKCurrStore) || '|' || "
        "(SELECT coalesce(NeedPay, 0) || '/' || coalesce(AdvanceAmount, 0) FROM JBSupplier WHERE SupplierNo = 'S''1') || '|' || "
        "(SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A''1') || '|' || (SELECT count(*) FROM CKJHCheck) || '/' || "
        "(SELECT count(*) FROM JHPay) || '|' || (SELECT CheckFlag || coalesce(CKJHCheckOrderNO, '') || '/' || "
        "coalesce(JHPayOrderNO, '') FROM JHOrder)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Db().execScript("DELETE FROM JHOrderDetail; DELETE FROM JHOrder; DELETE FROM CKJHCheckDetail; "
                        "DELETE FROM CKJHCheck; DELETE FROM JHPayDetail; DELETE FROM JHPay;");
        order("JH'1", c.type, {{c.goods, 5, 3}}, 8);
        TfrmBuyOrder* w = open("JH'1");
        trigger(w, "bCheck");
        ASSERT_EQ(scalar("SELECT CheckFlag FROM JHOrder").toInt(), 1);
        const QString note = scalar("SELECT coalesce(CKJHCheckOrderNO, '') FROM JHOrder").toString();
        c.meanwhile(note);
        const QString before = scalar(snapshot).toString();
        prompts->clear();
        trigger(w, "bUnCheck");
        EXPECT_EQ(prompts->texts(), QStringList{c.refusal.contains("%1") ? c.refusal.arg(note) : c.refusal});
        EXPECT_EQ(scalar(snapshot).toString(), before);
        trigger(w, "bQuit");
    }
}

// One workstation un-audits a type 0 order while another posts a receipt
// against it (progress raised under the order's row lock, then the order's
// audit read again): whichever waits, never both succeed.
TEST_F(BuyPostingTest, UnAuditAndAReceiptNeverBothSucceed)
{
    RunUnAuditRace(*prompts, dbName,
                   {"JHOrder", "JH'1", "SELECT P_UpdateJXOrderFinishi('JH''1', 1, 5, 0, 0)",
                    "SELECT InStoreQty FROM JHOrderDetail", 5, "该单已入库，不能反审核！"},
                   [this] {
                       Db().execScript("DELETE FROM JHOrderDetail; DELETE FROM JHOrder;");
                       order("JH'1", 0, {{"G'1", 5, 3}});
                       TfrmBuyOrder* w = open("JH'1");
                       trigger(w, "bCheck");
                       return w;
                   });
}

// The red copy: its memo, negative figures, no progress of its own, link
// columns naming the red twins it generated; the originals marked; a second
// reversal refused. A note reversed on its own is not made again.
TEST_F(BuyPostingTest, ReversalMakesTheRedCopyAndItsTwins)
{
    order("JH'3", 3, {{"G'1", 5, 3}}, 0, 10);
    TfrmBuyOrder* w = open("JH'3");
    trigger(w, "bCheck");
    // A second workstation shows the audited original too.
    TfrmBuyOrder* again = open("JH'3");
    prompts->answer(prompt::Answer::Yes);
    orderMenu(w, "冲红");
    const QString red = scalar("SELECT OrderNo FROM JHOrder WHERE RedFlag = 1").toString();
    ASSERT_FALSE(red.isEmpty());
    EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), red);
    EXPECT_EQ(text("SELECT Memo || '|' || Amount::numeric(18,2) || '|' || BuyAmount::numeric(18,2) || '|' || "
                     "TaxAmount::numeric(18,2) || '|' || RedMan FROM JHOrder WHERE OrderNo = ?",
                     {red}),
              "冲红单据[JH'3]|-16.50|-15.00|-1.50|李四");
    EXPECT_EQ(text("SELECT Quantity::numeric(18,2) || '|' || Amount::numeric(18,2) || '|' || coalesce(ReturnQty, 0) "
                     "FROM JHOrderDetail WHERE OrderNo = ?",
                     {red}),
              "-5.00|-16.50|0.0000");
    // The twins: named by the red copy, negative, reversing memo; originals marked.
    EXPECT_EQ(text("SELECT n.Amount::numeric(18,2) || '|' || n.RedFlag || '|' || n.Memo || '|' || "
                     "p.Amount::numeric(18,2) || '|' || p.RedFlag || '|' || n.PayAmount::numeric(18,2) "
                     "FROM JHOrder o JOIN CKJHCheck n ON n.OrderNo = o.CKJHCheckOrderNO "
                     "JOIN JHPay p ON p.OrderNo = o.JHPayOrderNO WHERE o.OrderNo = ?",
                     {red}),
              "-16.50|1|由冲红进货订单《" + red + "》的<货款结清>方式生成|-16.50|1|-16.50");
    EXPECT_EQ(text("SELECT (SELECT HasRed FROM CKJHCheck WHERE OrderNo = o.CKJHCheckOrderNO) || '/' || "
                     "(SELECT HasRed FROM JHPay WHERE OrderNo = o.JHPayOrderNO) FROM JHOrder o WHERE OrderNo = 'JH''3'"),
              "1/1");
    // Again on the original.
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    orderMenu(again, "冲红");
    EXPECT_EQ(prompts->texts().value(1), "该单已冲红，不能再次冲红。");
    EXPECT_EQ(scalar("SELECT count(*) FROM JHOrder").toInt(), 2);

    // A type 1 order whose note was reversed on its own: the red copy
    // generates no note and moves no stock, its progress still runs and the
    // note number is still taken.
    order("JH'1", 1, {{"G'1", 5, 3}});
    TfrmBuyOrder* w1 = open("JH'1");
    trigger(w1, "bCheck");
    Db().exec("UPDATE CKJHCheck SET HasRed = 1 WHERE BillOrderNo = 'JH''1'");
    const QString stock = "SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1'";
    const double before = scalar(stock).toDouble();
    const QString counter = "SELECT OrderNo || '/' || BillLine FROM JBBill WHERE BillName = 'CKJHCheck'";
    const QVariant taken = scalar(counter);
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    orderMenu(w1, "冲红");
    const QString red1 = w1->dtsMain->value("OrderNo").toString();
    EXPECT_EQ(text("SELECT coalesce(CKJHCheckOrderNO, '') || '|' || RedFlag FROM JHOrder WHERE OrderNo = ?", {red1}),
              "|1");
    EXPECT_EQ(scalar(stock).toDouble(), before);
    EXPECT_EQ(scalar("SELECT count(*) FROM CKJHCheck WHERE BillOrderNo = 'JH''1'").toInt(), 1);
    EXPECT_EQ(scalar("SELECT InStoreQty FROM JHOrderDetail WHERE OrderNo = ?", {red1}).toDouble(), -5);
    EXPECT_NE(scalar(counter), taken);

    // An advance order received in full and partly returned: its red copy
    // starts without progress, the advance negated.
    order("JH'2", 2, {{"G'1", 5, 3}}, 8);
    TfrmBuyOrder* w2 = open("JH'2");
    trigger(w2, "bCheck");
    Db().exec("SELECT P_UpdateJXOrderFinishi('JH''2', 1, 5, 0, 0)");
    Db().exec("UPDATE JHOrderDetail SET ReturnQty = 1 WHERE OrderNo = 'JH''2'");
    ASSERT_EQ(scalar("SELECT FinishFlag FROM JHOrder WHERE OrderNo = 'JH''2'").toInt(), 1);
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    orderMenu(w2, "冲红");
    const QString red2 = w2->dtsMain->value("OrderNo").toString();
    EXPECT_EQ(text("SELECT h.FinishFlag || '|' || h.PreAmount::numeric(18,2) || '|' || d.InStoreQty || '|' || d.ReturnQty "
                   "FROM JHOrder h JOIN JHOrderDetail d ON d.OrderNo = h.OrderNo WHERE h.OrderNo = ?",
                   {red2}),
              "0|-8.00|0.0000|0.0000");
}

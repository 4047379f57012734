// A purchase return filled from an order: what is left of each received
// line, the audit's refusals under the order's lock, choosing the order.
#include "documents/engine/SelectOrders.h"
#include "tests/documents/purchase/PurchaseTest.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/WindowDriver.h"
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>

namespace {

class BuyReturnTest : public PurchaseTest {
protected:
    void SetUp() override
    {
        PurchaseTest::SetUp();
        // Ordered: ten 螺'丝 (six received, one returned and taken out), five
        // 螺母 (none received), four 扳'手 (all received and returned).
        Db().execScript(R"(
            INSERT INTO JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, SettleTypeFlag, CheckFlag, Discount, TaxRate,
                                 Amount)
                VALUES ('JH''1', current_date, 'S''1', 'K''1', 0, 1, 95, 10, 100);
            INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, OrigPrice, Price, DisCount,
                                       BuyAmount, TaxRate, TaxAmount, Amount, InStoreQty, ReturnQty) VALUES
                ('JH''1', 1, 'G''1', 10, '盒', 0.1, 3, 2.5, 100, 25, 10, 2.5, 27.5, 6, 1),
                ('JH''1', 2, 'G''2', 5, '个', 1, 1, 1, 100, 5, 10, 0.5, 5.5, 0, 0),
                ('JH''1', 3, 'G''3', 4, '把', 1, 6, 6, 100, 24, 10, 2.4, 26.4, 4, 4);
        )");
    }

    TfrmBuyReturnOrder* newReturn()
    {
        auto* w = open<TfrmBuyReturnOrder>();
        trigger(w, "bAdd");
        return w;
    }

    // The order button, and the order chosen in its picker.
    static void fillFrom(TfrmBuyReturnOrder* w, const QString& order)
    {
        pickDocument("frmSelectBOrder", order);
        click(w->bt);
        settle();
    }
};

} // namespace

TEST_F(BuyReturnTest, FillTakesWhatIsLeftOfTheReceivedLines)
{
    TfrmBuyReturnOrder* w = newReturn();
    // Lines entered before the fill are replaced.
    typeCell(w->dbgDetail, 0, "GoodsCode", "003");
    ASSERT_EQ(w->dtsDetail->value("GoodsNo").toString(), "G'3");
    fillFrom(w, "JH'1");
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    DataSet& m = *w->dtsMain;
    EXPECT_EQ(m.value("SupplierNo").toString() + "|" + m.value("SupplierName").toString() + "|" +
                  m.value("StoreNo").toString() + "|" + m.value("ReturnOrderNo").toString() + "|" +
                  m.value("Memo").toString(),
              "S'1|供'应商|K'1|JH'1|由进货订单《JH'1》生成");
    EXPECT_EQ(m.value("Discount").toDouble(), 95);
    EXPECT_EQ(m.value("TaxRate").toDouble(), 10);
    DataSet& d = *w->dtsDetail;
    ASSERT_EQ(d.recordCount(), 1); // not padded
    d.first();
    EXPECT_EQ(d.value("GoodsNo").toString(), "G'1");
    EXPECT_EQ(d.value("GoodsName").toString(), "螺'丝");
    EXPECT_EQ(d.value("Quantity").toDouble(), 5);
    EXPECT_NEAR(d.value("UnitQuantity").toDouble(), 0.5, 1e-9);
    EXPECT_EQ(d.value("MixUnit").toString(), "0.5盒");
    EXPECT_EQ(d.value("BuyAmount").toDouble(), 12.5);
    EXPECT_EQ(d.value("TaxAmount").toDouble(), 1.25);
    EXPECT_EQ(d.value("Amount").toDouble(), 13.75);
    EXPECT_EQ(d.value("RelateOrderNo").toString() + "/" + d.value("OrderSerialNo").toString() + "/" +
                  d.value("SerialNo").toString(),
              "JH'1/1/1");

    // An order with nothing received leaves the header filled and no line.
    Db().exec("UPDATE JHOrderDetail SET InStoreQty = 0");
    fillFrom(w, "JH'1");
    EXPECT_EQ(prompts->texts(), QStringList{"该进货订单商品未入库！"});
    EXPECT_EQ(w->dtsDetail->recordCount(), 0);
    EXPECT_EQ(w->dtsMain->value("ReturnOrderNo").toString(), "JH'1");
}

// Audited under the order's lock: at most what is left after other audited
// returns not yet taken out; never from a reversed order.
TEST_F(BuyReturnTest, AuditRefusesMoreThanIsLeftAndAReversedOrder)
{
    // Another audited return of two, not yet taken out (type 0).
    document("JHReOrder", "JT'8", 0, {{"G'1", 2, 2.5}}, 0, 0, "JH'1");
    Db().exec("UPDATE JHReOrder SET CheckFlag = 1 WHERE OrderNo = 'JT''8'");
    TfrmBuyReturnOrder* w = newReturn();
    fillFrom(w, "JH'1");
    tick(w->chkSelectStore);
    trigger(w, "bSave");
    ASSERT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    const QString no = w->dtsMain->value("OrderNo").toString();
    const QString state = "SELECT CheckFlag || '/' || (SELECT count(*) FROM CKJHCheck) || '/' || "
                          "(SELECT ReturnQty FROM JHOrderDetail WHERE OrderNo = 'JH''1' AND SerialNo = 1) "
                          "FROM JHReOrder WHERE OrderNo = ?";
    trigger(w, "bCheck");
    EXPECT_EQ(prompts->texts(), QStringList{"商品【螺'丝】的退货数量超过可退数量！"});
    EXPECT_EQ(scalar(state, {no}).toString(), "0/0/1.0000");

    // Three are left.
    Db().exec("UPDATE JHReOrderDetail SET Quantity = 3, BuyAmount = 7.5, Amount = 8.25 WHERE OrderNo = ?", {no});
    Db().exec("UPDATE JHOrder SET HasRed = 1 WHERE OrderNo = 'JH''1'");
    prompts->clear();
    trigger(w, "bCheck");
    EXPECT_EQ(prompts->texts(), QStringList{"该单引用的进货订单已冲红，不能退货！"});
    EXPECT_EQ(scalar(state, {no}).toString(), "0/0/1.0000");

    Db().exec("UPDATE JHOrder SET HasRed = 0 WHERE OrderNo = 'JH''1'");
    prompts->clear();
    trigger(w, "bCheck");
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    EXPECT_EQ(scalar(state, {no}).toString(), "1/1/4.0000");
}

// The order is chosen only for a new return, among the supplier's audited,
// unstopped, unreversed orders; the supplier's quotation mark stays data.
TEST_F(BuyReturnTest, ChoosingTheOrder)
{
    Db().execScript(R"(
        INSERT INTO JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, CheckFlag, HasRed, RedFlag, StopFlag) VALUES
            ('JH''2', '2026-02-02', 'S''1', 'K''1', 0, 0, 0, 0), ('JH''3', '2026-02-03', 'S''1', 'K''1', 1, 1, 0, 0),
            ('JH''4', '2026-02-04', 'S''1', 'K''1', 1, 0, 1, 0), ('JH''5', '2026-02-05', 'S''1', 'K''1', 1, 0, 0, 1),
            ('JH''6', '2026-02-06', 'S''2', 'K''1', 1, 0, 0, 0), ('JH''7', '2026-02-07', 'S''1', 'K''1', 1, 0, 0, 0);
        UPDATE JHOrder SET OrderDate = current_date;
    )");
    TfrmBuyReturnOrder* w = open<TfrmBuyReturnOrder>();
    click(w->bt);
    EXPECT_EQ(prompts->texts(), QStringList{"单据不是新增单据，不能选单号"});

    trigger(w, "bAdd");
    typeAndEnter(w->suidbSupplierName, "GYS'01");
    typeAndEnter(w->suidbStoreName, "01");
    QStringList offered;
    pickDocument("frmSelectBOrder", "JH'1", &offered);
    prompts->clear();
    click(w->bt);
    offered.sort();
    EXPECT_EQ(offered, QStringList({"JH'1", "JH'7"}));
    EXPECT_EQ(w->dtsMain->value("ReturnOrderNo").toString(), "JH'1");
    EXPECT_EQ(w->dtsDetail->recordCount(), 1);
}

// A sales return filled from an order: what is left of each delivered line,
// the audit's refusals under the order's lock, choosing the order, and a
// reversal refused when the returned goods were sold meanwhile.
#include "documents/engine/SelectOrders.h"
#include "tests/documents/sales/SalesTest.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/WindowDriver.h"
#include <QPushButton>
#include <QToolButton>

namespace {

class SaleReturnTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // Ordered: ten 螺'丝 in boxes (six delivered, one returned already),
        // five 螺母 (none delivered), four 扳'手 (all delivered and returned).
        Db().execScript(R"(
            INSERT INTO XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, SettleTypeFlag, CheckFlag, Discount, TaxRate,
                                 Amount)
                VALUES ('XS''1', current_date, 'C''1', 'K''1', 0, 1, 95, 10, 100);
            INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, OrigPrice, Price, DisCount,
                                       SaleAmount, TaxRate, TaxAmount, Amount, OutStoreQty, ReturnQty) VALUES
                ('XS''1', 1, 'G''1', 10, '盒', 0.1, 3, 2.5, 100, 25, 10, 2.5, 27.5, 6, 1),
                ('XS''1', 2, 'G''2', 5, '个', 1, 1.5, 1.5, 100, 7.5, 10, 0.75, 8.25, 0, 0),
                ('XS''1', 3, 'G''3', 4, '把', 1, 6, 6, 100, 24, 10, 2.4, 26.4, 4, 4);
        )");
    }

    TfrmSaleReturnOrder* newReturn()
    {
        auto* w = open<TfrmSaleReturnOrder>();
        trigger(w, "bAdd");
        return w;
    }

    // The order button, and the order chosen in its picker; first runs while
    // the picker is up.
    static void fillFrom(TfrmSaleReturnOrder* w, const QString& order, std::function<void(QWidget*)> first = {})
    {
        pickDocument("frmSelectSOrder", order, nullptr, first);
        click(w->bt);
        settle();
    }
};

} // namespace

TEST_F(SaleReturnTest, FillTakesWhatIsLeftOfTheDeliveredLines)
{
    TfrmSaleReturnOrder* w = newReturn();
    // Lines entered before the fill are replaced.
    typeCell(w->dbgDetail, 0, "GoodsCode", "003");
    ASSERT_EQ(w->dtsDetail->value("GoodsNo").toString(), "G'3");
    fillFrom(w, "XS'1");
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    DataSet& m = *w->dtsMain;
    EXPECT_EQ(m.value("ClientNo").toString() + "|" + m.value("ClientName").toString() + "|" + m.value("StoreNo").toString()
                  + "|" + m.value("ReturnOrderNo").toString() + "|" + m.value("Memo").toString(),
              "C'1|客'户甲|K'1|XS'1|由销售订单《XS'1》生成");
    EXPECT_EQ(m.value("Discount").toDouble(), 95);
    EXPECT_EQ(m.value("TaxRate").toDouble(), 10);
    DataSet& d = *w->dtsDetail;
    EXPECT_EQ(d.recordCount(), 20);
    d.first();
    EXPECT_EQ(d.value("GoodsNo").toString(), "G'1");
    EXPECT_EQ(d.value("Quantity").toDouble(), 5);
    EXPECT_NEAR(d.value("UnitQuantity").toDouble(), 0.5, 1e-9);
    EXPECT_EQ(d.value("MixUnit").toString(), "0.5盒");
    EXPECT_EQ(d.value("SaleAmount").toDouble(), 12.5);
    EXPECT_EQ(d.value("TaxAmount").toDouble(), 1.25);
    EXPECT_EQ(d.value("Amount").toDouble(), 13.75);
    EXPECT_EQ(d.value("CKAmount").toDouble(), 10);
    EXPECT_EQ(d.value("RelateOrderNo").toString() + "/" + d.value("OrderSerialNo").toString() + "/"
                  + d.value("SerialNo").toString(),
              "XS'1/1/1");
    d.next();
    EXPECT_TRUE(d.value("GoodsNo").isNull());

    // Nothing delivered: the header filled, no line, the message.
    Db().exec("UPDATE XSOrderDetail SET OutStoreQty = 0");
    prompts->clear();
    fillFrom(w, "XS'1");
    EXPECT_EQ(prompts->texts(), QStringList{"该销售订单商品未出库！"});
    EXPECT_EQ(w->dtsMain->value("ReturnOrderNo").toString(), "XS'1");
    discard(w, *prompts);

    // An order deleted by another workstation while the picker shows it:
    // nothing copied, nothing said.
    TfrmSaleReturnOrder* v = newReturn();
    prompts->clear();
    fillFrom(v, "XS'1", [](QWidget*) { Db().execScript("DELETE FROM XSOrderDetail; DELETE FROM XSOrder;"); });
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    EXPECT_TRUE(v->dtsMain->value("ReturnOrderNo").isNull());
}

// Audited under the order's lock: at most what is left after other audited
// returns not yet taken in; never from a reversed order.
TEST_F(SaleReturnTest, AuditRefusesMoreThanIsLeftAndAReversedOrder)
{
    document("XSReOrder", "XT'8", 0, {{"G'1", 2, 2.5}}, 0, "XS'1");
    Db().exec("UPDATE XSReOrder SET CheckFlag = 1 WHERE OrderNo = 'XT''8'");
    TfrmSaleReturnOrder* w = newReturn();
    fillFrom(w, "XS'1");
    tick(w->chkSelectStore);
    trigger(w, "bSave");
    ASSERT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    const QString no = w->dtsMain->value("OrderNo").toString();
    const QString state = "SELECT CheckFlag || '/' || (SELECT count(*) FROM CKXSCheck) || '/' || "
                          "(SELECT ReturnQty FROM XSOrderDetail WHERE OrderNo = 'XS''1' AND SerialNo = 1) "
                          "FROM XSReOrder WHERE OrderNo = ?";
    trigger(w, "bCheck");
    EXPECT_EQ(prompts->texts(), QStringList{"商品【螺'丝】的退货数量超过可退数量！"});
    EXPECT_EQ(scalar(state, {no}).toString(), "0/0/1.0000");

    Db().exec("UPDATE XSReOrderDetail SET Quantity = 3, SaleAmount = 7.5, Amount = 8.25 WHERE OrderNo = ?", {no});
    Db().exec("UPDATE XSOrder SET HasRed = 1 WHERE OrderNo = 'XS''1'");
    prompts->clear();
    trigger(w, "bCheck");
    EXPECT_EQ(prompts->texts(), QStringList{"该单引用的销售订单已冲红，不能退货！"});
    EXPECT_EQ(scalar(state, {no}).toString(), "0/0/1.0000");

    Db().exec("UPDATE XSOrder SET HasRed = 0 WHERE OrderNo = 'XS''1'");
    prompts->clear();
    trigger(w, "bCheck");
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    EXPECT_EQ(scalar(state, {no}).toString(), "1/1/4.0000");
}

// Chosen only for a new return, among the client's audited, unstopped,
// unreversed, non-red orders (finished ones too); the client's quotation
// mark stays data.
TEST_F(SaleReturnTest, ChoosingTheOrder)
{
    Db().execScript(R"(
        INSERT INTO XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, CheckFlag, HasRed, RedFlag, StopFlag, FinishFlag)
        VALUES
            ('XS''2', '2026-02-02', 'C''1', 'K''1', 0, 0, 0, 0, 0), ('XS''3', '2026-02-03', 'C''1', 'K''1', 1, 1, 0, 0, 0),
            ('XS''4', '2026-02-04', 'C''1', 'K''1', 1, 0, 1, 0, 0), ('XS''5', '2026-02-05', 'C''1', 'K''1', 1, 0, 0, 1, 0),
            ('XS''6', '2026-02-06', 'C''2', 'K''1', 1, 0, 0, 0, 0), ('XS''7', '2026-02-07', 'C''1', 'K''1', 1, 0, 0, 0, 1);
        UPDATE XSOrder SET OrderDate = current_date;
    )");
    TfrmSaleReturnOrder* w = open<TfrmSaleReturnOrder>();
    click(w->bt);
    EXPECT_EQ(prompts->texts(), QStringList{"单据不是新增单据，不能选单号"});

    trigger(w, "bAdd");
    typeAndEnter(w->suidbClientName, "KH'01");
    typeAndEnter(w->suidbStoreName, "01");
    QStringList offered;
    pickDocument("frmSelectSOrder", "XS'1", &offered);
    prompts->clear();
    click(w->bt);
    offered.sort();
    EXPECT_EQ(offered, QStringList({"XS'1", "XS'7"}));
    EXPECT_EQ(w->dtsMain->value("ReturnOrderNo").toString(), "XS'1");
    EXPECT_EQ(w->dtsDetail->value("GoodsNo").toString(), "G'1");
}

// A 清货 return whose goods were sold again meanwhile: its reversal would take
// them out of an empty store, so it is refused and nothing changes; the
// window stays on the document.
TEST_F(SaleReturnTest, ReversalRefusedWhenTheStockWasSold)
{
    Db().exec("UPDATE CKCurrStore SET Quantity = 0 WHERE GoodsNo = 'G''3'");
    document("XSReOrder", "XT'1", 1, {{"G'3", 2, 6}}, 0, "XS'1");
    Db().exec("UPDATE XSOrderDetail SET ReturnQty = 0 WHERE SerialNo = 3");
    TfrmSaleReturnOrder* w = open<TfrmSaleReturnOrder>("XT'1");
    trigger(w, "bCheck");
    ASSERT_EQ(scalar("SELECT CheckFlag FROM XSReOrder").toInt(), 1) << prompts->texts().join("\n").toStdString();
    ASSERT_EQ(scalar("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''3'").toDouble(), 2);
    Db().exec("UPDATE CKCurrStore SET Quantity = 1 WHERE GoodsNo = 'G''3'");
    const QString snapshot =
        "SELECT (SELECT count(*) FROM XSReOrder) || '|' || (SELECT HasRed FROM XSReOrder WHERE OrderNo = 'XT''1') || '|' "
        "|| (SELECT count(*) FROM CKXSCheck) || '|' || (SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''3') || '|' "
        "|| (SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C''1') || '|' || "
        "(SELECT ReturnQty FROM XSOrderDetail WHERE SerialNo = 3) || '|' || "
        "(SELECT OrderNo || '/' || BillLine FROM JBBill WHERE BillName = 'XSReOrder')";
    const QString before = scalar(snapshot).toString();
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    orderMenu(w, "冲红");
    EXPECT_EQ(prompts->texts().value(1),
              "单据保存失败！失败原因：商品\"扳'手\" 的出库数量可能使库存变为负数！该商品当前库存为1\n\n"
              "如果允许负库存，请在帐套参数中设置。");
    EXPECT_EQ(scalar(snapshot).toString(), before);
    EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), "XT'1");
}

TEST_F(SaleReturnTest, Validation)
{
    TfrmSaleReturnOrder* w = newReturn();
    typeAndEnter(w->suidbStoreName, "01");
    typeCell(w->dbgDetail, 0, "GoodsCode", "001");
    // Each check takes the clerk to its control.
    const std::tuple<std::function<void()>, QString, QWidget*> steps[] = {
        {[] {}, "客户不能为空！ ", w->suidbClientName},
        {[&] {
             typeAndEnter(w->suidbClientName, "KH'01");
             tick(w->chkSelectPay);
             typeInto(w->suidbPreAmount, ""); // emptied
         },
         "预收时,请选输入预付金额！ ", w->suidbRePayType},
        {[&] { typeInto(w->suidbPreAmount, "5"); }, "货款结清或预收时,请选择结算帐户！ ", w->suidbRePayType},
    };
    for (const auto& [make, text, focus] : steps) {
        SCOPED_TRACE(text.toStdString());
        make();
        prompts->clear();
        trigger(w, "bSave");
        EXPECT_EQ(prompts->texts(), QStringList{text});
        EXPECT_EQ(QApplication::focusWidget(), focus);
        EXPECT_TRUE(w->bSave->isEnabled()); // still entering
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM XSReOrder").toInt(), 0);
}

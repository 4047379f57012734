// The sales order window: the below-cost refusal of the audit, the client's
// credit labels, and an order typed in, saved and audited.
#include "platform/ui/Text.h"
#include "tests/documents/sales/SalesTest.h"
#include "tests/support/WindowDriver.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

class SaleOrderTest : public SalesTest {};

} // namespace

// The stored price against the stored cost, exactly: equal passes, a cent
// below stops the audit of any settlement type in both builds, unless the
// account set allows it; lines without goods never count.
TEST_F(SaleOrderTest, BelowCostRefusal)
{
    struct Case {
        const char* label;
        double price; // of G'1 (cost 2), the third line
        bool allowed;
        int type;
        bool english;
        bool refused;
    };
    const Case cases[] = {
        {"equal", 2, false, 1, false, false},
        {"a cent below", 1.99, false, 1, false, true},
        {"a cent below, type 0", 1.99, false, 0, false, true},
        {"a cent below, English", 1.99, false, 3, true, true},
        {"allowed", 1.99, true, 1, false, false},
    };
    const QString state = "SELECT CheckFlag || '/' || (SELECT count(*) FROM CKXSCheck) || '/' || "
                          "(SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1') FROM XSOrder";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Db().execScript("DELETE FROM XSOrderDetail; DELETE FROM XSOrder; DELETE FROM CKXSCheckDetail; "
                        "DELETE FROM CKXSCheck; DELETE FROM XSReceiveDetail; DELETE FROM XSReceive; "
                        "UPDATE CKCurrStore SET Quantity = 20;");
        Build::setEnglish(c.english);
        Ctx.UnderCostSale = c.allowed;
        order("XS'1", c.type, {{"G'3", 1, 6}, {"G'2", 1, 1.5}, {"G'1", 1, c.price}});
        // A line without goods before it.
        Db().exec("INSERT INTO XSOrderDetail (OrderNo, SerialNo, Price) VALUES ('XS''1', 9, 0.5)");
        Db().exec("UPDATE XSOrderDetail SET SerialNo = 4 WHERE OrderNo = 'XS''1' AND SerialNo = 3");
        Db().exec("UPDATE XSOrderDetail SET SerialNo = 3 WHERE OrderNo = 'XS''1' AND SerialNo = 9");
        TfrmSaleOrder* w = open("XS'1");
        const QString before = scalar(state).toString();
        prompts->clear();
        QString err;
        w->CheckOrder(*w->dtsMain, *w->dtsDetail, err);
        if (c.refused) {
            EXPECT_EQ(prompts->texts(),
                      QStringList{c.english ? "The sale price of goods [螺'丝] is below its cost price!\nThe account set "
                                              "does not allow sales below cost; allow them in the account set options."
                                            : "商品【螺'丝】的销售价低于成本价！\n本帐套不允许低于成本销售,"
                                              "若允许低于成本销售请在帐套选项设置."});
            EXPECT_EQ(err, c.english ? "Sales below cost are not allowed" : "不允许单价低于成本销售");
            EXPECT_EQ(w->dtsDetail->value("GoodsNo").toString(), "G'1");
            EXPECT_EQ(scalar(state).toString(), before);
        } else {
            EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
            EXPECT_TRUE(err.isEmpty());
            EXPECT_EQ(scalar("SELECT CheckFlag FROM XSOrder").toInt(), 1);
        }
        w->close();
    }
    Build::setEnglish(false);
}

// The price judged is the stored one, read under the row lock: a price
// lowered by another workstation after the window opened is refused.
TEST_F(SaleOrderTest, BelowCostJudgesTheStoredLines)
{
    order("XS'1", 0, {{"G'1", 1, 3}});
    TfrmSaleOrder* w = open("XS'1");
    Db().exec("UPDATE XSOrderDetail SET Price = 1.5 WHERE OrderNo = 'XS''1'");
    QString err;
    w->CheckOrder(*w->dtsMain, *w->dtsDetail, err);
    EXPECT_EQ(err, "不允许单价低于成本销售");
    EXPECT_EQ(scalar("SELECT CheckFlag FROM XSOrder").toInt(), 0);
}

// The labels show NeedRecive, SDayMax and SAmountMax of the header's client
// on open, after a client change and after the audit; 0 for an unknown one.
TEST_F(SaleOrderTest, CreditLabels)
{
    const auto labels = [](TfrmSaleOrder* w) {
        return w->lblNeedRecive->text() + "|" + w->lblMaxDay->text() + "|" + w->lblMaxAmount->text();
    };
    order("XS'1", 1, {{"G'1", 2, 3}});
    TfrmSaleOrder* w = open("XS'1");
    EXPECT_EQ(labels(w), "10.5|30|5000");
    w->bCheck->trigger();
    ASSERT_EQ(scalar("SELECT CheckFlag FROM XSOrder").toInt(), 1);
    EXPECT_EQ(labels(w), "16.5|30|5000");

    auto* fresh = open();
    fresh->bAdd->trigger();
    EXPECT_EQ(labels(fresh), "0|0|0");
    typeText(fresh->suidbClientName, "KH'01");
    fresh->SelectOrderClient();
    EXPECT_EQ(fresh->dtsMain->value("ClientNo").toString(), "C'1");
    EXPECT_EQ(labels(fresh), "16.5|30|5000");
    typeText(fresh->suidbClientName, "KH02");
    fresh->SelectOrderClient();
    EXPECT_EQ(labels(fresh), "0|0|0");
    fresh->dtsMain->setValue("ClientNo", "nobody's");
    fresh->ShowClientCredit();
    EXPECT_EQ(labels(fresh), "0|0|0");
}

// An order typed in: client by code, goods by code, saved, audited as 清货;
// the delivery, the stock, what the client owes and the label follow.
TEST_F(SaleOrderTest, TypedOrderSavedAndAudited)
{
    TfrmSaleOrder* w = open();
    w->bAdd->trigger();
    typeText(w->suidbClientName, "KH'01");
    w->SelectOrderClient();
    typeText(w->suidbStoreName, "01");
    w->RunTagLookup(3);
    ASSERT_EQ(w->dtsMain->value("StoreNo").toString(), "K'1");
    w->dtsDetail->first();
    w->dtsDetail->edit();
    w->dtsDetail->setValue("GoodsCode", "001");
    w->dtsDetail->setValue("Quantity", 4);
    w->dtsDetail->setValue("Price", 3);
    w->dtsDetail->post();
    w->chkSelectStore->click();
    ASSERT_EQ(w->dtsMain->value("SettleTypeFlag").toInt(), 1);
    prompts->clear();
    w->bSave->trigger();
    ASSERT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    const QString no = w->dtsMain->value("OrderNo").toString();
    EXPECT_EQ(text("SELECT Amount::numeric(18,2) || '|' || SaleAmount::numeric(18,2) || '|' || CKAmount::numeric(18,2) "
                   "|| '|' || SettleTypeFlag FROM XSOrder WHERE OrderNo = ?",
                   {no}),
              "12.00|12.00|8.00|1");
    w->bCheck->trigger();
    ASSERT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    EXPECT_EQ(text("SELECT c.ClientNo || '|' || c.StoreNo || '|' || d.Quantity::numeric(18,2) || '|' || "
                   "c.Amount::numeric(18,2) FROM XSOrder o JOIN CKXSCheck c ON c.OrderNo = o.CKXSCheckOrderNO "
                   "JOIN CKXSCheckDetail d ON d.OrderNo = c.OrderNo WHERE o.OrderNo = ?",
                   {no}),
              "C'1|K'1|4.00|12.00");
    EXPECT_EQ(scalar("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1'").toDouble(), 16);
    EXPECT_EQ(scalar("SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C''1'").toDouble(), 22.5);
    EXPECT_EQ(w->lblNeedRecive->text(), "22.5");
}

// The checks before a save, first failing first, the texts as the window has them.
TEST_F(SaleOrderTest, Validation)
{
    TfrmSaleOrder* w = open();
    w->bAdd->trigger();
    struct Step {
        std::function<void()> make;
        QString text;
        bool lines = false; // the window's lines, else none (a save has dropped the blank rows)
    };
    const Step steps[] = {
        {[] {}, "客户不能为空！"},
        {[&] { w->dtsMain->setValue("ClientNo", "C'1"); w->dtsMain->setValue("SettleTypeFlag", 1); },
         "清货或或货款结清时请选择仓库！"},
        {[&] { w->dtsMain->setValue("StoreNo", "K'1"); }, "单据明细不能为空！"},
        {[&] {
             w->dtsDetail->first();
             w->dtsDetail->edit();
             w->dtsDetail->setValue("GoodsCode", "001");
             w->dtsDetail->post();
             w->dtsMain->setValue("SettleTypeFlag", 2);
             w->suidbPreAmount->clear();
         },
         "预付时,请选输入预收额！", true},
        {[&] { w->dtsMain->setValue("PreAmount", 5); }, "货款结清或预收时,请选择结算帐户！ ", true},
    };
    DataSet none;
    for (const Step& s : steps) {
        s.make();
        prompts->clear();
        QString err;
        w->ValidateOrder(*w->dtsMain, s.lines ? *w->dtsDetail : none, err);
        EXPECT_EQ(err, s.text);
        EXPECT_EQ(prompts->texts(), QStringList{s.text});
    }
}

// Both windows are granted under sales, which offers the settlement boxes'
// rights; a clerk may tick only the boxes he holds.
TEST_F(SaleOrderTest, SettlementRightsAreGrantedUnderSales)
{
    EXPECT_EQ(text("SELECT string_agg(CAST(ModuleID AS text), ',' ORDER BY ModuleID) FROM P_IniModuleName('0004', '', 1) "
                   "WHERE ModuleID IN (SELECT ModuleId FROM XTModule WHERE ModuleNo IN ('frmSaleOrder', "
                   "'frmSaleReturnOrder'))"),
              "2200,2201");
    EXPECT_EQ(text("SELECT string_agg(AsRightName, ',' ORDER BY RightTypeNo) FROM P_GroupRight('0004', 1) "
                   "WHERE RightTypeNo BETWEEN 10 AND 12"),
              "bGoods,bMoney,bGoodsNMoney");
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('7', 'clerk', '张三', 0)");
    Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '7', m.ModuleId, r.RightTypeNo "
              "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = 'frmSaleReturnOrder' AND r.AsRightName IN "
              "('bBrowse', 'bAdd', 'bGoodsNMoney')");
    Ctx.CurUserNo = "7";
    Ctx.CurUserCode = "clerk";
    Ctx.CurUserName = "张三";
    auto* w = open<TfrmSaleReturnOrder>();
    w->bAdd->trigger();
    w->chkSelectPayNStore->click();
    EXPECT_TRUE(prompts->texts().isEmpty());
    w->chkSelectStore->click();
    EXPECT_EQ(prompts->texts(), QStringList{"对不起，你没有权限使用改功能!"});
    EXPECT_FALSE(w->chkSelectStore->isChecked());
    EXPECT_EQ(w->dtsMain->value("SettleTypeFlag").toInt(), 3);
}

// The below-cost message comes in the information box titled as every
// information message, in either build; the order stays unaudited.
TEST_F(SaleOrderTest, TheBelowCostMessageHasTheInformationTitle)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        Db().execScript("DELETE FROM XSOrderDetail; DELETE FROM XSOrder;");
        order("XS'1", 1, {{"G'1", 1, 1.5}});
        TfrmSaleOrder* w = open("XS'1");
        prompts->clear();
        trigger(w, "bCheck");
        ASSERT_FALSE(prompts->messages.isEmpty());
        const prompt::Message& m = prompts->messages.first();
        EXPECT_TRUE(m.text.contains(english ? "below its cost price" : "的销售价低于成本价")) << m.text.toStdString();
        EXPECT_EQ(m.title, english ? "Hint!" : "提示！");
        EXPECT_EQ(m.icon, prompt::Icon::Information);
        EXPECT_EQ(scalar("SELECT CheckFlag FROM XSOrder").toInt(), 0);
        w->close();
    }
    Build::setEnglish(false);
}

// The sales order window: the below-cost refusal of the audit, the client's
// credit labels, and an order typed in, saved and audited.
#include "platform/ui/Text.h"
#include "tests/documents/sales/SalesTest.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/WindowDriver.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

class SaleOrderTest : public SalesTest {
protected:
    // What the last action wrote to the operation log (a refusal's reason).
    static QString lastLogLine()
    {
        return Db().scalar("SELECT ActionContent FROM XTUserLog ORDER BY LogId DESC LIMIT 1").toString();
    }
};

} // namespace

// The stored price against the stored cost, exactly: equal passes, a cent
// below stops the audit of any settlement type, unless the account set
// allows it; lines without goods never count. The English build has no such
// check.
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
        {"a cent below, English: no such check", 1.99, false, 3, true, false},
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
        trigger(w, "bCheck");
        const QString err = lastLogLine();
        if (c.refused) {
            EXPECT_EQ(prompts->texts(), QStringList{"商品【螺'丝】的销售价低于成本价！\n本帐套不允许低于成本销售,"
                                                    "若允许低于成本销售请在帐套选项设置."});
            EXPECT_TRUE(err.contains("不允许单价低于成本销售")) << err.toStdString();
            EXPECT_EQ(w->dtsDetail->value("GoodsNo").toString(), "G'1");
            EXPECT_EQ(scalar(state).toString(), before);
        } else {
            EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
            EXPECT_FALSE(err.contains("成本") || err.contains("cost")) << err.toStdString();
            EXPECT_EQ(scalar("SELECT CheckFlag FROM XSOrder").toInt(), 1);
        }
        trigger(w, "bQuit");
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
    trigger(w, "bCheck");
    EXPECT_TRUE(lastLogLine().contains("不允许单价低于成本销售")) << lastLogLine().toStdString();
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
    trigger(w, "bCheck");
    ASSERT_EQ(scalar("SELECT CheckFlag FROM XSOrder").toInt(), 1);
    EXPECT_EQ(labels(w), "16.5|30|5000");

    auto* fresh = open();
    trigger(fresh, "bAdd");
    EXPECT_EQ(labels(fresh), "0|0|0");
    typeAndEnter(fresh->suidbClientName, "KH'01");
    EXPECT_EQ(fresh->dtsMain->value("ClientNo").toString(), "C'1");
    EXPECT_EQ(labels(fresh), "16.5|30|5000");
    typeAndEnter(fresh->suidbClientName, "KH02"); // a client without credit figures
    EXPECT_EQ(fresh->dtsMain->value("ClientNo").toString(), "C'2");
    EXPECT_EQ(labels(fresh), "0|0|0");
    typeAndEnter(fresh->suidbClientName, "KH'01");
    pickRecord("frmSelectClient", ""); // no such client: the picker comes up, and is left
    typeAndEnter(fresh->suidbClientName, "KH99");
    EXPECT_TRUE(fresh->dtsMain->value("ClientNo").isNull());
    EXPECT_EQ(labels(fresh), "0|0|0");
    discard(fresh, *prompts);
}

// An order typed in: client by code, goods by code, saved, audited as 清货;
// the delivery, the stock, what the client owes and the label follow.
TEST_F(SaleOrderTest, TypedOrderSavedAndAudited)
{
    TfrmSaleOrder* w = open();
    trigger(w, "bAdd");
    typeAndEnter(w->suidbClientName, "KH'01");
    typeAndEnter(w->suidbStoreName, "01");
    ASSERT_EQ(w->dtsMain->value("StoreNo").toString(), "K'1");
    typeCell(w->dbgDetail, 0, "GoodsCode", "001");
    typeCell(w->dbgDetail, 0, "Quantity", "4");
    typeCell(w->dbgDetail, 0, "Price", "3");
    tick(w->chkSelectStore);
    ASSERT_EQ(w->dtsMain->value("SettleTypeFlag").toInt(), 1);
    prompts->clear();
    trigger(w, "bSave");
    ASSERT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    const QString no = w->dtsMain->value("OrderNo").toString();
    EXPECT_EQ(text("SELECT Amount::numeric(18,2) || '|' || SaleAmount::numeric(18,2) || '|' || CKAmount::numeric(18,2) "
                   "|| '|' || SettleTypeFlag FROM XSOrder WHERE OrderNo = ?",
                   {no}),
              "12.00|12.00|8.00|1");
    trigger(w, "bCheck");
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

// The checks before a save, first failing first, the texts as the window
// has them, each taking the clerk to its control (none for the lines).
TEST_F(SaleOrderTest, Validation)
{
    TfrmSaleOrder* w = open();
    trigger(w, "bAdd");
    struct Step {
        std::function<void()> make;
        QString text;
        QWidget* focus;
    };
    const Step steps[] = {
        {[] {}, "客户不能为空！", w->suidbClientName},
        {[&] {
             typeAndEnter(w->suidbClientName, "KH'01");
             tick(w->chkSelectStore);
         },
         "清货或或货款结清时请选择仓库！", w->suidbStoreName},
        {[&] { typeAndEnter(w->suidbStoreName, "01"); }, "单据明细不能为空！", nullptr},
        {[&] {
             typeCell(w->dbgDetail, 0, "GoodsCode", "001");
             tick(w->chkSelectPay);
             typeInto(w->suidbPreAmount, ""); // emptied
         },
         "预付时,请选输入预收额！", w->suidbRePayType},
        {[&] { typeInto(w->suidbPreAmount, "5"); }, "货款结清或预收时,请选择结算帐户！ ", w->suidbRePayType},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text.toStdString());
        s.make();
        prompts->clear();
        trigger(w, "bSave");
        EXPECT_EQ(prompts->texts(), QStringList{s.text});
        if (s.focus)
            EXPECT_EQ(QApplication::focusWidget(), s.focus);
        EXPECT_TRUE(w->bSave->isEnabled()); // still entering
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM XSOrder").toInt(), 0);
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
    trigger(w, "bAdd");
    tick(w->chkSelectPayNStore);
    EXPECT_TRUE(prompts->texts().isEmpty());
    click(w->chkSelectStore);
    EXPECT_EQ(prompts->texts(), QStringList{"对不起，你没有权限使用改功能!"});
    EXPECT_FALSE(w->chkSelectStore->isChecked());
    EXPECT_EQ(w->dtsMain->value("SettleTypeFlag").toInt(), 3);
}

// The below-cost message comes in the information box titled as every
// information message; the order stays unaudited.
TEST_F(SaleOrderTest, TheBelowCostMessageHasTheInformationTitle)
{
    order("XS'1", 1, {{"G'1", 1, 1.5}});
    TfrmSaleOrder* w = open("XS'1");
    prompts->clear();
    trigger(w, "bCheck");
    ASSERT_FALSE(prompts->messages.isEmpty());
    const prompt::Message& m = prompts->messages.first();
    EXPECT_TRUE(m.text.contains("的销售价低于成本价")) << m.text.toStdString();
    EXPECT_EQ(m.title, "提示！");
    EXPECT_EQ(m.icon, prompt::Icon::Information);
    EXPECT_EQ(scalar("SELECT CheckFlag FROM XSOrder").toInt(), 0);
    trigger(w, "bQuit");
}

// A quantity or price beyond its column, or an amount the line works out
// beyond its own, is refused before anything is stored, naming the column
// as the grid captions it, in either build; never the server's overflow.
TEST_F(SaleOrderTest, AFigureBeyondItsColumnIsRefusedNamingIt)
{
    // Goods with a list price of 12 digits: a price beyond its column keeps
    // the discount within its own.
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, SRefPrice, StopFlag) "
              "VALUES ('G9', '009', '机床', '台', 2, 100000000000, 0)");
    const struct Case {
        const char* what;
        bool english;
        const char *goods, *qty, *price;
        const char* shown;
        const char* pre = ""; // the header's advance, typed
    } cases[] = {
        {"quantity", false, "001", "1000000000000000", "3",
         "单据保存失败！失败原因：【数量】的数值1000000000000000超出范围（整数部分最多14位），不能保存！"},
        {"price", true, "009", "1", "10000000000000",
         "Saving bill has failed!Reason: The figure 10000000000000 of [Price] is out of range (at most 12 digits before "
         "the point), it can not be saved!"},
        {"amount worked out", false, "001", "100000000000", "2000",
         "单据保存失败！失败原因：【不含税金额】的数值200000000000000超出范围（整数部分最多14位），不能保存！"},
        {"discount worked out", false, "001", "1", "10000000",
         "单据保存失败！失败原因：【折扣】的数值333333333.3333超出范围（整数部分最多5位），不能保存！"},
        {"the header's advance", false, "001", "1", "3",
         "单据保存失败！失败原因：【预收金额】的数值1000000000000000超出范围（整数部分最多14位），不能保存！",
         "1000000000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        TfrmSaleOrder* w = open();
        trigger(w, "bAdd");
        typeAndEnter(w->suidbClientName, "KH'01");
        typeAndEnter(w->suidbStoreName, "01");
        typeCell(w->dbgDetail, 0, "GoodsCode", c.goods);
        typeCell(w->dbgDetail, 0, "Quantity", c.qty);
        typeCell(w->dbgDetail, 0, "Price", c.price);
        if (*c.pre)
            typeInto(w->suidbPreAmount, c.pre);
        prompts->clear();
        trigger(w, "bSave");
        const QString logged = lastLogLine();
        Build::setEnglish(false);
        EXPECT_EQ(prompts->texts(), QStringList{c.shown});
        EXPECT_EQ(text("SELECT count(*) FROM XSOrder") + "/" + text("SELECT count(*) FROM XSOrderDetail"), "0/0");
        EXPECT_FALSE(logged.contains("overflow")) << logged.toStdString();
        EXPECT_TRUE(w->bSave->isEnabled());
        EXPECT_FALSE(w->dtsDetail->value("GoodsNo").isNull());
        screenShot(w, QString("sale_order_figure_refused_%1").arg(c.what).replace(' ', '_').replace("'", ""));
        discard(w, *prompts);
    }
}

// A quantity typed that is no number stays in its cell, red, with the
// focus: Enter is refused with a sentence naming the column as the grid
// titles it, in either build, and so is 保存 while the cell holds it; Esc
// gives it up and the figure typed then is stored. A very large figure in a
// header box reads as the figure, never in exponent notation.
TEST_F(SaleOrderTest, AFigureThatIsNoNumberStaysInItsCellAndALargeOneReadsWhole)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        Build::setEnglish(english);
        TfrmSaleOrder* w = open();
        trigger(w, "bAdd");
        typeAndEnter(w->suidbClientName, "KH'01");
        typeAndEnter(w->suidbStoreName, "01");
        ASSERT_TRUE(typeCell(w->dbgDetail, 0, "GoodsCode", "001"));
        const QString caption = w->dbgDetail->column(w->dbgDetail->findColumn("Quantity")).title;
        const QString sentence =
            tx("%1：“2x”不是有效的数字，请输入数字，或按 Esc 恢复原来的值。",
               "%1: \"2x\" is not a number. Type a number, or press Esc to get the value back.")
                .arg(caption);
        QWidget* cell = openEditor(w->dbgDetail, 0, "Quantity");
        ASSERT_NE(cell, nullptr);
        typeKeys("2x");
        prompts->clear();
        pressKey(cell, Qt::Key_Return);
        EXPECT_EQ(prompts->texts(), QStringList{sentence});
        EXPECT_TRUE(cell->hasFocus());
        screenShot(w, english ? "sale-order-figure-refused-EN" : "sale-order-figure-refused-CH");
        prompts->clear();
        trigger(w, "bSave");
        EXPECT_EQ(prompts->texts(), QStringList{sentence});
        EXPECT_TRUE(cell->hasFocus());
        EXPECT_EQ(qobject_cast<QLineEdit*>(cell)->text(), "2x");
        EXPECT_EQ(text("SELECT count(*) FROM XSOrder"), "0");
        pressKey(cell, Qt::Key_Escape);
        ASSERT_TRUE(typeCell(w->dbgDetail, 0, "Quantity", "2"));

        // A header box the same: its figure is refused with the save, and
        // Esc gives the value back.
        typeInto(w->suidbPreAmount, "12x");
        prompts->clear();
        trigger(w, "bSave");
        EXPECT_EQ(prompts->texts(), QStringList{tx("预收金额：“12x”不是有效的数字，请输入数字，或按 Esc 恢复原来的值。",
                                                   "Advance Received: \"12x\" is not a number. Type a number, or press Esc to get "
                                                   "the value back.")});
        EXPECT_TRUE(w->suidbPreAmount->hasFocus());
        EXPECT_EQ(w->suidbPreAmount->text(), "12x");
        EXPECT_EQ(text("SELECT count(*) FROM XSOrder"), "0");
        pressKey(w->suidbPreAmount, Qt::Key_Escape);
        EXPECT_TRUE(w->isVisible());
        EXPECT_NE(w->suidbPreAmount->text(), "12x");

        // The advance of fifteen digits and more, typed, left and come back to.
        typeInto(w->suidbPreAmount, "1000000000000000");
        pressKey(w->suidbPreAmount, Qt::Key_Tab);
        settle();
        EXPECT_EQ(w->suidbPreAmount->text(), "1,000,000,000,000,000.00");
        click(w->suidbPreAmount);
        EXPECT_EQ(w->suidbPreAmount->text(), "1000000000000000");
        screenShot(w, english ? "sale-order-large-figure-EN" : "sale-order-large-figure-CH");
        typeInto(w->suidbPreAmount, "12.5");
        prompts->clear();
        trigger(w, "bSave");
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
        EXPECT_EQ(text("SELECT d.Quantity || '/' || m.PreAmount FROM XSOrderDetail d JOIN XSOrder m USING (OrderNo)"),
                  "2.0000/12.5000");
        Db().execScript("DELETE FROM XSOrderDetail; DELETE FROM XSOrder");
        trigger(w, "bQuit");
    }
    Build::setEnglish(false);
}

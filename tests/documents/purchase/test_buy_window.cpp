// The purchase windows offscreen: the validation of a save, the ordered
// quantity held at what was received, and the main road of a type 3 order
// from a new window to stock, cost, the note, the payment and the account.
#include "documents/engine/SelectGoods.h"
#include "core/ReportPrinting.h"
#include "platform/grid/DBGrid.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Text.h"
#include "core/documents/RootSelectOrder.h"
#include "tests/documents/purchase/PurchaseTest.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>

namespace {

class BuyWindowTest : public PurchaseTest {
protected:
    // A new document of window W: supplier, store and a line of five 螺'丝
    // at 3 unless a case takes them away.
    template <class W>
    W* filled();
};

template <class W>
W* BuyWindowTest::filled()
{
    W* w = open<W>();
    w->bAdd->trigger();
    DataSet& m = *w->dtsMain;
    m.setValue("SupplierNo", "S'1");
    m.setValue("StoreNo", "K'1");
    DataSet& d = *w->dtsDetail;
    d.first();
    d.edit();
    d.setValue("GoodsNo", "G'1");
    d.setValue("Quantity", 5);
    d.setValue("Price", 3);
    d.post();
    return w;
}

} // namespace

// One row per check, in the order the checks run; a type 2 advance typed as
// "0" passes and pays 0.
TEST_F(BuyWindowTest, ValidationTable)
{
    struct Case {
        std::function<void(TfrmBuyOrder*)> change;
        QString order, ret; // the purchase order's and the return's text
    };
    auto type = [](TfrmBuyOrder* w, int t) { w->dtsMain->setValue("SettleTypeFlag", t); };
    const QList<Case> cases{
        {[](TfrmBuyOrder* w) { w->dtsMain->setValue("OrderDate", QVariant()); }, "开单日期不能为空！", "开单日期不能为空！"},
        {[](TfrmBuyOrder* w) { w->dtsMain->setValue("SupplierNo", QVariant()); }, "供应商不能为空！", "供应商不能为空！ "},
        {[&](TfrmBuyOrder* w) {
             type(w, 1);
             w->dtsMain->setValue("StoreNo", QVariant());
         },
         "清货或货款结清时请选择仓库！", "清货或或货款结清时请选择仓库！"},
        {[](TfrmBuyOrder* w) {
             w->dtsDetail->first();
             w->dtsDetail->edit();
             w->dtsDetail->setValue("GoodsNo", QVariant());
             w->dtsDetail->post();
         },
         "单据明细不能为空！", "单据明细不能为空！ "},
        {[&](TfrmBuyOrder* w) {
             type(w, 2);
             w->dtsMain->setValue("RePayType", "A'1");
             w->suidbPreAmount->clear();
         },
         "预付时,请先输入预付金额！", "预付时,请选输入预付金额！ "},
        {[&](TfrmBuyOrder* w) { type(w, 3); }, "货款结清或预付时,请选择结算帐户！ ", "货款结清或预付时,请选择结算帐户！ "},
        {[&](TfrmBuyOrder* w) {
             type(w, 2);
             w->dtsMain->setValue("RePayType", "A'1");
             w->dtsMain->setValue("PreAmount", 0);
             typeText(w->suidbPreAmount, "0");
         },
         "", ""},
    };
    for (bool ret : {false, true}) {
        for (const Case& c : cases) {
            const QString expected = ret ? c.ret : c.order;
            SCOPED_TRACE(expected.toStdString());
            TfrmBuyOrder* w = ret ? static_cast<TfrmBuyOrder*>(filled<TfrmBuyReturnOrder>()) : filled<TfrmBuyOrder>();
            c.change(w);
            prompts->clear();
            w->bSave->trigger();
            EXPECT_EQ(prompts->texts(), expected.isEmpty() ? QStringList{} : QStringList{expected});
            if (expected.isEmpty()) {
                w->bCheck->trigger();
                EXPECT_EQ(text("SELECT Amount || '/' || BillOrderNo FROM JHPay WHERE BillOrderNo = ?",
                               {w->dtsMain->value("OrderNo")}),
                          "0.0000/" + w->dtsMain->value("OrderNo").toString());
            } else {
                EXPECT_TRUE(w->bSave->isEnabled()); // still entering
            }
            w->bSave->setEnabled(false);
            w->close();
        }
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM JHOrder").toInt(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM JHReOrder").toInt(), 1);
}

// An order line's quantity never drops below what was received; a return
// line's may.
TEST_F(BuyWindowTest, OrderedQuantityStaysAtWhatWasReceived)
{
    order("JH'1", 0, {{"G'1", 5, 3}});
    Db().exec("UPDATE JHOrderDetail SET InStoreQty = 3");
    TfrmBuyOrder* w = open("JH'1");
    w->bEdit->trigger();
    DataSet& d = *w->dtsDetail;
    d.first();
    d.edit();
    d.setValue("Quantity", 2);
    EXPECT_EQ(prompts->texts(), QStringList{"订货数量不能小于入库数量!"});
    EXPECT_EQ(d.value("Quantity").toDouble(), 3);
    EXPECT_EQ(d.value("BuyAmount").toDouble(), 9);
    d.setValue("Quantity", 4);
    EXPECT_EQ(prompts->texts().size(), 1);
    EXPECT_EQ(d.value("Quantity").toDouble(), 4);

    document("JHReOrder", "JT'1", 0, {{"G'1", 5, 3}});
    Db().exec("UPDATE JHReOrderDetail SET InStoreQty = 3");
    auto* r = open<TfrmBuyReturnOrder>("JT'1");
    r->bEdit->trigger();
    r->dtsDetail->first();
    r->dtsDetail->edit();
    prompts->clear();
    r->dtsDetail->setValue("Quantity", 2);
    EXPECT_TRUE(prompts->texts().isEmpty());
    EXPECT_EQ(r->dtsDetail->value("Quantity").toDouble(), 2);
}

// New, the supplier, store and account typed by code, the goods chosen in
// the picker, goods and money settled: the audit receives and pays.
TEST_F(BuyWindowTest, MainRoadOfATypeThreeOrder)
{
    auto* w = open<TfrmBuyOrder>();
    w->bAdd->trigger();
    auto typeCode = [](QLineEdit* e, const QString& code) {
        typeText(e, code);
        Q_EMIT e->editingFinished();
    };
    typeCode(w->suidbSupplierName, "GYS'01");
    typeCode(w->suidbStoreName, "01");
    w->chkSelectPayNStore->click();
    typeCode(w->suidbRePayType, "9001");
    DataSet& m = *w->dtsMain;
    EXPECT_EQ(m.value("SupplierNo").toString() + "|" + m.value("SupplierName").toString() + "|" +
                  m.value("StoreNo").toString() + "|" + m.value("RePayType").toString() + "|" +
                  m.value("SettleTypeFlag").toString(),
              "S'1|供'应商|K'1|A'1|3");

    onModal("frmSelectGoods", [](QWidget* p) {
        auto* picker = qobject_cast<TfrmSelectGoods*>(p);
        DataSet& goods = *picker->dtsSelect;
        for (int r = 0; r < goods.recordCount(); ++r)
            if (goods.valueAt(r, goods.fieldIndex("GoodsNo")).toString() == "G'1")
                clickRow(picker->dbgSelect, r);
        picker->suibtSelect->click();
    });
    DataSet& d = *w->dtsDetail;
    d.first();
    w->dbgDetailEditButtonClick("GoodsCode");
    d.first();
    ASSERT_EQ(d.value("GoodsNo").toString(), "G'1");
    d.edit();
    d.setValue("Quantity", 5);
    d.setValue("Price", 3);
    d.post();
    prompts->clear();
    w->bSave->trigger();
    ASSERT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    const QString no = m.value("OrderNo").toString();
    EXPECT_EQ(text("SELECT SupplierNo || '|' || StoreNo || '|' || SettleTypeFlag || '|' || Amount || '|' || BuyAmount "
                   "|| '|' || (SELECT string_agg(StoreNo, ',') FROM JHOrderDetail WHERE OrderNo = ?) FROM JHOrder "
                   "WHERE OrderNo = ?",
                   {no, no}),
              "S'1|K'1|3|15.0000|15.0000|K'1");

    w->bCheck->trigger();
    ASSERT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    const QString note = text("SELECT CKJHCheckOrderNO FROM JHOrder WHERE OrderNo = ?", {no});
    const QString pay = text("SELECT JHPayOrderNO FROM JHOrder WHERE OrderNo = ?", {no});
    EXPECT_EQ(text("SELECT BillOrderNo || '|' || PayAmount || '|' || JHPayOrderNO || '|' || CheckFlag FROM CKJHCheck "
                   "WHERE OrderNo = ?",
                   {note}),
              no + "|15.0000|" + pay + "|1");
    EXPECT_EQ(text("SELECT p.Amount || '|' || d.PayOrderNo || '|' || d.NowCollated FROM JHPay p "
                   "JOIN JHPayDetail d ON d.OrderNo = p.OrderNo WHERE p.OrderNo = ?",
                   {pay}),
              "15.0000|" + note + "|15.0000");
    EXPECT_EQ(scalar("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1' AND StoreNo = 'K''1'").toDouble(), 15);
    EXPECT_NEAR(scalar("SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G''1'").toDouble(), 35.0 / 15, 1e-4);
    EXPECT_EQ(scalar("SELECT InStoreQty FROM JHOrderDetail WHERE OrderNo = ?", {no}).toDouble(), 5);
    EXPECT_EQ(scalar("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A''1'").toDouble(), 985);
    EXPECT_EQ(scalar("SELECT coalesce(NeedPay, 0) FROM JBSupplier WHERE SupplierNo = 'S''1'").toDouble(), 0);
    EXPECT_TRUE(w->chkSelectPayNStore->isChecked());
}

// The default template prints the header from the window's master and one
// row a line, blank lines left out, with the total in words.
TEST_F(BuyWindowTest, PrintsTheDefaultTemplate)
{
    RegisterReportFunctions();
    order("JH'1", 1, {{"G'1", 5, 3}});
    TfrmBuyOrder* w = open("JH'1");
    const QString item = "Pm" + text("SELECT ReportNo FROM XTReport WHERE ModuleNo = 'frmBuyOrder' AND IsDefault = 1");
    QAction* print = w->suiPrintMenu->findChild<QAction*>(item);
    ASSERT_NE(print, nullptr);
    Ctx.PrintPrivew = true;
    QStringList shown;
    onModal("frmReportPreview", [&](QWidget* p) {
        auto* preview = qobject_cast<report::ReportPreview*>(p);
        for (const report::PreparedPage& page : preview->pages().pages)
            for (const report::PreparedItem& it : page.items)
                shown << it.text;
        preview->close();
    });
    print->trigger();
    for (const QString& t : {"进货订单", "单号 JH'1", "供应商 供'应商", "订货仓库 总'仓", "螺'丝", "合计 15.00"})
        EXPECT_TRUE(shown.contains(t)) << t.toStdString() << " not in " << shown.join("|").toStdString();
    EXPECT_EQ(shown.count("螺'丝"), 1);
}

// Find offers the unstopped documents of the window's kind and shows the
// one chosen.
TEST_F(BuyWindowTest, FindShowsTheChosenDocument)
{
    order("JH'1", 0, {{"G'1", 5, 3}});
    order("JH'2", 0, {{"G'1", 5, 3}});
    document("JHReOrder", "JT'1", 0, {{"G'1", 5, 3}});
    document("JHReOrder", "JT'2", 0, {{"G'1", 5, 3}});
    Db().execScript("UPDATE JHOrder SET StopFlag = 1, OrderDate = current_date WHERE OrderNo = 'JH''2';"
                    "UPDATE JHOrder SET OrderDate = current_date; UPDATE JHReOrder SET OrderDate = current_date;"
                    "UPDATE JHReOrder SET StopFlag = 1 WHERE OrderNo = 'JT''2'");
    struct Case {
        TfrmBuyOrder* window;
        const char* picker;
        QString shown;
    };
    const QList<Case> cases{{open<TfrmBuyOrder>(), "frmSelectBOrder", "JH'1"},
                            {open<TfrmBuyReturnOrder>(), "frmSelectReBOrder", "JT'1"}};
    for (const Case& c : cases) {
        QStringList offered;
        onModal(c.picker, [&](QWidget* p) {
            auto* picker = qobject_cast<TfrmRootSelectOrder*>(p);
            picker->suicmbStatus->setCurrentIndex(2);
            picker->Query();
            for (int r = 0; r < picker->dtsMain->recordCount(); ++r)
                offered << picker->dtsMain->valueAt(r, picker->dtsMain->fieldIndex("OrderNo")).toString();
            picker->dtsMain->first();
            picker->btSelect->click();
        });
        c.window->bQuery->trigger();
        EXPECT_EQ(offered, QStringList{c.shown});
        EXPECT_EQ(c.window->dtsMain->value("OrderNo").toString(), c.shown);
        EXPECT_EQ(c.window->dtsDetail->value("GoodsNo").toString(), "G'1");
    }
}

// The English build writes the generated documents' memos in English.
TEST_F(BuyWindowTest, EnglishMemos)
{
    Build::setEnglish(true);
    order("JH'1", 2, {{"G'1", 5, 3}}, 8);
    open("JH'1")->bCheck->trigger();
    Build::setEnglish(false);
    EXPECT_EQ(text("SELECT Memo FROM JHPay"), "Generated from purchase order《JH'1》by <advance payment>");
}

// Both windows are granted under purchasing, which offers the settlement
// boxes' rights; a clerk may tick only the boxes he holds.
TEST_F(BuyWindowTest, SettlementRightsAreGrantedUnderPurchasing)
{
    for (int version : {1, 2}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(text("SELECT string_agg(CAST(ModuleID AS text), ',' ORDER BY ModuleID) FROM P_IniModuleName('0003', '', CAST(? AS integer)) "
                       "WHERE ModuleID IN (SELECT ModuleId FROM XTModule WHERE ModuleNo IN ('frmBuyOrder', 'frmBuyReturnOrder'))",
                       {version}),
                  "2100,2101");
        for (const char* module : {"frmBuyOrder", "frmBuyReturnOrder"})
            EXPECT_EQ(text("SELECT string_agg(AsRightName, ',' ORDER BY RightTypeNo) FROM P_GroupRight((SELECT CAST(left(AutoCode, 4) "
                           "AS citext) FROM XTModule WHERE ModuleNo = ?), CAST(? AS integer)) WHERE RightTypeNo >= 10 AND RightTypeNo <= 12",
                           {module, version}),
                      "bGoods,bMoney,bGoodsNMoney");
    }
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('7', 'clerk', '张三', 0)");
    Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '7', m.ModuleId, r.RightTypeNo "
              "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = 'frmBuyOrder' AND r.AsRightName IN ('bBrowse', 'bAdd', "
              "'bGoods')");
    Ctx.CurUserNo = "7";
    Ctx.CurUserCode = "clerk";
    Ctx.CurUserName = "张三";
    TfrmBuyOrder* w = open();
    w->bAdd->trigger();
    w->chkSelectStore->click();
    EXPECT_TRUE(prompts->texts().isEmpty());
    w->chkSelectPay->click();
    EXPECT_EQ(prompts->texts(), QStringList{"对不起，你没有权限使用改功能!"});
    EXPECT_FALSE(w->chkSelectPay->isChecked());
    EXPECT_TRUE(w->chkSelectStore->isChecked());
    EXPECT_EQ(w->dtsMain->value("SettleTypeFlag").toInt(), 1);
}

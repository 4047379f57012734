// The purchase windows offscreen: the validation of a save, the ordered
// quantity held at what was received, and the main road of a type 3 order
// from a new window to stock, cost, the note, the payment and the account.
#include "documents/engine/SelectGoods.h"
#include "core/printing/ReportPrinting.h"
#include "platform/grid/DBGrid.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Text.h"
#include "core/documents/RootSelectOrder.h"
#include "stock/warehouse/CKJHOrder.h"
#include "tests/documents/purchase/PurchaseTest.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

class BuyWindowTest : public PurchaseTest {
protected:
    enum Omit { Nothing = 0, NoSupplier = 1, NoStore = 2, NoGoods = 4 };
    // A new document of window W as a clerk types it: supplier and store by
    // code, a line of five 螺'丝 at 3, unless a case leaves one out.
    template <class W>
    W* filled(int omit = Nothing);
};

template <class W>
W* BuyWindowTest::filled(int omit)
{
    W* w = open<W>();
    trigger(w, "bAdd");
    if (!(omit & NoSupplier))
        typeAndEnter(w->suidbSupplierName, "GYS'01");
    if (!(omit & NoStore))
        typeAndEnter(w->suidbStoreName, "01");
    if (!(omit & NoGoods))
        typeCell(w->dbgDetail, 0, "GoodsCode", "001");
    typeCell(w->dbgDetail, 0, "Quantity", "5");
    typeCell(w->dbgDetail, 0, "Price", "3");
    return w;
}

} // namespace

// One row per check, in the order the checks run, with the control the
// clerk is taken to (none for the lines); a type 2 advance typed as "0"
// passes and pays 0.
TEST_F(BuyWindowTest, ValidationTable)
{
    struct Case {
        int omit;
        std::function<void(TfrmBuyOrder*)> change;
        QString order, ret; // the purchase order's and the return's text
        std::function<QWidget*(TfrmBuyOrder*)> focus = {};
    };
    const auto account = [](TfrmBuyOrder* w) { typeAndEnter(w->suidbRePayType, "9001"); };
    const auto clearAdvance = [](TfrmBuyOrder* w) { typeInto(w->suidbPreAmount, ""); };
    const auto accountBox = [](TfrmBuyOrder* w) -> QWidget* { return w->suidbRePayType; };
    const QList<Case> cases{
        {NoSupplier, {}, "供应商不能为空！", "供应商不能为空！ ",
         [](TfrmBuyOrder* w) -> QWidget* { return w->suidbSupplierName; }},
        {NoStore, [](TfrmBuyOrder* w) { tick(w->chkSelectStore); }, "清货或货款结清时请选择仓库！",
         "清货或或货款结清时请选择仓库！", [](TfrmBuyOrder* w) -> QWidget* { return w->suidbStoreName; }},
        {NoGoods, {}, "单据明细不能为空！", "单据明细不能为空！ "},
        {Nothing,
         [&](TfrmBuyOrder* w) {
             tick(w->chkSelectPay);
             account(w);
             clearAdvance(w);
         },
         "预付时,请先输入预付金额！", "预付时,请选输入预付金额！ ", accountBox},
        {Nothing, [](TfrmBuyOrder* w) { tick(w->chkSelectPayNStore); }, "货款结清或预付时,请选择结算帐户！ ",
         "货款结清或预付时,请选择结算帐户！ ", accountBox},
        {Nothing,
         [&](TfrmBuyOrder* w) {
             tick(w->chkSelectPay);
             account(w);
             clearAdvance(w);
             typeInto(w->suidbPreAmount, "0");
         },
         "", ""},
    };
    for (bool ret : {false, true}) {
        for (const Case& c : cases) {
            const QString expected = ret ? c.ret : c.order;
            SCOPED_TRACE(expected.toStdString());
            TfrmBuyOrder* w = ret ? static_cast<TfrmBuyOrder*>(filled<TfrmBuyReturnOrder>(c.omit))
                                  : filled<TfrmBuyOrder>(c.omit);
            if (c.change)
                c.change(w);
            prompts->clear();
            trigger(w, "bSave");
            EXPECT_EQ(prompts->texts(), expected.isEmpty() ? QStringList{} : QStringList{expected});
            if (c.focus)
                EXPECT_EQ(QApplication::focusWidget(), c.focus(w))
                    << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
            if (expected.isEmpty()) {
                trigger(w, "bCheck");
                EXPECT_EQ(text("SELECT Amount || '/' || BillOrderNo FROM JHPay WHERE BillOrderNo = ?",
                               {w->dtsMain->value("OrderNo")}),
                          "0.0000/" + w->dtsMain->value("OrderNo").toString());
            } else {
                EXPECT_TRUE(w->bSave->isEnabled()); // still entering
            }
            discard(w, *prompts);
        }
    }
    EXPECT_EQ(scalar("SELECT count(*) FROM JHOrder").toInt(), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM JHReOrder").toInt(), 1);

    // The date box cannot be emptied; a stored document without a date can
    // be opened, and is refused at its next save.
    order("JH'9", 0, {{"G'1", 5, 3}});
    document("JHReOrder", "JT'9", 0, {{"G'1", 5, 3}});
    Db().exec("UPDATE JHOrder SET OrderDate = NULL WHERE OrderNo = 'JH''9'");
    Db().exec("UPDATE JHReOrder SET OrderDate = NULL WHERE OrderNo = 'JT''9'");
    for (TfrmBuyOrder* w : {open("JH'9"), static_cast<TfrmBuyOrder*>(open<TfrmBuyReturnOrder>("JT'9"))}) {
        switchTo(w);
        trigger(w, "bEdit");
        prompts->clear();
        trigger(w, "bSave");
        EXPECT_EQ(prompts->texts(), QStringList{"开单日期不能为空！"}) << w->objectName().toStdString();
        EXPECT_TRUE(w->dbOrderDate->hasFocus()) << w->objectName().toStdString();
        discard(w, *prompts);
    }
}

// An order line's quantity never drops below what was received; a return
// line's may.
TEST_F(BuyWindowTest, OrderedQuantityStaysAtWhatWasReceived)
{
    order("JH'1", 0, {{"G'1", 5, 3}});
    Db().exec("UPDATE JHOrderDetail SET InStoreQty = 3");
    TfrmBuyOrder* w = open("JH'1");
    trigger(w, "bEdit");
    DataSet& d = *w->dtsDetail;
    typeCell(w->dbgDetail, 0, "Quantity", "2");
    EXPECT_EQ(prompts->texts(), QStringList{"订货数量不能小于入库数量!"});
    EXPECT_EQ(d.value("Quantity").toDouble(), 3);
    EXPECT_EQ(d.value("BuyAmount").toDouble(), 9);
    typeCell(w->dbgDetail, 0, "Quantity", "4");
    EXPECT_EQ(prompts->texts().size(), 1);
    EXPECT_EQ(d.value("Quantity").toDouble(), 4);
    discard(w, *prompts);

    document("JHReOrder", "JT'1", 0, {{"G'1", 5, 3}});
    Db().exec("UPDATE JHReOrderDetail SET InStoreQty = 3");
    auto* r = open<TfrmBuyReturnOrder>("JT'1");
    trigger(r, "bEdit");
    prompts->clear();
    typeCell(r->dbgDetail, 0, "Quantity", "2");
    EXPECT_TRUE(prompts->texts().isEmpty());
    EXPECT_EQ(r->dtsDetail->value("Quantity").toDouble(), 2);
}

// Enter in a line's cell commits it and stays in the lines: on to the next
// cell when the code typed names one goods; where the goods picker left the
// cursor when it chose among several. Keys typed on then go to that cell.
TEST_F(BuyWindowTest, EnterInALineCellStaysInTheLines)
{
    const struct Case {
        const char* typed;
        const char* picked; // the goods chosen in the picker; "" none opens
        const char* goods;
        int row; // the cell the cursor stands on after Enter
        const char* field;
        const char* typedOn; // typed there with Enter, and the goods it names
        const char* goodsThen;
    } cases[] = {{"001", "", "G'1", 0, "GoodsName", "螺母", "G'2"},
                 {"螺", "G'2", "G'2", 1, "GoodsCode", "003", "G'3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto* w = open<TfrmBuyOrder>();
        trigger(w, "bAdd");
        typeAndEnter(w->suidbSupplierName, "GYS'01");
        typeAndEnter(w->suidbStoreName, "01");
        DBGrid* g = w->dbgDetail;
        DataSet& d = *w->dtsDetail;
        const auto goodsAt = [&d](int row) { return d.valueAt(row, d.fieldIndex("GoodsNo")).toString(); };
        const auto inLines = [g] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == g || g->isAncestorOf(f));
        };
        if (*c.picked)
            pickRecord("frmSelectGoods", c.picked);
        ASSERT_TRUE(typeCell(g, 0, "GoodsCode", QString::fromUtf8(c.typed)));
        finishModalWaits();
        // The desktop gives the window back its focus once a picker is gone.
        ASSERT_TRUE(switchTo(w));
        EXPECT_EQ(goodsAt(0), c.goods);
        EXPECT_TRUE(inLines()) << "Enter left the lines for "
                               << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                                               : "no control");
        EXPECT_EQ(g->currentIndex(), g->model()->index(c.row, g->findColumn(c.field)));
        typeKeys(QString::fromUtf8(c.typedOn));
        pressKey(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(goodsAt(c.row), c.goodsThen);
        EXPECT_TRUE(inLines());
        discard(w, *prompts);
    }
}

// New, the supplier, store and account typed by code, the goods chosen in
// the picker, goods and money settled: the audit receives and pays.
TEST_F(BuyWindowTest, MainRoadOfATypeThreeOrder)
{
    auto* w = open<TfrmBuyOrder>();
    trigger(w, "bAdd");
    typeAndEnter(w->suidbSupplierName, "GYS'01");
    typeAndEnter(w->suidbStoreName, "01");
    tick(w->chkSelectPayNStore);
    typeAndEnter(w->suidbRePayType, "9001");
    DataSet& m = *w->dtsMain;
    EXPECT_EQ(m.value("SupplierNo").toString() + "|" + m.value("SupplierName").toString() + "|" +
                  m.value("StoreNo").toString() + "|" + m.value("RePayType").toString() + "|" +
                  m.value("SettleTypeFlag").toString(),
              "S'1|供'应商|K'1|A'1|3");

    pickRecord("frmSelectGoods", "G'1");
    cellButton(w->dbgDetail, 0, "GoodsCode");
    DataSet& d = *w->dtsDetail;
    d.first();
    ASSERT_EQ(d.value("GoodsNo").toString(), "G'1");
    typeCell(w->dbgDetail, 0, "Quantity", "5");
    typeCell(w->dbgDetail, 0, "Price", "3");
    prompts->clear();
    trigger(w, "bSave");
    ASSERT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    const QString no = m.value("OrderNo").toString();
    EXPECT_EQ(text("SELECT SupplierNo || '|' || StoreNo || '|' || SettleTypeFlag || '|' || Amount || '|' || BuyAmount "
                   "|| '|' || (SELECT string_agg(StoreNo, ',') FROM JHOrderDetail WHERE OrderNo = ?) FROM JHOrder "
                   "WHERE OrderNo = ?",
                   {no, no}),
              "S'1|K'1|3|15.0000|15.0000|K'1");

    trigger(w, "bCheck");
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
    buttonMenu(w->suitbPrint, print->text());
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
        // Every state listed: only the stop flag keeps JH'2 and JT'2 out.
        pickDocument(QString::fromLatin1(c.picker), c.shown, &offered, [](QWidget* p) {
            auto* picker = qobject_cast<TfrmRootSelectOrder*>(p);
            choose(picker->suicmbStatus, picker->suicmbStatus->itemText(2));
            clickButton(picker, "btQuery");
        });
        switchTo(c.window);
        trigger(c.window, "bQuery");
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
    trigger(open("JH'1"), "bCheck");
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
    trigger(w, "bAdd");
    tick(w->chkSelectStore);
    EXPECT_TRUE(prompts->texts().isEmpty());
    click(w->chkSelectPay);
    EXPECT_EQ(prompts->texts(), QStringList{"对不起，你没有权限使用改功能!"});
    EXPECT_FALSE(w->chkSelectPay->isChecked());
    EXPECT_TRUE(w->chkSelectStore->isChecked());
    EXPECT_EQ(w->dtsMain->value("SettleTypeFlag").toInt(), 1);
}

// An order of boxes of 12 and of 3 at large prices: the
// rates are stored as their column holds them (1/12 as 0.08333333, not
// 0.0833), so 修改 then 保存 stores the same figures again and the receipt
// drawn from the order counts the whole boxes ordered (5箱, not 4.998箱).
TEST_F(BuyWindowTest, BoxesOrderedAreStoredWholeAndDrawnWhole)
{
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BigUnit, BigUnitQty, CostPrice, BRefPrice,
                             StopFlag) VALUES
            ('G4', '004', '矿泉水', '瓶', '箱', 12, 1, 0, 0), ('G5', '005', '电池', '节', '板', 3, 1, 0, 0);
    )");
    struct Typed {
        const char* code;
        const char* unit;
        const char* qty;   // in base units, as the grid takes it
        const char* price;
        const char* stored; // Quantity UnitQuantity UnitRate Price Amount MixUnit
    } typed[] = {
        {"004", "箱", "60", "1890", "60.0000 5.0000 0.08333333 1890.000000 113400.0000 5箱"},
        {"005", "板", "6", "33333.5", "6.0000 2.0000 0.33333333 33333.500000 200001.0000 2板"},
    };
    const auto stored = [](const QString& table, const QString& no) {
        QStringList out;
        DbResult r = Db().select(QString("SELECT concat_ws(' ', Quantity, UnitQuantity, UnitRate, Price, Amount, MixUnit) "
                                         "FROM %1Detail WHERE OrderNo = ? ORDER BY SerialNo")
                                     .arg(table),
                                 {no});
        while (r.next())
            out << r.value(0).toString();
        return out;
    };
    QStringList expected;
    for (const Typed& t : typed)
        expected << QString::fromUtf8(t.stored);

    auto* w = open<TfrmBuyOrder>();
    trigger(w, "bAdd");
    typeAndEnter(w->suidbSupplierName, "GYS'01");
    typeAndEnter(w->suidbStoreName, "01");
    for (int row = 0; row < int(std::size(typed)); ++row) {
        const Typed& t = typed[row];
        const QString unit = QString::fromUtf8(t.unit);
        typeCell(w->dbgDetail, row, "GoodsCode", t.code);
        chooseUnit(w->dbgDetail, row, unit);
        typeCell(w->dbgDetail, row, "Quantity", t.qty);
        typeCell(w->dbgDetail, row, "Price", t.price);
    }
    trigger(w, "bSave");
    ASSERT_FALSE(w->bSave->isEnabled()) << prompts->texts().join("\n").toStdString();
    const QString no = w->dtsMain->value("OrderNo").toString();
    EXPECT_EQ(stored("JHOrder", no), expected) << "saved";
    for (int again = 2; again <= 3; ++again) {
        trigger(w, "bEdit");
        trigger(w, "bSave");
        ASSERT_FALSE(w->bSave->isEnabled()) << prompts->texts().join("\n").toStdString();
        EXPECT_EQ(stored("JHOrder", no), expected) << "saved " << again << " times";
    }
    trigger(w, "bCheck");
    ASSERT_EQ(scalar("SELECT CheckFlag FROM JHOrder WHERE OrderNo = ?", {no}).toInt(), 1)
        << prompts->texts().join("\n").toStdString();

    auto* receipt = open<TfrmCKJHOrder>();
    const QString note = noteFromOrder(receipt, "frmSelectBOrder", "GYS'01", "01", no);
    ASSERT_FALSE(note.isEmpty()) << prompts->texts().join("\n").toStdString();
    EXPECT_EQ(stored("CKJHCheck", note), expected) << "drawn";
}

// Resting the mouse on a tool button of the document's toolbar tips its
// caption in the build's words, never the action's own name ("bAdd").
TEST_F(BuyWindowTest, ToolbarTipsSayTheCaptionsInTheBuildsWords)
{
    struct Case {
        bool english;
        QStringList tips; // button: tip, for the buttons the list names
    } cases[] = {
        {false, {"suitbAdd:新增", "suitbDeleteOrder:删除", "suitbPrc:审核", "suitbExcel:导出", "suitbQuit:退出"}},
        {true, {"suitbAdd:Add", "suitbDeleteOrder:Delete", "suitbPrc:Audit", "suitbExcel:Export", "suitbQuit:Quit"}},
    };
    order("JH'1", 1, {{"G'1", 5, 3}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English" : "Chinese");
        Build::setEnglish(c.english);
        auto* w = open("JH'1"); // a document, so that its audit and delete are on
        QStringList named;
        for (QToolButton* b : w->suitbHead->findChildren<QToolButton*>()) {
            if (!b->isVisible() || !b->isEnabled())
                continue;
            const QString tip = restOn(b);
            if (b->objectName() == "suitbPrc")
                screenShot(w, QString("buy-order-tip-%1").arg(c.english ? "en" : "zh"));
            // Every shown button tips what it shows.
            EXPECT_EQ(tip, PlainCaption(b->text())) << b->objectName().toStdString();
            EXPECT_FALSE(tip.isEmpty()) << b->objectName().toStdString();
            if (c.tips.join('|').contains(b->objectName() + ":"))
                named << b->objectName() + ":" + tip;
        }
        EXPECT_EQ(named, c.tips);
        area.closeAllSubWindows();
    }
    Build::setEnglish(false);
}

// The main road of the books through the windows, as a clerk on a fresh
// empty account set: master data, a purchase order and its receipt, a sales
// order and its delivery, the client's receipt, then everything taken back
// in reverse order, in each build. The books check runs after every step.
// Then two workstations delivering the last units of one goods at once.
#include "core/data/PubUtils.h"
#include "core/windows/RootBaseInfo.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/OrderPosting.h"
#include "core/documents/RootOrder.h"
#include "core/reports/RootReport.h"
#include "tests/reports/QueryWindowDriver.h"
#include "documents/payments/PayDocument.h"
#include "documents/purchase/BuyOrder.h"
#include "documents/sales/SaleOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "records/masterdata/GoodsEdit.h"
#include "records/masterdata/StoreInfo.h"
#include "records/masterdata/SupplierClientForms.h"
#include "stock/warehouse/CKJHOrder.h"
#include "stock/warehouse/CKXSOrder.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/UnAuditRace.h"
#include "tests/system/DocumentDesk.h"
#include "tests/support/PostingTable.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>

namespace {

// The balances of the road: stock, cost, payable, receivable, cash.
struct Balances {
    double stock, cost, payable, receivable, cash;
    bool operator==(const Balances&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Balances& b)
{
    return os << "stock " << b.stock << ", cost " << b.cost << ", payable " << b.payable << ", receivable "
              << b.receivable << ", cash " << b.cash;
}

class MainRoad : public OrderWindowTest {
protected:
    // A hang, a modal nobody answers or a layout that never ends fails the
    // road, naming the step.
    Watchdog dog{120};

    void SetUp() override
    {
        OrderWindowTest::SetUp();
        // Windows in tabs, as the main window's menu sets them: the clerk
        // goes back to a document by its tab.
        area.setViewMode(QMdiArea::TabbedView);
        prompts->defaultAnswer = prompt::Answer::Yes;
        // A clerk, not a system operator, holding every right of the windows.
        Db().execScript(R"SQL(
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('7', 'clerk', '张三', 0);
            INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
            SELECT '7', m.ModuleId, r.RightTypeNo FROM XTModule m CROSS JOIN XTSysRight r;
        )SQL");
        Ctx.CurUserNo = "7";
        Ctx.CurUserCode = "clerk";
        Ctx.CurUserName = "张三";
        GetClientRightWhere(Ctx.CurUserNo, Ctx.CurUserCode, false, Ctx.ClientRightWhere);
        Ctx.OrgDptNo = "01";
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        Ctx.MinusStorage = false;
    }
    template <class W>
    W* open(const char* form)
    {
        dog.step(QStringLiteral("opening ") + form);
        auto* w = qobject_cast<W*>(WindowCatalogue::create(QString::fromLatin1(form), &area));
        EXPECT_NE(w, nullptr) << form;
        if (w)
            w->showInMdi(&area);
        return w;
    }

    // A record added through its list's "增加" and record dialog D; the
    // dialog's edits as typed by fill. Its key, read back by its name.
    template <class D>
    QString addRecord(const char* list, const char* dialog, const std::function<void(D*)>& fill,
                      const QString& keySql, const QString& name)
    {
        auto* w = open<TfrmRootBaseInfo>(list);
        if (!w)
            return {};
        prompts->clear();
        onModal(QString::fromLatin1(dialog), [&](QWidget* m) {
            auto* d = dynamic_cast<D*>(m);
            ASSERT_NE(d, nullptr) << m->metaObject()->className();
            fill(d);
            click(d->suibtSave);
            if (d->isVisible())
                pressKeyIn(d, Qt::Key_Escape);
        });
        trigger(w, "bAdd");
        EXPECT_TRUE(prompts->texts().contains(tx("保存成功", "Saving the data has succeeded!")))
            << prompts->texts().join('|').toStdString();
        trigger(w, "bQuit");
        return Db().scalar(keySql, {name}).toString();
    }

    // Runs a document window's action and expects it to go through without
    // a message (a reversal's confirmation answered and left out).
    void act(TfrmRootOrder* w, QAction* action, const char* step)
    {
        SCOPED_TRACE(step);
        dog.step(QString::fromUtf8(step));
        prompts->clear();
        switchTo(w); // the clerk comes back to a window left behind others
        if (action == w->bRed)
            orderMenu(w, tx("冲红", "Invalid")); // reached only through the header's menu
        else
            trigger(action);
        QStringList shown = prompts->texts();
        if (action == w->bRed && !shown.isEmpty())
            shown.removeFirst();
        EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
        booksAgree(step);
    }
    static void booksAgree(const char* step) { EXPECT_EQ(BooksBreaks(Db()), "") << "after " << step; }

    static double num(const QString& sql, const QVariantList& params = {}) { return Db().scalar(sql, params).toDouble(); }

    Balances balances(const QString& goods, const QString& supplier, const QString& client) const
    {
        return {num("SELECT coalesce(sum(Quantity), 0) FROM CKCurrStore WHERE GoodsNo = ?", {goods}),
                num("SELECT coalesce(CostPrice, 0) FROM JBGoods WHERE GoodsNo = ?", {goods}),
                num("SELECT NeedPay - AdvanceAmount FROM JBSupplier WHERE SupplierNo = ?", {supplier}),
                num("SELECT NeedRecive - AdvanceAmount FROM JBClient WHERE ClientNo = ?", {client}),
                num("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = '001'")};
    }

    // The closing balance of a partner's ledger (frmQryPayTotal or
    // frmQryRecTotal) over the last month, by its code.
    double ledgerEnd(const char* form, const char* codeBox, const QString& code)
    {
        auto* w = open<TfrmRootReport>(form);
        if (!w)
            return -1;
        const auto set = [w](const char* name, const QString& text) { FillQueryControl(w, name, text); };
        const QDate today = QDate::currentDate();
        set(w->control("DBBeginDateTime") ? "DBBeginDateTime" : "dtBeginDate",
            today.addMonths(-1).toString("yyyy-MM-dd"));
        set("dtEndDate", today.toString("yyyy-MM-dd"));
        set(codeBox, code);
        click(w->suiBtQuery);
        EXPECT_EQ(w->dtsReport->recordCount(), 1) << form;
        const double end = w->dtsReport->value("EnAmount").toDouble();
        trigger(w, "bQuit");
        return end;
    }
};

// The road in the build the parameter names (true: English).
class MainRoadInEachBuild : public MainRoad, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        Build::setEnglish(GetParam());
        MainRoad::SetUp();
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Builds, MainRoadInEachBuild, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& b) { return b.param ? "English" : "Chinese"; });

TEST_P(MainRoadInEachBuild, FromMasterDataThroughTradeAndBackToZero)
{
    // Master data through the lists' record dialogs.
    const QString goods = addRecord<TfrmGoodsEdit>(
        "frmGoodsInfo", "frmGoodsEdit",
        [](TfrmGoodsEdit* d) {
            typeText(d->suiedtGoodsName, "扳手");
            typeText(d->suiedtBaseUnit, "把");
        },
        "SELECT GoodsNo FROM JBGoods WHERE GoodsName = ?", "扳手");
    const QString supplier = addRecord<TfrmPartnerEdit>(
        "frmSupplierInfo", "frmSupplierEdit", [](TfrmPartnerEdit* d) { typeText(d->suiedtName, "五金厂"); },
        "SELECT SupplierNo FROM JBSupplier WHERE SupplierName = ?", "五金厂");
    const QString client = addRecord<TfrmPartnerEdit>(
        "frmClientInfo", "frmClientEdit", [](TfrmPartnerEdit* d) { typeText(d->suiedtName, "张三商行"); },
        "SELECT ClientNo FROM JBClient WHERE ClientName = ?", "张三商行");
    const QString store = addRecord<TfrmStoreEdit>(
        "frmStoreInfo", "frmStoreEdit", [](TfrmStoreEdit* d) { typeText(d->suiedtStoreName, "总仓"); },
        "SELECT StoreNo FROM JBStore WHERE StoreName = ?", "总仓");
    ASSERT_FALSE(goods.isEmpty() || supplier.isEmpty() || client.isEmpty() || store.isEmpty());
    booksAgree("master data");
    const auto code = [](const char* table, const char* column, const char* key, const QString& no) {
        return Db().scalar(QString("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, table, key), {no}).toString();
    };
    const QString goodsCode = code("JBGoods", "GoodsCode", "GoodsNo", goods);
    const QString supplierCode = code("JBSupplier", "SupplierCode", "SupplierNo", supplier);
    const QString clientCode = code("JBClient", "ClientCode", "ClientNo", client);
    const QString storeCode = code("JBStore", "StoreCode", "StoreNo", store);
    const Balances zero{0, 0, 0, 0, 0};
    EXPECT_EQ(balances(goods, supplier, client), zero);

    // Purchase order: ten at 5, goods only.
    auto* buy = open<TfrmBuyOrder>("frmBuyOrder");
    ASSERT_NE(buy, nullptr);
    trigger(buy, "bAdd");
    typeAndEnter(buy->suidbSupplierName, supplierCode);
    typeAndEnter(buy->suidbStoreName, storeCode);
    typeFirstLine(buy->dbgDetail, goodsCode, 10, 5);
    act(buy, buy->bSave, "purchase order saved");
    const QString buyNo = buy->dtsMain->value("OrderNo").toString();
    ASSERT_EQ(num("SELECT Amount FROM JHOrder WHERE OrderNo = ? AND SupplierNo = ? AND SettleTypeFlag = 0",
                  {buyNo, supplier}),
              50);
    act(buy, buy->bCheck, "purchase order audited");
    EXPECT_EQ(balances(goods, supplier, client), zero);

    // Its receipt, copied from it.
    auto* receipt = open<TfrmCKJHOrder>("frmCKJHOrder");
    ASSERT_NE(receipt, nullptr);
    const QString receiptNo = noteFromOrder(receipt, "frmSelectBOrder", supplierCode, storeCode, buyNo);
    booksAgree("purchase receipt saved");
    act(receipt, receipt->bCheck, "purchase receipt audited");
    EXPECT_EQ(balances(goods, supplier, client), (Balances{10, 5, 50, 0, 0}));
    EXPECT_EQ(num("SELECT FinishFlag FROM JHOrder WHERE OrderNo = ?", {buyNo}), 1);

    // The stock query shows the quantity and the cost.
    auto* stock = open<TfrmRootReport>("frmQryCKCurrStoreDetail");
    ASSERT_NE(stock, nullptr);
    ASSERT_EQ(stock->dtsReport->recordCount(), 1);
    EXPECT_EQ(stock->dtsReport->value("GoodsCode").toString(), goodsCode);
    EXPECT_EQ(stock->dtsReport->value("Quantity").toDouble(), 10);
    EXPECT_EQ(stock->dtsReport->value("CostPrice").toDouble(), 5);
    EXPECT_EQ(stock->dtsReport->value("Amount").toDouble(), 50);
    trigger(stock, "bQuit");

    // Sales order: four at 8.
    auto* sale = open<TfrmSaleOrder>("frmSaleOrder");
    ASSERT_NE(sale, nullptr);
    trigger(sale, "bAdd");
    typeAndEnter(sale->suidbClientName, clientCode);
    typeAndEnter(sale->suidbStoreName, storeCode);
    typeFirstLine(sale->dbgDetail, goodsCode, 4, 8);
    act(sale, sale->bSave, "sales order saved");
    const QString saleNo = sale->dtsMain->value("OrderNo").toString();
    ASSERT_EQ(num("SELECT Amount FROM XSOrder WHERE OrderNo = ? AND ClientNo = ? AND StoreNo = ? AND SettleTypeFlag = 0",
                  {saleNo, client, store}),
              32);
    act(sale, sale->bCheck, "sales order audited");

    // Its delivery.
    auto* delivery = open<TfrmCKXSOrder>("frmCKXSOrder");
    ASSERT_NE(delivery, nullptr);
    const QString deliveryNo = noteFromOrder(delivery, "frmSelectSOrder", clientCode, storeCode, saleNo);
    act(delivery, delivery->bCheck, "sales delivery audited");
    EXPECT_EQ(balances(goods, supplier, client), (Balances{6, 5, 50, 32, 0}));
    EXPECT_EQ(num("SELECT CKAmount FROM CKXSCheck WHERE OrderNo = ?", {deliveryNo}), 20);

    // The client's receipt settles the delivery into cash.
    auto* pay = open<TfrmPayDocument>("frmXSPay");
    ASSERT_NE(pay, nullptr);
    int offered = 0;
    payNote(pay, clientCode, "001", deliveryNo, 32, &offered);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(pay->suidbRePayName->text(),
              Db().scalar("SELECT AccSubjectName FROM JBAccountDetail WHERE AccSubjectNo = '001'").toString());
    booksAgree("client receipt saved");
    act(pay, pay->bCheck, "client receipt audited");
    EXPECT_EQ(balances(goods, supplier, client), (Balances{6, 5, 50, 0, 32}));
    EXPECT_EQ(num("SELECT PayAmount FROM CKXSCheck WHERE OrderNo = ?", {deliveryNo}), 32);
    // The ledgers: the client owes nothing, the supplier is owed the receipt.
    EXPECT_EQ(ledgerEnd("frmQryRecTotal", "suiEdtClientCode", clientCode), 0);
    EXPECT_EQ(ledgerEnd("frmQryPayTotal", "suiEdtSupplierCode", supplierCode), 50);

    // Back in reverse order: every balance returns to zero.
    act(pay, pay->bRed, "client receipt reversed");
    EXPECT_EQ(balances(goods, supplier, client), (Balances{6, 5, 50, 32, 0}));
    act(delivery, delivery->bUnCheck, "sales delivery un-audited");
    EXPECT_EQ(balances(goods, supplier, client), (Balances{10, 5, 50, 0, 0}));
    act(sale, sale->bUnCheck, "sales order un-audited");
    act(receipt, receipt->bRed, "purchase receipt reversed");
    EXPECT_EQ(balances(goods, supplier, client), (Balances{0, 5, 0, 0, 0}));
    EXPECT_EQ(num("SELECT sum(InStoreQty) FROM JHOrderDetail WHERE OrderNo = ?", {buyNo}), 0);
    act(buy, buy->bUnCheck, "purchase order un-audited");
    EXPECT_EQ(num("SELECT count(*) FROM JHOrder WHERE CheckFlag = 1"), 0);
    EXPECT_EQ(num("SELECT count(*) FROM XSOrder WHERE CheckFlag = 1"), 0);
    EXPECT_EQ(num("SELECT coalesce(sum(abs(Quantity)), 0) FROM CKCurrStore"), 0);
    EXPECT_EQ(num("SELECT coalesce(sum(abs(Amount)), 0) FROM JBAccountDetail"), 0);
    EXPECT_EQ(num("SELECT coalesce(sum(abs(NeedPay) + abs(AdvanceAmount)), 0) FROM JBSupplier"), 0);
    EXPECT_EQ(num("SELECT coalesce(sum(abs(NeedRecive) + abs(AdvanceAmount)), 0) FROM JBClient"), 0);
    EXPECT_EQ(receiptNo.isEmpty(), false);
}

namespace {

// The other workstation's audit of a delivery note, through the frame's own
// operation on its session: the refusal it met (empty: it went through).
QString otherAudits(const QString& note)
{
    try {
        desk::audit("CKXSCheck", note);
        return {};
    } catch (const OrderRefusal& r) {
        return r.text;
    } catch (const PostingError& e) {
        return e.text();
    }
}

} // namespace

// The last three units, delivered from two workstations at once with
// negative stock forbidden: whichever audits first books the delivery, the
// other is refused; the stock never goes below zero and the books agree.
TEST_F(MainRoad, TwoWorkstationsDeliverTheLastUnitsOnce)
{
    Db().execScript(R"SQL(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', '01', '总仓', 0);
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) VALUES
            ('G1', '00001', '扳手', '把', 2, 0);
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName, OperatorRight) VALUES ('C1', '01', '张三商行', NULL);
    )SQL");
    // Three units in stock, by an opening-stock document the frame audits.
    DeskDocument opening = desk::blank("CKInitStore");
    opening.main->append();
    desk::put(*opening.main, "OrderDate", QDateTime::currentDateTime());
    desk::put(*opening.main, "StoreNo", "S1");
    opening.main->post();
    opening.lines->append();
    for (const auto& [column, value] : std::vector<std::pair<const char*, QVariant>>{
             {"GoodsNo", "G1"}, {"GoodsCode", "00001"}, {"GoodsName", "扳手"}, {"Quantity", 3.0}, {"CKPrice", 2.0},
             {"CKAmount", 6.0}})
        desk::put(*opening.lines, column, value);
    opening.lines->post();
    desk::audit("CKInitStore", desk::save(opening));
    booksAgree("opening stock");
    const char* const refused = "商品\"扳手\" 的出库数量可能使库存变为负数！";
    for (const bool otherFirst : {true, false}) {
        SCOPED_TRACE(otherFirst ? "the other workstation first" : "the window first");
        auto* w = open<TfrmCKXSOrder>("frmCKXSOrder");
        ASSERT_NE(w, nullptr);
        // Two notes of the last three units, one for each workstation.
        QStringList notes;
        for (int i = 0; i < 2; ++i) {
            trigger(w, "bAdd");
            choose(w->suiCmbInStoreType, w->suiCmbInStoreType->itemText(0));
            typeAndEnter(w->suidbPartnerName, "01");
            typeAndEnter(w->suidbStoreName, "01");
            EXPECT_TRUE(waitIdle()); // the store's look-up done before the lines
            typeFirstLine(w->dbgDetail, "00001", 3, 8);
            trigger(w, "bSave");
            EXPECT_FALSE(w->bSave->isEnabled()) << prompts->texts().join('|').toStdString();
            notes << w->dbOrderNo->text();
        }
        ASSERT_FALSE(notes[0].isEmpty() || notes[1].isEmpty());
        prompts->clear();
        // Both audits queue on the goods' stock row, the one named first first.
        const QString otherTold = QueueOnRow(
            dbName, "SELECT 1 FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = 'S1' FOR UPDATE", {}, otherFirst,
            [&] { return otherAudits(notes[0]); }, [&] { trigger(w, "bCheck"); });
        const bool otherBooked = otherTold.isEmpty();
        if (!otherFirst)
            EXPECT_TRUE(otherTold.contains(refused)) << otherTold.toStdString();
        const int windowBooked = num("SELECT CheckFlag FROM CKXSCheck WHERE OrderNo = ?", {notes[1]});
        EXPECT_EQ(otherBooked, otherFirst);
        EXPECT_EQ(windowBooked, otherFirst ? 0 : 1);
        if (otherFirst)
            EXPECT_TRUE(prompts->texts().join('|').contains(refused)) << prompts->texts().join('|').toStdString();
        else
            EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
        EXPECT_EQ(num("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G1'"), 0);
        EXPECT_EQ(num("SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C1'"), 24);
        booksAgree("two deliveries");
        trigger(w, "bQuit");
        // Taken back as a clerk would, for the next round: the delivery
        // un-audited, both notes deleted.
        for (const QString& note : notes) {
            if (num("SELECT CheckFlag FROM CKXSCheck WHERE OrderNo = ?", {note}) == 1)
                desk::unAudit("CKXSCheck", note);
            DeskDocument d = desk::open("CKXSCheck", note);
            desk::remove(d);
        }
        booksAgree("deliveries taken back");
    }
}

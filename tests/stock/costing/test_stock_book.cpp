// The stock ledger against the stock after the postings that change a
// goods' value: a cost adjustment, its un-audit (before and after the
// goods moved), a receipt whose cost revalues another warehouse's stock,
// an order whose audit generates the note, and the cost recalculation. The
// ledger windows (summary, detail, monthly sales report) close at the
// stock of every goods and warehouse, in both builds, and the change of
// value is a line of its own kind.
#include "core/documents/DocumentActions.h"
#include "core/documents/DocumentKinds.h"
#include "reports/warehouse/WarehouseQueries.h"
#include "stock/costing/CKAdjPrice.h"
#include "stock/costing/CostRecalc.h"
#include "tests/reports/QueryWindowDriver.h"
#include "tests/stock/costing/CostingTest.h"
#include "tests/support/PostingTable.h"
#include "tests/support/Workstations.h"
#include <QApplication>

namespace {

class StockBook : public CostingTest {
protected:
    void SetUp() override
    {
        CostingTest::SetUp();
        Db().execScript("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P1', '001', '五金厂')");
        // The stock the set was given came without documents: the only gaps.
        gaps = BooksGaps(Db());
    }
    std::map<QString, double> gaps;
    // A cost adjustment note of goods code to cost, saved through its window.
    TfrmCKAdjPrice* adjust(const QString& code, const QString& cost)
    {
        auto* w = open(new TfrmCKAdjPrice);
        trigger(w, "bAdd");
        typeCell(w->dbgDetail, 0, "GoodsCode", code);
        typeCell(w->dbgDetail, 0, "CkNPrice", cost);
        trigger(w, "bSave");
        EXPECT_FALSE(w->bSave->isEnabled()) << lastShown().toStdString();
        return w;
    }
    void step(TfrmRootOrder* w, const char* action)
    {
        prompts->clear();
        trigger(w, action);
        EXPECT_TRUE(prompts->texts().isEmpty()) << lastShown().toStdString();
    }
    // A receipt of goods at price into store, audited as another
    // workstation audits it.
    static void receive(const QString& no, const QString& store, const QString& goods, double qty, double price)
    {
        StoreStockNote(no, false, 1, "P1", store, {{goods, qty, price}});
        DocumentKinds::audit("CKJHCheck", no, "李四", QDateTime::currentDateTime());
    }
    static double stockValue(const QString& goods, const QString& storeName = {})
    {
        return number("SELECT coalesce(sum(c.Amount), 0) FROM CKCurrStore c JOIN JBStore s ON s.StoreNo = c.StoreNo "
                      "WHERE c.GoodsNo = ? AND (coalesce(CAST(? AS text), '') = '' OR s.StoreName = ?)",
                      {goods, storeName, storeName});
    }
    static double stockQty(const QString& goods, const QString& storeName = {})
    {
        return number("SELECT coalesce(sum(c.Quantity), 0) FROM CKCurrStore c JOIN JBStore s ON s.StoreNo = c.StoreNo "
                      "WHERE c.GoodsNo = ? AND (coalesce(CAST(? AS text), '') = '' OR s.StoreName = ?)",
                      {goods, storeName, storeName});
    }
    // A ledger window of form on today, the goods code and warehouse typed
    // into its panel as a clerk types them, queried.
    TfrmRootReport* ledger(const char* form, const QString& code, const QString& store = {})
    {
        auto* w = OpenQueryWindow(area, QString::fromLatin1(form));
        if (!w)
            return nullptr;
        const QString today = QDate::currentDate().toString("yyyy-MM-dd");
        FillQueryControl(w, "DBBeginDateTime", today);
        if (w->control("dtEndDate"))
            FillQueryControl(w, "dtEndDate", today);
        FillQueryControl(w, "suiEdtGoodsCode", code);
        if (!store.isEmpty())
            FillQueryControl(w, "suiEdtStoreName", store);
        clickButton(w, "suiBtQuery");
        EXPECT_TRUE(w->dtsReport->active());
        return w;
    }
    // What the summary shows for the goods code: its end, quantity and value
    // (nothing when it does not list the goods).
    std::pair<double, double> summaryEnd(const QString& code, const QString& store = {})
    {
        auto* w = ledger("frmQryCKTotal", code, store);
        std::pair<double, double> end{0, 0};
        DataSet& d = *w->dtsReport;
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.valueAt(r, d.fieldIndex("GoodsCode")).toString() == code)
                end = {d.valueAt(r, d.fieldIndex("EndQuantity")).toDouble(),
                       d.valueAt(r, d.fieldIndex("EndAmount")).toDouble()};
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return end;
    }
    // The detail's movement rows of the goods code: "kind number type amount".
    QStringList detail(const QString& code, const QString& store = {}, const QString& shot = {})
    {
        auto* w = ledger("frmQryCKDetail", code, store);
        if (!shot.isEmpty())
            screenShot(w, shot);
        QStringList out;
        DataSet& d = *w->dtsReport;
        for (int r = 1; r < d.recordCount(); ++r)
            out << QStringList{d.valueAt(r, d.fieldIndex("Kind")).toString(),
                               d.valueAt(r, d.fieldIndex("OrderNO")).toString(),
                               d.valueAt(r, d.fieldIndex("Type")).toString(),
                               QString::number(d.valueAt(r, d.fieldIndex("Amount")).toDouble())}
                       .join(' ');
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return out;
    }
    // The ledger closes at the stock of the goods, over all warehouses and
    // in each, in the summary and in the monthly sales report.
    void closesAtTheStock(const QString& goods, const QString& code)
    {
        for (const QString& store : {QString(), QStringLiteral("总仓"), QStringLiteral("门市")}) {
            SCOPED_TRACE(store.isEmpty() ? std::string("every warehouse") : store.toStdString());
            const auto [qty, value] = summaryEnd(code, store);
            EXPECT_DOUBLE_EQ(qty, stockQty(goods, store));
            EXPECT_DOUBLE_EQ(value, stockValue(goods, store));
        }
        auto* month = OpenQueryWindow(area, "frmQryCKXSMonthTotal");
        ASSERT_NE(month, nullptr);
        FillQueryControl(month, "DBBeginDateTime", QDate::currentDate().toString("yyyy-MM-dd"));
        clickButton(month, "suiBtQuery");
        // A goods that never moved is not listed: it holds nothing.
        bool listed = false;
        for (int r = 0; r < month->dtsReport->recordCount(); ++r)
            listed = listed || month->dtsReport->valueAt(r, month->dtsReport->fieldIndex("GoodsCode")).toString() == code;
        if (listed)
            ASSERT_TRUE(clickRowWith(month->dbgReport, "GoodsCode", code));
        EXPECT_DOUBLE_EQ(listed ? month->dtsReport->value("EnQuantity").toDouble() : 0, stockQty(goods));
        EXPECT_DOUBLE_EQ(listed ? month->dtsReport->value("EnAmount").toDouble() : 0, stockValue(goods));
        month->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(BooksGaps(Db()), gaps);
    }
};

} // namespace

// G1 (10 in 总仓, 20 in 门市 at 5) adjusted to 5.2: the value it gains in
// each warehouse is a line of the adjustment, which opens the note; the
// un-audit takes it back to nothing. Audited again, then 10 received at 9.5
// before the un-audit: what the un-audit leaves of it is a line of the
// note, and the receipt's cost change of what 门市 holds is one of the
// receipt's.
TEST_F(StockBook, TheLedgerClosesAtTheStockThroughACostAdjustmentAndItsUnAudit)
{
    auto* note = adjust("00001", "5.2");
    const QString no = note->dtsMain->value("OrderNo").toString();
    step(note, "bCheck");
    ASSERT_DOUBLE_EQ(stockValue("G1"), 156);
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        Build::setEnglish(english);
        const QString type = english ? "Cost adjustment" : "成本调价";
        EXPECT_EQ(detail("00001", "总仓"), (QStringList{"TZ  " + QString(english ? "Stock adjustment" : "库存调整") + " 50",
                                                      "TJ " + no + " " + type + " 2"}));
        EXPECT_EQ(detail("00001", "门市", english ? "stock_book_detail_en" : "stock_book_detail_zh").last(),
                  "TJ " + no + " " + type + " 4");
        closesAtTheStock("G1", "00001");
    }
    Build::setEnglish(false);

    // The adjustment's line opens its note (in place of the note's window).
    auto* w = ledger("frmQryCKDetail", "00001", "总仓");
    ASSERT_TRUE(clickRowWith(w->dbgReport, "Kind", "TJ"));
    doubleClickRow(w->dbgReport, w->dtsReport->recNo());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w->drilledWindows().isEmpty());
    auto* opened = qobject_cast<TfrmRootOrder*>(w->drilledWindows().last());
    ASSERT_NE(opened, nullptr);
    ASSERT_EQ(opened->objectName(), "frmCKAdjPrice");
    EXPECT_EQ(opened->dbOrderNo->text(), no);
    note = static_cast<TfrmCKAdjPrice*>(opened);
    switchTo(note);
    step(note, "bUnCheck");
    EXPECT_EQ(detail("00001"), (QStringList{"TZ  库存调整 50", "TZ  库存调整 100"}));
    closesAtTheStock("G1", "00001");

    step(note, "bCheck");
    receive("RK9001", "S1", "G1", 10, 9.5); // 40 at (156 + 95) / 40 = 6.275
    step(note, "bUnCheck");                 // 5 again
    ASSERT_DOUBLE_EQ(stockValue("G1", "总仓"), 100);
    ASSERT_DOUBLE_EQ(stockValue("G1", "门市"), 100);
    EXPECT_EQ(detail("00001", "总仓"),
              (QStringList{"TZ  库存调整 50", "JH1 RK9001 进货收货 73.5", "TJ " + no + " 成本调价 -23.5"}));
    EXPECT_EQ(detail("00001", "门市"),
              (QStringList{"TZ  库存调整 100", "CB RK9001 成本变动 21.5", "TJ " + no + " 成本调价 -21.5"}));
    closesAtTheStock("G1", "00001");
}

// Two adjustments that take G1 to 5.2 and back to 5: the first one's
// un-audit finds the cost already where it puts it and moves no stock row,
// yet it takes the note back all the same. The books hold the note's lines
// as left by its un-audit, and the ledger keeps both changes of value.
TEST_F(StockBook, AnUnAuditThatMovesNoStockStillTakesItsNoteBack)
{
    auto* up = adjust("00001", "5.2");
    const QString first = up->dtsMain->value("OrderNo").toString();
    step(up, "bCheck");
    auto* down = adjust("00001", "5");
    step(down, "bCheck");
    ASSERT_DOUBLE_EQ(stockValue("G1"), 150);
    switchTo(up);
    step(up, "bUnCheck");
    EXPECT_EQ(number("SELECT CheckFlag FROM CKAdjustPc WHERE OrderNo = ?", {first}), 0);
    EXPECT_DOUBLE_EQ(stockValue("G1"), 150);
    EXPECT_EQ(number("SELECT count(*) FROM CKStockBook WHERE SourceNo = ? AND UnCheck = 0", {first}), 0);
    closesAtTheStock("G1", "00001");
}

// A purchase order settled with the goods: the audit's note is the
// ledger's movement, under the note's number; the order's un-audit drops
// the note, and its movement with it.
TEST_F(StockBook, AnOrdersNoteIsTheLedgersMovement)
{
    Db().execScript(R"(
        INSERT INTO JHOrder (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, SettleTypeFlag, PreAmount, Amount,
                             BuyAmount, TaxAmount, RecordCount, CheckFlag)
        VALUES ('JH01', localtimestamp(0), '李四', 'P1', 'S2', 1, 0, 60, 60, 0, 1, 0);
        INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, OrigPrice, Price,
                                   DisCount, BuyAmount, TaxRate, TaxAmount, Amount, InStoreQty, ReturnQty)
        VALUES ('JH01', 1, 'G3', 'S2', 5, '把', 1, 12, 12, 100, 60, 0, 0, 60, 0, 0);
    )");
    DocumentKinds::audit("JHOrder", "JH01", "李四", QDateTime::currentDateTime());
    const QString generated = Db().scalar("SELECT CKJHCheckOrderNO FROM JHOrder WHERE OrderNo = 'JH01'").toString();
    ASSERT_FALSE(generated.isEmpty());
    EXPECT_EQ(detail("00003"), QStringList{"JH1 " + generated + " 进货收货 60"});
    closesAtTheStock("G3", "00003");

    DataSet main, lines;
    HeldDocument held(main, lines, DocumentKinds::find("JHOrder"));
    held.loadSql();
    DocumentActions::unAudit(held, "JH01");
    EXPECT_EQ(detail("00003"), QStringList());
    closesAtTheStock("G3", "00003");
}

// The recalculation takes every goods' cost from its receipts: the values
// it changes are its own lines, in each warehouse.
TEST_F(StockBook, TheRecalculationIsAMovementOfItsOwn)
{
    receive("RK01", "S2", "G1", 10, 9);
    const double before = stockValue("G1", "总仓");
    CostRecalc::Run(Db(), {});
    ASSERT_DOUBLE_EQ(cost("G1"), 9);
    const QStringList shown = detail("00001", "总仓");
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), "CS  重算成本 " + QString::number(stockValue("G1", "总仓") - before));
    closesAtTheStock("G1", "00001");
}

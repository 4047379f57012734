// The purchasing queries on posted documents: analyses count audited notes
// (returns negative, red notes net zero), document lists show every saved
// document, completion shows what audited orders await, drill-downs hand on
// their keys and filters, the mobile total keeps to its operator, and the
// English build words its texts its own way.
#include "PurchaseQueryTest.h"
#include "core/documents/RootOrder.h"
#include "platform/grid/DBGrid.h"

namespace {
// All data comes from PurchaseQueryTest's SetUp; this fixture adds nothing of its own.
class PurchaseQueries : public PurchaseQueryTest {};

// The whole of February 2024, a leap month ending on the 29th, which covers every document dated
// in SetUp.
const QString kFebBegin = "2024-02-01", kFebEnd = "2024-02-29";
} // namespace

TEST_F(PurchaseQueries, AnalysesCountAuditedNotesWithReturnsNegativeAndRedNotesNetZero)
{
    // Worked for supplier 01: RK01 brings 10 and the return RK03 takes 3, giving 7 and 80 − 24 =
    // 56, while RK04 is unaudited and drops out. Supplier 02 gets 5 + 2 from RK02, and RK05's 1 is
    // cancelled by its red copy, giving 7 and 20 + 18 = 38.
    struct Case {
        const char* form;
        const char* key;
        QStringList quantities, amounts;
    } cases[] = {
        {"frmQryCKSupplierTotal", "SupplierCode", {"01:7", "02:7"}, {"01:56", "02:38"}},
        {"frmQryCKGoodsTotal", "GoodsCode", {"G01:9", "G02:5"}, {"G01:74", "G02:20"}},
        {"frmQryCKEmployeeTotal", "EmployeeCode", {"01:7", ":7"}, {"01:56", ":38"}},
        {"frmQryCKGoodsTypeTotal", "GoodsTypeCode", {"01:9", "0101:5"}, {"01:74", "0101:20"}},
        {"frmQryCKJHStoreTotal", "StoreCode", {"01:7", "02:7"}, {"01:56", "02:38"}},
    };
    // Each window is opened fresh and left open; SCOPED_TRACE tags any failure with its form.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        TfrmRootReport* w = open(c.form);
        ASSERT_NE(w, nullptr);
        query(w, kFebBegin, kFebEnd);
        EXPECT_EQ(rows(w, c.key, "Quantity"), c.quantities);
        EXPECT_EQ(rows(w, c.key, "BuyAmount"), c.amounts);
        // The footer sums every row: 7 + 7 or 9 + 5, which is 14 in each breakdown, since each key
        // splits the same audited lines.
        EXPECT_EQ(w->dbgReport->footerValue(w->dbgReport->findColumn("Quantity")).toDouble(), 14);
    }
    // None of the five queries may raise a prompt.
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();

    // The category filter takes the chosen category with all below it.
    TfrmRootReport* types = open("frmQryCKGoodsTypeTotal");
    ASSERT_NE(types, nullptr);
    // T2 is a child of T1, and its AutoCode T1T2 becomes the window's filter, so only G2's 5
    // remains.
    pickCategory(types, "suiEdtGoodsTypeName", "T2");
    EXPECT_EQ(edit(types, "suiEdtGoodsTypeName")->text(), "工具");
    EXPECT_EQ(types->strGoodsTypeNo, "T1T2");
    query(types, kFebBegin, kFebEnd);
    EXPECT_EQ(rows(types, "GoodsTypeCode", "Quantity"), QStringList{"0101:5"});
    pickCategory(types, "suiEdtGoodsTypeName", "T1");
    EXPECT_EQ(edit(types, "suiEdtGoodsTypeName")->text(), "五金");
    query(types, kFebBegin, kFebEnd);
    // T1's filter takes its own goods and those of T2 below it, giving both rows.
    EXPECT_EQ(rows(types, "GoodsTypeCode", "Quantity"), (QStringList{"01:9", "0101:5"}));

    // A red copy carries its original's date and negated lines.
    TfrmRootReport* goods = open("frmQryCKGoodsDetail");
    ASSERT_NE(goods, nullptr);
    query(goods, kFebBegin, kFebEnd, {{"suiEdtGoodsName", "钳子"}});
    // 钳子 is G2: RK02's 5, RK05's 1 and the red copy RK0001's −1, listed in this order.
    EXPECT_EQ(rows(goods, "OrderNo", "Quantity"), (QStringList{"RK02:5", "RK0001:-1", "RK05:1"}));
}

TEST_F(PurchaseQueries, DocumentListsShowEverySavedDocumentWithItsAuditState)
{
    TfrmRootReport* notes = open("frmQryCKJHCheckTotal");
    ASSERT_NE(notes, nullptr);
    query(notes, kFebBegin, kFebEnd);
    // The unaudited RK04 is listed too, and the return RK03 shows as a negative 24.
    EXPECT_EQ(rows(notes, "OrderNo", "Amount"), (QStringList{"RK01:80", "RK02:38", "RK03:-24", "RK04:100", "RK0001:-4", "RK05:4"}));
    EXPECT_EQ(rows(notes, "OrderNo", "CheckFlag"), (QStringList{"RK01:1", "RK02:1", "RK03:1", "RK04:0", "RK0001:1", "RK05:1"}));
    ASSERT_TRUE(clickRowWith(notes->dbgReport, "OrderNo", "RK03"));
    // The current row's Type is read only after the click has moved to the return note RK03.
    EXPECT_EQ(notes->dtsReport->value("Type").toString(), "进货退回");
    // 80 + 38 − 24 + 100 − 4 + 4 = 194, and the OrderNo column's footer carries the total's label.
    EXPECT_EQ(notes->dbgReport->footerValue(notes->dbgReport->findColumn("Amount")).toDouble(), 194);
    EXPECT_EQ(notes->dbgReport->footerValue(notes->dbgReport->findColumn("OrderNo")), "合计");

    TfrmRootReport* orders = open("frmQryJHOrderTotal");
    ASSERT_NE(orders, nullptr);
    query(orders, kFebBegin, kFebEnd);
    // JH0001 is JH03's red copy at −4, and the unaudited JH02 stays listed.
    EXPECT_EQ(rows(orders, "OrderNo", "Amount"), (QStringList{"JH01:120", "JH0001:-4", "JH02:9", "JH03:4"}));
    EXPECT_EQ(rows(orders, "OrderNo", "InStoreQty"), (QStringList{"JH01:10", "JH0001:0", "JH02:0", "JH03:0"}));
    EXPECT_EQ(rows(orders, "OrderNo", "CheckFlag"), (QStringList{"JH01:1", "JH0001:1", "JH02:0", "JH03:1"}));

    // Payment lines: the document settled, what this payment settles and
    // the adjustment; a payment without lines is one row.
    TfrmRootReport* pays = open("frmQryJHPayDetail");
    ASSERT_NE(pays, nullptr);
    query(pays, kFebBegin, kFebEnd);
    // Each payment keeps its header amount, whatever its lines settle.
    EXPECT_EQ(rows(pays, "OrderNo", "Amount"), (QStringList{"FK01:50", "FK02:30"}));
    EXPECT_EQ(rows(pays, "PayOrderNo", "NowCollated"), (QStringList{"RK01:48", ":0"}));
    // PayType 1 shows as 应付款 and 2 as 预付款. FK01's adjustment of 2 comes from its line, and FK02
    // has none.
    EXPECT_EQ(rows(pays, "PayTypeName", "Adjust"), (QStringList{"应付款:2", "预付款:0"}));
    TfrmRootReport* payTotal = open("frmQryJHPayTotal");
    ASSERT_NE(payTotal, nullptr);
    // Both payments draw on account A1, 现金, so the account filter keeps both.
    query(payTotal, kFebBegin, kFebEnd, {{"suiEdtAccSubjectName", "现金"}});
    EXPECT_EQ(rows(payTotal, "OrderNo", "Amount"), (QStringList{"FK01:50", "FK02:30"}));

    TfrmRootReport* expenses = open("frmQryJHExpenseDetail");
    ASSERT_NE(expenses, nullptr);
    query(expenses, kFebBegin, kFebEnd);
    EXPECT_EQ(rows(expenses, "ExpenseName", "Amount"), (QStringList{"运费:30", "装卸费:10", "运费:15"}));
    TfrmRootReport* expenseTotal = open("frmQryJHExpenseTotal");
    ASSERT_NE(expenseTotal, nullptr);
    // "运" matches 运费 but not 装卸费, so JF01 totals only 30 of its 40. JF'2 keeps its quote in the
    // result.
    query(expenseTotal, kFebBegin, kFebEnd, {{"suiEdtExpenseName", "运"}});
    EXPECT_EQ(rows(expenseTotal, "OrderNo", "Amount"), (QStringList{"JF01:30", "JF'2:15"}));
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

TEST_F(PurchaseQueries, CompletionShowsWhatAuditedUnreversedOrdersStillAwait)
{
    // JH02 is not audited, JH03 reversed.
    TfrmRootReport* orders = open("frmQryJHOrderFinish");
    ASSERT_NE(orders, nullptr);
    query(orders, kFebBegin, kFebEnd);
    // Only JH01 qualifies. For G1, 12 were ordered and 10 received, so 2 remain; for G2, all 6
    // ordered still await receipt.
    EXPECT_EQ(rows(orders, "GoodsCode", "NotInQty"), (QStringList{"G01:2", "G02:6"}));
    EXPECT_EQ(rows(orders, "OrderNo", "InStoreQty"), (QStringList{"JH01:10", "JH01:0"}));
    TfrmRootReport* returns = open("frmQryJHReOrderFinish");
    ASSERT_NE(returns, nullptr);
    query(returns, kFebBegin, kFebEnd);
    // JT01 returns 4 G1 and RK03 took back 3, leaving 1.
    EXPECT_EQ(rows(returns, "OrderNo", "NotInQty"), QStringList{"JT01:1"});
    // A row opens its order.
    auto* order = drill<TfrmRootOrder>(returns, "OrderNo", "JT01", 2, "frmBuyReturnOrder");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->dtsMain->value("OrderNo").toString(), "JT01");
}

TEST_F(PurchaseQueries, TotalsOpenTheirDetailOnTheRowsKeyWithTheFilterTexts)
{
    // Windows as tabs (the workstation's setting): the total is brought back by its tab.
    area.setViewMode(QMdiArea::TabbedView);
    // The supplier's name has a quote; the warehouse filter goes along.
    TfrmRootReport* suppliers = open("frmQryCKSupplierTotal");
    ASSERT_NE(suppliers, nullptr);
    // 分仓 is K2, so only P2's notes remain: 5 + 2 + 1 − 1 = 7.
    query(suppliers, kFebBegin, kFebEnd, {{"suiEdtStoreName", "分仓"}});
    ASSERT_EQ(rows(suppliers, "SupplierName", "Quantity"), QStringList{"O'Neil 工具:7"});
    TfrmRootReport* detail = drill(suppliers, "SupplierCode", "02", 1, "frmQryCKSupplierDetail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(edit(detail, "suiEdtStoreName")->text(), "分仓");
    EXPECT_EQ(detail->editText("dtBeginDate"), kFebBegin);
    EXPECT_EQ(detail->editText("dtEndDate"), kFebEnd);
    // RK02's two lines come back as separate rows, where the total summed them.
    EXPECT_EQ(rows(detail, "OrderNo", "Quantity"), (QStringList{"RK02:5", "RK02:2", "RK0001:-1", "RK05:1"}));
    // A detail row opens its note.
    auto* note = drill<TfrmRootOrder>(detail, "OrderNo", "RK05", 2, "frmCKJHOrder");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->dtsMain->value("OrderNo").toString(), "RK05");

    // Notes without a salesman are one row of the salesman total, and its
    // detail finds them.
    TfrmRootReport* staff = open("frmQryCKEmployeeTotal");
    ASSERT_NE(staff, nullptr);
    query(staff, kFebBegin, kFebEnd);
    // The drill keys on an empty EmployeeCode. The detail lists the same four lines as supplier
    // 02, since those are the notes without an employee.
    TfrmRootReport* staffDetail = drill(staff, "EmployeeCode", "", 1, "frmQryCKEmployeeDetail");
    ASSERT_NE(staffDetail, nullptr);
    EXPECT_EQ(rows(staffDetail, "OrderNo", "Quantity"), (QStringList{"RK02:5", "RK02:2", "RK0001:-1", "RK05:1"}));

    // The expense total's key: type and bill, a quote in the bill's number;
    // the expense item filter goes along, the window's own condition stays.
    TfrmRootReport* expenses = open("frmQryJHExpenseTotal");
    ASSERT_NE(expenses, nullptr);
    query(expenses, kFebBegin, kFebEnd, {{"suiEdtExpenseName", "运费"}});
    // Saved to show that the drill-down leaves the total's own query string unchanged.
    const QString kept = expenses->strQuerystr;
    TfrmRootReport* lines = drill(expenses, "OrderNo", "JF'2", 1, "frmQryJHExpenseDetail");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(edit(lines, "suiEdtExpenseName")->text(), "运费");
    EXPECT_EQ(rows(lines, "OrderNo", "Amount"), QStringList{"JF'2:15"});
    EXPECT_EQ(expenses->strQuerystr, kept);
    // The next row replaces the detail.
    lines = drill(expenses, "OrderNo", "JF01", 1, "frmQryJHExpenseDetail");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(rows(lines, "ExpenseName", "Amount"), QStringList{"运费:30"});
    // The second drill reused the window: one detail window is open, and it now shows only JF01's
    // 运费 line.
    EXPECT_EQ(OpenWindowCount("frmQryJHExpenseDetail"), 1);

    // Payments: the total's number condition reaches the detail too.
    TfrmRootReport* pays = open("frmQryJHPayTotal");
    ASSERT_NE(pays, nullptr);
    // The "FK" number filter reaches the detail, which shows FK01's one settlement.
    query(pays, kFebBegin, kFebEnd, {{"suiEdtOrderNo", "FK"}});
    TfrmRootReport* payLines = drill(pays, "OrderNo", "FK01", 1, "frmQryJHPayDetail");
    ASSERT_NE(payLines, nullptr);
    EXPECT_EQ(rows(payLines, "PayOrderNo", "NowCollated"), QStringList{"RK01:48"});
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();

    // Closing a total closes what it opened.
    switchTo(suppliers);
    trigger(suppliers, "bQuit");
    // Quitting hides the total, and once the posted deletions run, no window it opened remains.
    EXPECT_TRUE(suppliers->isHidden());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenWindowCount("frmQryCKSupplierDetail"), 0);
    EXPECT_EQ(OpenWindowCount("frmCKJHOrder"), 0);
}

TEST_F(PurchaseQueries, MobileTotalKeepsToTheMobileOperatorAndItsDetailShowsTheNote)
{
    TfrmRootReport* mobile = open("frmMBQryJHTotal");
    ASSERT_NE(mobile, nullptr);
    // The fixed operator condition keeps only RK02, the note recorded by 手机端用户, which sums to 38.
    EXPECT_EQ(mobile->strFixQueryStr, " operator='手机端用户' ");
    query(mobile, kFebBegin, kFebEnd);
    EXPECT_EQ(rows(mobile, "OrderNo", "Amount"), QStringList{"RK02:38"});
    TfrmRootReport* detail = drill(mobile, "OrderNo", "RK02", 1, "frmQryCKJHCheckDetail");
    ASSERT_NE(detail, nullptr);
    // The drilled detail shows RK02's two lines in serial order.
    EXPECT_EQ(rows(detail, "GoodsCode", "Quantity"), (QStringList{"G02:5", "G01:2"}));
    // The detail has no operator condition of its own.
    query(detail, kFebBegin, kFebEnd);
    // Requerying with the detail's own panel drops the drill's key and returns 7 rows, not RK02's
    // two.
    EXPECT_EQ(detail->dtsReport->recordCount(), 7);
    switchTo(mobile);
    trigger(mobile, "bQuit");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The English build's mobile user has its own name.
    Build::setEnglish(true);
    mobile = open("frmMBQryJHTotal");
    ASSERT_NE(mobile, nullptr);
    // The English build's fixed condition names Mobile User, while the explanation label stays in
    // Chinese.
    EXPECT_EQ(mobile->strFixQueryStr, " operator='Mobile User' ");
    EXPECT_EQ(mobile->lblExplain->text(), "【 时间段:本月 】");
    query(mobile, kFebBegin, kFebEnd);
    // No note carries that operator until RK01 is changed; requerying then returns RK01 at 80.
    EXPECT_EQ(mobile->dtsReport->recordCount(), 0);
    Db().exec("UPDATE CKJHCheck SET Operator = 'Mobile User' WHERE OrderNo = 'RK01'");
    clickButton(mobile, "suiBtQuery");
    EXPECT_EQ(rows(mobile, "OrderNo", "Amount"), QStringList{"RK01:80"});
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

TEST_F(PurchaseQueries, TheEnglishBuildWordsTheMonthAndTheTypesItsOwnWay)
{
    Build::setEnglish(true);
    // Each window's explanation label is pinned to its exact text, spacing and wording included,
    // as these differ from window to window.
    const std::pair<const char*, const char*> explained[] = {
        {"frmQryJHOrderDetail", "[ Time:This month ]"},    {"frmQryJHReturnOrderDetail", "[Times:This month ]"},
        {"frmQryJHPayTotal", "[Times:This month ]"},       {"frmQryJHPayDetail", "[ Times:This month ]"},
        {"frmQryJHReOederTatol", "[Time:This month ]"},    {"frmQryCKSupplierTotal", "[Time:This month ]"},
        {"frmQryCKEmployeeDetail", "[Time:This month ]"},  {"frmQryCKGoodsTotal", "[ Time:Thise month ]"},
        {"frmQryCKGoodsTypeTotal", "[Time :This month ]"}, {"frmQryJHExpenseTotal", "[ Time:This month ]"},
        {"frmQrySupplierTotal", "[Time:This month ]"},
    };
    for (const auto& [form, text] : explained) {
        TfrmRootReport* w = open(form);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->lblExplain->text(), text) << form;
    }
    TfrmRootReport* notes = open("frmQryCKJHCheckTotal");
    ASSERT_NE(notes, nullptr);
    // The title is compared exactly, its double space included.
    EXPECT_EQ(notes->windowTitle(), "Purchase bill  summary");
    query(notes, kFebBegin, kFebEnd);
    ASSERT_TRUE(clickRowWith(notes->dbgReport, "OrderNo", "RK03"));
    // The RK03 row's type and the supplier column's title both read in English.
    EXPECT_EQ(notes->dtsReport->value("Type").toString(), "Purchase return");
    EXPECT_EQ(notes->dbgReport->column(notes->dbgReport->findColumn("SupplierName")).title, "Supplier Name");
    TfrmRootReport* pays = open("frmQryJHPayTotal");
    ASSERT_NE(pays, nullptr);
    query(pays, kFebBegin, kFebEnd);
    // The payment types are worded in English, and the amounts of 50 and 30 are the same as in the
    // Chinese build.
    EXPECT_EQ(rows(pays, "PayTypeName", "Amount"), (QStringList{"Account payable:50", "Advance payment:30"}));
}

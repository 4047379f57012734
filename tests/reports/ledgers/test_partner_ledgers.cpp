// The payables and receivables ledgers against the February 2024 fixture:
// the detail's rows and balances, the total, periods that meet, the
// balance rule on its own, re-sorting, the dates they ask for and the
// drill-downs from total to detail and from detail to the documents of
// every movement kind in both builds.
#include "LedgerTest.h"
#include "platform/grid/DBGrid.h"
#include <QHeaderView>

namespace {
// Uses the shared fixture unchanged.
class PartnerLedgers : public LedgerTest {};

// Holds one side's windows and expectations: the total and detail form names, the partner code
// under test, February's expected OrderNO and Type columns for that partner, and the query that
// reads the partner's own balance.
struct Side {
    bool sales;
    const char* total;
    const char* detail;
    const char* partnerCode;
    // February's rows for the partner in ledger order. The empty first entry is the opening row.
    QStringList numbers;
    QStringList types;
    const char* balanceSql;
};
// The supplier side comes first and the client side second. The rows mirror each other, so both
// sides share the same February figures; for example, RK02 and CK02 both add 300.
const Side kSides[] = {
    {false, "frmQryPayTotal", "frmQryPayDetail", "S1", {"", "RK02", "FK02", "FK03", "JF01", "RK03", "FK04"},
     {"期初应付", "进货收货", "应付款", "预付款", "对方垫付", "进货退回", "预付冲应付"},
     "SELECT NeedPay - AdvanceAmount FROM JBSupplier WHERE SupplierCode = ?"},
    {true, "frmQryRecTotal", "frmQryRecDetail", "C1", {"", "CK02", "SK02", "SK03", "XF01", "CK03", "SK04"},
     {"期初应收", "销售出货", "应收款", "预收款", "我方垫付", "销售退回", "预收冲应收"},
     "SELECT NeedRecive - AdvanceAmount FROM JBClient WHERE ClientCode = ?"},
};
// The code and name edits, and the paid and advance column names, differ only by side.
const char* codeEdit(const Side& s) { return s.sales ? "suiEdtClientCode" : "suiEdtSupplierCode"; }
const char* nameEdit(const Side& s) { return s.sales ? "suiEdtClientName" : "suiEdtSupplierName"; }
QString paid(const Side& s) { return s.sales ? "SKAmount" : "FKAmount"; }
QString advance(const Side& s) { return s.sales ? "YSAmount" : "YFAmount"; }
} // namespace

TEST_F(PartnerLedgers, FebruaryRunsFromTheOpeningToTheBalanceThePostingsKeep)
{
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.detail);
        auto* detail = open(s.detail);
        ASSERT_NE(detail, nullptr);
        period(detail, "2024-02-01", "2024-02-29");
        setText(detail, codeEdit(s), s.partnerCode);
        clickButton(detail, "suiBtQuery");
        ASSERT_TRUE(detail->dtsReport->active());
        // RK09/CK09 (unaudited), JF02/XF02 (自营费用) and the other partner's RK21/CK21 are expected
        // to be absent. RK02 at 09:00 comes before FK02 at 09:30 on the same day.
        EXPECT_EQ(column(detail, "OrderNO"), s.numbers);
        EXPECT_EQ(column(detail, "Type"), s.types);
        // The running balance goes 400 at the opening, 700 after the +300 note, 400 after the -300
        // payment, 350 after the -50 advance, 390 after the +40 bill and 330 after the -60 return.
        // The offset row leaves 330 because its paid 50 and advance -50 cancel.
        EXPECT_EQ(numbers(detail, "EnAmount"), (QList<double>{400, 700, 400, 350, 390, 330, 330}));
        EXPECT_EQ(numbers(detail, paid(s)), (QList<double>{0, 0, 300, 0, 0, 0, 50}));
        EXPECT_EQ(numbers(detail, advance(s)), (QList<double>{0, 0, 0, 50, 0, 0, -50}));
        EXPECT_EQ(numbers(detail, "HKAmount"), (QList<double>{0, 300, 0, 0, 0, -60, 0}));

        auto* total = open(s.total);
        ASSERT_NE(total, nullptr);
        period(total, "2024-02-01", "2024-02-29");
        clickButton(total, "suiBtQuery");
        // Clicking the partner's row makes it the data set's current record, which t.value reads.
        ASSERT_TRUE(clickRowWith(total->dbgReport, s.sales ? "ClientCode" : "SupplierCode", s.partnerCode));
        DataSet& t = *total->dtsReport;
        // February's totals: 400 + 240 (300 - 60) + 40 - 350 (300 + 50) - 0 (50 - 50) - 0 = 330.
        const std::pair<QString, double> expected[] = {{"BeAmount", 400}, {"HKAmount", 240}, {"FYAmount", 40},
                                                       {paid(s), 350},    {advance(s), 0},   {"AdjustAmount", 0},
                                                       {"EnAmount", 330}};
        for (const auto& [field, value] : expected)
            EXPECT_DOUBLE_EQ(t.value(field).toDouble(), value) << field.toStdString();
        // The total's closing must match the balance kept on the partner row, 330.
        EXPECT_DOUBLE_EQ(t.value("EnAmount").toDouble(), Db().scalar(s.balanceSql, {s.partnerCode}).toDouble());
        // Both partners without a filter, each closing on its own balance.
        EXPECT_EQ(t.recordCount(), 2);
        // S2/C2 has no opening and only RK21/CK21 of 100, so it closes on 100, its stored balance.
        ASSERT_TRUE(clickRowWith(total->dbgReport, s.sales ? "ClientCode" : "SupplierCode", s.sales ? "C2" : "S2"));
        EXPECT_DOUBLE_EQ(t.value("EnAmount").toDouble(), Db().scalar(s.balanceSql, {s.sales ? "C2" : "S2"}).toDouble());
        EXPECT_DOUBLE_EQ(t.value("BeAmount").toDouble(), 0);

        // January ends where February begins; the adjustment is its own column.
        period(total, "2024-01-01", "2024-01-31");
        clickButton(total, "suiBtQuery");
        // Here the row is found with locate on the data set instead of a grid click.
        ASSERT_TRUE(t.locate(s.sales ? "ClientCode" : "SupplierCode", s.partnerCode));
        // January has an opening of 100, a note of 500, 190 paid and a separate adjustment of 10,
        // so it closes at 100 + 500 - 190 - 10 = 400.
        EXPECT_DOUBLE_EQ(t.value("BeAmount").toDouble(), 100);
        EXPECT_DOUBLE_EQ(t.value(paid(s)).toDouble(), 190);
        EXPECT_DOUBLE_EQ(t.value("AdjustAmount").toDouble(), 10);
        EXPECT_DOUBLE_EQ(t.value("EnAmount").toDouble(), 400);
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
    }
}

TEST_F(PartnerLedgers, EnglishTypesAndTheDateMessages)
{
    // Captions and messages are English from here until setEnglish(false) below.
    Build::setEnglish(true);
    auto* pay = open(kSides[0].detail);
    ASSERT_NE(pay, nullptr);
    period(pay, "2024-02-01", "2024-02-29");
    // Filtered by the full supplier name instead of the code.
    setText(pay, "suiEdtSupplierName", "一号供应商");
    clickButton(pay, "suiBtQuery");
    EXPECT_EQ(column(pay, "Type").mid(0, 3), (QStringList{"Beginning payable", "Purchase receiving", "Account payable"}));
    EXPECT_EQ(numbers(pay, "EnAmount").last(), 330);

    auto* rec = open(kSides[1].detail);
    ASSERT_NE(rec, nullptr);
    period(rec, "2024-02-01", "2024-02-29");
    // The spaces around the code must not stop the match.
    setText(rec, "suiEdtClientCode", " C1 ");
    clickButton(rec, "suiBtQuery");
    // Row 6 is SK04, the type-3 receipt.
    EXPECT_EQ(column(rec, "Type").value(6), "Advance gathering offset account receivable");
    EXPECT_EQ(column(rec, "Type").value(0), "Beginning receivable");

    // An end date left blank: the message of the window, the rows kept.
    const struct {
        const char* form;
        const char* message;
    } cases[] = {{"frmQryRecDetail", "Please choose the beginning date and ending date!"},
                 {"frmQryPayTotal", "Please choose the beginning date and  ending date!"},
                 {"frmQryCKXSCheckAlas", "Please choose the beginning date and  ending date!"},
                 {"frmQryCKJHCheckAlas", "Please choose the beginning date and ending date!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // The receivables detail opened above is reused; the other windows are opened fresh.
        auto* w = c.form == QString("frmQryRecDetail") ? rec : open(c.form);
        ASSERT_NE(w, nullptr);
        period(w, "2024-02-01", "2024-02-29");
        clickButton(w, "suiBtQuery");
        // -1 stands for no active result, so an inactive data set is compared as well.
        const int rows = w->dtsReport->active() ? w->dtsReport->recordCount() : -1;
        prompts->clear();
        setText(w, "dtEndDate", "");
        clickButton(w, "suiBtQuery");
        EXPECT_EQ(prompts->texts(), QStringList{c.message});
        // The refused query leaves the previous rows in place.
        EXPECT_EQ(w->dtsReport->active() ? w->dtsReport->recordCount() : -1, rows);
        // Closed, so the window of the next case is the one in front.
        w->Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Build::setEnglish(false);
    auto* zh = open("frmQryPayDetail");
    ASSERT_NE(zh, nullptr);
    prompts->clear();
    // A freshly opened window queried without any period gives the Chinese message.
    clickButton(zh, "suiBtQuery");
    EXPECT_EQ(prompts->texts(), QStringList{"请选择开始日期和结束日期！"});
}

// The rule alone: two partners, a group without an opening row first and
// later, an opening row after others; exact in decimals.
TEST_F(PartnerLedgers, BalanceRuleRestartsPerPartnerAndAtOpeningRows)
{
    // A hand-built data set with the columns the rule reads. Kind BEGIN marks an opening row.
    DataSet rows;
    rows.createDataSet({{"ClientNo"}, {"Kind"}, {"HKAmount", FieldType::Float}, {"FYAmount", FieldType::Float},
                        {"SKAmount", FieldType::Float}, {"YSAmount", FieldType::Float},
                        {"AdjustAmount", FieldType::Float}, {"EnAmount", FieldType::Float}});
    const struct {
        const char* partner;
        const char* kind;
        double hk, fy, sk, ys, adj, en;
    } input[] = {
        {"A", "N1", 0.2, 0, 0, 0, 0, 5.1},      // first group without opening: keeps 5.1
        {"A", "N1", 0.1, 0, 0, 0, 0, 99},       // 5.2
        {"A", "BEGIN", 0, 0, 0, 0, 0, 7},       // an opening after others: 7
        {"A", "P1", 0, 0.3, 0.1, 0.2, 0.3, 99}, // 7 + 0.3 - 0.6 = 6.7
        {"B", "P1", 0, 0, 4, 0, 0, 1.3},        // a later group without opening: keeps 1.3
        {"B", "P2", 0, 0, 0, 0.7, 0.1, 99},     // 0.5
        {"C", "BEGIN", 0, 0, 0, 0, 0, 2},
        {"C", "F1", 0, -0.2, 0, 0, 0, 99},      // 1.8
    };
    for (const auto& r : input) {
        rows.append();
        rows.setValue("ClientNo", r.partner);
        rows.setValue("Kind", r.kind);
        rows.setValue("HKAmount", r.hk);
        rows.setValue("FYAmount", r.fy);
        rows.setValue("SKAmount", r.sk);
        rows.setValue("YSAmount", r.ys);
        rows.setValue("AdjustAmount", r.adj);
        rows.setValue("EnAmount", r.en);
        rows.post();
    }
    // The balance is rewritten in place per ClientNo. An opening row keeps its own EnAmount, and
    // so does the first row of a group with no opening; row one's 0.2 is not added. Every later
    // row is the previous balance + HK + FY - SK - YS - Adjust.
    RunPartnerBalance(rows, LedgerSide::Client());
    QList<double> ends;
    for (int r = 0; r < rows.recordCount(); ++r)
        ends << rows.valueAt(r, rows.fieldIndex("EnAmount")).toDouble();
    // Exact: 5.1 + 0.1 is 5.2, not the double sum.
    EXPECT_EQ(ends, (QList<double>{5.1, 5.2, 7, 6.7, 1.3, 0.5, 2, 1.8}));
}

TEST_F(PartnerLedgers, ReceivablesResortKeepBalancesAndPayablesKeepTheirOrder)
{
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.detail);
        auto* w = open(s.detail);
        ASSERT_NE(w, nullptr);
        period(w, "2024-02-01", "2024-02-29");
        setText(w, codeEdit(s), s.partnerCode);
        clickButton(w, "suiBtQuery");
        // Balances before sorting, keyed by OrderNO. The opening row's key is the empty number.
        std::map<QString, double> before;
        for (int r = 0; r < w->dtsReport->recordCount(); ++r)
            before[w->dtsReport->valueAt(r, w->dtsReport->fieldIndex("OrderNO")).toString()] =
                w->dtsReport->valueAt(r, w->dtsReport->fieldIndex("EnAmount")).toDouble();
        const int col = w->dbgReport->findColumn("EnAmount");
        ASSERT_GE(col, 0);
        // The wheel brings the balance column into sight first.
        ASSERT_TRUE(scrollTo(w->dbgReport, w->dbgReport->model()->index(0, col)));
        // Clicking the EnAmount title re-sorts the grid. Receivables are expected to reorder, and
        // payables to keep the ledger order.
        clickTitle(w->dbgReport->horizontalHeader(), col);
        const QStringList order = column(w, "OrderNO");
        if (s.sales)
            EXPECT_NE(order, s.numbers);
        else
            EXPECT_EQ(order, s.numbers);
        // Whatever the order, each row keeps the balance it had, so sorting doesn't recompute the
        // running balance.
        for (int r = 0; r < w->dtsReport->recordCount(); ++r)
            EXPECT_DOUBLE_EQ(w->dtsReport->valueAt(r, w->dtsReport->fieldIndex("EnAmount")).toDouble(),
                             before[order.value(r)])
                << order.value(r).toStdString();
    }
}

TEST_F(PartnerLedgers, TotalDrillsIntoTheDetailAndTheDetailIntoDocumentsByType)
{
    for (const Side& s : kSides) {
        SCOPED_TRACE(s.total);
        auto* total = open(s.total);
        ASSERT_NE(total, nullptr);
        period(total, "2024-02-01", "2024-02-29");
        // The query button is clicked directly rather than by name.
        click(total->suiBtQuery);
        // The partner whose name has a quote.
        doubleClickRow(total->dbgReport, rowWith(total->dbgReport, s.sales ? "ClientCode" : "SupplierCode", s.sales ? "C2" : "S2"));
        // The double-click on the total opens exactly one detail window.
        ASSERT_EQ(total->drilledWindows().size(), 1);
        auto* detail = qobject_cast<TfrmRootReport*>(total->drilledWindows().value(0));
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->objectName(), s.detail);
        // The detail receives the total's period, the partner's code and its name with the quote
        // intact, and it comes up already queried.
        EXPECT_EQ(text(detail, "DBBeginDateTime"), "2024-02-01");
        EXPECT_EQ(text(detail, "dtEndDate"), "2024-02-29");
        EXPECT_EQ(text(detail, codeEdit(s)), s.sales ? "C2" : "S2");
        EXPECT_EQ(text(detail, nameEdit(s)), s.sales ? "O'Brien 客户" : "O'Brien 供应商");
        // S2/C2's February: an opening row of 0, then RK21/CK21 raising the balance to 100.
        EXPECT_EQ(column(detail, "OrderNO"), (QStringList{"", s.sales ? "CK21" : "RK21"}));
        EXPECT_EQ(numbers(detail, "EnAmount"), (QList<double>{0, 100}));
        // No query text is left in the shared context after the handoff.
        EXPECT_TRUE(Ctx.PassedQueryStr.isEmpty());

        // From the detail of the first partner: each row's document by its type.
        period(detail, "2024-02-01", "2024-02-29");
        setText(detail, codeEdit(s), s.partnerCode);
        setText(detail, nameEdit(s), "");
        click(detail->suiBtQuery);
        const struct {
            const char* number;
            const char* form;
        } rows[] = {{"", ""},
                    {s.sales ? "SK04" : "FK04", s.sales ? "frmXSPay" : "frmJHPay"},
                    {s.sales ? "CK03" : "RK03", s.sales ? "frmCKXSOrder" : "frmCKJHOrder"},
                    {s.sales ? "XF01" : "JF01", s.sales ? "frmXSExpense" : "frmJHExpense"}};
        for (const auto& r : rows) {
            SCOPED_TRACE(r.number);
            // Back to the detail from the document the last row opened.
            switchTo(detail);
            const int row = *r.number ? rowWith(detail->dbgReport, "OrderNO", r.number) : 0; // 0: the opening row
            ASSERT_GE(row, 0);
            // The count of drilled windows before the click shows that the opening row adds none.
            const int before = detail->drilledWindows().size();
            doubleClickRow(detail->dbgReport, row);
            if (!*r.form) {
                EXPECT_EQ(detail->drilledWindows().size(), before);
                continue;
            }
            EXPECT_EQ(openCount(r.form), 1);
            // The number handed to the document through the context is empty again once the
            // document is open.
            EXPECT_TRUE(Ctx.OpenOrderNo.isEmpty());
        }
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
        area.closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A row of every movement kind of either side shows the kind's caption of
// the build and opens its document; the opening row opens nothing.
TEST_F(PartnerLedgers, EveryMovementKindShowsItsCaptionAndOpensItsDocumentInBothBuilds)
{
    // March documents give one of every movement kind per side: a type-1 note, a type-2 note and a
    // bill of each advance kind. generate_series adds five payments, FK31 to FK35 (or SK31 to
    // SK35), of PayType 1 to 5, dated March 5 to 9.
    Db().execScript(R"(
        INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) VALUES
            ('RK31', '2024-03-01', 'P1', 'K1', 1, 10, 1), ('RK32', '2024-03-02', 'P1', 'K1', 2, 5, 1);
        INSERT INTO JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, Amount, CheckFlag) VALUES
            ('JF31', '2024-03-03', 'P1', '对方垫付', 4, 1), ('JF32', '2024-03-04', 'P1', '我方垫付', 3, 1);
        INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, TAdjustAmount, CheckFlag)
        SELECT 'FK3' || t, DATE '2024-03-04' + t, 'P1', t, 2, 0, 1 FROM generate_series(1, 5) t;
        INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) VALUES
            ('CK31', '2024-03-01', 'K1', 'K1', 1, 10, 1), ('CK32', '2024-03-02', 'K1', 'K1', 2, 5, 1);
        INSERT INTO XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, Amount, CheckFlag) VALUES
            ('XF31', '2024-03-03', 'K1', '对方垫付', 4, 1), ('XF32', '2024-03-04', 'K1', '我方垫付', 3, 1);
        INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, TAdjustAmount, CheckFlag)
        SELECT 'SK3' || t, DATE '2024-03-04' + t, 'K1', t, 2, 0, 1 FROM generate_series(1, 5) t;
    )");
    for (const Side& s : kSides) {
        // The window expected for each movement kind of the ledger.
        const QMap<QString, QString> windowOf = {
            {"N1", s.sales ? "frmCKXSOrder" : "frmCKJHOrder"}, {"N2", s.sales ? "frmCKXSOrder" : "frmCKJHOrder"},
            {"F1", s.sales ? "frmXSExpense" : "frmJHExpense"}, {"F2", s.sales ? "frmXSExpense" : "frmJHExpense"},
            {"P1", s.sales ? "frmXSPay" : "frmJHPay"},         {"P2", s.sales ? "frmXSPay" : "frmJHPay"},
            {"P3", s.sales ? "frmXSPay" : "frmJHPay"},         {"P4", s.sales ? "frmXSPay" : "frmJHPay"},
            {"P5", s.sales ? "frmXSPay" : "frmJHPay"}};
        const QString ledger = s.sales ? "XS" : "JH";
        // Every kind the ledger knows is in the table above.
        QStringList kinds;
        // The kinds are read from XTLedgerKind for this ledger with the opening excluded. A kind
        // present there without an entry in windowOf therefore fails the test.
        for (DbResult q = Db().select("SELECT MoveKind FROM XTLedgerKind WHERE Ledger = ? AND MoveKind <> 'BEGIN' "
                                      "ORDER BY 1",
                                      {ledger});
             q.next();)
            kinds << q.value(0).toString();
        // QMap keys already come out sorted; sorting again keeps the comparison independent of
        // that.
        QStringList tabled = windowOf.keys();
        tabled.sort();
        EXPECT_EQ(kinds, tabled);

        // Each side is checked in the Chinese build first, then in the English build.
        for (const bool english : {false, true}) {
            SCOPED_TRACE(std::string(s.detail) + (english ? " English build" : " Chinese build"));
            Build::setEnglish(english);
            auto* w = open(s.detail);
            ASSERT_NE(w, nullptr);
            period(w, "2024-03-01", "2024-03-31");
            setText(w, codeEdit(s), s.partnerCode);
            clickButton(w, "suiBtQuery");
            ASSERT_TRUE(w->dtsReport->active());
            // The screenshot is named after the form and the build.
            screenShot(w, QString("%1_%2").arg(s.detail, english ? "en" : "zh"));
            DataSet& d = *w->dtsReport;
            QStringList seen;
            for (int row = 0; row < d.recordCount(); ++row) {
                const QString kind = d.valueAt(row, d.fieldIndex("Kind")).toString();
                const QString number = d.valueAt(row, d.fieldIndex("OrderNO")).toString();
                SCOPED_TRACE((kind + " " + number).toStdString());
                // The Type caption must equal the kind's Caption or CaptionE from XTLedgerKind for
                // the build.
                EXPECT_EQ(d.valueAt(row, d.fieldIndex("Type")).toString(),
                          Db().scalar(english ? "SELECT CaptionE FROM XTLedgerKind WHERE Ledger = ? AND MoveKind = ?"
                                              : "SELECT Caption FROM XTLedgerKind WHERE Ledger = ? AND MoveKind = ?",
                                      {ledger, kind})
                              .toString());
                // The previous drill left a document in front, so the detail is brought back
                // before the next double-click.
                ASSERT_TRUE(switchTo(w));
                const int before = w->drilledWindows().size();
                doubleClickRow(w->dbgReport, row);
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (row == 0) {
                    EXPECT_EQ(kind, "BEGIN");
                    EXPECT_EQ(w->drilledWindows().size(), before);
                    continue;
                }
                seen << kind;
                // The drilled document must be the kind's form and must show the row's number.
                TfrmRootOrder* doc = drilledDocument(w);
                ASSERT_NE(doc, nullptr);
                EXPECT_EQ(doc->objectName(), windowOf.value(kind));
                EXPECT_EQ(doc->dbOrderNo->text(), number);
            }
            seen.sort();
            // March's nine rows after the opening are expected to cover each kind exactly once.
            EXPECT_EQ(seen, tabled);
            EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
            area.closeAllSubWindows();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Back to the Chinese build for the tests that follow.
    Build::setEnglish(false);
}

// The other-expense and other-income document reports and the reports by
// item across every expense document: what each lists for the month, the
// drill-down from totals to details and from details to the documents,
// chosen by the table a row comes from, not by its number's prefix.
#include "tests/reports/finance/FinanceQueryTest.h"

// Every saved document of its kind, the unaudited one and a red copy
// included; a total's row opens its document's lines.
TEST_F(FinanceQueryTest, TheDocumentReportsListEverySavedDocumentOfTheMonth)
{
    const struct {
        const char* total;
        const char* detail;
        QStringList totals; // OrderNo|Amount|CheckFlag
        int drilled;        // the row of the total opened
        QStringList lines;  // OrderNo|ExpenseName|Amount of the detail it opens
        const char* document;
    } cases[] = {
        {"frmQryCWExpenseTotal", "frmQryCWExpenseDetail",
         {"FY02|300|1", "FY03|999|0", "FY04|50|1", "FY05|-50|1"}, 2, {"FY04|房租|50"}, "frmCWExpense"},
        {"frmQryCWInComeTotal", "frmQryCWInComeDetail", {"SR01|45.6|1"}, 0, {"SR01|利息收入|45.6"}, "frmCWIncome"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        auto* total = show(c.total);
        query(total);
        EXPECT_EQ(rows(total, {"OrderNo", "Amount", "CheckFlag"}), c.totals);
        doubleClickRow(total->dbgReport, c.drilled);
        TfrmRootReport* detail = nullptr;
        for (QWidget* x : total->drilledWindows())
            detail = qobject_cast<TfrmRootReport*>(x);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->objectName(), c.detail);
        EXPECT_EQ(rows(detail, {"OrderNo", "ExpenseName", "Amount"}), c.lines);
        EXPECT_EQ(detail->editText("dtBeginDate"), "2024-02-01");
        doubleClickRow(detail->dbgReport, 0);
        TfrmRootOrder* doc = openedDocument(c.document);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->dbOrderNo->text(), c.lines.first().section('|', 0, 0));
        total->close();
        settle();
    }
}

// Expenses by item count the audited lines of the purchase and sales
// expense bills and of the other expenses; income the other income.
TEST_F(FinanceQueryTest, TheReportsByItemSumTheAuditedLinesOfEveryExpenseDocument)
{
    auto* total = show("frmQryExpenseTotal");
    query(total);
    EXPECT_EQ(rows(total, {"ExpenseCode", "ExpenseName", "Amount"}), (QStringList{"F01|房租|300", "F02|运输费|50"}));
    // 运输费 for the sales department: its detail with the row's item and
    // the department copied.
    typeEdit(total, "suiEdtDepartmentName", "销售部");
    click(total->suiBtQuery);
    EXPECT_EQ(rows(total, {"ExpenseCode", "Amount"}), (QStringList{"F01|0", "F02|50"}));
    doubleClickRow(total->dbgReport, 1);
    TfrmRootReport* detail = nullptr;
    for (QWidget* x : total->drilledWindows())
        detail = qobject_cast<TfrmRootReport*>(x);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->objectName(), "frmQryExpenseDetail");
    EXPECT_EQ(detail->editText("suiEdtExpenseName"), "运输费");
    EXPECT_EQ(detail->editText("suiEdtDepartmentName"), "销售部");
    EXPECT_EQ(rows(detail, {"OrderNo", "Type", "Amount"}), (QStringList{"JF01|采购费用单|30", "FY99|销售费用单|20"}));
    // A sales expense bill numbered like an other expense opens as what it is.
    doubleClickRow(detail->dbgReport, 1);
    TfrmRootOrder* doc = openedDocument("frmXSExpense");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->dbOrderNo->text(), "FY99");
    EXPECT_EQ(openedDocument("frmCWExpense"), nullptr);
    doubleClickRow(detail->dbgReport, 0);
    ASSERT_NE(openedDocument("frmJHExpense"), nullptr);
    total->close();
    settle();

    auto* income = show("frmQryInComeTotal");
    query(income);
    EXPECT_EQ(rows(income, {"ExpenseCode", "ExpenseName", "Amount"}), QStringList{"S01|利息收入|45.6"});
    doubleClickRow(income->dbgReport, 0);
    TfrmRootReport* lines = nullptr;
    for (QWidget* x : income->drilledWindows())
        lines = qobject_cast<TfrmRootReport*>(x);
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(rows(lines, {"OrderNo", "Type", "Amount"}), QStringList{"SR01|其他收入单|45.6"});
    doubleClickRow(lines->dbgReport, 0);
    ASSERT_NE(openedDocument("frmCWIncome"), nullptr);
}

// The document reports' sums reconcile with the ledger: what the audited
// other expenses and income of the month moved is what the ledger shows
// for them.
TEST_F(FinanceQueryTest, TheReportsReconcileWithTheLedger)
{
    auto* ledger = show("frmQryAccountDetail");
    query(ledger);
    double expenses = 0, income = 0;
    DataSet& d = *ledger->dtsReport;
    for (int r = 0; r < d.recordCount(); ++r) {
        const QString type = d.valueAt(r, d.fieldIndex("Type")).toString();
        if (type == "其他费用")
            expenses += d.valueAt(r, d.fieldIndex("NowOutAmount")).toDouble();
        if (type == "其他收入")
            income += d.valueAt(r, d.fieldIndex("NowInAmount")).toDouble();
    }
    auto* cw = show("frmQryCWExpenseDetail");
    query(cw);
    double audited = 0;
    for (const QString& r : rows(cw, {"Amount", "CheckFlag"}))
        if (r.endsWith("|1"))
            audited += r.section('|', 0, 0).toDouble();
    EXPECT_DOUBLE_EQ(audited, expenses);
    auto* items = show("frmQryInComeDetail");
    query(items);
    EXPECT_DOUBLE_EQ(items->dtsReport->sum("Amount"), income);
}

/*
 * Registers the finance query windows while statics are initialised. These cover other expenses
 * and other income by document, expenses and income by item, and the cash-and-bank ledger pair.
 * Each summary is a Total row linked to its detail window by a key field and key column. The
 * shared helpers give every panel control the same name, so a drill-down can copy it. The two
 * ledger windows are built by their own factories and share the one LedgerShape from
 * AccountLedgerShape.
 */
#include "reports/finance/FinanceQueries.h"
#include "core/reports/QueryRows.h"
#include "platform/dataset/DataSet.h"

namespace {

using namespace queryrows;
using C = ReportControlDef;
using T = ReportControlDef::Type;

// The panel's controls, named alike in every window so a drill-down copies
// them by name.
C account(const char* zh = "结算帐户名称") { return {"suiEdtAccSubjectName", T::Edit, "AccSubjectName", zh, "Account", 21, 4}; }
C department() { return {"suiEdtDepartmentName", T::Edit, "DepartmentName", "部门名称", "Department", 21, 5}; }
// kind is passed through as the control's last value; the income detail gives 11, and every other
// call here uses the default 0.
C item(const char* field, int kind = 0)
{
    return {"suiEdtExpenseName", T::Edit, field, "费用项目", "Expense item", 23, kind};
}

const bool registered = [] {
    // Other expenses and other income, by document and by line.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryCWExpenseDetail", "其他费用明细表", "Other-Expense Bill  list",
                                        "SQLQryCWExpenseDetail", 2, {"OrderNo", "Amount"},
                                        {OrderNo("a.OrderNo"), account()}, "N143"),
                               "frmCWExpense"));
    // A row of the summary opens frmQryCWExpenseDetail, matching the row's OrderNo against
    // a.OrderNo.
    RegisterQueryWindow(Total(MonthRow("TfrmQryCWExpenseTotal", "其他费用汇总表", "Other-Expense Bill  summary",
                                       "SQLQryCWExpenseTotal", 1, {"OrderNo", "Amount"}, {OrderNo(), account()},
                                       "N142"),
                              "frmQryCWExpenseDetail", "a.OrderNo", "OrderNo", {}));
    RegisterQueryWindow(Detail(MonthRow("TfrmQryCWInComeDetail", "其他收入明细表", "Other-Income Bill list",
                                        "SQLQryCWInComeDetail", 2, {"OrderNo", "Amount"},
                                        {account(), OrderNo("a.OrderNo")}, "N146"),
                               "frmCWIncome"));
    RegisterQueryWindow(Total(MonthRow("TfrmQryCWInComeTotal", "其他收入单汇总表", "Other-Income Bill summary",
                                       "SQLQryCWInComeTotal", 1, {"OrderNo", "Amount"}, {account(), OrderNo()},
                                       "N145"),
                              "frmQryCWInComeDetail", "a.OrderNo", "OrderNo", {}));

    // Expenses and income by item. Expenses come from three kinds of
    // document: a row opens the one of its OrderKind.
    QueryWindowDef expenses = MonthRow("TfrmQryExpenseDetail", "费用明细", "Expense list", "SQLExpenseDetail", 2,
                                       {"OrderNo", "Amount"}, {department(), item("b.ExpenseName"), Employee()}, "N5");
    // There is no single drill target: documentKindColumn lets each row's OrderKind choose which
    // document window its OrderNo opens.
    expenses.drillKeyColumn = "OrderNo";
    expenses.documentKindColumn = "OrderKind";
    RegisterQueryWindow(expenses);
    QueryWindowDef expenseTotal =
        Total(MonthRow("TfrmQryExpenseTotal", "费用汇总表", "Expense summary", "SQLExpenseTotal", 1,
                       {"ExpenseCode", "Amount"}, {item("b.ExpenseName"), Employee(), department()}, "N4"),
              "frmQryExpenseDetail", "Expensecode", "Expensecode", {"suiEdtDepartmentName", "suiEdtEmployeeName"});
    expenseTotal.copiedColumns = {{"ExpenseName", "suiEdtExpenseName"}};
    RegisterQueryWindow(expenseTotal);
    // Like the other-income detail above, this detail names frmCWIncome as its document window.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryInComeDetail", "其他收入单明细", "Other-income list", "SQLIncomeDetail", 2,
                                        {"OrderNo", "Amount"}, {department(), item("c.ExpenseName", 11), Employee()},
                                        "N8"),
                               "frmCWIncome"));
    QueryWindowDef incomeTotal =
        Total(MonthRow("TfrmQryInComeTotal", "其他收入汇总", "Other-income summary", "SQLCWIncomeTotal", 1,
                       {"ExpenseCode", "Amount"}, {Employee(), department(), item("c.ExpenseName")}, "N7"),
              "frmQryInComeDetail", "Expensecode", "Expensecode", {"suiEdtDepartmentName", "suiEdtEmployeeName"});
    incomeTotal.copiedColumns = {{"ExpenseName", "suiEdtExpenseName"}};
    RegisterQueryWindow(incomeTotal);

    // The cash-and-bank ledger pair: the dates and the account are named
    // parameters of a statement with a guaranteed order.
    const C code{"suiEdtAccountCode", T::Edit, "AccountCode", "帐户编号", "Account code", 23};
    QueryWindowDef total{"TfrmQryAccountTotal", "frmQryAccountTotal", "现金银行汇总表", "Cash & Bank summary",
                         "SqlQryAccountTotal", 1, "", "",
                         {"AccSubjectCode", "BeginAmount", "NowInAmount", "NowOutAmount", "EndAmount"},
                         {BeginDate(), EndDate(), code, account("帐户名称")}, "frmQryAccountDetail", "AccSubjectcode"};
    // Set on both ledger windows, this marks their dates and account as statement parameters.
    total.parameters = true;
    total.menu = "NReportBankTotal";
    // A custom factory builds the ledger class instead of the generic query window.
    RegisterQueryWindow(total, [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryAccountTotal(p, d); });
    QueryWindowDef detail{"TfrmQryAccountDetail", "frmQryAccountDetail", "现金银行明细表", "Cash & Bank list",
                          "SqlQryAccountDetail", 2, "", "", {"OrderNo", "NowInAmount", "NowOutAmount"},
                          {BeginDate(), EndDate(), account("帐户名称"), code}, "", "OrderNo"};
    detail.parameters = true;
    detail.menu = "NReportBankDetail";
    RegisterQueryWindow(detail, [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryAccountDetail(p, d); });
    return true;
}();

} // namespace

const LedgerShape& AccountLedgerShape()
{
    // As a function-local static, the shape is built once on the first call and shared by
    // reference. The total and its detail therefore read the same field names, box names and drill
    // settings.
    static const LedgerShape shape{"AccSubjectNo", "AccSubjectCode", "AccSubjectName", "suiEdtAccountCode",
                                   "suiEdtAccSubjectName", "dtBeginDate", true, "EndAmount", {"NowInAmount"},
                                   {"NowOutAmount"}, "frmQryAccountDetail", "OrderNo", false};
    return shape;
}

TfrmQryAccountTotal::TfrmQryAccountTotal(QWidget* parent, const QueryWindowDef& def)
    : TfrmQryLedger(parent, def, AccountLedgerShape())
{
}

TfrmQryAccountDetail::TfrmQryAccountDetail(QWidget* parent, const QueryWindowDef& def)
    : TfrmQryLedgerDetail(parent, def, AccountLedgerShape())
{
}

// The statement runs each account's balance in its own order: the rows come
// with it, and running it again here would only edit every row.
void TfrmQryAccountDetail::afterQuery() {}

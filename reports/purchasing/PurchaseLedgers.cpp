// The payables ledger pair, supplier arrears and the purchase price
// analysis: rows of the query window class on the shared ledger logic.
#include "reports/purchasing/PurchaseLedgers.h"
#include "platform/dataset/DataSet.h"

namespace {

using T = ReportControlDef::Type;

// Date and supplier edits shared by both payables windows; the total lists name before code, the
// detail code before name. They are defined before registered so they are initialised when it
// runs.
const ReportControlDef kBegin{"DBBeginDateTime", T::Date, "OrderDate", "开始日期", "Begin date", 31};
const ReportControlDef kEnd{"dtEndDate", T::Date, "OrderDate", "结束日期", "End date", 32};
const ReportControlDef kCode{"suiEdtSupplierCode", T::Edit, "SupplierCode", "供应商编号", "Supplier code", 21};
const ReportControlDef kName{"suiEdtSupplierName", T::Edit, "SupplierName", "供应商名称", "Supplier name", 21, 1};

const bool registered = [] {
    // After the controls come the drill form and key column, so a total row opens frmQryPayDetail
    // by SupplierCode. The footer's first entry is SupplierCode, followed by the amounts.
    QueryWindowDef total{"TfrmQryPayTotal", "frmQryPayTotal", "应付款总帐", "Payable  summary", "SQLQryPayTotal", 1,
                         "", "",
                         {"SupplierCode", "BeAmount", "HKAmount", "FYAmount", "YFAmount", "FKAmount", "AdjustAmount",
                          "EnAmount"},
                         {kBegin, kEnd, kName, kCode}, "frmQryPayDetail", "SupplierCode"};
    // The ledger classes take their period from parameters, so parameters is switched on after the
    // brace list.
    total.parameters = true;
    total.menu = "N206";
    // The factory passes the supplier side, plus a message asking for both dates, to the shared
    // ledger class.
    RegisterQueryWindow(total, [](QWidget* p, const QueryWindowDef& d) {
        return new TfrmQryPayTotal(p, d, LedgerSide::Supplier(),
                                        QStringLiteral("Please choose the beginning date and  ending date!"));
    });

    // The detail's drill form is empty and its key column is OrderNO.
    QueryWindowDef detail{"TfrmQryPayDetail", "frmQryPayDetail", "应付款明细", "Payable  list", "SQLQryPayDetail", 0,
                          "", "",
                          {"SupplierCode", "HKAmount", "FYAmount", "YFAmount", "FKAmount", "AdjustAmount"},
                          {kBegin, kEnd, kCode, kName}, "", "OrderNO"};
    detail.parameters = true;
    detail.menu = "N207";
    RegisterQueryWindow(detail, [](QWidget* p, const QueryWindowDef& d) {
        return new TfrmQryPayDetail(p, d, LedgerSide::Supplier());
    });

    // Arrears: the days edit filters on current_date - a.OrderDate::date, the bill's age in whole
    // days, so a bill dated three days ago gives 3.
    QueryWindowDef arrears{"TfrmQrySupplierTotal", "frmQrySupplierTotal", "供应商欠款统计", "Purchase un-payment Bill ",
                           "SqlQrySupplierTotal", 2, "OrderDate", "",
                           {"OrderNO", "Amount", "PayAmount", "FKAmount", "AdjustAmount"},
                           {{"dtBeginDate", T::Date, "OrderDate", "开始日期", "Begin date", 31},
                            {"dtEndDate", T::Date, "OrderDate", "结束日期", "End date", 32},
                            {"suiEdtEmployeeName", T::Edit, "EmployeeName", "业务员名称", "Salesman", 21, 6},
                            {"suiEdtSupplierCode", T::Edit, "SupplierCode", "客户编号", "Supplier code", 21},
                            kName,
                            {"suiEdtDays", T::Edit, "(current_date - a.OrderDate::date)", "欠款天数", "Days owed", 15}},
                           "", "OrderNo"};
    // With the drill form left empty, the OrderKind column names the kind of document each row is.
    arrears.documentKindColumn = "OrderKind";
    arrears.menu = "N253";
    // Set directly on this definition rather than through EnglishMonth.
    arrears.monthExplainEn = "[Time:This month ]";
    RegisterQueryWindow(arrears);

    // Sums nothing: the footer holds only GoodsCode.
    QueryWindowDef prices{"TfrmQryCKJHCheckAlas", "frmQryCKJHCheckAlas", "商品采购价格分析表", "Purchase price analysis",
                          "SqlQryCKJHCheckAlas", 0, "", "", {"GoodsCode"},
                          {{"dtBeginDate", T::Date, "OrderDate", "开始日期", "Begin date", 31},
                           {"dtEndDate", T::Date, "OrderDate", "结束日期", "End date", 32},
                           {"suiEdtGoodsName", T::Edit, "GoodsName", "商品名称", "Goods name", 21, 7},
                           {"suiEdtGoodsCode", T::Edit, "GoodsCode", "商品编号", "Goods code", 21}}};
    prices.parameters = true;
    prices.menu = "N255";
    // Built as TfrmQryCKJHCheckAlas, the price-analysis class under its own name.
    RegisterQueryWindow(prices, [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryCKJHCheckAlas(p, d); });
    return true;
}();

} // namespace

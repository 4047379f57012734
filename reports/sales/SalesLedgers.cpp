// The receivables ledger pair, client dunning and the sales price
// analysis: rows of the query window class on the shared ledger logic.
#include "reports/sales/SalesLedgers.h"
#include "platform/dataset/DataSet.h"

namespace {

using T = ReportControlDef::Type;

// The four panel controls shared by the two ledger windows. The dunning window builds its own date
// controls under other object names (dtBeginDate rather than DBBeginDateTime), so it reuses only
// kName and kCode.
const ReportControlDef kBegin{"DBBeginDateTime", T::Date, "OrderDate", "开始日期", "Begin date", 31};
const ReportControlDef kEnd{"dtEndDate", T::Date, "OrderDate", "结束日期", "End date", 32};
const ReportControlDef kCode{"suiEdtClientCode", T::Edit, "ClientCode", "客户编号", "Client code", 21};
const ReportControlDef kName{"suiEdtClientName", T::Edit, "ClientName", "客户名称", "Client name", 21, 2};

// The lambda runs once, during this file's static initialisation. The bool exists only to trigger
// it, so every window below is registered before any code can look it up by name.
const bool registered = [] {
    // The total's last two arguments name frmQryRecDetail, the form of the detail registered next,
    // and ClientCode. The detail leaves that form name empty and ends with OrderNO instead.
    QueryWindowDef total{"TfrmQryRecTotal", "frmQryRecTotal", "应收款总帐", "Receivable summary", "SQLQryRecTotal", 1,
                         "", "",
                         {"ClientCode", "BeAmount", "HKAmount", "FYAmount", "YSAmount", "SKAmount", "AdjustAmount",
                          "EnAmount"},
                         {kBegin, kEnd, kCode, kName}, "frmQryRecDetail", "ClientCode"};
    total.parameters = true;
    total.menu = "N208";
    // Both ledger windows are built by factories that pass LedgerSide::Client(), which puts the
    // shared partner-ledger classes on the client side. The same classes can serve the other side
    // with a different LedgerSide.
    RegisterQueryWindow(total, [](QWidget* p, const QueryWindowDef& d) {
        return new TfrmQryRecTotal(p, d, LedgerSide::Client());
    });

    QueryWindowDef detail{"TfrmQryRecDetail", "frmQryRecDetail", "应收款明细表", "Receivable list", "SQLQryRecDetail", 0,
                          "", "",
                          {"ClientCode", "HKAmount", "FYAmount", "YSAmount", "SKAmount", "AdjustAmount"},
                          {kBegin, kEnd, kCode, kName}, "", "OrderNO"};
    detail.parameters = true;
    detail.menu = "N209";
    RegisterQueryWindow(detail, [](QWidget* p, const QueryWindowDef& d) {
        return new TfrmQryRecDetail(p, d, LedgerSide::Client());
    });

    // The days-owed control filters on an SQL expression rather than a column: the day count
    // between the current date and a.OrderDate.
    QueryWindowDef dunning{"TfrmQryClientTotal", "frmQryClientTotal", "客户催款统计表", "Sales un-gathering bill",
                           "SqlQryClientQKTotal", 2, "OrderDate", "",
                           {"OrderNO", "Amount", "PayAmount", "QKAmount", "AdjustAmount"},
                           {{"dtBeginDate", T::Date, "OrderDate", "开始日期", "Begin date", 31},
                            {"dtEndDate", T::Date, "OrderDate", "结束日期", "End date", 32},
                            kName,
                            kCode,
                            {"suiEdtEmployeeName", T::Edit, "EmployeeName", "业务员名称", "Salesman", 21, 6},
                            {"suiEdtDays", T::Edit, "(current_date - a.OrderDate::date)", "欠款天数", "Days owed", 15}},
                           "", "OrderNo"};
    dunning.documentKindColumn = "OrderKind";
    dunning.menu = "N252";
    // There is no factory here, so the registry's default window class serves this row, with
    // OrderKind as its document kind column.
    RegisterQueryWindow(dunning);

    QueryWindowDef prices{"TfrmQryCKXSCheckAlas", "frmQryCKXSCheckAlas", "商品销售价格分析表", "Salse price analysis",
                          "SqlQryCKXSCheckAlas", 0, "", "", {"GoodsCode"},
                          {{"dtBeginDate", T::Date, "OrderDate", "开始日期", "Begin date", 31},
                           {"dtEndDate", T::Date, "OrderDate", "结束日期", "End date", 32},
                           {"suiEdtGoodsCode", T::Edit, "GoodsCode", "商品编号", "Goods code", 21},
                           {"suiEdtGoodsName", T::Edit, "GoodsName", "商品名称", "Goods name", 21, 7}}};
    prices.parameters = true;
    prices.menu = "N256";
    // The factory hands the price analysis a fixed message, the English prompt to choose both
    // dates.
    RegisterQueryWindow(prices, [](QWidget* p, const QueryWindowDef& d) {
        return new TfrmQryCKXSCheckAlas(p, d, QStringLiteral("Please choose the beginning date and  ending date!"));
    });
    return true;
}();

} // namespace

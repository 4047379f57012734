// The stocktake queries: a total per stocktake and its lines, over both
// methods. A number with "PD" is a single sheet; any other opens the
// whole-store check.
#include "core/reports/QueryRows.h"
#include "platform/dataset/DataSet.h"
#include "reports/warehouse/WarehouseQueries.h"

namespace {


// Runs once, while this namespace-scope bool is initialized at program start, and always yields
// true. It registers the stocktake total, which drills into frmQryCKCheckDetail by a.OrderNo, and
// its detail. Both mask CKAmount for an operator without the cost right.
const bool stocktakeQueriesRegistered = [] {
    using namespace queryrows;
    QueryWindowDef total = Total(MonthRow("TfrmQryCKCheckTotal", "仓库盘点汇总表", "Check bill summary",
                                          "SQLQryCKCheckTotal", 1,
                                          Footer("OrderNo", {"RealQuantity", "Quantity", "AccountQuantity", "CkAmount"}),
                                          {OrderNo(), Store("进货仓库名称")}, "N138"),
                                 "frmQryCKCheckDetail", "a.OrderNo", "OrderNo", {});
    total.costColumns = {"CKAmount"};
    RegisterQueryWindow(total);
    QueryWindowDef detail = Detail(MonthRow("TfrmQryCKCheckDetail", "仓库盘点明细表", "Check bill list",
                                            "SQLQryCKCheckDetail", 2,
                                            Footer("OrderNo", {"RealQuantity", "Quantity", "AccountQuantity", "CkAmount"}),
                                            {OrderNo("a.OrderNo"), Store("进货仓库名称")}, "N139"),
                                   "frmCKCheck");
    // Replaces the fixed "frmCKCheck" given to Detail with a per-row choice. The current row's
    // OrderNo goes through StocktakeDocumentForm, so one statement can open either note window.
    detail.documentForm = [](const TfrmRootReport& w) {
        return StocktakeDocumentForm(w.dtsReport->value(QStringLiteral("OrderNo")).toString());
    };
    detail.costColumns = {"CKAmount"};
    RegisterQueryWindow(detail);
    return true;
}();

} // namespace

QString StocktakeDocumentForm(const QString& OrderNo)
{
    // The test is a case-sensitive substring match anywhere in the number. A number without "PD",
    // including an empty one, opens frmCKAllCheck.
    return OrderNo.contains(QStringLiteral("PD")) ? QStringLiteral("frmCKCheck") : QStringLiteral("frmCKAllCheck");
}

// The assembly and dismantling queries: a total per note and its component
// lines, each total opening its detail on the chosen note and each detail
// the note's window. The product stands under the alias f in both.
#include "core/reports/QueryRows.h"

namespace {

using T = ReportControlDef::Type;

const bool registered = [] {
    using namespace queryrows;
    const ReportControlDef product{"suiEdtGoodsName", T::Edit, "f.GoodsName", "商品名称", "Goods name", 21, 7};
    struct Kind {
        const char *total, *totalZh, *totalEn, *totalKey, *totalMenu;
        const char *detail, *detailForm, *detailZh, *detailEn, *detailKey, *detailMenu, *document;
    };
    const Kind kinds[] = {
        {"TfrmQryCKCombineTotal", "商品组装汇总表", "Assembling   bill summary", "SQLQryCKCombineTotal", "N129",
         "TfrmQryCKCombineDetail", "frmQryCKCombineDetail", "商品组装明细表", "Assembling   bill list",
         "SQLQryCKCombineDetail", "N130", "frmCKCombine"},
        {"TfrmQryCKDepartTotal", "商品拆卸汇总表", "Teardown bill summary", "SQLQryCKDepartTotal", "N132",
         "TfrmQryCKDepartDetail", "frmQryCKDepartDetail", "商品拆卸明细表", "Teardown bill list", "SQLQryCKDepartdetail",
         "N133", "frmCKDepart"}};
    for (const Kind& k : kinds) {
        QueryWindowDef total = Total(MonthRow(k.total, k.totalZh, k.totalEn, k.totalKey, 1,
                                              Footer("OrderNo", {"Quantity", "CkAmount"}),
                                              {OrderNo(), product, Store("进货仓库名称")}, k.totalMenu),
                                     k.detailForm, "a.OrderNo", "OrderNo", {});
        // The notes' cost, as in the other warehouse totals.
        total.costColumns = {"CKAmount", "CKPrice"};
        RegisterQueryWindow(total);
        QueryWindowDef detail = Detail(MonthRow(k.detail, k.detailZh, k.detailEn, k.detailKey, 2,
                                                Footer("OrderNo", {"Quantity", "CkAmount"}),
                                                {OrderNo("a.OrderNo"), product, Store("进货仓库名称")}, k.detailMenu),
                                       k.document);
        detail.costColumns = {"CKAmount", "CKPrice"};
        RegisterQueryWindow(detail);
    }
    return true;
}();

} // namespace

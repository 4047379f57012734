// The production queries: master plans, manufacturing orders, finished-goods
// receipts, material issues and returns, and the material requirement of
// the open orders. Totals open their detail on the chosen row, details the
// document; the two issue totals ask with named parameters.
#include "reports/production/ProductionQueries.h"
#include "core/reports/QueryRows.h"

namespace {

using namespace queryrows;
using C = ReportControlDef;
using T = ReportControlDef::Type;

// An order number edit with number 21 and a field chosen by the caller; it is used where the query
// needs the a.-qualified column, and the shared OrderNo() helper is used elsewhere.
C orderNo21(const char* field) { return {"suiEdtOrderNo", T::Edit, field, "单据编号", "Bill No", 21}; }
// The Chinese label is passed in and differs between windows, while the edit name, field, English
// label and picker number stay fixed.
C department(const char* zh) { return {"suiEdtDepartmentName", T::Edit, "DepartmentName", zh, "Department", 21, 5}; }
// The edit name must stay suiEdtDepartmentCode, because the department issue total reads that edit
// by name for its DepartmentCode parameter.
C departmentCode() { return {"suiEdtDepartmentCode", T::Edit, "DepartmentCode", "部门车间编号", "Department code", 23}; }

// Sums for the manufacturing-order totals. They are defined before registered because
// namespace-scope objects in one file are initialised in order, and the lambda reads them during
// that initialisation.
const std::vector<const char*> kManuSums {"JGQuantity", "InStoreQty", "UnFinishQty"};
// The issued, returned and used quantities, summed by both issue totals through takeTotal.
const std::vector<const char*> kTakeSums {"TakeQty", "ReturnQty", "UsedQty"};

// A total opening its detail on the row's key, the named edits getting the
// row's values.
QueryWindowDef withColumns(QueryWindowDef d, std::vector<std::pair<const char*, const char*>> columns)
{
    // Takes the definition by value and moves the pair list in, so it can wrap a Total(...) call
    // inline and hand the result straight to registration.
    d.copiedColumns = std::move(columns);
    return d;
}

// The issue totals: no period of their own, the dates are parameters.
QueryWindowDef takeTotal(const char* cls, const char* zh, const char* en, const char* key, const char* label,
                         std::vector<C> controls, const char* menu)
{
    // The two date edits go in front, so {GoodsCode, GoodsName} becomes {BeginDate, EndDate,
    // GoodsCode, GoodsName}.
    controls.insert(controls.begin(), {BeginDate(), EndDate()});
    // cls + 1 skips the leading T to give the form name: TfrmQrySCTakeGoodsTotal yields
    // frmQrySCTakeGoodsTotal. The label (GoodsCode or DepartmentName) is the footer's first entry,
    // ahead of the three issue sums.
    QueryWindowDef d{cls, cls + 1, zh, en, key, 0, "", "", Footer(label, kTakeSums), std::move(controls)};
    // Marks the window as sending named parameters; the department class adds its own values in
    // moreParameters.
    d.parameters = true;
    d.menu = menu;
    return d;
}

// Registers every production window while this file's namespace-scope objects are initialised,
// after kManuSums and kTakeSums above.
const bool registered = [] {
    // What the open orders still need against the stock.
    RegisterQueryWindow(EnglishMonth(MonthRow("TfrmQryMaterialAny", "物料需求分析", "materiel requirement analyse",
                                              "SQLQryMaterialAny", 0, Footer("GoodsCode", {"MaterialQty", "StQty", "DiffQty"}),
                                              {OrderNo()}, "NSCMRP"),
                                     "【 时间段:本月 】"));
    // Master plans: each plan, and per goods.
    RegisterQueryWindow(EnglishMonth(Detail(MonthRow("TfrmQrySCMPDetail", "主生产计划单汇总表", "MPS Bill Summary",
                                                     "SqlQrySCMPDetail", 2, Footer("GoodsCode", {"Quantity", "ManuQuantity"}),
                                                     {GoodsCode(21), GoodsName()}, "N286"),
                                            "frmSCMPlan"),
                                     "[time:this month]"));
    // Wrapped in neither Detail nor Total, so this per-goods plan total gets no drill target or
    // document form here, only kind 0.
    RegisterQueryWindow(EnglishMonth(MonthRow("TfrmQrySCMPTotal", "主生产计划商品汇总表", "Goods MPS summary",
                                              "SqlQrySCMPTotal", 0, Footer("GoodsCode", {"Quantity", "ManuQuantity"}),
                                              {GoodsName(), GoodsCode(21)}, "N285"),
                                     "[time:this month]"));
    // Manufacturing orders: their materials, and each order with what of
    // it was received.
    RegisterQueryWindow(EnglishMonth(Detail(MonthRow("TfrmQrySCManuDetail_TT", "加工单明细表", "Manufacture Bill",
                                                     "SqlQrySCManuDetail_TT", 2,
                                                     Footer("OrderNo", {"Quantity", "TakeQuantity", "UsedQty"}),
                                                     {orderNo21("a.OrderNo")}, "N3"),
                                            "frmSCManuOrder"),
                                     "[time:this month!]"));
    // Named like a detail but registered as a total. A row drills into frmQrySCManuDetail_TT,
    // matching a.OrderNo to the row's OrderNo and naming suiEdtOrderNo to copy; that detail then
    // opens frmSCManuOrder.
    RegisterQueryWindow(EnglishMonth(
        Total(MonthRow("TfrmQrySCManuDetail", "加工单汇总表", "Manufacture bill summary", "SqlQrySCManuDetail", 1,
                       Footer("OrderNo", kManuSums),
                       {GoodsCode(21, "c.GoodsCode"), GoodsName(), department("部门车间"), orderNo21("a.OrderNo")}, "j1"),
              "frmQrySCManuDetail_TT", "a.OrderNo", "OrderNo", {"suiEdtOrderNo"}),
        "[time:this month]"));
    // Finished goods by goods and by department: the orders behind a row.
    RegisterQueryWindow(EnglishMonth(
        withColumns(Total(MonthRow("TfrmQrySCInStoreGoodsTotal", "商品生产入库汇总表",
                                   "Goods manufacture In-Stock summary", "SqlQrySCInStoreGoodsTotal", 1,
                                   Footer("GoodsCode", kManuSums), {GoodsCode(21), GoodsName()}, "N288"),
                          "frmQrySCManuDetail", "GoodsCode", "GoodsCode", {}),
                    {{"GoodsCode", "suiEdtGoodsCode"}, {"GoodsName", "suiEdtGoodsName"}}),
        "[time:this month]"));
    // Both in-stock totals drill on GoodsCode into frmQrySCManuDetail, the order total above. The
    // department total also copies DepartmentName, so the chain runs: in-stock total, order total,
    // order detail, order document.
    RegisterQueryWindow(EnglishMonth(
        withColumns(Total(MonthRow("TfrmQrySCInStoreDepTotal", "部门生产入库汇总表",
                                   "Department manufacture In-Stock summary", "SqlQrySCInStoreDepTotal", 1,
                                   Footer("GoodsCode", kManuSums),
                                   {GoodsCode(23), GoodsName(), department("部门车间名称"), departmentCode()}, "N289"),
                          "frmQrySCManuDetail", "GoodsCode", "GoodsCode", {}),
                    {{"GoodsCode", "suiEdtGoodsCode"},
                     {"GoodsName", "suiEdtGoodsName"},
                     {"DepartmentName", "suiEdtDepartmentName"}}),
        "[time:this month]"));
    // Finished-goods receipts: each receipt, and the materials it consumed.
    RegisterQueryWindow(EnglishMonth(Detail(MonthRow("TfrmQrySCInStoreDetail", "生产验收入库明细表", "Manufacture Stock-in",
                                                     "SqlSqySCInStoreDetail", 2, Footer("OrderNo", {"Quantity"}),
                                                     {Store("入库仓库名称"), department("部门车间"), OrderNo("a.OrderNo")},
                                                     "N292"),
                                            "frmSCInStoreOrder"),
                                     "[time:this month]"));
    // The receipt total drills on a.OrderNo into the receipt detail, copying the order number,
    // department and store.
    RegisterQueryWindow(EnglishMonth(
        withColumns(Total(MonthRow("TfrmQrySCInStoreTotal", "生产验收入库汇总表", "Manufacture Stock-in summary",
                                   "SqlQrySCInStoreTotal", 1, Footer("OrderNO", {"Quantity", "CKAmount"}),
                                   {OrderNo(), Store("入库仓库名称"), department("部门车间")}, "N291"),
                          "frmQrySCInStoreDetail", "a.OrderNo", "OrderNo", {}),
                    {{"OrderNo", "suiEdtOrderNo"}, {"DepartmentName", "suiEdtDepartmentName"}, {"StoreName", "suiEdtStoreName"}}),
        "[time:this month]"));
    // Issues and returns per goods and per department, between two dates.
    RegisterQueryWindow(takeTotal("TfrmQrySCTakeGoodsTotal", "商品领料汇总表", "Goods taken material summary",
                                  "SqlQrySCTakeGoodsTotal", "GoodsCode", {GoodsCode(23), GoodsName(23)}, "N23 N294"),
                        [](QWidget* p, const QueryWindowDef& d) { return new TfrmQrySCTakeGoodsTotal(p, d); });
    // The department issue total: its department edits feed moreParameters, and its footer starts
    // with DepartmentName rather than GoodsCode.
    RegisterQueryWindow(takeTotal("TfrmQrySCTakeDepGoodsTotal", "部门车间领料汇总表", "Workshop taken material summary",
                                  "SqlQrySCTakeDepGoodsTotal", "DepartmentName",
                                  {GoodsCode(23), GoodsName(), department("部门车间名称"), departmentCode()}, "N14 N295"),
                        [](QWidget* p, const QueryWindowDef& d) { return new TfrmQrySCTakeDepGoodsTotal(p, d); });
    // The issue and return notes: each note, and its lines.
    struct Notes {
        // Fields for the detail row: class, labels, query key, menu, the document form it opens,
        // and the caption text passed to EnglishMonth.
        const char *detail, *detailZh, *detailEn, *detailKey, *detailMenu, *document, *explainEn;
        // Fields for the total row: class, labels, query key and menu; its drill target is derived
        // from detail.
        const char *total, *totalZh, *totalEn, *totalKey, *totalMenu;
    };
    // Two entries, issues first and returns second. The loop tells them apart by position, so
    // swapping them changes which detail puts the order number first.
    const Notes notes[] = {
        {"TfrmQryTakeMaterialDetail", "领料单明细表", "Taken-material Bill list", "SQLQryTakeMaterialDetail", "N17",
         "frmSCTakeMaterial", "[ Time:This month ]", "TfrmQryTakeMateriTotal", "领料单汇总表",
         "Taken-material Bill summary", "SQLQryTakeMateriTotal", "N16"},
        {"TfrmQryTakeReMaterialDetail", "退料单明细表", "Returned-material Bill list", "SQLQryTakeReMaterialDetail",
         "N21", "frmReturnMaterial", "[Time:Thise month ]", "TfrmQryTakeReMaterialTotal", "退料单汇总表",
         "Returned-material Bill summary", "QryTakeReMaterialTotal", "N19"},
    };
    // Each pass registers a detail and then the total that drills into it.
    for (const Notes& n : notes) {
        // The return detail lists the number first, as its total does.
        const bool returns = &n != &notes[0];
        std::vector<ReportControlDef> filters{Store("进货仓库名称"), department("部门名称")};
        // Issue notes get {Store, department, OrderNo}; return notes get {OrderNo, Store,
        // department}.
        filters.insert(returns ? filters.begin() : filters.end(), OrderNo());
        // Detail rows here pass an empty footer.
        RegisterQueryWindow(EnglishMonth(Detail(MonthRow(n.detail, n.detailZh, n.detailEn, n.detailKey, 2, {}, filters,
                                                         n.detailMenu),
                                                n.document),
                                         n.explainEn));
        // n.detail + 1 skips the T, so the issue total drills into frmQryTakeMaterialDetail on
        // a.OrderNo. Unlike its detail, the total is not wrapped in EnglishMonth.
        RegisterQueryWindow(Total(MonthRow(n.total, n.totalZh, n.totalEn, n.totalKey, 1, {},
                                           {OrderNo(), Store("进货仓库名称"), department("部门名称")}, n.totalMenu),
                                  n.detail + 1, "a.OrderNo", "OrderNo", {}));
    }
    return true;
}();

} // namespace

// Adds nothing to TfrmQryPriceAnalysis and overrides no method, so this window's parameters are
// the base class's.
TfrmQrySCTakeGoodsTotal::TfrmQrySCTakeGoodsTotal(QWidget* parent, const QueryWindowDef& def)
    : TfrmQryPriceAnalysis(parent, def)
{
}

TfrmQrySCTakeDepGoodsTotal::TfrmQrySCTakeDepGoodsTotal(QWidget* parent, const QueryWindowDef& def)
    : TfrmQryPriceAnalysis(parent, def)
{
}

// Calls the base first so its parameters are in place, then adds the two department edits. trimmed
// drops surrounding blanks, so " D01 " is sent as "D01".
void TfrmQrySCTakeDepGoodsTotal::moreParameters(QVariantMap& Params)
{
    TfrmQryPriceAnalysis::moreParameters(Params);
    // These keys must match the parameter names the query uses, and the edit names must match
    // departmentCode() and department() above.
    Params.insert(QStringLiteral("DepartmentCode"), editText("suiEdtDepartmentCode").trimmed());
    Params.insert(QStringLiteral("DepartmentName"), editText("suiEdtDepartmentName").trimmed());
}

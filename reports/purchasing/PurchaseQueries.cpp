#include "reports/purchasing/PurchaseQueries.h"
#include "core/reports/ReportFilter.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"
#include <QScopeGuard>

namespace {

using C = ReportControlDef;
using T = ReportControlDef::Type;

// The panel controls, named alike in every window so a drill-down copies
// them by name.
const C kBegin{"dtBeginDate", T::Date, "OrderDate", "开始日期", "Begin date", 31};
const C kEnd{"dtEndDate", T::Date, "OrderDate", "结束日期", "End date", 32};
C supplier(const char* field = "SupplierName")
{
    return {"suiEdtSupplierName", T::Edit, field, "供应商名称", "Supplier", 21, 1};
}
C store(const char* zh = "仓库名称")
{
    return {"suiEdtStoreName", T::Edit, "StoreName", zh, "Warehouse", 21, 3};
}
C orderNo(const char* field = "OrderNo") { return {"suiEdtOrderNo", T::Edit, field, "单据编号", "Bill No", 23}; }
C goodsCode(int code = 23) { return {"suiEdtGoodsCode", T::Edit, "GoodsCode", "商品编号", "Goods code", code}; }
C goodsName() { return {"suiEdtGoodsName", T::Edit, "GoodsName", "商品名称", "Goods name", 21, 7}; }
C employee() { return {"suiEdtEmployeeName", T::Edit, "EmployeeName", "业务员名称", "Salesman", 21, 6}; }
const C kExpense{"suiEdtExpenseName", T::Edit, "c.ExpenseName", "费用项目", "Expense item", 23};
const C kAccount{"suiEdtAccSubjectName", T::Edit, "AccSubjectName", "帐户名称", "Account", 21, 4};
const C kGoodsType{"suiEdtGoodsTypeName", T::Edit, "GoodstypeAutoCode", "商品类别名称", "Goods category", 21, 10};

// A window on the current month, its two dates in front of the controls.
QueryWindowDef row(const char* cls, const char* form, const char* zh, const char* en, const char* key, int view,
                   std::vector<const char*> footer, std::vector<C> controls, const char* menu)
{
    QueryWindowDef d{cls, form, zh, en, key, view, "OrderDate"};
    d.footer = std::move(footer);
    d.controls = {kBegin, kEnd};
    d.controls.insert(d.controls.end(), controls.begin(), controls.end());
    d.menu = menu;
    return d;
}
// A detail opening the document window of its row's number.
QueryWindowDef detail(QueryWindowDef d, const char* documentForm)
{
    d.drillTarget = documentForm;
    d.drillKeyColumn = "OrderNo";
    return d;
}
// A total opening its detail on " And field='value of column'".
QueryWindowDef total(QueryWindowDef d, const char* target, const char* field, const char* column,
                     std::vector<const char*> copied)
{
    d.drillTarget = target;
    d.drillKeyField = field;
    d.drillKeyColumn = column;
    d.copiedControls = std::move(copied);
    return d;
}

// The English build words the month of a few windows in its own way.
QueryWindowDef explainedAs(QueryWindowDef d, const char* english)
{
    d.monthExplainEn = english;
    return d;
}

const std::vector<const char*> kOrderFooter = {"Quantity", "InStoreQty", "BuyAmount", "TaxAmount", "Amount"};
const std::vector<const char*> kNoteFooter = {"Quantity", "BuyAmount", "TaxAmount", "Amount"};
const std::vector<const char*> kAnalysisFooter = {"BuyAmount", "Quantity", "TaxAmount", "Amount"};

std::vector<const char*> footer(const char* label, std::vector<const char*> sums)
{
    sums.insert(sums.begin(), label);
    return sums;
}

const bool registered = [] {
    const std::vector<const char*> supplierAndStore = {"suiEdtSupplierName", "suiEdtStoreName"};
    const std::vector<const char*> partnerStoreGoods = {"suiEdtSupplierName", "suiEdtStoreName", "suiEdtGoodsName"};

    // Orders and return orders.
    RegisterQueryWindow(detail(row("TfrmQryJHOrderDetail", "frmQryJHOrderDetail", "进货订单明细表",
                                   "Purchase order list", "SQLQryJHOrderDetail", 2, footer("OrderNo", kOrderFooter),
                                   {supplier(), store("订货仓库"), orderNo(), goodsCode()}, "N91"),
                               "frmBuyOrder"));
    RegisterQueryWindow(total(row("TfrmQryJHOrderTotal", "frmQryJHOrderTotal", "进货订单汇总表",
                                  "Purchase order summary", "SQLQryJHOrderTotal", 1, footer("SupplierCode", kOrderFooter),
                                  {supplier(), store("订货仓库")}, "N90"),
                              "frmQryJHOrderDetail", "OrderNo", "OrderNo", supplierAndStore));
    RegisterQueryWindow(explainedAs(detail(row("TfrmQryJHReturnOrderDetail", "frmQryJHReturnOrderDetail",
                                               "采购退回单明细表", "Purchase return order list",
                                               "SQLQryJHReturnOrderDetail", 2, footer("OrderNo", kOrderFooter),
                                               {store("订货仓库"), supplier(), orderNo()}, "N94"),
                                           "frmBuyReturnOrder"),
                                    "[Times:This month ]"));
    RegisterQueryWindow(explainedAs(total(row("TfrmQryJHReOederTatol", "frmQryJHReOederTatol", "采购退回总表",
                                              "Purchase return order summary", "SQLQryJHReOrderTotal", 1,
                                              footer("SupplierCode", kOrderFooter), {store("订货仓库"), supplier()},
                                              "N93"),
                                          "frmQryJHReturnOrderDetail", "OrderNo", "OrderNo", supplierAndStore),
                                    "[Time:This month ]"));

    // Expense bills and payments.
    RegisterQueryWindow(detail(row("TfrmQryJHExpenseDetail", "frmQryJHExpenseDetail", "采购费用明细表",
                                   "Purchase expense bill list", "SQLQryJHExpenseDetail", 2, {"OrderNo", "Amount"},
                                   {orderNo("a.OrderNo"), supplier(), kExpense}, "N104 N149"),
                               "frmJHExpense"));
    RegisterQueryWindow(total(row("TfrmQryJHExpenseTotal", "frmQryJHExpenseTotal", "采购费用汇总表",
                                  "Purchase expense bill summary", "SQLQryJHExpenseTotal", 1, {"SupplierCode", "Amount"},
                                  {orderNo(), supplier(), kExpense}, "N103 N148"),
                              "frmQryJHExpenseDetail", "b.OrderNo", "OrderNo", {"suiEdtSupplierName", "suiEdtExpenseName"}),
                        [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryJHExpenseTotal(p, d); });
    RegisterQueryWindow(explainedAs(detail(row("TfrmQryJHPayDetail", "frmQryJHPayDetail", "采购付款明细表",
                                               "Payment bill list", "SQLQryJHPayDetail", 2,
                                               {"OrderNo", "Amount", "Adjust", "NowCollated"},
                                               {orderNo("a.OrderNo"), supplier(), kAccount}, "N107 N152"),
                                           "frmJHPay"),
                                    "[ Times:This month ]"));
    RegisterQueryWindow(explainedAs(total(row("TfrmQryJHPayTotal", "frmQryJHPayTotal", "采购付款汇总表",
                                              "Payment bill sumammary", "SQLQryJHPayTotal", 1, {"SupplierCode", "Amount"},
                                              {supplier(), orderNo(), kAccount}, "N106 N151"),
                                          "frmQryJHPayDetail", "a.OrderNo", "OrderNo", {"suiEdtSupplierName"}),
                                    "[Times:This month ]"));

    // Receipt and return notes.
    RegisterQueryWindow(detail(row("TfrmQryCKJHCheckDetail", "frmQryCKJHCheckDetail", "采购入库明细表",
                                   "Purchase bill  list", "SQLQryCKJHCheckDetail", 2, footer("OrderNo", kNoteFooter),
                                   {orderNo("a.OrderNo"), supplier(), store("进货仓库名称"), goodsCode()}, "N117"),
                               "frmCKJHOrder"));
    RegisterQueryWindow(total(row("TfrmQryCKJHCheckTotal", "frmQryCKJHCheckTotal", "采购入库汇总表",
                                  "Purchase bill  summary", "SQLQryCKJHCheckTotal", 1, footer("OrderNo", kNoteFooter),
                                  {supplier(), orderNo(), store("进货仓库名称")}, "N116"),
                              "frmQryCKJHCheckDetail", "a.OrderNo", "OrderNo", {"suiEdtSupplierName"}));
    RegisterQueryWindow(explainedAs(total(row("TfrmMBQryJHTotal", "frmMBQryJHTotal", "手机端采购汇总",
                                              "Purchase summery", "SQLQryCKJHCheckTotal", 1,
                                              footer("OrderNo", kNoteFooter),
                                              {supplier(), orderNo("a.OrderNo"), store("进货仓库名称")}, "N47"),
                                          "frmQryCKJHCheckDetail", "a.OrderNo", "OrderNo", {"suiEdtSupplierName"}),
                                    "【 时间段:本月 】"),
                        [](QWidget* p, const QueryWindowDef& d) { return new TfrmMBQryJHTotal(p, d); });

    // Audited notes by supplier, goods, salesman, category and warehouse.
    RegisterQueryWindow(detail(row("TfrmQryCKSupplierDetail", "frmQryCKSupplierDetail", "供应商供货明细表",
                                   "Supplier purchase list", "SQLQryCKSupplierDetail", 2,
                                   footer("SupplierCode", kNoteFooter), {supplier(), store(), goodsName()}, "N173"),
                               "frmCKJHOrder"));
    RegisterQueryWindow(explainedAs(total(row("TfrmQryCKSupplierTotal", "frmQryCKSupplierTotal", "供应商供货汇总表",
                                              "Supplier purchase summary", "SQLQryCKSupplierTotal", 1,
                                              footer("SupplierCode", kAnalysisFooter),
                                              {goodsName(), store(), supplier()}, "N172"),
                                          "frmQryCKSupplierDetail", "SupplierName", "SupplierName", partnerStoreGoods),
                                    "[Time:This month ]"));
    RegisterQueryWindow(detail(row("TfrmQryCKGoodsDetail", "frmQryCKGoodsDetail", "商品采购明细表", "Goods Purchase list",
                                   "SQLQryCKGoodsDetail", 2, footer("GoodsCode", kNoteFooter),
                                   {goodsName(), store(), supplier(), goodsCode()}, "N176"),
                               "frmCKJHOrder"));
    RegisterQueryWindow(explainedAs(total(row("TfrmQryCKGoodsTotal", "frmQryCKGoodsTotal", "商品采购汇总表",
                                              "Goods purchase summary", "SQLQryCKGoodsTotal", 1,
                                              footer("GoodsCode", kAnalysisFooter),
                                              {goodsName(), store(), supplier(), goodsCode()}, "N175"),
                                          "frmQryCKGoodsDetail", "GoodsName", "GoodsName", partnerStoreGoods),
                                    "[ Time:Thise month ]"));
    RegisterQueryWindow(explainedAs(detail(row("TfrmQryCKEmployeeDetail", "frmQryCKEmployeeDetail", "业务员采购明细表",
                                               "Seller purchase list", "SQLQryCKEmployeeDetail", 2,
                                               {"EmployeeCode", "Quantity", "TaxAmount", "BuyAmount", "Amount"},
                                               {goodsName(), store(), employee()}, "N179"),
                                           "frmCKJHOrder"),
                                    "[Time:This month ]"));
    RegisterQueryWindow(total(row("TfrmQryCKEmployeeTotal", "frmQryCKEmployeeTotal", "业务员采购汇总表",
                                  "Seller purchase summary ", "SQLQryCKEmployeeTotal", 1,
                                  footer("EmployeeCode", kAnalysisFooter), {employee(), goodsName(), store()}, "N178"),
                              "frmQryCKEmployeeDetail", "coalesce(EmployeeName,'')", "EmployeeName",
                              {"suiEdtEmployeeName", "suiEdtStoreName", "suiEdtGoodsName"}));
    RegisterQueryWindow(explainedAs(row("TfrmQryCKGoodsTypeTotal", "frmQryCKGoodsTypeTotal", "商品类别汇总表",
                                        "Goods type purchase  summary", "SQLQryCKGoodsTypeTotal", 0,
                                        footer("GoodsTypeCode", kAnalysisFooter), {kGoodsType, store()}, "N181"),
                                    "[Time :This month ]"));
    RegisterQueryWindow(row("TfrmQryCKJHStoreTotal", "frmQryCKJHStoreTotal", "仓库采购汇总表",
                            "Warehouse purchase summary ", "SQLQryCKJHStoreTotal", 0,
                            footer("StoreCode", kAnalysisFooter), {goodsName(), store(), supplier()}, "N183"));

    // Completion of audited, unreversed orders.
    RegisterQueryWindow(detail(row("TfrmQryJHOrderFinish", "frmQryJHOrderFinish", "采购订单完成情况表",
                                   "State of purchase order  summary", "SQLQryJHOrderFinish", 2,
                                   {"GoodsCode", "Quantity", "InStoreQty", "NotInQty"},
                                   {supplier(), goodsName(), store(), goodsCode(21)}, "N244"),
                               "frmBuyOrder"));
    RegisterQueryWindow(detail(row("TfrmQryJHReOrderFinish", "frmQryJHReOrderFinish", "采购退货订单完成情况",
                                   "State of purchase return order  summary", "SqyQryJHReOrderFinish", 2,
                                   {"GoodsCode", "Quantity", "InStoreQty", "NotInQty"},
                                   {goodsCode(21), goodsName(), store(), supplier()}, "N245"),
                               "frmBuyReturnOrder"));
    return true;
}();

} // namespace

TfrmMBQryJHTotal::TfrmMBQryJHTotal(QWidget* parent, const QueryWindowDef& def) : TfrmRootReport(parent, def)
{
    strFixQueryStr = tx(" operator='手机端用户' ", " operator='Mobile User' ");
}

TfrmQryJHExpenseTotal::TfrmQryJHExpenseTotal(QWidget* parent, const QueryWindowDef& def) : TfrmRootReport(parent, def)
{
}

void TfrmQryJHExpenseTotal::ShowDetail(int ViewType)
{
    if (ViewType != 1 || !dtsReport->active() || dtsReport->isEmpty())
        return TfrmRootReport::ShowDetail(ViewType);
    // The type goes in front of the bill, which the class appends.
    const QString kept = strQuerystr;
    const auto restore = qScopeGuard([this, kept] { strQuerystr = kept; });
    strQuerystr = DrillCondition(kept, QStringLiteral("b.ExpenseType"),
                                 dtsReport->value(QStringLiteral("ExpenseType")).toString().trimmed());
    TfrmRootReport::ShowDetail(ViewType);
}

/*
 * Registers the purchasing report windows as rows of the query window class: orders and return
 * orders, expense bills, payments, receipt notes, audited notes grouped by supplier, goods,
 * salesman, category and warehouse, and order completion. Detail rows name the document form a row
 * opens. Total rows name a detail window, an SQL expression that is matched against a result
 * column of the chosen row, and the panel edits to carry over. Two windows need code of their own:
 * the mobile purchase total sets a fixed operator condition when it is built, and the expense
 * total adds the row's expense type to the drill condition for one call, then puts its query
 * string back.
 */
#include "reports/purchasing/PurchaseQueries.h"
#include "core/reports/QueryRows.h"
#include "core/reports/ReportFilter.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"
#include <QScopeGuard>

namespace {

using namespace queryrows;
using C = ReportControlDef;
using T = ReportControlDef::Type;

// The panel controls, named alike in every window so a drill-down copies
// them by name.
C supplier(const char* field = "SupplierName")
{
    // Every call here keeps the default field, so each supplier edit filters on SupplierName.
    return {"suiEdtSupplierName", T::Edit, field, "供应商名称", "Supplier", 21, 1};
}
// The category edit filters on GoodstypeAutoCode; only the category total uses it.
const C kGoodsType{"suiEdtGoodsTypeName", T::Edit, "GoodstypeAutoCode", "商品类别名称", "Goods category", 21, 10};

// The order footer: quantity and quantity received, then the amounts. Defined before the
// registering lambda, which reads these vectors while this file's objects are initialised in
// order.
const std::vector<const char*> kOrderFooter = {"Quantity", "InStoreQty", "BuyAmount", "TaxAmount", "Amount"};
const std::vector<const char*> kNoteFooter = {"Quantity", "BuyAmount", "TaxAmount", "Amount"};
// The same columns as kNoteFooter with BuyAmount moved first, used by the analysis totals.
const std::vector<const char*> kAnalysisFooter = {"BuyAmount", "Quantity", "TaxAmount", "Amount"};

const bool purchaseQueriesRegistered = [] {
    // Edit lists handed to totals: the first to the order and return totals, the second to the
    // supplier and goods totals.
    const std::vector<const char*> supplierAndStore = {"suiEdtSupplierName", "suiEdtStoreName"};
    const std::vector<const char*> partnerStoreGoods = {"suiEdtSupplierName", "suiEdtStoreName", "suiEdtGoodsName"};

    // Orders and return orders.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryJHOrderDetail", "进货订单明细表",
                                   "Purchase order list", "SQLQryJHOrderDetail", 2, Footer("OrderNo", kOrderFooter),
                                   {supplier(), Store("订货仓库"), OrderNo(), GoodsCode(23)}, "N91"),
                               "frmBuyOrder"));
    // The footer is keyed by SupplierCode, but the drill matches OrderNo, opening the order detail
    // for the row's order.
    RegisterQueryWindow(Total(MonthRow("TfrmQryJHOrderTotal", "进货订单汇总表",
                                  "Purchase order summary", "SQLQryJHOrderTotal", 1, Footer("SupplierCode", kOrderFooter),
                                  {supplier(), Store("订货仓库")}, "N90"),
                              "frmQryJHOrderDetail", "OrderNo", "OrderNo", supplierAndStore));
    RegisterQueryWindow(EnglishMonth(Detail(MonthRow("TfrmQryJHReturnOrderDetail",
                                               "采购退回单明细表", "Purchase return order list",
                                               "SQLQryJHReturnOrderDetail", 2, Footer("OrderNo", kOrderFooter),
                                               {Store("订货仓库"), supplier(), OrderNo()}, "N94"),
                                           "frmBuyReturnOrder"),
                                    "[Times:This month ]"));
    // The return total drills into the return detail by OrderNo, just as the order total does.
    RegisterQueryWindow(EnglishMonth(Total(MonthRow("TfrmQryJHReOederTatol", "采购退回总表",
                                              "Purchase return order summary", "SQLQryJHReOrderTotal", 1,
                                              Footer("SupplierCode", kOrderFooter), {Store("订货仓库"), supplier()},
                                              "N93"),
                                          "frmQryJHReturnOrderDetail", "OrderNo", "OrderNo", supplierAndStore),
                                    "[Time:This month ]"));

    // Expense bills and payments.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryJHExpenseDetail", "采购费用明细表",
                                   "Purchase expense bill list", "SQLQryJHExpenseDetail", 2, {"OrderNo", "Amount"},
                                   {OrderNo("a.OrderNo"), supplier(), Expense()}, "N104 N149"),
                               "frmJHExpense"));
    // Drills on b.OrderNo. The factory makes the window a TfrmQryJHExpenseTotal, whose ShowDetail
    // also narrows by the row's expense type.
    RegisterQueryWindow(Total(MonthRow("TfrmQryJHExpenseTotal", "采购费用汇总表",
                                  "Purchase expense bill summary", "SQLQryJHExpenseTotal", 1, {"SupplierCode", "Amount"},
                                  {OrderNo(), supplier(), Expense()}, "N103 N148"),
                              "frmQryJHExpenseDetail", "b.OrderNo", "OrderNo", {"suiEdtSupplierName", "suiEdtExpenseName"}),
                        [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryJHExpenseTotal(p, d); });
    // The payment detail's footer is a plain list summing Amount, Adjust and NowCollated rather
    // than a Footer() call.
    RegisterQueryWindow(EnglishMonth(Detail(MonthRow("TfrmQryJHPayDetail", "采购付款明细表",
                                               "Payment bill list", "SQLQryJHPayDetail", 2,
                                               {"OrderNo", "Amount", "Adjust", "NowCollated"},
                                               {OrderNo("a.OrderNo"), supplier(), Account()}, "N107 N152"),
                                           "frmJHPay"),
                                    "[ Times:This month ]"));
    // The payment total copies only the supplier edit into its detail.
    RegisterQueryWindow(EnglishMonth(Total(MonthRow("TfrmQryJHPayTotal", "采购付款汇总表",
                                              "Payment bill sumammary", "SQLQryJHPayTotal", 1, {"SupplierCode", "Amount"},
                                              {supplier(), OrderNo(), Account()}, "N106 N151"),
                                          "frmQryJHPayDetail", "a.OrderNo", "OrderNo", {"suiEdtSupplierName"}),
                                    "[Times:This month ]"));

    // Receipt and return notes.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryCKJHCheckDetail", "采购入库明细表",
                                   "Purchase bill  list", "SQLQryCKJHCheckDetail", 2, Footer("OrderNo", kNoteFooter),
                                   {OrderNo("a.OrderNo"), supplier(), Store("进货仓库名称"), GoodsCode(23)}, "N117"),
                               "frmCKJHOrder"));
    // The receipt total drills into the receipt detail on a.OrderNo.
    RegisterQueryWindow(Total(MonthRow("TfrmQryCKJHCheckTotal", "采购入库汇总表",
                                  "Purchase bill  summary", "SQLQryCKJHCheckTotal", 1, Footer("OrderNo", kNoteFooter),
                                  {supplier(), OrderNo(), Store("进货仓库名称")}, "N116"),
                              "frmQryCKJHCheckDetail", "a.OrderNo", "OrderNo", {"suiEdtSupplierName"}));
    // Uses the receipt total's query key and drill target but the TfrmMBQryJHTotal class, whose
    // constructor sets a fixed operator condition.
    RegisterQueryWindow(EnglishMonth(Total(MonthRow("TfrmMBQryJHTotal", "手机端采购汇总",
                                              "Purchase summery", "SQLQryCKJHCheckTotal", 1,
                                              Footer("OrderNo", kNoteFooter),
                                              {supplier(), OrderNo("a.OrderNo"), Store("进货仓库名称")}, "N47"),
                                          "frmQryCKJHCheckDetail", "a.OrderNo", "OrderNo", {"suiEdtSupplierName"}),
                                    "【 时间段:本月 】"),
                        [](QWidget* p, const QueryWindowDef& d) { return new TfrmMBQryJHTotal(p, d); });

    // Audited notes by supplier, goods, salesman, category and warehouse.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryCKSupplierDetail", "供应商供货明细表",
                                   "Supplier purchase list", "SQLQryCKSupplierDetail", 2,
                                   Footer("SupplierCode", kNoteFooter), {supplier(), Store(), GoodsName()}, "N173"),
                               "frmCKJHOrder"));
    // The supplier total drills by SupplierName, copying the supplier, store and goods edits.
    RegisterQueryWindow(EnglishMonth(Total(MonthRow("TfrmQryCKSupplierTotal", "供应商供货汇总表",
                                              "Supplier purchase summary", "SQLQryCKSupplierTotal", 1,
                                              Footer("SupplierCode", kAnalysisFooter),
                                              {GoodsName(), Store(), supplier()}, "N172"),
                                          "frmQryCKSupplierDetail", "SupplierName", "SupplierName", partnerStoreGoods),
                                    "[Time:This month ]"));
    RegisterQueryWindow(Detail(MonthRow("TfrmQryCKGoodsDetail", "商品采购明细表", "Goods Purchase list",
                                   "SQLQryCKGoodsDetail", 2, Footer("GoodsCode", kNoteFooter),
                                   {GoodsName(), Store(), supplier(), GoodsCode(23)}, "N176"),
                               "frmCKJHOrder"));
    // The goods total drills by GoodsName with the same three edits.
    RegisterQueryWindow(EnglishMonth(Total(MonthRow("TfrmQryCKGoodsTotal", "商品采购汇总表",
                                              "Goods purchase summary", "SQLQryCKGoodsTotal", 1,
                                              Footer("GoodsCode", kAnalysisFooter),
                                              {GoodsName(), Store(), supplier(), GoodsCode(23)}, "N175"),
                                          "frmQryCKGoodsDetail", "GoodsName", "GoodsName", partnerStoreGoods),
                                    "[ Time:Thise month ]"));
    // The salesman detail's footer lists TaxAmount before BuyAmount, unlike kNoteFooter.
    RegisterQueryWindow(EnglishMonth(Detail(MonthRow("TfrmQryCKEmployeeDetail", "业务员采购明细表",
                                               "Seller purchase list", "SQLQryCKEmployeeDetail", 2,
                                               {"EmployeeCode", "Quantity", "TaxAmount", "BuyAmount", "Amount"},
                                               {GoodsName(), Store(), Employee()}, "N179"),
                                           "frmCKJHOrder"),
                                    "[Time:This month ]"));
    // coalesce(EmployeeName,'') lets rows with no salesman match their detail: in SQL NULL = '' is
    // never true, but coalesce(NULL,'') = '' is.
    RegisterQueryWindow(Total(MonthRow("TfrmQryCKEmployeeTotal", "业务员采购汇总表",
                                  "Seller purchase summary ", "SQLQryCKEmployeeTotal", 1,
                                  Footer("EmployeeCode", kAnalysisFooter), {Employee(), GoodsName(), Store()}, "N178"),
                              "frmQryCKEmployeeDetail", "coalesce(EmployeeName,'')", "EmployeeName",
                              {"suiEdtEmployeeName", "suiEdtStoreName", "suiEdtGoodsName"}));
    // The category and warehouse totals use kind 0 and have no drill target.
    RegisterQueryWindow(EnglishMonth(MonthRow("TfrmQryCKGoodsTypeTotal", "商品类别汇总表",
                                        "Goods type purchase  summary", "SQLQryCKGoodsTypeTotal", 0,
                                        Footer("GoodsTypeCode", kAnalysisFooter), {kGoodsType, Store()}, "N181"),
                                    "[Time :This month ]"));
    RegisterQueryWindow(MonthRow("TfrmQryCKJHStoreTotal", "仓库采购汇总表",
                            "Warehouse purchase summary ", "SQLQryCKJHStoreTotal", 0,
                            Footer("StoreCode", kAnalysisFooter), {GoodsName(), Store(), supplier()}, "N183"));

    // Completion of audited, unreversed orders.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryJHOrderFinish", "采购订单完成情况表",
                                   "State of purchase order  summary", "SQLQryJHOrderFinish", 2,
                                   {"GoodsCode", "Quantity", "InStoreQty", "NotInQty"},
                                   {supplier(), GoodsName(), Store(), GoodsCode(21)}, "N244"),
                               "frmBuyOrder"));
    // Return-order completion: the same columns as order completion, opening frmBuyReturnOrder.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryJHReOrderFinish", "采购退货订单完成情况",
                                   "State of purchase return order  summary", "SqyQryJHReOrderFinish", 2,
                                   {"GoodsCode", "Quantity", "InStoreQty", "NotInQty"},
                                   {GoodsCode(21), GoodsName(), Store(), supplier()}, "N245"),
                               "frmBuyReturnOrder"));
    return true;
}();

} // namespace

TfrmMBQryJHTotal::TfrmMBQryJHTotal(QWidget* parent, const QueryWindowDef& def) : TfrmRootReport(parent, def)
{
    // tx picks the Chinese or English condition, so the window keeps only bills whose operator is
    // the mobile-user name of the running language.
    strFixQueryStr = tx(" operator='手机端用户' ", " operator='Mobile User' ");
}

TfrmQryJHExpenseTotal::TfrmQryJHExpenseTotal(QWidget* parent, const QueryWindowDef& def) : TfrmRootReport(parent, def)
{
}

// Replaces the drill for view type 1 only.
void TfrmQryJHExpenseTotal::ShowDetail(int ViewType)
{
    // Other view types, or a closed or empty dataset with no row to read, go to the base class
    // unchanged.
    if (ViewType != 1 || !dtsReport->active() || dtsReport->isEmpty())
        return TfrmRootReport::ShowDetail(ViewType);
    // The type goes in front of the bill, which the class appends.
    const QString kept = strQuerystr;
    // The guard puts the saved string back however the function leaves, so the window's own later
    // queries do not keep the drill condition.
    const auto restore = qScopeGuard([this, kept] { strQuerystr = kept; });
    // The type is trimmed first, so a row whose ExpenseType is "Freight " adds b.ExpenseType with
    // "Freight".
    strQuerystr = DrillCondition(kept, QStringLiteral("b.ExpenseType"),
                                 dtsReport->value(QStringLiteral("ExpenseType")).toString().trimmed());
    // Runs the usual drill with the widened string; the guard then restores it.
    TfrmRootReport::ShowDetail(ViewType);
}

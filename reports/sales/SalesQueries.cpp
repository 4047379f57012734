/*
 * Registers the sales query windows once, at static initialisation, and implements the few that
 * carry logic of their own. Most rows are built by composing the queryrows helpers: MonthRow,
 * Footer, Detail, Total and EnglishMonth. Each Total names the form of a detail row registered
 * here, so a total and its detail are set up together. Windows with parameters derive from
 * TfrmSalesParameterReport, which hides the advanced-condition button, and fill named SQL
 * parameters from panel edits in queryParameters; returning false stops the query. The mobile
 * total is a copy of the delivery-note total that adds a fixed operator condition in its
 * constructor.
 */
#include "reports/sales/SalesQueries.h"
#include "core/data/PubUtils.h"
#include "core/reports/QueryRows.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

using namespace queryrows;
using C = ReportControlDef;
using T = ReportControlDef::Type;

// The panel's controls, named after their fields.
C client(const char* zh = "客户名称") { return {"suiEdtClientName", T::Edit, "ClientName", zh, "Client name", 21, 2}; }
// Unlike client, which fixes its numeric argument at 21 and takes only the label, clientCode takes
// that argument from the caller. The rows below use 21 or 23.
C clientCode(int code) { return {"suiEdtClientCode", T::Edit, "ClientCode", "客户编号", "Client code", code}; }

// A date control's day, or null when its text is no date.
QVariant dateOf(const TfrmRootReport& w, const char* name)
{
    // Only ISO text parses. Empty or otherwise formatted text gives an invalid QDate and so takes
    // the null branch.
    const QDate d = QDate::fromString(w.editText(name).trimmed(), Qt::ISODate);
    // The null is typed as QDateTime, the same type the valid branch yields, rather than an
    // untyped invalid QVariant.
    return d.isValid() ? QVariant(d.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime));
}

// These are the footer sum columns. Orders and returns add OutStoreQty to the audited-sales set,
// and the gross-profit rows sum amount, cost and profit.
const std::vector<const char*> kOrderSums {"Quantity", "OutStoreQty", "SaleAmount", "TaxAmount", "Amount"};
const std::vector<const char*> kSaleSums {"SaleAmount", "Quantity", "TaxAmount", "Amount"};
const std::vector<const char*> kProfitSums {"Amount", "CKAmount", "ProfitAmount"};

// Each Total's second argument is the form name of a Detail registered in this lambda. For
// example, TfrmQryXSOrderTatol points at frmQryXSOrderDetail, the form of TfrmQryXSOrderDetail
// above. Renaming one side therefore means renaming both.
const bool salesQueriesRegistered = [] {
    // Orders and returns.
    RegisterQueryWindow(
        EnglishMonth(Detail(MonthRow("TfrmQryXSOrderDetail", "销售订单明细表", "Sales order list", "SQLQryXSOrderDetail", 2,
                           Footer("OrderNo", kOrderSums), {Store("订货仓库"), client(" 客户名称"), OrderNo()}, "N98"),
                    "frmSaleOrder"),
            "[ Time:This month]"));
    RegisterQueryWindow(Total(MonthRow("TfrmQryXSOrderTatol", "销售订单汇总", "Sales order summary", "SQLXSOrderTotal", 1,
                                  Footer("ClientCode", kOrderSums), {Store("订货仓库"), client()}, "N97"),
        "frmQryXSOrderDetail", "OrderNo", "OrderNo", {"suiEdtClientName", "suiEdtStoreName"}));
    RegisterQueryWindow(EnglishMonth(
        Detail(MonthRow("TfrmQryXSReOrderDetail", "销售退回明细表", "Sales return order list", "SQLQryXSReOrderDetail", 2,
                   Footer("OrderNo", kOrderSums), {Store("订货仓库"), client(" 客户名称"), OrderNo()}, "N101"),
            "frmSaleReturnOrder"),
        "[ Time:Thise month ]"));
    RegisterQueryWindow(
        Total(MonthRow("TfrmQryXSReOrderTotal", "销售退回汇总表", "Sales return order summary", "SQLQryXSReOrderTotal", 1,
                  Footer("ClientCode", kOrderSums), {Store("订货仓库"), client()}, "N100"),
            "frmQryXSReOrderDetail", "OrderNo", "OrderNo", {"suiEdtClientName", "suiEdtStoreName"}));
    // Expense bills and receipts.
    RegisterQueryWindow(
        Detail(MonthRow("TfrmQryXSExpenseDetail", "销售费用明细表", "Sales expense bill list", "SQLQryXSExpenseDetail", 2,
                   {"OrderNo", "Amount"}, {client(), Expense(), OrderNo("a.OrderNo")}, "N110 N155"),
            "frmXSExpense"));
    // This total's key expression is a.OrderNo, which matches the qualified field of its detail's
    // OrderNo control. The order totals, by contrast, use the bare OrderNo.
    RegisterQueryWindow(
        Total(MonthRow("TfrmQryXSExpenseTotal", "销售费用汇总表", "Sales expense bill summary", "SQLQryXSExpenseTotal", 1,
                  {"ClientCode", "Amount"}, {client(), OrderNo(), Expense()}, "N109 N154"),
            "frmQryXSExpenseDetail", "a.OrderNo", "OrderNo", {"suiEdtClientName"}));
    RegisterQueryWindow(Detail(
        MonthRow("TfrmQryXSReceiveDetail", "销售收款明细表", "Gathering bill list", "SQLQryXSReceiveDetail", 2,
            {"OrderNo", "Amount", "Adjust", "NowCollated"}, {OrderNo("a.OrderNo"), client(), Account()}, "N113 N158"),
        "frmXSPay"));
    RegisterQueryWindow(
        Total(MonthRow("TfrmQryXSReceiveTotal", "销售收款汇总表", "Gathering bill summary", "SQLQryXSReceiveTotal", 1,
                  {"OrderNo", "Amount"}, {client(), OrderNo(), Account()}, "N112 N157"),
            "frmQryXSReceiveDetail", "a.OrderNo", "OrderNo", {"suiEdtClientName"}));
    // Delivery notes: the cost columns follow the operator's right.
    QueryWindowDef notes
        = Detail(MonthRow("TfrmQryCKXSCheckDetail", "销售出库明细表", "Sales bill list", "SQLQryCKXSCheckDetail", 2,
                     {"OrderNo", "Quantity", "SAleAmount", "CKAmount", "TaxAmount", "Amount"},
                     {OrderNo("a.OrderNo"), client("客户称"), Store("出货仓库名称")}, "N120"),
            "frmCKXSOrder");
    // The detail lists both the cost amount and the cost price as cost columns. The total below
    // lists only CKAmount.
    notes.costColumns = {"CKAmount", "CKPrice"};
    RegisterQueryWindow(notes);
    QueryWindowDef noteTotal
        = Total(MonthRow("TfrmQryCKXSCheckTotal", "销售出库汇总表", "Sales bill summary", "SQLQryCKXSCheckTotal", 1,
                    {"OrderNo", "Quantity", "SaleAmount", "CKAmount", "TaxAmount", "Amount"},
                    {OrderNo(), client("客户称"), Store("出货仓库名称")}, "N119"),
            "frmQryCKXSCheckDetail", "a.OrderNo", "OrderNo", {"suiEdtClientName"});
    noteTotal.costColumns = {"CKAmount"};
    // noteTotal is registered before it is copied, so the mobile row inherits its columns, cost
    // columns and the pairing with frmQryCKXSCheckDetail.
    RegisterQueryWindow(noteTotal);
    // The mobile terminal's notes: the same total under a fixed operator.
    QueryWindowDef mobile = noteTotal;
    mobile.className = "TfrmQryMBSaleTotal";
    mobile.formName = "frmQryMBSaleTotal";
    mobile.zh = "手机端销售汇总表";
    mobile.en = "Sales summery";
    // Unlike the copied total, the mobile row lists explicit BeginDate and EndDate controls and
    // filters on the qualified a.OrderNo.
    mobile.controls = {BeginDate(), EndDate(), OrderNo("a.OrderNo"), client("客户称"), Store("出货仓库名称")};
    mobile.monthExplainEn = "【 Time:This Month 】";
    mobile.menu = "N48";
    // Only this factory gives the mobile row its class, whose constructor adds the operator
    // condition. Without it the copy would show every operator's notes.
    RegisterQueryWindow(mobile, [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryMBSaleTotal(p, d); });
    // Audited notes by client, goods, salesman, category and warehouse.
    RegisterQueryWindow(
        Detail(MonthRow("TfrmQryCKXSClientDetail", "客户销售明细表", "Client sales list", "SQLQryCKXSClientDetail", 2,
                   Footer("clientCode", kSaleSums), {client(), Store(), GoodsName()}, "N185"),
            "frmCKXSOrder"));
    // The key expression coalesce(ClientName,'') turns a null client name into empty text, while
    // the key column stays ClientName. The goods and salesman totals below follow the same
    // pattern.
    RegisterQueryWindow(
        EnglishMonth(Total(MonthRow("TfrmQryCKXSClientTotal", "客户销售汇总表", "Client sales summary", "SQLQryCKXSClientTotal",
                          1, Footer("clientCode", kSaleSums), {client(), Store(), GoodsName()}, "N184"),
                    "frmQryCKXSClientDetail", "coalesce(ClientName,'')", "ClientName",
                    {"suiEdtClientName", "suiEdtGoodsName", "suiEdtStoreName"}),
            "[Time:This month ]"));
    RegisterQueryWindow(
        EnglishMonth(Detail(MonthRow("TfrmQryCKXSGoodsDetail", "商品销售明细表", "Goods sales list", "SQLQryCKXSGoodsDetail", 2,
                           Footer("GoodsCode", kSaleSums), {GoodsName(), Store(), client(), GoodsCode(23)}, "N188"),
                    "frmCKXSOrder"),
            "[Time:This month ]"));
    RegisterQueryWindow(
        Total(MonthRow("TfrmQryCKXSGoodsTotal", "商品销售汇总表", "Goods sales summary", "SQLQryCKXSGoodsTotal", 1,
                  Footer("GoodsCode", kSaleSums), {GoodsName(), Store(), client(), GoodsCode(23)}, "N187"),
            "frmQryCKXSGoodsDetail", "coalesce(GoodsName,'')", "GoodsName",
            {"suiEdtClientName", "suiEdtGoodsName", "suiEdtStoreName"}));
    RegisterQueryWindow(
        Detail(MonthRow("TfrmQryCKXSEmployeeDetail", "业务员销售明细表", "Seller sales list", "SQLQryCKXSEmployeeDetail", 2,
                   Footer("GoodsCode", kSaleSums), {Store(), Employee(), GoodsName()}, "N191"),
            "frmCKXSOrder"));
    RegisterQueryWindow(
        Total(MonthRow("TfrmQryCKXSEmployeeTotal", "业务员销售汇总表", "Seller sales summary", "SQLQryCKXSEmployeeTotal", 1,
                  Footer("EmployeeCode", kSaleSums), {Employee(), Store(), GoodsName()}, "N190"),
            "frmQryCKXSEmployeeDetail", "coalesce(EmployeeName,'')", "EmployeeName",
            {"suiEdtEmployeeName", "suiEdtStoreName", "suiEdtGoodsName"}));
    // This row is registered as the bare MonthRow, with no Detail or Total wrapper. Its category
    // control filters on GoodstypeAutoCode even though the user types a category name.
    RegisterQueryWindow(MonthRow("TfrmQryCKXSGoodsTypeTotal", "商品类别销售汇总表", "Goods type sales  summary",
        "SQLQryCKXSGoodsType", 0, Footer("GoodsTypeCode", kSaleSums),
        {{"suiEdtGoodsTypeName", T::Edit, "GoodstypeAutoCode", "商品类别名称", "Goods category", 21, 10}, Store()},
        "N193"));
    RegisterQueryWindow(
        EnglishMonth(MonthRow("TfrmQryCKXSStoreTotal", "仓库销售汇总表", "Warehouse sales summary ", "SQLQryCKXSStoreTotal", 0,
                    Footer("StoreCode", kSaleSums), {Store(), GoodsName(), client()}, "N195"),
            "[Time:This month ]"));
    // Gross profit: net sales without tax against the cost at audit.
    RegisterQueryWindow(MonthRow("TfrmQryXSMLClientTotal", "客户销售毛利汇总表", "Client sales gross profit summary",
        "SQLQryXSMLClientTotal", 0, Footer("ClientCode", kProfitSums), {Store(), client(), clientCode(21)}, "N211"));
    RegisterQueryWindow(Detail(MonthRow("TfrmQryXSMLDetail", "销售毛利明细表", "Sales gross profit list", "SQLQryXSMLDetail",
                                   2, {"GoodsCode", "Quantity", "Amount", "CKAmount", "ProfitAmount"},
                                   {Store(), GoodsCode(23), GoodsName(23), client()}, "N213"),
        "frmCKXSOrder"));
    RegisterQueryWindow(
        Detail(MonthRow("TfrmQryXSMLOrderDetail", "销售按单毛利", "Per business sales gross profit bill ",
                   "SQLQryXSMLOrderDetail", 2, Footer("Type", kProfitSums), {Store(), client()}, "N212"),
            "frmCKXSOrder"));
    // The factory is required, because the default class would not redirect ShowDetail the way
    // TfrmQryXSMLGoosTotal does.
    RegisterQueryWindow(Total(MonthRow("TfrmQryXSMLGoosTotal", "商品销售毛利汇总表", "Goods sales gross profit summary",
                                  "SQLQryXSGoodsTotal", 0, Footer("GoodsCode", kProfitSums),
                                  {Store(), GoodsCode(23), GoodsName(23), client()}, "N221"),
                            "frmQryXSMLDetail", "Goodscode", "GoodsCode",
                            {"suiEdtStoreName", "suiEdtGoodsCode", "suiEdtGoodsName", "suiEdtClientName"}),
        [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryXSMLGoosTotal(p, d); });
    // Completion of audited, unreversed orders.
    RegisterQueryWindow(Detail(MonthRow("TfrmQryXSOrderFinish", "销售订单完成情况表", "State of sales order  summary",
                                   "SQLQryXSOrderFinish", 2, {"GoodsCode", "Quantity", "OutStoreQty", "NotOutQty"},
                                   {GoodsCode(21), GoodsName(), client(), Store()}, "N247"),
        "frmSaleOrder"));
    RegisterQueryWindow(
        Detail(MonthRow("TfrmQryXSReOrderFinish", "销售退回订单完成情况", "State of sales  return order  summary",
                   "SQLQryXSReOrderFinish", 2, {"GoodsCode", "Quantity", "OutStoreQty", "NotOutQty"},
                   {GoodsCode(21), GoodsName(), client(), Store()}, "N248"),
            "frmSaleReturnOrder"));
    // Whole-history and parameter windows: no period of their own.
    QueryWindowDef newGoods {"TfrmQryNewGoodsTotal", "frmQryNewGoodsTotal", "新商品进销存统计",
        "New goods Purchase-Sale-Store integrative bill", "SQLQryNewGoodsTotal", 0, "", "",
        {"GoodsCode", "InQuantity", "InAmount", "OutQuantity", "OutAmount", "Quantity", "Amount"},
        {GoodsName(23, 0), GoodsCode(23, "a.GoodsCode")}};
    // The whole-history rows build QueryWindowDef directly instead of through MonthRow, so they
    // get no period controls. This one registers with the default class.
    newGoods.menu = "NReportNewSale";
    RegisterQueryWindow(newGoods);
    QueryWindowDef month {"TfrmQryCKXSMonthTotal", "frmQryCKXSMonthTotal", "销售月报表", "Monthly sales summary",
        "SQLQryCKXSMonthTotal", 0, "", "",
        {"GoodsCode", "BeQuantity", "BeAmount", "SaleQuantity", "SaleCKAmount", "SaleReQuantity", "SaleReCKAmount",
            "RealSaleQuantity", "RealSaleCKAmount", "EnQuantity", "EnAmount"},
        {GoodsName(23, 0), GoodsCode(23),
            {"suiEdtGoodsTypeName", T::Edit, "GoodsTypeName", "商品类别名称", "Goods category", 23}}};
    month.menu = "NReportMonthXS";
    // Setting parameters marks this row as one that takes named values, which the factory's class
    // supplies through queryParameters.
    month.parameters = true;
    RegisterQueryWindow(month, [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryCKXSMonthTotal(p, d); });
    QueryWindowDef slow {"TfrmQryXSZSTotal", "frmQryXSZSTotal", "滞销商品统计表", "Unsalable goods summary",
        "SQLQryXSZSTotal", 0, "", "", {"GoodsCode", "Quantity", "Amount", "OutQuantity", "OutCKAmount"},
        {BeginDate(), EndDate(), Store("进货仓库名称"),
            {"suiEdtDepartmentName", T::Edit, "DepartmentName", "部门名称", "Department", 21, 5}, Employee(),
            GoodsCode(23), GoodsName(23, 0),
            {"suiEdtGoodsTypeName", T::Edit, "GoodsTypeName", "商品类别名称", "Goods category", 23, 10}, client(),
            clientCode(23), {"suiEdtOutQuantity", T::Edit, "OutQuantity", "实销数量小于", "Net sales below", 23},
            {"suiEdtQuantity", T::Edit, "Quantity", "库存数量大于", "Stock above", 23}}};
    // queryParameters reads its edits as suiEdt plus a field name. The edits listed here,
    // including both thresholds, must keep those object names, or the lookup finds a different
    // control.
    slow.menu = "NReportStopXS";
    slow.parameters = true;
    RegisterQueryWindow(slow, [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryXSZSTotal(p, d); });
    return true;
}();

} // namespace

// ---- parameter windows
// ------------------------------------------------------------

TfrmSalesParameterReport::TfrmSalesParameterReport(QWidget* parent, const QueryWindowDef& def)
    : TfrmRootReport(parent, def)
{
    // Below, the advanced button is hidden through its toolbar QAction rather than the widget
    // itself, because a QToolBar controls each widget's visibility through that action.
    strQueryExplain.clear();
    // The panel is the only way to ask: no advanced condition.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == suitbAdd)
            a->setVisible(false);
}

TfrmQryCKXSMonthTotal::TfrmQryCKXSMonthTotal(QWidget* parent, const QueryWindowDef& def)
    : TfrmSalesParameterReport(parent, def)
{
    // The cast assumes the panel's layout is a FlowLayout. Each insertWidget(0) goes to the front,
    // so the label inserted second ends up before the picker.
    auto* row = static_cast<FlowLayout*>(pnlSimpleQuery->layout());
    DBBeginDateTime = Named<DateBox>(pnlSimpleQuery, "DBBeginDateTime");
    // The month always holds one; the day it holds travels along.
    DBBeginDateTime->setMonthOnly(true);
    // The picker cannot be blank, so queryParameters always has a month to send.
    DBBeginDateTime->setBlankAllowed(false);
    // The default month comes from the server's clock, not the local one.
    DBBeginDateTime->setDate(GetServerTime().date());
    row->insertWidget(0, DBBeginDateTime);
    row->insertWidget(0, new QLabel(tx("月  份", "Month"), pnlSimpleQuery));
}

// The goods type name is passed untrimmed, while code and name are trimmed. Nothing here can fail,
// so the query always runs.
bool TfrmQryCKXSMonthTotal::queryParameters(QVariantMap& Params)
{
    // The picker shows the month; the day it holds travels along.
    Params = {{QStringLiteral("MonthDate"), DBBeginDateTime->date().startOfDay()},
        {QStringLiteral("GoodsTypeName"), editText("suiEdtGoodsTypeName")},
        {QStringLiteral("GoodsCode"), editText("suiEdtGoodsCode").trimmed()},
        {QStringLiteral("GoodsName"), editText("suiEdtGoodsName").trimmed()}};
    return true;
}

TfrmQryXSZSTotal::TfrmQryXSZSTotal(QWidget* parent, const QueryWindowDef& def)
    : TfrmSalesParameterReport(parent, def)
{
}

bool TfrmQryXSZSTotal::queryParameters(QVariantMap& Params)
{
    QVariant bounds[2];
    const char* edits[2] = {"suiEdtOutQuantity", "suiEdtQuantity"};
    // Each threshold is parsed on its own. Empty text becomes a null Double, so its test is
    // dropped, and "12.5" becomes 12.5. Text such as "abc" sets ok to false and returns before
    // Params is assigned, so the previous parameters and rows stay.
    for (int i = 0; i < 2; ++i) {
        const QString text = editText(edits[i]).trimmed();
        bool ok = true;
        bounds[i] = text.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(text.toDouble(&ok));
        if (!ok) {
            ShowErrorMsg(
                tx("你输入的不是数字类型,请输入数字！ ", "What you entered is not a number, please enter a number! "));
            return false;
        }
    }
    // The dates go through dateOf, so an empty date field is sent as a typed null rather than as
    // text.
    Params = {{QStringLiteral("BeginDate"), dateOf(*this, "dtBeginDate")},
        {QStringLiteral("EndDate"), dateOf(*this, "dtEndDate")},
        {QStringLiteral("GoodsTypeName"), editText("suiEdtGoodsTypeName")},
        {QStringLiteral("OutQuantity"), bounds[0]}, {QStringLiteral("Quantity"), bounds[1]}};
    // Each name serves both as the parameter key and, with the suiEdt prefix, as the edit's object
    // name; for example, "GoodsCode" reads suiEdtGoodsCode. These values are trimmed, unlike
    // GoodsTypeName.
    for (const char* f :
        {"GoodsCode", "GoodsName", "ClientCode", "ClientName", "DepartmentName", "EmployeeName", "StoreName"})
        Params.insert(QString::fromLatin1(f), editText((QByteArray("suiEdt") + f).constData()).trimmed());
    return true;
}

// The ViewType passed in is ignored, so every path that reaches ShowDetail, a double click
// included, asks the base for view 1.
void TfrmQryXSMLGoosTotal::ShowDetail(int) { TfrmRootReport::ShowDetail(1); }

TfrmQryMBSaleTotal::TfrmQryMBSaleTotal(QWidget* parent, const QueryWindowDef& def) : TfrmRootReport(parent, def)
{
    // The condition compares operator with a literal chosen by tx, so the Chinese and English
    // sessions each match a different operator name.
    strFixQueryStr = tx(" operator='手机端用户' ", " operator='Mobile User' ");
}

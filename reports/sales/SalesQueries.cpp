#include "reports/sales/SalesQueries.h"
#include "core/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

using C = ReportControlDef;
using T = ReportControlDef::Type;

// The panel's controls, named after their fields.
C beginDate() { return {"dtBeginDate", T::Date, "OrderDate", "开始日期", "Begin date", 31}; }
C endDate() { return {"dtEndDate", T::Date, "OrderDate", "结束日期", "End date", 32}; }
C client(const char* zh = "客户名称") { return {"suiEdtClientName", T::Edit, "ClientName", zh, "Client name", 21, 2}; }
C clientCode(int code) { return {"suiEdtClientCode", T::Edit, "ClientCode", "客户编号", "Client code", code}; }
C store(const char* zh = "仓库名称") { return {"suiEdtStoreName", T::Edit, "StoreName", zh, "Warehouse", 21, 3}; }
C orderNo(const char* field = "OrderNo") { return {"suiEdtOrderNo", T::Edit, field, "单据编号", "Bill No", 23}; }
C goodsName(int code = 21, int kind = 7)
{
    return {"suiEdtGoodsName", T::Edit, "GoodsName", "商品名称", "Goods name", code, kind};
}
C goodsCode(int code, const char* field = "GoodsCode")
{
    return {"suiEdtGoodsCode", T::Edit, field, "商品编号", "Goods code", code};
}
C employee() { return {"suiEdtEmployeeName", T::Edit, "EmployeeName", "业务员名称", "Salesman", 21, 6}; }
C account() { return {"suiEdtAccSubjectName", T::Edit, "AccSubjectName", "帐户名称", "Account", 21, 4}; }
C expense() { return {"suiEdtExpenseName", T::Edit, "c.ExpenseName", "费用项目", "Expense item", 23}; }

// A window on the current month with its two date controls first.
QueryWindowDef row(const char* cls, const char* zh, const char* en, const char* key, int view,
    std::vector<const char*> footer, std::vector<C> controls, const char* menu)
{
    controls.insert(controls.begin(), {beginDate(), endDate()});
    QueryWindowDef d {cls, cls + 1, zh, en, key, view, "OrderDate", "", std::move(footer), std::move(controls)};
    d.menu = menu;
    return d;
}
// A detail opening the document of its row.
QueryWindowDef detail(QueryWindowDef d, const char* document)
{
    d.drillTarget = document;
    d.drillKeyColumn = "OrderNo";
    return d;
}
// A total opening its detail on the row's key, with the named edits copied.
QueryWindowDef total(
    QueryWindowDef d, const char* target, const char* keyField, const char* keyColumn, std::vector<const char*> copied)
{
    d.drillTarget = target;
    d.drillKeyField = keyField;
    d.drillKeyColumn = keyColumn;
    d.copiedControls = std::move(copied);
    return d;
}

// The English build's own explanation of a window's period.
QueryWindowDef english(QueryWindowDef d, const char* explain)
{
    d.monthExplainEn = explain;
    return d;
}

QString editText(const TfrmRootReport& w, const char* name)
{
    auto* e = qobject_cast<QLineEdit*>(w.control(QString::fromLatin1(name)));
    return e ? e->text() : QString();
}
// A date control's day, or null when its text is no date.
QVariant dateOf(const TfrmRootReport& w, const char* name)
{
    const QDate d = QDate::fromString(editText(w, name).trimmed(), Qt::ISODate);
    return d.isValid() ? QVariant(d.startOfDay()) : QVariant(QMetaType(QMetaType::QDateTime));
}

const std::vector<const char*> kOrderSums {"Quantity", "OutStoreQty", "SaleAmount", "TaxAmount", "Amount"};
const std::vector<const char*> kSaleSums {"SaleAmount", "Quantity", "TaxAmount", "Amount"};
const std::vector<const char*> kProfitSums {"Amount", "CKAmount", "ProfitAmount"};

std::vector<const char*> footer(const char* label, const std::vector<const char*>& sums)
{
    std::vector<const char*> f {label};
    f.insert(f.end(), sums.begin(), sums.end());
    return f;
}

const bool registered = [] {
    // Orders and returns.
    RegisterQueryWindow(
        english(detail(row("TfrmQryXSOrderDetail", "销售订单明细表", "Sales order list", "SQLQryXSOrderDetail", 2,
                           footer("OrderNo", kOrderSums), {store("订货仓库"), client(" 客户名称"), orderNo()}, "N98"),
                    "frmSaleOrder"),
            "[ Time:This month]"));
    RegisterQueryWindow(total(row("TfrmQryXSOrderTatol", "销售订单汇总", "Sales order summary", "SQLXSOrderTotal", 1,
                                  footer("ClientCode", kOrderSums), {store("订货仓库"), client()}, "N97"),
        "frmQryXSOrderDetail", "OrderNo", "OrderNo", {"suiEdtClientName", "suiEdtStoreName"}));
    RegisterQueryWindow(english(
        detail(row("TfrmQryXSReOrderDetail", "销售退回明细表", "Sales return order list", "SQLQryXSReOrderDetail", 2,
                   footer("OrderNo", kOrderSums), {store("订货仓库"), client(" 客户名称"), orderNo()}, "N101"),
            "frmSaleReturnOrder"),
        "[ Time:Thise month ]"));
    RegisterQueryWindow(
        total(row("TfrmQryXSReOrderTotal", "销售退回汇总表", "Sales return order summary", "SQLQryXSReOrderTotal", 1,
                  footer("ClientCode", kOrderSums), {store("订货仓库"), client()}, "N100"),
            "frmQryXSReOrderDetail", "OrderNo", "OrderNo", {"suiEdtClientName", "suiEdtStoreName"}));
    // Expense bills and receipts.
    RegisterQueryWindow(
        detail(row("TfrmQryXSExpenseDetail", "销售费用明细表", "Sales expense bill list", "SQLQryXSExpenseDetail", 2,
                   {"OrderNo", "Amount"}, {client(), expense(), orderNo("a.OrderNo")}, "N110 N155"),
            "frmXSExpense"));
    RegisterQueryWindow(
        total(row("TfrmQryXSExpenseTotal", "销售费用汇总表", "Sales expense bill summary", "SQLQryXSExpenseTotal", 1,
                  {"ClientCode", "Amount"}, {client(), orderNo(), expense()}, "N109 N154"),
            "frmQryXSExpenseDetail", "a.OrderNo", "OrderNo", {"suiEdtClientName"}));
    RegisterQueryWindow(detail(
        row("TfrmQryXSReceiveDetail", "销售收款明细表", "Gathering bill list", "SQLQryXSReceiveDetail", 2,
            {"OrderNo", "Amount", "Adjust", "NowCollated"}, {orderNo("a.OrderNo"), client(), account()}, "N113 N158"),
        "frmXSPay"));
    RegisterQueryWindow(
        total(row("TfrmQryXSReceiveTotal", "销售收款汇总表", "Gathering bill summary", "SQLQryXSReceiveTotal", 1,
                  {"OrderNo", "Amount"}, {client(), orderNo(), account()}, "N112 N157"),
            "frmQryXSReceiveDetail", "a.OrderNo", "OrderNo", {"suiEdtClientName"}));
    // Delivery notes: the cost columns follow the operator's right.
    QueryWindowDef notes
        = detail(row("TfrmQryCKXSCheckDetail", "销售出库明细表", "Sales bill list", "SQLQryCKXSCheckDetail", 2,
                     {"OrderNo", "Quantity", "SAleAmount", "CKAmount", "TaxAmount", "Amount"},
                     {orderNo("a.OrderNo"), client("客户称"), store("出货仓库名称")}, "N120"),
            "frmCKXSOrder");
    notes.costColumns = {"CKAmount", "CKPrice"};
    RegisterQueryWindow(notes);
    QueryWindowDef noteTotal
        = total(row("TfrmQryCKXSCheckTotal", "销售出库汇总表", "Sales bill summary", "SQLQryCKXSCheckTotal", 1,
                    {"OrderNo", "Quantity", "SaleAmount", "CKAmount", "TaxAmount", "Amount"},
                    {orderNo(), client("客户称"), store("出货仓库名称")}, "N119"),
            "frmQryCKXSCheckDetail", "a.OrderNo", "OrderNo", {"suiEdtClientName"});
    noteTotal.costColumns = {"CKAmount"};
    RegisterQueryWindow(noteTotal);
    // The mobile terminal's notes: the same total under a fixed operator.
    QueryWindowDef mobile = noteTotal;
    mobile.className = "TfrmQryMBSaleTotal";
    mobile.formName = "frmQryMBSaleTotal";
    mobile.zh = "手机端销售汇总表";
    mobile.en = "Sales summery";
    mobile.controls = {beginDate(), endDate(), orderNo("a.OrderNo"), client("客户称"), store("出货仓库名称")};
    mobile.monthExplainEn = "【 Time:This Month 】";
    mobile.menu = "N48";
    RegisterQueryWindow(mobile, [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryMBSaleTotal(p, d); });
    // Audited notes by client, goods, salesman, category and warehouse.
    RegisterQueryWindow(
        detail(row("TfrmQryCKXSClientDetail", "客户销售明细表", "Client sales list", "SQLQryCKXSClientDetail", 2,
                   footer("clientCode", kSaleSums), {client(), store(), goodsName()}, "N185"),
            "frmCKXSOrder"));
    RegisterQueryWindow(
        english(total(row("TfrmQryCKXSClientTotal", "客户销售汇总表", "Client sales summary", "SQLQryCKXSClientTotal",
                          1, footer("clientCode", kSaleSums), {client(), store(), goodsName()}, "N184"),
                    "frmQryCKXSClientDetail", "coalesce(ClientName,'')", "ClientName",
                    {"suiEdtClientName", "suiEdtGoodsName", "suiEdtStoreName"}),
            "[Time:This month ]"));
    RegisterQueryWindow(
        english(detail(row("TfrmQryCKXSGoodsDetail", "商品销售明细表", "Goods sales list", "SQLQryCKXSGoodsDetail", 2,
                           footer("GoodsCode", kSaleSums), {goodsName(), store(), client(), goodsCode(23)}, "N188"),
                    "frmCKXSOrder"),
            "[Time:This month ]"));
    RegisterQueryWindow(
        total(row("TfrmQryCKXSGoodsTotal", "商品销售汇总表", "Goods sales summary", "SQLQryCKXSGoodsTotal", 1,
                  footer("GoodsCode", kSaleSums), {goodsName(), store(), client(), goodsCode(23)}, "N187"),
            "frmQryCKXSGoodsDetail", "coalesce(GoodsName,'')", "GoodsName",
            {"suiEdtClientName", "suiEdtGoodsName", "suiEdtStoreName"}));
    RegisterQueryWindow(
        detail(row("TfrmQryCKXSEmployeeDetail", "业务员销售明细表", "Seller sales list", "SQLQryCKXSEmployeeDetail", 2,
                   footer("GoodsCode", kSaleSums), {store(), employee(), goodsName()}, "N191"),
            "frmCKXSOrder"));
    RegisterQueryWindow(
        total(row("TfrmQryCKXSEmployeeTotal", "业务员销售汇总表", "Seller sales summary", "SQLQryCKXSEmployeeTotal", 1,
                  footer("EmployeeCode", kSaleSums), {employee(), store(), goodsName()}, "N190"),
            "frmQryCKXSEmployeeDetail", "coalesce(EmployeeName,'')", "EmployeeName",
            {"suiEdtEmployeeName", "suiEdtStoreName", "suiEdtGoodsName"}));
    RegisterQueryWindow(row("TfrmQryCKXSGoodsTypeTotal", "商品类别销售汇总表", "Goods type sales  summary",
        "SQLQryCKXSGoodsType", 0, footer("GoodsTypeCode", kSaleSums),
        {{"suiEdtGoodsTypeName", T::Edit, "GoodstypeAutoCode", "商品类别名称", "Goods category", 21, 10}, store()},
        "N193"));
    RegisterQueryWindow(
        english(row("TfrmQryCKXSStoreTotal", "仓库销售汇总表", "Warehouse sales summary ", "SQLQryCKXSStoreTotal", 0,
                    footer("StoreCode", kSaleSums), {store(), goodsName(), client()}, "N195"),
            "[Time:This month ]"));
    // Gross profit: net sales without tax against the cost at audit.
    RegisterQueryWindow(row("TfrmQryXSMLClientTotal", "客户销售毛利汇总表", "Client sales gross profit summary",
        "SQLQryXSMLClientTotal", 0, footer("ClientCode", kProfitSums), {store(), client(), clientCode(21)}, "N211"));
    RegisterQueryWindow(detail(row("TfrmQryXSMLDetail", "销售毛利明细表", "Sales gross profit list", "SQLQryXSMLDetail",
                                   2, {"GoodsCode", "Quantity", "Amount", "CKAmount", "ProfitAmount"},
                                   {store(), goodsCode(23), goodsName(23), client()}, "N213"),
        "frmCKXSOrder"));
    RegisterQueryWindow(
        detail(row("TfrmQryXSMLOrderDetail", "销售按单毛利", "Per business sales gross profit bill ",
                   "SQLQryXSMLOrderDetail", 2, footer("Type", kProfitSums), {store(), client()}, "N212"),
            "frmCKXSOrder"));
    RegisterQueryWindow(total(row("TfrmQryXSMLGoosTotal", "商品销售毛利汇总表", "Goods sales gross profit summary",
                                  "SQLQryXSGoodsTotal", 0, footer("GoodsCode", kProfitSums),
                                  {store(), goodsCode(23), goodsName(23), client()}, "N221"),
                            "frmQryXSMLDetail", "Goodscode", "GoodsCode",
                            {"suiEdtStoreName", "suiEdtGoodsCode", "suiEdtGoodsName", "suiEdtClientName"}),
        [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryXSMLGoosTotal(p, d); });
    // Completion of audited, unreversed orders.
    RegisterQueryWindow(detail(row("TfrmQryXSOrderFinish", "销售订单完成情况表", "State of sales order  summary",
                                   "SQLQryXSOrderFinish", 2, {"GoodsCode", "Quantity", "OutStoreQty", "NotOutQty"},
                                   {goodsCode(21), goodsName(), client(), store()}, "N247"),
        "frmSaleOrder"));
    RegisterQueryWindow(
        detail(row("TfrmQryXSReOrderFinish", "销售退回订单完成情况", "State of sales  return order  summary",
                   "SQLQryXSReOrderFinish", 2, {"GoodsCode", "Quantity", "OutStoreQty", "NotOutQty"},
                   {goodsCode(21), goodsName(), client(), store()}, "N248"),
            "frmSaleReturnOrder"));
    // Whole-history and parameter windows: no period of their own.
    QueryWindowDef newGoods {"TfrmQryNewGoodsTotal", "frmQryNewGoodsTotal", "新商品进销存统计",
        "New goods Purchase-Sale-Store integrative bill", "SQLQryNewGoodsTotal", 0, "", "",
        {"GoodsCode", "InQuantity", "InAmount", "OutQuantity", "OutAmount", "Quantity", "Amount"},
        {goodsName(23, 0), goodsCode(23, "a.GoodsCode")}};
    newGoods.menu = "NReportNewSale";
    RegisterQueryWindow(newGoods);
    QueryWindowDef month {"TfrmQryCKXSMonthTotal", "frmQryCKXSMonthTotal", "销售月报表", "Monthly sales summary",
        "SQLQryCKXSMonthTotal", 0, "", "",
        {"GoodsCode", "BeQuantity", "BeAmount", "SaleQuantity", "SaleCKAmount", "SaleReQuantity", "SaleReCKAmount",
            "RealSaleQuantity", "RealSaleCKAmount", "EnQuantity", "EnAmount"},
        {goodsName(23, 0), goodsCode(23),
            {"suiEdtGoodsTypeName", T::Edit, "GoodsTypeName", "商品类别名称", "Goods category", 23}}};
    month.menu = "NReportMonthXS";
    month.parameters = true;
    RegisterQueryWindow(month, [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryCKXSMonthTotal(p, d); });
    QueryWindowDef slow {"TfrmQryXSZSTotal", "frmQryXSZSTotal", "滞销商品统计表", "Unsalable goods summary",
        "SQLQryXSZSTotal", 0, "", "", {"GoodsCode", "Quantity", "Amount", "OutQuantity", "OutCKAmount"},
        {beginDate(), endDate(), store("进货仓库名称"),
            {"suiEdtDepartmentName", T::Edit, "DepartmentName", "部门名称", "Department", 21, 5}, employee(),
            goodsCode(23), goodsName(23, 0),
            {"suiEdtGoodsTypeName", T::Edit, "GoodsTypeName", "商品类别名称", "Goods category", 23, 10}, client(),
            clientCode(23), {"suiEdtOutQuantity", T::Edit, "OutQuantity", "实销数量小于", "Net sales below", 23},
            {"suiEdtQuantity", T::Edit, "Quantity", "库存数量大于", "Stock above", 23}}};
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
    strQueryExplain.clear();
    // The panel is the only way to ask: no advanced condition.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == suitbAdd)
            a->setVisible(false);
}

TfrmQryCKXSMonthTotal::TfrmQryCKXSMonthTotal(QWidget* parent, const QueryWindowDef& def)
    : TfrmSalesParameterReport(parent, def)
{
    auto* row = qobject_cast<QBoxLayout*>(pnlSimpleQuery->layout());
    DBBeginDateTime = Named<QDateEdit>(pnlSimpleQuery, "DBBeginDateTime");
    DBBeginDateTime->setDisplayFormat(QStringLiteral("yyyy-MM"));
    DBBeginDateTime->setDate(GetServerTime().date());
    row->insertWidget(0, DBBeginDateTime);
    row->insertWidget(0, new QLabel(tx("月  份", "Month"), pnlSimpleQuery));
}

bool TfrmQryCKXSMonthTotal::queryParameters(QVariantMap& Params)
{
    // The picker shows the month; the day it holds travels along.
    Params = {{QStringLiteral("MonthDate"), DBBeginDateTime->date().startOfDay()},
        {QStringLiteral("GoodsTypeName"), editText(*this, "suiEdtGoodsTypeName")},
        {QStringLiteral("GoodsCode"), editText(*this, "suiEdtGoodsCode").trimmed()},
        {QStringLiteral("GoodsName"), editText(*this, "suiEdtGoodsName").trimmed()}};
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
    for (int i = 0; i < 2; ++i) {
        const QString text = editText(*this, edits[i]).trimmed();
        bool ok = true;
        bounds[i] = text.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : QVariant(text.toDouble(&ok));
        if (!ok) {
            ShowErrorMsg(
                tx("你输入的不是数字类型,请输入数字！ ", "What you entered is not a number, please enter a number! "));
            return false;
        }
    }
    Params = {{QStringLiteral("BeginDate"), dateOf(*this, "dtBeginDate")},
        {QStringLiteral("EndDate"), dateOf(*this, "dtEndDate")},
        {QStringLiteral("GoodsTypeName"), editText(*this, "suiEdtGoodsTypeName")},
        {QStringLiteral("OutQuantity"), bounds[0]}, {QStringLiteral("Quantity"), bounds[1]}};
    for (const char* f :
        {"GoodsCode", "GoodsName", "ClientCode", "ClientName", "DepartmentName", "EmployeeName", "StoreName"})
        Params.insert(QString::fromLatin1(f), editText(*this, (QByteArray("suiEdt") + f).constData()).trimmed());
    return true;
}

void TfrmQryXSMLGoosTotal::ShowDetail(int) { TfrmRootReport::ShowDetail(1); }

TfrmQryMBSaleTotal::TfrmQryMBSaleTotal(QWidget* parent, const QueryWindowDef& def) : TfrmRootReport(parent, def)
{
    strFixQueryStr = tx(" operator='手机端用户' ", " operator='Mobile User' ");
}

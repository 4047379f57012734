/*
 * Registers the warehouse query windows: totals and details for moves, other in/out and losses,
 * the document list, current stock, the lack and over-stock alarms, and the stock ledger with its
 * statement. The ledger summary turns its date and filter edits into named query parameters and
 * takes GoodsTypeCode from the query rows. Drilling from the summary copies its filters into the
 * statement and pins the statement to the chosen goods' GoodsNo until the user edits its code or
 * name. The document list fills its type combo from the order kinds and opens a row's note window
 * after storing its number in Ctx.
 */
#include "reports/warehouse/WarehouseQueries.h"
#include "core/data/PubUtils.h"
#include "core/data/OrderKinds.h"
#include "core/reports/QueryRows.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>

namespace {

using C = ReportControlDef;
using T = ReportControlDef::Type;


// The summary and the statement are built from the same controls, so ShowDetail can copy filters
// between them by object name. Only the summary gets chkShowExecute. queryParameters adds
// ShowExecute only when that check box exists, so the statement sends no ShowExecute.
std::vector<ReportControlDef> ledgerControls(bool summary)
{
    std::vector<ReportControlDef> c = {
        {"DBBeginDateTime", T::Date, "OrderDate", "开始日期", "Begin date", 31},
        {"dtEndDate", T::Date, "OrderDate", "结束日期", "End date", 32},
        {"suiEdtStoreName", T::Edit, "StoreName", "仓库名称", "Warehouse", 21, 3},
        {"suiEdtDepartmentName", T::Edit, "DepartmentName", "部门名称", "Department", 21, 5, true},
        {"suiEdtEmployeeName", T::Edit, "EmployeeName", "业务员名称", "Salesman", 21, 6, true},
        {"suiEdtGoodsCode", T::Edit, "GoodsNo", "商品编号", "Goods code", 23},
        {"suiEdtGoodsName", T::Edit, "GoodsName", "商品名称", "Goods name", 23},
        {"suiEdtGoodsTypeCode", T::Edit, "GoodsTypeCode", "商品类别名称", "Goods category", 23, 10},
        {"suiEdtGoodsTypeName", T::Edit, "GoodsTypeName", "商品类别编号", "Category code", 23, 0, true},
    };
    if (summary)
        c.push_back({"chkShowExecute", T::Check, "", "只显示本期发生过业务的商品", "Only goods with business in the period"});
    return c;
}

// Tries each format in order and returns the first valid parse. Text with seconds matches the
// first format. A date alone matches only "yyyy-M-d", which allows one- or two-digit month and
// day, and gives midnight. Blank or unmatched text gives an invalid QDateTime, which
// queryParameters refuses.
QDateTime dateTimeOf(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-M-d H:m:s", "yyyy-M-d"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
        if (d.isValid())
            return d;
    }
    return {};
}


// A total or detail over one kind of warehouse note; its cost columns
// masked for an operator without the cost right.
QueryWindowDef costed(QueryWindowDef d, std::vector<const char*> costColumns)
{
    // Replaces, rather than adds to, any cost columns the Total or Detail builder set. The
    // definition is taken by value so each call can be nested straight inside RegisterQueryWindow.
    d.costColumns = std::move(costColumns);
    return d;
}

// Three pairs follow. Each total drills into its detail form by a.OrderNo, and each detail opens
// its note window. Totals mask only CKAmount; details also mask CKPrice. The move pair filters the
// in- and out-warehouse under the aliases c and d.
void registerNoteQueries()
{
    using namespace queryrows;
    const ReportControlDef inStore{"suiEdtInStoreName", T::Edit, "c.StoreName", "调入仓库名称", "In-Warehouse", 21, 32};
    const ReportControlDef outStore{"suiEdtOutStoreName", T::Edit, "d.StoreName", "调出仓库名称", "Out-Warehouse", 21,
                                    31};
    RegisterQueryWindow(costed(Total(MonthRow("TfrmQryCKMoveTotal", "调拨汇总表", "Warehouse Allocation Bill summary",
                                              "SQLQryCKMoveTotal", 1, Footer("OrderNo", {"Quantity", "CKAmount", "Amount"}),
                                              {inStore, outStore, OrderNo()}, "N122"),
                                     "frmQryCKMoveDetail", "a.OrderNo", "OrderNo", {}),
                               {"CKAmount"}));
    RegisterQueryWindow(costed(Detail(MonthRow("TfrmQryCKMoveDetail", "调拨明细表", "Warehouse Allocation Bill list",
                                               "SQLQryCKMoveDetail", 2, Footer("OrderNo", {"Quantity", "CKAmount", "Amount"}),
                                               {OrderNo("a.OrderNo"), outStore, inStore}, "N123"),
                                      "frmCKMove"),
                               {"CKAmount", "CKPrice"}));
    RegisterQueryWindow(costed(Total(MonthRow("TfrmQryCKOtherInOutTotal", "其他出入库汇总表",
                                              "Other In-and-Out Bill summary", "SQLQryCKOtherInOutTotal", 1,
                                              Footer("OrderNo", {"Quantity", "CKAmount"}), {Store("出入仓库"), OrderNo()},
                                              "N126"),
                                     "frmQryCKOtherInOutDetail", "a.OrderNo", "OrderNo", {}),
                               {"CKAmount"}));
    RegisterQueryWindow(costed(Detail(MonthRow("TfrmQryCKOtherInOutDetail", "其他出入库明细表",
                                               "Other In-and-Out Bill list", "SQLQryCKOtherInOutDetail", 2,
                                               Footer("OrderNo", {"Quantity", "CKAmount"}),
                                               {OrderNo("a.OrderNo"), Store("出入仓库")}, "N127"),
                                      "frmCKOtherInOut"),
                               {"CKAmount", "CKPrice"}));
    RegisterQueryWindow(costed(Total(MonthRow("TfrmQryCKLoseTotal", "仓库报损汇总表", "Abandon bill summary",
                                              "SQLQryCKCloseTotal", 1, Footer("OrderNo", {"Quantity", "CkAmount"}),
                                              {OrderNo(), Store("进货仓库名称")}, "N135"),
                                     "frmQryCKLoseDetail", "a.OrderNo", "OrderNo", {}),
                               {"CKAmount"}));
    RegisterQueryWindow(costed(Detail(MonthRow("TfrmQryCKLoseDetail", "仓库报损明细表", "Abandon bill list",
                                               "SQLQryCKCloseDetail", 2, Footer("OrderNo", {"Quantity", "CkAmount"}),
                                               {OrderNo("a.OrderNo"), Store("进货仓库名称")}, "N136"),
                                      "frmCKLose"),
                               {"CKAmount", "CKPrice"}));
}

// Note queries are registered first, then the windows that need their own class. Passing a factory
// makes the registry build TfrmQryAllOrderMsg, TfrmQryCKTotal or TfrmQryCKDetail, so their
// overrides of queryParameters and ShowDetail take effect.
const bool warehouseQueriesRegistered = [] {
    registerNoteQueries();
    RegisterQueryWindow({"TfrmQryAllOrderMsg", "frmQryAllOrderMsg", "单据汇总信息", "Bill report", "SQLQryAllOrderMsg", 2,
                         "OrderDate", "", {},
                         {{"dtBeginDate", T::Date, "OrderDate", "开始日期", "Begin date", 31},
                          {"dtEndDate", T::Date, "OrderDate", "结束日期", "End date", 32},
                          {"suicmbOrderType", T::Combo, "OrderType", "单据类型", "Bill type", 23}},
                         "", "OrderNo", "", {}, {}, {}, "NOrderAllMsg"},
                        [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryAllOrderMsg(p, d); });
    RegisterQueryWindow({"TfrmQryCKCurrStoreDetail", "frmQryCKCurrStoreDetail", "库存明细表", "Current stock list",
                         "SQLQryCKCurrStore", 0, "", "", {"GoodsCode", "Quantity", "LoseQty", "Amount"},
                         {{"suiEdtStoreName", T::Edit, "StoreName", "仓库名称", "Warehouse", 21, 3},
                          {"suiEdtGoodsName", T::Edit, "GoodsName", "商品名称", "Goods name", 21, 7},
                          {"suiEdtGoodsCode", T::Edit, "GoodsCode", "商品编号", "Goods code", 23}},
                         "", "", "", {}, {}, {"CostPrice", "Amount"}, "NCKQryCurrStore"});
    RegisterQueryWindow({"TfrmQryCKGoodsLack", "frmQryCKGoodsLack", "库存不足报警", "Stock lack alarm",
                         "SQLQryCKGoodsLack", 0, "", "", {"GoodsCode", "NowQuantity", "LackQuantity"},
                         {{"suiEdtGoodsCode", T::Edit, "GoodsCode", "商品编号", "Goods code", 23},
                          {"suiEdtStoreName", T::Edit, "StoreName", "仓库名称", "Warehouse", 21, 3},
                          {"suiEdtGoodsName", T::Edit, "GoodsName", "商品名称", "Goods name", 23, 7}},
                         "", "", "", {}, {}, {}, "N214"});
    RegisterQueryWindow({"TfrmQryCKOverTotal", "frmQryCKOverTotal", "库存积压报警", "Over stock alarm",
                         "SQLQryCKGoodsAlarm", 0, "", "", {"GoodsCode", "NowQuantity", "OverQuantity"},
                         {{"suiEdtGoodsName", T::Edit, "GoodsName", "商品名称", "Goods name", 23, 7},
                          {"suiEdtGoodsCode", T::Edit, "GoodsCode", "商品编号", "Goods code", 23},
                          {"suiEdtStoreName", T::Edit, "StoreName", "仓库名称", "Warehouse", 21, 3}},
                         "", "", "", {}, {}, {}, "N215"});
    // Built positionally up to the drill target frmQryCKDetail and key GoodsCode. menu and
    // parameters are set afterwards by name.
    QueryWindowDef total{"TfrmQryCKTotal", "frmQryCKTotal", "仓库出入库汇总表", "Warehouse in-and-out summary",
                         "SQLQryCKTotal", 1, "", "",
                         {"GoodsCode", "BeginQuantity", "BeginAmount", "TBuyQuantity", "TBuyAmount", "TNotBuyQuantity",
                          "TNotBuyAmount", "TSaleQuantity", "TSaleAmount", "TNotSaleQuantity", "TNotSaleAmount",
                          "EndQuantity", "EndAmount"},
                         ledgerControls(true), "frmQryCKDetail", "GoodsCode"};
    total.menu = "N199";
    total.parameters = true;
    RegisterQueryWindow(total, [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryCKTotal(p, d); });
    // The statement reuses the ledger controls without the check box. Its query runs through the
    // same parameter path as the summary's.
    QueryWindowDef detail{"TfrmQryCKDetail", "frmQryCKDetail", "库存收发明细表", "Warehouse in-and-out list",
                          "SQLQryCKDetail", 0, "", "", {"OrderDate"}, ledgerControls(false), "", "OrderNO"};
    detail.menu = "N202";
    detail.parameters = true;
    // Names OrderKind as the column whose value tells what kind of note each statement row is.
    detail.documentKindColumn = "OrderKind";
    RegisterQueryWindow(detail, [](QWidget* p, const QueryWindowDef& d) { return new TfrmQryCKDetail(p, d); });
    return true;
}();

} // namespace

// ---- the stock ledger -------------------------------------------------------------

TfrmQryCKTotal::TfrmQryCKTotal(QWidget* parent, const QueryWindowDef& def) : TfrmRootReport(parent, def)
{
    // The subclass constructor runs after TfrmRootReport has built its controls, so setMonthDates
    // and the toolbar lookup find them. The add button is hidden through its QAction because a
    // QToolBar controls its widgets' visibility by their actions.
    strQueryExplain.clear();
    // Its dates start on the current month of the server's day, as the
    // purchase and sales reports' do; the clerk's query reads them.
    setMonthDates();
    // The ledger asks through its panel's parameters only: it has no
    // advanced condition to offer, as no parameter window has.
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == suitbAdd)
            a->setVisible(false);
}

// Returns false, leaving the query unrun, unless both dates parse. Otherwise it fills Params with
// every name the ledger query expects.
bool TfrmQryCKTotal::queryParameters(QVariantMap& Params)
{
    const QDateTime begin = dateTimeOf(editText("DBBeginDateTime"));
    const QDateTime end = dateTimeOf(editText("dtEndDate"));
    if (!begin.isValid() || !end.isValid()) {
        ShowInfoMsg(tx("请选择开始日期和结束日期！", "Please choose the beginning date and ending date!"));
        return false;
    }
    // Assigning replaces anything already in Params. GoodsTypeName and BrandNAme are always sent
    // as empty strings, and every edit is trimmed, so a blank filter is sent as an empty string
    // rather than omitted.
    Params = {{QStringLiteral("BeginDate"), begin},
              {QStringLiteral("EndDate"), end},
              {QStringLiteral("GoodsTypeName"), QString()},
              {QStringLiteral("GoodsCode"), editText("suiEdtGoodsCode").trimmed()},
              {QStringLiteral("GoodsName"), editText("suiEdtGoodsName").trimmed()},
              {QStringLiteral("DepartmentName"), editText("suiEdtDepartmentName").trimmed()},
              {QStringLiteral("EmployeeName"), editText("suiEdtEmployeeName").trimmed()},
              {QStringLiteral("BrandNAme"), QString()},
              {QStringLiteral("StoreName"), editText("suiEdtStoreName").trimmed()}};
    if (auto* box = qobject_cast<QCheckBox*>(control(QStringLiteral("chkShowExecute"))))
        Params.insert(QStringLiteral("ShowExecute"), box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return true;
}

// Always inserts GoodsTypeCode, overwriting any earlier value. It takes CValue1 from the query
// rows' GoodsTypeCode entry when one exists, and an empty string otherwise.
void TfrmQryCKTotal::filterParameters(QVariantMap& Params)
{
    QString category;
    if (dtsQuery->locate(QStringLiteral("FieldsName"), QStringLiteral("GoodsTypeCode")))
        category = dtsQuery->value(QStringLiteral("CValue1")).toString();
    Params.insert(QStringLiteral("GoodsTypeCode"), category);
}

// Row values are copied into locals and captured by value, so the callback uses the row chosen at
// the click even if the summary's cursor later moves. Goods code and name come from that row,
// while the other filters are copied from the summary's edits.
void TfrmQryCKTotal::ShowDetail(int)
{
    // An empty summary (no query yet, or no rows) opens the empty detail.
    const bool row = dtsReport->active() && !dtsReport->isEmpty();
    const QString key = row ? dtsReport->value(QStringLiteral("GoodsNo")).toString() : QString();
    const QString code = row ? dtsReport->value(QStringLiteral("GoodsCode")).toString() : QString();
    const QString name = row ? dtsReport->value(QStringLiteral("GoodsName")).toString() : QString();
    drillTo(QStringLiteral("frmQryCKDetail"), {}, {}, {}, [this, key, code, name](TfrmRootReport* detail) {
        for (const char* c : {"DBBeginDateTime", "dtEndDate", "suiEdtStoreName", "suiEdtDepartmentName",
                              "suiEdtEmployeeName", "suiEdtGoodsTypeCode", "suiEdtGoodsTypeName"})
            detail->setEditText(c, editText(c));
        detail->setEditText("suiEdtGoodsCode", code);
        detail->setEditText("suiEdtGoodsName", name);
        // Only a TfrmQryCKDetail takes the hidden GoodsNo. The query is then started so the
        // statement opens already filled.
        if (auto* d = qobject_cast<TfrmQryCKDetail*>(detail))
            d->limitToGoods(key, code, name);
        detail->suiBtQueryClick();
    });
}

// Inherits the summary's month dates, hidden add button and parameter building. It needs
// limitToGoods before its first query to be pinned to one item.
TfrmQryCKDetail::TfrmQryCKDetail(QWidget* parent, const QueryWindowDef& def) : TfrmQryCKTotal(parent, def)
{
    // The statement's order is the ledger's: a title click only marks.
    dbgReport->setAutoSort(false);
}

void TfrmQryCKDetail::limitToGoods(const QString& GoodsNo, const QString& Code, const QString& Name)
{
    m_goodsNo = GoodsNo;
    m_goodsCode = Code;
    m_goodsName = Name;
}

// Example: a drill from code A01, name Bolt sends that row's GoodsNo. If the user types A02 over
// the code, the pin is reset for good, even if A01 is typed back, and GoodsNo goes as a null
// QVariant so only the edits filter.
bool TfrmQryCKDetail::queryParameters(QVariantMap& Params)
{
    if (!TfrmQryCKTotal::queryParameters(Params))
        return false;
    // The summary's goods hold while its code and name stand in the edits;
    // typed over, the detail filters by the edits alone.
    const bool kept = m_goodsNo && editText("suiEdtGoodsCode").trimmed() == m_goodsCode.trimmed()
                      && editText("suiEdtGoodsName").trimmed() == m_goodsName.trimmed();
    if (!kept)
        m_goodsNo.reset();
    Params.insert(QStringLiteral("GoodsNo"), m_goodsNo ? QVariant(*m_goodsNo) : QVariant());
    return true;
}

// Bypasses the summary's drill into this same form and hands the row to the base report's detail
// handling with 2.
void TfrmQryCKDetail::ShowDetail(int) { TfrmRootReport::ShowDetail(2); }

// ---- the document list ------------------------------------------------------------------

TfrmQryAllOrderMsg::TfrmQryAllOrderMsg(QWidget* parent, const QueryWindowDef& def) : TfrmRootReport(parent, def)
{
    // Adds every OrderKinds caption in its order. Nothing is added if the control is missing or is
    // not a combo box.
    if (auto* box = qobject_cast<QComboBox*>(control(QStringLiteral("suicmbOrderType"))))
        for (const OrderKind& k : OrderKinds())
            box->addItem(k.caption);
}

// Does nothing without an active, non-empty result or when the row's OrderNo is blank.
void TfrmQryAllOrderMsg::ShowDetail(int)
{
    if (!dtsReport->active() || dtsReport->isEmpty())
        return;
    const QString orderNo = dtsReport->value(QStringLiteral("OrderNo")).toString().trimmed();
    if (orderNo.isEmpty())
        return;
    // Stored first so the number is in place when OpenOrderForm opens the window for the row's
    // OrderKind.
    Ctx.OpenOrderNo = orderNo;
    OpenOrderForm(dtsReport->value(QStringLiteral("OrderKind")).toString());
}

TfrmQryAllOrderMsg* TfrmQryAllOrderMsg::openForKind(QWidget* owner, const QString& kind)
{
    // Null when OpenPendingOfKind gives nothing or a window that is not a TfrmQryAllOrderMsg.
    return qobject_cast<TfrmQryAllOrderMsg*>(OpenPendingOfKind(owner, kind));
}

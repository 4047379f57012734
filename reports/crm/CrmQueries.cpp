// The client-relations analyses and the office-message list as rows of the
// query window class; the five client counts draw charts.
#include "reports/crm/CrmQueries.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "core/reports/QueryRows.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace {

using C = ReportControlDef;
using T = ReportControlDef::Type;

// A client window shows only the clients the operator may see, by the
// condition every client list adds (the operator's, set at login).
TfrmRootReport* visibleClientsOnly(TfrmRootReport* w)
{
    // Starts from 1=1, which every row meets, and adds the operator's client restriction held in
    // Ctx.ClientRightWhere.
    w->strFixQueryStr = AndCondition(QStringLiteral(" 1=1 "), Ctx.ClientRightWhere);
    return w;
}

void registerClientWindow(const QueryWindowDef& d)
{
    // Every client window is built by this factory, so the restriction is set on each one right
    // after it is created.
    RegisterQueryWindow(d, [](QWidget* p, const QueryWindowDef& def) {
        return visibleClientsOnly(new TfrmRootReport(p, def));
    }, "TfrmRootReport");
}

// Both boxes keep these names in every client window; they are the names copiedColumns fills on a
// drill-down.
C clientCode() { return {"suiEdtClientCode", T::Edit, "ClientCode", "客户编号", "客户编号", 23}; }
C clientName() { return {"suiEdtClientName", T::Edit, "ClientName", "客户名称", "客户名称", 21, 2}; }

QueryWindowDef clientRow(const char* cls, const char* zh, const char* en, const char* key, int view,
                         std::vector<const char*> footer, const char* menu)
{
    // cls + 1 skips the class name's leading T, so TfrmQryClientChanceTotal gives the window name
    // frmQryClientChanceTotal.
    QueryWindowDef d{cls, cls + 1, zh, en, key, view, "", "", std::move(footer), {clientCode(), clientName()}};
    d.menu = menu;
    return d;
}

// One client-count chart: label is the category column drawn as the chart's X value, and the count
// is in Qty.
struct ChartRow {
    const char* cls;
    const char* zh;
    const char* en;
    const char* key;
    const char* label;
    const char* menu;
};
const ChartRow kCharts[] = {
    {"TfrmQryClientLevel", "客户等级分析统计", "Client level analysis", "SQLQryClientLevel", "LevelName", "N280"},
    {"TfrmQryClientSource", "客户来源分析", "Client resource analysis", "SqlQryClientSource", "KHSoureceName", "N299"},
    {"TfrmQryClientKind", "客户类型分析", "Client kind  analysis", "SQLQryClientKind", "ClientKindName", "N300"},
    {"TfrmQryClientIndustry", "客户行业分析", "Industry type analysis", "SQLQryClientIndustry", "IndustryName", "N304"},
    {"TfrmQryClientStatus", "客户状态分析", "Client state  analysis", "SQLQryClientStatus", "KHStatusName", "N309"},
};

// This runs once while the file's statics are initialised, so every row here is registered before
// main starts.
const bool registered = [] {
    for (const ChartRow& r : kCharts) {
        // The definition has view 0, no period field, a footer on the label and Qty, and no filter
        // controls, which matches the hidden panel of the chart window.
        QueryWindowDef d{r.cls, r.cls + 1, r.zh, r.en, r.key, 0, "", "", {r.label, "Qty"}, {}};
        d.menu = r.menu;
        const char* label = r.label;
        // label points at a string literal, so capturing the pointer by value keeps it valid
        // whenever the factory runs later.
        RegisterQueryWindow(d, [label](QWidget* p, const QueryWindowDef& def) {
            return visibleClientsOnly(new TfrmQryClientChart(p, def, label));
        }, "TfrmQryClientChart");
    }
    // Sale chances: one row per chance, its goods in the detail.
    QueryWindowDef chances = clientRow("TfrmQryClientChanceTotal", "客户销售机会分析汇总", "客户销售机会分析汇总",
                                       "SqlQryClientChanceTotal", 1, {"clientCode", "DiffAmount", "PreAmount"}, "N302");
    chances.logNameEn = "Sales opportunity total";
    // A row opens the detail window filtered on a.SaleChanceNo by the row's SaleChanceNo, with the
    // client code and name copied into its boxes.
    chances.drillTarget = "frmQryClientChanceDetail";
    chances.drillKeyField = "a.SaleChanceNo";
    chances.drillKeyColumn = "SaleChanceNo";
    chances.copiedColumns = {{"ClientCode", "suiEdtClientCode"}, {"ClientName", "suiEdtClientName"}};
    registerClientWindow(chances);
    registerClientWindow(clientRow("TfrmQryClientChanceDetail", "客户销售机会分析明细", "Sales opportunity list",
                                  "SqlQryClientChanceDetail", 0, {"clientCode", "WeAmount", "ClientAMount", "DiffAmount"},
                                  "N303"));
    // Follow-up: the contact records counted per client, then listed.
    QueryWindowDef links = clientRow("TfrmQryClientLinkTotal", "客户跟踪汇总分析", "Follow-up client summary",
                                     "SqlQryClientLinkTotal", 1, {"clientCode"}, "N307");
    links.drillTarget = "frmQryClientLinkDetail";
    // Here the drill key is the client code itself.
    links.drillKeyField = "clientcode";
    links.drillKeyColumn = "clientcode";
    links.copiedColumns = {{"ClientCode", "suiEdtClientCode"}, {"ClientName", "suiEdtClientName"}};
    registerClientWindow(links);
    registerClientWindow(clientRow("TfrmQryClientLinkDetail", "客户跟踪分析明细", "Follow-up client list",
                                  "SqlQryClientLinkDetail", 0, {"clientCode"}, "N308"));
    registerClientWindow(clientRow("TfrmQryClientInterview", "客户回访信息分析", "visit in turn anlysis",
                                  "SqlQryClientInterview", 0, {"clientCode"}, "N305"));
    // Office messages of the current month by their send time.
    QueryWindowDef messages{"TfrmQryOAMSG", "frmQryOAMSG", "OA信息查询", "Query OA Message", "SQLQryOAMSG", 0, "SendTime", "",
                            {},
                            {{"dtBeginDate", T::Date, "SendTime", "发送开始日期", "Sent Date From ", 31},
                             {"dtEndDate", T::Date, "SendTime", "发送结束日期", "发送结束日期", 32},
                             {"suiEdtSendName", T::Edit, "b.UserName", "发送人名称", "Sent Operator", 21},
                             {"suiEdtReceiveName", T::Edit, "c.UserNAme", "接受人名称", "Receive Operator", 21}}};
    messages.menu = "OA3";
    messages.monthExplainEn = "[ Time :This month ]";
    RegisterQueryWindow(messages);
    return true;
}();

} // namespace

TfrmQryClientChart::TfrmQryClientChart(QWidget* parent, const QueryWindowDef& def, const char* label)
    : TfrmRootQryChart(parent, def)
{
    strXvalue = QString::fromLatin1(label);
    strYvalue = QStringLiteral("Qty");
    // Counts of every client: nothing to filter, no period, nothing to explain.
    pnlSimpleQuery->hide();
    pnlQueryExplain->hide();
    // A toolbar widget is hidden through its action, so hiding the action removes the add button
    // and the three bbt buttons from the toolbar.
    for (QAction* a : suitbHead->actions()) {
        QWidget* w = suitbHead->widgetForAction(a);
        if (w == suitbAdd || w == bbtCC || w == bbtBB || w == bbtAA)
            a->setVisible(false);
    }
}

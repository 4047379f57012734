/*
 * Registers and builds the client windows: the record dialog over the shared partner editor, the
 * list with its category tree, quick search and report menu, the picker, the category tree editor,
 * and the client levels. On each IniForm the record dialog fills its six look-up boxes from
 * kLookUps, finding each box by object name. A new client gets its entry time before the write and
 * the creator's right after it. The picker narrows its filter to the operator's client rights
 * before its base initialises.
 */
#include "records/masterdata/ClientInfo.h"
#include "core/data/DataModule.h"
#include "core/data/FilterString.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidgetItem>

HV_WINDOW(TfrmClientInfo, "frmClientInfo", WindowOpenMode::MdiChild, "frmClientInfo", "NJBClient");
HV_WINDOW(TfrmClientEdit, "frmClientEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectClient, "frmSelectClient", WindowOpenMode::Modal, "frmClientInfo", "");
HV_WINDOW(TfrmClientTpye, "frmClientTpye", WindowOpenMode::Modal, "frmClientTpye", "NJBClientType");
HV_WINDOW(TfrmClientTypEdit, "frmClientTypEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmClientLevelInfo, "frmClientLevelInfo", WindowOpenMode::MdiChild, "frmClientLevelInfo", "NJBClientLevel");
HV_WINDOW(TfrmClientLevelEdit, "frmClientLevelEdit", WindowOpenMode::Inner, "", "");

namespace {
// The captions come in pairs, Chinese then English, in the order the partner editor takes them.
const PartnerCaptions kClientCaptions{"客户编号", "Client code", "客户名称", "Client name", "客户类别",
                                      "Client type", "销价级别", "Sales price ", "期初应收", "Opening receivable",
                                      "应收款",   "Receivable"};

// The look-up lists of the record: box column, table, name column.
struct LookUp {
    const char* column;
    const char* table;
    const char* name;
};
// Each column must match a box made by grid->values in the constructor, because IniForm finds the
// box by "suicmb" plus the column name. The table and name columns are pasted into the query text.
const LookUp kLookUps[] = {{"ClientLevelNo", "JBClientLevel", "LevelName"},
                           {"KHSoureceNo", "KHBSourece", "KHSoureceName"},
                           {"KHStatusNo", "KHBStatus", "KHStatusNAme"},
                           {"CreditNo", "KHBCreditLevel", "CreaditNAme"},
                           {"ClientKindNo", "KHBClientKind", "ClientKindName"},
                           {"IndustryNo", "KHBIndustry", "IndustryName"}};
} // namespace

// ---- record dialog -------------------------------------------------------------------

TfrmClientEdit::TfrmClientEdit(QWidget* owner)
    : TfrmPartnerEdit(owner, QStringLiteral("frmClientEdit"), kClientColumns, kClientCaptions)
{
    setWindowTitle(tx("客户资料编辑", "Client Edit"));
    grid->edit("LegMan", tx("法人代表", "Legal representative"));
    grid->edit("SDayMax", tx("信用天数", "Credit days"));
    grid->edit("SAmountMax", tx("信用额度", "Credit amount"));
    grid->check("NewFlag", tx("新客户", "New client"));
    suicmbClientLevelNo = grid->values("ClientLevelNo", tx("客户级别", "Client level"));
    suicmbKHSoureceNo = grid->values("KHSoureceNo", tx("客户来源", "Client source"));
    suicmbKHStatusNo = grid->values("KHStatusNo", tx("客户状态", "Client state"));
    suicmbCreditNo = grid->values("CreditNo", tx("信用等级", "Credit rank"));
    suicmbClientKindNo = grid->values("ClientKindNo", tx("客户类型", "Client kind"));
    suicmbIndustryNo = grid->values("IndustryNo", tx("行业类型", "Industry type"));
    grid->edit("Address", tx("地址", "Address"), true);
    grid->edit("SendAddress", tx("送货地址", "Delivery address"), true);
    grid->memo("Demand", tx("需求描述", "Demand"));
    grid->memo("Memo", tx("备注", "Memo"));
}

void TfrmClientEdit::IniForm()
{
    TfrmPartnerEdit::IniForm();
    for (const LookUp& l : kLookUps) {
        // Example: ClientLevelNo gives the box suicmbClientLevelNo and the query SELECT
        // ClientLevelNo, LevelName FROM JBClientLevel ORDER BY ClientLevelNo.
        auto* box = findChild<QComboBox*>(QStringLiteral("suicmb") + QLatin1String(l.column));
        FillValues(box, QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(l.column, l.name, l.table), {},
                   QString::fromLatin1(l.column), QString::fromLatin1(l.name));
    }
}

void TfrmClientEdit::beforeWrite(bool Adding)
{
    if (Adding)
        SetRecordValue(*dtsBaseInfo, QStringLiteral("InDate"), GetServerTime());
}

void TfrmClientEdit::afterWrite(bool Adding)
{
    // The creator sees the client he made.
    if (Adding)
        SetClientOperRight(strKeyValue, Ctx.CurUserNo, false);
}

// ---- list ---------------------------------------------------------------------------------

TfrmClientInfo::TfrmClientInfo(QWidget* parent) : TfrmTypeTreeInfo(parent, QStringLiteral("frmClientInfo"))
{
    setWindowTitle(tx("客户资料", "Client"));
    strMDataSQL = QStringLiteral("SQLClient");
    strMTableName = QStringLiteral("JBClient");
    strBTableKey = QStringLiteral("ClientNo");
    // The same category table and columns as the picker's, so the list and the picker show one
    // tree.
    SetTypeTree(*this, "JBClientType", "TypeNo", "TypeCode", "TypeName");
    AddTypeTree("suitreeClientType", tx("客户类别", "Client type"));
    AddQuickSearch(tx("客户编号：", "Client code:"), tx("客户名称：", "Client name:"), QStringLiteral("ClientCode"),
                   QStringLiteral("ClientName"));
    setRootSetForm(new TfrmClientEdit(this));
}

void TfrmClientInfo::FormShow()
{
    TfrmTypeTreeInfo::FormShow();
    // The entries with an empty key sit between the groups of sales orders, sales bills, client
    // sales and receivables.
    ShowReportItems(*this, {{"N97", "销售订单汇总表", "Sales order summary"},
                            {"N98", "销售订单明细表", "Sales order list"},
                            {"N100", "销售退回单汇总表", "Sales return order summary"},
                            {"N101", "销售退回单明细表", "Sales return order lsit"},
                            {""},
                            {"N119", "销售出库单汇总表", "Sales bill summary"},
                            {"N120", "销售出库单明细表", "Sales bill list"},
                            {""},
                            {"N184", "客户销售汇总表", "Client sales summary"},
                            {"N185", "客户销售明细表", "Client sales list"},
                            {"N211", "客户销售毛利汇总表", "Client sales gross profit summary"},
                            {""},
                            {"N208", "应收款汇总表", "Receivable summary"},
                            {"N209", "应收款明细表", "Receivable list"},
                            {"N252", "客户催款统计", "Sales un-gathering bill"}});
}

// ---- picker ---------------------------------------------------------------------------------

TfrmSelectClient::TfrmSelectClient(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectClient"))
{
    setWindowTitle(tx("选择客户", "Choose client"));
    strMDataSQL = QStringLiteral("SQLSelectClient");
    strMTableName = QStringLiteral("JBClient");
    strRightModuleNo = QStringLiteral("frmClientInfo");
    strTableKey = QStringLiteral("ClientNo");
    strCodeFieldName = QStringLiteral("ClientCode");
    strNameFieldName = QStringLiteral("ClientName");
    SetTypeTree(*this, "JBClientType", "TypeNo", "TypeCode", "TypeName");
    suiTreeRoot->setText(0, tx("客户类别", "Client type"));
    // The picker gets its own client dialog, separate from the list's.
    frmSRootSet = new TfrmClientEdit(this);
}

void TfrmSelectClient::IniForm()
{
    // Only the clients the operator may see, whoever opens the picker.
    if (!Ctx.ClientRightWhere.trimmed().isEmpty())
        strWhereSelect = AndCondition(strWhereSelect.trimmed().isEmpty() ? QStringLiteral(" 1=1 ") : strWhereSelect,
                                      Ctx.ClientRightWhere);
    // Called after the filter is narrowed, so the narrowed filter is already in place when the
    // base initialises.
    TfrmSelect::IniForm();
}

// ---- category tree ----------------------------------------------------------------------

TfrmClientTypEdit::TfrmClientTypEdit(QWidget* owner) : TfrmTypeEdit(owner, QStringLiteral("frmClientTypEdit"))
{
    setWindowTitle(tx("客户类别编辑", "Client Type Edit"));
    BindFields(QStringLiteral("TypeCode"), QStringLiteral("TypeName"));
}

TfrmClientTpye::TfrmClientTpye(QWidget* owner) : TfrmTypeBase(owner, QStringLiteral("frmClientTpye"))
{
    setWindowTitle(tx("客户类别", "Client Type"));
    strTableName = QStringLiteral("JBClientType");
    strParaID = QStringLiteral("ParentNo");
    strSelfID = QStringLiteral("TypeNo");
    strName = QStringLiteral("TypeName");
    frmTypeEdit = new TfrmClientTypEdit(this);
    // Set after the base constructor, so this caption replaces the root's text.
    suitreeRoot->setText(0, tx("客户类别", "Client Type"));
}

// ---- client levels ------------------------------------------------------------------------

TfrmClientLevelEdit::TfrmClientLevelEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmClientLevelEdit"))
{
    setWindowTitle(tx("客户等级编辑", "Client Level edit"));
    // The helper is local to the constructor; only the two edits it returns are kept.
    RecordGrid grid(pnlBody, *dtsBaseInfo);
    suiedtLevelCode = grid.edit("LevelCode", tx("级别编号", "Level code"));
    suiedtLevelName = grid.edit("LevelName", tx("级别名称", "Level name"));
}

void TfrmClientLevelEdit::IniForm()
{
    TfrmRootSet::IniForm();
    // With intEdit 1, a blank row is appended before the user types.
    if (intEdit == 1)
        dtsBaseInfo->append();
}

void TfrmClientLevelEdit::suibtSaveClick()
{
    SaveWithPattern(
        [this] { return Passes(CheckClientLevel(*dtsBaseInfo), pnlBody); },
        tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!"), suiedtLevelCode);
}

TfrmClientLevelInfo::TfrmClientLevelInfo(QWidget* parent)
    : TfrmRootBaseInfo(parent, QStringLiteral("frmClientLevelInfo"))
{
    setWindowTitle(tx("客户级别资料", "客户级别资料"));
    strMDataSQL = QStringLiteral("SQLClientLevel");
    strMTableName = QStringLiteral("JBClientLevel");
    strBTableKey = QStringLiteral("ClientLevelNo");
    setRootSetForm(new TfrmClientLevelEdit(this));
}

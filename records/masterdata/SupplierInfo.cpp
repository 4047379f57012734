/*
 * Builds the supplier windows from shared pieces. The record dialog is the partner dialog with
 * supplier columns and captions, plus credit, address and memo rows. The list is a type-tree list
 * over JBSupplier with a category tree and a code/name quick search. The picker uses the same
 * category tree. The category window edits JBSupplierType, whose nodes nest through ParentNo. The
 * list and the picker each create their own record dialog, and the category window creates its own
 * node editor.
 */
#include "records/masterdata/SupplierInfo.h"
#include "platform/ui/Text.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

HV_WINDOW(TfrmSupplierInfo, "frmSupplierInfo", WindowOpenMode::MdiChild, "frmSupplierInfo", "NJBSupplier");
HV_WINDOW(TfrmSupplierEdit, "frmSupplierEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectSupplier, "frmSelectSupplier", WindowOpenMode::Modal, "frmSupplierInfo", "");
HV_WINDOW(TfrmSupplierType, "frmSupplierType", WindowOpenMode::Modal, "frmSupplierType", "NJBSupplierType");
HV_WINDOW(TfrmSupplierTypeEdit, "frmSupplierTypeEdit", WindowOpenMode::Inner, "", "");

namespace {
// The captions pair with the PartnerCaptions fields in order: code, name, category, price-level
// prefix, opening payable and payable.
const PartnerCaptions kSupplierCaptions{"供应商编号", "Supplier code", "供应商名称", "Supplier name", "供应商类别",
                                        "Supplier type",  "进价级别",    "Purchase price ", "期初应付", "Opening payable",
                                        "应付款",         "Payable"};
} // namespace

// ---- record dialog -------------------------------------------------------------------

TfrmSupplierEdit::TfrmSupplierEdit(QWidget* owner)
    : TfrmPartnerEdit(owner, QStringLiteral("frmSupplierEdit"), kSupplierColumns, kSupplierCaptions)
{
    setWindowTitle(tx("供应商资料编辑", "Supplier Edit"));
    // These rows come through the grid the base constructor created, after the rows it already
    // built.
    grid->edit("PDayMax", tx("信用天数", "Credit days"));
    grid->edit("PAmountMax", tx("信用额度", "Credit amount"));
    grid->edit("Address", tx("地址", "Address"), true);
    grid->edit("SendAddress", tx("送货地址", "Delivery address"), true);
    grid->memo("Memo", tx("备注", "Memo"));
}

bool TfrmSupplierEdit::FormKeyDown(QKeyEvent* e)
{
    // Only the salesman box opens its picker on Return or keypad Enter. Any other key or focus
    // goes to the partner dialog's handler.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && QApplication::focusWidget() == suiedtEmployee) {
        suibtEmployee->click();
        return true;
    }
    return TfrmPartnerEdit::FormKeyDown(e);
}

// ---- list ---------------------------------------------------------------------------------

TfrmSupplierInfo::TfrmSupplierInfo(QWidget* parent) : TfrmTypeTreeInfo(parent, QStringLiteral("frmSupplierInfo"))
{
    setWindowTitle(tx("供应商资料", "Supplier"));
    strMDataSQL = QStringLiteral("SQLSupplier");
    strMTableName = QStringLiteral("JBSupplier");
    strBTableKey = QStringLiteral("SupplierNo");
    // SetTypeTree names the category table and its key, code and name columns. The picker below is
    // given the same four values, so both show the same tree.
    SetTypeTree(*this, "JBSupplierType", "SupplierTypeNo", "SupplierTypeCode", "SupplierTypeName");
    AddTypeTree("suitreeSupplierType", tx("供应商类别", "Supplier type"));
    // The quick search filters by SupplierCode or SupplierName, with one caption for each.
    AddQuickSearch(tx("供应商编号：", "Supplier code:"), tx("供应商名称：", "Supplier name:"),
                   QStringLiteral("SupplierCode"), QStringLiteral("SupplierName"));
    setRootSetForm(new TfrmSupplierEdit(this));
}

void TfrmSupplierInfo::FormShow()
{
    TfrmTypeTreeInfo::FormShow();
    // The empty entries split the menu into order and return, receipt, supplier purchase, and
    // payable groups.
    ShowReportItems(*this, {{"N90", "采购订单汇总表", "Purchase order summary"},
                            {"N91", "采购订单明细表", "Purchase order list"},
                            {"N93", "采购退回单汇总表", "Purchase return order summary"},
                            {"N94", "采购退回单明细表", "Purchase return order list"},
                            {""},
                            {"N116", "采购入库单汇总表", "Purchase bill  summary"},
                            {"N117", "采购入库单明细表", "Purchase bill  list"},
                            {""},
                            {"N172", "供应商采购汇总表", "Supplier purchase summary"},
                            {"N173", "供应商采购明细表", "Supplier purchase list"},
                            {""},
                            {"N206", "应付款汇总表", "Payable  summary"},
                            {"N207", "应付款明细表", "Payable  list"},
                            {"N253", "供应商欠款统计", "Purchase un-payment Bill "}});
}

// ---- picker ---------------------------------------------------------------------------------

TfrmSelectSupplier::TfrmSelectSupplier(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectSupplier"))
{
    setWindowTitle(tx("选择供应商", "Choose supplier"));
    strMDataSQL = QStringLiteral("SQLSelectSupplier");
    strMTableName = QStringLiteral("JBSupplier");
    strRightModuleNo = QStringLiteral("frmSupplierInfo");
    strTableKey = QStringLiteral("SupplierNo");
    strCodeFieldName = QStringLiteral("SupplierCode");
    strNameFieldName = QStringLiteral("SupplierName");
    SetTypeTree(*this, "JBSupplierType", "SupplierTypeNo", "SupplierTypeCode", "SupplierTypeName");
    // The picker's tree root gets the category caption, as the list's tree does through
    // AddTypeTree.
    suiTreeRoot->setText(0, tx("供应商类别", "Supplier type"));
    frmSRootSet = new TfrmSupplierEdit(this);
}

// ---- category tree ----------------------------------------------------------------------

TfrmSupplierTypeEdit::TfrmSupplierTypeEdit(QWidget* owner)
    : TfrmTypeEdit(owner, QStringLiteral("frmSupplierTypeEdit"))
{
    setWindowTitle(tx("供应商类别编辑", "Supplier Type Edit"));
    BindFields(QStringLiteral("SupplierTypeCode"), QStringLiteral("SupplierTypeName"));
}

TfrmSupplierType::TfrmSupplierType(QWidget* owner) : TfrmTypeBase(owner, QStringLiteral("frmSupplierType"))
{
    setWindowTitle(tx("供应商类别", "Supplier Type "));
    strTableName = QStringLiteral("JBSupplierType");
    // Categories link to their parent through ParentNo and are keyed by SupplierTypeNo, which lets
    // the tree nest.
    strParaID = QStringLiteral("ParentNo");
    strSelfID = QStringLiteral("SupplierTypeNo");
    strName = QStringLiteral("SupplierTypeName");
    // The category window creates its own node editor.
    frmTypeEdit = new TfrmSupplierTypeEdit(this);
    suitreeRoot->setText(0, tx("供应商类别", "Supplier Type"));
}

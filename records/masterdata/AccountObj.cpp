/*
 * Wires the chart-of-accounts tree to its base type tree and guards it. Before the base add, edit
 * or delete runs, the action is refused with a message: add when the current node is the root, and
 * edit or delete when the current account has SysFlag 1. The editor adds a memo field below the
 * code and name fields and binds it to Memo of the dialog's data set.
 */
#include "records/masterdata/AccountObj.h"
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "records/masterdata/AccountRules.h"
#include <QPlainTextEdit>
#include <QTreeWidget>

HV_WINDOW(TfrmAccountObj, "frmAccountObj", WindowOpenMode::Modal, "frmAccountObj", "NJBAccount");

TfrmAccountObjEdit::TfrmAccountObjEdit(QWidget* owner) : TfrmTypeEdit(owner, QStringLiteral("frmAccountObjEdit"))
{
    setWindowTitle(tx("会计科目编辑", "会计科目编辑"));
    suidbMemo = Named<QPlainTextEdit>(suiForm1, "suidbMemo");
    suidbMemo->setTabChangesFocus(true);
    // Sized for three text lines at the current font plus 12 pixels of frame.
    suidbMemo->setFixedHeight(suidbMemo->fontMetrics().lineSpacing() * 3 + 12);
    auto* form = new QFormLayout;
    FormRow(form, tx("备注", "Memo"), suidbMemo);
    // Index 1 places the memo form after the first item of the body layout.
    m_body->insertLayout(1, form);
    BindFields(QStringLiteral("TypeCode"), QStringLiteral("TypeName"));
    DataLink::bind(suidbMemo, *dtsDialog, QStringLiteral("Memo"));
}

TfrmAccountObj::TfrmAccountObj(QWidget* owner) : TfrmTypeBase(owner, QStringLiteral("frmAccountObj"))
{
    setWindowTitle(tx("会计科目", "会计科目"));
    SetEnglishLogName(QStringLiteral("Accounting Subjects"));
    strTableName = QStringLiteral("JBAccountObj");
    strParaID = QStringLiteral("ParentNo");
    strSelfID = QStringLiteral("TypeNo");
    strName = QStringLiteral("TypeName");
    frmTypeEdit = new TfrmAccountObjEdit(this);
}

bool TfrmAccountObj::refusedAsSystem(const QString& text)
{
    // An empty selection and the root are never refused here, so the base handles those cases
    // itself; only a node whose SonID is flagged as system is refused.
    QTreeWidgetItem* node = suitreeBase->currentItem();
    if (!node || node == suitreeRoot || !IsSystemAccount(NodeData(node).SonID))
        return false;
    ShowInfoMsg(text);
    return true;
}

void TfrmAccountObj::bAddExecute()
{
    // Only the root refuses; adding below any account, system or not, goes on to the base.
    if (suitreeBase->currentItem() == suitreeRoot) {
        ShowInfoMsg(tx("系统默认，不能在此增加科目", "Accounts can not be added here."));
        return;
    }
    TfrmTypeBase::bAddExecute();
}

void TfrmAccountObj::bEditExecute()
{
    if (!refusedAsSystem(tx("该科目系统默认,不能修改!", "The account comes with the system, it can not be modified!")))
        TfrmTypeBase::bEditExecute();
}

void TfrmAccountObj::bDeleteOrderExecute()
{
    if (!refusedAsSystem(tx("该科目系统默认,不能删除!", "The account comes with the system, it can not be deleted!")))
        TfrmTypeBase::bDeleteOrderExecute();
}

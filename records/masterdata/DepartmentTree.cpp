/*
 * Sets up the department category tree and its node editor. The tree uses the generic category
 * tree base with the JBDepartMent table, its parent, key and name columns, and its own editor,
 * which binds the code and name fields. The HV_WINDOW lines give each window's open mode: modal
 * for the tree and inner for the editor.
 */
#include "records/masterdata/DepartmentTree.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/Text.h"
#include <QKeyEvent>
#include <QTreeWidgetItem>

HV_WINDOW(TfrmDepartMent, "frmDepartMent", WindowOpenMode::Modal, "frmDepartMent", "NJBDepartment");
HV_WINDOW(TfrmDepartmentEdit, "frmDepartmentEdit", WindowOpenMode::Inner, "", "");

TfrmDepartmentEdit::TfrmDepartmentEdit(QWidget* owner) : TfrmTypeEdit(owner, QStringLiteral("frmDepartmentEdit"))
{
    setWindowTitle(tx("部门编辑", "Department Edit"));
    BindFields(QStringLiteral("DepartmentCode"), QStringLiteral("DepartmentName"));
}

TfrmDepartMent::TfrmDepartMent(QWidget* owner) : TfrmTypeBase(owner, QStringLiteral("frmDepartMent"))
{
    setWindowTitle(tx("部门资料", "Department"));
    strTableName = QStringLiteral("JBDepartMent");
    strParaID = QStringLiteral("ParentNo");
    strSelfID = QStringLiteral("DepartmentNo");
    strName = QStringLiteral("DepartmentName");
    frmTypeEdit = new TfrmDepartmentEdit(this);
    suitreeRoot->setText(0, tx("部门资料", "Department"));
}

bool TfrmDepartMent::FormKeyDown(QKeyEvent* e)
{
    // The base handler sees the key first. Only a key it leaves unhandled that is F2 toggles the
    // menu item; every other key returns false.
    if (TfrmTypeBase::FormKeyDown(e))
        return true;
    if (e->key() != Qt::Key_F2)
        return false;
    WindowCatalogue::toggleMainMenuItem(QStringLiteral("NDesign"));
    return true;
}

/*
 * Registers the goods-category tree window and its node editor, then fills in what the shared tree
 * base works from: the category table, its parent, key and name columns, the editor of a node, and
 * the root caption. The editor binds its code and name boxes to the category columns.
 */
#include "records/masterdata/GoodsType.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/Text.h"
#include <QTreeWidgetItem>

HV_WINDOW(TfrmGoodsType, "frmGoodsType", WindowOpenMode::Modal, "frmGoodsType", "NJBGoodsType");
HV_WINDOW(TfrmGoodsTypEdit, "frmGoodsTypEdit", WindowOpenMode::Inner, "", "");

TfrmGoodsTypEdit::TfrmGoodsTypEdit(QWidget* owner) : TfrmTypeEdit(owner, QStringLiteral("frmGoodsTypEdit"))
{
    setWindowTitle(tx("商品类别编辑", "Goods Type Edit"));
    BindFields(QStringLiteral("GoodsTypeCode"), QStringLiteral("GoodsTypeName"));
}

TfrmGoodsType::TfrmGoodsType(QWidget* owner) : TfrmTypeBase(owner, QStringLiteral("frmGoodsType"))
{
    setWindowTitle(tx("商品类别", "Goods Type"));
    strTableName = QStringLiteral("JBGoodsType");
    strParaID = QStringLiteral("ParentNo");
    strSelfID = QStringLiteral("GoodsTypeNo");
    strName = QStringLiteral("GoodsTypeName");
    frmTypeEdit = new TfrmGoodsTypEdit(this);
    suitreeRoot->setText(0, tx("商品类别", "Goods Type"));
}

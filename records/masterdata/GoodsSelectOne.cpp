#include "records/masterdata/GoodsSelectOne.h"
#include "core/WindowCatalogue.h"
#include "platform/ui/Text.h"
#include <QTreeWidgetItem>

HV_WINDOW(TfrmSelectGoodsOne, "frmSelectGoodsOne", WindowOpenMode::Inner, "frmGoodsInfo", "");

TfrmSelectGoodsOne::TfrmSelectGoodsOne(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectGoodsOne"))
{
    setWindowTitle(tx("选择商品", "Choose goods"));
    strMDataSQL = QStringLiteral("SQLSelectGoods");
    strRightModuleNo = QStringLiteral("frmGoodsInfo");
    strTableKey = QStringLiteral("GoodsNo");
    strCodeFieldName = QStringLiteral("GoodsCode");
    strNameFieldName = QStringLiteral("GoodsName");
    strTypeTableName = QStringLiteral("JBGoodsType");
    strBTypeNo = QStringLiteral("GoodsTypeNo");
    strBTypeCode = QStringLiteral("GoodsTypeCode");
    strBTypeName = QStringLiteral("GoodsTypeName");
    strParentFieldName = QStringLiteral("ParentNo");
    suiTreeRoot->setText(0, tx("商品类别", "Goods type"));
}

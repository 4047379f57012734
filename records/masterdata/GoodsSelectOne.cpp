/*
 * Sets up the single-goods picker as a TfrmSelect titled for choosing goods, with its list set up
 * by UseGoodsList.
 */
#include "records/masterdata/GoodsSelectOne.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/Text.h"
#include <QTreeWidgetItem>

HV_WINDOW(TfrmSelectGoodsOne, "frmSelectGoodsOne", WindowOpenMode::Inner, "frmGoodsInfo", "");

TfrmSelectGoodsOne::TfrmSelectGoodsOne(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectGoodsOne"))
{
    setWindowTitle(tx("选择商品", "Choose goods"));
    UseGoodsList(*this);
}

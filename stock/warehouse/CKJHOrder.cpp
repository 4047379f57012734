/*
 * Builds the purchase receipt note as a stock note on the purchase side, with supplier and
 * purchase-type labels and the names of its two kinds, and the picker that lists these notes.
 */
#include "stock/warehouse/CKJHOrder.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/Text.h"
#include "stock/warehouse/WarehouseKinds.h"

HV_WINDOW(TfrmCKJHOrder, "frmCKJHOrder", WindowOpenMode::MdiChild, "frmCKJHOrder", "NCKBuyOrder");
HV_WINDOW(TfrmSelectCKJHOrder, "frmSelectCKJHOrder", WindowOpenMode::Inner, "", "");

TfrmCKJHOrder::TfrmCKJHOrder(QWidget* parent)
    : TfrmStockNote(parent, QStringLiteral("frmCKJHOrder"),
                    {NoteSide::Purchase, "供应商", "Supplier", "入库类型", "Purchase Type", "进货收货",
                     "Purchase receiving", "进货退回", "Purchase return", "Payment account"})
{
    // The listed columns are GoodsCode, Quantity, BuyAmount, TaxAmount and Amount.
    Declare(PurchaseNoteDocument(), {"采购入库单", "Purchase Bill", QStringLiteral("frmSelectCKJHOrder"),
             {QStringLiteral("GoodsCode"), QStringLiteral("Quantity"), QStringLiteral("BuyAmount"),
              QStringLiteral("TaxAmount"), QStringLiteral("Amount")}});
}

TfrmSelectCKJHOrder::TfrmSelectCKJHOrder(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCKJHOrder"))
{
    SetPicker(tx("选择进货入库单", "Select Purchase Bill"), QStringLiteral("SQLSelectCKJH"), false);
    // The picker shows each note's OrderKind, so receipts and returns can be told apart in the
    // list.
    ShowOrderKinds(QStringLiteral("OrderKind"));
}

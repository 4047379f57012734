#include "documents/purchase/BuyReturnOrder.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "documents/purchase/PurchaseAudit.h"

HV_WINDOW(TfrmBuyReturnOrder, "frmBuyReturnOrder", WindowOpenMode::MdiChild, "frmBuyReturnOrder", "NJHReORder");

TfrmBuyReturnOrder::TfrmBuyReturnOrder(QWidget* parent)
    : TfrmBuyOrder(parent, QStringLiteral("frmBuyReturnOrder"), SettleDocument::BuyReturn,
                   tx("进货退回单", "Purchase Return"), BuyReturnDocument()),
      suidbBuyOrder(suidbSourceOrder)
{
}

void TfrmBuyReturnOrder::AmountFieldChange(Field& field) { TfrmRootOrderBill::AmountFieldChange(field); }

QStringList TfrmBuyReturnOrder::ValidationTexts() const
{
    return {tx("开单日期不能为空！", "Billing date can not be empty!"),
            tx("供应商不能为空！ ", "The supplier can not be empty!"),
            tx("清货或或货款结清时请选择仓库！", "Please choose the Warehouse when you pay for the money or Stock-in!"),
            tx("单据明细不能为空！ ", "Bill list can not be empty! "),
            tx("预付时,请选输入预付金额！ ", "Please input the advance payment When you advance the payment!"),
            tx("货款结清或预付时,请选择结算帐户！ ",
               "Please choose the payment account when you advance the payment or pay for the money! ")};
}

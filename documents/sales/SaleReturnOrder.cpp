#include "documents/sales/SaleReturnOrder.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "documents/sales/SalesAudit.h"

HV_WINDOW(TfrmSaleReturnOrder, "frmSaleReturnOrder", WindowOpenMode::MdiChild, "frmSaleReturnOrder", "NXSReOrder");

TfrmSaleReturnOrder::TfrmSaleReturnOrder(QWidget* parent)
    : TfrmSaleOrder(parent, QStringLiteral("frmSaleReturnOrder"), SettleDocument::SaleReturn,
                    tx("销售退回单", "Sales Return"), SaleReturnDocument()),
      suidbSaleOrder(suidbSourceOrder)
{
}

QStringList TfrmSaleReturnOrder::ValidationTexts() const
{
    return {tx("开单日期不能为空！", "Billing date can not be empty!"),
            tx("客户不能为空！ ", "The client can not be empty!"),
            tx("清货或或货款结清时请选择仓库！", "Please choose the Warehouse when you receive payment or Stock-out!"),
            tx("单据明细不能为空！ ", "Bill list can not be empty! "),
            tx("预收时,请选输入预付金额！ ", "Please input the Advance gathering When you advance the gathering! "),
            tx("货款结清或预收时,请选择结算帐户！ ",
               "Please choose the Gathering account when you advance the gathering or receive the money!")};
}

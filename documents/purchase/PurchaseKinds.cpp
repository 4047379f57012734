/*
 * Builds the declarations of purchase orders and returns as settled documents and hands both to
 * HV_DOCUMENT_KIND. Each declaration gives its table, window, detail query and six message pairs,
 * each pair a Chinese text followed by its English text. A function-local static means each
 * declaration is built on the first call and shared after that.
 */
#include "documents/purchase/PurchaseKinds.h"
#include "core/documents/OrderSettlement.h"

const DocumentDeclaration& BuyOrderDocument()
{
    // The six pairs come in this order: billing date, supplier, warehouse when goods or money are
    // settled, bill lines, advance amount, settlement account.
    static const DocumentDeclaration d =
        SettledDocument(SettleDocument::BuyOrder, QStringLiteral("JHOrder"), QStringLiteral("frmBuyOrder"),
                        QStringLiteral("SQLJHOrderDetail"),
                        {{"开单日期不能为空！", "Billing date can not be empty!"},
                         {"供应商不能为空！", "The supplier can not be empty!"},
                         {"清货或货款结清时请选择仓库！", "Please choose the Warehouse when you pay for the money or Stock-in!"},
                         {"单据明细不能为空！", "Bill list can not be empty!"},
                         {"预付时,请先输入预付金额！", "Please input the advance payment When you advance the payment!"},
                         {"货款结清或预付时,请选择结算帐户！ ",
                          "Please choose the payment account when you advance the payment or pay for the money! "}});
    return d;
}

const DocumentDeclaration& BuyReturnDocument()
{
    // Same six messages in the same order as the order's declaration, with the return's own table,
    // window and detail query.
    static const DocumentDeclaration d =
        SettledDocument(SettleDocument::BuyReturn, QStringLiteral("JHReOrder"), QStringLiteral("frmBuyReturnOrder"),
                        QStringLiteral("SQLJHReORderDetail"),
                        {{"开单日期不能为空！", "Billing date can not be empty!"},
                         {"供应商不能为空！ ", "The supplier can not be empty!"},
                         {"清货或或货款结清时请选择仓库！", "Please choose the Warehouse when you pay for the money or Stock-in!"},
                         {"单据明细不能为空！ ", "Bill list can not be empty! "},
                         {"预付时,请选输入预付金额！ ", "Please input the advance payment When you advance the payment!"},
                         {"货款结清或预付时,请选择结算帐户！ ",
                          "Please choose the payment account when you advance the payment or pay for the money! "}});
    return d;
}

HV_DOCUMENT_KIND(BuyOrderDocument());
HV_DOCUMENT_KIND(BuyReturnDocument());

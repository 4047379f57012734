/*
 * Builds the sales order and return declarations, each with six Chinese and English message pairs,
 * and hands both to HV_DOCUMENT_KIND. The order's post is wrapped: at Check, when
 * OrderPosting::BelowCostRefused says so, the first below-cost line stops the audit with an
 * OrderRefusal. That refusal names the goods, carries the line's row and a fixed log text, and is
 * thrown before the captured settlement runs. The return keeps SettledDocument's post as it is.
 */
#include "documents/sales/SalesKinds.h"
#include "core/documents/OrderSettlement.h"

const DocumentDeclaration& SaleOrderDocument()
{
    // The immediately invoked lambda lets the static be built from a declaration whose post is
    // replaced after SettledDocument returns. The static means this happens once per process.
    static const DocumentDeclaration d = [] {
        DocumentDeclaration order =
            SettledDocument(SettleDocument::SaleOrder, QStringLiteral("XSOrder"), QStringLiteral("frmSaleOrder"),
                            QStringLiteral("SQLXSOderDetail"),
                            {{"开单日期不能为空！", "Billing date can not be empty!"},
                             {"客户不能为空！", "The Client can not be empty!"},
                             {"清货或或货款结清时请选择仓库！", "Please choose the Warehouse when you receive payment or Stock-out!"},
                             {"单据明细不能为空！", "Bill list can not be empty!"},
                             {"预付时,请选输入预收额！", "Please input the Advance gathering When you advance the gathering!"},
                             {"货款结清或预收时,请选择结算帐户！ ",
                              "Please choose the Gathering account when you advance the gathering or receive the money! "}});
        // On the lines as stored, under the row lock: a price changed by
        // another workstation after the window read it is the one judged.
        order.post = [settle = order.post](StockOperation Operation, const QString& Module, const QString& OrderNo,
                                           DataSet& Main, DataSet& Lines) {
            // Any operation other than Check, or any setting that allows below-cost sales, passes
            // straight to the captured settlement.
            if (Operation == StockOperation::Check && OrderPosting::BelowCostRefused()) {
                const BelowCostLine line = OrderPosting(Module, Main).FirstBelowCost(Lines);
                if (line.row >= 0) {
                    // Shown with the goods; the log says the audit's reason.
                    OrderRefusal r{OrderPosting::BelowCostText(line.goodsName), false, true};
                    r.logText = QStringLiteral("不允许单价低于成本销售");
                    r.row = line.row;
                    throw r;
                }
            }
            // Runs only after the check passes, so a thrown refusal leaves this call's settlement
            // undone.
            settle(Operation, Module, OrderNo, Main, Lines);
        };
        return order;
    }();
    return d;
}

const DocumentDeclaration& SaleReturnDocument()
{
    // No below-cost check for the return: its post is SettledDocument's own.
    static const DocumentDeclaration d =
        SettledDocument(SettleDocument::SaleReturn, QStringLiteral("XSReOrder"), QStringLiteral("frmSaleReturnOrder"),
                        QStringLiteral("SQLXSReOrderDetail"),
                        {{"开单日期不能为空！", "Billing date can not be empty!"},
                         {"客户不能为空！ ", "The client can not be empty!"},
                         {"清货或或货款结清时请选择仓库！", "Please choose the Warehouse when you receive payment or Stock-out!"},
                         {"单据明细不能为空！ ", "Bill list can not be empty! "},
                         {"预收时,请选输入预付金额！ ", "Please input the Advance gathering When you advance the gathering! "},
                         {"货款结清或预收时,请选择结算帐户！ ",
                          "Please choose the Gathering account when you advance the gathering or receive the money!"}});
    return d;
}

HV_DOCUMENT_KIND(SaleOrderDocument());
HV_DOCUMENT_KIND(SaleReturnDocument());

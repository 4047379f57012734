/*
 * Registers eight inner picker windows and gives each one its caption, the stored query it lists
 * and a flag. Each constructor passes its window name to TfrmRootSelectOrder and then calls
 * SetPicker. The flag is true for the four sales-side pickers and false for the four purchasing
 * ones. The two payment pickers also have their numeric PayType column shown as type names. The
 * expense and payment windows open these pickers by the same names, for example
 * frmSelectXSExpense.
 */
#include "documents/engine/SelectOrders.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/PayTypes.h"
#include "platform/ui/Text.h"

// Each registered name must equal the name its constructor passes to the base, because the bill
// windows look pickers up by that string.
HV_WINDOW(TfrmSelectBOrder, "frmSelectBOrder", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectReBOrder, "frmSelectReBOrder", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectSOrder, "frmSelectSOrder", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectReSOrder, "frmSelectReSOrder", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectJHExpense, "frmSelectJHExpense", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectJHPay, "frmSelectJHPay", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectXSExpense, "frmSelectXSExpense", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectXSPay, "frmSelectXSPay", WindowOpenMode::Inner, "", "");

TfrmSelectBOrder::TfrmSelectBOrder(QWidget* parent) : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectBOrder"))
{
    // Purchasing pickers pass false as the last argument; every sales-side picker below passes
    // true.
    SetPicker(tx("选择进货订单", "Choose Purchase Order"), QStringLiteral("SQLSelectBOrder"), false);
}

TfrmSelectReBOrder::TfrmSelectReBOrder(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectReBOrder"))
{
    SetPicker(tx("选择进货退货单", "Choose Purchase Return"), QStringLiteral("SQLSelectBReOrder"), false);
}

TfrmSelectSOrder::TfrmSelectSOrder(QWidget* parent) : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectSOrder"))
{
    SetPicker(tx("选择销售订单", "Choose Sales Order"), QStringLiteral("SQLSelectSOrder"), true);
}

TfrmSelectReSOrder::TfrmSelectReSOrder(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectReSOrder"))
{
    SetPicker(tx("选择销售退回单", "Choose Sales Return"), QStringLiteral("SQLSelectSReOrder"), true);
}

TfrmSelectJHExpense::TfrmSelectJHExpense(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectJHExpense"))
{
    SetPicker(tx("选择进货费用单", "Choose Purchase Expense"), QStringLiteral("SQLSelectJHExpense"), false);
}

TfrmSelectJHPay::TfrmSelectJHPay(QWidget* parent) : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectJHPay"))
{
    SetPicker(tx("选择付款单", "Choose Payment"), QStringLiteral("SQLSelectJHPay"), false);
    // TfrmPayDocument stores PayType as its combo index plus one, and fills that combo from the
    // same PayTypeNames call, so both lists keep the same order.
    ShowCodesAsNames(QStringLiteral("PayType"), Numbered(PayTypeNames(false)));
}

TfrmSelectXSExpense::TfrmSelectXSExpense(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectXSExpense"))
{
    SetPicker(tx("选择销售费用单", "Choose Sales Expense"), QStringLiteral("SQLSelectXSExpense"), true);
}

TfrmSelectXSPay::TfrmSelectXSPay(QWidget* parent) : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectXSPay"))
{
    SetPicker(tx("选择销售收款单", "Choose Sales Receipt"), QStringLiteral("SQLSelectXSPay"), true);
    // The receipt picker takes the sales-side names, matching the combo of the receipt window.
    ShowCodesAsNames(QStringLiteral("PayType"), Numbered(PayTypeNames(true)));
}

/*
 * Declares three finance document windows and their three picker windows. TfrmCWDocument adds
 * department and salesman lookups to every document. TfrmCWItemDocument adds the settlement
 * account, the memo and the item-code double click for the expense and income bills. The bank
 * document instead adds a computed amount and the memo. Each document's bindings name its picker
 * by the same catalogue name registered here as an inner window.
 */
#include "records/finance/CWDocuments.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include "records/finance/FinanceKinds.h"
#include <QLineEdit>

HV_WINDOW(TfrmCWExpense, "frmCWExpense", WindowOpenMode::MdiChild, "frmCWExpense", "NCWExpense");
HV_WINDOW(TfrmCWIncome, "frmCWIncome", WindowOpenMode::MdiChild, "frmCWIncome", "NCWInCome");
HV_WINDOW(TfrmCWBank, "frmCWBank", WindowOpenMode::MdiChild, "frmCWBank", "NCWBank");
HV_WINDOW(TfrmSelectCWExpense, "frmSelectCWExpense", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectCWInCome, "frmSelectCWInCome", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectCWBank, "frmSelectCWBank", WindowOpenMode::Inner, "", "");

namespace {
// This is the line amount field of all three documents, and also the bank document's header result
// field.
const QString kAmount = QStringLiteral("Amount");
}

TfrmCWDocument::TfrmCWDocument(QWidget* parent, const QString& name, const DocumentDeclaration& document,
                               const Bindings& b)
    : TfrmRootStockOrder(parent, name)
{
    Declare(document, b);
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    suidbEmployeeName = AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));
}

TfrmCWItemDocument::TfrmCWItemDocument(QWidget* parent, const QString& name, const DocumentDeclaration& document,
                                       const Bindings& b)
    : TfrmCWDocument(parent, name, document, b)
{
    suidbRePayName = AddHeaderLookup(4, "suidbRePayName", "btSelectRePay", tx("结算帐户", "Payable Acccount"));
    AddMemo();
    // The item's code is only ever filled by its picker: a double click on
    // it picks the line's item as one on its name does.
    connect(dbgDetail, &DBGrid::cellDoubleClicked, this, [this](int, const QString& field) {
        // The field name is compared without case. A double click on the code is forwarded as a
        // double click on ExpenseName, which opens that column's picker for the line.
        if (field.compare(QLatin1String("ExpenseCode"), Qt::CaseInsensitive) == 0)
            Guarded([this] { dbgDetailDblClick(QStringLiteral("ExpenseName")); });
    });
}

// The bindings give the Chinese and English titles, the picker registered as frmSelectCWExpense,
// and the line fields. The income bill uses the same line fields, ExpenseName and Amount.
TfrmCWExpense::TfrmCWExpense(QWidget* parent)
    : TfrmCWItemDocument(parent, QStringLiteral("frmCWExpense"),
                         OtherExpenseDocument(),
                         {"其他费用单", "Other-Expense Bill", QStringLiteral("frmSelectCWExpense"),
                          {QStringLiteral("ExpenseName"), kAmount}})
{
}

TfrmCWIncome::TfrmCWIncome(QWidget* parent)
    : TfrmCWItemDocument(parent, QStringLiteral("frmCWIncome"),
                         OtherIncomeDocument(),
                         {"其他收入单", "Other-Income Bill", QStringLiteral("frmSelectCWInCome"),
                          {QStringLiteral("ExpenseName"), kAmount}})
{
}

// Bank lines take OutRePayName in place of ExpenseName. This document has no settlement-account
// lookup and no item-code double click, since it derives from TfrmCWDocument directly.
TfrmCWBank::TfrmCWBank(QWidget* parent)
    : TfrmCWDocument(parent, QStringLiteral("frmCWBank"),
                     BankDocument(),
                     {"银行存取款", "Saving & Drawing", QStringLiteral("frmSelectCWBank"),
                      {QStringLiteral("OutRePayName"), kAmount}})
{
    // The sum of the lines, worked out at every save: shown as money, never
    // typed (disabled, since entering a document makes the bound edits
    // writable).
    suidbAmount = AddHeaderResult("suidbAmount", kAmount, tx("金   额", "Amount"));
    suidbAmount->setEnabled(false);
    AddMemo();
}

TfrmSelectCWExpense::TfrmSelectCWExpense(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCWExpense"))
{
    // Each picker passes the caption, a key that names its SQL, and false. Unlike the other two,
    // the income picker sets no English log name.
    SetPicker(QStringLiteral("选择其他费用单"), QStringLiteral("SQLSelectCWExpense"), false);
    SetEnglishLogName(QStringLiteral("Choose Other-Expense Bill"));
}

TfrmSelectCWInCome::TfrmSelectCWInCome(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCWInCome"))
{
    // The window's caption is its name in both builds.
    SetPicker(QStringLiteral("frmSelectCWInCome"), QStringLiteral("SelectSQLCWIncome"), false);
}

TfrmSelectCWBank::TfrmSelectCWBank(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCWBank"))
{
    SetPicker(QStringLiteral("选择银行存取款单"), QStringLiteral("SQLSelectCWBank"), false);
    SetEnglishLogName(QStringLiteral("Choose Saving & Drawing"));
}

/*
 * Builds one window for both purchase and sales expense bills; the PaySide given by the thin
 * subclasses picks the partner lookup, the captions, the declared document and the picker used by
 * query. The expense type combo is not data-bound: choosing an item writes the stored Chinese text
 * into ExpenseType, and after every open showExpenseType maps that text back to an index while
 * m_showing stops the write-back. The settle checkbox and its account lookup sit in the bottom
 * panel, and the account is enabled only for a bill stored with CollateType 1. A new bill starts
 * unsettled with the partner-advanced kind.
 */
#include "documents/payments/ExpenseBill.h"
#include "core/windows/WindowCatalogue.h"
#include "documents/payments/PaymentForms.h"
#include "documents/payments/PaymentsKinds.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QToolButton>

// Both are MDI children; each one's query opens the picker with the matching side name.
HV_WINDOW(TfrmJHExpense, "frmJHExpense", WindowOpenMode::MdiChild, "frmJHExpense", "NJHExpense NCWJHExpense");
HV_WINDOW(TfrmXSExpense, "frmXSExpense", WindowOpenMode::MdiChild, "frmXSExpense", "NXSExpense NCWXSExpense");

namespace {
const QString kType = QStringLiteral("ExpenseType");
// The array order is the combo's item order: index i means kKinds[i] both when an item is written
// and when the stored text is shown.
const ExpenseKind kKinds[] = {ExpenseKind::TheyAdvanced, ExpenseKind::WeAdvanced, ExpenseKind::Own};
} // namespace

TfrmJHExpense::TfrmJHExpense(QWidget* parent)
    : TfrmExpenseBill(parent, QStringLiteral("frmJHExpense"), PaySide::Supplier())
{
}
TfrmXSExpense::TfrmXSExpense(QWidget* parent)
    : TfrmExpenseBill(parent, QStringLiteral("frmXSExpense"), PaySide::Client())
{
}

// m_side is a reference member, so the PaySide passed in must outlive the window.
TfrmExpenseBill::TfrmExpenseBill(QWidget* parent, const QString& name, const PaySide& side)
    : TfrmRootOrderBill(parent, name), m_side(side)
{
    const bool s = side.sales;
    const QString caption = s ? tx("销售费用单", "Sales expense bill") : tx("进货费用单", "Purchase expense bill");
    setWindowTitle(caption);
    lblTitle->setText(caption);
    DeclareDocument(ExpenseBillDocument(side));
    // The master and detail tables are both keyed by OrderNo.
    strMTableID = strDTableID = QStringLiteral("OrderNo");
    slstFieldNames = QStringList{QStringLiteral("ExpenseName"), QStringLiteral("Amount")};

    HeaderRows head(pnlMain);
    // Builds an edit and a select button bound to field, adds their box as a labelled header row,
    // and returns only the edit.
    auto lookup = [&](int tag, const char* editName, const char* buttonName, const QString& label, const QString& field) {
        const TaggedLookup l = MakeTaggedLookup(pnlMain, *dtsMain, tag, editName, buttonName, field);
        head.add(label, l.box);
        return l.edit;
    };
    // A sales bill gets the client lookup with tag 2 and a purchase bill the supplier lookup with
    // tag 1; both bind side.partnerName.
    suidbPartnerName = s ? lookup(2, "suidbClientName", "btSelectClient", tx("客户", "Client"), side.partnerName)
                         : lookup(1, "suidbSupplierName", "btSelectSupplier", tx("供应商", "Supplier"), side.partnerName);
    suidbDepartmentName =
        lookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"), QStringLiteral("DepartmentName"));
    suidbEmployeeName =
        lookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"), QStringLiteral("EmployeeName"));
    suidbExpenseType = Named<QComboBox>(pnlMain, "suidbExpenseType");
    for (ExpenseKind k : kKinds)
        suidbExpenseType->addItem(ShownExpenseText(side, k));
    // The combo starts with no item and disabled; showExpenseType, SetsuiToolar and bAddExecute
    // later set both.
    suidbExpenseType->setCurrentIndex(-1);
    suidbExpenseType->setEnabled(false);
    head.add(tx("费用类型", "Expense type"), suidbExpenseType);
    suidbMemo = Named<QLineEdit>(pnlMain, "suidbMemo");
    DataLink::bind(suidbMemo, *dtsMain, QStringLiteral("Memo"));
    head.add(tx("备注", "Memo"), suidbMemo);

    // 结款 and the settlement account it enables sit in the bottom panel.
    auto* bottom = static_cast<QHBoxLayout*>(pnlBottom->layout());
    chkCollateMoney = Named<QCheckBox>(pnlBottom, "chkCollateMoney", tx("结款", "Settle"));
    // Inserting at positions 0, 1 and 2 puts the checkbox, the account label and the account
    // lookup in that order, ahead of the panel's existing widgets.
    bottom->insertWidget(0, chkCollateMoney);
    const TaggedLookup account =
        MakeTaggedLookup(pnlBottom, *dtsMain, 4, "suidbRePayType", "btSelectRePay", QStringLiteral("RePayName"));
    suidbRePayType = account.edit;
    btSelectRePay = account.button;
    auto* label = Named<QLabel>(pnlBottom, "lblRePayType", tx("结算帐户", "Account"));
    bottom->insertWidget(1, label);
    bottom->insertLayout(2, account.box);
    // The account widgets stay disabled until an opened bill has CollateType 1.
    for (QWidget* w : std::initializer_list<QWidget*>{label, suidbRePayType, btSelectRePay})
        w->setEnabled(false);

    // Skips changes made by showExpenseType, a cleared selection (-1), a closed data set and a
    // window whose save is disabled. Choosing index 1, for example, stores
    // StoredExpenseText(WeAdvanced).
    connect(suidbExpenseType, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (m_showing || i < 0 || !dtsMain->active() || !bSave->isEnabled())
            return;
        Guarded([this, i] {
            // Puts the header into edit mode first, so that setValue has a row being edited.
            if (!dtsMain->isEditing())
                dtsMain->edit();
            dtsMain->setValue(kType, StoredExpenseText(kKinds[i]));
        });
    });
    // Replaces the afterOpen hook; the base handler is still run, from inside
    // dtsMainAfterOpenExpense.
    dtsMain->afterOpen = [this](DataSet&) { dtsMainAfterOpenExpense(); };
}

// Maps the stored text to an index. A null or blank value gives -1, while any other unknown text
// gives index 2, because KindOfExpense falls back to Own. The rollback resets m_showing on return.
void TfrmExpenseBill::showExpenseType()
{
    const QScopedValueRollback<bool> quiet(m_showing, true);
    const QVariant t = dtsMain->active() && !dtsMain->isEmpty() ? dtsMain->value(kType) : QVariant();
    int index = -1;
    if (!t.isNull() && !t.toString().trimmed().isEmpty())
        for (int i = 0; i < 3; ++i)
            if (kKinds[i] == KindOfExpense(m_side, t.toString()))
                index = i;
    suidbExpenseType->setCurrentIndex(index);
}

void TfrmExpenseBill::dtsMainAfterOpenExpense()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    showExpenseType();
    // Only CollateType exactly 1 counts as settled; an empty or closed set and a null value both
    // give false.
    const bool settle = dtsMain->active() && !dtsMain->isEmpty() && dtsMain->value("CollateType").toInt() == 1;
    // Blocks the checkbox's signals, so setting it from the stored row fires no toggle handling.
    const QSignalBlocker quiet(chkCollateMoney);
    chkCollateMoney->setChecked(settle);
    // The label is found by the object name given to it in the constructor.
    for (QWidget* w : std::initializer_list<QWidget*>{findChild<QWidget*>("lblRePayType"), suidbRePayType, btSelectRePay})
        w->setEnabled(settle);
}

void TfrmExpenseBill::SetsuiToolar(int intType)
{
    // After the base has set the toolbar, the type box and the checkbox follow whether saving is
    // possible.
    TfrmRootOrderBill::SetsuiToolar(intType);
    suidbExpenseType->setEnabled(bSave->isEnabled());
    chkCollateMoney->setEnabled(bSave->isEnabled());
}

void TfrmExpenseBill::bAddExecute()
{
    // If the base left no active header, the new-bill defaults are skipped.
    TfrmRootOrderBill::bAddExecute();
    if (!dtsMain->active())
        return;
    chkCollateMoney->setChecked(false);
    dtsMain->edit();
    // A new bill starts unsettled and partner-advanced; showExpenseType then shows index 0 without
    // writing it again.
    dtsMain->setValue(QStringLiteral("CollateType"), 0);
    dtsMain->setValue(kType, StoredExpenseText(ExpenseKind::TheyAdvanced));
    showExpenseType();
    // Both are enabled outright for a new bill, whatever bSave's state is.
    suidbExpenseType->setEnabled(true);
    chkCollateMoney->setEnabled(true);
}

void TfrmExpenseBill::bQueryExecute()
{
    TfrmRootOrderBill::bQueryExecute();
    const QString number = ChooseStoredDocument(
        this, m_side.sales ? QStringLiteral("frmSelectXSExpense") : QStringLiteral("frmSelectJHExpense"));
    // An empty number means nothing was chosen, so the open bill stays as it is.
    if (number.isEmpty())
        return;
    strMTableIDValue = number;
    RefreshOrder();
}

QWidget* TfrmExpenseBill::ControlOf(const QString& Field)
{
    // The type's box writes its column when an item is chosen.
    if (Field.compare(kType, Qt::CaseInsensitive) == 0)
        return suidbExpenseType;
    return TfrmRootOrderBill::ControlOf(Field);
}

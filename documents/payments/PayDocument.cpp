/*
 * Builds one window for supplier payments and client receipts, choosing the side's captions,
 * document and picker from the PaySide. The payment type combo is filled from PayTypeNames; its
 * index plus one is the stored PayType, written by SaveOrder and read back after each open. The
 * type decides whether the account fields are enabled (UsesAccount), whether the lines are cleared
 * (HasNoLines) and whether documents can be picked (SettlesDocuments). Lines are added by picking
 * open documents through btBBClick and PickPayLines, and auto pay spreads the header Amount over
 * the lines into NowCollated. m_typeChanging stops the change handler while code sets the combo.
 */
#include "documents/payments/PayDocument.h"
#include "core/documents/PayTypes.h"
#include "core/data/DataSetUtils.h"
#include "core/data/PubUtils.h"
#include "core/data/SameKeys.h"
#include "core/windows/WindowCatalogue.h"
#include "documents/payments/PaymentForms.h"
#include "documents/payments/PaymentsKinds.h"
#include "documents/payments/SelectPayDetail.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>
#include <QScopedValueRollback>
#include <QToolButton>
#include <memory>

HV_WINDOW(TfrmJHPay, "frmJHPay", WindowOpenMode::MdiChild, "frmJHPay", "NJHPay NCWJhPay");
HV_WINDOW(TfrmXSPay, "frmXSPay", WindowOpenMode::MdiChild, "frmXSPay", "NXSPay NCWXSPay");

namespace {
const QString kAmount = QStringLiteral("Amount");
const QString kAdjust = QStringLiteral("Adjust");
const QString kNow = QStringLiteral("NowCollated");
const QString kPayOrderNo = QStringLiteral("PayOrderNo");
// The number of blank rows added back to the lines after picking.
const int kPickedPadding = 20;
} // namespace

TfrmJHPay::TfrmJHPay(QWidget* parent) : TfrmPayDocument(parent, QStringLiteral("frmJHPay"), PaySide::Supplier()) {}
TfrmXSPay::TfrmXSPay(QWidget* parent) : TfrmPayDocument(parent, QStringLiteral("frmXSPay"), PaySide::Client()) {}

TfrmPayDocument::TfrmPayDocument(QWidget* parent, const QString& name, const PaySide& side)
    : TfrmRootOrderBill(parent, name), m_side(side)
{
    const bool s = side.sales;
    const QString caption = s ? tx("销售收款单", "Client receipt") : tx("进货付款单", "Supplier payment");
    setWindowTitle(caption);
    lblTitle->setText(caption);
    DeclareDocument(PaymentDocument(side));
    strMTableID = strDTableID = QStringLiteral("OrderNo");
    slstFieldNames = QStringList{kPayOrderNo, QStringLiteral("NeedPayAmount"), kAmount,
                                 QStringLiteral("RealPayAmount"), kNow, kAdjust};

    HeaderRows head(pnlMain);
    auto lookup = [&](int tag, const char* editName, const char* buttonName, const QString& label, const QString& field) {
        const TaggedLookup l = MakeTaggedLookup(pnlMain, *dtsMain, tag, editName, buttonName, field);
        head.add(label, l.box);
        return l;
    };
    // The lookup returns the whole TaggedLookup so that the account's button can be kept; the
    // other lookups take only the edit.
    suidbPartnerName = (s ? lookup(2, "suidbClientName", "btSelectClient", tx("客户", "Client"), side.partnerName)
                          : lookup(1, "suidbSupplierName", "btSelectSupplier", tx("供应商", "Supplier"), side.partnerName))
                           .edit;
    suidbDepartmentName =
        lookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"), QStringLiteral("DepartmentName"))
            .edit;
    suidbEmployeeName =
        lookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"), QStringLiteral("EmployeeName")).edit;
    suicmbPayType = Named<QComboBox>(pnlMain, "suicmbPayType");
    suicmbPayType->addItems(PayTypeNames(s));
    // With no item selected, payType() returns 0 until an opened row or a new bill sets the combo.
    suicmbPayType->setCurrentIndex(-1);
    suicmbPayType->setEnabled(false);
    head.add(s ? tx("收款类型", "Receipt type") : tx("付款类型", "Payment type"), suicmbPayType);
    suidbPayAmount = Named<QLineEdit>(pnlMain, "suidbPayAmount");
    DataLink::bind(suidbPayAmount, *dtsMain, kAmount);
    head.add(s ? tx("收款金额", "Receipt amount") : tx("付款金额", "Payment amount"), suidbPayAmount);
    const TaggedLookup account =
        lookup(4, "suidbRePayName", "btSelectRePay", tx("结算帐户", "Account"), QStringLiteral("RePayName"));
    suidbRePayName = account.edit;
    btSelectRePay = account.button;
    suidbMemo = Named<QLineEdit>(pnlMain, "suidbMemo");
    DataLink::bind(suidbMemo, *dtsMain, QStringLiteral("Memo"));
    head.add(tx("备注", "Memo"), suidbMemo);
    spbtAutoPay = Named<QPushButton>(pnlMain, "spbtAutoPay", s ? tx("自动收款", "Auto receive") : tx("自动付款", "Auto pay"));
    head.addBare(spbtAutoPay);

    // The bOtherB action is relabelled as document choosing; the loop makes visible the toolbar
    // action whose widget is btBB.
    bOtherB->setIconText(s ? tx("选  单", "Choose") : tx("选 单", "Choose"));
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == btBB)
            a->setVisible(true);
    connect(bOtherB, &QAction::triggered, this, [this] { GuardedAction([this] { btBBClick(); }); });
    connect(spbtAutoPay, &QPushButton::clicked, this, [this] { Guarded([this] { spbtAutoPayClick(); }); });
    // Only user changes in an editable window run the handler; changes made by code under
    // m_typeChanging are skipped.
    connect(suicmbPayType, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_typeChanging && bSave->isEnabled())
            Guarded([this] { suicmbPayTypeChange(); });
    });
    dtsMain->afterOpen = [this](DataSet&) { dtsMainAfterOpenPay(); };
}

// Index 0 gives type 1; no selection (-1) gives 0.
int TfrmPayDocument::payType() const { return suicmbPayType->currentIndex() + 1; }

void TfrmPayDocument::dtsMainAfterOpenPay()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    const QScopedValueRollback<bool> quiet(m_typeChanging, true);
    const QVariant type = dtsMain->active() && !dtsMain->isEmpty() ? dtsMain->value(QStringLiteral("PayType")) : QVariant();
    // A null PayType gives -1. A stored 3 gives index 2, and a stored 0 also gives -1.
    suicmbPayType->setCurrentIndex(type.isNull() ? -1 : type.toInt() - 1);
    suicmbPayType->setEnabled(bSave->isEnabled());
}

void TfrmPayDocument::SetsuiToolar(int intType)
{
    TfrmRootOrderBill::SetsuiToolar(intType);
    suicmbPayType->setEnabled(bSave->isEnabled());
}

void TfrmPayDocument::bAddExecute()
{
    TfrmRootOrderBill::bAddExecute();
    if (!dtsMain->active())
        return;
    {
        const QScopedValueRollback<bool> quiet(m_typeChanging, true);
        // Set quietly and then handled once directly, so the account and line rules run even when
        // the index was already Payable and no change signal fires.
        suicmbPayType->setCurrentIndex(Payable - 1);
    }
    suicmbPayTypeChange();
    suicmbPayType->setEnabled(true);
}

void TfrmPayDocument::bEditExecute()
{
    TfrmRootOrderBill::bEditExecute();
    suicmbPayType->setEnabled(bSave->isEnabled());
    // Editing an existing bill re-applies the account rule of its stored type.
    const bool account = UsesAccount(payType());
    suidbRePayName->setEnabled(account);
    btSelectRePay->setEnabled(account);
}

void TfrmPayDocument::bQueryExecute()
{
    TfrmRootOrderBill::bQueryExecute();
    const QString number =
        ChooseStoredDocument(this, m_side.sales ? QStringLiteral("frmSelectXSPay") : QStringLiteral("frmSelectJHPay"));
    if (number.isEmpty())
        return;
    strMTableIDValue = number;
    RefreshOrder();
}

void TfrmPayDocument::suicmbPayTypeChange()
{
    const int type = payType();
    const bool account = UsesAccount(type);
    suidbRePayName->setEnabled(account);
    btSelectRePay->setEnabled(account);
    // A type without an account clears RePayType, BankNo and RePayName, where those fields exist,
    // putting the header into edit mode first.
    if (!account && dtsMain->active()) {
        if (!dtsMain->isEditing())
            dtsMain->edit();
        for (const char* f : {"RePayType", "BankNo", "RePayName"})
            if (Field* field = dtsMain->findField(QString::fromLatin1(f)))
                field->setValue(QVariant());
    }
    // Types without lines empty the detail by reopening its query with a condition that matches no
    // row, which keeps the columns.
    if (HasNoLines(type) && dtsDetail->active()) {
        QString sql;
        GetDataSQL(strDDataSQL, sql);
        dtsDetail->open(sql + QStringLiteral(" where 1=2"));
    }
}

void TfrmPayDocument::btBBClick()
{
    const int type = payType();
    // A payment asks the type first; a receipt leaves the advance alone, then
    // asks the edit state before naming the types that pick nothing.
    const bool picks = SettlesDocuments(type);
    // A payment with a non-picking type, or a receipt of type Advance, returns silently; a receipt
    // of any other non-picking type goes on to the checks below.
    if (!picks && (!m_side.sales || type == Advance))
        return;
    // A read-only grid means the bill is not being edited.
    if (dbgDetail->isReadOnly()) {
        ShowErrorMsg(m_side.sales ? tx("单据不是在编辑状态，不能选择单！",
                                       "The bill is not in editor state! You can't choose Sales bill!")
                                  : tx("单据不是在编辑状态，不能选择单！",
                                       "The bill is not in editor state! You can't choose Purchase bill!"));
        return;
    }
    if (!picks) {
        // The English build says nothing here.
        if (!Build::english())
            ShowInfoMsg(QStringLiteral("非应收款不能选单！"));
        return;
    }
    const QString partner = dtsMain->value(m_side.partnerNo).toString();
    if (partner.isEmpty()) {
        ShowInfoMsg(m_side.sales ? tx("请选择客户！", "The client can not be empty!")
                                 : tx("请选择供应商！", "The supplier can not be empty!"));
        return;
    }
    // Commits and posts any pending cell edit before rows are deleted and appended.
    dbgDetail->commitEdit();
    if (dtsDetail->isEditing())
        dtsDetail->post();
    // The guard is declared after the blocker, so the 20 blank rows are added back while the
    // controls are still disabled, on every exit path.
    ControlsDisabled off(*dtsDetail);
    const auto pad = qScopeGuard([this] { AddBlankRows(*dtsDetail, kPickedPadding); });
    // Removes rows that have no PayOrderNo, so that the picked lines append after the real ones.
    DeleteBlankRows(*dtsDetail, kPayOrderNo);
    // Continues line numbering from the highest SerialNo present.
    intSeria = GetDataSetMaxValue(*dtsDetail, QStringLiteral("SerialNo"));
    // Copied store names must not start the store lookup until the lines reopen.
    if (Field* store = dtsDetail->findField(QStringLiteral("StoreName")))
        store->setOnChange(nullptr);
    DataSet picked;
    // The picked set is local and is discarded once its rows have been copied.
    PickPayLines(picked, partner);
}

void TfrmPayDocument::PickPayLines(DataSet& ReturnSet, const QString& PartnerNo)
{
    QString sql;
    GetDataSQL(strDDataSQL, sql);
    // An empty result with the detail's columns; the dialog fills it through dtsReturn.
    ReturnSet.open(sql + QStringLiteral(" where 1=2"));
    std::unique_ptr<TfrmSelectPayDetail> dialog(m_side.sales ? new TfrmSelectReciveDetail(this)
                                                             : new TfrmSelectPayDetail(this));
    dialog->SupplierNo = PartnerNo;
    dialog->dtsReturn = &ReturnSet;
    dialog->setWhereStr(QStringLiteral(" CheckFlag=1 and coalesce(RedFlag,0)<>1 and coalesce(HasRed,0)<>1 And "
                                       "abs(coalesce(NeedPayAmount,0))>abs(coalesce(PayAmount,0)+coalesce(AdjustAmount,0)) "));
    dialog->exec();
    // The dialog is destroyed before copying; ReturnSet belongs to the caller and stays open.
    dialog.reset();
    static const char* copied[] = {"PayOrderNo",  "PDOrderDate", "PDRelateOrderNo", "CollateType",   "StoreName",
                                   "PDOperator",  "PDCheckMan",  "PDCheckDate",     "PDDptNAme",     "PDEployName",
                                   "NeedPayAmount", "RealPayAmount", "NowCollated", "TableType"};
    // A document is on the lines when the server takes a line's number for
    // its number; a document picked twice at once goes in once.
    const QStringList onLines = ColumnTexts(*dtsDetail, kPayOrderNo), picked = ColumnTexts(ReturnSet, kPayOrderNo);
    const QList<int> first = KeyIndexesOf(Db(), onLines + picked, picked);
    int i = 0;
    for (ReturnSet.first(); !ReturnSet.eof(); ReturnSet.next(), ++i) {
        const QString no = ReturnSet.value(kPayOrderNo).toString();
        // The i-th picked number sits at position onLines.size()+i in the combined list, so a
        // smaller first index means an equal number came earlier. With lines ["A"] and picks
        // ["B","A"], the second pick is at 2 and its first index is 0, so it is skipped.
        if (first.value(i) < onLines.size() + i) {
            ShowInfoMsg(m_side.sales ? tx("单据《", "The bill《") + no + tx("》已选过！", "》has impoted! ")
                                     : tx("单据《", "The bill《") + no + tx("》已选过！", "》has impoted!"));
            continue;
        }
        dtsDetail->append();
        for (const char* f : copied)
            dtsDetail->setValue(QString::fromLatin1(f), ReturnSet.value(QString::fromLatin1(f)));
        // A newly picked line starts with no adjustment.
        dtsDetail->setValue(kAdjust, 0);
        dtsDetail->post();
    }
}

void TfrmPayDocument::spbtAutoPayClick()
{
    // Advance payments and bills not being edited are left alone.
    if (payType() == Advance || dbgDetail->isReadOnly())
        return;
    dbgDetail->setFocus();
    dbgDetail->commitEdit();
    if (dtsDetail->isEditing())
        dtsDetail->post();
    const double A = dtsMain->value(kAmount).toDouble();
    // A zero header amount stops here and puts focus on the amount edit.
    if (SameAmount(A, 0)) {
        ShowErrorMsg(m_side.sales ? tx("请输入收款金额", "Please input receive amount!")
                                  : tx("请输入付款金额", "Please input payment amount!"));
        suidbPayAmount->setFocus();
        return;
    }
    std::vector<OpenLine> open;
    const int noCol = dtsDetail->fieldIndex(kPayOrderNo);
    const int needCol = dtsDetail->fieldIndex(QStringLiteral("NeedPayAmount"));
    const int realCol = dtsDetail->fieldIndex(QStringLiteral("RealPayAmount"));
    // Every row is listed, including blank ones flagged false, so that the result's indexes match
    // row numbers.
    for (int r = 0; r < dtsDetail->recordCount(); ++r)
        open.push_back({!dtsDetail->valueAt(r, noCol).toString().isEmpty(), dtsDetail->valueAt(r, needCol).toDouble(),
                        dtsDetail->valueAt(r, realCol).toDouble()});
    // Only rows given a value are written to NowCollated; rows without one keep their current
    // amount.
    const auto now = AllocatePayment(open, A);
    {
        ControlsDisabled off(*dtsDetail);
        for (int r = 0; r < int(now.size()); ++r) {
            if (!now[r])
                continue;
            dtsDetail->setRecNo(r);
            dtsDetail->edit();
            dtsDetail->setValue(kNow, *now[r]);
            dtsDetail->post();
        }
        // Leaves the cursor on the first line.
        dtsDetail->first();
    }
}

QWidget* TfrmPayDocument::ControlOf(const QString& Field)
{
    // The type's box writes its column with the save.
    if (Field.compare(QStringLiteral("PayType"), Qt::CaseInsensitive) == 0)
        return suicmbPayType;
    return TfrmRootOrderBill::ControlOf(Field);
}

void TfrmPayDocument::SaveOrder(QString& ErrMsg)
{
    // An empty header gets a new row before the write. No selection stores null; otherwise the
    // index plus one is stored, all before the base save runs.
    if (dtsMain->active()) {
        if (dtsMain->isEmpty())
            dtsMain->append();
        else if (!dtsMain->isEditing())
            dtsMain->edit();
        dtsMain->setValue(QStringLiteral("PayType"), suicmbPayType->currentIndex() < 0 ? QVariant() : payType());
    }
    TfrmRootOrderBill::SaveOrder(ErrMsg);
}

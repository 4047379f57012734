/*
 * Registers and builds the settlement-account windows over JBAccountDetail: an editor, a list that
 * opens that editor, and a picker that creates its own editor. The editor takes the account-detail
 * editor and adds bank number, opening balance and a read-only current balance, each bound to
 * dtsBaseInfo. Its SaveData works inside one transaction in a fixed order: lock the record as
 * read, settle the balance from the opening balance, then let TfrmRootSet write the record. The
 * list fills its report menu after the base FormShow has run.
 */
#include "records/masterdata/RePay.h"
#include "core/data/DataModule.h"
#include "core/data/DataSetUtils.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "records/masterdata/AccountRules.h"
#include <QDoubleSpinBox>
#include <QLineEdit>

// The picker registers under the list's module name, the same name it sets as strRightModuleNo.
HV_WINDOW(TfrmRePayTypeInfo, "frmRePayTypeInfo", WindowOpenMode::NewEachTime, "frmRePayTypeInfo", "NJBPayType");
HV_WINDOW(TfrmSelectRePay, "frmSelectRePay", WindowOpenMode::Inner, "frmRePayTypeInfo", "");

// ---- the editor -------------------------------------------------------------------

TfrmRePayEdit::TfrmRePayEdit(QWidget* owner) : TfrmAccountDetailSet(owner, QStringLiteral("frmRePayEdit"))
{
    setWindowTitle(tx("结算帐户编辑", "Payment Account Edit"));
    suidbBankNo = Named<QLineEdit>(pnlBody, "suidbBankNo");
    // Inserted at index 2 of the inherited field form, not at the end; the two FormRow calls below
    // append after the existing rows.
    frmFields->insertRow(2, tx("银行帐号", "Bank Account"), suidbBankNo);
    suidbBeginAmount = FormRow(frmFields, tx("期初金额", "Opening Balance"), Named<QDoubleSpinBox>(pnlBody, "suidbBeginAmount"));
    // The opening balance is typed, not stepped: two decimals, negative amounts allowed, up to
    // ±1e12.
    suidbBeginAmount->setRange(-1e12, 1e12);
    suidbBeginAmount->setDecimals(2);
    suidbBeginAmount->setButtonSymbols(QAbstractSpinBox::NoButtons);
    suidbAmount = FormRow(frmFields, tx("当前余额", "Balance"), Named<QLineEdit>(pnlBody, "suidbAmount"));
    // The current balance can neither be typed into nor focused; only SaveData gives it a value,
    // and only when adding.
    suidbAmount->setReadOnly(true);
    suidbAmount->setFocusPolicy(Qt::NoFocus);
    DataLink::bind(suidbBankNo, *dtsBaseInfo, QStringLiteral("BankNo"));
    DataLink::bind(suidbBeginAmount, *dtsBaseInfo, QStringLiteral("BeginAmount"));
    DataLink::bind(suidbAmount, *dtsBaseInfo, QStringLiteral("Amount"));
    // A copy to go on with is a new account with no balance yet.
    NotCopiedFields << QStringLiteral("Amount");
}

void TfrmRePayEdit::SaveData()
{
    Connection& db = Db();
    // One transaction for the balance and the record: a refused record
    // leaves the balance as it was.
    Transaction t(db);
    // Before the balance moves: an account changed elsewhere since it was read is refused as it stands.
    lockAsRead();
    const QVariant begin = dtsBaseInfo->value(QStringLiteral("BeginAmount"));
    // Mode 1 is adding. EditRecord puts the row in edit before Amount is set. A null opening
    // balance starts the account at 0, not null: an opening of 250.00 gives Amount 250.00, an
    // empty one gives 0.
    if (intEdit == 1) {
        EditRecord(*dtsBaseInfo);
        dtsBaseInfo->setValue(QStringLiteral("Amount"), begin.isNull() ? QVariant(0) : begin);
    } else {
        // A saved account passes its key and the opening amount to MoveOpeningBalance on the same
        // connection, so the balance change and the record write share this transaction.
        MoveOpeningBalance(db, strKeyValue, begin);
    }
    // The commit runs only after the base write has returned, so nothing above is kept unless the
    // record itself was written.
    TfrmRootSet::SaveData();
    t.commit();
}

// ---- the list ---------------------------------------------------------------------

TfrmRePayTypeInfo::TfrmRePayTypeInfo(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmRePayTypeInfo"))
{
    setWindowTitle(tx("结算帐户", "Payment Account"));
    strMDataSQL = QStringLiteral("SQLRePayTypeInfo");
    strMTableName = QStringLiteral("JBAccountDetail");
    strBTableKey = QStringLiteral("AccSubjectNo");
    setRootSetForm(new TfrmRePayEdit(this));
}

void TfrmRePayTypeInfo::FormShow()
{
    TfrmRootBaseInfo::FormShow();
    // The empty entries split the menu into payment, receipt and cash-and-bank groups.
    WindowCatalogue::addMenuItems(
        suipopReport, {{"N106", "采购付款单汇总表", "Payment bill sumammary"}, {"N107", "采购付款单明细表", "Payment bill list"},
                       {""}, {"N112", "销售收款单汇总表", "Gathering bill summary"},
                       {"N113", "销售收款单明细表", "Gathering bill list"}, {""},
                       {"NReportBankTotal", "现金银行汇总表", "Cash && Bank summary"},
                       {"NReportBankDetail", "现金银行明细表", "Cash && Bank list"}});
    // The report button only when some report is built.
    ShowToolButton(bbtAA, !suipopReport->actions().isEmpty());
}

// ---- the picker -------------------------------------------------------------------

TfrmSelectRePay::TfrmSelectRePay(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectRePay"))
{
    setWindowTitle(tx("选择结算帐户", "Choose payment account"));
    strMDataSQL = QStringLiteral("SQLSelectRePay");
    strRightModuleNo = QStringLiteral("frmRePayTypeInfo");
    strTableKey = QStringLiteral("AccSubjectNo");
    strCodeFieldName = QStringLiteral("AccSubjectCode");
    strNameFieldName = QStringLiteral("AccSubjectName");
    strMTableName = QStringLiteral("JBAccountDetail");
    // The picker holds its own editor, separate from the one the list creates.
    frmSRootSet = new TfrmRePayEdit(this);
}

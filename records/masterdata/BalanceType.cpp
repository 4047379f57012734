/*
 * Builds the settlement-account dialog and the settlement-method list on JBAccountDetail. The code
 * and name edits are bound straight to the record. The account box is refilled from the children
 * of 货币资金 on each IniForm and is kept in step by hand: showAccount selects the item whose data
 * equals the record's TypeNo, and chooseAccount writes a picked item's TypeNo back, along with
 * TypeName when that field exists. Validate, passed to SaveWithPattern, requires all three fields.
 */
#include "records/masterdata/BalanceType.h"
#include "core/data/DataSetUtils.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "records/masterdata/AccountRules.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

HV_WINDOW(TfrmBalanceType, "frmBalanceType", WindowOpenMode::NewEachTime, "frmBalanceType", "NJBPayKind");

// ---- the settlement-account dialog -------------------------------------------

TfrmAccountDetailSet::TfrmAccountDetailSet(QWidget* owner, const QString& name) : TfrmRootSet(owner, name)
{
    frmFields = new QFormLayout(pnlBody);
    suidbAccSubjectCode =
        FormRow(frmFields, tx("帐户编号", "Account Code"), Named<QLineEdit>(pnlBody, "suidbAccSubjectCode"));
    suidbAccSubjectName =
        FormRow(frmFields, tx("帐户名称", "Account Name"), Named<QLineEdit>(pnlBody, "suidbAccSubjectName"));
    suicmbAccountObj =
        FormRow(frmFields, tx("会计科目", "Accounting Subject"), Named<QComboBox>(pnlBody, "suicmbAccountObj"));
    DataLink::bind(suidbAccSubjectCode, *dtsBaseInfo, QStringLiteral("AccSubjectCode"));
    DataLink::bind(suidbAccSubjectName, *dtsBaseInfo, QStringLiteral("AccSubjectName"));
    // activated fires only on a user's choice, not on setCurrentIndex, so showAccount selecting an
    // item never writes back into the record.
    connect(suicmbAccountObj, &QComboBox::activated, this, [this](int index) { chooseAccount(index); });
    // The box follows the record, also when keep-data copies the account.
    auto show = [this] { showAccount(); };
    // A state change, a row change and a reset each re-select the box item. The box is the
    // receiver, so these connections end when the box is destroyed.
    connect(dtsBaseInfo, &DataSet::stateChanged, suicmbAccountObj, show);
    connect(dtsBaseInfo, &DataSet::rowChanged, suicmbAccountObj, show);
    connect(dtsBaseInfo, &DataSet::reset, suicmbAccountObj, show);
    // A copy to go on with is the user's, not the system's.
    NotCopiedFields << QStringLiteral("SysFlag");
}

void TfrmAccountDetailSet::IniForm()
{
    TfrmRootSet::IniForm();
    // With intEdit 1, a blank row is appended before the box is loaded and shown.
    if (intEdit == 1)
        dtsBaseInfo->append();
    // Accounts added under 货币资金 meanwhile are offered too.
    loadAccounts();
    showAccount();
    // With intEdit 3, the account cannot be changed.
    suicmbAccountObj->setEnabled(intEdit != 3);
}

void TfrmAccountDetailSet::loadAccounts()
{
    DataSet accounts;
    OpenCashAccounts(accounts);
    suicmbAccountObj->clear();
    // Column 1 (TypeName) is the shown text and column 0 (TypeNo) is the item data, following the
    // column order of the SELECT in OpenCashAccounts.
    for (int r = 0; r < accounts.recordCount(); ++r)
        suicmbAccountObj->addItem(accounts.valueAt(r, 1).toString(), accounts.valueAt(r, 0).toString());
}

void TfrmAccountDetailSet::showAccount()
{
    const bool has = dtsBaseInfo->active() && !dtsBaseInfo->isEmpty();
    // findData returns -1 for a TypeNo that is not among the loaded children. Such a record shows
    // an empty box.
    suicmbAccountObj->setCurrentIndex(has ? suicmbAccountObj->findData(dtsBaseInfo->value(QStringLiteral("TypeNo")).toString())
                                          : -1);
}

void TfrmAccountDetailSet::chooseAccount(int index)
{
    // A choice is ignored when the index is below 0 or the record set is inactive. EditRecord puts
    // the row into editing before the values change.
    if (!dtsBaseInfo->active() || index < 0)
        return;
    EditRecord(*dtsBaseInfo);
    dtsBaseInfo->setValue(QStringLiteral("TypeNo"), suicmbAccountObj->itemData(index));
    if (dtsBaseInfo->findField(QStringLiteral("TypeName")))
        dtsBaseInfo->setValue(QStringLiteral("TypeName"), suicmbAccountObj->itemText(index));
}

bool TfrmAccountDetailSet::Validate()
{
    auto refuse = [](const QString& text, QWidget* focus) {
        ShowInfoMsg(text);
        focus->setFocus();
        return false;
    };
    if (suidbAccSubjectCode->text().trimmed().isEmpty())
        return refuse(tx("帐户编号不能为空", "The code of account can not be empty!"), suidbAccSubjectCode);
    if (suidbAccSubjectName->text().trimmed().isEmpty())
        return refuse(tx("帐户名称不能为空", "The name of account can not be empty!"), suidbAccSubjectName);
    // The check uses the selected index, not the record's TypeNo. A stored account outside 货币资金
    // therefore leaves nothing selected and blocks the save.
    if (suicmbAccountObj->currentIndex() < 0)
        return refuse(tx("会计科目不能为空", "The Type of account can not be empty!"), suicmbAccountObj);
    return true;
}

void TfrmAccountDetailSet::suibtSaveClick()
{
    SaveWithPattern([this] { return Validate(); },
                    tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!"), suidbAccSubjectCode);
}

// ---- settlement methods -------------------------------------------------------

TfrmBalanceTypeEdit::TfrmBalanceTypeEdit(QWidget* owner)
    : TfrmAccountDetailSet(owner, QStringLiteral("frmBalanceTypeEdit"))
{
    setWindowTitle(tx("结算方式编辑", "Payment method Edit"));
}

TfrmBalanceType::TfrmBalanceType(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmBalanceType"))
{
    setWindowTitle(tx("结算方式", "Payment method"));
    strMDataSQL = QStringLiteral("SQLBalanceType");
    strMTableName = QStringLiteral("JBAccountDetail");
    strBTableKey = QStringLiteral("AccSubjectNo");
    setRootSetForm(new TfrmBalanceTypeEdit(this));
}

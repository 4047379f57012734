/*
 * Implements the record dialog that suppliers and clients share. It reads column names from P and
 * captions from the PartnerCaptions it is given. The constructor builds rows through a RecordGrid
 * and connects the category and salesman buttons to pickers, which copy a key and a name into the
 * record. IniForm seeds a new record. suibtSaveClick checks the record with CheckPartner. SaveData
 * turns nulls into defaults, then locks the record in one transaction, sets or moves the balance,
 * and writes the record between the beforeWrite and afterWrite hooks.
 */
#include "records/masterdata/SupplierClientForms.h"
#include "core/data/DataModule.h"
#include "core/windows/Lookups.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Guard.h"
#include "records/masterdata/EmployeeForms.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

TfrmPartnerEdit::TfrmPartnerEdit(QWidget* owner, const QString& name, const PartnerColumns& Columns,
                                 const PartnerCaptions& C)
    : TfrmRootSet(owner, name), P(Columns)
{
    grid = new RecordGrid(pnlBody, *dtsBaseInfo);
    suiedtCode = grid->edit(P.code, tx(C.code, C.codeEn));
    suiedtName = grid->edit(P.name, tx(C.name, C.nameEn));
    suiedtType = grid->chosen(P.typeName, tx(C.type, C.typeEn), suibtType, "suibtType");
    suiedtEmployee = grid->chosen("EmployeeName", tx("业务员", "Salesman"), suibtEmployee, "suibtEmployee");
    grid->edit("LinkMan", tx("联系人", "Contact"));
    grid->edit("TelePhone", tx("电话", "Telephone"));
    grid->edit("MobilePhone", tx("手机", "Mobile"));
    grid->edit("Fax", tx("传真", "Fax"));
    grid->edit("PostNo", tx("邮编", "Post code"));
    grid->edit("Email", tx("电子邮件", "Email"));
    grid->edit("Url", tx("网址", "Web site"));
    grid->edit("BankNo", tx("开户银行", "Bank"));
    grid->edit("BankAccount", tx("银行帐号", "Bank account"));
    suicmbPriceLevel = grid->values("PriceLevel", tx("价格级别", "Price level"));
    // The data value 0 has empty text. Levels 1 to 4 follow, each caption with its number
    // appended, so the supplier caption gives "Purchase price 3" with data 3.
    suicmbPriceLevel->addItem(QString(), 0);
    for (int level = 1; level <= 4; ++level)
        suicmbPriceLevel->addItem(tx(C.price, C.priceEn) + QString::number(level), level);
    suicmbAccounType = grid->values("AccounType", tx("结算方式", "Settlement"));
    // Data 0 is receipt and data 1 is statement. IniForm preselects 0 for a new record.
    suicmbAccounType->addItem(tx("收货", "Receipt"), 0);
    suicmbAccounType->addItem(tx("月结", "Statement"), 1);
    suiedtPreAmount = grid->edit("PreAmount", tx(C.opening, C.openingEn));
    suiedtBalance = grid->edit(P.balance, tx(C.balance, C.balanceEn));
    suiedtBalance->setReadOnly(true);
    suichkStopFlag = grid->check("StopFlag", tx("停用", "Stopped"));
    NotCopiedFields = PartnerNotCopied(P);

    connect(suibtType, &QPushButton::clicked, this, [this] { Guarded([this] { suibtTypeClick(); }); });
    connect(suibtEmployee, &QPushButton::clicked, this, [this] { Guarded([this] { suibtEmployeeClick(); }); });
}

void TfrmPartnerEdit::IniForm()
{
    TfrmRootSet::IniForm();
    if (intEdit != 1)
        return;
    DataSet& rec = *dtsBaseInfo;
    // The new row gets PriceLevel 0 and AccounType 0, the first item of each combo. When
    // strTypeNOValue is set, the new record also starts in that category, with both key and name
    // filled.
    rec.append();
    rec.setValue(QStringLiteral("PriceLevel"), 0);
    rec.setValue(QStringLiteral("AccounType"), 0);
    if (!strTypeNOValue.isEmpty()) {
        rec.setValue(QString::fromLatin1(P.typeNo), strTypeNOValue);
        rec.setValue(QString::fromLatin1(P.typeName), strTypeNameValue);
    }
}

void TfrmPartnerEdit::suibtTypeClick()
{
    if (intEdit == 3 || dtsBaseInfo->isEmpty())
        return;
    QString key, name;
    // PickCategory opens the window named by P.typeTree. A false return leaves the record as it
    // is.
    if (!PickCategory(QString::fromLatin1(P.typeTree), this, key, name))
        return;
    SetRecordValue(*dtsBaseInfo, QString::fromLatin1(P.typeNo), key);
    SetRecordValue(*dtsBaseInfo, QString::fromLatin1(P.typeName), name);
}

void TfrmPartnerEdit::suibtEmployeeClick()
{
    if (intEdit == 3 || dtsBaseInfo->isEmpty())
        return;
    // No employee has an empty name: straight to the picker, salesmen only.
    DataSet chosen;
    // Only rows matching CountermanFlag=1 are offered. Both key and name are copied, and a cancel
    // or an empty choice changes nothing.
    if (!LookupEmployee(QStringLiteral("EmployeeName"), QString(), QStringLiteral("CountermanFlag=1"), chosen)
        || chosen.isEmpty())
        return;
    SetRecordValue(*dtsBaseInfo, QStringLiteral("EmployeeNo"), chosen.value(QStringLiteral("EmployeeNo")));
    SetRecordValue(*dtsBaseInfo, QStringLiteral("EmployeeName"), chosen.value(QStringLiteral("EmployeeName")));
}

void TfrmPartnerEdit::suibtSaveClick()
{
    SaveWithPattern(
        [this] { return Passes(CheckPartner(P, *dtsBaseInfo), pnlBody); },
        tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!"), suiedtCode);
}

// The base hooks do nothing; subclasses override them to add writes inside the save's transaction.
void TfrmPartnerEdit::beforeWrite(bool) {}

void TfrmPartnerEdit::afterWrite(bool) {}

void TfrmPartnerEdit::SaveData()
{
    DataSet& rec = *dtsBaseInfo;
    const bool adding = intEdit == 1;
    const QString typeNo = QString::fromLatin1(P.typeNo);
    // A category key that reads as empty text but is not null is stored as null, so the column
    // holds either a key or null.
    if (RecordText(rec, typeNo).isEmpty() && !rec.fieldByName(typeNo).isNull())
        SetRecordValue(rec, typeNo, QVariant());
    // Each of the three columns is written as 0 when null, matching the defaults IniForm gives a
    // new record.
    for (const char* zeroWhenNull : {"StopFlag", "PriceLevel", "AccounType"})
        if (rec.fieldByName(QString::fromLatin1(zeroWhenNull)).isNull())
            SetRecordValue(rec, QString::fromLatin1(zeroWhenNull), 0);
    // The opening amount is read from the record before the transaction starts, and the same value
    // is used for adding and for saving.
    const double opening = rec.fieldByName(QStringLiteral("PreAmount")).asFloat();
    Transaction t(Db());
    // Before the balance moves: a partner changed elsewhere since it was read is refused as it stands.
    lockAsRead();
    // The dialog never writes its copy of the current balance: a new
    // partner starts with its opening balance, a saved one moves by the
    // change of it, against what the database holds now.
    if (adding)
        SetRecordValue(rec, QString::fromLatin1(P.balance), opening);
    else
        SetOpeningBalance(P, strKeyValue, opening);
    // The hooks are told whether this save adds, and run on either side of the base write inside
    // the open transaction.
    beforeWrite(adding);
    TfrmRootSet::SaveData();
    afterWrite(adding);
    t.commit();
}

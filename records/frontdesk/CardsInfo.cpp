/*
 * Windows for member and stored-value cards, point-band discounts and card top-ups. Each list
 * window sets its stored SQL name, table and key and hands over its edit dialog through
 * setRootSetForm. Each edit dialog binds its boxes to dtsBaseInfo through BoundForm, appends a
 * record in IniForm when intEdit is 1, and returns from its save when intEdit is 3. The card
 * dialog shows the rate only for the fixed-discount mode and the balance only for stored-value
 * cards. The top-up dialog looks up the typed card before it saves through SaveTopUp.
 */
#include "records/frontdesk/CardsInfo.h"
#include "core/windows/Lookups.h"
#include "core/data/PubUtils.h"
#include "core/data/RecordChecks.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/DefaultBox.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/frontdesk/FrontDeskForms.h"
#include "records/frontdesk/FrontDeskRules.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

HV_WINDOW(TfrmCardsInfo, "frmCardsInfo", WindowOpenMode::MdiChild, "frmCardsInfo", "NQTCards");
// The edit dialogs register as Inner with no module of their own; below, only their list or picker
// windows create them.
HV_WINDOW(TfrmCardsInfoEdit, "frmCardsInfoEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectCards, "frmSelectCards", WindowOpenMode::Modal, "frmCardsInfo", "");
HV_WINDOW(TfrmCardDiscount, "frmCardDiscount", WindowOpenMode::MdiChild, "frmCardDiscount", "NQTPointDoscount");
HV_WINDOW(TfrmCardDiscountEdit, "frmCardDiscountEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmAddCardAmount, "frmAddCardAmount", WindowOpenMode::MdiChild, "frmAddCardAmount", "NQTCardADD");
HV_WINDOW(TfrmAddCardAmountEdit, "frmAddCardAmountEdit", WindowOpenMode::Inner, "", "");

namespace {

// The fixed-discount mode is whatever entry comes last in SalesTypes, so reordering that list
// changes which mode shows the rate box and needs a rate to save.
QString fixedDiscount() { return SalesTypes().last(); }

} // namespace

// ---- card ---------------------------------------------------------------------------------

TfrmCardsInfoEdit::TfrmCardsInfoEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmCardsInfoEdit"))
{
    setWindowTitle(tx("会员卡/储值卡编辑", "Member edit"));
    // Each binding ties a box to the named column of dtsBaseInfo, so each column string must match
    // the dataset's column exactly as spelled.
    BoundForm form(pnlBody, *dtsBaseInfo);
    suidbCardNo = form.edit("suidbCardNo", "CardsCode", tx("卡编号", "Member card ID"));
    suidbHoldName = form.edit("suidbHoldName", "HolderNAme", tx("持卡人姓名", "Holder"));
    suidbCardType = form.texts("suidbCardType", "CardType", tx("卡类型", "Card type"), CardTypes());
    suidbtDiscountType =
        form.texts("suidbtDiscountType", "SalesType", tx("优惠方式", "Concession method"), SalesTypes());
    suidbDiscount = form.edit("suidbDiscount", "Discount", tx("折扣率", "Discount(%)"));
    // The label is kept so that showByType can hide it together with the rate box.
    lblDiscount = form.label(suidbDiscount);
    suidbPassword = form.password("suidbPassword", "Password", tx("卡密码", "Password"));
    suidbSex = form.texts("suidbSex", "Sex", tx("性    别", "Sex"), Sexes());
    siudbSendDate = form.date("siudbSendDate", "SendDate", tx("发卡日期", "Issue date"));
    suidbBeginDate = form.date("suidbBeginDate", "BeginDate", tx("有效日期", "Valid date"));
    suidbBirthDate = form.date("suidbBirthDate", "BirhtDate", tx("生   日", "Birthday"));
    suidbTelePhone = form.edit("suidbTelePhone", "Telephone", tx("电  话", "Telephone"));
    suidbPostNo = form.edit("suidbPostNo", "PostNo", tx("邮  编", "Post code"));
    suidbAddress = form.edit("suidbAddress", "Address", tx("地  址", "Address"));
    suidbSendOperator = form.edit("suidbSendOperator", "SendOperator", tx("发卡人", "Issued by"));
    SelectsDefault(suidbSendOperator); // the operator given
    suidbAmount = form.edit("suidbAmount", "Amount", tx("卡内金额", "Balance"));
    lblAmount = form.label(suidbAmount);
    suidbTotalCount = form.edit("suidbTotalCount", "TotalSaleCount", tx("消费总次数", "Purchases"));
    suidbSaleTaotalAmount = form.edit("suidbSaleTaotalAmount", "TotalSaleAmount", tx("消费总金额", "Purchase amount"));
    suidbMemo = form.edit("suidbMemo", "Memo", tx("备注", "Memo"));
    suichkStop = form.check("suichkStop", "StopFlag", tx("停用", "Stopped"));
    // Top-ups and the till move the balance and the totals, never this dialog.
    for (QLineEdit* e : {suidbAmount, suidbTotalCount, suidbSaleTaotalAmount, suidbSendOperator})
        e->setReadOnly(true);
    NotCopiedFields = {QStringLiteral("Amount"),       QStringLiteral("PreAmount"),  QStringLiteral("TotalSaleCount"),
                       QStringLiteral("TotalSaleAmount"), QStringLiteral("Password"), QStringLiteral("DownLogNo"),
                       QStringLiteral("SendOperator"), QStringLiteral("CardsCode")};
    // Runs for every appended record: the issue date is the start of today, the balance and both
    // totals are zero, the issuer is the current user, the password is empty and the card is not
    // stopped. These fields have read-only boxes, so a new card cannot start with a balance.
    dtsBaseInfo->onNewRecord = [](DataSet& ds) {
        ds.setValue(QStringLiteral("SendDate"), QDate::currentDate().startOfDay());
        ds.setValue(QStringLiteral("Amount"), 0);
        ds.setValue(QStringLiteral("TotalSaleCount"), 0);
        ds.setValue(QStringLiteral("TotalSaleAmount"), 0);
        ds.setValue(QStringLiteral("SendOperator"), Ctx.CurUserName);
        ds.setValue(QStringLiteral("Password"), QString());
        ds.setValue(QStringLiteral("StopFlag"), 0);
    };
    // A change of the discount mode shows or hides boxes and may clear the rate; a change of the
    // card type only shows or hides boxes.
    connect(suidbtDiscountType, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { suidbtDiscountTypeChange(); }); });
    connect(suidbCardType, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { suidbCardTypeChange(); }); });
}

void TfrmCardsInfoEdit::IniForm()
{
    // The dialog's own statement: the list's leaves the password out.
    strBaseSQL = QStringLiteral("SELECT a.* FROM QTCards a WHERE 1=1");
    // strBaseSQL is set before the base IniForm runs so that the base uses the dialog's own
    // statement.
    TfrmRootSet::IniForm();
    if (intEdit == 1)
        dtsBaseInfo->append();
    // The links are refreshed before showByType, which reads the combo texts, so those texts
    // belong to the record just appended or loaded.
    for (DataLink* link : pnlBody->findChildren<DataLink*>())
        link->refresh();
    showByType();
}

void TfrmCardsInfoEdit::FormShow()
{
    TfrmRootSet::FormShow();
    // This runs after the base FormShow, so these boxes end up disabled whatever that call set.
    for (QLineEdit* e : {suidbSendOperator, suidbTotalCount, suidbSaleTaotalAmount})
        e->setEnabled(false);
}

void TfrmCardsInfoEdit::showByType()
{
    // For example, if SalesTypes ends with the fixed mode and that mode is chosen, the rate box
    // and its label are shown; any other mode hides both.
    const bool fixed = suidbtDiscountType->currentText() == fixedDiscount();
    suidbDiscount->setVisible(fixed);
    lblDiscount->setVisible(fixed);
    // The balance box and its label appear only when IsStoredValueCard accepts the chosen card
    // type.
    const bool stored = IsStoredValueCard(suidbCardType->currentText());
    suidbAmount->setVisible(stored);
    lblAmount->setVisible(stored);
}

void TfrmCardsInfoEdit::suidbtDiscountTypeChange()
{
    showByType();
    const QString mode = suidbtDiscountType->currentText();
    // The rate is cleared only when a non-fixed mode is chosen on an open, non-empty record that
    // holds a rate and is not in view mode; a record with no rate is left untouched.
    if (mode != fixedDiscount() && dtsBaseInfo->active() && !dtsBaseInfo->isEmpty() && intEdit != 3
        && !dtsBaseInfo->value(QStringLiteral("Discount")).isNull()) {
        // The mode first: writing the rate shows the record again.
        if (ColumnText(*dtsBaseInfo, QStringLiteral("SalesType")) != mode)
            SetColumn(*dtsBaseInfo, QStringLiteral("SalesType"), mode.isEmpty() ? QVariant() : QVariant(mode));
        SetColumn(*dtsBaseInfo, QStringLiteral("Discount"), QVariant());
        // The rate box is refreshed so that it shows the cleared value at once.
        if (DataLink* link = DataLink::of(suidbDiscount))
            link->refresh();
    }
}

void TfrmCardsInfoEdit::suidbCardTypeChange()
{
    // In view mode a change of the card type does not re-show the boxes, but a change of the
    // discount mode still does.
    if (intEdit != 3)
        showByType();
}

void TfrmCardsInfoEdit::SaveData()
{
    const bool adding = intEdit == 1;
    DataSet& r = *dtsBaseInfo;
    {
        // The transaction covers the post, the lock, the write and the version; recordWritten runs
        // only after the scope has closed.
        Transaction t(Db());
        // Posting first makes valueAt read the edited card number rather than the value it had
        // before the edit.
        if (r.isEditing())
            r.post();
        const int code = r.fieldIndex(QStringLiteral("CardsCode"));
        const QVariant number = r.valueAt(r.recNo(), code);
        // A new number waits for the card's top-ups and the till's sales to the card.
        if (!adding && number.toString() != r.originalValueAt(r.recNo(), code).toString())
            LockCardForNewNumber(Db(), r.value(strTableKey).toString(), number.toString());
        writeRecord(true);
        keepWrittenVersion();
        t.commit();
    }
    recordWritten(adding);
}

void TfrmCardsInfoEdit::suibtSaveClick()
{
    if (intEdit == 3)
        return;
    SaveWithPattern(
        [this] {
            DataSet& r = *dtsBaseInfo;
            // The checks run in order: card number, card type, mode, the start date, the rate for
            // the fixed mode, then any other value refusal. The first one to fail stops the save
            // and focuses its box.
            if (ColumnText(r, QStringLiteral("CardsCode")).isEmpty())
                return Refuse(tx("卡编号不能为空", "The Member card ID can not be empty!"), suidbCardNo);
            if (ColumnText(r, QStringLiteral("CardType")).isEmpty())
                return Refuse(tx("卡类型不能为空", "The Card type can not be empty!"), suidbCardType);
            if (ColumnText(r, QStringLiteral("SalesType")).isEmpty())
                return Refuse(tx("优惠方式不能为空", "The Concession method can not be empty!"), suidbtDiscountType);
            // CheckCardValues runs once. Its refusal on BeginDate is reported before the rate
            // check, and any other refusal is reported after it, on the mode box.
            const RecordRefusal values = CheckCardValues(r);
            if (values.column == QLatin1String("BeginDate"))
                return Refuse(values.message, suidbBeginDate);
            if (ColumnText(r, QStringLiteral("SalesType")) == fixedDiscount()
                && ColumnText(r, QStringLiteral("Discount")).isEmpty())
                return Refuse(tx("折扣率不能为空！", "The Discount(%) can not be empty!"), suidbDiscount);
            if (values.refused())
                return Refuse(values.message, suidbtDiscountType);
            return true;
        },
        tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!"), suidbCardNo, [this] {
            try {
                TfrmRootSet::suibtSaveClick();
            } catch (const DbError& e) {
                // The pattern's failure message gives the reason in the operator's words.
                const QString refused = CardRefusal(e);
                // When CardRefusal finds no wording for the error, the original DbError is
                // rethrown unchanged.
                if (refused.isEmpty())
                    throw;
                // Otherwise it is rethrown as a std::runtime_error that carries the mapped text.
                throw std::runtime_error(refused.toStdString());
            }
        });
}

TfrmCardsInfo::TfrmCardsInfo(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmCardsInfo"))
{
    setWindowTitle(tx("会员卡/储值卡资料", "Member management"));
    strMDataSQL = QStringLiteral("SQLCards");
    strMTableName = QStringLiteral("QTCards");
    strBTableKey = QStringLiteral("CardNo");
    // The birthday reminder's hand-over opens the list on its card, once.
    if (!Ctx.PassedQueryStr.isEmpty() && Ctx.PassedQueryTarget == QLatin1String("frmCardsInfo")) {
        // The condition is appended with " And " to the list's strWhere. Clearing both context
        // fields means no later list picks up the condition.
        strWhere += QStringLiteral(" And ") + Ctx.PassedQueryStr;
        Ctx.PassedQueryStr.clear();
        Ctx.PassedQueryTarget.clear();
    }
    // The edit dialog is created with the list as its owner.
    setRootSetForm(new TfrmCardsInfoEdit(this));
}

TfrmSelectCards::TfrmSelectCards(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectCards"))
{
    setWindowTitle(tx("选择会员卡/储值卡", "Choose member cards"));
    strMDataSQL = QStringLiteral("SQLSelectCards");
    strMTableName = QStringLiteral("QTCards");
    strRightModuleNo = QStringLiteral("frmCardsInfo");
    strTableKey = QStringLiteral("CardNo");
    // The picker matches typed text against the card number and shows the holder as the name; its
    // own edit dialog lets cards be edited from inside the picker.
    strCodeFieldName = QStringLiteral("CardsCode");
    strNameFieldName = QStringLiteral("HolderNAme");
    frmSRootSet = new TfrmCardsInfoEdit(this);
}

// ---- point bands ---------------------------------------------------------------------------------

TfrmCardDiscountEdit::TfrmCardDiscountEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmCardDiscountEdit"))
{
    setWindowTitle(tx("累计积分折扣编辑", "The member's discount setting edit"));
    BoundForm form(pnlBody, *dtsBaseInfo);
    suidbDownAmount = form.edit("suidbDownAmount", "DownAmount", tx("积分下限", "Down-limit"));
    suidbUpAmount = form.edit("suidbUpAmount", "UpAmount", tx("积分上限", "Upper-limit"));
    suidbDiscount = form.edit("suidbDiscount", "Discount", tx("折扣率(%)", "Discount(%)"));
}

void TfrmCardDiscountEdit::IniForm()
{
    TfrmRootSet::IniForm();
    // An appended record exists only when adding; in edit and view mode the dialog works on the
    // current row.
    if (intEdit == 1)
        dtsBaseInfo->append();
}

void TfrmCardDiscountEdit::suibtSaveClick()
{
    SaveWithPattern(
        [this] {
            DataSet& r = *dtsBaseInfo;
            // All three values are required, and the rate must be above zero, so a rate of 0 or -5
            // is refused.
            if (ColumnText(r, QStringLiteral("DownAmount")).isEmpty())
                return Refuse(tx("积分下限不能为空！", "The down-limit of consumption can not be empty!"), suidbDownAmount);
            if (ColumnText(r, QStringLiteral("UpAmount")).isEmpty())
                return Refuse(tx("积分上限不能为空！", "The upper - limit of consumption can not be empty!"), suidbUpAmount);
            if (ColumnText(r, QStringLiteral("Discount")).isEmpty())
                return Refuse(tx("折扣不能为空！", "The discount rate can not be empty!"), suidbDiscount);
            if (r.value(QStringLiteral("Discount")).toDouble() <= 0)
                return Refuse(tx("折扣率必须大于0！", "The discount rate must larger than zero!"), suidbDiscount);
            return true;
        },
        tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!"), suidbDownAmount);
}

TfrmCardDiscount::TfrmCardDiscount(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmCardDiscount"))
{
    setWindowTitle(tx("累计积分折扣设置", "The member's discount setting"));
    strMDataSQL = QStringLiteral("SQLCardDiscount");
    strMTableName = QStringLiteral("QTCardDiscount");
    // Point bands are keyed by IntegralNo.
    strBTableKey = QStringLiteral("IntegralNo");
    setRootSetForm(new TfrmCardDiscountEdit(this));
}

// ---- top-ups ---------------------------------------------------------------------------------

TfrmAddCardAmountEdit::TfrmAddCardAmountEdit(QWidget* owner)
    : TfrmRootSet(owner, QStringLiteral("frmAddCardAmountEdit"))
{
    setWindowTitle(tx("储值卡冲值编辑", "Add money to member card"));
    BoundForm form(pnlBody, *dtsBaseInfo);
    suidbCardsCode = form.edit("suidbCardsCode", "CardsCode", tx("卡编号", "Member card ID"));
    btSelectCard = form.button("btSelectCard", QStringLiteral("......."));
    suidbEndAmount = form.edit("suidbEndAmount", "EndAmount", tx("上次卡余额", "Last balance"));
    suidbAddAmount = form.edit("suidbAddAmount", "Amount", tx("冲值金额", "Added value"));
    suidbAddDate = form.date("suidbAddDate", "AddDate", tx("冲值日期", "Date"));
    suidbOperator = form.edit("suidbOperator", "Operator", tx("经手人", "Operator"));
    // The operator given: another one typed replaces him.
    SelectsDefault(suidbOperator);
    // The last balance is filled only by the card look-up and by the save, never by typing.
    suidbEndAmount->setReadOnly(true);
    // Clicked, it looks up without taking the focus; Tab goes on to the boxes.
    btSelectCard->setFocusPolicy(Qt::NoFocus);
    // The filter on the card number box drives the look-up when focus leaves the box.
    suidbCardsCode->installEventFilter(this);
    // Each new top-up starts dated the start of today and handled by the current user.
    dtsBaseInfo->onNewRecord = [](DataSet& ds) {
        ds.setValue(QStringLiteral("AddDate"), QDate::currentDate().startOfDay());
        ds.setValue(QStringLiteral("Operator"), Ctx.CurUserName);
    };
    connect(btSelectCard, &QPushButton::clicked, this, [this] { Guarded([this] { btSelectCardClick(); }); });
}

void TfrmAddCardAmountEdit::IniForm()
{
    TfrmRootSet::IniForm();
    if (intEdit == 1)
        dtsBaseInfo->append();
    // When adding, both the old amount and the looked-up card start empty. When editing, they come
    // from the stored row, so leaving an unchanged card number does not look it up again.
    fltOldAmount = intEdit == 1 ? 0 : dtsBaseInfo->value(QStringLiteral("Amount")).toDouble();
    m_lookedUp = intEdit == 1 ? QString() : ColumnText(*dtsBaseInfo, QStringLiteral("CardsCode"));
}

void TfrmAddCardAmountEdit::btSelectCardClick()
{
    if (intEdit == 3 || dtsBaseInfo->isEmpty())
        return;
    // The flag is static, so it is shared by every top-up dialog. It stops the nested call that
    // occurs when the picker takes the focus and the box's FocusOut fires the look-up again.
    static bool looking = false; // the picker takes the focus from the box
    if (looking)
        return;
    looking = true;
    // The destructor clears the flag on every exit from the method, including an exception thrown
    // by the look-up.
    struct Reset {
        ~Reset() { looking = false; }
    } reset;
    DataSet card;
    // The look-up searches only stored-value cards, and a card counts as found only when the call
    // succeeds and returns a row.
    const bool found = LookupCards(QStringLiteral("CardsCode"), suidbCardsCode->text(), StoredValueCardWhere(), card)
                       && !card.isEmpty();
    // When no card is found, the card number, the last balance and the remembered code are all
    // cleared. For example, after typing "123" and cancelling, the box is empty and a save is
    // refused for the missing card number.
    m_lookedUp = found ? card.value(QStringLiteral("CardsCode")).toString() : QString();
    SetColumn(*dtsBaseInfo, QStringLiteral("CardsCode"), found ? card.value(QStringLiteral("CardsCode")) : QVariant());
    SetColumn(*dtsBaseInfo, QStringLiteral("EndAmount"), found ? card.value(QStringLiteral("Amount")) : QVariant());
    for (QLineEdit* e : {suidbCardsCode, suidbEndAmount})
        if (DataLink* link = DataLink::of(e))
            link->refresh();
}

bool TfrmAddCardAmountEdit::FormKeyDown(QKeyEvent* e)
{
    // Return or Enter in the card box runs the look-up and consumes the key, so the key does
    // nothing else in the dialog.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && QApplication::focusWidget() == suidbCardsCode) {
        Guarded([this] { btSelectCardClick(); });
        return true;
    }
    return TfrmRootSet::FormKeyDown(e);
}

bool TfrmAddCardAmountEdit::typedOtherCard() const
{
    const QString typed = suidbCardsCode->text().trimmed();
    // For example, with "C01" looked up, typing " C01 " gives false because the text is trimmed,
    // and typing "C02" gives true.
    return !typed.isEmpty() && typed != m_lookedUp;
}

bool TfrmAddCardAmountEdit::eventFilter(QObject* o, QEvent* e)
{
    // Leaving a typed card number for another box of the dialog looks it
    // up; not for the buttons (the save looks it up itself, cancelling
    // wants no picker), nor when the dialog goes away.
    if (o == suidbCardsCode && e->type() == QEvent::FocusOut && isVisible() && intEdit != 3
        && QApplication::activeModalWidget() == this && typedOtherCard()) {
        // During FocusOut the focus widget is the one receiving focus. The look-up runs only when
        // that widget lies inside the dialog's body, not on its buttons.
        QWidget* to = QApplication::focusWidget();
        if (to && to != suidbCardsCode && pnlBody->isAncestorOf(to))
            Guarded([this] { btSelectCardClick(); });
    }
    // The event is always passed on to the base filter, never consumed here.
    return TfrmRootSet::eventFilter(o, e);
}

void TfrmAddCardAmountEdit::SaveData()
{
    DataSet& r = *dtsBaseInfo;
    const bool adding = intEdit == 1;
    // When adding, both the key and the read version are empty; when editing, the row carries the
    // record's key and the version that was read.
    TopUp row{adding ? QString() : strKeyValue, ColumnText(r, QStringLiteral("CardsCode")),
              r.value(QStringLiteral("Amount")).toDouble(), r.value(QStringLiteral("AddDate")).toDateTime(),
              ColumnText(r, QStringLiteral("Operator")), adding ? QString() : ReadVersion()};
    // SaveTopUp returns the card's balance, which becomes the last balance. It also fills the
    // row's written version and top-up number, which are read back after the call.
    const QVariant found = SaveTopUp(Db(), row);
    keepWrittenVersion(row.writtenVersion);
    // The key and the balance are written into the dataset before the post, so the record holds
    // both once the save is done.
    SetColumn(r, strTableKey, row.addCardNo);
    SetColumn(r, QStringLiteral("EndAmount"), found);
    r.post();
    recordWritten(adding);
}

void TfrmAddCardAmountEdit::suibtSaveClick()
{
    if (intEdit == 3)
        return;
    DataSet& r = *dtsBaseInfo;
    // A number typed since the last look-up (F5 saves from the box) is looked up first.
    if (typedOtherCard())
        btSelectCardClick();
    if (ColumnText(r, QStringLiteral("CardsCode")).isEmpty()) {
        Refuse(tx("卡号不能为空", "The number of the member card can not be empty!"), suidbCardsCode);
        return;
    }
    // A missing amount, 0 or -10 are all refused; only a positive amount is saved.
    if (ColumnText(r, QStringLiteral("Amount")).isEmpty() || r.value(QStringLiteral("Amount")).toDouble() <= 0) {
        Refuse(tx("冲值金额不能为空且必须大于0！", "Added value can not be 0!"), suidbAddAmount);
        return;
    }
    try {
        SaveData();
    } catch (const std::exception& e) {
        // A lost session is rethrown before anything else. Any other error is shown with the
        // reason from TopUpFailure, and the record returns to edit mode so the operator can
        // correct it.
        RethrowIfSessionLost(e);
        ShowErrorMsg(tx("冲值失败!", "Adding  money has failed!") + TopUpFailure(e));
        if (!r.isEmpty() && !r.isEditing())
            r.edit();
        return;
    }
    ShowInfoMsg(tx("冲值成功", "Adding  money has succeeded!"));
    // When continuing, a fresh record is appended and the old amount and remembered card are
    // reset, so the first number typed into the new record is looked up.
    if (suichkContinue->isChecked()) {
        AddData();
        fltOldAmount = 0;
        m_lookedUp.clear();
        suidbCardsCode->setFocus();
    } else {
        Close();
    }
}

TfrmAddCardAmount::TfrmAddCardAmount(QWidget* parent) : TfrmFrontDeskList(parent, QStringLiteral("frmAddCardAmount"))
{
    setWindowTitle(tx("储值卡冲值", "Add money to member card"));
    strMDataSQL = QStringLiteral("SQLQTAddCardAmount");
    strMTableName = QStringLiteral("QTADDCardAmount");
    // Top-ups are keyed by AddCardNo.
    strBTableKey = QStringLiteral("AddCardNo");
    setRootSetForm(new TfrmAddCardAmountEdit(this));
}

void TfrmAddCardAmount::bDeleteOrderExecute()
{
    // Each selected key is deleted through DeleteTopUp. A failure is reported with the given
    // prefix followed by TopUpFailure's reason.
    deleteRow([](const QString& key) { DeleteTopUp(Db(), key); },
              tx("删除失败，原因：", "Deleting has failed, reason: "), TopUpFailure);
}

/*
 * Builds the cashier record dialog, the cashier list and the cashier picker on top of the shared
 * root-set, list and select windows. The dialog binds its boxes to dtsBaseInfo through BoundForm
 * and keeps the bonus basis radios and the PremiumType column in step both ways. The till rights
 * are a grid of check boxes that are not bound; they are read from and written to QTCashierRight
 * directly. Saving writes the record and its rights in one transaction. The list and the picker
 * each own a TfrmCashierEdit for adding and editing, and intEdit decides its mode: 1 adds, 3 only
 * views.
 */
#include "records/frontdesk/CashierInfo.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/frontdesk/FrontDeskForms.h"
#include "records/frontdesk/FrontDeskRules.h"
#include "records/frontdesk/ShopInfo.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

HV_WINDOW(TfrmCashierInfo, "frmCashierInfo", WindowOpenMode::MdiChild, "frmCashierInfo", "NQTCahier");
HV_WINDOW(TfrmCashierEdit, "frmCashierEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectCashier, "frmSelectCashier", WindowOpenMode::Modal, "frmCashierInfo", "");

TfrmCashierEdit::TfrmCashierEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmCashierEdit"))
{
    setWindowTitle(tx("收银员资料编辑", "Cashier edit"));
    BoundForm form(pnlBody, *dtsBaseInfo);
    suidbCashierCode = form.edit("suidbCashierCode", "CashierCode", tx("收银员代码", "Cashier code"));
    suidbCashierName = form.edit("suidbCashierName", "CashierName", tx("收银员名称", "Cashier name"));
    suidbShop = form.lookup("suidbShop", "ShopNo", tx("所属零售店", "Shop"));
    btStoreName = form.button("btStoreName", tx("新增", "New"));
    suidbPassword = form.password("suidbPassword", "Password", tx("收银员密码", "Password"));
    suidbPremiumRate = form.edit("suidbPremiumRate", "PremiumRate", tx("奖金率(%)", "Bonus rate(%)"));

    suiDBRadioGroup1 = Named<QGroupBox>(pnlBody, "suiDBRadioGroup1", tx("奖金 依据", "Bonus basis"));
    auto* radios = new QHBoxLayout(suiDBRadioGroup1);
    rbPremium0 = Named<QRadioButton>(suiDBRadioGroup1, "rbPremium0", PremiumTypes().value(0));
    rbPremium1 = Named<QRadioButton>(suiDBRadioGroup1, "rbPremium1", PremiumTypes().value(1));
    radios->addWidget(rbPremium0);
    radios->addWidget(rbPremium1);
    radios->addStretch(1);
    form.wide(suiDBRadioGroup1);
    // Value 0 wires rbPremium0 and value 1 wires rbPremium1. A ticked radio writes its number into
    // PremiumType only when the record is open, has a row and holds another value, so ticking the
    // radio that already matches never puts the record into editing.
    for (int value : {0, 1})
        connect(value ? rbPremium1 : rbPremium0, &QRadioButton::toggled, this, [this, value](bool on) {
            if (on && dtsBaseInfo->active() && !dtsBaseInfo->isEmpty()
                && dtsBaseInfo->value(QStringLiteral("PremiumType")) != QVariant(value))
                SetColumn(*dtsBaseInfo, QStringLiteral("PremiumType"), value);
        });

    suigrpRight = Named<QGroupBox>(pnlBody, "suigrpRight", tx("收银员权限设置", "Authorization"));
    auto* grid = new QGridLayout(suigrpRight);
    int i = 0;
    // One box per right, four to a row, in the order CashierRights lists them. Each box carries
    // its RightID as a property, and tickedRights and IniForm read that property rather than the
    // box's place. With 20 rights the boxes fill rows 0 to 4.
    for (const CashierRight& r : CashierRights()) {
        auto* box = new QCheckBox(QString::fromUtf8(Build::english() ? r.en : r.zh), suigrpRight);
        box->setObjectName(QString::fromLatin1(r.control));
        box->setProperty("RightID", r.id);
        grid->addWidget(box, i / 4, i % 4);
        rightBoxes << box;
        ++i;
    }
    auto* buttons = new QHBoxLayout;
    SpeedButton1 = Named<QPushButton>(suigrpRight, "SpeedButton1", tx("全选", "Choose all"));
    SpeedButton2 = Named<QPushButton>(suigrpRight, "SpeedButton2", tx("全清", "Clear all"));
    for (QPushButton* b : {SpeedButton1, SpeedButton2}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    // (i + 3) / 4 is the first row after the boxes: with 20 boxes, 23 / 4 = 5, so the buttons span
    // all four columns of row 5.
    grid->addLayout(buttons, (i + 3) / 4, 0, 1, 4);
    form.wide(suigrpRight);

    NotCopiedFields = {QStringLiteral("Password")};
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { Guarded([this] { SpeedButton2Click(); }); });
    connect(btStoreName, &QPushButton::clicked, this, [this] { Guarded([this] { btStoreNameClick(); }); });
}

void TfrmCashierEdit::loadShops()
{
    FillLookup(suidbShop, QStringLiteral("SELECT * FROM QTShop ORDER BY ShopNo"), QStringLiteral("ShopNo"),
               QStringLiteral("ShopName"));
}

void TfrmCashierEdit::showPremium()
{
    // Anything but a stored 1 shows the gross basis, and so does an inactive or empty record or a
    // null column.
    const bool net = dtsBaseInfo->active() && !dtsBaseInfo->isEmpty()
                     && dtsBaseInfo->value(QStringLiteral("PremiumType")).toInt() == 1;
    // Signals are blocked so that setting the radios does not run the toggled handlers and write
    // PremiumType back into the record.
    const QSignalBlocker b0(rbPremium0), b1(rbPremium1);
    rbPremium0->setChecked(!net);
    rbPremium1->setChecked(net);
}

void TfrmCashierEdit::IniForm()
{
    // The dialog's own statement: the list's leaves the password out.
    strBaseSQL = QStringLiteral("SELECT a.* FROM QTCashier a WHERE 1=1");
    TfrmRootSet::IniForm();
    // The boxes are cleared first so ticks from the cashier shown before never carry over. An
    // added cashier starts with no rights and PremiumType 0.
    for (QCheckBox* box : rightBoxes)
        box->setChecked(false);
    if (intEdit == 1) {
        dtsBaseInfo->append();
        dtsBaseInfo->setValue(QStringLiteral("PremiumType"), 0);
    } else if (!strKeyValue.isEmpty()) {
        // The rights come from the connection by key, not from the bound record.
        const QList<int> held = ReadCashierRights(Db(), strKeyValue);
        for (QCheckBox* box : rightBoxes)
            box->setChecked(held.contains(box->property("RightID").toInt()));
    }
    // The shops are loaded after the record is open, because FillLookup refreshes the box's link
    // so that it shows the record's ShopNo.
    loadShops();
    showPremium();
}

void TfrmCashierEdit::FormShow()
{
    TfrmRootSet::FormShow();
    // In view mode (intEdit 3) the radio group, the select-all and clear-all buttons and the
    // new-shop button are disabled. Their click handlers also return early in that mode.
    const bool view = intEdit == 3;
    for (QWidget* w : {static_cast<QWidget*>(suiDBRadioGroup1), static_cast<QWidget*>(SpeedButton1),
                       static_cast<QWidget*>(SpeedButton2), static_cast<QWidget*>(btStoreName)})
        w->setEnabled(!view);
}

void TfrmCashierEdit::SpeedButton1Click()
{
    if (intEdit == 3)
        return;
    for (QCheckBox* box : rightBoxes)
        box->setChecked(true);
}

void TfrmCashierEdit::SpeedButton2Click()
{
    if (intEdit == 3)
        return;
    for (QCheckBox* box : rightBoxes)
        box->setChecked(false);
}

void TfrmCashierEdit::btStoreNameClick()
{
    if (intEdit == 3)
        return;
    // After a shop is added through its own dialog, the list is reloaded. The record then gets the
    // ShopNo that sorts last in QTShop, and the box's link is refreshed to show it. Nothing is set
    // when the record has no row.
    AddThroughDialog(this, "frmShopInfoEdit", "QTShop", "ShopNo", "SQLShopInfo");
    loadShops();
    const QVariant last = Db().scalar(QStringLiteral("SELECT ShopNo FROM QTShop ORDER BY ShopNo DESC LIMIT 1"));
    if (last.isValid() && !dtsBaseInfo->isEmpty()) {
        SetColumn(*dtsBaseInfo, QStringLiteral("ShopNo"), last);
        if (DataLink* link = DataLink::of(suidbShop))
            link->refresh();
    }
}

QList<int> TfrmCashierEdit::tickedRights() const
{
    QList<int> ids;
    for (const QCheckBox* box : rightBoxes)
        if (box->isChecked())
            ids << box->property("RightID").toInt();
    return ids;
}

void TfrmCashierEdit::SaveData()
{
    const bool adding = intEdit == 1;
    {
        Transaction t(Db());
        writeRecord(true);
        // The key is read from dtsBaseInfo after writeRecord, and the rights are replaced inside
        // the same transaction, so a failure in either step leaves neither written.
        WriteCashierRights(Db(), dtsBaseInfo->value(strTableKey).toString(), tickedRights());
        keepWrittenVersion();
        t.commit();
    }
    // recordWritten runs only after the commit, outside the block. It is told whether this save
    // was an add, a fact taken before anything was written.
    recordWritten(adding);
}

void TfrmCashierEdit::AddData()
{
    TfrmRootSet::AddData();
    for (QCheckBox* box : rightBoxes)
        box->setChecked(false);
    loadShops();
    showPremium();
}

void TfrmCashierEdit::suibtSaveClick()
{
    const QString failed =
        tx("保存失败，已存在相同编号", "Saving the data has failed , The same code and bar code and name exists .");
    SaveWithPattern(
        [this] {
            const std::vector<RequiredField> required{
                {"CashierCode", tx("收银员代码不能为空!", "The code can not be empty!!")},
                {"CashierName", tx("收银员名称不能为空!", "The name can not empty!")},
                {"Password", tx("密码不能为空!", "The password can not be empty!")},
                {"ShopNo", tx("零售店不能为空!", "The shop can not be empty!!")},
            };
            // required and boxes are parallel arrays, and the pointer difference is the index: a
            // missing Password, the third entry at index 2, focuses suidbPassword. Only the first
            // gap in listed order is reported. ColumnText trims, so a value of spaces counts as
            // missing.
            const RequiredField* missing = FirstMissing(*dtsBaseInfo, required);
            if (!missing)
                return true;
            ShowInfoMsg(missing->message);
            QWidget* boxes[] = {suidbCashierCode, suidbCashierName, suidbPassword, suidbShop};
            boxes[missing - required.data()]->setFocus();
            return false;
        },
        failed, suidbCashierCode,
        [this, failed] {
            // A database error shows the fixed same-code message and focuses the code box. A lost
            // session goes up as is; any other error ends the save with SaveStopped.
            try {
                TfrmRootSet::suibtSaveClick();
            } catch (const DbError& e) {
                // Whatever failed (record or rights), nothing of the save stays.
                ShowErrorMsg(failed);
                suidbCashierCode->setFocus();
                RethrowIfSessionLost(e);
                throw SaveStopped();
            }
        });
}

// ---- list ---------------------------------------------------------------------------------

TfrmCashierInfo::TfrmCashierInfo(QWidget* parent) : TfrmFrontDeskList(parent, QStringLiteral("frmCashierInfo"))
{
    setWindowTitle(tx("收银员资料", "Cashier data"));
    strMDataSQL = QStringLiteral("SQLCashier");
    strMTableName = QStringLiteral("QTCashier");
    strBTableKey = QStringLiteral("CashierNo");
    // The bonus basis reads as the dialog words it, not as its stored 0 or 1.
    ShowCodesAsNames(QStringLiteral("PremiumType"), {{QStringLiteral("0"), PremiumTypes().value(0)},
                                                     {QStringLiteral("1"), PremiumTypes().value(1)}});
    // The list's own edit dialog, which it uses for adding and editing rows of QTCashier keyed by
    // CashierNo.
    setRootSetForm(new TfrmCashierEdit(this));
}

void TfrmCashierInfo::bDeleteOrderExecute()
{
    // DeleteCashier removes the rights and the cashier together. Any database refusal shows only
    // the fixed message, since no Reason is passed.
    deleteRow([](const QString& key) { DeleteCashier(Db(), key); },
              tx("该记录可能已经发生业务关系！，不能删除",
                 "The data has set up the business relation, it can not be deleted."));
}

// ---- picker ---------------------------------------------------------------------------------

TfrmSelectCashier::TfrmSelectCashier(QWidget* owner) : TfrmSelect(owner, QStringLiteral("frmSelectCashier"))
{
    setWindowTitle(tx("选择收银员", "Choose cashier"));
    strMDataSQL = QStringLiteral("SQLSelectCashier");
    strMTableName = QStringLiteral("QTCashier");
    strRightModuleNo = QStringLiteral("frmCashierInfo");
    strTableKey = QStringLiteral("CashierNo");
    strCodeFieldName = QStringLiteral("CashierCode");
    strNameFieldName = QStringLiteral("CashierName");
    // The picker owns a separate edit dialog. Its module number is set to the list's,
    // frmCashierInfo.
    frmSRootSet = new TfrmCashierEdit(this);
}

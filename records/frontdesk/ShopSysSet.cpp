/*
 * The till's settings dialog edits the rows of QTSysSet through one DataSet, dtsQTSysSet, to which
 * every edit, the combo and each check are bound by BoundForm in the constructor. IniForm must run
 * before the dialog is used: it opens the table, starts a row if there is none and refreshes the
 * bound widgets. The save button checks the edit right and the receipt layout, posts and applies
 * the row keyed on SysSetID, then closes. PrintContents supplies both the combo's choices and the
 * layout a new row starts with.
 */
#include "records/frontdesk/ShopSysSet.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "records/frontdesk/FrontDeskForms.h"
#include "records/frontdesk/FrontDeskRules.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

HV_WINDOW(TfrmSHOPSysSet, "frmSHOPSysSet", WindowOpenMode::Modal, "frmSHOPSysSet", "NQTSysSet");

QStringList TfrmSHOPSysSet::PrintContents()
{
    // Both lists keep the same order, so the first entry, which IniForm gives a new row, is the
    // name+qty+price+amount layout in either build.
    if (Build::english())
        return {QStringLiteral("Name+Qty+Price+Amount"), QStringLiteral("Code+Qty+Price+Amount"),
                QStringLiteral("Bar Code+Qty+Price+Amount")};
    return {QStringLiteral("品名+数量+单价+金额"), QStringLiteral("代码+数量+单价+金额"),
            QStringLiteral("条码+数量+单价+金额")};
}

TfrmSHOPSysSet::TfrmSHOPSysSet(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmSHOPSysSet"))
{
    setWindowTitle(tx("零售店设置", "Front-Gathering setting"));
    dtsQTSysSet = new DataSet(this);
    dtsQTSysSet->setObjectName(QStringLiteral("dtsQTSysSet"));
    auto* panel = new QWidget(suiForm1);
    BoundForm form(panel, *dtsQTSysSet);
    suidbHeader = form.edit("suidbHeader", "Header", tx("报表标题", "Tab title 1"));
    suidbHeaderExplain = form.edit("suidbHeaderExplain", "HeaderExplain", tx("附属说明", "Tab title 2"));
    suidbFooter = form.edit("suidbFooter", "Footer", tx("报表脚注", "Tab footnote 1"));
    suidbFooterExplain = form.edit("suidbFooterExplain", "FooterExplain", tx("附属脚注", "Tab footnote 2"));
    suidbPrintContent = form.texts("suidbPrintContent", "PrintContent", tx("小票内容", "Content"), PrintContents());
    suichkPrintDiscount = form.check("suichkPrintDiscount", "PrintDiscount", tx("打印折扣", "Discount column"));
    suichkPrintCardNo = form.check("suichkPrintCardNo", "PrintCardNo", tx("打印会员卡号", "Member Card"));
    suichkPrintOrderNo = form.check("suichkPrintOrderNo", "PrintOrderNo", tx("打印流水号", "bill No."));
    suichkPrintDisAmount = form.check("suichkPrintDisAmount", "PrintDisAmount", tx("打印优惠金额", "Discount amount"));
    suichkPrintPOSEmployee =
        form.check("suichkPrintPOSEmployee", "PrintPOSEmployee", tx("打印导购员", "Shopping Guide"));
    suidbAmountPoint =
        form.edit("suidbAmountPoint", "AmountPoint", tx("金额小数位数", "Decimal digits of the amount:"));
    suidbPerJFAmount =
        form.edit("suidbPerJFAmount", "PerJFAmount", tx("每一积分金额", "Consumption amount of one mark"));
    suichkSPNotDiscount =
        form.check("suichkSPNotDiscount", "SPNotDiscount", tx("促销商品不积分", "No marks for sales  promotion"));
    suichkVIPNotDiscount =
        form.check("suichkVIPNotDiscount", "VIPNotDiscount", tx("会员价销售不积分", "No marks for member price"));
    suichkVoucher = form.check("suichkVoucher", "Voucher", QStringLiteral("礼卷消费必须输编号"));
    // The voucher-number setting is the Chinese build's alone.
    suichkVoucher->setVisible(!Build::english());
    body()->addWidget(panel);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    suibtSave = AddButton(suiForm1, "suibtSave", tx("保存", "Save"), bottom);
    suibtCancel = AddButton(suiForm1, "suibtCancel", tx("取消", "Cancel"), bottom);
    body()->addLayout(bottom);
    connect(suibtSave, &QPushButton::clicked, this, [this] { Guarded([this] { suibtSaveClick(); }); });
    connect(suibtCancel, &QPushButton::clicked, this, [this] { Close(); });
}

void TfrmSHOPSysSet::IniForm()
{
    TfrmRootDialog::IniForm();
    // Rows come in SysSetID order, so which row comes first is fixed even if the table holds more
    // than one.
    dtsQTSysSet->open(QStringLiteral("SELECT * FROM QTSysSet ORDER BY SysSetID"));
    // An empty table starts its one row, on the first layout.
    if (dtsQTSysSet->isEmpty()) {
        // The new row gets SysSetID 1, the key applyUpdates matches on, and a layout already
        // chosen, so an untouched first save passes the PrintContent check.
        dtsQTSysSet->append();
        dtsQTSysSet->setValue(QStringLiteral("SysSetID"), 1);
        dtsQTSysSet->setValue(QStringLiteral("PrintContent"), PrintContents().first());
    }
    // The bound widgets are refreshed after the open and any append, so they show the row now
    // current.
    for (DataLink* link : findChildren<DataLink*>())
        link->refresh();
}

void TfrmSHOPSysSet::suibtSaveClick()
{
    // Without the bEdit right on this module the method returns before any check or write.
    if (!WriteRightOrSay(strModuleNo, QStringLiteral("bEdit")))
        return;
    // An empty layout, for example a combo cleared by hand, is refused before anything is posted.
    if (ColumnText(*dtsQTSysSet, QStringLiteral("PrintContent")).isEmpty()) {
        ShowInfoMsg(tx("请选择打印内容！", "Please choose the content to print!"));
        return;
    }
    try {
        // A pending edit is posted first, since applyUpdates writes only what the dataset holds as
        // posted changes.
        if (dtsQTSysSet->isEditing())
            dtsQTSysSet->post();
        dtsQTSysSet->applyUpdates(Db(), QStringLiteral("QTSysSet"), {QStringLiteral("SysSetID")});
    } catch (const std::exception& e) {
        // The dialog stays open with what was typed, to be mended and saved again.
        RethrowIfSessionLost(e);
        ShowErrorMsg(tx("保存失败，原因：", "Saving data has failed, reason: ") + FailureReason(e));
        // The row goes back into edit mode, so further typing lands on it and the next save posts
        // it again.
        if (!dtsQTSysSet->isEmpty() && !dtsQTSysSet->isEditing())
            dtsQTSysSet->edit();
        return;
    }
    // The change log is merged only after a successful apply; every failure path returns before
    // this, so its pending changes stay for the next try.
    dtsQTSysSet->mergeChangeLog();
    Close();
}

/*
 * Shopping and gift vouchers are kept in three windows. TfrmVoucherEdit edits one row of the
 * list's dtsBaseInfo and checks it before SaveWithPattern saves. TfrmVoucherInfo lists QTVoucher
 * through that dialog; when a hand-over names it, it lists only the WeChat coupons and hides
 * adding and the batch. Its bCancel action is relabelled as the batch button: it opens
 * TfrmAllAddVoucher from the window catalogue, waits for it, and rereads the list. The batch
 * dialog checks its five entries and has MakeVouchers write the vouchers in one call.
 */
#include "records/frontdesk/VoucherInfo.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/frontdesk/FrontDeskForms.h"
#include "records/frontdesk/FrontDeskRules.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QAction>
#include <QToolButton>
#include <memory>

HV_WINDOW(TfrmVoucherInfo, "frmVoucherInfo", WindowOpenMode::MdiChild, "frmVoucherInfo", "N50");
HV_WINDOW(TfrmVoucherEdit, "frmVoucherEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmAllAddVoucher, "frmAllAddVoucher", WindowOpenMode::Inner, "", "");


// ---- one voucher ---------------------------------------------------------------------------------

TfrmVoucherEdit::TfrmVoucherEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmVoucherEdit"))
{
    setWindowTitle(tx("购物卷/礼卷 资料编辑", "Voucher"));
    BoundForm form(pnlBody, *dtsBaseInfo);
    suidbVoucherCode = form.edit("suidbVoucherCode", "VoucherCode", tx("礼卷编号", "Voucher code"));
    suidbAmount = form.edit("suidbAmount", "Amount", tx("礼卷面值", "Amount"));
    suidbBeginDate = form.date("suidbBeginDate", "BeginDate", tx("开始日期", "Beginning date"));
    suidbEndDate = form.date("suidbEndDate", "EndDate", tx("有效日期", "Ending date"));
    suichkIsBack = form.check("suichkIsBack", "IsBack", tx("是否已回收", "In used"));
    NotCopiedFields = {QStringLiteral("DownLogNo"), QStringLiteral("VoucherCode"), QStringLiteral("IsWXTake")};
    // Every appended row, including the one IniForm appends, starts not taken back and with a
    // BeginDate read from the database rather than from this machine's clock.
    dtsBaseInfo->onNewRecord = [](DataSet& ds) {
        ds.setValue(QStringLiteral("IsBack"), 0);
        // The server's day.
        ds.setValue(QStringLiteral("BeginDate"), Db().scalar(QStringLiteral("SELECT current_date::timestamp(3)")));
    };
}

void TfrmVoucherEdit::IniForm()
{
    TfrmRootSet::IniForm();
    // With intEdit at 1 a blank row is appended, which onNewRecord fills before the dialog shows
    // it.
    if (intEdit == 1)
        dtsBaseInfo->append();
}

void TfrmVoucherEdit::suibtSaveClick()
{
    // The lambda checks code, amount and both dates in that order, and the first empty one refuses
    // with focus on its field. The message and widget after it tell of a code that is already
    // taken.
    SaveWithPattern(
        [this] {
            DataSet& r = *dtsBaseInfo;
            if (ColumnText(r, QStringLiteral("VoucherCode")).isEmpty())
                return Refuse(tx("编号不能为空", "the code  can not be empty!"), suidbVoucherCode);
            if (ColumnText(r, QStringLiteral("Amount")).isEmpty())
                return Refuse(tx("面值不能为空", "the amount can not be empty!"), suidbAmount);
            // Either date missing refuses, and focus always goes to the beginning date, even when
            // only the ending date is empty.
            if (r.value(QStringLiteral("BeginDate")).isNull() || r.value(QStringLiteral("EndDate")).isNull())
                return Refuse(tx("开始日期和有效日期不能为空", "The beginning date and ending date can not be empty"),
                              suidbBeginDate);
            return true;
        },
        tx("保存失败，已存在相同编号", "save error"), suidbVoucherCode);
}

// ---- list ---------------------------------------------------------------------------------

TfrmVoucherInfo::TfrmVoucherInfo(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmVoucherInfo"))
{
    strMDataSQL = QStringLiteral("SQLVoucherInfo");
    strMTableName = QStringLiteral("QTVoucher");
    strBTableKey = QStringLiteral("VoucherNo");
    // The WeChat coupons only when the hand-over was meant for this list.
    if (!Ctx.PassedQueryStr.isEmpty() && Ctx.PassedQueryTarget == QLatin1String("frmVoucherInfo")) {
        m_wx = true;
        // With coalesce, a row whose IsWXTake is null counts as not a WeChat coupon.
        strWhere = QStringLiteral("coalesce(IsWXTake,0)=1");
        // Clearing the hand-over at once makes it filter this opening only; a list opened later
        // starts unfiltered.
        Ctx.PassedQueryStr.clear();
        Ctx.PassedQueryTarget.clear();
    }
    setWindowTitle(m_wx ? QStringLiteral("微信优惠卷资料") : tx("购物卷/礼卷资料", "Voucher data"));
    // The inherited cancel action is repurposed as the batch button; its icon text follows so a
    // text-beside-icon toolbar shows the new label.
    bCancel->setText(tx("批量生成礼劵", "Add in batches"));
    bCancel->setIconText(bCancel->text());
    connect(bCancel, &QAction::triggered, this, [this] { GuardedAction([this] { suitbCancelClick(); }); });
    // In WeChat mode neither the batch nor adding is offered, and suitbCancelClick refuses on its
    // own as well.
    ShowToolButton(suitbCancel, !m_wx);
    if (m_wx)
        ShowToolButton(suitbAdd, false);
    setRootSetForm(new TfrmVoucherEdit(this));
}

void TfrmVoucherInfo::suitbCancelClick()
{
    if (m_wx)
        return;
    // The unique_ptr owns whatever the catalogue made, so the window is destroyed when the method
    // returns, even if the cast fails and nothing is shown.
    std::unique_ptr<QWidget> made(WindowCatalogue::createRequired(QStringLiteral("frmAllAddVoucher"), this));
    if (auto* batch = qobject_cast<TfrmAllAddVoucher*>(made.get()))
        batch->exec();
    // The list is reread whether the batch saved or was cancelled.
    reread(QVariant());
}

// ---- batch ---------------------------------------------------------------------------------

TfrmAllAddVoucher::TfrmAllAddVoucher(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmAllAddVoucher"))
{
    setWindowTitle(tx("批量生成礼卷", "add in batches"));
    auto* panel = new QWidget(suiForm1);
    auto* form = new QFormLayout(panel);
    suiEdit1 = FormRow(form, tx("起始号码", "Beginning code"), Named<QLineEdit>(panel, "suiEdit1"));
    suiNumberEdit1 = FormRow(form, tx("生成张数", "Quantity"), Named<QLineEdit>(panel, "suiNumberEdit1"));
    suidtBeginDate = FormRow(form, tx("开始日期", "Beginning date"), Named<DateBox>(panel, "suidtBeginDate"));
    suidtEndDate = FormRow(form, tx("有效日期", "Ending date"), Named<DateBox>(panel, "suidtEndDate"));
    suiNumberEdit2 = FormRow(form, tx("面值金额", "Amount"), Named<QLineEdit>(panel, "suiNumberEdit2"));
    // Both dates start at today's date on this machine.
    for (DateBox* d : {suidtBeginDate, suidtEndDate})
        d->setDate(QDate::currentDate());
    body()->addWidget(panel);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    suibtSave = AddButton(suiForm1, "suibtSave", tx("确定", "OK"), bottom);
    suibtCancel = AddButton(suiForm1, "suibtCancel", tx("取消", "Cancel"), bottom);
    MarkDiscarding(suibtCancel);
    body()->addLayout(bottom);
    connect(suibtSave, &QPushButton::clicked, this, [this] { Guarded([this] { suibtSaveClick(); }); });
    connect(suibtCancel, &QPushButton::clicked, this, [this] { Close(); });
}

void TfrmAllAddVoucher::suibtSaveClick()
{
    // The checks run in order: start code, its first digit, quantity, face value, then both dates;
    // the first failure refuses and focuses its field.
    const QString start = suiEdit1->text().trimmed();
    if (start.isEmpty()) {
        Refuse(tx("起始号码不能为空！", "Beginning Code can not be empty！"), suiEdit1);
        return;
    }
    // For example, a start of 007 is refused and 700 is accepted.
    if (start.startsWith(QLatin1Char('0'))) {
        Refuse(tx("起始号码不能以0开头！", "the first letter can not be 0!"), suiEdit1);
        return;
    }
    bool countOk = false, amountOk = false;
    // toInt fails on text such as "abc", "3.5" or a number too large for int; countOk is then
    // false and the quantity is refused with the greater-than-zero message.
    const int count = suiNumberEdit1->text().trimmed().toInt(&countOk);
    const double amount = suiNumberEdit2->text().trimmed().toDouble(&amountOk);
    if (!countOk || count <= 0) {
        Refuse(tx("生成张数必须大于0！", "the quantity must  be greater than  0！"), suiNumberEdit1);
        return;
    }
    // For example, "0", "-5" or "ten" as a face value are each refused.
    if (!amountOk || amount <= 0) {
        Refuse(tx("面值必须大于0！", "the amount must  be greater than  0！"), suiNumberEdit2);
        return;
    }
    if (suidtBeginDate->isBlank() || suidtEndDate->isBlank()) {
        Refuse(tx("开始日期和有效日期不能为空", "The beginning date and ending date can not be empty"), suidtBeginDate);
        return;
    }
    const QString failed = tx("保存失败，已存在相同编号", "Save error !");
    try {
        // MakeVouchers returning false gets the same message as a taken code; only a thrown error
        // carries another reason.
        if (!MakeVouchers(Db(), start, count, amount, suidtBeginDate->date(), suidtEndDate->date())) {
            ShowErrorMsg(failed);
            return;
        }
    } catch (const std::exception& e) {
        RethrowIfSessionLost(e);
        // A taken code is the batch's own refusal; anything else says why.
        auto* db = dynamic_cast<const DbError*>(&e);
        ShowErrorMsg(db && db->uniqueViolation() ? failed
                                                 : tx("保存失败，原因：", "Save error! Reason: ") + FailureReason(e));
        return;
    }
    // The dialog closes only on success; every refusal or failure leaves the entries in place.
    Close();
}

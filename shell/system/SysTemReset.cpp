/*
 * The modal dialog that runs SystemRebuild on the open account set, with four notes, three keep
 * options and a hidden progress bar. btnStartClick checks that the operator is an administrator
 * and asks for confirmation. It then passes the ticked options to SystemRebuild::Run with a
 * callback that drives the bar. Only after a successful run does it call AfterRun, write the log
 * line and report success.
 */
#include "shell/system/SysTemReset.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "shell/system/Maintenance.h"
#include "shell/system/SystemRebuild.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QProgressBar>
#include <QPushButton>

HV_WINDOW(TfrmSysTemReset, "frmSysTemReset", WindowOpenMode::Modal, "frmSysTemReset", "NXTClearData");

TfrmSysTemReset::TfrmSysTemReset(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmSysTemReset"))
{
    setWindowTitle(tx("系统重建", "System Rebuild"));
    const char* const notes[][2] = {
        {"（1）系统重建将删除整个帐套的数据", "(1) The rebuild deletes the data of the whole account book"},
        {"（2）系统重建前，请务必先备份数据", "(2) Back up the data before the rebuild"},
        {"（3）在系统重建期确保无人使用该帐套", "(3) Make sure nobody uses the account book meanwhile"},
        {"（4）保留期初信息包括期初应收、应付、期初库存录入信息",
         "(4) Opening data are the opening receivables, payables and opening stock"}};
    for (const auto& n : notes) {
        auto* note = new QLabel(tx(QString::fromUtf8(n[0]), QString::fromUtf8(n[1])), suiForm1);
        note->setWordWrap(true); // the English notes are longer than the dialog is wide
        body()->addWidget(note);
    }
    auto* group = Named<QGroupBox>(suiForm1, "GroupBox1", tx("可选保留信息", "Keep optionally"));
    auto* boxes = new QVBoxLayout(group);
    chkKeepBase = Named<QCheckBox>(group, "chkKeepBase", tx("保留基本资料", "Keep basic data"));
    chkKeepFirst = Named<QCheckBox>(group, "chkKeepFirst", tx("保留期初信息", "Keep opening data"));
    chkKeepUser = Named<QCheckBox>(group, "chkKeepUser", tx("保留操作员资料", "Keep operators"));
    // The box starts disabled because 保留基本资料 starts unticked; chkKeepBaseClick keeps the two in
    // step.
    chkKeepFirst->setEnabled(false);
    for (QCheckBox* b : {chkKeepBase, chkKeepFirst, chkKeepUser})
        boxes->addWidget(b);
    body()->addWidget(group);
    ProgressBar1 = Named<QProgressBar>(suiForm1, "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->hide();
    body()->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnStart = AddButton(suiForm1, "btnStart", tx("开始重建", "Rebuild"), buttons);
    btnClose = AddButton(suiForm1, "btnClose", tx("关闭", "Close"), buttons);
    body()->addLayout(buttons);

    // Both boxes call chkKeepBaseClick, so a click on 保留操作员资料 also resets 保留期初信息 to ticked while
    // 保留基本资料 is ticked.
    for (QCheckBox* b : {chkKeepBase, chkKeepUser})
        connect(b, &QCheckBox::clicked, this, [this] { chkKeepBaseClick(); });
    connect(btnStart, &QPushButton::clicked, this, [this] { Guarded([this] { btnStartClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Close(); });
    resize(420, 300);
}

void TfrmSysTemReset::chkKeepBaseClick()
{
    // Setting the tick together with the enabled state means unticking 保留基本资料 also clears 保留期初信息,
    // so a disabled box is never left ticked.
    const bool base = chkKeepBase->isChecked();
    chkKeepFirst->setEnabled(base);
    chkKeepFirst->setChecked(base);
}

void TfrmSysTemReset::btnStartClick()
{
    if (!Maintenance::AdministratorOnly())
        return;
    if (!prompt::yesNo(tx("提示", "Hint"),
                       tx("系统重建将删除所有单据,往来帐,确实要系统重建吗?",
                          "The rebuild deletes every document and account. Are you sure to rebuild the system?")))
        return;
    RebuildOptions o;
    o.keepBase = chkKeepBase->isChecked();
    o.keepFirst = chkKeepFirst->isChecked();
    o.keepUser = chkKeepUser->isChecked();
    // The name is read before the run because AfterRun replaces Ctx.CurUserName when operators are
    // not kept, and the log line must name who ran the rebuild.
    const QString user = Ctx.CurUserName;
    try {
        // The bar appears at the first progress call, which Run makes with 0 before it touches
        // anything.
        SystemRebuild::Run(Db(), o, [this](int value) {
            ProgressBar1->show();
            ProgressBar1->setValue(value);
        });
    } catch (const DbError& e) {
        // A lost session propagates. Any other server error hides the bar and is reported, and
        // AfterRun and the log line are skipped.
        RethrowIfSessionLost(e);
        ProgressBar1->hide();
        ShowErrorMsg(tx("系统重建失败！原因：", "Clearing date  has failed! Reason：") + e.message());
        return;
    }
    SystemRebuild::AfterRun(o);
    WriteLog(user, SystemRebuild::LogText(o));
    ShowInfoMsg(tx("系统重建完毕!", "Clearing date succeeds!"));
    ProgressBar1->hide();
}

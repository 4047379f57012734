/*
 * Manages operators through three windows. A list window's edit form adds or changes one operator;
 * its rights button opens the rights editor for the current row, and its delete removes an
 * operator after checks. A separate dialog lets the logged-in user change his own password. The
 * password fields are not bound to the record: the edit form writes the password through
 * WriteOperatorPassword inside the same transaction as the record, and the dialog writes it
 * directly.
 */
#include "shell/system/Users.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "shell/system/DialogButtons.h"
#include "shell/system/OperatorRules.h"
#include "shell/system/UserRightEdit.h"
#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

HV_WINDOW(TfrmUserInfo, "frmUserInfo", WindowOpenMode::NewEachTime, "frmUserInfo", "NXTUser");
HV_WINDOW(TfrmUserEdit, "frmUserEdit", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmChangePasswoed, "frmChangePasswoed", WindowOpenMode::Modal, "", "NXTChangePSW");

namespace {
// A form row with a masked line edit, used for every password field of both windows.
QLineEdit* passwordEdit(QFormLayout* form, QWidget* parent, const char* name, const QString& caption)
{
    auto* edit = FormRow(form, caption, Named<QLineEdit>(parent, name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}
} // namespace

// ---- TfrmUserEdit ----------------------------------------------------------

TfrmUserEdit::TfrmUserEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmUserEdit"))
{
    setWindowTitle(tx("操作员编辑", "Operator"));
    auto* form = new QFormLayout(pnlBody);
    suidbCode = FormRow(form, tx("操作员编号", "Code"), Named<QLineEdit>(pnlBody, "suidbCode"));
    suidbName = FormRow(form, tx("操作员名称", "Name"), Named<QLineEdit>(pnlBody, "suidbName"));
    suidbPassword = passwordEdit(form, pnlBody, "suidbPassword", tx("密    码", "Password"));
    suidbPswConfir = passwordEdit(form, pnlBody, "suidbPswConfir", tx("密码 确认", "Confirm"));
    suidbchkStop = Named<QCheckBox>(pnlBody, "suidbchkStop", tx("停用", "Stop"));
    form->addRow(QString(), suidbchkStop);
    // Code, name and stop flag are bound to the record; the two password fields are not, and reach
    // the database only through saveOperator.
    DataLink::bind(suidbCode, *dtsBaseInfo, QStringLiteral("UserCode"));
    DataLink::bind(suidbName, *dtsBaseInfo, QStringLiteral("UserName"));
    DataLink::bind(suidbchkStop, *dtsBaseInfo, QStringLiteral("StopFlag"));
    // A copy for the next operator keeps neither his code nor his name.
    NotCopiedFields = {QStringLiteral("UserCode"), QStringLiteral("UserName"), QStringLiteral("SystemFlag")};
}

void TfrmUserEdit::IniForm()
{
    TfrmRootSet::IniForm();
    // The unbound password fields are emptied on each opening, so no earlier entry shows for
    // another operator.
    suidbPassword->clear();
    suidbPswConfir->clear();
}

void TfrmUserEdit::suibtSaveClick()
{
    // The check rejects a blank code or name before anything is written. The duplicate-code
    // message and suidbCode go to SaveWithPattern for a clash on the code, and saveOperator does
    // the writing.
    SaveWithPattern(
        [this] {
            if (suidbCode->text().trimmed().isEmpty()) {
                ShowInfoMsg(tx("操作员编号不能为空", "The code can not be empty!"));
                suidbCode->setFocus();
                return false;
            }
            if (suidbName->text().trimmed().isEmpty()) {
                ShowInfoMsg(tx("操作员称不能为空", "The name can not be empty"));
                suidbName->setFocus();
                return false;
            }
            return true;
        },
        tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!"), suidbCode,
        [this] { saveOperator(); });
    // If the form stays open after the save, the entered passwords are cleared.
    if (isVisible()) {
        suidbPassword->clear();
        suidbPswConfir->clear();
    }
}

void TfrmUserEdit::saveOperator()
{
    OperatorChange change;
    // intEdit 1 means a new operator, who has no number yet.
    change.UserNo = intEdit == 1 ? QString() : strKeyValue;
    change.StopFlag = dtsBaseInfo->fieldByName(QStringLiteral("StopFlag")).asInteger() == 1;
    change.Password = suidbPassword->text();
    change.Confirm = suidbPswConfir->text();
    // A refusal stops the save before the transaction starts; throwing SaveStopped ends the whole
    // save rather than just this method.
    const QString refusal = OperatorSaveRefusal(change);
    if (!refusal.isEmpty()) {
        ShowInfoMsg(refusal);
        throw SaveStopped();
    }
    const bool adding = intEdit == 1;
    QString failure;
    try {
        // Record and password are written in one transaction; the password is written only when
        // PasswordToWrite yields one, under the key value the record holds after writeRecord.
        Transaction t(Db());
        writeRecord(false);
        QString password;
        if (PasswordToWrite(change, adding, password))
            WriteOperatorPassword(dtsBaseInfo->value(strTableKey).toString(), password);
        keepWrittenVersion();
        t.commit();
    } catch (const DbError& e) {
        // RethrowIfSessionLost may pass the error on; any other database error is turned into a
        // message below.
        RethrowIfSessionLost(e);
        // Asked after the rollback: which value clashes.
        failure = OperatorSaveFailure(e, change.UserNo, suidbCode->text().trimmed(), suidbName->text().trimmed());
    }
    // On failure the focus returns to the code field and the save stops before recordWritten.
    if (!failure.isEmpty()) {
        ShowErrorMsg(failure);
        suidbCode->setFocus();
        throw SaveStopped();
    }
    recordWritten(adding);
}

// ---- TfrmUserInfo ----------------------------------------------------------

TfrmUserInfo::TfrmUserInfo(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmUserInfo"))
{
    setWindowTitle(tx("操作员资料", "Operators"));
    strMDataSQL = QStringLiteral("SQLUser");
    strMTableName = QStringLiteral("JBUser");
    setRootSetForm(new TfrmUserEdit(this));
    // The spare toolbar button and its action both take the "权限" caption, and the action opens the
    // rights editor.
    btBB->setText(tx("权限", "Rights"));
    bOtherB->setText(btBB->text());
    ShowToolButton(btBB, true);
    connect(bOtherB, &QAction::triggered, this, [this] { GuardedAction([this] { bRightExecute(); }); });
}

void TfrmUserInfo::bRightExecute()
{
    // Needs a current operator row.
    if (!dtsBaseData->active() || dtsBaseData->isEmpty())
        return;
    // The editor runs modally on the stack. Its three operator fields are set from the current row
    // before exec, because it reads them for its label, its queries and its administrator checks.
    TfrmUserRightEdit editor(this);
    editor.strOPN0 = dtsBaseData->value(QStringLiteral("UserNo")).toString();
    editor.strOPCode = dtsBaseData->value(QStringLiteral("UserCode")).toString();
    editor.strOPName = dtsBaseData->value(QStringLiteral("UserName")).toString();
    editor.exec();
}

void TfrmUserInfo::bDeleteOrderExecute()
{
    if (!dtsBaseData->active() || dtsBaseData->isEmpty())
        return;
    const QVariant key = dtsBaseData->value(strBTableKey);
    if (key.isNull())
        return;
    // The refusal check runs before the user is asked, so a refused operator never gets the
    // question.
    const QString refusal = OperatorDeleteRefusal(key.toString());
    if (!refusal.isEmpty()) {
        ShowErrorMsg(refusal);
        return;
    }
    const prompt::Message question{prompt::Icon::Information, tx("询问", "Ask"),
                                   tx("确实要删除该资料吗？", "Are you sure to delete the data? "), prompt::Buttons::YesNo};
    if (prompt::ask(question) == prompt::Answer::No)
        return;
    // Success is logged under the current user with the deleted key. A failure marked Related is
    // shown as information, any other as an error, and the list is reread at the key in every
    // case.
    const OperatorDeleted done = DeleteOperator(key.toString());
    if (done.ok())
        WriteLog(Ctx.CurUserName, tx("删除", "Delete") + strModuleCName + key.toString());
    else if (done.Related)
        ShowInfoMsg(done.Message);
    else
        ShowErrorMsg(done.Message);
    reread(key);
}

// ---- TfrmChangePasswoed ------------------------------------------------------

TfrmChangePasswoed::TfrmChangePasswoed(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmChangePasswoed"))
{
    setWindowTitle(tx("修改密码", "Change Password"));
    lblUseName = Named<QLabel>(suiForm1, "lblUseName");
    body()->addWidget(lblUseName);
    auto* form = new QFormLayout;
    suiOldPasword = passwordEdit(form, suiForm1, "suiOldPasword", tx("旧密码", "Old password"));
    suiNewPassword = passwordEdit(form, suiForm1, "suiNewPassword", tx("新密码", "New password"));
    suiConfirPasswod = passwordEdit(form, suiForm1, "suiConfirPasswod", tx("新密码确认", "Confirm"));
    body()->addLayout(form);
    AddOkCancel(this, tx("确    定", "OK"), tx("取    消", "Cancel"), [this] { suibtOkClick(); }, suibtOk, suibtCancel);
}

void TfrmChangePasswoed::IniForm()
{
    TfrmRootDialog::IniForm();
    // The dialog always acts on the logged-in user, not on an operator chosen from a list.
    lblUseName->setText(tx("当前用户：", "Current user: ") + Ctx.CurUserName);
}

void TfrmChangePasswoed::suibtOkClick()
{
    // The old password is checked first, then the two new entries must match; beyond matching, the
    // new password gets no check here, and the dialog closes only after the write.
    if (!CheckPassword(Ctx.CurUserCode, suiOldPasword->text())) {
        ShowErrorMsg(tx("旧密码输入有误！", "The old password you input is wrong!"));
        return;
    }
    if (suiNewPassword->text() != suiConfirPasswod->text()) {
        ShowErrorMsg(tx("确认密码和新密码不一致！", "The new password and the confirm password are different!"));
        return;
    }
    WriteOperatorPassword(Ctx.CurUserNo, suiNewPassword->text());
    ShowInfoMsg(tx("修改成功！", "Change passowrd succeed!"));
    Close();
}

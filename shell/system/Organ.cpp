/*
 * The modal dialog for the single own-company row in JBOrgan. The constructor builds a form of
 * line edits and a memo with OK and cancel buttons. IniForm fills the form from the first row by
 * OrganNO, or blanks it when there is none, and locks the organisation code once IsOrganUsed
 * reports data using it. suibtOkClick checks write rights, the required fields and
 * OrganCodeAccepted, hands every field to SaveOrgan and closes only on success; F2 toggles the
 * NDesign main-menu item.
 */
#include "shell/system/Organ.h"
#include "core/data/DataModule.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "shell/system/DialogButtons.h"
#include "shell/system/OrganRules.h"
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

HV_WINDOW(TfrmOrgan, "frmOrgan", WindowOpenMode::Modal, "frmOrgan", "NJBCompany");

TfrmOrgan::TfrmOrgan(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmOrgan"))
{
    setWindowTitle(tx("本单位信息", "Company Information"));
    auto* form = new QFormLayout;
    // Each call adds a captioned row to form and returns the new edit, which carries the given
    // object name.
    auto edit = [&](const char* name, const QString& caption) {
        return FormRow(form, caption, Named<QLineEdit>(suiForm1, name));
    };
    suiedtOrganNO = edit("suiedtOrganNO", tx("单位编号", "Code"));
    suiedtOrganCode = edit("suiedtOrganCode", tx("机构标识", "Organ Id"));
    suiedtOrganName = edit("suiedtOrganName", tx("单位名称", "Name"));
    suiedtTelephone = edit("suiedtTelephone", tx("电   话", "Telephone"));
    suiedtFax = edit("suiedtFax", tx("传    真", "Fax"));
    suiedtLegMan = edit("suiedtLegMan", tx("法    人", "Legal person"));
    suiedtAddress = edit("suiedtAddress", tx("地    址", "Address"));
    suiedtEmail = edit("suiedtEmail", QStringLiteral("Email"));
    suiedtUrl = edit("suiedtUrl", tx("网    址", "Url"));
    suimemMemo = FormRow(form, tx("备    注", "Memo"), Named<QPlainTextEdit>(suiForm1, "suimemMemo"));
    suimemMemo->setFixedHeight(60);
    // Four digits at most; any other key is dropped.
    suiedtOrganCode->setMaxLength(4);
    // The pattern allows zero to four digits, so a partial code can be typed; length and range are
    // left to OrganCodeAccepted.
    suiedtOrganCode->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), suiedtOrganCode));
    body()->addLayout(form);
    AddOkCancel(this, tx("确  定", "OK"), tx("取 消", "Cancel"), [this] { suibtOkClick(); }, suibtOk, suibtCancel);
}

void TfrmOrgan::IniForm()
{
    TfrmRootDialog::IniForm();
    DbResult q = Db().select(QStringLiteral("SELECT OrganNO, OrganCode, OrganName, Telephone, Fax, LegMan, Address, "
                                            "Email, Url, Memo FROM JBOrgan ORDER BY OrganNO LIMIT 1"));
    const bool hasRow = q.next();
    int i = 0;
    // The edits follow the SELECT's column order and i counts through them, so after the nine
    // edits i is 9 and picks Memo. Adding a column means changing both lists in step.
    for (QLineEdit* e : {suiedtOrganNO, suiedtOrganCode, suiedtOrganName, suiedtTelephone, suiedtFax, suiedtLegMan,
                         suiedtAddress, suiedtEmail, suiedtUrl})
        e->setText(hasRow ? q.value(i++).toString() : QString());
    suimemMemo->setPlainText(hasRow ? q.value(i).toString() : QString());
    // The result is dropped before IsOrganUsed runs its own query on Db().
    q = DbResult();
    // Read-only guards only the dialog; SaveOrgan checks the code again under its table lock.
    suiedtOrganCode->setReadOnly(IsOrganUsed());
}

void TfrmOrgan::suibtOkClick()
{
    // Nothing is checked or saved without the bEdit right on this window's module.
    if (!WriteRightOrSay(strModuleNo, QStringLiteral("bEdit")))
        return;
    // refuse returns void, so the checks below can end with return refuse(...).
    auto refuse = [](QLineEdit* e, const QString& text) {
        ShowInfoMsg(text);
        e->setFocus();
    };
    if (suiedtOrganNO->text().trimmed().isEmpty())
        return refuse(suiedtOrganNO, tx("单位编号不能为空", "The Code of the company can not be empty!"));
    const QString code = suiedtOrganCode->text().trimmed();
    if (code.isEmpty())
        return refuse(suiedtOrganCode, tx("机构标志不能为空", "The COrgan ID can not be empty!"));
    if (suiedtOrganName->text().trimmed().isEmpty())
        return refuse(suiedtOrganName, tx("单位名称不能为空", "The Name of the company can not be empty!"));
    QString message;
    // A code that is not a number is refused without a message. The code is selected in either
    // case, so the next key replaces it.
    if (!OrganCodeAccepted(code, message)) {
        if (!message.isEmpty())
            prompt::show(prompt::Icon::Information, QString(), message);
        suiedtOrganCode->selectAll();
        suiedtOrganCode->setFocus();
        return;
    }
    // The key fields are passed trimmed and the free-text fields as typed.
    const QString failure = SaveOrgan({{QStringLiteral("OrganNO"), suiedtOrganNO->text().trimmed()},
                                       {QStringLiteral("OrganCode"), code},
                                       {QStringLiteral("OrganName"), suiedtOrganName->text().trimmed()},
                                       {QStringLiteral("Telephone"), suiedtTelephone->text()},
                                       {QStringLiteral("Fax"), suiedtFax->text()},
                                       {QStringLiteral("LegMan"), suiedtLegMan->text()},
                                       {QStringLiteral("Address"), suiedtAddress->text()},
                                       {QStringLiteral("Email"), suiedtEmail->text()},
                                       {QStringLiteral("Url"), suiedtUrl->text()},
                                       {QStringLiteral("Memo"), suimemMemo->toPlainText()}});
    if (!failure.isEmpty()) {
        ShowErrorMsg(failure);
        return;
    }
    Close();
}

bool TfrmOrgan::FormKeyDown(QKeyEvent* e)
{
    // The base class handles its keys first; only an F2 it leaves unhandled reaches the menu
    // toggle.
    if (TfrmRootDialog::FormKeyDown(e))
        return true;
    if (e->key() != Qt::Key_F2)
        return false;
    WindowCatalogue::toggleMainMenuItem(QStringLiteral("NDesign"));
    return true;
}

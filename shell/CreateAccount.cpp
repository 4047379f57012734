/*
 * Dialog for creating an account set against a given server connection. The constructor names the
 * dialog and makes its page control. IniForm and the click handlers do nothing, and FormShow
 * defers to the base dialog.
 */
#include "shell/CreateAccount.h"
#include "core/DataModule.h"
#include <QTabWidget>

TfrmCreateAccount::TfrmCreateAccount(QWidget* parent, Connection* server)
    : TfrmRootDialog(parent, QStringLiteral("frmCreateAccount")), m_server(server)
{
    PageControl1 = new QTabWidget(this);
}
TfrmCreateAccount::~TfrmCreateAccount() = default;
void TfrmCreateAccount::IniForm() {}
void TfrmCreateAccount::suibtNextClick() {}
void TfrmCreateAccount::suibtOKClick() {}
void TfrmCreateAccount::FormShow() { TfrmRootDialog::FormShow(); }

/*
 * Account-selection window and operator login dialog. The selection window creates its page
 * control. Its button handlers, IniForm and the account show/hide calls do nothing, while FormShow
 * and FormKeyDown pass straight to the base form. The login dialog holds a reference to the
 * connection it is given, and CheckOPerator answers false for any name and password.
 */
#include "shell/UseAccount.h"
#include "core/DataModule.h"
#include <QTabWidget>

TfrmUseAccount::TfrmUseAccount(QWidget* parent) : TfrmRootSui(parent, QStringLiteral("frmUseAccount"))
{
    pageControl = new QTabWidget(this);
}
TfrmUseAccount::~TfrmUseAccount() = default;
void TfrmUseAccount::IniForm() {}
void TfrmUseAccount::suibtTestClick() {}
void TfrmUseAccount::suibtNextClick() {}
void TfrmUseAccount::suiAcNextClick() {}
void TfrmUseAccount::suibtCreateClick() {}
void TfrmUseAccount::suibtDeleteClick() {}
void TfrmUseAccount::suibtLoginClick() {}
void TfrmUseAccount::suiLgLastClick() {}
void TfrmUseAccount::HideCurrentAccount() {}
void TfrmUseAccount::ShowAllAccounts() {}
void TfrmUseAccount::FormShow() { TfrmRootSui::FormShow(); }
bool TfrmUseAccount::FormKeyDown(QKeyEvent* e) { return TfrmRootSui::FormKeyDown(e); }

TfrmOpertorLogin::TfrmOpertorLogin(QWidget* parent, Connection& conn)
    : TfrmRootDialog(parent, QStringLiteral("frmOpertorLogin")), m_conn(conn)
{
}
bool TfrmOpertorLogin::CheckOPerator(const QString&, const QString&) { return false; }
void TfrmOpertorLogin::FormShow() { TfrmRootDialog::FormShow(); }

#pragma once
#include "core/windows/RootFamily.h"
#include "core/data/PubUtils.h"
#include <memory>

class Connection;
class DBGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The start-up dialog "系统配置": page 0 server connection, page 1 account
// sets, page 2 operator login. The caller picks the page, shows it modally
// and reads Loginflag / SelectAccountFlag. The shared connection and the
// working context move to a chosen set only when an operator logged in to
// it; cancelling leaves them as they were.
class TfrmUseAccount : public TfrmRootSui {
    Q_OBJECT
    // Read by the main window, which opens the dialog through the factory.
    Q_PROPERTY(bool Loginflag MEMBER Loginflag)
    Q_PROPERTY(bool SelectAccountFlag MEMBER SelectAccountFlag)
public:
    explicit TfrmUseAccount(QWidget* parent = nullptr);
    ~TfrmUseAccount() override;

    QTabWidget* pageControl;
    bool Loginflag = false;
    // An account set was chosen and the program switched to it.
    bool SelectAccountFlag = false;

    // page 0
    QWidget* tbsConnect;
    QLineEdit* suiSerName;
    QLineEdit* suiSaName;
    QLineEdit* suiSAPasssword;
    QPushButton* suibtTest;
    QPushButton* suibtNext;
    QPushButton* suibtCancel;
    // page 1
    QWidget* tbsSelectAccount;
    DBGrid* dbgAccount;
    DataSet* dtsAccount;
    QPushButton* suibtCreate;
    QPushButton* suibtDelete;
    QPushButton* suiAcLast;
    QPushButton* suiAcNext;
    QPushButton* suiAcCancel;
    // page 2
    QWidget* tbsLogin;
    QComboBox* suicmbName;
    QLineEdit* suidbPassWord;
    QPushButton* suiLgLast;
    QPushButton* suibtLogin;
    QPushButton* suiLgCancel;

    void IniForm() override;

    // Button handlers (public so the menu and tests can drive them).
    void suibtTestClick();
    void suibtNextClick();
    void suiAcNextClick();
    void suibtCreateClick();
    void suibtDeleteClick();
    void suibtLoginClick();
    void suiLgLastClick();
    void HideCurrentAccount();  // Ctrl+Shift+Alt+Y
    void ShowAllAccounts();     // Ctrl+Shift+Alt+X

protected:
    void FormShow() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void gotoPage(int page);
    void IniAccountPage();
    // Widens the set-name column to the longest name listed.
    void FitAccountNames();
    void IniOperator();
    bool CheckOPerator(const QString& Name, const QString& Password);
    bool CheckSelectAccount() { return true; }
    void DeleteMSDBRecord(int AccountNo);
    bool commitLogin();
    Connection& setConnection();

    QString strUseNo, strUseCode, strUseName;
    std::unique_ptr<Connection> m_ownRegistry;
    Connection* m_registry;                 // msdb of the server the dialog works with
    std::unique_ptr<Connection> m_set;      // session on the chosen set (page 2)
    WorkingContext m_pending;               // working context of the chosen set
    QString m_hostedBefore;
    QString m_created; // the database of a set created from this dialog
};

// "用户登陆": a system operator of the set on conn confirms his password
// (before that set is deleted).
class TfrmOpertorLogin : public TfrmRootDialog {
    Q_OBJECT
public:
    TfrmOpertorLogin(QWidget* parent, Connection& conn);
    bool Loginflag = false;
    QComboBox* suicmbName;
    QLineEdit* suicmbPassword;
    QPushButton* suibtOk;
    QPushButton* suibtCancel;
    bool CheckOPerator(const QString& Name, const QString& Password);

protected:
    void FormShow() override;

private:
    Connection& m_conn;
};

#pragma once
#include "core/windows/RootFamily.h"
#include <memory>

class Connection;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

// "帐套选项": page 0 creates an account set from the template, page 1 edits
// the options of a set (the open one when shown on page 1 directly). The
// caller picks the page, shows it modally and may read AccountName and
// DBName afterwards. server is a session on the server to work on (null:
// the shared connection's server).
class TfrmCreateAccount : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmCreateAccount(QWidget* parent = nullptr, Connection* server = nullptr);
    ~TfrmCreateAccount() override;

    QTabWidget* PageControl1;
    // Name and database of the set this instance created; empty until then.
    QString AccountName;
    QString DBName;

    // page 0
    QLineEdit* suiedtAccountName;
    QLineEdit* suiedtDBName;
    QRadioButton* suichkEmpty;
    QRadioButton* suichkDemo;
    QPushButton* suibtNext;
    QPushButton* suibtCancel;
    // page 1
    DataSet* dtsAccountInfo;
    QCheckBox* suichkMinusStorage;
    QCheckBox* suichkUnderCostSale;
    QCheckBox* suichkPrintPrivew;
    QCheckBox* suichkUseOA;
    QComboBox* suicmbGetBillType;
    QLabel* lblOrderNoLength;
    QLineEdit* suiedtOrderNoLength;
    QGroupBox* suirgSGetPriceType;
    QButtonGroup* grpSGetPriceType;
    QLineEdit* suiedtCPriceY;
    QGroupBox* suirgBuyPriceType;
    QButtonGroup* grpBuyPriceType;
    QLineEdit* suiedtCPriceX;
    QComboBox* suicmbStorageCountType;
    QCheckBox* suichkBirthAlarm;
    QLineEdit* suiedtAlarmBeforeDay;
    QCheckBox* suichkPosFlag;
    QPushButton* suibtOK;
    QPushButton* suibtOptCancel;

    void IniForm() override;
    void suibtNextClick();
    void suibtOKClick();

protected:
    void FormShow() override;

private:
    bool CheckAccount(const QString& Name, const QString& DbName);
    bool insetToAccount(const QString& AccountName, const QString& DBName, const QString& SqlPath,
                        bool demoBooks = false);
    void openOptions(const char* keyField, const QVariant& value);

    Connection* m_server;
    std::unique_ptr<Connection> m_registry;
};

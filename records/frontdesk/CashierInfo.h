#pragma once
// Cashiers with their till rights: list, record dialog and picker.
#include "core/windows/RootBaseInfo.h"
#include "core/windows/Select.h"
#include "records/frontdesk/FrontDeskForms.h"
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmCashierEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmCashierEdit(QWidget* owner = nullptr);

    QLineEdit *suidbCashierCode, *suidbCashierName, *suidbPassword, *suidbPremiumRate;
    QComboBox* suidbShop;
    QPushButton* btStoreName;
    QGroupBox* suiDBRadioGroup1; // PremiumType: "0" gross, "1" net sales
    QRadioButton *rbPremium0, *rbPremium1;
    QGroupBox* suigrpRight;
    QList<QCheckBox*> rightBoxes; // in the order on screen
    QPushButton *SpeedButton1, *SpeedButton2;

    void IniForm() override;
    void suibtSaveClick() override;
    // The record and its rights in one transaction.
    void SaveData() override;
    void AddData() override;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void btStoreNameClick();
    // The RightIDs of the ticked boxes.
    QList<int> tickedRights() const;

protected:
    void FormShow() override;

private:
    void loadShops();
    void showPremium();
};

class TfrmCashierInfo : public TfrmFrontDeskList {
    Q_OBJECT
public:
    explicit TfrmCashierInfo(QWidget* parent = nullptr);
    void bDeleteOrderExecute() override;
};

class TfrmSelectCashier : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectCashier(QWidget* owner = nullptr);
};

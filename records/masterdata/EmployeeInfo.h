#pragma once
// Employees: the list with its department tree, the record dialog and the
// picker. Salesmen (CountermanFlag) are the ones the salesman pickers offer.
#include "core/windows/Select.h"
#include "records/masterdata/EmployeeForms.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmEmployeeEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmEmployeeEdit(QWidget* owner = nullptr);

    QLineEdit *suiedtEmployeeCode, *suiedtEmployeeName;
    QLineEdit* suiedtDepartment; // the department's name
    QPushButton* suibtDepartment;
    QCheckBox *suichkCountermanFlag, *suichkStopFlag;
    // A shopping guide's: shown only for a record that is one.
    QCheckBox* suichkQTEmployeeFlag;
    QComboBox *suicmbShopNo, *suicmbShopTemNo;

    void IniForm() override;
    void suibtSaveClick() override;
    void SaveData() override;
    // The department tree as a picker.
    void suibtDepartmentClick();

private:
    void showGuide(bool Visible);
    void loadShops();
    // The counters of the record's shop.
    void loadCounters();
    QList<QWidget*> m_guideBoxes; // the guide box, shop and counter with their captions
};

class TfrmEmployeeInfo : public TfrmTypeTreeInfo {
    Q_OBJECT
public:
    explicit TfrmEmployeeInfo(QWidget* parent = nullptr);

protected:
    void FormShow() override;
};

class TfrmSelectEmployee : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectEmployee(QWidget* owner = nullptr);
};

#pragma once
// Warehouses: the list, the record dialog and the picker.
#include "core/windows/Select.h"
#include "records/masterdata/EmployeeForms.h"

class QLineEdit;
class QPushButton;

class TfrmStoreEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmStoreEdit(QWidget* owner = nullptr);

    QLineEdit *suiedtStoreCode, *suiedtStoreName;
    QLineEdit* suiedtKeeper; // the keeper's name
    QPushButton* suibtKeeper;

    void IniForm() override;
    void suibtSaveClick() override;
    void SaveData() override;
    // The employee picker over every active employee.
    void suibtKeeperClick();

protected:
    // Enter in the keeper box opens the picker.
    bool FormKeyDown(QKeyEvent* e) override;
};

class TfrmStoreInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmStoreInfo(QWidget* parent = nullptr);

protected:
    void FormShow() override;
};

class TfrmSelectStore : public TfrmSelect {
    Q_OBJECT
public:
    explicit TfrmSelectStore(QWidget* owner = nullptr);
};

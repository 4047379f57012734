#pragma once
// Types of other receipts and issues: the list and the editor.
#include "core/windows/RootBaseInfo.h"

class QButtonGroup;
class QGroupBox;
class QLineEdit;

// The editor numbers a new type with the largest number + 1 and stays open
// on the saved type, so saving again changes that type.
class TfrmInOutTypeEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmInOutTypeEdit(QWidget* owner);

    QLineEdit* suidbName;           // "名称"
    QGroupBox* suirgInOutFlag;      // "出入库类型"
    QButtonGroup* grpInOutFlag;     // 0 "入库类 ", 1 "出库类"

    void IniForm() override;
    void SaveData() override;
    void suibtSaveClick() override;

protected:
    QVariant NewRecordKey() override;

private:
    void showFlag();
};

class TfrmInOutTypeInFo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmInOutTypeInFo(QWidget* parent);
};

#pragma once
#include "core/windows/RootBaseInfo.h"
#include "platform/ui/DateBox.h"

class QCheckBox;
class QPlainTextEdit;

// One memo of the operator: when written, when due, what, done or not.
class TfrmFZMemoryEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmFZMemoryEdit(QWidget* owner = nullptr);
    // When written and when due, each a date and its time of day.
    DateBox* dtpMemoryDate;
    DateBox* dtpExcutDate;
    QPlainTextEdit* suimemMemoryContent;
    QCheckBox* suichkExcuteFlag;
    void IniForm() override;
    void AddData() override;
    void suibtSaveClick() override;

private:
    void ownNewRecord();
};

// The operator's own memos.
class TfrmFZMemory : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmFZMemory(QWidget* parent = nullptr);
};

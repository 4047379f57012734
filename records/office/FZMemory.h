#pragma once
#include "core/windows/RootBaseInfo.h"

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;

// One memo of the operator: when written, when due, what, done or not.
class TfrmFZMemoryEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmFZMemoryEdit(QWidget* owner = nullptr);
    QDateTimeEdit* dtpMemoryDate;
    // The due time as typed ("yyyy-MM-dd HH:mm:ss", the time may be left out).
    QLineEdit* suiedtExcutDate;
    QPlainTextEdit* suimemMemoryContent;
    QCheckBox* suichkExcuteFlag;
    void IniForm() override;
    void AddData() override;
    void suibtSaveClick() override;

    // The text as a date and time; invalid when it is none.
    static QDateTime ParseDueTime(const QString& Text);

private:
    void ownNewRecord();
};

// The operator's own memos.
class TfrmFZMemory : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmFZMemory(QWidget* parent = nullptr);
};

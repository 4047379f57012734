#pragma once
// The chart of accounts: its tree window and the editor of one account.
#include "core/windows/TypeBase.h"

class QPlainTextEdit;

// The editor of one account's number, name and note.
class TfrmAccountObjEdit : public TfrmTypeEdit {
    Q_OBJECT
public:
    explicit TfrmAccountObjEdit(QWidget* owner);
    QPlainTextEdit* suidbMemo; // "备注"
};

// The tree of accounts. The accounts that come with the account set are
// neither renamed nor deleted, and new accounts go below an existing one.
class TfrmAccountObj : public TfrmTypeBase {
    Q_OBJECT
public:
    explicit TfrmAccountObj(QWidget* owner);
    void bAddExecute() override;
    void bEditExecute() override;
    void bDeleteOrderExecute() override;

private:
    // True (after the message) when the current account comes with the set.
    bool refusedAsSystem(const QString& text);
};

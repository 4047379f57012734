#pragma once
#include "core/windows/RootBaseInfo.h"

class QLineEdit;
class QPlainTextEdit;

// One bulletin: subject and contents; the author and time are set on the
// first save.
class TfrmAfficheEdit : public TfrmRootSet {
    Q_OBJECT
public:
    explicit TfrmAfficheEdit(QWidget* owner = nullptr);
    QLineEdit* suiedtAfficheSubject;
    QPlainTextEdit* suimemAfficheContent;
    void suibtSaveClick() override;
};

// The bulletin board: the list with the chosen bulletin below it. Only its
// author or an administrator changes a bulletin.
class TfrmAfficheInfo : public TfrmRootBaseInfo {
    Q_OBJECT
public:
    explicit TfrmAfficheInfo(QWidget* parent = nullptr);
    QLineEdit *suiedtAfficheDate, *suiedtAfficheMan, *suiedtSubject;
    QPlainTextEdit* suimemContent;
    void bEditExecute() override;
    void bDeleteOrderExecute() override;

private:
    bool mayChange(const QString& refusal);
};

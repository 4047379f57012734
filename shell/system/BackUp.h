#pragma once
// Backup and restore of the open account set.
#include "core/windows/RootFamily.h"
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// What the two windows share: the account set, the path with its browse
// button, the progress bar, the start and close buttons.
class TfrmBackupPathDialog : public TfrmRootDialog {
    Q_OBJECT
public:
    QLabel* lblAccountName;
    QLineEdit* edtPath;
    QPushButton* btnPath;
    QPushButton* btnClose;
    QProgressBar* ProgressBar1;

protected:
    TfrmBackupPathDialog(QWidget* parent, const QString& name, const QString& pathCaption, const char* startName,
                         const QString& startCaption);
    QPushButton* startButton;
    // The path as typed, checked: false after its message when there is
    // nothing to do (the English build asks nothing about a bare name).
    bool pathAccepted(const QString& emptyText, bool focusOnMissing);
    void setBar(int value);
};

// "备份数据": a pg_dump file of the account set on this workstation.
class TfrmBackUp : public TfrmBackupPathDialog {
    Q_OBJECT
public:
    explicit TfrmBackUp(QWidget* parent = nullptr);

    QPushButton* btnBackUp;

    void btnPathClick();
    void btnBackUpClick();
};

// "数据还原": replaces the account set by a backup and ends the program.
class TfrmDataBaseRestore : public TfrmBackupPathDialog {
    Q_OBJECT
public:
    explicit TfrmDataBaseRestore(QWidget* parent = nullptr);

    QPushButton* btnRestore;

    void btnPathClick();
    void btnRestoreClick();

    // Ends the program after a successful restore (the application's event
    // loop by default); no exit question is asked.
    std::function<void()> EndProgram;
};

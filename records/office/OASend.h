#pragma once
#include "core/windows/RootFamily.h"

class DBGrid;
class QLineEdit;
class QPushButton;
class QTextEdit;

// Sends an office message to the operators moved into the receiver list.
// Both lists live only in memory; JBUser is never written.
class TfrmOASend : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmOASend(QWidget* parent = nullptr);

    DataSet *dtsSysUser, *dtsReceiver;
    DBGrid *dbgSysUser, *dbgReceiver;
    QPushButton *btnAdd, *btnAddAll, *btnDel, *btnDelAll;
    QLineEdit* edtSubject;
    QTextEdit* memMsg;
    QPushButton *suiButton1, *suiButton2;

    void IniForm() override;
    // Moves the current row of Source (UserCode, UserName, UserNo) into Dest.
    static void MoveDts(DataSet& Source, DataSet& Dest);
    static void MoveAll(DataSet& Source, DataSet& Dest);
    void suiButton1Click();

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void openLists();
};

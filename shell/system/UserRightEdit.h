#pragma once
#include "core/windows/RootFamily.h"

class DBGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The rights of one operator, module by module within a group: module
// ticks choose which modules a save writes, right ticks what each gets.
// The ticks live in the window only; "保  存" writes them.
class TfrmUserRightEdit : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmUserRightEdit(QWidget* parent = nullptr);

    QString strOPN0;    // the edited operator's number
    QString strOPCode;  // his code
    QString strOPName;  // his name

    QLabel *lblUserName, *lblStatus;
    QLineEdit* suiEdtModlueName;
    QPushButton *spbtFind, *spbtView, *spbtSelectAll, *spbtClear, *spbtSave, *spbtQuit;
    QTreeWidget* suiTreeGroup;
    DBGrid *dbgModule, *dbgGroupRight;
    DataSet *dtsModule, *dtsGroupRight;

    int viewFlag() const { return intViewFlag; }
    bool changed() const { return blnChange; }

    void IniForm() override;
    void suiTreeGroupClick(QTreeWidgetItem* Node);
    void spbtViewClick();
    // A click on the tick of the current row of either grid.
    void dbgModuleTickClick();
    void dbgGroupRightTickClick();
    void spbtSelectAllClick();
    void spbtClearClick();
    void spbtSaveClick();
    void spbtQuitClick();
    void spbtFindClick();

protected:
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void loadGroups();
    void setViewing(bool viewing);
    // The unsaved-ticks rule before the group or the module changes.
    void askToSaveChanges();
    void moduleRowChanged();
    void tickAllModules(bool on);
    void setRightTick(bool on);
    // Tick columns: the module's SelectFlag, the right's SelectStr "Y"/"N".
    static bool rightTicked(const DataSet& ds);

    int intViewFlag = 1;
    bool blnChange = false;
    bool m_tickingModules = false;
    int m_lastModuleRow = -1;
};

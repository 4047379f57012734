#pragma once
#include "core/windows/RootFamily.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The users' column settings of the stored-SQL keys: caption, width and
// visibility of each column, with the designer's values as defaults.
// Opened for one key (strIniDataNo) from a grid, or for all modules.
class TfrmSetColumns : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSetColumns(QWidget* owner);

    QString strIniDataNo; // the key to open at once; empty for all modules
    bool blnSave = false; // saved while opened for one key

    // Data of the tree nodes.
    static constexpr int DataTypeRole = Qt::UserRole;
    static constexpr int DataNoRole = Qt::UserRole + 1;
    static constexpr int NameRole = Qt::UserRole + 2;

    QTreeWidget* suiTreeModule;
    QTreeWidgetItem* rootNode;
    QLineEdit* edtModuleName;
    QPushButton* btnFind;
    QLineEdit* edtDataNo; // hidden key box
    DataSet* dtsColumns;
    DBGrid* dbgColumns;
    QPushButton *btnSave, *btnCancel, *btnDefault;

    void suiTreeModuleClick(QTreeWidgetItem* node);
    void btnSaveClick();
    void btnDefaultClick();
    void btnFindClick();
    const QString& openKey() const { return m_openKey; }

protected:
    void SetRight() override;
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* e) override;

private:
    void fillTree();
    void openColumns(const QString& dataNo);
    void saveColumns();
    bool blnChange = false; // the users' values were touched
    QString m_openKey;      // the key the grid shows
};

// True for a system operator; anyone else gets the no-right message.
bool SysUserOnly();

#pragma once
#include "core/windows/RootFamily.h"
#include "platform/ui/DateBox.h"
#include <functional>

class DBGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The condition dialog: the operator picks a field of the module, a
// comparison, a value (typed, picked from master data or a category tree,
// chosen from a list, or a date range) and a connector, collects conditions
// in the caller's rows and confirms. The rules live in FilterString.h.
class TfrmFilterCondition : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmFilterCondition(QWidget* owner = nullptr);

    DataSet* dtsFields = nullptr; // the module's field rows, the caller's
    QString strRealValue;         // the SQL value of the last pick
    QString strFilterString;      // FilterString
    QString strFilterExplain;     // FilterExplain
    bool blnIsOK = false;         // IsOK
    QString strError;             // a row refused on confirming

    QComboBox* cmbFields;
    QComboBox* cmbOperator;
    QLineEdit* edtValue;
    QPushButton* btSelect;
    QComboBox* cmbValue;
    QWidget* pnlDates;
    DateBox* edtBeginDate;
    DateBox* edtEndDate;
    QComboBox* cmbAndOr;
    QPushButton* btAdd;
    DBGrid* dbgCondition;
    QPushButton* btDelete;
    QPushButton* btClear;
    QPushButton* btOK;
    QPushButton* btCancel;

    // Handlers of the controls.
    void ChooseField(int index);
    void SelectValue();
    void AddCondition();
    void DeleteCondition();
    void ClearConditions();
    void Confirm();
    void Cancel();

protected:
    void FormShow() override;

private:
    enum class Entry { Text, Picker, Dates, List };
    void showEntry(Entry entry);
    void setPicker(int kind);
    bool refuse(const QString& text, QWidget* focus);

    Entry m_entry = Entry::Text;
    // The picker of the chosen field: fills the key and the shown text,
    // false when nothing was picked.
    std::function<bool(QString& key, QString& shown)> m_pick;
};

#pragma once
#include <QDialog>

class DataSet;
class DataSetModel;
class QTableView;

// Picker of the unit of a document line. The caller appends one row per unit
// name of the goods to dtsSelectUnit (field UnitName), shows the window
// modally and takes strSelectValue when blnSelect is true.
class TfrmSelectUnit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectUnit(QWidget* owner = nullptr);

    DataSet* dtsSelectUnit;
    QTableView* dbgSelectUnit;
    bool blnSelect = false;
    QString strSelectValue;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void choose();
    DataSetModel* m_model;
};

#pragma once
#include "core/windows/RootFamily.h"

class DataSet;
class DBGrid;

// Picker of the unit of a document line. The caller appends one row per unit
// name of the goods to dtsSelectUnit (field UnitName), shows the window
// modally and takes strSelectValue when blnSelect is true.
class TfrmSelectUnit : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmSelectUnit(QWidget* owner = nullptr);

    DataSet* dtsSelectUnit;
    DBGrid* dbgSelectUnit;
    bool blnSelect = false;
    QString strSelectValue;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void choose();
};

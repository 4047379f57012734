#pragma once
// The retail day-end dialog and the list of goods the waiting till lines
// would take below zero.
#include "core/windows/RootFamily.h"

class DataSet;
class DBGrid;
class QLabel;
class QProgressBar;
class QPushButton;

class TfrmQTDaySale_Total : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmQTDaySale_Total(QWidget* parent = nullptr);

    QPushButton *suiButton1, *suiButton2;
    QProgressBar* pgbBackup;
    QLabel* lblHint;

    void suiButton1Click(); // the day-end
    void suiButton2Click(); // the data check

private:
    void progress(int value);
};

class TfrmQTSaleCheck : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmQTSaleCheck(QWidget* parent = nullptr);

    DataSet* dtsQTSaleCheck;
    DBGrid* DBGridEh1;
    QPushButton *suiButton1, *suiButton2;

    void IniForm() override;
    void suiButton1Click();
};

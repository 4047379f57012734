#pragma once
// "重算成本": recomputes every goods' cost price from its audited purchase
// receipts and carries it into stock values and sales lines, in one
// transaction. Administrators only; the Chinese build only.
#include "core/windows/RootFamily.h"

class QPushButton;

class TfrmAdjCostPrice : public TfrmRootDialog {
    Q_OBJECT
public:
    explicit TfrmAdjCostPrice(QWidget* parent = nullptr);

    QPushButton* suiButton1; // 开始重算
    QPushButton* suiButton2; // 取消

    void suiButton1Click();
};

#pragma once
// The pickers of master production plans (no lines) and of manufacturing
// orders; the issue, return and receipt windows open the latter by name
// with their own conditions.
#include "core/documents/RootSelectOrder.h"

class TfrmSelectSCMPlan : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectSCMPlan(QWidget* parent = nullptr);
};

class TfrmSelectSCManu : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectSCManu(QWidget* parent = nullptr);
};

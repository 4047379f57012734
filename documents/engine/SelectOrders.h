#pragma once
// The document pickers of purchasing and sales: each names its two stored
// texts and its caption; the sales ones show only the operator's clients.
#include "core/documents/RootSelectOrder.h"

class TfrmSelectBOrder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectBOrder(QWidget* parent = nullptr);
};

class TfrmSelectReBOrder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectReBOrder(QWidget* parent = nullptr);
};

class TfrmSelectSOrder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectSOrder(QWidget* parent = nullptr);
};

class TfrmSelectReSOrder : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectReSOrder(QWidget* parent = nullptr);
};

class TfrmSelectJHExpense : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectJHExpense(QWidget* parent = nullptr);
};

class TfrmSelectJHPay : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectJHPay(QWidget* parent = nullptr);
};

class TfrmSelectXSExpense : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectXSExpense(QWidget* parent = nullptr);
};

class TfrmSelectXSPay : public TfrmRootSelectOrder {
    Q_OBJECT
public:
    explicit TfrmSelectXSPay(QWidget* parent = nullptr);
};

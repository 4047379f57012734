#pragma once
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include <QObject>

// The data module: the one database connection every window uses.
class TDMFM : public QObject {
    Q_OBJECT
public:
    explicit TDMFM(QObject* parent = nullptr);
    ~TDMFM() override;
    Connection* PADOConnetion1;
};

// The single instance, created by the program entry (or a test).
extern TDMFM* DMFM;

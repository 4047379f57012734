/*
 * Owns the main connection; only the first instance publishes itself and registers that connection
 * as the default, and it undoes both when destroyed.
 */
#include "core/data/DataModule.h"

TDMFM* DMFM = nullptr;

TDMFM::TDMFM(QObject* parent) : QObject(parent), PADOConnetion1(new Connection(QStringLiteral("main")))
{
    setObjectName(QStringLiteral("DMFM"));
    if (!DMFM) {
        DMFM = this;
        SetDefaultConnection(PADOConnetion1);
    }
}

TDMFM::~TDMFM()
{
    if (DMFM == this) {
        DMFM = nullptr;
        SetDefaultConnection(nullptr);
    }
    delete PADOConnetion1;
}

/*
 * Owns the main connection. The first module built becomes DMFM, which Db() reads, and only that
 * module's destruction clears it.
 */
#include "core/DataModule.h"

TDMFM* DMFM = nullptr;

TDMFM::TDMFM(QObject* parent) : QObject(parent), PADOConnetion1(new Connection(QStringLiteral("main")))
{
    setObjectName(QStringLiteral("DMFM"));
    if (!DMFM)
        DMFM = this;
}

TDMFM::~TDMFM()
{
    delete PADOConnetion1;
    if (DMFM == this)
        DMFM = nullptr;
}

Connection& Db()
{
    Q_ASSERT(DMFM);
    return *DMFM->PADOConnetion1;
}

#pragma once
// One workstation un-audits an audited document while another raises the
// progress of its line (a warehouse note under the document's row lock,
// which then reads the audit again and keeps its work only while the
// document is still audited). A third session holds the row first, so both
// queue behind it in the order asked. Whichever wins, never both succeed.
#include <QString>
#include <QVariantList>
#include <functional>

class ScriptedPrompts;
class TfrmRootOrder;

struct UnAuditRace {
    QString table;      // the document's header table
    QString orderNo;
    QString progress;   // the note's progress call, e.g. "SELECT P_UpdateJXOrderFinishi(...)"
    QString progressOf; // what the line's progress reads afterwards
    double moved;       // the progress the note adds
    QString refusal;    // the un-audit's text when the note came first
};

// Waits on a connection of its own until n sessions of the database wait
// for a lock, or (when given) until timeoutMs have passed.
void WaitForLockWaiters(const QString& dbName, int n, const QString& name, int timeoutMs = -1);

// Two workstations meet on one row: a third session locks it (lockSql with
// params) until both wait there, the one named first queuing first. There
// runs on a thread with a session of its own (that thread's default
// connection); here runs on the calling thread, on its own session. A side
// that never waits (code that takes no such lock) releases the row after
// 20 s, so the outcome shows instead of a hang. Returns what there returned.
QString QueueOnRow(const QString& dbName, const QString& lockSql, const QVariantList& params, bool thereFirst,
                   const std::function<QString()>& there, const std::function<void()>& here);

// Audited: makes the stored document, shows it in a window and audits it.
void RunUnAuditRace(ScriptedPrompts& prompts, const QString& dbName, const UnAuditRace& race,
                    const std::function<TfrmRootOrder*()>& audited);

#pragma once
// One workstation un-audits an audited document while another raises the
// progress of its line (a warehouse note under the document's row lock,
// which then reads the audit again and keeps its work only while the
// document is still audited). A third session holds the row first, so both
// queue behind it in the order asked. Whichever wins, never both succeed.
#include <QString>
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

// Waits on a connection of its own until n sessions of the database wait for a lock.
void WaitForLockWaiters(const QString& dbName, int n, const QString& name);

// Audited: makes the stored document, shows it in a window and audits it.
void RunUnAuditRace(ScriptedPrompts& prompts, const QString& dbName, const UnAuditRace& race,
                    const std::function<TfrmRootOrder*()>& audited);

#pragma once
// Sharing clients with further operators and moving them to others, without
// widgets: the candidate list and the run, all-or-nothing.
#include <QList>
#include <QString>
#include <QStringList>

class DataSet;

// The filters of the candidate list as typed; an empty one filters nothing.
struct ClientFilter {
    QString code, name, type, level, source, status;
};

// dts := the clients the operator UserNo may see that match Filter, one row
// per client with SelectFlag 0 (P_MoveShareClient).
void OpenCandidateClients(DataSet& dts, const ClientFilter& Filter, const QString& UserNo);

struct TargetOperator {
    QString UserNo;
    QString UserName;
};

// The stored change type: "共享" / "转移" (English build "Shware" / "Transfer").
QString ChangeTypeText(bool Move);

// One run in one transaction: for each target in order, for each client in
// order, the target's token is added (once) and a KHOPChange row written;
// a move first takes the acting operator's token away at each client's first
// target. ActingNo/ActingName are the operator the run acts for (the
// session's own operator is never changed). Throws the database error after
// rolling the whole run back.
void ChangeClientOperators(const QStringList& Clients, const QList<TargetOperator>& Targets, const QString& Reasons,
                           bool Move, const QString& ActingNo, const QString& ActingName);

#pragma once
// Sharing clients with further operators and moving them to others, without
// widgets: the candidate list and the run, all-or-nothing.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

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

// A ticked client with its tokens as the candidate list read them (null:
// none, every operator's client).
struct ChosenClient {
    QString ClientNo;
    QVariant SeenRight;
};

// One run, retried whole on a conflict with another workstation: for each
// target in order, for each client in order, the target's token is added
// (once) and a KHOPChange row written; a move first takes the acting
// operator's token away at each client's first target. A shared client
// without tokens keeps none (every operator still sees it). The clients are
// locked in key order first, so overlapping runs queue. A run leaves alone
// a client the acting operator held when the list was read but no longer
// holds (moved meanwhile; a system operator's share holds every client):
// those come back as "code name", and nothing of them changed.
// ActingNo/ActingName are the operator the run acts for (the session's own
// operator is never changed). Throws the database error after rolling the
// whole run back.
QStringList ChangeClientOperators(const QList<ChosenClient>& Clients, const QList<TargetOperator>& Targets,
                                  const QString& Reasons, bool Move, const QString& ActingNo,
                                  const QString& ActingName);

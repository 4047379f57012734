/*
 * Builds the parameterised database calls behind the share and move wizard. One opens the
 * candidate client list through P_MoveShareClient. The other sends the chosen clients and targets
 * as JSON arrays to P_KHChangeClientOperators inside a transaction, which is retried whole on a
 * conflict, and returns the clients the function refused.
 */
#include "records/crm/ShareMoveRules.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void OpenCandidateClients(DataSet& dts, const ClientFilter& Filter, const QString& UserNo)
{
    // The seven parameters go in a fixed order: the six filters, then the operator. Empty filters
    // are sent as empty text.
    dts.open(QStringLiteral("SELECT * FROM P_MoveShareClient(CAST(? AS text), CAST(? AS text), CAST(? AS text), "
                            "CAST(? AS text), CAST(? AS text), CAST(? AS text), CAST(? AS text))"),
             {Filter.code, Filter.name, Filter.type, Filter.level, Filter.source, Filter.status, UserNo});
}

QString ChangeTypeText(bool Move) { return Move ? tx("转移", "Transfer") : tx("共享", "Shware"); }

QStringList ChangeClientOperators(const QList<ChosenClient>& Clients, const QList<TargetOperator>& Targets,
                                  const QString& Reasons, bool Move, const QString& ActingNo,
                                  const QString& ActingName)
{
    QJsonArray clients, targets;
    for (const ChosenClient& c : Clients)
        clients.append(QJsonObject{{"no", c.ClientNo},
                                   {"seen", c.SeenRight.isNull() ? QJsonValue() : QJsonValue(c.SeenRight.toString())}});
    for (const TargetOperator& t : Targets)
        targets.append(QJsonObject{{"no", t.UserNo}, {"name", t.UserName}});
    const auto json = [](const QJsonArray& a) { return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)); };
    QStringList refused;
    RetryOnConflict(Db(), [&] {
        // Clearing refused on each attempt keeps names from an aborted attempt out of a retry's
        // result.
        refused.clear();
        Transaction t(Db());
        DbResult q = Db().select(QStringLiteral("SELECT ClientCode, ClientName FROM P_KHChangeClientOperators("
                                                "CAST(? AS jsonb), CAST(? AS jsonb), CAST(? AS text), CAST(? AS text), "
                                                "CAST(? AS boolean), CAST(? AS text), CAST(? AS text), CAST(? AS text))"),
                                 {json(clients), json(targets), Reasons, ChangeTypeText(Move), Move, ActingNo,
                                  ActingName, Ctx.OrgDptNo});
        while (q.next())
            refused << q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString();
        t.commit();
    });
    return refused;
}

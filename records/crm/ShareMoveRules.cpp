#include "records/crm/ShareMoveRules.h"
#include "core/DataModule.h"
#include "core/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"

void OpenCandidateClients(DataSet& dts, const ClientFilter& Filter, const QString& UserNo)
{
    dts.open(QStringLiteral("SELECT * FROM P_MoveShareClient(CAST(? AS text), CAST(? AS text), CAST(? AS text), "
                            "CAST(? AS text), CAST(? AS text), CAST(? AS text), CAST(? AS text))"),
             {Filter.code, Filter.name, Filter.type, Filter.level, Filter.source, Filter.status, UserNo});
}

QString ChangeTypeText(bool Move) { return Move ? tx("转移", "Transfer") : tx("共享", "Shware"); }

void ChangeClientOperators(const QStringList& Clients, const QList<TargetOperator>& Targets, const QString& Reasons,
                           bool Move, const QString& ActingNo, const QString& ActingName)
{
    const QString type = ChangeTypeText(Move);
    Transaction t(Db());
    for (int i = 0; i < Targets.size(); ++i)
        for (const QString& client : Clients)
            Db().exec(QStringLiteral("SELECT P_KHChangeClientOperator(CAST(? AS text), CAST(? AS text), "
                                     "CAST(? AS text), CAST(? AS text), CAST(? AS text), CAST(? AS boolean), "
                                     "CAST(? AS text), CAST(? AS text), CAST(? AS text))"),
                      {client, Targets[i].UserNo, Targets[i].UserName, Reasons, type, Move && i == 0, ActingNo,
                       ActingName, Ctx.OrgDptNo});
    t.commit();
}

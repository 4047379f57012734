/*
 * Reads the document kinds from XTOrderKind on the shared connection. One statement text serves
 * both the full list and the single look-up: it picks the caption column by build and orders rows
 * by SerialNo. kindOf turns each row into an OrderKind by column position.
 */
#include "core/data/OrderKinds.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"

namespace {

QString kindsSql(const QString& where)
{
    return QStringLiteral("SELECT OrderKind, %1, FormName FROM XTOrderKind %2 ORDER BY SerialNo")
        .arg(Build::english() ? QStringLiteral("CaptionE") : QStringLiteral("Caption"), where);
}

OrderKind kindOf(DbResult& q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
}

} // namespace

std::vector<OrderKind> OrderKinds()
{
    DbResult q = Db().select(kindsSql({}));
    std::vector<OrderKind> kinds;
    while (q.next())
        kinds.push_back(kindOf(q));
    return kinds;
}

std::optional<OrderKind> FindOrderKind(const QString& kind)
{
    if (kind.trimmed().isEmpty())
        return std::nullopt;
    // The code is trimmed and compared as citext, so a code typed in other letter case still finds
    // its kind.
    DbResult q = Db().select(kindsSql(QStringLiteral("WHERE OrderKind = CAST(? AS citext)")), {kind.trimmed()});
    if (!q.next())
        return std::nullopt;
    return kindOf(q);
}

QString OrderKindForm(const QString& kind)
{
    const std::optional<OrderKind> k = FindOrderKind(kind);
    return k ? k->form : QString();
}

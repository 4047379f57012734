#pragma once
// Shared by the import tests: a target by table, one column of a query.
#include "platform/db/DefaultConnection.h"
#include "records/import/ImportRules.h"
#include <QStringList>
#include <stdexcept>

inline const ImportTarget& importTarget(const char* table)
{
    for (const ImportTarget& t : ImportTargets())
        if (QByteArray(t.table) == table)
            return t;
    throw std::logic_error("no target");
}

// The first column of every row, "NULL" for a null.
inline QStringList queryColumn(const QString& sql)
{
    QStringList out;
    DbResult q = Db().select(sql);
    while (q.next())
        out << (q.isNull(0) ? QStringLiteral("NULL") : q.value(0).toString());
    return out;
}

#include "core/data/RecordVersion.h"
#include "platform/db/Connection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
#include <QStringList>

namespace RecordVersion {

namespace {

struct Kept { // what a table's version leaves out or takes in
    const char* name;
    QStringList kept;     // columns others keep on the row, as the row's text names them
    QStringList belongs;  // tables whose rows of the record's key belong to it
};

// The change number every save (and a top-up) gives is no change of its own.
const QString kChangeNumber = QStringLiteral("downlogno");

const Kept* find(const QString& table)
{
    static const Kept tables[] = {
        // Its extra barcodes are saved as changed, each on its own: their rows are no part of it.
        {"JBGoods", {QStringLiteral("costprice")}, {QStringLiteral("JBGoodsCombine")}},
        {"JBSupplier", {QStringLiteral("needpay"), QStringLiteral("advanceamount")}, {}},
        {"JBClient", {QStringLiteral("needrecive"), QStringLiteral("advanceamount"), QStringLiteral("operatorright")}, {}},
        {"JBAccountDetail", {QStringLiteral("amount")}, {}},
        // The till keeps what was bought with a card.
        {"QTCards", {QStringLiteral("amount"), QStringLiteral("totalsalecount"), QStringLiteral("totalsaleamount")}, {}},
    };
    for (const Kept& t : tables)
        if (table.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The version of the row r of Table, keyed by KeyColumn; its parameter the
// kept columns (an array).
QString versionOf(const QString& Table, const QString& KeyColumn)
{
    const Kept* t = find(Table);
    QString rows;
    if (t)
        for (const QString& b : t->belongs)
            // In an order of their own: the same rows read the same.
            rows += QStringLiteral(" || '|' || coalesce((SELECT string_agg(to_jsonb(b)::text, ',' ORDER BY "
                                   "to_jsonb(b)::text) FROM %1 b WHERE b.%2 = r.%2), '')")
                        .arg(CheckIdent(b), CheckIdent(KeyColumn));
    return QStringLiteral("md5((to_jsonb(r) - CAST(? AS text[]))::text%1)").arg(rows);
}

QString keptArray(const QString& Table)
{
    const Kept* t = find(Table);
    return ArrayLiteral(QStringList{kChangeNumber} + (t ? t->kept : QStringList()));
}

Connection::Query versionQuery(const QString& Table, const QString& KeyColumn, const QString& Key)
{
    return {QStringLiteral("SELECT %1 FROM %2 r WHERE r.%3 = ?")
                .arg(versionOf(Table, KeyColumn), CheckIdent(Table), CheckIdent(KeyColumn)),
            {keptArray(Table), Key},
            {}};
}

} // namespace

QString Read(Connection& c, const QString& Table, const QString& KeyColumn, const QString& Key)
{
    const Connection::Query q = versionQuery(Table, KeyColumn, Key);
    return c.scalar(q.sql, q.params).toString();
}

Locked Lock(Connection& c, const QString& Table, const QString& KeyColumn, const QString& Key)
{
    // Sent together, the second read starts once the first holds the lock:
    // it sees the record as stored under it. In the mode the balances'
    // own updates take.
    std::vector<DbResult> r = c.selectTogether(
        {{QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? FOR NO KEY UPDATE").arg(CheckIdent(Table), CheckIdent(KeyColumn)),
          {Key},
          {}},
         versionQuery(Table, KeyColumn, Key)});
    Locked l;
    l.found = r[0].next();
    if (r[1].next())
        l.version = r[1].value(0).toString();
    return l;
}

QString StaleRefusal(const Locked& l, const QString& read)
{
    if (!l.found)
        return tx("该记录已被其他用户删除！", "The record has been deleted by another user!");
    if (l.version != read)
        return tx("该记录已被其他用户修改，请重新打开后再保存！",
                  "The record has been changed by another user, please open it again before saving!");
    return {};
}

void RefuseIfChanged(Connection& c, const QString& Table, const QString& KeyColumn, const QString& Key,
                     const QString& read)
{
    const QString why = StaleRefusal(Lock(c, Table, KeyColumn, Key), read);
    if (!why.isEmpty())
        throw RecordChanged(why.toStdString());
}

} // namespace RecordVersion

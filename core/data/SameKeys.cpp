/*
 * Compares keys through the server's citext equality, sending whole lists as two arrays in one
 * query; identical texts are settled locally without a round trip.
 */
#include "core/data/SameKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/Quote.h"
#include <stdexcept>

bool SameKey(Connection& c, const QString& A, const QString& B)
{
    // An empty result gives false through value(0)'s default.
    return A == B || SameKeys(c, {A}, {B}).value(0);
}

QList<bool> SameKeys(Connection& c, const QStringList& A, const QStringList& B)
{
    if (A.size() != B.size())
        throw std::invalid_argument("SameKeys: lists of different lengths");
    QList<bool> out;
    if (A.isEmpty())
        return out;
    out.reserve(A.size());
    // Two-array unnest pairs the elements by position; the ordinality keeps answers in input
    // order.
    DbResult q = c.select(QStringLiteral("SELECT p.a = p.b FROM unnest(CAST(? AS citext[]), CAST(? AS citext[])) "
                                         "WITH ORDINALITY AS p(a, b, n) ORDER BY p.n"),
                          {ArrayLiteral(A), ArrayLiteral(B)});
    while (q.next())
        out << q.value(0).toBool();
    return out;
}

QList<int> KeyIndexesOf(Connection& c, const QStringList& Keys, const QStringList& Given)
{
    QList<int> out(Given.size(), -1);
    if (Keys.isEmpty() || Given.isEmpty())
        return out;
    // With several matching keys, min(k.n) picks the first: Keys ["ab","AB"] and Given ["Ab"] give
    // 1, stored as 0 after the 1-based shift; unmatched entries keep -1.
    DbResult q = c.select(QStringLiteral("SELECT g.n, min(k.n) FROM unnest(CAST(? AS citext[])) WITH ORDINALITY AS g(v, n) "
                                         "JOIN unnest(CAST(? AS citext[])) WITH ORDINALITY AS k(v, n) ON k.v = g.v "
                                         "GROUP BY g.n"),
                          {ArrayLiteral(Given), ArrayLiteral(Keys)});
    while (q.next())
        out[q.value(0).toInt() - 1] = q.value(1).toInt() - 1;
    return out;
}

int KeyIndexOf(Connection& c, const QStringList& Keys, const QString& Key)
{
    // An exact match needs no round trip.
    if (const int at = Keys.indexOf(Key); at >= 0)
        return at;
    return KeyIndexesOf(c, Keys, {Key}).value(0, -1);
}

#pragma once
// Keys, codes and document numbers are the same when the server says so:
// the books compare them as citext, lowered by the server's collation. The
// program never lowers or folds one itself to compare it, since Qt treats
// some letters otherwise ('İ' lowers to two characters, 'ſ' folds to 's').
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// Whether the server takes A and B for the same key; identical texts are
// the same without asking.
bool SameKey(Connection& c, const QString& A, const QString& B);
// For each pair A[i], B[i] (lists of one length), whether the server takes
// them for the same key; one round trip for them all.
QList<bool> SameKeys(Connection& c, const QStringList& A, const QStringList& B);
// For each of Given, the place in Keys of the first key the server takes
// for it, or -1; one round trip for them all.
QList<int> KeyIndexesOf(Connection& c, const QStringList& Keys, const QStringList& Given);
// The place in Keys of a key the server takes for Key (an identical one
// without asking), or -1.
int KeyIndexOf(Connection& c, const QStringList& Keys, const QString& Key);

#pragma once
#include <QString>
#include <QStringList>

// Every value put into composed SQL goes through QuotedStr (single quotes
// doubled); identifiers that come from outside the code go through CheckIdent
// or QuoteIdent.
QString QuotedStr(const QString& value);

// An array literal of the values, for one bound parameter cast to an array
// type (CAST(? AS citext[])): every value is one quoted element, whatever
// quotes, backslashes, braces or commas it holds.
QString ArrayLiteral(const QStringList& values);

// Throws std::invalid_argument unless name is a plain, optionally qualified,
// SQL identifier (letters, digits, underscore, dots between parts).
const QString& CheckIdent(const QString& name);
bool IsPlainIdent(const QString& name);

// Double-quoted identifier, for names that must keep their case or that come
// from a user (database names); std::invalid_argument for one holding a NUL.
QString QuoteIdent(const QString& name);

// A database name an operator may choose: a letter, then letters, digits or
// underscores, at most 63 characters.
bool IsValidDbName(const QString& name);

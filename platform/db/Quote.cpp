/*
 * Builds pieces of SQL text by escaping: string literals with doubled single quotes, array
 * literals with backslash-escaped quoted elements, double-quoted identifiers, and regex checks for
 * plain identifiers and database names.
 */
#include "platform/db/Quote.h"
#include <QRegularExpression>
#include <stdexcept>

QString QuotedStr(const QString& value)
{
    QString s = value;
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    // A NUL stays: the connection refuses the statement rather than run
    // another value.
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString ArrayLiteral(const QStringList& values)
{
    // Two braces, plus for each value its text, two quotes and a comma; the extra eighth in
    // reserve leaves room for backslashes. Example: ("ab", "c") estimates 2 + 5 + 4 = 11.
    qsizetype size = 2;
    for (const QString& v : values)
        size += v.size() + 3;
    QString s;
    s.reserve(size + size / 8);
    s += QLatin1Char('{');
    for (const QString& v : values) {
        // Anything past the opening brace means an element is already written, so a comma goes
        // first.
        if (s.size() > 1)
            s += QLatin1Char(',');
        s += QLatin1Char('"');
        for (const QChar c : v) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                s += QLatin1Char('\\');
            s += c;
        }
        s += QLatin1Char('"');
    }
    s += QLatin1Char('}');
    return s;
}

bool IsPlainIdent(const QString& name)
{
    // One to three dotted parts, each starting with a letter or underscore.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*){0,2}$"));
    return re.match(name).hasMatch();
}

const QString& CheckIdent(const QString& name)
{
    if (!IsPlainIdent(name))
        throw std::invalid_argument(("not an identifier: " + name).toStdString());
    return name;
}

QString QuoteIdent(const QString& name)
{
    // The statement's text would end at it.
    if (name.contains(QChar(0)))
        throw std::invalid_argument("an identifier with a NUL character");
    QString s = name;
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool IsValidDbName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

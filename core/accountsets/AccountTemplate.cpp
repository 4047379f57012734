/*
 * Builds a template database from the Norb.sql script, at most once per server and script text,
 * and clones account-set databases from it. ensure() names the template by a hash of the database
 * options and the script. It builds the template under a temporary name and renames it once the
 * script has committed. createDatabase() calls ensure() and then clones the template with the
 * chosen copy strategy. ensureRegistry() runs the registry script on msdb only when its
 * AccountInfo table is missing.
 */
#include "core/accountsets/AccountTemplate.h"
#include "core/data/PubUtils.h"
#include "platform/db/OtherDb.h"
#include "platform/db/SqlScript.h"
#include <QCryptographicHash>
#include <QFile>

namespace {
// A file that cannot be opened throws DbError with state 58P01 instead of yielding empty text, so
// a missing script stops the build.
QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read ") + path, QStringLiteral("58P01"));
    return QString::fromUtf8(f.readAll());
}

QString hashOf(const QString& text)
{
    // Keeps the first 16 of SHA-1's 40 hex digits, so a template name is hv_tpl_ followed by 16
    // characters.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// The database's lowering (LC_CTYPE) and its default order, which only
// texts of no column sort by: code point order, as C.UTF-8's.
const char kCtype[] = "C.UTF-8";
const char kCollate[] = "C.UTF-8";

} // namespace

QString AccountTemplate::databaseOptions()
{
    return QStringLiteral("TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER libc LC_COLLATE '%1' LC_CTYPE '%2'")
        .arg(QLatin1String(kCollate), QLatin1String(kCtype));
}

bool AccountTemplate::madeWithDatabaseOptions(Connection& c)
{
    return c.scalar(QStringLiteral("SELECT datlocprovider = 'c' AND datcollate = ? AND datctype = ? FROM pg_database "
                                   "WHERE datname = current_database()"),
                    {QLatin1String(kCollate), QLatin1String(kCtype)})
        .toBool();
}

bool AccountTemplate::databaseExists(Connection& c, const QString& name)
{
    return c.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {name}).isValid();
}

QString AccountTemplate::scriptText() { return readFile(ProgramFolder() + QStringLiteral("/Data/Norb.sql")); }

namespace {
QString templateNameOf(const QString& script)
{
    // The options are hashed with the script, so changing the collation or ctype gives a new
    // template name even when the script is the same.
    return QStringLiteral("hv_tpl_") + hashOf(AccountTemplate::databaseOptions() + QLatin1Char('\n') + script);
}
} // namespace

QString AccountTemplate::templateName() { return templateNameOf(scriptText()); }

QString AccountTemplate::ensure(const Connection& base)
{
    const QString script = scriptText();
    const QString name = templateNameOf(script);
    OtherDb admin(base, QStringLiteral("postgres"));
    // An existing template is taken as complete, because a database gets this name only from the
    // rename after a committed build.
    if (databaseExists(admin.conn(), name))
        return name;
    // Built under a name of its own and renamed when complete, so a half-built
    // template is never cloned.
    const QString building = name + QStringLiteral("_b") + QString::number(QCoreApplication::applicationPid());
    admin->execScript(QStringLiteral("CREATE DATABASE %1 %2").arg(building, databaseOptions()));
    try {
        {
            // The inner scope closes the session on the building database before the rename, since
            // the server refuses to rename a database that still has a session on it.
            OtherDb t(base, building);
            Transaction tr(t.conn());
            t->execScript(script);
            tr.commit();
        }
        admin->execScript(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name));
    } catch (const DbError& e) {
        try {
            // The half-built database is dropped on any DbError. A failure of the drop is
            // swallowed, so the build's own error is the one handled below.
            admin->execScript(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(building));
        } catch (const DbError&) {
        }
        if (e.sqlState() == QLatin1String("42P04")) // another workstation finished first
            return name;
        throw;
    }
    return name;
}

void AccountTemplate::createDatabase(const Connection& base, const QString& dbName, Copy copy)
{
    if (!IsValidDbName(dbName))
        throw DbError(QStringLiteral("invalid database name: ") + dbName, QStringLiteral("42602"));
    // ensure() runs first, so the first clone on a server also builds the template. The new name
    // is lowered and quoted.
    const QString tpl = ensure(base);
    OtherDb admin(base, QStringLiteral("postgres"));
    admin->execScript(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY %3")
                          .arg(QuoteIdent(dbName.toLower()), QuoteIdent(tpl),
                               copy == Copy::Files ? QStringLiteral("FILE_COPY") : QStringLiteral("WAL_LOG")));
}

void AccountTemplate::ensureRegistry(Connection& base)
{
    OtherDb msdb = OtherDb::orSame(base, QStringLiteral("msdb"));
    if (TableExists(msdb.conn(), QStringLiteral("AccountInfo")))
        return;
    const QString script = readFile(ProgramFolder() + QStringLiteral("/account.mis"));
    Transaction tr(msdb.conn());
    // Every batch runs inside one transaction, so a failing batch leaves none of the registry
    // behind.
    for (const QString& batch : SplitGoBatches(script))
        msdb->execScript(batch);
    tr.commit();
}

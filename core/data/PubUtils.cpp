/*
 * Defines the process-wide Ctx and the shared routines: folder resolution, server time, INI
 * access, stored SQL and small table queries. ProgramFolder feeds WritableFolder, which
 * WritableFile and RunTimeFile use to choose between the program folder and a build-specific
 * folder under the user's data folder. WritableFile seeds a missing file there from the shipped
 * copy. The table routines go through onTable, which checks identifiers and opens a second session
 * when a qualified name names another database.
 */
#include "core/data/PubUtils.h"
#include "core/data/DataModule.h"
#include "platform/db/OtherDb.h"
#include "platform/db/LocalServer.h"
#include "platform/io/IniFile.h"
#include "platform/io/NoCasePath.h"
#include "platform/ui/Guard.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QMdiSubWindow>
#include <QSysInfo>
#include <QWidget>

WorkingContext Ctx;

namespace {
QString g_programFolder;

// Runs fn on the session that holds table: the shared one, or a second
// session when the name carries another database ("MSDB.dbo.AccountInfo").
template <class F>
auto onTable(Connection& conn, const QString& table, F&& fn)
{
    // The table part is checked in every case; the database part is checked only when it names a
    // database other than conn's, just before the second session on it is opened.
    const QualifiedName q = SplitQualifiedName(table);
    CheckIdent(q.table);
    if (q.database.isEmpty() || q.database == conn.databaseName())
        return fn(conn, q.table);
    OtherDb other(conn, CheckIdent(q.database));
    return fn(other.conn(), q.table);
}
} // namespace

QString ProgramFolder()
{
    // Until SetProgramFolder gives a folder, the executable's folder is used, as long as a Qt
    // application object exists; without one the empty folder is returned.
    if (g_programFolder.isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return g_programFolder;
}

void SetProgramFolder(const QString& folder) { g_programFolder = folder; }

QString UserDataFolder() { return QFileInfo(LocalServer::defaultFolder()).path(); }

QString WritableFolder()
{
    const QString program = ProgramFolder();
    if (QFileInfo(program).isWritable())
        return program;
    // Example: with an unwritable program folder, the English build writes to the user data folder
    // plus "/EN" and the other build to "/CH".
    return UserDataFolder() + (Build::english() ? QStringLiteral("/EN") : QStringLiteral("/CH"));
}

QString WritableFile(const QString& relative)
{
    const QString folder = WritableFolder();
    const QString path = QDir(folder).filePath(relative);
    // The file's own folder is made first, so a path with subfolders such as "Temp/x" can be
    // written at once.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Seeding happens only in the user data folder and only while the file is missing; after a
    // successful copy the owner is given write permission so later writes succeed. A failed copy
    // still returns the path.
    if (folder != ProgramFolder() && !QFileInfo::exists(path)) {
        const QString shipped = FindNoCase(ProgramFolder(), relative);
        if (!shipped.isEmpty() && QFile::copy(shipped, path))
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    }
    return path;
}

QString ConfigServerIni()
{
    return Ctx.ConfigIniFile.isEmpty() ? WritableFile(QStringLiteral("ConfigServer.ini")) : Ctx.ConfigIniFile;
}

QString RunTimeFile(const QString& relative)
{
    const QString folder = WritableFolder();
    // In the program folder there is only one place to look; elsewhere the written copy wins over
    // the shipped one.
    if (folder != ProgramFolder())
        if (const QString written = FindNoCase(folder, relative); !written.isEmpty())
            return written;
    return FindNoCase(ProgramFolder(), relative);
}

Connection::Query ServerTimeQuery() { return {QStringLiteral("SELECT clock_timestamp()::timestamp(3) AS ServerTime"), {}, {}}; }

QDateTime GetServerTime() { return Db().scalar(ServerTimeQuery().sql).toDateTime(); }

void GetLocalComputerName(QString& Name)
{
    try {
        Name = QSysInfo::machineHostName();
    } catch (...) {
        Name = QStringLiteral("127.0.0.1");
        return;
    }
    if (Name.trimmed().isEmpty())
        Name = tx("未知计算机", "Unknow computer");
}

bool FormExists(const QString& FormName)
{
    const auto widgets = QApplication::allWidgets();
    for (QWidget* w : widgets) {
        if (w->objectName() != FormName)
            continue;
        // A match counts only as a top-level window or as the content of an MDI sub-window, so a
        // child control sharing the name is skipped.
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return true;
    }
    return false;
}

void ReadIniValue(const QString& IniFile_, const QString& Section, const QString& Key, QString& Value)
{
    Value = IniFile(IniFile_).readString(Section, Key);
}

void WriteIniValue(const QString& IniFile_, const QString& Section, const QString& Key, const QString& Value)
{
    IniFile(IniFile_).writeString(Section, Key, Value);
}

void GetDataSQL(const QString& DataNo, QString& SQL)
{
    // The text comes from the build's table via byBuild. A missing entry or a database error
    // leaves SQL unchanged and shows a dialog; a lost session is rethrown instead.
    try {
        DbResult q = Db().select(QStringLiteral("SELECT * FROM %1 WHERE DataNo = ?").arg(byBuild("XTSqlData")),
                                  {DataNo});
        if (q.next())
            SQL = q.value(QStringLiteral("datasql")).toString();
        else
            ShowErrorDialog(tx("该模块没有SQL语句！", "Cannot find the SQl sentense of this module!"));
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        ShowErrorDialog(tx("存取数据库错误！", "Failed while saving-getting the database!"));
    }
}

void GetModuleName(const QString& ModuleNo, QString& Name)
{
    Name.clear();
    DbResult q = Db().select(
        QStringLiteral("SELECT ModuleName FROM %1 WHERE IsMain = 1 AND ModuleNo = ?").arg(byBuild("XTModule")),
        {ModuleNo});
    if (q.next())
        Name = q.value(0).toString();
}

QString FormatSQL(const QString& SQL, const QString& Condition)
{
    QString out;
    out.reserve(SQL.size() + Condition.size());
    // Single pass: "%s" becomes Condition, "%%" becomes one "%", and any other "%" (even a final
    // one) is copied as is. Condition is never rescanned. Example: "WHERE a LIKE '1%%' AND %s"
    // with "b = 2" gives "WHERE a LIKE '1%' AND b = 2".
    for (int i = 0; i < SQL.size(); ++i) {
        if (SQL[i] == QLatin1Char('%') && i + 1 < SQL.size()) {
            if (SQL[i + 1] == QLatin1Char('s')) {
                out += Condition;
                ++i;
                continue;
            }
            if (SQL[i + 1] == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        out += SQL[i];
    }
    return out;
}

bool RecordExists(const QString& Table, const QString& Field, const QString& Value)
{
    return onTable(Db(), Table, [&](Connection& c, const QString& t) {
        return c.select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(t, CheckIdent(Field)), {Value}).next();
    });
}

void GetFieldValue(const QString& Table, const QString& KeyField, const QString& Field, const QString& KeyValue,
                   QString& Value)
{
    Value.clear();
    Value = onTable(Db(), Table, [&](Connection& c, const QString& t) {
        DbResult q = c.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :ParaValue")
                                   .arg(CheckIdent(Field), t, CheckIdent(KeyField)),
                               QVariantMap{{QStringLiteral("ParaValue"), KeyValue}});
        // A missing row and a NULL value both give an empty Value.
        return q.next() && !q.value(0).isNull() ? q.value(0).toString() : QString();
    });
}

int GetTableMaxValue(const QString& Table, const QString& Field)
{
    return onTable(Db(), Table, [&](Connection& c, const QString& t) {
        const QVariant v = c.scalar(QStringLiteral("SELECT Max(%1) AS MField FROM %2").arg(CheckIdent(Field), t));
        // An empty table, where Max is NULL, gives 0.
        return v.isNull() ? 0 : v.toInt();
    });
}

void GetSQLTableName(const QString& SQL, QString& Table)
{
    // The search runs on lowered text, so Table comes back in lower case. From the second letter
    // of "from", the rest of that word is skipped and the next word is taken; only a blank or a
    // carriage return ends a word. Example: "SELECT * FROM JBGoods WHERE x" gives "jbgoods".
    const QString s = SQL.toLower();
    const int from = s.indexOf(QLatin1String("from"));
    // After the first letter of "from"; without one, the whole text.
    QString rest = from >= 0 ? s.mid(from + 1) : s;
    auto isBreak = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\r'); };
    int i = 0;
    while (i < rest.size() && !isBreak(rest[i]))
        ++i;
    rest = rest.mid(i).trimmed();
    int j = 0;
    while (j < rest.size() && !isBreak(rest[j]))
        ++j;
    Table = rest.left(j).trimmed();
}

QString LikeEscape(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (const QChar c : Text) {
        // The backslash is escaped as well, being PostgreSQL's default LIKE escape; "50%_a"
        // becomes "50\%\_a".
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

void DeleteTableData(Connection& Conn, const QString& Table, const QString& Where)
{
    onTable(Conn, Table, [&](Connection& c, const QString& t) {
        // A blank Where deletes every row of the table.
        if (Where.trimmed().isEmpty())
            return c.exec(QStringLiteral("DELETE FROM %1").arg(t));
        return c.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, Where));
    });
}

bool TableExists(Connection& Conn, const QString& Table)
{
    const QualifiedName q = SplitQualifiedName(Table);
    auto look = [&](Connection& c) {
        return c.select(QStringLiteral("SELECT 1 FROM information_schema.tables "
                                       "WHERE table_type = 'BASE TABLE' "
                                       "AND table_schema NOT IN ('pg_catalog', 'information_schema') "
                                       "AND lower(table_name) = lower(?)"),
                        {q.table})
            .next();
    };
    // Unlike onTable, an unusable database name gives false rather than failing. The table name is
    // matched without case in any user schema.
    if (q.database.isEmpty() || q.database == Conn.databaseName())
        return look(Conn);
    if (!IsPlainIdent(q.database))
        return false;
    OtherDb other(Conn, q.database);
    return look(other.conn());
}

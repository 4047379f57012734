/*
 * Rules behind the backup, restore and operation-log windows: administrator gating, backup file
 * naming and placement, and the log list's SQL. CheckPath sorts a typed path into a class, and
 * BackupTarget uses that class to decide whether a bare name goes into the default folder.
 * LogCondition builds a WHERE clause whose placeholders line up one for one with its params, to be
 * appended to LogSql.
 */
#include "shell/system/Maintenance.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "platform/db/Connection.h"
#include <QDir>
#include <QFileInfo>

namespace Maintenance {

bool AdministratorOnly()
{
    if (IsSysUser(Ctx.CurUserCode))
        return true;
    ShowInfoMsg(tx("只有系统管理员才拥有此功能！", "Only the system administrator can use the function!"));
    return false;
}

QString BackupFileName(const QString& chosen)
{
    // The suffix test ignores case, so "set.DAT" is kept as it is rather than becoming
    // "set.DAT.dat".
    if (chosen.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".dat");
}

QString DefaultBackupFolder()
{
    return UserDataFolder() + QStringLiteral("/backup");
}

PathCheck CheckPath(const QString& path)
{
    const QString p = path.trimmed();
    if (p.isEmpty())
        return PathCheck::Empty;
    // Only '/' marks a folder, so any name without it counts as bare.
    if (!p.contains(QLatin1Char('/')))
        return PathCheck::NoFolder;
    const QString folder = QFileInfo(p).path();
    return QFileInfo(folder).isDir() ? PathCheck::Ok : PathCheck::FolderMissing;
}

QString BackupTarget(const QString& path)
{
    const QString p = path.trimmed();
    // Only a bare name is redirected. An empty path comes back empty, and a path whose folder is
    // missing comes back unchanged.
    if (CheckPath(p) != PathCheck::NoFolder)
        return p;
    const QString folder = DefaultBackupFolder();
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + p;
}

Condition LogCondition(const LogFilter& f)
{
    Condition c;
    // The upper bound is the day after end and is exclusive, so every time on the end day itself
    // is included.
    c.where = QStringLiteral(" WHERE ActionDate >= CAST(? AS date) AND ActionDate < CAST(? AS date) + 1");
    c.params << f.begin << f.end;
    const QPair<QString, QString> texts[] = {{QStringLiteral("Computer"), f.computer},
                                             {QStringLiteral("ActionContent"), f.content},
                                             {QStringLiteral("UserNo"), f.user}};
    for (const auto& [column, text] : texts) {
        if (text.isEmpty())
            continue;
        // strpos is used instead of LIKE, so '%' and '_' in the filter text match only themselves.
        // The column comes from the fixed list above, never from input.
        c.where += QStringLiteral(" AND strpos(%1, CAST(? AS citext)) > 0").arg(column);
        c.params << text;
    }
    return c;
}

QString LogSql() { return QStringLiteral("SELECT * FROM XTUserLog"); }

int ClearLog(Connection& Conn, const QList<int>& LogIds)
{
    if (LogIds.isEmpty())
        return 0;
    QStringList ids;
    for (int id : LogIds)
        ids << QString::number(id);
    // All ids travel as one array literal, such as {3,7,12}, bound to a single placeholder, so the
    // statement text does not grow with the list.
    return Conn.exec(QStringLiteral("DELETE FROM XTUserLog WHERE LogId = ANY (CAST(? AS integer[]))"),
                     {QStringLiteral("{") + ids.join(QLatin1Char(',')) + QStringLiteral("}")});
}

} // namespace Maintenance

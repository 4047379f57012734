#pragma once
// Rules of the backup, restore and operation-log windows, without widgets.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

class Connection;

namespace Maintenance {

// True for a system operator; anyone else is told "只有系统管理员才拥有此功能！".
bool AdministratorOnly();

// A name chosen in the save dialog, with ".dat" appended when it does not
// end in it already.
QString BackupFileName(const QString& chosen);

// Where a backup named without a folder goes: $XDG_DATA_HOME/halvanta/backup.
QString DefaultBackupFolder();

enum class PathCheck {
    Empty,         // nothing entered
    FolderMissing, // the folder named does not exist on this workstation
    NoFolder,      // a bare file name: the default backup folder is meant
    Ok,
};
PathCheck CheckPath(const QString& path);

// The file a backup path stands for: a bare name inside the default
// folder (made when missing), any other path as given.
QString BackupTarget(const QString& path);

// The operation log's filter of "查 询": both days inclusive, each filter
// text found anywhere, literally, in its column.
struct LogFilter {
    QDate begin;
    QDate end;
    QString computer;
    QString content;
    QString user;
};
struct Condition {
    QString where; // " WHERE ..." with '?' placeholders
    QVariantList params;
};
Condition LogCondition(const LogFilter& f);
// The list's statement: every line, or those of the condition.
QString LogSql();

// Deletes the log lines LogIds (the list as shown); returns how many went.
int ClearLog(Connection& Conn, const QList<int>& LogIds);

} // namespace Maintenance

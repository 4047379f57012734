#pragma once
// Operations on whole account-set databases: backup and restore, attach and
// drop, script files, copying data between account sets, and the checks the
// administration windows make before them.
#include "platform/db/Connection.h"
#include <QSqlDatabase>
#include <QString>
#include <functional>

// Writes a pg_dump custom-format file of DbName on Conn's server; an existing
// file is replaced only when the new backup is complete. False on any
// failure, without a message; the reason goes to *Error when given.
bool BackUpDataBase(Connection& Conn, const QString& DbName, const QString& FileName, QString* Error = nullptr);

// Restores the backup FileName as database DbName on the shared connection's
// server. The backup goes into a fresh database first; an existing DbName is
// replaced only after that succeeded, so a failed restore leaves it as it
// was. DataPath has no meaning on our server and is ignored. When the shared
// connection is on DbName it is moved to the server's default database; the
// caller switches back with UseDataBase. Failure: message, false.
bool RestoreDataBase(const QString& FileName, const QString& DbName, const QString& DataPath);

// RestoreDataBase for the open account set, once its operator agreed to put
// the other users off (KillDataBaseUsers): DbName takes no new session while
// it is replaced, those still or again on it are ended, and it takes
// sessions again in every outcome. The backup replaces DbName only when
// what it restored is an account set (operator table and upgrade history);
// otherwise, or on any failure, DbName stays as it was and Error says why
// (empty when a session on it kept it from being replaced). No message.
bool RestoreAccountDataBase(const QString& FileName, const QString& DbName, QString& Error);

// Moves the account set DbName, the shared connection's database, into a
// database made as a new set's (AccountTemplate::databaseOptions): its
// backup is restored into a new database, Prepare works on that copy (false
// with Error refuses it), the copy takes the name and the old database is
// dropped. No other session may be on the set: while the copy is made the
// shared connection keeps the set's tables from being written. All or
// nothing: on failure the set stays as it was and Error says why. The shared
// connection is on DbName again afterwards.
bool MoveAccountDataBase(const QString& DbName, const std::function<bool(Connection& Moved, QString& Error)>& Prepare,
                         QString& Error);

// Drops DbName, outside any transaction of Conn. Errors pass to the caller.
bool DropDataBase(Connection& Conn, const QString& DbName);

// Our server has no database files to attach: MdfFile is a backup that
// stands in their place and is restored as the new database DbName (never
// over an existing one); LdfFile has no meaning. False without a message when
// MdfFile cannot be read; other failures: message, false.
bool AttachDataBase(const QString& MdfFile, const QString& LdfFile, const QString& DbName);

// Runs a script file on Conn, batch by batch; a line that is exactly "GO"
// (any case) ends a batch. Failure: message, false.
bool ExecSQLFile(Connection& Conn, const QString& FileName);

// Appends the rows of Table on SrcConn that satisfy Where (a condition the
// caller composed; empty = all) to DstTable on DstConn, column by column where
// the names match. Nothing when DstConn has no table DstTable. Identity and
// generated columns of the target take their own values. Errors pass.
void CopyTableData(Connection& SrcConn, Connection& DstConn, const QString& Table, const QString& DstTable,
                   const QString& Where);
// The same from a database of another kind (the program's own SQLite files
// that stand in for its Jet files).
void CopyTableData(const QSqlDatabase& SrcDb, Connection& DstConn, const QString& Table, const QString& DstTable,
                   const QString& Where);

// Replaces the base data of the account set on DstConn by that of SrcConn:
// the tables of XTTables that are not system tables, level by level, and the
// print templates. One transaction on DstConn. Errors pass.
void CopyBaseData(Connection& SrcConn, Connection& DstConn);

// Merges the print templates of SrcConn into DstConn's; on equal window and
// name the target's own template stays. One transaction on DstConn. Errors
// pass.
void CopyReportData(Connection& SrcConn, Connection& DstConn);
void CopyReportData(const QSqlDatabase& SrcDb, Connection& DstConn);

// True when DbName (empty: Conn's own database) holds a table, view,
// sequence or routine named ObjectName (without regard to case).
bool ObjectExists(Connection& Conn, const QString& DbName, const QString& ObjectName);

// True when Conn's database is an account set (its operator table can be
// read). Never aborts a transaction Conn is in.
bool CheckAccountDataBase(Connection& Conn);

// Ends every other user's session on DbName after asking the operator (the
// sessions of Conn's own workstation, its desktop's say, are none). Conn is
// moved to the server's default database first, as the caller expects;
// it switches back with UseDataBase. Text is not used. False when the
// operator declines or the sessions cannot be ended.
bool KillDataBaseUsers(Connection& Conn, const QString& DbName, const QString& Text);

// The server's data folder with a closing "/", or empty when the shared
// connection may not read it.
void GetSQLDataPath(QString& Path);

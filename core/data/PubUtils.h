#pragma once
// The shared routine library: the working context and the routines every
// window calls. Numbering, rights, business helpers, database operations and
// export live in their own files and are declared there.
#include "platform/db/Connection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QDateTime>
#include <QString>

class QWidget;

// The process-wide working context: the open account set and its options,
// the operator, and the values one window hands to the next.
struct WorkingContext {
    QString ConfigIniFile;
    QString CurServerName;
    int CurAccountNo = 0;
    QString CurAccountName;
    QString CurDBName;
    QString CurSqlPath;
    QString ImeNameSel;
    int StorageCountType = 0;
    int GetBillType = 0;
    int OrderNoLength = 0;
    bool MinusStorage = false;
    bool UnderCostSale = false;
    bool PrintPrivew = false;
    bool USeOA = false;
    bool DayAlarm = false;
    bool BirthAlarm = false;
    int AlarmBeforeDay = 0;
    int SGetPriceType = 0;
    int BuyPriceType = 0;
    // Cost-plus factors of purchase and sales prices.
    double CPriceX = 1;
    double CPriceY = 1;
    bool PosFlag = false;
    QString CurUserNo;
    QString CurUserCode;
    QString CurUserName;
    QString OrgDptNo;
    QString SelTypeNo;
    QString SelTypeName;
    QString PassedQueryStr;
    QString PassedQueryExplain;
    // The window a hand-over is meant for (its module name); empty when the
    // opener did not say.
    QString PassedQueryTarget;
    bool IsIncomeSelect = false;
    QString OpenOrderNo;
    QString ClientRightWhere;
    QString HostedDBName;
    bool IsWinXP = false;
};
extern WorkingContext Ctx;

// The folder the program runs from (its executable's); Data/ and the
// shipped ConfigServer.ini are found there. Tests point it at a build folder.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);
// The user's own folder of the program ($XDG_DATA_HOME/halvanta): the
// private server, backups, and what the program writes when it may not
// write beside itself.
QString UserDataFolder();
// Where the program writes its files at run time (ConfigServer.ini,
// Upgrade.dat, Temp/, the upgrade maker's copies, replaced pictures and
// edited templates): its own folder while its user may write there, else
// the build's folder in the user's data folder (an install by root run by a
// clerk).
QString WritableFolder();
// A file of the program by its path below the program folder ("Temp/x"):
// where it is written, its folder made. When it is not there yet, the copy
// shipped beside the program is copied there first, so a write keeps the
// rest of what the shipped copy held.
QString WritableFile(const QString& relative);
// "ConfigServer.ini" of this workstation: the file the start-up chose
// (Ctx.ConfigIniFile), else the run-time one.
QString ConfigServerIni();
// The same file to read: the written copy when there is one, else the
// shipped one beside the program (letter case ignored, as FindNoCase);
// empty when neither exists.
QString RunTimeFile(const QString& relative);

// Environment
QDateTime GetServerTime();
// Its statement, to send with others; the time is its answer's first value.
Connection::Query ServerTimeQuery();
void GetLocalComputerName(QString& Name);
bool FormExists(const QString& FormName);
void ReadIniValue(const QString& IniFile, const QString& Section, const QString& Key, QString& Value);
void WriteIniValue(const QString& IniFile, const QString& Section, const QString& Key, const QString& Value);

// Stored SQL
void GetDataSQL(const QString& DataNo, QString& SQL);
void GetModuleName(const QString& ModuleNo, QString& Name);
// A stored text with its "%s" filled with Condition ("%%" reads as "%").
QString FormatSQL(const QString& SQL, const QString& Condition);

// SQL composition and execution on the shared connection. Table and column
// names must be plain identifiers; values are always bound.
bool RecordExists(const QString& Table, const QString& Field, const QString& Value);
void GetFieldValue(const QString& Table, const QString& KeyField, const QString& Field, const QString& KeyValue,
                   QString& Value);
int GetTableMaxValue(const QString& Table, const QString& Field);
void GetSQLTableName(const QString& SQL, QString& Table);
// Text with the LIKE wildcards and the escape character escaped, so that it
// matches itself in a bound LIKE or ILIKE pattern ("%" + LikeEscape(t) + "%"
// for "contains").
QString LikeEscape(const QString& Text);
// Where is a condition composed by the caller with quoted values.
void DeleteTableData(Connection& Conn, const QString& Table, const QString& Where);
bool TableExists(Connection& Conn, const QString& Table);

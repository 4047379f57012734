#pragma once
// The account-set registry (msdb.AccountInfo): the default set made on first
// start, the registry insert, the copy of a registry row into the working
// context, and the server settings of "ConfigServer.ini".
#include <QString>
#include <functional>

class Connection;
class QBoxLayout;
class QPushButton;
class QWidget;
class DataSet;
struct WorkingContext;

// Creates the default account set (Vexo3) when the registry holds no set of
// this generation; creates the registry first when it is missing. Works on
// the server of the shared connection; the overload on the server of base.
void CreateDemoAccount();
void CreateDemoAccount(Connection& base);

// Registers a set: false without doing anything when a name is empty, true
// after the insert; errors of the insert propagate (DbError). The overload
// works on the server of base instead of the shared connection's. A set of
// the demo books is registered as a front-desk set with office messages in
// use (its books hold till sales, shops, cards and messages); every other
// set starts with PosFlag 0, which only the till program sets.
bool UpdateAccountInp(const QString& AccountName, const QString& DBName, const QString& SqlPath);
bool UpdateAccountInp(const Connection& base, const QString& AccountName, const QString& DBName,
                      const QString& SqlPath, bool demoBooks = false);

// Creates database DBName from the template, posts the demo books into it
// when Kind is AccountTemplate::Demo, and registers it with RegisterSet; when that returns false or throws, the
// new database is dropped again. Errors of the creation and of the
// registration pass as DbError. True when registered.
bool CreateAccountSet(const Connection& base, const QString& DBName, int Kind,
                      const std::function<bool()>& RegisterSet);

// Opens target on the registry database of base's server (target may be base).
bool OpenRegistry(Connection& target, const Connection& base);

// A registry row has value in column (AccountName or DBName; without case).
bool AccountRegistered(Connection& registry, const char* column, const QString& value);

// The server's data folder as the registry keeps it (SqlPath).
QString ServerDataPath(const Connection& base);

// Copies the current row of a registry dataset into ctx (set number, name,
// database, data folder and the options); USeOA only when withUseOA.
void GetAccountSet(const DataSet& row, WorkingContext& ctx, bool withUseOA = true);

// Server, login and password (clear) of "ConfigServer.ini", in the section
// and keys of the running build. Writing keeps the file private (0600) and
// stores the password scrambled.
struct ServerSettings {
    QString server;
    QString user;
    QString password;
};
ServerSettings ReadServerSettings();
bool WriteServerSettings(const ServerSettings& s);
// The database of the account set this workstation last logged in to (kept
// in "ConfigServer.ini" beside the server), so the list offers it first.
QString LastAccountDb();
void SetLastAccountDb(const QString& dbName);

// A button of the account-set dialogs: named, added to row, its click run
// through the handler guard.
QPushButton* AccountButton(QWidget* parent, const char* name, const QString& caption, QBoxLayout* row,
                           std::function<void()> handler);

#pragma once
// The account-set registry (msdb.AccountInfo): the default set made on first
// start, the registry insert, and the copy of a registry row into the
// working context.
#include <QString>

class Connection;
class DataSet;
struct WorkingContext;

// Creates the default account set (Vexo3) when the registry holds no set of
// this generation; creates the registry first when it is missing. Works on
// the server of the shared connection; the overload on the server of base.
void CreateDemoAccount();
void CreateDemoAccount(const Connection& base);

// Registers a set: false without doing anything when a name is empty, true
// after the insert; errors of the insert propagate (DbError). The overload
// works on the server of base instead of the shared connection's.
bool UpdateAccountInp(const QString& AccountName, const QString& DBName, const QString& SqlPath);
bool UpdateAccountInp(const Connection& base, const QString& AccountName, const QString& DBName,
                      const QString& SqlPath);

// Opens target on the registry database of base's server.
bool OpenRegistry(Connection& target, const Connection& base);

// Copies the current row of a registry dataset into ctx (set number, name,
// database, data folder and the options); USeOA only when withUseOA.
void GetAccountSet(const DataSet& row, WorkingContext& ctx, bool withUseOA = true);

/*
 * Entry points for the account-set registry. The overloads without a connection forward to their
 * connection overloads with Db(). The connection overloads do nothing, or return false.
 */
#include "shell/AccountSets.h"
#include "core/DataModule.h"
#include "core/PubUtils.h"

void CreateDemoAccount() { CreateDemoAccount(Db()); }
void CreateDemoAccount(const Connection&) {}
bool UpdateAccountInp(const QString& AccountName, const QString& DBName, const QString& SqlPath)
{
    return UpdateAccountInp(Db(), AccountName, DBName, SqlPath);
}
bool UpdateAccountInp(const Connection&, const QString&, const QString&, const QString&) { return false; }
bool OpenRegistry(Connection&, const Connection&) { return false; }
void GetAccountSet(const DataSet&, WorkingContext&, bool) {}

#pragma once
// The demo books of a new account set: the demo script ("Data/yszt.sql")
// enters master data and documents unaudited and lists the documents to
// audit in the table DemoAudit (Seq, TableName, OrderNo); then each listed
// document is audited in that order through the audit its area registered,
// as the administrator on the document's own date. All in one transaction
// on a session on the new set: a refusal leaves nothing behind.
#include "platform/db/Connection.h"
#include <QString>

// Throws DbError (a refused audit names the document and the reason).
void FillDemoBooks(const Connection& base, const QString& dbName);

#pragma once
// The connection that datasets and routines use when the caller names none.
// The program's data module fills the slot at start; platform code never
// reaches above itself for it.
class Connection;

void SetDefaultConnection(Connection* conn);
Connection* DefaultConnection();

// The default connection; DbError (08003) when none is set.
Connection& Db();

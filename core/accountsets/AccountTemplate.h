#pragma once
#include "platform/db/Connection.h"
#include <QString>

// New account sets are cloned from a template database on the server that
// was built from the script "Data/Norb.sql" (the demo books are posted into
// the clone afterwards: core/accountsets/DemoBooks). A template's name carries the hash
// of the script text, so a changed script builds a new template and an old
// one is never reused.
class AccountTemplate {
public:
    enum Kind { Empty, Demo };

    static QString scriptText();   // from ProgramFolder()/Data
    static QString templateName(); // hv_tpl_<hash>

    // Builds the template database when missing; returns its name.
    // base is any open session on the server (not on the template).
    static QString ensure(const Connection& base);

    // How a clone is written: page by page through the WAL (the server's
    // default), or as a copy of the template's files between two
    // checkpoints, which costs less on a server that makes many clones and
    // serves little else (the tests' throwaway clusters).
    enum class Copy { WalLogged, Files };
    // Creates database dbName from the template. Throws DbError.
    static void createDatabase(const Connection& base, const QString& dbName, Copy copy = Copy::WalLogged);

    static bool databaseExists(Connection& c, const QString& name);

    // Runs the registry script "account.mis" on msdb when AccountInfo is missing.
    static void ensureRegistry(Connection& base);
};

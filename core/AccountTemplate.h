#pragma once
#include "platform/db/Connection.h"
#include <QString>

// New account sets are cloned from template databases on the server that
// were built from the scripts in Data/ ("Norb.sql" for the empty books,
// "yszt.sql" added for the demo books). A template's name carries the hash
// of the script text, so a changed script builds a new template and an old
// one is never reused.
class AccountTemplate {
public:
    enum Kind { Empty, Demo };

    static QString scriptText(Kind kind);      // from ProgramFolder()/Data
    static QString templateName(Kind kind);    // hv_tpl_<hash> / hv_demo_<hash>

    // Builds the template database when missing; returns its name.
    // base is any open session on the server (not on the template).
    static QString ensure(const Connection& base, Kind kind);

    // Creates database dbName from the template. Throws DbError.
    static void createDatabase(const Connection& base, const QString& dbName, Kind kind);

    // Runs the registry script "account.mis" on msdb when AccountInfo is missing.
    static void ensureRegistry(Connection& base);
};

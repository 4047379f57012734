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
    static QString templateName(); // hv_tpl_<hash>, of the script and the database options

    // What the database of an account set is made with (after CREATE
    // DATABASE name): from template0, UTF-8, its texts lowered through
    // libc's C.UTF-8. Every comparison and hash of a citext key lowers both
    // sides through the database's own collation, whatever the column's;
    // C.UTF-8 lowers letters beyond ASCII too ('É5' = 'é5') at a fraction
    // of ICU's cost. The texts that sort by pinyin (names, codes, every
    // text that is not a key) carry the ICU collation "zh-x-icu" on their
    // columns.
    static QString databaseOptions();
    // Whether c's database was made with them (a set made before is moved
    // into such a database by its upgrade).
    static bool madeWithDatabaseOptions(Connection& c);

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

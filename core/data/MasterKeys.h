#pragma once
// The columns that name a master record, by column name. Every table of the
// books holding such a column refers to the master through a foreign key
// (so a master in use cannot be deleted) and an index on the column; an
// empty key in such a column is written as null.
#include <QString>
#include <vector>

struct MasterKey {
    const char* column;    // the column in the referring tables
    const char* master;    // the master table
    const char* masterKey; // its key column
    // Only these tables (blank-separated) mean the master by this column;
    // "" for every table.
    const char* onlyIn = "";
};

namespace MasterKeys {
const std::vector<MasterKey>& all();
// The entries for column in table (the master's own key column excepted).
std::vector<const MasterKey*> of(const QString& table, const QString& column);
// Tables written by the separate till program: they keep the keys it sends
// and carry no foreign keys.
bool isTillTable(const QString& table);
// Whether an empty text in table.column is to be stored as null; table may
// be empty when the statement's table is unknown.
bool emptyAsNull(const QString& table, const QString& column);
} // namespace MasterKeys

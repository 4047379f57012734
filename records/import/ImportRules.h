#pragma once
// Master-data import without widgets: the eight targets, their columns,
// the mapping of source columns onto them, and the import itself (one
// transaction, a savepoint per row).
#include "platform/io/ImportSource.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

class Connection;

struct ImportTarget {
    const char* caption;   // in the target list
    const char* captionE;
    const char* dataNo;    // stored-SQL key whose XTSqlField rows list the columns
    const char* table;
    const char* nameField; // names a record in the result lines
    const char* keyField;
    int digits;            // of a new key
    const char* codeField;
    const char* codeCaption;
    const char* codeCaptionE;
    const char* nameCaption;
    const char* nameCaptionE;
};

// The eight targets in list order.
const QList<ImportTarget>& ImportTargets();
// The targets whose table and XTSqlField rows exist in the account set.
QList<ImportTarget> AvailableImportTargets(Connection& conn);

struct TargetColumn {
    QString field;
    QString caption;
};
// The columns a user may map: the visible XTSqlField rows of the target.
QList<TargetColumn> TargetColumns(Connection& conn, const ImportTarget& target);

// For each source column the target field whose caption equals its name
// (trimmed, without case), else "".
QStringList AutoMapColumns(const QStringList& sourceColumns, const QList<TargetColumn>& columns);

// source column -> target field, in mapping order
using ImportMapping = QList<QPair<QString, QString>>;

// Why the mapping cannot be imported (a target field chosen twice, a
// mandatory field missing), or "" when it can.
QString CheckImportMapping(const ImportTarget& target, const ImportMapping& mapping, const QList<TargetColumn>& columns);

struct ImportOutcome {
    QStringList lines; // the result box
    int imported = 0;
    int failed = 0;
    bool rolledBack = false; // an error outside the rows: nothing was stored
};

// The balance a target's records keep and its opening column (a partner's
// NeedRecive or NeedPay and PreAmount, a card's Amount and PreAmount), for
// the tables that keep one. An imported balance is an opening balance:
// either column mapped fills both.
std::optional<std::pair<const char*, const char*>> BalanceColumns(const QString& table);

// The window whose rights govern the records of table (a target's, or the
// categories and departments the import creates on the way): its 新增
// right imports them.
QString ImportModule(const QString& table);

// Imports every row of source into the target in one transaction on conn,
// each row in a savepoint of its own with the categories and departments it
// creates, so a refused row leaves nothing behind; step runs after each row.
// A row that leaves a column empty which the table requires is refused
// naming its line, its code and the column. mayCreate, when given, says
// whether a missing category or department of a table may be created; a
// row naming one that may not is refused. Never throws for the source's or
// the server's errors: they are in the outcome (a lost session also goes
// to the application's reconnect).
ImportOutcome ImportRows(Connection& conn, const ImportTarget& target, const ImportMapping& mapping,
                         const SourceTable& source, const std::function<void()>& step = {},
                         const std::function<bool(const QString& table)>& mayCreate = {});

// A cell converted for a column of the given SQL type ("numeric",
// "integer", "smallint", "timestamp without time zone", "text", ...):
// false when it does not convert. An empty cell is null.
bool ConvertImportValue(const QString& dataType, const QString& cell, QVariant& value);

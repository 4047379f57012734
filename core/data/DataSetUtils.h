#pragma once
// Routines of the shared library on client datasets and on the SQL that
// writes them: the column rows of a module, the insert statement of a table
// for a dataset, executing a statement for each row, filters and bulk edits.
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include <QString>
#include <QVariantList>
#include <vector>

class Connection;

// Opens DataSet on the column rows (XTSqlField) of DataNo on the shared
// connection. No row: "该模块没有SQL语句！"; a database error: "存取数据库错误！".
void OpenDataField(const QString& DataNo, DataSet& DataSet);
// FieldName := SqFieldName of the first key column of DataNo, empty (and a
// message) when none.
void GetKeyField(const QString& DataNo, QString& FieldName);

// SQL := "insert into T(a,b) values(:a,:b)" over the columns of TableName
// (in the table's order) that DataSet also has; empty when none.
void GetInsertSQL(const QString& TableName, const DataSet& DataSet, QString& SQL);
// SQL := "update T set a=:a,b=:b where K=:K" over the same columns but the
// key K, for the row of that key; empty when none or DataSet has no K.
void GetUpdateSQL(const QString& TableName, const DataSet& DataSet, const QString& KeyField, QString& SQL);
// Runs SQL for each row of DataSet (first to last), each ":Name" parameter
// bound to the field of that name (an empty text in a master-key column of
// an insert or update binds as null); leaves DataSet at its end. Errors pass.
// Inside a transaction a plain insert carries many rows per statement.
void ExecDataSetSQL(const QString& SQL, DataSet& DataSet, Connection* conn = nullptr);
// Inserts rows (each the values of columns, in their order) into table in
// one statement, inside the caller's transaction: one JSON parameter,
// planned once, however many rows (a long VALUES list costs the server more
// to parse and plan than to insert). Empty master-key texts go as null.
// With each column's type (its name without modifier, as format_type gives
// it for a null modifier) the rows go as one array a column instead, which
// the server reads several times faster.
void InsertRows(Connection& c, const QString& table, const QStringList& columns, std::vector<QVariantList>& rows,
                const QStringList& types = {});
// The statement InsertRows runs (rows not empty), to send with others.
Connection::Query InsertRowsQuery(const QString& table, const QStringList& columns, std::vector<QVariantList>& rows,
                                  const QStringList& types = {});

void FilterDataSet(DataSet& DataSet, const QString& Filter);
void DeleteBlankRows(DataSet& DataSet, const QString& Field);
void AddBlankRows(DataSet& DataSet, int Count);
// Blank lines a new document's grid offers to type into.
constexpr int kBlankRows = 30;
// Removes every row of the view (each as remove() does), from the last one
// back; the cursor's handler is taken once, on the emptied dataset.
void ClearDataSet(DataSet& DataSet);
void SetAllFieldValue(DataSet& DataSet, bool Value, const QString& Field);
void CopyFieldValues(DataSet& Source, DataSet& Target);
int GetDataSetMaxValue(DataSet& DataSet, const QString& Field);
bool IsValueRepeated(DataSet& DataSet, const QString& Field, const QString& Value);
// The texts of Field in every row of the view, in its order.
QStringList ColumnTexts(const DataSet& DataSet, const QString& Field);
// A handler of a dataset (afterScroll, afterInsert, ...) held back while a
// walk over many rows runs, put back when the scope ends (also on error).
// done() puts it back and takes it once, on the row then current: the
// state the last step would have left.
class HeldHandler {
public:
    HeldHandler(DataSet& ds, DataSet::Handler DataSet::*handler);
    ~HeldHandler();
    HeldHandler(const HeldHandler&) = delete;
    HeldHandler& operator=(const HeldHandler&) = delete;
    void done();

private:
    DataSet& m_ds;
    DataSet::Handler DataSet::*m_slot;
    DataSet::Handler m_held;
    bool m_back = false;
};

// Puts the current row into edit, or appends one to an empty dataset, as a
// data-aware control does before it writes; nothing when already editing.
void EditRecord(DataSet& DataSet);

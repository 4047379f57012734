#pragma once
// Master-data lookups: a typed code or name resolved to its record, or
// chosen in the record's picker when it matches no record or several. The
// caller's dataset is left open on the shared connection on the record found
// or chosen, or on no record.
//
// FieldName is the column to match (a plain identifier), FieldValue the
// typed text (trimmed, compared exactly), Where the caller's own condition
// on the table aliased "a" (may be empty). True when a record was found or
// chosen; false when the picker was closed without a choice. Database errors
// pass to the caller; the picker is released in every case.
#include <QString>
#include <QStringList>

class DataSet;

bool LookupEmployee(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet);
// Employees who are salesmen.
bool LookupCounterman(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet);
bool LookupSupplier(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet);
// Only the clients the operator may see.
bool LookupClient(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet);
bool LookupExpense(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet);
bool LookupRePay(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet);
// The dataset comes back read-only.
bool LookupStore(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet);
bool LookupGoods(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet);
// The first of the columns the text matches one goods by, else the picker.
bool LookupGoods(const QStringList& FieldNames, const QString& FieldValue, const QString& Where, DataSet& DataSet);
// The dataset comes back read-only.
bool LookupCards(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet);
bool LookupQTShop(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet);
bool LookupCashier(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet);
bool LookupShopTem(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet);

// The department tree as a picker; a department chosen there leaves DataSet
// open on its row. Closed without a choice, DataSet stays as it was.
void LookupDepartment(DataSet& DataSet);

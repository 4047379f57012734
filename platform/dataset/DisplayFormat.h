#pragma once
// Display text of field values: number formats in the FormatFloat form
// ("0.###", "#,##0.00", "0.00;-0.00;零") and date formats ("yyyy-mm-dd hh:nn").
#include "platform/dataset/DataSet.h"
#include <QDateTime>
#include <QString>
#include <QVariant>

// A number as a clerk writes it: up to 15 significant digits, never in
// exponent notation ("1000000000000000", "0.00000015").
QString FigureText(double value);
// value in a number format; the plain figure (FigureText) for none.
QString FormatFloat(const QString& format, double value);
// A date/time with a format in the Delphi letters (yyyy mm dd hh nn ss zzz).
QString FormatDateTime(const QString& format, const QDateTime& value);
// "yyyy-MM-dd hh:mm:ss", the time left out at midnight.
QString FormatDateTimeText(const QDateTime& value);
// "yyyy-MM-dd hh:mm:ss", or "yyyy-MM-dd" without the time.
QString FormatDateTimeText(const QDateTime& value, bool withTime);
// The text a field of type shows for v with format (empty = the plain text).
QString FormatFieldValue(FieldType type, const QVariant& v, const QString& format);
// Whether f holds money: a number named as an amount ("...Amount"), or one
// of the amounts named otherwise (what a payment line settles and adjusts,
// a partner's balance, a lay-by's deposit and balance).
bool IsMoneyField(const Field& f);
// The number format a grid shows a number field in when its column sets
// none: the field's own, else the one of its kind, told by its name: money
// (IsMoneyField), a price ("...Price") or a quantity ("...Quantity",
// "...Qty"); else none (the plain form); none for other fields.
QString GridNumberFormat(const Field& f);
// The format a footer sum of f's column shows in: money for money, whatever
// format the column's cells read in (a cost's three decimals), else as the
// cells.
QString SumNumberFormat(const Field& f);
// The text a grid column of f without a format of its own shows of v (what
// the field masks, masked); boxes that only show a value show the same.
QString GridText(const Field& f, const QVariant& v);
// Amounts: grouped thousands and two decimals.
extern const QString MoneyFormat;
// Prices: as money, with up to four decimals ("2.50", "17.8824").
extern const QString PriceFormat;
// Quantities: up to the four decimals they are stored with ("20", "2.5").
extern const QString QuantityFormat;

#pragma once
// Display text of field values: number formats in the FormatFloat form
// ("0.###", "#,##0.00", "0.00;-0.00;零") and date formats ("yyyy-mm-dd hh:nn").
#include "platform/dataset/DataSet.h"
#include <QDateTime>
#include <QString>
#include <QVariant>

QString FormatFloat(const QString& format, double value);
// A date/time with a format in the Delphi letters (yyyy mm dd hh nn ss zzz).
QString FormatDateTime(const QString& format, const QDateTime& value);
// "yyyy-MM-dd hh:mm:ss", the time left out at midnight.
QString FormatDateTimeText(const QDateTime& value);
// The text a field of type shows for v with format (empty = the plain text).
QString FormatFieldValue(FieldType type, const QVariant& v, const QString& format);
// The number format a grid shows a number field in when its column sets
// none: the field's own, else money ("#,##0.00") for an amount (a name that
// ends in "Amount"), else none (the plain form); none for other fields.
QString GridNumberFormat(const Field& f);
// Grouped thousands and two decimals.
extern const QString MoneyFormat;

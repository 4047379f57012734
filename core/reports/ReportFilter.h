#pragma once
// The rules of the query windows without widgets: the filter rows a filter
// panel makes, and the condition each moment of a query puts into the
// stored text's one "%s".
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QString>

class DataSet;

// One control of a filter panel as the window reads it: its field (Hint),
// caption (HelpKeyword), operator code (Tag) and the value it holds now
// (empty: the control contributes nothing). Codes: 11-16 number, 21-26
// text, 4 category tree code, 31/32 begin and end date.
struct FilterEntry {
    QString field;
    QString caption;
    int code = 0;
    QString value;
};

// Opens Rows empty with the columns of the condition rows and fills them
// from Entries in order. The begin and end date of one field make one row.
void FillFilterRows(const QList<FilterEntry>& Entries, DataSet& Rows);

// The condition of a query: Fixed + " And (" + Variable + ")", each part
// " 1=1 " when empty, so a condition led by "或者" never reaches past the
// fixed part.
QString ReportCondition(const QString& Fixed, const QString& Variable);
// A built condition W (each term led by its connector) as the window keeps
// it: "( 1=1 " + W + ")"; empty for an empty W.
QString KeptCondition(const QString& Where);
// The condition handed to a detail window: the total's condition and the
// key of its row, quoted ("(...) And a.OrderNo='RK01'").
QString DrillCondition(const QString& Querystr, const QString& KeyField, const QString& KeyValue);
// The days a condition's first day range names (its "from" and "up to and
// including" days, either invalid when absent); false when it names none.
bool PeriodInCondition(const QString& Condition, QDate& Begin, QDate& End);
// The day range of a period shortcut on every field of Fields, joined.
QString PeriodCondition(const QStringList& Fields, const QString& Begin, const QString& End);

// The first and last day of a period shortcut (N1..N7) around Today, and
// its explanation in this build. False for an unknown item.
bool PeriodOf(const QString& Item, const QDateTime& Now, QDate& Begin, QDate& End, QString& Explain);

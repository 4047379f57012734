#pragma once
// Condition rows, as the condition dialog and the query windows exchange
// them, and the builder that turns them into an SQL condition and its
// readable explanation. No widgets.
#include <QString>
#include <QStringList>
#include <stdexcept>

class DataSet;

// A condition row the builder refuses: a field expression it does not know,
// a data type or comparison outside the table, a value that is no number or
// no date. message() is fit to show to the operator.
class ConditionError : public std::runtime_error {
public:
    explicit ConditionError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Opens Rows empty, in memory, with the columns of the condition rows:
// AndOr, FieldsName, CFieldName, DataType, TypeValue, Operator, OperatorC,
// CValue1, CValue2, CValue.
void CreateFilterRows(DataSet& Rows);

// An integer from -99999998 up, optionally followed by "." and digits
// ("12.5"; not "12." nor ".5").
bool IsNumber(const QString& Text);
// A date in the form yyyy-mm-dd.
bool IsDate(const QString& Text);

// The comparison words of a data type, in list order (stored as they are,
// Chinese in both builds), and the one preselected.
QStringList FilterOperators(int DataType);
QString DefaultFilterOperator(int DataType);
// The word as this build shows it ("包含" / "containing").
QString FilterOperatorText(const QString& Operator);
// The connector words as this build shows and stores them.
QString AndWord();
QString OrWord();

// Where and Explain of every row of Rows, first to last. Each row adds
// " and " or " Or " and its own condition in parentheses; values are quoted,
// LIKE patterns escaped, numbers and dates checked and written anew.
// FieldsName must be a plain identifier or one of KnownFields (the module's
// field expressions). Throws ConditionError and leaves Where and Explain as
// they were.
void BuildFilterString(DataSet& Rows, const QStringList& KnownFields, QString& Where, QString& Explain);

// The days from Begin to End, both included, whatever the time of day:
// "Field >= DATE 'b' AND Field < DATE 'e' + 1"; an empty bound leaves that
// side open. Throws ConditionError for a text that is no date.
QString DayRangeCondition(const QString& Field, const QString& Begin, const QString& End);

// Fixed + " AND (" + Condition + ")", or Fixed alone for an empty condition:
// the only way callers join a built condition to their fixed part, so a row
// led by "或者" never reaches past it.
QString AndCondition(const QString& Fixed, const QString& Condition);

#pragma once
// The retail day-end and its data check, without widgets. The day-end runs
// in one transaction on the connection it is given: the server functions
// take the till sales (one run at a time per account set) and post them;
// the numbers of the stored notes and receipts are drawn inside it, so a
// failed run leaves nothing, not even a used number.
#include <QString>
#include <QStringList>
#include <functional>

class Connection;

namespace DayEndRules {

struct Outcome {
    enum Kind { Posted, Nothing, Busy, NegativeStock, Failed };
    Kind kind = Failed;
    int groups = 0;   // delivery notes stored
    QString message;  // what the operator is told
};

// The whole day-end. MinusStorage: negative stock allowed. Progress gets
// 10 to 100 as the run goes on. Only a lost session escapes.
Outcome Run(Connection& Conn, bool MinusStorage, const QString& CheckMan,
            const std::function<void(int)>& Progress = {});

struct CheckResult {
    bool empty = false;       // no till line waits
    QStringList findings;     // one message per kind of fault found
    bool negativeStock = false;
};

// The data check: the master rows the waiting till lines name and, when
// negative stock is refused, the stock they would take below zero. Reads
// only.
CheckResult Check(Connection& Conn, bool MinusStorage, const std::function<void(int)>& Progress = {});

// The negative-stock list the check shows.
QString CheckListSql();

} // namespace DayEndRules

#pragma once
// What the desktop shows, without widgets. Each routine reads the shared
// connection with bound values; a day range takes the days from begin to
// end, both included, as OrderDate >= begin AND OrderDate < end + 1 day, so
// the date indexes serve.
#include <QDate>
#include <QList>
#include <QString>
#include <future>

class Connection;

namespace desk {

// A row of the desktop's lists: caption, second column and hidden key.
struct ListRow {
    QString caption, text, key;
    bool operator==(const ListRow&) const = default;
};

// The unaudited documents of the range by kind: the kind's caption, "(n)张"
// and its code as the key; most first, equal counts in the kinds' order.
QList<ListRow> PendingOrders(const QDate& begin, const QDate& end);
// The memos of the operator (by his UserNo) written in the range and
// not done: due date, content, key.
QList<ListRow> Memos(const QString& operatorNo, const QDate& begin, const QDate& end);
// The bulletins posted in the range: who posted, subject, key.
QList<ListRow> Bulletins(const QDate& begin, const QDate& end);
// The card holders whose next birthday falls from today to daysAhead days
// later, the nearest first; key "BH:" + card number.
QList<ListRow> Birthdays(const QDate& today, int daysAhead);

// The stored statements of the two alarms: shortage and overstock.
QString StockAlarmSql(bool shortage);
// The goods the stored statement sqlKey lists with "1=1" as its condition,
// counted on the server.
int CountStockAlarm(const QString& sqlKey);
// The same count on side, another session, in a worker thread: the caller
// goes on with the shared connection meanwhile. side must stay open and
// unused until the result is taken.
std::future<int> CountStockAlarm(Connection& side, const QString& sqlKey);
// The alarm row of a kind: shortage (key "lack") or overstock ("Over");
// no row (empty key) when no goods are listed.
ListRow StockAlarm(bool shortage);
// The alarm row of a kind for a count already made.
ListRow StockAlarm(bool shortage, int count);

// The business summary of the range: the eight retail rows when retail,
// then the five sales rows; caption and value with its unit.
QList<ListRow> SalesSummary(const QDate& begin, const QDate& end, bool retail);

// The chart's points: the sales delivery notes' amount per day of the
// range, audited or not, in date order.
struct DayAmount {
    QDate day;
    double amount = 0;
};
QList<DayAmount> DailyTurnover(const QDate& begin, const QDate& end);

} // namespace desk

/*
 * Builds the desktop's lists and counts from bound queries on the shared connection. Each list
 * routine hands a statement, its arguments and a row builder to listRows, which walks the result
 * and turns every row's first three columns into a ListRow. dayRange turns an inclusive end day
 * into an exclusive next-day bound, and every list but SalesSummary uses it. The stock alarm
 * counts look up a stored statement by key and wrap it in count(*); the count runs either on the
 * shared connection or, through std::async, on a side session the caller supplies.
 */
#include "shell/main/DesktopRules.h"
#include "core/data/PubUtils.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include <QRegularExpression>
#include <functional>
#include <stdexcept>

namespace desk {

namespace {

// The bound pair of a day range: begin and the day after end.
QVariantList dayRange(const QDate& begin, const QDate& end) { return {begin, end.addDays(1)}; }

// The rows of a statement, each made by row from the three columns read.
QList<ListRow> listRows(const QString& sql, const QVariantList& args,
                        const std::function<ListRow(const QVariant&, const QVariant&, const QVariant&)>& row)
{
    // Arguments bind positionally, so their order must follow the placeholders in the statement;
    // the builder gets columns 0, 1 and 2 in select order.
    DbResult q = Db().select(sql, args);
    QList<ListRow> rows;
    while (q.next())
        rows.append(row(q.value(0), q.value(1), q.value(2)));
    return rows;
}

// Two decimals, then a trailing run of zeros and a point before them is stripped: 12.50 becomes
// "12.50" and then "12.5"; 100 becomes "100.00" and then "100"; 0 becomes "0".
QString number(double v)
{
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

// The inner query counts, per OrderKind, the rows whose CheckFlag is null or 0; the join then adds
// the caption, and %1 picks the English or Chinese caption column.
QList<ListRow> PendingOrders(const QDate& begin, const QDate& end)
{
    // Counted by kind; the caption is the build's, the kind's code the key.
    return listRows(QStringLiteral("SELECT k.%1, p.OrderCount, p.OrderKind FROM ("
                                   "SELECT OrderKind, count(*) AS OrderCount FROM V_JXCOrderRow "
                                   "WHERE coalesce(CheckFlag, 0) = 0 AND OrderDate >= CAST(? AS date) "
                                   "AND OrderDate < CAST(? AS date) GROUP BY OrderKind) p "
                                   "JOIN XTOrderKind k ON k.OrderKind = p.OrderKind "
                                   "ORDER BY p.OrderCount DESC, k.SerialNo")
                        .arg(Build::english() ? QStringLiteral("CaptionE") : QStringLiteral("Caption")),
                    dayRange(begin, end), [](const QVariant& caption, const QVariant& count, const QVariant& kind) {
                        // The count comes out as "(n)" plus the unit, which is empty-suffixed only
                        // by language; the kind's code is the key the desktop clicks on.
                        return ListRow{caption.toString().trimmed(),
                                       QStringLiteral("(%1)").arg(count.toLongLong()) + tx("张", " pcs"),
                                       kind.toString()};
                    });
}

// A null ExcuteFlag counts as not done through coalesce; OperatorNo is compared as citext, so its
// case does not matter. operatorNo comes first in the arguments because its placeholder comes
// before the two range bounds.
QList<ListRow> Memos(const QString& operatorNo, const QDate& begin, const QDate& end)
{
    return listRows(QStringLiteral("SELECT ExcutDate, MemoryContent, FZMemoryNo FROM FZMemory "
                                   "WHERE coalesce(ExcuteFlag, 0) <> 1 AND OperatorNo = CAST(? AS citext) "
                                   "AND MemoryDate >= CAST(? AS date) AND MemoryDate < CAST(? AS date) "
                                   "ORDER BY FZMemoryNo"),
                    QVariantList{operatorNo} + dayRange(begin, end),
                    [](const QVariant& due, const QVariant& content, const QVariant& key) {
                        // Due date as yyyy-MM-dd, then the content and the memo number as the key.
                        return ListRow{due.toDate().toString(QStringLiteral("yyyy-MM-dd")), content.toString(),
                                       key.toString()};
                    });
}

QList<ListRow> Bulletins(const QDate& begin, const QDate& end)
{
    // Filtered on AfficheDate over the range, ordered by bulletin number; the poster's name is
    // trimmed.
    return listRows(QStringLiteral("SELECT AfficheMan, AfficheSubject, AfficheNo FROM FZAffiche "
                                   "WHERE AfficheDate >= CAST(? AS date) AND AfficheDate < CAST(? AS date) "
                                   "ORDER BY AfficheNo"),
                    dayRange(begin, end), [](const QVariant& man, const QVariant& subject, const QVariant& key) {
                        return ListRow{man.toString().trimmed(), subject.toString(), key.toString()};
                    });
}

// Candidates are prefiltered by month*100+day. With today 20 December and daysAhead 20, last is 9
// January: the years differ, so the test is md >= 1220 OR md <= 109 OR md = 229. With today 1
// March and daysAhead 10 it is md >= 301 AND md <= 311 OR md = 229, since AND binds tighter than
// OR. From 365 days on the filter stays "true", because the window covers every month-day.
QList<ListRow> Birthdays(const QDate& today, int daysAhead)
{
    if (daysAhead < 0)
        return {};
    // The month-days the window covers pick the candidates through the
    // index; 29 February always comes along, NextBirthday decides. Card
    // codes sort by their lowered text, citext's own order, lowered once per
    // row rather than on both sides of every comparison.
    const QDate last = today.addDays(daysAhead);
    const QString monthDay = QStringLiteral("(extract(month FROM BirhtDate) * 100 + extract(day FROM BirhtDate))::integer");
    QString candidates = QStringLiteral("true");
    // today goes first because it feeds NextBirthday, whose placeholder comes before the candidate
    // test's two and the final bound on nb.
    QVariantList args{today};
    if (daysAhead < 365) {
        const QString join = last.year() == today.year() ? QStringLiteral("AND") : QStringLiteral("OR");
        candidates = QStringLiteral("(%1 >= ? %2 %1 <= ? OR %1 = 229)").arg(monthDay, join);
        args << today.month() * 100 + today.day() << last.month() * 100 + last.day();
    }
    args << last;
    return listRows(QStringLiteral("SELECT HolderNAme, BirhtDate, CardsCode FROM ("
                                   "SELECT HolderNAme, BirhtDate, CardsCode, NextBirthday(BirhtDate, CAST(? AS date)) AS nb "
                                   "FROM QTCards WHERE BirhtDate IS NOT NULL AND %1) c "
                                   "WHERE nb <= CAST(? AS date) ORDER BY nb, lower(CardsCode::text)")
                        .arg(candidates),
                    args, [](const QVariant& holder, const QVariant& birthday, const QVariant& card) {
                        // The caption's prefix and the name are trimmed together; the birthday
                        // shows a two-digit year.
                        return ListRow{(tx("生日:", "Birthday:") + holder.toString()).trimmed(),
                                       birthday.toDate().toString(tx("yy年MM月dd日", "yy-MM-dd")),
                                       QStringLiteral("BH:") + card.toString()};
                    });
}

// Returns stored-statement keys, not SQL text; countStatement resolves them.
QString StockAlarmSql(bool shortage)
{
    return shortage ? QStringLiteral("SQLQryCKGoodsLack") : QStringLiteral("SQLQryCKGoodsAlarm");
}

namespace {

// Blank or whitespace-only stored text throws, naming the key. The statement's condition is filled
// with "1=1" and the whole becomes subquery s of a count(*).
QString countStatement(const QString& sqlKey)
{
    QString sql;
    GetDataSQL(sqlKey, sql);
    if (sql.trimmed().isEmpty())
        throw std::runtime_error("no stored statement " + sqlKey.toStdString());
    return QStringLiteral("SELECT count(*) FROM (%1) s").arg(FormatSQL(sql, QStringLiteral("1=1")));
}

} // namespace

// Runs on the shared connection on the calling thread.
int CountStockAlarm(const QString& sqlKey) { return Db().scalar(countStatement(sqlKey)).toInt(); }

std::future<int> CountStockAlarm(Connection& side, const QString& sqlKey)
{
    // The text is read here: the stored statements come through the shared connection.
    const QString sql = countStatement(sqlKey);
    // Lookup errors are thrown here, on the caller's thread. The worker captures side by reference
    // and sql by value, and an error from scalar comes out of the future's get().
    return std::async(std::launch::async, [&side, sql] { return side.scalar(sql).toInt(); });
}

// Counts on the shared connection, then builds the row from that count.
ListRow StockAlarm(bool shortage) { return StockAlarm(shortage, CountStockAlarm(StockAlarmSql(shortage))); }

ListRow StockAlarm(bool shortage, int count)
{
    // A count of zero or less gives a default ListRow, whose empty key the desktop reads as no
    // row.
    if (count <= 0)
        return {};
    return {shortage ? tx("短缺商品", "Lacking goods") : tx("积压商品", "Overstocked goods"),
            QStringLiteral("(%1)").arg(count) + tx("个", ""), shortage ? QStringLiteral("lack") : QStringLiteral("Over")};
}

// The 13 items are kept in display order. When retail is false only the five whose retail flag is
// false are kept; when it is true all are kept.
QList<ListRow> SalesSummary(const QDate& begin, const QDate& end, bool retail)
{
    struct Item {
        const char* zh;
        const char* en;
        const char* field;
        const char* unitZh;
        const char* unitEn;
        bool retail;
    };
    static const Item items[] = {
        {"一共有零售店：", "Shops:", "ShopQty", "家", "", true},
        {"零售总件数为：", "Retail quantity:", "QSaleQty", "件", " pcs", true},
        {"零售总金额为：", "Retail amount:", "QSaleAmount", "", "", true},
        {"零售退货件数为：", "Retail returns:", "QSaleOutQty", "件", " pcs", true},
        {"零售现金收款金额为：", "Retail cash:", "QCashAmount", "", "", true},
        {"零售储值卡收款金额为：", "Retail stored-value cards:", "QCardAmount", "", "", true},
        {"零售银行卡收款金额为：", "Retail bank cards:", "QBankCardAmount", "", "", true},
        {"零售其他收款金额为：", "Retail other:", "QOrtherAmount", "", "", true},
        {"销售总件数为：", "Sales quantity:", "HSaleQty", "件", " pcs", false},
        {"销售退货件数为：", "Sales returns:", "HSaleOutQty", "件", " pcs", false},
        {"销售总金额为：", "Sales amount:", "HSaleAmount", "", "", false},
        {"销售现金收款金额为：", "Sales cash receipts:", "HCashAmount", "", "", false},
        {"销售银行卡收款金额为：", "Sales bank receipts:", "HBankCardAmount", "", "", false},
    };
    // Unlike the other ranges, begin and end go to the server function as given, without dayRange.
    DbResult q = Db().select(QStringLiteral("SELECT * FROM Operations(CAST(? AS date), CAST(? AS date), '')"),
                             {begin, end});
    QList<ListRow> rows;
    // With no result row the summary is empty.
    if (!q.next())
        return rows;
    for (const Item& i : items)
        if (retail || !i.retail)
            rows.append({tx(i.zh, i.en), number(q.value(QString::fromLatin1(i.field)).toDouble()) + tx(i.unitZh, i.unitEn), {}});
    return rows;
}

QList<DayAmount> DailyTurnover(const QDate& begin, const QDate& end)
{
    // CheckFlag is not filtered, so audited and unaudited notes both count. Days without notes
    // have no group, so they yield no point.
    DbResult q = Db().select(QStringLiteral("SELECT CAST(OrderDate AS date) AS Day, sum(Amount) AS Amount FROM CKXSCheck "
                                            "WHERE OrderDate >= CAST(? AS date) AND OrderDate < CAST(? AS date) "
                                            "GROUP BY 1 ORDER BY 1"),
                             dayRange(begin, end));
    QList<DayAmount> out;
    while (q.next())
        out.append({q.value(0).toDate(), q.value(1).toDouble()});
    return out;
}

} // namespace desk

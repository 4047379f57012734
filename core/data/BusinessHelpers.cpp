/*
 * Answers price, stock, goods-flag, period and amount-in-words questions through the default
 * connection. Every numeric lookup goes through firstNumber, so a missing row or a null reads as
 * 0. Price lookups pick a side, purchase or sale, from the two PriceSide constants, then take
 * either the latest line or an aggregate over lines. The date helpers shift D by N periods and
 * rebuild it with withDate. NumToChinese reads a double as its shortest decimal text, rounds it to
 * the fen for money, and reads the integer part in groups of four through integerReading and
 * groupReading.
 */
#include "core/data/BusinessHelpers.h"
#include "core/data/Numbering.h"
#include "core/data/DataModule.h"
#include <QLocale>
#include "platform/db/Connection.h"
#include <QStringList>
#include <cmath>

namespace {

// The document pair a price of one side is read from.
struct PriceSide {
    // Header table: joined to the lines on OrderNo, and holds OrderDate and the partner column.
    const char* head;
    // Line table: holds GoodsNo, Price and SerialNo.
    const char* lines;
    // Header column compared with PartnerNo when a partner is given.
    const char* partner;
};
const PriceSide kPurchase{"CKJHCheck", "CKJHCheckDetail", "SupplierNo"};
const PriceSide kSale{"CKXSCheck", "CKXSCheckDetail", "ClientNo"};

// First column of the first row; no row or null reads as 0.
double firstNumber(const QString& sql, const QVariantList& params)
{
    // Database errors are not caught here; they pass to the caller.
    DbResult q = Db().select(sql, params);
    if (!q.next() || q.value(0).isNull())
        return 0.0;
    return q.value(0).toDouble();
}

double goodsColumn(const char* column, const QString& goods)
{
    return firstNumber(QStringLiteral("SELECT %1 FROM JBGoods WHERE GoodsNo = ?").arg(QLatin1String(column)), {goods});
}

// Price of the latest line of the goods (for the partner when given). Lines
// of the same date are ordered by document number and line, latest first,
// so the same data always give the same price.
double lastPrice(const PriceSide& s, const QString& partner, const QString& goods)
{
    // Undated headers are excluded, so a descending date sort cannot put one of them first.
    QString where = QStringLiteral("d.GoodsNo = ? AND h.OrderDate IS NOT NULL");
    QVariantList params{goods};
    if (!partner.isEmpty()) {
        where += QStringLiteral(" AND h.%1 = ?").arg(QLatin1String(s.partner));
        params << partner;
    }
    return firstNumber(QStringLiteral("SELECT d.Price FROM %1 d JOIN %2 h ON h.OrderNo = d.OrderNo WHERE %3 "
                                      "ORDER BY h.OrderDate DESC, d.OrderNo DESC, d.SerialNo DESC LIMIT 1")
                           .arg(QLatin1String(s.lines), QLatin1String(s.head), where),
                       params);
}

// Highest or lowest positive price of the goods (for the partner when given).
double extremePrice(const PriceSide& s, const char* aggregate, const QString& partner, const QString& goods)
{
    const QString agg = QLatin1String(aggregate);
    // Without a partner only the line table is read, so every line of the goods counts, whatever
    // its header.
    if (partner.isEmpty())
        return firstNumber(QStringLiteral("SELECT %1(coalesce(Price, 0)) AS Prce FROM %2 "
                                          "WHERE coalesce(Price, 0) > 0 AND GoodsNo = ?")
                               .arg(agg, QLatin1String(s.lines)),
                           {goods});
    // With no positive price the aggregate is null, and firstNumber turns that into 0.
    return firstNumber(QStringLiteral("SELECT %1(coalesce(d.Price, 0)) AS Prce FROM %2 d JOIN %3 h ON h.OrderNo = d.OrderNo "
                                      "WHERE coalesce(d.Price, 0) > 0 AND h.%4 = ? AND d.GoodsNo = ?")
                           .arg(agg, QLatin1String(s.lines), QLatin1String(s.head), QLatin1String(s.partner)),
                       {partner, goods});
}

// Indexed by digit value, 0 to 9.
const QChar kDigitWord[10] = {u'零', u'壹', u'贰', u'叁', u'肆', u'伍', u'陆', u'柒', u'捌', u'玖'};

// The digit must be '0' to '9'; NumToChinese passes only digits taken from QString::number.
QString digitWord(QChar digit) { return QString(kDigitWord[digit.unicode() - u'0']); }

// Reading of one group of at most four digits.
QString groupReading(int x)
{
    // Thousands, hundreds, tens and units digits of x.
    const int c1 = x / 1000 % 10, c2 = x / 100 % 10, c3 = x / 10 % 10, c4 = x % 10;
    auto word = [](int d) { return QString(kDigitWord[d]); };
    QString thousands = c1 ? word(c1) + u'仟' : QString();
    // A zero hundreds digit after a thousands digit reads 零: 1050 gives 壹仟, 零, 伍拾, with units
    // cleared below, so 壹仟零伍拾.
    QString hundreds = c2 ? word(c2) + u'佰' : (c1 ? QStringLiteral("零") : QString());
    QString tens;
    if (c3)
        tens = (c1 == 0 && c2 == 0 && c3 == 1) ? QStringLiteral("拾") : word(c3) + u'拾';
    else if (c2)
        tens = QStringLiteral("零");
    QString units = c4 ? word(c4) : QString();
    // Trailing zeros clear the 零 markers that would otherwise dangle: 1000 is 壹仟, and 1200 is
    // 壹仟贰佰.
    if (x % 1000 == 0)
        hundreds.clear(), tens.clear(), units.clear();
    else if (x % 100 == 0)
        tens.clear(), units.clear();
    else if (x % 10 == 0)
        units.clear();
    return thousands + hundreds + tens + units;
}

// Reading of the integer digits I (no leading zeros).
QString integerReading(const QString& I)
{
    // Only the whole number zero reads 零, because groupReading(0) is empty.
    if (I == QLatin1String("0"))
        return QStringLiteral("零");
    const qsizetype L = I.size();
    if (L <= 4)
        return groupReading(I.toInt());
    const int low = I.right(4).toInt();
    QString H;
    if (L <= 8) {
        // From five to eight digits: the high group, then 万, then the low group.
        H = groupReading(I.left(L - 4).toInt()) + u'万';
    } else {
        const int mid = I.mid(L - 8, 4).toInt();
        // Beyond eight digits the part above the lowest eight is read recursively, so 亿 can repeat
        // for very large values.
        H = integerReading(I.left(L - 8)) + u'亿';
        if (mid == 0) {
            // When low is under 1000, the branch at the end adds its own 零. Example: 100001000
            // gives 壹亿零壹仟, and 100000001 gives 壹亿零壹.
            if (low >= 1000)
                H += u'零';
        } else {
            // A middle group without its thousands digit needs 零: 100500000 gives mid 50 and reads
            // 壹亿零伍拾万.
            if (mid < 1000)
                H += u'零';
            H += groupReading(mid) + u'万';
        }
    }
    // A zero low group adds nothing: 50000 reads 伍万.
    if (low != 0) {
        // 10005 reads 壹万零伍.
        if (low < 1000)
            H += u'零';
        H += groupReading(low);
    }
    return H;
}

// Adds one to a string of decimal digits.
void incrementDigits(QString& digits)
{
    // Works from right to left; a 9 becomes 0 and the carry moves one place left.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return;
        }
        digits[i] = u'0';
    }
    // Only when every digit was 9: "99" becomes "100".
    digits.prepend(u'1');
}

// True for an empty string as well; NumToChinese relies on this for an empty F.
bool allZero(const QString& digits)
{
    for (QChar c : digits)
        if (c != u'0')
            return false;
    return true;
}

// Copying D keeps D's time spec; only the date and the time of day are replaced.
QDateTime withDate(const QDateTime& D, QDate date, QTime time)
{
    QDateTime r = D;
    r.setDate(date);
    r.setTime(time);
    return r;
}

} // namespace

double GetGoodsPrice(const QString& PartnerNo, const QString& GoodsNo, int Mode)
{
    switch (Mode) {
    // Modes 1, 8 and 9 read the goods row itself and ignore PartnerNo.
    case 1: return goodsColumn("CostPrice", GoodsNo);
    case 2: return lastPrice(kPurchase, PartnerNo, GoodsNo);
    case 3: return extremePrice(kPurchase, "max", PartnerNo, GoodsNo);
    case 4: return extremePrice(kPurchase, "min", PartnerNo, GoodsNo);
    case 5: return lastPrice(kSale, PartnerNo, GoodsNo);
    case 6: return extremePrice(kSale, "max", PartnerNo, GoodsNo);
    case 7: return extremePrice(kSale, "min", PartnerNo, GoodsNo);
    case 8: return goodsColumn("MaxBPrice", GoodsNo);
    case 9: return goodsColumn("MinSPrice", GoodsNo);
    default: return 0.0;
    }
}

double GetStoreQuantity(const QString& StoreNo, const QString& GoodsNo)
{
    QStringList where;
    QVariantList params;
    // Each given filter adds one condition; with neither, the whole table is summed. A null sum
    // reads as 0.
    if (!GoodsNo.isEmpty()) {
        where << QStringLiteral("GoodsNo = ?");
        params << GoodsNo;
    }
    if (!StoreNo.isEmpty()) {
        where << QStringLiteral("StoreNo = ?");
        params << StoreNo;
    }
    QString sql = QStringLiteral("SELECT sum(Quantity) AS Quantity FROM CKCurrStore");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return firstNumber(sql, params);
}

void LockGoodsTables(Connection& Conn) { LockTableSaves(Conn, QStringLiteral("JBGoods")); }

bool GetGoodsFlag(const QString& GoodsNo, int Kind)
{
    // Kind 1 to 5 selects flags[Kind - 1]; the column name is never taken from the caller.
    static const char* const flags[] = {"StopFlag", "DiscountFlag", "StoreFlag", "CombineFlag", "NewFlag"};
    if (Kind < 1 || Kind > 5)
        return false;
    DbResult q = Db().select(
        QStringLiteral("SELECT %1 FROM JBGoods WHERE GoodsNo = ?").arg(QLatin1String(flags[Kind - 1])), {GoodsNo});
    // A missing goods row, a null, or any value other than 1 reads as false.
    return q.next() && !q.value(0).isNull() && q.value(0).toInt() == 1;
}

QDateTime GetMonthBegin(int N, const QDateTime& D)
{
    // addMonths clamps the day (31 January + 1 month is 28 or 29 February), and only the year and
    // month are then used.
    const QDate m = D.date().addMonths(N);
    return withDate(D, QDate(m.year(), m.month(), 1), QTime(0, 0));
}

QDateTime GetMonthEnd(int N, const QDateTime& D)
{
    const QDate m = D.date().addMonths(N);
    return withDate(D, QDate(m.year(), m.month(), m.daysInMonth()), QTime(0, 0));
}

QDateTime GetWeekBegin(int N, const QDateTime& D)
{
    // 7LL keeps the day count 64-bit before it reaches addDays.
    const QDate d = D.date().addDays(7LL * N);
    // dayOfWeek % 7 makes Sunday 0, so the step back lands on Sunday: a Wednesday (3) goes back
    // three days, and a Sunday stays.
    return withDate(D, d.addDays(-(d.dayOfWeek() % 7)), D.time()); // Qt: Monday 1 .. Sunday 7
}

QDateTime GetWeekEnd(int N, const QDateTime& D)
{
    const QDateTime begin = GetWeekBegin(N, D);
    // The Saturday six days after the week's Sunday.
    return withDate(D, begin.date().addDays(6), D.time());
}

QDateTime GetYearBegin(int N, const QDateTime& D)
{
    return withDate(D, QDate(D.date().addYears(N).year(), 1, 1), QTime(0, 0));
}

QDateTime GetYearEnd(int N, const QDateTime& D)
{
    return withDate(D, QDate(D.date().addYears(N).year(), 12, 31), QTime(0, 0));
}

void NumToChinese(int Mode, QString& Text, double Value)
{
    // Text keeps its old value in these cases.
    if ((Mode != 0 && Mode != 1) || !std::isfinite(Value))
        return;
    const bool negative = Value < 0;
    // The shortest decimal text: the digits read exactly as the value prints.
    const QString S = QString::number(std::fabs(Value), 'f', QLocale::FloatingPointShortest);
    const qsizetype dot = S.indexOf(u'.');
    QString I = dot < 0 ? S : S.left(dot);
    QString F = dot < 0 ? QString() : S.mid(dot + 1);
    // Only money rounds, and only with more than two decimals; mode 1 keeps every digit.
    if (Mode == 0 && F.size() > 2) {
        // Money is a whole number of fen, rounded once (half up) from the
        // decimal digits, never from the binary fraction.
        QString fen = I + F.left(2);
        if (F[2] >= u'5')
            incrementDigits(fen);
        I = fen.left(fen.size() - 2);
        F = fen.right(2);
        while (I.size() > 1 && I[0] == u'0')
            I.remove(0, 1);
    }
    // Zero decimals are dropped, so 12.00 reads as a whole amount.
    if (allZero(F))
        F.clear();
    // An amount that rounds to nothing carries no sign.
    const QString sign = negative && !(allZero(I) && F.isEmpty()) ? QStringLiteral("负") : QString();
    const QString H = integerReading(I);

    if (Mode == 1) {
        // Plain numbers: 3.25 reads 叁点贰伍.
        if (F.isEmpty()) {
            Text = sign + H;
            return;
        }
        QString D;
        for (QChar c : F)
            D += digitWord(c);
        Text = sign + H + u'点' + D;
        return;
    }

    if (F.isEmpty()) {
        // 100 reads 壹佰元整.
        Text = sign + H + QStringLiteral("元整");
        return;
    }
    // One decimal is padded to two: 12.5 reads 拾贰元伍角.
    if (F.size() == 1)
        F += u'0';
    QString D;
    // A zero 角 between a non-zero 元 and 分 reads 零: 12.05 reads 拾贰元零伍分.
    if (F[0] != u'0')
        D = digitWord(F[0]) + u'角';
    else if (H != QStringLiteral("零"))
        D = QStringLiteral("零");
    if (F[1] != u'0')
        D += digitWord(F[1]) + u'分';
    // Under one 元 the 元 part is left out: 0.35 reads 叁角伍分.
    Text = H == QStringLiteral("零") ? sign + D : sign + H + u'元' + D;
}

void MoneyToChinese(QString& Text, double Value) { NumToChinese(0, Text, Value); }

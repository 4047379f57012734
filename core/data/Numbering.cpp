#include "core/data/Numbering.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/db/OtherDb.h"
#include <algorithm>

namespace {

void billMissing(QString& No)
{
    No.clear();
    ShowErrorMsg(tx("未找到该表相关单类型名", "Can not find the bill type!"));
}

// Daily scheme: the counter goes on under a stored day on or after today
// (a server clock set back keeps numbering under that day) and restarts at
// 1 on a new day. Shared by the preview and the consuming statement.
const char* const kDailyLine = "CASE WHEN b.BillDate >= d.today THEN b.BillLine + 1 ELSE 1 END";
const char* const kDailyDay = "CASE WHEN b.BillDate >= d.today THEN b.BillDate ELSE d.today END";
// The demo books number what their audits generate on the audited
// document's own day (halvanta.bill_day, set inside their transaction).
const char* const kToday = "(SELECT coalesce(CAST(nullif(current_setting('halvanta.bill_day', true), '') AS date), "
                           "CAST(clock_timestamp() AS date)) AS today) d";

} // namespace

void GetBillNo(const QString& BillName, int Update, QString& No)
{
    GetBillNo(Db(), BillName, Update, No);
}

void GetBillNo(Connection& Conn, const QString& BillName, int Update, QString& No, QString* Drawn)
{
    No.clear();
    if (Ctx.GetBillType != 0)
        GetBillNoSerial(Conn, BillName, Update, No, Drawn);
    else
        GetBillNoDaily(Conn, BillName, Update, No, Drawn);
}

void ReturnBillNo(Connection& Conn, const QString& BillName, const QString& Drawn)
{
    if (Drawn.isEmpty())
        return;
    const QString counter = Ctx.GetBillType != 0 ? QStringLiteral("OrderNo") : QStringLiteral("BillLine");
    try {
        Conn.exec(QStringLiteral("UPDATE JBBill SET %1 = %1 - 1 WHERE BillName = ? AND CAST(xmin AS text) = ?")
                      .arg(counter),
                  {BillName, Drawn});
    } catch (const std::exception&) {
    }
}

namespace {

// The statement of a scheme (daily or serial) that consumes (Update 1) or
// previews the next number of BillName (its one parameter).
QString billNoSql(bool daily, int Update)
{
    if (!daily)
        return Update == 1 ? QStringLiteral("UPDATE JBBill SET OrderNo = OrderNo + 1 WHERE BillName = ? "
                                            "RETURNING OrderNo, PreNo, CAST(xmin AS text)")
                           : QStringLiteral("SELECT OrderNo + 1, PreNo FROM JBBill WHERE BillName = ?");
    const QString line = QString::fromLatin1(kDailyLine);
    const QString day = QString::fromLatin1(kDailyDay);
    const QString today = QString::fromLatin1(kToday);
    return Update == 1 ? QStringLiteral("UPDATE JBBill b SET BillLine = %1, BillDate = %2 FROM %3 "
                                        "WHERE b.BillName = ? "
                                        "RETURNING b.BillLine, to_char(b.BillDate, 'YYYYMMDD'), b.PreNo, CAST(b.xmin AS text)")
                             .arg(line, day, today)
                       : QStringLiteral("SELECT %1, to_char(%2, 'YYYYMMDD'), b.PreNo FROM JBBill b, %3 "
                                        "WHERE b.BillName = ?")
                             .arg(line, day, today);
}

// No (and Drawn) from the answer of billNoSql.
void readBillNo(DbResult& q, bool daily, int Update, QString& No, QString* Drawn)
{
    No.clear();
    if (!q.next())
        return billMissing(No);
    if (daily) {
        // Four digits up to 9999; past that the counter goes on with more.
        No = q.value(2).toString() + q.value(1).toString() + QLatin1Char('-')
            + QString::number(q.value(0).toLongLong()).rightJustified(4, QLatin1Char('0'));
    } else {
        // A length of 0 would give every document the same number.
        const int digits = std::clamp(Ctx.OrderNoLength, 1, 12);
        No = Ctx.OrgDptNo + q.value(1).toString()
            + QString::number(q.value(0).toLongLong()).rightJustified(digits, QLatin1Char('0'));
    }
    if (Drawn && Update == 1)
        *Drawn = q.value(daily ? 3 : 2).toString();
}

} // namespace

void GetBillNoSerial(Connection& Conn, const QString& BillName, int Update, QString& No, QString* Drawn)
{
    DbResult q = Conn.select(billNoSql(false, Update), {BillName});
    readBillNo(q, false, Update, No, Drawn);
}

void GetBillNoDaily(Connection& Conn, const QString& BillName, int Update, QString& No, QString* Drawn)
{
    DbResult q = Conn.select(billNoSql(true, Update), {BillName});
    readBillNo(q, true, Update, No, Drawn);
}

Connection::Query BillNoDraw(const QString& BillName)
{
    return {billNoSql(Ctx.GetBillType == 0, 1), {BillName}, {}};
}

void DrawnBillNo(DbResult& Answer, QString& No, QString* Drawn)
{
    readBillNo(Answer, Ctx.GetBillType == 0, 1, No, Drawn);
}

Connection::Query BillNoPreview(const QString& BillName)
{
    return {billNoSql(Ctx.GetBillType == 0, 0), {BillName}, {}};
}

void PreviewedBillNo(DbResult& Answer, QString& No) { readBillNo(Answer, Ctx.GetBillType == 0, 0, No, nullptr); }

void GetNewTableNo(const QString& Table, const QString& Field, int Len, QString& No)
{
    GetNewTableNo(Db(), Table, Field, Len, No);
}

void GetNewTableNo(Connection& Conn, const QString& Table, const QString& Field, int Len, QString& No)
{
    No.clear();
    if (Len > 6) {
        ShowErrorMsg(QStringLiteral("表序号超过6位"));
        return;
    }
    Len = std::max(Len, 0);
    const QString org = Ctx.OrgDptNo;
    const int width = org.size() + Len;
    // Only numbers as long as the organisation's keys (its code and Len
    // digits) count: a key the till, an import or another program wrote
    // that is no number, or a number of another length, is passed over
    // instead of failing every later add. Numbers of one length compare as
    // text, which keeps a code's leading zeros.
    DbResult q = Conn.select(QStringLiteral("SELECT CAST(m AS text), CAST(CAST(m AS numeric) + 1 AS text) FROM "
                                            "(SELECT max(CAST(k AS text) COLLATE \"C\") AS m FROM "
                                            "(SELECT CAST(%1 AS text) AS k FROM %2) x "
                                            "WHERE length(k) = CAST(? AS integer) AND k ~ '^[0-9]+$') y")
                                 .arg(CheckIdent(Field), CheckIdent(Table)),
                             {width});
    q.next();
    if (q.value(0).isNull()) {
        No = org + QStringLiteral("000001").right(Len);
        return;
    }
    // After the last number of that length the next has a digit more.
    No = q.value(1).toString().rightJustified(width, QLatin1Char('0'));
}

void LockTableSaves(Connection& Conn, const QString& Table)
{
    Conn.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('saves'), hashtext(lower(?)))"), {Table});
}

void GetNewCode(const QString& Table, const QString& Field, int Len, QString& Code)
{
    CheckIdent(Field);
    const QVariant next = Db().scalar(
        QStringLiteral("SELECT CAST(Max(CAST(CAST(%1 AS text) AS numeric)) + 1 AS text) FROM %2 "
                       "WHERE length(CAST(%1 AS text)) = CAST(? AS integer) AND CAST(%1 AS text) ~ '^[0-9]+$'")
            .arg(Field, CheckIdent(Table)),
        {Len});
    if (next.isNull())
        Code = QString(std::max(Len - 1, 0), QLatin1Char('0')) + QLatin1Char('1');
    else
        Code = next.toString().rightJustified(Len, QLatin1Char('0'));
}

void InitOrganCode()
{
    Connection& db = Db();
    DbResult q = db.select(QStringLiteral("SELECT OrganNO, OrganCode FROM JBOrgan ORDER BY OrganNO LIMIT 1"));
    const bool hasRow = q.next();
    const QVariant organNo = hasRow ? q.value(0) : QVariant();
    const QString code = hasRow ? q.value(1).toString().trimmed() : QString();
    // A known code stays unless the company row says otherwise (a company
    // save whose registry write was lost): the company row decides.
    if (!Ctx.OrgDptNo.isEmpty() && (code.isEmpty() || code == Ctx.OrgDptNo))
        return;
    if (!code.isEmpty()) {
        Ctx.OrgDptNo = code;
    } else {
        Ctx.OrgDptNo = QStringLiteral("1111");
        if (hasRow) // a company row without a code gets the default, not a second row
            db.exec(QStringLiteral("UPDATE JBOrgan SET OrganCode = ? WHERE OrganNO = ?"), {Ctx.OrgDptNo, organNo});
        else
            db.exec(QStringLiteral("INSERT INTO JBOrgan (OrganNO, OrganCode, OrganName) VALUES ('001', ?, 'Korvu')"),
                    {Ctx.OrgDptNo});
    }
    OtherDb msdb(db, QStringLiteral("msdb"));
    msdb->exec(QStringLiteral("UPDATE AccountInfo SET OrgDptNo = ? WHERE AccountNo = ?"),
               {Ctx.OrgDptNo, Ctx.CurAccountNo});
}

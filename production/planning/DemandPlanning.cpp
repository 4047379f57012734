/*
 * Implements the widget-free demand planning calls. A Consolidation object holds one session and a
 * random run key that tags every row it writes. Its expected order of calls is Net, to write trial
 * balance rows per goods; then OpenSuggestions, to show them; then Confirm, which turns them into
 * plans and makes them the goods' confirmed rows, or Cancel, which drops them. Net, Confirm,
 * CreatePlanFromOrderLine and CreateMrpRun run their writes inside RetryOnConflict, so each lambda
 * may run more than once; Confirm and CreatePlanFromOrderLine reset their outputs at its start.
 * The forecast side builds periods with ForecastPeriods, reads the opening row with ReadOpening,
 * and sums all periods in one statement in Forecast.
 */
#include "production/planning/DemandPlanning.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/Numbering.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUuid>
#include <cstdio>

namespace demand {
namespace {

// Lists travel to the server as one bound JSON value, never spliced into
// the statement.
QString json(const QJsonArray& a) { return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)); }

// Written out by hand: a run stamps tens of thousands of rows, and a
// format string is read again for each.
QString stamp(const QDateTime& d)
{
    // An invalid date-time gives an empty text instead of a formatted zero date.
    if (!d.isValid())
        return {};
    int y = 0, m = 0, day = 0;
    d.date().getDate(&y, &m, &day);
    const QTime t = d.time();
    char buf[40];
    // The layout is always 23 characters: a 4-digit year, 2-digit fields and 3-digit milliseconds,
    // well inside the 40-byte buffer. n is the length snprintf reports, and it is what fromLatin1
    // copies.
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, day, t.hour(), t.minute(),
                                t.second(), t.msec());
    return QString::fromLatin1(buf, n);
}

// A run's trial rows (one bound run key), by the lowered run key the
// table's index holds.
const QString kRunRows = QStringLiteral("KeyText(RunKey) = KeyText(?) AND coalesce(IsZhengHe, 0) = 0");

} // namespace

// These texts are written into SCMrpPlanBala by the netting and matched again by OpenSuggestions,
// ReadOpening and OpenPlanMovements, so every one of them must see the same text.
QString OpeningLabel() { return QStringLiteral("期初库存"); }
QString SuggestionLabel() { return QStringLiteral("建议生产"); }

void OpenOrderLines(Connection& c, DataSet& Lines, const QDate& Begin, const QDate& End, const QString& OrderNo,
                    const QString& GoodsCode)
{
    // Both days go as midnight timestamps, and the texts are trimmed first, so a code typed with
    // surrounding spaces is still matched.
    Lines.open(QStringLiteral("SELECT * FROM P_AutoCreatePlan(CAST(? AS timestamp), CAST(? AS timestamp), "
                              "CAST(? AS citext), CAST(? AS citext))"),
               {QDateTime(Begin, QTime(0, 0)), QDateTime(End, QTime(0, 0)), OrderNo.trimmed(), GoodsCode.trimmed()},
               &c);
}

QList<BalanceRow> NetMovements(double Opening, double Safety, const QDateTime& Now, const QList<Movement>& Movements)
{
    QList<BalanceRow> rows;
    // The opening row carries the stock before safety is taken off, with flag 0 and no order
    // number.
    rows.append({Now, OpeningLabel(), QString(), 0, Opening});
    // Quantities are kept to 4 places: rounded before every comparison, an
    // exact 0 stays 0 and makes no suggestion.
    double balance = RoundHalfAway(Opening - Safety, 4);
    for (const Movement& m : Movements) {
        // Flag 0 adds; any other flag subtracts. Rounding after each step keeps drift in the fifth
        // place from making a tiny negative.
        balance = RoundHalfAway(balance + (m.InOutFlag == 0 ? m.Quantity : -m.Quantity), 4);
        if (balance < 0) {
            // The suggestion is dated the day before the movement that causes the shortfall, and
            // its quantity is exactly that shortfall.
            rows.append({m.WorkDate.addDays(-1), SuggestionLabel(), QString(), 0, -balance});
            // The balance restarts at zero because the suggestion covers the deficit, so a
            // shortfall is never suggested twice.
            balance = 0;
        }
        rows.append({m.WorkDate, m.OrderName, m.OrderNo, m.InOutFlag, m.Quantity});
    }
    return rows;
}

// A fresh UUID without braces for each object. Every trial row and excluded order of this run
// carries it.
Consolidation::Consolidation(Connection& c) : m_c(c), m_runKey(QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

void Consolidation::Net(const QStringList& Goods, const QStringList& Excluded, bool ConsiderSafety)
{
    // Because the lambda can run again, it starts by deleting the run's earlier rows. A rerun, or
    // a second call to Net, replaces those rows and never adds to them.
    RetryOnConflict(m_c, [&] {
        Transaction t(m_c);
        m_c.exec(QStringLiteral("DELETE FROM SCMrpOrder_Temp WHERE RunKey = ?"), {m_runKey});
        // kRunRows matches only rows with IsZhengHe 0, so the goods' confirmed rows survive this
        // delete.
        m_c.exec(QStringLiteral("DELETE FROM SCMrpPlanBala WHERE ") + kRunRows, {m_runKey});
        // DISTINCT and ON CONFLICT DO NOTHING make repeated or already stored order numbers
        // harmless. The same run key is passed to the movements function below.
        m_c.exec(QStringLiteral("INSERT INTO SCMrpOrder_Temp (RunKey, OrderNo) SELECT DISTINCT CAST(? AS citext), o "
                                "FROM unnest(CAST(? AS citext[])) o ON CONFLICT DO NOTHING"),
                 {m_runKey, ArrayLiteral(Excluded)});
        // With no goods, the clean-up and the excluded orders are still committed, and no balance
        // rows are written.
        if (Goods.isEmpty()) {
            t.commit();
            return;
        }
        // Every goods at once, each under the first key the lines give it
        // (the server says which keys name one goods): the opening stock of
        // the planning warehouses, the safety stock, then all the dated
        // movements in one statement, under the same keys.
        QStringList goods;
        QHash<QString, double> opening, safety;
        // The g clause keeps, for each lowered key, the entry with the lowest position n. Ordering
        // by n returns the goods in their input order. Opening stock is the sum over stores whose
        // MrpFlag is 1, and a goods with no stock or no JBGoods row gets 0.
        DbResult s = m_c.select(
            // Matched by their lowered keys in one hash each, as citext
            // matches them: a look-up per goods through the trees of
            // citext keys lowered both keys at every step.
            QStringLiteral("WITH g AS MATERIALIZED (SELECT DISTINCT ON (KeyText(v)) v AS GoodsNo, KeyText(v) AS k, n "
                           "FROM unnest(CAST(? AS citext[])) WITH ORDINALITY AS u(v, n) ORDER BY KeyText(v), n), "
                           "s AS (SELECT KeyText(c.GoodsNo) AS k, sum(c.Quantity) AS Quantity FROM CKCurrStore c "
                           "JOIN JBStore b ON b.StoreNo = c.StoreNo WHERE coalesce(b.MrpFlag, 0) = 1 GROUP BY 1) "
                           "SELECT g.GoodsNo, CAST(coalesce(s.Quantity, 0) AS double precision), "
                           "CAST(coalesce(j.MinStorage, 0) AS double precision) FROM g "
                           "LEFT JOIN JBGoods j ON KeyText(j.GoodsNo) = g.k "
                           "LEFT JOIN s ON s.k = g.k "
                           "ORDER BY g.n"),
            {ArrayLiteral(Goods)});
        // goods holds each goods once, in the spelling of its first occurrence, and both hashes
        // are keyed by that spelling.
        while (s.next()) {
            goods << s.value(0).toString();
            opening.insert(goods.last(), s.value(1).toDouble());
            safety.insert(goods.last(), s.value(2).toDouble());
        }
        QHash<QString, QList<Movement>> movements;
        DbResult m = m_c.select(
            QStringLiteral("SELECT GoodsNo, WorkDate, OrderName, OrderNo, InOutFlag, "
                           "CAST(Quantity AS double precision) FROM P_MrpCalSCPlanGoods(CAST(? AS citext[]), "
                           "CAST(? AS citext))"),
            {ArrayLiteral(goods), m_runKey});
        // Movements are grouped by the GoodsNo text the function returns and read back under the
        // spellings in goods. Each list keeps the order the rows arrive in, and NetMovements
        // treats that order as the dated sequence.
        while (m.next())
            movements[m.value(0).toString()].append({m.value(1).toDateTime(), m.value(2).toString(),
                                                     m.value(3).toString(), m.value(4).toInt(), m.value(5).toDouble()});
        // One server timestamp, to the millisecond, dates every goods' opening row in this run.
        const QDateTime now = m_c.scalar(QStringLiteral("SELECT CAST(clock_timestamp() AS timestamp(3))")).toDateTime();
        // The rows go as one array per column, in the order they are
        // stored (the scan of the arrays hands them on in it; sorting
        // tens of thousands of rows again by their place spilled to disk).
        QStringList g, d, n, o, f, q;
        for (const QString& goodsNo : goods) {
            // Without ConsiderSafety the safety stock counts as 0. IsSafe, written below as 1 or
            // 0, records which choice the rows were netted with.
            const double safe = ConsiderSafety ? safety.value(goodsNo) : 0;
            for (const BalanceRow& r : NetMovements(opening.value(goodsNo), safe, now, movements.value(goodsNo))) {
                g << goodsNo;
                d << stamp(r.WorkDate);
                n << r.OrderName;
                o << r.OrderNo;
                f << QString::number(r.InOutFlag);
                // The shortest round-trip text, which is locale-independent, lets the numeric cast
                // receive the double without losing digits.
                q << QString::number(r.Quantity, 'g', QLocale::FloatingPointShortest);
            }
        }
        // ROWS FROM with a multi-argument unnest pairs the six arrays by position. IsZhengHe 0
        // marks the rows as this run's trial rows.
        m_c.exec(QStringLiteral("INSERT INTO SCMrpPlanBala (RunKey, GoodsNo, WorkDate, OrderName, OrderNo, IsZhengHe, "
                                "InOutFlag, Quantity, IsSafe) "
                                "SELECT CAST(? AS citext), r.g, r.d, r.n, r.o, 0, r.f, r.q, CAST(? AS smallint) "
                                "FROM ROWS FROM (unnest(CAST(? AS citext[]), CAST(? AS timestamp(3)[]), CAST(? AS citext[]), "
                                "CAST(? AS citext[]), CAST(? AS smallint[]), CAST(? AS numeric[]))) "
                                "AS r(g, d, n, o, f, q)"),
                 {m_runKey, ConsiderSafety ? 1 : 0, ArrayLiteral(g), ArrayLiteral(d), ArrayLiteral(n), ArrayLiteral(o),
                  ArrayLiteral(f), ArrayLiteral(q)});
        t.commit();
    });
}

// The trial suggestion rows of this run, in the order they were inserted (Id), with JBGoods
// columns joined in.
void Consolidation::OpenSuggestions(DataSet& Suggestions)
{
    Suggestions.open(QStringLiteral("SELECT a.*, b.GoodsCode, b.GoodsName, b.BaseUnit, b.Model FROM SCMrpPlanBala a "
                                    "LEFT JOIN JBGoods b ON a.GoodsNo = b.GoodsNo WHERE ") +
                         // The label as the netting writes it: compared as it is,
                         // not lowered through the collation row by row.
                         kRunRows + QStringLiteral(" AND CAST(a.OrderName AS text) = ? ORDER BY a.Id"),
                     {m_runKey, SuggestionLabel()}, &m_c);
}

Consolidation::Confirmed Consolidation::Confirm(DataSet& Suggestions, const QList<Line>& Ticked,
                                                const QString& Operator)
{
    struct Plan {
        QVariant goods, quantity, finish;
    };
    QList<Plan> suggested;
    // Suggestions are read from the dataset before the transaction, so every retry reuses them.
    // The zero test uses the rounded value, but the unrounded quantity is what gets stored.
    for (int i = 0; i < Suggestions.recordCount(); ++i) {
        Suggestions.setRecNo(i);
        // A suggestion lifts a shortfall; nothing is ever planned of 0.
        if (RoundHalfAway(Suggestions.value(QStringLiteral("Quantity")).toDouble(), 4) > 0)
            suggested.append({Suggestions.value(QStringLiteral("GoodsNo")), Suggestions.value(QStringLiteral("Quantity")),
                              Suggestions.value(QStringLiteral("WorkDate"))});
    }
    // The ticked lines travel as a JSON array of {o, s} objects, and every statement below reads
    // that same value.
    QJsonArray lines;
    for (const Line& l : Ticked)
        lines.append(QJsonObject{{QStringLiteral("o"), l.OrderNo}, {QStringLiteral("s"), l.SerialNo}});
    const QString linesJson = json(lines);
    Confirmed out;
    RetryOnConflict(m_c, [&] {
        // Resetting out keeps plan numbers or taken lines from a failed attempt from carrying into
        // the retry.
        out = {};
        Transaction t(m_c);
        // The ticked lines under their locks, in key order; one that another
        // planner took meanwhile (planned, or gone) stops the confirmation:
        // its demand is planned already.
        m_c.exec(QStringLiteral("SELECT 1 FROM XSOrderDetail d JOIN json_to_recordset(CAST(? AS json)) "
                                "AS r(o citext, s integer) ON d.OrderNo = r.o AND d.SerialNo = r.s "
                                "ORDER BY d.OrderNo, d.SerialNo FOR UPDATE OF d"),
                 {linesJson});
        // The LEFT JOIN catches both cases: a line that no longer exists (d.OrderNo is null) and
        // one whose PlanFlag is already set.
        DbResult taken = m_c.select(QStringLiteral("SELECT r.o, r.s FROM json_to_recordset(CAST(? AS json)) "
                                                   "AS r(o citext, s integer) LEFT JOIN XSOrderDetail d "
                                                   "ON d.OrderNo = r.o AND d.SerialNo = r.s "
                                                   "WHERE d.OrderNo IS NULL OR coalesce(d.PlanFlag, 0) <> 0 "
                                                   "ORDER BY r.o, r.s"),
                                    {linesJson});
        while (taken.next())
            out.taken.append({taken.value(0).toString(), taken.value(1).toInt()});
        if (!out.taken.isEmpty())
            return; // rolled back: nothing planned, nothing marked
        // Reached only when every ticked line is present and unplanned, so all of them are marked
        // together.
        m_c.exec(QStringLiteral("UPDATE XSOrderDetail d SET PlanFlag = 1 FROM json_to_recordset(CAST(? AS json)) "
                                "AS r(o citext, s integer) WHERE d.OrderNo = r.o AND d.SerialNo = r.s"),
                 {linesJson});
        // One confirmation of a goods at a time: the rows another planner
        // confirms meanwhile are replaced, never kept beside these.
        m_c.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('SCMrpPlanBala'), hashtext(KeyText(g))) "
                                "FROM (SELECT DISTINCT CAST(GoodsNo AS text) AS g FROM SCMrpPlanBala WHERE ") +
                     kRunRows + QStringLiteral(" ORDER BY 1) x"),
                 {m_runKey});
        // One SCMPlan per kept suggestion, each numbered inside this transaction. The plans are
        // not linked to the ticked lines.
        for (const Plan& p : suggested) {
            QString no;
            GetBillNo(m_c, QStringLiteral("SCMPlan"), 1, no);
            m_c.exec(QStringLiteral("INSERT INTO SCMPlan (OrderNo, OrderDate, Operator, GoodsNo, Quantity, FinishDate, "
                                    "Memo) VALUES (?, CAST(clock_timestamp() AS timestamp(3)), ?, ?, ?, ?, ?)"),
                     {no, Operator, p.goods, p.quantity, p.finish, QStringLiteral("由销售订单需求整合生成")});
            out.plans << no;
        }
        // The goods' previous confirmed rows are deleted before this run's rows are promoted.
        // Reversing the two steps would delete the rows just promoted.
        m_c.exec(QStringLiteral("DELETE FROM SCMrpPlanBala WHERE IsZhengHe = 1 AND GoodsNo IN "
                                "(SELECT GoodsNo FROM SCMrpPlanBala WHERE ") +
                     kRunRows + QStringLiteral(")"),
                 {m_runKey});
        m_c.exec(QStringLiteral("UPDATE SCMrpPlanBala SET IsZhengHe = 1 WHERE ") + kRunRows, {m_runKey});
        // The run's excluded orders are no longer needed once its rows are confirmed.
        m_c.exec(QStringLiteral("DELETE FROM SCMrpOrder_Temp WHERE RunKey = ?"), {m_runKey});
        t.commit();
    });
    return out;
}

// Only trial rows (IsZhengHe 0) and excluded orders under this run key are removed; confirmed rows
// are untouched.
void Consolidation::Cancel()
{
    Transaction t(m_c);
    m_c.exec(QStringLiteral("DELETE FROM SCMrpPlanBala WHERE ") + kRunRows, {m_runKey});
    m_c.exec(QStringLiteral("DELETE FROM SCMrpOrder_Temp WHERE RunKey = ?"), {m_runKey});
    t.commit();
}

QString CreatePlanFromOrderLine(Connection& c, const OrderLine& Line, const QString& Operator, QString* PlanNo)
{
    // The negated test also refuses NaN. A quantity such as 0.00004 rounds to 0 and is refused.
    if (!(RoundHalfAway(Line.PQuantity, 4) > 0))
        return tx("计划数量必须大于0！", "The quantity to plan must be above 0!");
    if (!Line.FinishDate.isValid())
        return tx("请输入完工日期！", "Please enter the finish date!");
    QString refusal, no;
    // A lost session is rethrown; any other database error becomes the returned reason text.
    try {
        RetryOnConflict(c, [&] {
            // Cleared on each attempt, so a refusal from an earlier try does not survive a
            // successful retry.
            refusal.clear();
            Transaction t(c);
            // The line is taken under its lock: a line another planner turned
            // into a plan meanwhile is refused, not planned twice.
            if (c.exec(QStringLiteral("UPDATE XSOrderDetail SET PlanFlag = 1 WHERE OrderNo = ? AND SerialNo = ? "
                                      "AND coalesce(PlanFlag, 0) = 0"),
                       {Line.OrderNo, Line.SerialNo})
                == 0) {
                // exec reports the rows changed. 0 means the line was planned meanwhile or
                // deleted, and the return leaves the transaction uncommitted.
                refusal = tx("该行已转主生产计划单或已删除！", "The line has been changed to MPS or deleted!");
                return;
            }
            GetBillNo(c, QStringLiteral("SCMPlan"), 1, no);
            // An empty number refuses the plan, and the flag update is not committed with it.
            if (no.isEmpty()) {
                refusal = tx("取主生产计划单号失败！", "No number for the MPS bill!");
                return;
            }
            c.exec(QStringLiteral("INSERT INTO SCMPlan (OrderNo, OrderDate, SaleORder, SOQuantity, Operator, GoodsNo, "
                                  "Quantity, FinishDate, Memo) VALUES (?, CAST(clock_timestamp() AS timestamp(3)), ?, ?, "
                                  "?, ?, ?, ?, ?)"),
                   {no, Line.OrderNo, Line.Quantity, Operator, Line.GoodsNo, Line.PQuantity, Line.FinishDate,
                    tx("由销售订单转主生产计划单生成", "The bill is generated from the Sales Order change to MPS ")});
            t.commit();
        });
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        return FailureReason(e);
    }
    // PlanNo may be null; it is written only on success.
    if (refusal.isEmpty() && PlanNo)
        *PlanNo = no;
    return refusal;
}

void OpenRunPlans(Connection& c, DataSet& Plans) { Plans.open(QStringLiteral("SELECT * FROM P_MrpPlanORder()"), QVariantList(), &c); }

QString CreateMrpRun(Connection& c, const QList<RunLine>& Lines, const QString& Operator)
{
    // No lines: no transaction is opened and no number is taken.
    if (Lines.isEmpty())
        return QString();
    QJsonArray rows;
    // An invalid finish date becomes JSON null, which json_to_recordset turns into a null
    // WorkDate.
    for (const RunLine& l : Lines)
        rows.append(QJsonObject{{QStringLiteral("g"), l.GoodsNo},
                                {QStringLiteral("q"), l.Quantity},
                                {QStringLiteral("p"), l.PlanNo},
                                {QStringLiteral("d"), l.FinishDate.isValid() ? QJsonValue(stamp(l.FinishDate))
                                                                             : QJsonValue()}});
    QString no;
    RetryOnConflict(c, [&] {
        Transaction t(c);
        GetBillNo(c, QStringLiteral("MrpCal"), 1, no);
        c.exec(QStringLiteral("INSERT INTO SCMrp (OrderNo, OrderDate, Operator) "
                              "VALUES (?, CAST(clock_timestamp() AS timestamp(3)), ?)"),
               {no, Operator});
        c.exec(QStringLiteral("INSERT INTO SCMrpDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrderName, BillOrderNo, "
                              "WorkDate, InOutFlag) SELECT CAST(? AS citext), CAST(r.n AS integer), r.g, r.q, ?, r.p, "
                              "r.d, 0 FROM ROWS FROM (json_to_recordset(CAST(? AS json)) AS (g citext, q numeric, "
                              "p citext, d timestamp(3))) WITH ORDINALITY AS r(g, q, p, d, n) ORDER BY r.n"),
               {no, QStringLiteral("计划生产需求"), json(rows)});
        t.commit();
    });
    return no;
}

QList<Period> ForecastPeriods(const QDate& PlanDate, int Kind)
{
    QList<Period> out;
    // The overdue period runs from a fixed early date up to the day before PlanDate.
    out.append({tx("已经超期", "Overdue"), QDate(1888, 10, 10), PlanDate.addDays(-1)});
    const QString fmt = QStringLiteral("yyyy-MM-dd");
    out.append({PlanDate.toString(fmt), PlanDate, PlanDate});
    const QDate end = GetMonthBegin(3, QDateTime(PlanDate, QTime(0, 0))).date();
    QDate p = PlanDate;
    // For Kind 0 each pass adds the next single day and stops before reaching end. For Kinds 1 and
    // 2, p jumps to the value GetWeekBegin or GetMonthBegin returns, and only the loop test limits
    // it, so the last period may end at or after end. Any other Kind gives only the first two
    // periods.
    while (p < end) {
        const QDate begin = p.addDays(1);
        if (Kind == 0)
            p = begin;
        else if (Kind == 1)
            p = GetWeekBegin(1, QDateTime(p, QTime(0, 0))).date(); // Monday to Sunday, by the Sunday
        else if (Kind == 2)
            p = GetMonthBegin(1, QDateTime(p, QTime(0, 0))).date();
        else
            break;
        if (Kind == 0 && p >= end)
            break;
        out.append({p.toString(fmt), begin, p});
    }
    return out;
}

QString ResolveGoodsNo(Connection& c, const QString& Code, const QString& Name)
{
    // An empty Code or Name makes its own test true. With both empty, the first goods by code is
    // returned. The ORDER BY picks a fixed one when several goods match.
    DbResult r = c.select(QStringLiteral("SELECT GoodsNo FROM JBGoods WHERE (? = '' OR GoodsCode = CAST(? AS citext)) "
                                         "AND (? = '' OR GoodsName = CAST(? AS citext)) ORDER BY GoodsCode, GoodsNo "
                                         "LIMIT 1"),
                          {Code, Code, Name, Name});
    return r.next() ? r.value(0).toString() : QString();
}

Opening ReadOpening(Connection& c, const QString& GoodsNo, int IsZhengHe, const QString& RunKey)
{
    Opening o;
    // A nonzero IsZhengHe ignores the run key. Otherwise only the given run's rows count. The
    // first opening row by Id wins.
    DbResult r = c.select(
        QStringLiteral("SELECT b.Model, b.BaseUnit, a.WorkDate, CAST(a.Quantity AS double precision), "
                       "CAST(coalesce(b.MinStorage, 0) AS double precision), coalesce(a.IsSafe, 0) "
                       "FROM SCMrpPlanBala a LEFT JOIN JBGoods b ON a.GoodsNo = b.GoodsNo "
                       "WHERE a.OrderName = ? AND a.GoodsNo = ? AND coalesce(a.IsZhengHe, 0) = ? "
                       "AND (? <> 0 OR KeyText(a.RunKey) = KeyText(?)) ORDER BY a.Id LIMIT 1"),
        {OpeningLabel(), GoodsNo, IsZhengHe, IsZhengHe, RunKey});
    // With no row, Found stays false and every value keeps its default.
    if (!r.next())
        return o;
    o.Found = true;
    o.Model = r.value(0).toString();
    o.BaseUnit = r.value(1).toString();
    o.WorkDate = r.value(2).toDateTime();
    o.Quantity = r.value(3).toDouble();
    o.MinStorage = r.value(4).toDouble();
    o.IsSafe = r.value(5).toInt() == 1;
    return o;
}

QList<ForecastRow> Forecast(Connection& c, const QString& GoodsNo, double OpeningQty, const QList<Period>& Periods,
                            int IsZhengHe, const QString& RunKey)
{
    QJsonArray bounds;
    for (const Period& p : Periods)
        bounds.append(QJsonObject{{QStringLiteral("b"), p.Begin.toString(Qt::ISODate)},
                                  {QStringLiteral("e"), p.End.toString(Qt::ISODate)}});
    // One lateral call of P_GetTSStoreQty per period, returned in the periods' order. An empty
    // RunKey is sent as null.
    DbResult r = c.select(
        QStringLiteral("SELECT CAST(t.OrderNeedQty AS double precision), CAST(t.OtherNeedQty AS double precision), "
                       "CAST(t.PlanReciveQty AS double precision), CAST(t.SCQty AS double precision) "
                       "FROM ROWS FROM (json_to_recordset(CAST(? AS json)) AS (b timestamp, e timestamp)) WITH ORDINALITY AS p(b, e, n) "
                       "CROSS JOIN LATERAL P_GetTSStoreQty(CAST(? AS citext), p.b, p.e, CAST(? AS integer), "
                       "CAST(? AS citext)) t ORDER BY p.n"),
        {json(bounds), GoodsNo, IsZhengHe, RunKey.isEmpty() ? QVariant() : QVariant(RunKey)});
    QList<ForecastRow> rows;
    double s = OpeningQty;
    for (const Period& p : Periods) {
        ForecastRow f;
        f.Label = p.Label;
        // A period with no returned row keeps its zeros, but the balance is still carried through
        // it.
        if (r.next()) {
            f.OrderNeedQty = r.value(0).toDouble();
            f.OtherNeedQty = r.value(1).toDouble();
            f.PlanReciveQty = r.value(2).toDouble();
            f.SCQty = r.value(3).toDouble();
        }
        // Example: opening 100, order need 30, other need 10, planned receipt 5, production 20
        // gives 85, and the next period starts from 85.
        s = s - f.OrderNeedQty - f.OtherNeedQty + f.PlanReciveQty + f.SCQty;
        f.TuiSuanQty = s;
        rows.append(f);
    }
    return rows;
}

void OpenPlanMovements(Connection& c, DataSet& Detail, const QString& GoodsNo, int IsZhengHe, const QString& RunKey)
{
    // Flag 0 rows fill InQuantity and all others fill OutQuantity. The opening row is left out by
    // its label.
    Detail.open(QStringLiteral("SELECT to_char(WorkDate, 'YYYY-MM-DD') AS WorkDate, OrderName, OrderNo, "
                               "CAST(CASE InOutFlag WHEN 0 THEN Quantity ELSE 0 END AS double precision) AS InQuantity, "
                               "CAST(CASE WHEN InOutFlag <> 0 THEN Quantity ELSE 0 END AS double precision) AS OutQuantity "
                               "FROM SCMrpPlanBala WHERE OrderName <> ? AND coalesce(IsZhengHe, 0) = ? "
                               "AND (? <> 0 OR KeyText(RunKey) = KeyText(?)) AND GoodsNo = ? ORDER BY Id"),
                {OpeningLabel(), IsZhengHe, IsZhengHe, RunKey, GoodsNo}, &c);
}

} // namespace demand

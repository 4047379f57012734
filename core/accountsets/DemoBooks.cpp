/*
 * Fills a newly made account set with demo books in one transaction on a connection to that
 * database. It runs the script from the program's Data folder, then audits each document the
 * script listed in DemoAudit, in Seq order, and drops that list before committing. OnNewSet points
 * the working context and the shared connection at the new set for the audits and restores both
 * afterwards. Any failure throws before the commit.
 */
#include "core/accountsets/DemoBooks.h"
#include "core/data/PubUtils.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/OrderPosting.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/OtherDb.h"
#include "platform/db/Quote.h"
#include <QFile>
#include <stdexcept>
#include <utility>

namespace {
// An unreadable script raises DbError rather than yielding an empty script.
QString demoScript()
{
    const QString path = ProgramFolder() + QStringLiteral("/Data/yszt.sql");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("cannot read ") + path, QStringLiteral("58P01"));
    return QString::fromUtf8(f.readAll());
}

// The postings read the working context and the shared connection; for the
// creation both belong to the new set, and go back afterwards.
class OnNewSet {
public:
    // Context fields are reset and filled from the new set: the first organ by OrganNO, and the
    // first system user as current user (the saved user stays when there is none).
    explicit OnNewSet(Connection& set) : m_saved(Ctx), m_conn(DefaultConnection())
    {
        SetDefaultConnection(&set);
        Ctx.GetBillType = 0;
        Ctx.OrderNoLength = 0;
        Ctx.MinusStorage = false;
        Ctx.UnderCostSale = false;
        Ctx.ClientRightWhere.clear();
        DbResult organ = set.select(QStringLiteral("SELECT OrganCode FROM JBOrgan ORDER BY OrganNO LIMIT 1"));
        Ctx.OrgDptNo = organ.next() ? organ.value(0).toString() : QString();
        DbResult admin =
            set.select(QStringLiteral("SELECT UserNo, UserCode, UserName FROM JBUser WHERE SystemFlag = 1 ORDER BY UserNo LIMIT 1"));
        if (admin.next()) {
            Ctx.CurUserNo = admin.value(0).toString();
            Ctx.CurUserCode = admin.value(1).toString();
            Ctx.CurUserName = admin.value(2).toString();
        }
    }
    // Also runs while an exception unwinds, so a refused audit still restores the context and the
    // connection.
    ~OnNewSet()
    {
        Ctx = m_saved;
        SetDefaultConnection(m_conn);
    }
    OnNewSet(const OnNewSet&) = delete;
    OnNewSet& operator=(const OnNewSet&) = delete;

private:
    WorkingContext m_saved;
    Connection* m_conn;
};

// One DemoAudit row: the document's table and number.
struct Listed {
    QString table, orderNo;
};
} // namespace

void FillDemoBooks(const Connection& base, const QString& dbName)
{
    const QString script = demoScript();
    // Lower-cased, as the server folds unquoted database names.
    OtherDb set(base, dbName.toLower());
    Connection& db = set.conn();
    Transaction t(db);
    db.execScript(script);
    // Built only after the script, so the JBOrgan and JBUser rows it inserted can be read.
    OnNewSet scope(db);
    std::vector<Listed> listed;
    {
        // All rows are read before any audit runs statements on the same connection.
        DbResult q = db.select(QStringLiteral("SELECT TableName, OrderNo FROM DemoAudit ORDER BY Seq"));
        while (q.next())
            listed.push_back({q.value(0).toString(), q.value(1).toString()});
    }
    // to_regprocedure gives NULL for a missing function, so the script's optional steps are
    // detected.
    auto hasStep = [&](const char* fn) {
        return !db.scalar(QStringLiteral("SELECT to_regprocedure(?)"), {QString::fromLatin1(fn)}).isNull();
    };
    const bool billDay = hasStep("pg_temp.demo_bill_day(date)");
    for (const Listed& d : listed) {
        const QDateTime day =
            db.scalar(QStringLiteral("SELECT OrderDate FROM %1 WHERE OrderNo = ?").arg(CheckIdent(d.table)), {d.orderNo})
                .toDateTime();
        // What the audit generates carries the document's day in its number.
        if (billDay)
            db.exec(QStringLiteral("SELECT pg_temp.demo_bill_day(CAST(? AS date))"), {day.date()});
        // A refused audit names its document; the caller reports DbError.
        const QString which = d.table + QLatin1Char(' ') + d.orderNo + QStringLiteral(": ");
        try {
            DocumentKinds::audit(d.table, d.orderNo, Ctx.CurUserName, day);
        } catch (const OrderRefusal& r) {
            throw DbError(which + r.text);
        } catch (const PostingError& e) {
            throw DbError(which + e.text());
        } catch (const std::invalid_argument& e) {
            throw DbError(which + QString::fromStdString(e.what()));
        }
    }
    // Empties the setting for the rest of the transaction only (is_local true).
    if (billDay)
        db.exec(QStringLiteral("SELECT set_config('halvanta.bill_day', '', true)"));
    // What the books do after the audits (a day-end over the stock they
    // posted), when the script has such a step.
    if (hasStep("pg_temp.demo_after_audits()"))
        db.exec(QStringLiteral("SELECT pg_temp.demo_after_audits()"));
    // Dropped inside the transaction, so the list never outlives a failed fill.
    db.exec(QStringLiteral("DROP TABLE DemoAudit"));
    t.commit();
}

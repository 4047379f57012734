/*
 * Empties an account set for a new start. Run does the work in one transaction on the given
 * connection. It picks the tables to empty from the XTTables catalogue, locks them with every
 * table it later updates, deletes them level by level and restarts numbering. It then either
 * zeroes the kept master data's running totals, restoring or clearing the openings, or reloads
 * default rows and look-ups from a SQLite file. It ends with the stock book and, when operators
 * were not kept, a new administrator; AfterRun, called after a successful Run, resets the
 * organisation code and the working context.
 */
#include "shell/system/SystemRebuild.h"
#include "core/accountsets/DbOperations.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/OtherDb.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>
#include <optional>

namespace {

// The look-ups reloaded from the file, in this order.
const char* const kLookups[] = {"JBClientLevel",    "KHBChanceLevel", "KHBClientKind", "KHBCreditLevel",
                                "KHBIndustry",      "KHBInterviewType", "KHBSourece",  "KHBStatus",
                                "KHContactKind",    "KHContactMeans"};

// Case is ignored because catalogue names need not match this spelling.
bool isOperatorTable(const QString& table)
{
    return table.compare(QLatin1String("JBUser"), Qt::CaseInsensitive) == 0
        || table.compare(QLatin1String("XTOPRight"), Qt::CaseInsensitive) == 0;
}

struct Emptied {
    QString table;
    int level;
};

// The catalogue's tables this rebuild empties, highest level first and by
// name within one; tables the set does not have are left out.
QList<Emptied> tablesToEmpty(Connection& c, const RebuildOptions& o)
{
    // to_regclass gives NULL for an absent table, so missing tables are dropped in the query.
    // SysDefault rows and levels outside -3 to 8 are never emptied.
    DbResult q = c.select(QStringLiteral("SELECT TableName, TLevel, coalesce(TType, 0) FROM XTTables "
                                         "WHERE coalesce(SysDefault, 0) = 0 AND TLevel BETWEEN -3 AND 8 "
                                         "AND to_regclass(CAST(TableName AS text)) IS NOT NULL "
                                         "ORDER BY TLevel DESC, TableName"));
    QList<Emptied> out;
    while (q.next()) {
        const QString table = q.value(0).toString();
        const bool master = q.value(2).toInt() == 1;
        // The operator tables follow keepUser alone, even when they are master tables. Every other
        // table with TType 1 is kept only under keepBase, and all the rest are emptied.
        const bool kept = isOperatorTable(table) ? o.keepUser : (master && o.keepBase);
        if (!kept)
            out.push_back({CheckIdent(table), q.value(1).toInt()});
    }
    return out;
}

QStringList existing(Connection& c, const QStringList& tables)
{
    QStringList out;
    for (const QString& t : tables)
        if (TableExists(c, t))
            out << t;
    return out;
}

void runEach(Connection& c, const QStringList& statements)
{
    for (const QString& sql : statements)
        c.exec(sql);
}

// Statements on tables the set may lack (JBBank) are skipped with them.
void runOn(Connection& c, const QList<QPair<QString, QString>>& tableAndSql)
{
    for (const auto& [table, sql] : tableAndSql)
        if (TableExists(c, table))
            c.exec(sql);
}

// The audited opening stock, summed per goods, warehouse and price, in
// through the posting procedures.
void repostOpeningStock(Connection& c)
{
    if (!TableExists(c, QStringLiteral("CKInitStore")) || !TableExists(c, QStringLiteral("CKInitStoreDetail")))
        return;
    // The LEFT JOIN with coalesce(b.CheckFlag, 0) = 1 keeps only lines whose header exists and is
    // audited. Two lines of one goods, warehouse and price with quantities 3 and 4 give one line
    // of 7.
    DbResult q = c.select(QStringLiteral(
        "SELECT a.GoodsNo, sum(coalesce(a.Quantity, 0)) AS Quantity, a.StoreNo, a.CKPrice "
        "FROM CKInitStoreDetail a LEFT JOIN CKInitStore b ON a.OrderNo = b.OrderNo "
        "WHERE coalesce(b.CheckFlag, 0) = 1 GROUP BY a.GoodsNo, a.StoreNo, a.CKPrice "
        "ORDER BY a.GoodsNo, a.StoreNo, a.CKPrice"));
    struct Line {
        QVariant goods, qty, store, price;
    };
    QList<Line> lines;
    // All lines are read before any procedure runs, so the select is finished before the
    // connection executes the calls.
    while (q.next())
        lines.push_back({q.value(0), q.value(1), q.value(2), q.value(3)});
    for (const Line& l : lines) {
        // For each line the cost price is updated first, then the stock is moved in.
        c.exec(QStringLiteral("SELECT P_UpdateCostPrice(?, CAST(? AS double precision), CAST(? AS double precision), 0)"),
               {l.goods, l.qty, l.price});
        c.exec(QStringLiteral("SELECT * FROM P_InOutCurrStock(?, ?, CAST(? AS double precision), 0, 0)"),
               {l.goods, l.store, l.qty});
    }
}

// A read-only session on the look-up file, closed with this.
class LookupSource {
public:
    LookupSource()
        : m_name(QStringLiteral("norb_") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        const QString path = SystemRebuild::LookupFile();
        if (!QFileInfo(path).isFile())
            throw DbError(tx("文件%1不存在!", "The File%1 not exist!").arg(path), QStringLiteral("58P01"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // The file is opened read-only.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            throw DbError(path + QStringLiteral(": ") + db.lastError().text(), QStringLiteral("58030"));
        m_tables = db.tables();
    }
    ~LookupSource()
    {
        // Close and removal use the name taken in the constructor. Copying is deleted because a
        // copy would remove the same connection a second time.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    LookupSource(const LookupSource&) = delete;
    LookupSource& operator=(const LookupSource&) = delete;

    bool has(const QString& table) const
    {
        // The comparison ignores case, since the file's table names may differ in case from
        // kLookups.
        for (const QString& t : m_tables)
            if (t.compare(table, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    QStringList m_tables;
};

} // namespace

namespace SystemRebuild {

QString LookupFile() { return ProgramFolder() + QStringLiteral("/Data/Norb.MDB"); }

void Run(Connection& Conn, const RebuildOptions& Options, const std::function<void(int)>& progress)
{
    RebuildOptions o = Options;
    // Opening data are kept only with basic data: keepFirst true with keepBase false runs as
    // false.
    o.keepFirst = o.keepBase && o.keepFirst;
    int bar = 0;
    auto advance = [&](int to) {
        bar = to;
        if (progress)
            progress(bar);
    };
    advance(0);
    // lookups stays empty under keepBase; the lookups-> calls below are only in the branch where
    // it was opened.
    std::optional<LookupSource> lookups;
    if (!o.keepBase)
        lookups.emplace(); // refused here, before anything is touched

    Transaction t(Conn);
    const QList<Emptied> emptied = tablesToEmpty(Conn, o);
    // Every table this rebuild writes is locked first, so a workstation
    // that writes meanwhile waits for the end instead of leaving rows in a
    // table already emptied.
    QStringList locked;
    for (const Emptied& e : emptied)
        locked << e.table;
    // These are the tables updated later. Only those present are added, because PostgreSQL's LOCK
    // TABLE fails on a missing table.
    locked += existing(Conn, {QStringLiteral("JBClient"), QStringLiteral("JBSupplier"), QStringLiteral("JBBill"),
                              QStringLiteral("JBAccountDetail"), QStringLiteral("JBBank"), QStringLiteral("JBGoods"),
                              QStringLiteral("CKInitStore"), QStringLiteral("CKInitStoreDetail"),
                              QStringLiteral("QTCards")});
    // A table that is both emptied and updated would otherwise be named twice in the LOCK.
    locked.removeDuplicates();
    if (!locked.isEmpty())
        Conn.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(locked.join(QStringLiteral(", "))));

    // Levels run from 8 down to -3, so a table is emptied before those of any lower level; each
    // pass deletes only the tables of its own level.
    for (int level = 8; level >= -3; --level) {
        // Each of the twelve passes adds 10, capped at 100. Level 8 gives 10 and level 7 gives 20;
        // the tenth pass, level -1, reaches 100, where levels -2 and -3 and the step below stay.
        advance(std::min(bar + 10, 100));
        for (const Emptied& e : emptied)
            if (e.level == level)
                Conn.exec(QStringLiteral("DELETE FROM %1").arg(e.table));
    }
    advance(std::min(bar + 10, 100));

    // The numbering starts anew in every rebuild.
    Conn.exec(QStringLiteral("UPDATE JBBill SET BillDate = NULL, BillLine = DEFAULT, OrderNo = DEFAULT"));

    if (o.keepBase) {
        // With basic data kept, the running totals of clients, suppliers, accounts, banks and
        // goods go to zero; runOn skips any of these tables the set lacks.
        runOn(Conn, {{QStringLiteral("JBClient"), QStringLiteral("UPDATE JBClient SET AdvanceAmount = 0, NeedRecive = 0, "
                                                                 "SaleAmount = 0, SplusAmount = 0, SaleCount = 0")},
                     {QStringLiteral("JBSupplier"), QStringLiteral("UPDATE JBSupplier SET AdvanceAmount = 0, NeedPay = 0, "
                                                                   "BuyAmount = 0, SplusAmount = 0, BuyCount = 0")},
                     {QStringLiteral("JBAccountDetail"), QStringLiteral("UPDATE JBAccountDetail SET Amount = 0")},
                     {QStringLiteral("JBBank"), QStringLiteral("UPDATE JBBank SET NowAmount = 0")},
                     {QStringLiteral("JBGoods"), QStringLiteral("UPDATE JBGoods SET CostPrice = 0, LastBuyPrice = 0, "
                                                                "LastBuyDate = NULL")}});
        if (o.keepFirst) {
            // The balances then start again from the stored openings, and the audited opening
            // stock is posted again.
            runOn(Conn, {{QStringLiteral("JBSupplier"), QStringLiteral("UPDATE JBSupplier SET NeedPay = PreAmount")},
                         {QStringLiteral("JBClient"), QStringLiteral("UPDATE JBClient SET NeedRecive = PreAmount")},
                         {QStringLiteral("JBAccountDetail"),
                          QStringLiteral("UPDATE JBAccountDetail SET Amount = BeginAmount")},
                         {QStringLiteral("JBBank"), QStringLiteral("UPDATE JBBank SET NowAmount = BeginAmount")},
                         // A card's balance is owed to its holder: with its
                         // top-ups and sales gone it is the card's opening.
                         {QStringLiteral("QTCards"), QStringLiteral("UPDATE QTCards SET PreAmount = coalesce(Amount, 0)")}});
            repostOpeningStock(Conn);
        } else {
            // Without opening data, the openings themselves go to zero and the opening-stock
            // documents are deleted. In the QTCards statement the subquery sees the table as it
            // was before the update, so every changed card gets the same number, one above the
            // previous highest.
            runOn(Conn, {{QStringLiteral("JBSupplier"), QStringLiteral("UPDATE JBSupplier SET PreAmount = 0")},
                         {QStringLiteral("JBClient"), QStringLiteral("UPDATE JBClient SET PreAmount = 0")},
                         {QStringLiteral("JBAccountDetail"), QStringLiteral("UPDATE JBAccountDetail SET BeginAmount = 0")},
                         {QStringLiteral("JBBank"), QStringLiteral("UPDATE JBBank SET BeginAmount = 0")},
                         // The till fetches the emptied cards by their change number.
                         {QStringLiteral("QTCards"),
                          QStringLiteral("UPDATE QTCards SET Amount = 0, PreAmount = 0, DownLogNo = "
                                         "(SELECT coalesce(max(DownLogNo), 0) + 1 FROM QTCards) "
                                         "WHERE coalesce(Amount, 0) <> 0 OR coalesce(PreAmount, 0) <> 0")},
                         {QStringLiteral("CKInitStoreDetail"), QStringLiteral("DELETE FROM CKInitStoreDetail")},
                         {QStringLiteral("CKInitStore"), QStringLiteral("DELETE FROM CKInitStore")}});
        }
    } else {
        // The flag chooses the English default rows in an English build.
        Conn.exec(QStringLiteral("SELECT P_InsertDefaultRows(?)"), {Build::english() ? 1 : 0});
        for (const char* name : kLookups) {
            const QString table = QString::fromLatin1(name);
            if (!TableExists(Conn, table))
                continue;
            // Each look-up table the set has is emptied. It is refilled only when the file has a
            // table of that name; otherwise it stays empty.
            DeleteTableData(Conn, table, QString());
            if (lookups->has(table))
                CopyTableData(lookups->db(), Conn, table, table, QString());
        }
    }
    // The stock's book begins again with what was kept: the opening stock's
    // lines, and what the stock holds beyond them.
    if (TableExists(Conn, QStringLiteral("CKStockBook")))
        Conn.exec(QStringLiteral("SELECT CKStockBookRebuild(true)"));
    // The new administrator has a NULL password, number '001' and code 'system', the same values
    // AfterRun puts into Ctx.
    if (!o.keepUser)
        Conn.exec(QStringLiteral("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, StopFlag, SystemFlag) "
                                 "VALUES ('001', 'system', ?, NULL, 0, 1)"),
                  {tx("系统管理员", "Administrator")});
    // The commit is the last step, and progress reaches 100 before it.
    advance(100);
    t.commit();
}

void AfterRun(const RebuildOptions& Options)
{
    // The company row may be new or gone: its code is taken again.
    OtherDb(Db(), QStringLiteral("msdb"))
        ->exec(QStringLiteral("UPDATE AccountInfo SET OrgDptNo = '' WHERE AccountNo = ?"), {Ctx.CurAccountNo});
    Ctx.OrgDptNo.clear();
    // InitOrganCode runs with the context's code already cleared.
    InitOrganCode();
    if (!Options.keepUser) {
        // These match the row Run inserted, so the session carries on as that administrator.
        Ctx.CurUserNo = QStringLiteral("001");
        Ctx.CurUserCode = QStringLiteral("system");
        Ctx.CurUserName = tx("系统管理员", "Administrator");
    }
}

QString LogText(const RebuildOptions& Options)
{
    auto mark = [](bool on) { return on ? tx("是", "Yes") : tx("否", "No"); };
    return tx("系统重建：保留基本资料=%1，保留期初信息=%2，保留操作员资料=%3",
              "System rebuild: keep basic data=%1, keep opening data=%2, keep operators=%3")
        .arg(mark(Options.keepBase), mark(Options.keepBase && Options.keepFirst), mark(Options.keepUser));
}

} // namespace SystemRebuild

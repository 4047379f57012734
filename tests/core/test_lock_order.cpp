// Every function of the account set, read from the server's catalogue, held
// to the one lock order written at the top of the postings: its locks and
// writes (with those of the functions it calls) in the order of tables,
// several rows of a table locked only in key order and by the one key
// expression of that table, no table lock after a row lock and none on a
// table a posting writes. A function added later is read the same way; a
// table it locks that has no place below must be given one.
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/TestServer.h"
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace {

using RX = QRegularExpression;

// The places of the order; documents are every table keyed by OrderNo
// (headers and lines) and any table a function names only at run time.
constexpr int kDocuments = 1;
const QHash<QString, int>& places()
{
    static const QHash<QString, int> p = {
        {"saves", 0}, // LockTableSaves
        {"jbclient", 3}, {"jbsupplier", 3}, {"khopchange", 3},
        {"jbaccountdetail", 4},
        {"qtcards", 5}, {"qtaddcardamount", 5}, {"qtvoucher", 5},
        {"jbgoodscombine", 6}, // and its structure lock
        {"jbgoods", 7},
        {"ckcurrstore", 8},
        {"ckcostmemo", 9}, {"jbbill", 9}, {"xtuserlog", 9},
        {"qtsaleorder", kDocuments}, {"qtsaleorderdetail", kDocuments}, // the till's, made by the till
    };
    return p;
}

struct Event {
    enum Kind { RowLock, Write, TableLock, Call, Insert } kind;
    QString table; // lower case; "" for a call; a table named at run time: "<run time>"
    QString callee;
    QString statement; // as written, for the message
};

struct Function {
    QString name;
    std::vector<Event> events;
    // Per locked table, the key order it locks several rows in.
    QList<std::pair<QString, QString>> orders;
    QStringList faults;
};

const QString kRunTime = QStringLiteral("<run time>");

// The body without comments, string literals opened (dynamic SQL reads as
// the statements it runs), split into statements; RAISE texts left out.
QStringList statementsOf(const QString& body)
{
    QString out;
    for (int i = 0; i < body.size(); ++i) {
        const QChar c = body[i];
        if (c == '-' && i + 1 < body.size() && body[i + 1] == '-') {
            while (i < body.size() && body[i] != '\n')
                ++i;
            out += ' ';
        } else if (c == '/' && i + 1 < body.size() && body[i + 1] == '*') {
            i = body.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0)
                break;
            ++i;
            out += ' ';
        } else if (c == '\'') {
            out += ' ';
            for (++i; i < body.size(); ++i) {
                if (body[i] == '\'' && i + 1 < body.size() && body[i + 1] == '\'') {
                    out += '\'';
                    ++i;
                } else if (body[i] == '\'') {
                    break;
                } else {
                    out += body[i];
                }
            }
            out += ' ';
        } else {
            out += c;
        }
    }
    QStringList statements;
    for (const QString& s : out.split(';')) {
        // A message's words are not statements.
        QString t = s.simplified();
        t.remove(RX(R"(\braise\b.*$)", RX::CaseInsensitiveOption));
        if (!t.trimmed().isEmpty())
            statements << t.trimmed();
    }
    return statements;
}

bool isKeyword(const QString& w)
{
    static const QSet<QString> words = {"where", "join", "on", "order", "left", "right", "cross", "inner", "full",
                                        "group", "limit", "for", "using", "natural", "lateral", "with", "set",
                                        "returning", "union", "offset", "having", "window", "as"};
    return words.contains(w);
}

QString tableName(const QString& name) { return name.startsWith('%') ? kRunTime : name; }

class Catalogue {
public:
    explicit Catalogue(Connection& db)
    {
        DbResult q = db.select(
            "SELECT lower(p.proname), p.prosrc FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
            "JOIN pg_language l ON l.oid = p.prolang WHERE n.nspname = current_schema() "
            "AND l.lanname IN ('sql', 'plpgsql') ORDER BY 1, p.oid");
        QList<std::pair<QString, QString>> bodies;
        while (q.next())
            bodies.append({q.value(0).toString(), q.value(1).toString()});
        q = DbResult();
        for (const auto& [name, body] : bodies)
            m_names.insert(name);
        DbResult k = db.select(
            "SELECT lower(c.relname), string_agg(lower(a.attname), ',' ORDER BY x.n) FROM pg_index i "
            "JOIN pg_class c ON c.oid = i.indrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS x(att, n) "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = x.att "
            "WHERE i.indisunique AND n.nspname = current_schema() GROUP BY c.relname, i.indexrelid, i.indisprimary "
            "ORDER BY i.indisprimary DESC");
        while (k.next())
            m_keys[k.value(0).toString()].append(k.value(1).toString().split(','));
        k = DbResult();
        DbResult w = db.select("SELECT lower(c.relname) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE n.nspname = current_schema() AND c.relkind = 'r'");
        while (w.next())
            m_tables.insert(w.value(0).toString());
        w = DbResult();
        for (const auto& [name, body] : bodies) {
            Function f{name, {}, {}, {}};
            for (const QString& s : statementsOf(body))
                read(f, s);
            m_functions.push_back(f);
        }
    }

    // The place of a table in the order; -1 when it has none.
    int place(const QString& table) const
    {
        if (table == kRunTime)
            return kDocuments;
        if (places().contains(table))
            return places().value(table);
        const QList<QStringList> keys = m_keys.value(table);
        return !keys.isEmpty() && keys.first().first() == QLatin1String("orderno") ? kDocuments : -1;
    }

    // Every fault, one line each.
    QStringList faults()
    {
        QStringList all;
        QSet<QString> written;
        for (const Function& f : m_functions)
            for (const Event& e : f.events)
                if (e.kind == Event::Write && place(e.table) >= 0)
                    written.insert(e.table);
        QMap<QString, QMap<QString, QStringList>> orders; // table -> order -> functions
        for (const Function& f : m_functions) {
            for (const QString& fault : f.faults)
                all << f.name + ": " + fault;
            for (const auto& [table, order] : f.orders)
                orders[table][order] << f.name;
            for (const Event& e : f.events)
                if (e.kind == Event::TableLock && written.contains(e.table))
                    all << f.name + ": takes the table " + e.table + ", which postings write, in: " + e.statement;
            checkOrder(f, all);
        }
        for (auto t = orders.cbegin(); t != orders.cend(); ++t)
            if (t->size() > 1) {
                QStringList ways;
                for (auto o = t->cbegin(); o != t->cend(); ++o)
                    ways << o.key() + " (" + o->join(", ") + ")";
                all << "the rows of " + t.key() + " are locked in more than one order: " + ways.join("; ");
            }
        all.removeDuplicates();
        return all;
    }

    int functionCount() const { return int(m_functions.size()); }

private:
    void read(Function& f, const QString& statement)
    {
        const QString s = statement.toLower();
        struct Found {
            qsizetype at;
            Event event;
        };
        std::vector<Found> found;
        // Tables and their aliases, in the order named.
        static const RX from(R"(\b(?:from|join)\s+([a-z_]\w*\b|%[\w$]*)(?!\s*\()(?:\s+(?:as\s+)?([a-z_]\w*))?)");
        QList<QString> tables;
        QHash<QString, QString> alias;
        for (auto m = from.globalMatch(s); m.hasNext();) {
            const auto x = m.next();
            const QString t = tableName(x.captured(1));
            tables << t;
            alias.insert(x.captured(1), t);
            if (!x.captured(2).isEmpty() && !isKeyword(x.captured(2)))
                alias.insert(x.captured(2), t);
        }
        static const RX rowLock(R"(\bfor\s+(no\s+key\s+update|update|key\s+share|share)\b(?:\s+of\s+([a-z_]\w*))?)");
        for (auto m = rowLock.globalMatch(s); m.hasNext();) {
            const auto x = m.next();
            QString table;
            if (!x.captured(2).isEmpty())
                table = alias.value(x.captured(2));
            else
                for (const QString& t : tables)
                    if (m_tables.contains(t) || t == kRunTime || places().contains(t)) {
                        table = t;
                        break;
                    }
            if (table.isEmpty()) {
                f.faults << "a row lock whose table is not read: " + statement;
                continue;
            }
            if (place(table) < 0)
                f.faults << "locks " + table + ", which has no place in the lock order";
            found.push_back({x.capturedStart(), {Event::RowLock, table, {}, statement}});
            keyOrder(f, table, s.left(x.capturedStart()), statement);
        }
        // Only a mode that stops the writers of the table's rows counts; no
        // mode named is the strongest.
        static const RX tableLock(
            R"(\block\s+table\s+(?:only\s+)?([\w\s,]+?)(?:\s+in\s+([\w\s]+?)\s+mode|\s*$|\s+nowait))");
        for (auto m = tableLock.globalMatch(s); m.hasNext();) {
            const auto x = m.next();
            const QString mode = x.captured(2).simplified();
            if (mode == QLatin1String("row share") || mode == QLatin1String("row exclusive")
                || mode == QLatin1String("share update exclusive"))
                continue;
            for (const QString& t : x.captured(1).split(',', Qt::SkipEmptyParts))
                found.push_back({x.capturedStart(), {Event::TableLock, t.trimmed(), {}, statement}});
        }
        static const RX advisory(R"(\bpg_advisory_xact_lock\s*\(\s*hashtext\s*\(\s*([a-z_]\w*))");
        for (auto m = advisory.globalMatch(s); m.hasNext();) {
            const auto x = m.next();
            if (place(x.captured(1)) < 0)
                f.faults << "takes the lock " + x.captured(1) + ", which has no place in the lock order";
            found.push_back({x.capturedStart(), {Event::RowLock, x.captured(1), {}, statement}});
        }
        static const RX write(R"((?<!for\s)(?<!key\s)(?<!do\s)\b(?:update|delete\s+from)\s+([a-z_]\w*|%[\w$]*))");
        for (auto m = write.globalMatch(s); m.hasNext();) {
            const auto x = m.next();
            found.push_back({x.capturedStart(), {Event::Write, tableName(x.captured(1)), {}, statement}});
        }
        // Rows it makes are its own: a later write to the table waits on no
        // other workstation for them.
        static const RX insert(R"(\binsert\s+into\s+([a-z_]\w*|%[\w$]*))");
        for (auto m = insert.globalMatch(s); m.hasNext();) {
            const auto x = m.next();
            found.push_back({x.capturedStart(), {Event::Insert, tableName(x.captured(1)), {}, statement}});
        }
        static const RX call(R"(\b([a-z_]\w*)\s*\()");
        for (auto m = call.globalMatch(s); m.hasNext();) {
            const auto x = m.next();
            if (m_names.contains(x.captured(1)) && x.captured(1) != f.name)
                found.push_back({x.capturedStart(), {Event::Call, {}, x.captured(1), statement}});
        }
        std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.at < b.at; });
        for (const Found& x : found)
            f.events.push_back(x.event);
    }

    // The key order of a row lock: the ORDER BY right before it (aliases
    // dropped), or a lock of one row by its whole key.
    void keyOrder(Function& f, const QString& table, const QString& before, const QString& statement)
    {
        const qsizetype at = before.lastIndexOf(RX(R"(\border\s+by\s)"));
        if (at >= 0) {
            QString order = before.mid(at).section(' ', 2);
            if (order.count('(') == order.count(')')) {
                order.remove(RX(R"(\b[a-z_]\w*\.)"));
                order.remove(' ');
                if (table != kRunTime)
                    f.orders.append({table, order});
                return;
            }
        }
        // One row: every column of its primary key or of a unique key
        // compared with a single value.
        const QList<QStringList> keys =
            table == kRunTime ? QList<QStringList>{{"orderno"}} : m_keys.value(table);
        const qsizetype where = before.indexOf(RX(R"(\bwhere\b)"));
        const QString condition = where < 0 ? QString() : before.mid(where);
        bool one = false;
        for (const QStringList& key : keys) {
            bool all = !condition.contains(RX(R"(\bin\s*\(|\bany\s*\()"));
            for (const QString& k : key)
                all = all && condition.contains(RX(QStringLiteral(R"(\b(?:[a-z_]\w*\.)?%1\s*=)").arg(k)));
            one = one || all;
        }
        if (!one)
            f.faults << "locks several rows of " + table + " without their key order: " + statement;
    }

    // The function's locks and writes, with those of the functions it
    // calls, in the order they come.
    std::vector<Event> expanded(const QString& name, QSet<QString>& open) const
    {
        std::vector<Event> out;
        if (open.contains(name))
            return out;
        open.insert(name);
        for (const Function& f : m_functions)
            if (f.name == name)
                for (const Event& e : f.events) {
                    if (e.kind != Event::Call) {
                        out.push_back(e);
                        continue;
                    }
                    for (Event& inner : expanded(e.callee, open)) {
                        inner.statement = e.callee + ": " + inner.statement;
                        out.push_back(inner);
                    }
                }
        open.remove(name);
        return out;
    }

    void checkOrder(const Function& f, QStringList& all) const
    {
        QSet<QString> open;
        int highest = -1;
        QString highestTable;
        bool rowLocked = false;
        QSet<QString> held;
        for (const Event& e : expanded(f.name, open)) {
            if (e.kind == Event::TableLock) {
                if (rowLocked)
                    all << f.name + ": takes the table " + e.table + " after a row lock, in: " + e.statement;
                continue;
            }
            if (e.kind == Event::Insert) {
                held.insert(e.table);
                continue;
            }
            const int p = place(e.table);
            if (p < 0)
                continue;
            // A table's rows again, or the lines of a header already held.
            QString header = e.table;
            header.remove(RX(QStringLiteral("detail$")));
            const bool again = held.contains(e.table) || held.contains(header);
            if (p < highest && !again)
                all << QStringLiteral("%1: %2 (place %3) after %4 (place %5), in: %6")
                           .arg(f.name, e.table)
                           .arg(p)
                           .arg(highestTable)
                           .arg(highest)
                           .arg(e.statement);
            if (p > highest) {
                highest = p;
                highestTable = e.table;
            }
            held.insert(e.table);
            rowLocked = true;
        }
    }

    QSet<QString> m_names;
    QSet<QString> m_tables;
    QHash<QString, QList<QStringList>> m_keys; // primary key first, then the unique ones
    std::vector<Function> m_functions;
};

} // namespace

class LockOrder : public AccountSetTest {};

TEST_F(LockOrder, EveryFunctionFollowsTheOneLockOrder)
{
    Catalogue functions(Db());
    ASSERT_GT(functions.functionCount(), 100);
    const QStringList faults = functions.faults();
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
}

// The reading itself: small functions made for it, each with the fault it
// must find (or none).
TEST_F(LockOrder, TheReadingFindsEachFault)
{
    struct Case {
        const char* what;
        const char* body;
        const char* fault; // part of the one fault expected; "" none
    } cases[] = {
        {"goods, then stock rows, in key order",
         "PERFORM 1 FROM JBGoods g WHERE g.GoodsNo IN ('a', 'b') ORDER BY KeyText(CAST(g.GoodsNo AS text)) "
         "FOR NO KEY UPDATE; PERFORM 1 FROM CKCurrStore c ORDER BY KeyText(CAST(c.GoodsNo AS text)), c.StoreNo "
         "FOR NO KEY UPDATE;",
         ""},
        {"stock rows, then goods",
         "PERFORM 1 FROM CKCurrStore c WHERE c.StoreNo = 's' AND c.GoodsNo = 'g' FOR UPDATE; "
         "UPDATE JBGoods SET CostPrice = 1 WHERE GoodsNo = 'g';",
         "jbgoods (place 7) after ckcurrstore (place 8)"},
        {"several rows without an order", "PERFORM 1 FROM JBGoods g WHERE g.GoodsNo IN ('a', 'b') FOR UPDATE;",
         "locks several rows of jbgoods without their key order"},
        {"stock rows in another order",
         "PERFORM 1 FROM CKCurrStore c ORDER BY c.GoodsNo, c.StoreNo FOR NO KEY UPDATE;",
         "the rows of ckcurrstore are locked in more than one order"},
        {"a table lock after a row lock",
         "PERFORM 1 FROM JBClient WHERE ClientNo = 'c' FOR UPDATE; LOCK TABLE KHOPChange IN SHARE ROW EXCLUSIVE MODE;",
         "takes the table khopchange after a row lock"},
        {"a table lock on a table postings write", "LOCK TABLE CKCurrStore IN SHARE ROW EXCLUSIVE MODE;",
         "takes the table ckcurrstore, which postings write"},
        {"a table lock of the mode the writers take themselves",
         "PERFORM 1 FROM JBClient WHERE ClientNo = 'c' FOR UPDATE; LOCK TABLE CKCurrStore IN ROW EXCLUSIVE MODE;", ""},
        {"a table with no place", "PERFORM 1 FROM JBStore WHERE StoreNo = 's' FOR UPDATE;",
         "locks jbstore, which has no place in the lock order"},
        {"a called function's stock rows before a document",
         "PERFORM P_LockStockRows(ARRAY['s'], '{}', false); UPDATE CKMove SET CheckFlag = 1 WHERE OrderNo = 'x';",
         "ckmove (place 1) after ckcurrstore (place 8)"},
        {"the documents it made, after the stock",
         "INSERT INTO CKXSCheck (OrderNo) VALUES ('x'); PERFORM P_LockStockRows(ARRAY['s'], '{}', false); "
         "UPDATE CKXSCheck SET Amount = 0 WHERE OrderNo = 'x';",
         ""},
        {"a document's lines after its header and the stock",
         "PERFORM 1 FROM CKMove WHERE OrderNo = 'x' FOR UPDATE; PERFORM P_LockStockRows(ARRAY['s'], '{}', false); "
         "UPDATE CKMoveDetail SET Amount = 0 WHERE OrderNo = 'x';",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db().execScript(QStringLiteral("CREATE FUNCTION x_probe() RETURNS void LANGUAGE plpgsql AS $$ BEGIN "
                                       "%1 END $$")
                            .arg(QString::fromUtf8(c.body)));
        const QStringList faults = Catalogue(Db()).faults().filter("x_probe");
        Db().execScript("DROP FUNCTION x_probe()");
        if (QString::fromUtf8(c.fault).isEmpty())
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        else
            EXPECT_EQ(faults.filter(QString::fromUtf8(c.fault)).size(), 1) << faults.join("\n").toStdString();
    }
}

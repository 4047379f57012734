// The books under a long random mix of six workstations: each a session of
// its own working one small shop as its clerks do, every kind of document
// saved, audited, un-audited, reversed and deleted through the frame's own
// operations (orders and return orders, notes and returns, payments and
// expense bills, transfers, other receipts and issues, losses, assembly and
// dismantling, stocktakes, whole checks and their count sheets, cost
// adjustments, plans, manufacturing orders, material notes, finished goods,
// cash and bank), the audit's questions answered as a clerk would, some
// from a window opened on the document steps before; besides them top-ups,
// till card sales, day-ends and a cost recalculation. Lines are typed
// through the window's line arithmetic, in packing units and at prices in
// the thousands. Each step is chosen from a seed it prints (HV_SOAK_SEED
// gives another). Every operation goes through or is refused with a
// sentence; none reaches its caller as server text or a deadlock, and every
// save stores what was typed (the desk reads it back). Afterwards the books
// check holds; every warehouse's stock is what its audited documents moved,
// counted here without the template's views; every red copy cancels what
// it reverses; nothing settles or draws on an unaudited document; each
// partner owes what its documents leave open; and a whole check was
// audited. Last, every cost adjustment still audited is un-audited and
// puts back the costs its audit replaced.
#include "core/data/PubUtils.h"
#include "core/documents/OrderPosting.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/DocumentReferences.h"
#include "core/documents/LineArithmetic.h"
#include "core/documents/OrderBillRules.h"
#include "core/documents/Refusal.h"
#include "documents/payments/PayRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Guard.h"
#include "production/planning/PlanningRules.h"
#include "records/frontdesk/DayEndRules.h"
#include "records/frontdesk/FrontDeskRules.h"
#include "stock/costing/CostRecalc.h"
#include "tests/support/PostingTable.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstations.h"
#include "tests/system/DocumentDesk.h"
#include <QElapsedTimer>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <random>

namespace {

constexpr int kStations = 6;
// About a minute of work, whatever the machine: each workstation takes its
// next step until the time is up.
constexpr int kSeconds = 60;
constexpr int kMaxSteps = 20000;
constexpr unsigned kSeed = 81;

// ---- the shop --------------------------------------------------------------------

// Packed by the dozen or by three, one also counted by the piece; one at a
// price in the thousands, whose lines run past 100,000, one priced to the
// sixth place.
const QStringList kGoods{"G1", "G2", "G3", "G4", "G5", "G6"};
const QStringList kStores{"S1", "S2"};
const QStringList kSuppliers{"V1", "V2"};
const QStringList kClients{"C1", "C2"};
const QStringList kAccounts{"001", "002"};
const QStringList kCards{"K1", "K2"};
// The product and what one unit of it takes.
const QString kProduct = "P1";
const std::vector<std::pair<QString, double>> kComponents{{"G1", 4}, {"G2", 4}, {"G3", 1}};

using Rng = std::mt19937;

int below(Rng& r, int n) { return n <= 0 ? 0 : int(r() % unsigned(n)); }
template <class T>
const T& oneOf(Rng& r, const QList<T>& list) { return list[below(r, int(list.size()))]; }
double money(double v) { return std::round(v * 100) / 100; }

// A document kind as the soak works it: its caption, naming its
// operations, and its master table, by which the frame's operations find
// what the kind declares.
struct SoakKind {
    QString name;
    QString table;
};

enum Doc {
    BuyOrder, SaleOrder, BuyReturn, SaleReturn, Receipt, Delivery, Payment, Receive, BuyExpense, SaleExpense,
    Transfer, OtherInOut, Loss, Combine, Depart, Stocktake, WholeCount, CountSheet, CostAdjust, ManuOrder, Issue,
    MaterialBack, GoodsIn, Expense, Income, Bank, Opening, Plan, DocCount
};

const SoakKind& kind(Doc d)
{
    static const std::vector<SoakKind> kinds{
        {"进货订单", "JHOrder"},         {"销售订单", "XSOrder"},         {"进货退回单", "JHReOrder"},
        {"销售退回单", "XSReOrder"},     {"进货入库单", "CKJHCheck"},     {"销售出库单", "CKXSCheck"},
        {"付款单", "JHPay"},             {"收款单", "XSReceive"},         {"进货费用单", "JHExpense"},
        {"销售费用单", "XSExpense"},     {"仓库调拨单", "CKMove"},        {"其他出入库单", "CKOtherInOut"},
        {"报损单", "CKLose"},            {"组装单", "CKCombine"},         {"拆卸单", "CKDepart"},
        {"盘点单", "CKCheck"},           {"全面盘点单", "CKWholeCheck"},  {"盘点录入单", "CKSaveCheck"},
        {"成本调价单", "CKAdjustPc"},    {"加工单", "SCManuOrder"},       {"领料单", "SCTakeMaterial"},
        {"退料单", "SCReturnMaterial"},  {"生产验收入库单", "SCInStoreOrder"}, {"其他费用单", "CWExpense"},
        {"其他收入单", "CWInCome"},      {"银行存取款单", "CWBank"},      {"期初建帐单", "CKInitStore"},
        {"主生产计划单", "SCMPlan"},
    };
    return kinds[size_t(d)];
}

// ---- filling documents as their windows do ---------------------------------------

using desk::put;

double num(const QString& sql, const QVariantList& params = {}) { return Db().scalar(sql, params).toDouble(); }
double cost(const QString& goods) { return num("SELECT coalesce(CostPrice, 0) FROM JBGoods WHERE GoodsNo = ?", {goods}); }

// A line as a clerk types it: the goods picked, a unit chosen, the
// quantity in that unit and a price; the window's line arithmetic works out
// the rest.
struct Line {
    QString goods;
    double qty;         // in unit (the base unit when none is chosen)
    double price = 0;   // per base unit; 0: the price the window gives
    QString related;    // the document it draws on
    int serial = 0;     // ... and its line
    QString unit;       // a packing unit chosen
    double unitPrice = 0; // typed per packing unit instead of price
    double amount = 0;  // typed instead of a price: the price is worked out
    QVariantMap drawn;  // a drawn line's columns as its source line has them
};

// The partner of a trade document, whose prices the window offers.
QString partnerOf(const DataSet& m)
{
    for (const char* c : {"SupplierNo", "ClientNo"})
        if (m.findField(QString::fromLatin1(c)))
            return m.value(QString::fromLatin1(c)).toString();
    return {};
}

void addLine(DeskDocument& d, const Line& l)
{
    DataSet& lines = *d.lines;
    lines.append();
    {
        // As the goods picker fills a line: the postings see only lines with a code.
        DetachedChanges off(lines, {"GoodsCode", "GoodsName", "Unit"});
        if (lines.findField("SmallUnit")) {
            CopyGoodsIntoLine(lines, l.goods, QString());
        } else {
            // Lines its window fills from a bill of materials.
            DbResult g = Db().select("SELECT GoodsCode, GoodsName, BaseUnit FROM JBGoods WHERE GoodsNo = ?", {l.goods});
            g.next();
            put(lines, "GoodsNo", l.goods);
            put(lines, "GoodsCode", g.value(0));
            put(lines, "GoodsName", g.value(1));
            put(lines, "BaseUnit", g.value(2));
            put(lines, "CKPrice", cost(l.goods));
        }
        d.arithmetic->SetLinePrice(partnerOf(*d.main));
    }
    if (!l.related.isEmpty()) {
        put(lines, "RelatedOrderNo", l.related);
        put(lines, "RelateOrderNo", l.related);
        put(lines, "OrderSerialNo", l.serial);
        // What is left of the line drawn on, in its unit and at its prices.
        {
            DetachedChanges off(lines, lines.fieldNames());
            for (auto it = l.drawn.cbegin(); it != l.drawn.cend(); ++it)
                put(lines, it.key(), it.value());
        }
        DetachedChanges off(lines, {"UnitQuantity"});
        SetDrawnQuantity(lines, l.qty);
        lines.post();
        return;
    }
    if (!l.unit.isEmpty() && lines.findField("Unit"))
        desk::chooseUnit(d, l.unit);
    put(lines, l.unit.isEmpty() ? "Quantity" : "UnitQuantity", l.qty);
    if (l.amount != 0)
        put(lines, "Amount", l.amount);
    else if (l.unitPrice != 0)
        put(lines, "UnitPrice", l.unitPrice);
    else if (l.price != 0)
        put(lines, "Price", l.price);
    lines.post();
}

// The account a clerk picks: its key and the name the box shows.
void putAccount(DataSet& m, const QString& account)
{
    put(m, "RePayType", account);
    put(m, "RePayName", Db().scalar("SELECT AccSubjectName FROM JBAccountDetail WHERE AccSubjectNo = ?", {account}));
}

// A new document: header columns set by fill, then its lines, then what
// the header takes from them (after).
QString create(Doc doc, const std::function<void(DataSet&)>& fill, const std::vector<Line>& lines,
               const std::function<void(DataSet& main, DataSet& lines)>& after = {})
{
    const SoakKind& k = kind(doc);
    DeskDocument d = desk::blank(k.table);
    d.main->append();
    put(*d.main, "OrderDate", QDateTime::currentDateTime());
    put(*d.main, "Operator", Ctx.CurUserName);
    fill(*d.main);
    d.main->post();
    for (const Line& l : lines)
        addLine(d, l);
    if (after) {
        d.main->edit();
        after(*d.main, *d.lines);
        d.main->post();
    }
    return desk::save(d);
}

// The units a goods is counted in besides its base unit, with the base
// units one of each holds.
std::vector<std::pair<QString, double>> packingUnits(const QString& goods)
{
    std::vector<std::pair<QString, double>> out;
    DbResult q =
        Db().select("SELECT BigUnit, BigUnitQty, SmallUnit, SmallUnitQty FROM JBGoods WHERE GoodsNo = ?", {goods});
    if (!q.next())
        return out;
    if (!q.value(0).toString().isEmpty() && q.value(1).toDouble() > 0)
        out.push_back({q.value(0).toString(), q.value(1).toDouble()});
    if (!q.value(2).toString().isEmpty() && q.value(3).toDouble() > 0)
        out.push_back({q.value(2).toString(), 1 / q.value(3).toDouble()});
    return out;
}

// Some goods as a clerk enters them: now and then in a packing unit, its
// price typed per base unit or per pack.
std::vector<Line> someGoods(Rng& r, bool sales)
{
    std::vector<Line> out;
    QStringList goods = kGoods;
    for (int n = 1 + below(r, 3); n > 0; --n) {
        const QString g = goods.takeAt(below(r, int(goods.size())));
        const double c = std::max(cost(g), 0.5);
        Line l{g, double(1 + below(r, 10)), money(sales ? c * 1.6 : c * (0.9 + 0.05 * below(r, 5)))};
        const auto packs = packingUnits(g);
        if (!packs.empty() && below(r, 2) == 0) {
            const auto& [unit, holds] = packs[size_t(below(r, int(packs.size())))];
            l.unit = unit;
            if (below(r, 2) == 0) {
                l.unitPrice = money(l.price * holds);
                l.price = 0;
            }
        }
        out.push_back(l);
    }
    return out;
}

// ---- what went through --------------------------------------------------------------

struct Count {
    int through = 0, refused = 0, idle = 0;
};

class Tally {
public:
    void through(const QString& op) { std::lock_guard g(m_lock); ++m_counts[op].through; }
    void idle(const QString& op) { std::lock_guard g(m_lock); ++m_counts[op].idle; }
    void refused(const QString& op, const QString& text)
    {
        std::lock_guard g(m_lock);
        ++m_counts[op].refused;
        ++m_sentences[text.section('\n', 0, 0)];
    }
    void failed(const QString& op, const QString& what)
    {
        std::lock_guard g(m_lock);
        m_failures << op + ": " + what;
    }
    std::map<QString, Count> counts() const { std::lock_guard g(m_lock); return m_counts; }
    std::map<QString, int> sentences() const { std::lock_guard g(m_lock); return m_sentences; }
    QStringList failures() const { std::lock_guard g(m_lock); return m_failures; }

private:
    mutable std::mutex m_lock;
    std::map<QString, Count> m_counts;
    std::map<QString, int> m_sentences;
    QStringList m_failures;
};

// A text the program gives its user is a sentence of this build (Chinese),
// with nothing of the server's own words in it.
bool isSentence(const QString& text)
{
    for (const char* server : {"ERROR", "DbError", "SQLSTATE", "HV0", "violates", "does not exist", "deadlock"})
        if (text.contains(QLatin1String(server), Qt::CaseInsensitive))
            return false;
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

// Runs one operation: done, refused (the program's sentence) or failed
// (server text, a deadlock or conflict left after the retry, anything else).
// Run returns false when it found nothing to work on.
void attempt(Tally& tally, const QString& op, const std::function<bool()>& run)
{
    QString refusal, failure;
    try {
        if (run())
            tally.through(op);
        else
            tally.idle(op);
        return;
    } catch (const OrderRefusal& r) {
        // Stopped by the clerk's answer, it is told by the operation log only.
        refusal = r.text.isEmpty() ? r.logText : r.text;
    } catch (const PostingError& e) {
        refusal = e.text();
    } catch (const DbError& e) {
        // A key another document holds is said in the window's words.
        refusal = ReferenceRefusal(e);
        if (refusal.isEmpty())
            failure = (e.conflict() ? QStringLiteral("deadlock or serialization failure reached the caller: ")
                                    : QStringLiteral("server error reached the caller: "))
                      + e.sqlState() + " " + e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure.isEmpty() && !isSentence(refusal))
        failure = QStringLiteral("server text reached the user: ") + refusal;
    if (failure.isEmpty())
        tally.refused(op, refusal);
    else
        tally.failed(op, failure);
}

using desk::refuse;

// One of the numbers a query lists (empty: none).
QString pick(Rng& r, const QString& sql, const QVariantList& params = {})
{
    QStringList all;
    DbResult q = Db().select(sql + " ORDER BY 1", params);
    while (q.next())
        all << q.value(0).toString();
    return all.isEmpty() ? QString() : all[below(r, int(all.size()))];
}

// One of the newest few a query lists: what the clerks have open in their
// windows, so that one workstation's window meets another's changes.
QString pickRecent(Rng& r, const QString& sql)
{
    QStringList all;
    DbResult q = Db().select(sql + " ORDER BY 1 DESC LIMIT 3");
    while (q.next())
        all << q.value(0).toString();
    return all.isEmpty() ? QString() : all[below(r, int(all.size()))];
}

QString where(Doc d, const QString& condition)
{
    // {row}: the row as a whole, for the flags a kind may not have.
    QString c = condition;
    return QStringLiteral("SELECT OrderNo FROM %1 WHERE %2").arg(kind(d).table, c.replace("{row}", kind(d).table));
}
const QString kOpen = "coalesce(CheckFlag, 0) = 0";
const QString kStanding = "CheckFlag = 1 AND coalesce(to_jsonb({row}) ->> 'redflag', '0') = '0' AND "
                          "coalesce(to_jsonb({row}) ->> 'hasred', '0') = '0'";

// ---- a workstation ---------------------------------------------------------------------

// A window a clerk opened and edits, saved some steps later.
struct Pending {
    Doc doc;
    DeskDocument opened;
    int stepsLeft;
};

// A window a clerk opened on a document to audit, un-audit or reverse it
// some steps later: what it posts is the copy it holds while that is the
// stored one.
struct Viewing {
    Doc doc;
    DeskDocument opened;
    int stepsLeft;
    enum Act { Audit, UnAudit, Reverse } act;
    DeskAnswers answers;
};

struct Station {
    int index;
    int step = 0;
    std::optional<Pending> pending;
    std::optional<Viewing> viewing;
};

struct Operation {
    QString label;
    double weight;
    std::function<bool(Station&, Rng&)> run;
};

// Changes what a window holds of a document: a line's quantity, a line
// added or one taken away, then its totals.
void editLines(Doc doc, DeskDocument& d, Rng& r)
{
    DataSet& lines = *d.lines;
    if (doc == ManuOrder) {
        const double was = std::max(d.main->value("Quantity").toDouble(), 1.0), now = double(2 + below(r, 6));
        d.main->edit();
        d.main->setValue("Quantity", now);
        d.main->post();
        for (lines.first(); !lines.eof(); lines.next()) {
            lines.edit();
            lines.setValue("Quantity", lines.value("Quantity").toDouble() * now / was);
            lines.post();
        }
        return;
    }
    const int action = below(r, 3);
    if (action == 1 && doc != Expense && lines.findField("GoodsNo")) {
        const QString g = oneOf(r, kGoods);
        const double c = std::max(cost(g), 0.5);
        addLine(d, {g, double(1 + below(r, 5)), money(doc == SaleOrder || doc == Delivery ? c * 1.6 : c)});
    } else if (action == 2 && lines.recordCount() > 1) {
        lines.setRecNo(below(r, lines.recordCount()));
        lines.remove();
    } else if (lines.recordCount() > 0) {
        lines.setRecNo(below(r, lines.recordCount()));
        lines.edit();
        if (doc == Expense)
            lines.setValue("Amount", double(10 + below(r, 90)));
        else
            lines.setValue("Quantity", double(1 + below(r, 10)));
        lines.post();
    }
}

// Opens a document of the kind for editing now, saved a few steps later.
bool openForEdit(Station& s, Rng& r, Doc doc, const QString& condition)
{
    const QString no = pickRecent(r, where(doc, condition));
    if (no.isEmpty())
        return false;
    DeskDocument d = desk::open(kind(doc).table, no);
    if (d.main->isEmpty())
        return false;
    editLines(doc, d, r);
    s.pending = Pending{doc, std::move(d), below(r, 4)};
    return true;
}

// Runs an operation on one stored document of the kind that meets the
// condition (false: none does).
bool onOne(Rng& r, Doc doc, const QString& condition, const std::function<void(const QString&, const QString&)>& run)
{
    const QString no = pick(r, where(doc, condition));
    if (no.isEmpty())
        return false;
    run(kind(doc).table, no);
    return true;
}

// The clerk answers what the audit asks: how a stocktake counts, whether a
// whole check's count stands.
DeskAnswers answersOf(Rng& r)
{
    DeskAnswers answers;
    answers.method = below(r, 2);
    answers.stands = below(r, 4) != 0;
    return answers;
}
bool auditOne(Rng& r, Doc doc)
{
    DeskAnswers answers = answersOf(r);
    return onOne(r, doc, kOpen, [&answers](const QString& table, const QString& no) { desk::audit(table, no, answers); });
}
bool unAuditOne(Rng& r, Doc doc)
{
    return onOne(r, doc, kStanding, [](const QString& table, const QString& no) { desk::unAudit(table, no); });
}
bool reverseOne(Rng& r, Doc doc)
{
    return onOne(r, doc, kStanding, [](const QString& table, const QString& no) { desk::reverse(table, no); });
}

// A whole check audited as its clerk does it: its count sheets first, since
// it sums only audited ones, then the check itself.
bool auditWholeCheck(Rng& r)
{
    const QString whole = pick(r, where(WholeCount, kOpen));
    if (whole.isEmpty())
        return false;
    DeskAnswers answers = answersOf(r);
    QStringList sheets;
    DbResult q = Db().select(QStringLiteral("SELECT OrderNo FROM %1 WHERE WholeOrderNo = ? AND %2 ORDER BY OrderNo")
                                 .arg(kind(CountSheet).table, kOpen),
                             {whole});
    while (q.next())
        sheets << q.value(0).toString();
    for (const QString& sheet : sheets)
        desk::audit(kind(CountSheet).table, sheet, answers);
    desk::audit(kind(WholeCount).table, whole, answers);
    return true;
}

// Opens a document of the kind in a window, to audit, un-audit or reverse
// it a few steps later.
bool openToAct(Station& s, Rng& r, Doc doc, Viewing::Act act)
{
    const QString no = pickRecent(r, where(doc, act == Viewing::Audit ? kOpen : kStanding));
    if (no.isEmpty())
        return false;
    DeskDocument d = desk::open(kind(doc).table, no);
    if (d.main->isEmpty())
        return false;
    s.viewing = Viewing{doc, std::move(d), below(r, 4), act, answersOf(r)};
    return true;
}

// What the window opened to act does with the copy it holds.
void act(Viewing& v)
{
    switch (v.act) {
    case Viewing::Audit: desk::audit(v.opened, v.answers); break;
    case Viewing::UnAudit: desk::unAudit(v.opened); break;
    case Viewing::Reverse: desk::reverse(v.opened); break;
    }
}
bool deleteOne(Rng& r, Doc doc)
{
    return onOne(r, doc, kOpen, [](const QString& table, const QString& no) {
        DeskDocument d = desk::open(table, no);
        desk::remove(d);
    });
}

// ---- new documents -------------------------------------------------------------------

// An order, or a return order (goods and money the other way).
bool newOrder(Rng& r, bool sales, bool back = false)
{
    const int type = std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 2, 3}[size_t(below(r, 10))];
    const QString partner = oneOf(r, sales ? kClients : kSuppliers), store = oneOf(r, kStores);
    const QString account = oneOf(r, kAccounts);
    std::vector<Line> lines = someGoods(r, sales);
    create(
        sales ? (back ? SaleReturn : SaleOrder) : (back ? BuyReturn : BuyOrder),
        [&](DataSet& m) {
            put(m, sales ? "ClientNo" : "SupplierNo", partner);
            put(m, "StoreNo", store);
            put(m, "SettleTypeFlag", type);
            put(m, "Discount", 100);
            put(m, "TaxRate", 0);
            put(m, "TaxAmount", 0);
            put(m, "PreAmount", 0.0);
            if (type >= 2)
                putAccount(m, account);
        },
        lines,
        [type](DataSet& m, DataSet& l) {
            if (type == 2)
                put(m, "PreAmount", money(l.sum("Amount") * 0.3));
        });
    return true;
}

// A receipt or delivery (a return note of a return order) of what is left
// of an audited order's lines.
bool noteFromOrder(Rng& r, bool sales, bool back = false)
{
    const Doc from = sales ? (back ? SaleReturn : SaleOrder) : (back ? BuyReturn : BuyOrder);
    const QString order = pick(r, where(from, kStanding + " AND coalesce(FinishFlag, 0) = 0 AND coalesce(StopFlag, 0) = 0"));
    if (order.isEmpty())
        return false;
    const QString progress = sales ? "OutStoreQty" : "InStoreQty";
    std::vector<Line> lines;
    const QStringList copied{"Unit", "UnitRate", "UnitPrice", "OrigPrice", "Price", "DisCount", "TaxRate"};
    DbResult q = Db().select(QStringLiteral("SELECT SerialNo, GoodsNo, Quantity - coalesce(%1, 0), %3 FROM %2 "
                                            "WHERE OrderNo = ? AND Quantity - coalesce(%1, 0) > 0 ORDER BY SerialNo")
                                 .arg(progress, kind(from).table + "Detail", copied.join(", ")),
                             {order});
    while (q.next()) {
        const double left = q.value(2).toDouble();
        Line l{q.value(1).toString(), below(r, 2) ? left : std::ceil(left / 2)};
        l.related = order;
        l.serial = q.value(0).toInt();
        for (int i = 0; i < copied.size(); ++i)
            l.drawn.insert(copied[i], q.value(3 + i));
        // An order's price is what a receipt costs.
        if (!sales && !back)
            l.drawn.insert("CKPrice", l.drawn.value("Price"));
        lines.push_back(l);
    }
    DbResult h = Db().select(QStringLiteral("SELECT %1, StoreNo FROM %2 WHERE OrderNo = ?")
                                 .arg(sales ? "ClientNo" : "SupplierNo", kind(from).table),
                             {order});
    if (lines.empty() || !h.next())
        return false;
    const QString partner = h.value(0).toString(), store = h.value(1).toString();
    create(
        sales ? Delivery : Receipt,
        [&](DataSet& m) {
            put(m, sales ? "ClientNo" : "SupplierNo", partner);
            put(m, "StoreNo", store);
            put(m, "InOutTypeNo", back ? 2 : 1);
            put(m, "BillOrderNo", order);
            put(m, "CollateType", 0);
        },
        lines);
    return true;
}

bool plainNote(Rng& r, bool sales)
{
    const int type = below(r, 7) == 0 ? 2 : 1;
    const bool settled = below(r, 3) == 0;
    const QString partner = oneOf(r, sales ? kClients : kSuppliers), store = oneOf(r, kStores);
    const QString account = oneOf(r, kAccounts);
    create(
        sales ? Delivery : Receipt,
        [&](DataSet& m) {
            put(m, sales ? "ClientNo" : "SupplierNo", partner);
            put(m, "StoreNo", store);
            put(m, "InOutTypeNo", type);
            put(m, "CollateType", settled ? 1 : 0);
            if (settled)
                putAccount(m, account);
        },
        someGoods(r, sales));
    return true;
}

// A payment of (part of) what an audited note still owes, or an advance.
bool newPayment(Rng& r, bool sales)
{
    const PaySide& side = sales ? PaySide::Client() : PaySide::Supplier();
    const QString account = oneOf(r, kAccounts);
    if (below(r, 5) == 0) {
        // An advance, a payable turned into one, or a payment off the balance.
        const PayType type = std::vector<PayType>{Advance, Advance, PayableToAdvance, Direct}[size_t(below(r, 4))];
        const QString partner = oneOf(r, sales ? kClients : kSuppliers);
        create(
            sales ? Receive : Payment,
            [&](DataSet& m) {
                put(m, side.partnerNo, partner);
                put(m, "PayType", int(type));
                put(m, "Amount", 100.0);
                put(m, "TAdjustAmount", 0.0);
                if (UsesAccount(type))
                    putAccount(m, account);
            },
            {});
        return true;
    }
    const QString note = pick(r, where(sales ? Delivery : Receipt,
                                       kStanding + " AND InOutTypeNo = 1 AND Amount - coalesce(PayAmount, 0) - "
                                                   "coalesce(AdjustAmount, 0) > 0.005"));
    if (note.isEmpty())
        return false;
    DbResult q = Db().select(QStringLiteral("SELECT %1, Amount, Amount - coalesce(PayAmount, 0) - coalesce(AdjustAmount, 0), "
                                            "coalesce(PayAmount, 0) FROM %2 WHERE OrderNo = ?")
                                 .arg(side.partnerNo, side.note),
                             {note});
    if (!q.next())
        return false;
    const QString partner = q.value(0).toString();
    const double open = q.value(2).toDouble();
    const double amount = below(r, 3) == 0 ? money(open / 2) : money(open);
    const SoakKind& k = kind(sales ? Receive : Payment);
    DeskDocument d = desk::blank(k.table);
    d.main->append();
    put(*d.main, "OrderDate", QDateTime::currentDateTime());
    put(*d.main, "Operator", Ctx.CurUserName);
    put(*d.main, side.partnerNo, partner);
    put(*d.main, "PayType", int(Payable));
    put(*d.main, "Amount", amount);
    put(*d.main, "TAdjustAmount", 0.0);
    putAccount(*d.main, account);
    put(*d.main, "RecordCount", 1);
    d.main->post();
    d.lines->append();
    put(*d.lines, "PayOrderNo", note);
    put(*d.lines, "TableType", 1);
    put(*d.lines, "NeedPayAmount", q.value(1).toDouble());
    put(*d.lines, "RealPayAmount", q.value(3).toDouble());
    put(*d.lines, "NowCollated", amount);
    put(*d.lines, "Adjust", 0.0);
    put(*d.lines, "Amount", amount);
    d.lines->post();
    desk::save(d);
    return true;
}

bool newStockNote(Rng& r, Doc doc)
{
    // At the goods' cost as the picker gives it; a transfer's amount typed,
    // its price worked out from it.
    std::vector<Line> lines = someGoods(r, false);
    for (Line& l : lines) {
        l.price = l.unitPrice = 0;
        if (doc == Transfer)
            l.amount = double(1 + below(r, 250000)) / 2;
    }
    const QString store = oneOf(r, kStores);
    const bool out = below(r, 2) == 1;
    create(
        doc,
        [&](DataSet& m) {
            if (doc == Transfer) {
                put(m, "OutStoreNo", store);
                put(m, "InStoreNo", store == "S1" ? "S2" : "S1");
            } else {
                put(m, "StoreNo", store);
            }
            if (doc == OtherInOut) {
                put(m, "InOutFlag", out ? 1 : 0);
                put(m, "InOutTypeNo", out ? 2 : 1);
            }
        },
        lines);
    return true;
}

bool newManuOrder(Rng& r)
{
    const bool planned = below(r, 2) == 0;
    const QString plan = planned ? pick(r, where(Plan, kStanding + " AND coalesce(StopFlag, 0) = 0")) : QString();
    const double qty = double(2 + below(r, 5));
    std::vector<Line> lines;
    for (const auto& [goods, each] : kComponents)
        lines.push_back({goods, each * qty, cost(goods)});
    create(
        ManuOrder,
        [&](DataSet& m) {
            put(m, "DepartmentNo", "D1");
            put(m, "GoodsNo", kProduct);
            put(m, "GoodsName", "工具箱");
            put(m, "Quantity", qty);
            put(m, "CKPrice", cost(kProduct));
            put(m, "CKAmount", money(qty * cost(kProduct)));
            put(m, "BeginDate", QDateTime::currentDateTime());
            put(m, "EndDate", QDateTime::currentDateTime().addDays(7));
            if (!plan.isEmpty())
                put(m, "MPlanOrderNo", plan);
        },
        lines);
    return true;
}

const QString kManuOpen = kStanding + " AND coalesce(InAllFlag, 0) = 0";

// Material for an audited order: what its lines have not taken yet.
bool newIssue(Rng& r)
{
    const QString order = pick(r, where(ManuOrder, kManuOpen));
    if (order.isEmpty())
        return false;
    std::vector<Line> lines;
    DbResult q = Db().select("SELECT SerialNo, GoodsNo, Quantity - coalesce(TakeQuantity, 0) FROM SCManuOrderDetail "
                             "WHERE OrderNo = ? AND Quantity - coalesce(TakeQuantity, 0) > 0 ORDER BY SerialNo",
                             {order});
    while (q.next())
        lines.push_back({q.value(1).toString(), below(r, 2) ? q.value(2).toDouble() : std::ceil(q.value(2).toDouble() / 2),
                         cost(q.value(1).toString()), order, q.value(0).toInt()});
    if (lines.empty())
        return false;
    const QString store = oneOf(r, kStores);
    create(
        Issue,
        [&](DataSet& m) {
            put(m, "StoreNo", store);
            put(m, "DepartmentNo", "D1");
        },
        lines);
    return true;
}

// One unit back of a line that took more than it used.
bool newMaterialBack(Rng& r)
{
    const QString order = pick(r, where(ManuOrder, kStanding + " AND EXISTS (SELECT 1 FROM SCManuOrderDetail d WHERE "
                                                               "d.OrderNo = SCManuOrder.OrderNo AND coalesce(d.TakeQuantity, 0) "
                                                               "- coalesce(d.UsedQty, 0) >= 1)"));
    if (order.isEmpty())
        return false;
    DbResult q = Db().select("SELECT SerialNo, GoodsNo FROM SCManuOrderDetail WHERE OrderNo = ? AND "
                             "coalesce(TakeQuantity, 0) - coalesce(UsedQty, 0) >= 1 ORDER BY SerialNo LIMIT 1",
                             {order});
    if (!q.next())
        return false;
    const QString goods = q.value(1).toString(), store = oneOf(r, kStores);
    create(
        MaterialBack,
        [&](DataSet& m) {
            put(m, "StoreNo", store);
            put(m, "DepartmentNo", "D1");
        },
        {{goods, 1, cost(goods), order, q.value(0).toInt()}});
    return true;
}

// Finished goods of an audited order: a unit or two, as far as the
// material taken and not yet used covers, each line using its share.
bool newGoodsIn(Rng& r)
{
    const QString order = pick(r, where(ManuOrder, kStanding + " AND Quantity - coalesce(InStoreQty, 0) >= 1 AND NOT "
                                                               "EXISTS (SELECT 1 FROM SCManuOrderDetail d WHERE d.OrderNo "
                                                               "= SCManuOrder.OrderNo AND coalesce(d.TakeQuantity, 0) - "
                                                               "coalesce(d.UsedQty, 0) < d.Quantity / SCManuOrder.Quantity)"));
    if (order.isEmpty())
        return false;
    DbResult h = Db().select("SELECT Quantity, Quantity - coalesce(InStoreQty, 0) FROM SCManuOrder WHERE OrderNo = ?",
                             {order});
    if (!h.next())
        return false;
    const double ordered = h.value(0).toDouble();
    double qty = std::min(h.value(1).toDouble(), double(1 + below(r, 2)));
    std::vector<Line> lines;
    DbResult q = Db().select("SELECT SerialNo, GoodsNo, Quantity, coalesce(TakeQuantity, 0) - coalesce(UsedQty, 0) FROM "
                             "SCManuOrderDetail WHERE OrderNo = ? ORDER BY SerialNo",
                             {order});
    while (q.next()) {
        lines.push_back({q.value(1).toString(), q.value(2).toDouble() / ordered, cost(q.value(1).toString()), order,
                         q.value(0).toInt()});
        qty = std::min(qty, std::floor(q.value(3).toDouble() / lines.back().qty));
    }
    if (lines.empty() || qty < 1)
        return false;
    for (Line& l : lines)
        l.qty *= qty;
    const QString store = oneOf(r, kStores);
    create(
        GoodsIn,
        [&](DataSet& m) {
            put(m, "StoreNo", store);
            put(m, "DepartmentNo", "D1");
            put(m, "GoodsNo", kProduct);
            put(m, "GoodsName", "工具箱");
            put(m, "ManuOrderNo", order);
            put(m, "ManuQuantity", ordered);
            put(m, "Quantity", qty);
        },
        lines, [qty](DataSet& m, DataSet& l) { put(m, "CKPrice", money(l.sum("CKAmount") / qty)); });
    return true;
}

bool newCash(Rng& r, Doc doc)
{
    const SoakKind& k = kind(doc);
    DeskDocument d = desk::blank(k.table);
    d.main->append();
    put(*d.main, "OrderDate", QDateTime::currentDateTime());
    put(*d.main, "Operator", Ctx.CurUserName);
    const QString account = oneOf(r, kAccounts);
    if (doc != Bank)
        putAccount(*d.main, account);
    d.main->post();
    d.lines->append();
    if (doc == Bank) {
        put(*d.lines, "OutRePayType", account);
        put(*d.lines, "InRePayType", account == "001" ? "002" : "001");
    } else {
        put(*d.lines, "ExpenseNo", doc == Expense ? "X1" : "X2");
    }
    put(*d.lines, "Amount", double(10 + below(r, 90)));
    d.lines->post();
    desk::save(d);
    return true;
}

// A plan of the product.
bool newPlan(Rng& r)
{
    create(
        Plan,
        [&](DataSet& m) {
            put(m, "GoodsNo", kProduct);
            put(m, "Quantity", double(10 + below(r, 30)));
            put(m, "FinishDate", QDateTime::currentDateTime().addDays(30));
            put(m, "CKPrice", cost(kProduct));
        },
        {});
    return true;
}

// An expense bill of a partner: our own expense, or one the partner or we
// advanced, settled now or later.
bool newExpenseBill(Rng& r, bool sales)
{
    const QString partner = oneOf(r, sales ? kClients : kSuppliers), account = oneOf(r, kAccounts);
    const bool settled = below(r, 3) == 0;
    const QString type = QStringList{"自营费用", "对方垫付", "我方垫付"}[below(r, 3)];
    const SoakKind& k = kind(sales ? SaleExpense : BuyExpense);
    DeskDocument d = desk::blank(k.table);
    d.main->append();
    put(*d.main, "OrderDate", QDateTime::currentDateTime());
    put(*d.main, "Operator", Ctx.CurUserName);
    put(*d.main, sales ? "ClientNo" : "SupplierNo", partner);
    put(*d.main, "ExpenseType", type);
    put(*d.main, "CollateType", settled ? 1 : 0);
    if (settled)
        putAccount(*d.main, account);
    d.main->post();
    for (int n = 1 + below(r, 2); n > 0; --n) {
        d.lines->append();
        put(*d.lines, "ExpenseNo", "X1");
        put(*d.lines, "ExpenseCode", "01");
        put(*d.lines, "ExpenseName", "运费");
        put(*d.lines, "Amount", double(10 + below(r, 90)));
        d.lines->post();
    }
    desk::save(d);
    return true;
}

// The product assembled from its components, or taken apart into them.
bool newAssembly(Rng& r, Doc doc)
{
    const QString store = oneOf(r, kStores);
    const double qty = double(1 + below(r, 3));
    std::vector<Line> lines;
    for (const auto& [goods, each] : kComponents)
        lines.push_back({goods, each * qty});
    create(
        doc,
        [&](DataSet& m) {
            put(m, "StoreNo", store);
            put(m, "GoodsNo", kProduct);
            put(m, "GoodsName", "工具箱");
            put(m, "Quantity", qty);
        },
        lines, [qty](DataSet& m, DataSet& l) { put(m, "CKPrice", money(l.sum("CKAmount") / qty)); });
    return true;
}

// The stock the book holds of goods in a warehouse.
double booked(const QString& store, const QString& goods)
{
    return num("SELECT coalesce(sum(Quantity), 0) FROM CKCurrStore WHERE StoreNo = ? AND GoodsNo = ?", {store, goods});
}

// A stocktake sheet of some goods of a warehouse, counted near what the
// book holds.
bool newCount(Rng& r)
{
    const QString store = oneOf(r, kStores);
    DeskDocument d = desk::blank(kind(Stocktake).table);
    d.main->append();
    put(*d.main, "OrderDate", QDateTime::currentDateTime());
    put(*d.main, "Operator", Ctx.CurUserName);
    put(*d.main, "StoreNo", store);
    d.main->post();
    for (const Line& l : someGoods(r, false)) {
        const double book = booked(store, l.goods), counted = std::max(0.0, book + double(below(r, 5)) - 2);
        addLine(d, {l.goods, counted - book});
        d.lines->edit();
        put(*d.lines, "AccountQuantity", book);
        put(*d.lines, "RealQuantity", counted);
        d.lines->post();
    }
    desk::save(d);
    return true;
}

// A whole check of a warehouse with none open: its lines the warehouse's
// stock, as "开始盘点" fills them.
bool newWholeCount(Rng& r)
{
    const QString store = oneOf(r, kStores);
    if (num("SELECT count(*) FROM CKWholeCheck WHERE StoreNo = ? AND coalesce(CheckFlag, 0) = 0", {store}) > 0)
        return false;
    DeskDocument d = desk::blank(kind(WholeCount).table);
    d.main->append();
    put(*d.main, "OrderDate", QDateTime::currentDateTime());
    put(*d.main, "Operator", Ctx.CurUserName);
    put(*d.main, "StoreNo", store);
    d.main->post();
    DbResult stock = Db().select("SELECT SerialNo, GoodsNo, GoodsCode, GoodsName, BaseUnit, Book, Cost FROM "
                                 "P_CKWholeCheckStock(CAST(? AS citext))",
                                 {store});
    while (stock.next()) {
        d.lines->append();
        put(*d.lines, "SerialNo", stock.value(0));
        put(*d.lines, "GoodsNo", stock.value(1));
        put(*d.lines, "GoodsCode", stock.value(2));
        put(*d.lines, "GoodsName", stock.value(3));
        put(*d.lines, "BaseUnit", stock.value(4));
        put(*d.lines, "AccountQuantity", stock.value(5));
        put(*d.lines, "CKPrice", stock.value(6));
        d.lines->post();
    }
    // Stored by the server from the stock, as the window's fill has it.
    d.held->linesFilled = true;
    desk::save(d);
    return true;
}

// A count sheet of an open whole check: some goods of its warehouse, as
// counted.
bool newCountSheet(Rng& r)
{
    const QString whole = pick(r, where(WholeCount, kOpen));
    if (whole.isEmpty())
        return false;
    const QString store = Db().scalar("SELECT StoreNo FROM CKWholeCheck WHERE OrderNo = ?", {whole}).toString();
    // Counted in base units; a goods not found is not typed.
    std::vector<Line> lines;
    for (const Line& l : someGoods(r, false))
        lines.push_back({l.goods, std::max(1.0, booked(store, l.goods) + double(below(r, 5)) - 2)});
    create(
        CountSheet,
        [&](DataSet& m) {
            put(m, "WholeOrderNo", whole);
            put(m, "StoreNo", store);
        },
        lines);
    return true;
}

// New cost prices of some goods, a little above or below the present ones.
bool newCostAdjust(Rng& r)
{
    DeskDocument d = desk::blank(kind(CostAdjust).table);
    d.main->append();
    put(*d.main, "OrderDate", QDateTime::currentDateTime());
    put(*d.main, "Operator", Ctx.CurUserName);
    d.main->post();
    for (const Line& l : someGoods(r, false)) {
        const double was = cost(l.goods), now = money(std::max(0.1, was * (0.9 + 0.05 * below(r, 5))));
        addLine(d, {l.goods, l.qty});
        d.lines->edit();
        put(*d.lines, "CKOPrice", was);
        put(*d.lines, "CkNPrice", now);
        put(*d.lines, "Price", money(now - was));
        put(*d.lines, "Amount", money(l.qty * (now - was)));
        d.lines->post();
    }
    desk::save(d);
    return true;
}

// ---- the front desk ---------------------------------------------------------------

// A top-up's operation, its refusals in the window's words.
bool atCardDesk(const std::function<void()>& run)
{
    try {
        run();
    } catch (const DbError& e) {
        const QString why = CardRefusal(e);
        if (why.isEmpty())
            throw;
        refuse(why);
    }
    return true;
}

bool topUp(Rng& r)
{
    TopUp t{{}, oneOf(r, kCards), double(10 + below(r, 50)), QDateTime::currentDateTime(), Ctx.CurUserName};
    return atCardDesk([&] { SaveTopUp(Db(), t); });
}

bool editTopUp(Rng& r)
{
    const QString key = pick(r, "SELECT AddCardNo FROM QTADDCardAmount");
    if (key.isEmpty())
        return false;
    TopUp t{key, oneOf(r, kCards), double(5 + below(r, 60)), QDateTime::currentDateTime(), Ctx.CurUserName};
    return atCardDesk([&] { SaveTopUp(Db(), t); });
}

bool deleteTopUp(Rng& r)
{
    const QString key = pick(r, "SELECT AddCardNo FROM QTADDCardAmount");
    return !key.isEmpty() && atCardDesk([&] { DeleteTopUp(Db(), key); });
}

// A sale the till pays from a card, as the till program writes it: the
// sale, its lines and the card's balance in one transaction; a card that
// does not cover it is refused at the till.
bool tillSale(Rng& r, int station, int step)
{
    const QString card = oneOf(r, kCards), goods = oneOf(r, QStringList{"G1", "G2"});
    const double qty = double(1 + below(r, 3)), each = money(cost(goods) * 2 + 1), amount = money(qty * each);
    const QString no = QStringLiteral("POS%1-%2").arg(station).arg(step, 4, 10, QLatin1Char('0'));
    Connection& c = Db();
    bool covered = false;
    RetryOnConflict(c, [&] {
        Transaction t(c);
        covered = c.exec("UPDATE QTCards SET Amount = Amount - CAST(? AS numeric), TotalSaleCount = "
                         "coalesce(TotalSaleCount, 0) + 1 WHERE CardsCode = ? AND Amount >= CAST(? AS numeric)",
                         {amount, card, amount})
                  > 0;
        if (!covered)
            return;
        c.exec("INSERT INTO QTSaleORder (OrderNo, OrderDate, ShopNo, StoreNo, CashierNo, CardsCode, Operator, Amount, "
               "RealAmount, CardAmount) VALUES (?, localtimestamp(3), 'SH1', 'S2', 'Q1', ?, '收银小王', CAST(? AS "
               "numeric), CAST(? AS numeric), CAST(? AS numeric))",
               {no, card, amount, amount, amount});
        c.exec("INSERT INTO QTSaleORderDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, Discount, Amount, "
               "CKPrice, CKAmount) VALUES (?, 1, ?, CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), 100, "
               "CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric))",
               {no, goods, qty, each, each, amount, cost(goods), money(qty * cost(goods))});
        t.commit();
    });
    if (!covered)
        refuse(QStringLiteral("卡余额不足！"));
    return true;
}

bool dayEnd()
{
    const DayEndRules::Outcome o = DayEndRules::Run(Db(), Ctx.MinusStorage, Ctx.CurUserName);
    if (o.kind == DayEndRules::Outcome::Failed)
        throw std::runtime_error(o.message.toStdString());
    if (o.kind != DayEndRules::Outcome::Posted)
        refuse(o.message);
    return true;
}

// ---- the operations and their shares ----------------------------------------------------

QString op(Doc d, const char* verb) { return kind(d).name + "/" + QString::fromUtf8(verb); }

std::vector<Operation> operations()
{
    std::vector<Operation> ops;
    auto documentOps = [&](Doc d, double weight, bool edit, bool reverse, bool del) {
        ops.push_back({op(d, "审核"), 2 * weight,
                       [d](Station&, Rng& r) { return d == WholeCount ? auditWholeCheck(r) : auditOne(r, d); }});
        ops.push_back({op(d, "反审核"), weight, [d](Station&, Rng& r) { return unAuditOne(r, d); }});
        if (reverse)
            ops.push_back({op(d, "冲红"), 0.5 * weight, [d](Station&, Rng& r) { return reverseOne(r, d); }});
        // The same from a window opened on the document some steps before.
        ops.push_back({op(d, "打开审核"), 0.6 * weight,
                       [d](Station& s, Rng& r) { return openToAct(s, r, d, Viewing::Audit); }});
        ops.push_back({op(d, "打开反审核"), 0.3 * weight,
                       [d](Station& s, Rng& r) { return openToAct(s, r, d, Viewing::UnAudit); }});
        if (reverse)
            ops.push_back({op(d, "打开冲红"), 0.2 * weight,
                           [d](Station& s, Rng& r) { return openToAct(s, r, d, Viewing::Reverse); }});
        if (edit)
            ops.push_back({op(d, "打开修改"), weight, [d](Station& s, Rng& r) { return openForEdit(s, r, d, kOpen); }});
        if (del)
            ops.push_back({op(d, "删除"), 0.4 * weight, [d](Station&, Rng& r) { return deleteOne(r, d); }});
    };
    for (bool sales : {false, true}) {
        const Doc order = sales ? SaleOrder : BuyOrder, note = sales ? Delivery : Receipt, pay = sales ? Receive : Payment;
        ops.push_back({op(order, "新增"), 2, [sales](Station&, Rng& r) { return newOrder(r, sales); }});
        documentOps(order, 1, true, true, true);
        ops.push_back({op(note, "新增(选订单)"), 2.5, [sales](Station&, Rng& r) { return noteFromOrder(r, sales); }});
        ops.push_back({op(note, "新增"), 2, [sales](Station&, Rng& r) { return plainNote(r, sales); }});
        documentOps(note, 1.5, true, true, true);
        ops.push_back({op(pay, "新增"), 1.5, [sales](Station&, Rng& r) { return newPayment(r, sales); }});
        documentOps(pay, 0.8, false, true, true);
        const Doc back = sales ? SaleReturn : BuyReturn, expense = sales ? SaleExpense : BuyExpense;
        ops.push_back({op(back, "新增"), 0.8, [sales](Station&, Rng& r) { return newOrder(r, sales, true); }});
        documentOps(back, 0.5, true, true, true);
        ops.push_back({op(note, "新增(选退回单)"), 0.8, [sales](Station&, Rng& r) { return noteFromOrder(r, sales, true); }});
        ops.push_back({op(expense, "新增"), 0.6, [sales](Station&, Rng& r) { return newExpenseBill(r, sales); }});
        documentOps(expense, 0.4, false, true, true);
    }
    for (Doc d : {Transfer, OtherInOut, Loss}) {
        const double w = d == Transfer ? 1.5 : 0.6;
        ops.push_back({op(d, "新增"), 1.5 * w, [d](Station&, Rng& r) { return newStockNote(r, d); }});
        documentOps(d, w, d == Transfer, true, true);
    }
    for (Doc d : {Combine, Depart}) {
        ops.push_back({op(d, "新增"), 0.6, [d](Station&, Rng& r) { return newAssembly(r, d); }});
        documentOps(d, 0.4, true, true, true);
    }
    ops.push_back({op(Stocktake, "新增"), 0.5, [](Station&, Rng& r) { return newCount(r); }});
    documentOps(Stocktake, 0.3, false, true, true);
    ops.push_back({op(WholeCount, "新增"), 0.1, [](Station&, Rng& r) { return newWholeCount(r); }});
    documentOps(WholeCount, 0.1, false, true, true);
    ops.push_back({op(CountSheet, "新增"), 0.4, [](Station&, Rng& r) { return newCountSheet(r); }});
    documentOps(CountSheet, 0.3, false, true, true);
    ops.push_back({op(CostAdjust, "新增"), 0.3, [](Station&, Rng& r) { return newCostAdjust(r); }});
    documentOps(CostAdjust, 0.2, false, true, true);
    ops.push_back({op(Plan, "新增"), 0.3, [](Station&, Rng& r) { return newPlan(r); }});
    documentOps(Plan, 0.2, false, true, true);
    ops.push_back({op(ManuOrder, "新增"), 1, [](Station&, Rng& r) { return newManuOrder(r); }});
    documentOps(ManuOrder, 0.6, true, true, true);
    ops.push_back({op(ManuOrder, "完工"), 0.3, [](Station&, Rng& r) {
                       const QString no = pick(r, where(ManuOrder, kManuOpen));
                       if (no.isEmpty())
                           return false;
                       if (const QString why = planning::FinishOrder(no); !why.isEmpty())
                           refuse(why);
                       return true;
                   }});
    ops.push_back({op(Issue, "新增"), 1.5, [](Station&, Rng& r) { return newIssue(r); }});
    documentOps(Issue, 0.8, true, true, true);
    ops.push_back({op(MaterialBack, "新增"), 0.5, [](Station&, Rng& r) { return newMaterialBack(r); }});
    documentOps(MaterialBack, 0.3, false, true, true);
    ops.push_back({op(GoodsIn, "新增"), 1, [](Station&, Rng& r) { return newGoodsIn(r); }});
    documentOps(GoodsIn, 0.6, false, true, true);
    for (Doc d : {Expense, Income, Bank}) {
        ops.push_back({op(d, "新增"), 0.5, [d](Station&, Rng& r) { return newCash(r, d); }});
        documentOps(d, 0.3, d == Expense, true, true);
    }
    ops.push_back({"储值卡冲值/新增", 1, [](Station&, Rng& r) { return topUp(r); }});
    ops.push_back({"储值卡冲值/修改", 0.6, [](Station&, Rng& r) { return editTopUp(r); }});
    ops.push_back({"储值卡冲值/删除", 0.3, [](Station&, Rng& r) { return deleteTopUp(r); }});
    ops.push_back({"前台/刷卡消费", 2, [](Station& s, Rng& r) { return tillSale(r, s.index, s.step); }});
    ops.push_back({"零售日结", 0.3, [](Station&, Rng&) { return dayEnd(); }});
    ops.push_back({"成本重算", 0.06, [](Station&, Rng&) {
                       CostRecalc::Run(Db());
                       return true;
                   }});
    return ops;
}

// The stock of every warehouse and goods as the audited documents moved it,
// counted over the document tables themselves; the rows where the stored
// stock differs.
QStringList stockOffItsDocuments()
{
    const char* sql = R"SQL(
        WITH moved (StoreNo, GoodsNo, Qty) AS (
            SELECT a.StoreNo, d.GoodsNo, d.Quantity
            FROM CKInitStore a JOIN CKInitStoreDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, d.GoodsNo, CASE a.InOutTypeNo WHEN 1 THEN d.Quantity ELSE -d.Quantity END
            FROM CKJHCheck a JOIN CKJHCheckDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, d.GoodsNo, CASE a.InOutTypeNo WHEN 2 THEN d.Quantity ELSE -d.Quantity END
            FROM CKXSCheck a JOIN CKXSCheckDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.InStoreNo, d.GoodsNo, d.Quantity
            FROM CKMove a JOIN CKMoveDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.OutStoreNo, d.GoodsNo, -d.Quantity
            FROM CKMove a JOIN CKMoveDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, d.GoodsNo, CASE a.InOutFlag WHEN 0 THEN d.Quantity ELSE -d.Quantity END
            FROM CKOtherInOut a JOIN CKOtherInOutDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, d.GoodsNo, -d.Quantity
            FROM CKLose a JOIN CKLoseDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, d.GoodsNo, -d.Quantity
            FROM SCTakeMaterial a JOIN SCTakeMaterialDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, d.GoodsNo, d.Quantity
            FROM SCReturnMaterial a JOIN SCReturnMaterialDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, a.GoodsNo, a.Quantity FROM SCInStoreOrder a WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, a.GoodsNo, a.Quantity FROM CKCombine a WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, d.GoodsNo, -d.Quantity
            FROM CKCombine a JOIN CKCombineDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, a.GoodsNo, -a.Quantity FROM CKDepart a WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, d.GoodsNo, d.Quantity
            FROM CKDepart a JOIN CKDepartDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, d.GoodsNo, d.Quantity
            FROM CKCheck a JOIN CKCheckDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1
            UNION ALL
            SELECT a.StoreNo, d.GoodsNo, d.Quantity
            FROM CKWholeCheck a JOIN CKWholeCheckDetail d ON d.OrderNo = a.OrderNo WHERE a.CheckFlag = 1),
        counted AS (SELECT StoreNo, GoodsNo, sum(Qty) AS Qty FROM moved WHERE GoodsNo IS NOT NULL GROUP BY 1, 2)
        SELECT coalesce(c.StoreNo, s.StoreNo) || ' ' || coalesce(c.GoodsNo, s.GoodsNo) || ': stored '
               || coalesce(s.Quantity, 0) || ', documents ' || coalesce(c.Qty, 0)
        FROM counted c FULL JOIN CKCurrStore s ON s.StoreNo = c.StoreNo AND s.GoodsNo = c.GoodsNo
        WHERE coalesce(c.Qty, 0) <> coalesce(s.Quantity, 0)
        ORDER BY 1
    )SQL";
    QStringList out;
    DbResult r = Db().select(QString::fromUtf8(sql));
    while (r.next())
        out << r.value(0).toString();
    return out;
}

// The lines of a query, one sentence each.
QStringList sentences(const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    DbResult r = Db().select(sql, params);
    while (r.next())
        out << r.value(0).toString();
    return out;
}

// Every red copy against the document it reverses (named in its memo): the
// same lines, each quantity and amount the negative of the other's, so the
// pair sums to 0, line by line and in the header.
QStringList redCopiesNotCancelling()
{
    const QStringList headerFigures{"Quantity", "Amount", "CKAmount", "BuyAmount", "SaleAmount", "TaxAmount",
                                    "PreAmount", "TAdjustAmount"};
    const QStringList lineFigures{"Quantity", "Amount", "CKAmount", "BuyAmount", "SaleAmount", "TaxAmount",
                                  "NowCollated", "Adjust"};
    QStringList out;
    for (int d = 0; d < DocCount; ++d) {
        const SoakKind& k = kind(Doc(d));
        const QString detail = DocumentKinds::find(k.table)->detailTable;
        const auto has = [](const QString& table, const QStringList& columns) {
            QStringList there;
            for (const QString& c : columns)
                if (num("SELECT count(*) FROM pg_attribute WHERE attrelid = to_regclass(?) AND attname = lower(CAST(? AS text)) AND "
                        "NOT attisdropped",
                        {table, c}) > 0)
                    there << c.toLower();
            return there;
        };
        if (has(k.table, {"RedFlag"}).isEmpty())
            continue;
        const QString lines = detail.isEmpty() ? QString() : QStringLiteral(R"SQL(
            UNION ALL
            SELECT p.Red, p.Orig, x.SerialNo, x.o, x.r, CAST(? AS text[]) FROM pairs p CROSS JOIN LATERAL (
                SELECT coalesce(o.SerialNo, r.SerialNo) AS SerialNo, to_jsonb(o) AS o, to_jsonb(r) AS r
                FROM (SELECT * FROM %1 WHERE OrderNo = p.Orig) o
                FULL JOIN (SELECT * FROM %1 WHERE OrderNo = p.Red) r ON r.SerialNo = o.SerialNo) x)SQL").arg(detail);
        // Copies a reversal's postings generated carry no memo of this form.
        const QString sql = QStringLiteral(R"SQL(
            WITH pairs AS (
                SELECT r.OrderNo::text AS Red, substring(r.Memo FROM '\[([^][]*)\]\s*$') AS Orig
                FROM %1 r WHERE r.RedFlag = 1 AND r.Memo ~ '\[[^][]*\]\s*$'),
            figures AS (
                SELECT p.Red, p.Orig, NULL::integer AS SerialNo, to_jsonb(o) AS o, to_jsonb(r) AS r, CAST(? AS text[]) AS cols
                FROM pairs p JOIN %1 r ON r.OrderNo = p.Red LEFT JOIN %1 o ON o.OrderNo = p.Orig %2)
            SELECT '%3 ' || f.Red || ' reversing ' || f.Orig || coalesce(' line ' || f.SerialNo, '') ||
                   CASE WHEN f.o IS NULL THEN ': the reversed has no such ' || CASE WHEN f.SerialNo IS NULL
                                                                                   THEN 'document' ELSE 'line' END
                        WHEN f.r IS NULL THEN ': the red copy has no such line'
                        ELSE ' ' || c.col || ': ' || coalesce(f.o ->> c.col, 'null') || ' against '
                             || coalesce(f.r ->> c.col, 'null') END
            FROM figures f LEFT JOIN LATERAL unnest(f.cols) c(col) ON f.o IS NOT NULL AND f.r IS NOT NULL
            WHERE f.o IS NULL OR f.r IS NULL
               OR coalesce((f.o ->> c.col)::numeric, 0) + coalesce((f.r ->> c.col)::numeric, 0) <> 0
            ORDER BY 1)SQL")
                                .arg(k.table, lines, k.name);
        QVariantList params{ArrayLiteral(has(k.table, headerFigures))};
        if (!detail.isEmpty())
            params << ArrayLiteral(has(detail, lineFigures));
        out << sentences(sql, params);
    }
    return out;
}

// What settles a note or an expense bill is there only while it is
// audited.
QStringList settledWhileUnaudited()
{
    QStringList parts;
    for (Doc d : {Receipt, Delivery, BuyExpense, SaleExpense})
        parts << QStringLiteral("SELECT '%1 ' || OrderNo || ' is not audited, yet settled: PayAmount ' || "
                                "coalesce(PayAmount, 0) || ', AdjustAmount ' || coalesce(AdjustAmount, 0) FROM %2 "
                                "WHERE coalesce(CheckFlag, 0) = 0 AND (coalesce(PayAmount, 0) <> 0 OR "
                                "coalesce(AdjustAmount, 0) <> 0)")
                     .arg(kind(d).name, kind(d).table);
    return sentences(parts.join(" UNION ALL ") + " ORDER BY 1");
}

// Nothing is received, delivered or returned on an order while it is not
// audited.
QStringList progressOfUnauditedOrders()
{
    QStringList parts;
    for (const auto& [d, progress] : std::vector<std::pair<Doc, QStringList>>{{BuyOrder, {"InStoreQty", "ReturnQty"}},
                                                                           {SaleOrder, {"OutStoreQty", "ReturnQty"}},
                                                                           {BuyReturn, {"InStoreQty", "ReturnQty"}},
                                                                           {SaleReturn, {"OutStoreQty"}}})
        for (const QString& column : progress)
            parts << QStringLiteral("SELECT '%1 ' || a.OrderNo || ' is not audited, yet line ' || d.SerialNo || ' has "
                                    "%3 ' || d.%3 FROM %2 a JOIN %2Detail d ON d.OrderNo = a.OrderNo "
                                    "WHERE coalesce(a.CheckFlag, 0) = 0 AND coalesce(d.%3, 0) <> 0")
                         .arg(kind(d).name, kind(d).table, column);
    return sentences(parts.join(" UNION ALL ") + " ORDER BY 1");
}

// What a partner owes or is owed is its opening balance and what its
// audited documents leave open: each note's and expense bill's rest as the
// settlement shows it (what it asks less what was settled on it), and of
// each payment what it did not settle on a document.
QStringList partnersOffTheirRests()
{
    return sentences(R"SQL(
        WITH settledBy AS (
            SELECT false AS Sales, OrderNo, sum(coalesce(NowCollated, 0) + coalesce(Adjust, 0)) AS Amount
            FROM JHPayDetail GROUP BY OrderNo
            UNION ALL
            SELECT true, OrderNo, sum(coalesce(NowCollated, 0) + coalesce(Adjust, 0)) FROM XSReceiveDetail
            GROUP BY OrderNo),
        pays AS (
            SELECT false AS Sales, SupplierNo AS PartnerNo, OrderNo, PayType, coalesce(Amount, 0) AS Amount
            FROM JHPay WHERE CheckFlag = 1
            UNION ALL
            SELECT true, ClientNo, OrderNo, PayType, coalesce(Amount, 0) FROM XSReceive WHERE CheckFlag = 1),
        rests AS (
            SELECT false AS Sales, SupplierNo AS PartnerNo,
                   CASE InOutTypeNo WHEN 2 THEN -1 ELSE 1 END * coalesce(Amount, 0) - coalesce(PayAmount, 0)
                   - coalesce(AdjustAmount, 0) AS Rest
            FROM CKJHCheck WHERE CheckFlag = 1
            UNION ALL
            SELECT true, ClientNo, CASE InOutTypeNo WHEN 2 THEN -1 ELSE 1 END * coalesce(Amount, 0)
                   - coalesce(PayAmount, 0) - coalesce(AdjustAmount, 0)
            FROM CKXSCheck WHERE CheckFlag = 1
            UNION ALL
            SELECT false, SupplierNo,
                   BooksExpenseSign(ExpenseType, false) * coalesce(Amount, 0) - coalesce(PayAmount, 0)
                   - coalesce(AdjustAmount, 0)
            FROM JHExpense WHERE CheckFlag = 1
            UNION ALL
            SELECT true, ClientNo,
                   BooksExpenseSign(ExpenseType, true) * coalesce(Amount, 0) - coalesce(PayAmount, 0)
                   - coalesce(AdjustAmount, 0)
            FROM XSExpense WHERE CheckFlag = 1
            UNION ALL
            SELECT p.Sales, p.PartnerNo,
                   CASE WHEN p.PayType IN (1, 3) THEN -(p.Amount - coalesce(s.Amount, 0))
                        WHEN p.PayType = 5 THEN -p.Amount WHEN p.PayType = 4 THEN p.Amount ELSE 0 END
            FROM pays p LEFT JOIN settledBy s ON s.Sales = p.Sales AND s.OrderNo = p.OrderNo),
        owed AS (SELECT Sales, PartnerNo, sum(Rest) AS Rest FROM rests GROUP BY Sales, PartnerNo),
        partners AS (
            SELECT false AS Sales, SupplierNo AS PartnerNo, coalesce(NeedPay, 0) AS Balance,
                   coalesce(PreAmount, 0) AS Opening
            FROM JBSupplier
            UNION ALL
            SELECT true, ClientNo, coalesce(NeedRecive, 0), coalesce(PreAmount, 0) FROM JBClient)
        SELECT CASE WHEN p.Sales THEN 'client ' ELSE 'supplier ' END || p.PartnerNo || ' owes ' || p.Balance
               || ', its opening ' || p.Opening || ' and the rests of its audited documents ' || coalesce(o.Rest, 0)
        FROM partners p LEFT JOIN owed o ON o.Sales = p.Sales AND o.PartnerNo = p.PartnerNo
        WHERE round(p.Balance, 4) <> round(p.Opening + coalesce(o.Rest, 0), 4)
        ORDER BY 1
    )SQL");
}

// Every cost adjustment still audited, un-audited one at a time as a clerk
// does it, the newest audit first; after each, every goods on its lines
// costs the old price its audit recorded (of a goods on several lines, the
// last line's), in the goods list and in each of its stock rows: the
// un-audit puts that price back whatever the cost became since. An un-audit
// the program refuses is left standing and counted.
QStringList costsNotRestoredByUnAudit()
{
    const SoakKind& k = kind(CostAdjust);
    const QString label = op(CostAdjust, "反审核(收尾)");
    Tally tally;
    QStringList out;
    for (const QString& no : sentences(where(CostAdjust, kStanding) + " ORDER BY CheckDate DESC, OrderNo DESC")) {
        // What the audit recorded, read before the un-audit puts it back.
        struct Restored {
            QString goods, serial, price;
        };
        std::vector<Restored> restored;
        DbResult q = Db().select("SELECT DISTINCT ON (GoodsNo) GoodsNo, SerialNo, "
                                 "CAST(trim_scale(coalesce(CKOPrice, 0)) AS text) "
                                 "FROM CKAdjustPcDetail WHERE OrderNo = ? AND coalesce(GoodsNo, '') <> '' "
                                 "ORDER BY GoodsNo, SerialNo DESC",
                                 {no});
        while (q.next())
            restored.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
        const int through = tally.counts()[label].through;
        attempt(tally, label, [&] {
            desk::unAudit(k.table, no);
            return true;
        });
        if (tally.counts()[label].through == through)
            continue;
        for (const Restored& r : restored) {
            DbResult c = Db().select("SELECT StoreNo, CAST(trim_scale(Cost) AS text) FROM ("
                                     "SELECT NULL::citext AS StoreNo, g.CostPrice AS Cost FROM JBGoods g "
                                     "WHERE g.GoodsNo = CAST(? AS citext) "
                                     "UNION ALL SELECT c.StoreNo, c.CostPrice FROM CKCurrStore c "
                                     "WHERE c.GoodsNo = CAST(? AS citext)) x "
                                     "WHERE Cost IS DISTINCT FROM CAST(? AS numeric) ORDER BY StoreNo NULLS FIRST",
                                     {r.goods, r.goods, r.price});
            while (c.next())
                out << QStringLiteral("%1 %2 un-audited: goods %3 %4 costs %5, not the old price %6 of its line %7")
                           .arg(k.name, no, r.goods,
                                c.value(0).isNull() ? QStringLiteral("in the goods list")
                                                    : QStringLiteral("in warehouse ") + c.value(0).toString(),
                                c.value(1).isNull() ? QStringLiteral("nothing") : c.value(1).toString(), r.price,
                                r.serial);
        }
    }
    const Count c = tally.counts()[label];
    std::printf("closing un-audits of %s: %d through, %d refused\n", k.name.toUtf8().constData(), c.through, c.refused);
    return out + tally.failures();
}

class Soak : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Ctx.CurUserNo = "001";
        Ctx.CurUserCode = "system";
        Ctx.CurUserName = "李四";
        Ctx.MinusStorage = false;
        Db().execScript(R"SQL(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', '01', '总仓'), ('S2', '02', '门店仓');
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, BigUnit, BigUnitQty, SmallUnit,
                                 SmallUnitQty) VALUES
                ('G1', '00001', '螺丝', '盒', 1, '箱', 12, '个', 100),
                ('G2', '00002', '螺母', '盒', 0.5, '箱', 12, NULL, NULL),
                ('G3', '00003', '扳手', '把', 20, '包', 3, NULL, NULL),
                ('G4', '00004', '钳子', '把', 15, NULL, NULL, NULL, NULL),
                ('G5', '00006', '台钻', '台', 1890, '箱', 12, NULL, NULL),
                ('G6', '00007', '千分尺', '把', 567.891234, '盒', 3, NULL, NULL),
                ('P1', '00005', '工具箱', '套', 40, NULL, NULL, NULL, NULL);
            INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES ('P1', 'G1', 4), ('P1', 'G2', 4), ('P1', 'G3', 1);
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('V1', '01', '五金厂'), ('V2', '02', '工具厂');
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', '01', '张三商行'), ('C2', '02', '李四建材');
            INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, AutoCode) VALUES ('D1', '01', '生产车间', 'D1');
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo) VALUES ('E1', '01', '王五', 'D1');
            UPDATE JBAccountDetail SET BeginAmount = 5000000, Amount = 5000000;
            INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) VALUES
                ('X1', '01', '运费', '10002'), ('X2', '02', '租金收入', '10001');
            INSERT INTO JBSTInOutType (STInOutTypeNo, Name, InOutFlag) VALUES (1, '其他入库', 0), (2, '其他出库', 1);
            INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('SH1', 'S01', '南京路店', 'S2');
            INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo, Password) VALUES ('Q1', 'Q1', '收银小王', 'SH1', 'pw');
            INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Amount, DownLogNo) VALUES
                ('01000001', 'K1', '王一', '储值卡', '会员价消费', 0, 1), ('01000002', 'K2', '王二', '储值卡', '会员价消费', 0, 2);
        )SQL");
        // Through the program's own units, as the windows would have.
        for (const QString& card : kCards) {
            TopUp t{{}, card, 500, QDateTime::currentDateTime(), Ctx.CurUserName};
            SaveTopUp(Db(), t);
        }
        // Opening stock of every goods in both warehouses, one document each:
        // the header's warehouse takes every line.
        const SoakKind& k = kind(Opening);
        for (const QString& store : kStores) {
            DeskDocument d = desk::blank(k.table);
            d.main->append();
            put(*d.main, "OrderDate", QDateTime::currentDateTime());
            put(*d.main, "StoreNo", store);
            d.main->post();
            for (const QString& g : kGoods + QStringList{kProduct})
                addLine(d, {g, store == "S1" ? 200.0 : 100.0});
            desk::audit(k.table, desk::save(d));
        }
        // A plan, orders and manufacturing orders already under way.
        DeskDocument plan = desk::blank(kind(Plan).table);
        plan.main->append();
        for (const auto& [c, v] : std::vector<std::pair<const char*, QVariant>>{
                 {"OrderDate", QDateTime::currentDateTime()}, {"GoodsNo", kProduct}, {"Quantity", 40.0},
                 {"FinishDate", QDateTime::currentDateTime().addDays(30)}, {"CKPrice", 40.0}})
            put(*plan.main, c, v);
        plan.main->post();
        desk::audit(kind(Plan).table, desk::save(plan));
        Rng r(1);
        for (int i = 0; i < 3; ++i) {
            newOrder(r, false);
            newOrder(r, true);
            newManuOrder(r);
        }
        for (Doc doc : {BuyOrder, SaleOrder, ManuOrder})
            for (int i = 0; i < 2; ++i)
                auditOne(r, doc);
    }
};

unsigned seedOf()
{
    bool ok = false;
    const unsigned s = qEnvironmentVariable("HV_SOAK_SEED").toUInt(&ok);
    return ok ? s : kSeed;
}

} // namespace

// Six workstations run the random mix; each step's operation and target
// come from the seed, the interleaving from the machine.
TEST_F(Soak, SixWorkstationsPostingEverythingAtOnceKeepTheBooks)
{
    ASSERT_EQ(BooksBreaks(Db()), "");
    const auto gaps = BooksGaps(Db());
    const unsigned seed = seedOf();
    SCOPED_TRACE(QStringLiteral("soak seed %1").arg(seed).toStdString());
    std::printf("soak seed %u (HV_SOAK_SEED overrides), %d workstations for %d s\n", seed, kStations, kSeconds);
    const std::vector<Operation> ops = operations();
    std::vector<double> weights;
    for (const Operation& o : ops)
        weights.push_back(o.weight);
    // Each step's operation and its choices come from the seed alone: the
    // first steps take every operation once, the rest by their shares.
    auto stepRng = [seed](int station, int step) {
        return Rng(seed * 7919u + unsigned(station) * 104729u + unsigned(step));
    };
    auto planned = [&](int station, int step, Rng& r) {
        const size_t once = size_t(step) * kStations + size_t(station);
        if (once < ops.size())
            return once;
        std::discrete_distribution<size_t> choose(weights.begin(), weights.end());
        return choose(r);
    };
    Tally tally;
    std::vector<Station> stations;
    for (int s = 0; s < kStations; ++s)
        stations.push_back({s, {}});
    QElapsedTimer clock;
    clock.start();
    const qint64 until = qint64(kSeconds) * 1000;
    std::vector<std::vector<StationStep>> work(kStations);
    for (int s = 0; s < kStations; ++s)
        for (int i = 0; i < kMaxSteps; ++i)
            work[size_t(s)].push_back({QStringLiteral("station %1 step %2").arg(s).arg(i), [&, s, i] {
                                           if (clock.elapsed() >= until)
                                               return;
                                           Station& st = stations[size_t(s)];
                                           st.step = i;
                                           Rng r = stepRng(s, i);
                                           const Operation& o = ops[planned(s, i, r)];
                                           // A window opened some steps ago is saved first.
                                           if (st.pending && st.pending->stepsLeft-- <= 0) {
                                               Pending p = std::move(*st.pending);
                                               st.pending.reset();
                                               attempt(tally, op(p.doc, "保存(修改)"), [&] {
                                                   desk::save(p.opened);
                                                   return true;
                                               });
                                           }
                                           // ... or does what it was opened for.
                                           if (st.viewing && st.viewing->stepsLeft-- <= 0) {
                                               Viewing v = std::move(*st.viewing);
                                               st.viewing.reset();
                                               static const char* verbs[] = {"审核(窗口)", "反审核(窗口)", "冲红(窗口)"};
                                               attempt(tally, op(v.doc, verbs[v.act]), [&] {
                                                   act(v);
                                                   return true;
                                               });
                                           }
                                           if ((st.pending || st.viewing) && o.label.contains("/打开"))
                                               return; // one window at a time
                                           attempt(tally, o.label, [&] { return o.run(st, r); });
                                       }});
    const StationsOutcome out = RunStations(dbName, work);
    const qint64 ms = clock.elapsed();

    std::printf("%8s %8s %8s  %s\n", "through", "refused", "nothing", "operation");
    int through = 0, refused = 0;
    for (const auto& [name, c] : tally.counts()) {
        std::printf("%8d %8d %8d  %s\n", c.through, c.refused, c.idle, name.toUtf8().constData());
        through += c.through;
        refused += c.refused;
    }
    std::printf("in all: %d through, %d refused, %d failed in %lld ms; deadlocks the retries absorbed: %lld\n", through,
                refused, int(tally.failures().size()), ms, out.deadlocks);
    std::printf("refusals:\n");
    for (const auto& [text, n] : tally.sentences())
        std::printf("%6d  %s\n", n, text.toUtf8().constData());
    // What each kind left: its documents, audited, reversed (the notes'
    // returns are a kind of their own).
    std::printf("%8s %8s %8s  %s\n", "stored", "audited", "red", "kind");
    auto left = [](const QString& caption, const QString& table, const QString& also) {
        // Stocktakes have no RedFlag.
        DbResult q = Db().select(QStringLiteral("SELECT count(*), count(*) FILTER (WHERE CheckFlag = 1), count(*) FILTER "
                                                "(WHERE to_jsonb(t) ->> 'redflag' = '1') FROM %1 t WHERE %2")
                                     .arg(table, also));
        q.next();
        std::printf("%8d %8d %8d  %s\n", q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                    caption.toUtf8().constData());
    };
    for (int d = 0; d < DocCount; ++d) {
        const SoakKind& k = kind(Doc(d));
        const bool note = d == Receipt || d == Delivery;
        left(k.name, k.table, note ? "InOutTypeNo = 1" : "true");
        if (note)
            left(k.name + "(退货)", k.table, "InOutTypeNo = 2");
    }

    EXPECT_TRUE(out.failures.isEmpty()) << out.failures.join('\n').toStdString();
    EXPECT_TRUE(tally.failures().isEmpty()) << tally.failures().join('\n').toStdString();
    // Taken back once nothing else moves, before the books are checked.
    EXPECT_EQ(costsNotRestoredByUnAudit(), QStringList());
    EXPECT_EQ(BooksGaps(Db()), gaps) << BooksBreaks(Db()).toStdString();
    EXPECT_EQ(stockOffItsDocuments(), QStringList());
    EXPECT_EQ(redCopiesNotCancelling(), QStringList());
    EXPECT_EQ(settledWhileUnaudited(), QStringList());
    EXPECT_EQ(progressOfUnauditedOrders(), QStringList());
    EXPECT_EQ(partnersOffTheirRests(), QStringList());
    // Its count sheets audited first, a whole check reaches its audit.
    EXPECT_GT(num("SELECT count(*) FROM CKWholeCheck WHERE CheckFlag = 1"), 0) << "no whole check was audited";
    EXPECT_GT(through, refused) << "the mix mostly refused itself";
}

// The books under a long random mix of six workstations: each a session of
// its own posting every operation that writes the books on one small shop
// (saves, audits, un-audits, reversals and deletions of trade, warehouse,
// production and cash documents, transfers both ways, top-ups, till card
// sales, day-ends, a cost recalculation), chosen step by step from a seed
// it prints (HV_SOAK_SEED gives another). Every operation goes through or
// is refused with a sentence; none reaches its caller as server text or a
// deadlock. Afterwards the books check holds and every warehouse's stock is
// what its audited documents moved, counted here without the template's
// views.
#include "core/data/PubUtils.h"
#include "core/documents/OrderPosting.h"
#include "core/documents/OrderSettlement.h"
#include "core/documents/DocumentReferences.h"
#include "core/documents/Refusal.h"
#include "documents/payments/PayRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Guard.h"
#include "production/planning/PlanningRules.h"
#include "records/finance/FinancePosting.h"
#include "records/frontdesk/DayEndRules.h"
#include "records/frontdesk/FrontDeskRules.h"
#include "stock/costing/CostRecalc.h"
#include "stock/warehouse/StockNotePosting.h"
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

const QStringList kGoods{"G1", "G2", "G3", "G4"};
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

// A document kind as the soak works it.
struct SoakKind {
    QString name; // the kind's caption, naming its operations
    DeskKind desk;
    // Header columns that are the sum of the same column of the lines.
    QStringList sums;
};

OrderPosting postingOf(const QString& module, DataSet& main) { return OrderPosting(module, main); }

DeskKind noteDesk(NoteSide side)
{
    const bool buy = side == NoteSide::Purchase;
    const QString module = buy ? "frmCKJHOrder" : "frmCKXSOrder";
    DeskKind k{buy ? "CKJHCheck" : "CKXSCheck",
               buy ? "CKJHCheckDetail" : "CKXSCheckDetail",
               {"Amount", "CKAmount"},
               {"Quantity", "UnitQuantity", "Amount", "TaxAmount", buy ? "BuyAmount" : "SaleAmount", "CKAmount"},
               {}};
    k.unCheckRefusal = [side, module](const QString& no, DataSet& main) {
        OrderPosting p(module, main);
        return StockNotePosting(side, p).UnCheckRefusal(no);
    };
    k.redRefusal = [side, module](const QString& no) {
        DataSet none;
        OrderPosting p(module, none);
        return StockNotePosting(side, p).RedRefusal(no);
    };
    k.postRed = [side, module](const QString& reversed, DataSet& main, DataSet& redMain, DataSet& redLines) {
        OrderPosting p(module, main);
        StockNotePosting(side, p).Red(reversed, redMain, redLines);
    };
    return k;
}

DeskKind orderDesk(bool sales)
{
    const QString amount = sales ? "SaleAmount" : "BuyAmount";
    QStringList header{"Amount", "PreAmount", "TaxAmount", amount}, lines{"Quantity", "Amount", "TaxAmount", amount};
    if (sales) {
        header << "CKAmount";
        lines << "CKAmount";
    }
    DeskKind k{sales ? "XSOrder" : "JHOrder", sales ? "XSOrderDetail" : "JHOrderDetail", header, lines,
               {sales ? "OutStoreQty" : "InStoreQty", "ReturnQty"}};
    k.unCheckRefusal = [sales](const QString&, DataSet& main) {
        return OrderSettlement(sales ? SettleDocument::SaleOrder : SettleDocument::BuyOrder,
                               sales ? "frmSaleOrder" : "frmBuyOrder")
            .UnCheckRefusal(main);
    };
    return k;
}

DeskKind payDesk(const PaySide& side)
{
    DeskKind k{side.master, side.detail, {"Amount", "TAdjustAmount"}, {"NowCollated", "Adjust", "Amount"}, {}};
    auto generated = [&side](const QString& no) {
        DataSet none;
        const QString source = OrderPosting(side.module, none).GeneratedBy(side.master, no);
        return source.isEmpty() ? QString()
                                : QStringLiteral("该单由单据《%1》审核生成，请对原单据反审核或冲红！").arg(source);
    };
    k.unCheckRefusal = [generated](const QString& no, DataSet&) { return generated(no); };
    k.redRefusal = generated;
    k.postRed = [&side](const QString&, DataSet& main, DataSet& redMain, DataSet& redLines) {
        OrderPosting p(side.module, main);
        PostPayment(side, p, PayTotalsOf(side, redMain), redLines, PayStep::Red);
    };
    return k;
}

DeskKind cashDesk(const QString& table)
{
    DeskKind k{table, table + "Detail", {"Amount"}, {"Amount"}, {}};
    k.postRed = [table](const QString&, DataSet&, DataSet& redMain, DataSet&) {
        FinancePosting::Post(table, redMain.value("OrderNo").toString(), FinancePosting::Direction::Post);
    };
    return k;
}

DeskKind stockDesk(const QString& table, const QStringList& header, const QStringList& lines)
{
    return {table, table + "Detail", header, lines, {}};
}

enum Doc {
    BuyOrder, SaleOrder, Receipt, Delivery, Payment, Receive, Transfer, OtherInOut, Loss, ManuOrder, Issue,
    MaterialBack, GoodsIn, Expense, Income, Bank, Opening, Plan, DocCount
};

const SoakKind& kind(Doc d)
{
    static const std::vector<SoakKind> kinds = [] {
        DeskKind manu{"SCManuOrder", "SCManuOrderDetail", {}, {}, {}};
        manu.unCheckRefusal = [](const QString& no, DataSet&) { return planning::OrderUnCheckRefusal(no); };
        return std::vector<SoakKind>{
            {"进货订单", orderDesk(false), {"Amount", "BuyAmount"}},
            {"销售订单", orderDesk(true), {"Amount", "SaleAmount", "CKAmount"}},
            {"进货入库单", noteDesk(NoteSide::Purchase), {"Amount"}},
            {"销售出库单", noteDesk(NoteSide::Sales), {"Amount", "CKAmount"}},
            {"付款单", payDesk(PaySide::Supplier()), {}},
            {"收款单", payDesk(PaySide::Client()), {}},
            {"仓库调拨单", stockDesk("CKMove", {"CKAmount", "Amount"}, {"Quantity", "CKAmount", "Amount"}),
             {"Amount", "CKAmount"}},
            {"其他出入库单", stockDesk("CKOtherInOut", {"CKAmount"}, {"Quantity", "CKAmount"}), {"CKAmount"}},
            {"报损单", stockDesk("CKLose", {"CKAmount"}, {"Quantity", "CKAmount"}), {"CKAmount"}},
            {"加工单", manu, {}},
            {"领料单", stockDesk("SCTakeMaterial", {"CKAmount"}, {"Quantity", "CKAmount"}), {"CKAmount"}},
            {"退料单", stockDesk("SCReturnMaterial", {"CKAmount"}, {"Quantity", "CKAmount"}), {"CKAmount"}},
            {"生产验收入库单", stockDesk("SCInStoreOrder", {"Quantity", "CKAmount"}, {"Quantity", "CKAmount"}),
             {"CKAmount"}},
            {"其他费用单", cashDesk("CWExpense"), {"Amount"}},
            {"其他收入单", cashDesk("CWInCome"), {"Amount"}},
            {"银行存取款单", cashDesk("CWBank"), {"Amount"}},
            {"期初建帐单", stockDesk("CKInitStore", {"CKAmount"}, {"Quantity", "CKAmount"}), {"CKAmount"}},
            {"主生产计划单", {"SCMPlan", {}, {}, {}, {}}, {}},
        };
    }();
    return kinds[size_t(d)];
}

// ---- filling documents as their windows do ---------------------------------------

void put(DataSet& ds, const QString& column, const QVariant& v)
{
    if (ds.findField(column))
        ds.setValue(column, v);
}

double num(const QString& sql, const QVariantList& params = {}) { return Db().scalar(sql, params).toDouble(); }
double cost(const QString& goods) { return num("SELECT coalesce(CostPrice, 0) FROM JBGoods WHERE GoodsNo = ?", {goods}); }

// A line's figures from its quantity and prices.
void price(DataSet& lines, double qty)
{
    put(lines, "Quantity", qty);
    put(lines, "UnitQuantity", qty);
    const double p = lines.findField("Price") ? lines.value("Price").toDouble() : 0;
    for (const char* c : {"Amount", "BuyAmount", "SaleAmount"})
        if (lines.findField("Price"))
            put(lines, c, money(qty * p));
    if (lines.findField("CKPrice"))
        put(lines, "CKAmount", money(qty * lines.value("CKPrice").toDouble()));
}

struct Line {
    QString goods;
    double qty, price;
    QString related; // the order line it draws on
    int serial = 0;
};

void addLine(DataSet& lines, const Line& l)
{
    lines.append();
    // As the goods picker fills a line: the postings see only lines with a code.
    DbResult g = Db().select("SELECT GoodsCode, GoodsName, BaseUnit FROM JBGoods WHERE GoodsNo = ?", {l.goods});
    g.next();
    put(lines, "GoodsNo", l.goods);
    put(lines, "GoodsCode", g.value(0));
    put(lines, "GoodsName", g.value(1));
    put(lines, "BaseUnit", g.value(2));
    put(lines, "Unit", g.value(2));
    put(lines, "UnitRate", 1);
    put(lines, "OrigPrice", l.price);
    put(lines, "DisCount", 100);
    put(lines, "Price", l.price);
    put(lines, "TaxRate", 0);
    put(lines, "TaxAmount", 0);
    put(lines, "CKPrice", cost(l.goods));
    if (!l.related.isEmpty()) {
        put(lines, "RelatedOrderNo", l.related);
        put(lines, "RelateOrderNo", l.related);
        put(lines, "OrderSerialNo", l.serial);
    }
    price(lines, l.qty);
    lines.post();
}

// The header's sums of its lines, as the window's totals.
void retotal(const SoakKind& k, DeskDocument& d)
{
    if (!d.lines->active())
        return;
    d.main->edit();
    for (const QString& c : k.sums)
        put(*d.main, c, money(d.lines->sum(c)));
    put(*d.main, "RecordCount", d.lines->recordCount());
    d.main->post();
}

// A new document: header columns set by fill, then its lines.
QString create(Doc doc, const std::function<void(DataSet&)>& fill, const std::vector<Line>& lines)
{
    const SoakKind& k = kind(doc);
    DeskDocument d = desk::blank(k.desk);
    d.main->append();
    put(*d.main, "OrderDate", QDateTime::currentDateTime());
    put(*d.main, "Operator", Ctx.CurUserName);
    fill(*d.main);
    d.main->post();
    for (const Line& l : lines)
        addLine(*d.lines, l);
    retotal(k, d);
    return desk::save(k.desk, d);
}

std::vector<Line> someGoods(Rng& r, bool sales)
{
    std::vector<Line> out;
    QStringList goods = kGoods;
    for (int n = 1 + below(r, 3); n > 0; --n) {
        const QString g = goods.takeAt(below(r, int(goods.size())));
        const double c = std::max(cost(g), 0.5);
        out.push_back({g, double(1 + below(r, 10)), money(sales ? c * 1.6 : c * (0.9 + 0.05 * below(r, 5)))});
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
        refusal = r.text;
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

QString where(Doc d, const QString& condition)
{
    return QStringLiteral("SELECT OrderNo FROM %1 WHERE %2").arg(kind(d).desk.table, condition);
}
const QString kOpen = "coalesce(CheckFlag, 0) = 0";
const QString kStanding = "CheckFlag = 1 AND coalesce(RedFlag, 0) = 0 AND coalesce(HasRed, 0) = 0";

// ---- a workstation ---------------------------------------------------------------------

// A window a clerk opened and edits, saved some steps later.
struct Pending {
    Doc doc;
    DeskDocument opened;
    int stepsLeft;
};

struct Station {
    int index;
    int step = 0;
    std::optional<Pending> pending;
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
        addLine(lines, {g, double(1 + below(r, 5)), money(doc == SaleOrder || doc == Delivery ? c * 1.6 : c)});
    } else if (action == 2 && lines.recordCount() > 1) {
        lines.setRecNo(below(r, lines.recordCount()));
        lines.remove();
    } else if (lines.recordCount() > 0) {
        lines.setRecNo(below(r, lines.recordCount()));
        lines.edit();
        if (doc == Expense)
            lines.setValue("Amount", double(10 + below(r, 90)));
        else
            price(lines, double(1 + below(r, 10)));
        lines.post();
    }
    retotal(kind(doc), d);
}

// Opens a document of the kind for editing now, saved a few steps later.
bool openForEdit(Station& s, Rng& r, Doc doc, const QString& condition)
{
    const QString no = pick(r, where(doc, condition));
    if (no.isEmpty())
        return false;
    DeskDocument d = desk::open(kind(doc).desk, no);
    if (d.main->isEmpty())
        return false;
    editLines(doc, d, r);
    s.pending = Pending{doc, std::move(d), below(r, 4)};
    return true;
}

// Runs an operation on one stored document of the kind that meets the
// condition (false: none does).
bool onOne(Rng& r, Doc doc, const QString& condition, const std::function<void(const DeskKind&, const QString&)>& run)
{
    const QString no = pick(r, where(doc, condition));
    if (no.isEmpty())
        return false;
    run(kind(doc).desk, no);
    return true;
}

bool auditOne(Rng& r, Doc doc) { return onOne(r, doc, kOpen, desk::audit); }
bool unAuditOne(Rng& r, Doc doc) { return onOne(r, doc, kStanding, desk::unAudit); }
bool reverseOne(Rng& r, Doc doc)
{
    return onOne(r, doc, kStanding, [](const DeskKind& k, const QString& no) { desk::reverse(k, no); });
}
bool deleteOne(Rng& r, Doc doc)
{
    return onOne(r, doc, kOpen, [](const DeskKind& k, const QString& no) { desk::remove(k, desk::open(k, no)); });
}

// ---- new documents -------------------------------------------------------------------

bool newOrder(Rng& r, bool sales)
{
    const int type = std::vector<int>{0, 0, 0, 0, 0, 0, 1, 1, 2, 3}[size_t(below(r, 10))];
    const QString partner = oneOf(r, sales ? kClients : kSuppliers), store = oneOf(r, kStores);
    const QString account = oneOf(r, kAccounts);
    std::vector<Line> lines = someGoods(r, sales);
    double total = 0;
    for (const Line& l : lines)
        total += money(l.qty * l.price);
    create(
        sales ? SaleOrder : BuyOrder,
        [&](DataSet& m) {
            put(m, sales ? "ClientNo" : "SupplierNo", partner);
            put(m, "StoreNo", store);
            put(m, "SettleTypeFlag", type);
            put(m, "Discount", 100);
            put(m, "TaxRate", 0);
            put(m, "TaxAmount", 0);
            put(m, "PreAmount", type == 2 ? money(total * 0.3) : 0.0);
            if (type >= 2)
                put(m, "RePayType", account);
        },
        lines);
    return true;
}

// A receipt or delivery of what is left of an audited order's lines.
bool noteFromOrder(Rng& r, bool sales)
{
    const QString order = pick(r, where(sales ? SaleOrder : BuyOrder,
                                        kStanding + " AND coalesce(FinishFlag, 0) = 0 AND coalesce(StopFlag, 0) = 0"));
    if (order.isEmpty())
        return false;
    const QString progress = sales ? "OutStoreQty" : "InStoreQty";
    std::vector<Line> lines;
    DbResult q = Db().select(QStringLiteral("SELECT SerialNo, GoodsNo, Quantity - coalesce(%1, 0), Price FROM %2 "
                                            "WHERE OrderNo = ? AND Quantity - coalesce(%1, 0) > 0 ORDER BY SerialNo")
                                 .arg(progress, sales ? "XSOrderDetail" : "JHOrderDetail"),
                             {order});
    while (q.next()) {
        const double left = q.value(2).toDouble();
        lines.push_back({q.value(1).toString(), below(r, 2) ? left : std::ceil(left / 2), q.value(3).toDouble(), order,
                         q.value(0).toInt()});
    }
    DbResult h = Db().select(QStringLiteral("SELECT %1, StoreNo FROM %2 WHERE OrderNo = ?")
                                 .arg(sales ? "ClientNo" : "SupplierNo", sales ? "XSOrder" : "JHOrder"),
                             {order});
    if (lines.empty() || !h.next())
        return false;
    const QString partner = h.value(0).toString(), store = h.value(1).toString();
    create(
        sales ? Delivery : Receipt,
        [&](DataSet& m) {
            put(m, sales ? "ClientNo" : "SupplierNo", partner);
            put(m, "StoreNo", store);
            put(m, "InOutTypeNo", 1);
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
                put(m, "RePayType", account);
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
        const QString partner = oneOf(r, sales ? kClients : kSuppliers);
        create(
            sales ? Receive : Payment,
            [&](DataSet& m) {
                put(m, side.partnerNo, partner);
                put(m, "PayType", int(Advance));
                put(m, "Amount", 100.0);
                put(m, "TAdjustAmount", 0.0);
                put(m, "RePayType", account);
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
    DeskDocument d = desk::blank(k.desk);
    d.main->append();
    put(*d.main, "OrderDate", QDateTime::currentDateTime());
    put(*d.main, "Operator", Ctx.CurUserName);
    put(*d.main, side.partnerNo, partner);
    put(*d.main, "PayType", int(Payable));
    put(*d.main, "Amount", amount);
    put(*d.main, "TAdjustAmount", 0.0);
    put(*d.main, "RePayType", account);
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
    desk::save(k.desk, d);
    return true;
}

bool newStockNote(Rng& r, Doc doc)
{
    std::vector<Line> lines = someGoods(r, false);
    for (Line& l : lines)
        l.price = cost(l.goods);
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
    double value = 0;
    for (const Line& l : lines)
        value += money(l.qty * l.price);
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
            put(m, "CKPrice", money(value / qty));
        },
        lines);
    return true;
}

bool newCash(Rng& r, Doc doc)
{
    const SoakKind& k = kind(doc);
    DeskDocument d = desk::blank(k.desk);
    d.main->append();
    put(*d.main, "OrderDate", QDateTime::currentDateTime());
    put(*d.main, "Operator", Ctx.CurUserName);
    const QString account = oneOf(r, kAccounts);
    if (doc != Bank)
        put(*d.main, "RePayType", account);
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
    retotal(k, d);
    desk::save(k.desk, d);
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
        ops.push_back({op(d, "审核"), 2 * weight, [d](Station&, Rng& r) { return auditOne(r, d); }});
        ops.push_back({op(d, "反审核"), weight, [d](Station&, Rng& r) { return unAuditOne(r, d); }});
        if (reverse)
            ops.push_back({op(d, "冲红"), 0.5 * weight, [d](Station&, Rng& r) { return reverseOne(r, d); }});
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
    }
    for (Doc d : {Transfer, OtherInOut, Loss}) {
        const double w = d == Transfer ? 1.5 : 0.6;
        ops.push_back({op(d, "新增"), 1.5 * w, [d](Station&, Rng& r) { return newStockNote(r, d); }});
        documentOps(d, w, d == Transfer, true, d == Transfer);
    }
    ops.push_back({op(ManuOrder, "新增"), 1, [](Station&, Rng& r) { return newManuOrder(r); }});
    documentOps(ManuOrder, 0.6, true, false, true);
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
    documentOps(MaterialBack, 0.3, false, false, false);
    ops.push_back({op(GoodsIn, "新增"), 1, [](Station&, Rng& r) { return newGoodsIn(r); }});
    documentOps(GoodsIn, 0.6, false, true, false);
    for (Doc d : {Expense, Income, Bank}) {
        ops.push_back({op(d, "新增"), 0.5, [d](Station&, Rng& r) { return newCash(r, d); }});
        documentOps(d, 0.3, d == Expense, true, false);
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
            SELECT a.StoreNo, a.GoodsNo, a.Quantity FROM SCInStoreOrder a WHERE a.CheckFlag = 1),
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
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice) VALUES
                ('G1', '00001', '螺丝', '盒', 1), ('G2', '00002', '螺母', '盒', 0.5), ('G3', '00003', '扳手', '把', 20),
                ('G4', '00004', '钳子', '把', 15), ('P1', '00005', '工具箱', '套', 40);
            INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES ('P1', 'G1', 4), ('P1', 'G2', 4), ('P1', 'G3', 1);
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('V1', '01', '五金厂'), ('V2', '02', '工具厂');
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', '01', '张三商行'), ('C2', '02', '李四建材');
            INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, AutoCode) VALUES ('D1', '01', '生产车间', 'D1');
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo) VALUES ('E1', '01', '王五', 'D1');
            UPDATE JBAccountDetail SET BeginAmount = 50000, Amount = 50000;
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
            DeskDocument d = desk::blank(k.desk);
            d.main->append();
            put(*d.main, "OrderDate", QDateTime::currentDateTime());
            put(*d.main, "StoreNo", store);
            d.main->post();
            for (const QString& g : kGoods + QStringList{kProduct})
                addLine(*d.lines, {g, store == "S1" ? 200.0 : 100.0, cost(g)});
            retotal(k, d);
            desk::audit(k.desk, desk::save(k.desk, d));
        }
        // A plan, orders and manufacturing orders already under way.
        DeskDocument plan = desk::blank(kind(Plan).desk);
        plan.main->append();
        for (const auto& [c, v] : std::vector<std::pair<const char*, QVariant>>{
                 {"OrderDate", QDateTime::currentDateTime()}, {"GoodsNo", kProduct}, {"Quantity", 40.0},
                 {"FinishDate", QDateTime::currentDateTime().addDays(30)}, {"CKPrice", 40.0}})
            put(*plan.main, c, v);
        plan.main->post();
        desk::audit(kind(Plan).desk, desk::save(kind(Plan).desk, plan));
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
                                                   desk::save(kind(p.doc).desk, p.opened);
                                                   return true;
                                               });
                                           }
                                           if (st.pending && o.label.endsWith("打开修改"))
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

    EXPECT_TRUE(out.failures.isEmpty()) << out.failures.join('\n').toStdString();
    EXPECT_TRUE(tally.failures().isEmpty()) << tally.failures().join('\n').toStdString();
    EXPECT_EQ(BooksGaps(Db()), gaps) << BooksBreaks(Db()).toStdString();
    EXPECT_EQ(stockOffItsDocuments(), QStringList());
    // The count above reads every kind that moved stock here.
    EXPECT_EQ(num("SELECT (SELECT count(*) FROM CKCheck WHERE CheckFlag = 1) + (SELECT count(*) FROM CKWholeCheck WHERE "
                  "CheckFlag = 1) + (SELECT count(*) FROM CKCombine WHERE CheckFlag = 1) + (SELECT count(*) FROM "
                  "CKDepart WHERE CheckFlag = 1)"),
              0);
    EXPECT_GT(through, refused) << "the mix mostly refused itself";
}

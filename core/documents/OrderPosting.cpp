/*
 * Carries out the database side of posting trade documents: stock and cost movements through
 * server procedures, order progress, partner and account balances, generated check and payment
 * documents, settled amounts, and document flags and links. Writes go through Change or
 * PostRefusable, which run at once or, while m_defer is set, queue in m_waiting. SendChanges sends
 * the queue in one selectTogether call and hands each result back to its callback, in queue order.
 * The methods that read from the database call SendChanges first, so they see the queued writes.
 * callProcedure turns procedure refusals into PostingError, and PostingDay scopes the day stamped
 * on generated documents.
 */
#include "core/documents/OrderPosting.h"
#include "core/data/ServerRefusals.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "core/documents/PostingLines.h"
#include "core/documents/Refusal.h"
#include "platform/db/DefaultConnection.h"
#include "platform/dataset/DataSet.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Any Sign other than Add negates the value, so 5 becomes -5. A removal therefore reuses the same
// statements as an addition.
double signed_(Sign s, double v) { return s == Sign::Add ? v : -v; }

// Case-insensitive, so table, column and module names match whatever case the caller uses.
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The value of a column the dataset may lack (null then).
QVariant opt(const DataSet& ds, const QString& name)
{
    // findField is checked first, so a dataset without the column yields a null QVariant and
    // value() is never asked for a missing field.
    return ds.findField(name) ? ds.value(name) : QVariant();
}

// A missing column gives a null QVariant, which converts to an empty string.
QString text(const DataSet& ds, const QString& name) { return opt(ds, name).toString(); }

// A column naming a master record: empty is none (null), as the foreign
// key needs.
QVariant key(const DataSet& ds, const QString& name)
{
    // A StoreNo of "S1" passes as it is, while an empty StoreNo or a missing column becomes null.
    // This keeps the insert from pointing at a master record that does not exist.
    const QVariant v = opt(ds, name);
    return v.toString().isEmpty() ? QVariant() : v;
}

// Document headers whose flags and link columns the services touch.
const QString& documentTable(const QString& name)
{
    // This list is the only set of table names that may be pasted into SQL text. A match returns
    // the list's own spelling, so "jhorder" gives "JHOrder". The reference points into a static
    // list and stays valid for the program's life.
    static const QStringList tables{"JHOrder", "JHReOrder", "XSOrder",  "XSReOrder", "JHPay",
                                    "XSReceive", "JHExpense", "XSExpense", "CKJHCheck", "CKXSCheck"};
    for (const QString& t : tables)
        if (sameName(t, name))
            return t;
    // Any other name throws before any SQL is built, so a caller's string never reaches a
    // statement unchecked.
    throw std::invalid_argument("not a document table: " + name.toStdString());
}

// Same guard as documentTable, applied to the flag and link column names used by the field
// queries.
const QString& documentField(const QString& name)
{
    static const QStringList fields{"CheckFlag",        "HasRed",       "RedFlag",         "FinishFlag",
                                    "BillOrderNo",      "CKJHCheckOrderNO", "JHPayOrderNO", "CKXSCheckOrderNO",
                                    "XSReceiveOrderNO"};
    for (const QString& f : fields)
        if (sameName(f, name))
            return f;
    throw std::invalid_argument("not a document link or flag column: " + name.toStdString());
}

// Holds the innermost PostingDay's day. Each PostingDay keeps the outer value and puts it back, so
// nested scopes unwind correctly.
QDateTime g_postingDay; // of the innermost PostingDay; invalid outside one

QDateTime serverDay() { return PostingDay::current(); }

} // namespace

// std::exchange installs the new day and keeps the previous one in m_outer. Scopes must end in
// reverse order of creation for the restore to be right.
PostingDay::PostingDay(const QDateTime& day) : m_outer(std::exchange(g_postingDay, day)) {}

// Puts back the day that was current when this scope began; that is an invalid QDateTime when no
// scope encloses it.
PostingDay::~PostingDay() { g_postingDay = m_outer; }

QDateTime PostingDay::current()
{
    // Outside every PostingDay, the result is midnight of the server's current date, and
    // GetServerTime is asked again on each call.
    return g_postingDay.isValid() ? g_postingDay : QDateTime(GetServerTime().date(), QTime(0, 0));
}

namespace {

// The procedures' refusals (their own SQLSTATEs) in the operator's words
// (ServerRefusals); anything else passes as it is.
template <class Fn>
auto callProcedure(Fn fn)
{
    // The return type follows fn's, so the same wrapper serves exec, select and selectTogether.
    try {
        return fn();
    } catch (const DbError& e) {
        // A DbError that ServerRefusalText maps to non-empty text becomes a PostingError carrying
        // that text.
        if (const QString text = ServerRefusalText(e); !text.isEmpty())
            throw PostingError(text);
        // Other database errors are rethrown unchanged, with their original type.
        throw;
    }
}

// Lines handed to a procedure as one JSON value.
QString jsonText(const QJsonArray& lines)
{
    // Compact JSON, UTF-8 decoded into a QString, for binding to a single CAST(? AS jsonb) or json
    // placeholder.
    return QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact));
}

// Rows of bound values joined into one VALUES list: a statement per chunk
// of lines instead of a round trip per line.
const int kLinesPerStatement = 500;
// For row "(?, ?, ?)" and rows 3, the result is "(?, ?, ?), (?, ?, ?), (?, ?, ?)". The caller must
// bind three values per row, in row order. rows 0 gives an empty string.
QString valuesList(const QString& row, int rows)
{
    QStringList all;
    all.reserve(rows);
    for (int i = 0; i < rows; ++i)
        all << row;
    return all.join(QStringLiteral(", "));
}

// The lines naming order lines: the order (no), its line (serial), the
// quantity; Required: only lines that name an order.
PostingLines orderLines(DataSet& Lines, const QString& NoColumn, const QString& SerialColumn, bool Required)
{
    // Maps the dataset's columns onto the JSON keys no, serial and qty that the procedures read;
    // serial is taken as an integer and no as text. When Required is false the last argument is an
    // empty QString, so no column is named as required.
    return PostingLinesOf(Lines,
                          {{QStringLiteral("no"), NoColumn, PostingLineField::Type::Text},
                           {QStringLiteral("serial"), SerialColumn, PostingLineField::Type::Integer},
                           {QStringLiteral("qty"), QStringLiteral("Quantity")}},
                          Required ? NoColumn : QString());
}

} // namespace

// Keeps the module name, which later picks cost columns and document keys, and the master dataset,
// which supplies header values such as StoreNo and OrderNo.
OrderPosting::OrderPosting(QString Module, const DataSet& Master) : m_module(std::move(Module)), m_master(Master) {}

void OrderPosting::wait(Waiting change)
{
    // A movement's refusal is known before anything after it is sent, as
    // when each went on its own.
    if (!m_waiting.empty() && m_waiting.back().answer)
        SendChanges();
    m_waiting.push_back(std::move(change));
}

void OrderPosting::SendChanges()
{
    if (m_waiting.empty())
        return;
    // The queue is emptied before sending. If selectTogether or an answer throws, the dropped
    // changes are not sent again by a later call.
    const std::vector<Waiting> waiting = std::exchange(m_waiting, {});
    std::vector<Connection::Query> queries;
    queries.reserve(waiting.size());
    for (const Waiting& w : waiting)
        queries.push_back({w.sql, w.params, w.named});
    // Every queued statement goes out in one selectTogether call. A refusal from any of them
    // surfaces here as a PostingError.
    std::vector<DbResult> results = callProcedure([&] { return Db().selectTogether(queries); });
    // Results are matched to changes by position, and answers run in queue order. An answer that
    // throws stops the answers after it.
    for (size_t i = 0; i < waiting.size(); ++i)
        if (waiting[i].answer)
            waiting[i].answer(results[i]);
}

void OrderPosting::LeaveChanges()
{
    // When any queued change needs its answer, the whole queue is sent now so the answer can run.
    if (std::any_of(m_waiting.begin(), m_waiting.end(), [](const Waiting& w) { return bool(w.answer); }))
        return SendChanges();
    // Otherwise each change is handed to Db().sendWithNext, in queue order, and the queue is left
    // empty.
    for (Waiting& w : std::exchange(m_waiting, {}))
        Db().sendWithNext({w.sql, w.params, w.named});
}

void OrderPosting::Change(const QString& Sql, const QVariantList& Params)
{
    // In deferred mode the statement only joins the queue, with no answer. Its errors then arrive
    // at the next SendChanges.
    if (m_defer)
        return wait({Sql, Params, {}, {}});
    // Runs at once, with procedure refusals translated by callProcedure.
    callProcedure([&] { return Db().exec(Sql, Params); });
}

void OrderPosting::Change(const QString& Sql, const QVariantMap& Named)
{
    if (m_defer)
        return wait({Sql, {}, Named, {}});
    // Same as the positional overload, for statements using :name placeholders.
    callProcedure([&] { return Db().exec(Sql, Named); });
}

// ---- stock and cost -----------------------------------------------------------------

void OrderPosting::UpdateCostPrice(const QString& GoodsNo, int InOutFlag, double Quantity, double Price)
{
    // Sends the queue first, so the procedure sees earlier queued writes. The procedure takes
    // Quantity and Price before InOutFlag, which differs from this method's parameter order.
    SendChanges();
    callProcedure([&] {
        return Db().exec(QStringLiteral("SELECT * FROM P_UpdateCostPrice(?, ?, ?, ?)"),
                         {GoodsNo, Quantity, Price, InOutFlag});
    });
}

int OrderPosting::InOutCurrStock(const QString& GoodsNo, const QString& StoreNo, double Quantity, int NegInFlag,
                                 int InOutFlag, double& ReturnQty)
{
    // Always sends the queue first, because the procedure's answer is needed immediately.
    SendChanges();
    return callProcedure([&] {
        DbResult r = Db().select(QStringLiteral("SELECT ReturnMsg, ReturnQty FROM P_InOutCurrStock(?, ?, ?, ?, ?)"),
                                 {GoodsNo, StoreNo, Quantity, NegInFlag, InOutFlag});
        // When the procedure returns no row, the result is 0 and ReturnQty is 0.
        int msg = 0;
        ReturnQty = 0;
        if (r.next()) {
            msg = r.value(0).toInt();
            ReturnQty = r.value(1).toDouble();
        }
        return msg;
    });
}

// The frmInitStoreGoods module values stock at the CKPrice column, and every other module uses
// Price.
void OrderPosting::UpdateStock(DataSet& Lines, int InOutFlag, bool UpdateCost, const std::optional<QDateTime>& LastBuyDate)
{
    // The header's store takes every line, whatever store a line names.
    const QString costColumn = sameName(m_module, QStringLiteral("frmInitStoreGoods")) ? QStringLiteral("CKPrice")
                                                                                        : QStringLiteral("Price");
    // Passes NegativeStockText as the text builder used when a line is refused for going below
    // zero.
    MoveStock(Lines, text(m_master, QStringLiteral("StoreNo")), InOutFlag, UpdateCost, costColumn, NegativeStockText,
              LastBuyDate);
}

QString OrderPosting::NegativeStockText(const QString& GoodsName, double Stock)
{
    // tx supplies one of the two texts. %1 takes the goods name and %2 the stock through
    // QString::number, so a stock of -3 shows as "-3".
    return tx("商品\"%1\" 的出库数量可能使库存变为负数！该商品当前库存为%2\n\n"
              "如果允许负库存，请在帐套参数中设置。",
              "Goods:\"%1\" out-warehouse quantity may make the quantity of stock minus! the goods "
              "of the quantity of stock is:%2\n\n If minus stock is allowed, please set up in the "
              "account book parameter.。")
        .arg(GoodsName, QString::number(Stock));
}

void OrderPosting::MoveStock(DataSet& Lines, const QString& StoreNo, int InOutFlag, bool UpdateCost,
                             const QString& PriceColumn,
                             const std::function<QString(const QString& GoodsName, double Stock)>& NegativeText,
                             const std::optional<QDateTime>& LastBuyDate)
{
    // With no lines, nothing is sent and the queue is left as it is.
    if (Lines.isEmpty())
        return;
    // Per line, in the lines' order: the cost first (when updated), then the
    // stock; the answers come back in that order. One call for all lines.
    PostMoves(StoreNo, QStringLiteral("P_StockMovesOf(CAST(? AS jsonb))"), {StockLinesOf(Lines, PriceColumn).json}, InOutFlag,
              UpdateCost, NegativeText, LastBuyDate);
}

void OrderPosting::LockStock(DataSet& Lines, const QStringList& StoreNos, bool UpdateCost)
{
    // The queue goes out even when Lines is empty. The lock runs through Db().exec directly, so it
    // is neither deferred nor passed through callProcedure.
    SendChanges();
    if (Lines.isEmpty())
        return;
    // The store numbers travel as a JSON array of strings and are expanded server-side into a
    // citext array. The stock lines are built with StockLinesOf's default price column.
    Db().exec(QStringLiteral("SELECT P_LockStockRows(ARRAY(SELECT CAST(jsonb_array_elements_text(CAST(? AS jsonb)) "
                             "AS citext)), P_StockMovesOf(CAST(? AS jsonb)), CAST(? AS boolean))"),
              {jsonText(QJsonArray::fromStringList(StoreNos)), StockLinesOf(Lines).json, UpdateCost});
}

void OrderPosting::UpdateStoredStock(const QString& Moves, const QVariantList& Params, int InOutFlag, bool UpdateCost,
                                     const std::optional<QDateTime>& LastBuyDate)
{
    // Moves is an SQL fragment with its own placeholders, filled by Params. The store always comes
    // from the master's StoreNo.
    PostMoves(text(m_master, QStringLiteral("StoreNo")), Moves, Params, InOutFlag, UpdateCost, NegativeStockText,
              LastBuyDate);
}

void OrderPosting::UpdateBuyOrderStock(const QString& OrderNo, const std::optional<QDateTime>& LastBuyDate)
{
    // Binds OrderNo to the fragment's one citext placeholder, with InOutFlag 0 and UpdateCost
    // true.
    UpdateStoredStock(QStringLiteral("P_BuyOrderStockMoves(CAST(? AS citext))"), {OrderNo}, 0, true, LastBuyDate);
}

void OrderPosting::PostMoves(const QString& StoreNo, const QString& Moves, const QVariantList& Params, int InOutFlag,
                             bool UpdateCost,
                             const std::function<QString(const QString& GoodsName, double Stock)>& NegativeText,
                             const std::optional<QDateTime>& LastBuyDate)
{
    // The flag sent is 0 when Ctx.MinusStorage is set and 1 when it is not.
    const int negIn = Ctx.MinusStorage ? 0 : 1;
    // The document by its window and number: its un-audit finds the cost
    // its audit replaced.
    const QString number = text(m_master, QStringLiteral("OrderNo"));
    // For module "Abc" and number "12" the key is "abc:12". A master without an OrderNo sends
    // null.
    const QVariant docKey = number.isEmpty() ? QVariant() : QVariant(m_module.toLower() + QLatin1Char(':') + number);
    QVariantList params{StoreNo};
    // The parameter order must match the placeholders: store, the Moves parameters, negIn,
    // InOutFlag, UpdateCost, docKey, whether a date was given, then the date. An invalid QDateTime
    // is sent when no date was given.
    params << Params << negIn << InOutFlag << UpdateCost << docKey << LastBuyDate.has_value()
           << LastBuyDate.value_or(QDateTime());
    // Only the first refused line comes back: the rest of the answers stay
    // on the server.
    PostRefusable(QStringLiteral("SELECT GoodsNo, ReturnQty FROM P_InOutCurrStockMoves(CAST(? AS citext), ") + Moves
                      + QStringLiteral(", CAST(? AS integer), CAST(? AS integer), CAST(? AS boolean), "
                                       "CAST(? AS citext), CAST(? AS boolean), CAST(? AS timestamp)) "
                                       "WHERE ReturnMsg = 1 ORDER BY n LIMIT 1"),
                  params, NegativeText);
}

void OrderPosting::PostRefusable(const QString& Sql, const QVariantList& Params,
                                 const std::function<QString(const QString& GoodsName, double Stock)>& NegativeText)
{
    // The setting is captured now, because in deferred mode the answer runs later inside
    // SendChanges.
    const bool minus = Ctx.MinusStorage;
    auto answer = [NegativeText, minus](DbResult& r) {
        // No row means no line was refused. A row while negative stock is allowed is also ignored.
        if (!r.next() || minus)
            return;
        const QString goods = r.value(0).toString();
        const double stock = r.value(1).toDouble();
        QString name;
        // The server returns only the goods number, so the name shown in the refusal is looked up
        // in JBGoods.
        GetFieldValue(QStringLiteral("JBGoods"), QStringLiteral("GoodsNo"), QStringLiteral("GoodsName"), goods, name);
        // Throwing from the answer aborts the posting. In deferred mode the throw leaves
        // SendChanges, and any answers queued after it do not run.
        throw PostingError(NegativeText(name, stock));
    };
    // Queued with its answer, so the next wait flushes it before anything else is sent.
    if (m_defer)
        return wait({Sql, Params, {}, answer});
    DbResult r = callProcedure([&] { return Db().select(Sql, Params); });
    answer(r);
}

// ---- progress -----------------------------------------------------------------------

QString SourceOrderClosedText(bool Sales)
{
    // Sales true gives the sales-order text, false the purchase-order text.
    return Sales ? tx("该单引用的销售订单未审核或已冲红，不能再出库！",
                      "The sales order quoted in this bill is not audited or invalided, and can't out stocks")
                 : tx("该单引用的进货订单未审核或已冲红，不能再入库！",
                      "The purchase order quoted in this bill is not audited or invalided, and can't re-enter stocks");
}

void OrderPosting::UpdateOrderFinish(DataSet& Lines, int AddFlag, int JXFlag, int LinkKind)
{
    if (Lines.isEmpty())
        return;
    // LinkKind 1 reads the source-order columns RelatedOrderNo and OrderSerialNo. Any other kind
    // uses the lines' own OrderNo and SerialNo.
    const bool fromOrders = LinkKind == 1;
    const QString noColumn = fromOrders ? QStringLiteral("RelatedOrderNo") : QStringLiteral("OrderNo");
    const QString serialColumn = fromOrders ? QStringLiteral("OrderSerialNo") : QStringLiteral("SerialNo");
    // Line by line in the lines' order, in one call; a line entered by hand
    // names no order.
    const PostingLines lines = orderLines(Lines, noColumn, serialColumn, fromOrders);
    // Nothing is sent when no line names an order.
    if (lines.isEmpty())
        return;
    // A note adds progress only to an audited order, as stored under its lock.
    if (fromOrders && AddFlag == 0) {
        // The audit check reads server state, so queued writes are sent first.
        SendChanges();
        // Any row returned names an order that fails the server's audit test, and the whole
        // posting is refused. JXFlag 2 or above selects the sales wording.
        DbResult r = Db().select(QStringLiteral("SELECT OrderNo FROM P_OrderNotAudited(CAST(? AS jsonb), CAST(? AS integer))"),
                                 {lines.json, JXFlag});
        if (r.next())
            throw PostingError(SourceOrderClosedText(JXFlag >= 2));
    }
    // Goes through Change, so in deferred mode the progress update waits in the queue.
    Change(QStringLiteral("SELECT P_UpdateJXOrderFinishiLines(CAST(? AS jsonb), CAST(? AS integer), CAST(? AS integer))"),
           {lines.json, AddFlag, JXFlag});
}

void OrderPosting::UpdateManuFinish(DataSet& Lines, Sign Add)
{
    // Sends the queue, then runs the update directly, even in deferred mode.
    SendChanges();
    // Every line naming an order line, in one call.
    const PostingLines lines =
        orderLines(Lines, QStringLiteral("RelatedOrderNo"), QStringLiteral("OrderSerialNo"), true);
    if (lines.isEmpty())
        return;
    callProcedure([&] {
        // Sign::Add is sent as 0 and any other sign as 1.
        return Db().exec(QStringLiteral("SELECT P_UpdateManuFinishiLines(CAST(? AS jsonb), CAST(? AS integer))"),
                         {lines.json, Add == Sign::Add ? 0 : 1});
    });
}

void OrderPosting::UpdateOrderReturnQty(TradeSide Kind, DataSet& Lines, Sign Add)
{
    // The statements are chosen by side. Each line adds its signed Quantity to the order line's
    // ReturnQty, and a null ReturnQty counts as 0.
    const QString sql = Kind == TradeSide::Purchase
                            ? QStringLiteral("UPDATE JHOrderDetail SET ReturnQty = coalesce(ReturnQty, 0) + ? "
                                             "WHERE OrderNo = ? AND SerialNo = ?")
                            : QStringLiteral("UPDATE XSOrderDetail SET ReturnQty = coalesce(ReturnQty, 0) + ? "
                                             "WHERE OrderNo = ? AND SerialNo = ?");
    ControlsDisabled off(Lines);
    // One statement per line through Change, so in deferred mode every line joins the queue.
    for (Lines.first(); !Lines.eof(); Lines.next())
        Change(sql, {signed_(Add, Lines.value(QStringLiteral("Quantity")).toDouble()),
                     Lines.value(QStringLiteral("RelateOrderNo")).toString(),
                     Lines.value(QStringLiteral("OrderSerialNo")).toInt()});
}

void OrderPosting::UpdateReturnQtyFromReturn(TradeSide Kind, DataSet& Lines, Sign Add)
{
    // After sending the queue, each UPDATE below runs at once through Db().exec, whatever the
    // deferred mode.
    SendChanges();
    // The note's line names a return line, which names the order line.
    const QString sql = Kind == TradeSide::Purchase
                            ? QStringLiteral("UPDATE JHOrderDetail o SET ReturnQty = coalesce(o.ReturnQty, 0) + ? "
                                             "FROM JHReOrderDetail r WHERE r.OrderNo = ? AND r.SerialNo = ? "
                                             "AND o.OrderNo = r.RelateOrderNo AND o.SerialNo = r.OrderSerialNo")
                            : QStringLiteral("UPDATE XSOrderDetail o SET ReturnQty = coalesce(o.ReturnQty, 0) + ? "
                                             "FROM XSReOrderDetail r WHERE r.OrderNo = ? AND r.SerialNo = ? "
                                             "AND o.OrderNo = r.RelateOrderNo AND o.SerialNo = r.OrderSerialNo");
    ControlsDisabled off(Lines);
    // The line's RelatedOrderNo and OrderSerialNo name a return line, and the join climbs from it
    // to the order line. For example, Quantity 4 with Sign::Add raises that order line's ReturnQty
    // by 4.
    for (Lines.first(); !Lines.eof(); Lines.next())
        Db().exec(sql, {signed_(Add, Lines.value(QStringLiteral("Quantity")).toDouble()),
                        Lines.value(QStringLiteral("RelatedOrderNo")).toString(),
                        Lines.value(QStringLiteral("OrderSerialNo")).toInt()});
}

// ---- balances -------------------------------------------------------------------------

void OrderPosting::moveBalance(const QString& Table, const QString& Column, const QString& KeyColumn,
                               const QString& Key, double Amount)
{
    // Table, Column and KeyColumn are pasted into the SQL; the callers in this file pass fixed
    // literals. coalesce makes a null balance count as 0, so null plus 50 gives 50.
    Change(QStringLiteral("UPDATE %1 SET %2 = coalesce(%2, 0) + ? WHERE %3 = ?").arg(Table, Column, KeyColumn),
           {Amount, Key});
}

// Each lock is taken only for a non-empty number. The locks go through Change, so in deferred mode
// they queue ahead of the balance updates.
void OrderPosting::LockBalances(TradeSide Side, const QString& PartnerNo, const QString& AccSubjectNo)
{
    // In the mode the balances' own updates take.
    if (!PartnerNo.isEmpty())
        Change(Side == TradeSide::Sales ? QStringLiteral("SELECT 1 FROM JBClient WHERE ClientNo = ? FOR NO KEY UPDATE")
                                        : QStringLiteral("SELECT 1 FROM JBSupplier WHERE SupplierNo = ? FOR NO KEY UPDATE"),
               {PartnerNo});
    if (!AccSubjectNo.isEmpty())
        Change(QStringLiteral("SELECT 1 FROM JBAccountDetail WHERE AccSubjectNo = ? FOR NO KEY UPDATE"), {AccSubjectNo});
}

void OrderPosting::UpdateSupplierAmount(const QString& SupplierNo, BalanceKind Kind, double Amount, Sign Add)
{
    // BalanceKind::Open moves NeedPay, and any other kind moves AdvanceAmount.
    moveBalance(QStringLiteral("JBSupplier"),
                Kind == BalanceKind::Open ? QStringLiteral("NeedPay") : QStringLiteral("AdvanceAmount"),
                QStringLiteral("SupplierNo"), SupplierNo, signed_(Add, Amount));
}

void OrderPosting::UpdateClientAmount(const QString& ClientNo, BalanceKind Kind, double Amount, Sign Add)
{
    // BalanceKind::Open moves NeedRecive, and any other kind moves AdvanceAmount.
    moveBalance(QStringLiteral("JBClient"),
                Kind == BalanceKind::Open ? QStringLiteral("NeedRecive") : QStringLiteral("AdvanceAmount"),
                QStringLiteral("ClientNo"), ClientNo, signed_(Add, Amount));
}

void OrderPosting::UpdateAccountAmount(const QString& AccSubjectNo, Sign Add, double Amount)
{
    // Moves the account's Amount by the signed value.
    moveBalance(QStringLiteral("JBAccountDetail"), QStringLiteral("Amount"), QStringLiteral("AccSubjectNo"),
                AccSubjectNo, signed_(Add, Amount));
}

// ---- generated documents ------------------------------------------------------------------

namespace {
// Taken inside the posting: a rolled-back posting hands the number out again.
void refuseOutsidePosting()
{
    // Throws std::logic_error when no transaction is open on the connection.
    if (!Db().inTransaction())
        throw std::logic_error("a generated document's number is taken inside the posting transaction");
}

const QString& numberTaken(const QString& no)
{
    // An empty number refuses the posting with an OrderRefusal instead of inserting a document
    // without a number.
    if (no.isEmpty())
        throw OrderRefusal{tx("取单号失败！", "Fetch bill number failed!"), true};
    return no;
}
} // namespace

QString OrderPosting::TakeBillNo(const QString& BillName)
{
    // Takes the number straight through GetBillNo on the connection, without sending the queue
    // first.
    refuseOutsidePosting();
    QString no;
    GetBillNo(Db(), BillName, 1, no);
    return numberTaken(no);
}

QString OrderPosting::DrawBillNo(const QString& BillName)
{
    refuseOutsidePosting();
    // The draw travels with the changes that wait, after them, even after a
    // movement still to be answered: the numbering row comes last in the
    // lock order, and a refused movement rolls the draw back with the rest.
    QString no;
    // BillNoDraw supplies the statement, and DrawnBillNo reads the number from its result.
    const Connection::Query draw = BillNoDraw(BillName);
    // Pushed directly, bypassing wait, so an answered movement at the back of the queue is not
    // flushed ahead of the draw. The callback captures the local no, which stays valid because
    // SendChanges runs it before this method returns.
    m_waiting.push_back({draw.sql, draw.params, draw.named, [&no](DbResult& r) { DrawnBillNo(r, no); }});
    // If an earlier answer throws, DrawnBillNo never runs and the exception leaves here.
    SendChanges();
    return numberTaken(no);
}

// Writes a check header. PayAmount and PatchAmount are fixed at 0 and CheckFlag at 1, CheckDate is
// the posting day, and CheckMan is the current user.
void OrderPosting::insertCheck(bool sales, const DataSet& Source, const QString& NewNo, const QString& Memo)
{
    const QString partner = sales ? QStringLiteral("ClientNo") : QStringLiteral("SupplierNo");
    const QString returnModule = sales ? QStringLiteral("frmSaleReturnOrder") : QStringLiteral("frmBuyReturnOrder");
    // %1 is the check table and %2 the partner column, both chosen from literals by the sales
    // flag.
    Change(QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, %2, StoreNo, InOutTypeNo, BillOrderNo, DepartmentNo, "
                          "EmployeeNo, Operator, PayAmount, Amount, CKAmount, PatchAmount, CheckFlag, CheckDate, "
                          "CheckMan, RePayType, RecordCount, Memo, RedFlag, RedDate, RedMan, CollateType) VALUES "
                          "(:OrderNo, :OrderDate, :Partner, :StoreNo, :InOutTypeNo, :BillOrderNo, :DepartmentNo, "
                          ":EmployeeNo, :Operator, 0, :Amount, :CKAmount, 0, 1, :CheckDate, :CheckMan, :RePayType, "
                          ":RecordCount, :Memo, :RedFlag, :RedDate, :RedMan, :CollateType)")
               .arg(sales ? QStringLiteral("CKXSCheck") : QStringLiteral("CKJHCheck"), partner),
           QVariantMap{
               {"OrderNo", NewNo},
               {"OrderDate", opt(Source, "OrderDate")},
               {"Partner", key(Source, partner)},
               {"StoreNo", key(Source, "StoreNo")},
               {"InOutTypeNo", sameName(m_module, returnModule) ? 2 : 1},
               {"BillOrderNo", text(Source, "OrderNo")},
               {"DepartmentNo", key(Source, "DepartmentNo")},
               {"EmployeeNo", key(Source, "EmployeeNo")},
               {"Operator", opt(Source, "Operator")},
               {"Amount", opt(Source, "Amount")},
               {"CKAmount", opt(Source, sales ? "CKAmount" : "BuyAmount")},
               {"CheckDate", serverDay()},
               {"CheckMan", Ctx.CurUserName},
               {"RePayType", key(Source, "RePayType")},
               {"RecordCount", opt(Source, "RecordCount")},
               {"Memo", Memo},
               {"RedFlag", opt(Source, "RedFlag").toInt()},
               {"RedDate", opt(Source, "RedDate")},
               {"RedMan", opt(Source, "RedMan")},
               {"CollateType", opt(Source, "SettleTypeFlag").toInt() == 3 ? 1 : 0},
           });
}

// Copies the lines into the check's detail table and then recomputes the header's totals from that
// detail.
void OrderPosting::insertCheckDetail(bool sales, DataSet& Lines, const QString& NewNo)
{
    const QString table = sales ? QStringLiteral("CKXSCheck") : QStringLiteral("CKJHCheck");
    const QString amountColumn = sales ? QStringLiteral("SaleAmount") : QStringLiteral("BuyAmount");
    // Sales notes and purchase returns carry goods out at cost.
    const bool atCost = sales || sameName(m_module, QStringLiteral("frmBuyReturnOrder"));
    // Without a SerialNo column every serial is null, and the running count is used instead.
    const bool numbered = Lines.findField(QStringLiteral("SerialNo")) != nullptr;
    // Every line in one JSON value, read into the table's own row type: an
    // audit of a long document is one short statement, not thousands of
    // bound values to parse.
    QStringList keys{QStringLiteral("orderno"), QStringLiteral("serialno"), QStringLiteral("goodsno"),
                     QStringLiteral("relatedorderno"), QStringLiteral("orderserialno")};
    const char* const copied[] = {"Quantity", "OrigPrice", "Price", "DisCount", "TaxRate", "TaxAmount", "Amount",
                                  "Unit", "MixUnit", "UnitRate", "Memo"};
    for (const char* c : copied)
        keys << QString::fromLatin1(c).toLower();
    keys << amountColumn.toLower();
    // At cost the cost is valued at the quantity as the line holds it.
    if (atCost)
        keys << QStringLiteral("qty");
    else
        keys << QStringLiteral("ckprice") << QStringLiteral("ckamount");
    std::vector<QVariantList> rows;
    int n = 0;
    ControlsDisabled off(Lines);
    for (Lines.first(); !Lines.eof(); Lines.next()) {
        ++n;
        // A null or missing SerialNo falls back to the line count n, so the lines number 1, 2, 3,
        // and so on. orderserialno keeps the raw serial, which may be null.
        const QVariant serial = numbered ? Lines.value(QStringLiteral("SerialNo")) : QVariant();
        // relatedorderno is filled from the line's own OrderNo column.
        QVariantList row{NewNo, serial.isNull() ? QVariant(n) : serial, Lines.value(QStringLiteral("GoodsNo")),
                         opt(Lines, QStringLiteral("OrderNo")), serial};
        for (const char* c : copied)
            row << opt(Lines, QLatin1String(c));
        row << opt(Lines, amountColumn);
        if (atCost)
            row << opt(Lines, QStringLiteral("Quantity"));
        else
            row << opt(Lines, QStringLiteral("Price")) << opt(Lines, amountColumn);
        rows.push_back(row);
    }
    // With no lines no insert is sent, but the header totals below are still recomputed, giving 0.
    if (!rows.empty()) {
        // A goods item with no JBGoods row or no CostPrice is costed at 0.
        const QString cost = QStringLiteral("coalesce((SELECT g.CostPrice FROM JBGoods g WHERE g.GoodsNo = r.GoodsNo), 0)");
        // WITH ORDINALITY with ORDER BY e.k keeps the lines' order. PatchPrice and PatchAmount are
        // always 0.
        Change(QStringLiteral("INSERT INTO %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, DisCount, %2, "
                              "TaxRate, TaxAmount, Amount, CKPrice, CKAmount, PatchPrice, PatchAmount, Unit, MixUnit, "
                              "UnitRate, RelatedOrderNo, OrderSerialNo, Memo) "
                              "SELECT r.OrderNo, r.SerialNo, r.GoodsNo, r.Quantity, r.OrigPrice, r.Price, r.DisCount, r.%2, "
                              "r.TaxRate, r.TaxAmount, r.Amount, %3, 0, 0, r.Unit, r.MixUnit, r.UnitRate, "
                              "r.RelatedOrderNo, r.OrderSerialNo, r.Memo "
                              "FROM json_array_elements(CAST(? AS json)) WITH ORDINALITY AS e(v, k) "
                              "CROSS JOIN LATERAL json_populate_record(NULL::%1Detail, e.v) r ORDER BY e.k")
                   .arg(table, amountColumn,
                        atCost ? cost + QStringLiteral(", round(") + cost
                                     + QStringLiteral(" * CAST(e.v->>'qty' AS numeric), 4)")
                               : QStringLiteral("r.CKPrice, r.CKAmount")),
               {JsonRows(keys, rows, table + QStringLiteral("Detail"))});
    }
    // Both header totals are summed from the stored detail, and 0 is used when the document has no
    // detail. Null CKAmounts count as 0.
    Change(QStringLiteral("UPDATE %1 a SET CKAmount = (SELECT coalesce(sum(coalesce(d.CKAmount, 0)), 0) "
                          "FROM %1Detail d WHERE d.OrderNo = a.OrderNo), "
                          "Amount = (SELECT coalesce(sum(d.Amount), 0) FROM %1Detail d WHERE d.OrderNo = a.OrderNo) "
                          "WHERE a.OrderNo = ?")
               .arg(table),
           {NewNo});
}

void OrderPosting::InsertBuyOrderReceipt(const QString& OrderNo, const QString& NewNo, const QString& Memo)
{
    // All the work is done by the procedure, which gets the current user and the posting day.
    Change(QStringLiteral("SELECT P_BuyOrderReceipt(CAST(? AS citext), CAST(? AS citext), CAST(? AS citext), "
                          "CAST(? AS citext), CAST(? AS timestamp))"),
           {OrderNo, NewNo, Memo, Ctx.CurUserName, serverDay()});
}

void OrderPosting::InsertJHCheck(const DataSet& Source, const QString& NewNo, const QString& Memo)
{
    insertCheck(false, Source, NewNo, Memo);
}
void OrderPosting::InsertJHCheckDetail(DataSet& Lines, const QString& NewNo) { insertCheckDetail(false, Lines, NewNo); }
void OrderPosting::InsertXSCheck(const DataSet& Source, const QString& NewNo, const QString& Memo)
{
    insertCheck(true, Source, NewNo, Memo);
}
void OrderPosting::InsertXSCheckDetail(DataSet& Lines, const QString& NewNo) { insertCheckDetail(true, Lines, NewNo); }

void OrderPosting::insertPay(bool sales, const DataSet& Source, const QString& No, const QString& Memo, int PayType,
                             Sign Positive)
{
    const QString partner = sales ? QStringLiteral("ClientNo") : QStringLiteral("SupplierNo");
    // PayType 2 takes the source's PreAmount, and any other type takes Amount. A missing column
    // gives 0.
    const double amount = opt(Source, PayType == 2 ? "PreAmount" : "Amount").toDouble();
    // CheckFlag is fixed at 1, LastAmount at 0 and RecordCount at 1. The partner column and table
    // follow the sales flag.
    Change(QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, %2, DepartmentNo, EmployeeNo, Operator, RePayType, "
                          "RedFlag, RedDate, RedMan, PayType, CheckFlag, CheckMan, CheckDate, LastAmount, "
                          "RecordCount, Memo, BillOrderNo, Amount) VALUES (:OrderNo, :OrderDate, :Partner, "
                          ":DepartmentNo, :EmployeeNo, :Operator, :RePayType, :RedFlag, :RedDate, :RedMan, :PayType, "
                          "1, :CheckMan, :CheckDate, 0, 1, :Memo, :BillOrderNo, :Amount)")
               .arg(sales ? QStringLiteral("XSReceive") : QStringLiteral("JHPay"), partner),
           QVariantMap{
               {"OrderNo", No},
               {"OrderDate", opt(Source, "OrderDate")},
               {"Partner", key(Source, partner)},
               {"DepartmentNo", key(Source, "DepartmentNo")},
               {"EmployeeNo", key(Source, "EmployeeNo")},
               {"Operator", opt(Source, "Operator")},
               {"RePayType", key(Source, "RePayType")},
               {"RedFlag", opt(Source, "RedFlag").toInt()},
               {"RedDate", opt(Source, "RedDate")},
               {"RedMan", opt(Source, "RedMan")},
               {"PayType", PayType},
               {"CheckMan", Ctx.CurUserName},
               {"CheckDate", serverDay()},
               {"Memo", Memo},
               {"BillOrderNo", text(Source, "OrderNo")},
               {"Amount", signed_(Positive, amount)},
           });
}

void OrderPosting::insertPayDetail(bool sales, const DataSet& Source, const QString& No, const QString& PayOrderNo,
                                   const QString& Memo, Sign Positive)
{
    // Sends the queue first, so an expense bill inserted earlier in this posting is found by the
    // count below.
    SendChanges();
    // The line says what it pays: an expense bill (2) or a warehouse note (1).
    const bool expense = Db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE OrderNo = ?")
                                         .arg(sales ? QStringLiteral("XSExpense") : QStringLiteral("JHExpense")),
                                     {PayOrderNo})
                             .toInt()
                         > 0;
    // One signed amount fills both NowCollated and Amount.
    const double amount = signed_(Positive, opt(Source, QStringLiteral("Amount")).toDouble());
    // The detail always holds a single line with SerialNo 1.
    Change(QStringLiteral("INSERT INTO %1Detail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, "
                          "Amount, Memo) VALUES (?, 1, ?, ?, ?, 0, ?, ?)")
               .arg(sales ? QStringLiteral("XSReceive") : QStringLiteral("JHPay")),
           {No, PayOrderNo, expense ? 2 : 1, amount, amount, Memo});
}

void OrderPosting::InsertJHPay(const DataSet& Source, const QString& PayNo, const QString& Memo, int PayType,
                               Sign Positive)
{
    insertPay(false, Source, PayNo, Memo, PayType, Positive);
}
void OrderPosting::InsertJHPayDetail(const DataSet& Source, const QString& PayNo, const QString& PayOrderNo,
                                     const QString& Memo, Sign Positive)
{
    insertPayDetail(false, Source, PayNo, PayOrderNo, Memo, Positive);
}
void OrderPosting::InsertXSReceive(const DataSet& Source, const QString& ReceiveNo, const QString& Memo, int PayType,
                                   Sign Positive)
{
    insertPay(true, Source, ReceiveNo, Memo, PayType, Positive);
}
void OrderPosting::InsertXSReceiveDetail(const DataSet& Source, const QString& ReceiveNo, const QString& PayOrderNo,
                                         const QString& Memo, Sign Positive)
{
    insertPayDetail(true, Source, ReceiveNo, PayOrderNo, Memo, Positive);
}

// ---- settled amounts ------------------------------------------------------------------------

namespace {
// Raises what a document has been paid and adjusted by.
const QString kAddPayAmount = QStringLiteral("UPDATE %1 SET PayAmount = coalesce(PayAmount, 0) + ?, "
                                             "AdjustAmount = coalesce(AdjustAmount, 0) + ? WHERE OrderNo = ?");
} // namespace

void OrderPosting::UpdateJHCheckPayAmount(const QString& OrderNo, double PayAmount, double AdjustAmount)
{
    // Adds to the existing amounts rather than replacing them; nulls count as 0.
    Change(kAddPayAmount.arg(QStringLiteral("CKJHCheck")), {PayAmount, AdjustAmount, OrderNo});
}

void OrderPosting::UpdateXSCheckPayAmount(const QString& OrderNo, double PayAmount, double AdjustAmount)
{
    Change(kAddPayAmount.arg(QStringLiteral("CKXSCheck")), {PayAmount, AdjustAmount, OrderNo});
}

void OrderPosting::updatePayTargets(bool sales, DataSet& Lines, Sign Add)
{
    // Sends the queue, then runs its statements directly through Db().select, so nothing here is
    // deferred.
    SendChanges();
    const QString note = sales ? QStringLiteral("CKXSCheck") : QStringLiteral("CKJHCheck");
    const QString bill = sales ? QStringLiteral("XSExpense") : QStringLiteral("JHExpense");
    struct Target {
        QString table, no;
        double pay, adjust;
    };
    std::vector<Target> targets;
    {
        ControlsDisabled off(Lines);
        for (Lines.first(); !Lines.eof(); Lines.next()) {
            const QString no = Lines.value(QStringLiteral("PayOrderNo")).toString();
            // Lines without a PayOrderNo settle nothing and are skipped.
            if (no.isEmpty())
                continue;
            const int type = Lines.value(QStringLiteral("TableType")).toInt();
            // A TableType other than 1 (a check note) or 2 (an expense bill) refuses the posting
            // before any amount moves.
            if (type != 1 && type != 2)
                throw PostingError(tx("单据《%1》的类型不明，不能结款！", "The type of the bill《%1》is unknown, it "
                                                                        "can not be settled!")
                                       .arg(no));
            targets.push_back({type == 1 ? note : bill, no, signed_(Add, Lines.value("NowCollated").toDouble()),
                               signed_(Add, Lines.value("Adjust").toDouble())});
        }
    }
    // Always in one order, so two payments naming the same documents wait
    // for each other instead of deadlocking; two lines naming one document
    // move it by their sum.
    std::stable_sort(targets.begin(), targets.end(), [](const Target& a, const Target& b) {
        return std::tie(a.table, a.no) < std::tie(b.table, b.no);
    });
    std::vector<Target> merged;
    for (const Target& t : targets) {
        // Adjacent after sorting, so duplicates merge; for example, two lines paying 30 and 20 on
        // "A1" become one target paying 50.
        if (!merged.empty() && merged.back().table == t.table && merged.back().no == t.no) {
            merged.back().pay += t.pay;
            merged.back().adjust += t.adjust;
        } else {
            merged.push_back(t);
        }
    }
    // One statement per table and chunk: the targets locked in key order,
    // then moved; a target not found refuses the posting.
    const QString row = QStringLiteral("(CAST(? AS citext), CAST(? AS double precision), CAST(? AS double precision))");
    // Chunks are runs of the same table, at most kLinesPerStatement long. For example, 1200
    // targets in one table go out as 500, 500 and 200.
    for (size_t from = 0; from < merged.size();) {
        size_t to = from;
        while (to < merged.size() && merged[to].table == merged[from].table && int(to - from) < kLinesPerStatement)
            ++to;
        QVariantList params;
        for (size_t i = from; i < to; ++i)
            params << merged[i].no << merged[i].pay << merged[i].adjust;
        // The locked CTE takes the row locks in OrderNo order, and the UPDATE then adds pay and
        // adjust. RETURNING v.no gives back the numbers as the lines wrote them.
        DbResult moved = Db().select(
            QStringLiteral("WITH v(no, pay, adj) AS (VALUES %2), "
                           "locked AS (SELECT t.OrderNo FROM %1 t WHERE t.OrderNo IN (SELECT no FROM v) "
                           "ORDER BY t.OrderNo FOR UPDATE) "
                           "UPDATE %1 t SET PayAmount = coalesce(t.PayAmount, 0) + v.pay, "
                           "AdjustAmount = coalesce(t.AdjustAmount, 0) + v.adj "
                           "FROM v JOIN locked l ON l.OrderNo = v.no WHERE t.OrderNo = v.no RETURNING v.no")
                .arg(merged[from].table, valuesList(row, int(to - from))),
            params);
        // Each target moved comes back under its number as the lines give
        // it: the server alone says which document a number names.
        QSet<QString> found;
        while (moved.next())
            found.insert(moved.value(0).toString());
        // The first number in a chunk that no row matched refuses the posting. Earlier chunks have
        // already been applied in the open transaction.
        for (size_t i = from; i < to; ++i)
            if (!found.contains(merged[i].no))
                throw PostingError(tx("单据《%1》已不存在，不能结款！", "The bill《%1》does not exist, it can not be settled!")
                                       .arg(merged[i].no));
        from = to;
    }
}

void OrderPosting::UpdateJHPayTargets(DataSet& Lines, Sign Add) { updatePayTargets(false, Lines, Add); }
void OrderPosting::UpdateXSPayTargets(DataSet& Lines, Sign Add) { updatePayTargets(true, Lines, Add); }

void OrderPosting::SetPayAmount(const QString& Table, const QString& OrderNo, double Amount, Sign Positive)
{
    // Sets PayAmount outright and resets AdjustAmount to 0, unlike the additive updates above. The
    // table name passes through the whitelist.
    Change(QStringLiteral("UPDATE %1 SET PayAmount = ?, AdjustAmount = 0 WHERE OrderNo = ?").arg(documentTable(Table)),
           {signed_(Positive, Amount), OrderNo});
}

// ---- flags and links ---------------------------------------------------------------------------

namespace {
Connection::Query setFieldQuery(const QString& Table, const QString& OrderNo, const QString& Field, const QString& Value)
{
    // Both names pass their whitelists. A null Value is bound as an empty, non-null string rather
    // than SQL NULL.
    return {QStringLiteral("UPDATE %1 SET %2 = ? WHERE OrderNo = ?").arg(documentTable(Table), documentField(Field)),
            {Value.isNull() ? QString(QLatin1String("")) : Value, OrderNo},
            {}};
}
} // namespace

void OrderPosting::SetOrderField(const QString& Table, const QString& OrderNo, const QString& Field,
                                 const QString& Value)
{
    // Goes through Change, so it follows deferred mode.
    const Connection::Query q = setFieldQuery(Table, OrderNo, Field, Value);
    Change(q.sql, q.params);
}

void OrderPosting::DropGenerated(const QString& GenTable, const QString& Generated, const QString& Table,
                                 const QString& OrderNo, const QString& Link)
{
    std::vector<Connection::Query> q;
    // With no generated number, only the link column is cleared.
    if (!Generated.isEmpty()) {
        const QString& gen = documentTable(GenTable);
        // The detail rows are deleted before the header, within the same batch.
        q.push_back({QStringLiteral("DELETE FROM %1Detail WHERE OrderNo = ?").arg(gen), {Generated}, {}});
        q.push_back({QStringLiteral("DELETE FROM %1 WHERE OrderNo = ?").arg(gen), {Generated}, {}});
    }
    // Clears the source document's link column through the same guarded query.
    q.push_back(setFieldQuery(Table, OrderNo, Link, QString()));
    // In deferred mode each statement is queued separately, without an answer.
    if (m_defer) {
        for (const Connection::Query& one : q)
            wait({one.sql, one.params, {}, {}});
        return;
    }
    // Otherwise all the statements go in one selectTogether call.
    Db().selectTogether(q);
}

void OrderPosting::GetOrderField(const QString& Table, const QString& Field, const QString& OrderNo, QString& Value)
{
    // Sends the queue so the read sees this posting's own changes.
    SendChanges();
    // Both the column and the table are whitelisted before they are pasted into the query, and the
    // value is returned as text.
    Value = Db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = ?").arg(documentField(Field), documentTable(Table)),
                        {OrderNo})
                .toString();
}

bool OrderPosting::OrderFlagIsSet(const QString& Table, const QString& Field, const QString& OrderNo)
{
    SendChanges();
    // True only when the stored value converts to the integer 1.
    return Db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = ?").arg(documentField(Field), documentTable(Table)),
                       {OrderNo})
               .toInt()
           == 1;
}

bool OrderPosting::BillOrderFlagIsSet(const QString& Table, const QString& Field, const QString& BillOrderNo)
{
    SendChanges();
    // A red copy carries its original's BillOrderNo: only originals answer.
    return Db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE BillOrderNo = ? AND coalesce(RedFlag, 0) = 0 "
                                      "ORDER BY OrderNo LIMIT 1")
                           .arg(documentField(Field), documentTable(Table)),
                       {BillOrderNo})
               .toInt()
           == 1;
}

QString OrderPosting::GeneratedBy(const QString& Table, const QString& OrderNo)
{
    SendChanges();
    // Link columns of the documents that generate each kind.
    struct Link {
        const char* generated;
        const char* source;
        const char* column;
    };
    // Each entry pairs a generated kind with a source table and the source's column holding the
    // generated number.
    static const Link links[] = {
        {"CKJHCheck", "JHOrder", "CKJHCheckOrderNO"},   {"CKJHCheck", "JHReOrder", "CKJHCheckOrderNO"},
        {"CKXSCheck", "XSOrder", "CKXSCheckOrderNO"},   {"CKXSCheck", "XSReOrder", "CKXSCheckOrderNO"},
        {"JHPay", "JHOrder", "JHPayOrderNO"},           {"JHPay", "JHReOrder", "JHPayOrderNO"},
        {"JHPay", "CKJHCheck", "JHPayOrderNO"},         {"JHPay", "JHExpense", "JHPayOrderNO"},
        {"XSReceive", "XSOrder", "XSReceiveOrderNO"},   {"XSReceive", "XSReOrder", "XSReceiveOrderNO"},
        {"XSReceive", "CKXSCheck", "XSReceiveOrderNO"}, {"XSReceive", "XSExpense", "XSReceiveOrderNO"},
    };
    // An unlisted table throws. A listed table that no entry generates, such as JHOrder, returns
    // an empty string.
    const QString& table = documentTable(Table);
    QStringList parts;
    QVariantList params;
    for (const Link& l : links) {
        if (!sameName(table, QLatin1String(l.generated)))
            continue;
        // The source names the document, and the document names the source
        // (a note copied from an order carries its BillOrderNo too).
        parts << QStringLiteral("SELECT s.OrderNo FROM %1 s JOIN %2 g ON g.OrderNo = s.%3 AND g.BillOrderNo = s.OrderNo "
                                "WHERE s.%3 = ?")
                     .arg(QLatin1String(l.source), table, QLatin1String(l.column));
        params << OrderNo;
    }
    if (parts.isEmpty())
        return {};
    // When several sources match, the lowest source OrderNo is returned.
    return Db().scalar(QStringLiteral("SELECT OrderNo FROM (%1) x ORDER BY OrderNo LIMIT 1").arg(parts.join(" UNION ALL ")),
                       params)
        .toString();
}

QString OrderPosting::GeneratedRefusal(const QString& Table, const QString& OrderNo)
{
    // An empty result means no source generated this document, and no refusal text is given.
    const QString source = GeneratedBy(Table, OrderNo);
    if (source.isEmpty())
        return {};
    // %1 receives the generating document's number.
    return tx("该单由单据《%1》审核生成，请对原单据反审核或冲红！",
              "This bill was generated by the audit of bill '%1'; anti-audit or invalidate that bill!")
        .arg(source);
}

// ---- information ------------------------------------------------------------------------------

double OrderPosting::GetClientCredit(const QString& ClientNo, int Kind)
{
    // Sends the queue even when Kind is out of range.
    SendChanges();
    static const char* const columns[] = {"NeedRecive", "SDayMax", "SAmountMax"};
    // Kind 0, 1 or 2 picks a column; any other value returns 0 without a query.
    if (Kind < 0 || Kind > 2)
        return 0;
    // numeric(18,2) rounds the value to two decimal places before it is converted to double.
    return Db().scalar(QStringLiteral("SELECT CAST(%1 AS numeric(18,2)) FROM JBClient WHERE ClientNo = ?")
                           .arg(QLatin1String(columns[Kind])),
                       {ClientNo})
        .toDouble();
}

// Refused only when Ctx.UnderCostSale is off and Build::english() is false.
bool OrderPosting::BelowCostRefused() { return !Ctx.UnderCostSale && !Build::english(); }

QString OrderPosting::BelowCostText(const QString& GoodsName)
{
    // There is only one text, and GoodsName fills %1.
    return QStringLiteral("商品【%1】的销售价低于成本价！\n本帐套不允许低于成本销售,若允许低于成本销售请在帐套选项设置.")
        .arg(GoodsName);
}

BelowCostLine OrderPosting::FirstBelowCost(DataSet& Lines)
{
    // Sends the queue first, then runs one query per line.
    SendChanges();
    for (Lines.first(); !Lines.eof(); Lines.next()) {
        const QString goods = Lines.value(QStringLiteral("GoodsNo")).toString();
        // Lines without a goods number are skipped.
        if (goods.isEmpty())
            continue;
        // The price as it is stored against the cost as the database keeps it.
        DbResult r = Db().select(QStringLiteral("SELECT CAST(? AS numeric(18,6)) < coalesce(CostPrice, 0), GoodsName "
                                                "FROM JBGoods WHERE GoodsNo = ?"),
                                 {Lines.value(QStringLiteral("Price")).toDouble(), goods});
        if (r.next() && r.value(0).toBool())
            return {Lines.recNo(), r.value(1).toString()};
    }
    // A default BelowCostLine means no line is priced below cost.
    return {};
}

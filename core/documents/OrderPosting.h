#pragma once
// The posting services of the documents: stock and cost through the stored
// procedures, order progress, partner and account balances, and the audited
// documents an audit generates. They run inside the caller's transaction on
// the shared connection and never begin or end one; a failure raises and the
// caller rolls the whole posting back. Every balance moves by one relative
// UPDATE; values are bound, table and column names come from fixed lists.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class DataSet;
class DbResult;

// The Add (or Positive) switch of a posting: the value as given, or negated.
enum class Sign { Subtract, Add };
// Which balance of a partner moves: the open amount (NeedPay, NeedRecive)
// or the advance.
enum class BalanceKind { Open = 0, Advance = 1 };
// The side of a return and of the order lines it names.
enum class TradeSide { Purchase = 1, Sales = 2 };

// The refusal of a note drawing on an order (a return, Sales: of the sales
// side) that is not audited or was reversed.
QString SourceOrderClosedText(bool Sales);

// A posting that cannot go on (negative stock, a missing target); its text
// is shown to the operator.
class PostingError : public std::runtime_error {
public:
    explicit PostingError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The day an operation posts on, read from the server once by the
// operation; the documents its postings generate are audited on it. Outside
// such a scope the services read the server's day themselves.
class PostingDay {
public:
    explicit PostingDay(const QDateTime& day);
    ~PostingDay();
    PostingDay(const PostingDay&) = delete;
    PostingDay& operator=(const PostingDay&) = delete;
    // The day of the innermost scope, else the server's day now.
    static QDateTime current();

private:
    QDateTime m_outer;
};

// A sales line priced below its goods' cost.
struct BelowCostLine {
    int row = -1; // in the lines' current view; -1 = none
    QString goodsName;
};

class OrderPosting {
public:
    // Module is the window's name (it decides the opening-stock cost and the
    // direction of generated notes); Master the document header, whose
    // StoreNo takes the stock of every line.
    OrderPosting(QString Module, const DataSet& Master);
    // From here on the changes that need no answer, and the stock movements
    // (whose refusal is read once they are answered), wait and then travel
    // together, in one round trip instead of one each: before the next
    // statement of this posting that needs an answer, after a movement
    // (answered before anything after it is sent), or at SendChanges. Their
    // refusals reach the caller as the same exceptions. The caller sends
    // them before any statement of its own, and before it commits, or
    // leaves them to the transaction (LeaveChanges).
    void DeferChanges() { m_defer = true; }
    // Sends the changes that wait, if any.
    void SendChanges();
    // Leaves the changes that wait to the transaction, which sends them
    // ahead of its next round trip (an audit's, its commit): a failure of
    // one throws there, as the connection's error. A movement or number
    // still to be answered goes now.
    void LeaveChanges();
    // A change of the posting that needs no answer, sent now or made to
    // wait (DeferChanges); a procedure's refusal comes in the operator's
    // words.
    void Change(const QString& Sql, const QVariantList& Params);
    void Change(const QString& Sql, const QVariantMap& Named);

    // Stock and cost.
    void UpdateCostPrice(const QString& GoodsNo, int InOutFlag, double Quantity, double Price);
    int InOutCurrStock(const QString& GoodsNo, const QString& StoreNo, double Quantity, int NegInFlag, int InOutFlag,
                       double& ReturnQty);
    // A purchase received gives LastBuyDate: each goods' last purchase price
    // becomes the price of its last line, with that date (even a null one),
    // in the same write as its cost.
    void UpdateStock(DataSet& Lines, int InOutFlag, bool UpdateCost,
                     const std::optional<QDateTime>& LastBuyDate = std::nullopt);
    // The movement of UpdateStock into or out of StoreNo, whatever the header
    // names, a cost update valued at the lines' PriceColumn. A line that would
    // make the stock negative, where the account set forbids it, raises
    // NegativeText(its goods name, the current stock).
    void MoveStock(DataSet& Lines, const QString& StoreNo, int InOutFlag, bool UpdateCost, const QString& PriceColumn,
                   const std::function<QString(const QString& GoodsName, double Stock)>& NegativeText,
                   const std::optional<QDateTime>& LastBuyDate = std::nullopt);
    // The lock step before the movements of an operation over several
    // warehouses: every line's stock row in each of StoreNos (and, with
    // UpdateCost, the goods rows first), in the one lock order.
    void LockStock(DataSet& Lines, const QStringList& StoreNos, bool UpdateCost);
    // UpdateStock of lines the server reads itself (no line travels to the
    // client and back): Moves is an SQL expression of type P_StockMove[],
    // the lines in their order, with its bound Params.
    void UpdateStoredStock(const QString& Moves, const QVariantList& Params, int InOutFlag, bool UpdateCost,
                           const std::optional<QDateTime>& LastBuyDate = std::nullopt);
    // UpdateStock's text of that refusal.
    static QString NegativeStockText(const QString& GoodsName, double Stock);
    // A stock posting Sql (with Params) answering the first refused line,
    // its goods and stock, or nothing: where the account set forbids
    // negative stock a refused line raises NegativeText(its goods name, the
    // stock); the procedures' own refusals come in the operator's words.
    void PostRefusable(const QString& Sql, const QVariantList& Params,
                       const std::function<QString(const QString& GoodsName, double Stock)>& NegativeText);

    // Progress of order and manufacturing lines; returned quantities.
    void UpdateOrderFinish(DataSet& Lines, int AddFlag, int JXFlag, int LinkKind);
    void UpdateManuFinish(DataSet& Lines, Sign Add);
    void UpdateOrderReturnQty(TradeSide Kind, DataSet& Lines, Sign Add);
    void UpdateReturnQtyFromReturn(TradeSide Kind, DataSet& Lines, Sign Add);

    // Balances.
    // The lock step of an audit whose stock moves before its balances: the
    // partner's row (a client on the sales side, else a supplier) and the
    // account's, each where named, locked before the stock rows as the one
    // lock order has them.
    void LockBalances(TradeSide Side, const QString& PartnerNo, const QString& AccSubjectNo);
    void UpdateSupplierAmount(const QString& SupplierNo, BalanceKind Kind, double Amount, Sign Add);
    void UpdateClientAmount(const QString& ClientNo, BalanceKind Kind, double Amount, Sign Add);
    void UpdateAccountAmount(const QString& AccSubjectNo, Sign Add, double Amount);

    // Generated documents, written audited.
    void InsertJHCheck(const DataSet& Source, const QString& NewNo, const QString& Memo);
    void InsertJHCheckDetail(DataSet& Lines, const QString& NewNo);
    // The receipt NewNo of the purchase order OrderNo as stored, written by
    // the server (no line travels): header and lines, the order's link to
    // it and its lines' received quantities; the stock of the same lines
    // moves by UpdateBuyOrderStock.
    void InsertBuyOrderReceipt(const QString& OrderNo, const QString& NewNo, const QString& Memo);
    void UpdateBuyOrderStock(const QString& OrderNo, const std::optional<QDateTime>& LastBuyDate);
    void InsertXSCheck(const DataSet& Source, const QString& NewNo, const QString& Memo);
    void InsertXSCheckDetail(DataSet& Lines, const QString& NewNo);
    void InsertJHPay(const DataSet& Source, const QString& PayNo, const QString& Memo, int PayType, Sign Positive);
    void InsertJHPayDetail(const DataSet& Source, const QString& PayNo, const QString& PayOrderNo, const QString& Memo,
                           Sign Positive);
    void InsertXSReceive(const DataSet& Source, const QString& ReceiveNo, const QString& Memo, int PayType,
                         Sign Positive);
    void InsertXSReceiveDetail(const DataSet& Source, const QString& ReceiveNo, const QString& PayOrderNo,
                               const QString& Memo, Sign Positive);
    // The number of a document generated inside the posting transaction;
    // none refuses the posting ("取单号失败！").
    static QString TakeBillNo(const QString& BillName);
    // TakeBillNo in the same round trip as the changes that wait.
    QString DrawBillNo(const QString& BillName);

    // Settled amounts of the documents payments and receipts name.
    void UpdateJHCheckPayAmount(const QString& OrderNo, double PayAmount, double AdjustAmount);
    void UpdateXSCheckPayAmount(const QString& OrderNo, double PayAmount, double AdjustAmount);
    void UpdateJHPayTargets(DataSet& Lines, Sign Add);
    void UpdateXSPayTargets(DataSet& Lines, Sign Add);
    void SetPayAmount(const QString& Table, const QString& OrderNo, double Amount, Sign Positive);

    // Flags and link columns of document headers.
    void SetOrderField(const QString& Table, const QString& OrderNo, const QString& Field, const QString& Value);
    // The document Generated of GenTable deleted, lines first (nothing when
    // Generated is empty), and OrderNo's Link to it emptied: one round trip.
    void DropGenerated(const QString& GenTable, const QString& Generated, const QString& Table, const QString& OrderNo,
                       const QString& Link);
    void GetOrderField(const QString& Table, const QString& Field, const QString& OrderNo, QString& Value);
    bool OrderFlagIsSet(const QString& Table, const QString& Field, const QString& OrderNo);
    // Of the non-red documents generated from BillOrderNo.
    bool BillOrderFlagIsSet(const QString& Table, const QString& Field, const QString& BillOrderNo);
    // The document whose audit generated OrderNo of Table (empty when none):
    // the source that names it in its link column and that it names back.
    QString GeneratedBy(const QString& Table, const QString& OrderNo);
    // The refusal of an un-audit or a reversal of OrderNo of Table while it
    // stands for the audit of the document that generated it (empty: none
    // did), whatever kind it is.
    QString GeneratedRefusal(const QString& Table, const QString& OrderNo);

    // NeedRecive (Kind 0), SDayMax (1) or SAmountMax (2) to two decimals;
    // 0 for an unknown client or another kind.
    double GetClientCredit(const QString& ClientNo, int Kind);
    // The first line, from the first row, whose stored price is below its
    // goods' cost; an equal price passes, a line without goods never counts.
    BelowCostLine FirstBelowCost(DataSet& Lines);
    // Whether a sales order's audit refuses lines sold below cost: the
    // account set forbids such sales, and only the Chinese build checks.
    static bool BelowCostRefused();
    // The refusal naming the goods sold below cost.
    static QString BelowCostText(const QString& GoodsName);

private:
    // The stock procedure over Moves (with Params) into or out of StoreNo;
    // the first refused line raises NegativeText.
    void PostMoves(const QString& StoreNo, const QString& Moves, const QVariantList& Params, int InOutFlag,
                   bool UpdateCost, const std::function<QString(const QString& GoodsName, double Stock)>& NegativeText,
                   const std::optional<QDateTime>& LastBuyDate = std::nullopt);

    QString m_module;
    const DataSet& m_master;
    bool m_defer = false;
    struct Waiting {
        QString sql;
        QVariantList params;
        QVariantMap named;
        std::function<void(DbResult&)> answer;
    };
    std::vector<Waiting> m_waiting;
    void wait(Waiting change);

    void insertCheck(bool sales, const DataSet& Source, const QString& NewNo, const QString& Memo);
    void insertCheckDetail(bool sales, DataSet& Lines, const QString& NewNo);
    void insertPay(bool sales, const DataSet& Source, const QString& No, const QString& Memo, int PayType, Sign Positive);
    void insertPayDetail(bool sales, const DataSet& Source, const QString& No, const QString& PayOrderNo,
                         const QString& Memo, Sign Positive);
    void updatePayTargets(bool sales, DataSet& Lines, Sign Add);
    void moveBalance(const QString& Table, const QString& Column, const QString& KeyColumn, const QString& Key,
                     double Amount);
};

/*
 * Runs the stock side of a stock document's audit, un-audit or red reversal from the postings it
 * declares. PostStock takes the move list for the operation and turns each move's in/out flag by
 * the master's direction. When the moves name more than one warehouse it locks their stock rows
 * first. Each move then posts through the header warehouse's UpdateStock, or through PostStoreSide
 * for a named warehouse column, and the written-off quantities follow last when declared.
 * PostStoreSide and MoveHeaderGoods both reach OrderPosting's MoveStock, PostStoreSide with the
 * lines at Price and MoveHeaderGoods with the header goods built into a one-row set at CKPrice.
 */
#include "core/documents/StockPostings.h"
#include "core/documents/OrderPosting.h"
#include "core/documents/PostingLines.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"

namespace {
const std::vector<StockMove>& movesOf(const StockPostings& p, StockOperation op)
{
    // Check and UnCheck pick their own lists; every other operation, that is Red, picks the red
    // list.
    return op == StockOperation::Check ? p.check : op == StockOperation::UnCheck ? p.unCheck : p.red;
}
} // namespace

void PostStock(const StockPostings& Postings, StockOperation Operation, const QString& Module, const DataSet& Master,
               DataSet& Lines)
{
    // With no direction column declared, turn stays 0 and every move keeps its declared flag.
    int turn = 0;
    if (!Postings.directionField.isEmpty()) {
        const QVariant direction = Master.value(Postings.directionField);
        bool ok = false;
        turn = direction.toInt(&ok);
        // A null, non-numeric or out-of-range direction (for example 2) returns before anything is
        // locked or moved, so the document posts nothing for this operation.
        if (direction.isNull() || !ok || (turn != 0 && turn != 1))
            return;
    }
    const std::vector<StockMove>& moves = movesOf(Postings, Operation);
    // Moves in several warehouses (a transfer's two sides) lock all their
    // stock rows first, in the one lock order, before the first movement.
    // Which keys name one warehouse is the server's to say: keys that
    // differ at all go to it, which locks each warehouse's rows once.
    QStringList stores;
    bool cost = false;
    for (const StockMove& m : moves) {
        // An empty storeField stands for the header's StoreNo, the warehouse the UpdateStock
        // branch below moves, so the lock set names the same warehouses the moves will touch.
        const QString store = Master.value(m.storeField.isEmpty() ? QStringLiteral("StoreNo") : m.storeField).toString();
        if (!stores.contains(store))
            stores << store;
        // The lock also covers cost as soon as any one move updates cost.
        cost = cost || m.updateCost;
    }
    // A single warehouse, or none, takes no explicit lock here and goes straight to the moves.
    if (stores.size() > 1)
        OrderPosting(Module, Master).LockStock(Lines, stores, cost);
    for (const StockMove& m : moves) {
        // XOR turns the move around for an issue: a move declared in (0) with direction 1 posts
        // out (1), and one declared out (1) posts in (0).
        const int flag = m.inOutFlag ^ turn;
        if (m.storeField.isEmpty())
            OrderPosting(Module, Master).UpdateStock(Lines, flag, m.updateCost);
        else
            PostStoreSide(Module, Master, Lines, flag, m.storeField, m.updateCost);
    }
    // Check and Red add the lines' quantities and only UnCheck takes them back. The warehouse is
    // always the header's StoreNo, whatever columns the moves named.
    if (Postings.loseQty)
        UpdateLoseQty(Master.value(QStringLiteral("StoreNo")).toString(), Lines, Operation != StockOperation::UnCheck);
}

QString TransferNegativeText(const QString& GoodsName, double Stock)
{
    // A Chinese comma after the exclamation mark, where the engine's has none.
    return tx("商品\"%1\" 的出库数量可能使库存变为负数！，该商品当前库存为%2\n\n"
              "如果允许负库存，请在帐套参数中设置。",
              "Goods:\"%1\" out-warehouse quantity may make the quantity of stock minus! the goods of the quantity "
              "of stock is:%2\n\n If minus stock is allowed, please set up in the account book parameter.")
        .arg(GoodsName, QString::number(Stock));
}

void PostStoreSide(const QString& Module, const DataSet& Master, DataSet& Lines, int InOutFlag,
                   const QString& StoreField, bool UpdateCost)
{
    // A transfer side values its lines at their Price column and refuses a negative stock with the
    // transfer's own text.
    OrderPosting(Module, Master)
        .MoveStock(Lines, Master.value(StoreField).toString(), InOutFlag, UpdateCost, QStringLiteral("Price"),
                   TransferNegativeText);
}

void UpdateLoseQty(const QString& StoreNo, DataSet& Lines, bool Add)
{
    // No lines means no server call at all.
    if (Lines.isEmpty())
        return;
    // Each line becomes a JSON entry with the goods code as text under "goods" and its Quantity
    // under "qty". The procedure then gets the warehouse, that JSON and Add as 1 or 0.
    const PostingLines lines =
        PostingLinesOf(Lines, {{QStringLiteral("goods"), QStringLiteral("GoodsNo"), PostingLineField::Type::Text},
                               {QStringLiteral("qty"), QStringLiteral("Quantity")}});
    Db().exec(QStringLiteral("SELECT P_UpdateLoseQty(CAST(? AS citext), CAST(? AS jsonb), CAST(? AS integer))"),
              {StoreNo, lines.json, Add ? 1 : 0});
}

void MoveHeaderGoods(const QString& Module, const DataSet& Master, int InOutFlag, bool UpdateCost,
                     const std::function<QString(const QString& GoodsName, double Stock)>& NegativeText)
{
    // The header's product is posted as if it were a single line, so it passes through the same
    // stock procedure and the same negative-stock check as the lines.
    DataSet product;
    product.createDataSet({{QStringLiteral("GoodsNo")},
                           {QStringLiteral("Quantity"), FieldType::Float},
                           {QStringLiteral("CKPrice"), FieldType::Float}});
    product.append();
    // GoodsNo, Quantity and CKPrice are copied as the master holds them. CKPrice is then named as
    // the price column, so an UpdateCost move absorbs the header's cost price.
    for (const char* f : {"GoodsNo", "Quantity", "CKPrice"})
        product.setValue(QString::fromLatin1(f), Master.value(QString::fromLatin1(f)));
    product.post();
    OrderPosting(Module, Master)
        .MoveStock(product, Master.value(QStringLiteral("StoreNo")).toString(), InOutFlag, UpdateCost,
                   QStringLiteral("CKPrice"), NegativeText);
}

#include "stock/warehouse/StocktakePosting.h"
#include "stock/warehouse/WarehouseKinds.h"
#include "core/data/PubUtils.h"
#include "core/data/ServerRefusals.h"
#include "core/documents/OrderPosting.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"

namespace {
const QString kEndTime = QStringLiteral("UPDATE %1 SET EndTime = CASE WHEN CAST(? AS boolean) "
                                        "THEN to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS') END WHERE OrderNo = ?");

// A posting of the stored lines answering its first refused line, sent
// after the changes that wait in Posting: all in one round trip.
void postRefusable(OrderPosting& Posting, const QString& Sql, const QVariantList& Params)
{
    Posting.PostRefusable(Sql, Params, OrderPosting::NegativeStockText);
    Posting.SendChanges();
}

// The stored lines with goods, in their order, read and posted by the
// server itself, set-based (a whole count's 20,000 lines never travel to
// the client and back).
void moveStoredLines(OrderPosting& Posting, const QString& Table, const QString& OrderNo, int InOutFlag)
{
    postRefusable(Posting,
                  QStringLiteral("SELECT GoodsNo, ReturnQty FROM P_CKStocktakePost(CAST(? AS text), CAST(? AS citext), "
                                 "CAST(? AS integer), CAST(? AS integer))"),
                  {Table, OrderNo, Ctx.MinusStorage ? 0 : 1, InOutFlag});
}

// A full count's lines hold the whole warehouse, booked under its locks:
// its posting sets the stock to the counts, with the same answers.
void moveFullCount(OrderPosting& Posting, const QString& OrderNo)
{
    postRefusable(Posting,
                  QStringLiteral("SELECT GoodsNo, ReturnQty FROM P_CKCheckFullCountPost(CAST(? AS citext), "
                                 "CAST(? AS integer))"),
                  {OrderNo, Ctx.MinusStorage ? 0 : 1});
}
} // namespace

QString StocktakeTimeText()
{
    return Db().scalar(QStringLiteral("SELECT to_char(clock_timestamp(), 'YYYY-MM-DD HH24:MI:SS')")).toString();
}

bool StocktakeAudited(const QString& Table, const QString& OrderNo)
{
    return Db().scalar(QStringLiteral("SELECT coalesce(CheckFlag, 0) FROM %1 WHERE OrderNo = ?").arg(CheckIdent(Table)),
                       {OrderNo})
               .toInt()
        == 1;
}

void SetStocktakeEndTime(const QString& Table, const QString& OrderNo, bool SetIt)
{
    Db().exec(kEndTime.arg(CheckIdent(Table)), {SetIt, OrderNo});
}

QString FillWholeCheck(const QString& OrderNo)
{
    return Db().scalar(QStringLiteral("SELECT P_CKWholeCheckFill(CAST(? AS citext))"), {OrderNo}).toString();
}

void PostStocktake(const QString& Module, const QString& Table, const QString& OrderNo, DataSet& Main, bool FullCount)
{
    // A whole check is summed from its count sheets again, its counts written
    // with the book; a full count adds the uncounted goods under the stock
    // rows' locks. The end is stamped before the posting that follows in the
    // same transaction and round trip: the posting's refusal is its answer.
    OrderPosting posting(Module, Main);
    posting.DeferChanges();
    if (Table.compare(QStringLiteral("CKWholeCheck"), Qt::CaseInsensitive) == 0) {
        // Summed, booked and posted by one call (the end stamped first).
        posting.Change(kEndTime.arg(CheckIdent(Table)), {true, OrderNo});
        postRefusable(posting,
                      QStringLiteral("SELECT GoodsNo, ReturnQty FROM P_CKWholeCheckPost(CAST(? AS citext), CAST(? AS integer))"),
                      {OrderNo, Ctx.MinusStorage ? 0 : 1});
        return;
    }
    posting.Change(QStringLiteral("SELECT P_CKStocktakeBook(CAST(? AS text), CAST(? AS citext), CAST(? AS boolean))"),
                   {Table, OrderNo, FullCount});
    posting.Change(kEndTime.arg(CheckIdent(Table)), {true, OrderNo});
    if (FullCount && Table.compare(QStringLiteral("CKCheck"), Qt::CaseInsensitive) == 0)
        moveFullCount(posting, OrderNo);
    else
        moveStoredLines(posting, Table, OrderNo, 0);
}

WholeCheckState WholeCheckStateOf(const QString& OrderNo)
{
    DbResult r = Db().select(QStringLiteral("SELECT * FROM P_CKWholeCheckGaps(CAST(? AS citext))"), {OrderNo});
    WholeCheckState s;
    if (r.next())
        s = {r.value(0).toBool(), r.value(1).toBool(), r.value(2).toBool(), r.value(3).toBool()};
    return s;
}

CountGaps SumCountSheets(const QString& OrderNo)
{
    CountGaps g;
    try {
        // The summary books as the audit would, and is rolled back; chosen as
        // a deadlock victim (its stock rows against a move's), it runs again.
        RetryOnConflict(Db(), [&] {
            g = {};
            g.summed = std::make_shared<DataSet>();
            Transaction t(Db());
            g.store = Db().scalar(QStringLiteral("SELECT s.StoreName FROM CKWholeCheck a LEFT JOIN JBStore s ON "
                                                 "s.StoreNo = a.StoreNo WHERE a.OrderNo = ?"),
                                  {OrderNo})
                          .toString();
            DbResult r = Db().select(QStringLiteral("SELECT SerialNo, Missed, Extra FROM P_CKWholeCheckSum(CAST(? AS "
                                                    "citext), true) WHERE Missed OR Extra"),
                                     {OrderNo});
            while (r.next())
                (r.value(2).toBool() ? g.extra : g.missed).insert(r.value(0).toInt());
            QString lines;
            GetDataSQL(WholeStocktakeDocument().detailSql, lines);
            g.summed->open(lines + QStringLiteral(" where a.OrderNo = ? order by a.SerialNo"), QVariantList{OrderNo});
        });
    } catch (const DbError& e) {
        // A count sheet saved (or gone) since the look before: the summary
        // refuses as that look would have.
        const QString why = e.connectionLost() ? QString() : ServerRefusalText(e);
        if (why.isEmpty())
            throw;
        throw OrderRefusal{why, false, true};
    }
    return g;
}

void UnPostStocktake(const QString& Module, const QString& Table, const QString& OrderNo, DataSet& Main)
{
    OrderPosting posting(Module, Main);
    posting.DeferChanges();
    posting.Change(kEndTime.arg(CheckIdent(Table)), {false, OrderNo});
    moveStoredLines(posting, Table, OrderNo, 1);
}

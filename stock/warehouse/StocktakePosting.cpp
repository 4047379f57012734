#include "stock/warehouse/StocktakePosting.h"
#include "core/data/PubUtils.h"
#include "core/documents/DocumentAudit.h"
#include "core/documents/DocumentSave.h"
#include "core/documents/OrderPosting.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include <stdexcept>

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

int AddUncountedStocktakeGoods(const QString& OrderNo)
{
    return Db().scalar(QStringLiteral("SELECT P_CKCheckAddUncounted(CAST(? AS citext))"), {OrderNo}).toInt();
}

void FillWholeCheck(const QString& OrderNo)
{
    Db().scalar(QStringLiteral("SELECT P_CKWholeCheckFill(CAST(? AS citext))"), {OrderNo});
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

void UnPostStocktake(const QString& Module, const QString& Table, const QString& OrderNo, DataSet& Main)
{
    OrderPosting posting(Module, Main);
    posting.DeferChanges();
    posting.Change(kEndTime.arg(CheckIdent(Table)), {false, OrderNo});
    moveStoredLines(posting, Table, OrderNo, 1);
}

// ---- the declarations ------------------------------------------------------------------

namespace {
// A stocktake that posts: the audit a partial count (the single sheet's
// window asks for a full one itself), the un-audit the differences back.
// Never reversed.
DocumentDeclaration::Postings stocktakePostings(const QString& Table)
{
    return [Table](StockOperation Operation, const QString& Module, const QString& OrderNo, DataSet& Main, DataSet&) {
        if (Operation == StockOperation::Check)
            PostStocktake(Module, Table, OrderNo, Main, false);
        else if (Operation == StockOperation::UnCheck)
            UnPostStocktake(Module, Table, OrderNo, Main);
        else
            throw std::logic_error("a stocktake is never reversed");
    };
}
} // namespace

const DocumentDeclaration& StocktakeDocument()
{
    static const DocumentDeclaration d =
        DocumentOf(QStringLiteral("CKCheck"), QStringLiteral("frmCKCheck"), stocktakePostings(QStringLiteral("CKCheck")),
                   QStringLiteral("SQLCKCheckeDetail"));
    return d;
}

const DocumentDeclaration& WholeStocktakeDocument()
{
    static const DocumentDeclaration d = DocumentOf(QStringLiteral("CKWholeCheck"), QStringLiteral("frmCKAllCheck"),
                                                    stocktakePostings(QStringLiteral("CKWholeCheck")));
    return d;
}

const DocumentDeclaration& CountSheetDocument()
{
    // The counts wait for their whole check's audit, which sums them: once it
    // is audited (or while its audit runs) a sheet's count can no longer
    // reach the stock, so the sheet is neither audited nor un-audited then.
    static const DocumentDeclaration d =
        DocumentOf(QStringLiteral("CKSaveCheck"), QStringLiteral("frmCKInputCheck"),
                   [](StockOperation, const QString&, const QString& OrderNo, DataSet&, DataSet&) {
                       DocumentSave::CheckDrawnOn(Db(), QStringLiteral("CKSaveCheck"),
                                                  QStringLiteral("CKSaveCheckDetail"), OrderNo);
                   });
    return d;
}

HV_DOCUMENT_AUDIT(StocktakeDocument());
HV_DOCUMENT_AUDIT(WholeStocktakeDocument());
HV_DOCUMENT_AUDIT(CountSheetDocument());

#include "stock/warehouse/StocktakePosting.h"
#include "core/data/PubUtils.h"
#include "core/data/ServerRefusals.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/DocumentSave.h"
#include "core/documents/OrderPosting.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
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

// ---- the declarations ------------------------------------------------------------------

namespace {
// A stocktake that posts: the audit a partial count (the single sheet's
// audit asks how to count, prepareAudit), the un-audit the differences back.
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

namespace {
// The count began when its sheet was first saved: later saves keep that
// time. The value of the differences is at cost.
void completeTimed(DataSet& Main, DataSet& Lines)
{
    if (Main.value(QStringLiteral("BeginTime")).toString().trimmed().isEmpty())
        Main.setValue(QStringLiteral("BeginTime"), StocktakeTimeText());
    Main.setValue(QStringLiteral("Amount"), Lines.sum(QStringLiteral("CKAmount")));
}

// What every stocktake states: goods lines, never reversed.
void stocktakeRules(DocumentRules& r, const QString& Field, const Words& Missing)
{
    r.blankLine = QStringLiteral("GoodsNo");
    StockChecks checks;
    checks.header = {{Field, Missing}};
    r.validate = ChecksOf(checks);
    r.redRefusal = [](const QString&) { return tx("盘点单不能冲红！", "A stocktake can not be invalided!"); };
    r.redHeader.clear();
    r.redLines.clear();
}

QString auditStopped() { return tx("检查有错,停止审核.", "Errors found, Auditing aborted"); }
} // namespace

const DocumentDeclaration& StocktakeDocument()
{
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d = DocumentOf(QStringLiteral("CKCheck"), QStringLiteral("frmCKCheck"),
                                           stocktakePostings(QStringLiteral("CKCheck")), QStringLiteral("SQLCKCheckeDetail"));
        stocktakeRules(d.rules, QStringLiteral("StoreNo"), {"盘点仓库不能为空！", "Check-Warehouse can not be empty! "});
        d.rules.complete = completeTimed;
        // The audit asks how to count: the goods on the sheet, or every goods
        // of its warehouse. An audited sheet is refused under its lock.
        d.rules.prepareAudit = [](const QString& OrderNo, DocumentQuestions& Ask) -> AuditPostings {
            if (StocktakeAudited(QStringLiteral("CKCheck"), OrderNo))
                return {};
            const int method = Ask.stocktakeMethod(OrderNo);
            if (method < 0) {
                OrderRefusal r;
                r.logText = tx("未选择盘点方法", "No counting method chosen");
                throw r;
            }
            return [full = method == 1](const QString& Module, const QString& No, DataSet& Main, DataSet&) {
                PostStocktake(Module, QStringLiteral("CKCheck"), No, Main, full);
            };
        };
        return d;
    }();
    return d;
}

const DocumentDeclaration& WholeStocktakeDocument()
{
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d = DocumentOf(QStringLiteral("CKWholeCheck"), QStringLiteral("frmCKAllCheck"),
                                           stocktakePostings(QStringLiteral("CKWholeCheck")));
        stocktakeRules(d.rules, QStringLiteral("StoreNo"), {"盘点仓库不能为空！", "Check-Warehouse can not be empty!"});
        d.rules.complete = completeTimed;
        // A new check whose lines are its warehouse's stock as "开始盘点"
        // filled them has them stored by the server, by the fill's own rule:
        // 20,000 lines do not travel back from the client.
        d.rules.write = [](Connection& c, const DocumentSave::Document& doc) {
            DocumentSave::Write(c, doc);
            if (!doc.linesFilled)
                return;
            // Filled under the stamp the holder's lines came with: they are
            // the stored ones.
            const QString stamp = FillWholeCheck(doc.number);
            if (doc.written && !doc.filledStamp.isEmpty() && stamp == doc.filledStamp) {
                doc.written->number = doc.number;
                doc.written->linesAsHeld = true;
            }
        };
        // The lines show their goods' columns, which the audit and its
        // un-audit never change.
        d.rules.postingsLeaveLinesJoins = true;
        // The audit needs audited count sheets and none waiting; goods
        // possibly missed or counted in excess are shown for the count to
        // stand or not.
        d.rules.prepareAudit = [](const QString& OrderNo, DocumentQuestions& Ask) -> AuditPostings {
            const WholeCheckState state = WholeCheckStateOf(OrderNo);
            if (state.audited)
                return {};
            const auto refuse = [](const QString& text) {
                OrderRefusal r{text, false, true};
                r.logText = auditStopped();
                throw r;
            };
            if (!state.counted)
                refuse(NoCountSheetsText());
            if (state.waiting)
                refuse(CountSheetsWaitingText());
            if (!state.gaps)
                return {};
            CountGaps gaps;
            try {
                gaps = SumCountSheets(OrderNo);
            } catch (OrderRefusal& r) {
                r.logText = auditStopped();
                throw;
            }
            if ((!gaps.missed.isEmpty() || !gaps.extra.isEmpty()) && !Ask.countStands(OrderNo, gaps))
                refuse(QString());
            return {};
        };
        return d;
    }();
    return d;
}

const DocumentDeclaration& CountSheetDocument()
{
    // The counts wait for their whole check's audit, which sums them: once it
    // is audited (or while its audit runs) a sheet's count can no longer
    // reach the stock, so the sheet is neither audited nor un-audited then.
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d =
            DocumentOf(QStringLiteral("CKSaveCheck"), QStringLiteral("frmCKInputCheck"),
                       [](StockOperation, const QString&, const QString& OrderNo, DataSet&, DataSet&) {
                           DocumentSave::CheckDrawnOn(Db(), QStringLiteral("CKSaveCheck"),
                                                      QStringLiteral("CKSaveCheckDetail"), OrderNo);
                       });
        stocktakeRules(d.rules, QStringLiteral("WholeOrderNo"),
                       {"盘点单号不能为空！", "The check bill No. can not be empty!"});
        return d;
    }();
    return d;
}

HV_DOCUMENT_KIND(StocktakeDocument());
HV_DOCUMENT_KIND(WholeStocktakeDocument());
HV_DOCUMENT_KIND(CountSheetDocument());

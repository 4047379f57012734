/*
 * Declares the warehouse's document kinds, each as a function-local static DocumentDeclaration
 * that is built once on first call and then registered with HV_DOCUMENT_KIND. A declaration pairs
 * a table and window module with its postings: StockMovesOf groups, a StockNotePosting wrapper, or
 * a stocktake poster. It then fills DocumentRules with the blank-line column, the summed columns,
 * the save's checks turned into validate by ChecksOf, and the columns listed for a red copy. The
 * receipt and delivery notes come from one builder, noteDocument, parameterised by NoteSide. The
 * three stocktake kinds share stocktakePostings, stocktakeRules and completeTimed. Every check
 * refuses by throwing an OrderRefusal built by CheckRefusal, carrying the text and, where set, the
 * row and column to point at.
 */
#include "stock/warehouse/WarehouseKinds.h"
#include "core/data/SameKeys.h"
#include "core/data/ServerRefusals.h"
#include "core/documents/DocumentSave.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include "stock/warehouse/StockNotePosting.h"
#include "stock/warehouse/StocktakePosting.h"
#include <stdexcept>

// ---- the warehouse's own documents -------------------------------------------------------

const DocumentDeclaration& OpeningStockDocument()
{
    // In at its cost; the un-audit takes it out with its cost, so the
    // average goes back to what it was.
    static const DocumentDeclaration d = [] {
        // The middle group differs from the first and third only in its first value, 1 instead of
        // 0. The third repeats the first exactly, and all three carry true.
        DocumentDeclaration d = DocumentOf(QStringLiteral("CKInitStore"), QStringLiteral("frmInitStoreGoods"),
                                           StockMovesOf({{{0, true}}, {{1, true}}, {{0, true}}}));
        // r is a reference into d, so every rule set below is part of the declaration that the
        // lambda returns.
        DocumentRules& r = d.rules;
        r.blankLine = QStringLiteral("GoodsNo");
        r.sums = {QStringLiteral("CKAmount")};
        // The lines keep the header's warehouse.
        r.complete = [](DataSet& Main, DataSet& Lines) {
            // Read once before the loop, so every line gets the same header value, including an
            // empty QVariant when the header has none.
            const QVariant store = Main.value(QStringLiteral("StoreNo"));
            // Walks the whole line set from its first record, so the cursor ends at eof once
            // complete has run.
            for (Lines.first(); !Lines.eof(); Lines.next()) {
                // Each record is put in edit, set and posted before next(), so the value is stored
                // record by record.
                Lines.edit();
                Lines.setValue(QStringLiteral("StoreNo"), store);
                Lines.post();
            }
        };
        StockChecks checks;
        // A header entry pairs a column with its Chinese and English refusal texts. Here only
        // StoreNo has to be filled.
        checks.header = {{QStringLiteral("StoreNo"), {"仓库不能为空！ ", "Warehouse can not be empty! Please choose warehouse."}}};
        // Reads lines by row index through valueAt instead of moving through them. The first
        // failing row throws out of the loop, so later rows are not examined.
        checks.lineRules = [](DataSet&, DataSet& Lines) {
            for (int row = 0; row < Lines.recordCount(); ++row) {
                const QString goods = Lines.valueAt(row, Lines.fieldIndex(QStringLiteral("GoodsName"))).toString();
                // The serial number is printed as an integer; for example a SerialNo of 3.0 shows
                // as 3.
                const QString line = QString::number(Lines.valueAt(row, Lines.fieldIndex(QStringLiteral("SerialNo"))).toInt());
                // Fills %1 with the line number and %2 with the goods name, then throws an
                // OrderRefusal that carries the row and the column, so the refusal can point at
                // the cell.
                const auto refuse = [&](const QString& text, const QString& column) {
                    OrderRefusal r = CheckRefusal(text.arg(line, goods));
                    r.row = row;
                    r.column = column;
                    throw r;
                };
                // A quantity of 0 is refused here. A cost price of 0 passes the next test, because
                // only a negative price is refused.
                if (Lines.valueAt(row, Lines.fieldIndex(QStringLiteral("Quantity"))).toDouble() <= 0)
                    refuse(tx("第%1行商品【%2】的数量必须大于0！", "Line %1: the quantity of goods [%2] must be more than 0!"),
                           QStringLiteral("Quantity"));
                if (Lines.valueAt(row, Lines.fieldIndex(QStringLiteral("CKPrice"))).toDouble() < 0)
                    refuse(tx("第%1行商品【%2】的成本价不能为负数！", "Line %1: the cost price of goods [%2] can not be minus!"),
                           QStringLiteral("CKPrice"));
            }
        };
        // ChecksOf turns the collected checks into the single validate function that the save
        // calls.
        r.validate = ChecksOf(checks);
        r.redHeader = {QStringLiteral("CKAmount")};
        r.redLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
        // English texts for refusing an empty bill and a bill that is already audited.
        r.emptyBillEn = "No Data can be audited!";
        r.alreadyAuditedEn = "The bill has been audited,it can not be audited again! ";
        return d;
    }();
    // Every caller, the registration below included, gets a reference to the same static, which
    // C++ builds only once even when first calls race.
    return d;
}

const DocumentDeclaration& TransferDocument()
{
    // The in-warehouse side always first; cost prices stay.
    static const DocumentDeclaration d = [] {
        // Each group has one move keyed by InStoreNo and one by OutStoreNo, in-warehouse first.
        // The middle group swaps the 0 and 1 between the two sides, and the third repeats the
        // first. All entries carry false, where the opening stock's carry true.
        DocumentDeclaration d =
            DocumentOf(QStringLiteral("CKMove"), QStringLiteral("frmCKMove"),
                       StockMovesOf({{{0, false, QStringLiteral("InStoreNo")}, {1, false, QStringLiteral("OutStoreNo")}},
                                     {{1, false, QStringLiteral("InStoreNo")}, {0, false, QStringLiteral("OutStoreNo")}},
                                     {{0, false, QStringLiteral("InStoreNo")}, {1, false, QStringLiteral("OutStoreNo")}}}));
        DocumentRules& r = d.rules;
        r.blankLine = QStringLiteral("GoodsNo");
        r.sums = {QStringLiteral("Amount"), QStringLiteral("CKAmount")};
        StockChecks checks;
        // Both warehouse keys must be filled, each with its own refusal text.
        checks.header = {{QStringLiteral("OutStoreNo"), {"调出仓库不能为空！ ", "The Out-Warehouse data can not be empty! "}},
                         {QStringLiteral("InStoreNo"), {"调入仓库不能为空！ ", "The In-Warehouse data can not be empty! "}}};
        // The same warehouse as the server compares keys.
        checks.headerRules = [](DataSet& Main) {
            // The refusal points at InStoreNo, so that field is the one the user is sent back to.
            if (SameKey(Db(), Main.value(QStringLiteral("OutStoreNo")).toString(),
                        Main.value(QStringLiteral("InStoreNo")).toString()))
                throw CheckRefusal(tx("调入仓库与调出仓库不能相同！ ",
                                      "Out-allocation warehouse cannot be the same with the in-allocation warehouse! "),
                                   QStringLiteral("InStoreNo"));
        };
        // English text of the refusal for a bill that has no lines.
        checks.emptyLinesEn = "Bill list can not be empty!  ";
        // The transfer uses this flag for its quantity rule instead of a hand-written line loop
        // like the opening stock's.
        checks.positiveQuantities = true;
        r.validate = ChecksOf(checks);
        r.redHeader = {QStringLiteral("CKAmount"), QStringLiteral("Amount")};
        r.redLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount"), QStringLiteral("Amount")};
        return d;
    }();
    return d;
}

const DocumentDeclaration& OtherInOutDocument()
{
    // Written for a receipt; an issue turns it around.
    static const DocumentDeclaration d = [] {
        // InOutFlag is passed as an extra argument after the three groups, naming the header
        // column that the moves read.
        DocumentDeclaration d = DocumentOf(QStringLiteral("CKOtherInOut"), QStringLiteral("frmCKOtherInOut"),
                                           StockMovesOf({{{0}}, {{1}}, {{0}}, QStringLiteral("InOutFlag")}));
        DocumentRules& r = d.rules;
        r.blankLine = QStringLiteral("GoodsNo");
        r.sums = {QStringLiteral("CKAmount")};
        StockChecks checks;
        // The third element lists the values "0" and "1", so InOutFlag must be one of them as well
        // as being filled.
        checks.header = {{QStringLiteral("InOutFlag"),
                          {"出入库类型不能为空！ ", "The in-and-out type date can not be empty!  "},
                          {QStringLiteral("0"), QStringLiteral("1")}},
                         {QStringLiteral("InOutTypeNo"), {"收发货类型不能为空！ ", "The Business type date can not be empty! "}},
                         {QStringLiteral("StoreNo"), StoreEmptyWords()}};
        checks.emptyLinesEn = "Bill list can not be empty!  ";
        checks.positiveQuantities = true;
        r.validate = ChecksOf(checks);
        r.redHeader = {QStringLiteral("CKAmount")};
        r.redLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
        return d;
    }();
    return d;
}

const DocumentDeclaration& LossDocument()
{
    static const DocumentDeclaration d = [] {
        // The groups are the opening stock's with 0 and 1 swapped and with no flag. The {} leaves
        // the flag column empty, followed by a final true.
        DocumentDeclaration d = DocumentOf(QStringLiteral("CKLose"), QStringLiteral("frmCKLose"),
                                           StockMovesOf({{{1}}, {{0}}, {{1}}, {}, true}));
        DocumentRules& r = d.rules;
        r.blankLine = QStringLiteral("GoodsNo");
        r.sums = {QStringLiteral("CKAmount")};
        // Its stock and loss postings are keyed by the warehouse.
        StockChecks checks;
        // StoreNo is the only header field the loss requires.
        checks.header = {{QStringLiteral("StoreNo"), StoreEmptyWords()}};
        checks.positiveQuantities = true;
        r.validate = ChecksOf(checks);
        r.redHeader = {QStringLiteral("CKAmount")};
        r.redLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
        return d;
    }();
    return d;
}

// Each kind registers through its accessor, so the registry holds the same static object that
// every other caller gets.
HV_DOCUMENT_KIND(OpeningStockDocument());
HV_DOCUMENT_KIND(TransferDocument());
HV_DOCUMENT_KIND(OtherInOutDocument());
HV_DOCUMENT_KIND(LossDocument());

// ---- purchase receipts and sales deliveries ------------------------------------------------

namespace {
// Builds a new declaration on each call. Each side's accessor calls it once inside its own static,
// so there is one declaration per side.
DocumentDeclaration noteDocument(NoteSide Side, const QString& Table, const QString& Module)
{
    // The last argument is built from the table name; for example CKJHCheck gives
    // SQLCKJHCheckeDetail. For each call the posting lambda builds an OrderPosting over Main and a
    // StockNotePosting on top of it, so nothing carries over between operations.
    DocumentDeclaration d = DocumentOf(
        Table, Module,
        [Side](StockOperation Operation, const QString& Module, const QString&, DataSet& Main, DataSet& Lines) {
            OrderPosting posting(Module, Main);
            StockNotePosting note(Side, posting);
            if (Operation == StockOperation::Check)
                note.Check(Main, Lines);
            else if (Operation == StockOperation::UnCheck)
                note.UnCheck(Main, Lines);
            else // the reversal posts by rules.postRed
                throw std::logic_error("a note's reversal posts with the reversed note");
        },
        QStringLiteral("SQL") + Table + QStringLiteral("eDetail"));
    // Computed once and used below to pick the partner column, the texts and the side's amount
    // column.
    const bool purchase = Side == NoteSide::Purchase;
    DocumentRules& r = d.rules;
    r.blankLine = QStringLiteral("GoodsNo");
    r.sums = {QStringLiteral("Amount"), QStringLiteral("CKAmount")};
    StockChecks checks;
    // The partner column is SupplierNo on the purchase side and ClientNo on the sales side. Both
    // sides also require StoreNo, and their English texts differ only by a trailing space.
    checks.header = {
        {purchase ? QStringLiteral("SupplierNo") : QStringLiteral("ClientNo"),
         purchase ? Words{"供应商不能为空！ ", "The supplier can not be empty! "}
                  : Words{"客户不能为空！ ", "The client can not be empty! "}},
        {QStringLiteral("StoreNo"),
         {"仓库不能为空！", purchase ? "The warehouse can not be empty!" : "The warehouse can not be empty! "}}};
    // Module is captured by value, a copy of the QString, because the lambda outlives this call.
    checks.lineRules = [Side, purchase, Module](DataSet& Main, DataSet&) {
        // Settling now, with CollateType 1, needs an account. A RePayType that is empty or only
        // blanks is refused, since for example "  " trims to empty.
        if (Main.value(QStringLiteral("CollateType")).toInt() == 1
            && Main.value(QStringLiteral("RePayType")).toString().trimmed().isEmpty())
            throw CheckRefusal(tx("结款时,请选择结算帐户！ ",
                                  purchase ? "Please choose the payment account when you pay for the money! "
                                           : "结Please choose the Gathering account when you  receive the money! "),
                               QStringLiteral("RePayType"));
        // Only types 1 and 2 pass. A null type (toInt gives 0) or a 3 is refused with the side's
        // own text, which StockNotePosting supplies.
        const int type = Main.value(QStringLiteral("InOutTypeNo")).toInt();
        if (type != 1 && type != 2) {
            OrderPosting posting(Module, Main);
            throw CheckRefusal(StockNotePosting(Side, posting).typeMissingText(), QStringLiteral("InOutTypeNo"));
        }
    };
    // Only the delivery side gets an English empty-lines text; the purchase side passes nullptr.
    checks.emptyLinesEn = purchase ? nullptr : "Bill list can not be empty!  ";
    checks.positiveQuantities = true;
    r.validate = ChecksOf(checks);
    // The fourth line column depends on the side: BuyAmount for a receipt, SaleAmount for a
    // delivery.
    r.redHeader = {QStringLiteral("Amount"), QStringLiteral("CKAmount")};
    r.redLines = {QStringLiteral("Quantity"),  QStringLiteral("Amount"),    QStringLiteral("TaxAmount"),
                  purchase ? QStringLiteral("BuyAmount") : QStringLiteral("SaleAmount"), QStringLiteral("CKAmount")};
    // The delivery note's red copy keeps the Chinese memo in either build.
    if (!purchase)
        r.redMemoEn = "冲红单据[";
    // English texts for refusing an empty bill and one that is already audited, shared by both
    // sides.
    r.emptyBillEn = "The empty bill can not be audited!";
    r.alreadyAuditedEn = "The bill  has  audited,it can not be audited again!";
    // Builds a posting over the note's own header only to return what
    // StockNotePosting::UnCheckRefusal gives for OrderNo.
    r.unCheckRefusal = [Side, Module](const QString& OrderNo, DataSet& Main) {
        OrderPosting posting(Module, Main);
        return StockNotePosting(Side, posting).UnCheckRefusal(OrderNo);
    };
    // No header is at hand here, so the OrderPosting is built over an empty DataSet that lives
    // only for this call.
    r.redRefusal = [Side, Module](const QString& OrderNo) {
        const DataSet none;
        OrderPosting posting(Module, none);
        return StockNotePosting(Side, posting).RedRefusal(OrderNo);
    };
    // Uses the Module passed in rather than a captured one. The posting is built over the reversed
    // note, and Red receives the red copy's header and lines.
    r.postRed = [Side](const QString& Module, const QString& ReversedNo, DataSet& Reversed, DataSet& RedMain,
                       DataSet& RedLines) {
        OrderPosting posting(Module, Reversed);
        StockNotePosting(Side, posting).Red(ReversedNo, RedMain, RedLines);
    };
    return d;
}
} // namespace

const DocumentDeclaration& PurchaseNoteDocument()
{
    // Built on the first call through noteDocument and kept for the life of the program.
    static const DocumentDeclaration d = noteDocument(NoteSide::Purchase, QStringLiteral("CKJHCheck"),
                                                      QStringLiteral("frmCKJHOrder"));
    return d;
}

const DocumentDeclaration& SalesNoteDocument()
{
    static const DocumentDeclaration d = noteDocument(NoteSide::Sales, QStringLiteral("CKXSCheck"),
                                                      QStringLiteral("frmCKXSOrder"));
    return d;
}

// Both note kinds register like the warehouse's own documents.
HV_DOCUMENT_KIND(PurchaseNoteDocument());
HV_DOCUMENT_KIND(SalesNoteDocument());

// ---- stocktakes ------------------------------------------------------------------------------

namespace {
// A stocktake that posts: the audit a partial count (the single sheet's
// audit asks how to count, prepareAudit), the un-audit the differences back.
// Never reversed.
DocumentDeclaration::Postings stocktakePostings(const QString& Table)
{
    // Captures only the table, so one lambda shape serves both CKCheck and CKWholeCheck. The audit
    // passes false as the last argument, while the single sheet's prepareAudit below passes a
    // value that can be true. Any other operation throws std::logic_error.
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
    // A BeginTime that is empty or only blanks is filled from StocktakeTimeText as text.
    if (Main.value(QStringLiteral("BeginTime")).toString().trimmed().isEmpty())
        Main.setValue(QStringLiteral("BeginTime"), StocktakeTimeText());
    // Amount is recomputed on every save as the lines' CKAmount total; for example lines of 5 and
    // -2 give 3.
    Main.setValue(QStringLiteral("Amount"), Lines.sum(QStringLiteral("CKAmount")));
}

// What every stocktake states: goods lines, never reversed.
void stocktakeRules(DocumentRules& r, const QString& Field, const Words& Missing)
{
    // Sets only what the three stocktake kinds share. Each caller adds complete, prepareAudit or
    // write afterwards.
    r.blankLine = QStringLiteral("GoodsNo");
    StockChecks checks;
    // Each kind has exactly one required header field: StoreNo for the sheets, WholeOrderNo for a
    // count sheet.
    checks.header = {{Field, Missing}};
    r.validate = ChecksOf(checks);
    // Reversal is refused with the same text whatever order number is passed in.
    r.redRefusal = [](const QString&) { return tx("盘点单不能冲红！", "A stocktake can not be invalided!"); };
    // Cleared so that no columns are listed for a red copy.
    r.redHeader.clear();
    r.redLines.clear();
}

// Shared log text for each way the whole check's audit stops.
QString auditStopped() { return tx("检查有错,停止审核.", "Errors found, Auditing aborted"); }
} // namespace

const DocumentDeclaration& StocktakeDocument()
{
    static const DocumentDeclaration d = [] {
        // Only the single sheet passes its detail SQL name here; the whole check passes none.
        DocumentDeclaration d = DocumentOf(QStringLiteral("CKCheck"), QStringLiteral("frmCKCheck"),
                                           stocktakePostings(QStringLiteral("CKCheck")), QStringLiteral("SQLCKCheckeDetail"));
        stocktakeRules(d.rules, QStringLiteral("StoreNo"), {"盘点仓库不能为空！", "Check-Warehouse can not be empty! "});
        d.rules.complete = completeTimed;
        // The audit asks how to count: the goods on the sheet, or every goods
        // of its warehouse. An audited sheet is refused under its lock.
        d.rules.prepareAudit = [](const QString& OrderNo, DocumentQuestions& Ask) -> AuditPostings {
            // An audited sheet gets empty postings before any question, so the user is never asked
            // about it.
            if (StocktakeAudited(QStringLiteral("CKCheck"), OrderNo))
                return {};
            // Only a negative answer counts as no choice. It is thrown as a refusal that has only
            // logText set.
            const int method = Ask.stocktakeMethod(OrderNo);
            if (method < 0) {
                OrderRefusal r;
                r.logText = tx("未选择盘点方法", "No counting method chosen");
                throw r;
            }
            // The postings capture only the bool: a method of 1 posts the full count, and any
            // other choice, such as 0, posts the partial one.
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
            // The normal write always runs first. The server fill follows only for a document
            // whose lines were filled.
            DocumentSave::Write(c, doc);
            if (!doc.linesFilled)
                return;
            // Filled under the stamp the holder's lines came with: they are
            // the stored ones.
            const QString stamp = FillWholeCheck(doc.number);
            // The record is marked only when it exists, the client sent a stamp, and that stamp
            // equals the one the fill returned. An empty stamp never matches, so such a record is
            // left unmarked.
            if (doc.written && !doc.filledStamp.isEmpty() && stamp == doc.filledStamp) {
                // doc is a const reference, but written is a pointer, so the number and the flag
                // are written through it.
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
            // The state is read once, and the order of the tests below decides which refusal the
            // user sees first.
            const WholeCheckState state = WholeCheckStateOf(OrderNo);
            if (state.audited)
                return {};
            // Builds the refusal from the text and two flags, sets its log to auditStopped and
            // throws it.
            const auto refuse = [](const QString& text) {
                OrderRefusal r{text, false, true};
                r.logText = auditStopped();
                throw r;
            };
            // A check with no count sheets is refused before waiting sheets are looked at.
            if (!state.counted)
                refuse(NoCountSheetsText());
            if (state.waiting)
                refuse(CountSheetsWaitingText());
            // Without gaps there is nothing to confirm, and the audit goes on with no postings of
            // its own.
            if (!state.gaps)
                return {};
            CountGaps gaps;
            // A refusal from summing keeps its text but gets the audit-stopped log. The bare throw
            // rethrows that same caught object.
            try {
                gaps = SumCountSheets(OrderNo);
            } catch (OrderRefusal& r) {
                r.logText = auditStopped();
                throw;
            }
            // The question is asked only when some goods were missed or extra. A "no" refuses with
            // empty text, so only the log line remains.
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
        // The operation is ignored: audit, un-audit and any other operation all run the same
        // CheckDrawnOn over the header and detail tables for the order.
        DocumentDeclaration d =
            DocumentOf(QStringLiteral("CKSaveCheck"), QStringLiteral("frmCKInputCheck"),
                       [](StockOperation, const QString&, const QString& OrderNo, DataSet&, DataSet&) {
                           DocumentSave::CheckDrawnOn(Db(), QStringLiteral("CKSaveCheck"),
                                                      QStringLiteral("CKSaveCheckDetail"), OrderNo);
                       });
        // A count sheet must name its whole check.
        stocktakeRules(d.rules, QStringLiteral("WholeOrderNo"),
                       {"盘点单号不能为空！", "The check bill No. can not be empty!"});
        return d;
    }();
    return d;
}

// The three stocktake kinds register like the others.
HV_DOCUMENT_KIND(StocktakeDocument());
HV_DOCUMENT_KIND(WholeStocktakeDocument());
HV_DOCUMENT_KIND(CountSheetDocument());

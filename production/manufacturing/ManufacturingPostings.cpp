#include "production/manufacturing/ManufacturingPostings.h"
#include "core/data/ServerRefusals.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/OrderPosting.h"
#include "core/documents/PostingLines.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"

namespace {

// The stock of the lines: out for an issue, in for a return; the un-audit
// the other way round, the reversal as the audit (its copy is negated).
const StockPostings& materialStock(MaterialKind kind)
{
    static const StockPostings issue{{{1}}, {{0}}, {{1}}};
    static const StockPostings back{{{0}}, {{1}}, {{0}}};
    return kind == MaterialKind::Issue ? issue : back;
}

// An issue's audit draws only on orders audited and not completed as they
// are stored now, under their locks.
void refuseClosedOrders(DataSet& Lines)
{
    const QString related = QStringLiteral("RelatedOrderNo");
    const PostingLines orders =
        PostingLinesOf(Lines, {{QStringLiteral("no"), related, PostingLineField::Type::Text}}, related);
    if (orders.isEmpty())
        return;
    DbResult r = Db().select(QStringLiteral("SELECT OrderNo, Reason FROM P_ManuOrderClosedForIssue(CAST(? AS jsonb))"),
                             {orders.json});
    if (!r.next())
        return;
    const QString order = r.value(0).toString();
    if (r.value(1).toInt() == 1)
        throw PostingError(tx("加工单《%1》未审核，不能领料！", "The manufacture bill《%1》is not audited, no material can "
                                                               "be taken for it!")
                               .arg(order));
    throw PostingError(tx("加工单《%1》已完工，不能领料！", "The manufacture bill《%1》is finished, no material can be "
                                                           "taken for it!")
                           .arg(order));
}

} // namespace

void PostMaterial(MaterialKind Kind, StockOperation Operation, const QString& Module, const DataSet& Master,
                  DataSet& Lines)
{
    if (Kind == MaterialKind::Issue && Operation == StockOperation::Check)
        refuseClosedOrders(Lines);
    // An issue raises the issued quantity, a return lowers it; the un-audit
    // takes it back.
    bool raise = Kind == MaterialKind::Issue;
    if (Operation == StockOperation::UnCheck)
        raise = !raise;
    OrderPosting(Module, Master).UpdateManuFinish(Lines, raise ? Sign::Add : Sign::Subtract);
    PostStock(materialStock(Kind), Operation, Module, Master, Lines);
}

void PostManuReceipt(StockOperation Operation, const QString& Module, const DataSet& Master, DataSet& Lines)
{
    const int flag = Operation == StockOperation::UnCheck ? 1 : 0;
    const QString serial = QStringLiteral("OrderSerialNo");
    const PostingLines lines = PostingLinesOf(Lines,
                                              {{QStringLiteral("serial"), serial, PostingLineField::Type::Integer},
                                               {QStringLiteral("qty"), QStringLiteral("Quantity")}},
                                              serial);
    // The order first, then the product's goods and stock rows.
    const QString order = Master.value(QStringLiteral("ManuOrderNo")).toString();
    try {
        Db().exec(QStringLiteral("SELECT P_UpdateManuReceipt(CAST(? AS citext), CAST(? AS double precision), "
                                 "CAST(? AS jsonb), CAST(? AS integer))"),
                  {order, Master.value(QStringLiteral("Quantity")).toDouble(), lines.json, flag});
    } catch (const DbError& e) {
        if (e.sqlState() == QLatin1String("HV002"))
            throw PostingError(tx("加工单《%1》或其明细行不存在，不能更新入库情况！",
                                  "The manufacture bill《%1》or its line does not exist, its stock-in cannot be updated!")
                                   .arg(order));
        if (const QString text = ServerRefusalText(e); !text.isEmpty())
            throw PostingError(text);
        throw;
    }
    MoveHeaderGoods(Module, Master, flag, true, OrderPosting::NegativeStockText);
}

// ---- the declarations ------------------------------------------------------------------

QString ZeroReceiptText() { return tx("成品数量不能为0！", "The Quantity of finished product can't be 0"); }

namespace {
// The words that differ between the two material notes.
struct NoteWords {
    const char* storeEn;
    const char* emptyLinesEn;
    const char* redMemoEn;
};

DocumentDeclaration materialNote(MaterialKind kind, const char* Table, const char* Module, const NoteWords& w)
{
    DocumentDeclaration d = DocumentOf(QString::fromLatin1(Table), QString::fromLatin1(Module),
                                       [kind](StockOperation Operation, const QString& Module, const QString&,
                                              DataSet& Main, DataSet& Lines) {
                                           PostMaterial(kind, Operation, Module, Main, Lines);
                                       });
    DocumentRules& r = d.rules;
    r.blankLine = QStringLiteral("GoodsNo");
    r.sums = {QStringLiteral("CKAmount")};
    StockChecks checks;
    checks.header = {{QStringLiteral("StoreNo"), {"仓库不能为空！ ", w.storeEn}},
                     {QStringLiteral("DepartmentNo"), {"部门车间不能为空！ ", "The workshop  can not be empty! "}}};
    checks.emptyLinesEn = w.emptyLinesEn;
    // A line of no or a negative quantity would move stock and the order
    // the wrong way: an issue is never a disguised return.
    checks.positiveQuantities = true;
    r.validate = ChecksOf(checks);
    r.redHeader = {QStringLiteral("CKAmount")};
    r.redLines = {QStringLiteral("Quantity"), QStringLiteral("CKAmount")};
    r.redMemoEn = w.redMemoEn;
    return d;
}
} // namespace

const DocumentDeclaration& MaterialDocument(MaterialKind Kind)
{
    static const DocumentDeclaration issue =
        materialNote(MaterialKind::Issue, "SCTakeMaterial", "frmSCTakeMaterial",
                     {"The Warehouse  can not be empty! ", "Bill list can not be empty!  ", "Invalided bill ["});
    static const DocumentDeclaration back =
        materialNote(MaterialKind::Return, "SCReturnMaterial", "frmReturnMaterial",
                     {"The Warehouse  can not be empty!  ", "Bill list can not be empty!   ", "Invalied bill ["});
    return Kind == MaterialKind::Issue ? issue : back;
}

const DocumentDeclaration& ManuReceiptDocument()
{
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d = DocumentOf(
            QStringLiteral("SCInStoreOrder"), QStringLiteral("frmSCInStoreOrder"),
            [](StockOperation Operation, const QString& Module, const QString&, DataSet& Main, DataSet& Lines) {
                PostManuReceipt(Operation, Module, Main, Lines);
            });
        DocumentRules& r = d.rules;
        const QString quantity = QStringLiteral("Quantity"), value = QStringLiteral("CKAmount");
        r.blankLine = QStringLiteral("GoodsNo");
        r.sums = {value};
        // The unit cost only of a quantity the save can take: the checks
        // refuse an empty or 0 quantity right after.
        r.complete = [quantity, value](DataSet& Main, DataSet&) {
            if (const double qty = Main.value(quantity).toDouble(); qty > 0)
                Main.setValue(QStringLiteral("CKPrice"), Main.value(value).toDouble() / qty);
        };
        StockChecks checks;
        checks.noDateEn = "The bill date can't be empty!";
        checks.header = {{QStringLiteral("StoreNo"), {"仓库不能为空！ ", "the warehouse can't be empty!"}},
                         {QStringLiteral("GoodsNo"), {"商品不能为空！ ", "the goods can not bet empty"}},
                         {quantity, {"入库数量不能为空！ ", "the Quantity of stock-in can not be empty"}}};
        // A receipt of nothing has no unit cost; one below 0 would undo others.
        checks.headerRules = [quantity](DataSet& Main) {
            const double qty = Main.value(quantity).toDouble();
            if (qty == 0)
                throw CheckRefusal(ZeroReceiptText(), quantity);
            if (qty < 0)
                throw CheckRefusal(tx("入库数量必须大于0！", "The in-stock quantity must be greater than 0!"), quantity);
        };
        // A product without components consumes nothing: its receipt has no lines.
        checks.linesRequired = false;
        r.validate = ChecksOf(checks);
        r.redHeader = {quantity, value};
        r.redLines = {quantity, value};
        // The receipt's English build words its number failures its own way.
        r.numberFailedEn = "get bill no. has false!";
        r.redNumberFailedEn = "Get bill no. false!";
        return d;
    }();
    return d;
}

HV_DOCUMENT_KIND(MaterialDocument(MaterialKind::Issue));
HV_DOCUMENT_KIND(MaterialDocument(MaterialKind::Return));
HV_DOCUMENT_KIND(ManuReceiptDocument());

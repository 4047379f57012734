#include "stock/assembly/AssemblyPostings.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/OrderPosting.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"

namespace {

// The components: out of the warehouse for an assembly, in for a
// dismantling; a reversal's copy carries negated quantities.
const StockPostings& componentPostings(AssemblyKind kind)
{
    static const StockPostings assembly{{{1}}, {{0}}, {{1}}};
    static const StockPostings dismantling{{{0}}, {{1}}, {{0}}};
    return kind == AssemblyKind::Assembly ? assembly : dismantling;
}

// The product as a line of its own, so it moves through the same stock
// procedure (and, for an assembly, the same cost memo) as the lines.
void postProduct(AssemblyKind kind, StockOperation op, const QString& module, const DataSet& master)
{
    const bool assembly = kind == AssemblyKind::Assembly;
    // The audit and the reversal (negated) post as written; the un-audit the
    // other way round.
    int flag = assembly ? 0 : 1;
    if (op == StockOperation::UnCheck)
        flag = 1 - flag;
    MoveHeaderGoods(module, master, flag, assembly,
                    assembly ? OrderPosting::NegativeStockText : TransferNegativeText);
}

} // namespace

void PostAssembly(AssemblyKind Kind, StockOperation Operation, const QString& Module, const DataSet& Master,
                  DataSet& Lines)
{
    postProduct(Kind, Operation, Module, Master);
    PostStock(componentPostings(Kind), Operation, Module, Master, Lines);
}

QString ZeroProductText(AssemblyKind Kind)
{
    return tx("成品数量不能为0！", Kind == AssemblyKind::Assembly ? "Quantity of finished product can not be 0!"
                                                                  : "Quantity of  teardowned can not be 0!");
}

namespace {
// The words that differ between the two notes.
struct NoteWords {
    Words store, goods, quantity;
    const char* redMemoEn;
};

DocumentDeclaration declare(AssemblyKind kind, const char* Table, const char* Module, const NoteWords& w)
{
    DocumentDeclaration d = DocumentOf(QString::fromLatin1(Table), QString::fromLatin1(Module),
                                       [kind](StockOperation Operation, const QString& Module, const QString&,
                                              DataSet& Main, DataSet& Lines) {
                                           PostAssembly(kind, Operation, Module, Main, Lines);
                                       });
    DocumentRules& r = d.rules;
    const QString quantity = QStringLiteral("Quantity"), value = QStringLiteral("CKAmount");
    r.blankLine = QStringLiteral("GoodsNo");
    // The components scale with the product quantity typed into the header.
    r.linesFollowHeader = true;
    r.sums = {value};
    // The product's unit cost is its components'.
    r.complete = [quantity, value](DataSet& Main, DataSet&) {
        if (const double qty = Main.value(quantity).toDouble(); qty != 0)
            Main.setValue(QStringLiteral("CKPrice"), Main.value(value).toDouble() / qty);
    };
    StockChecks checks;
    checks.header = {{QStringLiteral("StoreNo"), w.store}, {QStringLiteral("GoodsNo"), w.goods}, {quantity, w.quantity}};
    checks.headerRules = [kind, quantity](DataSet& Main) {
        if (Main.value(quantity).toDouble() == 0)
            throw CheckRefusal(ZeroProductText(kind), quantity);
    };
    // A component taken out or put in with no or a negative quantity would
    // move stock the wrong way.
    checks.positiveQuantities = true;
    r.validate = ChecksOf(checks);
    r.redHeader = {quantity, value};
    r.redLines = {quantity, value};
    r.redMemoEn = w.redMemoEn;
    return d;
}
} // namespace

const DocumentDeclaration& AssemblyDocument(AssemblyKind Kind)
{
    static const DocumentDeclaration assembly =
        declare(AssemblyKind::Assembly, "CKCombine", "frmCKCombine",
                {{"组装仓库不能为空！ ", "The Warehouse  can not be empty!  "},
                 {"组装商品不能为空！ ", "The Assembling goods  can not be empty! "},
                 {"组装数量不能为空！ ", "The Quantity of assembled  can not be empty! "},
                 "Invalided bill ["});
    static const DocumentDeclaration dismantling =
        declare(AssemblyKind::Dismantling, "CKDepart", "frmCKDepart",
                {{"拆卸仓库不能为空！ ", "The Warehouse  can not be empty! "},
                 {"拆卸商品不能为空！ ", "The Teardown Goods  can not be empty! "},
                 {"拆卸数量不能为空！ ", "The Quantity of teardowned  can not be empty!  "},
                 "Ivalided bill ["});
    return Kind == AssemblyKind::Assembly ? assembly : dismantling;
}

HV_DOCUMENT_KIND(AssemblyDocument(AssemblyKind::Assembly));
HV_DOCUMENT_KIND(AssemblyDocument(AssemblyKind::Dismantling));

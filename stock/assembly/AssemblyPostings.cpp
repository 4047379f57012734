#include "stock/assembly/AssemblyPostings.h"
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

#include "stock/costing/CostingKinds.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include <stdexcept>

namespace {
// The refusal of a new cost price below zero.
QString NegativeCostText(const QString& GoodsName)
{
    return tx("商品【%1】的新成本价不能小于0！", "The new cost price of goods [%1] can not be below 0!").arg(GoodsName);
}

// The posting of note OrderNo, whose Lines are as stored, inside the
// caller's transaction (P_ApplyCostAdjustment): the audit (UseNew) records
// on each stored line the goods' cost at this moment as its old price and
// sets the new one; the un-audit puts the recorded old prices back. Each
// price becomes its goods' cost and the cost of the goods' stock rows,
// whose values follow. A new price below zero is refused (OrderRefusal)
// before anything is written.
void ApplyCostPrices(const QString& OrderNo, DataSet& Lines, bool UseNew)
{
    if (Lines.isEmpty())
        return;
    if (UseNew) {
        ControlsDisabled off(Lines);
        for (Lines.first(); !Lines.eof(); Lines.next())
            if (Lines.value(QStringLiteral("CkNPrice")).toDouble() < 0)
                throw OrderRefusal{NegativeCostText(Lines.value(QStringLiteral("GoodsName")).toString()), true};
    }
    Db().exec(QStringLiteral("SELECT P_ApplyCostAdjustment(CAST(? AS citext), CAST(? AS boolean))"), {OrderNo, UseNew});
}
} // namespace

const DocumentDeclaration& CostAdjustmentDocument()
{
    // The audit records on the stored lines the cost it replaces and sets
    // the new prices; the un-audit, on the lines as stored, read under the
    // note's row lock, brings the recorded old ones back, whatever the cost
    // became since. Never reversed.
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d{
            QStringLiteral("CKAdjustPc"), QStringLiteral("CKAdjustPcDetail"), QStringLiteral("frmCKAdjPrice"),
            QStringLiteral("SQLCKAdjPrice"), QStringLiteral("SQLCKAdjPriceDetail"), {},
            [](StockOperation Operation, const QString&, const QString& OrderNo, DataSet&, DataSet& Lines) {
                if (Operation == StockOperation::Red)
                    throw std::logic_error("a cost adjustment is never reversed");
                ApplyCostPrices(OrderNo, Lines, Operation == StockOperation::Check);
            }};
        DocumentRules& r = d.rules;
        r.blankLine = QStringLiteral("GoodsNo");
        r.sums = {QStringLiteral("Amount")};
        StockChecks checks;
        checks.emptyLinesEn = "Bill list can not be empty!  ";
        r.validate = ChecksOf(checks);
        r.redRefusal = [](const QString&) { return tx("成本调价单不能冲红！", "A cost-adjusting bill can not be invalided!"); };
        r.redHeader.clear();
        r.redLines.clear();
        return d;
    }();
    return d;
}

HV_DOCUMENT_KIND(CostAdjustmentDocument());

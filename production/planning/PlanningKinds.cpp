#include "production/planning/PlanningKinds.h"
#include "core/documents/DocumentLog.h"
#include "core/documents/DocumentSave.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"
#include "production/planning/PlanningRules.h"
#include <stdexcept>

namespace {
// What plans and orders share: no red reversal, no lines needed.
void planningRules(DocumentRules& r, StockChecks checks)
{
    r.blankLine = QStringLiteral("GoodsNo");
    checks.linesRequired = false;
    r.validate = ChecksOf(std::move(checks));
    r.redRefusal = [](const QString&) { return tx("该单不能冲红！", "The bill can not be invalided!"); };
    r.redHeader.clear();
    r.redLines.clear();
}
} // namespace

const DocumentDeclaration& planning::PlanDocument()
{
    // Its audit and un-audit stamp it only; the orders drawing on it check it.
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d{QStringLiteral("SCMPlan"), {}, QStringLiteral("frmSCMPlan"), QStringLiteral("SQLSCMPlan"),
                              {}, {}, {}};
        const QString quantity = QStringLiteral("Quantity");
        StockChecks checks;
        checks.header = {{QStringLiteral("GoodsNo"), {"商品不能为空！", "the goods can not be empty!"}},
                         {QStringLiteral("FinishDate"),
                          {"计划完工日期不能为空！ ", "The plan finishing date can not be empty!"}},
                         {quantity, {"计划数量不能为空！ ", "planned can not be empty!"}}};
        // A plan of nothing or less would hand orders a negative remainder.
        checks.headerRules = [quantity](DataSet& Main) {
            if (Main.value(quantity).toDouble() <= 0)
                throw CheckRefusal(tx("计划数量必须大于0！", "The planned quantity must be greater than 0!"), quantity);
        };
        planningRules(d.rules, checks);
        // A plan left unticked is not stopped: stored so, not left empty.
        d.rules.complete = [](DataSet& Main, DataSet&) {
            if (Field* stop = Main.findField(QStringLiteral("StopFlag")); stop && stop->isNull())
                stop->setValue(0);
        };
        d.rules.unCheckRefusal = [](const QString& OrderNo, DataSet&) { return PlanUnCheckRefusal(OrderNo); };
        return d;
    }();
    return d;
}

const DocumentDeclaration& planning::ManuOrderDocument()
{
    static const DocumentDeclaration d = [] {
        DocumentDeclaration d = DocumentOf(
            QStringLiteral("SCManuOrder"), QStringLiteral("frmSCManuOrder"),
            [](StockOperation Operation, const QString&, const QString& OrderNo, DataSet&, DataSet&) {
                if (Operation == StockOperation::Red)
                    throw std::logic_error("a manufacturing order is never reversed");
                const QString refusal = Operation == StockOperation::Check ? PostOrderCheck(OrderNo)
                                                                           : PostOrderUnCheck(OrderNo);
                if (!refusal.isEmpty())
                    throw OrderRefusal{refusal, false};
            });
        const QString quantity = QStringLiteral("Quantity");
        StockChecks checks;
        checks.header = {
            {QStringLiteral("DepartmentNo"), {"组部门车间不能为空！ ", "The department can not be empty!", true}},
            {QStringLiteral("GoodsNo"), {"商品不能为空！ ", "The goods can not be empty!", true}},
            {quantity, {"生产数量不能为空！ ", "The quantity to manufacture can not be empty!", true}},
            {QStringLiteral("BeginDate"), {"开工日期不能为空！", "The begin date can not be empty!", true}},
            {QStringLiteral("EndDate"), {"完工日期不能为空！", "The finish date can not be empty!", true}}};
        checks.headerRules = [quantity](DataSet& Main) {
            if (Main.value(QStringLiteral("BeginDate")).toDateTime().date()
                > Main.value(QStringLiteral("EndDate")).toDateTime().date())
                throw CheckRefusal(DocumentLog::ShownInChinese("开工日期不能大于完工日期！",
                                                               "The begin date can not be later than the finish date!"),
                                   QStringLiteral("EndDate"));
            // An order of nothing or less would give its plan quantity back at audit.
            if (Main.value(quantity).toDouble() <= 0)
                throw CheckRefusal(tx("生产数量必须大于0！", "The quantity must be greater than 0!"), quantity);
        };
        planningRules(d.rules, checks);
        // The materials scale with the quantity typed into the header.
        d.rules.linesFollowHeader = true;
        // Drawn after the plan it takes over is locked, and given back with
        // a save that does not go through.
        d.rules.numberInSave = true;
        // A new order whose lines are its product's components as the fill
        // gave them has them stored by the server, from its product and
        // quantity: a thousand lines do not travel back from the client.
        // A fill the server no longer holds leaves the lines to be stored as
        // they are held.
        d.rules.write = [](Connection& c, const DocumentSave::Document& doc) {
            DocumentSave::Write(c, doc);
            if (doc.linesFilled && doc.written && !StoreComponents(c, doc.written->number, doc.filledStamp, *doc.written))
                throw DocumentSave::FillMoved{};
        };
        // Its audit and un-audit post on the plan and its header only.
        d.rules.postingsLeaveLines = true;
        d.rules.unCheckRefusal = [](const QString& OrderNo, DataSet&) { return OrderUnCheckRefusal(OrderNo); };
        return d;
    }();
    return d;
}

HV_DOCUMENT_KIND(planning::PlanDocument());
HV_DOCUMENT_KIND(planning::ManuOrderDocument());

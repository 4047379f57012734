#pragma once
// What master plans and manufacturing orders decide without widgets: the
// counters an order keeps on its plan and on itself, through the posting
// functions of the account set, inside the caller's transaction, and the
// operator's words for each refusal.
#include <QString>

class DataSet;

namespace planning {

// The audit of an order: its quantity into its plan's ManuQuantity, under
// the plan's lock. Empty when done; else why not (nothing changed).
QString PostOrderCheck(const QString& OrderNo);
// Why the order cannot be un-audited now (goods received); empty when it
// can.
QString OrderUnCheckRefusal(const QString& OrderNo);
// The un-audit: the quantity back to the plan, the completion cleared.
// Empty when done; else why not.
QString PostOrderUnCheck(const QString& OrderNo);
// "完工" in its own transaction on the order's flags as stored, run again
// when it meets another workstation. Empty when done; else why not.
QString FinishOrder(const QString& OrderNo);
// Why a plan cannot be un-audited (put into production); empty when it can.
QString PlanUnCheckRefusal(const QString& OrderNo);

// The bill of materials of a goods, each component's quantity multiplied
// by Factor, in the order the lines take: CGoodsNo, its names, Quantity and
// the component's cost price (CostPrice), all in one statement.
void OpenComponents(DataSet& Components, const QString& GoodsNo, double Factor);
// The plan as a manufacturing order takes it over: its goods with names,
// FinishDate and the quantity not yet in production (Quantity). False when
// the plan is not there.
bool OpenPlanRemainder(DataSet& Plan, const QString& PlanNo);

} // namespace planning

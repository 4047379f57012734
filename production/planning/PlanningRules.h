#pragma once
// What master plans and manufacturing orders decide without widgets: the
// counters an order keeps on its plan and on itself, through the posting
// functions of the account set, inside the caller's transaction, and the
// operator's words for each refusal.
#include <QString>

class Connection;
class DataSet;
namespace DocumentSave {
struct Written;
}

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

// The bill of materials of a goods as an order's lines take it, kept by
// the server for the save of the order (P_SCManuOrderFillLines), in their
// order, all in one statement: the fill's number (FillNo), the line's
// number (SerialNo), CGoodsNo, its names, its quantity per unit of the goods
// (Unit) and multiplied by Factor (Quantity), the component's cost price
// (CostPrice).
void OpenComponents(DataSet& Components, const QString& GoodsNo, double Factor);
// Whether a new order's lines are what its save stores from its fill on the
// server (P_SCManuOrderFill): in their order, the i-th line with goods the
// fill's i-th component, whose quantity per unit Units[i] gives, times the
// order's Quantity as stored, the line's quantity as its column keeps it,
// and no figure beyond its column. Lines the fill gave and scaled with the
// quantity are, unless a rounding or the quantity's places say otherwise.
bool StoredAsComponents(const DataSet& Lines, const QList<double>& Units, double Quantity);
// The save of a new order whose lines are those of the fill FillNo: stores
// them on the server and tells Written so; false when the fill is no longer
// there (nothing stored).
bool StoreComponents(Connection& c, const QString& OrderNo, const QString& FillNo, DocumentSave::Written& Written);

// The plan as a manufacturing order takes it over: its goods with names,
// FinishDate and the quantity not yet in production (Quantity). False when
// the plan is not there.
bool OpenPlanRemainder(DataSet& Plan, const QString& PlanNo);

} // namespace planning

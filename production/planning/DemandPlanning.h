#pragma once
// Demand planning without widgets: sales-order lines turned into master
// plans one by one, the consolidation run that nets the demand of chosen
// lines per goods against stock and dated movements, the MRP run, and the
// stock forecast over the planning rows. Each takes the session it runs on,
// so two planners (two sessions) can be driven side by side.
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Connection;
class DataSet;

namespace demand {

// The labels the netting writes itself; the movements' labels come from
// P_MrpCalSCPlan.
QString OpeningLabel();    // "期初库存"
QString SuggestionLabel(); // "建议生产"

// Sales-order lines open for planning (P_AutoCreatePlan), delivered
// between the two days; empty texts do not filter.
void OpenOrderLines(Connection& c, DataSet& Lines, const QDate& Begin, const QDate& End, const QString& OrderNo,
                    const QString& GoodsCode);

// One dated movement of a goods and one row of its expected balance.
struct Movement {
    QDateTime WorkDate;
    QString OrderName;
    QString OrderNo;
    int InOutFlag = 0; // 0 receipt, else demand
    double Quantity = 0;
};
struct BalanceRow {
    QDateTime WorkDate;
    QString OrderName;
    QString OrderNo;
    int InOutFlag = 0;
    double Quantity = 0;
};

// The netting of one goods: the opening row, then each movement in order,
// a suggestion before each movement that takes the balance (measured above
// the safety stock) below zero, lifting it back to zero.
QList<BalanceRow> NetMovements(double Opening, double Safety, const QDateTime& Now, const QList<Movement>& Movements);

// A consolidation run of one planner: its trial rows and left-out orders
// carry the run's key, so another planner's run never touches them.
class Consolidation {
public:
    explicit Consolidation(Connection& c);
    const QString& runKey() const { return m_runKey; }

    // Nets every goods of Goods (each once, in order) with the demand of
    // the orders in Excluded left out, in one transaction; replaces the
    // run's earlier trial rows. The movements of all the goods are read
    // in one statement.
    void Net(const QStringList& Goods, const QStringList& Excluded, bool ConsiderSafety);
    // The run's suggestions with the goods' names.
    void OpenSuggestions(DataSet& Suggestions);
    // In one transaction, run again when it meets another workstation: the
    // ticked lines (OrderNo, SerialNo) marked planned under their locks, a
    // plan per suggestion row (GoodsNo, Quantity, WorkDate) above 0, the
    // run's rows made the goods' confirmed rows. When another planner took
    // a ticked line meanwhile (planned or deleted it), nothing is written
    // and those lines are returned.
    struct Line {
        QString OrderNo;
        int SerialNo = 0;
    };
    struct Confirmed {
        QStringList plans;
        QList<Line> taken;
    };
    Confirmed Confirm(DataSet& Suggestions, const QList<Line>& Ticked, const QString& Operator);
    // Removes the run's trial rows and left-out orders.
    void Cancel();

private:
    Connection& m_c;
    QString m_runKey;
};

// One line of the conversion tool as the planner left it.
struct OrderLine {
    QString OrderNo;
    int SerialNo = 0;
    QString GoodsNo;
    double Quantity = 0;  // ordered
    double PQuantity = 0; // to plan
    QDateTime FinishDate;
};
// The line as a new plan, the line marked planned, in one transaction of
// its own, run again when it meets another workstation; the plan number is
// taken inside it. Empty when stored (PlanNo set), else why not (nothing
// stored, no number used).
QString CreatePlanFromOrderLine(Connection& c, const OrderLine& Line, const QString& Operator, QString* PlanNo);

// The plans offered for an MRP run (P_MrpPlanORder).
void OpenRunPlans(Connection& c, DataSet& Plans);
struct RunLine {
    QString PlanNo;
    QString GoodsNo;
    double Quantity = 0;
    QDateTime FinishDate;
};
// The run's header and lines in one transaction, run again when it meets
// another workstation; returns the run number. No lines: nothing written,
// no number used, empty result.
QString CreateMrpRun(Connection& c, const QList<RunLine>& Lines, const QString& Operator);

// The stock forecast. Kind: 0 by day, 1 by week (Monday to Sunday,
// labelled by the Sunday), 2 by month. The first period is the overdue one, then the planning day, then
// the periods up to the first day of the third month after it.
struct Period {
    QString Label;
    QDate Begin, End;
};
QList<Period> ForecastPeriods(const QDate& PlanDate, int Kind);

// The goods' key by code and/or name (both given: both must match); empty
// when none.
QString ResolveGoodsNo(Connection& c, const QString& Code, const QString& Name);

// The opening row of the goods' planning rows: IsZhengHe 1 the confirmed
// ones, 0 the trial rows of run RunKey.
struct Opening {
    bool Found = false;
    QString Model, BaseUnit;
    QDateTime WorkDate;
    double Quantity = 0;
    double MinStorage = 0;
    bool IsSafe = false;
};
Opening ReadOpening(Connection& c, const QString& GoodsNo, int IsZhengHe, const QString& RunKey);

struct ForecastRow {
    QString Label;
    double OrderNeedQty = 0, OtherNeedQty = 0, PlanReciveQty = 0, SCQty = 0, TuiSuanQty = 0;
};
// Every period's sums in one statement, the stock carried from each period
// into the next.
QList<ForecastRow> Forecast(Connection& c, const QString& GoodsNo, double OpeningQty, const QList<Period>& Periods,
                            int IsZhengHe, const QString& RunKey);
// The goods' planning rows except the opening one, as receipts and issues.
void OpenPlanMovements(Connection& c, DataSet& Detail, const QString& GoodsNo, int IsZhengHe, const QString& RunKey);

} // namespace demand

#pragma once
// The recalculation of every goods' cost price, without widgets.
#include <functional>

class Connection;

namespace CostRecalc {
// The statements in their order (P_RecalcCostPrice's steps) and how far
// each advances the progress: 100 in all.
struct Step {
    int number;
    int progress;
};
const Step* steps(int& count);

// Runs every step in one transaction on db, telling Progress after each how
// far it came; run again when it met another workstation (RetryOnConflict).
// Throws the database error of a failed step, after which nothing has
// changed.
void Run(Connection& db, const std::function<void(int steps)>& Progress = {});
} // namespace CostRecalc

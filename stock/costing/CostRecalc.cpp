#include "stock/costing/CostRecalc.h"
#include "platform/db/Connection.h"
#include <iterator>

namespace CostRecalc {

const Step* steps(int& count)
{
    // Goods, stock costs, stock values, retail lines' and deliveries' cost
    // prices, then their values and the deliveries' totals.
    static const Step all[] = {{1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {7, 20}, {8, 20}};
    count = int(std::size(all));
    return all;
}

void Run(Connection& db, const std::function<void(int)>& Progress)
{
    int count = 0;
    const Step* all = steps(count);
    // A run that met another workstation starts again from its first step;
    // the progress counts each step once.
    int reported = 0;
    RetryOnConflict(db, [&] {
        Transaction t(db);
        for (int i = 0; i < count; ++i) {
            db.scalar(QStringLiteral("SELECT P_RecalcCostPrice(CAST(? AS integer))"), {all[i].number});
            if (Progress && i >= reported) {
                Progress(all[i].progress);
                reported = i + 1;
            }
        }
        t.commit();
    });
}

} // namespace CostRecalc

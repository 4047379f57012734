#include "tests/support/PostingTable.h"
#include <gtest/gtest.h>
#include <cmath>

namespace {
std::vector<double> readAll(Connection& conn, const std::vector<PostingBalance>& balances)
{
    std::vector<double> v;
    v.reserve(balances.size());
    for (const PostingBalance& b : balances)
        v.push_back(conn.scalar(b.sql, b.params).toDouble());
    return v;
}
} // namespace

void RunPostingTable(Connection& conn, const std::vector<PostingBalance>& balances, const std::vector<PostingRow>& rows)
{
    for (const PostingRow& row : rows) {
        SCOPED_TRACE(row.label.toStdString());
        for (const auto& [name, _] : row.moves) {
            bool known = false;
            for (const PostingBalance& b : balances)
                known = known || b.name == name;
            if (!known)
                ADD_FAILURE() << "no balance named " << name.toStdString();
        }
        const std::vector<double> before = readAll(conn, balances);
        row.operation();
        const std::vector<double> after = readAll(conn, balances);
        for (size_t i = 0; i < balances.size(); ++i) {
            const auto it = row.moves.find(balances[i].name);
            const double expected = it == row.moves.end() ? 0.0 : it->second;
            const double moved = after[i] - before[i];
            EXPECT_LT(std::fabs(moved - expected), 1e-4)
                << balances[i].name.toStdString() << " moved " << moved << ", expected " << expected;
        }
    }
}

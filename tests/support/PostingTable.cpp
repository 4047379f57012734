/*
 * Reads every balance query before the first row and after each row, and compares each difference
 * with the row's expected move. With the books checked, it also compares CheckBooks() gaps before
 * and after, so a row may neither open nor close a gap. What one row leaves is the next row's
 * starting state, so each state is read once.
 */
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
// Kind "stock", KeyNo "A1" and StoreNo "01" give "stock A1@01"; with a null StoreNo the name is
// just "stock A1".
QString gapName(const DbResult& r)
{
    QString name = r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
    if (!r.value(2).isNull())
        name += QLatin1Char('@') + r.value(2).toString();
    return name;
}

// Walks the union of names; a name missing on one side counts as 0, so a gap that appears or
// vanishes is reported as a change.
void expectSameGaps(const std::map<QString, double>& before, const std::map<QString, double>& after)
{
    std::map<QString, double> all = before;
    all.insert(after.begin(), after.end());
    for (const auto& [name, _] : all) {
        const auto b = before.find(name), a = after.find(name);
        const double was = b == before.end() ? 0.0 : b->second, now = a == after.end() ? 0.0 : a->second;
        EXPECT_LT(std::fabs(now - was), 1e-4)
            << "books: " << name.toStdString() << " is off its documents by " << now << " (was " << was << ")";
    }
}
} // namespace

std::map<QString, double> BooksGaps(Connection& conn)
{
    std::map<QString, double> gaps;
    // Only the rows CheckBooks() returns are kept; two rows with the same name keep the later gap.
    DbResult r = conn.select(QStringLiteral("SELECT Kind, KeyNo, StoreNo, Booked - Moved FROM CheckBooks()"));
    while (r.next())
        gaps[gapName(r)] = r.value(3).toDouble();
    return gaps;
}

QString BooksBreaks(Connection& conn)
{
    QStringList lines;
    DbResult r = conn.select(QStringLiteral("SELECT Kind, KeyNo, StoreNo, Booked, Moved FROM CheckBooks()"));
    while (r.next())
        lines << QStringLiteral("%1 booked %2, documents %3").arg(gapName(r), r.value(3).toString(), r.value(4).toString());
    return lines.join(QLatin1Char('\n'));
}

void RunPostingTable(Connection& conn, const std::vector<PostingBalance>& balances, const std::vector<PostingRow>& rows,
                     Books books)
{
    // What a row leaves is what the next one starts from: each state is
    // read once (the books check plans a large query in each new set).
    std::vector<double> before;
    std::map<QString, double> gapsBefore;
    bool read = false;
    for (const PostingRow& row : rows) {
        SCOPED_TRACE(row.label.toStdString());
        // An unknown name fails the test, but the row still runs and that move is never compared.
        for (const auto& [name, _] : row.moves) {
            bool known = false;
            for (const PostingBalance& b : balances)
                known = known || b.name == name;
            if (!known)
                ADD_FAILURE() << "no balance named " << name.toStdString();
        }
        // The first state is read just before the first operation, so with no rows nothing is read
        // at all.
        if (!read) {
            before = readAll(conn, balances);
            if (books == Books::Checked)
                gapsBefore = BooksGaps(conn);
            read = true;
        }
        row.operation();
        const std::vector<double> after = readAll(conn, balances);
        std::map<QString, double> gapsAfter;
        if (books == Books::Checked) {
            gapsAfter = BooksGaps(conn);
            expectSameGaps(gapsBefore, gapsAfter);
        }
        for (size_t i = 0; i < balances.size(); ++i) {
            const auto it = row.moves.find(balances[i].name);
            // A balance the row does not name must not move: its expected change is 0.
            const double expected = it == row.moves.end() ? 0.0 : it->second;
            const double moved = after[i] - before[i];
            EXPECT_LT(std::fabs(moved - expected), 1e-4)
                << balances[i].name.toStdString() << " moved " << moved << ", expected " << expected;
        }
        before = after;
        gapsBefore = std::move(gapsAfter);
    }
}

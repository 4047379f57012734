#pragma once
// Posting rules as tables: one row per document kind and operation, one
// column per balance it moves. Each balance is a scalar query read before
// and after the row's operation; the row names the moves it expects and
// every balance it leaves out must stay as it was.
#include "platform/db/Connection.h"
#include <QString>
#include <QVariantList>
#include <functional>
#include <map>
#include <vector>

struct PostingBalance {
    QString name;       // column title, e.g. "stock A1@01"
    QString sql;        // one number (null reads as 0)
    QVariantList params = {};
};

struct PostingRow {
    QString label;                       // e.g. "purchase receipt / audit"
    std::function<void()> operation;
    std::map<QString, double> moves;     // balance name -> expected change
};

// Where the books disagree with their documents: CheckBooks() of an account
// set, one entry per balance, "Kind KeyNo@StoreNo" -> booked less moved.
std::map<QString, double> BooksGaps(Connection& conn);
// The rows CheckBooks() returns, one line each (empty: the books agree).
QString BooksBreaks(Connection& conn);

// Whether a table also holds each row to the books check: a row may not
// change any gap between a balance and its documents (a fixture may start
// with gaps of its own).
enum class Books { Checked, Unchecked };

// Runs the rows in order on conn, each against the state the previous left;
// reports every balance that moved otherwise than expected (to 1e-4) and,
// with the books checked, every gap the row opened or closed.
void RunPostingTable(Connection& conn, const std::vector<PostingBalance>& balances, const std::vector<PostingRow>& rows,
                     Books books = Books::Checked);

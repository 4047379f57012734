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

// Runs the rows in order on conn, each against the state the previous left;
// reports every balance that moved otherwise than expected (to 1e-4).
void RunPostingTable(Connection& conn, const std::vector<PostingBalance>& balances, const std::vector<PostingRow>& rows);

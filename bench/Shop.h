#pragma once
// The shop the benchmarks of paths users wait on run on; the hand-written
// SQL each is measured against is read by BaselinesOf (Baselines.h).
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <string>

class Connection;

// What a benchmark needs besides the shop's base (bench/shop/base.sql:
// 20,000 goods in 2 warehouses, partners, salesmen, cash and bank): a year
// of 1,000,000 stock movement lines for the ledgers (ledger.sql), a year of
// 200,000 cash and bank movements (cash.sql).
enum ShopPart { ShopBase = 0, ShopStockYear = 1, ShopCashYear = 2 };

// Runs the benchmarks named on the command line against an account set
// holding the shop (see RunOnAccountSet; the stock's book made for the year
// of movements, and not kept at all with HV_BENCH_NO_BOOK set), twice: first with its tables never
// analyzed, as a set just filled, then analyzed, as autovacuum leaves a
// shop in use. fill adds the benchmark's own rows before the first pass;
// autovacuum stays off throughout, so the first pass is not analyzed
// behind its back.
int RunOnShop(int argc, char** argv, const QString& database, int parts, const std::function<void(Connection& db)>& fill);

// The pass running: "never analyzed" or "analyzed".
std::string ShopPass();

// The rows of a statement on the data module's connection, in its order,
// each as its values' texts joined by "|" (null as "<null>").
QStringList RowsOf(const QString& sql);

// Whether the program's rows and the hand-written ones (of the script
// named by, when given) are the same; prints the verdict, and the first
// difference when they are not.
bool SameRows(const char* what, const QStringList& program, const QStringList& handWritten, const std::string& by = {});

// The stock's book up to now (its last row's number), and the rows booked
// since such a mark, by content (the moment each was written and its
// number left out): what a step left in the book, which a baseline must
// leave too. note, when given, is the SQL of the number the rows' OrderNo
// is compared with in place of being shown (a generated note's, which each
// step draws anew).
qint64 BookMark();
QStringList BookedSince(qint64 mark, const QString& note = QString());

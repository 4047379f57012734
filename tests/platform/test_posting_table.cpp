// The posting-table runner the document tests use: it must catch a balance
// that moved wrongly, one that moved without being expected, and a row that
// moved a balance away from (or towards) what its documents add up to.
#include "platform/db/DefaultConnection.h"
#include "tests/support/PostingTable.h"
#include "tests/support/TestServer.h"
#include <gtest/gtest-spi.h>

class PostingTableRunner : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Db().execScript("CREATE TABLE pt_stock (goods citext PRIMARY KEY, qty numeric(18,4));"
                        "INSERT INTO pt_stock VALUES ('A', 0), ('B', 0)");
    }
    std::vector<PostingBalance> balances() const
    {
        return {{"A", "SELECT qty FROM pt_stock WHERE goods = 'A'"},
                {"B", "SELECT qty FROM pt_stock WHERE goods = ?", {QString("B")}}};
    }
    static std::function<void()> add(const char* goods, double qty)
    {
        return [=] { Db().exec("UPDATE pt_stock SET qty = qty + ? WHERE goods = ?", {qty, QString(goods)}); };
    }
};

TEST_F(PostingTableRunner, PassesRowsThatMoveWhatTheyNameAndFailsTheOthers)
{
    const Books off = Books::Unchecked;
    RunPostingTable(Db(), balances(), {{"receipt", add("A", 5), {{"A", 5}}}, {"delivery", add("A", -2.5), {{"A", -2.5}}}},
                    off);
    EXPECT_NONFATAL_FAILURE(RunPostingTable(Db(), balances(), {{"wrong amount", add("A", 1), {{"A", 2}}}}, off),
                            "A moved 1");
    EXPECT_NONFATAL_FAILURE(RunPostingTable(Db(), balances(), {{"unexpected", add("B", 1), {}}}, off), "B moved 1");
    EXPECT_NONFATAL_FAILURE(RunPostingTable(Db(), balances(), {{"typo", add("A", 0), {{"C", 0}}}}, off),
                            "no balance named C");
}

// The books of a stand-in set: the stock as booked against its movements,
// read through a CheckBooks() of the account sets' shape.
TEST_F(PostingTableRunner, HoldsEveryRowToTheBooks)
{
    Db().execScript(
        "CREATE TABLE pt_move (goods citext, qty numeric(18,4));"
        "CREATE FUNCTION CheckBooks() RETURNS TABLE (Kind citext, KeyNo citext, StoreNo citext, Booked numeric, "
        "Moved numeric) LANGUAGE sql AS $$ SELECT 'pt_stock.qty'::citext, s.goods, 'K1'::citext, s.qty, "
        "coalesce((SELECT sum(m.qty) FROM pt_move m WHERE m.goods = s.goods), 0) FROM pt_stock s "
        "WHERE s.qty <> coalesce((SELECT sum(m.qty) FROM pt_move m WHERE m.goods = s.goods), 0) $$;"
        "UPDATE pt_stock SET qty = 7 WHERE goods = 'B'"); // a fixture's stock without documents
    const auto posted = [](const char* goods, double qty) {
        return [=] {
            Db().exec("INSERT INTO pt_move VALUES (?, ?)", {QString(goods), qty});
            Db().exec("UPDATE pt_stock SET qty = qty + ? WHERE goods = ?", {qty, QString(goods)});
        };
    };
    EXPECT_EQ(BooksBreaks(Db()), "pt_stock.qty B@K1 booked 7, documents 0");
    RunPostingTable(Db(), balances(), {{"posted", posted("A", 5), {{"A", 5}}}, {"posted onto a gap", posted("B", 1), {{"B", 1}}}});
    EXPECT_NONFATAL_FAILURE(RunPostingTable(Db(), balances(), {{"balance only", add("A", 1), {{"A", 1}}}}),
                            "books: pt_stock.qty A@K1 is off its documents by 1 (was 0)");
    EXPECT_NONFATAL_FAILURE(RunPostingTable(Db(), balances(), {{"gap closed", add("B", -7), {{"B", -7}}}}),
                            "books: pt_stock.qty B@K1 is off its documents by 0 (was 7)");
}

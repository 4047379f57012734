// The posting-table runner the document tests use: it must catch a balance
// that moved wrongly and one that moved without being expected.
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
    RunPostingTable(Db(), balances(), {{"receipt", add("A", 5), {{"A", 5}}}, {"delivery", add("A", -2.5), {{"A", -2.5}}}});
    EXPECT_NONFATAL_FAILURE(RunPostingTable(Db(), balances(), {{"wrong amount", add("A", 1), {{"A", 2}}}}), "A moved 1");
    EXPECT_NONFATAL_FAILURE(RunPostingTable(Db(), balances(), {{"unexpected", add("B", 1), {}}}), "B moved 1");
    EXPECT_NONFATAL_FAILURE(RunPostingTable(Db(), balances(), {{"typo", add("A", 0), {{"C", 0}}}}), "no balance named C");
}

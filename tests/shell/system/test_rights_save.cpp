// The rights save against a second workstation: it waits for the
// operator's row and writes nothing for an operator deleted meanwhile.
#include "shell/system/OperatorRules.h"
#include "tests/shell/system/SystemFixture.h"
#include <thread>

using RightsSave = SystemTest;

TEST_F(RightsSave, ASaveWaitsForTheOperatorsRowAndWritesNothingWhenHeWasDeleted)
{
    const int backend = Db().backendPid();
    QString error;
    Connection other(QStringLiteral("other"));
    ASSERT_TRUE(other.open(testserver::params(dbName), &error)) << error.toStdString();
    other.begin();
    ASSERT_TRUE(other.select("SELECT 1 FROM JBUser WHERE UserNo = '1111000002' FOR UPDATE").next());
    // The other workstation deletes the operator once this save waits for him.
    std::thread deleter([&] {
        for (int i = 0; i < 500; ++i) {
            if (other.select("SELECT 1 FROM pg_stat_activity WHERE pid = ? AND wait_event_type = 'Lock'", {backend})
                    .next())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        other.exec("DELETE FROM XTOPRight WHERE UserNo = '1111000002'");
        other.exec("DELETE FROM JBUser WHERE UserNo = '1111000002'");
        other.commit();
    });
    const bool saved = SaveOperatorRights("1111000002", {100, 101}, {1, 2});
    deleter.join();
    EXPECT_FALSE(saved);
    EXPECT_EQ(rows("SELECT count(*) FROM XTOPRight"), "0");
    EXPECT_FALSE(Db().inTransaction());

    // A saved set replaces what each listed module held, and only that.
    Db().exec("INSERT INTO XTOPRight VALUES ('1111000003', 100, 5), ('1111000003', 102, 1)");
    EXPECT_TRUE(SaveOperatorRights("1111000003", {100, 101}, {1, 3}));
    EXPECT_EQ(rows("SELECT ModuleId, RightTypeNo FROM XTOPRight ORDER BY 1, 2"), "100,1|100,3|101,1|101,3|102,1");
}

// Share and move runs of two workstations at the same moment, each on its
// own session: overlapping runs queue on their common clients (no deadlock
// reaches a clerk), and of two moves of one client only the first passes it
// on; the other is told the client is no longer the giver's, as is a share
// of a client moved away first. A share or move window left open while
// another workstation moves its client refuses that client by name. The
// books agree afterwards.
#include "platform/db/DefaultConnection.h"
#include "platform/grid/DBGrid.h"
#include "records/crm/ShareMove.h"
#include "records/crm/ShareMoveRules.h"
#include "tests/records/crm/crm_fixture.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingTable.h"
#include "tests/support/UnAuditRace.h"
#include <QPointer>
#include <atomic>
#include <thread>

namespace {

const QHash<QString, QString> kNames{{"7", "张三"}, {"8", "李四"}, {"10", "孙七"}};

struct RunSpec {
    QStringList clients; // in the order of the window's list
    QStringList targets;
    bool move;
    const char* acting = "7";
};

struct Outcome {
    QString rights;             // "ClientNo=OperatorRight" of every client
    QStringList refusedA, refusedB;
    int logRows;
    bool operator==(const Outcome& o) const
    {
        return rights == o.rights && refusedA == o.refusedA && refusedB == o.refusedB && logRows == o.logRows;
    }
};

std::ostream& operator<<(std::ostream& s, const Outcome& o)
{
    return s << o.rights.toStdString() << " refused A [" << o.refusedA.join(',').toStdString() << "] B ["
             << o.refusedB.join(',').toStdString() << "] log " << o.logRows;
}

class ShareMoveRaceTest : public CrmWindowTest {
protected:
    void SetUp() override
    {
        CrmWindowTest::SetUp();
        Db().execScript(R"SQL(
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag, StopFlag) VALUES ('10', 'xsy3', '孙七', 0, 0);
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, OperatorRight) VALUES
                ('C1', '0001', '甲公司', 'P7P'), ('C2', '0002', '乙公司', 'P7P'), ('C3', '0003', '丙公司', 'P7P'),
                ('C4', '0004', '丁公司', NULL);
        )SQL");
    }

    // The tokens of the clients as both windows read them.
    static QHash<QString, QVariant> seen()
    {
        QHash<QString, QVariant> out;
        DataSet ds;
        ds.open("SELECT ClientNo, OperatorRight FROM JBClient");
        for (int r = 0; r < ds.recordCount(); ++r)
            out.insert(ds.valueAt(r, 0).toString(), ds.valueAt(r, 1));
        return out;
    }

    // One run on the calling thread's default connection.
    static QStringList run(const RunSpec& r, const QHash<QString, QVariant>& Seen)
    {
        QList<ChosenClient> clients;
        for (const QString& c : r.clients)
            clients.append({c, Seen.value(c)});
        QList<TargetOperator> targets;
        for (const QString& t : r.targets)
            targets.append({t, kNames.value(t)});
        return ChangeClientOperators(clients, targets, "原因", r.move, r.acting, kNames.value(r.acting));
    }

    static QString rights()
    {
        return rows("SELECT ClientNo || '=' || coalesce(OperatorRight, '<null>') FROM JBClient ORDER BY ClientNo")
            .join(',');
    }
};

} // namespace

// Two runs start while a third session holds what both need first (the
// change log, or the one client both move), A queued first; let go, they
// meet on their common clients. Each ends as if one had run after the other.
TEST_F(ShareMoveRaceTest, OverlappingRunsQueueAndAClientGetsOneHolder)
{
    const char* log = "LOCK TABLE KHOPChange IN SHARE ROW EXCLUSIVE MODE";
    struct Case {
        const char* name;
        RunSpec a, b;
        const char* holder;
        std::vector<Outcome> either; // a first, b first
    } cases[] = {
        {"overlapping shares",
         {{"C1", "C2"}, {"8"}, false},
         {{"C2", "C3"}, {"10"}, false},
         log,
         {{"C1=P7PP8P,C2=P7PP8PP10P,C3=P7PP10P,C4=<null>", {}, {}, 4},
          {"C1=P7PP8P,C2=P7PP10PP8P,C3=P7PP10P,C4=<null>", {}, {}, 4}}},
        {"shares listed in opposite orders",
         {{"C2", "C1"}, {"8"}, false},
         {{"C1", "C2"}, {"10"}, false},
         log,
         {{"C1=P7PP8PP10P,C2=P7PP8PP10P,C3=P7P,C4=<null>", {}, {}, 4},
          {"C1=P7PP10PP8P,C2=P7PP10PP8P,C3=P7P,C4=<null>", {}, {}, 4}}},
        {"overlapping moves",
         {{"C1", "C2"}, {"8"}, true},
         {{"C2", "C3"}, {"10"}, true},
         log,
         {{"C1=P8P,C2=P8P,C3=P10P,C4=<null>", {}, {"0002 乙公司"}, 3},
          {"C1=P8P,C2=P10P,C3=P10P,C4=<null>", {"0002 乙公司"}, {}, 3}}},
        {"two moves of one client",
         {{"C1"}, {"8"}, true},
         {{"C1"}, {"10"}, true},
         "SELECT 1 FROM JBClient WHERE ClientNo = 'C1' FOR UPDATE",
         {{"C1=P8P,C2=P7P,C3=P7P,C4=<null>", {}, {"0001 甲公司"}, 1},
          {"C1=P10P,C2=P7P,C3=P7P,C4=<null>", {"0001 甲公司"}, {}, 1}}},
        {"two moves of a client everyone saw",
         {{"C4"}, {"8"}, true},
         {{"C4"}, {"10"}, true},
         "SELECT 1 FROM JBClient WHERE ClientNo = 'C4' FOR UPDATE",
         {{"C1=P7P,C2=P7P,C3=P7P,C4=P8P", {}, {"0004 丁公司"}, 1},
          {"C1=P7P,C2=P7P,C3=P7P,C4=P10P", {"0004 丁公司"}, {}, 1}}},
        // Shared first, the client goes on to the mover's target beside the
        // one it was shared with; moved first, it is no longer the sharer's.
        {"a move and a share of one client",
         {{"C1", "C2"}, {"8"}, true},
         {{"C1", "C3"}, {"10"}, false},
         "SELECT 1 FROM JBClient WHERE ClientNo = 'C1' FOR UPDATE",
         {{"C1=P8P,C2=P8P,C3=P7PP10P,C4=<null>", {}, {"0001 甲公司"}, 3},
          {"C1=P10PP8P,C2=P8P,C3=P7PP10P,C4=<null>", {}, {}, 4}}},
        {"a move and a share of a client everyone saw",
         {{"C4"}, {"8"}, true},
         {{"C4"}, {"10"}, false},
         "SELECT 1 FROM JBClient WHERE ClientNo = 'C4' FOR UPDATE",
         {{"C1=P7P,C2=P7P,C3=P7P,C4=P8P", {}, {"0004 丁公司"}, 1},
          {"C1=P7P,C2=P7P,C3=P7P,C4=P8P", {}, {}, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().execScript("UPDATE JBClient SET OperatorRight = CASE WHEN ClientNo = 'C4' THEN NULL ELSE 'P7P' END; "
                        "DELETE FROM KHOPChange;");
        const QHash<QString, QVariant> before = seen();
        OtherSession holder(dbName, [&](Connection& h) { h.exec(QString::fromUtf8(c.holder)); },
                            OtherSession::End::Rollback, 2);
        QStringList refused[2];
        QString error[2];
        auto workstation = [&](int i, const RunSpec& r) {
            return std::thread([&, i] {
                Connection own(i == 0 ? "workstation-a" : "workstation-b");
                if (!own.open(testserver::params(dbName))) {
                    error[i] = "no session";
                    return;
                }
                ThreadConnection use(own);
                try {
                    refused[i] = run(r, before);
                } catch (const DbError& e) {
                    error[i] = e.message();
                }
            });
        };
        // A queues first, then B: the order in which they are let go.
        std::thread a = workstation(0, c.a);
        WaitForLockWaiters(dbName, 1, "watch-a");
        std::thread b = workstation(1, c.b);
        a.join();
        b.join();
        holder.release();
        EXPECT_EQ(error[0], "");
        EXPECT_EQ(error[1], "");
        const Outcome got{rights(), refused[0], refused[1], rows("SELECT count(*) FROM KHOPChange").value(0).toInt()};
        EXPECT_TRUE(got == c.either[0] || got == c.either[1]) << got;
        EXPECT_EQ(BooksBreaks(Db()), "");
    }
}

// The clerk's share or move window was read before another workstation
// moved one of his ticked clients away from him: that client is named and
// stays with its new holder alone; the other ticked client goes on.
TEST_F(ShareMoveRaceTest, AStaleWindowRefusesTheClientMovedMeanwhile)
{
    struct Case {
        const char* name;
        const char* item;
        bool english;
        QStringList told;
        const char* rights;
    } cases[] = {
        {"move", "NKHMoveClient", false,
         {"确实要转移客户资料？", "转移资料完毕\n以下客户已不再属于张三，未转移：\n0001 甲公司"},
         "C1=P10P,C2=P7P,C3=P8P,C4=<null>"},
        {"share", "NKHShareClient", false, {"共享完毕\n以下客户已不再属于张三，未共享：\n0001 甲公司"},
         "C1=P10P,C2=P7P,C3=P7PP8P,C4=<null>"},
        {"share in the English build", "NKHShareClient", true,
         {"Sharing the data has succeeded!\nThese clients are no longer 张三's and were not shared:\n0001 甲公司"},
         "C1=P10P,C2=P7P,C3=P7PP8P,C4=<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build::setEnglish(c.english);
        Db().execScript("UPDATE JBClient SET OperatorRight = CASE WHEN ClientNo = 'C4' THEN NULL ELSE 'P7P' END; "
                        "DELETE FROM KHOPChange;");
        login("7", "xsy1", "张三");
        auto* w = openMenu<TfrmShareMoveClient>(c.item);
        ASSERT_NE(w, nullptr);
        for (const char* code : {"0001", "0003"})
            ASSERT_TRUE(clickCell(w->dbgClient, rowWith(w->dbgClient, "ClientCode", code), "SelectFlag"));
        clickButton(w, "suibtNext");
        doubleClickRow(w->dbgOperator, rowWith(w->dbgOperator, "UserName", "李四"));

        // Another workstation moves 0001 to 孙七 meanwhile.
        QString otherError;
        std::thread other([&] {
            Connection own("other");
            if (!own.open(testserver::params(dbName)))
                return;
            ThreadConnection use(own);
            try {
                run({{"C1"}, {"10"}, true}, {{"C1", "P7P"}});
            } catch (const DbError& e) {
                otherError = e.message();
            }
        });
        other.join();
        ASSERT_EQ(otherError, "");

        prompts->clear();
        clickButton(w, "suibtFinish");
        EXPECT_EQ(prompts->texts(), c.told);
        EXPECT_EQ(rights(), c.rights);
        EXPECT_EQ(rows("SELECT ClientNo, OldOpName, NewOpName FROM KHOPChange ORDER BY KHOPChangeNo"),
                  (QStringList{"C1,张三,孙七", "C3,张三,李四"}));
        EXPECT_EQ(BooksBreaks(Db()), "");
        // The finished window closes itself before the next case opens its own.
        QPointer<QWidget> finished(w);
        runEventsUntil([&] { return finished.isNull(); }, 5000);
        ASSERT_TRUE(finished.isNull());
    }
}

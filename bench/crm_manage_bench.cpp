// The client management window over 20,000 clients, each with a contact
// person, contact records, a sale chance with lines, a visit and a change
// log row: opening it (list, tree, columns, first tab, first paint; target
// under 300 ms) and moving to another client with each of the eight tabs
// read for it (target under 50 ms).
// Runs its own throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/grid/DBGrid.h"
#include "records/crm/ClientManage.h"
#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

// Each of the 20,000 clients gets a type T1 to T20 (i % 20 + 1), one contact person, three contact
// records on consecutive days, one sale chance with one line over 50 goods, one visit and one
// change row, so every tab has rows for any client.
void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('101', 'boss', '李四', 1), ('7', 'xsy', '张三', 0);
        INSERT INTO JBClientType (TypeNo, TypeCode, TypeName, ParentNo, AutoCode)
        SELECT 'T' || i, lpad(i::text, 3, '0'), '区域' || i, '0', 'T' || i FROM generate_series(1, 20) i;
        INSERT INTO KHContactMeans VALUES ('M1', '电话', NULL);
        INSERT INTO KHContactKind VALUES ('K1', '报价', NULL);
        INSERT INTO KHBChanceLevel VALUES ('L1', '高', NULL);
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) SELECT 'G' || i, lpad(i::text, 5, '0'), '商品' || i
        FROM generate_series(1, 50) i;
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName, TypeNo, OperatorRight)
        SELECT 'C' || i, lpad(i::text, 6, '0'), '客户' || i, 'T' || (i % 20 + 1), 'P7P'
        FROM generate_series(1, 20000) i;
        INSERT INTO KHContactMan (LinkManNo, ClientNo, LinkManCode, LinkManName)
        SELECT 'L' || i, 'C' || i, '01', '联系人' || i FROM generate_series(1, 20000) i;
        INSERT INTO KHContact (ContactNo, ClientNo, ContactDate, CMeansNo, CKindNo, Content, LinkManNo)
        SELECT 'K' || i || '-' || j, 'C' || i, TIMESTAMP '2024-01-01' + j * INTERVAL '1 day', 'M1', 'K1', '联系', 'L' || i
        FROM generate_series(1, 20000) i, generate_series(1, 3) j;
        INSERT INTO KHSaleChance (SaleChanceNo, ClientNo, Theme, ChanceLevelNo, LinkManNo)
        SELECT 'S' || i, 'C' || i, '机会', 'L1', 'L' || i FROM generate_series(1, 20000) i;
        INSERT INTO KHSaleChanceDetail (SaleChanceNo, GoodsNo, Quantity)
        SELECT 'S' || i, 'G' || (i % 50 + 1), 1 FROM generate_series(1, 20000) i;
        INSERT INTO KHInterview (InteviewNo, ClientNo, InterviewContent, UserNo, LinkManNo)
        SELECT 'I' || i, 'C' || i, '回访', '101', 'L' || i FROM generate_series(1, 20000) i;
        INSERT INTO KHOPChange (KHOPChangeNo, ClientNo, ChangeType) SELECT 'O' || i, 'C' || i, '共享'
        FROM generate_series(1, 20000) i;
        ANALYZE;
    )"));
}

TfrmClientManage* openWindow()
{
    auto* w = qobject_cast<TfrmClientManage*>(WindowCatalogue::create(QStringLiteral("frmClientManage")));
    w->resize(1200, 760);
    w->show();
    // Grabbing the window forces its first paint, so the opening time includes painting and not
    // just construction.
    w->grab();
    return w;
}

void BM_ClientManageOpens(benchmark::State& state)
{
    // Only the open is timed; reading the count, closing and deleting run paused.
    for (auto _ : state) {
        TfrmClientManage* w = openWindow();
        state.PauseTiming();
        state.counters["clients"] = w->dtsBaseData->recordCount();
        w->Close();
        // Posted deferred deletes are delivered so the closed window is really destroyed before
        // the next open, instead of windows piling up across iterations.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClientManageOpens)->Unit(benchmark::kMillisecond)->Iterations(10);

// A row change of the client list, then each of the eight tabs shown.
void BM_RowChangeReadsEightTabs(benchmark::State& state)
{
    TfrmClientManage* w = openWindow();
    int row = 0;
    for (auto _ : state) {
        // Steps through the list by 7,919 modulo the row count; with 20,000 rows that gives 7919,
        // 15838, 3757 and so on, so each iteration lands on a different client and never stays on
        // the current row.
        row = (row + 7919) % w->dtsBaseData->recordCount();
        w->dtsBaseData->setRecNo(row);
        // Each tab is made current and its grid's viewport grabbed, so the timing covers reading
        // that tab's rows and painting them.
        for (int i = 0; i < TfrmClientManage::TabCount; ++i) {
            w->pgcDetail->setCurrentIndex(i);
            w->dbgDetail[i]->viewport()->grab();
        }
        // Returning to the first tab makes every iteration start from the same tab.
        w->pgcDetail->setCurrentIndex(0);
    }
    w->Close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_RowChangeReadsEightTabs)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_crm_manage"), [](Connection& db) {
        fill(db);
        Ctx.CurUserNo = QStringLiteral("101");
        Ctx.CurUserCode = QStringLiteral("boss");
        Ctx.CurUserName = QStringLiteral("李四");
        Ctx.OrgDptNo = QStringLiteral("01");
        // Runs after the user fields are set, since it takes the current user's number and code,
        // and fills Ctx.ClientRightWhere.
        GetClientRightWhere(Ctx.CurUserNo, Ctx.CurUserCode, false, Ctx.ClientRightWhere);
    });
}

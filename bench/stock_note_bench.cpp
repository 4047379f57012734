// The purchase receipt with a 200-line settled note copied from an audited
// order: its audit (target under 200 ms) and its un-audit (likewise). Runs
// its own throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "stock/warehouse/CKJHOrder.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <benchmark/benchmark.h>

namespace {

// Seeds 200 goods with 100 each in warehouse S1, and an audited order JH01 with one line per goods
// (10 at price 5). Account A1 is later used as the receipt's settlement, and user 101 matches the
// Ctx fields set in main.
void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag)
        SELECT 'G' || lpad(g::text, 5, '0'), lpad(g::text, 5, '0'), '商品' || g, '个', 2, 0
        FROM generate_series(1, 200) g;
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', '01', '总仓', 0);
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT 'S1', GoodsNo, 100, 2, 200 FROM JBGoods;
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P1', '01', '五金厂');
        INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, Amount)
            VALUES ('A1', '9001', '现金', '21120015', 100000);
        INSERT INTO JHOrder (OrderNo, SupplierNo, StoreNo, CheckFlag, Amount) VALUES ('JH01', 'P1', 'S1', 1, 10000);
        INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, TaxRate, InStoreQty, UnitRate)
        SELECT 'JH01', g, 'G' || lpad(g::text, 5, '0'), 10, 5, 0, 0, 1 FROM generate_series(1, 200) g;
        INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('101', 'boss', '李四', 1);
    )"));
}

// A new settled receipt copied from the order, saved.
void saveNote(TfrmCKJHOrder& w)
{
    // Every call adds a new receipt. The main dataset is put into edit before RePayType is set,
    // then the order's lines are copied in and the receipt saved.
    w.bAdd->trigger();
    w.suiCmbInStoreType->setCurrentIndex(0);
    w.chkCollateMoney->setChecked(true);
    DataSet& m = *w.dtsMain;
    m.edit();
    m.setValue("RePayType", "A1");
    w.CopyFromSource("JH01");
    w.bSave->trigger();
}

void BM_AuditSettledReceipt(benchmark::State& state)
{
    TfrmCKJHOrder w;
    w.show();
    // The server object is started and stopped only around the timed action, so what it gathers
    // covers that action alone.
    ServerCpu server(state);
    for (auto _ : state) {
        // Saving is untimed, so only the audit is measured. The un-audit after it is untimed too.
        state.PauseTiming();
        saveNote(w);
        state.ResumeTiming();
        server.start();
        w.bCheck->trigger();
        server.stop();
        state.PauseTiming();
        w.bUnCheck->trigger();
        state.ResumeTiming();
    }
    // Fixed at the 200 lines of JH01 copied into each receipt.
    state.counters["lines"] = 200;
}
BENCHMARK(BM_AuditSettledReceipt)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_UnAuditSettledReceipt(benchmark::State& state)
{
    TfrmCKJHOrder w;
    w.show();
    ServerCpu server(state);
    for (auto _ : state) {
        state.PauseTiming();
        saveNote(w);
        // Here the audit is untimed setup and only the un-audit is measured.
        w.bCheck->trigger();
        state.ResumeTiming();
        server.start();
        w.bUnCheck->trigger();
        server.stop();
    }
    state.counters["lines"] = 200;
}
BENCHMARK(BM_UnAuditSettledReceipt)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_stock_note"), [](Connection& db) {
        fill(db);
        // Set after fill and before any benchmark opens the receipt window. The user fields match
        // the JBUser row fill inserts.
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        Ctx.CurUserNo = QStringLiteral("101");
        Ctx.CurUserCode = QStringLiteral("boss");
        Ctx.CurUserName = QStringLiteral("李四");
    });
}

// The opening-stock window with a 1,000-line note: saving it (target under
// 0.5 s) and auditing it into stock with its cost (under 1 s). Runs its own
// throwaway server with an account set from the template.
#include "bench/AccountSetBench.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "stock/warehouse/InitStoreGoods.h"
#include <QAction>
#include <benchmark/benchmark.h>

namespace {

// Each note gets 1,000 lines, one per goods row that fill inserts, so every GoodsNo the loop
// writes names an existing goods row.
const int kLines = 1000;

// Seeds goods 1111000001 to 1111001000 at cost 2, the one store 111101, current stock of 100 at
// cost 2 for goods below '1111000500' by string order (the first 499), and user 101, whom main
// makes the current user.
void fill(Connection& c)
{
    c.execScript(QStringLiteral(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag)
        SELECT '1111' || lpad(g::text, 6, '0'), lpad(g::text, 5, '0'), '商品' || g, '个', 2, 0
        FROM generate_series(1, 1000) g;
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('111101', '01', '总仓', 0);
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT '111101', GoodsNo, 100, 2, 200 FROM JBGoods WHERE GoodsNo < '1111000500';
        INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('101', 'boss', '李四', 1);
    )"));
}

// A new note in the window with every line filled, not yet saved.
void enterNote(TfrmInitStoreGoods& w)
{
    // Every call starts a new note with bAdd, so each iteration fills a note of its own.
    w.bAdd->trigger();
    DataSet& m = *w.dtsMain;
    m.edit();
    m.setValue("StoreNo", "111101");
    DataSet& d = *w.dtsDetail;
    // GoodsNo is the only field the loop writes that this list leaves out.
    DetachedChanges off(d, {"GoodsCode", "GoodsName", "Quantity", "CKPrice", "CKAmount"});
    for (int i = 0; i < kLines; ++i) {
        // Rows the new note already holds are reused and the rest are appended, so either way the
        // detail ends with exactly kLines rows.
        if (i < d.recordCount())
            d.setRecNo(i);
        else
            d.append();
        d.edit();
        // For i = 0, n is "00001" and the GoodsNo below is "1111" + "000001" = "1111000001",
        // matching fill's numbering.
        const QString n = QString::number(i + 1).rightJustified(5, '0');
        d.setValue("GoodsNo", "1111" + n.rightJustified(6, '0'));
        d.setValue("GoodsCode", n);
        d.setValue("GoodsName", "商品" + QString::number(i + 1));
        // Quantity 3 times CKPrice 2.5 gives the CKAmount of 7.5, so each line's figures agree.
        d.setValue("Quantity", 3);
        d.setValue("CKPrice", 2.5);
        d.setValue("CKAmount", 7.5);
        d.post();
    }
}

void BM_SaveNote(benchmark::State& state)
{
    TfrmInitStoreGoods w;
    w.show();
    for (auto _ : state) {
        // Entering the 1,000 lines is kept out of the measured time; only the save is timed.
        state.PauseTiming();
        enterNote(w);
        state.ResumeTiming();
        w.bSave->trigger();
    }
    // Done after the last save, before w is destroyed at the end of the function.
    w.bSave->setEnabled(false);
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_SaveNote)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AuditNote(benchmark::State& state)
{
    TfrmInitStoreGoods w;
    w.show();
    for (auto _ : state) {
        state.PauseTiming();
        enterNote(w);
        // The save also runs while timing is paused, so only the audit of a note that is already
        // saved is measured.
        w.bSave->trigger();
        state.ResumeTiming();
        w.bCheck->trigger();
    }
    state.counters["lines"] = kLines;
}
BENCHMARK(BM_AuditNote)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_init_store"), [](Connection& db) {
        fill(db);
        // The current user set here is the JBUser row that fill inserted.
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        Ctx.CurUserNo = QStringLiteral("101");
        Ctx.CurUserCode = QStringLiteral("boss");
        Ctx.CurUserName = QStringLiteral("李四");
    });
}

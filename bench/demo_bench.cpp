// Creating the demo books (target under 10 s): a new set from the template,
// the demo script and the audit of its documents in date order, then its
// removal. Runs its own throwaway server.
#include "bench/AccountSetBench.h"
#include "core/accountsets/AccountTemplate.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/OtherDb.h"
#include "shell/accounts/AccountSets.h"
#include <benchmark/benchmark.h>

namespace {

void BM_CreateDemoSet(benchmark::State& state)
{
    Connection& base = Db();
    for (auto _ : state) {
        CreateAccountSet(base, QStringLiteral("bench_demo_made"), AccountTemplate::Demo, [] { return true; });
        state.PauseTiming();
        OtherDb(base, QStringLiteral("postgres"))->execScript(QStringLiteral("DROP DATABASE bench_demo_made"));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateDemoSet)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunOnAccountSet(argc, argv, QStringLiteral("bench_demo"), [](Connection&) {});
}

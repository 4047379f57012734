// The launcher from its start to its window on the screen (goal: under
// 300 ms). Each run starts a fresh process of this program that shows the
// launcher's window and ends once the window is exposed; the baseline is the
// same process ending without any window.
#include "launcher/Chose.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

double runChild(const char* mode)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return -1;
    return t.nsecsElapsed() / 1e9;
}

void run(benchmark::State& state, const char* mode)
{
    for (auto _ : state) {
        const double s = runChild(mode);
        if (s < 0) {
            state.SkipWithError("the child process failed");
            return;
        }
        state.SetIterationTime(s);
    }
}

void BM_LauncherWindowShown(benchmark::State& state) { run(state, "--window"); }
void BM_BareProcessBaseline(benchmark::State& state) { run(state, "--bare"); }
BENCHMARK(BM_LauncherWindowShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareProcessBaseline)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool window = argc > 1 && std::strcmp(argv[1], "--window") == 0;
    if (window || (argc > 1 && std::strcmp(argv[1], "--bare") == 0)) {
        QApplication app(argc, argv);
        if (!window)
            return 0;
        TfrmChose w;
        w.show();
        QElapsedTimer t;
        t.start();
        while (!(w.windowHandle() && w.windowHandle()->isExposed()) && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return w.windowHandle() && w.windowHandle()->isExposed() ? 0 : 1;
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

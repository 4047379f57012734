// The main menu built with every item claimed by a window, and the
// navigation window (its 14 tile frames with their pictures) opened over it.
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "shell/main/GuidForm.h"
#include "shell/main/Main.h"
#include "shell/main/MenuTree.h"
#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace {

// A window for every item of the tree that no window of the program claims.
void claimEveryItem()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (const MenuEntry& e : MainMenuTree::entries())
        if (e.kind == MenuKind::Window && !WindowCatalogue::claimant(QString::fromLatin1(e.name)))
            WindowCatalogue::add(WindowClassInfo{e.name, "QWidget", e.mode, "", e.name,
                                                 [](QWidget* parent) { return new QWidget(parent); }});
    SetProgramFolder(QStringLiteral(HV_DIST_DIR "/CH"));
}

TfrmMain& mainWindow()
{
    claimEveryItem();
    static TfrmMain* main = new TfrmMain(); // the program's main window
    return *main;
}

void BM_MainMenuBuilds(benchmark::State& state)
{
    mainWindow();
    for (auto _ : state) {
        auto* w = new TfrmMain(); // its menu is built in its construction
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainMenuBuilds)->Unit(benchmark::kMillisecond);

void BM_NavigationWindowOpens(benchmark::State& state)
{
    mainWindow();
    for (auto _ : state) {
        auto* nav = new TfrmGuidForm();
        nav->resize(1030, 600);
        nav->show();
        QApplication::processEvents();
        state.PauseTiming();
        delete nav;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NavigationWindowOpens)->Unit(benchmark::kMillisecond);

} // namespace

// The first login of a new installation or of a new user (goal: under 2 s,
// about as long as a later login), from the click on "登录" to the main
// window shown, against a later login whose "Upgrade.dat" is already made.
// Each round starts as a new installation's first start does (untimed): the
// registry and the default set made anew by the program's own start-up, so
// the server holds the pages of a set just built, as it does at a real
// first login; the first login's round also runs from a folder of its own
// without "Upgrade.dat".
#include "bench/BenchServer.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/db/LocalServer.h"
#include "platform/db/Connection.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "shell/accounts/Upgrade.h"
#include "shell/accounts/UseAccount.h"
#include "shell/main/Main.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// No message may come up on the way: each would be a fault of the round.
class NoPrompts : public prompt::Handler {
public:
    QStringList texts;
    prompt::Answer ask(const prompt::Message& m) override
    {
        texts << m.text;
        return prompt::Answer::Yes;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
    QString directory(const QString&, const QString&) override { return {}; }
    std::optional<QColor> color(const QColor&) override { return {}; }
};

// A new installation's folder: the release's files, no "Upgrade.dat".
std::unique_ptr<QTemporaryDir> newInstall()
{
    auto dir = std::make_unique<QTemporaryDir>();
    const QString dist = QStringLiteral(HV_DIST_DIR "/CH");
    for (const char* f : {"Data", "account.mis", "Image", "Help", "PDAPrint"})
        QFile::link(dist + QLatin1Char('/') + QLatin1String(f), dir->filePath(QLatin1String(f)));
    QDir(dir->path()).mkdir(QStringLiteral("Temp"));
    return dir;
}

// The program's start-up on a server without registry and sets; the
// administrator logs in to the default set. Returns the seconds from the
// click on "登录" to the main window shown, or -1 when the start failed.
double startAndLogIn(NoPrompts& prompts)
{
    {
        Db().close();
        Connection admin(QStringLiteral("bench"));
        if (!admin.open(LocalServer::instance().params(QStringLiteral("postgres"))))
            return -1;
        for (const char* db : {"msdb", "vexo3"})
            admin.execScript(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(QLatin1String(db)));
    }
    Ctx = WorkingContext{};
    TfrmMain main;
    main.splashDelayMs = 0;
    QElapsedTimer clicked;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* use = qobject_cast<TfrmUseAccount*>(QApplication::activeModalWidget());
        if (!use || use->objectName() != QLatin1String("frmUseAccount"))
            return;
        if (use->pageControl->currentIndex() == 1)
            use->suiAcNext->click();
        if (use->pageControl->currentIndex() != 2)
            return;
        answer.stop();
        use->suicmbName->setCurrentIndex(use->suicmbName->findText(QStringLiteral("系统管理员")));
        use->suidbPassWord->clear();
        clicked.start();
        use->suibtLogin->click();
    });
    answer.start(20);
    if (!main.IniMain() || !clicked.isValid())
        return -1;
    main.setGeometry(0, 0, 1280, 800);
    main.show();
    QCoreApplication::processEvents();
    const double s = clicked.nsecsElapsed() / 1e9;
    return prompts.texts.isEmpty() ? s : -1;
}

void run(benchmark::State& state, bool first)
{
    NoPrompts prompts;
    prompt::install(&prompts);
    std::unique_ptr<QTemporaryDir> folder = newInstall();
    SetProgramFolder(folder->path());
    if (!first && startAndLogIn(prompts) < 0) { // the later logins' file, made once
        state.SkipWithError(qPrintable(QStringLiteral("the start failed: ") + prompts.texts.join(QLatin1Char('|'))));
        prompt::install(nullptr);
        return;
    }
    for (auto _ : state) {
        if (first) {
            folder = newInstall();
            SetProgramFolder(folder->path());
        }
        const double s = startAndLogIn(prompts);
        if (s < 0 || !QFile::exists(WrittenUpgradeFileName())) {
            state.SkipWithError(qPrintable(QStringLiteral("the start failed: ") + prompts.texts.join(QLatin1Char('|'))));
            break;
        }
        state.SetIterationTime(s);
    }
    prompt::install(nullptr);
}

void BM_FirstLogin(benchmark::State& state) { run(state, true); }
void BM_LaterLogin(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_FirstLogin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LaterLogin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Build::setEnglish(false);
    return WithThrowawayServer([&](LocalServer&) {
        new TDMFM(&app);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        Db().close();
        return 0;
    });
}

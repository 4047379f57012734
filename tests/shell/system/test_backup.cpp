// Backup and restore of the open account set through their windows.
#include "core/accountsets/DbOperations.h"
#include "core/windows/WindowCatalogue.h"
#include "shell/system/BackUp.h"
#include "shell/system/Maintenance.h"
#include "tests/shell/system/MaintenanceFixture.h"
#include "tests/support/PostingTable.h"
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {

class BackupTest : public MaintenanceTest {
protected:
    void SetUp() override
    {
        MaintenanceTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", dir.filePath("xdg").toLocal8Bit());
        Db().exec("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('200001', '01', '总仓')");
    }
    void TearDown() override
    {
        qunsetenv("XDG_DATA_HOME");
        MaintenanceTest::TearDown();
    }
    // Backs the set up through the window into path; true on success.
    bool backUp(const QString& path)
    {
        TfrmBackUp w;
        w.show();
        typeInto(w.edtPath, path);
        EXPECT_TRUE(click(w.btnBackUp));
        return prompts->shown("备份数据完成！");
    }
    // Restores path through the window, the warning answered Yes and
    // then the answers given; true when the program was told to end.
    // bar, when given, receives where the progress bar was left.
    bool restore(const QString& path, const std::vector<prompt::Answer>& then = {}, int* bar = nullptr)
    {
        TfrmDataBaseRestore w;
        w.show();
        bool ended = false;
        w.EndProgram = [&] { ended = true; };
        typeInto(w.edtPath, path);
        prompts->answer(prompt::Answer::Yes);
        for (prompt::Answer a : then)
            prompts->answer(a);
        EXPECT_TRUE(click(w.btnRestore));
        EXPECT_EQ(Db().databaseName(), dbName.toLower()); // always back on the set
        if (bar)
            *bar = w.ProgressBar1->value();
        return ended;
    }
    static QString stores() { return value("SELECT string_agg(StoreName, ',' ORDER BY StoreNo) FROM JBStore").toString(); }
    // A dump of a database that is no account set, in file of dir.
    void dumpAnotherDatabase(const char* file)
    {
        const QString plain = testserver::createPlainDatabase();
        {
            Connection p;
            ASSERT_TRUE(p.open(testserver::params(plain)));
            p.execScript("CREATE TABLE JBStore (StoreNo text, StoreName text); INSERT INTO JBStore VALUES ('9', '别人的');");
            ASSERT_TRUE(BackUpDataBase(p, plain, dir.filePath(file)));
        }
        testserver::dropDatabase(plain);
    }
    bool takesSessions() const
    {
        return OtherDb(Db(), "postgres")
            ->scalar("SELECT datallowconn FROM pg_database WHERE datname = ?", {dbName.toLower()})
            .toBool();
    }

    QTemporaryDir dir;
};

// Another workstation that, put off the set, connects again at once, and
// reads the set while it is on it, on a session and a thread of its own.
class ReconnectingStation {
public:
    explicit ReconnectingStation(const QString& db)
    {
        m_thread = std::thread([this, p = testserver::params(db)] {
            while (!m_stop) {
                Connection c("other-workstation");
                QString why;
                if (!c.open(p, &why)) {
                    if (why.contains("not currently accepting connections"))
                        ++refused;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    continue;
                }
                ++connects;
                try {
                    while (!m_stop) {
                        c.scalar("SELECT count(*) FROM JBStore");
                        on = true;
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    }
                } catch (const DbError&) {
                    on = false;
                    ++putOff;
                }
            }
        });
        while (connects == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~ReconnectingStation() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // Waits until the station reads the set again (5 s at most).
    bool readsAgain()
    {
        for (int i = 0; i < 2500 && !on; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return on;
    }
    std::atomic<int> connects{0}, refused{0}, putOff{0};
    std::atomic<bool> on{false};

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

TEST_F(BackupTest, ABackupRestoredBringsTheSetBackAndEndsTheProgram)
{
    // The save dialog's name gets ".dat" only when it lacks it.
    TfrmBackUp w;
    w.show();
    for (const char* chosen : {"a", "a.dat"}) {
        prompts->files(dir.filePath(chosen));
        ASSERT_TRUE(click(w.btnPath));
        EXPECT_EQ(w.edtPath->text(), dir.filePath("a.dat"));
    }
    ASSERT_TRUE(click(w.btnBackUp));
    ASSERT_TRUE(prompts->shown("备份数据完成！")) << prompts->texts().join("|").toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("a.dat")).isFile());
    EXPECT_FALSE(w.ProgressBar1->isVisible());

    Db().exec("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('200002', '02', '分仓')");
    Db().exec("UPDATE JBStore SET StoreName = 'O''Neil 仓' WHERE StoreNo = '200001'");
    prompts->clear();
    prompts->files(dir.filePath("a.dat"));
    TfrmDataBaseRestore r;
    r.show();
    ASSERT_TRUE(click(r.btnPath));
    EXPECT_EQ(r.edtPath->text(), dir.filePath("a.dat"));
    EXPECT_TRUE(restore(r.edtPath->text()));
    EXPECT_EQ(prompts->texts(), QStringList({"警告：恢复以前的数据将覆盖现有帐套的数据。\r确认要恢复数据吗？",
                                             "恢复数据完成,系统将自动退出，请重新登陆！"}));
    EXPECT_EQ(stores(), "总仓");
}

// Answers as scripted and notes, at each message, whether the main
// window's message polling runs.
class PollWatch : public ScriptedPrompts {
public:
    explicit PollWatch(QTimer* timer) : m_timer(timer) {}
    prompt::Answer ask(const prompt::Message& m) override
    {
        polling << m_timer->isActive();
        return ScriptedPrompts::ask(m);
    }
    QList<bool> polling;

private:
    QTimer* m_timer;
};

TEST_F(BackupTest, ARestoreStopsThePollingWhileItRunsAndStartsItAgain)
{
    ASSERT_TRUE(backUp(dir.filePath("own.dat")));
    QWidget main;
    auto* timer = new QTimer(&main);
    timer->setObjectName("Timer1");
    timer->start(60000);
    WindowCatalogue::setHost({&main, {}, {}});
    prompts.reset();
    auto* watch = new PollWatch(timer);
    prompts.reset(watch);
    struct Case {
        const char* file;
        bool otherWorkstation;
        QList<bool> polling; // at each message
    } cases[] = {
        // the warning before; the question about the other workstation,
        // asked with the connection already off the set, and the outcome
        // while the set is replaced
        {"own.dat", true, {true, false, false}},
        {"missing.dat", false, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        watch->polling.clear();
        std::unique_ptr<Connection> other;
        if (c.otherWorkstation) {
            other = std::make_unique<Connection>("other-workstation");
            ASSERT_TRUE(other->open(testserver::params(dbName)));
        }
        restore(dir.filePath(c.file), {prompt::Answer::Yes});
        EXPECT_EQ(watch->polling, c.polling);
        EXPECT_TRUE(timer->isActive());
    }
    WindowCatalogue::clearHost(&main);
}

TEST_F(BackupTest, PathsAreCheckedOnThisWorkstation)
{
    struct Case {
        const char* name;
        QString path;
        std::vector<prompt::Answer> answers;
        QStringList said;
        int inDefaultFolder; // backups there afterwards
        bool english = false;
    } cases[] = {
        {"empty", "  ", {}, {"请输入备份路径名！"}, 0},
        {"a folder that does not exist", dir.filePath("none/b.dat"), {}, {"您输入的文件路径不存在！"}, 0},
        {"no folder, declined", "b.dat", {prompt::Answer::No},
         {"你没有选择路径，系统将保存到默认的数据库备份目录，是否继续？"}, 0},
        {"no folder: the default backup folder", "b.dat", {prompt::Answer::Yes},
         {"你没有选择路径，系统将保存到默认的数据库备份目录，是否继续？", "备份数据完成！"}, 1},
        {"no folder in the English build: no question", "e.dat", {}, {"Account book backup succeed!"}, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        for (prompt::Answer a : c.answers)
            prompts->answer(a);
        Build::setEnglish(c.english);
        TfrmBackUp w;
        w.show();
        typeInto(w.edtPath, c.path);
        ASSERT_TRUE(click(w.btnBackUp));
        EXPECT_EQ(prompts->texts(), c.said);
        EXPECT_EQ(QDir(dir.filePath("xdg/halvanta/backup")).entryList({"*.dat"}, QDir::Files).size(),
                  c.inDefaultFolder);
    }
    Build::setEnglish(false);
    EXPECT_EQ(Maintenance::DefaultBackupFolder(), dir.filePath("xdg/halvanta/backup"));
}

TEST_F(BackupTest, AFailedBackupShowsTheToolsReason)
{
    Ctx.CurDBName = "no_such_set_here";
    TfrmBackUp w;
    w.show();
    typeInto(w.edtPath, dir.filePath("c.dat"));
    ASSERT_TRUE(click(w.btnBackUp));
    ASSERT_EQ(prompts->messages.size(), 1);
    const QString said = prompts->messages[0].text;
    EXPECT_TRUE(said.startsWith("备份数据失败！\n")) << said.toStdString();
    EXPECT_TRUE(said.contains("no_such_set_here")) << said.toStdString();
    EXPECT_FALSE(QFileInfo(dir.filePath("c.dat")).exists());
    Ctx.CurDBName = dbName;
}

TEST_F(BackupTest, ARestoreThatCannotReplaceTheSetLeavesItAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(dumpAnotherDatabase("other.dat"));
    ASSERT_TRUE(backUp(dir.filePath("own.dat")));

    struct Case {
        const char* name;
        QString file;
        std::function<std::unique_ptr<Connection>()> arrange;
        std::vector<prompt::Answer> answers;
        QString said;
    } cases[] = {
        {"another database's dump", dir.filePath("other.dat"), [] { return std::unique_ptr<Connection>(); }, {},
         "恢复数据失败！，可能有人正在使用该帐套"},
        {"not a backup at all", dir.filePath("junk.dat"),
         [&] {
             QFile junk(dir.filePath("junk.dat"));
             junk.open(QIODevice::WriteOnly);
             junk.write("not a dump");
             return std::unique_ptr<Connection>();
         },
         {}, "恢复数据失败！，可能有人正在使用该帐套"},
        {"another workstation on the set, disconnecting declined", dir.filePath("own.dat"),
         [&] {
             auto c = std::make_unique<Connection>("other-workstation");
             EXPECT_TRUE(c->open(testserver::params(dbName)));
             return c;
         },
         {prompt::Answer::No}, "恢复数据失败！，可能有人正在使用该帐套"},
    };
    // The build's sentence alone, no tool's line after it; the bar back at 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        std::unique_ptr<Connection> other = c.arrange();
        int bar = -1;
        EXPECT_FALSE(restore(c.file, c.answers, &bar));
        ASSERT_FALSE(prompts->messages.isEmpty());
        EXPECT_EQ(prompts->messages.last().text, c.said);
        EXPECT_EQ(bar, 0);
        EXPECT_EQ(prompts->messages.last().icon, prompt::Icon::Error);
        EXPECT_EQ(stores(), "总仓");
        EXPECT_TRUE(CheckAccountDataBase(Db()));
        if (other) // still connected: nobody was put off
            EXPECT_EQ(other->scalar("SELECT count(*) FROM JBStore").toInt(), 1);
    }
    // The English build's sentence, alone too.
    Build::setEnglish(true);
    prompts->clear();
    int bar = -1;
    EXPECT_FALSE(restore(dir.filePath("junk.dat"), {}, &bar));
    EXPECT_EQ(prompts->texts().value(prompts->texts().size() - 1),
              "Account book restored unsuccessfully! Please make sure no one is using the account book.");
    EXPECT_EQ(bar, 0);
    Build::setEnglish(false);
    EXPECT_EQ(stores(), "总仓");
}

// The workstation whose operator answered Yes finds the set closed while it
// is replaced, however quickly it comes back, and open again afterwards,
// whether the restore succeeded or failed.
TEST_F(BackupTest, AWorkstationThatReconnectsAtOnceWaitsOutTheRestore)
{
    ASSERT_NO_FATAL_FAILURE(dumpAnotherDatabase("other.dat"));
    ASSERT_TRUE(backUp(dir.filePath("own.dat")));
    struct Case {
        const char* name;
        const char* file;
        bool restored;
        QString outcome;
    } cases[] = {
        {"a backup of another database", "other.dat", false, "恢复数据失败！，可能有人正在使用该帐套"},
        {"the set's own backup", "own.dat", true, "恢复数据完成,系统将自动退出，请重新登陆！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().exec("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('200002', '02', '分仓')");
        prompts->clear();
        ReconnectingStation station(dbName);
        EXPECT_EQ(restore(dir.filePath(c.file), {prompt::Answer::Yes}), c.restored);
        EXPECT_EQ(prompts->texts(),
                  QStringList({"警告：恢复以前的数据将覆盖现有帐套的数据。\r确认要恢复数据吗？",
                               "有其他用户正在使用该帐套，要还原数据库必须断开，连接确实要断开吗？", c.outcome}));
        // Put off when the operator agreed (and again if it came back before
        // the set was closed), refused until the set took sessions again.
        EXPECT_GE(station.putOff, 1);
        EXPECT_GT(station.refused, 0);
        EXPECT_TRUE(station.readsAgain());
        EXPECT_EQ(station.connects, station.putOff + 1);
        station.stop();
        EXPECT_TRUE(takesSessions());
        EXPECT_EQ(stores(), c.restored ? "总仓" : "总仓,分仓");
        EXPECT_EQ(BooksBreaks(Db()), "");
        Db().exec("DELETE FROM JBStore WHERE StoreNo = '200002'");
    }
}

// This program's own sessions on the set (its desktop's beside the one
// connection) are nobody else's: no question, and the restore goes through.
TEST_F(BackupTest, ThisWorkstationsOwnSessionsAskNothing)
{
    ASSERT_TRUE(backUp(dir.filePath("own.dat")));
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        Connection desktop("desktop"); // as the desktop opens its side session
        ASSERT_TRUE(desktop.open(Db().params()));
        ASSERT_EQ(desktop.scalar("SELECT count(*) FROM JBStore").toInt(), 1);
        Db().exec("DELETE FROM JBStore");
        prompts->clear();
        EXPECT_TRUE(restore(dir.filePath("own.dat")));
        EXPECT_EQ(prompts->texts(), QStringList({"警告：恢复以前的数据将覆盖现有帐套的数据。\r确认要恢复数据吗？",
                                                 "恢复数据完成,系统将自动退出，请重新登陆！"}));
        EXPECT_EQ(stores(), "总仓");
    }
}

// A name typed without the extension is written with it, where the
// restore's file dialog lists it; the edit shows the name written.
TEST_F(BackupTest, ATypedNameGetsTheBackupExtension)
{
    struct Case {
        QString typed;
        QString written;
        std::vector<prompt::Answer> answers;
        bool english = false; // which asks nothing about a bare name
    } cases[] = {
        {dir.filePath("monday"), dir.filePath("monday.dat"), {}},
        {dir.filePath("tuesday.DAT"), dir.filePath("tuesday.DAT"), {}},
        {"friday", dir.filePath("xdg/halvanta/backup/friday.dat"), {prompt::Answer::Yes}},
        {"saturday", dir.filePath("xdg/halvanta/backup/saturday.dat"), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        prompts->clear();
        for (prompt::Answer a : c.answers)
            prompts->answer(a);
        Build::setEnglish(c.english);
        TfrmBackUp w;
        w.show();
        typeInto(w.edtPath, c.typed);
        ASSERT_TRUE(click(w.btnBackUp));
        EXPECT_TRUE(prompts->shown(tx("备份数据完成！", "Account book backup succeed!")))
            << prompts->texts().join("|").toStdString();
        EXPECT_TRUE(QFileInfo(c.written).isFile());
        EXPECT_FALSE(QFileInfo(c.typed).exists() && c.typed != c.written);
        EXPECT_EQ(QFileInfo(w.edtPath->text()).fileName(), QFileInfo(c.written).fileName());
        screenShot(&w, c.english ? "frmBackUp_en" : "frmBackUp_zh");
    }
    Build::setEnglish(false);
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        TfrmDataBaseRestore r;
        r.show();
        typeInto(r.edtPath, dir.filePath("monday.dat"));
        screenShot(&r, english ? "frmDataBaseRestore_en" : "frmDataBaseRestore_zh");
    }
    Build::setEnglish(false);
}

TEST_F(BackupTest, OnlyAnAdministratorRestoresAndNoEndsTheRestore)
{
    ASSERT_TRUE(backUp(dir.filePath("own.dat")));
    Db().exec("DELETE FROM JBStore");
    prompts->clear();
    {
        TfrmDataBaseRestore w;
        w.show();
        bool ended = false;
        w.EndProgram = [&] { ended = true; };
        typeInto(w.edtPath, dir.filePath("own.dat"));
        prompts->answer(prompt::Answer::No);
        ASSERT_TRUE(click(w.btnRestore));
        EXPECT_FALSE(ended);
        EXPECT_EQ(prompts->texts(), QStringList{"警告：恢复以前的数据将覆盖现有帐套的数据。\r确认要恢复数据吗？"});
    }
    prompts->clear();
    // A clerk may open the window and still not restore.
    Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '1111000002', ModuleId, RightTypeNo "
              "FROM XTModule CROSS JOIN XTSysRight WHERE ModuleNo = 'frmDataBaseRestore'");
    loginAsClerk();
    EXPECT_FALSE(restore(dir.filePath("own.dat")));
    EXPECT_EQ(prompts->texts(), QStringList{"只有系统管理员才拥有此功能！"});
    EXPECT_EQ(count("JBStore"), 0);
}

} // namespace

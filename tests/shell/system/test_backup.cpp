// Backup and restore of the open account set through their windows.
#include "core/accountsets/DbOperations.h"
#include "core/windows/WindowCatalogue.h"
#include "shell/system/BackUp.h"
#include "shell/system/Maintenance.h"
#include "tests/shell/system/MaintenanceFixture.h"
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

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
    bool restore(const QString& path, const std::vector<prompt::Answer>& then = {})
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
        return ended;
    }
    static QString stores() { return value("SELECT string_agg(StoreName, ',' ORDER BY StoreNo) FROM JBStore").toString(); }

    QTemporaryDir dir;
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
    for (const char* file : {"own.dat", "missing.dat"}) {
        SCOPED_TRACE(file);
        watch->polling.clear();
        restore(dir.filePath(file));
        // the warning before, the outcome while the set is replaced
        EXPECT_EQ(watch->polling, QList<bool>({true, false}));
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
    // A dump of a database that is no account set.
    const QString plain = testserver::createPlainDatabase();
    {
        Connection p;
        ASSERT_TRUE(p.open(testserver::params(plain)));
        p.execScript("CREATE TABLE JBStore (StoreNo text, StoreName text); INSERT INTO JBStore VALUES ('9', '别人的');");
        ASSERT_TRUE(BackUpDataBase(p, plain, dir.filePath("other.dat")));
    }
    testserver::dropDatabase(plain);
    ASSERT_TRUE(backUp(dir.filePath("own.dat")));

    struct Case {
        const char* name;
        QString file;
        std::function<std::unique_ptr<Connection>()> arrange;
        std::vector<prompt::Answer> answers;
        QString said;
    } cases[] = {
        {"another database's dump", dir.filePath("other.dat"), [] { return std::unique_ptr<Connection>(); }, {},
         "恢复数据失败！\n备份文件不是帐套的备份"},
        {"not a backup at all", dir.filePath("junk.dat"),
         [&] {
             QFile junk(dir.filePath("junk.dat"));
             junk.open(QIODevice::WriteOnly);
             junk.write("not a dump");
             return std::unique_ptr<Connection>();
         },
         {}, "恢复数据失败！\n"},
        {"another workstation on the set, disconnecting declined", dir.filePath("own.dat"),
         [&] {
             auto c = std::make_unique<Connection>("other-workstation");
             EXPECT_TRUE(c->open(testserver::params(dbName)));
             return c;
         },
         {prompt::Answer::No}, "恢复数据失败！，可能有人正在使用该帐套"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        std::unique_ptr<Connection> other = c.arrange();
        EXPECT_FALSE(restore(c.file, c.answers));
        ASSERT_FALSE(prompts->messages.isEmpty());
        EXPECT_TRUE(prompts->messages.last().text.startsWith(c.said)) << prompts->messages.last().text.toStdString();
        EXPECT_EQ(prompts->messages.last().icon, prompt::Icon::Error);
        EXPECT_EQ(stores(), "总仓");
        EXPECT_TRUE(CheckAccountDataBase(Db()));
        if (other) // still connected: nobody was put off
            EXPECT_EQ(other->scalar("SELECT count(*) FROM JBStore").toInt(), 1);
    }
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

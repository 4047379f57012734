// The start-up of the main window with scripted answers: connection,
// account-set dialog and the upgrade check.
#include "tests/shell/main/menu_support.h"
#include "platform/io/CodePage.h"
#include "shell/main/MenuTree.h"
#include "platform/ui/QtTranslations.h"
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

// ---- start-up ------------------------------------------------------------------

TEST_F(MainTest, StartUpLogsInAndTheUpgradeResultDecides)
{
    // The release's package carries one version above the set's own: a
    // sound script upgrades the set (result 2), a broken one fails (0);
    // without it there is nothing to do (1).
    struct Case {
        const char* name;
        const char* version;
        const char* script; // nullptr: the release's own package
        // The value runIniMain should return: true only when the start-up goes on with nothing to
        // upgrade, false for both upgrade outcomes, whose messages end the session.
        bool result;
        QString lastMessage;
    } cases[] = {
        {"nothing to do", nullptr, nullptr, true, {}},
        {"upgraded", "1.5", "CREATE TABLE HvUpgradeProbe (Id integer PRIMARY KEY)", false, "系统升级完毕,系统将退出，请重新登陆！"},
        {"failed", "1.7", "CREATE TABLE HvBroken (", false, "系统升级失败，请重新登陆！"},
    };
    // The cases run in order against the same set, so a table created by an earlier case is still
    // there afterwards; the checks after the loop rely on that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        // Each case starts without Upgrade.dat, so the start-up sees only the file this case puts
        // in place, or none at all.
        QFile::remove(folder.filePath("Upgrade.dat"));
        if (c.script) {
            Transaction t(Db());
            // The new row takes the next free UpgradeID, and its version is cast from text, so it
            // sorts above the set's current version.
            Db().exec("INSERT INTO XTUpgrade(UpgradeID, CurrVersion, TableSQL) "
                      "VALUES ((SELECT max(UpgradeID) + 1 FROM XTUpgrade), CAST(? AS numeric), ?)",
                      {c.version, c.script});
            // The export runs on the same session inside the open transaction, so the uncommitted
            // row is part of the file.
            ExportUpgradeFile(Db(), folder.filePath("Upgrade.dat"));
            // t rolls back: the set stays on its version
        } else if (QFile::exists(testserver::distFolder() + "/Upgrade.dat")) {
            // In the nothing-to-do case the release's own file is linked in only when the dist
            // folder has one; otherwise the case runs with no upgrade file at all.
            QFile::link(testserver::distFolder() + "/Upgrade.dat", folder.filePath("Upgrade.dat"));
        }
        // The queued Yes is only used if the upgrade question is asked; in the nothing-to-do case
        // the message check below shows that no question was asked.
        prompts->answer(prompt::Answer::Yes); // the upgrade question, when asked
        // Clearing the context and closing the shared connection makes the start-up connect and
        // log in by itself, which the checks on Ctx and current_database() then confirm.
        Ctx = WorkingContext{};
        Db().close();
        TfrmMain main;
        int page = -1;
        // Login::As answers the scripted login dialog, and page receives the dialog page it was
        // showing.
        EXPECT_EQ(runIniMain(main, Login::As, &page), c.result);
        EXPECT_EQ(page, 1);
        EXPECT_EQ(Ctx.CurDBName, dbName);
        EXPECT_EQ(Ctx.CurUserName, "系统管理员");
        EXPECT_EQ(Ctx.ConfigIniFile, folder.filePath("ConfigServer.ini"));
        EXPECT_EQ(Db().scalar("SELECT current_database()").toString(), dbName);
        if (c.lastMessage.isEmpty())
            EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();
        else
            EXPECT_EQ(prompts->texts().value(prompts->texts().size() - 1), c.lastMessage)
                << prompts->texts().join("; ").toStdString();
        // In none of the three cases does the start-up show the main window.
        EXPECT_FALSE(main.isVisible());
    }
    // Only the sound script was committed by the start-up; the broken one left no table behind.
    EXPECT_TRUE(TableExists(Db(), "HvUpgradeProbe"));
    EXPECT_FALSE(TableExists(Db(), "HvBroken"));
}

TEST_F(MainTest, CancelledLoginEndsTheStartUpWithoutAWord)
{
    TfrmMain main;
    int page = -1;
    // A cancelled login makes runIniMain return false, with no message and no log line.
    EXPECT_FALSE(runIniMain(main, Login::Cancel, &page));
    EXPECT_EQ(page, 1);
    EXPECT_TRUE(prompts->messages.isEmpty());
    // still on the registry of the local instance (no ini: server ".")
    EXPECT_EQ(Db().scalar("SELECT current_database()").toString(), "msdb");
    // Switches back to the test's own set before logLines is read.
    Db().switchDatabase(dbName);
    EXPECT_TRUE(logLines().isEmpty());
}

TEST_F(MainTest, ConnectsToTheRegistryOfTheConfiguredServer)
{
    // The scrambling keeps letters, digits, blanks and ".;=" (a '#' would
    // come back as a blank), so the login's password uses those.
    Db().execScript("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'hvstart') THEN "
                    "CREATE ROLE hvstart LOGIN PASSWORD 'Start 1;x=Y' CREATEDB; END IF; END$$");
    {
        // the login the administrator configured may read and write the registry
        OtherDb msdb(Db(), "msdb");
        // The grants are made in msdb, the registry database the start-up connects to with this
        // login.
        msdb->execScript("GRANT USAGE, CREATE ON SCHEMA public TO hvstart; "
                         "GRANT ALL ON ALL TABLES IN SCHEMA public TO hvstart");
    }
    QString scrambled;
    // EncodeStr writes its result into scrambled; the check below only shows that the plain
    // password does not appear in it.
    EncodeStr("Start 1;x=Y", scrambled);
    EXPECT_FALSE(scrambled.contains("Start"));
    const QString server = QStringLiteral("127.0.0.1:%1").arg(testserver::tcpPort());
    // The file as the program writes it, and as Windows programs and editors do.
    const QString text = "; 服务器设置\r\n[服务器配置]\r\n服务器名=" + server + "\r\n管理员名=hvstart\r\n管理员密码="
        + scrambled + "\r\n";
    // Builds UTF-16LE bytes by hand: the FF FE byte-order mark, then each QChar as its low byte
    // followed by its high byte. For example, U+670D becomes 0D 67.
    auto utf16le = [](const QString& t) {
        QByteArray b("\xFF\xFE");
        for (QChar c : t)
            b.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        return b;
    };
    struct Case {
        const char* what;
        QByteArray bytes; // empty: written through the program's own writer
    } cases[] = {
        {"written by the program", {}},
        {"GBK with CRLF", ToCodePage(text, "GBK")},
        {"UTF-8 with BOM and LF", "\xEF\xBB\xBF" + QString(text).replace("\r\n", "\n").toUtf8()},
        {"UTF-16 with BOM", utf16le(text)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(folder.filePath("ConfigServer.ini"));
        // An empty byte array selects the program's own ini writer; any other value is written to
        // the file unchanged.
        if (c.bytes.isEmpty()) {
            writeIni("服务器配置", "服务器名", server);
            writeIni("服务器配置", "管理员名", "hvstart");
            writeIni("服务器配置", "管理员密码", scrambled);
        } else {
            QFile f(folder.filePath("ConfigServer.ini"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        prompts->clear();
        // CurServerName is cleared so the check below proves that this run read the server name
        // from the file.
        Ctx.CurServerName.clear();
        TfrmMain main;
        int page = -1;
        // Cancelling stops the start-up right after it connects to the registry, so
        // current_database() and current_user show which server and login were read from the file.
        EXPECT_FALSE(runIniMain(main, Login::Cancel, &page));
        EXPECT_EQ(page, 1);
        EXPECT_EQ(Db().scalar("SELECT current_database()").toString(), "msdb");
        EXPECT_EQ(Db().scalar("SELECT current_user").toString(), "hvstart");
        EXPECT_EQ(Ctx.CurServerName, server);
        EXPECT_FALSE(Ctx.IsWinXP);
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();
    }
}

TEST_F(MainTest, FailedConnectionOffersTheDownloadAndOpensTheServerPage)
{
    writeIni("服务器配置", "服务器名", QStringLiteral("127.0.0.1:%1").arg(testserver::tcpPort()));
    writeIni("服务器配置", "管理员名", "hvtester");
    writeIni("服务器配置", "管理员密码", "wrong");
    // Both answers to the download question are tried, each time with a fresh prompt queue and URL
    // catcher.
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        prompts->clear();
        UrlCatcher urls;
        prompts->answer(yes ? prompt::Answer::Yes : prompt::Answer::No);
        TfrmMain main;
        int page = -1;
        EXPECT_FALSE(runIniMain(main, Login::Cancel, &page));
        // A failed connection leaves the dialog on page 0, where the other tests end on page 1
        // after connecting.
        EXPECT_EQ(page, 0);
        ASSERT_EQ(prompts->messages.size(), 1);
        const prompt::Message& m = prompts->messages[0];
        EXPECT_EQ(m.title, "提示");
        EXPECT_EQ(m.icon, prompt::Icon::Question);
        EXPECT_EQ(m.buttons, prompt::Buttons::YesNo);
        const QStringList lines = m.text.split('\n');
        // The question is checked line by line after splitting on '\n', so the exact count of six
        // lines matters.
        ASSERT_EQ(lines.size(), 6);
        // the wording as it was, with only the database engine's name replaced
        EXPECT_EQ(lines, QStringList({"与服务器建立连接失败，是否需要下载PostgreSQL数据库...........",
                                      "       ",
                                      " 1、请确认您或您的服务器端是否已经安装PostgreSQL数据库服务器.",
                                      " 2、如果您没有安装PostgreSQL数据库请下载本公司提供的PostgreSQL",
                                      "     桌面数据库PostgreSQL(点击[是]按扭将自动下载PostgreSQL桌面数据库).",
                                      " 3、下载并安装完PostgreSQL后请重启计算机再次登陆本系统。"}));
        // Yes opens exactly one URL, on the PostgreSQL host; No opens none.
        if (yes) {
            ASSERT_EQ(urls.urls.size(), 1);
            EXPECT_EQ(urls.urls[0].host(), "www.postgresql.org");
        } else {
            EXPECT_TRUE(urls.urls.isEmpty());
        }
    }
}

TEST_F(MainTest, EnglishBuildReadsItsOwnSectionAndOnlyReportsTheFailure)
{
    // The English build reads the SysSet section with its own key names instead of the Chinese
    // ones.
    Build::setEnglish(true);
    writeIni("SysSet", "servername", QStringLiteral("127.0.0.1:%1").arg(testserver::tcpPort()));
    writeIni("SysSet", "adm", "hvtester");
    writeIni("SysSet", "admpsw", "wrong");
    UrlCatcher urls;
    TfrmMain main;
    int page = -1;
    EXPECT_FALSE(runIniMain(main, Login::Cancel, &page));
    EXPECT_EQ(page, 0);
    // The failure produces exactly one message, with no download offer and no opened URL, and the
    // connection stays closed.
    EXPECT_EQ(prompts->texts(),
              QStringList{"Cannot connect with the appointed server ! Please ensure that the info is right."});
    EXPECT_TRUE(urls.urls.isEmpty());
    EXPECT_FALSE(Db().isOpen());
}
TEST_F(MainTest, SwitchCommandsRewriteTheirStatusPanels)
{
    // Two extra operators are added; the second has a long name for the panel-width check further
    // down.
    Db().exec("INSERT INTO JBUser(UserNo, UserCode, UserName, SystemFlag) VALUES ('002', 'clerk', '张三', 0), "
              "('003', 'long', '仓库管理部门第二采购组张三丰', 0)");
    // The context is preset so that the account panel shows 旧名称 until an account switch rewrites
    // it.
    Ctx.CurUserNo = "001";
    Ctx.CurUserCode = "system";
    Ctx.CurUserName = "系统管理员";
    Ctx.CurAccountName = "旧名称";
    TfrmMain main;
    showAsTheProgramDoes(main);
    // Queues the dialog answers, runs the menu command, and stops the dialog polling once the
    // command returns.
    auto run = [&](const char* item, Login what, const QString& who = QStringLiteral("系统管理员")) {
        answerUseAccount(what, who);
        menuBarItem(&main, MainMenuTree::path(QString::fromLatin1(item)));
        dialogPoll.stop();
    };

    run("NXTChangeUeser", Login::As, "张三");
    // Changing the operator opens the dialog on page 2 and rewrites only the user panel; the
    // account panel keeps its old text.
    EXPECT_EQ(dialogPage, 2);
    EXPECT_EQ(main.statusPanels[2]->text(), "当前用户：张三");
    EXPECT_EQ(main.statusPanels[1]->text(), "帐套名：旧名称");

    // A cancelled switch keeps the operator shown before it.
    run("NXTChangeUeser", Login::Cancel);
    EXPECT_EQ(main.statusPanels[2]->text(), "当前用户：张三");

    // A long name shows whole, the panels beside it moved along.
    run("NXTChangeUeser", Login::As, "仓库管理部门第二采购组张三丰");
    // Lets the status bar lay out the new text before the widths are measured.
    settle(20);
    for (QLabel* panel : main.statusPanels)
        EXPECT_GE(panel->width(), panel->fontMetrics().horizontalAdvance(panel->text()))
            << panel->text().toStdString();
    // Switches back to the short name before the account commands are run.
    run("NXTChangeUeser", Login::As, "张三");

    run("NXTChangeAccount", Login::Cancel);
    EXPECT_EQ(dialogPage, 1);
    EXPECT_EQ(main.statusPanels[1]->text(), "帐套名：旧名称");

    // A completed account switch rewrites all three panels from the context and the chosen set.
    run("NXTChangeAccount", Login::As);
    EXPECT_EQ(dialogPage, 1);
    EXPECT_EQ(main.statusPanels[0]->text(), "服务器名：" + Ctx.CurServerName);
    EXPECT_EQ(main.statusPanels[1]->text(), "帐套名：测试帐套" + QString::number(accountNo));
    EXPECT_EQ(main.statusPanels[2]->text(), "当前用户：系统管理员");
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();

    // Switching the operator, going back a page and logging in to another
    // set: the status bar names the set the program now works in.
    const QString other = testserver::createAccountSet();
    {
        OtherDb msdb(Db(), "msdb");
        // The new set is registered under an account number that does not clash with the test's
        // own set.
        msdb->exec("INSERT INTO AccountInfo(AccountNo, AccountName, DBName, VersionFlag) VALUES (?, '分公司', ?, 3)",
                   {accountNo + 1000, other});
    }
    QTimer poll;
    poll.setInterval(10);
    // Acts only once a TfrmUseAccount is the active modal window, and then stops itself so it runs
    // a single time.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<TfrmUseAccount*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        poll.stop();
        // Goes back a page, selects the row whose DBName is the new set, moves on, picks the
        // operator and logs in.
        click(dlg->suiLgLast);
        for (int i = 0; i < dlg->dtsAccount->recordCount(); ++i)
            if (dlg->dtsAccount->valueAt(i, dlg->dtsAccount->fieldIndex("DBName")).toString() == other) {
                clickRow(dlg->dbgAccount, i);
                click(dlg->suiAcNext);
                choose(dlg->suicmbName, "系统管理员");
                click(dlg->suibtLogin);
            }
        // If no row matched, the dialog is still open; Escape closes it so that the menu call
        // returns.
        if (dlg->isVisible())
            pressKeyIn(dlg, Qt::Key_Escape);
    });
    poll.start();
    menuBarItem(&main, MainMenuTree::path("NXTChangeUeser"));
    poll.stop();
    EXPECT_EQ(Db().scalar("SELECT current_database()").toString(), other);
    EXPECT_EQ(main.statusPanels[1]->text(), "帐套名：分公司");
    EXPECT_EQ(main.statusPanels[2]->text(), "当前用户：系统管理员");
    // Switches back before the drop, because PostgreSQL cannot drop the database the session is
    // connected to.
    Db().switchDatabase(dbName);
    OtherDb(Db(), "msdb")->exec("DELETE FROM AccountInfo WHERE DBName = ?", {other});
    testserver::dropDatabase(other);
}

TEST_F(MainTest, AnUnreadableReleaseFileEndsTheStartUpWithItsOwnMessageAlone)
{
    QFile::remove(folder.filePath("Upgrade.dat"));
    {
        QFile f(folder.filePath("Upgrade.dat"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Arbitrary bytes that are not a release file make runIniMain throw DbError instead of
        // returning.
        f.write("not a release file");
    }
    Ctx = WorkingContext{};
    Db().close();
    TfrmMain main;
    QString error;
    try {
        runIniMain(main, Login::As);
    } catch (const DbError& e) {
        error = e.message(); // the program entry shows it
    }
    dialogPoll.stop();
    EXPECT_FALSE(error.isEmpty());
    // The failure reaches the test only as the exception; the start-up shows no prompt of its own.
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();
}


TEST_F(MainTest, StartUpOpensEachSessionItNeedsOnce)
{
    // Not the first start, nor the first login to the set: the upgrade file
    // is there and the set has its organisation code.
    EnsureUpgradeFile();
    // With OrgDptNo set, the start-up is not on its first login to the set.
    OtherDb(Db(), "msdb")->exec("UPDATE AccountInfo SET OrgDptNo = '1111' WHERE AccountNo = ?", {accountNo});
    Ctx = WorkingContext{};
    Db().close();
    TfrmMain main;
    // The log records the sessions opened from this point on, so only those opened by runIniMain
    // are counted.
    const ServerLog log;
    EXPECT_TRUE(runIniMain(main, Login::As));
    // The registry at the splash serves the account-set dialog too; the
    // session opened on the chosen set becomes the shared one.
    EXPECT_EQ(log.sessions(), QStringList({"msdb", dbName}));
    EXPECT_EQ(Db().scalar("SELECT current_database()").toString(), dbName);
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();
}

// Qt's own texts: the Chinese build's standard buttons and file dialogs
// speak Chinese, the English build's English.
TEST(QtTexts, FollowTheBuild)
{
    struct Case {
        bool english;
        const char* cancel;
        const char* close;
    } cases[] = {{false, "取消", "关闭"}, {true, "Cancel", "Close"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English build" : "Chinese build");
        Build::setEnglish(c.english);
        // Translations are installed after each build switch, so the texts checked below come from
        // the current language.
        ASSERT_TRUE(InstallQtTranslations());
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Close);
        // remove('&') strips the mnemonic marker before the texts are compared.
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), QString::fromUtf8(c.cancel));
        EXPECT_EQ(box.button(QDialogButtonBox::Close)->text().remove('&'), QString::fromUtf8(c.close));
        QFileDialog files;
        // The non-native dialog builds Qt's own widget tree, which is what makes the lookInLabel
        // child available to find.
        files.setOption(QFileDialog::DontUseNativeDialog);
        auto* lookIn = files.findChild<QLabel*>("lookInLabel");
        ASSERT_NE(lookIn, nullptr);
        EXPECT_EQ(lookIn->text().contains("Look in"), c.english) << lookIn->text().toStdString();
    }
    // Restores the Chinese build and its translations for the tests that follow.
    Build::setEnglish(false);
    InstallQtTranslations();
}

// The developer menu starts hidden and changes only through F2 in the
// own-company window: switching the operator leaves it as F2 put it.
TEST_F(MainTest, TheDeveloperMenuChangesOnlyThroughF2)
{
    Ctx.CurUserNo = "001";
    Ctx.CurUserCode = "system";
    Ctx.CurUserName = "系统管理员";
    TfrmMain main;
    main.resize(1280, 800);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Counts the menu as shown only when it exists and its action in the menu bar is visible.
    auto designShown = [&] {
        auto* design = qobject_cast<QMenu*>(main.menuItem("NDesign"));
        return design && design->menuAction()->isVisible();
    };
    EXPECT_FALSE(designShown());
    // When the company window opens modally, F2 is pressed in it and Escape then closes it, so the
    // menu call returns.
    onModal("frmOrgan", [](QWidget* organ) {
        pressKeyIn(organ, Qt::Key_F2);
        pressKeyIn(organ, Qt::Key_Escape);
    });
    menuBarItem(&main, {"NJB", "NJBCompany"});
    EXPECT_TRUE(designShown());
    answerUseAccount(Login::As);
    menuBarItem(&main, {"NXT", "NXTChangeUeser"});
    dialogPoll.stop();
    EXPECT_EQ(main.statusPanels[2]->text(), "当前用户：系统管理员");
    // The operator switch leaves the developer menu as F2 left it.
    EXPECT_TRUE(designShown());
}

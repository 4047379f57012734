#pragma once
// The main window's test fixture: a program folder of its own with the
// release's files, this test's account set in the registry, and the
// account-set dialog answered by a script.
#include "core/accountsets/AccountTemplate.h"
#include "core/data/DataModule.h"
#include "core/accountsets/DbConnect.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/Splash.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/LocalServer.h"
#include "platform/db/OtherDb.h"
#include "platform/io/IniFile.h"
#include "platform/ui/Guard.h"
#include "records/office/OARec.h"
#include "shell/main/Main.h"
#include "shell/accounts/Upgrade.h"
#include "shell/accounts/UseAccount.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include "platform/grid/DBGrid.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

// The main window at the size of a user's screen, as the program shows it
// (maximised on 1280x800).
inline void showAsTheProgramDoes(TfrmMain& main)
{
    main.setGeometry(QRect(0, 0, 1280, 800));
    main.show();
}

// What the scripted operator does in the account-set dialog.
enum class Login { Cancel, As };

// A program folder of its own (ConfigServer.ini) with the release's files.
class MainTest : public AccountSetTest {
protected:
    QTemporaryDir folder;
    int accountNo = 0;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        const QString dist = testserver::distFolder();
        for (const char* f : {"Data", "account.mis", "Upgrade.dat", "Image", "Help"})
            if (QFile::exists(dist + "/" + f))
                QFile::link(dist + "/" + f, folder.filePath(f));
        QDir(folder.path()).mkdir("Temp");
        SetProgramFolder(folder.path());
        Ctx.ConfigIniFile = folder.filePath("ConfigServer.ini");
        // On the test server's kept session and one on msdb: a session
        // costs the server a process start.
        testserver::onAdmin([](Connection& admin) {
            if (!admin.scalar("SELECT 1 FROM pg_database WHERE datname = 'msdb'").isValid())
                admin.execScript("CREATE DATABASE msdb");
        });
        OtherDb msdb(Db(), "msdb");
        AccountTemplate::ensureRegistry(msdb.conn());
        accountNo = msdb->scalar("SELECT coalesce(max(AccountNo), 0) + 1 FROM AccountInfo").toInt();
        msdb->exec("INSERT INTO AccountInfo(AccountNo, AccountName, DBName, VersionFlag) VALUES (?, ?, ?, 3)",
                   {accountNo, "测试帐套" + QString::number(accountNo), dbName});
    }
    void TearDown() override
    {
        try {
            OtherDb msdb(Db(), "msdb");
            msdb->exec("DELETE FROM AccountInfo WHERE AccountNo = ?", {accountNo});
        } catch (const DbError&) {
        }
        AccountSetTest::TearDown();
    }

    void writeIni(const QString& section, const QString& key, const QString& value)
    {
        IniFile(folder.filePath("ConfigServer.ini")).writeString(section, key, value);
    }

    QStringList logLines()
    {
        return Db()
            .scalar("SELECT string_agg(UserNo || '|' || ActionContent, E'\\n' ORDER BY LogId) FROM XTUserLog")
            .toString()
            .split('\n', Qt::SkipEmptyParts);
    }

    // Answers the next account-set dialog: Login::As logs in as
    // operatorName (picking this test's set first when the dialog opens on
    // the account-set page); the dialog is then closed if still open.
    // dialogPage receives the page it opened on (-1: it never opened).
    QTimer dialogPoll;
    int dialogPage = -1;
    void answerUseAccount(Login what, const QString& operatorName = QStringLiteral("系统管理员"))
    {
        dialogPage = -1;
        dialogPoll.disconnect();
        dialogPoll.setInterval(10);
        QObject::connect(&dialogPoll, &QTimer::timeout, [this, what, operatorName] {
            auto* dlg = qobject_cast<TfrmUseAccount*>(QApplication::activeModalWidget());
            if (!dlg)
                return;
            dialogPoll.stop();
            dialogPage = dlg->pageControl->currentIndex();
            for (QWidget* w : QApplication::topLevelWidgets())
                EXPECT_FALSE(w->objectName() == "frmSplash" && w->isVisible()) << "splash still shown";
            if (what == Login::As)
                Guarded([&] { logIn(*dlg, operatorName); });
            if (dlg->isVisible())
                pressKeyIn(dlg, Qt::Key_Escape); // the user leaves the dialog
        });
        dialogPoll.start();
    }

    bool runIniMain(TfrmMain& main, Login what, int* page = nullptr)
    {
        main.splashDelayMs = 0;
        answerUseAccount(what);
        const bool ok = main.IniMain();
        dialogPoll.stop();
        if (page)
            *page = dialogPage;
        return ok;
    }

    // As a user: the set's row of the list, "下一步", the operator, an empty
    // password, "登录".
    void logIn(TfrmUseAccount& dlg, const QString& operatorName)
    {
        if (dlg.pageControl->currentIndex() == 1) {
            int row = -1;
            for (int i = 0; i < dlg.dtsAccount->recordCount(); ++i)
                if (dlg.dtsAccount->valueAt(i, dlg.dtsAccount->fieldIndex("DBName")).toString() == dbName)
                    row = i;
            ASSERT_GE(row, 0) << dbName.toStdString() << " is not listed";
            clickRow(dlg.dbgAccount, row);
            click(dlg.suiAcNext);
        }
        ASSERT_EQ(dlg.pageControl->currentIndex(), 2);
        choose(dlg.suicmbName, operatorName);
        typeText(dlg.suidbPassWord, "");
        click(dlg.suibtLogin);
        EXPECT_TRUE(dlg.Loginflag);
    }
};

// The main window's tests once a system operator is logged in: a clerk beside
// him, and office messages sent between them.
class ShownMain : public MainTest {
protected:
    void SetUp() override
    {
        MainTest::SetUp();
        Ctx.CurUserNo = "001";
        Ctx.CurUserCode = "system";
        Ctx.CurUserName = "系统管理员";
        Ctx.CurAccountName = "测试帐套";
        Db().exec("INSERT INTO JBUser(UserNo, UserCode, UserName, SystemFlag) VALUES ('002', 'clerk', '张三', 0)");
    }
    void send(const char* from, const char* to, const QString& subject, const QString& text,
              const QString& time = "2026-03-04 05:06:07")
    {
        Db().exec("INSERT INTO FZOAInfo(SendOperaterID, ReceiveOperaterID, SendTime, SendSubject, SendMsg, Flag) "
                  "VALUES (?, ?, CAST(? AS timestamp(3)), ?, ?, 0)",
                  {from, to, time, subject, text});
    }
    int layByRows() { return Db().scalar("SELECT count(*) FROM JBGoods WHERE GoodsName = 'LayBy'").toInt(); }
};


// The start-up dialog: the server page, the choice of a set and the operator
// login, and what a failed or cancelled login leaves behind.
#include "core/data/DataModule.h"
#include "core/accountsets/DbConnect.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/OtherDb.h"
#include "platform/io/CodePage.h"
#include "platform/io/IniFile.h"
#include "platform/grid/DBGrid.h"
#include "shell/accounts/AccountSets.h"
#include "shell/accounts/UseAccount.h"
#include "tests/shell/accounts/LoginFixture.h"
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <sys/stat.h>

using prompt::Answer;

namespace {

// Collects the entries in display order, so one assertion checks both which operators are listed
// and their order.
QStringList comboItems(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// What a cancelled or failed login must leave as it was.
struct ProgramState {
    QString db;
    int pid = 0;
    QString account, user, userNo, clientWhere, org;
    static ProgramState now()
    {
        ProgramState s;
        // A closed connection records an empty name and pid 0, so two snapshots taken while closed
        // compare equal. The backend pid tells a reconnect to the same database apart from an
        // untouched session.
        s.db = Db().isOpen() ? Db().databaseName() : QString();
        s.pid = Db().isOpen() ? Db().backendPid() : 0;
        s.account = Ctx.CurDBName;
        s.user = Ctx.CurUserName;
        s.userNo = Ctx.CurUserNo;
        s.clientWhere = Ctx.ClientRightWhere;
        s.org = Ctx.OrgDptNo;
        return s;
    }
    // The defaulted comparison covers every member, so any change to the connection, set name,
    // operator, rights filter or company code makes a later snapshot differ from the one taken
    // before.
    bool operator==(const ProgramState&) const = default;
};
// GoogleTest prints mismatched values through PrintTo. Only db, pid, account and user are printed,
// so a difference in userNo, clientWhere or org shows as two identical-looking lines.
void PrintTo(const ProgramState& s, std::ostream* os)
{
    *os << s.db.toStdString() << "/" << s.pid << "/" << s.account.toStdString() << "/" << s.user.toStdString();
}

class LoginFlow : public LoginTest {
protected:
    QString other; // a second registered set with operators of its own
    void SetUp() override
    {
        LoginTest::SetUp();
        // Adds a second operator to the fixture set for the operator-switch test. Passwords are
        // stored as bcrypt hashes through crypt and gen_salt('bf'), so they can only be checked by
        // logging in.
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, Password) VALUES "
                  "('101', 'clerk', '张三', crypt('Pass 1', gen_salt('bf')))");
        loginToFixtureSet("001", "system", "系统管理员");
        // Gives the logged-in manager a known rights filter, so snapshots taken before a failed
        // login have a fixed value to compare against.
        Ctx.ClientRightWhere = " 1=1 ";
        other = testserver::createAccountSet();
        made << other;
        // The second set is registered under 分公司 with company code 2222, and the login test
        // expects Ctx.OrgDptNo to take this registry value.
        registerSet("分公司", other, "2222");
        OtherDb o(Db(), other);
        // Operator 001 in the second set gets a password that differs from the fixture set. A
        // login checked against the wrong database therefore fails.
        o->exec("UPDATE JBUser SET Password = crypt('Secret A', gen_salt('bf')) WHERE UserNo = '001'");
        // 201 is active, while 202 has StopFlag 1 and an empty password. The tests expect 202 to
        // be listed but refused with the user-name message, not the password one.
        o->exec("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, StopFlag) VALUES "
                "('201', 'sales', '李四', crypt('Sales 1', gen_salt('bf')), 0), "
                "('202', 'gone', '王五', crypt('', gen_salt('bf')), 1)");
    }
    // The dialog on page 1 with the other set chosen and page 2 reached.
    void chooseOther(TfrmUseAccount& dlg)
    {
        // These ASSERTs leave only this helper on failure, so callers go on running. A failed step
        // shows up as later, follow-on failures in the test body.
        openOnPage(dlg, dlg.pageControl, 1);
        ASSERT_TRUE(clickRowWith(dlg.dbgAccount, "DBName", other));
        ASSERT_TRUE(click(dlg.suiAcNext));
        ASSERT_EQ(dlg.pageControl->currentIndex(), 2);
    }
    void tryLogin(TfrmUseAccount& dlg, const QString& name, const QString& password)
    {
        // Only the controls are asserted here. Whether the login worked, and what message it
        // raised, is left to each caller.
        ASSERT_TRUE(choose(dlg.suicmbName, name));
        typeInto(dlg.suidbPassWord, password);
        ASSERT_TRUE(click(dlg.suibtLogin));
    }
    int logLines(const QString& db, const QString& text)
    {
        // Opens the named database separately, so a set other than the one Db() points at can be
        // checked. The log text is bound as a parameter.
        OtherDb d(Db(), db);
        return d->scalar("SELECT count(*) FROM XTUserLog WHERE ActionContent = ?", {text}).toInt();
    }
};

} // namespace

TEST_F(LoginTest, FirstStartOnAnEmptyServerMakesTheRegistryAndTheDefaultSetAndLogsIn)
{
    // Drops the registry and clears the context, so the start-up path below finds nothing and must
    // build both the registry and the default set.
    testserver::dropDatabase("msdb");
    Ctx = WorkingContext{};
    Ctx.ConfigIniFile = folder.filePath("ConfigServer.ini");
    Db().close();
    // As the start-up does: the registry database, then the default set.
    ASSERT_TRUE(ConnectDataBase(Db(), ".", "sa", "", "MSDB"));
    CreateDemoAccount();
    TfrmUseAccount dlg;
    openOnPage(dlg, dlg.pageControl, 1);
    EXPECT_EQ(dlg.windowTitle(), "系统配置");
    ASSERT_EQ(dlg.dtsAccount->recordCount(), 1);
    EXPECT_EQ(dlg.dtsAccount->fieldByName("AccountName").asString(), "专业版(默认帐套)");
    EXPECT_EQ(dlg.dtsAccount->fieldByName("DBName").asString(), "Vexo3");
    ASSERT_TRUE(click(dlg.suiAcNext));
    ASSERT_EQ(dlg.pageControl->currentIndex(), 2);
    EXPECT_EQ(comboItems(dlg.suicmbName), QStringList({"系统管理员"}));
    // The connection reports database names in lower case, while Ctx keeps the registry's
    // spelling. That is why this test expects msdb and vexo3 from Db() but Vexo3 in Ctx.CurDBName.
    EXPECT_EQ(Db().databaseName(), "msdb") << "not moved before the login";
    EXPECT_TRUE(Ctx.CurDBName.isEmpty());
    ASSERT_TRUE(click(dlg.suibtLogin));
    // Both flags are set because a set was chosen and the login succeeded. An operator switch on
    // the current set leaves SelectAccountFlag false (see the switching test).
    EXPECT_TRUE(dlg.Loginflag);
    EXPECT_TRUE(dlg.SelectAccountFlag);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Db().databaseName(), "vexo3");
    EXPECT_EQ(Ctx.CurDBName, "Vexo3");
    EXPECT_EQ(Ctx.CurAccountName, "专业版(默认帐套)");
    EXPECT_EQ(Ctx.CurUserName, "系统管理员");
    EXPECT_EQ(Ctx.CurUserNo, "001");
    EXPECT_EQ(Ctx.CurUserCode, "system");
    EXPECT_EQ(Ctx.ClientRightWhere, " 1=1 ");
    EXPECT_EQ(Ctx.OrgDptNo, "1111") << "the default company's code";
    EXPECT_EQ(Ctx.OrderNoLength, 4);
    EXPECT_TRUE(Ctx.PrintPrivew);
    // The log row's UserNo column is expected to hold the operator's name, not the number 001.
    EXPECT_EQ(Db().scalar("SELECT UserNo FROM XTUserLog WHERE ActionContent = '登陆系统'").toString(), "系统管理员");
    EXPECT_EQ(OtherDb(Db(), "msdb")->scalar("SELECT OrgDptNo FROM AccountInfo WHERE DBName = 'Vexo3'").toString(),
              "1111");
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("|").toStdString();
}

TEST_F(LoginFlow, ChoosingASetAndLoggingInMovesConnectionAndContext)
{
    TfrmUseAccount dlg;
    chooseOther(dlg);
    // Stopped operator 王五 is still offered in the list; the refusal only comes at login.
    EXPECT_EQ(comboItems(dlg.suicmbName), QStringList({"系统管理员", "李四", "王五"})) << "stopped ones are listed";
    EXPECT_FALSE(dlg.SelectAccountFlag);
    // The password is typed with surrounding blanks and still accepted, so blanks are trimmed.
    // Case is not folded, as the "secret a" case below shows.
    tryLogin(dlg, "李四", " Sales 1 ");
    EXPECT_TRUE(dlg.Loginflag);
    EXPECT_TRUE(dlg.SelectAccountFlag);
    EXPECT_EQ(Db().databaseName(), other);
    EXPECT_EQ(Ctx.CurDBName, other);
    EXPECT_EQ(Ctx.CurAccountName, "分公司");
    EXPECT_EQ(Ctx.CurServerName, ".");
    EXPECT_EQ(Ctx.OrgDptNo, "2222") << "the registry's code";
    EXPECT_EQ(Ctx.CurUserNo, "201");
    EXPECT_EQ(Ctx.CurUserCode, "sales");
    // The rights filter is built from the operator number, here 201 giving 'P201P'. Through
    // coalesce, a row whose OperatorRight is null also matches.
    EXPECT_EQ(Ctx.ClientRightWhere, " strpos(coalesce(OperatorRight,'P201P'),'P201P')>0");
    // The login is logged only in the set that was entered, never in the fixture set that was
    // current before.
    EXPECT_EQ(logLines(other, "登陆系统"), 1);
    EXPECT_EQ(logLines(dbName, "登陆系统"), 0);
}

TEST_F(LoginFlow, WrongInjectedAndStoppedLoginsAndCancelLeaveTheProgramAsItWas)
{
    // Taken before the dialog opens and compared after every failed try and after the cancel.
    const ProgramState before = ProgramState::now();
    TfrmUseAccount dlg;
    chooseOther(dlg);
    struct Case {
        const char* name;
        const char* password;
        const char* message;
    } cases[] = {
        {"系统管理员", "secret a", "密码错误！"},   // passwords keep their case
        {"系统管理员", "' or '1'='1", "密码错误！"},
        {"系统管理员", "Secret A' --", "密码错误！"},
        {"系统管理员", "", "密码错误！"},
        {"王五", "", "用户名错误！"},              // stopped
    };
    // One dialog is reused for all cases, so each case also shows that the previous refusal left
    // the dialog ready for another try.
    for (const Case& c : cases) {
        prompts->clear();
        tryLogin(dlg, QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(prompts->texts(), QStringList({QString::fromUtf8(c.message)})) << c.password;
        EXPECT_EQ(prompts->messages[0].title, "错误！");
        EXPECT_EQ(prompts->messages[0].icon, prompt::Icon::Error);
        // Only the password message empties the field and puts the focus back in it. The
        // stopped-operator case is not checked for this.
        if (QString::fromUtf8(c.message) == "密码错误！") { // typed again at once
            EXPECT_TRUE(dlg.suidbPassWord->text().isEmpty()) << c.password;
            EXPECT_EQ(dlg.focusWidget(), dlg.suidbPassWord) << c.password;
        }
        EXPECT_FALSE(dlg.Loginflag);
        EXPECT_TRUE(dlg.isVisible()) << "the dialog stays for another try";
        EXPECT_EQ(ProgramState::now(), before) << c.password;
    }
    ASSERT_TRUE(click(dlg.suiLgCancel));
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.Loginflag);
    EXPECT_FALSE(dlg.SelectAccountFlag);
    EXPECT_EQ(ProgramState::now(), before);
    // CurAccountNo is not part of ProgramState, so it is compared with the fixture's number
    // separately.
    EXPECT_EQ(Ctx.CurAccountNo, fixtureAccountNo);
    EXPECT_EQ(logLines(other, "登陆系统"), 0);
}

TEST_F(LoginFlow, APasswordTheDatabaseCannotHoldIsRefusedLikeAWrongOne)
{
    const ProgramState before = ProgramState::now();
    TfrmUseAccount dlg;
    chooseOther(dlg);
    // A NUL character alone, at the end of the right password, and inside an injection string.
    // Each raises the illegal-character message instead of the wrong-password one. The correct
    // login afterwards shows the dialog still works.
    for (const QString& password : {QString(QChar(0)), "Secret A" + QString(QChar(0)), "' or " + QString(QChar(0)) + "'1'='1"}) {
        prompts->clear();
        tryLogin(dlg, "系统管理员", password);
        EXPECT_EQ(prompts->texts(), QStringList({"输入内容含有非法字符！"}));
        EXPECT_EQ(prompts->messages[0].title, "错误！");
        EXPECT_FALSE(dlg.Loginflag);
        EXPECT_TRUE(dlg.isVisible()) << "the dialog stays for another try";
        EXPECT_EQ(ProgramState::now(), before);
    }
    tryLogin(dlg, "系统管理员", "Secret A");
    EXPECT_TRUE(dlg.Loginflag);
}

TEST_F(LoginFlow, EnterInThePasswordLogsInAndBackReturnsToTheList)
{
    TfrmUseAccount dlg;
    chooseOther(dlg);
    // Going back reads the list again; the two rows are the fixture set and the second set.
    ASSERT_TRUE(click(dlg.suiLgLast));
    EXPECT_EQ(dlg.pageControl->currentIndex(), 1);
    EXPECT_EQ(dlg.dtsAccount->recordCount(), 2) << "the list is read again";
    // Enter in the grid acts as the next button.
    ASSERT_TRUE(clickRowWith(dlg.dbgAccount, "DBName", other));
    // Enter on the grid acts as the next button and puts the focus in the password field, so the
    // password can be typed at once.
    pressKey(dlg.dbgAccount, Qt::Key_Return);
    ASSERT_EQ(dlg.pageControl->currentIndex(), 2);
    EXPECT_EQ(dlg.focusWidget(), dlg.suidbPassWord);
    ASSERT_TRUE(choose(dlg.suicmbName, "系统管理员"));
    // Enter in the password field acts as the login button.
    typeAndEnter(dlg.suidbPassWord, "Secret A");
    EXPECT_TRUE(dlg.Loginflag);
    EXPECT_EQ(Ctx.CurUserName, "系统管理员");
    EXPECT_EQ(Db().databaseName(), other);
}

TEST_F(LoginFlow, ASetWhoseDatabaseIsMissingKeepsTheListAndTheContext)
{
    // Registered without a company code, and its database is never created.
    registerSet("已删除", "gone_books");
    const ProgramState before = ProgramState::now();
    TfrmUseAccount dlg;
    openOnPage(dlg, dlg.pageControl, 1);
    ASSERT_TRUE(clickRowWith(dlg.dbgAccount, "DBName", "gone_books"));
    ASSERT_TRUE(click(dlg.suiAcNext));
    // The page stays on the list with no message shown, and the current set name is still the
    // fixture's.
    EXPECT_EQ(dlg.pageControl->currentIndex(), 1);
    EXPECT_TRUE(prompts->messages.isEmpty());
    EXPECT_EQ(ProgramState::now(), before);
    EXPECT_EQ(Ctx.CurAccountName, "测试帐套");
}

TEST_F(LoginFlow, SwitchingTheOperatorStaysOnTheSetAndWritesTheLogOnlyWithACompanyCode)
{
    // The pid is recorded to show that an operator switch keeps the same database session.
    const int pid = Db().backendPid();
    // Runs once with company code 1111 and once with an empty code. The single log line expected
    // afterwards shows that only the run with a code writes one.
    for (const char* org : {"1111", ""}) {
        Ctx.OrgDptNo = org;
        TfrmUseAccount dlg;
        // Opening straight on page 2 is the operator-switch path, with no set chosen.
        openOnPage(dlg, dlg.pageControl, 2);
        EXPECT_EQ(comboItems(dlg.suicmbName), QStringList({"系统管理员", "张三"}));
        tryLogin(dlg, "张三", "Pass 1");
        EXPECT_TRUE(dlg.Loginflag);
        EXPECT_FALSE(dlg.SelectAccountFlag);
        EXPECT_EQ(Ctx.CurUserName, "张三");
        EXPECT_EQ(Ctx.CurUserNo, "101");
        EXPECT_EQ(Db().backendPid(), pid) << "the same session";
        // Restores the manager's name, so the next run and the cancel check start from the same
        // operator.
        Ctx.CurUserName = "系统管理员";
    }
    EXPECT_EQ(logLines(dbName, "登陆系统"), 1);
    // A cancelled switch keeps the operator.
    TfrmUseAccount dlg;
    openOnPage(dlg, dlg.pageControl, 2);
    ASSERT_TRUE(click(dlg.suiLgCancel));
    EXPECT_FALSE(dlg.Loginflag);
    EXPECT_EQ(Ctx.CurUserName, "系统管理员");
}

TEST_F(LoginFlow, EnglishBuildTexts)
{
    // Prompts are not cleared between the two failed tries, so both English messages are collected
    // in order.
    Build::setEnglish(true);
    TfrmUseAccount dlg;
    chooseOther(dlg);
    tryLogin(dlg, "系统管理员", "nope");
    tryLogin(dlg, "王五", "");
    EXPECT_EQ(prompts->texts(), QStringList({"The password imported is wrong!", "The User Name imported is wrong!"}));
    tryLogin(dlg, "系统管理员", "Secret A");
    EXPECT_TRUE(dlg.Loginflag);
    EXPECT_EQ(logLines(other, "Log on system"), 1);
}

// ---- the server page -------------------------------------------------------------

TEST_F(LoginFlow, ServerPageTestsConnectsWritesThePrivateIniAndListsTheSets)
{
    // The scrambling keeps letters, digits, blanks and ".;=".
    Db().execScript("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'hvlogin') THEN "
                    "CREATE ROLE hvlogin LOGIN PASSWORD 'Log 1;x=Y' SUPERUSER; END IF; END$$");
    // The ini file is removed so the failed attempts can show the file is written only after a
    // successful test.
    QFile::remove(Ctx.ConfigIniFile);
    // Connecting over TCP with the new role makes the later logins depend on the saved settings,
    // not on the fixture's connection.
    const QString server = QStringLiteral("127.0.0.1:%1").arg(testserver::tcpPort());
    const ProgramState before = ProgramState::now();
    TfrmUseAccount dlg;
    openOnPage(dlg, dlg.pageControl, 0);
    EXPECT_EQ(dlg.suiSerName->text(), ".");
    EXPECT_EQ(dlg.suiSaName->text(), "sa");
    EXPECT_EQ(dlg.suiSAPasssword->echoMode(), QLineEdit::Password);
    typeInto(dlg.suiSerName, server);
    typeInto(dlg.suiSaName, "hvlogin");
    typeInto(dlg.suiSAPasssword, "wrong");
    ASSERT_TRUE(click(dlg.suibtTest));
    ASSERT_TRUE(click(dlg.suibtNext));
    // Test and Next each report the failed connection, hence two identical messages.
    EXPECT_EQ(prompts->texts(), QStringList({"连接失败！请确认输入是否正确", "连接失败！请确认输入是否正确"}));
    EXPECT_FALSE(QFileInfo::exists(Ctx.ConfigIniFile)) << "written only after a successful test";
    EXPECT_EQ(dlg.pageControl->currentIndex(), 0);

    prompts->clear();
    // Surrounding blanks are typed on purpose; the stored password is read back trimmed at 431.
    typeInto(dlg.suiSAPasssword, " Log 1;x=Y ");
    ASSERT_TRUE(click(dlg.suibtTest));
    EXPECT_EQ(prompts->texts(), QStringList({"连接成功，你可以进行下一步操作"}));
    prompts->clear();
    ASSERT_TRUE(click(dlg.suibtNext));
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("|").toStdString();
    ASSERT_EQ(dlg.pageControl->currentIndex(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Ctx.ConfigIniFile).constData(), &st), 0);
    // Only the owner's read and write bits may be set, because the file holds the administrator
    // password.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    IniFile f(Ctx.ConfigIniFile);
    EXPECT_EQ(f.readString("服务器配置", "服务器名"), server);
    EXPECT_EQ(f.readString("服务器配置", "管理员名"), "hvlogin");
    // The password is stored scrambled, never as typed.
    EXPECT_NE(f.readString("服务器配置", "管理员密码"), "Log 1;x=Y");
    EXPECT_EQ(ReadServerSettings().password, "Log 1;x=Y") << "trimmed";
    // The default set was made on that server and is listed with the others.
    QStringList dbs;
    for (int i = 0; i < dlg.dtsAccount->recordCount(); ++i)
        dbs << dlg.dtsAccount->valueAt(i, dlg.dtsAccount->fieldIndex("DBName")).toString();
    // The list holds the fixture set and then the second set, in that order.
    EXPECT_EQ(dbs, QStringList({dbName, other}));
    EXPECT_EQ(ProgramState::now(), before) << "the program's connection is untouched";

    // The set is reached with the new settings; a cancel still changes nothing.
    ASSERT_TRUE(clickRowWith(dlg.dbgAccount, "DBName", other));
    ASSERT_TRUE(click(dlg.suiAcNext));
    ASSERT_EQ(dlg.pageControl->currentIndex(), 2);
    // A cancel on the login page after new server settings still leaves the program's connection
    // and context alone.
    ASSERT_TRUE(click(dlg.suiLgCancel));
    EXPECT_EQ(ProgramState::now(), before);

    TfrmUseAccount again;
    chooseOther(again);
    tryLogin(again, "李四", "Sales 1");
    EXPECT_TRUE(again.Loginflag);
    // The login ran as hvlogin, so it used the settings saved on the server page.
    EXPECT_EQ(Db().scalar("SELECT current_user").toString(), "hvlogin");
    EXPECT_EQ(Ctx.CurServerName, server);
}

TEST_F(LoginFlow, TheEnglishServerPageWritesItsOwnSection)
{
    Build::setEnglish(true);
    QFile::remove(Ctx.ConfigIniFile);
    {
        // A file with a foreign section and mode 0644 checks both that other sections survive and
        // that the mode is tightened.
        QFile old(Ctx.ConfigIniFile); // made by hand, readable by all
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("[Other]\nkey=1\n");
    }
    ::chmod(QFile::encodeName(Ctx.ConfigIniFile).constData(), 0644);
    TfrmUseAccount dlg;
    openOnPage(dlg, dlg.pageControl, 0);
    // Next is clicked without Test, with the default "." and "sa". The page still advances and
    // writes the English SysSet section.
    ASSERT_TRUE(click(dlg.suibtNext));
    ASSERT_EQ(dlg.pageControl->currentIndex(), 1);
    IniFile f(Ctx.ConfigIniFile);
    EXPECT_EQ(f.readString("SysSet", "servername"), ".");
    EXPECT_EQ(f.readString("SysSet", "adm"), "sa");
    EXPECT_TRUE(f.hasKey("SysSet", "admpsw"));
    // The English build writes no Chinese section.
    EXPECT_FALSE(f.hasKey("服务器配置", "服务器名"));
    EXPECT_EQ(f.readString("Other", "key"), "1");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Ctx.ConfigIniFile).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the file becomes private";
}

TEST_F(LoginFlow, TheServerPageRewritesAWindowsIniInItsOwnEncoding)
{
    // A GBK file with CRLF as Windows writes it: the page changes its own
    // keys and leaves every other line as it was.
    const QString before = "; 颜色与服务器\r\n[TileColor]\r\nBtOne=clRed\r\n[导航]\r\n标题=进销存\r\n\r\n"
                           "[服务器配置]\r\n服务器名=旧服务器\r\nIP=10.0.0.9\r\n";
    {
        QFile old(Ctx.ConfigIniFile);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write(ToCodePage(before, "GBK"));
    }
    EXPECT_EQ(ReadServerSettings().server, "旧服务器");
    TfrmUseAccount dlg;
    openOnPage(dlg, dlg.pageControl, 0);
    typeInto(dlg.suiSerName, ".");
    typeInto(dlg.suiSaName, "sa");
    ASSERT_TRUE(click(dlg.suibtNext));
    ASSERT_EQ(dlg.pageControl->currentIndex(), 1);
    QString scrambled;
    // The password field is left empty, so the expected stored value is the scrambled form of an
    // empty string.
    EncodeStr("", scrambled);
    // The changed key is replaced in place, the new keys are appended at the end of its section,
    // and every other line keeps its CRLF ending.
    const QString after = "; 颜色与服务器\r\n[TileColor]\r\nBtOne=clRed\r\n[导航]\r\n标题=进销存\r\n\r\n"
                          "[服务器配置]\r\n服务器名=.\r\nIP=10.0.0.9\r\n管理员名=sa\r\n管理员密码=" + scrambled + "\r\n";
    QFile f(Ctx.ConfigIniFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Bytes are compared as spaced hex, so a failure shows exactly which byte differs.
    EXPECT_EQ(f.readAll().toHex(' '), ToCodePage(after, "GBK").toHex(' '));
    EXPECT_EQ(ReadServerSettings().server, ".");
}

TEST_F(LoginFlow, AServerThatPassesTheTestButRefusesTheRegistryKeepsThePage)
{
    // A login without the right to create databases reaches the server but
    // cannot make the missing registry database.
    Db().execScript("DO $$BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'hvplain') THEN "
                    "CREATE ROLE hvplain LOGIN PASSWORD 'Plain 1' NOCREATEDB; END IF; END$$");
    // Dropping the registry forces Next to create it, which this role is not allowed to do.
    testserver::dropDatabase("msdb");
    const ProgramState before = ProgramState::now();
    TfrmUseAccount dlg;
    openOnPage(dlg, dlg.pageControl, 0);
    typeInto(dlg.suiSerName, QStringLiteral("127.0.0.1:%1").arg(testserver::tcpPort()));
    typeInto(dlg.suiSaName, "hvplain");
    typeInto(dlg.suiSAPasssword, "Plain 1");
    ASSERT_TRUE(click(dlg.suibtNext));
    EXPECT_EQ(prompts->texts(), QStringList({"与服务器建立连接失败,请重试"}));
    EXPECT_EQ(dlg.pageControl->currentIndex(), 0);
    // The login test passed, so the settings are saved even though the page stays put.
    EXPECT_EQ(IniFile(Ctx.ConfigIniFile).readString("服务器配置", "管理员名"), "hvplain") << "written after the test";
    // The failure leaves the program's own connection and context as they were.
    EXPECT_EQ(ProgramState::now(), before);
}

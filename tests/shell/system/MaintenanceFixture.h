#pragma once
// An account set with its registry row, the administrator logged in; the
// windows of backup, restore, rebuild and the log are driven offscreen.
#include "core/AccountTemplate.h"
#include "core/DbConnect.h"
#include "core/PubUtils.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/OtherDb.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QPushButton>
#include <unistd.h>

class MaintenanceTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Connection msdb;
        ASSERT_TRUE(ConnectDataBase(msdb, ".", "", "", "MSDB"));
        AccountTemplate::ensureRegistry(Db());
        Ctx.CurAccountNo = 800000 + (::getpid() % 10000) * 10 + ++seq % 10;
        Ctx.CurAccountName = QStringLiteral("测试帐套");
        OtherDb reg(Db(), "msdb");
        reg->exec("DELETE FROM AccountInfo WHERE AccountNo = ?", {Ctx.CurAccountNo});
        reg->exec("INSERT INTO AccountInfo (AccountNo, AccountName, DBName, OrgDptNo) VALUES (?, ?, ?, '')",
                  {Ctx.CurAccountNo, Ctx.CurAccountName, dbName});
        loginAs("001", "system", "系统管理员");
    }
    void TearDown() override
    {
        if (Db().databaseName() != dbName.toLower())
            UseDataBase(Db(), dbName);
        OtherDb(Db(), "msdb")->exec("DELETE FROM AccountInfo WHERE AccountNo = ?", {Ctx.CurAccountNo});
        AccountSetTest::TearDown();
    }
    static void loginAs(const QString& no, const QString& code, const QString& name)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
        Ctx.CurUserName = name;
    }
    // An operator who is no administrator, logged in.
    static void loginAsClerk()
    {
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('077', 'clerk', '店员', 0) "
                  "ON CONFLICT DO NOTHING");
        loginAs("077", "clerk", "店员");
    }
    QString registered() const
    {
        return OtherDb(Db(), "msdb")
            ->scalar("SELECT OrgDptNo FROM AccountInfo WHERE AccountNo = ?", {Ctx.CurAccountNo})
            .toString();
    }
    static int count(const QString& table, const QString& where = "true")
    {
        return Db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }
    static QVariant value(const QString& sql) { return Db().scalar(sql); }
    static void press(QWidget* w, const char* button) { child<QPushButton>(w, button)->click(); }

    static inline int seq = 0;
};

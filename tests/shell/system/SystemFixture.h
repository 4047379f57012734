/*
 * Builds a test account set for the system tests. It registers the set in msdb under code "1111"
 * and adds clerk 张三 (SystemFlag 0) and administrator 王五 (SystemFlag 1), with their passwords
 * stored through the PasswordHashSql() expression. It then logs in as 001, the template's 系统管理员.
 * Logging in only sets the user fields of Ctx and checks no password. TearDown unregisters the set
 * by Ctx.CurAccountNo before the base class tears down.
 */
#pragma once
// An account set registered in msdb, with a clerk and a second
// administrator beside the template's 系统管理员, who is logged in.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "platform/db/OtherDb.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QStringList>

class SystemTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        registerAccountSet(dbName, "1111");
        for (const auto& [no, code, name, pw, sys] :
             {std::tuple{"1111000002", "clerk", "张三", "pw", 0}, std::tuple{"1111000003", "boss", "王五", "top", 1}})
            Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, Password, SystemFlag) VALUES (?, ?, ?, "
                          + PasswordHashSql() + ", ?)",
                      {no, code, QString::fromUtf8(name), pw, sys});
        login("001", "system", "系统管理员");
        Ctx.OrgDptNo = "1111";
    }
    void TearDown() override
    {
        unregisterAccountSet(Ctx.CurAccountNo);
        AccountSetTest::TearDown();
    }
    void login(const char* no, const char* code, const char* name)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
        Ctx.CurUserName = QString::fromUtf8(name);
    }
    QString registered() const
    {
        return OtherDb(Db(), "msdb")
            ->scalar("SELECT OrgDptNo FROM AccountInfo WHERE AccountNo = ?", {Ctx.CurAccountNo})
            .toString();
    }
    // Rows of a query as "a,b|c,d".
    static QString rows(const QString& sql, const QVariantList& params = {})
    {
        // Walks every row and column of the result with params bound.
        DbResult q = Db().select(sql, params);
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.columnCount(); ++i)
                cols << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            out << cols.join(QLatin1Char(','));
        }
        return out.join(QLatin1Char('|'));
    }
};

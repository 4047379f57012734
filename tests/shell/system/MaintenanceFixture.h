#pragma once
// The operators' account set (SystemFixture.h) for the windows of backup,
// restore, rebuild and the log, driven offscreen.
#include "core/accountsets/DbConnect.h"
#include "tests/shell/system/SystemFixture.h"
#include <QPushButton>

class MaintenanceTest : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        Ctx.CurAccountName = QStringLiteral("测试帐套");
    }
    void TearDown() override
    {
        // A failed restore may leave the connection elsewhere.
        if (Db().databaseName() != dbName.toLower())
            UseDataBase(Db(), dbName);
        SystemTest::TearDown();
    }
    // An operator who is no administrator, logged in.
    void loginAsClerk() { login("1111000002", "clerk", "张三"); }
    static int count(const QString& table, const QString& where = "true")
    {
        return Db().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }
    static QVariant value(const QString& sql) { return Db().scalar(sql); }
};

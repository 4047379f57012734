/*
 * Checks and writes behind the operator dialog and its rights page. The refusal functions read the
 * stored JBUser row through stored(), compare it with the logged-in operator in Ctx and return a
 * message or empty. The write functions run their statements on Db(); DeleteOperator and
 * SaveOperatorRights each open their own transaction, rethrow a lost session and turn any other
 * server error into their result.
 */
#include "shell/system/OperatorRules.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"

namespace {
struct StoredOperator {
    bool found = false;
    bool system = false;
};

StoredOperator stored(const QString& UserNo)
{
    StoredOperator s;
    // An empty number means a new operator, so no row is looked up and both flags stay false.
    if (UserNo.isEmpty())
        return s;
    DbResult q = Db().select(QStringLiteral("SELECT SystemFlag FROM JBUser WHERE UserNo = ?"), {UserNo});
    if (q.next()) {
        s.found = true;
        s.system = q.value(0).toInt() == 1;
    }
    return s;
}
} // namespace

QString OperatorSaveRefusal(const OperatorChange& Change)
{
    const StoredOperator row = stored(Change.UserNo);
    // The administrator check comes first, so a non-administrator editing an administrator is told
    // only that, whatever else is wrong.
    if (row.system && !IsSysUser(Ctx.CurUserCode))
        return tx("只有系统管理员才能修改系统管理员资料！", "Only the system administrator can modify an administrator!");
    // The non-empty test keeps a new operator from matching an empty current number.
    if (Change.StopFlag && (row.system || (!Change.UserNo.isEmpty() && Change.UserNo == Ctx.CurUserNo)))
        return tx("不能停用系统管理员或当前登录的操作员！",
                  "The system administrator or the operator logged in can not be stopped!");
    if (Change.Password != Change.Confirm)
        return tx("密码不一致", "The password is not consistent with the affirmed password!");
    return {};
}

bool PasswordToWrite(const OperatorChange& Change, bool Adding, QString& Password)
{
    Password = Change.Password;
    // Password is always filled, and the result alone decides whether it is written. Editing with
    // both boxes empty gives false, so the old hash stays. Adding with both boxes empty gives
    // true, so an empty password is hashed.
    return Adding || !Change.Password.isEmpty() || !Change.Confirm.isEmpty();
}

void WriteOperatorPassword(const QString& UserNo, const QString& Password)
{
    // Password is bound before UserNo because the hash fragment's placeholder comes before the
    // WHERE one.
    Db().exec(QStringLiteral("UPDATE JBUser SET Password = ") + PasswordHashSql() + QStringLiteral(" WHERE UserNo = ?"),
              {Password, UserNo});
}

QString OperatorSaveFailure(const DbError& Error, const QString& UserNo, const QString& UserCode,
                            const QString& UserName)
{
    if (Error.uniqueViolation()) {
        // When adding, UserNo binds as NULL, and IS DISTINCT FROM NULL holds for every stored row,
        // so all rows are searched. When editing, the operator's own row is left out.
        auto taken = [&](const char* column, const QString& value) {
            return Db()
                .select(QStringLiteral("SELECT 1 FROM JBUser WHERE %1 = ? AND UserNo IS DISTINCT FROM ?")
                            .arg(QLatin1String(column)),
                        {value, UserNo.isEmpty() ? QVariant() : QVariant(UserNo)})
                .next();
        };
        // The code is asked before the name, so a clash on both reports the code. If neither clash
        // is found, the server's reason is given.
        if (taken("UserCode", UserCode))
            return tx("保存失败，已存在相同编号", "saving data has failed. The same code exists!");
        if (taken("UserName", UserName))
            return tx("保存失败，已存在相同名称", "saving data has failed. The same name exists!");
    }
    return tx("保存失败，原因：", "Saving data has failed, reason: ") + Error.message();
}

QString OperatorDeleteRefusal(const QString& UserNo)
{
    if (stored(UserNo).system)
        return tx("系统默认，不能删除", "System administrator's data can not be deleted!");
    if (UserNo == Ctx.CurUserNo)
        return tx("不能删除当前登录的操作员！", "The operator logged in can not be deleted!");
    return {};
}

OperatorDeleted DeleteOperator(const QString& UserNo)
{
    OperatorDeleted result;
    try {
        Transaction t(Db());
        // The rights go first so that none of them still refers to the operator when his row is
        // deleted.
        Db().exec(QStringLiteral("DELETE FROM XTOPRight WHERE UserNo = ?"), {UserNo});
        Db().exec(QStringLiteral("DELETE FROM JBUser WHERE UserNo = ?"), {UserNo});
        t.commit();
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        // 23503 is PostgreSQL's foreign-key violation: other rows still refer to the operator.
        result.Related = e.sqlState() == QLatin1String("23503");
        result.Message = result.Related ? tx("该记录可能已经发生业务关系！，不能删除",
                                             "The data has set up the business relation, it can not be deleted.")
                                        : tx("删除失败，原因：", "Deleting has failed, reason: ") + e.message();
    }
    return result;
}

bool SaveOperatorRights(const QString& UserNo, const QList<int>& ModuleIds, const QList<int>& RightTypeNos)
{
    try {
        Transaction t(Db());
        // A missing operator returns before the commit, so nothing is written.
        if (!Db().select(QStringLiteral("SELECT 1 FROM JBUser WHERE UserNo = ? FOR UPDATE"), {UserNo}).next())
            return false;
        for (int module : ModuleIds) {
            // Each listed module is cleared and then given every right in RightTypeNos. An empty
            // RightTypeNos leaves those modules with no rights. An empty ModuleIds writes nothing
            // yet returns true.
            Db().exec(QStringLiteral("DELETE FROM XTOPRight WHERE UserNo = ? AND ModuleId = ?"), {UserNo, module});
            for (int right : RightTypeNos)
                Db().exec(QStringLiteral("INSERT INTO XTOPRight (UserNo, RightTypeNo, ModuleId) VALUES (?, ?, ?)"),
                          {UserNo, right, module});
        }
        t.commit();
        return true;
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        return false;
    }
}

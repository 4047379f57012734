/*
 * Answers rights and administrator questions from JBUser and the rights tables, masks cost fields
 * by the "CostPriceView" pseudo-module right, edits the per-client operator markers in
 * JBClient.OperatorRight, and reads the schema version. An administrator, judged by the current
 * operator's code, passes every rights check without the rights query. CheckModuleRight keeps its
 * answers in g_answered only while an outermost RightsAnsweredOnce lives; nested guards share that
 * cache and the outermost one drops it.
 */
#include "core/data/Rights.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include <QHash>
#include <optional>

namespace {

bool exists(const QString& sql, const QVariantList& params)
{
    // True as soon as the query yields one row; nothing of the row is read.
    return Db().select(sql, params).next();
}

// Rights of an operator on a module, optionally of one kind only.
bool holdsRight(const QString& UserNo, const QString& ModuleNo, const QString* RightName)
{
    // The WHERE on b.ModuleNo, and on c.AsRightName when given, drops rows whose join found no
    // module or right type, so those LEFT JOINs match like inner ones.
    QString sql = QStringLiteral("SELECT 1 FROM XTOPRight a "
                                 "LEFT JOIN XTModule b ON a.ModuleId = b.ModuleId "
                                 "LEFT JOIN XTSysRight c ON a.RightTypeNo = c.RightTypeNo "
                                 "WHERE a.UserNo = ? AND b.ModuleNo = ?");
    QVariantList params{UserNo, ModuleNo};
    if (RightName) {
        sql += QStringLiteral(" AND c.AsRightName = ?");
        params << *RightName;
    }
    return exists(sql + QStringLiteral(" LIMIT 1"), params);
}

// The surrounding P's keep one number from matching inside a longer one: "P12P" is not found in
// "P112P".
QString marker(const QString& UserNo) { return QLatin1Char('P') + UserNo + QLatin1Char('P'); }

} // namespace

bool IsSysUser(const QString& UserCode)
{
    return exists(QStringLiteral("SELECT 1 FROM JBUser WHERE UserCode = ? AND SystemFlag = 1 LIMIT 1"), {UserCode});
}

bool IsSysUserName(const QString& UserName)
{
    // Count and minimum in one row: two operators of that name give count 2 and false even if both
    // are administrators; no operator gives count 0.
    DbResult q = Db().select(QStringLiteral("SELECT count(*), min(SystemFlag) FROM JBUser WHERE UserName = ?"),
                              {UserName});
    // An aggregate without GROUP BY always returns exactly one row.
    q.next();
    return q.value(0).toInt() == 1 && q.value(1).toInt() == 1;
}

QString PasswordMatchSql()
{
    // The CAST names the single '?' once so both branches use it; a non-null hash is rehashed with
    // itself as salt, which reproduces it only for the same clear password.
    return QStringLiteral("EXISTS (SELECT 1 FROM (SELECT CAST(? AS text) AS pw) p WHERE CASE WHEN Password IS NULL "
                          "THEN p.pw = '' ELSE Password = crypt(p.pw, Password) END)");
}

// gen_salt('bf') draws a fresh Blowfish salt each time, so one password stores as a different hash
// on each write.
QString PasswordHashSql() { return QStringLiteral("crypt(CAST(? AS text), gen_salt('bf'))"); }

bool CheckPassword(const QString& UserCode, const QString& Password)
{
    return exists(QStringLiteral("SELECT 1 FROM JBUser WHERE UserCode = ? AND ") + PasswordMatchSql(),
                  {UserCode, Password});
}

bool CheckRight(const QString& UserNo, const QString& ModuleNo, const QString& RightName)
{
    // The administrator test uses the current operator's code, not UserNo: asked about another
    // operator while an administrator is logged in, this answers true.
    return IsSysUser(Ctx.CurUserCode) || holdsRight(UserNo, ModuleNo, &RightName);
}

bool WriteRightOrSay(const QString& ModuleNo, const QString& RightName)
{
    if (CheckRight(Ctx.CurUserNo, ModuleNo, RightName))
        return true;
    ShowInfoMsg(tx("对不起，你没有权限使用该功能！", "You are not authorized to use this function!"));
    return false;
}

namespace {
// The answers kept while a RightsAnsweredOnce lives, by operator and module.
std::optional<QHash<QString, bool>> g_answered;
} // namespace

bool CheckModuleRight(const QString& ModuleNo)
{
    // Code and number both go into the key, so a change of current operator while a guard lives
    // never reuses another operator's answer.
    const QString key = Ctx.CurUserCode + QLatin1Char('\n') + Ctx.CurUserNo + QLatin1Char('\n') + ModuleNo;
    if (g_answered)
        if (const auto it = g_answered->constFind(key); it != g_answered->constEnd())
            return *it;
    const bool holds = IsSysUser(Ctx.CurUserCode) || holdsRight(Ctx.CurUserNo, ModuleNo, nullptr);
    if (g_answered)
        g_answered->insert(key, holds);
    return holds;
}

// Only the guard made when no cache exists owns it; inner guards leave it to the outermost's
// destructor.
RightsAnsweredOnce::RightsAnsweredOnce() : m_outer(!g_answered)
{
    if (m_outer)
        g_answered.emplace();
}

RightsAnsweredOnce::~RightsAnsweredOnce()
{
    if (m_outer)
        g_answered.reset();
}

namespace {
void showCost(Field& f, bool visible)
{
    // "0.###" shows at most three decimals, dropping trailing zeros.
    const QString format = visible ? QStringLiteral("0.###") : QStringLiteral("******");
    f.setDisplayFormat(format);
    // The mask, not only the format, keeps the value off exports and prints.
    f.setMasked(!visible, format);
}
} // namespace

void SetCostPriceView(DataSet& DataSet, const QString& Field1, const QString& Field2, const QString& Field3)
{
    // One rights query serves all three fields.
    const bool visible = CheckModuleRight(QStringLiteral("CostPriceView"));
    for (const QString& name : {Field1, Field2, Field3})
        if (!name.isEmpty())
            showCost(DataSet.fieldByName(name), visible);
}

void HideCostColumns(DataSet& DataSet, const QStringList& More)
{
    static const QStringList kCost = {"CostPrice",      "CKPrice",          "CKAmount",   "SaleCKAmount",
                                      "SaleReCKAmount", "RealSaleCKAmount", "OutCKAmount"};
    // Asked lazily: a DataSet with none of the cost columns costs no query.
    std::optional<bool> visible;
    for (const QString& name : kCost + More)
        if (Field* f = DataSet.findField(name)) {
            if (!visible)
                visible = CheckModuleRight(QStringLiteral("CostPriceView"));
            // Shown, a cost reads in the format a window gave it
            // (SetCostPriceView's), else as the price or amount it is.
            const QString mask = QStringLiteral("******");
            if (!*visible)
                f->setDisplayFormat(mask);
            else if (f->displayFormat() == mask)
                f->setDisplayFormat(QString());
            f->setMasked(!*visible, mask);
        }
}

void SetClientOperRight(const QString& ClientNo, const QString& UserNo, bool Remove)
{
    // strpos, not LIKE: a number never acts as a pattern.
    if (Remove) {
        // Removal always takes the current operator's marker; UserNo is not used here.
        const QString m = marker(Ctx.CurUserNo);
        Db().exec(QStringLiteral("UPDATE JBClient SET OperatorRight = nullif(replace(OperatorRight, ?, ''), '') "
                                 "WHERE ClientNo = ? AND strpos(coalesce(OperatorRight, ''), ?) > 0"),
                  {m, ClientNo, m});
    } else {
        const QString m = marker(UserNo);
        // The strpos test makes a repeated add change nothing.
        Db().exec(QStringLiteral("UPDATE JBClient SET OperatorRight = coalesce(OperatorRight, '') || ? "
                                 "WHERE ClientNo = ? AND strpos(coalesce(OperatorRight, ''), ?) = 0"),
                  {m, ClientNo, m});
    }
}

void GetClientRightWhere(const QString& UserNo, const QString& UserCode, bool Doubled, QString& Where)
{
    if (IsSysUser(UserCode)) {
        Where = QStringLiteral(" 1=1 ");
        return;
    }
    // A null column stands for the marker itself: every operator sees the client.
    const QString m = QuotedStr(marker(UserNo));
    // The coalesce makes a null column contain the marker; for UserNo "7" this gives "
    // strpos(coalesce(OperatorRight,'P7P'),'P7P')>0".
    Where = QStringLiteral(" strpos(coalesce(OperatorRight,%1),%1)>0").arg(m);
    if (Doubled)
        Where.replace(QLatin1Char('\''), QLatin1String("''"));
}

void GetCurrVersion(Connection& Conn, QString& Version)
{
    const QVariant v = Conn.scalar(QStringLiteral("SELECT Max(CurrVersion) AS CurrVersion FROM XTUpgrade"));
    // Fifteen significant digits in 'g' form drop trailing zeros (5.1 reads "5.1"); no upgrade row
    // leaves Version empty.
    Version = v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15);
}

void GetVersionName(int EditionNo, QString& Name)
{
    // Only edition 3 has a caption.
    if (EditionNo == 3)
        Name = tx("专业版", "Professional");
}

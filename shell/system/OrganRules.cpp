/*
 * The rules and the save behind the company dialog. IsOrganUsed asks V_CheckUsedFlag for any row,
 * and OrganCodeAccepted judges a typed code. SaveOrgan writes JBOrgan and the msdb registry in two
 * transactions committed one after the other, repeats the in-use check under a table lock, and
 * updates Ctx.OrgDptNo only after both commits.
 */
#include "shell/system/OrganRules.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "platform/db/OtherDb.h"
#include "platform/db/Quote.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include <QStringList>

namespace {
// This column order fixes both the SET list and the INSERT list, and with them the order of the
// bound values.
const QStringList kColumns{QStringLiteral("OrganNO"), QStringLiteral("OrganCode"), QStringLiteral("OrganName"),
                           QStringLiteral("Telephone"), QStringLiteral("Fax"), QStringLiteral("LegMan"),
                           QStringLiteral("Address"), QStringLiteral("Email"), QStringLiteral("Url"),
                           QStringLiteral("Memo")};
}

bool IsOrganUsed() { return Db().select(QStringLiteral("SELECT 1 FROM V_CheckUsedFlag LIMIT 1")).next(); }

bool OrganCodeAccepted(const QString& Code, QString& Message)
{
    Message.clear();
    bool number = false;
    const int value = Code.toInt(&number);
    // The checks run in order: length, then leading zero, then range. "2000" has four digits and
    // no leading zero, so it is refused as over 1999. "1999" is accepted, and "12" gets the length
    // message. A four-character non-number such as "12a4" falls through every branch and returns
    // false with Message empty.
    if (Code.length() != 4)
        Message = tx("机构标志应为4位数！", "The Organ Id must have 4 digits!");
    else if (Code.startsWith(QLatin1Char('0')))
        Message = tx("机构标志第一位数不能为0 ！", "The first digit of the Organ Id can not be 0!");
    else if (number && value >= 2000)
        Message = tx("机构标志不能大于1999！", "The Organ Id can not be greater than 1999!");
    else if (number)
        return true;
    return false;
}

QString SaveOrgan(const QVariantMap& Values)
{
    const QString code = Values.value(QStringLiteral("OrganCode")).toString();
    try {
        Transaction t(Db());
        // One company save at a time; the lock holds until the commit.
        Db().execScript(QStringLiteral("LOCK TABLE JBOrgan IN SHARE ROW EXCLUSIVE MODE"));
        DbResult q = Db().select(QStringLiteral("SELECT OrganNO, OrganCode FROM JBOrgan ORDER BY OrganNO LIMIT 1"));
        const bool hasRow = q.next();
        // organNo keeps the stored key, so the UPDATE targets that row even when Values carries a
        // new OrganNO.
        const QVariant organNo = hasRow ? q.value(0) : QVariant();
        const QString stored = hasRow ? q.value(1).toString() : QString();
        q = DbResult();
        // Data may have been numbered since the dialog opened.
        if (code != stored && IsOrganUsed())
            return tx("机构标识已被使用，不能修改！", "The Organ Id is in use and can not be changed!");
        QStringList names, marks;
        QVariantList values;
        for (const QString& c : kColumns) {
            names << c;
            // A column missing from Values binds an invalid QVariant.
            values << Values.value(c);
        }
        if (hasRow) {
            for (const QString& c : kColumns)
                marks << c + QStringLiteral(" = ?");
            // The key comes last to match the WHERE placeholder after the ten SET ones.
            values << organNo;
            Db().exec(QStringLiteral("UPDATE JBOrgan SET %1 WHERE OrganNO = ?").arg(marks.join(QStringLiteral(", "))),
                      values);
        } else {
            Db().exec(QStringLiteral("INSERT INTO JBOrgan (%1) VALUES (%2)")
                          .arg(names.join(QStringLiteral(", ")),
                               QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                      values);
        }
        // The registry row is written last and committed after the set, so a
        // failure anywhere before leaves both as they were; a registry commit
        // lost after the set's is corrected by InitOrganCode at the next login.
        OtherDb msdb(Db(), QStringLiteral("msdb"));
        Transaction r(msdb.conn());
        // Exactly one registry row must change. Zero rows or several throw, and the throw skips
        // both commits.
        if (msdb->exec(QStringLiteral("UPDATE AccountInfo SET OrgDptNo = ? WHERE AccountNo = ?"),
                       {code, Ctx.CurAccountNo}) != 1)
            throw DbError(QStringLiteral("no registry row for the account set"));
        t.commit();
        r.commit();
    } catch (const DbError& e) {
        RethrowIfSessionLost(e);
        // Any other server error becomes the generic message, and its reason is not shown.
        return tx("保存失败", "Saving has failed");
    }
    Ctx.OrgDptNo = code;
    return {};
}

/*
 * Holds the office rules that need no widgets: the operator list statement, the message send, the
 * bulletin change right and the memo list condition.
 */
#include "records/office/OfficeRules.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include "core/data/Rights.h"
#include "platform/db/Connection.h"

namespace office {

QString OperatorListSql()
{
    return QStringLiteral("SELECT UserNo, UserCode, UserName FROM JBUser");
}

void SendMessage(const QString& SenderNo, const QStringList& ReceiverNos, const QString& Subject,
                 const QString& Text)
{
    Connection& db = Db();
    // If any insert throws, commit is never reached and no row of this message stays.
    Transaction t(db);
    // LOCALTIMESTAMP is the transaction's start: every row the same time.
    for (const QString& receiver : ReceiverNos)
        db.exec(QStringLiteral("INSERT INTO FZOAInfo (SendOperaterID, ReceiveOperaterID, SendTime, SendSubject, "
                               "SendMsg, Flag) VALUES (?, ?, LOCALTIMESTAMP, ?, ?, 0)"),
                {SenderNo, receiver, Subject, Text});
    t.commit();
}

bool MayChangeBulletin(const QString& AuthorNo, const QString& UserNo, const QString& UserCode)
{
    if (IsSysUser(UserCode))
        return true;
    // An empty author matches nobody, not even a user whose UserNo is empty.
    return !AuthorNo.isEmpty() && AuthorNo == UserNo;
}

QString MemoCondition(const QString& UserNo)
{
    return QStringLiteral(" a.OperatorNo=") + QuotedStr(UserNo);
}

} // namespace office

#pragma once
// The office messages' rules without widgets: the send, who may change a
// bulletin, whose memos a list shows.
#include <QString>
#include <QStringList>

namespace office {

// The operator lists of the send window: key, code and name only.
QString OperatorListSql();

// Stores one message row per receiver (their UserNo, in order) in one
// transaction at the server's clock: every receiver gets it or none does.
// Throws the database error; nothing is then stored.
void SendMessage(const QString& SenderNo, const QStringList& ReceiverNos, const QString& Subject,
                 const QString& Text);

// The author of a bulletin (by UserNo) and administrators may change it.
bool MayChangeBulletin(const QString& AuthorNo, const QString& UserNo, const QString& UserCode);

// The memo list's condition: the memos of UserNo.
QString MemoCondition(const QString& UserNo);

} // namespace office

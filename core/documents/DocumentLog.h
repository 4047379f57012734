#pragma once
// The operation-log lines of what is done to a document (save, delete,
// audit, un-audit, reversal, completion), without widgets, in this build's
// words: the Chinese build's lines keep the original's shape to the blank,
// the English build's say the same in English. module is the window's
// module caption, number the document's.
#include "platform/db/Connection.h"
#include <QString>

namespace DocumentLog {

enum class Step { Add, Modify, Delete, Audit, UnAudit, Red, Finish };

QString Done(Step step, const QString& module, const QString& number);
QString Failed(Step step, const QString& module, const QString& number, const QString& reason);

// A refusal the English build shows in Chinese too: zh, whichever the
// build; a failure line of the English build gives it as en.
QString ShownInChinese(const char* zh, const char* en);

// The statement writing a line of the operation log under UserName, to send
// with others (the success line of an operation goes with its commit).
Connection::Query LineQuery(const QString& UserName, const QString& Content);

} // namespace DocumentLog

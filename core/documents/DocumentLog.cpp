#include "core/documents/DocumentLog.h"
#include "core/windows/Root.h"
#include "platform/ui/Text.h"
#include <QHash>
#include <QMutex>

namespace DocumentLog {

namespace {

QString verb(Step step)
{
    switch (step) {
    case Step::Add: return tx("新增", "Add");
    case Step::Modify: return tx("修改", "Modify");
    case Step::Delete: return tx("删除", "Delete");
    case Step::Audit: return tx("审核", "Audit");
    case Step::UnAudit: return tx("反审核", "UnAudit");
    case Step::Red: return tx("冲红", "Invalid");
    case Step::Finish: return tx("完工", "Finish");
    }
    return {};
}

// The lines of audit, un-audit and reversal have every quotation mark
// doubled, as the original wrote them into its statement.
bool doubled(Step step) { return step == Step::Audit || step == Step::UnAudit || step == Step::Red; }

// The English of the refusals the English build shows in Chinese; a
// workstation's thread may word one while another logs.
QHash<QString, QString>& englishOf()
{
    static QHash<QString, QString> words;
    return words;
}
QMutex& englishLock()
{
    static QMutex lock;
    return lock;
}
QString englishFor(const QString& reason)
{
    QMutexLocker hold(&englishLock());
    return englishOf().value(reason, reason);
}

QString finished(Step step, QString line)
{
    return doubled(step) ? line.replace(QLatin1Char('\''), QStringLiteral("''")) : line;
}

} // namespace

QString Done(Step step, const QString& module, const QString& number)
{
    if (Build::english())
        return finished(step, QStringLiteral("%1 [%2] done, bill No.(%3)").arg(verb(step), module, number));
    // The original's lines of these three have a blank before "]".
    const QString close = doubled(step) ? QStringLiteral(" ]") : QStringLiteral("]");
    return finished(step, verb(step) + QLatin1Char('[') + module + close + QStringLiteral("完毕,单据编号为(") + number
                              + QLatin1Char(')'));
}

QString Failed(Step step, const QString& module, const QString& number, const QString& reason)
{
    if (Build::english())
        return finished(step, QStringLiteral("%1 [%2] failed, bill No.(%3), reason: %4")
                                  .arg(verb(step), module, number, englishFor(reason)));
    const QString head = verb(step) + QLatin1Char('[') + module;
    switch (step) {
    case Step::Delete:
        return head + QStringLiteral("]失败！,单据编号为(") + number + QStringLiteral(")  原因:") + reason;
    case Step::Add:
    case Step::Modify:
    case Step::Finish:
        return head + QStringLiteral("]发生错误,单据编号为(") + number + QStringLiteral("),原因:") + reason;
    default: // the original's lines of audit, un-audit and reversal lack ")" here
        return finished(step, head + QStringLiteral("]发生错误,单据编号为(") + number + QStringLiteral(",原因:") + reason);
    }
}

QString ShownInChinese(const char* zh, const char* en)
{
    const QString text = QString::fromUtf8(zh);
    QMutexLocker hold(&englishLock());
    englishOf().insert(text, QString::fromUtf8(en));
    return text;
}

Connection::Query LineQuery(const QString& UserName, const QString& Content)
{
    return {TfrmRoot::LogLineSql(), {}, TfrmRoot::LogLineValues(UserName, Content)};
}

} // namespace DocumentLog

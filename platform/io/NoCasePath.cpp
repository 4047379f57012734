/*
 * Resolves a relative path below a folder one part at a time. Each part is tried first by its
 * exact name, and only then by a scan of the folder's entries that ignores case, so a name cased
 * differently on a case-sensitive file system is still found.
 */
#include "platform/io/NoCasePath.h"
#include <QDir>
#include <QFileInfo>

QString FindNoCase(const QString& folder, const QString& relative)
{
    QString path = folder;
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    for (const QString& part : rel.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        const QString exact = path + QLatin1Char('/') + part;
        if (QFileInfo::exists(exact)) {
            path = exact;
            continue;
        }
        QString found;
        // Hidden entries are listed too; when several names differ only in case, the first one
        // listed wins.
        const QStringList names = QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString& n : names)
            if (n.compare(part, Qt::CaseInsensitive) == 0) {
                found = n;
                break;
            }
        if (found.isEmpty())
            return {};
        path += QLatin1Char('/') + found;
    }
    return path;
}

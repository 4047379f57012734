/*
 * Cuts a script into batches at GO separator lines, ending each kept line with a bare LF after
 * dropping its CR, and skips batches holding only blanks.
 */
#include "platform/db/SqlScript.h"

QStringList SplitGoBatches(const QString& script, GoLine rule)
{
    QStringList batches;
    QString current;
    QStringList lines = script.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the text ends with a line break
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Trimmed lets " go " separate; Exact needs the line itself to be GO once the CR is
        // chopped.
        const QString mark = rule == GoLine::Exact ? line : line.trimmed();
        if (mark.compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0) {
            if (!current.trimmed().isEmpty())
                batches << current;
            current.clear();
            continue;
        }
        current += line + QLatin1Char('\n');
    }
    if (!current.trimmed().isEmpty())
        batches << current;
    return batches;
}

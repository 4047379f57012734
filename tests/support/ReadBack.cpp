/*
 * Reads spreadsheet files back through outside readers and turns what they print into Sheet
 * values. xlrd runs the embedded Python script once for all files, and the script prints one JSON
 * line per file in argument order, so line i belongs to file i. libreOfficeCsv converts a single
 * file to CSV in a temporary folder and splits each line with csvCells. Failures do not throw:
 * they land in Sheet::error.
 */
#include "tests/support/ReadBack.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace readback {

namespace {

// One JSON line per file named on the command line.
const char* const kXlrdScript = R"PY(
import json, sys
import xlrd
enc = sys.argv[1] or None
def text(c):
    if c.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
        v = float(c.value)
        return str(int(v)) if v.is_integer() and abs(v) < 1e15 else repr(v)
    if c.ctype == xlrd.XL_CELL_BOOLEAN:
        return str(int(c.value))
    if c.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
        return ""
    return str(c.value)
for path in sys.argv[2:]:
    out = {}
    try:
        data = open(path, "rb").read()
        if data[:8] == xlrd.compdoc.SIGNATURE:
            cd = xlrd.compdoc.CompDoc(data, logfile=open("/dev/null", "w"))
            out["stream"] = cd.locate_named_stream("Workbook")[2]
        book = xlrd.open_workbook(path, encoding_override=enc, logfile=open("/dev/null", "w"))
        sheet = book.sheet_by_index(0)
        out["biff"] = book.biff_version
        out["rows"] = [[text(c) for c in sheet.row(r)] for r in range(sheet.nrows)]
    except Exception as e:
        out["error"] = "%s: %s" % (type(e).__name__, e)
    print(json.dumps(out, ensure_ascii=False))
)PY";

// Debian's interpreter first: python3-xlrd installs for it.
QString python()
{
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

} // namespace

std::vector<Sheet> xlrd(const QStringList& files, const QString& codePage)
{
    // Sized up front so that every file gets a Sheet, even when the script prints fewer lines than
    // there are files.
    std::vector<Sheet> out(size_t(files.size()));
    QProcess p;
    // After -c, the script sees codePage as sys.argv[1] and the files as argv[2:]. It turns an
    // empty code page into None, so each file's own record decides.
    p.start(python(), QStringList{QStringLiteral("-c"), QString::fromLatin1(kXlrdScript), codePage} + files);
    // Waits at most ten minutes.
    const bool done = p.waitForFinished(600000);
    const QList<QByteArray> lines = p.readAllStandardOutput().split('\n');
    // A timeout or a nonzero exit fails every file alike, with the error output and the process's
    // own error text.
    const QString failure = done && p.exitCode() == 0
        ? QString()
        : QStringLiteral("xlrd did not run: ") + QString::fromUtf8(p.readAllStandardError()) + p.errorString();
    for (size_t i = 0; i < out.size(); ++i) {
        Sheet& s = out[i];
        // A missing line or one that is not JSON gives an empty object, which is reported as "no
        // answer".
        const QJsonObject o = i < size_t(lines.size()) ? QJsonDocument::fromJson(lines[int(i)]).object() : QJsonObject();
        if (!failure.isEmpty() || o.isEmpty()) {
            s.error = failure.isEmpty() ? QStringLiteral("no answer") : failure;
            continue;
        }
        // Empty when the script caught no exception, because an absent key reads as an empty
        // string.
        s.error = o.value(QStringLiteral("error")).toString();
        s.biffVersion = o.value(QStringLiteral("biff")).toInt();
        // The script writes "stream" only for compound files, so other files keep -1. JSON numbers
        // arrive as doubles.
        s.streamSize = o.contains(QStringLiteral("stream")) ? qint64(o.value(QStringLiteral("stream")).toDouble()) : -1;
        // After an exception, "rows" is absent, so the array is empty and no rows are added.
        for (const QJsonValue& row : o.value(QStringLiteral("rows")).toArray()) {
            QStringList cells;
            for (const QJsonValue& c : row.toArray())
                cells << c.toString();
            s.rows.push_back(cells);
        }
    }
    return out;
}

QString libreOffice()
{
    // soffice is tried before libreoffice, and the first one found wins.
    for (const char* name : {"soffice", "libreoffice"})
        if (const QString p = QStandardPaths::findExecutable(QString::fromLatin1(name)); !p.isEmpty())
            return p;
    return {};
}

namespace {

// One CSV line as LibreOffice writes it: commas, fields with commas or
// quotes in double quotes.
QStringList csvCells(const QString& line)
{
    // Example: a,"b,""c""" gives "a" and b,"c". A doubled quote inside quotes adds one quote, and
    // the comma inside quotes stays in the cell.
    QStringList cells;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                cur += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            cells << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last cell is always pushed, so an empty line gives one empty cell.
    cells << cur;
    return cells;
}

} // namespace

Sheet libreOfficeCsv(const QString& file)
{
    Sheet s;
    // Both folders, including the profile handed to LibreOffice, are removed when the function
    // returns.
    QTemporaryDir out, profile;
    QProcess p;
    p.start(libreOffice(),
            {QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
             QStringLiteral("--convert-to"), QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
             QStringLiteral("--outdir"), out.path(), file});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        s.error = QStringLiteral("LibreOffice did not run: ") + QString::fromUtf8(p.readAllStandardError());
        return s;
    }
    // LibreOffice names the output after the input, dropping only the last suffix. For example,
    // book.v2.xls becomes book.v2.csv.
    QFile csv(QDir(out.path()).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly)) {
        s.error = QStringLiteral("no CSV written: ") + QString::fromUtf8(p.readAllStandardOutput());
        return s;
    }
    // Blank lines are skipped, so they yield no row.
    const QStringList lines = QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString line : lines) {
        // Drops the carriage return of CRLF line ends before the cells are split.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        s.rows.push_back(csvCells(line));
    }
    return s;
}

} // namespace readback

/*
 * Reads spreadsheet workbooks into SheetData: binary .xls through libfreexl, and .xlsx by
 * unpacking the zip package with zlib and walking its XML parts with QXmlStreamReader. Book picks
 * the reader from the file's first four bytes, and each public function builds its own Book, so
 * every call reads the file again. Cell values become text: numbers through SheetNumberText,
 * date-styled numbers through SerialDateText, and strings as written. Ceilings on cells, unpacked
 * bytes, rows and columns are checked while the data is read, and any failure throws SheetError
 * with a message that names the file.
 */
#include "platform/io/SheetReader.h"
#include "platform/ui/Text.h"
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <cmath>
#include <freexl.h>
#include <memory>
#include <optional>
#include <zlib.h>

// Whole numbers under 1e15 in size print as plain integers, so 42.0 gives "42" and 3e10 gives
// "30000000000" rather than an exponent form. Every other value is printed with up to 15
// significant digits, so 0.1 gives "0.1".
QString SheetNumberText(double Value)
{
    if (std::isfinite(Value) && Value == std::floor(Value) && std::fabs(Value) < 1e15)
        return QString::number(qint64(Value));
    return QString::number(Value, 'g', 15);
}

// Serials count days from 1899-12-30, and the fraction is the time of day. For example, 2.5 is two
// days after the base day at 12:00:00, and -1.25 is one day before it at 06:00:00.
QString SerialDateText(double serial)
{
    // Before the base day the whole days count back and the fraction is
    // still the time of day.
    const double days = std::trunc(serial);
    // The time is rounded to whole milliseconds. A fraction that rounds to a full day moves the
    // result to the next midnight, which then prints as a bare date.
    const qint64 ms = qint64(std::llround(std::fabs(serial - days) * 86400000.0));
    const QDateTime t = QDateTime(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0), Qt::UTC).addMSecs(ms);
    // Whole-day serials print as the date alone, and milliseconds appear only when they are not
    // zero.
    if (t.time() == QTime(0, 0))
        return t.date().toString(QStringLiteral("yyyy-MM-dd"));
    return t.toString(t.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

// Declared noreturn so that callers need no value or return after calling it.
[[noreturn]] void tooManyCells(const QString& file)
{
    throw SheetError(tx("文件“%1”的单元格超过%2个，不能读取。", "%1 holds more than %2 cells and cannot be read.")
                         .arg(file)
                         .arg(kSheetMaxCells));
}

// The cells one read takes in: past the ceiling the file is refused.
class CellCount {
public:
    explicit CellCount(const QString& file) : m_file(file) {}
    // The count is added before the check, so with a ceiling of N the N-th cell passes and cell
    // N+1 throws.
    void add(qint64 n = 1)
    {
        m_count += n;
        if (m_count > kSheetMaxCells)
            tooManyCells(m_file);
    }

private:
    QString m_file;
    // Never reset, so the total runs over every sheet read through the same owner.
    qint64 m_count = 0;
};

// Takes the widest row. The existing width is kept as a floor, not cleared.
void finish(SheetData& sheet)
{
    for (const SourceRow& r : sheet.rows)
        sheet.width = std::max(sheet.width, r.width());
}

// ---- .xls --------------------------------------------------------------------

class XlsBook {
public:
    // Opens the file in info mode to learn the sheet names, the password flag and each sheet's
    // claimed rows times columns. Those claims are summed into m_claimed over all sheets.
    explicit XlsBook(const QString& file) : m_file(file)
    {
        // The names and claimed sizes first, without cell values.
        const void* h = nullptr;
        const int rc = freexl_open_info(QFile::encodeName(file).constData(), &h);
        // The handle is wrapped before check, so it is closed even when check throws.
        Handle info{h};
        check(rc);
        unsigned int sheets = 0;
        if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
            throw SheetError(tx("文件“%1”中没有工作表。", "%1 holds no worksheet").arg(file));
        unsigned int obfuscated = 0;
        if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &obfuscated) == FREEXL_OK && obfuscated == FREEXL_BIFF_OBFUSCATED)
            throw SheetError(tx("文件“%1”有密码保护，不能读取。", "%1 is protected by a password").arg(file));
        for (unsigned short i = 0; i < sheets; ++i) {
            const char* name = nullptr;
            // A sheet whose name cannot be read gets an empty name, which keeps m_names aligned
            // with the sheet indices.
            m_names << (freexl_get_worksheet_name(h, i, &name) == FREEXL_OK && name ? QString::fromUtf8(name) : QString());
            unsigned int rows = 0;
            unsigned short cols = 0;
            // A sheet whose dimensions cannot be read adds nothing to the claim.
            if (freexl_select_active_worksheet(h, i) == FREEXL_OK && freexl_worksheet_dimensions(h, &rows, &cols) == FREEXL_OK)
                m_claimed += qint64(rows) * cols;
        }
    }

    const QStringList& names() const { return m_names; }

    // Opens the whole workbook again on each call, then walks every claimed cell of the chosen
    // sheet.
    SheetData read(int index)
    {
        // libfreexl sets up every cell every sheet claims: what a small
        // file claims is refused before it can cost much.
        const qint64 bytes = QFile(m_file).size();
        // The ceiling grows with file size but never passes kSheetMaxCells. A 10,000-byte file may
        // claim max(262144, 80000) = 262144 cells, and a 1,048,576-byte file may claim 8,388,608.
        // The claim tested is the sum over all sheets, not only the sheet asked for.
        if (m_claimed > std::min<qint64>(kSheetMaxCells, std::max<qint64>(262144, 8 * bytes)))
            tooManyCells(m_file);
        const void* h = nullptr;
        const int rc = freexl_open(QFile::encodeName(m_file).constData(), &h);
        Handle book{h};
        check(rc);
        SheetData out;
        out.name = m_names.value(index);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(h, (unsigned short)index) != FREEXL_OK
            || freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
            throw SheetError(tx("文件“%2”的工作表“%1”不能读取。", "The sheet %1 of %2 cannot be read").arg(out.name, m_file));
        for (unsigned int r = 0; r < rows; ++r) {
            SourceRow row;
            // Row numbers are 1-based, while column indices passed to set stay 0-based.
            row.number = int(r) + 1;
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK)
                    throw SheetError(tx("文件“%3”第%1行第%2列的单元格不能读取。", "Cell %1,%2 of %3 cannot be read").arg(r + 1).arg(c + 1).arg(m_file));
                // libfreexl hands over dates and times already as text, so they are taken as
                // written. Any other cell type leaves the cell unset.
                switch (v.type) {
                case FREEXL_CELL_INT:
                    row.set(c, QString::number(v.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    row.set(c, SheetNumberText(v.value.double_value));
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    row.set(c, QString::fromUtf8(v.value.text_value));
                    break;
                default:
                    break;
                }
            }
            // Rows with no value are dropped. out.rows can therefore skip numbers, and each kept
            // row carries its own number.
            if (row.width() > 0)
                out.rows.push_back(std::move(row));
        }
        finish(out);
        return out;
    }

private:
    struct Handle {
        const void* h;
        ~Handle()
        {
            if (h)
                freexl_close(h);
        }
    };
    // A password-protected file gets its own message; every other failing code reads as "not a
    // workbook".
    void check(int rc) const
    {
        if (rc == FREEXL_BIFF_OBFUSCATED)
            throw SheetError(tx("文件“%1”有密码保护，不能读取。", "%1 is protected by a password").arg(m_file));
        if (rc != FREEXL_OK)
            throw SheetError(tx("文件“%1”不是能读取的Excel文件。", "%1 is not a workbook that can be read").arg(m_file));
    }

    QString m_file;
    QStringList m_names;
    qint64 m_claimed = 0;
};

// ---- .xlsx: a zip package of XML parts -----------------------------------------

quint32 le32(const QByteArray& b, qsizetype at)
{
    // Reads that would run past the buffer return 0. A damaged offset therefore shows up later as
    // a signature mismatch or as zero-sized fields.
    if (at < 0 || at + 4 > b.size())
        return 0;
    auto u = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}
quint16 le16(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    auto u = reinterpret_cast<const uchar*>(b.constData() + at);
    return quint16(u[0] | u[1] << 8);
}

// Together with kMaxPart, this caps a deflated part: 1,000 packed bytes may declare at most
// 100,000 unpacked bytes.
constexpr quint32 kMaxPart = 100u * 1024 * 1024; // bytes unpacked
constexpr quint64 kMaxRatio = 100;                // unpacked per packed byte

class Package {
public:
    Package(const QString& file, QByteArray bytes) : m_file(file), m_zip(std::move(bytes))
    {
        // The end record sits in the last 64 KiB (after an archive comment).
        qsizetype end = -1;
        // Scans backwards from the last place the 22-byte end record could start, and goes at most
        // 65535 bytes further back to allow for an archive comment.
        for (qsizetype i = m_zip.size() - 22; i >= 0 && i >= m_zip.size() - 22 - 65535; --i)
            if (le32(m_zip, i) == 0x06054b50) {
                end = i;
                break;
            }
        if (end < 0)
            fail(tx("压缩包没有目录", "no directory of the package"));
        // In the end record, the entry count sits at offset 10 and the directory's start at offset
        // 16.
        const int count = le16(m_zip, end + 10);
        qsizetype at = le32(m_zip, end + 16);
        // Each directory entry is 46 fixed bytes followed by its name, extra field and comment,
        // whose lengths advance the cursor to the next entry.
        for (int i = 0; i < count; ++i) {
            if (le32(m_zip, at) != 0x02014b50)
                fail(tx("压缩包的目录已损坏", "a damaged directory entry"));
            Entry e;
            e.method = le16(m_zip, at + 10);
            e.packed = le32(m_zip, at + 20);
            e.size = le32(m_zip, at + 24);
            const int nameLen = le16(m_zip, at + 28), extraLen = le16(m_zip, at + 30), commentLen = le16(m_zip, at + 32);
            e.local = le32(m_zip, at + 42);
            // Names are stored lowercased so that lookups ignore case. When two entries share a
            // name, the later one replaces the earlier.
            m_entries.insert(QString::fromUtf8(m_zip.mid(at + 46, nameLen)).toLower(), e);
            at += 46 + nameLen + extraLen + commentLen;
        }
    }

    const QString& file() const { return m_file; }
    bool has(const QString& name) const { return m_entries.contains(name.toLower()); }

    // The part unpacked; every part counts once towards the workbook's ceiling.
    QByteArray part(const QString& name)
    {
        auto it = m_entries.constFind(name.toLower());
        if (it == m_entries.cend())
            fail(tx("缺少部件%1", "the part %1 is missing").arg(name));
        const Entry& e = *it;
        if (le32(m_zip, e.local) != 0x04034b50)
            fail(tx("部件%1已损坏", "the part %1 is damaged").arg(name));
        // Data begins after the 30-byte local header plus that header's own name and extra
        // lengths, which may differ from the directory's.
        const qsizetype data = e.local + 30 + le16(m_zip, e.local + 26) + le16(m_zip, e.local + 28);
        if (data + qsizetype(e.packed) > m_zip.size())
            fail(tx("部件%1不完整", "the part %1 is cut short").arg(name));
        // Stored parts are copied as they are and still count towards the unpacked total.
        if (e.method == 0)
            return counted(m_zip.mid(data, e.packed));
        if (e.method != 8)
            fail(tx("部件%1的压缩方式无法识别", "the part %1 is packed in an unknown way").arg(name));
        // A part that would unpack to more than a sheet can hold is a zip bomb.
        if (e.size > kMaxPart || quint64(e.size) > quint64(e.packed) * kMaxRatio)
            fail(tx("部件%1解压后超过允许的大小", "the part %1 unpacks to more than it may").arg(name));
        // The declared size is checked against the workbook's budget before the buffer is
        // allocated.
        if (m_unpacked + e.size > kSheetMaxUnpacked)
            tooLarge();
        QByteArray out(qsizetype(e.size), Qt::Uninitialized);
        z_stream z{};
        // Negative window bits make zlib expect raw deflate data without a header, which is how
        // zip stores a part.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            fail(tx("无法解压", "no inflater"));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_zip.constData() + data));
        z.avail_in = e.packed;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = e.size;
        // One call with Z_FINISH is enough because the buffer is exactly the declared size. A
        // stream that does not end there, or that yields fewer bytes, is refused.
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (rc != Z_STREAM_END || z.total_out != e.size)
            fail(tx("部件%1不能解压", "the part %1 does not unpack").arg(name));
        return counted(std::move(out));
    }

    [[noreturn]] void fail(const QString& why) const
    {
        throw SheetError(tx("文件“%1”不能读取：%2", "%1 cannot be read: %2").arg(m_file, why));
    }

private:
    struct Entry {
        quint16 method = 0;
        quint32 packed = 0, size = 0, local = 0;
    };
    // Adds the bytes actually returned, so one workbook's parts share a single kSheetMaxUnpacked
    // budget.
    QByteArray counted(QByteArray bytes)
    {
        m_unpacked += bytes.size();
        if (m_unpacked > kSheetMaxUnpacked)
            tooLarge();
        return bytes;
    }
    [[noreturn]] void tooLarge() const
    {
        throw SheetError(tx("文件“%1”解压后超过%2 MB，不能读取。", "%1 unpacks to more than %2 MB and cannot be read.")
                             .arg(m_file)
                             .arg(kSheetMaxUnpacked / (1024 * 1024)));
    }

    QString m_file;
    QByteArray m_zip;
    QHash<QString, Entry> m_entries;
    qint64 m_unpacked = 0;
};

// The text of an element with rich-text runs: every <t> below it, phonetic
// runs (<rPh>) left out.
QString runText(QXmlStreamReader& x)
{
    // Remembers the element it started in and stops at the first end tag of that name.
    // readElementText consumes each <t> through its end tag, and skip counts open <rPh> levels.
    const QString end = x.name().toString();
    QString text;
    int skip = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh"))
                ++skip;
            else if (x.name() == QLatin1String("t") && !skip)
                text += x.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("rPh"))
                --skip;
            else if (x.name() == end)
                break;
        }
    }
    return text;
}

QString resolveTarget(const QString& target)
{
    // Targets beginning with "/" are package-absolute; others are taken relative to xl/, so
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QStringLiteral("xl/") + target;
}

// A whole number written as plain digits (no sign, no blanks); -1 otherwise
// or past limit.
qint64 plainNumber(QStringView text, qint64 limit)
{
    // More than 12 digits is refused before it can overflow. "007" gives 7, while "1e3", "-1" and
    // " 5" give -1, and a negative limit refuses every number.
    if (text.isEmpty() || text.size() > 12)
        return -1;
    qint64 n = 0;
    for (QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return -1;
        n = n * 10 + (ch.unicode() - '0');
    }
    return n > limit ? -1 : n;
}

class XlsxBook {
public:
    // m_zip is built before m_cells because it is declared first, and both constructors take the
    // file name.
    XlsxBook(const QString& file, QByteArray bytes) : m_zip(file, std::move(bytes)), m_cells(file)
    {
        // The sheets in workbook order and the parts that hold them.
        QList<QPair<QString, QString>> sheets; // name, relationship id
        {
            QXmlStreamReader x(m_zip.part(QStringLiteral("xl/workbook.xml")));
            while (!x.atEnd())
                if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet")) {
                    QString relId;
                    // Matches the attribute by local name, whatever namespace prefix the file
                    // gives it.
                    for (const QXmlStreamAttribute& a : x.attributes())
                        if (a.name() == QLatin1String("id"))
                            relId = a.value().toString();
                    sheets.append({x.attributes().value(QLatin1String("name")).toString(), relId});
                }
            if (x.hasError())
                m_zip.fail(x.errorString());
        }
        if (sheets.isEmpty())
            m_zip.fail(tx("工作簿中没有工作表", "the workbook lists no sheet"));
        QHash<QString, QString> targets;
        {
            QXmlStreamReader x(m_zip.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
            while (!x.atEnd())
                if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship"))
                    targets.insert(x.attributes().value(QLatin1String("Id")).toString(),
                                   resolveTarget(x.attributes().value(QLatin1String("Target")).toString()));
            if (x.hasError())
                m_zip.fail(x.errorString());
        }
        // A single sheet whose relationship names no part fails the whole workbook.
        for (const auto& [name, relId] : sheets) {
            const QString target = targets.value(relId);
            if (target.isEmpty())
                m_zip.fail(tx("工作表%1没有对应的部件", "the part of the sheet %1 is not named").arg(name));
            m_names << name;
            m_targets << target;
        }
    }

    const QStringList& names() const { return m_names; }

    // The sheet at index. A part that later sheets name too is kept for
    // them, not read again; the last of them takes it over.
    SheetData read(int index)
    {
        // Looks ahead for a later sheet naming the same part. With targets [A, B, A], read(0)
        // parses A and keeps it; read(2) then moves the kept copy out and erases it, so A is
        // parsed and counted only once.
        const QString target = m_targets.value(index);
        bool later = false;
        for (qsizetype j = index + 1; j < m_targets.size(); ++j)
            later = later || m_targets[j].compare(target, Qt::CaseInsensitive) == 0;
        const QString key = target.toLower();
        SheetData out;
        if (auto it = m_read.find(key); it != m_read.end()) {
            // A copy shares the rows read once.
            if (later) {
                out = it->second.sheet;
            } else {
                out = std::move(it->second.sheet);
                m_read.erase(it);
            }
        } else if (later) {
            out = m_read.emplace(key, readPart(target)).first->second.sheet;
        } else {
            out = readPart(target).sheet;
        }
        out.name = m_names.value(index);
        return out;
    }

private:
    struct Read {
        SheetData sheet;
        qint64 cellCount = 0;
    };

    // Loaded on first use and kept for the book. Without the part the list stays empty, so every
    // "s" cell then fails.
    const QStringList& shared()
    {
        if (m_shared)
            return *m_shared;
        m_shared.emplace();
        if (m_zip.has(QStringLiteral("xl/sharedStrings.xml"))) {
            QXmlStreamReader x(m_zip.part(QStringLiteral("xl/sharedStrings.xml")));
            while (!x.atEnd())
                if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("si")) {
                    // The number of strings is held to the cell ceiling, as cells are.
                    if (m_shared->size() >= kSheetMaxCells)
                        tooManyCells(m_zip.file());
                    *m_shared << runText(x);
                }
            if (x.hasError())
                m_zip.fail(x.errorString());
        }
        return *m_shared;
    }

    // The style indices (cellXfs order) whose number format is a date.
    const std::vector<bool>& dates()
    {
        // Built once per book. Without a styles part the list is empty and no cell counts as a
        // date.
        if (m_dates)
            return *m_dates;
        m_dates.emplace();
        if (!m_zip.has(QStringLiteral("xl/styles.xml")))
            return *m_dates;
        QXmlStreamReader x(m_zip.part(QStringLiteral("xl/styles.xml")));
        QHash<int, bool> custom;
        bool inXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement()) {
                // Custom formats are remembered by id, and a custom id overrides the built-in
                // meaning of the same number.
                if (x.name() == QLatin1String("numFmt"))
                    custom.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                  xlsx::CustomDateFormat(x.attributes().value(QLatin1String("formatCode")).toString()));
                else if (x.name() == QLatin1String("cellXfs"))
                    inXfs = true;
                else if (inXfs && x.name() == QLatin1String("xf")) {
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    m_dates->push_back(custom.contains(id) ? custom.value(id) : xlsx::BuiltinDateFormat(id));
                }
            } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
                inXfs = false;
            }
        }
        if (x.hasError())
            m_zip.fail(x.errorString());
        return *m_dates;
    }

    Read readPart(const QString& target)
    {
        const QStringList& strings = shared();
        const std::vector<bool>& dateStyles = dates();
        Read out;
        QXmlStreamReader x(m_zip.part(target));
        std::optional<SourceRow> row;
        // lastRow and lastColumn let rows and cells without an r attribute follow the previous
        // one, and ordered tracks whether the rows ever repeat or go back.
        int lastRow = 0, lastColumn = -1;
        bool ordered = true;
        auto endRow = [&] {
            if (row && row->width() > 0)
                out.sheet.rows.push_back(std::move(*row));
            row.reset();
        };
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            if (x.name() == QLatin1String("row")) {
                endRow();
                const QStringView r = x.attributes().value(QLatin1String("r"));
                // A row without r is numbered one past the previous row, so three bare rows become
                // 1, 2 and 3.
                const qint64 number = r.isEmpty() ? lastRow + 1 : plainNumber(r, kSheetMaxRows);
                if (number < 1 || number > kSheetMaxRows)
                    m_zip.fail(tx("行号%1超出工作表的范围", "the row number %1 is not one a sheet may have").arg(r.isEmpty() ? QString::number(lastRow + 1) : r.toString()));
                ordered = ordered && number > lastRow;
                lastRow = int(number);
                lastColumn = -1;
                row.emplace();
                row->number = lastRow;
            } else if (x.name() == QLatin1String("c") && row) {
                const QString type = x.attributes().value(QLatin1String("t")).toString();
                const int style = x.attributes().value(QLatin1String("s")).toInt();
                const QStringView ref = x.attributes().value(QLatin1String("r"));
                // A cell whose reference is missing or has no letters goes one column past the
                // last cell of the row.
                int col = lastColumn + 1;
                if (!ref.isEmpty()) {
                    col = xlsx::ColumnOf(ref);
                    if (col < 0)
                        col = lastColumn + 1;
                }
                // ColumnOf returns kSheetMaxColumns for references past three letters, so those
                // fail here too.
                if (col >= kSheetMaxColumns)
                    m_zip.fail(tx("第%2行的单元格%1超出工作表的最后一列", "the cell %1 of row %2 lies beyond the last column a sheet may have")
                                   .arg(ref.isEmpty() ? QString::number(col + 1) : ref.toString())
                                   .arg(lastRow));
                lastColumn = col;
                QString value;
                // Reads the cell's children up to </c>; a <v> gives the raw value and an <is>
                // gives an inline string.
                while (!x.atEnd()) {
                    x.readNext();
                    if (x.isEndElement() && x.name() == QLatin1String("c"))
                        break;
                    if (!x.isStartElement())
                        continue;
                    if (x.name() == QLatin1String("v"))
                        value = x.readElementText();
                    else if (x.name() == QLatin1String("is"))
                        value = runText(x);
                }
                QString text;
                if (type == QLatin1String("s")) {
                    // An index that is no whole number inside the table is a
                    // damaged file, never the first string.
                    const qint64 i = plainNumber(value, qint64(strings.size()) - 1);
                    if (i < 0)
                        m_zip.fail(tx("单元格%1引用的共享字符串%2不存在", "the cell %1 names a shared string %2 the workbook does not hold")
                                       .arg(ref.toString(), value.left(20)));
                    text = strings[qsizetype(i)];
                } else if (type == QLatin1String("n") || type.isEmpty()) {
                    bool ok = false;
                    const double d = value.toDouble(&ok);
                    // A missing s reads as style 0, and a style outside the table is not a date.
                    const bool date = style >= 0 && size_t(style) < dateStyles.size() && dateStyles[size_t(style)];
                    // A value that does not parse as a number is kept as text.
                    text = !ok ? value : date ? SerialDateText(d) : SheetNumberText(d);
                } else if (type == QLatin1String("b")) {
                    // Any boolean value other than "1" reads as "0".
                    text = value == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
                } else { // str, inlineStr, d (ISO date), e
                    text = value;
                }
                // Empty texts are neither counted nor stored, so blank cells cost nothing against
                // the ceiling.
                if (!text.isEmpty()) {
                    m_cells.add();
                    ++out.cellCount;
                    row->set(col, text);
                }
            }
        }
        if (x.hasError())
            m_zip.fail(x.errorString());
        endRow();
        if (!ordered) {
            // Rows named out of order: in order, a row named twice as one.
            std::stable_sort(out.sheet.rows.begin(), out.sheet.rows.end(),
                             [](const SourceRow& a, const SourceRow& b) { return a.number < b.number; });
            QList<SourceRow> merged;
            for (SourceRow& r : out.sheet.rows) {
                if (!merged.empty() && merged.back().number == r.number) {
                    for (int c = 0; c < r.width(); ++c)
                        if (const QString v = r.value(c); !v.isEmpty())
                            merged.back().set(c, v);
                } else {
                    merged.push_back(std::move(r));
                }
            }
            out.sheet.rows = std::move(merged);
        }
        finish(out.sheet);
        return out;
    }

    Package m_zip;
    CellCount m_cells;
    QStringList m_names, m_targets;
    std::optional<QStringList> m_shared;
    std::optional<std::vector<bool>> m_dates;
    std::map<QString, Read> m_read; // by part
};

// ---- either kind ---------------------------------------------------------------

class Book {
public:
    explicit Book(const QString& FileName)
    {
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly))
            throw SheetError(tx("文件“%1”不能打开：%2", "%1 cannot be opened: %2").arg(FileName, f.errorString()));
        // peek leaves the bytes in place so that readAll still gets the whole file.
        const QByteArray head = f.peek(4);
        if (head.startsWith("PK\x03\x04")) {
            m_xlsx = std::make_unique<XlsxBook>(FileName, f.readAll());
            return;
        }
        f.close();
        // A file named .xlsx that is not a zip is refused here rather than handed to libfreexl.
        if (FileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
            throw SheetError(tx("文件“%1”不能读取：不是zip压缩包", "%1 cannot be read: not a zip package").arg(FileName));
        m_xls = std::make_unique<XlsBook>(FileName);
    }
    const QStringList& names() const { return m_xlsx ? m_xlsx->names() : m_xls->names(); }
    SheetData read(int index)
    {
        // Checked here so that both readers receive only an index inside the name list.
        if (index < 0 || index >= names().size())
            throw SheetError(tx("工作簿中没有第%1个工作表", "The workbook has no sheet %1").arg(index + 1));
        return m_xlsx ? m_xlsx->read(index) : m_xls->read(index);
    }

private:
    std::unique_ptr<XlsxBook> m_xlsx;
    std::unique_ptr<XlsBook> m_xls;
};

} // namespace

namespace xlsx {

// Column letters before the digits, read in base 26 and returned 0-based. "AB12" gives 1*26+2-1 =
// 27, and "XFD" gives 16383. No leading letter gives -1, and a fourth letter gives
// kSheetMaxColumns.
int ColumnOf(QStringView ref)
{
    int col = 0, letters = 0;
    for (QChar ch : ref) {
        const char c = ch.toUpper().toLatin1();
        if (c < 'A' || c > 'Z')
            break;
        // Past three letters it is beyond any sheet; stop counting there.
        if (++letters > 3)
            return kSheetMaxColumns;
        col = col * 26 + (c - 'A' + 1);
    }
    return letters ? col - 1 : -1;
}

bool BuiltinDateFormat(int id)
{
    // Only the ids in these ranges count as dates; any other id, 0 included, does not.
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// "0.00" gives false, "yyyy-mm-dd" gives true, and "[Red]0" and "\"d\"0" give false because their
// letters sit inside brackets or quotes.
bool CustomDateFormat(const QString& code)
{
    // Date or time letters outside quoted text and [colour] brackets.
    bool quoted = false, bracket = false;
    for (QChar ch : code) {
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (!quoted && ch == QLatin1Char('['))
            bracket = true;
        else if (!quoted && ch == QLatin1Char(']'))
            bracket = false;
        else if (!quoted && !bracket && QStringLiteral("yYdDhHsS").contains(ch))
            return true;
    }
    return false;
}

} // namespace xlsx

QStringList SheetNames(const QString& FileName) { return Book(FileName).names(); }

SheetData ReadSheet(const QString& FileName, int Index) { return Book(FileName).read(Index); }

SheetData ReadFirstSheet(const QString& FileName) { return ReadSheet(FileName, 0); }

// One Book serves every sheet, so shared parts are parsed once and the cell ceiling covers the
// sheets together.
std::vector<SheetData> ReadSheets(const QString& FileName)
{
    Book book(FileName);
    std::vector<SheetData> all;
    for (int i = 0; i < book.names().size(); ++i)
        all.push_back(book.read(i));
    return all;
}

#include "platform/io/SheetReader.h"
#include <QFile>
#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <freexl.h>
#include <zlib.h>

QString SheetNumberText(double Value)
{
    if (std::isfinite(Value) && Value == std::floor(Value) && std::fabs(Value) < 1e15)
        return QString::number(qint64(Value));
    return QString::number(Value, 'g', 15);
}

namespace {

// ---- .xls --------------------------------------------------------------------

std::vector<SheetData> readXls(const QString& file, bool firstOnly)
{
    const void* h = nullptr;
    const QByteArray path = QFile::encodeName(file);
    const int rc = freexl_open(path.constData(), &h);
    if (rc != FREEXL_OK) {
        if (h)
            freexl_close(h);
        if (rc == FREEXL_BIFF_OBFUSCATED)
            throw SheetError(QStringLiteral("%1 is protected by a password").arg(file));
        throw SheetError(QStringLiteral("%1 is not a workbook that can be read").arg(file));
    }
    struct Closer {
        const void* h;
        ~Closer() { freexl_close(h); }
    } closer{h};
    unsigned int sheets = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        throw SheetError(QStringLiteral("%1 holds no worksheet").arg(file));
    unsigned int obfuscated = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &obfuscated) == FREEXL_OK && obfuscated == FREEXL_BIFF_OBFUSCATED)
        throw SheetError(QStringLiteral("%1 is protected by a password").arg(file));
    std::vector<SheetData> all;
    for (unsigned short i = 0; i < sheets && !(firstOnly && i > 0); ++i) {
        SheetData out;
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, i, &name) == FREEXL_OK && name)
            out.name = QString::fromUtf8(name);
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(h, i) != FREEXL_OK || freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK)
            throw SheetError(QStringLiteral("The sheet %1 of %2 cannot be read").arg(out.name, file));
        out.rows.reserve(rows);
        for (unsigned int r = 0; r < rows; ++r) {
            QStringList row;
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK)
                    throw SheetError(QStringLiteral("Cell %1,%2 of %3 cannot be read").arg(r + 1).arg(c + 1).arg(file));
                switch (v.type) {
                case FREEXL_CELL_INT:
                    row << QString::number(v.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    row << SheetNumberText(v.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    row << QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    row << QString();
                }
            }
            out.rows.push_back(row);
        }
        all.push_back(std::move(out));
    }
    return all;
}

// ---- .xlsx: a zip package of XML parts -----------------------------------------

quint32 le32(const QByteArray& b, qsizetype at)
{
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

constexpr quint32 kMaxPart = 100u * 1024 * 1024; // bytes unpacked
constexpr quint64 kMaxRatio = 100;                // unpacked per packed byte

class Package {
public:
    Package(const QString& file, QByteArray bytes) : m_file(file), m_zip(std::move(bytes))
    {
        // The end record sits in the last 64 KiB (after an archive comment).
        qsizetype end = -1;
        for (qsizetype i = m_zip.size() - 22; i >= 0 && i >= m_zip.size() - 22 - 65535; --i)
            if (le32(m_zip, i) == 0x06054b50) {
                end = i;
                break;
            }
        if (end < 0)
            fail(QStringLiteral("no directory of the package"));
        const int count = le16(m_zip, end + 10);
        qsizetype at = le32(m_zip, end + 16);
        for (int i = 0; i < count; ++i) {
            if (le32(m_zip, at) != 0x02014b50)
                fail(QStringLiteral("a damaged directory entry"));
            Entry e;
            e.method = le16(m_zip, at + 10);
            e.packed = le32(m_zip, at + 20);
            e.size = le32(m_zip, at + 24);
            const int nameLen = le16(m_zip, at + 28), extraLen = le16(m_zip, at + 30), commentLen = le16(m_zip, at + 32);
            e.local = le32(m_zip, at + 42);
            m_entries.insert(QString::fromUtf8(m_zip.mid(at + 46, nameLen)).toLower(), e);
            at += 46 + nameLen + extraLen + commentLen;
        }
    }

    bool has(const QString& name) const { return m_entries.contains(name.toLower()); }

    QByteArray part(const QString& name) const
    {
        auto it = m_entries.constFind(name.toLower());
        if (it == m_entries.cend())
            fail(QStringLiteral("the part %1 is missing").arg(name));
        const Entry& e = *it;
        if (le32(m_zip, e.local) != 0x04034b50)
            fail(QStringLiteral("the part %1 is damaged").arg(name));
        const qsizetype data = e.local + 30 + le16(m_zip, e.local + 26) + le16(m_zip, e.local + 28);
        if (data + qsizetype(e.packed) > m_zip.size())
            fail(QStringLiteral("the part %1 is cut short").arg(name));
        if (e.method == 0)
            return m_zip.mid(data, e.packed);
        if (e.method != 8)
            fail(QStringLiteral("the part %1 is packed in an unknown way").arg(name));
        // A part that would unpack to more than a sheet can hold is a zip bomb.
        if (e.size > kMaxPart || quint64(e.size) > quint64(e.packed) * kMaxRatio)
            fail(QStringLiteral("the part %1 unpacks to more than it may").arg(name));
        QByteArray out(qsizetype(e.size), Qt::Uninitialized);
        z_stream z{};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            fail(QStringLiteral("no inflater"));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(m_zip.constData() + data));
        z.avail_in = e.packed;
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = e.size;
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (rc != Z_STREAM_END || z.total_out != e.size)
            fail(QStringLiteral("the part %1 does not unpack").arg(name));
        return out;
    }

    [[noreturn]] void fail(const QString& why) const
    {
        throw SheetError(QStringLiteral("%1 cannot be read: %2").arg(m_file, why));
    }

private:
    struct Entry {
        quint16 method = 0;
        quint32 packed = 0, size = 0, local = 0;
    };
    QString m_file;
    QByteArray m_zip;
    QHash<QString, Entry> m_entries;
};

// "AB12" -> column 27 (0-based); -1 when the reference has no letters.
int columnOf(QStringView ref)
{
    int col = 0, letters = 0;
    for (QChar ch : ref) {
        const char c = ch.toUpper().toLatin1();
        if (c < 'A' || c > 'Z')
            break;
        col = col * 26 + (c - 'A' + 1);
        ++letters;
    }
    return letters ? col - 1 : -1;
}

// The text of an element with rich-text runs: every <t> below it, phonetic
// runs (<rPh>) left out.
QString runText(QXmlStreamReader& x)
{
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
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QStringLiteral("xl/") + target;
}

// Built-in number formats that show a date or time.
bool builtinDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// A custom number format shows a date when it has date or time letters
// outside quoted text and [colour] brackets.
bool customDateFormat(const QString& code)
{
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

// The style indices (cellXfs order) whose number format is a date.
std::vector<bool> dateStyles(const Package& zip)
{
    std::vector<bool> out;
    if (!zip.has(QStringLiteral("xl/styles.xml")))
        return out;
    QXmlStreamReader x(zip.part(QStringLiteral("xl/styles.xml")));
    QHash<int, bool> custom;
    bool inXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("numFmt"))
                custom.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                              customDateFormat(x.attributes().value(QLatin1String("formatCode")).toString()));
            else if (x.name() == QLatin1String("cellXfs"))
                inXfs = true;
            else if (inXfs && x.name() == QLatin1String("xf")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                out.push_back(custom.contains(id) ? custom.value(id) : builtinDateFormat(id));
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            inXfs = false;
        }
    }
    if (x.hasError())
        zip.fail(x.errorString());
    return out;
}

} // namespace

QString SerialDateText(double serial)
{
    // Before the base day the whole days count back and the fraction is
    // still the time of day.
    const double days = std::trunc(serial);
    const qint64 ms = qint64(std::llround(std::fabs(serial - days) * 86400000.0));
    const QDateTime t = QDateTime(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0), Qt::UTC).addMSecs(ms);
    if (t.time() == QTime(0, 0))
        return t.date().toString(QStringLiteral("yyyy-MM-dd"));
    return t.toString(t.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

namespace {

SheetData readXlsxSheet(const Package& zip, const QString& target, const QStringList& shared,
                        const std::vector<bool>& dates)
{
    SheetData out;
    QXmlStreamReader x(zip.part(target));
    int rowIndex = -1;
    QStringList* row = nullptr;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            const int r = x.attributes().value(QLatin1String("r")).toInt();
            rowIndex = r > 0 ? r - 1 : rowIndex + 1;
            while (int(out.rows.size()) <= rowIndex)
                out.rows.emplace_back();
            row = &out.rows[size_t(rowIndex)];
        } else if (x.name() == QLatin1String("c") && row) {
            const QString type = x.attributes().value(QLatin1String("t")).toString();
            const int style = x.attributes().value(QLatin1String("s")).toInt();
            int col = columnOf(x.attributes().value(QLatin1String("r")));
            if (col < 0)
                col = int(row->size());
            QString value;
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
                const int i = value.toInt();
                text = i >= 0 && i < shared.size() ? shared[i] : QString();
            } else if (type == QLatin1String("n") || type.isEmpty()) {
                bool ok = false;
                const double d = value.toDouble(&ok);
                const bool date = style >= 0 && size_t(style) < dates.size() && dates[size_t(style)];
                text = !ok ? value : date ? SerialDateText(d) : SheetNumberText(d);
            } else if (type == QLatin1String("b")) {
                text = value == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
            } else { // str, inlineStr, d (ISO date), e
                text = value;
            }
            while (row->size() <= col)
                row->append(QString());
            (*row)[col] = text;
        }
    }
    if (x.hasError())
        zip.fail(x.errorString());
    // Every row as wide as the widest.
    qsizetype width = 0;
    for (const QStringList& r : out.rows)
        width = std::max(width, r.size());
    for (QStringList& r : out.rows)
        while (r.size() < width)
            r.append(QString());
    return out;
}

std::vector<SheetData> readXlsx(const QString& file, QByteArray bytes, bool firstOnly)
{
    Package zip(file, std::move(bytes));
    // The sheets in workbook order and the parts that hold them.
    QList<QPair<QString, QString>> sheets; // name, relationship id
    {
        QXmlStreamReader x(zip.part(QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet")) {
                QString relId;
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        relId = a.value().toString();
                sheets.append({x.attributes().value(QLatin1String("name")).toString(), relId});
            }
        if (x.hasError())
            zip.fail(x.errorString());
    }
    if (sheets.isEmpty())
        zip.fail(QStringLiteral("the workbook lists no sheet"));
    QHash<QString, QString> targets;
    {
        QXmlStreamReader x(zip.part(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship"))
                targets.insert(x.attributes().value(QLatin1String("Id")).toString(),
                               resolveTarget(x.attributes().value(QLatin1String("Target")).toString()));
        if (x.hasError())
            zip.fail(x.errorString());
    }
    QStringList shared;
    if (zip.has(QStringLiteral("xl/sharedStrings.xml"))) {
        QXmlStreamReader x(zip.part(QStringLiteral("xl/sharedStrings.xml")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("si"))
                shared << runText(x);
        if (x.hasError())
            zip.fail(x.errorString());
    }
    const std::vector<bool> dates = dateStyles(zip);
    std::vector<SheetData> all;
    for (const auto& [name, relId] : sheets) {
        const QString target = targets.value(relId);
        if (target.isEmpty())
            zip.fail(QStringLiteral("the part of the sheet %1 is not named").arg(name));
        all.push_back(readXlsxSheet(zip, target, shared, dates));
        all.back().name = name;
        if (firstOnly)
            break;
    }
    return all;
}

} // namespace

namespace {
std::vector<SheetData> readSheets(const QString& FileName, bool firstOnly)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw SheetError(QStringLiteral("%1 cannot be opened: %2").arg(FileName, f.errorString()));
    QByteArray bytes = f.readAll();
    f.close();
    if (bytes.startsWith("PK\x03\x04"))
        return readXlsx(FileName, std::move(bytes), firstOnly);
    if (FileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        throw SheetError(QStringLiteral("%1 cannot be read: not a zip package").arg(FileName));
    return readXls(FileName, firstOnly);
}
} // namespace

SheetData ReadFirstSheet(const QString& FileName)
{
    return readSheets(FileName, true).front();
}

std::vector<SheetData> ReadSheets(const QString& FileName)
{
    return readSheets(FileName, false);
}

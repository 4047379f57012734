/*
 * Reads the first sheet of an .xlsx package into dense rows of text. parts unpacks every entry of
 * the zip archive into memory. The shared strings and the styles are read first. Each cell of
 * sheet1.xml is then turned into text: a shared-string index becomes its string, a number in a
 * date style becomes a date, and other numbers are formatted as the sheet shows them. At the end,
 * every row is padded to the widest.
 */
#include "bench/SheetReaderToday.h"
#include "platform/io/SheetReader.h"
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <stdexcept>
#include <zlib.h>

namespace today {
namespace {

// Reads bytes (1 to 4) at at as a little-endian number: the bytes 0x34 0x12 give 0x1234.
quint32 le(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | quint8(b.at(at + i));
    return v;
}

// Every part of the package, unpacked.
QHash<QString, QByteArray> parts(const QByteArray& zip)
{
    QHash<QString, QByteArray> out;
    // The end-of-central-directory record. Its offset 10 holds the number of entries and its
    // offset 16 holds where the central directory starts.
    qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    const int count = int(le(zip, end + 10, 2));
    qsizetype at = le(zip, end + 16, 4);
    for (int i = 0; i < count; ++i) {
        // In a central-directory entry: offset 10 is the method, 20 the packed size, 24 the
        // unpacked size, 28/30/32 the name, extra and comment lengths, 42 the local header's
        // offset, 46 the name.
        const quint16 method = quint16(le(zip, at + 10, 2));
        const quint32 packed = le(zip, at + 20, 4), size = le(zip, at + 24, 4), local = le(zip, at + 42, 4);
        const int nameLen = int(le(zip, at + 28, 2)), extraLen = int(le(zip, at + 30, 2)), commentLen = int(le(zip, at + 32, 2));
        // Lower-cased, so lookups below use lower-case names such as "xl/sharedstrings.xml".
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLen)).toLower();
        // The data starts after the 30-byte local header and its own name and extra fields, whose
        // lengths (offsets 26 and 28) can differ from the central entry's.
        const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        QByteArray bytes;
        // Method 0 is stored as is; anything else is inflated as raw deflate (negative window
        // bits, no zlib header) into a buffer of the unpacked size.
        if (method == 0) {
            bytes = zip.mid(data, packed);
        } else {
            bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
            z_stream z{};
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(bytes.data());
            z.avail_out = size;
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
        }
        out.insert(name, bytes);
        // Steps to the next central entry: its 46 fixed bytes plus its three variable fields.
        at += 46 + nameLen + extraLen + commentLen;
    }
    return out;
}

// Called at the start of an element such as si. It joins the text of every t inside it, including
// those of rich-text runs, and stops at that element's own end tag.
QString runText(QXmlStreamReader& x)
{
    const QString end = x.name().toString();
    QString text;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("t"))
            text += x.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (x.isEndElement() && x.name() == end)
            break;
    }
    return text;
}

} // namespace

std::vector<QStringList> ReadFirstSheet(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open");
    const QHash<QString, QByteArray> zip = parts(f.readAll());
    QStringList shared;
    {
        QXmlStreamReader x(zip.value(QStringLiteral("xl/sharedstrings.xml")));
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("si"))
                shared << runText(x);
    }
    std::vector<bool> dates;
    {
        QXmlStreamReader x(zip.value(QStringLiteral("xl/styles.xml")));
        // Format ids of the numFmt elements, each mapped to whether its format code is a date.
        QHash<int, bool> custom;
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement) {
                if (x.name() == QLatin1String("numFmt"))
                    custom.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                  xlsx::CustomDateFormat(x.attributes().value(QLatin1String("formatCode")).toString()));
                else if (x.name() == QLatin1String("xf")) {
                    const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                    // One entry per xf element, in document order; a cell's s attribute is an
                    // index into this list. A custom format overrides the built-in meaning of its
                    // id.
                    dates.push_back(custom.contains(id) ? custom.value(id) : xlsx::BuiltinDateFormat(id));
                }
            }
    }
    // Dense rows from the first, every row widened to the widest.
    std::vector<QStringList> rows;
    QXmlStreamReader x(zip.value(QStringLiteral("xl/worksheets/sheet1.xml")));
    int rowIndex = -1;
    QStringList* row = nullptr;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            const int r = x.attributes().value(QLatin1String("r")).toInt();
            // r is 1-based: r="3" gives index 2. A row without r follows the previous one.
            rowIndex = r > 0 ? r - 1 : rowIndex + 1;
            // Rows skipped in the file are left as empty rows.
            while (int(rows.size()) <= rowIndex)
                rows.emplace_back();
            row = &rows[size_t(rowIndex)];
        } else if (x.name() == QLatin1String("c") && row) {
            const QString type = x.attributes().value(QLatin1String("t")).toString();
            const int style = x.attributes().value(QLatin1String("s")).toInt();
            int col = xlsx::ColumnOf(x.attributes().value(QLatin1String("r")));
            // A cell with no usable reference goes right after the row's last cell.
            if (col < 0)
                col = int(row->size());
            QString value;
            while (!x.atEnd()) {
                x.readNext();
                if (x.isEndElement() && x.name() == QLatin1String("c"))
                    break;
                if (x.isStartElement() && x.name() == QLatin1String("v"))
                    value = x.readElementText();
            }
            QString text;
            if (type == QLatin1String("s")) {
                const int i = value.toInt();
                text = i >= 0 && i < shared.size() ? shared[i] : QString();
            } else if (type.isEmpty() || type == QLatin1String("n")) {
                bool ok = false;
                const double d = value.toDouble(&ok);
                const bool date = style >= 0 && size_t(style) < dates.size() && dates[size_t(style)];
                // Text that does not parse as a number is kept as it stands.
                text = !ok ? value : date ? SerialDateText(d) : SheetNumberText(d);
            } else {
                text = value;
            }
            // Earlier missing cells become empty strings: a cell in column 3 of an empty row first
            // makes cells 0 to 2.
            while (row->size() <= col)
                row->append(QString());
            (*row)[col] = text;
        }
    }
    // Rows of 2 and 5 cells both come out 5 wide.
    qsizetype width = 0;
    for (const QStringList& r : rows)
        width = std::max(width, r.size());
    for (QStringList& r : rows)
        while (r.size() < width)
            r.append(QString());
    return rows;
}

} // namespace today

/*
 * Assembles a ZIP archive in memory, writes it to a file, and uses it to build a minimal one-sheet
 * spreadsheet. add appends each entry's local header and data to the body and keeps its CRC, sizes
 * and offset; bytes copies the body and appends a central directory built from those records, then
 * the end record pointing at it. The directory reflects only the entries added before bytes or
 * write is called.
 */
#include "tests/support/ZipWriter.h"
#include <QFile>
#include <zlib.h>

namespace {
// Little-endian, as ZIP stores numbers: 0x1234 becomes the bytes 0x34, 0x12.
void put16(QByteArray& b, quint32 v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& b, quint32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
QByteArray rawDeflate(const QByteArray& data)
{
    z_stream z{};
    // Negative window bits give raw deflate data without the zlib header and checksum, the form
    // ZIP's method 8 expects.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the most the compressed data can take, so one Z_FINISH call completes it;
    // the buffer is then cut to what was written.
    QByteArray out(int(deflateBound(&z, uLong(data.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}
} // namespace

void ZipWriter::add(const QString& name, const QByteArray& data, bool deflate)
{
    Entry e;
    e.name = name.toUtf8();
    // The CRC and size are of the data before compression, as readers check them after unpacking.
    e.crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
    e.size = quint32(data.size());
    e.method = deflate ? 8 : 0;
    const QByteArray packed = deflate ? rawDeflate(data) : data;
    e.packedSize = quint32(packed.size());
    // Where this local header starts in the body; its central directory entry points back here.
    e.offset = quint32(m_body.size());
    put32(m_body, 0x04034b50);
    put16(m_body, 20);
    put16(m_body, 0);
    put16(m_body, e.method);
    put32(m_body, 0); // time and date
    put32(m_body, e.crc);
    put32(m_body, e.packedSize);
    put32(m_body, e.size);
    put16(m_body, quint32(e.name.size()));
    put16(m_body, 0);
    m_body += e.name;
    m_body += packed;
    m_entries << e;
}

QByteArray ZipWriter::bytes() const
{
    QByteArray out = m_body, dir;
    for (const Entry& e : m_entries) {
        put32(dir, 0x02014b50);
        put16(dir, 20);
        put16(dir, 20);
        put16(dir, 0);
        put16(dir, e.method);
        put32(dir, 0);
        put32(dir, e.crc);
        put32(dir, e.packedSize);
        put32(dir, e.size);
        put16(dir, quint32(e.name.size()));
        put32(dir, 0); // extra and comment lengths
        put32(dir, 0); // disk, internal attributes
        put32(dir, 0); // external attributes
        put32(dir, e.offset);
        dir += e.name;
    }
    const quint32 at = quint32(out.size());
    out += dir;
    // End record: signature, disk numbers 0, the entry count for this disk and in total, the
    // directory's size, its offset, and no comment.
    put32(out, 0x06054b50);
    put32(out, 0);
    put16(out, quint32(m_entries.size()));
    put16(out, quint32(m_entries.size()));
    put32(out, quint32(dir.size()));
    put32(out, at);
    put16(out, 0);
    return out;
}

bool ZipWriter::write(const QString& file) const
{
    QFile f(file);
    // False when the file cannot be opened or the write reports an error.
    return f.open(QIODevice::WriteOnly) && f.write(bytes()) >= 0;
}

bool WriteSheet(const QString& file, const QList<QStringList>& rows, const QString& sheetName)
{
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet "
                       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (int r = 0; r < rows.size(); ++r) {
        QString row = QStringLiteral("<row r=\"%1\">").arg(r + 1);
        // Each cell is an inline string addressed by column letter and row: the third value of the
        // first row becomes C1.
        for (int c = 0; c < rows[r].size(); ++c)
            row += QStringLiteral("<c r=\"%1%2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">%3</t></is></c>")
                       .arg(QChar(u'A' + c))
                       .arg(r + 1)
                       .arg(rows[r][c].toHtmlEscaped());
        sheet += (row + QStringLiteral("</row>")).toUtf8();
    }
    sheet += "</sheetData></worksheet>";
    ZipWriter z;
    // The content types part is stored uncompressed; the other parts are deflated.
    z.add(QStringLiteral("[Content_Types].xml"), "<?xml version=\"1.0\"?><Types/>", false);
    z.add(QStringLiteral("xl/workbook.xml"),
          "<?xml version=\"1.0\"?><workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
          "relationships\"><sheets><sheet name=\""
              + sheetName.toHtmlEscaped().toUtf8() + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
          true);
    z.add(QStringLiteral("xl/_rels/workbook.xml.rels"),
          "<?xml version=\"1.0\"?><Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
          "</Relationships>",
          true);
    z.add(QStringLiteral("xl/worksheets/sheet1.xml"), sheet, true);
    return z.write(file);
}

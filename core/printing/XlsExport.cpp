/*
 * Writes a dataset, or a grid's visible cells, as a spreadsheet file in one of two forms. Small
 * datasets go through BiffWriter, which streams records straight to the file as cells come. Larger
 * datasets and every grid export build a Biff8Book in memory: its stream() assembles a globals
 * part with a shared string table followed by one sheet, compoundFile wraps those bytes, and
 * writeFile saves them. writeDataSet drives either writer through the same text, number and
 * integer calls, so the cell layout is identical in both forms. The dataset path throws
 * DataSetError on failure, while the grid path returns false.
 */
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/io/CodePage.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QtEndian>

namespace {

// The minimal worksheet stream: BOF, cells, EOF; little-endian throughout.
class BiffWriter {
public:
    // Any existing file is removed first, and the BOF record is written at once, so the stream is
    // ready for cells; a file that cannot be opened throws before anything is written.
    explicit BiffWriter(const QString& fileName) : m_file(fileName)
    {
        QFile::remove(fileName);
        if (!m_file.open(QIODevice::WriteOnly))
            throw DataSetError(QStringLiteral("Cannot create the file %1").arg(fileName));
        record(0x0809, {0, 0x0010, 0, 0});
    }

    void text(quint16 row, quint16 col, const QString& text)
    {
        // The 8 bytes of row, column, a zero word and the byte count leave at most 65,527 bytes of
        // converted text within the 16-bit record length.
        QByteArray bytes = ToSystemCodePage(text);
        // The record length is 16 bits.
        if (bytes.size() > 0xFFFF - 8)
            bytes.truncate(0xFFFF - 8);
        header(0x0204, quint16(8 + bytes.size()));
        words({row, col, 0, quint16(bytes.size())});
        put(bytes);
    }

    void number(quint16 row, quint16 col, double value)
    {
        // 14 bytes: row, column and a zero word (6), then the 8-byte double.
        header(0x0203, 14);
        words({row, col, 0});
        char b[8];
        qToLittleEndian(value, b);
        put(QByteArray(b, 8));
    }

    // Integers that fit the 30 bits of an RK value; others go as NUMBER.
    void integer(quint16 row, quint16 col, qint64 value)
    {
        // The bounds are -2^29 and 2^29-1, so the value times 4 still fits a signed 32-bit word.
        if (value < -536870912 || value > 536870911) {
            number(row, col, double(value));
            return;
        }
        header(0x027E, 10);
        words({row, col, 0});
        char b[4];
        // The integer is shifted left two bits with 2 in the low bits: 5 is stored as 22, and -1
        // as -2.
        qToLittleEndian(qint32(value * 4 + 2), b);
        put(QByteArray(b, 4));
    }

    void finish()
    {
        header(0x000A, 0);
        // The EOF record is written before the check, so a failure in it is caught as well; flush
        // pushes the buffered bytes so that a write error surfaces here.
        if (m_file.error() != QFileDevice::NoError || !m_file.flush())
            throw DataSetError(QStringLiteral("Cannot write the file %1").arg(m_file.fileName()));
        m_file.close();
    }

private:
    void record(quint16 type, std::initializer_list<quint16> data)
    {
        // The length counts bytes, two per word; the BOF record's four words give 8.
        header(type, quint16(data.size() * 2));
        words(data);
    }
    void header(quint16 type, quint16 length) { words({type, length}); }
    void words(std::initializer_list<quint16> ws)
    {
        QByteArray b;
        for (quint16 w : ws) {
            char x[2];
            qToLittleEndian(w, x);
            b.append(x, 2);
        }
        put(b);
    }
    void put(const QByteArray& b)
    {
        // Every write is checked, so a short write throws at the record where it happens.
        if (m_file.write(b) != b.size())
            throw DataSetError(QStringLiteral("Cannot write the file %1").arg(m_file.fileName()));
    }

    QFile m_file;
};

// Cells of rows and columns beyond 16 bits cannot be addressed.
void checkSize(qint64 rows, qint64 cols)
{
    // Addresses run from 0 to 65,535, so 65,536 rows (titles included) still fit; one more throws.
    if (rows > 0x10000 || cols > 0x10000)
        throw DataSetError(QStringLiteral("Too many rows or columns for a spreadsheet file (%1 x %2)").arg(rows).arg(cols));
}

// Readers of the minimal worksheet (a stream of the BIFF 2 to 5 kind) take
// at most 16,384 rows.
constexpr qint64 kWorksheetRows = 16384;

enum class Cell { Rk, Number, Label };

// Integer-like fields go to the writer's integer call, floating and decimal fields to number, and
// every other type to text as the field's string.
Cell cellKind(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::Bytes:
        return Cell::Rk;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return Cell::Number;
    default:
        return Cell::Label;
    }
}

void putU16(QByteArray& b, quint16 v)
{
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}

void putU32(QByteArray& b, quint32 v)
{
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}

void putRecord(QByteArray& out, quint16 type, const QByteArray& data)
{
    putU16(out, type);
    putU16(out, quint16(data.size()));
    out += data;
}

// A workbook of one sheet in the Excel 97 record format (strings in a shared
// table), which spreadsheet programs and readers take without questions.
class Biff8Book {
public:
    // The most data bytes one record carries here; the shared string table is split into CONTINUE
    // records at this size.
    static constexpr int kMaxRecord = 8224;

    void text(quint16 row, quint16 col, const QString& s)
    {
        // Each distinct string is stored once, and a repeat only references the existing index.
        // Strings are cut to 32,767 characters, but the lookup key stays the full string, so long
        // strings that differ only past the cut get separate entries.
        int idx = m_index.value(s, -1);
        if (idx < 0) {
            idx = m_strings.size();
            m_index.insert(s, idx);
            m_strings << s.left(32767);
        }
        // m_refs counts every cell referring to the table, repeats included, for the SST header's
        // total; m_strings.size() is the unique count.
        ++m_refs;
        QByteArray d;
        putU16(d, row);
        putU16(d, col);
        putU16(d, kCellXf);
        putU32(d, quint32(idx));
        putRecord(m_cells, 0x00FD, d); // LABELSST
        extend(row, col);
    }

    void number(quint16 row, quint16 col, double v)
    {
        QByteArray d;
        putU16(d, row);
        putU16(d, col);
        putU16(d, kCellXf);
        char x[8];
        qToLittleEndian(v, x);
        d.append(x, 8);
        putRecord(m_cells, 0x0203, d); // NUMBER
        extend(row, col);
    }

    // This form has no RK path: integers go out as the double of a NUMBER record.
    void integer(quint16 row, quint16 col, qint64 v) { number(row, col, double(v)); }

    QByteArray stream() const
    {
        QByteArray globals;
        // The globals come in a fixed order: BOF, code page, window, date mode, fonts, XFs, style,
        // sheet entry, string table and EOF.
        putRecord(globals, 0x0809, bof(0x0005));
        putRecord(globals, 0x0042, u16(1200)); // CODEPAGE: UTF-16
        {
            QByteArray w; // WINDOW1
            for (quint16 v : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 0x0258})
                putU16(w, v);
            putRecord(globals, 0x003D, w);
        }
        putRecord(globals, 0x0022, u16(0)); // DATEMODE 1900
        // Sixteen style XFs followed by one cell XF give the cell XF index 16, the kCellXf that
        // every cell record names.
        for (int i = 0; i < 5; ++i)
            putRecord(globals, 0x0031, font());
        for (int i = 0; i < 16; ++i)
            putRecord(globals, 0x00E0, xf(true));
        putRecord(globals, 0x00E0, xf(false));
        {
            QByteArray st; // STYLE: built-in Normal on XF 0
            putU16(st, 0x8000);
            st.append(char(0));
            st.append(char(0xFF));
            putRecord(globals, 0x0293, st);
        }
        // The position of the BOUNDSHEET record is kept so its placeholder offset can be patched
        // once the globals' final size is known, which is only after sst() has run.
        const int boundSheetAt = globals.size();
        putRecord(globals, 0x0085, boundSheet(0));
        sst(globals);
        putRecord(globals, 0x000A, {});

        // The sheet follows the globals; its offset goes into BOUNDSHEET.
        QByteArray sheet;
        putRecord(sheet, 0x0809, bof(0x0010));
        {
            QByteArray dim; // DIMENSIONS
            putU32(dim, 0);
            putU32(dim, m_rows);
            putU16(dim, 0);
            putU16(dim, m_cols);
            putU16(dim, 0);
            putRecord(sheet, 0x0200, dim);
        }
        sheet += m_cells;
        putRecord(sheet, 0x000A, {});

        // The sheet starts right after the globals, so its offset is globals.size(). The patch
        // skips the 4-byte record header and has the placeholder's length, so no later offset
        // moves.
        QByteArray patched = boundSheet(quint32(globals.size()));
        globals.replace(boundSheetAt + 4, patched.size(), patched);
        return globals + sheet;
    }

private:
    static constexpr quint16 kCellXf = 16;

    void extend(quint16 row, quint16 col)
    {
        // DIMENSIONS holds one past the last used row and column: a cell at row 2, column 3 makes
        // them 3 and 4.
        m_rows = std::max<quint32>(m_rows, quint32(row) + 1);
        m_cols = std::max<quint16>(m_cols, quint16(col + 1));
    }
    static QByteArray u16(quint16 v)
    {
        QByteArray b;
        putU16(b, v);
        return b;
    }
    static QByteArray bof(quint16 kind)
    {
        QByteArray b;
        putU16(b, 0x0600);
        putU16(b, kind);
        putU16(b, 0x0DBB);
        putU16(b, 0x07CC);
        putU32(b, 0);
        putU32(b, 6);
        return b;
    }
    static QByteArray font()
    {
        QByteArray b;
        for (quint16 v : {200, 0, 0x7FFF, 400, 0})
            putU16(b, v);
        b.append(4, char(0));
        const QByteArray name("Arial");
        b.append(char(name.size()));
        b.append(char(0));
        b += name;
        return b;
    }
    static QByteArray xf(bool style)
    {
        QByteArray b;
        putU16(b, 0);                          // font
        putU16(b, 0);                          // format General
        putU16(b, style ? 0xFFF5 : 0x0001);    // locked; style XF or cell XF of style 0
        b.append(char(0x20));                  // bottom aligned
        b.append(char(0));
        b.append(char(0));
        b.append(char(style ? 0xF4 : 0));
        b.append(8, char(0));                  // no borders
        putU16(b, 0x20C0);                     // pattern colours
        return b;
    }
    static QByteArray boundSheet(quint32 pos)
    {
        QByteArray b;
        putU32(b, pos);
        b.append(char(0)); // visible
        b.append(char(0)); // worksheet
        const QString name = QStringLiteral("Sheet1");
        // The sheet name is written as a length byte, an option byte of 1 for 16-bit characters,
        // then the characters.
        b.append(char(name.size()));
        b.append(char(1));
        for (QChar c : name)
            putU16(b, c.unicode());
        return b;
    }
    // SST, split into CONTINUE records; a string cut by a record boundary
    // goes on after a fresh option byte.
    void sst(QByteArray& out) const
    {
        QByteArray cur;
        // The first record is the SST itself, carrying total references and unique count; flush
        // switches the type to 0x003C for every later record.
        quint16 type = 0x00FC;
        putU32(cur, quint32(m_refs));
        putU32(cur, quint32(m_strings.size()));
        auto flush = [&] {
            putRecord(out, type, cur);
            cur.clear();
            type = 0x003C;
        };
        for (const QString& s : m_strings) {
            // A string's length, its option byte and, unless it is empty, its first character must
            // fit in the current record; otherwise the record is closed first, so a header never
            // ends a record alone.
            if (kMaxRecord - cur.size() < 3 + (s.isEmpty() ? 0 : 2))
                flush();
            putU16(cur, quint16(s.size()));
            cur.append(char(1)); // UTF-16
            int i = 0;
            while (i < s.size()) {
                // n is the number of characters that fit in the rest of the record, at two bytes
                // each. With 8,223 bytes used, (8,224 - 8,223) / 2 = 0, so the record is flushed
                // and the rest of the string starts a CONTINUE record after a fresh option byte.
                int n = std::min<int>(s.size() - i, (kMaxRecord - cur.size()) / 2);
                if (n == 0) {
                    flush();
                    cur.append(char(1));
                    continue;
                }
                for (int k = 0; k < n; ++k)
                    putU16(cur, s[i + k].unicode());
                i += n;
            }
        }
        // The last, possibly partial, record is always written, so an empty table still gives an
        // SST with two zero counts.
        flush();
    }

    // The finished cell records in writing order, appended to the sheet unchanged.
    QByteArray m_cells;
    QStringList m_strings;
    QHash<QString, int> m_index;
    qint64 m_refs = 0;
    quint32 m_rows = 0;
    quint16 m_cols = 0;
};

// Wraps a stream as "Workbook" in a compound file (version 3, 512-byte
// sectors). A stream below the 4096-byte cutoff lives in the mini stream
// (64-byte sectors held in the root entry's chain), as readers expect.
QByteArray compoundFile(const QByteArray& stream)
{
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
    constexpr int kCutoff = 4096, kMini = 64, kSector = 512;
    const quint32 streamSize = quint32(stream.size());
    // A stream under 4,096 bytes goes to the mini stream, padded to whole 64-byte mini sectors; an
    // empty stream is not mini and takes no sectors.
    const bool mini = stream.size() > 0 && stream.size() < kCutoff;
    QByteArray data = stream; // the workbook's chain, or the mini stream's
    if (mini && data.size() % kMini)
        data.append(kMini - data.size() % kMini, char(0));
    const quint32 miniSize = mini ? quint32(data.size()) : 0;
    // Either way the data is padded to whole 512-byte sectors. A 1,000-byte workbook becomes 16
    // mini sectors (1,024 bytes) in 2 sectors; a 10,000-byte one becomes 20 sectors (10,240
    // bytes).
    if (data.size() % kSector)
        data.append(kSector - data.size() % kSector, char(0));
    const quint32 s = quint32(data.size() / kSector);
    const quint32 miniFat = mini ? 1 : 0; // 128 entries cover the whole mini stream
    // FAT sectors cover every sector; past 109 of them DIFAT sectors list the rest.
    quint32 fat = 1, dif = 0;
    // The FAT has to map its own sectors and the DIFAT's, so both counts are raised until they
    // stop changing. For 20 data sectors: 20 + 1 directory + 1 FAT = 22 sectors need one FAT
    // sector of 128 entries, so the loop ends at once.
    for (;;) {
        const quint32 total = s + 1 + miniFat + fat + dif;
        const quint32 needFat = (total + 127) / 128;
        const quint32 needDif = needFat > 109 ? (needFat - 109 + 126) / 127 : 0;
        if (needFat == fat && needDif == dif)
            break;
        fat = needFat;
        dif = needDif;
    }
    // Sector layout after the header: the data sectors, one directory sector, the mini FAT sector
    // if any, the FAT sectors, then the DIFAT sectors. For 20 data sectors, the directory is
    // sector 20 and the FAT is sector 21.
    const quint32 dirSect = s, miniFatSect = s + 1, fatStart = s + 1 + miniFat, difStart = fatStart + fat;
    const quint32 total = difStart + dif;

    QByteArray out;
    // The header built below takes exactly 512 bytes, one sector ahead of sector 0, hence total +
    // 1.
    out.reserve(int(kSector * (total + 1)));
    out += QByteArray::fromHex("D0CF11E0A1B11AE1");
    out.append(16, char(0));
    for (quint16 v : {0x003E, 0x0003, 0xFFFE, 9, 6})
        putU16(out, v);
    out.append(6, char(0));
    putU32(out, 0); // directory sectors (version 3)
    putU32(out, fat);
    putU32(out, dirSect);
    putU32(out, 0);
    putU32(out, kCutoff);
    putU32(out, mini ? miniFatSect : kEnd);
    putU32(out, miniFat);
    putU32(out, dif ? difStart : kEnd);
    putU32(out, dif);
    // The header lists the first 109 FAT sectors, and its unused slots are free.
    for (quint32 i = 0; i < 109; ++i)
        putU32(out, i < fat ? fatStart + i : kFree);

    out += data;

    QByteArray dir; // root entry and the workbook stream
    // Each entry is 128 bytes: a 64-byte name field, the name's byte length with its terminator,
    // type, colour, two free siblings, the child, 36 zero bytes, start sector, size and a zero
    // word.
    auto entry = [&](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar c : name)
            putU16(e, c.unicode());
        e.append(64 - e.size(), char(0));
        putU16(e, quint16((name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(1)); // black
        putU32(e, kFree);
        putU32(e, kFree);
        putU32(e, child);
        e.append(16 + 4 + 16, char(0)); // class id, state bits, times
        putU32(e, start);
        putU32(e, size);
        putU32(e, 0);
        dir += e;
    };
    // In the mini case the root entry's chain is the mini stream, starting at regular sector 0,
    // while the workbook's start 0 is mini sector 0 inside it; the workbook's size below the
    // cutoff is what places it in the mini stream.
    entry(QStringLiteral("Root Entry"), 5, 1, mini ? 0 : kEnd, miniSize);
    entry(QStringLiteral("Workbook"), 2, kFree, s > 0 ? 0 : kEnd, streamSize);
    // Two empty entries fill the directory sector to 512 bytes, with their sibling and child
    // fields set to free.
    for (int i = 0; i < 2; ++i) {
        QByteArray e(128, char(0));
        qToLittleEndian(kFree, e.data() + 68);
        qToLittleEndian(kFree, e.data() + 72);
        qToLittleEndian(kFree, e.data() + 76);
        dir += e;
    }
    out += dir;

    if (mini) {
        // One mini FAT sector holds 128 entries, more than the 64 mini sectors that a stream under
        // 4,096 bytes can need; the used mini sectors form one chain ending in end-of-chain.
        std::vector<quint32> chain(128, kFree);
        const quint32 n = miniSize / kMini;
        for (quint32 i = 0; i < n; ++i)
            chain[i] = i + 1 < n ? i + 1 : kEnd;
        for (quint32 v : chain)
            putU32(out, v);
    }

    std::vector<quint32> table(size_t(fat) * 128, kFree);
    // The data sectors form one chain in order. The directory and mini FAT are one-sector chains,
    // the FAT and DIFAT sectors carry their own markers, and the remaining entries of the last FAT
    // sector stay free.
    for (quint32 i = 0; i < s; ++i)
        table[i] = i + 1 < s ? i + 1 : kEnd;
    table[dirSect] = kEnd;
    if (mini)
        table[miniFatSect] = kEnd;
    for (quint32 i = 0; i < fat; ++i)
        table[fatStart + i] = kFatSect;
    for (quint32 i = 0; i < dif; ++i)
        table[difStart + i] = kDifSect;
    for (quint32 v : table)
        putU32(out, v);
    // Each DIFAT sector lists 127 FAT sectors beyond the first 109, and its last slot names the
    // next DIFAT sector, or end-of-chain on the last one.
    for (quint32 i = 0; i < dif; ++i) {
        for (quint32 k = 0; k < 127; ++k) {
            const quint32 f = 109 + i * 127 + k;
            putU32(out, f < fat ? fatStart + f : kFree);
        }
        putU32(out, i + 1 < dif ? difStart + i + 1 : kEnd);
    }
    return out;
}

// Writes the rows of a dataset through w (the worksheet or the workbook).
template <class Writer>
void writeDataSet(Writer& w, bool WithTitles, DataSet& DataSet)
{
    const int cols = DataSet.fieldCount();
    quint16 row = 0, col = 0;
    // Cells are written row by row: after the last column the position wraps to column 0 of the
    // next row, so the title row and each record take one row each.
    auto advance = [&] {
        if (col == cols - 1) {
            ++row;
            col = 0;
        } else {
            ++col;
        }
    };
    if (WithTitles) {
        for (int i = 0; i < cols; ++i) {
            const Field& f = DataSet.field(i);
            w.text(row, col, f.displayText().isEmpty() ? f.name() : f.displayLabel());
            advance();
        }
    }
    ControlsDisabled off(DataSet);
    // The current record is remembered and restored after the scan, if it is still valid, so the
    // export leaves the dataset's position where it was.
    const auto mark = DataSet.bookmark();
    DataSet.first();
    while (!DataSet.eof()) {
        for (int i = 0; i < cols; ++i) {
            const Field& f = DataSet.field(i);
            if (f.masked()) { // a hidden cost value must not leave through the export either
                w.text(row, col, f.maskText());
                advance();
                continue;
            }
            switch (cellKind(f.type())) {
            case Cell::Rk:
                w.integer(row, col, f.asLargeInt());
                break;
            case Cell::Number:
                w.number(row, col, f.asFloat());
                break;
            case Cell::Label:
                w.text(row, col, f.asString());
                break;
            }
            advance();
        }
        DataSet.next();
    }
    if (DataSet.bookmarkValid(mark))
        DataSet.gotoBookmark(mark);
}

// Any existing file is removed first; the result is false if the file cannot be opened, takes
// fewer bytes than given or fails to flush.
bool writeFile(const QString& fileName, const QByteArray& bytes)
{
    QFile::remove(fileName);
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

void DataSetToXls(const QString& FileName, bool WithTitles, DataSet& DataSet)
{
    // The title row counts as a row: 16,384 records with titles make 16,385 rows, too many for the
    // minimal worksheet, so the workbook is built instead.
    const qint64 rows = qint64(DataSet.recordCount()) + (WithTitles ? 1 : 0);
    checkSize(rows, DataSet.fieldCount());
    if (rows <= kWorksheetRows) {
        BiffWriter w(FileName);
        writeDataSet(w, WithTitles, DataSet);
        w.finish();
        return;
    }
    // More rows than the minimal worksheet's readers take: the same cells
    // as a workbook.
    Biff8Book book;
    // The whole workbook is assembled in memory first; only writeFile touches the file.
    writeDataSet(book, WithTitles, DataSet);
    if (!writeFile(FileName, compoundFile(book.stream())))
        throw DataSetError(QStringLiteral("Cannot write the file %1").arg(FileName));
}

bool ExportGridToExcel(QTableView* Grid, const QString& FileName)
{
    // A null grid or a model without rows shows the message and writes nothing.
    QAbstractItemModel* model = Grid ? Grid->model() : nullptr;
    if (!model || model->rowCount() == 0) {
        ShowInfoMsg(tx("没有可导出的数据", "No data can be export"));
        return false;
    }
    try {
        auto* dsModel = qobject_cast<DataSetModel*>(model);
        // The grid's visible columns in the order the grid shows them.
        QList<int> columns;
        const QHeaderView* header = Grid->horizontalHeader();
        for (int v = 0; v < model->columnCount(); ++v) {
            // logicalIndex maps the grid's visual order back to model columns, so moved columns
            // export in the order shown.
            const int c = header ? header->logicalIndex(v) : v;
            if (!Grid->isColumnHidden(c))
                columns << c;
        }
        const int rows = model->rowCount();
        // More than 65,535 data rows plus the title row, or more than 256 columns, gives false
        // with no message.
        if (rows + 1 > 0x10000 || columns.size() > 256)
            return false;
        Biff8Book book;
        for (int i = 0; i < columns.size(); ++i)
            book.text(0, quint16(i), model->headerData(columns[i], Qt::Horizontal).toString());
        for (int r = 0; r < rows; ++r) {
            for (int i = 0; i < columns.size(); ++i) {
                const QModelIndex idx = model->index(r, columns[i]);
                const Field* f = dsModel ? dsModel->field(columns[i]) : nullptr;
                // Numbers stay numbers unless the grid hides them behind a mask.
                const QVariant raw = dsModel ? idx.data(DataSetModel::ValueRole) : idx.data(Qt::EditRole);
                // With a DataSetModel the field decides (numeric and not masked); other models
                // count only int, long long and double values as numbers.
                const bool numeric = f ? (f->isNumeric() && !f->masked())
                                       : (raw.typeId() == QMetaType::Int || raw.typeId() == QMetaType::Double
                                          || raw.typeId() == QMetaType::LongLong);
                // Invalid or null numeric values and all other cells fall back to the display
                // text; an empty text writes no cell, so the spot stays blank.
                if (numeric && raw.isValid() && !raw.isNull())
                    book.number(quint16(r + 1), quint16(i), raw.toDouble());
                else if (const QString t = idx.data(Qt::DisplayRole).toString(); !t.isEmpty())
                    book.text(quint16(r + 1), quint16(i), t);
            }
        }
        return writeFile(FileName, compoundFile(book.stream()));
    } catch (...) {
        // Any exception thrown while building or writing becomes false.
        return false;
    }
}

QString WorkbookFileName(const QString& Chosen)
{
    // "report" becomes "report.xls", while "Report.XLS" is kept as it is.
    return Chosen.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive) ? Chosen : Chosen + QStringLiteral(".xls");
}

bool ExportGridToChosenFile(QTableView* Grid, QString* FileName)
{
    QString file = prompt::saveFile(tx("导出", "Export"), QString(), QStringLiteral("Excel (*.xls)"));
    // An empty name means the dialog was cancelled, so nothing is written.
    if (file.isEmpty())
        return false;
    file = WorkbookFileName(file);
    if (FileName)
        *FileName = file;
    return ExportGridToExcel(Grid, file);
}

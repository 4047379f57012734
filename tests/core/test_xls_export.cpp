// Spreadsheet export: the dataset worksheet byte for byte, and every export
// read back through libfreexl and through independent readers (xlrd, and
// LibreOffice where installed).
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/io/CodePage.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include "tests/support/ReadBack.h"
#include "tests/support/TestServer.h"
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <freexl.h>
#include <set>

namespace {

QByteArray hex(const char* h) { return QByteArray::fromHex(QByteArray(h).replace(' ', "")); }

// Bytes in hex, so a difference shows where it is.
QString hexText(const QByteArray& b) { return QString::fromLatin1(b.toHex(' ')); }

// Returns the whole file, or the text "<missing>" when it cannot be opened, so a failed export
// fails the byte comparison with a visible value instead of an empty one.
QByteArray exportedBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every expected worksheet is framed by these two records; the BOF is 12 bytes long, which is why
// the title check below starts reading at offset 12.
const char* kBof = "0908 0800 0000 1000 0000 0000";
const char* kEof = "0a00 0000";

// Fields A (text), B (integer), C (float).
void fillAbc(DataSet& ds, const std::vector<std::tuple<QVariant, QVariant, QVariant>>& rows)
{
    // Field A is a string of size 20; each tuple becomes one appended and posted record, in order.
    ds.createDataSet({{"A", FieldType::String, 20}, {"B", FieldType::Integer}, {"C", FieldType::Float}});
    for (const auto& [a, b, c] : rows) {
        ds.append();
        ds.fieldByName("A").setValue(a);
        ds.fieldByName("B").setValue(b);
        ds.fieldByName("C").setValue(c);
        ds.post();
    }
}

// The cells of the first sheet as text ("" for empty cells).
struct Sheet {
    // Stays -1 until readBack stores freexl_open's result; rows only mean something when this
    // equals FREEXL_OK, which every caller asserts first.
    int open = -1;
    std::vector<QStringList> rows;
};

// Opens the file with libfreexl, selects worksheet 0 and reads every cell inside its reported
// dimensions, row by row; if opening fails it returns at once with rows empty and the error code
// in open.
Sheet readBack(const QString& path)
{
    Sheet out;
    const void* h = nullptr;
    out.open = freexl_open(path.toLocal8Bit().constData(), &h);
    if (out.open != FREEXL_OK)
        return out;
    unsigned int rows = 0;
    unsigned short cols = 0;
    // The sheet is selected before its dimensions are asked for, since the dimensions are those of
    // the selected sheet.
    freexl_select_active_worksheet(h, 0);
    freexl_worksheet_dimensions(h, &rows, &cols);
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList line;
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue v;
            freexl_get_cell_value(h, r, c, &v);
            switch (v.type) {
            case FREEXL_CELL_INT:
                line << QString::number(v.value.int_value);
                break;
            // Fifteen significant digits, the same format goodsRows uses for its expected prices,
            // so 2.5 reads back as "2.5" and 1e6 as "1000000".
            case FREEXL_CELL_DOUBLE:
                line << QString::number(v.value.double_value, 'g', 15);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                line << QString::fromUtf8(v.value.text_value);
                break;
            // Any other cell type, an empty cell included, becomes an empty string, so a null Qty
            // compares equal to "".
            default:
                line << QString();
            }
        }
        out.rows.push_back(line);
    }
    freexl_close(h);
    return out;
}

} // namespace

// Each test gets its own temporary directory, removed with the fixture; file() only joins a name
// onto it.
class XlsExportTest : public AccountSetTest {
protected:
    QTemporaryDir dir;
    QString file(const char* name) { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(XlsExportTest, DataSetWorksheetByteForByte)
{
    DataSet ds;
    // With the English build off, the Chinese name is encoded in the system code page, GBK, as
    // CodePagesRoundTrip checks.
    fillAbc(ds, {{"abc", 5, 1.5}, {"苹果", -1, -0.25}});
    // Moves to the second record so the export can be seen to restore the position afterwards.
    ds.setRecNo(1);
    const QString path = file("abc.xls");
    QFile::remove(path);
    {
        QFile old(path); // an existing file is replaced, not appended to
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100, 'x'));
    }
    DataSetToXls(path, true, ds);
    // With titles, row 0 holds one LABEL record per field name in columns 0 to 2, and the data
    // rows start at row 1.
    QByteArray expected = hex(kBof);
    expected += hex("0402 0900 0000 0000 0000 0100") + "A";
    expected += hex("0402 0900 0000 0100 0000 0100") + "B";
    expected += hex("0402 0900 0000 0200 0000 0100") + "C";
    // Row 1: a LABEL of length 11 with text length 3, the integer 5 as RK 22, 1.5 as NUMBER.
    expected += hex("0402 0b00 0100 0000 0000 0300") + "abc";
    expected += hex("7e02 0a00 0100 0100 0000 1600 0000");
    expected += hex("0302 0e00 0100 0200 0000 0000 0000 0000 f83f");
    // Row 2: two Chinese characters are four bytes of GBK; -1 is RK -2.
    expected += hex("0402 0c00 0200 0000 0000 0400 c6bb b9fb");
    expected += hex("7e02 0a00 0200 0100 0000 feff ffff");
    expected += hex("0302 0e00 0200 0200 0000 0000 0000 0000 d0bf");
    expected += hex(kEof);
    EXPECT_EQ(hexText(exportedBytes(path)), hexText(expected));
    EXPECT_EQ(ds.recNo(), 1); // back where it was
    // The export must also leave the dataset's controls enabled, whatever it does with them while
    // walking the records.
    EXPECT_FALSE(ds.controlsDisabled());
}

TEST_F(XlsExportTest, MaskedFieldsExportTheirMaskNotTheirValue)
{
    DataSet ds;
    fillAbc(ds, {{"abc", 5, 1.5}});
    ds.fieldByName("C").setMasked(true);
    const QString path = file("masked.xls");
    // Without titles the single record lands in row 0.
    DataSetToXls(path, false, ds);
    QByteArray expected = hex(kBof);
    expected += hex("0402 0b00 0000 0000 0000 0300") + "abc";
    expected += hex("7e02 0a00 0000 0100 0000 1600 0000");
    // Field C, a float, is written as a six-asterisk LABEL in place of the NUMBER record it gets
    // in the first test.
    expected += hex("0402 0e00 0000 0200 0000 0600") + "******";
    expected += hex(kEof);
    EXPECT_EQ(hexText(exportedBytes(path)), hexText(expected));
}

TEST_F(XlsExportTest, EmptyDataSetsTitlesAndCellKinds)
{
    DataSet ds;
    // An empty dataset: with titles only the three title records sit between BOF and EOF; without
    // titles nothing does.
    fillAbc(ds, {});
    DataSetToXls(file("t.xls"), true, ds);
    EXPECT_EQ(exportedBytes(file("t.xls")),
              hex(kBof) + hex("0402 0900 0000 0000 0000 0100") + "A" + hex("0402 0900 0000 0100 0000 0100") + "B"
                  + hex("0402 0900 0000 0200 0000 0100") + "C" + hex(kEof));
    DataSetToXls(file("n.xls"), false, ds);
    EXPECT_EQ(exportedBytes(file("n.xls")), hex(kBof) + hex(kEof));

    // Titles: the label when the current row shows something, else the name.
    DataSet labelled;
    labelled.createDataSet({{"Name", FieldType::String}, {"Note", FieldType::String}});
    // Name gets a value on the only row and Note stays null, so the first title is Name's label
    // and the second falls back to the field name "Note".
    labelled.fieldByName("Name").setDisplayLabel("名");
    labelled.fieldByName("Note").setDisplayLabel("注");
    labelled.append();
    labelled.fieldByName("Name").setValue("x");
    labelled.post();
    DataSetToXls(file("l.xls"), true, labelled);
    // Skips the 12-byte BOF and takes exactly the two title records: 14 bytes for the two-byte
    // label and 16 for "Note".
    EXPECT_EQ(exportedBytes(file("l.xls")).mid(12, 30),
              hex("0402 0a00 0000 0000 0000 0200 c3fb") + hex("0402 0c00 0000 0100 0000 0400") + "Note");

    // Cell kinds by field type; nulls as 0 or empty text; integers beyond
    // the 30 bits of RK as NUMBER.
    DataSet kinds;
    kinds.createDataSet({{"S", FieldType::SmallInt},
                         {"L", FieldType::LargeInt},
                         {"M", FieldType::BCD},
                         {"D", FieldType::Date},
                         {"F", FieldType::Boolean},
                         {"I", FieldType::Integer},
                         {"T", FieldType::String}});
    kinds.append();
    kinds.fieldByName("L").setValue(7);
    kinds.fieldByName("D").setValue(QDate(2026, 1, 2));
    kinds.fieldByName("F").setValue(true);
    // 600,000,000 is above 536,870,911, the largest signed 30-bit value, so it has to come out as
    // a NUMBER rather than RK.
    kinds.fieldByName("I").setValue(600000000);
    kinds.post();
    DataSetToXls(file("k.xls"), false, kinds);
    QByteArray cells = hex(kBof);
    cells += hex("7e02 0a00 0000 0000 0000 0200 0000");                       // null SmallInt: RK 0
    cells += hex("0402 0900 0000 0100 0000 0100") + "7";                      // LargeInt: text
    cells += hex("0302 0e00 0000 0200 0000 0000 0000 0000 0000");             // null BCD: 0.0
    cells += hex("0402 1200 0000 0300 0000 0a00") + "2026-01-02";             // date: text
    cells += hex("0402 0c00 0000 0400 0000 0400") + "True";                   // Boolean: text
    cells += hex("0302 0e00 0000 0500 0000 0000 0000 a3e1 c141");             // 6e8 as NUMBER
    cells += hex("0402 0800 0000 0600 0000 0000");                            // null text: empty
    cells += hex(kEof);
    EXPECT_EQ(hexText(exportedBytes(file("k.xls"))), hexText(cells));

    // The English build writes Latin-1; what it lacks becomes '?'.
    Build::setEnglish(true);
    DataSet en;
    en.createDataSet({{"T", FieldType::String}});
    en.append();
    en.fieldByName("T").setValue("Café果");
    en.post();
    DataSetToXls(file("e.xls"), false, en);
    EXPECT_EQ(exportedBytes(file("e.xls")), hex(kBof) + hex("0402 0d00 0000 0000 0000 0500 4361 66e9 3f") + hex(kEof));
    Build::setEnglish(false);

    // A target inside a directory that does not exist makes DataSetToXls throw DataSetError rather
    // than return.
    EXPECT_THROW(DataSetToXls(dir.filePath("no/such/dir/x.xls"), true, en), DataSetError);
}

TEST_F(XlsExportTest, CodePagesRoundTrip)
{
    // GBK gives two bytes per Chinese character, and ASCII passes through unchanged.
    EXPECT_EQ(ToCodePage("苹果abc", "GBK"), hex("c6bb b9fb 6162 63"));
    EXPECT_EQ(FromCodePage(hex("c6bb b9fb"), "GBK"), "苹果");
    // "€" has no Latin-1 byte, so it becomes '?', while "ü" maps to its single byte fc.
    EXPECT_EQ(ToCodePage("ü€", "ISO-8859-1"), hex("fc3f"));
    EXPECT_EQ(FromCodePage(hex("fc"), "ISO-8859-1"), "ü");
    // The system code page follows the build flag: GBK by default, ISO-8859-1 in the English
    // build.
    EXPECT_EQ(QString(SystemCodePage()), "GBK");
    Build::setEnglish(true);
    EXPECT_EQ(QString(SystemCodePage()), "ISO-8859-1");
    Build::setEnglish(false);
}

TEST_F(XlsExportTest, GridExportReadsBackWithVisibleColumnsAndTitles)
{
    DataSet ds;
    // Three rows with a null Qty, a null Note and a doubled quote; ORDER BY 1 fixes their order as
    // G1, G2, G3.
    ds.open("SELECT * FROM (VALUES ('G1', '苹果', 2.5, 10, 'x'), ('G2', '香蕉', NULL, -3, 'y'), "
            "('G3', 'O''Brien', 1e6, 0, NULL)) AS t(GoodsNo, GoodsName, Qty, Cost, Note) ORDER BY 1");
    DataSetModel model(&ds);
    QTableView grid;
    grid.setModel(&model);
    // The view is rearranged after the model is set: column 1 retitled, column 4 (Note) hidden,
    // Qty moved to the front and Cost masked; the export must follow all four.
    model.setTitle(1, "名称");
    grid.setColumnHidden(4, true);
    grid.horizontalHeader()->moveSection(2, 0); // Qty shown first
    ds.fieldByName("Cost").setMasked(true);

    const QString path = file("grid.xls");
    ASSERT_TRUE(ExportGridToExcel(&grid, path));
    const Sheet sheet = readBack(path);
    ASSERT_EQ(sheet.open, FREEXL_OK);
    ASSERT_EQ(sheet.rows.size(), 4u);
    // Visible columns in visual order; each title is the field name as it reads back, lowercase
    // here, except the retitled column.
    EXPECT_EQ(sheet.rows[0], QStringList({"qty", "goodsno", "名称", "cost"}));
    EXPECT_EQ(sheet.rows[1], QStringList({"2.5", "G1", "苹果", "******"}));
    EXPECT_EQ(sheet.rows[2], QStringList({"", "G2", "香蕉", "******"}));
    // 1e6 reads back as "1000000" through the 15-digit format, and the doubled quote in the SQL
    // literal arrives as one apostrophe.
    EXPECT_EQ(sheet.rows[3], QStringList({"1000000", "G3", "O'Brien", "******"}));
    EXPECT_TRUE(prompts->messages.isEmpty());

    // An empty grid: the message, false and no file.
    ds.open("SELECT 1 AS a WHERE false");
    EXPECT_FALSE(ExportGridToExcel(&grid, file("empty.xls")));
    EXPECT_EQ(prompts->texts(), QStringList({"没有可导出的数据"}));
    EXPECT_FALSE(QFile::exists(file("empty.xls")));
    // Errors give false without a message.
    ds.open("SELECT 1 AS a");
    prompts->clear();
    EXPECT_FALSE(ExportGridToExcel(&grid, dir.filePath("no/such/dir/g.xls")));
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(XlsExportTest, LargeGridExportSpansManySectorsAndStrings)
{
    // Over 7 MB of records (more FAT sectors than the header lists) and a
    // string table longer than one record.
    DataSet ds;
    // One string column and nine float columns, N0 to N8, ten in all.
    std::vector<DataSet::FieldDef> defs{{"Name", FieldType::String}};
    for (int c = 0; c < 9; ++c)
        defs.push_back({QString("N%1").arg(c), FieldType::Float});
    ds.createDataSet(defs);
    const int rows = 50000;
    {
        ControlsDisabled off(ds);
        for (int r = 0; r < rows; ++r) {
            ds.append();
            // Names cycle through 3000 values, and each row with r divisible by 7 gets 300 extra
            // characters, which pushes the string table past one record; e.g. r = 7 gives "名称7"
            // plus 300 × 长.
            ds.field(0).setValue(QString("名称%1").arg(r % 3000) + QString(r % 7 == 0 ? 300 : 0, QChar(u'长')));
            for (int c = 1; c < 10; ++c)
                ds.field(c).setValue(r * 10.0 + c);
            ds.post();
        }
    }
    DataSetModel model(&ds);
    QTableView grid;
    grid.setModel(&model);
    const QString path = file("big.xls");
    ASSERT_TRUE(ExportGridToExcel(&grid, path));
    // 109 × 128 × 512 = 7,143,424 bytes, the "over 7 MB" the opening comment names.
    EXPECT_GT(QFileInfo(path).size(), 109 * 128 * 512);
    const Sheet sheet = readBack(path);
    ASSERT_EQ(sheet.open, FREEXL_OK);
    // One title row plus 50,000 data rows, so data row r is sheet row r + 1.
    ASSERT_EQ(int(sheet.rows.size()), rows + 1);
    // Sheet row 1 is r = 0, which is divisible by 7 and so carries the 300-character tail.
    EXPECT_EQ(sheet.rows[1][0], "名称0" + QString(300, QChar(u'长')));
    // The last row is r = 49,999: 49,999 % 3000 = 1999 and 49,999 % 7 = 5, so its name is "名称1999"
    // with no tail, and column 9 holds 499,999.
    EXPECT_EQ(sheet.rows[rows][0], QString("名称%1").arg((rows - 1) % 3000));
    EXPECT_EQ(sheet.rows[rows][9], QString::number((rows - 1) * 10.0 + 9, 'g', 15));
    // r = 2999 is the last name of the cycle; 2999 % 7 = 3, so it has no tail either.
    EXPECT_EQ(sheet.rows[2999 + 1][0], "名称2999");
    // The same through an independent reader.
    const std::vector<readback::Sheet> xl = readback::xlrd({path});
    ASSERT_EQ(xl[0].error, "");
    ASSERT_EQ(xl[0].rows.size(), sheet.rows.size());
    // Every 997th row, plus the last one below, is compared, so the two readers are checked across
    // the whole file without comparing all 50,001 rows.
    for (size_t r = 0; r < sheet.rows.size(); r += 997)
        EXPECT_EQ(xl[0].rows[r], sheet.rows[r]) << r;
    EXPECT_EQ(xl[0].rows.back(), sheet.rows.back());
}

namespace {

// Rows r = 0..n-1: ("商品r", r, r + 0.25) in fields Code, Qty, Price.
void fillGoods(DataSet& ds, int n, const char* prefix = "商品")
{
    ds.createDataSet({{"Code", FieldType::String, 20}, {"Qty", FieldType::Integer}, {"Price", FieldType::Float}});
    ControlsDisabled off(ds);
    for (int r = 0; r < n; ++r) {
        ds.append();
        ds.field(0).setValue(QString::fromUtf8(prefix) + QString::number(r));
        ds.field(1).setValue(r);
        ds.field(2).setValue(r + 0.25);
        ds.post();
    }
}

// A window's grid on the goods: the columns with their titles.
void goodsColumns(DBGrid& grid, DataSet& ds)
{
    grid.setDataSet(&ds);
    for (const auto& [field, title] : {std::pair{"Code", "编码"}, {"Qty", "数量"}, {"Price", "单价"}}) {
        DBGrid::Column c;
        c.fieldName = QString::fromLatin1(field);
        c.title = QString::fromUtf8(title);
        grid.addColumn(c);
    }
}

std::vector<QStringList> goodsRows(int n, const QStringList& titles, const char* prefix = "商品")
{
    std::vector<QStringList> rows;
    if (!titles.isEmpty())
        rows.push_back(titles);
    for (int r = 0; r < n; ++r)
        rows.push_back({QString::fromUtf8(prefix) + QString::number(r), QString::number(r), QString::number(r + 0.25, 'g', 15)});
    return rows;
}

// The first row that differs, for a readable failure.
QString firstDifference(const std::vector<QStringList>& got, const std::vector<QStringList>& want)
{
    for (size_t r = 0; r < std::min(got.size(), want.size()); ++r)
        if (got[r] != want[r])
            return QString("row %1: %2 instead of %3").arg(r).arg(got[r].join("|"), want[r].join("|"));
    if (got.size() != want.size())
        return QString("%1 rows instead of %2").arg(got.size()).arg(want.size());
    return {};
}

} // namespace

TEST_F(XlsExportTest, EveryExportSizeOpensInAnIndependentReader)
{
    // Row counts from none to past the sheet's 65,536 rows: the small ones
    // whose workbook stream sits below the 4096-byte cutoff of the mini
    // stream and the ones that cross it, the 16,384 rows the minimal
    // worksheet's readers hold, and the sheet's limit with and without the
    // title row.
    std::vector<int> sizes{0, 1, 2, 10};
    // 40 to 75 rows are meant to put the workbook stream on both sides of 4096 bytes; the set
    // checked at the end confirms that they do.
    for (int n = 40; n <= 75; ++n)
        sizes.push_back(n);
    for (int n : {16383, 16384, 16385, 65534, 65535, 65536, 70000})
        sizes.push_back(n);
    const QStringList titles{"Code", "Qty", "Price"};

    QStringList files;
    std::vector<std::vector<QStringList>> expected;
    for (int n : sizes) {
        SCOPED_TRACE(n);
        DataSet ds;
        fillGoods(ds, n);
        // The grid of a window.
        {
            DBGrid grid;
            goodsColumns(grid, ds);
            prompts->clear();
            const QString path = dir.filePath(QString("grid%1.xls").arg(n));
            // The grid export adds a title row, so 65,535 lines fit and 65,536 or more do not;
            // then it returns false and writes no file, with no message.
            const bool fits = n + 1 <= 65536; // the title row and the lines
            EXPECT_EQ(ExportGridToExcel(&grid, path), n > 0 && fits);
            EXPECT_EQ(prompts->texts(), n == 0 ? QStringList{"没有可导出的数据"} : QStringList());
            EXPECT_EQ(QFile::exists(path), n > 0 && fits);
            if (n > 0 && fits) {
                files << path;
                // expected stays parallel to files: an entry is pushed exactly when a file is.
                expected.push_back(goodsRows(n, {"编码", "数量", "单价"}));
            }
        }
        // The dataset worksheet, with and without titles.
        for (bool withTitles : {true, false}) {
            const QString path = dir.filePath(QString("ds%1_%2.xls").arg(n).arg(withTitles));
            // With titles the limit is passed at 65,536 lines, without titles only at 70,000 in
            // this list; either way DataSetToXls throws and leaves no file.
            if (n + (withTitles ? 1 : 0) > 65536) {
                EXPECT_THROW(DataSetToXls(path, withTitles, ds), DataSetError);
                EXPECT_FALSE(QFile::exists(path));
                continue;
            }
            DataSetToXls(path, withTitles, ds);
            files << path;
            expected.push_back(goodsRows(n, withTitles ? titles : QStringList()));
        }
    }
    // All files go to one xlrd read, decoding text as GBK, and come back in the same order.
    const std::vector<readback::Sheet> sheets = readback::xlrd(files, "gbk");
    std::set<bool> belowCutoff;
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].toStdString());
        ASSERT_EQ(sheets[i].error, "");
        EXPECT_EQ(firstDifference(sheets[i].rows, expected[i]), "");
        // Only files whose stream size is reported (non-negative) count; the set must end with
        // both answers, showing the sizes straddle the cutoff.
        if (sheets[i].streamSize >= 0)
            belowCutoff.insert(sheets[i].streamSize < 4096);
    }
    EXPECT_EQ(belowCutoff, (std::set<bool>{false, true})) << "the sizes cross the mini-stream cutoff";
}

TEST_F(XlsExportTest, WorkbookStreamsAroundTheMiniStreamCutoff)
{
    // One cell whose text grows by a character at a time: the workbook
    // stream passes every size from below the 4096-byte cutoff to past the
    // next sector boundary, two bytes a step.
    auto exportText = [&](int length) {
        DataSet ds;
        ds.createDataSet({{"T", FieldType::String, 4000}});
        ds.append();
        ds.field(0).setValue(QString(length, QChar(u'x')));
        ds.post();
        DBGrid grid;
        grid.setDataSet(&ds);
        DBGrid::Column c;
        c.fieldName = "T";
        grid.addColumn(c);
        const QString path = dir.filePath(QString("len%1.xls").arg(length));
        EXPECT_TRUE(ExportGridToExcel(&grid, path));
        return path;
    };
    const std::vector<readback::Sheet> first = readback::xlrd({exportText(0)});
    ASSERT_EQ(first[0].error, "");
    // base is the stream size with empty text, measured rather than assumed.
    const qint64 base = first[0].streamSize;
    ASSERT_GT(base, 0);
    QStringList files;
    std::vector<int> lengths;
    for (qint64 size = 3968; size <= 4700; size += 2) {
        // A stream of the target size needs base + 2 × length, so length = (size − base) / 2; the
        // loop makes 367 exports, from 3968 to 4700 bytes.
        lengths.push_back(int((size - base) / 2));
        files << exportText(lengths.back());
    }
    const std::vector<readback::Sheet> sheets = readback::xlrd(files);
    std::set<qint64> seen;
    for (size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE(lengths[i]);
        ASSERT_EQ(sheets[i].error, "");
        ASSERT_EQ(sheets[i].rows.size(), 2u);
        EXPECT_EQ(sheets[i].rows[1], QStringList{QString(lengths[i], QChar(u'x'))});
        seen.insert(sheets[i].streamSize);
    }
    // The last size in the mini stream and the first one out of it.
    EXPECT_TRUE(seen.count(4094) || seen.count(4095));
    EXPECT_TRUE(seen.count(4096) || seen.count(4097));
}

TEST_F(XlsExportTest, ExportsOpenInLibreOffice)
{
    // Skipped, not failed, when LibreOffice is not found.
    if (readback::libreOffice().isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    // A single line, a small file, and one past 16,384 lines.
    for (int n : {1, 50, 16385}) {
        SCOPED_TRACE(n);
        DataSet ds;
        fillGoods(ds, n, "G");
        DBGrid grid;
        goodsColumns(grid, ds);
        const QString gridFile = dir.filePath(QString("lo_grid%1.xls").arg(n));
        ASSERT_TRUE(ExportGridToExcel(&grid, gridFile));
        const readback::Sheet g = readback::libreOfficeCsv(gridFile);
        ASSERT_EQ(g.error, "");
        EXPECT_EQ(firstDifference(g.rows, goodsRows(n, {"编码", "数量", "单价"}, "G")), "");
        const QString dsFile = dir.filePath(QString("lo_ds%1.xls").arg(n));
        // The dataset worksheet of the same data, titled with the field names rather than the
        // grid's titles.
        DataSetToXls(dsFile, true, ds);
        const readback::Sheet d = readback::libreOfficeCsv(dsFile);
        ASSERT_EQ(d.error, "");
        EXPECT_EQ(firstDifference(d.rows, goodsRows(n, {"Code", "Qty", "Price"}, "G")), "");
    }
}

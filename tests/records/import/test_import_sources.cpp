// The import's sources: workbooks written by the tests (.xls through the
// program's own writer, .xlsx through a minimal zip writer), the Access
// file written by Access, another database on the test cluster; each read
// and imported as a user would, and malformed ones refused with a reason.
#include "core/data/PubUtils.h"
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/db/DefaultConnection.h"
#include "platform/io/SheetReader.h"
#include "records/import/ImportRules.h"
#include "tests/records/import/ImportTest.h"
#include "tests/support/TestServer.h"
#include "tests/support/ZipWriter.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>

namespace {

// The directory comes from __FILE__ as the compiler saw it, so fixtures are looked up under the
// source tree beside this file, not beside the test binary.
QString fixture(const char* name)
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("fixtures/") + QLatin1String(name));
}



// Builds a six-column dataset of two goods and exports it to file through a grid view. The first
// five captions are the ones AutoMapColumns must map onto the goods fields in the first test. The
// second row leaves barcode, price and date null.
void writeXls(const QString& file)
{
    DataSet ds;
    ds.createDataSet({{"商品编号", FieldType::String, 20}, {"商品名称", FieldType::String, 40},
                      {"条形码", FieldType::Float}, {"参考售价", FieldType::Float}, {"停用", FieldType::Integer},
                      {"日期", FieldType::String, 20}});
    // The eleven-digit barcode is stored as a Float and must come back as plain digits with no
    // exponent or fraction. QVariant() gives a null cell.
    const QList<QVariantList> rows{{"G1", "苹果", 13800138000.0, 12.5, 1, "2024-03-05"},
                                   {"G2", "梨", QVariant(), QVariant(), 0, QVariant()}};
    // Each row is appended, filled by position and posted before the next one. r[i] indexes fields
    // in createDataSet's order, so every list needs six entries.
    for (const QVariantList& r : rows) {
        ds.append();
        for (int i = 0; i < r.size(); ++i)
            ds.field(i).setValue(r[i]);
        ds.post();
    }
    // The grid export writes the workbook form that libfreexl reads; the
    // dataset export of a few rows writes a minimal worksheet it refuses.
    DataSetModel model(&ds);
    QTableView grid;
    grid.setModel(&model);
    // ASSERT_TRUE in a void helper only returns from this helper. The calling test goes on unless
    // it checks for a fatal failure.
    ASSERT_TRUE(ExportGridToExcel(&grid, file));
}

// Creates a fresh database on the test server with a goods table and a view over it. The table
// uses the same six captions, but its columns are typed (bigint, numeric, boolean, date), so the
// database source has to turn typed values into the texts the other sources give. The caller drops
// the database.
QString writeDatabase()
{
    const QString db = testserver::createPlainDatabase();
    Connection c;
    EXPECT_TRUE(c.open(testserver::params(db)));
    // The listing the first test expects puts the view v_goods before the table "商品".
    c.execScript("CREATE TABLE \"商品\" (\"商品编号\" text, \"商品名称\" text, \"条形码\" bigint, \"参考售价\" numeric(18,4), "
                 "\"停用\" boolean, \"日期\" date);"
                 "INSERT INTO \"商品\" VALUES ('G1', '苹果', 13800138000, 12.5, true, '2024-03-05'), "
                 "('G2', '梨', NULL, NULL, false, NULL);"
                 "CREATE VIEW v_goods AS SELECT * FROM \"商品\";");
    return db;
}

} // namespace

// Each test gets a fresh temporary directory in dir. OrgDptNo is set after the base SetUp so it
// overrides whatever the base sets.
class ImportSourceTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Ctx.OrgDptNo = "11";
    }
    QTemporaryDir dir;
};

// Runs one path over the .xls, the .xlsx and the database source: list the tables, read the
// header, auto-map, check the mapping, read all rows, import. The stored goods must be the same
// whatever the source.
TEST_F(ImportSourceTest, EachSourceImportsAGoodsTableNamedLikeTheCaptions)
{
    const QString xls = dir.filePath("goods.xls"), xlsx = dir.filePath("goods.xlsx");
    writeXls(xls);
    writeXlsx(xlsx);
    const QString db = writeDatabase();
    // open builds a fresh source for each case. tables is the listing that case expects.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<ImportSource>()> open;
        QStringList tables;
    } cases[] = {
        {".xls", [&] { return OpenSheetSource(xls); }, {"Sheet1"}},
        {".xlsx", [&] { return OpenSheetSource(xlsx); }, {"商品", "空"}},
        {"database", [&] { return OpenDatabaseSource(testserver::params(db)); }, {"v_goods", "商品"}},
    };
    // The target columns are computed once. Each case empties JBGoods first, so the counts and the
    // final query see only that source's rows.
    const QList<TargetColumn> columns = TargetColumns(Db(), importTarget("JBGoods"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db().exec("DELETE FROM JBGoods");
        std::unique_ptr<ImportSource> src = c.open();
        const QStringList tables = src->tables();
        if (QByteArray(c.what) != ".xls") // the writer names its one sheet itself
            EXPECT_EQ(tables, c.tables);
        // With "商品" listed that table is read. Otherwise the first is taken, which for .xls is its
        // only sheet.
        const QString table = tables.contains("商品") ? "商品" : tables.first();
        // Passing false reads only the header, so columns are filled and rows stay empty.
        const SourceTable head = src->read(table, false);
        EXPECT_TRUE(head.rows.empty());
        // mapped[i] is the target field chosen for source column i. Only the first five are
        // compared.
        const QStringList mapped = AutoMapColumns(head.columns, columns);
        EXPECT_EQ(mapped.mid(0, 5), QStringList({"GoodsCode", "GoodsName", "BarCode", "SRefPrice", "StopFlag"}));
        ImportMapping m;
        // Pairs each source column with its mapped field by position, so mapped must be at least
        // as long as head.columns.
        for (int i = 0; i < head.columns.size(); ++i)
            m << qMakePair(head.columns[i], mapped[i]);
        // An empty string means CheckImportMapping found nothing to refuse.
        EXPECT_EQ(CheckImportMapping(importTarget("JBGoods"), m, columns), "");
        const SourceTable all = src->read(table, true);
        // At least two rows, since a source may deliver more rows than records.
        ASSERT_GE(all.rows.size(), 2u);
        // For the database source the column is of type date and must still come back as the same
        // text.
        EXPECT_EQ(all.rows[0].value(5), "2024-03-05"); // dates as typed
        const ImportOutcome out = ImportRows(Db(), importTarget("JBGoods"), m, all);
        EXPECT_EQ(out.imported, 2) << out.lines.join("\n").toStdString();
        EXPECT_EQ(out.failed, 0); // a blank line is no record
        // coalesce turns null barcode and price into NULL. The price prints with the column's
        // scale, so 12.5 becomes 12.500000. StopFlag prints 1 or 0 whether the source held 1,
        // true, 0 or false.
        EXPECT_EQ(queryColumn("SELECT GoodsCode || '|' || GoodsName || '|' || coalesce(BarCode, 'NULL') || '|' || "
                         "coalesce(CAST(SRefPrice AS text), 'NULL') || '|' || StopFlag FROM JBGoods ORDER BY GoodsCode"),
                  QStringList({"G1|苹果|13800138000|12.500000|1", "G2|梨|NULL|NULL|0"}));
    }
    testserver::dropDatabase(db);
}

TEST_F(ImportSourceTest, WorkbookCellsAndHeadersAsUsersTypedThem)
{
    const QString xlsx = dir.filePath("goods.xlsx");
    writeXlsx(xlsx);
    // ReadSheets returns every sheet in workbook order, header row included in rows.
    const std::vector<SheetData> sheets = ReadSheets(xlsx);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, "商品");
    // Width 8 counts the header's six captions plus a blank header and a repeated one.
    EXPECT_EQ(sheets[0].width, 8);
    // texts(8) pads a row out to eight texts. The seventh cell keeps its time of day beside the
    // date.
    EXPECT_EQ(sheets[0].rows[1].texts(8), QStringList({"G1", "苹果", "13800138000", "12.5", "1", "2024-03-05", "2024-03-05 12:00:00", ""}));
    // A row left out takes no place: the next one is the sheet's fourth.
    ASSERT_EQ(sheets[0].rows.size(), 3);
    EXPECT_EQ(sheets[0].rows[2].number, 4);
    EXPECT_EQ(sheets[0].rows[2].texts(8), QStringList({"G2", "梨", "", "", "0", "", "", ""}));
    std::unique_ptr<ImportSource> src = OpenSheetSource(xlsx);
    // A blank header becomes F plus its 1-based position (F7), and a repeated caption gets a
    // suffix (商品名称_2).
    EXPECT_EQ(src->read("商品", false).columns,
              QStringList({"商品编号", "商品名称", "条形码", "参考售价", "停用", "日期", "F7", "商品名称_2"}));
    EXPECT_TRUE(src->read("空", true).columns.isEmpty()); // an empty sheet has no columns
    // The names are compared without case, so "A" becomes A_2. Blank and space-only names become F
    // plus their position: F3 and F5. The suffix counts occurrences, not position: the fourth name
    // is the third "a", hence a_3.
    EXPECT_EQ(SourceColumnNames({"a", "A", "", "a", " "}), QStringList({"a", "A_2", "F3", "a_3", "F5"}));
}

TEST_F(ImportSourceTest, MalformedSourcesAreRefusedWithTheReadersReason)
{
    // A complete .xls is written and read back; its first half becomes the truncated case.
    const QString xls = dir.filePath("whole.xls");
    writeXls(xls);
    QFile whole(xls);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Returns the path. The QFile closes when the lambda returns, so the bytes are on disk before
    // the path is opened.
    auto write = [&](const char* name, const QByteArray& data) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    };
    // The part holds 30 MiB of one repeated byte, so the reader must refuse it for its unpacked
    // size.
    ZipWriter bomb;
    bomb.add("xl/workbook.xml", QByteArray(30 * 1024 * 1024, ' '), true);
    // The bytes are drawn anew on each run.
    QByteArray random(4096, Qt::Uninitialized);
    for (char& ch : random)
        ch = char(QRandomGenerator::global()->bounded(256));
    // The test server's own parameters, switched to TCP on its port and given a wrong password.
    // The server's refusal must mention the password.
    ConnectParams wrong = testserver::params("postgres");
    wrong.host = "127.0.0.1";
    wrong.port = testserver::tcpPort();
    wrong.password = "not the password";
    // The message must name the database that does not exist.
    ConnectParams noDb = testserver::params("no_such_database");
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* reason; // part of the message
    } cases[] = {
        {"truncated .xls", [&] { OpenSheetSource(write("cut.xls", bytes.left(bytes.size() / 2))); }, "cut.xls"},
        {"text named .xlsx", [&] { OpenSheetSource(write("text.xlsx", "just some text\n")); }, "不是zip压缩包"},
        {"zip without workbook", [&] { ZipWriter z; z.add("a.txt", "x", false); OpenSheetSource(write("nowb.xlsx", z.bytes())); }, "xl/workbook.xml"},
        {"bad XML", [&] { ZipWriter z; z.add("xl/workbook.xml", "<workbook><sheets>", false); OpenSheetSource(write("bad.xlsx", z.bytes())); }, "bad.xlsx"},
        {"zip bomb", [&] { OpenSheetSource(write("bomb.xlsx", bomb.bytes())); }, "解压后超过允许的大小"},
        {"random bytes as .mdb", [&] { OpenAccessSource(write("random.mdb", random)); }, "不是Access数据库"},
        {"wrong server password", [&] { OpenDatabaseSource(wrong); }, "password"},
        {"missing database", [&] { OpenDatabaseSource(noDb); }, "no_such_database"},
    };
    // Each open must throw SourceError. Returning counts as a failure, and any other exception
    // type escapes and fails the test.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.open();
            ADD_FAILURE() << "opened";
        } catch (const SourceError& e) {
            // reason need only appear somewhere in the message. For the truncated and bad-XML
            // cases that is the file's name.
            EXPECT_TRUE(e.message().contains(c.reason)) << e.message().toStdString();
        }
    }
}

TEST_F(ImportSourceTest, AnAccessTableMapsOntoCardsWithItsDates)
{
    std::unique_ptr<ImportSource> src = OpenAccessSource(fixture("DateTest.mdb"));
    // The fixture holds a single table, DateTest.
    EXPECT_EQ(src->tables(), QStringList({"DateTest"}));
    const SourceTable t = src->read("DateTest", true);
    EXPECT_EQ(t.columns, QStringList({"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol", "ShortTextCol"}));
    ASSERT_EQ(t.rows.size(), 6u);
    // A line break stored inside a text field comes back as CR LF.
    EXPECT_EQ(t.rows[5].value(4), "New line\r\nin field");
    // The mapping gives only three target fields, spelled as the QTCards columns stand.
    const ImportMapping m{{"IDCol", "CardsCode"}, {"ShortTextCol", "HolderNAme"}, {"DateTimeCol", "BirhtDate"}};
    const ImportOutcome out = ImportRows(Db(), importTarget("QTCards"), m, t);
    EXPECT_EQ(out.imported, 6) << out.lines.join("\n").toStdString();
    // Dates before 1900 and at year 9999 keep their day.
    EXPECT_EQ(queryColumn("SELECT CardsCode || '|' || HolderNAme || '|' || to_char(BirhtDate, 'YYYY-MM-DD') FROM QTCards "
                     "ORDER BY CAST(CardsCode AS integer)"),
              QStringList({"1|Hello|2021-12-02", "2|Year 1999|9999-01-01", "3|Pre-1900 years|1898-01-01",
                           "4|Pre-1000 years|0632-01-01", "5|Escaped new line \\r\\n in field|2021-12-02",
                           "6|No new line|2021-12-02"}));
}

namespace {

// A workbook of the given sheets (name -> part), the parts, and shared strings.
QByteArray workbook(const QList<QPair<QString, QString>>& sheets, const QList<QPair<QString, QByteArray>>& parts,
                    const QStringList& shared = {})
{
    ZipWriter z;
    QString list, rels;
    // Sheet i gets sheetId and rId i+1, which link its name in workbook.xml to its part path in
    // the rels. Several sheets may name one part. Names and paths go in unescaped, so they must be
    // XML-safe.
    for (int i = 0; i < sheets.size(); ++i) {
        list += QStringLiteral("<sheet name=\"%1\" sheetId=\"%2\" r:id=\"rId%2\"/>").arg(sheets[i].first).arg(i + 1);
        rels += QStringLiteral("<Relationship Id=\"rId%1\" Target=\"%2\"/>").arg(i + 1).arg(sheets[i].second);
    }
    z.add("xl/workbook.xml",
          ("<?xml version=\"1.0\"?><workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships\"><sheets>" + list + "</sheets></workbook>").toUtf8(),
          true);
    z.add("xl/_rels/workbook.xml.rels", ("<?xml version=\"1.0\"?><Relationships>" + rels + "</Relationships>").toUtf8(),
          true);
    // sharedStrings.xml is written only when strings are given, so a workbook can lack the table
    // entirely. Strings go in unescaped.
    if (!shared.isEmpty()) {
        QString si;
        for (const QString& s : shared)
            si += "<si><t>" + s + "</t></si>";
        z.add("xl/sharedStrings.xml", ("<?xml version=\"1.0\"?><sst>" + si + "</sst>").toUtf8(), true);
    }
    // Part names are full paths inside the zip, while the rels targets above are relative to xl/.
    for (const auto& [name, xml] : parts)
        z.add(name, xml, true);
    return z.bytes();
}

QByteArray oneSheet(const QStringList& rowsXml, const QStringList& shared = {})
{
    // One sheet named "表" on xl/worksheets/sheet1.xml, its rows passed through sheetXml.
    return workbook({{"表", "worksheets/sheet1.xml"}}, {{"xl/worksheets/sheet1.xml", sheetXml(rowsXml)}}, shared);
}

// The memory this process holds now, in bytes.
qint64 residentBytes()
{
    // The second field of /proc/self/statm counts resident pages, taken here as 4096 bytes each.
    // Where the file cannot be opened or parsed the result is 0.
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

} // namespace

// Files that claim more than they hold, or hold what no workbook may: each
// is refused as malformed, naming the file and why, or read at the cost of
// what it really holds.
TEST_F(ImportSourceTest, HostileWorkbooksAreRefusedOrReadAtTheCostOfWhatTheyHold)
{
    auto write = [&](const char* name, const QByteArray& data) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    };
    // The row limit is 1048576 and the last column is XFD, the 16384th. 1048577, XFE and any
    // four-letter column are each one step past them. With a one-entry table the only valid shared
    // index is 0, so 1, -1, 0.5, a word and an empty value are all refused. Index 0 is refused too
    // when there is no table at all.
    struct Refused {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } refused[] = {
        {"a row past the last one", oneSheet({"<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>"}), "行号"},
        {"a row numbered 0", oneSheet({"<row r=\"0\"><c><v>1</v></c></row>"}), "行号"},
        {"a row numbered in words", oneSheet({"<row r=\"two\"><c><v>1</v></c></row>"}), "行号"},
        {"a column past the last one", oneSheet({"<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"}), "最后一列"},
        {"a column of four letters", oneSheet({"<row r=\"1\"><c r=\"AAAA1\"><v>1</v></c></row>"}), "最后一列"},
        {"a shared string past the table", oneSheet({"<row r=\"1\"><c t=\"s\"><v>1</v></c></row>"}, {"甲"}),
         "共享字符串"},
        {"a negative shared string", oneSheet({"<row r=\"1\"><c t=\"s\"><v>-1</v></c></row>"}, {"甲"}), "共享字符串"},
        {"a shared string 0.5", oneSheet({"<row r=\"1\"><c t=\"s\"><v>0.5</v></c></row>"}, {"甲"}), "共享字符串"},
        {"a shared string in words", oneSheet({"<row r=\"1\"><c t=\"s\"><v>x</v></c></row>"}, {"甲"}), "共享字符串"},
        {"an empty shared string index", oneSheet({"<row r=\"1\"><c t=\"s\"><v></v></c></row>"}, {"甲"}),
         "共享字符串"},
        {"a shared string without any table", oneSheet({"<row r=\"1\"><c t=\"s\"><v>0</v></c></row>"}), "共享字符串"},
    };
    // n gives each case its own file, whose path the message must contain.
    int n = 0;
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.what);
        // The QByteArray made by toUtf8 lives to the end of the full expression, which covers the
        // call to write.
        const QString file = write(QString("bad%1.xlsx").arg(++n).toUtf8().constData(), c.bytes);
        try {
            ReadFirstSheet(file);
            ADD_FAILURE() << "read";
        } catch (const SheetError& e) {
            EXPECT_TRUE(e.message().contains(c.reason)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
        }
    }

    // A few bytes claiming a far row: two rows, nothing in between.
    const QString far = write("far.xlsx", oneSheet({"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>",
                                                    "<row r=\"300000\"><c r=\"Z300000\"><v>2</v></c></row>"}));
    const qint64 before = residentBytes();
    {
        const SheetData s = ReadFirstSheet(far);
        EXPECT_LT(residentBytes() - before, 16 * 1024 * 1024) << "a tiny file took this much memory";
        ASSERT_EQ(s.rows.size(), 2);
        EXPECT_EQ(s.rows[1].number, 300000);
        EXPECT_EQ(s.rows[1].value(25), "2");
        EXPECT_EQ(s.width, 26);
    }
    // Empty cells far out widen nothing; a value in the last column does.
    const QString wide = write("wide.xlsx", oneSheet({"<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XFD1\"/></row>",
                                                      "<row r=\"2\"><c r=\"B2\"><v>2</v></c></row>"}));
    EXPECT_EQ(ReadFirstSheet(wide).width, 2);
    // The very last cell is accepted. Its column is the 16384th, index 16383.
    const QString last = write("last.xlsx", oneSheet({"<row r=\"1048576\"><c r=\"XFD1048576\"><v>9</v></c></row>"}));
    {
        const SheetData s = ReadFirstSheet(last);
        ASSERT_EQ(s.rows.size(), 1);
        EXPECT_EQ(s.rows[0].number, 1048576);
        EXPECT_EQ(s.rows[0].value(16383), "9");
    }

    // Many sheets naming one part: opened by their names only, the chosen
    // one read alone; read all together, the part is read once and shared.
    QStringList rows;
    // 500 rows of 30 cells, each holding r*100+c, so row 500, column 29 holds 50029. Row 1 serves
    // as the header.
    for (int r = 1; r <= 500; ++r) {
        QString cells;
        for (int c = 0; c < 30; ++c)
            cells += QStringLiteral("<c><v>%1</v></c>").arg(r * 100 + c);
        rows << QStringLiteral("<row r=\"%1\">%2</row>").arg(r).arg(cells);
    }
    QList<QPair<QString, QString>> sheets;
    // Four hundred sheets, S0 to S399, all pointing at the one part big.xml.
    for (int i = 0; i < 400; ++i)
        sheets.append({QStringLiteral("S%1").arg(i), QStringLiteral("worksheets/big.xml")});
    const QString many = write("many.xlsx", workbook(sheets, {{"xl/worksheets/big.xml", sheetXml(rows)}}));
    const qint64 opening = residentBytes();
    {
        std::unique_ptr<ImportSource> src = OpenSheetSource(many);
        EXPECT_EQ(src->tables().size(), 400);
        // Reading sheet 7 by index gives 30 columns and 499 rows, the header taken out. Reading
        // all 400 copies would pass the 24 MiB bound.
        const SourceTable t = src->read(7, true);
        EXPECT_EQ(t.columns.size(), 30);
        EXPECT_EQ(t.rows.size(), 499u);
        EXPECT_LT(residentBytes() - opening, 24 * 1024 * 1024) << "the other sheets were read too";
    }
    {
        // ReadSheets keeps the header, so rows[499] is the 500th row. The bound is measured from
        // the same opening figure as the block above.
        const std::vector<SheetData> all = ReadSheets(many);
        ASSERT_EQ(all.size(), 400u);
        EXPECT_EQ(all[399].name, "S399");
        EXPECT_EQ(all[399].rows[499].value(29), "50029");
        EXPECT_LT(residentBytes() - opening, 24 * 1024 * 1024) << "the part was read for each sheet";
    }
}

// Another database's tables are listed and opened by schema and name: two
// whose names join to the same text stay two, each with its own rows; a
// name holding a NUL never reaches the server.
TEST_F(ImportSourceTest, OtherDatabaseTablesAreTakenBySchemaAndName)
{
    const QString db = testserver::createPlainDatabase();
    {
        Connection c;
        ASSERT_TRUE(c.open(testserver::params(db)));
        // A table t in schema s and a table named "s.t" in the default schema give the same text
        // when schema and name are joined with a dot.
        c.execScript("CREATE SCHEMA s; CREATE TABLE s.t (code text); INSERT INTO s.t VALUES ('in schema s');"
                     "CREATE TABLE \"s.t\" (code text); INSERT INTO \"s.t\" VALUES ('named s.t');"
                     "CREATE TABLE plain (code text); INSERT INTO plain VALUES ('plain');");
    }
    {
        std::unique_ptr<ImportSource> src = OpenDatabaseSource(testserver::params(db));
        const QStringList tables = src->tables();
        ASSERT_EQ(tables.size(), 3);
        // removeDuplicates on a copy returns how many entries it dropped, so 0 means three
        // distinct listings.
        EXPECT_EQ(QStringList(tables).removeDuplicates(), 0) << tables.join(", ").toStdString();
        QStringList read;
        // Reading by index must open each listing's own table, so the three first values differ.
        for (int i = 0; i < tables.size(); ++i) {
            const SourceTable t = src->read(i, true);
            ASSERT_EQ(t.rows.size(), 1u) << tables[i].toStdString();
            read << t.rows[0].value(0);
        }
        read.sort();
        EXPECT_EQ(read, QStringList({"in schema s", "named s.t", "plain"}));
        // Reading by the listed name reaches the same table as reading by index.
        EXPECT_EQ(src->read(tables[tables.indexOf("plain")], true).rows[0].value(0), "plain");
    }
    ConnectParams withNul = testserver::params(db);
    // A NUL inside the database name; the message must mention NUL.
    withNul.database = db + QChar(0) + "x";
    try {
        OpenDatabaseSource(withNul);
        ADD_FAILURE() << "opened";
    } catch (const SourceError& e) {
        EXPECT_TRUE(e.message().contains("NUL")) << e.message().toStdString();
    }
    testserver::dropDatabase(db);
}

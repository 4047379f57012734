// The import's sources: workbooks written by the tests (.xls through the
// program's own writer, .xlsx through a minimal zip writer), the Access
// file written by Access, another database on the test cluster; each read
// and imported as a user would, and malformed ones refused with a reason.
#include "core/PubUtils.h"
#include "core/XlsExport.h"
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

QString fixture(const char* name)
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("fixtures/") + QLatin1String(name));
}



void writeXls(const QString& file)
{
    DataSet ds;
    ds.createDataSet({{"商品编号", FieldType::String, 20}, {"商品名称", FieldType::String, 40},
                      {"条形码", FieldType::Float}, {"参考售价", FieldType::Float}, {"停用", FieldType::Integer},
                      {"日期", FieldType::String, 20}});
    const QList<QVariantList> rows{{"G1", "苹果", 13800138000.0, 12.5, 1, "2024-03-05"},
                                   {"G2", "梨", QVariant(), QVariant(), 0, QVariant()}};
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
    ASSERT_TRUE(ExportGridToExcel(&grid, file));
}

QString writeDatabase()
{
    const QString db = testserver::createPlainDatabase();
    Connection c;
    EXPECT_TRUE(c.open(testserver::params(db)));
    c.execScript("CREATE TABLE \"商品\" (\"商品编号\" text, \"商品名称\" text, \"条形码\" bigint, \"参考售价\" numeric(18,4), "
                 "\"停用\" boolean, \"日期\" date);"
                 "INSERT INTO \"商品\" VALUES ('G1', '苹果', 13800138000, 12.5, true, '2024-03-05'), "
                 "('G2', '梨', NULL, NULL, false, NULL);"
                 "CREATE VIEW v_goods AS SELECT * FROM \"商品\";");
    return db;
}

} // namespace

class ImportSourceTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Ctx.OrgDptNo = "11";
    }
    QTemporaryDir dir;
};

TEST_F(ImportSourceTest, EachSourceImportsAGoodsTableNamedLikeTheCaptions)
{
    const QString xls = dir.filePath("goods.xls"), xlsx = dir.filePath("goods.xlsx");
    writeXls(xls);
    writeXlsx(xlsx);
    const QString db = writeDatabase();
    struct Case {
        const char* what;
        std::function<std::unique_ptr<ImportSource>()> open;
        QStringList tables;
    } cases[] = {
        {".xls", [&] { return OpenSheetSource(xls); }, {"Sheet1"}},
        {".xlsx", [&] { return OpenSheetSource(xlsx); }, {"商品", "空"}},
        {"database", [&] { return OpenDatabaseSource(testserver::params(db)); }, {"v_goods", "商品"}},
    };
    const QList<TargetColumn> columns = TargetColumns(Db(), importTarget("JBGoods"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Db().exec("DELETE FROM JBGoods");
        std::unique_ptr<ImportSource> src = c.open();
        const QStringList tables = src->tables();
        if (QByteArray(c.what) != ".xls") // the writer names its one sheet itself
            EXPECT_EQ(tables, c.tables);
        const QString table = tables.contains("商品") ? "商品" : tables.first();
        const SourceTable head = src->read(table, false);
        EXPECT_TRUE(head.rows.empty());
        const QStringList mapped = AutoMapColumns(head.columns, columns);
        EXPECT_EQ(mapped.mid(0, 5), QStringList({"GoodsCode", "GoodsName", "BarCode", "SRefPrice", "StopFlag"}));
        ImportMapping m;
        for (int i = 0; i < head.columns.size(); ++i)
            m << qMakePair(head.columns[i], mapped[i]);
        EXPECT_EQ(CheckImportMapping(importTarget("JBGoods"), m, columns), "");
        const SourceTable all = src->read(table, true);
        ASSERT_GE(all.rows.size(), 2u);
        EXPECT_EQ(all.rows[0][5], "2024-03-05"); // dates as typed
        const ImportOutcome out = ImportRows(Db(), importTarget("JBGoods"), m, all);
        EXPECT_EQ(out.imported, 2) << out.lines.join("\n").toStdString();
        EXPECT_EQ(out.failed, 0); // a blank line is no record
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
    const std::vector<SheetData> sheets = ReadSheets(xlsx);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, "商品");
    EXPECT_EQ(sheets[0].rows[1], QStringList({"G1", "苹果", "13800138000", "12.5", "1", "2024-03-05", "2024-03-05 12:00:00", ""}));
    EXPECT_EQ(sheets[0].rows[2], QStringList(8, QString())); // a row left out is empty
    std::unique_ptr<ImportSource> src = OpenSheetSource(xlsx);
    EXPECT_EQ(src->read("商品", false).columns,
              QStringList({"商品编号", "商品名称", "条形码", "参考售价", "停用", "日期", "F7", "商品名称_2"}));
    EXPECT_TRUE(src->read("空", true).columns.isEmpty()); // an empty sheet has no columns
    EXPECT_EQ(SourceColumnNames({"a", "A", "", "a", " "}), QStringList({"a", "A_2", "F3", "a_3", "F5"}));
}

TEST_F(ImportSourceTest, MalformedSourcesAreRefusedWithTheReadersReason)
{
    const QString xls = dir.filePath("whole.xls");
    writeXls(xls);
    QFile whole(xls);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    auto write = [&](const char* name, const QByteArray& data) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return f.fileName();
    };
    ZipWriter bomb;
    bomb.add("xl/workbook.xml", QByteArray(30 * 1024 * 1024, ' '), true);
    QByteArray random(4096, Qt::Uninitialized);
    for (char& ch : random)
        ch = char(QRandomGenerator::global()->bounded(256));
    ConnectParams wrong = testserver::params("postgres");
    wrong.host = "127.0.0.1";
    wrong.port = testserver::tcpPort();
    wrong.password = "not the password";
    ConnectParams noDb = testserver::params("no_such_database");
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* reason; // part of the message
    } cases[] = {
        {"truncated .xls", [&] { OpenSheetSource(write("cut.xls", bytes.left(bytes.size() / 2))); }, "cut.xls"},
        {"text named .xlsx", [&] { OpenSheetSource(write("text.xlsx", "just some text\n")); }, "not a zip"},
        {"zip without workbook", [&] { ZipWriter z; z.add("a.txt", "x", false); OpenSheetSource(write("nowb.xlsx", z.bytes())); }, "xl/workbook.xml"},
        {"bad XML", [&] { ZipWriter z; z.add("xl/workbook.xml", "<workbook><sheets>", false); OpenSheetSource(write("bad.xlsx", z.bytes())); }, "bad.xlsx"},
        {"zip bomb", [&] { OpenSheetSource(write("bomb.xlsx", bomb.bytes())); }, "more than it may"},
        {"random bytes as .mdb", [&] { OpenAccessSource(write("random.mdb", random)); }, "not an Access database"},
        {"wrong server password", [&] { OpenDatabaseSource(wrong); }, "password"},
        {"missing database", [&] { OpenDatabaseSource(noDb); }, "no_such_database"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.open();
            ADD_FAILURE() << "opened";
        } catch (const SourceError& e) {
            EXPECT_TRUE(e.message().contains(c.reason)) << e.message().toStdString();
        }
    }
}

TEST_F(ImportSourceTest, AnAccessTableMapsOntoCardsWithItsDates)
{
    std::unique_ptr<ImportSource> src = OpenAccessSource(fixture("DateTest.mdb"));
    EXPECT_EQ(src->tables(), QStringList({"DateTest"}));
    const SourceTable t = src->read("DateTest", true);
    EXPECT_EQ(t.columns, QStringList({"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol", "ShortTextCol"}));
    ASSERT_EQ(t.rows.size(), 6u);
    EXPECT_EQ(t.rows[5][4], "New line\r\nin field");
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

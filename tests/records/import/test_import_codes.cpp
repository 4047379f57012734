// Codes brought by a sheet are stored as the record dialogs store them,
// without the blanks around them: a code repeated with other blanks is
// refused as the same code, and a record is found by its code as typed. A
// category a row names is the one the server calls by that name.
#include "core/data/PubUtils.h"
#include "platform/ui/Text.h"
#include "records/import/ImportBaseInfo.h"
#include "tests/records/import/ImportTest.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

// The caption a target column has in the build's column rows.
QString caption(const char* dataNo, const char* field)
{
    return Db()
        .scalar(QStringLiteral("SELECT CClientName FROM %1 WHERE DataNo = ? AND SqFieldName = ?")
                    .arg(Build::english() ? "XTSqlFieldE" : "XTSqlField"),
                {dataNo, field})
        .toString();
}

} // namespace

class ImportCodesTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Ctx.OrgDptNo = "11";
        Ctx.CurUserNo = "001"; // the administrator, who may add every target's records
        Ctx.CurUserCode = "system";
        Ctx.CurUserName = "系统管理员";
    }
    QTemporaryDir dir;
};

// Through the wizard, in both builds: goods whose code and barcode come
// with blanks around them.
TEST_F(ImportCodesTest, AWorkbooksCodesGoInWithoutTheBlanksAroundThem)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        Db().exec("DELETE FROM JBGoods");
        const QString file = dir.filePath(english ? "en.xlsx" : "zh.xlsx");
        writeSheet(file, {{caption("SQLGoods", "GoodsCode"), caption("SQLGoods", "GoodsName"),
                           caption("SQLGoods", "BarCode")},
                          {"G1  ", "Apple ", " 690 "},
                          {" G1", "Apple again", ""},
                          {"G2", "Pear", "690"}},
                   "商品");
        TfrmImportBaseInfo w;
        w.show();
        clickButton(&w, "btnNext0");
        typeText(w.edtExcelPath, file);
        clickButton(&w, "btnNext1");
        ASSERT_EQ(w.PageControl1->currentIndex(), 4) << prompts->texts().join("|").toStdString();
        ASSERT_TRUE(choose(w.cmbOrignTable, w.cmbOrignTable->itemText(0)));
        clickButton(&w, "btnImport");
        const QString result = w.memImportResult->toPlainText();
        EXPECT_TRUE(result.endsWith(english ? "1 succeeded, 2 failed" : "成功 1 条，失败 2 条")) << result.toStdString();
        EXPECT_TRUE(result.contains(tx("编号已存在", "the code exists already"))) << result.toStdString();
        EXPECT_TRUE(result.contains(tx("条形码已存在", "the barcode exists already"))) << result.toStdString();
        // The name keeps its blank: only codes are trimmed.
        EXPECT_EQ(queryColumn("SELECT GoodsCode || '|' || GoodsName || '|' || BarCode FROM JBGoods"),
                  QStringList{"G1|Apple |690"});
        EXPECT_EQ(queryColumn("SELECT GoodsName FROM JBGoods WHERE GoodsCode = 'G1' AND BarCode = '690'"),
                  QStringList{"Apple "});
    }
}

// The other targets' codes, as the wizard hands a sheet's rows to the
// import: a second row of the same code but for its blanks is refused.
TEST_F(ImportCodesTest, EveryTargetsCodeIsTrimmed)
{
    struct Case {
        const char* table;
        const char* code;
        const char* name;
    } cases[] = {{"QTCards", "CardsCode", "HolderNAme"},       {"JBClient", "ClientCode", "ClientName"},
                 {"JBSupplier", "SupplierCode", "SupplierName"}, {"JBEmployee", "EmployeeCode", "EmployeeName"},
                 {"JBGoodsType", "GoodsTypeCode", "GoodsTypeName"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        ImportMapping m{{"code", c.code}, {"name", c.name}};
        SourceTable src;
        src.columns = {"code", "name"};
        src.rows = {SourceRow(QStringList{" K1 ", "Wang"}), SourceRow(QStringList{"K1", "Zhao"})};
        const ImportOutcome out = ImportRows(Db(), importTarget(c.table), m, src);
        EXPECT_EQ(out.imported, 1) << out.lines.join("\n").toStdString();
        EXPECT_EQ(out.failed, 1);
        EXPECT_EQ(queryColumn(QString("SELECT %1 || '|' || %2 FROM %3 WHERE %2 IN ('Wang', 'Zhao')")
                                  .arg(c.code, c.name, c.table)),
                  QStringList{"K1|Wang"});
    }
}

// A category name is looked up as the server compares names: 'istanbul'
// is the stored 'İstanbul ' (a letter Qt lowers otherwise than the server),
// not a second category; a name new to the set is made once, whatever the
// case of the rows naming it.
TEST_F(ImportCodesTest, ACategoryIsFoundByItsNameAsTheServerComparesIt)
{
    Db().exec("INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) "
              "VALUES ('110001', '001', 'İstanbul ', '0', '110001')");
    const ImportMapping m{{"code", "GoodsCode"}, {"name", "GoodsName"}, {"type", "GoodsTypeName"}};
    SourceTable src;
    src.columns = {"code", "name", "type"};
    src.rows = {SourceRow(QStringList{"G1", "Apple", "istanbul"}), SourceRow(QStringList{"G2", "Pear", "Ankara"}),
                SourceRow(QStringList{"G3", "Plum", " ANKARA"})};
    const ImportOutcome out = ImportRows(Db(), importTarget("JBGoods"), m, src);
    EXPECT_EQ(out.imported, 3) << out.lines.join("\n").toStdString();
    EXPECT_EQ(queryColumn("SELECT GoodsTypeNo || '|' || GoodsTypeName FROM JBGoodsType ORDER BY GoodsTypeNo"),
              QStringList({"110001|İstanbul ", "110002|Ankara"}));
    EXPECT_EQ(queryColumn("SELECT GoodsCode || '|' || GoodsTypeNo FROM JBGoods ORDER BY GoodsCode"),
              QStringList({"G1|110001", "G2|110002", "G3|110002"}));
}

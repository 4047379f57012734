// The import wizard offscreen: its pages refuse what cannot be read and
// keep their place, and a workbook goes in through the mapping grid.
#include "core/PubUtils.h"
#include "records/import/ImportBaseInfo.h"
#include "tests/records/import/ImportTest.h"
#include "tests/support/TestServer.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>

class ImportWindowTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Ctx.OrgDptNo = "11";
        w = std::make_unique<TfrmImportBaseInfo>();
        w->show();
    }
    void click(const char* name) { w->findChild<QPushButton*>(name)->click(); }
    int page() const { return w->PageControl1->currentIndex(); }
    QComboBox* pick(int row) const { return static_cast<QComboBox*>(w->dbgMapping->cellWidget(row, 1)); }

    QTemporaryDir dir;
    std::unique_ptr<TfrmImportBaseInfo> w;
};

TEST_F(ImportWindowTest, AWorkbookGoesInThroughTheMapping)
{
    EXPECT_EQ(w->cmAimbable->currentText(), "商品资料");
    EXPECT_EQ(page(), 0);
    click("btnNext0");
    ASSERT_EQ(page(), 1);
    const QString good = dir.filePath("goods.xlsx"), text = dir.filePath("text.xlsx");
    writeXlsx(good);
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    f.close();
    struct Case {
        QString path;
        QString message;
    } refused[] = {
        {"", "请选择Execl文件！"},
        {dir.filePath("none.xls"), "文件'" + dir.filePath("none.xls") + "'并不存在！请检查。"},
        {text, text + " cannot be read: not a zip package"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path.toStdString());
        prompts->clear();
        w->edtExcelPath->setText(c.path);
        click("btnNext1");
        EXPECT_EQ(prompts->texts(), QStringList{c.message});
        EXPECT_EQ(page(), 1);
    }
    prompts->clear();
    w->edtExcelPath->setText(good);
    click("btnNext1");
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(prompts->texts(), QStringList());
    ASSERT_EQ(w->cmbOrignTable->count(), 2);
    EXPECT_EQ(w->cmbOrignTable->currentIndex(), -1);
    w->cmbOrignTable->setCurrentIndex(0);
    emit w->cmbOrignTable->activated(0);
    ASSERT_EQ(w->dbgMapping->rowCount(), 8);
    EXPECT_EQ(pick(0)->currentText(), "商品编号");
    EXPECT_EQ(pick(7)->currentText(), ""); // "商品名称_2" matches no caption
    // Two source columns on one target: refused before anything is read.
    pick(7)->setCurrentIndex(pick(7)->findData("GoodsName"));
    click("btnImport");
    EXPECT_EQ(prompts->texts(), QStringList{"目的字段【商品名称】不能重复选择！"});
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBGoods").toInt(), 0);
    pick(7)->setCurrentIndex(0);
    click("btnImport");
    const QString result = w->memImportResult->toPlainText();
    EXPECT_TRUE(result.contains("【苹果】导入成功！")) << result.toStdString();
    EXPECT_TRUE(result.endsWith("成功 2 条，失败 0 条")) << result.toStdString();
    EXPECT_EQ(queryColumn("SELECT GoodsNo || '|' || GoodsCode || '|' || BarCode FROM JBGoods WHERE GoodsCode = 'G1'"),
              QStringList({"11000001|G1|13800138000"}));
    click("btnPrior4");
    EXPECT_EQ(page(), 0);
}

TEST_F(ImportWindowTest, TheServerPageChecksItsBoxesAndShowsTheServersMessage)
{
    w->rgSourceType->button(2)->setChecked(true);
    click("btnNext0");
    ASSERT_EQ(page(), 3);
    EXPECT_EQ(w->edtServer->text(), ".");
    EXPECT_EQ(w->edtUser->text(), "postgres");
    const QString tcp = QStringLiteral("127.0.0.1:%1").arg(testserver::tcpPort());
    struct Case {
        QString server, user, database, message; // message empty: the server's, shown as an error
    } cases[] = {
        {"", "postgres", "x", "请选择服务器名！"},
        {tcp, "", "x", "请输入用户名！"},
        {tcp, "postgres", "", "请输入数据库名！"},
        {tcp, "postgres", "   ", "请输入数据库名称！"},
        {tcp, "postgres", "postgres", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompts->clear();
        w->edtServer->setText(c.server);
        w->edtUser->setText(c.user);
        w->edtPassword->setText("wrong password");
        w->edtDatabase->setText(c.database);
        click("btnNext3");
        ASSERT_EQ(prompts->messages.size(), 1);
        if (c.message.isEmpty())
            EXPECT_TRUE(prompts->texts().first().contains("password")) << prompts->texts().first().toStdString();
        else
            EXPECT_EQ(prompts->texts(), QStringList{c.message});
        EXPECT_EQ(page(), 3);
    }
}

TEST_F(ImportWindowTest, TheAccessPageRefusesWhatIsNoJetFileAndListsTheUserTables)
{
    w->rgSourceType->button(1)->setChecked(true);
    click("btnNext0");
    ASSERT_EQ(page(), 2);
    const QString junk = dir.filePath("junk.mdb");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, '\x5a'));
    f.close();
    struct Case {
        QString path;
        QString message;
    } refused[] = {
        {"", "请选择Access文件！"},
        {junk, junk + " is not an Access database"},
    };
    for (const Case& c : refused) {
        prompts->clear();
        w->edtAccessPath->setText(c.path);
        click("btnNext2");
        EXPECT_EQ(prompts->texts(), QStringList{c.message});
        EXPECT_EQ(page(), 2);
    }
    prompts->clear();
    w->edtAccessPath->setText(QFileInfo(QStringLiteral(__FILE__)).dir().filePath("fixtures/DateTest.mdb"));
    w->edtAccessPassword->setText("kept, not needed");
    click("btnNext2");
    EXPECT_EQ(prompts->texts(), QStringList());
    ASSERT_EQ(page(), 4);
    ASSERT_EQ(w->cmbOrignTable->count(), 1);
    EXPECT_EQ(w->cmbOrignTable->itemText(0), "DateTest");
}

// The import wizard offscreen: its pages refuse what cannot be read and
// keep their place, and a workbook goes in through the mapping grid.
#include "core/data/PubUtils.h"
#include "records/import/ImportBaseInfo.h"
#include "tests/records/import/ImportTest.h"
#include "platform/ui/Text.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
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
#include <map>

class ImportWindowTest : public AccountSetTest {
protected:
    // After the base SetUp each test gets a shown wizard in w, with the current user set as noted
    // below.
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Ctx.OrgDptNo = "11";
        Ctx.CurUserNo = "001"; // the administrator, who may add every target's records
        Ctx.CurUserCode = "system";
        Ctx.CurUserName = "系统管理员";
        w = std::make_unique<TfrmImportBaseInfo>();
        w->show();
    }
    // Clicks the button of that object name on w.
    void click(const char* name) { clickButton(w.get(), name); }
    // The pages seen here are 0 for the source choice, 1 for the workbook, 2 for Access, 3 for the
    // server and 4 for the fields and mapping.
    int page() const { return w->PageControl1->currentIndex(); }
    // Through the workbook page to the fields of wizard, on the workbook file.
    static void toFields(TfrmImportBaseInfo& wizard, const QString& file)
    {
        clickButton(&wizard, "btnNext0");
        typeText(wizard.edtExcelPath, file);
        // With the default source choice, btnNext0 leads to the workbook page. Callers wrap this
        // in ASSERT_NO_FATAL_FAILURE so a failed ASSERT stops the test.
        clickButton(&wizard, "btnNext1");
        ASSERT_EQ(wizard.PageControl1->currentIndex(), 4);
    }
    // A new wizard shown, the workbook's sheet imported through it: the
    // lines of its result box.
    static QStringList importedLines(const QString& file, const QString& shot)
    {
        // A wizard of its own, so the current build's words apply. The sheet named "表" is picked
        // with the default target, imported and shot.
        TfrmImportBaseInfo wizard;
        wizard.show();
        toFields(wizard, file);
        choose(wizard.cmbOrignTable, "表");
        clickButton(&wizard, "btnImport");
        screenShot(&wizard, shot);
        // Each source name and picked target shows whole in its column.
        for (int r = 0; r < wizard.dbgMapping->rowCount(); ++r) {
            const QString source = wizard.dbgMapping->item(r, 0)->text();
            // The source text must be strictly narrower than column 0. Column 1 must be at least
            // as wide as the box's size hint.
            EXPECT_LT(wizard.dbgMapping->fontMetrics().horizontalAdvance(source), wizard.dbgMapping->columnWidth(0))
                << source.toStdString();
            EXPECT_GE(wizard.dbgMapping->columnWidth(1), wizard.dbgMapping->cellWidget(r, 1)->sizeHint().width())
                << source.toStdString();
        }
        return wizard.memImportResult->toPlainText().split('\n');
    }
    // The box in column 1 of the mapping grid, cast with no check that it is a QComboBox.
    QComboBox* pick(int row) const { return static_cast<QComboBox*>(w->dbgMapping->cellWidget(row, 1)); }

    QTemporaryDir dir;
    std::unique_ptr<TfrmImportBaseInfo> w;
};

TEST_F(ImportWindowTest, AWorkbookGoesInThroughTheMapping)
{
    // The goods are the default target, and the wizard opens on the source page.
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
    // Each refusal shows exactly one prompt and keeps page 1. The missing-file and unreadable-file
    // messages use different quote marks, and the texts are compared exactly.
    struct Case {
        QString path;
        QString message;
    } refused[] = {
        {"", "请选择Execl文件！"},
        {dir.filePath("none.xls"), "文件'" + dir.filePath("none.xls") + "'并不存在！请检查。"},
        {text, "文件“" + text + "”不能读取：不是zip压缩包"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path.toStdString());
        // Clearing first leaves only this click's prompt in the record.
        prompts->clear();
        typeText(w->edtExcelPath, c.path);
        click("btnNext1");
        EXPECT_EQ(prompts->texts(), QStringList{c.message});
        EXPECT_EQ(page(), 1);
    }
    prompts->clear();
    typeText(w->edtExcelPath, good);
    click("btnNext1");
    ASSERT_EQ(page(), 4);
    EXPECT_EQ(prompts->texts(), QStringList());
    // writeXlsx gives two sheets. None is preselected, so the mapping fills only after one is
    // chosen.
    ASSERT_EQ(w->cmbOrignTable->count(), 2);
    EXPECT_EQ(w->cmbOrignTable->currentIndex(), -1);
    choose(w->cmbOrignTable, w->cmbOrignTable->itemText(0));
    // One mapping row per source column, eight as in the sources test.
    ASSERT_EQ(w->dbgMapping->rowCount(), 8);
    // The box shows the target's caption, not its field name.
    EXPECT_EQ(pick(0)->currentText(), "商品编号");
    EXPECT_EQ(pick(7)->currentText(), ""); // "商品名称_2" matches no caption
    // Two source columns on one target: refused before anything is read.
    scrollTo(w->dbgMapping, w->dbgMapping->model()->index(7, 1));
    // findData finds the item whose data is the field GoodsName; its text is the caption row 1
    // already holds.
    choose(pick(7), pick(7)->itemText(pick(7)->findData("GoodsName")));
    click("btnImport");
    EXPECT_EQ(prompts->texts(), QStringList{"目的字段【商品名称】不能重复选择！"});
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBGoods").toInt(), 0);
    // Going back to the box's first item lets the import pass the duplicate check.
    choose(pick(7), pick(7)->itemText(0));
    click("btnImport");
    const QString result = w->memImportResult->toPlainText();
    EXPECT_TRUE(result.contains("【苹果】导入成功！")) << result.toStdString();
    EXPECT_TRUE(result.endsWith("成功 2 条，失败 0 条")) << result.toStdString();
    // The barcode comes back as its eleven digits, not as a float text.
    EXPECT_EQ(queryColumn("SELECT GoodsNo || '|' || GoodsCode || '|' || BarCode FROM JBGoods WHERE GoodsCode = 'G1'"),
              QStringList({"11000001|G1|13800138000"}));
    // From the fields page, btnPrior4 goes back to the source page, not the workbook page.
    click("btnPrior4");
    EXPECT_EQ(page(), 0);
}

TEST_F(ImportWindowTest, TheServerPageChecksItsBoxesAndShowsTheServersMessage)
{
    // The third source choice leads to the server page, 3.
    tick(w->rgSourceType->button(2));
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
    // The boxes are checked in order: server, user, then database. An empty database name and a
    // space-only one get different messages. Each click shows one prompt, and the page stays put.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompts->clear();
        typeText(w->edtServer, c.server);
        typeText(w->edtUser, c.user);
        typeText(w->edtPassword, "wrong password");
        typeText(w->edtDatabase, c.database);
        click("btnNext3");
        ASSERT_EQ(prompts->messages.size(), 1);
        // The last case reaches the server, so its own refusal, which mentions the password, is
        // shown.
        if (c.message.isEmpty())
            EXPECT_TRUE(prompts->texts().first().contains("password")) << prompts->texts().first().toStdString();
        else
            EXPECT_EQ(prompts->texts(), QStringList{c.message});
        EXPECT_EQ(page(), 3);
    }
}

TEST_F(ImportWindowTest, TheAccessPageRefusesWhatIsNoJetFileAndListsTheUserTables)
{
    // The second source choice leads to the Access page, 2.
    tick(w->rgSourceType->button(1));
    click("btnNext0");
    ASSERT_EQ(page(), 2);
    const QString junk = dir.filePath("junk.mdb");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of one value, which the page must refuse as no Access file.
    f.write(QByteArray(4096, '\x5a'));
    f.close();
    struct Case {
        QString path;
        QString message;
    } refused[] = {
        {"", "请选择Access文件！"},
        {junk, "文件“" + junk + "”不是Access数据库。"},
    };
    for (const Case& c : refused) {
        prompts->clear();
        typeText(w->edtAccessPath, c.path);
        click("btnNext2");
        EXPECT_EQ(prompts->texts(), QStringList{c.message});
        EXPECT_EQ(page(), 2);
    }
    prompts->clear();
    typeText(w->edtAccessPath, QFileInfo(QStringLiteral(__FILE__)).dir().filePath("fixtures/DateTest.mdb"));
    // The fixture opens with a password typed even though it needs none.
    typeText(w->edtAccessPassword, "kept, not needed");
    click("btnNext2");
    EXPECT_EQ(prompts->texts(), QStringList());
    ASSERT_EQ(page(), 4);
    ASSERT_EQ(w->cmbOrignTable->count(), 1);
    EXPECT_EQ(w->cmbOrignTable->itemText(0), "DateTest");
}

// Every one of the eight targets is offered, in either build's words.
TEST_F(ImportWindowTest, AllEightTargetsAreOfferedInBothBuilds)
{
    for (bool english : {false, true}) {
        // The build's words are set before each wizard is made. After the loop they are set back
        // to Chinese for later tests.
        Build::setEnglish(english);
        TfrmImportBaseInfo wizard;
        wizard.show();
        QStringList offered;
        for (int i = 0; i < wizard.cmAimbable->count(); ++i)
            offered << wizard.cmAimbable->itemText(i);
        EXPECT_EQ(offered, english ? QStringList({"Goods", "Client", "Supplier", "Employee", "Goods Type",
                                                  "Client Type", "Supplier Type", "Member"})
                                   : QStringList({"商品资料", "客户资料", "供应商资料", "员工资料", "商品类别资料",
                                                  "客户类别资料", "供应商类别资料", "会员资料"}));
    }
    Build::setEnglish(false);
}

// Columns named unlike the target's captions are mapped by hand, each on
// its own row; the category targets take their code and name so, and every
// imported category is a top-level node.
TEST_F(ImportWindowTest, TargetsChosenByHandStayOnTheirRows)
{
    struct Case {
        const char* target;
        QStringList mapping; // the target caption picked for each source column
        const char* check;   // the imported rows as code|name
        QStringList rows;
    } cases[] = {
        {"商品资料", {"商品编号", "", "商品名称"}, "SELECT GoodsCode || '|' || GoodsName FROM JBGoods ORDER BY 1",
         {"X1|苹果", "X2|梨"}},
        {"商品类别资料", {"类别代码", "", "类别名称"},
         "SELECT GoodsTypeCode || '|' || GoodsTypeName || '|' || ParentNo FROM JBGoodsType ORDER BY 1",
         {"X1|苹果|0", "X2|梨|0"}},
        {"客户类别资料", {"类别代码", "", "类别名称"},
         "SELECT TypeCode || '|' || TypeName || '|' || ParentNo FROM JBClientType ORDER BY 1", {"X1|苹果|0", "X2|梨|0"}},
        {"供应商类别资料", {"类别代码", "", "类别名称"},
         "SELECT SupplierTypeCode || '|' || SupplierTypeName || '|' || ParentNo FROM JBSupplierType ORDER BY 1",
         {"X1|苹果|0", "X2|梨|0"}},
    };
    const QString file = dir.filePath("own.xlsx");
    // The headers 编码, 备用 and 品名 match no caption of any target, so every box starts blank.
    writeSheet(file, {{"编码", "备用", "品名"}, {"X1", "甲", "苹果"}, {"X2", "乙", "梨"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        TfrmImportBaseInfo wizard;
        wizard.show();
        ASSERT_NO_FATAL_FAILURE(toFields(wizard, file));
        // The target is chosen before the sheet, so the boxes offer this target's captions.
        choose(wizard.cmAimbable, c.target);
        choose(wizard.cmbOrignTable, "表");
        ASSERT_EQ(wizard.dbgMapping->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            auto* box = static_cast<QComboBox*>(wizard.dbgMapping->cellWidget(row, 1));
            EXPECT_EQ(box->currentText(), "") << row; // nothing matched by name
            if (!c.mapping[row].isEmpty())
                choose(box, c.mapping[row]);
        }
        // Read again after all three choices, so picking a later row must not have changed an
        // earlier one.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(static_cast<QComboBox*>(wizard.dbgMapping->cellWidget(row, 1))->currentText(), c.mapping[row]);
        clickButton(&wizard, "btnImport");
        EXPECT_EQ(queryColumn(c.check), c.rows) << wizard.memImportResult->toPlainText().toStdString();
    }
}

// A row that leaves its name or its code empty is refused naming its line,
// its code and the column, not in the server's words; the others go in.
TEST_F(ImportWindowTest, ARowWithoutItsNameOrCodeIsRefusedByLineAndCode)
{
    const QString file = dir.filePath("gaps.xlsx");
    writeSheet(file, {{"商品编号", "商品名称"}, {"G1", "苹果"}, {"G2", ""}, {"", "梨"}, {"G4", "桃"}});
    ASSERT_NO_FATAL_FAILURE(toFields(*w, file));
    choose(w->cmbOrignTable, "表");
    clickButton(w.get(), "btnImport");
    const QStringList lines = w->memImportResult->toPlainText().split('\n');
    EXPECT_EQ(lines.filter("导入失败"),
              QStringList({"第3行（商品编号：G2）导入失败！ 原因：商品名称不能为空", "第4行导入失败！ 原因：商品编号不能为空"}));
    EXPECT_EQ(lines.last(), "成功 2 条，失败 2 条");
    EXPECT_EQ(queryColumn("SELECT GoodsCode || '|' || GoodsName FROM JBGoods ORDER BY GoodsCode"),
              QStringList({"G1|苹果", "G4|桃"}));
    screenShot(w.get(), "frmImportBaseInfo_required_zh");
    // The English build says the same in its words.
    Build::setEnglish(true);
    const QString englishFile = dir.filePath("gaps_en.xlsx");
    writeSheet(englishFile, {{"Goods Code", "Goods Name"}, {"G5", "Fig"}, {"G6", ""}, {"", "Lime"}});
    const QStringList said = importedLines(englishFile, "frmImportBaseInfo_required_en");
    EXPECT_EQ(said.filter("has imported failed"),
              QStringList({"Line 3 (Goods Code: G6) has imported failed! Reason: Goods Name can not be empty",
                           "Line 4 has imported failed! Reason: Goods Code can not be empty"}));
    Build::setEnglish(false);
}

// The import refuses what the goods' dialog refuses, naming the line, in
// the build's words: a negative price, a small unit without its quantity, a
// price beyond its column; the other rows go in.
TEST_F(ImportWindowTest, ARowTheRecordsDialogRefusesIsRefusedByLine)
{
    // Both builds use the same codes G1 to G5, so JBGoods is emptied at the start of each pass.
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        Build::setEnglish(english);
        Db().exec("DELETE FROM JBGoods");
        // Headers are taken from the build's own captions so the columns map by name in either
        // build.
        std::map<QString, QString> caption;
        for (const TargetColumn& c : TargetColumns(Db(), importTarget("JBGoods")))
            caption[c.field] = c.caption;
        const QString file = dir.filePath(english ? "refused_en.xlsx" : "refused.xlsx");
        // G1 and G5 are valid, G5 with a zero price. G2's price is negative. G3 gives a small unit
        // without its quantity. G4's price has 15 digits before the point, past the column's 12.
        writeSheet(file, {{caption["GoodsCode"], caption["GoodsName"], caption["BaseUnit"], caption["SmallUnit"],
                           caption["BRefPrice"]},
                          {"G1", "苹果", "个", "", "5"},
                          {"G2", "梨", "个", "", "-5"},
                          {"G3", "桃", "个", "箱", ""},
                          {"G4", "李", "个", "", "123456789012345"},
                          {"G5", "杏", "个", "", "0"}});
        const QStringList lines =
            importedLines(file, english ? "frmImportBaseInfo_refused_en" : "frmImportBaseInfo_refused_zh");
        const QStringList expected =
            english ? QStringList{"Line 3 (Goods Code: G2) has imported failed! Reason: " + caption["BRefPrice"]
                                      + " can not be negative!",
                                  "Line 4 (Goods Code: G3) has imported failed! Reason: The unit related data can not be empty!",
                                  "Line 5 (Goods Code: G4) has imported failed! Reason: The figure 123456789012345 of ["
                                      + caption["BRefPrice"]
                                      + "] is out of range (at most 12 digits before the point), it can not be saved!"}
                    : QStringList{"第3行（商品编号：G2）导入失败！ 原因：参考进价不能为负数！",
                                  "第4行（商品编号：G3）导入失败！ 原因：大件或小件单位应与内装数结合使用，请检查是否有空！",
                                  "第5行（商品编号：G4）导入失败！ 原因：【参考进价】的数值123456789012345超出范围（整数部分最多12位），不能保存！"};
        EXPECT_EQ(lines.filter(english ? "has imported failed" : "导入失败"), expected);
        EXPECT_EQ(lines.last(), english ? "2 succeeded, 3 failed" : "成功 2 条，失败 3 条");
        // trim_scale drops trailing zeros, so a stored 5 prints as 5.
        EXPECT_EQ(queryColumn("SELECT GoodsCode || '|' || trim_scale(BRefPrice) FROM JBGoods ORDER BY GoodsCode"),
                  QStringList({"G1|5", "G5|0"}));
    }
    Build::setEnglish(false);
}

// A file that is no workbook is refused on the workbook page in the build's
// words, and the wizard stays there.
TEST_F(ImportWindowTest, AFileThatIsNoWorkbookIsRefusedInTheBuildsWords)
{
    const QString junk = dir.filePath("junk.xls");
    // Plain text in a file named .xls, which the page must refuse as an unreadable workbook.
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text, not a workbook");
    f.close();
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        Build::setEnglish(english);
        TfrmImportBaseInfo wizard;
        wizard.show();
        clickButton(&wizard, "btnNext0");
        typeText(wizard.edtExcelPath, junk);
        // Cleared after the earlier clicks, so only btnNext1's prompt is counted.
        prompts->clear();
        clickButton(&wizard, "btnNext1");
        EXPECT_EQ(prompts->texts(), QStringList{english ? junk + " is not a workbook that can be read"
                                                        : "文件“" + junk + "”不是能读取的Excel文件。"});
        EXPECT_EQ(wizard.PageControl1->currentIndex(), 1);
    }
    Build::setEnglish(false);
}

// The import writes what the operator may add: a clerk who only browses the
// goods is refused before anything is read; one who may add goods but not
// goods categories imports the goods of known categories, and a row naming
// a new category is refused with its reason.
TEST_F(ImportWindowTest, AClerkImportsOnlyWhatHeMayAdd)
{
    // One clerk and one top-level category, code 01 named 水果, whose number 110001 the imported
    // goods must carry.
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('11000002', 'clerk', '张三', 0)");
    Db().exec("INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) "
              "VALUES ('110001', '01', '水果', '0', '110001')");
    // Inserts one XTOPRight row for each right whose AsRightName occurs within rights, matched
    // with strpos as a substring.
    auto grant = [](const char* module, const char* rights) {
        Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '11000002', m.ModuleId, r.RightTypeNo "
                  "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = ? AND strpos(?, r.AsRightName) > 0",
                  {module, rights});
    };
    // With browse rights only, the import is refused by a prompt before any row is read.
    grant("frmImportBaseInfo", "bBrowse");
    grant("frmGoodsInfo", "bBrowse");
    grant("frmGoodsType", "bBrowse");
    Ctx.CurUserNo = "11000002";
    Ctx.CurUserCode = "clerk";
    Ctx.CurUserName = "张三";
    const QString file = dir.filePath("fruit.xlsx");
    writeSheet(file, {{"商品编号", "商品名称", "商品类别"}, {"G1", "苹果", "水果"}, {"G2", "茶", "饮料"}});
    TfrmImportBaseInfo wizard;
    wizard.show();
    ASSERT_NO_FATAL_FAILURE(toFields(wizard, file));
    choose(wizard.cmbOrignTable, "表");
    prompts->clear();
    clickButton(&wizard, "btnImport");
    EXPECT_EQ(prompts->texts(), QStringList{"对不起，你没有权限使用该功能！"});
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBGoods").toInt(), 0);

    // With the add right on goods the import runs. G2 names a category that does not exist, and
    // the clerk may not add categories, so only that row fails and JBGoodsType keeps its one row.
    grant("frmGoodsInfo", "bAdd");
    prompts->clear();
    clickButton(&wizard, "btnImport");
    // The refused row is reported in the result box, not by a prompt.
    EXPECT_TRUE(prompts->messages.isEmpty());
    const QString result = wizard.memImportResult->toPlainText();
    EXPECT_TRUE(result.contains("【茶】导入失败！")) << result.toStdString();
    EXPECT_TRUE(result.contains("原因：商品类别“饮料”不存在，你没有新增商品类别的权限")) << result.toStdString();
    EXPECT_TRUE(result.endsWith("成功 1 条，失败 1 条")) << result.toStdString();
    EXPECT_EQ(queryColumn("SELECT GoodsCode || '|' || GoodsTypeNo FROM JBGoods"), QStringList{"G1|110001"});
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBGoodsType").toInt(), 1);
}

// Balances in a workbook go in as opening balances: the cards' 卡内金额 and
// the clients' 应收款, mapped by their captions, and the books check holds
// after each import.
TEST_F(ImportWindowTest, BalancesImportedAreOpeningBalancesAndTheBooksHold)
{
    struct Case {
        const char* target;
        QList<QStringList> sheet;
        const char* check; // code|balance|opening of the rows
        QStringList rows;
    } cases[] = {
        {"会员资料", {{"卡号", "姓名", "卡内金额"}, {"K1", "王", "300"}, {"K2", "赵", "45.5"}},
         "SELECT CardsCode || '|' || trim_scale(Amount) || '|' || trim_scale(PreAmount) FROM QTCards ORDER BY 1",
         {"K1|300|300", "K2|45.5|45.5"}},
        {"客户资料", {{"客户编号", "客户名称", "应收款"}, {"C1", "甲店", "1200"}},
         "SELECT ClientCode || '|' || trim_scale(NeedRecive) || '|' || trim_scale(PreAmount) FROM JBClient ORDER BY 1",
         {"C1|1200|1200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The file is named by the case's index, giving 0.xlsx and 1.xlsx.
        const QString file = dir.filePath(QString("%1.xlsx").arg(&c - cases));
        writeSheet(file, c.sheet);
        TfrmImportBaseInfo wizard;
        wizard.show();
        ASSERT_NO_FATAL_FAILURE(toFields(wizard, file));
        // The target is chosen before the sheet, so the columns map by this target's captions.
        choose(wizard.cmAimbable, c.target);
        choose(wizard.cmbOrignTable, "表");
        clickButton(&wizard, "btnImport");
        EXPECT_EQ(queryColumn(c.check), c.rows) << wizard.memImportResult->toPlainText().toStdString();
        EXPECT_EQ(queryColumn("SELECT Kind || ' ' || KeyNo FROM CheckBooks()"), QStringList{});
    }
}

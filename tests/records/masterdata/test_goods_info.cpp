// The goods list (delete rule, category tree, quick search, masked cost,
// report items, auxiliary barcodes out and in), the brands and the goods
// category tree.
#include "core/windows/TypeBase.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/grid/DBGrid.h"
#include "records/masterdata/Brand.h"
#include "records/masterdata/GoodsInfo.h"
#include "tests/records/masterdata/goods_fixture.h"
#include "tests/support/ReadBack.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

namespace {

QString fixture(const char* name)
{
    return QFileInfo(QStringLiteral(__FILE__)).dir().filePath(QStringLiteral("fixtures/") + QLatin1String(name));
}

// Gives each test the seeded goods and a shown 1000×700 MDI area to open lists in. The area has to
// be shown, because Qt reports a child such as the search panel as visible only when its ancestors
// are visible too.
class GoodsListTest : public GoodsTest {
protected:
    QMdiArea area;
    void SetUp() override
    {
        GoodsTest::SetUp();
        // The base setup runs first, then seed adds the goods that the tests list. Judging by the
        // list test, these are 11000001 to 11000005.
        seed();
        area.resize(1000, 700);
        area.show();
    }
    // Each call builds a new list window inside the area. It therefore reads the database as it
    // stands at that moment, which is why tests insert their rows before opening the list.
    TfrmGoodsInfo* openList()
    {
        auto* w = new TfrmGoodsInfo;
        w->showInMdi(&area);
        return w;
    }
    // Returns the GoodsNo column of the list's dataset in its current order, so comparing it
    // against a QStringList checks both which rows are shown and their order.
    static QStringList listed(TfrmGoodsInfo& w) { return column(*w.dtsBaseData, "GoodsNo"); }
};

} // namespace

// Deleting asks for confirmation either way. It succeeds only when the stock rows hold zero or
// NULL, no document line names the goods, and no other goods uses it as a component; the goods'
// own components, barcodes and empty stock rows then go with it.
TEST_F(GoodsListTest, DeleteTakesComponentsBarcodesAndEmptyStockOrNothing)
{
    struct Case {
        const char* name;
        const char* extra; // what else refers to the goods 'G'
        bool deleted;
    } cases[] = {
        {"own components, barcodes, empty stock",
         "INSERT INTO JBGoodsCombine VALUES ('11000009', '11000002', 2, 0);"
         "INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity) VALUES ('S1', '11000009', 0), ('S2', '11000009', NULL);",
         true},
        {"stock held", "INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity) VALUES ('S1', '11000009', 5);", false},
        {"a document line",
         "INSERT INTO CKJHCheck (OrderNo) VALUES ('JH1');"
         "INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES ('JH1', 1, '11000009', 1);",
         false},
        {"a component of another goods", "INSERT INTO JBGoodsCombine VALUES ('11000001', '11000009', 1, 0);", false},
    };
    // The stores are inserted once, outside the loop, because the cleanup at the end of each case
    // clears stock rows but leaves the stores in place.
    Db().execScript("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', '01', '总仓'), ('S2', '02', '分仓')");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that texts() below holds only the messages of this case.
        prompts->clear();
        // The goods and its barcode are recreated for every case, since a case that deletes them
        // leaves nothing for the next one.
        Db().execScript("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES ('11000009', 'D1', '待删');"
                        "INSERT INTO JBGoodsBarCode (BarCode, GoodsNo, UnitType) VALUES ('8009', '11000009', 2);");
        Db().execScript(c.extra);
        auto* w = openList();
        // The delete acts on the current row, so the goods is selected before the button is
        // triggered.
        ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, "GoodsNo", "11000009"));
        // One Yes is queued for the confirmation. In a refused case, the refusal message follows
        // it as a second text.
        prompts->answer(prompt::Answer::Yes);
        trigger(w, "bDeleteOrder");
        const bool gone = count("SELECT count(*) FROM JBGoods WHERE GoodsNo = '11000009'") == 0;
        EXPECT_EQ(gone, c.deleted);
        const int barcodes = count("SELECT count(*) FROM JBGoodsBarCode WHERE GoodsNo = '11000009'");
        // The log entry is matched by the delete wording at the start and the goods number at the
        // end: exactly one entry when the goods is deleted, none when the delete is refused.
        const int logged = count("SELECT count(*) FROM XTUserLog WHERE ActionContent LIKE '删除%11000009'");
        if (c.deleted) {
            EXPECT_EQ(prompts->texts(), QStringList{"确实要删除该资料吗？"});
            // The three counts must sum to zero. Barcodes, rows where 11000009 is the parent of a
            // combination, and both stock rows (including S2 with a NULL quantity) all go with the
            // goods.
            EXPECT_EQ(barcodes + count("SELECT count(*) FROM JBGoodsCombine WHERE GoodsNo = '11000009'")
                          + count("SELECT count(*) FROM CKCurrStore WHERE GoodsNo = '11000009'"),
                      0);
            EXPECT_EQ(logged, 1);
            EXPECT_FALSE(listed(*w).contains("11000009"));
        } else {
            EXPECT_EQ(prompts->texts(), QStringList({"确实要删除该资料吗？", "该记录可能已经发生业务关系！，不能删除"}));
            EXPECT_EQ(barcodes, 1);
            EXPECT_EQ(logged, 0);
            // On a refusal the list stays on the same goods row.
            EXPECT_EQ(w->dtsBaseData->value("GoodsNo").toString(), "11000009");
        }
        w->Close();
        // Clears everything the cases wrote, so that each case starts from the seeded data plus
        // the two stores.
        Db().execScript("DELETE FROM CKJHCheckDetail; DELETE FROM CKJHCheck; DELETE FROM CKCurrStore; DELETE FROM CKStockBook;"
                        "DELETE FROM JBGoodsCombine; DELETE FROM JBGoodsBarCode WHERE GoodsNo = '11000009';"
                        "DELETE FROM JBGoods WHERE GoodsNo = '11000009'; DELETE FROM XTUserLog;");
    }
}

TEST_F(GoodsListTest, TheTreeAndTheQuickSearchChooseTheRows)
{
    // These two goods put the LIKE wildcards % and _ into a name and a code, to show that the
    // quick search matches them as plain characters.
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES ('11000007', 'P1', '100%棉'), "
              "('11000008', 'P_2', '100棉')");
    auto* w = openList();
    const QStringList all{"11000001", "11000002", "11000003", "11000004", "11000005", "11000007", "11000008"};
    EXPECT_EQ(listed(*w), all);
    // The root has two top-level categories, and the first of them is the hardware one.
    ASSERT_EQ(w->suitreeRoot->childCount(), 2);
    QTreeWidgetItem* tools = w->suitreeRoot->child(0);
    EXPECT_EQ(tools->text(0), "五金");
    clickItem(w->suitreeGoodsType, tools); // the category with all below it
    EXPECT_EQ(listed(*w), QStringList({"11000001", "11000002"}));
    // The chosen category number is kept as 110001. Clicking the root clears it to empty and
    // brings back every goods.
    EXPECT_EQ(w->strBTypeNoValue, "110001");
    clickItem(w->suitreeGoodsType, w->suitreeRoot);
    EXPECT_EQ(listed(*w), all);
    EXPECT_EQ(w->strBTypeNoValue, "");

    // "100%" finds only the name with a real percent sign, not "100棉", and "P_" finds only P_2,
    // not P1. The last case shows that code and name narrow the list together.
    struct Case {
        const char *code, *name;
        QStringList rows;
    } cases[] = {
        {"", "", all},
        {"0000", "", {"11000001", "11000002", "11000003"}},
        {"", "100%", {"11000007"}}, // wildcards match themselves
        {"P_", "", {"11000008"}},
        {"000", "螺丝", {"11000002"}},
    };
    clickButton(w, "tbQuickSearch");
    EXPECT_TRUE(w->pnlSearch->isVisible());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + "/" + c.name);
        typeText(w->suiedtSearchCode, c.code);
        typeText(w->suiedtSearchName, QString::fromUtf8(c.name));
        clickButton(w, "suibtSearch");
        EXPECT_EQ(listed(*w), c.rows);
    }
    // No message box may appear during the searches, not even an error for the wildcard text. The
    // collected texts are printed if one does.
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();
}

TEST_F(GoodsListTest, CostIsMaskedWithoutTheRight)
{
    // Grants user 7 only the browse right on the goods module, by joining the module and right
    // tables by name. The user therefore lacks whatever right shows the cost.
    Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '7', m.ModuleId, r.RightTypeNo "
              "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = 'frmGoodsInfo' AND r.AsRightName = 'bBrowse'");
    login("7", "clerk", "张三");
    auto* w = openList();
    ASSERT_TRUE(clickRowWith(w->dbgBaseInfo, "GoodsNo", "11000001"));
    // The cost field's display text is masked with six asterisks, and the grid's first visible row
    // carries the same mask.
    EXPECT_EQ(w->dtsBaseData->fieldByName("CostPrice").displayText(), "******");
    const int col = w->dbgBaseInfo->findColumn("CostPrice");
    ASSERT_GE(col, 0);
    EXPECT_TRUE(w->dbgBaseInfo->visibleRows().first().contains("******"));
    // The edit dialog masks its cost box as well. User 102 is given the right and sees the stored
    // value, 9.5.
    auto d = openEdit(2, "11000001");
    EXPECT_EQ(d->suiedtCostPrice->text(), "******");
    login("102", "boss", "李四");
    d = openEdit(2, "11000001");
    EXPECT_EQ(d->suiedtCostPrice->text(), "9.5");
}

TEST_F(GoodsListTest, TheMenuItemOpensOneListWithItsReportItems)
{
    QWidget* first = WindowCatalogue::openMenuItem("NJBGoods");
    ASSERT_NE(first, nullptr);
    // Opening the same menu item a second time returns the window already open, not a second one.
    EXPECT_EQ(WindowCatalogue::openMenuItem("NJBGoods"), first);
    auto* w = qobject_cast<TfrmGoodsInfo*>(first);
    ASSERT_NE(w, nullptr);
    // Exactly the goods reports that some window claims, the probe first.
    QStringList items, claimed;
    for (QAction* a : w->suipopReport->actions())
        if (!a->isSeparator())
            items << a->objectName();
    for (const char* key : {"N175", "N176", "N187", "N188", "N221", "N255", "N256", "NReportStopXS", "NReportNewSale"})
        if (WindowCatalogue::claimant(key))
            claimed << key;
    EXPECT_EQ(items, claimed);
    // The first item is the purchase summary. Choosing it from the button's menu opens a widget
    // named frmQryCKGoodsTotal, which is found among all application widgets.
    EXPECT_EQ(w->suipopReport->actions().first()->text(), "商品采购汇总表");
    buttonMenu(w->bbtAA, "商品采购汇总表");
    QWidget* report = nullptr;
    for (QWidget* t : QApplication::allWidgets())
        if (t->objectName() == "frmQryCKGoodsTotal")
            report = t;
    ASSERT_NE(report, nullptr);
    // Both windows are deleted here so that they do not outlive the test.
    delete report;
    delete first;
}

TEST_F(GoodsListTest, AuxiliaryBarcodesAreExportedBesideTheListAndImportedFromEitherFormat)
{
    Db().exec("INSERT INTO JBGoodsBarCode (BarCode, GoodsNo, UnitType) VALUES ('7100', '11000001', 1)");
    auto* w = openList();
    QTemporaryDir dir;
    // An empty file name stands for a cancelled dialog, so the export must write nothing into the
    // directory.
    prompts->files(""); // cancelled: no file at all
    trigger(w, "bExcel");
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    // Given the base name "goods", the export writes goods.xls plus a fixed-name auxiliary barcode
    // workbook in the same directory.
    prompts->files(dir.filePath("goods"));
    trigger(w, "bExcel");
    const QString list = dir.filePath("goods.xls"), aux = dir.filePath("辅助条码.xls");
    ASSERT_TRUE(QFileInfo::exists(list));
    ASSERT_TRUE(QFileInfo::exists(aux));
    const std::vector<readback::Sheet> read = readback::xlrd({list, aux});
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[0].error.isEmpty()) << read[0].error.toStdString();
    // The list workbook holds a title row and the five seeded goods.
    EXPECT_EQ(read[0].rows.size(), 6u); // titles and five goods
    // The barcode workbook holds a header and two rows: 7100, added above, and the seeded 7001.
    // Each row carries the goods code rather than the goods number.
    EXPECT_EQ(read[1].rows, (std::vector<QStringList>{
                                {"GoodsCode", "BarCode", "UnitType"}, {"00001", "7100", "1"}, {"00002", "7001", "0"}}));

    struct Case {
        const char* file;
    } files[] = {{"barcodes.xls"}, {"barcodes.xlsx"}};
    for (const Case& c : files) {
        SCOPED_TRACE(c.file);
        // Only the seeded 7001 is kept, so each format starts from the same barcodes.
        Db().exec("DELETE FROM JBGoodsBarCode WHERE BarCode <> '7001'");
        prompts->clear();
        prompts->files(fixture(c.file));
        clickButton(w, "ToolButton2");
        // The three imported and four skipped rows add up to the seven data rows of the fixture,
        // and the skips are broken down by reason in one message.
        EXPECT_EQ(prompts->texts(), QStringList{"导入完成：导入 3 条，跳过 4 条（商品编号不存在 1 条，条码已存在 2 条，单位类型错误 1 条）。"});
        DbResult q = Db().select("SELECT GoodsNo, BarCode, UnitType FROM JBGoodsBarCode ORDER BY BarCode");
        QStringList rows;
        while (q.next())
            rows << q.value(0).toString() + "/" + q.value(1).toString() + "/" + q.value(2).toString();
        // Rows are sorted by BarCode as text, so the 690… codes come before 7001 and A-77 comes
        // last. Goods codes have been turned into goods numbers.
        EXPECT_EQ(rows, QStringList({"11000001/690000000001/0", "11000002/690000000003/1", "11000002/7001/0",
                                     "11000001/A-77/2"}));
    }
    prompts->clear();
    const int before = count("SELECT count(*) FROM JBGoodsBarCode");
    // A sheet without the UnitType column is refused as a whole, with a message naming all three
    // required columns, and no barcode is stored.
    prompts->files(fixture("no_unit_column.xlsx"));
    clickButton(w, "ToolButton2");
    EXPECT_EQ(prompts->texts(), QStringList{"导入的表格缺少 GoodsCode、BarCode、UnitType 列！"});
    EXPECT_EQ(count("SELECT count(*) FROM JBGoodsBarCode"), before);
}

TEST_F(GoodsListTest, BrandsAreSavedByCodeAndNameAndOpenFromTheMenu)
{
    QWidget* list = WindowCatalogue::openMenuItem("N30");
    auto* w = qobject_cast<TfrmBrandInfo*>(list);
    ASSERT_NE(w, nullptr);
    // The brand menu item opens the brand list, which shows two brands.
    EXPECT_EQ(column(*w->dtsBaseData, "BrandName"), QStringList({"甲牌", "停牌"}));
    // One edit dialog serves every case. Each save attempt runs inside onModal, which fires when
    // bAdd shows the dialog.
    auto* edit = qobject_cast<TfrmBrandEdit*>(w->RootSetForm());
    ASSERT_NE(edit, nullptr);
    struct Case {
        const char *code, *name, *message;
    } cases[] = {
        {"", "乙牌", "品牌编号不能为空"},
        {"B3", "", "品牌名称不能为空"},
        {"b1", "重复", "保存失败，已存在相同编号"},
        {"B3", "乙牌", "保存成功"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompts->clear();
        onModal("frmBrandEdit", [&](QWidget*) {
            typeText(edit->suiedtBrandCode, c.code);
            typeText(edit->suiedtBrandName, QString::fromUtf8(c.name));
            clickButton(edit, "suibtSave");
            // A refused save leaves the dialog open, so it is cancelled, with Yes answered to the
            // cancel prompt.
            if (edit->isVisible()) {
                prompts->answer(prompt::Answer::Yes);
                clickButton(edit, "suibtCancel");
            }
        });
        trigger(w, "bAdd");
        // Only the first message is compared, since a refused case also raises the cancel prompt.
        EXPECT_EQ(prompts->texts().value(0), QString::fromUtf8(c.message));
    }
    // The new brand is stored with the code and name exactly as typed, and with DownLogNo 1.
    EXPECT_EQ(count("SELECT count(*) FROM JBBrand WHERE BrandCode = 'B3' AND BrandName = '乙牌' AND DownLogNo = 1"), 1);
    EXPECT_TRUE(clickRowWith(w->dbgBaseInfo, "BrandCode", "B3"));
    delete list;
}

TEST_F(GoodsListTest, TheCategoryTreeRefusesUsedCategoriesAndTakenCodes)
{
    // The catalogue needs a host main window to create the category tree. The host is cleared at
    // the end so that later tests do not use this stack-owned widget.
    QWidget mainWindow;
    WindowHost host;
    host.mainWindow = &mainWindow;
    WindowCatalogue::setHost(host);
    std::unique_ptr<QWidget> made(WindowCatalogue::create("frmGoodsType", &mainWindow));
    auto* tree = qobject_cast<TfrmTypeBase*>(made.get());
    ASSERT_NE(tree, nullptr);
    tree->show();
    // Created directly rather than from a record dialog, the tree is not in picker mode, so a
    // double click would not pick.
    EXPECT_FALSE(tree->pickerMode());
    // The second category, 110003, has goods in it, so deleting it is refused and its row remains.
    QTreeWidgetItem* food = tree->suitreeRoot->child(1);
    ASSERT_EQ(food->text(0), "食品");
    clickItem(tree->suitreeBase, food);
    prompts->answer(prompt::Answer::Yes);
    trigger(tree, "bDeleteOrder");
    EXPECT_TRUE(prompts->texts().last().startsWith("该结点已产生业务关系,不能删除！"));
    EXPECT_EQ(count("SELECT count(*) FROM JBGoodsType WHERE GoodsTypeNo = '110003'"), 1);
    prompts->clear();
    // Editing the category to code 001, which another category already has, is refused. After
    // quitting, the stored code is still 003.
    onModal("frmGoodsTypEdit", [&](QWidget* e) {
        typeText(child<QLineEdit>(e, "suidbCode"), "001");
        clickButton(e, "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{"已存在该编号！"});
        clickButton(e, "suibtQuit");
    });
    trigger(tree, "bEdit");
    EXPECT_EQ(Db().scalar("SELECT GoodsTypeCode FROM JBGoodsType WHERE GoodsTypeNo = '110003'").toString(), "003");
    WindowCatalogue::clearHost(&mainWindow);
}

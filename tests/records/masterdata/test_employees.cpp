// Employees, departments and warehouses through their windows: automatic
// codes, salesmen, shopping guides with shop and counter, the department
// tree as a picker and its developer-menu key, warehouse keepers, and the
// menu items that open one window.
#include "core/windows/Lookups.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "records/masterdata/DepartmentTree.h"
#include "records/masterdata/EmployeeInfo.h"
#include "records/masterdata/StoreInfo.h"
#include "tests/records/masterdata/test_partners_fixture.h"
#include "platform/ui/DateBox.h"
#include <QAction>
#include <QCalendarWidget>
#include <QToolButton>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// This returns every entry's text in order, including an empty first entry when the box has one.
QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

class EmployeeTest : public MasterWindowTest {
protected:
    void SetUp() override
    {
        MasterWindowTest::SetUp();
        // 01000002 is a child of 01000001, giving a tree with one department and one group under
        // it.
        Db().execScript(R"SQL(
            INSERT INTO JBDepartMent VALUES ('01000001', '001', '销售部', '0', '01000001'),
                                            ('01000002', '002', '华东组', '01000001', '0100000101000002');
        )SQL");
    }
};

} // namespace

TEST_F(EmployeeTest, ANewEmployeeGetsTheFirstCodeStartsAsSalesmanAndTakesTheDepartmentOfTheTree)
{
    auto* list = openList<TfrmTypeTreeInfo>("frmEmployeeInfo");
    ASSERT_NE(list, nullptr);
    QTreeWidgetItem* sales = list->suitreeRoot->child(0);
    ASSERT_NE(sales, nullptr);
    // sales->child(0) is the group 01000002, so the editor is expected to take its name.
    clickItem(list->suitreeType, sales->child(0));
    onDialog<TfrmEmployeeEdit>("frmEmployeeEdit", [&](TfrmEmployeeEdit* d) {
        EXPECT_TRUE(d->suichkCountermanFlag->isChecked());
        EXPECT_EQ(d->suiedtDepartment->text(), "华东组");
        // A shopping guide's boxes are for records that are one.
        EXPECT_FALSE(d->suichkQTEmployeeFlag->isVisible());
        EXPECT_FALSE(d->suicmbShopNo->isVisible());
        // The tree picks: its root nothing, a department itself.
        onModal("frmDepartMent", [](QWidget* w) {
            auto* tree = static_cast<TfrmTypeBase*>(w);
            EXPECT_TRUE(tree->pickerMode());
            doubleClickItem(tree->suitreeBase, tree->suitreeRoot);
            EXPECT_TRUE(tree->isVisible());
            clickButton(tree, "suibtQuit");
        });
        clickButton(d, "suibtDepartment");
        EXPECT_EQ(d->suiedtDepartment->text(), "华东组");
        onModal("frmDepartMent", [](QWidget* w) {
            auto* tree = static_cast<TfrmTypeBase*>(w);
            doubleClickItem(tree->suitreeBase, tree->suitreeRoot->child(0));
        });
        clickButton(d, "suibtDepartment");
        EXPECT_EQ(d->suiedtDepartment->text(), "销售部");
        // The editor takes the picked department from Ctx and then empties it, so a later picker
        // does not start from a stale choice.
        EXPECT_EQ(Ctx.SelTypeNo, "") << "taken and cleared";
        EXPECT_EQ(Ctx.SelTypeName, "");
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "员工姓名不能为空");
        // The refused save has already filled the code, and it is 001 because the table holds no
        // employee yet.
        EXPECT_EQ(d->suiedtEmployeeCode->text(), "001");
        typeText(d->suiedtEmployeeName, "王五");
        clickButton(d, "suibtSave");
    });
    trigger(list, "bAdd");
    // The new row gets key 01000001, the department picked last, the salesman flag left ticked,
    // and StopFlag 0.
    EXPECT_EQ(rows("SELECT EmployeeNo, EmployeeCode, DepartmentNo, CountermanFlag, StopFlag FROM JBEmployee"),
              QStringList{"01000001,001,01000001,1,0"});

    // Unticked, he is no salesman for any salesman lookup.
    DataSet found;
    EXPECT_TRUE(LookupCounterman("EmployeeCode", "001", "", found));
    // Clicking the root shows every employee, so the row can be found whatever department it is
    // in.
    clickItem(list->suitreeType, list->suitreeRoot);
    ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "EmployeeCode", "001"));
    onDialog<TfrmEmployeeEdit>("frmEmployeeEdit", [](TfrmEmployeeEdit* d) {
        tick(d->suichkCountermanFlag, false);
        clickButton(d, "suibtSave");
    });
    trigger(list, "bEdit");
    onModal("frmSelectEmployee", [](QWidget* w) {
        auto* picker = static_cast<TfrmSelect*>(w);
        EXPECT_TRUE(picker->dtsSelect->isEmpty());
        clickButton(picker, "suibtQuit");
    });
    EXPECT_FALSE(LookupCounterman("EmployeeCode", "001", "", found));
    // The plain employee lookup still finds the record, so only the salesman lookup depends on the
    // unticked flag.
    EXPECT_TRUE(LookupEmployee("EmployeeCode", "001", "", found));
}

TEST_F(EmployeeTest, TheDateBoxesTakeTypedDatesStayEmptyAndOpenTheCalendarOnTodayInTheBuildsLanguage)
{
    auto* list = openList<TfrmTypeTreeInfo>("frmEmployeeInfo");
    ASSERT_NE(list, nullptr);
    const QDate today = QDate::currentDate();
    onDialog<TfrmEmployeeEdit>("frmEmployeeEdit", [&](TfrmEmployeeEdit* d) {
        auto* birth = d->findChild<DateBox*>("suidtBirthDay");
        auto* joined = d->findChild<DateBox*>("suidtJoinDate");
        ASSERT_NE(birth, nullptr);
        ASSERT_NE(joined, nullptr);
        // A new record's dates are empty, and say so.
        EXPECT_TRUE(birth->isBlank());
        EXPECT_EQ(birth->findChild<QLineEdit*>()->text().trimmed(), "");
        // The calendar opens on this month, with Chinese month names.
        click(joined, QPoint(joined->width() - 6, joined->height() / 2));
        QCalendarWidget* calendar = joined->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        EXPECT_TRUE(calendar->isVisible());
        EXPECT_EQ(calendar->yearShown(), today.year());
        EXPECT_EQ(calendar->monthShown(), today.month());
        auto* month = calendar->findChild<QToolButton*>("qt_calendar_monthbutton");
        ASSERT_NE(month, nullptr);
        // The month button is compared with the Chinese locale's stand-alone name for the current
        // month.
        EXPECT_EQ(month->text(), QLocale(QLocale::Chinese, QLocale::China).standaloneMonthName(today.month()));
        screenShot(d, "frmEmployeeEdit_calendar_zh");
        pressKey(calendar, Qt::Key_Escape);
        EXPECT_TRUE(joined->isBlank()) << "looking at the calendar chooses nothing";
        // Typing works.
        typeDate(birth, QDate(1990, 5, 6));
        typeText(d->suiedtEmployeeName, "王五");
        clickButton(d, "suibtSave");
    });
    trigger(list, "bAdd");
    // The save shows just one prompt, the success message.
    EXPECT_EQ(prompts->texts(), QStringList{"保存成功"});
    // coalesce turns a null JoinDate into 'none', so "1990-05-06/none" proves the empty box stored
    // null.
    EXPECT_EQ(rows("SELECT to_char(BirthDay, 'YYYY-MM-DD') || '/' || coalesce(to_char(JoinDate, 'YYYY-MM-DD'), 'none') "
                   "FROM JBEmployee"),
              QStringList{"1990-05-06/none"});
    // Opened again: the date as typed, the empty box still empty.
    clickItem(list->suitreeType, list->suitreeRoot);
    ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "EmployeeName", "王五"));
    onDialog<TfrmEmployeeEdit>("frmEmployeeEdit", [](TfrmEmployeeEdit* d) {
        EXPECT_EQ(d->findChild<DateBox*>("suidtBirthDay")->text(), "1990-05-06");
        EXPECT_TRUE(d->findChild<DateBox*>("suidtJoinDate")->isBlank());
        clickButton(d, "suibtCancel");
    });
    trigger(list, "bEdit");
}

TEST_F(EmployeeTest, TheEnglishBuildsCalendarNamesItsMonthsInEnglish)
{
    // The English build is switched on before the list opens, so the list and its editor are built
    // in that build.
    Build::setEnglish(true);
    auto* list = openList<TfrmTypeTreeInfo>("frmEmployeeInfo");
    ASSERT_NE(list, nullptr);
    onDialog<TfrmEmployeeEdit>("frmEmployeeEdit", [&](TfrmEmployeeEdit* d) {
        auto* birth = d->findChild<DateBox*>("suidtBirthDay");
        ASSERT_NE(birth, nullptr);
        click(birth, QPoint(birth->width() - 6, birth->height() / 2));
        ASSERT_NE(birth->calendarWidget(), nullptr);
        auto* month = birth->calendarWidget()->findChild<QToolButton*>("qt_calendar_monthbutton");
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(month->text(), QLocale(QLocale::English).standaloneMonthName(QDate::currentDate().month()));
        screenShot(d, "frmEmployeeEdit_calendar_en");
        pressKey(birth->calendarWidget(), Qt::Key_Escape);
        clickButton(d, "suibtCancel");
    });
    trigger(list, "bAdd");
}

TEST_F(EmployeeTest, AShoppingGuideIsSavedOnlyWithTheShopAndACounterOfIt)
{
    Db().execScript(R"SQL(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('01000001', '001', '总仓');
        INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES
            ('01000001', 'S1', '一店', '01000001'), ('01000002', 'S2', '二店', '01000001');
        INSERT INTO QTShopTem (ShopTemNo, ShopTemCode, ShopTemName, ShopNo) VALUES
            ('01000001', 'M1', '一店鞋柜', '01000001'), ('01000002', 'M2', '二店鞋柜', '01000002'),
            ('01000003', 'M3', '二店帽柜', '01000002');
        INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, QTEmployeeFlag) VALUES
            ('01000009', '009', '导购甲', 1);
    )SQL");
    // 009 has the guide flag, so its editor shows the shop and counter boxes.
    auto* list = openList<TfrmRootBaseInfo>("frmEmployeeInfo");
    ASSERT_TRUE(clickRowWith(list->dbgBaseInfo, "EmployeeCode", "009"));
    onDialog<TfrmEmployeeEdit>("frmEmployeeEdit", [&](TfrmEmployeeEdit* d) {
        EXPECT_TRUE(d->suichkQTEmployeeFlag->isVisible());
        EXPECT_TRUE(d->suicmbShopNo->isVisible());
        EXPECT_TRUE(d->suicmbShopTemNo->isVisible());
        // The guide flag makes the shop required first and the counter required next.
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "导购员所属店不能为空");
        choose(d->suicmbShopNo, "二店");
        // Only shop 2's counters are listed, after an empty entry.
        EXPECT_EQ(items(d->suicmbShopTemNo), QStringList({"", "二店鞋柜", "二店帽柜"}));
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "导购员所属柜组不能为空");
        choose(d->suicmbShopTemNo, "二店帽柜");
        // Another shop: its counters, and none chosen.
        choose(d->suicmbShopNo, "一店");
        EXPECT_EQ(items(d->suicmbShopTemNo), QStringList({"", "一店鞋柜"}));
        EXPECT_EQ(d->suicmbShopTemNo->currentIndex(), 0);
        choose(d->suicmbShopNo, "二店");
        choose(d->suicmbShopTemNo, "二店帽柜");
        clickButton(d, "suibtSave");
        EXPECT_FALSE(d->isVisible());
    });
    trigger(list, "bEdit");
    // The saved pair is shop 2 with its counter M3.
    EXPECT_EQ(rows("SELECT ShopNo, ShopTemNo FROM JBEmployee"), QStringList{"01000002,01000003"});
}

TEST_F(EmployeeTest, AWarehouseGetsTheNextNumericCodeAndAnyActiveEmployeeAsKeeper)
{
    // A01 is not numeric, so the next code comes from 001 and is 002; employee 002 is stopped and
    // 001 is not a salesman.
    Db().execScript(R"SQL(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, MrpFlag) VALUES
            ('01000001', '001', '总仓', 1), ('01000002', 'A01', '门店仓', 0);
        INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag, StopFlag) VALUES
            ('01000001', '001', '仓管', 0, 0), ('01000002', '002', '离职', 0, 1);
    )SQL");
    auto* list = openList<TfrmRootBaseInfo>("frmStoreInfo");
    onDialog<TfrmStoreEdit>("frmStoreEdit", [&](TfrmStoreEdit* d) {
        EXPECT_FALSE(d->findChild<QCheckBox*>("suichkMrpFlag")->isVisible());
        clickButton(d, "suibtSave");
        EXPECT_EQ(prompts->texts().last(), "仓库名称不能为空");
        EXPECT_EQ(d->suiedtStoreCode->text(), "002");
        typeText(d->suiedtStoreName, "新仓");
        // Enter in the keeper box: every active employee, salesman or not.
        onModal("frmSelectEmployee", [](QWidget* w) {
            auto* picker = static_cast<TfrmSelect*>(w);
            // Only 001 is listed: the stopped 002 is left out, and 001 is listed although it is
            // not a salesman.
            EXPECT_EQ(column(*picker->dtsSelect, "EmployeeCode"), QStringList{"001"});
            clickButton(picker, "suibtSelect");
        });
        // The dialog acts on the application's focus widget: the click makes
        // it the active window, which a loaded machine does late.
        click(d->suiedtKeeper);
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        pressKey(d->suiedtKeeper, Qt::Key_Return);
        EXPECT_EQ(d->suiedtKeeper->text(), "仓管");
        clickButton(d, "suibtSave");
    });
    trigger(list, "bAdd");
    // The stores without a keeper show <null>, and the new store, listed last by StoreNo, has
    // MrpFlag null, which coalesce turns into 0.
    EXPECT_EQ(rows("SELECT StoreCode, EmployeeNo, StopFlag, coalesce(MrpFlag, 0) FROM JBStore ORDER BY StoreNo"),
              QStringList({"001,<null>,0,1", "A01,<null>,0,0", "002,01000001,0,0"}));
}

TEST_F(EmployeeTest, F2InTheDepartmentTreeShowsOrHidesTheDeveloperMenu)
{
    hostWindows();
    // The developer action is a hidden child of the main window named NDesign, which F2 in the
    // tree shows and hides.
    auto* design = new QAction("开发制作", &main);
    design->setObjectName("NDesign");
    design->setVisible(false);
    // The window is made straight from the catalogue rather than as a picker, and unique_ptr owns
    // it.
    std::unique_ptr<QWidget> made(WindowCatalogue::create("frmDepartMent", &main));
    auto* tree = dynamic_cast<TfrmDepartMent*>(made.get());
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->pickerMode());
    tree->show();
    pressKey(tree->suitreeBase, Qt::Key_F2);
    EXPECT_TRUE(design->isVisible());
    pressKey(tree->suitreeBase, Qt::Key_F2);
    EXPECT_FALSE(design->isVisible());
    // A plain maintenance window: a double click picks nothing.
    doubleClickItem(tree->suitreeBase, tree->suitreeRoot->child(0));
    // Outside picker mode a double click sets no returned key and keeps the window open.
    EXPECT_TRUE(tree->strReturnTypeNo.isEmpty());
    EXPECT_TRUE(tree->isVisible());
    tree->Close();
}

TEST_F(EmployeeTest, TheEmployeeAndShoppingGuideItemsOpenOneWindow)
{
    hostWindows();
    const WindowClassInfo* employees = WindowCatalogue::claimant("NJBEmployee");
    ASSERT_NE(employees, nullptr);
    // Both menu items are claimed by the same window class entry.
    EXPECT_EQ(WindowCatalogue::claimant("NQTEmployee"), employees);
    QWidget* first = WindowCatalogue::openMenuItem("NJBEmployee");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "frmEmployeeInfo");
    // Opening the second item returns the window the first one opened and adds no sub-window.
    EXPECT_EQ(WindowCatalogue::openMenuItem("NQTEmployee"), first);
    EXPECT_EQ(area->subWindowList().size(), 1);
}

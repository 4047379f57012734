// The rights editor driven offscreen: group tree, module and right ticks,
// the two states, the unsaved-ticks question and the save.
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "shell/system/UserRightEdit.h"
#include "tests/shell/system/SystemFixture.h"
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Seeds the clerk 1111000002 with right 1 on frmStoreInfo, a module no test ticks. Every held()
// result therefore shows that a save touches only the modules ticked in the grid.
class RightsEditor : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        // A right the clerk holds on a module the tests do not tick.
        Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) "
                  "SELECT '1111000002', ModuleId, 1 FROM XTModule WHERE ModuleNo = 'frmStoreInfo'");
    }
    // The operator's number, code and name are set before show(), so the window opens for that
    // operator. processEvents() then lets queued work from showing run, including the
    // administrator check and its message.
    std::unique_ptr<TfrmUserRightEdit> open(const char* no, const char* code, const char* name)
    {
        auto w = std::make_unique<TfrmUserRightEdit>();
        w->strOPN0 = no;
        w->strOPCode = code;
        w->strOPName = QString::fromUtf8(name);
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Finds the group by its exact text at any depth. It then expands every ancestor and scrolls
    // to it, since an item under a collapsed parent has no visible rect to click.
    void clickGroup(TfrmUserRightEdit& w, const char* name)
    {
        const auto items = w.suiTreeGroup->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(items.isEmpty()) << name;
        for (QTreeWidgetItem* p = items[0]->parent(); p; p = p->parent())
            p->setExpanded(true);
        w.suiTreeGroup->scrollToItem(items[0]);
        click(w.suiTreeGroup->viewport(), w.suiTreeGroup->visualItemRect(items[0]).center());
    }
    // Returns the first row whose field equals the value. Otherwise it records a non-fatal
    // failure, returns -1 and the test goes on.
    static int rowOf(DataSet& ds, const char* field, const QString& value)
    {
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.valueAt(r, ds.fieldIndex(field)).toString() == value)
                return r;
        ADD_FAILURE() << "no " << value.toStdString();
        return -1;
    }
    // Scrolls the cell into view first so the click at its centre lands inside the viewport.
    static void clickCell(DBGrid* g, int row, const char* field)
    {
        const QModelIndex ix = g->model()->index(row, g->findColumn(field));
        static_cast<QAbstractItemView*>(g)->scrollTo(ix);
        click(g->viewport(), g->visualRect(ix).center());
    }
    // A click on the SelectFlag cell toggles the module's tick.
    void tickModule(TfrmUserRightEdit& w, const char* name)
    {
        clickCell(w.dbgModule, rowOf(*w.dtsModule, "ModuleName", QString::fromUtf8(name)), "SelectFlag");
    }
    // A click on the SelectStr cell toggles the right; SelectStr holds "Y" or "N".
    void clickRight(TfrmUserRightEdit& w, const char* name)
    {
        clickCell(w.dbgGroupRight, rowOf(*w.dtsGroupRight, "RightTypeName", QString::fromUtf8(name)), "SelectStr");
    }
    // A click on the name cell only moves the current module, which reloads its rights without
    // ticking anything.
    void gotoModule(TfrmUserRightEdit& w, const char* name)
    {
        clickCell(w.dbgModule, rowOf(*w.dtsModule, "ModuleName", QString::fromUtf8(name)), "ModuleName");
    }
    // Joins with spaces, in grid order, the names of the rows whose tick field equals on: a bool
    // for modules, "Y" or "N" for rights.
    static QString ticked(DataSet& ds, const char* nameField, const char* tickField, const QVariant& on)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            if (ds.valueAt(r, ds.fieldIndex(tickField)) == on)
                out << ds.valueAt(r, ds.fieldIndex(nameField)).toString();
        return out.join(QLatin1Char(' '));
    }
    static QString rights(TfrmUserRightEdit& w) { return ticked(*w.dtsGroupRight, "RightTypeName", "SelectStr", "Y"); }
    static QString modules(TfrmUserRightEdit& w) { return ticked(*w.dtsModule, "ModuleName", "SelectFlag", true); }
    // The clerk's rights as "module:kinds" per module.
    static QString held()
    {
        // rows() joins columns with commas and rows with '|', giving for example "frmGoodsInfo:1
        // 2|frmStoreInfo:1", sorted by module.
        return rows("SELECT m.ModuleNo || ':' || string_agg(CAST(r.RightTypeNo AS text), ' ' ORDER BY r.RightTypeNo) "
                    "FROM XTOPRight r JOIN XTModule m ON m.ModuleId = r.ModuleId WHERE r.UserNo = '1111000002' "
                    "GROUP BY m.ModuleNo ORDER BY 1");
    }
};

} // namespace

// Logged in as the clerk, who is no administrator, the window refuses with a message and hides
// itself.
TEST_F(RightsEditor, OnlyAnAdministratorOpensIt)
{
    login("1111000002", "clerk", "张三");
    auto w = open("1111000002", "clerk", "张三");
    QApplication::processEvents();
    EXPECT_EQ(prompts->texts(), QStringList{"对不起，只有系统管理员有该权限！"});
    EXPECT_FALSE(w->isVisible());
}

TEST_F(RightsEditor, TicksFollowTheBaseRightAndASaveGivesTickedModulesTheShownSet)
{
    auto w = open("1111000002", "clerk", "张三");
    EXPECT_EQ(w->lblUserName->text(), "张三");
    QTreeWidgetItem* root = w->suiTreeGroup->topLevelItem(0);
    EXPECT_EQ(root->text(0), "系统模块组");
    EXPECT_EQ(root->child(0)->text(0), "资料管理");
    EXPECT_EQ(root->child(0)->child(0)->text(0), "类别资料");
    // Choosing a group lists its modules, sub-groups included, and its six rights, all unticked.
    clickGroup(*w, "资料管理");
    EXPECT_EQ(ticked(*w->dtsGroupRight, "RightTypeName", "SelectStr", "N"), "浏览 新增 修改 删除 打印 导出");
    ASSERT_GT(w->dtsModule->recordCount(), 10); // the group and its sub-groups

    // Viewing: ticks do not move; the buttons of granting are hidden.
    EXPECT_EQ(w->lblStatus->text(), "当前状态为查看状态");
    EXPECT_FALSE(w->spbtSave->isVisible());
    // In the viewing state these clicks change neither modules nor rights.
    tickModule(*w, "商品资料");
    clickRight(*w, "修改");
    EXPECT_EQ(modules(*w), "");
    EXPECT_EQ(rights(*w), "");

    // View toggles to granting: viewFlag becomes 2, and the button now offers the way back to
    // viewing.
    ASSERT_TRUE(click(w->spbtView));
    EXPECT_EQ(w->viewFlag(), 2);
    EXPECT_EQ(w->spbtView->text(), "查 看");
    EXPECT_EQ(w->lblStatus->text(), "当前状态为授权状态");
    EXPECT_TRUE(w->spbtSave->isVisible());
    // A right needs a ticked module.
    clickRight(*w, "修改");
    EXPECT_EQ(prompts->texts(), QStringList{"请选择授权模块名"});
    EXPECT_EQ(rights(*w), "");
    EXPECT_FALSE(w->changed());

    for (const char* m : {"商品资料", "供应商资料", "客户资料"})
        tickModule(*w, m);
    clickRight(*w, "修改");
    // Ticking 修改 also ticks the base right 浏览, and the current record stays on the clicked right.
    EXPECT_EQ(rights(*w), "浏览 修改"); // the base comes along
    EXPECT_EQ(w->dtsGroupRight->value("RightTypeName").toString(), "修改");
    clickRight(*w, "浏览");
    EXPECT_EQ(rights(*w), ""); // unticking the base clears all
    // 导出 clicked twice is off again, leaving the base right plus 新增, that is kinds 1 and 2.
    clickRight(*w, "新增");
    clickRight(*w, "导出");
    clickRight(*w, "导出");
    EXPECT_EQ(rights(*w), "浏览 新增");
    EXPECT_TRUE(w->changed());

    // The three ticked modules each get exactly kinds 1 and 2, frmStoreInfo keeps its 1, and no
    // new message appears.
    ASSERT_TRUE(click(w->spbtSave));
    EXPECT_FALSE(w->changed());
    EXPECT_EQ(held(), "frmClientInfo:1 2|frmGoodsInfo:1 2|frmStoreInfo:1|frmSupplierInfo:1 2");
    EXPECT_EQ(prompts->texts(), QStringList{"请选择授权模块名"});

    // Full clear, then select all: every module of the group ticked.
    ASSERT_TRUE(click(w->spbtClear));
    EXPECT_EQ(modules(*w), "");
    ASSERT_TRUE(click(w->spbtSelectAll));
    EXPECT_EQ(ticked(*w->dtsModule, "ModuleName", "SelectFlag", false), "");

    // Back to viewing; a module row shows what the operator holds.
    ASSERT_TRUE(click(w->spbtView));
    EXPECT_EQ(w->spbtView->text(), "授 权");
    EXPECT_FALSE(w->spbtSelectAll->isVisible());
    gotoModule(*w, "仓库资料");
    EXPECT_EQ(rights(*w), "浏览");
    gotoModule(*w, "供应商资料");
    EXPECT_EQ(rights(*w), "浏览 新增");
}

TEST_F(RightsEditor, UnsavedTicksAreAskedForWhenTheModuleOrTheGroupChanges)
{
    // Each case answers the save question and triggers it either by a module change or by a group
    // change. held is what must be stored afterwards.
    struct Case {
        prompt::Answer answer;
        bool byGroup;
        const char* held;
    } cases[] = {
        {prompt::Answer::No, false, "frmStoreInfo:1"},
        {prompt::Answer::Yes, false, "frmGoodsInfo:1 3|frmStoreInfo:1"},
        {prompt::Answer::Yes, true, "frmGoodsInfo:1 3|frmStoreInfo:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.answer) << " " << c.byGroup);
        // The ModuleId 100 row is removed so every round starts from the fixture's single holding.
        Db().exec("DELETE FROM XTOPRight WHERE UserNo = '1111000002' AND ModuleId = 100");
        prompts->clear();
        auto w = open("1111000002", "clerk", "张三");
        clickGroup(*w, "资料管理");
        ASSERT_TRUE(click(w->spbtView));
        gotoModule(*w, "商品资料");
        tickModule(*w, "商品资料");
        clickRight(*w, "修改");
        prompts->answer(c.answer);
        if (c.byGroup)
            clickGroup(*w, "类别资料");
        else
            gotoModule(*w, "仓库资料");
        // Whatever the answer, the question is asked once, and the ticks are then cleared and
        // changed() reset. Yes stores 1 and 3 for the goods module; No stores nothing.
        EXPECT_EQ(prompts->texts(), QStringList{"权限设置已改变！要保存设置吗？"});
        EXPECT_EQ(held(), c.held);
        EXPECT_FALSE(w->changed());
        EXPECT_EQ(modules(*w), "");
    }
}

TEST_F(RightsEditor, CancelWithUnsavedTicksSavesOnYesAndStaysOpen)
{
    auto w = open("1111000002", "clerk", "张三");
    clickGroup(*w, "企业资料");
    // The module grid holds exactly the rows that P_IniModuleName returns for this group.
    EXPECT_EQ(rows("SELECT count(*) FROM P_IniModuleName('00010201', '', 2)"),
              QString::number(w->dtsModule->recordCount()));
    ASSERT_TRUE(click(w->spbtView));
    tickModule(*w, "部门资料");
    clickRight(*w, "删除");
    prompts->answer(prompt::Answer::Yes);
    // Yes on Quit saves the ticks and the window stays open. The second Quit closes it without
    // asking again, since nothing is unsaved.
    ASSERT_TRUE(click(w->spbtQuit));
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(held(), "frmDepartMent:1 4|frmStoreInfo:1");
    ASSERT_TRUE(click(w->spbtQuit));
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(prompts->texts(), QStringList{"权限设置已改变！要保存设置吗？"});
}

TEST_F(RightsEditor, AnAdministratorHoldsEverythingAndIsNotGranted)
{
    // For the administrator every right shows ticked. Granting is refused with a message, viewFlag
    // stays 1, and no row is written for him.
    auto w = open("1111000003", "boss", "王五");
    clickGroup(*w, "资料管理");
    EXPECT_EQ(rights(*w), "浏览 新增 修改 删除 打印 导出");
    ASSERT_TRUE(click(w->spbtView));
    EXPECT_EQ(prompts->texts(), QStringList{"系统管理员拥有全部权限，不需要授权"});
    EXPECT_EQ(w->viewFlag(), 1);
    EXPECT_EQ(rows("SELECT count(*) FROM XTOPRight WHERE UserNo = '1111000003'"), "0");
}

// "查找" and Enter in the search box alike: the module grid takes the focus
// on the first module whose name holds the text, else on the last.
TEST_F(RightsEditor, SearchGoesToTheFirstMatchOrTheLastModule)
{
    // The same steps are run once through the 查找 button and once through Enter.
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "查找");
        prompts->clear();
        auto w = open("1111000002", "clerk", "张三");
        auto find = [&](const QString& text) {
            if (enter) {
                typeAndEnter(w->suiEdtModlueName, text);
            } else {
                typeInto(w->suiEdtModlueName, text);
                ASSERT_TRUE(click(w->spbtFind));
            }
        };
        // Before any group is chosen, searching only asks for one.
        find("类别");
        EXPECT_EQ(prompts->texts(), QStringList{"请选择模块组！"});
        clickGroup(*w, "资料管理");
        find("类别");
        EXPECT_TRUE(w->dtsModule->value("ModuleName").toString().contains("类别"));
        // recNo above 0 shows the search moved past the first row to the first matching one.
        EXPECT_GT(w->dtsModule->recNo(), 0);
        EXPECT_TRUE(w->dbgModule->hasFocus());
        find("没有这个模块");
        // With no match the search lands on the last module row.
        EXPECT_EQ(w->dtsModule->recNo(), w->dtsModule->recordCount() - 1);
        EXPECT_TRUE(w->dbgModule->hasFocus());
    }
}

TEST_F(RightsEditor, ASaveForAnOperatorWhoIsGoneWritesNothing)
{
    auto w = open("1111000002", "clerk", "张三");
    clickGroup(*w, "资料管理");
    ASSERT_TRUE(click(w->spbtView));
    tickModule(*w, "商品资料");
    clickRight(*w, "新增");
    // The operator is deleted after ticking. The save then reports failure, stores nothing for him
    // and leaves no transaction open.
    Db().exec("DELETE FROM JBUser WHERE UserNo = '1111000002'");
    ASSERT_TRUE(click(w->spbtSave));
    EXPECT_EQ(prompts->texts(), QStringList{"保存数据失败！ "});
    EXPECT_EQ(held(), "frmStoreInfo:1");
    EXPECT_FALSE(Db().inTransaction());
}

TEST_F(RightsEditor, TheEnglishBuildReadsTheEnglishCatalogue)
{
    // The English switch is set before opening, so group, module and right names come from the
    // English catalogue. The saved Print is kind 5.
    Build::setEnglish(true);
    auto w = open("1111000002", "clerk", "张三");
    clickGroup(*w, "Company Data");
    EXPECT_EQ(ticked(*w->dtsGroupRight, "RightTypeName", "SelectStr", "N"), "Browse Add Edit Delete Print Export");
    EXPECT_EQ(ticked(*w->dtsModule, "ModuleName", "SelectFlag", false), "Employee Department");
    ASSERT_TRUE(click(w->spbtView));
    tickModule(*w, "Department");
    clickRight(*w, "Print");
    ASSERT_TRUE(click(w->spbtSave));
    EXPECT_EQ(held(), "frmDepartMent:1 5|frmStoreInfo:1");
}

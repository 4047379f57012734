// Category tree windows, driven offscreen through a tree of their own over
// the goods categories (JBGoodsType).
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <atomic>
#include <thread>

namespace {

// Editor window the tree opens for adding and renaming. Its object name "frmTTTypEdit" is what
// add() and the tests wait for with onModal. As rows() shows, its code and name boxes (suidbCode,
// suidnName) end up in GoodsTypeCode and GoodsTypeName.
class TfrmTTTypEdit : public TfrmTypeEdit {
public:
    explicit TfrmTTTypEdit(QWidget* owner) : TfrmTypeEdit(owner, "frmTTTypEdit")
    {
        BindFields("GoodsTypeCode", "GoodsTypeName");
    }
};

// Tree window over JBGoodsType. The four strings give TfrmTypeBase the table, the parent column,
// the key column and the name column. describe() shows these come back on each node as ParentID,
// SonID and Soncaption, and a top-level row has ParentNo "0".
class TfrmTTType : public TfrmTypeBase {
public:
    explicit TfrmTTType(QWidget* owner) : TfrmTypeBase(owner, "frmTTType")
    {
        strTableName = "JBGoodsType";
        strParaID = "ParentNo";
        strSelfID = "GoodsTypeNo";
        strName = "GoodsTypeName";
        // Made here so the editor exists before any add or edit button is clicked.
        frmTypeEdit = new TfrmTTTypEdit(this);
        // The root is only a label with no row of its own; the tests show it is never renamed,
        // deleted or picked.
        suitreeRoot->setText(0, "商品类别");
    }
};

class TypeTreeTest : public AccountSetTest {
protected:
    // mainWindow is registered as the host in SetUp. A window owned by it opens as from the menu
    // and does not pick. One owned by conditionDialog, or by nothing, is a picker.
    QWidget mainWindow, conditionDialog;

    void SetUp() override
    {
        AccountSetTest::SetUp();
        WindowHost host;
        host.mainWindow = &mainWindow;
        WindowCatalogue::setHost(host);
        // User 102 has SystemFlag 1 and is the one logged in. The rights test switches to 101,
        // whose flag is 0.
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES "
                  "('101', 'clerk', '张三', 0), ('102', 'boss', '李四', 1)");
        login("102", "boss", "李四");
        // Generated keys are this code followed by a four-digit sequence: "1111" + "0001" gives
        // 11110001.
        Ctx.OrgDptNo = "1111";
    }
    void TearDown() override
    {
        // Drops the host set in SetUp, so the catalogue keeps no pointer to this fixture's widget
        // after it is gone.
        WindowCatalogue::clearHost(&mainWindow);
        AccountSetTest::TearDown();
    }
    void login(const char* no, const char* code, const char* name)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
        Ctx.CurUserName = QString::fromUtf8(name);
    }
    // The owner decides the window's mode. It is shown so the driver's clicks reach it, and it is
    // deleted when the returned pointer goes out of scope.
    std::unique_ptr<TfrmTTType> open(QWidget* owner)
    {
        auto w = std::make_unique<TfrmTTType>(owner);
        w->show();
        return w;
    }
    // Adds a category below node through the editor; returns the new node.
    QTreeWidgetItem* add(TfrmTTType& w, QTreeWidgetItem* node, const QString& code, const QString& name)
    {
        // The selected node becomes the parent of what suibtAdd creates.
        clickItem(w.suitreeBase, node);
        const int before = node->childCount();
        // Set before the click, because the editor runs modally and suibtAdd's click returns only
        // once the editor closes.
        onModal("frmTTTypEdit", [&](QWidget* e) {
            typeText(child<QLineEdit>(e, "suidbCode"), code);
            typeText(child<QLineEdit>(e, "suidnName"), name);
            clickButton(e, "suibtSave");
            // Quit closes the editor so the modal loop ends and the add click can return.
            if (e->isVisible()) // not saved: the test goes on without the node
                clickButton(e, "suibtQuit");
        });
        clickButton(&w, "suibtAdd");
        // The new node is taken as the last child, detected only by the child count growing;
        // nullptr means nothing was saved.
        return node->childCount() > before ? node->child(node->childCount() - 1) : nullptr;
    }
    // Writes a row straight to the table, bypassing the window. autoCode is the ancestors' keys
    // followed by the row's own key, e.g. 1111000111110002 for 11110002 under 11110001.
    static void insert(Connection& c, const char* key, const char* code, const char* name, const char* parent,
                       const char* autoCode)
    {
        c.exec("INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) "
               "VALUES (?, ?, ?, ?, ?)",
               {key, code, name, parent, autoCode});
    }
    static QStringList rows()
    {
        QStringList out;
        DataSet d;
        // One string per row, key|code|name|parent|tree code, ordered by key, so last() is the row
        // with the highest key.
        d.open("SELECT GoodsTypeNo || '|' || GoodsTypeCode || '|' || GoodsTypeName || '|' || ParentNo || '|' || "
               "AutoCode FROM JBGoodsType ORDER BY GoodsTypeNo");
        for (d.first(); !d.eof(); d.next())
            out << d.field(0).asString();
        return out;
    }
    static QString describe(const QTreeWidgetItem* node)
    {
        const TNodeData d = NodeData(node);
        // Same layout as rows(), but read from the node: its text, then parent key, own key,
        // caption and tree code.
        return QStringList{node->text(0), d.ParentID, d.SonID, d.Soncaption, d.AutoValue}.join('|');
    }
};

} // namespace

TEST_F(TypeTreeTest, ThreeLevelsTakeKeysTreeCodesAndGeneratedCodesAndArePickedAtOnce)
{
    // Owned by the condition dialog, so the window is a picker and a double-click returns a
    // category.
    auto w = open(&conditionDialog); // a picker: the condition dialog opened it
    // A fresh table gives a single top-level item, the root, with no children.
    ASSERT_EQ(w->suitreeBase->topLevelItemCount(), 1);
    EXPECT_EQ(w->suitreeRoot->childCount(), 0);
    QTreeWidgetItem* tools = add(*w, w->suitreeRoot, "", "五金");
    ASSERT_NE(tools, nullptr);
    QTreeWidgetItem* screws = add(*w, tools, "", "螺丝");
    ASSERT_NE(screws, nullptr);
    // Spaces around the code and name are trimmed on save, as the X1 row shows.
    QTreeWidgetItem* cross = add(*w, screws, " X1 ", " 十字螺丝 ");
    ASSERT_NE(cross, nullptr);
    // The empty codes got 001 and 002. Keys run on from 11110001, and each tree code extends its
    // parent's: 11110001, then 11110001 + 11110002, then that + 11110003.
    EXPECT_EQ(rows(), QStringList({"11110001|001|五金|0|11110001", "11110002|002|螺丝|11110001|1111000111110002",
                                   "11110003|X1|十字螺丝|11110002|111100011111000211110003"}));
    EXPECT_EQ(describe(tools), "五金|0|11110001|五金|11110001");
    EXPECT_EQ(describe(cross), "十字螺丝|11110002|11110003|十字螺丝|111100011111000211110003");
    // After an add, strCaption holds the new node's name and strPAutoVaue holds its parent's tree
    // code.
    EXPECT_EQ(w->strCaption, "十字螺丝");
    EXPECT_EQ(w->strPAutoVaue, "1111000111110002");
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("\n").toStdString();

    // Picking fills the return fields and Ctx.SelType*, then hides the window.
    doubleClickItem(w->suitreeBase, cross);
    EXPECT_EQ(w->strReturnTypeNo, "11110003");
    EXPECT_EQ(w->strReturnAutoCode, "111100011111000211110003");
    EXPECT_EQ(w->strReturnTypeName, "十字螺丝");
    EXPECT_EQ(Ctx.SelTypeNo, "11110003");
    EXPECT_EQ(Ctx.SelTypeName, "十字螺丝");
    EXPECT_FALSE(w->isVisible());

    // Opened again, the tree comes from the table as it was built.
    auto again = open(&conditionDialog);
    ASSERT_EQ(again->suitreeRoot->childCount(), 1);
    EXPECT_EQ(describe(again->suitreeRoot->child(0)->child(0)->child(0)),
              "十字螺丝|11110002|11110003|十字螺丝|111100011111000211110003");
    // Making the window empties SelTypeNo, even though the pick above had just set it.
    EXPECT_EQ(Ctx.SelTypeNo, ""); // cleared when a tree window is made
}

TEST_F(TypeTreeTest, AnEmptyCodeTakesTheNextThreeDigitCode)
{
    // Of the existing codes, 001 and 003 are three digits while 1000 and ABC are ignored, so the
    // next code is 003 + 1 = 004. The key still follows the highest key, 11110004.
    insert(Db(), "11110001", "001", "甲", "0", "11110001");
    insert(Db(), "11110002", "003", "乙", "0", "11110002");
    insert(Db(), "11110003", "1000", "丙", "0", "11110003"); // not three digits
    insert(Db(), "11110004", "ABC", "丁", "0", "11110004");
    auto w = open(&mainWindow);
    ASSERT_NE(add(*w, w->suitreeRoot, "", "戊"), nullptr);
    EXPECT_EQ(rows().last(), "11110005|004|戊|0|11110005");
}

TEST_F(TypeTreeTest, ACodeAnotherCategoryHoldsIsRefusedInAnyCaseAndTheEditorStays)
{
    insert(Db(), "11110001", "abc", "甲", "0", "11110001");
    insert(Db(), "11110002", "def", "乙", "0", "11110002");
    auto w = open(&mainWindow);
    clickItem(w->suitreeBase, w->suitreeRoot);
    onModal("frmTTTypEdit", [&](QWidget* e) {
        auto* code = child<QLineEdit>(e, "suidbCode");
        typeText(code, "ABC");
        typeText(child<QLineEdit>(e, "suidnName"), "丙");
        clickButton(e, "suibtSave");
        // "ABC" matches 甲's "abc" with case ignored, and the editor stays open with what was
        // typed.
        EXPECT_EQ(prompts->texts(), QStringList{"已存在该编号！"});
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(code->text(), "ABC");
        EXPECT_EQ(child<QLineEdit>(e, "suidnName")->text(), "丙");
        typeText(code, "ghi");
        clickButton(e, "suibtSave");
    });
    // The handler above runs while this click waits on the modal editor.
    clickButton(w.get(), "suibtAdd");
    EXPECT_EQ(rows().last(), "11110003|ghi|丙|0|11110003");
    EXPECT_EQ(w->suitreeRoot->childCount(), 3);

    // Renaming: another's code is refused, its own kept.
    prompts->clear();
    clickItem(w->suitreeBase, w->suitreeRoot->child(1)); // 乙, def
    onModal("frmTTTypEdit", [&](QWidget* e) {
        auto* code = child<QLineEdit>(e, "suidbCode");
        EXPECT_EQ(code->text(), "def");
        // "Abc" is 甲's code in another case, so it is refused. "DEF" differs from 乙's own "def"
        // only in case, so it is accepted.
        typeText(code, "Abc");
        clickButton(e, "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{"已存在该编号！"});
        EXPECT_TRUE(e->isVisible());
        typeText(code, "DEF");
        typeText(child<QLineEdit>(e, "suidnName"), "乙二");
        clickButton(e, "suibtSave");
    });
    clickButton(w.get(), "suibtEdit");
    EXPECT_EQ(rows()[1], "11110002|DEF|乙二|0|11110002");
    // An empty name is refused before anything is written.
    prompts->clear();
    onModal("frmTTTypEdit", [&](QWidget* e) {
        // A name of spaces only counts as empty.
        typeText(child<QLineEdit>(e, "suidnName"), "  ");
        clickButton(e, "suibtSave");
        EXPECT_EQ(prompts->texts(), QStringList{"名称不能为空！"});
        clickButton(e, "suibtQuit");
    });
    clickButton(w.get(), "suibtEdit");
    EXPECT_EQ(rows()[1], "11110002|DEF|乙二|0|11110002");
    EXPECT_EQ(w->suitreeRoot->child(1)->text(0), "乙二");
}

TEST_F(TypeTreeTest, RenamingKeepsKeyParentAndTreeCode)
{
    insert(Db(), "11110001", "001", "五金", "0", "11110001");
    insert(Db(), "11110002", "002", "螺丝", "11110001", "1111000111110002");
    auto w = open(&mainWindow);
    // The tree is built from the table, so 螺丝 sits below 五金.
    QTreeWidgetItem* screws = w->suitreeRoot->child(0)->child(0);
    clickItem(w->suitreeBase, screws);
    onModal("frmTTTypEdit", [&](QWidget* e) {
        EXPECT_EQ(child<QLineEdit>(e, "suidnName")->text(), "螺丝");
        typeText(child<QLineEdit>(e, "suidbCode"), "LS");
        typeText(child<QLineEdit>(e, "suidnName"), "螺钉");
        clickButton(e, "suibtSave");
    });
    clickButton(w.get(), "suibtEdit");
    // Code and name change, while the key, ParentNo and AutoCode stay as they were.
    EXPECT_EQ(rows(), QStringList({"11110001|001|五金|0|11110001", "11110002|LS|螺钉|11110001|1111000111110002"}));
    EXPECT_EQ(describe(screws), "螺钉|11110001|11110002|螺钉|1111000111110002");
    EXPECT_EQ(w->strCaption, "螺钉");
    // The root is not renamed.
    clickItem(w->suitreeBase, w->suitreeRoot);
    // With the root selected, Edit does not open the editor.
    clickButton(w.get(), "suibtEdit");
    EXPECT_FALSE(w->frmTypeEdit->isVisible());
}

TEST_F(TypeTreeTest, DeletingRefusesCategoriesWithChildrenOrInUse)
{
    insert(Db(), "11110001", "001", "五金", "0", "11110001");
    insert(Db(), "11110002", "002", "螺丝", "11110001", "1111000111110002");
    insert(Db(), "11110003", "003", "电器", "0", "11110003");
    insert(Db(), "11110004", "004", "灯具", "0", "11110004");
    insert(Db(), "11110005", "005", "杂项", "0", "11110005");
    auto w = open(&mainWindow);
    QTreeWidgetItem* root = w->suitreeRoot;
    ASSERT_EQ(root->childCount(), 4);
    // After the tree was read, another workstation adds a child to 电器 and
    // a goods item takes 灯具.
    {
        // A second connection writes after the window has read the tree. Only the table then knows
        // of 开关 and of the goods item naming 灯具.
        Connection other("other");
        ASSERT_TRUE(other.open(testserver::params(dbName)));
        insert(other, "11110006", "006", "开关", "11110003", "1111000311110006");
        other.exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, GoodsTypeNo) VALUES "
                   "('1111000001', '00001', '台灯', '11110004')");
    }
    const QString children = "该结点包含下级子结点,不能删除！ ";
    const QString inUse = "该结点已产生业务关系,不能删除！ ";
    const QString ask = "确实要删除该节点吗？";
    // node is an index among the root's children, and answers are the replies queued for
    // confirmations. shown lists the prompts expected in order, and gone says whether the row is
    // deleted.
    struct Case {
        int node;
        QList<prompt::Answer> answers;
        QStringList shown;
        bool gone;
    } cases[] = {
        {0, {}, {children}, false},                          // children in the tree
        {1, {}, {children}, false},                          // a child only the table knows
        {2, {prompt::Answer::Yes}, {ask, inUse}, false},     // named by goods
        {3, {prompt::Answer::No}, {ask}, false},
        {3, {prompt::Answer::Yes}, {ask}, true},
    };
    // 五金 has a child in the tree and 电器 has one only in the table; both are refused before any
    // question. 灯具 is asked, answered Yes, then refused as in use. 杂项 is kept on No and deleted on
    // the second Yes, which leaves three children.
    for (const Case& c : cases) {
        prompts->clear();
        prompts->answers.clear();
        for (prompt::Answer a : c.answers)
            prompts->answer(a);
        QTreeWidgetItem* node = root->child(c.node);
        const QString key = NodeData(node).SonID;
        clickItem(w->suitreeBase, node);
        clickButton(w.get(), "suibtDelete");
        EXPECT_EQ(prompts->texts(), c.shown) << key.toStdString();
        // Each refusal is titled 提示; the confirmation's title is not checked.
        for (const prompt::Message& m : prompts->messages)
            if (m.text != ask)
                EXPECT_EQ(m.title, "提示");
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM JBGoodsType WHERE GoodsTypeNo = ?", {key}).toInt(), c.gone ? 0 : 1)
            << key.toStdString();
        // The node at that index still carries the key unless its row was deleted.
        EXPECT_EQ(NodeData(root->child(c.node)).SonID == key, !c.gone) << key.toStdString();
    }
    EXPECT_EQ(root->childCount(), 3);
    // The root is never deleted.
    prompts->clear();
    clickItem(w->suitreeBase, root);
    clickButton(w.get(), "suibtDelete");
    EXPECT_TRUE(prompts->messages.isEmpty());
}

TEST_F(TypeTreeTest, TwoWorkstationsAddingAtOnceGetDistinctKeysAndCodes)
{
    auto w = open(&mainWindow);
    // The other workstation is in the middle of its own save.
    std::atomic<bool> locked{false};
    // The other connection locks the table in SHARE ROW EXCLUSIVE mode inside a transaction. It
    // then inserts 11110001 and holds the lock for 400 ms before committing.
    std::thread other([&] {
        Connection c("other");
        if (!c.open(testserver::params(dbName)))
            return;
        c.begin();
        c.execScript("LOCK TABLE JBGoodsType IN SHARE ROW EXCLUSIVE MODE");
        insert(c, "11110001", "001", "甲", "0", "11110001");
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        c.commit();
    });
    // Waits until the lock is held, so the window's save starts while the other transaction is
    // still open.
    while (!locked)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QTreeWidgetItem* mine = add(*w, w->suitreeRoot, "", "乙");
    // Joined before the checks so the other transaction has committed.
    other.join();
    ASSERT_NE(mine, nullptr);
    // The window got 11110002 and code 002, following the row the other transaction committed, and
    // no error was shown.
    EXPECT_EQ(rows(), QStringList({"11110001|001|甲|0|11110001", "11110002|002|乙|0|11110002"}));
    EXPECT_EQ(NodeData(mine).SonID, "11110002");
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("\n").toStdString();
}

TEST_F(TypeTreeTest, ADoubleClickPicksOnlyInPickerModeAndNeverTheRoot)
{
    // The name is stored with trailing spaces; the picked name comes back trimmed.
    insert(Db(), "11110001", "001", "电器  ", "0", "11110001");
    Ctx.SelTypeNo = "old";
    struct Case {
        const char* how;
        QWidget* owner;
        bool picks;
    } cases[] = {
        {"from the menu", &mainWindow, false},
        {"from a dialog", &conditionDialog, true},
        {"without owner", nullptr, true},
    };
    for (const Case& c : cases) {
        auto w = open(c.owner);
        EXPECT_EQ(w->pickerMode(), c.picks) << c.how;
        EXPECT_EQ(Ctx.SelTypeNo, "") << c.how;
        // Double-clicking the root never picks and never hides the window.
        doubleClickItem(w->suitreeBase, w->suitreeRoot);
        EXPECT_TRUE(w->isVisible()) << c.how;
        EXPECT_EQ(w->strReturnTypeNo, "");
        doubleClickItem(w->suitreeBase, w->suitreeRoot->child(0));
        // Only a picker hides on a pick.
        EXPECT_EQ(w->isVisible(), !c.picks) << c.how;
        EXPECT_EQ(w->strReturnTypeNo, c.picks ? "11110001" : "") << c.how;
        EXPECT_EQ(w->strReturnTypeName, c.picks ? "电器" : "") << c.how;
        EXPECT_EQ(Ctx.SelTypeName, c.picks ? "电器" : "") << c.how;
    }
}

TEST_F(TypeTreeTest, ZeroLedOrganisationCodesKeepTheirZeros)
{
    // The leading zero must survive: keys start with 0123, not 123.
    Ctx.OrgDptNo = "0123";
    auto w = open(&mainWindow);
    QTreeWidgetItem* top = add(*w, w->suitreeRoot, "", "五金");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(add(*w, top, "", "螺丝"), nullptr);
    // 0123 + 0001 gives 01230001, and its child's tree code is 01230001 followed by 01230002.
    EXPECT_EQ(rows(), QStringList({"01230001|001|五金|0|01230001", "01230002|002|螺丝|01230001|0123000101230002"}));
    auto again = open(&mainWindow);
    EXPECT_EQ(describe(again->suitreeRoot->child(0)->child(0)), "螺丝|01230001|01230002|螺丝|0123000101230002");
    // Without an organisation code nothing is added.
    Ctx.OrgDptNo.clear();
    clickItem(again->suitreeBase, again->suitreeRoot);
    clickButton(again.get(), "suibtAdd");
    EXPECT_EQ(prompts->texts(), QStringList{"请在本单位信息中设置机构标志"});
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(TypeTreeTest, RightsFollowTheOperatorAndAPickerNeedsNoViewRight)
{
    // Registers the window as a module, so rights now apply to it.
    Db().exec("INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES ('frmTTType', '测试类别', 1)");
    insert(Db(), "11110001", "001", "五金", "0", "11110001");
    login("101", "clerk", "张三");
    auto enabled = [](TfrmTTType& w) {
        QStringList out;
        for (QPushButton* b : {w.suibtAdd, w.suibtEdit, w.suibtDelete, w.suiButton1, w.suibtQuit})
            if (b->isEnabled())
                out << b->objectName();
        return out;
    };
    {
        auto picker = open(&conditionDialog);
        // As a picker it opens without a prompt and loads the tree, with only export and quit
        // enabled.
        EXPECT_TRUE(prompts->messages.isEmpty());
        EXPECT_EQ(picker->suitreeRoot->childCount(), 1);
        EXPECT_EQ(enabled(*picker), QStringList({"suiButton1", "suibtQuit"}));
    }
    Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '101', ModuleId, 2 FROM XTModule "
              "WHERE ModuleNo = 'frmTTType'"); // add only
    {
        auto picker = open(&conditionDialog);
        // With this one right, Add is enabled too, while Edit and Delete stay off.
        EXPECT_EQ(enabled(*picker), QStringList({"suibtAdd", "suiButton1", "suibtQuit"}));
    }
    // From the menu the view right is needed.
    QPointer<TfrmTTType> menu = open(&mainWindow).release();
    EXPECT_EQ(prompts->texts(), QStringList{"对不起！您没有权限使用该功能，请与系统管理员联系!"});
    // Lets any deferred close or deletion run before the check.
    QApplication::processEvents();
    EXPECT_FALSE(menu && menu->isVisible());
    delete menu.data();
}

TEST_F(TypeTreeTest, ExportWritesTheTableToTheChosenFile)
{
    insert(Db(), "11110001", "001", "五金", "0", "11110001");
    insert(Db(), "11110002", "002", "螺丝", "11110001", "1111000111110002");
    QTemporaryDir dir;
    const QString file = dir.filePath("types.xls");
    auto w = open(&mainWindow);
    // Queues the name the save dialog returns for the next export.
    prompts->files(file);
    clickButton(w.get(), "suiButton1");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << prompts->texts().join("\n").toStdString();
    const QByteArray bytes = f.readAll();
    // The file holds the column names in lower case and the rows' values.
    for (const char* cell : {"goodstypeno", "autocode", "11110001", "1111000111110002"})
        EXPECT_TRUE(bytes.contains(cell)) << cell;
    // The save dialog cancelled: nothing more is written.
    clickButton(w.get(), "suiButton1");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"types.xls"});
    // A name typed without the extension gets it; one with it, in any case,
    // keeps it as typed.
    const std::pair<const char*, const char*> named[] = {{"typed", "typed.xls"}, {"kept.XLS", "kept.XLS"}};
    for (const auto& [typed, written] : named) {
        SCOPED_TRACE(typed);
        prompts->files(dir.filePath(typed));
        clickButton(w.get(), "suiButton1");
        EXPECT_TRUE(QFile::exists(dir.filePath(written)));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"kept.XLS", "typed.xls", "types.xls"}));
}

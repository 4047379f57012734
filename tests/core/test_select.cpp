// The picker window, driven offscreen through a picker of its own over a
// small parts table (TTPart) whose categories are goods categories.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/GridFind.h"
#include "platform/ui/DataBind.h"
#include "tests/support/CodeNameDialog.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The record dialog of a part.
class TfrmTTPartEdit : public TCodeNameDialog {
public:
    // Part dialog with object name "frmTTPartEdit", editing PartCode and PartName. Its save uses
    // the plain failure message.
    explicit TfrmTTPartEdit(QWidget* owner) : TCodeNameDialog(owner, "frmTTPartEdit", "PartCode", "PartName", false) {}
    void suibtSaveClick() override { SaveWithPattern(nullptr, "保存失败"); }
};

// Picker over TTPart. strRightModuleNo is the module whose rights govern add and edit. The code
// and name fields drive the search. The type-table fields let the category tree be built from
// JBGoodsType by number, code, name and parent.
class TfrmTTPick : public TfrmSelect {
public:
    explicit TfrmTTPick(bool withEditor = false) : TfrmSelect(nullptr, "frmTTPick")
    {
        strMDataSQL = "SQLTTPart";
        strRightModuleNo = "frmTTPartInfo";
        strCodeFieldName = "PartCode";
        strNameFieldName = "PartName";
        strTypeTableName = "JBGoodsType";
        strBTypeNo = "GoodsTypeNo";
        strBTypeCode = "GoodsTypeCode";
        strBTypeName = "GoodsTypeName";
        strParentFieldName = "ParentNo";
        if (withEditor)
            frmSRootSet = new TfrmTTPartEdit(this);
    }
    TfrmRootSet* editor() const { return frmSRootSet; }
};

// The column FromNo stands before the word "from" and the column Nowhere
// holds "where" inside a word: neither counts.
const char* const kPartSql = "select a.PartNo, a.PartCode, a.PartName, a.PartNo AS FromNo, a.CostPrice, a.SysFlag, "
                             "b.AutoCode, a.PartName AS Nowhere from TTPart a left join JBGoodsType b "
                             "on a.TypeNo = b.GoodsTypeNo WHERE %s";

class SelectTest : public AccountSetTest {
protected:
    // There are three categories: 五金 at the root with 螺丝 under it, and 电器 at the root. A01 is in
    // 五金, A02 in 螺丝 and B01 in 电器. B02 has no category and is the only system row. The field rows
    // are copied into XTSqlFieldE as well.
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Db().execScript(R"(
            CREATE TABLE TTPart (PartNo citext PRIMARY KEY, PartCode citext, PartName citext,
                TypeNo citext REFERENCES JBGoodsType, CostPrice numeric(18,6), SysFlag smallint DEFAULT 0);
            INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) VALUES
                ('11110001', '001', '五金', '0', '11110001'),
                ('11110002', '002', '螺丝', '11110001', '1111000111110002'),
                ('11110003', '003', '电器', '0', '11110003');
            INSERT INTO TTPart VALUES ('1111000001', 'A01', '扳手', '11110001', 5, 0), ('1111000002', 'A02', '螺丝钉', '11110002', 1, 0),
                ('1111000003', 'B01', '灯泡', '11110003', 3, 0), ('1111000004', 'B02', '系统件', NULL, 0, 1);
            INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag) VALUES
                ('SQLTTPart', 1, 'PartNo', '序号', 1), ('SQLTTPart', 2, 'PartCode', '编号', 0),
                ('SQLTTPart', 3, 'PartName', '名称', 0), ('SQLTTPart', 4, 'CostPrice', '成本', 0);
            INSERT INTO XTSqlFieldE SELECT * FROM XTSqlField WHERE DataNo = 'SQLTTPart';
            INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES ('frmTTPartInfo', '零件资料', 1);
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES
                ('101', 'clerk', '张三', 0), ('102', 'boss', '李四', 1);
        )");
        setSql(kPartSql);
        login("102", "boss", "李四");
        // Part keys begin with this code, and the add test expects the next key to be 1111000005.
        Ctx.OrgDptNo = "1111";
    }
    void setSql(const QString& sql)
    {
        // Each call deletes and reinserts, so repeated calls replace the text. Binding the SQL as
        // a parameter keeps its quotes and %s intact.
        for (const char* table : {"XTSqlData", "XTSqlDataE"}) {
            Db().exec(QString("DELETE FROM %1 WHERE DataNo = 'SQLTTPart'").arg(table));
            Db().exec(QString("INSERT INTO %1 (DataNo, Name, DataType, DataSql) VALUES ('SQLTTPart', '零件', '资料选择', ?)")
                          .arg(table),
                      {sql});
        }
    }
    void login(const char* no, const char* code, const char* name)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
        Ctx.CurUserName = QString::fromUtf8(name);
    }
    void grant(const char* user, const char* right)
    {
        // The right row is chosen by AsRightName, for example "bEdit".
        Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT ?, m.ModuleId, r.RightTypeNo "
                  "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = 'frmTTPartInfo' AND r.AsRightName = ?",
                  {user, right});
    }
    std::unique_ptr<TfrmTTPick> open(const QString& code = {}, const QString& name = {}, const QString& where = {},
                                     bool withEditor = false)
    {
        auto w = std::make_unique<TfrmTTPick>(withEditor);
        // The caller's values must be set before show, because the first search runs when the
        // picker is shown. Making it the active window lets key presses reach it.
        w->strCodeFieldValue = code;
        w->strNameFieldValue = name;
        w->strWhereSelect = where;
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // Codes of the listed rows, in order.
    static QStringList codes(const TfrmSelect& w)
    {
        QStringList out;
        const DataSet& d = *w.dtsSelect;
        if (d.active())
            for (int r = 0; r < d.recordCount(); ++r)
                out << d.valueAt(r, d.fieldIndex("PartCode")).toString();
        return out;
    }
    static QStringList children(QTreeWidgetItem* node)
    {
        QStringList out;
        for (int i = 0; i < node->childCount(); ++i)
            out << node->child(i)->text(0);
        return out;
    }
};

} // namespace

TEST_F(SelectTest, TheCallersValuesAreTheFirstSearch)
{
    const QString all = "A01|A02|B01|B02";
    struct Case {
        const char *code, *name, *box;
        int kind;
        const char* rows;
    } cases[] = {
        {"", "", "", 0, "A01|A02|B01|B02"},
        {"a0", "", "a0", 0, "A01|A02"},   // case ignored
        {"", "螺丝", "螺丝", 1, "A02"},
        {"灯", "灯", "灯", 0, "B01"},     // code or name
        {"B0", "扳", "B0", 0, "A01|B01|B02"},
        {"zz", "zz", "zz", 0, ""},
    };
    // When both a code and a name are given, the first search matches the code value against codes
    // or the name value against names. For "B0"/"扳", A01 matches by name and B01 and B02 by code.
    // The box shows the code and the kind stays on code. With only a name, the box shows the name
    // and the kind switches to name.
    for (const Case& c : cases) {
        auto w = open(c.code, c.name);
        EXPECT_EQ(codes(*w).join("|"), c.rows) << c.code << "/" << c.name;
        EXPECT_EQ(w->suiCodeWhere->text(), c.box);
        EXPECT_EQ(w->suicmbSelectType->currentIndex(), c.kind);
        EXPECT_EQ(w->suicmbSelectType->currentText(), c.kind == 0 ? "按编号查询" : "按名称查询");
        // blnSelect stays false until a row is chosen.
        EXPECT_FALSE(w->blnSelect);
        // The first search is not kept: an empty search lists every row again.
        typeText(w->suiCodeWhere, "");
        clickButton(w.get(), "siobtQuery");
        EXPECT_EQ(codes(*w).join("|"), all);
    }
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("\n").toStdString();
}

TEST_F(SelectTest, SearchByKindWithTheButtonOrEnterInTheBoxOfTheChineseBuild)
{
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        auto w = open();
        EXPECT_EQ(w->strTableKey, "PartNo"); // from the stored columns
        // The spaces are dropped and case is ignored, so " b " gives the two B codes.
        typeText(w->suiCodeWhere, " b ");
        clickButton(w.get(), "siobtQuery");
        EXPECT_EQ(codes(*w), QStringList({"B01", "B02"}));
        choose(w->suicmbSelectType, english ? "Query by name" : "按名称查询");
        typeText(w->suiCodeWhere, "螺");
        pressKey(w->suiCodeWhere, Qt::Key_Return);
        // Enter searches in the Chinese build; in the English one it does
        // nothing (the list stays, the picker stays open) until the button.
        EXPECT_EQ(codes(*w), english ? QStringList({"B01", "B02"}) : QStringList{"A02"}) << english;
        EXPECT_TRUE(w->isVisible());
        // Focus stays in the search box after the search.
        EXPECT_EQ(QApplication::focusWidget(), w->suiCodeWhere);
        if (english) {
            clickButton(w.get(), "siobtQuery");
            EXPECT_EQ(codes(*w), QStringList{"A02"});
        }
        // Wildcards typed are looked for as they stand.
        choose(w->suicmbSelectType, english ? "Query by code" : "按编号查询");
        // As LIKE wildcards, "_0" would match every code. No rows means the underscore is matched
        // literally.
        typeText(w->suiCodeWhere, "_0");
        clickButton(w.get(), "siobtQuery");
        EXPECT_TRUE(codes(*w).isEmpty());
    }
}

TEST_F(SelectTest, TheConditionFillsThePlaceholderAndWhereIsAddedOnlyWhenMissing)
{
    struct Case {
        QString sql, where, selectSql;
        const char* rows;
    } cases[] = {
        {kPartSql, "", QString(kPartSql).replace("%s", "( 1=1)"), "A01|A02|B01|B02"},
        {kPartSql, "coalesce(a.SysFlag,0)=0", QString(kPartSql).replace("%s", "(coalesce(a.SysFlag,0)=0)"),
         "A01|A02|B01"},
        {"select a.PartNo, a.PartCode, a.PartName AS Nowhere, a.PartName from TTPart a",
         "", "select a.PartNo, a.PartCode, a.PartName AS Nowhere, a.PartName from TTPart a where 1=1 ",
         "A01|A02|B01|B02"},
        {"select a.* from TTPart a wHeRe a.PartCode <> 'A02' and %s", "a.SysFlag=1",
         "select a.* from TTPart a wHeRe a.PartCode <> 'A02' and (a.SysFlag=1)", "B02"},
    };
    for (const Case& c : cases) {
        setSql(c.sql);
        auto w = open("", "", c.where);
        EXPECT_EQ(w->strSelectSQL, c.selectSql);
        EXPECT_EQ(codes(*w).join("|"), c.rows) << c.sql.toStdString();
        // Every listed code contains "0", so a search keeping the condition returns exactly the
        // same rows.
        typeText(w->suiCodeWhere, "0");
        clickButton(w.get(), "siobtQuery");
        EXPECT_EQ(codes(*w).join("|"), c.rows) << "search on " << c.sql.toStdString();
    }
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("\n").toStdString();
}

TEST_F(SelectTest, AListThatCannotOpenSaysWhyAndTheWindowStays)
{
    auto w = open();
    // The search runs against this column, which the text does not have, so the list fails to
    // open.
    w->strCodeFieldName = "Nowhere2"; // not a column of the text
    clickButton(w.get(), "siobtQuery");
    ASSERT_EQ(prompts->messages.size(), 1);
    EXPECT_TRUE(prompts->texts()[0].startsWith("打开数据失败！原因："));
    // The error text names the missing column in lower case.
    EXPECT_TRUE(prompts->texts()[0].contains("nowhere2")) << prompts->texts()[0].toStdString();
    EXPECT_TRUE(w->isVisible());
    // With nothing listed, select chooses nothing and the window stays open.
    clickButton(w.get(), "suibtSelect"); // nothing listed, nothing chosen
    EXPECT_FALSE(w->blnSelect);
    EXPECT_TRUE(w->isVisible());
    // A search on a good column opens the list again.
    w->strCodeFieldName = "PartCode";
    clickButton(w.get(), "siobtQuery");
    EXPECT_EQ(codes(*w).size(), 4);
}

TEST_F(SelectTest, TheRootListsAllAndANodeItsCategoryWithAllBelow)
{
    auto w = open();
    EXPECT_TRUE(w->suiTreeSelect->isVisible());
    ASSERT_EQ(w->suiTreeSelect->topLevelItemCount(), 1);
    // The root holds the top categories in order. 螺丝 sits under 五金, which is shown expanded.
    EXPECT_EQ(children(w->suiTreeRoot), QStringList({"五金", "电器"}));
    QTreeWidgetItem* hardware = w->suiTreeRoot->child(0);
    EXPECT_EQ(children(hardware), QStringList{"螺丝"});
    EXPECT_TRUE(hardware->isExpanded());
    // The node data keeps the parent's number, the category's own number, its caption and its
    // AutoCode.
    const TNodeData screws = NodeData(hardware->child(0));
    EXPECT_EQ(screws.ParentID, "11110001");
    EXPECT_EQ(screws.SonID, "11110002");
    EXPECT_EQ(screws.Soncaption, "螺丝");
    EXPECT_EQ(screws.AutoValue, "1111000111110002");

    typeText(w->suiCodeWhere, "B"); // the tree does not apply the search text
    auto click = [&](QTreeWidgetItem* node) { clickItem(w->suiTreeSelect, node); };
    // A category lists its own parts and those of categories below it, so 五金 gives A01 and A02.
    // Only the root also lists B02, which has no category.
    click(hardware);
    EXPECT_EQ(codes(*w), QStringList({"A01", "A02"}));
    click(hardware->child(0));
    EXPECT_EQ(codes(*w), QStringList{"A02"});
    click(w->suiTreeRoot);
    EXPECT_EQ(codes(*w), QStringList({"A01", "A02", "B01", "B02"}));
    // A known category number selects its node and lists its parts. An unknown one returns false
    // and leaves the list as it was.
    EXPECT_TRUE(w->selectTypeNode("11110003"));
    EXPECT_EQ(w->suiTreeSelect->currentItem()->text(0), "电器");
    EXPECT_EQ(codes(*w), QStringList{"B01"});
    EXPECT_FALSE(w->selectTypeNode("99990001"));
    EXPECT_EQ(codes(*w), QStringList{"B01"});

    // A picker without a category table shows no tree.
    auto plain = std::make_unique<TfrmTTPick>();
    // Clearing the table name before show leaves the tree hidden and empty, because the tree is
    // built when the picker is shown.
    plain->strTypeTableName.clear();
    plain->show();
    EXPECT_FALSE(plain->suiTreeSelect->isVisible());
    EXPECT_EQ(plain->suiTreeRoot->childCount(), 0);
}

TEST_F(SelectTest, ChoosingTakesTheCurrentRowAndAnEmptyListChoosesNothing)
{
    struct Case {
        const char* how;
        std::function<void(TfrmSelect*)> act;
        const char *key, *code, *name;
    } cases[] = {
        {"double click", [](TfrmSelect* w) { doubleClickRow(w->dbgSelect, 1); }, "1111000002", "A02", "螺丝钉"},
        {"Enter",
         [](TfrmSelect* w) {
             clickRow(w->dbgSelect, 2);
             pressKey(w->dbgSelect, Qt::Key_Return);
         },
         "1111000003", "B01", "灯泡"},
        {"选择",
         [](TfrmSelect* w) {
             clickRow(w->dbgSelect, 3);
             clickButton(w, "suibtSelect");
         },
         "1111000004", "B02", "系统件"},
    };
    for (const Case& c : cases) {
        TfrmTTPick w;
        // The handler runs once exec has made the picker modal, and receives the picker itself.
        // Row indices are 0-based in the order A01, A02, B01, B02.
        whenModal([&](QWidget* m) {
            QApplication::setActiveWindow(m);
            c.act(static_cast<TfrmSelect*>(m));
        });
        w.exec();
        EXPECT_TRUE(w.blnSelect) << c.how;
        EXPECT_EQ(w.returnKeyValue, c.key) << c.how;
        EXPECT_EQ(w.returnCodeValue, c.code) << c.how;
        EXPECT_EQ(w.returnNameValue, c.name) << c.how;
        // Choosing a row closes the picker, which ends exec.
        EXPECT_FALSE(w.isVisible());
    }
    // "zz" matches nothing. Select, a click and Enter on the empty grid all leave blnSelect false
    // and the window open, and quit hides it without choosing.
    auto w = open("zz");
    ASSERT_TRUE(w->dtsSelect->isEmpty());
    clickButton(w.get(), "suibtSelect");
    click(w->dbgSelect->viewport());
    pressKey(w->dbgSelect, Qt::Key_Return);
    EXPECT_FALSE(w->blnSelect);
    EXPECT_EQ(w->returnKeyValue, "");
    EXPECT_TRUE(w->isVisible());
    clickButton(w.get(), "suibtQuit");
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->blnSelect);
}

TEST_F(SelectTest, AddAndEditAskForRightsTheOrganisationCodeAndSpareSystemRows)
{
    // No view right is needed: the clerk, who holds none, gets the list.
    login("101", "clerk", "张三");
    auto w = open("", "", "", true);
    EXPECT_EQ(codes(*w).size(), 4);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(prompts->messages.isEmpty());
    int shown = 0;
    // Counts saves through the dialog. It stays 0 here because no dialog ever saves.
    QObject::connect(w->editor(), &TfrmRoot::recordSaved, [&] { ++shown; });

    clickButton(w.get(), "suibtAdd");
    clickButton(w.get(), "suibtEdit");
    // Add and edit are each refused once with the same message, before the dialog opens.
    EXPECT_EQ(prompts->texts(), QStringList(2, "对不起，你没有权限使用该功能！"));
    EXPECT_FALSE(w->editor()->isVisible());

    // With the edit right granted, B02 is still refused because it is a system row, with the title
    // "错误！".
    grant("101", "bEdit");
    prompts->clear();
    clickRowWith(w->dbgSelect, "PartNo", "1111000004");
    clickButton(w.get(), "suibtEdit");
    EXPECT_EQ(prompts->texts(), QStringList{"系统默认，不能修改"});
    EXPECT_EQ(prompts->messages[0].title, "错误！");

    login("102", "boss", "李四");
    // The system user has the rights, but a cleared organisation code stops add with its own
    // prompt.
    Ctx.OrgDptNo.clear();
    prompts->clear();
    clickButton(w.get(), "suibtAdd");
    EXPECT_EQ(prompts->texts(), QStringList{"请在本单位信息中设置机构标志号！"});
    EXPECT_EQ(shown, 0);
}

TEST_F(SelectTest, AfterAddOrEditTheListIsReadAgainOnTheRow)
{
    // The condition shuts out B02, the system row.
    auto w = open("", "", "coalesce(a.SysFlag,0)=0", true);
    TfrmRootSet* dlg = w->editor();
    clickRowWith(w->dbgSelect, "PartNo", "1111000003");
    onModal("frmTTPartEdit", [&](QWidget*) {
        // The dialog receives the table name, the key field from the stored columns, the current
        // row's key, edit mode 2 and the picker's built SQL.
        EXPECT_EQ(dlg->strTableName, "TTPart");
        EXPECT_EQ(dlg->strTableKey, "PartNo");
        EXPECT_EQ(dlg->strKeyValue, "1111000003");
        EXPECT_EQ(dlg->intEdit, 2);
        EXPECT_EQ(dlg->strBaseSQL, w->strSelectSQL);
        auto* name = child<QLineEdit>(dlg, "edtName");
        EXPECT_EQ(name->text(), "灯泡");
        typeText(name, "节能灯泡");
        clickButton(dlg, "suibtSave");
    });
    clickButton(w.get(), "suibtEdit");
    EXPECT_FALSE(dlg->isVisible());
    // The change is saved, and the list is read again with the edited row still current.
    EXPECT_EQ(Db().scalar("SELECT PartName FROM TTPart WHERE PartNo = '1111000003'").toString(), "节能灯泡");
    EXPECT_EQ(w->dtsSelect->value("PartNo").toString(), "1111000003");
    EXPECT_EQ(w->dtsSelect->value("PartName").toString(), "节能灯泡");

    onModal("frmTTPartEdit", [&](QWidget*) {
        // Add opens with mode 1 and no key.
        EXPECT_EQ(dlg->intEdit, 1);
        EXPECT_EQ(dlg->strKeyValue, "");
        typeText(child<QLineEdit>(dlg, "edtCode"), "C01");
        typeText(child<QLineEdit>(dlg, "edtName"), "新件");
        clickButton(dlg, "suibtSave");
    });
    clickButton(w.get(), "suibtAdd");
    const QString added = Db().scalar("SELECT PartNo FROM TTPart WHERE PartCode = 'C01'").toString();
    // The new key follows 1111000004. The reread list shows C01, keeps B02 out under the
    // condition, and stays on the new row.
    EXPECT_EQ(added, "1111000005");
    EXPECT_EQ(w->dtsSelect->value("PartNo").toString(), added);
    EXPECT_EQ(codes(*w), QStringList({"A01", "A02", "B01", "C01"}));
    // Each save prompts once, so two saves give two prompts.
    EXPECT_EQ(prompts->texts(), QStringList({"保存成功", "保存成功"}));
}

TEST_F(SelectTest, CostPricesShowOnlyWithTheirRight)
{
    // The module row is inserted unless it already exists.
    Db().exec("INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES ('CostPriceView', '查看成本价', 1) "
              "ON CONFLICT DO NOTHING");
    for (bool boss : {true, false}) {
        if (boss)
            login("102", "boss", "李四");
        else
            login("101", "clerk", "张三");
        auto w = open("A01");
        const Field& cost = w->dtsSelect->fieldByName("CostPrice");
        // The system user sees the cost 5. The clerk, who has no grants, sees the field masked as
        // "******".
        EXPECT_EQ(cost.masked(), !boss);
        EXPECT_EQ(cost.displayText(), boss ? "5" : "******");
    }
}

TEST_F(SelectTest, CtrlFInTheGridFindsTheNextRowWithTheText)
{
    auto w = open();
    clickRow(w->dbgSelect, 0);
    // The field list starts with all columns. Searching "灯" from row 0 finds B01 by its name 灯泡.
    // "a0" then searches from the row after B01, wraps past the end to A01 (case ignored), and
    // next finds A02. Limited to 名称, neither "a0" nor "无此" is found, and the row stays on A02.
    onModal("dlgGridFind", [&](QWidget* m) {
        auto* dlg = static_cast<GridFindDialog*>(m);
        EXPECT_EQ(dlg->cmbFindField->itemText(0), "所有列");
        typeText(dlg->edtFindText, "灯");
        clickButton(dlg, "btnFindNext");
        EXPECT_EQ(w->dtsSelect->value("PartNo").toString(), "1111000003");
        typeText(dlg->edtFindText, "a0"); // from the row after, round past the end
        clickButton(dlg, "btnFindNext");
        EXPECT_EQ(w->dtsSelect->value("PartNo").toString(), "1111000001");
        clickButton(dlg, "btnFindNext");
        EXPECT_EQ(w->dtsSelect->value("PartNo").toString(), "1111000002");
        choose(dlg->cmbFindField, "名称"); // one column only
        typeText(dlg->edtFindText, "a0");
        clickButton(dlg, "btnFindNext");
        typeText(dlg->edtFindText, "无此");
        clickButton(dlg, "btnFindNext");
        EXPECT_EQ(w->dtsSelect->value("PartNo").toString(), "1111000002");
        clickButton(dlg, "btnClose");
    });
    pressKey(w->dbgSelect, Qt::Key_F, Qt::ControlModifier);
    // Both not-found prompts appear, and the picker stays open after the find dialog closes.
    EXPECT_EQ(prompts->texts(), QStringList({"没有找到 \"a0\"", "没有找到 \"无此\""}));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(SelectTest, TheLayoutIsSavedFromBothMenus)
{
    auto w = open();
    QStringList detail, print;
    for (QAction* a : w->suiDetailMenu->actions())
        detail << a->text();
    for (QAction* a : w->suiPrintMenu->actions())
        print << a->text();
    // The detail menu offers both items, while the print menu offers only the layout save.
    EXPECT_EQ(detail, QStringList({"保存界面", "修改模块列"}));
    EXPECT_EQ(print, QStringList{"保存界面"});
    // The picker has no print button: the grid's menu is where a user saves it.
    resizeTitle(w->dbgSelect->horizontalHeader(), w->dbgSelect->findColumn("PartName"), 222);
    contextMenu(w->dbgSelect->viewport(), "保存界面");
    EXPECT_EQ(Db().scalar("SELECT ClientWidth FROM XTSqlField WHERE DataNo = 'SQLTTPart' AND SqFieldName = 'PartName'")
                  .toInt(),
              222);
}

// Bills of materials over the real server: the structure through Expand
// (quantities multiplied down, bounded by a stored cycle, each session its
// own rows), the tree window, the editor's save (cycles refused, all or
// nothing, the edit right, two workstations on one parent) and the
// where-used query.
#include "production/bom/BomWindows.h"
#include "tests/reports/QueryWindowTest.h"
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "production/bom/BomRules.h"
#include "records/masterdata/GoodsEdit.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingTable.h"
#include "tests/support/TestServer.h"
#include "tests/support/UnAuditRace.h"
#include <QMenu>
#include <QTreeWidget>

namespace {

class BomTest : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        // A lamp of 2 heads and a cable; a head of 3 screws and a bulb.
        Db().execScript(R"(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CostPrice, StopFlag, CombineFlag) VALUES
                ('1001', 'P01', '台灯', 'T1', '台', 30, 0, 1), ('1002', 'H01', '灯头', 'H', '个', 5, 0, 1),
                ('1003', 'C01', '电线', '1m', '根', 2, 0, 1), ('1004', 'S01', '螺丝', 'M3', '个', 0.1, 0, 1),
                ('1005', 'B01', '灯泡', 'E27', '只', 3, 0, 1), ('1006', 'X01', '开关', 'K', '个', 1, 0, 1);
            INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) VALUES
                ('1001', '1002', 2, 0), ('1001', '1003', 1, 5), ('1002', '1004', 3, 0), ('1002', '1005', 1, 0);
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', '01', '总仓', 0), ('S2', '02', '门市', 0);
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES
                ('S1', '1002', 4, 5, 20), ('S2', '1002', 6, 6, 36);
        )");
    }
    struct Row {
        int level;
        QString code, l;
        double total;
        bool operator==(const Row&) const = default;
    };
    static std::vector<Row> expand(Connection& c, const QString& code = {}, const QString& name = {})
    {
        std::vector<Row> out;
        DbResult r = c.select("SELECT Level, GoodsCode, L, TotalQuantity FROM Expand(?, ?) ORDER BY Serial", {code, name});
        while (r.next())
            out.push_back({r.value(0).toInt(), r.value(1).toString(), r.value(2).toString(), r.value(3).toDouble()});
        return out;
    }
    // The editor's save of parent's list as the one component of qty, on
    // the calling thread's session.
    static QString saveOne(const char* parent, const char* component, double qty)
    {
        DataSet rows;
        rows.createDataSet({{"CGoodsNo"}, {"Quantity", FieldType::Float}, {"LoseRate", FieldType::Float}});
        rows.append();
        rows.setValue("CGoodsNo", component);
        rows.setValue("Quantity", qty);
        rows.post();
        return bom::Save(Db(), parent, rows);
    }
    static QStringList components(const QString& parent)
    {
        QStringList out;
        DbResult r = Db().select("SELECT g.GoodsCode || ':' || trim_scale(c.Quantity) FROM JBGoodsCombine c "
                                 "JOIN JBGoods g ON g.GoodsNo = c.CGoodsNo WHERE c.GoodsNo = ? ORDER BY g.GoodsCode",
                                 {parent});
        while (r.next())
            out << r.value(0).toString();
        return out;
    }
    static QStringList cells(const DataSet& rows, const char* field)
    {
        QStringList out;
        for (int row = 0; row < rows.recordCount(); ++row)
            out << rows.valueAt(row, rows.fieldIndex(field)).toString();
        return out;
    }
    static QTreeWidgetItem* node(QTreeWidget* tree, const QString& text)
    {
        const auto found = tree->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Opens the editor of the tree node starting with text; fn acts in it.
    void edit(TfrmSCBom* w, const QString& text, std::function<void(TfrmSetBom*)> fn)
    {
        QTreeWidgetItem* item = node(w->suitreeBase, text);
        ASSERT_NE(item, nullptr) << text.toStdString();
        clickItem(w->suitreeBase, item);
        bool shown = false;
        onModal("frmSetBom", [&](QWidget* d) {
            shown = true;
            fn(qobject_cast<TfrmSetBom*>(d));
        });
        click(w->suiButton1);
        EXPECT_TRUE(shown);
    }
    // "删除行" from the menu of row's line.
    static void deleteRow(TfrmSetBom* d, int row)
    {
        clickRow(d->dbgCombine, row);
        const QPoint at = d->dbgCombine->visualRect(d->dbgCombine->model()->index(row, 1)).center();
        contextMenu(d->dbgCombine->viewport(), "删除行", at);
    }
    // The goods dialog of key, opened for editing as the goods list opens it.
    static std::unique_ptr<TfrmGoodsEdit> goodsDialog(QWidget& owner, const QString& key)
    {
        auto dialog = std::make_unique<TfrmGoodsEdit>(&owner);
        QString sql;
        GetDataSQL("SQLGoods", sql);
        dialog->strTableName = "JBGoods";
        dialog->strTableKey = "GoodsNo";
        dialog->strBaseSQL = FormatSQL(sql, "1=1");
        dialog->strKeyValue = key;
        dialog->intEdit = 2;
        dialog->show();
        return dialog;
    }
    // Picks the goods of code in the picker a double click on the blank
    // row's code opens.
    static void addComponent(TfrmSetBom* d, const QString& code)
    {
        onModal("frmSelectGoods", [code](QWidget* p) {
            auto* picker = qobject_cast<TfrmSelect*>(p);
            ASSERT_NE(picker, nullptr);
            clickRowWith(picker->dbgSelect, "GoodsCode", code);
            clickButton(picker, "suibtSelect");
        });
        DataSet& rows = *d->dtsCombine;
        int blank = -1;
        for (int r = 0; r < rows.recordCount(); ++r)
            if (rows.valueAt(r, rows.fieldIndex("CGoodsNo")).toString().isEmpty())
                blank = r;
        ASSERT_GE(blank, 0) << "no blank row";
        doubleClickRow(d->dbgCombine, blank);
    }
};

} // namespace

// Three levels with quantities multiplied down; every parent stands at the
// top with its whole structure, a component that has components again
// under each parent.
TEST_F(BomTest, ExpandMultipliesDownThroughEveryLevel)
{
    const std::vector<Row> all = expand(Db());
    const std::vector<Row> expected = {{0, "H01", "00", 1}, {1, "B01", "1", 1},   {1, "S01", "2", 3},
                                       {0, "P01", "03", 1}, {1, "C01", "1", 1},   {1, "H01", "2", 2},
                                       {2, "B01", "1", 2},  {2, "S01", "2", 6}};
    EXPECT_EQ(all, expected);
    // The filters contain, case and wildcards taken as they are.
    EXPECT_EQ(expand(Db(), "p0").size(), 5u);
    EXPECT_EQ(expand(Db(), "", "灯头").size(), 3u);
    EXPECT_TRUE(expand(Db(), "%").empty());
}

// A cycle stored behind the save check's back ends the walk at the goods
// met again; the tree is bounded.
TEST_F(BomTest, AStoredCycleEndsWithABoundedTree)
{
    Db().exec("INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity) VALUES ('1004', '1001', 1)");
    DbResult r = Db().select("SELECT count(*), sum(Cycle) FROM Expand('', '')");
    ASSERT_TRUE(r.next());
    EXPECT_LT(r.value(0).toInt(), 40);
    EXPECT_GT(r.value(1).toInt(), 0);
    auto* w = open<TfrmSCBom>("frmSCBom");
    ASSERT_NE(w, nullptr);
    EXPECT_GT(w->intTreeIndex, 0);
    EXPECT_LT(w->intTreeIndex, 40);
}

// Two sessions expanding at once each get their own rows.
TEST_F(BomTest, TwoSessionsExpandIndependently)
{
    Connection other("other");
    ASSERT_TRUE(other.open(testserver::params(dbName)));
    other.begin();
    const auto lamp = expand(other, "P01");
    Db().begin();
    const auto head = expand(Db(), "H01");
    EXPECT_EQ(expand(other, "P01"), lamp);
    Db().commit();
    other.commit();
    EXPECT_EQ(lamp.size(), 5u);
    EXPECT_EQ(head.size(), 3u);
}

// The tree and the chosen goods' details: its stock over every warehouse.
TEST_F(BomTest, TreeShowsTheStructureAndTheDetails)
{
    auto* w = open<TfrmSCBom>("frmSCBom");
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->suitreeBase->topLevelItemCount(), 2);
    QTreeWidgetItem* lamp = w->suitreeBase->topLevelItem(1);
    EXPECT_EQ(lamp->text(0), "台灯  T1");
    ASSERT_EQ(lamp->childCount(), 2);
    EXPECT_EQ(lamp->child(1)->text(0), "灯头 H  2 个");
    EXPECT_EQ(lamp->child(1)->childCount(), 2);
    clickItem(w->suitreeBase, lamp->child(1));
    EXPECT_EQ(w->lblCode->text(), "H01");
    EXPECT_EQ(w->lblStock->text(), "10");
    EXPECT_EQ(w->lblCQuantity->text(), "2");
    screenShot(w, "frmSCBom");
    // A leaf has nothing to edit.
    clickItem(w->suitreeBase, lamp->child(0));
    click(w->suiButton1);
    EXPECT_EQ(prompts->texts().value(0), "该商品不包含物料，不能进行物料清单维护");
    // The filters narrow the parents.
    setText(w, "suiEdtGoodsName", "台");
    click(w->suiBtQuery);
    EXPECT_EQ(w->suitreeBase->topLevelItemCount(), 1);
}

// The editor: rows changed, deleted and added, saved whole; cancel writes
// nothing.
TEST_F(BomTest, EditorSavesTheWholeListOrNothing)
{
    auto* w = open<TfrmSCBom>("frmSCBom");
    ASSERT_NE(w, nullptr);
    edit(w, "台灯", [](TfrmSetBom* d) {
        EXPECT_EQ(d->lblCode->text(), "编号：P01");
        typeCell(d->dbgCombine, 0, "Quantity", "4"); // the cable
        deleteRow(d, 1);
        addComponent(d, "X01");
        clickButton(d, "suibtCancel");
    });
    EXPECT_EQ(components("1001"), QStringList({"C01:1", "H01:2"}));
    edit(w, "台灯", [this](TfrmSetBom* d) {
        typeCell(d->dbgCombine, 0, "Quantity", "4");
        deleteRow(d, 1);
        addComponent(d, "X01");
        screenShot(d, "frmSetBom");
        // A goods listed twice is refused and its row removed.
        addComponent(d, "C01");
        EXPECT_EQ(prompts->texts().value(0), "商品电线 已存在！");
        clickButton(d, "suibtOK");
        EXPECT_TRUE(d->blnOK);
    });
    EXPECT_EQ(components("1001"), QStringList({"C01:4", "X01:1"}));
    // The tree was read again.
    EXPECT_EQ(node(w->suitreeBase, "台灯")->childCount(), 2);
}

// An existing list opened for editing ends with a blank row: a code or a
// name typed into it adds that component and leaves the next blank row;
// a text that names no goods opens the picker with it, restricted to goods
// that can be assembled. Both builds.
TEST_F(BomTest, TypingIntoTheBlankRowAddsAComponent)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        Db().exec("UPDATE JBGoods SET CombineFlag = 0 WHERE GoodsNo = '1004'"); // screws: not offered
        auto* w = open<TfrmSCBom>("frmSCBom");
        ASSERT_NE(w, nullptr);
        edit(w, "台灯", [&](TfrmSetBom* d) {
            DataSet& rows = *d->dtsCombine;
            const auto last = [&rows](const char* field) {
                return rows.valueAt(rows.recordCount() - 1, rows.fieldIndex(field)).toString();
            };
            ASSERT_EQ(rows.recordCount(), 3);
            EXPECT_EQ(last("CGoodsNo"), "");
            ASSERT_TRUE(typeCell(d->dbgCombine, 2, "GoodsCode", "X01"));
            ASSERT_EQ(rows.recordCount(), 4);
            EXPECT_EQ(rows.valueAt(2, rows.fieldIndex("GoodsName")).toString(), "开关");
            EXPECT_EQ(last("CGoodsNo"), "");
            ASSERT_TRUE(typeCell(d->dbgCombine, 3, "GoodsCode", "灯泡"));
            EXPECT_EQ(rows.valueAt(3, rows.fieldIndex("CGoodsNo")).toString(), "1005");
            QStringList offered;
            QString where;
            onModal("frmSelectGoods", [&](QWidget* p) {
                auto* picker = qobject_cast<TfrmSelect*>(p);
                ASSERT_NE(picker, nullptr);
                where = picker->strWhereSelect;
                p->close();
            });
            ASSERT_TRUE(typeCell(d->dbgCombine, 4, "GoodsCode", "S0"));
            EXPECT_EQ(where.simplified(), "CombineFlag=1");
            screenShot(d, english ? "frmSetBom_en" : "frmSetBom_zh");
            typeCell(d->dbgCombine, 4, "GoodsCode", "");
            clickButton(d, "suibtOK");
            EXPECT_TRUE(d->blnOK);
        });
        EXPECT_EQ(components("1001"), QStringList({"B01:1", "C01:1", "H01:2", "X01:1"}));
        Db().exec("DELETE FROM JBGoodsCombine WHERE GoodsNo = '1001' AND CGoodsNo IN ('1005', '1006')");
        w->close();
    }
    Build::setEnglish(false);
}

// A component that contains the parent, directly or further down, is
// refused by name; an insert that fails keeps the old list whole.
TEST_F(BomTest, CyclesAndFailuresKeepTheOldList)
{
    auto* w = open<TfrmSCBom>("frmSCBom");
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* parent;
        const char* add;
        const char* message;
    } cases[] = {{"灯头", "H01", "商品灯头 包含本商品，不能作为它的物料！"},
                 {"灯头", "P01", "商品台灯 包含本商品，不能作为它的物料！"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.add);
        prompts->clear();
        edit(w, c.parent, [&](TfrmSetBom* d) {
            addComponent(d, c.add);
            clickButton(d, "suibtOK");
            EXPECT_FALSE(d->blnOK);
            clickButton(d, "suibtCancel");
        });
        EXPECT_TRUE(prompts->texts().contains(c.message)) << prompts->texts().join('\n').toStdString();
        EXPECT_EQ(components("1002"), QStringList({"B01:1", "S01:3"}));
    }
    // A quantity of 0 fails the insert after the delete: rolled back whole.
    prompts->clear();
    edit(w, "灯头", [&](TfrmSetBom* d) {
        typeCell(d->dbgCombine, 0, "Quantity", "0");
        clickButton(d, "suibtOK");
        EXPECT_FALSE(d->blnOK);
        clickButton(d, "suibtCancel");
    });
    EXPECT_TRUE(prompts->texts().value(0).startsWith("保存失败，原因：")) << prompts->texts().join('\n').toStdString();
    EXPECT_EQ(components("1002"), QStringList({"B01:1", "S01:3"}));
}

// Viewing the tree is not the right to change it.
TEST_F(BomTest, SavingNeedsTheEditRight)
{
    loginClerk(4250);
    auto* w = open<TfrmSCBom>("frmSCBom");
    ASSERT_NE(w, nullptr);
    edit(w, "灯头", [](TfrmSetBom* d) {
        typeCell(d->dbgCombine, 0, "Quantity", "7");
        clickButton(d, "suibtOK");
        EXPECT_FALSE(d->blnOK);
        clickButton(d, "suibtCancel");
    });
    EXPECT_EQ(prompts->texts().value(0), "对不起，你没有权限使用该功能！");
    EXPECT_EQ(components("1002"), QStringList({"B01:1", "S01:3"}));
}

// Two workstations saving the same parent: the second waits for the first
// and the parent ends with the second's list whole, never a mix.
TEST_F(BomTest, TwoWorkstationsSavingOneParent)
{
    OtherSession first(dbName, [](Connection& c) {
        c.scalar("SELECT P_SaveBom('1002', '[{\"goods\":\"1006\",\"qty\":2},{\"goods\":\"1004\",\"qty\":1}]')");
    });
    const QString refused = saveOne("1002", "1005", 5);
    first.release();
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_EQ(components("1002"), QStringList({"B01:5"}));
}

// Where each component is used, up through every level.
TEST_F(BomTest, WhereUsedFromAComponentUp)
{
    auto* w = open("frmSCCBOM");
    ASSERT_NE(w, nullptr);
    setText(w, "suiEdtGoodsCode", "S01");
    click(w->suiBtQuery);
    EXPECT_EQ(column(w, "ParentCode"), QStringList({"H01", "P01"}));
    EXPECT_EQ(column(w, "Level"), QStringList({"1", "2"}));
    EXPECT_EQ(column(w, "Quantity"), QStringList({"3", "6"}));
    screenShot(w, "frmSCCBOM");
}

// The goods dialog saving a component list and the editor saving another at
// the same moment, each way round, the two lists closing a cycle between
// the switch and the cable: both queue on the one lock of every list save,
// the later sees the first's rows and is refused; no goods ever contains
// itself.
TEST_F(BomTest, TheGoodsDialogAndTheEditorNeverStoreACycleBetweenThem)
{
    Db().exec("DELETE FROM CKCurrStore"); // the fixture's stock has no documents
    for (bool editorFirst : {true, false}) {
        SCOPED_TRACE(editorFirst ? "the editor first" : "the goods dialog first");
        Db().exec("DELETE FROM JBGoodsCombine WHERE GoodsNo IN ('1003', '1006')");
        // The dialog of the switch, with the cable added as its component.
        QWidget owner;
        auto dialog = goodsDialog(owner, "1006");
        clickTab(dialog->PageControl1, dialog->tsCombine);
        onModal("frmSelectGoods", [](QWidget* w) {
            auto* picker = qobject_cast<TfrmSelect*>(w);
            ASSERT_NE(picker, nullptr);
            clickRowWith(picker->dbgSelect, "GoodsCode", "C01");
            clickButton(picker, "suibtSelect");
        });
        doubleClickRow(dialog->dbgGoodsCombine, dialog->dbgGoodsCombine->model()->rowCount() - 1);
        prompts->clear();
        // The editor of the cable, with the switch as its component.
        const QString editor = QueueOnRow(
            dbName, "SELECT P_LockBomLists()", {}, editorFirst,
            [] { return saveOne("1003", "1006", 1); },
            [&] { clickButton(dialog.get(), "suibtSave"); });
        EXPECT_EQ(editor, editorFirst ? QString() : QString("开关"));
        EXPECT_EQ(prompts->texts(), QStringList{editorFirst ? "商品组成不能包含商品自身！" : "保存成功"});
        EXPECT_EQ(components("1003"), editorFirst ? QStringList({"X01:1"}) : QStringList());
        EXPECT_EQ(components("1006"), editorFirst ? QStringList() : QStringList({"C01:1"}));
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM Expand('', '') WHERE Cycle = 1").toInt(), 0);
        EXPECT_EQ(BooksBreaks(Db()), QString());
    }
}

// A goods typed, by code or by name, into a row of a list that already
// holds it in another row is refused in the sentence of each build and
// takes only what was typed away: the blank row stays blank, a component
// typed over keeps its goods; every other row stays, and the list saves as
// it stands. The editor and the goods dialog alike.
TEST_F(BomTest, AGoodsTypedTwiceTakesAwayOnlyWhatWasTyped)
{
    const struct {
        bool goodsDialog, english;
        int row;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {false, false, 2, "H01", "商品灯头 已存在！"},
        {false, false, 2, "电线", "商品电线 已存在！"},
        {false, false, 0, "H01", "商品灯头 已存在！"},
        {false, true, 2, "C01", "Goods:电线 has exist!"},
        {true, false, 2, "H01", "商品灯头 已存在！"},
        {true, false, 1, "电线", "商品电线 已存在！"},
        {true, true, 2, "灯头", "Goods : 灯头 exist!"},
    };
    // The lamp: the cable, two heads, and the blank row.
    const QStringList shown{"C01", "H01", ""};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1, row %2, %3%4")
                         .arg(c.goodsDialog ? "goods dialog" : "editor")
                         .arg(c.row)
                         .arg(c.typed, c.english ? ", English" : "")
                         .toStdString());
        Build::setEnglish(c.english);
        prompts->clear();
        const auto typeTwice = [&](DBGrid* grid, DataSet& rows) {
            ASSERT_EQ(cells(rows, "GoodsCode"), shown);
            typeCell(grid, c.row, "GoodsCode", QString::fromUtf8(c.typed));
            EXPECT_EQ(prompts->texts().value(0), QString::fromUtf8(c.refusal));
            EXPECT_EQ(cells(rows, "GoodsCode"), shown);
            EXPECT_EQ(cells(rows, "GoodsName"), QStringList({"电线", "灯头", ""}));
            screenShot(grid->window(), QString(c.goodsDialog ? "frmGoodsEdit_typedTwice" : "frmSetBom_typedTwice")
                                           + (c.english ? "_en" : "_zh"));
        };
        if (c.goodsDialog) {
            QWidget owner;
            auto d = goodsDialog(owner, "1001");
            clickTab(d->PageControl1, d->tsCombine);
            typeTwice(d->dbgGoodsCombine, *d->dtsGoodsCombine);
            clickButton(d.get(), "suibtSave");
            EXPECT_EQ(prompts->texts().value(1), c.english ? "Saving the data has succeeded!" : "保存成功");
        } else {
            auto* w = open<TfrmSCBom>("frmSCBom");
            ASSERT_NE(w, nullptr);
            edit(w, "台灯", [&](TfrmSetBom* d) {
                typeTwice(d->dbgCombine, *d->dtsCombine);
                clickButton(d, "suibtOK");
                EXPECT_TRUE(d->blnOK);
            });
            w->close();
        }
        EXPECT_EQ(prompts->texts().size(), c.goodsDialog ? 2 : 1) << prompts->texts().join('\n').toStdString();
        EXPECT_EQ(components("1001"), QStringList({"C01:1", "H01:2"}));
    }
    Build::setEnglish(false);
}

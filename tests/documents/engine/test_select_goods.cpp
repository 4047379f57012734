// The goods picker over the template's goods list and categories, driven
// offscreen: marking with the mouse and keys, and the goods handed over.
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "documents/engine/SelectGoods.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// The goods in the list's order (by key) and their rows.
const QStringList kPickedGoods{"0123000001", "1111000001", "1111000002", "1111000003"};

// Fixture for the goods picker: it seeds one user, three goods categories and five goods, then
// makes user 102 the current user. Each test opens pickers through open() and reads what they emit
// from got.
class SelectGoodsTest : public AccountSetTest {
protected:
    // Parent of every picker opened through open() and of the one made by the catalogue. As a
    // fixture member it outlives the pickers the tests hold in local unique_ptrs.
    QWidget owner;
    // Filled by the goodsSelected connections made in open() and in the catalogue test; tests
    // clear it before a picker whose emissions they count.
    QStringList got; // what the owner received, "goods:lParam"

    void SetUp() override
    {
        AccountSetTest::SetUp();
        // Category 11110002 has parent 11110001, and its AutoCode starts with its parent's;
        // picking the first top-level category later lists goods of both. 1111000004 has StopFlag
        // 1, so the default condition hides it. 0123000001 has no category, yet it is listed once
        // the tree root is chosen.
        Db().execScript(R"(
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('102', 'boss', '李四', 1);
            INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) VALUES
                ('11110001', '001', '五金', '0', '11110001'),
                ('11110002', '002', '螺丝', '11110001', '1111000111110002'),
                ('11110003', '003', '电器', '0', '11110003');
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, BarCode, GoodsTypeNo, BRefPrice,
                                 SRefPrice, CostPrice, StopFlag) VALUES
                ('1111000001', '00001', '扳手', 'M8', '把', '6901', '11110001', 10, 15, 9, 0),
                ('1111000002', '00002', '螺丝钉', 'M3', '个', '6902', '11110002', 0.1, 0.2, 0.08, 0),
                ('1111000003', '00003', '灯泡', '40W', '只', NULL, '11110003', 3, 5, 2.5, 0),
                ('0123000001', '00005', '零头件', NULL, '个', NULL, NULL, 1, 2, 1, 0),
                ('1111000004', '00004', '停用螺丝', NULL, '个', NULL, '11110002', 1, 2, 1, 1);
        )");
        // The current user is the seeded user 102, whose SystemFlag is 1.
        Ctx.CurUserNo = "102";
        Ctx.CurUserCode = "boss";
        Ctx.CurUserName = "李四";
        Ctx.OrgDptNo = "1111";
    }
    // Each call makes a fresh picker under owner. The default " a.StopFlag=0" leaves out the
    // stopped goods, while an empty string lists all five, as the language test checks.
    std::unique_ptr<TfrmSelectGoods> open(const QString& where = " a.StopFlag=0")
    {
        auto w = std::make_unique<TfrmSelectGoods>(&owner);
        w->strWhereSelect = where;
        // Connected before show() so no emission is missed; each arrives as "goods:lParam".
        QObject::connect(w.get(), &TfrmSelectGoods::goodsSelected,
                         [this](const QString& goods, int lParam) { got << goods + ":" + QString::number(lParam); });
        w->show();
        // Made the active window so that key presses sent to its grid in offscreen runs reach it.
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // Expected contents of got for goods sent in the given order; every emission the tests expect
    // carries lParam 1, e.g. {"1111000002"} gives {"1111000002:1"}.
    static QStringList sent(const QStringList& goods)
    {
        QStringList out;
        for (const QString& g : goods)
            out << g + ":1";
        return out;
    }
    // Reads GoodsNo from each record of the picker's dataset in record order, so it reflects the
    // query and its sort rather than what the grid displays.
    static QStringList listed(const TfrmSelect& w)
    {
        QStringList out;
        for (int r = 0; r < w.dtsSelect->recordCount(); ++r)
            out << w.dtsSelect->valueAt(r, w.dtsSelect->fieldIndex("GoodsNo")).toString();
        return out;
    }
};

} // namespace

// Each case is a list of (row, modifiers) clicks on a fresh picker and the marking order expected.
// In the second case row 1 is marked, unmarked by Ctrl, then marked again by Ctrl after row 3, so
// it moves to the end (2, 3, 1). In the last case, Shift on row 2 after row 0 adds rows 1 and 2
// behind the marks already held (3, 0, 1, 2).
TEST_F(SelectGoodsTest, MarkedGoodsArriveInTheOrderTheyWereMarked)
{
    using Click = QPair<int, Qt::KeyboardModifiers>;
    const auto ctrl = Qt::ControlModifier;
    struct Case {
        const char* how;
        QList<Click> clicks;
        QStringList order;
    } cases[] = {
        {"B, then A and C with Ctrl", {{2, {}}, {1, ctrl}, {3, ctrl}}, {kPickedGoods[2], kPickedGoods[1], kPickedGoods[3]}},
        {"A taken off and marked again", {{1, {}}, {2, ctrl}, {1, ctrl}, {3, ctrl}, {1, ctrl}},
         {kPickedGoods[2], kPickedGoods[3], kPickedGoods[1]}},
        {"a click replaces the marks", {{3, {}}, {0, ctrl}, {2, {}}}, {kPickedGoods[2]}},
        {"Shift marks a range", {{3, {}}, {0, ctrl}, {2, Qt::ShiftModifier}},
         {kPickedGoods[3], kPickedGoods[0], kPickedGoods[1], kPickedGoods[2]}},
    };
    // Every case opens its own picker and clears got, so no marks or emissions carry over between
    // cases.
    for (const Case& c : cases) {
        got.clear();
        auto w = open();
        ASSERT_EQ(listed(*w), kPickedGoods);
        for (const Click& k : c.clicks)
            clickRow(w->dbgSelect, k.first, k.second);
        EXPECT_EQ(w->markedGoods(), c.order) << c.how;
        // Choosing sends one goodsSelected per marked row in marking order, hides the picker and
        // sets blnSelect.
        click(w->suibtSelect);
        EXPECT_EQ(got, sent(c.order)) << c.how;
        EXPECT_FALSE(w->isVisible()) << c.how;
        EXPECT_TRUE(w->blnSelect);
        EXPECT_EQ(w->returnKeyValue, kPickedGoods[c.clicks.last().first]) << c.how; // the row clicked last
    }
}

// Enter differs from the choose button. With nothing marked it marks the current row first, so
// that row is still sent; with marks held it adds the current row after them.
TEST_F(SelectGoodsTest, EnterMarksTheCurrentRowAndChooses)
{
    auto w = open();
    // Moved with Ctrl held, which moves without marking: nothing marked yet.
    pressKey(w->dbgSelect, Qt::Key_Down, Qt::ControlModifier);
    pressKey(w->dbgSelect, Qt::Key_Down, Qt::ControlModifier);
    // Two Ctrl+Down presses from the first row leave record 2 current.
    ASSERT_EQ(w->dtsSelect->recNo(), 2);
    EXPECT_TRUE(w->markedGoods().isEmpty());
    pressKey(w->dbgSelect, Qt::Key_Return);
    EXPECT_EQ(got, sent({kPickedGoods[2]}));
    EXPECT_FALSE(w->isVisible());

    got.clear();
    // On the second picker the plain click marks row 0, Ctrl+Down moves to row 3 without marking,
    // and Enter adds row 3, so rows 0 and 3 are sent in that order.
    auto v = open();
    clickRow(v->dbgSelect, 0);
    for (int i = 0; i < 3; ++i)
        pressKey(v->dbgSelect, Qt::Key_Down, Qt::ControlModifier);
    ASSERT_EQ(v->dtsSelect->recNo(), 3);
    pressKey(v->dbgSelect, Qt::Key_Enter);
    EXPECT_EQ(got, sent({kPickedGoods[0], kPickedGoods[3]}));
    EXPECT_EQ(v->returnKeyValue, kPickedGoods[3]);
}

// Three ways of leaving without an emission. Quit after a click clears blnSelect even though a row
// was marked. Choosing with no marks still fills the return values from the current row. Choosing
// in an empty list returns nothing.
TEST_F(SelectGoodsTest, QuitOrNoMarkSendsNothing)
{
    auto w = open();
    clickRow(w->dbgSelect, 1);
    click(w->suibtQuit);
    EXPECT_TRUE(got.isEmpty());
    EXPECT_FALSE(w->blnSelect);
    EXPECT_FALSE(w->isVisible());

    // No mark: the current row is the result, but nothing is sent.
    auto v = open();
    pressKey(v->dbgSelect, Qt::Key_Down, Qt::ControlModifier); // the current row, unmarked
    ASSERT_EQ(v->dtsSelect->recNo(), 1);
    click(v->suibtSelect);
    EXPECT_TRUE(got.isEmpty());
    EXPECT_TRUE(v->blnSelect);
    // The return values come from the current record: row 1 is goods 1111000001, with code 00001.
    EXPECT_EQ(v->returnKeyValue, kPickedGoods[1]);
    EXPECT_EQ(v->returnCodeValue, "00001");
    EXPECT_EQ(v->returnNameValue, "扳手");
    EXPECT_FALSE(v->isVisible());

    // An empty list: no result, nothing sent, closed.
    auto e = open();
    // The typed text matches no goods, so the query leaves the list empty.
    typeInto(e->suiCodeWhere, "没有");
    click(e->siobtQuery);
    ASSERT_TRUE(e->dtsSelect->isEmpty());
    click(e->suibtSelect);
    EXPECT_TRUE(got.isEmpty());
    EXPECT_FALSE(e->blnSelect);
    EXPECT_FALSE(e->isVisible());
}

// The double-click drops the marks made on rows 0 and 1 and sends only the row double-clicked.
TEST_F(SelectGoodsTest, ADoubleClickHandsOverItsRow)
{
    auto w = open();
    clickRow(w->dbgSelect, 0);
    clickRow(w->dbgSelect, 1, Qt::ControlModifier);
    doubleClickRow(w->dbgSelect, 3);
    EXPECT_EQ(got, sent({kPickedGoods[3]}));
    EXPECT_FALSE(w->isVisible());
}

// Made through the window catalogue, as other areas make it: the owner becomes its parent, and it
// is registered under the rights module frmGoodsInfo. exec() runs it modally, and the onModal body
// drives it while it is open.
TEST_F(SelectGoodsTest, MadeByNameFilteredByTheCallerAndByCategory)
{
    std::unique_ptr<QWidget> made(WindowCatalogue::create("frmSelectGoods", &owner));
    auto* w = qobject_cast<TfrmSelectGoods*>(made.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), &owner);
    EXPECT_EQ(WindowCatalogue::find("frmSelectGoods")->rightsModule, std::string("frmGoodsInfo"));
    // A caller in another area knows the signal by its name only.
    EXPECT_GE(w->metaObject()->indexOfSignal("goodsSelected(QString,int)"), 0);
    QObject::connect(w, &TfrmSelectGoods::goodsSelected, [this](const QString& g, int l) { got << g + ":" + QString::number(l); });
    // The preset text appears in suiCodeWhere, and with it only 1111000002 is in the first list.
    w->strCodeFieldValue = "螺";
    w->strNameFieldValue = "螺";
    w->strWhereSelect = " a.StopFlag=0";
    onModal("frmSelectGoods", [&](QWidget*) {
        EXPECT_EQ(w->windowTitle(), "选择商品");
        EXPECT_EQ(listed(*w), QStringList{kPickedGoods[2]}); // the stopped screw is not offered
        EXPECT_EQ(w->suiCodeWhere->text(), "螺");
        // The category tree below its root.
        EXPECT_EQ(w->suiTreeRoot->text(0), "商品类别");
        ASSERT_EQ(w->suiTreeRoot->childCount(), 2);
        // Choosing a category lists its goods and those of its subcategory without the preset
        // text: 1111000001 does not contain "螺" yet is listed. Choosing the root lists every goods
        // the caller's condition allows, including the uncategorized 0123000001.
        clickItem(w->suiTreeSelect, w->suiTreeRoot->child(0));
        EXPECT_EQ(listed(*w), QStringList({kPickedGoods[1], kPickedGoods[2]}));
        clickItem(w->suiTreeSelect, w->suiTreeRoot);
        EXPECT_EQ(listed(*w), kPickedGoods);
        clickRow(w->dbgSelect, 0);
        click(w->suibtSelect);
    });
    w->exec();
    w->strWhereSelect.clear();
    EXPECT_EQ(got, sent({"0123000001"}));
}

// Each case switches the build language, opens a picker with no condition and checks the title,
// tree root and visible column titles. The cost price is not even a field of the dataset, and the
// stopped goods appear because the condition is empty.
TEST_F(SelectGoodsTest, TheListShowsItsColumnsInEitherLanguageWithoutCost)
{
    struct Case {
        bool english;
        const char *title, *root;
        QStringList columns;
    } cases[] = {
        {false, "选择商品", "商品类别",
         {"商品编号", "商品名称", "规格型号", "单位", "条形码", "商品类别", "参考进价", "参考售价"}},
        {true, "Choose Goods", "Goods type",
         {"Goods Code", "Goods Name", "Model", "Unit", "Barcode", "Goods Type", "Ref. Purchase Price",
          "Ref. Sale Price"}},
    };
    for (const Case& c : cases) {
        Build::setEnglish(c.english);
        auto w = open("");
        EXPECT_EQ(w->windowTitle(), c.title);
        EXPECT_EQ(w->suiTreeRoot->text(0), c.root);
        EXPECT_EQ(w->dbgSelect->visibleTitles(), c.columns);
        EXPECT_EQ(w->dtsSelect->findField("CostPrice"), nullptr);
        EXPECT_EQ(listed(*w), QStringList({kPickedGoods[0], kPickedGoods[1], kPickedGoods[2], kPickedGoods[3], "1111000004"}));
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("\n").toStdString();
    }
}

// When the catalogue has no frmGoodsEdit, Add and Edit do nothing and the picker creates no record
// form. Registering a form under that name makes the next picker create it as a child named
// frmGoodsEdit.
TEST_F(SelectGoodsTest, AddAndEditUseTheGoodsRecordFormWhenThereIsOne)
{
    if (!WindowCatalogue::find("frmGoodsEdit")) {
        // Without a goods record form the buttons open nothing.
        auto w = open();
        click(w->suibtAdd);
        click(w->suibtEdit);
        EXPECT_TRUE(prompts->messages.isEmpty());
        EXPECT_EQ(w->findChild<TfrmRootSet*>(), nullptr);
        // A stand-in form, registered as the goods records will be.
        WindowCatalogue::add(WindowClassInfo{"frmGoodsEdit", "TfrmRootSet", WindowOpenMode::Inner, "", "",
                                             [](QWidget* p) -> QWidget* { return new TfrmRootSet(p, "frmGoodsEdit"); }});
    }
    auto w = open();
    auto* form = w->findChild<TfrmRootSet*>("frmGoodsEdit");
    ASSERT_NE(form, nullptr);
    clickRow(w->dbgSelect, 1);
    // Edit hands the form the goods table, its key column and the current row's key, with intEdit
    // 2; Add uses intEdit 1. Cancelling leaves the picker on the same record.
    onModal("frmGoodsEdit", [&](QWidget*) {
        EXPECT_EQ(form->strTableName, "JBGoods");
        EXPECT_EQ(form->strTableKey, "GoodsNo");
        EXPECT_EQ(form->strKeyValue, kPickedGoods[1]);
        EXPECT_EQ(form->intEdit, 2);
        click(form->suibtCancel);
    });
    click(w->suibtEdit);
    EXPECT_EQ(w->dtsSelect->value("GoodsNo").toString(), kPickedGoods[1]);
    onModal("frmGoodsEdit", [&](QWidget*) {
        EXPECT_EQ(form->intEdit, 1);
        click(form->suibtCancel);
    });
    click(w->suibtAdd);
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("\n").toStdString();
}

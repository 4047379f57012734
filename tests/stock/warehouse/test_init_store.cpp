// The opening-stock note through the stock document pattern: its postings,
// refusals, saving rules, cost display and picker, over the real server.
#include "core/windows/WindowCatalogue.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include "tests/stock/warehouse/InitStoreTest.h"
#include "tests/stock/warehouse/PrintedTexts.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingTable.h"
#include "tests/support/WindowDriver.h"
#include <QDateTimeEdit>
#include <QLineEdit>
#include <gtest/gtest-spi.h>

namespace {

struct Flags {
    int check, red, hasRed;
};

Flags flagsOf(const QString& number)
{
    DbResult q = Db().select("SELECT CheckFlag, RedFlag, HasRed FROM CKInitStore WHERE OrderNo = ?", {number});
    if (!q.next())
        return {-1, -1, -1};
    return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
}

int noteCount() { return Db().scalar("SELECT count(*) FROM CKInitStore").toInt(); }

// A line's figure as the window holds it.
double at(TfrmInitStoreGoods* w, int row, const char* field)
{
    return w->dtsDetail->valueAt(row, w->dtsDetail->fieldIndex(field)).toDouble();
}

} // namespace

// Each row starts from the stock one goods holds in S1 and runs operations
// on a note of 10 at cost 5 (the goods' cost is 2 while nothing is held);
// the stock, the goods' cost price and the note's flags after them.
TEST_F(InitStoreTest, PostingsMoveStockAndCostAsTabled)
{
    enum Op { Audit, UnAudit, Reverse, SixGoneThenUnAudit };
    struct Case {
        const char* name;
        double heldQty, heldCost;
        QList<Op> ops;
        bool minus;
        double stock, cost;
        Flags flags;
        const char* refusal; // part of the last message, or ""
    } cases[] = {
        {"audit into empty stock", 0, 0, {Audit}, false, 10, 5, {1, 0, 0}, ""},
        {"un-audit takes it out, cost back to before", 0, 0, {Audit, UnAudit}, false, 0, 2, {0, 0, 0}, ""},
        {"audit onto 10 at 3: moving average", 10, 3, {Audit}, false, 20, 4, {1, 0, 0}, ""},
        {"un-audit restores the cost the audit changed", 10, 3, {Audit, UnAudit}, false, 10, 3, {0, 0, 0}, ""},
        {"reversal cancels stock and cost", 10, 3, {Audit, Reverse}, false, 10, 3, {1, 0, 1}, ""},
        {"un-audit below zero refused", 0, 0, {Audit, SixGoneThenUnAudit}, false, 4, 5, {1, 0, 0},
         "该商品当前库存为4"},
        {"un-audit below zero allowed", 0, 0, {Audit, SixGoneThenUnAudit}, true, -6, 5, {0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().exec("DELETE FROM CKInitStoreDetail");
        Db().exec("DELETE FROM CKInitStore");
        Db().exec("DELETE FROM CKCurrStore");
        Db().exec("UPDATE JBGoods SET CostPrice = 2 WHERE GoodsNo = 'G1'");
        if (c.heldQty != 0)
            hold("G1", c.heldQty, c.heldCost);
        Ctx.MinusStorage = c.minus;
        prompts->clear();
        auto* w = open();
        const QString no = saveNew(w, {{"00001", 10, 5}});
        ASSERT_FALSE(no.isEmpty());
        const auto gaps = BooksGaps(Db());
        for (Op op : c.ops) {
            switch (op) {
            case Audit:
                trigger(w, "bCheck");
                break;
            case UnAudit:
                trigger(w, "bUnCheck");
                break;
            case Reverse:
                prompts->answer(prompt::Answer::Yes);
                orderMenu(w, "冲红");
                break;
            case SixGoneThenUnAudit:
                Db().exec("UPDATE CKCurrStore SET Quantity = Quantity - 6 WHERE GoodsNo = 'G1'");
                trigger(w, "bUnCheck");
                break;
            }
        }
        EXPECT_DOUBLE_EQ(stock("G1"), c.stock);
        EXPECT_DOUBLE_EQ(cost("G1"), c.cost);
        // The postings keep the stock with its notes (the six taken by hand aside).
        if (!c.ops.contains(SixGoneThenUnAudit))
            EXPECT_EQ(BooksGaps(Db()), gaps);
        const Flags f = flagsOf(no);
        EXPECT_EQ(f.check, c.flags.check);
        EXPECT_EQ(f.red, c.flags.red);
        EXPECT_EQ(f.hasRed, c.flags.hasRed);
        if (*c.refusal)
            EXPECT_TRUE(lastShown().contains(QString::fromUtf8(c.refusal))) << lastShown().toStdString();
        else
            EXPECT_TRUE(lastShown().isEmpty() || lastShown() == "冲红后红单将保存，确认要冲红该单吗？")
                << lastShown().toStdString();
        trigger(w, "bQuit");
    }
}

TEST_F(InitStoreTest, ARedNoteIsStoredAuditedWithNegatedFiguresAndShown)
{
    auto* w = open();
    const QString no = saveNew(w, {{"00001", 10, 5}, {"00002", 4, 0.25}});
    trigger(w, "bCheck");
    prompts->answer(prompt::Answer::Yes);
    orderMenu(w, "冲红");
    const QString red = w->dbOrderNo->text();
    ASSERT_NE(red, no);
    DbResult m = Db().select("SELECT CheckFlag, RedFlag, CKAmount, Memo, StoreNo FROM CKInitStore WHERE OrderNo = ?", {red});
    ASSERT_TRUE(m.next());
    EXPECT_EQ(m.value(0).toInt(), 1);
    EXPECT_EQ(m.value(1).toInt(), 1);
    EXPECT_DOUBLE_EQ(m.value(2).toDouble(), -51);
    EXPECT_EQ(m.value(3).toString(), "冲红单据[" + no + "]");
    EXPECT_EQ(m.value(4).toString(), "S1");
    DbResult d = Db().select("SELECT GoodsNo, Quantity, CKPrice, CKAmount FROM CKInitStoreDetail WHERE OrderNo = ? "
                             "ORDER BY SerialNo", {red});
    QStringList lines;
    while (d.next())
        lines << QString("%1 %2 %3 %4").arg(d.value(0).toString()).arg(d.value(1).toDouble()).arg(d.value(2).toDouble())
                     .arg(d.value(3).toDouble());
    EXPECT_EQ(lines, QStringList({"G1 -10 5 -50", "G2 -4 0.25 -1"}));
    EXPECT_EQ(stock("G1"), 0);
    EXPECT_EQ(stock("G2"), 0);
    // The red note is shown, stamped red and audited (by whom, when).
    EXPECT_TRUE(seen(w->imgRed));
    EXPECT_TRUE(seen(w->imgCheck));
    EXPECT_TRUE(seen(w->suidbCheckMan));
    EXPECT_EQ(w->suidbCheckMan->text(), "李四");
    // Neither the red note nor its source can be reversed or un-audited.
    for (QAction* a : {w->bRed, w->bUnCheck, w->bEdit, w->bCheck})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
}

// Two windows stand for two workstations that loaded the same note.
// The opening stock is dated the server's today and stored so; an empty
// window shows no date.
TEST_F(InitStoreTest, ANewNoteIsDatedTheServersToday)
{
    const QDate today = Db().scalar("SELECT CURRENT_DATE").toDate();
    auto* w = open();
    EXPECT_EQ(w->dbOrderDate->text().trimmed(), "");
    trigger(w, "bAdd");
    EXPECT_TRUE(seen(w->dbOrderDate));
    EXPECT_EQ(w->dbOrderDate->date(), today);
    trigger(w, "bCancel");
    const QString no = saveNew(w, {{"00001", 1, 1}});
    EXPECT_EQ(Db().scalar("SELECT CAST(OrderDate AS date) FROM CKInitStore WHERE OrderNo = ?", {no}).toDate(), today);
    EXPECT_EQ(w->dbOrderDate->date(), today);
}

TEST_F(InitStoreTest, StateRefusalsChangeNothing)
{
    auto* a = open();
    auto* b = open();
    // An empty window has nothing to audit.
    trigger(b, "bCheck");
    EXPECT_EQ(lastShown(), "空单不能审核！");

    switchTo(a);
    const QString no = saveNew(a, {{"00001", 10, 5}});
    switchTo(b);
    show(b, no);
    switchTo(a);
    trigger(a, "bCheck");
    switchTo(b);
    trigger(b, "bCheck");
    EXPECT_EQ(lastShown(), "该单已审核，不能再次审核。");
    EXPECT_DOUBLE_EQ(stock("G1"), 10);

    // Un-audited elsewhere meanwhile.
    show(b, no);
    switchTo(a);
    trigger(a, "bUnCheck");
    switchTo(b);
    trigger(b, "bUnCheck");
    EXPECT_EQ(lastShown(), "该单未审核，不能反审核。");
    EXPECT_DOUBLE_EQ(stock("G1"), 0);

    // Reversed elsewhere meanwhile.
    switchTo(a);
    trigger(a, "bCheck");
    switchTo(b);
    show(b, no);
    switchTo(a);
    prompts->answer(prompt::Answer::Yes);
    orderMenu(a, "冲红");
    switchTo(b);
    prompts->answer(prompt::Answer::Yes);
    orderMenu(b, "冲红");
    EXPECT_EQ(lastShown(), "该单已冲红，不能再次冲红。");
    EXPECT_EQ(noteCount(), 2);
    EXPECT_DOUBLE_EQ(stock("G1"), 0);
}

TEST_F(InitStoreTest, SavingRefusesBadNotesAndKeepsNumbers)
{
    auto* w = open();
    // Only blank lines.
    saveNew(w, {});
    EXPECT_EQ(lastShown(), "单据明细不能为空！ ");
    EXPECT_EQ(w->dtsDetail->recordCount(), 30);
    EXPECT_EQ(noteCount(), 0);

    // No warehouse: the operator is taken to the warehouse edit.
    trigger(w, "bCancel");
    saveNew(w, {{"00001", 1, 1}}, "");
    EXPECT_EQ(lastShown(), "仓库不能为空！ ");
    EXPECT_EQ(QApplication::focusWidget(), w->suidbStoreName);
    EXPECT_EQ(noteCount(), 0);

    // A quantity of 0 is refused as it is typed; the line keeps its quantity.
    trigger(w, "bCancel");
    trigger(w, "bAdd");
    line(w, 0, "00001", 2, 1);
    typeCell(w->dbgDetail, 0, "Quantity", "0");
    EXPECT_EQ(lastShown(), "数量不可为0");
    EXPECT_DOUBLE_EQ(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("Quantity")).toDouble(), 2);

    // A line with a negative quantity or cost: the line is named, its cell current.
    struct Bad {
        double qty, cost;
        const char* message;
        const char* column;
    } bad[] = {{-2, 1, "第2行商品【螺丝钉】的数量必须大于0！", "Quantity"},
               {3, -0.5, "第2行商品【螺丝钉】的成本价不能为负数！", "CKPrice"}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.message);
        trigger(w, "bCancel");
        trigger(w, "bAdd");
        typeAndEnter(w->suidbStoreName, "01");
        line(w, 0, "00001", 1, 1);
        line(w, 1, "00002", b.qty, b.cost);
        trigger(w, "bSave");
        EXPECT_EQ(lastShown(), QString::fromUtf8(b.message));
        EXPECT_EQ(w->dtsDetail->value("GoodsCode").toString(), "00002");
        EXPECT_EQ(w->dbgDetail->column(w->dbgDetail->currentIndex().column()).fieldName, b.column);
        EXPECT_EQ(noteCount(), 0);
    }

    // A blank line between goods is dropped; the lines take the header's warehouse.
    trigger(w, "bCancel");
    const QString no = saveNew(w, {{"00001", 2, 1}, {"00002", 3, 1, 2}});
    const int counter = Db().scalar("SELECT OrderNo FROM JBBill WHERE BillName = 'CKInitStore'").toInt();
    EXPECT_EQ(Db().scalar("SELECT string_agg(GoodsNo || '@' || StoreNo, ',' ORDER BY SerialNo) FROM CKInitStoreDetail "
                          "WHERE OrderNo = ?", {no}).toString(),
              "G1@S1,G2@S1");

    // Edit-save keeps the number and takes none.
    trigger(w, "bEdit");
    line(w, 0, "00001", 7, 1);
    trigger(w, "bSave");
    EXPECT_EQ(w->dbOrderNo->text(), no);
    EXPECT_EQ(Db().scalar("SELECT OrderNo FROM JBBill WHERE BillName = 'CKInitStore'").toInt(), counter);
    EXPECT_DOUBLE_EQ(Db().scalar("SELECT CKAmount FROM CKInitStore WHERE OrderNo = ?", {no}).toDouble(), 10);

    // An insert that fails keeps the stored rows: a line's goods removed on
    // another workstation after it was typed here.
    trigger(w, "bEdit");
    line(w, 2, "00003", 1, 1);
    Db().exec("DELETE FROM JBGoods WHERE GoodsNo = 'G3'");
    trigger(w, "bSave");
    EXPECT_TRUE(lastShown().startsWith("单据保存失败！失败原因：")) << lastShown().toStdString();
    EXPECT_EQ(Db().scalar("SELECT string_agg(GoodsNo || ' ' || Quantity::float8, ',' ORDER BY SerialNo) "
                          "FROM CKInitStoreDetail WHERE OrderNo = ?", {no}).toString(),
              "G1 7,G2 3");

    // The audit posts the goods lines only.
    trigger(w, "bCancel");
    trigger(w, "bCheck");
    EXPECT_DOUBLE_EQ(stock("G1"), 7);
    EXPECT_DOUBLE_EQ(stock("G2"), 3);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKCurrStore").toInt(), 2);
}

TEST_F(InitStoreTest, CostValueFollowsTheCostPriceAndIsMaskedWithoutTheRight)
{
    auto* w = open();
    trigger(w, "bAdd");
    line(w, 0, "00001", 3, 2);
    EXPECT_DOUBLE_EQ(at(w, 0, "CKAmount"), 6);
    typeCell(w->dbgDetail, 0, "CKPrice", "1.23456");
    EXPECT_DOUBLE_EQ(at(w, 0, "CKAmount"), 3.7037);
    typeCell(w->dbgDetail, 0, "Quantity", "4");
    EXPECT_DOUBLE_EQ(at(w, 0, "CKAmount"), 4.9382);
    // The value is a result: it cannot be typed, and the cost stays.
    EXPECT_NONFATAL_FAILURE(typeCell(w->dbgDetail, 0, "CKAmount", "100"), "opens no editor");
    EXPECT_DOUBLE_EQ(at(w, 0, "CKPrice"), 1.23456);
    // A new line starts at the goods' cost price.
    typeCell(w->dbgDetail, 1, "GoodsCode", "00003");
    EXPECT_DOUBLE_EQ(at(w, 1, "CKPrice"), 3);
    prompts->answer(prompt::Answer::Yes); // leave without saving
    trigger(w, "bQuit");

    // An operator without the cost-price right.
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('103', 'clerk', '王五', 0)");
    Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '103', ModuleId, r FROM XTModule, "
              "generate_series(1, 9) r WHERE ModuleNo = 'frmInitStoreGoods'");
    Ctx.CurUserNo = "103";
    Ctx.CurUserCode = "clerk";
    Ctx.CurUserName = "王五";
    auto* c = open();
    trigger(c, "bAdd");
    typeCell(c->dbgDetail, 0, "GoodsCode", "00001");
    typeCell(c->dbgDetail, 0, "Quantity", "3");
    DBGrid* g = c->dbgDetail;
    for (const char* name : {"CKPrice", "CKAmount"}) {
        SCOPED_TRACE(name);
        const int col = g->findColumn(name);
        ASSERT_GE(col, 0);
        EXPECT_NONFATAL_FAILURE(typeCell(g, 0, name, "9"), "opens no editor");
        EXPECT_EQ(g->model()->index(0, col).data().toString(), "******");
    }
    EXPECT_EQ(g->footerValue(g->findColumn("CKAmount")), "******");
    EXPECT_DOUBLE_EQ(at(c, 0, "CKAmount"), 6);
}

TEST_F(InitStoreTest, PickerListsRecentUnauditedNotesAndOpensTheChosenOne)
{
    auto* w = open();
    const QString old = saveNew(w, {{"00001", 1, 1}});
    const QString audited = saveNew(w, {{"00001", 2, 1}});
    trigger(w, "bCheck");
    const QString recent = saveNew(w, {{"00002", 3, 1}});
    Db().exec("UPDATE CKInitStore SET OrderDate = OrderDate - interval '16 days' WHERE OrderNo = ?", {old});
    trigger(w, "bAdd");
    trigger(w, "bCancel");

    QStringList listed;
    QString caption;
    pickDocument("frmSelectCKInitStore", recent, &listed, [&](QWidget* p) { caption = p->windowTitle(); });
    trigger(w, "bQuery");
    EXPECT_EQ(caption, "选择期初库存录入单");
    EXPECT_EQ(listed, QStringList({recent}));
    EXPECT_EQ(w->dbOrderNo->text(), recent);
    EXPECT_EQ(w->dtsDetail->value("GoodsName").toString(), "螺丝钉");

    // A drill-down opens the note it names.
    Ctx.OpenOrderNo = audited;
    auto* d = static_cast<TfrmInitStoreGoods*>(WindowCatalogue::create("frmInitStoreGoods"));
    d->showInMdi(&area);
    EXPECT_EQ(d->dbOrderNo->text(), audited);
    EXPECT_EQ(d->suidbStoreName->text(), "总仓");
    EXPECT_TRUE(Ctx.OpenOrderNo.isEmpty());
}

TEST_F(InitStoreTest, EnglishBuildWordsItsOwnRefusalsAndRedMemo)
{
    Build::setEnglish(true);
    auto* w = open();
    EXPECT_EQ(w->windowTitle(), "Input begining stock");
    trigger(w, "bCheck");
    EXPECT_EQ(lastShown(), "No Data can be audited!");
    saveNew(w, {{"00001", 1, 1}}, "");
    EXPECT_EQ(lastShown(), "Warehouse can not be empty! Please choose warehouse.");
    trigger(w, "bCancel");
    const QString no = saveNew(w, {{"00001", 10, 5}});
    auto* b = open();
    show(b, no);
    switchTo(w);
    trigger(w, "bCheck");
    switchTo(b);
    trigger(b, "bCheck");
    EXPECT_EQ(lastShown(), "The bill has been audited,it can not be audited again! ");
    switchTo(w);
    prompts->answer(prompt::Answer::Yes);
    orderMenu(w, "Invalid");
    EXPECT_EQ(w->suidbMemo->text(), "Invalided bill [" + no + "]");
    EXPECT_DOUBLE_EQ(stock("G1"), 0);
}

TEST_F(InitStoreTest, TheDefaultTemplatePrintsTheHeaderAndTheLines)
{
    auto* w = open();
    const QString no = saveNew(w, {{"00001", 10, 5}, {"00002", 4, 0.25}});
    const QString report = Db().scalar("SELECT ReportNo FROM XTReport WHERE ModuleNo = 'frmInitStoreGoods' "
                                       "AND IsDefault = 1").toString();
    ASSERT_FALSE(report.isEmpty());
    Ctx.PrintPrivew = true;
    const QStringList shown = PrintedTexts(w->suitbPrint, "Pm" + report);
    // Quantities and costs read as the grid shows them.
    for (const QString& text : {"单号：" + no, QString("仓库：总仓"), QString("成本金额：51.00"), QString("扳手"),
                                QString("10"), QString("5"), QString("50"), QString("螺丝钉"), QString("0.25"),
                                QString("打印人：李四")})
        EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " in " << shown.join('|').toStdString();
}

// Another workstation audits the note in a transaction still open when this
// one audits: this audit waits on the row lock, then refuses; the stock moves once.
TEST_F(InitStoreTest, AnAuditWaitingOnAnotherWorkstationsAuditIsRefused)
{
    auto* w = open();
    const QString no = saveNew(w, {{"00001", 10, 5}});
    OtherSession auditor(dbName, [&](Connection& other) {
        other.exec("SELECT 1 FROM CKInitStore WHERE OrderNo = ? FOR UPDATE", {no});
        other.exec("SELECT * FROM P_UpdateCostPrice('G1', 10, 5, 0)");
        other.exec("SELECT * FROM P_InOutCurrStock('G1', 'S1', 10, 1, 0)");
        other.exec("UPDATE CKInitStore SET CheckFlag = 1, CheckMan = '王五' WHERE OrderNo = ?", {no});
    });
    trigger(w, "bCheck");
    auditor.release();
    EXPECT_EQ(lastShown(), "该单已审核，不能再次审核。");
    EXPECT_DOUBLE_EQ(stock("G1"), 10);
    EXPECT_DOUBLE_EQ(cost("G1"), 5);
    EXPECT_EQ(Db().scalar("SELECT CheckMan FROM CKInitStore WHERE OrderNo = ?", {no}).toString(), "王五");
}

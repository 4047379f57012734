// The goods price list through its window: prices typed into the grid and
// saved by "保 存" in one transaction, only by an operator with the
// window's edit right; a failing row leaves every row as it was.
#include "core/windows/WindowCatalogue.h"
#include "platform/db/Connection.h"
#include "stock/costing/SetGoodsPrice.h"
#include "tests/stock/costing/CostingTest.h"
#include "tests/support/PostingTable.h"
#include "tests/support/TestServer.h"
#include <QToolButton>
#include <atomic>
#include <thread>

namespace {

class GoodsPrices : public CostingTest {
protected:
    TfrmSetGoodsPrice* openList()
    {
        auto* w = qobject_cast<TfrmSetGoodsPrice*>(WindowCatalogue::create("frmSetGoodsPrice"));
        EXPECT_NE(w, nullptr);
        if (!w)
            return nullptr;
        open(w);
        settle(); // the tool bar lays its buttons out again
        return w;
    }
    static bool type(TfrmSetGoodsPrice* w, const QString& code, const char* field, const QString& text)
    {
        const int r = rowWith(w->dbgReport, "GoodsCode", code);
        EXPECT_GE(r, 0) << code.toStdString();
        return r >= 0 && typeCell(w->dbgReport, r, field, text);
    }
    static double price(const QString& goods, const char* column)
    {
        return number(QString("SELECT %1 FROM JBGoods WHERE GoodsNo = ?").arg(column), {goods});
    }
};

} // namespace

// Two goods' prices typed and saved: both stored with a new change number;
// the list shows only what it may edit.
TEST_F(GoodsPrices, SavedInOneBatch)
{
    Db().exec("UPDATE JBGoods SET DownLogNo = 7 WHERE GoodsNo = 'G3'");
    auto* w = openList();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "设置商品价格");
    EXPECT_EQ(w->tbC->text(), "保 存");
    for (QWidget* hidden : {static_cast<QWidget*>(w->bbtCC), static_cast<QWidget*>(w->suitbPrint),
                            static_cast<QWidget*>(w->suitbExcel), w->pnlQueryExplain})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_EQ(w->dtsReport->recordCount(), 3);
    ASSERT_TRUE(type(w, "00001", "SRefPrice", "9.5"));
    ASSERT_TRUE(type(w, "00002", "BPriceLevel1", "0.45"));
    // Names and codes are not the list's to change.
    EXPECT_TRUE(w->dbgReport->column(w->dbgReport->findColumn("GoodsName")).readOnly);
    prompts->clear();
    clickButton(w, "tbC");
    EXPECT_EQ(lastShown(), "保存成功！");
    EXPECT_DOUBLE_EQ(price("G1", "SRefPrice"), 9.5);
    EXPECT_DOUBLE_EQ(price("G2", "BPriceLevel1"), 0.45);
    EXPECT_DOUBLE_EQ(price("G3", "SRefPrice"), 20);
    // The till fetches the changed rows by their change number.
    EXPECT_EQ(number("SELECT count(*) FROM JBGoods WHERE DownLogNo = 8"), 2);
    // Saved again without a change: nothing written.
    clickButton(w, "tbC");
    EXPECT_EQ(number("SELECT count(*) FROM JBGoods WHERE DownLogNo = 9"), 0);
}

// A clerk who may browse the window but not edit it: the grid takes no
// typing and "保 存" is disabled. With the edit right he saves.
TEST_F(GoodsPrices, SavingNeedsTheEditRight)
{
    struct Case {
        const char* name;
        int rights; // 1 browse ... 3 edit
        bool mayEdit;
    } cases[] = {{"browse only", 1, false}, {"edit", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().exec("DELETE FROM XTOPRight WHERE UserNo = '103'");
        asClerk({"frmSetGoodsPrice"}, c.rights);
        auto* w = openList();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->tbC->isEnabled(), c.mayEdit);
        EXPECT_EQ(w->dbgReport->isReadOnly(), !c.mayEdit);
        if (c.mayEdit) {
            ASSERT_TRUE(type(w, "00003", "SRefPrice", "21"));
            clickButton(w, "tbC");
            EXPECT_EQ(lastShown(), "保存成功！");
        }
        EXPECT_DOUBLE_EQ(price("G3", "SRefPrice"), c.mayEdit ? 21 : 20);
        w->close();
    }
}

// Two rows typed well and a third out of range: the save fails naming why,
// none of the three is written, and the typed values stay for another try.
TEST_F(GoodsPrices, AFailingRowLeavesNoneChanged)
{
    auto* w = openList();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(type(w, "00001", "SRefPrice", "9.5"));
    ASSERT_TRUE(type(w, "00002", "SRefPrice", "1.5"));
    ASSERT_TRUE(type(w, "00003", "SRefPrice", "99999999999999"));
    prompts->clear();
    clickButton(w, "tbC");
    EXPECT_EQ(lastShown(), "保存失败！价格超出了允许的范围。");
    EXPECT_DOUBLE_EQ(price("G1", "SRefPrice"), 9);
    EXPECT_DOUBLE_EQ(price("G2", "SRefPrice"), 1);
    EXPECT_DOUBLE_EQ(price("G3", "SRefPrice"), 20);
    EXPECT_EQ(number("SELECT count(*) FROM JBGoods WHERE DownLogNo IS NOT NULL"), 0);
    // Another workstation deleted a goods: the save says so, writes nothing.
    ASSERT_TRUE(type(w, "00003", "SRefPrice", "22"));
    Db().exec("DELETE FROM JBGoods WHERE GoodsNo = 'G3'");
    clickButton(w, "tbC");
    EXPECT_EQ(lastShown(), "保存失败！原因：商品【钳子】已被删除。");
    EXPECT_DOUBLE_EQ(price("G1", "SRefPrice"), 9);
    // The deleted goods' row given up, the rest saves.
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, SRefPrice) VALUES ('G3', '00003', '钳子', 20)");
    clickButton(w, "tbC");
    EXPECT_EQ(lastShown(), "保存成功！");
    EXPECT_DOUBLE_EQ(price("G1", "SRefPrice"), 9.5);
    EXPECT_DOUBLE_EQ(price("G2", "SRefPrice"), 1.5);
    EXPECT_DOUBLE_EQ(price("G3", "SRefPrice"), 22);
}

// A goods whose key holds a letter that the server lowers otherwise than
// Qt does ('İ'): its price is written with the others', in both builds.
TEST_F(GoodsPrices, AKeyTheServerLowersOtherwiseIsSaved)
{
    Db().exec("DELETE FROM CKCurrStore"); // the fixture's stock has no documents behind it
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        Db().exec("DELETE FROM JBGoods WHERE GoodsNo = 'Gİ4'");
        Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, SRefPrice) VALUES ('Gİ4', '0000İ', '开关', 3)");
        auto* w = openList();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(type(w, "0000İ", "SRefPrice", "3.5"));
        ASSERT_TRUE(type(w, "00001", "SRefPrice", english ? "9.75" : "9.5"));
        screenShot(w, english ? "goods-prices-en" : "goods-prices-zh");
        prompts->clear();
        clickButton(w, "tbC");
        EXPECT_EQ(lastShown(), english ? "Saving the data has succeeded!" : "保存成功！");
        EXPECT_DOUBLE_EQ(price("Gİ4", "SRefPrice"), 3.5);
        EXPECT_DOUBLE_EQ(price("G1", "SRefPrice"), english ? 9.75 : 9.5);
        EXPECT_EQ(BooksBreaks(Db()), "");
        w->close();
    }
}

// Another workstation changes a price the list shows while the user types
// it and others: the other workstation's price stays, the user's other
// prices are written, the message names the goods to query again and the
// list shows the stored price.
TEST_F(GoodsPrices, APriceChangedMeanwhileIsKeptAndNamed)
{
    Db().exec("DELETE FROM CKCurrStore"); // the fixture's stock has no documents behind it
    Db().exec("UPDATE JBGoods SET DownLogNo = 7");
    auto* w = openList();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(type(w, "00001", "SRefPrice", "9.5"));
    ASSERT_TRUE(type(w, "00001", "BRefPrice", "4.5"));
    ASSERT_TRUE(type(w, "00002", "SRefPrice", "1.5"));
    {
        Connection other("other");
        ASSERT_TRUE(other.open(testserver::params(dbName)));
        other.exec("UPDATE JBGoods SET SRefPrice = 9.9, DownLogNo = 8 WHERE GoodsNo = 'G1'");
    }
    prompts->clear();
    clickButton(w, "tbC");
    EXPECT_EQ(lastShown(), "保存成功！以下商品的价格已被其他工作站修改，保留了其修改，请重新查询后再核对：\n扳手");
    EXPECT_DOUBLE_EQ(price("G1", "SRefPrice"), 9.9);
    EXPECT_DOUBLE_EQ(price("G1", "BRefPrice"), 4.5);
    EXPECT_DOUBLE_EQ(price("G2", "SRefPrice"), 1.5);
    EXPECT_EQ(number("SELECT count(*) FROM JBGoods WHERE DownLogNo = 9"), 2);
    EXPECT_EQ(cell(w->dbgReport, rowWith(w->dbgReport, "GoodsCode", "00001"), "SRefPrice").toDouble(), 9.9);
    // Saved again: nothing is left to write.
    prompts->clear();
    clickButton(w, "tbC");
    EXPECT_EQ(lastShown(), "保存成功！");
    EXPECT_EQ(number("SELECT count(*) FROM JBGoods WHERE DownLogNo = 10"), 0);
    EXPECT_EQ(BooksBreaks(Db()), "");
}

// A posting holds a goods row it is about to write (its cost) while the
// list saves the prices of G1 and G2: the save takes the goods' rows, not
// the table, so it waits only for a posting of goods it writes, and both
// go through, without a deadlock.
TEST_F(GoodsPrices, ASaveWaitsOnlyForAPostingOfTheGoodsItWrites)
{
    Db().exec("DELETE FROM CKCurrStore"); // the fixture's stock has no documents behind it
    struct Case {
        const char* goods; // the posting's
        bool waits;
    } cases[] = {{"G1", true}, {"G3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        auto* w = openList();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(type(w, "00001", "SRefPrice", "9.5"));
        ASSERT_TRUE(type(w, "00002", "SRefPrice", "1.5"));
        std::atomic<bool> held{false}, saved{false}, waited{false}, posted{false};
        std::thread posting([&] {
            Connection p("posting"), watch("watch");
            if (!p.open(testserver::params(dbName)) || !watch.open(testserver::params(dbName))) {
                held = true;
                return;
            }
            p.begin();
            p.exec("SELECT 1 FROM JBGoods WHERE GoodsNo = ? FOR NO KEY UPDATE", {c.goods});
            held = true;
            // Until the save is done or waits for this posting (at most 20 s).
            for (int i = 0; i < 2000 && !saved && !waited; ++i) {
                waited = watch.scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                      "AND wait_event_type = 'Lock'")
                             .toInt() > 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            try {
                p.exec("UPDATE JBGoods SET CostPrice = CostPrice + 1 WHERE GoodsNo = ?", {c.goods});
                p.commit();
                posted = true;
            } catch (const std::exception&) {
            }
        });
        while (!held)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const double cost = price(c.goods, "CostPrice");
        prompts->clear();
        clickButton(w, "tbC");
        saved = true;
        posting.join();
        EXPECT_EQ(waited, c.waits);
        EXPECT_TRUE(posted);
        EXPECT_EQ(lastShown(), "保存成功！");
        EXPECT_DOUBLE_EQ(price(c.goods, "CostPrice"), cost + 1);
        EXPECT_DOUBLE_EQ(price("G1", "SRefPrice"), 9.5);
        EXPECT_DOUBLE_EQ(price("G2", "SRefPrice"), 1.5);
        EXPECT_EQ(BooksBreaks(Db()), "");
        w->close();
        Db().exec("UPDATE JBGoods SET SRefPrice = 0 WHERE GoodsNo IN ('G1', 'G2')");
    }
}

// The English build's texts.
TEST_F(GoodsPrices, EnglishBuild)
{
    Build::setEnglish(true);
    auto* w = openList();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Set Goods Price");
    EXPECT_EQ(w->tbC->text(), "Save");
    ASSERT_TRUE(type(w, "00001", "SRefPrice", "99999999999999"));
    clickButton(w, "tbC");
    EXPECT_EQ(lastShown(), "Saving data has failed. A price is out of range.");
}

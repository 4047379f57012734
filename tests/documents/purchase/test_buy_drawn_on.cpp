// A purchase order that others have open or draw on: a draft receipt names
// one of its lines, another workstation saves it meanwhile. Nothing is
// overwritten, orphaned or lost without a sentence, in either build.
#include "platform/db/Connection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include "tests/documents/purchase/PurchaseTest.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingTable.h"
#include "tests/support/WindowDriver.h"

namespace {

class BuyDrawnOnTest : public PurchaseTest {
protected:
    void SetUp() override
    {
        PurchaseTest::SetUp();
        order("JH'1", 0, {{"G'1", 5, 3}, {"G'2", 4, 1}, {"G'3", 2, 6}});
    }
    // A receipt stored unaudited that names line serial of order JH'1.
    static void draftReceipt(const QString& no, int serial)
    {
        Db().exec("INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Operator) "
                  "VALUES (?, '2026-03-02', 'S''1', 'K''1', 1, '王五')",
                  {no});
        Db().exec("INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, RelatedOrderNo, OrderSerialNo) "
                  "SELECT ?, 1, GoodsNo, Quantity, Price, OrderNo, SerialNo FROM JHOrderDetail "
                  "WHERE OrderNo = 'JH''1' AND SerialNo = ?",
                  {no, serial});
    }
    static QStringList lines()
    {
        QStringList out;
        DbResult q = Db().select("SELECT SerialNo, GoodsNo, CAST(Quantity AS float8) FROM JHOrderDetail "
                                 "WHERE OrderNo = 'JH''1' ORDER BY SerialNo");
        while (q.next())
            out << QString("%1|%2|%3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
        return out;
    }
    // The row of the line numbered serial in the window.
    static int rowOf(TfrmRootOrder* w, int serial)
    {
        DataSet& d = *w->dtsDetail;
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.valueAt(r, d.fieldIndex("SerialNo")).toInt() == serial && !d.valueAt(r, d.fieldIndex("GoodsNo")).isNull())
                return r;
        return -1;
    }
    QString lastShown() const { return prompts->texts().isEmpty() ? QString() : prompts->texts().last(); }
};

} // namespace

// Removing a line a draft receipt names, or giving it other goods, is
// refused naming the receipt; the other lines keep their numbers when one
// is removed, changed or added, and an added line takes the number after
// the stored ones. Deleting the order is refused the same way.
TEST_F(BuyDrawnOnTest, AnOrderKeepsTheLinesAReceiptNames)
{
    draftReceipt("RK'1", 2);
    const QStringList stored = lines();
    const struct Case {
        const char* what;
        bool english;
        std::function<void(TfrmBuyOrder*)> edit;
        QString refusal;
    } cases[] = {
        {"the line removed", false,
         [](TfrmBuyOrder* w) {
             ASSERT_TRUE(clickCell(w->dbgDetail, rowOf(w, 2), "Quantity"));
             ASSERT_TRUE(trigger(w, "bDeleteLine"));
         },
         "第2行商品【螺母】已被采购收货入库单《RK'1》引用，该行不能移除或更换商品！"},
        {"the line given other goods", false,
         [](TfrmBuyOrder* w) { ASSERT_TRUE(typeCell(w->dbgDetail, rowOf(w, 2), "GoodsCode", "003")); },
         "第2行商品【螺母】已被采购收货入库单《RK'1》引用，该行不能移除或更换商品！"},
        {"the line removed, English build", true,
         [](TfrmBuyOrder* w) {
             ASSERT_TRUE(clickCell(w->dbgDetail, rowOf(w, 2), "Quantity"));
             ASSERT_TRUE(trigger(w, "bDeleteLine"));
         },
         "Line 2 (goods [螺母]) is drawn on by the Purchase receiving in-warehouse 《RK'1》, it can not be removed or "
         "given other goods!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        TfrmBuyOrder* w = open("JH'1");
        ASSERT_TRUE(trigger(w, "bEdit"));
        c.edit(w);
        prompts->clear();
        ASSERT_TRUE(trigger(w, "bSave"));
        EXPECT_EQ(lastShown(), c.refusal);
        EXPECT_FALSE(lastShown().contains("不能删除"));
        EXPECT_EQ(lines(), stored);
        EXPECT_TRUE(w->bSave->isEnabled()) << "still editing";
        discard(w, *prompts);
        Build::setEnglish(false);
    }

    // Line 1 removed, line 3 changed, a line added: by their numbers.
    TfrmBuyOrder* w = open("JH'1");
    ASSERT_TRUE(trigger(w, "bEdit"));
    ASSERT_TRUE(clickCell(w->dbgDetail, rowOf(w, 1), "Quantity"));
    ASSERT_TRUE(trigger(w, "bDeleteLine"));
    ASSERT_TRUE(typeCell(w->dbgDetail, rowOf(w, 3), "Quantity", "7"));
    const int blank = rowOf(w, 3) + 1;
    ASSERT_TRUE(typeCell(w->dbgDetail, blank, "GoodsCode", "001"));
    ASSERT_TRUE(typeCell(w->dbgDetail, blank, "Quantity", "9"));
    prompts->clear();
    ASSERT_TRUE(trigger(w, "bSave"));
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
    EXPECT_EQ(lines(), QStringList({"2|G'2|4", "3|G'3|7", "4|G'1|9"}));
    EXPECT_EQ(text("SELECT OrderSerialNo FROM CKJHCheckDetail WHERE OrderNo = 'RK''1'"), "2");

    // Deleting the order is refused naming the receipt, in either build.
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        prompts->clear();
        prompts->answer(prompt::Answer::Yes);
        ASSERT_TRUE(trigger(w, "bDeleteOrder"));
        EXPECT_EQ(lastShown(), english ? "Deleting bill has failed!The reason:The bill is drawn on by the Purchase "
                                         "receiving in-warehouse 《RK'1》, it can not be deleted!"
                                       : "删除单据失败！，原因：该单据已被采购收货入库单《RK'1》引用，不能删除！");
        Build::setEnglish(false);
    }
    EXPECT_EQ(lines().size(), 3);
}

// A line a receipt names is given other goods when the server says its
// goods' key names another goods: 'Gſ' typed over 'GS' (Qt folds 'ſ' as
// 's', the server keeps them apart) is refused naming the receipt, in
// either build; 'Gİ' typed over the line's 'gi' (Qt lowers 'İ' otherwise
// than the server) is the line's own goods and the order is saved.
TEST_F(BuyDrawnOnTest, ALineIsGivenOtherGoodsAsTheServerComparesKeys)
{
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag) VALUES "
              "('GS', 'S01', '插座', '个', 0), ('Gſ', 'S02', '插头', '个', 0), ('Gİ', 'I01', '开关', '个', 0)");
    order("JH'2", 0, {{"GS", 2, 3}, {"gi", 4, 5}});
    Db().exec("INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Operator) "
              "VALUES ('RK''2', '2026-03-02', 'S''1', 'K''1', 1, '王五')");
    Db().exec("INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, RelatedOrderNo, OrderSerialNo) "
              "SELECT 'RK''2', SerialNo, GoodsNo, Quantity, Price, OrderNo, SerialNo FROM JHOrderDetail "
              "WHERE OrderNo = 'JH''2'");
    const struct Case {
        const char* what;
        bool english;
        int serial;
        QString code, refusal;
        QStringList stored;
    } cases[] = {
        {"goods Qt folds as the line's", false, 1, "S02",
         "第1行商品【插座】已被采购收货入库单《RK'2》引用，该行不能移除或更换商品！", {"1|GS", "2|gi"}},
        {"the same, English build", true, 1, "S02",
         "Line 1 (goods [插座]) is drawn on by the Purchase receiving in-warehouse 《RK'2》, it can not be removed or "
         "given other goods!",
         {"1|GS", "2|gi"}},
        {"the line's own goods under its key in another case", false, 2, "I01", "", {"1|GS", "2|Gİ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        TfrmBuyOrder* w = open("JH'2");
        ASSERT_TRUE(trigger(w, "bEdit"));
        ASSERT_TRUE(typeCell(w->dbgDetail, rowOf(w, c.serial), "GoodsCode", c.code));
        prompts->clear();
        ASSERT_TRUE(trigger(w, "bSave"));
        EXPECT_EQ(lastShown(), c.refusal);
        screenShot(w, QString("frmBuyOrder_regoods_%1_%2").arg(c.code, c.english ? "en" : "zh"));
        QStringList stored;
        DbResult q = Db().select("SELECT SerialNo || '|' || GoodsNo FROM JHOrderDetail WHERE OrderNo = 'JH''2' "
                                 "ORDER BY SerialNo");
        while (q.next())
            stored << q.value(0).toString();
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(w->bSave->isEnabled(), !c.refusal.isEmpty());
        discard(w, *prompts);
        Build::setEnglish(false);
    }
}

// Two workstations on one order: B saves while A has it open; A's save is
// refused with its own sentence and B's edit stays. A save waiting on B's
// lock sees B's save the same way. The books agree throughout.
TEST_F(BuyDrawnOnTest, TwoWorkstationsSavingOneOrderLoseNeitherEdit)
{
    const struct Case {
        const char* what;
        bool whileWaiting;
        bool english;
        QString refusal;
    } cases[] = {
        {"B saved before", false, false, "该单据已被其他用户修改，请重新打开后再保存！"},
        {"B saves while A waits", true, false, "该单据已被其他用户修改，请重新打开后再保存！"},
        {"B saved before, English build", false, true,
         "The bill has been changed by another user, please open it again before saving!"},
    };
    const auto gaps = BooksGaps(Db()); // the fixture's stock has no documents
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TfrmBuyOrder* a = open("JH'1");
        ASSERT_TRUE(trigger(a, "bEdit"));
        ASSERT_TRUE(typeCell(a->dbgDetail, rowOf(a, 1), "Quantity", "8"));
        const QString memo = QString("B的备注%1").arg(++round);
        // B's save, as its window writes it: the header and a line.
        const auto bSaves = [&](Connection& b) {
            b.exec("UPDATE JHOrder SET Memo = ? WHERE OrderNo = 'JH''1'", {memo});
            b.exec("UPDATE JHOrderDetail SET Quantity = 6 WHERE OrderNo = 'JH''1' AND SerialNo = 3");
        };
        Build::setEnglish(c.english);
        prompts->clear();
        if (c.whileWaiting) {
            OtherSession b(dbName, [&](Connection& s) {
                s.exec("SELECT 1 FROM JHOrder WHERE OrderNo = 'JH''1' FOR UPDATE");
                bSaves(s);
            });
            ASSERT_TRUE(trigger(a, "bSave"));
            b.release();
        } else {
            Connection b("B");
            ASSERT_TRUE(b.open(testserver::params(dbName)));
            bSaves(b);
            ASSERT_TRUE(trigger(a, "bSave"));
        }
        Build::setEnglish(false);
        EXPECT_EQ(lastShown(), c.refusal);
        EXPECT_EQ(text("SELECT Memo FROM JHOrder WHERE OrderNo = 'JH''1'"), memo);
        EXPECT_EQ(lines(), QStringList({"1|G'1|5", "2|G'2|4", "3|G'3|6"}));
        EXPECT_TRUE(a->bSave->isEnabled()) << "A keeps what was typed";
        EXPECT_EQ(a->dtsDetail->valueAt(rowOf(a, 1), a->dtsDetail->fieldIndex("Quantity")).toDouble(), 8);
        // Opened again, A's edit goes through on top of B's.
        ASSERT_TRUE(trigger(a, "bCancel"));
        ASSERT_TRUE(trigger(a, "bEdit"));
        ASSERT_TRUE(typeCell(a->dbgDetail, rowOf(a, 1), "Quantity", "8"));
        prompts->clear();
        ASSERT_TRUE(trigger(a, "bSave"));
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("\n").toStdString();
        EXPECT_EQ(lines(), QStringList({"1|G'1|8", "2|G'2|4", "3|G'3|6"}));
        EXPECT_EQ(text("SELECT Memo FROM JHOrder WHERE OrderNo = 'JH''1'"), memo);
        discard(a, *prompts);
        Db().exec("UPDATE JHOrderDetail SET Quantity = 5 WHERE OrderNo = 'JH''1' AND SerialNo = 1");
        Db().exec("UPDATE JHOrderDetail SET Quantity = 2 WHERE OrderNo = 'JH''1' AND SerialNo = 3");
    }
    EXPECT_EQ(BooksGaps(Db()), gaps);
}

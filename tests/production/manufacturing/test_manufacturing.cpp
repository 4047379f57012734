// Material issue and return notes and finished-goods receipts through their
// windows over the real server: the lines from the manufacturing order, the
// counters they keep on it as a posting table held to the books check (with
// the refusals), the posting matrix of each kind, the receipt's scaling and
// unit cost, and the English build.
#include "core/documents/DocumentKinds.h"
#include "core/documents/OrderPosting.h"
#include "platform/db/DefaultConnection.h"
#include "production/planning/PlanningWindows.h"
#include "tests/production/manufacturing/ManufacturingTest.h"
#include "tests/support/PostingMatrix.h"
#include "tests/support/PostingTable.h"
#include "tests/support/TestServer.h"
#include "tests/support/UnAuditRace.h"
#include <QApplication>
#include <QLineEdit>
#include <functional>

namespace {

std::vector<PostingBalance> balances()
{
    std::vector<PostingBalance> b;
    for (int serial : {1, 2}) {
        b.push_back({QStringLiteral("issued %1").arg(serial),
                     "SELECT TakeQuantity FROM SCManuOrderDetail WHERE OrderNo = 'JG0001' AND SerialNo = ?", {serial}});
        b.push_back({QStringLiteral("used %1").arg(serial),
                     "SELECT UsedQty FROM SCManuOrderDetail WHERE OrderNo = 'JG0001' AND SerialNo = ?", {serial}});
    }
    b.push_back({"received", "SELECT InStoreQty FROM SCManuOrder WHERE OrderNo = 'JG0001'"});
    b.push_back({"completed", "SELECT InAllFlag FROM SCManuOrder WHERE OrderNo = 'JG0001'"});
    for (const char* goods : {"P1", "A1", "B1"})
        b.push_back({QStringLiteral("stock %1").arg(goods),
                     "SELECT coalesce(sum(Quantity), 0) FROM CKCurrStore WHERE GoodsNo = ? AND StoreNo = 'S1'", {goods}});
    return b;
}

using Lines = std::map<QString, double>;

// A stored note's lines as "unit quantity, mixed-unit text" in line order.
QStringList storedUnits(const QString& table, const QString& number)
{
    QStringList out;
    DbResult q = Db().select(QStringLiteral("SELECT trim_scale(UnitQuantity), MixUnit FROM %1 WHERE OrderNo = ? "
                                            "ORDER BY SerialNo")
                                 .arg(table),
                             {number});
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(',') + q.value(1).toString();
    return out;
}

} // namespace

// Issues fill with what is left to issue, returns with what was issued; an
// order already in the note is refused, a second order appends its lines.
TEST_F(ManufacturingTest, LinesComeFromTheOrder)
{
    order("JG0002", "D1", 2, {{"A1", 4}});
    order("JG0003", "D2", 1, {{"A1", 2}});
    order("JG0004", "D1", 1, {{"A1", 2}}, 1); // completed
    Db().exec("UPDATE SCManuOrderDetail SET TakeQuantity = 12 WHERE OrderNo = 'JG0001' AND SerialNo = 1");
    Db().exec("UPDATE SCManuOrderDetail SET TakeQuantity = 30 WHERE OrderNo = 'JG0001' AND SerialNo = 2");

    auto* w = open<TfrmSCTakeMaterial>();
    trigger(w, "bAdd");
    pickStore(w, "btSelectStore", "01");
    trigger(w, "bOtherB");
    EXPECT_EQ(lastShown(), "请选择部门车间！");
    pickDepartment(w, 0);
    // The picker offers the workshop's audited orders not yet completed.
    QStringList offered;
    pickOrder(w, "JG0001", &offered);
    EXPECT_EQ(offered, (QStringList{"JG0001", "JG0002"}));
    // The bulbs are all issued: no line for them.
    EXPECT_EQ(lines(w), (Lines{{"A01", 8}}));
    EXPECT_EQ(w->dtsDetail->value("RelatedOrderNo").toString(), "JG0001");
    EXPECT_EQ(w->dtsDetail->value("OrderSerialNo").toInt(), 1);
    EXPECT_DOUBLE_EQ(w->dtsDetail->value("CKAmount").toDouble(), 20);
    prompts->clear();
    pickOrder(w, "JG0001");
    EXPECT_EQ(lastShown(), "该单已选过！");
    pickOrder(w, "JG0002");
    EXPECT_EQ(lines(w), (Lines{{"A01", 12}}));
    screenShot(w, "frmSCTakeMaterial");
    const QString number = saved(w);
    ASSERT_FALSE(number.isEmpty()) << prompts->texts().join('\n').toStdString();
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM SCTakeMaterialDetail WHERE OrderNo = ?", {number}).toInt(), 2);
    // Each line's unit text is of what it takes, not of the order's line.
    EXPECT_EQ(storedUnits("SCTakeMaterialDetail", number), (QStringList{"8,8个", "4,4个"}));
    EXPECT_DOUBLE_EQ(Db().scalar("SELECT CKAmount FROM SCTakeMaterial WHERE OrderNo = ?", {number}).toDouble(), 30);
    prompts->clear();
    trigger(w, "bOtherB");
    EXPECT_EQ(lastShown(), "单据不在编辑状态，不能选生产单！");

    // A return offers what was issued.
    auto* r = only<TfrmReturnMaterial>();
    enter(r, "JG0001");
    EXPECT_EQ(lines(r), (Lines{{"A01", 12}, {"B01", 30}}));
    screenShot(r, "frmReturnMaterial");
}

// An order already in a note is found as the server compares numbers: the
// issue note holding the lines of 'JGİ1' (its lines write 'jgi1'; Qt
// lowers 'İ' otherwise than the server) refuses the order again, in either
// build; 'JGſ1' after 'JGS1' (Qt folds 'ſ' as 's', the server keeps them
// apart) is another order, which the issue note adds and the receipt takes
// over.
TEST_F(ManufacturingTest, AnOrderInTheNoteIsFoundAsTheServerComparesNumbers)
{
    order("JGİ1", "D1", 1, {{"A1", 2}});
    Db().exec("UPDATE SCManuOrderDetail SET OrderNo = 'jgi1' WHERE OrderNo = 'JGİ1'");
    order("JGS1", "D1", 1, {{"A1", 2}});
    order("JGſ1", "D1", 1, {{"B1", 3}});
    order("JGS2", "D1", 1, {{"A1", 2}}, 1);
    order("JGſ2", "D1", 1, {{"B1", 3}}, 1);
    Db().exec("UPDATE SCManuOrderDetail SET TakeQuantity = Quantity WHERE OrderNo IN ('JGS2', 'JGſ2')");
    const struct Case {
        const char* what;
        bool receipt, english;
        QString first, second;
        QStringList shown;
        QString stored; // the orders the saved note's lines name
    } cases[] = {
        {"an issue note, the order again", false, false, "JGİ1", "JGİ1", {"该单已选过！"}, "jgi1"},
        {"the same, English build", false, true, "JGİ1", "JGİ1", {"The bill《JGİ1》has impoted!"}, "jgi1"},
        {"an issue note, orders Qt folds alike", false, false, "JGS1", "JGſ1", {}, "JGS1|JGſ1"},
        {"a receipt, orders Qt folds alike", true, false, "JGS2", "JGſ2", {}, "JGſ2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        TfrmRootStockOrder* w = c.receipt ? static_cast<TfrmRootStockOrder*>(only<TfrmSCInStoreOrder>())
                                          : only<TfrmSCTakeMaterial>();
        enter(w, c.first);
        prompts->clear();
        pickOrder(w, c.second);
        EXPECT_EQ(prompts->texts(), c.shown);
        screenShot(w, QString("%1_keys_%2_%3").arg(w->objectName(), c.second, c.english ? "en" : "zh"));
        const QString number = saved(w);
        ASSERT_FALSE(number.isEmpty()) << prompts->texts().join('\n').toStdString();
        const QString column = c.receipt ? "RelateOrderNo" : "RelatedOrderNo";
        EXPECT_EQ(Db().scalar(QString("SELECT string_agg(DISTINCT CAST(%1 AS text), '|' ORDER BY CAST(%1 AS text)) "
                                      "FROM %2 WHERE OrderNo = ?")
                                  .arg(column, c.receipt ? "SCInStoreOrderDetail" : "SCTakeMaterialDetail"),
                              {number})
                      .toString(),
                  c.stored);
        if (c.receipt)
            EXPECT_EQ(Db().scalar("SELECT ManuOrderNo FROM SCInStoreOrder WHERE OrderNo = ?", {number}).toString(),
                      c.second);
        Build::setEnglish(false);
    }
}

// The chain as a table: every operation from the counters and stock before
// it to those after it, the refusals moving nothing, each row held to the
// books check.
TEST_F(ManufacturingTest, ChainOfCounters)
{
    hold("A1", "S1", 50);
    hold("B1", "S1", 50);
    Db().exec("DELETE FROM CKCurrStore WHERE GoodsNo = 'P1'");
    TfrmSCTakeMaterial* issue = nullptr;
    TfrmReturnMaterial* back = nullptr;
    TfrmSCInStoreOrder* receipt = nullptr;
    QString issue1, issue2, returned, received;
    const auto refused = [&](const char* text) {
        EXPECT_TRUE(lastShown().contains(QString::fromUtf8(text))) << lastShown().toStdString();
    };
    RunPostingTable(
        Db(), balances(),
        {
            {"issue of all the order needs",
             [&] {
                 issue = only<TfrmSCTakeMaterial>();
                 enter(issue, "JG0001");
                 typeCell(issue->dbgDetail, 0, "Quantity", "10");
                 issue1 = saved(issue);
                 ASSERT_FALSE(issue1.isEmpty()) << prompts->texts().join('\n').toStdString();
                 trigger(issue, "bCheck");
             },
             {{"issued 1", 10}, {"issued 2", 30}, {"stock A1", -10}, {"stock B1", -30}}},
            {"second issue: only what is left",
             [&] {
                 enter(issue, "JG0001");
                 EXPECT_EQ(lines(issue), (Lines{{"A01", 10}}));
                 issue2 = saved(issue);
                 trigger(issue, "bCheck");
             },
             {{"issued 1", 10}, {"stock A1", -10}}},
            {"issue above the stock, negative stock forbidden: refused",
             [&] {
                 trigger(issue, "bAdd");
                 pickStore(issue, "btSelectStore", "01");
                 pickDepartment(issue, 0);
                 typeLines(issue, {{"A01", "31"}});
                 ASSERT_FALSE(saved(issue).isEmpty());
                 prompts->clear();
                 trigger(issue, "bCheck");
                 refused("灯座");
                 EXPECT_EQ(issue->dtsMain->value("CheckFlag").toInt(), 0);
             },
             {}},
            {"return of part of it",
             [&] {
                 back = only<TfrmReturnMaterial>();
                 enter(back, "JG0001");
                 EXPECT_EQ(lines(back), (Lines{{"A01", 20}, {"B01", 30}}));
                 typeCell(back->dbgDetail, 0, "Quantity", "3");
                 typeCell(back->dbgDetail, 1, "Quantity", "5");
                 returned = saved(back);
                 trigger(back, "bCheck");
             },
             {{"issued 1", -3}, {"issued 2", -5}, {"stock A1", 3}, {"stock B1", 5}}},
            {"return un-audited", [&] { trigger(back, "bUnCheck"); },
             {{"issued 1", 3}, {"issued 2", 5}, {"stock A1", -3}, {"stock B1", -5}}},
            {"return above what was issued: refused",
             [&] {
                 enter(back, "JG0001");
                 typeCell(back->dbgDetail, 0, "Quantity", "21");
                 ASSERT_FALSE(saved(back).isEmpty());
                 prompts->clear();
                 trigger(back, "bCheck");
                 refused("加工单《JG0001》第1行的已领数量将变为-1，少于已耗用的0");
             },
             {}},
            {"order completed", [&] { Db().exec("UPDATE SCManuOrder SET InAllFlag = 1 WHERE OrderNo = 'JG0001'"); },
             {{"completed", 1}}},
            {"receipt of 4 lamps",
             [&] {
                 receipt = only<TfrmSCInStoreOrder>();
                 enter(receipt, "JG0001");
                 EXPECT_DOUBLE_EQ(receipt->dtsMain->value("Quantity").toDouble(), 10);
                 EXPECT_EQ(lines(receipt), (Lines{{"A01", 20}, {"B01", 30}}));
                 typeAndEnter(receipt->suidbQuantity, "4");
                 EXPECT_EQ(lines(receipt), (Lines{{"A01", 8}, {"B01", 12}}));
                 received = saved(receipt);
                 ASSERT_FALSE(received.isEmpty()) << prompts->texts().join('\n').toStdString();
                 trigger(receipt, "bCheck");
             },
             {{"received", 4}, {"used 1", 8}, {"used 2", 12}, {"stock P1", 4}}},
            {"un-audit of an issue whose bulbs were used: refused",
             [&] {
                 issue = only<TfrmSCTakeMaterial>();
                 showByNumber(issue, issue1);
                 prompts->clear();
                 trigger(issue, "bUnCheck");
                 refused("加工单《JG0001》第2行的已领数量将变为0，少于已耗用的12");
             },
             {}},
            {"un-audit of an issue leaving enough", [&] {
                 showByNumber(issue, issue2);
                 trigger(issue, "bUnCheck");
             },
             {{"issued 1", -10}, {"stock A1", 10}}},
            {"receipt of 0: refused at the save",
             [&] {
                 receipt = only<TfrmSCInStoreOrder>();
                 enter(receipt, "JG0001");
                 typeAndEnter(receipt->suidbQuantity, "0");
                 EXPECT_TRUE(saved(receipt).isEmpty());
                 EXPECT_EQ(lastShown(), "成品数量不能为0！");
                 trigger(receipt, "bCancel");
             },
             {}},
            {"lamps issued by hand", [&] {
                 issue = only<TfrmSCTakeMaterial>();
                 trigger(issue, "bAdd");
                 pickStore(issue, "btSelectStore", "01");
                 pickDepartment(issue, 0);
                 typeLines(issue, {{"P01", "3"}});
                 ASSERT_FALSE(saved(issue).isEmpty());
                 trigger(issue, "bCheck");
             },
             {{"stock P1", -3}}},
            {"receipt un-audit below the stock, negative stock forbidden: refused",
             [&] {
                 receipt = only<TfrmSCInStoreOrder>();
                 showByNumber(receipt, received);
                 prompts->clear();
                 trigger(receipt, "bUnCheck");
                 refused("台灯");
             },
             {}},
            {"receipt un-audit, negative stock allowed",
             [&] {
                 Ctx.MinusStorage = true;
                 trigger(receipt, "bUnCheck");
                 Ctx.MinusStorage = false;
             },
             {{"received", -4}, {"used 1", -8}, {"used 2", -12}, {"stock P1", -4}}},
        });
    // Completion stays once given.
    EXPECT_EQ(header("JG0001", "InAllFlag"), 1);
}

// Each kind audited, un-audited, audited again and reversed in red.
TEST_F(ManufacturingTest, PostingMatrixOfTheThreeKinds)
{
    hold("A1", "S1", 50);
    hold("B1", "S1", 50);
    Db().exec("DELETE FROM CKCurrStore WHERE GoodsNo = 'P1'");
    const auto gaps = BooksGaps(Db());
    {
        auto* w = only<TfrmSCTakeMaterial>();
        enter(w, "JG0001");
        ASSERT_FALSE(saved(w).isEmpty()) << prompts->texts().join('\n').toStdString();
        RunPostingMatrix(*prompts, balances(),
                         {"SCTakeMaterial 20+30", w, {{"issued 1", 20}, {"issued 2", 30}, {"stock A1", -20},
                                                      {"stock B1", -30}}});
    }
    Db().exec("UPDATE SCManuOrderDetail SET TakeQuantity = TakeQuantity + 20 WHERE OrderNo = 'JG0001'");
    {
        auto* w = only<TfrmReturnMaterial>();
        enter(w, "JG0001");
        typeCell(w->dbgDetail, 0, "Quantity", "2");
        typeCell(w->dbgDetail, 1, "Quantity", "3");
        ASSERT_FALSE(saved(w).isEmpty()) << prompts->texts().join('\n').toStdString();
        RunPostingMatrix(*prompts, balances(),
                         {"SCReturnMaterial 2+3", w, {{"issued 1", -2}, {"issued 2", -3}, {"stock A1", 2},
                                                      {"stock B1", 3}}});
    }
    Db().exec("UPDATE SCManuOrder SET InAllFlag = 1 WHERE OrderNo = 'JG0001'");
    {
        auto* w = only<TfrmSCInStoreOrder>();
        enter(w, "JG0001");
        typeAndEnter(w->suidbQuantity, "5");
        ASSERT_FALSE(saved(w).isEmpty()) << prompts->texts().join('\n').toStdString();
        screenShot(w, "frmSCInStoreOrder");
        RunPostingMatrix(*prompts, balances(),
                         {"SCInStoreOrder 5", w, {{"received", 5}, {"used 1", 10}, {"used 2", 10}, {"stock P1", 5}}});
    }
    // The fixture's own counters aside, the books agree as before.
    Db().exec("UPDATE SCManuOrderDetail SET TakeQuantity = TakeQuantity - 20 WHERE OrderNo = 'JG0001'");
    EXPECT_EQ(BooksGaps(Db()), gaps);
}

// The lines' costs read as a price and as money, in the cells and the
// footer: 20 bases at 2.23529 cost 44.71, not "2.235" and "44.706"; the
// receipt's 14 and 21 consumed cost 31.29 and 23.10. An operator without
// the cost right still sees none of it.
TEST_F(ManufacturingTest, LineCostsReadAsPricesAndMoney)
{
    Db().execScript(R"(
        UPDATE JBGoods SET CostPrice = 2.23529 WHERE GoodsNo = 'A1';
        UPDATE JBGoods SET CostPrice = 1.1 WHERE GoodsNo = 'B1';
        INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('103', 'clerk', '王五', 0);
        INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
        SELECT '103', ModuleId, r FROM XTModule, generate_series(1, 9) r
        WHERE ModuleNo IN ('frmSCTakeMaterial', 'frmSCInStoreOrder');
    )");
    hold("A1", "S1", 50);
    hold("B1", "S1", 50);
    const auto shown = [](TfrmRootStockOrder* w, int row, const char* field) {
        return w->dbgDetail->model()->index(row, w->dbgDetail->findColumn(field)).data().toString();
    };
    const auto footer = [](TfrmRootStockOrder* w, const char* field) {
        return w->dbgDetail->footerValue(w->dbgDetail->findColumn(field));
    };
    auto* issue = only<TfrmSCTakeMaterial>();
    enter(issue, "JG0001");
    EXPECT_EQ(shown(issue, 0, "CKPrice"), "2.2353");
    EXPECT_EQ(shown(issue, 0, "CKAmount"), "44.71");
    EXPECT_EQ(shown(issue, 1, "CKPrice"), "1.10");
    EXPECT_EQ(shown(issue, 1, "CKAmount"), "33.00");
    EXPECT_EQ(footer(issue, "Quantity"), "50");
    EXPECT_EQ(footer(issue, "CKAmount"), "77.71");
    const QString issued = saved(issue);
    ASSERT_FALSE(issued.isEmpty()) << prompts->texts().join('\n').toStdString();
    trigger(issue, "bCheck");

    Db().exec("UPDATE SCManuOrder SET InAllFlag = 1 WHERE OrderNo = 'JG0001'");
    auto* receipt = only<TfrmSCInStoreOrder>();
    // An empty receipt's footer reads as its column: money, not a bare 0.
    trigger(receipt, "bAdd");
    EXPECT_EQ(footer(receipt, "CKAmount"), "0.00");
    trigger(receipt, "bCancel");
    enter(receipt, "JG0001");
    typeAndEnter(receipt->suidbQuantity, "7");
    EXPECT_EQ(shown(receipt, 0, "CKAmount"), "31.29");
    EXPECT_EQ(shown(receipt, 1, "CKAmount"), "23.10");
    EXPECT_EQ(footer(receipt, "CKAmount"), "54.39");
    const QString number = saved(receipt);
    ASSERT_FALSE(number.isEmpty()) << prompts->texts().join('\n').toStdString();
    screenShot(receipt, "frmSCInStoreOrder-costs");

    // The English build reads them alike.
    Build::setEnglish(true);
    auto* issueEn = only<TfrmSCTakeMaterial>();
    showByNumber(issueEn, issued);
    EXPECT_EQ(shown(issueEn, 0, "CKPrice"), "2.2353");
    EXPECT_EQ(footer(issueEn, "CKAmount"), "77.71");
    screenShot(issueEn, "frmSCTakeMaterial-costs-EN");
    auto* receiptEn = only<TfrmSCInStoreOrder>();
    showByNumber(receiptEn, number);
    EXPECT_EQ(shown(receiptEn, 1, "CKAmount"), "23.10");
    EXPECT_EQ(footer(receiptEn, "CKAmount"), "54.39");
    screenShot(receiptEn, "frmSCInStoreOrder-costs-EN");
    Build::setEnglish(false);

    Ctx.CurUserNo = "103";
    Ctx.CurUserCode = "clerk";
    Ctx.CurUserName = "王五";
    auto* masked = only<TfrmSCInStoreOrder>();
    showByNumber(masked, number);
    EXPECT_EQ(shown(masked, 0, "CKPrice"), "******");
    EXPECT_EQ(shown(masked, 0, "CKAmount"), "******");
    EXPECT_EQ(footer(masked, "CKAmount"), "******");
}

// 100 units, 200 and 50 issued: 40 received consume 80 and 20 at 2.5 and 1,
// a unit cost of 5.5 that the product's cost absorbs; the next receipt
// offers the rest.
TEST_F(ManufacturingTest, ReceiptScalesAndCostsTheMaterials)
{
    order("JG0009", "D1", 100, {{"A1", 200}, {"B1", 50}}, 1);
    Db().exec("UPDATE SCManuOrderDetail SET TakeQuantity = Quantity WHERE OrderNo = 'JG0009'");
    auto* w = open<TfrmSCInStoreOrder>();
    trigger(w, "bAdd");
    pickStore(w, "btSelectStore", "01");
    pickDepartment(w, 0);
    QStringList offered;
    pickOrder(w, "JG0009", &offered);
    EXPECT_EQ(offered, QStringList{"JG0009"}) << "completed orders only";
    EXPECT_EQ(w->suidbGoodsName->text(), "台灯");
    EXPECT_EQ(w->suidbManuOrderNo->text(), "JG0009");
    EXPECT_DOUBLE_EQ(w->dtsMain->value("ManuQuantity").toDouble(), 100);
    EXPECT_EQ(lines(w), (Lines{{"A01", 200}, {"B01", 50}}));
    typeAndEnter(w->suidbQuantity, "40");
    EXPECT_EQ(lines(w), (Lines{{"A01", 80}, {"B01", 20}}));
    const QString number = saved(w);
    ASSERT_FALSE(number.isEmpty()) << prompts->texts().join('\n').toStdString();
    EXPECT_EQ(storedUnits("SCInStoreOrderDetail", number), (QStringList{"80,80个", "20,20只"}));
    EXPECT_NEAR(w->dtsMain->value("CKAmount").toDouble(), 220, 1e-4);
    EXPECT_NEAR(w->dtsMain->value("CKPrice").toDouble(), 5.5, 1e-6);
    trigger(w, "bCheck");
    EXPECT_NEAR(Db().scalar("SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'P1'").toDouble(), 5.5, 1e-4);
    EXPECT_DOUBLE_EQ(header("JG0009", "InStoreQty"), 40);
    EXPECT_DOUBLE_EQ(line("JG0009", 1, "UsedQty"), 80);
    EXPECT_DOUBLE_EQ(line("JG0009", 2, "UsedQty"), 20);
    // The cost recalculation reads the receipt.
    EXPECT_NEAR(Db().scalar("SELECT CostPrice FROM V_CKRecalcCost WHERE GoodsNo = 'P1'").toDouble(), 5.5, 1e-4);

    enter(w, "JG0009");
    EXPECT_DOUBLE_EQ(w->dtsMain->value("Quantity").toDouble(), 60);
    EXPECT_EQ(lines(w), (Lines{{"A01", 120}, {"B01", 30}}));
    trigger(w, "bCancel");
    EXPECT_TRUE(BooksBreaks(Db()).contains("SCManuOrderDetail.TakeQuantity")) << "the fixture's own issue";
    EXPECT_FALSE(BooksBreaks(Db()).contains("UsedQty"));
    EXPECT_FALSE(BooksBreaks(Db()).contains("InStoreQty"));
}

// The picker offers every completed order, also one received in full: its
// pick is refused and leaves the receipt as it was, the order taken over
// before with its quantity and lines, or an empty receipt empty.
TEST_F(ManufacturingTest, AnOrderWithNothingLeftToReceiveChangesNothing)
{
    order("JG0009", "D1", 100, {{"A1", 200}, {"B1", 50}}, 1);
    Db().exec("UPDATE SCManuOrderDetail SET TakeQuantity = Quantity WHERE OrderNo = 'JG0009'");
    order("JG0008", "D1", 10, {{"A1", 20}}, 1);
    Db().exec("UPDATE SCManuOrder SET InStoreQty = Quantity WHERE OrderNo = 'JG0008'");
    Db().exec("UPDATE SCManuOrderDetail SET TakeQuantity = Quantity, UsedQty = Quantity WHERE OrderNo = 'JG0008'");
    auto* w = only<TfrmSCInStoreOrder>();
    trigger(w, "bAdd");
    pickStore(w, "btSelectStore", "01");
    pickDepartment(w, 0);
    pickOrder(w, "JG0009");
    typeAndEnter(w->suidbQuantity, "40");
    ASSERT_EQ(lines(w), (Lines{{"A01", 80}, {"B01", 20}}));
    prompts->clear();
    QStringList offered;
    pickOrder(w, "JG0008", &offered);
    EXPECT_TRUE(offered.contains("JG0008"));
    EXPECT_EQ(prompts->texts(), QStringList{"成品数量不能为0！"});
    EXPECT_EQ(w->suidbManuOrderNo->text(), "JG0009");
    EXPECT_DOUBLE_EQ(w->dtsMain->value("Quantity").toDouble(), 40);
    EXPECT_DOUBLE_EQ(w->dtsMain->value("ManuQuantity").toDouble(), 100);
    EXPECT_EQ(lines(w), (Lines{{"A01", 80}, {"B01", 20}}));
    screenShot(w, "frmSCInStoreOrder_after_a_refused_pick");
    // Saved, the receipt is the one of the order taken over.
    const QString number = saved(w);
    ASSERT_FALSE(number.isEmpty()) << prompts->texts().join('\n').toStdString();
    EXPECT_EQ(Db().scalar("SELECT ManuOrderNo || ':' || trim_scale(Quantity) FROM SCInStoreOrder WHERE OrderNo = ?",
                          {number})
                  .toString(),
              "JG0009:40");

    trigger(w, "bAdd");
    pickStore(w, "btSelectStore", "01");
    pickDepartment(w, 0);
    prompts->clear();
    pickOrder(w, "JG0008");
    EXPECT_EQ(prompts->texts(), QStringList{"成品数量不能为0！"});
    EXPECT_EQ(w->suidbManuOrderNo->text(), "");
    EXPECT_EQ(w->suidbGoodsName->text(), "");
    EXPECT_TRUE(w->dtsMain->value("Quantity").isNull());
    EXPECT_EQ(lines(w), Lines{});
    trigger(w, "bCancel");
}

// The receipt opens by its number however it is reached: its picker, a
// drill-down's number, a reload.
TEST_F(ManufacturingTest, ReceiptOpensByItsKey)
{
    order("JG0009", "D1", 10, {{"A1", 20}}, 1);
    Db().execScript(R"(
        INSERT INTO SCInStoreOrder (OrderNo, OrderDate, StoreNo, DepartmentNo, GoodsNo, GoodsName, ManuOrderNo,
                                    Quantity, ManuQuantity, CKAmount, CKPrice, CheckFlag)
        VALUES ('SC0001', localtimestamp(0), 'S1', 'D1', 'P1', '台灯', 'JG0009', 2, 10, 10, 5, 0);
        INSERT INTO SCInStoreOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, Quantity, CKPrice, CKAmount,
                                          RelateOrderNo, OrderSerialNo)
        VALUES ('SC0001', 1, 'A1', 'A01', '灯座', 4, 2.5, 10, 'JG0009', 1);
    )");
    Ctx.OpenOrderNo = "SC0001";
    auto* w = open<TfrmSCInStoreOrder>();
    EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), "SC0001");
    EXPECT_EQ(lines(w), (Lines{{"A01", 4}}));
    showByNumber(w, "SC0001");
    EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), "SC0001");
    onModal("frmSelectSCInstore", [](QWidget* p) {
        choose(child<QComboBox>(p, "suicmbStatus"), "全部");
        clickButton(p, "btQuery");
        doubleClickRow(child<DBGrid>(p, "dbgMain"), 0);
    });
    trigger(w, "bQuery");
    EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), "SC0001");
    EXPECT_EQ(w->suidbManuOrderNo->text(), "JG0009");
}

// The save's checks of the three windows, in their order, each taking the
// clerk to what it names (saved from the memo box, where the cursor was);
// nothing is stored.
TEST_F(ManufacturingTest, SaveRefusals)
{
    const auto refused = [this](TfrmRootStockOrder* w, const char* message, QWidget* at) {
        SCOPED_TRACE(message);
        click(w->suidbMemo);
        EXPECT_TRUE(saved(w).isEmpty());
        EXPECT_EQ(lastShown(), QString::fromUtf8(message));
        EXPECT_EQ(QApplication::focusWidget(), at);
    };
    auto* w = only<TfrmSCTakeMaterial>();
    trigger(w, "bAdd");
    refused(w, "仓库不能为空！ ", w->suidbStoreName);
    pickStore(w, "btSelectStore", "01");
    refused(w, "部门车间不能为空！ ", w->suidbDepartmentName);
    pickDepartment(w, 1);
    refused(w, "单据明细不能为空！ ", w->suidbMemo);
    typeLines(w, {{"A01", "1"}, {"B01", "-2"}});
    refused(w, "商品【灯泡】的数量必须大于0！", w->dbgDetail);
    EXPECT_EQ(w->dtsDetail->value("GoodsCode").toString(), "B01");
    EXPECT_EQ(w->dbgDetail->column(w->dbgDetail->currentIndex().column()).fieldName, "Quantity");
    trigger(w, "bCancel");

    auto* r = only<TfrmSCInStoreOrder>();
    trigger(r, "bAdd");
    refused(r, "仓库不能为空！ ", r->suidbStoreName);
    pickStore(r, "btSelectStore", "01");
    refused(r, "商品不能为空！ ", r->suidbGoodsName);
    trigger(r, "bOtherB");
    EXPECT_EQ(lastShown(), "请选择部门车间！");
    order("JG0009", "D1", 4, {{"A1", 8}}, 1);
    pickDepartment(r, 0);
    pickOrder(r, "JG0009");
    ASSERT_EQ(r->suidbManuOrderNo->text(), "JG0009");
    typeAndEnter(r->suidbQuantity, "");
    refused(r, "入库数量不能为空！ ", r->suidbQuantity);
    typeAndEnter(r->suidbQuantity, "-1");
    refused(r, "入库数量必须大于0！", r->suidbQuantity);
    for (const char* t : {"SCTakeMaterial", "SCInStoreOrder"})
        EXPECT_EQ(Db().scalar(QString("SELECT count(*) FROM %1").arg(t)).toInt(), 0) << t;
}

// A product without components consumes nothing: its receipt has no lines
// and is saved and audited like any other (unit cost 0), and the books add up.
TEST_F(ManufacturingTest, AReceiptOfAProductWithoutComponents)
{
    Db().exec("DELETE FROM CKCurrStore");
    order("JG0002", "D1", 4, {}, 1);
    auto* w = only<TfrmSCInStoreOrder>();
    enter(w, "JG0002");
    EXPECT_EQ(lines(w), Lines{});
    EXPECT_DOUBLE_EQ(w->dtsMain->value("Quantity").toDouble(), 4);
    prompts->clear();
    const QString no = saved(w);
    ASSERT_FALSE(no.isEmpty()) << prompts->texts().join('\n').toStdString();
    trigger(w, "bCheck");
    EXPECT_EQ(prompts->texts(), QStringList());
    EXPECT_EQ(w->dtsMain->value("CheckFlag").toInt(), 1);
    EXPECT_EQ(header("JG0002", "InStoreQty"), 4);
    EXPECT_EQ(BooksBreaks(Db()), QString());
}

// The English build's own texts.
TEST_F(ManufacturingTest, EnglishBuild)
{
    Build::setEnglish(true);
    struct Case {
        std::function<TfrmRootStockOrder*()> open;
        const char* title;
        const char* store;
        const char* button;
    } cases[] = {{[&] { return only<TfrmSCTakeMaterial>(); }, "Taken-material Bill", "The Warehouse  can not be empty! ",
                  "Import"},
                 {[&] { return only<TfrmReturnMaterial>(); }, "Returned-material  Bill",
                  "The Warehouse  can not be empty!  ", "Select MPS"},
                 {[&] { return only<TfrmSCInStoreOrder>(); }, "Manufacture Stock-in", "the warehouse can't be empty!",
                  "Select MPS"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        struct {
            TfrmRootStockOrder* w;
            const char *title, *store, *button;
        } c{k.open(), k.title, k.store, k.button};
        EXPECT_EQ(c.w->windowTitle(), c.title);
        EXPECT_EQ(c.w->btBB->text(), c.button);
        trigger(c.w, "bAdd");
        EXPECT_TRUE(saved(c.w).isEmpty());
        EXPECT_EQ(lastShown(), c.store);
        trigger(c.w, "bOtherB");
        EXPECT_EQ(lastShown(), c.w->objectName() == "frmSCInStoreOrder" ? "Please choose the department"
                                                                          : "Please choose the Workshop!");
        trigger(c.w, "bCancel");
        prompts->clear();
        trigger(c.w, "bOtherB");
        EXPECT_EQ(lastShown(), c.w->objectName() == "frmSCInStoreOrder"
                                   ? "The bill is not in editor state! You can't choose MPS order"
                                   : "The bill is not in editor state! You can't import bill!");
    }
}

// ---- two workstations on one manufacturing order ------------------------------------

namespace {

struct NoteLine {
    int serial; // of the order's line
    QString goods, code;
    double qty;
};

// The audit of a stored note as the other workstation makes it, on its own
// session: empty when done, else what it was told.
QString auditThere(const QString& table, const QString& no)
{
    try {
        DocumentKinds::audit(table, no, QStringLiteral("王五"), QDateTime(QDate::currentDate(), QTime(0, 0)));
        return {};
    } catch (const PostingError& e) {
        return e.text();
    } catch (const OrderRefusal& r) {
        return r.text;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace

class ManufacturingRaceTest : public ManufacturingTest {
protected:
    void SetUp() override
    {
        ManufacturingTest::SetUp();
        // The stock comes from the notes alone, so the books add up.
        Ctx.MinusStorage = true;
        ASSERT_EQ(BooksBreaks(Db()), QString());
    }

    // A stored issue (or, with table SCInStoreOrder, a receipt of qty) of
    // order no, unaudited.
    static void issue(const QString& note, const QString& no, const QList<NoteLine>& lines)
    {
        Db().exec("INSERT INTO SCTakeMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, CheckFlag) "
                  "VALUES (?, localtimestamp(0), 'S1', 'D1', 0)",
                  {note});
        int serial = 0;
        for (const NoteLine& l : lines)
            Db().exec("INSERT INTO SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, Quantity, CKPrice, "
                      "CKAmount, RelatedOrderNo, OrderSerialNo) VALUES (?, ?, ?, ?, CAST(? AS numeric), 0, 0, ?, ?)",
                      {note, ++serial, l.goods, l.code, l.qty, no, l.serial});
    }
    static void receipt(const QString& note, const QString& no, double qty, const QList<NoteLine>& lines)
    {
        Db().exec("INSERT INTO SCInStoreOrder (OrderNo, OrderDate, StoreNo, DepartmentNo, GoodsNo, GoodsName, "
                  "ManuOrderNo, Quantity, CKAmount, CKPrice, CheckFlag) VALUES (?, localtimestamp(0), 'S1', 'D1', "
                  "'P1', '台灯', ?, CAST(? AS numeric), 0, 0, 0)",
                  {note, no, qty});
        int serial = 0;
        for (const NoteLine& l : lines)
            Db().exec("INSERT INTO SCInStoreOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, Quantity, CKPrice, "
                      "CKAmount, RelateOrderNo, OrderSerialNo) VALUES (?, ?, ?, ?, CAST(? AS numeric), 0, 0, ?, ?)",
                      {note, ++serial, l.goods, l.code, l.qty, no, l.serial});
    }
    // Order no of 10 lamps (20 bases, 30 bulbs), issued in full and completed.
    static void issuedAndCompleted(const QString& no)
    {
        order(no, "D1", 10, {{"A1", 20}, {"B1", 30}});
        issue("LL-" + no, no, {{1, "A1", "A01", 20}, {2, "B1", "B01", 30}});
        ASSERT_EQ(auditThere("SCTakeMaterial", "LL-" + no), QString());
        ASSERT_EQ(Db().scalar("SELECT P_SCManuOrderFinish(?)", {no}).toInt(), 0);
    }

    // Two workstations meet on the row of order no: a third session holds it
    // until both wait there, the one named first queuing first. The other
    // workstation works on a session of its own through the program's audit
    // (there), this one through its windows (here, answered as prompts
    // record it). What each was told; empty: done.
    struct Told {
        QString there, here;
    };
    Told meet(const QString& no, bool thereFirst, const std::function<QString()>& there,
              const std::function<void()>& here)
    {
        Told told;
        told.there = QueueOnRow(dbName, "SELECT 1 FROM SCManuOrder WHERE OrderNo = ? FOR UPDATE", {no}, thereFirst,
                                there, [&] {
                                    prompts->clear();
                                    here();
                                    told.here = prompts->texts().join('\n');
                                });
        return told;
    }
};

// Receipts meeting each other or the un-audit of the issue they consume, in
// both orders: what is received never passes the order's quantity, what is
// consumed never passes what was issued; the later one is refused naming
// the goods and both quantities, and the books add up after each.
TEST_F(ManufacturingRaceTest, ReceiptsStayWithinTheOrderAndTheIssuedMaterial)
{
    const QList<NoteLine> all{{1, "A1", "A01", 20}, {2, "B1", "B01", 30}};
    struct Case {
        const char* what;
        double there, here;   // the receipts' quantities; here 0: the issue's un-audit here
        bool thereFirst;
        const char* refusal; // told to the later one (%1 the order)
    } cases[] = {
        {"two receipts of the whole order", 10, 10, true,
         "加工单《%1》的产品“台灯”入库数量将变为20，超过生产数量10，不能过账！"},
        {"two receipts of half, each with all the material", 5, 5, false,
         "加工单《%1》的物料“灯座”耗用数量将变为40，超过已领数量20，不能过账！"},
        {"a receipt, then the un-audit of its issue", 10, 0, true,
         "加工单《%1》第1行的已领数量将变为0，少于已耗用的20，不能过账！"},
        {"the un-audit of the issue, then a receipt", 10, 0, false,
         "加工单《%1》的物料“灯座”耗用数量将变为20，超过已领数量0，不能过账！"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString no = QStringLiteral("JG10%1").arg(++n);
        issuedAndCompleted(no);
        receipt("RK-A" + no, no, c.there, all);
        if (c.here > 0)
            receipt("RK-B" + no, no, c.here, all);
        TfrmRootStockOrder* w = c.here > 0 ? static_cast<TfrmRootStockOrder*>(only<TfrmSCInStoreOrder>())
                                           : static_cast<TfrmRootStockOrder*>(only<TfrmSCTakeMaterial>());
        showByNumber(w, c.here > 0 ? "RK-B" + no : "LL-" + no);
        const Told told = meet(no, c.thereFirst, [&] { return auditThere("SCInStoreOrder", "RK-A" + no); },
                               [&] { trigger(w, c.here > 0 ? "bCheck" : "bUnCheck"); });
        const QString later = c.thereFirst ? told.here : told.there;
        const QString first = c.thereFirst ? told.there : told.here;
        EXPECT_EQ(first, QString());
        EXPECT_TRUE(later.contains(QString::fromUtf8(c.refusal).arg(no))) << later.toStdString();
        EXPECT_LE(header(no, "InStoreQty"), 10);
        EXPECT_LE(line(no, 1, "UsedQty"), line(no, 1, "TakeQuantity"));
        EXPECT_LE(line(no, 2, "UsedQty"), line(no, 2, "TakeQuantity"));
        EXPECT_EQ(BooksBreaks(Db()), QString());
    }
}

// An issue's audit meeting the order's un-audit or its completion: the
// issue posts only against an order that is audited and not completed when
// its audit reads the order under the order's lock. An order with material
// issued but nothing received can be un-audited (a mistaken completion
// undone).
TEST_F(ManufacturingRaceTest, MaterialIsIssuedOnlyToAnOpenOrder)
{
    struct Case {
        const char* what;
        const char* action; // of the order's window here
        bool thereFirst;
        const char* refusal; // told to the issue (empty: posted)
    } cases[] = {
        {"the un-audit, then the issue", "bUnCheck", false, "加工单《%1》未审核，不能领料！"},
        {"the issue, then the un-audit", "bUnCheck", true, ""},
        {"the completion, then the issue", "bOtherA", false, "加工单《%1》已完工，不能领料！"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString no = QStringLiteral("JG20%1").arg(++n);
        order(no, "D1", 10, {{"A1", 20}, {"B1", 30}});
        issue("LL-" + no, no, {{1, "A1", "A01", 20}});
        Ctx.OpenOrderNo = no;
        auto* w = only<TfrmSCManuOrder>();
        ASSERT_EQ(w->dtsMain->value("OrderNo").toString(), no);
        const bool unAudited = QString::fromLatin1(c.action) == "bUnCheck";
        if (!unAudited)
            prompts->answer(prompt::Answer::Yes); // "确实要做完工处理吗？"
        const Told told = meet(no, c.thereFirst, [&] { return auditThere("SCTakeMaterial", "LL-" + no); },
                               [&] { trigger(w, c.action); });
        const QString refusal = QString::fromUtf8(c.refusal);
        EXPECT_EQ(told.there, refusal.isEmpty() ? QString() : refusal.arg(no));
        EXPECT_EQ(header(no, "CheckFlag"), unAudited ? 0 : 1);
        EXPECT_EQ(line(no, 1, "TakeQuantity"), refusal.isEmpty() ? 20 : 0);
        EXPECT_EQ(BooksBreaks(Db()), QString());
    }
}

// When no number can be taken (the receipt's numbering row gone), the save
// and the red copy say so in the receipt's own words of each build.
TEST_F(ManufacturingTest, ReceiptNumberFailuresInEitherBuild)
{
    order("JG0009", "D1", 10, {{"A1", 20}}, 1);
    Db().exec("UPDATE SCManuOrderDetail SET TakeQuantity = Quantity WHERE OrderNo = 'JG0009'");
    // The row is taken away by renaming it, and comes back with its counter.
    const QString away = "UPDATE JBBill SET BillName = 'gone' WHERE BillName = 'SCInStoreOrder'";
    const QString back = "UPDATE JBBill SET BillName = 'SCInStoreOrder' WHERE BillName = 'gone'";
    const struct {
        bool english;
        const char *save, *red;
    } builds[] = {{false, "存取单号时失败！", "取单号失败！"}, {true, "get bill no. has false!", "Get bill no. false!"}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.save);
        Build::setEnglish(b.english);
        auto* w = only<TfrmSCInStoreOrder>();
        enter(w, "JG0009");
        typeAndEnter(w->suidbQuantity, "1");
        Db().exec(away);
        EXPECT_TRUE(saved(w).isEmpty());
        EXPECT_EQ(lastShown(), QString::fromUtf8(b.save));
        Db().exec(back);
        const QString number = saved(w);
        ASSERT_FALSE(number.isEmpty()) << prompts->texts().join('\n').toStdString();
        trigger(w, "bCheck");
        Db().exec(away);
        reverse(w);
        EXPECT_EQ(lastShown(), QString::fromUtf8(b.red));
        EXPECT_EQ(Db().scalar("SELECT HasRed FROM SCInStoreOrder WHERE OrderNo = ?", {number}).toInt(), 0);
        Db().exec(back);
    }
    Build::setEnglish(false);
}

// The receipt's quantity is taken when the clerk ends the entry, as every
// header figure the lines follow: "0.5" typed key by key says nothing at
// its "0" (where the lines lost their proportions for good: 0.5 left them
// as they were) and the lines follow it once the box is left; it is stored
// so. Both builds, by Tab and by Enter.
TEST_F(ManufacturingTest, TheReceiptQuantityIsTakenWhenTheEntryEnds)
{
    order("JG0008", "D1", 10, {{"A1", 20}, {"B1", 30}}, 1);
    Db().exec("UPDATE SCManuOrderDetail SET TakeQuantity = Quantity WHERE OrderNo = 'JG0008'");
    const struct {
        bool english, byTab;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.english ? "English, Enter" : "Chinese, Tab");
        Build::setEnglish(c.english);
        auto* w = only<TfrmSCInStoreOrder>();
        enter(w, "JG0008");
        ASSERT_EQ(lines(w), (Lines{{"A01", 20}, {"B01", 30}}));
        click(w->suidbQuantity);
        prompts->clear();
        typeKeys("0.5");
        EXPECT_EQ(prompts->texts(), QStringList());
        EXPECT_EQ(lines(w), (Lines{{"A01", 20}, {"B01", 30}}));
        pressKey(w->suidbQuantity, c.byTab ? Qt::Key_Tab : Qt::Key_Return);
        EXPECT_EQ(prompts->texts(), QStringList());
        EXPECT_EQ(lines(w), (Lines{{"A01", 1}, {"B01", 1.5}}));
        screenShot(w, QString("frmSCInStoreOrder-quantity-taken-%1").arg(c.english ? "EN" : "CH"));
        const QString number = saved(w);
        ASSERT_FALSE(number.isEmpty()) << prompts->texts().join('\n').toStdString();
        EXPECT_EQ(Db().scalar("SELECT trim_scale(h.Quantity)::text || ': ' || string_agg(d.GoodsNo || ' ' || "
                              "trim_scale(d.Quantity), ', ' ORDER BY d.GoodsNo) FROM SCInStoreOrder h JOIN "
                              "SCInStoreOrderDetail d ON d.OrderNo = h.OrderNo WHERE h.OrderNo = ? GROUP BY h.Quantity",
                              {number})
                      .toString(),
                  "0.5: A1 1, B1 1.5");
    }
    Build::setEnglish(false);
}

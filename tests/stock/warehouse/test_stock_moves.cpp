// Transfers, other receipts and issues and loss write-offs through their
// windows over the real server: postings and the books check, refusals,
// the transfer's line arithmetic, the direction and type boxes, the
// pickers and the English build.
#include "core/windows/WindowCatalogue.h"
#include "platform/db/DefaultConnection.h"
#include "tests/stock/warehouse/StockMoveTest.h"
#include "tests/support/PostingMatrix.h"
#include "tests/support/PostingTable.h"
#include "tests/support/Workstations.h"
#include "tests/reports/QueryWindowDriver.h"
#include "core/documents/DocumentKinds.h"
#include <QApplication>
#include <functional>
#include <gtest/gtest-spi.h>

namespace {

std::vector<PostingBalance> stockBalances()
{
    std::vector<PostingBalance> b;
    for (const char* store : {"S1", "S2"}) {
        b.push_back({QStringLiteral("stock G1@%1").arg(store),
                     "SELECT coalesce(sum(Quantity), 0) FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = ?", {store}});
        b.push_back({QStringLiteral("lost G1@%1").arg(store),
                     "SELECT coalesce(sum(LoseQty), 0) FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = ?", {store}});
    }
    b.push_back({"cost G1", "SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G1'"});
    return b;
}

} // namespace

// Each note audited, un-audited, audited again and reversed from 10 of G1
// held in S1, every step held to the books check.
TEST_F(StockMoveTest, PostingMatrixOfTheThreeNotes)
{
    hold("G1", "S1", 10);
    // The 10 held came without a document: the only gap, before and after.
    const auto gaps = BooksGaps(Db());
    {
        auto* w = open<TfrmCKMove>();
        ASSERT_FALSE(newTransfer(w, "01", "02", {{"00001", "5"}}).isEmpty());
        RunPostingMatrix(*prompts, stockBalances(),
                         {"CKMove 5 from S1 to S2", w, {{"stock G1@S1", -5}, {"stock G1@S2", 5}}});
    }
    struct Other {
        const char* label;
        const char* direction;
        const char* type;
        double move;
    } others[] = {{"CKOtherInOut receipt of 4", "入库类", "赠品入库", 4},
                  {"CKOtherInOut issue of 3", "出库类", "内部领用", -3}};
    for (const Other& o : others) {
        auto* w = open<TfrmCKOtherInOut>();
        ASSERT_FALSE(newOther(w, o.direction, o.type, "01", {{"00001", QString::number(std::abs(o.move))}}).isEmpty());
        RunPostingMatrix(*prompts, stockBalances(), {o.label, w, {{"stock G1@S1", o.move}}});
    }
    {
        auto* w = open<TfrmCKLose>();
        ASSERT_FALSE(newLoss(w, "01", {{"00001", "4"}}).isEmpty());
        RunPostingMatrix(*prompts, stockBalances(), {"CKLose 4 in S1", w, {{"stock G1@S1", -4}, {"lost G1@S1", 4}}});
    }
    // Every note was reversed: the stock is where it began, no loss remains.
    EXPECT_DOUBLE_EQ(stock("G1", "S1"), 10);
    EXPECT_DOUBLE_EQ(stock("G1", "S2"), 0);
    EXPECT_DOUBLE_EQ(lost("G1", "S1"), 0);
    EXPECT_EQ(BooksGaps(Db()), gaps);
}

// A transfer of 5 where S1 holds 3, and its un-audit after the goods left
// S2: refused while negative stock is forbidden, nothing of either side
// kept; allowed, both sides move.
TEST_F(StockMoveTest, ATransferNeverPostsOneSideOnly)
{
    const QString forbidden = QStringLiteral("商品\"扳手\" 的出库数量可能使库存变为负数！，该商品当前库存为%1\n\n"
                                             "如果允许负库存，请在帐套参数中设置。");
    struct Case {
        const char* name;
        double held;     // of G1 in S1
        bool minus;      // negative stock allowed
        double takenOut; // of G1 from S2 between audit and un-audit; < 0: no un-audit
        double s1, s2;
        int checked;
        QString refusal;
    } cases[] = {
        {"audit refused", 3, false, -1, 3, 0, 0, forbidden.arg(3)},
        {"audit allowed below zero", 3, true, -1, -2, 5, 1, ""},
        {"un-audit after the goods left the in-warehouse", 10, false, 4, 5, 1, 1, forbidden.arg(1)},
        {"un-audit allowed below zero", 10, true, 4, 10, -4, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().exec("DELETE FROM CKCurrStore");
        hold("G1", "S1", c.held);
        Ctx.MinusStorage = c.minus;
        auto* w = open<TfrmCKMove>();
        const QString no = newTransfer(w, "01", "02", {{"00001", "5"}});
        ASSERT_FALSE(no.isEmpty());
        const auto gaps = BooksGaps(Db());
        prompts->clear();
        trigger(w, "bCheck");
        if (c.takenOut >= 0) {
            ASSERT_EQ(flag("CKMove", "CheckFlag", no), 1);
            Db().exec("UPDATE CKCurrStore SET Quantity = Quantity - CAST(? AS numeric) WHERE GoodsNo = 'G1' AND "
                      "StoreNo = 'S2'",
                      {c.takenOut});
            trigger(w, "bUnCheck");
        }
        EXPECT_DOUBLE_EQ(stock("G1", "S1"), c.s1);
        EXPECT_DOUBLE_EQ(stock("G1", "S2"), c.s2);
        EXPECT_EQ(flag("CKMove", "CheckFlag", no), c.checked);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(prompts->texts().isEmpty()) << lastShown().toStdString();
        } else {
            EXPECT_EQ(lastShown(), "单据保存失败！失败原因：" + c.refusal);
        }
        if (c.takenOut < 0)
            EXPECT_EQ(BooksGaps(Db()), gaps);
        w->close();
    }
}

// Four workstations audit transfers of the same six goods between two
// warehouses at the same moment, half of them each way, every line in
// another order: every audit posts, they queue on the stock rows instead of
// deadlocking, and each goods ends where it began, the books agreeing. Also
// between 'KS' and 'Kſ', which Qt folds alike and the server keeps apart:
// two warehouses, whose rows every audit locks first.
TEST_F(StockMoveTest, OppositeTransfersAuditedAtOnceQueueInsteadOfDeadlocking)
{
    Ctx.MinusStorage = true; // the stock of a warehouse dips below zero on the way
    const QStringList goods{"G1", "G2", "G3", "G4", "G5", "G6"};
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice, StopFlag) "
              "SELECT 'G' || n, '0000' || n, '货' || n, n, 0 FROM generate_series(3, 6) n");
    Db().exec("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('KS', '03', '插座仓', 0), "
              "('Kſ', '04', '插头仓', 0)");
    constexpr int kStations = 4, kRounds = 12;
    const QDateTime day = QDateTime::currentDateTime();
    int serial = 0;
    for (const auto& [from, to] : {std::pair{"S1", "S2"}, std::pair{"KS", "Kſ"}}) {
        SCOPED_TRACE(QString("%1 and %2").arg(from, to).toStdString());
        std::vector<std::vector<StationStep>> stations(kStations);
        for (int s = 0; s < kStations; ++s)
            for (int r = 0; r < kRounds; ++r) {
                const QString no = QStringLiteral("DB%1").arg(++serial, 4, 10, QLatin1Char('0'));
                const bool back = (s + r) % 2 == 1;
                Db().exec("INSERT INTO CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo, CheckFlag) "
                          "VALUES (?, localtimestamp(3), ?, ?, 0)",
                          {no, back ? to : from, back ? from : to});
                for (int i = 0; i < goods.size(); ++i)
                    Db().exec("INSERT INTO CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, UnitRate, Price, Amount, "
                              "CKPrice, CKAmount) VALUES (?, ?, ?, 1, 1, 0, 0, 0, 0)",
                              {no, i + 1, goods[(i + s + r) % goods.size()]});
                stations[s].push_back({no, [no, day] { DocumentKinds::audit("CKMove", no, "李四", day); }});
            }
        const StationsOutcome out = RunStations(dbName, stations);
        EXPECT_TRUE(out.failures.isEmpty()) << out.failures.join('\n').toStdString();
        EXPECT_EQ(out.deadlocks, 0) << "transfers met in a deadlock";
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKMove WHERE CheckFlag = 1").toInt(), serial);
        for (const QString& g : goods)
            for (const char* store : {from, to})
                EXPECT_DOUBLE_EQ(stock(g, store), 0) << g.toStdString() << "@" << store;
        EXPECT_EQ(BooksBreaks(Db()), "");
    }
}

// The checks of a save, in their order, each with the control the operator
// is taken to; nothing is stored.
TEST_F(StockMoveTest, SaveRefusalsInTheirOrder)
{
    // A note that came in without a date.
    Db().exec("INSERT INTO CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo, CheckFlag) VALUES ('DB9', NULL, 'S1', "
              "'S2', 0)");
    Db().exec("INSERT INTO CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES ('DB9', 1, 'G1', 1)");
    {
        auto* w = open<TfrmCKMove>();
        showByNumber(w, "DB9");
        trigger(w, "bEdit");
        trigger(w, "bSave");
        EXPECT_EQ(lastShown(), "开单日期不能为空！");
        EXPECT_TRUE(w->bSave->isEnabled());
        w->close();
    }
    struct Case {
        const char* name;
        const char *out, *in;
        QList<Line> lines;
        const char* message;
        const char* focus; // the control's name; "" none
    } cases[] = {
        {"no out-warehouse", "", "02", {{"00001", "1"}}, "调出仓库不能为空！ ", "suidbOutStoreName"},
        {"no in-warehouse", "01", "", {{"00001", "1"}}, "调入仓库不能为空！ ", "suidbInStoreName"},
        {"one warehouse on both sides", "01", "01", {{"00001", "1"}}, "调入仓库与调出仓库不能相同！ ",
         "suidbInStoreName"},
        {"no line", "01", "02", {}, "单据明细不能为空！ ", ""},
        {"a line of none", "01", "02", {{"00001", "-1"}}, "商品【扳手】的数量必须大于0！", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts->clear();
        auto* w = open<TfrmCKMove>();
        EXPECT_TRUE(newTransfer(w, c.out, c.in, c.lines).isEmpty());
        EXPECT_EQ(lastShown(), QString::fromUtf8(c.message));
        if (*c.focus)
            EXPECT_EQ(QApplication::focusWidget(), w->findChild<QWidget*>(c.focus));
        EXPECT_EQ(w->dtsDetail->recordCount(), 30);
        trigger(w, "bCancel");
        w->close();
    }
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKMove").toInt(), 1);

    // The other notes need a warehouse as well: their postings are keyed by it.
    prompts->clear();
    auto* loss = open<TfrmCKLose>();
    EXPECT_TRUE(newLoss(loss, "", {{"00001", "1"}}).isEmpty());
    EXPECT_EQ(lastShown(), "仓库不能为空！ ");
    EXPECT_EQ(QApplication::focusWidget(), loss->suidbStoreName);
    struct OtherCase {
        const char *direction, *type, *store;
        const char* message;
        const char* focus;
    } others[] = {{"", "", "01", "出入库类型不能为空！ ", "suiCmbStoreType"},
                  {"出库类", "", "01", "收发货类型不能为空！ ", "suidblkbInOutType"},
                  {"出库类", "内部领用", "", "仓库不能为空！ ", "suidbStoreName"}};
    for (const OtherCase& c : others) {
        SCOPED_TRACE(c.message);
        auto* w = open<TfrmCKOtherInOut>();
        EXPECT_TRUE(newOther(w, c.direction, c.type, c.store, {{"00001", "1"}}).isEmpty());
        EXPECT_EQ(lastShown(), QString::fromUtf8(c.message));
        EXPECT_EQ(QApplication::focusWidget(), w->findChild<QWidget*>(c.focus));
        trigger(w, "bCancel");
        w->close();
    }
    EXPECT_EQ(Db().scalar("SELECT (SELECT count(*) FROM CKLose) + (SELECT count(*) FROM CKOtherInOut)").toInt(), 0);
    // The table refuses a direction other than receipt and issue.
    EXPECT_THROW(Db().exec("INSERT INTO CKOtherInOut (OrderNo, InOutFlag, StoreNo) VALUES ('QT9', 2, 'S1')"), DbError);
}

// A transfer's two warehouses are one when the server takes their keys for
// one: 'KS' and 'Kſ' (Qt folds 'ſ' as 's', the server keeps them apart)
// are two, and the transfer is saved; a stored transfer out of 'ki' whose
// in-warehouse is then chosen as 'Kİ' (Qt lowers 'İ' otherwise than the
// server) goes nowhere, and is refused in either build.
TEST_F(StockMoveTest, TwoWarehousesAreOneAsTheServerComparesKeys)
{
    Db().exec("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('KS', '03', '插座仓', 0), "
              "('Kſ', '04', '插头仓', 0), ('Kİ', '05', '开关仓', 0)");
    Db().exec("INSERT INTO CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo, CheckFlag) "
              "VALUES ('DB9', localtimestamp(0), 'ki', 'S2', 0)");
    Db().exec("INSERT INTO CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, UnitRate) VALUES ('DB9', 1, 'G1', 1, 1)");
    const struct Case {
        const char* what;
        bool english;
        QString stored, out, in, refusal, saved;
    } cases[] = {
        {"warehouses Qt folds alike", false, "", "03", "04", "", "KS>Kſ"},
        {"one warehouse whose key the transfer writes otherwise", false, "DB9", "", "05", "调入仓库与调出仓库不能相同！ ",
         "ki>S2"},
        {"the same, English build", true, "DB9", "", "05",
         "Out-allocation warehouse cannot be the same with the in-allocation warehouse! ", "ki>S2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        prompts->clear();
        auto* w = open<TfrmCKMove>();
        QString no = c.stored;
        if (no.isEmpty()) {
            no = newTransfer(w, c.out, c.in, {{"00001", "1"}});
        } else {
            showByNumber(w, no);
            trigger(w, "bEdit");
            typeAndEnter(w->suidbInStoreName, c.in);
            trigger(w, "bSave");
        }
        EXPECT_EQ(lastShown(), c.refusal);
        screenShot(w, QString("frmCKMove_keys_%1_%2").arg(c.in, c.english ? "en" : "zh"));
        EXPECT_EQ(Db().scalar("SELECT OutStoreNo || '>' || InStoreNo FROM CKMove WHERE OrderNo = ?", {no}).toString(),
                  c.saved);
        if (!c.refusal.isEmpty())
            trigger(w, "bCancel");
        w->close();
        Build::setEnglish(false);
    }
}

// Quantity and unit quantity follow each other by the line's unit rate; the
// amounts are results the operator cannot type.
TEST_F(StockMoveTest, TransferLinesWorkOutQuantitiesAndAmounts)
{
    auto* w = open<TfrmCKMove>();
    trigger(w, "bAdd");
    DBGrid* g = w->dbgDetail;
    typeCell(g, 0, "GoodsCode", "00001");
    // The big unit of G1 holds 2: its rate is 0.5.
    chooseUnit(g, 0, "箱");
    DataSet& d = *w->dtsDetail;
    d.setRecNo(0);
    ASSERT_DOUBLE_EQ(d.value("UnitRate").toDouble(), 0.5);
    struct Step {
        const char* column;
        const char* typed;
        double qty, unitQty;
        const char* mix;
    } steps[] = {{"UnitQuantity", "3", 6, 3, "3箱"}, {"Quantity", "8", 8, 4, "4箱"}, {"Quantity", "6", 6, 3, "3箱"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        typeCell(g, 0, s.column, s.typed);
        d.setRecNo(0);
        EXPECT_DOUBLE_EQ(d.value("Quantity").toDouble(), s.qty);
        EXPECT_DOUBLE_EQ(d.value("UnitQuantity").toDouble(), s.unitQty);
        EXPECT_EQ(d.value("MixUnit").toString(), QString::fromUtf8(s.mix));
        // At the goods' reference sale price and cost price.
        EXPECT_DOUBLE_EQ(d.value("Amount").toDouble(), s.qty * 5);
        EXPECT_DOUBLE_EQ(d.value("CKAmount").toDouble(), s.qty * 2);
    }
    typeCell(g, 0, "Price", "4.5");
    typeCell(g, 0, "CKPrice", "1.5");
    d.setRecNo(0);
    EXPECT_DOUBLE_EQ(d.value("Amount").toDouble(), 27);
    EXPECT_DOUBLE_EQ(d.value("CKAmount").toDouble(), 9);
    for (const char* result : {"Amount", "CKAmount"})
        EXPECT_NONFATAL_FAILURE(typeCell(g, 0, result, "1"), "opens no editor");
    pickStore(w, "btSelectOutStore", "01");
    pickStore(w, "btSelectInStore", "02");
    const QString no = saved(w);
    ASSERT_FALSE(no.isEmpty());
    DbResult m = Db().select("SELECT Amount, CKAmount FROM CKMove WHERE OrderNo = ?", {no});
    ASSERT_TRUE(m.next());
    EXPECT_DOUBLE_EQ(m.value(0).toDouble(), 27);
    EXPECT_DOUBLE_EQ(m.value(1).toDouble(), 9);
}

// The direction offers its own types while the note is edited; a stored
// note shows the direction it was stored with.
TEST_F(StockMoveTest, TheDirectionBoxOffersItsTypesAndKeepsTheStoredDirection)
{
    auto* w = open<TfrmCKOtherInOut>();
    const auto items = [](QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };
    EXPECT_FALSE(w->suiCmbStoreType->isEnabled());
    trigger(w, "bAdd");
    EXPECT_EQ(w->suiCmbStoreType->currentIndex(), -1);
    EXPECT_FALSE(w->suidblkbInOutType->isEnabled());
    choose(w->suiCmbStoreType, "出库类");
    EXPECT_EQ(items(w->suidblkbInOutType), QStringList({"内部领用"}));
    choose(w->suiCmbStoreType, "入库类");
    EXPECT_EQ(items(w->suidblkbInOutType), QStringList({"赠品入库", "样品退回"}));
    choose(w->suidblkbInOutType, "样品退回");
    pickStore(w, "btSelectStore", "02");
    typeLines(w, {{"00002", "7"}});
    const QString receipt = saved(w);
    ASSERT_FALSE(receipt.isEmpty());
    EXPECT_FALSE(w->suiCmbStoreType->isEnabled());
    EXPECT_FALSE(w->suidblkbInOutType->isEnabled());
    const QString issue = newOther(w, "出库类", "内部领用", "02", {{"00002", "2"}});
    ASSERT_FALSE(issue.isEmpty());

    // Reopened, each shows its own direction and type, also while edited.
    struct Shown {
        QString number;
        const char *direction, *type;
        int flag;
    } shown[] = {{receipt, "入库类", "样品退回", 0}, {issue, "出库类", "内部领用", 1}};
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.direction);
        show(w, s.number);
        EXPECT_EQ(w->suiCmbStoreType->currentText(), QString::fromUtf8(s.direction));
        EXPECT_EQ(w->suidblkbInOutType->currentText(), QString::fromUtf8(s.type));
        trigger(w, "bEdit");
        EXPECT_TRUE(w->suiCmbStoreType->isEnabled());
        EXPECT_EQ(w->suiCmbStoreType->currentText(), QString::fromUtf8(s.direction));
        typeCell(w->dbgDetail, 0, "Quantity", "3");
        EXPECT_FALSE(saved(w).isEmpty());
        EXPECT_EQ(flag("CKOtherInOut", "InOutFlag", s.number), s.flag);
    }
    // Turning an issue into a receipt while editing asks for a receipt type.
    trigger(w, "bEdit");
    choose(w->suiCmbStoreType, "入库类");
    EXPECT_EQ(w->suidblkbInOutType->currentIndex(), -1);
    trigger(w, "bSave");
    EXPECT_EQ(lastShown(), "收发货类型不能为空！ ");
    trigger(w, "bCancel");
    EXPECT_EQ(flag("CKOtherInOut", "InOutFlag", issue), 1);
    EXPECT_EQ(Db().scalar("SELECT InOutTypeNo FROM CKOtherInOut WHERE OrderNo = ?", {issue}).toInt(), 3);

    // Audited, the receipt and the issue moved the stock their own ways.
    show(w, receipt);
    trigger(w, "bCheck");
    show(w, issue);
    trigger(w, "bCheck");
    EXPECT_DOUBLE_EQ(stock("G2", "S2"), 0);
    EXPECT_EQ(BooksBreaks(Db()), "");
}

// The written-off quantity per warehouse and goods, a row made where none
// was; its un-audit and reversal take back what the audit added.
TEST_F(StockMoveTest, LossesKeepTheWrittenOffQuantity)
{
    Ctx.MinusStorage = true;
    auto* w = open<TfrmCKLose>();
    const QString first = newLoss(w, "02", {{"00002", "3"}});
    trigger(w, "bCheck");
    EXPECT_DOUBLE_EQ(lost("G2", "S2"), 3);
    EXPECT_DOUBLE_EQ(stock("G2", "S2"), -3);
    const QString second = newLoss(w, "02", {{"00002", "2"}});
    trigger(w, "bCheck");
    EXPECT_DOUBLE_EQ(lost("G2", "S2"), 5);
    trigger(w, "bUnCheck");
    EXPECT_DOUBLE_EQ(lost("G2", "S2"), 3);
    show(w, first);
    reverse(w);
    const QString red = w->dtsMain->value("OrderNo").toString();
    EXPECT_NE(red, first);
    EXPECT_DOUBLE_EQ(lost("G2", "S2"), 0);
    EXPECT_DOUBLE_EQ(stock("G2", "S2"), 0);
    EXPECT_EQ(Db().scalar("SELECT Memo FROM CKLose WHERE OrderNo = ?", {red}).toString(), "冲红单据[" + first + "]");
    EXPECT_DOUBLE_EQ(Db().scalar("SELECT Quantity FROM CKLoseDetail WHERE OrderNo = ?", {red}).toDouble(), -3);
    EXPECT_EQ(BooksBreaks(Db()), "");

    // The posting alone: a goods without a stock row gets one with no stock.
    Db().exec("SELECT P_UpdateLoseQty('S1', CAST(? AS jsonb), 1)",
              {R"([{"goods": "G1", "qty": 2}, {"goods": "G1", "qty": 1.5}])"});
    DbResult row = Db().select("SELECT Quantity, LoseQty FROM CKCurrStore WHERE StoreNo = 'S1' AND GoodsNo = 'G1'");
    ASSERT_TRUE(row.next());
    EXPECT_FALSE(row.value(0).isNull());
    EXPECT_DOUBLE_EQ(row.value(0).toDouble(), 0);
    EXPECT_DOUBLE_EQ(row.value(1).toDouble(), 3.5);
    EXPECT_THROW(Db().exec("SELECT P_UpdateLoseQty('', '[]', 1)"), DbError);
}

// Each window's query button opens its picker; the chosen note shows.
TEST_F(StockMoveTest, PickersFindStoredNotes)
{
    struct Case {
        const char* picker;
        const char* caption;
        std::function<TfrmRootStockOrder*(QString&)> made; // the window and its saved note
    } cases[] = {
        {"frmSelectCKMove", "选择调拨单",
         [this](QString& no) {
             auto* w = open<TfrmCKMove>();
             no = newTransfer(w, "01", "02", {{"00001", "1"}});
             return w;
         }},
        {"frmSelecCKOtherInOut", "选择其他收发货单",
         [this](QString& no) {
             auto* w = open<TfrmCKOtherInOut>();
             no = newOther(w, "入库类", "赠品入库", "01", {{"00002", "1"}});
             return w;
         }},
        {"frmSelectCKLose", "选择报损单",
         [this](QString& no) {
             auto* w = open<TfrmCKLose>();
             no = newLoss(w, "01", {{"00001", "1"}});
             return w;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picker);
        QString number;
        TfrmRootStockOrder* w = c.made(number);
        ASSERT_FALSE(number.isEmpty());
        // A new note left unsaved, then the stored one found again.
        trigger(w, "bAdd");
        trigger(w, "bCancel");
        QString caption;
        int rows = 0;
        onModal(c.picker, [&](QWidget* p) {
            caption = p->windowTitle();
            auto* grid = child<DBGrid>(p, "dbgMain");
            rows = grid->dataSet()->recordCount();
            doubleClickRow(grid, 0);
        });
        trigger(w, "bQuery");
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(rows, 1);
        EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), number);
        EXPECT_EQ(w->dbOrderNo->text(), number);
        w->close();
    }
}

// The English build: the windows' own wording, the transfer's refusals and
// the red memo.
TEST_F(StockMoveTest, TheEnglishBuildSpeaksItsOwnTexts)
{
    Build::setEnglish(true);
    hold("G1", "S1", 3);
    auto* w = open<TfrmCKMove>();
    EXPECT_EQ(w->windowTitle(), "Warehouse Allocation Bill");
    EXPECT_TRUE(newTransfer(w, "01", "01", {{"00001", "5"}}).isEmpty());
    EXPECT_EQ(lastShown(), "Out-allocation warehouse cannot be the same with the in-allocation warehouse! ");
    trigger(w, "bCancel");
    EXPECT_TRUE(newTransfer(w, "01", "02", {}).isEmpty());
    EXPECT_EQ(lastShown(), "Bill list can not be empty!  ");
    trigger(w, "bCancel");
    const QString no = newTransfer(w, "01", "02", {{"00001", "5"}});
    ASSERT_FALSE(no.isEmpty());
    trigger(w, "bCheck");
    EXPECT_EQ(lastShown(), "Saving bill has failed!Reason: Goods:\"扳手\" out-warehouse quantity may make the quantity "
                           "of stock minus! the goods of the quantity of stock is:3\n\n If minus stock is allowed, "
                           "please set up in the account book parameter.");
    hold("G1", "S1", 10);
    trigger(w, "bCheck");
    reverse(w);
    EXPECT_EQ(w->dtsMain->value("Memo").toString(), "Invalided bill [" + no + "]");

    auto* other = open<TfrmCKOtherInOut>();
    EXPECT_EQ(other->windowTitle(), "Other In-and-Out Bill");
    EXPECT_EQ(other->suiCmbStoreType->itemText(0), "In-Warehouse Type");
    EXPECT_EQ(other->suiCmbStoreType->itemText(1), "Out-Warehouse Type");
    EXPECT_TRUE(newOther(other, "", "", "01", {{"00001", "1"}}).isEmpty());
    EXPECT_EQ(lastShown(), "The in-and-out type date can not be empty!  ");
    trigger(other, "bCancel");
    auto* loss = open<TfrmCKLose>();
    EXPECT_EQ(loss->windowTitle(), "Abandon Bill");
    EXPECT_TRUE(newLoss(loss, "", {{"00001", "1"}}).isEmpty());
    EXPECT_EQ(lastShown(), "The Warehouse can not be empty!  ");
}


// The three windows and their pickers, in both builds, on a screen of the
// size users have: every control on screen, none over another.
TEST_F(StockMoveTest, WindowsShowEveryControlWithoutOverlap)
{
    area.resize(1280, 740);
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        const QString build = english ? "en" : "zh";
        // One at a time: each alone in the area.
        std::vector<std::pair<std::function<TfrmRootStockOrder*()>, const char*>> windows{
            {[this] { return open<TfrmCKMove>(); }, "frmSelectCKMove"},
            {[this] { return open<TfrmCKOtherInOut>(); }, "frmSelecCKOtherInOut"},
            {[this] { return open<TfrmCKLose>(); }, "frmSelectCKLose"}};
        for (auto& [made, picker] : windows) {
            TfrmRootStockOrder* w = made();
            SCOPED_TRACE(w->objectName().toStdString() + " " + build.toStdString());
            trigger(w, "bAdd");
            settle();
            EXPECT_EQ(layoutFaults(w).join("; "), "");
            screenShot(w, w->objectName() + " " + build);
            trigger(w, "bCancel");
            QStringList pickerFaults{"not opened"};
            onModal(picker, [&](QWidget* p) {
                settle();
                pickerFaults = layoutFaults(p);
                screenShot(p, p->objectName() + " " + build);
                p->close();
            });
            trigger(w, "bQuery");
            EXPECT_EQ(pickerFaults.join("; "), "");
            w->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// A note's totals of costs and amounts read as money from the new note on,
// in both builds, while its lines' costs keep the cost view's decimals.
TEST_F(StockMoveTest, ANotesTotalsReadAsMoneyFromTheNewNoteOn)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        const std::vector<std::pair<TfrmRootStockOrder*, QStringList>> notes = {
            {open<TfrmCKMove>(), {"CKAmount", "Amount"}},
            {open<TfrmCKOtherInOut>(), {"CKAmount"}},
            {open<TfrmCKLose>(), {"CKAmount"}},
        };
        for (const auto& [w, money] : notes) {
            SCOPED_TRACE(w->objectName().toStdString());
            switchTo(w);
            trigger(w, "bAdd");
            DBGrid* lines = w->dbgDetail;
            const auto footer = [lines](const QString& field) { return lines->footerValue(lines->findColumn(field)); };
            for (const QString& f : money)
                EXPECT_EQ(footer(f), "0.00") << f.toStdString();
            EXPECT_EQ(footer("Quantity"), "0");
            // 3 of G1 at its cost of 2, and 1 of G2 at 0.5.
            typeLines(w, {{"00001", "3"}, {"00002", "1"}});
            EXPECT_EQ(lines->model()->index(1, lines->findColumn("CKAmount")).data().toString(), "0.5");
            EXPECT_EQ(footer("CKAmount"), "6.50");
            w->parentWidget()->showMaximized();
            settle();
            screenShot(w, QString("%1 lines %2").arg(w->objectName(), english ? "en" : "zh"));
            discard(w, *prompts);
        }
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A transfer as the clerk types it, with large figures, halves at each
// column's scale, a product of many places and boxes of 12 and of 3: stored
// as each column holds it, and 修改 then 保存 with nothing changed, twice,
// stores the very same figures; its red copy negates them exactly.
TEST_F(StockMoveTest, TransferFiguresAreStoredAsTypedAndSavingAgainChangesNothing)
{
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BigUnit, BigUnitQty, CostPrice, SRefPrice,
                             StopFlag) VALUES
            ('G3', '00003', '矿泉水', '瓶', '箱', 12, 1, 2, 0), ('G4', '00004', '电池', '节', '板', 3, 1, 2, 0);
    )");
    struct Typed {
        const char* code;
        const char* unit;   // chosen in the unit picker (empty: the base unit)
        const char* column; // the quantity typed into
        const char* qty, *price, *cost;
        // Quantity UnitQuantity UnitRate Price Amount CKPrice CKAmount
        const char* stored;
    } typed[] = {
        {"00001", "", "Quantity", "40", "1890", "1890",
         "40.0000 40.0000 1.00000000 1890.000000 75600.0000 1890.000000 75600.0000"},
        {"00002", "", "Quantity", "99999", "1.00005", "0.0000005",
         "99999.0000 99999.0000 1.00000000 1.000050 100004.0000 0.000001 0.0500"},
        {"00001", "", "Quantity", "12345.6789", "567.891234", "499.9999995",
         "12345.6789 12345.6789 1.00000000 567.891234 7011002.8251 500.000000 6172839.4438"},
        {"00003", "箱", "UnitQuantity", "5", "1890.5", "1",
         "60.0000 5.0000 0.08333333 1890.500000 113430.0000 1.000000 60.0000"},
        {"00004", "板", "UnitQuantity", "2", "1000", "1",
         "6.0000 2.0000 0.33333333 1000.000000 6000.0000 1.000000 6.0000"},
    };
    const auto stored = [](const QString& no) {
        QStringList out;
        DbResult r = Db().select("SELECT concat_ws(' ', Quantity, UnitQuantity, UnitRate, Price, Amount, CKPrice, "
                                 "CKAmount) FROM CKMoveDetail WHERE OrderNo = ? ORDER BY SerialNo",
                                 {no});
        while (r.next())
            out << r.value(0).toString();
        out << Db().scalar("SELECT concat_ws(' ', Amount, CKAmount) FROM CKMove WHERE OrderNo = ?", {no}).toString();
        return out;
    };
    QStringList expected;
    double amount = 0, cost = 0;
    for (const Typed& t : typed) {
        const QStringList f = QString::fromUtf8(t.stored).split(' ');
        expected << f.join(' ');
        amount += f[4].toDouble();
        cost += f[6].toDouble();
    }
    expected << QString::number(amount, 'f', 4) + ' ' + QString::number(cost, 'f', 4);

    auto* w = open<TfrmCKMove>();
    trigger(w, "bAdd");
    pickStore(w, "btSelectOutStore", "01");
    pickStore(w, "btSelectInStore", "02");
    DBGrid* g = w->dbgDetail;
    for (int row = 0; row < int(std::size(typed)); ++row) {
        const Typed& t = typed[row];
        typeCell(g, row, "GoodsCode", t.code);
        if (*t.unit) {
            chooseUnit(g, row, QString::fromUtf8(t.unit));
        }
        typeCell(g, row, t.column, t.qty);
        typeCell(g, row, "Price", t.price);
        typeCell(g, row, "CKPrice", t.cost);
    }
    const QString no = saved(w);
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    EXPECT_EQ(stored(no), expected) << "saved";
    for (int again = 2; again <= 3; ++again) {
        trigger(w, "bEdit");
        ASSERT_EQ(saved(w), no) << lastShown().toStdString();
        EXPECT_EQ(stored(no), expected) << "saved " << again << " times";
    }
    // The window shows the boxes as whole boxes.
    DataSet& d = *w->dtsDetail;
    d.setRecNo(3);
    EXPECT_EQ(d.value("UnitQuantity").toDouble(), 5);

    hold("G1", "S1", 20000);
    hold("G2", "S1", 100000);
    hold("G3", "S1", 60);
    hold("G4", "S1", 6);
    // The stock held came without a document: the only gaps.
    const auto gaps = BooksGaps(Db());
    prompts->answer(prompt::Answer::Yes);
    trigger(w, "bCheck");
    ASSERT_EQ(flag("CKMove", "CheckFlag", no), 1) << lastShown().toStdString();
    reverse(w);
    const QString red = Db().scalar("SELECT OrderNo FROM CKMove WHERE RedFlag = 1").toString();
    ASSERT_FALSE(red.isEmpty()) << lastShown().toStdString();
    QStringList negated;
    for (const QString& line : expected.mid(0, expected.size() - 1)) {
        QStringList f = line.split(' ');
        for (int i : {0, 1, 4, 6})
            f[i] = f[i].toDouble() == 0 ? f[i] : '-' + f[i];
        negated << f.join(' ');
    }
    const QStringList h = expected.last().split(' ');
    negated << '-' + h[0] + ' ' + '-' + h[1];
    EXPECT_EQ(stored(red), negated) << "red copy";
    EXPECT_EQ(BooksGaps(Db()), gaps);
}

// An other receipt typed at a cost above the goods' own (6 against 2): the
// stock takes it at the goods' cost, which it leaves as it is, and so does
// the stock ledger, which closes at the stock; the note keeps what was typed.
TEST_F(StockMoveTest, AnOtherReceiptIsBookedAtTheValueTheStockTookItAt)
{
    hold("G1", "S1", 10); // at 2
    auto* w = open<TfrmCKOtherInOut>();
    trigger(w, "bAdd");
    choose(w->suiCmbStoreType, "入库类");
    choose(w->suidblkbInOutType, "赠品入库");
    pickStore(w, "btSelectStore", "01");
    typeCell(w->dbgDetail, 0, "GoodsCode", "00001");
    typeCell(w->dbgDetail, 0, "Quantity", "10");
    typeCell(w->dbgDetail, 0, "CKPrice", "6");
    const QString no = saved(w);
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    trigger(w, "bCheck");
    ASSERT_EQ(flag("CKOtherInOut", "CheckFlag", no), 1) << lastShown().toStdString();
    EXPECT_EQ(Db().scalar("SELECT CKAmount::text FROM CKOtherInOutDetail WHERE OrderNo = ?", {no}).toString(), "60.0000");
    ASSERT_DOUBLE_EQ(Db().scalar("SELECT Amount FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = 'S1'").toDouble(), 40);
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    for (const char* form : {"frmQryCKTotal", "frmQryCKDetail"}) {
        SCOPED_TRACE(form);
        auto* q = OpenQueryWindow(area, QString::fromLatin1(form));
        ASSERT_NE(q, nullptr);
        FillQueryControl(q, "DBBeginDateTime", today);
        FillQueryControl(q, "dtEndDate", today);
        FillQueryControl(q, "suiEdtGoodsCode", "00001");
        FillQueryControl(q, "suiEdtStoreName", "总仓");
        clickButton(q, "suiBtQuery");
        DataSet& d = *q->dtsReport;
        ASSERT_GT(d.recordCount(), 0);
        if (QString::fromLatin1(form) == "frmQryCKTotal") {
            // The 10 held came in today without a document, at 2 as well.
            EXPECT_DOUBLE_EQ(d.value("TNotBuyQuantity").toDouble(), 20);
            EXPECT_DOUBLE_EQ(d.value("TNotBuyAmount").toDouble(), 40);
            EXPECT_DOUBLE_EQ(d.value("EndAmount").toDouble(), 40);
        } else {
            d.last();
            EXPECT_EQ(d.value("OrderNO").toString(), no);
            EXPECT_EQ(d.value("Kind").toString(), "QT1");
            EXPECT_DOUBLE_EQ(d.value("Amount").toDouble(), 20);
            EXPECT_DOUBLE_EQ(d.value("EndAmount").toDouble(), 40);
        }
        q->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Purchase receipts and sales deliveries through their windows over the real
// server: the posting matrix of both sides, the copy from a source, the
// refusals and the client's credit labels.
#include "tests/stock/warehouse/StockNoteTest.h"
#include "tests/stock/warehouse/PrintedTexts.h"
#include "reports/warehouse/WarehouseQueries.h"
#include "tests/reports/QueryWindowDriver.h"
#include "platform/grid/DBGrid.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingTable.h"
#include <memory>
#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <functional>

namespace {

struct MatrixCase {
    const char* name;
    bool sales;
    StockNoteTest::Note note;
    std::map<QString, double> audit; // what the audit moves
    double payAmount;                 // the note's PayAmount after the audit
};

} // namespace

// Each row: a saved note audited (the balances move as the row says),
// un-audited (every balance back, cost within 0.000001), audited again and
// reversed (net zero against the start); no step moves a balance away from
// what its documents add up to.
TEST_F(StockNoteTest, PostingMatrixOfBothNotes)
{
    const MatrixCase cases[] = {
        {"receipt on payable", false, {1, false, {}, 10, 5},
         {{"stock", 10}, {"cost", 1}, {"NeedPay", 50}}, 0},
        {"receipt settled", false, {1, true, {}, 10, 5},
         {{"stock", 10}, {"cost", 1}, {"account", -50}, {"pays", 1}}, 50},
        {"purchase return on payable", false, {2, false, {}, 10, 2},
         {{"stock", -10}, {"NeedPay", -20}}, 0},
        {"purchase return settled", false, {2, true, {}, 10, 2},
         {{"stock", -10}, {"account", 20}, {"pays", 1}}, -20},
        {"receipt from the order: 10 ordered, 4 received", false, {1, false, "JH01"},
         {{"stock", 6}, {"cost", 0.692308}, {"NeedPay", 30}, {"JH01 in", 6}}, 0},
        {"purchase return from a return, settled", false, {2, true, "JT01"},
         {{"stock", -3}, {"cost", -0.529412}, {"account", 15}, {"pays", 1}, {"JT01 in", 3}, {"JH01 returned", 3}},
         -15},
        {"delivery on receivable", true, {1, false, {}, 5, 8}, {{"stock", -5}, {"NeedRecive", 40}}, 0},
        {"delivery settled", true, {1, true, {}, 5, 8}, {{"stock", -5}, {"account", 40}, {"pays", 1}}, 40},
        {"sales return on receivable", true, {2, false, {}, 5, 8}, {{"stock", 5}, {"NeedRecive", -40}}, 0},
        {"sales return settled", true, {2, true, {}, 5, 8}, {{"stock", 5}, {"account", -40}, {"pays", 1}}, -40},
        {"delivery from the order: 10 sold, 7 delivered", true, {1, false, "XS01"},
         {{"stock", -3}, {"NeedRecive", 24}, {"XS01 out", 3}}, 0},
        {"sales return from a return", true, {2, false, "XT01"},
         {{"stock", 2}, {"NeedRecive", -16}, {"XT01 out", 2}, {"XS01 returned", 2}}, 0},
    };
    for (const MatrixCase& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmStockNote* w = c.sales ? static_cast<TfrmStockNote*>(open<TfrmCKXSOrder>())
                                   : static_cast<TfrmStockNote*>(open<TfrmCKJHOrder>());
        const QString table = c.sales ? "CKXSCheck" : "CKJHCheck";
        const QString no = saveNew(w, c.note);
        ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
        const auto start = balances();
        const auto gaps = BooksGaps(Db());
        trigger(w, "bCheck");
        EXPECT_EQ(moves(start), c.audit) << lastShown().toStdString();
        EXPECT_EQ(BooksGaps(Db()), gaps) << "audit";
        EXPECT_DOUBLE_EQ(num(QString("SELECT PayAmount FROM %1 WHERE OrderNo = ?").arg(table), {no}), c.payAmount);
        trigger(w, "bUnCheck");
        EXPECT_TRUE(moves(start).empty()) << lastShown().toStdString();
        EXPECT_EQ(BooksGaps(Db()), gaps) << "un-audit";
        EXPECT_EQ(num(QString("SELECT CheckFlag FROM %1 WHERE OrderNo = ?").arg(table), {no}), 0);
        trigger(w, "bCheck");
        prompts->answer(prompt::Answer::Yes);
        orderMenu(w, "冲红");
        std::map<QString, double> net;
        if (c.note.settled)
            net["pays"] = 2; // the payment and its red twin
        EXPECT_EQ(moves(start), net)
            << lastShown().toStdString();
        EXPECT_EQ(BooksGaps(Db()), gaps) << "reversal";
        // The open amounts of the note and its red twin net out.
        EXPECT_NEAR(num(QString("SELECT sum(Amount - coalesce(PayAmount, 0) - coalesce(AdjustAmount, 0)) FROM %1").arg(table)), 0, 1e-6);
        trigger(w, "bQuit");
        Db().exec(QString("DELETE FROM %1Detail").arg(table));
        Db().exec(QString("DELETE FROM %1").arg(table));
        for (const char* t : {"JHPayDetail", "JHPay", "XSReceiveDetail", "XSReceive"})
            Db().exec(QString("DELETE FROM %1").arg(t));
    }
}

// The note as a clerk meets it: every control of the header in sight with
// none drawn over another, the date the server's today (an empty window
// shows no date at all), and after 审核 the auditor, the audit date and the
// stamp on screen.
TEST_F(StockNoteTest, HeaderInSightDatedTodayAndStampedOnAudit)
{
    const QDate today = Db().scalar("SELECT CURRENT_DATE").toDate();
    for (bool sales : {false, true}) {
        SCOPED_TRACE(sales ? "delivery" : "receipt");
        TfrmStockNote* w = sales ? static_cast<TfrmStockNote*>(open<TfrmCKXSOrder>())
                                 : static_cast<TfrmStockNote*>(open<TfrmCKJHOrder>());
        EXPECT_EQ(w->dbOrderDate->text().trimmed(), "");
        EXPECT_EQ(w->dbCheckDate->text().trimmed(), "");
        trigger(w, "bAdd");
        for (QWidget* c : std::initializer_list<QWidget*>{
                 w->dbOrderNo, w->dbOrderDate, w->suidbPartnerName, w->suidbStoreName, w->suiCmbInStoreType,
                 w->suidbBillOrderNo, w->btSelectOrder, w->chkCollateMoney, w->suidbRePayType, w->suidbMemo,
                 w->suidbCheckMan, w->dbCheckDate})
            EXPECT_TRUE(seen(c));
        EXPECT_EQ(w->dbOrderDate->date(), today);
        trigger(w, "bCancel");
        const QString no = saveNew(w, {1, true, {}, 2, 5});
        ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
        EXPECT_EQ(Db().scalar(QString("SELECT CAST(OrderDate AS date) FROM %1 WHERE OrderNo = ?")
                                  .arg(sales ? "CKXSCheck" : "CKJHCheck"),
                              {no})
                      .toDate(),
                  today);
        EXPECT_FALSE(w->imgCheck->isVisible());
        trigger(w, "bCheck");
        EXPECT_TRUE(seen(w->imgCheck));
        EXPECT_TRUE(seen(w->suidbCheckMan));
        EXPECT_TRUE(seen(w->dbCheckDate));
        EXPECT_EQ(w->suidbCheckMan->text(), "李四");
        EXPECT_EQ(w->dbCheckDate->date(), today);
        if (sales)
            EXPECT_TRUE(seen(static_cast<TfrmCKXSOrder*>(w)->lblClientDebt));
        trigger(w, "bQuit");
    }
}

TEST_F(StockNoteTest, CopyTakesWhatIsLeftOfTheSource)
{
    auto* w = open<TfrmCKJHOrder>();
    trigger(w, "bAdd");
    choose(w->suiCmbInStoreType, "进货收货");
    pickSource(w, 1, "JH01");
    EXPECT_EQ(w->suidbBillOrderNo->text(), "JH01");
    EXPECT_EQ(w->suidbPartnerName->text(), "五金厂");
    EXPECT_EQ(w->dtsMain->value("SupplierNo").toString(), "P1");
    EXPECT_EQ(w->dtsMain->value("StoreName").toString(), "总仓");
    EXPECT_EQ(w->dtsMain->value("BillOrderNo").toString(), "JH01");
    EXPECT_EQ(w->dtsMain->value("Memo").toString(), "由进货订单《JH01》生成");
    DataSet& d = *w->dtsDetail;
    EXPECT_EQ(d.recordCount(), 20); // padded to 20 lines
    d.first();
    EXPECT_DOUBLE_EQ(d.value("Quantity").toDouble(), 6);
    EXPECT_DOUBLE_EQ(d.value("UnitQuantity").toDouble(), 6);
    EXPECT_DOUBLE_EQ(d.value("BuyAmount").toDouble(), 30);
    EXPECT_DOUBLE_EQ(d.value("Amount").toDouble(), 30);
    EXPECT_DOUBLE_EQ(d.value("CKPrice").toDouble(), 5);
    EXPECT_EQ(d.value("RelatedOrderNo").toString(), "JH01");
    EXPECT_EQ(d.value("OrderSerialNo").toInt(), 1);
    // All received: the header and memo come, no goods line.
    Db().exec("UPDATE JHOrderDetail SET InStoreQty = 10");
    pickSource(w, 1, "JH01");
    EXPECT_EQ(w->dtsMain->value("BillOrderNo").toString(), "JH01");
    int goods = 0;
    for (d.first(); !d.eof(); d.next())
        goods += d.value("GoodsNo").isNull() ? 0 : 1;
    EXPECT_EQ(goods, 0);

    // A delivery copied takes the goods' current cost.
    auto* s = open<TfrmCKXSOrder>();
    trigger(s, "bAdd");
    choose(s->suiCmbInStoreType, "销售出货");
    pickSource(s, 1, "XS01");
    s->dtsDetail->first();
    EXPECT_DOUBLE_EQ(s->dtsDetail->value("Quantity").toDouble(), 3);
    EXPECT_DOUBLE_EQ(s->dtsDetail->value("SaleAmount").toDouble(), 24);
    EXPECT_DOUBLE_EQ(s->dtsDetail->value("CKPrice").toDouble(), 2);
    EXPECT_EQ(s->lblClientDebt->text(), "0");
    EXPECT_EQ(s->lblCreditDays->text(), "30");
    EXPECT_EQ(s->lblCreditAmount->text(), "5000");
}

// A note drawn from a source that is partly done carries what is left of
// each line: its quantity, and its unit quantity and mixed-unit text in the
// line's own unit (a box of 10 and the base unit), as the window shows them
// and as saved and audited; its memo names the source with one closing
// quote in the English build. Each kind of both sides, in both builds.
TEST_F(StockNoteTest, DrawnLinesCarryWhatIsLeftInTheirOwnUnits)
{
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BigUnit, BigUnitQty, CostPrice, StopFlag) VALUES
            ('G2', '00002', '螺丝', '个', '盒', 10, 1, 0);
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES ('S1', 'G2', 400, 1, 400);
        UPDATE CKCurrStore SET Quantity = 200, Amount = 400 WHERE GoodsNo = 'G1';
    )");
    struct Case {
        bool sales;
        int type;           // of the note: 1 from an order, 2 from a return
        const char* source; // the source's table; its lines are its table + "Detail"
        const char* memoZh;
        const char* memoEn;
    } cases[] = {
        {false, 1, "JHOrder", "由进货订单《%1》生成", "The bill is generated from the  Purchase Order '%1'"},
        {false, 2, "JHReOrder", "由进货退回单《%1》生成", "The bill is generated from Purchase Return Order '%1'"},
        {true, 1, "XSOrder", "由销售订单《%1》生成", "The bill is generated from the  Sales Order '%1'"},
        {true, 2, "XSReOrder", "由销售退回单《%1》生成", "The bill is generated from the  Sales Return Order '%1'"},
    };
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        for (const Case& c : cases) {
            const QString number = QString::fromLatin1(c.source).left(2) + (english ? "E9" : "C9")
                                   + (c.type == 2 ? "R" : "");
            SCOPED_TRACE(number.toStdString());
            const QString partner = c.sales ? "ClientNo" : "SupplierNo";
            const QString done = c.sales ? "OutStoreQty" : "InStoreQty";
            // 10 boxes with 6 done, 20 pieces with 5 done.
            Db().execScript(QString("INSERT INTO %1 (OrderNo, OrderDate, %2, StoreNo, CheckFlag, Amount) "
                                    "VALUES ('%3', current_date, '%4', 'S1', 1, 300);"
                                    "INSERT INTO %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, Price, TaxRate, %5, "
                                    "Unit, UnitRate, UnitQuantity, UnitPrice, MixUnit) VALUES "
                                    "('%3', 1, 'G2', 100, 2, 0, 60, '盒', 0.1, 10, 20, '10盒'), "
                                    "('%3', 2, 'G1', 20, 5, 0, 5, '把', 1, 20, 5, '20把');")
                                .arg(c.source, partner, number, c.sales ? "C1" : "P1", done));
            TfrmStockNote* w = c.sales ? static_cast<TfrmStockNote*>(open<TfrmCKXSOrder>())
                                       : static_cast<TfrmStockNote*>(open<TfrmCKJHOrder>());
            trigger(w, "bAdd");
            choose(w->suiCmbInStoreType, w->suiCmbInStoreType->itemText(c.type - 1));
            typeAndEnter(w->suidbPartnerName, "01");
            typeAndEnter(w->suidbStoreName, "01");
            pickSource(w, c.type, number);
            DataSet& d = *w->dtsDetail;
            QStringList shown;
            for (d.first(); !d.eof() && !d.value("GoodsNo").isNull(); d.next())
                shown << QString("%1,%2,%3").arg(d.value("Quantity").toDouble()).arg(d.value("UnitQuantity").toDouble())
                             .arg(d.value("MixUnit").toString());
            EXPECT_EQ(shown, (QStringList{"40,4,4盒", "15,15,15把"}));
            if (c.type == 1 && !c.sales)
                screenShot(w, english ? "frmCKJHOrder_drawn_EN" : "frmCKJHOrder_drawn");
            trigger(w, "bSave");
            const QString no = w->dbOrderNo->text();
            ASSERT_FALSE(w->bSave->isEnabled()) << prompts->texts().join('|').toStdString();
            trigger(w, "bCheck");
            const QString table = c.sales ? "CKXSCheck" : "CKJHCheck";
            EXPECT_EQ(num(QString("SELECT CheckFlag FROM %1 WHERE OrderNo = ?").arg(table), {no}), 1)
                << prompts->texts().join('|').toStdString();
            QStringList stored;
            DbResult q = Db().select(QString("SELECT trim_scale(Quantity), trim_scale(UnitQuantity), MixUnit FROM %1Detail "
                                             "WHERE OrderNo = ? ORDER BY SerialNo")
                                         .arg(table),
                                     {no});
            while (q.next())
                stored << q.value(0).toString() + "," + q.value(1).toString() + "," + q.value(2).toString();
            EXPECT_EQ(stored, (QStringList{"40,4,4盒", "15,15,15把"}));
            EXPECT_EQ(Db().scalar(QString("SELECT Memo FROM %1 WHERE OrderNo = ?").arg(table), {no}).toString(),
                      (english ? QString::fromUtf8(c.memoEn) : QString::fromUtf8(c.memoZh)).arg(number));
        }
    }
}

// The stock ledger lists a day's movements in the order they were made,
// whatever their numbers: a receipt audited before a delivery comes first
// (the delivery's number sorts before it), a note audited again after an
// un-audit moves behind what was made meanwhile, and a red note comes after
// the note it reverses, on that note's day. Its running balance never
// shows a state the stock did not pass through: it begins with the stock
// the set was given without a document.
TEST_F(StockNoteTest, TheLedgerListsADaysMovementsInTheOrderTheyWereMade)
{
    auto* receipt = open<TfrmCKJHOrder>();
    const QString rk = saveNew(receipt, {1, false, {}, 10, 5});
    trigger(receipt, "bCheck");
    auto* delivery = open<TfrmCKXSOrder>();
    const QString ck = saveNew(delivery, {1, false, {}, 4, 8});
    trigger(delivery, "bCheck");
    ASSERT_LT(ck, rk) << "the delivery's number sorts first";
    const auto ledger = [&](const QStringList& numbers, const QList<double>& ends) {
        for (const bool english : {false, true}) {
            SCOPED_TRACE(english ? "English build" : "Chinese build");
            Build::setEnglish(english);
            auto* w = OpenQueryWindow<TfrmQryCKDetail>(area, "frmQryCKDetail");
            ASSERT_NE(w, nullptr);
            const QString today = QDate::currentDate().toString("yyyy-MM-dd");
            FillQueryControl(w, "DBBeginDateTime", today);
            FillQueryControl(w, "dtEndDate", today);
            FillQueryControl(w, "suiEdtGoodsCode", "00001");
            clickButton(w, "suiBtQuery");
            QStringList shown;
            QList<double> balance;
            DataSet& d = *w->dtsReport;
            for (int r = 0; r < d.recordCount(); ++r) {
                shown << d.valueAt(r, d.fieldIndex("OrderNO")).toString();
                balance << d.valueAt(r, d.fieldIndex("EndQuantity")).toDouble();
            }
            EXPECT_EQ(shown, numbers);
            EXPECT_EQ(balance, ends);
            screenShot(w, english ? "frmQryCKDetail_made_EN" : "frmQryCKDetail_made");
            trigger(w, "bQuit");
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        Build::setEnglish(false);
    };
    // The stock the set began with came without a document, today.
    ledger({"", "", rk, ck}, {0, 20, 30, 26});

    // The receipt made again after the delivery.
    switchTo(receipt);
    trigger(receipt, "bUnCheck");
    trigger(receipt, "bCheck");
    ASSERT_EQ(num("SELECT CheckFlag FROM CKJHCheck WHERE OrderNo = ?", {rk}), 1) << lastShown().toStdString();
    ledger({"", "", ck, rk}, {0, 20, 16, 26});

    // The delivery reversed: its red note, numbered after both, comes last.
    switchTo(delivery);
    prompts->answer(prompt::Answer::Yes);
    orderMenu(delivery, "冲红");
    const QString red = Db().scalar("SELECT OrderNo FROM CKXSCheck WHERE RedFlag = 1").toString();
    ASSERT_FALSE(red.isEmpty()) << lastShown().toStdString();
    ledger({"", "", ck, rk, red}, {0, 20, 16, 26, 30});
}

// The receipt's checks in their order, and the delivery's in the English
// build; the clerk is taken to the control or line refused.
TEST_F(StockNoteTest, SavingRefusesInTheOrderOfItsChecks)
{
    struct Case {
        const char* name;
        bool salesInEnglish;
        Note note;
        const char* message;
        const char* focus; // the control's name; "" none
    } cases[] = {
        {"no supplier", false, {.partner = false}, "供应商不能为空！ ", "suidbSupplierName"},
        {"no warehouse", false, {.store = false}, "仓库不能为空！", "suidbStoreName"},
        {"no line", false, {.line = false}, "单据明细不能为空！ ", ""},
        {"settled without account", false, {.settled = true, .account = false}, "结款时,请选择结算帐户！ ",
         "suidbRePayType"},
        {"no type", false, {.type = 0}, "请选择入库类型", "suiCmbInStoreType"},
        {"negative quantity", false, {.qty = -2}, "商品【扳手】的数量必须大于0！", "dbgDetail"},
        {"no client", true, {.partner = false}, "The client can not be empty! ", "suidbClientName"},
        {"settled without gathering account", true, {.settled = true, .account = false},
         "结Please choose the Gathering account when you  receive the money! ", "suidbRePayType"},
        {"no sales type", true, {.type = 0}, "Please choose the Sales Type!", "suiCmbInStoreType"},
        {"negative quantity, English", true, {.qty = -2}, "The quantity of goods [扳手] must be greater than 0!",
         "dbgDetail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build::setEnglish(c.salesInEnglish);
        TfrmStockNote* w = c.salesInEnglish ? static_cast<TfrmStockNote*>(open<TfrmCKXSOrder>())
                                            : static_cast<TfrmStockNote*>(open<TfrmCKJHOrder>());
        EXPECT_EQ(w->windowTitle(), c.salesInEnglish ? "Sales Bill" : "采购入库单");
        prompts->clear();
        EXPECT_TRUE(saveNew(w, c.note).isEmpty());
        EXPECT_EQ(lastShown(), QString::fromUtf8(c.message));
        if (*c.focus)
            EXPECT_EQ(QApplication::focusWidget(), w->findChild<QWidget*>(c.focus));
        prompts->answer(prompt::Answer::Yes); // leave without saving
        trigger(w, "bQuit");
    }
    EXPECT_EQ(num("SELECT (SELECT count(*) FROM CKJHCheck) + (SELECT count(*) FROM CKXSCheck)"), 0);
}

TEST_F(StockNoteTest, AuditAndUnAuditRefusalsChangeNothing)
{
    // What goes wrong after the note was saved (and audited): %1 the
    // source's table, %2 the note's, %3 its number, %4 its payment table.
    struct Case {
        const char* name;
        bool sales;
        Note note;
        bool audited; // the refusal comes at un-audit
        const char* setup;
        const char* message;
    } cases[] = {
        {"source not audited", false, {1, false, "JH01"}, false, "UPDATE %1 SET CheckFlag = 0",
         "该单引用的进货订单未审核或已冲红，不能再入库！"},
        {"source reversed", false, {1, false, "JH01"}, false, "UPDATE %1 SET HasRed = 1",
         "该单引用的进货订单未审核或已冲红，不能再入库！"},
        {"source finished", false, {1, false, "JH01"}, false, "UPDATE %1 SET FinishFlag = 1",
         "该单引用的进货订单已完成!，不能再入库！"},
        {"source stopped", false, {1, false, "JH01"}, false, "UPDATE %1 SET StopFlag = 1",
         "该单引用的进货订单已终止!，不能再入库！"},
        {"payable partly paid", false, {1, false}, true, "UPDATE %2 SET PayAmount = 20 WHERE OrderNo = '%3'",
         "该单已结款，不能反审核。"},
        {"settled, then adjusted", false, {1, true}, true, "UPDATE %2 SET AdjustAmount = 5 WHERE OrderNo = '%3'",
         "该单已结款，不能反审核。"},
        {"settled, own payment reversed", false, {1, true}, true, "UPDATE %4 SET HasRed = 1",
         "该单生成的付款单已冲红，不能反审核！"},
        {"generated by an order", false, {1, false, "JH01"}, true, "UPDATE %1 SET CKJHCheckOrderNO = '%3'",
         "该单由单据《JH01》审核生成，请对原单据反审核或冲红！"},
        {"sales source not audited", true, {1, false, "XS01"}, false, "UPDATE %1 SET CheckFlag = 0",
         "该单引用的销售订单未审核或已冲红，不能再出库！"},
        {"sales source finished", true, {1, false, "XS01"}, false, "UPDATE %1 SET FinishFlag = 1",
         "该单引用的销售订单已完成!，不能再入库！"},
        {"sales source stopped", true, {1, false, "XS01"}, false, "UPDATE %1 SET StopFlag = 1",
         "该单引用的销售订单已终止!，不能再出库！"},
        {"receivable partly received", true, {1, false}, true, "UPDATE %2 SET PayAmount = 20 WHERE OrderNo = '%3'",
         "该单已结款，不能反审核。"},
        {"settled, own receipt reversed", true, {1, true}, true, "UPDATE %4 SET HasRed = 1",
         "该单生成的收款单已冲红，不能反审核！"},
        {"generated by a sales order", true, {1, false, "XS01"}, true, "UPDATE %1 SET CKXSCheckOrderNO = '%3'",
         "该单由单据《XS01》审核生成，请对原单据反审核或冲红！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = c.sales ? "XSOrder" : "JHOrder", note = c.sales ? "CKXSCheck" : "CKJHCheck",
                      pay = c.sales ? "XSReceive" : "JHPay";
        Db().exec(QString("UPDATE %1 SET CheckFlag = 1, HasRed = 0, FinishFlag = 0, StopFlag = 0, %2OrderNO = NULL")
                      .arg(source, note));
        TfrmStockNote* w = c.sales ? static_cast<TfrmStockNote*>(open<TfrmCKXSOrder>())
                                   : static_cast<TfrmStockNote*>(open<TfrmCKJHOrder>());
        const QString no = saveNew(w, c.note);
        ASSERT_FALSE(no.isEmpty());
        if (c.audited)
            trigger(w, "bCheck");
        Db().exec(QString::fromUtf8(c.setup)
                      .replace("%1", source)
                      .replace("%2", note)
                      .replace("%3", no)
                      .replace("%4", pay));
        const auto start = balances();
        prompts->clear();
        trigger(w, c.audited ? "bUnCheck" : "bCheck");
        EXPECT_EQ(lastShown(), QString::fromUtf8(c.message));
        EXPECT_TRUE(moves(start).empty());
        EXPECT_EQ(num(QString("SELECT CheckFlag FROM %1 WHERE OrderNo = ?").arg(note), {no}), c.audited ? 1 : 0);
        trigger(w, "bQuit");
    }
}

TEST_F(StockNoteTest, SourcePickRefusesOutsideANewTypedNote)
{
    auto* w = open<TfrmCKJHOrder>();
    click(w->btSelectOrder);
    EXPECT_EQ(lastShown(), "单据不是新增单据，不能选单号");
    trigger(w, "bAdd");
    click(w->btSelectOrder);
    EXPECT_EQ(lastShown(), "请选择入库类型");
    EXPECT_TRUE(w->suiCmbInStoreType->hasFocus());
}

// A settled delivery stamps the goods' cost at the audit and generates an
// audited receipt with an empty line memo; the client's figures follow.
TEST_F(StockNoteTest, SettledDeliveryGeneratesItsReceipt)
{
    auto* w = open<TfrmCKXSOrder>();
    const QString no = saveNew(w, {1, true, {}, 5, 8});
    Db().exec("UPDATE JBGoods SET CostPrice = 3");
    trigger(w, "bCheck");
    DbResult r = Db().select("SELECT r.CheckFlag, r.Amount, r.BillOrderNo, d.Memo, d.PayOrderNo FROM XSReceive r "
                             "JOIN XSReceiveDetail d ON d.OrderNo = r.OrderNo");
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(r.value(1).toDouble(), 40);
    EXPECT_EQ(r.value(2).toString(), no);
    EXPECT_TRUE(r.value(3).toString().isEmpty());
    EXPECT_EQ(r.value(4).toString(), no);
    EXPECT_DOUBLE_EQ(num("SELECT CKPrice FROM CKXSCheckDetail WHERE OrderNo = ?", {no}), 3);
    EXPECT_DOUBLE_EQ(num("SELECT CKAmount FROM CKXSCheck WHERE OrderNo = ?", {no}), 15);
    auto* v = open<TfrmCKXSOrder>();
    saveNew(v, {1, false, {}, 5, 8});
    trigger(v, "bCheck");
    EXPECT_EQ(v->lblClientDebt->text(), "40");
    EXPECT_TRUE(seen(v->lblClientDebt));
}

// A note on payable partly paid and then reversed: the open amounts of the
// supplier's audited notes still sum to what it is owed.
TEST_F(StockNoteTest, PartlyPaidReversalKeepsTheRestsEqualToThePayable)
{
    auto* w = open<TfrmCKJHOrder>();
    saveNew(w, {1, false, {}, 10, 5});
    trigger(w, "bCheck");
    // A payment of 20 booked against the note.
    Db().exec("UPDATE CKJHCheck SET PayAmount = 20");
    Db().exec("UPDATE JBSupplier SET NeedPay = NeedPay - 20");
    prompts->answer(prompt::Answer::Yes);
    orderMenu(w, "冲红");
    EXPECT_NEAR(num("SELECT sum(Amount - coalesce(PayAmount, 0) - coalesce(AdjustAmount, 0)) FROM CKJHCheck WHERE CheckFlag = 1 AND "
                    "SupplierNo = 'P1'"),
                num("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'P1'"), 1e-6);
    EXPECT_DOUBLE_EQ(num("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'P1'"), -20);
}

namespace {

// Another workstation holds the row locks of an audit (statements run in
// order inside its transaction) until the window's audit has begun waiting.
void onOtherWorkstation(const QString& database, const QStringList& statements, const std::function<void()>& meanwhile)
{
    OtherSession other(database, [&](Connection& c) {
        for (const QString& s : statements)
            c.exec(s);
    });
    meanwhile();
    other.release();
}

} // namespace

// Two notes of one order with 6 left, 6 each: the second audit waits for
// the first and finds the order finished.
TEST_F(StockNoteTest, TwoReceiptsOfOneOrderNeverBothPass)
{
    auto* w = open<TfrmCKJHOrder>();
    const QString first = saveNew(w, {1, false, "JH01"});
    const QString second = saveNew(w, {1, false, "JH01"});
    ASSERT_FALSE(second.isEmpty());
    onOtherWorkstation(dbName,
                       {"SELECT 1 FROM JHOrder WHERE OrderNo = 'JH01' FOR UPDATE",
                        "SELECT * FROM P_UpdateJXOrderFinishi('JH01', 1, 6, 0, 0)",
                        QString("UPDATE CKJHCheck SET CheckFlag = 1 WHERE OrderNo = '%1'").arg(first)},
                       [&] { trigger(w, "bCheck"); });
    EXPECT_EQ(lastShown(), "该单引用的进货订单已完成!，不能再入库！");
    EXPECT_DOUBLE_EQ(num("SELECT InStoreQty FROM JHOrderDetail WHERE OrderNo = 'JH01'"), 10);
    EXPECT_EQ(num("SELECT CheckFlag FROM CKJHCheck WHERE OrderNo = ?", {second}), 0);
}

// The last unit delivered twice with negative stock off: the second
// delivery waits on the stock row and is refused, the stock stays 0.
TEST_F(StockNoteTest, TheLastUnitIsDeliveredOnce)
{
    Db().exec("UPDATE CKCurrStore SET Quantity = 1, Amount = 2");
    auto* w = open<TfrmCKXSOrder>();
    const QString no = saveNew(w, {1, false, {}, 1, 8});
    ASSERT_FALSE(no.isEmpty());
    onOtherWorkstation(dbName, {"SELECT * FROM P_InOutCurrStock('G1', 'S1', 1, 0, 1)"},
                       [&] { trigger(w, "bCheck"); });
    EXPECT_DOUBLE_EQ(num("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G1'"), 0);
    EXPECT_EQ(num("SELECT CheckFlag FROM CKXSCheck WHERE OrderNo = ?", {no}), 0);
    EXPECT_DOUBLE_EQ(num("SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C1'"), 0);
}

TEST_F(StockNoteTest, DefaultTemplatesPrintTheHeaderAndTheLines)
{
    struct Case {
        const char* module;
        bool sales;
        const char* partner;
    } cases[] = {{"frmCKJHOrder", false, "供应商：五金厂"}, {"frmCKXSOrder", true, "客户：张三商行"}};
    Ctx.PrintPrivew = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        TfrmStockNote* w = c.sales ? static_cast<TfrmStockNote*>(open<TfrmCKXSOrder>())
                                   : static_cast<TfrmStockNote*>(open<TfrmCKJHOrder>());
        const QString no = saveNew(w, {1, false, {}, 10, 5});
        const QString report =
            Db().scalar("SELECT ReportNo FROM XTReport WHERE ModuleNo = ? AND IsDefault = 1", {c.module}).toString();
        ASSERT_FALSE(report.isEmpty());
        const QStringList shown = PrintedTexts(w->suitbPrint, "Pm" + report);
        for (const QString& text : {"单号：" + no, QString::fromUtf8(c.partner), QString("仓库：总仓"),
                                    QString("金额：50.00"), QString("扳手"), QString("10"), QString("打印人：李四")})
            EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " in " << shown.join('|').toStdString();
    }
}

// A payment booked against a note on payable while the note is un-audited:
// the un-audit waits for the payment and then refuses; never both.
TEST_F(StockNoteTest, UnAuditAndAPaymentBookingTheNoteNeverBothPass)
{
    auto* w = open<TfrmCKJHOrder>();
    const QString no = saveNew(w, {1, false, {}, 10, 5});
    trigger(w, "bCheck");
    onOtherWorkstation(dbName,
                       {QString("UPDATE CKJHCheck SET PayAmount = coalesce(PayAmount, 0) + 20 WHERE OrderNo = '%1'")
                            .arg(no),
                        "UPDATE JBSupplier SET NeedPay = NeedPay - 20 WHERE SupplierNo = 'P1'"},
                       [&] { trigger(w, "bUnCheck"); });
    EXPECT_EQ(lastShown(), "该单已结款，不能反审核。");
    EXPECT_EQ(num("SELECT CheckFlag FROM CKJHCheck WHERE OrderNo = ?", {no}), 1);
    EXPECT_DOUBLE_EQ(num("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'P1'"), 30);
    EXPECT_DOUBLE_EQ(num("SELECT coalesce(sum(Quantity), 0) FROM CKCurrStore WHERE GoodsNo = 'G1'"), 30);
}

// The whole way through the window: a new settled receipt of 进货收货 with
// supplier and warehouse, the order picked (the warehouse condition replaces
// the supplier's), saved and audited.
TEST_F(StockNoteTest, ReceiptPickedFromAnOrderAndAuditedSettled)
{
    Db().execScript(R"(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S2', '02', '门市', 0);
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P2', '02', '木器厂');
        INSERT INTO JHOrder (OrderNo, SupplierNo, StoreNo, CheckFlag) VALUES
            ('JH02', 'P2', 'S1', 1), ('JH03', 'P1', 'S2', 1), ('JH04', 'P1', 'S1', 0);
        UPDATE JHOrder SET OrderDate = current_date;
    )");
    auto* w = open<TfrmCKJHOrder>();
    trigger(w, "bAdd");
    choose(w->suiCmbInStoreType, "进货收货");
    typeAndEnter(w->suidbPartnerName, "01");
    typeAndEnter(w->suidbStoreName, "01");
    tick(w->chkCollateMoney);
    typeAndEnter(w->suidbRePayType, "9001");
    QStringList listed;
    pickSource(w, 1, "JH01", &listed);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"JH01", "JH02"}));
    EXPECT_EQ(w->suidbBillOrderNo->text(), "JH01");
    EXPECT_EQ(w->suidbRePayType->text(), "现金");
    trigger(w, "bSave");
    const QString no = w->dbOrderNo->text();
    const auto start = balances();
    trigger(w, "bCheck");
    EXPECT_EQ(moves(start), (std::map<QString, double>{
                                {"stock", 6}, {"cost", 0.692308}, {"account", -30}, {"pays", 1}, {"JH01 in", 6}}));
    DbResult pay = Db().select("SELECT p.CheckFlag, p.Amount, p.BillOrderNo, p.Memo FROM JHPay p JOIN CKJHCheck c "
                               "ON c.JHPayOrderNO = p.OrderNo WHERE c.OrderNo = ?",
                               {no});
    ASSERT_TRUE(pay.next());
    EXPECT_EQ(pay.value(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(pay.value(1).toDouble(), 30);
    EXPECT_EQ(pay.value(2).toString(), no);
    EXPECT_EQ(pay.value(3).toString(), "由进货入库单《" + no + "》进货收货的<结款>方式生成");
    EXPECT_EQ(num("SELECT FinishFlag FROM JHOrder WHERE OrderNo = 'JH01'"), 1);
    EXPECT_DOUBLE_EQ(num("SELECT LastBuyPrice FROM JBGoods WHERE GoodsNo = 'G1'"), 5);
    EXPECT_FALSE(w->suiCmbInStoreType->isEnabled());
}

// A settled note whose own payment was reversed on its own: its reversal
// moves the payable back instead of generating a counter-payment (a received
// note), or no money at all (a return); the red note names no payment.
TEST_F(StockNoteTest, ReversalAfterItsPaymentWasReversedGeneratesNoPayment)
{
    struct Case {
        const char* name;
        int type;
        double price;
        std::map<QString, double> red;
    } cases[] = {
        {"receipt", 1, 5, {{"stock", -10}, {"cost", -1}, {"NeedPay", -50}}},
        {"return", 2, 2, {{"stock", 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = open<TfrmCKJHOrder>();
        saveNew(w, {c.type, true, {}, 10, c.price});
        trigger(w, "bCheck");
        Db().exec("UPDATE JHPay SET HasRed = 1");
        const auto start = balances();
        prompts->answer(prompt::Answer::Yes);
        orderMenu(w, "冲红");
        EXPECT_EQ(moves(start), c.red) << lastShown().toStdString();
        const QString red = w->dtsMain->value("OrderNo").toString();
        EXPECT_TRUE(Db().scalar("SELECT JHPayOrderNO FROM CKJHCheck WHERE OrderNo = ?", {red}).isNull());
        EXPECT_EQ(num("SELECT RedFlag FROM CKJHCheck WHERE OrderNo = ?", {red}), 1);
        trigger(w, "bQuit");
    }
}

TEST_F(StockNoteTest, PickersShowTheirColumnsUnderTheirCaptions)
{
    // A receipt or delivery and a return of each side: the type column names
    // each note's kind.
    for (const char* table : {"CKJHCheck", "CKXSCheck"})
        Db().exec(QString("INSERT INTO %1 (OrderNo, OrderDate, InOutTypeNo, CheckFlag) VALUES "
                          "('K1', localtimestamp(0), 1, 0), ('K2', localtimestamp(0), 2, 0)")
                      .arg(table));
    struct Case {
        const char* build;
        std::function<TfrmRootSelectOrder*()> make;
        const char* partner;
        QString partnerTitle, goodsTitle;
        QStringList kinds;
    };
    const std::vector<Case> cases{
        {"CH", [] { return new TfrmSelectCKJHOrder(nullptr); }, "SupplierName", "供应商", "商品名称",
         {"采购收货入库单", "采购退货出库单"}},
        {"EN", [] { return new TfrmSelectCKJHOrder(nullptr); }, "SupplierName", "Supplier", "Goods Name",
         {"Purchase receiving in-warehouse", "Purchase return out-warehouse"}},
        {"CH", [] { return new TfrmSelectCKXSOrder(nullptr); }, "ClientName", "客户", "商品名称",
         {"销售发货出库单", "销售退货入库单"}},
        {"EN", [] { return new TfrmSelectCKXSOrder(nullptr); }, "ClientName", "Client", "Goods Name",
         {"Sales deliver out-warehouse", "Sales return in-warehouse"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.build) + " " + c.partner);
        Build::setEnglish(QByteArray(c.build) == "EN");
        std::unique_ptr<TfrmRootSelectOrder> p(c.make());
        p->show();
        const int partner = p->dbgMain->findColumn(c.partner);
        ASSERT_GE(partner, 0);
        EXPECT_EQ(p->dbgMain->column(partner).title, c.partnerTitle);
        const int goods = p->dbgDetail->findColumn("GoodsName");
        ASSERT_GE(goods, 0);
        EXPECT_EQ(p->dbgDetail->column(goods).title, c.goodsTitle);
        const int kind = p->dbgMain->findColumn("OrderKind");
        ASSERT_GE(kind, 0);
        QStringList kinds;
        for (const char* no : {"K1", "K2"})
            kinds << p->dbgMain->model()->index(rowWith(p->dbgMain, "OrderNo", no), kind).data().toString();
        EXPECT_EQ(kinds, c.kinds);
        screenShot(p.get(), QString("note_picker_%1_%2").arg(c.partner, c.build));
    }
    Build::setEnglish(false);
}

// A note adds progress only to an audited order: its lines name an order
// that was un-audited after the note was saved (whatever its header names),
// so its audit is refused and neither the order nor the stock moves.
TEST_F(StockNoteTest, ANoteOfAnOrderUnAuditedMeanwhileIsRefused)
{
    Db().execScript(R"(
        INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Operator, Amount)
            VALUES ('RK01', current_date, 'P1', 'S1', 1, '王五', 15);
        INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, UnitRate, RelatedOrderNo,
                                     OrderSerialNo)
            VALUES ('RK01', 1, 'G1', 3, 5, 15, 1, 'JH01', 1);
    )");
    const auto gaps = BooksGaps(Db()); // the fixture's stock and account have no documents
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        auto* w = open<TfrmCKJHOrder>();
        show(w, "RK01");
        // The other workstation un-audits the order (nothing was received by this note yet).
        Connection other("other");
        ASSERT_TRUE(other.open(testserver::params(dbName)));
        other.exec("UPDATE JHOrder SET CheckFlag = 0, CheckMan = '' WHERE OrderNo = 'JH01'");
        Build::setEnglish(english);
        prompts->clear();
        ASSERT_TRUE(trigger(w, "bCheck"));
        EXPECT_EQ(lastShown(), english ? "Saving bill has failed!Reason: The purchase order quoted in this bill is not "
                                         "audited or invalided, and can't re-enter stocks"
                                       : "单据保存失败！失败原因：该单引用的进货订单未审核或已冲红，不能再入库！");
        Build::setEnglish(false);
        EXPECT_EQ(num("SELECT CheckFlag FROM CKJHCheck WHERE OrderNo = 'RK01'"), 0);
        EXPECT_DOUBLE_EQ(num("SELECT InStoreQty FROM JHOrderDetail WHERE OrderNo = 'JH01'"), 4);
        EXPECT_DOUBLE_EQ(num("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G1'"), 20);
        EXPECT_EQ(BooksGaps(Db()), gaps);
        other.exec("UPDATE JHOrder SET CheckFlag = 1 WHERE OrderNo = 'JH01'");
        discard(w, *prompts);
    }
    // Audited again, the order takes the note.
    auto* w = open<TfrmCKJHOrder>();
    show(w, "RK01");
    ASSERT_TRUE(trigger(w, "bCheck"));
    EXPECT_EQ(num("SELECT CheckFlag FROM CKJHCheck WHERE OrderNo = 'RK01'"), 1);
    EXPECT_DOUBLE_EQ(num("SELECT InStoreQty FROM JHOrderDetail WHERE OrderNo = 'JH01'"), 7);
    EXPECT_EQ(BooksGaps(Db()), gaps);
}

// New and edit in the document window with lines, the settlement and
// collate boxes with their rights, and the rounding of the lines before a
// save totals them.
#include "core/documents/OrderBillRules.h"
#include "core/windows/WindowCatalogue.h"
#include "tests/documents/engine/OrderBillTest.h"
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

class OrderBillEntryTest : public OrderBillTest {
protected:
    void SetUp() override
    {
        OrderBillTest::SetUp();
        // The tax rate is a column of the lines the clerk types into.
        Db().exec("INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag, ReadFlag) "
                  "VALUES ('SQLTTOrderDetail', 10, 'TaxRate', '税率', 0, 0)");
    }
    // A real document window by its module key, shown in the work area; on
    // the stored document no when one is given.
    TfrmRootOrderBill* real(const char* module, const QString& no = {})
    {
        Ctx.OpenOrderNo = no;
        auto* w = qobject_cast<TfrmRootOrderBill*>(WindowCatalogue::create(QString::fromLatin1(module)));
        Ctx.OpenOrderNo.clear();
        EXPECT_NE(w, nullptr) << module;
        if (w)
            w->showInMdi(&area);
        return w;
    }
    static QCheckBox* box(const QWidget* w, const char* name) { return child<QCheckBox>(w, QString::fromLatin1(name)); }
    static QString ticks(const QWidget* w)
    {
        QString out;
        for (const char* name : {"chkSelectStore", "chkSelectPay", "chkSelectPayNStore"})
            out += box(w, name)->isChecked() ? "1" : "0";
        return out;
    }
    // A click on the box's indicator, whatever the window does with it.
    static void clickBox(QCheckBox* b)
    {
        QStyleOptionButton opt;
        opt.initFrom(b);
        click(b, b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, b).center());
    }
    static bool enabled(const QWidget* w, const char* name) { return child<QWidget>(w, QString::fromLatin1(name))->isEnabled(); }
    static int flag(const TfrmRootOrderBill* w, const char* field)
    {
        const Field* f = w->dtsMain->findField(QString::fromLatin1(field));
        return f ? f->asInteger() : 0;
    }
    static void grant(const char* module, const char* right)
    {
        Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '103', m.ModuleId, r.RightTypeNo "
                  "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = ? AND r.AsRightName = ?",
                  {QString::fromLatin1(module), QString::fromLatin1(right)});
    }
    void loginWithoutRights()
    {
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('103', 'clerk', '小王', 0)");
        Ctx.CurUserNo = "103";
        Ctx.CurUserCode = "clerk";
        Ctx.CurUserName = "小王";
    }
};

} // namespace

// The purchase order's settlement boxes as a clerk clicks them: each sets
// the kind, unticks the others, and enables (emptying) the advance and the
// account where the kind needs them. Before each click the clerk fills what
// is open: the advance 5, the account 001.
TEST_F(OrderBillEntryTest, SettlementBoxesSetTheKindAndItsControls)
{
    auto* w = real("frmBuyOrder");
    ASSERT_TRUE(w);
    EXPECT_FALSE(enabled(w, "grbSelectType"));
    trigger(w, "bAdd");
    EXPECT_TRUE(enabled(w, "grbSelectType"));
    DataSet& m = *w->dtsMain;
    EXPECT_EQ(m.value("SettleTypeFlag").toInt(), 0);
    auto* pre = child<QLineEdit>(w, "suidbPreAmount");
    auto* account = child<QLineEdit>(w, "suidbRePayType");
    struct Click {
        const char* box;
        bool on;
        const char* ticks;
        int flag;
        bool prepay, account; // enabled after the click
        const char* advance;  // the advance left in the edit and the document
        const char* kept;     // the account left
    } clicks[] = {
        {"chkSelectPay", true, "010", 2, true, true, "", "001"},
        {"chkSelectPayNStore", true, "001", 3, false, true, "", "001"},
        {"chkSelectPay", true, "010", 2, true, true, "", "001"},
        {"chkSelectPay", false, "000", 0, false, false, "", ""},
        {"chkSelectPayNStore", true, "001", 3, false, true, "", ""},
        {"chkSelectPayNStore", false, "000", 0, false, false, "", ""},
        {"chkSelectStore", true, "100", 1, false, false, "", ""},
        {"chkSelectStore", false, "000", 0, false, false, "", ""},
        {"chkSelectPay", true, "010", 2, true, true, "", ""},
        {"chkSelectStore", true, "100", 1, false, false, "", ""},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(std::string(c.box) + " to " + c.ticks);
        if (pre->isEnabled()) {
            typeInto(pre, "5");
            pressKey(pre, Qt::Key_Return);
            ASSERT_EQ(m.value("PreAmount").toDouble(), 5);
        }
        if (account->isEnabled() && m.value("RePayType").toString().isEmpty()) {
            typeAndEnter(account, "001");
            ASSERT_EQ(m.value("RePayName").toString(), "现金");
        }
        tick(box(w, c.box), c.on);
        EXPECT_EQ(ticks(w), c.ticks);
        EXPECT_EQ(m.value("SettleTypeFlag").toInt(), c.flag);
        EXPECT_EQ(enabled(w, "suidbPreAmount"), c.prepay);
        EXPECT_EQ(enabled(w, "lblPreAmount"), c.prepay);
        EXPECT_EQ(pre->text(), c.advance);
        EXPECT_EQ(m.fieldByName("PreAmount").isNull(), !*c.advance);
        EXPECT_EQ(enabled(w, "btSelectRePay"), c.account);
        EXPECT_EQ(enabled(w, "suidbRePayType"), c.account);
        EXPECT_EQ(m.value("RePayType").toString(), c.kept);
        EXPECT_EQ(account->text(), *c.kept ? "现金" : "");
    }
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("; ").toStdString();

    // A stored document ticks the box of its kind; unticking goods or goods
    // and money leaves the advance alone, and only the latter clears the account.
    Db().execScript(R"(
        INSERT INTO JHOrder (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, SettleTypeFlag, PreAmount, RePayType)
        VALUES ('JH01', '2026-03-01', '李四', 'P1', 'S1', 1, 5, '001'),
               ('JH03', '2026-03-01', '李四', 'P1', 'S1', 3, 5, '001');
        INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, Price, BuyAmount,
                                   Amount, InStoreQty, ReturnQty)
        VALUES ('JH01', 1, '1111000001', 'S1', 1, '把', 1, 10, 10, 10, 0, 0),
               ('JH03', 1, '1111000001', 'S1', 1, '把', 1, 10, 10, 10, 0, 0);
    )");
    const struct {
        const char* no;
        const char* shown;
        const char* box;
        const char* kept;
    } stored[] = {{"JH03", "001", "chkSelectPayNStore", ""}, {"JH01", "100", "chkSelectStore", "001"}};
    for (const auto& s : stored) {
        SCOPED_TRACE(s.no);
        auto* v = real("frmBuyOrder", s.no);
        ASSERT_TRUE(v);
        DataSet& sm = *v->dtsMain;
        ASSERT_TRUE(sm.active()) << prompts->texts().join(";").toStdString();
        ASSERT_EQ(child<QLineEdit>(v, "dbOrderNo")->text(), s.no);
        EXPECT_EQ(ticks(v), s.shown);
        trigger(v, "bEdit");
        tick(box(v, s.box), false);
        EXPECT_EQ(ticks(v), "000");
        EXPECT_EQ(sm.value("SettleTypeFlag").toInt(), 0);
        EXPECT_EQ(sm.value("PreAmount").toDouble(), 5);
        EXPECT_EQ(child<QLineEdit>(v, "suidbPreAmount")->text(), "5.00"); // money, as in a grid
        EXPECT_EQ(sm.value("RePayType").toString(), s.kept);
        trigger(v, "bCancel");
    }
}

// A clerk without the box's right clicks it: refused, the tick put back,
// the document unchanged; with the right the collate box settles at once.
TEST_F(OrderBillEntryTest, BoxesWithoutTheRightPutTheTickBack)
{
    loginWithoutRights();
    // The account set catalogues the modules: their base rights too.
    for (const char* module : {"frmBuyOrder", "frmCKJHOrder"}) {
        grant(module, "bBrowse");
        grant(module, "bAdd");
    }
    struct Box {
        const char* module;
        const char* box;
    } boxes[] = {{"frmBuyOrder", "chkSelectStore"},
                 {"frmBuyOrder", "chkSelectPay"},
                 {"frmBuyOrder", "chkSelectPayNStore"},
                 {"frmCKJHOrder", "chkCollateMoney"}};
    TfrmRootOrderBill* order = real("frmBuyOrder");
    TfrmRootOrderBill* note = real("frmCKJHOrder");
    ASSERT_TRUE(order && note);
    for (TfrmRootOrderBill* w : {order, note}) {
        switchTo(w);
        ASSERT_TRUE(w->bAdd->isEnabled());
        trigger(w, "bAdd");
    }
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.box);
        TfrmRootOrderBill* w = QString(b.module) == "frmBuyOrder" ? order : note;
        switchTo(w);
        prompts->clear();
        clickBox(box(w, b.box));
        EXPECT_EQ(prompts->texts(), QStringList{"对不起，你没有权限使用改功能!"});
        EXPECT_FALSE(box(w, b.box)->isChecked());
        EXPECT_EQ(flag(w, "SettleTypeFlag"), 0);
        EXPECT_EQ(flag(w, "CollateType"), 0);
    }
    // granted, the collate box settles at once and opens the account
    grant("frmCKJHOrder", "bCollate");
    prompts->clear();
    tick(box(note, "chkCollateMoney"));
    EXPECT_TRUE(prompts->texts().isEmpty());
    EXPECT_TRUE(box(note, "chkCollateMoney")->isChecked());
    EXPECT_EQ(note->dtsMain->value("CollateType").toInt(), 1);
    EXPECT_TRUE(enabled(note, "btSelectRePay"));
}

// The delivery's "结款": ticked it opens the account, unticked it closes
// and clears it.
TEST_F(OrderBillEntryTest, CollateBoxOpensTheAccountAndUntickedClearsIt)
{
    auto* w = real("frmCKXSOrder");
    ASSERT_TRUE(w);
    EXPECT_FALSE(enabled(w, "chkCollateMoney"));
    trigger(w, "bAdd");
    DataSet& m = *w->dtsMain;
    QCheckBox* collate = box(w, "chkCollateMoney");
    EXPECT_FALSE(enabled(w, "suidbRePayType"));
    tick(collate);
    EXPECT_EQ(m.value("CollateType").toInt(), 1);
    EXPECT_TRUE(enabled(w, "suidbRePayType"));
    EXPECT_TRUE(enabled(w, "btSelectRePay"));
    typeAndEnter(child<QLineEdit>(w, "suidbRePayType"), "002");
    ASSERT_EQ(m.value("RePayType").toString(), "002");
    ASSERT_EQ(m.value("RePayName").toString(), "工商银行");
    tick(collate, false);
    EXPECT_EQ(m.value("CollateType").toInt(), 0);
    EXPECT_FALSE(enabled(w, "suidbRePayType"));
    EXPECT_FALSE(enabled(w, "btSelectRePay"));
    EXPECT_TRUE(m.fieldByName("RePayType").isNull());
    EXPECT_TRUE(m.fieldByName("RePayName").isNull());
    EXPECT_EQ(child<QLineEdit>(w, "suidbRePayType")->text(), "");
}

TEST_F(OrderBillEntryTest, NewDocumentShowsAPreviewNumberTheDateAndTheOperator)
{
    auto* w = open("frmSaleOrder");
    const auto counter = [] { return Db().select("SELECT * FROM JBBill WHERE BillName = 'TTOrder'"); };
    DbResult before = counter();
    ASSERT_TRUE(before.next());
    const QVariantList was{before.value(0), before.value(1), before.value(2)};
    trigger(w, "bAdd");
    DataSet& m = *w->dtsMain;
    EXPECT_TRUE(w->dbOrderNo->text().startsWith("TO")) << w->dbOrderNo->text().toStdString();
    EXPECT_EQ(m.value("OrderNo").toString(), w->dbOrderNo->text());
    DbResult after = counter();
    ASSERT_TRUE(after.next());
    EXPECT_EQ((QVariantList{after.value(0), after.value(1), after.value(2)}), was) << "the preview took the number";
    EXPECT_EQ(w->suidbOperator->text(), "李四");
    EXPECT_EQ(m.value("Operator").toString(), "李四");
    EXPECT_EQ(w->dbOrderDate->date(), GetServerTime().date());
    EXPECT_EQ(m.fieldByName("OrderDate").asDateTime(), QDateTime(GetServerTime().date(), QTime(0, 0)));
    EXPECT_EQ(m.value("SettleTypeFlag").toInt(), 0);
    EXPECT_EQ(w->lastSerial(), 30);

    // Without its numbering row the number cannot be fetched: the clerk is told.
    trigger(w, "bCancel");
    Db().exec("DELETE FROM JBBill WHERE BillName = 'TTOrder'");
    trigger(w, "bAdd");
    ASSERT_FALSE(prompts->texts().isEmpty());
    EXPECT_EQ(prompts->texts().last(), "取单号失败！");
}

TEST_F(OrderBillEntryTest, LinesAreRoundedBeforeTheSaveTotalsThem)
{
    auto* w = open("frmSaleOrder");
    trigger(w, "bAdd");
    // The clerk types each line: the goods code, then its figures.
    const struct {
        int row;
        const char* code;
        const char* price;
        const char* quantity;
        const char* taxRate;
    } typed[] = {{0, "00006", "1.00005", "1", "0"}, {4, "00006", "1.00005", "1", "0"}, {2, "00003", "0.3333333", "3", "17"}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.row);
        ASSERT_TRUE(typeCell(w->dbgDetail, t.row, "GoodsCode", t.code));
        ASSERT_TRUE(typeCell(w->dbgDetail, t.row, "Price", t.price));
        ASSERT_TRUE(typeCell(w->dbgDetail, t.row, "Quantity", t.quantity));
        ASSERT_TRUE(typeCell(w->dbgDetail, t.row, "TaxRate", t.taxRate));
    }
    trigger(w, "bSave");
    ASSERT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("; ").toStdString();
    DbResult lines = Db().select("SELECT SerialNo, Price::text, SaleAmount::text, TaxAmount::text, Amount::text "
                                 "FROM TTOrderDetail ORDER BY SerialNo");
    QStringList got;
    while (lines.next())
        got << QStringList{lines.value(0).toString(), lines.value(1).toString(), lines.value(2).toString(),
                           lines.value(3).toString(), lines.value(4).toString()}
                   .join(' ');
    // Numbered in their order from 1, whatever rows the clerk typed into.
    EXPECT_EQ(got, (QStringList{"1 1.000050 1.0001 0.0000 1.0001", "2 0.333333 1.0000 0.1700 1.1700",
                                "3 1.000050 1.0001 0.0000 1.0001"}));
    DbResult totals = Db().select("SELECT (SELECT Amount FROM TTOrder) = (SELECT sum(Amount) FROM TTOrderDetail), "
                                  "(SELECT SaleAmount FROM TTOrder) = (SELECT sum(SaleAmount) FROM TTOrderDetail)");
    ASSERT_TRUE(totals.next());
    EXPECT_TRUE(totals.value(0).toBool());
    EXPECT_TRUE(totals.value(1).toBool());

    // Reopened, new lines are numbered after the largest stored one.
    const QString no = w->dbOrderNo->text();
    Ctx.OpenOrderNo = no;
    w = open("frmSaleOrder");
    Ctx.OpenOrderNo.clear();
    DataSet& e = *w->dtsDetail;
    ASSERT_EQ(w->dtsMain->value("OrderNo").toString(), no);
    EXPECT_EQ(e.recordCount(), 30);
    EXPECT_EQ(e.valueAt(3, e.fieldIndex("SerialNo")).toInt(), 4);
    EXPECT_EQ(w->lastSerial(), 30);
}

TEST(OrderBillRounding, HalfAwayFromZeroOnTheTypedDecimal)
{
    const struct {
        double value;
        int places;
        double expected;
    } cases[] = {
        {2.00005, 4, 2.0001},   {-2.00005, 4, -2.0001}, {2.00004999, 4, 2.0},     {1.0000005, 6, 1.000001},
        {0.1234565, 6, 0.123457}, {123456.78905, 4, 123456.7891}, {0.0, 4, 0.0}, {-0.00004, 4, 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(RoundHalfAway(c.value, c.places), c.expected) << c.value << " to " << c.places;
}

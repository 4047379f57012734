// New and edit in the document window with lines, the settlement and
// collate boxes with their rights, and the rounding of the lines before a
// save totals them.
#include "core/documents/OrderBillRules.h"
#include "platform/ui/DataBind.h"
#include "tests/documents/engine/OrderBillTest.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

class OrderBillEntryTest : public OrderBillTest {
protected:
    // The boxes and the prepayment and account controls of a purchase order.
    static void addBoxes(TfrmTestBill* w)
    {
        auto* group = new QGroupBox(w->pnlMain);
        group->setObjectName("grbSelectType");
        for (const char* name : {"chkSelectStore", "chkSelectPay", "chkSelectPayNStore"})
            (new QCheckBox(group))->setObjectName(name);
        (new QCheckBox(w->pnlMain))->setObjectName("chkCollateMoney");
        for (const char* name : {"lblPreAmount", "lblRePayType"})
            (new QLabel(w->pnlMain))->setObjectName(name);
        auto* pre = new QLineEdit(w->pnlMain);
        pre->setObjectName("suidbPreAmount");
        DataLink::bind(pre, *w->dtsMain, "PreAmount");
        auto* account = new QLineEdit(w->pnlMain);
        account->setObjectName("suidbRePayType");
        account->setProperty("tag", 4);
        DataLink::bind(account, *w->dtsMain, "RePayName");
        auto* button = new QPushButton(w->pnlMain);
        button->setObjectName("btSelectRePay");
        button->setProperty("tag", 4);
    }
    static QString ticks(const TfrmTestBill* w)
    {
        QString out;
        for (const char* name : {"chkSelectStore", "chkSelectPay", "chkSelectPayNStore"})
            out += w->findChild<QCheckBox*>(name)->isChecked() ? "1" : "0";
        return out;
    }
    static bool enabled(const TfrmTestBill* w, const char* name) { return w->findChild<QWidget*>(name)->isEnabled(); }
    static void enableNamed(const TfrmTestBill* w, std::initializer_list<const char*> names, bool on)
    {
        for (const char* n : names)
            w->findChild<QWidget*>(n)->setEnabled(on);
    }
    static void grant(const char* right)
    {
        Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '103', m.ModuleId, r.RightTypeNo "
                  "FROM XTModule m, XTSysRight r WHERE m.ModuleNo = 'frmBuyOrder' AND r.AsRightName = ?",
                  {QString::fromLatin1(right)});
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

TEST_F(OrderBillEntryTest, SettlementBoxesSetTheKindAndItsControls)
{
    auto* w = open("frmBuyOrder", addBoxes);
    EXPECT_FALSE(enabled(w, "grbSelectType"));
    EXPECT_FALSE(enabled(w, "chkCollateMoney"));
    w->bAdd->trigger();
    EXPECT_TRUE(enabled(w, "grbSelectType"));
    EXPECT_TRUE(enabled(w, "chkCollateMoney"));
    DataSet& m = *w->dtsMain;
    EXPECT_EQ(m.value("SettleTypeFlag").toInt(), 0);
    {
        DetachedChanges quiet(m, {"RePayName"});
        m.setValue("RePayType", "001");
        m.setValue("RePayName", "现金");
    }
    struct Click {
        const char* box;
        const char* ticks;
        int flag;
        int prepay, account; // enabled 1, disabled 0, unchanged -1
        bool accountKept;
    } clicks[] = {
        {"chkSelectPay", "010", 2, 1, 1, true},
        {"chkSelectPayNStore", "001", 3, 0, 1, true},
        {"chkSelectPay", "010", 2, 1, 1, true},
        {"chkSelectPay", "000", 0, 0, 0, false},
        {"chkSelectPayNStore", "001", 3, 0, 1, false},
        {"chkSelectPayNStore", "000", 0, -1, 0, false},
        {"chkSelectStore", "100", 1, 0, 0, false},
        {"chkSelectStore", "000", 0, -1, -1, false},
    };
    for (const Click& c : clicks) {
        SCOPED_TRACE(std::string(c.box) + " to " + c.ticks);
        // the prepayment edit enabled and filled, the account edit the opposite
        enableNamed(w, {"lblPreAmount", "suidbPreAmount"}, true);
        enableNamed(w, {"suidbRePayType", "btSelectRePay"}, false);
        m.setValue("PreAmount", 5);
        w->findChild<QCheckBox*>(c.box)->click();
        EXPECT_EQ(ticks(w), c.ticks);
        EXPECT_EQ(m.value("SettleTypeFlag").toInt(), c.flag);
        EXPECT_EQ(enabled(w, "suidbPreAmount"), c.prepay != 0);
        EXPECT_EQ(enabled(w, "lblPreAmount"), c.prepay != 0);
        EXPECT_EQ(w->findChild<QLineEdit*>("suidbPreAmount")->text().isEmpty(), c.prepay >= 0);
        EXPECT_EQ(m.fieldByName("PreAmount").isNull(), c.prepay >= 0);
        EXPECT_EQ(enabled(w, "btSelectRePay"), c.account == 1);
        EXPECT_EQ(enabled(w, "suidbRePayType"), c.account == 1);
        EXPECT_EQ(m.value("RePayType").toString(), c.accountKept ? "001" : "");
    }
    EXPECT_TRUE(prompts->texts().isEmpty());

    // A document that sets the kind ticks its box.
    m.fieldByName("SettleTypeFlag").setOnChange([w](Field& f) { w->SettleTypeChange(f); });
    m.setValue("SettleTypeFlag", 3);
    EXPECT_EQ(ticks(w), "001");
}

TEST_F(OrderBillEntryTest, BoxesWithoutTheRightPutTheTickBack)
{
    loginWithoutRights();
    // The account set catalogues the purchase order's module: its base right too.
    grant("bBrowse");
    grant("bAdd");
    auto* w = open("frmBuyOrder", addBoxes);
    ASSERT_TRUE(w->bAdd->isEnabled());
    w->bAdd->trigger();
    DataSet& m = *w->dtsMain;
    m.setValue("CollateType", 0);
    for (const char* box : {"chkSelectStore", "chkSelectPay", "chkSelectPayNStore", "chkCollateMoney"}) {
        SCOPED_TRACE(box);
        prompts->clear();
        w->findChild<QCheckBox*>(box)->click();
        EXPECT_EQ(prompts->texts(), QStringList{"对不起，你没有权限使用改功能!"});
        EXPECT_FALSE(w->findChild<QCheckBox*>(box)->isChecked());
        EXPECT_EQ(m.value("SettleTypeFlag").toInt(), 0);
        EXPECT_EQ(m.value("CollateType").toInt(), 0);
    }
    // granted, the collate box settles at once and opens the account
    grant("bCollate");
    prompts->clear();
    w->findChild<QCheckBox*>("chkCollateMoney")->click();
    EXPECT_TRUE(prompts->texts().isEmpty());
    EXPECT_EQ(m.value("CollateType").toInt(), 1);
    EXPECT_TRUE(enabled(w, "btSelectRePay"));
}

TEST_F(OrderBillEntryTest, CollateBoxOpensTheAccountAndUntickedClearsIt)
{
    auto* w = open("frmSaleOrder", addBoxes);
    w->bAdd->trigger();
    DataSet& m = *w->dtsMain;
    auto* box = w->findChild<QCheckBox*>("chkCollateMoney");
    box->click();
    EXPECT_EQ(m.value("CollateType").toInt(), 1);
    EXPECT_TRUE(enabled(w, "suidbRePayType"));
    {
        DetachedChanges quiet(m, {"RePayName"});
        m.setValue("RePayType", "002");
        m.setValue("RePayName", "工商银行");
    }
    box->click();
    EXPECT_EQ(m.value("CollateType").toInt(), 0);
    EXPECT_FALSE(enabled(w, "suidbRePayType"));
    EXPECT_TRUE(m.fieldByName("RePayType").isNull());
    EXPECT_TRUE(m.fieldByName("RePayName").isNull());
}

TEST_F(OrderBillEntryTest, NewDocumentShowsAPreviewNumberTheDateAndTheOperator)
{
    auto* w = open("frmSaleOrder");
    const auto counter = [] { return Db().select("SELECT * FROM JBBill WHERE BillName = 'TTOrder'"); };
    DbResult before = counter();
    ASSERT_TRUE(before.next());
    const QVariantList was{before.value(0), before.value(1), before.value(2)};
    w->bAdd->trigger();
    DataSet& m = *w->dtsMain;
    EXPECT_TRUE(m.value("OrderNo").toString().startsWith("TO")) << m.value("OrderNo").toString().toStdString();
    DbResult after = counter();
    ASSERT_TRUE(after.next());
    EXPECT_EQ((QVariantList{after.value(0), after.value(1), after.value(2)}), was) << "the preview took the number";
    EXPECT_EQ(m.value("Operator").toString(), "李四");
    EXPECT_EQ(m.fieldByName("OrderDate").asDateTime(), QDateTime(GetServerTime().date(), QTime(0, 0)));
    EXPECT_EQ(m.value("SettleTypeFlag").toInt(), 0);
    EXPECT_EQ(w->lastSerial(), 30);

    w->bCancel->trigger();
    w->strJBBillName = "NoSuchBill";
    w->bAdd->trigger();
    ASSERT_FALSE(prompts->texts().isEmpty());
    EXPECT_EQ(prompts->texts().last(), "取单号失败！");
}

TEST_F(OrderBillEntryTest, LinesAreRoundedBeforeTheSaveTotalsThem)
{
    auto* w = open("frmSaleOrder");
    w->bAdd->trigger();
    DataSet& d = *w->dtsDetail;
    for (int row : {0, 4}) {
        d.setRecNo(row);
        w->FillGoods("1111000006", QString());
        d.setValue("Price", 1.00005);
        d.setValue("Quantity", 1);
        d.setValue("TaxRate", 0);
    }
    d.setRecNo(2);
    w->FillGoods("1111000003", QString());
    d.setValue("Price", 0.3333333);
    d.setValue("Quantity", 3);
    d.setValue("TaxRate", 17);
    w->bSave->trigger();
    ASSERT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join("; ").toStdString();
    DbResult lines = Db().select("SELECT SerialNo, Price::text, SaleAmount::text, TaxAmount::text, Amount::text "
                                 "FROM TTOrderDetail ORDER BY SerialNo");
    QStringList got;
    while (lines.next())
        got << QStringList{lines.value(0).toString(), lines.value(1).toString(), lines.value(2).toString(),
                           lines.value(3).toString(), lines.value(4).toString()}
                   .join(' ');
    EXPECT_EQ(got, (QStringList{"1 1.000050 1.0001 0.0000 1.0001", "3 0.333333 1.0000 0.1700 1.1700",
                                "5 1.000050 1.0001 0.0000 1.0001"}));
    DbResult totals = Db().select("SELECT (SELECT Amount FROM TTOrder) = (SELECT sum(Amount) FROM TTOrderDetail), "
                                  "(SELECT SaleAmount FROM TTOrder) = (SELECT sum(SaleAmount) FROM TTOrderDetail)");
    ASSERT_TRUE(totals.next());
    EXPECT_TRUE(totals.value(0).toBool());
    EXPECT_TRUE(totals.value(1).toBool());

    // Reopened, new lines are numbered after the largest stored one.
    w->RefreshOrder();
    EXPECT_EQ(d.recordCount(), 30);
    EXPECT_EQ(d.valueAt(3, d.fieldIndex("SerialNo")).toInt(), 6);
    EXPECT_EQ(w->lastSerial(), 32);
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

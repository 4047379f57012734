// The till's sales and shifts as the back office looks at them: the sale
// viewer (its money read as money) with its picker, and the shift log's
// filters.
#include "platform/grid/DBGrid.h"
#include "platform/ui/DateBox.h"
#include "records/frontdesk/QTSaleOrder.h"
#include "tests/records/frontdesk/DayEndTest.h"
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

TEST_F(DayEndTest, TheViewerShowsATillSaleReadOnlyAndPicksAnother)
{
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // The line list reads as goods, quantity and price, as the checks below bear out: 2 × 12.25 =
    // 24.50 and 1 × 8 = 8.00 sum to 32.50, and with the 0.5 taken off the real amount is 32.00.
    till("T1", today + " 09:00", "01000001", "E1", 0.5, "G1:2:12.25,G2:1:8");
    // No employee is given here, so after picking T2 the viewer must show an empty employee name.
    till("T2", today + " 10:00", "01000002", QVariant(), 0, "G1:1:3");
    // The card code is set straight in the table after the sale is made, and the viewer must show
    // it as K9.
    Db().exec("UPDATE QTSaleORder SET CardsCode = 'K9' WHERE OrderNo = 'T1'");
    // The day end has to succeed before the viewer is opened on these sales.
    ASSERT_EQ(dayEnd(), "零售日结完成！");
    // Both builds run the same checks. Only the screenshot name depends on the language.
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        // This tells the viewer which sale to load when it opens.
        Ctx.OpenOrderNo = "T1";
        auto* w = openList<TfrmQTSaleOrder>("frmQTSaleOrder");
        ASSERT_NE(w, nullptr);
        w->showMaximized();
        EXPECT_EQ(layoutFaults(w), QStringList());
        screenShot(w, english ? "frmQTSaleOrder_en" : "frmQTSaleOrder_zh");
        EXPECT_EQ(w->suidbShopName->text(), "南京路店");
        EXPECT_EQ(w->suidbStoreName->text(), "门店仓");
        EXPECT_EQ(w->suidbCashierName->text(), "收银小王");
        EXPECT_EQ(w->suidbEmployeeName->text(), "导购甲");
        EXPECT_EQ(w->suidbCardCode->text(), "K9");
        // Its money reads as money: the header's totals, the lines and their sum.
        EXPECT_EQ(w->suidbAmount->text(), "32.50");
        EXPECT_EQ(w->suidbRealAmount->text(), "32.00");
        EXPECT_EQ(w->suidbAdjustAmount->text(), "0.50");
        const int amount = w->dbgDetail->findColumn("Amount");
        ASSERT_GE(amount, 0);
        EXPECT_EQ(w->dbgDetail->model()->index(0, amount).data().toString(), "24.50");
        EXPECT_EQ(w->dbgDetail->model()->index(1, amount).data().toString(), "8.00");
        EXPECT_EQ(w->dbgDetail->footerValue(amount), "32.50");
        // The total flag is shown ticked but cannot be changed, as the rest of the viewer is
        // read-only.
        EXPECT_TRUE(w->suiDBTotalFlag->isChecked());
        EXPECT_FALSE(w->suiDBTotalFlag->isEnabled());
        EXPECT_EQ(w->dtsDetail->recordCount(), 2);
        // Each editing button and the bottom panel must be out of the user's reach. A failure
        // names the widget that is still offered.
        for (QWidget* hidden : std::initializer_list<QWidget*>{w->suitbAdd, w->suitbEdit, w->suitbSave,
                                                               w->suitbDeleteOrder, w->suitbPrc, w->pnlBottom})
            EXPECT_FALSE(unreachable(hidden).isEmpty()) << hidden->objectName().toStdString() << " is offered";
        // The picker lists the till's sales without an audit state.
        onModal("frmSelectQTSaleORder", [&](QWidget* d) {
            auto* p = static_cast<TfrmSelectQTSaleORder*>(d);
            EXPECT_FALSE(p->suicmbStatus->isVisible());
            EXPECT_EQ(p->dtsMain->recordCount(), 2);
            screenShot(d, english ? "frmSelectQTSaleORder_en" : "frmSelectQTSaleORder_zh");
            ASSERT_TRUE(clickRowWith(p->dbgMain, "OrderNo", "T2"));
            clickButton(d, "btSelect");
        });
        // Picking T2 in the picker reloads the viewer. T2 has another store, no employee and a
        // single line.
        ASSERT_TRUE(trigger(w, "bQuery"));
        EXPECT_EQ(w->dbOrderNo->text(), "T2");
        EXPECT_EQ(w->suidbStoreName->text(), "二号店仓");
        EXPECT_EQ(w->suidbEmployeeName->text(), "");
        EXPECT_EQ(w->dtsDetail->recordCount(), 1);
        // Each pass closes its window, so the next language opens a fresh one.
        w->Close();
    }
}

TEST_F(DayEndTest, TheShiftLogFiltersByDaysAndByTextTakenAsTyped)
{
    // The names hold %, _ and a quote, so the filters must take them as plain text and not as LIKE
    // wildcards or SQL quoting. B2 runs past midnight, from the 2nd to the 3rd.
    Db().execScript(R"SQL(
        INSERT INTO QTShop (ShopNo, ShopCode, ShopName, StoreNo) VALUES ('S2', 'S2', '100%店', '01000001'),
            ('S3', 'S3', 'O''Brien', '01000001');
        INSERT INTO QTCashier (CashierNo, CashierCode, CashierName, ShopNo, Password) VALUES ('C2', 'C2', '小_李', 'S2', 'x');
        INSERT INTO QTOnOverORder (OrderNo, ShopNo, CashierNo, OnTime, OverTime, SaleAmount, GetAmount) VALUES
            ('B1', '01000001', 'C1', '2026-03-01 08:00', '2026-03-01 16:00', 100, 10),
            ('B2', 'S2', 'C2', '2026-03-02 08:00', '2026-03-03 01:00', 200, 20),
            ('B3', 'S3', 'C1', '2026-03-05 08:00', '2026-03-05 16:00', 300, 30);
    )SQL");
    hostWindows();
    auto* w = qobject_cast<TfrmQTOnOverLog*>(WindowCatalogue::openMenuItem("NQTCashierLog"));
    ASSERT_NE(w, nullptr);
    w->showMaximized();
    EXPECT_EQ(layoutFaults(w), QStringList());
    screenShot(w, "frmQTOnOverLog_zh");
    // Reads the OrderNo column of the log's dataset in its shown order.
    auto shown = [&] { return column(*w->dtsSystemLog, "OrderNo"); };
    EXPECT_EQ(shown(), QStringList({"B1", "B2", "B3"}));
    struct Case {
        const char *onFrom, *onTo, *overFrom, *overTo, *shop, *cashier;
        QStringList rows;
    };
    // Each case sets all six inputs. The %, ' and _ cases each match only the shop or cashier
    // whose name holds that character. The last case keeps only B1, although B3 has the same
    // cashier, so shop and cashier conditions must both hold.
    const std::vector<Case> cases{
        {"2026-03-02", "2026-03-05", "", "", "", "", {"B2", "B3"}},
        {"2026-03-02", "", "", "", "", "", {"B1", "B2", "B3"}}, // one date alone: no day condition
        {"", "", "2026-03-03", "2026-03-03", "", "", {"B2"}},
        {"", "", "", "", "%", "", {"B2"}},
        {"", "", "", "", "'", "", {"B3"}},
        {"", "", "", "", "", "_", {"B2"}},
        {"", "", "", "", "南京", "小王", {"B1"}},
    };
    for (const Case& c : cases) {
        // The trace joins the case's fields, so a failure names its case.
        SCOPED_TRACE(std::string(c.onFrom) + c.onTo + c.overFrom + c.overTo + c.shop + c.cashier);
        // An empty text clears the box with Delete, which leaves that date with no condition.
        auto date = [](DateBox* d, const char* text) {
            if (QString(text).isEmpty()) {
                click(d);
                pressKey(d, Qt::Key_Delete);
            } else
                typeDate(d, QDate::fromString(text, Qt::ISODate));
        };
        date(w->dtOnBeginDate, c.onFrom);
        date(w->dtOnEndDate, c.onTo);
        date(w->dtOverBeginDate, c.overFrom);
        date(w->dtOverEndDate, c.overTo);
        typeText(w->suiEdtShop, c.shop);
        typeText(w->edtCashier, c.cashier);
        // suiButton1 runs the query with the current filters.
        clickButton(w, "suiButton1");
        EXPECT_EQ(shown(), c.rows);
    }
}

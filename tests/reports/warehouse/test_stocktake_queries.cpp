// The stocktake total and detail over both methods: what they list, the
// drill-down from a stocktake to its lines and from a single sheet's line
// to its window, the number rule between the two methods and the cost
// columns an operator without the cost right cannot read.
#include "WarehouseQueryTest.h"
#include "core/documents/RootOrder.h"
#include "platform/grid/DBGrid.h"
#include "tests/support/WindowDriver.h"

namespace {
class StocktakeQueries : public WarehouseQueryTest {
protected:
    void SetUp() override
    {
        WarehouseQueryTest::SetUp();
        // PD02 is dated 400 days back, so it falls outside the "本月" period that the total opens
        // on. The total therefore lists only PD01 and the whole-count QP01.
        Db().execScript(R"(
            INSERT INTO CKCheck (OrderNo, OrderDate, StoreNo, Amount, CheckFlag) VALUES
                ('PD01', current_date, 'S1', -4, 1), ('PD02', current_date - 400, 'S1', 0, 1);
            INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount)
            VALUES ('PD01', 1, 'G1', 20, 18, -2, 2, -4), ('PD01', 2, 'G2', 4, 4, 0, 1, 0),
                   ('PD02', 1, 'G1', 1, 1, 0, 2, 0);
            INSERT INTO CKWholeCheck (OrderNo, OrderDate, StoreNo, Amount, CheckFlag) VALUES
                ('QP01', current_date, 'S2', 3, 0);
            INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice,
                                            CKAmount)
            VALUES ('QP01', 1, 'G3', 2, 3, 1, 3, 3);
        )");
    }
};
} // namespace

TEST_F(StocktakeQueries, TotalDrillsToTheLinesAndASingleSheetsLineToItsWindow)
{
    auto* total = open("frmQryCKCheckTotal");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->lblExplain->text(), "【 时间段:本月 】");
    EXPECT_EQ(column(total, "OrderNo"), QStringList({"PD01", "QP01"}));
    // The total sums each stocktake's lines. PD01 gives 20+4=24 account, 18+4=22 real and -2+0=-2
    // difference, while QP01's single line gives 2, 3 and 1.
    EXPECT_EQ(column(total, "AccountQuantity"), QStringList({"24", "2"}));
    EXPECT_EQ(column(total, "RealQuantity"), QStringList({"22", "3"}));
    EXPECT_EQ(column(total, "Quantity"), QStringList({"-2", "1"}));
    // The drill-down is queued, so the posted events are delivered before drilledWindows is read.
    doubleClickRow(total->dbgReport, 0);
    QApplication::sendPostedEvents();
    ASSERT_EQ(total->drilledWindows().size(), 1);
    auto* detail = qobject_cast<TfrmRootReport*>(total->drilledWindows().first());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->objectName(), "frmQryCKCheckDetail");
    // Only PD01's own lines are listed, in serial order.
    EXPECT_EQ(column(detail, "GoodsCode"), QStringList({"G1", "G2"}));
    doubleClickRow(detail->dbgReport, 0);
    QApplication::sendPostedEvents();
    ASSERT_EQ(detail->drilledWindows().size(), 1);
    auto* doc = qobject_cast<TfrmRootOrder*>(detail->drilledWindows().first());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->objectName(), "frmCKCheck");
    EXPECT_EQ(doc->dbOrderNo->text(), "PD01");
    // Both methods' lines of the month on the detail's own panel.
    click(detail->suiBtQuery);
    // The count 3 is PD01's two lines plus QP01's one; PD02 stays out because of its date.
    EXPECT_EQ(detail->dtsReport->recordCount(), 3);
    total->Close();
}

TEST_F(StocktakeQueries, TheNumberPicksTheMethodsWindow)
{
    // The two numbers differ only in their leading letters, and those letters alone pick the
    // single-sheet or the whole-count window.
    EXPECT_EQ(StocktakeDocumentForm("PD20240101-0001"), "frmCKCheck");
    EXPECT_EQ(StocktakeDocumentForm("QP20240101-0001"), "frmCKAllCheck");
}

TEST_F(StocktakeQueries, CostAmountsAreMaskedWithoutTheCostRight)
{
    // The clerk holds only these two rights. The test expects them to open both forms, but not to
    // reveal cost.
    loginClerk({800, 801});
    for (const char* form : {"frmQryCKCheckTotal", "frmQryCKCheckDetail"}) {
        SCOPED_TRACE(form);
        auto* w = open(form);
        ASSERT_NE(w, nullptr);
        // A row must be current for fieldByName to read a value, so an empty result would make the
        // mask checks meaningless.
        ASSERT_FALSE(w->dtsReport->isEmpty());
        EXPECT_EQ(w->dtsReport->fieldByName("CKAmount").displayText(), "******");
        // Quantity stays readable, so the mask covers the cost column and not the whole row.
        EXPECT_NE(w->dtsReport->fieldByName("Quantity").displayText(), "******");
    }
}

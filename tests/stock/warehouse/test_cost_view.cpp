// Cost prices and cost values stay hidden from a clerk without the right
// "CostPriceView" wherever the stock windows show them: the opening-stock
// picker's notes and lines (and what it exports), and the delivery note's
// lines; the administrator sees the figures.
#include "core/windows/WindowCatalogue.h"
#include "core/documents/RootSelectOrder.h"
#include "platform/grid/DBGrid.h"
#include "tests/stock/warehouse/InitStoreTest.h"
#include "tests/support/ReadBack.h"
#include "tests/support/WindowDriver.h"
#include <QTemporaryDir>

namespace {

// The text a grid shows in the first row of a column.
QString cell(DBGrid* g, const char* field)
{
    // findColumn gives a negative index for an absent field; the expectation names that field, and
    // the empty result keeps the lookup away from column -1.
    const int col = g->findColumn(field);
    EXPECT_GE(col, 0) << field;
    return col < 0 ? QString() : g->model()->index(0, col).data().toString();
}

// Adds one unaudited opening-stock note QC0001 of S1 (5 of G1 at 3.5, value 17.5) and a clerk,
// user 103, whose only grants here are right types 1 to 9 on the opening-stock and delivery-note
// windows.
class CostView : public InitStoreTest {
protected:
    void SetUp() override
    {
        InitStoreTest::SetUp();
        Db().execScript(R"(
            INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, CKAmount, CheckFlag) VALUES
                ('QC0001', localtimestamp(0), 'S1', 17.5, 0);
            INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice, CKAmount) VALUES
                ('QC0001', 1, 'G1', 'S1', 5, 3.5, 17.5);
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('103', 'clerk', '王五', 0);
            INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
            SELECT '103', ModuleId, r FROM XTModule, generate_series(1, 9) r
            WHERE ModuleNo IN ('frmInitStoreGoods', 'frmCKXSOrder');
        )");
    }
    // Nothing switches the context back, so each test runs its administrator pass first and its
    // clerk pass second.
    void asClerk()
    {
        Ctx.CurUserNo = "103";
        Ctx.CurUserCode = "clerk";
        Ctx.CurUserName = "王五";
    }
};

} // namespace

TEST_F(CostView, TheOpeningStockPickerHidesCostsFromAClerk)
{
    QTemporaryDir dir;
    // Order matters: once asClerk has run, the clerk stays current for the rest of the test.
    for (bool clerk : {false, true}) {
        SCOPED_TRACE(clerk ? "clerk" : "administrator");
        if (clerk)
            asClerk();
        const QString hidden = "******";
        auto* w = open();
        QString master, price, value, footer;
        // Each pass exports to its own file, so the clerk's read-back cannot pick up the
        // administrator's export.
        const QString file = dir.filePath(clerk ? "clerk" : "admin");
        // The handler is registered before bQuery opens the picker modally; it fills the captured
        // strings that the checks after the trigger compare.
        onModal("frmSelectCKInitStore", [&](QWidget* p) {
            auto* picker = static_cast<TfrmRootSelectOrder*>(p);
            ASSERT_EQ(picker->dtsMain->recordCount(), 1);
            // Choosing the note's row loads its lines into the detail grid, which the price and
            // value reads below depend on.
            clickRow(picker->dbgMain, 0);
            master = cell(picker->dbgMain, "CKAmount");
            price = cell(picker->dbgDetail, "CKPrice");
            value = cell(picker->dbgDetail, "CKAmount");
            footer = picker->dbgMain->footerValue(picker->dbgMain->findColumn("CKAmount"));
            // The queued file name answers the picker's save prompt; the read-back below expects
            // it with ".xls" added.
            prompts->files(file);
            clickButton(picker, "suiButton5");
            clickButton(picker, "suiButton6");
        });
        trigger(w, "bQuery");
        // Shown, they read as the amounts and prices they are.
        EXPECT_EQ(master, clerk ? hidden : "17.50");
        EXPECT_EQ(price, clerk ? hidden : "3.50");
        EXPECT_EQ(value, clerk ? hidden : "17.50");
        // The footer is compared only when the grid shows one.
        if (!footer.isEmpty())
            EXPECT_EQ(footer, clerk ? hidden : "17.50");
        const std::vector<readback::Sheet> xl = readback::xlrd({file + ".xls"});
        ASSERT_EQ(xl[0].error, "");
        ASSERT_GE(xl[0].rows.size(), 2u);
        // indexOf gives -1 when no header reads "成本金额"; the failure then prints the whole header
        // row.
        const int col = int(xl[0].rows[0].indexOf("成本金额"));
        ASSERT_GE(col, 0) << xl[0].rows[0].join('|').toStdString();
        // The sheet holds the plain number 17.5, not the grid's two-decimal "17.50".
        EXPECT_EQ(xl[0].rows[1][col], clerk ? hidden : "17.5");
        w->close();
    }
}

// The delivery note's lines carry the cost of what left the warehouse.
TEST_F(CostView, TheDeliveryNoteHidesItsLineCostsFromAClerk)
{
    // An audited delivery note XC01 to C1: 5 of G1 sold at 8 (amount 40) at cost 2 (cost value
    // 10).
    Db().execScript(R"(
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', '01', '张三商行');
        INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CKAmount, CheckFlag)
            VALUES ('XC01', localtimestamp(0), 'C1', 'S1', 1, 40, 10, 1);
        INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, CKPrice, CKAmount)
            VALUES ('XC01', 1, 'G1', 5, 8, 40, 2, 10);
    )");
    for (bool clerk : {false, true}) {
        SCOPED_TRACE(clerk ? "clerk" : "administrator");
        if (clerk)
            asClerk();
        // OpenOrderNo names the note the created window loads; the assertion below checks it
        // opened XC01.
        Ctx.OpenOrderNo = "XC01";
        auto* w = static_cast<TfrmRootOrder*>(WindowCatalogue::create("frmCKXSOrder"));
        w->showInMdi(&area);
        ASSERT_EQ(w->dtsMain->value("OrderNo").toString(), "XC01");
        // Shown, as the price and the money they are.
        EXPECT_EQ(cell(w->dbgDetail, "CKPrice"), clerk ? "******" : "2.00");
        EXPECT_EQ(cell(w->dbgDetail, "CKAmount"), clerk ? "******" : "10.00");
        // The header's cost value goes through its field's display text, which gives the
        // administrator "10" rather than the grid's "10.00".
        EXPECT_EQ(w->dtsMain->findField("CKAmount")->displayText(w->dtsMain->value("CKAmount")),
                  clerk ? "******" : "10");
        w->close();
    }
}

// The totals and details of transfers, other receipts and issues and loss
// write-offs: what they list, their warehouse filters, the drill-down from a
// note to its lines and from a line to the note's window, and the cost
// columns an operator without the cost right cannot read.
#include "WarehouseQueryTest.h"
#include "core/documents/RootOrder.h"
#include "platform/grid/DBGrid.h"
#include "tests/support/WindowDriver.h"
#include <QLabel>

namespace {
class NoteQueries : public WarehouseQueryTest {
protected:
    void SetUp() override
    {
        WarehouseQueryTest::SetUp();
        // Notes of today, so each window's current month holds them.
        Db().execScript(R"(
            INSERT INTO JBSTInOutType (STInOutTypeNo, Name, InOutFlag) VALUES (1, '赠品入库', 0), (3, '内部领用', 1);
            INSERT INTO CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo, Amount, CKAmount, CheckFlag) VALUES
                ('DB01', current_date, 'S1', 'S2', 17, 11, 1), ('DB02', current_date, 'S2', 'S1', 6, 4, 0);
            INSERT INTO CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount, CKPrice, CKAmount) VALUES
                ('DB01', 1, 'G1', 5, 3, 15, 2, 10), ('DB01', 2, 'G2', 1, 2, 2, 1, 1), ('DB02', 1, 'G1', 2, 3, 6, 2, 4);
            INSERT INTO CKOtherInOut (OrderNo, OrderDate, InOutFlag, InOutTypeNo, StoreNo, CKAmount, CheckFlag) VALUES
                ('QT01', current_date, 1, 3, 'S1', 6, 1), ('QT02', current_date, 0, 1, 'S2', 3, 1);
            INSERT INTO CKOtherInOutDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) VALUES
                ('QT01', 1, 'G1', 3, 2, 6), ('QT02', 1, 'G3', 1, 3, 3);
            INSERT INTO CKLose (OrderNo, OrderDate, StoreNo, CKAmount, CheckFlag) VALUES
                ('BS01', current_date, 'S2', 9, 1);
            INSERT INTO CKLoseDetail (OrderNo, SerialNo, GoodsNo, Quantity, CKPrice, CKAmount) VALUES
                ('BS01', 1, 'G3', 3, 3, 9);
        )");
    }
    static QLineEdit* edit(TfrmRootReport* w, const char* name)
    {
        auto* e = qobject_cast<QLineEdit*>(w->control(QString::fromLatin1(name)));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    static int rowOf(TfrmRootReport* w, const QString& number)
    {
        return int(column(w, "OrderNo").indexOf(number));
    }
};
} // namespace

TEST_F(NoteQueries, TotalsDrillToTheLinesOfANoteAndDetailsToItsWindow)
{
    struct Case {
        const char *total, *detail, *document, *number;
        QStringList notes;  // the total's rows
        QStringList goods;  // the note's lines in the detail
        double quantity;    // the total's row
        const char* type;   // the row's type column ("" none)
        int monthLines;     // the detail's rows on its own panel
    } cases[] = {
        {"frmQryCKMoveTotal", "frmQryCKMoveDetail", "frmCKMove", "DB01", {"DB01", "DB02"}, {"G1", "G2"}, 6, "", 3},
        {"frmQryCKOtherInOutTotal", "frmQryCKOtherInOutDetail", "frmCKOtherInOut", "QT01", {"QT01", "QT02"}, {"G1"}, 3,
         "出库类", 2},
        {"frmQryCKLoseTotal", "frmQryCKLoseDetail", "frmCKLose", "BS01", {"BS01"}, {"G3"}, 3, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        auto* total = open(c.total);
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->lblExplain->text(), "【 时间段:本月 】");
        EXPECT_EQ(column(total, "OrderNo"), c.notes);
        const int row = rowOf(total, c.number);
        ASSERT_GE(row, 0);
        EXPECT_DOUBLE_EQ(column(total, "Quantity").value(row).toDouble(), c.quantity);
        if (*c.type)
            EXPECT_EQ(column(total, "InOutName").value(row), QString::fromUtf8(c.type));
        // Twice: the second drill replaces the detail the first opened.
        for (int twice = 0; twice < 2; ++twice) {
            doubleClickRow(total->dbgReport, row);
            QApplication::sendPostedEvents();
        }
        EXPECT_EQ(openCount(c.detail), 1);
        ASSERT_EQ(total->drilledWindows().size(), 1);
        auto* detail = qobject_cast<TfrmRootReport*>(total->drilledWindows().first());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->objectName(), c.detail);
        EXPECT_EQ(column(detail, "GoodsCode"), c.goods);
        EXPECT_EQ(detail->lblExplain->text(), total->lblExplain->text());
        EXPECT_EQ(edit(detail, "dtBeginDate")->text(), edit(total, "dtBeginDate")->text());
        doubleClickRow(detail->dbgReport, 0);
        QApplication::sendPostedEvents();
        ASSERT_EQ(detail->drilledWindows().size(), 1);
        auto* doc = qobject_cast<TfrmRootOrder*>(detail->drilledWindows().first());
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->objectName(), c.document);
        EXPECT_EQ(doc->dbOrderNo->text(), c.number);
        // The next query of the detail uses its own panel: the whole month.
        click(detail->suiBtQuery);
        EXPECT_EQ(detail->dtsReport->recordCount(), c.monthLines);
        total->Close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(openCount(c.detail), 0);
    }
}

// The transfer's two warehouse edits filter on its two sides.
TEST_F(NoteQueries, TransferFiltersByEitherWarehouse)
{
    auto* total = open("frmQryCKMoveTotal");
    ASSERT_NE(total, nullptr);
    struct Case {
        const char *in, *out;
        QStringList notes;
    } cases[] = {{"二号仓", "", {"DB01"}}, {"", "二号仓", {"DB02"}}, {"一号仓", "二号仓", {"DB02"}}, {"二号仓", "二号仓", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.in) + "/" + c.out);
        typeInto(edit(total, "suiEdtInStoreName"), QString::fromUtf8(c.in));
        typeInto(edit(total, "suiEdtOutStoreName"), QString::fromUtf8(c.out));
        click(total->suiBtQuery);
        EXPECT_EQ(column(total, "OrderNo"), c.notes);
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
    }
}

TEST_F(NoteQueries, CostColumnsAreMaskedWithoutTheCostRight)
{
    loginClerk({790, 791, 793, 795});
    for (const char* form : {"frmQryCKMoveTotal", "frmQryCKMoveDetail", "frmQryCKOtherInOutDetail", "frmQryCKLoseDetail"}) {
        SCOPED_TRACE(form);
        auto* w = open(form);
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(w->dtsReport->isEmpty());
        EXPECT_EQ(w->dtsReport->fieldByName("CKAmount").displayText(), "******");
        if (w->dtsReport->findField("CKPrice"))
            EXPECT_EQ(w->dtsReport->fieldByName("CKPrice").displayText(), "******");
        EXPECT_NE(w->dtsReport->fieldByName("Quantity").displayText(), "******");
    }
}

// The six windows in both builds on a screen of the size users have: every
// control of the panel and the grid on screen, none over another.
TEST_F(NoteQueries, WindowsShowEveryControlWithoutOverlap)
{
    area.resize(1280, 740);
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        for (const char* form : {"frmQryCKMoveTotal", "frmQryCKMoveDetail", "frmQryCKOtherInOutTotal",
                                 "frmQryCKOtherInOutDetail", "frmQryCKLoseTotal", "frmQryCKLoseDetail"}) {
            SCOPED_TRACE(std::string(form) + (english ? " en" : " zh"));
            auto* w = open(form);
            ASSERT_NE(w, nullptr);
            settle();
            EXPECT_EQ(layoutFaults(w).join("; "), "");
            screenShot(w, QString::fromLatin1(form) + (english ? " en" : " zh"));
            w->Close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    Build::setEnglish(false);
}

// Receipt and delivery notes as the clerk starts and reverses them: a new
// note keeps the type its box showed, and the English build words the
// delivery note's refusals and red memo as that note does.
#include "core/windows/WindowCatalogue.h"
#include "platform/ui/Text.h"
#include "tests/stock/warehouse/StockNoteTest.h"
#include "tests/support/WindowDriver.h"
#include <QLineEdit>

namespace {

class NoteEntry : public StockNoteTest {
protected:
    void SetUp() override
    {
        StockNoteTest::SetUp();
        Db().execScript(R"(
            INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag, CollateType)
                VALUES ('RK01', localtimestamp(0), 'P1', 'S1', 2, 10, 0, 1);
            INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount)
                VALUES ('RK01', 1, 'G1', 2, 5, 10);
            INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag, CollateType)
                VALUES ('XC01', localtimestamp(0), 'C1', 'S1', 2, 16, 0, 1);
            INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount)
                VALUES ('XC01', 1, 'G1', 2, 8, 16);
        )");
    }
    TfrmStockNote* openNote(bool sales, const QString& no = {})
    {
        Ctx.OpenOrderNo = no;
        auto* w = qobject_cast<TfrmStockNote*>(WindowCatalogue::create(sales ? "frmCKXSOrder" : "frmCKJHOrder"));
        w->showInMdi(&area);
        return w;
    }
};

} // namespace

// "新增" unticks "结款" and leaves the type box as it stood: on the type of
// the note shown, or empty in a window that showed none.
TEST_F(NoteEntry, ANewNoteKeepsTheTypeItsBoxShowed)
{
    for (bool sales : {false, true}) {
        SCOPED_TRACE(sales ? "delivery" : "receipt");
        TfrmStockNote* shown = openNote(sales, sales ? "XC01" : "RK01");
        ASSERT_EQ(shown->suiCmbInStoreType->currentIndex(), 1);
        ASSERT_TRUE(shown->chkCollateMoney->isChecked());
        trigger(shown, "bAdd");
        EXPECT_EQ(shown->suiCmbInStoreType->currentText(), sales ? "销售退回" : "进货退回");
        EXPECT_TRUE(shown->suiCmbInStoreType->isEnabled());
        EXPECT_FALSE(shown->chkCollateMoney->isChecked());
        trigger(shown, "bCancel");
        shown->close();

        TfrmStockNote* fresh = openNote(sales);
        trigger(fresh, "bAdd");
        EXPECT_EQ(fresh->suiCmbInStoreType->currentIndex(), -1);
        trigger(fresh, "bCancel");
        fresh->close();
    }
}

// The English build: the delivery note refuses an empty note with its own
// wording (two trailing blanks) and its red copy keeps the Chinese memo; the
// receipt note words both the frame's way.
TEST_F(NoteEntry, TheEnglishDeliveryNoteWordsItsRefusalAndRedMemoItsOwnWay)
{
    Build::setEnglish(true);
    Db().exec("UPDATE CKJHCheck SET CheckFlag = 1, CollateType = 0");
    Db().exec("UPDATE CKXSCheck SET CheckFlag = 1, CollateType = 0");
    struct Case {
        bool sales;
        const char* empty;
        const char* memo;
    } cases[] = {{false, "Bill list can not be empty! ", "Invalided bill [RK01]"},
                 {true, "Bill list can not be empty!  ", "冲红单据[XC01]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sales ? "delivery" : "receipt");
        TfrmStockNote* w = openNote(c.sales, c.sales ? "XC01" : "RK01");
        prompts->answer(prompt::Answer::Yes);
        orderMenu(w, "Invalid");
        EXPECT_EQ(Db().scalar(QString("SELECT Memo FROM %1 WHERE RedFlag = 1").arg(c.sales ? "CKXSCheck" : "CKJHCheck"))
                      .toString(),
                  c.memo);
        trigger(w, "bAdd");
        choose(w->suiCmbInStoreType, c.sales ? "Sales deliver" : "Purchase receiving");
        typeAndEnter(child<QLineEdit>(w, c.sales ? "suidbClientName" : "suidbSupplierName"), "01");
        typeAndEnter(child<QLineEdit>(w, "suidbStoreName"), "01");
        prompts->clear();
        trigger(w, "bSave");
        EXPECT_TRUE(prompts->shown(c.empty)) << prompts->texts().join('|').toStdString();
        trigger(w, "bCancel");
        w->close();
    }
}

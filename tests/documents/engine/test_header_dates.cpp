// The dates of a document's header as a clerk types them, in purchase and
// sales orders of both builds: the delivery date typed (over the whole
// text, into a blank box, from the middle of a filled one) is the date
// stored; a save while a date box holds a text that is no date is refused
// with a sentence naming the box, which keeps its text and the focus; the
// first Esc gives back what a date box or a grid cell held, only the next
// one asks to leave the document; the document's own date only shows itself.
#include "documents/purchase/BuyOrder.h"
#include "documents/sales/SaleOrder.h"
#include "platform/grid/DBGrid.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include <QCalendarWidget>
#include <QLineEdit>
#include <tuple>

namespace {

class HeaderDatesTest : public OrderWindowTest, public ::testing::WithParamInterface<std::tuple<bool, bool>> {
protected:
    bool sales() const { return std::get<0>(GetParam()); }
    bool english() const { return std::get<1>(GetParam()); }
    QString table() const { return sales() ? "XSOrder" : "JHOrder"; }

    void SetUp() override
    {
        OrderWindowTest::SetUp();
        Build::setEnglish(english());
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        Ctx.MinusStorage = false;
        Ctx.UnderCostSale = false;
        Db().execScript(R"(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, BRefPrice, SRefPrice, StopFlag)
                VALUES ('G1', '001', '螺丝', '个', 2, 3, 3, 0);
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('K1', '01', '总仓', 0);
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES ('K1', 'G1', 20, 2, 40);
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, StopFlag) VALUES ('S1', 'GYS01', '供应商', 0);
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, NeedRecive, SDayMax, SAmountMax, StopFlag)
                VALUES ('C1', 'KH01', '客户甲', 0, 0, 0, 0);
        )");
    }
    void TearDown() override
    {
        OrderWindowTest::TearDown();
        Build::setEnglish(false);
    }

    TfrmTradeOrder* open(const QString& no = {})
    {
        Ctx.OpenOrderNo = no;
        TfrmTradeOrder* w = sales() ? static_cast<TfrmTradeOrder*>(new TfrmSaleOrder) : new TfrmBuyOrder;
        w->showInMdi(&area);
        return w;
    }
    // A stored order of five 螺丝 at 3 delivered on delivery (null: none).
    void storeOrder(const QString& no, const QVariant& delivery)
    {
        const QString partner = sales() ? "ClientNo" : "SupplierNo";
        Db().exec("INSERT INTO " + table() + " (OrderNo, OrderDate, DeliveryDate, Operator, " + partner
                      + ", StoreNo, SettleTypeFlag, Amount, RecordCount) VALUES (?, '2026-03-01', CAST(? AS timestamp), "
                        "'李四', ?, 'K1', 0, 15, 1)",
                  {no, delivery, sales() ? "C1" : "S1"});
        Db().exec("INSERT INTO " + table() + "Detail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, "
                      "OrigPrice, Price, DisCount, TaxRate, TaxAmount, Amount) "
                      "VALUES (?, 1, 'G1', 'K1', 5, '个', 1, 3, 3, 100, 0, 0, 15)",
                  {no});
    }
    QString stored(const QString& no) const
    {
        return Db()
            .scalar("SELECT coalesce(to_char(DeliveryDate, 'YYYY-MM-DD'), 'null') FROM " + table() + " WHERE OrderNo = ?",
                    {no})
            .toString();
    }
    // A stored order opened and put into editing.
    TfrmTradeOrder* editing(const QString& no, const QVariant& delivery)
    {
        storeOrder(no, delivery);
        TfrmTradeOrder* w = open(no);
        EXPECT_TRUE(trigger(w, "bEdit"));
        return w;
    }
    static QString shown(DateBox* box) { return box->findChild<QLineEdit*>()->text().trimmed(); }
    QString deliveryCaption() const
    {
        return sales() ? tx("发货日期", "Delivery Date") : tx("收货日期", "Receipt Date");
    }
};

} // namespace

// Typed over the whole text, into a blank box, from the middle of a filled
// one: the date typed is the date stored, saved from the tool bar while the
// cursor is still in the box. Browsing, the box only shows its date.
TEST_P(HeaderDatesTest, TheDeliveryDateTypedIsTheDateStored)
{
    // A new order: the whole text marked and a date typed over it.
    TfrmTradeOrder* w = open();
    ASSERT_TRUE(trigger(w, "bAdd"));
    typeAndEnter(child<QLineEdit>(w, sales() ? "suidbClientName" : "suidbSupplierName"), sales() ? "KH01" : "GYS01");
    typeAndEnter(w->suidbStoreName, "01");
    typeFirstLine(w->dbgDetail, "001", 5, 3);
    DateBox* box = w->dbDeliveryDate;
    typeInto(box, "2027-05-20");
    ASSERT_TRUE(trigger(w, "bSave"));
    ASSERT_FALSE(w->bSave->isEnabled()) << prompts->texts().join(" | ").toStdString();
    const QString no = w->dtsMain->value("OrderNo").toString();
    EXPECT_EQ(stored(no), "2027-05-20");
    EXPECT_EQ(shown(box), "2027-05-20");

    // A stored order without one: the box is blank, its calendar on today;
    // eight digits are the date.
    TfrmTradeOrder* other = editing("X-1", QVariant());
    box = other->dbDeliveryDate;
    EXPECT_TRUE(box->isBlank());
    ASSERT_TRUE(click(box, QPoint(box->width() - 6, box->height() / 2)));
    ASSERT_TRUE(box->calendarWidget() && box->calendarWidget()->isVisible());
    EXPECT_EQ(box->calendarWidget()->selectedDate(), QDate::currentDate());
    pressKey(box->calendarWidget(), Qt::Key_Escape);
    EXPECT_TRUE(box->isBlank());
    typeInto(box, "20270308");
    screenShot(&area, QString("order-delivery-typed-%1-%2").arg(sales() ? "sales" : "purchase", english() ? "EN" : "CH"));
    ASSERT_TRUE(trigger(other, "bSave"));
    EXPECT_EQ(stored("X-1"), "2027-03-08");
    EXPECT_EQ(shown(box), "2027-03-08");

    // Browsing, the box only shows its date.
    EXPECT_TRUE(box->isReadOnly());
    click(box, QPoint(8, box->height() / 2));
    typeKeys("2030");
    EXPECT_EQ(shown(box), "2027-03-08");

    // From the middle of the filled box (the day) a whole date.
    ASSERT_TRUE(trigger(other, "bEdit"));
    EXPECT_FALSE(box->isReadOnly());
    ASSERT_TRUE(clickInText(box, 9));
    typeKeys("2027-03-09");
    ASSERT_TRUE(trigger(other, "bSave"));
    EXPECT_EQ(stored("X-1"), "2027-03-09");
    // ... and a digit into the month changes the month.
    ASSERT_TRUE(trigger(other, "bEdit"));
    ASSERT_TRUE(clickInText(box, 6));
    typeKeys("4");
    ASSERT_TRUE(trigger(other, "bSave"));
    EXPECT_EQ(stored("X-1"), "2027-04-09");
}

// A save from the tool bar (or Ctrl+S) while the box holds a text that is no
// date, typed to its end or half typed, is refused with a sentence naming
// the box; the red box keeps its text and the focus, nothing is stored.
TEST_P(HeaderDatesTest, ASaveWhileADateBoxHoldsNoDateIsRefusedNamingTheBox)
{
    TfrmTradeOrder* w = editing("X-1", "2027-03-08");
    DateBox* box = w->dbDeliveryDate;
    for (const QString typed : {"2027-02-30", "2027-0"}) {
        SCOPED_TRACE(typed.toStdString());
        typeInto(box, typed);
        prompts->clear();
        ASSERT_TRUE(trigger(w, "bSave"));
        const QString sentence = tx("%1：“%2”不是有效的日期，请按 年-月-日 输入，或按 Esc 恢复原来的日期。",
                                    "%1: \"%2\" is not a date. Type year-month-day, or press Esc to get the date back.")
                                     .arg(deliveryCaption(), typed);
        EXPECT_EQ(prompts->texts(), QStringList{sentence});
        EXPECT_TRUE(w->bSave->isEnabled()) << "still editing";
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(shown(box), typed);
        EXPECT_EQ(box->findChild<QLineEdit*>()->palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_EQ(stored("X-1"), "2027-03-08");
        prompts->clear();
        pressKeyIn(w, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(prompts->texts(), QStringList{sentence});
        EXPECT_TRUE(w->bSave->isEnabled());
        screenShot(&area,
                   QString("order-delivery-refused-%1-%2").arg(sales() ? "sales" : "purchase", english() ? "EN" : "CH"));
    }
    // Mended, the save goes through.
    typeInto(box, "2027-3-18");
    prompts->clear();
    ASSERT_TRUE(trigger(w, "bSave"));
    EXPECT_FALSE(w->bSave->isEnabled()) << prompts->texts().join(" | ").toStdString();
    EXPECT_EQ(stored("X-1"), "2027-03-18");
}

// The first Esc gives the box its date back, asking nothing; the next one,
// with nothing to undo, asks to leave the unsaved document.
TEST_P(HeaderDatesTest, TheFirstEscGivesTheDateBackAndOnlyTheNextAsksToLeave)
{
    TfrmTradeOrder* w = editing("X-1", "2027-03-08");
    DateBox* box = w->dbDeliveryDate;
    for (const QString typed : {"2027-05", "2027-02-30", "2027-05-20"}) {
        SCOPED_TRACE(typed.toStdString());
        typeInto(box, typed);
        prompts->clear();
        pressKey(box, Qt::Key_Escape);
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(" | ").toStdString();
        EXPECT_EQ(shown(box), "2027-03-08");
        EXPECT_EQ(box->date(), QDate(2027, 3, 8));
        EXPECT_TRUE(w->isVisible());
    }
    prompts->answer(prompt::Answer::No);
    pressKey(box, Qt::Key_Escape);
    EXPECT_EQ(prompts->texts(), QStringList{tx("数据没有保存，确实要退出吗？", "The data haven't been saved .,are you sure to exit?")});
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->bSave->isEnabled());
}

// Esc while a grid cell is being edited cancels that edit, asking nothing;
// the next Esc asks to leave the unsaved document.
TEST_P(HeaderDatesTest, TheFirstEscInAGridCellCancelsTheCellsEdit)
{
    TfrmTradeOrder* w = editing("X-1", "2027-03-08");
    QWidget* editor = openEditor(w->dbgDetail, 0, "Quantity");
    ASSERT_NE(editor, nullptr);
    typeKeys("9");
    prompts->clear();
    pressKey(editor, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(" | ").toStdString();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("Quantity")).toDouble(), 5);
    EXPECT_FALSE(w->dbgDetail->findChild<QLineEdit*>() && w->dbgDetail->findChild<QLineEdit*>()->isVisible())
        << "the cell's editor is closed";
    prompts->answer(prompt::Answer::No);
    pressKeyIn(w, Qt::Key_Escape);
    EXPECT_EQ(prompts->texts(), QStringList{tx("数据没有保存，确实要退出吗？", "The data haven't been saved .,are you sure to exit?")});
    EXPECT_TRUE(w->isVisible());
    // Saved as it was: the cell's edit was given up.
    ASSERT_TRUE(trigger(w, "bSave"));
    EXPECT_EQ(Db().scalar("SELECT Quantity FROM " + table() + "Detail WHERE OrderNo = 'X-1'").toDouble(), 5);
}

// The document's date and audit date are written by the program only: they
// show themselves read-only (no arrows, no calendar, the window's colour)
// while the document is entered too, and a key changes nothing.
TEST_P(HeaderDatesTest, TheDocumentDateShowsItselfReadOnly)
{
    TfrmTradeOrder* w = editing("X-1", QVariant());
    for (DateBox* box : {w->dbOrderDate, w->dbCheckDate}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_TRUE(box->isReadOnly());
        EXPECT_EQ(box->buttonSymbols(), QAbstractSpinBox::NoButtons);
        EXPECT_FALSE(box->calendarPopup());
        EXPECT_EQ(box->palette().color(QPalette::Base), box->parentWidget()->palette().color(QPalette::Window));
    }
    const QString before = shown(w->dbOrderDate);
    EXPECT_EQ(before, "2026-03-01");
    click(w->dbOrderDate, QPoint(8, w->dbOrderDate->height() / 2));
    typeKeys("2030");
    pressKey(w->dbOrderDate, Qt::Key_Delete);
    EXPECT_EQ(shown(w->dbOrderDate), before);
    // The delivery date, entered, looks entered.
    EXPECT_EQ(w->dbDeliveryDate->buttonSymbols(), QAbstractSpinBox::UpDownArrows);
    EXPECT_TRUE(w->dbDeliveryDate->calendarPopup());
    screenShot(&area, QString("order-dates-%1-%2").arg(sales() ? "sales" : "purchase", english() ? "EN" : "CH"));
}

INSTANTIATE_TEST_SUITE_P(Orders, HeaderDatesTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<bool, bool>>& p) {
                             return std::string(std::get<0>(p.param) ? "Sales" : "Purchase")
                                 + (std::get<1>(p.param) ? "English" : "Chinese");
                         });

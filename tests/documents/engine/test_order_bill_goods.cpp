// Goods entry into document lines: a typed name, code or barcode fills the
// line, or the goods picker opens preset; goods chosen there fill lines in
// order.
#include "tests/documents/engine/OrderBillTest.h"
#include <QPushButton>

namespace {

class OrderBillGoodsTest : public OrderBillTest {};

} // namespace

TEST_F(OrderBillGoodsTest, TypedTextFillsTheLineOrOpensThePickerPreset)
{
    struct Case {
        const char* column;
        const char* text;
        const char* goods;   // empty: the picker opens and is left without a choice
        const char* barCode; // kept on the line
    } cases[] = {
        {"GoodsName", "锤子", "1111000006", ""},
        {"GoodsCode", "00003", "1111000003", "6903"},
        {"GoodsName", "6903", "1111000003", "6903"},   // the goods' own barcode
        {"GoodsCode", "A6903", "1111000003", "A6903"}, // a further barcode stays on the line
        {"GoodsName", "零头件", "0123000001", ""},     // the key's leading zero survives
        {"GoodsName", "扳手", "", ""},       // one goods' name, another's code
        {"GoodsName", "钳子", "", ""},       // a name two goods share
        {"GoodsName", "6901", "", ""},       // one goods' barcode, a further one of another
        {"GoodsName", "停用螺丝", "", ""},   // stopped goods are never found
        {"GoodsName", "6904", "", ""},
        {"GoodsCode", "S6904", "", ""},
        {"GoodsName", "没有这个", "", ""},
    };
    auto* w = open("frmSaleOrder");
    trigger(w, "bAdd");
    DataSet& d = *w->dtsDetail;
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        ModalScript picker;
        w->filled.clear();
        ASSERT_TRUE(typeCell(w->dbgDetail, row, c.column, QString::fromUtf8(c.text)));
        d.setRecNo(row++);
        const QString goods = QString::fromUtf8(c.goods);
        if (goods.isEmpty()) {
            ASSERT_EQ(picker.presets.size(), 1);
            EXPECT_EQ(picker.presets[0], QString::fromUtf8(c.text) + "|" + QString::fromUtf8(c.text) + "| a.StopFlag=0");
            EXPECT_FALSE(picker.listed[0].contains("1111000004")) << "a stopped goods offered";
            EXPECT_TRUE(d.fieldByName("GoodsNo").isNull());
            EXPECT_EQ(d.value(c.column).toString(), QString::fromUtf8(c.text)); // the typed text stays
            EXPECT_TRUE(w->filled.isEmpty());
            continue;
        }
        EXPECT_TRUE(picker.presets.isEmpty());
        EXPECT_EQ(d.value("GoodsNo").toString(), goods);
        EXPECT_EQ(d.value("BarCode").toString(), QString::fromUtf8(c.barCode));
        EXPECT_EQ(w->filled, QStringList{goods});
    }
}

TEST_F(OrderBillGoodsTest, AFilledLineStartsAtOneBaseUnitWithItsPriceStoreAndCost)
{
    Db().exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName, StopFlag) VALUES ('C1', 'KH01', '张三', 0)");
    auto* w = open("frmSaleOrder",
                   header({{"suiedtClientName", "", 2, "ClientName"}, {"suiedtStoreName", "", 3, "StoreName"}}));
    trigger(w, "bAdd");
    // The client and the store typed by code into the header.
    typeAndEnter(child<QLineEdit>(w, "suiedtClientName"), "KH01");
    typeAndEnter(child<QLineEdit>(w, "suiedtStoreName"), "02");
    ASSERT_EQ(w->dtsMain->value("ClientNo").toString(), "C1");
    ASSERT_EQ(w->dtsMain->value("StoreNo").toString(), "S2");
    DataSet& d = *w->dtsDetail;
    ASSERT_TRUE(typeCell(w->dbgDetail, 3, "GoodsCode", "00001"));
    ASSERT_EQ(d.recNo(), 3);
    EXPECT_EQ(w->filled, QStringList{"1111000001"});
    EXPECT_EQ(d.value("SerialNo").toInt(), 4);
    const std::pair<const char*, QVariant> expected[] = {
        {"GoodsCode", "00001"}, {"GoodsName", "扳手"}, {"BarCode", "6901"},  {"Model", "M8"},
        {"BaseUnit", "把"},     {"BigUnit", "箱"},     {"ProduceArea", "上海"}, {"Unit", "把"},
        {"MixUnit", "1把"},     {"StoreNo", "S2"},     {"StoreCode", "02"},  {"StoreName", "门市"},
    };
    for (const auto& [field, value] : expected)
        EXPECT_EQ(d.value(field).toString(), value.toString()) << field;
    const std::pair<const char*, double> figures[] = {
        {"UnitRate", 1}, {"Quantity", 1}, {"UnitQuantity", 1}, {"BigUnitQty", 12}, {"Discount", 100},
        {"OrigPrice", 15}, {"Price", 15}, {"UnitPrice", 15}, {"SaleAmount", 15}, {"CKPrice", 9},
    };
    for (const auto& [field, value] : figures)
        EXPECT_DOUBLE_EQ(d.fieldByName(field).asFloat(), value) << field;

    // A goods another workstation deletes while the picker lists it, then
    // chosen: its number has no record, and the goods columns are cleared.
    ModalScript picker;
    picker.choose = [](QWidget* p) {
        Db().exec("DELETE FROM JBGoods WHERE GoodsNo = '1111000002'");
        choosing("1111000002")(p);
    };
    ASSERT_TRUE(cellButton(w->dbgDetail, 3, "GoodsCode"));
    settle();
    ASSERT_EQ(picker.seen, QStringList{"frmSelectGoods"});
    ASSERT_TRUE(clickCell(w->dbgDetail, 3, "Quantity"));
    ASSERT_EQ(d.recNo(), 3);
    EXPECT_TRUE(d.fieldByName("GoodsNo").isNull());
    EXPECT_TRUE(d.fieldByName("GoodsCode").isNull());
    for (const char* f : {"GoodsName", "Model", "BaseUnit"}) {
        EXPECT_FALSE(d.fieldByName(f).isNull()) << f;
        EXPECT_EQ(d.value(f).toString(), "") << f;
    }
}

TEST_F(OrderBillGoodsTest, GoodsChosenInThePickerFillConsecutiveLinesAppendingAtTheEnd)
{
    auto* w = open("frmBuyOrder");
    trigger(w, "bAdd");
    DataSet& d = *w->dtsDetail;
    const int blank = d.recordCount();
    ASSERT_EQ(blank, 30);
    ModalScript picker;
    QStringList chosen;
    picker.choose = [&chosen](QWidget* w) {
        auto* p = qobject_cast<TfrmSelectGoods*>(w);
        // five goods marked in this order: rows by key
        for (int row : {4, 0, 2, 7, 1})
            clickRow(p->dbgSelect, row, row == 4 ? Qt::NoModifier : Qt::ControlModifier);
        chosen = p->markedGoods();
        click(p->suibtSelect);
    };
    // The code cell's button clears the code, which opens the picker on every goods.
    ASSERT_TRUE(cellButton(w->dbgDetail, blank - 3, "GoodsCode"));
    settle();
    ASSERT_EQ(picker.presets, QStringList{"|| a.StopFlag=0"});
    ASSERT_EQ(chosen.size(), 5);
    EXPECT_EQ(w->filled, chosen);
    EXPECT_EQ(d.recordCount(), blank + 3); // two lines appended, and the next one to type into
    QStringList lines;
    for (int r = blank - 3; r < blank + 2; ++r)
        lines << d.valueAt(r, d.fieldIndex("GoodsNo")).toString();
    EXPECT_EQ(lines, chosen);
    EXPECT_EQ(d.recNo(), blank + 2);
    // line numbers run on past the blank lines
    EXPECT_EQ(d.valueAt(blank + 2, d.fieldIndex("SerialNo")).toInt(), blank + 3);
    EXPECT_EQ(w->lastSerial(), blank + 3);
}

TEST_F(OrderBillGoodsTest, AGoodsSentWithAnotherLParamStaysCurrentInEdit)
{
    auto* w = open("frmSaleOrder");
    trigger(w, "bAdd");
    DataSet& d = *w->dtsDetail;
    d.last();
    const int before = d.recordCount();
    w->WMGoodsSelected("3000000001", 0); // a key past 2^31
    EXPECT_EQ(d.recordCount(), before + 1);
    EXPECT_EQ(d.recNo(), before - 1);
    EXPECT_EQ(d.value("GoodsNo").toString(), "3000000001");
    EXPECT_EQ(d.value("GoodsName").toString(), "卷尺");
    EXPECT_TRUE(d.isEditing());
}

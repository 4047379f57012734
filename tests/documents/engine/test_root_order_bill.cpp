// The document window with lines, driven offscreen through a small sales
// document: line numbers and the arithmetic of typed figures.
#include "tests/documents/engine/OrderBillTest.h"

class RootOrderBillTest : public OrderBillTest {
protected:
    void SetUp() override
    {
        OrderBillTest::SetUp();
        // The figures of a line the clerk types.
        Db().exec("INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag, ReadFlag) VALUES "
                  "('SQLTTOrderDetail', 10, 'OrigPrice', '原价', 0, 0), "
                  "('SQLTTOrderDetail', 11, 'Discount', '折扣', 0, 0), "
                  "('SQLTTOrderDetail', 12, 'TaxRate', '税率', 0, 0), "
                  "('SQLTTOrderDetail', 13, 'Amount', '价税合计', 0, 1)");
    }
};

TEST_F(RootOrderBillTest, LinesAreNumberedAndTypedFiguresFollow)
{
    auto* w = open("frmSaleOrder");
    trigger(w, "bAdd");
    DataSet& d = *w->dtsDetail;
    ASSERT_GT(d.recordCount(), 0);
    // every appended line takes the next number, blank ones too
    for (int r = 0; r < d.recordCount(); ++r)
        EXPECT_EQ(d.valueAt(r, d.fieldIndex("SerialNo")).toInt(), r + 1);
    EXPECT_EQ(w->lastSerial(), d.recordCount());

    DBGrid* g = w->dbgDetail;
    typeCell(g, 0, "GoodsCode", "00006");
    ASSERT_EQ(d.valueAt(0, d.fieldIndex("GoodsNo")).toString(), "1111000006");
    for (const auto& [k, v] : {std::pair<const char*, const char*>{"Quantity", "3"}, {"TaxRate", "17"},
                               {"OrigPrice", "10"}, {"Discount", "90"}})
        typeCell(g, 0, k, v);
    ASSERT_EQ(d.recNo(), 0);
    EXPECT_DOUBLE_EQ(d.fieldByName("Price").asFloat(), 9);
    EXPECT_DOUBLE_EQ(d.fieldByName("SaleAmount").asFloat(), 27);
    EXPECT_NEAR(d.fieldByName("Amount").asFloat(), 31.59, 1e-9);

    // a quantity of 0 is refused and the line keeps its figures
    typeCell(g, 0, "Quantity", "0");
    EXPECT_EQ(prompts->texts(), QStringList{"数量不可为0"});
    EXPECT_DOUBLE_EQ(d.fieldByName("Quantity").asFloat(), 3);
    EXPECT_DOUBLE_EQ(d.fieldByName("SaleAmount").asFloat(), 27);
}

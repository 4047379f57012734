// The document window with lines, driven offscreen through a small sales
// document: line numbers and the arithmetic of typed figures.
#include "tests/documents/engine/OrderBillTest.h"

using RootOrderBillTest = OrderBillTest;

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

    d.first();
    d.edit();
    for (const auto& [k, v] : {std::pair<const char*, double>{"Quantity", 3}, {"TaxRate", 17}, {"OrigPrice", 10}})
        d.setValue(k, v);
    d.setValue("GoodsNo", "G1");
    d.setValue("Discount", 90);
    EXPECT_DOUBLE_EQ(d.fieldByName("Price").asFloat(), 9);
    EXPECT_DOUBLE_EQ(d.fieldByName("SaleAmount").asFloat(), 27);
    EXPECT_NEAR(d.fieldByName("Amount").asFloat(), 31.59, 1e-9);

    // a quantity of 0 is refused and the line keeps its figures
    d.setValue("Quantity", 0);
    EXPECT_EQ(prompts->texts(), QStringList{"数量不可为0"});
    EXPECT_DOUBLE_EQ(d.fieldByName("Quantity").asFloat(), 3);
    EXPECT_DOUBLE_EQ(d.fieldByName("SaleAmount").asFloat(), 27);
}

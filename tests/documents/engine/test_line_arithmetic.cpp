// The figures of a document line following the edited column, as a table of
// cases: a line in memory, edits typed one after the other, the line after.
#include "core/documents/LineArithmetic.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/TestServer.h"
#include <cmath>
#include <vector>

namespace {

using Values = std::vector<std::pair<QString, QVariant>>;

// One row of the table: the values a line holds before the arithmetic is attached, the edits that
// then fire its handlers, and the columns checked afterwards. Every entry gives the first seven
// members by position; only the unit cases also give the chooser members.
struct Case {
    // Passed to SCOPED_TRACE so that a failed expectation names its case.
    const char* name;
    // Window name handed to LineArithmetic. The cases depend on it: frmCKCheck accepts a quantity
    // of 0, while frmSaleOrder refuses it.
    QString window;
    Values line;          // the line before (written without handlers)
    Values edits;         // typed in this order
    Values expected;      // columns checked after
    // Compared with all prompt texts raised by the edits; empty means no prompt at all may appear.
    QString message;      // the one message shown, or empty
    // Numeric columns left out of the dataset, so a case can run as a purchase line (no
    // SaleAmount) or a sales line (no BuyAmount).
    QStringList without;  // columns the line lacks
    // nullopt plays a cancelled chooser; the test's calc.chooseUnit returns this value.
    std::optional<QString> chosenUnit = std::nullopt; // answer of the unit chooser
    // Stays empty unless the chooser is called, so cases without a Unit edit also check that no
    // chooser was shown.
    QStringList offered = {};                          // units the chooser must offer
};

// Boxes of 12 pieces, pallets of 10 boxes; the base unit is the box.
const char* kGoods = R"(
    INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, SmallUnit, BigUnit, SmallUnitQty, BigUnitQty,
                         SUBRefPRice, SUSRefPrice, BUBRefPRice, BUSRefPrice, MaxBPrice, DiscountFlag) VALUES
        ('0100000001', '001', '纸巾', '箱', '包', '托', 12, 10, 1.25, 1.5, 0, 200, 11, 0),
        ('0100000002', '002', '特价米', '袋', NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 1);
)";

// Built once as a function-local static, so the table is shared by every pass of the test loop.
const std::vector<Case>& Cases()
{
    // A consistent box line on a sales window: 3 × 10 = 30 net, 30 × 17% = 5.1 tax, 30 + 5.1 =
    // 35.1 gross. The cases' expectations follow from it; discount 90 gives price 10 × 0.9 = 9,
    // net 27, tax 4.59 and gross 31.59.
    static const Values sale{{"GoodsNo", "0100000001"}, {"Unit", "箱"}, {"UnitRate", 1}, {"Quantity", 3},
                             {"UnitQuantity", 3}, {"OrigPrice", 10}, {"Price", 10}, {"UnitPrice", 10},
                             {"Discount", 100}, {"SaleAmount", 30}, {"TaxRate", 17}, {"TaxAmount", 5.1},
                             {"Amount", 35.1}};
    // Takes base by value, overwrites every entry whose key matches and appends keys not yet
    // present. So with(sale, {{"Quantity", 10}}) changes one figure and leaves the shared sale
    // untouched.
    const auto with = [](Values base, const Values& more) {
        for (const auto& [k, v] : more) {
            bool replaced = false;
            for (auto& kv : base)
                if (kv.first == k) {
                    kv.second = v;
                    replaced = true;
                }
            if (!replaced)
                base.emplace_back(k, v);
        }
        return base;
    };
    // Each entry lists name, window, line, edits, expected, message and without, then optionally
    // the chooser's answer and the units it must offer. The unit cases follow kGoods, where a box
    // holds 12 packs and a pallet 10 boxes. Choosing the small unit therefore expects UnitRate 12
    // and Price 12 × 1.5 = 18; choosing the big one expects UnitRate 0.1.
    static const std::vector<Case> cases{
        {"discount 90 on list price 10, 3 at 17%", "frmSaleOrder", sale, {{"Discount", 90}},
         {{"Price", 9}, {"SaleAmount", 27}, {"TaxAmount", 4.59}, {"Amount", 31.59}, {"UnitPrice", 9}}, {}, {"BuyAmount"}},
        {"gross 117 on 10 at 17% keeps the discount", "frmSaleOrder",
         with(sale, {{"Quantity", 10}, {"Discount", 95}}), {{"Amount", 117}},
         {{"SaleAmount", 100}, {"Price", 10}, {"TaxAmount", 17}, {"Discount", 95}, {"UnitPrice", 10}}, {}, {"BuyAmount"}},
        {"discount 0 goes back to 100, price stays", "frmSaleOrder", with(sale, {{"Price", 8}, {"Discount", 80}}),
         {{"Discount", 0}}, {{"Discount", 100}, {"Price", 8}, {"SaleAmount", 24}}, {}, {"BuyAmount"}},
        {"tax amount on a net of 0 changes nothing", "frmSaleOrder",
         with(sale, {{"Price", 0}, {"SaleAmount", 0}, {"TaxAmount", 0}, {"Amount", 0}}), {{"TaxAmount", 5}},
         {{"TaxRate", 17}, {"Amount", 0}, {"TaxAmount", 5}}, {}, {"BuyAmount"}},
        {"tax amount gives the rate and the gross", "frmSaleOrder", sale, {{"TaxAmount", 3}},
         {{"TaxRate", 10}, {"Amount", 33}}, {}, {"BuyAmount"}},
        {"list price alone changes nothing else", "frmSaleOrder", sale, {{"OrigPrice", 20}},
         {{"Price", 10}, {"Discount", 100}, {"SaleAmount", 30}, {"Amount", 35.1}}, {}, {"BuyAmount"}},
        {"net amount after a tax-rate edit gives the price", "frmSaleOrder", sale,
         {{"TaxRate", 13}, {"SaleAmount", 24}},
         {{"Price", 8}, {"Discount", 80}, {"Amount", 27.12}, {"TaxAmount", 3.12}, {"UnitPrice", 8}}, {}, {"BuyAmount"}},
        {"price gives the discount and the amounts", "frmSaleOrder", sale, {{"Price", 7.5}},
         {{"Discount", 75}, {"SaleAmount", 22.5}, {"Amount", 26.325}, {"UnitPrice", 7.5}}, {}, {"BuyAmount"}},
        {"quantity 0 is refused and put back", "frmSaleOrder", sale, {{"Quantity", 0}},
         {{"Quantity", 3}, {"SaleAmount", 30}}, "数量不可为0", {"BuyAmount"}},
        {"stocktaking takes a quantity of 0", "frmCKCheck", sale, {{"Quantity", 0}},
         {{"Quantity", 0}, {"SaleAmount", 0}, {"Amount", 0}, {"UnitQuantity", 0}}, {}, {"BuyAmount"}},
        {"net amount on quantity 0 is refused and put back", "frmBuyReturnOrder",
         {{"GoodsNo", "0100000001"}, {"Quantity", 0}, {"OrigPrice", 10}, {"Price", 10}, {"BuyAmount", 0},
          {"TaxRate", 0}, {"Amount", 0}},
         {{"BuyAmount", 50}}, {{"BuyAmount", 0}, {"Price", 10}}, "数量不可为0", {"SaleAmount"}},
        {"gross on quantity 0 is refused and put back", "frmSaleOrder", with(sale, {{"Quantity", 0}}),
         {{"Amount", 50}}, {{"Amount", 35.1}, {"Price", 10}}, "数量不可为0", {"BuyAmount"}},
        {"gross at a rate of -100 is refused and put back", "frmSaleOrder", with(sale, {{"TaxRate", -100}}),
         {{"Amount", 50}}, {{"Amount", 35.1}, {"Price", 10}}, "税率不能为负数", {"BuyAmount"}},
        {"discount without a list price starts from the price", "frmSaleOrder",
         with(sale, {{"OrigPrice", 0}}), {{"Discount", 80}},
         {{"OrigPrice", 10}, {"Price", 8}, {"SaleAmount", 24}}, {}, {"BuyAmount"}},
        {"goods that may not be discounted", "frmSaleOrder", with(sale, {{"GoodsNo", "0100000002"}}),
         {{"Discount", 90}}, {{"Discount", 100}, {"Price", 10}, {"SaleAmount", 30}},
         "该商品为非折扣商品，不能打折扣！", {"BuyAmount"}},
        {"tax rate on a line without a discount column", "frmBuyOrder",
         {{"GoodsNo", "0100000001"}, {"Quantity", 2}, {"OrigPrice", 5}, {"Price", 5}, {"BuyAmount", 10},
          {"TaxRate", 0}, {"TaxAmount", 0}, {"Amount", 10}},
         {{"TaxRate", 10}}, {{"Amount", 11}, {"TaxAmount", 1}}, {}, {"SaleAmount", "Discount"}},
        {"purchase price above the highest is only a warning", "frmBuyOrder",
         {{"GoodsNo", "0100000001"}, {"Quantity", 1}, {"OrigPrice", 10}, {"Price", 10}, {"BuyAmount", 10},
          {"TaxRate", 0}, {"Amount", 10}},
         {{"Price", 12.5}}, {{"Price", 12.5}, {"BuyAmount", 12.5}, {"Discount", 125}},
         "价格大于最高进价,最高进价为：11", {"SaleAmount"}},
        {"quantity in the small unit", "frmSaleOrder", with(sale, {{"Unit", "包"}, {"UnitRate", 12}}),
         {{"Quantity", 2}}, {{"UnitRate", 12}, {"UnitQuantity", 24}, {"MixUnit", "24包"}, {"SaleAmount", 20}}, {},
         {"BuyAmount"}},
        {"unit quantity gives the quantity", "frmSaleOrder", with(sale, {{"Unit", "包"}, {"UnitRate", 12}}),
         {{"UnitQuantity", 6}}, {{"Quantity", 0.5}, {"MixUnit", "6包"}, {"SaleAmount", 5}}, {}, {"BuyAmount"}},
        {"unit price times the rate", "frmSaleOrder", with(sale, {{"UnitRate", 12}}), {{"UnitPrice", 1}},
         {{"Price", 12}, {"Discount", 120}, {"SaleAmount", 36}}, {}, {"BuyAmount"}},
        {"a line without a unit rate counts in base units", "frmSaleOrder", with(sale, {{"UnitRate", 0}}),
         {{"Price", 4}}, {{"UnitPrice", 4}, {"SaleAmount", 12}}, {}, {"BuyAmount"}},
        {"choosing the small unit on a sales line", "frmSaleOrder", with(sale, {{"Quantity", 2}}),
         {{"Unit", QVariant()}},
         {{"Unit", "包"}, {"UnitRate", 12}, {"UnitQuantity", 24}, {"UnitPrice", 1.5}, {"Price", 18},
          {"MixUnit", "24包"}, {"Quantity", 2}, {"SaleAmount", 36}},
         {}, {"BuyAmount"}, QString("包"), {"箱", "包", "托"}},
        {"choosing the big unit", "frmSaleOrder", with(sale, {{"Quantity", 5}, {"BigUnitQty", 10}}),
         {{"Unit", QVariant()}},
         {{"UnitRate", 0.1}, {"UnitQuantity", 0.5}, {"UnitPrice", 200}, {"Price", 20}, {"Quantity", 5},
          {"MixUnit", "0.5托"}},
         {}, {"BuyAmount"}, QString("托"), {"箱", "包", "托"}},
        {"a unit without a reference price keeps the price", "frmCKJHOrder",
         {{"GoodsNo", "0100000001"}, {"Unit", "箱"}, {"UnitRate", 1}, {"Quantity", 1}, {"OrigPrice", 24},
          {"Price", 24}, {"UnitPrice", 24}, {"BuyAmount", 24}, {"TaxRate", 0}, {"Amount", 24}, {"BigUnitQty", 10}},
         {{"Unit", QVariant()}}, {{"UnitRate", 0.1}, {"UnitPrice", 240}, {"Price", 24}, {"UnitQuantity", 0.1}}, {},
         {"SaleAmount"}, QString("托"), {"箱", "包", "托"}},
        {"a cancelled chooser keeps the figures", "frmSaleOrder", sale, {{"Unit", QVariant()}},
         {{"Unit", QVariant()}, {"UnitRate", 1}, {"UnitPrice", 10}, {"Price", 10}}, {}, {"BuyAmount"},
         std::nullopt, {"箱", "包", "托"}},
    };
    return cases;
}

// Every test starts from the fixture's account set with the two goods of kGoods loaded; the cases
// find them by GoodsNo.
class LineArithmeticTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // Must run before any case, since the unit, discount-flag and highest-price cases depend
        // on these goods rows.
        Db().execScript(kGoods);
    }
};

// Strings must match exactly; every other value is compared as a double within 1e-9, so a product
// such as 30 × 0.9 × 0.17 still matches 4.59.
bool Same(const QVariant& got, const QVariant& want)
{
    // An invalid expectation, such as QVariant() for a cancelled chooser, matches only a null
    // value and never a set one. A null value also matches an expected empty string.
    if (!want.isValid() || !got.isValid())
        return want.isValid() == got.isValid() || (!got.isValid() && want.toString().isEmpty());
    if (want.typeId() == QMetaType::QString)
        return got.toString() == want.toString();
    return std::fabs(got.toDouble() - want.toDouble()) < 1e-9;
}

} // namespace

TEST_F(LineArithmeticTest, EditedColumnsCarryTheLine)
{
    // Text columns are created with width 40; the numeric ones are created as Float unless the
    // case lists them in without.
    const QStringList columns{"GoodsNo", "Unit", "MixUnit"};
    const QStringList numbers{"UnitRate", "Quantity", "RealQuantity", "UnitQuantity", "OrigPrice", "Price",
                              "UnitPrice", "Discount", "BuyAmount", "SaleAmount", "TaxRate", "TaxAmount",
                              "Amount", "CKPrice", "CKAmount", "BigUnitQty", "SmallUnitQty"};
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A fresh dataset for each case, so no handler or value carries over from the previous
        // case.
        DataSet lines;
        std::vector<DataSet::FieldDef> defs;
        for (const QString& n : columns)
            defs.push_back({n, FieldType::String, 40});
        for (const QString& n : numbers)
            if (!c.without.contains(n))
                defs.push_back({n, FieldType::Float, 0});
        lines.createDataSet(defs);
        lines.append();
        // These writes come before LineArithmetic exists and before BindAmountEvents, so they fire
        // no handlers and the line stands exactly as listed.
        for (const auto& [k, v] : c.line)
            lines.setValue(k, v);

        LineArithmetic calc(lines, c.window);
        QStringList offered;
        // Records the units offered and answers with the case's choice; if it is never called,
        // offered stays empty.
        calc.chooseUnit = [&](const QStringList& units) {
            offered = units;
            return c.chosenUnit;
        };
        calc.BindAmountEvents();
        // The test hooks the Unit column's change to UnitChange itself, after BindAmountEvents.
        lines.fieldByName("Unit").setOnChange([&calc](Field& f) { calc.UnitChange(f); });
        // Taken once the line is complete. The refused cases expect the values from this point
        // back, e.g. Quantity 3 after 0 is typed.
        calc.RememberLine();
        // Cleared so that only messages raised by the edits below are compared.
        prompts->clear();

        // Applied in order, each firing the handlers, so a later edit sees the figures the earlier
        // one produced, as in the case of tax rate 13 followed by net 24.
        for (const auto& [k, v] : c.edits)
            lines.setValue(k, v);

        // Only the listed columns are checked; the others may change freely.
        for (const auto& [k, v] : c.expected)
            EXPECT_TRUE(Same(lines.value(k), v)) << k.toStdString() << " is " << lines.value(k).toString().toStdString()
                                                 << ", expected " << v.toString().toStdString();
        EXPECT_EQ(prompts->texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(offered, c.offered);
    }
}

// A window keeps one arithmetic while its lines are opened again with other
// columns: the handlers then write the columns the lines have now.
TEST_F(LineArithmeticTest, LinesOpenedWithOtherColumnsAreFollowed)
{
    // First column set: a sales line without TaxRate or Amount.
    DataSet lines;
    lines.createDataSet({{"GoodsNo", FieldType::String, 40}, {"Quantity", FieldType::Float}, {"Price", FieldType::Float},
                         {"SaleAmount", FieldType::Float}});
    LineArithmetic calc(lines, "frmSaleOrder");
    // Binds the handlers again on every call, then appends a row, sets the price, remembers the
    // line and types the quantity. Binding again after createDataSet is what makes the handlers
    // write the columns the lines have now.
    const auto typeQuantity = [&](double q) {
        calc.BindAmountEvents();
        lines.append();
        lines.setValue("Price", 10);
        calc.RememberLine();
        lines.setValue("Quantity", q);
    };
    typeQuantity(3);
    // 3 × 10 on the first column set.
    EXPECT_TRUE(Same(lines.value("SaleAmount"), 30));

    // Reopens the same dataset with purchase columns in another order, while calc is kept.
    lines.createDataSet({{"GoodsNo", FieldType::String, 40}, {"Price", FieldType::Float}, {"Quantity", FieldType::Float},
                         {"BuyAmount", FieldType::Float}, {"TaxRate", FieldType::Float}, {"Amount", FieldType::Float}});
    typeQuantity(2);
    // 2 × 10 lands in BuyAmount, and with TaxRate never set the expected gross equals the net.
    EXPECT_TRUE(Same(lines.value("BuyAmount"), 20));
    EXPECT_TRUE(Same(lines.value("Amount"), 20));
    // A refused quantity is put back in the new columns.
    prompts->clear();
    // No RememberLine since typeQuantity(2), so the value expected back is that call's 2.
    lines.setValue("Quantity", 0);
    EXPECT_TRUE(Same(lines.value("Quantity"), 2));
    EXPECT_EQ(prompts->texts(), QStringList{"数量不可为0"});
}

// Plain functions; no fixture is needed.
TEST(LineArithmeticText, NumbersAsTheLineShowsThem)
{
    EXPECT_EQ(NumberText(1), "1");
    EXPECT_EQ(NumberText(0.5), "0.5");
    EXPECT_EQ(NumberText(12.25), "12.25");
    // 0.1 * 3 is not exactly 0.3 as a double, yet the expected text is "0.3".
    EXPECT_EQ(NumberText(0.1 * 3), "0.3");
    // frmCKJHOrder counts as purchase; the unit case on that window accordingly has BuyAmount and
    // no SaleAmount.
    EXPECT_EQ(LineSideOf("frmCKJHOrder"), LineSide::Purchase);
    EXPECT_EQ(LineSideOf("frmSaleReturnOrder"), LineSide::Sales);
    EXPECT_EQ(LineSideOf("frmCKMove"), LineSide::Other);
}

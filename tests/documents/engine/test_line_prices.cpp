// The price a new line receives, by the account set's price rule, the
// partner's level, the goods' reference price and the partner's last price.
#include "core/data/PubUtils.h"
#include "core/documents/LineArithmetic.h"
#include "core/documents/LinePrices.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/TestServer.h"

namespace {

// Goods A: reference and level-2 prices, receipts and deliveries.
// Goods B: no reference or level price, a receipt from S0 only.
// Goods C: a level-2 price only, never received.
const char* kData = R"(
    INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BRefPrice, SRefPrice, BPriceLevel2, SPriceLevel2,
                         CostPrice) VALUES
        ('0A', 'A', '甲', '个', 10, 15, 8, 13, 6),
        ('0B', 'B', '乙', '个', 0, 0, 0, 0, 4),
        ('0C', 'C', '丙', '个', 0, 0, 7, 11, 0);
    INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, PriceLevel) VALUES
        ('S0', 'S0', '供应商零', 0), ('S2', 'S2', '供应商二', 2), ('S5', 'S5', '供应商五', 5);
    INSERT INTO JBClient (ClientNo, ClientCode, ClientName, PriceLevel) VALUES
        ('C0', 'C0', '客户零', 0), ('C2', 'C2', '客户二', 2);
    INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo) VALUES
        ('JH01', '2026-03-01', 'S0'), ('JH02', '2026-03-05', 'S0'), ('JH03', '2026-03-05', 'S0'),
        ('JH04', '2026-03-09', 'S2'), ('JH05', '2026-02-01', 'S0');
    INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Price) VALUES
        ('JH01', 1, '0A', 7), ('JH03', 1, '0A', 9), ('JH02', 1, '0A', 8.5), ('JH04', 1, '0A', 9.5),
        ('JH05', 1, '0B', 3);
    INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo) VALUES
        ('XS01', '2026-04-01', 'C0'), ('XS02', '2026-04-03', 'C0'), ('XS03', '2026-04-08', 'C2');
    INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Price) VALUES
        ('XS01', 1, '0A', 14), ('XS02', 1, '0A', 14.5), ('XS03', 1, '0A', 12);
)";

// Fixture over a fresh account set: goods A has a reference and a level-2 price, goods B only a
// cost price of 4 and one receipt from S0, and goods C only level-2 prices. Buy dates tie on JH02
// and JH03, and receipts and deliveries go to several partners, so rows can tell the price sources
// apart.
class LinePricesTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // The script runs after the base SetUp, so the goods, partner and bill tables it fills
        // already exist.
        Db().execScript(kData);
        // These multipliers only matter for rule 7, whose row expects 6 = 4 × 1.5 for buying and 8
        // = 4 × 2 for selling goods B.
        Ctx.CPriceX = 1.5;
        Ctx.CPriceY = 2;
    }
};

} // namespace

TEST_F(LinePricesTest, PriceByRuleLevelReferenceAndLastPrice)
{
    // Each row names a price rule, a partner level suffix and goods, with the expected purchase
    // and sales price; 0 means no price was found.
    struct Row {
        int rule;
        const char* partner;
        const char* goods;
        double buy;  // purchase price from partner S<n>
        double sale; // sales price to partner C<n>, NAN when not asked
    };
    // partner "0" = level 0, "2" = level 2; "" none.
    const Row rows[] = {
        {0, "0", "0A", 10, 15},  {0, "2", "0B", 0, 0},
        {1, "0", "0A", 9, 14.5}, {1, "2", "0A", 9.5, 12}, {1, "2", "0B", 0, 0}, {1, "", "0A", 0, 0},
        {2, "2", "0A", 8, 13},   {2, "0", "0A", 10, 15},  {2, "0", "0B", 3, 0},  {2, "2", "0B", 0, 0},
        {2, "2", "0C", 7, 11},
        {3, "0", "0A", 9, 12},   {7, "2", "0B", 6, 8},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QStringLiteral("rule %1 partner %2 goods %3").arg(r.rule).arg(r.partner, r.goods).toStdString());
        // One assignment drives both sides, so each row checks the buy and sale rules with the
        // same number.
        Ctx.BuyPriceType = Ctx.SGetPriceType = r.rule;
        const QString p = QLatin1String(r.partner);
        // An empty partner stays empty rather than becoming a bare "S" or "C", testing the
        // no-partner path.
        EXPECT_DOUBLE_EQ(GetBuyPrice(p.isEmpty() ? p : "S" + p, r.goods), r.buy);
        EXPECT_DOUBLE_EQ(GetSalePrice(p.isEmpty() ? p : "C" + p, r.goods), r.sale);
    }
    // Goods have four levels; a fifth finds nothing.
    EXPECT_DOUBLE_EQ(GetSupplierLevelPrice("S5", "0A"), 0);
    EXPECT_DOUBLE_EQ(GetBuyRefPrice("missing"), 0);
}

TEST_F(LinePricesTest, NewLinePricedThroughTheHandlers)
{
    struct Row {
        const char* window;
        int rule;
        const char* partner;
        const char* goods;
        QVariant origPrice, price, lastPrice, net;
    };
    // An invalid QVariant expects a null field that also reads 0. Quantity is 1, so the expected
    // net equals the price.
    const Row rows[] = {
        // level 0, no reference price: the last receipt price
        {"frmBuyOrder", 2, "S0", "0B", 3, 3, 3, 3},
        {"frmBuyOrder", 2, "S2", "0B", 0, 0, 0, 0},
        // the latest delivery to that client
        {"frmSaleOrder", 0, "C0", "0A", 15, 15, 14.5, 15},
        {"frmCKMove", 0, "", "0A", QVariant(), 15, QVariant(), 15},
        {"frmCKCheck", 0, "", "0A", QVariant(), QVariant(), QVariant(), QVariant()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.window);
        Ctx.BuyPriceType = Ctx.SGetPriceType = r.rule;
        // The net amount column differs by side, so the dataset is built with SaleAmount or
        // BuyAmount accordingly.
        const bool sales = LineSideOf(r.window) == LineSide::Sales;
        DataSet lines;
        lines.createDataSet({{"GoodsNo", FieldType::String, 20}, {"Unit", FieldType::String, 20},
                             {"UnitRate", FieldType::Float, 0}, {"Quantity", FieldType::Float, 0},
                             {"UnitQuantity", FieldType::Float, 0}, {"OrigPrice", FieldType::Float, 0},
                             {"Price", FieldType::Float, 0}, {"UnitPrice", FieldType::Float, 0},
                             {"Discount", FieldType::Float, 0}, {"LastPrice", FieldType::Float, 0},
                             {sales ? "SaleAmount" : "BuyAmount", FieldType::Float, 0},
                             {"TaxRate", FieldType::Float, 0}, {"TaxAmount", FieldType::Float, 0},
                             {"Amount", FieldType::Float, 0}});
        lines.append();
        for (const auto& [k, v] : {std::pair<const char*, QVariant>{"GoodsNo", r.goods}, {"Unit", "个"},
                                   {"UnitRate", 1}, {"Quantity", 1}, {"UnitQuantity", 1}})
            lines.setValue(k, v);
        LineArithmetic calc(lines, r.window);
        // Events are bound before the price is set, so the net amount follows the new price.
        calc.BindAmountEvents();
        calc.SetLinePrice(r.partner);

        const QString net = sales ? "SaleAmount" : "BuyAmount";
        // The null check separates "no original price", as for the stock move and stock check
        // windows, from an original price of 0.
        EXPECT_EQ(lines.value("OrigPrice").isNull(), !r.origPrice.isValid());
        EXPECT_DOUBLE_EQ(lines.fieldByName("OrigPrice").asFloat(), r.origPrice.toDouble());
        EXPECT_DOUBLE_EQ(lines.fieldByName("Price").asFloat(), r.price.toDouble());
        EXPECT_DOUBLE_EQ(lines.fieldByName("UnitPrice").asFloat(), r.price.toDouble());
        EXPECT_DOUBLE_EQ(lines.fieldByName("LastPrice").asFloat(), r.lastPrice.toDouble());
        EXPECT_DOUBLE_EQ(lines.fieldByName(net).asFloat(), r.net.toDouble());
        // The discount is only checked when a nonzero price came with an original price equal to
        // it, giving 100 percent.
        if (r.price.isValid() && r.price.toDouble() != 0 && r.origPrice.isValid())
            EXPECT_DOUBLE_EQ(lines.fieldByName("Discount").asFloat(), 100);
        // Pricing a line must never raise a prompt, even when no price is found.
        EXPECT_TRUE(prompts->texts().isEmpty());
    }
}

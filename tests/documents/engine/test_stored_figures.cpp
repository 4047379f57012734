// What a save stores of a figure: the figure as its column holds it,
// rounded once, half away from zero, in decimal; a figure the column holds
// comes back as it went, so saving again changes nothing.
#include "core/data/ColumnRanges.h"
#include "core/documents/DocumentActions.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/LineArithmetic.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "tests/support/TestServer.h"
#include <charconv>
#include <cstring>
#include <random>

namespace {

// The bits of a double: equal bits, the very same figure.
quint64 bits(double v)
{
    quint64 b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

double parsed(const std::string& text)
{
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// digits x 10^-places as decimal text ("-12.3400" for -123400, 4).
std::string decimal(qint64 digits, int places)
{
    std::string s = std::to_string(digits < 0 ? -digits : digits);
    if (places > 0) {
        if (int(s.size()) <= places)
            s.insert(0, size_t(places + 1 - int(s.size())), '0');
        s.insert(s.size() - size_t(places), ".");
    }
    return digits < 0 ? "-" + s : s;
}

// An exact product rounded half away from zero: a x 10^-pa times b x
// 10^-pb, to places (fewer than pa + pb), as decimal text.
std::string roundedProduct(qint64 a, int pa, qint64 b, int pb, int places)
{
    const bool negative = (a < 0) != (b < 0);
    unsigned __int128 p = (unsigned __int128)(a < 0 ? -a : a) * (unsigned __int128)(b < 0 ? -b : b);
    unsigned __int128 unit = 1;
    for (int i = places; i < pa + pb; ++i)
        unit *= 10;
    const unsigned __int128 kept = p / unit + (p % unit * 2 >= unit ? 1 : 0);
    const qint64 k = qint64(kept);
    return decimal(negative && k != 0 ? -k : k, places);
}

} // namespace

TEST(StoredFigures, RoundedHalfAwayFromZeroInDecimal)
{
    const struct {
        double value;
        int places;
        const char* expected;
    } cases[] = {
        // Halves at each scale a column has, both signs.
        {2.00005, 4, "2.0001"},
        {-2.00005, 4, "-2.0001"},
        {1.0000005, 6, "1.000001"},
        {-1.0000005, 6, "-1.000001"},
        {0.123456785, 8, "0.12345679"},
        {2.00004999, 4, "2"},
        {0.00005, 4, "0.0001"},
        {0.00004, 4, "0"},
        {-0.00004, 4, "0"},
        // A half that carries into a new digit.
        {9.99995, 4, "10"},
        {499.9999995, 6, "500"},
        // Large figures the columns hold stay what they are.
        {1890, 6, "1890"},
        {75600, 4, "75600"},
        {99999, 4, "99999"},
        {100499.0002, 4, "100499.0002"},
        {99999999999.9999, 4, "99999999999.9999"},
        {123456789012.3456, 4, "123456789012.3456"},
        // A product's binary noise decides no half: 3 x 1.00005 is 3.00015.
        {3 * 1.00005, 4, "3.0002"},
        {12345.6789 * 567.891234, 4, "7011002.8251"},
        {0.1 + 0.2, 4, "0.3"},
        // Packing units of 12 and 3 as their rate column keeps them.
        {1.0 / 12, 8, "0.08333333"},
        {1.0 / 3, 8, "0.33333333"},
        {2.0 / 3, 8, "0.66666667"},
        {60 * 0.08333333, 4, "5"},
    };
    for (const auto& c : cases) {
        const double got = RoundHalfAway(c.value, c.places);
        char text[64];
        const auto r = std::to_chars(text, text + sizeof text, got + 0.0, std::chars_format::fixed);
        EXPECT_EQ(std::string(text, r.ptr), c.expected) << c.value << " to " << c.places;
        if (parsed(c.expected) == c.value)
            EXPECT_EQ(bits(got), bits(c.value)) << c.value << " came back as another double";
    }
}

// Random figures of every scale the columns have: one the column holds comes
// back bit for bit; a product of two typed figures rounds as the exact
// product does.
TEST(StoredFigures, RoundingAFigureTheColumnHoldsReturnsItUnchanged)
{
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 random(seed);
    for (int places : {4, 6, 8}) {
        for (int i = 0; i < 20000; ++i) {
            // Up to 15 significant digits, within numeric(18, places).
            const int digits = 1 + int(random() % 15);
            qint64 n = qint64(random() % qint64(std::pow(10.0, digits)));
            if (random() % 2)
                n = -n;
            const std::string text = decimal(n, places);
            const double v = parsed(text);
            ASSERT_EQ(bits(RoundHalfAway(v, places)), bits(v)) << text << " at " << places;
        }
    }
    // Quantities of up to 4 places times prices of up to 6 whose exact
    // product has at most 15 digits, to 4 places; then to 6.
    for (int i = 0; i < 50000; ++i) {
        const int qPlaces = int(random() % 5), pPlaces = int(random() % 7);
        const int qDigits = 1 + int(random() % 8);
        const int pDigits = std::max(1, std::min(15 - qDigits, 1 + int(random() % 9)));
        const qint64 q = qint64(random() % qint64(std::pow(10.0, qDigits))) * (random() % 4 == 0 ? -1 : 1);
        const qint64 p = qint64(random() % qint64(std::pow(10.0, pDigits)));
        const double product = parsed(decimal(q, qPlaces)) * parsed(decimal(p, pPlaces));
        for (int places : {4, 6}) {
            if (places >= qPlaces + pPlaces)
                continue;
            char text[64];
            // (+ 0.0: a zero is a zero whatever its sign)
            const auto r = std::to_chars(text, text + sizeof text, RoundHalfAway(product, places) + 0.0,
                                         std::chars_format::fixed, places);
            ASSERT_EQ(std::string(text, r.ptr), roundedProduct(q, qPlaces, p, pPlaces, places))
                << decimal(q, qPlaces) << " x " << decimal(p, pPlaces) << " to " << places;
        }
    }
}

namespace {

// A purchase order held as its window holds it, without the window: lines
// worked out by the program's line arithmetic, saved through the frame's
// operations.
class StoredFiguresTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        Db().execScript(R"(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BigUnit, BigUnitQty, CostPrice, StopFlag)
            VALUES ('G1', '001', '纸', '张', '箱', 12, 1, 0), ('G2', '002', '笔', '支', '盒', 3, 1, 0);
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('K1', '01', '总仓', 0);
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, StopFlag) VALUES ('S1', 'GYS01', '供应商', 0);
        )");
    }
    // The stored lines' figures, as the server shows its columns.
    static QStringList stored(const QString& no)
    {
        QStringList out;
        DbResult r = Db().select("SELECT Quantity::text, UnitQuantity::text, UnitRate::text, Price::text, "
                                 "BuyAmount::text, Amount::text FROM JHOrderDetail WHERE OrderNo = ? ORDER BY SerialNo",
                                 {no});
        while (r.next())
            out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                               r.value(3).toString(), r.value(4).toString(), r.value(5).toString()}
                       .join(' ');
        out << Db().scalar("SELECT BuyAmount::text || ' ' || Amount::text FROM JHOrder WHERE OrderNo = ?", {no})
                   .toString();
        return out;
    }
};

} // namespace

// The clerk's figures, typed into the lines of a new purchase order: saved,
// then opened and saved as they stand twice more. Every save stores the same
// figures, each as its column holds it.
TEST_F(StoredFiguresTest, SavingAgainChangesNoFigure)
{
    const DocumentDeclaration* kind = DocumentKinds::find("JHOrder");
    ASSERT_NE(kind, nullptr);
    struct Line {
        const char* goods;
        const char* unit;   // the unit chosen (empty: the base unit)
        const char* column; // the quantity typed into
        const char* qty;
        const char* price;
        const char* expected; // Quantity UnitQuantity UnitRate Price BuyAmount Amount
    } lines[] = {
        {"G1", "", "Quantity", "40", "1890",
         "40.0000 40.0000 1.00000000 1890.000000 75600.0000 75600.0000"},
        {"G1", "", "Quantity", "99999", "1890",
         "99999.0000 99999.0000 1.00000000 1890.000000 188998110.0000 188998110.0000"},
        {"G1", "", "Quantity", "2", "499.9999995",
         "2.0000 2.0000 1.00000000 500.000000 1000.0000 1000.0000"},
        {"G1", "", "Quantity", "12345.6789", "567.891234",
         "12345.6789 12345.6789 1.00000000 567.891234 7011002.8251 7011002.8251"},
        {"G1", "", "Quantity", "1.00005", "2.0000005",
         "1.0001 1.0001 1.00000000 2.000001 2.0001 2.0001"},
        {"G1", "箱", "UnitQuantity", "5", "150",
         "60.0000 5.0000 0.08333333 150.000000 9000.0000 9000.0000"},
        {"G2", "盒", "UnitQuantity", "2", "1000.5",
         "6.0000 2.0000 0.33333333 1000.500000 6003.0000 6003.0000"},
    };
    DataSet main, detail;
    HeldDocument held(main, detail, kind);
    held.loadSql();
    DocumentActions::open(held, QString());
    LineArithmetic arithmetic(detail, "frmBuyOrder");
    arithmetic.BindAmountEvents();
    main.append();
    main.setValue("OrderDate", QDateTime(QDate(2026, 12, 16), QTime()));
    main.setValue("SupplierNo", "S1");
    main.setValue("StoreNo", "K1");
    main.setValue("SettleTypeFlag", 0);
    main.post();
    QStringList expected;
    double buy = 0;
    for (const Line& l : lines) {
        detail.append();
        ASSERT_TRUE(CopyGoodsIntoLine(detail, QString::fromLatin1(l.goods), QString()));
        detail.setValue("StoreNo", "K1");
        if (*l.unit) {
            detail.setValue("Unit", QString::fromUtf8(l.unit));
            detail.setValue("UnitRate", 1.0 / Db().scalar("SELECT BigUnitQty FROM JBGoods WHERE GoodsNo = ?",
                                                          {QString::fromLatin1(l.goods)})
                                                  .toDouble());
        }
        detail.setValue(l.column, QString::fromLatin1(l.qty));
        detail.setValue("Price", QString::fromLatin1(l.price));
        detail.post();
        expected << QString::fromUtf8(l.expected);
        buy += QString::fromUtf8(l.expected).split(' ')[4].toDouble();
    }
    expected << QString("%1 %1").arg(QString::number(buy, 'f', 4));
    const QString no = DocumentActions::save(held, true).number;
    ASSERT_FALSE(no.isEmpty());
    EXPECT_EQ(stored(no), expected) << "first save";
    for (int again = 2; again <= 3; ++again) {
        DocumentActions::open(held, no);
        DocumentActions::save(held, false);
        EXPECT_EQ(stored(no), expected) << "save " << again;
    }
}

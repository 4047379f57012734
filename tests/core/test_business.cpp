// Goods prices, stock, goods flags, period boundaries and amounts in words.
#include "core/data/BusinessHelpers.h"
#include "core/data/DataModule.h"
#include "platform/db/DbError.h"
#include "tests/support/TestServer.h"
#include <cmath>
#include <limits>

namespace {
// The keys carry a leading zero. The "1000002" cases below rely on that zero being part of the
// text.
const QString S1 = "01000001", S2 = "01000002", C1 = "01000011", C2 = "01000012";
// Missing is a goods key that is never inserted.
const QString G1 = "01000101", G2 = "01000102", Missing = "01999999";

// One detail row together with its header's order number, date and partner. price is a QVariant so
// that a null price can be stored.
struct Line {
    const char* orderNo;
    const char* date;
    QString partner;
    int serialNo;
    QString goods;
    QVariant price;
};

// head, lines and partnerColumn are table and column names spliced in with arg. The values go in
// as bound parameters.
void insertLines(const char* head, const char* lines, const char* partnerColumn, const std::vector<Line>& rows)
{
    for (const Line& l : rows) {
        // ON CONFLICT DO NOTHING lets several lines share one header: an order's first line
        // inserts it and later lines skip it, keeping the first date and partner.
        Db().exec(QStringLiteral("INSERT INTO %1(OrderNo, OrderDate, %2) VALUES (?, CAST(? AS timestamp), ?) "
                                 "ON CONFLICT (OrderNo) DO NOTHING")
                      .arg(head, partnerColumn),
                  {l.orderNo, l.date, l.partner});
        Db().exec(QStringLiteral("INSERT INTO %1(OrderNo, SerialNo, GoodsNo, Price) VALUES (?, ?, ?, ?)").arg(lines),
                  {l.orderNo, l.serialNo, l.goods, l.price});
    }
}
} // namespace

class Business : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // G1 has a cost of 12.5, a MaxBPrice of 20 and a MinSPrice of 8. G2 has none of these, so
        // the modes that read them give 0 for it.
        Db().exec("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, CostPrice, MaxBPrice, MinSPrice, "
                  "StopFlag, DiscountFlag, StoreFlag, CombineFlag, NewFlag) "
                  "VALUES (?, '00001', 'Pen', 12.5, 20, 8, 1, 0, NULL, 1, 2)",
                  {G1});
        Db().exec("INSERT INTO JBGoods(GoodsNo, GoodsCode, GoodsName, CostPrice, MaxBPrice, MinSPrice, "
                  "StopFlag, DiscountFlag, StoreFlag, CombineFlag, NewFlag) "
                  "VALUES (?, '00002', 'Ink', NULL, NULL, NULL, 0, 1, 1, 0, 1)",
                  {G2});
        // Two suppliers and two clients, so cases can filter by partner or take all of them with
        // an empty key.
        Db().exec("INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES (?, 'S1', 'S1'), (?, 'S2', 'S2')",
                  {S1, S2});
        Db().exec("INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES (?, 'C1', 'C1'), (?, 'C2', 'C2')",
                  {C1, C2});
        // The stores that the stock-quantity test uses.
        Db().exec("INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('ST1', 'ST1', 'ST1'), ('ST2', 'ST2', 'ST2')");
        // A null QVariant, used for lines stored without a price.
        const QVariant null;
        // Inserted out of number order, so only the ordering decides ties.
        insertLines("CKJHCheck", "CKJHCheckDetail", "SupplierNo",
                    {{"JH0003", "2024-03-01", S1, 1, G1, 12.0},
                     {"JH0003", "2024-03-01", S1, 2, G1, 12.25},
                     {"JH0002", "2024-03-01", S1, 1, G1, 11.0},
                     {"JH0001", "2024-01-05", S1, 1, G1, 10.0},
                     {"JH0001", "2024-01-05", S1, 2, G2, 5.0},
                     {"JH0001", "2024-01-05", S1, 3, G1, null},
                     {"JH0004", "2024-02-01", S2, 1, G1, 9.0},
                     {"JH0004", "2024-02-01", S2, 2, G1, 0.0},
                     {"JH0006", "2024-05-01", S2, 1, G1, 14.0}});
        insertLines("CKXSCheck", "CKXSCheckDetail", "ClientNo",
                    {{"XS0002", "2024-06-01", C1, 2, G1, 29.0},
                     {"XS0002", "2024-06-01", C1, 1, G1, 31.0},
                     {"XS0001", "2024-06-01", C1, 1, G1, 30.0},
                     {"XS0003", "2024-07-01", C2, 1, G1, 40.0},
                     {"XS0003", "2024-07-01", C2, 2, G1, 35.0},
                     {"XS0003", "2024-07-01", C2, 3, G2, null}});
    }
};

TEST_F(Business, GoodsPriceOfEveryMode)
{
    struct Case {
        QString partner;
        QString goods;
        int mode;
        double price;
    };
    // Traced for S1 and G1 in mode 2: the latest date, 2024-03-01, holds JH0002 and JH0003. The
    // higher number, JH0003, wins, and its last line, 2, gives 12.25. In mode 4 for S2 the prices
    // are 9, 0 and 14; the 0 is skipped, leaving 9. Modes 0, 10 and -1 give 0.
    const Case cases[] = {
        {"", G1, 1, 12.5},       {S1, G1, 1, 12.5},     {"", Missing, 1, 0},    {"", G2, 1, 0},
        // last purchase: latest date, then highest number, then last line
        {S1, G1, 2, 12.25},      {S2, G1, 2, 14},       {"", G1, 2, 14},        {S1, G2, 2, 5},
        {"01000003", G1, 2, 0},  {S2, G2, 2, 0},        {"", Missing, 2, 0},
        // highest / lowest purchase: null and 0 prices do not count
        {S1, G1, 3, 12.25},      {S2, G1, 3, 14},       {"", G1, 3, 14},        {S1, G1, 4, 10},
        {S2, G1, 4, 9},          {"", G1, 4, 9},        {"", Missing, 3, 0},    {S2, G2, 4, 0},
        // partner keys are text: no numeric match without the leading zero
        {"1000002", G1, 3, 0},   {"1000002", G1, 2, 0},
        {C1, G1, 5, 29},         {C2, G1, 5, 35},       {"", G1, 5, 35},        {"", G2, 5, 0},
        {C1, G1, 6, 31},         {"", G1, 6, 40},       {C1, G1, 7, 29},        {C2, G1, 7, 35},
        {"", G1, 7, 29},         {C2, G2, 6, 0},
        {"", G1, 8, 20},         {"", G1, 9, 8},        {"", G2, 8, 0},         {"", G2, 9, 0},
        {"", G1, 0, 0},          {"", G1, 10, 0},       {"", G1, -1, 0},
        // values that look like SQL stay values
        {S1 + "' OR '1'='1", G1, 2, 0}, {S1 + "' OR '1'='1", G1, 3, 0}, {"", G1 + "' OR '1'='1", 1, 0},
    };
    // The failure message shows the partner, the goods and the mode of the failing case.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GetGoodsPrice(c.partner, c.goods, c.mode), c.price)
            << "partner " << c.partner.toStdString() << " goods " << c.goods.toStdString() << " mode " << c.mode;
}

TEST_F(Business, LastPriceTakesTheLatestTimeOfTheLatestDay)
{
    // A later time on the same day wins over a higher number.
    insertLines("CKJHCheck", "CKJHCheckDetail", "SupplierNo", {{"JH0000", "2024-05-01 10:00", S2, 1, G1, 15.5}});
    // JH0000 at 10:00 on 2024-05-01 beats JH0006 at midnight of the same day, despite JH0000's
    // lower number.
    EXPECT_DOUBLE_EQ(GetGoodsPrice(S2, G1, 2), 15.5);
    // A line whose latest price is empty reads as 0, it does not fall back.
    insertLines("CKJHCheck", "CKJHCheckDetail", "SupplierNo", {{"JH0009", "2024-06-01", S2, 1, G1, QVariant()}});
    // JH0009's date, 2024-06-01, is now the latest, and its null price reads as 0.
    EXPECT_DOUBLE_EQ(GetGoodsPrice(S2, G1, 2), 0);
    // The highest-price mode skips the null, so 15.5 from JH0000 stays the top.
    EXPECT_DOUBLE_EQ(GetGoodsPrice(S2, G1, 3), 15.5);
}

TEST_F(Business, StoreQuantityByStoreAndGoods)
{
    // Before any stock rows exist, an empty store and goods give 0 rather than a null or an error.
    EXPECT_DOUBLE_EQ(GetStoreQuantity("", ""), 0); // no stock rows at all
    // G1 has 5 and 7.5; G2 has a NULL and -2.
    Db().exec("INSERT INTO CKCurrStore(StoreNo, GoodsNo, Quantity) VALUES ('ST1', ?, 5), ('ST2', ?, 7.5), "
              "('ST1', ?, NULL), ('ST2', ?, -2)",
              {G1, G1, G2, G2});
    struct Case {
        QString store, goods;
        double quantity;
    };
    // The empty keys sum every row: 5 + 7.5 + 0 (the NULL) - 2 = 10.5. ST2 alone gives 7.5 - 2 =
    // 5.5, so negative stock is summed, not clipped. The quote-laden store key matches nothing.
    const Case cases[] = {
        {"", "", 10.5}, {"ST1", "", 5},  {"ST2", "", 5.5}, {"", G1, 12.5},     {"ST2", G1, 7.5},
        {"", G2, -2},   {"ST1", G2, 0},  {"", Missing, 0}, {"ST9", "", 0},     {"ST1' OR '1'='1", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(GetStoreQuantity(c.store, c.goods), c.quantity)
            << c.store.toStdString() << " / " << c.goods.toStdString();
}

TEST_F(Business, GoodsFlagsByKind)
{
    // G1: Stop 1, Discount 0, Store null, Combine 1, New 2; G2: 0, 1, 1, 0, 1
    const bool g1[] = {true, false, false, true, false};
    // Kinds 1 to 5 are read in the order of the comment above. G1's NULL Store and New of 2 both
    // read false, while G2's New of 1 reads true, so only a value of 1 counts as set.
    const bool g2[] = {false, true, true, false, true};
    for (int kind = 1; kind <= 5; ++kind) {
        EXPECT_EQ(GetGoodsFlag(G1, kind), g1[kind - 1]) << "kind " << kind;
        EXPECT_EQ(GetGoodsFlag(G2, kind), g2[kind - 1]) << "kind " << kind;
        EXPECT_FALSE(GetGoodsFlag(Missing, kind)) << "kind " << kind;
    }
    // Kinds outside 1 to 5 are false, even for goods whose flags are all set.
    for (int kind : {0, 6, -1})
        EXPECT_FALSE(GetGoodsFlag(G1, kind)) << "kind " << kind;
}

TEST_F(Business, DatabaseErrorsReachTheCaller)
{
    // Renaming the tables makes every query fail, so each helper has to pass a DbError out rather
    // than return 0.
    Db().exec("ALTER TABLE JBGoods RENAME TO JBGoodsGone");
    Db().exec("ALTER TABLE CKCurrStore RENAME TO CKCurrStoreGone");
    EXPECT_THROW(GetGoodsPrice("", G1, 1), DbError);
    EXPECT_THROW(GetGoodsFlag(G1, 2), DbError);
    EXPECT_THROW(GetStoreQuantity("", ""), DbError);
    // a kind outside the range never reaches the database
    EXPECT_NO_THROW(EXPECT_FALSE(GetGoodsFlag(G1, 7)));
}

TEST(BusinessPeriods, BoundariesAcrossMonthsYearsAndLeapDays)
{
    using Fn = QDateTime (*)(int, const QDateTime&);
    // Parses "yyyy-MM-dd HH:mm"; the expected values are built the same way.
    auto at = [](const char* text) { return QDateTime::fromString(text, "yyyy-MM-dd HH:mm"); };
    struct Case {
        const char* name;
        Fn fn;
        int n;
        const char* date;
        const char* expected;
    };
    // Month and year bounds come back at midnight, while week bounds keep the time of day. For
    // example, Wednesday 2024-05-15 goes back to Sunday 2024-05-12 at 14:30, so weeks run Sunday
    // to Saturday. GetMonthEnd(-1) from 2024-03-31 lands on the leap day, 2024-02-29.
    const Case cases[] = {
        {"MonthEnd", GetMonthEnd, 0, "2012-02-10 15:20", "2012-02-29 00:00"},
        {"MonthBegin", GetMonthBegin, -1, "2024-03-31 10:00", "2024-02-01 00:00"},
        {"MonthEnd", GetMonthEnd, -1, "2024-03-31 10:00", "2024-02-29 00:00"},
        {"MonthEnd", GetMonthEnd, 1, "2023-01-31 08:00", "2023-02-28 00:00"},
        {"MonthBegin", GetMonthBegin, 1, "2023-12-15 23:59", "2024-01-01 00:00"},
        {"MonthEnd", GetMonthEnd, -1, "2024-01-10 12:00", "2023-12-31 00:00"},
        {"MonthBegin", GetMonthBegin, -13, "2024-01-10 12:00", "2022-12-01 00:00"},
        {"MonthEnd", GetMonthEnd, 0, "2023-12-31 23:59", "2023-12-31 00:00"},
        {"WeekBegin", GetWeekBegin, 0, "2024-05-15 14:30", "2024-05-12 14:30"},
        {"WeekEnd", GetWeekEnd, 0, "2024-05-12 09:00", "2024-05-18 09:00"},
        {"WeekBegin", GetWeekBegin, 0, "2024-05-12 09:00", "2024-05-12 09:00"},
        {"WeekEnd", GetWeekEnd, 0, "2024-05-18 17:45", "2024-05-18 17:45"},
        {"WeekBegin", GetWeekBegin, -1, "2025-01-02 08:15", "2024-12-22 08:15"},
        {"WeekEnd", GetWeekEnd, 1, "2024-02-23 11:00", "2024-03-02 11:00"},
        {"WeekEnd", GetWeekEnd, 0, "2024-02-27 11:00", "2024-03-02 11:00"},
        {"YearEnd", GetYearEnd, 0, "2014-06-15 10:00", "2014-12-31 00:00"},
        {"YearEnd", GetYearEnd, -1, "2014-02-15 10:00", "2013-12-31 00:00"},
        {"YearBegin", GetYearBegin, 1, "2024-02-29 23:59", "2025-01-01 00:00"},
        {"YearBegin", GetYearBegin, 0, "2024-02-29 23:59", "2024-01-01 00:00"},
        {"YearEnd", GetYearEnd, -4, "2024-02-29 06:00", "2020-12-31 00:00"},
    };
    // The message names the function, its n and the input date.
    for (const Case& c : cases)
        EXPECT_EQ(c.fn(c.n, at(c.date)), at(c.expected)) << c.name << "(" << c.n << ", " << c.date << ")";
}

TEST(BusinessNumerals, ChineseReadings)
{
    struct Case {
        double value;
        int mode;
        const char* text;
    };
    // Mode 0 reads money and adds 整 when there is no fraction; mode 1 reads the digits after 点.
    // Rounding is half up on the printed digits, once: 2.675 becomes 2.68 in mode 0 but is read in
    // full in mode 1, and -0.001 rounds to zero without a sign.
    const Case cases[] = {
        {0, 0, "零元整"},
        {10, 0, "拾元整"},
        {1001, 0, "壹仟零壹元整"},
        {10500, 0, "壹万零伍佰元整"},
        {11000, 0, "壹万壹仟元整"},
        {100.05, 0, "壹佰元零伍分"},
        {0.5, 0, "伍角"},
        {-12.3, 0, "负拾贰元叁角"},
        {1.999, 0, "贰元整"},
        {100000010, 0, "壹亿零拾元整"},
        {3.14, 1, "叁点壹肆"},
        // rounding works on the printed digits, half up, once
        {2.675, 0, "贰元陆角捌分"},
        {1.005, 0, "壹元零壹分"},
        {0.125, 0, "壹角叁分"},
        {99999.995, 0, "拾万元整"},
        {0.05, 0, "伍分"},
        {10.5, 0, "拾元伍角"},
        {-0.001, 0, "零元整"},
        {1010, 0, "壹仟零壹拾元整"},
        {100120000, 0, "壹亿零拾贰万元整"},
        {1000001000, 0, "拾亿零壹仟元整"},
        {1234567890123.45, 0, "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁元肆角伍分"},
        {1e12, 0, "壹万亿元整"},
        {0.5, 1, "零点伍"},
        {20, 1, "贰拾"},
        {-1010.25, 1, "负壹仟零壹拾点贰伍"},
        {2.675, 1, "贰点陆柒伍"},
    };
    for (const Case& c : cases) {
        QString text;
        // text is an out parameter; the value is the last argument.
        NumToChinese(c.mode, text, c.value);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.value << " mode " << c.mode;
    }
    // Seeded with "kept" to show that mode 2, NaN and infinity leave the out text untouched.
    QString text = "kept";
    NumToChinese(2, text, 12);
    EXPECT_EQ(text, "kept");
    NumToChinese(0, text, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(text, "kept");
    NumToChinese(1, text, INFINITY);
    EXPECT_EQ(text, "kept");
    // MoneyToChinese gives the same reading as mode 0 for 1001.
    MoneyToChinese(text, 1001);
    EXPECT_EQ(text, QString::fromUtf8("壹仟零壹元整"));
}

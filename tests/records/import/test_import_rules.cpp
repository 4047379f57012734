// The import of master data into an account set: mapping, reference
// translation, conversion of values and the one transaction with a
// savepoint per row, over the real server.
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "platform/ui/Text.h"
#include "platform/db/DefaultConnection.h"
#include "records/import/ImportRules.h"
#include "tests/records/import/ImportTest.h"
#include "tests/support/TestServer.h"
#include <QElapsedTimer>
#include <QThread>
#include <thread>

namespace {


// Columns named like the source columns, mapped onto the same fields.
ImportMapping mapping(const QStringList& sourceAndField)
{
    // Each "source=field" pair splits at '='. "代码=GoodsCode" becomes ("代码", "GoodsCode"), and "b="
    // gives an empty field, which leaves that column unmapped.
    ImportMapping m;
    for (const QString& pair : sourceAndField)
        m << qMakePair(pair.section('=', 0, 0), pair.section('=', 1, 1));
    return m;
}

// Source columns follow the mapping's order, so each row's cells line up with the mapping pairs by
// position.
SourceTable sheet(const ImportMapping& m, const std::vector<QStringList>& rows)
{
    SourceTable t;
    for (const auto& [s, f] : m)
        t.columns << s;
    t.rows.assign(rows.begin(), rows.end());
    return t;
}


const ImportMapping kGoods = mapping({"代码=GoodsCode", "名称=GoodsName", "类别=GoodsTypeName", "品牌=BrandName",
                                      "售价=SRefPrice", "停用=StopFlag"});

} // namespace

class ImportRulesTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Ctx.OrgDptNo = "11"; // keys are the organisation code and digits
    }
};

// AvailableImportTargets lists only targets whose column rows exist.
TEST_F(ImportRulesTest, TargetsAndAutomaticMapping)
{
    QStringList tables;
    for (const ImportTarget& t : AvailableImportTargets(Db()))
        tables << t.table;
    // Every target has its column rows in the template: all eight offered.
    EXPECT_EQ(tables, QStringList({"JBGoods", "JBClient", "JBSupplier", "JBEmployee", "JBGoodsType", "JBClientType",
                                   "JBSupplierType", "QTCards"}));
    const QList<TargetColumn> cols = TargetColumns(Db(), importTarget("JBGoods"));
    // Captions match after trimming, so " 商品编号" maps to GoodsCode. An unknown caption such as 备注X
    // maps to an empty field.
    EXPECT_EQ(AutoMapColumns({" 商品编号", "商品名称 ", "品牌", "备注X", "条形码"}, cols),
              QStringList({"GoodsCode", "GoodsName", "BrandName", "", "BarCode"}));
    // The goods key is never offered as a column, since the import assigns it.
    for (const TargetColumn& c : cols)
        EXPECT_NE(c.field.toLower(), "goodsno"); // the key is hidden: the import gives it
}

// When both code and name are missing, only the code is reported, so the code is checked first.
// Two columns on Model are refused by Model's caption, 型号规格.
TEST_F(ImportRulesTest, MappingsThatCannotBeImported)
{
    const QList<TargetColumn> cols = TargetColumns(Db(), importTarget("JBGoods"));
    struct Case {
        const char* what;
        QStringList pairs;
        QString refusal;
    } cases[] = {
        {"code missing", {"a=GoodsName"}, "导入初始化失败！原因：在目的字段中没有商品代码字段。"},
        {"code and name missing", {"a=Model"}, "导入初始化失败！原因：在目的字段中没有商品代码字段。"},
        {"name missing", {"a=GoodsCode", "b="}, "导入初始化失败！原因：在目的字段中没有商品名称字段。"},
        {"two on one", {"a=GoodsCode", "b=GoodsName", "c=Model", "d=Model"}, "目的字段【型号规格】不能重复选择！"},
        {"complete", {"a=GoodsCode", "b=GoodsName"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckImportMapping(importTarget("JBGoods"), mapping(c.pairs), cols), c.refusal);
    }
}

// Thousands separators are dropped. An int4 takes 7.0 as 7 but refuses 7.5. Yes/no words become 1
// or 0. Dates are normalised, an impossible or day-first date is refused, and citext keeps its
// blanks. An empty numeric converts with no value.
TEST_F(ImportRulesTest, ValuesConvertByTheColumnType)
{
    struct Case {
        const char* type;
        const char* cell;
        bool ok;
        QVariant value;
    } cases[] = {
        {"numeric", "1,234.50", true, "1234.50"}, {"numeric", "-.5", true, "-.5"},  {"numeric", "12a", false, {}},
        {"numeric", "", true, {}},                {"int4", "7", true, "7"},         {"int4", "7.0", true, "7"},
        {"int4", "7.5", false, {}},               {"int2", "是", true, "1"},        {"int2", "否", true, "0"},
        {"int2", "TRUE", true, "1"},              {"int2", "n", true, "0"},         {"timestamp", "2024/3/5", true, "2024-03-05 00:00:00.000"},
        {"timestamp", "2024-03-05 8:30", true, "2024-03-05 08:30:00.000"},          {"timestamp", "2024-02-30", false, {}},
        {"timestamp", "5.3.2024", false, {}},     {"citext", " as typed ", true, " as typed "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.cell);
        QVariant v;
        // The value is only compared when the conversion succeeds.
        EXPECT_EQ(ConvertImportValue(c.type, QString::fromUtf8(c.cell), v), c.ok);
        if (c.ok)
            EXPECT_EQ(v, c.value);
    }
}

TEST_F(ImportRulesTest, GoodRowsGoInBadRowsAreReportedAlone)
{
    // The existing brand Acme must be found from "ACME ", ignoring case and blanks. G2's unknown
    // brand Nobody leaves BrandNo null without refusing the row.
    Db().exec("INSERT INTO JBBrand (BrandNo, BrandCode, BrandName) VALUES ('110001', 'B1', 'Acme')");
    const SourceTable src = sheet(kGoods, {
        {"G1", "Apple", "Fruit", "ACME ", "1,200.5", "否"},
        {"G2", "Pear", " fruit", "Nobody", "", ""},
        {"G3", "Plum", "FRUIT", "", "3", "1"},
        {"G1", "Apple again", "Fruit", "", "", ""},       // duplicate code in the file
        {"G5", "Bad price", "Fruit", "", "12x", ""},      // does not convert
        {"G6", "O'Brien tea", "Tea 'n' more", "", "", ""}, // a quote in the category
    });
    // The callback runs once per source row, refused rows included: six rows give six steps.
    int steps = 0;
    const ImportOutcome out = ImportRows(Db(), importTarget("JBGoods"), kGoods, src, [&] { ++steps; });
    EXPECT_FALSE(out.rolledBack);
    EXPECT_EQ(out.imported, 4);
    EXPECT_EQ(out.failed, 2);
    EXPECT_EQ(steps, 6);
    EXPECT_TRUE(out.lines.contains("【Apple】导入成功！"));
    // The duplicate G1 and G5's unconvertible price are each refused with their own line, and the
    // price is named by its caption.
    EXPECT_TRUE(out.lines.contains("【Apple again】导入失败！\r\n      原因：编号已存在"));
    EXPECT_TRUE(out.lines.contains("【Bad price】导入失败！ 原因：参考售价的值“12x”无效"));
    // The last line sums up the import: 4 succeeded, 2 failed.
    EXPECT_EQ(out.lines.last(), "成功 4 条，失败 2 条");
    // One category per distinct name, whatever its case and blanks.
    EXPECT_EQ(queryColumn("SELECT GoodsTypeName || '|' || GoodsTypeNo || '|' || GoodsTypeCode || '|' || ParentNo || '|' || "
                     "AutoCode FROM JBGoodsType ORDER BY GoodsTypeNo"),
              QStringList({"Fruit|110001|110001|0|110001", "Tea 'n' more|110002|110002|0|110002"}));
    // Keys and DownLogNo count successful rows only. G6 gets 11000004 because the refused rows
    // take no number. "1,200.5" is stored as 1200.500000, 否 as 0 and "1" as 1. Fruit, fruit and
    // FRUIT share category 110001, and the quote in Tea 'n' more survives.
    EXPECT_EQ(queryColumn("SELECT GoodsNo || '|' || GoodsCode || '|' || GoodsTypeNo || '|' || coalesce(BrandNo, 'NULL') || '|' "
                     "|| coalesce(CAST(SRefPrice AS text), 'NULL') || '|' || coalesce(CAST(StopFlag AS text), 'NULL') || '|' || DownLogNo "
                     "FROM JBGoods ORDER BY GoodsNo"),
              QStringList({"11000001|G1|110001|110001|1200.500000|0|1", "11000002|G2|110001|NULL|NULL|NULL|2",
                           "11000003|G3|110001|NULL|3.000000|1|3", "11000004|G6|110002|NULL|NULL|NULL|4"}));
}

// The check forbids the card type the import fills in after the rows, so that later step fails
// once every row has gone in.
TEST_F(ImportRulesTest, AnErrorOutsideTheRowsLeavesNothing)
{
    // The cards' completion after the rows fails: nothing of the import stays.
    Db().execScript("ALTER TABLE QTCards ADD CONSTRAINT no_common CHECK (CardType IS DISTINCT FROM '普通会员卡')");
    const ImportMapping m = mapping({"卡号=CardsCode", "姓名=HolderNAme"});
    const ImportOutcome out = ImportRows(Db(), importTarget("QTCards"), m, sheet(m, {{"K1", "Wang"}, {"K2", "Zhao"}}));
    // The failure rolls back all the rows, so neither card stays.
    EXPECT_TRUE(out.rolledBack);
    EXPECT_EQ(out.imported, 0);
    ASSERT_GE(out.lines.size(), 3);
    // The refusal sits third from the end and quotes the constraint's name.
    EXPECT_TRUE(out.lines[out.lines.size() - 3].startsWith("导入失败！原因：")) << out.lines.join("\n").toStdString();
    EXPECT_TRUE(out.lines[out.lines.size() - 3].contains("no_common"));
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM QTCards").toInt(), 0);
    // The connection is left with no open transaction.
    EXPECT_FALSE(Db().inTransaction());
}

// A refused row takes back everything it would have created (the category
// or department it named first) and says its own reason: the code or the
// barcode it repeats, or the text of any other constraint it breaks.
TEST_F(ImportRulesTest, ARefusedRowLeavesNothingBehindAndSaysWhy)
{
    // Trace: G1 makes Fruit 110001. Veg, Nuts and Tea would each take 110002, but their rows are
    // refused, so the number is given back each time. G5 then keeps Veg as 110002, and Sweets
    // would need 110003, which no_second refuses.
    Db().execScript("ALTER TABLE JBGoods ADD CONSTRAINT no_free_lunch CHECK (SRefPrice IS NULL OR SRefPrice > 0);"
                    "ALTER TABLE JBGoodsType ADD CONSTRAINT no_second CHECK (GoodsTypeNo <> '110003')");
    const ImportMapping goods = mapping({"代码=GoodsCode", "名称=GoodsName", "类别=GoodsTypeName", "条码=BarCode",
                                         "售价=SRefPrice"});
    const SourceTable src = sheet(goods, {
        {"G1", "Apple", "Fruit", "690", "5"},
        {"G1", "Apple again", "Veg", "", ""},      // a repeated code, after naming a new category
        {"G3", "Pear", "Nuts", "690", ""},         // a repeated barcode, after naming a new category
        {"G4", "Free", "Tea", "", "0"},            // another constraint, after naming a new category
        {"G5", "Plum", "Veg", "", ""},             // takes the category the refused rows gave back
        {"G6", "Fig", "Sweets", "", ""},           // its category is refused itself
    });
    const ImportOutcome out = ImportRows(Db(), importTarget("JBGoods"), goods, src);
    EXPECT_FALSE(out.rolledBack) << out.lines.join("\n").toStdString();
    EXPECT_EQ(out.imported, 2);
    EXPECT_EQ(out.failed, 4);
    // The failure lines come in row order, so the reasons line up with the refused rows.
    const QStringList reasons = out.lines.filter("导入失败");
    ASSERT_EQ(reasons.size(), 4) << out.lines.join("\n").toStdString();
    EXPECT_EQ(reasons[0], "【Apple again】导入失败！\r\n      原因：编号已存在");
    EXPECT_EQ(reasons[1], "【Pear】导入失败！\r\n      原因：条形码已存在");
    EXPECT_TRUE(reasons[2].contains("no_free_lunch")) << reasons[2].toStdString();
    EXPECT_TRUE(reasons[3].contains("no_second")) << reasons[3].toStdString();
    EXPECT_EQ(queryColumn("SELECT GoodsTypeName || '|' || GoodsTypeNo FROM JBGoodsType ORDER BY GoodsTypeNo"),
              QStringList({"Fruit|110001", "Veg|110002"}));
    // G5 gets goods key 11000002, so refused rows take no goods key either.
    EXPECT_EQ(queryColumn("SELECT GoodsCode || '|' || GoodsNo || '|' || GoodsTypeNo FROM JBGoods ORDER BY GoodsNo"),
              QStringList({"G1|11000001|110001", "G5|11000002|110002"}));
    // A department named by a refused employee is not created either.
    const ImportMapping staff = mapping({"c=EmployeeCode", "n=EmployeeName", "d=DepartmentName"});
    // Wu repeats E1 and is refused, so the department Stores that Wu names must not be created.
    const ImportOutcome again =
        ImportRows(Db(), importTarget("JBEmployee"), staff, sheet(staff, {{"E1", "Li", "Sales"}, {"E1", "Wu", "Stores"}}));
    EXPECT_EQ(again.imported, 1);
    EXPECT_EQ(again.lines.filter("导入失败"), QStringList{"【Wu】导入失败！\r\n      原因：编号已存在"});
    EXPECT_EQ(queryColumn("SELECT DepartmentName FROM JBDepartMent WHERE DepartmentName IN ('Sales', 'Stores')"),
              QStringList{"Sales"});
}

// Each target creates the type or department its row names and links to it. A department's code
// equals its number, and a supplier type's number also fills AutoCode with ParentNo '0'.
TEST_F(ImportRulesTest, EveryTargetTakesItsKeysAndReferences)
{
    struct Case {
        const char* table;
        QStringList pairs;
        QStringList row;
        const char* check; // a query over the stored rows
        QStringList expected;
    } cases[] = {
        {"JBClient", {"c=ClientCode", "n=ClientName", "t=TypeName"}, {"C1", "Shop", "Retail"},
         "SELECT a.ClientNo || '|' || b.TypeName FROM JBClient a JOIN JBClientType b ON a.TypeNo = b.TypeNo",
         {"11000001|Retail"}},
        {"JBSupplier", {"c=SupplierCode", "n=SupplierName", "t=SupplierTypeName"}, {"S1", "Mill", "Grain"},
         "SELECT a.SupplierNo || '|' || b.SupplierTypeName FROM JBSupplier a JOIN JBSupplierType b USING (SupplierTypeNo)",
         {"11000001|Grain"}},
        {"JBEmployee", {"c=EmployeeCode", "n=EmployeeName", "d=DepartmentName"}, {"E1", "Li", "Sales"},
         "SELECT a.EmployeeNo || '|' || b.DepartmentName || '|' || b.DepartmentCode FROM JBEmployee a JOIN JBDepartMent b USING (DepartmentNo)",
         {"11000001|Sales|110001"}},
        {"JBSupplierType", {"c=SupplierTypeCode", "n=SupplierTypeName"}, {"T9", "Local"},
         "SELECT SupplierTypeNo || '|' || SupplierTypeCode || '|' || ParentNo || '|' || AutoCode FROM JBSupplierType WHERE SupplierTypeCode = 'T9'",
         {"110002|T9|0|110002"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        const ImportMapping m = mapping(c.pairs);
        const ImportOutcome out = ImportRows(Db(), importTarget(c.table), m, sheet(m, {c.row}));
        EXPECT_EQ(out.imported, 1) << out.lines.join("\n").toStdString();
        EXPECT_EQ(queryColumn(c.check), c.expected);
    }
}

// Card 11000001 already exists, so the imported cards take 11000002 and 11000003.
TEST_F(ImportRulesTest, CardsGetTheThreeDefaults)
{
    Db().exec("INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, CardType, SalesType, Discount) "
              "VALUES ('11000001', 'K0', 'Old', 'VIP', '会员价', 90)");
    // A blank discount becomes 100 and 85 is kept. Card type and sales type take their defaults. A
    // blank birthday stays null.
    const ImportMapping m = mapping({"卡号=CardsCode", "姓名=HolderNAme", "折扣=Discount", "生日=BirhtDate"});
    const ImportOutcome out =
        ImportRows(Db(), importTarget("QTCards"), m, sheet(m, {{"K1", "Wang", "", "1990/5/6"}, {"K2", "Zhao", "85", ""}}));
    EXPECT_EQ(out.imported, 2) << out.lines.join("\n").toStdString();
    EXPECT_EQ(queryColumn("SELECT CardNo || '|' || CardsCode || '|' || CardType || '|' || SalesType || '|' || "
                     "CAST(Discount AS integer) || '|' || coalesce(to_char(BirhtDate, 'YYYY-MM-DD'), '-') "
                     "FROM QTCards ORDER BY CardNo"),
              QStringList({"11000001|K0|VIP|会员价|90|-", "11000002|K1|普通会员卡|固定折扣|100|1990-05-06",
                           "11000003|K2|普通会员卡|固定折扣|85|-"}));
}

// A balance imported is an opening balance: a partner's balance or opening
// balance, a card's amount, whichever a row gives, is stored in both, and
// the books check holds; a row giving both that differ is refused.
TEST_F(ImportRulesTest, AnImportedBalanceIsAnOpeningBalanceAndTheBooksHold)
{
    // stored is the expected balance|opening, with "-" for null. A non-empty refused text expects
    // the row to be refused with that line.
    struct Case {
        const char* table;
        QStringList pairs;
        QStringList row;
        const char* stored; // balance|opening of the row
        const char* refused = "";
    } cases[] = {
        {"JBClient", {"c=ClientCode", "n=ClientName", "b=NeedRecive"}, {"C1", "Shop", "1,250.5"}, "1250.5|1250.5"},
        {"JBClient", {"c=ClientCode", "n=ClientName", "o=PreAmount"}, {"C2", "Bar", "-30"}, "-30|-30"},
        {"JBClient", {"c=ClientCode", "n=ClientName", "o=PreAmount", "b=NeedRecive"}, {"C3", "Inn", "7", "7.00"}, "7|7"},
        {"JBClient", {"c=ClientCode", "n=ClientName", "o=PreAmount", "b=NeedRecive"}, {"C4", "Pub", "7", "8"}, "",
         "【Pub】导入失败！ 原因：应收款与期初应收不同：导入的余额就是期初余额"},
        {"JBSupplier", {"c=SupplierCode", "n=SupplierName", "b=NeedPay"}, {"S1", "Mill", "88"}, "88|88"},
        {"JBSupplier", {"c=SupplierCode", "n=SupplierName", "o=PreAmount"}, {"S2", "Farm", "12.25"}, "12.25|12.25"},
        {"QTCards", {"c=CardsCode", "n=HolderNAme", "a=Amount"}, {"K1", "Wang", "300"}, "300|300"},
        {"QTCards", {"c=CardsCode", "n=HolderNAme", "a=Amount"}, {"K2", "Zhao", ""}, "-|-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.join(",").toStdString());
        const ImportTarget& t = importTarget(c.table);
        const ImportMapping m = mapping(c.pairs);
        const ImportOutcome out = ImportRows(Db(), t, m, sheet(m, {c.row}));
        // The balance and opening column names for the table. The dereference assumes every table
        // in the cases has them.
        const auto [balance, opening] = *BalanceColumns(c.table);
        // trim_scale drops trailing zeros, so 7.00 reads as 7 and 12.25 keeps its digits.
        const QStringList stored = queryColumn(
            QStringLiteral("SELECT coalesce(trim_scale(%1)::text, '-') || '|' || coalesce(trim_scale(%2)::text, '-') "
                           "FROM %3 WHERE %4 = '%5'")
                .arg(balance, opening, c.table, t.codeField, c.row[0]));
        // A refused row must leave no stored row at all.
        if (*c.refused) {
            EXPECT_EQ(out.failed, 1);
            EXPECT_TRUE(out.lines.contains(c.refused)) << out.lines.join("\n").toStdString();
            EXPECT_EQ(stored, QStringList{});
        } else {
            EXPECT_EQ(out.imported, 1) << out.lines.join("\n").toStdString();
            EXPECT_EQ(stored, QStringList{c.stored});
        }
        // CheckBooks must return no rows after every case, refused ones included.
        EXPECT_EQ(queryColumn("SELECT Kind || ' ' || KeyNo FROM CheckBooks()"), QStringList{});
    }
}

TEST_F(ImportRulesTest, ASecondWorkstationSavingGoodsWaitsAndTakesTheNextKey)
{
    const ImportMapping m = mapping({"c=GoodsCode", "n=GoodsName"});
    const SourceTable src = sheet(m, {{"G1", "A"}, {"G2", "B"}});
    const ConnectParams params = testserver::params(dbName);
    std::thread other;
    QString otherKey, otherError;
    // The callback runs per row. The joinable check means only the first call starts the second
    // workstation.
    const ImportOutcome out = ImportRows(Db(), importTarget("JBGoods"), m, src, [&] {
        if (other.joinable())
            return;
        // The thread captures locals by reference, so it must be joined before they are read or go
        // out of scope. A joinable std::thread left unjoined would terminate the program.
        other = std::thread([&] {
            Connection c("second workstation");
            if (!c.open(params, &otherError))
                return;
            try {
                Transaction t(c); // as the goods dialog saves
                // This lock waits while the import's transaction holds a conflicting lock, so the
                // other save can only number its goods after the import commits.
                c.execScript("LOCK TABLE JBGoods, JBGoodsBarCode IN SHARE ROW EXCLUSIVE MODE");
                GetNewTableNo(c, "JBGoods", "GoodsNo", 6, otherKey);
                c.exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES (?, 'W1', 'Other')", {otherKey});
                t.commit();
            } catch (const DbError& e) {
                otherError = e.message();
            }
        });
        // The other save waits on the import's lock before the import goes on.
        QElapsedTimer waited;
        waited.start();
        // Polls pg_locks for up to 20 seconds for an ungranted lock, so the import goes on only
        // once the other save is waiting on it.
        while (Db().scalar("SELECT count(*) FROM pg_locks WHERE NOT granted").toInt() == 0 && waited.elapsed() < 20000)
            QThread::msleep(20);
        EXPECT_LT(waited.elapsed(), 20000);
    });
    other.join();
    EXPECT_EQ(out.imported, 2);
    EXPECT_EQ(otherError, "");
    // G1 and G2 take 11000001 and 11000002 first, and the waiting save then takes 11000003.
    EXPECT_EQ(otherKey, "11000003");
    EXPECT_EQ(queryColumn("SELECT GoodsNo || '|' || GoodsCode FROM JBGoods ORDER BY GoodsNo"),
              QStringList({"11000001|G1", "11000002|G2", "11000003|W1"}));
}

TEST_F(ImportRulesTest, TheEnglishBuildWritesItsOwnLinesAndCardTexts)
{
    Build::setEnglish(true);
    struct Back {
        // The destructor switches back to the Chinese build when the test ends, whichever check
        // fails.
        ~Back() { Build::setEnglish(false); }
    } back;
    EXPECT_EQ(TargetColumns(Db(), importTarget("QTCards")).at(0).caption, "Card No");
    const ImportMapping m = mapping({"no=CardsCode", "name=HolderNAme", "rate=Discount"});
    const ImportOutcome out = ImportRows(Db(), importTarget("QTCards"), m, sheet(m, {{"K1", "Wang", ""}, {"K2", "Li", "x"}}));
    EXPECT_EQ(out.lines.mid(1, 2), QStringList({"[Wang] has imported succeed !",
                                                "[Li]has imported failed! Reason:Discount value \"x\" is not valid"}));
    EXPECT_EQ(out.lines.last(), "1 succeeded, 1 failed");
    // The card defaults are written in their English texts.
    EXPECT_EQ(queryColumn("SELECT CardType || '|' || SalesType FROM QTCards"), QStringList{"Common card|User-define discount"});
}

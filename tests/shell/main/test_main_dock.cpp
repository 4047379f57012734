// The desktop: its figures over a small fixture (pending documents, memos,
// bulletins, alarms, birthdays, the summary and Operations), and the window
// in the main window: opening at start and from its item, rights, the chart,
// list clicks, closable groups and a failing part.
#include "tests/support/WindowDriver.h"
#include "core/windows/WindowCatalogue.h"
#include "core/windows/RootBaseInfo.h"
#include "platform/dataset/DataSet.h"
#include "core/reports/RootReport.h"
#include "shell/main/DesktopRules.h"
#include "shell/main/MainDock.h"
#include "platform/ui/DateBox.h"
#include "tests/shell/main/menu_support.h"
#include <QBarCategoryAxis>
#include <QValueAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using desk::ListRow;

// Reads today's date from the database server rather than the client clock, so expected dates
// agree with fixtures written with current_date.
QDate serverToday() { return Db().scalar("SELECT current_date").toDate(); }

// Logs in 王五, who holds only the pseudo-modules named.
void loginClerk(const QStringList& modules)
{
    // SystemFlag 0 makes this user an ordinary clerk, so the desktop's rights checks apply instead
    // of the administrator's defaults.
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('103', 'clerk', '王五', 0)");
    // For each module number given, grants every right type whose SysFlag is 1. A module number
    // that matches no XTModule row inserts nothing, so the clerk simply lacks that right.
    for (const QString& m : modules)
        Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) "
                  "SELECT '103', m.ModuleId, r.RightTypeNo FROM XTModule m, XTSysRight r "
                  "WHERE m.ModuleNo = ? AND r.SysFlag = 1",
                  {m});
    // The current-user fields are the global session state the desktop reads. Tests that call this
    // leave them set, so later steps see the clerk and not the administrator.
    Ctx.CurUserNo = "103";
    Ctx.CurUserCode = "clerk";
    Ctx.CurUserName = "王五";
}

// Documents and notes relative to the server's today (d0): 7 unaudited
// purchase orders and 3 unaudited sales orders in the last 15 days (at the
// range's first and last moments too), audited and older ones besides;
// sales delivery notes for the chart and the summary.
void fillDocuments()
{
    // generate_series puts JH1 to JH6 at d0-15, d0-13 and so on up to d0-5. All six fall inside a
    // 15-day range. JH7 at the last second of d0 with a NULL flag still counts as unaudited. JH9
    // is one second before the range opens and JH10 is a day after it.
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, StopFlag) VALUES ('1111000001', 'G1', '扳手', 0);
        INSERT INTO JHOrder (OrderNo, OrderDate, CheckFlag)
        SELECT 'JH' || n, current_date - 15 + (n - 1) * INTERVAL '2 day', 0 FROM generate_series(1, 6) n;
        INSERT INTO JHOrder (OrderNo, OrderDate, CheckFlag) VALUES
            ('JH7', current_date + INTERVAL '23:59:59', NULL), ('JH8', current_date - 1, 1),
            ('JH9', current_date - 16 + INTERVAL '23:59:59', 0), ('JH10', current_date + 1, 0);
        INSERT INTO XSOrder (OrderNo, OrderDate, CheckFlag) VALUES
            ('XS1', current_date - 15, 0), ('XS2', current_date - 3, 0), ('XS3', current_date, 0),
            ('XS4', current_date - 30, 0);
        INSERT INTO CKXSCheck (OrderNo, OrderDate, InOutTypeNo, Amount, CheckFlag) VALUES
            ('CK1', current_date - 2 + INTERVAL '10:00', 1, 100, 1), ('CK2', current_date - 2 + INTERVAL '15:00', 1, 20, 1),
            ('CK3', current_date - 5, 1, 40, 0), ('CK4', current_date - 40, 1, 999, 1);
        INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Amount) VALUES
            ('CK1', 1, '1111000001', 10, 100), ('CK2', 1, '1111000001', 2, 20), ('CK3', 1, '1111000001', 4, 40),
            ('CK4', 1, '1111000001', 99, 999);
    )");
}

// Flattens the list's top-level rows into ListRow values for whole-list comparisons. When the list
// has two columns or fewer, the key is left empty, because column 2 does not exist.
QList<ListRow> rowsOf(QTreeWidget* l)
{
    QList<ListRow> out;
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = l->topLevelItem(i);
        out.append({it->text(0), it->text(1), l->columnCount() > 2 ? it->text(2) : QString()});
    }
    return out;
}

// Keeps only the first column of each row, for checks that ignore counts and keys.
QStringList captions(QTreeWidget* l)
{
    QStringList out;
    for (const ListRow& r : rowsOf(l))
        out << r.caption;
    return out;
}

// The fixture brings up a fresh account set for each test, so the inserts here start from the
// set's own base data.
class DeskRules : public AccountSetTest {};

} // namespace

namespace desk {
// Google Test finds this through argument-dependent lookup in namespace desk, so a failed
// comparison prints each row as {caption|text|key} instead of raw bytes.
inline void PrintTo(const ListRow& r, std::ostream* os)
{
    *os << '{' << r.caption.toStdString() << '|' << r.text.toStdString() << '|' << r.key.toStdString() << '}';
}
} // namespace desk

TEST_F(DeskRules, PendingDocumentsMemosAndBulletinsOfTheRange)
{
    fillDocuments();
    // The range is the desktop's default: fifteen days back from the server's today, inclusive at
    // both ends.
    const QDate today = serverToday(), begin = today.addDays(-15);
    // 7 purchase orders before 3 sales orders: both range ends count,
    // audited and outside rows do not.
    EXPECT_EQ(desk::PendingOrders(begin, today),
              (QList<ListRow>{{"进货订单", "(7)张", "JHOrder"}, {"销售订单", "(3)张", "XSOrder"},
                              {"销售发货出库单", "(1)张", "CKXSCheck"}}));
    // Equal counts go in the kinds' order.
    Db().exec("UPDATE JHOrder SET CheckFlag = 1 WHERE OrderNo IN ('JH1', 'JH2', 'JH3', 'JH4')");
    // Auditing JH1 to JH4 leaves JH5, JH6 and JH7, which ties purchase orders with sales orders at
    // 3. The tie keeps the kinds' own order rather than any sort by name.
    EXPECT_EQ(desk::PendingOrders(begin, today),
              (QList<ListRow>{{"进货订单", "(3)张", "JHOrder"}, {"销售订单", "(3)张", "XSOrder"},
                              {"销售发货出库单", "(1)张", "CKXSCheck"}}));
    // A range that starts after every fixture document gives an empty list, not zero-count rows.
    EXPECT_TRUE(desk::PendingOrders(today.addDays(2), today.addDays(9)).isEmpty());

    // M4 is twenty days old, so it falls outside the range. M5 has a NULL ExcuteFlag and a
    // different operator name but the same key, so it must still appear. A2 is one day before the
    // range. A3 is at noon on d0, which shows the end date covers the whole day.
    Db().execScript(R"(
        INSERT INTO FZMemory (FZMemoryNo, Operator, OperatorNo, MemoryDate, ExcutDate, MemoryContent, ExcuteFlag) VALUES
            ('M1', 'O''Brien', 'u''1', current_date - 1, '2030-05-06 08:00', '盘点', 0),
            ('M2', 'O''Brien', 'u''1', current_date - 2, '2030-05-07', '已办', 1),
            ('M3', 'O''Brien', 'u2', current_date - 1, '2030-05-08', '同名别人的', 0),
            ('M4', 'O''Brien', 'u''1', current_date - 20, '2030-05-09', '太早', NULL),
            ('M5', '改过名', 'u''1', current_date, '2030-05-10', '改名之前', NULL);
        INSERT INTO FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheSubject) VALUES
            ('A1', current_date - 15, ' 李四 ', '放假'), ('A2', current_date - 16, '李四', '旧闻'),
            ('A3', current_date + INTERVAL '12:00', '王五', '开会');
    )");
    // Only the operator's memos not done, by his key whatever the name; a
    // key with a quote is bound.
    EXPECT_EQ(desk::Memos("u'1", begin, today),
              (QList<ListRow>{{"2030-05-06", "盘点", "M1"}, {"2030-05-10", "改名之前", "M5"}}));
    // A1's man is stored with spaces around it and comes back trimmed. A2 is dropped for lying one
    // day before the range.
    EXPECT_EQ(desk::Bulletins(begin, today), (QList<ListRow>{{"李四", "放假", "A1"}, {"王五", "开会", "A3"}}));
}

TEST_F(DeskRules, BirthdaysFromTodayOverTheDaysAheadAcrossTheYearEnd)
{
    // Each case sets today, a birthday (or none), the days of notice, and whether the one card
    // should be listed.
    struct Case {
        const char* today;
        const char* birthday; // null: no birthday
        int days;
        bool shown;
    } cases[] = {
        {"2024-06-10", "1980-06-10", 0, true},   // the same day
        {"2024-06-10", "1980-06-17", 7, true},   // day N
        {"2024-06-10", "1980-06-18", 7, false},  // day N + 1
        {"2024-06-10", "1980-06-09", 7, false},  // yesterday: next year's
        {"2024-12-30", "1990-01-02", 3, true},   // across 31 December
        {"2024-12-30", "1990-01-03", 3, false},
        {"2025-02-28", "2000-02-29", 0, true},   // 29 February in a common year
        {"2025-03-01", "2000-02-29", 0, false},
        {"2024-02-29", "2000-02-29", 0, true},   // and in a leap year
        {"2024-02-28", "2001-02-28", 400, true}, // a long notice
        {"2024-06-10", nullptr, 7, false},
    };
    // Each pass replaces the single card, so the row count reflects only that case.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.today) + " " + (c.birthday ? c.birthday : "none") + " " + std::to_string(c.days));
        Db().exec("DELETE FROM QTCards");
        // A missing birthday is bound as a typed null QDate, so the CAST to date receives SQL NULL
        // instead of a string. Quotes in the card code and spaces in the holder name check binding
        // and trimming in the row.
        Db().exec("INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, BirhtDate) VALUES ('1', 'C''1', ' 赵六 ', CAST(? AS date))",
                  {c.birthday ? QVariant(QDate::fromString(c.birthday, Qt::ISODate)) : QVariant(QMetaType(QMetaType::QDate))});
        // Birthdays takes today as a parameter, so these cases do not depend on the server's
        // clock.
        const QList<ListRow> rows = desk::Birthdays(QDate::fromString(c.today, Qt::ISODate), c.days);
        // The window runs from today through today plus days, both inclusive. With 7 days, the
        // seventh day ahead is shown and the eighth is not. A birthday that was yesterday only
        // comes round next year.
        ASSERT_EQ(rows.size(), c.shown ? 1 : 0);
        if (c.shown)
            EXPECT_EQ(rows[0], (ListRow{"生日: 赵六", QDate::fromString(c.birthday, Qt::ISODate).toString("yy年MM月dd日"), "BH:C'1"}));
    }
    // Several: the nearest first.
    Db().exec("DELETE FROM QTCards");
    // Two birthdays lie three and four days past the chosen today, across the year end. The third
    // is months away and falls outside the 10 days.
    Db().exec("INSERT INTO QTCards (CardNo, CardsCode, HolderNAme, BirhtDate) VALUES "
              "('1', 'A', '甲', '1970-01-01'), ('2', 'B', '乙', '1971-12-31'), ('3', 'C', '丙', '1972-06-01')");
    QStringList keys;
    for (const ListRow& r : desk::Birthdays(QDate(2024, 12, 28), 10))
        keys << r.key;
    // The nearer birthday comes first even though it falls later in the calendar year. So ordering
    // is by days remaining, not by month and day.
    EXPECT_EQ(keys, (QStringList{"BH:B", "BH:A"}));
}

TEST_F(DeskRules, OperationsCountsAuditedSalesNotesAndReceiptsOfThePeriod)
{
    // Settlement accounts 001 (现金) and 002 (工商银行 under 银行存款) come
    // with the set; 003 hangs below a sub-account of 现金.
    Db().execScript(R"(
        INSERT INTO JBAccountObj (TypeNo, TypeCode, TypeName, ParentNo, AutoCode) VALUES
            ('21120099', '099', '备用金', '21120015', '211200142112001521120099');
        INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) VALUES ('003', '003', '零钱', '21120099');
        INSERT INTO QTShop (ShopNo, ShopCode, ShopName) VALUES ('1', '1', '一店'), ('2', '2', '二店');
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, StopFlag) VALUES ('G1', 'G1', '扳手', 0);
    )");
    // A note's quantity and amount are written both on the header and on its single detail line,
    // so either source gives the same totals.
    struct Note {
        const char* no;
        const char* date;
        int type; // 1 delivery, 2 return receipt
        double qty, amount;
        int check, red;
    } notes[] = {
        {"CK1", "2024-03-01 09:00", 1, 10, 100, 1, 0},  // delivery
        {"CK2", "2024-03-31 23:59", 2, 2, 30, 1, 0},    // return receipt
        {"CK3", "2024-03-10", 1, 5, 50, 1, 0},          // reversed by CK4
        {"CK4", "2024-03-12", 1, -5, -50, 1, 1},        // its red copy
        {"CK5", "2024-03-15", 1, 7, 70, 0, 0},          // unaudited
        {"CK6", "2024-04-01", 1, 9, 90, 1, 0},          // outside the period
    };
    // CK3 and its red copy CK4 cancel to zero. CK5 is unaudited and CK6 falls outside the period,
    // so only CK1 (10, 100) and the return CK2 (2, 30) move the figures.
    for (const Note& n : notes) {
        Db().exec("INSERT INTO CKXSCheck (OrderNo, OrderDate, InOutTypeNo, Amount, CheckFlag, RedFlag) "
                  "VALUES (?, CAST(? AS timestamp), ?, ?, ?, ?)",
                  {n.no, n.date, n.type, n.amount, n.check, n.red});
        Db().exec("INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Amount) VALUES (?, 1, 'G1', ?, ?)",
                  {n.no, n.qty, n.amount});
    }
    // The account is stored in RePayType, and the settlement amount is Amount less TAdjustAmount.
    struct Receipt {
        const char* no;
        const char* date;
        int payType;
        const char* account;
        double amount, adjust;
        int check;
    } receipts[] = {
        {"SK1", "2024-03-02", 1, "001", 100, 10, 1}, // cash 90 after its adjustment
        {"SK2", "2024-03-03", 2, "002", 60, 0, 1},   // bank, advance
        {"SK3", "2024-03-04", 5, "003", 5, 0, 1},    // below 现金
        {"SK4", "2024-03-05", 3, "001", 40, 0, 1},   // advance against payable: no money moves
        {"SK5", "2024-03-06", 2, "002", -60, 0, 1},  // red copy of SK2
        {"SK6", "2024-03-07", 2, "001", 33, 0, 0},   // unaudited
        {"SK7", "2024-02-29", 2, "001", 44, 0, 1},   // outside
    };
    // Cash comes to 95: SK1 gives 100-10=90, and SK3 adds 5 because its account sits below cash.
    // Bank nets to 0 because SK5 reverses SK2. SK4 moves no money, SK6 is unaudited and SK7 is
    // outside the period.
    for (const Receipt& r : receipts)
        Db().exec("INSERT INTO XSReceive (OrderNo, OrderDate, PayType, RePayType, Amount, TAdjustAmount, CheckFlag) "
                  "VALUES (?, CAST(? AS timestamp), ?, ?, ?, ?, ?)",
                  {r.no, r.date, r.payType, r.account, r.amount, r.adjust, r.check});

    // An empty shop argument counts every shop, which is why ShopQty is 2.
    DbResult q = Db().select("SELECT * FROM Operations('2024-03-01', '2024-03-31', '')");
    ASSERT_TRUE(q.next());
    // The Q fields stay 0 because this fixture has no retail data. HSaleAmount is 100-30=70, so
    // the return is taken off the sales amount. HSaleQty is 10, with the reversed pair netting
    // out.
    const std::pair<const char*, double> expected[] = {
        {"ShopQty", 2},       {"QSaleQty", 0},     {"QSaleAmount", 0},  {"QSaleOutQty", 0},    {"QCashAmount", 0},
        {"QCardAmount", 0},   {"QBankCardAmount", 0}, {"QOrtherAmount", 0}, {"HSaleQty", 10}, {"HSaleOutQty", 2},
        {"HSaleAmount", 70},  {"HCashAmount", 95}, {"HBankCardAmount", 0}};
    for (const auto& [field, value] : expected)
        EXPECT_DOUBLE_EQ(q.value(field).toDouble(), value) << field;
    // Operations returns exactly one row per call.
    EXPECT_FALSE(q.next());
    // One shop; nothing moved: one row of zeros.
    q = Db().select("SELECT * FROM Operations('2023-01-01', '2023-01-31', '2')");
    // Naming shop 2 restricts the count to that shop, and a period with no documents still gives
    // one row, not an empty result.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value("ShopQty").toInt(), 1);
    for (const char* f : {"HSaleQty", "HSaleOutQty", "HSaleAmount", "HCashAmount", "HBankCardAmount"})
        EXPECT_EQ(q.value(f).toDouble(), 0) << f;

    // The summary's rows: the eight retail rows only with the front desk.
    const QList<ListRow> sales = desk::SalesSummary(QDate(2024, 3, 1), QDate(2024, 3, 31), false);
    // Quantities carry a unit suffix and amounts are printed as whole numbers with no unit.
    EXPECT_EQ(sales, (QList<ListRow>{{"销售总件数为：", "10件", ""}, {"销售退货件数为：", "2件", ""},
                                     {"销售总金额为：", "70", ""}, {"销售现金收款金额为：", "95", ""},
                                     {"销售银行卡收款金额为：", "0", ""}}));
    // With the front desk flag set, the summary adds eight rows before the same five. The first of
    // these is the shop count.
    const QList<ListRow> all = desk::SalesSummary(QDate(2024, 3, 1), QDate(2024, 3, 31), true);
    ASSERT_EQ(all.size(), 13);
    EXPECT_EQ(all[0], (ListRow{"一共有零售店：", "2家", ""}));
    // The last five rows match the non-front-desk summary exactly, so the front desk only prepends
    // rows.
    EXPECT_EQ(all.mid(8), sales);
}

TEST_F(DeskRules, StockAlarmsAreCountedAndEveryDocumentTableHasItsDateIndex)
{
    // With no goods, each alarm returns an empty ListRow rather than a zero-count row.
    EXPECT_EQ(desk::StockAlarm(true), ListRow{});
    EXPECT_EQ(desk::StockAlarm(false), ListRow{});
    // G1 (20 below 50) and G2 (no stock, below 5) are short. G3 (4 above 3) and Gx (6 above 5) are
    // over. Gx is not short, since 6 is not below 5, so each alarm counts 2.
    Db().execScript(R"(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', 'W1', '一号仓', 0);
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, StopFlag, MinStorage, MaxStorage) VALUES
            ('G1', 'G1', '扳手', 0, 50, 0), ('G2', 'G2', '钳子', 0, 5, 0), ('G3', 'G3', '锤子', 0, 0, 3),
            ('Gx', 'G4', '锯子', 0, 5, 5);
        -- Keys compare without case: the stock of Gx is written in other letters.
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity) VALUES ('S1', 'G1', 20), ('S1', 'G3', 4), ('s1', 'GX', 6);
    )");
    // The shortage key is lowercase and the overstock key is capitalised. Both are compared
    // exactly.
    EXPECT_EQ(desk::StockAlarm(true), (ListRow{"短缺商品", "(2)个", "lack"}));
    EXPECT_EQ(desk::StockAlarm(false), (ListRow{"积压商品", "(2)个", "Over"}));

    // Each table behind the document view's rows has an index led by OrderDate.
    const QStringList missing = Db()
        .scalar(R"(SELECT string_agg(c.relname, ', ' ORDER BY c.relname) FROM pg_rewrite r
                   JOIN pg_depend d ON d.classid = 'pg_rewrite'::regclass AND d.objid = r.oid
                                   AND d.refclassid = 'pg_class'::regclass
                   JOIN pg_class c ON c.oid = d.refobjid AND c.relkind = 'r'
                   WHERE r.ev_class = 'v_jxcorderrow'::regclass
                     AND EXISTS (SELECT 1 FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attname = 'orderdate')
                     AND NOT EXISTS (SELECT 1 FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid
                                                                    AND a.attnum = i.indkey[0]
                                     WHERE i.indrelid = c.oid AND a.attname = 'orderdate'))")
        .toString()
        .split(", ", Qt::SkipEmptyParts);
    // The catalogue query follows the view's rewrite rule to each base table it depends on. It
    // reports those with an orderdate column but no index whose first key column is orderdate. An
    // empty result means all are covered.
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    // This counts the tables found at all. It guards against the check above passing emptily if
    // the view name or join no longer matched anything.
    const int tables = Db().scalar(R"(SELECT count(DISTINCT d.refobjid) FROM pg_rewrite r
                                      JOIN pg_depend d ON d.objid = r.oid AND d.classid = 'pg_rewrite'::regclass
                                      JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attname = 'orderdate'
                                      WHERE r.ev_class = 'v_jxcorderrow'::regclass)")
                           .toInt();
    // At least 11 dated tables must be found behind the view for the index check to mean anything.
    EXPECT_GE(tables, 11);
}

// ---- the window ------------------------------------------------------------------------

class DeskWindow : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // Writes this setting to the ini file before each window test, so every test starts from
        // the same stored value.
        writeIni("MainForm", "MainShowFlag", "False");
    }
    // frmMainDock is a global guarded pointer. This returns null when no desktop exists or when
    // the widget is not a TfrmMainDock.
    static TfrmMainDock* desk() { return qobject_cast<TfrmMainDock*>(frmMainDock.data()); }
    // Counts visible root windows with the given object name anywhere in the application. Tests
    // use it to check that a second click reuses a window instead of opening another.
    static int openCount(const char* form)
    {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += w->objectName() == form && qobject_cast<TfrmRoot*>(w) && !w->isHidden();
        return n;
    }
    // Returns the first top-level row whose caption matches, or null. The callers pass the result
    // straight to click handlers.
    static QTreeWidgetItem* rowNamed(QTreeWidget* l, const QString& caption)
    {
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            if (l->topLevelItem(i)->text(0) == caption)
                return l->topLevelItem(i);
        return nullptr;
    }
};

TEST_F(DeskWindow, OpensAtTheFirstShowingOnTheLastFifteenDaysAndFromItsItem)
{
    // The memo is bound to the current user's number, so it belongs to whoever the fixture logged
    // in as.
    fillDocuments();
    Db().exec("INSERT INTO FZMemory (FZMemoryNo, Operator, OperatorNo, MemoryDate, ExcutDate, MemoryContent) "
              "VALUES ('M1', '系统管理员', ?, current_date, '2030-01-02', '对账')", {Ctx.CurUserNo});
    TfrmMain main;
    // Showing the main window the way the program does is what opens the desktop, alongside the
    // guide form.
    showAsTheProgramDoes(main);
    TfrmMainDock* d = desk();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(children(main), QStringList({"frmGuidForm", "frmMainDock"}));
    EXPECT_EQ(d->windowTitle(), "简易桌面");
    const QDate today = serverToday();
    // Both date pairs, the lists' range and the chart's range, start fifteen days back from the
    // server's today.
    for (DateBox* b : {d->dtBeginDate, d->dtSBeginDate})
        EXPECT_EQ(b->text(), today.addDays(-15).toString("yyyy-MM-dd"));
    for (DateBox* b : {d->dtEndDate, d->dtSEndDate})
        EXPECT_EQ(b->text(), today.toString("yyyy-MM-dd"));
    EXPECT_EQ(captions(d->cxListView9), (QStringList{"进货订单", "销售订单", "销售发货出库单"}));
    EXPECT_EQ(rowsOf(d->cxListView3), (QList<ListRow>{{"2030-01-02", "对账", "M1"}}));
    // fillDocuments adds no goods, so there is no alarm. With no bulletin or card either, this
    // list stays empty.
    EXPECT_TRUE(d->cxListView2->topLevelItemCount() == 0); // no alarms, bulletins or birthdays
    // The administrator sees the summary (five sales rows, no front desk)
    // and the chart.
    EXPECT_EQ(d->cxListView5->topLevelItemCount(), 5);
    // The default user here has both rights and no front desk, so the summary has five rows and
    // the chart is shown.
    EXPECT_FALSE(d->lgChart->isHidden());

    // Its item brings the one desktop forward, and opens it again once closed.
    main.ClickMainMenuItem("N51");
    // A second click with the desktop open only brings it forward, so there is still one.
    EXPECT_EQ(children(main).count("frmMainDock"), 1);
    d->Close();
    // Close deletes the desktop later through the event loop. QTRY_VERIFY keeps processing events
    // until the global pointer clears.
    QTRY_VERIFY(!frmMainDock);
    main.ClickMainMenuItem("N51");
    EXPECT_EQ(children(main).count("frmMainDock"), 1);
    // The reopened desktop is the active MDI subwindow, and it refills its lists from the
    // database.
    auto* again = qobject_cast<TfrmMainDock*>(main.mdiArea()->activeSubWindow()->widget());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(captions(again->cxListView9), (QStringList{"进货订单", "销售订单", "销售发货出库单"}));
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();
}

TEST_F(DeskWindow, SummaryAndChartFollowTheRightsAndTheFrontDesk)
{
    fillDocuments();
    // The summary rows follow the SeeShopMoney right and the front desk flag: 5 rows without the
    // front desk, 13 with it, and none without the right. The chart follows only SeeMonthMoney.
    struct Case {
        QStringList rights;
        bool pos;
        int summaryRows;
        bool chart;
    } cases[] = {
        {{"SeeShopMoney", "SeeMonthMoney"}, false, 5, true},
        {{"SeeShopMoney"}, true, 13, false},
        {{"SeeMonthMoney"}, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights.join(",").toStdString() + (c.pos ? " pos" : ""));
        // Rights and the clerk are removed before each case, so loginClerk can insert them again
        // without duplicates.
        Db().exec("DELETE FROM XTOPRight");
        Db().exec("DELETE FROM JBUser WHERE UserNo = '103'");
        loginClerk(c.rights);
        // PosFlag is global. It is put back to false after the loop so later tests see the
        // default.
        Ctx.PosFlag = c.pos;
        // Created directly from the catalogue, the desktop has no main window and is deleted by
        // the test at the end of each case.
        auto* d = qobject_cast<TfrmMainDock*>(WindowCatalogue::create("frmMainDock"));
        ASSERT_NE(d, nullptr);
        d->show();
        EXPECT_EQ(d->cxListView5->topLevelItemCount(), c.summaryRows);
        EXPECT_EQ(d->lgChart->isHidden(), !c.chart);
        EXPECT_EQ(captions(d->cxListView9), (QStringList{"进货订单", "销售订单", "销售发货出库单"})); // always
        if (c.chart) {
            // One red line of the days in order, the unaudited delivery included.
            QChart* chart = d->dbChartLine->chart();
            ASSERT_EQ(chart->series().size(), 1);
            auto* line = qobject_cast<QLineSeries*>(chart->series().first());
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->pen().color(), QColor(Qt::red));
            EXPECT_EQ(line->pen().width(), 2);
            EXPECT_TRUE(line->pointLabelsVisible());
            const QDate today = serverToday();
            auto* days = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
            ASSERT_NE(days, nullptr);
            // Only days that have deliveries become categories. Empty days in between get no
            // point.
            EXPECT_EQ(days->categories(), (QStringList{today.addDays(-5).toString("yyyy-MM-dd"),
                                                       today.addDays(-2).toString("yyyy-MM-dd")}));
            ASSERT_EQ(line->count(), 2);
            EXPECT_EQ(line->at(0).y(), 40);
            EXPECT_EQ(line->at(1).y(), 120);
            // The amounts' axis: 0 to 150 by 50, whole numbers.
            auto* amounts = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
            ASSERT_NE(amounts, nullptr);
            // The axis runs from 0 to 150 with 4 ticks, so labels fall every 50 and the 120 peak
            // is covered.
            EXPECT_EQ((QList<double>{amounts->min(), amounts->max(), double(amounts->tickCount())}),
                      (QList<double>{0, 150, 4}));
            EXPECT_EQ(amounts->labelFormat(), "%.0f");
            // Rebuilt on each query, over the days chosen.
            typeInto(d->dtSBeginDate, today.addDays(-3).toString("yyyy-MM-dd"));
            click(d->btSQuery);
            // The line pointer taken before the query is still read here. So the query refills the
            // same series, and the chart keeps a single series.
            EXPECT_EQ(chart->series().size(), 1);
            EXPECT_EQ(line->count(), 1);
            EXPECT_EQ(qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0))->categories(),
                      QStringList{today.addDays(-2).toString("yyyy-MM-dd")});
        }
        // Deleting each case's desktop keeps earlier ones from counting in later checks.
        delete d;
    }
    Ctx.PosFlag = false;
}

TEST_F(DeskWindow, RowsOpenTheirWindowsOwnedByTheDesktop)
{
    fillDocuments();
    // G1 now has a minimum of 50 and no stock, which raises the shortage row. A1 falls in range
    // and A2 does not. The first memo's key has a quote, to check that the key is bound rather
    // than pasted into SQL.
    Db().execScript(R"(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', 'W1', '一号仓', 0);
        UPDATE JBGoods SET MinStorage = 50 WHERE GoodsCode = 'G1';
        INSERT INTO FZMemory (FZMemoryNo, Operator, OperatorNo, MemoryDate, ExcutDate, MemoryContent) VALUES
            ('M''1', '系统管理员', '001', current_date, '2030-01-02', '对账'),
            ('M2', '系统管理员', '001', current_date, '2030-01-03', '另一条');
        INSERT INTO FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheSubject) VALUES ('A1', current_date, '李四', '放假'),
            ('A2', current_date - 30, '李四', '旧闻');
    )");
    TfrmMain main;
    showAsTheProgramDoes(main);
    TfrmMainDock* d = desk();
    ASSERT_NE(d, nullptr);
    // The shortage row comes before the bulletin row.
    EXPECT_EQ(captions(d->cxListView2), (QStringList{"短缺商品", "李四"}));

    // The pending row twice: one summary, every unaudited purchase order
    // whatever the desktop's range (JH9 and JH10 lie outside it).
    for (int i = 0; i < 2; ++i) {
        // Clicking the same pending row twice must reuse one summary window.
        d->PendingClick(rowNamed(d->cxListView9, "进货订单"));
        // Flushes deferred deletions between clicks, so a window the first click scheduled for
        // deletion does not count as open.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(openCount("frmQryAllOrderMsg"), 1);
    // The summary is the last window the desktop has recorded as opened.
    auto* summary = qobject_cast<TfrmRootReport*>(d->openedWindows().value(d->openedWindows().size() - 1));
    ASSERT_NE(summary, nullptr);
    QStringList numbers;
    for (int r = 0; r < summary->dtsReport->recordCount(); ++r)
        numbers << summary->dtsReport->valueAt(r, summary->dtsReport->fieldIndex("OrderNo")).toString();
    numbers.sort();
    // The summary ignores the desktop's dates. It lists every unaudited purchase order, including
    // JH9 and JH10 outside the range and JH7 with a NULL flag. Only the audited JH8 is missing.
    EXPECT_EQ(numbers, (QStringList{"JH1", "JH10", "JH2", "JH3", "JH4", "JH5", "JH6", "JH7", "JH9"}));
    // The global hand-off string must be empty once the summary has used it, or the next window
    // would pick it up.
    EXPECT_TRUE(Ctx.PassedQueryStr.isEmpty());

    // The shortage row restores its report, open and minimised from the menu.
    QWidget* lack = WindowCatalogue::open("frmQryCKGoodsLack", &main);
    ASSERT_NE(lack, nullptr);
    QMdiSubWindow* frame = nullptr;
    for (QMdiSubWindow* s : main.mdiArea()->subWindowList())
        if (s->widget() == lack)
            frame = s;
    ASSERT_NE(frame, nullptr);
    frame->showMinimized();
    // The shortage row finds the already open report and restores it from minimised. It does not
    // open a second one.
    d->NoticeClick(rowNamed(d->cxListView2, "短缺商品"));
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_EQ(main.mdiArea()->activeSubWindow(), frame);
    EXPECT_EQ(openCount("frmQryCKGoodsLack"), 1);

    // Bulletin and memo rows open their lists on the one row, and nothing is
    // left handed over.
    auto keysOf = [&](const char* form, const char* key) {
        QStringList keys;
        for (QWidget* w : d->openedWindows())
            if (auto* list = qobject_cast<TfrmRootBaseInfo*>(w); list && list->objectName() == form)
                for (int r = 0; r < list->dtsBaseData->recordCount(); ++r)
                    keys << list->dtsBaseData->valueAt(r, list->dtsBaseData->fieldIndex(key)).toString();
        return keys;
    };
    // The bulletin row opens the bulletin list filtered to A1 alone, not to every bulletin.
    d->NoticeClick(rowNamed(d->cxListView2, "李四"));
    EXPECT_EQ(keysOf("frmAfficheInfo", "AfficheNo"), QStringList{"A1"});
    // The first memo row opens the memo list on that memo only. Its quoted key comes back intact.
    d->MemoClick(d->cxListView3->topLevelItem(0));
    EXPECT_EQ(keysOf("frmFZMemory", "FZMemoryNo"), QStringList{"M'1"});
    EXPECT_TRUE(Ctx.PassedQueryStr.isEmpty());
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();

    // Closing the desktop closes the summary it made, not the report it restored.
    QPointer<QWidget> made = summary;
    // The desktop closes only the windows it opened itself. The report that was already open
    // stays.
    d->Close();
    // The summary is deleted later through the event loop, so the guarded pointer is polled until
    // it clears.
    QTRY_VERIFY(!made);
    EXPECT_EQ(openCount("frmQryCKGoodsLack"), 1);
}

// The overstock is counted on a second session of the desktop: the same
// rows, the shared connection's own count inside a transaction, and the
// session gone with the desktop.
TEST_F(DeskWindow, BothStockAlarmsInsideATransactionTooAndNoSessionLeftBehind)
{
    // X1 is short (no stock, minimum 50) and X2 is over (4 above a maximum of 3). So each alarm
    // counts 1.
    Db().execScript(R"(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', 'W1', '一号仓', 0);
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, StopFlag, MinStorage, MaxStorage) VALUES
            ('X1', 'X1', '扳手', 0, 50, 0), ('X2', 'X2', '锤子', 0, 0, 3);
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity) VALUES ('S1', 'X2', 4);
    )");
    // Counts the server backends on this database, which shows whether the desktop opened or
    // released its second connection.
    const QString sessions = "SELECT count(*) FROM pg_stat_activity WHERE datname = current_database()";
    const int before = Db().scalar(sessions).toInt();
    const QList<ListRow> alarms{{"短缺商品", "(1)个", "lack"}, {"积压商品", "(1)个", "Over"}};
    auto* d = qobject_cast<TfrmMainDock*>(WindowCatalogue::create("frmMainDock"));
    ASSERT_NE(d, nullptr);
    d->show();
    EXPECT_EQ(rowsOf(d->cxListView2), alarms);

    // The transaction is opened on the shared connection, so these changes are uncommitted when
    // the desktop queries.
    Db().begin();
    Db().execScript("UPDATE CKCurrStore SET Quantity = 2 WHERE GoodsNo = 'X2';"
                    "INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity) VALUES ('S1', 'X1', 60);");
    // Both alarms go away: X2 is at 2 and X1 at 60. The desktop's refresh therefore sees the
    // shared connection's uncommitted rows.
    click(d->btQuery);
    EXPECT_EQ(rowsOf(d->cxListView2), QList<ListRow>{});
    Db().rollback();
    // After the rollback the original stock is back, and so are both alarms.
    click(d->btQuery);
    EXPECT_EQ(rowsOf(d->cxListView2), alarms);
    // Exactly one extra session exists while the desktop is open.
    EXPECT_EQ(Db().scalar(sessions).toInt(), before + 1);

    delete d;
    // The server ends the backend only some time after the connection closes, so the count is
    // polled until it drops back.
    QTRY_COMPARE(Db().scalar(sessions).toInt(), before);
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();
}

TEST_F(DeskWindow, AFailingPartLeavesTheOthersAndBadDatesKeepTheLists)
{
    fillDocuments();
    // The shortage alarm's stored query is replaced by one naming a table that does not exist, so
    // that part of the refresh throws.
    Db().execScript(R"(
        INSERT INTO FZAffiche (AfficheNo, AfficheDate, AfficheMan, AfficheSubject) VALUES ('A1', current_date, '李四', '放假');
        UPDATE XTSqlData SET DataSql = 'select GoodsNo from NoSuchTable where %s' WHERE DataNo = 'SQLQryCKGoodsLack';
    )");
    int handled = 0;
    // The handler counts exceptions passed to the application instead of letting them reach a
    // dialog.
    SetAppExceptionHandler([&](std::exception_ptr) { ++handled; });
    auto* d = qobject_cast<TfrmMainDock*>(WindowCatalogue::create("frmMainDock"));
    ASSERT_NE(d, nullptr);
    d->show();
    // The failed shortage query is reported once. The bulletin, pending list and summary below are
    // still filled.
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(captions(d->cxListView2), QStringList{"李四"});
    EXPECT_EQ(captions(d->cxListView9), (QStringList{"进货订单", "销售订单", "销售发货出库单"}));
    EXPECT_EQ(d->cxListView5->topLevelItemCount(), 5);
    // Clears the handler so later tests get the default reporting.
    SetAppExceptionHandler(nullptr);

    // A blank date: the message; a text that is no date: the box's sentence,
    // the box keeping its text and the focus. The lists and chart stay.
    auto* line = qobject_cast<QLineSeries*>(d->dbChartLine->chart()->series().value(0));
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->count(), 2);
    // Each case types bad text into one date box and presses the query button that reads that box.
    // The expected message is given as it should appear.
    struct Case {
        DateBox* box;
        QPushButton* button;
        const char* text;
        const char* said;
    } cases[] = {{d->dtBeginDate, d->btQuery, "", "请选择开始日期和结束日期！"},
                 {d->dtEndDate, d->btQuery, "2024-02-30",
                  "结束时间：“2024-02-30”不是有效的日期，请按 年-月-日 输入，或按 Esc 恢复原来的日期。"},
                 {d->dtSBeginDate, d->btSQuery, "2024-13",
                  "开始时间：“2024-13”不是有效的日期，请按 年-月-日 输入，或按 Esc 恢复原来的日期。"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Prompts are cleared before each case, so a message left from an earlier one cannot
        // match.
        prompts->clear();
        const QString kept = c.box->text();
        typeInto(c.box, c.text);
        click(c.button);
        // Exactly one message appears, and neither the lists nor the chart change.
        EXPECT_EQ(prompts->texts(), QStringList{c.said});
        EXPECT_EQ(captions(d->cxListView9), (QStringList{"进货订单", "销售订单", "销售发货出库单"}));
        EXPECT_EQ(line->count(), 2);
        // For text that is not a date, the box keeps the typed text and the focus, and Escape
        // restores the earlier date. A blank box is retyped instead.
        if (*c.text) {
            if (c.box == d->dtEndDate)
                screenShot(d, "desk-date-refused-CH");
            EXPECT_TRUE(c.box->hasFocus());
            EXPECT_EQ(c.box->findChild<QLineEdit*>()->text(), c.text);
            pressKey(c.box, Qt::Key_Escape); // the date comes back
        } else {
            typeInto(c.box, kept);
        }
        EXPECT_EQ(c.box->text(), kept);
    }
    // Mended, the query runs on the dates typed.
    prompts->clear();
    const QDate today = serverToday();
    // The date is typed without zero padding and is still accepted, so the query runs from d0-3
    // and leaves one point.
    typeInto(d->dtSBeginDate, today.addDays(-3).toString("yyyy-M-d"));
    click(d->btSQuery);
    EXPECT_EQ(line->count(), 1);
    EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();
    // A group closed stays away until the desktop opens again.
    click(d->findChild<QToolButton*>("lgChartClose"));
    EXPECT_TRUE(d->lgChart->isHidden());
    delete d;
    d = qobject_cast<TfrmMainDock*>(WindowCatalogue::create("frmMainDock"));
    d->show();
    // A new desktop shows the group again, so closing it is not remembered.
    EXPECT_FALSE(d->lgChart->isHidden());
    delete d;
}

// One unaudited document of every kind, dated today: the desktop lists each
// kind once under its caption in either build, and a click on a row opens
// the document list on that kind's document alone.
TEST_F(DeskWindow, EveryKindOfDocumentWaitingForAuditIsListedAndOpens)
{
    // Each document has a number of the form n- followed by its kind, and leaves its audit flag at
    // the column default. Stores, goods and a department are added only where a document needs
    // them.
    Db().execScript(R"(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', 'W1', '一号仓', 0), ('S2', 'W2', '二号仓', 0);
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, StopFlag) VALUES ('1111000001', 'G1', '扳手', 0);
        INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) VALUES
            ('D1', '01', '车间', '0', '01');
        INSERT INTO JHOrder (OrderNo, OrderDate) VALUES ('n-JHOrder', current_date);
        INSERT INTO JHReOrder (OrderNo, OrderDate) VALUES ('n-JHReOrder', current_date);
        INSERT INTO XSOrder (OrderNo, OrderDate) VALUES ('n-XSOrder', current_date);
        INSERT INTO XSReOrder (OrderNo, OrderDate) VALUES ('n-XSReOrder', current_date);
        INSERT INTO CKJHCheck (OrderNo, OrderDate, InOutTypeNo) VALUES
            ('n-CKJHCheck', current_date, 1), ('n-CKJHCheckRe', current_date, 2);
        INSERT INTO CKXSCheck (OrderNo, OrderDate, InOutTypeNo) VALUES
            ('n-CKXSCheck', current_date, 1), ('n-CKXSCheckRe', current_date, 2);
        INSERT INTO JHExpense (OrderNo, OrderDate) VALUES ('n-JHExpense', current_date);
        INSERT INTO JHPay (OrderNo, OrderDate) VALUES ('n-JHPay', current_date);
        INSERT INTO XSExpense (OrderNo, OrderDate) VALUES ('n-XSExpense', current_date);
        INSERT INTO XSReceive (OrderNo, OrderDate) VALUES ('n-XSReceive', current_date);
        INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo) VALUES ('n-CKInitStore', current_date, 'S1');
        INSERT INTO CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo) VALUES ('n-CKMove', current_date, 'S1', 'S2');
        INSERT INTO CKOtherInOut (OrderNo, OrderDate, InOutFlag, StoreNo) VALUES ('n-CKOtherInOut', current_date, 0, 'S1');
        INSERT INTO CKCombine (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity) VALUES ('n-CKCombine', current_date, 'S1', '1111000001', 1);
        INSERT INTO CKDepart (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity) VALUES ('n-CKDepart', current_date, 'S1', '1111000001', 1);
        INSERT INTO CKLose (OrderNo, OrderDate, StoreNo) VALUES ('n-CKLose', current_date, 'S1');
        INSERT INTO CKCheck (OrderNo, OrderDate, StoreNo) VALUES ('n-CKCheck', current_date, 'S1');
        INSERT INTO CKWholeCheck (OrderNo, OrderDate, StoreNo) VALUES ('n-CKWholeCheck', current_date, 'S1');
        INSERT INTO CKSaveCheck (OrderNo, OrderDate, StoreNo, WholeOrderNo) VALUES
            ('n-CKSaveCheck', current_date, 'S1', 'n-CKWholeCheck');
        INSERT INTO CWExpense (OrderNo, OrderDate) VALUES ('n-CWExpense', current_date);
        INSERT INTO CWInCome (OrderNo, OrderDate) VALUES ('n-CWInCome', current_date);
        INSERT INTO CWBank (OrderNo, OrderDate) VALUES ('n-CWBank', current_date);
        INSERT INTO SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, FinishDate) VALUES
            ('n-SCMPlan', current_date, '1111000001', 1, current_date);
        INSERT INTO SCManuOrder (OrderNo, OrderDate, GoodsNo, Quantity) VALUES ('n-SCManuOrder', current_date, '1111000001', 1);
        INSERT INTO SCTakeMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo) VALUES
            ('n-SCTakeMaterial', current_date, 'S1', 'D1');
        INSERT INTO SCReturnMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo) VALUES
            ('n-SCReturnMaterial', current_date, 'S1', 'D1');
        INSERT INTO SCInStoreOrder (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity) VALUES
            ('n-SCInStoreOrder', current_date, 'S1', '1111000001', 1);
        INSERT INTO CKAdjustPc (OrderNo, OrderDate) VALUES ('n-CKAdjustPc', current_date);
    )");
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        // The build language is global and decides which caption column the desktop shows. It is
        // put back to Chinese after the loop.
        Build::setEnglish(english);
        QList<ListRow> kinds;
        // Expected rows are built from the kinds table itself, in SerialNo order, with a count of
        // one each. This ties the desktop's order and captions to that table.
        for (DbResult q = Db().select(english ? "SELECT CaptionE, OrderKind FROM XTOrderKind ORDER BY SerialNo"
                                              : "SELECT Caption, OrderKind FROM XTOrderKind ORDER BY SerialNo");
             q.next();)
            kinds.append({q.value(0).toString(), tx("(1)张", "(1) pcs"), q.value(1).toString()});
        // Thirty kinds are expected, and the fixture inserts one document for each.
        ASSERT_EQ(kinds.size(), 30);
        TfrmMain main;
        showAsTheProgramDoes(main);
        TfrmMainDock* d = desk();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(rowsOf(d->cxListView9), kinds);
        for (int i = 0; i < d->cxListView9->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = d->cxListView9->topLevelItem(i);
            const QString kind = item->text(2);
            SCOPED_TRACE(kind.toStdString());
            // The desktop is brought forward before each click, because the list opened by the
            // previous click takes the focus.
            switchTo(d);
            clickItem(d->cxListView9, item);
            // The newest window the desktop opened is taken as the document list for this click.
            auto* list = qobject_cast<TfrmRootReport*>(d->openedWindows().value(d->openedWindows().size() - 1));
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(list->dtsReport->active());
            ASSERT_EQ(list->dtsReport->recordCount(), 1);
            // The list holds only the clicked kind's document, and its type column and type filter
            // both show the row's caption.
            EXPECT_EQ(list->dtsReport->value("OrderNo").toString(), "n-" + kind);
            EXPECT_EQ(list->dtsReport->value("OrderType").toString(), item->text(0));
            EXPECT_EQ(qobject_cast<QComboBox*>(list->control("suicmbOrderType"))->currentText(), item->text(0));
        }
        // All thirty clicks reused the same document list window.
        EXPECT_EQ(openCount("frmQryAllOrderMsg"), 1);
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("; ").toStdString();
    }
    Build::setEnglish(false);
}

TEST_F(DeskWindow, EnglishTexts)
{
    // Switched before fillDocuments and before the desktop is created, so every text is built in
    // English.
    Build::setEnglish(true);
    fillDocuments();
    auto* d = qobject_cast<TfrmMainDock*>(WindowCatalogue::create("frmMainDock"));
    ASSERT_NE(d, nullptr);
    d->show();
    EXPECT_EQ(d->windowTitle(), "Simple Desktop");
    EXPECT_EQ(d->btQuery->text(), "Query");
    EXPECT_EQ(rowsOf(d->cxListView5).value(0).caption, "Sales quantity:");
    // 2024-02-30 has the right shape but is not a real date, so the box refuses it and keeps the
    // focus.
    typeInto(d->dtBeginDate, "2024-02-30");
    click(d->btQuery);
    EXPECT_EQ(prompts->texts(),
              QStringList{"Begin: \"2024-02-30\" is not a date. Type year-month-day, or press Esc to get the date back."});
    EXPECT_TRUE(d->dtBeginDate->hasFocus());
    screenShot(d, "desk-date-refused-EN");
    delete d;
    Build::setEnglish(false);
}

// The cash-and-bank ledger pair: each account from its opening row through
// the month's movements of every kind in a fixed order with its running
// balance, the account filter, the total against the detail and the books,
// drill-down by movement type in both builds.
#include "tests/reports/finance/FinanceQueryTest.h"

namespace {
const QStringList kLedger{"AccSubjectCode", "Type", "OrderNo", "NowInAmount", "NowOutAmount", "EndAmount"};

// A movement type as the build shows it.
QString typeText(const QString& zh, bool english)
{
    static const QMap<QString, QString> en{{"期初结存", "Beginning Amount"}, {"采购付款", "Purchase payment"},
                                           {"销售收款", "Sales gathering"},  {"其他费用", "Other-expense"},
                                           {"其他收入", "Other-income"},     {"转帐支出", "Account drawing"},
                                           {"转帐收入", "Account saving"}};
    return english ? en.value(zh) : zh;
}
} // namespace

TEST_F(FinanceQueryTest, TheLedgerRunsEachAccountFromItsOpeningRow)
{
    // The fixture is what the postings leave: the books agree.
    ASSERT_TRUE(BooksBreaks(Db()).isEmpty()) << BooksBreaks(Db()).toStdString();
    auto* w = show("frmQryAccountDetail");
    query(w);
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
    // 零用金 did not move in February: its opening row only; 空帐户 holds
    // nothing and shows nothing. The reversed expense and its red copy
    // both stand; the unaudited one and March's do not.
    EXPECT_EQ(rows(w, kLedger), (QStringList{
                                    "8001|期初结存||||200",
                                    "9001|期初结存||||900",
                                    "9001|其他费用|FY02|0|300|600",
                                    "9001|其他费用|FY04|0|50|550",
                                    "9001|其他费用|FY05|0|-50|600",
                                    "9001|转帐支出|YH01|0|400|200",
                                    "9001|转帐收入|YH01|100|0|300",
                                    "9001|采购付款|FK01|0|280|20",
                                    "9002|期初结存||||5000",
                                    "9002|其他收入|SR01|45.6|0|5045.6",
                                    "9002|转帐收入|YH01|400|0|5445.6",
                                    "9002|转帐支出|YH01|0|100|5345.6",
                                    "9002|销售收款|SK01|200|0|5545.6",
                                }));
    // Up to today the last balance of each account is what it holds.
    query(w, "2024-02-01", QDate::currentDate().toString("yyyy-MM-dd"));
    QMap<QString, double> last;
    for (const QString& r : rows(w, {"AccSubjectNo", "EndAmount"}))
        last[r.section('|', 0, 0)] = r.section('|', 1).toDouble();
    DbResult q = Db().select("SELECT AccSubjectNo, Amount FROM JBAccountDetail WHERE Amount <> 0 OR BeginAmount <> 0");
    int accounts = 0;
    while (q.next()) {
        ++accounts;
        EXPECT_DOUBLE_EQ(last.value(q.value(0).toString(), -1), q.value(1).toDouble()) << q.value(0).toString().toStdString();
    }
    EXPECT_EQ(last.size(), accounts);
}

// The balance runs in the order the statement guarantees, whatever order
// the rows were stored in, and restarts with every account.
TEST_F(FinanceQueryTest, TheRunningBalanceRestartsWithEveryGroupAndOpeningRow)
{
    DataSet rows;
    rows.createDataSet({{"AccSubjectNo"}, {"Kind"}, {"NowInAmount", FieldType::Float},
                        {"NowOutAmount", FieldType::Float}, {"EndAmount", FieldType::Float}});
    const struct {
        const char* account;
        const char* kind;
        double in, out, end;
    } stored[] = {{"A", "CWInCome", 10, 0, 7},   // a group without its opening row starts from its own balance
                  {"A", "CWBankOut", 0, 3, 0},
                  {"A", "BEGIN", 0, 0, 100},     // a second opening row resets the balance
                  {"A", "JHPay", 0, 0.1, 0},
                  {"B", "BEGIN", 0, 0, 50},
                  {"B", "XSReceive", 0.2, 0, 0},
                  {"B", "CWExpense", 0, 0.1, 0}};
    for (const auto& s : stored) {
        rows.append();
        rows.setValue("AccSubjectNo", s.account);
        rows.setValue("Kind", s.kind);
        rows.setValue("NowInAmount", s.in);
        rows.setValue("NowOutAmount", s.out);
        rows.setValue("EndAmount", s.end);
        rows.post();
    }
    RunLedgerBalance(rows, AccountLedgerShape());
    QStringList ends;
    for (int r = 0; r < rows.recordCount(); ++r)
        ends << rows.valueAt(r, rows.fieldIndex("EndAmount")).toString();
    EXPECT_EQ(ends, (QStringList{"7", "4", "100", "99.9", "50", "50.2", "50.1"}));
}

TEST_F(FinanceQueryTest, TheAccountFilterNarrowsTheLedger)
{
    const struct {
        const char* code;
        const char* name;
        QStringList accounts;
    } cases[] = {
        {"", "", {"8001", "9001", "9002"}},
        {"900", "", {"9001", "9002"}},   // the code contains the text
        {"", "建设银行", {"9002"}},        // the name is the name
        {"", "银行", {}},
        {"9001", "建设银行", {}},
        {" 8001 ", "", {"8001"}},         // blanks around a code do not count
    };
    for (const bool total : {false, true}) {
        auto* w = show(total ? "frmQryAccountTotal" : "frmQryAccountDetail");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(total ? "total " : "detail ") + c.code + "/" + c.name);
            typeEdit(w, "suiEdtAccountCode", c.code);
            typeEdit(w, "suiEdtAccSubjectName", c.name);
            query(w);
            QStringList accounts = column(w, "AccSubjectCode");
            accounts.removeDuplicates();
            EXPECT_EQ(accounts, c.accounts);
        }
        w->close();
    }
}

// The total holds, per account, the detail's opening, its sums and its
// last balance; its drill-down opens the detail on the row's account and
// the same dates.
TEST_F(FinanceQueryTest, TheTotalEqualsTheDetailsLastBalances)
{
    auto* total = show("frmQryAccountTotal");
    query(total);
    EXPECT_EQ(rows(total, {"AccSubjectcode", "BeginAmount", "NowInAmount", "NowOutAmount", "EndAmount"}),
              (QStringList{"8001|200|0|0|200", "9001|900|100|980|20", "9002|5000|645.6|100|5545.6"}));
    EXPECT_DOUBLE_EQ(total->dtsReport->sum("EndAmount"), 200 + 20 + 5545.6);
    auto* detail = show("frmQryAccountDetail");
    query(detail);
    for (int r = 0; r < total->dtsReport->recordCount(); ++r) {
        const QString no = total->dtsReport->valueAt(r, total->dtsReport->fieldIndex("AccSubjectNo")).toString();
        SCOPED_TRACE(no.toStdString());
        double in = 0, out = 0, opening = 0, end = 0;
        DataSet& d = *detail->dtsReport;
        for (int i = 0; i < d.recordCount(); ++i) {
            if (d.valueAt(i, d.fieldIndex("AccSubjectNo")).toString() != no)
                continue;
            if (d.valueAt(i, d.fieldIndex("Type")).toString() == "期初结存")
                opening = d.valueAt(i, d.fieldIndex("EndAmount")).toDouble();
            in += d.valueAt(i, d.fieldIndex("NowInAmount")).toDouble();
            out += d.valueAt(i, d.fieldIndex("NowOutAmount")).toDouble();
            end = d.valueAt(i, d.fieldIndex("EndAmount")).toDouble();
        }
        DataSet& t = *total->dtsReport;
        EXPECT_NEAR(t.valueAt(r, t.fieldIndex("BeginAmount")).toDouble(), opening, 1e-6);
        EXPECT_NEAR(t.valueAt(r, t.fieldIndex("NowInAmount")).toDouble(), in, 1e-6);
        EXPECT_NEAR(t.valueAt(r, t.fieldIndex("NowOutAmount")).toDouble(), out, 1e-6);
        EXPECT_NEAR(t.valueAt(r, t.fieldIndex("EndAmount")).toDouble(), end, 1e-6);
    }
    trigger(detail, "bQuit");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();

    // 建设银行's row opens its detail for February.
    doubleClickRow(total->dbgReport, 2);
    TfrmRootReport* opened = nullptr;
    for (QWidget* x : total->drilledWindows())
        opened = qobject_cast<TfrmRootReport*>(x);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->objectName(), "frmQryAccountDetail");
    EXPECT_EQ(opened->editText("dtBeginDate"), "2024-02-01");
    EXPECT_EQ(opened->editText("dtEndDate"), "2024-02-29");
    EXPECT_EQ(opened->editText("suiEdtAccountCode"), "9002");
    EXPECT_EQ(opened->editText("suiEdtAccSubjectName"), "建设银行");
    QStringList accounts = column(opened, "AccSubjectCode");
    accounts.removeDuplicates();
    EXPECT_EQ(accounts, QStringList{"9002"});
    EXPECT_EQ(column(opened, "EndAmount").last().toDouble(), 5545.6);
}

// A row of every movement kind shows its caption and opens its document,
// in either build; the opening row opens nothing.
TEST_F(FinanceQueryTest, EachMovementOpensItsDocument)
{
    const struct {
        const char* order;
        const char* kind;
        const char* type;
        const char* form;
    } kinds[] = {{"FY02", "CWExpense", "其他费用", "frmCWExpense"}, {"SR01", "CWInCome", "其他收入", "frmCWIncome"},
                 {"YH01", "CWBankOut", "转帐支出", "frmCWBank"},    {"YH01", "CWBankIn", "转帐收入", "frmCWBank"},
                 {"FK01", "JHPay", "采购付款", "frmJHPay"},         {"SK01", "XSReceive", "销售收款", "frmXSPay"}};
    // Every kind the ledger knows is in the table above.
    QStringList known, tabled;
    for (DbResult q = Db().select("SELECT MoveKind FROM XTLedgerKind WHERE Ledger = 'CW' AND MoveKind <> 'BEGIN' "
                                  "ORDER BY 1");
         q.next();)
        known << q.value(0).toString();
    for (const auto& k : kinds)
        tabled << k.kind;
    tabled.sort();
    EXPECT_EQ(known, tabled);
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        auto* w = show("frmQryAccountDetail");
        EXPECT_EQ(w->windowTitle(), tx("现金银行明细表", "Cash & Bank list"));
        query(w);
        screenShot(w, english ? "frmQryAccountDetail_en" : "frmQryAccountDetail_zh");
        DataSet& d = *w->dtsReport;
        QStringList types;
        for (int r = 0; r < d.recordCount(); ++r)
            types << d.valueAt(r, d.fieldIndex("Type")).toString();
        if (english)
            EXPECT_EQ(types.mid(0, 3), (QStringList{"Beginning Amount", "Beginning Amount", "Other-expense"}));
        // The opening row opens nothing.
        doubleClickRow(w->dbgReport, 1);
        EXPECT_TRUE(w->drilledWindows().isEmpty());
        for (const auto& k : kinds) {
            SCOPED_TRACE(std::string(k.type) + (english ? " EN" : ""));
            int row = -1;
            for (int r = 0; r < d.recordCount() && row < 0; ++r)
                if (d.valueAt(r, d.fieldIndex("OrderNo")).toString() == k.order
                    && d.valueAt(r, d.fieldIndex("Kind")).toString() == k.kind)
                    row = r;
            ASSERT_GE(row, 0);
            EXPECT_EQ(d.valueAt(row, d.fieldIndex("Type")).toString(), typeText(QString::fromUtf8(k.type), english));
            doubleClickRow(w->dbgReport, row);
            TfrmRootOrder* doc = openedDocument(k.form);
            ASSERT_NE(doc, nullptr);
            EXPECT_EQ(doc->dbOrderNo->text(), k.order);
        }
        w->close();
        settle();
    }
}

TEST_F(FinanceQueryTest, TheLedgerRefusesAPeriodWithoutDates)
{
    auto* w = show("frmQryAccountDetail");
    query(w);
    const int shown = w->dtsReport->recordCount();
    ASSERT_GT(shown, 0);
    query(w, "2024-02-31", "2024-02-29");
    EXPECT_EQ(lastShown(), "请选择开始日期和结束日期！");
    EXPECT_EQ(w->dtsReport->recordCount(), shown);
}

// Documents may carry an account's key in another case, letters beyond
// ASCII too, and a transfer's line its header's number so: each still
// counts for its account, in the detail and the total, and the numbers of
// one day sort whatever their case.
TEST_F(FinanceQueryTest, TheLedgerMatchesKeysWhateverTheirCase)
{
    Db().execScript(R"(
        INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount)
            VALUES ('É5', '7001', '外币户', '21120016', 100, 132);
        INSERT INTO CWExpense (OrderNo, OrderDate, RePayType, Amount, CheckFlag) VALUES
            ('FYÉ1', '2024-01-20', 'é5', 30, 1), ('SX5', '2024-02-25', 'é5', 8, 1);
        INSERT INTO CWInCome (OrderNo, OrderDate, RePayType, Amount, CheckFlag) VALUES
            ('SRÉ1', '2024-02-11', 'é5', 20, 1), ('sr5', '2024-02-25', 'É5', 5, 1);
        INSERT INTO CWBank (OrderNo, OrderDate, Amount, CheckFlag) VALUES ('YHÉ2', '2024-02-13', 50, 1);
        INSERT INTO CWBankDetail (OrderNo, SerialNo, OutRePayType, InRePayType, Amount) VALUES ('yhé2', 1, 'a2', 'é5', 50);
        INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, TAdjustAmount, RePayType, CheckFlag)
            VALUES ('FKÉ1', '2024-02-16', 'P1', 2, 15, 0, 'É5', 1);
        INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, TAdjustAmount, RePayType, CheckFlag)
            VALUES ('SKé1', '2024-02-21', 'K1', 1, 10, 0, 'é5', 1);
    )");
    auto* detail = accountDetail("7001");
    EXPECT_EQ(rows(detail, kLedger), (QStringList{
                                         "7001|期初结存||||70",
                                         "7001|其他收入|SRÉ1|20|0|90",
                                         "7001|转帐收入|YHÉ2|50|0|140",
                                         "7001|采购付款|FKÉ1|0|15|125",
                                         "7001|销售收款|SKé1|10|0|135",
                                         "7001|其他收入|sr5|5|0|140",
                                         "7001|其他费用|SX5|0|8|132",
                                     }));
    auto* total = show("frmQryAccountTotal");
    query(total);
    EXPECT_EQ(rows(total, {"AccSubjectcode", "BeginAmount", "NowInAmount", "NowOutAmount", "EndAmount"}),
              (QStringList{"7001|70|85|23|132", "8001|200|0|0|200", "9001|900|100|980|20", "9002|5000|645.6|150|5495.6"}));
}

// An account that held nothing before the period still opens with its
// opening row once it moves in it, in whatever case a document names it;
// its unaudited documents do not move it.
TEST_F(FinanceQueryTest, AnAccountThatHeldNothingOpensAtZeroWhenItMoves)
{
    Db().execScript(R"(
        INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount)
            VALUES ('Z1', '7002', '新帐户', '21120016', 0, 12);
        INSERT INTO CWInCome (OrderNo, OrderDate, RePayType, Amount, CheckFlag) VALUES
            ('SRZ1', '2024-02-10', 'z1', 12, 1), ('SRZ2', '2024-02-11', 'Z1', 5, 0);
    )");
    auto* detail = accountDetail("7002");
    EXPECT_EQ(rows(detail, kLedger), (QStringList{"7002|期初结存||||0", "7002|其他收入|SRZ1|12|0|12"}));
    // Every account: it stands in its place among the others.
    typeEdit(detail, "suiEdtAccountCode", "");
    query(detail);
    QStringList accounts = column(detail, "AccSubjectCode");
    accounts.removeDuplicates();
    EXPECT_EQ(accounts, (QStringList{"7002", "8001", "9001", "9002"}));
}

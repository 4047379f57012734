// The ledgers after a posting scenario of both sides through the postings
// the windows use: notes on account and settled at once, a return, bills
// of both directions on account and settled, and one payment or receipt of
// each type. Every closing balance equals the partner's open balance less
// its advance, and January's end is February's opening.
#include "LedgerTest.h"
#include "core/documents/OrderPosting.h"
#include "documents/payments/ExpenseRules.h"
#include "documents/payments/PayRules.h"
#include "platform/db/Connection.h"
#include "tests/support/PostingTable.h"
#include "stock/warehouse/StockNotePosting.h"
#include <tuple>

namespace {
// The helpers post documents for P9 or K9 the way the windows do. Each helper inserts an unaudited
// document and hands it to audit. audit posts the document in a transaction and marks it audited,
// and red posts a negated copy in the same way.
class LedgerPostings : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        // P9 and K9 start with PreAmount equal to their open balance, 25, so every balance the
        // test checks is 25 plus the scenario's movements. The 100 of G1 at cost 5 in store K1
        // gives the sales notes stock to draw from. Account A1 is the RePayType every helper
        // names.
        Db().execScript(R"(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice) VALUES ('G1', 'G1', '扳手', '把', 5);
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES ('K1', 'G1', 100, 5, 500);
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, PreAmount, NeedPay) VALUES ('P9', 'S9', '九号', 25, 25);
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, PreAmount, NeedRecive) VALUES ('K9', 'C9', '九号', 25, 25);
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, Amount)
                VALUES ('A1', '9001', '现金', '21120015', 5000);
        )");
    }

    // Posts the stored document no of table inside one transaction and marks
    // it audited, as the document frame does.
    template <class Post>
    static void audit(const QString& table, const QString& module, const QString& no, Post post)
    {
        // The book naming, the posting and the CheckFlag update run in this one transaction and
        // commit together.
        Transaction t(Db());
        // Named to the stock's book, as the frame names it.
        Db().exec("SELECT CKBookAs(?, ?)", {table, no});
        DataSet master, lines;
        // The stored document and its lines are read back as the frame would hold them, with lines
        // in SerialNo order.
        master.open(QString("SELECT * FROM %1 WHERE OrderNo = ?").arg(table), {no});
        lines.open(QString("SELECT * FROM %1Detail WHERE OrderNo = ? ORDER BY SerialNo").arg(table), {no});
        OrderPosting posting(module, master);
        post(posting, master, lines);
        // The document is marked audited only after post returns.
        Db().exec(QString("UPDATE %1 SET CheckFlag = 1 WHERE OrderNo = ?").arg(table), {no});
        t.commit();
    }

    // Reverses no in red as the document frame does: a negated copy redNo
    // (RedFlag 1) posted, the original marked reversed.
    template <class Post>
    static void red(const QString& table, const QString& module, const QString& no, const QString& redNo,
                    const QStringList& amounts, const QStringList& lineAmounts, Post post)
    {
        // Column names come from information_schema in table order. The name is lowered to match
        // how PostgreSQL stores unquoted identifiers.
        const auto columns = [](const QString& t) {
            QStringList c;
            DbResult q = Db().select("SELECT column_name FROM information_schema.columns WHERE table_name = lower(?) "
                                     "ORDER BY ordinal_position",
                                     {t});
            while (q.next())
                c << q.value(0).toString();
            return c;
        };
        // Builds an INSERT ... SELECT that copies every row of no in table t. OrderNo becomes the
        // bound redNo, RedFlag becomes 1 and CheckFlag becomes 0. Each column listed in negated
        // gets a minus sign, so an Amount of 40 is copied as -40. All other columns are copied as
        // they are.
        const auto copy = [&](const QString& t, const QStringList& negated) {
            QStringList from;
            const QStringList c = columns(t);
            for (const QString& name : c)
                from << (name.compare("OrderNo", Qt::CaseInsensitive) == 0 ? "CAST(? AS citext)"
                         : name.compare("RedFlag", Qt::CaseInsensitive) == 0 ? "1"
                         : name.compare("CheckFlag", Qt::CaseInsensitive) == 0 ? "0"
                         : negated.contains(name, Qt::CaseInsensitive) ? "-" + name
                                                                       : name);
            // The insert list and the select list follow the same column order, which keeps each
            // expression against its own column. redNo binds to the OrderNo placeholder and no
            // binds to the WHERE clause.
            Db().exec(QString("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE OrderNo = ?").arg(t, c.join(", "), from.join(", ")),
                      {redNo, no});
        };
        // The master copy goes in first, then its detail lines.
        copy(table, amounts);
        copy(table + "Detail", lineAmounts);
        // The original is flagged HasRed. The copy, inserted with CheckFlag 0, is then audited
        // like any other document.
        Db().exec(QString("UPDATE %1 SET HasRed = 1 WHERE OrderNo = ?").arg(table), {no});
        audit(table, module, redNo, post);
    }

    void note(bool sales, const QString& no, const QString& day, int type, double quantity, double amount, int collate)
    {
        const QString table = sales ? "CKXSCheck" : "CKJHCheck";
        // The note goes in unaudited (CheckFlag 0) so that audit does the posting. The partner is
        // K9 or P9, and the amount is the whole note's.
        Db().exec(QString("INSERT INTO %1 (OrderNo, OrderDate, %2, StoreNo, InOutTypeNo, Amount, CollateType, RePayType, "
                          "Operator, CheckFlag) VALUES (?, CAST(? AS timestamp), ?, 'K1', ?, ?, ?, 'A1', '李四', 0)")
                      .arg(table, sales ? "ClientNo" : "SupplierNo"),
                  {no, day, sales ? "K9" : "P9", type, amount, collate});
        // The note has one line of G1 whose price is amount / quantity, for example 50 / 10 = 5
        // for N1. The net column and Amount both hold the full amount.
        Db().exec(QString("INSERT INTO %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, Price, %2, Amount) "
                          "VALUES (?, 1, 'G1', ?, ?, ?, ?)")
                      .arg(table, sales ? "SaleAmount" : "BuyAmount"),
                  {no, quantity, amount / quantity, amount, amount});
        // The side's note posting runs through the OrderPosting that audit builds.
        audit(table, sales ? "frmCKXSOrder" : "frmCKJHOrder", no, [sales](OrderPosting& p, DataSet& m, DataSet& l) {
            StockNotePosting(sales ? NoteSide::Sales : NoteSide::Purchase, p).Check(m, l);
        });
    }

    void bill(bool sales, const QString& no, const QString& day, ExpenseKind kind, double amount, bool settle)
    {
        const PaySide& side = sales ? PaySide::Client() : PaySide::Supplier();
        const QString table = ExpenseTable(side);
        // CollateType 1 marks a bill settled at once and 0 marks a bill on account. ExpenseType
        // stores the kind's text.
        Db().exec(QString("INSERT INTO %1 (OrderNo, OrderDate, %2, ExpenseType, CollateType, RePayType, Amount, "
                          "Operator, CheckFlag) VALUES (?, CAST(? AS timestamp), ?, ?, ?, 'A1', ?, '李四', 0)")
                      .arg(table, side.partnerNo),
                  {no, day, sales ? "K9" : "P9", StoredExpenseText(kind), settle ? 1 : 0, amount});
        Db().exec(QString("INSERT INTO %1Detail (OrderNo, SerialNo, ExpenseName, Amount) VALUES (?, 1, '运费', ?)").arg(table),
                  {no, amount});
        // The figures passed to the posting repeat the stored bill: number, partner, account,
        // kind, settled flag and amount.
        ExpenseBillFigures b{no, sales ? "K9" : "P9", "A1", {}, kind, settle, amount};
        audit(table, sales ? "frmXSExpense" : "frmJHExpense", no, [&](OrderPosting& p, DataSet& m, DataSet&) {
            PostExpenseAudit(side, p, m, b);
        });
    }

    void pay(bool sales, const QString& no, const QString& day, int type, double amount, double adjust,
             const QString& target = {}, double now = 0)
    {
        const PaySide& side = sales ? PaySide::Client() : PaySide::Supplier();
        // Only payment types that UsesAccount accepts name account A1; the other types store a
        // null RePayType. PayTotals below gets an empty account to match.
        Db().exec(QString("INSERT INTO %1 (OrderNo, OrderDate, Operator, %2, PayType, Amount, TAdjustAmount, RePayType, "
                          "CheckFlag, RedFlag, HasRed) VALUES (?, CAST(? AS timestamp), '李四', ?, ?, ?, ?, ?, 0, 0, 0)")
                      .arg(side.master, side.partnerNo),
                  {no, day, sales ? "K9" : "P9", type, amount, adjust, UsesAccount(type) ? QVariant("A1") : QVariant()});
        // With a target, one detail line settles that document. NowCollated holds now, Adjust
        // holds the adjustment and Amount holds their sum. For example, P1 settles N1 with 35 + 5
        // = 40, the whole payment.
        if (!target.isEmpty())
            Db().exec(QString("INSERT INTO %1 (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) "
                              "VALUES (?, 1, ?, 1, ?, ?, ?)")
                          .arg(side.detail),
                      {no, target, now, adjust, now + adjust});
        PayTotals t{sales ? "K9" : "P9", UsesAccount(type) ? "A1" : "", type, amount, adjust};
        // Audits post the payment with PayStep::Audit. The reversal below passes PayStep::Red with
        // negated totals.
        audit(side.master, sales ? "frmXSPay" : "frmJHPay", no, [&](OrderPosting& p, DataSet&, DataSet& l) {
            PostPayment(side, p, t, l, PayStep::Audit);
        });
    }
};
} // namespace

TEST_F(LedgerPostings, EveryClosingBalanceIsTheOpenBalanceLessTheAdvance)
{
    // Each side posts its own documents under prefix J or X, so the two passes touch different
    // partners and tables.
    for (const bool sales : {false, true}) {
        SCOPED_TRACE(sales ? "receivables" : "payables");
        // No posting of the scenario moves a balance away from its documents.
        const auto gaps = BooksGaps(Db());
        const QString p = sales ? "X" : "J";
        // The scenario is N1 on account in January, then in February N2 settled at once, N3 a
        // type-2 note of 20, bills E1 to E3, and payments P1 to P5 of types 1 to 5.
        note(sales, p + "N1", "2024-01-10", 1, 10, 50, 0);
        note(sales, p + "N2", "2024-02-05", 1, 3, 30, 1);
        note(sales, p + "N3", "2024-02-07", 2, 2, 20, 0);
        bill(sales, p + "E1", "2024-02-08", ExpenseKind::TheyAdvanced, 15, false);
        bill(sales, p + "E2", "2024-02-09", ExpenseKind::WeAdvanced, 8, true);
        bill(sales, p + "E3", "2024-02-09", ExpenseKind::WeAdvanced, 4, false);
        pay(sales, p + "P1", "2024-02-10", 1, 40, 5, p + "N1", 35);
        pay(sales, p + "P2", "2024-02-11", 2, 12, 0);
        pay(sales, p + "P3", "2024-02-12", 3, 10, 0, p + "N1", 10);
        pay(sales, p + "P4", "2024-02-13", 4, 3, 0);
        pay(sales, p + "P5", "2024-02-14", 5, 6, 0);
        // Reversals: a payment that settled a note with an adjustment, a bill on
        // account and a bill settled at once.
        const PaySide& side = sales ? PaySide::Client() : PaySide::Supplier();
        // P1 is reversed as R1. Its amount and adjustment are negated on the master, and all three
        // amounts are negated on its detail line. The red totals are -40 and -5.
        red(side.master, sales ? "frmXSPay" : "frmJHPay", p + "P1", p + "R1", {"Amount", "TAdjustAmount"},
            {"NowCollated", "Adjust", "Amount"}, [&](OrderPosting& o, DataSet&, DataSet& l) {
                PostPayment(side, o, PayTotals{sales ? "K9" : "P9", "A1", 1, -40, -5}, l, PayStep::Red);
            });
        // E1 (on account) and E2 (settled at once) are reversed as E1R and E2R. E3 is not
        // reversed.
        for (const auto& [no, kind, amount, settle] :
             {std::tuple{p + "E1", ExpenseKind::TheyAdvanced, 15.0, false}, std::tuple{p + "E2", ExpenseKind::WeAdvanced, 8.0, true}}) {
            const QString redNo = no + "R";
            red(ExpenseTable(side), sales ? "frmXSExpense" : "frmJHExpense", no, redNo, {"Amount"}, {"Amount"},
                [&, no = no, kind = kind, amount = amount, settle = settle](OrderPosting& o, DataSet& m, DataSet&) {
                    PostExpenseRed(side, o, m, ExpenseBillFigures{redNo, sales ? "K9" : "P9", "A1", {}, kind, settle, -amount},
                                   no);
                });
        }
        EXPECT_EQ(BooksGaps(Db()), gaps);
        // The expected closing is the partner's own balance, NeedPay or NeedRecive less
        // AdvanceAmount, as the postings left it.
        const double balance =
            Db().scalar(sales ? "SELECT NeedRecive - AdvanceAmount FROM JBClient WHERE ClientNo = 'K9'"
                              : "SELECT NeedPay - AdvanceAmount FROM JBSupplier WHERE SupplierNo = 'P9'")
                .toDouble();

        auto* total = open(sales ? "frmQryRecTotal" : "frmQryPayTotal");
        ASSERT_NE(total, nullptr);
        const char* code = sales ? "suiEdtClientCode" : "suiEdtSupplierCode";
        setText(total, code, sales ? "C9" : "S9");
        period(total, "2024-01-01", "2024-01-31");
        clickButton(total, "suiBtQuery");
        ASSERT_EQ(total->dtsReport->recordCount(), 1);
        const double january = total->dtsReport->value("EnAmount").toDouble();
        // January holds only N1, on account, so it closes at 25 + 50 = 75.
        EXPECT_DOUBLE_EQ(january, 25 + (sales ? 50 : 50));
        period(total, "2024-02-01", "2024-02-29");
        clickButton(total, "suiBtQuery");
        ASSERT_EQ(total->dtsReport->recordCount(), 1);
        // February opens where January closed.
        EXPECT_DOUBLE_EQ(total->dtsReport->value("BeAmount").toDouble(), january);
        EXPECT_DOUBLE_EQ(total->dtsReport->value("EnAmount").toDouble(), balance);

        auto* detail = open(sales ? "frmQryRecDetail" : "frmQryPayDetail");
        ASSERT_NE(detail, nullptr);
        setText(detail, code, sales ? "C9" : "S9");
        period(detail, "2024-01-01", "2024-02-29");
        clickButton(detail, "suiBtQuery");
        ASSERT_FALSE(detail->dtsReport->isEmpty());
        // Opening, three notes, three bills, the settled ones' two generated
        // documents, five payments; three red copies and the one the red
        // settled bill generates.
        EXPECT_EQ(detail->dtsReport->recordCount(), 1 + 3 + 3 + 2 + 5 + 3 + 1);
        // The detail's last row closes on the same partner balance as the total.
        EXPECT_DOUBLE_EQ(numbers(detail, "EnAmount").last(), balance);
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
    }
}

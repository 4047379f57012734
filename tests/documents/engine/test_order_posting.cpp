// The posting services over the real account set: each service by kind and
// direction against the column it moves, the documents an audit generates
// column by column, and a small purchase document driven through its window
// (the posting matrix, and an un-audit that fails on its third line). Every
// key and number of the fixture holds a quotation mark.
#include "core/data/PubUtils.h"
#include "core/documents/DocumentKinds.h"
#include "core/documents/OrderPosting.h"
#include "platform/db/Quote.h"
#include "core/documents/RootOrderBill.h"
#include "platform/dataset/DataSet.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/support/DocumentSteps.h"
#include "tests/support/PostingMatrix.h"
#include "tests/support/PostingTable.h"
#include "tests/support/WindowDriver.h"
#include <atomic>
#include <memory>
#include <thread>

namespace {

// The test purchase order's own refusals of un-audit and reversal, as a
// test sets them (none: it may).
struct TTBuyRefusals {
    // Each callback returns the text of a refusal. When a callback is unset, the document's rules
    // below turn it into an empty QString, and an empty text lets the un-audit or reversal go on.
    std::function<QString()> unCheck, red;
};
// The declaration is a function-local static built once, so its rules cannot capture a test's
// state. They read this global instead, and SetUp resets it before every test so one test's
// refusals never reach the next.
TTBuyRefusals ttBuyRefusals;

// The audit's postings of a purchase order m with lines, numbered no;
// reversed: the number of the document a red copy reverses; LastBuyDate the
// day its goods take their last purchase price.
void postTTBuy(const QString& module, DataSet& m, DataSet& lines, const QString& no, const QString* reversed,
               const std::optional<QDateTime>& LastBuyDate)
{
    // Every posting below goes through this one object, built on the module and the order's header
    // m.
    OrderPosting p(module, m);
    // The settlement type picks the branches. 1 receives on credit, 2 pays an advance, 3 receives
    // and pays at once. Any other value posts nothing.
    const int type = m.value("SettleTypeFlag").toInt();
    const QString supplier = m.value("SupplierNo").toString(), account = m.value("RePayType").toString();
    const double amount = m.value("Amount").toDouble(), pre = m.value("PreAmount").toDouble();
    // The generated notes carry this memo naming the source order's number.
    const QString memo = "由进货订单《" + no + "》生成";
    // For an ordinary audit (reversed null) this always answers true. For a red copy it answers
    // false when the original's generated document of that table is already reversed. Otherwise it
    // marks that document HasRed = 1 before the red posting runs and answers true. It has side
    // effects, so calling it twice for one table would try to mark twice.
    auto notYetReversed = [&](const QString& table, const QString& link) {
        if (!reversed)
            return true;
        // The test further down shows that BillOrderFlagIsSet finds the documents whose
        // BillOrderNo is the given number and passes over red copies, so only a reversed non-red
        // note stops the red copy.
        if (p.BillOrderFlagIsSet(table, "HasRed", *reversed))
            return false;
        QString generated;
        // The reversed order's link column (CKJHCheckOrderNO or JHPayOrderNO) gives the number of
        // the document its audit generated. The argument order is table, column, key, out.
        p.GetOrderField("JHOrder", link, *reversed, generated);
        // The table name is one of the two literals above, and the number goes in as a bound
        // parameter, so a quote in it needs no escaping.
        Db().exec(QString("UPDATE %1 SET HasRed = 1 WHERE OrderNo = ?").arg(table), {generated});
        return true;
    };
    // Stays empty unless this call generated a receipt. Settlement type 3's payment branch tests
    // it, so a red copy whose receipt was already reversed skips the payment as well.
    QString receipt;
    // Types 1 and 3 take the goods in.
    if ((type == 1 || type == 3) && notYetReversed("CKJHCheck", "CKJHCheckOrderNO")) {
        // The number comes from JBBill. A later test deletes the CKJHCheck row there, and the
        // whole audit is refused with its prompts and leaves no trace.
        receipt = OrderPosting::TakeBillNo("CKJHCheck");
        // The header is written before its lines, and both take the same receipt number.
        p.InsertJHCheck(m, receipt, memo);
        p.InsertJHCheckDetail(lines, receipt);
        // The un-audit reads this link back from the header to know which receipt to delete.
        p.SetOrderField("JHOrder", no, "CKJHCheckOrderNO", receipt);
        // Inout 0 (in) with cost moving. LastBuyDate is the posting day on an audit and empty on a
        // reversal. The matrix test expects the audit to leave LastBuyPrice at the line price of
        // 3.
        p.UpdateStock(lines, 0, true, LastBuyDate);
        // The first 0 adds, the second 0 names the purchase order's InStoreQty, and 2 means the
        // lines are keyed by the order's own OrderNo and SerialNo. The progress table test moves
        // InStoreQty by 10 for a 10-piece line.
        p.UpdateOrderFinish(lines, 0, 0, 2);
        // Only the credit purchase raises what is owed to the supplier. Type 3 pays at once, so
        // NeedPay stays.
        if (type == 1)
            p.UpdateSupplierAmount(supplier, BalanceKind::Open, amount, Sign::Add);
    }
    // The advance is paid without any receipt.
    if (type == 2 && notYetReversed("JHPay", "JHPayOrderNO")) {
        const QString pay = OrderPosting::TakeBillNo("JHPay");
        // PayType 2 makes the payment's Amount the header's PreAmount. The payments test expects 8
        // from PreAmount 8 against an Amount of 117.
        p.InsertJHPay(m, pay, memo, 2, Sign::Add);
        p.SetOrderField("JHOrder", no, "JHPayOrderNO", pay);
        // For example, the matrix expects account −8 and supplier advance +8 for an order with
        // PreAmount 8.
        p.UpdateAccountAmount(account, Sign::Subtract, pre);
        p.UpdateSupplierAmount(supplier, BalanceKind::Advance, pre, Sign::Add);
    }
    // The && chain stops early. When no receipt was generated, notYetReversed is not called, so
    // the original payment is not marked HasRed either.
    if (type == 3 && !receipt.isEmpty() && notYetReversed("JHPay", "JHPayOrderNO")) {
        const QString pay = OrderPosting::TakeBillNo("JHPay");
        // PayType 1 pays the header's Amount. For order JH'3 (5 at 3) that is 15.
        p.InsertJHPay(m, pay, memo, 1, Sign::Add);
        // The single line pays the receipt just generated. The payments test expects its
        // NowCollated and Amount to carry the source's Amount with the sign applied.
        p.InsertJHPayDetail(m, pay, receipt, "", Sign::Add);
        p.SetOrderField("JHOrder", no, "JHPayOrderNO", pay);
        // Linking the receipt to the payment as well lets GeneratedBy("JHPay", pay) answer with
        // the receipt, as the links test shows for RK'2 and FK'2.
        p.SetOrderField("CKJHCheck", receipt, "JHPayOrderNO", pay);
        // The account pays the whole amount. The matrix expects account −15, and the deadlock test
        // 1000 − 15 = 985.
        p.UpdateAccountAmount(account, Sign::Subtract, amount);
        // The receipt's PayAmount grows by the amount. The last argument is the adjustment, which
        // goes to AdjustAmount (the table test moves it by 2 for an argument of 2).
        p.UpdateJHCheckPayAmount(receipt, amount, 0);
    }
}

// The un-audit's: what the audit generated deleted, everything moved back.
void unPostTTBuy(const QString& module, const QString& OrderNo, DataSet& m, DataSet& lines)
{
    // Builds the same posting object as the audit, but undoes each branch.
    OrderPosting p(module, m);
    const int type = m.value("SettleTypeFlag").toInt();
    const QString supplier = m.value("SupplierNo").toString(), account = m.value("RePayType").toString();
    const double amount = m.value("Amount").toDouble(), pre = m.value("PreAmount").toDouble();
    // Types 2 and 3 generated a payment. Both the header and the lines go by the number the audit
    // linked on m.
    if (type == 2 || type == 3) {
        // The number is read from the header m, so m must hold the link the audit wrote. An empty
        // link would name no document.
        DocumentActions::DeleteTables(Db(), "JHPay", "JHPayDetail", "OrderNo", m.value("JHPayOrderNO").toString());
        // Writing an empty string leaves the column as non-null empty text, as the links test
        // checks.
        p.SetOrderField("JHOrder", OrderNo, "JHPayOrderNO", "");
    }
    // Types 1 and 3 took goods in, so the goods go back out.
    if (type == 1 || type == 3) {
        DocumentActions::DeleteTables(Db(), "CKJHCheck", "CKJHCheckDetail", "OrderNo",
                                      m.value("CKJHCheckOrderNO").toString());
        p.SetOrderField("JHOrder", OrderNo, "CKJHCheckOrderNO", "");
        // Inout 1 (out) with cost moving back. This is where the five-line test is refused on its
        // third line once stock fell below the received quantity. The whole un-audit, deletions
        // included, is then rolled back.
        p.UpdateStock(lines, 1, true);
        // The 1 subtracts the InStoreQty the audit added.
        p.UpdateOrderFinish(lines, 1, 0, 2);
    }
    // This mirrors the audit: only type 1 changed NeedPay.
    if (type == 1)
        p.UpdateSupplierAmount(supplier, BalanceKind::Open, amount, Sign::Subtract);
    // Both the advance moves are undone by the same PreAmount.
    if (type == 2) {
        p.UpdateAccountAmount(account, Sign::Add, pre);
        p.UpdateSupplierAmount(supplier, BalanceKind::Advance, pre, Sign::Subtract);
    }
    // Type 3 gets the account amount back. The receipt's PayAmount needs no undoing, because the
    // receipt itself was deleted above.
    if (type == 3)
        p.UpdateAccountAmount(account, Sign::Add, amount);
}

// A purchase order reduced to its postings: settlement type 1 receives the
// goods on credit, 2 pays an advance, 3 receives and pays at once. The
// un-audit undoes the audit; the reversal audits the red copy.
const DocumentDeclaration& TTBuyDocument()
{
    // An immediately invoked lambda fills the declaration once. Every TfrmTTBuy window then shares
    // it.
    static const DocumentDeclaration d = [] {
        // This gives the header table, the module, the one posting callback for every operation,
        // and the line SQL.
        DocumentDeclaration d = DocumentOf(
            "JHOrder", "frmTTBuy",
            [](StockOperation op, const QString& module, const QString& OrderNo, DataSet& main, DataSet& lines) {
                // Check posts with today's posting day, and UnCheck undoes. Any other operation is
                // the reversal. There main holds the red copy, so its own number becomes no, while
                // the callback's OrderNo (the original) becomes reversed, and no last purchase day
                // is set.
                if (op == StockOperation::Check)
                    postTTBuy(module, main, lines, OrderNo, nullptr, PostingDay::current());
                else if (op == StockOperation::UnCheck)
                    unPostTTBuy(module, OrderNo, main, lines);
                else
                    postTTBuy(module, main, lines, main.value("OrderNo").toString(), &OrderNo, std::nullopt);
            },
            "SQLTTBuyDetail");
        d.masterSql = "SQLTTBuy";
        d.rules.blankLine = "GoodsNo";
        // The matrix test finds the red receipts with negative Amount and CKAmount. It follows
        // that the header columns listed here reach the red copy with their sign turned.
        d.rules.redHeader = {"Amount", "BuyAmount", "TaxAmount", "PreAmount"};
        // These are the line columns a red copy takes negated, the counterpart of redHeader.
        d.rules.redLines = {"Quantity", "Amount", "BuyAmount", "TaxAmount"};
        d.rules.redCleared = {"InStoreQty", "ReturnQty"};
        // An empty QString means no refusal. The refusal test returns text only while a
        // transaction is open, which proves the rule is asked again under the row lock.
        d.rules.unCheckRefusal = [](const QString&, DataSet&) {
            return ttBuyRefusals.unCheck ? ttBuyRefusals.unCheck() : QString();
        };
        // This is the reversal's counterpart of unCheckRefusal, read from the same global.
        d.rules.redRefusal = [](const QString&) { return ttBuyRefusals.red ? ttBuyRefusals.red() : QString(); };
        return d;
    }();
    return d;
}

// This is the window the tests drive. It is a root order bill bound to the purchase document
// declared above.
class TfrmTTBuy : public TfrmRootOrderBill {
public:
    // The module name must match the XTModule row SetUp inserts.
    TfrmTTBuy() : TfrmRootOrderBill(nullptr, "frmTTBuy")
    {
        DeclareDocument(TTBuyDocument());
        // Header and lines are joined on the same key column.
        strMTableID = strDTableID = "OrderNo";
    }
};

class OrderPostingTest : public OrderWindowTest {
protected:
    // Each test starts from this seed. Goods G'1 has cost 2 and stock 10 in K'1 (amount 20), and
    // account A'1 holds 1000. Client C'1 owes 10.005, with 30 and 5000 as its other two credit
    // figures. Later worked numbers start from these.
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        // Without this reset a refusal set by one test would still refuse in the next.
        ttBuyRefusals = {};
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        Db().execScript(R"(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) VALUES
                ('G''1', '001', '螺''丝', 2), ('G''2', '002', '螺母', 0), ('G''3', '003', '扳''手', 5),
                ('G''4', '004', '垫圈', 1), ('G''5', '005', '铆钉', 1);
            INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, AutoCode)
                VALUES ('D''1', '01', '采''购部', 'D''1');
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName) VALUES ('E''1', '01', '张''三');
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('K''1', '01', '总''仓');
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES ('K''1', 'G''1', 10, 2, 20);
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('S''1', '01', '供''应商');
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, NeedRecive, SDayMax, SAmountMax)
                VALUES ('C''1', '01', '客''户', 10.005, 30, 5000);
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, Amount)
                VALUES ('A''1', '9001', '现''金', '21120015', 1000);
            INSERT INTO XTModule (ModuleNo, ModuleName, IsMain) VALUES ('frmTTBuy', '测试进货单', 1);
            INSERT INTO XTSqlData (DataNo, Name, DataType, DataSql) VALUES
                ('SQLTTBuy', '测试进货单', '单据', 'select a.* from JHOrder a'),
                ('SQLTTBuyDetail', '测试进货单明细', '单据',
                 'select d.*, g.GoodsCode, g.GoodsName from JHOrderDetail d left join JBGoods g on g.GoodsNo = d.GoodsNo');
            INSERT INTO XTSqlField (DataNo, SerialNo, SqFieldName, CClientName, KeyFlag) VALUES
                ('SQLTTBuy', 1, 'OrderNo', '单号', 1), ('SQLTTBuyDetail', 1, 'OrderNo', '单号', 1),
                ('SQLTTBuyDetail', 2, 'GoodsNo', '商品', 0), ('SQLTTBuyDetail', 3, 'Quantity', '数量', 0);
        )");
    }

    // A dataset over sql (test rows written as literals).
    static std::unique_ptr<DataSet> rows(const QString& sql, const QVariantList& params = {})
    {
        // The caller owns the dataset. A test keeps it alive as long as a posting reads it.
        auto ds = std::make_unique<DataSet>();
        ds->open(sql, params);
        return ds;
    }

    // An unaudited purchase order in store K'1 from supplier S'1, paid from
    // account A'1; lines (goods, quantity, price) without tax.
    static void order(const QString& no, int type, const QList<std::tuple<QString, double, double>>& lines,
                      double pre = 0)
    {
        // Sums the line amounts for the header.
        double amount = 0;
        // Lines are numbered 1, 2, … in the order given. At the end the count becomes the header's
        // RecordCount.
        int serial = 0;
        for (const auto& [goods, qty, price] : lines) {
            // Every line is undiscounted (DisCount 100) and untaxed. BuyAmount and Amount are both
            // qty × price, and InStoreQty and ReturnQty start at 0.
            Db().exec("INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, DisCount, "
                      "BuyAmount, TaxRate, TaxAmount, Amount, InStoreQty, ReturnQty) "
                      "VALUES (?, ?, ?, ?, ?, ?, 100, ?, 0, 0, ?, 0, 0)",
                      {no, ++serial, goods, qty, price, price, qty * price, qty * price});
            amount += qty * price;
        }
        // The header written last carries the summed amount. For example, {G'1, 5, 3} gives Amount
        // = BuyAmount = 15 with RecordCount 1.
        Db().exec("INSERT INTO JHOrder (OrderNo, OrderDate, Operator, SupplierNo, StoreNo, SettleTypeFlag, PreAmount, "
                  "RePayType, Amount, BuyAmount, TaxAmount, RecordCount) "
                  "VALUES (?, '2026-03-01', '李四', 'S''1', 'K''1', ?, ?, 'A''1', ?, ?, 0, ?)",
                  {no, type, pre, amount, amount, serial});
    }

    // Ctx.OpenOrderNo must be set before the window is built, so that it opens that order.
    TfrmTTBuy* open(const QString& no)
    {
        Ctx.OpenOrderNo = no;
        auto* w = new TfrmTTBuy;
        // The window lives in the fixture's MDI area.
        w->showInMdi(&area);
        return w;
    }
};

// These balances are shared by the service tests: both partners' open and advance columns, and the
// account.
const std::vector<PostingBalance>& partyBalances()
{
    static const std::vector<PostingBalance> b{
        {"NeedPay", "SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'S''1'"},
        {"supplier advance", "SELECT AdvanceAmount FROM JBSupplier WHERE SupplierNo = 'S''1'"},
        {"NeedRecive", "SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C''1'"},
        {"client advance", "SELECT AdvanceAmount FROM JBClient WHERE ClientNo = 'C''1'"},
        {"account", "SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A''1'"},
    };
    return b;
}

} // namespace

// Each balance service by kind and direction moves its one column. A single
// service moves a balance without a document, so these tables leave the
// books check to the postings that combine them.
TEST_F(OrderPostingTest, BalanceServicesMoveTheirColumnByKindAndDirection)
{
    // An empty header is enough here, since each service call names its partner or account itself.
    DataSet master;
    OrderPosting p("frmTTBuy", master);
    // Each row's expected figures are changes: subtracting 2.25 lists −2.25. The row for S'2 lists
    // nothing, because none of the queried balances belong to it.
    RunPostingTable(Db(), partyBalances(),
                    {
                        {"supplier open add", [&] { p.UpdateSupplierAmount("S'1", BalanceKind::Open, 12.5, Sign::Add); },
                         {{"NeedPay", 12.5}}},
                        {"supplier open subtract",
                         [&] { p.UpdateSupplierAmount("S'1", BalanceKind::Open, 2.25, Sign::Subtract); },
                         {{"NeedPay", -2.25}}},
                        {"supplier advance add",
                         [&] { p.UpdateSupplierAmount("S'1", BalanceKind::Advance, 7, Sign::Add); },
                         {{"supplier advance", 7}}},
                        {"supplier advance subtract",
                         [&] { p.UpdateSupplierAmount("S'1", BalanceKind::Advance, 3, Sign::Subtract); },
                         {{"supplier advance", -3}}},
                        {"client open add", [&] { p.UpdateClientAmount("C'1", BalanceKind::Open, 40, Sign::Add); },
                         {{"NeedRecive", 40}}},
                        {"client open subtract",
                         [&] { p.UpdateClientAmount("C'1", BalanceKind::Open, 0.5, Sign::Subtract); },
                         {{"NeedRecive", -0.5}}},
                        {"client advance add", [&] { p.UpdateClientAmount("C'1", BalanceKind::Advance, 9, Sign::Add); },
                         {{"client advance", 9}}},
                        {"client advance subtract",
                         [&] { p.UpdateClientAmount("C'1", BalanceKind::Advance, 4, Sign::Subtract); },
                         {{"client advance", -4}}},
                        {"account add", [&] { p.UpdateAccountAmount("A'1", Sign::Add, 100); }, {{"account", 100}}},
                        {"account subtract", [&] { p.UpdateAccountAmount("A'1", Sign::Subtract, 30.75); },
                         {{"account", -30.75}}},
                        {"another partner", [&] { p.UpdateSupplierAmount("S'2", BalanceKind::Open, 5, Sign::Add); },
                         {}},
                    },
                    Books::Unchecked);
}

// Settled amounts of the documents that payments and receipts name; the
// progress and returned quantities of order lines.
TEST_F(OrderPostingTest, SettledAmountsAndOrderProgressMoveByKindAndDirection)
{
    Db().execScript(R"(
        INSERT INTO CKJHCheck (OrderNo, CheckFlag) VALUES ('RK''1', 1);
        INSERT INTO CKXSCheck (OrderNo, CheckFlag) VALUES ('CK''1', 1);
        INSERT INTO JHExpense (OrderNo, CheckFlag) VALUES ('JF''1', 1);
        INSERT INTO XSExpense (OrderNo, CheckFlag) VALUES ('XF''1', 1);
        INSERT INTO JHOrder (OrderNo, CheckFlag) VALUES ('JH''1', 1);
        INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES ('JH''1', 1, 'G''1', 10);
        INSERT INTO JHReOrder (OrderNo, CheckFlag) VALUES ('JT''1', 1);
        INSERT INTO JHReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, RelateOrderNo, OrderSerialNo)
            VALUES ('JT''1', 1, 'G''1', 3, 'JH''1', 1);
        INSERT INTO XSOrder (OrderNo, CheckFlag) VALUES ('XS''1', 1);
        INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES ('XS''1', 1, 'G''1', 6);
        INSERT INTO XSReOrder (OrderNo, CheckFlag) VALUES ('XT''1', 1);
        INSERT INTO XSReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, RelateOrderNo, OrderSerialNo)
            VALUES ('XT''1', 1, 'G''1', 2, 'XS''1', 1);
        INSERT INTO SCManuOrder (OrderNo, GoodsNo, Quantity) VALUES ('SC''1', 'G''1', 1);
        INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, TakeQuantity) VALUES ('SC''1', 2, 0);
    )");
    const std::vector<PostingBalance> balances{
        {"receipt paid", "SELECT PayAmount FROM CKJHCheck WHERE OrderNo = 'RK''1'"},
        {"receipt adjusted", "SELECT AdjustAmount FROM CKJHCheck WHERE OrderNo = 'RK''1'"},
        {"delivery paid", "SELECT PayAmount FROM CKXSCheck WHERE OrderNo = 'CK''1'"},
        {"delivery adjusted", "SELECT AdjustAmount FROM CKXSCheck WHERE OrderNo = 'CK''1'"},
        {"JH bill paid", "SELECT PayAmount FROM JHExpense WHERE OrderNo = 'JF''1'"},
        {"JH bill adjusted", "SELECT AdjustAmount FROM JHExpense WHERE OrderNo = 'JF''1'"},
        {"XS bill paid", "SELECT PayAmount FROM XSExpense WHERE OrderNo = 'XF''1'"},
        {"JH order returned", "SELECT ReturnQty FROM JHOrderDetail WHERE OrderNo = 'JH''1'"},
        {"XS order returned", "SELECT ReturnQty FROM XSOrderDetail WHERE OrderNo = 'XS''1'"},
        {"JH order received", "SELECT InStoreQty FROM JHOrderDetail WHERE OrderNo = 'JH''1'"},
        {"JH return sent", "SELECT InStoreQty FROM JHReOrderDetail WHERE OrderNo = 'JT''1'"},
        {"XS order delivered", "SELECT OutStoreQty FROM XSOrderDetail WHERE OrderNo = 'XS''1'"},
        {"XS return taken in", "SELECT OutStoreQty FROM XSReOrderDetail WHERE OrderNo = 'XT''1'"},
        {"material issued", "SELECT TakeQuantity FROM SCManuOrderDetail WHERE OrderNo = 'SC''1'"},
    };
    DataSet master;
    OrderPosting p("frmTTBuy", master);
    // TableType 1 sends a line to the receipt note and 2 to the expense bill. NowCollated moves
    // PayAmount and Adjust moves AdjustAmount, as the expectations below show.
    auto jhPayLines = rows("SELECT * FROM (VALUES ('RK''1', 1, 40.5, 1.5), ('JF''1', 2, 25, 0)) "
                           "v(PayOrderNo, TableType, NowCollated, Adjust)");
    // The sales side carries a negative adjustment. Adding it lowers the delivery's AdjustAmount
    // by 2, and taking it back raises it by 2.
    auto xsPayLines = rows("SELECT * FROM (VALUES ('CK''1', 1, 60, -2), ('XF''1', 2, 8, 0)) "
                           "v(PayOrderNo, TableType, NowCollated, Adjust)");
    auto jhReturnLines = rows("SELECT * FROM JHReOrderDetail");
    auto xsReturnLines = rows("SELECT * FROM XSReOrderDetail");
    // Notes generated from the returns name the return lines.
    auto jhNoteLines = rows("SELECT 'JT''1' AS RelatedOrderNo, 1 AS OrderSerialNo, 3 AS Quantity");
    auto xsNoteLines = rows("SELECT 'XT''1' AS RelatedOrderNo, 1 AS OrderSerialNo, 2 AS Quantity");
    auto jhOrderLines = rows("SELECT * FROM JHOrderDetail");
    auto xsOrderLines = rows("SELECT * FROM XSOrderDetail");
    // A receipt with a line taken from the order and one entered by hand.
    auto receiptLines = rows("SELECT * FROM (VALUES ('JH''1', 1, 4), ('', 0, 9)) "
                             "v(RelatedOrderNo, OrderSerialNo, Quantity)");
    // Material notes name the manufacturing-order line; one entered by hand none.
    auto materialLines = rows("SELECT * FROM (VALUES ('SC''1', 2, 5), ('', 0, 7)) "
                              "v(RelatedOrderNo, OrderSerialNo, Quantity)");
    // The third argument of UpdateOrderFinish picks the column: 0 is the purchase order's
    // InStoreQty, 1 the purchase return's InStoreQty, 2 the sales order's OutStoreQty and 3 the
    // sales return's OutStoreQty. The last argument, 2, means own lines; 1 means lines naming the
    // order.
    RunPostingTable(
        Db(), balances,
        {
            {"receipt paid", [&] { p.UpdateJHCheckPayAmount("RK'1", 30, 2); },
             {{"receipt paid", 30}, {"receipt adjusted", 2}}},
            {"delivery paid back", [&] { p.UpdateXSCheckPayAmount("CK'1", -30, 0); }, {{"delivery paid", -30}}},
            {"payment targets", [&] { p.UpdateJHPayTargets(*jhPayLines, Sign::Add); },
             {{"receipt paid", 40.5}, {"receipt adjusted", 1.5}, {"JH bill paid", 25}}},
            {"payment targets taken back", [&] { p.UpdateJHPayTargets(*jhPayLines, Sign::Subtract); },
             {{"receipt paid", -40.5}, {"receipt adjusted", -1.5}, {"JH bill paid", -25}}},
            {"receipt targets", [&] { p.UpdateXSPayTargets(*xsPayLines, Sign::Add); },
             {{"delivery paid", 60}, {"delivery adjusted", -2}, {"XS bill paid", 8}}},
            {"receipt targets taken back", [&] { p.UpdateXSPayTargets(*xsPayLines, Sign::Subtract); },
             {{"delivery paid", -60}, {"delivery adjusted", 2}, {"XS bill paid", -8}}},
            {"purchase return", [&] { p.UpdateOrderReturnQty(TradeSide::Purchase, *jhReturnLines, Sign::Add); },
             {{"JH order returned", 3}}},
            {"purchase return taken back",
             [&] { p.UpdateOrderReturnQty(TradeSide::Purchase, *jhReturnLines, Sign::Subtract); },
             {{"JH order returned", -3}}},
            {"sales return", [&] { p.UpdateOrderReturnQty(TradeSide::Sales, *xsReturnLines, Sign::Add); },
             {{"XS order returned", 2}}},
            {"purchase return note",
             [&] { p.UpdateReturnQtyFromReturn(TradeSide::Purchase, *jhNoteLines, Sign::Add); },
             {{"JH order returned", 3}}},
            {"sales return note taken back",
             [&] { p.UpdateReturnQtyFromReturn(TradeSide::Sales, *xsNoteLines, Sign::Subtract); },
             {{"XS order returned", -2}}},
            {"purchase order received", [&] { p.UpdateOrderFinish(*jhOrderLines, 0, 0, 2); },
             {{"JH order received", 10}}},
            {"purchase order taken back", [&] { p.UpdateOrderFinish(*jhOrderLines, 1, 0, 2); },
             {{"JH order received", -10}}},
            {"purchase return sent", [&] { p.UpdateOrderFinish(*jhReturnLines, 0, 1, 2); }, {{"JH return sent", 3}}},
            {"sales order delivered", [&] { p.UpdateOrderFinish(*xsOrderLines, 0, 2, 2); },
             {{"XS order delivered", 6}}},
            {"sales return taken in", [&] { p.UpdateOrderFinish(*xsReturnLines, 0, 3, 2); },
             {{"XS return taken in", 2}}},
            {"receipt from the order", [&] { p.UpdateOrderFinish(*receiptLines, 0, 0, 1); },
             {{"JH order received", 4}}},
            {"material issued", [&] { p.UpdateManuFinish(*materialLines, Sign::Add); }, {{"material issued", 5}}},
            {"material returned", [&] { p.UpdateManuFinish(*materialLines, Sign::Subtract); },
             {{"material issued", -5}}},
        },
                    Books::Unchecked);
    // An order line that is not there.
    auto missing = rows("SELECT 'JH''1' AS OrderNo, 9 AS SerialNo, 1 AS Quantity");
    try {
        // Serial 9 does not exist on JH'1. The update is refused with a text naming the document
        // and the line rather than moving nothing.
        p.UpdateOrderFinish(*missing, 0, 0, 2);
        ADD_FAILURE() << "no refusal";
    } catch (const PostingError& e) {
        EXPECT_EQ(e.text(), "单据《JH'1》的第9行不存在，不能更新执行情况！");
    }
    // A payment naming a document that is gone stops the posting.
    auto gone = rows("SELECT 'RK''9' AS PayOrderNo, 1 AS TableType, 5 AS NowCollated, 0 AS Adjust");
    // The target RK'9 was never inserted, so the payment posting throws.
    EXPECT_THROW(p.UpdateJHPayTargets(*gone, Sign::Add), PostingError);
    // The expense bill's settled amount is set, not moved.
    p.SetPayAmount("XSExpense", "XF'1", 12, Sign::Subtract);
    EXPECT_EQ(Db().scalar("SELECT PayAmount FROM XSExpense WHERE OrderNo = 'XF''1'").toDouble(), -12);
    EXPECT_EQ(Db().scalar("SELECT AdjustAmount FROM XSExpense WHERE OrderNo = 'XF''1'").toDouble(), 0);
}

// A payment line names its note as the server compares numbers: 'RKi1'
// settles the note 'RKİ1', a letter Qt lowers otherwise than the server.
TEST_F(OrderPostingTest, APaymentLineNamesItsNoteAsTheServerComparesNumbers)
{
    // The note is stored with the dotted capital İ, and the line below names it with a plain
    // lower-case i.
    Db().exec("INSERT INTO CKJHCheck (OrderNo, CheckFlag) VALUES ('RKİ1', 1)");
    DataSet master;
    OrderPosting p("frmTTBuy", master);
    auto lines = rows("SELECT 'RKi1' AS PayOrderNo, 1 AS TableType, 40 AS NowCollated, 0 AS Adjust");
    // The match succeeds only because the server's comparison finds the note. A lower-casing done
    // in Qt would give a different string for İ.
    EXPECT_NO_THROW(p.UpdateJHPayTargets(*lines, Sign::Add));
    EXPECT_EQ(Db().scalar("SELECT PayAmount FROM CKJHCheck WHERE OrderNo = 'RKİ1'").toDouble(), 40);
}

// Stock goes to the header's store; cost follows the line's Price, or CKPrice
// in the opening-stock document; a refused stock-out names the goods.
TEST_F(OrderPostingTest, StockAndCostFollowTheLinesIntoTheHeadersStore)
{
    // The header's store is the only store the stock postings use.
    auto master = rows("SELECT 'K''1' AS StoreNo");
    const std::vector<PostingBalance> balances{
        {"stock", "SELECT sum(Quantity) FROM CKCurrStore WHERE GoodsNo = 'G''1'"},
        {"stock K'1", "SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1' AND StoreNo = 'K''1'"},
        {"cost", "SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G''1'"},
    };
    // The line names another store: the header's takes the goods.
    auto lines = rows("SELECT 'G''1' AS GoodsNo, 'K''9' AS StoreNo, 5 AS Quantity, 3 AS Price, 9 AS CKPrice");
    auto many = rows("SELECT 'G''1' AS GoodsNo, 20 AS Quantity, 3 AS Price");
    // Both postings share the header; only the module differs. frmInitStoreGoods takes cost from
    // CKPrice instead of Price.
    OrderPosting buy("frmTTBuy", *master), opening("frmInitStoreGoods", *master);
    // Worked numbers: 10 at 2 (20) plus 5 at 3 (15) gives 35/15 ≈ 2.333, and taking the same 5 out
    // at Price brings the cost back to 2. At CKPrice 9, (20 + 45)/15 ≈ 4.333. With cost false only
    // the quantity moves.
    RunPostingTable(Db(), balances,
                    {
                        {"in at Price", [&] { buy.UpdateStock(*lines, 0, true); },
                         {{"stock", 5}, {"stock K'1", 5}, {"cost", 35.0 / 15 - 2}}},
                        {"out at Price", [&] { buy.UpdateStock(*lines, 1, true); },
                         {{"stock", -5}, {"stock K'1", -5}, {"cost", 2 - 35.0 / 15}}},
                        {"opening stock at CKPrice", [&] { opening.UpdateStock(*lines, 0, true); },
                         {{"stock", 5}, {"stock K'1", 5}, {"cost", (20 + 45) / 15.0 - 2}}},
                        {"out without cost", [&] { buy.UpdateStock(*lines, 1, false); },
                         {{"stock", -5}, {"stock K'1", -5}}},
                    },
                    Books::Unchecked);
    // Ten left: twenty out is refused, the stock stays.
    try {
        // The refusal is thrown inside the transaction, which rolls back when the exception leaves
        // the block. Stock is 10 again here, since the four steps above cancel out.
        Transaction t(Db());
        buy.UpdateStock(*many, 1, false);
        ADD_FAILURE() << "no refusal";
    } catch (const PostingError& e) {
        // The text names the goods with its quote, and the current stock of 10.
        EXPECT_EQ(e.text(), "商品\"螺'丝\" 的出库数量可能使库存变为负数！该商品当前库存为10\n\n"
                            "如果允许负库存，请在帐套参数中设置。");
    }
    EXPECT_EQ(Db().scalar("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1'").toDouble(), 10);
    // Allowed negative stock: posted.
    Ctx.MinusStorage = true;
    buy.UpdateStock(*many, 1, false);
    EXPECT_EQ(Db().scalar("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1'").toDouble(), -10);
    // A header without a store.
    auto noStore = rows("SELECT '' AS StoreNo");
    try {
        // An empty StoreNo on the header is refused before any line is posted.
        OrderPosting("frmTTBuy", *noStore).UpdateStock(*lines, 0, false);
        ADD_FAILURE() << "no refusal";
    } catch (const PostingError& e) {
        EXPECT_EQ(e.text(), "出入库必须指定仓库和商品！");
    }
    // Nothing for no lines.
    auto none = rows("SELECT 'G''1' AS GoodsNo, 1 AS Quantity, 1 AS Price WHERE false");
    buy.UpdateStock(*none, 1, true);
    buy.UpdateOrderFinish(*none, 0, 0, 2);
    EXPECT_EQ(Db().scalar("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1'").toDouble(), -10);
}

// A key with letters beyond ASCII is the same goods in either case: a line
// naming it in another case moves its own stock row (in, the cost with it),
// and no second row appears beside it.
TEST_F(OrderPostingTest, AKeyBeyondAsciiInAnotherCaseMovesItsOwnStockRow)
{
    // One stock row of 10 at cost 2 for the key with an accented capital letter.
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, CostPrice) VALUES ('É''5', 'E5', '灯罩', 2);
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES ('K''1', 'É''5', 10, 2, 20);
    )");
    auto master = rows("SELECT 'K''1' AS StoreNo");
    OrderPosting buy("frmTTBuy", *master);
    const struct {
        const char* goods;
        int inOut;
        double stock, cost;
    } cases[] = {{"é'5", 0, 15, 40.0 / 15}, {"É'5", 1, 10, 40.0 / 15}, {"é'5", 1, 5, 40.0 / 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goods);
        // QuotedStr doubles the key's quote so the literal stays valid SQL.
        auto lines = rows("SELECT " + QuotedStr(QString::fromUtf8(c.goods)) + " AS GoodsNo, 5 AS Quantity, 4 AS Price");
        buy.UpdateStock(*lines, c.inOut, c.inOut == 0);
        // "1/" requires exactly one stock row for the key. A second row made for the other case
        // would show up as "2/…".
        EXPECT_EQ(Db().scalar("SELECT count(*) || '/' || sum(Quantity)::numeric(18,2) FROM CKCurrStore "
                              "WHERE GoodsNo = 'É''5'")
                      .toString(),
                  "1/" + QString::number(c.stock, 'f', 2));
        EXPECT_NEAR(Db().scalar("SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'É''5'").toDouble(), c.cost, 1e-6);
    }
}

namespace {

// Expected column values: doubles compare as numbers, dates as dates,
// an invalid QVariant as null, the rest as text.
void expectRow(const QString& sql, const QVariantList& params, const QList<QPair<QString, QVariant>>& expected)
{
    // Only the first row is checked. The sql must select the single generated record.
    DbResult r = Db().select(sql, params);
    ASSERT_TRUE(r.next()) << sql.toStdString();
    for (const auto& [column, want] : expected) {
        SCOPED_TRACE(column.toStdString());
        const QVariant got = r.value(r.indexOf(column));
        ASSERT_GE(r.indexOf(column), 0);
        // An invalid expected value means the column must be null, not empty text.
        if (!want.isValid())
            EXPECT_TRUE(got.isNull()) << got.toString().toStdString();
        else if (want.typeId() == QMetaType::Double || want.typeId() == QMetaType::Int)
            EXPECT_NEAR(got.toDouble(), want.toDouble(), 1e-6);
        else if (want.typeId() == QMetaType::QDateTime)
            EXPECT_EQ(got.toDateTime(), want.toDateTime());
        else
            EXPECT_EQ(got.toString(), want.toString());
    }
}

} // namespace

// The generated receipt and its lines, column by column, from an order and
// from its red copy; purchase returns and sales notes take the cost price.
TEST_F(OrderPostingTest, GeneratedNotesTakeEveryColumnFromTheirSource)
{
    struct Case {
        const char* label;
        const char* module;
        bool sales, red;
        int inOutType;
    };
    // InOutTypeNo is 1 for orders and 2 for returns. red turns every amount of the source
    // negative.
    const Case cases[] = {
        {"purchase order", "frmBuyOrder", false, false, 1},
        {"red purchase order", "frmBuyOrder", false, true, 1},
        {"purchase return", "frmBuyReturnOrder", false, false, 2},
        {"sales order", "frmSaleOrder", true, false, 1},
        {"red sales return", "frmSaleReturnOrder", true, true, 2},
    };
    // The expected CheckDate is the server's current day at midnight, not the source's OrderDate.
    const QDateTime day(GetServerTime().date(), QTime(0, 0));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // s multiplies every amount and quantity of the source, so a red copy's note comes out
        // negated.
        const double s = c.red ? -1 : 1;
        const QString partner = c.sales ? "ClientNo" : "SupplierNo", lineAmount = c.sales ? "SaleAmount" : "BuyAmount";
        const QString partnerNo = c.sales ? "C'1" : "S'1";
        // The first arg call fills %1–%6 and the second fills %7. For a sales case this gives
        // 'C''1' AS ClientNo, and the line amount column is named SaleAmount, not BuyAmount.
        auto master = rows(QString("SELECT 'SO''1' AS OrderNo, CAST('2026-03-01' AS timestamp) AS OrderDate, "
                                   "%7 AS %1, 'K''1' AS StoreNo, 'D''1' AS DepartmentNo, 'E''1' AS EmployeeNo, "
                                   "'李''四' AS Operator, %2 * 117 AS Amount, %2 * 100 AS %3, %2 * 90 AS CKAmount, "
                                   "'A''1' AS RePayType, 2 AS RecordCount, 3 AS SettleTypeFlag, %4 AS RedFlag, "
                                   "%5 AS RedMan, %6 AS RedDate")
                               .arg(partner, QString::number(s), lineAmount, c.red ? "1" : "0",
                                    c.red ? "'王''五'" : "NULL",
                                    c.red ? "CAST('2026-03-02' AS timestamp)" : "CAST(NULL AS timestamp)")
                               .arg(QuotedStr(partnerNo)));
        // The single line has SerialNo 7 and quantity 4, with line amount 100, tax 17 and total
        // 117, each times s.
        auto lines = rows(QString("SELECT * FROM (VALUES ('SO''1', 7, 'G''1', %1 * 4, 30.0, 25.0, 90.0, %1 * 100, 17.0, "
                                  "%1 * 17, %1 * 117, '箱''', '4''个', 4.0, '备''注')) v(OrderNo, SerialNo, GoodsNo, "
                                  "Quantity, OrigPrice, Price, DisCount, %2, TaxRate, TaxAmount, Amount, Unit, MixUnit, "
                                  "UnitRate, Memo)")
                              .arg(QString::number(s), lineAmount));
        // Each case gets its own note number, N'1 … N'5, in the table of its side.
        const QString no = QString("N'%1").arg(++n), table = c.sales ? "CKXSCheck" : "CKJHCheck";
        OrderPosting p(c.module, *master);
        if (c.sales) {
            p.InsertXSCheck(*master, no, "由《SO'1》生成");
            p.InsertXSCheckDetail(*lines, no);
        } else {
            p.InsertJHCheck(*master, no, "由《SO'1》生成");
            p.InsertJHCheckDetail(*lines, no);
        }
        // Sales notes and purchase returns carry the goods out at cost (2).
        const bool atCost = c.sales || c.inOutType == 2;
        const double ckPrice = atCost ? 2 : 25, ckAmount = atCost ? 2 * 4 * s : 100 * s;
        // CheckMan is expected without the quote that the header's Operator carries, so it is not
        // copied from Operator. With SettleTypeFlag 3 the note gets CollateType 1.
        expectRow(QString("SELECT * FROM %1 WHERE OrderNo = ?").arg(table), {no},
                  {{"OrderDate", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                   {partner, partnerNo},
                   {"StoreNo", "K'1"},
                   {"InOutTypeNo", c.inOutType},
                   {"BillOrderNo", "SO'1"},
                   {"DepartmentNo", "D'1"},
                   {"EmployeeNo", "E'1"},
                   {"Operator", "李'四"},
                   {"PayAmount", 0},
                   {"Amount", 117 * s},
                   {"CKAmount", ckAmount},
                   {"PatchAmount", 0},
                   {"CheckFlag", 1},
                   {"CheckDate", day},
                   {"CheckMan", "李四"},
                   {"RePayType", "A'1"},
                   {"RecordCount", 2},
                   {"Memo", "由《SO'1》生成"},
                   {"RedFlag", c.red ? 1 : 0},
                   {"RedMan", c.red ? QVariant("王'五") : QVariant()},
                   {"RedDate", c.red ? QVariant(QDateTime(QDate(2026, 3, 2), QTime(0, 0))) : QVariant()},
                   {"CollateType", 1}});
        // The note's lines point back at their source through RelatedOrderNo (the source OrderNo)
        // and OrderSerialNo (its SerialNo, 7).
        expectRow(QString("SELECT * FROM %1Detail WHERE OrderNo = ?").arg(table), {no},
                  {{"SerialNo", 7},
                   {"GoodsNo", "G'1"},
                   {"Quantity", 4 * s},
                   {"OrigPrice", 30},
                   {"Price", 25},
                   {"DisCount", 90},
                   {lineAmount, 100 * s},
                   {"TaxRate", 17},
                   {"TaxAmount", 17 * s},
                   {"Amount", 117 * s},
                   {"CKPrice", ckPrice},
                   {"CKAmount", ckAmount},
                   {"PatchPrice", 0},
                   {"PatchAmount", 0},
                   {"Unit", "箱'"},
                   {"MixUnit", "4'个"},
                   {"UnitRate", 4},
                   {"RelatedOrderNo", "SO'1"},
                   {"OrderSerialNo", 7},
                   {"Memo", "备'注"}});
    }
    // Lines without numbers are numbered 1..n; a source without a partner
    // column or store names none.
    auto master = rows("SELECT 'SO''2' AS OrderNo, 0 AS SettleTypeFlag");
    auto lines = rows("SELECT * FROM (VALUES ('G''1', 1, 5), ('G''3', 2, 6)) v(GoodsNo, Quantity, Amount)");
    OrderPosting p("frmBuyOrder", *master);
    p.InsertJHCheck(*master, "N'9", "");
    p.InsertJHCheckDetail(*lines, "N'9");
    expectRow("SELECT * FROM CKJHCheck WHERE OrderNo = ?", {"N'9"},
              {{"SupplierNo", QVariant()}, {"StoreNo", QVariant()}, {"Amount", 11}, {"CollateType", 0}});
    // The source lines had no SerialNo, so the note numbers them 1 and 2 in order.
    EXPECT_EQ(Db().scalar("SELECT string_agg(SerialNo::text, ',' ORDER BY SerialNo) FROM CKJHCheckDetail "
                          "WHERE OrderNo = 'N''9'")
                  .toString(),
              "1,2");
}

// Generated payments and receipts: advance or payable amount, the sign,
// and what their single line pays (a note, or an expense bill).
TEST_F(OrderPostingTest, GeneratedPaymentsAndReceiptsCarryTheirSourceAndSign)
{
    // These expense bills exist so the lines with TableType 2 have something to pay.
    Db().execScript("INSERT INTO JHExpense (OrderNo) VALUES ('JF''1'); INSERT INTO XSExpense (OrderNo) VALUES ('XF''1');");
    struct Case {
        const char* label;
        bool sales;
        int payType;
        Sign sign;
        const char* payOrderNo;
        double amount;
        int tableType;
    };
    // PayType 2 takes PreAmount (8) and PayType 1 takes Amount (117). Sign::Subtract negates
    // either.
    const Case cases[] = {
        {"advance payment", false, 2, Sign::Add, "RK'1", 8, 1},
        {"payment of a return", false, 1, Sign::Subtract, "RK'1", -117, 1},
        {"payment of an expense bill", false, 1, Sign::Subtract, "JF'1", -117, 2},
        {"receipt", true, 1, Sign::Add, "CK'1", 117, 1},
        {"advance receipt back", true, 2, Sign::Subtract, "XF'1", -8, 2},
    };
    const QDateTime day(GetServerTime().date(), QTime(0, 0));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString partner = c.sales ? "ClientNo" : "SupplierNo", table = c.sales ? "XSReceive" : "JHPay";
        const QString partnerNo = c.sales ? "C'1" : "S'1";
        // Every case uses Amount 117 and PreAmount 8, so the header's figure shows which one the
        // pay type chose.
        auto master = rows(QString("SELECT 'SO''1' AS OrderNo, CAST('2026-03-01' AS timestamp) AS OrderDate, "
                                   "%2 AS %1, 'D''1' AS DepartmentNo, 'E''1' AS EmployeeNo, '李''四' AS Operator, "
                                   "'A''1' AS RePayType, 0 AS RedFlag, 117 AS Amount, 8 AS PreAmount")
                               .arg(partner, QuotedStr(partnerNo)));
        const QString no = QString("F'%1").arg(++n);
        OrderPosting p("frmBuyOrder", *master);
        if (c.sales) {
            p.InsertXSReceive(*master, no, "备'注", c.payType, c.sign);
            p.InsertXSReceiveDetail(*master, no, c.payOrderNo, "行'注", c.sign);
        } else {
            p.InsertJHPay(*master, no, "备'注", c.payType, c.sign);
            p.InsertJHPayDetail(*master, no, c.payOrderNo, "行'注", c.sign);
        }
        // As with the notes, CheckMan does not follow the header's Operator, and LastAmount starts
        // at 0.
        expectRow(QString("SELECT * FROM %1 WHERE OrderNo = ?").arg(table), {no},
                  {{"OrderDate", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                   {partner, partnerNo},
                   {"DepartmentNo", "D'1"},
                   {"EmployeeNo", "E'1"},
                   {"Operator", "李'四"},
                   {"RePayType", "A'1"},
                   {"RedFlag", 0},
                   {"PayType", c.payType},
                   {"CheckFlag", 1},
                   {"CheckMan", "李四"},
                   {"CheckDate", day},
                   {"LastAmount", 0},
                   {"RecordCount", 1},
                   {"Memo", "备'注"},
                   {"BillOrderNo", "SO'1"},
                   {"Amount", c.amount}});
        // The line always pays the source's Amount.
        const double line = c.sign == Sign::Add ? 117 : -117;
        expectRow(QString("SELECT * FROM %1Detail WHERE OrderNo = ?").arg(table), {no},
                  {{"SerialNo", 1},
                   {"PayOrderNo", c.payOrderNo},
                   {"TableType", c.tableType},
                   {"NowCollated", line},
                   {"Amount", line},
                   {"Adjust", 0},
                   {"Memo", "行'注"}});
    }
}

// Flags and links by table and column of the fixed lists; other names are refused.
TEST_F(OrderPostingTest, FlagsAndLinksOfDocumentHeaders)
{
    // In this seed JH'1 links RK'1 and FK'1. RK'0 is a red copy (RedFlag 1), RK'1 is reversed
    // (HasRed 1), and RK'2 carries JH'1's number without being linked from it.
    Db().execScript(R"(
        INSERT INTO JHOrder (OrderNo, CheckFlag, CKJHCheckOrderNO, JHPayOrderNO) VALUES ('JH''1', 1, 'RK''1', 'FK''1');
        INSERT INTO JHOrder (OrderNo, RedFlag, CKJHCheckOrderNO) VALUES ('JH''2', 1, 'RK''1');
        INSERT INTO CKJHCheck (OrderNo, BillOrderNo, HasRed, RedFlag) VALUES
            ('RK''1', 'JH''1', 1, 0), ('RK''0', 'JH''1', 0, 1), ('RK''2', 'JH''1', 0, 0);
        INSERT INTO JHPay (OrderNo, BillOrderNo) VALUES ('FK''1', 'JH''1'), ('FK''2', 'RK''2');
    )");
    DataSet master;
    OrderPosting p("frmBuyOrder", master);
    p.SetOrderField("JHOrder", "JH'1", "JHPayOrderNO", "FK'9");
    QString v;
    // The table and column names are matched without regard to case, so the lower-case spelling
    // reads the value just set.
    p.GetOrderField("jhorder", "jhpayorderno", "JH'1", v);
    EXPECT_EQ(v, "FK'9");
    // An empty QString clears the link to empty text, not to null, as the next checks confirm.
    p.SetOrderField("JHOrder", "JH'1", "JHPayOrderNO", QString());
    p.GetOrderField("JHOrder", "JHPayOrderNO", "JH'1", v);
    EXPECT_EQ(v, "");
    EXPECT_EQ(Db().scalar("SELECT JHPayOrderNO IS NOT NULL FROM JHOrder WHERE OrderNo = 'JH''1'").toBool(), true);
    // A missing order gives an empty value rather than an error.
    p.GetOrderField("JHOrder", "JHPayOrderNO", "JH'404", v);
    EXPECT_EQ(v, "");
    EXPECT_TRUE(p.OrderFlagIsSet("JHOrder", "CheckFlag", "JH'1"));
    EXPECT_FALSE(p.OrderFlagIsSet("JHOrder", "CheckFlag", "JH'2"));
    // A missing order counts as not set.
    EXPECT_FALSE(p.OrderFlagIsSet("JHOrder", "CheckFlag", "JH'404"));
    // The red copy RK'0 (first by number) is passed over.
    EXPECT_TRUE(p.BillOrderFlagIsSet("CKJHCheck", "HasRed", "JH'1"));
    // No document names JH'404, so the flag reads false.
    EXPECT_FALSE(p.BillOrderFlagIsSet("CKJHCheck", "HasRed", "JH'404"));
    // RK'2 carries the order's number but the order does not name it.
    EXPECT_EQ(p.GeneratedBy("CKJHCheck", "RK'1"), "JH'1");
    // GeneratedBy answers with the document whose link column names the given number. BillOrderNo
    // alone is not enough.
    EXPECT_EQ(p.GeneratedBy("CKJHCheck", "RK'2"), "");
    EXPECT_EQ(p.GeneratedBy("JHPay", "FK'2"), "");
    Db().exec("UPDATE CKJHCheck SET JHPayOrderNO = 'FK''2' WHERE OrderNo = 'RK''2'");
    // Once RK'2's JHPayOrderNO names FK'2, the payment is found as generated by that receipt.
    EXPECT_EQ(p.GeneratedBy("JHPay", "FK'2"), "RK'2");
    // Only fixed table and column pairs are accepted. An unknown table, a non-flag column or text
    // holding SQL all throw before reaching the database.
    for (const auto& [table, field] : {std::pair<QString, QString>{"JBUser", "CheckFlag"}, {"JHOrder", "Memo"},
                                       {"JHOrder; DROP TABLE JBGoods", "CheckFlag"}}) {
        EXPECT_THROW(p.SetOrderField(table, "JH'1", field, "x"), std::invalid_argument);
        EXPECT_THROW(p.OrderFlagIsSet(table, field, "JH'1"), std::invalid_argument);
    }
}

TEST_F(OrderPostingTest, ClientCreditInformsInTwoDecimals)
{
    DataSet master;
    OrderPosting p("frmSaleOrder", master);
    // Kind 0 is NeedRecive rounded to two decimals: 10.005 becomes 10.01.
    EXPECT_DOUBLE_EQ(p.GetClientCredit("C'1", 0), 10.01);
    EXPECT_DOUBLE_EQ(p.GetClientCredit("C'1", 1), 30);
    EXPECT_DOUBLE_EQ(p.GetClientCredit("C'1", 2), 5000);
    // Kind 3 gives 0 for this client, and so does any kind for a missing client.
    EXPECT_DOUBLE_EQ(p.GetClientCredit("C'1", 3), 0);
    EXPECT_DOUBLE_EQ(p.GetClientCredit("C'404", 0), 0);
}

// The check a sales order's audit makes on its lines (SalesKinds), on the
// lines as a window holds them.
TEST_F(OrderPostingTest, BelowCostStopsOnTheFirstLineUnderItsCost)
{
    // G'1 is sold at its cost 2 and passes. The second line of G'3 is at 4.9999995 against cost 5,
    // and its third line at 1 is below 5.
    order("JH'1", 0, {{"G'1", 1, 2}, {"G'3", 1, 4.9999995}, {"G'3", 1, 1}});
    TfrmTTBuy* w = open("JH'1");
    // The check reads the lines as the window holds them, with the window's header.
    OrderPosting p(w->objectName(), *w->dtsMain);
    // 4.9999995 is stored as 5.000000: equal to the cost, it passes.
    const BelowCostLine line = p.FirstBelowCost(*w->dtsDetail);
    // The row is zero-based: the third line is 2. The first line under its cost stops the scan.
    EXPECT_EQ(line.row, 2);
    EXPECT_EQ(OrderPosting::BelowCostText(line.goodsName),
              "商品【扳'手】的销售价低于成本价！\n本帐套不允许低于成本销售,若允许低于成本销售请在帐套选项设置.");
    // With G'3's cost lowered to 1 no line is under cost, and the scan answers −1.
    Db().exec("UPDATE JBGoods SET CostPrice = 1 WHERE GoodsNo = 'G''3'");
    EXPECT_EQ(p.FirstBelowCost(*w->dtsDetail).row, -1);
}

// Audit, un-audit, audit again and reversal of each settlement type.
TEST_F(OrderPostingTest, PurchaseDocumentPostsByTheMatrix)
{
    const std::vector<PostingBalance> balances{
        {"stock", "SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1' AND StoreNo = 'K''1'"},
        {"cost", "SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G''1'"},
        {"NeedPay", "SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'S''1'"},
        {"supplier advance", "SELECT AdvanceAmount FROM JBSupplier WHERE SupplierNo = 'S''1'"},
        {"account", "SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A''1'"},
        {"received", "SELECT sum(InStoreQty) FROM JHOrderDetail WHERE GoodsNo = 'G''1'"},
        {"receipts paid", "SELECT sum(PayAmount) FROM CKJHCheck"},
    };
    // Each settlement type gets its own order of 5 G'1 at 3 (amount 15). JH'2 adds an advance of
    // 8.
    order("JH'1", 1, {{"G'1", 5, 3}});
    order("JH'2", 2, {{"G'1", 5, 3}}, 8);
    order("JH'3", 3, {{"G'1", 5, 3}});
    // From stock 10 at 2, five at 3 cost (20 + 15) / 15.
    const double cost = 35.0 / 15 - 2;
    // The expected changes for type 1: five pieces in, NeedPay 5 × 3 = 15, InStoreQty 5, and one
    // receipt with one line.
    RunPostingMatrix(*prompts, balances,
                     {"JHOrder 1",
                      open("JH'1"),
                      {{"stock", 5},
                       {"cost", cost},
                       {"NeedPay", 15},
                       {"received", 5},
                       {"rows CKJHCheck", 1},
                       {"rows CKJHCheckDetail", 1}}});
    // Type 2 moves no goods. The advance of 8 leaves the account for the supplier's advance, and
    // one payment appears.
    RunPostingMatrix(*prompts, balances,
                     {"JHOrder 2", open("JH'2"), {{"supplier advance", 8}, {"account", -8}, {"rows JHPay", 1}}});
    // Type 3 receives and pays at once: the account pays 15 and the receipt's PayAmount records
    // it, with no change to NeedPay.
    RunPostingMatrix(*prompts, balances,
                     {"JHOrder 3",
                      open("JH'3"),
                      {{"stock", 5},
                       {"cost", cost},
                       {"account", -15},
                       {"received", 5},
                       {"receipts paid", 15},
                       {"rows CKJHCheck", 1},
                       {"rows CKJHCheckDetail", 1},
                       {"rows JHPay", 1},
                       {"rows JHPayDetail", 1}}});
    // The reversal marked what the audit generated, and generated red copies.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKJHCheck WHERE HasRed = 1").toInt(), 2);
    // These are the payments of types 2 and 3.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JHPay WHERE HasRed = 1").toInt(), 2);
    // The red receipts carry negative Amount and CKAmount, from the red copy's negated columns.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKJHCheck WHERE Amount < 0 AND CKAmount < 0").toInt(), 2);
    // The audit set the last purchase price; the un-audit left it.
    EXPECT_EQ(Db().scalar("SELECT LastBuyPrice FROM JBGoods WHERE GoodsNo = 'G''1'").toDouble(), 3);
}

// A stock-out refused on line 3 of 5 leaves the un-audit without trace.
TEST_F(OrderPostingTest, RefusalOnTheThirdOfFiveLinesLeavesNothing)
{
    // Five lines, each of 1 to 5 pieces at 3. Only G'1 has stock before the audit, so after it G'3
    // holds the 3 received.
    order("JH'1", 1, {{"G'1", 1, 3}, {"G'2", 2, 3}, {"G'3", 3, 3}, {"G'4", 4, 3}, {"G'5", 5, 3}});
    TfrmTTBuy* w = open("JH'1");
    trigger(w, "bCheck");
    ASSERT_EQ(Db().scalar("SELECT CheckFlag FROM JHOrder WHERE OrderNo = 'JH''1'").toInt(), 1);
    // One 扳'手 of the three received is sold meanwhile.
    double left = 0;
    DataSet master;
    // One G'3 is taken straight out of K'1 outside the document. The 0 returned and the 2 left
    // show it went through.
    ASSERT_EQ(OrderPosting("frmTTBuy", master).InOutCurrStock("G'3", "K'1", 1, 1, 1, left), 0);
    EXPECT_EQ(left, 2);
    // The snapshot packs stock, costs, NeedPay, the receipt count, order progress and the receipt
    // link into one string. Any partial undo changes it.
    const QString snapshot = "SELECT (SELECT string_agg(GoodsNo || '=' || Quantity, ',' ORDER BY GoodsNo) FROM CKCurrStore)"
                             " || (SELECT string_agg(GoodsNo || '=' || coalesce(CostPrice, 0), ',' ORDER BY GoodsNo) "
                             "FROM JBGoods) || (SELECT NeedPay FROM JBSupplier) || (SELECT count(*) FROM CKJHCheck)"
                             " || (SELECT string_agg(coalesce(InStoreQty, 0)::text, ',' ORDER BY SerialNo) "
                             "FROM JHOrderDetail) || (SELECT CKJHCheckOrderNO FROM JHOrder)";
    const QString before = Db().scalar(snapshot).toString();
    prompts->clear();
    trigger(w, "bUnCheck");
    EXPECT_EQ(Db().scalar(snapshot).toString(), before);
    EXPECT_EQ(Db().scalar("SELECT CheckFlag FROM JHOrder WHERE OrderNo = 'JH''1'").toInt(), 1);
    // The prompt wraps the posting error's text in the window's save-failure message.
    EXPECT_EQ(prompts->texts(), QStringList{"单据保存失败！失败原因：商品\"扳'手\" 的出库数量可能使库存变为负数！"
                                            "该商品当前库存为2\n\n如果允许负库存，请在帐套参数中设置。"});
}

// The document's refusals are asked again under the row lock; a posting
// that refuses (no number for a generated note) leaves nothing.
TEST_F(OrderPostingTest, RefusalsUnderTheLockRollTheOperationBack)
{
    order("JH'1", 1, {{"G'1", 5, 3}});
    TfrmTTBuy* w = open("JH'1");
    const QString stock = "SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1'";
    // Without its JBBill row the receipt gets no number, and the audit stops with two prompts.
    Db().exec("DELETE FROM JBBill WHERE BillName = 'CKJHCheck'");
    trigger(w, "bCheck");
    EXPECT_EQ(prompts->texts(), QStringList({"未找到该表相关单类型名", "取单号失败！"}));
    // Nothing was posted: the order is still unaudited and the stock still 10.
    EXPECT_EQ(Db().scalar("SELECT CheckFlag FROM JHOrder WHERE OrderNo = 'JH''1'").toInt(), 0);
    EXPECT_EQ(Db().scalar(stock).toDouble(), 10);
    Db().exec("INSERT INTO JBBill (BillName, PreNo) VALUES ('CKJHCheck', 'RK')");
    trigger(w, "bCheck");
    // With the row back, the audit posts: 10 + 5 = 15.
    ASSERT_EQ(Db().scalar(stock).toDouble(), 15);

    // Settled meanwhile: the refusal comes under the lock.
    const QString settled = "该单已结款，不能反审核。";
    // Both refusals answer only inside a transaction. A check made before the lock alone would let
    // the operation through.
    ttBuyRefusals.unCheck = ttBuyRefusals.red = [&] { return Db().inTransaction() ? settled : QString(); };
    prompts->clear();
    trigger(w, "bUnCheck");
    // The Yes answers the reversal's confirmation, so the refusal under the lock is what stops it.
    prompts->answer(prompt::Answer::Yes);
    orderMenu(w, "冲红");
    // The prompts come in this order: the un-audit's refusal, the reversal's confirmation, then
    // the reversal's refusal.
    EXPECT_EQ(prompts->texts(), QStringList({settled, "冲红后红单将保存，确认要冲红该单吗？", settled}));
    // Still audited and not reversed. No red copy row was added, and the stock stays at 15.
    EXPECT_EQ(Db().scalar("SELECT CheckFlag || '/' || HasRed FROM JHOrder WHERE OrderNo = 'JH''1'").toString(), "1/0");
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM JHOrder").toInt(), 1);
    EXPECT_EQ(Db().scalar(stock).toDouble(), 15);
}

// Another workstation holds the account and then asks for the order the
// audit has locked: whichever the server picks as the deadlock's victim,
// the audit posts once and says nothing (chosen, it starts again whole).
TEST_F(OrderPostingTest, ADeadlockVictimsAuditStartsAgainWhole)
{
    // Type 3 makes the audit touch both the order and account A'1, which the other connection will
    // hold.
    order("JH'3", 3, {{"G'1", 5, 3}});
    TfrmTTBuy* w = open("JH'3");
    // The server's deadlock counter, taken now, lets the end of the test tell whether a deadlock
    // happened at all.
    const qint64 before = Db().scalar("SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()")
                              .toLongLong();
    // holding releases the main thread once the account is locked (or the connection failed).
    // audited ends the other thread's wait if the audit never blocks.
    std::atomic<bool> holding{false}, audited{false};
    std::thread other([&] {
        // A second connection, so its locks conflict with the audit's.
        Connection c("other");
        // If it cannot connect, holding is still set so the main thread does not wait forever. The
        // deadlock check at the end then fails.
        if (!c.open(testserver::params(dbName))) {
            holding = true;
            return;
        }
        c.begin();
        // The update changes nothing, but it takes the account row's lock for the open
        // transaction.
        c.exec("UPDATE JBAccountDetail SET Amount = Amount WHERE AccSubjectNo = 'A''1'");
        holding = true;
        // Once the audit waits for the account, ask for its order (an audit
        // that never waits ends the test, which then says they never met).
        while (!audited
               && c.scalar("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                           "AND wait_event_type = 'Lock'")
                          .toInt()
                      == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        try {
            // The audit holds this order and waits for the account, while this connection holds
            // the account and now asks for the order. The server must break the cycle by failing
            // one of them.
            c.exec("SELECT 1 FROM JHOrder WHERE OrderNo = 'JH''3' FOR UPDATE");
        } catch (const DbError&) {
            // the victim here: its own work goes
        }
        // The rollback releases the account lock whether or not this connection was the victim, so
        // the audit can finish.
        c.rollback();
        // Flushing the statistics makes the deadlock count visible to the main connection.
        c.exec("SELECT pg_stat_force_next_flush()");
        c.exec("SELECT 1");
    });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // If the audit is the victim it must start again from the beginning. The checks below expect
    // exactly one posting and no prompt.
    trigger(w, "bCheck");
    audited = true;
    other.join();
    // Posted once: stock 10 + 5 = 15, account 1000 − 15 = 985, and one receipt plus one payment.
    EXPECT_EQ(Db().scalar("SELECT CheckFlag FROM JHOrder").toInt(), 1);
    EXPECT_EQ(Db().scalar("SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G''1'").toDouble(), 15);
    EXPECT_EQ(Db().scalar("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A''1'").toDouble(), 985);
    EXPECT_EQ(Db().scalar("SELECT (SELECT count(*) FROM CKJHCheck) + (SELECT count(*) FROM JHPay)").toInt(), 2);
    EXPECT_EQ(prompts->texts(), QStringList());
    Db().exec("SELECT pg_stat_force_next_flush()");
    // Clearing the snapshot makes the next read of pg_stat_database see the flushed counter, not a
    // cached one.
    Db().exec("SELECT pg_stat_clear_snapshot()");
    // A higher count proves the two transactions really deadlocked, rather than the audit simply
    // waiting its turn.
    EXPECT_GT(Db().scalar("SELECT deadlocks FROM pg_stat_database WHERE datname = current_database()").toLongLong(),
              before)
        << "the two never met";
}

// Expense bills through their windows over the real server: what each type
// posts with and without settling at once, the un-audit a payment blocks,
// reversal, and a bill audited in one build taken back in the other.
#include "documents/payments/ExpenseBill.h"
#include "core/windows/Select.h"
#include "tests/documents/payments/PayTest.h"
#include "tests/support/PostingTable.h"
#include <QApplication>
#include <QCheckBox>

namespace {

class ExpenseTest : public PayTest {
protected:
    void SetUp() override
    {
        PayTest::SetUp();
        Db().exec("INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) "
                  "SELECT 'F''1', 'F01', '运''费', TypeNo FROM JBExpenseType ORDER BY TypeNo LIMIT 1");
    }

    TfrmExpenseBill* openBill(bool sales, const QString& number = QString())
    {
        Ctx.OpenOrderNo = number;
        TfrmExpenseBill* w = sales ? static_cast<TfrmExpenseBill*>(new TfrmXSExpense) : new TfrmJHExpense;
        w->showInMdi(&area);
        return w;
    }
    // The expense line a clerk types: the expense's name (which fills its
    // number and code), then the amount.
    static void typeLine(TfrmExpenseBill* w, double amount)
    {
        typeCell(w->dbgDetail, 0, "ExpenseName", "运'费");
        EXPECT_EQ(w->dtsDetail->value("ExpenseNo").toString(), "F'1");
        typeCell(w->dbgDetail, 0, "Amount", QString::number(amount));
    }
    // A new bill through the window: partner by code, kind (box item), 结款
    // with the account's code, one line of amount; saved. Its number.
    QString saveBill(TfrmExpenseBill* w, int kindItem, bool settle, double amount)
    {
        switchTo(w);
        trigger(w, "bAdd");
        const bool sales = w->side().sales;
        typeAndEnter(w->suidbPartnerName, "01");
        EXPECT_EQ(w->dtsMain->value(w->side().partnerNo).toString(), sales ? "C'1" : "S'1");
        choose(w->suidbExpenseType, w->suidbExpenseType->itemText(kindItem));
        if (settle) {
            tick(w->chkCollateMoney);
            typeAndEnter(w->suidbRePayType, "9001");
            EXPECT_EQ(w->dtsMain->value("RePayType").toString(), "A'1");
        }
        typeLine(w, amount);
        trigger(w, "bSave");
        return w->dtsMain->value("OrderNo").toString();
    }
    static std::vector<PostingBalance> balances(bool sales)
    {
        const PaySide& s = sideOf(sales);
        return {
            {"open", sales ? "SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C''1'"
                           : "SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'S''1'"},
            {"account", "SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A''1'"},
            {"generated", QString("SELECT sum(Amount) FROM %1 WHERE coalesce(RedFlag, 0) = 0").arg(s.master)},
            {"generated lines", QString("SELECT sum(d.NowCollated) FROM %1 d").arg(s.detail)},
        };
    }
};

} // namespace

// Every kind of both bills, with and without 结款: audit, un-audit, audit
// again, reverse. A = 500.
TEST_F(ExpenseTest, EachKindPostsAsTabled)
{
    for (bool sales : {false, true}) {
        SCOPED_TRACE(sales ? "sales" : "purchase");
        const double they = sales ? -1 : 1; // the partner advanced it: we owe it / it owes us less
        struct Case {
            int item; // 0 对方垫付, 1 我方垫付, 2 自营费用
            bool settle;
            std::map<QString, double> audit;
        } cases[] = {
            {0, false, {{"open", 500 * they}}},
            {1, false, {{"open", -500 * they}}},
            {2, false, {}},
            {0, true, {{"account", -500}, {"generated", 500 * they}, {"generated lines", 500 * they}}},
            {1, true, {{"account", 500}, {"generated", -500 * they}, {"generated lines", -500 * they}}},
            {2, true, {}},
        };
        std::vector<PostingRow> rows;
        for (const Case& c : cases) {
            TfrmExpenseBill* w = openBill(sales);
            const QString no = saveBill(w, c.item, c.settle, 500);
            ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
            discard(w, *prompts);
            // The stored bill opened, the step taken on its tool bar
            // (reversal through the header's menu, confirmed), the window left.
            auto op = [this, sales, no](const QString& action) {
                return [this, sales, no, action] {
                    TfrmExpenseBill* b = openBill(sales, no);
                    if (action == "冲红") {
                        prompts->answer(prompt::Answer::Yes);
                        orderMenu(b, action);
                    } else {
                        trigger(b, action);
                    }
                    discard(b, *prompts);
                };
            };
            std::map<QString, double> back;
            for (const auto& [k, v] : c.audit)
                back[k] = -v;
            const QString label = QString("item %1%2 ").arg(c.item).arg(c.settle ? " 结款" : "");
            rows.push_back({label + "audit", op("bCheck"), c.audit});
            rows.push_back({label + "un-audit", op("bUnCheck"), back});
            rows.push_back({label + "audit again", op("bCheck"), c.audit});
            // The reversal's generated document carries the opposite amount: the
            // sums of non-red documents net to zero only through their lines.
            std::map<QString, double> red = back;
            if (c.settle && c.item != 2)
                red.erase("generated");
            rows.push_back({label + "reversal", op("冲红"), red});
        }
        RunPostingTable(Db(), balances(sales), rows);
        const PaySide& s = sideOf(sales);
        // Bills settled at once: the link names the generated document, the
        // bill is fully paid by it; 自营费用 links to an empty text.
        EXPECT_EQ(number(QString("SELECT count(*) FROM %1 b JOIN %2 g ON g.OrderNo = b.%3 AND g.BillOrderNo = b.OrderNo "
                                 "WHERE b.CollateType = 1 AND b.RedFlag = 0")
                             .arg(s.bill, s.master, ExpenseLinkColumn(s))),
                  2);
        EXPECT_EQ(number(QString("SELECT count(*) FROM %1 WHERE CollateType = 1 AND RedFlag = 0 AND ExpenseType = '自营费用' AND %2 = ''")
                             .arg(s.bill, ExpenseLinkColumn(s))),
                  1);
        EXPECT_EQ(number(QString("SELECT count(*) FROM %1 WHERE HasRed = 1").arg(s.master)), 2);
    }
}

// A bill left open is settled by a payment that picks it; its un-audit is
// then refused until the payment is un-audited. The payment a bill settled
// at once wrote refuses its own un-audit.
TEST_F(ExpenseTest, APaymentBlocksTheBillsUnAudit)
{
    TfrmExpenseBill* w = openBill(false);
    const QString no = saveBill(w, 0, false, 500);
    trigger(w, "bCheck");
    EXPECT_EQ(number("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'S''1'"), 500);
    payment(false, "P1", Payable, 500, {{no, 500, 0, 2}});
    TfrmPayDocument* p = open(false, "P1");
    trigger(p, "bCheck");
    EXPECT_EQ(number("SELECT PayAmount FROM JHExpense WHERE OrderNo = ?", {no}), 500) << lastShown().toStdString();
    switchTo(w);
    trigger(w, "bUnCheck");
    EXPECT_EQ(lastShown(), "该单已结款，不能反审核。");
    EXPECT_EQ(number("SELECT CheckFlag FROM JHExpense WHERE OrderNo = ?", {no}), 1);
    switchTo(p);
    trigger(p, "bUnCheck");
    switchTo(w);
    trigger(w, "bUnCheck");
    EXPECT_EQ(number("SELECT CheckFlag FROM JHExpense WHERE OrderNo = ?", {no}), 0);
    EXPECT_EQ(number("SELECT NeedPay FROM JBSupplier WHERE SupplierNo = 'S''1'"), 0);

    const QString settled = saveBill(w, 0, true, 300);
    trigger(w, "bCheck");
    const QString generated = Db().scalar("SELECT JHPayOrderNO FROM JHExpense WHERE OrderNo = ?", {settled}).toString();
    ASSERT_FALSE(generated.isEmpty());
    TfrmPayDocument* g = open(false, generated);
    trigger(g, "bUnCheck");
    EXPECT_EQ(lastShown(), QString("该单由单据《%1》审核生成，请对原单据反审核或冲红！").arg(settled));
    switchTo(w);
    trigger(w, "bUnCheck");
    EXPECT_EQ(number("SELECT count(*) FROM JHPay WHERE OrderNo = ?", {generated}), 0);
    EXPECT_EQ(number("SELECT coalesce(PayAmount, 0) + coalesce(AdjustAmount, 0) FROM JHExpense WHERE OrderNo = ?",
                     {settled}),
              0);
}

// A bill audited in the English build is stored with the Chinese type and
// taken back in the Chinese build, and the other way round.
TEST_F(ExpenseTest, EitherBuildTakesBackWhatTheOtherAudited)
{
    for (bool englishFirst : {true, false}) {
        SCOPED_TRACE(englishFirst ? "English, then Chinese" : "Chinese, then English");
        Build::setEnglish(englishFirst);
        TfrmExpenseBill* w = openBill(true);
        const QString no = saveBill(w, 1, false, 200); // 我方垫付: the client owes us more
        trigger(w, "bCheck");
        discard(w, *prompts);
        EXPECT_EQ(Db().scalar("SELECT ExpenseType FROM XSExpense WHERE OrderNo = ?", {no}).toString(), "我方垫付");
        EXPECT_EQ(number("SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C''1'"), 200);
        Build::setEnglish(!englishFirst);
        TfrmExpenseBill* v = openBill(true, no);
        EXPECT_EQ(v->suidbExpenseType->currentText(), englishFirst ? "我方垫付" : "we pay on behalf of client");
        trigger(v, "bUnCheck");
        EXPECT_EQ(number("SELECT NeedRecive FROM JBClient WHERE ClientNo = 'C''1'"), 0);
        discard(v, *prompts);
    }
}

// Saving refuses in the order of the checks, the clerk taken to the box
// refused; nothing is stored.
TEST_F(ExpenseTest, SaveRefusals)
{
    TfrmExpenseBill* w = openBill(false);
    trigger(w, "bAdd");
    trigger(w, "bSave");
    EXPECT_EQ(lastShown(), "供应商不能为空！ ");
    EXPECT_EQ(QApplication::focusWidget(), w->suidbPartnerName);
    typeAndEnter(w->suidbPartnerName, "01");
    trigger(w, "bSave");
    EXPECT_EQ(lastShown(), "单据明细不能为空！ ");
    tick(w->chkCollateMoney);
    EXPECT_EQ(w->dtsMain->value("CollateType").toInt(), 1);
    typeLine(w, 80);
    trigger(w, "bSave");
    EXPECT_EQ(lastShown(), "结款时,请选择结算帐户！ ");
    EXPECT_EQ(QApplication::focusWidget(), w->suidbRePayType);
    EXPECT_EQ(number("SELECT count(*) FROM JHExpense"), 0);
}

// A bill stored without its type (by an earlier program) shows none and is
// refused until one is chosen, the clerk taken to the type's box, in either
// build.
TEST_F(ExpenseTest, ABillWithoutTypeIsRefusedAtTheTypesBox)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "EN" : "CH");
        Build::setEnglish(english);
        Db().execScript("DELETE FROM JHExpenseDetail; DELETE FROM JHExpense;"
                        "INSERT INTO JHExpense (OrderNo, OrderDate, Operator, SupplierNo, Amount) "
                        "    VALUES ('E1', localtimestamp(0), '李四', 'S''1', 80);"
                        "INSERT INTO JHExpenseDetail (OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount) "
                        "    VALUES ('E1', 1, 'F''1', 'F01', '运''费', 80);");
        TfrmExpenseBill* w = openBill(false, "E1");
        EXPECT_EQ(w->suidbExpenseType->currentIndex(), -1);
        switchTo(w);
        trigger(w, "bEdit");
        prompts->clear();
        trigger(w, "bSave");
        EXPECT_EQ(prompts->texts(), QStringList{tx("费用类型不能为空！ ", "The Expense Type can not be empty! ")});
        EXPECT_EQ(QApplication::focusWidget(), w->suidbExpenseType);
        EXPECT_TRUE(Db().scalar("SELECT ExpenseType FROM JHExpense").isNull());
        choose(w->suidbExpenseType, w->suidbExpenseType->itemText(2));
        trigger(w, "bSave");
        EXPECT_EQ(Db().scalar("SELECT ExpenseType FROM JHExpense").toString(), "自营费用") << lastShown().toStdString();
        discard(w, *prompts);
    }
}

// An item's code typed into a line, in any case, finds the item as its
// name does: number, code and name stored. A code that names no item (the
// picker it opens closed without a choice) is refused at the save in a
// sentence naming its line, the clerk taken to that code; nothing is stored
// until it names one. Both bills, both builds.
TEST_F(ExpenseTest, ATypedCodeFindsItsItemOrIsRefusedNamingItsLine)
{
    const struct {
        bool sales, english;
        const char* refusal;
    } cases[] = {
        {false, false, "第2行的费用代码【ZZ】没有对应的费用项目！"},
        {true, true, "Line 2: no expense item has the code [ZZ]!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sales ? "sales" : "purchase");
        Build::setEnglish(c.english);
        const PaySide& s = sideOf(c.sales);
        TfrmExpenseBill* w = openBill(c.sales);
        switchTo(w);
        trigger(w, "bAdd");
        typeAndEnter(w->suidbPartnerName, "01");
        ASSERT_TRUE(typeCell(w->dbgDetail, 0, "ExpenseCode", "f01"));
        EXPECT_EQ(w->dtsDetail->value("ExpenseNo").toString(), "F'1");
        EXPECT_EQ(w->dtsDetail->value("ExpenseName").toString(), "运'费");
        typeCell(w->dbgDetail, 0, "Amount", "30");
        QString preset;
        onModal("frmSelectExpense", [&](QWidget* picker) {
            preset = qobject_cast<TfrmSelect*>(picker)->strCodeFieldValue;
            picker->close();
        });
        typeCell(w->dbgDetail, 1, "ExpenseCode", "ZZ");
        EXPECT_EQ(preset, "ZZ");
        typeCell(w->dbgDetail, 1, "Amount", "50");
        prompts->clear();
        trigger(w, "bSave");
        EXPECT_EQ(prompts->texts(), QStringList{c.refusal});
        EXPECT_EQ(w->dbgDetail->currentIndex().row(), 1);
        EXPECT_EQ(w->dbgDetail->currentIndex().column(), w->dbgDetail->findColumn("ExpenseCode"));
        screenShot(w, c.english ? "frmExpense_unknownCode_en" : "frmExpense_unknownCode_zh");
        EXPECT_EQ(number(QString("SELECT count(*) FROM %1").arg(s.bill)), 0);
        typeCell(w->dbgDetail, 1, "ExpenseCode", "F01");
        trigger(w, "bSave");
        EXPECT_EQ(Db().scalar(QString("SELECT string_agg(ExpenseNo || ':' || ExpenseCode || ':' || ExpenseName || ':' || "
                                      "trim_scale(Amount), ',' ORDER BY SerialNo) FROM %1Detail")
                                  .arg(s.bill))
                      .toString(),
                  "F'1:F01:运'费:30,F'1:F01:运'费:50")
            << lastShown().toStdString();
        discard(w, *prompts);
    }
    Build::setEnglish(false);
}

// A line typed without an item is refused at the save in a sentence naming
// the line, the clerk taken to its cell, never dropped: a name that names
// no item (the picker it opens closed without a choice), a name changed
// after the item was chosen to one that names none, an amount typed alone.
// Nothing is stored until the line names its item; then every typed line
// is, and the window shows the lines stored one under the other. Both
// bills, both builds.
TEST_F(ExpenseTest, ALineTypedWithoutItsItemIsRefusedNamingItsLine)
{
    const struct {
        bool sales, english;
        int row;           // the line refused (0-based); the lines above it name 运'费
        const char* name;  // typed into its name, opening the picker closed without a choice; none: not typed
        bool chosenFirst;  // the item chosen by its name before the name was typed over
        const char* refusal;
        const char* column;
    } cases[] = {
        {false, false, 1, "搬运", false, "第2行的费用名称【搬运】没有对应的费用项目！", "ExpenseName"},
        {true, true, 1, nullptr, false, "Line 2: no expense item is chosen!", "ExpenseName"},
        {true, false, 0, "运费X", true, "第1行的费用名称【运费X】没有对应的费用项目！", "ExpenseName"},
        {false, true, 2, "Freight", false, "Line 3: no expense item has the name [Freight]!", "ExpenseName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        Build::setEnglish(c.english);
        const PaySide& s = sideOf(c.sales);
        Db().execScript(QString("DELETE FROM %1Detail; DELETE FROM %1;").arg(s.bill));
        TfrmExpenseBill* w = openBill(c.sales);
        switchTo(w);
        trigger(w, "bAdd");
        typeAndEnter(w->suidbPartnerName, "01");
        for (int r = 0; r < c.row; ++r) {
            typeCell(w->dbgDetail, r, "ExpenseName", "运'费");
            typeCell(w->dbgDetail, r, "Amount", "30");
        }
        if (c.chosenFirst)
            typeCell(w->dbgDetail, c.row, "ExpenseName", "运'费");
        if (c.name) {
            bool picker = false;
            onModal("frmSelectExpense", [&](QWidget* p) {
                picker = true;
                p->close();
            });
            typeCell(w->dbgDetail, c.row, "ExpenseName", QString::fromUtf8(c.name));
            EXPECT_TRUE(picker);
        }
        typeCell(w->dbgDetail, c.row, "Amount", "50");
        prompts->clear();
        trigger(w, "bSave");
        EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_TRUE(w->bSave->isEnabled()) << "still entering";
        EXPECT_EQ(w->dbgDetail->currentIndex().row(), c.row);
        EXPECT_EQ(w->dbgDetail->currentIndex().column(), w->dbgDetail->findColumn(c.column));
        EXPECT_EQ(w->dtsDetail->valueAt(c.row, w->dtsDetail->fieldIndex("Amount")).toDouble(), 50);
        screenShot(w, QString("%1_lineWithoutItem_%2").arg(w->objectName(), c.english ? "en" : "zh"));
        EXPECT_EQ(number(QString("SELECT count(*) FROM %1").arg(s.bill)), 0);
        // The line named by its item, the bill is stored with all its lines.
        typeCell(w->dbgDetail, c.row, "ExpenseName", "运'费");
        prompts->clear();
        trigger(w, "bSave");
        EXPECT_FALSE(w->bSave->isEnabled()) << prompts->texts().join('|').toStdString();
        QStringList stored;
        for (int r = 0; r < c.row; ++r)
            stored << QString("%1:F'1:F01:运'费:30").arg(r + 1);
        stored << QString("%1:F'1:F01:运'费:50").arg(c.row + 1);
        EXPECT_EQ(Db().scalar(QString("SELECT string_agg(SerialNo || ':' || ExpenseNo || ':' || ExpenseCode || ':' || "
                                      "ExpenseName || ':' || trim_scale(Amount), ',' ORDER BY SerialNo) FROM %1Detail")
                                  .arg(s.bill))
                      .toString(),
                  stored.join(','));
        EXPECT_EQ(number(QString("SELECT Amount FROM %1").arg(s.bill)), 30 * c.row + 50);
        discard(w, *prompts);
    }
    Build::setEnglish(false);
}

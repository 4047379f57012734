// Entering other expenses, other income and transfers as an operator does:
// what a save refuses and keeps, what it stores, the pickers, the English
// build's texts and the default print templates.
#include "tests/records/finance/FinanceTest.h"
#include "tests/stock/warehouse/PrintedTexts.h"
#include <QLabel>

namespace {

enum class Kind { Expense, Income, Bank };

} // namespace

// Each refusal in the order of the checks, its message, where the cursor
// goes, and that nothing was stored or numbered while the lines typed stay.
TEST_F(FinanceTest, SavingRefusesWhatNamesNoAccountOrHasNoCompleteLine)
{
    const struct Case {
        const char* name;
        Kind kind;
        std::function<void(FinanceTest*, TfrmCWDocument*)> enter;
        const char* message;
        const char* focus;     // the control that has the cursor afterwards; "" none
        QStringList keptLines; // what the window still shows
    } cases[] = {
        {"no account chosen, text typed in its box and saved from the keyboard", Kind::Expense,
         [](FinanceTest*, TfrmCWDocument* w) {
             typeLines(w, {{"房租", "100"}});
             typeText(static_cast<TfrmCWItemDocument*>(w)->suidbRePayName, "现金账");
             // Ctrl+S leaves the cursor in the box: nothing looks the text up.
             pressKeyIn(w, Qt::Key_S, Qt::ControlModifier);
         },
         "结算帐户不能为空！ ", "suidbRePayName", {"房租:100"}},
        {"an account looked up and the picker left", Kind::Income,
         [](FinanceTest*, TfrmCWDocument* w) {
             pickWhenShown("frmSelectRePay", {});
             typeAndEnter(static_cast<TfrmCWItemDocument*>(w)->suidbRePayName, "银行");
             typeLines(w, {{"利息收入", "8"}});
         },
         "结算帐户不能为空！ ", "suidbRePayName", {"利息收入:8"}},
        {"empty lines only", Kind::Expense,
         [](FinanceTest*, TfrmCWDocument* w) { typeAndEnter(static_cast<TfrmCWItemDocument*>(w)->suidbRePayName, "9001"); },
         "单据明细不能为空！ ", "", {}},
        {"an amount without an item", Kind::Expense,
         [](FinanceTest*, TfrmCWDocument* w) {
             typeAndEnter(static_cast<TfrmCWItemDocument*>(w)->suidbRePayName, "9001");
             typeLines(w, {{"", "35"}});
         },
         "单据明细不能为空！ ", "", {":35"}},
        {"a transfer with only the account it leaves", Kind::Bank,
         [](FinanceTest*, TfrmCWDocument* w) { typeTransfers(static_cast<TfrmCWBank*>(w), {{"A1", "", "70"}}); },
         "单据明细不能为空！ ", "", {"备用金>:70"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmCWDocument* w = c.kind == Kind::Expense  ? static_cast<TfrmCWDocument*>(open<TfrmCWExpense>())
                            : c.kind == Kind::Income ? static_cast<TfrmCWDocument*>(open<TfrmCWIncome>())
                                                     : static_cast<TfrmCWDocument*>(open<TfrmCWBank>());
        trigger(w, "bAdd");
        prompts->clear();
        c.enter(this, w);
        if (prompts->texts().isEmpty())
            EXPECT_TRUE(save(w).isEmpty());
        EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.message)});
        if (*c.focus)
            EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), c.focus);
        EXPECT_EQ(shownLines(w), c.keptLines);
        EXPECT_TRUE(w->bSave->isEnabled()) << "still entering";
        for (const char* t : {"CWExpense", "CWInCome", "CWBank"})
            EXPECT_EQ(num(QString("SELECT count(*) FROM %1").arg(t)), 0) << t;
        EXPECT_EQ(num("SELECT coalesce(sum(OrderNo), 0) FROM JBBill WHERE BillName LIKE 'CW%'"), 0);
        // Leaving a box with a name typed looks the name up: the picker is left.
        if (c.focus == QLatin1String("suidbRePayName") && !QApplication::focusWidget()->property("text").toString().isEmpty())
            pickWhenShown("frmSelectRePay", {});
        trigger(w, "bCancel");
        w->close();
        settle();
    }
}

// A save stores the complete lines only, numbers the document, totals its
// lines into the header and moves no money; the window then shows what was
// stored. Saving again keeps the number.
TEST_F(FinanceTest, SavingStoresTheCompleteLinesAndMovesNoMoney)
{
    auto* w = open<TfrmCWBank>();
    trigger(w, "bAdd");
    typeTransfers(w, {{"A1", "A2", "100"}, {"A2", "", "40"}, {"A2", "A1", "25.5"}});
    const QString no = save(w);
    ASSERT_EQ(no, "YH0001") << lastShown().toStdString();
    EXPECT_EQ(Db().scalar("SELECT string_agg(SerialNo || ':' || OutRePayType || '>' || InRePayType || ':' "
                          "|| trim_scale(Amount), ',' ORDER BY SerialNo) FROM CWBankDetail")
                  .toString(),
              "1:A1>A2:100,2:A2>A1:25.5");
    EXPECT_EQ(num("SELECT Amount FROM CWBank WHERE OrderNo = ?", {no}), 125.5);
    EXPECT_EQ(w->suidbAmount->text().toDouble(), 125.5);
    EXPECT_EQ(shownLines(w), (QStringList{"备用金>建设银行:100", "建设银行>备用金:25.5"}));
    EXPECT_EQ(account("A1"), 1000);
    EXPECT_EQ(account("A2"), 5000);

    // Edited and saved again: the same number, the lines replaced.
    trigger(w, "bEdit");
    typeCell(w->dbgDetail, 0, "Amount", "90");
    EXPECT_EQ(save(w), no);
    EXPECT_EQ(num("SELECT Amount FROM CWBank WHERE OrderNo = ?", {no}), 115.5);
    EXPECT_EQ(num("SELECT count(*) FROM CWBankDetail"), 2);
    // The window held the stored lines under the numbers they were stored
    // with, not under their places among the lines typed.
    EXPECT_EQ(Db().scalar("SELECT string_agg(SerialNo || ':' || OutRePayType || '>' || InRePayType || ':' "
                          "|| trim_scale(Amount), ',' ORDER BY SerialNo) FROM CWBankDetail")
                  .toString(),
              "1:A1>A2:90,2:A2>A1:25.5");
    EXPECT_EQ(num("SELECT OrderNo FROM JBBill WHERE BillName = 'CWBank'"), 1);

    // Expense and income lines carry their items; the header its account.
    auto* e = open<TfrmCWExpense>();
    ASSERT_EQ(saveItems(e, "9001", {{"房租", "100"}, {"", ""}, {"水电费", "12.3"}}), "FY0001");
    EXPECT_EQ(Db().scalar("SELECT RePayType || '|' || trim_scale(Amount) || '|' || Operator FROM CWExpense").toString(),
              "A1|112.3|李四");
    EXPECT_EQ(Db().scalar("SELECT string_agg(ExpenseNo || ':' || trim_scale(Amount), ',' ORDER BY SerialNo) "
                          "FROM CWExpenseDetail")
                  .toString(),
              "X1:100,X2:12.3");
    EXPECT_EQ(e->suidbRePayName->text(), "备用金");
}

// A save the server refuses says its own cause: a number already stored
// gives the duplicate-number text, anything else the server's message.
TEST_F(FinanceTest, ASaveRefusedByTheServerSaysItsCause)
{
    Db().exec("INSERT INTO CWInCome (OrderNo, OrderDate) VALUES ('SR0001', now())");
    auto* w = open<TfrmCWIncome>();
    prompts->clear();
    EXPECT_TRUE(saveItems(w, "9002", {{"利息收入", "8"}}).isEmpty());
    EXPECT_EQ(lastShown(), "单据保存失败！失败原因：单号不允许重复，而您输入的单号已经存在。");
    EXPECT_EQ(shownLines(w), QStringList{"利息收入:8"});
    // The next save takes the next number.
    EXPECT_EQ(save(w), "SR0002");

    // The item was deleted on another workstation after it was chosen.
    auto* e = open<TfrmCWExpense>();
    trigger(e, "bAdd");
    typeAndEnter(e->suidbRePayName, "9001");
    typeLines(e, {{"水电费", "10"}});
    Db().exec("DELETE FROM JBExpense WHERE ExpenseNo = 'X2'");
    prompts->clear();
    EXPECT_TRUE(save(e).isEmpty());
    EXPECT_TRUE(lastShown().startsWith("单据保存失败！失败原因：")) << lastShown().toStdString();
    EXPECT_TRUE(lastShown().contains("cwexpensedetail_expenseno_fkey")) << lastShown().toStdString();
    EXPECT_EQ(num("SELECT count(*) FROM CWExpense"), 0);
}

// Each picker lists its documents under its caption; the chosen one opens
// in the window.
TEST_F(FinanceTest, PickersOpenTheChosenDocument)
{
    const struct Case {
        Kind kind;
        const char* picker;
        const char* caption;
        const char* column; // a column its list shows
    } cases[] = {{Kind::Expense, "frmSelectCWExpense", "选择其他费用单", "RePayName"},
                 {Kind::Income, "frmSelectCWInCome", "frmSelectCWInCome", "RePayName"},
                 {Kind::Bank, "frmSelectCWBank", "选择银行存取款单", "Amount"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picker);
        TfrmCWDocument* w = nullptr;
        QString first, second;
        if (c.kind == Kind::Bank) {
            auto* b = open<TfrmCWBank>();
            first = saveTransfers(b, {{"A1", "A2", "10"}});
            second = saveTransfers(b, {{"A2", "A1", "20"}});
            w = b;
        } else {
            auto* d = c.kind == Kind::Expense ? static_cast<TfrmCWItemDocument*>(open<TfrmCWExpense>())
                                              : static_cast<TfrmCWItemDocument*>(open<TfrmCWIncome>());
            first = saveItems(d, "9001", {{c.kind == Kind::Expense ? "房租" : "利息收入", "10"}});
            second = saveItems(d, "9002", {{c.kind == Kind::Expense ? "房租" : "利息收入", "20"}});
            w = d;
        }
        ASSERT_FALSE(first.isEmpty() || second.isEmpty()) << lastShown().toStdString();
        QString title;
        QStringList lines;
        onModal(c.picker, [&](QWidget* p) {
            auto* s = qobject_cast<TfrmRootSelectOrder*>(p);
            ASSERT_NE(s, nullptr);
            title = s->windowTitle();
            EXPECT_GE(s->dtsMain->fieldIndex(c.column), 0);
            const int row = rowOf(*s->dtsMain, "OrderNo", first);
            ASSERT_GE(row, 0);
            clickRow(s->dbgMain, row);
            lines << QString::number(s->dtsDetail->recordCount());
            doubleClickRow(s->dbgMain, row);
        });
        trigger(w, "bQuery");
        EXPECT_EQ(title, QString::fromUtf8(c.caption));
        EXPECT_EQ(lines, QStringList{"1"});
        EXPECT_EQ(w->dbOrderNo->text(), first);
        w->close();
        settle();
    }
}

// The item's code is filled only by the item picker: a double click on it
// opens the picker as one on the name does, on the income branch for
// income, and the chosen item fills the line.
TEST_F(FinanceTest, ADoubleClickOnTheItemCodePicksTheItem)
{
    const struct Case {
        Kind kind;
        const char* item;  // key chosen in the picker
        const char* shown; // code and name the line then shows
    } cases[] = {{Kind::Expense, "X2", "F02 水电费"}, {Kind::Income, "X3", "S01 利息收入"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        auto* w = c.kind == Kind::Expense ? static_cast<TfrmCWItemDocument*>(open<TfrmCWExpense>())
                                          : static_cast<TfrmCWItemDocument*>(open<TfrmCWIncome>());
        trigger(w, "bAdd");
        typeAndEnter(w->suidbRePayName, "9001");
        QStringList offered;
        onModal("frmSelectExpense", [&](QWidget* p) {
            auto* s = qobject_cast<TfrmSelect*>(p);
            ASSERT_NE(s, nullptr);
            for (int r = 0; r < s->dtsSelect->recordCount(); ++r)
                offered << s->dtsSelect->valueAt(r, s->dtsSelect->fieldIndex("ExpenseNo")).toString();
            const int row = rowOf(*s->dtsSelect, "ExpenseNo", c.item);
            ASSERT_GE(row, 0) << offered.join(',').toStdString();
            doubleClickRow(s->dbgSelect, row);
        });
        ASSERT_TRUE(doubleClickCell(w->dbgDetail, 0, "ExpenseCode"));
        finishModalWaits();
        EXPECT_EQ(offered.contains("X3"), c.kind == Kind::Income) << offered.join(',').toStdString();
        DataSet& d = *w->dtsDetail;
        d.first();
        EXPECT_EQ(d.value("ExpenseCode").toString() + " " + d.value("ExpenseName").toString(), QString::fromUtf8(c.shown));
        typeCell(w->dbgDetail, 0, "Amount", "30");
        const QString no = save(w);
        ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
        EXPECT_EQ(Db().scalar(QString("SELECT ExpenseNo FROM %1 WHERE OrderNo = ?")
                                  .arg(c.kind == Kind::Expense ? "CWExpenseDetail" : "CWInComeDetail"),
                              {no})
                      .toString(),
                  c.item);
        screenShot(w, w->objectName() + "_item_by_code");
        w->close();
        settle();
    }
}

// Deposits and withdrawals total their lines below them, as the other two
// documents do, in either build.
TEST_F(FinanceTest, TransfersShowTheTotalOfTheirLines)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english);
        Build::setEnglish(english);
        auto* w = open<TfrmCWBank>();
        trigger(w, "bAdd");
        typeTransfers(w, {{"A1", "A2", "5000"}, {"A2", "A1", "25.5"}});
        DBGrid* g = w->dbgDetail;
        EXPECT_TRUE(g->footerVisible());
        EXPECT_EQ(g->footerValue(g->findColumn("OutRePayName")), english ? "Total" : "合计");
        EXPECT_DOUBLE_EQ(g->footerValue(g->findColumn("Amount")).remove(',').toDouble(), 5025.5);
        EXPECT_TRUE(seen(g));
        const QString no = save(w);
        ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
        EXPECT_DOUBLE_EQ(g->footerValue(g->findColumn("Amount")).remove(',').toDouble(), 5025.5);
        EXPECT_EQ(num("SELECT Amount FROM CWBank WHERE OrderNo = ?", {no}), 5025.5);
        // The header's total reads as money, as the lines and their total
        // do (it showed "5025.5").
        EXPECT_EQ(w->suidbAmount->text(), "5,025.50");
        EXPECT_EQ(g->footerValue(g->findColumn("Amount")), "5,025.50");
        screenShot(w, english ? "frmCWBank_total_en" : "frmCWBank_total_zh");
        w->close();
        settle();
    }
}

// The English build words its own refusals, type names and red memo.
TEST_F(FinanceTest, TheEnglishBuildWordsItsOwnTexts)
{
    Build::setEnglish(true);
    const struct Case {
        Kind kind;
        const char* caption;
        const char* accountMissing; // "" for the transfer
        const char* noLines;
    } cases[] = {
        {Kind::Expense, "Other-Expense Bill", "The payable acccount can not be empty! ", "Bill list can not be empty! "},
        {Kind::Income, "Other-Income Bill", "The payable Gathering account can not be empty! ",
         "Bill list can not be empty! "},
        {Kind::Bank, "Saving & Drawing", "", "Bill list can not be empty!  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TfrmCWDocument* w = c.kind == Kind::Expense  ? static_cast<TfrmCWDocument*>(open<TfrmCWExpense>())
                            : c.kind == Kind::Income ? static_cast<TfrmCWDocument*>(open<TfrmCWIncome>())
                                                     : static_cast<TfrmCWDocument*>(open<TfrmCWBank>());
        EXPECT_EQ(w->windowTitle(), c.caption);
        EXPECT_EQ(w->lblTitle->text(), c.caption);
        trigger(w, "bAdd");
        prompts->clear();
        if (*c.accountMissing) {
            save(w);
            EXPECT_EQ(lastShown(), c.accountMissing);
            typeAndEnter(static_cast<TfrmCWItemDocument*>(w)->suidbRePayName, "9001");
        }
        save(w);
        EXPECT_EQ(lastShown(), c.noLines);
        if (c.kind == Kind::Bank)
            typeTransfers(static_cast<TfrmCWBank*>(w), {{"A1", "A2", "5"}});
        else
            typeLines(w, {{c.kind == Kind::Expense ? "房租" : "利息收入", "5"}});
        const QString no = save(w);
        ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
        trigger(w, "bCheck");
        reverse(w);
        EXPECT_EQ(w->dtsMain->value("Memo").toString(), "Invalided bill [" + no + "]");
        w->close();
        settle();
    }
}

// The default templates print the header, the lines and the operator.
TEST_F(FinanceTest, DefaultTemplatesPrintTheHeaderAndTheLines)
{
    Ctx.PrintPrivew = true;
    auto* e = open<TfrmCWExpense>();
    const QString expense = saveItems(e, "9001", {{"房租", "100"}});
    auto* b = open<TfrmCWBank>();
    const QString bank = saveTransfers(b, {{"A1", "A2", "30"}});
    const struct Case {
        TfrmCWDocument* w;
        const char* module;
        QStringList texts;
    } cases[] = {
        {e, "frmCWExpense", {"单号：" + expense, "结算帐户：备用金", "金额：100.00", "房租", "100.00", "打印人：李四"}},
        {b, "frmCWBank", {"单号：" + bank, "金额：30.00", "备用金", "建设银行", "30.00", "打印人：李四"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        const QString report =
            Db().scalar("SELECT ReportNo FROM XTReport WHERE ModuleNo = ? AND IsDefault = 1", {c.module}).toString();
        ASSERT_FALSE(report.isEmpty());
        c.w->IniPrintMenu();
        ASSERT_NE(c.w->suiPrintMenu->findChild<QAction*>("Pm" + report), nullptr);
        switchTo(c.w);
        const QStringList shown = PrintedTexts(c.w->suitbPrint, "Pm" + report);
        for (const QString& text : c.texts)
            EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " in " << shown.join('|').toStdString();
    }
    EXPECT_GT(num("SELECT count(*) FROM XTReport WHERE ModuleNo = 'frmCWIncome' AND IsDefault = 1"), 0);
}

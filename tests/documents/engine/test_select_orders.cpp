// The document pickers over the template's stored texts. The document tables
// the template does not have yet are made here with the columns the texts
// read.
#include "core/data/DataModule.h"
#include "core/windows/FilterCondition.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "documents/engine/SelectOrders.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DateBox.h"
#include "tests/support/ReadBack.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

namespace {

// One document picker: its catalogue name, expected title, header and line tables, the column
// holding the partner, and the kind of lines, which decides the line columns makeTables creates.
struct Kind {
    const char* window;
    const char* caption;
    const char* master;
    const char* detail;
    const char* partner; // SupplierNo or ClientNo
    const char* lines;   // goods, expense or pay lines
};
// Eight pickers: purchase-side kinds use SupplierNo and sales-side kinds ClientNo. Tests loop over
// all of them or take the first through purchaseOrders().
const Kind kKinds[] = {
    {"frmSelectBOrder", "选择进货订单", "JHOrder", "JHOrderDetail", "SupplierNo", "goods"},
    {"frmSelectReBOrder", "选择进货退货单", "JHReOrder", "JHReOrderDetail", "SupplierNo", "goods"},
    {"frmSelectSOrder", "选择销售订单", "XSOrder", "XSOrderDetail", "ClientNo", "goods"},
    {"frmSelectReSOrder", "选择销售退回单", "XSReOrder", "XSReOrderDetail", "ClientNo", "goods"},
    {"frmSelectJHExpense", "选择进货费用单", "JHExpense", "JHExpenseDetail", "SupplierNo", "expense"},
    {"frmSelectJHPay", "选择付款单", "JHPay", "JHPayDetail", "SupplierNo", "pay"},
    {"frmSelectXSExpense", "选择销售费用单", "XSExpense", "XSExpenseDetail", "ClientNo", "expense"},
    {"frmSelectXSPay", "选择销售收款单", "XSReceive", "XSReceiveDetail", "ClientNo", "pay"},
};

// Today's date plus offset, with the given time, as text the database casts to timestamp. For
// example, day(-15, "00:00:00") is midnight fifteen days back, the first instant of the default
// range.
QString day(int offset, const char* time = "10:00:00")
{
    return QDate::currentDate().addDays(offset).toString("yyyy-MM-dd ") + time;
}

// Fixture for the document pickers: it seeds a store, suppliers and clients that share the numbers
// P1 and P2 so one partner value serves both sides, and two users. It then creates every kind's
// tables and logs in as user 102.
class SelectOrderTest : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        // Client P2 carries an OperatorRight value and P1 none. The clerk (SystemFlag 0) later
        // sees sales documents of P1 only, while user 102 (SystemFlag 1) sees both.
        Db().execScript(R"SQL(
            CREATE TABLE IF NOT EXISTS JBStore (StoreNo citext PRIMARY KEY, StoreCode citext, StoreName citext,
                                                StopFlag smallint DEFAULT 0);
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', '01', '总仓');
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES
                ('P1', 'P1', '甲供应商'), ('P2', 'P2', '乙供应商');
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, OperatorRight) VALUES
                ('P1', 'C1', '甲客户', NULL), ('P2', 'C2', '乙客户', 'P8P');
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES ('G1', 'G1', '锤子');
            INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES
                ('102', 'boss', '李四', 1), ('7', 'clerk', '张三', 0);
        )SQL");
        for (const Kind& k : kKinds)
            makeTables(k);
        login("102", "boss", "李四");
    }

    // Header columns are the same for all kinds except the partner column; IF NOT EXISTS keeps
    // tables the template already has. Line columns follow k.lines, and any value other than goods
    // or expense gets the pay columns.
    void makeTables(const Kind& k)
    {
        Db().execScript(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS %1 (OrderNo citext PRIMARY KEY, OrderDate timestamp(3), %2 citext, "
            "StoreNo citext, ReturnOrderNo citext, ExpenseType citext, PayType integer, Amount numeric(18,4), "
            "Operator citext, CheckFlag smallint NOT NULL DEFAULT 0, CheckMan citext, CheckDate timestamp(3), "
            "StopFlag smallint DEFAULT 0, RedFlag smallint DEFAULT 0, HasRed smallint DEFAULT 0, Memo citext)")
                            .arg(k.master, k.partner));
        const QString lines = QString::fromLatin1(k.lines);
        const QString columns =
            lines == "goods"     ? "GoodsNo citext, Unit citext, Quantity numeric(18,4), Price numeric(18,6), "
                                   "BuyAmount numeric(18,4), SaleAmount numeric(18,4), TaxAmount numeric(18,4), "
                                   "Amount numeric(18,4), InStoreQty numeric(18,4), OutStoreQty numeric(18,4)"
            : lines == "expense" ? "ExpenseNo citext, ExpenseCode citext, ExpenseName citext, Amount numeric(18,4)"
                                 : "PayOrderNo citext, TableType integer, NeedPayAmount numeric(18,4), "
                                   "RealPayAmount numeric(18,4), NowCollated numeric(18,4), Adjust numeric(18,4), "
                                   "Amount numeric(18,4)";
        Db().execScript(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (OrderNo citext NOT NULL, SerialNo integer NOT NULL, "
                                       "%2, Memo citext, PRIMARY KEY (OrderNo, SerialNo))")
                            .arg(k.detail, columns));
    }

    // Inserts one header with Amount 100 and the given audit flag, plus lineCount lines numbered
    // from 1, each with Amount 10.
    void addDocument(const Kind& k, const QString& no, const QString& date, int checked, const char* partner = "P1",
                     int lineCount = 1)
    {
        // Payments and expense bills have no warehouse.
        const bool goods = QByteArray(k.lines) == "goods";
        // For goods kinds %3 and %4 add the StoreNo column and 'S1'. For the others both are
        // empty, so the column list reads "OrderNo, OrderDate, SupplierNo,  Amount, …" and the
        // value list matches it.
        Db().exec(QStringLiteral("INSERT INTO %1 (OrderNo, OrderDate, %2, %3 Amount, Operator, CheckFlag) "
                                 "VALUES (?, CAST(? AS timestamp), ?, %4 100, '李四', ?)")
                      .arg(k.master, k.partner, goods ? "StoreNo," : "", goods ? "'S1'," : ""),
                  {no, date, QString::fromLatin1(partner), checked});
        for (int line = 1; line <= lineCount; ++line)
            Db().exec(QStringLiteral("INSERT INTO %1 (OrderNo, SerialNo, Amount) VALUES (?, ?, 10)").arg(k.detail),
                      {no, line});
    }

    // Sets the current user and recomputes ClientRightWhere for that user; tests call it on every
    // switch between users.
    void login(const char* no, const char* code, const char* name)
    {
        Ctx.CurUserNo = no;
        Ctx.CurUserCode = code;
        Ctx.CurUserName = QString::fromUtf8(name);
        GetClientRightWhere(Ctx.CurUserNo, Ctx.CurUserCode, false, Ctx.ClientRightWhere);
    }

    // The picker made by name, as the document windows make it, and shown.
    std::unique_ptr<TfrmRootSelectOrder> open(const char* window, const QString& where = {})
    {
        // qobject_cast gives null when the catalogue entry is not a TfrmRootSelectOrder. EXPECT_NE
        // only records that, so callers assert before use. The caller's condition is set as
        // WhereStr before show(), and the list has already been queried when this returns, as the
        // refused-condition test shows.
        std::unique_ptr<TfrmRootSelectOrder> w(
            qobject_cast<TfrmRootSelectOrder*>(WindowCatalogue::create(QString::fromLatin1(window))));
        EXPECT_NE(w, nullptr) << window;
        if (w) {
            w->setProperty("WhereStr", where);
            w->show();
        }
        return w;
    }

    // An inactive dataset, as a refused query leaves it, gives an empty list, the same as one with
    // no rows.
    static QStringList numbers(DataSet& ds)
    {
        QStringList out;
        if (!ds.active())
            return out;
        for (int row = 0; row < ds.recordCount(); ++row)
            out << ds.valueAt(row, ds.fieldIndex("OrderNo")).toString();
        return out;
    }
};

// The purchase-order picker, frmSelectBOrder over JHOrder, used by the single-kind tests.
const Kind& purchaseOrders() { return kKinds[0]; }

} // namespace

// For each kind, D1 (today, P1, two lines) and D2 (yesterday, P2, one line) are both unaudited and
// inside the default range. The lines follow the current header: 2 for D1, then 1 after moving to
// D2.
TEST_F(SelectOrderTest, EveryPickerListsItsDocumentsAndTheirLines)
{
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.window);
        addDocument(k, "D1", day(0), 0, "P1", 2);
        addDocument(k, "D2", day(-1), 0, "P2", 1);
        // The previous iteration ended logged in as the clerk, so user 102 is restored before the
        // unrestricted check.
        login("102", "boss", "李四");
        // Only orders and returns can be stopped.
        auto w = open(k.window, QByteArray(k.lines) == "goods" ? " coalesce(a.StopFlag,0)=0 " : " a.Amount=100 ");
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(k.caption));
        EXPECT_EQ(numbers(*w->dtsMain), QStringList({"D1", "D2"}));
        EXPECT_EQ(w->dtsDetail->recordCount(), 2);
        EXPECT_EQ(w->dbgMain->column(0).title, "单号");
        w->dtsMain->next();
        EXPECT_EQ(w->dtsDetail->recordCount(), 1);
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("|").toStdString();
        // Sales documents show only the clients the operator may see.
        login("7", "clerk", "张三");
        auto other = open(k.window);
        const bool sales = QByteArray(k.partner) == "ClientNo";
        EXPECT_EQ(numbers(*other->dtsMain), sales ? QStringList{"D1"} : QStringList({"D1", "D2"}));
        // A caller's condition cannot reach past it.
        auto loose = open(k.window, "1=1 or 1=1");
        EXPECT_EQ(numbers(*loose->dtsMain), sales ? QStringList{"D1"} : QStringList({"D1", "D2"}));
    }
    // The English build reads its own texts.
    Build::setEnglish(true);
    login("102", "boss", "李四");
    auto w = open("frmSelectBOrder");
    EXPECT_EQ(w->windowTitle(), "Choose Purchase Order");
    EXPECT_EQ(w->dbgMain->column(0).title, "Bill No");
    EXPECT_EQ(w->dtsMain->recordCount(), 2);
}

// Worked range: from today−15 to today. JH0001 (23:59:59 today) and JH0002 (midnight fifteen days
// back) are in. JH0003 (23:59:59 sixteen days back) and JH0005 (tomorrow) are out. JH0004 is in
// range but audited, so the default unaudited status hides it.
TEST_F(SelectOrderTest, DefaultsToUnauditedDocumentsOfTheLastFifteenDays)
{
    const Kind& k = purchaseOrders();
    addDocument(k, "JH0001", day(0, "23:59:59"), 0);
    addDocument(k, "JH0002", day(-15, "00:00:00"), 0);
    addDocument(k, "JH0003", day(-16, "23:59:59"), 0);
    addDocument(k, "JH0004", day(-3), 1);
    addDocument(k, "JH0005", day(1), 0);
    auto w = open("frmSelectBOrder", " coalesce(a.StopFlag,0)=0 ");
    EXPECT_EQ(w->dbtBeginDate->text(), QDate::currentDate().addDays(-15).toString("yyyy-MM-dd"));
    EXPECT_EQ(w->dbtEndDate->text(), QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(w->suicmbStatus->currentText(), "未审核");
    EXPECT_TRUE(w->suicmbStatus->isEnabled());
    EXPECT_EQ(numbers(*w->dtsMain), QStringList({"JH0001", "JH0002"}));

    // 全部: every audit state in the range.
    choose(w->suicmbStatus, "全部");
    click(w->btQuery);
    EXPECT_EQ(numbers(*w->dtsMain), QStringList({"JH0001", "JH0002", "JH0004"}));
    // A number fragment matches anywhere, its wildcards as themselves.
    typeAndEnter(w->edtOrderNo, "0004");
    EXPECT_EQ(numbers(*w->dtsMain), QStringList{"JH0004"});
    typeInto(w->edtOrderNo, "H00_");
    click(w->btQuery);
    EXPECT_TRUE(numbers(*w->dtsMain).isEmpty());
    EXPECT_EQ(w->dtsDetail->recordCount(), 0);
    // An emptied date is refused.
    typeInto(w->dbtEndDate, "");
    click(w->btQuery);
    EXPECT_EQ(prompts->texts(), QStringList{"请选择开始日期和结束日期！"});
}

// The caller's condition requires checkflag = 1. The picker then shows the audited status with the
// box disabled and lists only JH0002, since JH0001 is unaudited.
TEST_F(SelectOrderTest, ASourceChooserForAuditedDocumentsLocksTheStatus)
{
    const Kind& k = purchaseOrders();
    addDocument(k, "JH0001", day(0), 0);
    addDocument(k, "JH0002", day(0), 1);
    auto w = open("frmSelectBOrder", " a.SupplierNo='P1'  And coalesce(a.StopFlag,0)=0 And checkflag = 1  And "
                                     "coalesce(RedFlag,0)<>1 and coalesce(HasRed,0)<>1 ");
    EXPECT_EQ(w->suicmbStatus->currentText(), "已审核");
    EXPECT_FALSE(w->suicmbStatus->isEnabled());
    EXPECT_EQ(numbers(*w->dtsMain), QStringList{"JH0002"});
}

// The advanced filter finds documents whose supplier name contains "乙". JH0002, forty days old and
// outside the default range, comes back with JH0003, and the typed number 0003 does not narrow the
// result. Afterwards the dates and number box are empty, and strExplainWhere describes the
// condition.
TEST_F(SelectOrderTest, AdvancedQueryIgnoresAndEmptiesTheDates)
{
    const Kind& k = purchaseOrders();
    addDocument(k, "JH0001", day(-40), 0, "P1");
    addDocument(k, "JH0002", day(-40), 0, "P2");
    addDocument(k, "JH0003", day(0), 0, "P2");
    auto w = open("frmSelectBOrder");
    typeInto(w->edtOrderNo, "0003");
    // The dialog is driven while modal: pick the field, take the second join word for the single
    // row, type the value, add the row and confirm.
    onModal("frmFilterCondition", [](QWidget* dlgW) {
        auto* d = qobject_cast<TfrmFilterCondition*>(dlgW);
        choose(d->cmbFields, "供应商名称");
        choose(d->cmbAndOr, d->cmbAndOr->itemText(1)); // a lone "或者" row
        typeInto(d->edtValue, "乙");
        click(d->btAdd);
        click(d->btOK);
    });
    // suiButton3 opens the advanced filter; afterwards the first header is current and its one
    // line is shown.
    click(w->suiButton3);
    EXPECT_EQ(numbers(*w->dtsMain), QStringList({"JH0002", "JH0003"}));
    EXPECT_EQ(w->dtsMain->recNo(), 0);
    EXPECT_EQ(w->dtsDetail->recordCount(), 1);
    EXPECT_EQ(w->dbtBeginDate->text(), "");
    EXPECT_EQ(w->dbtEndDate->text(), "");
    EXPECT_EQ(w->edtOrderNo->text(), "");
    EXPECT_EQ(w->strExplainWhere, "【供应商名称 包含 乙】 ");
    // Cancelled: nothing changes.
    onModal("frmFilterCondition", [](QWidget* d) { click(qobject_cast<TfrmFilterCondition*>(d)->btCancel); });
    click(w->suiButton3);
    EXPECT_EQ(w->dtsMain->recordCount(), 2);
    // The emptied dates are refused by a plain query.
    click(w->btQuery);
    EXPECT_EQ(prompts->texts(), QStringList{"请选择开始日期和结束日期！"});
}

// Four ways out: a double-click returns its row through the OrderNo property and hides the picker;
// Return on the clicked row sets strOrderNo; suiButton6 quits with strOrderNo empty; choosing from
// an empty list hides it with nothing chosen. Each reassignment of w destroys the previous picker.
TEST_F(SelectOrderTest, ChoosingQuittingAndEmptyLists)
{
    const Kind& k = purchaseOrders();
    addDocument(k, "JH0001", day(0), 0);
    addDocument(k, "JH0002", day(0), 0);
    auto w = open("frmSelectBOrder");
    doubleClickRow(w->dbgMain, 1);
    EXPECT_EQ(w->property("OrderNo").toString(), "JH0002");
    EXPECT_FALSE(w->isVisible());

    w = open("frmSelectBOrder");
    clickRow(w->dbgMain, 0);
    pressKey(w->dbgMain, Qt::Key_Return);
    EXPECT_EQ(w->strOrderNo, "JH0001");

    w = open("frmSelectBOrder");
    click(w->suiButton6);
    EXPECT_EQ(w->strOrderNo, "");
    EXPECT_FALSE(w->isVisible());

    w = open("frmSelectBOrder", " a.SupplierNo = 'nobody' ");
    EXPECT_EQ(w->dtsMain->recordCount(), 0);
    EXPECT_EQ(w->dtsDetail->recordCount(), 0);
    click(w->btSelect);
    EXPECT_EQ(w->strOrderNo, "");
    EXPECT_FALSE(w->isVisible());

    // A condition the server refuses leaves the picker open and empty.
    w = open("frmSelectBOrder", " a.NoSuchColumn = 1 ");
    EXPECT_EQ(prompts->texts(), QStringList{"SQL语句存在语法错误！"});
    EXPECT_FALSE(w->dtsMain->active());
    EXPECT_TRUE(w->isVisible());
    click(w->btSelect);
    EXPECT_EQ(w->strOrderNo, "");
}

// As the clerk, not a system manager, changing a grid's columns is refused once per grid. The
// export button writes the list to the path handed out by prompts->files, and the directory then
// holds just that file.
TEST_F(SelectOrderTest, ColumnMenusAndExport)
{
    const Kind& k = purchaseOrders();
    addDocument(k, "JH0001", day(0), 0);
    login("7", "clerk", "张三");
    auto w = open("frmSelectBOrder");
    ASSERT_EQ(w->suiDetailMenu->actions().size(), 2);
    EXPECT_EQ(w->suiDetailMenu->actions()[0]->text(), "保存界面");
    contextMenu(w->dbgMain->viewport(), "修改模块列");
    contextMenu(w->dbgDetail->viewport(), "修改模块列");
    EXPECT_EQ(prompts->texts(),
              QStringList({"对不起，只有系统管理才有该权限！", "对不起，只有系统管理才有该权限！"}));

    QTemporaryDir dir;
    prompts->files(dir.filePath("orders.xls"));
    click(w->suiButton5);
    EXPECT_TRUE(QFile::exists(dir.filePath("orders.xls")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// The range is typed into the program's one date box, with its calendar, in
// every form the other boxes take; a date that is none is refused in its
// box, which it names, and only empty dates get the picker's own sentence.
TEST_F(SelectOrderTest, TheRangeIsTypedIntoDateBoxes)
{
    // All eight kinds use a DateBox with a calendar popup for both ends of the range.
    for (const Kind& k : kKinds) {
        auto w = open(k.window);
        for (const char* name : {"dbtBeginDate", "dbtEndDate"}) {
            auto* box = qobject_cast<DateBox*>(w->findChild<QWidget*>(name));
            ASSERT_NE(box, nullptr) << k.window << " " << name;
            EXPECT_TRUE(box->calendarPopup()) << k.window;
        }
    }
    const Kind& k = purchaseOrders();
    // Fixed dates: JH0001 at 10:00 on 1 March and JH0002 at midnight on 10 March.
    addDocument(k, "JH0001", "2025-03-01 10:00:00", 0);
    addDocument(k, "JH0002", "2025-03-10 00:00:00", 0);
    struct Case {
        bool english;
        const char* refusal;
        const char* empty;
    } cases[] = {
        {false, "结束日期：“2025-02-30”不是有效的日期，请按 年-月-日 输入，或按 Esc 恢复原来的日期。",
         "请选择开始日期和结束日期！"},
        {true, "End date: \"2025-02-30\" is not a date. Type year-month-day, or press Esc to get the date back.",
         "Please choose the beginning date and the ending date!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English" : "Chinese");
        Build::setEnglish(c.english);
        prompts->clear();
        auto w = open("frmSelectBOrder");
        auto* begin = w->findChild<DateBox*>("dbtBeginDate");
        auto* end = w->findChild<DateBox*>("dbtEndDate");
        // Slash dates without leading zeros are accepted and shown as yyyy-MM-dd; 1 to 5 March
        // lists JH0001 only.
        typeInto(begin, "2025/3/1");
        typeAndEnter(end, "2025/3/5");
        EXPECT_EQ(numbers(*w->dtsMain), QStringList{"JH0001"});
        EXPECT_TRUE(prompts->messages.isEmpty()) << prompts->texts().join("|").toStdString();
        EXPECT_EQ(end->text(), "2025-03-05");

        // The calendar: five days on from the 5th.
        click(end, QPoint(end->width() - 6, end->height() / 2));
        QCalendarWidget* calendar = end->calendarWidget();
        ASSERT_TRUE(calendar && calendar->isVisible());
        for (int i = 0; i < 5; ++i)
            pressKeyIn(calendar, Qt::Key_Right);
        pressKeyIn(calendar, Qt::Key_Return);
        EXPECT_EQ(end->text(), "2025-03-10");
        click(w->btQuery);
        EXPECT_EQ(numbers(*w->dtsMain), QStringList({"JH0001", "JH0002"}));

        // No such day: refused in its box, which keeps the focus; the list stays.
        typeInto(end, "2025-02-30");
        click(w->btQuery);
        EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.refusal)});
        EXPECT_TRUE(end->hasFocus());
        EXPECT_TRUE(end->isRefused());
        EXPECT_EQ(numbers(*w->dtsMain), QStringList({"JH0001", "JH0002"}));
        pressKey(end, Qt::Key_Escape);
        EXPECT_EQ(end->text(), "2025-03-10");
        // Enter on it says the same.
        prompts->clear();
        typeInto(end, "2025-02-30");
        pressKey(end, Qt::Key_Return);
        EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.refusal)});
        pressKey(end, Qt::Key_Escape);
        screenShot(w.get(), QString("select-border-%1").arg(c.english ? "en" : "zh"));

        // Emptied: the picker's own sentence.
        prompts->clear();
        // With the begin box emptied, the query gets the picker's own message for empty dates
        // rather than the date box's refusal.
        pressKey(begin, Qt::Key_Delete);
        click(w->btQuery);
        EXPECT_EQ(prompts->texts(), QStringList{QString::fromUtf8(c.empty)});
    }
    Build::setEnglish(false);
}

// A date column reads one way, on screen and in the export: a document
// dated at a time of day beside one dated at midnight shows both with their
// times; a list of days shows days.
TEST_F(SelectOrderTest, ADateColumnReadsOneWayOnScreenAndInTheExport)
{
    // Three documents: one at 10:00 and two at midnight, on 1, 10 and 16 March.
    const Kind& k = purchaseOrders();
    addDocument(k, "JH0001", "2025-03-01 10:00:00", 0);
    addDocument(k, "JH0002", "2025-03-10 00:00:00", 0);
    addDocument(k, "JH0003", "2025-03-16 00:00:00", 0);
    auto w = open("frmSelectBOrder");
    auto* begin = w->findChild<DateBox*>("dbtBeginDate");
    auto* end = w->findChild<DateBox*>("dbtEndDate");
    QTemporaryDir dir;
    // The dates shown in the list and those its export holds.
    const auto dates = [&](const QString& from, const QString& to) {
        typeInto(begin, from);
        typeAndEnter(end, to);
        QStringList shown;
        const int col = w->dbgMain->findColumn("OrderDate");
        for (int r = 0; r < w->dbgMain->model()->rowCount(); ++r)
            shown << w->dbgMain->model()->index(r, col).data().toString();
        const QString file = dir.filePath(from + ".xls");
        prompts->files(file);
        click(w->suiButton5);
        const std::vector<readback::Sheet> xl = readback::xlrd({file});
        QStringList exported;
        if (xl.empty() || !xl[0].error.isEmpty() || xl[0].rows.empty()) {
            ADD_FAILURE() << "no export of " << from.toStdString();
            return std::pair{shown, exported};
        }
        const int at = int(xl[0].rows[0].indexOf(w->dbgMain->column(col).title));
        for (size_t r = 1; r < xl[0].rows.size(); ++r)
            exported << xl[0].rows[r].value(at);
        return std::pair{shown, exported};
    };
    // From 1 March the list holds the 10:00 document, so every date shows its time, midnight ones
    // included. From 5 March only midnight documents remain, and both grid and export show plain
    // days.
    const QStringList timed{"2025-03-01 10:00:00", "2025-03-10 00:00:00", "2025-03-16 00:00:00"};
    EXPECT_EQ(dates("2025-03-01", "2025-03-31"), std::pair(timed, timed));
    const QStringList days{"2025-03-10", "2025-03-16"};
    EXPECT_EQ(dates("2025-03-05", "2025-03-31"), std::pair(days, days));
    screenShot(w.get(), "select-border-days");
}

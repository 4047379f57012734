/*
 * Builds the fixture that every PurchaseQueries test starts from. Base records and orders go in by
 * SQL, receipt and return notes through note(), and SetUp then audits each document through its
 * own window with audit(), which also checks the stored CheckFlag and HasRed. The tests open query
 * windows with open() and run them with query() or pickCategory(). They read results back with
 * rows() and at(), and drill() follows a double click on a result row to the window it opens.
 * Every helper works on the same database, MDI area and scripted prompts, so the queries see the
 * state that SetUp left.
 */
#pragma once
// An account set with purchase orders, receipt and return notes, expense
// bills and payments of February 2024, audited through their own windows
// (one note reversed in red, one order reversed, one of each left
// unaudited), and the purchasing query windows driven offscreen.
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Text.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/reports/QueryWindowDriver.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowDriver.h"
#include <QLineEdit>
#include <QPushButton>

class PurchaseQueryTest : public OrderWindowTest {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the database and window environment exist before the
        // settings and rows below.
        OrderWindowTest::SetUp();
        // These Ctx settings are made before any window is created, so every window opened by
        // audit() and by the tests is created after them.
        Ctx.MinusStorage = false;
        Ctx.GetBillType = 1;
        Ctx.OrderNoLength = 4;
        // P2's name is written with a doubled quote so it is stored as O'Neil 工具. JH01 orders 12
        // G1 and 6 G2 (96 + 24 = 120) and is later received by RK01. JT01 returns 4 G1, which RK03
        // follows. Every document starts with CheckFlag 0 and is audited below.
        Db().execScript(R"(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('K1', '01', '总仓'), ('K2', '02', '分仓');
            INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) VALUES
                ('T1', '01', '五金', '0', 'T1'), ('T2', '0101', '工具', 'T1', 'T1T2');
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag, GoodsTypeNo) VALUES
                ('G1', 'G01', '扳手', '把', 8, 0, 'T1'), ('G2', 'G02', '钳子', '把', 4, 0, 'T2');
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES
                ('P1', '01', '五金厂'), ('P2', '02', 'O''Neil 工具');
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, CountermanFlag) VALUES ('E1', '01', '张三', 1);
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, Amount)
                VALUES ('A1', '9001', '现金', '21120015', 1000);
            INSERT INTO JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, EmployeeNo, Operator, Amount, CheckFlag) VALUES
                ('JH01', '2024-02-01', 'P1', 'K1', 'E1', '李四', 120, 0), ('JH02', '2024-02-02', 'P1', 'K1', NULL, '李四', 9, 0),
                ('JH03', '2024-02-02', 'P2', 'K2', NULL, '李四', 4, 0);
            INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, TaxRate, TaxAmount, Amount,
                                       InStoreQty, UnitRate) VALUES
                ('JH01', 1, 'G1', 12, 8, 96, 0, 0, 96, 0, 1), ('JH01', 2, 'G2', 6, 4, 24, 0, 0, 24, 0, 1),
                ('JH02', 1, 'G1', 1, 9, 9, 0, 0, 9, 0, 1), ('JH03', 1, 'G2', 1, 4, 4, 0, 0, 4, 0, 1);
            INSERT INTO JHReOrder (OrderNo, OrderDate, SupplierNo, StoreNo, Operator, Amount, CheckFlag) VALUES
                ('JT01', '2024-02-15', 'P1', 'K1', '李四', 24, 0);
            INSERT INTO JHReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, BuyAmount, TaxRate, TaxAmount, Amount,
                                         InStoreQty, UnitRate) VALUES ('JT01', 1, 'G1', 4, 8, 32, 0, 0, 32, 0, 1);
        )");
        // RK01 receives most of JH01; RK02 was recorded by the mobile
        // terminal; RK03 returns along JT01; RK04 stays unaudited; RK05 is
        // reversed in red.
        note("RK01", "2024-02-03", "P1", "K1", "E1", 1, "JH01", {{"G1", 10, 8, 1}});
        // An empty employee becomes a NULL EmployeeNo, and the last argument replaces the default
        // operator 李四.
        note("RK02", "2024-02-10", "P2", "K2", "", 1, "", {{"G2", 5, 4, 0}, {"G1", 2, 9, 0}}, "手机端用户");
        note("RK03", "2024-02-20", "P1", "K1", "E1", 2, "JT01", {{"G1", 3, 8, 1}});
        // 100 × 1 gives RK04 its amount of 100, which the document list shows with CheckFlag 0.
        note("RK04", "2024-02-25", "P1", "K1", "E1", 1, "", {{"G1", 100, 1, 0}});
        note("RK05", "2024-02-26", "P2", "K2", "", 1, "", {{"G2", 1, 4, 0}});
        // The second expense bill is numbered JF'2 through a doubled quote. FK01's one line
        // settles 48 of RK01 with an adjustment of 2 (48 + 2 = 50), while FK02 has no lines.
        Db().execScript(R"(
            INSERT INTO JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, Operator, Amount, CheckFlag) VALUES
                ('JF01', '2024-02-12', 'P1', '对方垫付', '李四', 40, 0), ('JF''2', '2024-02-13', 'P2', '我方垫付', '李四', 15, 0);
            INSERT INTO JHExpenseDetail (OrderNo, SerialNo, ExpenseCode, ExpenseName, Amount) VALUES
                ('JF01', 1, '01', '运费', 30), ('JF01', 2, '02', '装卸费', 10), ('JF''2', 1, '01', '运费', 15);
            INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, TAdjustAmount, RePayType, Operator,
                               CheckFlag, RedFlag, HasRed) VALUES
                ('FK01', '2024-02-21', 'P1', 1, 50, 2, 'A1', '李四', 0, 0, 0),
                ('FK02', '2024-02-22', 'P2', 2, 30, 0, 'A1', '李四', 0, 0, 0);
            INSERT INTO JHPayDetail (OrderNo, SerialNo, PayOrderNo, TableType, NowCollated, Adjust, Amount) VALUES
                ('FK01', 1, 'RK01', 1, 48, 2, 50);
        )");
        // Orders and the return order are audited before the notes that take their lines. JH03 and
        // RK05 take the reversal path and must end with CheckFlag 1 plus HasRed 1.
        audit("frmBuyOrder", "JH01");
        audit("frmBuyOrder", "JH03", true);
        audit("frmBuyReturnOrder", "JT01");
        for (const char* n : {"RK01", "RK02", "RK03"})
            audit("frmCKJHOrder", n);
        audit("frmCKJHOrder", "RK05", true);
        audit("frmJHExpense", "JF01");
        // The quoted number goes through the window as it is; audit() asserts that the window
        // loaded exactly JF'2.
        audit("frmJHExpense", "JF'2");
        audit("frmJHPay", "FK01");
        audit("frmJHPay", "FK02");
        // Prompts raised while auditing are dropped, so each test's empty-prompt check covers only
        // its own steps.
        prompts->clear();
    }
    void TearDown() override
    {
        // Restores the Chinese build before the base teardown, so a test that switched to English
        // leaves no trace for the next one.
        Build::setEnglish(false);
        OrderWindowTest::TearDown();
    }

    // A note line given as goods key, quantity and unit price, from which note() derives every
    // amount column.
    struct Line {
        const char* goods;
        double qty, price;
        int orderLine; // the source's line; 0 none
    };
    // A stored, unaudited receipt (type 1) or return (2) note on account.
    static void note(const QString& no, const char* day, const char* supplier, const char* store, const char* employee,
                     int type, const QString& source, const std::vector<Line>& lines,
                     const QString& operatorName = QStringLiteral("李四"))
    {
        // The header amount is the sum of quantity × price. For RK02 that is 5 × 4 + 2 × 9 = 38.
        double total = 0;
        for (const Line& l : lines)
            total += l.qty * l.price;
        // Bound values are cast in SQL to timestamp and numeric. An empty source stores a NULL
        // BillOrderNo, and an employee string of length zero stores a NULL EmployeeNo.
        Db().exec("INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, BillOrderNo, EmployeeNo, "
                  "Operator, Amount, CollateType, CheckFlag) VALUES (?, CAST(? AS timestamp), ?, ?, ?, ?, ?, ?, "
                  "CAST(? AS numeric), 0, 0)",
                  {no, day, supplier, store, type, source.isEmpty() ? QVariant() : QVariant(source),
                   *employee ? QVariant(employee) : QVariant(), operatorName, total});
        // Serial numbers count from 1 in the order given. BuyAmount, Amount and CKAmount all take
        // qty × price, and CKPrice equals the price. The source number and line are stored only
        // for lines with a nonzero orderLine.
        int serial = 0;
        for (const Line& l : lines)
            Db().exec("INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, Price, "
                      "BuyAmount, TaxRate, TaxAmount, Amount, CKPrice, CKAmount, RelatedOrderNo, OrderSerialNo) VALUES "
                      "(?, ?, ?, CAST(? AS numeric), '把', 1, CAST(? AS numeric), CAST(? AS numeric), 0, 0, "
                      "CAST(? AS numeric), CAST(? AS numeric), CAST(? AS numeric), ?, ?)",
                      {no, ++serial, l.goods, l.qty, l.price, l.qty * l.price, l.qty * l.price, l.price,
                       l.qty * l.price, l.orderLine ? QVariant(source) : QVariant(),
                       l.orderLine ? QVariant(l.orderLine) : QVariant()});
    }
    // Audits a stored document in its own window (and reverses it).
    void audit(const char* form, const QString& no, bool reverse = false)
    {
        // Set before create so the window opens on this document; the OrderNo assertion below
        // checks that it did.
        Ctx.OpenOrderNo = no;
        // The cast yields null when the form is unknown or is not an order window. A failing
        // ASSERT here returns from audit only, and SetUp carries on.
        auto* w = qobject_cast<TfrmRootOrder*>(WindowCatalogue::create(QString::fromLatin1(form), &area));
        ASSERT_NE(w, nullptr) << form;
        // With WA_DeleteOnClose, quitting schedules the window's deletion, which the
        // sendPostedEvents call at the end carries out.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->showInMdi(&area);
        ASSERT_EQ(w->dtsMain->value("OrderNo").toString(), no);
        trigger(w, "bCheck");
        if (reverse) {
            // The answer is queued before the menu action, so the confirmation that the reversal
            // raises is answered Yes.
            prompts->answer(prompt::Answer::Yes);
            // Red reversal is on the header's context menu (a right click on the title).
            contextMenu(w->pnlMain, tx("冲红", "Invalid"), w->lblTitle->geometry().center());
        }
        // Maps the form to its table in SQL. Any form not named, frmJHPay included, falls to
        // JHPay.
        const QString table = Db().scalar("SELECT CASE ? WHEN 'frmBuyOrder' THEN 'JHOrder' WHEN 'frmBuyReturnOrder' "
                                          "THEN 'JHReOrder' WHEN 'frmCKJHOrder' THEN 'CKJHCheck' WHEN 'frmJHExpense' "
                                          "THEN 'JHExpense' ELSE 'JHPay' END",
                                          {form})
                                  .toString();
        // The sum reads 1 for audited and 3 for audited and reversed, and a NULL HasRed counts as
        // 0. On a mismatch the message lists every prompt text raised.
        EXPECT_EQ(Db().scalar(QString("SELECT CheckFlag + 2 * coalesce(HasRed, 0) FROM %1 WHERE OrderNo = ?").arg(table),
                              {no})
                      .toInt(),
                  reverse ? 3 : 1)
            << no.toStdString() << ": " << prompts->texts().join('|').toStdString();
        trigger(w, "bQuit");
        // Deletes the closed window now, so the next audit starts without it in the area.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TfrmRootReport* open(const QString& form) { return OpenQueryWindow(area, form); }
    static QLineEdit* edit(TfrmRootReport* w, const char* name)
    {
        // Returns null, recording a non-fatal failure, when the control is missing or is not a
        // QLineEdit.
        auto* e = qobject_cast<QLineEdit*>(w->control(QString::fromLatin1(name)));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    // Runs the window's query on the given period and panel texts.
    static void query(TfrmRootReport* w, const QString& begin, const QString& end,
                      const std::vector<std::pair<const char*, QString>>& texts = {})
    {
        // The dates go in first, then the panel texts in the order given, and only then does the
        // query button run.
        FillQueryControl(w, "dtBeginDate", begin);
        FillQueryControl(w, "dtEndDate", end);
        for (const auto& [name, text] : texts)
            FillQueryControl(w, name, text);
        clickButton(w, "suiBtQuery");
    }
    // Enter in the panel's category box opens the goods categories; a
    // double click on the node of category key picks it.
    static void pickCategory(TfrmRootReport* w, const char* name, const QString& key)
    {
        bool picked = false;
        // The handler is registered before the key press, so it is in place when the modal
        // category window opens; picked records that it actually ran.
        onModal("frmGoodsType", [&](QWidget* t) {
            auto* tree = qobject_cast<TfrmTypeBase*>(t);
            ASSERT_NE(tree, nullptr);
            doubleClickItem(tree->suitreeBase, FindTypeNode(tree->suitreeBase, key));
            picked = true;
        });
        // The report window is brought forward first so that the Return key reaches its edit.
        switchTo(w);
        pressKey(edit(w, name), Qt::Key_Return);
        EXPECT_TRUE(picked) << "no category tree from " << name;
    }
    // "key:value" of two columns of every row, in order.
    static QStringList rows(TfrmRootReport* w, const QString& key, const QString& value)
    {
        QStringList out;
        DataSet& d = *w->dtsReport;
        // Field indexes are looked up once. Each value is printed through QString::number of its
        // double, so 80.0 gives "80", and a NULL key prints as empty, as in ":7".
        const int k = d.fieldIndex(key), v = d.fieldIndex(value);
        for (int r = 0; r < d.recordCount(); ++r)
            out << d.valueAt(r, k).toString() + ":" + QString::number(d.valueAt(r, v).toDouble());
        return out;
    }
    // The first row whose column reads text; -1 when none.
    static int at(TfrmRootReport* w, const QString& column, const QString& text)
    {
        DataSet& d = *w->dtsReport;
        const int f = d.fieldIndex(column);
        // The comparison is exact, so "" matches a NULL or empty key, which is how the salesman
        // total's row without an employee is found.
        for (int r = 0; r < d.recordCount(); ++r)
            if (d.valueAt(r, f).toString() == text)
                return r;
        return -1;
    }
    // Drills (view 1 a total, 2 a detail) from the row whose column reads
    // value; the window it opened under form, or null.
    template <class W = TfrmRootReport>
    static W* drill(TfrmRootReport* from, const QString& column, const QString& value, int view, const QString& form)
    {
        // When no row matches, null is returned before any click or check.
        const int row = at(from, column, value);
        if (row < 0)
            return nullptr;
        // A double click on the row (the window brought forward first).
        EXPECT_EQ(from->intViewFormType, view);
        switchTo(from);
        doubleClickRow(from->dbgReport, row);
        // Only windows this report opened are searched, by object name. The first match is cast to
        // W, and a wrong type gives null.
        for (QWidget* w : from->drilledWindows())
            if (w->objectName() == form)
                return qobject_cast<W*>(w);
        return nullptr;
    }
};

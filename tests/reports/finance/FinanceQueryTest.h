/*
 * A gtest fixture that seeds the finance tables on top of QueryWindowTest and gives its tests
 * helpers that act as an operator would. A test opens a report form by name with show, fills the
 * date and filter controls through FillQueryControl, and presses the query button with query. It
 * then reads back what happened: the window's dtsReport dataset through rows, the prompts recorder
 * through lastShown, or the application's visible document windows through openedDocument. Every
 * reader assumes a window has already been shown and queried, so calls go show, then typeEdit or
 * query, then inspection.
 */
#pragma once
// An account set whose cash and bank moved around February 2024 through
// every kind of document (other expense, other income, transfers, a
// supplier payment and a client receipt; one expense reversed, one left
// unaudited, one after the month), its balances as the postings left them;
// the finance query windows driven as an operator drives them.
#include "core/documents/RootOrder.h"
#include "platform/grid/DBGrid.h"
#include "reports/finance/FinanceQueries.h"
#include "tests/reports/QueryWindowTest.h"
#include "tests/support/PostingTable.h"
#include "tests/support/WindowDriver.h"

// Inherits Db, open, settle, click, prompts and FillQueryControl from QueryWindowTest, so every
// test built on it starts from the same seeded February books.
class FinanceQueryTest : public QueryWindowTest {
protected:
    void SetUp() override
    {
        // The base setup runs before the script, which writes through Db().
        QueryWindowTest::SetUp();
        // Each account's Amount is its balance after every audited posting. For A1, the 1000
        // opening less January's FY01 100 gives February's 900. February then takes −300, −50, +50
        // (FY05's −50 expense), −400, +100, and the supplier payment's 300 less its 20 adjustment,
        // which leaves 20. March's FY06 10 leaves 10. FY03 has CheckFlag 0 and moves nothing. A2
        // runs 5000 + 45.6 + 400 − 100 + 200 = 5545.6. A3 and A4 never move.
        Db().execScript(R"(
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount) VALUES
                ('A1', '9001', '备用金', '21120015', 1000, 10), ('A2', '9002', '建设银行', '21120016', 5000, 5545.6),
                ('A3', '9010', '空帐户', '21120016', 0, 0), ('A4', '8001', '零用金', '21120015', 200, 200);
            INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode)
                VALUES ('D1', '01', '财务部', '0', 'D1'), ('D2', '02', '销售部', '0', 'D2');
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo, CountermanFlag)
                VALUES ('E1', '001', '赵会计', 'D1', 1), ('E2', '002', '钱销售', 'D2', 1);
            INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) VALUES
                ('X1', 'F01', '房租', '10002'), ('X2', 'F02', '运输费', '10002'), ('X3', 'S01', '利息收入', '10001');
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, NeedPay, AdvanceAmount)
                VALUES ('P1', 'S1', '一号供应商', -270, 0);
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, AdvanceAmount, NeedRecive)
                VALUES ('K1', 'C1', '一号客户', 200, 20);
            INSERT INTO CWExpense (OrderNo, OrderDate, Operator, DepartmentNo, EmployeeNo, RePayType, Amount, CheckFlag,
                                   RedFlag, HasRed, Memo) VALUES
                ('FY01', '2024-01-10', '李四', 'D1', 'E1', 'A1', 100, 1, 0, 0, NULL),
                ('FY02', '2024-02-05', '李四', 'D1', 'E1', 'A1', 300, 1, 0, 0, NULL),
                ('FY03', '2024-02-06', '李四', 'D1', 'E1', 'A1', 999, 0, 0, 0, NULL),
                ('FY04', '2024-02-07', '李四', 'D2', 'E2', 'A1', 50, 1, 0, 1, NULL),
                ('FY05', '2024-02-08', '李四', 'D2', 'E2', 'A1', -50, 1, 1, 0, '冲红单据[FY04]'),
                ('FY06', '2024-03-05', '李四', 'D1', 'E1', 'A1', 10, 1, 0, 0, NULL);
            INSERT INTO CWExpenseDetail (OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount) VALUES
                ('FY01', 1, 'X1', 'F01', '房租', 100), ('FY02', 1, 'X1', 'F01', '房租', 300),
                ('FY03', 1, 'X1', 'F01', '房租', 999), ('FY04', 1, 'X1', 'F01', '房租', 50),
                ('FY05', 1, 'X1', 'F01', '房租', -50), ('FY06', 1, 'X2', 'F02', '运输费', 10);
            INSERT INTO CWInCome (OrderNo, OrderDate, Operator, DepartmentNo, EmployeeNo, RePayType, Amount, CheckFlag)
                VALUES ('SR01', '2024-02-10', '李四', 'D1', 'E1', 'A2', 45.6, 1);
            INSERT INTO CWInComeDetail (OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount)
                VALUES ('SR01', 1, 'X3', 'S01', '利息收入', 45.6);
            INSERT INTO CWBank (OrderNo, OrderDate, Operator, Amount, CheckFlag) VALUES ('YH01', '2024-02-12', '李四', 500, 1);
            INSERT INTO CWBankDetail (OrderNo, SerialNo, OutRePayType, OutRePayName, InRePayType, InRePayName, Amount)
                VALUES ('YH01', 1, 'A1', '备用金', 'A2', '建设银行', 400), ('YH01', 2, 'A2', '建设银行', 'A1', '备用金', 100);
            INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, TAdjustAmount, RePayType, CheckFlag)
                VALUES ('FK01', '2024-02-15', 'P1', 1, 300, 20, 'A1', 1);
            INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, TAdjustAmount, RePayType, CheckFlag)
                VALUES ('SK01', '2024-02-20', 'K1', 2, 200, 0, 'A2', 1);
            INSERT INTO JHExpense (OrderNo, OrderDate, SupplierNo, DepartmentNo, EmployeeNo, ExpenseType, Amount, CheckFlag)
                VALUES ('JF01', '2024-02-03', 'P1', 'D2', 'E2', '对方垫付', 30, 1);
            INSERT INTO JHExpenseDetail (OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount)
                VALUES ('JF01', 1, 'X2', 'F02', '运输费', 30);
            INSERT INTO XSExpense (OrderNo, OrderDate, ClientNo, DepartmentNo, EmployeeNo, ExpenseType, Amount, CheckFlag)
                VALUES ('FY99', '2024-02-04', 'K1', 'D2', 'E2', '我方垫付', 20, 1);
            INSERT INTO XSExpenseDetail (OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount)
                VALUES ('FY99', 1, 'X2', 'F02', '运输费', 20);
        )");
    }

    // The window of form, opened as the menu opens it.
    TfrmRootReport* show(const QString& form)
    {
        TfrmRootReport* w = open(form);
        // Lets the freshly opened window settle before a test types into it or reads its grid.
        settle();
        return w;
    }
    // The cash-and-bank detail queried for February's movements of the
    // accounts whose code holds code.
    TfrmRootReport* accountDetail(const QString& code)
    {
        TfrmRootReport* w = show("frmQryAccountDetail");
        // Narrows to the code before querying, because query presses the button and a filter typed
        // afterwards would not be applied until the next press.
        typeEdit(w, "suiEdtAccountCode", code);
        query(w);
        return w;
    }
    // Types the period into the two date edits and queries.
    static void query(TfrmRootReport* w, const QString& begin = "2024-02-01", const QString& end = "2024-02-29")
    {
        FillQueryControl(w, "dtBeginDate", begin);
        FillQueryControl(w, "dtEndDate", end);
        // The dates must be in their edits before the click, since the click is what runs the
        // report with whatever the controls hold at that moment.
        click(w->suiBtQuery);
    }
    static void typeEdit(TfrmRootReport* w, const char* name, const QString& text)
    {
        // A thin wrapper, so filter edits read the same way as the date edits in the tests.
        FillQueryControl(w, name, text);
    }
    // Rows as "column|column|..." of the named columns.
    static QStringList rows(TfrmRootReport* w, const QStringList& fields)
    {
        QStringList out;
        // Reads the grid's dataset rather than the grid, so the text is the stored values and not
        // the grid's formatting.
        DataSet& d = *w->dtsReport;
        for (int r = 0; r < d.recordCount(); ++r) {
            QStringList cells;
            for (const QString& f : fields)
                cells << d.valueAt(r, d.fieldIndex(f)).toString();
            out << cells.join('|');
        }
        return out;
    }
    QString lastShown() const
    {
        // Only the most recent prompt matters here; with none recorded the result is an empty
        // QString, which never equals a real message.
        const QStringList t = prompts->texts();
        return t.isEmpty() ? QString() : t.last();
    }
    // The document window a drill-down opened last, or null.
    static TfrmRootOrder* openedDocument(const QString& form)
    {
        TfrmRootOrder* found = nullptr;
        // Scans every widget and overwrites found on each match, so when several visible windows
        // of the same form exist the last one in allWidgets' order wins. Hidden windows are
        // skipped, and the result stays null when nothing matches.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* d = qobject_cast<TfrmRootOrder*>(w); d && d->objectName() == form && !d->isHidden())
                found = d;
        return found;
    }
};

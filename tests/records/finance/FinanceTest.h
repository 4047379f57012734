#pragma once
// An account set with two settlement accounts, an expense and an income
// item, a department and a salesman; the cash and bank windows driven as an
// operator drives them, through the window driver.
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Text.h"
#include "records/finance/CWDocuments.h"
#include "tests/documents/engine/OrderWindowTest.h"
#include "tests/support/PostingMatrix.h"
#include "tests/support/PostingTable.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowDriver.h"
#include <QLineEdit>
#include <QMenu>
#include <map>

class FinanceTest : public OrderWindowTest {
public:
    struct Item {
        QString name;   // typed into the item cell; empty leaves it
        QString amount; // typed into the amount cell; empty leaves it
    };
    struct Transfer {
        QString from, to; // account keys chosen in the picker; empty leaves the cell
        QString amount;
    };

    // Red reversal, reached through the header's menu, confirmed.
    void reverse(TfrmCWDocument* w)
    {
        prompts->answer(prompt::Answer::Yes);
        contextMenu(w->pnlMain, tx("冲红", "Invalid"), QPoint(5, 5));
    }
    QString lastShown() const
    {
        const QStringList t = prompts->texts();
        return t.isEmpty() ? QString() : t.last();
    }

protected:
    void SetUp() override
    {
        OrderWindowTest::SetUp();
        Ctx.GetBillType = 1; // serial numbers: FY0001, FY0002, ...
        Ctx.OrderNoLength = 4;
        Db().execScript(R"(
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, BeginAmount, Amount)
                VALUES ('A1', '9001', '备用金', '21120015', 1000, 1000),
                       ('A2', '9002', '建设银行', '21120016', 5000, 5000);
            INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) VALUES
                ('X1', 'F01', '房租', '10002'), ('X2', 'F02', '水电费', '10002'), ('X3', 'S01', '利息收入', '10001');
            INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode)
                VALUES ('D1', '01', '财务部', '0', 'D1');
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo, CountermanFlag)
                VALUES ('E1', '001', '赵会计', 'D1', 1);
        )");
    }
    void TearDown() override
    {
        Build::setEnglish(false);
        OrderWindowTest::TearDown();
    }

    template <class W>
    W* open()
    {
        auto* w = new W;
        w->showInMdi(&area);
        settle();
        return w;
    }

    // The row of the picker's list whose column holds value; -1 when none.
    static int rowOf(const DataSet& d, const QString& column, const QString& value)
    {
        const int f = d.fieldIndex(column);
        for (int r = 0; f >= 0 && r < d.recordCount(); ++r)
            if (d.valueAt(r, f).toString() == value)
                return r;
        return -1;
    }
    // Chooses the row of key with a double click once the picker named
    // picker is up; key empty: leaves the picker with its quit button.
    static void pickWhenShown(const QString& picker, const QString& key)
    {
        onModal(picker, [key](QWidget* w) {
            auto* p = qobject_cast<TfrmSelect*>(w);
            ASSERT_NE(p, nullptr);
            if (key.isEmpty())
                return (void)click(p->suibtQuit);
            const int row = rowOf(*p->dtsSelect, p->strTableKey, key);
            ASSERT_GE(row, 0) << key.toStdString();
            doubleClickRow(p->dbgSelect, row);
        });
    }

    // A new expense or income: the account's code typed with Enter (empty:
    // none), the lines typed row by row; saved. The number, or empty when
    // the save was refused.
    static QString saveItems(TfrmCWItemDocument* w, const QString& accountCode, const QList<Item>& lines)
    {
        trigger(w, "bAdd");
        if (!accountCode.isEmpty())
            typeAndEnter(w->suidbRePayName, accountCode);
        typeLines(w, lines);
        return save(w);
    }
    static void typeLines(TfrmCWDocument* w, const QList<Item>& lines)
    {
        for (int r = 0; r < lines.size(); ++r) {
            if (!lines[r].name.isEmpty())
                typeCell(w->dbgDetail, r, "ExpenseName", lines[r].name);
            if (!lines[r].amount.isEmpty())
                typeCell(w->dbgDetail, r, "Amount", lines[r].amount);
        }
    }
    // A new transfer document, each line's accounts chosen in the
    // settlement-account picker.
    static QString saveTransfers(TfrmCWBank* w, const QList<Transfer>& lines)
    {
        trigger(w, "bAdd");
        typeTransfers(w, lines);
        return save(w);
    }
    static void typeTransfers(TfrmCWBank* w, const QList<Transfer>& lines)
    {
        for (int r = 0; r < lines.size(); ++r) {
            for (const auto& [field, key] : {std::pair{"OutRePayName", lines[r].from}, std::pair{"InRePayName", lines[r].to}})
                if (!key.isEmpty()) {
                    pickWhenShown("frmSelectRePay", key);
                    typeCell(w->dbgDetail, r, field, "x");
                }
            if (!lines[r].amount.isEmpty())
                typeCell(w->dbgDetail, r, "Amount", lines[r].amount);
        }
    }
    static QString save(TfrmCWDocument* w)
    {
        trigger(w, "bSave");
        return w->bSave->isEnabled() ? QString() : w->dtsMain->value("OrderNo").toString();
    }

    static double num(const QString& sql, const QVariantList& params = {}) { return Db().scalar(sql, params).toDouble(); }
    static double account(const char* no)
    {
        return num("SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = ?", {QString::fromLatin1(no)});
    }
    static std::vector<PostingBalance> accountBalances()
    {
        return {{"A1", "SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A1'"},
                {"A2", "SELECT Amount FROM JBAccountDetail WHERE AccSubjectNo = 'A2'"}};
    }
    // The lines the window shows with an amount, as "item:amount" or "from>to:amount".
    static QStringList shownLines(TfrmCWDocument* w)
    {
        QStringList out;
        DataSet& d = *w->dtsDetail;
        const bool bank = d.findField("OutRePayName") != nullptr;
        for (int r = 0; r < d.recordCount(); ++r) {
            const QString amount = d.valueAt(r, d.fieldIndex("Amount")).toString();
            const QString what = bank ? d.valueAt(r, d.fieldIndex("OutRePayName")).toString() + ">"
                                            + d.valueAt(r, d.fieldIndex("InRePayName")).toString()
                                      : d.valueAt(r, d.fieldIndex("ExpenseName")).toString();
            if (!amount.isEmpty() || what.size() > 1)
                out << what + ":" + amount;
        }
        return out;
    }
};

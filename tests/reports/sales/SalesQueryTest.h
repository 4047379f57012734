/*
 * Builds the sales fixture. SetUp inserts a fixed account set around February 2024, with a January
 * opening stock and a March delivery at its edges, and then calls booked(). february() opens a
 * window and queries it on that month. numbers() and values() read a column or the current row as
 * doubles. drilled() finds the window a drill-down opened, and text() reads a control's text, or a
 * marker when the control is absent.
 */
#pragma once
// An account set with the sales documents of February 2024 around four
// goods (A, B, C new and old, D never delivered), two clients (one with a
// quote in the name) and the query windows driven offscreen in an MDI area
// by the operator 李四 (a system user).
#include "reports/sales/SalesQueries.h"
#include "tests/reports/QueryWindowTest.h"

class SalesQueryTest : public QueryWindowTest {
protected:
    void SetUp() override
    {
        // QC01 stocks S1 in January, and RK01 receives 10 A on 1 February. XS01 is audited with 6
        // of its 10 A and all 4 B shipped, XS02 is unaudited and XS03 carries HasRed 1. XT01
        // returns 2 A with 1 out. A line's Amount is SaleAmount plus tax: XJ01 gives 70.2 + 23.4 =
        // 93.6, which is what SK01's line needs, and SK01 settles 45 of it with 5 adjusted.
        QueryWindowTest::SetUp();
        // Deliveries: XJ01 and XJ02 sell A (6 + 5), XJ03 takes one A back,
        // XJ04 sells C and its red copy XJ05 reverses it, XJ06 (D) is not
        // audited, XJ07 sells B in March. XJ02 was recorded on the phone.
        Db().execScript(R"(
            INSERT INTO JBGoodsType (GoodsTypeNo, GoodsTypeCode, GoodsTypeName, ParentNo, AutoCode) VALUES
                ('T1', 'T1', '五金', '0', 'T1'), ('T11', 'T11', '扳手类', 'T1', 'T1T11'), ('T2', 'T2', '电器', '0', 'T2');
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', 'W1', '一号仓', 0), ('S2', 'W2', '二号仓', 0);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, GoodsTypeNo, StopFlag, NewFlag) VALUES
                ('GA', 'A01', '扳手', '把', 'T11', 0, 1), ('GB', 'B01', '钳子', '把', 'T1', 0, 0),
                ('GC', 'C01', '灯泡', '只', 'T2', 0, 0), ('GD', 'D01', '插座', '只', 'T2', 0, 0);
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', 'K01', '客户一'), ('C2', 'K02', 'O''Brien');
            INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, AutoCode) VALUES ('P1', 'P1', '销售部', 'P1');
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo) VALUES ('E1', 'E01', '张三', 'P1');
            INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, CKAmount, CheckFlag) VALUES ('QC01', '2024-01-05', 'S1', 230, 1);
            INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice, CKAmount) VALUES
                ('QC01', 1, 'GA', 'S1', 30, 4, 120), ('QC01', 2, 'GB', 'S1', 10, 6, 60), ('QC01', 3, 'GC', 'S1', 10, 5, 50);
            INSERT INTO CKJHCheck (OrderNo, OrderDate, StoreNo, InOutTypeNo, Amount, CheckFlag) VALUES
                ('RK01', '2024-02-01', 'S1', 1, 40, 1);
            INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, BuyAmount, Amount) VALUES
                ('RK01', 1, 'GA', 10, 40, 46.8);
            INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, EmployeeNo, DepartmentNo, InOutTypeNo, Operator,
                                   CheckFlag, RedFlag, HasRed) VALUES
                ('XJ01', '2024-02-03', 'C1', 'S1', 'E1', 'P1', 1, '李四', 1, 0, 0),
                ('XJ02', '2024-02-10 15:30', 'C2', 'S1', NULL, NULL, 1, '手机端用户', 1, 0, 0),
                ('XJ03', '2024-02-15', 'C2', 'S1', NULL, NULL, 2, '李四', 1, 0, 0),
                ('XJ04', '2024-02-20', 'C1', 'S2', 'E1', 'P1', 1, '李四', 1, 0, 1),
                ('XJ05', '2024-02-21', 'C1', 'S2', 'E1', 'P1', 1, '李四', 1, 1, 0),
                ('XJ06', '2024-02-25', 'C1', 'S1', 'E1', 'P1', 1, '李四', 0, 0, 0),
                ('XJ07', '2024-03-05', 'C1', 'S1', 'E1', 'P1', 1, '李四', 1, 0, 0);
            INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxAmount, Amount, CKPrice, CKAmount) VALUES
                ('XJ01', 1, 'GA', 6, 10, 60, 10.2, 70.2, 4, 24), ('XJ01', 2, 'GB', 1, 20, 20, 3.4, 23.4, 12, 12),
                ('XJ02', 1, 'GA', 5, 10, 50, 8.5, 58.5, 4, 20),
                ('XJ03', 1, 'GA', 1, 10, 10, 1.7, 11.7, 4, 4),
                ('XJ04', 1, 'GC', 3, 10, 30, 5.1, 35.1, 5, 15),
                ('XJ05', 1, 'GC', -3, 10, -30, -5.1, -35.1, 5, -15),
                ('XJ06', 1, 'GD', 2, 20, 40, 6.8, 46.8, 5, 10),
                ('XJ07', 1, 'GB', 2, 20, 40, 6.8, 46.8, 6, 12);
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES
                ('S1', 'GA', 20, 4, 80), ('S1', 'GB', 5, 6, 30), ('S2', 'GC', 7, 5, 35);
            INSERT INTO XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, CheckFlag, RedFlag, HasRed) VALUES
                ('XS01', '2024-02-02', 'C1', 'S1', 1, 0, 0), ('XS02', '2024-02-05', 'C2', 'S1', 0, 0, 0),
                ('XS03', '2024-02-06', 'C2', 'S1', 1, 0, 1);
            INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, SaleAmount, TaxAmount, Amount, OutStoreQty) VALUES
                ('XS01', 1, 'GA', 10, 10, 100, 17, 117, 6), ('XS01', 2, 'GB', 4, 20, 80, 13.6, 93.6, 4),
                ('XS02', 1, 'GA', 3, 10, 30, 5.1, 35.1, 0), ('XS03', 1, 'GA', 2, 10, 20, 3.4, 23.4, 0);
            INSERT INTO XSReOrder (OrderNo, OrderDate, ClientNo, StoreNo, CheckFlag) VALUES ('XT01', '2024-02-14', 'C2', 'S1', 1);
            INSERT INTO XSReOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, Amount, OutStoreQty) VALUES
                ('XT01', 1, 'GA', 2, 20, 23.4, 1);
            INSERT INTO JBExpenseType (TypeNo, TypeCode, TypeName, AutoCode) VALUES ('ET9', 'ET9', '销售费用', 'ET9');
            INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) VALUES
                ('X1', 'F01', '运费', 'ET9'), ('X2', 'F02', '装卸费', 'ET9');
            INSERT INTO XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, Amount, CheckFlag) VALUES
                ('XF01', '2024-02-08', 'C2', '我方垫付', 40, 1), ('XF02', '2024-02-09', 'C1', '对方垫付', 5, 0);
            INSERT INTO XSExpenseDetail (OrderNo, SerialNo, ExpenseNo, ExpenseName, Amount) VALUES
                ('XF01', 1, 'X1', '运费', 30), ('XF01', 2, 'X2', '装卸费', 10), ('XF02', 1, 'X1', '运费', 5);
            INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo) VALUES
                ('AC9', 'AC9', '测试帐户', '21120015');
            INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, TAdjustAmount, RePayType, CheckFlag) VALUES
                ('SK01', '2024-02-12', 'C1', 1, 50, 5, 'AC9', 1), ('SK02', '2024-02-13', 'C2', 2, 20, 0, 'AC9', 1);
            INSERT INTO XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NeedPayAmount, NowCollated, Adjust, Amount) VALUES
                ('SK01', 1, 'XJ01', 1, 93.6, 45, 5, 50);
        )");
        booked();
    }
    static QString text(TfrmRootReport* w, const char* name)
    {
        return w->control(QString::fromLatin1(name)) ? w->editText(name) : QString("<none>");
    }
    // A window with a period opened and queried on February 2024.
    template <class W = TfrmRootReport> W* february(const QString& form)
    {
        W* w = open<W>(form);
        if (!w)
            return nullptr;
        // Both dates are set before the query runs, bounding it to 1 to 29 February, so XJ07 of 5
        // March lies outside.
        setText(w, "dtBeginDate", "2024-02-01");
        setText(w, "dtEndDate", "2024-02-29");
        clickButton(w, "suiBtQuery");
        return w;
    }
    // The numbers of a column, for exact comparisons of money.
    static QList<double> numbers(TfrmRootReport* w, const QString& field)
    {
        QList<double> out;
        for (const QString& v : column(w, field))
            out << v.toDouble();
        return out;
    }
    // The numbers of fields of the current row.
    static QList<double> values(TfrmRootReport* w, const QStringList& fields)
    {
        // Reads the dataset's current row, so a row must be selected first; the values come back
        // in the order of fields.
        QList<double> out;
        for (const QString& f : fields)
            out << w->dtsReport->value(f).toDouble();
        return out;
    }
    // The report window a drill-down opened, by its form name.
    static TfrmRootReport* drilled(TfrmRootReport* from, const QString& form)
    {
        // Searches only the windows this report opened. The first match by object name is cast,
        // giving null if it is not a report window.
        for (QWidget* w : from->drilledWindows())
            if (w->objectName() == form)
                return qobject_cast<TfrmRootReport*>(w);
        return nullptr;
    }
};

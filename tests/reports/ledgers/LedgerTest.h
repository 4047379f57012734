/*
 * Shared fixture for the partner-ledger tests. SetUp runs the base class's setup and then one SQL
 * script that seeds the store, the partners and the documents of both sides. The static helpers
 * set a window's period, read an edit's text and read a result column as numbers. A test opens a
 * window, sets the period and filters, presses query, and then compares columns. The supplier and
 * client rows mirror each other with the same figures, so one test can loop over both sides
 * against one set of expected numbers.
 */
#pragma once
// An account set with the payables of supplier S1 and the mirrored
// receivables of client C1 around February 2024 (PreAmount 100; the
// balance at the end of February 330), a second partner of each side, and
// the query windows driven offscreen in an MDI area by a system user.
#include "core/reports/PartnerLedger.h"
#include "tests/reports/QueryWindowTest.h"

class LedgerTest : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        // The doubled quote in O''Brien is the SQL escape that stores O'Brien, the name the drill
        // test expects to come through the handoff intact. The tests expect the rows with
        // CheckFlag 0 (RK09, CK09) to be left out. For S1 they expect January to close at 100 +
        // 500 - 190 - 10 = 400, which is February's opening.
        Db().execScript(R"(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('K1', '01', '总仓');
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName, PreAmount, NeedPay, AdvanceAmount) VALUES
                ('P1', 'S1', '一号供应商', 100, 330, 0), ('P2', 'S2', 'O''Brien 供应商', 0, 100, 0);
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName, PreAmount, NeedRecive, AdvanceAmount) VALUES
                ('K1', 'C1', '一号客户', 100, 330, 0), ('K2', 'C2', 'O''Brien 客户', 0, 100, 0);
            INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CollateType, PayAmount,
                                   AdjustAmount, CheckFlag) VALUES
                ('RK01', '2024-01-15', 'P1', 'K1', 1, 500, 0, 190, 10, 1),
                ('RK02', '2024-02-03 09:00', 'P1', 'K1', 1, 300, 1, 300, 0, 1),
                ('RK03', '2024-02-20', 'P1', 'K1', 2, 60, 0, -50, 0, 1),
                ('RK09', '2024-02-21', 'P1', 'K1', 1, 999, 0, 0, 0, 0),
                ('RK21', '2024-02-05', 'P2', 'K1', 1, 100, 0, 0, 0, 1);
            INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, TAdjustAmount, CheckFlag) VALUES
                ('FK01', '2024-01-20', 'P1', 1, 200, 10, 1), ('FK02', '2024-02-03 09:30', 'P1', 1, 300, 0, 1),
                ('FK03', '2024-02-10', 'P1', 2, 50, 0, 1), ('FK04', '2024-02-25', 'P1', 3, 50, 0, 1);
            INSERT INTO JHExpense (OrderNo, OrderDate, SupplierNo, ExpenseType, Amount, CheckFlag) VALUES
                ('JF01', '2024-02-12', 'P1', '对方垫付', 40, 1), ('JF02', '2024-02-13', 'P1', '自营费用', 70, 1);
            INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CollateType, PayAmount,
                                   AdjustAmount, CheckFlag) VALUES
                ('CK01', '2024-01-15', 'K1', 'K1', 1, 500, 0, 190, 10, 1),
                ('CK02', '2024-02-03 09:00', 'K1', 'K1', 1, 300, 1, 300, 0, 1),
                ('CK03', '2024-02-20', 'K1', 'K1', 2, 60, 0, -50, 0, 1),
                ('CK09', '2024-02-21', 'K1', 'K1', 1, 999, 0, 0, 0, 0),
                ('CK21', '2024-02-05', 'K2', 'K1', 1, 100, 0, 0, 0, 1);
            INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, TAdjustAmount, CheckFlag) VALUES
                ('SK01', '2024-01-20', 'K1', 1, 200, 10, 1), ('SK02', '2024-02-03 09:30', 'K1', 1, 300, 0, 1),
                ('SK03', '2024-02-10', 'K1', 2, 50, 0, 1), ('SK04', '2024-02-25', 'K1', 3, 50, 0, 1);
            INSERT INTO XSExpense (OrderNo, OrderDate, ClientNo, ExpenseType, Amount, CheckFlag) VALUES
                ('XF01', '2024-02-12', 'K1', '我方垫付', 40, 1), ('XF02', '2024-02-13', 'K1', '自营费用', 70, 1);
        )");
    }
    static QString text(TfrmRootReport* w, const char* name) { return w->editText(name); }
    // The ledger windows' dates.
    static void period(TfrmRootReport* w, const QString& begin, const QString& end)
    {
        // Detail windows carry DBBeginDateTime and the other windows carry dtBeginDate, so the
        // begin edit is chosen by which control exists. Both kinds share dtEndDate.
        setText(w, w->control("DBBeginDateTime") ? "DBBeginDateTime" : "dtBeginDate", begin);
        setText(w, "dtEndDate", end);
    }
    static QList<double> numbers(TfrmRootReport* w, const QString& field)
    {
        QList<double> out;
        for (const QString& s : column(w, field))
            out << s.toDouble();
        return out;
    }
};

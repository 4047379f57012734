/*
 * Seeds one account set for the warehouse query tests and gives subclasses a date helper. SetUp
 * runs the base setup, inserts warehouses, goods, opening stock, checked and unchecked receipts
 * and issues, and current stock, then calls booked() once every row exists. Subclasses call this
 * SetUp before adding their own rows.
 */
#pragma once
// An account set with the stock ledger's movements of goods G1 in warehouse
// W1 around February 2024, and the query windows driven offscreen in an MDI
// area by the operator 李四 (a system user).
#include "reports/warehouse/WarehouseQueries.h"
#include "tests/reports/QueryWindowTest.h"

class WarehouseQueryTest : public QueryWindowTest {
protected:
    void SetUp() override
    {
        QueryWindowTest::SetUp();
        // G1's rows sit on the February edges: RK01 at 23:59 on January 31 and CK01 at 00:00 on
        // February 1. RK04 is the negated red note of RK03, both on February 29. CK03 stays
        // unchecked (CheckFlag 0). G4 is stopped (StopFlag 1), and G1's MinStorage 50 exceeds its
        // MaxStorage 10.
        Db().execScript(R"(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', 'W1', '一号仓', 0), ('S2', 'W2', '二号仓', 0);
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, StopFlag, MinStorage, MaxStorage) VALUES
                ('G1', 'G1', '扳手', '把', 0, 50, 10), ('G2', 'G2', '螺丝钉', '个', 0, 0, 0),
                ('G3', 'G3', '灯泡', '只', 0, 5, 0), ('G4', 'G4', '停用灯泡', '只', 1, 5, 0);
            INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, CKAmount, CheckFlag) VALUES
                ('QC01', '2024-01-10', 'S1', 20, 1), ('QC02', '2024-01-05', 'S1', 4, 1);
            INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, CKPrice, CKAmount) VALUES
                ('QC01', 1, 'G1', 'S1', 10, 2, 20), ('QC02', 1, 'G2', 'S1', 4, 1, 4);
            INSERT INTO CKJHCheck (OrderNo, OrderDate, StoreNo, InOutTypeNo, Amount, CheckFlag, RedFlag, HasRed) VALUES
                ('RK01', '2024-01-31 23:59', 'S1', 1, 40, 1, 0, 0), ('RK02', '2024-02-20', 'S1', 2, 6, 1, 0, 0),
                ('RK03', '2024-02-29 23:59', 'S1', 1, 10, 1, 0, 1), ('RK04', '2024-02-29 23:59', 'S1', 1, -10, 1, 1, 0);
            INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, BuyAmount, CKAmount) VALUES
                ('RK01', 1, 'G1', 20, 40, 40), ('RK02', 1, 'G1', 3, 6, 6), ('RK03', 1, 'G1', 5, 10, 10),
                ('RK04', 1, 'G1', -5, -10, -10);
            INSERT INTO CKXSCheck (OrderNo, OrderDate, StoreNo, InOutTypeNo, Amount, CheckFlag) VALUES
                ('CK01', '2024-02-01 00:00', 'S1', 1, 24, 1), ('CK02', '2024-02-15', 'S1', 2, 3, 1),
                ('CK03', '2024-02-29', 'S1', 1, 12, 0);
            INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, SaleAmount, CKAmount) VALUES
                ('CK01', 1, 'G1', 8, 24, 16), ('CK02', 1, 'G1', 1, 3, 2), ('CK03', 1, 'G1', 4, 12, 8);
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, LoseQty, CostPrice, Amount) VALUES
                ('S1', 'G1', 20, 0, 2, 40), ('S1', 'G2', 4, 0, 1, 4), ('S2', 'G3', 2, 0, 3, 6), ('S2', 'G4', 1, 0, 3, 3);
        )");
        // Runs only after the whole script, so it sees every seeded row.
        booked();
    }
    // The ledger window on February 2024.
    static void february(TfrmRootReport* w)
    {
        setText(w, "DBBeginDateTime", "2024-02-01");
        // 2024 is a leap year, so February 29 is the month's last day and the window spans the
        // whole month.
        setText(w, "dtEndDate", "2024-02-29");
    }
};

// The books check itself: on a set whose balances agree with their
// documents it returns nothing; each balance put out of step with its
// documents comes back as one row naming it. (The posting tables hold the
// real postings to it.)
#include "platform/db/DefaultConnection.h"
#include "tests/support/PostingTable.h"
#include "tests/support/TestServer.h"

// An empty subclass, so the test runs with AccountSetTest's setup.
class BooksCheck : public AccountSetTest {};

TEST_F(BooksCheck, NamesEachBalanceOffItsDocuments)
{
    // Master rows every case needs. The goods key is G'1; its quote is doubled in the SQL, and the
    // reports show it single, as G'1.
    Db().execScript(R"SQL(
        INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', '01', '总仓');
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName) VALUES ('G''1', '00001', '扳手');
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P1', '01', '五金厂');
        INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', '01', '张三商行');
    )SQL");
    // Baseline: the seeded set must report nothing, or each case's expected rows would be mixed
    // with breaks already present.
    ASSERT_EQ(BooksBreaks(Db()), "");
    // change is a script that may hold several statements. rows is the exact report: one line per
    // break, joined by newlines, with empty text meaning everything agrees. For example, stock of
    // 2 with no document reads "CKCurrStore.Quantity G'1@S1 booked 2, documents 0": table and
    // column, then key@store, then the booked value, then the documents' value.
    const struct {
        const char* name;
        const char* change;
        const char* rows;
    } cases[] = {
        {"stock without documents", "INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity) VALUES ('S1', 'G''1', 2)",
         "CKCurrStore.Quantity G'1@S1 booked 2, documents 0"},
        {"documents without stock",
         "INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, CheckFlag) VALUES ('QC1', now(), 'S1', 1);"
         "INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity) VALUES ('QC1', 1, 'G''1', 'S1', 3)",
         "CKCurrStore.Quantity G'1@S1 booked 0, documents 3\n"
         "CKStockBook.Document QC1:G'1@S1 booked 0, documents 3"},
        {"the stock's book off its stock row",
         "INSERT INTO CKStockBook (GoodsNo, StoreNo, Quantity, Amount) VALUES ('G''1', 'S1', 1, 5)",
         "CKStockBook.Quantity G'1@S1 booked 1, documents 0\nCKStockBook.Amount G'1@S1 booked 5, documents 0"},
        {"a stock row is booked as it is written",
         "INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES ('S1', 'G''1', 0, 2, 0);"
         "UPDATE CKCurrStore SET Quantity = 4, Amount = 8; UPDATE CKCurrStore SET CostPrice = 3, Amount = 12",
         "CKCurrStore.Quantity G'1@S1 booked 4, documents 0"},
        {"a document's movement booked as another's",
         "INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, CheckFlag) VALUES ('QC1', now(), 'S1', 1);"
         "INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity) VALUES ('QC1', 1, 'G''1', 'S1', 3);"
         "SELECT CKBookAs('CKInitStore', 'QC2');"
         "INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES ('S1', 'G''1', 3, 0, 0)",
         "CKStockBook.Document QC1:G'1@S1 booked 0, documents 3\n"
         "CKStockBook.UnCheck QC2:G'1@S1 booked 1, documents 0"},
        {"an un-audited document's movement not taken back",
         "INSERT INTO CKAdjustPc (OrderNo, OrderDate, CheckFlag) VALUES ('TJ1', now(), 0);"
         "INSERT INTO CKStockBook (GoodsNo, StoreNo, Amount, SourceKind, SourceNo) VALUES ('G''1', 'S1', 5, 'CKAdjustPc', 'TJ1');"
         "INSERT INTO CKStockBook (GoodsNo, StoreNo, Amount) VALUES ('G''1', 'S1', -5)",
         "CKStockBook.UnCheck TJ1:G'1@S1 booked 1, documents 0"},
        {"what an un-audit left, and an audited document's movement",
         "INSERT INTO CKAdjustPc (OrderNo, OrderDate, CheckFlag) VALUES ('TJ1', now(), 0), ('TJ2', now(), 1);"
         "INSERT INTO CKStockBook (GoodsNo, StoreNo, Amount, SourceKind, SourceNo, UnCheck) VALUES "
         "('G''1', 'S1', 5, 'CKAdjustPc', 'TJ1', 1), ('G''1', 'S1', 2, 'CKAdjustPc', 'TJ2', 0);"
         "INSERT INTO CKStockBook (GoodsNo, StoreNo, Amount) VALUES ('G''1', 'S1', -7)",
         ""},
        {"an unaudited note moves nothing",
         "INSERT INTO CKJHCheck (OrderNo, SupplierNo, StoreNo, InOutTypeNo, Amount, CheckFlag) "
         "VALUES ('RK1', 'P1', 'S1', 1, 30, 0);"
         "INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES ('RK1', 1, 'G''1', 3)",
         ""},
        {"payable", "UPDATE JBSupplier SET NeedPay = 5", "JBSupplier.NeedPay P1 booked 5, documents 0"},
        {"the opening payable is a document of its own", "UPDATE JBSupplier SET NeedPay = 5, PreAmount = 5", ""},
        {"supplier advance", "UPDATE JBSupplier SET AdvanceAmount = -1",
         "JBSupplier.AdvanceAmount P1 booked -1, documents 0"},
        {"receivable of an audited delivery",
         "INSERT INTO CKXSCheck (OrderNo, ClientNo, StoreNo, InOutTypeNo, Amount, CheckFlag) "
         "VALUES ('CK1', 'C1', 'S1', 1, 40, 1)",
         "JBClient.NeedRecive C1 booked 0, documents 40"},
        {"client advance of an advance receipt",
         "INSERT INTO XSReceive (OrderNo, ClientNo, PayType, Amount, RePayType, CheckFlag) "
         "VALUES ('SK1', 'C1', 2, 8, '001', 1); UPDATE JBAccountDetail SET Amount = 8 WHERE AccSubjectNo = '001'",
         "JBClient.AdvanceAmount C1 booked 0, documents 8"},
        {"account", "UPDATE JBAccountDetail SET Amount = 1 WHERE AccSubjectNo = '002'",
         "JBAccountDetail.Amount 002 booked 1, documents 0"},
        {"the opening balance of an account", "UPDATE JBAccountDetail SET Amount = 7, BeginAmount = 7", ""},
        {"a card balance without top-ups",
         "INSERT INTO QTCards (CardNo, CardsCode, CardType, Amount) VALUES ('K1', 'CZ1', '储值卡', 50)",
         "QTCards.Amount CZ1 booked 50, documents 0"},
        {"a card holds its top-ups less what the till took",
         "INSERT INTO QTCards (CardNo, CardsCode, CardType, Amount) VALUES ('K1', 'CZ1', '储值卡', 30);"
         "INSERT INTO QTADDCardAmount (AddCardNo, CardsCode, Amount) VALUES ('T1', 'CZ1', 50);"
         "INSERT INTO QTSaleORder (OrderNo, OrderDate, CardsCode, CardAmount) VALUES ('POS1', now(), 'CZ1', 20)",
         ""},
    };
    // Each case runs in its own transaction and is rolled back, so every case starts from the
    // seeded set and none sees another's rows.
    for (const auto& c : cases) {
        // Names the case in any failure message from this iteration.
        SCOPED_TRACE(c.name);
        Db().begin();
        // execScript runs the whole change, which may hold several statements separated by
        // semicolons.
        Db().execScript(c.change);
        // The comparison is exact text, so the order of the rows and their separators matter as
        // well as the values.
        EXPECT_EQ(BooksBreaks(Db()), c.rows);
        Db().rollback();
    }
}

// Single-sheet stocktaking through its window: the postings leave the stock
// equal to the count whatever moved between filling and audit, the full
// count clears the goods not counted, goods counted twice, the refusals
// and the texts of the English build.
#include "core/windows/WindowCatalogue.h"
#include "core/documents/RootSelectOrder.h"
#include "tests/stock/warehouse/PrintedTexts.h"
#include "tests/stock/warehouse/StocktakeTest.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingMatrix.h"
#include "tests/support/PostingTable.h"
#include "tests/support/TestServer.h"
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <chrono>

namespace {
const QRegularExpression kTimeText(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));

// In a transaction rolled back after it: the statements of first, then the
// first row of a posting (its three answers, "" for none) and " | " what
// rows reads then.
QString postedRolledBack(const QStringList& first, const QString& posting, const QVariantList& params,
                         const QString& rows)
{
    Db().begin();
    for (const QString& sql : first)
        Db().exec(sql);
    DbResult r = Db().select(posting, params);
    const QString answer =
        r.next() ? QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()}.join(' ') : "";
    const QString left = Db().scalar(rows).toString();
    Db().rollback();
    return answer + " | " + left;
}
}

// Two postings compared on one stored sheet PD9 of S1: G1 held 10, G2 4 at
// a stale value, and G2 in S2 that no count of S1 touches.
class StocktakePostingTest : public StocktakeTest {
protected:
    static void stockAndSheetPD9()
    {
        hold("G1", "S1", 10);
        hold("G2", "S1", 4);
        hold("G2", "S2", 9);
        Db().exec("UPDATE CKCurrStore SET CostPrice = 0.5, Amount = 999 WHERE GoodsNo = 'G2' AND StoreNo = 'S1'");
        Db().exec("INSERT INTO CKCheck (OrderNo, OrderDate, Operator, StoreNo, CheckFlag) "
                  "VALUES ('PD9', current_date, '系统管理员', 'S1', 0)");
    }
};

// Each row starts from stated stock in S1, fills a sheet of S1, lets stock
// move by hand between filling and audit, audits with the method and reads
// the stock and the stored sheet; the audit itself keeps the books check.
TEST_F(StocktakeTest, AfterTheAuditTheStockEqualsTheCount)
{
    struct Case {
        const char* name;
        std::map<QString, double> held;
        QList<Line> lines;
        std::map<QString, double> movedAfterFill; // goods -> change by another workstation
        int method;
        std::map<QString, double> stockAfter;
        QStringList stored;
    } cases[] = {
        {"partial count keeps the goods not counted", {{"G1", 10}, {"G2", 4}}, {{"00001", "7"}}, {}, 0,
         {{"G1", 7}, {"G2", 4}, {"G3", 0}}, {"G1 10 7 -3 -6"}},
        {"full count clears the goods not counted", {{"G1", 10}, {"G2", 4}}, {{"00001", "7"}}, {}, 1,
         {{"G1", 7}, {"G2", 0}, {"G3", 0}}, {"G1 10 7 -3 -6", "G2 4 0 -4 -2"}},
        {"a goods without stock counted", {{"G1", 10}}, {{"00003", "5"}}, {}, 1, {{"G1", 0}, {"G3", 5}},
         {"G3 0 5 5 15", "G1 10 0 -10 -20"}},
        {"3 leave between filling and audit", {{"G1", 10}}, {{"00001", "7"}}, {{"G1", -3}}, 0, {{"G1", 7}},
         {"G1 7 7 0 0"}},
        {"3 arrive between filling and audit", {{"G1", 10}}, {{"00001", "7"}}, {{"G1", 3}}, 0, {{"G1", 7}},
         {"G1 13 7 -6 -12"}},
        {"a count above the book", {{"G1", 2}, {"G2", 1}}, {{"00001", "6"}, {"00002", "1"}}, {}, 0,
         {{"G1", 6}, {"G2", 1}}, {"G1 2 6 4 8", "G2 1 1 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().exec("DELETE FROM CKCheckDetail");
        Db().exec("DELETE FROM CKCheck");
        Db().exec("DELETE FROM CKCurrStore");
        for (const auto& [goods, qty] : c.held)
            hold(goods, "S1", qty);
        hold("G2", "S2", 9); // another warehouse is never counted
        prompts->clear();
        auto* w = open();
        const QString no = newSheet(w, "S1", c.lines);
        ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
        EXPECT_TRUE(no.contains("PD")) << no.toStdString();
        EXPECT_TRUE(kTimeText.match(w->suidbBeginTime->text()).hasMatch()) << w->suidbBeginTime->text().toStdString();
        for (const auto& [goods, delta] : c.movedAfterFill)
            Db().exec("UPDATE CKCurrStore SET Quantity = Quantity + CAST(? AS numeric), "
                      "Amount = (Quantity + CAST(? AS numeric)) * CostPrice WHERE GoodsNo = ? AND StoreNo = 'S1'",
                      {delta, delta, goods});
        const auto gaps = BooksGaps(Db());
        audit(w, c.method);
        EXPECT_EQ(flag("CKCheck", "CheckFlag", no), 1) << lastShown().toStdString();
        for (const auto& [goods, qty] : c.stockAfter)
            EXPECT_DOUBLE_EQ(stock(goods), qty) << goods.toStdString();
        EXPECT_DOUBLE_EQ(stock("G2", "S2"), 9);
        EXPECT_EQ(storedLines("CKCheckDetail", no), c.stored);
        EXPECT_EQ(BooksGaps(Db()), gaps);
        EXPECT_TRUE(kTimeText.match(w->suidbEndTime->text()).hasMatch()) << w->suidbEndTime->text().toStdString();
        double amount = 0;
        for (const QString& l : c.stored)
            amount += l.section(' ', 4, 4).toDouble();
        EXPECT_DOUBLE_EQ(Db().scalar("SELECT Amount FROM CKCheck WHERE OrderNo = ?", {no}).toDouble(), amount);
        // The un-audit takes back exactly what was posted and clears the end.
        std::map<QString, double> before;
        for (const auto& [goods, qty] : c.stockAfter)
            before[goods] = qty;
        trigger(w, "bUnCheck");
        EXPECT_EQ(flag("CKCheck", "CheckFlag", no), 0);
        for (const QString& l : c.stored)
            EXPECT_DOUBLE_EQ(stock(l.section(' ', 0, 0)), before[l.section(' ', 0, 0)] - l.section(' ', 3, 3).toDouble());
        EXPECT_TRUE(Db().scalar("SELECT EndTime FROM CKCheck WHERE OrderNo = ?", {no}).isNull());
        EXPECT_EQ(BooksGaps(Db()), gaps);
        w->close();
    }
}

TEST_F(StocktakeTest, PostingMatrixOfBothMethods)
{
    hold("G1", "S1", 10);
    hold("G2", "S1", 4);
    const std::vector<PostingBalance> balances = {
        {"stock G1@S1", "SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = 'S1'"},
        {"stock G2@S1", "SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G2' AND StoreNo = 'S1'"},
        {"stock G3@S1", "SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G3' AND StoreNo = 'S1'"},
    };
    for (int method : {0, 1}) {
        auto* w = open();
        ASSERT_FALSE(newSheet(w, "S1", {{"00001", "7"}, {"00003", "2"}}).isEmpty());
        PostingMatrixRow row{method == 0 ? "CKCheck partial" : "CKCheck full", w,
                             method == 0 ? std::map<QString, double>{{"stock G1@S1", -3}, {"stock G3@S1", 2}}
                                         : std::map<QString, double>{{"stock G1@S1", -3}, {"stock G2@S1", -4},
                                                                     {"stock G3@S1", 2}}};
        row.reversible = false;
        row.beforeAudit = [method] { answerMethod(method); };
        // Without the window the count is partial.
        row.windowless = method == 0;
        RunPostingMatrix(*prompts, balances, row);
        // Back to the start for the next method.
        prompts->clear();
        trigger(w, "bUnCheck");
        w->close();
    }
}

// The same goods entered again on a later line: the operator's answer
// decides which line survives and with what count.
TEST_F(StocktakeTest, AGoodsCountedTwice)
{
    hold("G1", "S1", 10);
    struct Case {
        const char* name;
        int answer;         // 0 accumulate, 1 overwrite, -1 cancel
        const char* typed;  // the count typed into the surviving line afterwards ("" none)
        int survivor;       // its line number
        QStringList stored;
    } cases[] = {
        {"accumulate keeps the later line with both counts", 0, "", 2, {"G1 10 7 -3 -6"}},
        {"overwrite keeps the later line and its count", 1, "5", 2, {"G1 10 5 -5 -10"}},
        {"cancel keeps the earlier line", -1, "", 1, {"G1 10 7 -3 -6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = open();
        trigger(w, "bAdd");
        pickStore(w, "S1");
        typeLines(w, {{"00001", "7"}});
        bool asked = false;
        onModal("frmCKCheckOptions", [&](QWidget* d) {
            asked = true;
            EXPECT_EQ(d->windowTitle(), "选择操作方式");
            if (c.answer < 0)
                return (void)clickButton(d, "bCancel");
            clickButton(d, c.answer == 1 ? "rbOption1" : "rbOption0");
            clickButton(d, "bOK");
        });
        typeCell(w->dbgDetail, 1, "GoodsCode", "00001");
        clickRow(w->dbgDetail, 3);
        EXPECT_TRUE(asked);
        if (*c.typed)
            typeCell(w->dbgDetail, 0, "RealQuantity", c.typed);
        EXPECT_EQ(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("SerialNo")).toInt(), c.survivor);
        trigger(w, "bSave");
        const QString no = w->dtsMain->value("OrderNo").toString();
        ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
        EXPECT_EQ(storedLines("CKCheckDetail", no), c.stored);
        // A new sheet's lines are numbered from 1 as they are stored.
        EXPECT_EQ(Db().scalar("SELECT min(SerialNo) FROM CKCheckDetail WHERE OrderNo = ?", {no}).toInt(), 1);
        trigger(w, "bQuit");
    }
}

// A goods entered again is the same goods as the server compares keys: a
// stored line naming 'Gİ' as 'gi' (as a terminal may store it; Qt lowers
// 'İ' otherwise than the server) asks which count to keep, and the later
// line keeps both; 'Gſ' after 'GS' (Qt folds 'ſ' as 's', the server keeps
// them apart) is another goods on a line of its own.
TEST_F(StocktakeTest, AGoodsCountedTwiceIsTheSameGoodsAsTheServerComparesKeys)
{
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) VALUES "
              "('Gİ', 'I01', '开关', '个', 2, 0), ('GS', 'S01', '插座', '个', 2, 0), ('Gſ', 'S02', '插头', '个', 2, 0)");
    hold("Gİ", "S1", 10);
    hold("GS", "S1", 4);
    hold("Gſ", "S1", 6);
    const struct Case {
        const char* what;
        QString storedGoods; // a line stored before the sheet is shown ("" none)
        QList<Line> typed;
        bool asked;
        QStringList stored;
    } cases[] = {
        {"a stored line names the goods in another case", "gi", {{"I01", ""}}, true,
         {"G1 0 3 3 6", "Gİ 10 7 -3 -6"}},
        {"goods Qt folds alike, the server not", "", {{"S01", "3"}, {"S02", "5"}}, false,
         {"GS 4 3 -1 -2", "Gſ 6 5 -1 -2"}},
    };
    bool asked = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* w = open();
        trigger(w, "bAdd");
        pickStore(w, "S1");
        int from = 0;
        if (!c.storedGoods.isEmpty()) {
            typeLines(w, {{"00001", "3"}});
            trigger(w, "bSave");
            const QString no = w->dtsMain->value("OrderNo").toString();
            Db().exec("INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, "
                      "AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount) "
                      "VALUES (?, 2, ?, '个', 1, 7, 10, 7, -3, 2, -6)",
                      {no, c.storedGoods});
            show(w, no);
            trigger(w, "bEdit");
            from = 2;
        }
        // Asked, the clerk keeps both counts; a question not expected is
        // left unanswered and fails the test.
        asked = false;
        if (c.asked)
            onModal("frmCKCheckOptions", [&](QWidget* d) {
                asked = true;
                clickButton(d, "rbOption0");
                clickButton(d, "bOK");
            });
        typeLines(w, c.typed, from);
        clickRow(w->dbgDetail, from + int(c.typed.size()) + 1);
        EXPECT_EQ(asked, c.asked);
        trigger(w, "bSave");
        const QString no = w->dtsMain->value("OrderNo").toString();
        ASSERT_FALSE(w->bSave->isEnabled()) << lastShown().toStdString();
        EXPECT_EQ(storedLines("CKCheckDetail", no), c.stored);
        trigger(w, "bQuit");
    }
}

// A stored sheet naming one goods on two lines, the second in other letters
// (as another workstation or an import may store it): the first line books
// the stock, the second posts its whole count, so the stock ends at the sum
// of both counts; the un-audit takes both back.
TEST_F(StocktakeTest, AGoodsOnTwoStoredLinesEndsAtTheSumOfItsCounts)
{
    hold("G1", "S1", 10);
    hold("G2", "S1", 4);
    auto* w = open();
    const QString no = newSheet(w, "S1", {{"00001", "7"}, {"00002", "3"}});
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    Db().exec("INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, UnitQuantity, AccountQuantity, "
              "RealQuantity, Quantity, CKPrice, CKAmount) VALUES (?, 3, 'g1', '把', 1, 2, 10, 2, -8, 2, -16)",
              {no});
    show(w, no);
    const auto gaps = BooksGaps(Db());
    audit(w, 0);
    EXPECT_EQ(flag("CKCheck", "CheckFlag", no), 1) << lastShown().toStdString();
    EXPECT_EQ(storedLines("CKCheckDetail", no), (QStringList{"G1 10 7 -3 -6", "G2 4 3 -1 -0.5", "g1 0 2 2 4"}));
    EXPECT_DOUBLE_EQ(stock("G1"), 9);
    EXPECT_DOUBLE_EQ(stock("G2"), 3);
    EXPECT_EQ(BooksGaps(Db()), gaps);
    trigger(w, "bUnCheck");
    EXPECT_EQ(flag("CKCheck", "CheckFlag", no), 0);
    EXPECT_DOUBLE_EQ(stock("G1"), 10);
    EXPECT_DOUBLE_EQ(stock("G2"), 4);
    EXPECT_EQ(BooksGaps(Db()), gaps);
}

// The set-based posting of a sheet's lines leaves the stock rows (quantity,
// cost, value) and gives the first refused line just as the general
// posting does line by line over the same lines: both run on the same
// stored sheet, each in a transaction rolled back. The lines hold a goods
// twice (its second line goes below zero), a goods with no stock row yet,
// a key in other letters' case and a line that moves nothing; a stock row's
// value is stale, which every posting of its goods writes anew.
TEST_F(StocktakePostingTest, TheSetBasedPostingLeavesWhatLineByLineDoes)
{
    struct Case {
        const char* name;
        double secondOfG1; // the quantity of G1's second line
        int negIn, inOut;
        const char* refused; // the first refused line as both answer it
    } cases[] = {
        {"in, nothing refused", -5, 1, 0, ""},
        {"in, G1 below zero allowed", -8, 0, 0, "3 g1 -1"},
        {"in, G1 below zero refused", -8, 1, 0, "3 g1 7"},
        {"out, G3 below zero allowed", 5, 0, 1, "2 G3 -5"},
        {"out, G3 below zero refused", 5, 1, 1, "2 G3 0"},
    };
    StocktakePostingTest::stockAndSheetPD9();
    const QString stockRows = "SELECT string_agg(concat_ws(' ', StoreNo, GoodsNo, Quantity, CostPrice, Amount), ', ' "
                              "ORDER BY StoreNo, GoodsNo) FROM CKCurrStore";
    const QString before = Db().scalar(stockRows).toString();
    auto run = [&](const QString& sql, int negIn, int inOut) {
        return postedRolledBack({}, sql, {negIn, inOut}, stockRows);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().exec("DELETE FROM CKCheckDetail");
        Db().exec("INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, "
                  "CKAmount) VALUES ('PD9', 1, 'G1', 10, 7, -3, 2, -6), ('PD9', 2, 'G3', 0, 5, 5, 3, 15), "
                  "('PD9', 3, 'g1', 0, 0, CAST(? AS numeric), 2, 0), ('PD9', 4, 'G2', 4, 4, 0, 0.5, 0)",
                  {c.secondOfG1});
        const QString setBased =
            run("SELECT n, GoodsNo, ReturnQty FROM P_CKStocktakePost('CKCheck', 'PD9', CAST(? AS integer), "
                "CAST(? AS integer))",
                c.negIn, c.inOut);
        const QString lineByLine =
            run("SELECT n, GoodsNo, ReturnQty FROM P_InOutCurrStockMoves('S1', P_CKStocktakeMoves('CKCheck', 'PD9'), "
                "CAST(? AS integer), CAST(? AS integer), false) WHERE ReturnMsg = 1 ORDER BY n LIMIT 1",
                c.negIn, c.inOut);
        EXPECT_EQ(setBased.section(" | ", 0, 0), QString::fromUtf8(c.refused));
        // A refused posting is rolled back by its caller: only its answer
        // counts there; otherwise the rows it leaves must be the same.
        if (c.negIn == 1 && *c.refused) {
            EXPECT_EQ(setBased.section(" | ", 0, 0), lineByLine.section(" | ", 0, 0));
        } else {
            EXPECT_EQ(setBased, lineByLine);
            EXPECT_NE(setBased.section(" | ", 1), before);
        }
    }
    EXPECT_EQ(Db().scalar(stockRows).toString(), before);
}

// A full count's posting (after its book, which adds the goods not counted)
// leaves the stock rows and the sheet's lines and gives the first refused
// line just as the general posting of the same booked lines does: both run
// on the same stored sheet, each in a transaction rolled back. G1 is
// counted twice, its second line in other letters; G3 has no stock row yet;
// G2 is not counted and its row's value is stale; S2 is never touched.
TEST_F(StocktakePostingTest, TheFullCountsPostingLeavesWhatTheGeneralOneDoes)
{
    struct Case {
        const char* name;
        double secondOfG1; // the count on G1's second line
        int negIn;
        const char* refused; // the first refused line as both answer it
    } cases[] = {
        {"nothing refused", -5, 1, ""},
        {"G1 below zero allowed", -8, 0, "3 g1 -1"},
        {"G1 below zero refused", -8, 1, "3 g1 7"},
        {"every count above zero", 2, 1, ""},
    };
    StocktakePostingTest::stockAndSheetPD9();
    const QString rowsLeft =
        "SELECT string_agg(concat_ws(' ', StoreNo, GoodsNo, Quantity, CostPrice, Amount), ', ' ORDER BY StoreNo, GoodsNo) "
        "|| ' / ' || coalesce((SELECT string_agg(concat_ws(' ', SerialNo, GoodsNo, AccountQuantity, RealQuantity, "
        "Quantity, CKAmount), ', ' ORDER BY SerialNo) FROM CKCheckDetail), '') FROM CKCurrStore";
    const QString before = Db().scalar(rowsLeft).toString();
    auto run = [&](const QString& post, int negIn) {
        return postedRolledBack({"SELECT 1 FROM CKCheck WHERE OrderNo = 'PD9' FOR UPDATE",
                                 "SELECT P_CKStocktakeBook('CKCheck', 'PD9', true)"},
                                post, {negIn}, rowsLeft);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().exec("DELETE FROM CKCheckDetail");
        Db().exec("INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, RealQuantity, CKPrice) "
                  "VALUES ('PD9', 1, 'G1', 7, 2), ('PD9', 2, 'G3', 5, 3), ('PD9', 3, 'g1', CAST(? AS numeric), 2)",
                  {c.secondOfG1});
        const QString fullCount =
            run("SELECT n, GoodsNo, ReturnQty FROM P_CKCheckFullCountPost('PD9', CAST(? AS integer))", c.negIn);
        const QString general =
            run("SELECT n, GoodsNo, ReturnQty FROM P_CKStocktakePost('CKCheck', 'PD9', CAST(? AS integer), 0)", c.negIn);
        EXPECT_EQ(fullCount.section(" | ", 0, 0), QString::fromUtf8(c.refused));
        EXPECT_EQ(fullCount, general);
        if (!(c.negIn == 1 && *c.refused))
            EXPECT_NE(fullCount.section(" | ", 1).section(" / ", 0, 0), before.section(" / ", 0, 0));
    }
    EXPECT_EQ(Db().scalar(rowsLeft).toString().section(" / ", 0, 0), before.section(" / ", 0, 0));
}

// A full count finds its warehouse and the goods on its sheet by their
// keys whatever the case they are written in, letters beyond ASCII too: the
// counted goods gets no second line, the other goods of the warehouse join
// counted 0 and its stock ends at the count; another warehouse is untouched.
TEST_F(StocktakePostingTest, AFullCountKnowsKeysBeyondAsciiInAnotherCase)
{
    Db().execScript("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('Ö3', '03', '南仓', 0);"
                    "INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) "
                    "VALUES ('É5', '00005', '电线', '卷', 4, 0)");
    hold("É5", "Ö3", 6);
    hold("G2", "Ö3", 4);
    hold("G1", "S1", 10);
    Db().exec("INSERT INTO CKCheck (OrderNo, OrderDate, Operator, StoreNo, CheckFlag) "
              "VALUES ('PD8', current_date, '系统管理员', 'ö3', 0)");
    Db().exec("INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, RealQuantity, CKPrice) VALUES ('PD8', 1, 'é5', 2, 4)");
    const QString left = postedRolledBack(
        {"SELECT 1 FROM CKCheck WHERE OrderNo = 'PD8' FOR UPDATE", "SELECT P_CKStocktakeBook('CKCheck', 'PD8', true)"},
        "SELECT n, GoodsNo, ReturnQty FROM P_CKCheckFullCountPost('PD8', 1)", {},
        "SELECT (SELECT string_agg(concat_ws(' ', SerialNo, GoodsNo, CAST(AccountQuantity AS float8), "
        "CAST(RealQuantity AS float8), CAST(Quantity AS float8)), ', ' ORDER BY SerialNo) FROM CKCheckDetail) || ' / ' "
        "|| (SELECT string_agg(concat_ws(' ', StoreNo, GoodsNo, CAST(Quantity AS float8)), ', ' "
        "ORDER BY CAST(StoreNo AS text), CAST(GoodsNo AS text)) FROM CKCurrStore)");
    EXPECT_EQ(left, QString::fromUtf8(" | 1 é5 6 2 -4, 2 G2 4 0 -4 / S1 G1 10, Ö3 G2 0, Ö3 É5 2"));
}

// A full count audited while another workstation moves stock of its
// warehouse: the audit waits for that row, books the stock it then finds
// and ends every row at the count; the books change only by that move.
TEST_F(StocktakeTest, AFullCountWaitsForAMoveOfItsWarehouseAndBooksWhatItLeft)
{
    hold("G1", "S1", 10);
    hold("G2", "S1", 4);
    hold("G2", "S2", 9);
    auto* w = open();
    const QString no = newSheet(w, "S1", {{"00001", "7"}});
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    const auto before = BooksGaps(Db());
    OtherSession elsewhere(dbName, [&](Connection& conn) {
        conn.exec("UPDATE CKCurrStore SET Quantity = Quantity + 3, Amount = (Quantity + 3) * CostPrice "
                  "WHERE GoodsNo = 'G2' AND StoreNo = 'S1'");
    });
    prompts->clear();
    audit(w, 1);
    ASSERT_TRUE(elsewhere.release());
    EXPECT_EQ(flag("CKCheck", "CheckFlag", no), 1) << lastShown().toStdString();
    EXPECT_DOUBLE_EQ(stock("G1"), 7);
    EXPECT_DOUBLE_EQ(stock("G2"), 0);
    EXPECT_DOUBLE_EQ(stock("G2", "S2"), 9);
    EXPECT_EQ(storedLines("CKCheckDetail", no), (QStringList{"G1 10 7 -3 -6", "G2 7 0 -7 -3.5"}));
    // Only the move by hand, no document's, is off the books.
    const auto changed = gapsMovedSince(before);
    ASSERT_EQ(changed.size(), 1u) << BooksBreaks(Db()).toStdString();
    EXPECT_EQ(std::abs(changed.begin()->second), 3) << changed.begin()->first.toStdString();
}

TEST_F(StocktakeTest, RefusalsChangeNothing)
{
    hold("G1", "S1", 10);
    hold("G2", "S1", 4);
    auto* w = open();
    // No warehouse, then no line.
    EXPECT_TRUE(newSheet(w, "", {}).isEmpty());
    EXPECT_EQ(lastShown(), "盘点仓库不能为空！");
    pickStore(w, "S1");
    trigger(w, "bSave");
    EXPECT_EQ(lastShown(), "单据明细不能为空！ ");
    trigger(w, "bCancel");

    // A goods typed before the warehouse keeps the fill's defaults.
    prompts->clear();
    trigger(w, "bAdd");
    typeCell(w->dbgDetail, 0, "GoodsCode", "00001");
    EXPECT_EQ(prompts->texts(), QStringList{"请选择盘点仓库！"});
    trigger(w, "bCancel");

    // A cancelled method dialog ends the audit before anything is written.
    const QString no = newSheet(w, "S1", {{"00001", "7"}});
    ASSERT_FALSE(no.isEmpty());
    const QString begin = Db().scalar("SELECT BeginTime FROM CKCheck WHERE OrderNo = ?", {no}).toString();
    audit(w, -1);
    EXPECT_EQ(flag("CKCheck", "CheckFlag", no), 0);
    EXPECT_EQ(Db().scalar("SELECT BeginTime FROM CKCheck WHERE OrderNo = ?", {no}).toString(), begin);
    EXPECT_EQ(stock("G1"), 10);

    // A refused posting leaves neither the added lines nor new times: a
    // count below zero where negative stock is refused.
    show(w, no);
    trigger(w, "bEdit");
    typeCell(w->dbgDetail, 0, "RealQuantity", "-1");
    trigger(w, "bSave");
    const QString saved = Db().scalar("SELECT BeginTime FROM CKCheck WHERE OrderNo = ?", {no}).toString();
    prompts->clear();
    audit(w, 1);
    EXPECT_EQ(flag("CKCheck", "CheckFlag", no), 0);
    EXPECT_TRUE(lastShown().contains("扳手")) << lastShown().toStdString();
    EXPECT_EQ(storedLines("CKCheckDetail", no), QStringList{"G1 10 -1 -11 -22"});
    EXPECT_EQ(Db().scalar("SELECT BeginTime FROM CKCheck WHERE OrderNo = ?", {no}).toString(), saved);
    EXPECT_TRUE(Db().scalar("SELECT EndTime FROM CKCheck WHERE OrderNo = ?", {no}).isNull());
    EXPECT_EQ(stock("G1"), 10);
    EXPECT_EQ(stock("G2"), 4);

    // Two workstations audit the same sheet: another session audits it
    // while this one waits on the sheet's row; this audit is then refused
    // and the count is posted once.
    trigger(w, "bEdit");
    typeCell(w->dbgDetail, 0, "RealQuantity", "8");
    trigger(w, "bSave");
    OtherSession elsewhere(dbName, [&](Connection& conn) {
        conn.exec("SELECT 1 FROM CKCheck WHERE OrderNo = ? FOR UPDATE", {no});
        conn.exec("SELECT P_CKStocktakeBook('CKCheck', CAST(? AS citext))", {no});
        conn.exec("UPDATE CKCurrStore c SET Quantity = c.Quantity + d.Quantity FROM CKCheckDetail d "
                  "WHERE d.OrderNo = ? AND c.StoreNo = 'S1' AND c.GoodsNo = d.GoodsNo",
                  {no});
        conn.exec("UPDATE CKCheck SET CheckFlag = 1, CheckMan = '王五' WHERE OrderNo = ?", {no});
    });
    prompts->clear();
    audit(w, 0);
    elsewhere.release();
    EXPECT_EQ(lastShown(), "该单已审核，不能再次审核。");
    EXPECT_EQ(stock("G1"), 8);
    // A stocktake has no red reversal in its menu.
    EXPECT_FALSE(w->bRed->isVisible());
}

TEST_F(StocktakeTest, TheEnglishBuildsTexts)
{
    Build::setEnglish(true);
    auto* w = open();
    EXPECT_EQ(w->windowTitle(), "Cehck Bill(first method)");
    trigger(w, "bAdd");
    trigger(w, "bSave");
    EXPECT_EQ(lastShown(), "Check-Warehouse can not be empty! ");
    TfrmCheckMethod method;
    EXPECT_EQ(method.windowTitle(), "How To Count The Stock");
    EXPECT_EQ(method.rgrpCheckOptions->title(), "Choose A way to count your stock");
    EXPECT_EQ(method.rbOption1->text(), "Complete stock count (inventory not counted will be reset)");
    TfrmCKCheckOptions options;
    EXPECT_EQ(options.windowTitle(), "选择操作方式");
    EXPECT_EQ(options.rbOption0->text(), "累加原来的盘点数量");
    std::unique_ptr<QWidget> picker(WindowCatalogue::create("frmSelectCKCheck"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->windowTitle(), "选择盘点单(方法1)");
}

// The value of a stocktake's differences is at cost: a clerk without the
// cost right sees it masked in the header, the picker and the default print
// template of both methods; the administrator sees the figure.
TEST_F(StocktakeTest, TheDifferencesValueIsMaskedWithoutTheCostRight)
{
    Db().execScript(R"(
        INSERT INTO CKCheck (OrderNo, OrderDate, StoreNo, Amount, CheckFlag) VALUES ('PD01', localtimestamp(0), 'S1', -4, 0);
        INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount)
            VALUES ('PD01', 1, 'G1', 5, 3, -2, 2, -4);
        INSERT INTO CKWholeCheck (OrderNo, OrderDate, StoreNo, Amount, CheckFlag) VALUES ('QP01', localtimestamp(0), 'S1', -4, 0);
        INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice, CKAmount)
            VALUES ('QP01', 1, 'G1', 5, 3, -2, 2, -4);
        INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('103', 'clerk', '王五', 0);
        INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo)
        SELECT '103', ModuleId, r FROM XTModule, generate_series(1, 9) r WHERE ModuleNo IN ('frmCKCheck', 'frmCKAllCheck');
    )");
    const struct {
        const char *form, *picker, *number;
    } windows[] = {{"frmCKCheck", "frmSelectCKCheck", "PD01"}, {"frmCKAllCheck", "frmSelectCKAllCheck", "QP01"}};
    Ctx.PrintPrivew = true;
    for (const bool clerk : {false, true}) {
        if (clerk) {
            Ctx.CurUserNo = "103";
            Ctx.CurUserCode = "clerk";
            Ctx.CurUserName = "王五";
        }
        const QString value = clerk ? "******" : "-4.00";
        for (const auto& k : windows) {
            SCOPED_TRACE(std::string(k.form) + (clerk ? " clerk" : " administrator"));
            Ctx.OpenOrderNo = k.number;
            auto* w = static_cast<TfrmRootStockOrder*>(WindowCatalogue::create(k.form));
            w->showInMdi(&area);
            ASSERT_EQ(w->dtsMain->value("OrderNo").toString(), k.number);
            const Field& amount = w->dtsMain->fieldByName("Amount");
            EXPECT_EQ(amount.displayText(amount.value()), clerk ? "******" : "-4");
            const QString report = Db().scalar("SELECT ReportNo FROM XTReport WHERE ModuleNo = ? AND IsDefault = 1",
                                               {QString::fromLatin1(k.form)})
                                       .toString();
            ASSERT_FALSE(report.isEmpty());
            const QStringList shown = PrintedTexts(w->suitbPrint, "Pm" + report);
            EXPECT_TRUE(shown.contains("金额：" + value)) << shown.join('|').toStdString();
            QString listed;
            onModal(k.picker, [&](QWidget* p) {
                auto* picker = static_cast<TfrmRootSelectOrder*>(p);
                ASSERT_EQ(picker->dtsMain->recordCount(), 1);
                const int col = picker->dbgMain->findColumn("Amount");
                ASSERT_GE(col, 0);
                listed = picker->dbgMain->model()->index(0, col).data().toString();
                clickButton(picker, "suiButton6");
            });
            trigger(w, "bQuery");
            EXPECT_EQ(listed, value);
            w->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

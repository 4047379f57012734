// Whole-store stocktaking: the whole check takes the warehouse's goods,
// count sheets are summed into it (missed and extra goods confirmed in the
// check dialog), and its audit leaves the stock equal to the counts.
#include "tests/stock/warehouse/StocktakeTest.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingMatrix.h"
#include "tests/support/PostingTable.h"
#include "tests/support/TestServer.h"
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>

namespace {
struct Shown {
    QString store, missed, extra;
    bool confirmRequested = false;
};
// Answers the check dialog (OK or cancel) and keeps what it showed.
void answerCheck(Shown& shown, bool ok)
{
    onModal("frmAllCheckMsg", [&shown, ok](QWidget* d) {
        auto* m = qobject_cast<TfrmAllCheckMsg*>(d);
        ASSERT_NE(m, nullptr);
        // The memos show the entries line by line.
        const auto lines = [](QPlainTextEdit* e) { return e->toPlainText().remove(QLatin1Char('\r')).trimmed(); };
        shown = {m->lblStoreName->text(), lines(m->suiMemo1), lines(m->suiMemo2), m->Label3->isVisible()};
        clickButton(d, ok ? "bOK" : "bCancel");
    });
}
// Audits the check; whether it asked to confirm missed or extra goods (the
// question is answered OK whenever it comes).
bool auditAsks(TfrmCKAllCheck* check)
{
    bool asked = false;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&asked] {
        QWidget* d = QApplication::activeModalWidget();
        if (d && d->objectName() == QLatin1String("frmAllCheckMsg")) {
            asked = true;
            clickButton(d, "bOK");
        }
    });
    answer.start();
    trigger(check, "bCheck");
    return asked;
}
// An audited count sheet (LR1) of the whole check no in S1 counting goods
// prefix || i, i from 1 to 2100, at counted (an expression of i).
void auditedSheetCounting(const QString& no, const QString& prefix, const QString& counted)
{
    Db().exec("INSERT INTO CKSaveCheck (OrderNo, OrderDate, WholeOrderNo, StoreNo, CheckFlag) VALUES ('LR1', now(), ?, 'S1', 1)",
              {no});
    Db().exec(QString("INSERT INTO CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) "
                      "SELECT 'LR1', i, %1 || i, %2 FROM generate_series(1, 2100) i")
                  .arg(QuotedStr(prefix), counted));
}

// A whole check's lines as stored and as the window shows them: place,
// goods, book quantity and price.
QString storedWholeLines(const QString& no)
{
    return Db().scalar("SELECT string_agg(SerialNo || ':' || GoodsNo || ':' || AccountQuantity::float8 || ':' "
                       "|| CKPrice::float8, ',' ORDER BY SerialNo) FROM CKWholeCheckDetail WHERE OrderNo = ?",
                       {no})
        .toString();
}

QString shownWholeLines(TfrmCKAllCheck* check)
{
    QStringList out;
    DataSet& d = *check->dtsDetail;
    for (int r = 0; r < d.recordCount(); ++r)
        if (!d.valueAt(r, d.fieldIndex("GoodsNo")).isNull())
            out << d.valueAt(r, d.fieldIndex("SerialNo")).toString() + ":" + d.valueAt(r, d.fieldIndex("GoodsNo")).toString()
                       + ":" + QString::number(d.valueAt(r, d.fieldIndex("AccountQuantity")).toDouble(), 'g', 17) + ":"
                       + QString::number(d.valueAt(r, d.fieldIndex("CKPrice")).toDouble(), 'g', 17);
    return out.join(',');
}

// Another workstation gives the check's line of goods a memo ("别处");
// then the window edits the check's memo to typed and saves.
void otherChangesALineThenSave(TfrmCKAllCheck* check, const QString& dbName, const QString& no, const QString& goods,
                               const QString& typed)
{
    {
        Connection other("other");
        ASSERT_TRUE(other.open(testserver::params(dbName)));
        other.exec("UPDATE CKWholeCheckDetail SET Memo = '别处' WHERE OrderNo = ? AND GoodsNo = ?", {no, goods});
    }
    trigger(check, "bEdit");
    typeAndEnter(check->suidbMemo, typed);
    trigger(check, "bSave");
}
} // namespace

TEST_F(StocktakeTest, WholeCheckSumsTheAuditedSheetsOfItsWarehouseAndPostsTheCounts)
{
    hold("G1", "S1", 10);
    hold("G2", "S1", 4);
    hold("G2", "S2", 9);
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    EXPECT_FALSE(no.contains("PD")) << no.toStdString();
    EXPECT_EQ(storedLines("CKWholeCheckDetail", no), QStringList({"G1 10 0 0 0", "G2 4 0 0 0"}));

    const QString first = newCountSheet(no, {{"00001", "3"}}, true);
    ASSERT_FALSE(first.isEmpty()) << lastShown().toStdString();
    EXPECT_EQ(Db().scalar("SELECT StoreNo FROM CKSaveCheck WHERE OrderNo = ?", {first}).toString(), "S1");
    ASSERT_FALSE(newCountSheet(no, {{"00001", "4"}, {"00003", "2"}}, true).isEmpty());
    // A sheet of another warehouse naming the check is not summed.
    Db().execScript(R"(
        INSERT INTO CKSaveCheck (OrderNo, OrderDate, WholeOrderNo, StoreNo, CheckFlag) VALUES ('X1', now(), ')" +
                    no + R"(', 'S2', 1);
        INSERT INTO CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES ('X1', 1, 'G1', 50);
    )");
    // Three leave after the check was started: the stock still ends at the count.
    Db().exec("UPDATE CKCurrStore SET Quantity = Quantity - 3, Amount = (Quantity - 3) * CostPrice WHERE GoodsNo = 'G1' AND StoreNo = 'S1'");
    const auto gaps = BooksGaps(Db());

    Shown shown;
    answerCheck(shown, true);
    trigger(check, "bCheck");
    EXPECT_EQ(flag("CKWholeCheck", "CheckFlag", no), 1) << lastShown().toStdString();
    EXPECT_EQ(shown.store, "总仓");
    EXPECT_EQ(shown.missed, "2     螺丝钉");
    EXPECT_EQ(shown.extra, "3     灯泡");
    EXPECT_TRUE(shown.confirmRequested);
    EXPECT_DOUBLE_EQ(stock("G1"), 7);
    EXPECT_DOUBLE_EQ(stock("G2"), 0);
    EXPECT_DOUBLE_EQ(stock("G3"), 2);
    EXPECT_DOUBLE_EQ(stock("G2", "S2"), 9);
    EXPECT_EQ(storedLines("CKWholeCheckDetail", no), QStringList({"G1 7 7 0 0", "G2 4 0 -4 -2", "G3 0 2 2 6"}));
    EXPECT_EQ(BooksGaps(Db()), gaps);
    EXPECT_FALSE(check->suibtDistrCheck->isEnabled());

    // The un-audit takes the differences back; the sheets stay as they were.
    trigger(check, "bUnCheck");
    EXPECT_EQ(flag("CKWholeCheck", "CheckFlag", no), 0);
    EXPECT_DOUBLE_EQ(stock("G1"), 7);
    EXPECT_DOUBLE_EQ(stock("G2"), 4);
    EXPECT_DOUBLE_EQ(stock("G3"), 0);
    EXPECT_EQ(BooksGaps(Db()), gaps);
}

// Another workstation moves stock of the check's warehouse while the audit
// runs: the audit waits for its row, books the stock it then finds, ends
// every row at its count, and the books change only by that move.
TEST_F(StocktakeTest, AWholeCheckAuditWaitsForAMoveOfItsWarehouseAndBooksWhatItLeft)
{
    hold("G1", "S1", 10);
    hold("G2", "S1", 4);
    hold("G2", "S2", 9);
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    ASSERT_FALSE(newCountSheet(no, {{"00001", "7"}}, true).isEmpty()) << lastShown().toStdString();
    const auto before = BooksGaps(Db());
    OtherSession elsewhere(dbName, [&](Connection& conn) {
        conn.exec("UPDATE CKCurrStore SET Quantity = Quantity + 3, Amount = (Quantity + 3) * CostPrice "
                  "WHERE GoodsNo = 'G2' AND StoreNo = 'S1'");
    });
    Shown shown;
    answerCheck(shown, true);
    trigger(check, "bCheck");
    ASSERT_TRUE(elsewhere.release());
    EXPECT_EQ(flag("CKWholeCheck", "CheckFlag", no), 1) << lastShown().toStdString();
    EXPECT_DOUBLE_EQ(stock("G1"), 7);
    EXPECT_DOUBLE_EQ(stock("G2"), 0);
    EXPECT_DOUBLE_EQ(stock("G2", "S2"), 9);
    EXPECT_EQ(storedLines("CKWholeCheckDetail", no), QStringList({"G1 10 7 -3 -6", "G2 7 0 -7 -3.5"}));
    // Only the move by hand, no document's, is off the books.
    const auto changed = gapsMovedSince(before);
    ASSERT_EQ(changed.size(), 1u) << BooksBreaks(Db()).toStdString();
    EXPECT_EQ(std::abs(changed.begin()->second), 3) << changed.begin()->first.toStdString();
}

// The same move while an audit that asks nothing (every line counted) runs:
// its posting waits for the row itself, then sets the row to its count. It
// once booked the moved stock on the line and left the row as the move had
// it, out of step with every document.
TEST_F(StocktakeTest, AWholeCheckAuditAskingNothingWaitsForAMoveAndSetsTheCount)
{
    hold("G1", "S1", 10);
    hold("G2", "S1", 4);
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    ASSERT_FALSE(newCountSheet(no, {{"00001", "7"}, {"00002", "2"}}, true).isEmpty()) << lastShown().toStdString();
    const auto before = BooksGaps(Db());
    OtherSession elsewhere(dbName, [&](Connection& conn) {
        conn.exec("UPDATE CKCurrStore SET Quantity = Quantity + 3, Amount = (Quantity + 3) * CostPrice "
                  "WHERE GoodsNo = 'G2' AND StoreNo = 'S1'");
    });
    EXPECT_FALSE(auditAsks(check));
    ASSERT_TRUE(elsewhere.release());
    EXPECT_EQ(flag("CKWholeCheck", "CheckFlag", no), 1) << lastShown().toStdString();
    EXPECT_DOUBLE_EQ(stock("G1"), 7);
    EXPECT_DOUBLE_EQ(stock("G2"), 2);
    EXPECT_EQ(storedLines("CKWholeCheckDetail", no), QStringList({"G1 10 7 -3 -6", "G2 7 2 -5 -2.5"}));
    const auto changed = gapsMovedSince(before);
    ASSERT_EQ(changed.size(), 1u) << BooksBreaks(Db()).toStdString();
    EXPECT_EQ(std::abs(changed.begin()->second), 3) << changed.begin()->first.toStdString();
}

// A whole check of more lines than an operation reads with its commit:
// after each audit and un-audit the window shows exactly the stored lines,
// whether the operation rewrote them (the first audit, an audit after stock
// moved) or left them as they were (the un-audit, the audit again).
TEST_F(StocktakeTest, AWholeCheckOfManyLinesShowsItsStoredLinesAfterEachOperation)
{
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag)
        SELECT 'M' || i, 'M' || lpad(i::text, 5, '0'), '货' || i, '个', 1, 0 FROM generate_series(1, 2100) i;
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT 'S1', 'M' || i, 10, 1, 10 FROM generate_series(1, 2100) i;
    )");
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    // Every goods counted, one short of the book; the count sheet as audited.
    Db().execScript(R"(
        INSERT INTO CKSaveCheck (OrderNo, OrderDate, WholeOrderNo, StoreNo, CheckFlag) VALUES ('LR1', now(), ')" +
                    no + R"(', 'S1', 1);
        INSERT INTO CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity)
        SELECT 'LR1', i, 'M' || i, 9 FROM generate_series(1, 2100) i;
    )");
    const auto shown = [check] {
        QStringList out;
        DataSet& d = *check->dtsDetail;
        const QStringList columns{"SerialNo", "GoodsNo", "AccountQuantity", "RealQuantity", "Quantity", "CKAmount"};
        for (int r = 0; r < d.recordCount(); ++r) {
            QStringList row;
            for (const QString& c : columns)
                row << QString::number(d.valueAt(r, d.fieldIndex(c)).toDouble());
            row[1] = d.valueAt(r, d.fieldIndex("GoodsNo")).toString();
            out << row.join(' ');
        }
        return out;
    };
    const auto stored = [&] {
        QStringList out;
        DbResult r = Db().select("SELECT concat_ws(' ', SerialNo, GoodsNo, CAST(AccountQuantity AS float8), "
                                 "CAST(RealQuantity AS float8), CAST(Quantity AS float8), CAST(CKAmount AS float8)) "
                                 "FROM CKWholeCheckDetail WHERE OrderNo = ? ORDER BY SerialNo",
                                 {no});
        while (r.next())
            out << r.value(0).toString();
        return out;
    };
    struct Case {
        const char* what;
        const char* action;
        const char* before; // stock moved elsewhere first
        int flag;
    } cases[] = {
        {"the first audit, writing the counts", "bCheck", nullptr, 1},
        {"the un-audit, leaving the lines", "bUnCheck", nullptr, 0},
        {"the audit again, leaving the lines", "bCheck", nullptr, 1},
        {"the un-audit again", "bUnCheck", nullptr, 0},
        {"an audit after stock moved, booking it", "bCheck",
         "UPDATE CKCurrStore SET Quantity = 12, Amount = 12 WHERE StoreNo = 'S1' AND GoodsNo = 'M7'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            Db().exec(c.before);
        trigger(check, c.action);
        ASSERT_EQ(flag("CKWholeCheck", "CheckFlag", no), c.flag) << lastShown().toStdString();
        const QStringList lines = stored();
        ASSERT_EQ(lines.size(), 2100);
        EXPECT_EQ(shown(), lines);
    }
    EXPECT_EQ(stored()[6], "7 M7 12 9 -3 -3");
    EXPECT_DOUBLE_EQ(stock("M7"), 9);
    screenShot(check, "whole_check_many_lines_audited");
}

// A whole check of more lines than an operation reads with its commit,
// whose goods show their own columns: after each audit (rewriting the
// lines, adding a goods counted in excess, with the lines sorted by a title
// click first) and each un-audit, the window shows in every cell, total and
// header field what a fresh open of the check shows. Lines the audit only
// rewrote are read back without their goods.
TEST_F(StocktakeTest, AnAuditedWholeCheckShowsWhatAFreshOpenShows)
{
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BarCode, Model, BaseUnit, BigUnit, BigUnitQty, ProduceArea,
                             CostPrice, StopFlag)
        SELECT 'M' || i, 'M' || lpad(i::text, 5, '0'), '货' || i, '69' || i, CASE WHEN i % 3 = 0 THEN 'Ⅱ型' END, '个',
               CASE WHEN i % 2 = 0 THEN '箱' END, CASE WHEN i % 2 = 0 THEN 12 END, '产地' || (i % 7), 1 + i % 5 * 0.25, 0
        FROM generate_series(1, 2100) i;
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount)
        SELECT 'S1', 'M' || i, 10 + i % 4, 1 + i % 5 * 0.25, (10 + i % 4) * (1 + i % 5 * 0.25) FROM generate_series(1, 2100) i;
    )");
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    // Every goods counted; some lines with a memo of their own.
    auditedSheetCounting(no, "M", "9 + i % 3");
    Db().exec("UPDATE CKWholeCheckDetail SET Memo = '复核' || SerialNo WHERE OrderNo = ? AND SerialNo % 50 = 0", {no});
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) "
              "VALUES ('X1', 'X0001', '多出', '只', 2, 0)");
    const auto sameAsFresh = [&] {
        auto* fresh = open<TfrmCKAllCheck>();
        show(fresh, no);
        DataSet &a = *check->dtsDetail, &b = *fresh->dtsDetail;
        ASSERT_EQ(a.fieldNames(), b.fieldNames());
        ASSERT_EQ(a.recordCount(), b.recordCount());
        int differing = 0;
        for (int r = 0; r < a.recordCount(); ++r)
            for (int f = 0; f < a.fieldCount(); ++f)
                if (a.valueAt(r, f) != b.valueAt(r, f) || a.valueAt(r, f).typeId() != b.valueAt(r, f).typeId()
                    || a.rowStatus(r) != b.rowStatus(r))
                    if (++differing <= 5)
                        ADD_FAILURE() << "line " << r + 1 << " " << a.field(f).name().toStdString() << ": "
                                      << a.valueAt(r, f).toString().toStdString() << " shown, "
                                      << b.valueAt(r, f).toString().toStdString() << " opened";
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(check->dbgDetail->visibleTitles(), fresh->dbgDetail->visibleTitles());
        EXPECT_TRUE(check->dbgDetail->visibleRows() == fresh->dbgDetail->visibleRows());
        for (int c = 0; c < fresh->dbgDetail->columnCount(); ++c)
            EXPECT_EQ(check->dbgDetail->footerValue(c), fresh->dbgDetail->footerValue(c)) << c;
        EXPECT_EQ(a.recNo(), b.recNo());
        for (int f = 0; f < fresh->dtsMain->fieldCount(); ++f)
            EXPECT_EQ(check->dtsMain->value(fresh->dtsMain->field(f).name()), fresh->dtsMain->valueAt(0, f))
                << fresh->dtsMain->field(f).name().toStdString();
        trigger(fresh, "bQuit");
    };
    // The statements the window sent after the operation's commit that read
    // its lines with their goods, and from their own table alone.
    const auto linesReadAfter = [&](const char* action, bool asks) {
        Db().execScript("SET log_min_duration_statement = 0");
        const ServerLog log;
        if (asks)
            EXPECT_TRUE(auditAsks(check));
        else
            trigger(check, action);
        Db().execScript("RESET log_min_duration_statement");
        const QString session = QString("[%1]").arg(Db().backendPid());
        static const QRegularExpression ran("  (?:statement|execute [^:]+): (.*)$");
        QStringList after;
        for (const QString& line : log.lines())
            if (const QRegularExpressionMatch m = ran.match(line); m.hasMatch() && line.contains(session)
                                                                   && (m.captured(1) == "COMMIT" || !after.isEmpty()))
                after << m.captured(1);
        const auto count = [&](const char* pattern) {
            return after.filter(QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption)).size();
        };
        return std::pair{count("from CKWholeCheckDetail a left join JBGoods"),
                         count("select a\\.\\* from CKWholeCheckDetail a where")};
    };
    struct Case {
        const char* what;
        const char* action;
        std::function<void()> before;
        bool asks;              // a goods counted in excess: the audit asks
        int withGoods, ownOnly; // reads after the commit (-1: either)
        int flag;
    } cases[] = {
        {"the first audit, writing the counts", "bCheck", {}, false, 0, 1, 1},
        {"the un-audit, leaving the lines", "bUnCheck", {}, false, 0, 0, 0},
        {"an audit after stock moved, booking it", "bCheck",
         [] { Db().exec("UPDATE CKCurrStore SET Quantity = 30, Amount = 45 WHERE StoreNo = 'S1' AND GoodsNo = 'M7'"); },
         false, 0, 1, 1},
        {"the un-audit again", "bUnCheck", {}, false, 0, 0, 0},
        {"an audit with the lines sorted by goods name", "bCheck",
         [&] {
             Db().exec("UPDATE CKCurrStore SET Quantity = 31, Amount = 46.5 WHERE StoreNo = 'S1' AND GoodsNo = 'M7'");
             clickTitle(check->dbgDetail->horizontalHeader(), check->dbgDetail->findColumn("GoodsName"));
         },
         false, -1, -1, 1},
        {"the un-audit after the sorted audit", "bUnCheck", {}, false, -1, -1, 0},
        {"an audit adding a goods counted in excess", "bCheck",
         [&] { ASSERT_FALSE(newCountSheet(no, {{"X0001", "4"}}, true).isEmpty()) << lastShown().toStdString(); }, true,
         1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before)
            c.before();
        const auto [withGoods, ownOnly] = linesReadAfter(c.action, c.asks);
        ASSERT_EQ(flag("CKWholeCheck", "CheckFlag", no), c.flag) << lastShown().toStdString();
        if (c.withGoods >= 0)
            EXPECT_EQ(withGoods, c.withGoods);
        if (c.ownOnly >= 0)
            EXPECT_EQ(ownOnly, c.ownOnly);
        sameAsFresh();
    }
    EXPECT_EQ(check->dtsDetail->recordCount(), 2101);
    screenShot(check, "whole_check_audited_as_opened");
    EXPECT_DOUBLE_EQ(stock("M7"), 9 + 7 % 3);
    EXPECT_DOUBLE_EQ(stock("X1"), 4);
}

// After an audit that rewrote its lines the window keeps the copy it
// shows: the un-audit posts on it without reading it again, and once
// another workstation changed a line, the next save is refused and the
// other's change stays; opened again, the save goes through on top of it.
TEST_F(StocktakeTest, AWholeChecksCopyAfterItsAuditCatchesALaterChange)
{
    Db().execScript("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) "
                    "SELECT 'L' || g, 'L' || lpad(g::text, 5, '0'), '长' || g, '个', 1, 0 FROM generate_series(1, 2100) g;"
                    "INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) "
                    "SELECT 'S1', 'L' || g, 5, 1, 5 FROM generate_series(1, 2100) g;");
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    auditedSheetCounting(no, "L", "4");
    trigger(check, "bCheck");
    ASSERT_EQ(flag("CKWholeCheck", "CheckFlag", no), 1) << lastShown().toStdString();
    EXPECT_DOUBLE_EQ(stock("L5"), 4);
    Db().execScript("SET log_min_duration_statement = 0");
    QStringList unAudit;
    {
        const ServerLog log;
        trigger(check, "bUnCheck");
        Db().execScript("RESET log_min_duration_statement");
        const QString session = QString("[%1]").arg(Db().backendPid());
        for (const QString& line : log.lines())
            if (line.contains(session) && line.contains(QRegularExpression("  (statement|execute [^:]+): .*CKWholeCheckDetail a")))
                unAudit << line;
    }
    ASSERT_EQ(flag("CKWholeCheck", "CheckFlag", no), 0) << lastShown().toStdString();
    EXPECT_EQ(unAudit, QStringList()) << "the lines are read again";

    otherChangesALineThenSave(check, dbName, no, "L5", "复盘");
    EXPECT_EQ(lastShown(), "该单据已被其他用户修改，请重新打开后再保存！");
    EXPECT_TRUE(check->bSave->isEnabled()) << "the window keeps what was typed";
    EXPECT_NE(Db().scalar("SELECT Memo FROM CKWholeCheck WHERE OrderNo = ?", {no}).toString(), "复盘");
    const auto lineMemo = [&] {
        return Db().scalar("SELECT Memo FROM CKWholeCheckDetail WHERE OrderNo = ? AND GoodsNo = 'L5'", {no}).toString();
    };
    EXPECT_EQ(lineMemo(), "别处");
    trigger(check, "bCancel");
    trigger(check, "bEdit");
    typeAndEnter(check->suidbMemo, "复盘");
    trigger(check, "bSave");
    EXPECT_FALSE(check->bSave->isEnabled()) << lastShown().toStdString();
    EXPECT_EQ(Db().scalar("SELECT Memo FROM CKWholeCheck WHERE OrderNo = ?", {no}).toString(), "复盘");
    EXPECT_EQ(lineMemo(), "别处");
}

// A whole check its count sheets name is edited and saved as any other: its
// header row stays (updated in place), its lines are replaced (one taken
// out), the sheets still name it. Deleting it is refused in words naming the sheets, in
// either build, and the check stays.
TEST_F(StocktakeTest, AWholeCheckNamedByCountSheetsIsSavedAgainButNotDeleted)
{
    hold("G1", "S1", 10);
    hold("G2", "S1", 4);
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    const QString sheet = newCountSheet(no, {{"00001", "3"}}, false);
    ASSERT_FALSE(sheet.isEmpty()) << lastShown().toStdString();

    show(check, no);
    trigger(check, "bEdit");
    typeAndEnter(check->suidbMemo, "复盘");
    clickCell(check->dbgDetail, 1, "GoodsCode");
    trigger(check, "bDeleteLine");
    prompts->clear();
    trigger(check, "bSave");
    EXPECT_FALSE(check->bSave->isEnabled()) << lastShown().toStdString();
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
    EXPECT_EQ(Db().scalar("SELECT Memo FROM CKWholeCheck WHERE OrderNo = ?", {no}).toString(), "复盘");
    EXPECT_EQ(storedLines("CKWholeCheckDetail", no), QStringList({"G1 10 0 0 0"}));
    EXPECT_EQ(Db().scalar("SELECT WholeOrderNo FROM CKSaveCheck WHERE OrderNo = ?", {sheet}).toString(), no);

    const struct {
        bool english;
        QString refusal;
    } builds[] = {{false, "删除单据失败！，原因：该单据已被盘点数录入单(方法二)《" + sheet + "》引用，不能删除！"},
                  {true, "Deleting bill has failed!The reason:The bill is drawn on by the Input Quantity Bill( sencond "
                         "method) 《" + sheet + "》, it can not be deleted!"}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.refusal.toStdString());
        Build::setEnglish(b.english);
        prompts->clear();
        prompts->answer(prompt::Answer::Yes);
        trigger(check, "bDeleteOrder");
        EXPECT_EQ(lastShown(), b.refusal);
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKWholeCheck WHERE OrderNo = ?", {no}).toInt(), 1);
        EXPECT_EQ(storedLines("CKWholeCheckDetail", no).size(), 1);
        EXPECT_EQ(check->dtsMain->value("OrderNo").toString(), no);
    }
}

// "开始盘点" again replaces the lines: one per stock row as it is now,
// numbered from 1 in goods-code order, the first shown; the save stores
// exactly those.
TEST_F(StocktakeTest, WholeCheckFilledAgainHoldsTheStockAsItIsNow)
{
    hold("G2", "S1", 4);
    hold("G3", "S1", 2);
    auto* check = open<TfrmCKAllCheck>();
    trigger(check, "bAdd");
    pickStore(check, "S1");
    clickButton(check, "suibtCreateGoods");
    ASSERT_EQ(check->dtsDetail->recordCount(), 2);
    hold("G1", "S1", 10);
    hold("G3", "S1", 5);
    clickButton(check, "suibtCreateGoods");
    ASSERT_EQ(check->dtsDetail->recordCount(), 3);
    EXPECT_EQ(check->dtsDetail->recNo(), 0);
    EXPECT_EQ(check->dtsDetail->value("GoodsNo").toString(), "G1");
    trigger(check, "bSave");
    ASSERT_FALSE(check->bSave->isEnabled()) << lastShown().toStdString();
    const QString no = check->dtsMain->value("OrderNo").toString();
    EXPECT_EQ(Db().scalar("SELECT string_agg(SerialNo || ':' || GoodsNo || ':' || AccountQuantity::float8, ',' "
                          "ORDER BY SerialNo) FROM CKWholeCheckDetail WHERE OrderNo = ?",
                          {no})
                  .toString(),
              "1:G1:10,2:G2:4,3:G3:5");
}

// The save of a new check as its fill left it stores the lines of its
// warehouse's stock on the server: what moved after the fill is what the
// check stores and shows once saved. Lines filled from a warehouse other
// than the one chosen at the save are stored as the window shows them.
TEST_F(StocktakeTest, AFilledWholeCheckIsSavedFromItsWarehousesStock)
{
    hold("G1", "S1", 10);
    hold("G2", "S1", 4);
    hold("G3", "S2", 7);
    auto* check = open<TfrmCKAllCheck>();
    const auto stored = [](const QString& no) {
        return Db().scalar("SELECT string_agg(SerialNo || ':' || GoodsNo || ':' || AccountQuantity::float8 || ':' "
                           "|| coalesce(RealQuantity::text, '-') || ':' || Quantity::float8 || ':' || CKPrice::float8 "
                           "|| ':' || coalesce(CKAmount::text, '-'), ',' ORDER BY SerialNo) "
                           "FROM CKWholeCheckDetail WHERE OrderNo = ?",
                           {no})
            .toString();
    };
    trigger(check, "bAdd");
    pickStore(check, "S1");
    clickButton(check, "suibtCreateGoods");
    ASSERT_EQ(check->dtsDetail->recordCount(), 2);
    hold("G2", "S1", 6);
    trigger(check, "bSave");
    ASSERT_FALSE(check->bSave->isEnabled()) << lastShown().toStdString();
    const QString no = check->dtsMain->value("OrderNo").toString();
    EXPECT_EQ(stored(no), "1:G1:10:-:0:2:-,2:G2:6:-:0:0.5:-");
    EXPECT_TRUE(check->dtsDetail->locate("GoodsNo", "G2"));
    EXPECT_DOUBLE_EQ(check->dtsDetail->value("AccountQuantity").toDouble(), 6);
    EXPECT_DOUBLE_EQ(Db().scalar("SELECT Amount FROM CKWholeCheck WHERE OrderNo = ?", {no}).toDouble(), 0);

    trigger(check, "bAdd");
    pickStore(check, "S1");
    clickButton(check, "suibtCreateGoods");
    // The other warehouse's code typed into its box.
    typeAndEnter(check->suidbStoreName, "02");
    ASSERT_EQ(check->dtsMain->value("StoreNo").toString(), "S2");
    trigger(check, "bSave");
    ASSERT_FALSE(check->bSave->isEnabled()) << lastShown().toStdString();
    const QString other = check->dtsMain->value("OrderNo").toString();
    EXPECT_NE(other, no);
    EXPECT_EQ(stored(other), "1:G1:10:-:0:2:-,2:G2:6:-:0:0.5:-");
}

// A check too long to be read back with its save's commit is read after
// it: it shows the lines its save stored (stock and a cost that moved after
// the fill, the cost at the lines' scale), kept at the version the commit
// answered. That copy saves again, and a line another workstation changes
// later makes the next save refuse, the other's change kept.
TEST_F(StocktakeTest, ALongWholeCheckShowsWhatItsSaveStoredAndItsCopyCatchesALaterChange)
{
    auto* check = filledLongCheck();
    ASSERT_EQ(check->dtsDetail->recordCount(), 2100);
    hold("L7", "S1", 77);
    Db().exec("UPDATE JBGoods SET CostPrice = 0.1234564 WHERE GoodsNo = 'L9'");
    trigger(check, "bSave");
    ASSERT_FALSE(check->bSave->isEnabled()) << lastShown().toStdString();
    const QString no = check->dtsMain->value("OrderNo").toString();
    const auto stored = [&] { return storedWholeLines(no); };
    const auto shown = [&] { return shownWholeLines(check); };
    EXPECT_TRUE(stored().contains(":L7:77:1,")) << stored().left(200).toStdString();
    EXPECT_TRUE(stored().contains(":L9:9:0.123456,")) << stored().left(200).toStdString();
    EXPECT_EQ(shown(), stored());
    for (int r = 0; r < check->dtsDetail->recordCount(); ++r)
        ASSERT_EQ(check->dtsDetail->rowStatus(r), DataSet::RowStatus::Unchanged) << r;

    trigger(check, "bEdit");
    typeAndEnter(check->suidbMemo, "初盘");
    trigger(check, "bSave");
    ASSERT_FALSE(check->bSave->isEnabled()) << lastShown().toStdString();
    EXPECT_EQ(Db().scalar("SELECT Memo FROM CKWholeCheck WHERE OrderNo = ?", {no}).toString(), "初盘");
    EXPECT_EQ(shown(), stored());

    otherChangesALineThenSave(check, dbName, no, "L5", "复盘");
    EXPECT_EQ(lastShown(), "该单据已被其他用户修改，请重新打开后再保存！");
    EXPECT_EQ(Db().scalar("SELECT Memo FROM CKWholeCheck WHERE OrderNo = ?", {no}).toString(), "初盘");
    EXPECT_EQ(Db().scalar("SELECT Memo FROM CKWholeCheckDetail WHERE OrderNo = ? AND GoodsNo = 'L5'", {no}).toString(),
              "别处");
}

// A fresh fill saved while the warehouse's stock and goods are as filled
// keeps the lines the window holds: none is read back (2,100 of them), they
// show what the save stored, with its number, unchanged, and the copy
// catches a line another workstation changes later, the other's change kept.
TEST_F(StocktakeTest, AFillSavedOverTheStockAsFilledKeepsItsLines)
{
    auto* check = filledLongCheck();
    ASSERT_EQ(check->dtsDetail->recordCount(), 2100);
    const QStringList read = StatementsDuring([&] { trigger(check, "bSave"); }, "CKWholeCheckDetail a");
    ASSERT_FALSE(check->bSave->isEnabled()) << lastShown().toStdString();
    EXPECT_EQ(read, QStringList()) << "the lines are read again";
    const QString no = check->dtsMain->value("OrderNo").toString();
    EXPECT_TRUE(storedWholeLines(no).startsWith("1:L1:1:1,2:L2:2:1,")) << storedWholeLines(no).left(80).toStdString();
    EXPECT_EQ(shownWholeLines(check), storedWholeLines(no));
    for (int r = 0; r < check->dtsDetail->recordCount(); ++r) {
        ASSERT_EQ(check->dtsDetail->rowStatus(r), DataSet::RowStatus::Unchanged) << r;
        ASSERT_EQ(check->dtsDetail->valueAt(r, check->dtsDetail->fieldIndex("OrderNo")).toString(), no) << r;
    }

    screenShot(check, "whole_check_fill_saved-CH");

    otherChangesALineThenSave(check, dbName, no, "L5", "复盘");
    EXPECT_EQ(lastShown(), "该单据已被其他用户修改，请重新打开后再保存！");
    EXPECT_EQ(Db().scalar("SELECT Memo FROM CKWholeCheckDetail WHERE OrderNo = ? AND GoodsNo = 'L5'", {no}).toString(),
              "别处");

    // The English build's window the same way.
    Build::setEnglish(true);
    auto* english = open<TfrmCKAllCheck>();
    const QString again = newWholeCheck(english, "S1");
    ASSERT_FALSE(again.isEmpty()) << lastShown().toStdString();
    EXPECT_EQ(shownWholeLines(english), storedWholeLines(again));
    screenShot(english, "whole_check_fill_saved-EN");
}

// The warehouse's stock rows name their goods and warehouse in whatever
// case they were written, letters beyond ASCII too: the fill and the save
// of a fresh fill find them and their goods all the same.
TEST_F(StocktakeTest, AWholeCheckFindsStockRowsWhoseKeysDifferInCase)
{
    Db().execScript("INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('É3', '03', '分仓', 0);"
                    "INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) VALUES "
                    "('É5', '00000', '锤子', '把', 4, 0)");
    hold("é5", "é3", 3);
    hold("g2", "É3", 8);
    hold("G1", "S1", 10);
    auto* check = open<TfrmCKAllCheck>();
    trigger(check, "bAdd");
    pickStore(check, "É3");
    clickButton(check, "suibtCreateGoods");
    const auto shown = [check] {
        QStringList out;
        for (int r = 0; r < check->dtsDetail->recordCount(); ++r) {
            const auto at = [&](const char* f) {
                return check->dtsDetail->valueAt(r, check->dtsDetail->fieldIndex(QString::fromLatin1(f))).toString();
            };
            if (at("GoodsCode").isEmpty())
                continue; // the blank rows the saved check shows for typing
            out << at("SerialNo") + ':' + at("GoodsCode") + ':' + at("GoodsName") + ':'
                       + QString::number(check->dtsDetail->valueAt(r, check->dtsDetail->fieldIndex("AccountQuantity")).toDouble())
                       + ':' + QString::number(check->dtsDetail->valueAt(r, check->dtsDetail->fieldIndex("CKPrice")).toDouble());
        }
        return out.join(',');
    };
    EXPECT_EQ(shown(), "1:00000:锤子:3:4,2:00002:螺丝钉:8:0.5");
    screenShot(check, "whole_check_filled");
    trigger(check, "bSave");
    ASSERT_FALSE(check->bSave->isEnabled()) << lastShown().toStdString();
    EXPECT_EQ(shown(), "1:00000:锤子:3:4,2:00002:螺丝钉:8:0.5");
    EXPECT_EQ(Db().scalar("SELECT string_agg(SerialNo || ':' || GoodsNo || ':' || AccountQuantity::float8, ',' "
                          "ORDER BY SerialNo) FROM CKWholeCheckDetail WHERE OrderNo = ?",
                          {check->dtsMain->value("OrderNo")})
                  .toString(),
              "1:é5:3,2:g2:8");
}

TEST_F(StocktakeTest, WholeCheckRefusals)
{
    hold("G1", "S1", 10);
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(no.isEmpty());
    // No audited sheet: the button and the audit say so.
    clickButton(check, "suibtDistrCheck");
    EXPECT_EQ(lastShown(), "没有找到该单的盘点数据录入单(方法2),请先录入盘点数据！");
    prompts->clear();
    trigger(check, "bCheck");
    EXPECT_EQ(lastShown(), "没有找到该单的盘点数据录入单(方法2),请先录入盘点数据！");
    EXPECT_EQ(flag("CKWholeCheck", "CheckFlag", no), 0);

    // One sheet still waits for its audit.
    ASSERT_FALSE(newCountSheet(no, {{"00001", "8"}}, true).isEmpty());
    const QString waiting = newCountSheet(no, {{"00003", "1"}}, false);
    ASSERT_FALSE(waiting.isEmpty());
    prompts->clear();
    trigger(check, "bCheck");
    EXPECT_EQ(lastShown(), "该单的盘点数据录入单(方法2)有单据未审核,请先审核！");
    EXPECT_EQ(flag("CKWholeCheck", "CheckFlag", no), 0);
    EXPECT_DOUBLE_EQ(stock("G1"), 10);

    // Cancelling the check dialog stops the audit; only the log hears of it.
    auditCountSheet(waiting);
    ASSERT_EQ(flag("CKSaveCheck", "CheckFlag", waiting), 1);
    show(check, no);
    Shown shown;
    answerCheck(shown, false);
    prompts->clear();
    trigger(check, "bCheck");
    EXPECT_EQ(flag("CKWholeCheck", "CheckFlag", no), 0);
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(stock("G1"), 10);
    // Each stopped audit (the two refusals above and this one) left its line.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTUserLog WHERE ActionContent LIKE '%检查有错,停止审核.%'").toInt(), 3);

    // A count sheet without its whole check is refused, the clerk taken to
    // the box that chooses it.
    EXPECT_TRUE(newCountSheet("", {{"00001", "1"}}, false).isEmpty());
    EXPECT_EQ(lastShown(), "盘点单号不能为空！");
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "suidbCheckOrderNo");
}

// The audit asks only when the summary finds a goods missed or extra: a
// goods counted under its code in another case is the same goods, and a
// sheet of another warehouse naming the check counts for nothing.
TEST_F(StocktakeTest, WholeCheckAsksOnlyForMissedOrExtraGoods)
{
    struct Case {
        const char* name;
        QList<QStringList> counts; // warehouse, goods, counted
        bool asks;
        double g1, g2;
    };
    const QList<Case> cases = {
        {"every goods counted, one in lower case", {{"S1", "g1", "8"}, {"S1", "G2", "4"}}, false, 8, 4},
        {"a goods missed", {{"S1", "G1", "8"}}, true, 8, 0},
        {"a goods extra", {{"S1", "G1", "8"}, {"S1", "G2", "4"}, {"S1", "G3", "1"}}, true, 8, 4},
        {"an extra goods on another warehouse's sheet", {{"S1", "G1", "8"}, {"S1", "G2", "4"}, {"S2", "G3", "1"}},
         false, 8, 4},
    };
    int sheet = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same stock each time: an extra goods left a row in S1.
        Db().exec("DELETE FROM CKCurrStore");
        hold("G1", "S1", 10);
        hold("G2", "S1", 4);
        hold("G3", "S2", 5);
        auto* check = open<TfrmCKAllCheck>();
        const QString no = newWholeCheck(check, "S1");
        ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
        for (const QStringList& count : c.counts) {
            const QString sheetNo = QStringLiteral("Y%1").arg(++sheet);
            Db().exec("INSERT INTO CKSaveCheck (OrderNo, OrderDate, WholeOrderNo, StoreNo, CheckFlag) "
                      "VALUES (?, now(), ?, ?, 1)",
                      {sheetNo, no, count[0]});
            Db().exec("INSERT INTO CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) "
                      "VALUES (?, 1, ?, CAST(? AS numeric))",
                      {sheetNo, count[1], count[2]});
        }
        EXPECT_EQ(auditAsks(check), c.asks);
        EXPECT_EQ(flag("CKWholeCheck", "CheckFlag", no), 1) << lastShown().toStdString();
        EXPECT_DOUBLE_EQ(stock("G1"), c.g1);
        EXPECT_DOUBLE_EQ(stock("G2"), c.g2);
        EXPECT_DOUBLE_EQ(stock("G3", "S2"), 5);
        trigger(check, "bQuit");
    }
}

// The audit of a whole check sets each counted goods' stock to its count:
// counted under its key in another case, letters beyond ASCII too, and
// with a count below zero only where negative stock is allowed (refused
// otherwise, nothing moving).
TEST_F(StocktakeTest, WholeCheckAuditMatchesKeysInAnyCaseAndRefusesACountBelowZero)
{
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag) "
              "VALUES ('é5', '00005', '扳手套装', '套', 1, 0)");
    struct Case {
        const char* name;
        QList<QStringList> counts; // goods, counted
        bool negativeAllowed;
        bool audited;
        double g1, e5;
    };
    const QList<Case> cases = {
        {"keys counted in another case", {{"g1", "8"}, {"É5", "3"}}, false, true, 8, 3},
        {"a count below zero, refused", {{"G1", "-2"}, {"É5", "3"}}, false, false, 10, 6},
        {"a count below zero, allowed", {{"G1", "-2"}, {"é5", "0"}}, true, true, -2, 0},
    };
    int sheet = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().exec("DELETE FROM CKCurrStore");
        hold("G1", "S1", 10);
        hold("é5", "S1", 6);
        Ctx.MinusStorage = c.negativeAllowed;
        auto* check = open<TfrmCKAllCheck>();
        const QString no = newWholeCheck(check, "S1");
        ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
        const QString sheetNo = QStringLiteral("Z%1").arg(++sheet);
        Db().exec("INSERT INTO CKSaveCheck (OrderNo, OrderDate, WholeOrderNo, StoreNo, CheckFlag) VALUES (?, now(), ?, 'S1', 1)",
                  {sheetNo, no});
        int serial = 0;
        for (const QStringList& count : c.counts)
            Db().exec("INSERT INTO CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity) VALUES (?, ?, ?, CAST(? AS numeric))",
                      {sheetNo, ++serial, count[0], count[1]});
        const auto gaps = BooksGaps(Db());
        prompts->clear();
        EXPECT_FALSE(auditAsks(check));
        EXPECT_EQ(flag("CKWholeCheck", "CheckFlag", no), c.audited ? 1 : 0) << lastShown().toStdString();
        if (!c.audited)
            EXPECT_TRUE(lastShown().contains("库存变为负数")) << lastShown().toStdString();
        EXPECT_DOUBLE_EQ(stock("G1"), c.g1);
        EXPECT_DOUBLE_EQ(stock("é5"), c.e5);
        // The window shows the counts as stored.
        if (c.audited)
            EXPECT_DOUBLE_EQ(check->dtsDetail->sum("RealQuantity"), c.g1 + c.e5);
        EXPECT_EQ(BooksGaps(Db()), gaps);
        trigger(check, "bQuit");
    }
}

TEST_F(StocktakeTest, WholeCheckPostingMatrix)
{
    hold("G1", "S1", 10);
    hold("G2", "S1", 4);
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(newCountSheet(no, {{"00001", "12"}, {"00002", "4"}}, true).isEmpty());
    show(check, no);
    PostingMatrixRow row{"CKWholeCheck", check, {{"stock G1@S1", 2}}};
    row.reversible = false;
    const std::vector<PostingBalance> balances = {
        {"stock G1@S1", "SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = 'S1'"},
        {"stock G2@S1", "SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G2' AND StoreNo = 'S1'"},
    };
    RunPostingMatrix(*prompts, balances, row);
}

// The begin time is when the count began: set by the first save, kept by
// every later save and by the audit, on the single sheet and the whole check.
TEST_F(StocktakeTest, TheBeginTimeIsSetOnceAndKeptBySavesAndTheAudit)
{
    const QRegularExpression timeText(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    const QString began = QStringLiteral("2020-01-02 08:30:00");
    struct Case {
        const char* name;
        const char* table;
        std::function<TfrmStocktakeOrder*()> enter; // a new document, saved
        std::function<void(TfrmStocktakeOrder*, const QString&)> audit;
    } cases[] = {
        {"single sheet", "CKCheck",
         [this] {
             auto* w = open<TfrmCKCheck>();
             newSheet(w, "S1", {{"00001", "7"}});
             return w;
         },
         [](TfrmStocktakeOrder* w, const QString&) { audit(static_cast<TfrmCKCheck*>(w), 0); }},
        {"whole check", "CKWholeCheck",
         [this] {
             auto* w = open<TfrmCKAllCheck>();
             newWholeCheck(w, "S1");
             return w;
         },
         [this](TfrmStocktakeOrder* w, const QString& no) {
             ASSERT_FALSE(newCountSheet(no, {{"00001", "7"}}, true).isEmpty()) << lastShown().toStdString();
             auditAsks(static_cast<TfrmCKAllCheck*>(w));
         }},
    };
    hold("G1", "S1", 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* w = c.enter();
        const QString no = w->bSave->isEnabled() ? QString() : w->dtsMain->value("OrderNo").toString();
        ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
        const auto stored = [&] {
            return Db().scalar(QString("SELECT BeginTime FROM %1 WHERE OrderNo = ?").arg(c.table), {no}).toString();
        };
        EXPECT_TRUE(timeText.match(stored()).hasMatch()) << stored().toStdString();
        EXPECT_EQ(w->suidbBeginTime->text(), stored());
        // The count began a while ago; the sheet is edited and saved again.
        Db().exec(QString("UPDATE %1 SET BeginTime = ? WHERE OrderNo = ?").arg(c.table), {began, no});
        show(w, no);
        EXPECT_EQ(w->suidbBeginTime->text(), began);
        trigger(w, "bEdit");
        typeText(w->suidbMemo, "复盘");
        trigger(w, "bSave");
        ASSERT_FALSE(w->bSave->isEnabled()) << lastShown().toStdString();
        EXPECT_EQ(stored(), began);
        EXPECT_EQ(w->suidbBeginTime->text(), began);
        c.audit(w, no);
        EXPECT_EQ(flag(c.table, "CheckFlag", no), 1) << lastShown().toStdString();
        EXPECT_EQ(stored(), began);
        EXPECT_EQ(w->suidbBeginTime->text(), began);
        EXPECT_TRUE(timeText.match(w->suidbEndTime->text()).hasMatch()) << w->suidbEndTime->text().toStdString();
        screenShot(w, QStringLiteral("%1_audited").arg(w->objectName()));
        w->close();
        settle();
    }
}

TEST_F(StocktakeTest, ListEntriesAndTheEnglishBuildsTexts)
{
    EXPECT_EQ(TfrmCKAllCheck::ListEntry(12, "扳手"), "     12    扳手\r\n");
    Build::setEnglish(true);
    auto* check = open<TfrmCKAllCheck>();
    EXPECT_EQ(check->windowTitle(), "Check Bill(second method)");
    EXPECT_EQ(check->suibtCreateGoods->text(), "Begin Check");
    EXPECT_EQ(check->suibtDistrCheck->text(), "Total Quantity");
    auto* sheet = open<TfrmCKInputCheck>();
    EXPECT_EQ(sheet->windowTitle(), "Input Quantity Bill( sencond method)");
    TfrmAllCheckMsg msg;
    EXPECT_EQ(msg.windowTitle(), "盘点单检查信息框");
    EXPECT_EQ(msg.bCancel->text(), "取 消 ");
}

// Each stocktake window and dialog shows its controls inside itself at a
// user's size; with HV_SHOTS set to a folder, a picture of each is left there.
TEST_F(StocktakeTest, WindowsShowTheirControls)
{
    hold("G1", "S1", 10);
    const QString dir = qEnvironmentVariable("HV_SHOTS");
    const auto shoot = [&dir](QWidget* w, const QString& name) {
        if (!dir.isEmpty())
            w->window()->grab().save(dir + "/" + name + ".png");
    };
    auto* sheet = open<TfrmCKCheck>();
    ASSERT_FALSE(newSheet(sheet, "S1", {{"00001", "7"}}).isEmpty());
    for (const char* c : {"suidbStoreName", "suidbDepartmentName", "suidbEmployeeName", "suidbMemo", "suidbBeginTime",
                          "suidbEndTime", "dbgDetail"})
        EXPECT_TRUE(reachable(child<QWidget>(sheet, c))) << c;
    shoot(sheet, "frmCKCheck");
    onModal("frmCheckMethod", [&](QWidget* d) {
        for (const char* c : {"rbOption0", "rbOption1", "bOK", "bCancel"})
            EXPECT_TRUE(reachable(child<QWidget>(d, c))) << c;
        shoot(d, "frmCheckMethod");
        clickButton(d, "bCancel");
    });
    trigger(sheet, "bCheck");
    auto* check = open<TfrmCKAllCheck>();
    trigger(check, "bAdd");
    pickStore(check, "S1");
    EXPECT_TRUE(reachable(check->suibtCreateGoods));
    clickButton(check, "suibtCreateGoods");
    shoot(check, "frmCKAllCheck");
    trigger(check, "bSave");
    auto* input = open<TfrmCKInputCheck>();
    trigger(input, "bAdd");
    EXPECT_TRUE(reachable(input->suidbCheckOrderNo));
    shoot(input, "frmCKInputCheck");
    TfrmCKCheckOptions options;
    options.show();
    shoot(&options, "frmCKCheckOptions");
    TfrmAllCheckMsg msg;
    msg.suiMemo1->setPlainText(TfrmCKAllCheck::ListEntry(2, "螺丝钉"));
    msg.show();
    for (const char* c : {"suiMemo1", "suiMemo2", "Label3", "Label4", "bOK", "bCancel"})
        EXPECT_TRUE(reachable(child<QWidget>(&msg, c))) << c;
    shoot(&msg, "frmAllCheckMsg");
}

// A new count sheet cancelled leaves an empty window with nothing to edit,
// delete or audit: 修改, 删除 and 审核 are off (新增 on), in both builds; a
// sheet saved afterwards offers them again.
TEST_F(StocktakeTest, ACancelledNewCountSheetOffersNothingToEditDeleteOrAudit)
{
    hold("G1", "S1", 10);
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        auto* sheet = open<TfrmCKInputCheck>();
        trigger(sheet, "bAdd");
        choose(sheet->suidbCheckOrderNo, no);
        typeCell(sheet->dbgDetail, 0, "GoodsCode", "00001");
        ASSERT_TRUE(trigger(sheet, "bCancel"));
        EXPECT_TRUE(sheet->dtsMain->isEmpty());
        for (QAction* a : {sheet->bEdit, sheet->bDeleteOrder, sheet->bCheck})
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        for (const char* b : {"suitbEdit", "suitbDeleteOrder", "suitbPrc"})
            EXPECT_FALSE(child<QWidget>(sheet, b)->isEnabled()) << b;
        EXPECT_TRUE(sheet->bAdd->isEnabled());
        screenShot(sheet, english ? "frmCKInputCheck-cancelled-EN" : "frmCKInputCheck-cancelled-CH");
        // A sheet of its own again: edited, deleted or audited from here.
        trigger(sheet, "bAdd");
        choose(sheet->suidbCheckOrderNo, no);
        typeCell(sheet->dbgDetail, 0, "GoodsCode", "00001");
        typeCell(sheet->dbgDetail, 0, "Quantity", "4");
        ASSERT_TRUE(trigger(sheet, "bSave"));
        for (QAction* a : {sheet->bEdit, sheet->bDeleteOrder, sheet->bCheck})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        trigger(sheet, "bQuit");
    }
    Build::setEnglish(false);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKSaveCheck WHERE WholeOrderNo = ?", {no}).toInt(), 2);
}

// A count sheet counts only while its whole check is open: chosen while the
// check was open, it can be neither saved nor audited once another
// workstation audited the check, nor while that audit runs (it waits for the
// check's lock, then is refused); nothing of its count is lost unseen and
// the stock stays the whole check's count. Both builds.
TEST_F(StocktakeTest, ACountSheetCountsOnlyWhileItsWholeCheckIsOpen)
{
    hold("G1", "S1", 10);
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    ASSERT_FALSE(newCountSheet(no, {{"00001", "6"}}, true).isEmpty());
    const QString waiting = newCountSheet(no, {{"00001", "1"}}, false); // saved while the check was open
    ASSERT_FALSE(waiting.isEmpty());
    const auto gaps = BooksGaps(Db());
    const QString closedZh = "盘点单《" + no + "》已审核，其盘点数录入单不能再保存、审核或反审核！";
    const QString closedEn = "The check bill 《" + no + "》 has been audited, its input quantity bills can not be saved, "
                                                      "audited or unaudited any more!";
    // The other workstation's audit of the check, as it stores it (the
    // sheet's count left out): held open until this workstation waits.
    const auto audits = [&](Connection& c) {
        c.exec("SELECT 1 FROM CKWholeCheck WHERE OrderNo = ? FOR UPDATE", {no});
        c.exec("UPDATE CKWholeCheck SET CheckFlag = 1, CheckMan = '王五' WHERE OrderNo = ?", {no});
    };
    const struct Case {
        const char* what;
        bool whileWaiting, english, save;
    } cases[] = {
        {"a new sheet saved after the check's audit", false, false, true},
        {"a new sheet saved while the check's audit runs", true, true, true},
        {"a saved sheet audited after the check's audit", false, true, false},
        {"a saved sheet audited while the check's audit runs", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* sheet = open<TfrmCKInputCheck>();
        if (c.save) {
            trigger(sheet, "bAdd");
            choose(sheet->suidbCheckOrderNo, no);
            typeCell(sheet->dbgDetail, 0, "GoodsCode", "00001");
            typeCell(sheet->dbgDetail, 0, "Quantity", "2");
        } else {
            show(sheet, waiting);
        }
        const char* action = c.save ? "bSave" : "bCheck";
        Build::setEnglish(c.english);
        prompts->clear();
        if (c.whileWaiting) {
            OtherSession other(dbName, audits);
            ASSERT_TRUE(trigger(sheet, action));
            other.release();
        } else {
            Connection other("other");
            ASSERT_TRUE(other.open(testserver::params(dbName)));
            audits(other);
        }
        if (!c.whileWaiting)
            ASSERT_TRUE(trigger(sheet, action));
        Build::setEnglish(false);
        EXPECT_EQ(lastShown(), c.english ? closedEn : closedZh);
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM CKSaveCheck WHERE WholeOrderNo = ?", {no}).toInt(), 2);
        EXPECT_EQ(flag("CKSaveCheck", "CheckFlag", waiting), 0);
        EXPECT_DOUBLE_EQ(stock("G1"), 10);
        EXPECT_EQ(BooksGaps(Db()), gaps);
        Db().exec("UPDATE CKWholeCheck SET CheckFlag = 0, CheckMan = NULL WHERE OrderNo = ?", {no});
        discard(sheet, *prompts);
    }
}

// A sheet saved by another workstation while the audit's first look at the
// sheets runs (its snapshot taken before the save, it still finds the
// missed goods): the summary that follows meets the waiting sheet, and the
// audit stops there with the sentence the first look would have given,
// logged, nothing posted. Both builds.
TEST_F(StocktakeTest, AWholeCheckAuditMeetingASheetSavedWhileItLooksSaysSo)
{
    hold("G1", "S1", 10);
    hold("G2", "S1", 4);
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    ASSERT_FALSE(newCountSheet(no, {{"00001", "6"}}, true).isEmpty()); // G2 missed
    const auto gaps = BooksGaps(Db());
    const struct Case {
        bool english;
        const char* sheet;
        const char* shown;
        const char* logged;
    } cases[] = {
        {false, "LRX1", "该单的盘点数据录入单(方法2)有单据未审核,请先审核！", "检查有错,停止审核."},
        {true, "LRX2",
         "Some bill in this Input Quantity Bill( second method)  haven't  been audited,please get audited firstly.",
         "Errors found, Auditing aborted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english ? "English build" : "Chinese build");
        Build::setEnglish(c.english);
        prompts->clear();
        {
            // The look waits for the sheets' lines, which that workstation
            // holds while it saves its sheet.
            OtherSession other(dbName, [&](Connection& conn) {
                conn.exec("LOCK TABLE CKSaveCheckDetail IN ACCESS EXCLUSIVE MODE");
                conn.exec("INSERT INTO CKSaveCheck (OrderNo, OrderDate, WholeOrderNo, StoreNo, CheckFlag) "
                          "VALUES (?, now(), ?, 'S1', 0)",
                          {c.sheet, no});
            });
            ASSERT_TRUE(trigger(check, "bCheck"));
            other.release();
        }
        Build::setEnglish(false);
        EXPECT_EQ(prompts->texts(), QStringList{c.shown});
        EXPECT_EQ(flag("CKWholeCheck", "CheckFlag", no), 0);
        EXPECT_DOUBLE_EQ(stock("G1"), 10);
        EXPECT_DOUBLE_EQ(stock("G2"), 4);
        EXPECT_EQ(BooksGaps(Db()), gaps);
        const QString line = Db().scalar("SELECT ActionContent FROM XTUserLog ORDER BY LogId DESC LIMIT 1").toString();
        EXPECT_TRUE(line.endsWith(c.logged)) << line.toStdString();
        EXPECT_TRUE(check->bCheck->isEnabled());
        screenShot(check, c.english ? "whole_check_refused_english" : "whole_check_refused_chinese");
        Db().exec("DELETE FROM CKSaveCheck WHERE CheckFlag = 0");
    }
}

// A sheet saved by another workstation after the check's window looked at
// its sheets and before its audit summed them: the audit is refused with the
// window's own sentence, never the server's text, and posts nothing.
TEST_F(StocktakeTest, AWholeCheckAuditMeetingAWaitingSheetSaysSo)
{
    hold("G1", "S1", 10);
    auto* check = open<TfrmCKAllCheck>();
    const QString no = newWholeCheck(check, "S1");
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    ASSERT_FALSE(newCountSheet(no, {{"00001", "6"}}, true).isEmpty());
    const auto gaps = BooksGaps(Db());
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        Build::setEnglish(english);
        prompts->clear();
        {
            OtherSession other(dbName, [&](Connection& c) {
                c.exec("SELECT 1 FROM CKWholeCheck WHERE OrderNo = ? FOR KEY SHARE", {no});
                c.exec("INSERT INTO CKSaveCheck (OrderNo, OrderDate, WholeOrderNo, StoreNo, CheckFlag) "
                       "VALUES (?, now(), ?, 'S1', 0)",
                       {english ? "LRX2" : "LRX1", no});
            });
            trigger(check, "bCheck");
            other.release();
        }
        Build::setEnglish(false);
        EXPECT_EQ(lastShown(), english ? "Saving bill has failed!Reason: Some bill in this Input Quantity Bill( second "
                                         "method)  haven't  been audited,please get audited firstly."
                                       : "单据保存失败！失败原因：该单的盘点数据录入单(方法2)有单据未审核,请先审核！");
        EXPECT_FALSE(lastShown().contains("HV004"));
        EXPECT_EQ(flag("CKWholeCheck", "CheckFlag", no), 0);
        EXPECT_DOUBLE_EQ(stock("G1"), 10);
        EXPECT_EQ(BooksGaps(Db()), gaps);
        Db().exec("DELETE FROM CKSaveCheck WHERE CheckFlag = 0");
    }
}

// The cost adjustment note through its window over the real server: the
// line arithmetic, its postings held to the books check (the un-audit
// after a later receipt puts back the price the line recorded), no red
// reversal, a flag changed by another workstation, the cost columns masked
// from a clerk without "CostPriceView", and the picker.
#include "core/documents/DocumentKinds.h"
#include "stock/costing/CKAdjPrice.h"
#include "tests/stock/costing/CostingTest.h"
#include "tests/support/PostingMatrix.h"
#include "tests/support/PostingTable.h"
#include "tests/support/Workstations.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace {

class CostAdjust : public CostingTest {
protected:
    TfrmCKAdjPrice* openNote() { return open(new TfrmCKAdjPrice); }

    // A new note: per line the goods code, then the new cost typed; saved.
    // Its number, empty when the save was refused.
    static QString newNote(TfrmCKAdjPrice* w, const QList<std::pair<QString, QString>>& lines)
    {
        trigger(w, "bAdd");
        for (int i = 0; i < lines.size(); ++i) {
            typeCell(w->dbgDetail, i, "GoodsCode", lines[i].first);
            typeCell(w->dbgDetail, i, "CkNPrice", lines[i].second);
        }
        trigger(w, "bSave");
        return w->bSave->isEnabled() ? QString() : w->dtsMain->value("OrderNo").toString();
    }
    static double line(TfrmCKAdjPrice* w, int row, const char* field)
    {
        return w->dtsDetail->valueAt(row, w->dtsDetail->fieldIndex(field)).toDouble();
    }
    static std::vector<PostingBalance> balances()
    {
        std::vector<PostingBalance> b = {{"cost G1", "SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G1'"},
                                         {"cost G2", "SELECT CostPrice FROM JBGoods WHERE GoodsNo = 'G2'"}};
        for (const char* store : {"S1", "S2"}) {
            b.push_back({QStringLiteral("stock G1@%1").arg(store),
                         "SELECT Quantity FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = ?", {store}});
            b.push_back({QStringLiteral("cost G1@%1").arg(store),
                         "SELECT CostPrice FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = ?", {store}});
            b.push_back({QStringLiteral("value G1@%1").arg(store),
                         "SELECT Amount FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = ?", {store}});
        }
        b.push_back({"value G2@S1", "SELECT Amount FROM CKCurrStore WHERE GoodsNo = 'G2' AND StoreNo = 'S1'"});
        return b;
    }
};

} // namespace

// Filling a goods records its stock over every warehouse and its cost; a
// typed new cost or difference sets the other and the change in value.
TEST_F(CostAdjust, LineArithmetic)
{
    auto* w = openNote();
    trigger(w, "bAdd");
    typeCell(w->dbgDetail, 0, "GoodsCode", "00001");
    EXPECT_DOUBLE_EQ(line(w, 0, "Quantity"), 30);
    EXPECT_DOUBLE_EQ(line(w, 0, "CKOPrice"), 5);
    EXPECT_DOUBLE_EQ(line(w, 0, "CkNPrice"), 5);
    EXPECT_DOUBLE_EQ(line(w, 0, "Price"), 0);
    struct Case {
        const char* field;
        const char* typed;
        double newCost, diff, amount;
    } cases[] = {{"CkNPrice", "6", 6, 1, 30}, {"Price", "-0.5", 4.5, -0.5, -15}, {"CkNPrice", "5", 5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        typeCell(w->dbgDetail, 0, c.field, c.typed);
        EXPECT_DOUBLE_EQ(line(w, 0, "CkNPrice"), c.newCost);
        EXPECT_DOUBLE_EQ(line(w, 0, "Price"), c.diff);
        EXPECT_DOUBLE_EQ(line(w, 0, "Amount"), c.amount);
        EXPECT_DOUBLE_EQ(line(w, 0, "Quantity"), 30);
    }
    // The header's amount is the lines' sum once saved.
    typeCell(w->dbgDetail, 0, "CkNPrice", "6");
    typeCell(w->dbgDetail, 1, "GoodsCode", "00002");
    typeCell(w->dbgDetail, 1, "Price", "0.3");
    trigger(w, "bSave");
    ASSERT_FALSE(w->bSave->isEnabled()) << lastShown().toStdString();
    const QString no = w->dtsMain->value("OrderNo").toString();
    EXPECT_DOUBLE_EQ(number("SELECT Amount FROM CKAdjustPc WHERE OrderNo = ?", {no}), 60);
    EXPECT_DOUBLE_EQ(number("SELECT CkNPrice FROM CKAdjustPcDetail WHERE OrderNo = ? AND GoodsNo = 'G2'", {no}), 0.8);
    // Saving moved no cost.
    EXPECT_DOUBLE_EQ(cost("G1"), 5);
}

// Audit, a later receipt, un-audit, the reversal that is not offered: each
// row's moves, every row held to the books check.
TEST_F(CostAdjust, PostingsAsATable)
{
    Db().execScript(R"(
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P1', '001', '五金厂');
        INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CollateType, CheckFlag)
        VALUES ('RK9001', localtimestamp(0), 'P1', 'S1', 1, 95, 0, 0);
        INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Price, Amount)
        VALUES ('RK9001', 1, 'G1', 10, 9.5, 95);
    )");
    auto* w = openNote();
    const QString no = newNote(w, {{"00001", "6"}, {"00002", "0.8"}});
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    auto step = [&](const char* action) {
        prompts->clear();
        trigger(w, action);
        EXPECT_TRUE(prompts->texts().isEmpty()) << lastShown().toStdString();
    };
    const auto redOffered = [w] {
        for (QAction* a : w->suiOrderMenu->actions())
            if (a->text() == "冲红" && a->isVisible())
                return true;
        return w->bRed->isVisible();
    };
    // 30 at 6, then 10 at 9.5: 6.875. The un-audit puts back 5, whatever
    // the cost became since.
    RunPostingTable(
        Db(), balances(),
        {{"audit", [&] { step("bCheck"); },
          {{"cost G1", 1}, {"cost G1@S1", 1}, {"cost G1@S2", 1}, {"value G1@S1", 10}, {"value G1@S2", 20},
           {"cost G2", 0.3}, {"value G2@S1", 30}}},
         {"a later receipt of 10 at 9.5",
          [] { DocumentKinds::audit("CKJHCheck", "RK9001", "李四", QDateTime::currentDateTime()); },
          {{"stock G1@S1", 10}, {"cost G1", 0.875}, {"cost G1@S1", 0.875}, {"cost G1@S2", 0.875},
           {"value G1@S1", 77.5}, {"value G1@S2", 17.5}}},
         {"un-audit", [&] { step("bUnCheck"); },
          {{"cost G1", -1.875}, {"cost G1@S1", -1.875}, {"cost G1@S2", -1.875}, {"value G1@S1", -37.5},
           {"value G1@S2", -37.5}, {"cost G2", -0.3}, {"value G2@S1", -30}}},
         {"no reversal offered", [&] { EXPECT_FALSE(redOffered()); }, {}},
         {"audit again", [&] { step("bCheck"); },
          {{"cost G1", 1}, {"cost G1@S1", 1}, {"cost G1@S2", 1}, {"value G1@S1", 20}, {"value G1@S2", 20},
           {"cost G2", 0.3}, {"value G2@S1", 30}}}});
    EXPECT_EQ(number("SELECT CheckFlag FROM CKAdjustPc WHERE OrderNo = ?", {no}), 1);
}

// The note's row of the posting matrix: audited, un-audited, audited
// again; it has no red reversal.
TEST_F(CostAdjust, PostingMatrixRow)
{
    auto* w = openNote();
    ASSERT_FALSE(newNote(w, {{"00001", "6"}, {"00002", "0.8"}}).isEmpty()) << lastShown().toStdString();
    RunPostingMatrix(*prompts, balances(),
                     {"CKAdjustPc G1 5 to 6, G2 0.5 to 0.8", w,
                      {{"cost G1", 1}, {"cost G1@S1", 1}, {"cost G1@S2", 1}, {"value G1@S1", 10}, {"value G1@S2", 20},
                       {"cost G2", 0.3}, {"value G2@S1", 30}},
                      false});
}

// The cost moves between the note's save and its audit (a receipt of the
// same goods): the audit records the cost it replaces on the stored line
// (old price, difference, value) and the un-audit puts that cost back; the
// books agree throughout.
TEST_F(CostAdjust, TheAuditRecordsTheCostItReplaces)
{
    Db().execScript(R"(
        DELETE FROM CKCurrStore;
        INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P1', '001', '五金厂');
    )");
    const QDateTime day = QDateTime::currentDateTime();
    StoreStockNote("RK01", false, 1, "P1", "S1", {{"G1", 30, 5}});
    DocumentKinds::audit("CKJHCheck", "RK01", "李四", day);
    ASSERT_DOUBLE_EQ(cost("G1"), 5);
    auto* w = openNote();
    const QString no = newNote(w, {{"00001", "6"}});
    ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
    EXPECT_DOUBLE_EQ(line(w, 0, "CKOPrice"), 5);
    // Another workstation receives 10 at 13: the cost becomes 7.
    StoreStockNote("RK02", false, 1, "P1", "S1", {{"G1", 10, 13}});
    DocumentKinds::audit("CKJHCheck", "RK02", "李四", day);
    ASSERT_DOUBLE_EQ(cost("G1"), 7);
    struct Step {
        const char* action;
        double cost;
    } steps[] = {{"bCheck", 6}, {"bUnCheck", 7}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.action);
        prompts->clear();
        trigger(w, st.action);
        EXPECT_TRUE(prompts->texts().isEmpty()) << lastShown().toStdString();
        EXPECT_DOUBLE_EQ(cost("G1"), st.cost);
        EXPECT_DOUBLE_EQ(number("SELECT Amount FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = 'S1'"), 40 * st.cost);
        // The stored line and the window: the cost the audit replaced.
        EXPECT_EQ(Db().scalar("SELECT CKOPrice || '/' || Price || '/' || Amount FROM CKAdjustPcDetail WHERE OrderNo = ?",
                              {no})
                      .toString(),
                  "7.000000/-1.000000/-30.0000");
        EXPECT_DOUBLE_EQ(number("SELECT Amount FROM CKAdjustPc WHERE OrderNo = ?", {no}), -30);
        EXPECT_DOUBLE_EQ(line(w, 0, "CKOPrice"), 7);
        EXPECT_DOUBLE_EQ(line(w, 0, "Amount"), -30);
        EXPECT_EQ(BooksBreaks(Db()), "");
    }
}

// The audit refuses a new cost below zero before writing anything; the
// un-audit decides on the flag as stored: a note another workstation
// un-audited meanwhile is refused and its old prices are not put back.
TEST_F(CostAdjust, RefusalsDecideOnWhatIsStored)
{
    auto* w = openNote();
    QString no = newNote(w, {{"00002", "0.7"}, {"00001", "-1"}});
    ASSERT_FALSE(no.isEmpty());
    prompts->clear();
    trigger(w, "bCheck");
    EXPECT_EQ(lastShown(), "商品【扳手】的新成本价不能小于0！");
    EXPECT_DOUBLE_EQ(cost("G2"), 0.5);
    EXPECT_EQ(number("SELECT CheckFlag FROM CKAdjustPc WHERE OrderNo = ?", {no}), 0);

    no = newNote(w, {{"00001", "6"}});
    trigger(w, "bCheck");
    ASSERT_DOUBLE_EQ(cost("G1"), 6);
    // Another workstation: un-audited, then a cost of 7 set by other means.
    Db().exec("UPDATE CKAdjustPc SET CheckFlag = 0 WHERE OrderNo = ?", {no});
    Db().exec("SELECT P_ApplyCostPrices('[{\"goods\": \"G1\", \"price\": 7}]')");
    prompts->clear();
    trigger(w, "bUnCheck");
    EXPECT_EQ(lastShown(), "该单未审核，不能反审核。");
    EXPECT_DOUBLE_EQ(cost("G1"), 7);
    EXPECT_DOUBLE_EQ(number("SELECT Amount FROM CKCurrStore WHERE GoodsNo = 'G1' AND StoreNo = 'S2'"), 140);
    // Audited twice: refused the second time.
    Db().exec("UPDATE CKAdjustPc SET CheckFlag = 1 WHERE OrderNo = ?", {no});
    prompts->clear();
    trigger(w, "bCheck");
    EXPECT_EQ(lastShown(), "该单已审核，不能再次审核。");
    EXPECT_DOUBLE_EQ(cost("G1"), 7);
}

// A clerk without "CostPriceView" sees the old and new cost, difference
// and value masked and cannot type them; the administrator sees figures.
TEST_F(CostAdjust, CostColumnsAreMaskedWithoutTheRight)
{
    for (bool clerk : {false, true}) {
        SCOPED_TRACE(clerk ? "clerk" : "administrator");
        if (clerk)
            asClerk({"frmCKAdjPrice"});
        auto* w = openNote();
        trigger(w, "bAdd");
        typeCell(w->dbgDetail, 0, "GoodsCode", "00001");
        for (const char* f : {"CKOPrice", "CkNPrice", "Price", "Amount"}) {
            SCOPED_TRACE(f);
            EXPECT_EQ(cell(w->dbgDetail, 0, f) == "******", clerk) << cell(w->dbgDetail, 0, f).toStdString();
            const int c = w->dbgDetail->findColumn(f);
            ASSERT_GE(c, 0);
            if (clerk || QString(f) == "CkNPrice" || QString(f) == "Price")
                EXPECT_EQ(w->dbgDetail->column(c).readOnly, clerk);
        }
        EXPECT_EQ(cell(w->dbgDetail, 0, "Quantity"), "30");
        // Nor does the picker show them.
        trigger(w, "bSave");
        ASSERT_FALSE(w->bSave->isEnabled()) << lastShown().toStdString();
        onModal("frmSelectCKAdjPrice", [clerk](QWidget* p) {
            choose(child<QComboBox>(p, "suicmbStatus"), "全部");
            clickButton(p, "btQuery");
            auto* notes = child<DBGrid>(p, "dbgMain");
            ASSERT_GE(notes->dataSet()->recordCount(), 1);
            clickRow(notes, 0);
            EXPECT_EQ(cell(notes, 0, "Amount") == "******", clerk);
            auto* lines = child<DBGrid>(p, "dbgDetail");
            ASSERT_GE(lines->dataSet()->recordCount(), 1);
            for (const char* f : {"CKOPrice", "CkNPrice", "Price", "Amount"})
                EXPECT_EQ(cell(lines, 0, f) == "******", clerk) << f;
            EXPECT_EQ(cell(lines, 0, "Quantity"), "30");
            p->close();
        });
        trigger(w, "bQuery");
        prompts->defaultAnswer = prompt::Answer::Yes;
        w->close();
    }
}

// What a line's new cost moves reads as money, in the lines, their total
// and the picker, in both builds; the costs themselves as the cost view
// shows them.
TEST_F(CostAdjust, TheValueMovedReadsAsMoneyAndTheCostsAsTheCostView)
{
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        auto* w = openNote();
        // 30 of G1 from 5 to nothing; 100 of G2 from 0.5 to 0.5256.
        const QString no = newNote(w, {{"00001", "0"}, {"00002", "0.5256"}});
        ASSERT_FALSE(no.isEmpty()) << lastShown().toStdString();
        w->parentWidget()->showMaximized();
        settle();
        screenShot(w, QString("frmCKAdjPrice money %1").arg(english ? "en" : "zh"));
        const auto row = [w](int r) {
            QStringList out;
            for (const char* f : {"CKOPrice", "CkNPrice", "Price", "Amount"})
                out << cell(w->dbgDetail, r, f);
            return out;
        };
        EXPECT_EQ(row(0), QStringList({"5", "0", "-5", "-150.00"}));
        EXPECT_EQ(row(1), QStringList({"0.5", "0.526", "0.026", "2.56"}));
        EXPECT_EQ(w->dbgDetail->footerValue(w->dbgDetail->findColumn("Amount")), "-147.44");
        EXPECT_DOUBLE_EQ(number("SELECT Amount FROM CKAdjustPc WHERE OrderNo = ?", {no}), -147.44);
        onModal("frmSelectCKAdjPrice", [&](QWidget* p) {
            typeText(child<QLineEdit>(p, "edtOrderNo"), no);
            clickButton(p, "btQuery");
            auto* notes = child<DBGrid>(p, "dbgMain");
            ASSERT_EQ(notes->dataSet()->recordCount(), 1);
            clickRow(notes, 0);
            EXPECT_EQ(cell(notes, 0, "Amount"), "-147.44");
            EXPECT_EQ(cell(child<DBGrid>(p, "dbgDetail"), 0, "Amount"), "-150.00");
            p->close();
        });
        trigger(w, "bQuery");
        area.closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A stored note found through the picker: every status, its number typed.
TEST_F(CostAdjust, ThePickerFindsAStoredNote)
{
    auto* w = openNote();
    const QString no = newNote(w, {{"00001", "6"}});
    ASSERT_FALSE(no.isEmpty());
    ASSERT_FALSE(newNote(w, {{"00002", "0.6"}}).isEmpty());
    onModal("frmSelectCKAdjPrice", [no](QWidget* p) {
        EXPECT_EQ(p->windowTitle(), "选择成本调价单");
        choose(child<QComboBox>(p, "suicmbStatus"), "全部");
        typeText(child<QLineEdit>(p, "edtOrderNo"), no);
        clickButton(p, "btQuery");
        auto* grid = child<DBGrid>(p, "dbgMain");
        const int r = rowWith(grid, "OrderNo", no);
        ASSERT_GE(r, 0);
        doubleClickRow(grid, r);
    });
    prompts->defaultAnswer = prompt::Answer::Yes;
    trigger(w, "bQuery");
    EXPECT_EQ(w->dtsMain->value("OrderNo").toString(), no);
    EXPECT_DOUBLE_EQ(w->dtsDetail->valueAt(0, w->dtsDetail->fieldIndex("CkNPrice")).toDouble(), 6);
}

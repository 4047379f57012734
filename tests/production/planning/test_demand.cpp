// Demand planning as planners use it: the consolidation wizard netting the
// chosen sales-order lines, two planners at once, the conversion of lines
// into plans, the MRP run and the stock forecast.
#include "core/windows/WindowCatalogue.h"
#include "production/planning/DemandWindows.h"
#include "tests/production/planning/PlanningTest.h"
#include "tests/support/PostingTable.h"
#include "tests/support/TestServer.h"
#include "tests/support/UnAuditRace.h"
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QLineEdit>
#include "platform/grid/DBGrid.h"

namespace {

// Runs the query on the given connection, or on Db() when none is given, and flattens each result
// row into one string with its cells joined by '|', so whole result sets can be compared with one
// QStringList.
QStringList rows(const QString& sql, const QVariantList& params = {}, Connection* c = nullptr)
{
    DbResult r = (c ? *c : Db()).select(sql, params);
    QStringList out;
    while (r.next()) {
        QStringList cells;
        for (int i = 0; i < r.columnCount(); ++i)
            cells << r.value(i).toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The run's rows in the order netted: label, day, number, direction, quantity.
QStringList balance(const QString& runKey)
{
    // The opening row is shown as 'now' instead of its WorkDate, which is the moment of the run
    // and would change from run to run. ORDER BY Id keeps the rows in the order the netting wrote
    // them.
    return rows("SELECT OrderName, CASE WHEN OrderName = '期初库存' THEN 'now' ELSE to_char(WorkDate, 'YYYY-MM-DD') "
                "END, coalesce(OrderNo, ''), InOutFlag, CAST(Quantity AS double precision), IsSafe FROM SCMrpPlanBala "
                "WHERE RunKey = ? ORDER BY Id",
                {runKey});
}

} // namespace

// Adds to the lamp fixture two stores, of which only S1 has MrpFlag set, and stock of the lamp in
// both. The lamp gets a MinStorage of 4, which the tests use as the safety level.
class DemandTest : public PlanningTest {
protected:
    void SetUp() override
    {
        PlanningTest::SetUp();
        // S1 holds 10 lamps and S2 holds 5. Only the 10 in S1 appear as the opening stock of a
        // run.
        Db().execScript(R"(
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName, MrpFlag) VALUES ('S1', '001', '总仓', 1),
                ('S2', '002', '门市仓', 0);
            INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', '0001', '华联商厦');
            INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('V1', '0001', '五金厂');
            UPDATE JBGoods SET MinStorage = 4 WHERE GoodsNo = 'P1';
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES
                ('S1', 'P1', 10, 0, 0), ('S2', 'P1', 5, 0, 0);
        )");
    }

    // An audited sales order; lines "goods:quantity" with one delivery day.
    static void salesOrder(const QString& no, const QString& day, const QString& lines)
    {
        // Every order gets the same fixed order date, so only the delivery day set here differs
        // between orders and orders the netting.
        Db().exec("INSERT INTO XSOrder (OrderNo, OrderDate, ClientNo, StoreNo, DeliveryDate, CheckFlag) "
                  "VALUES (?, CAST('2027-01-05' AS timestamp), 'C1', 'S1', CAST(? AS timestamp), 1)",
                  {no, day});
        // Lines are numbered from 1 in the order they are written, which is the SerialNo that
        // tickRow and the PlanFlag checks look up.
        int serial = 0;
        for (const QString& l : lines.split(',')) {
            const QStringList p = l.split(':');
            // OutStoreQty is 0, so the whole quantity of each line is still open demand.
            Db().exec("INSERT INTO XSOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, OutStoreQty) "
                      "VALUES (?, ?, ?, 'S1', ?, 0)",
                      {no, ++serial, p[0], p[1].toDouble()});
        }
    }
    // A one-line audited purchase order with nothing received, which counts as a receipt on its
    // delivery day.
    static void purchaseOrder(const QString& no, const QString& day, const QString& goods, double qty)
    {
        Db().exec("INSERT INTO JHOrder (OrderNo, OrderDate, SupplierNo, StoreNo, DeliveryDate, CheckFlag) "
                  "VALUES (?, CAST('2027-01-05' AS timestamp), 'V1', 'S1', CAST(? AS timestamp), 1)",
                  {no, day});
        Db().exec("INSERT INTO JHOrderDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, InStoreQty) "
                  "VALUES (?, 1, ?, 'S1', ?, 0)",
                  {no, goods, qty});
    }
    // The three movements the netting tests share: 8 out on March 3, 5 in on March 5 and 6 out on
    // March 7.
    void threeMovements()
    {
        salesOrder("XS1", "2027-03-03", "P1:8");
        purchaseOrder("JH1", "2027-03-05", "P1", 5);
        salesOrder("XS2", "2027-03-07", "P1:6");
    }

    // The wizard from the menu; page runs on the shown dialog.
    void wizard(const std::function<void(TfrmSCSOmrpBala*)>& page)
    {
        // The handler is registered before the wizard opens because the wizard runs as a modal
        // dialog and blocks until page closes it.
        onModal("frmSCSOmrpBala", [&](QWidget* d) { page(static_cast<TfrmSCSOmrpBala*>(d)); });
        WindowCatalogue::open("frmSCSOmrpBala", &area);
    }
    // Finds the grid line by order number and serial, then clicks its select cell. An ASSERT
    // failure here returns only from this helper, not from the test.
    static void tickRow(DBGrid* grid, const QString& orderNo, int serial = 1)
    {
        DataSet* ds = grid->dataSet();
        for (int i = 0; i < ds->recordCount(); ++i)
            if (ds->valueAt(i, ds->fieldIndex("OrderNo")).toString() == orderNo &&
                ds->valueAt(i, ds->fieldIndex("SerialNo")).toInt() == serial) {
                ASSERT_TRUE(clickCell(grid, i, "btSelect"));
                return;
            }
        // Reached only when no line matches, so a mistyped order or serial fails the test by name
        // instead of ticking nothing.
        FAIL() << "no line " << orderNo.toStdString() << "/" << serial;
    }
    // Counts unconfirmed rows of any run, those with IsZhengHe = 0. After a cancel or a confirm
    // this count is expected to be zero.
    static int trialRows() { return Db().scalar("SELECT count(*) FROM SCMrpPlanBala WHERE IsZhengHe = 0").toInt(); }
};

TEST_F(DemandTest, TheWizardNetsTheBalanceAboveTheSafetyStockAndCancelLeavesNothing)
{
    // With safety: 10 − 8 = 2 is below 4, so 2 is suggested on the day before the 3rd. Then 4 + 5
    // − 6 = 3, so 1 is suggested on the 6th.
    threeMovements();
    struct Case {
        const char* name;
        bool safety;
        double secondDemand;
        QStringList expected;
    };
    // Opening 10 (the warehouse whose stock does not count for planning
    // left out), demand 8 on the 3rd, receipt 5 on the 5th, demand on the 7th.
    const std::vector<Case> cases{
        {"safety stock 4 considered: back to the safety level before each shortfall", true, 6,
         {"期初库存|now||0|10|1", "建议生产|2027-03-02||0|2|1", "销售订单|2027-03-03|XS1|1|8|1",
          "采购订单|2027-03-05|JH1|0|5|1", "建议生产|2027-03-06||0|1|1", "销售订单|2027-03-07|XS2|1|6|1"}},
        {"without the safety stock the balances 2, 7, 1 need nothing", false, 6,
         {"期初库存|now||0|10|0", "销售订单|2027-03-03|XS1|1|8|0", "采购订单|2027-03-05|JH1|0|5|0",
          "销售订单|2027-03-07|XS2|1|6|0"}},
        {"a balance of exactly nothing needs nothing", false, 7,
         {"期初库存|now||0|10|0", "销售订单|2027-03-03|XS1|1|8|0", "采购订单|2027-03-05|JH1|0|5|0",
          "销售订单|2027-03-07|XS2|1|7|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case resets XS2's quantity before its run. Because every case cancels, the same
        // sales lines are offered again in the next case.
        Db().exec("UPDATE XSOrderDetail SET Quantity = ? WHERE OrderNo = 'XS2'", {c.secondDemand});
        QString runKey;
        QStringList suggested;
        wizard([&](TfrmSCSOmrpBala* w) {
            // Only the two sales lines, XS1/1 and XS2/1, are offered.
            EXPECT_EQ(w->dtsOrder->recordCount(), 2);
            clickButton(w, "btSelectAll");
            if (c.safety)
                tick(w->chkIsSafe);
            clickButton(w, "btNext1");
            EXPECT_EQ(w->pgcMain->currentWidget(), w->tsSuggest);
            runKey = w->run().runKey();
            EXPECT_EQ(balance(runKey), c.expected);
            for (int i = 0; i < w->dtsSuggest->recordCount(); ++i)
                suggested << w->dtsSuggest->valueAt(i, w->dtsSuggest->fieldIndex("GoodsCode")).toString();
            clickButton(w, "btCancel2");
        });
        // One suggestion line is expected for each suggestion row in the balance: 2 in the first
        // case and none in the others.
        EXPECT_EQ(suggested.size(), c.expected.filter("建议生产").size());
        // A cancel must remove the run's balance rows, its temporary order rows and any plan, not
        // only close the dialog.
        EXPECT_EQ(balance(runKey), QStringList());
        EXPECT_EQ(trialRows(), 0);
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM SCMrpOrder_Temp").toInt(), 0);
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM SCMPlan").toInt(), 0);
    }
}

// A goods whose key the documents write in two cases the server takes for
// one ('Pİ' and 'pi'; Qt lowers 'İ' otherwise than the server) is netted
// once, under the key its first line gives, with its stock and every
// movement of its documents; the plans the confirmation makes are its, in
// both builds.
TEST_F(DemandTest, AGoodsIsNettedOnceWhateverCaseItsDocumentsWriteItsKeyIn)
{
    // The goods key is written with 'İ', while its stock row uses 'pi'. The later orders use both
    // spellings.
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, MinStorage, StopFlag, CombineFlag)
            VALUES ('Pİ', 'P0İ', '吊灯', '台', 4, 0, 1);
        INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity, CostPrice, Amount) VALUES ('S1', 'pi', 10, 0, 0);
    )");
    // XS1 is the first line and writes 'Pİ', so the run is expected to carry that key throughout.
    salesOrder("XS1", "2027-03-03", "Pİ:8");
    purchaseOrder("JH1", "2027-03-05", "pi", 5);
    salesOrder("XS2", "2027-03-07", "pi:6");
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Chinese");
        Build::setEnglish(english);
        // Prompts are cleared so that each build's pass is checked only against its own success
        // message.
        prompts->clear();
        wizard([&](TfrmSCSOmrpBala* w) {
            clickButton(w, "btSelectAll");
            tick(w->chkIsSafe);
            clickButton(w, "btNext1");
            const QString runKey = w->run().runKey();
            // The result is the same as the safety case of the first test: 2 on March 2 and 1 on
            // March 6. This means the stock, the purchase and both sales lines were all matched to
            // one goods.
            EXPECT_EQ(balance(runKey),
                      QStringList({"期初库存|now||0|10|1", "建议生产|2027-03-02||0|2|1", "销售订单|2027-03-03|XS1|1|8|1",
                                   "采购订单|2027-03-05|JH1|0|5|1", "建议生产|2027-03-06||0|1|1",
                                   "销售订单|2027-03-07|XS2|1|6|1"}));
            // Only one key appears in the run's rows, the one from the first line.
            EXPECT_EQ(rows("SELECT DISTINCT CAST(GoodsNo AS text) FROM SCMrpPlanBala WHERE RunKey = ?", {runKey}),
                      QStringList{"Pİ"});
            screenShot(w, english ? "frmSCSOmrpBala_keys_en" : "frmSCSOmrpBala_keys_zh");
            clickButton(w, "btNext2");
            clickButton(w, "btSure");
        });
        // The prompt text follows the build through tx.
        EXPECT_EQ(prompts->texts(), QStringList{tx("整合成功！", "Integrated succeed")});
        EXPECT_EQ(rows("SELECT CAST(GoodsNo AS text), CAST(Quantity AS double precision), "
                       "to_char(FinishDate, 'YYYY-MM-DD') FROM SCMPlan ORDER BY FinishDate"),
                  QStringList({"Pİ|2|2027-03-02", "Pİ|1|2027-03-06"}));
        // The plans, the balance rows and the PlanFlag marks are removed, so the English pass nets
        // the same open lines from scratch.
        Db().execScript("DELETE FROM SCMPlan; DELETE FROM SCMrpPlanBala; UPDATE XSOrderDetail SET PlanFlag = 0;");
    }
}

TEST_F(DemandTest, UntickedOrdersAreLeftOutPlannedLinesNotOfferedAndConfirmMarksTheTickedLines)
{
    // XS1: the lamp ticked, the base left; XS2 left whole; XS3 was planned
    // already (not offered, its demand still due).
    salesOrder("XS1", "2027-03-03", "P1:8,A1:2");
    salesOrder("XS2", "2027-03-04", "P1:6");
    salesOrder("XS3", "2027-03-04", "P1:20");
    // XS3's line is marked as planned already. It must not be offered, but its demand of 20 still
    // enters the netting.
    Db().exec("UPDATE XSOrderDetail SET PlanFlag = 1 WHERE OrderNo = 'XS3'");
    purchaseOrder("JH1", "2027-03-06", "P1", 5);
    QStringList shown;
    wizard([&](TfrmSCSOmrpBala* w) {
        for (int i = 0; i < w->dtsOrder->recordCount(); ++i)
            shown << w->dtsOrder->valueAt(i, w->dtsOrder->fieldIndex("OrderNo")).toString() + "/" +
                         w->dtsOrder->valueAt(i, w->dtsOrder->fieldIndex("SerialNo")).toString();
        // Only XS1/1 is ticked. XS1/2 and XS2 stay unticked.
        tickRow(w->dbgOrder, "XS1", 1);
        screenShot(w, "frmSCSOmrpBala_zh");
        clickButton(w, "btNext1");
        // No safety is used here. The opening 10 against XS3's 20 on the 4th is 10 short, so 10 is
        // suggested on the 3rd. The receipt of 5 on the 6th comes after.
        EXPECT_EQ(balance(w->run().runKey()),
                  QStringList({"期初库存|now||0|10|0", "建议生产|2027-03-03||0|10|0", "销售订单|2027-03-04|XS3|1|20|0",
                               "采购订单|2027-03-06|JH1|0|5|0"}));
        clickButton(w, "btNext2");
        EXPECT_EQ(w->pgcMain->currentWidget(), w->tsConfirm);
        clickButton(w, "btSure");
    });
    // XS3 is not offered because its PlanFlag is 1.
    EXPECT_EQ(shown, QStringList({"XS1/1", "XS1/2", "XS2/1"}));
    EXPECT_TRUE(prompts->shown("整合成功！"));
    // The confirmation makes one unaudited plan (CheckFlag 0) with no sales order number. It
    // carries the consolidation memo and the current user as operator.
    EXPECT_EQ(rows("SELECT GoodsNo, CAST(Quantity AS double precision), to_char(FinishDate, 'YYYY-MM-DD'), Memo, "
                   "Operator, coalesce(SaleORder, ''), coalesce(CheckFlag, 0) FROM SCMPlan"),
              QStringList({"P1|10|2027-03-03|由销售订单需求整合生成|李四||0"}));
    // Only the ticked line gains PlanFlag 1. XS3 keeps its earlier mark, and the unticked lines
    // stay at 0.
    EXPECT_EQ(rows("SELECT OrderNo || '/' || SerialNo || '=' || coalesce(PlanFlag, 0) FROM XSOrderDetail "
                   "ORDER BY OrderNo, SerialNo"),
              QStringList({"XS1/1=1", "XS1/2=0", "XS2/1=0", "XS3/1=1"}));
    // The four rows of the confirmed run are kept as confirmed rows of P1.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM SCMrpPlanBala WHERE IsZhengHe = 1 AND GoodsNo = 'P1'").toInt(), 4);
    EXPECT_EQ(trialRows(), 0);
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM SCMrpOrder_Temp").toInt(), 0);
}

TEST_F(DemandTest, TwoPlannersAtOnceEachConfirmTheirOwnSuggestions)
{
    threeMovements();
    // A second session under its own connection name stands for a planner at another workstation.
    Connection other(QStringLiteral("planner2"));
    ASSERT_TRUE(other.open(testserver::params(dbName)));
    demand::Consolidation second(other);
    QStringList firstSuggested, again;
    wizard([&](TfrmSCSOmrpBala* w) {
        clickButton(w, "btSelectAll");
        tick(w->chkIsSafe);
        clickButton(w, "btNext1");
        for (int i = 0; i < w->dtsSuggest->recordCount(); ++i)
            firstSuggested << QString::number(w->dtsSuggest->valueAt(i, w->dtsSuggest->fieldIndex("Quantity")).toDouble());
        // The second planner nets the same goods without XS2 and confirms
        // while the first still looks at the suggestions.
        second.Net({"P1"}, {"XS2"}, true);
        DataSet secondSuggestions;
        second.OpenSuggestions(secondSuggestions);
        EXPECT_EQ(secondSuggestions.recordCount(), 1);
        EXPECT_TRUE(second.Confirm(secondSuggestions, {{"XS1", 1}}, QStringLiteral("王五")).taken.isEmpty());
        // The first planner's forecast still reads the first run's rows.
        onModal("frmQrySCRequery", [&](QWidget* q) {
            auto* f = static_cast<TfrmQrySCRequery*>(q);
            EXPECT_EQ(f->suiEdtGoodsCode->text(), "P01");
            // The count is checked against the first planner's run, so the forecast still reads
            // that run's rows and not the rows the second planner confirmed.
            EXPECT_EQ(f->dtsDetailData->recordCount(), 5);
            EXPECT_EQ(f->pgcMain->currentWidget(), f->tsDetail);
            pressKey(static_cast<TfrmQrySCRequery*>(q)->suiEdtGoodsCode, Qt::Key_Escape);
        });
        clickButton(w, "btQuery");
        clickButton(w, "btNext2");
        // XS1 was planned by the other: nothing of this run is confirmed,
        // the wizard starts again from the lines still open.
        clickButton(w, "btSure");
        EXPECT_EQ(w->pgcMain->currentWidget(), w->tsOrder);
        // Only XS2/1 is still open and offered.
        ASSERT_EQ(w->dtsOrder->recordCount(), 1);
        clickButton(w, "btSelectAll");
        clickButton(w, "btNext1");
        for (int i = 0; i < w->dtsSuggest->recordCount(); ++i)
            again << QString::number(w->dtsSuggest->valueAt(i, w->dtsSuggest->fieldIndex("Quantity")).toDouble());
        clickButton(w, "btNext2");
        clickButton(w, "btSure");
    });
    // The first planner's suggestions before the refusal are the same 2 and 1 as in the
    // single-planner case.
    EXPECT_EQ(firstSuggested, QStringList({"2", "1"}));
    EXPECT_EQ(prompts->texts().value(0), "以下订单行已被其他工作站整合或转为主生产计划，本次整合未保存，请重新整合：\n"
                                         "订单[XS1]第1行");
    // The other planner's plan counts as a receipt: only XS2's shortfall is left.
    EXPECT_EQ(again, QStringList({"1"}));
    // Each planner ends up with their own plan: the first planner's 1 on March 6 and the second
    // planner's 2 on March 2.
    EXPECT_EQ(rows("SELECT Operator, CAST(Quantity AS double precision), to_char(FinishDate, 'YYYY-MM-DD') FROM SCMPlan "
                   "ORDER BY Operator, FinishDate"),
              QStringList({"李四|1|2027-03-06", "王五|2|2027-03-02"}));
    // The goods' confirmed rows are the last confirmed run's, once.
    EXPECT_EQ(Db().scalar("SELECT count(DISTINCT RunKey) FROM SCMrpPlanBala").toInt(), 1);
    EXPECT_EQ(trialRows(), 0);
}

// Two planners confirming or converting the same sales-order line at the
// same moment, each way round: the demand of 14 becomes one plan of 14, the
// later planner is told the line was taken and nothing of his is written.
TEST_F(DemandTest, TwoPlannersAtOncePlanALineOnce)
{
    // With no stock, the whole 14 of each line is a shortfall, so a wizard suggests exactly one
    // plan of 14.
    Db().exec("DELETE FROM CKCurrStore"); // no stock: the whole demand is short
    ASSERT_EQ(BooksBreaks(Db()), QString());
    // there runs on the second session and here runs on Db(). thereFirst chooses which one reaches
    // the sales line first.
    enum Tool { Wizard, Conversion };
    struct Case {
        const char* what;
        Tool there, here;
        bool thereFirst;
    } cases[] = {
        {"two wizards", Wizard, Wizard, true},
        {"a wizard, then a conversion", Wizard, Conversion, true},
        {"a conversion, then a wizard", Wizard, Conversion, false},
        {"two conversions", Conversion, Conversion, false},
    };
    Connection otherSession(QStringLiteral("planner2"));
    ASSERT_TRUE(otherSession.open(testserver::params(dbName)));
    const QString plans = "SELECT count(*), CAST(coalesce(sum(Quantity), 0) AS double precision) FROM SCMPlan";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case plans its own new order, XS1 to XS4, so earlier plans do not meet its demand.
        const QString order = QStringLiteral("XS%1").arg(++n);
        salesOrder(order, "2027-03-03", "P1:14");
        // Each planner has netted (the wizard) or listed (the conversion)
        // the line before either stores anything.
        const auto prepare = [&](Tool tool, Connection& conn) -> std::function<QString()> {
            // A conversion does all its work when the returned function is called. A wizard nets
            // and opens its suggestions now, so both planners have looked before either one
            // stores.
            if (tool == Conversion)
                return [&conn, order] {
                    demand::OrderLine l{order, 1, "P1", 14, 14, QDateTime(QDate(2027, 3, 2), QTime(0, 0))};
                    return demand::CreatePlanFromOrderLine(conn, l, QStringLiteral("王五"), nullptr);
                };
            // run and suggestions are shared pointers so that the confirm function returned below
            // keeps them alive after prepare returns.
            auto run = std::make_shared<demand::Consolidation>(conn);
            run->Net({"P1"}, {}, false);
            auto suggestions = std::make_shared<DataSet>();
            run->OpenSuggestions(*suggestions);
            EXPECT_EQ(suggestions->recordCount(), 1);
            // Returns the taken lines as 'order/serial' joined by commas, which is an empty string
            // when the confirm went through.
            return [run, suggestions, order] {
                QStringList taken;
                for (const demand::Consolidation::Line& l :
                     run->Confirm(*suggestions, {{order, 1}}, QStringLiteral("李四")).taken)
                    taken << l.OrderNo + "/" + QString::number(l.SerialNo);
                return taken.join(',');
            };
        };
        const std::function<QString()> there = prepare(c.there, otherSession);
        const std::function<QString()> hereWork = prepare(c.here, Db());
        QString here;
        // The query locks the order's sales line with FOR UPDATE. The value it returns is what
        // there reported, and here is filled in by the last lambda.
        const QString thereTold = QueueOnRow(dbName, "SELECT 1 FROM XSOrderDetail WHERE OrderNo = ? FOR UPDATE",
                                             {order}, c.thereFirst, there, [&] { here = hereWork(); });
        // The planner who came second is the one who must be refused.
        const QString later = c.thereFirst ? here : thereTold;
        const Tool laterTool = c.thereFirst ? c.here : c.there;
        // The planner who came first reports nothing.
        EXPECT_EQ(c.thereFirst ? thereTold : here, QString());
        // A later wizard names the taken line, for example 'XS2/1'. A later conversion returns its
        // refusal text instead.
        EXPECT_EQ(later, laterTool == Wizard ? order + "/1" : QString("该行已转主生产计划单或已删除！"));
        // Plans build up over the cases, so after case n there are n plans summing to 14 × n. For
        // example, case 3 expects '3|42'.
        EXPECT_EQ(rows(plans), QStringList({QString("%1|%2").arg(n).arg(14 * n)}));
        EXPECT_EQ(Db().scalar("SELECT PlanFlag FROM XSOrderDetail WHERE OrderNo = ?", {order}).toInt(), 1);
        EXPECT_EQ(BooksBreaks(Db()), QString());
    }
}

// A run right after a confirmation: the plans it made (not yet audited)
// are receipts, so the same shortfall is not suggested again; a stopped
// plan is not. Netting keeps 4 places: demands that use up the stock
// exactly (0.1 and 0.2 of 0.3) need nothing, and no plan of 0 is made.
TEST_F(DemandTest, PlansCountFromTheirConfirmationAndNettingIsExact)
{
    threeMovements();
    // Runs one wizard session over all offered lines and returns its suggestions as
    // 'MM-dd:quantity'. It then confirms them or cancels.
    const auto suggested = [&](bool safety, bool confirm) {
        QStringList out;
        wizard([&](TfrmSCSOmrpBala* w) {
            clickButton(w, "btSelectAll");
            if (safety)
                tick(w->chkIsSafe);
            clickButton(w, "btNext1");
            for (int i = 0; i < w->dtsSuggest->recordCount(); ++i)
                out << w->dtsSuggest->valueAt(i, w->dtsSuggest->fieldIndex("WorkDate")).toDate().toString("MM-dd") + ":"
                           + QString::number(w->dtsSuggest->valueAt(i, w->dtsSuggest->fieldIndex("Quantity")).toDouble());
            clickButton(w, confirm ? "btNext2" : "btCancel2");
            if (confirm)
                clickButton(w, "btSure");
        });
        return out;
    };
    EXPECT_EQ(suggested(true, true), QStringList({"03-02:2", "03-06:1"}));
    // The lines are planned now; offered again, their demand is met by the new plans.
    Db().exec("UPDATE XSOrderDetail SET PlanFlag = 0");
    // With the new unaudited plans as receipts: 10 + 2 − 8 = 4, then 4 + 5 + 1 − 6 = 4, which is
    // not below 4, so nothing is suggested.
    EXPECT_EQ(suggested(true, false), QStringList());
    // The plan of 1 is stopped, which takes it out of the receipts. Then 4 + 5 − 6 = 3, so 1 is
    // suggested again on March 6.
    Db().exec("UPDATE SCMPlan SET StopFlag = 1 WHERE Quantity = 1");
    EXPECT_EQ(suggested(true, false), QStringList({"03-06:1"}));

    // The second half starts from an S1 stock of 0.3 and no orders or plans.
    Db().execScript("DELETE FROM SCMPlan; DELETE FROM XSOrderDetail; DELETE FROM XSOrder; DELETE FROM JHOrderDetail; "
                    "DELETE FROM JHOrder; UPDATE CKCurrStore SET Quantity = 0.3 WHERE StoreNo = 'S1';");
    salesOrder("XS1", "2027-03-03", "P1:0.1");
    salesOrder("XS2", "2027-03-04", "P1:0.2");
    // 0.3 − 0.1 − 0.2 must come to exactly 0 and not to a tiny negative remainder, so nothing is
    // suggested and the confirm stores no plan of 0.
    EXPECT_EQ(suggested(false, true), QStringList());
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM SCMPlan").toInt(), 0);
}

TEST_F(DemandTest, ConversionStoresEachLineAloneAndNamesTheOneThatFailed)
{
    // The plan counter is reset so the stored plans are numbered MP0001 onward and the final
    // counter value can be checked.
    Db().exec("UPDATE JBBill SET OrderNo = 0 WHERE BillName = 'SCMPlan'");
    salesOrder("XS1", "2027-03-03", "P1:8");
    salesOrder("XS2", "2027-03-07", "P1:6");
    salesOrder("XS3", "2027-03-09", "A1:3");
    onModal("frmAutoCreatePlan", [&](QWidget* d) {
        auto* w = static_cast<TfrmAutoCreatePlan*>(d);
        ASSERT_EQ(w->dtsOrder->recordCount(), 3);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(clickCell(w->dbgOrder, i, "btSelect"));
        // The lamp line's plan quantity is typed down to 5. The third line's finish date is typed
        // over its delivery day.
        ASSERT_TRUE(typeCell(w->dbgOrder, 0, "PQuantity", "5"));
        ASSERT_TRUE(typeCell(w->dbgOrder, 2, "FinishDate", "2027-03-20"));
        // Another planner turns XS2's line into a plan meanwhile.
        Db().exec("UPDATE XSOrderDetail SET PlanFlag = 1 WHERE OrderNo = 'XS2'");
        screenShot(w, "frmAutoCreatePlan_zh");
        clickButton(w, "suiBtChange");
        // The order grid is empty after the conversion.
        EXPECT_EQ(w->dtsOrder->recordCount(), 0);
        pressKey(w->suiEdtOrderNo, Qt::Key_Escape);
    });
    WindowCatalogue::open("frmAutoCreatePlan", &area);
    // The one line that failed is named with its goods and the reason. The other two lines are
    // stored anyway.
    EXPECT_EQ(prompts->texts(), QStringList({"已转主计划单2行，1行未转：\n订单[XS2]第1行（台灯）：该行已转主生产计划单或已删除！"}));
    // XS1's plan keeps the sales quantity of 8 next to the typed 5 and takes its delivery day as
    // finish date. XS3's plan takes the typed date.
    EXPECT_EQ(rows("SELECT OrderNo, SaleORder, GoodsNo, CAST(SOQuantity AS double precision), "
                   "CAST(Quantity AS double precision), to_char(FinishDate, 'YYYY-MM-DD'), Memo FROM SCMPlan ORDER BY OrderNo"),
              QStringList({"MP0001|XS1|P1|8|5|2027-03-03|由销售订单转主生产计划单生成",
                           "MP0002|XS3|A1|3|3|2027-03-20|由销售订单转主生产计划单生成"}));
    // Numbers only for the stored plans.
    EXPECT_EQ(Db().scalar("SELECT OrderNo FROM JBBill WHERE BillName = 'SCMPlan'").toInt(), 2);
}

// A clerk who may open the conversion and the MRP run but add no plans (nor
// runs) is told so on each write, and nothing is stored.
TEST_F(DemandTest, AClerkWithoutTheAddRightMakesNoPlansAndNoRun)
{
    salesOrder("XS1", "2027-03-03", "P1:8");
    auditedPlan("MP-A", 10);
    // User 7 is not a system user and is given only the rights rows written below.
    Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('7', 'clerk', '张三', 0)");
    // RightTypeNo 1 is granted on the four modules, which is enough to open them. Each write below
    // is still refused.
    Db().exec("INSERT INTO XTOPRight (UserNo, ModuleId, RightTypeNo) SELECT '7', m.ModuleId, 1 FROM XTModule m "
              "WHERE m.ModuleNo IN ('frmAutoCreatePlan', 'frmSCSOmrpBala', 'frmMRPCalculate', 'frmSCMPlan')");
    // The session's current user is switched to the clerk, so every check after this runs as the
    // clerk.
    Ctx.CurUserNo = "7";
    Ctx.CurUserCode = "clerk";
    Ctx.CurUserName = "张三";
    const QStringList refused{"对不起，你没有权限使用该功能！"};
    onModal("frmAutoCreatePlan", [&](QWidget* d) {
        auto* w = static_cast<TfrmAutoCreatePlan*>(d);
        ASSERT_EQ(w->dtsOrder->recordCount(), 1);
        ASSERT_TRUE(clickCell(w->dbgOrder, 0, "btSelect"));
        clickButton(w, "suiBtChange");
        // Conversion refused: the expected prompt list is exactly one refusal.
        EXPECT_EQ(prompts->texts(), refused);
        pressKey(w->suiEdtOrderNo, Qt::Key_Escape);
    });
    WindowCatalogue::open("frmAutoCreatePlan", &area);
    prompts->clear();
    wizard([&](TfrmSCSOmrpBala* w) {
        tickRow(w->dbgOrder, "XS1", 1);
        clickButton(w, "btNext1");
        clickButton(w, "btNext2");
        ASSERT_EQ(w->pgcMain->currentWidget(), w->tsConfirm);
        clickButton(w, "btSure");
        // The wizard's confirm is refused the same way. The dialog is then cancelled from its
        // confirm page.
        EXPECT_EQ(prompts->texts(), refused);
        clickButton(w, "btCancel3");
    });
    prompts->clear();
    onModal("frmMRPCalculate", [&](QWidget* d) {
        auto* w = static_cast<TfrmMRPCalculate*>(d);
        clickButton(w, "btSelectAll");
        clickButton(w, "btCalculate");
        // The MRP calculation is refused with the same text as the other two writes.
        EXPECT_EQ(prompts->texts(), refused);
        clickButton(w, "btCancel");
    });
    WindowCatalogue::open("frmMRPCalculate", &area);
    // Only the fixture's audited plan exists, the sales line is still unplanned and no MRP header
    // was written.
    EXPECT_EQ(rows("SELECT OrderNo FROM SCMPlan"), QStringList{"MP-A"});
    EXPECT_EQ(rows("SELECT coalesce(PlanFlag, 0) FROM XSOrderDetail"), QStringList{"0"});
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM SCMrp").toInt(), 0);
}

TEST_F(DemandTest, TheMrpRunWritesItsHeaderAndTickedLinesTogetherOrNothing)
{
    // MP-A has 10 planned with 4 already in an audited order, and MP-B has 7 with none in
    // production.
    auditedPlan("MP-A", 10, 4);
    auditedPlan("MP-B", 7);
    // The MRP counter is reset so the first run number is MR0001.
    Db().exec("UPDATE JBBill SET OrderNo = 0 WHERE BillName = 'MrpCal'");
    onModal("frmMRPCalculate", [&](QWidget* d) {
        auto* w = static_cast<TfrmMRPCalculate*>(d);
        // The run number is shown before any run and cannot be edited.
        EXPECT_EQ(w->edtMrpNo->text(), "MR0001");
        EXPECT_FALSE(w->edtMrpNo->isEnabled());
        ASSERT_EQ(w->dtsPlan->recordCount(), 2);
        // With nothing ticked, the calculation only prompts and writes no header.
        clickButton(w, "btCalculate");
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM SCMrp").toInt(), 0);
        clickButton(w, "btSelectAll");
        screenShot(w, "frmMRPCalculate_zh");
        clickButton(w, "btCalculate");
        // The number shown after the run is still MR0001, the number of the header it wrote.
        EXPECT_EQ(w->edtMrpNo->text(), "MR0001");
        clickButton(w, "btCancel");
    });
    WindowCatalogue::open("frmMRPCalculate", &area);
    // The run says what it made.
    EXPECT_EQ(prompts->texts(), QStringList({"请选择要运算的主生产计划单！",
                                             "MRP运算完毕！生成运算单[MR0001]，写入计划生产需求2条。"}));
    EXPECT_EQ(rows("SELECT OrderNo, Operator FROM SCMrp"), QStringList({"MR0001|李四"}));
    // Each plan gives one line with its open quantity: MP-A 10 − 4 = 6, and MP-B 7.
    EXPECT_EQ(rows("SELECT SerialNo, GoodsNo, CAST(Quantity AS double precision), OrderName, BillOrderNo, InOutFlag "
                   "FROM SCMrpDetail ORDER BY SerialNo"),
              QStringList({"1|P1|6|计划生产需求|MP-A|0", "2|P1|7|计划生产需求|MP-B|0"}));
    // The counter advanced once, for the single stored run.
    EXPECT_EQ(Db().scalar("SELECT OrderNo FROM JBBill WHERE BillName = 'MrpCal'").toInt(), 1);
}

class ForecastTest : public DemandTest {
protected:
    void SetUp() override
    {
        // The opening row's day, Saturday 2027-02-27, is the planning day of the forecast. Rows
        // dated before it fall into the overdue row.
        DemandTest::SetUp();
        // Confirmed rows of the lamp planned on Saturday 2027-02-27.
        Db().execScript(R"(
            INSERT INTO SCMrpPlanBala (GoodsNo, WorkDate, OrderName, OrderNo, IsZhengHe, InOutFlag, Quantity, IsSafe) VALUES
                ('P1', '2027-02-27 09:30', '期初库存', '', 1, 0, 100, 1),
                ('P1', '2027-02-20 00:00', '销售订单', 'XS1', 1, 1, 30, 1),
                ('P1', '2027-02-26 18:00', '采购订单', 'JH1', NULL, 0, 99, 1),
                ('P1', '2027-02-25 00:00', '采购订单', 'JH1', 1, 0, 10, 1),
                ('P1', '2027-02-28 00:00', '加工单用料', 'JG1', 1, 1, 5, 1),
                ('P1', '2027-02-28 00:00', '建议生产', '', 1, 0, 7, 1),
                ('P1', '2027-03-08 23:59', '主生产计划', 'MP1', 1, 0, 4, 1),
                ('P1', '2027-04-01 00:00', '加工单', 'JG2', 1, 0, 3, 1);
        )");
    }
    // Turns every row of the forecast grid into one string with all of its fields joined by '|'.
    QStringList forecast(TfrmQrySCRequery* f)
    {
        QStringList out;
        DataSet& d = *f->dtsTSSTQty;
        for (int i = 0; i < d.recordCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < d.fieldCount(); ++c)
                cells << d.valueAt(i, c).toString();
            out << cells.join('|');
        }
        return out;
    }
};

TEST_F(ForecastTest, ByDayWeekAndMonthFromOneOpeningRow)
{
    onModal("frmQrySCRequery", [&](QWidget* d) {
        auto* f = static_cast<TfrmQrySCRequery*>(d);
        typeText(f->suiEdtGoodsCode, "P01");
        clickButton(f, "suiBtQuery");
        // The labels come from the opening row's 100, the lamp's MinStorage of 4 and the opening
        // row's day.
        EXPECT_EQ(f->lblBeginSTQty->text(), "100.00");
        EXPECT_EQ(f->lblSafeQty->text(), "4.00");
        EXPECT_EQ(f->lblPlanDate->text(), "2027-02-27");
        EXPECT_TRUE(f->suiChkIsSafe->isChecked());
        // The safety box shows the stored rows' IsSafe flag and cannot be changed here.
        EXPECT_FALSE(f->suiChkIsSafe->isEnabled());
        QStringList day = forecast(f);
        // Overdue, the planning day, then every day to the last of April.
        ASSERT_EQ(day.size(), 2 + 62);
        // Overdue: 100 − 30 + 10 = 80. The 99 purchase row with IsZhengHe NULL is not added. On
        // February 28, 80 − 5 + 7 = 82.
        EXPECT_EQ(day.mid(0, 3), QStringList({"已经超期|30|0|10|0|80", "2027-02-27|0|0|0|0|80",
                                             "2027-02-28|0|5|0|7|82"}));
        // Index 10 is March 8, where MP1's 4 brings the balance to 86. JG2's 3 on April 1 later
        // brings it to 89.
        EXPECT_EQ(day[10], "2027-03-08|0|0|4|0|86");
        EXPECT_EQ(day.last(), "2027-04-30|0|0|0|0|89");
        // Six of the eight inserted rows are listed in the detail grid.
        EXPECT_EQ(f->dtsDetailData->recordCount(), 6);

        ASSERT_TRUE(choose(f->suiComboBox1, "周"));
        QStringList week = forecast(f);
        // Monday to Sunday, labelled by the Sunday; planned on a Saturday,
        // the first week is the Sunday alone.
        EXPECT_EQ(week.mid(0, 5), QStringList({"已经超期|30|0|10|0|80", "2027-02-27|0|0|0|0|80",
                                              "2027-02-28|0|5|0|7|82", "2027-03-07|0|0|0|0|82",
                                              "2027-03-14|0|0|4|0|86"}));
        // The week ending April 4 holds JG2's 3 from April 1.
        EXPECT_EQ(week[7], "2027-04-04|0|0|3|0|89");
        // The last week, labelled May 2, runs past April 30 to its Sunday.
        EXPECT_EQ(week.last(), "2027-05-02|0|0|0|0|89");

        ASSERT_TRUE(choose(f->suiComboBox1, "月"));
        // By month, February 28's 5 and 7 fall into the first month row. MP1's 4 and JG2's 3 fall
        // together into the next, giving 7 and a balance of 89.
        EXPECT_EQ(forecast(f), QStringList({"已经超期|30|0|10|0|80", "2027-02-27|0|0|0|0|80",
                                            "2027-03-01|0|5|0|7|82", "2027-04-01|0|0|7|0|89",
                                            "2027-05-01|0|0|0|0|89"}));
        screenShot(d, "frmQrySCRequery_zh");
        pressKey(f->suiEdtGoodsCode, Qt::Key_Escape);
    });
    WindowCatalogue::open("frmQrySCRequery", &area);
    EXPECT_EQ(prompts->texts(), QStringList());
}

TEST_F(ForecastTest, NoGoodsUnknownGoodsAndNoOpeningRowSayWhy)
{
    onModal("frmQrySCRequery", [&](QWidget* d) {
        auto* f = static_cast<TfrmQrySCRequery*>(d);
        // The first query has no goods code, which gives the first prompt.
        clickButton(f, "suiBtQuery");
        typeText(f->suiEdtGoodsCode, "P01");
        // The lamp's code with the base's name gives 'not found'.
        typeText(f->suiGoodsName, "灯座");
        clickButton(f, "suiBtQuery");
        typeText(f->suiGoodsName, "");
        // The base exists but has no confirmed rows, so the query says so and leaves the grid and
        // the opening label empty.
        typeText(f->suiEdtGoodsCode, "A01");
        clickButton(f, "suiBtQuery");
        EXPECT_EQ(f->dtsTSSTQty->recordCount(), 0);
        EXPECT_EQ(f->lblBeginSTQty->text(), "");
        pressKey(f->suiEdtGoodsCode, Qt::Key_Escape);
    });
    WindowCatalogue::open("frmQrySCRequery", &area);
    EXPECT_EQ(prompts->texts(), QStringList({"请选择您要查询的商品！", "没有找到该商品！",
                                             "该商品没有需求整合数据，没有可推算的库存！"}));
}

TEST_F(DemandTest, ForecastPeriodsAtTheEdgesOfWeeksAndMonths)
{
    // A plan on the last day of a month: the first month row is one day.
    const QList<demand::Period> month = demand::ForecastPeriods(QDate(2027, 1, 31), 2);
    // Index 0 and 1 are the overdue and planning-day periods, so the first month period is at
    // index 2. Here it is February 1 alone.
    ASSERT_GE(month.size(), 3);
    EXPECT_EQ(month[2].Begin, QDate(2027, 2, 1));
    EXPECT_EQ(month[2].End, QDate(2027, 2, 1));
    // A plan on a Sunday: the first week runs Monday to Sunday; on a
    // Saturday it is the Sunday alone.
    const QList<demand::Period> week = demand::ForecastPeriods(QDate(2027, 2, 28), 1);
    EXPECT_EQ(week[2].Begin, QDate(2027, 3, 1));
    EXPECT_EQ(week[2].End, QDate(2027, 3, 7));
    EXPECT_EQ(week[2].Label, "2027-03-07");
    // The overdue period ends the day before the planning day.
    EXPECT_EQ(week[0].End, QDate(2027, 2, 27));
    const QList<demand::Period> saturday = demand::ForecastPeriods(QDate(2027, 2, 27), 1);
    // With a Saturday as planning day, the Sunday stands alone at index 2 and the first full week
    // follows at index 3.
    EXPECT_EQ(saturday[2].Begin, QDate(2027, 2, 28));
    EXPECT_EQ(saturday[2].End, QDate(2027, 2, 28));
    EXPECT_EQ(saturday[3].Begin, QDate(2027, 3, 1));
    EXPECT_EQ(saturday[3].End, QDate(2027, 3, 7));
}

TEST_F(DemandTest, TheEnglishBuildSpeaksEnglish)
{
    Build::setEnglish(true);
    threeMovements();
    wizard([&](TfrmSCSOmrpBala* w) {
        EXPECT_EQ(w->windowTitle(), "Sale Order Integration confirmation");
        EXPECT_EQ(w->btNext1->text(), "Next");
        EXPECT_EQ(w->chkIsSafe->text(), "Consider current stock");
        clickButton(w, "btSelectAll");
        tick(w->chkIsSafe);
        clickButton(w, "btNext1");
        EXPECT_EQ(w->btQuery->text(), "Quary");
        screenShot(w, "frmSCSOmrpBala_en");
        clickButton(w, "btNext2");
        EXPECT_EQ(w->btSure->text(), "Sure");
        clickButton(w, "btSure");
    });
    EXPECT_EQ(prompts->texts(), QStringList({"Integrated succeed"}));
    // The plan memo is stored in the same text in the English build.
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM SCMPlan WHERE Memo = '由销售订单需求整合生成'").toInt(), 2);
    onModal("frmAutoCreatePlan", [&](QWidget* d) {
        auto* w = static_cast<TfrmAutoCreatePlan*>(d);
        EXPECT_EQ(w->windowTitle(), "Sales Order change to MPS");
        EXPECT_EQ(w->suiBtChange->text(), "Change to MPS");
        screenShot(d, "frmAutoCreatePlan_en");
        pressKey(w->suiEdtOrderNo, Qt::Key_Escape);
    });
    WindowCatalogue::open("frmAutoCreatePlan", &area);
}

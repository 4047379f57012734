// Master production plans and manufacturing orders over the real server,
// driven through their windows: the plan's save refusals, take-over of a
// plan's remainder in both builds, lines scaled with the order quantity,
// the counters the audit, un-audit and completion keep (each held to the
// books check), and two workstations taking the same remainder.
#include "tests/production/planning/PlanningTest.h"
#include "core/windows/Select.h"
#include "tests/support/OtherSession.h"
#include "tests/support/PostingMatrix.h"
#include "tests/support/TestServer.h"
#include "tests/support/UnAuditRace.h"
#include "platform/ui/DateBox.h"
#include <QCheckBox>
#include <QMenu>
#include <QToolBar>

namespace {

// A new plan: the goods typed (empty: none), the quantity and finish date
// when given; its number, empty when the save was refused.
QString newPlan(TfrmSCMPlan* w, const QString& goods, const QString& qty, const QDate& finish)
{
    trigger(w, "bAdd");
    if (!goods.isEmpty())
        typeAndEnter(w->suidbGoodsName, goods);
    if (!qty.isEmpty())
        typeAndEnter(w->suidbQuantity, qty);
    if (finish.isValid())
        typeDate(w->suidbFinishDate, finish);
    trigger(w, "bSave");
    return w->bSave->isEnabled() ? QString() : w->dtsMain->value("OrderNo").toString();
}

} // namespace

// Each missing box refuses the save with its message, before any number is
// taken, and takes the clerk to the box (saved from the memo box, where the
// cursor was): the first plan saved afterwards is still the first number.
TEST_F(PlanningTest, PlanSaveRefusalsTakeNoNumber)
{
    auto* w = open<TfrmSCMPlan>();
    const QDate finish(2026, 12, 20);
    struct Case {
        QString goods, qty;
        QDate finish;
        QString message;
        QWidget* at;
    } cases[] = {
        {"", "10", finish, "商品不能为空！", w->suidbGoodsName},
        {"台灯", "10", QDate(), "计划完工日期不能为空！ ", w->suidbFinishDate},
        {"台灯", " ", finish, "计划数量不能为空！ ", w->suidbQuantity},
        {"台灯", "-2", finish, "计划数量必须大于0！", w->suidbQuantity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        prompts->clear();
        trigger(w, "bAdd");
        if (!c.goods.isEmpty())
            typeAndEnter(w->suidbGoodsName, c.goods);
        typeAndEnter(w->suidbQuantity, c.qty);
        if (c.finish.isValid())
            typeDate(w->suidbFinishDate, c.finish);
        click(w->suidbMemo);
        EXPECT_EQ(saved(w), "");
        EXPECT_EQ(prompts->texts().value(0), c.message);
        EXPECT_EQ(QApplication::focusWidget(), c.at);
        trigger(w, "bCancel");
    }
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM SCMPlan").toInt(), 0);
    const QString no = newPlan(w, "台灯", "10", finish);
    EXPECT_EQ(no, "MP0001");
    EXPECT_EQ(w->suidbModel->text(), "T1");
    screenShot(&area, "plan-saved");
    EXPECT_EQ(Db().scalar("SELECT GoodsNo || '/' || trim_scale(Quantity) || '/' || to_char(FinishDate, 'YYYY-MM-DD') "
                          "FROM SCMPlan WHERE OrderNo = 'MP0001'").toString(),
              "P1/10/2026-12-20");
    // An edit keeps the number.
    trigger(w, "bEdit");
    typeAndEnter(w->suidbQuantity, "12");
    trigger(w, "bSave");
    EXPECT_EQ(Db().scalar("SELECT OrderNo || '/' || trim_scale(Quantity) FROM SCMPlan").toString(), "MP0001/12");
}

// The stop box stores what it shows: a new plan left unticked is stored
// not stopped (0, not empty), one ticked stopped.
TEST_F(PlanningTest, APlansStopBoxStoresWhatItShows)
{
    auto* w = open<TfrmSCMPlan>();
    for (const bool ticked : {false, true}) {
        SCOPED_TRACE(ticked ? "ticked" : "unticked");
        trigger(w, "bAdd");
        typeAndEnter(w->suidbGoodsName, "台灯");
        typeAndEnter(w->suidbQuantity, "10");
        typeDate(w->suidbFinishDate, QDate(2026, 12, 20));
        if (ticked)
            tick(w->suichkStopFlag);
        EXPECT_EQ(w->suichkStopFlag->isChecked(), ticked);
        trigger(w, "bSave");
        ASSERT_FALSE(w->bSave->isEnabled()) << prompts->texts().join(" | ").toStdString();
        EXPECT_EQ(Db().scalar("SELECT coalesce(CAST(StopFlag AS text), 'NULL') FROM SCMPlan WHERE OrderNo = ?",
                              {w->dtsMain->value("OrderNo")})
                      .toString(),
                  ticked ? "1" : "0");
    }
}

// A plan, which has no lines, is deleted through its window: its header
// goes, and the window shows no plan.
TEST_F(PlanningTest, APlanIsDeletedThroughItsWindow)
{
    auto* w = open<TfrmSCMPlan>();
    const QString no = newPlan(w, "台灯", "10", QDate(2026, 12, 20));
    ASSERT_EQ(no, "MP0001");
    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    ASSERT_TRUE(trigger(w, "bDeleteOrder"));
    EXPECT_EQ(prompts->texts(), QStringList{"删除该单后不能恢复，确认要删除该单吗？"});
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM SCMPlan").toInt(), 0);
    EXPECT_TRUE(w->suidbGoodsName->text().isEmpty());
}

// Neither window has a red reversal: no tool button, no menu item, no
// shortcut reaching an operation.
TEST_F(PlanningTest, NoRedReversalOnPlansOrOrders)
{
    auto* plan = open<TfrmSCMPlan>();
    auto* order = open<TfrmSCManuOrder>();
    for (TfrmRootOrder* w : std::initializer_list<TfrmRootOrder*>{plan, order}) {
        EXPECT_EQ(w->findChild<QToolButton*>("suitbRed"), nullptr);
        for (QAction* a : w->suiOrderMenu->actions())
            EXPECT_NE(a->text(), "冲红");
        for (QAction* a : w->actions())
            EXPECT_NE(a->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    }
}

// A plan audited, then refused an un-audit while in production; free again
// once the order is un-audited.
TEST_F(PlanningTest, PlanUnAuditRefusedWhileInProduction)
{
    auto* w = open<TfrmSCMPlan>();
    const QString no = newPlan(w, "台灯", "10", QDate(2026, 12, 20));
    trigger(w, "bCheck");
    EXPECT_EQ(Db().scalar("SELECT CheckFlag FROM SCMPlan WHERE OrderNo = ?", {no}).toInt(), 1);
    Db().exec("INSERT INTO SCManuOrder (OrderNo, OrderDate, DepartmentNo, GoodsNo, Quantity, BeginDate, EndDate, "
              "MPlanOrderNo) VALUES ('JGX', now(), 'D1', 'P1', 4, now(), now(), ?)",
              {no});
    Db().exec("SELECT P_SCManuOrderCheck('JGX')");
    Db().exec("UPDATE SCManuOrder SET CheckFlag = 1 WHERE OrderNo = 'JGX'");
    prompts->clear();
    trigger(w, "bUnCheck");
    EXPECT_EQ(prompts->texts().value(0), "该单已加工，不能反审核！");
    EXPECT_EQ(Db().scalar("SELECT CheckFlag FROM SCMPlan WHERE OrderNo = ?", {no}).toInt(), 1);
    EXPECT_EQ(manuQuantity(no), 4);
    expectBooks();
}

// A plan of 10 with 4 in production offers 6: the order takes quantity 6,
// the plan's finish date and the components times 6; both builds give the
// same lines. Audited, the plan is full and no longer offered.
TEST_F(PlanningTest, TakeOverOfAPlanInBothBuilds)
{
    auto* w = open<TfrmSCManuOrder>();
    auditedPlan("MP0001", 10, 4);
    std::map<QString, std::map<QString, double>> byBuild;
    for (bool english : {false, true}) {
        Build::setEnglish(english);
        auto* o = open<TfrmSCManuOrder>();
        QStringList offered;
        takeOver(o, "MP0001", &offered);
        EXPECT_EQ(offered, QStringList({"MP0001"}));
        EXPECT_EQ(o->dtsMain->value("Quantity").toDouble(), 6);
        EXPECT_EQ(o->dtsMain->value("MPlanOrderNo").toString(), "MP0001");
        EXPECT_EQ(o->dtsMain->value("EndDate").toDate(), QDate(2026, 12, 31));
        EXPECT_EQ(o->dtsMain->value("GoodsName").toString(), "台灯");
        byBuild[english ? "en" : "zh"] = lines(o);
        screenShot(&area, english ? "manu-order-taken-over-EN" : "manu-order-taken-over-CH");
        discard(o, *prompts);
    }
    Build::setEnglish(false);
    EXPECT_EQ(byBuild["zh"], (std::map<QString, double>{{"A01", 12}, {"B01", 18}}));
    EXPECT_EQ(byBuild["en"], byBuild["zh"]);

    takeOver(w, "MP0001");
    typeDates(w, QDate(2026, 12, 1), QDate(2026, 12, 31));
    const QString no = saved(w);
    ASSERT_FALSE(no.isEmpty());
    trigger(w, "bCheck");
    EXPECT_EQ(orderValue(no, "CheckFlag"), "1");
    EXPECT_EQ(manuQuantity("MP0001"), 10);
    expectBooks();
    QStringList offered;
    trigger(w, "bAdd");
    pickDocument("frmSelectSCMPlan", "", &offered);
    click(w->btBB);
    EXPECT_TRUE(offered.isEmpty()) << offered.join(",").toStdString();
}

// An order that takes over a plan keeps it while its product is the plan's
// as the server compares keys: the plan's 'pi' chosen again as 'Pİ' (Qt
// lowers 'İ' otherwise than the server) keeps the plan; 'Pſ' chosen over
// the plan's 'PS' (Qt folds 'ſ' as 's', the server keeps them apart) is
// another product, and the order no longer charges the plan.
TEST_F(PlanningTest, AnOrdersProductIsThePlansAsTheServerComparesKeys)
{
    Db().execScript(R"(
        INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, CostPrice, StopFlag, CombineFlag) VALUES
            ('PS', 'S01', '插座', '个', 0, 0, 1), ('Pſ', 'S02', '插头', '个', 0, 0, 1),
            ('Pİ', 'I01', '开关', '个', 0, 0, 1);
        INSERT INTO JBGoodsCombine (GoodsNo, CGoodsNo, Quantity, LoseRate) VALUES
            ('PS', 'A1', 1, 0), ('Pſ', 'B1', 1, 0), ('Pİ', 'A1', 1, 0);
        INSERT INTO SCMPlan (OrderNo, OrderDate, Operator, GoodsNo, Quantity, FinishDate, ManuQuantity, CheckFlag)
            VALUES ('MP0005', date_trunc('day', now()), '李四', 'PS', 5, CAST('2026-12-31' AS timestamp), 0, 1),
                   ('MP0006', date_trunc('day', now()), '李四', 'pi', 5, CAST('2026-12-31' AS timestamp), 0, 1);
    )");
    const struct Case {
        const char* what;
        QString plan, product, goods, charged;
    } cases[] = {
        {"the plan's product chosen again in another case", "MP0006", "开关", "Pİ", "MP0006"},
        {"another product Qt folds alike", "MP0005", "插头", "Pſ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* w = open<TfrmSCManuOrder>();
        takeOver(w, c.plan);
        ASSERT_EQ(w->dtsMain->value("MPlanOrderNo").toString(), c.plan);
        // The name typed, then the goods chosen by it through the box's button.
        typeAndEnter(w->suidbGoodsName, c.product);
        clickButton(w, "suitbGoodsName");
        typeDates(w, QDate(2026, 12, 1), QDate(2026, 12, 31));
        const QString no = saved(w);
        ASSERT_FALSE(no.isEmpty()) << prompts->texts().join(" | ").toStdString();
        EXPECT_EQ(orderValue(no, "GoodsNo"), c.goods);
        EXPECT_EQ(orderValue(no, "MPlanOrderNo"), c.charged);
        discard(w, *prompts);
    }
}

// The quantity the program gives (1 for the goods of a plan, a plan's
// remainder on an order) is typed over, after a click or a Tab into the
// box: what the clerk typed is what is stored, not the default with it.
TEST_F(PlanningTest, TheQuantityTypedReplacesTheOneGiven)
{
    auto* plan = open<TfrmSCMPlan>();
    trigger(plan, "bAdd");
    typeAndEnter(plan->suidbGoodsName, "台灯");
    ASSERT_EQ(plan->suidbQuantity->text(), "1");
    click(plan->suidbQuantity);
    EXPECT_EQ(plan->suidbQuantity->selectedText(), "1");
    typeKeys("20");
    typeDate(plan->suidbFinishDate, QDate(2026, 12, 20));
    screenShot(&area, "plan-typed-quantity-CH");
    trigger(plan, "bSave");
    EXPECT_EQ(Db().scalar("SELECT string_agg(trim_scale(Quantity)::text, ',') FROM SCMPlan").toString(), "20");

    Build::setEnglish(true);
    auditedPlan("MP0009", 10, 4);
    auto* o = open<TfrmSCManuOrder>();
    takeOver(o, "MP0009");
    ASSERT_EQ(o->dtsMain->value("Quantity").toDouble(), 6);
    click(o->suidbGoodsName);
    // Tab from the goods name on to the quantity, over the boxes between.
    for (int i = 0; i < 6 && QApplication::focusWidget() != o->suidbQuantity; ++i)
        pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), o->suidbQuantity);
    EXPECT_EQ(o->suidbQuantity->selectedText(), o->suidbQuantity->text());
    typeKeys("4");
    pressKey(o->suidbQuantity, Qt::Key_Tab);
    EXPECT_EQ(lines(o), (std::map<QString, double>{{"A01", 8}, {"B01", 12}}));
    typeDates(o, QDate(2026, 12, 1), QDate(2026, 12, 31));
    screenShot(&area, "manu-order-typed-quantity-EN");
    const QString no = saved(o);
    ASSERT_FALSE(no.isEmpty()) << prompts->texts().join(" | ").toStdString();
    EXPECT_EQ(orderValue(no, "trim_scale(Quantity)"), "4");
}

// The lines follow the order quantity in proportion: 6 to 3 halves them;
// once 0 was entered (with its message) later changes leave them.
TEST_F(PlanningTest, LinesScaleWithTheQuantity)
{
    auto* w = open<TfrmSCManuOrder>();
    trigger(w, "bAdd");
    typeAndEnter(w->suidbGoodsName, "台灯");
    EXPECT_EQ(lines(w), (std::map<QString, double>{{"A01", 2}, {"B01", 3}}));
    typeAndEnter(w->suidbQuantity, "6");
    EXPECT_EQ(lines(w), (std::map<QString, double>{{"A01", 12}, {"B01", 18}}));
    typeAndEnter(w->suidbQuantity, "3");
    EXPECT_EQ(lines(w), (std::map<QString, double>{{"A01", 6}, {"B01", 9}}));
    prompts->clear();
    typeAndEnter(w->suidbQuantity, "0");
    EXPECT_EQ(prompts->texts().value(0), "成品数量不能为0！");
    const auto atZero = lines(w);
    typeAndEnter(w->suidbQuantity, "5");
    EXPECT_EQ(lines(w), atZero);
}

// The order's start and finish typed into their blank boxes as a clerk
// writes dates (with dashes, without leading zeros, as eight digits) are
// the dates stored, in both builds; a text that is no date stores nothing.
TEST_F(PlanningTest, DatesTypedIntoTheBlankBoxesAreTheDatesStored)
{
    struct Case {
        bool english;
        QString begin, end;
        QString stored;
    } cases[] = {
        {false, "2027-03-08", "2027-3-28", "2027-03-08/2027-03-28"},
        {true, "20270405", "2027-4-5", "2027-04-05/2027-04-05"},
    };
    for (const Case& c : cases) {
        Build::setEnglish(c.english);
        auto* w = open<TfrmSCManuOrder>();
        trigger(w, "bAdd");
        pickDepartment(w);
        typeAndEnter(w->suidbGoodsName, "台灯");
        typeAndEnter(w->suidbQuantity, "2");
        auto* begin = qobject_cast<DateBox*>(w->suidbBeginDate);
        auto* end = qobject_cast<DateBox*>(w->suidbEndDate);
        ASSERT_NE(begin, nullptr);
        ASSERT_NE(end, nullptr);
        EXPECT_TRUE(begin->isBlank());
        EXPECT_TRUE(end->isBlank());
        // Not a day: refused in the box, which keeps the focus and no date.
        typeAndEnter(end, "2027-02-30");
        settle(20);
        EXPECT_TRUE(end->hasFocus());
        EXPECT_TRUE(end->isBlank());
        EXPECT_EQ(end->findChild<QLineEdit*>()->text(), "2027-02-30");
        typeAndEnter(begin, c.begin);
        // Saved from the tool bar while still in the box (a tool button
        // takes no focus): the typed date is the one saved, then shown in
        // the display format.
        typeInto(end, c.end);
        screenShot(&area, c.english ? "manu-order-typed-dates-EN" : "manu-order-typed-dates-CH");
        const QString no = saved(w);
        ASSERT_FALSE(no.isEmpty()) << prompts->texts().join(" | ").toStdString();
        EXPECT_EQ(Db().scalar("SELECT to_char(BeginDate, 'YYYY-MM-DD') || '/' || to_char(EndDate, 'YYYY-MM-DD') "
                              "FROM SCManuOrder WHERE OrderNo = ?",
                              {no})
                      .toString(),
                  c.stored);
        EXPECT_EQ(end->findChild<QLineEdit*>()->text(), c.stored.section('/', 1));
        // Read back into a window: the boxes show the stored dates.
        auto* again = open<TfrmSCManuOrder>();
        pickDocument("frmSelectSCManu", no);
        trigger(again, "bQuery");
        EXPECT_EQ(qobject_cast<DateBox*>(again->suidbBeginDate)->text() + "/"
                      + qobject_cast<DateBox*>(again->suidbEndDate)->text(),
                  c.stored);
    }
}

// A save of a stored order while its finish date holds a text that is no
// date (typed to its end or half typed) is refused with a sentence naming
// the box: the red box keeps its text and the focus, the stored date stays.
// The first Esc gives the date back; a date typed then is the one stored.
TEST_F(PlanningTest, ASaveWhileTheFinishDateHoldsNoDateKeepsTheStoredDateAndSaysWhy)
{
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        auto* w = open<TfrmSCManuOrder>();
        trigger(w, "bAdd");
        pickDepartment(w);
        typeAndEnter(w->suidbGoodsName, "台灯");
        typeAndEnter(w->suidbQuantity, "2");
        typeDates(w, {2027, 3, 1}, {2027, 3, 20});
        const QString no = saved(w);
        ASSERT_FALSE(no.isEmpty()) << prompts->texts().join(" | ").toStdString();
        ASSERT_TRUE(trigger(w, "bEdit"));
        for (const QString typed : {"2027-02-30", "2027-0"}) {
            SCOPED_TRACE(typed.toStdString());
            typeInto(w->suidbEndDate, typed);
            prompts->clear();
            EXPECT_EQ(saved(w), "");
            EXPECT_EQ(prompts->texts(),
                      QStringList{tx("完工日期：“%1”不是有效的日期，请按 年-月-日 输入，或按 Esc 恢复原来的日期。",
                                     "Finish date: \"%1\" is not a date. Type year-month-day, or press Esc to get the "
                                     "date back.")
                                      .arg(typed)});
            EXPECT_TRUE(w->suidbEndDate->hasFocus());
            EXPECT_EQ(w->suidbEndDate->findChild<QLineEdit*>()->text(), typed);
            EXPECT_EQ(orderValue(no, "EndDate::date"), "2027-03-20");
        }
        screenShot(&area, english ? "manu-order-refused-date-EN" : "manu-order-refused-date-CH");
        prompts->clear();
        pressKey(w->suidbEndDate, Qt::Key_Escape);
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join(" | ").toStdString();
        EXPECT_EQ(w->suidbEndDate->text(), "2027-03-20");
        EXPECT_TRUE(w->bSave->isEnabled());
        typeInto(w->suidbEndDate, "2027-3-25");
        EXPECT_EQ(saved(w), no);
        EXPECT_EQ(orderValue(no, "EndDate::date"), "2027-03-25");
    }
    Build::setEnglish(false);
}

// The order's own checks: a start after the finish is refused, and so is
// a quantity of 0; each takes the clerk to its box (saved from the memo
// box, where the cursor was), and nothing is stored.
TEST_F(PlanningTest, OrderSaveRefusals)
{
    auto* w = open<TfrmSCManuOrder>();
    struct Case {
        bool department;
        QString qty;
        QDate begin, end;
        QString message;
        QWidget* at;
    } cases[] = {
        {false, "2", {2026, 12, 1}, {2026, 12, 9}, "组部门车间不能为空！ ", w->suidbDepartmentName},
        {true, "2", {}, {2026, 12, 9}, "开工日期不能为空！", w->suidbBeginDate},
        {true, "2", {2026, 12, 10}, {2026, 12, 9}, "开工日期不能大于完工日期！", w->suidbEndDate},
        {true, "0", {2026, 12, 1}, {2026, 12, 9}, "生产数量必须大于0！", w->suidbQuantity},
        // Beyond its column, which the lines scaled with it are too: the
        // box typed into is named, and the clerk is taken back to it.
        {true, "1e20", {2026, 12, 1}, {2026, 12, 9},
         "单据保存失败！失败原因：【生产数量】的数值100000000000000000000超出范围（整数部分最多14位），不能保存！",
         w->suidbQuantity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        trigger(w, "bAdd");
        if (c.department)
            pickDepartment(w);
        typeAndEnter(w->suidbGoodsName, "台灯");
        typeAndEnter(w->suidbQuantity, c.qty);
        if (c.begin.isValid())
            typeDate(w->suidbBeginDate, c.begin);
        typeDate(w->suidbEndDate, c.end);
        click(w->suidbMemo);
        prompts->clear();
        EXPECT_EQ(saved(w), "");
        EXPECT_EQ(prompts->texts().last(), c.message);
        EXPECT_EQ(QApplication::focusWidget(), c.at);
        trigger(w, "bCancel");
    }
    EXPECT_EQ(Db().scalar("SELECT count(*) FROM SCManuOrder").toInt(), 0);
}

// Un-audit is refused once goods were received; otherwise (material issued
// or not) it gives the quantity back to the plan and clears the completion,
// so a mistaken completion is undone. Completion: refused unaudited, done
// once, refused twice.
TEST_F(PlanningTest, UnAuditAndCompletion)
{
    auditedPlan("MP0001", 10);
    auto* w = open<TfrmSCManuOrder>();
    takeOver(w, "MP0001");
    typeAndEnter(w->suidbQuantity, "4");
    typeDates(w, QDate(2026, 12, 1), QDate(2026, 12, 31));
    const QString no = saved(w);
    ASSERT_FALSE(no.isEmpty());
    prompts->clear();
    trigger(w, "bOtherA");
    EXPECT_EQ(prompts->texts().value(0), "该单未审核，不能完工！");
    prompts->clear();
    trigger(w, "bCheck");
    EXPECT_EQ(prompts->texts(), QStringList());
    EXPECT_EQ(Db().scalar("SELECT string_agg(SerialNo::text, ',' ORDER BY SerialNo) FROM SCManuOrderDetail").toString(), "1,2");
    EXPECT_EQ(manuQuantity("MP0001"), 4);

    struct Case {
        const char* setup;
        const char* undo;
        QString message;
    } cases[] = {
        {"UPDATE SCManuOrder SET InStoreQty = 2 WHERE OrderNo = '%1'",
         "UPDATE SCManuOrder SET InStoreQty = 0 WHERE OrderNo = '%1'", "该单入库，不能反审核！"},
    };
    for (const Case& c : cases) {
        Db().exec(QString::fromLatin1(c.setup).arg(no));
        prompts->clear();
        trigger(w, "bUnCheck");
        EXPECT_EQ(prompts->texts().value(0), c.message);
        EXPECT_EQ(orderValue(no, "CheckFlag"), "1");
        EXPECT_EQ(manuQuantity("MP0001"), 4);
        Db().exec(QString::fromLatin1(c.undo).arg(no));
    }

    prompts->clear();
    prompts->answer(prompt::Answer::Yes);
    trigger(w, "bOtherA");
    EXPECT_EQ(prompts->texts().value(0), "确实要做完工处理吗？");
    EXPECT_EQ(orderValue(no, "InAllFlag"), "1");
    EXPECT_TRUE(w->suichkInAllFlag->isChecked());
    prompts->clear();
    trigger(w, "bOtherA");
    EXPECT_EQ(prompts->texts().value(0), "该单已完工，不需再完工！");

    EXPECT_EQ(Db().scalar("SELECT P_SCManuOrderFinish('nope')").toInt(), 1);

    trigger(w, "bUnCheck");
    EXPECT_EQ(orderValue(no, "CheckFlag"), "0");
    EXPECT_EQ(orderValue(no, "InAllFlag"), "0");
    EXPECT_EQ(manuQuantity("MP0001"), 0);
    expectBooks();
}

// The English build shows the order's refusals in Chinese, as the Chinese
// build does, and its log gives them, and the completion, in English.
TEST_F(PlanningTest, TheEnglishBuildLogsTheOrdersRefusalsInEnglish)
{
    auditedPlan("MP0001", 10);
    Build::setEnglish(true);
    auto* w = open<TfrmSCManuOrder>();
    takeOver(w, "MP0001");
    typeAndEnter(w->suidbQuantity, "4");
    typeDates(w, QDate(2026, 12, 10), QDate(2026, 12, 9));
    prompts->clear();
    EXPECT_EQ(saved(w), "");
    EXPECT_EQ(prompts->texts().value(0), "开工日期不能大于完工日期！");
    const QString refused = w->dbOrderNo->text();
    typeDates(w, QDate(2026, 12, 1), QDate(2026, 12, 31));
    const QString no = saved(w);
    ASSERT_FALSE(no.isEmpty());
    trigger(w, "bCheck");
    Db().exec("UPDATE SCManuOrder SET InStoreQty = 2 WHERE OrderNo = ?", {no});
    prompts->clear();
    trigger(w, "bUnCheck");
    EXPECT_EQ(prompts->texts().value(0), "该单入库，不能反审核！");
    Db().exec("UPDATE SCManuOrder SET InStoreQty = 0 WHERE OrderNo = ?", {no});
    prompts->answer(prompt::Answer::Yes);
    trigger(w, "bOtherA");
    Build::setEnglish(false);
    QStringList logged;
    DbResult q = Db().select("SELECT ActionContent FROM XTUserLog WHERE ActionContent NOT LIKE ' %' ORDER BY LogId");
    while (q.next())
        logged << q.value(0).toString();
    EXPECT_EQ(logged, QStringList({"Add [Manufacture Bill] failed, bill No.(" + refused
                                       + "), reason: The begin date can not be later than the finish date!",
                                   "Add [Manufacture Bill] done, bill No.(" + no + ")",
                                   "Audit [Manufacture Bill] done, bill No.(" + no + ")",
                                   "UnAudit [Manufacture Bill] failed, bill No.(" + no
                                       + "), reason: Goods of the bill have been stocked in, it can not be unaudited!",
                                   "Finish [Manufacture Bill] done, bill No.(" + no + ")"}));
}

// Completion takes the window's audit right: without it the button is off.
TEST_F(PlanningTest, CompletionNeedsTheAuditRight)
{
    auditedPlan("MP0001", 10, 3);
    Db().exec("UPDATE SCManuOrder SET OrderNo = 'JG0009' WHERE OrderNo = 'OLD-MP0001'");
    Ctx.OpenOrderNo = "JG0009"; // as a query's drill-down opens it
    auto* w = open<TfrmSCManuOrder>();
    EXPECT_TRUE(w->bOtherA->isEnabled());
    TfrmRoot::SetTag(w->bCheck, 0);
    w->SetsuiToolar(3);
    EXPECT_FALSE(w->bOtherA->isEnabled());
    EXPECT_EQ(orderValue("JG0009", "InAllFlag"), "0");
}

// Two workstations audit orders over the same remainder of 6: the second
// waits for the first's plan lock, reads the plan again and is refused.
TEST_F(PlanningTest, TwoWorkstationsCannotOverAllocateAPlan)
{
    auditedPlan("MP0001", 10, 4);
    auto* w = open<TfrmSCManuOrder>();
    QStringList numbers;
    for (int i = 0; i < 2; ++i) {
        takeOver(w, "MP0001");
        typeDates(w, QDate(2026, 12, 1), QDate(2026, 12, 31));
        numbers << saved(w);
    }
    ASSERT_EQ(numbers, QStringList({"JG0001", "JG0002"}));
    OtherSession first(dbName, [](Connection& c) {
        c.scalar("SELECT P_SCManuOrderCheck('JG0001')");
        c.exec("UPDATE SCManuOrder SET CheckFlag = 1 WHERE OrderNo = 'JG0001'");
    });
    prompts->clear();
    trigger(w, "bCheck");
    first.release();
    EXPECT_EQ(prompts->texts().value(0),
              "主生产计划单[MP0001]只剩0未加工，加工数量6超出计划，不能审核！");
    EXPECT_EQ(orderValue("JG0002", "CheckFlag"), "0");
    EXPECT_EQ(manuQuantity("MP0001"), 10);
    expectBooks();
}

// An order that took a plan over and then got another product: the window
// drops the plan link with the product; an order stored with another
// goods' plan (an older copy) is refused at its audit. A plan is never
// charged with another goods.
TEST_F(PlanningTest, APlanIsChargedOnlyWithItsOwnGoods)
{
    auditedPlan("MP0001", 10);
    auto* w = open<TfrmSCManuOrder>();
    takeOver(w, "MP0001");
    typeAndEnter(w->suidbGoodsName, "灯座");
    EXPECT_EQ(w->dtsMain->value("MPlanOrderNo").toString(), "");
    typeDates(w, QDate(2026, 12, 1), QDate(2026, 12, 31));
    const QString free = saved(w);
    ASSERT_FALSE(free.isEmpty());
    prompts->clear();
    trigger(w, "bCheck");
    EXPECT_EQ(prompts->texts(), QStringList());
    EXPECT_EQ(orderValue(free, "CheckFlag"), "1");
    EXPECT_EQ(manuQuantity("MP0001"), 0);

    takeOver(w, "MP0001");
    typeDates(w, QDate(2026, 12, 1), QDate(2026, 12, 31));
    const QString taken = saved(w);
    ASSERT_FALSE(taken.isEmpty());
    Db().exec("UPDATE SCManuOrder SET GoodsNo = 'B1' WHERE OrderNo = ?", {taken});
    prompts->clear();
    trigger(w, "bCheck");
    EXPECT_EQ(prompts->texts().value(0), "加工单的商品不是主生产计划单[MP0001]的商品，不能审核！");
    EXPECT_EQ(orderValue(taken, "CheckFlag"), "0");
    EXPECT_EQ(manuQuantity("MP0001"), 0);
    expectBooks();
}

// The English build's own texts.
TEST_F(PlanningTest, EnglishBuildTexts)
{
    Build::setEnglish(true);
    auto* plan = open<TfrmSCMPlan>();
    EXPECT_EQ(plan->windowTitle(), "MPS Bill");
    EXPECT_EQ(plan->suichkStopFlag->text(), "Give up Plan");
    EXPECT_EQ(newPlan(plan, "", "1", QDate(2026, 12, 1)), "");
    EXPECT_EQ(prompts->texts().value(0), "the goods can not be empty!");
    trigger(plan, "bCancel");
    auto* order = open<TfrmSCManuOrder>();
    EXPECT_EQ(order->windowTitle(), "Manufacture Bill");
    EXPECT_EQ(order->suidbGoodsCode, nullptr);
    EXPECT_EQ(order->suichkInAllFlag->text(), "Manufacture finish");
    prompts->clear();
    trigger(order, "bOtherB");
    EXPECT_EQ(prompts->texts().value(0), "The bill is not in editor state! You can't choose MPS Bill!");
}

// The posting matrix: a plan's audit moves nothing; an order's audit puts
// its quantity into the plan, its completion marks it, and an un-audit
// takes both back. Each row held to the books check.
TEST_F(PlanningTest, PostingMatrixRows)
{
    auto* plan = open<TfrmSCMPlan>();
    const QString planNo = newPlan(plan, "台灯", "10", QDate(2026, 12, 20));
    ASSERT_FALSE(planNo.isEmpty());
    const std::vector<PostingBalance> balances = {
        {"planned", "SELECT ManuQuantity FROM SCMPlan WHERE OrderNo = ?", {planNo}},
        {"finished", "SELECT coalesce(sum(InAllFlag), 0) FROM SCManuOrder"},
    };
    RunPostingMatrix(*prompts, balances, {"SCMPlan 10", plan, {}, false});
    trigger(plan, "bQuit");

    auto* w = open<TfrmSCManuOrder>();
    takeOver(w, planNo);
    typeDates(w, QDate(2026, 12, 1), QDate(2026, 12, 31));
    ASSERT_FALSE(saved(w).isEmpty());
    RunPostingMatrix(*prompts, balances, {"SCManuOrder 10 of plan", w, {{"planned", 10}}, false});
    RunPostingTable(Db(), balances,
                    {{"complete",
                      [&] {
                          prompts->answer(prompt::Answer::Yes);
                          trigger(w, "bOtherA");
                      },
                      {{"finished", 1}}},
                     {"un-audit completed", [&] { trigger(w, "bUnCheck"); }, {{"planned", -10}, {"finished", -1}}}});
}

namespace {

// The lines with goods as the window shows them and as they are stored:
// place, number, goods and figures, the counters others keep included
// (at gives a line's columns in that order).
QString lineText(const std::function<QVariant(int)>& at)
{
    QStringList parts{at(0).toString(), at(1).toString(), at(2).toString()};
    for (int i = 3; i < 7; ++i)
        parts << (at(i).isNull() ? QString("null") : QString::number(at(i).toDouble()));
    return parts.join("|");
}

const QStringList kLineColumns{"SerialNo", "OrderNo", "GoodsNo", "Quantity", "CKPrice", "TakeQuantity", "UsedQty"};

QStringList shownLines(TfrmSCManuOrder* w)
{
    QStringList out;
    DataSet& d = *w->dtsDetail;
    for (int r = 0; r < d.recordCount(); ++r)
        if (!d.valueAt(r, d.fieldIndex("GoodsNo")).toString().isEmpty())
            out << lineText([&](int i) { return d.valueAt(r, d.fieldIndex(kLineColumns[i])); });
    return out;
}

QStringList storedLines(const QString& no)
{
    QStringList out;
    DbResult r = Db().select(
        QString("SELECT %1 FROM SCManuOrderDetail WHERE OrderNo = ? ORDER BY SerialNo").arg(kLineColumns.join(", ")), {no});
    while (r.next())
        out << lineText([&](int i) { return r.value(i); });
    return out;
}

} // namespace

// A saved order shows its lines as stored, numbered, with the counters the
// server starts at 0 and each figure to the places its column keeps, the
// lines the window held taking what the save gave them (none read back); saved again
// unchanged and audited, it is the order as stored, not one another
// workstation changed.
TEST_F(PlanningTest, ASavedOrderShowsItsLinesAsStored)
{
    const struct Case {
        const char* what;
        bool english;
        QString quantity;
        QStringList stored;
    } cases[] = {
        {"figures the columns keep", false, "4", {"1|JG0001|A1|8|2.5|0|0", "2|JG0001|B1|12|1|0|0"}},
        {"figures rounded to the columns' places", true, "0.33333",
         {"1|JG0002|A1|0.6667|2.5|0|0", "2|JG0002|B1|1|1|0|0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build::setEnglish(c.english);
        auto* w = open<TfrmSCManuOrder>();
        trigger(w, "bAdd");
        pickDepartment(w);
        typeAndEnter(w->suidbGoodsName, "台灯");
        typeAndEnter(w->suidbQuantity, c.quantity);
        typeDates(w, QDate(2026, 12, 1), QDate(2026, 12, 31));
        QString no;
        const QStringList read = StatementsDuring([&] { no = saved(w); }, "SCManuOrderDetail a");
        ASSERT_FALSE(no.isEmpty()) << prompts->texts().join(" | ").toStdString();
        EXPECT_EQ(read, QStringList()) << "the lines are read again";
        EXPECT_EQ(storedLines(no), c.stored);
        EXPECT_EQ(shownLines(w), storedLines(no));
        screenShot(&area, c.english ? "manu-order-saved-EN" : "manu-order-saved-CH");
        prompts->clear();
        trigger(w, "bEdit");
        trigger(w, "bSave");
        trigger(w, "bCheck");
        EXPECT_EQ(prompts->texts(), QStringList());
        EXPECT_EQ(orderValue(no, "CheckFlag"), "1");
        EXPECT_EQ(shownLines(w), storedLines(no));
    }
    expectBooks();
}

// A new order's lines as the product's choice gave them (scaled with the
// quantity) are stored by the server from that choice: no line is sent back
// from the window, which keeps the lines it holds, numbered in code order;
// its audit works the lines' part of its version out once and reads no line
// again. A component's cost another workstation changes between the choice
// and the save leaves the lines stored as the window shows them, at the
// cost it showed; a session that no longer holds the choice (a new one, as
// after a reconnection) stores the lines the window holds.
TEST_F(PlanningTest, AnOrdersComponentsAreStoredByTheServerAsTheChoiceGaveThem)
{
    auto* w = open<TfrmSCManuOrder>();
    const auto newOrder = [&](const QString& quantity, const std::function<void()>& meanwhile) {
        trigger(w, "bAdd");
        pickDepartment(w);
        typeAndEnter(w->suidbGoodsName, "台灯");
        meanwhile();
        typeAndEnter(w->suidbQuantity, quantity);
        typeDates(w, QDate(2026, 12, 1), QDate(2026, 12, 31));
        QString no;
        const QStringList sent = StatementsDuring([&] { no = saved(w); }, "insert into SCManuOrderDetail");
        EXPECT_FALSE(no.isEmpty()) << prompts->texts().join(" | ").toStdString();
        return std::pair{no, sent.size()};
    };
    const auto [no, sent] = newOrder("4", [] {});
    EXPECT_EQ(sent, 0) << "the lines travel back from the window";
    EXPECT_EQ(storedLines(no), QStringList({"1|JG0001|A1|8|2.5|0|0", "2|JG0001|B1|12|1|0|0"}));
    EXPECT_EQ(shownLines(w), storedLines(no));
    for (int r = 0; r < w->dtsDetail->recordCount(); ++r)
        if (!w->dtsDetail->valueAt(r, w->dtsDetail->fieldIndex("GoodsNo")).toString().isEmpty())
            EXPECT_EQ(w->dtsDetail->rowStatus(r), DataSet::RowStatus::Unchanged) << r;

    // Neither the audit's own stamp nor a read after it goes through the
    // lines again.
    const QStringList again = StatementsDuring([&] { trigger(w, "bCheck"); },
                                               "(UPDATE SCManuOrder |SCManuOrderDetail a where ).*hashint8extended");
    EXPECT_EQ(orderValue(no, "CheckFlag"), "1") << prompts->texts().join(" | ").toStdString();
    EXPECT_EQ(again, QStringList());

    const auto [costed, sentCosted] =
        newOrder("2", [] { Db().exec("UPDATE JBGoods SET CostPrice = 9 WHERE GoodsNo = 'A1'"); });
    EXPECT_EQ(sentCosted, 0);
    EXPECT_EQ(storedLines(costed), QStringList({"1|JG0002|A1|4|2.5|0|0", "2|JG0002|B1|6|1|0|0"}));
    EXPECT_EQ(shownLines(w), storedLines(costed));

    const auto [lost, sentLost] = newOrder("3", [] { Db().execScript("DISCARD TEMP"); });
    EXPECT_EQ(lost, "JG0003");
    EXPECT_EQ(sentLost, 1);
    EXPECT_EQ(storedLines(lost), QStringList({"1|JG0003|A1|6|9|0|0", "2|JG0003|B1|9|1|0|0"}));
    EXPECT_EQ(shownLines(w), storedLines(lost));
    expectBooks();
}

// The number is drawn in the save's transaction, after the plan taken over
// is locked: a save refused there (a line's quantity beyond its column,
// found once the column's digits are read) takes no number, and the next
// order saved takes the first.
TEST_F(PlanningTest, ASaveRefusedInItsTransactionTakesNoNumber)
{
    auditedPlan("MP0001", 10);
    auto* w = orderOfPlan("MP0001");
    typeAndEnter(w->suidbQuantity, "100000000000000");
    prompts->clear();
    EXPECT_EQ(saved(w), "");
    EXPECT_EQ(prompts->texts().value(0),
              "单据保存失败！失败原因：【生产数量】的数值100000000000000超出范围（整数部分最多14位），不能保存！");
    EXPECT_EQ(QApplication::focusWidget(), w->suidbQuantity);
    EXPECT_EQ(Db().scalar("SELECT OrderNo FROM JBBill WHERE BillName = 'SCManuOrder'").toInt(), 0);
    trigger(w, "bCancel");
    orderOfPlan("MP0001", w);
    EXPECT_EQ(saved(w), "JG0001") << prompts->texts().join(" | ").toStdString();
    expectBooks();
}

// Another workstation saving an order holds the numbering until it
// commits: the window's save waits for it, after locking the plan it takes
// over, and takes the next number.
TEST_F(PlanningTest, TwoWorkstationsSavingOrdersTakeNumbersInTurn)
{
    auditedPlan("MP0001", 10);
    auto* w = orderOfPlan("MP0001");
    OtherSession other(dbName, [](Connection& c) {
        const QString no = c.scalar("UPDATE JBBill SET OrderNo = OrderNo + 1 WHERE BillName = 'SCManuOrder' "
                                    "RETURNING PreNo || lpad(OrderNo::text, 4, '0')")
                               .toString();
        c.exec("INSERT INTO SCManuOrder (OrderNo, OrderDate, DepartmentNo, DepartmentName, GoodsNo, Quantity, BeginDate, "
               "EndDate, CheckFlag) VALUES (?, now(), 'D1', '装配车间', 'P1', 1, now(), now(), 0)",
               {no});
    });
    const QString no = saved(w);
    EXPECT_TRUE(other.release());
    EXPECT_EQ(no, "JG0002") << prompts->texts().join(" | ").toStdString();
    EXPECT_EQ(Db().scalar("SELECT string_agg(OrderNo::text, ',' ORDER BY OrderNo) FROM SCManuOrder").toString(),
              "JG0001,JG0002");
    EXPECT_EQ(orderValue("JG0002", "MPlanOrderNo"), "MP0001");
    expectBooks();
}

// The plan's and the order's product is found as the assembly notes find
// theirs, once the clerk ends the entry: an exact name, else an exact code
// in any case, else the goods picker opened with the text (a code opened it
// and, closed without a choice, left no product). The product and the
// order's materials follow; the plan is stored with it. Both builds.
TEST_F(PlanningTest, TheProductIsFoundByNameThenByCodeThenInThePicker)
{
    const struct {
        bool order, english;
        const char* typed;
        bool byTab;
        const char* picked; // the code chosen in the picker it opens; none: no picker
    } cases[] = {
        {false, false, "P01", false, nullptr},
        {true, true, "p01", true, nullptr},
        {false, true, "台灯", true, nullptr},
        {true, false, "P01", false, nullptr},
        {true, false, "灯", false, "P01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2%3").arg(c.order ? "order" : "plan", c.typed, c.byTab ? " Tab" : " Enter").toStdString());
        Build::setEnglish(c.english);
        TfrmPlanningOrder* w = c.order ? static_cast<TfrmPlanningOrder*>(open<TfrmSCManuOrder>())
                                       : static_cast<TfrmPlanningOrder*>(open<TfrmSCMPlan>());
        trigger(w, "bAdd");
        click(w->suidbGoodsName);
        typeKeys(QString::fromUtf8(c.typed));
        const auto endEntry = [&] { pressKey(w->suidbGoodsName, c.byTab ? Qt::Key_Tab : Qt::Key_Return); };
        if (c.picked) {
            QString preset;
            onModal("frmSelectGoodsOne", [&](QWidget* p) {
                auto* select = qobject_cast<TfrmSelect*>(p);
                ASSERT_NE(select, nullptr);
                preset = select->strNameFieldValue;
                clickRowWith(select->dbgSelect, "GoodsCode", QString::fromLatin1(c.picked));
                clickButton(select, "suibtSelect");
            });
            endEntry();
            EXPECT_EQ(preset, QString::fromUtf8(c.typed));
        } else {
            EXPECT_EQ(modalsWhile(endEntry), QStringList());
        }
        EXPECT_EQ(w->dtsMain->value("GoodsNo").toString(), "P1");
        EXPECT_EQ(w->suidbGoodsName->text(), "台灯");
        EXPECT_EQ(w->dtsMain->value("Model").toString(), "T1");
        if (c.order) {
            EXPECT_EQ(lines(w), (std::map<QString, double>{{"A01", 2}, {"B01", 3}}));
            screenShot(w, QString("frmSCManuOrder-product-by-%1-%2").arg(c.picked ? "picker" : "entry", c.english ? "EN" : "CH"));
            trigger(w, "bCancel");
        } else {
            typeAndEnter(w->suidbQuantity, "4");
            typeDate(static_cast<TfrmSCMPlan*>(w)->suidbFinishDate, QDate(2026, 12, 20));
            screenShot(w, QString("frmSCMPlan-product-by-entry-%1").arg(c.english ? "EN" : "CH"));
            const QString no = saved(w);
            ASSERT_FALSE(no.isEmpty()) << prompts->texts().join('\n').toStdString();
            EXPECT_EQ(Db().scalar("SELECT GoodsNo || '/' || trim_scale(Quantity) FROM SCMPlan WHERE OrderNo = ?", {no})
                          .toString(),
                      "P1/4");
        }
        w->close();
    }
}

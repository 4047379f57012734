// The fifteen production queries on one small fixture of plans, orders,
// issues, returns and receipts: each opens from its menu item, answers with
// the right rows and sums, filters, and drills down to its detail or its
// document; the two issue totals check their dates and bind their
// parameters; the English build's captions; the production tile frame.
#include "core/documents/RootOrder.h"
#include "shell/main/Frames.h"
#include "shell/main/Main.h"
#include "shell/main/MenuTree.h"
#include "platform/ui/TileControl.h"
#include "tests/reports/QueryWindowTest.h"
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <algorithm>

namespace {

// Fixture for every test below: it keeps QueryWindowTest's helpers (column, setText, clickButton,
// prompts, open) and adds the seeded rows, one lazily built main window per test, and menu and
// drill helpers.
class ProductionQueries : public QueryWindowTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, and the script's rows are added on top of what it prepares;
        // every sum and row list the tests expect is worked out from these rows.
        QueryWindowTest::SetUp();
        // This month: plans PL1 (audited) and PL2 (not), orders MO1 (workshop
        // 1, four of six received) and MO2 (workshop 2, completed), MO3 not
        // audited; issues T1, T2 and T3 (not audited), the return R1, the
        // receipts I1 and I2. Seventy days ago: PL9, MO9, T9, I9.
        Db().execScript(R"SQL(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, CombineFlag) VALUES
                ('P', 'P01', '礼盒', '大', '盒', 1), ('Q', 'Q01', '小礼盒', '小', '盒', 1),
                ('M1', 'M01', '纸板', 'A4', '张', 0), ('M2', 'M02', '丝带', '红', '米', 0);
            INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, ParentNo, AutoCode) VALUES
                ('D1', '01', '一车间', '0', '01'), ('D2', '02', '二车间', '0', '02');
            INSERT INTO JBEmployee (EmployeeNo, EmployeeCode, EmployeeName, DepartmentNo) VALUES ('E1', '001', '王工', 'D1');
            INSERT INTO JBStore (StoreNo, StoreCode, StoreName) VALUES ('S1', 'S1', '原料仓'), ('S2', 'S2', '成品仓');
            INSERT INTO CKCurrStore (StoreNo, GoodsNo, Quantity) VALUES ('S1', 'M1', 5), ('S1', 'M2', 20), ('S2', 'P', 7);
            INSERT INTO SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, FinishDate, ManuQuantity, CheckFlag) VALUES
                ('PL1', current_date + interval '9 hours', 'P', 10, current_date + 10, 6, 1),
                ('PL2', current_date + interval '10 hours', 'Q', 5, current_date + 10, 0, 0),
                ('PL9', current_date - 70, 'P', 3, current_date - 60, 1, 1);
            INSERT INTO SCManuOrder (OrderNo, OrderDate, DepartmentNo, DepartmentName, EmployeeNo, GoodsNo, GoodsCode,
                                     GoodsName, BaseUnit, Quantity, MPlanOrderNo, InStoreQty, InAllFlag, CheckFlag) VALUES
                ('MO1', current_date + interval '9 hours', 'D1', '一车间', 'E1', 'P', 'P01', '礼盒', '盒', 6, 'PL1', 4, 0, 1),
                ('MO2', current_date + interval '10 hours', 'D2', '二车间', 'E1', 'P', 'P01', '礼盒', '盒', 3, NULL, 3, 1, 1),
                ('MO3', current_date + interval '11 hours', 'D1', '一车间', 'E1', 'Q', 'Q01', '小礼盒', '盒', 2, NULL, 0, 0, 0),
                ('MO9', current_date - 70, 'D1', '一车间', 'E1', 'P', 'P01', '礼盒', '盒', 1, 'PL9', 1, 1, 1);
            INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BaseUnit, Quantity,
                                           TakeQuantity, UsedQty) VALUES
                ('MO1', 1, 'M1', 'M01', '纸板', '张', 12, 8, 8), ('MO1', 2, 'M2', 'M02', '丝带', '米', 6, 6, 4),
                ('MO2', 1, 'M1', 'M01', '纸板', '张', 6, 6, 6), ('MO3', 1, 'M2', 'M02', '丝带', '米', 4, 0, 0),
                ('MO9', 1, 'M1', 'M01', '纸板', '张', 2, 2, 2);
            INSERT INTO SCTakeMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, EmployeeNo, CKAmount, CheckFlag) VALUES
                ('T1', current_date + interval '9 hours', 'S1', 'D1', 'E1', 16, 1),
                ('T2', current_date + interval '10 hours', 'S1', 'D2', 'E1', 6, 1),
                ('T3', current_date + interval '11 hours', 'S1', 'D1', 'E1', 1, 0),
                ('T9', current_date - 70, 'S1', 'D1', 'E1', 2, 1);
            INSERT INTO SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BaseUnit, Unit,
                                              UnitRate, UnitQuantity, Quantity, CKPrice, CKAmount, RelatedOrderNo,
                                              OrderSerialNo) VALUES
                ('T1', 1, 'M1', 'M01', '纸板', '张', '张', 1, 10, 10, 1, 10, 'MO1', 1),
                ('T1', 2, 'M2', 'M02', '丝带', '米', '米', 1, 6, 6, 1, 6, 'MO1', 2),
                ('T2', 1, 'M1', 'M01', '纸板', '张', '张', 1, 6, 6, 1, 6, 'MO2', 1),
                ('T3', 1, 'M1', 'M01', '纸板', '张', '张', 1, 1, 1, 1, 1, 'MO1', 1),
                ('T9', 1, 'M1', 'M01', '纸板', '张', '张', 1, 2, 2, 1, 2, 'MO9', 1);
            INSERT INTO SCReturnMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, EmployeeNo, CKAmount, CheckFlag) VALUES
                ('R1', current_date + interval '12 hours', 'S1', 'D1', 'E1', 2, 1);
            INSERT INTO SCReturnMaterialDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BaseUnit, Unit,
                                                UnitRate, UnitQuantity, Quantity, CKPrice, CKAmount, RelatedOrderNo,
                                                OrderSerialNo) VALUES
                ('R1', 1, 'M1', 'M01', '纸板', '张', '张', 1, 2, 2, 1, 2, 'MO1', 1);
            INSERT INTO SCInStoreOrder (OrderNo, OrderDate, StoreNo, DepartmentNo, EmployeeNo, GoodsNo, GoodsName,
                                        BaseUnit, ManuOrderNo, Quantity, ManuQuantity, CKAmount, CKPrice, CheckFlag) VALUES
                ('I1', current_date + interval '13 hours', 'S2', 'D1', 'E1', 'P', '礼盒', '盒', 'MO1', 4, 6, 12, 3, 1),
                ('I2', current_date + interval '14 hours', 'S2', 'D2', 'E1', 'P', '礼盒', '盒', 'MO2', 3, 3, 6, 2, 1),
                ('I9', current_date - 70, 'S2', 'D1', 'E1', 'P', '礼盒', '盒', 'MO9', 1, 1, 2, 2, 1);
            INSERT INTO SCInStoreOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BaseUnit, Unit, UnitRate,
                                              UnitQuantity, Quantity, CKPrice, CKAmount, TakeQuantity, UsedQty,
                                              RelateOrderNo, OrderSerialNo) VALUES
                ('I1', 1, 'M1', 'M01', '纸板', '张', '张', 1, 8, 8, 1, 8, 8, 8, 'MO1', 1),
                ('I1', 2, 'M2', 'M02', '丝带', '米', '米', 1, 4, 4, 1, 4, 6, 4, 'MO1', 2),
                ('I2', 1, 'M1', 'M01', '纸板', '张', '张', 1, 6, 6, 1, 6, 6, 6, 'MO2', 1),
                ('I9', 1, 'M1', 'M01', '纸板', '张', '张', 1, 2, 2, 1, 2, 2, 2, 'MO9', 1);
        )SQL");
    }

    // The main window, shown as the program shows it.
    std::unique_ptr<TfrmMain> main;
    // Builds the main window on first use and returns that same window on every later call in the
    // test; it is given a fixed 1280x800 size and shown so that isVisible checks and panel
    // positions hold.
    TfrmMain& mainWindow()
    {
        if (!main) {
            main = std::make_unique<TfrmMain>();
            main->setGeometry(QRect(0, 0, 1280, 800));
            main->show();
        }
        return *main;
    }
    // The window goes first, then widgets queued for deferred deletion are flushed, and only then
    // does the base teardown run, so no widget of this test outlives it.
    void TearDown() override
    {
        main.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QueryWindowTest::TearDown();
    }

    // The shown query window of a form name in the main window.
    TfrmRootReport* shown(const QString& form)
    {
        // Walks the MDI subwindows and returns the first visible one whose widget carries the
        // given object name; the cast yields null when that widget is not a TfrmRootReport, and
        // hidden subwindows never match.
        for (QMdiSubWindow* s : mainWindow().mdiArea()->subWindowList())
            if (s->widget() && s->widget()->objectName() == form && s->isVisible())
                return qobject_cast<TfrmRootReport*>(s->widget());
        return nullptr;
    }
    // Opens the window of a main-menu item as the operator does.
    TfrmRootReport* fromMenu(const char* item, const char* form)
    {
        // Uses EXPECT rather than ASSERT so a failed menu click or missing window is recorded
        // while the possibly null pointer still goes back to the caller, who asserts on it.
        EXPECT_TRUE(menuBarItem(&mainWindow(), MainMenuTree::path(QString::fromLatin1(item)))) << item;
        TfrmRootReport* w = shown(QString::fromLatin1(form));
        EXPECT_NE(w, nullptr) << item << " opened no " << form;
        return w;
    }
    static double sum(TfrmRootReport* w, const char* field)
    {
        double s = 0;
        for (const QString& v : column(w, field))
            s += v.toDouble();
        return s;
    }
    // A document window yields its order number, and any other widget yields an empty string, so
    // comparing against a case's number then fails visibly.
    static QString documentNo(QWidget* d)
    {
        auto* doc = qobject_cast<TfrmRootOrder*>(d);
        return doc ? doc->dbOrderNo->text() : QString();
    }
};

} // namespace

TEST_F(ProductionQueries, EachOpensFromItsMenuAnswersFiltersAndDrillsDown)
{
    // One row per query: the menu item and the form it must open, the key column with its
    // unfiltered rows, one summed column, a filter edit with its text and expected rows, and the
    // drill target with what it must show.
    struct Case {
        const char *items, *form, *key;
        QStringList rows;
        const char* sumField;
        double total;
        const char *edit, *typed; // a filter typed into the panel, "" none
        QStringList filtered;
        const char* drill; // what a double click on the first filtered row opens; "" nothing
        QStringList drilled; // the detail's keys, or the document's number
    };
    const std::vector<Case> cases{
        {"NSCMRP", "frmQryMaterialAny", "GoodsCode", {"M01", "M02"}, "MaterialQty", 4, "suiEdtOrderNo", "MO2", {"M01"},
         "", {}},
        {"N286", "frmQrySCMPDetail", "OrderNo", {"PL1", "PL2"}, "Quantity", 15, "suiEdtGoodsCode", "P01", {"PL1"},
         "frmSCMPlan", {"PL1"}},
        {"N285", "frmQrySCMPTotal", "GoodsCode", {"P01"}, "ManuQuantity", 6, "suiEdtGoodsName", "小礼盒", {}, "", {}},
        {"N3", "frmQrySCManuDetail_TT", "OrderNo", {"MO1", "MO1", "MO2"}, "UsedQty", 18, "suiEdtOrderNo", "MO2",
         {"MO2"}, "frmSCManuOrder", {"MO2"}},
        {"j1", "frmQrySCManuDetail", "OrderNo", {"MO1", "MO2"}, "UnFinishQty", 2, "suiEdtDepartmentName", "二车间",
         {"MO2"}, "frmQrySCManuDetail_TT", {"MO2"}},
        {"N288", "frmQrySCInStoreGoodsTotal", "GoodsCode", {"P01"}, "InStoreQty", 7, "suiEdtGoodsCode", "P01", {"P01"},
         "frmQrySCManuDetail", {"MO1", "MO2"}},
        {"N289", "frmQrySCInStoreDepTotal", "DepartmentName", {"一车间", "二车间"}, "JGQuantity", 9,
         "suiEdtDepartmentCode", "02", {"二车间"}, "frmQrySCManuDetail", {"MO2"}},
        {"N292", "frmQrySCInStoreDetail", "OrderNo", {"I1", "I1", "I2"}, "Quantity", 18, "suiEdtDepartmentName", "二车间",
         {"I2"}, "frmSCInStoreOrder", {"I2"}},
        {"N291", "frmQrySCInStoreTotal", "OrderNo", {"I1", "I2"}, "CKAmount", 18, "suiEdtOrderNo", "I2", {"I2"},
         "frmQrySCInStoreDetail", {"I2"}},
        {"N17", "frmQryTakeMaterialDetail", "OrderNo", {"T1", "T1", "T2", "T3"}, "Quantity", 23, "suiEdtDepartmentName",
         "二车间", {"T2"}, "frmSCTakeMaterial", {"T2"}},
        {"N16", "frmQryTakeMateriTotal", "OrderNo", {"T1", "T2", "T3"}, "Quantity", 23, "suiEdtOrderNo", "T1", {"T1"},
         "frmQryTakeMaterialDetail", {"T1", "T1"}},
        {"N21", "frmQryTakeReMaterialDetail", "OrderNo", {"R1"}, "Quantity", 2, "suiEdtStoreName", "原料仓", {"R1"},
         "frmReturnMaterial", {"R1"}},
        {"N19", "frmQryTakeReMaterialTotal", "OrderNo", {"R1"}, "Quantity", 2, "suiEdtOrderNo", "R", {"R1"},
         "frmQryTakeReMaterialDetail", {"R1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // Prompts are cleared per case, so the two empty-prompt checks see only this case's
        // messages.
        prompts->clear();
        TfrmRootReport* w = fromMenu(c.items, c.form);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(column(w, c.key), c.rows);
        EXPECT_DOUBLE_EQ(sum(w, c.sumField), c.total);
        // The filter goes into one edit and the query reruns; the grid must then hold exactly the
        // filtered keys, e.g. department 二车间 keeps only MO2 in the order summary.
        setText(w, c.edit, QString::fromUtf8(c.typed));
        clickButton(w, "suiBtQuery");
        EXPECT_EQ(column(w, c.key), c.filtered);
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
        // Only the plan total (N285) filters to no rows; the filter is cleared and the query rerun
        // so the double click below lands on a real row, and the check then shows it still opens
        // nothing.
        if (c.filtered.isEmpty()) {
            // Back to every row: the double click still opens nothing.
            setText(w, c.edit, QString());
            clickButton(w, "suiBtQuery");
        }
        // Row 0 is the first filtered row, e.g. T1 in the issue total, which drills to a detail
        // listing T1 twice, one per line.
        doubleClickRow(w->dbgReport, 0);
        // An empty drill string has a null first character, so this branch covers the queries that
        // must open nothing.
        if (!*c.drill) {
            EXPECT_TRUE(w->drilledWindows().isEmpty());
        } else {
            // Exactly one drilled window is required; a report is checked by its OrderNo column, a
            // document window by its number.
            ASSERT_EQ(w->drilledWindows().size(), 1);
            QWidget* d = w->drilledWindows().first();
            EXPECT_EQ(d->objectName(), c.drill);
            if (auto* detail = qobject_cast<TfrmRootReport*>(d))
                EXPECT_EQ(column(detail, "OrderNo"), c.drilled);
            else
                EXPECT_EQ(QStringList{documentNo(d)}, c.drilled);
        }
        // Drilling must not raise any prompt either.
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
        // Each case closes its window before the next case opens its own.
        w->Close();
    }
}

// The filter boxes of the note windows in the order the panel shows them
// (top to bottom, left to right): the return detail lists the number first,
// as its total does; the issue detail last.
TEST_F(ProductionQueries, NoteWindowsShowTheirFiltersInTheirOrder)
{
    // Expected names of the visible filter edits, in reading order.
    struct Case {
        const char* form;
        QStringList edits;
    } cases[] = {
        {"frmQryTakeMaterialDetail", {"suiEdtStoreName", "suiEdtDepartmentName", "suiEdtOrderNo"}},
        {"frmQryTakeReMaterialDetail", {"suiEdtOrderNo", "suiEdtStoreName", "suiEdtDepartmentName"}},
        {"frmQryTakeReMaterialTotal", {"suiEdtOrderNo", "suiEdtStoreName", "suiEdtDepartmentName"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // Opens the form directly by name, not through the menu.
        auto* w = open<TfrmRootReport>(c.form);
        ASSERT_NE(w, nullptr);
        // Only visible edits whose names begin with suiEdt count; each is keyed by its top-left
        // corner mapped into the window's coordinates.
        std::vector<std::pair<QPoint, QString>> shown;
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
            if (e->objectName().startsWith("suiEdt") && e->isVisible())
                shown.push_back({e->mapTo(w, QPoint(0, 0)), e->objectName()});
        // Sorts top to bottom, and left to right within one row, so edits sharing a y value are
        // ordered by x.
        std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
            return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
        });
        QStringList names;
        for (const auto& s : shown)
            names << s.second;
        EXPECT_EQ(names, c.edits);
        w->Close();
    }
}

TEST_F(ProductionQueries, TotalsHandTheirRowToTheDetailsEdits)
{
    // The department total's row: its goods and department go into the
    // order total's edits, so a new query there keeps to them.
    TfrmRootReport* dep = fromMenu("N289", "frmQrySCInStoreDepTotal");
    ASSERT_NE(dep, nullptr);
    EXPECT_EQ(column(dep, "DepartmentName"), (QStringList{"一车间", "二车间"}));
    // The second row chosen, another window opened over it and back: the
    // window keeps its row (nothing is queried again).
    clickRow(dep->dbgReport, 1);
    // Opening the order detail over the department total is what could disturb its current row.
    ASSERT_NE(fromMenu("N3", "frmQrySCManuDetail_TT"), nullptr);
    switchTo(dep);
    // The dataset's current record is still the row chosen before the switch.
    EXPECT_EQ(dep->dtsReport->value("DepartmentName").toString(), "二车间");
    // Drilling from that row must fill the order summary's edits from it rather than from row 0.
    doubleClickRow(dep->dbgReport, 1);
    ASSERT_EQ(dep->drilledWindows().size(), 1);
    auto* orders = qobject_cast<TfrmRootReport*>(dep->drilledWindows().first());
    ASSERT_NE(orders, nullptr);
    // The goods code and name, and the department, come from the chosen row: P01, 礼盒, 二车间.
    EXPECT_EQ(orders->editText("suiEdtGoodsCode"), "P01");
    EXPECT_EQ(orders->editText("suiEdtGoodsName"), "礼盒");
    EXPECT_EQ(orders->editText("suiEdtDepartmentName"), "二车间");
    // Requerying with those edits keeps only MO2, whose 3 ordered and 3 received leave 0
    // unfinished.
    clickButton(orders, "suiBtQuery");
    EXPECT_EQ(column(orders, "OrderNo"), QStringList{"MO2"});
    EXPECT_EQ(column(orders, "UnFinishQty"), QStringList{"0"});

    // The receipt total's row fills the receipt detail's edits.
    TfrmRootReport* receipts = fromMenu("N291", "frmQrySCInStoreTotal");
    ASSERT_NE(receipts, nullptr);
    // Row 0 of the receipt total is I1, received by 一车间 into store S2 (成品仓).
    doubleClickRow(receipts->dbgReport, 0);
    ASSERT_EQ(receipts->drilledWindows().size(), 1);
    auto* lines = qobject_cast<TfrmRootReport*>(receipts->drilledWindows().first());
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->editText("suiEdtOrderNo"), "I1");
    EXPECT_EQ(lines->editText("suiEdtDepartmentName"), "一车间");
    EXPECT_EQ(lines->editText("suiEdtStoreName"), "成品仓");
    // No query is clicked here, so the detail already shows I1's two lines, M01 and M02, when it
    // opens.
    EXPECT_EQ(column(lines, "GoodsCode"), (QStringList{"M01", "M02"}));
}

TEST_F(ProductionQueries, IssueTotalsAskForBothDatesAndBindTheirParameters)
{
    // Both dates use yyyy-MM-dd as typed into the date edits; eighty days back reaches the
    // seventy-day-old T9 and I9.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QString longAgo = QDate::currentDate().addDays(-80).toString("yyyy-MM-dd");
    struct Case {
        const char *items, *form, *key;
        QStringList rows; // this month
        QStringList take, back, used;
        const char *edit, *typed;
        QStringList filtered;
    };
    // Each form is reached from two menu items with the same expectations. M01 is issued 10+6=16
    // with 2 returned, leaving 14 used; M02 is 6, 0 and 6. By workshop, 一车间's M01 is 10-2=8. The
    // filters expect surrounding spaces, lower case and a partial department code ("1" for 01) to
    // still match.
    const std::vector<Case> cases{
        {"N23", "frmQrySCTakeGoodsTotal", "GoodsCode", {"M01", "M02"}, {"16", "6"}, {"2", "0"}, {"14", "6"},
         "suiEdtGoodsName", " 丝 ", {"M02"}},
        {"N294", "frmQrySCTakeGoodsTotal", "GoodsCode", {"M01", "M02"}, {"16", "6"}, {"2", "0"}, {"14", "6"},
         "suiEdtGoodsCode", "m01", {"M01"}},
        {"N14", "frmQrySCTakeDepGoodsTotal", "DepartmentName", {"一车间", "一车间", "二车间"}, {"10", "6", "6"},
         {"2", "0", "0"}, {"8", "6", "6"}, "suiEdtDepartmentName", "二车间", {"二车间"}},
        {"N295", "frmQrySCTakeDepGoodsTotal", "GoodsCode", {"M01", "M02", "M01"}, {"10", "6", "6"}, {"2", "0", "0"},
         {"8", "6", "6"}, "suiEdtDepartmentCode", "1", {"M01", "M02"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        prompts->clear();
        TfrmRootReport* w = fromMenu(c.items, c.form);
        ASSERT_NE(w, nullptr);
        // No period of its own: both dates start empty and are asked for.
        EXPECT_TRUE(w->periodDate(31).isEmpty());
        EXPECT_TRUE(w->periodDate(32).isEmpty());
        EXPECT_FALSE(w->suitbAdd->isVisible());
        // With neither date set the query is refused with the date prompt, and the dataset stays
        // inactive.
        clickButton(w, "suiBtQuery");
        EXPECT_EQ(prompts->texts(), QStringList{"请选择开始日期和结束日期！"});
        EXPECT_FALSE(w->dtsReport->active());
        prompts->clear();
        // A begin date alone is refused the same way; both dates are needed.
        setText(w, "dtBeginDate", today);
        clickButton(w, "suiBtQuery");
        EXPECT_EQ(prompts->texts(), QStringList{"请选择开始日期和结束日期！"});
        prompts->clear();
        // With both dates set the query runs without any prompt.
        setText(w, "dtEndDate", today);
        clickButton(w, "suiBtQuery");
        EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
        EXPECT_EQ(column(w, c.key), c.rows);
        EXPECT_EQ(column(w, "TakeQty"), c.take);
        EXPECT_EQ(column(w, "ReturnQty"), c.back);
        EXPECT_EQ(column(w, "UsedQty"), c.used);
        // The explain label shows the chosen period, including today's date.
        EXPECT_TRUE(w->lblExplain->text().contains(today)) << w->lblExplain->text().toStdString();
        setText(w, c.edit, QString::fromUtf8(c.typed));
        clickButton(w, "suiBtQuery");
        EXPECT_EQ(column(w, c.key), c.filtered);
        // The earlier period adds the old issue.
        setText(w, c.edit, QString());
        setText(w, "dtBeginDate", longAgo);
        clickButton(w, "suiBtQuery");
        // This month's issues 16+6=22 plus T9's 2 give 24.
        EXPECT_EQ(sum(w, "TakeQty"), 24);
        // A double click opens nothing.
        doubleClickRow(w->dbgReport, 0);
        EXPECT_TRUE(w->drilledWindows().isEmpty());
        w->Close();
    }
}

TEST_F(ProductionQueries, TheEnglishBuildShowsItsCaptionsAndPeriods)
{
    // Switches the build to English before any window is opened, so captions and prompts are
    // created in English.
    Build::setEnglish(true);
    struct Case {
        const char *items, *form, *title, *explain;
    };
    // Expected captions and explain texts exactly as each window shows them; the material
    // requirement window keeps its Chinese period text, and the two issue totals, having no
    // default period, show an empty explanation.
    const Case cases[] = {
        {"NSCMRP", "frmQryMaterialAny", "materiel requirement analyse", "【 时间段:本月 】"},
        {"N286", "frmQrySCMPDetail", "MPS Bill Summary", "[time:this month]"},
        {"N285", "frmQrySCMPTotal", "Goods MPS summary", "[time:this month]"},
        {"N3", "frmQrySCManuDetail_TT", "Manufacture Bill", "[time:this month!]"},
        {"j1", "frmQrySCManuDetail", "Manufacture bill summary", "[time:this month]"},
        {"N288", "frmQrySCInStoreGoodsTotal", "Goods manufacture In-Stock summary", "[time:this month]"},
        {"N289", "frmQrySCInStoreDepTotal", "Department manufacture In-Stock summary", "[time:this month]"},
        {"N292", "frmQrySCInStoreDetail", "Manufacture Stock-in", "[time:this month]"},
        {"N291", "frmQrySCInStoreTotal", "Manufacture Stock-in summary", "[time:this month]"},
        {"N294", "frmQrySCTakeGoodsTotal", "Goods taken material summary", ""},
        {"N295", "frmQrySCTakeDepGoodsTotal", "Workshop taken material summary", ""},
        {"N17", "frmQryTakeMaterialDetail", "Taken-material Bill list", "[ Time:This month ]"},
        {"N16", "frmQryTakeMateriTotal", "Taken-material Bill summary", "[ Time:This month ]"},
        {"N21", "frmQryTakeReMaterialDetail", "Returned-material Bill list", "[Time:Thise month ]"},
        {"N19", "frmQryTakeReMaterialTotal", "Returned-material Bill summary", "[ Time:This month ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        TfrmRootReport* w = fromMenu(c.items, c.form);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), c.title);
        EXPECT_EQ(w->lblExplain->text(), QString::fromUtf8(c.explain));
        w->Close();
    }
    // The date check in the English words.
    TfrmRootReport* w = fromMenu("N14", "frmQrySCTakeDepGoodsTotal");
    ASSERT_NE(w, nullptr);
    clickButton(w, "suiBtQuery");
    EXPECT_EQ(prompts->texts(), QStringList{"Please choose the beginning date and ending date!"});
}

TEST_F(ProductionQueries, TheProductionTileFrameOpensItsWindows)
{
    // The main window exists before the frame, so the windows its tiles open appear in the MDI
    // area that shown() scans.
    mainWindow();
    // The frame is built from its class name and object name and sized before being shown, so its
    // tiles are laid out before they are checked.
    TfrmRootFram frame("TfrmframBBSCReport", "frmframBBSCReport1");
    frame.resize(1030, 640);
    frame.show();
    // This tile of the frame stays hidden.
    EXPECT_TRUE(frame.dtxTile1->item("acJBTile1Item1")->isHidden());
    const std::pair<const char*, const char*> tiles[] = {{"N285", "frmQrySCMPTotal"},
                                                         {"N288", "frmQrySCInStoreGoodsTotal"},
                                                         {"N294", "frmQrySCTakeGoodsTotal"},
                                                         {"N295", "frmQrySCTakeDepGoodsTotal"},
                                                         {"N289", "frmQrySCInStoreDepTotal"}};
    // Each listed tile must exist, be visible, carry its menu entry's caption as ShownCaption
    // renders it, and open that entry's form when clicked.
    for (const auto& [tile, form] : tiles) {
        SCOPED_TRACE(tile);
        TileItem* t = frame.dtxTile1->item(tile);
        ASSERT_NE(t, nullptr);
        ASSERT_FALSE(t->isHidden());
        EXPECT_EQ(t->text(), ShownCaption(MainMenuTree::entry(tile)->caption()));
        click(t);
        EXPECT_NE(shown(form), nullptr);
    }
    // The department tile is the one shown large.
    EXPECT_TRUE(frame.dtxTile1->item("N289")->isLarge());
}

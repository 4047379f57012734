// Every warehouse query row in both builds: it opens, has its footer, key
// and cost columns, each panel control and each condition row runs; the
// alarms, the stock list and the document list show what they promise;
// drill-down hands over exactly once.
#include "WarehouseQueryTest.h"
#include "core/windows/FilterCondition.h"
#include "core/data/FilterString.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DateBox.h"
#include "core/reports/ReportFilter.h"
#include <QComboBox>

namespace {
class QueryWindows : public WarehouseQueryTest {
protected:
    // "高级查询" from the query button's menu, with a condition every row
    // meets (field "不等于" a value none holds): the panel gives way to it.
    static void advancedMode(TfrmRootReport* w, const QString& field)
    {
        onModal("frmFilterCondition", [&](QWidget* dlg) {
            auto* d = qobject_cast<TfrmFilterCondition*>(dlg);
            choose(d->cmbFields, field);
            choose(d->cmbOperator, "不等于");
            typeText(d->edtValue, "无此值");
            clickButton(d, "btAdd");
            clickButton(d, "btOK");
        });
        buttonMenu(w->suitbAdd, "N9");
        ASSERT_TRUE(w->pnlSimpleQuery->isHidden());
    }
};

// A value each kind of control takes; the text has a quote and wildcards.
QString sample(const ReportControlDef& c)
{
    switch (c.type) {
    case ReportControlDef::Type::Date:
        return c.code == 31 ? "2024-01-01" : "2024-03-31";
    case ReportControlDef::Type::Edit:
        return (c.code >= 11 && c.code <= 16) ? "1" : "a'%_";
    default:
        return {};
    }
}
} // namespace

TEST_F(QueryWindows, EveryRowOpensAndRunsEachControlAndConditionInBothBuilds)
{
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        const QString notNumber =
            tx("你输入的不是数字类型,请输入数字！ ", "What you entered is not a number, please enter a number! ");
        for (const QueryWindowDef& row : QueryWindowRows()) {
            const QString form = QString::fromLatin1(row.formName);
            SCOPED_TRACE(form.toStdString() + (english ? " EN" : " CH"));
            prompts->clear();
            auto* w = open(form);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->windowTitle(), tx(row.zh, row.en));
            EXPECT_FALSE(w->strReportSQL.isEmpty());
            if (row.parameters) {
                for (const ReportControlDef& c : row.controls)
                    if (c.type == ReportControlDef::Type::Date)
                        setText(w, c.name, sample(c));
                clickButton(w, "suiBtQuery");
            }
            ASSERT_TRUE(w->dtsReport->active());
            // Footer (the build's own), key and cost columns exist.
            for (const char* f : english && !row.footerEn.empty() ? row.footerEn : row.footer) {
                const int col = w->dbgReport->findColumn(QString::fromLatin1(f));
                ASSERT_GE(col, 0) << f;
                EXPECT_NE(w->dbgReport->column(col).footer, DBGrid::FooterKind::None) << f;
            }
            EXPECT_EQ(w->dbgReport->footerVisible(), !row.footer.empty());
            if (*row.drillKeyColumn)
                EXPECT_GE(w->dtsReport->fieldIndex(QString::fromLatin1(row.drillKeyColumn)), 0);
            for (const char* c : row.costColumns)
                EXPECT_GE(w->dtsReport->fieldIndex(QString::fromLatin1(c)), 0) << c;
            // Each control a user can reach alone with a sample value.
            for (const ReportControlDef& c : row.controls) {
                const QString value = sample(c);
                if (value.isEmpty() || c.hidden)
                    continue;
                setText(w, c.name, value);
                clickButton(w, "suiBtQuery");
                // A field that takes numbers only refuses the text and keeps its rows.
                if (c.type == ReportControlDef::Type::Edit && prompts->texts() == QStringList{notNumber}) {
                    EXPECT_TRUE(w->dtsReport->active()) << c.name;
                    prompts->clear();
                    setText(w, c.name, "1");
                    clickButton(w, "suiBtQuery");
                }
                EXPECT_TRUE(prompts->texts().isEmpty()) << c.name << ": " << prompts->texts().join('|').toStdString();
                EXPECT_TRUE(w->dtsReport->active()) << c.name;
                if (c.type != ReportControlDef::Type::Date)
                    setText(w, c.name, "");
            }
            // Each advanced condition row, with a value of its kind (an exact
            // number takes only numbers: the dialog offers it as a list).
            DbResult q = Db().select(QString("SELECT FieldsName, DataType FROM %1 WHERE ModuleNo = ?")
                                         .arg(english ? "XTFConditionE" : "XTFCondition"),
                                     {form});
            QList<QPair<QString, int>> fields;
            while (q.next())
                fields << qMakePair(q.value(0).toString(), q.value(1).toInt());
            QStringList known;
            for (const auto& f : fields)
                known << f.first;
            for (const auto& [field, type] : fields) {
                DataSet rows;
                CreateFilterRows(rows);
                rows.append();
                rows.setValue("FieldsName", field);
                rows.setValue("CFieldName", field);
                rows.setValue("DataType", type);
                rows.setValue("Operator", DefaultFilterOperator(type));
                rows.setValue("CValue1", type == 2 || type == 6 ? "1" : type == 3 ? "2024-01-01" : "x'%");
                rows.setValue("CValue2", "2024-12-31");
                rows.post();
                QString where, explain;
                BuildFilterString(rows, known, where, explain);
                EXPECT_NO_THROW(Db().select(FormatSQL(w->strReportSQL, ReportCondition(" 1=1 ", KeptCondition(where)))))
                    << field.toStdString();
            }
            switchTo(w);
            trigger(w, "bQuit");
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(QueryWindows, AlarmsAndStockListShowTheirGoods)
{
    // G1: 20 in stock, lowest 50, highest 10; G3: 2 in W2, lowest 5; G4 is stopped.
    auto* lack = open("frmQryCKGoodsLack");
    ASSERT_NE(lack, nullptr);
    EXPECT_EQ(column(lack, "GoodsCode"), (QStringList{"G1", "G3"}));
    EXPECT_EQ(column(lack, "LackQuantity").value(0).toDouble(), 30);
    // Only the chosen warehouse counts: G3 has no row in W1 and counts 0 there.
    setText(lack, "suiEdtStoreName", "一号仓");
    clickButton(lack, "suiBtQuery");
    EXPECT_EQ(column(lack, "GoodsCode"), (QStringList{"G1", "G3"}));
    EXPECT_EQ(column(lack, "NowQuantity").value(1).toDouble(), 0);
    EXPECT_EQ(lack->dbgReport->footerValue(lack->dbgReport->findColumn("NowQuantity")).toDouble(), 20);

    auto* over = open("frmQryCKOverTotal");
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(column(over, "GoodsCode"), QStringList{"G1"});
    EXPECT_EQ(column(over, "OverQuantity").value(0).toDouble(), 10);

    auto* stock = open("frmQryCKCurrStoreDetail");
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->dtsReport->recordCount(), 4);
    setText(stock, "suiEdtGoodsCode", "G");
    setText(stock, "suiEdtStoreName", "二号仓");
    clickButton(stock, "suiBtQuery");
    EXPECT_EQ(column(stock, "GoodsCode"), (QStringList{"G3", "G4"}));
    EXPECT_EQ(stock->dbgReport->footerValue(stock->dbgReport->findColumn("GoodsCode")), "合计");
}

TEST_F(QueryWindows, CostColumnsAreMaskedForAnOperatorWithoutTheCostRight)
{
    loginClerk(701);
    auto* stock = open("frmQryCKCurrStoreDetail");
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(stock->dtsReport->active());
    EXPECT_EQ(stock->dtsReport->fieldByName("Amount").displayText(), "******");
    EXPECT_EQ(stock->dtsReport->fieldByName("CostPrice").displayText(), "******");
    EXPECT_NE(stock->dtsReport->fieldByName("Quantity").displayText(), "******");
}

TEST_F(QueryWindows, DocumentListOpensTheDocumentOfItsRowAndTheDeskFiltersByType)
{
    auto* list = open<TfrmQryAllOrderMsg>("frmQryAllOrderMsg");
    ASSERT_NE(list, nullptr);
    setText(list, "dtBeginDate", "2024-01-01");
    setText(list, "dtEndDate", "2024-02-29");
    clickButton(list, "suiBtQuery");
    EXPECT_EQ(column(list, "OrderNo"),
              (QStringList{"QC02", "QC01", "RK01", "CK01", "CK02", "RK02", "CK03", "RK03", "RK04"}));
    ASSERT_TRUE(clickRowWith(list->dbgReport, "OrderNo", "QC01"));
    EXPECT_EQ(list->dtsReport->value("OrderType").toString(), "期初库存录入单");
    doubleClickRow(list->dbgReport, list->dtsReport->recNo());
    EXPECT_EQ(openCount("frmInitStoreGoods"), 1);
    EXPECT_TRUE(Ctx.OpenOrderNo.isEmpty());

    // An unknown kind (every kind of the table has a window) opens nothing
    // and hands nothing on; a caption is no kind.
    for (const char* kind : {"no such kind", "期初库存录入单"}) {
        Ctx.OpenOrderNo = "X1";
        EXPECT_EQ(list->OpenOrderForm(kind), nullptr) << kind;
        EXPECT_TRUE(Ctx.OpenOrderNo.isEmpty());
    }

    auto* desk = TfrmQryAllOrderMsg::openForKind(&area, "CKXSCheck");
    ASSERT_NE(desk, nullptr);
    EXPECT_EQ(column(desk, "OrderNo"), QStringList{"CK03"});
    EXPECT_EQ(qobject_cast<QComboBox*>(desk->control("suicmbOrderType"))->currentText(), "销售发货出库单");
    EXPECT_TRUE(Ctx.PassedQueryStr.isEmpty());
    // The next query uses the panel again.
    clickButton(desk, "suiBtQuery");
    EXPECT_EQ(column(desk, "OrderNo"), QStringList{});
}

TEST_F(QueryWindows, ARefusedTargetLeavesNoHandOver)
{
    loginClerk(704);
    auto* w = open<TfrmQryCKTotal>("frmQryCKTotal");
    ASSERT_NE(w, nullptr);
    february(w);
    clickButton(w, "suiBtQuery");
    ASSERT_FALSE(w->dtsReport->isEmpty());
    doubleClickRow(w->dbgReport, 0);
    QApplication::sendPostedEvents();
    EXPECT_TRUE(w->drilledWindows().isEmpty());
    EXPECT_TRUE(Ctx.PassedQueryStr.isEmpty());
    EXPECT_TRUE(Ctx.PassedQueryExplain.isEmpty());
    EXPECT_TRUE(Ctx.OpenOrderNo.isEmpty());
    EXPECT_TRUE(prompts->texts().contains("对不起！您没有权限使用该功能，请与系统管理员联系!"));
}

TEST_F(QueryWindows, AnUnsavedDocumentKeepsItsWindowAndItsOpener)
{
    // QC01 not yet audited, so its memo can be changed.
    Db().exec("UPDATE CKInitStore SET CheckFlag = 0 WHERE OrderNo = 'QC01'");
    auto* list = open<TfrmQryAllOrderMsg>("frmQryAllOrderMsg");
    ASSERT_NE(list, nullptr);
    setText(list, "dtBeginDate", "2024-01-01");
    setText(list, "dtEndDate", "2024-02-29");
    clickButton(list, "suiBtQuery");
    doubleClickRow(list->dbgReport, rowWith(list->dbgReport, "OrderNo", "QC01"));
    ASSERT_EQ(list->drilledWindows().size(), 1);
    auto* doc = qobject_cast<TfrmRoot*>(list->drilledWindows().first());
    ASSERT_NE(doc, nullptr);
    // An unsaved change: 修改, then the memo typed into.
    trigger(doc, "bEdit");
    typeText(doc->findChild<QLineEdit*>("suidbMemo"), QStringLiteral("改过"));
    ASSERT_TRUE(doc->bSave->isEnabled());

    // Declined: the drill to another document stops, the window stays.
    prompts->answer(prompt::Answer::No);
    switchTo(list);
    doubleClickRow(list->dbgReport, rowWith(list->dbgReport, "OrderNo", "QC02"));
    EXPECT_EQ(list->drilledWindows(), QList<QWidget*>{doc});
    EXPECT_TRUE(Ctx.OpenOrderNo.isEmpty());
    // Declined again: the opener stays open too.
    prompts->answer(prompt::Answer::No);
    switchTo(list);
    trigger(list, "bQuit");
    EXPECT_FALSE(list->isHidden());
    EXPECT_FALSE(doc->isHidden());
    // Accepted: both close.
    prompts->answer(prompt::Answer::Yes);
    switchTo(list);
    trigger(list, "bQuit");
    EXPECT_TRUE(list->isHidden());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(openCount("frmInitStoreGoods"), 0);
}

TEST_F(QueryWindows, PeriodShortcutsInSimpleAndAdvancedMode)
{
    Db().exec("INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, CKAmount, CheckFlag) "
              "VALUES ('QC09', clock_timestamp()::timestamp(3), 'S1', 0, 0)");
    const QDate today = GetServerTime().date();
    auto* list = open("frmQryAllOrderMsg");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(column(list, "OrderNo"), QStringList{"QC09"}); // opened on this month

    // Simple mode: the dates go into the panel and the panel's query runs.
    buttonMenu(list->bbtCC, "N5"); // 上年
    EXPECT_EQ(list->editText("dtBeginDate"),
              QDate(today.year() - 1, 1, 1).toString("yyyy-MM-dd"));
    EXPECT_TRUE(column(list, "OrderNo").isEmpty());
    buttonMenu(list->bbtCC, "N1"); // 今天
    EXPECT_EQ(column(list, "OrderNo"), QStringList{"QC09"});
    EXPECT_EQ(list->editText("dtBeginDate"), today.toString("yyyy-MM-dd"));

    // Advanced mode (a condition taken): the date rows of the condition
    // table, the panel untouched.
    advancedMode(list, "单据编号");
    const QString panelBegin = list->editText("dtBeginDate");
    buttonMenu(list->bbtCC, "N5");
    EXPECT_TRUE(column(list, "OrderNo").isEmpty());
    EXPECT_EQ(list->lblExplain->text(), "【时间段：上年】");
    EXPECT_EQ(list->editText("dtBeginDate"), panelBegin);
    buttonMenu(list->bbtCC, "N4"); // 本年
    EXPECT_EQ(column(list, "OrderNo"), QStringList{"QC09"});
    EXPECT_TRUE(list->strQuerystr.startsWith("(") && list->strQuerystr.contains("OrderDate >= DATE"))
        << list->strQuerystr.toStdString();

    // A window without date rows changes nothing in advanced mode.
    auto* stock = open("frmQryCKCurrStoreDetail");
    ASSERT_NE(stock, nullptr);
    advancedMode(stock, "商品编号");
    const QString before = stock->strQuerystr;
    buttonMenu(stock->bbtCC, "N6"); // 本月
    EXPECT_EQ(stock->strQuerystr, before);
    EXPECT_EQ(stock->dtsReport->recordCount(), 4);
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

TEST_F(QueryWindows, AFailedQueryShowsTheServersMessageAndKeepsTheRows)
{
    auto* stock = open("frmQryCKCurrStoreDetail");
    ASSERT_NE(stock, nullptr);
    ASSERT_EQ(stock->dtsReport->recordCount(), 4);
    stock->strFixQueryStr = " NoSuchColumn = 1 ";
    clickButton(stock, "suiBtQuery");
    ASSERT_EQ(prompts->texts().size(), 1);
    EXPECT_TRUE(prompts->texts().first().contains("nosuchcolumn")) << prompts->texts().first().toStdString();
    EXPECT_EQ(stock->dtsReport->recordCount(), 4);
    // Refresh runs the text of the last query again.
    prompts->clear();
    auto* lack = open("frmQryCKGoodsLack");
    ASSERT_NE(lack, nullptr);
    Db().exec("UPDATE JBGoods SET MinStorage = 100 WHERE GoodsNo = 'G2'");
    trigger(lack, "bOtherB"); // refresh: the same text again
    EXPECT_EQ(column(lack, "GoodsCode"), (QStringList{"G1", "G2", "G3"}));
}

// The date conditions are date edits with a calendar: a date is typed or
// picked, and a box left blank (Delete) adds no condition.
TEST_F(QueryWindows, DateConditionsAreDateEditsThatMayBeLeftBlank)
{
    auto* list = open<TfrmQryAllOrderMsg>("frmQryAllOrderMsg");
    ASSERT_NE(list, nullptr);
    for (const char* name : {"dtBeginDate", "dtEndDate"}) {
        auto* box = qobject_cast<DateBox*>(list->control(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->calendarPopup()) << name;
    }
    struct Case {
        const char* begin;
        const char* end; // "" leaves the box blank
        QStringList rows;
    } cases[] = {
        {"2024-02-01", "2024-02-29", {"CK01", "CK02", "RK02", "CK03", "RK03", "RK04"}},
        {"2024-02-20", "", {"RK02", "CK03", "RK03", "RK04"}},
        {"", "2024-01-10", {"QC02", "QC01"}},
        {"", "", {"QC02", "QC01", "RK01", "CK01", "CK02", "RK02", "CK03", "RK03", "RK04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1..%2").arg(c.begin, c.end).toStdString());
        setText(list, "dtBeginDate", c.begin);
        setText(list, "dtEndDate", c.end);
        EXPECT_EQ(list->editText("dtBeginDate"), c.begin);
        EXPECT_EQ(list->editText("dtEndDate"), c.end);
        clickButton(list, "suiBtQuery");
        EXPECT_EQ(column(list, "OrderNo"), c.rows);
    }
}

// The English build lists the documents under their English types, offers
// those types in its type box and filters by them.
TEST_F(QueryWindows, TheEnglishDocumentListShowsEnglishTypes)
{
    Build::setEnglish(true);
    auto* list = open<TfrmQryAllOrderMsg>("frmQryAllOrderMsg");
    ASSERT_NE(list, nullptr);
    setText(list, "dtBeginDate", "2024-01-01");
    setText(list, "dtEndDate", "2024-02-29");
    clickButton(list, "suiBtQuery");
    QStringList types;
    for (int r = 0; r < list->dtsReport->recordCount(); ++r)
        types << list->dtsReport->valueAt(r, list->dtsReport->fieldIndex("OrderType")).toString();
    types.removeDuplicates();
    types.sort();
    EXPECT_EQ(types, (QStringList{"Input Beginning Stock", "Purchase receiving in-warehouse",
                                  "Purchase return out-warehouse", "Sales deliver out-warehouse",
                                  "Sales return in-warehouse"}));
    auto* box = qobject_cast<QComboBox*>(list->control("suicmbOrderType"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 31); // a blank, then the 30 kinds
    EXPECT_EQ(box->itemText(1), "Purchase Order");
    // A caption reads as written: the box shows no menu's doubled ampersand.
    EXPECT_EQ(box->itemText(24), "Saving & Drawing");
    choose(box, "Sales deliver out-warehouse");
    clickButton(list, "suiBtQuery");
    EXPECT_EQ(column(list, "OrderNo"), (QStringList{"CK01", "CK03"}));
    Build::setEnglish(false);
}

// Enter or a double click in a warehouse box picks a warehouse for that box
// and that window, whatever query window was opened after it: the window
// opened later took the key or the click for its own warehouse box and left
// the clerk's empty. The box then filters the window's rows.
TEST_F(QueryWindows, AWindowPicksForItsOwnBoxesOnly)
{
    const struct {
        bool english, doubleClick;
        const char* store;
    } cases[] = {{false, false, "二号仓"}, {true, true, "一号仓"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doubleClick ? "double click" : "Enter");
        Build::setEnglish(c.english);
        auto* stock = open("frmQryCKCurrStoreDetail");
        ASSERT_NE(stock, nullptr);
        auto* later = open("frmQryCKGoodsLack");
        ASSERT_NE(later, nullptr);
        switchTo(stock);
        auto* box = qobject_cast<QLineEdit*>(stock->control("suiEdtStoreName"));
        ASSERT_NE(box, nullptr);
        bool picked = false;
        onModal("frmSelectStore", [&](QWidget* d) {
            picked = true;
            auto* grid = qobject_cast<TfrmSelect*>(d)->dbgSelect;
            doubleClickRow(grid, rowWith(grid, "StoreName", QString::fromUtf8(c.store)));
        });
        if (c.doubleClick) {
            doubleClick(box);
        } else {
            click(box);
            pressKey(box, Qt::Key_Return);
        }
        EXPECT_TRUE(picked);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.store));
        EXPECT_EQ(qobject_cast<QLineEdit*>(later->control("suiEdtStoreName"))->text(), QString());
        clickButton(stock, "suiBtQuery");
        screenShot(stock, c.english ? "frmQryCKCurrStoreDetail_pickedOwnBox_en" : "frmQryCKCurrStoreDetail_pickedOwnBox_zh");
        EXPECT_EQ(column(stock, "StoreName").filter(QString::fromUtf8(c.store)).size(), 2);
        EXPECT_EQ(stock->dtsReport->recordCount(), 2);
        closeSubWindow(later);
        closeSubWindow(stock);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Build::setEnglish(false);
}

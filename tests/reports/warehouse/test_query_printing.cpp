// Printing a query window: its default template shows the rows, the
// condition and the operator; a template's "StortStr" orders the print only;
// no rows, no print.
#include "WarehouseQueryTest.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportPreview.h"
#include "tests/support/BoxLines.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <QMenu>

namespace {
class QueryPrinting : public WarehouseQueryTest {
protected:
    void TearDown() override
    {
        Ctx.PrintPrivew = false;
        WarehouseQueryTest::TearDown();
    }
    // The texts of the preview of the window's default template.
    QStringList printed(TfrmRootReport* w)
    {
        QStringList shown;
        for (const report::PreparedItem& it : previewed(w))
            shown << it.text;
        return shown;
    }
    // Its items, as the preview shows them.
    QList<report::PreparedItem> previewed(TfrmRootReport* w)
    {
        const QString no = Db().scalar("SELECT ReportNo FROM XTReport WHERE ModuleNo = ? AND IsDefault = 1",
                                       {w->objectName()}).toString();
        EXPECT_FALSE(no.isEmpty());
        w->IniPrintMenu();
        QAction* item = w->suiPrintMenu->findChild<QAction*>("Pm" + no);
        EXPECT_NE(item, nullptr);
        if (!item)
            return {};
        Ctx.PrintPrivew = true;
        QList<report::PreparedItem> shown;
        onModal("frmReportPreview", [&](QWidget* p) {
            auto* preview = qobject_cast<report::ReportPreview*>(p);
            for (const report::PreparedPage& page : preview->pages().pages)
                shown << page.items;
            trigger(preview, "aClose");
        });
        buttonMenu(w->suitbPrint, item->objectName());
        return shown;
    }
};
} // namespace

TEST_F(QueryPrinting, EveryWindowPrintsItsRowsWithTheDefaultTemplate)
{
    for (const QueryWindowDef& row : QueryWindowRows())
        EXPECT_EQ(Db().scalar("SELECT count(*) FROM XTReport WHERE ModuleNo = ? AND IsDefault = 1",
                              {QString::fromLatin1(row.formName)}).toInt(), 1) << row.formName;

    auto* w = open("frmQryCKCurrStoreDetail");
    ASSERT_NE(w, nullptr);
    setText(w, "suiEdtStoreName", "一号仓");
    clickButton(w, "suiBtQuery");
    const QStringList shown = printed(w);
    for (const QString& text : {QString("库存明细表"), QString("扳手"), QString("螺丝钉"), QString("打印人：李四")})
        EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " in " << shown.join('|').toStdString();
    EXPECT_TRUE(shown.filter("查询条件：").value(0).contains("一号仓")) << shown.join('|').toStdString();
    EXPECT_FALSE(shown.contains("灯泡"));
}

TEST_F(QueryPrinting, TheTemplateOrderSortsThePrintOnly)
{
    auto* w = open("frmQryCKCurrStoreDetail");
    ASSERT_NE(w, nullptr);
    // A template that asks for the goods by code, descending.
    Db().exec("UPDATE XTReport SET Report = ? WHERE ModuleNo = 'frmQryCKCurrStoreDetail'",
              {QByteArray("<HalvantaReport version=\"1\"><Variable name=\"StortStr\">GoodsCode DESC</Variable>"
                          "<Band type=\"MasterData\" name=\"M\" height=\"6\" dataset=\"frDBDataSet1\">"
                          "<Text width=\"40\">[GoodsCode]</Text></Band></HalvantaReport>")});
    const QStringList before = column(w, "GoodsCode");
    ASSERT_EQ(before.size(), 4);
    EXPECT_EQ(printed(w), (QStringList{"G4", "G3", "G2", "G1"}));
    EXPECT_EQ(column(w, "GoodsCode"), before);
}

TEST_F(QueryPrinting, NoRowsNoPrint)
{
    auto* w = open("frmQryCKCurrStoreDetail");
    ASSERT_NE(w, nullptr);
    setText(w, "suiEdtGoodsCode", "none");
    clickButton(w, "suiBtQuery");
    ASSERT_TRUE(w->dtsReport->isEmpty());
    prompts->clear();
    w->IniPrintMenu();
    const QList<QAction*> items = w->suiPrintMenu->findChildren<QAction*>(QRegularExpression("^Pm"));
    ASSERT_FALSE(items.isEmpty());
    buttonMenu(w->suitbPrint, items.first()->objectName());
    EXPECT_EQ(prompts->texts(), QStringList{"没有可打印的数据！"});
}

// The numbers of the printed rows and totals read as the grid and its footer
// show them, standing to the right: quantities in their own decimals, costs
// in the cost format.
TEST_F(QueryPrinting, NumbersPrintAsTheGridAndItsFooterShowThem)
{
    Db().exec("UPDATE CKCurrStore SET Quantity = 1234.5, CostPrice = 2.125, Amount = 2623.3125 WHERE GoodsNo = 'G1'");
    auto* w = open("frmQryCKCurrStoreDetail");
    ASSERT_NE(w, nullptr);
    const QList<report::PreparedItem> items = previewed(w);
    auto printedRight = [&](const QString& text) {
        for (const report::PreparedItem& it : items)
            if (it.text == text)
                return (it.align & Qt::AlignHorizontal_Mask) == Qt::AlignRight;
        return false;
    };
    DBGrid* grid = w->dbgReport;
    int numbers = 0;
    for (int c = 0; c < grid->columnCount(); ++c) {
        const Field* f = w->dtsReport->findField(grid->column(c).fieldName);
        if (!grid->column(c).visible || !f || !f->isNumeric())
            continue;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            const QString shown = grid->model()->index(r, c).data().toString();
            EXPECT_TRUE(printedRight(shown)) << f->name().toStdString() << " " << shown.toStdString();
            ++numbers;
        }
        if (grid->column(c).footer == DBGrid::FooterKind::Sum)
            EXPECT_TRUE(printedRight(grid->footerValue(c))) << "total of " << f->name().toStdString();
    }
    EXPECT_GE(numbers, 16);
    // The values the grid shows for G1: quantity 1234.5, cost 2.125 and 2623.313.
    for (const char* t : {"1234.5", "2.125", "2623.313"})
        EXPECT_TRUE(printedRight(t)) << t;
}

// Every query window puts a line's quantity and price beside the unit they
// are in: a line typed in 箱 (2 箱 of 12 把, stored as 24 把 at 2.50) in
// every document that keeps a line's unit shows the goods' base unit 把 in
// every unit column beside it, in each window's rows in both builds and in
// its print-out (where it prints), never the 箱 it was typed in.
TEST_F(QueryPrinting, EveryWindowShowsAQuantityAndPriceInTheUnitItNames)
{
    PrepareBoxLines();
    const QStringList tables = BoxLineTables();
    for (const QString& t : tables)
        InsertBoxLine(t);
    const QString from = QDate::currentDate().addYears(-1).toString("yyyy-MM-dd");
    const QString to = QDate::currentDate().addDays(1).toString("yyyy-MM-dd");
    QSet<QString> shown;
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        for (const QueryWindowDef& row : QueryWindowRows()) {
            const QString form = QString::fromLatin1(row.formName);
            SCOPED_TRACE(form.toStdString() + (english ? " EN" : " CH"));
            auto* w = open(form);
            ASSERT_NE(w, nullptr);
            for (const ReportControlDef& c : row.controls)
                if (c.type == ReportControlDef::Type::Date && !c.hidden)
                    setText(w, c.name, c.code == 31 ? from : to);
            if (w->suiBtQuery->isVisibleTo(w))
                clickButton(w, "suiBtQuery");
            ASSERT_TRUE(w->dtsReport->active());
            // The unit columns the grid shows, and the wrench's rows.
            QStringList units;
            for (int c = 0; c < w->dbgReport->columnCount(); ++c) {
                const DBGrid::Column& col = w->dbgReport->column(c);
                if (col.visible && col.fieldName.endsWith("Unit", Qt::CaseInsensitive))
                    units << col.fieldName;
            }
            const int name = w->dtsReport->fieldIndex("GoodsName");
            int rows = 0;
            for (int r = 0; !units.isEmpty() && name >= 0 && r < w->dtsReport->recordCount(); ++r) {
                if (w->dtsReport->valueAt(r, name).toString() != "扳手")
                    continue;
                ++rows;
                for (const QString& u : units)
                    EXPECT_EQ(w->dtsReport->valueAt(r, w->dtsReport->fieldIndex(u)).toString(), "把") << u.toStdString();
            }
            if (rows > 0) {
                shown << form;
                w->showMaximized();
                screenShot(w, QString("%1_units_%2").arg(form, english ? "en" : "zh"));
                if (!english && w->suitbPrint->isVisibleTo(w)) {
                    const QStringList printed = this->printed(w);
                    EXPECT_TRUE(printed.contains("把")) << printed.join('|').toStdString();
                    EXPECT_FALSE(printed.contains("箱")) << printed.join('|').toStdString();
                }
            }
            switchTo(w);
            trigger(w, "bQuit");
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    Build::setEnglish(false);
    // The lists of lines of purchasing, warehouse and production documents
    // among them.
    for (const char* form :
         {"frmQryJHOrderDetail", "frmQryJHReturnOrderDetail", "frmQryJHOrderFinish", "frmQryJHReOrderFinish",
          "frmQryCKJHCheckDetail", "frmQryCKSupplierDetail", "frmQryCKGoodsDetail", "frmQryCKEmployeeDetail",
          "frmQryCKMoveDetail", "frmQryCKOtherInOutDetail", "frmQryCKLoseDetail", "frmQryCKCheckDetail",
          "frmQryCKCombineDetail", "frmQryCKDepartDetail", "frmQryTakeMaterialDetail", "frmQryTakeReMaterialDetail",
          "frmQrySCInStoreDetail", "frmQryCKXSCheckDetail", "frmQryXSOrderDetail"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(form))) << form << " shows no line of the goods with its unit";
}

// The label window: goods collected by code into a list of its own, labels
// printed per Num and sorted by barcode, the three label-program files, the
// sheet and the scale file written from the list.
#include "core/data/DataModule.h"
#include "core/printing/ReportPrinting.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/ui/Text.h"
#include "records/labels/PrintBarcode.h"
#include "tests/support/ReadBack.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class PrintBarcode : public AccountSetTest {
protected:
    void SetUp() override
    {
        AccountSetTest::SetUp();
        Db().execScript(R"SQL(
            INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, Model, BaseUnit, BarCode, BRefPrice, SRefPrice, StopFlag,
                                 DownLogNo) VALUES
                ('11000001', '00123', '苹果', 'A', '斤', '6920000000005', 8, 12.5, 0, 1),
                ('11000002', '00456', '梨', NULL, '斤', NULL, 1, 1.15, 0, 2),
                ('11000003', '00789', '桃', NULL, '个', '1111', NULL, NULL, 0, 3);
        )SQL");
        w = std::make_unique<TfrmPrintBarcode>();
        w->show();
    }
    void TearDown() override
    {
        SetDirectPrintTarget({});
        w.reset();
        AccountSetTest::TearDown();
    }
    void add(const char* code, int num = 1)
    {
        typeText(w->suiedtGoods, code);
        clickButton(w.get(), "bSelect");
        typeCell(w->dbgList, w->dtsList->recNo(), "Num", QString::number(num));
    }
    QStringList listColumn(const char* field) const
    {
        QStringList out;
        for (int r = 0; r < w->dtsList->recordCount(); ++r)
            out << w->dtsList->valueAt(r, w->dtsList->fieldIndex(field)).toString();
        return out;
    }
    // Prints with the named default template; the goods names of the labels
    // printed, or "<nothing>".
    QStringList print(const char* templ)
    {
        const QString no = Db().scalar("SELECT ReportNo FROM XTReport WHERE ModuleNo = 'frmPrintBarcode' AND "
                                       "ReportName = ?", {templ}).toString();
        QAction* item = w->suiPrintMenu->findChild<QAction*>("Pm" + no);
        EXPECT_NE(item, nullptr) << templ;
        if (!item)
            return {};
        QStringList printed{"<nothing>"};
        RegisterReportFunctions();
        SetDirectPrintTarget([&](const report::Report& r) {
            printed.clear();
            for (const report::PreparedPage& p : r.prepare().pages)
                for (const report::PreparedItem& it : p.items)
                    if (it.type == report::ObjectType::Barcode)
                        printed << it.text;
        });
        // The print button drops the menu of the templates.
        buttonMenu(w->findChild<QPushButton*>("bPrint"), item->objectName());
        return printed;
    }
    std::unique_ptr<TfrmPrintBarcode> w;
};

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST_F(PrintBarcode, LabelsPerNumSortedByBarcodeTheListInEntryOrder)
{
    // An empty list prints nothing.
    EXPECT_EQ(print("条码标签"), QStringList{"<nothing>"});
    add("00123", 3);
    add("00456");
    add("00789", 0);
    add("00123");
    EXPECT_EQ(listColumn("GoodsCode"), (QStringList{"00123", "00456", "00789", "00123"}));
    EXPECT_EQ(listColumn("i"), (QStringList{"1", "2", "3", "4"}));
    // Edits of the list stay in the list.
    typeCell(w->dbgList, 0, "GoodsName", "红苹果");
    EXPECT_EQ(Db().scalar("SELECT GoodsName FROM JBGoods WHERE GoodsNo = '11000001'").toString(), "苹果");
    // The goods without barcode prints its code; the rows sort by barcode.
    EXPECT_EQ(print("条码标签"),
              (QStringList{"00456", "6920000000005", "6920000000005", "6920000000005", "6920000000005"}));
    // The goods without barcode has no EAN-13 of its code: its label's
    // barcode stays blank, and the goods is named once.
    EXPECT_EQ(print("EAN-13条码标签").size(), 5);
    EXPECT_EQ(prompts->texts(), QStringList{"下列条码不能用这个样式打印，打印时留空：\n00456 梨  00456（EAN-13：应为12或13位数字）"});
    prompts->clear();
    EXPECT_EQ(listColumn("GoodsCode"), (QStringList{"00123", "00456", "00789", "00123"}));
    // A label count outside 0-9999 stops the print with its message.
    typeCell(w->dbgList, w->dtsList->recordCount() - 1, "Num", "10000");
    EXPECT_EQ(print("条码标签"), QStringList{"<nothing>"});
    EXPECT_EQ(prompts->texts(), QStringList{"打印数必须为0到9999之间的整数！"});
}

// Enter in the goods box adds the goods as "选商品" does, and leaves the
// cursor in the emptied box for the next code, which is typed on without
// clearing it first.
TEST_F(PrintBarcode, EnterInTheGoodsBoxAddsTheGoods)
{
    typeText(w->suiedtGoods, "00123");
    pressKey(w->suiedtGoods, Qt::Key_Return);
    EXPECT_EQ(listColumn("GoodsCode"), QStringList{"00123"});
    EXPECT_TRUE(w->suiedtGoods->hasFocus());
    EXPECT_EQ(w->suiedtGoods->text(), "");
    typeKeys("00456");
    pressKey(w->suiedtGoods, Qt::Key_Enter);
    EXPECT_EQ(w->suiedtGoods->text(), "");
    typeKeys("00456");
    pressKey(w->suiedtGoods, Qt::Key_Return); // the same goods again
    EXPECT_EQ(listColumn("GoodsCode"), (QStringList{"00123", "00456", "00456"}));
    // The button empties it too.
    typeKeys("00789");
    clickButton(w.get(), "bSelect");
    EXPECT_EQ(w->suiedtGoods->text(), "");
    EXPECT_EQ(listColumn("GoodsCode"), (QStringList{"00123", "00456", "00456", "00789"}));
    EXPECT_EQ(listColumn("i"), (QStringList{"1", "2", "3", "4"}));
    // The emptied box shows its whole hint, in either build.
    for (const bool english : {false, true}) {
        Build::setEnglish(english);
        TfrmPrintBarcode shown;
        shown.show();
        QStyleOptionFrame frame;
        frame.initFrom(shown.suiedtGoods);
        frame.lineWidth = shown.suiedtGoods->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, shown.suiedtGoods);
        const QRect text = shown.suiedtGoods->style()->subElementRect(QStyle::SE_LineEditContents, &frame, shown.suiedtGoods);
        // The box paints its text two pixels inside each side of its contents.
        const QString hint = shown.suiedtGoods->placeholderText();
        EXPECT_EQ(shown.suiedtGoods->fontMetrics().elidedText(hint, Qt::ElideRight, text.width() - 4), hint);
        screenShot(&shown, english ? "label window en" : "label window zh");
        clickButton(&shown, "bExit");
    }
    Build::setEnglish(false);
    // Elsewhere Enter only moves on.
    pressKey(w->findChild<QPushButton*>("bDelete"), Qt::Key_Return);
    EXPECT_EQ(listColumn("GoodsCode").size(), 4);
    EXPECT_TRUE(prompts->texts().isEmpty()) << prompts->texts().join('|').toStdString();
}

// The prices as a clerk reads them, in the list and on the labels, and the
// list's columns wide enough for their titles and prices.
TEST_F(PrintBarcode, PricesShowAndPrintWithTwoDecimalsInColumnsThatHoldThem)
{
    Db().exec("INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, BarCode, BRefPrice, SRefPrice, StopFlag, "
              "DownLogNo) VALUES ('11000004', '00999', '打印机', '台', '6901234567892', 12345.125, 16888, 0, 4)");
    add("00123");
    add("00999");
    add("00789");
    screenShot(w.get(), "label list zh");
    EXPECT_EQ(listColumn("BRefPrice"), (QStringList{"8.00", "12345.125", ""}));
    EXPECT_EQ(listColumn("SRefPrice"), (QStringList{"12.50", "16888.00", ""}));
    // Each title and text with the margins the style draws around it.
    QStyle* style = w->dbgList->style();
    const int titleRoom = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, w->dbgList->horizontalHeader());
    const int textRoom = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w->dbgList) + 1);
    const QAbstractItemModel* m = w->dbgList->model();
    for (int c = 0; c < w->dbgList->columnCount(); ++c) {
        const QString field = w->dbgList->column(c).fieldName;
        const int shown = w->dbgList->columnWidth(c);
        EXPECT_GE(shown, w->dbgList->horizontalHeader()->fontMetrics().horizontalAdvance(w->dbgList->column(c).title)
                             + titleRoom) << field.toStdString();
        if (field.endsWith("Price"))
            for (int r = 0; r < m->rowCount(); ++r)
                EXPECT_GE(shown, w->dbgList->fontMetrics().horizontalAdvance(m->index(r, c).data().toString()) + textRoom)
                    << field.toStdString() << " " << m->index(r, c).data().toString().toStdString();
    }
    // The English build's titles too.
    {
        Build::setEnglish(true);
        TfrmPrintBarcode english;
        english.show();
        typeText(english.suiedtGoods, "00999");
        pressKey(english.suiedtGoods, Qt::Key_Return);
        screenShot(&english, "label list en");
        Build::setEnglish(false);
        for (int c = 0; c < english.dbgList->columnCount(); ++c)
            EXPECT_GE(english.dbgList->columnWidth(c),
                      english.dbgList->horizontalHeader()->fontMetrics().horizontalAdvance(english.dbgList->column(c).title)
                          + titleRoom) << english.dbgList->column(c).title.toStdString();
        clickButton(&english, "bExit");
    }
    // The label's price, and the files keep the price's own digits.
    QStringList prices;
    RegisterReportFunctions();
    SetDirectPrintTarget([&](const report::Report& r) {
        for (const report::PreparedPage& p : r.prepare().pages)
            for (const report::PreparedItem& it : p.items)
                if (it.text.startsWith("￥"))
                    prices << it.text;
    });
    const QString no = Db().scalar("SELECT ReportNo FROM XTReport WHERE ModuleNo = 'frmPrintBarcode' AND "
                                   "ReportName = '条码标签'").toString();
    buttonMenu(w->findChild<QPushButton*>("bPrint"), "Pm" + no);
    // A goods without a price prints no lone sign.
    EXPECT_EQ(prices, (QStringList{"￥16888.00", "￥12.50"}));
    QTemporaryDir dir;
    prompts->files(dir.filePath("labels.txt"));
    clickButton(w.get(), "bExportPrint");
    EXPECT_EQ(readBytes(dir.filePath("Price.txt")), QByteArray("12.5\r\n16888\r\n0\r\n"));
}

TEST_F(PrintBarcode, LabelFilesSheetAndScaleFileFromTheList)
{
    QTemporaryDir dir;
    clickButton(w.get(), "bExport");
    EXPECT_EQ(prompts->texts(), QStringList{"数据为空，不能导出"});
    prompts->clear();
    add("00123", 3);
    add("00456");

    prompts->files(dir.filePath("labels.txt"));
    clickButton(w.get(), "bExportPrint");
    EXPECT_EQ(prompts->texts(), QStringList{"共导出4 个条码数据！"});
    EXPECT_EQ(readBytes(dir.filePath("Style.txt")), QByteArray("00123\r\n00123\r\n00123\r\n00456\r\n"));
    EXPECT_EQ(readBytes(dir.filePath("BarCode.txt")),
              QByteArray("6920000000005\r\n6920000000005\r\n6920000000005\r\n\r\n"));

    // The sheet: one row per label, as an independent reader sees it.
    prompts->files(dir.filePath("sheet"));
    clickButton(w.get(), "bExport");
    const std::vector<readback::Sheet> xl = readback::xlrd({dir.filePath("sheet.xls")});
    ASSERT_EQ(xl[0].error, "");
    ASSERT_EQ(xl[0].rows.size(), 5u);
    EXPECT_EQ(xl[0].rows[0], (QStringList{"条形码", "商品编号", "规格", "基本单位", "商品名称", "参考进价", "参考销价"}));
    EXPECT_EQ(xl[0].rows[3], (QStringList{"6920000000005", "00123", "A", "斤", "苹果", "8", "12.5"}));
    EXPECT_EQ(xl[0].rows[4][1], "00456");

    // One scale record per entry, whatever Num says; "取消" only closes the
    // choice, and the export goes on with the type shown, as "确定" does.
    for (const char* button : {"bCancel", "bOK"}) {
        SCOPED_TRACE(button);
        prompts->clear();
        onModal("frmOutChengType", [button](QWidget* d) {
            auto* c = qobject_cast<TfrmOutChengType*>(d);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->cmbType->currentText(), "托利多");
            choose(c->cmbType, "石田");
            clickButton(c, button);
        });
        prompts->files(dir.filePath(QString("scale-%1").arg(button)));
        clickButton(w.get(), "bExportScale");
        EXPECT_EQ(prompts->texts(), QStringList{"导出电子秤数据成功！"});
        EXPECT_EQ(readBytes(dir.filePath(QString("scale-%1.txt").arg(button))),
                  QByteArray("00123,0,39,1250,0,00123,2,") + QByteArray::fromHex("c6bbb9fb") + "\r\r\n" +
                      "00456,0,39,115,0,00456,2," + QByteArray::fromHex("c0e6") + "\r\r\n");
    }

    // A code the scale refuses stops before the type is asked for.
    prompts->clear();
    typeCell(w->dbgList, 0, "GoodsCode", "0123");
    clickButton(w.get(), "bExportScale");
    EXPECT_EQ(prompts->texts(), QStringList{"0123 长度不为5位，不能导出！"});
}

TEST_F(PrintBarcode, TheEnglishBuildExportsTheListAsItStands)
{
    Build::setEnglish(true);
    QTemporaryDir dir;
    add("00123", 3);
    prompts->files(dir.filePath("list.xls"));
    clickButton(w.get(), "bExport");
    Build::setEnglish(false);
    const std::vector<readback::Sheet> xl = readback::xlrd({dir.filePath("list.xls")});
    ASSERT_EQ(xl[0].error, "");
    ASSERT_EQ(xl[0].rows.size(), 2u);
    // The grid's own columns: code first, the label count among them.
    EXPECT_EQ(xl[0].rows[0].size(), 8);
    EXPECT_EQ(xl[0].rows[1].first(), "00123");
    EXPECT_TRUE(xl[0].rows[1].contains("3"));
}

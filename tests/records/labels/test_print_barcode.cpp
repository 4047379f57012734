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
                ('11000001', '00123', '苹果', 'A', '斤', '6920000000002', 8, 12.5, 0, 1),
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
              (QStringList{"00456", "6920000000002", "6920000000002", "6920000000002", "6920000000002"}));
    EXPECT_EQ(print("EAN-13条码标签").size(), 5);
    EXPECT_EQ(listColumn("GoodsCode"), (QStringList{"00123", "00456", "00789", "00123"}));
    // A label count outside 0-9999 stops the print with its message.
    typeCell(w->dbgList, w->dtsList->recordCount() - 1, "Num", "10000");
    EXPECT_EQ(print("条码标签"), QStringList{"<nothing>"});
    EXPECT_EQ(prompts->texts(), QStringList{"打印数必须为0到9999之间的整数！"});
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
              QByteArray("6920000000002\r\n6920000000002\r\n6920000000002\r\n\r\n"));

    // The sheet: one row per label, as an independent reader sees it.
    prompts->files(dir.filePath("sheet"));
    clickButton(w.get(), "bExport");
    const std::vector<readback::Sheet> xl = readback::xlrd({dir.filePath("sheet.xls")});
    ASSERT_EQ(xl[0].error, "");
    ASSERT_EQ(xl[0].rows.size(), 5u);
    EXPECT_EQ(xl[0].rows[0], (QStringList{"条形码", "商品编号", "规格", "基本单位", "商品名称", "参考进价", "参考销价"}));
    EXPECT_EQ(xl[0].rows[3], (QStringList{"6920000000002", "00123", "A", "斤", "苹果", "8", "12.5"}));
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

/*
 * Runs the barcode-label window. The user adds goods to dtsList by code or name, one row per goods
 * with a running number i, and edits how many labels each row needs and its prices in the grid.
 * Every output first goes through Entries, which commits the grid edit and checks each Num.
 * Printing fills dtsPrint with one row per label. The three export buttons write an Excel sheet,
 * the label program's three files, or a scale file, and TfrmOutChengType is the small dialog that
 * picks the scale type. m_entry and strGoodsNo are reset in FormShow.
 */
#include "records/labels/PrintBarcode.h"
#include "core/data/DataModule.h"
#include "core/windows/Lookups.h"
#include "core/windows/WindowCatalogue.h"
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

HV_WINDOW(TfrmPrintBarcode, "frmPrintBarcode", WindowOpenMode::Modal, "frmPrintBarcode", "NBarCode");
HV_WINDOW(TfrmOutChengType, "frmOutChengType", WindowOpenMode::Inner, "", "");

namespace {

// A box at least as wide as its whole hint, in the font it shows (a line
// edit's size hint is 17 "x" and its margins): the emptied goods box shows
// the hint between codes.
class HintWideEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // The width is the line edit's own width hint with its 17 "x" taken out, plus the hint text
    // and one average character. Suppose an 'x' is 7 px and the plain hint is 127 px: margins of 8
    // px plus a 150 px hint give 158 px plus one character.
    QSize minimumSizeHint() const override
    {
        const QFontMetrics fm = fontMetrics();
        QSize s = QLineEdit::minimumSizeHint();
        s.setWidth(std::max(s.width(), QLineEdit::sizeHint().width() - 17 * fm.horizontalAdvance(QLatin1Char('x'))
                                           + fm.horizontalAdvance(placeholderText()) + fm.averageCharWidth()));
        return s;
    }
    // The preferred size is never smaller than the minimum computed above.
    QSize sizeHint() const override { return QLineEdit::sizeHint().expandedTo(minimumSizeHint()); }
};

// The order matters. Indices 4 and 5 are the two prices, and the SELECT in bSelectClick and the
// value array in PrintMenuClick list their columns in this same order.
const char* const kListFields[] = {"GoodsCode", "GoodsName", "Model", "BaseUnit", "BRefPrice", "SRefPrice", "BarCode"};

// The list's shape; prices stay the database's numeric text.
void CreateListShape(DataSet& ds)
{
    std::vector<DataSet::FieldDef> defs;
    for (const char* f : kListFields)
        defs.push_back({QString::fromLatin1(f), FieldType::String, 0});
    defs.push_back({QStringLiteral("Num"), FieldType::Integer, 0});
    defs.push_back({QStringLiteral("i"), FieldType::Integer, 0});
    ds.createDataSet(defs);
}

} // namespace

TfrmPrintBarcode::TfrmPrintBarcode(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmPrintBarcode"))
{
    setWindowTitle(tx("条码打印", "Print Barcode Labels"));
    dtsList = new DataSet(this);
    dtsList->setObjectName(QStringLiteral("dtsList"));
    dtsPrint = new DataSet(this);
    dtsPrint->setObjectName(QStringLiteral("dtsPrint"));
    CreateListShape(*dtsList);
    CreateListShape(*dtsPrint);
    // frDBDataSet1 is set to dtsPrint, the one-row-per-label set that PrintMenuClick fills;
    // dtsList is never used for it.
    frDBDataSet1 = dtsPrint;

    auto* top = new QHBoxLayout;
    suiedtGoods = new HintWideEdit(suiForm1);
    suiedtGoods->setObjectName(QStringLiteral("suiedtGoods"));
    suiedtGoods->setPlaceholderText(tx("输入编号或名称按回车", "Code or name, Enter"));
    suiedtGoods->setToolTip(suiedtGoods->placeholderText());
    top->addWidget(suiedtGoods);
    bSelect = AddButton(suiForm1, "bSelect", tx("选商品", "Goods"), top);
    bDelete = AddButton(suiForm1, "bDelete", tx("删除行", "Delete row"), top);
    bPrint = AddButton(suiForm1, "bPrint", tx("打印", "Print"), top);
    bExport = AddButton(suiForm1, "bExport", tx("导出", "Export"), top);
    bExportPrint = AddButton(suiForm1, "bExportPrint", tx("导出打印", "Export for printing"), top);
    bExportScale = AddButton(suiForm1, "bExportScale", tx("导出电子称", "Export to scale"), top);
    bExit = AddButton(suiForm1, "bExit", tx("退出", "Exit"), top);
    body()->addLayout(top);

    dbgList = Named<DBGrid>(suiForm1, "dbgList");
    dbgList->setDataSet(dtsList);
    // Wide enough for each title in either build and for a price of five
    // whole digits and three decimals.
    struct Col { const char* field; QString title; int width; bool readOnly; };
    // BarCode, BaseUnit and Model come from the goods record and are read-only. Num and both
    // prices can be edited, and Entries checks Num before any output.
    for (const Col& c : {Col{"GoodsCode", tx("商品编号", "Goods code"), 80, false},
                         Col{"GoodsName", tx("商品名称", "Goods name"), 85, false},
                         Col{"BarCode", tx("条形码", "Bar code"), 112, true},
                         Col{"BaseUnit", tx("基本单位", "Basic unit"), 66, true},
                         Col{"Model", tx("规格", "Model"), 44, true}, Col{"Num", tx("打印数", "Labels"), 48, false},
                         Col{"BRefPrice", tx("参考进价", "Purchase price"), 96, false},
                         Col{"SRefPrice", tx("参考销价", "Sales price"), 80, false}}) {
        DBGrid::Column col;
        col.fieldName = QString::fromLatin1(c.field);
        col.title = c.title;
        col.width = c.width;
        col.readOnly = c.readOnly;
        // The prices are texts of numbers: they stand to the right as numbers do.
        if (col.fieldName.endsWith(QLatin1String("Price")))
            col.alignment = Qt::AlignRight | Qt::AlignVCenter;
        dbgList->addColumn(col);
    }
    body()->addWidget(dbgList);

    // Each button's work runs inside Guarded, so a failure in one click is handled there rather
    // than escaping the signal.
    auto guarded = [this](QPushButton* b, void (TfrmPrintBarcode::*fn)()) {
        connect(b, &QPushButton::clicked, this, [this, fn] { Guarded([this, fn] { (this->*fn)(); }); });
    };
    guarded(bSelect, &TfrmPrintBarcode::bSelectClick);
    guarded(bDelete, &TfrmPrintBarcode::bDeleteClick);
    guarded(bExport, &TfrmPrintBarcode::bExportClick);
    guarded(bExportPrint, &TfrmPrintBarcode::bExportPrintClick);
    guarded(bExportScale, &TfrmPrintBarcode::bExportScaleClick);
    // Print reacts on press and opens its menu at the button's lower-left corner.
    connect(bPrint, &QPushButton::pressed, this, [this] {
        suiPrintMenu->popup(bPrint->mapToGlobal(QPoint(0, bPrint->height())));
    });
    connect(bExit, &QPushButton::clicked, this, [this] { Close(); });
    // No narrower than its controls need: the buttons' captions and the goods
    // box's hint stay whole whatever the first size the window is given.
    setMinimumSize(0, 0);
}

void TfrmPrintBarcode::FormShow()
{
    TfrmRootDialog::FormShow();
    // Running numbers start again from 1 each time the window is shown, and the print menu is
    // rebuilt from IniPrintMenu.
    m_entry = 0;
    strGoodsNo.clear();
    suiPrintMenu->clear();
    IniPrintMenu();
    CreateListShape(*dtsList);
}

void TfrmPrintBarcode::bSelectClick()
{
    DataSet found;
    // A cancelled lookup, or one that finds nothing, leaves the list and the goods box as they
    // were.
    if (!LookupGoods(QStringLiteral("GoodsCode"), suiedtGoods->text(), QStringLiteral("1=1"), found) || found.isEmpty())
        return;
    strGoodsNo = found.value(QStringLiteral("GoodsNo")).toString();
    // The prices are cast to text so they arrive as exact decimal text and never pass through a
    // double.
    DbResult q = Db().select(QStringLiteral("SELECT GoodsCode, GoodsName, Model, BaseUnit, CAST(BRefPrice AS text), "
                                            "CAST(SRefPrice AS text), BarCode FROM JBGoods WHERE GoodsNo = ?"),
                             {strGoodsNo});
    // A GoodsNo with no JBGoods row adds nothing, and the box keeps its text.
    if (!q.next())
        return;
    QVariantList values;
    for (int c = 0; c < 7; ++c)
        values << q.value(c);
    // Columns 4 and 5 are the prices. A null price reads as "" and stays blank, while "55" becomes
    // "55.00".
    for (int c : {4, 5})
        values[c] = PriceText(values[c].toString());
    q = DbResult();
    dtsList->append();
    for (int c = 0; c < 7; ++c)
        dtsList->setValue(QString::fromLatin1(kListFields[c]), values[c]);
    dtsList->setValue(QStringLiteral("Num"), 1);
    // i records the order entries were added, and it stays with each label row when printing.
    dtsList->setValue(QStringLiteral("i"), ++m_entry);
    dtsList->post();
    // Added: the box is free for the next code.
    suiedtGoods->clear();
}

void TfrmPrintBarcode::bDeleteClick()
{
    // Only the current row is removed; on an empty list nothing happens.
    if (!dtsList->isEmpty())
        dtsList->remove();
}

bool TfrmPrintBarcode::Entries(QList<LabelEntry>& out)
{
    // The grid's open edit is committed first, so a Num just typed is the one that gets read.
    dbgList->commitEdit();
    dtsList->checkBrowseMode();
    auto at = [this](int row, const char* field) { return dtsList->valueAt(row, dtsList->fieldIndex(field)); };
    // Rows are read by index, so the dataset cursor does not move.
    for (int row = 0; row < dtsList->recordCount(); ++row) {
        LabelEntry e;
        e.GoodsCode = at(row, "GoodsCode").toString();
        e.GoodsName = at(row, "GoodsName").toString();
        e.Model = at(row, "Model").toString();
        e.BaseUnit = at(row, "BaseUnit").toString();
        e.BRefPrice = at(row, "BRefPrice").toString();
        e.SRefPrice = at(row, "SRefPrice").toString();
        e.BarCode = at(row, "BarCode").toString();
        e.i = at(row, "i").toInt();
        // At the first bad Num, for example "10000" or "-1", the error is shown and false is
        // returned. Callers then drop whatever is already in out.
        const QString refusal = CheckLabelNum(at(row, "Num").toString(), e.Num);
        if (!refusal.isEmpty()) {
            ShowErrorMsg(refusal);
            return false;
        }
        out << e;
    }
    return true;
}

bool TfrmPrintBarcode::CanPrint() { return true; }

bool TfrmPrintBarcode::FormKeyDown(QKeyEvent* e)
{
    // Enter in the goods box adds the goods, as "选商品" does.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && QApplication::focusWidget() == suiedtGoods) {
        Guarded([this] { bSelectClick(); });
        return true;
    }
    return TfrmRootDialog::FormKeyDown(e);
}

void TfrmPrintBarcode::SetReportVariables(report::Report& report)
{
    TfrmRootDialog::SetReportVariables(report);
    // The labels whose barcode stays blank, by their goods.
    report.onUndrawnBarcodes([this](const QList<report::UndrawnBarcode>& codes) {
        ShowWarnMsg(report::undrawnBarcodesMessage(codes, [this](const report::UndrawnBarcode& code) {
            QStringList goods;
            for (int row = 0; row < dtsPrint->recordCount(); ++row) {
                auto at = [&](const char* field) { return dtsPrint->valueAt(row, dtsPrint->fieldIndex(field)).toString(); };
                const QString one = at("GoodsCode") + QLatin1Char(' ') + at("GoodsName");
                if (at("BarCode") == code.data && !goods.contains(one))
                    goods << one;
            }
            return goods.join(tx("、", ", "));
        }));
    });
}

void TfrmPrintBarcode::PrintMenuClick(QAction* Sender)
{
    Guarded([this, Sender] {
        QList<LabelEntry> entries;
        if (!Entries(entries))
            return;
        // dtsPrint is rebuilt on each print from the checked entries, so edits made since the last
        // print are included.
        CreateListShape(*dtsPrint);
        for (const LabelEntry& r : LabelPrintRows(entries)) {
            dtsPrint->append();
            const QString values[] = {r.GoodsCode, r.GoodsName, r.Model, r.BaseUnit, r.BRefPrice, r.SRefPrice, r.BarCode};
            for (int c = 0; c < 7; ++c)
                dtsPrint->setValue(QString::fromLatin1(kListFields[c]), values[c]);
            // Each printed row is a single label, while i still ties it to its entry in the list.
            dtsPrint->setValue(QStringLiteral("Num"), 1);
            dtsPrint->setValue(QStringLiteral("i"), r.i);
            dtsPrint->post();
        }
        // When the list is empty, or every Num is 0, nothing is printed and the base print is
        // never called.
        if (dtsPrint->isEmpty())
            return;
        // The cursor is moved to the first label before the base print runs.
        dtsPrint->first();
        TfrmRootDialog::PrintMenuClick(Sender);
    });
}

void TfrmPrintBarcode::bExportClick()
{
    QList<LabelEntry> entries;
    if (!Entries(entries))
        return;
    if (entries.isEmpty()) {
        ShowInfoMsg(tx("数据为空，不能导出", "No data to export"));
        return;
    }
    // One sheet row per label, columns in the export's own order.
    DataSet sheet;
    std::vector<DataSet::FieldDef> defs;
    const QString titles[] = {tx("条形码", "Bar code"), tx("商品编号", "Goods code"), tx("规格", "Model"),
                              tx("基本单位", "Basic unit"), tx("商品名称", "Goods name"),
                              tx("参考进价", "Purchase price"), tx("参考销价", "Sales price")};
    for (const QString& t : titles)
        defs.push_back({t, FieldType::String, 0});
    // Only the two price columns are numbers in the sheet. An empty price becomes an empty cell
    // rather than 0.
    defs[5].type = defs[6].type = FieldType::Float;
    sheet.createDataSet(defs);
    for (const LabelEntry& e : entries)
        for (int n = 0; n < e.Num; ++n) {
            sheet.append();
            const QVariant values[] = {e.BarCode, e.GoodsCode, e.Model, e.BaseUnit, e.GoodsName,
                                       e.BRefPrice.isEmpty() ? QVariant() : QVariant(e.BRefPrice.toDouble()),
                                       e.SRefPrice.isEmpty() ? QVariant() : QVariant(e.SRefPrice.toDouble())};
            for (int c = 0; c < 7; ++c)
                sheet.setValue(titles[c], values[c]);
            sheet.post();
        }
    QString name = prompt::saveFile(tx("导出文件", "Export file"), QString(), QStringLiteral("Excel Files(*.xls)"));
    if (name.isEmpty())
        return;
    name = WorkbookFileName(name);
    // The English build writes the list as it stands, one row per entry.
    if (Build::english()) {
        ExportGridToExcel(dbgList, name);
        return;
    }
    // The hidden grid shows the sheet with its titles as both field names and column headers, so
    // the export writes one row per label in the order of titles.
    DBGrid hidden;
    hidden.setDataSet(&sheet);
    for (const QString& t : titles) {
        DBGrid::Column col;
        col.fieldName = col.title = t;
        hidden.addColumn(col);
    }
    ExportGridToExcel(&hidden, name);
}

void TfrmPrintBarcode::bExportPrintClick()
{
    QList<LabelEntry> entries;
    if (!Entries(entries))
        return;
    // Only the folder of the chosen name is used. The three files always take their fixed names in
    // it.
    const QString name = prompt::saveFile(tx("导出文件", "Export file"), QString(), QString());
    if (name.isEmpty())
        return;
    // An empty list is not refused here: three empty files are written and 0 is reported.
    int written = 0;
    const QString error = WriteLabelFiles(QFileInfo(name).absolutePath(), entries, written);
    if (!error.isEmpty()) {
        ShowErrorMsg(error);
        return;
    }
    ShowInfoMsg(tx("共导出", "Exported a total of ") + QString::number(written) + tx(" 个条码数据！", " records"));
}

void TfrmPrintBarcode::bExportScaleClick()
{
    QList<LabelEntry> entries;
    // An empty list, or a Num Entries refuses, ends the export before any dialog is shown.
    if (!Entries(entries) || entries.isEmpty())
        return;
    // The list is checked before the type is asked, so a refusal never opens the dialog.
    const QString refusal = CheckScaleList(entries);
    if (!refusal.isEmpty()) {
        ShowInfoMsg(refusal);
        return;
    }
    // Either button only closes the choice: the export goes on with the type
    // the list shows.
    TfrmOutChengType choose(this);
    choose.exec();
    const ScaleType type = ScaleTypeAt(choose.cmbType->currentIndex());
    QString name = prompt::saveFile(tx("保存导出文件", "Save the export file"), QString(), ScaleFileFilter(type));
    if (name.isEmpty())
        return;
    // The type's suffix is added only when the chosen name has none, so a name the user gives a
    // suffix keeps it.
    if (QFileInfo(name).suffix().isEmpty())
        name += ScaleFileSuffix(type);
    const QString error = WriteScaleFile(name, entries, type);
    if (!error.isEmpty()) {
        ShowErrorMsg(tx("导出失败！", "Export failed! ") + error);
        return;
    }
    prompt::show(prompt::Icon::Information, tx("提示", "Hint"),
                 tx("导出电子秤数据成功！", "Electronic scale data export success!"));
}

TfrmOutChengType::TfrmOutChengType(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmOutChengType"))
{
    setWindowTitle(tx("选择导出类型", "Export type"));
    cmbType = Named<QComboBox>(suiForm1, "cmbType");
    cmbType->addItems(ScaleTypeNames());
    // The first type is preselected, so closing the dialog without choosing exports as Toledo.
    cmbType->setCurrentIndex(0);
    body()->addWidget(cmbType);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    bOK = AddButton(suiForm1, "bOK", tx("确定", "OK"), row);
    bCancel = AddButton(suiForm1, "bCancel", tx("取消", "Cancel"), row);
    body()->addLayout(row);
    for (QPushButton* b : {bOK, bCancel})
        connect(b, &QPushButton::clicked, this, [this] { Close(); });
}

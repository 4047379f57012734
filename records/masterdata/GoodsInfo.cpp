/*
 * Builds the goods list window on the shared base-info list: a category tree to the left, a hidden
 * quick-search bar above it, two extra tool buttons, and a TfrmGoodsEdit as the record form. A
 * tree click and the search button both narrow the list by handing a condition and its bound
 * parameters to openList. The delete, the Excel export and the barcode import call the widget-free
 * functions of the goods namespace and only turn their results into messages, a log line and a
 * reread of the list.
 */
#include "records/masterdata/GoodsInfo.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "core/windows/WindowCatalogue.h"
#include "core/printing/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/grid/DBGrid.h"
#include "platform/io/SheetReader.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/masterdata/GoodsEdit.h"
#include "records/masterdata/GoodsRules.h"
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

HV_WINDOW(TfrmGoodsInfo, "frmGoodsInfo", WindowOpenMode::MdiChild, "frmGoodsInfo", "NJBGoods");

TfrmGoodsInfo::TfrmGoodsInfo(QWidget* parent) : TfrmRootBaseInfo(parent, QStringLiteral("frmGoodsInfo"))
{
    setWindowTitle(tx("商品资料", "Goods"));
    // Table and column names the inherited list code works from: the goods table, its category
    // table, and the category's key, code, name and parent columns.
    strMDataSQL = QStringLiteral("SQLGoods");
    strMTableName = QStringLiteral("JBGoods");
    strTypeTableName = QStringLiteral("JBGoodsType");
    strBTypeNo = QStringLiteral("GoodsTypeNo");
    strBTypeCode = QStringLiteral("GoodsTypeCode");
    strBTypeName = QStringLiteral("GoodsTypeName");
    strParentFieldName = QStringLiteral("ParentNo");

    suitreeGoodsType = Named<QTreeWidget>(splBody, "suitreeGoodsType");
    suitreeGoodsType->setHeaderHidden(true);
    suitreeRoot = new QTreeWidgetItem(suitreeGoodsType, {tx("商品类别", "Goods type")});
    splBody->insertWidget(0, suitreeGoodsType);
    splBody->setStretchFactor(0, 0);
    // The tree starts 180 pixels wide against 700 for the list.
    splBody->setSizes({180, 700});

    tbQuickSearch = Named<QToolButton>(suitbHead, "tbQuickSearch");
    tbQuickSearch->setText(tx("快速查询", "Quickly Search"));
    tbQuickSearch->setCheckable(true);
    ToolButton2 = Named<QToolButton>(suitbHead, "ToolButton2");
    ToolButton2->setText(tx("导入辅助条码", "Import"));
    // The two buttons go in front of the toolbar's last action, so that action stays at the end;
    // on an empty toolbar value() gives a null pointer and insertWidget then appends.
    QAction* before = suitbHead->actions().value(suitbHead->actions().size() - 1);
    suitbHead->insertWidget(before, tbQuickSearch);
    suitbHead->insertWidget(before, ToolButton2);

    pnlSearch = Named<QWidget>(suiForm1, "pnlSearch");
    auto* search = new QHBoxLayout(pnlSearch);
    suiedtSearchCode = Named<QLineEdit>(pnlSearch, "suiedtSearchCode");
    suiedtSearchName = Named<QLineEdit>(pnlSearch, "suiedtSearchName");
    suibtSearch = Named<QPushButton>(pnlSearch, "suibtSearch", tx("查询", "Search"));
    suibtSearch->setAutoDefault(false);
    search->addWidget(new QLabel(tx("商品编号：", "Goods code:"), pnlSearch));
    search->addWidget(suiedtSearchCode);
    search->addWidget(new QLabel(tx("商品名称：", "Goods name:"), pnlSearch));
    search->addWidget(suiedtSearchName);
    search->addWidget(suibtSearch);
    search->addStretch(1);
    // The search bar sits just above the splitter in the body and stays hidden until tbQuickSearch
    // is checked, since the toggled connection below shows and hides it.
    m_body->insertWidget(m_body->indexOf(splBody), pnlSearch);
    pnlSearch->hide();

    // GoodsEdit() reads this form back through RootSetForm() with a static_cast, which holds only
    // while this is the form set here.
    setRootSetForm(new TfrmGoodsEdit(this));

    connect(tbQuickSearch, &QToolButton::toggled, pnlSearch, &QWidget::setVisible);
    connect(suibtSearch, &QPushButton::clicked, this, [this] { Guarded([this] { QuickSearch(); }); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { Guarded([this] { ToolButton2Click(); }); });
    connect(suitreeGoodsType, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { Guarded([this, node] { TreeClick(node); }); });
}

// The static_cast does no check; it relies on the constructor having set a TfrmGoodsEdit.
TfrmGoodsEdit* TfrmGoodsInfo::GoodsEdit() const { return static_cast<TfrmGoodsEdit*>(RootSetForm()); }

void TfrmGoodsInfo::IniForm()
{
    TfrmRootBaseInfo::IniForm();
}

void TfrmGoodsInfo::FormShow()
{
    TfrmRootBaseInfo::FormShow();
    // The category tree is reloaded under suitreeRoot on every show, starting from the parent key
    // "0".
    LoadTypeTree(suitreeGoodsType, suitreeRoot, QStringLiteral("0"));
    // The goods reports of the main menu, where they are built.
    WindowCatalogue::addMenuItems(suipopReport, {{"N175", "商品采购汇总表", "Goods purchase summary"},
                                                 {"N176", "商品采购明细表", "Goods Purchase list"},
                                                 {""},
                                                 {"N187", "商品销售汇总表", "Goods sales summary"},
                                                 {"N188", "商品销售明细表", "Goods sales list"},
                                                 {"N221", "商品销售毛利汇总表", "Goods sales gross profit summary"},
                                                 {""},
                                                 {"N255", "商品采购价格分析", "Purchase price analysis"},
                                                 {"N256", "商品销售价格分析", "Salse price analysis"},
                                                 {""},
                                                 {"NReportStopXS", "滞销商品统计表", "Unsalable goods summary"},
                                                 {"NReportNewSale", "新商品进销存统计",
                                                  "New goods Purchase-Sale-Store integrative bill"}});
    // The report button shows only when the popup menu ended up with at least one item.
    ShowToolButton(bbtAA, !suipopReport->isEmpty());
}

void TfrmGoodsInfo::TreeClick(QTreeWidgetItem* Node)
{
    // A null node does nothing.
    if (!Node)
        return;
    QVariantList params;
    const QString condition = TypeNodeCondition(Node, params);
    const TNodeData d = NodeData(Node);
    // The chosen category's key and caption are kept for later use; a node with an empty SonID,
    // such as the root, also clears the caption, so both are empty together.
    strBTypeNoValue = d.SonID;
    strBTypeNameValue = d.SonID.isEmpty() ? QString() : d.Soncaption;
    // The list is reopened with the node's condition and the parameters TypeNodeCondition filled
    // in.
    openList(condition, params);
}

void TfrmGoodsInfo::QuickSearch()
{
    QVariantList params;
    // Both boxes are trimmed; an empty one adds no test, so with both empty the condition is just
    // " 1=1 " and every goods is listed.
    const QString condition =
        goods::QuickSearchCondition(suiedtSearchCode->text().trimmed(), suiedtSearchName->text().trimmed(), params);
    // When openList reports failure the cursor is left where it is; otherwise it moves to the
    // first row.
    if (!openList(condition, params))
        return;
    dtsBaseData->first();
}

void TfrmGoodsInfo::bDeleteOrderExecute()
{
    // An inactive or empty list, or a row without a key, deletes nothing.
    if (!dtsBaseData->active() || dtsBaseData->isEmpty())
        return;
    const QVariant key = dtsBaseData->value(strBTableKey);
    if (key.isNull())
        return;
    // A row with SysFlag 1 is refused before any question; a list without a SysFlag field skips
    // this check.
    if (Field* f = dtsBaseData->findField(QStringLiteral("SysFlag")); f && f->asInteger() == 1) {
        ShowErrorMsg(tx("系统默认，不能删除", "System administrator's data can not be deleted!"));
        return;
    }
    const prompt::Message question{prompt::Icon::Question, tx("询问", "Hint"),
                                   tx("确实要删除该资料吗？", "Are you sure to delete the data? "), prompt::Buttons::YesNo};
    if (prompt::ask(question) != prompt::Answer::Yes)
        return;
    // DeleteGoods returns false when other rows still refer to the goods, which gives the info
    // message; any other database error passes out of this method. The log line joins the module
    // caption with the key.
    if (goods::DeleteGoods(Db(), key.toString()))
        WriteLog(Ctx.CurUserName, tx("删除", "Delete") + strModuleCName + key.toString());
    else
        ShowInfoMsg(tx("该记录可能已经发生业务关系！，不能删除",
                       "The data has set up the business relation, it can not be deleted."));
    // The list is reread at the same key whether or not the delete went through.
    reread(key);
}

void TfrmGoodsInfo::bExcelExecute()
{
    QString file;
    // When ExportGridToChosenFile returns false, neither the grid nor the barcodes are written.
    if (!ExportGridToChosenFile(dbgBaseInfo, &file))
        return;
    // The auxiliary barcodes go to a second file in the folder of the chosen file, with the title
    // row the import reads.
    goods::ExportBarCodes(QFileInfo(file).absolutePath());
}

void TfrmGoodsInfo::ToolButton2Click()
{
    const QString file = prompt::openFile(tx("导入辅助条码", "Import"), QString(),
                                          QStringLiteral("Excel (*.xls *.xlsx);;All (*)"));
    // An empty name from a cancelled dialog, or a file that no longer exists, imports nothing.
    if (!file.isEmpty() && QFileInfo::exists(file))
        ImportBarCodes(file);
}

void TfrmGoodsInfo::ImportBarCodes(const QString& FileName)
{
    SheetData sheet;
    // Only a SheetError of the reading becomes a message here; errors of the import itself pass to
    // the caller.
    try {
        sheet = ReadFirstSheet(FileName);
    } catch (const SheetError& e) {
        ShowErrorMsg(tx("打开文件失败！原因：", "Opening the file has failed! Reason: ") + e.message());
        return;
    }
    const goods::ImportResult r = goods::ImportBarCodes(Db(), sheet);
    // A missing title stops before anything is written.
    if (r.columnsMissing) {
        ShowErrorMsg(tx("导入的表格缺少 GoodsCode、BarCode、UnitType 列！",
                        "The sheet lacks the columns GoodsCode, BarCode and UnitType!"));
        return;
    }
    // Example: a sheet whose rows give 6 imports, 2 unknown codes, 1 used barcode and 1 bad unit
    // type shows 6 imported and 4 skipped; blank rows count in neither.
    ShowInfoMsg(tx("导入完成：导入 %1 条，跳过 %2 条（商品编号不存在 %3 条，条码已存在 %4 条，单位类型错误 %5 条）。",
                   "Import finished: %1 imported, %2 skipped (unknown goods code %3, barcode in use %4, bad unit "
                   "type %5).")
                    .arg(r.imported)
                    .arg(r.skipped())
                    .arg(r.unknownGoods)
                    .arg(r.usedBarCode)
                    .arg(r.badUnitType));
}

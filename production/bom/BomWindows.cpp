/*
 * Three windows for bills of materials, registered with the window catalogue while the program
 * starts up. TfrmSCBom fills a tree from bom::Tree, shows bom::Details for the current node and
 * opens TfrmSetBom for a node that has components; it reloads the tree when the editor reports a
 * save. TfrmSetBom edits one goods' component rows through ComponentRows and saves them with
 * bom::Save, setting blnOK only on success. TfrmSCCBOM is the where-used report and only turns off
 * title sorting.
 */
#include "production/bom/BomWindows.h"
#include "core/windows/ComponentRows.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "production/bom/BomRules.h"
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <memory>

HV_WINDOW(TfrmSetBom, "frmSetBom", WindowOpenMode::Inner, "", "");

namespace {

using T = ReportControlDef::Type;

// Runs once during static initialisation; keeping its result in a variable makes sure the lambda
// runs.
const bool registered = [] {
    RegisterQueryWindow({"TfrmSCBom", "frmSCBom", "物料清单", "Material list", "SQLQrySCBOM", 0, "", "", {},
                         {{"suiEdtGoodsCode", T::Edit, "GoodsCode", "成品编号", "Product code", 23},
                          {"suiEdtGoodsName", T::Edit, "GoodsName", "成品名称", "Product name", 23}},
                         "", "", "", {}, {}, {}, "NSCMaterail"},
                        [](QWidget* p, const QueryWindowDef& d) { return new TfrmSCBom(p, d); });
    RegisterQueryWindow({"TfrmSCCBOM", "frmSCCBOM", "产品结构逆向展开", "BOM converse explosion", "SQLQryCSCBOM", 0, "",
                         "", {},
                         {{"suiEdtGoodsCode", T::Edit, "a.GoodsCode", "半成品编号", "Code", 23},
                          {"suiEdtGoodsName", T::Edit, "a.GoodsName", "半成品名称", "Name", 23}},
                         "", "", "", {}, {}, {}, "NSCMaterBack"},
                        [](QWidget* p, const QueryWindowDef& d) { return new TfrmSCCBOM(p, d); });
    return true;
}();

// Puts the caption in column 0 and a named, empty value label in column 1, and returns the value
// label for showDetails to fill.
QLabel* detailLabel(QWidget* parent, const char* name, QGridLayout* grid, int row, const QString& caption)
{
    grid->addWidget(new QLabel(caption, parent), row, 0);
    auto* l = Named<QLabel>(parent, name);
    grid->addWidget(l, row, 1);
    return l;
}

} // namespace

// ---- the tree ------------------------------------------------------------------

TfrmSCBom::TfrmSCBom(QWidget* parent, const QueryWindowDef& def) : TfrmRootReport(parent, def)
{
    // The report list stays hidden: the tree and the goods' details take its place.
    dbgReport->hide();
    dbgReport->setTitleSort(false);
    // The tree sits on the left and the details on the right, sharing width 3 to 2.
    auto* split = new QSplitter(Qt::Horizontal, suiForm1);
    suitreeBase = Named<QTreeWidget>(split, "suitreeBase");
    suitreeBase->setHeaderHidden(true);
    auto* details = Named<QWidget>(split, "pnlDetail");
    auto* grid = new QGridLayout(details);
    lblCode = detailLabel(details, "lblCode", grid, 0, tx("编号：", "Code："));
    lblName = detailLabel(details, "lblName", grid, 1, tx("名称：", "Name："));
    lblType = detailLabel(details, "lblType", grid, 2, tx("类别：", "Type："));
    lblModel = detailLabel(details, "lblModel", grid, 3, tx("规格：", "model："));
    lblUnit = detailLabel(details, "lblUnit", grid, 4, tx("单位：", "Unit："));
    lblCostPrice = detailLabel(details, "lblCostPrice", grid, 5, tx("成本价：", "Costprice："));
    lblStock = detailLabel(details, "lblStock", grid, 6, tx("库存数：", "Stock-Qty："));
    lblCQuantity = detailLabel(details, "lblCQuantity", grid, 7, tx("组成数：", "Combine-Qty："));
    suiButton1 = Named<QPushButton>(details, "suiButton1", tx("物料清单维护", "Material list-Edit"));
    grid->addWidget(suiButton1, 8, 0, 1, 2);
    grid->setRowStretch(9, 1);
    grid->setColumnStretch(1, 1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    body()->addWidget(split, 1);
    dtsPrintBom = new DataSet(this);
    dtsPrintBom->setObjectName(QStringLiteral("dtsPrintBom"));
    // The print dataset is also the report's dataset, so OpenPrintData feeds what is printed.
    frDBDataSet1 = dtsPrintBom;
    // The cost-price right is read once, when the window is built; without it showDetails masks
    // the price.
    blnCPriceRight = CheckModuleRight(QStringLiteral("CostPriceView"));
    connect(suitreeBase, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem*, QTreeWidgetItem*) { Guarded([this] { suitreeBaseClick(); }); });
    connect(suiButton1, &QPushButton::clicked, this, [this] { Guarded([this] { suiButton1Click(); }); });
}

void TfrmSCBom::IniForm()
{
    TfrmRootReport::IniForm();
    // The query runs at once, so the tree is filled when the window opens.
    suiBtQueryClick();
}

void TfrmSCBom::suiBtQueryClick()
{
    suitreeBase->clear();
    intTreeIndex = 0;
    // Each node hangs under the last node one level above it.
    std::vector<QTreeWidgetItem*> above;
    for (const bom::Node& n : bom::Tree(Db(), editText("suiEdtGoodsCode"), editText("suiEdtGoodsName"))) {
        // Levels 0, 1, 2, 1 give A at the top, B under A, C under B, then D under A. A level
        // deeper than the chain so far starts a top item instead.
        auto* item = n.level == 0 || above.size() < size_t(n.level) ? new QTreeWidgetItem(suitreeBase)
                                                                      : new QTreeWidgetItem(above[n.level - 1]);
        item->setText(0, bom::NodeText(n));
        item->setData(0, ParentID, n.parentNo);
        item->setData(0, SelfID, n.goodsNo);
        item->setData(0, Model, n.model);
        item->setData(0, BaseUnit, n.baseUnit);
        item->setData(0, CQuantity, n.quantity);
        // Cutting the chain back to this level means later nodes can never hang under a deeper,
        // finished branch.
        above.resize(size_t(n.level));
        above.push_back(item);
        ++intTreeIndex;
    }
    suitreeBase->expandAll();
    // Clearing leaves no node current after a reload, so the details are emptied.
    showDetails(nullptr);
}

void TfrmSCBom::suitreeBaseClick() { showDetails(suitreeBase->currentItem()); }

void TfrmSCBom::showDetails(QTreeWidgetItem* item)
{
    // Every change of the current node runs a fresh Details query. A null item gives empty details
    // with found false.
    const bom::GoodsDetails d = item ? bom::Details(Db(), item->data(0, SelfID).toString()) : bom::GoodsDetails{};
    lblCode->setText(d.code);
    lblName->setText(d.name);
    lblType->setText(d.type);
    lblModel->setText(d.model);
    lblUnit->setText(d.unit);
    // Empty when not found, two decimals with the right, and masked without it.
    lblCostPrice->setText(!d.found ? QString() : blnCPriceRight ? QString::number(d.costPrice, 'f', 2) : QStringLiteral("******"));
    lblStock->setText(d.found ? QString::number(d.stock, 'g', 12) : QString());
    // The component quantity comes from the tree node's stored text, not from Details.
    lblCQuantity->setText(item ? item->data(0, CQuantity).toString() : QString());
}

void TfrmSCBom::suiButton1Click()
{
    QTreeWidgetItem* item = suitreeBase->currentItem();
    if (!item)
        return;
    // Only goods that already have components can be edited from here.
    if (item->childCount() == 0) {
        ShowInfoMsg(tx("该商品不包含物料，不能进行物料清单维护",
                       "This goods didn't contain any materiel，can't do materiel list-edit"));
        return;
    }
    // The unique_ptr owns the editor and deletes it on every return, including when the cast
    // fails.
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(QStringLiteral("frmSetBom"), this));
    auto* editor = qobject_cast<TfrmSetBom*>(w.get());
    if (!editor)
        return;
    editor->strGoodsNo = item->data(0, SelfID).toString();
    editor->strGoodsCode = lblCode->text();
    editor->strGoodsName = lblName->text();
    editor->strGoodsModel = lblModel->text();
    editor->exec();
    // blnOK is read before reset destroys the editor; a reload follows only a successful save.
    const bool saved = editor->blnOK;
    w.reset();
    if (saved)
        suiBtQueryClick();
}

void TfrmSCBom::OpenPrintData()
{
    // The same Expand call as bom::Tree, with every column. It runs again on each print check, so
    // the output follows the current filters.
    dtsPrintBom->open(QStringLiteral("SELECT * FROM Expand(CAST(? AS text), CAST(? AS text)) ORDER BY Serial"),
                      {editText("suiEdtGoodsCode").trimmed(), editText("suiEdtGoodsName").trimmed()});
}

bool TfrmSCBom::CanPrint()
{
    OpenPrintData();
    if (!dtsPrintBom->isEmpty())
        return true;
    ShowInfoMsg(tx("没有可打印的数据！", "No data can be printed!"));
    return false;
}

void TfrmSCBom::SetReportVariables(report::Report& report)
{
    OpenPrintData();
    TfrmRootReport::SetReportVariables(report);
}

// ---- the editor ----------------------------------------------------------------

TfrmSetBom::TfrmSetBom(QWidget* parent) : TfrmRootDialog(parent, QStringLiteral("frmSetBom"))
{
    setWindowTitle(tx("物料维护", "Material list-Edit"));
    auto* head = new QHBoxLayout;
    for (auto [label, name] : {std::pair{&lblCode, "lblCode"}, std::pair{&lblName, "lblName"},
                               std::pair{&lblModel, "lblModel"}}) {
        *label = Named<QLabel>(suiForm1, name);
        head->addWidget(*label, 1);
    }
    body()->addLayout(head);
    dtsCombine = new DataSet(this);
    dtsCombine->setObjectName(QStringLiteral("dtsCombine"));
    m_parts = new ComponentRows(this, *dtsCombine, QStringLiteral("Goods:"), QStringLiteral(" has exist!"));
    dbgCombine = m_parts->makeGrid(suiForm1, "dbgCombine");
    body()->addWidget(dbgCombine, 1);
    auto* menu = Named<QMenu>(this, "pmCombine");
    QAction* deleteLine = menu->addAction(QStringLiteral("删除行"));
    deleteLine->setObjectName(QStringLiteral("N1"));
    dbgCombine->setPopupMenu(menu);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    suibtOK = AddButton(suiForm1, "suibtOK", tx("确定", "Sure"), row);
    suibtCancel = AddButton(suiForm1, "suibtCancel", tx("取消", "Cancel"), row);
    body()->addLayout(row);
    resize(720, 420);
    // The delete action runs under GuardedAction, the buttons under Guarded.
    connect(deleteLine, &QAction::triggered, this, [this] { GuardedAction([this] { deleteRow(); }); });
    connect(suibtOK, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (SaveComponents()) {
                // blnOK becomes true only after the save succeeds; Cancel clears it.
                blnOK = true;
                Close();
            }
        });
    });
    connect(suibtCancel, &QPushButton::clicked, this, [this] {
        blnOK = false;
        Close();
    });
}

void TfrmSetBom::FormShow()
{
    TfrmRootDialog::FormShow();
    // Reset on every show, so an earlier result never carries over to this opening.
    blnOK = false;
    lblCode->setText(tx("编号：", "Code：") + strGoodsCode);
    lblName->setText(tx("名称：", "Name：") + strGoodsName);
    lblModel->setText(tx("规格：", "model：") + strGoodsModel);
    // Loading happens on each show, after the caller has set strGoodsNo.
    LoadComponents();
}

void TfrmSetBom::LoadComponents()
{
    // A blank row at the end: a code typed there, or a double click on it,
    // adds a component.
    m_parts->load(strGoodsNo, true);
}
void TfrmSetBom::LookupComponent(const QString& Text) { m_parts->Lookup(Text); }
void TfrmSetBom::FillCombineGoods(const QString& GoodsNo) { m_parts->Fill(GoodsNo); }
void TfrmSetBom::WMGoodsSelected(const QString& GoodsNo, int LParam) { m_parts->GoodsSelected(GoodsNo, LParam); }

void TfrmSetBom::deleteRow()
{
    // Nothing is deleted unless the grid has a current cell.
    if (dbgCombine->currentIndex().isValid())
        m_parts->deleteRow();
}

bool TfrmSetBom::SaveComponents()
{
    // Viewing the tree is not enough to change it.
    if (!WriteRightOrSay(QStringLiteral("frmSCBom"), QStringLiteral("bEdit")))
        return false;
    // A row still being typed is posted first, so it is part of what is saved.
    if (dtsCombine->isEditing())
        dtsCombine->post();
    QString refused;
    try {
        refused = bom::Save(Db(), strGoodsNo, *dtsCombine);
    } catch (const DbError& e) {
        // Rolled back: the stored list is whole as it was; the rows stay to be put right.
        RethrowIfSessionLost(e);
        ShowErrorMsg(TfrmRootSet::SaveFailedMessage(e));
        return false;
    }
    // A refused component keeps the dialog open with the rows as typed.
    if (!refused.isEmpty()) {
        ShowErrorMsg(bom::CycleText(refused));
        return false;
    }
    return true;
}

// ---- where used ------------------------------------------------------------------

TfrmSCCBOM::TfrmSCCBOM(QWidget* parent, const QueryWindowDef& def) : TfrmRootReport(parent, def)
{
    // The where-used report only turns off sorting by clicking a column title.
    dbgReport->setTitleSort(false);
}

/*
 * Registers a query window that lists goods with their purchase and sale prices, filtered by goods
 * code and name, and turns its third toolbar button into a save. The constructor cuts that button
 * and the grid's double clicks off the report's usual handlers. IniForm hides the other toolbar
 * buttons and leaves the grid editable only for an operator holding the window's bEdit right.
 * tbCClick checks that right again, passes the whole list to SaveGoodsPrices in one call, and
 * shows either the save's message or its failure text.
 */
#include "stock/costing/SetGoodsPrice.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "stock/costing/GoodsPriceRules.h"
#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace {
using T = ReportControlDef::Type;

// The definition is entered when this namespace-scope constant is initialised, with two filter
// edits, goods code and goods name; the lambda builds the window from the definition it is handed.
const bool registered = RegisterQueryWindow(
    QueryWindowDef{"TfrmSetGoodsPrice", "frmSetGoodsPrice", "设置商品价格", "Set Goods Price", "SqlSetGoodsPrice", 0, "",
                   "", {},
                   {{"suiEdtGoodsCode", T::Edit, "GoodsCode", "商品编号", "Goods Code", 23},
                    {"suiEdtGoodsName", T::Edit, "GoodsName", "商品名称", "Goods Name", 23}},
                   "", "", "", {}, {}, {}, "NJBSetGoodsPrice"},
    [](QWidget* parent, const QueryWindowDef& def) -> TfrmRootReport* { return new TfrmSetGoodsPrice(parent, def); });
} // namespace

TfrmSetGoodsPrice::TfrmSetGoodsPrice(QWidget* parent, const QueryWindowDef& def) : TfrmRootReport(parent, def)
{
    // Neither a drill-down nor a document behind a row: the third button saves.
    disconnect(tbC, nullptr, this, nullptr);
    // With both double-click handlers gone, a row opens nothing, so a double click only edits the
    // cell.
    disconnect(dbgReport, &DBGrid::cellDoubleClicked, this, nullptr);
    disconnect(dbgReport, &DBGrid::blankDoubleClicked, this, nullptr);
    tbC->setText(tx("保 存", "Save"));
    connect(tbC, &QToolButton::clicked, this, [this] { Guarded([this] { tbCClick(); }); });
    pnlQueryExplain->hide();
}

bool TfrmSetGoodsPrice::mayEdit() const
{
    return CheckRight(Ctx.CurUserNo, QStringLiteral("frmSetGoodsPrice"), QStringLiteral("bEdit"));
}

void TfrmSetGoodsPrice::IniForm()
{
    TfrmRootReport::IniForm();
    for (QAction* a : suitbHead->actions()) {
        QWidget* b = suitbHead->widgetForAction(a);
        if (b == bbtCC || b == bbtBB || b == bbtAA || b == suitbPrint || b == suitbExcel)
            a->setVisible(false);
        if (b == tbC)
            a->setVisible(true);
    }
    pnlQueryExplain->hide();
    // Only an operator who may edit the window changes a price.
    const bool edit = mayEdit();
    tbC->setEnabled(edit);
    // Without the right the grid is read-only and selects whole rows; with it, cells can be typed
    // in.
    dbgReport->setReadOnly(!edit);
    dbgReport->setRowSelect(!edit);
    initDbGrid(dbgReport, strMDataSQL);
}

void TfrmSetGoodsPrice::tbCClick()
{
    // The right is checked here as well, because tbCClick is public and can run without the
    // disabled button being clicked.
    if (!mayEdit()) {
        ShowInfoMsg(tx("对不起，你没有权限使用该功能！", "You are not authorized to use this function!"));
        return;
    }
    if (!dtsReport->active())
        return;
    GoodsPriceSave saved;
    // The save can move the current record, since it writes kept prices back row by row, so the
    // row is remembered and restored below if it still exists.
    const int row = dtsReport->recNo();
    try {
        saved = SaveGoodsPrices(Db(), *dtsReport);
    } catch (const std::exception& e) {
        // A lost session goes on up; any other failure becomes a message, and the list keeps its
        // edits.
        RethrowIfSessionLost(e);
        // The changed rows stay in the list for another try.
        ShowInfoMsg(GoodsPriceSaveError(e));
        return;
    }
    if (row >= 0 && row < dtsReport->recordCount())
        dtsReport->setRecNo(row);
    ShowInfoMsg(GoodsPriceSavedText(saved));
}

/*
 * Edits one goods record in a tabbed dialog. The constructor builds the pages, binds the boxes and
 * check boxes to the main record dtsBaseInfo, and wires the buttons. IniForm then sets the table
 * and key before the base class opens the record, and loads the brands, per-store stock,
 * components, picture and extra barcodes. Saving runs validate first, then SaveData in one
 * transaction under table locks: it writes the record, the picture, the component list and the
 * barcode list. Only after the commit are the picture flag and the barcode baseline
 * (m_barCodesRead) reset. Component editing is handed to ComponentRows, and the dialog only
 * forwards lookups, selections and row deletions to it.
 */
#include "records/masterdata/GoodsEdit.h"
#include "core/data/BusinessHelpers.h"
#include "core/windows/ComponentRows.h"
#include "core/data/DataModule.h"
#include "core/data/DataSetUtils.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "core/data/RecordChecks.h"
#include "core/data/Rights.h"
#include "core/data/SameKeys.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "records/masterdata/BarCodeInPut.h"
#include "records/masterdata/GoodsRules.h"
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

HV_WINDOW(TfrmGoodsEdit, "frmGoodsEdit", WindowOpenMode::Inner, "", "");

namespace {
// Key column of JBGoods. It also serves as the goods number in the stock query and the barcode
// rows.
const QString kGoodsNo = QStringLiteral("GoodsNo");

// A unit quantity counts as given only above zero.
bool textGiven(const DataSet& ds, const char* field)
{
    // A field counts as given when its text is not blank after trimming. validate applies this to
    // GoodsCode after it may have filled in a new code.
    return !ds.fieldByName(QString::fromLatin1(field)).asString().trimmed().isEmpty();
}
// Puts the record into edit, or starts it when there is none yet.
void editRecord(DataSet& ds)
{
    // A record already in edit or insert is left alone, so pending changes are not disturbed by a
    // second edit call.
    if (ds.isEditing())
        return;
    // With no row at all there is nothing to edit, so a new row is started instead.
    if (ds.isEmpty())
        ds.append();
    else
        ds.edit();
}
} // namespace

TfrmGoodsEdit::TfrmGoodsEdit(QWidget* owner) : TfrmRootSet(owner, QStringLiteral("frmGoodsEdit"))
{
    setWindowTitle(tx("商品资料编辑", "Goods Info edit"));
    // Columns kept out of NotCopiedFields' copies: the two codes that must stay unique, plus the
    // cost and purchase history.
    NotCopiedFields = {QStringLiteral("DownLogNo"),     QStringLiteral("CostPrice"),   QStringLiteral("LastBuyPrice"),
                       QStringLiteral("LastBuyDate"),   QStringLiteral("FinishSaleQty"), QStringLiteral("GoodsCode"),
                       QStringLiteral("BarCode")};
    suichkContinue->setText(tx("保留数据继续录入", "Go on adding"));
    // The three lists behind the stock, components and barcode tabs. Each is owned by the dialog.
    dtsGoodsStore = new DataSet(this);
    dtsGoodsStore->setObjectName(QStringLiteral("dtsGoodsStore"));
    dtsGoodsCombine = new DataSet(this);
    dtsGoodsCombine->setObjectName(QStringLiteral("dtsGoodsCombine"));
    dtsGoodsBarCode = new DataSet(this);
    dtsGoodsBarCode->setObjectName(QStringLiteral("dtsGoodsBarCode"));

    auto* lay = new QVBoxLayout(pnlBody);
    lay->setContentsMargins(0, 0, 0, 0);
    PageControl1 = Named<QTabWidget>(pnlBody, "PageControl1");
    lay->addWidget(PageControl1);
    // Creates a named page and appends it as a tab, so the order of the calls below is the tab
    // order.
    auto page = [this](const char* name, const QString& caption) {
        QWidget* p = Named<QWidget>(PageControl1, name);
        PageControl1->addTab(p, caption);
        return p;
    };
    tsBase = page("tsBase", tx("基本信息", "Basic"));
    tsPrice = page("tsPrice", tx("其它价格", "Other prices"));
    tsSales = page("tsSales", tx("促销设置", "Sales promotion"));
    tsOther = page("tsOther", tx("其他信息", "Other"));
    tsStore = page("tsStore", tx("库存信息", "Stock"));
    tsCombine = page("tsCombine", tx("商品组成", "Components"));
    tsBarCode = page("tsBarCode", tx("辅助条码", "Extra bar codes"));

    // Basic data: two columns of captioned boxes.
    auto* base = new QGridLayout(tsBase);
    // Running slot counter shared by the edit lambda and the hand-placed rows. Slot at/2 is the
    // grid row, and at%2 picks the left or right label/box pair. For example, slot 5 goes to row
    // 2, with the label in column 2 and the box in column 3.
    int cell = 0;
    // The boxes get object names so they can be found by name later, in the binding loop and in
    // validate's refusal handling.
    auto edit = [&](QWidget* parent, QGridLayout* grid, int& at, const char* name, const QString& caption) {
        auto* e = Named<QLineEdit>(parent, name);
        auto* l = new QLabel(caption, parent);
        l->setBuddy(e);
        grid->addWidget(l, at / 2, (at % 2) * 2);
        grid->addWidget(e, at / 2, (at % 2) * 2 + 1);
        ++at;
        return e;
    };
    suiedtGoodsCode = edit(tsBase, base, cell, "suiedtGoodsCode", tx("商品编号", "Goods code"));
    suiedtGoodsName = edit(tsBase, base, cell, "suiedtGoodsName", tx("商品名称", "Goods name"));
    suiedtBarCode = edit(tsBase, base, cell, "suiedtBarCode", tx("条形码", "Bar code"));
    {
        auto* box = new QWidget(tsBase);
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        // Read only: the category changes only through the picker. The picker also writes
        // GoodsTypeNo, which this box does not hold.
        suiedtGoodsType = Named<QLineEdit>(box, "suiedtGoodsType");
        suiedtGoodsType->setReadOnly(true);
        suibtGoodsType = Named<QPushButton>(box, "suibtGoodsType", QStringLiteral("......."));
        suibtGoodsType->setAutoDefault(false);
        suibtGoodsType->setFixedWidth(40);
        h->addWidget(suiedtGoodsType, 1);
        h->addWidget(suibtGoodsType);
        // Placed by hand with the same slot arithmetic, so the category and brand rows fit into
        // the two-column flow.
        base->addWidget(new QLabel(tx("商品类别", "Goods type"), tsBase), cell / 2, (cell % 2) * 2);
        base->addWidget(box, cell / 2, (cell % 2) * 2 + 1);
        ++cell;
    }
    suicmbBrand = Named<QComboBox>(tsBase, "suicmbBrand");
    base->addWidget(new QLabel(tx("品牌", "Brand"), tsBase), cell / 2, (cell % 2) * 2);
    base->addWidget(suicmbBrand, cell / 2, (cell % 2) * 2 + 1);
    ++cell;
    suiedtModel = edit(tsBase, base, cell, "suiedtModel", tx("型号规格", "Model"));
    suiedtClolor = edit(tsBase, base, cell, "suiedtClolor", tx("颜色", "Colour"));
    suiedtWeight = edit(tsBase, base, cell, "suiedtWeight", tx("重量", "Weight"));
    suiedtProduceArea = edit(tsBase, base, cell, "suiedtProduceArea", tx("产地", "Place of production"));
    suiedtProduceName = edit(tsBase, base, cell, "suiedtProduceName", tx("生产商", "Producer"));
    suiedtBaseUnit = edit(tsBase, base, cell, "suiedtBaseUnit", tx("基本单位", "Basic unit"));
    suiedtBRefPrice = edit(tsBase, base, cell, "suiedtBRefPrice", tx("参考进价", "Ref. purchase price"));
    suiedtSmallUnit = edit(tsBase, base, cell, "suiedtSmallUnit", tx("小件单位", "Small unit"));
    suiedtSmallUnitQty = edit(tsBase, base, cell, "suiedtSmallUnitQty", tx("小件内装数", "Small unit qty"));
    suiedtBigUnit = edit(tsBase, base, cell, "suiedtBigUnit", tx("大件单位", "Packing unit"));
    suiedtBigUnitQty = edit(tsBase, base, cell, "suiedtBigUnitQty", tx("大件内装数", "Packing unit qty"));
    suiedtSRefPrice = edit(tsBase, base, cell, "suiedtSRefPrice", tx("参考售价", "Ref. sales price"));
    suiedtCostPrice = edit(tsBase, base, cell, "suiedtCostPrice", tx("成本价", "Cost price"));
    // Not bound; showCostPrice fills it.
    suiedtCostPrice->setReadOnly(true);
    suimemMemo = Named<QPlainTextEdit>(tsBase, "suimemMemo");
    suimemMemo->setFixedHeight(48);
    // The first row after the filled slots, rounded up when the last row has only a left entry.
    // The base page uses slots 0 to 17, so cell ends at 18, (18+1)/2 gives 9, the memo goes on row
    // 9 and the flags on row 10.
    const int row = (cell + 1) / 2;
    base->addWidget(new QLabel(tx("备注", "Memo"), tsBase), row, 0);
    base->addWidget(suimemMemo, row, 1, 1, 3);
    auto* flags = new QHBoxLayout;
    suichkStopFlag = Named<QCheckBox>(tsBase, "suichkStopFlag", tx("停用", "Stopped"));
    suichkNewFlag = Named<QCheckBox>(tsBase, "suichkNewFlag", tx("新商品", "New goods"));
    suichkStoreFlag = Named<QCheckBox>(tsBase, "suichkStoreFlag", tx("非存库商品", "Not kept in stock"));
    suichkDiscountFlag = Named<QCheckBox>(tsBase, "suichkDiscountFlag", tx("非折扣商品", "No discount"));
    suichkCombineFlag = Named<QCheckBox>(tsBase, "suichkCombineFlag", tx("可拆分/组装", "Assembled/taken apart"));
    for (QCheckBox* c : {suichkStopFlag, suichkNewFlag, suichkStoreFlag, suichkDiscountFlag, suichkCombineFlag})
        flags->addWidget(c);
    base->addLayout(flags, row + 1, 0, 1, 4);

    // Other prices.
    auto* prices = new QGridLayout(tsPrice);
    int p = 0;
    // The names suiedtBPriceLevelN and suiedtSPriceLevelN must match their columns, because the
    // binding loop finds these boxes by name. Purchase prices land in the left column and sales
    // prices in the right.
    for (int level = 1; level <= 4; ++level) {
        const QByteArray b = "suiedtBPriceLevel" + QByteArray::number(level);
        const QByteArray s = "suiedtSPriceLevel" + QByteArray::number(level);
        edit(tsPrice, prices, p, b.constData(), tx("进价", "Purchase price ") + QString::number(level));
        edit(tsPrice, prices, p, s.constData(), tx("售价", "Sales price ") + QString::number(level));
    }
    edit(tsPrice, prices, p, "suiedtMaxBPrice", tx("最高进价", "Highest purchase price"));
    edit(tsPrice, prices, p, "suiedtMinSPrice", tx("最低售价", "Lowest sales price"));
    // p ends at 10, so rows 0 to 4 hold boxes and row 6 takes the stretch.
    prices->setRowStretch(p / 2 + 1, 1);

    // The promotion page: never shown.
    auto* sales = new QGridLayout(tsSales);
    // The combo box is neither bound nor read anywhere, and IniForm hides the tab.
    auto* salesType = Named<QComboBox>(tsSales, "suicmbSalesType");
    salesType->addItems({tx("按促销时间", "sales promotion by time"), tx("按促销量", "sales promotion by qty"),
                         tx("按限时限量", "sales promotion by time and qty")});
    sales->addWidget(salesType, 0, 0);

    // Other data: stock limits, unit prices, the hidden member prices, the picture.
    auto* other = new QGridLayout(tsOther);
    int o = 0;
    edit(tsOther, other, o, "suiedtMaxStorage", tx("最高库存", "Highest stock"));
    edit(tsOther, other, o, "suiedtMinStorage", tx("最低库存", "Lowest stock"));
    edit(tsOther, other, o, "suiedtSUBRefPrice", tx("小件参考进价", "Small unit purchase price"));
    edit(tsOther, other, o, "suiedtSUSRefPrice", tx("小件参考售价", "Small unit sales price"));
    edit(tsOther, other, o, "suiedtBUBRefPrice", tx("大件参考进价", "Packing unit purchase price"));
    edit(tsOther, other, o, "suiedtBUSRefPrice", tx("大件参考售价", "Packing unit sales price"));
    // The member price boxes are hidden but still created, so the binding loop finds and binds
    // their columns.
    for (const char* hidden : {"suiedtMemberPrice", "suiedtSUMemberPrice", "suiedtBMemberPrice"})
        Named<QLineEdit>(tsOther, hidden)->hide();
    imgPicture = Named<QLabel>(tsOther, "imgPicture");
    imgPicture->setFixedSize(180, 140);
    imgPicture->setFrameShape(QFrame::Box);
    imgPicture->setAlignment(Qt::AlignCenter);
    suibtAddPicture = Named<QPushButton>(tsOther, "suibtAddPicture", tx("新增图片", "Add photo"));
    suibtDelPicture = Named<QPushButton>(tsOther, "suibtDelPicture", tx("删除图片", "Del photo"));
    for (QPushButton* b : {suibtAddPicture, suibtDelPicture})
        b->setAutoDefault(false);
    // Placed below the six boxes: o is 6, so the picture and its buttons go on row 4.
    other->addWidget(imgPicture, o / 2 + 1, 0, 1, 2);
    auto* picButtons = new QVBoxLayout;
    picButtons->addWidget(suibtAddPicture);
    picButtons->addWidget(suibtDelPicture);
    picButtons->addStretch(1);
    other->addLayout(picButtons, o / 2 + 1, 2);

    // Stock (read only) and components: grids over the dialog's lists.
    struct Col {
        const char* field;
        QString title;
        bool visible, readOnly;
    };
    // Builds a grid over a list with the given columns and gives the page a vertical layout
    // holding it. The barcode page later relies on that layout being a QVBoxLayout.
    auto grid = [](QWidget* page, const char* name, DataSet* ds, std::initializer_list<Col> cols) {
        auto* g = Named<DBGrid>(page, name);
        g->setDataSet(ds);
        for (const Col& col : cols) {
            DBGrid::Column c;
            c.fieldName = QString::fromLatin1(col.field);
            c.title = col.title;
            c.visible = col.visible;
            c.readOnly = col.readOnly;
            g->addColumn(c);
        }
        (new QVBoxLayout(page))->addWidget(g);
        return g;
    };
    // The cost and amount columns start hidden; SetCostPriceView in loadStock is then applied to
    // them.
    dbgGoodsStore = grid(tsStore, "dbgGoodsStore", dtsGoodsStore,
                         {{"StoreCode", tx("仓库编号", "Store code"), true, true},
                          {"StoreName", tx("仓库名称", "Store name"), true, true},
                          {"Quantity", tx("当前库存数", "Quantity"), true, true},
                          {"LoseQty", tx("损坏数量", "Damaged qty"), true, true},
                          {"CostPrice", tx("成本价", "Cost price"), false, true},
                          {"Amount", tx("当前库存金额", "Amount"), false, true}});
    dbgGoodsStore->setReadOnly(true);
    // Component rows are loaded, looked up, filled and deleted through ComponentRows, which also
    // builds their grid.
    m_parts = new ComponentRows(this, *dtsGoodsCombine, QStringLiteral("Goods : "), QStringLiteral(" exist!"));
    dbgGoodsCombine = m_parts->makeGrid(tsCombine, "dbgGoodsCombine");
    (new QVBoxLayout(tsCombine))->addWidget(dbgGoodsCombine);
    dbgGoodsBarCode = grid(tsBarCode, "dbgGoodsBarCode", dtsGoodsBarCode,
                           {{"BarCode", tx("条形码", "Bar code"), true, true},
                            {"UnitType", tx("单位类型", "Unit type"), true, true}});
    dbgGoodsBarCode->setReadOnly(true);
    auto* barButtons = new QHBoxLayout;
    suibtAddBarCode = AddButton(tsBarCode, "suibtAddBarCode", tx("增加", "Add"), barButtons);
    suibtDelBarCode = AddButton(tsBarCode, "suibtDelBarCode", tx("删除", "Delete"), barButtons);
    barButtons->addStretch(1);
    // The static_cast holds only because the grid lambda gave tsBarCode a QVBoxLayout.
    static_cast<QVBoxLayout*>(tsBarCode->layout())->addLayout(barButtons);
    connect(suibtAddBarCode, &QPushButton::clicked, this, [this] { Guarded([this] { AddBarCode(); }); });
    connect(suibtDelBarCode, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteBarCode(); }); });
    // A double-click opens the current barcode row in TfrmBarCodeInPut with blnEdit set to false.
    connect(dbgGoodsBarCode, &DBGrid::cellDoubleClicked, this, [this](int, const QString&) {
        Guarded([this] { ShowBarCode(); });
    });
    // Context menu of the components grid, with its single delete-row action.
    auto* combineMenu = Named<QMenu>(this, "pmCombine");
    QAction* deleteRow = combineMenu->addAction(tx("删除行", "Delete row"));
    deleteRow->setObjectName(QStringLiteral("N1"));
    dbgGoodsCombine->setPopupMenu(combineMenu);

    connect(deleteRow, &QAction::triggered, this, [this] { GuardedAction([this] { deleteComponentRow(); }); });
    connect(suibtGoodsType, &QPushButton::clicked, this, [this] { Guarded([this] { suibtGoodsTypeClick(); }); });
    connect(suibtAddPicture, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            const QString file = prompt::openFile(
                tx("选择图片", "Choose a picture"), QString(),
                QStringLiteral("All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp)"));
            // An empty name means the file dialog was cancelled, and the picture stays as it was.
            if (!file.isEmpty())
                LoadPicture(file);
        });
    });
    connect(suibtDelPicture, &QPushButton::clicked, this, [this] { Guarded([this] { DeletePicture(); }); });
    // Ticking the flag shows the components tab at once. IniForm sets its first state from the
    // same check box.
    connect(suichkCombineFlag, &QCheckBox::toggled, this,
            [this](bool on) { PageControl1->setTabVisible(PageControl1->indexOf(tsCombine), on); });
    connect(suicmbBrand, &QComboBox::activated, this, [this](int index) {
        Guarded([this, index] {
            // Ignored while no record is open or in mode 3, the mode in which IniForm disables the
            // editing controls.
            if (!dtsBaseInfo->active() || intEdit == 3)
                return;
            editRecord(*dtsBaseInfo);
            // The first, blank item carries a null value, so choosing it clears BrandNo.
            dtsBaseInfo->setValue(QStringLiteral("BrandNo"), suicmbBrand->itemData(index));
        });
    });
    // Bound once: the links follow every opening of the record.
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {suiedtGoodsCode, "GoodsCode"},     {suiedtGoodsName, "GoodsName"},       {suiedtBarCode, "BarCode"},
        {suiedtModel, "Model"},             {suiedtClolor, "Clolor"},             {suiedtWeight, "Weight"},
        {suiedtProduceArea, "ProduceArea"}, {suiedtProduceName, "ProduceName"},   {suiedtBaseUnit, "BaseUnit"},
        {suiedtSmallUnit, "SmallUnit"},     {suiedtSmallUnitQty, "SmallUnitQty"}, {suiedtBigUnit, "BigUnit"},
        {suiedtBigUnitQty, "BigUnitQty"},   {suiedtBRefPrice, "BRefPrice"},       {suiedtSRefPrice, "SRefPrice"}};
    // Bound once here rather than in IniForm; each later opening reuses these links.
    for (auto [box, field] : boxes)
        DataLink::bind(box, *dtsBaseInfo, QString::fromLatin1(field));
    // Boxes named after their columns: suiedt + column.
    for (const char* field : {"BPriceLevel1", "BPriceLevel2", "BPriceLevel3", "BPriceLevel4", "SPriceLevel1",
                              "SPriceLevel2", "SPriceLevel3", "SPriceLevel4", "MaxBPrice", "MinSPrice", "MaxStorage",
                              "MinStorage", "SUBRefPrice", "SUSRefPrice", "BUBRefPrice", "BUSRefPrice", "MemberPrice",
                              "SUMemberPrice", "BMemberPrice"})
        DataLink::bind(findChild<QLineEdit*>(QStringLiteral("suiedt") + QLatin1String(field)), *dtsBaseInfo,
                       QString::fromLatin1(field));
    // The memo and the flag check boxes are bound the same way, to columns of dtsBaseInfo.
    DataLink::bind(suimemMemo, *dtsBaseInfo, QStringLiteral("Memo"));
    const std::pair<QCheckBox*, const char*> checks[] = {{suichkStopFlag, "StopFlag"},
                                                         {suichkNewFlag, "NewFlag"},
                                                         {suichkStoreFlag, "StoreFlag"},
                                                         {suichkDiscountFlag, "DiscountFlag"},
                                                         {suichkCombineFlag, "CombineFlag"}};
    for (auto [check, field] : checks)
        DataLink::bind(check, *dtsBaseInfo, QString::fromLatin1(field));
    resize(640, 480);
}

// ---- showing ------------------------------------------------------------------

void TfrmGoodsEdit::IniForm()
{
    // The whole record, whichever list opened the dialog (the goods picker
    // hands over its shorter list text).
    QString sql;
    // When no SQLGoods text is found, strBaseSQL keeps whatever the opener set.
    GetDataSQL(QStringLiteral("SQLGoods"), sql);
    if (!sql.isEmpty())
        strBaseSQL = FormatSQL(sql, QStringLiteral("1=1"));
    // Set before TfrmRootSet::IniForm runs, so the base class works with JBGoods and GoodsNo.
    strTableName = QStringLiteral("JBGoods");
    strTableKey = kGoodsNo;
    TfrmRootSet::IniForm();
    SetCostPriceView(*dtsBaseInfo, QStringLiteral("CostPrice"));
    // A new record starts in the category chosen in the opener's tree; the
    // row itself starts with the first entry.
    dtsBaseInfo->onNewRecord = [this](DataSet& ds) {
        if (!strTypeNOValue.isEmpty())
            ds.setValue(QStringLiteral("GoodsTypeNo"), strTypeNOValue);
    };
    // Mode 1 is adding: the category name comes from the opener's tree. Other modes show the
    // GoodsTypeName of the opened record.
    if (intEdit == 1) {
        suiedtGoodsType->setText(strTypeNameValue);
    } else {
        suiedtGoodsType->setText(dtsBaseInfo->value(QStringLiteral("GoodsTypeName")).toString());
    }
    // These run after the base IniForm, since they read the opened record and strKeyValue.
    showCostPrice();
    loadBrands();
    loadStock();
    loadComponents();
    loadPicture();
    openBarCodes(strKeyValue);
    // The check box already shows CombineFlag through its binding, so the tab follows the stored
    // flag.
    PageControl1->setTabVisible(PageControl1->indexOf(tsCombine), suichkCombineFlag->isChecked());
    PageControl1->setTabVisible(PageControl1->indexOf(tsSales), false);
    // Mode 3 is viewing: picture, category, brand, component and barcode editing are all switched
    // off.
    const bool view = intEdit == 3;
    for (QWidget* w : {static_cast<QWidget*>(suibtAddPicture), static_cast<QWidget*>(suibtDelPicture),
                       static_cast<QWidget*>(suibtGoodsType), static_cast<QWidget*>(suicmbBrand)})
        w->setEnabled(!view);
    dbgGoodsCombine->setReadOnly(view);
    suibtAddBarCode->setEnabled(!view);
    suibtDelBarCode->setEnabled(!view);
}

void TfrmGoodsEdit::FormShow()
{
    TfrmRootSet::FormShow();
    // The dialog always opens on the basic page, whichever tab was last shown.
    PageControl1->setCurrentWidget(tsBase);
}

void TfrmGoodsEdit::FormClose()
{
    // Drops the shown pixmap on close. loadPicture rebuilds it at the next opening.
    imgPicture->clear();
    TfrmRootSet::FormClose();
}

void TfrmGoodsEdit::showCostPrice()
{
    const Field* f = dtsBaseInfo->findField(QStringLiteral("CostPrice"));
    // Stays blank when the column is missing, there is no row, or the value is null. Otherwise it
    // shows the field's display text.
    suiedtCostPrice->setText(f && !dtsBaseInfo->isEmpty() && !f->isNull() ? f->displayText() : QString());
}

void TfrmGoodsEdit::loadBrands()
{
    suicmbBrand->clear();
    // Index 0 stands for no brand; showBrand picks it when BrandNo is null.
    suicmbBrand->addItem(QString(), QVariant());
    DbResult q = Db().select(
        QStringLiteral("SELECT BrandNo, BrandName FROM JBBrand WHERE coalesce(StopFlag, 0) <> 1 ORDER BY BrandCode"));
    // Only brands whose StopFlag is not 1 are offered (a null flag counts as 0), in BrandCode
    // order. The number is kept as item data and the name as the text.
    while (q.next())
        suicmbBrand->addItem(q.value(1).toString(), q.value(0));
    showBrand();
}

void TfrmGoodsEdit::showBrand()
{
    const QVariant brand = dtsBaseInfo->value(QStringLiteral("BrandNo"));
    int index = brand.isNull() ? 0 : suicmbBrand->findData(brand);
    // The record's brand is stopped, so findData returns -1. Its name is read and appended as the
    // last item, so the record still shows it. loadBrands clears the list each time, so the extra
    // item never builds up.
    if (index < 0) { // a stopped brand: shown, not offered
        suicmbBrand->addItem(Db().scalar(QStringLiteral("SELECT BrandName FROM JBBrand WHERE BrandNo = ?"), {brand})
                                 .toString(),
                             brand);
        index = suicmbBrand->count() - 1;
    }
    suicmbBrand->setCurrentIndex(index);
}

void TfrmGoodsEdit::loadStock()
{
    // Mode 1 or a missing key gives "0", and the LEFT JOIN then lists every store with null
    // quantities, since no CKCurrStore row has that goods number.
    const QString key = intEdit == 1 || strKeyValue.isEmpty() ? QStringLiteral("0") : strKeyValue;
    if (TableExists(Db(), QStringLiteral("JBStore"))) {
        // Both placeholders take the same key. The citext cast gives GoodsNo the column type of
        // the stock rows.
        dtsGoodsStore->open(
            QStringLiteral("SELECT CAST(? AS citext) AS GoodsNo, s.StoreNo, s.StoreCode, s.StoreName, c.Quantity, "
                           "c.OccupyQty, c.LoseQty, c.CostPrice, c.Amount FROM JBStore s "
                           "LEFT JOIN CKCurrStore c ON c.StoreNo = s.StoreNo AND c.GoodsNo = ? ORDER BY s.StoreNo"),
            {key, key});
    } else {
        // Without a JBStore table, an empty list with the same columns is built, so the grid and
        // SetCostPriceView still find their fields.
        dtsGoodsStore->createDataSet({{QStringLiteral("GoodsNo")}, {QStringLiteral("StoreNo")}, {QStringLiteral("StoreCode")},
                                      {QStringLiteral("StoreName")}, {QStringLiteral("Quantity"), FieldType::Float},
                                      {QStringLiteral("OccupyQty"), FieldType::Float},
                                      {QStringLiteral("LoseQty"), FieldType::Float},
                                      {QStringLiteral("CostPrice"), FieldType::Float},
                                      {QStringLiteral("Amount"), FieldType::Float}});
    }
    // Every column is made read only, in both branches, on top of the grid's own read-only
    // setting.
    for (int i = 0; i < dtsGoodsStore->fieldCount(); ++i)
        dtsGoodsStore->field(i).setReadOnly(true);
    SetCostPriceView(*dtsGoodsStore, QStringLiteral("CostPrice"), QStringLiteral("Amount"));
}

void TfrmGoodsEdit::loadComponents()
{
    // An editable list ends with a blank row, however many components it
    // holds: the next one is picked by double-clicking its code there.
    m_parts->load(strKeyValue, intEdit != 3);
}

void TfrmGoodsEdit::loadPicture()
{
    // Reset first, so a record without a picture shows none, and an unchanged picture is not
    // rewritten at save.
    m_picture.clear();
    m_pictureChanged = false;
    // Read only for a stored goods; in adding mode the picture starts empty.
    if (intEdit != 1 && !strKeyValue.isEmpty())
        m_picture = Db().scalar(QStringLiteral("SELECT Picture FROM JBGoods WHERE GoodsNo = ?"), {strKeyValue}).toByteArray();
    showPicture();
}

void TfrmGoodsEdit::showPicture()
{
    QImage img;
    // Bytes that do not decode leave img null, and the label is cleared rather than showing stale
    // content.
    if (!m_picture.isEmpty())
        img.loadFromData(m_picture);
    if (img.isNull())
        imgPicture->clear();
    else
        imgPicture->setPixmap(QPixmap::fromImage(img.scaled(imgPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

bool TfrmGoodsEdit::LoadPicture(const QString& FileName)
{
    QImage img(FileName);
    // An unreadable file is reported and leaves m_picture and the flag untouched.
    if (img.isNull()) {
        ShowErrorMsg(tx("图片无法读取：", "The picture cannot be read: ") + FileName);
        return false;
    }
    // Every accepted file, JPEG or bitmap, is re-encoded as JPEG at quality 90 into m_picture. The
    // buffer is emptied first so none of the old bytes remain.
    QBuffer buf(&m_picture);
    m_picture.clear();
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 90);
    // The flag makes SaveData write the Picture column. editRecord puts the record into edit along
    // with it.
    m_pictureChanged = true;
    if (dtsBaseInfo->active())
        editRecord(*dtsBaseInfo);
    showPicture();
    return true;
}

void TfrmGoodsEdit::DeletePicture()
{
    // An empty picture is written as NULL by SaveData.
    m_picture.clear();
    m_pictureChanged = true;
    if (dtsBaseInfo->active())
        editRecord(*dtsBaseInfo);
    showPicture();
}

// ---- look-ups -------------------------------------------------------------------

void TfrmGoodsEdit::suibtGoodsTypeClick()
{
    if (intEdit == 3)
        return;
    // The unique_ptr deletes the picker when the method returns. A window that is not a
    // TfrmTypeBase makes the click do nothing.
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(QStringLiteral("frmGoodsType"), this));
    auto* tree = qobject_cast<TfrmTypeBase*>(w.get());
    if (!tree)
        return;
    tree->exec();
    // An empty returned number means nothing was chosen, and the record is left as it was.
    if (tree->strReturnTypeNo.isEmpty())
        return;
    editRecord(*dtsBaseInfo);
    dtsBaseInfo->setValue(QStringLiteral("GoodsTypeNo"), tree->strReturnTypeNo);
    suiedtGoodsType->setText(tree->strReturnTypeName);
}

void TfrmGoodsEdit::CatalogueLookup(const QString& Value)
{
    // Skipped in view mode and for a blank value. The value is trimmed before the catalogue
    // search.
    if (intEdit == 3 || Value.trimmed().isEmpty())
        return;
    std::optional<goods::CatalogueGoods> hit;
    try {
        hit = goods::FindInCatalogue(goods::CatalogueFile(), Value.trimmed());
    } catch (const std::runtime_error& e) {
        ShowErrorMsg(tx("商品库读取失败，原因：", "The goods catalogue cannot be read, reason: ") + QString::fromUtf8(e.what()));
        return;
    }
    if (!hit)
        return;
    editRecord(*dtsBaseInfo);
    dtsBaseInfo->setValue(QStringLiteral("GoodsName"), hit->GoodsName);
    dtsBaseInfo->setValue(QStringLiteral("BarCode"), hit->Barcode);
    // The barcode doubles as the goods code only while no code has been typed.
    if (dtsBaseInfo->value(QStringLiteral("GoodsCode")).toString().isEmpty())
        dtsBaseInfo->setValue(QStringLiteral("GoodsCode"), hit->Barcode);
    dtsBaseInfo->setValue(QStringLiteral("Model"), hit->Model);
    dtsBaseInfo->setValue(QStringLiteral("BaseUnit"), hit->Unit);
    dtsBaseInfo->setValue(QStringLiteral("ProduceArea"), hit->PArea);
}

bool TfrmGoodsEdit::FormKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QWidget* focus = QApplication::focusWidget();
        // Enter in the barcode or code box runs the catalogue lookup and still passes the key on
        // to the base handler.
        if (focus == suiedtBarCode || focus == suiedtGoodsCode)
            CatalogueLookup(static_cast<QLineEdit*>(focus)->text());
        else if (focus == suiedtGoodsType && suibtGoodsType->isEnabled()) {
            // In the category box, Enter opens the picker and is consumed, but only while the
            // button is enabled.
            suibtGoodsType->click();
            return true;
        }
    }
    return TfrmRootSet::FormKeyDown(e);
}

void TfrmGoodsEdit::ComponentLookup(const QString& T) { m_parts->Lookup(T); }

void TfrmGoodsEdit::WMGoodsSelected(const QString& GoodsNo, int LParam) { m_parts->GoodsSelected(GoodsNo, LParam); }

void TfrmGoodsEdit::FillCombineGoods(const QString& GoodsNo) { m_parts->Fill(GoodsNo); }

void TfrmGoodsEdit::deleteComponentRow()
{
    // Rows are never removed in view mode, even though the menu stays attached.
    if (intEdit != 3)
        m_parts->deleteRow();
}

// ---- saving ---------------------------------------------------------------------

bool TfrmGoodsEdit::validate()
{
    DataSet& ds = *dtsBaseInfo;
    // A blank code is replaced by a new one from GetNewCode before any check, so leaving the code
    // empty is allowed.
    if (ds.value(QStringLiteral("GoodsCode")).toString().trimmed().isEmpty()) {
        QString code;
        GetNewCode(QStringLiteral("JBGoods"), QStringLiteral("GoodsCode"), 5, code);
        editRecord(ds);
        ds.setValue(QStringLiteral("GoodsCode"), code);
    }
    auto refuse = [](const QString& text, QWidget* focus) {
        ShowInfoMsg(text);
        if (focus)
            focus->setFocus();
        return false;
    };
    // This check only fails when GetNewCode returned a blank code as well.
    if (!textGiven(ds, "GoodsCode"))
        return refuse(tx("商品编号不能为空", "The code of the goods can not be empty!"), suiedtGoodsCode);
    const RecordRefusal values =
        CheckGoodsValues(ds, [this, &ds](const QString& column) { return FieldCaption(ds, column); });
    // The refused column's box is found by its name, suiedt plus the column, and its parents are
    // walked up to the tab page, which is then shown. For example, a refusal on MaxStorage finds
    // suiedtMaxStorage on tsOther, opens that tab and focuses the box. An empty column gives only
    // the message.
    if (values.refused()) {
        // The box of the column refused, on its page.
        QLineEdit* box = values.column.isEmpty() ? nullptr
                                                 : findChild<QLineEdit*>(QStringLiteral("suiedt") + values.column);
        for (QWidget* p = box; p; p = p->parentWidget())
            if (PageControl1->indexOf(p) >= 0)
                PageControl1->setCurrentWidget(p);
        return refuse(values.message, box);
    }
    const QString bar = ds.value(QStringLiteral("BarCode")).toString().trimmed();
    // When editing, the goods' own number is excluded, so its current barcode is not counted
    // against it.
    if (!bar.isEmpty() && goods::BarCodeUsed(Db(), bar, intEdit == 1 ? QString() : strKeyValue))
        return refuse(tx("输入的条码已存在！", "The same bar code  exists,Please check the bar code!"), suiedtBarCode);
    // Only rows naming a component goods are checked, so the blank row at the end of an editable
    // list passes. A quantity of 0, a negative quantity or a missing quantity is refused.
    if (ds.value(QStringLiteral("CombineFlag")).toInt() != 0) {
        DataSet& parts = *dtsGoodsCombine;
        for (int row = 0; row < parts.recordCount(); ++row)
            if (!parts.valueAt(row, parts.fieldIndex(QStringLiteral("CGoodsNo"))).toString().isEmpty()
                && !(parts.valueAt(row, parts.fieldIndex(QStringLiteral("Quantity"))).toDouble() > 0)) {
                PageControl1->setCurrentWidget(tsCombine);
                return refuse(tx("商品组成的数量必须大于0！", "The quantity of a component must be above 0!"),
                              dbgGoodsCombine);
            }
    }
    return true;
}

void TfrmGoodsEdit::suibtSaveClick()
{
    // A cell still being typed in is committed and posted first, so validate and SaveData see it.
    dbgGoodsCombine->commitEdit();
    if (dtsGoodsCombine->isEditing())
        dtsGoodsCombine->post();
    bool valid = false;
    // valid records whether validate passed, as SaveWithPattern is handed only the lambda, the
    // duplicate-code message and the box to focus.
    SaveWithPattern([&] { return valid = validate(); },
                    tx("保存失败，已存在相同编号", "Saving data has failed. The same code exists!"), suiedtGoodsCode);
    // With "Go on adding" ticked, a successful save puts the cursor back on the code for the next
    // goods.
    if (valid && isVisible() && intEdit == 1 && suichkContinue->isChecked())
        suiedtGoodsCode->setFocus();
}

void TfrmGoodsEdit::SaveData()
{
    const bool adding = intEdit == 1;
    Connection& db = Db();
    DataSet& ds = *dtsBaseInfo;
    {
        // SaveStopped, thrown below, leaves the block before t.commit() is reached.
        Transaction t(db);
        // The component lists' lock before the goods', as every list save takes them.
        LockComponentLists(db);
        LockGoodsTables(db);
        // Checked again under the lock: another workstation may have taken
        // the barcode since the dialog's check.
        const QString bar = ds.value(QStringLiteral("BarCode")).toString().trimmed();
        if (!bar.isEmpty() && goods::BarCodeUsed(db, bar, adding ? QString() : strKeyValue)) {
            ShowInfoMsg(tx("输入的条码已存在！", "The same bar code  exists,Please check the bar code!"));
            suiedtBarCode->setFocus();
            throw SaveStopped();
        }
        editRecord(ds);
        // An empty category number is stored as null rather than as an empty string.
        if (ds.value(QStringLiteral("GoodsTypeNo")).toString().isEmpty())
            ds.setValue(QStringLiteral("GoodsTypeNo"), QVariant());
        // Null flags become 0. CombineFlag is not in this list.
        for (const char* flag : {"StopFlag", "NewFlag", "DiscountFlag", "StoreFlag"})
            if (ds.fieldByName(QString::fromLatin1(flag)).isNull())
                ds.setValue(QString::fromLatin1(flag), 0);
        writeRecord(true);
        // Read only after writeRecord, because the picture, components and barcodes are written
        // against this number.
        const QString key = ds.value(kGoodsNo).toString();
        const bool combine = ds.value(QStringLiteral("CombineFlag")).toInt() != 0;
        if (m_pictureChanged)
            db.exec(QStringLiteral("UPDATE JBGoods SET Picture = ? WHERE GoodsNo = ?"),
                    {m_picture.isEmpty() ? QVariant() : QVariant(m_picture), key});
        // Unticked, the goods keeps no components.
        if (!WriteComponentList(db, key, combine ? dtsGoodsCombine : nullptr).isEmpty()) {
            ShowInfoMsg(tx("商品组成不能包含商品自身！", "The components can not contain the goods itself!"));
            PageControl1->setCurrentWidget(tsCombine);
            throw SaveStopped();
        }
        // The list is compared with m_barCodesRead. A returned code means that barcode is already
        // in use, and the save is stopped.
        if (const QString used = goods::WriteBarCodes(db, key, m_barCodesRead, *dtsGoodsBarCode); !used.isEmpty()) {
            ShowInfoMsg(tx("输入的条码已存在！", "The same bar code  exists,Please check the bar code!") + " " + used);
            PageControl1->setCurrentWidget(tsBarCode);
            throw SaveStopped();
        }
        keepWrittenVersion();
        t.commit();
    }
    // Reset only after the commit, so a stopped save keeps the pending picture and the old barcode
    // baseline for the next try.
    m_pictureChanged = false;
    m_barCodesRead = goods::BarCodesOf(*dtsGoodsBarCode);
    recordWritten(adding);
}

void TfrmGoodsEdit::AddData()
{
    TfrmRootSet::AddData();
    // The copy takes the picture and the component list along; the stock is
    // that of a goods not yet saved.
    m_pictureChanged = !m_picture.isEmpty();
    // Barcodes belong to one goods: the copy starts without extra ones.
    openBarCodes(QString());
    showCostPrice();
    loadStock();
}

QVariantList TfrmGoodsEdit::OtherEntries() const
{
    // The side data beyond the main record, gathered as one list: component entries, barcode
    // entries and the picture bytes.
    return EntriesOf(*dtsGoodsCombine) + EntriesOf(*dtsGoodsBarCode) + QVariantList{m_picture};
}

void TfrmGoodsEdit::openBarCodes(const QString& GoodsNo)
{
    // What is read now is what a save compares the list with: rows added or
    // removed meanwhile elsewhere are not touched.
    dtsGoodsBarCode->open(QStringLiteral("SELECT * FROM JBGoodsBarCode WHERE GoodsNo = ? ORDER BY BarCode"), {GoodsNo});
    m_barCodesRead = goods::BarCodesOf(*dtsGoodsBarCode);
}

void TfrmGoodsEdit::AddBarCode()
{
    TfrmBarCodeInPut input(this);
    input.strBarCode.clear();
    input.blnEdit = true;
    input.exec();
    const QString bar = input.strBarCode.trimmed();
    if (bar.isEmpty())
        return;
    // Refused at once when the list, the main barcode or any stored goods
    // has it, as the server compares codes.
    QStringList taken = goods::BarCodesOf(*dtsGoodsBarCode);
    if (const QString main = suiedtBarCode->text().trimmed(); !main.isEmpty())
        taken << main;
    if (KeyIndexOf(Db(), taken, bar) >= 0 || goods::BarCodeUsed(Db(), bar, intEdit == 1 ? QString() : strKeyValue)) {
        ShowInfoMsg(tx("输入的条码已存在！", "The same bar code  exists,Please check the bar code!"));
        return;
    }
    dtsGoodsBarCode->append();
    dtsGoodsBarCode->setValue(QStringLiteral("BarCode"), bar);
    dtsGoodsBarCode->setValue(QStringLiteral("UnitType"), input.intBarType);
    // For a new goods, strKeyValue is still empty at this point.
    dtsGoodsBarCode->setValue(kGoodsNo, strKeyValue);
    dtsGoodsBarCode->post();
}

void TfrmGoodsEdit::ShowBarCode()
{
    // An empty list opens nothing; otherwise the current row is shown with blnEdit set to false.
    if (dtsGoodsBarCode->isEmpty())
        return;
    TfrmBarCodeInPut input(this);
    input.strBarCode = dtsGoodsBarCode->value(QStringLiteral("BarCode")).toString();
    input.intBarType = dtsGoodsBarCode->value(QStringLiteral("UnitType")).toInt();
    input.blnEdit = false;
    input.exec();
}

void TfrmGoodsEdit::DeleteBarCode()
{
    // Only the dialog's list changes here. The table follows at the next save, which compares the
    // list with what openBarCodes read.
    if (!dtsGoodsBarCode->isEmpty())
        dtsGoodsBarCode->remove();
}

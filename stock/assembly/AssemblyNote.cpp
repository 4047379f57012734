/*
 * This is the one window behind the assembly and the dismantling note, plus the two subclasses and
 * their pickers. Choosing a product, by typing its name or pressing the button, fills the header
 * from the goods, reads its bill of materials from JBGoodsCombine and rebuilds the lines in
 * FillComponents. A new product quantity rescales the lines from dblMasterOldQty to the new value.
 * Any change to the lines recomputes the header's CKAmount as their sum and CKPrice as that sum
 * over the quantity, but only while Save is enabled. mainOpened hooks the header's field handlers
 * each time the main dataset opens.
 */
#include "stock/assembly/AssemblyNote.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/DataSetUtils.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "stock/assembly/AssemblyKinds.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

HV_WINDOW(TfrmCKCombine, "frmCKCombine", WindowOpenMode::MdiChild, "frmCKCombine", "NCKCombine");
HV_WINDOW(TfrmCKDepart, "frmCKDepart", WindowOpenMode::MdiChild, "frmCKDepart", "NCKDepart");
HV_WINDOW(TfrmSelectCKCombine, "frmSelectCKCombine", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectCKDepart, "frmSelectCKDepart", WindowOpenMode::Inner, "", "");

namespace {
const QString kGoodsName = QStringLiteral("GoodsName");
const QString kQuantity = QStringLiteral("Quantity");
const QString kCost = QStringLiteral("CKPrice");
const QString kValue = QStringLiteral("CKAmount");
const QString kStore = QStringLiteral("StoreNo");
} // namespace

TfrmAssemblyNote::TfrmAssemblyNote(QWidget* parent, const QString& name, AssemblyKind kind, const Texts& texts)
    : TfrmRootStockOrder(parent, name), m_kind(kind), m_texts(texts)
{
    // The declaration is chosen by kind, so the window's postings and save checks match its note.
    Declare(AssemblyDocument(kind), {texts.captionZh, texts.captionEn, QString::fromLatin1(texts.picker),
                                     {QStringLiteral("GoodsCode"), kQuantity, kValue}});
    suidbStoreName = AddHeaderLookup(3, "suidbStoreName", "btSelectStore", tx("仓库", "Store"));
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门", "Department"));
    suidbEmployeeName = AddHeaderLookup(6, "suidbEmployeeName", "btSelectEmployee", tx("业务员", "Salesman"));

    // The product: its name or code typed (or chosen with the button), the
    // rest follows from the goods and the lines.
    const ProductBox product = AddProductBox(tx("商品名称", "Goods name"));
    suidbGoodsName = product.edit;
    suitbGoodsName = product.button;
    suidbModel = AddHeaderEdit("suidbModel", QStringLiteral("Model"), tx("规格", "Model"));
    suidbBaseUnit = AddHeaderEdit("suidbBaseUnit", QStringLiteral("BaseUnit"), tx("单位", "Unit"));
    suidbQuantity = AddHeaderEdit("suidbQuantity", kQuantity, tx("数量", "Quantity"));
    suidbCKPrice = AddHeaderResult("suidbCKPrice", kCost, tx("成本价", "Cost price"));
    suidbCKAmount = AddHeaderResult("suidbCKAmount", kValue, tx("成本金额", "Cost amount"));
    AddMemo();
    connect(suitbGoodsName, &QToolButton::clicked, this, [this] { Guarded([this] { suitbGoodsNameClick(); }); });

    costLines = true;
    costViewFormat = false;
    resultColumns = {kValue};

    // This replaces any earlier afterOpen; mainOpened runs the base's dtsMainAfterOpen first.
    dtsMain->afterOpen = [this](DataSet&) { mainOpened(); };
    // The footer's cost sum is the product's cost.
    const auto sumChanged = [this] { Guarded([this] { linesSumChanged(); }); };
    // An edited, removed or inserted line each trigger a recompute of the header cost.
    connect(dtsDetail, &DataSet::rowChanged, this, sumChanged);
    connect(dtsDetail, &DataSet::rowsRemoved, this, sumChanged);
    connect(dtsDetail, &DataSet::rowsInserted, this, sumChanged);
}

void TfrmAssemblyNote::mainOpened()
{
    TfrmRootOrderBill::dtsMainAfterOpen();
    if (Field* f = dtsMain->findField(kGoodsName))
        f->setOnChange([this](Field& field) { SelectProduct(field); });
    if (Field* f = dtsMain->findField(kQuantity))
        f->setOnChange([this](Field& field) { ProductQuantityChange(field); });
    // On a loaded note, the stored quantity is the base of the next scaling; an empty note starts
    // at 0.
    dblMasterOldQty = dtsMain->isEmpty() ? 0 : dtsMain->value(kQuantity).toDouble();
    ShowCosts(*dtsMain);
}

void TfrmAssemblyNote::SetsuiToolar(int intType)
{
    TfrmRootStockOrder::SetsuiToolar(intType);
    // Results of the product and the lines, never typed.
    for (QLineEdit* e : {suidbModel, suidbBaseUnit, suidbCKPrice, suidbCKAmount})
        e->setReadOnly(true);
    // The button follows the edit's read-only state, so this must come after the base call sets
    // that state.
    suitbGoodsName->setEnabled(!suidbGoodsName->isReadOnly());
}

void TfrmAssemblyNote::suitbGoodsNameClick()
{
    // Does nothing when the name cannot be typed or no note is open.
    if (suidbGoodsName->isReadOnly() || !dtsMain->active())
        return;
    SelectProduct(dtsMain->fieldByName(kGoodsName));
}

void TfrmAssemblyNote::SelectProduct(Field& field)
{
    // The warehouse must be chosen first; the typed name is left as it is.
    if (dtsMain->value(kStore).toString().trimmed().isEmpty()) {
        ShowInfoMsg(tx(m_texts.noStoreZh, m_texts.noStoreEn));
        return;
    }
    DataSet goods;
    const bool found = LookupProduct(field.value().toString(), goods);
    {
        // While this guard lives, the handlers of GoodsName and Quantity stay off. Otherwise the
        // values set below would re-enter SelectProduct and rescale the lines.
        DetachedChanges off(*dtsMain, {kGoodsName, kQuantity});
        if (!dtsMain->isEditing())
            dtsMain->edit();
        if (found) {
            const QString no = goods.value(QStringLiteral("GoodsNo")).toString();
            dtsMain->setValue(QStringLiteral("GoodsNo"), no);
            for (const char* f : {"GoodsCode", "GoodsName", "BaseUnit", "Model"})
                dtsMain->setValue(QString::fromLatin1(f), goods.value(QString::fromLatin1(f)));
            dtsMain->setValue(kCost, GetGoodsPrice(QString(), no, 1));
            // The bill's component quantities are per one product, so the quantity and its scaling
            // base both restart at 1. For example, a bill of 2 screws becomes 10 when the quantity
            // is later typed as 5.
            dtsMain->setValue(kQuantity, 1);
            dblMasterOldQty = 1;
            DataSet parts;
            // The LEFT JOIN keeps components that are missing from JBGoods, with an empty code and
            // name.
            parts.open(QStringLiteral("SELECT a.*, b.GoodsCode, b.GoodsName, b.BaseUnit, b.Model, b.BarCode "
                                      "FROM JBGoodsCombine a LEFT JOIN JBGoods b ON a.CGoodsNo = b.GoodsNo "
                                      "WHERE a.GoodsNo = ? ORDER BY b.GoodsCode, a.CGoodsNo"),
                       {no});
            FillComponents(parts);
        } else {
            dtsMain->setValue(QStringLiteral("GoodsNo"), QVariant());
            for (const char* f : {"GoodsCode", "GoodsName", "BaseUnit", "Model"})
                dtsMain->setValue(QString::fromLatin1(f), QString());
            dtsMain->setValue(kCost, QVariant());
            dtsMain->setValue(kQuantity, 1);
            dblMasterOldQty = 1;
        }
    }
    // This runs after the guard has ended, with the header handlers back on.
    if (dtsMain->value(kValue).toDouble() != 0)
        linesSumChanged();
}

void TfrmAssemblyNote::FillComponents(DataSet& Components)
{
    DataSet& d = *dtsDetail;
    {
        ControlsDisabled off(d);
        // A pending line edit is cancelled first, so the loop only removes posted rows.
        if (d.isEditing())
            d.cancel();
        // Removes the first row until none is left.
        while (!d.isEmpty()) {
            d.first();
            d.remove();
        }
        // The goods lookups and the unit chooser stay off: the rows come filled.
        DetachedChanges lookups(d, {kGoodsName, QStringLiteral("GoodsCode"), QStringLiteral("Unit")});
        for (Components.first(); !Components.eof(); Components.next()) {
            d.append();
            const QString part = Components.value(QStringLiteral("CGoodsNo")).toString();
            d.setValue(QStringLiteral("GoodsNo"), part);
            // Columns that the lines dataset lacks are skipped rather than set.
            for (const char* f : {"GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit"})
                if (d.findField(QString::fromLatin1(f)))
                    d.setValue(QString::fromLatin1(f), Components.value(QString::fromLatin1(f)));
            if (d.findField(QStringLiteral("Unit")))
                d.setValue(QStringLiteral("Unit"), Components.value(QStringLiteral("BaseUnit")));
            // The unit is the base unit, so its rate is 1.
            if (d.findField(QStringLiteral("UnitRate")))
                d.setValue(QStringLiteral("UnitRate"), 1);
            d.setValue(kCost, GetGoodsPrice(QString(), part, 1));
            d.setValue(kQuantity, Components.value(kQuantity));
            d.post();
        }
        AddBlankRows(d, 30);
        d.first();
    }
    // Recomputed once, after the refill and outside the disabled-controls scope.
    linesSumChanged();
}

void TfrmAssemblyNote::ProductQuantityChange(Field& field)
{
    // An emptied box changes nothing, neither the lines nor the scaling base.
    if (field.value().isNull())
        return;
    const double qty = field.value().toDouble();
    if (qty == 0) {
        // The lines keep the proportions of the last quantity that was not 0.
        ShowInfoMsg(ZeroProductText(m_kind));
        suidbQuantity->setFocus();
        return;
    }
    // The lines follow in proportion: a component of 2 at quantity 1 becomes 10 at quantity 5.
    ScaleLines(qty, dblMasterOldQty);
    dblMasterOldQty = qty;
    linesSumChanged();
}

void TfrmAssemblyNote::linesSumChanged()
{
    // Only while the note is being entered: a stored note shows what it stored.
    if (!bSave->isEnabled() || !dtsMain->active() || dtsMain->isEmpty() || !dtsDetail->active())
        return;
    const double qty = dtsMain->value(kQuantity).toDouble();
    // Avoids dividing by a zero quantity.
    if (qty == 0)
        return;
    // Rounded half away from zero to 4 decimals, so 10.00005 becomes 10.0001.
    const double sum = RoundHalfAway(dtsDetail->sum(kValue), 4);
    // An unchanged, non-null value returns early, so the header is not put into edit mode for
    // nothing.
    if (dtsMain->value(kValue).toDouble() == sum && !dtsMain->value(kValue).isNull())
        return;
    if (!dtsMain->isEditing())
        dtsMain->edit();
    dtsMain->setValue(kValue, sum);
    // For example, a sum of 150 at a quantity of 3 gives a unit cost of 50.
    dtsMain->setValue(kCost, sum / qty);
}

// ---- the two notes ---------------------------------------------------------------

TfrmCKCombine::TfrmCKCombine(QWidget* parent)
    : TfrmAssemblyNote(parent, QStringLiteral("frmCKCombine"), AssemblyKind::Assembly,
                       {"组装单", "Assembling   Bill", "frmSelectCKCombine", "请先选择组装仓库！", "The Warehouse  can not be empty!"})
{
}

TfrmCKDepart::TfrmCKDepart(QWidget* parent)
    : TfrmAssemblyNote(parent, QStringLiteral("frmCKDepart"), AssemblyKind::Dismantling,
                       {"拆卸单", "Teardown Bill", "frmSelectCKDepart", "请先选择拆卸仓库！", "The Warehouse  can not be empty!"})
{
}

TfrmSelectCKCombine::TfrmSelectCKCombine(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCKCombine"))
{
    SetPicker(tx("选择组装单", "选择组装单"), QStringLiteral("SQLSelectCKCombine"), false);
    SetEnglishLogName(QStringLiteral("Choose Assembling Bill"));
}

TfrmSelectCKDepart::TfrmSelectCKDepart(QWidget* parent) : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectCKDepart"))
{
    SetPicker(tx("选择拆卸单", "选择拆卸单"), QStringLiteral("SelectSQLCKDepart"), false);
    SetEnglishLogName(QStringLiteral("Choose Teardown Bill"));
}

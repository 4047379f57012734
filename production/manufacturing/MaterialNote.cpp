/*
 * Shared window of the material issue and return notes, with their two subclasses and pickers. The
 * constructor declares the note's document for its kind, builds the store, workshop and employee
 * header, and routes the "选生产单" action to btBBClick. btBBClick picks an audited, not-completed
 * order of the workshop and refuses one already on the lines. It then reads the order's lines with
 * the quantity its kind offers, and FillFromManuOrder appends them after the lines already typed.
 * m_kind, fixed at construction, chooses both the document and the offered quantity.
 */
#include "production/manufacturing/MaterialNote.h"
#include "core/data/BusinessHelpers.h"
#include "core/data/DataSetUtils.h"
#include "core/data/SameKeys.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/LineArithmetic.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include "production/manufacturing/ManuOrderPick.h"
#include "production/manufacturing/ManufacturingKinds.h"
#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

HV_WINDOW(TfrmSCTakeMaterial, "frmSCTakeMaterial", WindowOpenMode::MdiChild, "frmSCTakeMaterial", "NSCTakeOrder");
HV_WINDOW(TfrmReturnMaterial, "frmReturnMaterial", WindowOpenMode::MdiChild, "frmReturnMaterial", "NSCTakeReOrder");
HV_WINDOW(TfrmSelectSCTakeMaterial, "frmSelectSCTakeMaterial", WindowOpenMode::Inner, "", "");
HV_WINDOW(TfrmSelectReturnMaterial, "frmSelectReturnMaterial", WindowOpenMode::Inner, "", "");

namespace {
const QString kNoteQty = QStringLiteral("Quantity");
const QString kNoteCost = QStringLiteral("CKPrice");
const QString kNoteValue = QStringLiteral("CKAmount");
// Lines keep their order in this column; the issue's audit reads it to refuse orders that are not
// audited or are completed.
const QString kOrder = QStringLiteral("RelatedOrderNo");
} // namespace

TfrmMaterialNote::TfrmMaterialNote(QWidget* parent, const QString& name, MaterialKind kind, const Texts& texts)
    : TfrmRootStockOrder(parent, name), m_kind(kind)
{
    // texts.picker names one of the select windows registered above.
    Declare(MaterialDocument(kind), {texts.captionZh, texts.captionEn, QString::fromLatin1(texts.picker),
                                     {QStringLiteral("GoodsCode"), kNoteQty, kNoteValue}});
    suidbStoreName = AddHeaderLookup(3, "suidbStoreName", "btSelectStore", tx("仓库", "Store"));
    suidbDepartmentName = AddHeaderLookup(5, "suidbDepartmentName", "btSelectDepartment", tx("部门车间", "Workshop"));
    suidbEmployeeName = AddHeaderLookup(60, "suidbEmployeeName", "btSelectEmployee", tx("生产工人", "Employee"));
    AddMemo();
    costLines = true;
    costViewFormat = false;
    resultColumns = {kNoteValue};

    // The English label comes from the kind: "Import" for an issue, "Select MPS" for a return.
    bOtherB->setIconText(tx("选生产单", texts.chooseEn));
    for (QAction* a : suitbHead->actions())
        if (suitbHead->widgetForAction(a) == btBB)
            a->setVisible(true);
    connect(bOtherB, &QAction::triggered, this, [this] { GuardedAction([this] { btBBClick(); }); });
}

void TfrmMaterialNote::btBBClick()
{
    if (!bSave->isEnabled()) {
        ShowInfoMsg(tx("单据不在编辑状态，不能选生产单！", "The bill is not in editor state! You can't import bill!"));
        return;
    }
    const QString department = dtsMain->value(QStringLiteral("DepartmentNo")).toString();
    if (department.trimmed().isEmpty()) {
        ShowInfoMsg(tx("请选择部门车间！", "Please choose the Workshop!"));
        return;
    }
    // Passing false asks for orders not completed: InAllFlag 0 or null, with CheckFlag 1.
    const QString number = PickManuOrder(this, department, false);
    if (number.isEmpty())
        return;
    DataSet& d = *dtsDetail;
    // A note may hold lines of several orders, since filling keeps the existing lines; the same
    // order is refused a second time.
    if (KeyIndexOf(Db(), ColumnTexts(d, kOrder), number) >= 0) {
        ShowInfoMsg(tx("该单已选过！", "The bill《%1》has impoted!").arg(number));
        return;
    }
    // An issue offers what is left to issue, a return what was issued.
    const QString quantity = m_kind == MaterialKind::Issue
                                 ? QStringLiteral("coalesce(a.Quantity, 0) - coalesce(a.TakeQuantity, 0)")
                                 : QStringLiteral("coalesce(a.TakeQuantity, 0)");
    DataSet rows;
    // For an order line with Quantity 100 and TakeQuantity 70, an issue offers 30 and a return
    // offers 70.
    rows.open(QStringLiteral("SELECT a.OrderNo, a.SerialNo, a.GoodsNo, %1 AS Quantity, b.BarCode, b.GoodsCode, "
                             "b.GoodsName, b.Model, b.BaseUnit FROM SCManuOrderDetail a "
                             "LEFT JOIN JBGoods b ON a.GoodsNo = b.GoodsNo WHERE a.OrderNo = ? ORDER BY a.SerialNo")
                  .arg(quantity),
              {number});
    // An order without lines leaves the note unchanged.
    if (!rows.isEmpty())
        FillFromManuOrder(rows);
}

void TfrmMaterialNote::FillFromManuOrder(DataSet& Rows)
{
    DataSet& d = *dtsDetail;
    ControlsDisabled off(d);
    // A line still being edited is posted, so what was typed is kept.
    if (d.isEditing())
        d.post();
    // Rows without goods are dropped, walking backwards so that a removal does not shift rows
    // still to be checked: with row 0 filled and rows 1 to 29 blank, only row 0 stays and the new
    // lines follow it.
    for (int r = d.recordCount() - 1; r >= 0; --r)
        if (d.valueAt(r, d.fieldIndex(QStringLiteral("GoodsNo"))).toString().isEmpty()) {
            d.setRecNo(r);
            d.remove();
        }
    {
        // The rows come filled: the goods lookups, the unit chooser and the
        // line arithmetic stay off while they go in.
        DetachedChanges handlers(d, {QStringLiteral("GoodsName"), QStringLiteral("GoodsCode"), QStringLiteral("Unit"),
                                     kNoteQty, kNoteCost});
        for (Rows.first(); !Rows.eof(); Rows.next()) {
            const double qty = Rows.value(kNoteQty).toDouble();
            // Nothing left: the line would issue nothing or give back.
            if (qty <= 0)
                continue;
            d.append();
            const QString goods = Rows.value(QStringLiteral("GoodsNo")).toString();
            d.setValue(QStringLiteral("GoodsNo"), goods);
            for (const char* f : {"GoodsCode", "GoodsName", "BarCode", "Model", "BaseUnit"})
                d.setValue(QString::fromLatin1(f), Rows.value(QString::fromLatin1(f)));
            d.setValue(QStringLiteral("Unit"), Rows.value(QStringLiteral("BaseUnit")));
            d.setValue(QStringLiteral("UnitRate"), 1);
            SetDrawnQuantity(d, qty);
            // The cost comes from the goods' price lookup, not from the order line.
            const double cost = GetGoodsPrice(QString(), goods, 1);
            d.setValue(kNoteCost, cost);
            // RelatedOrderNo and OrderSerialNo tie the line to its order line; the duplicate check
            // and the audit's refusal both read the first of these.
            d.setValue(kOrder, Rows.value(QStringLiteral("OrderNo")));
            d.setValue(QStringLiteral("OrderSerialNo"), Rows.value(QStringLiteral("SerialNo")));
            // The value is rounded half away from zero to 4 places: 4 × 0.123456 = 0.493824 gives
            // 0.4938.
            d.setValue(kNoteValue, RoundHalfAway(qty * cost, 4));
            d.post();
        }
    }
    // Blank rows for typing follow, and the cursor returns to the first line.
    AddBlankRows(d, 30);
    d.first();
}


// ---- the two notes ---------------------------------------------------------------

TfrmSCTakeMaterial::TfrmSCTakeMaterial(QWidget* parent)
    : TfrmMaterialNote(parent, QStringLiteral("frmSCTakeMaterial"), MaterialKind::Issue,
                       {"领料单", "Taken-material Bill", "frmSelectSCTakeMaterial", "Import"})
{
}

TfrmReturnMaterial::TfrmReturnMaterial(QWidget* parent)
    : TfrmMaterialNote(parent, QStringLiteral("frmReturnMaterial"), MaterialKind::Return,
                       {"退料单", "Returned-material  Bill", "frmSelectReturnMaterial", "Select MPS"})
{
}

// The issue and return pickers differ only in their captions, statement names and log names.
TfrmSelectSCTakeMaterial::TfrmSelectSCTakeMaterial(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectSCTakeMaterial"))
{
    SetPicker(tx("选择领料单", "选择领料单"), QStringLiteral("SelectSCTakeMaterial"), false);
    SetEnglishLogName(QStringLiteral("Choose Taken-material Bill"));
}

TfrmSelectReturnMaterial::TfrmSelectReturnMaterial(QWidget* parent)
    : TfrmRootSelectOrder(parent, QStringLiteral("frmSelectReturnMaterial"))
{
    SetPicker(tx("选择退料单", "选择退料单"), QStringLiteral("SelectReturnMaterial"), false);
    SetEnglishLogName(QStringLiteral("Choose Returned-material Bill"));
}

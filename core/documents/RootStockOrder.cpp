/*
 * Builds a stock-order window on top of the document window with lines: header rows made by the
 * AddHeader helpers, a cost price (CKPrice) and cost value (CKAmount) on each line, a document
 * search through a picker, and rescaling of line quantities. Declare sets the caption and records
 * which picker bQueryExecute creates. When the lines open, linesOpened removes handlers from the
 * result columns and, for cost lines, connects CKPrice to AmountFieldChange, which keeps CKAmount
 * at Quantity × CKPrice. ShowCosts records whether the operator may view costs, and initDbGrid
 * reads that flag to lock both cost columns.
 */
#include "core/documents/RootStockOrder.h"
#include "core/documents/DocumentKinds.h"
#include "core/data/DataSetUtils.h"
#include "core/data/Rights.h"
#include "core/windows/Lookups.h"
#include "core/windows/WindowCatalogue.h"
#include "core/documents/OrderBillRules.h"
#include "core/documents/RootSelectOrder.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

namespace {
// Cost price of a line, and the cost value kept from it.
const QString kCost = QStringLiteral("CKPrice");
const QString kValue = QStringLiteral("CKAmount");
} // namespace

TfrmRootStockOrder::TfrmRootStockOrder(QWidget* parent, const QString& name)
    : TfrmRootOrderBill(parent, name), m_header(std::make_unique<HeaderRows>(pnlMain))
{
    dtsDetail->afterOpen = [this](DataSet&) { linesOpened(); };
}

void TfrmRootStockOrder::linesOpened()
{
    TfrmRootOrderBill::dtsDetailAfterOpen();
    // The result columns lose any change handler the base attached, so writing a result does not
    // start further line arithmetic.
    for (const QString& name : resultColumns)
        if (Field* f = dtsDetail->findField(name))
            f->setOnChange(nullptr);
    if (!costLines)
        return;
    // Only cost lines react to their cost price; the change recomputes CKAmount.
    if (Field* cost = dtsDetail->findField(kCost))
        cost->setOnChange([this](Field& f) { AmountFieldChange(f); });
    ShowCosts(*dtsDetail);
}

void TfrmRootStockOrder::ShowCosts(DataSet& ds)
{
    SetCostPriceView(ds, kCost, kValue);
    // initDbGrid relies on this flag, so the lines have to open before the line grid is set up, or
    // the lock uses the flag's earlier value.
    m_costVisible = CheckModuleRight(QStringLiteral("CostPriceView"));
    // The right alone decides what is hidden; what is shown reads as the
    // column's kind (a price, an amount) where no cost view format applies.
    if (m_costVisible && !costViewFormat)
        for (const QString& name : {kCost, kValue})
            if (Field* f = ds.findField(name))
                f->setDisplayFormat(QString());
}

void TfrmRootStockOrder::initDbGrid(DBGrid* Grid, const QString& DataNo)
{
    TfrmRootOrderBill::initDbGrid(Grid, DataNo);
    // A masked value is neither revealed by editing nor overwritten.
    if (costLines && Grid == dbgDetail && !m_costVisible) {
        for (const QString& name : {kCost, kValue})
            if (const int c = Grid->findColumn(name); c >= 0)
                Grid->column(c).readOnly = true;
        Grid->applyColumns();
    }
}

void TfrmRootStockOrder::AmountFieldChange(Field& field)
{
    // A change of CKPrice skips the base arithmetic and only recomputes the value; any other
    // change runs the base first and then recomputes.
    if (field.name().compare(kCost, Qt::CaseInsensitive) != 0)
        TfrmRootOrderBill::AmountFieldChange(field);
    if (!costLines)
        return;
    // Quantity 3 and CKPrice 1.23456 give 3.70368, which is stored as 3.7037.
    if (Field* value = dtsDetail->findField(kValue))
        value->setValue(RoundHalfAway(dtsDetail->value(QStringLiteral("Quantity")).toDouble()
                                          * dtsDetail->value(kCost).toDouble(),
                                      4));
}

void TfrmRootStockOrder::Declare(const DocumentDeclaration& document, const Bindings& b)
{
    const QString caption = tx(b.captionZh, b.captionEn);
    setWindowTitle(caption);
    lblTitle->setText(caption);
    DeclareDocument(document);
    // Both the header and the lines are keyed by OrderNo.
    strMTableID = strDTableID = QStringLiteral("OrderNo");
    if (b.footer.isEmpty())
        slstFieldNames.reset();
    else
        slstFieldNames = b.footer;
    m_picker = b.picker;
}

QLineEdit* TfrmRootStockOrder::AddHeaderLookup(int tag, const char* editName, const char* buttonName,
                                               const QString& caption)
{
    // The edit's name field comes from the lookup registered for the tag; FindTagLookup has to
    // find one, because its result is dereferenced without a check.
    const TaggedLookup l = MakeTaggedLookup(pnlMain, *dtsMain, tag, editName, buttonName,
                                            QString::fromLatin1(FindTagLookup(tag)->nameField));
    m_header->add(caption, l.box);
    return l.edit;
}

QLineEdit* TfrmRootStockOrder::AddHeaderEdit(const char* editName, const QString& field, const QString& caption)
{
    auto* e = Named<QLineEdit>(pnlMain, editName);
    DataLink::bindWhenLeft(e, *dtsMain, field);
    m_header->add(caption, e);
    return e;
}

QLineEdit* TfrmRootStockOrder::AddHeaderResult(const char* editName, const QString& field, const QString& caption)
{
    auto* e = Named<QLineEdit>(pnlMain, editName);
    // The edit only shows the header value, unlike AddHeaderEdit, whose edit is bound with
    // bindWhenLeft.
    DataLink::bindShown(e, *dtsMain, field);
    m_header->add(caption, e);
    return e;
}

TfrmRootStockOrder::ProductBox TfrmRootStockOrder::AddProductBox(const QString& caption)
{
    auto* edit = Named<QLineEdit>(pnlMain, "suidbGoodsName");
    auto* button = Named<QToolButton>(pnlMain, "suitbGoodsName");
    button->setText(QStringLiteral("......."));
    button->setFocusPolicy(Qt::NoFocus);
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(edit, 1);
    box->addWidget(button);
    DataLink::bindWhenLeft(edit, *dtsMain, QStringLiteral("GoodsName"));
    m_header->add(caption, box);
    return {edit, button};
}

bool TfrmRootStockOrder::LookupProduct(const QString& Typed, DataSet& Goods)
{
    // Searches GoodsName or GoodsCode among goods with CombineFlag 1 only (null counts as 0). It
    // returns false both when the lookup fails and when nothing matches.
    return ::LookupGoods(QStringList{QStringLiteral("GoodsName"), QStringLiteral("GoodsCode")}, Typed.trimmed(),
                         QStringLiteral("coalesce(a.CombineFlag, 0) = 1"), Goods)
           && !Goods.isEmpty();
}

void TfrmRootStockOrder::AddMemo()
{
    suidbMemo = Named<QLineEdit>(pnlMain, "suidbMemo");
    m_header->addWide(tx("备注", "Memo"), suidbMemo);
    DataLink::bind(suidbMemo, *dtsMain, QStringLiteral("Memo"));
}

// ---- finding a document ------------------------------------------------------

void TfrmRootStockOrder::bQueryExecute()
{
    TfrmRootOrderBill::bQueryExecute();
    // The picker comes from the catalogue by the key Declare stored. It is owned here and
    // destroyed once its answer has been read.
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(m_picker, this));
    auto* picker = qobject_cast<TfrmRootSelectOrder*>(w.get());
    // If the created window is not a document picker, the search ends silently.
    if (!picker)
        return;
    picker->strExplainWhere.clear();
    // The picker lists every document of its kind, with no caller condition.
    picker->strWhereStr = QStringLiteral(" 1=1 ");
    picker->exec();
    // The number is taken out before the window is destroyed.
    const QString number = std::exchange(picker->strOrderNo, QString());
    w.reset();
    // An empty number means nothing was chosen, and the open document stays as it is.
    if (number.isEmpty())
        return;
    strMTableIDValue = number;
    RefreshOrder();
}

void TfrmRootStockOrder::ScaleLines(double NewQty, double OldQty)
{
    // With an old total of zero there is no ratio, so the lines are left unchanged.
    if (OldQty == 0)
        return;
    DataSet& d = *dtsDetail;
    ControlsDisabled off(d);
    for (d.first(); !d.eof(); d.next()) {
        // Lines without a goods code keep their quantity.
        if (d.value(QStringLiteral("GoodsCode")).toString().isEmpty())
            continue;
        d.edit();
        // Each line keeps its share of the total: with OldQty 10 and NewQty 15, a line of 4
        // becomes 6.
        d.setValue(QStringLiteral("Quantity"), NewQty * (d.value(QStringLiteral("Quantity")).toDouble() / OldQty));
        d.post();
    }
    // The cursor is left on the first line after the pass.
    d.first();
}


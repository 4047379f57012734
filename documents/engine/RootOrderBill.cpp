/*
 * Wires the detail dataset of a document with lines to its line arithmetic and line numbering. The
 * constructor hooks the dataset's afterOpen, afterInsert and afterScroll callbacks, and the
 * destructor clears them because the lambdas capture this. Each opening of the lines makes a new
 * LineArithmetic, attaches field change handlers that forward to it, and recomputes the highest
 * SerialNo. Each inserted line takes the next number. The virtual change handlers only forward to
 * lineCalc().
 */
#include "documents/engine/RootOrderBill.h"
#include "core/SelectUnit.h"
#include "platform/dataset/DataSet.h"

namespace {

// Names the dataset lacks are skipped, so a document without one of the columns gets no handler
// for it.
void Attach(DataSet& ds, const QStringList& names, const Field::ChangeHandler& h)
{
    for (const QString& n : names)
        if (Field* f = ds.findField(n))
            f->setOnChange(h);
}

} // namespace

TfrmRootOrderBill::TfrmRootOrderBill(QWidget* parent, const QString& name) : TfrmRootOrder(parent, name)
{
    dtsDetail->afterOpen = [this](DataSet&) { dtsDetailAfterOpen(); };
    dtsDetail->afterInsert = [this](DataSet&) { dtsDetailAfterInsert(); };
    // A refused edit puts back what the line held when the cursor came.
    dtsDetail->afterScroll = [this](DataSet&) { lineCalc().RememberLine(); };
    buildLineImport();
}

TfrmRootOrderBill::~TfrmRootOrderBill()
{
    // Cleared so that no dataset callback reaches this object once its destruction has begun.
    dtsDetail->afterOpen = nullptr;
    dtsDetail->afterInsert = nullptr;
    dtsDetail->afterScroll = nullptr;
}

LineArithmetic& TfrmRootOrderBill::lineCalc()
{
    // If the lines have not opened yet, the arithmetic is built on demand. This also attaches the
    // change handlers.
    if (!m_calc)
        dtsDetailAfterOpen();
    return *m_calc;
}

void TfrmRootOrderBill::dtsDetailAfterOpen()
{
    // Each opening replaces the previous arithmetic, built for the window's name at this moment.
    m_calc = std::make_unique<LineArithmetic>(*dtsDetail, objectName());
    m_calc->chooseUnit = [this](const QStringList& units) -> std::optional<QString> {
        TfrmSelectUnit chooser(this);
        for (const QString& u : units) {
            chooser.dtsSelectUnit->append();
            chooser.dtsSelectUnit->setValue("UnitName", u);
            chooser.dtsSelectUnit->post();
        }
        chooser.exec();
        // Closing the unit chooser without a choice yields nullopt; otherwise the chooser returns
        // the chosen unit.
        if (!chooser.blnSelect)
            return std::nullopt;
        return chooser.strSelectValue;
    };
    NQGoods->setVisible(dtsDetail->findField(QStringLiteral("GoodsCode")) != nullptr);
    intSeria = 0;
    // intSeria becomes the highest SerialNo among the loaded lines. Lines numbered 1, 2 and 5 give
    // 5, so the next inserted line gets 6. Values that are not numbers count as 0.
    if (Field* serial = dtsDetail->findField("SerialNo"))
        for (int r = 0; r < dtsDetail->recordCount(); ++r)
            intSeria = std::max(intSeria, dtsDetail->valueAt(r, serial->index()).toInt());
    Attach(*dtsDetail, {"NowCollated", "Adjust"}, [this](Field& f) { CollateFieldChange(f); });
    Attach(*dtsDetail, {"Unit"}, [this](Field& f) { UnitChange(f); });
    BindAmountEvents();
}

void TfrmRootOrderBill::dtsDetailAfterInsert()
{
    if (dtsDetail->findField("SerialNo"))
        dtsDetail->setValue("SerialNo", ++intSeria);
    // The new line's starting values become the point a refused edit returns to.
    lineCalc().RememberLine();
}

void TfrmRootOrderBill::NewOrder()
{
    // The counter resets before the base class starts the new document, so the first inserted line
    // gets 1 unless reopened lines carry numbers.
    intSeria = 0;
    TfrmRootOrder::NewOrder();
}

void TfrmRootOrderBill::BindAmountEvents()
{
    Attach(*dtsDetail, LineArithmetic::AmountFields(), [this](Field& f) { AmountFieldChange(f); });
    Attach(*dtsDetail, {"TaxRate", "TaxAmount"}, [this](Field& f) { TaxFieldChange(f); });
}

void TfrmRootOrderBill::UnitChange(Field& field) { lineCalc().UnitChange(field); }
void TfrmRootOrderBill::AmountFieldChange(Field& field) { lineCalc().AmountFieldChange(field); }
void TfrmRootOrderBill::TaxFieldChange(Field& field) { lineCalc().TaxFieldChange(field); }
void TfrmRootOrderBill::CollateFieldChange(Field& field) { lineCalc().CollateFieldChange(field); }

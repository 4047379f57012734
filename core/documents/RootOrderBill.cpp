/*
 * Runs the order-bill window on top of TfrmRootOrder. It hooks the header and line datasets, keeps
 * the line serial counter, and hands line arithmetic to a LineArithmetic that is rebuilt each time
 * the lines open. Header partners (supplier, client, stores, account, department, staff) are
 * filled by tag-keyed lookups: each is described by a MasterLookup and reached from a tagged
 * button, Enter in a tagged edit, or a change to the header's name column. m_inLookup is shared
 * state that stops a lookup's own writes from starting another lookup. Line pickers open when a
 * column's change handler fires. The settlement and collate boxes stay disabled until new or edit
 * enables them.
 */
#include "core/documents/RootOrderBill.h"
#include "core/data/DataSetUtils.h"
#include "core/windows/Lookups.h"
#include "core/data/Numbering.h"
#include "core/data/PubUtils.h"
#include "core/data/Rights.h"
#include "core/windows/SelectUnit.h"
#include "core/documents/OrderBillRules.h"
#include "core/windows/Select.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/DataBind.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// Sets the change handler on each named column the dataset has and skips absent names, so one list
// serves line layouts with different columns.
void Attach(DataSet& ds, const QStringList& names, const Field::ChangeHandler& h)
{
    for (const QString& n : names)
        if (Field* f = ds.findField(n))
            f->setOnChange(h);
}

// The tag counts only when the "tag" property reads as an integer and FindTagLookup knows it;
// otherwise 0, which callers treat as "not a lookup control". For example, "3" with a registered
// lookup 3 gives 3, and "x" gives 0.
int TagOf(const QObject* o)
{
    bool ok = false;
    const int tag = o->property("tag").toInt(&ok);
    return ok && FindTagLookup(tag) ? tag : 0;
}

// Master column := work column, for the pairs both sides have.
using ColumnPairs = std::initializer_list<std::pair<const char*, const char*>>;

// Shown when a settlement or collate right check fails.
const QString kNoRight = QStringLiteral("对不起，你没有权限使用改功能!");

} // namespace

// One master lookup: its routine, what it copies, what it clears to empty
// text (rather than null) when nothing was chosen.
struct TfrmRootOrderBill::MasterLookup {
    // Key into FindTagLookup, which names the header's number and name columns for this lookup.
    int tag;
    // Fills work with the record found and returns whether one was chosen; runMasterLookup also
    // requires work to be open and non-empty.
    std::function<bool(const QString& text, DataSet& work)> find;
    // Copied only where both the header and work have the column.
    ColumnPairs copy;
    // Columns other than the number that are set to "" rather than null when nothing is found; the
    // name column not listed here becomes null.
    std::initializer_list<const char*> emptyWhenNone;
};

// Registers dataset hooks and grid signals; each grid handler runs inside Guarded.
TfrmRootOrderBill::TfrmRootOrderBill(QWidget* parent, const QString& name) : TfrmRootOrder(parent, name)
{
    dtsMain->afterOpen = [this](DataSet&) { dtsMainAfterOpen(); };
    // A new header starts with SettleTypeFlag 0, if that column exists.
    dtsMain->afterInsert = [this](DataSet&) { setMasterIfPresent(QStringLiteral("SettleTypeFlag"), 0); };
    dtsDetail->afterOpen = [this](DataSet&) { dtsDetailAfterOpen(); };
    dtsDetail->afterInsert = [this](DataSet&) { dtsDetailAfterInsert(); };
    // A refused edit puts back what the line held when the cursor came.
    dtsDetail->afterScroll = [this](DataSet&) { lineCalc().RememberLine(); };
    // The bottom panel stays shown: the auditor, the audit date and the
    // audited and reversed stamps are what a clerk looks for after 审核.
    dbgDetail->setRowNumbers(true);
    dbgDetail->setEnterMovesNext(true);
    dbgDetail->setTitleSort(true);
    connect(dbgDetail, &DBGrid::cellDoubleClicked, this,
            [this](int, const QString& field) { Guarded([this, field] { dbgDetailDblClick(field); }); });
    connect(dbgDetail, &DBGrid::editButtonClicked, this,
            [this](int, const QString& field) { Guarded([this, field] { dbgDetailEditButtonClick(field); }); });
    // Leaving the grid (the grid or any child, such as a cell editor) posts a pending line edit;
    // focus moving between the grid's own widgets does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inGrid = [this](QWidget* w) { return w && (w == dbgDetail || dbgDetail->isAncestorOf(w)); };
        if (inGrid(old) && !inGrid(now))
            Guarded([this] { dbgDetailExit(); });
    });
    buildLineImport();
}

// Builds the posting from the window's object name and the current header row.
OrderPosting TfrmRootOrderBill::Posting() const { return OrderPosting(objectName(), *dtsMain); }

// Clears every hook that captures this window and drops the qApp focus connection, so nothing
// calls back into a half-destroyed window.
TfrmRootOrderBill::~TfrmRootOrderBill()
{
    disconnect(qApp, nullptr, this, nullptr);
    dtsMain->afterOpen = nullptr;
    dtsMain->afterInsert = nullptr;
    dtsDetail->afterOpen = nullptr;
    dtsDetail->afterInsert = nullptr;
    dtsDetail->afterScroll = nullptr;
}

// ---- lines: numbering, arithmetic ----------------------------------------------

void TfrmRootOrderBill::makeCalc()
{
    // Replaces any previous arithmetic object with a fresh one bound to the lines.
    m_calc = std::make_unique<LineArithmetic>(*dtsDetail, objectName());
    // The unit chooser gets one row per unit offered; closing it without a choice yields nullopt.
    m_calc->chooseUnit = [this](const QStringList& units) -> std::optional<QString> {
        TfrmSelectUnit chooser(this);
        for (const QString& u : units) {
            chooser.dtsSelectUnit->append();
            chooser.dtsSelectUnit->setValue("UnitName", u);
            chooser.dtsSelectUnit->post();
        }
        chooser.exec();
        if (!chooser.blnSelect)
            return std::nullopt;
        return chooser.strSelectValue;
    };
}

// Builds the arithmetic on first use, so handlers that fire before the lines have opened still
// have it.
LineArithmetic& TfrmRootOrderBill::lineCalc()
{
    if (!m_calc)
        makeCalc();
    return *m_calc;
}

void TfrmRootOrderBill::dtsDetailAfterOpen()
{
    // A fresh arithmetic object on every opening, so nothing remembered from the previous
    // document's lines carries over.
    makeCalc();
    Attach(*dtsDetail, {"GoodsName", "GoodsCode"}, [this](Field& f) { LookupGoods(f); });
    Attach(*dtsDetail, {"StoreName"}, [this](Field& f) { SelectLineStore(f); });
    Attach(*dtsDetail, {"ExpenseName", "ExpenseCode"}, [this](Field& f) { SelectLineExpense(f); });
    Attach(*dtsDetail, {"OutRePayName", "InRePayName"}, [this](Field& f) { SelectTransferAccount(f); });
    Attach(*dtsDetail, {"NowCollated", "Adjust"}, [this](Field& f) { CollateFieldChange(f); });
    // The goods quick-entry control is shown only for line layouts that have GoodsCode.
    NQGoods->setVisible(dtsDetail->findField(QStringLiteral("GoodsCode")) != nullptr);
    // intSeria becomes the highest SerialNo among the rows read, so appended lines continue after
    // it; rows numbered 1, 2 and 5 make the next insert 6.
    intSeria = 0;
    if (Field* serial = dtsDetail->findField("SerialNo"))
        for (int r = 0; r < dtsDetail->recordCount(); ++r)
            intSeria = std::max(intSeria, dtsDetail->valueAt(r, serial->index()).toInt());
    {
        // ControlsDisabled is held only while the blank rows are added.
        ControlsDisabled off(*dtsDetail);
        AddBlankRows(*dtsDetail, kBlankRows);
    }
    // The Unit, amount and tax handlers are attached only after the blank rows exist, so whatever
    // AddBlankRows writes to those columns does not reach them.
    Attach(*dtsDetail, {"Unit"}, [this](Field& f) { UnitChange(f); });
    BindAmountEvents();
    HideCostColumns(*dtsDetail);
}

void TfrmRootOrderBill::dtsDetailAfterInsert()
{
    // Numbers a new line only when the layout has SerialNo; the pre-increment means a counter of 0
    // gives 1.
    if (dtsDetail->findField("SerialNo"))
        dtsDetail->setValue("SerialNo", ++intSeria);
    // Remembers the new line as it stands, so a refused edit on it restores this state.
    lineCalc().RememberLine();
}

void TfrmRootOrderBill::NewOrder()
{
    // Resets the counter before the base builds the new document, so its lines start at 1.
    intSeria = 0;
    TfrmRootOrder::NewOrder();
}

void TfrmRootOrderBill::BindAmountEvents()
{
    // Amount columns are the ones LineArithmetic names; tax rate and tax amount get their own
    // handler.
    Attach(*dtsDetail, LineArithmetic::AmountFields(), [this](Field& f) { AmountFieldChange(f); });
    Attach(*dtsDetail, {"TaxRate", "TaxAmount"}, [this](Field& f) { TaxFieldChange(f); });
}

// These four forward to the arithmetic object and create it if needed.
void TfrmRootOrderBill::UnitChange(Field& field) { lineCalc().UnitChange(field); }
void TfrmRootOrderBill::AmountFieldChange(Field& field) { lineCalc().AmountFieldChange(field); }
void TfrmRootOrderBill::TaxFieldChange(Field& field) { lineCalc().TaxFieldChange(field); }
void TfrmRootOrderBill::CollateFieldChange(Field& field) { lineCalc().CollateFieldChange(field); }

// ---- goods entry ------------------------------------------------------------------

void TfrmRootOrderBill::LookupGoods(Field& field)
{
    // The text just put into the goods column, either code or name.
    const QString text = field.asString();
    // A text that resolves directly fills the line without opening the picker.
    if (const auto found = FindTypedGoods(text)) {
        FillGoods(found->goodsNo, found->barCode);
        return;
    }
    // The goods picker comes from the window factory; the goods it sends
    // arrive by its goodsSelected signal.
    std::unique_ptr<TfrmSelect> picker(qobject_cast<TfrmSelect*>(WindowCatalogue::createRequired("frmSelectGoods", this)));
    // The picker searches both code and name by the same text.
    picker->strCodeFieldValue = text;
    picker->strNameFieldValue = text;
    // Goods with StopFlag set are not offered.
    picker->strWhereSelect = QStringLiteral(" a.StopFlag=0");
    // A direct connection runs WMGoodsSelected while the picker is still inside exec; the
    // unique_ptr deletes the picker on return.
    connect(picker.get(), SIGNAL(goodsSelected(QString, int)), this, SLOT(WMGoodsSelected(QString, int)),
            Qt::DirectConnection);
    picker->exec();
    picker->strWhereSelect.clear();
}

// Fills the current line with the goods sent. With LParam 1 the cursor moves to the next line,
// appending when already at the end. Otherwise the filled line is posted, one empty line is
// appended and posted, and the cursor returns to the filled line in edit.
void TfrmRootOrderBill::WMGoodsSelected(const QString& GoodsNo, int LParam)
{
    FillGoods(GoodsNo, QString());
    if (LParam == 1) {
        if (dtsDetail->recNo() >= dtsDetail->recordCount() - 1)
            dtsDetail->append();
        else
            dtsDetail->next();
        return;
    }
    const DataSet::Bookmark filled = dtsDetail->bookmark();
    dtsDetail->post();
    dtsDetail->append();
    dtsDetail->post();
    dtsDetail->gotoBookmark(filled);
    dtsDetail->edit();
}

int TfrmRootOrderBill::FillGoods(const QString& GoodsNo, const QString& BarCode)
{
    // The goods, name and unit handlers stay detached while this fills the line, so writing those
    // columns does not start their lookups again.
    DetachedChanges off(*dtsDetail, {"GoodsCode", "GoodsName", "Unit"});
    // Returns this serial, or 0 when the layout has no SerialNo or CopyGoodsIntoLine fails; on
    // failure no price or store is set.
    const int serial = dtsDetail->findField("SerialNo") ? dtsDetail->fieldByName("SerialNo").asInteger() : 0;
    if (!CopyGoodsIntoLine(*dtsDetail, GoodsNo, BarCode))
        return 0;
    SetLinePrice();
    SetLineStore();
    AfterFillGoods();
    return serial;
}

void TfrmRootOrderBill::SetLinePrice()
{
    // Reads a header column as text, or empty when the header is closed or lacks the column.
    const auto master = [this](const char* name) {
        Field* f = dtsMain->active() ? dtsMain->findField(QString::fromLatin1(name)) : nullptr;
        return f ? f->asString() : QString();
    };
    const LineSide side = LineSideOf(objectName());
    // Sales windows price by the header's client; every other side prices by its supplier.
    lineCalc().SetLinePrice(side == LineSide::Sales ? master("ClientNo") : master("SupplierNo"));
}

// Copies the header's store into the current line. It needs StoreNo and StoreName in the lines,
// and copies StoreCode only when both datasets have it.
void TfrmRootOrderBill::SetLineStore()
{
    if (!dtsDetail->findField("StoreNo") || !dtsDetail->findField("StoreName"))
        return;
    // StoreName is detached so this write does not open the line store picker attached to it.
    DetachedChanges off(*dtsDetail, {"StoreName"});
    const auto master = [this](const char* name) {
        Field* f = dtsMain->active() ? dtsMain->findField(QString::fromLatin1(name)) : nullptr;
        return f ? f->value() : QVariant();
    };
    dtsDetail->edit();
    dtsDetail->setValue("StoreNo", master("StoreNo"));
    if (dtsDetail->findField("StoreCode") && dtsMain->findField("StoreCode"))
        dtsDetail->setValue("StoreCode", master("StoreCode"));
    dtsDetail->setValue("StoreName", master("StoreName"));
}

// ---- master lookups by tag ----------------------------------------------------------

namespace {

// Shared by the header store, out-store and in-store lookups; it searches by store code.
bool FindStore(const QString& text, DataSet& work) { return LookupStore("StoreCode", text, QString(), work); }

} // namespace

void TfrmRootOrderBill::SelectSupplier()
{
    // Tag 1. Nothing listed to empty, so on no find only the number and the name are cleared, to
    // null; Address and the other columns keep their values.
    runMasterLookup({1,
                     [](const QString& text, DataSet& work) { return LookupSupplier("SupplierCode", text, {}, work); },
                     {{"SupplierNo", "SupplierNo"},
                      {"SupplierName", "SupplierName"},
                      {"Address", "Address"},
                      {"SendAddress", "SendAddress"},
                      {"TelePhone", "TelePhone"},
                      {"LinkMan", "LinkMan"},
                      {"NeedRecive", "NeedRecive"}},
                     {}});
}

void TfrmRootOrderBill::SelectOrderClient()
{
    runMasterLookup({2,
                     [](const QString& text, DataSet& work) { return LookupClient("ClientCode", text, {}, work); },
                     {{"ClientNo", "ClientNo"},
                      {"ClientCode", "ClientCode"},
                      {"ClientName", "ClientName"},
                      {"Address", "Address"},
                      {"SendAddress", "SendAddress"},
                      {"TelePhone", "TelePhone"},
                      {"LinkMan", "LinkMan"},
                      {"NeedRecive", "NeedRecive"}},
                     {}});
}

void TfrmRootOrderBill::SelectStore()
{
    // On no find, StoreNo becomes null and StoreCode and StoreName become "": emptyWhenNone is
    // checked before the name rule.
    runMasterLookup({3, FindStore, {{"StoreNo", "StoreNo"}, {"StoreCode", "StoreCode"}, {"StoreName", "StoreName"}},
                     {"StoreCode", "StoreName"}});
}

void TfrmRootOrderBill::SelectRePay()
{
    // The account's AccSubjectNo goes into the header's RePayType.
    runMasterLookup({4,
                     [](const QString& text, DataSet& work) { return LookupRePay("AccSubjectCode", text, {}, work); },
                     {{"RePayType", "AccSubjectNo"}, {"RePayName", "AccSubjectName"}},
                     {"RePayName"}});
}

void TfrmRootOrderBill::SelectDepartment()
{
    // Ignores the typed text; success means the department lookup left at least one row in work.
    runMasterLookup({5,
                     [](const QString&, DataSet& work) {
                         LookupDepartment(work);
                         return work.active() && !work.isEmpty();
                     },
                     {{"DepartmentNo", "DepartmentNo"}, {"DepartmentName", "DepartmentName"}},
                     {"DepartmentName"}});
}

void TfrmRootOrderBill::SelectCounterman()
{
    runMasterLookup(
        {6, [](const QString& text, DataSet& work) { return LookupCounterman("EmployeeCode", text, {}, work); },
         {{"EmployeeNo", "EmployeeNo"}, {"EmployeeName", "EmployeeName"}},
         {}});
}

void TfrmRootOrderBill::SelectOutStore()
{
    runMasterLookup({7, FindStore,
                     {{"OutStoreNo", "StoreNo"}, {"OutStoreCode", "StoreCode"}, {"OutStoreName", "StoreName"}},
                     {"OutStoreCode", "OutStoreName"}});
}

void TfrmRootOrderBill::SelectInStore()
{
    runMasterLookup({8, FindStore,
                     {{"InStoreNo", "StoreNo"}, {"InStoreCode", "StoreCode"}, {"InStoreName", "StoreName"}},
                     {"InStoreCode", "InStoreName"}});
}

void TfrmRootOrderBill::SelectEmployee()
{
    runMasterLookup({60,
                     [](const QString& text, DataSet& work) { return LookupEmployee("EmployeeCode", text, {}, work); },
                     {{"EmployeeNo", "EmployeeNo"}, {"EmployeeName", "EmployeeName"}},
                     {}});
}

// Tags without a case, and lookups whose tag FindTagLookup lacks, do nothing.
void TfrmRootOrderBill::RunTagLookup(int tag)
{
    switch (tag) {
    case 1: SelectSupplier(); break;
    case 2: SelectOrderClient(); break;
    case 3: SelectStore(); break;
    case 4: SelectRePay(); break;
    case 5: SelectDepartment(); break;
    case 6: SelectCounterman(); break;
    case 7: SelectOutStore(); break;
    case 8: SelectInStore(); break;
    case 60: SelectEmployee(); break;
    default: break;
    }
}

void TfrmRootOrderBill::runMasterLookup(const MasterLookup& l)
{
    const TagLookup* tag = FindTagLookup(l.tag);
    // Runs only while a document is being entered (Save enabled) and the header is open.
    if (!tag || !dtsMain->active() || !bSave->isEnabled())
        return;
    const QString nameField = QString::fromLatin1(tag->nameField);
    // The tagged edit's text; without one, the name the master holds.
    QString search = dtsMain->findField(nameField) ? dtsMain->value(nameField).toString() : QString();
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (TagOf(e) != l.tag)
            continue;
        if (e->isReadOnly())
            return;
        search = e->text();
    }

    // Detaching the name handler and setting m_inLookup keep the writes below from re-entering
    // this lookup.
    Field* name = dtsMain->findField(nameField);
    if (name)
        name->detachOnChange();
    m_inLookup = true;
    // On every way out (returns and exceptions alike) this clears m_inLookup and re-attaches the
    // name handler.
    struct Restore {
        TfrmRootOrderBill* w;
        int tag;
        ~Restore()
        {
            w->m_inLookup = false;
            w->attachMasterHandler(tag);
        }
    } restore{this, l.tag};

    DataSet work;
    // The search is trimmed; an open but empty result counts as nothing found.
    const bool found = l.find(search.trimmed(), work) && work.active() && !work.isEmpty();
    dtsMain->edit();
    if (found) {
        for (const auto& [to, from] : l.copy)
            if (dtsMain->findField(QString::fromLatin1(to)) && work.findField(QString::fromLatin1(from)))
                dtsMain->setValue(QString::fromLatin1(to), work.value(QString::fromLatin1(from)));
        return;
    }
    // Nothing found: the number is set to null even when it is not among the copied columns.
    setMasterIfPresent(QString::fromLatin1(tag->numberField), QVariant());
    const auto emptied = [&l](const char* column) {
        return std::any_of(l.emptyWhenNone.begin(), l.emptyWhenNone.end(),
                           [column](const char* e) { return qstrcmp(e, column) == 0; });
    };
    // Copied columns without an empty rule, other than the name, such as Address, keep what they
    // held.
    for (const auto& [to, from] : l.copy) {
        Q_UNUSED(from);
        const QString column = QString::fromLatin1(to);
        if (column.compare(QLatin1String(tag->numberField), Qt::CaseInsensitive) == 0)
            continue;
        if (emptied(to))
            setMasterIfPresent(column, QString(""));
        else if (column.compare(nameField, Qt::CaseInsensitive) == 0)
            setMasterIfPresent(column, QVariant());
    }
}

// Does nothing when the header lacks the column; otherwise it puts the header in edit before
// writing.
void TfrmRootOrderBill::setMasterIfPresent(const QString& name, const QVariant& v)
{
    if (Field* f = dtsMain->findField(name)) {
        dtsMain->edit();
        f->setValue(v);
    }
}

void TfrmRootOrderBill::attachMasterHandler(int tag)
{
    const TagLookup* t = FindTagLookup(tag);
    if (!t)
        return;
    // Re-attaching replaces any handler on the name column, so one lookup handler exists per tag.
    if (Field* f = dtsMain->findField(QString::fromLatin1(t->nameField)))
        f->setOnChange([this, tag](Field&) { masterNameChanged(tag); });
}

void TfrmRootOrderBill::masterNameChanged(int tag)
{
    const TagLookup* t = FindTagLookup(tag);
    // Changes written by a running lookup are ignored.
    if (m_inLookup || !t)
        return;
    Field* number = dtsMain->findField(QString::fromLatin1(t->numberField));
    const QString name = dtsMain->value(QString::fromLatin1(t->nameField)).toString();
    // A chosen partner whose name was overwritten, or a typed name.
    if ((number && !number->isNull()) || !name.isEmpty())
        RunTagLookup(tag);
}

void TfrmRootOrderBill::dtsMainAfterOpen()
{
    // Kept across the base step, which also opens the lines, so their cost columns and the
    // header's are hidden on one set of rights answers.
    RightsAnsweredOnce rights; // the header's cost columns and the lines'
    TfrmRootOrder::dtsMainAfterOpen();
    HideCostColumns(*dtsMain, headerCostFields);
    // Each tag whose name column the header has gets its change handler.
    for (int tag : {1, 2, 4, 3, 7, 8, 5, 60})
        attachMasterHandler(tag);
}

void TfrmRootOrderBill::bindTaggedComponents()
{
    // Binds only once, however often IniForm runs, so signals are not connected twice.
    if (m_tagsBound)
        return;
    m_tagsBound = true;
    // A tagged button runs its lookup inside GuardedAction.
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (const int tag = TagOf(b))
            connect(b, &QAbstractButton::clicked, this, [this, tag] { GuardedAction([this, tag] { RunTagLookup(tag); }); });
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        const int tag = TagOf(e);
        DataLink* link = DataLink::of(e);
        if (!tag || !link)
            continue;
        // The typed text reaches the master when the edit is left, not per
        // key: a half-typed name would start the lookup.
        disconnect(e, &QLineEdit::textEdited, link, nullptr);
        connect(e, &QLineEdit::editingFinished, this, [this, e, link] {
            Guarded([this, e, link] {
                Field* f = dtsMain->active() ? dtsMain->findField(link->fieldName()) : nullptr;
                // Leaving an edit whose text equals the header value writes nothing, so no lookup
                // runs again.
                if (m_inLookup || !f || e->isReadOnly() || f->asString() == e->text())
                    return;
                dtsMain->edit();
                f->setValue(e->text());
            });
        });
        e->installEventFilter(this);
    }
}

bool TfrmRootOrderBill::eventFilter(QObject* watched, QEvent* event)
{
    // The edit takes the focus back and the event is consumed, but only when a mouse focus-out
    // hands focus to an ancestor of a tagged edit.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
        // A click on a part of the window that takes no focus (a "…" button)
        // hands the focus to the window's frame: the edit keeps it, so the
        // typed name is not looked up before the button looks it up itself.
        auto* e = qobject_cast<QLineEdit*>(watched);
        QWidget* to = QApplication::focusWidget();
        if (e && TagOf(e) && to && to != e && to->isAncestorOf(e)) {
            e->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Every window sees every key first: only its own boxes are its to look up.
        auto* e = qobject_cast<QLineEdit*>(watched);
        // Only tagged edits inside this window are considered.
        const TagLookup* t = e && isAncestorOf(e) ? FindTagLookup(TagOf(e)) : nullptr;
        if (t && (key == Qt::Key_Return || key == Qt::Key_Enter) && dtsMain->active()) {
            Field* number = dtsMain->findField(QString::fromLatin1(t->numberField));
            Field* name = dtsMain->findField(QString::fromLatin1(t->nameField));
            // Enter starts the lookup only when both the number and the name are empty, and the
            // key is consumed; otherwise the key goes on to the base filter.
            if ((!number || number->isNull()) && (!name || name->asString().isEmpty())) {
                const int tag = t->tag;
                Guarded([this, tag] { RunTagLookup(tag); });
                return true;
            }
        }
    }
    return TfrmRootOrder::eventFilter(watched, event);
}

// ---- per-line lookups ------------------------------------------------------------------

void TfrmRootOrderBill::SelectLineStore(Field&)
{
    DataSet work;
    if (LookupStore("StoreName", QString(), QString(), work))
        copyIntoLine(work, {"StoreNo", "StoreCode", "StoreName"});
}

void TfrmRootOrderBill::SelectLineExpense(Field& field)
{
    // Set before every expense lookup: true only in the frmCWIncome window.
    Ctx.IsIncomeSelect = objectName() == QLatin1String("frmCWIncome");
    DataSet work;
    // A code typed finds its item as a name does.
    if (LookupExpense(field.name(), field.asString(), QString(), work))
        copyIntoLine(work, {"ExpenseNo", "ExpenseCode", "ExpenseName"});
}

// Does nothing when work is closed or empty, so a cancelled pick leaves the line as it was.
void TfrmRootOrderBill::copyIntoLine(const DataSet& work, const QStringList& columns)
{
    if (!work.active() || work.isEmpty())
        return;
    // Filled from the record found, not typed: no column looks it up again.
    DetachedChanges off(*dtsDetail, columns);
    dtsDetail->edit();
    for (const QString& name : columns)
        if (dtsDetail->findField(name))
            dtsDetail->setValue(name, work.value(name));
}

void TfrmRootOrderBill::SelectTransferAccount(Field& field)
{
    // Which side is being set follows the column that changed.
    const bool toAccount = field.name().compare(QLatin1String("InRePayName"), Qt::CaseInsensitive) == 0;
    const QString side = toAccount ? QStringLiteral("In") : QStringLiteral("Out");
    const QString other = toAccount ? QStringLiteral("OutRePayName") : QStringLiteral("InRePayName");
    DataSet work;
    const bool chosen = LookupRePay("AccSubjectName", QString(), QString(), work) && !work.isEmpty();
    // Both account names are detached, so these writes do not reopen the picker.
    DetachedChanges off(*dtsDetail, {"OutRePayName", "InRePayName"});
    dtsDetail->edit();
    const auto setSide = [this, &side](const QVariant& type, const QVariant& name) {
        if (dtsDetail->findField(side + "RePayType"))
            dtsDetail->setValue(side + "RePayType", type);
        dtsDetail->setValue(side + "RePayName", name);
    };
    const QString chosenName = chosen ? work.value("AccSubjectName").toString() : QString();
    // No choice clears this side: its type becomes null and its name "". The same account as the
    // other side is also cleared, after a message.
    if (!chosen) {
        setSide(QVariant(), QString(""));
    } else if (dtsDetail->findField(other) && dtsDetail->value(other).toString() == chosenName) {
        setSide(QVariant(), QString(""));
        ShowInfoMsg(tx("转出帐户与转入帐户不能相同！", "The sending account cannot be the same with receiving account!"));
    } else {
        setSide(work.value("AccSubjectNo"), chosenName);
    }
}

// ---- grid ------------------------------------------------------------------------------

bool TfrmRootOrderBill::columnEditable(const QString& field) const
{
    const int c = dbgDetail->findColumn(field);
    return c >= 0 && dtsDetail->findField(field) && !dbgDetail->column(c).readOnly;
}

void TfrmRootOrderBill::initDbGrid(DBGrid* Grid, const QString& DataNo)
{
    // Frozen columns are reset before the base lays out the grid.
    Grid->setFrozenCols(0);
    TfrmRootOrder::initDbGrid(Grid, DataNo);
    if (Grid != dbgDetail)
        return;
    const bool goodsEditable = columnEditable(QStringLiteral("GoodsCode"));
    const auto button = [this](const char* field, bool when) {
        const int c = dbgDetail->findColumn(QString::fromLatin1(field));
        if (c >= 0 && when)
            dbgDetail->column(c).kind = DBGrid::ColumnKind::Ellipsis;
    };
    button("GoodsCode", goodsEditable);
    button("Unit", columnEditable(QStringLiteral("Unit")));
    // The store button follows whether goods can be entered, not the store column's own read-only
    // flag.
    button("StoreName", goodsEditable && dtsDetail->findField(QStringLiteral("StoreName")));
    button("ExpenseName", columnEditable(QStringLiteral("ExpenseName")));
    button("OutRePayName", columnEditable(QStringLiteral("OutRePayName")));
    button("InRePayName", columnEditable(QStringLiteral("InRePayName")));
    // Two columns are frozen only when the grid has more than two.
    if (dbgDetail->columnCount() > 2)
        dbgDetail->setFrozenCols(2);
    dbgDetail->applyColumns();
}

void TfrmRootOrderBill::dbgDetailEditButtonClick(const QString& field)
{
    // Clearing the cell runs its change handler: a picker for goods, store, expense and accounts,
    // and UnitChange for Unit.
    if (dbgDetail->isReadOnly() || !dtsDetail->active())
        return;
    for (const char* name : {"GoodsCode", "Unit", "StoreName", "ExpenseName", "OutRePayName", "InRePayName"})
        if (field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0 && dtsDetail->findField(field)) {
            // Clearing the cell starts its handler, and so the picker.
            dtsDetail->edit();
            dtsDetail->setValue(field, QVariant());
        }
}

// Double-click clears the same columns as the edit button, but only where the column is editable;
// StoreName needs GoodsCode to be editable instead.
void TfrmRootOrderBill::dbgDetailDblClick(const QString& field)
{
    if (dbgDetail->isReadOnly() || !dtsDetail->active())
        return;
    const auto is = [&field](const char* n) { return field.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    bool opens = false;
    if (is("GoodsCode") || is("Unit") || is("ExpenseName") || is("OutRePayName") || is("InRePayName"))
        opens = columnEditable(field);
    else if (is("StoreName"))
        opens = columnEditable(QStringLiteral("GoodsCode")) && dtsDetail->findField(field);
    if (!opens)
        return;
    dtsDetail->edit();
    dtsDetail->setValue(field, QVariant());
}

void TfrmRootOrderBill::dbgDetailExit()
{
    // Posts a line still in edit when focus leaves the grid.
    if (dtsDetail->active() && dtsDetail->isEditing())
        dtsDetail->post();
}

// ---- settlement boxes, new and edit ---------------------------------------------------

void TfrmRootOrderBill::enableNamed(const QStringList& names, bool on)
{
    for (const QString& n : names)
        if (auto* w = findChild<QWidget*>(n))
            w->setEnabled(on);
}

// The prepayment edit is always emptied; the header value is cleared only while a document is
// being entered.
void TfrmRootOrderBill::emptyPrepayment()
{
    auto* edit = findChild<QLineEdit*>(QStringLiteral("suidbPreAmount"));
    if (!edit)
        return;
    edit->clear();
    if (DataLink* link = DataLink::of(edit); link && dtsMain->active() && bSave->isEnabled())
        setMasterIfPresent(link->fieldName(), QVariant());
}

// box is 1 to 3 and indexes settleBoxes at box - 1.
void TfrmRootOrderBill::settleBoxClicked(int box)
{
    QCheckBox* b = settleBoxes()[size_t(box - 1)];
    if (!b)
        return;
    const bool ticked = b->isChecked();
    // Without the right, the tick is reversed with signals blocked, so nothing reacts to the
    // reversal.
    if (!CheckRight(Ctx.CurUserNo, strModuleNo, SettleBoxRight(box))) {
        ShowInfoMsg(tx(kNoRight, "You are not authorized to use this function!"));
        const QSignalBlocker quiet(b);
        b->setChecked(!ticked);
        return;
    }
    // SettleBoxClicked decides which boxes untick, whether the prepayment and account controls
    // enable, and the settle type written.
    const SettleClick c = SettleBoxClicked(box, ticked);
    for (const QString& name : c.untick)
        if (auto* other = findChild<QCheckBox*>(name)) {
            const QSignalBlocker quiet(other);
            other->setChecked(false);
        }
    if (c.prepay) {
        enableNamed({"lblPreAmount", "suidbPreAmount"}, *c.prepay);
        emptyPrepayment();
    }
    if (c.account)
        enableNamed({"lblRePayType", "suidbRePayType", "btSelectRePay"}, *c.account);
    // Controls are updated even when the header is closed or lacks SettleTypeFlag; the header is
    // written only when it is open and has it.
    if (!dtsMain->active() || !dtsMain->findField(QStringLiteral("SettleTypeFlag")))
        return;
    if (c.clearAccount) {
        setMasterIfPresent(QStringLiteral("RePayType"), QVariant());
        setMasterIfPresent(QStringLiteral("RePayName"), QVariant());
    }
    setMasterIfPresent(QStringLiteral("SettleTypeFlag"), c.settleType);
}

// Boxes are looked up once, only after grbSelectType exists; until then every slot reads null and
// the lookup is tried again. QPointer makes a deleted box read null.
const std::array<QPointer<QCheckBox>, 3>& TfrmRootOrderBill::settleBoxes()
{
    if (!m_settleBoxesFound && findChild<QWidget*>(QStringLiteral("grbSelectType"))) {
        m_settleBoxesFound = true;
        for (int box = 1; box <= 3; ++box)
            m_settleBoxes[size_t(box - 1)] = findChild<QCheckBox*>(SettleBoxName(box));
    }
    return m_settleBoxes;
}

void TfrmRootOrderBill::SettleTypeChange(Field& field)
{
    // Ticks only the box matching the type, with signals blocked: type 2 ticks the second box, and
    // 0 (a new header) leaves all three unticked.
    const int type = field.asInteger();
    for (int box = 1; box <= 3; ++box)
        if (QCheckBox* b = settleBoxes()[size_t(box - 1)]) {
            const QSignalBlocker quiet(b);
            b->setChecked(type == box);
        }
}

void TfrmRootOrderBill::CollateMoneyClick()
{
    auto* box = findChild<QCheckBox*>(QStringLiteral("chkCollateMoney"));
    // m_collateBack stops the reversal below, which emits toggled again, from re-entering.
    if (!box || m_collateBack)
        return;
    const bool ticked = box->isChecked();
    const bool entering = bSave->isEnabled();
    // The right is checked only while a document is being entered; viewing a stored document just
    // follows the tick.
    if (entering && !CheckRight(Ctx.CurUserNo, strModuleNo, QStringLiteral("bCollate"))) {
        ShowInfoMsg(tx(kNoRight, "You are not authorized to use this function!"));
        m_collateBack = true;
        box->setChecked(!ticked);
        m_collateBack = false;
        return;
    }
    enableNamed({"lblRePayType", "suidbRePayType", "btSelectRePay"}, ticked);
    // The tick shown for a stored document changes nothing in it.
    if (!entering || !dtsMain->active() || !dtsMain->findField(QStringLiteral("CollateType")))
        return;
    // Unticking collate clears the account from the header as well.
    if (!ticked) {
        setMasterIfPresent(QStringLiteral("RePayType"), QVariant());
        setMasterIfPresent(QStringLiteral("RePayName"), QVariant());
    }
    setMasterIfPresent(QStringLiteral("CollateType"), ticked ? 1 : 0);
}

void TfrmRootOrderBill::bindSettlementBoxes()
{
    if (m_boxesBound)
        return;
    m_boxesBound = true;
    // Settle boxes react to clicked (clerk clicks only), while collate reacts to toggled, which
    // programmatic changes also emit.
    for (int box = 1; box <= 3; ++box)
        if (QCheckBox* b = settleBoxes()[size_t(box - 1)])
            connect(b, &QCheckBox::clicked, this, [this, box] { GuardedAction([this, box] { settleBoxClicked(box); }); });
    if (auto* c = findChild<QCheckBox*>(QStringLiteral("chkCollateMoney")))
        connect(c, &QCheckBox::toggled, this, [this] { Guarded([this] { CollateMoneyClick(); }); });
}

void TfrmRootOrderBill::IniForm()
{
    // Tagged controls are bound before the base initialisation runs.
    bindTaggedComponents();
    TfrmRootOrder::IniForm();
    // Without the view right, the settlement boxes are neither bound nor disabled.
    if (OpNoViewRight)
        return;
    bindSettlementBoxes();
    // The settlement and collate boxes stay disabled until new or edit enables them.
    enableNamed({"grbSelectType", "chkCollateMoney"}, false);
}

void TfrmRootOrderBill::bAddExecute()
{
    // The serial counter is reset before the base adds the new document.
    intSeria = 0;
    TfrmRootOrder::bAddExecute();
    if (!dtsMain->active())
        return;
    dtsMain->edit();
    // The number it may take and the server's day in one round trip.
    std::vector<Connection::Query> asked{ServerTimeQuery()};
    if (!strJBBillName.isEmpty())
        asked.push_back(BillNoPreview(strJBBillName));
    std::vector<DbResult> answers = Db().selectTogether(asked);
    if (!strJBBillName.isEmpty()) {
        QString preview;
        PreviewedBillNo(answers[1], preview);
        // On an empty preview an error is shown and OrderNo is left as the base set it.
        if (preview.isEmpty())
            ShowErrorMsg(tx("取单号失败！", "Fetch bill number failed! Please make sure whether the network connection "
                                            "is normal."));
        else
            setMasterIfPresent(QStringLiteral("OrderNo"), preview);
    }
    // The date comes from the server's clock, truncated to midnight, so a new document opened on 5
    // March at 14:20 server time is dated 5 March 00:00.
    answers[0].next();
    const QDateTime today(answers[0].value(0).toDateTime().date(), QTime(0, 0));
    setMasterIfPresent(QStringLiteral("OrderDate"), today);
    // An order's expected receipt or delivery starts at its own day.
    setMasterIfPresent(QStringLiteral("DeliveryDate"), today);
    setMasterIfPresent(QStringLiteral("Operator"), Ctx.CurUserName);
    // The boxes are enabled only after the new header's fields are set.
    enableNamed({"grbSelectType", "chkCollateMoney"}, true);
}

void TfrmRootOrderBill::bEditExecute()
{
    TfrmRootOrder::bEditExecute();
    // Editing enables the settlement and collate boxes after the base puts the document in edit.
    enableNamed({"grbSelectType", "chkCollateMoney"}, true);
}

/*
 * Master-data lookups: each routine looks for exactly one record of its table that has the given
 * value in a named column, under the caller's condition plus the table's stop condition, and opens
 * the table's picker window when there is no such single record. The result, the found or picked
 * record or an empty set, stays open in the caller's dataset. A Kind row fixes the table, stop
 * condition, picker window and read-only marking, and a macro turns each row into a public routine
 * with one field name. made creates a window by its registered name and checks its class before
 * handing it over.
 */
#include "core/windows/Lookups.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/windows/Select.h"
#include "core/windows/TypeBase.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include <memory>
#include <stdexcept>

namespace {

// The stop condition refers to the table through alias a, as the direct query names it.
struct Kind {
    const char* table;
    const char* stop; // the stop condition appended to the caller's
    const char* picker;
    bool readOnly;
};

// The window registered as name, which must be a T.
template <class T>
std::unique_ptr<T> made(const char* name)
{
    std::unique_ptr<QWidget> w(WindowCatalogue::createRequired(QString::fromLatin1(name)));
    T* t = qobject_cast<T*>(w.get());
    // On a wrong class the window is still owned by w, so it is freed when the exception leaves.
    if (!t)
        throw std::logic_error(std::string(name) + " is not a " + T::staticMetaObject.className());
    // Ownership moves to the typed pointer only after the check, so the window is owned exactly
    // once.
    w.release();
    return std::unique_ptr<T>(t);
}

bool lookup(const Kind& k, const QStringList& FieldNames, const QString& FieldValue, const QString& Where, DataSet& ds,
            const QString& more = {})
{
    // Table and column names go through CheckIdent before being pasted into SQL; the value itself
    // is a bound parameter.
    const QString table = CheckIdent(QString::fromLatin1(k.table));
    const QString value = FieldValue.trimmed();
    // An empty Where gives " 1=1 " plus the stop condition; Where "x=1" gives "(x=1)" plus the
    // stop condition, then any extra condition.
    const QString w = (Where.trimmed().isEmpty() ? QStringLiteral(" 1=1 ") : QLatin1Char('(') + Where + QLatin1Char(')'))
                      + QString::fromUtf8(k.stop) + more;
    // An empty value is never matched; several matches are chosen from.
    if (!value.isEmpty())
        for (const QString& name : FieldNames) {
            // Each field name is tried in turn; no match, or several, moves on to the next name
            // and finally to the picker.
            ds.open(QStringLiteral("SELECT * FROM %1 a WHERE %2 AND %3 = ?").arg(table, w, CheckIdent(name)), {value});
            if (ds.recordCount() == 1)
                return true;
        }
    std::unique_ptr<TfrmSelect> picker = made<TfrmSelect>(k.picker);
    // The trimmed value presets both the code search and the name search of the picker.
    picker->strCodeFieldValue = value;
    picker->strNameFieldValue = value;
    picker->strWhereSelect = w;
    picker->exec();
    const bool chosen = picker->blnSelect;
    picker->strWhereSelect.clear();
    ds.close();
    // The chosen record is read again by the picker's key column alone, without the caller's or
    // the stop condition.
    if (chosen)
        ds.open(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, CheckIdent(picker->strTableKey)),
                {picker->returnKeyValue});
    else
        ds.open(QStringLiteral("SELECT * FROM %1 WHERE 1=2").arg(table));
    // Store and card results get read-only fields here; a direct match returns earlier and is not
    // marked.
    if (k.readOnly)
        for (int i = 0; i < ds.fieldCount(); ++i)
            ds.field(i).setReadOnly(true);
    return chosen;
}

// The routines: table, stop condition, picker, read-only.
const Kind kEmployee{"JBEmployee", " AND coalesce(a.StopFlag,0)=0", "frmSelectEmployee", false};
const Kind kCounterman{"JBEmployee", " AND coalesce(a.StopFlag,0)=0 AND coalesce(a.CountermanFlag,0)=1",
                       "frmSelectEmployee", false};
const Kind kSupplier{"JBSupplier", " AND coalesce(a.StopFlag,0)=0", "frmSelectSupplier", false};
const Kind kClient{"JBClient", " AND coalesce(a.StopFlag,0)=0", "frmSelectClient", false};
const Kind kExpense{"JBExpense", "", "frmSelectExpense", false};
const Kind kRePay{"JBAccountDetail", "", "frmSelectRePay", false};
const Kind kStore{"JBStore", " AND coalesce(a.StopFlag,0)=0", "frmSelectStore", true};
const Kind kGoods{"JBGoods", " AND coalesce(a.StopFlag,0)=0", "frmSelectGoodsOne", false};
const Kind kCards{"QTCards", " AND coalesce(a.StopFlag,0)=0", "frmSelectCards", true};
const Kind kQTShop{"QTShop", "", "frmSelectQTShop", false};
const Kind kCashier{"QTCashier", "", "frmSelectCashier", false};
const Kind kShopTem{"QTShopTem", "", "frmSelectShopTem", false};

} // namespace

// Each routine passes its single field name as a one-item list.
#define HV_LOOKUP(Name, kind)                                                                            \
    bool Name(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet) \
    {                                                                                                    \
        return lookup(kind, {FieldName}, FieldValue, Where, DataSet);                                    \
    }
HV_LOOKUP(LookupEmployee, kEmployee)
HV_LOOKUP(LookupCounterman, kCounterman)
HV_LOOKUP(LookupSupplier, kSupplier)
HV_LOOKUP(LookupExpense, kExpense)
HV_LOOKUP(LookupRePay, kRePay)
HV_LOOKUP(LookupStore, kStore)
HV_LOOKUP(LookupGoods, kGoods)
HV_LOOKUP(LookupCards, kCards)
HV_LOOKUP(LookupQTShop, kQTShop)
HV_LOOKUP(LookupCashier, kCashier)
HV_LOOKUP(LookupShopTem, kShopTem)
#undef HV_LOOKUP

bool LookupClient(const QString& FieldName, const QString& FieldValue, const QString& Where, DataSet& DataSet)
{
    // Only the clients the operator may see, in the list and in the picker.
    const QString visible = Ctx.ClientRightWhere.trimmed().isEmpty()
                                ? QString()
                                : QStringLiteral(" AND (") + Ctx.ClientRightWhere + QLatin1Char(')');
    // The client visibility condition follows the stop condition, so it limits both the direct
    // match and the picker.
    return lookup(kClient, {FieldName}, FieldValue, Where, DataSet, visible);
}

bool LookupGoods(const QStringList& FieldNames, const QString& FieldValue, const QString& Where, DataSet& DataSet)
{
    // The field names are tried in the order given, and the first single match wins.
    return lookup(kGoods, FieldNames, FieldValue, Where, DataSet);
}

void LookupDepartment(DataSet& DataSet)
{
    // No owner: the tree works as a picker.
    std::unique_ptr<TfrmTypeBase> tree = made<TfrmTypeBase>("frmDepartMent");
    tree->exec();
    // Opens the dataset only on a pick; on a cancel it is left as it was.
    if (!tree->strReturnTypeNo.isEmpty())
        DataSet.open(QStringLiteral("SELECT * FROM JBDepartMent WHERE DepartmentNo = ?"), {tree->strReturnTypeNo});
}

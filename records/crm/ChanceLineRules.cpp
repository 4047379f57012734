/*
 * Recomputes a sale chance goods line after one of its typed numbers changes. Amounts follow
 * quantity times price, and prices follow amount over quantity. The quotation difference is then
 * refreshed from the two amounts, and any other field leaves the line untouched.
 */
#include "records/crm/ChanceLineRules.h"
#include "platform/dataset/DataSet.h"

namespace {
double num(DataSet& d, const char* f) { return d.fieldByName(QString::fromLatin1(f)).asFloat(); }
void put(DataSet& d, const char* f, double v) { d.setValue(QString::fromLatin1(f), v); }
} // namespace

void ChanceLineChange(DataSet& L, const QString& Changed)
{
    const double qty = num(L, "Quantity");
    auto is = [&](const char* f) { return Changed.compare(QLatin1String(f), Qt::CaseInsensitive) == 0; };
    if (is("Quantity")) {
        put(L, "CAmount", qty * num(L, "CPrice"));
        put(L, "WeAmount", qty * num(L, "WePrice"));
        put(L, "ClientAmount", qty * num(L, "ClientPrice"));
    } else if (is("WePrice")) {
        put(L, "WeAmount", qty * num(L, "WePrice"));
    } else if (is("ClientPrice")) {
        put(L, "ClientAmount", qty * num(L, "ClientPrice"));
    } else if (is("WeAmount")) {
        // With quantity 0 the typed amount stands and the price keeps its old value; with WeAmount
        // 50 at Quantity 4, WePrice becomes 12.5.
        if (qty != 0)
            put(L, "WePrice", num(L, "WeAmount") / qty);
    } else if (is("ClientAmount")) {
        if (qty != 0)
            put(L, "ClientPrice", num(L, "ClientAmount") / qty);
    } else {
        return;
    }
    put(L, "DiffAmount", num(L, "WeAmount") - num(L, "ClientAmount"));
}

/*
 * Keeps a document line's figures consistent: handlers attached to column changes recompute the
 * dependent columns from the one the operator edited. Columns are found by name through col and
 * cached until the lines' field list changes. has and set skip columns a layout lacks, so one set
 * of rules serves lines of any layout. Each handler switches the arithmetic handlers off while it
 * writes. RememberLine then keeps the line, so a later refused edit can put its column back. Unit
 * conversions and reference prices read the goods row from JBGoods.
 */
#include "core/documents/LineArithmetic.h"
#include "core/data/BusinessHelpers.h"
#include "core/documents/LinePrices.h"
#include "core/documents/OrderBillRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"

namespace {

// Editing any of these runs AmountFieldChange. The tax pair runs TaxFieldChange, which recomputes
// from the net amount instead of from the price.
const QStringList kAmountFields{"Quantity", "OrigPrice", "UnitQuantity", "UnitPrice", "Price",
                                "Discount", "BuyAmount", "SaleAmount", "Amount"};
const QStringList kTaxFields{"TaxRate", "TaxAmount"};
const QStringList kCollateFields{"NowCollated", "Adjust"};

// Unit names and factors of a goods, with the reference prices per small and
// big unit; nullopt when the goods has no row.
struct GoodsUnits {
    QVariant base, small, big;
    double smallQty = 0, bigQty = 0;
    double smallBuy = 0, smallSale = 0, bigBuy = 0, bigSale = 0;
};

// Reads the goods row again on each call; nothing is cached between lines or edits.
std::optional<GoodsUnits> ReadGoodsUnits(const QString& goodsNo)
{
    DbResult r = Db().select("SELECT BaseUnit, SmallUnit, BigUnit, SmallUnitQty, BigUnitQty, SUBRefPRice, "
                             "SUSRefPrice, BUBRefPRice, BUSRefPrice FROM JBGoods WHERE GoodsNo = ?",
                             {goodsNo});
    if (!r.next())
        return std::nullopt;
    GoodsUnits g;
    g.base = r.value(0);
    g.small = r.value(1);
    g.big = r.value(2);
    g.smallQty = r.value(3).toDouble();
    g.bigQty = r.value(4).toDouble();
    g.smallBuy = r.value(5).toDouble();
    g.smallSale = r.value(6).toDouble();
    g.bigBuy = r.value(7).toDouble();
    g.bigSale = r.value(8).toDouble();
    return g;
}

} // namespace

// Matches exact module names. Every other window is Other, and SetLinePrice prices it only through
// its own frmCKMove branch.
LineSide LineSideOf(const QString& moduleNo)
{
    static const QStringList purchase{"frmBuyOrder", "frmBuyReturnOrder", "frmCKJHOrder"};
    static const QStringList sales{"frmSaleOrder", "frmSaleReturnOrder", "frmCKXSOrder"};
    if (purchase.contains(moduleNo))
        return LineSide::Purchase;
    if (sales.contains(moduleNo))
        return LineSide::Sales;
    return LineSide::Other;
}

QString NumberText(double v) { return QString::number(v, 'g', 15); }

// The unit quantity as its column keeps it (4 places), not the quotient's
// every digit.
QString MixUnitText(double unitQuantity, const QString& unit) { return NumberText(RoundHalfAway(unitQuantity, 4)) + unit; }

void SetDrawnQuantity(DataSet& line, double quantity)
{
    const QVariant rate = line.findField(QStringLiteral("UnitRate")) ? line.value(QStringLiteral("UnitRate")) : QVariant();
    // With no UnitRate column, or a null one, the rate is 1. Example: quantity 3, UnitRate 12 and
    // Unit "box" give UnitQuantity 36 and MixUnit "36box".
    const double unitQty = RoundHalfAway(quantity * (rate.isNull() ? 1.0 : rate.toDouble()), 4);
    line.setValue(QStringLiteral("Quantity"), quantity);
    if (line.findField(QStringLiteral("UnitQuantity")))
        line.setValue(QStringLiteral("UnitQuantity"), unitQty);
    if (line.findField(QStringLiteral("MixUnit")))
        line.setValue(QStringLiteral("MixUnit"), MixUnitText(unitQty, line.value(QStringLiteral("Unit")).toString()));
}

LineArithmetic::LineArithmetic(DataSet& lines, QString moduleNo)
    : m_ds(lines), m_module(std::move(moduleNo)), m_side(LineSideOf(m_module))
{
}

const QStringList& LineArithmetic::AmountFields() { return kAmountFields; }

const QStringList& LineArithmetic::ArithmeticFields()
{
    static const QStringList all{"Quantity", "UnitQuantity", "UnitPrice", "OrigPrice", "Price", "Discount",
                                 "TaxRate", "TaxAmount", "BuyAmount", "SaleAmount", "Amount"};
    return all;
}

void LineArithmetic::attach(const QString& name, void (LineArithmetic::*handler)(Field&))
{
    // A column the lines lack gets no handler. The lambda captures this, so the object must
    // outlive the handlers it attaches.
    if (Field* f = m_ds.findField(name))
        f->setOnChange([this, handler](Field& changed) { (this->*handler)(changed); });
}

void LineArithmetic::BindAmountEvents()
{
    for (const QString& n : kAmountFields)
        attach(n, &LineArithmetic::AmountFieldChange);
    for (const QString& n : kTaxFields)
        attach(n, &LineArithmetic::TaxFieldChange);
}

void LineArithmetic::BindCollateEvents()
{
    for (const QString& n : kCollateFields)
        attach(n, &LineArithmetic::CollateFieldChange);
}

Field* LineArithmetic::col(Col c) const
{
    // The stamp changes when the field list is replaced, so the lookups by name run once per
    // layout. The caches are mutable so the const readers can refresh them.
    if (m_colsStamp != m_ds.fieldsStamp()) {
        static const QString names[ColCount] = {
            QStringLiteral("Quantity"),   QStringLiteral("UnitQuantity"), QStringLiteral("UnitPrice"),
            QStringLiteral("OrigPrice"),  QStringLiteral("Price"),        QStringLiteral("Discount"),
            QStringLiteral("TaxRate"),    QStringLiteral("TaxAmount"),    QStringLiteral("BuyAmount"),
            QStringLiteral("SaleAmount"), QStringLiteral("Amount"),       QStringLiteral("CKAmount"),
            QStringLiteral("CKPrice"),    QStringLiteral("Unit"),         QStringLiteral("UnitRate"),
            QStringLiteral("MixUnit"),    QStringLiteral("GoodsNo"),      QStringLiteral("BigUnitQty"),
            QStringLiteral("RealQuantity"), QStringLiteral("LastPrice"),  QStringLiteral("NowCollated"),
            QStringLiteral("Adjust")};
        m_arithmetic.clear();
        for (int i = 0; i < ColCount; ++i) {
            m_cols[size_t(i)] = m_ds.findField(names[i]);
            // The enum puts the arithmetic columns first, so i <= Amount selects exactly those.
            // m_arithmetic keeps the ones the lines have, for RememberLine.
            if (i <= Amount && m_cols[size_t(i)])
                m_arithmetic.push_back(Col(i));
        }
        m_colsStamp = m_ds.fieldsStamp();
    }
    return m_cols[size_t(c)];
}

double LineArithmetic::num(Col c) const
{
    Field* f = col(c);
    return f ? f->asFloat() : 0.0;
}

void LineArithmetic::set(Col c, const QVariant& v)
{
    if (Field* f = col(c))
        f->setValue(v);
}

// A line without a unit rate counts in base units.
double LineArithmetic::unitRate() const
{
    const double r = num(UnitRate);
    // An unset or null rate reads as 0, which would divide by zero in the price and quantity
    // conversions.
    return r == 0 ? 1.0 : r;
}

// An empty line unit never matches, so a cancelled chooser keeps the figures.
bool LineArithmetic::sameUnit(const QString& lineUnit, const QVariant& goodsUnit) const
{
    return !lineUnit.isEmpty() && lineUnit == goodsUnit.toString();
}

DetachedChanges LineArithmetic::detachArithmetic()
{
    // For the object's lifetime these columns' handlers are off, so a handler's own writes start
    // no further handlers.
    return DetachedChanges(m_ds, {col(Quantity), col(UnitQuantity), col(UnitPrice), col(OrigPrice), col(Price),
                                  col(Discount), col(TaxRate), col(TaxAmount), col(BuyAmount), col(SaleAmount),
                                  col(Amount)});
}

void LineArithmetic::RememberLine()
{
    // The bookmark ties the snapshot to this row; refuse restores only while the cursor is still
    // on it.
    m_rememberedRow = m_ds.bookmark();
    // Refreshes the cache so m_arithmetic matches the current field list before it is walked.
    col(Quantity); // the columns of the lines as they are now
    // Columns the lines lack stay unmarked and are never restored.
    m_wasRemembered.fill(false);
    for (const Col c : m_arithmetic) {
        m_wasRemembered[size_t(c)] = true;
        m_remembered[size_t(c)] = m_cols[size_t(c)]->value();
    }
}

// The column is put back only under its name as written here.
void LineArithmetic::refuse(const QString& name, const QString& message)
{
    ShowErrorMsg(message);
    // ArithmeticFields lists the columns in Col order, so the index found is the column's Col. A
    // name outside the list gives -1 and nothing is restored.
    const qsizetype i = ArithmeticFields().indexOf(name);
    if (m_rememberedRow == m_ds.bookmark() && i >= 0 && m_wasRemembered[size_t(i)])
        set(Col(i), m_remembered[size_t(i)]);
}

void LineArithmetic::netStep()
{
    const double q = num(Quantity), price = num(Price), rate = num(TaxRate) / 100;
    // Runs for each of BuyAmount and SaleAmount the lines have. A line with neither gets no tax or
    // total. Example: quantity 3, price 10 and TaxRate 13 give net 30, TaxAmount 3.9 and Amount
    // 33.9.
    for (const Col n : {BuyAmount, SaleAmount}) {
        if (!has(n))
            continue;
        const double net = q * price;
        set(n, net);
        set(TaxAmount, net * rate);
        set(Amount, net * (rate + 1));
    }
}

void LineArithmetic::costAmount()
{
    // The cost amount follows the quantity only on lines that have both cost columns.
    if (has(CKAmount) && has(CKPrice))
        set(CKAmount, num(Quantity) * num(CKPrice));
}

void LineArithmetic::discountFromPrice()
{
    // Price 40 on a list price of 50 gives 80. With no list price the line counts as undiscounted,
    // 100.
    const double orig = num(OrigPrice);
    set(Discount, orig != 0 ? num(Price) / orig * 100 : 100.0);
}

void LineArithmetic::unitsFromQuantity()
{
    const auto g = ReadGoodsUnits(m_ds.fieldByName("GoodsNo").asString());
    // Without a goods row, or when the unit matches none of the goods' units, the unit figures
    // stay as they were.
    if (!g)
        return;
    const QString unit = m_ds.fieldByName("Unit").asString();
    const double q = num(Quantity);
    double rate, unitQty;
    if (sameUnit(unit, g->base)) {
        rate = 1;
        unitQty = q;
    } else if (sameUnit(unit, g->small)) {
        // Quantity 3 with smallQty 12 gives UnitRate 12 and UnitQuantity 36.
        rate = g->smallQty;
        unitQty = g->smallQty * q;
    } else if (sameUnit(unit, g->big) && num(BigUnitQty) != 0 && g->bigQty != 0) {
        // Quantity 48 with bigQty 24 gives UnitRate 1/24 and UnitQuantity 2. This branch applies
        // only when both the line's BigUnitQty and the goods' bigQty are nonzero.
        rate = 1 / g->bigQty;
        unitQty = q / g->bigQty;
    } else {
        return;
    }
    set(UnitRate, rate);
    set(MixUnit, MixUnitText(unitQty, unit));
    set(UnitQuantity, unitQty);
}

bool LineArithmetic::amountStep(const QString& name)
{
    // Names compare without case, so any casing of a column name reaches its branch.
    const auto is = [&name](const char* n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    const QString zeroQuantity = tx("数量不可为0", "Quantity  can not be 0!");
    if (is("Quantity")) {
        // A stocktake may count zero. Every other window refuses zero and puts back the remembered
        // quantity.
        if (num(Quantity) == 0 && m_module != "frmCKCheck") {
            refuse("Quantity", zeroQuantity);
            return false;
        }
        netStep();
        costAmount();
        // Only lines that have a Unit column get unit figures.
        if (has(Unit))
            unitsFromQuantity();
    } else if (is("Price")) {
        // The discount follows the typed price first, then the amounts. The unit price is then the
        // price divided by the unit rate.
        discountFromPrice();
        netStep();
        set(UnitPrice, num(Price) / unitRate());
    } else if (is("UnitQuantity")) {
        // Converts back to the base quantity; on a stocktake that is RealQuantity, the counted
        // figure. Example: 36 at UnitRate 12 gives 3.
        const double uq = num(UnitQuantity);
        set(m_module == "frmCKCheck" ? RealQuantity : Quantity, uq / unitRate());
        if (Field* unit = col(Unit))
            set(MixUnit, MixUnitText(uq, unit->asString()));
        netStep();
        costAmount();
    } else if (is("UnitPrice")) {
        set(Price, num(UnitPrice) * unitRate());
        discountFromPrice();
        netStep();
    } else if (is("Discount")) {
        // A line without a list price is discounted from its price.
        if (has(OrigPrice) && num(OrigPrice) == 0)
            set(OrigPrice, num(Price));
        // When GetGoodsFlag marks the goods as one that takes no discount, the discount is forced
        // back to 100 before the price is recomputed.
        if (num(Discount) != 100 && has(GoodsNo) && GetGoodsFlag(m_ds.fieldByName("GoodsNo").asString(), 2)) {
            ShowInfoMsg(tx("该商品为非折扣商品，不能打折扣！", "the goods can not be discounts !"));
            set(Discount, 100.0);
        }
        const double d = num(Discount);
        // A zero discount would zero the price, so it becomes 100 and the price is left as it is.
        // Otherwise a discount of 80 on a list price of 50 gives price 40.
        if (d != 0)
            set(Price, num(OrigPrice) * (d / 100));
        else
            set(Discount, 100.0);
        netStep();
        set(UnitPrice, num(Price) / unitRate());
    } else if (is("BuyAmount") || is("SaleAmount")) {
        // The typed net amount divides back into a price: 30 over quantity 3 gives 10. The
        // discount is recomputed only against a nonzero list price.
        const double amount = num(is("BuyAmount") ? BuyAmount : SaleAmount), q = num(Quantity), orig = num(OrigPrice), rate = num(TaxRate) / 100;
        // Refused so that the division by quantity never runs with a zero quantity.
        if (q == 0) {
            refuse(name, zeroQuantity);
            return false;
        }
        set(Price, amount / q);
        if (orig != 0)
            set(Discount, num(Price) / orig * 100);
        set(Amount, amount * (1 + rate));
        set(TaxAmount, amount * rate);
        set(UnitPrice, num(Price) / unitRate());
    } else if (is("Amount")) {
        const double rate = num(TaxRate) / 100, q = num(Quantity);
        // A tax rate of -100 or below makes the divisor zero or negative, so it is refused.
        if (1 + rate <= 0) {
            refuse("Amount", tx("税率不能为负数", "Tax rate can not be negative"));
            return false;
        }
        if (q == 0) {
            refuse("Amount", zeroQuantity);
            return false;
        }
        // Turns the taxed total back into net: Amount 113 at TaxRate 13 gives net 100, and the
        // price is that net divided by the quantity.
        const double net = num(Amount) / (1 + rate);
        set(Price, net / q);
        for (const Col n : {BuyAmount, SaleAmount}) {
            if (!has(n))
                continue;
            set(n, net);
            set(TaxAmount, rate * net);
        }
        set(UnitPrice, num(Price) / unitRate());
    }
    return true;
}

void LineArithmetic::maxPriceWarning()
{
    // Only a nonzero maximum is compared, and the warning leaves the price as typed.
    const double max = GetGoodsPrice(QString(), m_ds.fieldByName("GoodsNo").asString(), 8);
    if (max != 0 && num(Price) > max)
        ShowInfoMsg(tx("价格大于最高进价,最高进价为：", "Price greater the highest price,the highest price is: ") +
                    NumberText(max));
}

void LineArithmetic::AmountFieldChange(Field& field)
{
    {
        // The detach is scoped so the handlers are back on before RememberLine. The warning
        // applies only to frmBuyOrder, and only after an accepted edit.
        const DetachedChanges off = detachArithmetic();
        if (amountStep(field.name()) && m_module == "frmBuyOrder")
            maxPriceWarning();
    }
    // Runs after a refusal too, so the snapshot then holds the values put back.
    RememberLine();
}

void LineArithmetic::TaxFieldChange(Field& field)
{
    {
        const DetachedChanges off = detachArithmetic();
        const double rate = num(TaxRate) / 100;
        // A changed rate recomputes the tax and total from the net. A typed tax sets the rate
        // instead: net 100 with tax 13 gives TaxRate 13 and Amount 113. A zero net leaves the rate
        // unchanged.
        const bool rateChanged = field.name().compare("TaxRate", Qt::CaseInsensitive) == 0;
        for (const Col n : {BuyAmount, SaleAmount}) {
            if (!has(n))
                continue;
            const double net = num(n);
            if (rateChanged) {
                set(Amount, (rate + 1) * net);
                set(TaxAmount, rate * net);
            } else if (net != 0) {
                const double tax = num(TaxAmount);
                set(TaxRate, tax / net * 100);
                set(Amount, net + tax);
            }
        }
    }
    RememberLine();
}

void LineArithmetic::CollateFieldChange(Field&)
{
    // Amount is the collated sum plus the adjustment: 80 and 5 give 85. Both collate handlers are
    // off while it writes.
    DetachedChanges off(m_ds, kCollateFields);
    set(Amount, num(NowCollated) + num(Adjust));
}

void LineArithmetic::UnitChange(Field&)
{
    // The Unit handler stays off while the chosen unit is written, so the write does not start
    // UnitChange again.
    DetachedChanges off(m_ds, {"Unit"});
    const auto g = ReadGoodsUnits(m_ds.fieldByName("GoodsNo").asString());
    if (!g)
        return;
    // Units are offered in base, small, big order. A small or big unit is left out unless its
    // factor is positive.
    QStringList units;
    if (!g->base.toString().isEmpty())
        units << g->base.toString();
    if (!g->small.toString().isEmpty() && g->smallQty > 0)
        units << g->small.toString();
    if (!g->big.toString().isEmpty() && g->bigQty > 0)
        units << g->big.toString();
    // With no chooser, or when the choice is cancelled, the line's current unit is converted.
    if (chooseUnit) {
        if (const auto chosen = chooseUnit(units)) {
            // A line in browse state is put into edit before the unit is written.
            if (m_ds.state() == DataSet::State::Browse)
                m_ds.edit();
            set(Unit, *chosen);
        }
    }
    const QString unit = m_ds.fieldByName("Unit").asString();
    // A stocktake line converts what was counted.
    const double q = num(m_module == "frmCKCheck" ? RealQuantity : Quantity);
    double price = num(Price);
    double rate, unitQty;
    // The chosen unit's reference price replaces the line's price only on purchase or sales
    // windows. The base unit keeps the line's price.
    const auto sidePrice = [this, &price](double buy, double sale) {
        if (m_side == LineSide::Purchase)
            price = buy;
        else if (m_side == LineSide::Sales)
            price = sale;
    };
    if (sameUnit(unit, g->base)) {
        rate = 1;
        unitQty = q;
    } else if (sameUnit(unit, g->small)) {
        rate = g->smallQty;
        sidePrice(g->smallBuy, g->smallSale);
        unitQty = q * g->smallQty;
    } else if (sameUnit(unit, g->big) && num(BigUnitQty) != 0 && g->bigQty != 0) {
        rate = 1 / g->bigQty;
        sidePrice(g->bigBuy, g->bigSale);
        unitQty = q / g->bigQty;
    } else {
        return;
    }
    // A unit without a reference price keeps the line's price.
    if (price == 0)
        price = num(Price) / (rate == 0 ? 1 : rate);
    set(UnitRate, rate);
    set(UnitPrice, price);
    set(UnitQuantity, unitQty);
    set(MixUnit, MixUnitText(unitQty, unit));
}

// Purchase windows take the partner's buy price, and sales windows the partner's sale price, as
// both list price and price. frmCKMove takes the goods' sale reference price, and other windows
// set no price.
void LineArithmetic::SetLinePrice(const QString& partnerNo)
{
    const QString goods = m_ds.fieldByName("GoodsNo").asString();
    if (m_side == LineSide::Purchase) {
        const double price = GetBuyPrice(partnerNo, goods);
        set(OrigPrice, price);
        set(Price, price);
        set(LastPrice, GetGoodsPrice(partnerNo, goods, 2));
    } else if (m_side == LineSide::Sales) {
        const double price = GetSalePrice(partnerNo, goods);
        set(OrigPrice, price);
        set(Price, price);
        set(LastPrice, GetGoodsPrice(partnerNo, goods, 5));
    } else if (m_module == "frmCKMove") {
        set(Price, GetSaleRefPrice(goods));
    }
    // UnitPrice then copies Price as it stands, without dividing by the unit rate.
    if (has(Price))
        set(UnitPrice, num(Price));
}

#include "core/documents/OrderBillRules.h"
#include "core/documents/LineArithmetic.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

namespace {

// Distinct goods of a query's first column, with the second column of each;
// every placeholder takes the text.
QList<GoodsMatch> Goods(const QString& sql, const QString& text)
{
    QList<GoodsMatch> out;
    DbResult r = Db().select(sql, QVariantList(sql.count(QLatin1Char('?')), text));
    while (r.next()) {
        const QString no = r.value(0).toString();
        if (std::none_of(out.begin(), out.end(), [&no](const GoodsMatch& m) { return m.goodsNo == no; }))
            out.append({no, r.value(1).toString()});
    }
    return out;
}

void SetIfPresent(DataSet& ds, const QString& name, const QVariant& v)
{
    if (Field* f = ds.findField(name))
        f->setValue(v);
}

const TagLookup kTagLookups[] = {
    {1, "SupplierNo", "SupplierName"}, {2, "ClientNo", "ClientName"},         {3, "StoreNo", "StoreName"},
    {4, "RePayType", "RePayName"},     {5, "DepartmentNo", "DepartmentName"}, {6, "EmployeeNo", "EmployeeName"},
    {7, "OutStoreNo", "OutStoreName"}, {8, "InStoreNo", "InStoreName"},       {60, "EmployeeNo", "EmployeeName"},
};

} // namespace

std::optional<GoodsMatch> FindTypedGoods(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QList<GoodsMatch> byName =
        Goods("SELECT GoodsNo, BarCode FROM JBGoods WHERE StopFlag = 0 AND GoodsName = ? ORDER BY GoodsNo", text);
    const QList<GoodsMatch> byCode =
        Goods("SELECT GoodsNo, BarCode FROM JBGoods WHERE StopFlag = 0 AND GoodsCode = ? ORDER BY GoodsNo", text);
    if (!byName.isEmpty()) {
        // One goods' name that is another goods' code is not taken either way.
        const bool clash = std::any_of(byCode.begin(), byCode.end(),
                                       [&byName](const GoodsMatch& m) { return m.goodsNo != byName.first().goodsNo; });
        if (byName.size() > 1 || clash)
            return std::nullopt;
        return byName.first();
    }
    if (!byCode.isEmpty())
        return byCode.size() == 1 ? std::optional(byCode.first()) : std::nullopt;
    // A barcode is a goods' own or an auxiliary one; both are one step, so a
    // barcode that two goods carry is chosen from.
    QList<GoodsMatch> byBarCode = Goods(
        "SELECT GoodsNo, BarCode FROM JBGoods WHERE StopFlag = 0 AND nullif(BarCode, '') = CAST(? AS citext) "
        "UNION SELECT a.GoodsNo, a.BarCode FROM JBGoodsBarCode a JOIN JBGoods b ON a.GoodsNo = b.GoodsNo "
        "WHERE b.StopFlag = 0 AND a.BarCode = CAST(? AS citext) ORDER BY 1",
        text);
    if (byBarCode.size() == 1)
        return byBarCode.first();
    return std::nullopt;
}

bool CopyGoodsIntoLine(DataSet& lines, const QString& goodsNo, const QString& barCode)
{
    DataSet goods;
    goods.open(QStringLiteral("SELECT * FROM JBGoods WHERE GoodsNo = :goodsNo"), QVariantMap{{"goodsNo", goodsNo}});
    lines.edit();
    if (goods.isEmpty()) {
        lines.setValue("GoodsNo", QVariant());
        lines.setValue("GoodsCode", QVariant());
        for (const char* name : {"GoodsName", "Model", "BaseUnit"})
            lines.setValue(QString::fromLatin1(name), QString(""));
        return false;
    }
    for (const char* name : {"GoodsNo", "GoodsCode", "GoodsName"})
        lines.setValue(QString::fromLatin1(name), goods.value(QString::fromLatin1(name)));
    lines.setValue("BarCode", barCode.isEmpty() ? goods.value("BarCode") : QVariant(barCode));
    for (const char* name : {"Model", "BaseUnit", "SmallUnit", "SmallUnitQty", "BigUnit", "BigUnitQty", "ProduceArea",
                             "ProduceName"})
        lines.setValue(QString::fromLatin1(name), goods.value(QString::fromLatin1(name)));
    SetIfPresent(lines, "CKPrice", goods.value("CostPrice"));
    if (lines.findField("Unit")) {
        const QString base = goods.fieldByName("BaseUnit").asString();
        lines.setValue("Unit", base);
        SetIfPresent(lines, "UnitRate", 1);
        SetIfPresent(lines, "MixUnit", MixUnitText(1, base));
    }
    lines.setValue("UnitQuantity", 1);
    lines.setValue("Quantity", 1);
    SetIfPresent(lines, "Discount", 100);
    return true;
}

const TagLookup* FindTagLookup(int tag)
{
    for (const TagLookup& t : kTagLookups)
        if (t.tag == tag)
            return &t;
    return nullptr;
}

QString SettleBoxName(int box)
{
    static const char* names[] = {"chkSelectStore", "chkSelectPay", "chkSelectPayNStore"};
    return box >= 1 && box <= 3 ? QString::fromLatin1(names[box - 1]) : QString();
}

QString SettleBoxRight(int box)
{
    static const char* rights[] = {"bGoods", "bMoney", "bGoodsNMoney"};
    return box >= 1 && box <= 3 ? QString::fromLatin1(rights[box - 1]) : QString();
}

SettleClick SettleBoxClicked(int box, bool ticked)
{
    SettleClick c;
    if (ticked) {
        for (int other = 1; other <= 3; ++other)
            if (other != box)
                c.untick << SettleBoxName(other);
        c.prepay = box == 2;
        c.account = box != 1;
        c.clearAccount = box == 1;
        c.settleType = box;
        return c;
    }
    // Unticking goods or money unticks "both"; unticking "both" unticks goods.
    c.untick << SettleBoxName(box == 3 ? 1 : 3);
    if (box == 2)
        c.prepay = false;
    if (box != 1) {
        c.account = false;
        c.clearAccount = true;
    }
    return c;
}

double RoundHalfAway(double value, int places)
{
    if (!std::isfinite(value) || value == 0 || places < -300 || places > 300)
        return value;
    // The figure as a decimal: the shortest text that reads back as the
    // same double, which is what was typed. One that already has no more
    // places than asked for is returned as it is, bit for bit, so rounding
    // a stored figure again never moves it.
    char buf[64];
    auto digitsOf = [&buf](double v, std::optional<int> precision) {
        const auto r = precision ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, *precision)
                                 : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        // d.ddde±x: the digits without the point, and the power of ten of
        // the first one.
        const std::string_view text(buf, size_t(r.ptr - buf));
        const size_t e = text.find('e');
        std::string digits(text.substr(0, e));
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        int power = 0;
        std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(), power);
        return std::pair{digits, power};
    };
    const double magnitude = std::fabs(value);
    auto [digits, power] = digitsOf(magnitude, std::nullopt);
    if (int(digits.size()) - 1 - power <= places)
        return value;
    // More places than the column keeps. A double carries 15 decimal digits
    // faithfully; what a product or quotient adds beyond them is binary
    // noise, which must not decide a half (3 x 1.00005 is 3.00015, not
    // 3.00014999...).
    if (digits.size() > 15)
        std::tie(digits, power) = digitsOf(magnitude, 14);
    // Keep the digits down to the last place, then half away from zero.
    const int kept = power + 1 + places;
    if (kept < 0 || (kept == 0 && digits[0] < '5'))
        return 0.0;
    std::string out = digits.substr(0, size_t(std::max(kept, 0)));
    if (size_t(kept) < digits.size() && digits[size_t(kept)] >= '5') {
        int i = int(out.size()) - 1;
        for (; i >= 0 && out[size_t(i)] == '9'; --i)
            out[size_t(i)] = '0';
        if (i >= 0) {
            ++out[size_t(i)];
        } else {
            out.insert(out.begin(), '1');
            ++power;
        }
    }
    if (out.empty() || out.find_first_not_of('0') == std::string::npos)
        return 0.0;
    const std::string text = out + 'e' + std::to_string(power + 1 - int(out.size()));
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return std::copysign(rounded, value);
}

void RoundLineFigures(DataSet& lines, const ColumnRanges::Ranges& columns)
{
    QList<std::pair<int, int>> figures; // field index, places
    for (int i = 0; i < lines.fieldCount(); ++i) {
        const Field& f = lines.field(i);
        if (!f.isNumeric() || IsIntegerType(f.type()))
            continue;
        if (const auto c = columns.constFind(f.name().toLower()); c != columns.constEnd())
            figures.append({i, c->scale});
    }
    if (figures.isEmpty() || !lines.active())
        return;
    DetachedChanges off(lines, lines.fieldNames());
    const DataSet::Bookmark at = lines.bookmark();
    for (lines.first(); !lines.eof(); lines.next()) {
        for (const auto& [index, places] : figures) {
            Field& f = lines.field(index);
            if (f.isNull())
                continue;
            const double rounded = RoundHalfAway(f.asFloat(), places);
            if (rounded != f.asFloat()) {
                lines.edit();
                f.setValue(rounded);
            }
        }
        lines.checkBrowseMode();
    }
    if (at && lines.bookmarkValid(at))
        lines.gotoBookmark(at);
}

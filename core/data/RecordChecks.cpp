/*
 * Checks a master record's current row against the rules for goods and for cards and returns the
 * first broken rule as a refusal; CheckRecordValues picks the check by table name, ignoring case.
 * Columns are found by name through fieldOf, so a record lacking a column is treated as if that
 * value were left empty.
 */
#include "core/data/RecordChecks.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"

namespace {

// A column the record lacks counts as left empty.
const Field* fieldOf(const DataSet& Record, const char* column)
{
    return Record.findField(QString::fromLatin1(column));
}

bool textGiven(const DataSet& Record, const char* column)
{
    const Field* f = fieldOf(Record, column);
    return f && !f->asString().trimmed().isEmpty();
}

// Only a non-null value above 0 counts as given; 0 and negatives count as none.
bool quantityGiven(const DataSet& Record, const char* column)
{
    const Field* f = fieldOf(Record, column);
    return f && !f->isNull() && f->asFloat() > 0;
}

// The goods' figures that are counts or money: none is below 0.
const char* const kGoodsFigures[] = {
    "BRefPrice",    "SRefPrice",    "CostPrice",    "LastBuyPrice", "SUBRefPrice",  "SUSRefPrice",  "BUBRefPrice",
    "BUSRefPrice",  "BPriceLevel1", "BPriceLevel2", "BPriceLevel3", "BPriceLevel4", "SPriceLevel1", "SPriceLevel2",
    "SPriceLevel3", "SPriceLevel4", "MaxBPrice",    "MinSPrice",    "MemberPrice",  "SUMemberPrice", "BMemberPrice",
    "SmallUnitQty", "BigUnitQty",   "MaxStorage",   "MinStorage"};

} // namespace

RecordRefusal CheckGoodsValues(const DataSet& Record, const ColumnCaption& Caption)
{
    if (!textGiven(Record, "GoodsName"))
        return {tx("商品名称不能为空", "The name of the goods can not be empty!"), QStringLiteral("GoodsName")};
    // The unit rules run in order: any small or big unit needs a base unit, then each unit must be
    // given exactly when its quantity is. Example: SmallUnit "box" with SmallUnitQty 0 is refused,
    // and so is SmallUnitQty 12 with no SmallUnit.
    const bool small = textGiven(Record, "SmallUnit"), big = textGiven(Record, "BigUnit");
    if ((small || big) && !textGiven(Record, "BaseUnit"))
        return {tx("大件或小件单位不为空时，请输入基本单位！",
                   "Please input the basic unit when the small unit or packing  unit is not empty!"),
                QStringLiteral("SmallUnit")};
    if (small != quantityGiven(Record, "SmallUnitQty") || big != quantityGiven(Record, "BigUnitQty"))
        return {tx("大件或小件单位应与内装数结合使用，请检查是否有空！", "The unit related data can not be empty!"), {}};
    // Figures are checked in the array's order, so the first negative one is named, by the
    // caller's caption when one is passed, else by its column name; a null or absent figure
    // passes.
    for (const char* column : kGoodsFigures)
        if (const Field* f = fieldOf(Record, column); f && !f->isNull() && f->asFloat() < 0) {
            const QString name = QString::fromLatin1(column);
            return {tx("%1不能为负数！", "%1 can not be negative!").arg(Caption ? Caption(name) : name), name};
        }
    return {};
}

RecordRefusal CheckCardValues(const DataSet& Record)
{
    const Field *begin = fieldOf(Record, "BeginDate"), *send = fieldOf(Record, "SendDate");
    // Refused when SendDate's date is on or after BeginDate's, comparing dates only; a missing or
    // null date skips the rule.
    if (begin && send && !begin->isNull() && !send->isNull() && send->asDateTime().date() >= begin->asDateTime().date())
        return {tx("有效日期不能小于发卡日期！", "The Valid date can not be less than the date of delivering card"),
                QStringLiteral("BeginDate")};
    // A blank Discount passes; any rate given that is 0 or below is refused.
    if (const Field* rate = fieldOf(Record, "Discount"); rate && !rate->asString().trimmed().isEmpty() && rate->asFloat() <= 0)
        return {tx("折扣率必须大于0！", "The Discount(%) must be grater than 0!"), QStringLiteral("Discount")};
    return {};
}

RecordRefusal CheckRecordValues(const QString& Table, const DataSet& Record, const ColumnCaption& Caption)
{
    if (Table.compare(QLatin1String("JBGoods"), Qt::CaseInsensitive) == 0)
        return CheckGoodsValues(Record, Caption);
    if (Table.compare(QLatin1String("QTCards"), Qt::CaseInsensitive) == 0)
        return CheckCardValues(Record);
    return {};
}

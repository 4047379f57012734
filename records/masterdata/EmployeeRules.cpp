/*
 * Reads and writes the current row of a DataSet and checks employee and warehouse records without
 * any window. RecordText and SetRecordValue handle the row. FillEmptyCode asks GetNewCode for a
 * code only when the column is blank. CheckEmployee and CheckStore return the first rule that
 * fails as a Refusal, or an empty Refusal.
 */
#include "records/masterdata/EmployeeRules.h"
#include "core/data/Numbering.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"

QString RecordText(const DataSet& Record, const QString& Column)
{
    return Record.fieldByName(Column).asString().trimmed();
}

void SetRecordValue(DataSet& Record, const QString& Column, const QVariant& Value)
{
    // The row goes into edit only when it is not editing already, so repeated calls stay in the
    // same edit.
    if (!Record.isEditing())
        Record.edit();
    Record.setValue(Column, Value);
}

void FillEmptyCode(DataSet& Record, const QString& Table, const QString& Column, int Length)
{
    // A code of spaces counts as empty and is replaced.
    if (!RecordText(Record, Column).isEmpty())
        return;
    QString code;
    GetNewCode(Table, Column, Length, code);
    SetRecordValue(Record, Column, code);
}

Refusal CheckEmployee(DataSet& Record)
{
    // The code is filled first, so the empty-code refusal below comes only when GetNewCode leaves
    // it blank. The name is checked before the code.
    FillEmptyCode(Record, QStringLiteral("JBEmployee"), QStringLiteral("EmployeeCode"), 3);
    if (RecordText(Record, QStringLiteral("EmployeeName")).isEmpty())
        return {tx("员工姓名不能为空", "The name of employee can not be empty!"), QStringLiteral("EmployeeName")};
    if (RecordText(Record, QStringLiteral("EmployeeCode")).isEmpty())
        return {tx("员工编号不能为空", "The code of employee can not be empty!"), QStringLiteral("EmployeeCode")};
    // Shop and counter are needed only when QTEmployeeFlag is exactly 1; any other value skips
    // both.
    if (Record.fieldByName(QStringLiteral("QTEmployeeFlag")).asInteger() == 1) {
        if (RecordText(Record, QStringLiteral("ShopNo")).isEmpty())
            return {tx("导购员所属店不能为空", "The shop of Shopping guide can not be empty"), QStringLiteral("ShopNo")};
        if (RecordText(Record, QStringLiteral("ShopTemNo")).isEmpty())
            return {tx("导购员所属柜组不能为空", "The shelf  can not be empty"), QStringLiteral("ShopTemNo")};
    }
    return {};
}

Refusal CheckStore(DataSet& Record)
{
    // Same order as for employees: fill the code, then refuse a blank code and then a blank name.
    FillEmptyCode(Record, QStringLiteral("JBStore"), QStringLiteral("StoreCode"), 3);
    if (RecordText(Record, QStringLiteral("StoreCode")).isEmpty())
        return {tx("仓库编号不能为空", "The code can not be  is empty!"), QStringLiteral("StoreCode")};
    if (RecordText(Record, QStringLiteral("StoreName")).isEmpty())
        return {tx("仓库名称不能为空", "The name can not be  is empty!"), QStringLiteral("StoreName")};
    return {};
}

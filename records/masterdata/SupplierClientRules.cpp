/*
 * Defines the column sets of the supplier and client tables, and the rules over them that need no
 * window. CheckPartner and CheckClientLevel return a Refusal that pairs a message with the column
 * to focus; an empty Refusal lets the save go on. PartnerNotCopied builds a copy's left-out list
 * from a column set. SetOpeningBalance makes one parameterised UPDATE on the shared connection.
 */
#include "records/masterdata/SupplierClientRules.h"
#include "core/data/DataModule.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"

// The fields follow PartnerColumns' order: table, key, code, name, category key and name, balance,
// category window, left-out columns, then the two refusals in two languages.
const PartnerColumns kSupplierColumns{
    "JBSupplier", "SupplierNo", "SupplierCode", "SupplierName", "SupplierTypeNo", "SupplierTypeName", "NeedPay",
    "frmSupplierType", "NeedPay AdvanceAmount BuyAmount BuyCount SplusAmount",
    "供应商名称不能为空", "The name of supplier can not be empty",
    "供应商编号不能为空", "The code of supplier can not be empty"};
const PartnerColumns kClientColumns{
    "JBClient", "ClientNo", "ClientCode", "ClientName", "TypeNo", "TypeName", "NeedRecive", "frmClientTpye",
    "NeedRecive AdvanceAmount SaleAmount SaleCount SplusAmount InDate OperatorRight",
    "客户名称不能为空", "The name of client can not be empty",
    "客户编号不能为空", "The code of client can not be empty"};

Refusal CheckPartner(const PartnerColumns& P, DataSet& Record)
{
    const QString code = QString::fromLatin1(P.code), name = QString::fromLatin1(P.name);
    // An empty code is filled with 4 digits before the checks, so the code check fails only when
    // filling left it empty. The name is checked first.
    FillEmptyCode(Record, QString::fromLatin1(P.table), code, 4);
    if (RecordText(Record, name).isEmpty())
        return {tx(P.noName, P.noNameEn), name};
    if (RecordText(Record, code).isEmpty())
        return {tx(P.noCode, P.noCodeEn), code};
    return {};
}

Refusal CheckClientLevel(DataSet& Record)
{
    if (RecordText(Record, QStringLiteral("LevelCode")).isEmpty())
        return {tx("级别编号不能为空", "The level code can not be empty!"), QStringLiteral("LevelCode")};
    if (RecordText(Record, QStringLiteral("LevelName")).isEmpty())
        return {tx("级别名称不能为空", "The level name can not be empty!"), QStringLiteral("LevelName")};
    return {};
}

QStringList PartnerNotCopied(const PartnerColumns& P)
{
    // The blank-separated list is split with empty parts skipped, then five fixed columns are
    // added. For suppliers that makes 10: NeedPay, AdvanceAmount, BuyAmount, BuyCount,
    // SplusAmount, DownLogNo, SupplierTypeNo, SupplierTypeName, EmployeeNo and EmployeeName.
    return QString::fromLatin1(P.notCopied).split(QLatin1Char(' '), Qt::SkipEmptyParts)
           + QStringList{QStringLiteral("DownLogNo"), QString::fromLatin1(P.typeNo), QString::fromLatin1(P.typeName),
                         QStringLiteral("EmployeeNo"), QStringLiteral("EmployeeName")};
}

void SetOpeningBalance(const PartnerColumns& P, const QString& Key, double Opening)
{
    // The table and column names pass CheckIdent; Opening is bound twice, once for each
    // placeholder. Example: PreAmount 100 and balance 340, saved with 150, gives balance 340 +
    // (150 − 100) = 390 and PreAmount 150. A null is treated as 0.
    Db().exec(QStringLiteral("UPDATE %1 SET %2 = coalesce(%2, 0) + (CAST(? AS numeric) - coalesce(PreAmount, 0)), "
                             "PreAmount = CAST(? AS numeric) WHERE %3 = ?")
                  .arg(CheckIdent(QString::fromLatin1(P.table)), CheckIdent(QString::fromLatin1(P.balance)),
                       CheckIdent(QString::fromLatin1(P.key))),
              {Opening, Opening, Key});
}

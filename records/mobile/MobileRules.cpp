/*
 * Reads, checks and writes the mobile settings, which are stored as the single row SetID = 1 of
 * MB_SysSet. LoadMobileSettings fills the six counts and flags. CheckMobileCounts checks the two
 * row counts given as text and stores them only when both pass. SaveMobileSettings inserts or
 * overwrites that row inside a transaction, and reports a failure as a message instead of
 * throwing, unless the session itself was lost.
 */
#include "records/mobile/MobileRules.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"

#include <QRegularExpression>

bool LoadMobileSettings(Connection& Conn, MobileSettings& s)
{
    // With no row, the function returns false and s keeps whatever it held.
    DbResult q = Conn.select(QStringLiteral("SELECT RptLines, AddGoodsCount, Chart3D, ChartMonth, ChartQuantityTotal, "
                                            "ChartBar FROM MB_SysSet WHERE SetID = 1"));
    if (!q.next())
        return false;
    // The pointer order must match the SELECT column order, since the value at index i goes to the
    // pointer at index i.
    int* fields[] = {&s.RptLines, &s.AddGoodsCount, &s.Chart3D, &s.ChartMonth, &s.ChartQuantityTotal, &s.ChartBar};
    for (int i = 0; i < 6; ++i)
        *fields[i] = q.value(i).toInt();
    return true;
}

QString CheckMobileCounts(const QString& RptLines, const QString& AddGoodsCount, MobileSettings& s)
{
    // Leading zeros are allowed, then 1 to 9 digits starting from 1–9, so 0 and negatives are
    // refused and any value fits an int. For example, " 0012 " gives 12, while "0" and "12a" fail.
    static const QRegularExpression whole(QStringLiteral("^0*[1-9][0-9]{0,8}$"));
    if (!whole.match(RptLines.trimmed()).hasMatch())
        return tx("报表显示查询行数必须为大于0的整数！", "The report query rows must be a whole number of at least 1!");
    if (!whole.match(AddGoodsCount.trimmed()).hasMatch())
        return tx("添加商品查询行数必须为大于0的整数！", "The goods query rows must be a whole number of at least 1!");
    // s is changed only after both counts pass, so a refusal leaves it as it was.
    s.RptLines = RptLines.trimmed().toInt();
    s.AddGoodsCount = AddGoodsCount.trimmed().toInt();
    return {};
}

QString SaveMobileSettings(Connection& Conn, const MobileSettings& s)
{
    try {
        Transaction t(Conn);
        // Inserts row 1, or, when SetID 1 already exists, overwrites all six values; this needs a
        // unique constraint on SetID.
        Conn.exec(QStringLiteral(
                      "INSERT INTO MB_SysSet (SetID, RptLines, AddGoodsCount, Chart3D, ChartMonth, ChartQuantityTotal, "
                      "ChartBar) VALUES (1, ?, ?, ?, ?, ?, ?) ON CONFLICT (SetID) DO UPDATE SET "
                      "RptLines = EXCLUDED.RptLines, AddGoodsCount = EXCLUDED.AddGoodsCount, Chart3D = EXCLUDED.Chart3D, "
                      "ChartMonth = EXCLUDED.ChartMonth, ChartQuantityTotal = EXCLUDED.ChartQuantityTotal, "
                      "ChartBar = EXCLUDED.ChartBar"),
                  {s.RptLines, s.AddGoodsCount, s.Chart3D, s.ChartMonth, s.ChartQuantityTotal, s.ChartBar});
        t.commit();
    } catch (const DbError& e) {
        // A lost session is thrown again; any other database error becomes the save message. An
        // empty return means saved.
        RethrowIfSessionLost(e);
        return tx("保存失败", "Save Error!");
    }
    return {};
}

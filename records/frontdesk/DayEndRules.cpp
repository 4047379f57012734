/*
 * Runs the retail day-end and its data check against the connection given. Run wraps run in
 * RetryOnConflict and turns every result, including the internal Stop, into an Outcome value. run
 * takes the waiting groups, draws a note number and a receipt number per group, and hands them to
 * the posting function, all in one transaction. Check only counts rows and never writes. The
 * Progress callbacks are optional and receive fixed, rising milestones.
 */
#include "records/frontdesk/DayEndRules.h"
#include "core/data/ServerRefusals.h"
#include "core/data/Numbering.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/DbResult.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace DayEndRules {

namespace {

void step(const std::function<void(int)>& Progress, int to)
{
    if (Progress)
        Progress(to);
}

QString failed(const QString& reason)
{
    return tx("零售日结失败！失败原因:", "Daily balance failed! Reason:") + reason;
}

// The quantity is printed with four decimals, then trailing zeros and a bare point are removed:
// 12.5 gives "12.5000" and then "12.5", 3 gives "3", and 0 gives "0".
QString quantityText(double q)
{
    return QString::number(q, 'f', 4).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// Thrown inside the run to roll it back with a message of its own.
struct Stop {
    Outcome outcome;
};

Outcome run(Connection& Conn, bool MinusStorage, const QString& CheckMan, const std::function<void(int)>& Progress)
{
    Transaction t(Conn);
    QList<int> groups;
    {
        DbResult r = Conn.select(QStringLiteral("SELECT GroupNo FROM P_QTDayEndTake()"));
        while (r.next())
            groups << r.value(0).toInt();
    }
    // When no group is taken, Stop rolls the run back as Nothing, not as Failed.
    if (groups.isEmpty())
        throw Stop{{Outcome::Nothing, 0, tx("没有汇总的零售数据！", "No pos bill for doing Daily-balance!")}};
    step(Progress, 10);

    QJsonArray numbers;
    for (int g : groups) {
        QString note, receipt;
        // Both numbers are drawn inside the transaction. If either comes back empty, the run ends
        // as Failed.
        GetBillNo(Conn, QStringLiteral("CKXSCheck"), 1, note);
        GetBillNo(Conn, QStringLiteral("XSReceive"), 1, receipt);
        if (note.isEmpty() || receipt.isEmpty())
            throw Stop{{Outcome::Failed, 0, failed(tx("未找到该表相关单类型名", "Can not find the bill type!"))}};
        numbers.append(QJsonObject{{"group", g}, {"note", note}, {"receipt", receipt}});
    }
    step(Progress, 30);

    // The second parameter is 1 when negative stock is refused, and the fourth asks for English
    // texts. Any row that comes back names goods the posting would take below zero; only the first
    // such row is reported.
    DbResult refused = Conn.select(QStringLiteral("SELECT GoodsName, StockQty FROM P_QTDayEndPost(CAST(? AS jsonb), "
                                                  "CAST(? AS integer), CAST(? AS citext), CAST(? AS integer))"),
                                   {QString::fromUtf8(QJsonDocument(numbers).toJson(QJsonDocument::Compact)),
                                    MinusStorage ? 0 : 1, CheckMan, Build::english() ? 1 : 0});
    if (refused.next()) {
        const QString name = refused.value(0).toString();
        const QString qty = quantityText(refused.value(1).toDouble());
        throw Stop{{Outcome::NegativeStock, 0,
                    failed(tx(QStringLiteral("商品\"%1\" 的出库数量可能使库存变为负数！，该商品当前库存为%2\n\n"
                                             "如果允许负库存，请在帐套参数中设置。"),
                              QStringLiteral("Goods:\"%1\" out-warehouse quantity may make the quantity of stock "
                                             "minus! the goods of the quantity of stock is:%2\n\n If minus stock is "
                                             "allowed, please set up in the account book parameter."))
                               .arg(name, qty))}};
    }
    step(Progress, 85);
    // Progress reaches 85 before the commit and 100 only after it.
    t.commit();
    step(Progress, 100);
    return {Outcome::Posted, int(groups.size()), tx("零售日结完成！", "Daily balance succeeds!")};
}

} // namespace

Outcome Run(Connection& Conn, bool MinusStorage, const QString& CheckMan, const std::function<void(int)>& Progress)
{
    try {
        Outcome o;
        // On a conflict the whole run starts again, numbers included. o is set only by a run that
        // returns.
        RetryOnConflict(Conn, [&] { o = run(Conn, MinusStorage, CheckMan, Progress); });
        return o;
    } catch (const Stop& s) {
        return s.outcome;
    } catch (const std::exception& e) {
        RethrowIfSessionLost(e);
        if (auto* db = dynamic_cast<const DbError*>(&e); db && db->sqlState() == QLatin1String("HV010"))
            return {Outcome::Busy, 0, ServerRefusalText(*db)};
        return {Outcome::Failed, 0, failed(FailureReason(e))};
    }
}

QString CheckListSql()
{
    return QStringLiteral("SELECT StoreCode, StoreName, GoodsCode, GoodsName, Model, BaseUnit, QTQuantity, STQuantity, "
                          "Quantity FROM QTSaleCheckList()");
}

CheckResult Check(Connection& Conn, bool MinusStorage, const std::function<void(int)>& Progress)
{
    CheckResult out;
    step(Progress, 10);
    // With no till line waiting, the result is marked empty and the master checks are skipped.
    if (Conn.scalar(QStringLiteral("SELECT count(*) FROM V_QTSaleDetail")).toInt() == 0) {
        out.empty = true;
        return out;
    }
    struct Master {
        const char *key, *code;
        int progress;
        const char *zh, *en;
    };
    const Master masters[] = {
        {"StoreNo", "StoreCode", 20, "系统在检查仓库资料时发生错误！某些仓库可能后台已删除！",
         "Found errors when chechking warehouse data,Some warehouse data may be deleted!"},
        {"ShopNo", "ShopCode", 30, "系统在检查零售店资料时发生错误！某些零售店可能后台已删除！",
         "Found errors when chechking shop data,Some shop data may be deleted!"},
        {"EmployeeNo", "EmployeeCode", 40, "系统在检查导购员资料时发生错误！某些导购员可能后台已删除！",
         "Found errors when chechking shopping guide data,Some shopping guide may be deleted!"},
        {"GoodsNo", "GoodsCode", 70, "系统在检查商品资料时发生错误！某些商品可能后台已删除！",
         "Found errors when chechking goods data,Some goods data may be deleted!"},
    };
    // Each check adds at most one finding, in the order warehouse, shop, guide, goods. It moves
    // progress to its row's figure whether or not it finds anything.
    for (const Master& m : masters) {
        // A line naming a row that is gone: its code comes back empty.
        if (Conn.scalar(QStringLiteral("SELECT count(*) FROM V_QTSaleDetail WHERE %1 IS NOT NULL AND %2 = ''")
                            .arg(QLatin1String(m.key), QLatin1String(m.code)))
                .toInt()
            > 0)
            out.findings << tx(m.zh, m.en);
        step(Progress, m.progress);
    }
    // Stock is checked only when negative stock is refused. Any row in QTSaleCheckList counts as a
    // finding.
    if (!MinusStorage
        && Conn.scalar(QStringLiteral("SELECT count(*) FROM QTSaleCheckList()")).toInt() > 0) {
        out.negativeStock = true;
        out.findings << tx("系统在检查库存时发生错误！某些商品可能产生负库存！",
                           "Found errors when chechking stock,may make the quantity of stock minus!\n"
                           "If minus stock is allowed, please set up in the account book parameter");
    }
    return out;
}

} // namespace DayEndRules

#include "stock/costing/GoodsPriceRules.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Text.h"
#include <stdexcept>

const QStringList& GoodsPriceColumns()
{
    static const QStringList columns = {
        QStringLiteral("BRefPrice"),    QStringLiteral("SRefPrice"),    QStringLiteral("SUBRefPrice"),
        QStringLiteral("SUSRefPrice"),  QStringLiteral("BUBRefPrice"),  QStringLiteral("BUSRefPrice"),
        QStringLiteral("BPriceLevel1"), QStringLiteral("BPriceLevel2"), QStringLiteral("BPriceLevel3"),
        QStringLiteral("BPriceLevel4"), QStringLiteral("SPriceLevel1"), QStringLiteral("SPriceLevel2"),
        QStringLiteral("SPriceLevel3"), QStringLiteral("SPriceLevel4"), QStringLiteral("MaxBPrice"),
        QStringLiteral("MinSPrice")};
    return columns;
}

namespace {
class GoneError : public std::runtime_error {
public:
    explicit GoneError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString m_text;
};
} // namespace

int SaveGoodsPrices(Connection& db, DataSet& List)
{
    if (List.state() != DataSet::State::Browse)
        List.post();
    const int key = List.fieldIndex(QStringLiteral("GoodsNo"));
    if (key < 0)
        throw std::invalid_argument("the price list has no GoodsNo");
    QStringList columns;
    QList<int> indexes;
    for (const QString& c : GoodsPriceColumns())
        if (const int i = List.fieldIndex(c); i >= 0) {
            columns << c;
            indexes << i;
        }
    QList<int> changed;
    for (int r = 0; r < List.recordCount(); ++r)
        if (List.rowStatus(r) == DataSet::RowStatus::Modified && !List.valueAt(r, key).toString().isEmpty())
            changed << r;
    if (changed.isEmpty() || columns.isEmpty())
        return 0;

    QString sets;
    for (const QString& c : columns)
        sets += c + QStringLiteral(" = CAST(? AS numeric), ");
    const QString sql = QStringLiteral("UPDATE JBGoods SET %1DownLogNo = ? WHERE GoodsNo = ?").arg(sets);
    const int nameIndex = List.fieldIndex(QStringLiteral("GoodsName"));
    Transaction t(db);
    // The change number is taken once for the batch; the lock keeps another
    // save from taking the same one.
    db.execScript(QStringLiteral("LOCK TABLE JBGoods IN SHARE ROW EXCLUSIVE MODE"));
    const int logNo = db.scalar(QStringLiteral("SELECT coalesce(max(DownLogNo), 0) + 1 FROM JBGoods")).toInt();
    for (int r : changed) {
        QVariantList params;
        for (int i : indexes)
            params << List.valueAt(r, i);
        params << logNo << List.valueAt(r, key);
        if (db.exec(sql, params) != 1)
            throw GoneError(tx("商品【%1】已被删除。", "The goods [%1] has been deleted.")
                                .arg(nameIndex >= 0 ? List.valueAt(r, nameIndex).toString()
                                                    : List.valueAt(r, key).toString()));
    }
    t.commit();
    List.mergeChangeLog();
    return changed.size();
}

QString GoodsPriceSaveError(const std::exception& e)
{
    if (auto* db = dynamic_cast<const DbError*>(&e)) {
        if (db->uniqueViolation())
            return tx("保存失败！相同的编号已经存在。", "Saving data has failed. The same code exists!");
        if (db->sqlState() == QLatin1String("22003"))
            return tx("保存失败！价格超出了允许的范围。", "Saving data has failed. A price is out of range.");
        return tx("保存失败！原因：", "Saving data has failed. Reason: ") + db->message();
    }
    if (auto* gone = dynamic_cast<const GoneError*>(&e))
        return tx("保存失败！原因：", "Saving data has failed. Reason: ") + gone->m_text;
    return tx("保存失败！原因：", "Saving data has failed. Reason: ") + QString::fromUtf8(e.what());
}

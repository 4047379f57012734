#include "stock/costing/GoodsPriceRules.h"
#include "core/data/Numbering.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Text.h"
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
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

// Prices as the list and the server give them: null, or a number.
bool samePrice(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toDouble() == b.toDouble();
}

// A row of the list with prices typed: its place, key and the changed
// columns (indexes into the list and into the price columns).
struct Edited {
    int row;
    QString key;
    QList<int> columns;
};
} // namespace

GoodsPriceSave SaveGoodsPrices(Connection& db, DataSet& List)
{
    if (List.state() != DataSet::State::Browse)
        List.post();
    const int key = List.fieldIndex(QStringLiteral("GoodsNo"));
    if (key < 0)
        throw std::invalid_argument("the price list has no GoodsNo");
    const int nameIndex = List.fieldIndex(QStringLiteral("GoodsName"));
    QStringList columns; // of the list, in GoodsPriceColumns' order
    QList<int> indexes;
    for (const QString& c : GoodsPriceColumns())
        if (const int i = List.fieldIndex(c); i >= 0) {
            columns << c;
            indexes << i;
        }
    std::vector<Edited> edited;
    QJsonArray keys;
    for (int r = 0; r < List.recordCount(); ++r) {
        const QString k = List.valueAt(r, key).toString();
        if (List.rowStatus(r) != DataSet::RowStatus::Modified || k.isEmpty())
            continue;
        Edited e{r, k, {}};
        for (int c = 0; c < indexes.size(); ++c)
            if (!samePrice(List.valueAt(r, indexes[c]), List.originalValueAt(r, indexes[c])))
                e.columns << c;
        if (!e.columns.isEmpty()) {
            edited.push_back(e);
            keys.append(k);
        }
    }
    auto nameOf = [&](const Edited& e) { return nameIndex >= 0 ? List.valueAt(e.row, nameIndex).toString() : e.key; };

    GoodsPriceSave out;
    // The stored value of each kept price, for the list after the commit.
    QHash<QString, QVariantList> stored;
    if (!edited.empty())
        RetryOnConflict(db, [&] {
            out = {};
            stored.clear();
            Transaction t(db);
            // The goods' save lock, then their rows in key order: another save
            // of goods waits, a posting of the same goods queues on the row.
            LockTableSaves(db, QStringLiteral("JBGoods"));
            // Each row comes back under the key as the list holds it: the
            // server alone says which goods a key names.
            QStringList read;
            for (const QString& c : columns)
                read << QStringLiteral("g.") + c;
            DbResult q = db.select(QStringLiteral("SELECT k.k, %1 FROM jsonb_array_elements_text(CAST(? AS jsonb)) AS k(k) "
                                                  "JOIN JBGoods g ON g.GoodsNo = CAST(k.k AS citext) "
                                                  "ORDER BY KeyText(CAST(g.GoodsNo AS text)) FOR NO KEY UPDATE OF g")
                                       .arg(read.join(QStringLiteral(", "))),
                                   {QString::fromUtf8(QJsonDocument(keys).toJson(QJsonDocument::Compact))});
            while (q.next()) {
                QVariantList values;
                for (int c = 0; c < columns.size(); ++c)
                    values << q.value(c + 1);
                stored.insert(q.value(0).toString(), values);
            }
            q = DbResult();
            QVariant logNo;
            for (const Edited& e : edited) {
                const auto now = stored.constFind(e.key);
                if (now == stored.constEnd())
                    throw GoneError(tx("商品【%1】已被删除。", "The goods [%1] has been deleted.").arg(nameOf(e)));
                QStringList sets;
                QVariantList params;
                bool kept = false;
                for (int c : e.columns) {
                    if (!samePrice((*now)[c], List.originalValueAt(e.row, indexes[c]))) {
                        kept = true; // another workstation's price stays
                        continue;
                    }
                    sets << columns[c] + QStringLiteral(" = CAST(? AS numeric)");
                    params << List.valueAt(e.row, indexes[c]);
                }
                if (kept)
                    out.changedMeanwhile << nameOf(e);
                if (sets.isEmpty())
                    continue;
                // One change number for the batch, taken under the save lock.
                if (!logNo.isValid())
                    logNo = db.scalar(QStringLiteral("SELECT coalesce(max(DownLogNo), 0) + 1 FROM JBGoods"));
                params << logNo << e.key;
                db.exec(QStringLiteral("UPDATE JBGoods SET %1, DownLogNo = ? WHERE GoodsNo = ?")
                            .arg(sets.join(QStringLiteral(", "))),
                        params);
                ++out.written;
            }
            t.commit();
        });
    // A kept price shows as stored; every row is then as the server has it.
    for (const Edited& e : edited) {
        const QVariantList& now = stored[e.key];
        for (int c : e.columns)
            if (!samePrice(now[c], List.originalValueAt(e.row, indexes[c]))) {
                List.setRecNo(e.row);
                List.edit();
                List.setValue(columns[c], now[c]);
                List.post();
            }
    }
    List.mergeChangeLog();
    return out;
}

QString GoodsPriceSavedText(const GoodsPriceSave& Save)
{
    if (Save.changedMeanwhile.isEmpty())
        return tx("保存成功！", "Saving the data has succeeded!");
    return tx("保存成功！以下商品的价格已被其他工作站修改，保留了其修改，请重新查询后再核对：\n%1",
              "Saved. Prices of these goods were changed by another workstation meanwhile and were kept; "
              "please query again and check them:\n%1")
        .arg(Save.changedMeanwhile.join(tx("、", ", ")));
}

QString GoodsPriceSaveError(const std::exception& e)
{
    if (auto* db = dynamic_cast<const DbError*>(&e)) {
        if (db->uniqueViolation())
            return tx("保存失败！相同的编号已经存在。", "Saving data has failed. The same code exists!");
        if (db->sqlState() == QLatin1String("22003"))
            return tx("保存失败！价格超出了允许的范围。", "Saving data has failed. A price is out of range.");
    }
    if (auto* gone = dynamic_cast<const GoneError*>(&e))
        return tx("保存失败！原因：", "Saving data has failed. Reason: ") + gone->m_text;
    return tx("保存失败！原因：", "Saving data has failed. Reason: ") + FailureReason(e);
}

/*
 * Turns a dataset's lines into the compact JSON array text the posting functions take. It walks
 * the rows once and builds one object per kept line from the key-and-column pairs it is given.
 * StockLinesOf is the fixed goods, quantity and price case of the same walk.
 */
#include "core/documents/PostingLines.h"
#include "platform/dataset/DataSet.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

PostingLines PostingLinesOf(DataSet& Lines, const std::vector<PostingLineField>& Fields, const QString& Required)
{
    QJsonArray lines;
    ControlsDisabled off(Lines);
    std::vector<bool> present;
    for (const PostingLineField& f : Fields)
        present.push_back(!f.column.isEmpty() && Lines.findField(f.column) != nullptr);
    for (Lines.first(); !Lines.eof(); Lines.next()) {
        if (!Required.isEmpty()) {
            const QVariant v = Lines.value(Required);
            // A null or empty Required value drops the whole line. For example, with Required set
            // to GoodsNo, a row whose GoodsNo is empty is left out.
            if (v.isNull() || v.toString().isEmpty())
                continue;
        }
        QJsonObject line;
        for (size_t i = 0; i < Fields.size(); ++i) {
            const PostingLineField& f = Fields[i];
            const QVariant v = present[i] ? Lines.value(f.column) : QVariant();
            switch (f.type) {
            case PostingLineField::Type::Text:
                line.insert(f.key, v.toString());
                break;
            case PostingLineField::Type::Number:
                line.insert(f.key, v.toDouble());
                break;
            case PostingLineField::Type::Integer:
                line.insert(f.key, v.toInt());
                break;
            }
        }
        lines.append(line);
    }
    // count is the number of objects actually kept, so isEmpty holds when there were no rows or
    // every row was skipped; the text is then "[]".
    return {QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact)), int(lines.size())};
}

PostingLines StockLinesOf(DataSet& Lines, const QString& PriceColumn)
{
    // qty and price take the Number type by default; an empty PriceColumn makes price 0 on every
    // line.
    return PostingLinesOf(Lines, {{QStringLiteral("goods"), QStringLiteral("GoodsNo"), PostingLineField::Type::Text},
                                  {QStringLiteral("qty"), QStringLiteral("Quantity")},
                                  {QStringLiteral("price"), PriceColumn}});
}

#pragma once
// A parsed dataset filter: comparisons of fields with literals joined by
// and/or with parentheses, e.g. "GoodsNo=Null or GoodsNo=''" or
// "GoodsCode<>Null And Qty>=1". "F=Null" tests for null, "F<>Null" for a
// value; texts compare without case, as the database's do.
#include "platform/dataset/RowStore.h"
#include <QString>
#include <functional>
#include <memory>

class Field;

class FilterExpr {
public:
    virtual ~FilterExpr() = default;
    // The row in slot of rows (columns by field index).
    virtual bool matches(const RowStore& rows, RowStore::Slot slot) const = 0;

    // Throws FilterError (message with the text and the position) when the
    // text does not parse or names an unknown field.
    static std::unique_ptr<FilterExpr> parse(const QString& text,
                                             const std::function<Field*(const QString&)>& findField);
};

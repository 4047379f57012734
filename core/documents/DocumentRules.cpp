/*
 * Supplies the default DocumentQuestions answers, the text of Words in the build's language, and
 * ChecksOf, which turns a StockChecks description into the check run on a document's header and
 * lines. The check refuses at the first fault by throwing an OrderRefusal that carries the field,
 * or the row and column, concerned.
 */
#include "core/documents/DocumentRules.h"
#include "core/documents/DocumentLog.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"

DocumentQuestions::~DocumentQuestions() = default;

int DocumentQuestions::stocktakeMethod(const QString&) { return 0; }

bool DocumentQuestions::countStands(const QString&, const CountGaps&) { return true; }

QString Words::text() const
{
    // Without Chinese text there is nothing to show. A missing English text falls back to the
    // Chinese one.
    if (!zh)
        return {};
    // chineseShown records the pair, so the English failure line can still give the English
    // reason.
    if (chineseShown)
        return DocumentLog::ShownInChinese(zh, en ? en : zh);
    return tx(zh, en ? en : zh);
}

OrderRefusal CheckRefusal(const QString& Text, const QString& Field)
{
    OrderRefusal r{Text, true};
    r.field = Field;
    return r;
}

Words StoreEmptyWords() { return {"仓库不能为空！ ", "The Warehouse can not be empty!  "}; }

std::function<void(DataSet& Main, DataSet& Lines)> ChecksOf(StockChecks c)
{
    return [c = std::move(c)](DataSet& Main, DataSet& Lines) {
        const QString date = QStringLiteral("OrderDate");
        // With noDateEn set, the English build's own missing-date sentence is tried first and wins
        // over the generic one below.
        if (c.noDateEn && Build::english() && Main.value(date).isNull())
            throw CheckRefusal(QString::fromUtf8(c.noDateEn), date);
        if (Main.value(date).isNull())
            throw CheckRefusal(tx("开单日期不能为空！", "Billing date can not be empty!"), date);
        for (const HeaderCheck& h : c.header) {
            const QString value = Main.value(h.field).toString().trimmed();
            // The value is trimmed, so blanks count as empty. A non-empty values list also limits
            // what is allowed: with values {"1","2"}, "3" is refused.
            if (value.isEmpty() || (!h.values.isEmpty() && !h.values.contains(value)))
                throw CheckRefusal(h.words.text(), h.field);
        }
        if (c.headerRules)
            c.headerRules(Main);
        // Runs after the header checks and rules, so a header fault is reported before missing
        // lines.
        if (Lines.isEmpty() && c.linesRequired)
            throw CheckRefusal(Build::english() && c.emptyLinesEn ? QString::fromUtf8(c.emptyLinesEn)
                                                                  : tx("单据明细不能为空！ ", "Bill list can not be empty! "));
        if (c.lineRules)
            c.lineRules(Main, Lines);
        if (!c.positiveQuantities)
            return;
        const int quantity = Lines.fieldIndex(QStringLiteral("Quantity"));
        const int goods = Lines.fieldIndex(QStringLiteral("GoodsName"));
        for (int r = 0; r < Lines.recordCount(); ++r)
            if (Lines.valueAt(r, quantity).toDouble() <= 0) {
                OrderRefusal refusal = CheckRefusal(tx("商品【%1】的数量必须大于0！",
                                                       "The quantity of goods [%1] must be greater than 0!")
                                                        .arg(Lines.valueAt(r, goods).toString()));
                refusal.row = r;
                refusal.column = QStringLiteral("Quantity");
                throw refusal;
            }
    };
}

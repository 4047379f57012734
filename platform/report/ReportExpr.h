#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// Expressions of report texts: "[GoodsName]", "[Qty*Price]",
// "[SUM([Amount])]", "[ChangeToCh(SUM(Amount))]". Names are fields or
// variables resolved by the caller's scope; values are never spliced into
// the expression text, so a value cannot change what is evaluated.
namespace report {

struct ExprNode;
using Expr = std::shared_ptr<const ExprNode>;

enum class Aggregate { Sum, Count, Avg, Min, Max };

class Scope {
public:
    virtual ~Scope() = default;
    // The value of a field or variable; throws ReportError for an unknown name.
    virtual QVariant lookup(const QString& name) = 0;
    // The aggregate of arg over the rows in scope (or over the named data band).
    virtual QVariant aggregate(Aggregate kind, const Expr& arg, const QString& band) = 0;
};

// Throws ReportError on a syntax error.
Expr parseExpression(const QString& text);
QVariant evaluate(const Expr& e, Scope& scope);

// A text object's content: literal parts and [expression] parts.
struct TextPart {
    QString literal;
    Expr expr;
};
QList<TextPart> parseText(const QString& text);

// Functions that templates may call, by name without regard to case. A
// program registers its own (ChangeToCh) at start-up; the default ChangeToCh
// formats its number with two decimals.
using ReportFunction = std::function<QVariant(const QVariantList& args)>;
void registerReportFunction(const QString& name, ReportFunction fn);
ReportFunction reportFunction(const QString& name);

// Number from a value as the engine reads it (empty -> 0).
double toNumber(const QVariant& v, bool* ok = nullptr);

} // namespace report

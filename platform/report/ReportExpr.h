#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

// Expressions of report texts: "[GoodsName]", "[Qty*Price]",
// "[SUM([Amount])]", "[ChangeToCh(SUM(Amount))]". Names are fields or
// variables that the caller binds once before the report runs; values are
// never spliced into the expression text, so a value cannot change what is
// evaluated.
namespace report {

struct ExprNode;
using Expr = std::shared_ptr<const ExprNode>;

enum class Aggregate { Sum, Count, Avg, Min, Max };

// Decides once what each name and aggregate of an expression stands for,
// as a number that Scope::value takes.
class Binder {
public:
    virtual ~Binder() = default;
    virtual int bindName(const QString& name) = 0;
    // The aggregate of arg (null for COUNT) over the rows of the named data
    // band, or the caller's default one.
    virtual int bindAggregate(Aggregate kind, const Expr& arg, const QString& band) = 0;
};

class Scope {
public:
    virtual ~Scope() = default;
    // The value of what a binder's number stands for; throws ReportError
    // for an unknown name.
    virtual QVariant value(int bound) = 0;
};

// Throws ReportError on a syntax error.
Expr parseExpression(const QString& text);
// A copy of e with its names and aggregates bound and its functions found.
Expr bindNames(const Expr& e, Binder& binder);
// e must be bound.
QVariant evaluate(const Expr& e, Scope& scope);
// What the binder made of e when e is a bare name or aggregate; -1 otherwise.
int boundOf(const Expr& e);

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

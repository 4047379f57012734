/*
 * Parses report expressions and bracketed text into immutable node trees, binds their names,
 * aggregates and functions through a Binder, and evaluates the bound trees against a Scope. Parser
 * is recursive descent with one method per precedence level (or, and, comparison, additive,
 * multiplicative, unary, primary), each building Binary nodes. parseText splits plain text from
 * its [..] expressions. bindNames returns a copy of a tree with binder indices in `bound` and
 * functions looked up, and evaluate expects such a bound tree. Functions live in a registry
 * guarded by a mutex and keyed by upper-case name.
 */
#include "platform/report/ReportExpr.h"
#include "platform/report/ReportModel.h"
#include <QDateTime>
#include <QHash>
#include <QMutex>

namespace report {

struct ExprNode {
    enum Kind { Literal, Name, Unary, Binary, Call, Agg } kind;
    QVariant value;        // Literal
    QString name;          // Name, Call; Binary/Unary: the operator; Agg: its band
    Aggregate agg = Aggregate::Sum;
    QList<Expr> args;
    // Name and Agg nodes keep the binder's index here, and evaluate reads the value by it from the
    // Scope; -1 means not bound.
    int bound = -1;        // Name, Agg: what the binder made of it
    ReportFunction fn;     // Call, once bound
};

namespace {

// maxDepth caps the recursion counted by Depth, and maxExpr rejects text longer than 4096
// characters before any parsing.
constexpr int maxDepth = 64;
constexpr qsizetype maxExpr = 4096;

bool isNameChar(QChar c)
{
    // Dots, '#' and double quotes count as name characters, so a dotted field like Orders.Total is
    // one name token; normalName strips the quotes afterwards.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('.')
        || c == QLatin1Char('"');
}

// A bracketed part that is a plain name rather than an expression.
bool isPlainName(QStringView s)
{
    // Text with a character outside name characters and spaces, or a leading digit, is parsed as
    // an expression: "Order Date" is a name, "Total * 2" is not.
    if (s.trimmed().isEmpty() || s.trimmed().front().isDigit())
        return false;
    for (QChar c : s)
        if (!isNameChar(c) && c != QLatin1Char(' '))
            return false;
    return true;
}

QString normalName(QStringView s)
{
    QString n = s.trimmed().toString();
    // Example: a name written as "Orders".Total becomes Orders.Total.
    n.remove(QLatin1Char('"'));
    return n;
}

Expr node(ExprNode n) { return std::make_shared<const ExprNode>(std::move(n)); }

class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    Expr parseAll()
    {
        if (s_.size() > maxExpr)
            fail(QStringLiteral("expression is too long"));
        Expr e = orExpr();
        skip();
        if (p_ < s_.size())
            fail(QStringLiteral("unexpected \"%1\"").arg(s_.mid(p_, 10)));
        return e;
    }

private:
    // Every parse error throws ReportError quoting at most the first 200 characters of the
    // expression.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportError(QStringLiteral("Expression \"%1\": %2").arg(s_.left(200), what));
    }
    void skip()
    {
        while (p_ < s_.size() && s_[p_].isSpace())
            ++p_;
    }
    bool peekOp(const char* op)
    {
        skip();
        // This is a prefix match, so callers must try longer operators first, as compare does with
        // "<>" and "<=" before "<".
        return s_.mid(p_).startsWith(QLatin1String(op));
    }
    bool takeOp(const char* op)
    {
        if (!peekOp(op))
            return false;
        p_ += qstrlen(op);
        return true;
    }
    bool takeWord(const char* w)
    {
        skip();
        const qsizetype n = qstrlen(w);
        if (s_.mid(p_, n).compare(QLatin1String(w), Qt::CaseInsensitive) != 0)
            return false;
        // A word only matches at a word boundary: in "order", "or" is followed by the name
        // character 'd' and is rejected. The match ignores case.
        if (p_ + n < s_.size() && isNameChar(s_[p_ + n]))
            return false;
        p_ += n;
        return true;
    }
    // Counts nesting while a parse method runs and throws once it passes maxDepth; the destructor
    // undoes the count on every exit, including throws.
    struct Depth {
        Parser& p;
        explicit Depth(Parser& pr) : p(pr)
        {
            if (++p.depth_ > maxDepth)
                p.fail(QStringLiteral("nested too deeply"));
        }
        ~Depth() { --p.depth_; }
    };
    Expr binary(const QString& op, Expr a, Expr b)
    {
        return node({ExprNode::Binary, {}, op, Aggregate::Sum, {std::move(a), std::move(b)}});
    }
    Expr orExpr()
    {
        // Depth is counted only here and in unary, since parentheses, brackets and call arguments
        // all re-enter through orExpr and chained unary operators recurse through unary.
        Depth d(*this);
        Expr e = andExpr();
        while (takeWord("or"))
            e = binary(QStringLiteral("or"), e, andExpr());
        return e;
    }
    Expr andExpr()
    {
        Expr e = compare();
        while (takeWord("and"))
            e = binary(QStringLiteral("and"), e, compare());
        return e;
    }
    Expr compare()
    {
        Expr e = additive();
        // A comparison is not chained: in "a < b < c" the second "<" is left over and parseAll
        // fails with "unexpected".
        for (const char* op : {"<>", "<=", ">=", "=", "<", ">"})
            if (takeOp(op))
                return binary(QString::fromLatin1(op), e, additive());
        return e;
    }
    Expr additive()
    {
        Expr e = term();
        for (;;) {
            // Operators at this level group to the left: 10 - 3 - 2 parses as (10 - 3) - 2, which
            // is 5.
            if (takeOp("+")) e = binary(QStringLiteral("+"), e, term());
            else if (takeOp("-")) e = binary(QStringLiteral("-"), e, term());
            else return e;
        }
    }
    Expr term()
    {
        Expr e = unary();
        for (;;) {
            if (takeOp("*")) e = binary(QStringLiteral("*"), e, unary());
            else if (takeOp("/")) e = binary(QStringLiteral("/"), e, unary());
            else return e;
        }
    }
    Expr unary()
    {
        Depth d(*this);
        // Unary operators bind tighter than every binary one, so "not a = b" parses as (not a) =
        // b.
        if (takeOp("-"))
            return node({ExprNode::Unary, {}, QStringLiteral("-"), Aggregate::Sum, {unary()}});
        if (takeWord("not"))
            return node({ExprNode::Unary, {}, QStringLiteral("not"), Aggregate::Sum, {unary()}});
        return primary();
    }
    Expr primary()
    {
        skip();
        if (p_ >= s_.size())
            fail(QStringLiteral("ends too early"));
        const QChar c = s_[p_];
        if (c == QLatin1Char('(')) {
            ++p_;
            Expr e = orExpr();
            if (!takeOp(")"))
                fail(QStringLiteral("\")\" expected"));
            return e;
        }
        if (c == QLatin1Char('\'')) {
            QString lit;
            // Single-quoted string; a doubled quote stands for one quote, so 'it''s' gives it's.
            for (++p_;; ++p_) {
                if (p_ >= s_.size())
                    fail(QStringLiteral("unterminated string"));
                if (s_[p_] == QLatin1Char('\'')) {
                    if (p_ + 1 < s_.size() && s_[p_ + 1] == QLatin1Char('\'')) {
                        lit += QLatin1Char('\'');
                        ++p_;
                        continue;
                    }
                    ++p_;
                    break;
                }
                lit += s_[p_];
            }
            return node({ExprNode::Literal, lit, {}, Aggregate::Sum, {}});
        }
        if (c.isDigit()) {
            qsizetype b = p_;
            while (p_ < s_.size() && (s_[p_].isDigit() || s_[p_] == QLatin1Char('.')))
                ++p_;
            bool ok = false;
            double v = s_.mid(b, p_ - b).toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("bad number"));
            return node({ExprNode::Literal, v, {}, Aggregate::Sum, {}});
        }
        if (c == QLatin1Char('[')) {
            qsizetype b = ++p_;
            int level = 1;
            // Brackets may nest; on exit p_ is past the matching ']', which the length p_ - b - 1
            // leaves out of the inner text.
            while (p_ < s_.size() && level > 0) {
                if (s_[p_] == QLatin1Char('[')) ++level;
                else if (s_[p_] == QLatin1Char(']')) --level;
                ++p_;
            }
            if (level)
                fail(QStringLiteral("\"]\" expected"));
            return bracketed(s_.mid(b, p_ - b - 1));
        }
        if (isNameChar(c)) {
            qsizetype b = p_;
            while (p_ < s_.size() && isNameChar(s_[p_]))
                ++p_;
            const QString name = s_.mid(b, p_ - b);
            // takeOp skips spaces, so "SUM (x)" is also read as a call.
            if (takeOp("("))
                return call(name);
            return node({ExprNode::Name, {}, normalName(name), Aggregate::Sum, {}});
        }
        fail(QStringLiteral("unexpected \"%1\"").arg(c));
    }
    Expr call(const QString& name)
    {
        QList<Expr> args;
        if (!takeOp(")")) {
            do
                args << orExpr();
            while (takeOp(","));
            if (!takeOp(")"))
                fail(QStringLiteral("\")\" expected after the arguments of %1").arg(name));
        }
        // Aggregate names match in any case. COUNT takes zero or one argument, the band; the
        // others take an expression and an optional band. Example: SUM([Amount], Detail) gives an
        // Agg node with name "Detail" and args {[Amount]}; COUNT(Detail) gives name "Detail" and
        // no args.
        static const QHash<QString, Aggregate> aggs = {{QStringLiteral("SUM"), Aggregate::Sum},
            {QStringLiteral("COUNT"), Aggregate::Count}, {QStringLiteral("AVG"), Aggregate::Avg},
            {QStringLiteral("MIN"), Aggregate::Min}, {QStringLiteral("MAX"), Aggregate::Max}};
        auto a = aggs.constFind(name.toUpper());
        if (a != aggs.constEnd()) {
            const bool count = *a == Aggregate::Count;
            if (args.size() > (count ? 1 : 2) || (!count && args.isEmpty()))
                fail(QStringLiteral("%1 takes an expression and an optional band name").arg(name));
            if (!count && args.size() == 2 && args[1]->kind != ExprNode::Literal && args[1]->kind != ExprNode::Name)
                fail(QStringLiteral("the band of %1 must be a name").arg(name));
            ExprNode n{ExprNode::Agg, {}, {}, *a, args};
            // The band argument names a band, not a value.
            const Expr bandArg = count ? (args.isEmpty() ? Expr() : args[0]) : (args.size() == 2 ? args[1] : Expr());
            if (bandArg)
                n.name = bandArg->kind == ExprNode::Name ? bandArg->name : bandArg->value.toString();
            n.args = count ? QList<Expr>() : QList<Expr>{args[0]};
            return node(std::move(n));
        }
        // The function must already be registered when the text is parsed; bindNames looks it up
        // again.
        if (!reportFunction(name))
            fail(QStringLiteral("unknown function %1").arg(name));
        return node({ExprNode::Call, {}, name, Aggregate::Sum, args});
    }
    Expr bracketed(const QString& inner)
    {
        if (isPlainName(inner))
            return node({ExprNode::Name, {}, normalName(inner), Aggregate::Sum, {}});
        Parser sub(inner);
        // The sub-parser starts at the current depth so nested brackets count toward maxDepth.
        sub.depth_ = depth_;
        return sub.parseAll();
    }

    QString s_;
    qsizetype p_ = 0;
    int depth_ = 0;
};

// Only numeric QVariant types count; a string holding digits is not numeric here.
bool isNumeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

QString toText(const QVariant& v)
{
    if (isNumeric(v))
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Compares numerically when either side has a numeric type and both sides convert (null counts as
// 0), by date-time when the left side is a date, otherwise as text. So '10' = 10 is true, but '10'
// < '9' is also true, since both are strings.
int compareValues(const QVariant& a, const QVariant& b)
{
    bool oka = false, okb = false;
    const double x = toNumber(a, &oka), y = toNumber(b, &okb);
    if ((isNumeric(a) || isNumeric(b)) && oka && okb)
        return x < y ? -1 : x > y ? 1 : 0;
    if (a.typeId() == QMetaType::QDateTime || a.typeId() == QMetaType::QDate)
        return a.toDateTime() < b.toDateTime() ? -1 : a.toDateTime() > b.toDateTime() ? 1 : 0;
    return toText(a).compare(toText(b));
}

// Starts with CHANGETOCH, which formats its first argument with two decimals: 3.456 gives "3.46",
// null gives "0.00".
struct Registry {
    QMutex lock;
    QHash<QString, ReportFunction> functions;
    Registry()
    {
        functions.insert(QStringLiteral("CHANGETOCH"), [](const QVariantList& args) -> QVariant {
            return QString::number(args.value(0).isNull() ? 0.0 : toNumber(args.value(0)), 'f', 2);
        });
    }
};
Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

double toNumber(const QVariant& v, bool* ok)
{
    // Null and blank strings count as 0 and succeed; strings are trimmed, so " 12 " gives 12. A
    // failed conversion returns 0 with *ok false.
    if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())) {
        if (ok) *ok = true;
        return 0;
    }
    if (v.typeId() == QMetaType::Bool) {
        if (ok) *ok = true;
        return v.toBool() ? 1 : 0;
    }
    bool good = false;
    double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&good) : v.toDouble(&good);
    if (ok) *ok = good;
    return good ? d : 0;
}

void registerReportFunction(const QString& name, ReportFunction fn)
{
    QMutexLocker l(&registry().lock);
    // The upper-case key makes lookups case-insensitive; registering a name again replaces its
    // function.
    registry().functions.insert(name.toUpper(), std::move(fn));
}

ReportFunction reportFunction(const QString& name)
{
    QMutexLocker l(&registry().lock);
    // A name that is not registered yields an empty ReportFunction, which callers test as false.
    return registry().functions.value(name.toUpper());
}

Expr parseExpression(const QString& text) { return Parser(text).parseAll(); }

// Example: "Total: [SUM([Amount])] EUR" gives the text "Total: ", one expression and the text "
// EUR". The expression keeps its outer brackets, which primary then reads as a bracketed part. An
// unmatched '[' throws; a lone ']' stays in the text.
QList<TextPart> parseText(const QString& text)
{
    QList<TextPart> parts;
    QString lit;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != QLatin1Char('[')) {
            lit += text[i++];
            continue;
        }
        qsizetype j = i + 1;
        int level = 1;
        while (j < text.size() && level > 0) {
            if (text[j] == QLatin1Char('[')) ++level;
            else if (text[j] == QLatin1Char(']')) --level;
            ++j;
        }
        if (level)
            throw ReportError(QStringLiteral("Text \"%1\": \"]\" expected").arg(text.left(200)));
        if (!lit.isEmpty())
            parts.append({lit, {}});
        lit.clear();
        parts.append({{}, parseExpression(text.mid(i, j - i))});
        i = j;
    }
    if (!lit.isEmpty())
        parts.append({lit, {}});
    return parts;
}

Expr bindNames(const Expr& e, Binder& binder)
{
    // Works on a copy, so the parsed tree is left unchanged and can be bound again with another
    // binder.
    ExprNode n = *e;
    switch (n.kind) {
    case ExprNode::Literal:
        break;
    case ExprNode::Name:
        n.bound = binder.bindName(n.name);
        break;
    case ExprNode::Agg:
        // The binder binds the argument with the names of the band it runs over.
        n.bound = binder.bindAggregate(n.agg, n.args.value(0), n.name);
        break;
    case ExprNode::Call:
        n.fn = reportFunction(n.name);
        if (!n.fn)
            throw ReportError(QStringLiteral("Unknown report function %1").arg(n.name));
        // Falls through so the arguments of a call are bound as well.
        [[fallthrough]];
    case ExprNode::Unary:
    case ExprNode::Binary:
        for (Expr& a : n.args)
            a = bindNames(a, binder);
        break;
    }
    return node(std::move(n));
}

int boundOf(const Expr& e)
{
    // Returns -1 for a null Expr and for nodes other than Name and Agg.
    return e && (e->kind == ExprNode::Name || e->kind == ExprNode::Agg) ? e->bound : -1;
}

QVariant evaluate(const Expr& e, Scope& scope)
{
    switch (e->kind) {
    case ExprNode::Literal:
        return e->value;
    case ExprNode::Name:
    case ExprNode::Agg:
        return scope.value(e->bound);
    case ExprNode::Call: {
        QVariantList args;
        for (const Expr& a : e->args)
            args << evaluate(a, scope);
        return e->fn(args);
    }
    case ExprNode::Unary: {
        QVariant v = evaluate(e->args[0], scope);
        if (e->name == QLatin1String("not"))
            return !(toNumber(v) != 0 || v.toBool());
        return -toNumber(v);
    }
    case ExprNode::Binary: break;
    }
    const QString& op = e->name;
    const QVariant a = evaluate(e->args[0], scope);
    // Short-circuits: the right side is not evaluated when the left side decides the result, and
    // both sides are judged by QVariant::toBool.
    if (op == QLatin1String("and") || op == QLatin1String("or")) {
        const bool x = a.toBool();
        if (op == QLatin1String("and") && !x) return false;
        if (op == QLatin1String("or") && x) return true;
        return evaluate(e->args[1], scope).toBool();
    }
    const QVariant b = evaluate(e->args[1], scope);
    // Comparison operators are recognised by their first character; only the parser's operators
    // reach here.
    if (op.size() <= 2 && (op[0] == QLatin1Char('=') || op[0] == QLatin1Char('<') || op[0] == QLatin1Char('>'))) {
        const int c = compareValues(a, b);
        if (op == QLatin1String("=")) return c == 0;
        if (op == QLatin1String("<>")) return c != 0;
        if (op == QLatin1String("<")) return c < 0;
        if (op == QLatin1String(">")) return c > 0;
        if (op == QLatin1String("<=")) return c <= 0;
        return c >= 0;
    }
    bool oka = false, okb = false;
    const double x = toNumber(a, &oka), y = toNumber(b, &okb);
    // "+" concatenates when either side fails to convert, or when both are non-null, non-numeric
    // values: '1' + '2' gives "12" but 1 + '2' gives 3, and null + 'x' gives "x".
    if (op == QLatin1String("+") && (!oka || !okb || (!isNumeric(a) && !isNumeric(b) && !a.isNull() && !b.isNull())))
        return toText(a) + toText(b);
    if (!oka || !okb)
        throw ReportError(QStringLiteral("Cannot compute \"%1\" %2 \"%3\"").arg(toText(a), op, toText(b)));
    if (op == QLatin1String("+")) return x + y;
    if (op == QLatin1String("-")) return x - y;
    if (op == QLatin1String("*")) return x * y;
    // Division by zero yields 0.0 rather than infinity.
    return y == 0 ? QVariant(0.0) : QVariant(x / y);
}

} // namespace report

/*
 * Turns a filter text into a tree of FilterExpr nodes and tests rows against it. Parser reads one
 * token ahead and builds the tree by recursive descent: "or" binds loosest, then "and", then a
 * primary, which is either a parenthesised group or one field compared with one literal. For each
 * comparison it picks the node from the field's type and the literal's token: NullTest, NumberCmp,
 * DateCmp or TextCmp. Logical nodes join two subtrees. Every syntax error or unknown field leaves
 * through fail() as a FilterError, so parse either returns a whole tree or throws.
 */
#include "platform/dataset/FilterExpr.h"
#include "platform/dataset/DataSet.h"
#include <QDateTime>

namespace {

// The six comparisons the tokenizer can produce. holds() maps each one onto the sign of a
// three-way compare.
enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

// Short-circuits like C++ && and ||: the right subtree is not tested when the left one already
// decides the row.
class Logical : public FilterExpr {
public:
    Logical(bool isAnd, std::unique_ptr<FilterExpr> a, std::unique_ptr<FilterExpr> b)
        : m_and(isAnd), m_a(std::move(a)), m_b(std::move(b))
    {
    }
    bool matches(const RowStore& rows, RowStore::Slot s) const override
    {
        return m_and ? (m_a->matches(rows, s) && m_b->matches(rows, s))
                     : (m_a->matches(rows, s) || m_b->matches(rows, s));
    }

private:
    bool m_and;
    std::unique_ptr<FilterExpr> m_a, m_b;
};

// Built for "F=Null" (wantNull true) and for "F<>Null" (wantNull false). The test reads only the
// null bit of the cell.
class NullTest : public FilterExpr {
public:
    NullTest(int field, bool wantNull) : m_field(field), m_wantNull(wantNull) {}
    bool matches(const RowStore& rows, RowStore::Slot s) const override
    {
        return rows.isNull(s, m_field) == m_wantNull;
    }

private:
    int m_field;
    bool m_wantNull;
};

// c is a three-way result: negative, zero or positive. For example, Le with c = -1 holds and Gt
// with c = 0 does not.
bool holds(Op op, int c)
{
    switch (op) {
    case Op::Eq:
        return c == 0;
    case Op::Ne:
        return c != 0;
    case Op::Lt:
        return c < 0;
    case Op::Gt:
        return c > 0;
    case Op::Le:
        return c <= 0;
    case Op::Ge:
        return c >= 0;
    }
    // Reached only for a value outside the six enumerators.
    return false;
}

// A field against a number or a date: the row's value read as T.
template <class T, bool (*read)(const RowStore&, RowStore::Slot, int, T*)>
class OrderedCmp : public FilterExpr {
public:
    // read converts the cell to T. Built only with NumberCmp (double) or DateCmp (qint64
    // wall-clock key).
    OrderedCmp(int field, Op op, T lit) : m_field(field), m_op(op), m_lit(std::move(lit)) {}
    bool matches(const RowStore& rows, RowStore::Slot s) const override
    {
        T d;
        // A null cell, or one that read cannot turn into T, matches no comparison at all, not even
        // <>. So "Qty<>1" leaves out rows whose Qty is null.
        if (rows.isNull(s, m_field) || !read(rows, s, m_field, &d))
            return false;
        return holds(m_op, d < m_lit ? -1 : (d > m_lit ? 1 : 0));
    }

private:
    int m_field;
    Op m_op;
    T m_lit;
};

bool readNumber(const RowStore& rows, RowStore::Slot s, int field, double* out)
{
    *out = rows.toDouble(s, field);
    return true;
}
// Dates as wall-clock milliseconds.
bool readDate(const RowStore& rows, RowStore::Slot s, int field, qint64* out)
{
    // Uses the column's own order key first: a Date is stored as its julian day times msPerDay, so
    // it compares with a literal's midnight key. If orderKey does not apply (a column held as
    // variants), the key comes from the cell's QVariant instead.
    return rows.orderKey(s, field, out) || RowStore::dateTimeKey(rows.value(s, field), out);
}
using NumberCmp = OrderedCmp<double, readNumber>;
using DateCmp = OrderedCmp<qint64, readDate>;

// Compares case-insensitively. A text column is compared through a view of its buffer, with no
// copy. Other kinds are compared through their QVariant string, for example a number field met
// with a number literal when the field is neither numeric nor boolean.
class TextCmp : public FilterExpr {
public:
    TextCmp(int field, Op op, QString lit) : m_field(field), m_op(op), m_lit(std::move(lit)) {}
    bool matches(const RowStore& rows, RowStore::Slot s) const override
    {
        if (rows.isNull(s, m_field))
            return false;
        if (rows.holdsText(m_field))
            return holds(m_op, rows.text(s, m_field).compare(m_lit, Qt::CaseInsensitive));
        return holds(m_op, QString::compare(rows.value(s, m_field).toString(), m_lit, Qt::CaseInsensitive));
    }

private:
    int m_field;
    Op m_op;
    QString m_lit;
};

// pos is the index where the token starts. It becomes the position in error messages. An End
// token's pos is the length of the text.
struct Token {
    enum Kind { End, Name, Text, Number, LParen, RParen, Oper } kind = End;
    QString text;
    int pos = 0;
};

class Parser {
public:
    // Reading the first token here keeps m_tok as the current token from the start. Every parse
    // function looks at m_tok and calls advance() to consume it.
    Parser(const QString& s, const std::function<Field*(const QString&)>& find) : m_s(s), m_find(find) { advance(); }

    // Anything left over after a complete expression is an error. For example, "A=1 )" fails on
    // ")" and "A=1 B=2" fails on "B".
    std::unique_ptr<FilterExpr> parseAll()
    {
        auto e = parseOr();
        if (m_tok.kind != Token::End)
            fail(QStringLiteral("unexpected \"%1\"").arg(m_tok.text));
        return e;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        // The message counts positions from 1. The position passed with FilterError counts from 0.
        throw FilterError(QStringLiteral("Bad filter \"%1\": %2 at position %3").arg(m_s, what).arg(m_tok.pos + 1),
                          m_tok.pos);
    }

    // A bracketed name is also a Name token, so "[or]" still reads as the keyword "or" here.
    bool isKeyword(const char* kw) const
    {
        return m_tok.kind == Token::Name && m_tok.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }

    // Skips spaces and then reads one token into m_tok. A character that can start no token fails
    // at once, for example "!" or a "-" that is not followed by a digit or a point.
    void advance()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        m_tok = Token{};
        m_tok.pos = m_i;
        if (m_i >= m_s.size())
            return;
        const QChar c = m_s[m_i];
        if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            m_tok.kind = c == QLatin1Char('(') ? Token::LParen : Token::RParen;
            m_tok.text = c;
            ++m_i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
            // 'text' with '' for a quote; #date# as the date literal.
            m_tok.kind = Token::Text;
            // Inside a literal, only a doubled quote is an escape ('It''s' gives It's). A #...#
            // literal ends at the next "#" whatever comes before it.
            ++m_i;
            for (;;) {
                if (m_i >= m_s.size())
                    fail(QStringLiteral("unterminated text"));
                if (m_s[m_i] == c) {
                    if (c == QLatin1Char('\'') && m_i + 1 < m_s.size() && m_s[m_i + 1] == c) {
                        m_tok.text += c;
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                m_tok.text += m_s[m_i++];
            }
        } else if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            m_tok.kind = Token::Oper;
            m_tok.text = c;
            ++m_i;
            // Only "<" and ">" take a second character: "<=", ">=" or "<>". "=" always stays
            // alone, so "==" becomes two operator tokens and the second one fails as "a value was
            // expected".
            if (m_i < m_s.size() && c != QLatin1Char('=')
                && (m_s[m_i] == QLatin1Char('=') || (c == QLatin1Char('<') && m_s[m_i] == QLatin1Char('>'))))
                m_tok.text += m_s[m_i++];
        } else if (c.isDigit() || ((c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.'))
                                   && m_i + 1 < m_s.size() && (m_s[m_i + 1].isDigit() || m_s[m_i + 1] == QLatin1Char('.')))) {
            // Only digits and points follow, so "1.2.3" is one token that later fails as a bad
            // number. In "1e5" the number ends at "e", and the name "e5" then fails as unexpected.
            m_tok.kind = Token::Number;
            m_tok.text += m_s[m_i++];
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == QLatin1Char('.')))
                m_tok.text += m_s[m_i++];
        } else if (c == QLatin1Char('[')) {
            // The name is everything up to the first "]", spaces included, so "[Goods No]" names
            // the field "Goods No".
            const int close = m_s.indexOf(QLatin1Char(']'), m_i);
            if (close < 0)
                fail(QStringLiteral("missing \"]\""));
            m_tok.kind = Token::Name;
            m_tok.text = m_s.mid(m_i + 1, close - m_i - 1);
            m_i = close + 1;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            m_tok.kind = Token::Name;
            while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == QLatin1Char('_')))
                m_tok.text += m_s[m_i++];
        } else {
            m_tok.text = c;
            fail(QStringLiteral("unexpected \"%1\"").arg(c));
        }
    }

    // Left-associative. Because parseAnd binds tighter, "A=1 or B=2 and C=3" parses as A=1 or (B=2
    // and C=3).
    std::unique_ptr<FilterExpr> parseOr()
    {
        auto left = parseAnd();
        while (isKeyword("or")) {
            advance();
            left = std::make_unique<Logical>(false, std::move(left), parseAnd());
        }
        return left;
    }

    std::unique_ptr<FilterExpr> parseAnd()
    {
        auto left = parsePrimary();
        while (isKeyword("and")) {
            advance();
            left = std::make_unique<Logical>(true, std::move(left), parsePrimary());
        }
        return left;
    }

    std::unique_ptr<FilterExpr> parsePrimary()
    {
        if (m_tok.kind == Token::LParen) {
            advance();
            auto e = parseOr();
            if (m_tok.kind != Token::RParen)
                fail(QStringLiteral("missing \")\""));
            advance();
            return e;
        }
        // Only a field may stand left of the comparison, so "1=A" fails. The keyword check means a
        // field named And, Or or Null cannot be used in a filter.
        if (m_tok.kind != Token::Name || isKeyword("and") || isKeyword("or") || isKeyword("null"))
            fail(m_tok.kind == Token::End ? QStringLiteral("a field name is missing")
                                          : QStringLiteral("a field name was expected, not \"%1\"").arg(m_tok.text));
        // m_find returns null for a name it does not know, and that is reported as an unknown
        // field.
        Field* f = m_find(m_tok.text);
        if (!f)
            fail(QStringLiteral("unknown field \"%1\"").arg(m_tok.text));
        advance();
        if (m_tok.kind != Token::Oper)
            fail(QStringLiteral("a comparison (=, <>, <, >, <=, >=) was expected"));
        static const QHash<QString, Op> ops{{QStringLiteral("="), Op::Eq},  {QStringLiteral("<>"), Op::Ne},
                                            {QStringLiteral("<"), Op::Lt},  {QStringLiteral(">"), Op::Gt},
                                            {QStringLiteral("<="), Op::Le}, {QStringLiteral(">="), Op::Ge}};
        const Op op = ops.value(m_tok.text, Op::Eq);
        if (!ops.contains(m_tok.text))
            fail(QStringLiteral("unknown comparison \"%1\"").arg(m_tok.text));
        advance();
        const int idx = f->index();
        // Null is a keyword only on the right side of a comparison. Only = and <> take it, so
        // "F<Null" fails.
        if (isKeyword("null")) {
            if (op != Op::Eq && op != Op::Ne)
                fail(QStringLiteral("Null compares only with = or <>"));
            advance();
            return std::make_unique<NullTest>(idx, op == Op::Eq);
        }
        if (m_tok.kind != Token::Text && m_tok.kind != Token::Number)
            fail(m_tok.kind == Token::End ? QStringLiteral("a value is missing")
                                          : QStringLiteral("a value was expected, not \"%1\"").arg(m_tok.text));
        // The token is copied before advance() overwrites m_tok.
        const Token lit = m_tok;
        advance();
        if (lit.kind == Token::Number) {
            bool ok = false;
            const double d = lit.text.toDouble(&ok);
            if (!ok)
                fail(QStringLiteral("bad number \"%1\"").arg(lit.text));
            // A Boolean field compares as a number, its stored flag being 1 or 0, so "Flag=1"
            // matches true. A number literal against any other non-numeric field compares as text:
            // "GoodsNo=123" compares with "123".
            if (f->isNumeric() || f->type() == FieldType::Boolean)
                return std::make_unique<NumberCmp>(idx, op, d);
            return std::make_unique<TextCmp>(idx, op, lit.text);
        }
        // A quoted literal against a numeric field is read as a number when it parses: "Qty>='2'"
        // compares with 2. Otherwise the literal falls through and is compared as text.
        if (f->isNumeric()) {
            bool ok = false;
            const double d = lit.text.trimmed().toDouble(&ok);
            if (ok)
                return std::make_unique<NumberCmp>(idx, op, d);
        }
        if (f->type() == FieldType::Date || f->type() == FieldType::DateTime) {
            // Takes a full "yyyy-MM-dd HH:mm:ss" first. If that fails, it takes a plain date at
            // the start of its day. Any other form fails as a bad date.
            QDateTime dt = QDateTime::fromString(lit.text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!dt.isValid())
                dt = QDate::fromString(lit.text.trimmed(), QStringLiteral("yyyy-MM-dd")).startOfDay();
            if (!dt.isValid())
                fail(QStringLiteral("bad date \"%1\"").arg(lit.text));
            qint64 key = 0;
            // dt is valid at this point, so dateTimeKey cannot fail. The key is local wall-clock
            // milliseconds, as readDate produces for the cells.
            RowStore::dateTimeKey(dt, &key);
            return std::make_unique<DateCmp>(idx, op, key);
        }
        return std::make_unique<TextCmp>(idx, op, lit.text);
    }

    // Both members are references to parse()'s arguments. A Parser therefore lives only inside
    // that call.
    const QString& m_s;
    const std::function<Field*(const QString&)>& m_find;
    int m_i = 0;
    Token m_tok;
};

} // namespace

// One Parser per call. It either returns the whole tree or throws FilterError.
std::unique_ptr<FilterExpr> FilterExpr::parse(const QString& text, const std::function<Field*(const QString&)>& findField)
{
    Parser p(text, findField);
    return p.parseAll();
}

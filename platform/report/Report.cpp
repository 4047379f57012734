/*
 * Turns a report template and its bound data sources into prepared pages. The Engine constructor
 * binds every name, aggregate and group condition once; each one becomes an index into
 * `bindings_`. `run` then lays out the bands top to bottom: it breaks pages in `fit`, places
 * objects with their evaluated text in `place`, and feeds running totals in `printed` as each data
 * row goes out. The total page count is only known at the end, so that field first prints a
 * marker, which is replaced on every page afterwards. Report holds the template, the sources (by
 * lower-case name) and the variables, and `prepare` runs a fresh Engine each time.
 */
#include "platform/report/Report.h"
#include "platform/report/Barcode.h"
#include "platform/report/ReportExpr.h"
#include "platform/dataset/DisplayFormat.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

namespace report {

namespace {

// The TotalPages binding returns this marker; `run` substitutes the real page count after the last
// page is made.
const QString totalPagesMark = QStringLiteral("\x01TOTALPAGES\x01");

// "-1,234.50", "12": the text a grid shows of a number.
bool readsAsNumber(const QString& t)
{
    // Accepts "12", "-1,234.50" and "1,2,3"; rejects "1.2e3", ".5" and "+3".
    static const QRegularExpression number(QStringLiteral("^-?[0-9][0-9,]*(\\.[0-9]+)?$"));
    return number.match(t).hasMatch();
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// An object's display format, read once: a number format ("0.00",
// "#,##0.00", "0.00##"), read as the grid reads it, or a date format.
class Format {
public:
    // A format counts as a number format only when it has no letters and contains a 0 or #:
    // "#,##0.00" qualifies, while "yyyy-MM-dd" is treated as a date format.
    explicit Format(const QString& fmt = {}) : m_text(fmt)
    {
        if (fmt.isEmpty())
            return;
        bool letters = false;
        for (QChar ch : fmt)
            letters = letters || ch.isLetter();
        m_number = !letters && (fmt.contains(QLatin1Char('0')) || fmt.contains(QLatin1Char('#')));
    }
    bool isSet() const { return !m_text.isEmpty(); }

    // How a value shows in a text: with the format, else in a plain form.
    // No value, and an empty text, show nothing, whatever the format.
    QString apply(const QVariant& v) const
    {
        // Null values, byte arrays (pictures) and blank strings print as nothing, so a format
        // never turns a missing value into "0.00".
        if (v.isNull() || v.typeId() == QMetaType::QByteArray
            || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
            return {};
        if (m_number) {
            bool ok = false;
            const double d = toNumber(v, &ok);
            // A value that does not convert to a number skips the number format and falls through
            // to the plain forms below.
            if (ok)
                return FormatFloat(m_text, d);
        } else if (!m_text.isEmpty()) {
            if (v.typeId() == QMetaType::QDate)
                return v.toDate().toString(m_text);
            // Any value Qt can convert to a valid QDateTime is formatted with the date format;
            // other values fall through.
            if (v.canConvert<QDateTime>() && v.toDateTime().isValid())
                return v.toDateTime().toString(m_text);
        }
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            // Up to ten decimals, without the trailing zeros.
            QString t = QString::number(v.toDouble(), 'f', 10);
            if (t.contains(QLatin1Char('.'))) {
                qsizetype end = t.size();
                while (t[end - 1] == QLatin1Char('0'))
                    --end;
                if (t[end - 1] == QLatin1Char('.'))
                    --end;
                t.truncate(end);
            }
            return t;
        }
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            // A date-time at exactly midnight is printed as a date alone.
            return dt.toString(dt.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        }
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        default:
            return v.toString();
        }
    }

private:
    QString m_text;
    bool m_number = false;
};

struct Source {
    const ReportDataSource* src = nullptr;
    QHash<QString, int> fields; // lower-case name -> index
    // The row that field bindings read; -1 when the source has no rows, in which case its fields
    // read as null.
    int cursor = 0;
    int field(const QString& name) const { return fields.value(name.toLower(), -1); }
};

// What a name or aggregate of the template stands for, decided before the
// report runs.
struct Binding {
    // Kind decides how `value` answers; Unknown keeps its error message and throws it only when
    // evaluated, so a bad name fails the report only if a band that shows it is printed.
    enum Kind { PageNo, TotalPages, LineNo, Today, Now, Constant, Field, Total, Unknown } kind = Unknown;
    QVariant value;          // Constant: the value; Unknown: the message
    // Field: the source whose cursor is read; field is the column index in that source.
    const Source* source = nullptr;
    int field = -1;
    int total = -1;          // Total: index of the running total
};

// An aggregate kept up to date while its data band prints, over the whole
// report, the page (in page and column footers) or the group (in group
// footers).
struct Total {
    Aggregate kind = Aggregate::Sum;
    const Band* band = nullptr;
    Expr arg;                // bound with the names of band
    // Range decides when `restart` clears the total: Report never, Page at each new page, Group
    // when the group's header opens.
    enum Range { Report, Page, Group } range = Report;
    // For the Group range, the index in groups_ of the group header whose footer shows the total.
    int group = -1;
    int count = 0;
    double sum = 0;
    QVariant best;

    void reset()
    {
        count = 0;
        sum = 0;
        best = QVariant();
    }
    QVariant result() const
    {
        switch (kind) {
        case Aggregate::Count: return count;
        case Aggregate::Sum: return sum;
        // An average over no rows is 0.0, not a division by zero.
        case Aggregate::Avg: return count ? QVariant(sum / count) : QVariant(0.0);
        // Min and Max give the best value seen, or null when every value was null.
        default: return best;
        }
    }
};

// A text or barcode object, bound once: its parts and its format; without
// one, each part that shows a field (or a total of one) takes the format its
// data gives that field, as the window's grid shows it.
struct BoundText {
    QList<TextPart> parts;
    Format format;
    QList<Format> partFormats;
    bool variable = false; // a single part that is a variable of the window's
    // An object's own format overrides the format of every part; partFormats holds one entry per
    // part, so indexing it by part number is always in range.
    const Format& formatOf(qsizetype part) const { return format.isSet() ? format : partFormats[part]; }
};

class Engine : public Scope, private Binder {
public:
    // Source names are sorted so that the fallback search in bindName tries the sources in a fixed
    // order.
    explicit Engine(const Report& r) : rep_(r), t_(r.layout())
    {
        const QStringList names = [&] {
            QStringList n = rep_.sources().keys();
            n.sort();
            return n;
        }();
        for (const QString& n : names) {
            Source s;
            s.src = rep_.sources().value(n);
            const QStringList f = s.src->fieldNames();
            for (int i = 0; i < f.size(); ++i)
                s.fields.insert(f[i].toLower(), i);
            // The cursor starts at the source's current row, clamped into range, so fields outside
            // the data bands show that row.
            s.cursor = s.src->rowCount() > 0 ? std::clamp(s.src->currentRow(), 0, s.src->rowCount() - 1) : -1;
            sourceOrder_ << n;
            sources_.insert(n, s);
        }
        for (const Band& b : t_.bands) {
            switch (b.type) {
            // Only the first band of each single-instance type is used; later ones are ignored.
            case BandType::ReportTitle: title_ = title_ ? title_ : &b; break;
            case BandType::PageHeader: pageHeader_ = pageHeader_ ? pageHeader_ : &b; break;
            case BandType::PageFooter: pageFooter_ = pageFooter_ ? pageFooter_ : &b; break;
            case BandType::ColumnFooter: columnFooter_ = columnFooter_ ? columnFooter_ : &b; break;
            case BandType::ReportSummary: summary_ = summary_ ? summary_ : &b; break;
            case BandType::MasterData: master_ = master_ ? master_ : &b; break;
            case BandType::DetailData: details_ << &b; break;
            case BandType::GroupHeader: groups_ << &b; break;
            // A footer is keyed by the group header band its group names.
            case BandType::GroupFooter: footers_.insert(t_.band(b.group), &b); break;
            }
            if (b.type == BandType::MasterData || b.type == BandType::DetailData)
                source(b.dataset);
        }
        if (!details_.isEmpty() && !master_)
            throw ReportError(QStringLiteral("Report \"%1\": detail data needs a master data band").arg(t_.title));
        // Names are bound as the band that shows them sees them; group
        // conditions as the master data band does.
        for (const Band& b : t_.bands) {
            context_ = &b;
            if (b.type == BandType::GroupHeader) {
                // The group condition is evaluated once per master row, so it is bound with the
                // master band as context.
                context_ = master_;
                groupExpr_.insert(&b, bindNames(parseExpression(b.condition), *this));
                context_ = &b;
            }
            for (const ReportObject& o : b.objects) {
                if (o.type == ObjectType::Text || o.type == ObjectType::Barcode) {
                    BoundText bt{parseText(o.text), Format(o.format), {}};
                    for (TextPart& part : bt.parts) {
                        if (part.expr)
                            part.expr = bindNames(part.expr, *this);
                        // Literal parts get an empty Format, which keeps partFormats aligned with
                        // parts.
                        bt.partFormats << Format(part.expr ? fieldFormat(boundOf(part.expr)) : QString());
                    }
                    // True when the whole text is one binding of kind Constant: a report variable,
                    // or an aggregate that has no data band.
                    bt.variable = bt.parts.size() == 1 && boundOf(bt.parts[0].expr) >= 0
                                  && bindings_[size_t(boundOf(bt.parts[0].expr))].kind == Binding::Constant;
                    texts_.insert(&o, std::move(bt));
                } else if (o.type == ObjectType::Picture && !o.field.isEmpty()) {
                    pictures_.insert(&o, bindName(o.field));
                }
            }
        }
    }

    PreparedReport run()
    {
        out_.title = t_.title;
        out_.width = t_.page.pageWidth();
        out_.height = t_.page.pageHeight();
        // The first page is started before any band, so `place` always has a last page to append
        // to.
        startPage();
        if (master_)
            runMaster();
        if (summary_) {
            fit(summary_);
            place(summary_);
        }
        // Closes the last page, placing its column and page footers.
        endPage();
        const QString total = QString::number(out_.pages.size());
        for (PreparedPage& p : out_.pages)
            for (PreparedItem& it : p.items)
                if (it.text.contains(totalPagesMark))
                    it.text.replace(totalPagesMark, total);
        return std::move(out_);
    }

    QVariant value(int bound) override
    {
        const Binding& b = bindings_[size_t(bound)];
        switch (b.kind) {
        case Binding::PageNo: return pageNo_;
        case Binding::TotalPages: return totalPagesMark;
        case Binding::LineNo: return line_;
        case Binding::Today: return QDate::currentDate();
        // The time is returned already as "hh:mm:ss" text, unlike Today, which is a QDate
        // formatted later.
        case Binding::Now: return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
        case Binding::Constant: return b.value;
        // Reads the source's current row, so the same binding shows whichever row runMaster last
        // moved the cursor to.
        case Binding::Field: return b.source->cursor < 0 ? QVariant() : b.source->src->value(b.source->cursor, b.field);
        case Binding::Total: return totals_[size_t(b.total)].result();
        case Binding::Unknown: break;
        }
        throw ReportError(b.value.toString());
    }

private:
    // The display format of the field a binding shows, or sums, averages or
    // picks the least or most of; empty for anything else.
    QString fieldFormat(int bound) const
    {
        if (bound < 0)
            return {};
        const Binding& b = bindings_[size_t(bound)];
        if (b.kind == Binding::Field)
            return b.source->src->displayFormat(b.field);
        // A count is not in its field's units, so it takes no format; Sum, Avg, Min and Max follow
        // the format of the field in their argument.
        if (b.kind == Binding::Total && totals_[size_t(b.total)].kind != Aggregate::Count)
            return fieldFormat(boundOf(totals_[size_t(b.total)].arg));
        return {};
    }

    int add(Binding b)
    {
        bindings_.push_back(std::move(b));
        return int(bindings_.size() - 1);
    }

    // Resolution order: the built-in names, then report variables, then "source.field", then the
    // band's own data, then the master's, then any source.
    int bindName(const QString& name) override
    {
        const QString key = name.toLower();
        if (key == QLatin1String("page#")) return add({Binding::PageNo});
        if (key == QLatin1String("totalpages")) return add({Binding::TotalPages});
        if (key == QLatin1String("line#")) return add({Binding::LineNo});
        if (key == QLatin1String("date")) return add({Binding::Today});
        if (key == QLatin1String("time")) return add({Binding::Now});
        auto var = rep_.variables().constFind(key);
        if (var != rep_.variables().constEnd())
            return add({Binding::Constant, *var});
        auto field = [&](const Source& s, int f) { return add({Binding::Field, {}, &s, f}); };
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        // "orders.qty" looks up the field qty in source orders; when the text before the dot names
        // no source, the whole key, dot included, is looked up as a field name.
        if (dot > 0) {
            auto s = sources_.constFind(key.left(dot));
            if (s != sources_.constEnd()) {
                const int f = s->field(key.mid(dot + 1));
                if (f < 0)
                    return add({Binding::Unknown, QStringLiteral("Report \"%1\": \"%2\" has no field \"%3\"")
                                                      .arg(t_.title, key.left(dot), name.mid(dot + 1))});
                return field(*s, f);
            }
        }
        // The band's own data first, then its master's, then any other.
        if (context_ && !context_->dataset.isEmpty())
            if (const Source* s = findSource(context_->dataset); s && s->field(key) >= 0)
                return field(*s, s->field(key));
        if (master_)
            if (const Source* s = findSource(master_->dataset); s && s->field(key) >= 0)
                return field(*s, s->field(key));
        for (const QString& n : sourceOrder_) {
            const Source& s = sources_[n];
            if (s.field(key) >= 0)
                return field(s, s.field(key));
        }
        return add({Binding::Unknown, QStringLiteral("Report \"%1\": unknown field or variable [%2]").arg(t_.title, name)});
    }

    int bindAggregate(Aggregate kind, const Expr& arg, const QString& bandName) override
    {
        // Without a band name, the aggregate counts the last detail band, or the master when there
        // are none.
        const Band* target = details_.isEmpty() ? master_ : details_.last();
        if (!bandName.isEmpty()) {
            target = t_.band(bandName);
            if (!target || (target->type != BandType::MasterData && target->type != BandType::DetailData))
                return add({Binding::Unknown, QStringLiteral("Report \"%1\": \"%2\" is no data band").arg(t_.title, bandName)});
        }
        if (!target)
            return add({Binding::Constant, kind == Aggregate::Count || kind == Aggregate::Sum ? QVariant(0) : QVariant()});
        Total t;
        t.kind = kind;
        t.band = target;
        const BandType where = context_ ? context_->type : BandType::MasterData;
        // The context band decides the range: a page or column footer totals its page. A group
        // footer totals its group, falling back to the whole report when its header is not among
        // groups_.
        if (where == BandType::PageFooter || where == BandType::ColumnFooter) {
            t.range = Total::Page;
        } else if (where == BandType::GroupFooter) {
            t.group = int(groups_.indexOf(t_.band(context_->group)));
            t.range = t.group >= 0 ? Total::Group : Total::Report;
        }
        if (arg) {
            const Band* save = context_;
            // The argument is bound as the target band sees its names, not as the footer showing
            // the total does.
            context_ = target;
            t.arg = bindNames(arg, *this);
            context_ = save;
        }
        totals_.push_back(std::move(t));
        return add({Binding::Total, {}, nullptr, -1, int(totals_.size() - 1)});
    }

    // A row of a data band printed: its running totals take it in.
    void printed(const Band* band)
    {
        for (Total& t : totals_) {
            if (t.band != band)
                continue;
            // Count includes every printed row, even where the argument is null; Min and Max skip
            // nulls, and Sum adds toNumber of whatever is there.
            ++t.count;
            if (t.kind == Aggregate::Count)
                continue;
            const QVariant v = evaluate(t.arg, *this);
            if (t.kind == Aggregate::Min || t.kind == Aggregate::Max) {
                if (v.isNull())
                    continue;
                const double d = toNumber(v);
                if (t.best.isNull() || (t.kind == Aggregate::Min ? d < t.best.toDouble() : d > t.best.toDouble()))
                    t.best = d;
            } else {
                t.sum += toNumber(v);
            }
        }
    }

    void restart(Total::Range range, int group = -1)
    {
        for (Total& t : totals_)
            if (t.range == range && t.group == group)
                t.reset();
    }

    const Source* findSource(const QString& name) const
    {
        auto it = sources_.constFind(name.toLower());
        return it == sources_.constEnd() ? nullptr : &*it;
    }
    Source* source(const QString& name)
    {
        auto it = sources_.find(name.toLower());
        if (it == sources_.end())
            throw ReportError(QStringLiteral("Report \"%1\": no data named \"%2\" is bound").arg(t_.title, name));
        return &*it;
    }

    void runMaster()
    {
        Source* ms = source(master_->dataset);
        // Detail rows by their link value, found once.
        struct Link {
            Source* source;
            int masterField = -1;
            QHash<QString, QList<int>> rows;
        };
        QList<Link> links;
        for (const Band* d : details_) {
            // Throws when a detail band's dataset is not bound.
            Link l{source(d->dataset)};
            if (!d->masterField.isEmpty() && !d->detailField.isEmpty()) {
                const int f = l.source->field(d->detailField);
                l.masterField = ms->field(d->masterField);
                if (f < 0 || l.masterField < 0)
                    throw ReportError(QStringLiteral("Report \"%1\": band \"%2\" links unknown fields").arg(t_.title, d->name));
                // Detail rows are grouped by the link field's text once, so each master row finds
                // its detail rows by hash lookup instead of a scan.
                for (int r = 0; r < l.source->src->rowCount(); ++r)
                    l.rows[l.source->src->value(r, f).toString()].append(r);
            }
            links << std::move(l);
        }
        const int rows = ms->src->rowCount();
        // The previous master row's group values; compared from the second row on.
        QList<QVariant> prev(groups_.size());
        for (int r = 0; r < rows; ++r) {
            ms->cursor = r;
            // Groups whose value changed: close from the inside out, then open.
            int changed = groups_.size();
            QList<QVariant> vals;
            for (int g = 0; g < groups_.size(); ++g) {
                vals << evaluate(groupExpr_.value(groups_[g]), *this);
                if (changed == groups_.size() && (r == 0 || vals[g] != prev[g]))
                    changed = g;
            }
            if (r > 0 && changed < groups_.size()) {
                // The footers of the closed groups are printed with the cursor on the group's last
                // row, so their fields show that group and not the next.
                ms->cursor = r - 1;
                closeGroups(changed);
                ms->cursor = r;
            }
            for (int g = changed; g < groups_.size(); ++g) {
                // Group totals are cleared as the header opens, so the footer at its close shows
                // just that group's rows.
                restart(Total::Group, g);
                fit(groups_[g]);
                place(groups_[g]);
            }
            prev = vals;
            // Line# counts master rows from 1 across the whole report.
            line_ = r + 1;
            // fit runs before printed, so that a page break clears the page totals before this row
            // is added; printed runs before place, so a total in the band itself already includes
            // its row.
            fit(master_);
            printed(master_);
            place(master_);
            for (qsizetype i = 0; i < details_.size(); ++i) {
                const Band* d = details_[i];
                const Link& l = links[i];
                QList<int> drows;
                if (l.masterField >= 0) {
                    drows = l.rows.value(ms->src->value(r, l.masterField).toString());
                } else {
                    for (int dr = 0; dr < l.source->src->rowCount(); ++dr)
                        drows << dr;
                }
                int n = 0;
                for (int dr : drows) {
                    l.source->cursor = dr;
                    // Within a detail band, Line# restarts at 1 for each master row.
                    line_ = ++n;
                    fit(d);
                    printed(d);
                    place(d);
                }
            }
        }
        if (rows > 0) {
            ms->cursor = rows - 1;
            // After the last row, every group is closed with the cursor on that row; an empty
            // master opens and closes no group.
            closeGroups(0);
        }
    }

    void closeGroups(int from)
    {
        // Footers are closed from the innermost group outward; groups without a footer are
        // skipped.
        for (qsizetype g = groups_.size() - 1; g >= from; --g) {
            const Band* f = footers_.value(groups_[g]);
            if (!f)
                continue;
            fit(f);
            place(f);
        }
    }

    void startPage()
    {
        out_.pages.append(PreparedPage{});
        ++pageNo_;
        y_ = t_.page.top;
        restart(Total::Page);
        // limit_ is where the body must end: above the bottom margin and above the page and column
        // footers, whose heights are reserved on every page.
        limit_ = t_.page.pageHeight() - t_.page.bottom - (pageFooter_ ? pageFooter_->height : 0)
               - (columnFooter_ ? columnFooter_->height : 0);
        if (pageNo_ == 1 && title_)
            place(title_);
        if (pageHeader_)
            place(pageHeader_);
        // bodyTop_ marks where data starts below the title and header, for the empty-page test in
        // fit.
        bodyTop_ = y_;
    }

    void endPage()
    {
        // The column footer follows right after the last band, while the page footer is pinned to
        // the bottom margin.
        if (columnFooter_)
            place(columnFooter_);
        if (pageFooter_) {
            y_ = t_.page.pageHeight() - t_.page.bottom - pageFooter_->height;
            place(pageFooter_);
        }
    }

    // A new page when the band does not fit (or a break was asked for); a
    // band taller than a whole page is printed anyway, clipped.
    void fit(const Band* b)
    {
        // A band is moved to a new page only when the body already holds something; otherwise a
        // band taller than the body would start new pages without end. The 1e-6 allows for
        // rounding in the millimetre sums.
        if (breakPending_ || (y_ + b->height > limit_ + 1e-6 && y_ > bodyTop_ + 1e-6)) {
            breakPending_ = false;
            endPage();
            startPage();
        }
    }

    void place(const Band* b)
    {
        PreparedPage& page = out_.pages.last();
        const double x0 = t_.page.left;
        for (const ReportObject& o : b->objects) {
            // Object positions are relative to the left margin and to the band's top at the
            // current y_.
            PreparedItem it = placeObject(o, QRectF(x0 + o.x, y_ + o.y, o.width, o.height));
            if (o.type == ObjectType::Text || o.type == ObjectType::Barcode) {
                // The constructor bound every text and barcode object of every band, so the lookup
                // always finds one.
                const BoundText& bt = *texts_.constFind(&o);
                for (qsizetype i = 0; i < bt.parts.size(); ++i) {
                    const TextPart& part = bt.parts[i];
                    if (!part.expr) {
                        it.text += part.literal;
                        continue;
                    }
                    const QVariant v = evaluate(part.expr, *this);
                    it.text += bt.formatOf(i).apply(v);
                    // A number alone in a left-aligned text stands to the
                    // right, as the grid shows numbers; so does a window's
                    // value that reads as one (its footer's sums).
                    if (bt.parts.size() == 1 && (isNumber(v) || (bt.variable && readsAsNumber(v.toString())))
                        && (it.align & Qt::AlignHorizontal_Mask) == Qt::AlignLeft)
                        it.align = (it.align & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight;
                }
            } else if (o.type == ObjectType::Picture) {
                it.image = picture(o);
            }
            if (o.type == ObjectType::Barcode)
                checkBarcode(it);
            page.items.append(std::move(it));
        }
        // y_ advances by the band's full height, whatever its objects occupy.
        y_ += b->height;
        if (b->newPageAfter)
            breakPending_ = true;
    }

    // A code the symbology refuses is named once to the caller.
    void checkBarcode(const PreparedItem& it)
    {
        const auto key = std::make_pair(int(it.barcode), it.text);
        // Each type and code pair is checked once, in the order the pages first show it; empty
        // codes draw nothing and are never reported.
        if (it.text.isEmpty() || checkedBarcodes_.contains(key))
            return;
        checkedBarcodes_.insert(key);
        const QString reason = barcodeError(it.barcode, it.text);
        if (!reason.isEmpty())
            out_.undrawnBarcodes.append({it.text, it.barcode, reason});
    }

    QImage picture(const ReportObject& o)
    {
        if (!o.field.isEmpty())
            return QImage::fromData(value(pictures_.value(&o)).toByteArray());
        if (o.file.isEmpty())
            return {};
        QString path = o.file;
        if (QDir::isRelativePath(path))
            path = QDir(QCoreApplication::applicationDirPath()).filePath(path);
        auto it = images_.constFind(path);
        // File images are loaded once per path; a path that fails to load is cached as a null
        // image too.
        if (it == images_.constEnd())
            it = images_.insert(path, QImage(path));
        return *it;
    }

    const Report& rep_;
    const ReportTemplate& t_;
    PreparedReport out_;
    QHash<QString, Source> sources_;
    QStringList sourceOrder_;
    std::vector<Binding> bindings_;
    std::vector<Total> totals_;
    const Band* context_ = nullptr; // the band whose names are being bound
    QHash<const ReportObject*, BoundText> texts_;
    QHash<const ReportObject*, int> pictures_;
    QHash<const Band*, Expr> groupExpr_;
    QHash<QString, QImage> images_;
    QSet<std::pair<int, QString>> checkedBarcodes_;
    const Band *title_ = nullptr, *pageHeader_ = nullptr, *pageFooter_ = nullptr, *columnFooter_ = nullptr,
               *summary_ = nullptr, *master_ = nullptr;
    QList<const Band*> details_, groups_;
    QHash<const Band*, const Band*> footers_;
    // Millimetres from the paper's top edge: the current position, the body's lower limit and the
    // body's top.
    double y_ = 0, limit_ = 0, bodyTop_ = 0;
    int pageNo_ = 0;
    // The number that the Line# name shows.
    int line_ = 0;
    bool breakPending_ = false;
};

} // namespace

Report Report::fromBytes(const QByteArray& bytes) { return Report(ReportTemplate::fromXml(bytes)); }

Report Report::fromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Cannot read the report file \"%1\": %2").arg(path, f.errorString()));
    // The size is checked before reading, so an oversized file is never read into memory.
    if (f.size() > ReportTemplate::maxBytes)
        throw ReportError(QStringLiteral("Report file \"%1\" is too large").arg(path));
    return fromBytes(f.readAll());
}

void Report::saveToFile(const QString& path) const
{
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(toBytes()) < 0 || !f.commit())
        throw ReportError(QStringLiteral("Cannot write the report file \"%1\": %2").arg(path, f.errorString()));
}

void Report::bind(const QString& name, const ReportDataSource* source)
{
    // Names are keys in lower case, so binding "Orders" and "orders" replaces one source;
    // sourceNames_ keeps the spelling first used.
    if (!sources_.contains(name.toLower()))
        sourceNames_ << name;
    sources_.insert(name.toLower(), source);
}

void Report::bind(const QString& name, std::shared_ptr<const ReportDataSource> source)
{
    bind(name, source.get());
    // The shared pointer is kept in owned_ so that the source outlives the raw pointer stored in
    // sources_.
    owned_.append(std::move(source));
}

void Report::setVariable(const QString& name, const QVariant& value) { variables_.insert(name.toLower(), value); }
QVariant Report::variable(const QString& name) const { return variables_.value(name.toLower()); }

PreparedReport Report::prepare() const
{
    // Every call builds a new Engine, so the pages reflect the sources' current rows and the
    // current date and time.
    PreparedReport pages = Engine(*this).run();
    // The callback is called only when some barcode could not be drawn.
    if (!pages.undrawnBarcodes.isEmpty() && undrawnBarcodes_)
        undrawnBarcodes_(pages.undrawnBarcodes);
    return pages;
}

void Report::exportPdf(const QString& file) const { writePdf(prepare(), file); }

} // namespace report

#include "platform/report/Report.h"
#include "platform/report/ReportExpr.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

namespace report {

namespace {

const QString totalPagesMark = QStringLiteral("\x01TOTALPAGES\x01");

QString formatNumber(double d, const QString& fmt)
{
    const qsizetype dot = fmt.indexOf(QLatin1Char('.'));
    int decimals = 0;
    if (dot >= 0)
        for (qsizetype i = dot + 1; i < fmt.size() && (fmt[i] == QLatin1Char('0') || fmt[i] == QLatin1Char('#')); ++i)
            ++decimals;
    QLocale c = QLocale::c();
    c.setNumberOptions(fmt.contains(QLatin1Char(',')) ? QLocale::NumberOptions() : QLocale::OmitGroupSeparator);
    return c.toString(d, 'f', decimals);
}

bool isNumberFormat(const QString& fmt)
{
    for (QChar ch : fmt)
        if (ch.isLetter())
            return false;
    return fmt.contains(QLatin1Char('0')) || fmt.contains(QLatin1Char('#'));
}

// How a value shows in a text: the object's format, else a plain form.
QString formatValue(const QVariant& v, const QString& fmt)
{
    if (v.isNull() || v.typeId() == QMetaType::QByteArray)
        return {};
    if (!fmt.isEmpty()) {
        if (isNumberFormat(fmt)) {
            bool ok = false;
            const double d = toNumber(v, &ok);
            if (ok)
                return formatNumber(d, fmt);
        } else if (v.typeId() == QMetaType::QDate) {
            return v.toDate().toString(fmt);
        } else if (v.canConvert<QDateTime>() && v.toDateTime().isValid()) {
            return v.toDateTime().toString(fmt);
        }
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'f', 10).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.toString(dt.time() == QTime(0, 0) ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

struct Source {
    const ReportDataSource* src = nullptr;
    QHash<QString, int> fields; // lower-case name -> index
    int cursor = 0;
    int field(const QString& name) const { return fields.value(name.toLower(), -1); }
};

// One data row printed: which band, which row, and the master row it hangs on.
struct Printed {
    const Band* band;
    int row;
    int masterRow;
};

class Engine : public Scope {
public:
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
            s.cursor = s.src->rowCount() > 0 ? std::clamp(s.src->currentRow(), 0, s.src->rowCount() - 1) : -1;
            sourceOrder_ << n;
            sources_.insert(n, s);
        }
        for (const Band& b : t_.bands) {
            switch (b.type) {
            case BandType::ReportTitle: title_ = title_ ? title_ : &b; break;
            case BandType::PageHeader: pageHeader_ = pageHeader_ ? pageHeader_ : &b; break;
            case BandType::PageFooter: pageFooter_ = pageFooter_ ? pageFooter_ : &b; break;
            case BandType::ColumnFooter: columnFooter_ = columnFooter_ ? columnFooter_ : &b; break;
            case BandType::ReportSummary: summary_ = summary_ ? summary_ : &b; break;
            case BandType::MasterData: master_ = master_ ? master_ : &b; break;
            case BandType::DetailData: details_ << &b; break;
            case BandType::GroupHeader: groups_ << &b; break;
            case BandType::GroupFooter: footers_.insert(t_.band(b.group), &b); break;
            }
            if (b.type == BandType::MasterData || b.type == BandType::DetailData)
                source(b.dataset);
            if (b.type == BandType::GroupHeader)
                groupExpr_.insert(&b, parseExpression(b.condition));
            for (const ReportObject& o : b.objects)
                if (o.type == ObjectType::Text || o.type == ObjectType::Barcode)
                    texts_.insert(&o, parseText(o.text));
        }
        if (!details_.isEmpty() && !master_)
            throw ReportError(QStringLiteral("Report \"%1\": detail data needs a master data band").arg(t_.title));
    }

    PreparedReport run()
    {
        out_.title = t_.title;
        out_.width = t_.page.pageWidth();
        out_.height = t_.page.pageHeight();
        startPage();
        if (master_)
            runMaster();
        if (summary_) {
            current_ = summary_;
            fit(summary_);
            place(summary_);
        }
        endPage();
        const QString total = QString::number(out_.pages.size());
        for (PreparedPage& p : out_.pages)
            for (PreparedItem& it : p.items)
                if (it.text.contains(totalPagesMark))
                    it.text.replace(totalPagesMark, total);
        return std::move(out_);
    }

    QVariant lookup(const QString& name) override
    {
        const QString key = name.toLower();
        if (key == QLatin1String("page#")) return pageNo_;
        if (key == QLatin1String("totalpages")) return totalPagesMark;
        if (key == QLatin1String("line#")) return line_;
        if (key == QLatin1String("date")) return QDate::currentDate();
        if (key == QLatin1String("time")) return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
        auto var = rep_.variables().constFind(key);
        if (var != rep_.variables().constEnd())
            return *var;
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            auto s = sources_.constFind(key.left(dot));
            if (s != sources_.constEnd()) {
                const int f = s->field(key.mid(dot + 1));
                if (f < 0)
                    throw ReportError(QStringLiteral("Report \"%1\": \"%2\" has no field \"%3\"").arg(t_.title, key.left(dot), name.mid(dot + 1)));
                return valueAt(*s, f);
            }
        }
        // The band's own data first, then its master's, then any other.
        if (current_ && !current_->dataset.isEmpty())
            if (const Source* s = findSource(current_->dataset); s && s->field(key) >= 0)
                return valueAt(*s, s->field(key));
        if (master_)
            if (const Source* s = findSource(master_->dataset); s && s->field(key) >= 0)
                return valueAt(*s, s->field(key));
        for (const QString& n : sourceOrder_) {
            const Source& s = sources_[n];
            if (s.field(key) >= 0)
                return valueAt(s, s.field(key));
        }
        throw ReportError(QStringLiteral("Report \"%1\": unknown field or variable [%2]").arg(t_.title, name));
    }

    QVariant aggregate(Aggregate kind, const Expr& arg, const QString& bandName) override
    {
        const Band* target = details_.isEmpty() ? master_ : details_.last();
        if (!bandName.isEmpty()) {
            target = t_.band(bandName);
            if (!target || (target->type != BandType::MasterData && target->type != BandType::DetailData))
                throw ReportError(QStringLiteral("Report \"%1\": \"%2\" is no data band").arg(t_.title, bandName));
        }
        if (!target)
            return kind == Aggregate::Count || kind == Aggregate::Sum ? QVariant(0) : QVariant();
        qsizetype from = 0;
        if (current_->type == BandType::PageFooter || current_->type == BandType::ColumnFooter)
            from = pageStart_;
        else if (current_->type == BandType::GroupFooter)
            from = groupStart_.value(groups_.indexOf(t_.band(current_->group)), 0);
        Source* ts = source(target->dataset);
        Source* ms = source(master_->dataset);
        const int saveT = ts->cursor, saveM = ms->cursor;
        const Band* saveBand = current_;
        current_ = target;
        int count = 0;
        double sum = 0;
        QVariant best;
        for (qsizetype i = from; i < printed_.size(); ++i) {
            const Printed& pr = printed_[i];
            if (pr.band != target)
                continue;
            ++count;
            if (kind == Aggregate::Count)
                continue;
            ms->cursor = pr.masterRow;
            ts->cursor = pr.row;
            const QVariant v = evaluate(arg, *this);
            if (kind == Aggregate::Min || kind == Aggregate::Max) {
                if (v.isNull())
                    continue;
                const double d = toNumber(v);
                if (best.isNull() || (kind == Aggregate::Min ? d < best.toDouble() : d > best.toDouble()))
                    best = d;
            } else {
                sum += toNumber(v);
            }
        }
        ts->cursor = saveT;
        ms->cursor = saveM;
        current_ = saveBand;
        switch (kind) {
        case Aggregate::Count: return count;
        case Aggregate::Sum: return sum;
        case Aggregate::Avg: return count ? QVariant(sum / count) : QVariant(0.0);
        default: return best;
        }
    }

private:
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
    static QVariant valueAt(const Source& s, int field)
    {
        return s.cursor < 0 ? QVariant() : s.src->value(s.cursor, field);
    }

    void runMaster()
    {
        Source* ms = source(master_->dataset);
        // Detail rows by their link value, found once.
        QHash<const Band*, QHash<QString, QList<int>>> index;
        for (const Band* d : details_) {
            if (d->masterField.isEmpty() || d->detailField.isEmpty())
                continue;
            const Source* ds = source(d->dataset);
            const int f = ds->field(d->detailField);
            if (f < 0 || ms->field(d->masterField) < 0)
                throw ReportError(QStringLiteral("Report \"%1\": band \"%2\" links unknown fields").arg(t_.title, d->name));
            auto& idx = index[d];
            for (int r = 0; r < ds->src->rowCount(); ++r)
                idx[ds->src->value(r, f).toString()].append(r);
        }
        const int rows = ms->src->rowCount();
        QList<QVariant> prev(groups_.size());
        groupStart_.fill(0, groups_.size());
        for (int r = 0; r < rows; ++r) {
            ms->cursor = r;
            current_ = master_;
            // Groups whose value changed: close from the inside out, then open.
            int changed = groups_.size();
            QList<QVariant> vals;
            for (int g = 0; g < groups_.size(); ++g) {
                vals << evaluate(groupExpr_.value(groups_[g]), *this);
                if (changed == groups_.size() && (r == 0 || vals[g] != prev[g]))
                    changed = g;
            }
            if (r > 0 && changed < groups_.size()) {
                ms->cursor = r - 1;
                closeGroups(changed);
                ms->cursor = r;
            }
            for (int g = changed; g < groups_.size(); ++g) {
                groupStart_[g] = printed_.size();
                current_ = groups_[g];
                fit(groups_[g]);
                place(groups_[g]);
            }
            prev = vals;
            line_ = r + 1;
            current_ = master_;
            fit(master_);
            printed_.append({master_, r, r});
            place(master_);
            for (const Band* d : details_) {
                Source* ds = source(d->dataset);
                QList<int> drows;
                if (index.contains(d)) {
                    drows = index[d].value(ms->src->value(r, ms->field(d->masterField)).toString());
                } else {
                    for (int i = 0; i < ds->src->rowCount(); ++i)
                        drows << i;
                }
                int n = 0;
                for (int dr : drows) {
                    ds->cursor = dr;
                    line_ = ++n;
                    current_ = d;
                    fit(d);
                    printed_.append({d, dr, r});
                    place(d);
                }
            }
        }
        if (rows > 0) {
            ms->cursor = rows - 1;
            closeGroups(0);
        }
    }

    void closeGroups(int from)
    {
        for (qsizetype g = groups_.size() - 1; g >= from; --g) {
            const Band* f = footers_.value(groups_[g]);
            if (!f)
                continue;
            current_ = f;
            fit(f);
            place(f);
        }
    }

    void startPage()
    {
        out_.pages.append(PreparedPage{});
        ++pageNo_;
        y_ = t_.page.top;
        pageStart_ = printed_.size();
        limit_ = t_.page.pageHeight() - t_.page.bottom - (pageFooter_ ? pageFooter_->height : 0)
               - (columnFooter_ ? columnFooter_->height : 0);
        const Band* save = current_;
        if (pageNo_ == 1 && title_) {
            current_ = title_;
            place(title_);
        }
        if (pageHeader_) {
            current_ = pageHeader_;
            place(pageHeader_);
        }
        current_ = save;
        bodyTop_ = y_;
    }

    void endPage()
    {
        const Band* save = current_;
        if (columnFooter_) {
            current_ = columnFooter_;
            place(columnFooter_);
        }
        if (pageFooter_) {
            current_ = pageFooter_;
            y_ = t_.page.pageHeight() - t_.page.bottom - pageFooter_->height;
            place(pageFooter_);
        }
        current_ = save;
    }

    // A new page when the band does not fit (or a break was asked for); a
    // band taller than a whole page is printed anyway, clipped.
    void fit(const Band* b)
    {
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
            PreparedItem it = placeObject(o, QRectF(x0 + o.x, y_ + o.y, o.width, o.height));
            if (o.type == ObjectType::Text || o.type == ObjectType::Barcode) {
                for (const TextPart& part : texts_.value(&o))
                    it.text += part.expr ? formatValue(evaluate(part.expr, *this), o.format) : part.literal;
            } else if (o.type == ObjectType::Picture) {
                it.image = picture(o);
            }
            page.items.append(std::move(it));
        }
        y_ += b->height;
        if (b->newPageAfter)
            breakPending_ = true;
    }

    QImage picture(const ReportObject& o)
    {
        if (!o.field.isEmpty()) {
            const QVariant v = lookup(o.field);
            return QImage::fromData(v.toByteArray());
        }
        if (o.file.isEmpty())
            return {};
        QString path = o.file;
        if (QDir::isRelativePath(path))
            path = QDir(QCoreApplication::applicationDirPath()).filePath(path);
        auto it = images_.constFind(path);
        if (it == images_.constEnd())
            it = images_.insert(path, QImage(path));
        return *it;
    }

    const Report& rep_;
    const ReportTemplate& t_;
    PreparedReport out_;
    QHash<QString, Source> sources_;
    QStringList sourceOrder_;
    QHash<const ReportObject*, QList<TextPart>> texts_;
    QHash<const Band*, Expr> groupExpr_;
    QHash<QString, QImage> images_;
    const Band *title_ = nullptr, *pageHeader_ = nullptr, *pageFooter_ = nullptr, *columnFooter_ = nullptr,
               *summary_ = nullptr, *master_ = nullptr;
    QList<const Band*> details_, groups_;
    QHash<const Band*, const Band*> footers_;
    const Band* current_ = nullptr;
    QList<Printed> printed_;
    QList<qsizetype> groupStart_;
    qsizetype pageStart_ = 0;
    double y_ = 0, limit_ = 0, bodyTop_ = 0;
    int pageNo_ = 0;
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
    if (f.size() > ReportTemplate::maxBytes)
        throw ReportError(QStringLiteral("Report file \"%1\" is too large").arg(path));
    return fromBytes(f.readAll());
}

void Report::saveToFile(const QString& path) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(toBytes()) < 0 || !f.commit())
        throw ReportError(QStringLiteral("Cannot write the report file \"%1\": %2").arg(path, f.errorString()));
}

void Report::bind(const QString& name, const ReportDataSource* source)
{
    if (!sources_.contains(name.toLower()))
        sourceNames_ << name;
    sources_.insert(name.toLower(), source);
}

void Report::bind(const QString& name, std::shared_ptr<const ReportDataSource> source)
{
    bind(name, source.get());
    owned_.append(std::move(source));
}

void Report::setVariable(const QString& name, const QVariant& value) { variables_.insert(name.toLower(), value); }
QVariant Report::variable(const QString& name) const { return variables_.value(name.toLower()); }

PreparedReport Report::prepare() const { return Engine(*this).run(); }

void Report::exportPdf(const QString& file) const { writePdf(prepare(), file); }

} // namespace report

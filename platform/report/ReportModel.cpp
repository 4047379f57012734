/*
 * Reads and writes report templates in the XML form described in ReportModel.h. fromXml streams
 * through the data with a QXmlStreamReader and accepts one root element holding Page, Variable and
 * Band children. Each band reads its object elements through readBand and readObject. Every
 * element's attributes go through Attrs, which refuses unknown names and out-of-range values with
 * a ReportError naming the current line. Once the whole document is read, checkStructure applies
 * the rules that span elements; toXml writes the same form and leaves out attributes that equal
 * their defaults.
 */
#include "platform/report/ReportModel.h"
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

// The message is kept as UTF-8 in std::runtime_error, and message() decodes it back to a QString.
ReportError::ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}
QString ReportError::message() const { return QString::fromUtf8(what()); }

namespace {

const char* const rootName = "HalvantaReport";
// Limits on template size, checked while reading so that an oversized template fails early;
// maxLength bounds every coordinate and size in millimetres.
constexpr int maxBands = 200;
constexpr int maxVariables = 200;
constexpr int maxObjects = 2000;
constexpr qsizetype maxText = 64 * 1024;
constexpr double maxLength = 5000; // mm

// Pairs an enum value, as an int, with its spelling in the XML; the tables below are searched
// linearly.
struct NamedValue {
    int value;
    const char* name;
};

const NamedValue bandNames[] = {
    {int(BandType::ReportTitle), "ReportTitle"}, {int(BandType::PageHeader), "PageHeader"},
    {int(BandType::MasterData), "MasterData"},   {int(BandType::DetailData), "DetailData"},
    {int(BandType::GroupHeader), "GroupHeader"}, {int(BandType::GroupFooter), "GroupFooter"},
    {int(BandType::ColumnFooter), "ColumnFooter"}, {int(BandType::PageFooter), "PageFooter"},
    {int(BandType::ReportSummary), "ReportSummary"},
};
const NamedValue barcodeNames[] = {
    {int(BarcodeType::Code128), "code128"}, {int(BarcodeType::Ean13), "ean13"}, {int(BarcodeType::Code39), "code39"}};
const NamedValue objectNames[] = {{int(ObjectType::Text), "Text"}, {int(ObjectType::Line), "Line"},
    {int(ObjectType::Rect), "Rect"}, {int(ObjectType::Picture), "Picture"}, {int(ObjectType::Barcode), "Barcode"}};

// Spelling of v in table, or an empty string when no entry has that value.
template <size_t N>
QString nameOf(const NamedValue (&table)[N], int v)
{
    for (const auto& n : table)
        if (n.value == v)
            return QString::fromLatin1(n.name);
    return {};
}
// Exact, case-sensitive match against the spellings; callers treat -1 as an unknown value.
template <size_t N>
int valueOf(const NamedValue (&table)[N], QStringView s)
{
    for (const auto& n : table)
        if (s == QLatin1String(n.name))
            return n.value;
    return -1;
}

// At most 10 significant digits, so 210 becomes "210" and 0.2 becomes "0.2"; a value with more
// digits is rounded and reads back slightly different.
QString num(double v) { return QString::number(v, 'g', 10); }

// HCenter is tested first, and a value with no horizontal flag is written as "left".
QString hAlignName(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter) return QStringLiteral("center");
    if (a & Qt::AlignRight) return QStringLiteral("right");
    if (a & Qt::AlignJustify) return QStringLiteral("justify");
    return QStringLiteral("left");
}
// AlignVCenter, or no vertical flag at all, is written as "middle".
QString vAlignName(Qt::Alignment a)
{
    if (a & Qt::AlignTop) return QStringLiteral("top");
    if (a & Qt::AlignBottom) return QStringLiteral("bottom");
    return QStringLiteral("middle");
}
// Letters in the fixed order l, t, r, b, so FrameAll gives "ltrb" and 0 gives an empty string that
// toXml omits.
QString frameName(int f)
{
    QString s;
    if (f & FrameLeft) s += QLatin1Char('l');
    if (f & FrameTop) s += QLatin1Char('t');
    if (f & FrameRight) s += QLatin1Char('r');
    if (f & FrameBottom) s += QLatin1Char('b');
    return s;
}

// Reads one element's attributes strictly: each must be known, each value valid.
class Attrs {
public:
    // Checks every attribute of the current element at once and throws on the first unknown name;
    // the values are kept as strings and checked only when read through the accessors below.
    Attrs(QXmlStreamReader& xml, std::initializer_list<const char*> known) : xml_(xml)
    {
        for (const auto& a : xml.attributes()) {
            bool ok = false;
            for (const char* k : known)
                ok = ok || a.name() == QLatin1String(k);
            if (!ok)
                fail(QStringLiteral("unknown attribute \"%1\" on <%2>").arg(a.name(), xml.name()));
            values_.insert(a.name().toString(), a.value().toString());
        }
    }
    // Same message format as the fail lambda in fromXml, using the reader's line at the moment of
    // the call.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportError(QStringLiteral("Report template, line %1: %2").arg(xml_.lineNumber()).arg(what));
    }
    bool has(const char* k) const { return values_.contains(QLatin1String(k)); }
    // A missing attribute yields def; the length limit applies to whichever string is returned.
    QString str(const char* k, const QString& def = {}) const
    {
        QString v = values_.value(QLatin1String(k), def);
        if (v.size() > maxText)
            fail(QStringLiteral("attribute \"%1\" is too long").arg(QLatin1String(k)));
        return v;
    }
    // A missing attribute returns def without a range check. The negated test also refuses NaN,
    // because every comparison with NaN is false. For example, lineWidth="25" with the range 0 to
    // 20 fails.
    double number(const char* k, double def, double lo, double hi) const
    {
        if (!has(k))
            return def;
        bool ok = false;
        double v = values_.value(QLatin1String(k)).toDouble(&ok);
        if (!ok || !(v >= lo && v <= hi))
            fail(QStringLiteral("attribute \"%1\" must be a number from %2 to %3").arg(QLatin1String(k)).arg(lo).arg(hi));
        return v;
    }
    // Only "1", "true", "0" and "false" are accepted, so "yes" fails; fail never returns, so no
    // final return is needed.
    bool flag(const char* k, bool def) const
    {
        if (!has(k))
            return def;
        QString v = values_.value(QLatin1String(k));
        if (v == QLatin1String("1") || v == QLatin1String("true")) return true;
        if (v == QLatin1String("0") || v == QLatin1String("false")) return false;
        fail(QStringLiteral("attribute \"%1\" must be 0 or 1").arg(QLatin1String(k)));
    }
    // The leading '#' is required, so colour names such as "red", which QColor would accept, are
    // refused.
    QColor color(const char* k, const QColor& def) const
    {
        if (!has(k))
            return def;
        QString v = values_.value(QLatin1String(k));
        QColor c = QColor::fromString(v);
        if (!v.startsWith(QLatin1Char('#')) || !c.isValid())
            fail(QStringLiteral("attribute \"%1\" must be a colour #rrggbb").arg(QLatin1String(k)));
        return c;
    }
    // A missing attribute gives def; a present value that is not in the table fails.
    template <size_t N>
    int choice(const char* k, const NamedValue (&table)[N], int def) const
    {
        if (!has(k))
            return def;
        int v = valueOf(table, values_.value(QLatin1String(k)));
        if (v < 0)
            fail(QStringLiteral("attribute \"%1\" has an unknown value \"%2\"").arg(QLatin1String(k), values_.value(QLatin1String(k))));
        return v;
    }

private:
    // Held by reference, so an Attrs must not outlive its reader.
    QXmlStreamReader& xml_;
    QHash<QString, QString> values_;
};

// Element text with no child elements.
QString readText(QXmlStreamReader& xml, const Attrs& at)
{
    QString s = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml.hasError())
        at.fail(xml.errorString());
    if (s.size() > maxText)
        at.fail(QStringLiteral("text is too long"));
    return s;
}

// One attribute list serves every object type, so attributes that do not apply to a type are
// accepted and stored anyway.
ReportObject readObject(QXmlStreamReader& xml, ObjectType type)
{
    Attrs at(xml, {"name", "x", "y", "width", "height", "font", "size", "bold", "italic", "underline", "align", "valign",
                   "wrap", "format", "frame", "lineWidth", "color", "fill", "file", "field", "keepAspect", "type",
                   "showText"});
    ReportObject o;
    o.type = type;
    o.name = at.str("name");
    // Only a Line may have a negative width or height, to run up or to the left of (x, y); other
    // objects need sizes of 0 or more.
    const double lo = type == ObjectType::Line ? -maxLength : 0;
    o.x = at.number("x", 0, 0, maxLength);
    o.y = at.number("y", 0, 0, maxLength);
    o.width = at.number("width", o.width, lo, maxLength);
    o.height = at.number("height", o.height, lo, maxLength);
    o.font.family = at.str("font", o.font.family);
    o.font.size = at.number("size", o.font.size, 1, 400);
    o.font.bold = at.flag("bold", false);
    o.font.italic = at.flag("italic", false);
    o.font.underline = at.flag("underline", false);
    // Horizontal and vertical alignment are read separately and combined, so align="right"
    // valign="top" gives AlignRight|AlignTop.
    static const NamedValue hAligns[] = {{int(Qt::AlignLeft), "left"}, {int(Qt::AlignHCenter), "center"},
        {int(Qt::AlignRight), "right"}, {int(Qt::AlignJustify), "justify"}};
    static const NamedValue vAligns[] = {{int(Qt::AlignTop), "top"}, {int(Qt::AlignVCenter), "middle"}, {int(Qt::AlignBottom), "bottom"}};
    o.align = Qt::Alignment(at.choice("align", hAligns, Qt::AlignLeft) | at.choice("valign", vAligns, Qt::AlignVCenter));
    o.wordWrap = at.flag("wrap", false);
    o.format = at.str("format");
    const QString frame = at.str("frame");
    // Letters may come in any order, and repeats are harmless because they are ORed; "lx" fails on
    // the x.
    for (QChar c : frame) {
        int side = c == QLatin1Char('l') ? FrameLeft : c == QLatin1Char('t') ? FrameTop
                 : c == QLatin1Char('r') ? FrameRight : c == QLatin1Char('b') ? FrameBottom : 0;
        if (!side)
            at.fail(QStringLiteral("attribute \"frame\" takes the letters l, t, r, b"));
        o.frame |= side;
    }
    o.lineWidth = at.number("lineWidth", o.lineWidth, 0, 20);
    o.color = at.color("color", o.color);
    // An absent fill gives an invalid colour, which means transparent.
    o.fill = at.color("fill", QColor());
    o.file = at.str("file");
    o.field = at.str("field");
    o.keepAspect = at.flag("keepAspect", true);
    o.barcode = BarcodeType(at.choice("type", barcodeNames, int(BarcodeType::Code128)));
    o.showText = at.flag("showText", true);
    // Read last because reading the text consumes the element up to its end tag.
    o.text = readText(xml, at);
    return o;
}

// objectCount is carried across all bands, so maxObjects limits the whole template rather than
// each band.
Band readBand(QXmlStreamReader& xml, int& objectCount)
{
    Attrs at(xml, {"type", "name", "height", "dataset", "masterField", "detailField", "condition", "group", "newPageAfter"});
    // The type must be given explicitly, because choice's fallback of 0 would silently make the
    // band a ReportTitle.
    if (!at.has("type"))
        at.fail(QStringLiteral("<Band> needs a type"));
    Band b;
    b.type = BandType(at.choice("type", bandNames, 0));
    b.name = at.str("name");
    b.height = at.number("height", b.height, 0, maxLength);
    b.dataset = at.str("dataset");
    b.masterField = at.str("masterField");
    b.detailField = at.str("detailField");
    b.condition = at.str("condition");
    b.group = at.str("group");
    b.newPageAfter = at.flag("newPageAfter", false);
    // Ends at the band's end tag; readObject consumes each child through its end tag.
    while (xml.readNextStartElement()) {
        int t = valueOf(objectNames, xml.name());
        if (t < 0)
            at.fail(QStringLiteral("unknown element <%1> in a band").arg(xml.name()));
        if (++objectCount > maxObjects)
            at.fail(QStringLiteral("more than %1 objects").arg(maxObjects));
        b.objects.append(readObject(xml, ObjectType(t)));
    }
    return b;
}

// Names are compared lowercased, which matches the case-insensitive lookups of band() and
// variable(). Variable names fail when empty after trimming, band names only when empty.
void checkStructure(const ReportTemplate& t)
{
    QSet<QString> variables;
    for (const TemplateVariable& v : t.variables) {
        if (v.name.trimmed().isEmpty())
            throw ReportError(QStringLiteral("Report template: every variable needs a name"));
        if (variables.contains(v.name.toLower()))
            throw ReportError(QStringLiteral("Report template: two variables are named \"%1\"").arg(v.name));
        variables.insert(v.name.toLower());
    }
    QSet<QString> names;
    for (const Band& b : t.bands) {
        if (b.name.isEmpty())
            throw ReportError(QStringLiteral("Report template: every band needs a name"));
        if (names.contains(b.name.toLower()))
            throw ReportError(QStringLiteral("Report template: two bands are named \"%1\"").arg(b.name));
        names.insert(b.name.toLower());
        const bool data = b.type == BandType::MasterData || b.type == BandType::DetailData;
        if (data && b.dataset.isEmpty())
            throw ReportError(QStringLiteral("Report template: band \"%1\" is bound to no data").arg(b.name));
        if (b.type == BandType::GroupHeader && b.condition.trimmed().isEmpty())
            throw ReportError(QStringLiteral("Report template: group \"%1\" has no condition").arg(b.name));
        if (b.type == BandType::GroupFooter) {
            // The header is looked up among all bands, so it may come before or after its footer.
            const Band* h = t.band(b.group);
            if (!h || h->type != BandType::GroupHeader)
                throw ReportError(QStringLiteral("Report template: group footer \"%1\" names no group header").arg(b.name));
        }
    }
}

} // namespace

// Both return an empty string for a value that is not in the table.
QString bandTypeName(BandType t) { return nameOf(bandNames, int(t)); }
QString barcodeTypeName(BarcodeType t) { return nameOf(barcodeNames, int(t)); }

// Code128, and any value not matched by the switch, falls through to "Code 128".
QString barcodeCaption(BarcodeType t)
{
    switch (t) {
    case BarcodeType::Ean13: return QStringLiteral("EAN-13");
    case BarcodeType::Code39: return QStringLiteral("Code 39");
    case BarcodeType::Code128: break;
    }
    return QStringLiteral("Code 128");
}

// The first band whose name matches, ignoring case; the pointer points into bands and is null when
// no band matches.
const Band* ReportTemplate::band(const QString& name) const
{
    for (const Band& b : bands)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

// The first match ignoring case; a missing name gives an empty string, which cannot be told apart
// from a variable whose value is empty.
QString ReportTemplate::variable(const QString& name) const
{
    for (const TemplateVariable& v : variables)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0)
            return v.value;
    return QString();
}

QByteArray ReportTemplate::toXml() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    // Indents one space per level, as in the layout shown in ReportModel.h.
    w.setAutoFormattingIndent(1);
    w.writeStartDocument();
    w.writeStartElement(QLatin1String(rootName));
    w.writeAttribute(QStringLiteral("version"), QString::number(formatVersion));
    if (!title.isEmpty())
        w.writeAttribute(QStringLiteral("title"), title);
    // Page is always written in full, even when it holds the default settings.
    w.writeEmptyElement(QStringLiteral("Page"));
    w.writeAttribute(QStringLiteral("width"), num(page.width));
    w.writeAttribute(QStringLiteral("height"), num(page.height));
    w.writeAttribute(QStringLiteral("orientation"), page.landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    w.writeAttribute(QStringLiteral("left"), num(page.left));
    w.writeAttribute(QStringLiteral("top"), num(page.top));
    w.writeAttribute(QStringLiteral("right"), num(page.right));
    w.writeAttribute(QStringLiteral("bottom"), num(page.bottom));
    for (const TemplateVariable& v : variables) {
        w.writeStartElement(QStringLiteral("Variable"));
        w.writeAttribute(QStringLiteral("name"), v.name);
        w.writeCharacters(v.value);
        w.writeEndElement();
    }
    // A default-constructed object decides which font, lineWidth and color values are left out.
    const ReportObject defaults;
    // Leaves out empty strings, which fromXml reads back as empty.
    auto opt = [&w](const char* k, const QString& v) {
        if (!v.isEmpty())
            w.writeAttribute(QLatin1String(k), v);
    };
    for (const Band& b : bands) {
        w.writeStartElement(QStringLiteral("Band"));
        // Type, name and height are always written; the other band attributes only when they are
        // set.
        w.writeAttribute(QStringLiteral("type"), bandTypeName(b.type));
        w.writeAttribute(QStringLiteral("name"), b.name);
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        opt("dataset", b.dataset);
        opt("masterField", b.masterField);
        opt("detailField", b.detailField);
        opt("condition", b.condition);
        opt("group", b.group);
        if (b.newPageAfter)
            w.writeAttribute(QStringLiteral("newPageAfter"), QStringLiteral("1"));
        for (const ReportObject& o : b.objects) {
            w.writeStartElement(nameOf(objectNames, int(o.type)));
            opt("name", o.name);
            w.writeAttribute(QStringLiteral("x"), num(o.x));
            w.writeAttribute(QStringLiteral("y"), num(o.y));
            w.writeAttribute(QStringLiteral("width"), num(o.width));
            w.writeAttribute(QStringLiteral("height"), num(o.height));
            // Font, alignment, wrap and format are written only for Text and Barcode; on other
            // types these values are not saved and read back as defaults.
            if (o.type == ObjectType::Text || o.type == ObjectType::Barcode) {
                // The font is written whole when any part differs, so a bold-only change writes
                // font, size and bold.
                if (!(o.font == defaults.font)) {
                    w.writeAttribute(QStringLiteral("font"), o.font.family);
                    w.writeAttribute(QStringLiteral("size"), num(o.font.size));
                    if (o.font.bold) w.writeAttribute(QStringLiteral("bold"), QStringLiteral("1"));
                    if (o.font.italic) w.writeAttribute(QStringLiteral("italic"), QStringLiteral("1"));
                    if (o.font.underline) w.writeAttribute(QStringLiteral("underline"), QStringLiteral("1"));
                }
                w.writeAttribute(QStringLiteral("align"), hAlignName(o.align));
                w.writeAttribute(QStringLiteral("valign"), vAlignName(o.align));
                if (o.wordWrap) w.writeAttribute(QStringLiteral("wrap"), QStringLiteral("1"));
                opt("format", o.format);
            }
            opt("frame", frameName(o.frame));
            if (o.lineWidth != defaults.lineWidth)
                w.writeAttribute(QStringLiteral("lineWidth"), num(o.lineWidth));
            // name() gives #rrggbb, so any alpha in the colour is not saved.
            if (o.color != defaults.color)
                w.writeAttribute(QStringLiteral("color"), o.color.name());
            if (o.fill.isValid())
                w.writeAttribute(QStringLiteral("fill"), o.fill.name());
            opt("file", o.file);
            opt("field", o.field);
            // keepAspect is written only for pictures and only when false, the opposite of its
            // default of true.
            if (o.type == ObjectType::Picture && !o.keepAspect)
                w.writeAttribute(QStringLiteral("keepAspect"), QStringLiteral("0"));
            if (o.type == ObjectType::Barcode) {
                w.writeAttribute(QStringLiteral("type"), barcodeTypeName(o.barcode));
                if (!o.showText)
                    w.writeAttribute(QStringLiteral("showText"), QStringLiteral("0"));
            }
            if (!o.text.isEmpty())
                w.writeCharacters(o.text);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Any ReportError raised while reading leaves the caller with no template.
ReportTemplate ReportTemplate::fromXml(const QByteArray& data)
{
    // The size check comes before any parsing.
    if (data.size() > maxBytes)
        throw ReportError(QStringLiteral("Report template is too large (%1 bytes, at most %2)").arg(data.size()).arg(maxBytes));
    if (data.trimmed().isEmpty())
        throw ReportError(QStringLiteral("Report template is empty"));
    QXmlStreamReader xml(data);
    ReportTemplate t;
    bool root = false, page = false;
    int objectCount = 0;
    auto fail = [&xml](const QString& what) {
        throw ReportError(QStringLiteral("Report template, line %1: %2").arg(xml.lineNumber()).arg(what));
    };
    // Skips prolog tokens such as comments and white space until the first start element.
    while (!xml.atEnd()) {
        auto token = xml.readNext();
        // DTDs and entity references are refused outright instead of being processed.
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            fail(QStringLiteral("document type declarations are not allowed"));
        if (token != QXmlStreamReader::StartElement)
            continue;
        // The first element must be the root; any other element name fails here.
        if (xml.name() != QLatin1String(rootName))
            fail(QStringLiteral("not a report template (root <%1>)").arg(xml.name()));
        root = true;
        Attrs at(xml, {"version", "title"});
        if (!at.has("version"))
            at.fail(QStringLiteral("the template has no version"));
        const QString version = at.str("version");
        // Compared as strings, so version="1.0" is refused even though it equals 1 as a number.
        if (version != QString::number(formatVersion))
            at.fail(QStringLiteral("template version %1 is not supported (this program reads version %2)").arg(version).arg(formatVersion));
        t.title = at.str("title");
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Page")) {
                if (page)
                    fail(QStringLiteral("a second <Page>"));
                page = true;
                Attrs p(xml, {"width", "height", "orientation", "left", "top", "right", "bottom"});
                t.page.width = p.number("width", t.page.width, 10, maxLength);
                t.page.height = p.number("height", t.page.height, 10, maxLength);
                static const NamedValue orient[] = {{0, "portrait"}, {1, "landscape"}};
                t.page.landscape = p.choice("orientation", orient, 0) == 1;
                t.page.left = p.number("left", t.page.left, 0, 500);
                t.page.top = p.number("top", t.page.top, 0, 500);
                t.page.right = p.number("right", t.page.right, 0, 500);
                t.page.bottom = p.number("bottom", t.page.bottom, 0, 500);
                // Checked against the oriented size: for 210 by 297 paper in landscape,
                // pageHeight() is 210, so top 105 plus bottom 105 fails.
                if (t.page.left + t.page.right >= t.page.pageWidth() || t.page.top + t.page.bottom >= t.page.pageHeight())
                    p.fail(QStringLiteral("the margins leave no room on the page"));
                // Moves to Page's end tag; anything inside Page is skipped without being checked.
                xml.skipCurrentElement();
                if (xml.hasError())
                    break;
            } else if (xml.name() == QLatin1String("Variable")) {
                // The limit is tested before the element is read, so at most maxVariables are
                // kept.
                if (t.variables.size() >= maxVariables)
                    fail(QStringLiteral("more than %1 variables").arg(maxVariables));
                Attrs v(xml, {"name"});
                const QString name = v.str("name");
                // The name is not checked here; checkStructure refuses empty and duplicate names
                // afterwards.
                t.variables.append({name, readText(xml, v)});
            } else if (xml.name() == QLatin1String("Band")) {
                if (t.bands.size() >= maxBands)
                    fail(QStringLiteral("more than %1 bands").arg(maxBands));
                t.bands.append(readBand(xml, objectCount));
            } else {
                fail(QStringLiteral("unknown element <%1>").arg(xml.name()));
            }
        }
        // Leaves the loop on a reader error, so the checks after it can report the error.
        if (xml.hasError())
            break;
        // Nothing may follow the root element but comments and white space.
        while (!xml.atEnd()) {
            auto tok = xml.readNext();
            // && binds tighter than ||, so the test is a start element, or characters that are not
            // white space; comments and processing instructions pass.
            if (tok == QXmlStreamReader::StartElement || tok == QXmlStreamReader::Characters && !xml.isWhitespace())
                fail(QStringLiteral("content after the template"));
        }
    }
    // Any reader error other than a premature end is reported with its line.
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        fail(xml.errorString());
    // A premature end, or a document with no element at all, counts as incomplete XML.
    if (xml.hasError() || !root)
        throw ReportError(QStringLiteral("Report template is not complete XML: ") + (root ? xml.errorString() : QStringLiteral("no root element")));
    // Cross-element rules run only once the whole document has been read.
    checkStructure(t);
    return t;
}

} // namespace report

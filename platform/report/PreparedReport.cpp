#include "platform/report/PreparedReport.h"
#include "platform/report/Barcode.h"
#include "platform/ui/Text.h"
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <malloc.h>

namespace report {

namespace {

QFont makeFont(const FontSpec& f)
{
    QFont font(f.family);
    // Qt's PDF output loses the text of Latin letters and digits set in the
    // CJK fonts (a search or copy finds "SO" for "SO0001"): those come from a
    // Latin face, the Chinese from the CJK one.
    if (f.family.contains(QLatin1String("CJK"), Qt::CaseInsensitive))
        font.setFamilies({QStringLiteral("DejaVu Sans"), f.family});
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

// The fonts items ask for, each made once; the painter's font changes only
// when an item asks for another than the one before.
class Fonts {
public:
    void apply(QPainter& p, const FontSpec& f)
    {
        if (m_current >= 0 && m_made[size_t(m_current)].first == f)
            return;
        auto it = std::find_if(m_made.begin(), m_made.end(), [&](const auto& m) { return m.first == f; });
        if (it == m_made.end())
            it = m_made.insert(m_made.end(), {f, makeFont(f)});
        m_current = int(it - m_made.begin());
        p.setFont(it->second);
    }
    // The painter's font was put back (restore()).
    void forget() { m_current = -1; }

private:
    std::vector<std::pair<FontSpec, QFont>> m_made;
    int m_current = -1;
};

void paintItem(QPainter& p, const PreparedItem& it, double k, Fonts& fonts)
{
    const QRectF r(it.rect.left() * k, it.rect.top() * k, it.rect.width() * k, it.rect.height() * k);
    auto pen = [&] { return QPen(it.color, std::max(it.lineWidth * k, 0.0), Qt::SolidLine, Qt::FlatCap); };
    switch (it.type) {
    case ObjectType::Line:
        p.setPen(pen());
        p.drawLine(r.topLeft(), r.bottomRight());
        return;
    case ObjectType::Rect:
        p.setPen(it.lineWidth > 0 ? pen() : QPen(Qt::NoPen));
        p.setBrush(it.fill.isValid() ? QBrush(it.fill) : QBrush(Qt::NoBrush));
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        return;
    case ObjectType::Picture: {
        if (it.image.isNull())
            break;
        QRectF target = r;
        if (it.keepAspect) {
            QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            target = QRectF(r.topLeft(), s);
        }
        p.drawImage(target, it.image);
        break;
    }
    case ObjectType::Barcode:
        drawBarcode(p, r, it.barcode, it.text, it.showText, it.color);
        break;
    case ObjectType::Text: {
        if (it.fill.isValid())
            p.fillRect(r, it.fill);
        fonts.apply(p, it.font);
        if (p.pen().color() != it.color || p.pen().style() != Qt::SolidLine)
            p.setPen(it.color);
        const double pad = 0.5 * k;
        const int flags = int(it.align) | (it.wordWrap ? Qt::TextWordWrap : 0);
        p.drawText(r.adjusted(pad, 0, -pad, 0), flags, it.text);
        break;
    }
    }
    if (it.frame) {
        p.setPen(pen());
        if (it.frame & FrameLeft) p.drawLine(r.topLeft(), r.bottomLeft());
        if (it.frame & FrameTop) p.drawLine(r.topLeft(), r.topRight());
        if (it.frame & FrameRight) p.drawLine(r.topRight(), r.bottomRight());
        if (it.frame & FrameBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
    }
}

void paintPage(QPainter& p, const PreparedPage& page, Fonts& fonts)
{
    const double k = p.device()->logicalDpiX() / 25.4;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem& it : page.items)
        paintItem(p, it, k, fonts);
    p.restore();
    fonts.forget();
}

} // namespace

void paintItem(QPainter& p, const PreparedItem& it, double k)
{
    Fonts fonts;
    paintItem(p, it, k, fonts);
}

namespace {

QPageSize pageSize(const PreparedReport& r)
{
    return QPageSize(QSizeF(r.width, r.height), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// Writing a document allocates and frees tens of megabytes at a time (the
// embedded fonts' tables, each page's stream and its compression). By
// default the C library gives such memory back to the system as soon as it
// is free and takes it back, page fault by page fault, for the next page;
// on a virtual machine that costs more than the drawing. The process keeps
// freed memory for reuse instead (up to 64 MB), and takes blocks of up to
// 32 MB from its heap.
void keepFreedMemory()
{
    static const bool kept = [] {
        ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
        ::mallopt(M_TRIM_THRESHOLD, 64 << 20);
        return true;
    }();
    Q_UNUSED(kept);
}

void paintPages(const PreparedReport& r, QPagedPaintDevice& dev, int from, int to)
{
    keepFreedMemory();
    from = std::max(from, 1);
    to = to <= 0 ? int(r.pages.size()) : std::min<int>(to, int(r.pages.size()));
    QPainter p;
    if (!p.begin(&dev))
        throw ReportError(QStringLiteral("Cannot start printing \"%1\"").arg(r.title));
    Fonts fonts;
    for (int i = from; i <= to; ++i) {
        if (i > from)
            dev.newPage();
        paintPage(p, r.pages[i - 1], fonts);
    }
    p.end();
}

} // namespace

PreparedItem placeObject(const ReportObject& o, const QRectF& rect)
{
    PreparedItem it;
    it.type = o.type;
    it.rect = rect;
    it.font = o.font;
    it.align = o.align;
    it.wordWrap = o.wordWrap;
    it.frame = o.frame;
    it.lineWidth = o.lineWidth;
    it.color = o.color;
    it.fill = o.fill;
    it.keepAspect = o.keepAspect;
    it.barcode = o.barcode;
    it.showText = o.showText;
    return it;
}

QList<PreparedReport::Hit> PreparedReport::find(const QString& needle) const
{
    QList<Hit> hits;
    if (needle.isEmpty())
        return hits;
    for (int i = 0; i < pages.size(); ++i)
        for (const PreparedItem& it : pages[i].items)
            if ((it.type == ObjectType::Text || it.type == ObjectType::Barcode) && it.text.contains(needle, Qt::CaseInsensitive))
                hits.append({i, it.rect});
    return hits;
}

QString UndrawnBarcode::describe() const
{
    return data + tx("（", " (") + barcodeCaption(type) + tx("：", ": ") + reason + tx("）", ")");
}

QString undrawnBarcodesMessage(const QList<UndrawnBarcode>& codes, const std::function<QString(const UndrawnBarcode&)>& owner)
{
    constexpr int shown = 20;
    QStringList lines{tx("下列条码不能用这个样式打印，打印时留空：", "These barcodes cannot be printed with this template and are left blank:")};
    for (qsizetype i = 0; i < std::min<qsizetype>(codes.size(), shown); ++i) {
        const QString who = owner ? owner(codes[i]) : QString();
        lines << (who.isEmpty() ? QString() : who + QStringLiteral("  ")) + codes[i].describe();
    }
    if (codes.size() > shown)
        lines << tx("……另有 %1 个", "... and %1 more").arg(codes.size() - shown);
    return lines.join(QLatin1Char('\n'));
}

void paintPage(QPainter& p, const PreparedPage& page)
{
    Fonts fonts;
    paintPage(p, page, fonts);
}

QImage renderPage(const PreparedReport& r, int page, double dpi)
{
    const double k = dpi / 25.4;
    QImage img(QSize(int(r.width * k + 0.5), int(r.height * k + 0.5)), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    img.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    img.fill(Qt::white);
    if (page >= 0 && page < r.pages.size()) {
        QPainter p(&img);
        paintPage(p, r.pages[page]);
    }
    return img;
}

void writePdf(const PreparedReport& r, const QString& file)
{
    QPdfWriter pdf(file);
    pdf.setResolution(600);
    pdf.setTitle(r.title);
    pdf.setCreator(QStringLiteral("Halvanta"));
    pdf.setPageSize(pageSize(r));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    paintPages(r, pdf, 1, 0);
}

void printPages(const PreparedReport& r, QPrinter& printer, int from, int to)
{
    printer.setFullPage(true);
    printer.setPageSize(pageSize(r));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(r.title);
    paintPages(r, printer, from, to);
}

} // namespace report

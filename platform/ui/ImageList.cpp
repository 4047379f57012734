#include "platform/ui/ImageList.h"
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {
// Pictures drawn with lines, for signs that no font the program may meet
// carries (a character missing from every font leaves the box empty).
void drawPrinter(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 4.5, 8, 4.5));
    p.setBrush(ink);
    p.drawRoundedRect(QRectF(4.5, 9, 13, 6), 1.2, 1.2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 13, 8, 4.5));
}

void drawPower(QPainter& p, const QColor&)
{
    // White on its dark box, as the printer's paper.
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(5.5, 6, 11, 11), 125 * 16, 290 * 16);
    p.drawLine(QPointF(11, 4.5), QPointF(11, 11));
}

void drawCopy(QPainter& p, const QColor& ink)
{
    p.setPen(QPen(ink, 1.4));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 4.5, 8, 10));
    p.drawRect(QRectF(9, 7.5, 8, 10));
}

struct Glyph {
    const char* text;
    QRgb color;
    void (*draw)(QPainter&, const QColor&) = nullptr; // instead of the text
};
// One glyph per image index of the action list.
const Glyph kGlyphs[] = {
    {"", 0xff808080},  {"+", 0xff2e7d32}, {"×", 0xff9e9e9e}, {"B", 0xff5c6bc0}, {"A", 0xff5c6bc0},
    {"−", 0xffc62828}, {"−", 0xffef6c00}, {"✎", 0xff1565c0}, {"X", 0xff2e7d32}, {"", 0xff808080},
    {"▶", 0xff00838f}, {"◀", 0xff00838f}, {"", 0xff808080}, {"?", 0xff6a1b9a}, {"", 0xff808080},
    {"", 0xff808080},  {"", 0xff424242, drawPower}, {"✓", 0xff1565c0}, {"↗", 0xff2e7d32}, {"✔", 0xff2e7d32},
    {"", 0xff808080},  {"", 0xff455a64, drawCopy}, {"", 0xff808080}, {"", 0xff37474f, drawPrinter},
    {"R", 0xffc62828}, {"↶", 0xffad1457},
};
} // namespace

QIcon ActionImage(int index)
{
    static QHash<int, QIcon> cache;
    if (index < 0 || index >= int(sizeof(kGlyphs) / sizeof(kGlyphs[0])))
        return {};
    auto it = cache.find(index);
    if (it != cache.end())
        return *it;
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const Glyph& g = kGlyphs[index];
    const QColor c = QColor::fromRgba(g.color);
    p.setBrush(c.lighter(170));
    p.setPen(c);
    p.drawRoundedRect(QRectF(1.5, 1.5, 19, 19), 4, 4);
    if (g.draw) {
        g.draw(p, c);
    } else {
        QFont f = p.font();
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, QString::fromUtf8(g.text));
    }
    p.end();
    return *cache.insert(index, QIcon(pm));
}

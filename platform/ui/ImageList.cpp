#include "platform/ui/ImageList.h"
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {
struct Glyph {
    const char* text;
    QRgb color;
};
// One glyph per image index of the action list.
const Glyph kGlyphs[] = {
    {"", 0xff808080},  {"+", 0xff2e7d32}, {"×", 0xff9e9e9e}, {"B", 0xff5c6bc0}, {"A", 0xff5c6bc0},
    {"−", 0xffc62828}, {"−", 0xffef6c00}, {"✎", 0xff1565c0}, {"X", 0xff2e7d32}, {"", 0xff808080},
    {"▶", 0xff00838f}, {"◀", 0xff00838f}, {"", 0xff808080}, {"?", 0xff6a1b9a}, {"", 0xff808080},
    {"", 0xff808080},  {"⏻", 0xff424242}, {"✓", 0xff1565c0}, {"↗", 0xff2e7d32}, {"✔", 0xff2e7d32},
    {"", 0xff808080},  {"⎘", 0xff455a64}, {"", 0xff808080}, {"⎙", 0xff37474f}, {"R", 0xffc62828},
    {"↶", 0xffad1457},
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
    const QColor c = QColor::fromRgba(kGlyphs[index].color);
    p.setBrush(c.lighter(170));
    p.setPen(c);
    p.drawRoundedRect(QRectF(1.5, 1.5, 19, 19), 4, 4);
    QFont f = p.font();
    f.setPixelSize(14);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 0, 22, 22), Qt::AlignCenter, QString::fromUtf8(kGlyphs[index].text));
    p.end();
    return *cache.insert(index, QIcon(pm));
}

// Draws the pictures of the install tree's Image folder at build time: the
// banner, the picture buttons and their hot pictures, the navigation-bar and
// action icons, and one picture per tile of every tile frame. Users may
// replace any of them.
// Usage: hv_imagegen LANG FOLDER [LANG FOLDER ...]   (LANG: CH or EN)
#include "shell/main/FrameTable.h"
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// The pictograms drawGlyph can draw; each value has its own case in its switch, and glyphOfKey and
// writeFolder pick among them.
enum class Glyph { Desk, List, Cart, Tag, Box, Gear, People, Coin, Chart, Globe, Phone, System, Wrench, Folder, Doc };

// The one ink every picture here is drawn in: icon, button and the tile pictures all pass it to
// drawGlyph.
const QColor kInk(255, 255, 255);

// A simple pictogram in a square of side s, centred on (0, 0).
void drawGlyph(QPainter& p, Glyph g, double s, const QColor& ink)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Every glyph is laid out on a 24-by-24 grid; scaling by s/24 and shifting by 12 puts the
    // grid's centre on the caller's origin. For s = 18, u = 0.75, so grid point (24, 24) lands at
    // (9, 9).
    const double u = s / 24.0;
    p.scale(u, u);
    p.translate(-12, -12);
    // The pen width is in grid units, so it scales with the glyph: 1.8 × 0.75 = 1.35 px at s = 18.
    QPen pen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (g) {
    case Glyph::Desk:
        p.drawRect(QRectF(3, 4, 18, 12));
        p.drawLine(QPointF(12, 16), QPointF(12, 20));
        p.drawLine(QPointF(7, 20), QPointF(17, 20));
        break;
    case Glyph::List:
        // Four rows 4.7 units apart, at y = 5, 9.7, 14.4 and 19.1, each a dot and a line.
        for (int i = 0; i < 4; ++i) {
            p.drawEllipse(QPointF(5, 5 + i * 4.7), 1, 1);
            p.drawLine(QPointF(9, 5 + i * 4.7), QPointF(21, 5 + i * 4.7));
        }
        break;
    case Glyph::Cart:
        p.drawPolyline(QPolygonF({{2, 4}, {6, 4}, {8, 15}, {19, 15}, {21, 7}, {7, 7}}));
        p.drawEllipse(QPointF(9, 19), 1.6, 1.6);
        p.drawEllipse(QPointF(18, 19), 1.6, 1.6);
        break;
    case Glyph::Tag:
        p.drawPolygon(QPolygonF({{3, 3}, {12, 3}, {21, 12}, {12, 21}, {3, 12}}));
        p.drawEllipse(QPointF(8, 8), 1.6, 1.6);
        break;
    case Glyph::Box:
        p.drawPolygon(QPolygonF({{12, 2}, {21, 7}, {21, 17}, {12, 22}, {3, 17}, {3, 7}}));
        p.drawPolyline(QPolygonF({{3, 7}, {12, 12}, {21, 7}}));
        p.drawLine(QPointF(12, 12), QPointF(12, 22));
        break;
    case Glyph::Gear:
        p.drawEllipse(QPointF(12, 12), 6, 6);
        p.drawEllipse(QPointF(12, 12), 2.2, 2.2);
        // Eight teeth, one every 45 degrees, from radius 6 out to 9.5; each tooth saves and
        // restores the painter so the rotations do not add up.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45);
            p.drawLine(QPointF(0, -6), QPointF(0, -9.5));
            p.restore();
        }
        break;
    case Glyph::People:
        p.drawEllipse(QPointF(9, 8), 3.2, 3.2);
        // Arc angles are in sixteenths of a degree; 0 to 180 × 16 draws the upper half of the
        // ellipse, the shoulders.
        p.drawArc(QRectF(3, 13, 12, 10), 0, 180 * 16);
        p.drawEllipse(QPointF(17, 9), 2.6, 2.6);
        p.drawArc(QRectF(13, 14, 9, 8), 0, 180 * 16);
        break;
    case Glyph::Coin:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(8, 7), QPointF(12, 12));
        p.drawLine(QPointF(16, 7), QPointF(12, 12));
        p.drawLine(QPointF(12, 12), QPointF(12, 18));
        p.drawLine(QPointF(8.5, 13), QPointF(15.5, 13));
        p.drawLine(QPointF(8.5, 16), QPointF(15.5, 16));
        break;
    case Glyph::Chart:
        p.drawPolyline(QPolygonF({{3, 3}, {3, 21}, {21, 21}}));
        // The axis above was drawn with no brush; from here the bars are filled with the ink. The
        // restore at the end resets the brush for the caller.
        p.setBrush(ink);
        p.drawRect(QRectF(6.5, 13, 3, 6));
        p.drawRect(QRectF(11.5, 8, 3, 11));
        p.drawRect(QRectF(16.5, 11, 3, 8));
        break;
    case Glyph::Globe:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case Glyph::Phone:
        p.drawRoundedRect(QRectF(7, 2, 10, 20), 2, 2);
        p.drawLine(QPointF(10.5, 18.5), QPointF(13.5, 18.5));
        break;
    case Glyph::System:
        p.drawRect(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(3, 8), QPointF(21, 8));
        p.drawEllipse(QPointF(12, 15), 3, 3);
        break;
    case Glyph::Wrench:
        p.drawLine(QPointF(5, 19), QPointF(14, 10));
        // The arc starts at -60° and runs 300°, leaving a 60° gap at the open end of the head.
        p.drawArc(QRectF(12, 3, 9, 9), -60 * 16, 300 * 16);
        break;
    case Glyph::Folder:
        p.drawPolygon(QPolygonF({{2, 6}, {9, 6}, {11, 8}, {22, 8}, {22, 20}, {2, 20}}));
        p.drawLine(QPointF(2, 11), QPointF(22, 11));
        break;
    case Glyph::Doc:
        p.drawPolygon(QPolygonF({{5, 2}, {15, 2}, {19, 6}, {19, 22}, {5, 22}}));
        p.drawLine(QPointF(8, 10), QPointF(16, 10));
        p.drawLine(QPointF(8, 14), QPointF(16, 14));
        p.drawLine(QPointF(8, 18), QPointF(13, 18));
        break;
    }
    // Undoes the scale, shift, pen and brush, so the caller's painter is as it was.
    p.restore();
}

// The pictogram of a frame's commands, by its navigation key.
Glyph glyphOfKey(const QString& key)
{
    // A key holding "BB" anywhere, at any level, gets the chart before the top-level lookup is
    // tried.
    if (key.contains(QLatin1String("BB")))
        return Glyph::Chart;
    // Only the part before the first '/' is looked up; a key with no '/' is taken whole.
    const QString top = key.section(QLatin1Char('/'), 0, 0);
    static const std::pair<const char*, Glyph> map[] = {
        {"ZDH", Glyph::Desk},   {"JBZL", Glyph::List},    {"QTGL", Glyph::Tag},     {"CGGL", Glyph::Cart},
        {"XSGL", Glyph::Tag},   {"CKGL", Glyph::Box},     {"SCGL", Glyph::Gear},    {"KHGL", Glyph::People},
        {"CWGL", Glyph::Coin},  {"CUGL", Glyph::Coin},    {"XTGL", Glyph::System},  {"YDHLWBG", Glyph::Phone},
        {"WLYX", Glyph::Globe}, {"FZGJ", Glyph::Wrench}};
    // The first match wins; several keys share one glyph (Tag, Coin).
    for (const auto& [k, g] : map)
        if (top == QLatin1String(k))
            return g;
    // Any top-level key not in the table.
    return Glyph::Doc;
}

// The format follows the file's extension; a failure is reported on stderr and returned, not
// thrown.
bool save(const QImage& img, const QString& path)
{
    if (img.save(path))
        return true;
    std::fprintf(stderr, "hv_imagegen: cannot write %s\n", qPrintable(path));
    return false;
}

QImage icon(Glyph g, int size, const QColor& back)
{
    // A transparent square with a rounded coloured plate inset half a pixel so its edge is crisp;
    // the corner radius is a fifth of the side, 4.8 px at size 24.
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    p.translate(size / 2.0, size / 2.0);
    // The glyph takes 72% of the side: 17.28 px at size 24, centred.
    drawGlyph(p, g, size * 0.72, kInk);
    return img;
}

QImage banner()
{
    // Opaque (RGB32, no alpha), as it is saved as a JPEG.
    QImage img(1030, 72, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 1030, 72);
    g.setColorAt(0, QColor(0x17, 0x4a, 0x8c));
    g.setColorAt(0.55, QColor(0x27, 0x74, 0xc4));
    g.setColorAt(1, QColor(0x5c, 0xa8, 0xe6));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::NoPen);
    // Seven translucent circles, alpha 14 up to 38, centres every 95 px from x = 420 to 990,
    // alternating y = 6 and 66, radius shrinking from 60 to 36.
    for (int i = 0; i < 7; ++i) {
        p.setBrush(QColor(255, 255, 255, 14 + 4 * i));
        p.drawEllipse(QPointF(420 + i * 95, 36 + (i % 2 ? 30 : -30)), 60 - i * 4, 60 - i * 4);
    }
    return img;
}

// A 90-by-30 picture button; the hot one has a brighter gradient and border.
QImage button(Glyph g, const QString& caption, bool hot)
{
    QImage img(90, 30, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient grad(0, 0, 0, 30);
    grad.setColorAt(0, hot ? QColor(255, 255, 255, 120) : QColor(255, 255, 255, 60));
    grad.setColorAt(1, hot ? QColor(255, 255, 255, 60) : QColor(255, 255, 255, 20));
    p.setBrush(grad);
    p.setPen(QPen(QColor(255, 255, 255, hot ? 220 : 120), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, 89, 29), 6, 6);
    p.save();
    // The 18 px glyph centred 15 px in, at the left end; the caption starts at x = 27.
    p.translate(15, 15);
    drawGlyph(p, g, 18, kInk);
    p.restore();
    QFont f;
    // Families tried in order, the CJK one first for the Chinese captions.
    f.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(QRectF(27, 0, 60, 30), Qt::AlignVCenter | Qt::AlignLeft, caption);
    return img;
}

bool writeFolder(const QString& lang, const QString& folder)
{
    // Any LANG other than "EN" gives the Chinese captions.
    const bool en = lang == QLatin1String("EN");
    // mkpath makes missing parents; its result is not checked, a folder that cannot be made shows
    // up as failing saves.
    QDir().mkpath(folder);
    // ok gathers every save with &=, so every picture is still attempted after a failure and the
    // result is false if any failed.
    bool ok = save(banner(), folder + QStringLiteral("/MainTop.jpg"));
    struct Button {
        const char* file;
        Glyph glyph;
        const char* zh;
        const char* en;
    } buttons[] = {{"NET", Glyph::Globe, "公司网站", "Web Site"},
                   {"QQ", Glyph::People, "在线客服", "Support"},
                   {"Help", Glyph::Doc, "帮助", "Help"},
                   {"bbs", Glyph::List, "论坛", "Forum"},
                   {"Color", Glyph::Gear, "配色", "Colours"}};
    for (const Button& b : buttons) {
        const QString caption = QString::fromUtf8(en ? b.en : b.zh);
        // Each button gives base.png and, for the hot one, base1.png.
        const QString base = folder + QLatin1Char('/') + QString::fromLatin1(b.file);
        ok &= save(button(b.glyph, caption, false), base + QStringLiteral(".png"));
        ok &= save(button(b.glyph, caption, true), base + QStringLiteral("1.png")); // the hot one
    }
    // The navigation bar's groups, in their order.
    const Glyph groups[] = {Glyph::Desk, Glyph::List,   Glyph::Tag,   Glyph::Cart,  Glyph::Tag,
                            Glyph::Box,  Glyph::People, Glyph::Coin,  Glyph::Chart, Glyph::Globe,
                            Glyph::Phone, Glyph::System, Glyph::Wrench};
    QDir().mkpath(folder + QStringLiteral("/Dico"));
    // Thirteen icons, 00.png to 12.png, one per entry of groups; the hue steps by 27 degrees, so i
    // = 12 gives 324 and no two icons share a hue.
    for (int i = 0; i < 13; ++i)
        ok &= save(icon(groups[i], 24, QColor::fromHsv((i * 27) % 360, 150, 190)),
                   folder + QStringLiteral("/Dico/%1.png").arg(i, 2, 10, QLatin1Char('0')));
    QDir().mkpath(folder + QStringLiteral("/DTico"));
    // Three action icons, 00 to 02, all on the same blue; two share the folder glyph.
    const Glyph actions[] = {Glyph::Folder, Glyph::Folder, Glyph::Doc};
    for (int i = 0; i < 3; ++i)
        ok &= save(icon(actions[i], 24, QColor(0x27, 0x74, 0xc4)),
                   folder + QStringLiteral("/DTico/%1.png").arg(i, 2, 10, QLatin1Char('0')));

    // One picture per tile, by its place in its frame.
    for (const FrameDef& f : FrameTable::frames()) {
        const QString key = QString::fromLatin1(f.key);
        const QString dir = folder + QLatin1Char('/') + key;
        QDir().mkpath(dir);
        for (size_t i = 0; i < f.tiles.size(); ++i) {
            const TileDef& t = f.tiles[i];
            // The frame's own glyph by default; a tile that opens a sub-frame takes the sub-frame
            // key's glyph in the "ZDH" frame and the folder elsewhere or when the sub-frame is not
            // found; a heading tile without a sub-frame gets the desk.
            Glyph g = glyphOfKey(key);
            if (t.subFrame) {
                const FrameDef* sub = FrameTable::frame(t.subFrame);
                g = sub && key == QLatin1String("ZDH") ? glyphOfKey(QString::fromLatin1(sub->key)) : Glyph::Folder;
            } else if (t.headingZh) {
                g = Glyph::Desk;
            }
            // Large tiles are 64 px, others 48; the glyph fills 90% of it, 57.6 or 43.2 px.
            const int size = t.large ? 64 : 48;
            QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            p.translate(size / 2.0, size / 2.0);
            drawGlyph(p, g, size * 0.9, kInk);
            // Painting has to end before the image is saved.
            p.end();
            ok &= save(img, dir + QStringLiteral("/%1.png").arg(i));
        }
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform is set, so the tool runs with no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The program name plus LANG FOLDER pairs make argc odd and at least 3: 5 means two pairs, 4
    // is refused.
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: hv_imagegen LANG FOLDER [LANG FOLDER ...]\n");
        return 2;
    }
    bool ok = true;
    for (int i = 1; i + 1 < argc; i += 2)
        ok &= writeFolder(QString::fromLocal8Bit(argv[i]), QString::fromLocal8Bit(argv[i + 1]));
    // 0 when every picture was written, 1 when any failed, 2 on bad usage.
    return ok ? 0 : 1;
}

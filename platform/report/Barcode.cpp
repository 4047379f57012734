#include "platform/report/Barcode.h"
#include <QPainter>
#include <zint.h>

namespace report {

namespace {

int symbology(BarcodeType t)
{
    switch (t) {
    case BarcodeType::Ean13: return BARCODE_EANX;
    case BarcodeType::Code39: return BARCODE_CODE39;
    case BarcodeType::Code128: break;
    }
    return BARCODE_CODE128;
}

void crossedBox(QPainter& p, const QRectF& r, const QColor& color)
{
    p.save();
    p.setPen(QPen(color, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    p.restore();
}

} // namespace

QString drawBarcode(QPainter& p, const QRectF& rect, BarcodeType type, const QString& data, bool showText, const QColor& color)
{
    if (data.isEmpty() || rect.width() <= 0 || rect.height() <= 0) {
        crossedBox(p, rect, color);
        return data.isEmpty() ? QStringLiteral("no barcode data") : QStringLiteral("no room");
    }
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(), ZBarcode_Delete);
    sym->symbology = symbology(type);
    sym->input_mode = UNICODE_MODE;
    sym->show_hrt = 0;
    sym->whitespace_width = 10; // quiet zones, so scanners find the ends
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(sym.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                     int(utf8.size()), 0);
    if (rc >= ZINT_ERROR || !sym->vector || sym->vector->width <= 0) {
        crossedBox(p, rect, color);
        return QString::fromLatin1(sym->errtxt);
    }
    const QString human = showText ? QString::fromUtf8(reinterpret_cast<const char*>(sym->text)) : QString();
    const double textH = human.isEmpty() ? 0 : std::min(rect.height() * 0.25, rect.width() / std::max<qsizetype>(human.size(), 8) * 1.6);
    const double barsH = rect.height() - textH;
    const double sx = rect.width() / sym->vector->width;
    const double sy = barsH / sym->vector->height;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (const zint_vector_rect* r = sym->vector->rectangles; r; r = r->next)
        p.drawRect(QRectF(rect.left() + r->x * sx, rect.top() + r->y * sy, r->width * sx, r->height * sy));
    if (!human.isEmpty()) {
        QFont f(QStringLiteral("Noto Sans"));
        f.setPixelSize(std::max(1, int(textH * 0.85)));
        p.setFont(f);
        p.setPen(color);
        p.drawText(QRectF(rect.left(), rect.top() + barsH, rect.width(), textH), Qt::AlignCenter, human);
    }
    p.restore();
    return {};
}

} // namespace report

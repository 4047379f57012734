/*
 * Draws barcodes with libzint and reports why a code cannot be drawn, with the user-facing reasons
 * given in both Chinese and English. `encode` is the single path for both public functions: it
 * checks the data, builds a vector symbol and returns either that symbol or a reason.
 * `barcodeError` runs the encoding only to collect the reason. `drawBarcode` scales the symbol's
 * rectangles into the target rect and sets the human-readable line below the bars.
 */
#include "platform/report/Barcode.h"
#include "platform/ui/Text.h"
#include <QPainter>
#include <QRegularExpression>
#include <memory>
#include <zint.h>

namespace report {

namespace {

// Maps the report's barcode type to a libzint symbology; Code128, and any value the switch does
// not list, falls through to BARCODE_CODE128.
int symbology(BarcodeType t)
{
    switch (t) {
    case BarcodeType::Ean13: return BARCODE_EANX;
    case BarcodeType::Code39: return BARCODE_CODE39;
    case BarcodeType::Code128: break;
    }
    return BARCODE_CODE128;
}

using Symbol = std::unique_ptr<zint_symbol, void (*)(zint_symbol*)>;

// The symbol of data in vectors, or the reason it has none.
Symbol encode(BarcodeType type, const QString& data, QString& error)
{
    // libzint makes an EAN-8 or a lone add-on of fewer digits: an EAN-13
    // label takes twelve digits (the check digit added) or all thirteen.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // Only all-digit data of the wrong length is refused here; data with other characters goes on
    // to libzint, which answers ZINT_ERROR_INVALID_DATA.
    if (type == BarcodeType::Ean13 && data.size() != 12 && data.size() != 13 && digits.match(data).hasMatch()) {
        error = tx("应为12或13位数字", "takes 12 or 13 digits");
        return Symbol(nullptr, ZBarcode_Delete);
    }
    Symbol sym(ZBarcode_Create(), ZBarcode_Delete);
    sym->symbology = symbology(type);
    sym->input_mode = UNICODE_MODE;
    sym->show_hrt = 0;
    sym->whitespace_width = 10; // quiet zones, so scanners find the ends
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(sym.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                     int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings, so a symbol that encoded with a warning is still drawn,
    // provided it produced a vector of positive width.
    if (rc < ZINT_ERROR && sym->vector && sym->vector->width > 0)
        return sym;
    switch (rc) {
    case ZINT_ERROR_INVALID_CHECK: error = tx("校验位错误", "wrong check digit"); break;
    case ZINT_ERROR_TOO_LONG: error = tx("长度不符", "wrong length"); break;
    case ZINT_ERROR_INVALID_DATA: error = tx("含有不能编码的字符", "characters it cannot encode"); break;
    // Any other code takes libzint's own message; when that is empty, the generic reason below is
    // used.
    default: error = QString::fromLatin1(sym->errtxt); break;
    }
    if (error.isEmpty())
        error = tx("不能编码", "cannot be encoded");
    return Symbol(nullptr, ZBarcode_Delete);
}

} // namespace

QString barcodeError(BarcodeType type, const QString& data)
{
    QString error;
    if (!data.isEmpty())
        encode(type, data, error);
    return error;
}

QString drawBarcode(QPainter& p, const QRectF& rect, BarcodeType type, const QString& data, bool showText, const QColor& color)
{
    if (data.isEmpty() || rect.width() <= 0 || rect.height() <= 0)
        return {};
    QString error;
    const Symbol sym = encode(type, data, error);
    if (!sym)
        return error;
    const QString human = showText ? QString::fromUtf8(reinterpret_cast<const char*>(sym->text)) : QString();
    // The text band is a quarter of the height at most, and narrower codes get smaller text: for a
    // 40 × 20 rect and 13 characters, 40 / 13 × 1.6 ≈ 4.92 is less than 5, so textH is 4.92; fewer
    // than 8 characters are sized as if there were 8.
    const double textH = human.isEmpty() ? 0 : std::min(rect.height() * 0.25, rect.width() / std::max<qsizetype>(human.size(), 8) * 1.6);
    const double barsH = rect.height() - textH;
    // Scales libzint's vector units so the bars exactly fill the rect's width and the height left
    // above the text.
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
    // The save/restore pair leaves the caller's pen, brush and font as they were before the
    // barcode.
    p.restore();
    return {};
}

} // namespace report

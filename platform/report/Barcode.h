#pragma once
#include "platform/report/ReportModel.h"
#include <QRectF>
#include <QString>

class QPainter;

namespace report {

// Why `data` cannot be drawn as a barcode of `type`, in the user's words
// (a wrong check digit, a wrong length, characters the symbology lacks);
// empty when it can, and for empty data, which draws nothing.
QString barcodeError(BarcodeType type, const QString& data);

// Draws `data` as a barcode of `type` (through libzint) filling `rect`, with
// its human-readable line when showText. Returns an empty string, or why
// it was not drawn: then nothing is drawn, and the report names the code to
// its caller (PreparedReport::undrawnBarcodes).
QString drawBarcode(QPainter& p, const QRectF& rect, BarcodeType type, const QString& data, bool showText, const QColor& color);

} // namespace report

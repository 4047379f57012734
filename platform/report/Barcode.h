#pragma once
#include "platform/report/ReportModel.h"
#include <QRectF>
#include <QString>

class QPainter;

namespace report {

// Draws `data` as a barcode of `type` (through libzint) filling `rect`, with
// its human-readable line when showText. Returns an empty string, or why
// the data cannot be encoded (then a crossed box is drawn instead).
QString drawBarcode(QPainter& p, const QRectF& rect, BarcodeType type, const QString& data, bool showText, const QColor& color);

} // namespace report

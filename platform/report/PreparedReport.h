#pragma once
#include "platform/report/ReportModel.h"
#include <QImage>
#include <QList>
#include <QRectF>
#include <functional>

class QPainter;
class QPrinter;

namespace report {

// One object placed on a page with its final text: what the preview, the
// printer and the PDF file all paint, so they show the same pages.
struct PreparedItem {
    ObjectType type = ObjectType::Text;
    QRectF rect; // mm from the paper's top-left corner; Line: from topLeft to bottomRight
    QString text;
    FontSpec font;
    Qt::Alignment align;
    bool wordWrap = false;
    int frame = 0;
    double lineWidth = 0.2;
    QColor color;
    QColor fill;
    QImage image;
    bool keepAspect = true;
    BarcodeType barcode = BarcodeType::Code128;
    bool showText = true;
};

// An object's look at a place on the page; text and picture left to the caller.
PreparedItem placeObject(const ReportObject& o, const QRectF& rect);

struct PreparedPage {
    QList<PreparedItem> items;
};

// A barcode the report could not draw (it leaves its place blank): each
// code and type once, in the order the pages first show it.
struct UndrawnBarcode {
    QString data;
    BarcodeType type = BarcodeType::Code128;
    QString reason; // barcodeError's words
    // "6900000000011（EAN-13：校验位错误）"
    QString describe() const;
};
// The message telling a user which barcodes were left blank, one line each
// (the first 20, then how many more); `owner`, when given, names what each
// code belongs to in front of it.
QString undrawnBarcodesMessage(const QList<UndrawnBarcode>& codes,
                               const std::function<QString(const UndrawnBarcode&)>& owner = {});

struct PreparedReport {
    QString title;
    double width = 210, height = 297; // mm, as the pages lie
    QList<PreparedPage> pages;
    QList<UndrawnBarcode> undrawnBarcodes;

    // Pages whose texts contain `needle` (no case), with the matching items.
    struct Hit {
        int page;
        QRectF rect;
    };
    QList<Hit> find(const QString& needle) const;
};

// Paints one item; dotsPerMm converts the item's millimetres to the painter's units.
void paintItem(QPainter& p, const PreparedItem& it, double dotsPerMm);
// Paints one page on a painter whose device has the page's size; its
// resolution comes from the device.
void paintPage(QPainter& p, const PreparedPage& page);
// A page as an image at the given resolution (dots per inch).
QImage renderPage(const PreparedReport& r, int page, double dpi);
// Writes all pages to a PDF file; throws ReportError when the file cannot be written.
void writePdf(const PreparedReport& r, const QString& file);
// Prints the pages from..to (1-based, 0 = all) on a printer that is set up.
void printPages(const PreparedReport& r, QPrinter& printer, int from = 0, int to = 0);

} // namespace report

#pragma once
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <stdexcept>

// The template of a band report: page settings, bands and the objects on them.
// Lengths are millimetres, font sizes points. Stored as our own versioned XML
// (in XTReport.Report and in ".frf" files):
//
// <HalvantaReport version="1" title="...">
//  <Variable name="...">value</Variable>   (the template's own named values)
//  <Page width="210" height="297" orientation="portrait|landscape" left= top= right= bottom=/>
//  <Band type="ReportTitle|PageHeader|MasterData|DetailData|GroupHeader|GroupFooter|
//              ColumnFooter|PageFooter|ReportSummary" name="..." height="10"
//        dataset= (data bands) masterField= detailField= (detail link) condition= (group header)
//        group= (group footer: its header's name) newPageAfter="1">
//   <Text x= y= width= height= font= size= bold= italic= underline= align="left|center|right|justify"
//         valign="top|middle|bottom" wrap= format="0.00" frame="ltrb" lineWidth= color="#rrggbb"
//         fill="#rrggbb">literal [Field] [Data.Field] [variable] [SUM(Qty*Price)] [ChangeToCh(...)]</Text>
//   <Line x= y= width= height= lineWidth= color=/>   (from x,y to x+width,y+height)
//   <Rect x= y= width= height= lineWidth= color= fill=/>
//   <Picture x= y= width= height= file="path" | field="BlobField" keepAspect="0|1"/>
//   <Barcode x= y= width= height= type="code128|ean13|code39" showText="0|1">[GoodsCode]</Barcode>
//  </Band>
// </HalvantaReport>
//
// Built-in names: PAGE#, TOTALPAGES, LINE#, DATE, TIME. Aggregates SUM, COUNT, AVG,
// MIN, MAX take an optional data band name as their last argument.
namespace report {

// A template that cannot be read, or a report that cannot be run.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message);
    QString message() const;
};

enum class BandType {
    ReportTitle,
    PageHeader,
    MasterData,
    DetailData,
    GroupHeader,
    GroupFooter,
    ColumnFooter,
    PageFooter,
    ReportSummary,
};

enum class ObjectType { Text, Line, Rect, Picture, Barcode };

enum class BarcodeType { Code128, Ean13, Code39 };

// Sides of a frame, combined as flags.
enum FrameSide { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

struct FontSpec {
    QString family = QStringLiteral("Noto Sans CJK SC");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const FontSpec&) const = default;
};

struct ReportObject {
    ObjectType type = ObjectType::Text;
    QString name;
    double x = 0, y = 0, width = 30, height = 6; // Line: from (x,y) to (x+width, y+height)
    // Text: literal text with [name] and [expression] parts. Barcode: its data, same syntax.
    QString text;
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QString format;    // display format of values: "0.00", "#,##0.00", "yyyy-MM-dd"
    int frame = 0;     // FrameSide flags; Rect always draws all four
    double lineWidth = 0.2;
    QColor color = Qt::black;      // text and lines
    QColor fill;                   // invalid = transparent
    // Picture: a file or a blob field of the bound data.
    QString file;
    QString field;
    bool keepAspect = true;
    // Barcode
    BarcodeType barcode = BarcodeType::Code128;
    bool showText = true;
    bool operator==(const ReportObject&) const = default;
};

struct Band {
    BandType type = BandType::MasterData;
    QString name;
    double height = 10;
    QString dataset;       // data bands: the bound data source by name
    QString masterField;   // detail data: its rows are those whose detailField
    QString detailField;   //   equals the master row's masterField
    QString condition;     // group header: expression whose change starts a group
    QString group;         // group footer: the name of its group header
    bool newPageAfter = false;
    QList<ReportObject> objects;
    bool operator==(const Band&) const = default;
};

struct PageSetup {
    double width = 210, height = 297; // paper in portrait
    bool landscape = false;
    double left = 10, top = 10, right = 10, bottom = 10;
    double pageWidth() const { return landscape ? height : width; }
    double pageHeight() const { return landscape ? width : height; }
    bool operator==(const PageSetup&) const = default;
};

// A named value the template defines for the window that prints it (a
// sort order of its lines, say); plain text, never evaluated.
struct TemplateVariable {
    QString name;
    QString value;
    bool operator==(const TemplateVariable&) const = default;
};

struct ReportTemplate {
    static constexpr int formatVersion = 1;
    static constexpr qsizetype maxBytes = 4 * 1024 * 1024;

    QString title;
    PageSetup page;
    QList<TemplateVariable> variables;
    QList<Band> bands;

    bool operator==(const ReportTemplate&) const = default;

    // The XML form; fromXml refuses anything it does not know, with a
    // ReportError naming the line.
    QByteArray toXml() const;
    static ReportTemplate fromXml(const QByteArray& xml);

    const Band* band(const QString& name) const;
    // The value of the variable of that name (case ignored); empty when the
    // template defines none.
    QString variable(const QString& name) const;
};

QString bandTypeName(BandType t);
QString barcodeTypeName(BarcodeType t);
// As users know it: "Code 128", "EAN-13", "Code 39".
QString barcodeCaption(BarcodeType t);

} // namespace report

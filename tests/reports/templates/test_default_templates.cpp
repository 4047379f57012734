// The default print templates of both builds: a document's template prints
// the document's own totals, and the English build's templates and print
// menus speak English.
#include "core/data/BusinessHelpers.h"
#include "core/data/DataModule.h"
#include "core/data/PubUtils.h"
#include "core/printing/PrintMenu.h"
#include "core/printing/ReportPrinting.h"
#include "core/windows/Root.h"
#include "core/windows/WindowCatalogue.h"
#include "platform/dataset/DataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportExpr.h"
#include "platform/ui/Text.h"
#include "tests/core/PrintingWindows.h"
#include "tests/support/TestServer.h"
#include "tests/support/WindowDriver.h"
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QToolButton>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

// A text of Chinese script: ideographs, their punctuation and full-width forms.
bool hasCjk(const QString& text)
{
    // Compiled once and shared by every call. Any code point in these ranges counts, so a
    // full-width colon such as the one ending "金额：" makes a text count as Chinese, while plain
    // ASCII never does.
    static const QRegularExpression cjk(
        QStringLiteral("[\\x{2E80}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{FE30}-\\x{FE4F}\\x{FF00}-\\x{FFEF}]"));
    // An empty text has no match and counts as free of Chinese.
    return text.contains(cjk);
}

// The measures of a template's font on paper, at 600 dots per inch: Latin
// letters come from a Latin face and the rest from the CJK one, as the
// engine sets its fonts.
QFontMetricsF paperMetrics(const report::FontSpec& spec)
{
    // A 1 x 1 image exists only to give the font metrics a paper resolution. It is built once, on
    // the first call. 600 dots per inch is 600 / 0.0254 ≈ 23622 dots per metre after qRound, so
    // every measure below comes in 600-dpi dots.
    static QImage paper = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(600 / 0.0254));
        image.setDotsPerMeterY(qRound(600 / 0.0254));
        return image;
    }();
    QFont font(spec.family);
    // DejaVu Sans is listed first, so it measures the Latin letters, and the template's own family
    // is the fallback for the glyphs DejaVu Sans lacks. spec.family alone would measure Latin text
    // in the CJK face's wider glyphs.
    font.setFamilies({QStringLiteral("DejaVu Sans"), spec.family});
    // Sizes are in points, so at 600 dpi a 9-point font is 9 / 72 * 600 = 75 dots high.
    font.setPointSizeF(spec.size);
    font.setBold(spec.bold);
    // The metrics take the image as their paint device, so they scale to its 600 dpi rather than
    // the screen's.
    return QFontMetricsF(font, &paper);
}

// How many millimetres a text takes on paper in a template's font.
double textWidthMm(const QString& text, const report::FontSpec& spec)
{
    // The advance in dots is turned into millimetres. For example, 1200 dots * 25.4 / 600 = 50.8
    // mm.
    return paperMetrics(spec).horizontalAdvance(text) * 25.4 / 600;
}

// A text's box as the engine paints it: half a millimetre inside each side;
// empty when what it prints stands whole in it (on one line, or on the
// lines its box holds when it wraps), else what is cut.
QString cutText(const QString& text, const report::ReportObject& o)
{
    // About 23.62 dots to the millimetre.
    const double dots = 600 / 25.4;
    // The paintable width loses one millimetre, half on each side, while the height is kept whole.
    // A 30 x 5 mm box becomes 29 * 23.62 ≈ 685 by 118 dots.
    const QRectF box(0, 0, (o.width - 1) * dots, o.height * dots);
    // Given the wrap flag, boundingRect breaks lines at words within the box width, so a longer
    // text grows in height. A single word wider than the box still shows up as excess width.
    const QRectF needs = paperMetrics(o.font).boundingRect(box, int(o.align) | (o.wordWrap ? Qt::TextWordWrap : 0), text);
    // The half-dot slack absorbs rounding. Height only counts for wrapping texts, because a
    // one-line text is judged by its width alone.
    if (needs.width() <= box.width() + 0.5 && (!o.wordWrap || needs.height() <= box.height() + 0.5))
        return {};
    // The message adds the lost millimetre back onto the needed width, so both sides read in the
    // object's own millimetres. For example, "… needs 31.2 x 4.1 mm of 30 x 5".
    return QStringLiteral("\"%1\" needs %2 x %3 mm of %4 x %5")
        .arg(text)
        .arg(needs.width() / dots + 1, 0, 'f', 1)
        .arg(needs.height() / dots, 0, 'f', 1)
        .arg(o.width)
        .arg(o.height);
}

// What a template's text prints at its longest as far as its kind is known:
// its own words, a document number of the daily form (the longest of the
// kinds' prefixes), a date as its format gives it. A field of another kind
// (a name, a figure) and the window's values are left out.
QString longestPrinted(const QString& text, const QString& format)
{
    // Each bracketed expression without nested brackets, such as "[Order.OrderNo]", is taken in
    // turn from left to right.
    static const QRegularExpression part(QStringLiteral("\\[([^\\[\\]]*)\\]"));
    // An expression that is a bare identifier, optionally after one dataset prefix, captures just
    // the identifier. Anything with operators, spaces or calls fails and adds no text.
    static const QRegularExpression field(QStringLiteral("^(?:[A-Za-z0-9_]+\\.)?([A-Za-z0-9_]+)$"));
    // Identifiers ending in "order" or "orderno" in any case, such as OrderNo or PayOrderNo, are
    // taken as document numbers.
    static const QRegularExpression number(QStringLiteral("order(no)?$"), QRegularExpression::CaseInsensitiveOption);
    // Identifiers ending in "date" in any case, such as OrderDate or FinishDate, are taken as
    // dates.
    static const QRegularExpression date(QStringLiteral("d?date$"), QRegularExpression::CaseInsensitiveOption);
    QString out;
    // Marks where the literal text after the last consumed bracket begins.
    qsizetype at = 0;
    for (auto it = part.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The literal words between the previous bracket and this one are always kept.
        out += text.mid(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QRegularExpressionMatch f = field.match(m.captured(1).trimmed());
        // An expression that is not a plain field prints nothing here; only its surrounding words
        // count.
        if (!f.hasMatch())
            continue;
        // For example, "No: [OrderNo]  [OrderDate]" with an empty format gives "No:
        // MR20261216-0001  2026-12-16". Other fields, such as [GoodsName], drop out.
        if (number.match(f.captured(1)).hasMatch())
            out += QStringLiteral("MR20261216-0001");
        else if (date.match(f.captured(1)).hasMatch())
            out += QDate(2026, 12, 16).toString(format.isEmpty() ? QStringLiteral("yyyy-MM-dd") : format);
    }
    // The words after the last bracket, or the whole text when it has no brackets.
    return out + text.mid(at);
}

// The master data the documents name.
const char* const kMasterData = R"SQL(
    INSERT INTO JBGoods (GoodsNo, GoodsCode, GoodsName, BaseUnit, Model, CostPrice, StopFlag) VALUES
        ('G1', '0001', '扳手', '把', 'M8', 2, 0), ('G2', '0002', '螺丝', '个', 'M3', 0.5, 0);
    INSERT INTO JBStore (StoreNo, StoreCode, StoreName, StopFlag) VALUES ('S1', '01', '总仓', 0), ('S2', '02', '分仓', 0);
    INSERT INTO JBSupplier (SupplierNo, SupplierCode, SupplierName) VALUES ('P1', '01', '五金厂');
    INSERT INTO JBClient (ClientNo, ClientCode, ClientName) VALUES ('C1', '01', '张三商行');
    INSERT INTO JBDepartMent (DepartmentNo, DepartmentCode, DepartmentName, AutoCode) VALUES ('D1', '01', '一车间', '0001');
    INSERT INTO JBAccountDetail (AccSubjectNo, AccSubjectCode, AccSubjectName, TypeNo, Amount)
        VALUES ('A1', '9001', '现金', '21120015', 1000), ('A2', '9002', '建设银行', '21120015', 5000);
    INSERT INTO JBExpense (ExpenseNo, ExpenseCode, ExpenseName, TypeNo) VALUES ('X1', 'X1', '运费', '10002'), ('X2', 'X2', '装卸费', '10002');
)SQL";

// A total a template prints: its label in each build's words and the
// header's column it shows.
struct Total {
    // The label as the Chinese build prints it. It must be the exact start of the printed text,
    // trailing space or full-width colon included, because texts are matched by prefix.
    const char* zh;
    // The same label as the English build prints it.
    const char* en;
    // The header column whose value the total must show, read from the document's table.
    const char* column;
};

// A document with known lines, the header's totals as its window
// keeps them (the lines' sums), and what its templates print of them.
struct DocumentCase {
    // Only traced in failure messages.
    const char* name;
    // The window to open, which is also the ModuleNo under which its templates are stored.
    const char* module;
    // The header table. Its lines live in the same name plus "Detail", which the unit test relies
    // on.
    const char* table;
    // A script inserting one header and its lines.
    const char* document;
    // The totals the templates must print. An empty list only requires that no total label
    // appears.
    std::vector<Total> totals;
    bool inWords; // the amount in words under the figures (Chinese build)
};

// Builds the four trade documents from one shape. %1 is the table, %2 the partner column, %3 the
// amount column and %4 the partner key: 'P1' when the partner column starts with "Supplier",
// otherwise 'C1'. Each line is 50 before tax plus 8.5 tax, 58.5 in all. The header holds the sums:
// 100 + 17 = 117.
QString tradeOrder(const char* table, const char* partner, const char* amount)
{
    return QStringLiteral(
               "INSERT INTO %1 (OrderNo, OrderDate, %2, StoreNo, Amount, %3, TaxAmount) "
               "VALUES ('T1', current_date, %4, 'S1', 117, 100, 17);"
               "INSERT INTO %1Detail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, Price, %3, TaxRate, TaxAmount, "
               "Amount) VALUES ('T1', 1, 'G1', 10, '把', 1, 5, 50, 0.17, 8.5, 58.5), "
               "('T1', 2, 'G2', 100, '个', 1, 0.5, 50, 0.17, 8.5, 58.5);")
        .arg(QString::fromLatin1(table), QString::fromLatin1(partner), QString::fromLatin1(amount),
             QString::fromLatin1(partner).startsWith(QLatin1String("Supplier")) ? QStringLiteral("'P1'")
                                                                                 : QStringLiteral("'C1'"));
}

// "合计 " carries a trailing space that the printed text must share.
const Total kSum{"合计 ", "Total: ", "Amount"};
const Total kAmount{"金额：", "Amount: ", "Amount"};
// Cost totals read CKAmount rather than Amount.
const Total kCost{"成本金额：", "Cost Amount: ", "CKAmount"};

std::vector<DocumentCase> documentCases()
{
    // Static, so the c_str() pointers placed in the returned cases outlive this call. A local
    // string would leave them dangling after the return.
    static const std::string jhOrder = tradeOrder("JHOrder", "SupplierNo", "BuyAmount").toStdString();
    static const std::string jhReOrder = tradeOrder("JHReOrder", "SupplierNo", "BuyAmount").toStdString();
    static const std::string xsOrder = tradeOrder("XSOrder", "ClientNo", "SaleAmount").toStdString();
    static const std::string xsReOrder = tradeOrder("XSReOrder", "ClientNo", "SaleAmount").toStdString();
    // Each header total is the sum of its lines. For example, the transfer's 90 = 80 + 10, the
    // stocktake's -3 = -4 + 1, and the till's cash 50 + card 30 + bank card 19.5 = 99.5 due.
    // Payments of payables use 'T2' and the stocktake 'PD-T1', because tests take the number as
    // max(OrderNo). After the direct payment's 'T1' in the same table, 'T2' sorts last, so each
    // case gets its own document.
    return {
        {"purchase order", "frmBuyOrder", "JHOrder", jhOrder.c_str(), {kSum}, true},
        {"purchase return", "frmBuyReturnOrder", "JHReOrder", jhReOrder.c_str(), {kSum}, true},
        {"sales order", "frmSaleOrder", "XSOrder", xsOrder.c_str(), {kSum}, true},
        {"sales return", "frmSaleReturnOrder", "XSReOrder", xsReOrder.c_str(), {kSum}, true},
        {"purchase receipt", "frmCKJHOrder", "CKJHCheck", R"SQL(
            INSERT INTO CKJHCheck (OrderNo, OrderDate, SupplierNo, StoreNo, InOutTypeNo, Amount, CKAmount)
                VALUES ('T1', current_date, 'P1', 'S1', '1', 117, 100);
            INSERT INTO CKJHCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, Price, BuyAmount, TaxRate,
                                         TaxAmount, Amount, CKPrice, CKAmount)
                VALUES ('T1', 1, 'G1', 10, '把', 1, 5, 50, 0.17, 8.5, 58.5, 5, 50),
                       ('T1', 2, 'G2', 100, '个', 1, 0.5, 50, 0.17, 8.5, 58.5, 0.5, 50);)SQL",
         {kAmount}, false},
        {"sales delivery", "frmCKXSOrder", "CKXSCheck", R"SQL(
            INSERT INTO CKXSCheck (OrderNo, OrderDate, ClientNo, StoreNo, InOutTypeNo, Amount, CKAmount)
                VALUES ('T1', current_date, 'C1', 'S1', '1', 117, 25);
            INSERT INTO CKXSCheckDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, Price, SaleAmount, TaxRate,
                                         TaxAmount, Amount, CKPrice, CKAmount)
                VALUES ('T1', 1, 'G1', 10, '把', 1, 5, 50, 0.17, 8.5, 58.5, 2, 20),
                       ('T1', 2, 'G2', 10, '个', 1, 5, 50, 0.17, 8.5, 58.5, 0.5, 5);)SQL",
         {kAmount}, false},
        {"purchase expense bill", "frmJHExpense", "JHExpense", R"SQL(
            INSERT INTO JHExpense (OrderNo, OrderDate, SupplierNo, RePayType, Amount) VALUES ('T1', current_date, 'P1', 'A1', 130);
            INSERT INTO JHExpenseDetail (OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount)
                VALUES ('T1', 1, 'X1', 'X1', '运费', 100), ('T1', 2, 'X2', 'X2', '装卸费', 30);)SQL",
         {kSum}, true},
        {"sales expense bill", "frmXSExpense", "XSExpense", R"SQL(
            INSERT INTO XSExpense (OrderNo, OrderDate, ClientNo, RePayType, Amount) VALUES ('T1', current_date, 'C1', 'A1', 130);
            INSERT INTO XSExpenseDetail (OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount)
                VALUES ('T1', 1, 'X1', 'X1', '运费', 100), ('T1', 2, 'X2', 'X2', '装卸费', 30);)SQL",
         {kSum}, true},
        // Paid directly: no lines name what it pays.
        {"direct supplier payment", "frmJHPay", "JHPay", R"SQL(
            INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, RePayType)
                VALUES ('T1', current_date, 'P1', 5, 500, 'A1');)SQL",
         {kAmount, kSum}, true},
        // Settling two receipts, one of them partly by an adjustment.
        {"supplier payment of payables", "frmJHPay", "JHPay", R"SQL(
            INSERT INTO JHPay (OrderNo, OrderDate, SupplierNo, PayType, Amount, TAdjustAmount, RePayType)
                VALUES ('T2', current_date, 'P1', 1, 500, 20, 'A1');
            INSERT INTO JHPayDetail (OrderNo, SerialNo, PayOrderNo, TableType, NeedPayAmount, RealPayAmount, NowCollated,
                                     Adjust, Amount)
                VALUES ('T2', 1, 'R1', 1, 300, 0, 280, 20, 300), ('T2', 2, 'R2', 1, 250, 50, 200, 0, 200);)SQL",
         {kAmount, kSum}, true},
        {"direct client receipt", "frmXSPay", "XSReceive", R"SQL(
            INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, RePayType)
                VALUES ('T1', current_date, 'C1', 5, 500, 'A1');)SQL",
         {kAmount, kSum}, true},
        {"client receipt of receivables", "frmXSPay", "XSReceive", R"SQL(
            INSERT INTO XSReceive (OrderNo, OrderDate, ClientNo, PayType, Amount, TAdjustAmount, RePayType)
                VALUES ('T2', current_date, 'C1', 1, 500, 20, 'A1');
            INSERT INTO XSReceiveDetail (OrderNo, SerialNo, PayOrderNo, TableType, NeedPayAmount, RealPayAmount, NowCollated,
                                         Adjust, Amount)
                VALUES ('T2', 1, 'R1', 1, 300, 0, 280, 20, 300), ('T2', 2, 'R2', 1, 250, 50, 200, 0, 200);)SQL",
         {kAmount, kSum}, true},
        {"opening stock", "frmInitStoreGoods", "CKInitStore", R"SQL(
            INSERT INTO CKInitStore (OrderNo, OrderDate, StoreNo, CKAmount) VALUES ('T1', current_date, 'S1', 51);
            INSERT INTO CKInitStoreDetail (OrderNo, SerialNo, GoodsNo, StoreNo, Quantity, Unit, UnitRate, CKPrice, CKAmount)
                VALUES ('T1', 1, 'G1', 'S1', 10, '把', 1, 5, 50), ('T1', 2, 'G2', 'S1', 4, '个', 1, 0.25, 1);)SQL",
         {kCost}, false},
        {"transfer", "frmCKMove", "CKMove", R"SQL(
            INSERT INTO CKMove (OrderNo, OrderDate, OutStoreNo, InStoreNo, Amount, CKAmount)
                VALUES ('T1', current_date, 'S1', 'S2', 90, 45);
            INSERT INTO CKMoveDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, Price, Amount, CKPrice, CKAmount)
                VALUES ('T1', 1, 'G1', 10, '把', 1, 8, 80, 4, 40), ('T1', 2, 'G2', 10, '个', 1, 1, 10, 0.5, 5);)SQL",
         {kAmount}, false},
        {"other receipt", "frmCKOtherInOut", "CKOtherInOut", R"SQL(
            INSERT INTO CKOtherInOut (OrderNo, OrderDate, InOutFlag, StoreNo, CKAmount) VALUES ('T1', current_date, 0, 'S1', 25);
            INSERT INTO CKOtherInOutDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, CKPrice, CKAmount)
                VALUES ('T1', 1, 'G1', 10, '把', 1, 2, 20), ('T1', 2, 'G2', 10, '个', 1, 0.5, 5);)SQL",
         {kCost}, false},
        {"assembly", "frmCKCombine", "CKCombine", R"SQL(
            INSERT INTO CKCombine (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKPrice, CKAmount)
                VALUES ('T1', current_date, 'S1', 'G1', 2, 7, 14);
            INSERT INTO CKCombineDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, CKPrice, CKAmount)
                VALUES ('T1', 1, 'G2', 20, '个', 1, 0.5, 10), ('T1', 2, 'G1', 2, '把', 1, 2, 4);)SQL",
         {kCost}, false},
        {"dismantling", "frmCKDepart", "CKDepart", R"SQL(
            INSERT INTO CKDepart (OrderNo, OrderDate, StoreNo, GoodsNo, Quantity, CKPrice, CKAmount)
                VALUES ('T1', current_date, 'S1', 'G1', 2, 7, 14);
            INSERT INTO CKDepartDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, CKPrice, CKAmount)
                VALUES ('T1', 1, 'G2', 20, '个', 1, 0.5, 10), ('T1', 2, 'G1', 2, '把', 1, 2, 4);)SQL",
         {kCost}, false},
        {"loss", "frmCKLose", "CKLose", R"SQL(
            INSERT INTO CKLose (OrderNo, OrderDate, StoreNo, CKAmount) VALUES ('T1', current_date, 'S1', 6);
            INSERT INTO CKLoseDetail (OrderNo, SerialNo, GoodsNo, Quantity, Unit, UnitRate, CKPrice, CKAmount)
                VALUES ('T1', 1, 'G1', 2, '把', 1, 2, 4), ('T1', 2, 'G2', 4, '个', 1, 0.5, 2);)SQL",
         {kCost}, false},
        {"single-sheet stocktake", "frmCKCheck", "CKCheck", R"SQL(
            INSERT INTO CKCheck (OrderNo, OrderDate, StoreNo, Amount) VALUES ('PD-T1', current_date, 'S1', -3);
            INSERT INTO CKCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, AccountQuantity, RealQuantity, Quantity,
                                       CKPrice, CKAmount)
                VALUES ('PD-T1', 1, 'G1', '把', 1, 10, 8, -2, 2, -4), ('PD-T1', 2, 'G2', '个', 1, 10, 12, 2, 0.5, 1);)SQL",
         {kAmount}, false},
        {"whole-store stocktake", "frmCKAllCheck", "CKWholeCheck", R"SQL(
            INSERT INTO CKWholeCheck (OrderNo, OrderDate, StoreNo, Amount) VALUES ('T1', current_date, 'S1', -3);
            INSERT INTO CKWholeCheckDetail (OrderNo, SerialNo, GoodsNo, AccountQuantity, RealQuantity, Quantity, CKPrice,
                                            CKAmount)
                VALUES ('T1', 1, 'G1', 10, 8, -2, 2, -4), ('T1', 2, 'G2', 10, 12, 2, 0.5, 1);)SQL",
         {kAmount}, false},
        {"counted quantities", "frmCKInputCheck", "CKSaveCheck", R"SQL(
            INSERT INTO CKSaveCheck (OrderNo, OrderDate, StoreNo) VALUES ('T1', current_date, 'S1');
            INSERT INTO CKSaveCheckDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, Quantity)
                VALUES ('T1', 1, 'G1', '把', 1, 8), ('T1', 2, 'G2', '个', 1, 12);)SQL",
         {}, false},
        {"other expense", "frmCWExpense", "CWExpense", R"SQL(
            INSERT INTO CWExpense (OrderNo, OrderDate, RePayType, Amount) VALUES ('T1', current_date, 'A1', 112.3);
            INSERT INTO CWExpenseDetail (OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount)
                VALUES ('T1', 1, 'X1', 'X1', '运费', 100), ('T1', 2, 'X2', 'X2', '装卸费', 12.3);)SQL",
         {kAmount}, false},
        {"other income", "frmCWIncome", "CWInCome", R"SQL(
            INSERT INTO CWInCome (OrderNo, OrderDate, RePayType, Amount) VALUES ('T1', current_date, 'A1', 112.3);
            INSERT INTO CWInComeDetail (OrderNo, SerialNo, ExpenseNo, ExpenseCode, ExpenseName, Amount)
                VALUES ('T1', 1, 'X1', 'X1', '运费', 100), ('T1', 2, 'X2', 'X2', '装卸费', 12.3);)SQL",
         {kAmount}, false},
        {"bank deposit and withdrawal", "frmCWBank", "CWBank", R"SQL(
            INSERT INTO CWBank (OrderNo, OrderDate, Amount) VALUES ('T1', current_date, 125.5);
            INSERT INTO CWBankDetail (OrderNo, SerialNo, OutRePayType, OutRePayName, InRePayType, InRePayName, Amount)
                VALUES ('T1', 1, 'A1', '现金', 'A2', '建设银行', 100), ('T1', 2, 'A2', '建设银行', 'A1', '现金', 25.5);)SQL",
         {kAmount}, false},
        {"master production plan", "frmSCMPlan", "SCMPlan", R"SQL(
            INSERT INTO SCMPlan (OrderNo, OrderDate, GoodsNo, Quantity, FinishDate) VALUES ('T1', current_date, 'G1', 5, current_date);)SQL",
         {}, false},
        {"manufacturing order", "frmSCManuOrder", "SCManuOrder", R"SQL(
            INSERT INTO SCManuOrder (OrderNo, OrderDate, DepartmentNo, DepartmentName, GoodsNo, GoodsCode, GoodsName, BaseUnit,
                                     Quantity, CKAmount)
                VALUES ('T1', current_date, 'D1', '一车间', 'G1', '0001', '扳手', '把', 5, 25);
            INSERT INTO SCManuOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BaseUnit, CKPrice, Quantity)
                VALUES ('T1', 1, 'G2', '0002', '螺丝', '个', 0.5, 50);)SQL",
         {}, false},
        {"material issue", "frmSCTakeMaterial", "SCTakeMaterial", R"SQL(
            INSERT INTO SCTakeMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, CKAmount) VALUES ('T1', current_date, 'S1', 'D1', 25);
            INSERT INTO SCTakeMaterialDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BaseUnit, Unit, UnitRate, Quantity,
                                              CKPrice, CKAmount)
                VALUES ('T1', 1, 'G2', '0002', '螺丝', '个', '个', 1, 50, 0.5, 25);)SQL",
         {}, false},
        {"material return", "frmReturnMaterial", "SCReturnMaterial", R"SQL(
            INSERT INTO SCReturnMaterial (OrderNo, OrderDate, StoreNo, DepartmentNo, CKAmount) VALUES ('T1', current_date, 'S1', 'D1', 5);
            INSERT INTO SCReturnMaterialDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BaseUnit, Unit, UnitRate, Quantity,
                                                CKPrice, CKAmount)
                VALUES ('T1', 1, 'G2', '0002', '螺丝', '个', '个', 1, 10, 0.5, 5);)SQL",
         {}, false},
        {"finished-goods receipt", "frmSCInStoreOrder", "SCInStoreOrder", R"SQL(
            INSERT INTO SCInStoreOrder (OrderNo, OrderDate, StoreNo, DepartmentNo, GoodsNo, GoodsName, BaseUnit, Quantity, CKPrice,
                                        CKAmount)
                VALUES ('T1', current_date, 'S1', 'D1', 'G1', '扳手', '把', 5, 5, 25);
            INSERT INTO SCInStoreOrderDetail (OrderNo, SerialNo, GoodsNo, GoodsCode, GoodsName, BaseUnit, Unit, UnitRate, Quantity,
                                              CKPrice, CKAmount)
                VALUES ('T1', 1, 'G2', '0002', '螺丝', '个', '个', 1, 50, 0.5, 25);)SQL",
         {}, false},
        {"cost adjustment", "frmCKAdjPrice", "CKAdjustPc", R"SQL(
            INSERT INTO CKAdjustPc (OrderNo, OrderDate, Amount) VALUES ('T1', current_date, 25);
            INSERT INTO CKAdjustPcDetail (OrderNo, SerialNo, GoodsNo, Unit, UnitRate, Quantity, CKOPrice, CKNPrice, Price, Amount)
                VALUES ('T1', 1, 'G1', '把', 1, 10, 2, 4, 2, 20), ('T1', 2, 'G2', '个', 1, 10, 0.5, 1, 0.5, 5);)SQL",
         {{"调价金额：", "Adjusted Amount: ", "Amount"}}, false},
        {"till sale", "frmQTSaleOrder", "QTSaleOrder", R"SQL(
            INSERT INTO QTSaleOrder (OrderNo, OrderDate, StoreNo, Amount, DisAmount, AdjustAmount, RealAmount, CashAmount,
                                     CardAmount, BankCardAmount, Card1Amount)
                VALUES ('T1', current_date, 'S1', 100, 5, 0.5, 99.5, 50, 30, 19.5, 0);
            INSERT INTO QTSaleOrderDetail (OrderNo, SerialNo, GoodsNo, Quantity, OrigPrice, Price, Discount, DisAmount, Amount)
                VALUES ('T1', 1, 'G1', 10, 8, 8, 100, 0, 80), ('T1', 2, 'G2', 50, 0.5, 0.4, 80, 5, 20);)SQL",
         {{"总金额：", "Total: ", "Amount"},
          {"抹零金额：", "Rounding: ", "AdjustAmount"},
          {"应收金额：", "Amount due: ", "RealAmount"},
          {"现金：", "Cash: ", "CashAmount"},
          {"储值卡：", "Stored-value card: ", "CardAmount"},
          {"银行卡：", "Bank card: ", "BankCardAmount"},
          {"购物券：", "Vouchers: ", "Card1Amount"}},
         false},
    };
}

// The number a printed total shows after its label ("1,234.50").
std::optional<double> shownNumber(const QString& text)
{
    // Thousands separators go and spaces are trimmed before parsing, so "1,234.50" gives 1234.5.
    bool ok = false;
    const double v = QString(text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    // Text with letters or a currency sign, and empty text, give nullopt. Callers then fail, or
    // skip the text for the unit test.
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

// Each test opens document windows inside the MDI area, prints their default templates to the
// preview, and inspects what the preview laid out.
class DefaultTemplates : public AccountSetTest {
protected:
    // The host for the document windows. It is shown with a fixed size so the windows lay out as
    // on a screen.
    QMdiArea area;

    // The current "ChangeToCh" report function is kept before RegisterReportFunctions runs, and
    // TearDown puts it back. Later tests therefore see what was registered before this fixture.
    void SetUp() override
    {
        AccountSetTest::SetUp();
        changeToCh = report::reportFunction("ChangeToCh");
        RegisterReportFunctions();
        area.resize(1280, 680);
        area.show();
    }
    // Windows are closed and their deferred deletes run before any connection closes, so no window
    // still holds the English set when it is dropped.
    void TearDown() override
    {
        report::registerReportFunction("ChangeToCh", changeToCh);
        area.closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // englishSet is set only once useBuild(true) has made a set. The connection then moves
        // back to the test's own database and program folder before the base TearDown.
        if (!englishSet.isEmpty()) {
            Db().close();
            testserver::dropDatabase(englishSet);
            SetProgramFolder(testserver::distFolder());
            Db().open(testserver::params(dbName));
        }
        AccountSetTest::TearDown();
    }

    // The shared connection on a set of the build: this test's, or one the
    // English build makes from its own template script.
    void useBuild(bool english)
    {
        // A Chinese build keeps the current connection. The loops therefore run the Chinese build
        // first, since useBuild(false) never returns to the test's own set after an English one.
        Build::setEnglish(english);
        if (!english)
            return;
        // The program folder is switched before the set is created, so the new set comes from the
        // EN folder's script, and later ProgramFolder() reads see EN as well.
        SetProgramFolder(QDir(testserver::distFolder()).absoluteFilePath("../EN"));
        englishSet = testserver::createAccountSet();
        Db().close();
        // A fatal failure here only leaves this helper, so callers check HasFatalFailure or wrap
        // the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(Db().open(testserver::params(englishSet)));
        Ctx.CurDBName = englishSet;
    }

    // The set of the build with the documents' master data, the
    // administrator logged in and printing to the preview.
    void openBuild(bool english)
    {
        // Without this check, a failed English set would go on to log in and insert master data
        // through a closed connection.
        useBuild(english);
        if (HasFatalFailure())
            return;
        logIn();
        // Printing opens the preview rather than a printer; printed() waits for that preview.
        Ctx.PrintPrivew = true;
        // Runs once per build's set. Each test's loop reaches each set once, so the keys never
        // collide.
        Db().execScript(kMasterData);
    }

    // Logs the administrator in.
    void logIn()
    {
        // The user is inserted with SystemFlag 1, and its name follows the build's language
        // through tx.
        Ctx.CurUserNo = "102";
        Ctx.CurUserCode = "boss";
        Ctx.CurUserName = tx("李四", "Li Si");
        Db().exec("INSERT INTO JBUser (UserNo, UserCode, UserName, SystemFlag) VALUES ('102', 'boss', ?, 1)",
                  {Ctx.CurUserName});
    }

    // What each default template of the window shows of the document it
    // shows in its preview, picked from its print button's menu: template
    // name -> texts.
    std::map<QString, QStringList> printed(const char* module, const QString& number)
    {
        std::map<QString, QStringList> out;
        // Cleared first, so printedItems never mixes in items from an earlier window.
        printedItems.clear();
        Ctx.OpenOrderNo = number;
        QWidget* w = WindowCatalogue::create(QString::fromLatin1(module));
        auto* root = qobject_cast<TfrmRoot*>(w);
        // A window class that is not a TfrmRoot has no print button or header dataset to read.
        if (!root) {
            ADD_FAILURE() << module << " is no window";
            delete w;
            return out;
        }
        // The window is wrapped in a sub-window, and processEvents lets it load its document
        // before it is checked.
        area.addSubWindow(w)->show();
        QApplication::processEvents();
        // The window may be destroyed while its menu runs. The guard turns null then, and the
        // final delete is skipped.
        QPointer<QWidget> guard(w);
        // The header dataset must exist and show the very number asked for; otherwise the prints
        // below would be of another document.
        EXPECT_TRUE(root->frDBDataSet2 && root->frDBDataSet2->value("OrderNo").toString() == number)
            << module << " shows no document " << number.toStdString();
        QToolButton* print = PrintButton(w);
        if (!print) {
            ADD_FAILURE() << module << " has no print button";
        } else {
            // Only default templates count. Each one's print-menu item is named "Pm" followed by
            // its ReportNo.
            DbResult q = Db().select("SELECT ReportNo, ReportName FROM XTReport WHERE ModuleNo = ? AND IsDefault = 1 "
                                     "ORDER BY ReportNo",
                                     {QString::fromLatin1(module)});
            std::vector<std::pair<QString, QString>> templates;
            while (q.next())
                templates.emplace_back(q.value(0).toString(), q.value(1).toString());
            EXPECT_FALSE(templates.empty()) << module << " has no default template";
            for (const auto& [no, name] : templates) {
                // Created before printing, so a template that prints nothing still appears in the
                // result and in the emptiness check. Templates sharing a name share one list.
                QStringList& texts = out[name];
                bool shown = false;
                // The handler runs on the preview window. Because the name is captured by an
                // init-capture, the lambda needs no structured-binding capture.
                onModal("frmReportPreview", [&, &name = name](QWidget* m) {
                    auto* preview = qobject_cast<report::ReportPreview*>(m);
                    ASSERT_NE(preview, nullptr);
                    shown = true;
                    // The preview is titled by the template's name, the item picked.
                    EXPECT_EQ(preview->windowTitle(), name);
                    // Texts are taken page by page in layout order. The full items, with their
                    // rects and fonts, are also kept for the layout tests.
                    for (const report::PreparedPage& p : preview->pages().pages)
                        for (const report::PreparedItem& it : p.items) {
                            texts << it.text;
                            printedItems[name] << it;
                        }
                    // Screenshots are named by window, number and build, so one run's pictures do
                    // not overwrite another's.
                    screenShot(preview, QStringLiteral("preview %1 %2 %3")
                                            .arg(QString::fromLatin1(module), number, Build::english() ? "en" : "zh"));
                    // Closing the preview lets the modal call return and the menu trigger finish.
                    trigger(preview, "aClose");
                });
                // buttonMenu is false when the print button's menu has no item of that name.
                EXPECT_TRUE(buttonMenu(print, "Pm" + no)) << module << " " << name.toStdString();
                EXPECT_TRUE(shown) << module << " showed no preview of " << name.toStdString();
                EXPECT_FALSE(texts.isEmpty()) << module << " printed nothing from " << name.toStdString();
            }
        }
        // Deleting the sub-window takes its child window with it. When the guard is null, the
        // window went on its own.
        if (guard)
            delete qobject_cast<QMdiSubWindow*>(guard->parentWidget());
        // Deferred deletes are flushed before the next window opens in the same area.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return out;
    }

    // The function registered before SetUp, restored by TearDown.
    report::ReportFunction changeToCh;
    // The English set's name, empty until useBuild(true) creates it; TearDown drops it.
    QString englishSet;
    // What the last printed() printed, item by item, by template name.
    std::map<QString, QList<report::PreparedItem>> printedItems;
};

// Each default template of every document window prints the totals of the
// document it prints, as its header holds them, in both builds: a payment
// without lines prints its whole amount, in figures and in words.
TEST_F(DefaultTemplates, EveryDocumentTemplatePrintsItsDocumentsTotals)
{
    // Built once. The same cases are inserted into each build's set.
    const std::vector<DocumentCase> cases = documentCases();
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        ASSERT_NO_FATAL_FAILURE(openBuild(english));
        // Every document window is held to a case.
        std::set<std::string> covered;
        for (const DocumentCase& c : cases)
            covered.insert(c.module);
        for (DbResult q = Db().select("SELECT DISTINCT FormName FROM XTOrderKind"); q.next();)
            EXPECT_TRUE(covered.count(q.value(0).toString().toStdString())) << q.value(0).toString().toStdString();
        // The labels of totals: a text that starts with one shows a total.
        QStringList labels{english ? QString() : QStringLiteral("大写 ")};
        for (const DocumentCase& c : cases)
            for (const Total& t : c.totals)
                labels << QString::fromUtf8(english ? t.en : t.zh);
        // Removing the empty string matters: every text starts with "", so it would match them
        // all.
        labels.removeAll(QString());
        // Deduplicating means a text is counted once per distinct label. "Total: ", for example,
        // comes from both kSum and the till.
        labels.removeDuplicates();

        for (const DocumentCase& c : cases) {
            SCOPED_TRACE(c.name);
            Db().execScript(QString::fromUtf8(c.document));
            // The document just inserted, by the max(OrderNo) rule that the case numbers are
            // chosen for.
            const QString number = Db().scalar(QStringLiteral("SELECT max(OrderNo) FROM %1").arg(c.table)).toString();
            // Keyed by label. A text is compared with the header value of the label it starts
            // with, so "金额：" and "成本金额：" stay apart as different prefixes.
            std::map<QString, double> header;
            for (const Total& total : c.totals)
                header[QString::fromUtf8(english ? total.en : total.zh)] =
                    Db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE OrderNo = ?").arg(total.column, c.table), {number})
                        .toDouble();
            QString words;
            // The Chinese words for the header's Amount, expected after "大写 ". For payments, this
            // is the whole 500.
            if (c.inWords)
                MoneyToChinese(words, Db().scalar(QStringLiteral("SELECT Amount FROM %1 WHERE OrderNo = ?").arg(c.table),
                                                  {number}).toDouble());
            for (const auto& [name, texts] : printed(c.module, number)) {
                SCOPED_TRACE(name.toStdString() + ": " + texts.join('|').toStdString());
                QStringList seen;
                for (const QString& text : texts) {
                    for (const QString& label : labels) {
                        // Matching is by prefix, so "成本金额：25.00" does not count as the "金额："
                        // total.
                        if (!text.startsWith(label))
                            continue;
                        seen << label;
                        if (label == QStringLiteral("大写 ")) {
                            // The words are compared exactly, with no tolerance.
                            EXPECT_EQ(text.mid(label.size()), words) << text.toStdString();
                            continue;
                        }
                        const auto expected = header.find(label);
                        // This ASSERT stops the whole test when a template prints a total that
                        // this document's case does not list.
                        ASSERT_NE(expected, header.end()) << "a total the document has not: " << text.toStdString();
                        const std::optional<double> shown = shownNumber(text.mid(label.size()));
                        ASSERT_TRUE(shown) << text.toStdString();
                        // Within half a cent, so "112.30" printed for 112.3 passes, while a line
                        // sum printed where the header differs fails.
                        EXPECT_NEAR(*shown, expected->second, 0.005) << text.toStdString();
                    }
                }
                // Every listed total must be printed at least once by each template.
                for (const auto& [label, value] : header)
                    EXPECT_TRUE(seen.contains(label)) << "no " << label.toStdString();
                // The words line must appear exactly when the case has it and the build is
                // Chinese. An English template printing it, or a Chinese one missing it, fails.
                EXPECT_EQ(seen.contains(QStringLiteral("大写 ")), c.inWords && !english);
            }
        }
    }
}

// A document dated at a working hour (as the demo books' are) prints its
// day, as its window shows it; the till's sale keeps its hour on the receipt.
TEST_F(DefaultTemplates, ADocumentsDatesPrintAsItsDay)
{
    // The documents are inserted with current_date, so today's day is what each print must show.
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        ASSERT_NO_FATAL_FAILURE(openBuild(english));
        for (const DocumentCase& c : documentCases()) {
            SCOPED_TRACE(c.name);
            Db().execScript(QString::fromUtf8(c.document));
            const QString number = Db().scalar(QStringLiteral("SELECT max(OrderNo) FROM %1").arg(c.table)).toString();
            // Moving the date ten hours into the day shows whether a template prints the date's
            // time as well as its day.
            Db().exec(QStringLiteral("UPDATE %1 SET OrderDate = OrderDate + interval '10 hours' WHERE OrderNo = ?")
                          .arg(c.table),
                      {number});
            // Only the till's sale keeps the time on its receipt.
            const bool till = QString::fromLatin1(c.module) == QLatin1String("frmQTSaleOrder");
            for (const auto& [name, texts] : printed(c.module, number)) {
                const QString all = texts.join('|');
                SCOPED_TRACE(name.toStdString() + ": " + all.toStdString());
                EXPECT_TRUE(all.contains(day));
                // EXPECT_EQ catches both directions: another template printing the time, or the
                // till losing it.
                EXPECT_EQ(all.contains(day + " 10:00:00"), till);
            }
        }
    }
}

// A goods line in another unit than its goods' base unit (24 把 chosen in
// 箱 of 12: 2 箱 at 30.00, 2.50 a 把) prints its quantity and price in the
// unit it names, on every document's default template in both builds: the
// chosen unit with the line's unit figures, or the base unit with its base
// figures, never the chosen unit beside the base ones.
TEST_F(DefaultTemplates, EveryDocumentPrintsAQuantityAndPriceInTheUnitItNames)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        ASSERT_NO_FATAL_FAILURE(openBuild(english));
        // G1 gains a big unit of 12, so a line in 箱 has figures distinct from its base ones.
        Db().exec("UPDATE JBGoods SET BigUnit = '箱', BigUnitQty = 12 WHERE GoodsNo = 'G1'");
        int lines = 0;
        for (const DocumentCase& c : documentCases()) {
            const QString detail = QString::fromLatin1(c.table) + QStringLiteral("Detail");
            auto has = [&](const char* column) {
                // Unquoted identifiers are stored in lower case, so both names are lowered before
                // they are looked up.
                return Db().scalar("SELECT count(*) FROM information_schema.columns WHERE table_name = lower(?) "
                                   "AND column_name = lower(?)",
                                   {detail, QString::fromLatin1(column)})
                           .toInt()
                       > 0;
            };
            // Documents whose lines have no Unit column, such as payments and expense bills, have
            // no unit to print and are left out.
            if (!has("Unit"))
                continue;
            SCOPED_TRACE(c.name);
            Db().execScript(QString::fromUtf8(c.document));
            const QString number = Db().scalar(QStringLiteral("SELECT max(OrderNo) FROM %1").arg(c.table)).toString();
            // The base figures: 24 at 2.50 (or a cost of 2.50); the line's in 箱: 2 at 30.00.
            QStringList set{"Unit = '箱'", "UnitRate = CAST(1 AS numeric) / 12"};
            // Only the columns this detail table has are set, so the same UPDATE serves every
            // document.
            for (const char* column : {"Quantity", "AccountQuantity", "RealQuantity"})
                if (has(column))
                    set << QStringLiteral("%1 = 24").arg(column);
            for (const char* column : {"Price", "CKPrice"})
                if (has(column))
                    set << QStringLiteral("%1 = 2.5").arg(column);
            if (has("UnitQuantity"))
                set << "UnitQuantity = 2";
            if (has("UnitPrice"))
                set << "UnitPrice = 30";
            if (has("MixUnit"))
                set << "MixUnit = '2箱'";
            // Only G1's line changes, and the other line keeps its figures.
            Db().exec(QStringLiteral("UPDATE %1 SET %2 WHERE OrderNo = ? AND GoodsNo = 'G1'").arg(detail, set.join(", ")),
                      {number});
            // The returned texts are not needed here; printedItems holds the positioned items.
            printed(c.module, number);
            for (const auto& [name, items] : printedItems) {
                SCOPED_TRACE(name.toStdString());
                // The line's row: the items beside its goods code.
                double top = -1;
                // The goods code '0001' from the master data marks G1's line. If it is printed
                // more than once, the last item's top wins.
                for (const report::PreparedItem& it : items)
                    if (it.text == QStringLiteral("0001"))
                        top = it.rect.top();
                if (top < 0)
                    continue; // a template that prints no lines
                ++lines;
                QStringList row;
                // Items whose tops lie within 0.01 of the code's top form the line's row.
                for (const report::PreparedItem& it : items)
                    if (std::abs(it.rect.top() - top) < 0.01)
                        row << it.text;
                const QString shown = row.join(" | ");
                // The texts in the row that parse as numbers. Labels and units drop out.
                std::set<double> figures;
                for (const QString& t : row)
                    if (const std::optional<double> v = shownNumber(t))
                        figures.insert(*v);
                // A row that names 箱 must show 2 and neither of the base figures, 24 or 2.5. A row
                // without it must name 把 with 24 and never the 箱 price of 30.
                if (row.contains(QStringLiteral("箱"))) {
                    EXPECT_TRUE(figures.count(2)) << shown.toStdString();
                    EXPECT_FALSE(figures.count(24) || figures.count(2.5)) << shown.toStdString();
                } else {
                    EXPECT_TRUE(row.contains(QStringLiteral("把"))) << shown.toStdString();
                    EXPECT_TRUE(figures.count(24)) << shown.toStdString();
                    EXPECT_FALSE(figures.count(30)) << shown.toStdString();
                }
            }
        }
        // Counted over both documents and templates, so a build where most templates lose their
        // lines fails even with no wrong row.
        EXPECT_GE(lines, 14);
    }
}

// A paid document's column heads what it leaves to settle as its side calls
// it: payable on a supplier payment, receivable on a client receipt, in the
// English build's words (应结金额 on both in the Chinese build).
TEST_F(DefaultTemplates, APaidDocumentsColumnIsPayableOrReceivableByItsSide)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        ASSERT_NO_FATAL_FAILURE(openBuild(english));
        for (const DocumentCase& c : documentCases()) {
            const std::string name = c.name;
            // Only the payments and receipts with lines print the column that this test checks.
            if (name != "supplier payment of payables" && name != "client receipt of receivables")
                continue;
            SCOPED_TRACE(name);
            const bool sales = QByteArray(c.module) == "frmXSPay";
            Db().execScript(QString::fromUtf8(c.document));
            const QString number = Db().scalar(QStringLiteral("SELECT max(OrderNo) FROM %1").arg(c.table)).toString();
            // contains compares whole texts, so the column head must be exactly this word, not
            // merely include it.
            const QString expected = !english ? "应结金额" : sales ? "Receivable" : "Payable";
            for (const auto& [template_, texts] : printed(c.module, number)) {
                EXPECT_TRUE(texts.contains(expected)) << template_.toStdString() << ": " << texts.join('|').toStdString();
                // In the English build, the other side's word must be absent too, not just this
                // side's present.
                if (english)
                    EXPECT_FALSE(texts.contains(sales ? "Payable" : "Receivable"));
            }
        }
    }
}

// A long partner name stands whole where a document's print-out names its
// supplier or client, in both builds: its text fits its box.
TEST_F(DefaultTemplates, ALongPartnerNameStandsWholeOnEveryDocumentsPrintOut)
{
    const std::vector<DocumentCase> cases = documentCases();
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        ASSERT_NO_FATAL_FAILURE(openBuild(english));
        // Names long enough to overflow a box sized for short ones, one text per build.
        const QString supplier = english ? "Hangcheng Household Goods Wholesale Market Co., Ltd. (Xiaoshan Branch)"
                                         : "杭州市萧山区杭城日用百货批发市场有限公司第二分公司";
        const QString client = english ? "Zhejiang University City College Office Supplies Department (East Campus)"
                                       : "浙江大学城市学院东校区后勤服务中心办公用品部";
        // Every supplier and client row takes the long name. Each table has one row here.
        Db().exec("UPDATE JBSupplier SET SupplierName = ?", {supplier});
        Db().exec("UPDATE JBClient SET ClientName = ?", {client});
        int named = 0;
        for (const DocumentCase& c : cases) {
            SCOPED_TRACE(c.name);
            Db().execScript(QString::fromUtf8(c.document));
            const QString number = Db().scalar(QStringLiteral("SELECT max(OrderNo) FROM %1").arg(c.table)).toString();
            printed(c.module, number);
            for (const auto& [name, items] : printedItems)
                for (const report::PreparedItem& it : items) {
                    // Items naming the partner are found by containment, so a label before the
                    // name also counts in the width measured.
                    if (!it.text.contains(supplier) && !it.text.contains(client))
                        continue;
                    ++named;
                    // The item's rect is compared in the same millimetres that textWidthMm
                    // returns.
                    const double needs = textWidthMm(it.text, it.font) + 1; // half a millimetre inside each side
                    EXPECT_LE(needs, it.rect.width())
                        << name.toStdString() << " cuts \"" << it.text.toStdString() << "\"";
                }
        }
        // Orders and returns, receipts and deliveries, payments, receipts
        // of money and expense bills name their partner.
        EXPECT_GE(named, 12);
    }
}

// The English build's default templates and print menus speak English: no
// template's name (its print-menu item and its preview's title), title or
// text beside its fields and variables has a Chinese character, nor has an
// item of the print menu of any window that prints; a document's longer
// English column titles stand whole in their columns.
TEST_F(DefaultTemplates, TheEnglishBuildsTemplatesAndPrintMenusHaveNoChinese)
{
    // Only the set and the user are needed. Templates and menus are read without opening any
    // document.
    ASSERT_NO_FATAL_FAILURE(useBuild(true));
    logIn();
    // A window whose caption is the same Chinese text in both builds.
    const QStringList bothBuilds{QStringLiteral("客户销售机会分析汇总")};
    QStringList faults;
    // Faults are collected rather than failed one by one, so a single failing run lists every
    // offending text.
    auto check = [&](const QString& where, const QString& text) {
        QString rest = text;
        for (const QString& same : bothBuilds)
            rest.remove(same);
        if (hasCjk(rest))
            faults << where + QStringLiteral(": ") + text;
    };
    // The till's sale has no XTOrderKind row, so it is added by hand to the windows whose column
    // titles are measured.
    QStringList documents{QStringLiteral("frmQTSaleOrder")};
    for (DbResult q = Db().select("SELECT DISTINCT FormName FROM XTOrderKind"); q.next();)
        documents << q.value(0).toString();
    int templates = 0;
    // The counter moves with the loop, so it counts every default template read.
    for (DbResult q = Db().select("SELECT ModuleNo, ReportName, Report FROM XTReport WHERE IsDefault = 1 "
                                  "ORDER BY ModuleNo, ReportNo");
         q.next(); ++templates) {
        const QString where = q.value(0).toString() + QStringLiteral(" \"") + q.value(1).toString() + QLatin1Char('"');
        check(where + QStringLiteral(" name"), q.value(1).toString());
        const report::ReportTemplate t = report::ReportTemplate::fromXml(q.value(2).toByteArray());
        check(where + QStringLiteral(" title"), t.title);
        for (const report::Band& b : t.bands)
            for (const report::ReportObject& o : b.objects) {
                // Only literal parts are checked. Expressions, such as field names, may hold any
                // script.
                const QList<report::TextPart> parts = report::parseText(o.text);
                for (const report::TextPart& part : parts)
                    if (!part.expr)
                        check(where + QStringLiteral(" band ") + b.name, part.literal);
                // A document's column title stands whole in its box (half a
                // millimetre inside each side).
                if (documents.contains(q.value(0).toString()) && o.frame && !o.wordWrap && parts.size() == 1
                    && !parts[0].expr && textWidthMm(parts[0].literal, o.font) + 1 > o.width)
                    faults << where + QStringLiteral(" cuts its title %1 (%2 of %3 mm)")
                                          .arg(parts[0].literal)
                                          .arg(textWidthMm(parts[0].literal, o.font) + 1, 0, 'f', 1)
                                          .arg(o.width);
            }
    }
    // Floors guard against a query or a menu that silently yields almost nothing.
    EXPECT_GT(templates, 150);
    const std::vector<const WindowClassInfo*> printing = PrintingWindows();
    for (const WindowClassInfo* info : printing) {
        QMenu menu;
        // Each printing window's menu is filled as the program fills it, and every item's text is
        // checked.
        LoadPrintMenu(QString::fromLatin1(info->moduleNo), &menu);
        for (QAction* a : menu.actions())
            check(QString::fromLatin1(info->moduleNo) + QStringLiteral(" print menu"), a->text());
    }
    EXPECT_GT(printing.size(), 150u);
    EXPECT_EQ(faults, QStringList());
}

// Every default template, in both builds, prints whole what it prints at
// its longest in each of its texts, each inside the page: its titles,
// captions and labels, the document numbers and the dates it shows; so do
// the hand-held terminals' templates shipped in each build folder.
TEST_F(DefaultTemplates, EveryDefaultTemplatesTextsStandWholeInTheirBoxes)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English build" : "Chinese build");
        ASSERT_NO_FATAL_FAILURE(useBuild(english));
        std::vector<std::pair<QString, QByteArray>> templates;
        // The window and template name are joined in the query to label faults.
        for (DbResult q = Db().select("SELECT ModuleNo || ' \"' || ReportName || '\"', Report FROM XTReport "
                                      "WHERE IsDefault = 1 ORDER BY ModuleNo, ReportNo");
             q.next();)
            templates.emplace_back(q.value(0).toString(), q.value(1).toByteArray());
        EXPECT_GT(templates.size(), 150u);
        // ProgramFolder follows useBuild, so each build reads its own folder's terminal templates.
        const QDir terminals(QDir(ProgramFolder()).filePath("PDAPrint"));
        for (const QString& name : terminals.entryList({"*.frf"}, QDir::Files)) {
            QFile f(terminals.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            templates.emplace_back("PDAPrint/" + name, f.readAll());
        }
        // Exactly three terminal templates come on top of the database's defaults.
        EXPECT_EQ(templates.size() - size_t(Db().scalar("SELECT count(*) FROM XTReport WHERE IsDefault = 1").toInt()), 3u);
        QStringList faults;
        for (const auto& [where, bytes] : templates) {
            const report::ReportTemplate t = report::ReportTemplate::fromXml(bytes);
            for (const report::Band& b : t.bands)
                for (const report::ReportObject& o : b.objects) {
                    if (o.type != report::ObjectType::Text)
                        continue;
                    // On the page, inside its margins.
                    const double room = t.page.pageWidth() - t.page.left - t.page.right;
                    if (o.x + o.width > room + 0.05)
                        faults << where + QStringLiteral(" band %1: \"%2\" ends at %3 mm of %4")
                                              .arg(b.name, o.text)
                                              .arg(o.x + o.width)
                                              .arg(room);
                    // Texts made only of expressions of unknown kind leave nothing to measure and
                    // are skipped.
                    const QString printed = longestPrinted(o.text, o.format);
                    if (printed.trimmed().isEmpty())
                        continue;
                    // The measured text is the longest one this object prints, in its own font and
                    // box.
                    if (const QString cut = cutText(printed, o); !cut.isEmpty())
                        faults << where + QStringLiteral(" band ") + b.name + QStringLiteral(": ") + cut;
                }
        }
        EXPECT_EQ(faults, QStringList()) << faults.size() << " cut";
    }
}

// An older set's defaults take the release's templates when it is
// upgraded, each in the words of its name; a default named in Chinese gives
// way where the English build's merge brought the English one; nothing is
// added and the operators' own templates stay.
TEST_F(DefaultTemplates, AnUpgradeRenewsTheDefaultsInTheWordsOfTheirNames)
{
    // An older set's defaults are inserted, then AddDefaultReport runs under the upgrade setting,
    // which is reset afterwards. The braced names and template hold both builds' words, and which
    // side is used follows the language of the existing default's name.
    Db().execScript(R"SQL(
        INSERT INTO XTReport (ModuleNo, ReportName, Report, IsDefault) VALUES
            ('frmProbeA', '甲单', 'old', 1), ('frmProbeA', 'A bill', 'old', 1),
            ('frmProbeB', '乙单', 'old', 1), ('frmProbeB', 'B bill', 'own', 0),
            ('frmProbeC', 'C bill', 'old', 1);
        SELECT set_config('halvanta.upgrade', 'on', false);
        SELECT AddDefaultReport(CAST(m AS citext), CAST(n AS citext), '<t>{中|en}</t>')
        FROM (VALUES ('frmProbeA', '{甲单|A bill}'), ('frmProbeB', '{乙单|B bill}'), ('frmProbeC', '{丙单|C bill}'),
                     ('frmProbeD', '{丁单|D bill}')) AS v(m, n);
        SELECT set_config('halvanta.upgrade', '', false);
    )SQL");
    QStringList rows;
    for (DbResult q = Db().select("SELECT ModuleNo || ' ' || ReportName || ' ' || convert_from(Report, 'UTF8') || ' ' || "
                                  "IsDefault FROM XTReport WHERE ModuleNo LIKE 'frmProbe%'");
         q.next();)
        rows << q.value(0).toString();
    rows.sort();
    // The expected rows. A has only its English default left, renewed, with the Chinese one given
    // way. B's Chinese default is renewed and the operator's own template stays. C is renewed in
    // English. D, which had no default, gains nothing.
    EXPECT_EQ(rows, QStringList({"frmProbeA A bill <t>en</t> 1", "frmProbeB B bill own 0", "frmProbeB 乙单 <t>中</t> 1",
                                 "frmProbeC C bill <t>en</t> 1"}));
    // A grid window's defaults too: each by the build its name is in, a
    // default of the other build's name beside it, nothing added.
    Db().execScript(R"SQL(
        DELETE FROM XTReport WHERE ModuleNo = 'frmQryJHPayDetail';
        INSERT INTO XTReport (ModuleNo, ReportName, Report, IsDefault)
        SELECT 'frmQryJHPayDetail', ModuleName, CAST('old' AS bytea), 1 FROM XTModule
        WHERE ModuleNo = 'frmQryJHPayDetail' AND IsMain = 1
        UNION ALL
        SELECT 'frmQryJHPayDetail', ModuleName, CAST('old' AS bytea), 1 FROM XTModuleE
        WHERE ModuleNo = 'frmQryJHPayDetail' AND IsMain = 1
        UNION ALL
        SELECT 'frmQryJHPayDetail', 'my own', CAST('own' AS bytea), 0;
        SELECT set_config('halvanta.upgrade', 'on', false);
        SELECT AddDefaultQueryReport('frmQryJHPayDetail', 'SQLQryJHPayDetail', NULL);
        SELECT set_config('halvanta.upgrade', '', false);
    )SQL");
    QStringList grid;
    // Each row's body is matched against the template GridReport gives for each build, so every
    // name shows which build's template it now holds.
    for (DbResult q = Db().select(
             "SELECT r.ReportName || ' ' || CASE convert_from(r.Report, 'UTF8') WHEN zh.Template THEN 'zh' "
             "WHEN en.Template THEN 'en' ELSE convert_from(r.Report, 'UTF8') END "
             "FROM XTReport r, GridReport('frmQryJHPayDetail', 'SQLQryJHPayDetail', NULL, true, false) zh, "
             "GridReport('frmQryJHPayDetail', 'SQLQryJHPayDetail', NULL, true, true) en "
             "WHERE r.ModuleNo = 'frmQryJHPayDetail' ORDER BY r.ReportName");
         q.next();)
        grid << q.value(0).toString();
    grid.sort();
    // Each default now holds its own build's template, the own template keeps its body, and no row
    // was added.
    EXPECT_EQ(grid, QStringList({"Payment bill list en", "my own own", "采购付款明细表 zh"}));
}

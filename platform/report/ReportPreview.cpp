/*
 * A modal preview window over a prepared report: each page is rendered to an image at 96 dpi times
 * the zoom, a found text place is painted over it in translucent yellow, and the image is shown in
 * a scroll area. The tool-bar actions, the page spin box and the find box all go through setPage,
 * setZoom or findNext, which clamp their input and end in refresh, so the image, spin box and page
 * count stay in step. Report::print and Report::showPreview prepare the pages on each call, then
 * print them or open this window on them.
 */
#include "platform/report/ReportPreview.h"
#include "platform/report/Report.h"
#include "platform/report/ReportUi.h"
#include "platform/ui/FormKit.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QStyle>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <utility>

namespace report {

namespace {
// Report sizes are in millimetres: mm / 25.4 * screenDpi gives pixels at zoom 1.
constexpr double screenDpi = 96;

// The printer dialog, then the pages it asks for; false when cancelled.
bool printWithDialog(const PreparedReport& pages, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    QPrintDialog dlg(&printer, parent);
    // The dialog offers only page numbers between 1 and the page count.
    dlg.setMinMax(1, int(pages.pages.size()));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    const bool range = printer.printRange() == QPrinter::PageRange;
    // A chosen range passes the dialog's page numbers as they are; printing everything passes 0
    // for both ends.
    printPages(pages, printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    return true;
}
} // namespace

ReportPreview::ReportPreview(PreparedReport pages, QWidget* parent) : QDialog(parent), report_(std::move(pages))
{
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(report_.title.isEmpty() ? tx("打印预览", "Preview") : report_.title);
    resize(900, 760);
    QToolBar* bar = WindowToolBar(this, "tbPreview");
    auto* layout = static_cast<QVBoxLayout*>(QDialog::layout());
    auto act = [&](const char* name, const QString& text, auto fn) { return ToolAction(bar, name, text, this, fn); };
    // Each step multiplies or divides by 1.25 (1.0, 1.25, 1.5625); setZoom keeps the result within
    // 0.2 to 6.0.
    act("aZoomIn", tx("放大", "Zoom in"), [this] { setZoom(zoom_ * 1.25); });
    act("aZoomOut", tx("缩小", "Zoom out"), [this] { setZoom(zoom_ / 1.25); });
    act("aZoomWidth", tx("页宽", "Page width"), [this] { setZoom(pageWidthZoom()); });
    act("aZoom100", QStringLiteral("100%"), [this] { setZoom(1.0); });
    bar->addSeparator();
    act("aFirst", tx("首页", "First"), [this] { setPage(0); });
    act("aPrior", tx("上页", "Prior"), [this] { setPage(page_ - 1); });
    pageBox_ = Named<QSpinBox>(this, "edtPage");
    // The lower bound of 1 keeps a valid range even for a report with no pages.
    pageBox_->setRange(1, std::max<int>(1, int(report_.pages.size())));
    bar->addWidget(pageBox_);
    pageCount_ = Named<QLabel>(this, "lblPageCount");
    bar->addWidget(pageCount_);
    // The box counts from 1 and page_ from 0; refresh blocks the box's signals, so showing a page
    // does not call back here.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { setPage(v - 1); });
    act("aNext", tx("下页", "Next"), [this] { setPage(page_ + 1); });
    act("aLast", tx("末页", "Last"), [this] { setPage(int(report_.pages.size()) - 1); });
    bar->addSeparator();
    act("aPrint", tx("打印", "Print"), [this] { print(); });
    act("aExportPdf", tx("导出PDF", "Export PDF"), [this] { exportPdf(); });
    bar->addSeparator();
    findEdit_ = Named<QLineEdit>(this, "edtFind");
    findEdit_->setPlaceholderText(tx("查找", "Find"));
    findEdit_->setMaximumWidth(160);
    bar->addWidget(findEdit_);
    auto find = [this] {
        // An empty find text gives no message.
        if (!findNext(findEdit_->text()) && !findEdit_->text().isEmpty())
            ShowInfoMsg(tx("没有找到", "Not found") + QStringLiteral(" \"") + findEdit_->text() + QStringLiteral("\""));
    };
    connect(findEdit_, &QLineEdit::returnPressed, this, find);
    act("aFind", tx("查找", "Find"), find);
    bar->addSeparator();
    act("aClose", tx("退出", "Exit"), [this] { close(); });

    scroll_ = Named<QScrollArea>(this, "scrPages");
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = Named<QLabel>(this, "imgPage");
    scroll_->setWidget(view_);
    layout->addWidget(scroll_, 1);
    refresh();
}

double ReportPreview::pageWidthZoom() const
{
    // The room beside the scroll bar a page taller than the window brings.
    const int room = scroll_->maximumViewportSize().width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 20;
    // Worked example: a 210 mm page is 210 / 25.4 * 96 ≈ 793.7 pixels, so 700 pixels of room gives
    // a zoom of about 0.88.
    return room / (report_.width / 25.4 * screenDpi);
}

void ReportPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A page wider than the window opens fitted to its width, so that no
    // column lies outside it; a narrower one at its own size.
    if (std::exchange(fitOnShow_, false) && pageWidthZoom() < 1.0)
        setZoom(pageWidthZoom());
}

void ReportPreview::setPage(int page)
{
    // With no pages the upper bound is 0, so the page stays 0.
    page = std::clamp(page, 0, std::max(0, int(report_.pages.size()) - 1));
    // Only a move to another page drops the find mark; findNext sets it again after its own
    // setPage.
    if (page != page_)
        mark_ = {};
    page_ = page;
    refresh();
}

void ReportPreview::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 0.2, 6.0);
    refresh();
}

bool ReportPreview::findNext(const QString& text)
{
    const auto hits = report_.find(text);
    if (hits.isEmpty())
        return false;
    // The same text again steps cyclically through its hits (with 3 hits: 0, 1, 2, 0); a different
    // text starts at the first.
    findIndex_ = text == findText_ ? (findIndex_ + 1) % int(hits.size()) : 0;
    findText_ = text;
    setPage(hits[findIndex_].page);
    // The mark is set after setPage, which would clear it when the page changes, and refresh
    // paints it.
    mark_ = hits[findIndex_].rect;
    refresh();
    // The mark's centre in millimetres becomes pixels at the current zoom, so the scroll area
    // brings the found place into sight.
    scroll_->ensureVisible(int(mark_.center().x() * zoom_ * screenDpi / 25.4),
                           int(mark_.center().y() * zoom_ * screenDpi / 25.4));
    return true;
}

void ReportPreview::refresh()
{
    const double dpi = screenDpi * zoom_;
    shown_ = renderPage(report_, page_, dpi);
    if (!mark_.isNull()) {
        QPainter p(&shown_);
        // k is pixels per millimetre at this zoom, turning the mark's millimetre rectangle into
        // image pixels.
        const double k = dpi / 25.4;
        p.fillRect(QRectF(mark_.left() * k, mark_.top() * k, mark_.width() * k, mark_.height() * k), QColor(255, 220, 0, 90));
    }
    view_->setPixmap(QPixmap::fromImage(shown_));
    view_->resize(shown_.size());
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page_ + 1);
    pageCount_->setText(QStringLiteral(" / %1 ").arg(report_.pages.size()));
}

void ReportPreview::exportPdf()
{
    QString file = prompt::saveFile(tx("导出PDF", "Export PDF"), report_.title, QStringLiteral("PDF (*.pdf)"));
    if (file.isEmpty())
        return;
    // A name already ending in .pdf, in any case, keeps its name; any other gets the suffix.
    if (!file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        file += QLatin1String(".pdf");
    writePdf(report_, file);
}

// Whether the user cancelled the dialog makes no difference here.
void ReportPreview::print() { printWithDialog(report_, this); }

bool Report::print(bool withDialog, QWidget* parent) const
{
    const PreparedReport pages = prepare();
    if (withDialog)
        return printWithDialog(pages, parent);
    // Without the dialog the default printer prints one collated copy of every page.
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setCollateCopies(true);
    // With no printer installed Qt falls back to a PDF without a file name.
    if (!printer.isValid() || (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty()))
        throw ReportError(tx("没有安装打印机！", "No printer is installed!"));
    printPages(pages, printer);
    return true;
}

void Report::showPreview(QWidget* parent) const
{
    ReportPreview preview(prepare(), parent);
    preview.exec();
}

} // namespace report

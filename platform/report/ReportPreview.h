#pragma once
#include "platform/report/PreparedReport.h"
#include <QDialog>

class QLabel;
class QLineEdit;
class QScrollArea;
class QSpinBox;

namespace report {

// The preview window: one page at a time, zoom, page navigation, print,
// export to PDF and find text.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(PreparedReport pages, QWidget* parent = nullptr);

    int page() const { return page_; } // 0-based
    double zoom() const { return zoom_; }
    void setPage(int page);
    void setZoom(double zoom);
    // Moves to the next place that shows text; false when there is none.
    bool findNext(const QString& text);
    const PreparedReport& pages() const { return report_; }
    // The page as shown, with the found place marked.
    QImage shownImage() const { return shown_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The zoom at which the page fills the window's width.
    double pageWidthZoom() const;
    void refresh();
    void exportPdf();
    void print();

    PreparedReport report_;
    int page_ = 0;
    double zoom_ = 1.0;
    bool fitOnShow_ = true;
    QString findText_;
    int findIndex_ = -1;
    QRectF mark_;
    QImage shown_;
    QScrollArea* scroll_;
    QLabel* view_;
    QSpinBox* pageBox_;
    QLabel* pageCount_;
    QLineEdit* findEdit_;
};

} // namespace report

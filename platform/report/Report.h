#pragma once
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportModel.h"
#include <QHash>
#include <QVariant>
#include <functional>
#include <memory>

class QWidget;

namespace report {

// A template with its data bindings and variables: what a window prints.
// Load it from XTReport.Report (fromBytes) or a ".frf" file, bind the
// window's data by the names the template uses, set variables, then show
// the preview, print or write a PDF.
class Report {
public:
    Report() = default;
    explicit Report(ReportTemplate t) : layout_(std::move(t)) {}

    // The stored form; fromBytes refuses a bad or oversized template with ReportError.
    static Report fromBytes(const QByteArray& bytes);
    QByteArray toBytes() const { return layout_.toXml(); }
    static Report fromFile(const QString& path);
    void saveToFile(const QString& path) const;

    ReportTemplate& layout() { return layout_; }
    const ReportTemplate& layout() const { return layout_; }
    void setLayout(ReportTemplate t) { layout_ = std::move(t); }

    // Data by the name data bands and "[name.Field]" use; not owned, must outlive printing.
    void bind(const QString& name, const ReportDataSource* source);
    // The same, owned by the report.
    void bind(const QString& name, std::shared_ptr<const ReportDataSource> source);
    const QHash<QString, const ReportDataSource*>& sources() const { return sources_; }
    // The bound names as given, in binding order.
    const QStringList& sourceNames() const { return sourceNames_; }

    // A value that "[name]" shows; values are data, never parsed as expressions.
    void setVariable(const QString& name, const QVariant& value);
    QVariant variable(const QString& name) const;
    const QHash<QString, QVariant>& variables() const { return variables_; }

    // Lays the data out in pages; throws ReportError.
    PreparedReport prepare() const;
    // Told once per preparation (preview, print, PDF) of the barcodes it
    // could not draw, before they are shown or printed.
    using UndrawnBarcodesHandler = std::function<void(const QList<UndrawnBarcode>&)>;
    void onUndrawnBarcodes(UndrawnBarcodesHandler handler) { undrawnBarcodes_ = std::move(handler); }

    void exportPdf(const QString& file) const;
    // The default printer without a dialog (all pages, one copy), or with the
    // printer dialog; false when the dialog was cancelled.
    bool print(bool withDialog, QWidget* parent = nullptr) const;
    // The preview window, modal.
    void showPreview(QWidget* parent = nullptr) const;

private:
    ReportTemplate layout_;
    QHash<QString, const ReportDataSource*> sources_; // keys in lower case
    QStringList sourceNames_;
    QHash<QString, QVariant> variables_;              // keys in lower case
    QList<std::shared_ptr<const ReportDataSource>> owned_;
    UndrawnBarcodesHandler undrawnBarcodes_;
};

} // namespace report

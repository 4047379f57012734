#pragma once
// The audit of a stored document without its window, for callers that audit
// many documents at once (the demo books at their creation). It takes the
// same row lock, makes the same refusals and postings as the document
// window's audit and stamps the same audit columns. Each area registers the
// postings of its documents beside its posting code (HV_DOCUMENT_AUDIT), so
// a caller in another area reaches them by table name only.
#include "core/documents/Refusal.h"
#include <QDateTime>
#include <QString>
#include <functional>

class DataSet;

struct DocumentAuditInfo {
    QString table;     // master table, e.g. JHOrder
    QString module;    // the window's name, which some postings read
    QString masterSql; // stored SQL of the window's header
    QString detailSql; // and of its lines
    QString lineFilter; // the lines the postings see (empty: lines with goods, when they name goods)
    // The postings of the audit on the document as stored (lines without
    // goods left out); refuses by throwing OrderRefusal.
    std::function<void(const QString& Module, const QString& OrderNo, DataSet& Main, DataSet& Lines)> post;
};

namespace DocumentAudit {
bool add(DocumentAuditInfo info);
// The registered audit of a table (case ignored); null when none.
const DocumentAuditInfo* find(const QString& table);

// Audits OrderNo of Table in one transaction on the shared connection: the
// row lock, the refusals of a missing or audited document, the postings,
// then CheckFlag, CheckMan and CheckDate. Throws OrderRefusal or DbError;
// std::invalid_argument for a table nobody registered.
void audit(const QString& Table, const QString& OrderNo, const QString& CheckMan, const QDateTime& CheckDate);

// The refusals of a missing (or empty) and of an audited document.
QString emptyBillText();
QString alreadyAuditedText();
} // namespace DocumentAudit

#define HV_AUDIT_CAT2(a, b) a##b
#define HV_AUDIT_CAT(a, b) HV_AUDIT_CAT2(a, b)
#define HV_DOCUMENT_AUDIT(...) \
    static const bool HV_AUDIT_CAT(hv_audit_, __COUNTER__) = DocumentAudit::add(DocumentAuditInfo{__VA_ARGS__})

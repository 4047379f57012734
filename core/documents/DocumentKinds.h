#pragma once
// What a document kind declares once: its tables, the window's name, the
// stored SQL of its header and lines, the lines its postings see, its
// postings and the rules of the frame's operations (DocumentRules.h). Its
// window reads the declaration (TfrmRootOrder::DeclareDocument) and so do the
// operations without a window (DocumentActions), for a workstation that
// holds no window and for callers that audit many documents at once (the
// demo books at their creation): the same row lock, refusals, postings and
// stamps either way. Each area declares its kinds in one file named for the
// area, <area>/<Area>Kinds.cpp (stock/warehouse/WarehouseKinds.cpp), and
// registers them there (HV_DOCUMENT_KIND), so a caller in another area
// reaches them by table name only. DocumentKinds.md lists every kind with
// its table, declaration and window.
#include "core/documents/DocumentRules.h"
#include "core/documents/Refusal.h"
#include "core/documents/StockPostings.h"
#include <QDateTime>
#include <QString>
#include <functional>

class DataSet;

struct DocumentDeclaration {
    QString table;       // master table, e.g. JHOrder
    QString detailTable; // its lines' (empty: a document without lines)
    QString module;      // the window's name, which some postings read
    QString masterSql;   // stored SQL of the window's header
    QString detailSql;   // and of its lines (empty: none)
    QString lineFilter;  // the lines the postings see (empty: lines with goods, when they name goods)
    // The postings of an operation on the document as stored, inside the
    // caller's transaction after its row lock: the audit (Check, which the
    // audit without the window runs too), the un-audit (UnCheck) and the
    // reversal (Red: OrderNo the reversed document, Main and Lines the red
    // copy's; rules.postRed where it needs the reversed one too). A refusal
    // throws OrderRefusal or PostingError. None: the operations only stamp
    // the document.
    using Postings = std::function<void(StockOperation Operation, const QString& Module, const QString& OrderNo,
                                        DataSet& Main, DataSet& Lines)>;
    Postings post;
    DocumentRules rules = {};
};

// The declaration of a document kept as most are: its lines in Table +
// "Detail", its stored SQL "SQL" + Table and "SQL" + Table + "Detail" (or
// DetailSql), shown in Module; no line filter of its own.
DocumentDeclaration DocumentOf(const QString& Table, const QString& Module, DocumentDeclaration::Postings Postings,
                               const QString& DetailSql = QString());
// The postings of a document that moves stock only.
DocumentDeclaration::Postings StockMovesOf(const StockPostings& Postings);

namespace DocumentKinds {
// Registers a declaration made in the source file File.
bool add(const DocumentDeclaration& declaration, const char* File);
// The declaration of a table (case ignored); null when none.
const DocumentDeclaration* find(const QString& table);
// Every declaration registered, with the source file that made it (as the
// compiler names it).
struct Registered {
    const DocumentDeclaration* declaration = nullptr;
    QString file;
};
QList<Registered> all();

// Audits OrderNo of Table as its window does (DocumentActions::audit), the
// kind's questions answered as DocumentQuestions does, stamped by CheckMan
// on CheckDate. Throws OrderRefusal, PostingError or DbError;
// std::invalid_argument for a table nobody registered.
void audit(const QString& Table, const QString& OrderNo, const QString& CheckMan, const QDateTime& CheckDate);

// The refusals of a missing (or empty) and of an audited document.
QString emptyBillText();
QString alreadyAuditedText();
} // namespace DocumentKinds

// Registers a declaration (an expression giving a DocumentDeclaration that
// lives as long as the program).
#define HV_KIND_CAT2(a, b) a##b
#define HV_KIND_CAT(a, b) HV_KIND_CAT2(a, b)
#define HV_DOCUMENT_KIND(declaration) \
    static const bool HV_KIND_CAT(hv_kind_, __COUNTER__) = DocumentKinds::add(declaration, __FILE__)

/*
 * Keeps a registry of document declarations keyed by lower-cased table name, filled when each
 * HV_DOCUMENT_KIND line runs at static initialization, and audits a stored document without its
 * window. The audit finds the declaration, loads header and lines through HeldDocument as the
 * window would, and hands them to DocumentActions::audit with default DocumentQuestions answers.
 * DocumentOf and StockMovesOf build declarations and postings in the common shape.
 */
#include "core/documents/DocumentKinds.h"
#include "core/documents/DocumentActions.h"
#include "platform/dataset/DataSet.h"
#include "platform/ui/Text.h"
#include <QHash>
#include <stdexcept>

namespace {
// A function-local static, so registrations from other files' static initializers find the hash
// already built, whatever order the files initialize in.
QHash<QString, DocumentKinds::Registered>& registered()
{
    static QHash<QString, DocumentKinds::Registered> all;
    return all;
}
} // namespace

DocumentDeclaration DocumentOf(const QString& Table, const QString& Module, DocumentDeclaration::Postings Postings,
                               const QString& DetailSql)
{
    // Example: Table "JHOrder" gives lines table "JHOrderDetail", master SQL "SQLJHOrder" and,
    // when DetailSql is empty, detail SQL "SQLJHOrderDetail"; the line filter stays empty.
    const QString sql = QStringLiteral("SQL") + Table;
    return {Table,
            Table + QStringLiteral("Detail"),
            Module,
            sql,
            DetailSql.isEmpty() ? sql + QStringLiteral("Detail") : DetailSql,
            {},
            std::move(Postings)};
}

DocumentDeclaration::Postings StockMovesOf(const StockPostings& Postings)
{
    // Postings is captured by value, so the returned function keeps its own copy; the document
    // number is ignored.
    return [Postings](StockOperation Operation, const QString& Module, const QString&, DataSet& Main, DataSet& Lines) {
        PostStock(Postings, Operation, Module, Main, Lines);
    };
}

bool DocumentKinds::add(const DocumentDeclaration& declaration, const char* File)
{
    // A later declaration for the same table, in any case, replaces the earlier one; only the
    // pointer is stored.
    registered().insert(declaration.table.toLower(), {&declaration, QString::fromUtf8(File)});
    return true;
}

const DocumentDeclaration* DocumentKinds::find(const QString& table)
{
    // An unknown table yields a default Registered, whose declaration is nullptr.
    return registered().value(table.toLower()).declaration;
}

QList<DocumentKinds::Registered> DocumentKinds::all() { return registered().values(); }

QString DocumentKinds::emptyBillText() { return tx("空单不能审核！", "The empty bill can not be audited!"); }
QString DocumentKinds::alreadyAuditedText()
{
    return tx("该单已审核，不能再次审核。", "The bill  has  audited,it can not be audited again!");
}

void DocumentKinds::audit(const QString& Table, const QString& OrderNo, const QString& CheckMan,
                          const QDateTime& CheckDate)
{
    const DocumentDeclaration* info = find(Table);
    if (!info)
        throw std::invalid_argument("no audit registered for " + Table.toStdString());
    // Read as the window reads it, under the row lock; nothing read after.
    DataSet main, lines;
    HeldDocument held(main, lines, info);
    held.loadSql();
    held.readsAfter = false;
    // Default answers: stocktake method 0, and every count stands.
    DocumentQuestions answers;
    DocumentActions::Options o;
    o.by = CheckMan;
    o.checkDate = CheckDate;
    DocumentActions::audit(held, OrderNo, answers, o);
}

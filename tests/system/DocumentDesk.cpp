#include "tests/system/DocumentDesk.h"
#include "core/documents/DocumentActions.h"
#include "core/documents/DocumentAudit.h"
#include "core/documents/Refusal.h"
#include "platform/dataset/DataSet.h"
#include <stdexcept>

DeskDocument::DeskDocument() = default;
DeskDocument::~DeskDocument() = default;
DeskDocument::DeskDocument(DeskDocument&&) noexcept = default;
DeskDocument& DeskDocument::operator=(DeskDocument&&) noexcept = default;

QString DeskDocument::number() const { return main->isEmpty() ? QString() : main->value(QStringLiteral("OrderNo")).toString(); }

namespace {

const DocumentDeclaration& declared(const QString& table)
{
    const DocumentDeclaration* d = DocumentAudit::find(table);
    if (!d)
        throw std::invalid_argument("no declaration of " + table.toStdString());
    return *d;
}

// A document held only for an operation on it: read under the operation's
// lock, nothing read after it.
struct Held {
    DataSet main, lines;
    HeldDocument held;
    explicit Held(const QString& table) : held(main, lines, &declared(table))
    {
        held.loadSql();
        held.readsAfter = false;
    }
};

} // namespace

namespace desk {

void refuse(const QString& text) { throw OrderRefusal{text, false}; }

void put(DataSet& ds, const QString& column, const QVariant& value)
{
    if (ds.findField(column))
        ds.setValue(column, value);
}

DeskDocument open(const QString& table, const QString& number)
{
    DeskDocument d;
    d.main = std::make_unique<DataSet>();
    d.lines = std::make_unique<DataSet>();
    d.held = std::make_unique<HeldDocument>(*d.main, *d.lines, &declared(table));
    d.held->readsAfter = false;
    DocumentActions::open(*d.held, number);
    return d;
}

DeskDocument blank(const QString& table) { return open(table, QString()); }

QString save(DeskDocument& d) { return DocumentActions::save(*d.held, d.number().isEmpty()).number; }

void remove(DeskDocument& d) { DocumentActions::remove(*d.held, d.number()); }

void audit(const QString& table, const QString& number, DocumentQuestions& answers)
{
    Held h(table);
    DocumentActions::audit(h.held, number, answers);
}

void audit(const QString& table, const QString& number)
{
    DeskAnswers answers;
    audit(table, number, answers);
}

void unAudit(const QString& table, const QString& number)
{
    Held h(table);
    DocumentActions::unAudit(h.held, number);
}

QString reverse(const QString& table, const QString& number)
{
    Held h(table);
    return DocumentActions::reverse(h.held, number).number;
}

} // namespace desk

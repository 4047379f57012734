#include "core/documents/DocumentKinds.h"
#include "core/documents/DocumentActions.h"
#include "core/data/DataSetUtils.h"
#include "core/data/PubUtils.h"
#include "platform/dataset/DataSet.h"
#include "platform/db/Connection.h"
#include "platform/db/DefaultConnection.h"
#include "platform/db/Quote.h"
#include "platform/ui/Text.h"
#include <QHash>
#include <stdexcept>

namespace {
QHash<QString, const DocumentDeclaration*>& audits()
{
    static QHash<QString, const DocumentDeclaration*> all;
    return all;
}

// The window's statement of a stored SQL row, on the document's number.
void openOn(DataSet& ds, const QString& dataNo, const QString& orderNo, const QString& order)
{
    QString sql, key;
    GetDataSQL(dataNo, sql);
    GetKeyField(dataNo, key);
    if (sql.isEmpty() || key.isEmpty())
        throw std::invalid_argument("no stored SQL " + dataNo.toStdString());
    ds.open(sql + QStringLiteral(" where %1=%2").arg(CheckIdent(key), QuotedStr(orderNo)) + order);
}
} // namespace

DocumentDeclaration DocumentOf(const QString& Table, const QString& Module, DocumentDeclaration::Postings Postings,
                               const QString& DetailSql)
{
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
    return [Postings](StockOperation Operation, const QString& Module, const QString&, DataSet& Main, DataSet& Lines) {
        PostStock(Postings, Operation, Module, Main, Lines);
    };
}

bool DocumentKinds::add(const DocumentDeclaration& declaration)
{
    audits().insert(declaration.table.toLower(), &declaration);
    return true;
}

const DocumentDeclaration* DocumentKinds::find(const QString& table) { return audits().value(table.toLower()); }

QString DocumentKinds::emptyBillText() { return tx("空单不能审核！", "The empty bill can not be audited!"); }
QString DocumentKinds::alreadyAuditedText()
{
    return tx("该单已审核，不能再次审核。", "The bill  has  audited,it can not be audited again!");
}

void DocumentKinds::read(const DocumentDeclaration& Declaration, const QString& OrderNo, DataSet& Main, DataSet& Lines)
{
    openOn(Main, Declaration.masterSql, OrderNo, QString());
    if (!Declaration.detailSql.isEmpty())
        openOn(Lines, Declaration.detailSql, OrderNo, QStringLiteral(" Order By SerialNo"));
}

void DocumentKinds::keepPostingLines(const DocumentDeclaration& Declaration, DataSet& Lines)
{
    if (!Lines.active())
        return;
    if (!Declaration.lineFilter.isEmpty())
        FilterDataSet(Lines, Declaration.lineFilter);
    else if (Lines.findField(QStringLiteral("GoodsCode")) && Lines.findField(QStringLiteral("GoodsNo")))
        FilterDataSet(Lines, QStringLiteral("GoodsCode<>Null And GoodsNo<>Null"));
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
    DocumentQuestions answers;
    DocumentActions::Options o;
    o.by = CheckMan;
    o.checkDate = CheckDate;
    DocumentActions::audit(held, OrderNo, answers, o);
}

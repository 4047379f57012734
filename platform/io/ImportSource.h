#pragma once
// The outside sources master data is imported from: workbooks (.xls,
// .xlsx), Access files and other PostgreSQL databases, all read the same
// way: tables, their columns, rows of cells as text the way users typed
// them. Nothing is ever written to a source.
#include "platform/db/Connection.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

// A source that cannot be opened or read, with the reader's reason.
class SourceError : public std::runtime_error {
public:
    explicit SourceError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

struct SourceTable {
    QStringList columns;           // unique, none empty
    std::vector<QStringList> rows; // each as wide as columns
};

class ImportSource {
public:
    virtual ~ImportSource() = default;
    // The tables (sheets) in the source's own order.
    virtual QStringList tables() = 0;
    // The columns of table, and its rows when withRows. Throws SourceError.
    virtual SourceTable read(const QString& table, bool withRows) = 0;
};

// Each opener throws SourceError when the source cannot be read.
std::unique_ptr<ImportSource> OpenSheetSource(const QString& file);
// An Access file; mdbtools reads files protected by a database password
// alone, so the password is not needed to read them.
std::unique_ptr<ImportSource> OpenAccessSource(const QString& file);
// Another PostgreSQL database, read in a READ ONLY transaction; its tables
// and views outside the system schemas.
std::unique_ptr<ImportSource> OpenDatabaseSource(const ConnectParams& params);

// Header names as the import shows them: an empty one becomes "F" + column
// number, a repeated one gets "_2", "_3".
QStringList SourceColumnNames(const QStringList& raw);

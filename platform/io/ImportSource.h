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

// A row of a source table: its values by column (from 0), in column order.
// A cell without a value takes no place, so a row is as small as what it
// holds, however far out its values stand.
class SourceRow {
public:
    SourceRow() = default;
    // A plain row, cell by cell; empty cells are left out.
    SourceRow(const QStringList& cells);

    int number = 0; // the row's number in its sheet (from 1); 0 where none

    // Puts a value in column; columns come in rising order (a column named
    // again replaces its value). An empty text leaves the cell out.
    void set(int column, const QString& text);
    // The value in column; empty where there is none.
    QString value(int column) const;
    // One past the last column holding a value.
    int width() const { return m_cells.empty() ? 0 : m_cells.back().first + 1; }
    // No value but blanks.
    bool isBlank() const;
    // The row as width plain cells (its own width when -1).
    QStringList texts(int width = -1) const;

private:
    std::vector<std::pair<int, QString>> m_cells;
};

struct SourceTable {
    QStringList columns;         // unique, none empty
    std::vector<SourceRow> rows; // each at most as wide as columns
};

class ImportSource {
public:
    virtual ~ImportSource() = default;
    // The tables (sheets) in the source's own order, each named as shown,
    // no two alike.
    virtual QStringList tables() = 0;
    // The columns of the table at its place in tables(), and its rows when
    // withRows. Only this table is read in full. Throws SourceError.
    virtual SourceTable read(int table, bool withRows) = 0;
    // The same by the name tables() shows.
    SourceTable read(const QString& table, bool withRows);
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

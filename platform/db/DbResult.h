#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

typedef struct pg_result PGresult;

// The rows of one statement as the server sent them (text format), read
// forward with next(). Copies share the rows; each copy has its own cursor.
class DbResult {
public:
    DbResult() = default;

    // Moves to the next row; false after the last one. Starts before the first.
    bool next();
    bool seek(int row);
    int at() const { return m_row; }
    int size() const { return m_rows; }
    bool isEmpty() const { return m_rows == 0; }
    // Rows an INSERT, UPDATE or DELETE touched.
    int numRowsAffected() const;

    int columnCount() const { return m_cols; }
    // As the server names it: unquoted names come back in lower case.
    QString columnName(int column) const;
    QStringList columnNames() const;
    // Position of a column by name compared without case; -1 when absent.
    int indexOf(const QString& name) const;
    // PostgreSQL type oid of a column.
    unsigned columnType(int column) const;
    // Declared length of a text column, precision of a numeric, byte size
    // of a fixed-size type; 0 when none.
    int columnSize(int column) const;
    static int columnSizeOf(const PGresult* result, int column);

    // Of the current row. A null is an invalid QVariant; a value comes as
    // int, qlonglong, double (numeric too), bool, QDate, QTime, QDateTime,
    // QByteArray (bytea) or QString.
    bool isNull(int column) const;
    QVariant value(int column) const;
    QVariant value(const QString& name) const;
    // The server's text of a value, for loops that convert by themselves.
    const char* text(int column) const;
    int textLength(int column) const;

    // The value a text of the given type stands for (a null pointer is null).
    static QVariant fromText(unsigned type, const char* text, int length);
    // The leading "YYYY-MM-DD" or "HH:MM:SS[.ffffff]" of text, p moved past
    // it; invalid when text does not start so.
    static QDate dateFromText(const char*& p, const char* end);
    static QTime timeFromText(const char*& p, const char* end);
    // Makes the C library read the local time zone once for the process
    // instead of once for every local time (TZ unset). The first connection
    // calls it.
    static void readLocalZoneOnce();

private:
    friend class Connection;
    explicit DbResult(PGresult* result);

    std::shared_ptr<PGresult> m_res;
    int m_row = -1;
    int m_rows = 0;
    int m_cols = 0;
};

#pragma once
// A minimal zip writer for test fixtures (workbooks of the package format):
// each part stored or deflated, with its directory.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class ZipWriter {
public:
    void add(const QString& name, const QByteArray& data, bool deflate);
    QByteArray bytes() const;
    bool write(const QString& file) const;

private:
    struct Entry {
        QByteArray name;
        quint32 crc = 0, size = 0, packedSize = 0, offset = 0;
        quint16 method = 0;
    };
    QList<Entry> m_entries;
    QByteArray m_body;
};

// Writes a workbook of one sheet named sheetName whose rows are the given
// cells (the first row the titles, as a sheet to import has them), all as
// inline strings kept as they are, blanks around them too; false when the
// file cannot be written.
bool WriteSheet(const QString& file, const QList<QStringList>& rows, const QString& sheetName = QStringLiteral("表"));

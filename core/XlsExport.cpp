/*
 * Writes a dataset, or a table view's visible cells, to a spreadsheet file as one worksheet
 * stream. BiffWriter's constructor creates the file and writes the opening record. Each of label,
 * number and integer appends one cell record, and finish() must follow to write the closing record
 * and flush. Any failed write throws DataSetError.
 */
#include "core/XlsExport.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetModel.h"
#include "platform/io/CodePage.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Text.h"
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QtEndian>

namespace {

// The minimal worksheet stream: BOF, cells, EOF; little-endian throughout.
class BiffWriter {
public:
    explicit BiffWriter(const QString& fileName) : m_file(fileName)
    {
        // An existing file is deleted before the open, and the opening record is written at once,
        // so every writer starts its stream the same way.
        QFile::remove(fileName);
        if (!m_file.open(QIODevice::WriteOnly))
            throw DataSetError(QStringLiteral("Cannot create the file %1").arg(fileName));
        record(0x0809, {0, 0x0010, 0, 0});
    }

    void label(quint16 row, quint16 col, const QString& text)
    {
        // The text is stored as system code page bytes, so the limit and the length below count
        // converted bytes, not characters.
        QByteArray bytes = ToSystemCodePage(text);
        // The record length is 16 bits.
        if (bytes.size() > 0xFFFF - 8)
            bytes.truncate(0xFFFF - 8);
        // The length covers four words (8 bytes) plus the text. A 70,000-byte label is cut to
        // 65,527 bytes, giving a length of 65,535.
        header(0x0204, quint16(8 + bytes.size()));
        words({row, col, 0, quint16(bytes.size())});
        put(bytes);
    }

    void number(quint16 row, quint16 col, double value)
    {
        // Length 14 is the row, column and format words (6 bytes) plus the 8-byte little-endian
        // double.
        header(0x0203, 14);
        words({row, col, 0});
        char b[8];
        qToLittleEndian(value, b);
        put(QByteArray(b, 8));
    }

    // Integers that fit the 30 bits of an RK value; others go as NUMBER.
    void integer(quint16 row, quint16 col, qint64 value)
    {
        // The bounds are -2^29 and 2^29 - 1, the signed range of 30 bits.
        if (value < -536870912 || value > 536870911) {
            number(row, col, double(value));
            return;
        }
        header(0x027E, 10);
        words({row, col, 0});
        char b[4];
        // The value sits two bits up with bit 1 set as the integer flag, so 5 is written as 22 and
        // -1 as -2.
        qToLittleEndian(qint32(value * 4 + 2), b);
        put(QByteArray(b, 4));
    }

    void finish()
    {
        // This is a zero-length closing record. A file error or a failed flush throws before the
        // close.
        header(0x000A, 0);
        if (m_file.error() != QFileDevice::NoError || !m_file.flush())
            throw DataSetError(QStringLiteral("Cannot write the file %1").arg(m_file.fileName()));
        m_file.close();
    }

private:
    void record(quint16 type, std::initializer_list<quint16> data)
    {
        header(type, quint16(data.size() * 2));
        words(data);
    }
    void header(quint16 type, quint16 length) { words({type, length}); }
    void words(std::initializer_list<quint16> ws)
    {
        QByteArray b;
        for (quint16 w : ws) {
            char x[2];
            qToLittleEndian(w, x);
            b.append(x, 2);
        }
        put(b);
    }
    void put(const QByteArray& b)
    {
        if (m_file.write(b) != b.size())
            throw DataSetError(QStringLiteral("Cannot write the file %1").arg(m_file.fileName()));
    }

    QFile m_file;
};

// Cells of rows and columns beyond 16 bits cannot be addressed.
void checkSize(qint64 rows, qint64 cols)
{
    // Indices run from 0 to 0xFFFF, so up to 0x10000 rows or columns fit. Callers count any title
    // row in rows, and the check runs before the file is touched.
    if (rows > 0x10000 || cols > 0x10000)
        throw DataSetError(QStringLiteral("Too many rows or columns for a spreadsheet file (%1 x %2)").arg(rows).arg(cols));
}

enum class Cell { Rk, Number, Label };

// Integer types and Bytes become integer cells, falling back to numbers beyond 30 bits. Float,
// Currency and BCD become numbers. Every other type becomes text from asString.
Cell cellKind(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Word:
    case FieldType::AutoInc:
    case FieldType::Bytes:
        return Cell::Rk;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::BCD:
        return Cell::Number;
    default:
        return Cell::Label;
    }
}

} // namespace

void DataSetToXls(const QString& FileName, bool WithTitles, DataSet& DataSet)
{
    const int cols = DataSet.fieldCount();
    checkSize(qint64(DataSet.recordCount()) + (WithTitles ? 1 : 0), cols);
    BiffWriter w(FileName);
    quint16 row = 0, col = 0;
    // Steps one column right, and after the last column wraps to column 0 of the next row. Titles
    // therefore fill row 0 and each record takes the row below.
    auto advance = [&] {
        if (col == cols - 1) {
            ++row;
            col = 0;
        } else {
            ++col;
        }
    };
    if (WithTitles) {
        for (int i = 0; i < cols; ++i) {
            const Field& f = DataSet.field(i);
            w.label(row, col, f.displayText().isEmpty() ? f.name() : f.displayLabel());
            advance();
        }
    }
    ControlsDisabled off(DataSet);
    // The current row is bookmarked and every record from the first is written. After finish, the
    // bookmark is restored only if it is still valid.
    const auto mark = DataSet.bookmark();
    DataSet.first();
    while (!DataSet.eof()) {
        for (int i = 0; i < cols; ++i) {
            const Field& f = DataSet.field(i);
            switch (cellKind(f.type())) {
            case Cell::Rk:
                w.integer(row, col, f.asLargeInt());
                break;
            case Cell::Number:
                w.number(row, col, f.asFloat());
                break;
            case Cell::Label:
                w.label(row, col, f.asString());
                break;
            }
            advance();
        }
        DataSet.next();
    }
    w.finish();
    if (DataSet.bookmarkValid(mark))
        DataSet.gotoBookmark(mark);
}

bool ExportGridToExcel(QTableView* Grid, const QString& FileName)
{
    QAbstractItemModel* model = Grid ? Grid->model() : nullptr;
    // A missing grid or model, or an empty model, shows a message and returns false before any
    // file is created.
    if (!model || model->rowCount() == 0) {
        ShowInfoMsg(tx("没有可导出的数据", "No data can be export"));
        return false;
    }
    try {
        auto* dsModel = qobject_cast<DataSetModel*>(model);
        // The grid's visible columns in the order the grid shows them.
        QList<int> columns;
        const QHeaderView* header = Grid->horizontalHeader();
        for (int v = 0; v < model->columnCount(); ++v) {
            // logicalIndex maps the shown position to the model column, so moved columns export in
            // screen order and hidden ones are skipped.
            const int c = header ? header->logicalIndex(v) : v;
            if (!Grid->isColumnHidden(c))
                columns << c;
        }
        const int rows = model->rowCount();
        checkSize(qint64(rows) + 1, columns.size());
        BiffWriter w(FileName);
        // Row 0 holds the header texts. This is why checkSize counts one extra row and data starts
        // at r + 1.
        for (int i = 0; i < columns.size(); ++i)
            w.label(0, quint16(i), model->headerData(columns[i], Qt::Horizontal).toString());
        for (int r = 0; r < rows; ++r) {
            for (int i = 0; i < columns.size(); ++i) {
                const QModelIndex idx = model->index(r, columns[i]);
                const Field* f = dsModel ? dsModel->field(columns[i]) : nullptr;
                // Numbers stay numbers unless the grid hides them behind a mask.
                QVariant raw = dsModel ? idx.data(DataSetModel::ValueRole) : idx.data(Qt::EditRole);
                // For a DataSetModel the field decides. Other models count as numeric only for
                // int, long long or double values. Null or masked values are written as their
                // displayed text.
                const bool numeric = f ? (f->isNumeric() && !f->masked())
                                       : (raw.typeId() == QMetaType::Int || raw.typeId() == QMetaType::Double
                                          || raw.typeId() == QMetaType::LongLong);
                if (numeric && raw.isValid() && !raw.isNull())
                    w.number(quint16(r + 1), quint16(i), raw.toDouble());
                else
                    w.label(quint16(r + 1), quint16(i), idx.data(Qt::DisplayRole).toString());
            }
        }
        w.finish();
        return true;
    } catch (...) {
        return false;
    }
}

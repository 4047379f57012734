#pragma once
// The values behind a DataSet, one typed array per column: numbers and
// dates as numbers, texts in one character buffer per column, nulls as
// bits. A row's values live in a slot; a dataset also keeps a row's values
// before its change and the copy an edit falls back to in slots of their
// own. A column keeps QVariants only when it is handed a value its field
// type does not hold as it is (an untyped field, a driver reporting another
// type), so every value reads back as it was stored.
#include "platform/dataset/DataSet.h"
#include <QByteArray>
#include <QStringView>
#include <QVariant>
#include <vector>

class RowStore {
public:
    using Slot = quint32;
    static constexpr Slot NoSlot = ~Slot(0);

    // One column per type; drops every slot.
    void setTypes(const std::vector<FieldType>& types);
    // Drops every slot, keeps the columns (and the arrays' room).
    void clear();
    int columnCount() const { return int(m_cols.size()); }

    void reserve(size_t count);
    // Gives spare room back, once a load is done.
    void squeeze();
    // A slot with every cell null.
    Slot allocate();
    void release(Slot s);
    void copyRow(Slot from, Slot to);

    bool isNull(Slot s, int c) const { return m_cols[size_t(c)].isNull(s); }
    // Null is an invalid QVariant.
    QVariant value(Slot s, int c) const;
    // A null or invalid v stores null.
    void setValue(Slot s, int c, const QVariant& v);
    void setNull(Slot s, int c);
    // The value as QVariant::toDouble reads it; 0 for null.
    double toDouble(Slot s, int c) const;
    // Whether the column holds its texts as texts (text() is then valid).
    bool holdsText(int c) const { return m_cols[size_t(c)].kind == Kind::Text; }
    QStringView text(Slot s, int c) const;
    // An order-preserving number for number, flag and date columns (dates
    // and times as milliseconds of the wall clock); false for other columns.
    bool orderKey(Slot s, int c, qint64* key) const;
    // Nulls are equal to each other and to nothing else.
    bool same(Slot a, Slot b, int c) const;

    // The order key of a date or date-time value (local wall clock); false
    // when v is neither.
    static bool dateTimeKey(const QVariant& v, qint64* key);
    static qint64 doubleKey(double d);

private:
    enum class Kind : quint8 { Int32, Int64, Bool, Double, Date, Time, DateTime, Text, Bytes, Variant };
    struct TextRef {
        quint32 at = 0;
        quint32 size = 0;
    };
    struct Column {
        Kind kind = Kind::Variant;
        FieldType type = FieldType::Unknown;
        std::vector<quint64> nulls; // bit set: null
        std::vector<qint32> i32;    // Int32, Bool, Date (julian day), Time (ms of the day)
        std::vector<qint64> i64;    // Int64, DateTime (ms from julian day 0, wall clock)
        std::vector<double> f64;
        std::vector<TextRef> refs;
        std::vector<char16_t> chars;
        size_t garbage = 0; // characters no cell refers to any more
        std::vector<QByteArray> bytes;
        std::vector<QVariant> vars;

        bool isNull(Slot s) const { return (nulls[s >> 6] >> (s & 63)) & 1; }
        void markNull(Slot s, bool on)
        {
            if (on)
                nulls[s >> 6] |= quint64(1) << (s & 63);
            else
                nulls[s >> 6] &= ~(quint64(1) << (s & 63));
        }
    };

    static Kind kindFor(FieldType t);
    void grow(Column& col);
    void resetCell(Column& col, Slot s);
    bool store(Column& col, Slot s, const QVariant& v);
    void putText(Column& col, Slot s, QStringView text);
    void compactText(Column& col);
    void holdVariants(Column& col);
    QVariant read(const Column& col, Slot s) const;

    std::vector<Column> m_cols;
    std::vector<Slot> m_free;
    std::vector<quint64> m_freeBits; // bit set: the slot is free
    Slot m_size = 0;
};

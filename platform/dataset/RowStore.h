#pragma once
// The values behind a DataSet, one typed array per column: numbers and
// dates as numbers, texts in one character buffer per column, nulls as
// bits. A row's values live in a slot; a dataset also keeps a row's values
// before its change and the copy an edit falls back to in slots of their
// own. A column keeps QVariants only when it is handed a value its field
// type does not hold as it is (an untyped field, a driver reporting another
// type), so every value reads back as it was stored.
#include "platform/dataset/DataSet.h"
#include "platform/dataset/PlainArray.h"
#include <QByteArray>
#include <QCollator>
#include <QStringConverter>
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

    // Room for count more slots.
    void reserve(size_t count);
    // Gives spare room back, once a load is done.
    void squeeze();
    // A slot with every cell null.
    Slot allocate();
    void release(Slot s);
    void copyRow(Slot from, Slot to);
    // Cell (s, c) of other into cell (to, tc) as it is held, when the two
    // columns hold their values alike; false otherwise (nothing written).
    bool copyCell(const RowStore& other, Slot s, int c, Slot to, int tc);

    bool isNull(Slot s, int c) const { return m_cols[size_t(c)].isNull(s); }
    // Null is an invalid QVariant.
    QVariant value(Slot s, int c) const;
    // A null or invalid v stores null.
    void setValue(Slot s, int c, const QVariant& v);
    // The value as QVariant::toDouble reads it; 0 for null.
    double toDouble(Slot s, int c) const;
    // Whether the column holds its texts as texts (text() is then valid).
    bool holdsText(int c) const { return m_cols[size_t(c)].kind == Kind::Text; }
    QStringView text(Slot s, int c) const;
    // An order-preserving number for number, flag and date columns (dates
    // and times as milliseconds of the wall clock); false for other columns.
    bool orderKey(Slot s, int c, qint64* key) const;
    // The order key of a date or date-time value (local wall clock); false
    // when v is neither.
    static bool dateTimeKey(const QVariant& v, qint64* key);
    static qint64 doubleKey(double d);
    // Of a column holding texts: each text's place in coll's order, by slot
    // (texts coll finds equal share one). Made once and kept while no text
    // of the column changes (a copied row takes its source's place), so a
    // second sort on the column costs only the sort. Null cells and free
    // slots have no meaningful place. coll must be the same each time.
    const std::vector<qint32>& textRanks(int c, const QCollator& coll) const;

    // ----- Reading the server's texts -------------------------------------
    // The forms of the server's texts that a column reads by itself.
    enum class TextForm : quint8 { Other, Integer, Real, Flag, Date, Time, Timestamp, Text };
    // Texts that one of several threads filling rows at once reads apart
    // from the columns; merge() moves them in.
    struct TextsApart {
        std::vector<PlainArray<char16_t>> chars; // by column
        QStringDecoder utf8{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless}; // as QString::fromUtf8 reads
    };
    // Reads column c of several slots straight from the server's texts (a
    // null text leaves the cell null). The indexes of the texts it does not
    // read (the column does not read that form, or a text is not plain) go
    // to refused: the caller hands those values over as QVariants. Threads
    // may fill the same column at once, on slots of other 64-slot blocks
    // and with texts apart.
    void setFromTexts(int c, TextForm form, const Slot* cells, const char* const* texts, int count,
                      std::vector<int>& refused, TextsApart* apart = nullptr);
    // Moves texts read apart into the columns: of each, those of the slots
    // first to last, in this order.
    struct Apart {
        TextsApart* texts;
        Slot first, last;
    };
    void merge(const std::vector<Apart>& parts);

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
        PlainArray<qint32> i32; // Int32, Bool, Date (julian day), Time (ms of the day)
        PlainArray<qint64> i64; // Int64, DateTime (ms from julian day 0, wall clock)
        PlainArray<double> f64;
        PlainArray<TextRef> refs;
        PlainArray<char16_t> chars; // the texts of every cell, one after the other
        size_t garbage = 0; // characters cells let go of (a copy shares its source's: at most so many unused)
        std::vector<QByteArray> bytes;
        std::vector<QVariant> vars;
        mutable std::vector<qint32> ranks; // textRanks, while ranked
        mutable bool ranked = false;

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
    // The array of col's values at size slots (or with room for them).
    void sizeValues(Column& col, size_t size, bool roomOnly);
    // count more null slots for allocate() to hand out.
    void makeReady(size_t count);
    void resetCell(Column& col, Slot s);
    bool store(Column& col, Slot s, const QVariant& v);
    // keepRanks: the caller gives the cell its place in the order itself.
    void putText(Column& col, Slot s, QStringView text, bool keepRanks = false);
    void putUtf8(Column& col, const Slot* cells, const char* const* texts, int count, TextsApart* apart);
    void compactText(Column& col);
    // A number, flag, date or time cell copied as held (not null afterwards); false for other kinds.
    static bool copyNumber(const Column& from, Slot s, Column& to, Slot t);
    static void forgetRanks(Column& col)
    {
        if (col.ranked)
            col.ranks = {};
        col.ranked = false;
    }
    void holdVariants(Column& col);
    QVariant read(const Column& col, Slot s) const;

    TextsApart m_texts; // its decoder, for reads into the columns themselves
    std::vector<Column> m_cols;
    std::vector<Slot> m_free;
    std::vector<quint64> m_freeBits; // bit set: the slot is free
    Slot m_size = 0;  // slots handed out, free ones included
    Slot m_ready = 0; // slots made beyond m_size
};

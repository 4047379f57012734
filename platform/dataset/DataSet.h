#pragma once
// The client dataset: rows held in memory with a cursor, edit states,
// handlers, filters, sorting, persistence and write-back by key. One class
// serves every window; grids reach it through DataSetModel.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <vector>

class Connection;
class DbResult;
class QIODevice;
class DataSet;

// A misuse of a dataset (no such field, not in edit state, bad filter, a
// write-back row that vanished). The message is readable as it stands.
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString& message);
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// A filter text that does not parse; position is the offset of the fault.
class FilterError : public DataSetError {
public:
    FilterError(const QString& message, int position);
    int position() const { return m_position; }

private:
    int m_position;
};

enum class FieldType : quint8 {
    Unknown,
    String,
    Memo,
    SmallInt,
    Integer,
    Word,
    AutoInc,
    LargeInt,
    Boolean,
    Float,
    Currency,
    BCD,
    Date,
    Time,
    DateTime,
    Bytes,
    Blob,
};

// Integer kinds (SmallInt, Integer, Word, AutoInc, LargeInt).
bool IsIntegerType(FieldType t);
// Integer kinds and Float, Currency, BCD.
bool IsNumericType(FieldType t);

// One column of a dataset. Owned by its dataset; valid while the dataset's
// field list is unchanged (open/close with other columns replaces it).
class Field {
public:
    using ChangeHandler = std::function<void(Field&)>;

    DataSet& dataSet() const { return *m_ds; }
    int index() const { return m_index; }
    const QString& name() const { return m_name; }
    FieldType type() const { return m_type; }
    int size() const { return m_size; }
    bool isNumeric() const { return IsNumericType(m_type); }

    // The caption; the field name while none was set.
    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString& label) { m_label = label; }
    // A number format as FormatFloat takes it ("0.###", "#,##0.00") or a
    // date format ("yyyy-mm-dd"); empty = the plain text of the value.
    const QString& displayFormat() const { return m_format; }
    void setDisplayFormat(const QString& format);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool on) { m_readOnly = on; }
    // Whether grids show the column.
    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }

    // A masked field shows maskText() instead of its value on every display
    // path (grid, display-text export, print); value() still reads it.
    bool masked() const { return m_masked; }
    void setMasked(bool on, const QString& maskText = QStringLiteral("******"));
    const QString& maskText() const { return m_maskText; }

    // Value of the current row. Null is an invalid QVariant, distinct from
    // an empty text.
    QVariant value() const;
    bool isNull() const;
    QString asString() const;   // "" for null
    int asInteger() const;      // 0 for null; texts are parsed
    qint64 asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    // asBoolean of a value read without the cursor (DataSet::valueAt).
    static bool booleanOf(const QVariant& v);
    QDateTime asDateTime() const;

    // Writes the current row; the dataset must be in edit or insert state.
    // The value is converted to the field's type; a null QVariant (or a
    // null variant of any type) stores null. Runs the change handler.
    void setValue(const QVariant& v);
    void clear() { setValue(QVariant()); }
    // Whether setValue takes v: a text typed into a number field is one
    // (or blank, which stores null).
    bool takes(const QVariant& v) const;

    // What the display paths show for the current row / for a value.
    QString displayText() const;
    QString displayText(const QVariant& v) const;

    // Change handler: runs after each write of this field. Detach keeps
    // what was attached so the caller can put it back.
    void setOnChange(ChangeHandler h) { m_onChange = std::move(h); }
    const ChangeHandler& onChange() const { return m_onChange; }
    ChangeHandler detachOnChange();

private:
    friend class DataSet;
    Field(DataSet* ds, int index, const QString& name, FieldType type, int size);

    DataSet* m_ds;
    int m_index;
    QString m_name;
    FieldType m_type;
    int m_size;
    QString m_label;
    QString m_format;
    QString m_maskText;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_masked = false;
    ChangeHandler m_onChange;
};

// Detaches the change handlers of the named fields and attaches them again
// when it goes out of scope (also on error). Unknown names are skipped.
class DetachedChanges {
public:
    DetachedChanges(DataSet& ds, const QStringList& fieldNames);
    // The fields of ds as found already (null ones skipped).
    DetachedChanges(DataSet& ds, std::initializer_list<Field*> fields);
    ~DetachedChanges();
    DetachedChanges(const DetachedChanges&) = delete;
    DetachedChanges& operator=(const DetachedChanges&) = delete;

private:
    struct Saved {
        Field* field;
        Field::ChangeHandler handler;
        QString name;
        Saved(Field* f, Field::ChangeHandler h) : field(f), handler(std::move(h)), name(f->name()) {}
    };
    DataSet& m_ds;
    quint64 m_stamp;
    std::vector<Saved> m_saved;
};

class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    // Row states kept for write-back and persistence.
    enum class RowStatus : quint8 { Unchanged, Inserted, Modified, Deleted };
    using Handler = std::function<void(DataSet&)>;
    // A stable reference to a row; 0 is no row.
    using Bookmark = qint64;

    struct FieldDef {
        QString name;
        FieldType type = FieldType::String;
        int size = 0;
    };

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // ----- Opening and closing -------------------------------------------
    // Runs sql with '?' or named parameters on conn (the shared connection
    // when null) and loads every row. Database errors pass as DbError; the
    // dataset is then closed. Every open keeps the filter (dropped when the
    // new columns lack its fields) and starts in the loaded order; when the
    // columns come back the same, the fields (labels, formats, masks,
    // handlers) stay.
    void open(const QString& sql, const QVariantList& params = {}, Connection* conn = nullptr);
    void open(const QString& sql, const QVariantMap& named, Connection* conn = nullptr);
    // Opens as open does, except that a statement the server refuses leaves
    // the dataset as it was (rows, cursor, state) before DbError passes.
    void reopen(const QString& sql, const QVariantMap& named = {}, Connection* conn = nullptr);
    // Loads the rows of an executed query (a prepared statement, a function's result).
    void open(DbResult& query);
    // Loads answer, the rows of sql read already (sent with other statements
    // in one round trip), as open(sql) would: the dataset runs sql again.
    void open(DbResult& answer, const QString& sql, Connection* conn = nullptr);
    // Runs the last SQL again with its parameters; filter and sort stay.
    void requery();
    // Opens empty with the given columns (an in-memory table).
    void createDataSet(const std::vector<FieldDef>& defs);
    void close();
    bool active() const { return m_state != State::Inactive; }
    const QString& sql() const { return m_sql; }
    // Grows with every open, close, write, insert, delete, filter and sort:
    // while it stays the same, the rows, their values and their order are
    // as they were.
    quint64 changeCount() const { return m_changes; }

    // ----- Fields ---------------------------------------------------------
    int fieldCount() const;
    Field& field(int index) const;
    Field* findField(const QString& name) const; // name without case; null when absent
    Field& fieldByName(const QString& name) const; // throws DataSetError when absent
    int fieldIndex(const QString& name) const;     // -1 when absent
    // Changes whenever the field list is replaced (its Field objects go);
    // while it stays, Field pointers found before stay valid.
    quint64 fieldsStamp() const;
    QStringList fieldNames() const;
    std::vector<FieldDef> fieldDefs() const;

    // Shorthand for fieldByName(name).value() / setValue().
    QVariant value(const QString& name) const;
    void setValue(const QString& name, const QVariant& v);

    // ----- Cursor ---------------------------------------------------------
    // Rows of the current view (filter and sort applied).
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    // Position of the current row in the view, -1 when the view is empty.
    int recNo() const { return m_cur; }
    void setRecNo(int row);
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const; // the row exists and is in the view
    void gotoBookmark(Bookmark b);        // throws when not valid

    // Finds the first row whose fields (names separated by ';') equal the
    // values; moves there and returns true. Texts compare without case when
    // caseInsensitive; with partialKey a text needs only to start with the value.
    bool locate(const QString& fieldNames, const QVariantList& values, bool caseInsensitive = false,
                bool partialKey = false);
    bool locate(const QString& fieldName, const QVariant& value, bool caseInsensitive = false,
                bool partialKey = false);
    // The value of resultField in the first matching row, without moving.
    QVariant lookup(const QString& fieldNames, const QVariantList& values, const QString& resultField) const;

    // ----- Editing --------------------------------------------------------
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    // Modified since edit/insert began (writes in onNewRecord do not count).
    bool modified() const { return m_modified; }
    void edit();
    void insert();  // a new row before the current one
    void append();  // a new row at the end
    void post();
    void cancel();
    void remove();  // deletes the current row (Delete)
    // Deletes every row of the view, leaving what remove on each from the
    // last leaves (their handlers run for each row when set).
    void removeShown();
    // Appends a row for each row of from's view, as append, writing the
    // paired fields (this one's index, from's index) and post leave it:
    // Inserted, each value converted to its field's type, the others null.
    // Thousands of rows at the cost of copying them: no handler runs on the
    // way and the views hear one reset; the cursor ends on the last new row
    // and afterScroll runs there once. A read-only target field throws
    // before any row is added.
    void appendRows(const DataSet& from, const std::vector<std::pair<int, int>>& columns);
    // The rows of a statement appended as they arrive, as appendRows appends
    // a dataset's: columns pairs a field with the statement's column of that
    // name. A failure appends none. last, when given, takes the value of the
    // statement's column of its name on the last row (null: no row).
    void appendRows(const QString& sql, const QVariantList& params, const std::vector<std::pair<int, QString>>& columns,
                    Connection* conn = nullptr, std::pair<QString, QVariant>* last = nullptr);
    // Posts when modified, cancels an unmodified edit or insert; every cursor
    // move does this first.
    void checkBrowseMode();
    // The rows read again in part: rows holds, in the loaded order, one row
    // for each row of the dataset with the same keyFields, its columns named
    // and typed as some of the fields. Each row takes their values as an open
    // reads them and keeps its other fields (columns another table gave);
    // the rows stay unchanged, the cursor goes to the first shown row and
    // afterScroll runs there. Only an unchanged, unsorted dataset in browse
    // state whose rows rows matches one for one, key for key; otherwise
    // nothing changes and it returns false.
    bool takeColumnsByKey(DbResult& rows, const QStringList& keyFields);
    // The rows as a save stored them: each row of the view takes, for each
    // (field, value) pair, the value valueOf gives it by its view position,
    // and every row is then unchanged, as mergeChangeLog leaves it. No
    // handler runs and the views hear one reset. Only in browse state with
    // every row shown (a row the view hides was not stored); otherwise
    // nothing changes and it returns false.
    bool holdAsStored(const std::vector<std::pair<int, std::function<QVariant(int)>>>& columns);

    // ----- Handlers (set or clear freely; detach = take and reset) --------
    Handler afterOpen;
    Handler onNewRecord;
    Handler afterInsert;
    Handler beforePost;
    Handler afterPost;
    Handler beforeDelete;
    Handler afterDelete;
    Handler afterScroll;

    // ----- Filter and sort ------------------------------------------------
    // Expression as "GoodsNo=Null or GoodsNo=''", "Qty>=1 And (A<>'x' or B<5)".
    // Parsed when set: a bad text throws FilterError and leaves the old one.
    void setFilter(const QString& expression);
    const QString& filter() const { return m_filterText; }
    void setFiltered(bool on);
    bool filtered() const { return m_filtered; }
    // True when the row at view position matches expression (no filter set needed).
    bool matches(int row, const QString& expression) const;

    // "A", "A DESC, B ASC" or "A;B". Texts in Chinese collation; nulls first.
    // Empty restores the loaded order.
    void setSort(const QString& spec);
    const QString& sort() const { return m_sortText; }

    // ----- Controls (nested) ----------------------------------------------
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disabled > 0; }

    // ----- Fast access by view position, without moving the cursor --------
    QVariant valueAt(int row, int fieldIndex) const;
    // The value as read (or as last merged), before the row's changes.
    QVariant originalValueAt(int row, int fieldIndex) const;
    RowStatus rowStatus(int row) const;
    // Sum of a numeric field over the view (nulls skipped).
    double sum(int fieldIndex) const;
    double sum(const QString& fieldName) const;

    // ----- Change log and write-back --------------------------------------
    bool hasChanges() const;
    // Inserts, updates and deletes the changed rows in table by keyFields
    // (columns the table lacks are left out) inside a savepoint or
    // transaction on conn. An update or delete that finds no row by the
    // original key throws DataSetError; the statements are rolled back and
    // the rows keep their states. Does not clear the change log.
    void applyUpdates(Connection& conn, const QString& table, const QStringList& keyFields);
    // Which columns write an empty text as null: those that name a master
    // record, whose foreign key refuses ''. Set once by the layer that knows
    // the masters; none when unset.
    using EmptyAsNullRule = bool (*)(const QString& table, const QString& column);
    static void setEmptyAsNullRule(EmptyAsNullRule rule);
    static bool emptyAsNull(const QString& table, const QString& column);
    // applyUpdates and, when conn had no transaction open, mergeChangeLog.
    // Inside a caller's transaction the caller merges after its commit.
    void updateBatch(const QString& table, const QStringList& keyFields, Connection* conn = nullptr);
    // Forgets deleted rows and marks every row unchanged.
    void mergeChangeLog();
    // Drops every change since the last merge (CancelBatch).
    void cancelUpdates();

    // ----- Persistence and copy -------------------------------------------
    // Field definitions, values (nulls kept), row states and original values;
    // an edit in progress is written as it stands (post first).
    void saveToFile(const QString& fileName) const; // throws DataSetError on I/O failure
    void loadFromFile(const QString& fileName);
    void saveToStream(QIODevice& out) const;
    void loadFromStream(QIODevice& in);
    // Fields, labels, formats, rows with states, filter and sort of other;
    // handlers are not copied.
    void assign(const DataSet& other);

signals:
    void aboutToReset();
    void reset();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted();
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved();
    void rowChanged(int row);
    void currentRowChanged(int row);
    void stateChanged(DataSet::State state);

private:
    friend class Field;
    // What every appendRows does before its first row (checks, posting an
    // edit) and after its last (cursor on the last new row, one afterScroll).
    void startAppending(const std::vector<int>& targets);
    void endAppending(bool added);
    struct Row;
    struct Filter;
    struct Impl;
    class RowAppender;
    struct Snapshot;

    // What saveToStream writes and loadFromStream reads, in memory.
    Snapshot snapshot() const;
    void install(Snapshot&& saved);
    Row* currentRow() const;
    void moveTo(int row);
    void setState(State s);
    void writeField(Field& f, const QVariant& v);
    void loadQuery(DbResult& q);
    void streamOpen(Connection& c, const QString& sql, const QVariantList* pos, const QVariantMap* named, bool keep);
    void finishLoad();
    // The rest of close() once the views were told of the reset.
    void finishClose();
    bool sameColumns(const std::vector<FieldDef>& defs) const;
    void newRow(int viewPos, int allPos);
    void rebuildView();
    void refilter();
    void rebindFilter();
    void resetBegin();
    void resetEnd();

    std::unique_ptr<Impl> d;
    State m_state = State::Inactive;
    int m_cur = -1;
    bool m_eof = true;
    bool m_bof = true;
    bool m_modified = false;
    bool m_filtered = false;
    int m_disabled = 0;
    quint64 m_changes = 0;
    QString m_sql;
    QString m_filterText;
    QString m_sortText;
};

// Disables the dataset's controls for a scope (also on error).
class ControlsDisabled {
public:
    explicit ControlsDisabled(DataSet& ds) : m_ds(ds) { m_ds.disableControls(); }
    ~ControlsDisabled() { m_ds.enableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    DataSet& m_ds;
};

#pragma once
// In-memory data set: the rows of a statement (or of a structure built in code) kept
// on the client, with browse / edit / insert states, filters, locate, bookmarks and
// per-row change states that BatchWriter writes back in one transaction.
//
// Positions (recNo) count the rows the current filter shows, from 0. Field names are
// matched without regard to case; of two fields with the same name the first is
// found by name. Numeric columns hold Decimal values.
#include "Decimal.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <stdexcept>

enum class FieldKind { Text, Integer, Decimal, Float, Boolean, Date, DateTime, Time, Bytes };

// A column of numbers: whole, decimal or floating.
inline bool IsNumberKind(FieldKind kind)
{
    return kind == FieldKind::Integer || kind == FieldKind::Decimal || kind == FieldKind::Float;
}

struct FieldDef {
    QString name;             // as the statement spelled it
    FieldKind kind = FieldKind::Text;
    int size = 0;             // declared size: varchar length, numeric precision; 0 unknown
    int scale = 0;            // digits after the point of a numeric column; -1 unknown
    bool required = false;
    bool readOnly = false;
    // Display metadata (grid columns set up from XTSqlField).
    QString caption;          // shown caption; empty shows the name
    int width = 0;            // pixels; 0 leaves the grid's default
    bool visible = true;
    QString displayFormat;    // "0.###", "******" ... for grids

    QString displayCaption() const { return caption.isEmpty() ? name : caption; }
};

// Raised for misuse of a data set (a field that does not exist, editing while
// browsing, moving on an empty set); carries a text for the user.
class DataSetError : public std::runtime_error {
public:
    explicit DataSetError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text() const { return text_; }

private:
    QString text_;
};

using Bookmark = quint64;   // 0 is no bookmark

class DataSet;
class PsqlResult;

// Handle on one field of a data set's current row.
class DataSetField {
public:
    DataSetField(DataSet* ds, int index) : ds_(ds), index_(index) {}
    int index() const { return index_; }
    const FieldDef& def() const;
    QString name() const { return def().name; }

    QVariant value() const;
    void setValue(const QVariant& v) const;
    bool isNull() const;
    void clear() const;
    QString asString() const;       // null is ""
    int asInteger() const;          // null or malformed is 0
    qlonglong asLongLong() const;
    Decimal asDecimal() const;      // null is 0
    double asFloat() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QDate asDate() const;

    DataSetField& operator=(const QVariant& v) { setValue(v); return *this; }

private:
    DataSet* ds_;
    int index_;
};

class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    enum class RowStatus { Unchanged, Inserted, Modified };
    enum LocateOption { NoLocateOption = 0, CaseInsensitive = 1, PartialKey = 2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit DataSet(QObject* parent = nullptr);
    ~DataSet() override;

    // ---- opening
    // Statement with positional '?' placeholders and its values; the data set remembers
    // both for reopen().
    void setConnection(const QSqlDatabase& db) { db_ = db; }
    QSqlDatabase connection() const { return db_; }
    // rowOrderField: the rows are kept in the order of that integer field (nulls last,
    // equal ones in the order read) instead of the order the statement gave them, for
    // a statement that leaves its ORDER BY to the client: the server then need not
    // sort (nor choose a plan for the order), and rows that come in order already cost
    // one pass. Each call sets it anew; reopen() keeps it.
    void setCommandText(const QString& sql, const QVariantList& values = {}, const QString& rowOrderField = {});
    QString commandText() const { return sql_; }
    QVariantList commandValues() const { return sqlValues_; }
    QString rowOrderField() const { return rowOrderField_; }
    // Runs the statement and loads every row; throws DbError. Field metadata set
    // earlier by name (captions, widths ...) is kept when the field comes back.
    void open();
    void open(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {},
              const QString& rowOrderField = {});
    // Several data sets, each with its statement and values, opened in one round trip
    // (a document's header and lines, read where every round trip is waited for). An
    // opening without a data set runs its statement and reads no row (a lock taken
    // on the way). A data set keeps what it held until its own rows are read: a batch
    // that fails before them leaves it as it was.
    struct Opening {
        DataSet* dataSet;
        QString sql;
        QVariantList values;
        QString rowOrderField = {};
    };
    static void openTogether(const QSqlDatabase& db, const QList<Opening>& openings);
    // Opens the data set on its statement without running it: no rows, and the columns
    // `columns` names (their names, kinds, sizes, scales and whether they are required,
    // as fields() gave them after an open of the same statement on the same session).
    // For a statement that reads no row, a new document's, whose columns the session
    // already knows.
    void openWithoutRows(const QSqlDatabase& db, const QString& sql, const QVariantList& values,
                         const QString& rowOrderField, const QVector<FieldDef>& columns);
    void close();
    void reopen();
    bool isActive() const { return state_ != State::Inactive; }

    // A data set built in code: declare fields, then createDataSet() opens it empty.
    void addField(const QString& name, FieldKind kind, int size = 0, int scale = -1);
    void createDataSet();

    // Table the rows are written to, and its key (used by BatchWriter).
    void setUpdateTable(const QString& table) { updateTable_ = table; }
    QString updateTable() const { return updateTable_; }
    void setKeyFields(const QStringList& keys) { keyFields_ = keys; }
    QStringList keyFields() const { return keyFields_; }

    // ---- structure
    int fieldCount() const { return int(fields_.size()); }
    const QVector<FieldDef>& fields() const { return fields_; }
    const FieldDef& fieldDef(int index) const { return fields_.at(index); }
    FieldDef& fieldDef(int index) { return fields_[index]; }
    // Tells attached grids that display metadata of fields was changed.
    void notifyFieldDefsChanged() { emit fieldDefsChanged(); }
    int fieldIndex(const QString& name) const;      // -1 when absent
    int fieldIndex(QLatin1String name) const;       // the same, for a name given as bytes
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    QStringList fieldNames() const;
    DataSetField fieldByName(const QString& name);  // throws DataSetError when absent
    DataSetField field(int index) { return DataSetField(this, index); }
    DataSetField operator[](const QString& name) { return fieldByName(name); }

    // ---- current row values
    QVariant value(int field) const;
    QVariant value(const QString& name) const { return value(requireField(name)); }
    void setValue(int field, const QVariant& v);    // Edit or Insert state only
    void setValue(const QString& name, const QVariant& v) { setValue(requireField(name), v); }
    // Value of any shown row without moving (for grids and sums).
    QVariant valueAt(int recNo, int field) const;
    // Value a row held when it was read or last written.
    QVariant oldValue(int field) const;

    // ---- navigation over the rows the filter shows
    int recordCount() const { return int(view_.size()); }
    bool isEmpty() const { return view_.isEmpty(); }
    int recNo() const { return cur_; }               // -1 on an empty set
    void setRecNo(int recNo);
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);

    // Locate: fields separated by ';', one value per field; true when found (and made
    // current). Null matches only null.
    bool locate(const QString& fields, const QVariantList& values, LocateOptions options = NoLocateOption);
    bool locate(const QString& field, const QVariant& value, LocateOptions options = NoLocateOption)
    {
        return locate(field, QVariantList{value}, options);
    }

    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark b) const;
    bool gotoBookmark(Bookmark b);                   // false when the row is gone or filtered out

    // ---- editing
    State state() const { return state_; }
    void edit();         // on an empty data set: append()
    void insert();       // new row before the current one
    void append();       // new row at the end
    void post();         // posts even an untouched new row
    void cancel();
    void deleteRecord(); // deletes the current row (posts nothing else first)
    // Before moving or writing: posts a row that was changed, cancels one that was
    // not (an untouched new row is discarded).
    void checkBrowseMode();
    // A value of the row being edited or inserted was set (values set by handlers of
    // newRecord do not count).
    bool isModified() const { return modified_; }

    RowStatus rowStatus() const;
    // Rows inserted, modified or deleted since the last write.
    bool hasPendingChanges() const;
    int pendingChangeCount() const;
    // Throws every pending change away: modified rows get their read values back,
    // inserted rows go, deleted rows return.
    void cancelUpdates();

    // Sets values of a shown row without moving to it, for a routine that changes many
    // rows at once: what edit, setValue and post on that row would store (values
    // coerced, the row's change state), without the handlers of moving, editing and
    // posting; attached grids see the row change. In browse state only.
    void setRowValues(int recNo, const QVector<QPair<int, QVariant>>& values);

    // Appends rows at the end, each asked of next: it gets a row of nulls, one per
    // field, sets the values it has and answers true, or answers false when no row is
    // left. Each row is stored as append, setValue of each value and post would store
    // it (values coerced, the row inserted), without the handlers of inserting and
    // posting: a data set filled from a statement of 10^5 rows takes them in one pass.
    // Attached grids see one reset; a filter or sort places the rows once, at the end.
    // The current row stays (an empty set's becomes the first). In browse state
    // only. Returns the number of rows appended.
    int appendRows(const std::function<bool(QVector<QVariant>& values)>& next);

    // ---- filter
    // Forms: Field op value joined by and / or, with parentheses and not; op is one of
    // = <> != < > <= >= like; values are numbers, 'text' (quote doubled inside), Null,
    // True/False; "Field=Null" tests for null and "Field<>Null" for not null; like
    // takes % or * as wildcards. Text compares without regard to case. Throws
    // DataSetError for a filter it cannot read.
    void setFilter(const QString& filter);
    QString filter() const { return filterText_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    // A filter as a predicate in code (combined with the text filter by "and").
    void setFilterFunction(std::function<bool(const DataSet&, int row)> f);
    // Sort the shown rows by fields: "Name" or "Name DESC", comma-separated; empty
    // restores the order of reading.
    void setSort(const QString& sort);
    QString sort() const { return sortText_; }

    // ---- signals that other code holds
    // Field-change notifications (fieldChanged) are dropped while held: a handler that
    // would react to the data set's own changes is detached this way.
    void holdFieldSignals() { ++fieldHold_; }
    void releaseFieldSignals() { if (fieldHold_ > 0) --fieldHold_; }
    bool fieldSignalsHeld() const { return fieldHold_ > 0; }
    // While disabled, attached grids see a reset at the end instead of every step.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return controlsOff_ > 0; }

    // ---- copies
    // Structure and rows of another data set (every row, whatever the filter); the
    // rows keep their change states unless asInserted, which marks them all inserted
    // (a copy that is to be written as new rows).
    void cloneFrom(const DataSet& other, bool asInserted = false);
    // Field definitions only (opened empty).
    void cloneStructure(const DataSet& other);

    struct FilterNode;   // parsed filter, internal

    // ---- for BatchWriter and models
    struct Row {
        QVector<QVariant> values;
        QVector<QVariant> original;   // as read or last written
        RowStatus status = RowStatus::Unchanged;
        Bookmark id = 0;
    };
    int allRowCount() const { return int(rows_.size()); }
    const Row& rowAt(int storageIndex) const { return rows_.at(storageIndex); }
    const QVector<Row>& deletedRows() const { return deleted_; }
    int storageIndex(int recNo) const { return view_.value(recNo, -1); }
    // Values the server gave a written row (identity keys, defaults, computed columns).
    using RowValues = QHash<Bookmark, QVector<QPair<int, QVariant>>>;
    // After a successful commit: the given rows take the values the server gave them
    // and become unchanged with their values as original; deleted rows among them
    // are forgotten.
    void markWritten(const QVector<Bookmark>& written, const QVector<Bookmark>& deletedWritten,
                     const RowValues& serverValues = {});
    // After a successful commit that wrote every row as it stands: each row (shown
    // or not) takes the given values and becomes unchanged, deleted rows are
    // forgotten. In browse state only; attached grids see one reset.
    void markAllWritten(const QVector<QPair<int, QVariant>>& values);

    // Converts a value to the field's type (text to Decimal for numeric fields ...).
    QVariant coerce(int field, const QVariant& v) const;

    // Throws DataSetError when absent.
    int requireField(const QString& name) const;

signals:
    void stateChanged();
    void afterOpen();
    void afterClose();
    void newRecord();                   // a new row is there: set its defaults here
    void afterInsert();                 // a new row was appended or inserted
    void beforePost();
    void afterPost();
    void afterDelete();
    void afterScroll();                 // the current row changed
    void fieldChanged(int field);       // a value of the current row was set
    // For attached models. aboutToReset/reset bracket any change that is not a single
    // row (open, filter, disabled controls ...).
    void aboutToReset();
    void reset();
    void aboutToInsertRow(int recNo);
    void rowInserted(int recNo);
    void aboutToRemoveRow(int recNo);
    void rowRemoved(int recNo);
    void rowChanged(int recNo);
    void fieldDefsChanged();            // captions, widths, formats ... were changed

private:
    friend class DataSetField;

    void setState(State s);
    void rebuildView(Bookmark keep);
    // The view built again after the values of one row changed (changed, or else the
    // row keep): one row change when every row keeps its place, else one reset.
    void rebuildViewAfterRowChange(Bookmark keep, Bookmark changed = 0);
    // Loads the rows of the query's current result, its fields taken from it.
    void load(QSqlQuery& q);
    // The fields made anew from the columns read (name, kind, size, scale, required),
    // each keeping the display settings of a field of its name it had before; `lowerOf`
    // gives a column's name in small letters.
    template <class Column, class Lower>
    void takeFields(const QVector<Column>& read, Lower lowerOf);
    // The rows of the query's current result (none without a query); the data set is
    // browsing them after.
    void loadRows(QSqlQuery* q, PsqlResult* result);
    bool rowPasses(int storage) const;
    void moveTo(int recNo);
    void requireActive() const;
    void requireRow() const;
    QVector<QVariant>& currentValues();
    const QVector<QVariant>& currentValuesConst() const;
    Bookmark newId() { return ++lastId_; }
    void insertRowAt(int viewPos, int storage);
    void orderRowsBy(int field);
    const QVector<QVariant>& blankRow();
    void beginReset();
    void endReset();
    bool notifying() const { return controlsOff_ == 0; }
    QString positionText() const;

    QSqlDatabase db_;
    QString sql_;
    QVariantList sqlValues_;
    QString rowOrderField_;
    QString updateTable_;
    QStringList keyFields_;

    QVector<FieldDef> fields_;
    QHash<QString, int> fieldByLowerName_;
    mutable QHash<QString, int> fieldBySpelling_;   // the answers of fieldIndex, by the name as asked
    // The names fieldIndex was asked for last, with their answers, compared as they are
    // before any hashing: a step asks by the same few names for every row.
    struct AskedName {
        QString name;
        int index = -1;
    };
    struct AskedBytes {
        QByteArray name;
        int index = -1;
    };
    mutable std::array<AskedName, 8> askedNames_;
    mutable std::array<AskedBytes, 8> askedBytes_;
    mutable int askedNext_ = 0;
    mutable int askedBytesNext_ = 0;
    void forgetFieldLookups() const;
    QVector<Row> rows_;           // in reading order (sorting only reorders the view)
    QVector<Row> deleted_;        // rows read from the database and deleted since
    QVector<int> view_;           // storage indexes the filter shows, in shown order
    int cur_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    State state_ = State::Inactive;
    QVector<QVariant> buffer_;    // edit buffer of the current row
    int insertedStorage_ = -1;    // the row being inserted (already in rows_)
    bool modified_ = false;
    Bookmark lastId_ = 0;
    QVector<QVariant> blankRow_;   // one null per field, shared (see blankRow)

    QString filterText_;
    std::shared_ptr<FilterNode> filterTree_;
    bool filtered_ = false;
    std::function<bool(const DataSet&, int)> filterFn_;
    QString sortText_;
    QVector<QPair<int, bool>> sortKeys_;   // field, descending

    int fieldHold_ = 0;
    int controlsOff_ = 0;
    bool resetPending_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DataSet::LocateOptions)

// Holds a data set's field-change signals for the length of a scope.
class FieldSignalHold {
public:
    explicit FieldSignalHold(DataSet& ds) : ds_(ds) { ds_.holdFieldSignals(); }
    ~FieldSignalHold() { ds_.releaseFieldSignals(); }
    FieldSignalHold(const FieldSignalHold&) = delete;
    FieldSignalHold& operator=(const FieldSignalHold&) = delete;

private:
    DataSet& ds_;
};

// Disables a data set's controls for the length of a scope.
class ControlsDisabled {
public:
    explicit ControlsDisabled(DataSet& ds) : ds_(ds) { ds_.disableControls(); }
    ~ControlsDisabled() { ds_.enableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    DataSet& ds_;
};

// Writes every pending change of data sets (inserts, updates by key, deletes by key)
// to their tables with bound values. Inserted and updated rows take back what the
// server gave them (identity keys, defaults of fields left null, computed columns).
// An update writes only the columns that changed, and only where the key and those
// columns still hold what was read; a delete needs the key as read. A row another
// session changed in those columns, or deleted, after it was read stops the batch
// with "记录已被其他用户修改或删除" (a change to a column this row does not write is
// kept, and does not stop it). write() runs in a transaction of its own;
// writePending() runs in the caller's transaction and markWritten() must follow the
// caller's commit. Rows are marked written only after the commit: when anything
// fails, nothing is marked and the transaction rolls back.
class BatchWriter {
public:
    explicit BatchWriter(QSqlDatabase db);
    // Table and key default to the data set's updateTable() and keyFields(); without
    // key fields the table's primary key is used.
    void add(DataSet& ds, const QString& table = {}, const QStringList& keyFields = {});
    void writePending();
    void markWritten();
    // add + writePending + commit + markWritten for one data set.
    static void write(QSqlDatabase db, DataSet& ds, const QString& table = {}, const QStringList& keyFields = {});

private:
    struct Target {
        DataSet* ds = nullptr;
        QString table;
        QStringList keys;
        QVector<Bookmark> written;
        QVector<Bookmark> deletedWritten;
        DataSet::RowValues serverValues;
    };
    void writeOne(Target& t);
    QSqlDatabase db_;
    QVector<Target> targets_;
    bool pendingDone_ = false;
};

// True when the engine set the process's heap as the program started: blocks below
// 32 MB come from the heap, and up to 64 MB of freed heap is kept for the next large
// data set instead of going back to the kernel at once (glibc only; an operator's own
// MALLOC_* or GLIBC_TUNABLES setting is left in force and answers false).
bool ProcessHeapSet();

// Kind of a QtSql field from its PostgreSQL type (numeric is Decimal).
FieldKind FieldKindOf(int postgresTypeOid, QMetaType fallback);
// The field's value as it should be bound to a statement (Decimal as text).
QVariant SqlValue(const QVariant& v);

#pragma once
// What the report engine and the exporters read: a table of rows with named fields.
// Field names are matched without regard to case.
#include <QHash>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class QAbstractItemModel;
class QSqlQuery;
class PsqlResult;

namespace report {

// What a field holds, as its source declares it. Exports type a whole column by it
// (a numeric field is numbers in every row, a code field texts even when all digits);
// Unknown leaves the decision to the column's values.
enum class FieldType { Unknown, Number, Text, Date, DateTime };
FieldType FieldTypeOfMetaType(int typeId);

// A cell as the server sent it: its text (UTF-8, valid until the source moves on; null
// for SQL null) and the server's type of its column (23 integer, 1700 numeric...).
struct ServerText {
    const char* text = nullptr;
    int length = 0;
    unsigned type = 0;
};

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;
    virtual FieldType fieldType(int field) const { Q_UNUSED(field); return FieldType::Unknown; }
    // True when rows can only be read once, in order (value() of an earlier row is gone).
    virtual bool forwardOnly() const { return false; }
    // True when the field's values are hidden from the operator ("******" on screen):
    // a printout shows them so too.
    virtual bool fieldMasked(int field) const { Q_UNUSED(field); return false; }
    // The cell as the server's text, where the source reads the server's result itself
    // and its value() is that text as the driver converts it, nothing more; false
    // otherwise (then ask value()). Asked in the same row order as value().
    virtual bool serverText(int row, int field, ServerText& cell) const
    {
        Q_UNUSED(row); Q_UNUSED(field); Q_UNUSED(cell);
        return false;
    }

    // The cell as the operator reads it, where the source shows a value otherwise than
    // as it is (a grid's choices in the operator's language, its number and date
    // formats); false where it shows the value itself. Asked after value() of the same
    // cell. Exports write this text, typed as the field is.
    virtual bool shownText(int row, int field, QString& text) const
    {
        Q_UNUSED(row); Q_UNUSED(field); Q_UNUSED(text);
        return false;
    }

    // Index of a field, -1 when the source has none of that name.
    int fieldIndex(const QString& name) const;
    QVariant value(int row, const QString& field) const;

private:
    mutable QHash<QString, int> index_;
    mutable bool indexed_ = false;
};

// Rows held in memory; also the copy of a forward-only query.
class MemoryRowSource : public RowSource {
public:
    MemoryRowSource() = default;
    explicit MemoryRowSource(QStringList fields) : fields_(std::move(fields)) {}
    QStringList fieldNames() const override { return fields_; }
    int rowCount() const override { return int(rows_.size()); }
    QVariant value(int row, int field) const override;
    FieldType fieldType(int field) const override { return types_.value(field, FieldType::Unknown); }
    void setFields(const QStringList& fields) { fields_ = fields; }
    void setFieldTypes(const QVector<FieldType>& types) { types_ = types; }
    void appendRow(const QVariantList& row) { rows_.append(row); }
    void reserve(int n) { rows_.reserve(n); }

private:
    QStringList fields_;
    QVector<FieldType> types_;
    QVector<QVariantList> rows_;
};

// The result of an executed query. A query that can seek is read where it stands;
// a forward-only one (the usual case on PostgreSQL) is copied once.
class SqlQueryRowSource : public RowSource {
public:
    explicit SqlQueryRowSource(QSqlQuery& query);
    QStringList fieldNames() const override { return rows_.fieldNames(); }
    int rowCount() const override { return rows_.rowCount(); }
    QVariant value(int row, int field) const override { return rows_.value(row, field); }
    FieldType fieldType(int field) const override { return rows_.fieldType(field); }   // the driver's column types

private:
    MemoryRowSource rows_;
};

// Any table model: a column is a field named by its horizontal header (the role
// given, display role by default), a value is the cell's edit role.
class ItemModelRowSource : public RowSource {
public:
    explicit ItemModelRowSource(const QAbstractItemModel* model, int headerRole = Qt::DisplayRole,
                                int valueRole = Qt::EditRole);
    QStringList fieldNames() const override;
    int rowCount() const override;
    QVariant value(int row, int field) const override;

private:
    const QAbstractItemModel* model_;
    int headerRole_;
    int valueRole_;
};

// The rows of a statement read once, in its order, on a connection of its own: the
// driver reads a forward-only result row by row, so a million rows pass through one at
// a time and memory stays flat. The count and the rows come from one snapshot.
// value() is asked in row order: any field of the current row or of a later row.
// The sums of sumFields (columns as the statement names them) come from the same
// snapshot, so that a printed total adds up the rows printed above it.
// countedSql, where given, is the same rows without their order (the same values bind
// to it): they are counted and summed from it, without sorting them for nothing.
// Throws DbError when the statement cannot be run.
class StatementRowSource : public RowSource {
public:
    // A field whose widest values are read with the count (see widest()).
    struct Widest {
        QString field;
        // A number printed to at most this many places; -1 for any other field.
        int places = -1;
    };
    StatementRowSource(const QSqlDatabase& like, const QString& sql, const QVariantList& values = {},
                       const QStringList& sumFields = {}, const QString& countedSql = {},
                       const QList<Widest>& widestFields = {});
    ~StatementRowSource() override;
    StatementRowSource(const StatementRowSource&) = delete;
    StatementRowSource& operator=(const StatementRowSource&) = delete;

    QStringList fieldNames() const override { return fields_; }
    int rowCount() const override { return rows_; }
    QVariant value(int row, int field) const override;
    FieldType fieldType(int field) const override { return types_.value(field, FieldType::Text); }
    bool forwardOnly() const override { return true; }
    bool serverText(int row, int field, ServerText& cell) const override;
    // The exact sum of a field named in sumFields over all rows (null without rows).
    QVariant total(const QString& field) const { return totals_.value(field.toLower()); }
    // The values of a field named in widestFields among which its widest printed one is,
    // as the server writes them as text: of a text, the longest in characters and the
    // longest with a Chinese character counted twice (about as wide as it prints beside a
    // letter); of a number, the greatest, the least and the one of most digits at the
    // places it prints to. Empty without rows.
    QStringList widest(const QString& field) const { return widest_.value(field.toLower()); }

private:
    bool advanceTo(int row) const;
    bool convertCurrent() const;

    QString name_;
    QStringList fields_;
    QVector<FieldType> types_;
    QVector<bool> exact_;   // numeric columns: values handed over as exact decimals
    int rows_ = 0;
    QHash<QString, QVariant> totals_;
    QHash<QString, QStringList> widest_;
    mutable std::unique_ptr<QSqlQuery> query_;
    mutable int at_ = -1;
    // The current row's values, converted when value() first asks for one of them.
    mutable QVariantList current_;
    mutable bool converted_ = false;
    // The driver's own result, read where a writer takes the server's texts.
    mutable std::unique_ptr<PsqlResult> raw_;
    mutable int rawAt_ = -1;
};

// Rows of another source in another order (a sorted view).
class ReorderedRowSource : public RowSource {
public:
    ReorderedRowSource(const RowSource* base, QVector<int> order) : base_(base), order_(std::move(order)) {}
    QStringList fieldNames() const override { return base_->fieldNames(); }
    int rowCount() const override { return int(order_.size()); }
    QVariant value(int row, int field) const override { return base_->value(order_.at(row), field); }
    FieldType fieldType(int field) const override { return base_->fieldType(field); }
    bool fieldMasked(int field) const override { return base_->fieldMasked(field); }

private:
    const RowSource* base_;
    QVector<int> order_;
};

// Row order for a sort text such as "GoodsCode DESC, SerialNo" (ASC by default);
// unknown fields are passed over. Numbers compare as numbers, texts as texts. A
// forward-only source keeps its own order (its statement orders it).
QVector<int> SortedRowOrder(const RowSource& source, const QString& sortText);

} // namespace report

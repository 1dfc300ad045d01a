/*
 * Gives rows from different origins one shape, a table read by row and field number. Rows in
 * memory and executed queries are held as copies, and an item model is read live. A streamed
 * statement does its heavy work in the constructor, where one transaction counts and sums the rows
 * and then opens them. From there value() and serverText() push the same cursor forward, so a
 * reader must go down the rows in order. SortedRowOrder() returns row numbers and moves no data.
 */
#include "RowSource.h"

#include "Decimal.h"
#include "DbError.h"
#include "PsqlResult.h"
#include "SqlUtil.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

#include <QSqlError>

#include <algorithm>
#include <atomic>
#include <numeric>

namespace report {

// Decimal is tested in the default branch because its type id is registered at run time and cannot
// be a case label.
FieldType FieldTypeOfMetaType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Bool:
        return FieldType::Number;
    case QMetaType::QString: case QMetaType::QChar: case QMetaType::QByteArray: case QMetaType::QTime:
        return FieldType::Text;
    case QMetaType::QDate:
        return FieldType::Date;
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    default:
        return typeId == QMetaType::fromType<Decimal>().id() ? FieldType::Number : FieldType::Unknown;
    }
}

// Builds the lower-case index on the first call and keeps it, so the field names must be settled
// before the first lookup.
int RowSource::fieldIndex(const QString& name) const
{
    if (!indexed_) {
        const QStringList names = fieldNames();
        // QHash::insert replaces an equal key, so going backwards leaves the lowest number: for A,
        // b, a the key a is first 2, then 0.
        for (int i = names.size() - 1; i >= 0; --i)   // the first of equal names wins
            index_.insert(names.at(i).toLower(), i);
        indexed_ = true;
    }
    return index_.value(name.toLower(), -1);
}

QVariant RowSource::value(int row, const QString& field) const
{
    const int f = fieldIndex(field);
    return f < 0 ? QVariant() : value(row, f);
}

QVariant MemoryRowSource::value(int row, int field) const
{
    if (row < 0 || row >= rows_.size()) return {};
    const QVariantList& r = rows_.at(row);
    return field >= 0 && field < r.size() ? r.at(field) : QVariant();
}

// Copies the rows whether or not the query can seek, so the source does not need the query
// afterwards. A forward-only query is read from where it stands: rows already fetched from it are
// not in the copy.
SqlQueryRowSource::SqlQueryRowSource(QSqlQuery& query)
{
    const QSqlRecord rec = query.record();
    QStringList fields;
    QVector<FieldType> types;
    for (int i = 0; i < rec.count(); ++i) {
        fields << rec.fieldName(i);
        // The driver types a numeric column as a double even when, for exactness, it
        // hands the values over as texts.
        types << FieldTypeOfMetaType(rec.field(i).metaType().id());
    }
    rows_.setFields(fields);
    rows_.setFieldTypes(types);
    if (!query.isForwardOnly()) query.seek(QSql::BeforeFirstRow);
    while (query.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i) row << query.value(i);
        rows_.appendRow(row);
    }
}

namespace {

// Column types by the server's type of each column (its oid).
FieldType FieldTypeOfColumn(const QSqlField& field)
{
    switch (field.typeID()) {
    case 20: case 21: case 23: case 700: case 701: case 1700: case 16:
        return FieldType::Number;
    case 1082:
        return FieldType::Date;
    case 1114: case 1184:
        return FieldType::DateTime;
    default: {
        // A type not listed goes by the driver's own type, and what is still Unknown then becomes
        // Text.
        const FieldType t = FieldTypeOfMetaType(field.metaType().id());
        return t == FieldType::Unknown ? FieldType::Text : t;
    }
    }
}

} // namespace

StatementRowSource::StatementRowSource(const QSqlDatabase& like, const QString& sql, const QVariantList& values,
                                       const QStringList& sumFields, const QString& countedSql,
                                       const QList<Widest>& widestFields)
{
    // Bound through the driver, which writes values into the statement's text: a NUL
    // would end it early. Refused before any connection is made.
    RefuseNul(values);
    static std::atomic<int> counter{0};
    name_ = QStringLiteral("brimtek_stream_%1").arg(++counter);
    QSqlDatabase db = QSqlDatabase::cloneDatabase(like, name_);
    // Makes the driver hand numeric values over as strings, which Decimal can read without passing
    // through double. Set before the queries below are created.
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A constructor that throws gets no destructor call, so the connection is taken down here. The
    // handle is emptied before removeDatabase(), which warns while a handle is still in use.
    auto fail = [&](const QSqlError& e) {
        query_.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        name_.clear();
        throw DbError(e);
    };
    if (!db.open())
        fail(db.lastError());
    // The statement is put inside brackets for the count, where a closing semicolon would be a
    // syntax error: "select 1;;" becomes "select 1".
    const auto bare = [](const QString& statement) {
        QString text = statement.trimmed();
        while (text.endsWith(QLatin1Char(';')))
            text.chop(1);
        return text;
    };
    const QString text = bare(sql);
    const QString counted = countedSql.trimmed().isEmpty() ? text : bare(countedSql);
    // One snapshot for the count and the rows, so that the file holds as many rows as
    // its count says even while others write.
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("start transaction isolation level repeatable read read only")))
        fail(begin.lastError());
    query_ = std::make_unique<QSqlQuery>(db);
    QSqlQuery& q = *query_;
    q.setForwardOnly(true);
    // The count's single row holds the count at column 0, then the sums in the order of sumFields,
    // then two or three columns per widest field. The reading loops below rely on this order.
    QString count = QStringLiteral("select count(*)");
    for (const QString& f : sumFields)
        count += QStringLiteral(", sum(") + QuoteIdent(f) + QLatin1Char(')');
    // The widest values of a field in the same pass, each found by max over a measure
    // written before the value.
    QList<int> candidates;   // per field, how many columns of the count's row
    for (const Widest& w : widestFields) {
        const QString f = QuoteIdent(w.field);
        // Padded to ten digits, measures sort as text just as they do as numbers: 0000000009
        // before 0000000012. The value follows its measure, so max() brings the value back too.
        const QString longest = QStringLiteral(", max(lpad((%1)::text, 10, '0') || %2::text)");
        if (w.places >= 0) {
            // Measured after rounding and without trailing zeros: 1234.50 at 2 places counts as
            // 1234.5, six characters. The greatest and the least follow with no measure in front.
            count += longest.arg(QStringLiteral("length(trim_scale(round(%1::numeric, %2))::text)").arg(f).arg(w.places), f)
                     + QStringLiteral(", max(%1)::text, min(%1)::text").arg(f);
            candidates << 3;
        } else {
            // The second measure counts a character of three UTF-8 bytes twice: 中文a has 3
            // characters in 7 bytes, so 3 + (7 - 3) / 2 = 5.
            count += longest.arg(QStringLiteral("char_length(%1::text)").arg(f), f)
                     + longest.arg(QStringLiteral("char_length(%1::text) + (octet_length(%1::text) - char_length(%1::text)) / 2").arg(f), f);
            candidates << 2;
        }
    }
    // The line break keeps a "--" comment at the end of the statement from swallowing the closing
    // bracket.
    if (!q.prepare(count + QStringLiteral(" from (") + counted + QStringLiteral("\n) as counted_rows")))
        fail(q.lastError());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next())
        fail(q.lastError());
    rows_ = int(q.value(0).toLongLong());
    // A sum over no rows is null and stays an invalid QVariant; it does not become zero.
    for (int i = 0; i < sumFields.size(); ++i) {
        const QVariant v = q.value(i + 1);
        totals_.insert(sumFields.at(i).toLower(), v.isNull() ? QVariant() : Decimal::fromVariant(v).toVariant());
    }
    // The column number runs on across the fields: after two sums the first widest field starts at
    // 3, and if it is a number the next one starts at 6.
    for (int i = 0, at = 1 + int(sumFields.size()); i < widestFields.size(); ++i) {
        const Widest& w = widestFields.at(i);
        QStringList values;
        for (int k = 0; k < candidates.at(i); ++k, ++at) {
            const QVariant v = q.value(at);
            if (v.isNull()) continue;
            // The measured ones carry their measure before them.
            const QString text = w.places < 0 || k == 0 ? v.toString().mid(10) : v.toString();
            if (!values.contains(text)) values << text;
        }
        widest_.insert(w.field.toLower(), values);
    }
    // Releases the count's result before the same query object takes the row statement. The values
    // are then bound afresh for it.
    q.finish();
    if (!q.prepare(text))
        fail(q.lastError());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError());
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        fields_ << rec.fieldName(i);
        types_ << FieldTypeOfColumn(rec.field(i));
        exact_ << (rec.field(i).typeID() == 1700);
    }
}

// The query goes before its connection, and the handle sits in its own block so that it is gone
// when removeDatabase() runs.
StatementRowSource::~StatementRowSource()
{
    if (name_.isEmpty())
        return;
    query_.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();   // the read-only transaction ends with the connection
    }
    QSqlDatabase::removeDatabase(name_);
}

// Steps the cursor down to the row. From the start, where at_ is -1, row 2 takes three calls of
// next(), and rows 0 and 1 pass unconverted. An earlier row gives false.
bool StatementRowSource::advanceTo(int row) const
{
    if (row < at_ || !query_)
        return row == at_;
    while (at_ < row) {
        // If the rows end early, query and raw result are dropped together, and converted_ is set
        // over an empty list so that later reads find nothing, even for row at_.
        if (!query_->next()) {
            query_.reset();
            raw_.reset();
            current_.clear();
            converted_ = true;
            return false;
        }
        ++at_;
    }
    current_.clear();
    converted_ = false;
    return true;
}

// The current row as values, once: a writer that takes the server's texts never asks.
bool StatementRowSource::convertCurrent() const
{
    if (converted_)
        return true;
    if (!query_)
        return false;
    for (int i = 0; i < fields_.size(); ++i) {
        const QVariant v = query_->value(i);
        current_ << (exact_.at(i) && !v.isNull() ? Decimal::fromVariant(v).toVariant() : v);
    }
    converted_ = true;
    return true;
}

// The first field asked of a row moves the cursor and converts the whole row; its other fields
// then come from current_.
QVariant StatementRowSource::value(int row, int field) const
{
    if (row < 0 || row >= rows_ || field < 0 || field >= fields_.size())
        return {};
    if (row != at_ && !advanceTo(row))
        return {};
    convertCurrent();
    return current_.value(field);
}

bool StatementRowSource::serverText(int row, int field, ServerText& cell) const
{
    if (row < 0 || row >= rows_ || field < 0 || field >= fields_.size())
        return false;
    if (row != at_ && !advanceTo(row))
        return false;
    if (!query_)
        return false;
    if (!raw_)
        raw_ = std::make_unique<PsqlResult>(*query_);
    // Kept apart from at_ because value() may have moved the cursor meanwhile. Once the raw result
    // is lined up, the row's other fields need no further seek.
    if (rawAt_ != at_) {
        if (!raw_->ok() || !raw_->seek(*query_))
            return false;
        rawAt_ = at_;
    }
    cell.type = raw_->type(field);
    cell.text = raw_->isNull(field) ? nullptr : raw_->text(field);
    cell.length = cell.text ? raw_->length(field) : 0;
    return true;
}

// Keeps the bare pointer and reads the model on each call, so the model must outlive this source.
ItemModelRowSource::ItemModelRowSource(const QAbstractItemModel* model, int headerRole, int valueRole)
    : model_(model), headerRole_(headerRole), valueRole_(valueRole)
{
}

QStringList ItemModelRowSource::fieldNames() const
{
    QStringList names;
    for (int c = 0; c < model_->columnCount(); ++c)
        names << model_->headerData(c, Qt::Horizontal, headerRole_).toString();
    return names;
}

int ItemModelRowSource::rowCount() const
{
    return model_->rowCount();
}

QVariant ItemModelRowSource::value(int row, int field) const
{
    return model_->index(row, field).data(valueRole_);
}

namespace {

// Negative, zero or positive, as a comes before, with or after b. Nulls equal each other and come
// before any value.
int CompareForSort(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull() ? 0 : a.isNull() ? -1 : 1;
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), db = b.toDouble(&okB);
    // Texts that both read as numbers are compared as numbers too, so "9" comes before "10".
    if (okA && okB && a.typeId() != QMetaType::QDate && a.typeId() != QMetaType::QDateTime)
        return da < db ? -1 : da > db ? 1 : 0;
    if (a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime) {
        const QDateTime ta = a.toDateTime(), tb = b.toDateTime();
        return ta < tb ? -1 : ta > tb ? 1 : 0;
    }
    return QString::localeAwareCompare(a.toString(), b.toString());
}

} // namespace

// Element i of the result is the source row to show at place i, the form ReorderedRowSource takes.
// A field holding B, A, B gives 1, 0, 2.
QVector<int> SortedRowOrder(const RowSource& source, const QString& sortText)
{
    struct Key { int field; bool desc; };
    QList<Key> keys;
    for (const QString& part : sortText.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.isEmpty()) continue;
        const int f = source.fieldIndex(words.first());
        if (f < 0) continue;
        const bool desc = words.size() > 1 && words.at(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
        keys.append({f, desc});
    }
    QVector<int> order(source.rowCount());
    std::iota(order.begin(), order.end(), 0);
    // Rows read once, forward, come in the order their statement gave them.
    if (keys.isEmpty() || source.forwardOnly()) return order;
    // The first key that differs decides. DESC turns the test round and not the finished list, so
    // equal rows keep the source's order: B, A, B gives 0, 2, 1, and nulls come last.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        for (const Key& k : keys) {
            const int c = CompareForSort(source.value(x, k.field), source.value(y, k.field));
            if (c != 0) return k.desc ? c > 0 : c < 0;
        }
        return false;
    });
    return order;
}

} // namespace report

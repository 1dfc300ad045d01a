/*
 * Reads module metadata, builds and runs SQL for the rows of a data set, and answers short
 * lookups. Table and column names that reach SQL from a caller are first matched against the
 * PostgreSQL catalogue and quoted in the catalogue's spelling, while values are bound. The readers
 * of XTSqlData and XTSqlField turn a DbError into a MetaFailure; the other routines let it through
 * to the caller. BuildInsertSQL and ExecForEachRecord work as a pair: the first writes ":name"
 * parameters, the second turns them into positions and fills them from each row.
 */
#include "ModuleMeta.h"

#include "SqlUtil.h"

#include <QSqlField>
#include <QSqlRecord>

namespace {

// The refusal for a table or column the catalogue does not hold.
DbError Missing(const QString& name, const QString& state)
{
    // Callers pass 42P01 for a table and 42703 for a column, PostgreSQL's own codes for an
    // undefined table and an undefined column, so this refusal carries the same state as one
    // raised by the server.
    return DbError(QStringLiteral("【") + name + QStringLiteral("】") + QStringLiteral("不存在"), state,
                   DbFailure::Syntax);
}

// One column as the catalogue describes it. The name keeps its stored spelling so that it can be
// quoted, text decides whether a comparison ignores case, and generated keeps the column out of
// inserts.
struct ColumnInfo {
    QString name;
    bool text = false;
    bool generated = false;
};

// Columns of a table in the table's order; the table must exist.
QVector<ColumnInfo> CatalogColumns(const QSqlDatabase& db, const QString& table)
{
    // The query below compares relname exactly, so the caller's spelling has to be replaced by the
    // catalogue's first.
    const QString real = CatalogTableName(db, table);
    if (real.isEmpty())
        throw Missing(table, QStringLiteral("42P01"));
    // Category S takes in the string types. Identity 'a' means the server always generates the
    // value; an identity that generates only by default is not flagged and may be inserted. System
    // columns have numbers below 1, and dropped columns keep a row in pg_attribute, so both are
    // filtered out.
    QSqlQuery q = ExecQuery(db,
        QStringLiteral("select a.attname, t.typcategory = 'S', a.attgenerated <> '' or a.attidentity = 'a' "
                       "from pg_attribute a join pg_class c on c.oid = a.attrelid "
                       "join pg_namespace n on n.oid = c.relnamespace join pg_type t on t.oid = a.atttypid "
                       "where n.nspname = current_schema() and c.relname = ? and a.attnum > 0 and not a.attisdropped "
                       "order by a.attnum"),
        {real});
    QVector<ColumnInfo> cols;
    while (q.next())
        cols.push_back({q.value(0).toString(), q.value(1).toBool(), q.value(2).toBool()});
    return cols;
}

// Finds a column by its trimmed name without regard to case and returns it as the catalogue spells
// it. Should two columns differ only in case, the first in table order wins. The catalogue is read
// again on each call.
ColumnInfo RequireColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    for (const ColumnInfo& c : CatalogColumns(db, table))
        if (c.name.compare(column.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    throw Missing(column, QStringLiteral("42703"));
}

// "col = ?" for other types, "lower(col) = lower(?)" for text columns.
QString MatchCondition(const ColumnInfo& c)
{
    // Only text columns are lowered, because PostgreSQL has no lower() for numbers or dates and
    // would refuse the statement.
    return c.text ? QStringLiteral("lower(") + QuoteIdent(c.name) + QStringLiteral(") = lower(?)")
                  : QuoteIdent(c.name) + QStringLiteral(" = ?");
}

bool HasRow(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    return ExecQuery(db, sql, values).next();
}

} // namespace

QString ValueText(const QVariant& v, int oid)
{
    // Null and invalid values become an empty text, so a caller cannot tell them from a stored
    // empty text.
    if (!v.isValid() || v.isNull())
        return {};
    if (IsDecimalVariant(v))
        return v.value<Decimal>().toNormalizedString();
    // 1700 is PostgreSQL's type number for numeric. Such a value may arrive as something other
    // than a Decimal, so it is parsed to drop trailing zeros: 12.500 gives 12.5. Text that does
    // not parse is returned as it came. With the default oid of 0 this step is skipped.
    if (oid == 1700) {
        bool ok = false;
        const Decimal d = Decimal::fromString(v.toString(), &ok);
        return ok ? d.toNormalizedString() : v.toString();
    }
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

QString QuotedColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    return QuoteIdent(RequireColumn(db, table, column).name);
}

QPair<QString, QString> QuotedTableAndColumn(const QSqlDatabase& db, const QString& table, const QString& column)
{
    // Kept for the session: a list window asks it every time it opens, and the names
    // change only with text that changes columns, which forgets what was kept.
    const QString memo = QStringLiteral("quoted table and column\n") + table + QLatin1Char('\n') + column.trimmed();
    // The any_cast must name exactly the type handed to KeepSessionMemo below, otherwise it
    // throws. The leading words of the key keep this entry apart from other memos of the session.
    if (const std::any kept = SessionMemo(db, memo); kept.has_value())
        return std::any_cast<QPair<QString, QString>>(kept);
    // No row means the table is absent; a row whose second value is null means the table is there
    // but the column is not. That is how one statement yields two different refusals. When table
    // names differ only in case, the exact spelling sorts first.
    const QVariantList row = RowQuery(db,
        QStringLiteral("select c.relname, (select a.attname from pg_attribute a where a.attrelid = c.oid "
                       "and a.attnum > 0 and not a.attisdropped and lower(a.attname) = lower(?) "
                       "order by a.attnum limit 1) "
                       "from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                       "where n.nspname = current_schema() and c.relkind in ('r','p','v','m','f') "
                       "and lower(c.relname) = lower(?) order by (c.relname = ?) desc limit 1"),
        {column.trimmed(), table, table});
    if (row.isEmpty() || row.at(0).toString().isEmpty())
        throw Missing(table, QStringLiteral("42P01"));
    if (row.at(1).isNull() || row.at(1).toString().isEmpty())
        throw Missing(column, QStringLiteral("42703"));
    const QPair<QString, QString> quoted{QuoteIdent(row.at(0).toString()), QuoteIdent(row.at(1).toString())};
    // Reached only when both names were found. A refusal is not kept, so a table or column created
    // later is found on the next call.
    KeepSessionMemo(db, memo, quoted);
    return quoted;
}

// ---------------------------------------------------------------- module metadata

MetaFailure GetModuleSQL(const QSqlDatabase& db, const QString& dataNo, QString& sql)
{
    try {
        QSqlQuery q = ExecQuery(db, QStringLiteral("select DataSql from XTSqlData where lower(DataNo) = lower(?)"),
                                {dataNo});
        if (!q.next())
            return MetaFailure::NoSql;
        sql = q.value(0).toString();
        return MetaFailure::None;
    } catch (const DbError&) {
        // sql is assigned only after a row was read, so it still holds the caller's value here.
        return MetaFailure::BrokenSql;
    }
}

MetaFailure OpenModuleFields(const QSqlDatabase& db, const QString& dataNo, DataSet& ds)
{
    try {
        ds.close();
        ds.open(db, QStringLiteral("select * from XTSqlField where lower(DataNo) = lower(?) order by SerialNo"),
                {dataNo});
        ds.setUpdateTable(QStringLiteral("XTSqlField"));
        ds.setKeyFields({QStringLiteral("FieldID")});
    } catch (const DbError&) {
        return MetaFailure::BrokenSql;
    }
    // Without rows the data set stays open and empty, although the result is NoSql.
    // GetModuleKeyField relies on this difference between empty and not open.
    return ds.isEmpty() ? MetaFailure::NoSql : MetaFailure::None;
}

MetaFailure GetModuleKeyField(const QSqlDatabase& db, const QString& dataNo, QString& keyField)
{
    keyField.clear();
    DataSet fields;
    const MetaFailure opened = OpenModuleFields(db, dataNo, fields);
    // Not active means the rows could not be read. An open but empty set passes the loop untouched
    // and its NoSql is returned at the end; with several flagged rows the first by SerialNo wins.
    if (!fields.isActive())
        return opened;
    for (fields.first(); !fields.eof(); fields.next()) {
        if (fields.fieldByName(QStringLiteral("KeyFlag")).asInteger() == 1) {
            keyField = fields.fieldByName(QStringLiteral("SqFieldName")).asString();
            return MetaFailure::None;
        }
    }
    return opened == MetaFailure::None ? MetaFailure::NoKeyField : opened;
}

void GetModuleName(const QSqlDatabase& db, const QString& moduleNo, QString& name)
{
    // Cleared before the query, so no old name survives when the module is absent. There is no
    // catch here: unlike the metadata readers above, a failed query raises DbError.
    name.clear();
    QSqlQuery q = ExecQuery(db,
        QStringLiteral("select ModuleName from XTModule where coalesce(IsMain, 0) = 1 and lower(ModuleNo) = lower(?)"),
        {moduleNo});
    if (q.next())
        name = q.value(0).toString();
}

// ---------------------------------------------------------------- row by row

void BuildInsertSQL(const QSqlDatabase& db, const QString& table, const DataSet& ds, QString& sql)
{
    const QString quoted = QuotedTable(db, table);
    QStringList names, values;
    for (const ColumnInfo& c : CatalogColumns(db, table)) {
        // For example, with table columns A, B and C, where C is computed, and a data set holding
        // A, C and X, only A is listed.
        if (c.generated || !ds.hasField(c.name))
            continue;
        names << QuoteIdent(c.name);
        // The parameter carries the column's catalogue name, and ExecForEachRecord uses that name
        // to find the field in the data set.
        values << QLatin1Char(':') + c.name;
    }
    // An insert without columns would not be valid SQL, so the caller gets an empty text and must
    // check for it before running the statement.
    if (names.isEmpty()) {
        sql.clear();
        return;
    }
    sql = QStringLiteral("insert into %1(%2) values(%3)").arg(quoted, names.join(QLatin1Char(',')),
                                                            values.join(QLatin1Char(',')));
}

namespace {

// Replaces ":name" parameters by '?' (outside quotes, not "::" casts) and lists the names.
QString PositionalParameters(const QString& sql, QStringList& names)
{
    // For example, "values(:a, ':x', :b::date)" becomes "values(?, ':x', ?::date)" with the names
    // a and b. A name used twice is listed twice, which keeps the list in step with the question
    // marks.
    QString out;
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = int(sql.indexOf(c, i + 1));
            // A quote that is never closed takes the rest of the text with it. A doubled quote, as
            // in 'it''s', is copied as two neighbouring literals, which gives the same text.
            const int stop = end < 0 ? n - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
            continue;
        }
        if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                out += QLatin1String("::");
                ++i;
                continue;
            }
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            // A lone colon or one before a digit, as in the slice a[1:2], is no parameter and is
            // copied as it stands.
            if (j > i + 1 && !sql[i + 1].isDigit()) {
                names << sql.mid(i + 1, j - i - 1);
                out += QLatin1Char('?');
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

void ExecForEachRecord(const QSqlDatabase& db, const QString& sql, DataSet& ds)
{
    QStringList names;
    const QString text = PositionalParameters(sql, names);
    // Positions are looked up once, in the order of the question marks, so that each row only has
    // to bind by index.
    QVector<int> fields;
    for (const QString& name : names)
        fields << ds.requireField(name);
    ApplyOlderSetMode(db);
    QSqlQuery q(db);
    // Prepared once for all rows, and before the test for an empty set, so a statement that cannot
    // be prepared is raised even when there is nothing to run.
    if (!q.prepare(text))
        throw DbError(q.lastError());
    if (ds.isEmpty())
        return;
    for (ds.first(); !ds.eof(); ds.next()) {
        for (int i = 0; i < fields.size(); ++i)
            q.bindValue(i, SqlValue(ds.value(fields[i])));
        // No transaction is opened here. If the third row fails, the first two stay done unless
        // the caller has wrapped the call in a transaction of its own.
        if (!q.exec())
            RaiseQueryError(db, q);
    }
}

// ---------------------------------------------------------------- rights

bool CheckUserPassword(const QSqlDatabase& db, const QString& userCode, const QString& password)
{
    // The stored hash contains its salt, so crypt() with the hash as second argument repeats the
    // original hashing, and the results are equal only for the right password. The user code
    // ignores case, the password does not. A null hash matches nothing.
    return HasRow(db, QStringLiteral("select 1 from JBUser where lower(UserCode) = lower(?) "
                                 "and PassWord = crypt(?, PassWord)"),
                  {userCode, password});
}

// ---------------------------------------------------------------- lookups

bool RecordExists(const QSqlDatabase& db, const QString& table, const QString& field, const QVariant& value)
{
    // An unknown table or column raises DbError; false therefore means only that no row matches.
    const QString t = QuotedTable(db, table);
    const ColumnInfo c = RequireColumn(db, table, field);
    return HasRow(db, QStringLiteral("select 1 from ") + t + QStringLiteral(" where ") + MatchCondition(c)
                      + QStringLiteral(" limit 1"),
                  {SqlValue(value)});
}

void LookupFieldValue(const QSqlDatabase& db, const QString& table, const QString& keyField,
                      const QString& resultField, const QVariant& keyValue, QString& value)
{
    const QString t = QuotedTable(db, table);
    const ColumnInfo k = RequireColumn(db, table, keyField);
    const QString r = QuotedColumn(db, table, resultField);
    // There is no order by, so with several matching rows the value comes from whichever the
    // server returns first. The result is definite only when the key is unique. A missing row and
    // a null field both leave value empty.
    QueryFirstValue(db, QStringLiteral("select ") + r + QStringLiteral(" from ") + t + QStringLiteral(" where ")
                        + MatchCondition(k),
                    value, {SqlValue(keyValue)});
}

void QueryFirstValue(const QSqlDatabase& db, const QString& sql, QString& value, const QVariantList& values)
{
    value.clear();
    QVariantList bound;
    for (const QVariant& v : values)
        bound << SqlValue(v);
    QSqlQuery q = ExecQuery(db, sql, bound);
    // The column's type number goes along so that ValueText recognises numeric columns and trims
    // their trailing zeros.
    if (q.next())
        value = ValueText(q.value(0), q.record().field(0).typeID());
}

bool ColumnExists(const QSqlDatabase& db, const QString& table, const QString& column)
{
    // CatalogColumns raises an error for an unknown table; asking first turns that case into a
    // plain false.
    if (CatalogTableName(db, table).isEmpty())
        return false;
    for (const ColumnInfo& c : CatalogColumns(db, table))
        if (c.name.compare(column.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int MaxFieldValue(const QSqlDatabase& db, const QString& table, const QString& field)
{
    const QString t = QuotedTable(db, table);
    const QString c = QuotedColumn(db, table, field);
    // max() over no rows is null, which becomes 0, so a caller adding 1 starts at 1. On a text
    // column the server would compare as text and place 9 above 10. The result has to fit an int.
    const QVariant v = ScalarQuery(db, QStringLiteral("select max(") + c + QStringLiteral(") from ") + t);
    if (!v.isValid() || v.isNull())
        return 0;
    return int(Decimal::fromVariant(v).toLongLong());
}

void GetPrimaryKeyColumns(const QSqlDatabase& db, const QString& table, QString& columns)
{
    columns.clear();
    const QString real = CatalogTableName(db, table);
    if (real.isEmpty())
        return;
    // unnest with ordinality keeps the order of the key, not of the table: a key on (B, A) gives
    // "B,A". The names are not quoted, so they need quoting before they go into SQL. An unknown
    // table gives an empty text instead of an error.
    QSqlQuery q = ExecQuery(db,
        QStringLiteral("select a.attname from pg_index i join pg_class c on c.oid = i.indrelid "
                       "join pg_namespace n on n.oid = c.relnamespace "
                       "join lateral unnest(i.indkey) with ordinality k(attnum, ord) on true "
                       "join pg_attribute a on a.attrelid = c.oid and a.attnum = k.attnum "
                       "where i.indisprimary and n.nspname = current_schema() and c.relname = ? order by k.ord"),
        {real});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    columns = names.join(QLatin1Char(','));
}

void TableNameFromSQL(const QString& sql, QString& table)
{
    table.clear();
    // "select * from JBUser u" gives "jbuser". The capitals are lost, but QuotedTableAndColumn
    // still finds the table because it ignores case. Without "from", or with nothing after it, the
    // result is empty.
    const QString s = sql.toLower();
    const int at = int(s.indexOf(QLatin1String("from")));
    if (at < 0)
        return;
    QString rest = s.mid(at + 4);
    int start = 0;
    while (start < rest.size() && rest[start].isSpace())
        ++start;
    int end = start;
    while (end < rest.size() && !rest[end].isSpace())
        ++end;
    table = rest.mid(start, end - start).trimmed();
}

void OpenDataSet(const QSqlDatabase& db, DataSet& ds, const QString& sql, const QVariantList& values)
{
    ds.close();
    ds.open(db, sql, values);
}

QDateTime GetServerTime(const QSqlDatabase& db)
{
    // In PostgreSQL localtimestamp is the start of the current transaction, so repeated calls
    // inside one transaction return the same moment.
    return ScalarQuery(db, QStringLiteral("select localtimestamp")).toDateTime();
}

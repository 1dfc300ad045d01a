/*
 * Keeps table rows with their PostgreSQL column types in one SQLite file and tells whether the
 * file still holds what was written. A connection comes from open() or openOrCreate() and serves
 * the other calls until close(). PackageColumns steers the work: ensureTable() fills it along with
 * the real table, and forEachRow() takes column order and value types from it. A writer uses
 * ensureTable() and insertRows(), between begin() and commit() if the work is to land as a whole,
 * and calls writeDigests() last; a reader calls verifyDigests() before it relies on the rows.
 */
#include "UpgradePackage.h"

#include "DbError.h"
#include "Language.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <sqlite3.h>

namespace {

// Both names are also spelled out in prepared statements further down, so a rename has to reach
// those texts too.
const char* const kColumnsTable = "PackageColumns";
const char* const kDigestsTable = "PackageDigests";

QByteArray utf8(const QString& s)
{
    return s.toUtf8();
}

// SQLite identifiers are quoted with double quotes, doubled inside.
QString sqliteIdent(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Finalizes its statement at the end of the scope, also when raise() throws; finalizing a null
// statement does nothing. It must not be copied, as both copies would finalize the same statement.
struct PackageStatement {
    sqlite3_stmt* st = nullptr;
    ~PackageStatement() { sqlite3_finalize(st); }
};

bool isBooleanType(const QString& pgType)
{
    return pgType.compare(QLatin1String("boolean"), Qt::CaseInsensitive) == 0;
}

// Goes by the storage class of the cell, not the declared type, since SQLite may hold any class in
// a column. The PostgreSQL type matters only for integers: a stored 1 comes back as true under
// "boolean" and as the number 1 under "integer". Column index i counts from 0.
QVariant columnValue(sqlite3_stmt* st, int i, const QString& pgType)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qlonglong v = sqlite3_column_int64(st, i);
        return isBooleanType(pgType) ? QVariant(v != 0) : QVariant(v);
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, i);
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        // SQLite gives a null pointer for a zero-length blob; the "" keeps it an empty byte array
        // rather than a null one.
        return QByteArray(p ? p : "", sqlite3_column_bytes(st, i));
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return QString::fromUtf8(p ? p : "", sqlite3_column_bytes(st, i));
    }
    }
}

// The counterpart of columnValue(), but index i counts from 1, as SQLite numbers parameters. A
// type without a case of its own, such as a string or a date, is stored as the text toString()
// gives.
int bindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return sqlite3_bind_null(st, i);
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone when this
        // function returns, before the statement is stepped.
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

// A value as the digest reads it: its storage class and its bytes, length first, so
// that no two different rows give the same bytes.
void addDigestValue(QByteArray& out, sqlite3_stmt* st, int i)
{
    // The class is asked for before any value is fetched, because a fetch that converts the value
    // leaves sqlite3_column_type() undefined.
    const int type = sqlite3_column_type(st, i);
    QByteArray bytes;
    switch (type) {
    case SQLITE_NULL:
        break;
    case SQLITE_INTEGER:
        bytes = QByteArray::number(sqlite3_column_int64(st, i));
        break;
    case SQLITE_FLOAT:
        // 17 significant digits tell any two different doubles apart.
        bytes = QByteArray::number(sqlite3_column_double(st, i), 'g', 17);
        break;
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        bytes = QByteArray(p ? p : "", sqlite3_column_bytes(st, i));
        break;
    }
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        bytes = QByteArray(p ? p : "", sqlite3_column_bytes(st, i));
    }
    }
    // The text "ab" (class 3) gives "32:ab", the integer 12 (class 1) gives "12:12" and a null
    // (class 5) gives "50:". Without the lengths the cells "a", "bc" would read the same as "ab",
    // "c"; with them they are "31:a32:bc" and "32:ab31:c". A change to this form makes the digests
    // in existing packages mismatch.
    out += char('0' + type);
    out += QByteArray::number(bytes.size());
    out += ':';
    out += bytes;
}

} // namespace

UpgradePackage::~UpgradePackage()
{
    close();
}

QStringList UpgradePackage::CatalogueTables()
{
    return {QStringLiteral("XTFCondition"),  QStringLiteral("XTFConditionE"),  QStringLiteral("XTSQLField"),
            QStringLiteral("XTSqlData"),     QStringLiteral("XTModule"),       QStringLiteral("XTGroupRight"),
            QStringLiteral("XTSysRight"),    QStringLiteral("XTModuleGroup"),  QStringLiteral("XTSqlFieldE"),
            QStringLiteral("XTSqlDataE"),    QStringLiteral("XTModuleE"),      QStringLiteral("XTModuleGroupE"),
            QStringLiteral("XTTables"),      QStringLiteral("XTUpgrade"),      QStringLiteral("XTReport")};
}

// Builds on CatalogueTables(), so a table added there is carried as well.
QStringList UpgradePackage::CarriedTables()
{
    return CatalogueTables() + QStringList{QStringLiteral("JBBill"), QStringLiteral("XTSetField")};
}

namespace {

// A file whose pages do not read back is a damaged package, said in the program's
// words: SQLite's own text ("database disk image is malformed") is for no clerk.
bool damagedFile(sqlite3* db)
{
    if (!db)
        return false;
    // The low byte is the primary result code, with extended codes folded into it: 522, a short
    // read, becomes 10, which is SQLITE_IOERR.
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_IOERR || code == SQLITE_FORMAT;
}

} // namespace

// Reads the last error of the connection, so it must be called before any other SQLite call
// replaces that error. "not an error" is SQLite's text for success and is left out, so a failure
// without an SQLite cause shows only what.
void UpgradePackage::raise(const QString& what) const
{
    if (damagedFile(db_))
        throw DbError(QStringLiteral("【") + fileName_ + QStringLiteral("】") + TranslateText(QStringLiteral("升级包已损坏")));
    const QString detail = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    throw DbError(QStringLiteral("【") + fileName_ + QStringLiteral("】") + what
                  + (detail.isEmpty() || detail == QLatin1String("not an error") ? QString() : QStringLiteral("：") + detail));
}

void UpgradePackage::open(const QString& fileName, bool writable)
{
    close();
    fileName_ = QFileInfo(fileName).absoluteFilePath();
    if (!QFileInfo(fileName_).isFile())
        throw DbError(QStringLiteral("【") + fileName_ + QStringLiteral("】") + TranslateText(QStringLiteral("不存在")));
    const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(utf8(fileName_).constData(), &db_, flags, nullptr) != SQLITE_OK) {
        close();
        throw DbError(QStringLiteral("【") + fileName_ + QStringLiteral("】") + TranslateText(QStringLiteral("不是升级文件")));
    }
    // The marks of a package: its application id, a format this program reads, and
    // the table of column types.
    const QString notPackage = TranslateText(QStringLiteral("不是升级文件"));
    int appId = 0, format = 0;
    {
        PackageStatement s;
        if (sqlite3_prepare_v2(db_, "pragma application_id", -1, &s.st, nullptr) != SQLITE_OK
            || sqlite3_step(s.st) != SQLITE_ROW) {
            // No SQLite file at all is no package; a SQLite file whose pages do not read is
            // a damaged one.
            const bool damaged = damagedFile(db_) && (sqlite3_errcode(db_) & 0xff) != SQLITE_NOTADB;
            // The verdict is taken before this, since close() drops the connection that holds the
            // error code.
            close();
            throw DbError(QStringLiteral("【") + fileName_ + QStringLiteral("】")
                          + (damaged ? TranslateText(QStringLiteral("升级包已损坏")) : notPackage));
        }
        appId = sqlite3_column_int(s.st, 0);
    }
    {
        // If this read fails, format stays 0 and is refused below as less than 1.
        PackageStatement s;
        if (sqlite3_prepare_v2(db_, "pragma user_version", -1, &s.st, nullptr) == SQLITE_OK
            && sqlite3_step(s.st) == SQLITE_ROW)
            format = sqlite3_column_int(s.st, 0);
    }
    // The id is tested first, as user_version is free for any SQLite program and says something
    // about the format only in a file that is a package. hasTable() runs only when the id fits.
    if (appId != kApplicationId || !hasTable(QString::fromLatin1(kColumnsTable))) {
        close();
        throw DbError(QStringLiteral("【") + fileName_ + QStringLiteral("】") + notPackage);
    }
    if (format < 1 || format > kFormatVersion) {
        close();
        throw DbError(QStringLiteral("【") + fileName_ + QStringLiteral("】") + notPackage + QStringLiteral("：")
                      + TranslateText(QStringLiteral("格式版本")) + QLatin1Char(' ') + QString::number(format));
    }
}

// An existing file has to pass the checks of open(); a new one gets the marks those checks look
// for: the id, the format number and the table of column types.
void UpgradePackage::openOrCreate(const QString& fileName)
{
    if (QFileInfo::exists(fileName)) {
        open(fileName, true);
        return;
    }
    close();
    fileName_ = QFileInfo(fileName).absoluteFilePath();
    if (sqlite3_open_v2(utf8(fileName_).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK)
        raise(TranslateText(QStringLiteral("无法创建")));
    exec(QStringLiteral("pragma application_id = %1").arg(kApplicationId));
    exec(QStringLiteral("pragma user_version = %1").arg(kFormatVersion));
    exec(QStringLiteral("create table %1 (TableName text not null, Position integer not null, ColumnName text not null, "
                        "DataType text not null, primary key (TableName, Position))")
             .arg(QString::fromLatin1(kColumnsTable)));
}

// May be called repeatedly, as db_ is null afterwards. fileName_ is kept, because open() closes
// first and then names the file in its error.
void UpgradePackage::close()
{
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

void UpgradePackage::exec(const QString& sql) const
{
    char* err = nullptr;
    if (sqlite3_exec(db_, utf8(sql).constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The message belongs to SQLite's allocator: it is copied before sqlite3_free(), and both
        // come before the throw.
        const QString detail = QString::fromUtf8(err ? err : "");
        sqlite3_free(err);
        throw DbError(QStringLiteral("【") + fileName_ + QStringLiteral("】") + detail);
    }
}

// Outside begin() and commit() SQLite commits each statement by itself, so a failure halfway would
// leave the earlier statements in the file.
void UpgradePackage::begin()
{
    exec(QStringLiteral("begin"));
}

void UpgradePackage::commit()
{
    exec(QStringLiteral("commit"));
}

// Does nothing without a connection or an open transaction, so an error path can call it freely.
// SQLite ends the transaction by itself after some errors, and autocommit is then on again.
void UpgradePackage::rollback()
{
    if (db_ && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
}

// The names come from PackageColumns and not from sqlite_master, so the digest table, which
// ensureTable() does not make, stays out of its own digests.
QStringList UpgradePackage::tables() const
{
    QStringList out;
    PackageStatement s;
    if (sqlite3_prepare_v2(db_, "select distinct TableName from PackageColumns order by TableName", -1, &s.st, nullptr)
        != SQLITE_OK)
        raise(QString());
    while (sqlite3_step(s.st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0)));
    return out;
}

// Finds a table without regard to ASCII case and returns the spelling in the file, which callers
// quote into their SQL. An empty result means the table is absent; a failed read throws instead,
// so the two are not confused.
QString UpgradePackage::catalogueName(const QString& table) const
{
    PackageStatement s;
    if (sqlite3_prepare_v2(db_, "select name from sqlite_master where type = 'table' and lower(name) = lower(?1)", -1,
                           &s.st, nullptr)
        != SQLITE_OK)
        raise(QString());
    const QByteArray t = utf8(table);
    sqlite3_bind_text(s.st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(s.st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        raise(QString());
    if (rc != SQLITE_ROW)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0)));
}

bool UpgradePackage::hasTable(const QString& table) const
{
    return !catalogueName(table).isEmpty();
}

// The order by Position is a contract: forEachRow() and computeDigests() use the index in this
// list as the index of the value in a row.
QList<PackageColumn> UpgradePackage::columns(const QString& table) const
{
    QList<PackageColumn> out;
    PackageStatement s;
    if (sqlite3_prepare_v2(db_,
                           "select ColumnName, DataType from PackageColumns where lower(TableName) = lower(?1) "
                           "order by Position",
                           -1, &s.st, nullptr)
        != SQLITE_OK)
        raise(QString());
    const QByteArray t = utf8(table);
    sqlite3_bind_text(s.st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW)
        out << PackageColumn{QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0))),
                             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 1)))};
    // A read that stops on a damaged page is no missing table.
    if (rc != SQLITE_DONE)
        raise(QString());
    // A list of columns without its real table counts as no table, which makes ensureTable() build
    // it anew and forEachRow() report it missing.
    if (out.isEmpty() || !hasTable(table))
        return {};
    return out;
}

// The match is on the whole type name, without regard to case, and whatever is not listed becomes
// TEXT. A "numeric" value given as the text 12.50 therefore stays 12.50, where REAL would turn it
// into 12.5.
QString UpgradePackage::storageOf(const QString& pgType)
{
    const QString t = pgType.toLower();
    if (t == QLatin1String("smallint") || t == QLatin1String("integer") || t == QLatin1String("bigint")
        || t == QLatin1String("boolean"))
        return QStringLiteral("INTEGER");
    if (t == QLatin1String("real") || t == QLatin1String("double precision"))
        return QStringLiteral("REAL");
    if (t == QLatin1String("bytea"))
        return QStringLiteral("BLOB");
    // Decimals, dates, times and texts keep PostgreSQL's exact text.
    return QStringLiteral("TEXT");
}

// Leaves a table with the same columns in the same order alone, rows included. Any other
// difference than letter case drops the table with its rows and creates it empty: changing
// "integer" to "bigint" does so although both are stored as INTEGER.
void UpgradePackage::ensureTable(const QString& table, const QList<PackageColumn>& cols)
{
    const QList<PackageColumn> have = columns(table);
    bool same = have.size() == cols.size();
    // With different sizes same is already false and the loop does not start, so have[i] stays in
    // range.
    for (int i = 0; same && i < cols.size(); ++i)
        same = have[i].name.compare(cols[i].name, Qt::CaseInsensitive) == 0
               && have[i].type.compare(cols[i].type, Qt::CaseInsensitive) == 0;
    if (same)
        return;
    // Asked again by name, because columns() is also empty for a real table that has no entry in
    // PackageColumns; creating over that one would fail.
    const QString existing = catalogueName(table);
    if (!existing.isEmpty())
        exec(QStringLiteral("drop table ") + sqliteIdent(existing));
    QStringList defs;
    for (const PackageColumn& c : cols)
        defs << sqliteIdent(c.name) + QLatin1Char(' ') + storageOf(c.type);
    exec(QStringLiteral("create table %1 (%2)").arg(sqliteIdent(table), defs.join(QStringLiteral(", "))));

    // The old entries go before the new ones are written, since positions start at 1 again and
    // would break the primary key. The key is case-sensitive, so lower() is needed to remove
    // entries under another spelling as well.
    PackageStatement del;
    sqlite3_prepare_v2(db_, "delete from PackageColumns where lower(TableName) = lower(?1)", -1, &del.st, nullptr);
    const QByteArray t = utf8(table);
    sqlite3_bind_text(del.st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(del.st) != SQLITE_DONE)
        raise(QString());
    PackageStatement ins;
    if (sqlite3_prepare_v2(db_, "insert into PackageColumns (TableName, Position, ColumnName, DataType) values (?1, ?2, ?3, ?4)",
                           -1, &ins.st, nullptr)
        != SQLITE_OK)
        raise(QString());
    for (int i = 0; i < cols.size(); ++i) {
        sqlite3_reset(ins.st);
        bindValue(ins.st, 1, table);
        bindValue(ins.st, 2, i + 1);
        bindValue(ins.st, 3, cols[i].name);
        bindValue(ins.st, 4, cols[i].type);
        if (sqlite3_step(ins.st) != SQLITE_DONE)
            raise(QString());
    }
}

// A blank condition deletes every row, and a missing table is no error. The condition goes into
// the statement as it stands, so the caller must quote the values in it.
void UpgradePackage::deleteRows(const QString& table, const QString& condition)
{
    const QString name = catalogueName(table);
    if (name.isEmpty())
        return;
    QString sql = QStringLiteral("delete from ") + sqliteIdent(name);
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + condition;
    exec(sql);
}

// Hands over one row at a time, with the values in the order of columns(). The list is reused for
// the next row, so a callback that keeps values has to copy them, as rows() does. Condition and
// orderBy are SQL text; without orderBy the order is left to SQLite.
void UpgradePackage::forEachRow(const QString& table, const QString& condition, const QString& orderBy,
                                const std::function<void(const QList<QVariant>&)>& row) const
{
    const QList<PackageColumn> cols = columns(table);
    if (cols.isEmpty())
        throw DbError(QStringLiteral("【") + fileName_ + QStringLiteral("】") + TranslateText(QStringLiteral("缺少表"))
                      + QLatin1Char(' ') + table);
    QStringList names;
    for (const PackageColumn& c : cols)
        names << sqliteIdent(c.name);
    QString sql = QStringLiteral("select %1 from %2").arg(names.join(QLatin1Char(',')), sqliteIdent(catalogueName(table)));
    if (!condition.trimmed().isEmpty())
        sql += QStringLiteral(" where ") + condition;
    if (!orderBy.trimmed().isEmpty())
        sql += QStringLiteral(" order by ") + orderBy;
    PackageStatement s;
    if (sqlite3_prepare_v2(db_, utf8(sql).constData(), -1, &s.st, nullptr) != SQLITE_OK)
        raise(QString());
    int rc;
    QList<QVariant> values;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        values.clear();
        for (int i = 0; i < cols.size(); ++i)
            values << columnValue(s.st, i, cols[i].type);
        row(values);
    }
    // A read error is only known here, after earlier rows have gone to the callback, so a caller
    // must be able to undo what it did with them.
    if (rc != SQLITE_DONE)
        raise(QString());
}

QList<QList<QVariant>> UpgradePackage::rows(const QString& table, const QString& orderBy) const
{
    QList<QList<QVariant>> out;
    forEachRow(table, {}, orderBy, [&](const QList<QVariant>& r) { out << r; });
    return out;
}

// Calls next for each row until it returns false; values filled in on that last call are ignored.
// One prepared statement serves all rows. A missing table leaves an empty name in the SQL and
// fails at the prepare.
void UpgradePackage::insertRows(const QString& table, const QStringList& columnNames,
                                const std::function<bool(QList<QVariant>& values)>& next)
{
    QStringList names, marks;
    for (int i = 0; i < columnNames.size(); ++i) {
        names << sqliteIdent(columnNames[i]);
        marks << QStringLiteral("?%1").arg(i + 1);
    }
    PackageStatement s;
    const QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                            .arg(sqliteIdent(catalogueName(table)), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    if (sqlite3_prepare_v2(db_, utf8(sql).constData(), -1, &s.st, nullptr) != SQLITE_OK)
        raise(QString());
    QList<QVariant> values;
    while (true) {
        values.clear();
        if (!next(values))
            break;
        // A stepped statement must be reset before it is bound again, and a reset keeps the old
        // bindings. Clearing them makes a short row end in nulls: two values for three columns
        // leave the third null, not the previous row's value. Values beyond the columns are
        // dropped.
        sqlite3_reset(s.st);
        sqlite3_clear_bindings(s.st);
        for (int i = 0; i < values.size() && i < columnNames.size(); ++i)
            bindValue(s.st, i + 1, values[i]);
        if (sqlite3_step(s.st) != SQLITE_DONE)
            raise(QString());
    }
}

QList<QPair<QString, QString>> UpgradePackage::computeDigests() const
{
    // A table's rows are hashed one by one and the row hashes sorted: the digest does
    // not hang on the order SQLite keeps rows in. Each version's scripts get a digest
    // of their own besides, so that a damaged script is told by its version.
    QList<QPair<QString, QString>> out;
    const QStringList names = tables();
    for (const QString& table : names) {
        const QList<PackageColumn> cols = columns(table);
        // Names and types go into the digest ahead of the rows, so a changed type is noticed even
        // in an empty table.
        QByteArray layout;
        for (const PackageColumn& c : cols)
            layout += utf8(c.name) + '\t' + utf8(c.type) + '\n';
        int versionCol = -1;
        QList<int> scriptCols;
        const bool upgrades = table.compare(QLatin1String("XTUpgrade"), Qt::CaseInsensitive) == 0;
        // These indexes are used on "select *" below; that fits because ensureTable() writes the
        // entries and creates the table from one list, in one order. For other tables the loop
        // does not run and no script digests arise.
        for (int i = 0; upgrades && i < cols.size(); ++i) {
            if (cols[i].name.compare(QLatin1String("CurrVersion"), Qt::CaseInsensitive) == 0)
                versionCol = i;
            else if (cols[i].name.compare(QLatin1String("TableSQL"), Qt::CaseInsensitive) == 0
                     || cols[i].name.compare(QLatin1String("ProceViewSQL"), Qt::CaseInsensitive) == 0)
                scriptCols << i;
        }
        const QString name = catalogueName(table);
        QList<QByteArray> rowHashes;
        QMap<QString, QByteArray> scripts;   // version -> its scripts' bytes
        // A table that is listed but absent still gets an entry, the digest of empty input, which
        // differs from the one written while it had columns.
        if (!name.isEmpty()) {
            PackageStatement st;
            if (sqlite3_prepare_v2(db_, utf8(QStringLiteral("select * from ") + sqliteIdent(name)).constData(), -1,
                                   &st.st, nullptr)
                != SQLITE_OK)
                raise(QString());
            int rc = SQLITE_ROW;
            while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
                QByteArray row;
                const int n = sqlite3_column_count(st.st);
                for (int i = 0; i < n; ++i)
                    addDigestValue(row, st.st, i);
                rowHashes << QCryptographicHash::hash(row, QCryptographicHash::Sha256);
                // The version is read as text only after its cell has gone into the row's digest,
                // because the conversion could change the class reported for it.
                if (versionCol >= 0 && versionCol < n) {
                    const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st.st, versionCol));
                    QByteArray text;
                    for (int i : scriptCols)
                        if (i < n)
                            addDigestValue(text, st.st, i);
                    scripts[QString::fromUtf8(v ? v : "")] += text;
                }
            }
            if (rc != SQLITE_DONE)
                raise(QString());
        }
        // Equal rows each keep their hash, so losing one of two duplicates still changes the
        // result.
        std::sort(rowHashes.begin(), rowHashes.end());
        QCryptographicHash h(QCryptographicHash::Sha256);
        h.addData(layout);
        for (const QByteArray& r : rowHashes)
            h.addData(r);
        out << qMakePair(table, QString::fromLatin1(h.result().toHex()));
        // For a version "7.2" this adds the part "XTUpgrade 7.2" beside the part "XTUpgrade" of
        // the whole table.
        for (auto it = scripts.cbegin(); it != scripts.cend(); ++it)
            out << qMakePair(table + QLatin1Char(' ') + it.key(),
                             QString::fromLatin1(QCryptographicHash::hash(it.value(), QCryptographicHash::Sha256).toHex()));
    }
    return out;
}

// Has to run after the last change to the tables, as any later one makes verifyDigests() refuse
// the package. All digests are computed before the first is inserted.
void UpgradePackage::writeDigests()
{
    exec(QStringLiteral("create table if not exists %1 (Part text not null primary key, Digest text not null)")
             .arg(QString::fromLatin1(kDigestsTable)));
    // Entries of tables or versions no longer in the package must go, since verifyDigests()
    // compares the complete lists.
    exec(QStringLiteral("delete from ") + QString::fromLatin1(kDigestsTable));
    PackageStatement ins;
    if (sqlite3_prepare_v2(db_, "insert into PackageDigests (Part, Digest) values (?1, ?2)", -1, &ins.st, nullptr)
        != SQLITE_OK)
        raise(QString());
    for (const auto& [part, digest] : computeDigests()) {
        sqlite3_reset(ins.st);
        bindValue(ins.st, 1, part);
        bindValue(ins.st, 2, digest);
        if (sqlite3_step(ins.st) != SQLITE_DONE)
            raise(QString());
    }
}

// Computes the digests anew and compares them with the stored ones. The message says that nothing
// was changed, so the check belongs before the first write of an upgrade.
void UpgradePackage::verifyDigests() const
{
    const QString damaged = QStringLiteral("【") + fileName_ + QStringLiteral("】")
                            + TranslateText(QStringLiteral("升级文件已损坏或不完整，未做任何更改"));
    if (!hasTable(QString::fromLatin1(kDigestsTable)))
        throw DbError(damaged);
    QMap<QString, QString> held;
    {
        PackageStatement st;
        if (sqlite3_prepare_v2(db_, "select Part, Digest from PackageDigests", -1, &st.st, nullptr) != SQLITE_OK)
            throw DbError(damaged);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
            const auto* part = reinterpret_cast<const char*>(sqlite3_column_text(st.st, 0));
            const auto* digest = reinterpret_cast<const char*>(sqlite3_column_text(st.st, 1));
            held.insert(QString::fromUtf8(part ? part : ""), QString::fromUtf8(digest ? digest : ""));
        }
        if (rc != SQLITE_DONE)
            throw DbError(damaged);
    }
    // Keyed by part, so the order in which either list was read does not matter. A table that
    // cannot be read is reported as damage too.
    QMap<QString, QString> now;
    try {
        for (const auto& [part, digest] : computeDigests())
            now.insert(part, digest);
    } catch (const DbError&) {
        throw DbError(damaged);
    }
    // A part that is missing, extra or different makes the maps unequal. The empty case needs its
    // own test: without tables and without stored digests both maps would be empty and equal.
    if (held.isEmpty() || now != held)
        throw DbError(damaged);
}

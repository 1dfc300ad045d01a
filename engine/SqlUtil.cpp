#include "SqlUtil.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlRecord>

namespace {
QAtomicInt scopedCounter;
} // namespace

ScopedConnection::ScopedConnection(const QSqlDatabase& like, const QString& databaseName)
    : name_(QStringLiteral("brimtek_tmp_%1").arg(scopedCounter.fetchAndAddRelaxed(1)))
{
    db_ = QSqlDatabase::cloneDatabase(like, name_);
    db_.setDatabaseName(databaseName);
    db_.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

ScopedConnection::~ScopedConnection()
{
    db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

bool ScopedConnection::open()
{
    return db_.open();
}


namespace {
// Failed queries per connection name, kept until their statements can be freed.
QMutex failedMutex;
QHash<QString, QList<QSqlQuery>> failedQueries;
} // namespace

void RaiseQueryError(const QSqlDatabase& db, const QSqlQuery& query)
{
    const QSqlError error = query.lastError();
    {
        QMutexLocker lock(&failedMutex);
        failedQueries[db.connectionName()].append(query);
    }
    throw DbError(error);
}

void ReleaseFailedStatements(const QSqlDatabase& db)
{
    QList<QSqlQuery> freed;
    {
        QMutexLocker lock(&failedMutex);
        freed = failedQueries.take(db.connectionName());
    }
    // The last copies go here, outside the lock: each frees its statement on the server.
}

int KeptFailedStatements(const QSqlDatabase& db)
{
    QMutexLocker lock(&failedMutex);
    return int(failedQueries.value(db.connectionName()).size());
}

QSqlQuery ExecQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    if (values.isEmpty()) {
        if (!q.exec(sql))
            RaiseQueryError(db, q);
        ReleaseFailedStatements(db);
        return q;
    }
    if (!q.prepare(sql))
        RaiseQueryError(db, q);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        RaiseQueryError(db, q);
    ReleaseFailedStatements(db);
    return q;
}

void ExecPlain(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        RaiseQueryError(db, q);
    // Of several statements sent at once the driver reports the first; a later one's
    // failure shows only on its own result, so every result is read.
    while (q.nextResult()) {
    }
    if (q.lastError().type() != QSqlError::NoError)
        RaiseQueryError(db, q);
    ReleaseFailedStatements(db);
}

QStringList SplitSqlBatches(const QString& script)
{
    QStringList batches;
    QString batch;
    QStringList lines = script.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().toUpper() == QLatin1String("GO")) {
            batches << batch;
            batch.clear();
        } else {
            batch += line + QStringLiteral("\r\n");
        }
    }
    if (!batch.isEmpty())
        batches << batch;
    return batches;
}

namespace {
// Statements kept prepared per connection name for the length of its transaction.
QMutex keptMutex;
QHash<QString, QHash<QString, QSqlQuery>> keptStatements;
constexpr int kMaxKeptStatements = 256;

// Runs sql with its values and hands the query to read(), which must be done with it
// before returning. Inside a transaction the prepared statement is taken from (and
// put back into) the connection's kept ones; it is out of the table while in use, so
// a nested run of the same text prepares its own.
template <class Read>
void RunKept(const QSqlDatabase& db, const QString& sql, const QVariantList& values, Read read)
{
    if (values.isEmpty() || !TransactionGuard::active(db)) {
        QSqlQuery q = ExecQuery(db, sql, values);
        read(q);
        return;
    }
    QSqlQuery q(db);
    bool prepared = false;
    {
        QMutexLocker lock(&keptMutex);
        auto it = keptStatements.find(db.connectionName());
        if (it != keptStatements.end()) {
            auto kept = it->find(sql);
            if (kept != it->end()) {
                q = *kept;
                it->erase(kept);
                prepared = true;
            }
        }
    }
    if (!prepared && !q.prepare(sql))
        RaiseQueryError(db, q);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        RaiseQueryError(db, q);
    ReleaseFailedStatements(db);
    read(q);
    QMutexLocker lock(&keptMutex);
    QHash<QString, QSqlQuery>& kept = keptStatements[db.connectionName()];
    if (kept.size() < kMaxKeptStatements)
        kept.insert(sql, q);
}

// Frees the connection's kept statements; runs when its transaction is over.
void ReleaseKeptStatements(const QSqlDatabase& db)
{
    QHash<QString, QSqlQuery> freed;
    {
        QMutexLocker lock(&keptMutex);
        freed = keptStatements.take(db.connectionName());
    }
}
} // namespace

int KeptPreparedStatements(const QSqlDatabase& db)
{
    QMutexLocker lock(&keptMutex);
    return int(keptStatements.value(db.connectionName()).size());
}

QVariant ScalarQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QVariant v;
    RunKept(db, sql, values, [&](QSqlQuery& q) {
        if (q.next())
            v = q.value(0);
    });
    return v;
}

QVariantList RowQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QVariantList row;
    RunKept(db, sql, values, [&](QSqlQuery& q) {
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
    });
    return row;
}

void ExecStatement(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    RunKept(db, sql, values, [](QSqlQuery&) {});
}

QString QuoteIdent(const QString& name)
{
    if (name.isEmpty())
        throw DbError(QStringLiteral("名称不能为空"), QStringLiteral("42602"), DbFailure::Syntax);
    if (name.contains(QChar(0)) || name.toUtf8().size() > 63)
        throw DbError(QStringLiteral("名称不合法") + QStringLiteral("：") + name, QStringLiteral("42602"),
                      DbFailure::Syntax);
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString CatalogTableName(const QSqlDatabase& db, const QString& table)
{
    const QVariant v = ScalarQuery(db,
        QStringLiteral("select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                       "where n.nspname = current_schema() and c.relkind in ('r','p','v','m','f') "
                       "and lower(c.relname) = lower(?) order by (c.relname = ?) desc limit 1"),
        {table, table});
    return v.isValid() ? v.toString() : QString();
}

QString QuotedTable(const QSqlDatabase& db, const QString& table)
{
    const QString real = CatalogTableName(db, table);
    if (real.isEmpty())
        throw DbError(QStringLiteral("【") + table + QStringLiteral("】") + QStringLiteral("不存在"),
                      QStringLiteral("42P01"), DbFailure::Syntax);
    return QuoteIdent(real);
}

namespace {
struct TxState {
    int depth = 0;
    bool rollbackOnly = false;
};
// Open guards per connection name; a connection belongs to one thread, but the
// table is shared by all of them.
QMutex txMutex;
QHash<QString, TxState> txStates;
} // namespace

bool TransactionGuard::active(const QSqlDatabase& db)
{
    QMutexLocker lock(&txMutex);
    return txStates.value(db.connectionName()).depth > 0;
}

TransactionGuard::TransactionGuard(QSqlDatabase db) : db_(std::move(db))
{
    QMutexLocker lock(&txMutex);
    TxState& st = txStates[db_.connectionName()];
    if (st.depth == 0) {
        if (!db_.transaction()) {
            txStates.remove(db_.connectionName());
            throw DbError(db_.lastError());
        }
        owner_ = true;
        st.rollbackOnly = false;
    }
    ++st.depth;
}

TransactionGuard::~TransactionGuard()
{
    QMutexLocker lock(&txMutex);
    auto it = txStates.find(db_.connectionName());
    if (it == txStates.end())
        return;
    if (!done_) {
        if (owner_)
            db_.rollback();
        else
            it->rollbackOnly = true;
    }
    if (--it->depth <= 0)
        txStates.erase(it);
    lock.unlock();
    if (owner_) {
        ReleaseFailedStatements(db_);
        ReleaseKeptStatements(db_);
    }
}

void TransactionGuard::commit()
{
    if (done_)
        return;
    done_ = true;
    if (!owner_)
        return;
    bool rollbackOnly = false;
    {
        QMutexLocker lock(&txMutex);
        rollbackOnly = txStates.value(db_.connectionName()).rollbackOnly;
    }
    if (rollbackOnly) {
        db_.rollback();
        ReleaseFailedStatements(db_);
        throw DbError(QStringLiteral("事务中的一步失败，全部已撤销"), QString(), DbFailure::Other);
    }
    if (!db_.commit()) {
        const QSqlError e = db_.lastError();
        db_.rollback();
        ReleaseFailedStatements(db_);
        throw DbError(e);
    }
    ReleaseFailedStatements(db_);
}

Savepoint::Savepoint(QSqlDatabase db, const QString& name) : db_(std::move(db)), name_(name)
{
    ExecPlain(db_, QStringLiteral("savepoint ") + QuoteIdent(name_));
}

Savepoint::~Savepoint()
{
    if (!done_) {
        QSqlQuery q(db_);
        if (q.exec(QStringLiteral("rollback to savepoint ") + QuoteIdent(name_)))
            ReleaseFailedStatements(db_);
    }
}

void Savepoint::release()
{
    ExecPlain(db_, QStringLiteral("release savepoint ") + QuoteIdent(name_));
    done_ = true;
}

void Savepoint::rollback()
{
    ExecPlain(db_, QStringLiteral("rollback to savepoint ") + QuoteIdent(name_));
    done_ = true;
}

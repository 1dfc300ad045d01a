#include "SqlUtil.h"

#include "Language.h"
#include "ProgramConnection.h"
#include "PsqlResult.h"
#include "Rights.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlField>
#include <QMutex>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlRecord>

#include <algorithm>
#include <any>
#include <atomic>

namespace {
QAtomicInt scopedCounter;
} // namespace

QString ProgramApplicationName()
{
    static const QString name = QStringLiteral("brimtek_%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    return name;
}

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

void LetKeptColumnsGo(const QSqlDatabase& db);
} // namespace

void RaiseQueryError(const QSqlDatabase& db, const QSqlQuery& query)
{
    const QSqlError error = query.lastError();
    {
        QMutexLocker lock(&failedMutex);
        failedQueries[db.connectionName()].append(query);
    }
    // Another connection changed a table under the session: what it keeps of columns
    // goes, so that nothing is written again by the names it read before.
    if (IsColumnsChangedError(error))
        LetKeptColumnsGo(db);
    // A write the server refused because the session is read only: the set's refusal.
    if (error.nativeErrorCode() == QLatin1String("25006") && WritesRefusedOn(db))
        throw DbError(OlderSetText(), QString::fromLatin1(BusinessCode::OlderSet), DbFailure::BusinessRule);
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

QString NumberedPlaceholders(const QString& sql, int first)
{
    QString out;
    out.reserve(sql.size() + 16);
    QChar closing;
    int n = first - 1;
    for (const QChar ch : sql) {
        if (!closing.isNull()) {
            if (ch == closing)
                closing = QChar();
            out += ch;
        } else if (ch == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`'))
                closing = ch;
            out += ch;
        }
    }
    return out;
}

namespace {

// Statements with values are prepared once per server session and afterwards run by
// name: one round trip each, where a statement prepared, run and freed for every call
// costs three and has the server parse and plan it every time. The names are the
// connection's (its driver's), checked against the server session it is connected to
// now, so a connection opened again prepares afresh. A connection keeps at most
// kMaxSessionStatements; statements past that run prepared for the call alone.
struct SessionStatements {
    const void* connection = nullptr;
    int backend = 0;
    QHash<QString, QString> names;   // statement text -> name on the server
    QStringList stale;               // names no longer kept, still to free on the server
    QHash<QString, std::any> memos;  // what callers keep for the session (SessionMemo)
    bool readOnly = false;           // the session's transactions run read only (an older set)
};
constexpr int kMaxSessionStatements = 400;
constexpr char kSessionStatementsProperty[] = "brimtekSessionStatements";
QAtomicInt sessionStatementSerial;

// The server process a connection's session runs in, asked of the client library the
// driver itself has loaded (no library of the engine's own): a connection opened
// again, even where its handle sits at the old address, is another session. Null
// where that library is not loaded; no statement is kept then.
using BackendPidFunction = int (*)(const void*);
BackendPidFunction BackendPid()
{
    static const BackendPidFunction f = reinterpret_cast<BackendPidFunction>(LoadedLibpqFunction("PQbackendPID"));
    return f;
}

SessionStatements* StatementsOf(const QSqlDatabase& db)
{
    QSqlDriver* driver = db.driver();
    if (!driver || db.driverName() != QLatin1String("QPSQL"))
        return nullptr;
    const QVariant handle = driver->handle();
    // PGconn is the client library's name of struct pg_conn.
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    const void* connection = *static_cast<const void* const*>(handle.constData());
    const BackendPidFunction backendPid = BackendPid();
    if (!connection || !backendPid)
        return nullptr;
    SessionStatements* kept = nullptr;
    const QVariant v = driver->property(kSessionStatementsProperty);
    if (v.isValid()) {
        kept = static_cast<SessionStatements*>(v.value<void*>());
    } else {
        kept = new SessionStatements;
        driver->setProperty(kSessionStatementsProperty, QVariant::fromValue(static_cast<void*>(kept)));
        QObject::connect(driver, &QObject::destroyed, [kept] { delete kept; });
    }
    const int backend = backendPid(connection);
    if (kept->connection != connection || kept->backend != backend) {
        kept->names.clear();
        kept->stale.clear();
        kept->memos.clear();
        kept->readOnly = false;
        kept->connection = connection;
        kept->backend = backend;
    }
    return kept;
}

// ---- the older set's mark
std::function<bool(const QSqlDatabase&)>& OlderSetTestSlot()
{
    static std::function<bool(const QSqlDatabase&)> test;
    return test;
}
// Open OlderSetWritesAllowed scopes per connection name.
QMutex allowedMutex;
QHash<QString, int> allowedScopes;
// Some session was set read only: from then on every connection's mode is looked at.
std::atomic<bool> anySessionReadOnly{false};

// EXECUTE name (values): each value written by the driver as a literal of its type,
// exactly as the driver sends the values of a statement it prepared itself. The text
// is built in one buffer sized for it up front: a document's lines travel as a few
// arrays of megabytes, and every copy of them on the way costs as much as the
// server's reading of them.
qsizetype ExecuteTextSize(const QString& name, const QVariantList& values)
{
    qsizetype size = 16 + name.size();
    for (const QVariant& v : values)
        size += 8 + (v.metaType().id() == QMetaType::QString ? static_cast<const QString*>(v.constData())->size() + 2 : 32);
    return size;
}

void AppendExecuteText(QString& text, const QSqlDriver* driver, const QString& name, const QVariantList& values)
{
    // The text goes to libpq as a C string: a NUL inside a value would end it there;
    // half a character would arrive as "?".
    RefuseUnsendable(values);
    text += QLatin1String("EXECUTE ");
    text += name;
    QSqlField f;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        f.setMetaType(v.metaType());
        if (!v.isValid() || v.isNull())
            f.clear();
        else
            f.setValue(v);
        text += i == 0 ? QLatin1String(" (") : QLatin1String(", ");
        text += driver->formatValue(f);
    }
    if (!values.isEmpty())
        text += QLatin1Char(')');
}

QString ExecuteText(const QSqlDriver* driver, const QString& name, const QVariantList& values)
{
    QString text;
    text.reserve(ExecuteTextSize(name, values));
    AppendExecuteText(text, driver, name, values);
    return text;
}

bool PlanChangedUnderIt(const QSqlError& e)
{
    return e.nativeErrorCode() == QLatin1String("0A000")
           && e.databaseText().contains(QLatin1String("cached plan must not change result type"));
}

void SetForward(QSqlQuery& q, bool forward)
{
    if (forward) {
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    }
}

// Frees statements the session no longer keeps, with those left over. Inside a
// transaction they wait (one a failed statement has broken refuses even a DEALLOCATE)
// and go with the next statement run by name outside one.
void ForgetNames(const QSqlDatabase& db, SessionStatements* kept, const QStringList& names)
{
    kept->stale += names;
    if (kept->stale.isEmpty() || TransactionGuard::active(db))
        return;
    QString sql;
    for (const QString& name : std::as_const(kept->stale))
        sql += QStringLiteral("DEALLOCATE ") + name + QStringLiteral(";");
    kept->stale.clear();
    QSqlQuery(db).exec(sql);
}

// The name a statement is kept under for the session, prepared now if it is new; empty
// when the session keeps no more.
QString KeptName(const QSqlDatabase& db, SessionStatements* kept, const QString& sql)
{
    ForgetNames(db, kept, {});
    QString name = kept->names.value(sql);
    if (!name.isEmpty())
        return name;
    if (kept->names.size() >= kMaxSessionStatements)
        return {};
    name = QStringLiteral("brimtek_s%1").arg(sessionStatementSerial.fetchAndAddRelaxed(1) + 1);
    QSqlQuery prepare(db);
    if (!prepare.exec(QStringLiteral("PREPARE ") + name + QStringLiteral(" AS ") + NumberedPlaceholders(sql)))
        RaiseQueryError(db, prepare);
    kept->names.insert(sql, name);
    return name;
}

// Frees the kept statements of a batch (one of them was prepared for columns that
// changed since).
void ForgetBatch(const QSqlDatabase& db, SessionStatements* kept, const QList<SqlStatement>& statements)
{
    QStringList names;
    for (const SqlStatement& s : statements) {
        const QString name = kept->names.take(s.sql);
        if (!name.isEmpty())
            names << name;
    }
    ForgetNames(db, kept, names);
}

// Runs sql with its values through the session's named statements. False when the
// connection keeps none (not PostgreSQL, or full); q then holds nothing.
bool ExecNamed(const QSqlDatabase& db, const QString& sql, const QVariantList& values, QSqlQuery& q,
               bool forward = false)
{
    SessionStatements* kept = StatementsOf(db);
    if (!kept)
        return false;
    for (int attempt = 0;; ++attempt) {
        const QString name = KeptName(db, kept, sql);
        if (name.isEmpty())
            return false;
        q = QSqlQuery(db);
        SetForward(q, forward);
        if (q.exec(ExecuteText(db.driver(), name, values)))
            return true;
        // The table under a statement prepared earlier has changed its columns since:
        // the statement is prepared again; outside a transaction it runs again at once.
        if (PlanChangedUnderIt(q.lastError())) {
            ForgetBatch(db, kept, {{sql, {}}});
            if (attempt == 0 && !TransactionGuard::active(db))
                continue;
        }
        RaiseQueryError(db, q);
    }
}

// A statement that may change the columns of a table or view: the session's named
// statements are freed after it, so none runs on the columns it was prepared for.
bool MayChangeColumns(const QString& sql)
{
    static const QRegularExpression ddl(QStringLiteral("\\b(alter|drop|create)\\s"),
                                        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch();
}

// What the session keeps of tables' columns (its memos) and the statements it keeps
// prepared for them go, the statements freed on the server with the next one run by
// name outside a transaction: the connection may be in the middle of a batch's
// results, or in a transaction a failure has spoilt.
void LetKeptColumnsGo(const QSqlDatabase& db)
{
    SessionStatements* kept = StatementsOf(db);
    if (!kept)
        return;
    kept->memos.clear();
    kept->stale += kept->names.values();
    kept->names.clear();
}

void ForgetSessionStatements(const QSqlDatabase& db)
{
    SessionStatements* kept = StatementsOf(db);
    if (!kept)
        return;
    kept->memos.clear();
    if (kept->names.isEmpty())
        return;
    const QStringList names = kept->names.values();
    kept->names.clear();
    ForgetNames(db, kept, names);
}

} // namespace

void SetOlderSetTest(std::function<bool(const QSqlDatabase&)> test)
{
    OlderSetTestSlot() = std::move(test);
}

bool WritesRefusedOn(const QSqlDatabase& db)
{
    const auto& test = OlderSetTestSlot();
    if (!test || !test(db))
        return false;
    QMutexLocker lock(&allowedMutex);
    return allowedScopes.value(db.connectionName()) == 0;
}

void ApplyOlderSetMode(const QSqlDatabase& db)
{
    if (!OlderSetTestSlot())
        return;
    const bool refuse = WritesRefusedOn(db);
    if (!refuse && !anySessionReadOnly.load(std::memory_order_relaxed))
        return;
    SessionStatements* kept = StatementsOf(db);
    if (kept ? kept->readOnly == refuse : !refuse)
        return;
    // The characteristics of a transaction are fixed once it has begun; the mode
    // changes with the next one.
    if (TransactionGuard::active(db))
        return;
    QSqlQuery q(db);
    if (!q.exec(refuse ? QStringLiteral("set session characteristics as transaction read only")
                       : QStringLiteral("set session characteristics as transaction read write")))
        RaiseQueryError(db, q);
    if (refuse)
        anySessionReadOnly.store(true, std::memory_order_relaxed);
    if (kept)
        kept->readOnly = refuse;
}

OlderSetWritesAllowed::OlderSetWritesAllowed(QSqlDatabase db) : db_(std::move(db))
{
    {
        QMutexLocker lock(&allowedMutex);
        ++allowedScopes[db_.connectionName()];
    }
    ApplyOlderSetMode(db_);
}

OlderSetWritesAllowed::~OlderSetWritesAllowed()
{
    {
        QMutexLocker lock(&allowedMutex);
        auto it = allowedScopes.find(db_.connectionName());
        if (it != allowedScopes.end() && --*it <= 0)
            allowedScopes.erase(it);
    }
    try {
        ApplyOlderSetMode(db_);
    } catch (const DbError&) {
        // The connection is lost: a new session starts in the mode the next statement sets.
    }
}

namespace {

// Prepared by the driver for this run alone and freed with the query.
QSqlQuery RunPreparedOnce(const QSqlDatabase& db, const QString& sql, const QVariantList& values, bool forward)
{
    RefuseUnsendable(values);
    ApplyOlderSetMode(db);
    QSqlQuery q(db);
    SetForward(q, forward);
    if (!q.prepare(sql))
        RaiseQueryError(db, q);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        RaiseQueryError(db, q);
    ReleaseFailedStatements(db);
    return q;
}

QSqlQuery RunQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values, bool forward)
{
    ApplyOlderSetMode(db);
    QSqlQuery q(db);
    SetForward(q, forward);
    if (values.isEmpty()) {
        if (!q.exec(sql))
            RaiseQueryError(db, q);
        ReleaseFailedStatements(db);
        if (MayChangeColumns(sql))
            ForgetSessionStatements(db);
        return q;
    }
    if (ExecNamed(db, sql, values, q, forward)) {
        ReleaseFailedStatements(db);
        return q;
    }
    return RunPreparedOnce(db, sql, values, forward);
}

} // namespace

QSqlQuery ExecQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    return RunQuery(db, sql, values, false);
}

QSqlQuery ExecForwardQuery(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    return RunQuery(db, sql, values, true);
}

QSqlQuery ExecForwardOnce(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    return RunPreparedOnce(db, sql, values, true);
}

QSqlQuery ExecForwardBatch(const QSqlDatabase& db, const QList<SqlStatement>& statements)
{
    SessionStatements* kept = StatementsOf(db);
    if (!kept)
        return QSqlQuery();
    ApplyOlderSetMode(db);
    for (int attempt = 0;; ++attempt) {
        QStringList names;
        qsizetype size = 0;
        for (const SqlStatement& s : statements) {
            names << (s.values.isEmpty() ? QString() : KeptName(db, kept, s.sql));
            if (!s.values.isEmpty() && names.last().isEmpty())
                return QSqlQuery();
            size += s.values.isEmpty() ? s.sql.size() + 2 : ExecuteTextSize(names.last(), s.values) + 2;
        }
        // One buffer for the whole text: the values of a document's lines may be
        // megabytes.
        QString text;
        text.reserve(size);
        for (qsizetype i = 0; i < statements.size(); ++i) {
            if (i > 0)
                text += QLatin1String(";\n");
            if (statements.at(i).values.isEmpty())
                text += statements.at(i).sql;
            else
                AppendExecuteText(text, db.driver(), names.at(i), statements.at(i).values);
        }
        QSqlQuery q(db);
        SetForward(q, true);
        const bool ran = q.exec(text);
        // Text among them that may change a table's columns lets the session's go, as
        // it does sent alone.
        if (std::any_of(statements.cbegin(), statements.cend(),
                        [](const SqlStatement& s) { return s.values.isEmpty() && MayChangeColumns(s.sql); }))
            LetKeptColumnsGo(db);
        if (ran) {
            ReleaseFailedStatements(db);
            return q;
        }
        if (PlanChangedUnderIt(q.lastError())) {
            ForgetBatch(db, kept, statements);
            if (attempt == 0 && !TransactionGuard::active(db))
                continue;
        }
        RaiseQueryError(db, q);
    }
}

bool NextBatchResult(const QSqlDatabase& db, QSqlQuery& q, const QList<SqlStatement>& statements)
{
    if (q.nextResult())
        return true;
    if (q.lastError().type() == QSqlError::NoError)
        throw DbError(QStringLiteral("batch ended early"), QString(), DbFailure::Other);
    if (PlanChangedUnderIt(q.lastError())) {
        if (SessionStatements* kept = StatementsOf(db))
            ForgetBatch(db, kept, statements);
        return false;
    }
    RaiseQueryError(db, q);
}

namespace {
// Runs the statements in one round trip, raising the first failure; false, with
// nothing run, where the connection keeps no statements and cannot send them so.
bool ExecInOneRoundTrip(const QSqlDatabase& db, const QList<SqlStatement>& statements)
{
    QSqlQuery q = ExecForwardBatch(db, statements);
    if (!q.isActive())
        return false;
    for (qsizetype i = 1; i < statements.size(); ++i)
        if (!NextBatchResult(db, q, statements))
            RaiseQueryError(db, q);
    return true;
}
} // namespace

void ExecStatements(const QSqlDatabase& db, const QList<SqlStatement>& statements)
{
    if (statements.size() == 1) {
        ExecQuery(db, statements.first().sql, statements.first().values);
        return;
    }
    if (statements.isEmpty() || ExecInOneRoundTrip(db, statements))
        return;
    for (const SqlStatement& s : statements)
        ExecQuery(db, s.sql, s.values);
}

std::any SessionMemo(const QSqlDatabase& db, const QString& key)
{
    const SessionStatements* kept = StatementsOf(db);
    return kept ? kept->memos.value(key) : std::any();
}

void KeepSessionMemo(const QSqlDatabase& db, const QString& key, std::any value)
{
    if (SessionStatements* kept = StatementsOf(db))
        kept->memos.insert(key, std::move(value));
}

void ForgetSessionMemo(const QSqlDatabase& db, const QString& key)
{
    if (SessionStatements* kept = StatementsOf(db))
        kept->memos.remove(key);
}

void ExecAtomically(const QSqlDatabase& db, const QList<SqlStatement>& statements)
{
    if (statements.size() <= 1 || TransactionGuard::active(db)) {
        ExecStatements(db, statements);
        return;
    }
    if (ExecInOneRoundTrip(db, statements))
        return;
    // A connection that keeps no statements runs them one by one, in a transaction.
    TransactionGuard tx(db);
    for (const SqlStatement& s : statements)
        ExecQuery(db, s.sql, s.values);
    tx.commit();
}

int KeptPreparedStatements(const QSqlDatabase& db)
{
    const SessionStatements* kept = StatementsOf(db);
    return kept ? int(kept->names.size()) : 0;
}

void ExecPlain(const QSqlDatabase& db, const QString& sql)
{
    ApplyOlderSetMode(db);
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
    if (MayChangeColumns(sql))
        ForgetSessionStatements(db);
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
// Runs sql with its values and hands the query to read(), which must be done with it
// before returning.
template <class Read>
void RunKept(const QSqlDatabase& db, const QString& sql, const QVariantList& values, Read read)
{
    QSqlQuery q = ExecQuery(db, sql, values);
    read(q);
}
} // namespace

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
    // The server's limit is 63 bytes of UTF-8, counted here without making the bytes.
    qsizetype bytes = 0;
    bool nul = false, quotes = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        nul = nul || c == 0;
        quotes = quotes || c == u'"';
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && QChar::isLowSurrogate(name.at(i + 1).unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    if (nul || bytes > 63)
        throw DbError(QStringLiteral("名称不合法") + QStringLiteral("：") + name, QStringLiteral("42602"),
                      DbFailure::Syntax);
    QString q;
    q.reserve(name.size() + 2);
    q += QLatin1Char('"');
    if (quotes)
        q += QString(name).replace(QLatin1Char('"'), QLatin1String("\"\""));
    else
        q += name;
    q += QLatin1Char('"');
    return q;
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

// A joined guard left without commit() marked the connection's transaction for rollback.
bool MarkedForRollback(const QSqlDatabase& db)
{
    QMutexLocker lock(&txMutex);
    return txStates.value(db.connectionName()).rollbackOnly;
}
} // namespace

bool TransactionGuard::active(const QSqlDatabase& db)
{
    QMutexLocker lock(&txMutex);
    return txStates.value(db.connectionName()).depth > 0;
}

TransactionGuard::TransactionGuard(QSqlDatabase db, Begin begin) : db_(std::move(db))
{
    // The table is shared, the connection is this thread's alone: the lock guards the
    // table only, never a round trip to the server, so that one clerk's BEGIN does not
    // hold up another's.
    const QString name = db_.connectionName();
    if (!active(db_))
        ApplyOlderSetMode(db_);
    bool first = false;
    {
        QMutexLocker lock(&txMutex);
        TxState& st = txStates[name];
        first = st.depth == 0;
        if (first)
            st.rollbackOnly = false;
        ++st.depth;
    }
    if (first && begin == Begin::WithNextRoundTrip) {
        owner_ = true;
        beginPending_ = true;
    } else if (first) {
        if (!db_.transaction()) {
            const QSqlError e = db_.lastError();
            QMutexLocker lock(&txMutex);
            txStates.remove(name);
            throw DbError(e);
        }
        owner_ = true;
    }
}

QString TransactionGuard::takeBegin()
{
    if (!beginPending_)
        return {};
    beginPending_ = false;
    return QStringLiteral("begin");
}

TransactionGuard::~TransactionGuard()
{
    bool rollback = false;
    {
        QMutexLocker lock(&txMutex);
        auto it = txStates.find(db_.connectionName());
        if (it == txStates.end())
            return;
        if (!done_) {
            if (owner_)
                rollback = true;
            else
                it->rollbackOnly = true;
        }
        if (--it->depth <= 0)
            txStates.erase(it);
    }
    // A transaction whose BEGIN was never sent holds nothing to roll back.
    if (rollback && !beginPending_)
        db_.rollback();
    if (owner_)
        ReleaseFailedStatements(db_);
}

void TransactionGuard::commit(const QList<SqlStatement>& last)
{
    // A transaction whose BEGIN is still to be sent begins with the last statements.
    QList<SqlStatement> all;
    if (!done_ && !last.isEmpty())
        if (const QString begin = takeBegin(); !begin.isEmpty())
            all << SqlStatement{begin, {}};
    all << last;
    if (done_ || !owner_ || last.isEmpty() || MarkedForRollback(db_)) {
        ExecStatements(db_, all);
        commit();
        return;
    }
    all << SqlStatement{QStringLiteral("commit"), {}};
    ExecStatements(db_, all);
    done_ = true;
    ReleaseFailedStatements(db_);
}

void TransactionGuard::commit()
{
    if (done_)
        return;
    done_ = true;
    if (!owner_)
        return;
    if (beginPending_) {
        // Nothing ran in it: there is nothing to commit, or to roll back.
        beginPending_ = false;
        if (MarkedForRollback(db_))
            throw DbError(QStringLiteral("事务中的一步失败，全部已撤销"), QString(), DbFailure::Other);
        return;
    }
    if (MarkedForRollback(db_)) {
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

bool HoldsNul(const QVariant& value)
{
    const int type = value.metaType().id();
    if (type == QMetaType::QString)
        return static_cast<const QString*>(value.constData())->contains(QChar(0));
    if (type == QMetaType::QStringList) {
        for (const QString& t : *static_cast<const QStringList*>(value.constData()))
            if (t.contains(QChar(0)))
                return true;
    }
    return false;
}

QString NulFieldText(const QString& caption)
{
    return QStringLiteral("【") + caption + QStringLiteral("】") + TranslateText(QStringLiteral("不能含有空字符"));
}

void RefuseNul(const QVariantList& values)
{
    for (const QVariant& v : values)
        if (HoldsNul(v))
            throw DbError(NulFieldText(TranslateText(QStringLiteral("数据"))), QString::fromLatin1(BusinessCode::UnsendableText),
                          DbFailure::BusinessRule);
}

bool HoldsHalfCharacter(const QVariant& value)
{
    const int type = value.metaType().id();
    if (type == QMetaType::QString)
        return !static_cast<const QString*>(value.constData())->isValidUtf16();
    if (type == QMetaType::QStringList) {
        for (const QString& t : *static_cast<const QStringList*>(value.constData()))
            if (!t.isValidUtf16())
                return true;
    }
    return false;
}

QString UnsendableTextRefusal(const QString& caption, const QVariant& value)
{
    if (HoldsNul(value))
        return NulFieldText(caption);
    if (HoldsHalfCharacter(value))
        return QStringLiteral("【") + caption + QStringLiteral("】") + TranslateText(QStringLiteral("含有无法保存的字符"));
    return {};
}

void RefuseUnsendable(const QVariantList& values)
{
    RefuseNul(values);
    for (const QVariant& v : values)
        if (HoldsHalfCharacter(v))
            throw DbError(UnsendableTextRefusal(TranslateText(QStringLiteral("数据")), v),
                          QString::fromLatin1(BusinessCode::UnsendableText), DbFailure::BusinessRule);
}

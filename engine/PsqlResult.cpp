/*
 * Reads query results straight from libpq's PGresult and sends rows in bulk with COPY, both
 * through the library and connection that Qt's PostgreSQL driver already uses. Functions are
 * looked up by name at run time, so one that is absent shows as a failed check before use. To
 * read, construct a PsqlResult, call seek after each move of the query, then the cell methods,
 * which rely on the result and row that seek stored. To write, fill a CopyText value by value,
 * ending each row, and hand it to CopyRows.
 */
#include "PsqlResult.h"

#include "CopyRows.h"
#include "DbError.h"

#include <QSqlDriver>
#include <QSqlResult>
#include <QVariant>

#include <atomic>
#include <cstring>
#include <dlfcn.h>

void* LoadedLibpqFunction(const char* name)
{
    // Asked again until the driver has loaded it; kept once found.
    static std::atomic<void*> lib = nullptr;
    void* l = lib.load(std::memory_order_acquire);
    if (!l) {
        // RTLD_NOLOAD gives a handle only when the library is already in the process, so this
        // never brings in a copy of its own. Threads that get here together store the same handle.
        l = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
        if (!l)
            return nullptr;
        lib.store(l, std::memory_order_release);
    }
    return dlsym(l, name);
}

namespace {

using GetValue = char* (*)(const void*, int, int);
using GetInt = int (*)(const void*, int, int);
using Count = int (*)(const void*);
using Type = unsigned (*)(const void*, int);

// The signatures are written by hand with void pointers for libpq's types and must match the
// library's. ok() covers the cell methods only; shape() tests its three extra functions itself.
struct Libpq {
    GetValue getValue = nullptr;
    GetInt getIsNull = nullptr;
    GetInt getLength = nullptr;
    Count tuples = nullptr;
    Type type = nullptr;
    // What shape() reads besides type.
    Count fields = nullptr;
    char* (*name)(const void*, int) = nullptr;
    int (*modifier)(const void*, int) = nullptr;
    bool ok() const { return getValue && getIsNull && getLength && tuples && type; }
};

// Looked up once, in the libpq the driver loaded.
const Libpq& LoadedLibpq()
{
    // Filled at the first call and kept for the whole run, null pointers included.
    static const Libpq lib = [] {
        Libpq l;
        l.getValue = reinterpret_cast<GetValue>(LoadedLibpqFunction("PQgetvalue"));
        l.getIsNull = reinterpret_cast<GetInt>(LoadedLibpqFunction("PQgetisnull"));
        l.getLength = reinterpret_cast<GetInt>(LoadedLibpqFunction("PQgetlength"));
        l.tuples = reinterpret_cast<Count>(LoadedLibpqFunction("PQntuples"));
        l.type = reinterpret_cast<Type>(LoadedLibpqFunction("PQftype"));
        l.fields = reinterpret_cast<Count>(LoadedLibpqFunction("PQnfields"));
        l.name = reinterpret_cast<char* (*)(const void*, int)>(LoadedLibpqFunction("PQfname"));
        l.modifier = reinterpret_cast<int (*)(const void*, int)>(LoadedLibpqFunction("PQfmod"));
        return l;
    }();
    return lib;
}

} // namespace

PsqlResult::PsqlResult(const QSqlQuery& q)
{
    const QSqlDriver* driver = q.driver();
    // LoadedLibpq() comes last: by then the driver is known to be PostgreSQL's and has libpq
    // loaded, so no null pointers are kept for good.
    ok_ = driver && driver->dbmsType() == QSqlDriver::PostgreSQL && q.result() && LoadedLibpq().ok();
}

namespace {

// The driver's PGresult of the query, or null.
const void* PgResultOf(const QSqlQuery& q)
{
    const QVariant handle = q.result()->handle();
    // The driver declares the type by libpq's struct name (PGresult is its typedef).
    const char* name = handle.typeName();
    // The type is checked by name before the cast. An invalid handle has no type name, which
    // qstrcmp finds unequal, so it gives null as well.
    if (qstrcmp(name, "pg_result*") != 0 && qstrcmp(name, "PGresult*") != 0)
        return nullptr;
    // The variant holds the pointer itself, so its data is a pointer to that pointer.
    return *static_cast<void* const*>(handle.constData());
}

} // namespace

// Must be called again after each move of the query, since a forward-only query replaces its
// result with every row. The result stays the query's: nothing here frees it, and it must not be
// used once the query has moved on or ended.
bool PsqlResult::seek(const QSqlQuery& q)
{
    if (!ok_)
        return false;
    result_ = PgResultOf(q);
    if (!result_)
        return false;
    // A forward-only query reads a row at a time (libpq's single-row mode): each row
    // is a result of its own. Otherwise the whole result is held and the row is at().
    row_ = q.isForwardOnly() ? 0 : q.at();
    // at() is negative before the first and after the last row, so a query not yet moved to a row
    // gives false.
    return row_ >= 0 && row_ < LoadedLibpq().tuples(result_);
}

// Like the other cell methods this checks nothing: it needs a seek that returned true and a column
// within the result.
bool PsqlResult::isNull(int column) const
{
    return LoadedLibpq().getIsNull(result_, row_, column) != 0;
}

// Points into the result's own memory, so copy what must outlive the row. A null also reads as an
// empty string; only isNull tells the two apart.
const char* PsqlResult::text(int column) const
{
    return LoadedLibpq().getValue(result_, row_, column);
}

// Counts bytes, not characters, without the closing zero.
int PsqlResult::length(int column) const
{
    return LoadedLibpq().getLength(result_, row_, column);
}

// The type's OID belongs to the column, so the row plays no part.
unsigned PsqlResult::type(int column) const
{
    return LoadedLibpq().type(result_, column);
}

// Writes the columns' count, names, types and modifiers as bytes, so that two results can be
// compared by comparing arrays. It takes the result from q, not from seek, and leaves the array
// empty when it returns false.
bool PsqlResult::shape(const QSqlQuery& q, QByteArray& into) const
{
    into.clear();
    const Libpq& pq = LoadedLibpq();
    if (!ok_ || !pq.fields || !pq.name || !pq.modifier)
        return false;
    const void* result = PgResultOf(q);
    if (!result)
        return false;
    const int n = pq.fields(result);
    // An estimate only; longer names make the array grow. A single column "Price" takes 8 + 6 + 8
    // + 8 = 30 bytes.
    into.reserve(16 * n + 4);
    // Always eight raw bytes, so numbers need no separator.
    const auto number = [&](qint64 v) { into.append(reinterpret_cast<const char*>(&v), sizeof v); };
    number(n);
    for (int i = 0; i < n; ++i) {
        const char* name = pq.name(result, i);
        // A name ends at its zero byte: the next column's cannot run into it.
        into.append(name ? name : "", name ? qsizetype(std::strlen(name)) + 1 : 1);
        number(pq.type(result, i));
        number(pq.modifier(result, i));
    }
    return true;
}

// ---- COPY … FROM STDIN (CopyRows.h): the same libpq, the driver's own connection.

namespace {

// libpq's values, as its header defines them.
constexpr int kCopyIn = 4;            // PGRES_COPY_IN
constexpr int kCommandOk = 1;         // PGRES_COMMAND_OK
constexpr int kDiagSqlState = 'C';    // PG_DIAG_SQLSTATE
constexpr int kDiagMessage = 'M';     // PG_DIAG_MESSAGE_PRIMARY

// COPY needs every one of these, so ok() asks for all. They are checked apart from Libpq: one
// missing here leaves reading possible.
struct CopyLibpq {
    void* (*exec)(void*, const char*) = nullptr;
    int (*status)(const void*) = nullptr;
    char* (*errorField)(const void*, int) = nullptr;
    void (*clear)(void*) = nullptr;
    int (*putCopyData)(void*, const char*, int) = nullptr;
    int (*putCopyEnd)(void*, const char*) = nullptr;
    void* (*getResult)(void*) = nullptr;
    char* (*errorMessage)(const void*) = nullptr;
    bool ok() const { return exec && status && errorField && clear && putCopyData && putCopyEnd && getResult && errorMessage; }
};

const CopyLibpq& LoadedCopyLibpq()
{
    static const CopyLibpq lib = [] {
        CopyLibpq l;
        l.exec = reinterpret_cast<void* (*)(void*, const char*)>(LoadedLibpqFunction("PQexec"));
        l.status = reinterpret_cast<int (*)(const void*)>(LoadedLibpqFunction("PQresultStatus"));
        l.errorField = reinterpret_cast<char* (*)(const void*, int)>(LoadedLibpqFunction("PQresultErrorField"));
        l.clear = reinterpret_cast<void (*)(void*)>(LoadedLibpqFunction("PQclear"));
        l.putCopyData = reinterpret_cast<int (*)(void*, const char*, int)>(LoadedLibpqFunction("PQputCopyData"));
        l.putCopyEnd = reinterpret_cast<int (*)(void*, const char*)>(LoadedLibpqFunction("PQputCopyEnd"));
        l.getResult = reinterpret_cast<void* (*)(void*)>(LoadedLibpqFunction("PQgetResult"));
        l.errorMessage = reinterpret_cast<char* (*)(const void*)>(LoadedLibpqFunction("PQerrorMessage"));
        return l;
    }();
    return lib;
}

// The connection stays the driver's and must not be closed by the caller. Null means another
// driver or a handle of unknown type.
void* CopyConnectionOf(const QSqlDatabase& db)
{
    QSqlDriver* driver = db.driver();
    if (!driver || db.driverName() != QLatin1String("QPSQL"))
        return nullptr;
    const QVariant handle = driver->handle();
    if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<void* const*>(handle.constData());
}

// The failure a result carries, as the driver would have raised it.
DbError CopyFailureOf(const CopyLibpq& pq, void* connection, void* result)
{
    // The error fields live in the result, so this has to run before the result is cleared.
    const QString state = result ? QString::fromUtf8(pq.errorField(result, kDiagSqlState)) : QString();
    QString message = result ? QString::fromUtf8(pq.errorField(result, kDiagMessage)) : QString();
    if (message.isEmpty())
        message = QString::fromUtf8(pq.errorMessage(connection)).trimmed();
    // The server sends a SQLSTATE with its errors; a failure without one is taken as a lost
    // connection.
    if (state.isEmpty())
        return DbError(message, QString(), DbFailure::ConnectionLost);
    return DbError(message, state, ClassifySqlState(state));
}

} // namespace

// Puts a tab before each value but the row's first: "a", null, "b" become a, tab, \N, tab, b.
void CopyText::separate()
{
    if (rowStarted_)
        data_ += '\t';
    rowStarted_ = true;
}

void CopyText::value(QStringView text)
{
    separate();
    const QByteArray utf8 = text.toUtf8();
    // These four characters have a meaning in COPY's text format. Going byte by byte is sound
    // because the bytes of a multi-byte UTF-8 character are never ASCII. A typed \N becomes \\N
    // and so stays text.
    for (const char c : utf8) {
        switch (c) {
        case '\\': data_ += "\\\\"; break;
        case '\t': data_ += "\\t"; break;
        case '\n': data_ += "\\n"; break;
        case '\r': data_ += "\\r"; break;
        default: data_ += c;
        }
    }
}

void CopyText::null()
{
    separate();
    // Written directly, since value() would double the backslash. An empty text adds nothing
    // between its tabs and so differs from null.
    data_ += "\\N";
}

void CopyText::endRow()
{
    data_ += '\n';
    rowStarted_ = false;
    ++rows_;
}

bool CanCopyRows(const QSqlDatabase& db)
{
    // The connection is tested first, so the functions are looked up only once the driver has
    // loaded libpq.
    return CopyConnectionOf(db) && LoadedCopyLibpq().ok();
}

// Runs on the driver's own connection, hence inside any transaction open there. COPY is one
// statement: when it fails, none of its rows stay.
void CopyRows(const QSqlDatabase& db, const QString& copyStatement, const CopyText& rows)
{
    void* connection = CopyConnectionOf(db);
    const CopyLibpq& pq = LoadedCopyLibpq();
    if (!connection || !pq.ok())
        throw DbError(QStringLiteral("COPY needs a PostgreSQL connection"), QString(), DbFailure::Other);
    void* started = pq.exec(connection, copyStatement.toUtf8().constData());
    if (!started || pq.status(started) != kCopyIn) {
        // Built before the clear, which frees the fields it reads.
        const DbError e = CopyFailureOf(pq, connection, started);
        if (started)
            pq.clear(started);
        throw e;
    }
    // Frees the result only; the connection remains in COPY mode until putCopyEnd.
    pq.clear(started);
    // Sent in pieces of a megabyte: libpq buffers what it is given whole.
    constexpr qsizetype kPiece = 1 << 20;
    const QByteArray& data = rows.data();
    bool sent = true;
    // 2,500,000 bytes go as 1,048,576 twice and then 402,848. A cut may fall inside a row or a
    // character, as COPY reads one stream of bytes. The first refused piece ends the loop.
    for (qsizetype at = 0; sent && at < data.size(); at += kPiece)
        sent = pq.putCopyData(connection, data.constData() + at, int(qMin(kPiece, data.size() - at))) == 1;
    // Null ends the data normally; a text makes the server fail the COPY, so a partly sent set is
    // not kept.
    pq.putCopyEnd(connection, sent ? nullptr : "the rows could not be sent");
    // Every result is read, so that the driver finds the connection idle again.
    void* failed = nullptr;
    while (void* r = pq.getResult(connection)) {
        // The first failure is kept for the error below, and later results are freed at once.
        if (pq.status(r) != kCommandOk && !failed)
            failed = r;
        else
            pq.clear(r);
    }
    if (failed) {
        const DbError e = CopyFailureOf(pq, connection, failed);
        pq.clear(failed);
        throw e;
    }
    // Reached when a piece was refused yet no result reported a failure, so that the caller never
    // takes unsent rows for stored ones.
    if (!sent)
        throw DbError(QString::fromUtf8(pq.errorMessage(connection)).trimmed(), QString(), DbFailure::ConnectionLost);
}

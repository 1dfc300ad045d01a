#include "PsqlResult.h"

#include <QLibrary>
#include <QSqlDriver>
#include <QSqlResult>

namespace {

using GetValue = char* (*)(const void*, int, int);
using GetInt = int (*)(const void*, int, int);
using Count = int (*)(const void*);
using Type = unsigned (*)(const void*, int);

struct Libpq {
    GetValue getValue = nullptr;
    GetInt getIsNull = nullptr;
    GetInt getLength = nullptr;
    Count tuples = nullptr;
    Type type = nullptr;
    bool ok() const { return getValue && getIsNull && getLength && tuples && type; }
};

// Looked up once: the libpq the QPSQL plugin loaded (soname 5 since PostgreSQL 8.0),
// kept loaded for the process.
const Libpq& LoadedLibpq()
{
    static const Libpq lib = [] {
        Libpq l;
        QLibrary pq(QStringLiteral("pq"), 5);
        pq.setLoadHints(QLibrary::PreventUnloadHint);
        if (!pq.load())
            return l;
        l.getValue = reinterpret_cast<GetValue>(pq.resolve("PQgetvalue"));
        l.getIsNull = reinterpret_cast<GetInt>(pq.resolve("PQgetisnull"));
        l.getLength = reinterpret_cast<GetInt>(pq.resolve("PQgetlength"));
        l.tuples = reinterpret_cast<Count>(pq.resolve("PQntuples"));
        l.type = reinterpret_cast<Type>(pq.resolve("PQftype"));
        return l;
    }();
    return lib;
}

} // namespace

PsqlResult::PsqlResult(const QSqlQuery& q)
{
    const QSqlDriver* driver = q.driver();
    ok_ = driver && driver->dbmsType() == QSqlDriver::PostgreSQL && q.result() && LoadedLibpq().ok();
}

bool PsqlResult::seek(const QSqlQuery& q)
{
    if (!ok_)
        return false;
    const QVariant handle = q.result()->handle();
    // The driver declares the type by libpq's struct name (PGresult is its typedef).
    const char* name = handle.typeName();
    if (qstrcmp(name, "pg_result*") != 0 && qstrcmp(name, "PGresult*") != 0)
        return false;
    result_ = *static_cast<void* const*>(handle.constData());
    if (!result_)
        return false;
    // A forward-only query reads a row at a time (libpq's single-row mode): each row
    // is a result of its own. Otherwise the whole result is held and the row is at().
    row_ = q.isForwardOnly() ? 0 : q.at();
    return row_ >= 0 && row_ < LoadedLibpq().tuples(result_);
}

bool PsqlResult::isNull(int column) const
{
    return LoadedLibpq().getIsNull(result_, row_, column) != 0;
}

const char* PsqlResult::text(int column) const
{
    return LoadedLibpq().getValue(result_, row_, column);
}

int PsqlResult::length(int column) const
{
    return LoadedLibpq().getLength(result_, row_, column);
}

unsigned PsqlResult::type(int column) const
{
    return LoadedLibpq().type(result_, column);
}

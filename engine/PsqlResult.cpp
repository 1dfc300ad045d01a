#include "PsqlResult.h"

#include <QSqlDriver>
#include <QSqlResult>

#include <atomic>
#include <dlfcn.h>

void* LoadedLibpqFunction(const char* name)
{
    // Asked again until the driver has loaded it; kept once found.
    static std::atomic<void*> lib = nullptr;
    void* l = lib.load(std::memory_order_acquire);
    if (!l) {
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

struct Libpq {
    GetValue getValue = nullptr;
    GetInt getIsNull = nullptr;
    GetInt getLength = nullptr;
    Count tuples = nullptr;
    Type type = nullptr;
    bool ok() const { return getValue && getIsNull && getLength && tuples && type; }
};

// Looked up once, in the libpq the driver loaded.
const Libpq& LoadedLibpq()
{
    static const Libpq lib = [] {
        Libpq l;
        l.getValue = reinterpret_cast<GetValue>(LoadedLibpqFunction("PQgetvalue"));
        l.getIsNull = reinterpret_cast<GetInt>(LoadedLibpqFunction("PQgetisnull"));
        l.getLength = reinterpret_cast<GetInt>(LoadedLibpqFunction("PQgetlength"));
        l.tuples = reinterpret_cast<Count>(LoadedLibpqFunction("PQntuples"));
        l.type = reinterpret_cast<Type>(LoadedLibpqFunction("PQftype"));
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

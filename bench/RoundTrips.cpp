#include "RoundTrips.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

#include <QtGlobal>

namespace {

std::atomic<std::uint64_t> roundTrips{0};
// BRIMTEK_PRINT_TRIPS=1 prints the start of every round trip's text to stderr.
const bool printTrips = qEnvironmentVariableIntValue("BRIMTEK_PRINT_TRIPS") == 1;

void Counted(const char* query)
{
    roundTrips.fetch_add(1, std::memory_order_relaxed);
    if (printTrips)
        std::fprintf(stderr, "trip: %.300s\n", query ? query : "");
}
// The client library's PQexec sends by its own PQsendQuery, which then comes here too:
// a round trip counted in PQexec is not counted again in it.
thread_local bool inExec = false;

// The client library's own function: asked of the library itself, which the driver has
// loaded by the time it sends anything.
void* LibpqOwn(const char* name)
{
    void* lib = dlopen("libpq.so.5", RTLD_LAZY | RTLD_NOLOAD);
    void* f = lib ? dlsym(lib, name) : nullptr;
    if (!f) {
        std::fprintf(stderr, "round trips: no %s in the client library\n", name);
        std::abort();
    }
    return f;
}

} // namespace

std::uint64_t bench::RoundTrips()
{
    return roundTrips.load(std::memory_order_relaxed);
}

extern "C" {

void* PQexec(void* connection, const char* query)
{
    using Exec = void* (*)(void*, const char*);
    static const Exec own = reinterpret_cast<Exec>(LibpqOwn("PQexec"));
    Counted(query);
    inExec = true;
    void* result = own(connection, query);
    inExec = false;
    return result;
}

int PQsendQuery(void* connection, const char* query)
{
    using Send = int (*)(void*, const char*);
    static const Send own = reinterpret_cast<Send>(LibpqOwn("PQsendQuery"));
    if (!inExec)
        Counted(query);
    return own(connection, query);
}

} // extern "C"

#include "RoundTrips.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {

std::atomic<std::uint64_t> roundTrips{0};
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
    roundTrips.fetch_add(1, std::memory_order_relaxed);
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
        roundTrips.fetch_add(1, std::memory_order_relaxed);
    return own(connection, query);
}

} // extern "C"

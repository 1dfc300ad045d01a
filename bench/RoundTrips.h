#pragma once
// Round trips to the server, counted where the PostgreSQL driver sends them: every call
// of the client library's PQexec and PQsendQuery (the only two the Qt driver sends
// statements by; each waits for its results before the next) is one round trip.
// RoundTrips.cpp defines both functions in the benchmark's executable, which must
// export its symbols (ENABLE_EXPORTS), so that the driver, loaded later, calls them;
// they count and pass the call on to the client library's own. Zero where the driver
// was not seen (another driver, or the symbols not exported). With BRIMTEK_PRINT_TRIPS=1
// the start of every round trip's text goes to standard error as it is sent.
#include <cstdint>

namespace bench {

// Round trips the process has made since it started.
std::uint64_t RoundTrips();

} // namespace bench

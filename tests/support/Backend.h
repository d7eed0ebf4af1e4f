#pragma once
// The two databases the module runs on: the embedded host database and a PostgreSQL server.

#include <ostream>

namespace kavro::test {

enum class Backend { Embedded, Server };

inline const char* backendName(Backend backend)
{
    return backend == Backend::Server ? "Server" : "Embedded";
}

// How GoogleTest prints a test's backend.
inline void PrintTo(Backend backend, std::ostream* out)
{
    *out << backendName(backend);
}

} // namespace kavro::test

#include "PgApi.h"

#include "platform/db/DatabaseError.h"

#include <dlfcn.h>

namespace kavro::db {

namespace {

constexpr const char* kLibrary = "libpq.so.5";

EDatabaseError unavailable(const char* what)
{
    return EDatabaseError(QStringLiteral("Não foi possível carregar a biblioteca do PostgreSQL (%1): %2")
                              .arg(QLatin1StringView(kLibrary), QString::fromLocal8Bit(what)));
}

// Loads the library and every function; throws when a required one is missing. The library stays loaded
// for the life of the process (libpq keeps global state of its own, TLS among it).
PgApi load()
{
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw unavailable(dlerror());
    PgApi api{};
#define KAVRO_PG_FUNCTION(name)                                                                    \
    api.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));                        \
    if (!api.name)                                                                                 \
        throw unavailable("função " #name " ausente");
#define KAVRO_PG_OPTIONAL_FUNCTION(name) api.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name));
#include "PgApiFunctions.inc"
#undef KAVRO_PG_OPTIONAL_FUNCTION
#undef KAVRO_PG_FUNCTION
    return api;
}

} // namespace

const PgApi& pq()
{
    // a failure is not kept: the next attempt tries again (a library installed meanwhile)
    static const PgApi api = load();
    return api;
}

} // namespace kavro::db

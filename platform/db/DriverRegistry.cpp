/*
 * Finds a database driver in a fixed table, by name for a connection to be opened or by the kind
 * number in a host's handle for one to be taken over. Both look-ups use the same table, so an
 * entry there serves names, error texts and handles alike. openConnection() passes the parameters
 * on to the factory it finds, while readHostHandle() only pairs the factory with the native
 * connection and leaves attaching to the caller.
 */
#include "DriverRegistry.h"

#include "DatabaseError.h"
#include "postgresql/PgFactory.h"
#include "sqlite/SqliteFactory.h"

#include <kavro/KavroDbHandle.h>

#include <array>

namespace kavro::db {

namespace {

struct Entry {
    uint32_t handleKind; // the KAVRO_DB_DRIVER_* a host's handle names the driver by
    // Called at look-up time, so the constexpr table needs nothing but function addresses.
    const DriverFactory& (*factory)();
};

// The embedded database first: it is what a connection uses when the settings name no driver.
constexpr std::array kDrivers{
    Entry{KAVRO_DB_DRIVER_SQLITE, &sqliteFactory},
    Entry{KAVRO_DB_DRIVER_POSTGRESQL, &postgresFactory},
};

} // namespace

const DriverFactory* findDriver(const QString& name)
{
    for (const Entry& entry : kDrivers) {
        const DriverFactory& factory = entry.factory();
        // Only the requested name is trimmed: " sqlite " would match a factory named "SQLITE". No
        // default is applied, so an empty name is compared like any other.
        if (factory.name().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return &factory;
    }
    return nullptr;
}

QStringList driverNames()
{
    QStringList names;
    for (const Entry& entry : kDrivers)
        names << entry.factory().name();
    return names;
}

std::unique_ptr<DriverConnection> openConnection(const QString& driverName, const ParamList& params)
{
    const DriverFactory* driver = findDriver(driverName);
    if (!driver)
        throw EDatabaseError(QStringLiteral("Driver de banco de dados desconhecido: \"%1\" (use %2).")
                                 .arg(driverName, driverNames().join(QStringLiteral(" ou "))));
    return driver->open(params);
}

BorrowedConnection readHostHandle(const void* handle)
{
    const auto* h = static_cast<const KavroDbHandle*>(handle);
    if (!h)
        throw EDatabaseError(QStringLiteral("Handle de banco de dados inválido: nenhum handle informado."));
    // Checked before the other members are read, since they mean nothing if the pointer leads to a
    // different structure.
    if (h->magic != KAVRO_DB_HANDLE_MAGIC)
        throw EDatabaseError(QStringLiteral("Handle de banco de dados inválido: não é um KavroDbHandle."));
    const DriverFactory* driver = nullptr;
    for (const Entry& entry : kDrivers)
        if (entry.handleKind == h->driver)
            driver = &entry.factory();
    if (!driver)
        throw EDatabaseError(QStringLiteral("Handle de banco de dados inválido: driver %1 não suportado.").arg(h->driver));
    if (!h->connection)
        throw EDatabaseError(QStringLiteral("Handle de banco de dados inválido: conexão vazia."));
    return {driver, h->connection};
}

} // namespace kavro::db

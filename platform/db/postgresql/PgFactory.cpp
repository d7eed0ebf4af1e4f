/*
 * Ties the driver registry's interface to the PostgreSQL connection: one opened from parameters is
 * owned and closed with its object, while one attached to a host's handle stays the host's to
 * close.
 */
#include "PgFactory.h"

#include "PgDriver.h"

namespace kavro::db {

namespace {

class PgFactory final : public DriverFactory {
public:
    QString name() const override { return QStringLiteral("POSTGRESQL"); }

    std::unique_ptr<DriverConnection> open(const ParamList& params) const override { return openPostgres(params); }

    std::unique_ptr<DriverConnection> attach(void* native) const override
    {
        return std::make_unique<PgConnection>(static_cast<pg_conn*>(native), false);
    }
};

} // namespace

const DriverFactory& postgresFactory()
{
    static const PgFactory factory;
    return factory;
}

} // namespace kavro::db

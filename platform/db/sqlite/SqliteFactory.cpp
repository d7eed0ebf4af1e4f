/*
 * Turns connection parameters, or a handle the host already has open, into a SqliteConnection
 * behind the DriverFactory interface.
 */
#include "SqliteFactory.h"

#include "SqliteDriver.h"

namespace kavro::db {

namespace {

class SqliteFactory final : public DriverFactory {
public:
    QString name() const override { return QStringLiteral("SQLITE"); }

    std::unique_ptr<DriverConnection> open(const ParamList& params) const override
    {
        const QString extension = params.value(QStringLiteral("HOST EXTENSION"));
        // Without an extension this list stays empty, so the user name and password never enter
        // the connection's URI.
        QList<std::pair<QString, QString>> login;
        if (!extension.isEmpty())
            login = {{QStringLiteral("user"), params.value(QStringLiteral("USER NAME"))},
                     {QStringLiteral("password"), params.value(QStringLiteral("PASSWORD"))}};
        return SqliteConnection::open(params.value(QStringLiteral("SERVER NAME")), extension, login);
    }

    std::unique_ptr<DriverConnection> attach(void* native) const override
    {
        // Passing false marks the handle as borrowed: destroying the connection leaves the host's
        // sqlite3 open.
        return std::make_unique<SqliteConnection>(static_cast<sqlite3*>(native), false);
    }
};

} // namespace

const DriverFactory& sqliteFactory()
{
    static const SqliteFactory factory;
    return factory;
}

} // namespace kavro::db

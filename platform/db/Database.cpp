#include "Database.h"

#include "DatabaseError.h"
#include "Query.h"
#include "Session.h"
#include "postgresql/PgDriver.h"
#include "sqlite/SqliteDriver.h"

#include <kavro/KavroDbHandle.h>

namespace kavro::db {

Database::Database(QString databaseName, Session* session)
    : databaseName_(std::move(databaseName)), session_(session ? session : &defaultSession())
{
    session_->add(this);
}

Database::~Database()
{
    releaseConnection();
    for (Query* query : std::set<Query*>(queries_))
        query->databaseDestroyed();
    session_->remove(this);
}

void Database::setParams(ParamList params)
{
    if (connected())
        throw EDatabaseError(QStringLiteral("Não é possível alterar os parâmetros de %1 com a conexão aberta").arg(databaseName_));
    params_ = std::move(params);
}

Dialect Database::dialect()
{
    return connection().dialect();
}

void Database::open()
{
    if (connected())
        return;
    if (!connector_)
        throw EDatabaseError(QStringLiteral("Nenhuma forma de conexão definida para %1").arg(databaseName_));
    connection_ = connector_(params_);
    borrowed_ = false;
    if (!afterConnect)
        return;
    try {
        afterConnect(*this);
    } catch (...) {
        releaseConnection();
        throw;
    }
}

void Database::close()
{
    closeDatasets();
    releaseConnection();
}

void Database::attach(const void* handle)
{
    const auto* h = static_cast<const KavroDbHandle*>(handle);
    if (!h)
        throw EDatabaseError(QStringLiteral("Handle de banco de dados inválido: nenhum handle informado."));
    if (h->magic != KAVRO_DB_HANDLE_MAGIC)
        throw EDatabaseError(QStringLiteral("Handle de banco de dados inválido: não é um KavroDbHandle."));
    if (h->driver != KAVRO_DB_DRIVER_SQLITE && h->driver != KAVRO_DB_DRIVER_POSTGRESQL)
        throw EDatabaseError(QStringLiteral("Handle de banco de dados inválido: driver %1 não suportado.").arg(h->driver));
    if (!h->connection)
        throw EDatabaseError(QStringLiteral("Handle de banco de dados inválido: conexão vazia."));
    close();
    if (h->driver == KAVRO_DB_DRIVER_POSTGRESQL)
        connection_ = std::make_unique<PgConnection>(static_cast<pg_conn*>(h->connection), false);
    else
        connection_ = std::make_unique<SqliteConnection>(static_cast<sqlite3*>(h->connection), false);
    borrowed_ = true;
}

void Database::closeDatasets()
{
    for (Query* query : std::set<Query*>(queries_))
        query->close();
}

DriverConnection& Database::connection()
{
    if (!connected())
        open();
    return *connection_;
}

void Database::releaseConnection()
{
    if (!connection_)
        return;
    // prepared statements belong to the connection: drop them before letting it go
    for (Query* query : std::set<Query*>(queries_))
        query->releaseStatements();
    connection_.reset();
    borrowed_ = false;
    lockGroup_ = nullptr; // a group open on the connection ended with it
}

} // namespace kavro::db

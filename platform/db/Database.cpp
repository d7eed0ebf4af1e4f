/*
 * Supplies queries with a connection: connection() opens one through the connector when none is
 * held, while attach() takes one over from a host's handle. Either kind ends in
 * releaseConnection(), which has the registered queries drop their statements first. The object is
 * entered in its session from construction to destruction.
 */
#include "Database.h"

#include "DatabaseError.h"
#include "DriverRegistry.h"
#include "Query.h"
#include "Session.h"

namespace kavro::db {

Database::Database(QString databaseName, Session* session)
    : databaseName_(std::move(databaseName)), session_(session ? session : &defaultSession())
{
    session_->add(this);
}

Database::~Database()
{
    releaseConnection();
    // Walks a copy, so a query that unregisters itself during the call does not invalidate the
    // loop.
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
    // connection_ is already set here, so afterConnect can run statements through connection()
    // without opening again.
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
    // The handle is read before close(), so a refused one leaves the present connection and its
    // datasets untouched.
    const BorrowedConnection host = readHostHandle(handle);
    close();
    connection_ = host.driver->attach(host.native);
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

#pragma once
#include "Dialect.h"
#include "Driver.h"
#include "ParamList.h"

#include <QString>
#include <functional>
#include <memory>
#include <set>

namespace kavro::db {

class LockGroup;
class Query;
class Session;

// Opens a connection by itself from a parameter set (server, user, password ...).
using Connector = std::function<std::unique_ptr<DriverConnection>(const ParamList&)>;

// One database connection known by its name. It either borrows a host's open connection
// (attach / detach, never closing it) or opens one by itself through its connector, after which
// its afterConnect event prepares the session.
class Database {
public:
    explicit Database(QString databaseName, Session* session = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& databaseName() const { return databaseName_; }

    const ParamList& params() const { return params_; }
    // The parameter set can only be replaced while no connection is open.
    void setParams(ParamList params);

    bool connected() const { return connection_ != nullptr; }
    bool attached() const { return connected() && borrowed_; }
    Dialect dialect();

    // Opens a connection by itself with its parameters, then runs afterConnect. A failing
    // afterConnect closes the connection again, so the next use repeats the whole set-up.
    void open();
    // Closes every dataset, then releases the connection: a borrowed one is only let go.
    void close();
    // Takes over a host's open connection: `handle` must point to a valid KavroDbHandle.
    void attach(const void* handle);
    void detach() { close(); }
    void closeDatasets();

    // The open connection; opens one by itself when there is none.
    DriverConnection& connection();

    void setConnector(Connector connector) { connector_ = std::move(connector); }
    std::function<void(Database&)> afterConnect;
    // Sees the text of every statement sent through this database, in order.
    std::function<void(const QString&)> statementMonitor;

    void registerQuery(Query* query) { queries_.insert(query); }
    void unregisterQuery(Query* query) { queries_.erase(query); }

    // The lock group open on this connection, if any; it is told when each statement ends.
    LockGroup* lockGroup() const { return lockGroup_; }
    void setLockGroup(LockGroup* group) { lockGroup_ = group; }

private:
    void releaseConnection();

    QString databaseName_;
    Session* session_;
    ParamList params_;
    Connector connector_;
    std::unique_ptr<DriverConnection> connection_;
    bool borrowed_ = false;
    std::set<Query*> queries_;
    LockGroup* lockGroup_ = nullptr;
};

} // namespace kavro::db

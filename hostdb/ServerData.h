#pragma once
// The demo and bulk sets on a server. They are written once, by the embedded host database's own
// code (Demo.cpp, Bulk.cpp), into a temporary embedded database, and copied from there: the
// server gets exactly the rows, shipped boxes and sequence the embedded database has.

#include "ServerDatabase.h"

#include <filesystem>

struct sqlite3;

namespace kavro::hostdb::server {

// A temporary embedded host database holding the data sets the options ask for; removed with
// this object.
class EmbeddedDataSets {
public:
    explicit EmbeddedDataSets(const ServerCreateOptions& options);
    ~EmbeddedDataSets();
    EmbeddedDataSets(const EmbeddedDataSets&) = delete;
    EmbeddedDataSets& operator=(const EmbeddedDataSets&) = delete;

    sqlite3* get() const { return connection_.get(); }

private:
    std::filesystem::path dir_;
    Connection connection_;
};

// Copies every business table's rows and the sequence's value, inside the caller's transaction.
void copyDataSets(pg_conn* server, sqlite3* embedded);

} // namespace kavro::hostdb::server

#pragma once
// A host database on the test cluster, with the host's connection open on it as the ERP hands it
// over (logged in as kavro, role enabled) and "Data_Base" in a session of the test's own.

#include "support/PgCluster.h"
#include "support/QtPrinters.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <kavro/KavroDbHandle.h>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace kavro::test {

struct PgConnDeleter {
    void operator()(PGconn* conn) const { PQfinish(conn); }
};
using PgConnPtr = std::unique_ptr<PGconn, PgConnDeleter>;

inline PgConnPtr pgConnect(const std::string& conninfo)
{
    PgConnPtr conn(PQconnectdb(conninfo.c_str()));
    if (PQstatus(conn.get()) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(conn.get()));
    return conn;
}

// Runs statements on a connection; throws with the server's message.
inline void pgExec(PGconn* conn, const std::string& sql)
{
    PGresult* result = PQexec(conn, sql.c_str());
    const ExecStatusType status = PQresultStatus(result);
    PQclear(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(PQerrorMessage(conn) + std::string(" in ") + sql);
}

// The first column of every row, as text ("" for NULL).
inline QStringList pgColumn(PGconn* conn, const std::string& sql)
{
    PGresult* result = PQexec(conn, sql.c_str());
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        const std::string message = PQerrorMessage(conn);
        PQclear(result);
        throw std::runtime_error(message + " in " + sql);
    }
    QStringList values;
    for (int row = 0; row < PQntuples(result); ++row)
        values << QString::fromUtf8(PQgetvalue(result, row, 0));
    PQclear(result);
    return values;
}

class PgFixture : public testing::Test {
protected:
    explicit PgFixture(bool demo = true) : server(demo) {}

    void SetUp() override
    {
        host.reset(connectAsHost(server));
        handle = KavroDbHandle{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_POSTGRESQL, host.get()};
        adminConn = pgConnect(server.adminConninfo());
    }

    std::unique_ptr<db::Query> query(const QString& sql)
    {
        auto q = std::make_unique<db::Query>(QStringLiteral("Data_Base"));
        q->setSession(session);
        q->setObjectName(QStringLiteral("Q_Teste"));
        q->setSql(sql.split(QLatin1Char('\n')));
        return q;
    }

    void exec(const std::string& sql) const { pgExec(host.get(), sql); }
    QStringList column(const std::string& sql) const { return pgColumn(host.get(), sql); }
    // Seen by the cluster's superuser, outside the host's session.
    QStringList adminColumn(const std::string& sql) const { return pgColumn(adminConn.get(), sql); }
    QString adminOne(const std::string& sql) const
    {
        const QStringList values = adminColumn(sql);
        return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
    }

    PgHostDatabase server;
    PgConnPtr host;
    PgConnPtr adminConn;
    KavroDbHandle handle{};
    db::Session session;
    db::Database database{QStringLiteral("Data_Base"), &session};
};

} // namespace kavro::test

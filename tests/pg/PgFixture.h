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
#include <string>

namespace kavro::test {

class PgFixture : public testing::Test {
protected:
    explicit PgFixture(const HostData& data = {}) : server(data) {}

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

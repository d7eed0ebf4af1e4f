// The host database's full check on a server: the shipping invariants, read in one snapshot, and
// the B-tree indexes of the host's schemas checked with amcheck where the administrator has
// installed that extension in the database (the check needs it; the tool installs nothing).

#include "ServerSql.h"
#include "Verify.h"

namespace kavro::hostdb::server {

namespace {

constexpr int kListed = 20;

void invariant(PGconn* conn, const ShippingInvariant& check, VerifyReport& report)
{
    pq::exec(conn, "savepoint kavro_verifica");
    try {
        const pq::Result rows = pq::query(conn, check.server());
        const int found = PQntuples(rows.get());
        for (int row = 0; row < found && row < kListed; ++row)
            report.inconsistencies.push_back(std::string(check.description) + ": " + pq::text(rows, row, 0));
        if (found > kListed)
            report.inconsistencies.push_back(std::string(check.description) + ": e mais "
                                             + std::to_string(found - kListed));
        pq::exec(conn, "release savepoint kavro_verifica");
    } catch (const HostDbError& error) {
        pq::exec(conn, "rollback to savepoint kavro_verifica");
        report.damage.push_back(std::string("não foi possível verificar \"") + check.description + "\": " + error.what());
    }
}

void indexes(PGconn* conn, VerifyReport& report)
{
    const pq::Result installed = pq::query(conn, "select 1 from pg_catalog.pg_extension where extname = 'amcheck'");
    if (PQntuples(installed.get()) == 0) {
        report.notes.push_back("índices não verificados: a extensão amcheck não está instalada neste banco de dados "
                               "(create extension amcheck, como administrador, para incluí-los)");
        return;
    }
    const pq::Result list = pq::query(
        conn, "select c.oid::text, n.nspname || '.' || c.relname from pg_catalog.pg_index i "
              "join pg_catalog.pg_class c on c.oid = i.indexrelid "
              "join pg_catalog.pg_namespace n on n.oid = c.relnamespace "
              "join pg_catalog.pg_am a on a.oid = c.relam "
              "where a.amname = 'btree' and c.relpersistence = 'p' and n.nspname like 'kavro%' order by 2");
    for (int row = 0; row < PQntuples(list.get()); ++row) {
        const std::string name = pq::text(list, row, 1);
        pq::exec(conn, "savepoint kavro_verifica");
        try {
            pq::query(conn, "select bt_index_check($1::oid, true)", {pq::text(list, row, 0)});
            pq::exec(conn, "release savepoint kavro_verifica");
        } catch (const HostDbError& error) {
            pq::exec(conn, "rollback to savepoint kavro_verifica");
            report.damage.push_back("índice " + name + " danificado: " + error.what());
        }
    }
}

} // namespace

VerifyReport verify(const std::string& conninfo)
{
    ServerConnection connection = open(conninfo, {});
    PGconn* conn = connection.get();
    VerifyReport report;
    // one snapshot: a shipment committed while the check runs is seen whole or not at all
    pq::exec(conn, "begin isolation level repeatable read read only");
    for (const ShippingInvariant& check : shippingInvariants())
        invariant(conn, check, report);
    indexes(conn, report);
    pq::exec(conn, "commit");
    return report;
}

} // namespace kavro::hostdb::server

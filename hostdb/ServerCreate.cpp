#include "ServerData.h"
#include "ServerDatabase.h"
#include "ServerSql.h"

#include <cstring>

namespace kavro::hostdb::server {

namespace {

constexpr const char* kRoleName = "KAVRO_USER";

void refuseExisting(PGconn* conn)
{
    const std::string found = pq::text(
        pq::query(conn, "select string_agg(nspname, ', ' order by nspname) from pg_namespace "
                        "where nspname in ('kavro', 'kavro_ven', 'kavro_fin', 'kavro_fis', 'kavro_pcp', 'kavro_mat')"),
        0, 0);
    if (!found.empty())
        throw HostDbError("O banco de dados do servidor já contém um banco de dados do host Kavro (esquemas " + found
                          + "); nada foi alterado.");
}

bool roleExists(PGconn* conn, const char* role)
{
    return PQntuples(pq::query(conn, "select 1 from pg_roles where rolname = $1", {std::string(role)}).get()) > 0;
}

// The password goes to the server only as its salted verifier, never in the clear, so no
// statement log of the server can show it.
void setPassword(PGconn* conn, const std::string& password)
{
    char* verifier = PQencryptPasswordConn(conn, password.c_str(), kServerUser, nullptr);
    if (!verifier)
        throw HostDbError(pq::errorMessage(conn, nullptr));
    char* literal = PQescapeLiteral(conn, verifier, std::strlen(verifier));
    PQfreemem(verifier);
    if (!literal)
        throw HostDbError(pq::errorMessage(conn, nullptr));
    const std::string statement = std::string("alter role ") + kServerUser + " password " + literal;
    PQfreemem(literal);
    pq::exec(conn, statement);
}

// The user logs in and does not inherit the role: the role's privileges come only with
// SET ROLE and its password, as on Oracle. Roles belong to the whole server, so another host
// database on it may already have made them.
ServerCreated createRoles(PGconn* conn, const std::optional<std::string>& userPassword)
{
    ServerCreated created;
    created.userExisted = roleExists(conn, kServerUser);
    if (!created.userExisted && !userPassword)
        throw HostDbError("O usuário kavro ainda não existe no servidor: informe a sua senha.");
    pq::exec(conn, std::string(created.userExisted ? "alter" : "create") + " role " + kServerUser + " login noinherit");
    if (userPassword) {
        setPassword(conn, *userPassword);
        created.passwordSet = true;
    }
    if (!roleExists(conn, kServerRole))
        pq::exec(conn, std::string("create role ") + kServerRole + " nologin");
    pq::exec(conn, std::string("grant ") + kServerRole + " to " + kServerUser);
    return created;
}

} // namespace

ServerCreated create(const std::string& conninfo, const ServerCreateOptions& options)
{
    if (options.rolePassword.empty() || (options.userPassword && options.userPassword->empty()))
        throw HostDbError("As senhas do usuário e do papel do banco de dados do host não podem ser vazias.");
    if (options.orders < 0 || options.boxes < 0)
        throw HostDbError("O número de pedidos e de caixas não pode ser negativo.");

    ServerConnection admin = open(conninfo, {});
    PGconn* conn = admin.get();
    refuseExisting(conn);
    std::optional<EmbeddedDataSets> data;
    if (options.demo || options.orders > 0 || options.boxes > 0)
        data.emplace(options);

    // One transaction, roles included: a creation that fails leaves the server as it was.
    pq::exec(conn, "begin");
    const ServerCreated created = createRoles(conn, options.userPassword);
    for (const char* script : {kSchemaSql, kSessionSql, kPackagesSql, kTriggersSql, kPrivilegesSql})
        pq::exec(conn, script);
    pq::query(conn, "select kavro.grava_senha_papel($1, $2, $3)", {std::string(kRoleName), std::string(kServerRole), options.rolePassword});
    if (data)
        copyDataSets(conn, data->get());
    pq::exec(conn, "commit");
    // Statistics for the planner from the start, rather than whenever autovacuum comes round:
    // until then every table looks nearly empty to it.
    if (data)
        pq::exec(conn, "analyze");
    return created;
}

} // namespace kavro::hostdb::server

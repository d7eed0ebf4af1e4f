#include "ServerData.h"
#include "ServerDatabase.h"
#include "ServerSql.h"

#include <cstring>

namespace kavro::hostdb::server {

namespace {

constexpr const char* kRoleName = "KAVRO_USER";
constexpr std::size_t kMaxRoleName = 63; // the server's NAMEDATALEN - 1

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

bool roleExists(PGconn* conn, const std::string& role)
{
    return PQntuples(pq::query(conn, "select 1 from pg_roles where rolname = $1", {role}).get()) > 0;
}

std::string identifier(PGconn* conn, const std::string& name)
{
    char* quoted = PQescapeIdentifier(conn, name.c_str(), name.size());
    if (!quoted)
        throw HostDbError(pq::errorMessage(conn, nullptr));
    std::string result = quoted;
    PQfreemem(quoted);
    return result;
}

std::string replaced(std::string text, const std::string& placeholder, const std::string& value)
{
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

// The server's statement log must not see a password, its verifier or its hash: the statements
// that carry them run with the log off for this transaction (log_statement and its kin may be
// set by a superuser, or by a user the server lets set them). Where the administrator may not,
// the log must already be off, or nothing is done.
class LogOff {
public:
    explicit LogOff(PGconn* conn) : conn_(conn)
    {
        saved_ = pq::text(pq::query(conn_, "select current_setting('log_statement') || ',' || "
                                           "current_setting('log_min_duration_statement') || ',' || "
                                           "current_setting('log_min_error_statement')"),
                          0, 0);
        pq::exec(conn_, "savepoint kavro_log");
        try {
            pq::exec(conn_, "set local log_statement = 'none'; set local log_min_duration_statement = -1; "
                            "set local log_min_error_statement = 'panic'");
            pq::exec(conn_, "release savepoint kavro_log");
            switched_ = true;
        } catch (const HostDbError&) {
            pq::exec(conn_, "rollback to savepoint kavro_log; release savepoint kavro_log");
            if (!saved_.starts_with("none,-1,"))
                throw HostDbError("O registro de comandos do servidor está ligado (log_statement ou "
                                  "log_min_duration_statement) e este usuário não pode desligá-lo na sua sessão: "
                                  "as senhas iriam para o registro. Crie o banco de dados do host com um "
                                  "superusuário, ou desligue o registro de comandos antes; nada foi alterado.");
        }
    }
    ~LogOff()
    {
        if (!switched_ || PQtransactionStatus(conn_) != PQTRANS_INTRANS)
            return;
        const auto comma = saved_.find(','), second = saved_.find(',', comma + 1);
        pq::query(conn_, "select set_config('log_statement', $1, true), set_config('log_min_duration_statement', $2, true), "
                         "set_config('log_min_error_statement', $3, true)",
                  {saved_.substr(0, comma), saved_.substr(comma + 1, second - comma - 1), saved_.substr(second + 1)});
    }
    LogOff(const LogOff&) = delete;
    LogOff& operator=(const LogOff&) = delete;

private:
    PGconn* conn_;
    std::string saved_;
    bool switched_ = false;
};

// The password goes to the server only as its salted verifier, never in the clear, and with the
// statement log off.
void setPassword(PGconn* conn, const std::string& user, const std::string& password)
{
    char* verifier = PQencryptPasswordConn(conn, password.c_str(), user.c_str(), nullptr);
    if (!verifier)
        throw HostDbError(pq::errorMessage(conn, nullptr));
    char* literal = PQescapeLiteral(conn, verifier, std::strlen(verifier));
    PQfreemem(verifier);
    if (!literal)
        throw HostDbError(pq::errorMessage(conn, nullptr));
    const std::string statement = "alter role " + identifier(conn, user) + " password " + literal;
    PQfreemem(literal);
    pq::exec(conn, statement);
}

// This host database's own login and module role, named after the database. Roles belong to the
// whole server: a role of that name already there belongs to someone else (or to a host database
// of that name dropped earlier), and is never taken over or given a new password.
ServerCreated createRoles(PGconn* conn)
{
    const std::string database = pq::text(pq::query(conn, "select current_database()"), 0, 0);
    ServerCreated created;
    created.user = "kavro_" + database;
    created.role = created.user + "_user";
    if (created.role.size() > kMaxRoleName)
        throw HostDbError("O nome do banco de dados \"" + database + "\" é longo demais para dar nome ao usuário do "
                          "banco de dados do host (até " + std::to_string(kMaxRoleName - 11) + " caracteres); nada foi alterado.");
    for (const std::string& role : {created.user, created.role})
        if (roleExists(conn, role))
            throw HostDbError("O papel " + role + " já existe no servidor: outro banco de dados do host o usa ou o usou. "
                              "Remova-o (drop role) se não for mais usado, ou crie o banco de dados do host com outro nome; "
                              "nada foi alterado.");
    pq::exec(conn, "create role " + identifier(conn, created.user) + " login noinherit");
    pq::exec(conn, "create role " + identifier(conn, created.role) + " nologin");
    return created;
}

// Tried in a savepoint: what the administrator may not do is reported, not fatal.
bool tried(PGconn* conn, const std::string& sql)
{
    pq::exec(conn, "savepoint kavro_tentativa");
    try {
        pq::exec(conn, sql);
        pq::exec(conn, "release savepoint kavro_tentativa");
        return true;
    } catch (const HostDbError&) {
        pq::exec(conn, "rollback to savepoint kavro_tentativa; release savepoint kavro_tentativa");
        return false;
    }
}

// Statistics for the planner from the start, rather than whenever autovacuum comes round: until
// then every table looks nearly empty to it. A table still empty (the shipped boxes, at first)
// is left never analysed. The planner then takes it for a table of some pages and reaches it by
// its indexes; statistics that said "empty" had it read the whole table instead, in the plans
// each workstation keeps for its prepared statements and the functions' own, while every
// shipment made the table larger.
void analyzeTablesWithRows(PGconn* conn)
{
    const pq::Result tables = pq::query(conn, "select format('%I.%I', n.nspname, c.relname) "
                                              "  from pg_class c join pg_namespace n on n.oid = c.relnamespace "
                                              " where c.relkind = 'r' and n.nspname like 'kavro%' order by 1");
    for (int row = 0; row < PQntuples(tables.get()); ++row) {
        const std::string table = pq::text(tables, row, 0);
        if (PQntuples(pq::query(conn, "select 1 from " + table + " limit 1").get()) > 0)
            pq::exec(conn, "analyze " + table);
    }
}

} // namespace

ServerCreated create(const std::string& conninfo, const ServerCreateOptions& options)
{
    if (options.rolePassword.empty() || !options.userPassword || options.userPassword->empty())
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
    ServerCreated created = createRoles(conn);
    const std::string user = identifier(conn, created.user), role = identifier(conn, created.role);
    for (const char* script : {kSchemaSql, kSessionSql, kPackagesSql, kTriggersSql})
        pq::exec(conn, script);
    pq::exec(conn, replaced(replaced(kPrivilegesSql, "@usuario@", user), "@papel@", role));
    {
        const LogOff logOff(conn);
        setPassword(conn, created.user, *options.userPassword);
        pq::query(conn, "select kavro.grava_senha_papel($1, $2, $3, $4)",
                  {std::string(kRoleName), created.role, created.user, options.rolePassword});
    }
    // A workstation that dies in the middle of a shipment lets go of its row locks within a
    // second, even while its statement still runs. Only the database's owner (or a superuser)
    // may set it.
    created.checkIntervalSet =
        tried(conn, "alter database " + identifier(conn, pq::text(pq::query(conn, "select current_database()"), 0, 0))
                        + " set client_connection_check_interval = '1s'");
    // Workstations of one host database share its login, and a login may end its own sessions:
    // in this database no one but a superuser may end or cancel another session.
    created.signalsClosed = tried(conn, "revoke execute on function pg_catalog.pg_terminate_backend(integer, bigint), "
                                        "pg_catalog.pg_cancel_backend(integer) from public");
    if (data)
        copyDataSets(conn, data->get());
    pq::exec(conn, "commit");
    if (data)
        analyzeTablesWithRows(conn);
    return created;
}

} // namespace kavro::hostdb::server

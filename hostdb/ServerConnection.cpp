/*
 * Opens libpq connections for the host database's server code and reworks the connection strings
 * behind them. open() checks the string, lets a non-empty login override it and connects;
 * connect() and setHostSetting() start from that connection and run their SQL on it. A failed
 * connection becomes a HostDbError after the passwords found in the string and the login are
 * replaced in its message. serverPart() contacts no server: it rebuilds a string from the parsed
 * options, keeping a fixed list of keywords.
 */
#include "ServerDatabase.h"

#include "ServerSql.h"

#include <libpq-fe.h>

#include <map>
#include <set>
#include <vector>

namespace kavro::hostdb::server {

namespace {

// Every password the connection string holds, besides the one given apart.
std::vector<std::string> passwords(const std::string& conninfo, const Login& login)
{
    std::vector<std::string> found;
    // Empty passwords stay out of the list: withoutSecrets() would match an empty string at every
    // position and never finish.
    if (!login.password.empty())
        found.push_back(login.password);
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), nullptr);
    // A string that does not parse gives null options, so the loop ends at once; PQconninfoFree
    // accepts null too.
    for (PQconninfoOption* option = options; option && option->keyword; ++option)
        if (option->val && *option->val && std::string(option->keyword) == "password")
            found.emplace_back(option->val);
    PQconninfoFree(options);
    return found;
}

std::string withoutSecrets(std::string message, const std::vector<std::string>& secrets)
{
    for (const std::string& secret : secrets)
        for (std::size_t at = message.find(secret); at != std::string::npos; at = message.find(secret, at))
            message.replace(at, secret.size(), "***");
    return message;
}

// Quotes a value by libpq's connection string rules, with a backslash before each quote or
// backslash: it's becomes 'it\'s'.
std::string quoted(const std::string& value)
{
    std::string out = "'";
    for (char c : value) {
        if (c == '\\' || c == '\'')
            out += '\\';
        out += c;
    }
    return out + "'";
}

} // namespace

ServerConnection::~ServerConnection()
{
    // PQfinish accepts null, so a released or moved-from object needs no check.
    PQfinish(conn_);
}

ServerConnection& ServerConnection::operator=(ServerConnection&& other) noexcept
{
    // Self-assignment would close the connection and then keep the dead pointer.
    if (this != &other) {
        PQfinish(conn_);
        conn_ = other.release();
    }
    return *this;
}

ServerConnection open(const std::string& conninfo, const Login& login)
{
    char* parseError = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(conninfo.c_str(), &parseError);
    PQfreemem(parseError); // it may quote the text, password and all
    if (!parsed)
        throw HostDbError("A cadeia de conexão com o servidor é inválida.");
    PQconninfoFree(parsed);

    // The final argument 1 to PQconnectdbParams makes libpq expand the whole string given as
    // dbname. Later keywords win over the expanded ones, so the login's user and password must
    // come after it.
    std::vector<const char*> keywords{"dbname"};
    std::vector<const char*> values{conninfo.c_str()};
    if (!login.user.empty()) {
        keywords.push_back("user");
        values.push_back(login.user.c_str());
    }
    if (!login.password.empty()) {
        keywords.push_back("password");
        values.push_back(login.password.c_str());
    }
    // Both arrays must stay in step and end in null, which is how libpq finds the end.
    keywords.insert(keywords.end(), {"client_encoding", "application_name", nullptr});
    values.insert(values.end(), {"UTF8", "kavro-host", nullptr});
    ServerConnection connection(PQconnectdbParams(keywords.data(), values.data(), 1));
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw HostDbError("Não foi possível conectar ao servidor de banco de dados: "
                          + withoutSecrets(pq::errorMessage(connection.get(), nullptr), passwords(conninfo, login)));
    PQsetNoticeProcessor(connection.get(), [](void*, const char*) {}, nullptr);
    return connection;
}

ServerConnection connect(const std::string& conninfo, const Login& login)
{
    ServerConnection connection = open(conninfo, login);
    pq::exec(connection.get(), "select kavro.limpa_sessoes_encerradas()");
    return connection;
}

void setHostSetting(const std::string& conninfo, const std::string& name, const std::string& value)
{
    ServerConnection connection = open(conninfo, {});
    // Names match without regard to case, and the upsert relies on a unique index over
    // upper(name). Updating a setting keeps the spelling of the name already stored.
    if (value.empty()) {
        pq::query(connection.get(), "delete from kavro.host_setting where upper(name) = upper($1)", {name});
        return;
    }
    pq::query(connection.get(),
               "insert into kavro.host_setting (name, value) values ($1, $2) "
               "on conflict ((upper(name))) do update set value = excluded.value",
               {name, value});
}

std::string serverPart(const std::string& conninfo)
{
    // Where the server is and how to trust it; anything else (user, password, passfile, the
    // client's certificate and key and the key's passphrase, options) is the administrator's.
    static const std::set<std::string> kept = {
        "service",        "host",           "hostaddr",      "port",
        "dbname",         "connect_timeout", "sslmode",      "sslrootcert",
        "sslcrl",         "sslcrldir",      "sslsni",        "ssl_min_protocol_version",
        "ssl_max_protocol_version", "requiressl", "gssencmode", "krbsrvname",
        "gsslib",         "channel_binding", "requirepeer",  "target_session_attrs",
        "keepalives",     "keepalives_idle", "keepalives_interval", "keepalives_count",
        "tcp_user_timeout",
    };
    // A workstation switched off or a network that stops answering is noticed within a minute
    // and a half, not at the operating system's own time-outs.
    std::map<std::string, std::string> keepalives = {
        {"keepalives", "1"}, {"keepalives_idle", "60"}, {"keepalives_interval", "10"}, {"keepalives_count", "3"}};
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), nullptr);
    if (!options)
        throw HostDbError("A cadeia de conexão com o servidor é inválida.");
    std::string part;
    for (PQconninfoOption* option = options; option->keyword; ++option) {
        const std::string keyword = option->keyword;
        if (!option->val || !*option->val || !kept.contains(keyword))
            continue;
        // A value from the string displaces the default of the same keyword. With host=db user=adm
        // keepalives_idle=30 the result is host='db' keepalives_idle='30' keepalives=1
        // keepalives_count=3 keepalives_interval=10, so a silent peer is given up after about 30 +
        // 3 * 10 = 60 seconds instead of 90.
        keepalives.erase(keyword);
        part += (part.empty() ? "" : " ") + keyword + "=" + quoted(option->val);
    }
    PQconninfoFree(options);
    for (const auto& [keyword, value] : keepalives)
        part += (part.empty() ? "" : " ") + keyword + "=" + value;
    return part;
}

} // namespace kavro::hostdb::server

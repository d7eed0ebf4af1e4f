#include "HostDatabase.h"

#include "Credentials.h"
#include "Packages.h"
#include "Schema.h"
#include "Sql.h"

#include <sqlite3.h>

#include <set>

namespace kavro::hostdb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogonDenied = "ORA-01017: invalid username/password; logon denied";

[[noreturn]] void notHostDatabase(const fs::path& dir, const std::string& missing)
{
    throw HostDbError("A pasta \"" + dir.string()
                      + "\" não é um banco de dados do host Kavro: falta o arquivo " + missing
                      + ".");
}

[[noreturn]] void notOurs(const fs::path& file)
{
    throw HostDbError("O arquivo \"" + file.string()
                      + "\" não pertence a um banco de dados do host Kavro.");
}

[[noreturn]] void damaged(const fs::path& file, const std::string& detail)
{
    throw HostDbError("O arquivo \"" + file.string()
                          + "\" do banco de dados do host Kavro está danificado (" + detail
                          + "); restaure-o de uma cópia de segurança.",
                      SQLITE_CORRUPT);
}

// What SQLite's refusal of one of the folder's files means for the user: a file cut short or
// overwritten in part is damaged; a file that is no SQLite database at all belongs elsewhere.
[[noreturn]] void refused(const fs::path& file, const HostDbError& error)
{
    if ((error.sqliteCode() & 0xff) == SQLITE_CORRUPT)
        damaged(file, error.what());
    notOurs(file);
}

void checkMark(sqlite3* db, const std::string& schema, const fs::path& file)
{
    std::int64_t id = 0;
    try {
        id = sql::queryInteger(db, "pragma " + schema + ".application_id");
    } catch (const HostDbError& error) {
        refused(file, error);
    }
    if (id == kApplicationId)
        return;
    // every file is marked when it is made: an empty one has lost all it held
    std::error_code ignored;
    if (fs::file_size(file, ignored) == 0)
        damaged(file, "arquivo vazio");
    notOurs(file);
}

std::set<std::string> attachedSchemas(sqlite3* db)
{
    std::set<std::string> names;
    sql::Statement list(db, "pragma database_list");
    while (list.step())
        names.insert(list.text(1));
    return names;
}

void attachSchemaFiles(sqlite3* db, const fs::path& dir)
{
    const auto attached = attachedSchemas(db);
    for (const std::string schema : kSchemas) {
        if (attached.count(schema))
            continue;
        const fs::path file = dir / (schema + ".db");
        // ATTACH would create a missing file: check first, so a wrong folder is refused and
        // never filled with empty schema files.
        if (!fs::is_regular_file(file))
            notHostDatabase(dir, file.filename().string());
        try {
            sql::Statement attach(db, "attach database ?1 as " + schema);
            attach.bind(1, file.string()).run();
        } catch (const HostDbError& error) {
            refused(file, error);
        }
        checkMark(db, schema, file);
    }
    if (!attached.count("kavro"))
        sql::exec(db, "attach database ':memory:' as kavro");
}

// Every file keeps a rollback journal and syncs fully: SQLite commits a transaction that spans
// several attached files atomically only in these modes (never in WAL). Each page a statement
// reads has its cells' sizes checked against the page (cell_size_check): a page overwritten in
// part then fails the statement that reads it as a damaged database, instead of being read,
// and written back, as it is. The full check of every page is kavro-hostdb verificar.
void applyPragmas(sqlite3* db)
{
    std::string pragmas = "pragma main.journal_mode = delete; pragma main.synchronous = full;";
    for (const std::string schema : kSchemas)
        pragmas += "pragma " + schema + ".journal_mode = delete; pragma " + schema
                   + ".synchronous = full;";
    pragmas += "pragma case_sensitive_like = on; pragma foreign_keys = on; pragma cell_size_check = on;";
    sql::exec(db, pragmas);
}

} // namespace

void logIn(sqlite3* db, const Login& login)
{
    sql::Statement user(db, "select salt, hash, iterations from main.host_user where name = ?1");
    user.bind(1, login.user);
    if (!user.step()) {
        // Spend the same work on an unknown user as on a wrong password, so the answer's
        // timing does not tell which users exist.
        static constexpr char kNoSalt[] = "00000000000000000000000000000000";
        static constexpr char kNoHash[] =
            "0000000000000000000000000000000000000000000000000000000000000000";
        verifyPassword(login.password, {kNoSalt, kNoHash, kPasswordIterations});
        throw HostDbError(kLogonDenied);
    }
    const PasswordHash stored{user.text(0), user.text(1), static_cast<int>(user.integer(2))};
    if (!verifyPassword(login.password, stored))
        throw HostDbError(kLogonDenied);
}

Connection::~Connection()
{
    sqlite3_close_v2(db_);
}

Connection& Connection::operator=(Connection&& other) noexcept
{
    if (this != &other) {
        sqlite3_close_v2(db_);
        db_ = other.release();
    }
    return *this;
}

void prepareConnection(sqlite3* db)
{
    const char* mainName = sqlite3_db_filename(db, "main");
    if (!mainName || !*mainName)
        throw HostDbError("A conexão com o banco de dados do host precisa estar aberta sobre o "
                          "arquivo kavro.db, não em memória.");
    const fs::path mainFile(mainName);
    sqlite3_busy_timeout(db, 5000);
    // A double-quoted word is a name only, as in Oracle, never a string read by SQLite's
    // compatibility switch: an unknown name fails instead of comparing with its own text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    checkMark(db, "main", mainFile);
    attachSchemaFiles(db, mainFile.parent_path());
    applyPragmas(db);
    registerHostFunctions(db);
    createSessionObjects(db);
}

Connection connect(const fs::path& dir, const Login& login)
{
    const fs::path mainFile = dir / kMainFile;
    if (!fs::is_regular_file(mainFile))
        notHostDatabase(dir, kMainFile);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(mainFile.string().c_str(), &raw, SQLITE_OPEN_READWRITE,
                                   nullptr);
    Connection connection(raw);
    if (rc != SQLITE_OK)
        throw HostDbError("Não foi possível abrir \"" + mainFile.string()
                          + "\": " + sqlite3_errmsg(raw));
    prepareConnection(connection.get());
    logIn(connection.get(), login);
    return connection;
}

} // namespace kavro::hostdb

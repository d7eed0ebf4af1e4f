/*
 * Checks how a session on the host database is opened and refused. Tests create a database in a
 * temporary folder, spoil the login or one of the files, and compare the error text that
 * connectError() returns. Two further routes to a session are covered: loading the extension into
 * a connection opened with plain SQLite, and calling prepareConnection() directly. Refusals must
 * also leave the folder as it was, so several tests check that no file has appeared.
 */
#include "HostDbFixture.h"

#include <fstream>

namespace kavro::test {
namespace {

namespace fs = std::filesystem;
using hostdb::HostDbError;

// Returns the error's text, or an empty string when the login succeeds. Exceptions other than
// HostDbError pass through and fail the test.
std::string connectError(const fs::path& dir, const hostdb::Login& login)
{
    try {
        hostdb::connect(dir, login);
    } catch (const HostDbError& e) {
        return e.what();
    }
    return {};
}

TEST(HostDbConnect, RightLoginOpensASessionOnEveryFile)
{
    TempDir tmp;
    createHostDb(tmp.path(), false);
    // User names are not case-sensitive, as Oracle's unquoted names.
    for (const char* user : {"KAVRO", "kavro"}) {
        auto connection = hostdb::connect(tmp.path(), {user, kUserPassword});
        sqlite3* db = connection.get();
        EXPECT_EQ(queryText(db, "select dummy from dual"), "X");
        EXPECT_EQ(queryInteger(db, "select count(*) from pragma_database_list where name in "
                                   "('main', 'kavro', 'kavro_ven', 'kavro_fin', 'kavro_fis', "
                                   "'kavro_pcp', 'kavro_mat')"),
                  7);
        // The private schema lives in memory; everything else is a file of the folder.
        EXPECT_EQ(queryText(db, "select file from pragma_database_list where name = 'kavro'"),
                  "");
        // SQLite reports the resolved path of a file, so the expected one is made canonical too;
        // otherwise a temporary folder behind a symbolic link would not match.
        EXPECT_EQ(queryText(db, "select file from pragma_database_list where name = 'kavro_pcp'"),
                  (fs::canonical(tmp.path()) / "kavro_pcp.db").string());
        // Oracle's LIKE tells capitals from small letters.
        EXPECT_EQ(queryInteger(db, "select 'abc' like 'ABC'"), 0);
        EXPECT_EQ(queryInteger(db, "pragma busy_timeout"), 5000);
    }
}

TEST(HostDbConnect, WrongLoginIsRefusedAsOracleDoes)
{
    TempDir tmp;
    createHostDb(tmp.path(), false);
    // Covers a wrong, an empty and an almost right password, an unknown user and an empty login.
    // All give the same message, which does not tell which part was wrong.
    const hostdb::Login wrong[] = {
        {"KAVRO", "senha-errada"},
        {"KAVRO", ""},
        {"KAVRO", kUserPassword + " "},
        {"OUTRO", kUserPassword},
        {"", ""},
        // The role's password does not open a session.
        {"KAVRO_USER", kRolePassword},
    };
    for (const auto& login : wrong)
        EXPECT_EQ(connectError(tmp.path(), login),
                  "ORA-01017: invalid username/password; logon denied")
            << login.user << " / " << login.password;
}

TEST(HostDbConnect, FolderThatIsNoHostDatabaseIsRefusedAndLeftAsItWas)
{
    TempDir tmp;
    const hostdb::Login login{"KAVRO", kUserPassword};

    const fs::path empty = tmp / "vazia";
    fs::create_directory(empty);
    EXPECT_NE(connectError(empty, login).find("não é um banco de dados do host Kavro"),
              std::string::npos);
    // Opening a missing file with SQLite's default flags would create it, so an untouched folder
    // is checked as well as the message.
    EXPECT_TRUE(fs::is_empty(empty));

    EXPECT_NE(connectError(tmp / "inexistente", login).find("falta o arquivo kavro.db"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(tmp / "inexistente"));

    // A schema file missing: refused, and not made again by ATTACH.
    const fs::path partial = tmp / "parcial";
    createHostDb(partial, false);
    fs::remove(partial / "kavro_fis.db");
    EXPECT_NE(connectError(partial, login).find("falta o arquivo kavro_fis.db"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(partial / "kavro_fis.db"));

    // Some other program's SQLite file, and a file that is no database at all.
    const fs::path foreign = tmp / "alheia";
    createHostDb(foreign, false);
    fs::remove(foreign / "kavro_mat.db");
    {
        sqlite3* other = nullptr;
        sqlite3_open((foreign / "kavro_mat.db").c_str(), &other);
        // SQLite writes nothing to a new file until something is stored, so the table is what
        // makes this a real database, though not one of the host's.
        exec(other, "create table t (x)");
        sqlite3_close(other);
    }
    EXPECT_NE(connectError(foreign, login).find("não pertence a um banco de dados do host"),
              std::string::npos);
    std::ofstream(foreign / "kavro_mat.db", std::ios::trunc) << "não sou um banco de dados\n";
    EXPECT_NE(connectError(foreign, login).find("não pertence a um banco de dados do host"),
              std::string::npos);
}

TEST(HostDbConnect, ADamagedFileIsReportedAsDamagedNamingIt)
{
    TempDir tmp;
    const hostdb::Login login{"KAVRO", kUserPassword};
    struct Case { const char* file; std::uintmax_t size; const char* detail; };
    // The sizes reach different failures: 8000 and 20000 bytes keep the header but lose pages, 50
    // is shorter than SQLite's 100-byte header, and 0 has a message of its own.
    for (const Case& c : {Case{"kavro_ven.db", 8000, "database disk image is malformed"},
                          Case{"kavro_pcp.db", 50, "unable to open database"},
                          Case{"kavro_mat.db", 0, "arquivo vazio"},
                          Case{"kavro.db", 20000, "database disk image is malformed"}}) {
        // A folder per case, named after the file, so that each damage is done to a fresh
        // database.
        const fs::path dir = tmp / c.file;
        createHostDb(dir, true);
        fs::resize_file(dir / c.file, c.size);
        const std::string error = connectError(dir, login);
        // rfind with position 0 can match at the start only, so this checks that the message
        // begins with the full path of the damaged file.
        EXPECT_EQ(error.rfind("O arquivo \"" + (dir / c.file).string() + "\" do banco de dados do host Kavro está danificado (", 0), 0u)
            << error;
        EXPECT_NE(error.find(c.detail), std::string::npos) << error;
    }
}

TEST(HostDbConnect, TheExtensionPreparesAConnectionOpenedElsewhereAndLogsIn)
{
    TempDir tmp;
    createHostDb(tmp.path(), true);
    // what any SQLite program does: open the main file with the login in its name, load the extension
    const auto open = [&](const std::string& password, sqlite3** db) {
        const std::string uri = "file:" + (tmp / "kavro.db").string() + "?user=kavro&password=" + password;
        EXPECT_EQ(sqlite3_open_v2(uri.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr), SQLITE_OK);
        // SQLite keeps extension loading off by default; without this the load would fail before
        // any login was tried.
        sqlite3_db_config(*db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 1, nullptr);
        char* error = nullptr;
        const int rc = sqlite3_load_extension(*db, hostdb::extensionFile().c_str(), nullptr, &error);
        // The text is copied before sqlite3_free(), because SQLite allocated it and it is gone
        // afterwards.
        const std::string message = error ? error : "";
        sqlite3_free(error);
        return std::pair{rc, message};
    };
    sqlite3* db = nullptr;
    auto [rc, message] = open(kUserPassword, &db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
    EXPECT_EQ(queryText(db, "select \"kavro.pkg_erro.mensagem_erro\"('ORA-20001: Pedido bloqueado.')"),
              "Pedido bloqueado.");
    EXPECT_EQ(queryInteger(db, "select count(*) from kavro_ven.pedido"), 8);
    EXPECT_EQ(queryInteger(db, "pragma busy_timeout"), 5000);
    sqlite3_close(db);

    std::tie(rc, message) = open("senha-errada", &db);
    EXPECT_EQ(rc, SQLITE_ERROR);
    EXPECT_NE(message.find("ORA-01017: invalid username/password; logon denied"), std::string::npos) << message;
    // A failed load leaves the connection open, so it still has to be closed here.
    sqlite3_close(db);
}

TEST(HostDbConnect, PreparingAConnectionTwiceKeepsItsSession)
{
    TempDir tmp;
    createHostDb(tmp.path(), false);
    auto connection = connectHostDb(tmp.path());
    // The private schema lives in memory, so a second preparation that built it afresh would lose
    // this row.
    exec(connection.get(), "insert into kavro.clausula_in (caracter) values ('000000100001')");
    hostdb::prepareConnection(connection.get());
    EXPECT_EQ(queryInteger(connection.get(), "select count(*) from kavro.clausula_in"), 1);
}

TEST(HostDbConnect, InMemoryConnectionIsRefused)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    // The raw handle is handed to a Connection before the call that throws, so that it has an
    // owner by then.
    hostdb::Connection memory(raw);
    EXPECT_THROW(hostdb::prepareConnection(memory.get()), HostDbError);
}

} // namespace
} // namespace kavro::test

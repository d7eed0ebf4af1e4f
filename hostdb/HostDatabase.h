#pragma once
// The host database: the stand-in for the ERP's Oracle database. A host database is a folder
// holding one SQLite file per persistent schema; every connection that opens it gets the
// host's functions, procedures and triggers, and a private in-memory schema `kavro`.

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace kavro::hostdb {

class HostDbError : public std::runtime_error {
public:
    explicit HostDbError(const std::string& message, int sqliteCode = 0)
        : std::runtime_error(message), sqliteCode_(sqliteCode)
    {
    }
    // SQLite's result code when SQLite reported the error, 0 otherwise.
    int sqliteCode() const noexcept { return sqliteCode_; }

private:
    int sqliteCode_;
};

struct Login {
    std::string user;
    std::string password;
};

// Owns one sqlite3 connection; closes it on destruction unless released.
class Connection {
public:
    Connection() = default;
    explicit Connection(sqlite3* db) : db_(db) {}
    ~Connection();
    Connection(Connection&& other) noexcept : db_(other.release()) {}
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* get() const { return db_; }
    sqlite3* release()
    {
        sqlite3* db = db_;
        db_ = nullptr;
        return db;
    }

private:
    sqlite3* db_ = nullptr;
};

// File names of a host database folder.
inline constexpr const char* kMainFile = "kavro.db";
inline constexpr const char* kSettingsFile = "kavro.ini";
// The persistent schemas, each one file `<schema>.db` attached under its own name.
inline constexpr const char* kSchemas[] = {"kavro_ven", "kavro_fin", "kavro_fis", "kavro_pcp",
                                           "kavro_mat"};

// Opens the host database in `dir` and logs in. Refuses a folder that is not a host database
// (nothing is created), a damaged file, and a wrong user or password (ORA-01017).
Connection connect(const std::filesystem::path& dir, const Login& login);

// Turns an open connection on a host database's main file into a host session: attaches the
// schema files and the private `kavro` schema, sets the pragmas, registers the host's functions
// and procedures and creates the session's triggers. Safe to call again on the same connection.
void prepareConnection(sqlite3* db);

// Checks a login against the host's users (ORA-01017 when it fails).
void logIn(sqlite3* db, const Login& login);

// The host database as an SQLite extension, for a program that opens a connection by itself
// (the module, before the host has handed it one): loading the extension into a connection
// opened on the main file prepares it as above and logs in with the URI parameters "user" and
// "password" of the file name it was opened with ("file:DIR/kavro.db?user=...&password=...").
// The extension's file: the one beside the running program when there is one, else the one
// the build made.
std::filesystem::path extensionFile();

struct CreateOptions {
    bool demo = false;
    int orders = 0;
    int boxes = 0;
    std::string userPassword;
    std::string rolePassword;
    // The extension named in the settings file; empty: extensionFile().
    std::filesystem::path extension = {};
};

// Creates a new host database in `dir` (made when missing) and its settings file. Refuses a
// folder that already holds a host database. Passwords are stored only as salted hashes. The
// folder is readable by its owner alone, as is every file in it: they hold the password hashes
// and the business data. The settings name the main file (SERVER NAME), the user and the role
// with their passwords, and the extension (HOST EXTENSION).
void create(const std::filesystem::path& dir, const CreateOptions& options);

// Writes one host setting (for example clock_offset_seconds) into an existing host database; an
// empty value removes it. The value is written as given: checkedHostSetting checks it.
void setHostSetting(const std::filesystem::path& dir, const std::string& name,
                    const std::string& value);

// The plain settings file DIR/kavro.ini: one NAME=value per line (blank lines and lines that
// start with # or ; aside); names are compared without regard to case and the first of two
// equal names wins.
struct Settings {
    std::vector<std::pair<std::string, std::string>> entries;

    std::optional<std::string> value(std::string_view name) const;
    // Replaces the value of the first entry of that name, or appends a new entry.
    void set(const std::string& name, const std::string& value);

    // Refuses, naming the file and what is wrong with it, a file that cannot be read (a folder,
    // say) and a line that is not NAME=value.
    static Settings read(const std::filesystem::path& file);
    // Writes the file readable and writable by its owner only (it holds passwords).
    void write(const std::filesystem::path& file) const;
};

} // namespace kavro::hostdb

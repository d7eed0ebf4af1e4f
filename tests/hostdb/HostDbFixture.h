#pragma once
// A host database in a temporary folder, and small query helpers for the tests.

#include "support/TempDir.h"
#include "hostdb/HostDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <optional>
#include <string>

namespace kavro::test {

inline const std::string kUserPassword = "senha-usuario-teste";
inline const std::string kRolePassword = "SENHAPAPELTESTE0123456789ABCD";

// Creates the host database in `dir` with the test passwords.
void createHostDb(const std::filesystem::path& dir, bool demo = true, int orders = 0,
                  int boxes = 0);
hostdb::Connection connectHostDb(const std::filesystem::path& dir);

// The first column of the first row as text; nullopt for NULL or no row. Throws on error.
std::optional<std::string> queryText(sqlite3* db, const std::string& sql,
                                     const std::optional<std::string>& parameter = {});
long long queryInteger(sqlite3* db, const std::string& sql);
// Runs a statement and returns SQLite's error message, or an empty text when it succeeded.
std::string errorOf(sqlite3* db, const std::string& sql);
void exec(sqlite3* db, const std::string& sql);
// Runs kavro-hostdb with the given environment prefix (the password variables unset first);
// returns its exit status and all it printed.
std::pair<int, std::string> runTool(const std::string& environment, const std::string& arguments);

// A fresh demo host database, connected.
class HostDbTest : public testing::Test {
protected:
    void SetUp() override
    {
        createHostDb(dir());
        connection = connectHostDb(dir());
    }
    std::filesystem::path dir() const { return tmp / "hostdb"; }
    sqlite3* db() const { return connection.get(); }

    TempDir tmp;
    hostdb::Connection connection;
};

} // namespace kavro::test

#pragma once
// Small RAII helpers over the sqlite3 C API used inside the host database code.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace kavro::hostdb::sql {

// Runs one or more statements without parameters; throws HostDbError with SQLite's message.
void exec(sqlite3* db, std::string_view sql);

using Value = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    // Runs a statement prepared and kept by someone else: on leaving, it is reset and its
    // values unbound for the next use, not finalized.
    Statement(sqlite3* db, sqlite3_stmt* kept);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const Value& value);
    // Steps once: true while a row is available, false when done; throws on error.
    bool step();
    // Steps to the end, for statements that return no rows.
    void run();
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;

    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool owned_ = true;
};

// One statement's single integer result (for counts and pragmas).
std::int64_t queryInteger(sqlite3* db, std::string_view sql);
std::string queryText(sqlite3* db, std::string_view sql);

} // namespace kavro::hostdb::sql

#pragma once

namespace kavro::db {

// The SQL dialect a connection speaks. Statements are kept in Oracle's text; a statement that
// SQLite or PostgreSQL cannot run as written has a form of that dialect beside it.
enum class Dialect { Oracle, SQLite, PostgreSQL };

} // namespace kavro::db

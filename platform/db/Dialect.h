#pragma once

namespace kavro::db {

// The SQL dialect a connection speaks. Statements are kept in Oracle's text; a statement that
// SQLite cannot run as written has a SQLite form beside it.
enum class Dialect { Oracle, SQLite };

} // namespace kavro::db

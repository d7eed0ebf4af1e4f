/*
 * Fills a server's tables from a throwaway embedded database. EmbeddedDataSets creates that
 * database in a new temporary folder and keeps it open; copyDataSets() then streams each listed
 * table through COPY and carries the sequence position over. The server tables must exist
 * beforehand, and the EmbeddedDataSets object must outlive the copy, since its destructor deletes
 * the files being read.
 */
#include "ServerData.h"

#include "Credentials.h"
#include "ServerSql.h"
#include "Sql.h"

#include <sqlite3.h>

namespace kavro::hostdb::server {

namespace fs = std::filesystem;

namespace {

// In an order that satisfies the foreign keys. The shipped boxes come after the boxes, whose
// shipped mark the server's trigger sets again as each row arrives.
constexpr const char* kTables[] = {
    "kavro_fis.empresa",     "kavro_fin.cliente",         "kavro_mat.almoxarifado",
    "kavro_ven.produto",     "kavro_ven.pedido",          "kavro_ven.item_pedido",
    "kavro_pcp.lote_entrada", "kavro_ven.item_pedido_lote", "kavro_fis.inconsistencia_pendente",
    "kavro_fis.inconsistencia_contabilizacao",
};

fs::path newTemporaryFolder()
{
    for (;;) {
        const fs::path dir = fs::temp_directory_path() / ("kavro-hostdb-" + generatePassword(12));
        // False means the folder already exists, so another random name is tried; other failures
        // throw.
        if (fs::create_directory(dir))
            return dir;
    }
}

// A value in COPY's text format: NULL as \N, the separators escaped.
void appendCopyValue(std::string& line, sqlite3_stmt* row, int column)
{
    // The type is read before the text because SQLite leaves it undefined after a conversion. An
    // empty string becomes an empty field, distinct from NULL, and a literal \N in the data
    // becomes \\N, so it is not read as NULL.
    if (sqlite3_column_type(row, column) == SQLITE_NULL) {
        line += "\\N";
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    for (const char* c = text; *c; ++c) {
        switch (*c) {
        case '\\': line += "\\\\"; break;
        case '\t': line += "\\t"; break;
        case '\n': line += "\\n"; break;
        case '\r': line += "\\r"; break;
        default: line += *c;
        }
    }
}

void copyTable(PGconn* server, sqlite3* embedded, const std::string& table)
{
    sql::Statement rows(embedded, "select * from " + table);
    std::string columns;
    // Naming the columns in SQLite's order lets the server's table declare them in a different
    // order.
    for (int c = 0; c < sqlite3_column_count(rows.get()); ++c)
        columns += std::string(c ? ", " : "") + sqlite3_column_name(rows.get(), c);
    // PQexec is called directly because pq::exec() accepts only command and row results and would
    // throw on PGRES_COPY_IN.
    const pq::Result start(PQexec(server, ("copy " + table + " (" + columns + ") from stdin").c_str()));
    if (PQresultStatus(start.get()) != PGRES_COPY_IN)
        throw HostDbError(pq::errorMessage(server, start.get()));

    std::string buffer;
    auto flush = [&] {
        if (PQputCopyData(server, buffer.data(), static_cast<int>(buffer.size())) != 1)
            throw HostDbError(pq::errorMessage(server, nullptr));
        buffer.clear();
    };
    while (rows.step()) {
        for (int c = 0; c < sqlite3_column_count(rows.get()); ++c) {
            if (c)
                buffer += '\t';
            appendCopyValue(buffer, rows.get(), c);
        }
        buffer += '\n';
        // Rows are sent in batches, each once it passes 65536 bytes; the flush after the loop
        // sends the remainder.
        if (buffer.size() > 1 << 16)
            flush();
    }
    flush();
    if (PQputCopyEnd(server, nullptr) != 1)
        throw HostDbError(pq::errorMessage(server, nullptr));
    const pq::Result end(PQgetResult(server));
    if (PQresultStatus(end.get()) != PGRES_COMMAND_OK)
        throw HostDbError(pq::errorMessage(server, end.get()));
    // libpq accepts no new command until PQgetResult has returned null.
    while (PGresult* rest = PQgetResult(server))
        PQclear(rest);
}

} // namespace

EmbeddedDataSets::EmbeddedDataSets(const ServerCreateOptions& options) : dir_(newTemporaryFolder())
{
    // The destructor does not run when a constructor throws, so the folder is removed here. The
    // error code overload keeps a failed removal from replacing the original exception.
    try {
        CreateOptions embedded;
        embedded.demo = options.demo;
        embedded.orders = options.orders;
        embedded.boxes = options.boxes;
        // Both passwords are random; the user's is needed only for the login just below.
        embedded.userPassword = generatePassword();
        embedded.rolePassword = generatePassword();
        hostdb::create(dir_, embedded);
        connection_ = hostdb::connect(dir_, Login{"KAVRO", embedded.userPassword});
    } catch (...) {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        throw;
    }
}

EmbeddedDataSets::~EmbeddedDataSets()
{
    // The database is closed before its files are deleted, as Windows refuses to remove open ones.
    connection_ = Connection();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

void copyDataSets(pg_conn* server, sqlite3* embedded)
{
    for (const char* table : kTables)
        copyTable(server, embedded, table);
    const std::int64_t last = sql::queryInteger(
        embedded, "select last_value from kavro_ven.host_sequence where name = 'SQ_ITEM_PEDIDO_LOTE'");
    // setval marks the value as used, so the next nextval goes past it. Zero is skipped because it
    // lies below a sequence's default minimum of 1.
    if (last > 0)
        pq::query(server, "select setval('kavro_ven.sq_item_pedido_lote', $1)", {std::to_string(last)});
}

} // namespace kavro::hostdb::server

// The embedded host database's full check: SQLite's integrity check of every file, which reads
// every page, index and record; then the shipping invariants.

#include "HostDatabase.h"
#include "Schema.h"
#include "Sql.h"
#include "Verify.h"

#include <sqlite3.h>

namespace kavro::hostdb {

namespace fs = std::filesystem;

namespace {

// A check lists its first findings in full; the rest are counted.
constexpr int kListed = 20;

void integrityOf(sqlite3* db, const std::string& schema, const fs::path& file, VerifyReport& report)
{
    const std::string name = file.filename().string();
    try {
        sql::Statement check(db, "pragma " + schema + ".integrity_check(100)");
        while (check.step()) {
            std::string line = check.text(0);
            if (line == "ok")
                continue;
            // one finding per line of the report
            for (auto at = line.find('\n'); at != std::string::npos; at = line.find('\n', at))
                line.replace(at, 1, "; ");
            report.damage.push_back(name + " danificado: " + line);
        }
    } catch (const HostDbError& error) {
        report.damage.push_back(name + " danificado: " + error.what());
    }
}

void invariant(sqlite3* db, const ShippingInvariant& check, VerifyReport& report)
{
    try {
        sql::Statement rows(db, check.sqlite);
        int found = 0;
        while (rows.step()) {
            if (++found <= kListed)
                report.inconsistencies.push_back(std::string(check.description) + ": " + rows.text(0));
        }
        if (found > kListed)
            report.inconsistencies.push_back(std::string(check.description) + ": e mais "
                                             + std::to_string(found - kListed));
    } catch (const HostDbError& error) {
        report.damage.push_back(std::string("não foi possível verificar \"") + check.description
                                + "\": " + error.what());
    }
}

} // namespace

VerifyReport verify(const fs::path& dir)
{
    const fs::path mainFile = dir / kMainFile;
    if (!fs::is_regular_file(mainFile))
        throw HostDbError("A pasta \"" + dir.string() + "\" não é um banco de dados do host Kavro: falta o arquivo "
                          + kMainFile + ".");
    VerifyReport report;
    sqlite3* raw = nullptr;
    // Opened as every host session is (its private schema is written); the check itself only
    // reads, so no journal is made and no file changes.
    const int rc = sqlite3_open_v2(mainFile.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Connection db(raw);
    if (rc != SQLITE_OK)
        throw HostDbError("Não foi possível abrir \"" + mainFile.string() + "\": " + sqlite3_errmsg(raw));
    try {
        prepareConnection(db.get());
    } catch (const HostDbError& error) {
        // a file damaged beyond opening is the finding itself
        if ((error.sqliteCode() & 0xff) != SQLITE_CORRUPT)
            throw;
        report.damage.push_back(error.what());
        return report;
    }
    integrityOf(db.get(), "main", mainFile, report);
    for (const std::string schema : kSchemas)
        integrityOf(db.get(), schema, dir / (schema + ".db"), report);
    // one read transaction, so the rules are checked on one state of the files; SQLite ends it by
    // itself when it meets a damaged page, and it wrote nothing, so ending it is all that is left
    sql::exec(db.get(), "begin");
    for (const ShippingInvariant& check : shippingInvariants())
        invariant(db.get(), check, report);
    if (!sqlite3_get_autocommit(db.get()))
        sql::exec(db.get(), "rollback");
    return report;
}

} // namespace kavro::hostdb

#pragma once
// kavro-hostdb verificar: the full check of a host database, embedded or on a server. It reads
// everything and changes nothing. Two kinds of problem: a damaged file or index (the storage
// itself), and a shipping invariant the data breaks (a box marked shipped without its record,
// a record without its mark, a box shipped twice, the record sequence behind its rows, an
// item's shipped totals that differ from its records).

#include <filesystem>
#include <string>
#include <vector>

namespace kavro::hostdb {

struct VerifyReport {
    // Each problem as one Portuguese line that names the file, table or item.
    std::vector<std::string> damage;
    std::vector<std::string> inconsistencies;
    // What could not be checked and why (not a problem of the data).
    std::vector<std::string> notes;

    bool clean() const { return damage.empty() && inconsistencies.empty(); }
};

// One shipping invariant: its description, and a query whose rows (one text column) each name
// one offending box, record or item; the server's own text where the dialects differ.
struct ShippingInvariant {
    const char* description;
    const char* sqlite;
    const char* serverOnly = nullptr;

    const char* server() const { return serverOnly ? serverOnly : sqlite; }
};
const std::vector<ShippingInvariant>& shippingInvariants();

// The embedded host database in `dir`: SQLite's integrity check of each file, then the
// invariants. Throws HostDbError when the folder is no host database.
VerifyReport verify(const std::filesystem::path& dir);

namespace server {
// The host database on the server `conninfo` names: the invariants, and the B-tree indexes of the
// host's schemas checked with amcheck where that extension is installed in the database.
VerifyReport verify(const std::string& conninfo);
} // namespace server

} // namespace kavro::hostdb

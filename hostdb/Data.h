#pragma once
// Data sets written by `create`, each inside the caller's transaction on a prepared
// connection (the host's functions and triggers are available).

#include <sqlite3.h>

#include <string>

namespace kavro::hostdb {

// Companies, customers and warehouses shared by the demo and the bulk sets.
void writeReferenceData(sqlite3* db);

// The small readable set documented in docs/host-database.md.
void writeDemoData(sqlite3* db);

// `orders` approved orders on manifests, each with one item per bulk product, and `boxes`
// available boxes spread over those products, all of company 1.
void writeBulkData(sqlite3* db, int orders, int boxes);

// A valid CNPJ (14 digits) from its first 12 digits.
std::string cnpj(const std::string& base12);

// A box number as the labels print it: 12 digits, zero-filled.
std::string boxNumber(long long n);

} // namespace kavro::hostdb

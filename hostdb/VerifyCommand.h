#pragma once
// The verificar command of kavro-hostdb and its exit codes.

#include <string>
#include <vector>

namespace kavro::hostdb {

inline constexpr int kVerifyClean = 0;        // nothing found
inline constexpr int kVerifyFailed = 1;       // the check could not run (no host database, no server)
inline constexpr int kVerifyUsage = 2;        // wrong arguments
inline constexpr int kVerifyDamaged = 3;      // a damaged file or index (and maybe inconsistencies too)
inline constexpr int kVerifyInconsistent = 4; // the storage is sound, a shipping invariant is broken

// args: "verificar", then PASTA, or --server and CONEXAO.
int runVerifyCommand(const std::vector<std::string>& args);

} // namespace kavro::hostdb

#pragma once
// Password hashes kept by the host database: salted PBKDF2-HMAC-SHA256, compared in constant
// time. Salt and hash are stored as lower-case hex text.

#include <string>
#include <string_view>

namespace kavro::hostdb {

struct PasswordHash {
    std::string salt;
    std::string hash;
    int iterations = 0;
};

// Iterations of new hashes; each stored hash keeps its own count, so this can be raised later
// without invalidating existing users.
inline constexpr int kPasswordIterations = 100000;

PasswordHash hashPassword(std::string_view password, int iterations = kPasswordIterations);
bool verifyPassword(std::string_view password, const PasswordHash& stored);

// A random password of capital letters and digits from the system's secure generator.
std::string generatePassword(std::size_t length = 29);

} // namespace kavro::hostdb

/*
 * Turns a password into a salted hash for storage and checks a password against such a record,
 * with no state kept between calls. hashPassword draws a fresh salt each time; verifyPassword
 * decodes the stored salt and repeats the derivation with the record's own iteration count, then
 * compares the results. generatePassword shares only the random source with them.
 */
#include "Credentials.h"

#include "HostDatabase.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace kavro::hostdb {

namespace {

constexpr std::size_t kSaltBytes = 16;
// verifyPassword refuses a stored hash of another length, so changing this locks out existing
// records.
constexpr std::size_t kHashBytes = 32;

std::vector<unsigned char> randomBytes(std::size_t count)
{
    std::vector<unsigned char> bytes(count);
    if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1)
        throw HostDbError("falha do gerador de números aleatórios do sistema");
    return bytes;
}

std::string toHex(const std::vector<unsigned char>& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 0x0f];
    }
    return hex;
}

// An empty result means failure: an odd length or a character outside 0-9, a-f and A-F gives no
// bytes at all. The text a3 gives the single byte 163.
std::vector<unsigned char> fromHex(std::string_view hex)
{
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::vector<unsigned char> bytes;
    if (hex.size() % 2 != 0)
        return bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return {};
        bytes.push_back(static_cast<unsigned char>(hi << 4 | lo));
    }
    return bytes;
}

std::vector<unsigned char> derive(std::string_view password,
                                  const std::vector<unsigned char>& salt, int iterations)
{
    std::vector<unsigned char> out(kHashBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data())
        != 1)
        throw HostDbError("falha ao calcular o resumo da senha");
    return out;
}

} // namespace

PasswordHash hashPassword(std::string_view password, int iterations)
{
    const auto salt = randomBytes(kSaltBytes);
    return {toHex(salt), toHex(derive(password, salt, iterations)), iterations};
}

bool verifyPassword(std::string_view password, const PasswordHash& stored)
{
    const auto salt = fromHex(stored.salt);
    const auto expected = fromHex(stored.hash);
    // A damaged record counts as a wrong password, not as an error. The length check has to come
    // before the comparison, which reads 32 bytes from both sides.
    if (salt.empty() || expected.size() != kHashBytes || stored.iterations < 1)
        return false;
    const auto actual = derive(password, salt, stored.iterations);
    return CRYPTO_memcmp(actual.data(), expected.data(), kHashBytes) == 0;
}

std::string generatePassword(std::size_t length)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // 36 characters, leaving out the terminator. The limit is then 256 - 4 = 252, so bytes 252 to
    // 255 are skipped, while byte 40 picks index 4, the letter E.
    constexpr unsigned size = sizeof(alphabet) - 1;
    // Bytes at or above the largest multiple of the alphabet's size are drawn again, so every
    // character is equally likely.
    constexpr unsigned limit = 256 - 256 % size;
    std::string password;
    while (password.size() < length) {
        for (unsigned char b : randomBytes(length)) {
            if (b < limit && password.size() < length)
                password += alphabet[b % size];
        }
    }
    return password;
}

} // namespace kavro::hostdb

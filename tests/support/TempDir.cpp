/*
 * Pairs mkdtemp with a recursive delete on destruction.
 */
#include "TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kavro::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kavro-test-XXXXXX").string();
    // mkdtemp overwrites the X's in pattern with the unique name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // Without it, a failed removal could throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace kavro::test

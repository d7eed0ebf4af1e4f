/*
 * Looks for the extension beside the running program, found through /proc/self/exe, and otherwise
 * returns the path fixed at build time; an unreadable link counts as not found.
 */
#include "HostDatabase.h"

namespace kavro::hostdb {

namespace fs = std::filesystem;

fs::path extensionFile()
{
    const fs::path built(KAVRO_HOSTDB_EXTENSION);
    std::error_code unknown;
    const fs::path program = fs::read_symlink("/proc/self/exe", unknown);
    if (!unknown) {
        const fs::path beside = program.parent_path() / built.filename();
        if (fs::is_regular_file(beside, unknown))
            return beside;
    }
    return built;
}

} // namespace kavro::hostdb

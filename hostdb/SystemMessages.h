#pragma once
// What the operating system said, in Portuguese, for the messages the tool prints.

#include <filesystem>
#include <string>

namespace kavro::hostdb {

// One Portuguese sentence naming the path and what went wrong with it; for a cause without a
// Portuguese text, the system's own words follow on a second line.
std::string describe(const std::filesystem::filesystem_error& error);

// What the error number ERRNUM means, in Portuguese (the system's own words for a rare one).
std::string reasonOf(int errnum);

} // namespace kavro::hostdb

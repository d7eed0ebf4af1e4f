#pragma once
// The host settings that `kavro-hostdb set` may write, and the values each takes.

#include <string>
#include <string_view>

namespace kavro::hostdb {

struct HostSetting {
    std::string name;  // as the host database's functions read it (lower case)
    std::string value; // checked; empty means "remove the setting"
};

// The setting NAME (any case) with VALUE checked for its type and range. Throws HostDbError
// naming the setting or the value when either is wrong. An empty value asks for the setting's
// removal, which every setting allows.
HostSetting checkedHostSetting(std::string_view name, std::string_view value);

} // namespace kavro::hostdb

#pragma once
// A new host database for a test, made as kavro-hostdb makes one: the demo set, or the bulk set
// of `orders` orders and `boxes` boxes. The user logs in with `userPassword`.

#include "hostdb/HostDatabase.h"

#include <filesystem>
#include <string>

namespace kavro::test {

inline void newHostDatabase(const std::filesystem::path& dir, const std::string& userPassword, int orders = 0,
                            int boxes = 0)
{
    hostdb::CreateOptions options;
    options.demo = orders == 0 && boxes == 0;
    options.orders = orders;
    options.boxes = boxes;
    options.userPassword = userPassword;
    options.rolePassword = "PAPEL0123456789";
    hostdb::create(dir, options);
}

} // namespace kavro::test

#pragma once
// What every test host database shares, on either backend: the passwords of the host's user and
// of the module's role, and the data set it is made with.

#include <string>

namespace kavro::test {

inline const std::string kUserPassword = "senha-do-usuario";
inline const std::string kRolePassword = "PAPELDOMODULO0123456789ABCDE";

// The demo set, nothing but the users and roles, or the bulk set of `orders` orders and `boxes`
// boxes (docs/host-database.md).
struct HostData {
    bool demo = true;
    int orders = 0;
    int boxes = 0;

    static HostData empty() { return {false, 0, 0}; }
    static HostData bulk(int orders, int boxes) { return {false, orders, boxes}; }
};

} // namespace kavro::test

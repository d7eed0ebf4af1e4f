#pragma once
// The component pack's start and finish. Its parts register an initialiser and a finaliser;
// `initialize` runs the initialisers in registration order and must come before the first form,
// `finalize` runs the finalisers in reverse order and empties the list. Between the two the
// library that holds the pack is pinned in memory, so unloading it without `finalize` does not
// pull the code from under live objects.

#include <functional>

namespace kavro::ui {

class ComponentPack {
public:
    static void registerPart(std::function<void()> initializer, std::function<void()> finalizer);
    static void initialize();
    static void finalize();
    static bool initialized();
};

} // namespace kavro::ui

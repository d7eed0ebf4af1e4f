/*
 * Runs the registered start and finish actions of the pack and holds a reference on its own
 * library in between. All calls work on one process-wide state, whose flag makes a repeated
 * initialize or finalize do nothing.
 */
#include "ComponentPack.h"

#include "PackTexts.h"
#include "platform/core/LibraryPath.h"

#include <vector>

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace kavro::ui {

namespace {

struct Part {
    std::function<void()> initializer;
    std::function<void()> finalizer;
};

struct PackState {
    std::vector<Part> parts;
    bool initialized = false;
    void* pin = nullptr;
};

// Built at its first use, so a part may register from another file's static initialiser, whatever
// the order in which those run.
PackState& state()
{
    static PackState pack;
    return pack;
}

// Takes one more reference on the library that holds this code, so that it stays loaded. (In a
// program linked without the library there is nothing to pin: the handle is null.)
void* pinOwnLibrary()
{
    const QString file = libraryFileOf(reinterpret_cast<const void*>(&pinOwnLibrary));
    if (file.isEmpty())
        return nullptr;
#if defined(_WIN32)
    HMODULE module = nullptr;
    GetModuleHandleExW(0, reinterpret_cast<LPCWSTR>(file.utf16()), &module);
    return module;
#else
    // RTLD_NOLOAD loads nothing new: it gives a handle only for a library already in memory, and
    // still raises its count.
    return dlopen(file.toLocal8Bit().constData(), RTLD_LAZY | RTLD_NOLOAD);
#endif
}

void unpin(void* handle)
{
    if (!handle)
        return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle));
#else
    dlclose(handle);
#endif
}

} // namespace

// Call this before initialize: a part added afterwards misses its initialiser in that round, yet
// its finaliser is run.
void ComponentPack::registerPart(std::function<void()> initializer, std::function<void()> finalizer)
{
    state().parts.push_back(Part{std::move(initializer), std::move(finalizer)});
}

void ComponentPack::initialize()
{
    PackState& pack = state();
    if (pack.initialized)
        return;
    for (const Part& part : pack.parts)
        if (part.initializer)
            part.initializer();
    pack.pin = pinOwnLibrary();
    pack.initialized = true;
}

void ComponentPack::finalize()
{
    PackState& pack = state();
    if (!pack.initialized)
        return;
    for (auto it = pack.parts.rbegin(); it != pack.parts.rend(); ++it)
        if (it->finalizer)
            it->finalizer();
    pack.parts.clear();
    PackTexts::reset();
    pack.initialized = false;
    void* pin = pack.pin;
    pack.pin = nullptr;
    // Comes last because the library may be unloaded once this reference is gone; the handle was
    // copied out so that the state is settled before that.
    unpin(pin);
}

bool ComponentPack::initialized()
{
    return state().initialized;
}

} // namespace kavro::ui

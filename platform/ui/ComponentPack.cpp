#include "ComponentPack.h"

#include "PackTexts.h"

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

PackState& state()
{
    static PackState pack;
    return pack;
}

// Takes one more reference on the library that holds this code, so that it stays loaded.
void* pinOwnLibrary()
{
#if defined(_WIN32)
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&pinOwnLibrary), &module);
    return module;
#else
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&pinOwnLibrary), &info) || !info.dli_fname)
        return nullptr;
    return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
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
    unpin(pin);
}

bool ComponentPack::initialized()
{
    return state().initialized;
}

} // namespace kavro::ui

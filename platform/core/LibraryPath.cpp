/*
 * Asks the platform's loader which loaded module contains an address and returns the path of that
 * module's file.
 */
#include "LibraryPath.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace kavro {

QString libraryFileOf(const void* address)
{
#if defined(_WIN32)
    HMODULE module = nullptr;
    // The flag leaves the module's reference count alone, so no FreeLibrary has to follow.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return {};
    wchar_t path[MAX_PATH];
    const DWORD size = GetModuleFileNameW(module, path, MAX_PATH);
    return QString::fromWCharArray(path, int(size));
#else
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname)
        return {};
    return QString::fromLocal8Bit(info.dli_fname);
#endif
}

} // namespace kavro

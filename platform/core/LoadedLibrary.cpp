/*
 * Wraps the platform's library loader in an object that owns one handle: the constructor obtains
 * it or raises, symbol() looks names up through it, and unload() or the destructor gives it back.
 */
#include "LoadedLibrary.h"

#include "Exception.h"

#if defined(_WIN32)
#  include <windows.h>
#else
#  include <dlfcn.h>
#endif

namespace kavro {

LoadedLibrary::LoadedLibrary(const QString& path) : path_(path)
{
#if defined(_WIN32)
    handle_ = LoadLibraryW(reinterpret_cast<LPCWSTR>(path.utf16()));
    if (!handle_)
        throw Exception(QStringLiteral("Não foi possível carregar %1 (erro %2)").arg(path).arg(GetLastError()));
#else
    // RTLD_NOW resolves undefined symbols here, so a missing one fails the constructor instead of
    // a later call.
    handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        throw Exception(QStringLiteral("Não foi possível carregar %1: %2").arg(path, QString::fromLocal8Bit(dlerror())));
#endif
}

LoadedLibrary::~LoadedLibrary()
{
    unload();
}

void* LoadedLibrary::symbol(const char* name) const
{
    void* address = nullptr;
    if (handle_) {
#if defined(_WIN32)
        address = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
#else
        address = dlsym(handle_, name);
#endif
    }
    // An unloaded library ends up here too, since the address then stays null.
    if (!address)
        throw Exception(QStringLiteral("%1 não exporta %2").arg(path_, QLatin1StringView(name)));
    return address;
}

void LoadedLibrary::unload()
{
    if (!handle_)
        return;
#if defined(_WIN32)
    FreeLibrary(static_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
    // Lets the destructor call unload() again after an explicit one without releasing twice.
    handle_ = nullptr;
}

} // namespace kavro

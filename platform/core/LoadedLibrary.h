#pragma once
// A shared library loaded for as long as this object lives (dlopen / LoadLibrary).

#include <QString>

namespace kavro {

class LoadedLibrary {
public:
    // Loads the library; raises kavro::Exception with the loader's message when it cannot.
    explicit LoadedLibrary(const QString& path);
    ~LoadedLibrary();
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    // The exported symbol; raises kavro::Exception when the library has none of that name.
    void* symbol(const char* name) const;
    template <typename Function>
    Function function(const char* name) const
    {
        return reinterpret_cast<Function>(symbol(name));
    }

    // Unloads now (also done by the destructor).
    void unload();

private:
    void* handle_ = nullptr;
    QString path_;
};

} // namespace kavro

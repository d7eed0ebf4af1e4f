// The library's three exports and its load and unload. Everything else stays inside.

#include "ModuleApplication.h"

#include "platform/core/LibraryPath.h"
#include "services/contracts/ContractUnits.h"

#include <kavro/Exports.h>

#include <QFileInfo>

namespace {

std::unique_ptr<kavro::module::ModuleApplication>& application()
{
    static std::unique_ptr<kavro::module::ModuleApplication> instance;
    return instance;
}

// Runs when the library is loaded and when it is unloaded.
struct LibraryLifetime {
    LibraryLifetime()
    {
        // The units' start-up comes first: the web-service contracts register with the SOAP
        // runtime. Nothing in the module uses them, so a failure there must not stop the load.
        try {
            kavro::contracts::initializeContractUnits();
        } catch (...) {
        }
        const QString library = kavro::libraryFileOf(reinterpret_cast<const void*>(&DBSync));
        application() = std::make_unique<kavro::module::ModuleApplication>(QFileInfo(library).absolutePath());
    }
    ~LibraryLifetime()
    {
        application().reset();
        kavro::contracts::finalizeContractUnits();
    }
};

const LibraryLifetime lifetime;

} // namespace

extern "C" {

KAVRO_EXPORT void DBSync(void*, void* handle, void*)
{
    application()->DBSync(handle);
}

KAVRO_EXPORT void Ex_F_ImportaExpedicaoPedido(void*, unsigned char modal)
{
    application()->Ex_F_ImportaExpedicaoPedido(modal != 0);
}

KAVRO_EXPORT void LibExit(void)
{
    application()->LibExit();
}

} // extern "C"

// The library's three exports and its load and unload. Everything else stays inside, and no
// exception leaves: every failure is reported at the boundary and the call returns.

#include "ExportBoundary.h"
#include "ModuleApplication.h"

#include "platform/core/Exception.h"
#include "platform/core/LibraryPath.h"
#include "services/contracts/ContractUnits.h"

#include <kavro/Exports.h>

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

using kavro::module::ModuleApplication;

struct Module {
    std::unique_ptr<ModuleApplication> application;
    QString loadFailure; // why the application could not be made when the library loaded
    bool unloaded = false;
};

Module& module()
{
    static Module instance;
    return instance;
}

ModuleApplication& application()
{
    Module& m = module();
    if (!m.application)
        throw kavro::Exception(QStringLiteral("O módulo não pôde ser iniciado ao ser carregado: %1").arg(m.loadFailure));
    return *m.application;
}

// The module's unload, once, by whichever of its registrations runs first.
void unload() noexcept
{
    Module& m = module();
    if (m.unloaded)
        return;
    m.unloaded = true;
    m.application.reset();
    kavro::contracts::finalizeContractUnits();
}

void unloadHandler()
{
    unload();
}

// The unload is registered again after every export call. At dlclose all of the library's
// registrations run and the first does the work. At the end of a process that never unloaded
// the library, handlers run newest first, and objects Qt creates on first use (its font cache,
// say) are destroyed in the same order: the newest registration comes after everything the
// module's calls made Qt create, so the screens and the application go while all of it is
// still there. A registration made only at load would run after those were gone.
void registerUnload() noexcept
{
    std::atexit(unloadHandler);
}

template <typename Work>
void exportCall(const char* exportName, Work&& work) noexcept
{
    kavro::module::atTheBoundary(exportName, std::forward<Work>(work));
    registerUnload();
}

// Runs when the library is loaded and when it is unloaded. A failure at load cannot be thrown
// out of the loader either: it is written to standard error and each export reports it.
struct LibraryLifetime {
    LibraryLifetime()
    {
        // The units' start-up comes first: the web-service contracts register with the SOAP
        // runtime. Nothing in the module uses them, so a failure there must not stop the load.
        try {
            kavro::contracts::initializeContractUnits();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "kavro_expedicao: carga dos contratos: %s\n", e.what());
        } catch (...) {
        }
        try {
            const QString library = kavro::libraryFileOf(reinterpret_cast<const void*>(&DBSync));
            module().application = std::make_unique<ModuleApplication>(QFileInfo(library).absolutePath());
        } catch (const std::exception& e) {
            module().loadFailure = QString::fromUtf8(e.what());
            std::fprintf(stderr, "kavro_expedicao: carga: %s\n", e.what());
        }
    }
    ~LibraryLifetime() { unload(); }
};

const LibraryLifetime lifetime;

} // namespace

extern "C" {

KAVRO_EXPORT void DBSync(void*, void* handle, void*)
{
    exportCall("DBSync", [handle] { application().DBSync(handle); });
}

KAVRO_EXPORT void Ex_F_ImportaExpedicaoPedido(void*, unsigned char modal)
{
    exportCall("Ex_F_ImportaExpedicaoPedido", [modal] { application().Ex_F_ImportaExpedicaoPedido(modal != 0); });
}

KAVRO_EXPORT void LibExit(void)
{
    exportCall("LibExit", [] { application().LibExit(); });
}

} // extern "C"

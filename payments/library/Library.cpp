// The payments library's version, and what it builds when it is loaded and frees when it is
// unloaded.
#include <kavro/payments/Version.h>
#include <kavro/payments/UDeDadosParaJSON.h>
#include <payments/slip_outputs/ListasCampos.h>

#define KAVRO_TEXTO(x) #x
#define KAVRO_VERSAO(a, b, c) KAVRO_TEXTO(a) "." KAVRO_TEXTO(b) "." KAVRO_TEXTO(c)

namespace kavro::payments {

const char* libraryVersion()
{
    return KAVRO_VERSAO(KAVRO_PAYMENTS_VERSION_MAJOR, KAVRO_PAYMENTS_VERSION_MINOR, KAVRO_PAYMENTS_VERSION_PATCH);
}

namespace {

struct LibraryLifetime {
    LibraryLifetime() { slips::CriarListasCampos(); }
    ~LibraryLifetime() { slips::LiberarListasCampos(); }
};

const LibraryLifetime lifetime;

} // namespace

} // namespace kavro::payments

/*
 * Registers the LeitorCarnesWS interface with a single operation, xml, which textOperation builds
 * from three parameter names, under the SafeTrace namespace taken from the ServiceNamespaces
 * passed in.
 */
#include "WSIntegracaoSafeTrace.h"

namespace kavro::contracts {

WSIntegracaoSafeTrace::WSIntegracaoSafeTrace(const ServiceNamespaces& namespaces)
    : ContractUnit("WSIntegracaoSafeTrace")
{
    declareInterface({"LeitorCarnesWS",
                      QUuid("{A48CE8A4-A109-2C0F-7C19-6F8A7CD753CD}"),
                      namespaces.safeTrace,
                      "UTF-8",
                      {},
                      true,
                      {textOperation("xml", {"xml", "codigoEmpresa", "senha"})}});
}

} // namespace kavro::contracts

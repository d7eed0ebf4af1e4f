/*
 * Registers a document-style interface of three text operations on route batches, each taking
 * SeacAut and Lote first.
 */
#include "U_RoterizacaoVisilogWS.h"

#include "Namespaces.h"

namespace kavro::contracts {

U_RoterizacaoVisilogWS::U_RoterizacaoVisilogWS() : ContractUnit("U_RoterizacaoVisilogWS")
{
    // Ends in a slash, so the action pattern below can append %operationName% directly. The
    // placeholder is stored as it stands; nothing here fills it in.
    const QString ns = ns::toolkitDefault();
    declareInterface({"VisiLog_Rotas_PRO_WSSoap",
                      QUuid("{9077118E-58D1-808B-0617-66BCB229FBDB}"),
                      ns,
                      "utf-8",
                      ns + QStringLiteral("%operationName%"),
                      true,
                      {textOperation("getRotas", {"SeacAut", "Lote", "status", "codRota", "date"}),
                       textOperation("deletePedidosLote", {"SeacAut", "Lote", "Justificativa"}),
                       textOperation("getRotasPer", {"SeacAut", "Lote", "status", "codRota", "dateI", "dateF"})}});
}

} // namespace kavro::contracts

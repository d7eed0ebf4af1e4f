/*
 * Registers the IMDFe interface, with operations to query, issue, close and update manifests,
 * after the types its parameters use. The types are declared first and the operations then refer
 * to them by class name as text, so a renamed class must be renamed in the operation table too.
 * Four of the queries take inicio and limite and answer with the same paged result.
 */
#include "WSMDFe.h"

#include "Namespaces.h"

namespace kavro::contracts {

using namespace soap;

// Class names ending in "2" are local to the registry; the last argument of declareUnlisted gives
// the plain XML name.
WSMDFe::WSMDFe() : FreightUnit("WSMDFe")
{
    const QString mdfe = ns::objetosDeValor(u"WebService.MDFe");

    declareArrayOfstring();
    // The sole parameter of EnviarArquivoXMLMDFe, which answers with a text.
    declareStreamBody();
    // Taken by the five Buscar operations as tipoDocumentoRetorno.
    declareEnumeration(u"TipoDocumentoRetorno");
    // The type of the statusMDFe parameter in AtualizarSituacaoMDFeAquaviario.
    declareEnumeration(u"StatusMDFe");

    // The contracts the operations take. Their members are not listed here.
    declareUnlisted("MDFeManual2", mdfe, "MDFeManual");
    declareUnlisted("MDFeAquaviario2", mdfe, "MDFeAquaviario");

    // BuscarMDFePorProtocolo looks up one manifest, so unlike the other Buscar operations it has
    // no inicio and limite and its result is not a page.
    declareService("IMDFe", QUuid("{5C66A51F-2581-396D-29FE-2EF0CA825275}"), {
        operation("BuscarMDFes",
                  {{"protocoloIntegracaoCarga", "int"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"},
                   {"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"),
        operation("BuscarMDFesPorCarga",
                  {{"protocoloIntegracaoCarga", "int"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"},
                   {"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"),
        operation("BuscarMDFesPorPeriodo",
                  {{"dataInicial", "string"}, {"dataFinal", "string"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"},
                   {"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"),
        operation("BuscarMDFePorProtocolo",
                  {{"protocoloMDFe", "int"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"}},
                  "RetornoOfMDFeUBGeyIFJ2"),
        operation("SolicitarEncerramentoMDFePorChaveCTe", {{"chaveCTe", "string"}}, "RetornoOfboolean2"),
        operation("EnviarArquivoXMLMDFe", {{"arquivo", "StreamBody"}}, "RetornoOfstring2"),
        operation("ConsultaStatusMDFePorChaveCTe", {{"chaveCTe", "string"}}, "RetornoOfStatusMDFeCgwIm_SdB2"),
        operation("SolicitarEmissaoMDFe", {{"mdfeManual", "MDFeManual2"}}, "RetornoOfProtocoloMDFeManualUBGeyIFJ2"),
        operation("BuscarMDFesPorMDFeManual",
                  {{"protocoloIntegracaoMDFeManual", "int"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"},
                   {"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"),
        operation("EnviarMDFeAquaviario", {{"mdfeAquaviario", "MDFeAquaviario2"}}, "RetornoOfboolean2"),
        operation("AtualizarSituacaoMDFeAquaviario",
                  {{"chaveMDFe", "string"}, {"statusMDFe", "StatusMDFe"}, {"protocolo", "string"},
                   {"dataEvento", "dateTime"}, {"mensagemRetornoSefaz", "string"}, {"motivo", "string"}},
                  "RetornoOfboolean2"),
    });
}

} // namespace kavro::contracts

/*
 * Registers the contracts of the CT-e service and then the interface whose operations refer to
 * them by name. The constructor first prepares the namespaces and the shared array, stream and
 * enumeration types, then the contract classes and arrays, and last the service. A class name
 * often carries a number that its XML name lacks, so two names are given for such a type.
 * Parameter lists use the numbered class name, which therefore has to match the declaration letter
 * for letter.
 */
#include "WSCTe.h"

#include "Namespaces.h"

namespace kavro::contracts {

using namespace soap;

// The work happens entirely at construction. The reference to the CTe class is held while further
// types are declared, so the unit must keep declared classes at a stable address.
WSCTe::WSCTe() : FreightUnit("WSCTe")
{
    // Gives the base URI followed by Dominio.ObjetosDeValor.WebService.CTe. The contracts are
    // split between this namespace and the Embarcador one below, and a type registered under the
    // wrong one would carry a wrong qualifier.
    const QString webServiceCTe = ns::objetosDeValor(u"WebService.CTe");
    const QString embarcadorCTe = ns::objetosDeValor(u"Embarcador.CTe");

    // VerificarSituacaoCTe takes its chavesCTe as this type, so several keys go in one call.
    declareArrayOfstring();
    declareArrayOfint();
    // The raw body that EnviarArquivoXMLCTe takes as its one parameter, arquivo, in place of a
    // structured contract.
    declareStreamBody();

    // The parameter type of most of the document searches, passed as tipoDocumentoRetorno. Its
    // position varies: it comes after protocolo in BuscarCTes but first in
    // BuscarCTesComplementaresAguardandoIntegracao.
    declareEnumeration(u"TipoDocumentoRetorno");

    // The contracts the operations take. Their members are not listed here.
    declareUnlisted("Protocolos2", ns::objetosDeValor(u"WebService.Carga"), "Protocolos");
    // Taken by GerarCCe together with a protocoloCTe, whereas EnviarCCe takes a single CCe2 and no
    // protocol number. The two contracts are not interchangeable.
    declareUnlisted("CamposCCe2", webServiceCTe, "CamposCCe");
    declareUnlisted("CCe2", webServiceCTe, "CCe");
    declareUnlisted("DadosDoMercante2", webServiceCTe, "DadosDoMercante");
    // Taken by IntegrarDadosCTeAnteriores. The operation IntegrarDadosCTesAnteriores differs by
    // one letter and takes Protocolos2 and ArrayOfCTe2 instead, so check the spelling before
    // changing either.
    declareUnlisted("DadosCTes2", webServiceCTe, "DadosCTes");
    declareUnlisted("RequestAnulacaoGerencial2", webServiceCTe, "RequestAnulacaoGerencial");
    // The reference is kept because ArrayOfCTe2 below needs the item class itself, not its name.
    // EnviarCTeAnterior and EnviarCTe take the same class as a single value.
    const ContractClass& cte = declareUnlisted("CTe3", embarcadorCTe, "CTe");
    // Used on the sending side by EnviarDadosAverbacao. BuscarDadosAverbacao is answered by an
    // envelope with its own name, not by this class.
    declareUnlisted("DadosAverbacao2", embarcadorCTe, "DadosAverbacao");
    // The fourth argument gives the XML name, needed because the class name ends in a number:
    // ArrayOfCTe2 is ArrayOfCTe in XML. Its items are CTe3 objects, whose XML name is CTe.
    declareArray("ArrayOfCTe2", embarcadorCTe, cte, "ArrayOfCTe");
    // The item type is known by name and namespace alone, so it is passed as an unresolved type
    // that carries both. With no number in the class name, no separate XML name is given.
    declareArray("ArrayOfTokenCte", embarcadorCTe, unresolved("TokenCte", embarcadorCTe));
    // An input in spite of its name: RetornarIntegracaoPagamento takes it and is answered by
    // RetornoOfboolean2.
    declareUnlisted("RetornoIntegracaoPagamento2", ns::objetosDeValor(u"Embarcador.Escrituracao"),
                    "RetornoIntegracaoPagamento");

    // The operations with inicio and limite are the ones answered by a RetornoOfPaginacaoOf
    // envelope, so a new paged search needs both halves. Parameter order is not uniform:
    // BuscarTitulosPorPeriodo puts the paging pair before the dates and BuscarCTesPorPeriodo after
    // them, while token stands before the pair in BuscarCTesTk and last in BuscarCTesPorPeriodoTk.
    // Dates are declared as string and amounts as decimal, so formatting a date is left to the
    // caller.
    declareService("ICTe", QUuid("{34419398-8DEB-8BCA-3692-08ABF2F5E622}"), {
        operation("BuscarAverbacaoCTes",
                  {{"protocolo", "Protocolos2"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"}, {"inicio", "int"},
                   {"limite", "int"}},
                  "RetornoOfPaginacaoOfCTeAverbacaopIzbOyUQ51p1vPsU2"),
        operation("BuscarCTes",
                  {{"protocolo", "Protocolos2"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"}, {"inicio", "int"},
                   {"limite", "int"}},
                  "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"),
        operation("BuscarCTesTk",
                  {{"protocolo", "Protocolos2"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"}, {"token", "string"},
                   {"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"),
        operation("BuscarCTesPorCarga",
                  {{"protocoloIntegracaoCarga", "int"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"},
                   {"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"),
        operation("BuscarCTesPorOcorrencia",
                  {{"protocoloIntegracaoOcorrencia", "int"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"},
                   {"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"),
        operation("BuscarCTesPorBoleto",
                  {{"nossoNumeroBoleto", "string"}, {"numeroBanco", "string"},
                   {"tipoDocumentoRetorno", "TipoDocumentoRetorno"}, {"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"),
        operation("BuscarCTesPorPeriodo",
                  {{"dataInicial", "string"}, {"dataFinal", "string"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"},
                   {"inicio", "int"}, {"limite", "int"}, {"codigoTipoOperacao", "string"}, {"situacao", "string"}},
                  "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"),
        operation("BuscarCTesPorPeriodoTk",
                  {{"dataInicial", "string"}, {"dataFinal", "string"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"},
                   {"inicio", "int"}, {"limite", "int"}, {"codigoTipoOperacao", "string"}, {"situacao", "string"},
                   {"token", "string"}},
                  "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"),
        operation("BuscarCTesComplementaresAguardandoIntegracao",
                  {{"tipoDocumentoRetorno", "TipoDocumentoRetorno"}, {"codificarUTF8", "string"}, {"inicio", "int"},
                   {"limite", "int"}},
                  "RetornoOfPaginacaoOfCTeComplementarpIzbOyUQ51p1vPsU2"),
        operation("ConfirmarIntegracaoCTeComplementar", {{"protocoloCTe", "int"}}, "RetornoOfboolean2"),
        operation("GerarCCe", {{"camposCCe", "CamposCCe2"}, {"protocoloCTe", "int"}}, "RetornoOfboolean2"),
        operation("EnviarCCe", {{"cce", "CCe2"}}, "RetornoOfboolean2"),
        operation("ConfirmarRecebimentoCancelamentoCTeComplementar", {{"protocoloCTe", "int"}}, "RetornoOfboolean2"),
        operation("BuscarCTePorProtocolo",
                  {{"protocoloCTe", "int"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"}},
                  "RetornoOfCTepIzbOyUQ2"),
        operation("InformarPrevisaoPagamentoCTe",
                  {{"protocoloCTe", "int"}, {"dataPrevisaoPagamento", "string"}, {"observacao", "string"}},
                  "RetornoOfboolean2"),
        operation("ConfirmarPagamentoCTe",
                  {{"protocoloCTe", "int"}, {"dataPagamento", "string"}, {"observacao", "string"}},
                  "RetornoOfboolean2"),
        operation("BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta",
                  {{"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfint51p1vPsU2"),
        operation("BuscarTitulosPorPeriodo",
                  {{"inicio", "int"}, {"limite", "int"}, {"dataInicial", "string"}, {"dataFinal", "string"}},
                  "RetornoOfPaginacaoOfTitulopIzbOyUQ51p1vPsU2"),
        operation("BuscarCTeCanceladoPorProtocolo",
                  {{"protocoloCTe", "int"}, {"statusCTe", "string"}},
                  "RetornoOfCTepIzbOyUQ2"),
        operation("ConfirmarConsultaCTeCancelado", {{"protocoloCTe", "int"}}, "RetornoOfboolean2"),
        operation("BuscarOutrosDocsPorPeriodo",
                  {{"dataInicial", "string"}, {"dataFinal", "string"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"},
                   {"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU2"),
        operation("BuscarFaturaCTes",
                  {{"protocolo", "Protocolos2"}, {"tipoDocumentoRetorno", "TipoDocumentoRetorno"}, {"inicio", "int"},
                   {"limite", "int"}},
                  "RetornoOfPaginacaoOfCTeFaturapIzbOyUQ51p1vPsU2"),
        operation("QuitarTituloCTe",
                  {{"codigoTitulo", "int"}, {"dataPagamento", "string"}, {"observacao", "string"},
                   {"valorAcrescimo", "decimal"}, {"valorDesconto", "decimal"}},
                  "RetornoOfboolean2"),
        operation("BuscarFaturasCTePorProtocolo", {{"protocoloCTe", "int"}}, "RetornoOfFaturasCTepIzbOyUQ2"),
        operation("BuscarNotaFiscal", {{"chaveNFe", "string"}}, "RetornoOfDocumentosCTepIzbOyUQ2"),
        operation("BuscarCTesFaturadosPendenteDeIntegracao",
                  {{"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfint51p1vPsU2"),
        operation("ConfirmarIntegracaoCTeFaturado", {{"protocoloCTe", "int"}}, "RetornoOfboolean2"),
        operation("VerificarSituacaoCTe", {{"chavesCTe", "ArrayOfstring"}}, "RetornoOfArrayOfSituacaoCTepIzbOyUQ2"),
        operation("EnviarArquivoXMLCTe", {{"arquivo", "StreamBody"}}, "RetornoOfstring2"),
        operation("AnularCTe",
                  {{"protocoloCTe", "int"}, {"dataEventoDesacordo", "string"}, {"valorCTeSustituicao", "decimal"},
                   {"cnpjTomador", "string"}, {"observacaoCTeAnulacao", "string"},
                   {"observacaoCTeSustituicao", "string"}},
                  "RetornoOfboolean2"),
        operation("IntegrarDadosCTesAnteriores",
                  {{"protocolo", "Protocolos2"}, {"Ctes", "ArrayOfCTe2"}},
                  "RetornoOfboolean2"),
        operation("IntegrarCTesAnteriores",
                  {{"protocolo", "Protocolos2"}, {"TokensXMLCtes", "ArrayOfTokenCte"}},
                  "RetornoOfboolean2"),
        operation("ReemitirCTesRejeitados", {{"protocoloCarga", "int"}}, "RetornoOfboolean2"),
        operation("RetornarIntegracaoPagamento",
                  {{"retornoIntegracaoPagamento", "RetornoIntegracaoPagamento2"}},
                  "RetornoOfboolean2"),
        operation("BuscarCTePorChave", {{"chaveCTe", "string"}}, "RetornoOfCTe_S2VakUsz2"),
        operation("EnviarCTeAnterior",
                  {{"cte", "CTe3"}, {"numeroCarga", "string"}, {"numeroBooking", "string"}, {"numeroOS", "string"}},
                  "RetornoOfboolean2"),
        operation("EnviarDadosAverbacao",
                  {{"dadosAverbacao", "DadosAverbacao2"}, {"numeroCarga", "string"}, {"numeroBooking", "string"},
                   {"numeroOS", "string"}},
                  "RetornoOfboolean2"),
        operation("BuscarDadosAverbacao", {{"chaveCTe", "string"}}, "RetornoOfArrayOfDadosAverbacao_S2VakUsz2"),
        operation("SalvarDadosDoMercante", {{"dadosDoMercante", "DadosDoMercante2"}}, "RetornoOfboolean2"),
        operation("IntegrarDadosCTeAnteriores", {{"dadosCtes", "DadosCTes2"}}, "RetornoOfboolean2"),
        operation("RealizarAnulacaoGerencial", {{"requestAnulacao", "RequestAnulacaoGerencial2"}}, "RetornoOfboolean2"),
        operation("EnviarCTe", {{"cte", "CTe3"}, {"protocoloCarga", "int"}}, "RetornoOfboolean2"),
    });
}

} // namespace kavro::contracts

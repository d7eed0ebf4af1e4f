/*
 * Registers the INFe interface, whose operations exchange invoices, their delivery receipts and
 * the loads and orders they belong to. Contracts and arrays are declared first, spread over
 * several value-object namespaces, and the operation table then refers to them by class name as
 * text. The class names carry a number while the XML names do not, so both the number and the
 * namespace decide which contract an operation really takes.
 */
#include "WSNFe.h"

#include "Namespaces.h"

namespace kavro::contracts {

using namespace soap;

// A contract's class name, such as Protocolos4, must match the text in the operation table
// exactly; its XML name, Protocolos, is given separately as the last argument.
WSNFe::WSNFe() : FreightUnit("WSNFe")
{
    // Holds Protocolos, Pedido and NotaFiscal. The contracts for tokens and receipts, and all
    // three arrays, are in the namespace below instead.
    const QString carga = ns::objetosDeValor(u"WebService.Carga");
    const QString nfe = ns::objetosDeValor(u"Embarcador.NFe");

    // Used by EnvioNFeColeta for its seals and keys, and by BuscarNotasPorNumeroCarga for the load
    // numbers.
    declareArrayOfstring();
    // The only parameter of the four upload operations, two for images and two for XML, which all
    // answer with RetornoOfstring2. EnviarImagemCanhoto and EnviarImagemOcorrencia take no stream
    // but a tokenImagem text.
    declareStreamBody();

    // The contracts the operations take. Their members are not listed here.
    declareUnlisted("Protocolos4", carga, "Protocolos");
    declareUnlisted("Pedido2", carga, "Pedido");
    // Taken only by RemoverNotaFiscal. It is in the Carga namespace and so is not the NotaFiscal
    // that the arrays below hold.
    declareUnlisted("NotaFiscal3", carga, "NotaFiscal");
    // This and ValePedagio2 each come from a namespace used for nothing else here, hence the
    // inline calls. Both are parameters of IntegrarNotasFiscaisComAverbacaoeValePedagio alone.
    declareUnlisted("Averbacao2", ns::objetosDeValor(u"Embarcador.Carga"), "Averbacao");
    declareUnlisted("ValePedagio2", ns::objetosDeValor(u"MDFe"), "ValePedagio");
    // The reference is kept because the array of tokens needs it as its item. Single tokens go to
    // IntegrarNotaFiscal and IntegrarNotaFiscalPorPedido, lists of them to the two
    // IntegrarNotasFiscais operations.
    const ContractClass& tokenNF = declareUnlisted("TokenNF2", nfe, "TokenNF");
    declareUnlisted("Canhoto2", nfe, "Canhoto");
    declareArray("ArrayOfTokenNF", nfe, tokenNF);
    // The item is given only by its XML name and the NFe namespace, through unresolved.
    // NotaFiscal3 must not be put in its place: its XML name is also NotaFiscal, but its namespace
    // is the Carga one, so the items would become a different type.
    declareArray("ArrayOfNotaFiscal", nfe, unresolved("NotaFiscal", nfe));
    // Taken only by VincularNotaFiscal, together with the load's Protocolos4.
    declareArray("ArrayOfNotaFiscalChave", nfe, unresolved("NotaFiscalChave", nfe));

    // Parameters normally give just a name and a type name. dataEntregaNotaCliente in
    // EnviarImagemCanhoto also sets the last field to true, and has to spell out
    // ParamDirection::In to reach it. Paged results usually go with inicio and limite, but
    // BuscarNotasPorNumeroCarga returns a page without taking either, so the result type alone
    // does not tell whether a caller can choose the page.
    declareService("INFe", QUuid("{962A44B6-80C1-3A54-84D7-09A893F36BCC}"), {
        operation("BuscarNotasFiscaisVinculadas",
                  {{"protocoloCarga", "int"}, {"protocoloPedido", "int"}, {"chaveCTe", "string"}, {"inicio", "int"},
                   {"limite", "int"}},
                  "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU2"),
        operation("EnviarStreamImagemCanhoto", {{"imagem", "StreamBody"}}, "RetornoOfstring2"),
        operation("EnviarImagemCanhotoLeituraOCR",
                  {{"usuario", "int"}, {"tokenImagem", "string"}},
                  "RetornoOfboolean2"),
        operation("EnviarImagemCanhoto",
                  {{"latitude", "string"}, {"longitude", "string"}, {"usuario", "int"}, {"canhoto", "int"},
                   {"tokenImagem", "string"}, {"dataEntregaNotaCliente", "dateTime", ParamDirection::In, true},
                   {"chaveNFe", "string"}, {"numeroNota", "int"}, {"serieNota", "int"}, {"cnpjCpfEmissor", "string"}},
                  "RetornoOfboolean2"),
        operation("BuscarCargasAguardandoNotasFiscais",
                  {{"inicio", "int"}, {"limite", "int"}, {"codigoTipoOperacao", "string"}},
                  "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2"),
        operation("ConfirmarRecebimentoCargaAguardandoNotasFiscais",
                  {{"protocolo", "Protocolos4"}},
                  "RetornoOfboolean2"),
        operation("EnviarArquivoXMLNFe", {{"arquivo", "StreamBody"}}, "RetornoOfstring2"),
        operation("IntegrarNotasFiscais",
                  {{"protocolo", "Protocolos4"}, {"TokensXMLNotasFiscais", "ArrayOfTokenNF"}},
                  "RetornoOfboolean2"),
        operation("IntegrarNotasFiscaisComAverbacaoeValePedagio",
                  {{"protocolo", "Protocolos4"}, {"TokensXMLNotasFiscais", "ArrayOfTokenNF"},
                   {"Averbacao", "Averbacao2"}, {"ValePedagio", "ValePedagio2"}},
                  "RetornoOfboolean2"),
        operation("IntegrarNotaFiscal", {{"tokenXML", "TokenNF2"}}, "RetornoOfint2"),
        operation("InformarCancelamentoNotaFiscal", {{"protocoloNFe", "int"}}, "RetornoOfboolean2"),
        operation("IntegrarNotaFiscalPorPedido",
                  {{"Pedido", "Pedido2"}, {"TokenXMLNotaFiscal", "TokenNF2"}},
                  "RetornoOfboolean2"),
        operation("SolicitarNotasFiscais", {{"protocoloCarga", "int"}}, "RetornoOfboolean2"),
        operation("BuscarCanhotosAvulsos",
                  {{"protocoloIntegracaoCarga", "int"}, {"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfCanhotoAvulso6G1AQy_Sx51p1vPsU2"),
        operation("BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario",
                  {{"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfNotaFiscal6G1AQy_Sx51p1vPsU2"),
        operation("ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario",
                  {{"protocoloNFe", "int"}},
                  "RetornoOfboolean2"),
        operation("ExcluirNotaFiscalPorChave",
                  {{"protocolo", "Protocolos4"}, {"chaveNFe", "string"}},
                  "RetornoOfboolean2"),
        operation("ExcluirNotaFiscal",
                  {{"protocolo", "Protocolos4"}, {"protocoloNotaFiscal", "int"}},
                  "RetornoOfboolean2"),
        operation("RemoverNotaFiscal", {{"notaFiscal", "NotaFiscal3"}}, "RetornoOfboolean2"),
        operation("InformarNotasFiscaisPorNumeroControle",
                  {{"notasFiscais", "ArrayOfNotaFiscal"}, {"NumeroControle", "string"}},
                  "RetornoOfboolean2"),
        operation("InformarDadosContabeisNotaFiscal", {{"notasFiscais", "ArrayOfNotaFiscal"}}, "RetornoOfboolean2"),
        operation("IntegrarDadosNotasFiscais",
                  {{"protocolo", "Protocolos4"}, {"notasFiscais", "ArrayOfNotaFiscal"}},
                  "RetornoOfboolean2"),
        operation("EnviarStreamImagemOcorrencia", {{"imagem", "StreamBody"}}, "RetornoOfstring2"),
        operation("EnviarDigitalizacaoCanhoto", {{"canhotoIntegracao", "Canhoto2"}}, "RetornoOfboolean2"),
        operation("EnviarImagemOcorrencia",
                  {{"usuario", "int"}, {"ocorrencia", "int"}, {"tokenImagem", "string"}},
                  "RetornoOfboolean2"),
        operation("BuscarCanhotosNotasFiscaisDigitalizados",
                  {{"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfCanhoto6G1AQy_Sx51p1vPsU2"),
        operation("ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais", {{"protocolo", "int"}}, "RetornoOfboolean2"),
        operation("BuscarCanhoto", {{"protocolo", "int"}}, "RetornoOfCanhotoNotaFiscal6G1AQy_Sx2"),
        operation("BuscarCanhotoPorChaveNFe", {{"chaveNFe", "string"}}, "RetornoOfCanhotoNotaFiscal6G1AQy_Sx2"),
        operation("SolicitarCancelamentoDoPedido",
                  {{"protocoloIntegracaoPedido", "int"}, {"motivoDoCancelamento", "string"}},
                  "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2"),
        operation("EnvioNFeColeta",
                  {{"numeroOS", "string"}, {"numeroContainer", "string"}, {"taraContainer", "decimal"},
                   {"listaLacres", "ArrayOfstring"}, {"listaChaves", "ArrayOfstring"}},
                  "RetornoOfboolean2"),
        operation("BuscarNotasPorNumeroCarga",
                  {{"numerosCarga", "ArrayOfstring"}, {"dataCriacaoCargaInicial", "string"},
                   {"dataCriacaoCargaFinal", "string"}, {"codigoIntegracaoFilial", "string"},
                   {"destinatario", "string"}, {"codigoTipoOperacao", "string"}},
                  "RetornoOfPaginacaoOfDadosNotaFiscalgj5B5PAD51p1vPsU2"),
        operation("EnviarXMLNotaFiscal", {{"arquivo", "StreamBody"}}, "RetornoOfstring2"),
        operation("VincularNotaFiscal",
                  {{"protocolo", "Protocolos4"}, {"listaNotasFiscaisChaves", "ArrayOfNotaFiscalChave"}},
                  "RetornoOfboolean2"),
    });
}

} // namespace kavro::contracts

/*
 * Registers the cargo service: its contracts, its interface and a set of result envelopes. Types
 * come first, most through a helper that works out the XML name from the numbered class name. The
 * interface then mixes operations with full signatures, one with part of its parameters and many
 * with just a name. Because the name-only operations do not mention their results, the constructor
 * ends by resolving a list of envelopes explicitly. References returned by some declarations feed
 * later ones, so their order matters.
 */
#include "WSCargas.h"

#include "Namespaces.h"

namespace kavro::contracts {

using namespace soap;

// Three ways of listing an operation must be kept apart. An empty parameter list, as for
// BuscarCargasPorTransportador, says that there are no parameters; nameOnly gives no signature at
// all; someParameters lists what is known of AtualizarFaixaTemperatura and leaves the rest open.
// When a signature becomes known, replace nameOnly with operation, and make sure that the types it
// names are declared above the service.
WSCargas::WSCargas() : FreightUnit("WSCargas")
{
    // The namespace shared by the loops below and by the Pedido, PostagemCorreios and Protocolos
    // types. Other contracts build theirs in place, because they use it once.
    const QString carga = ns::objetosDeValor(u"WebService.Carga");
    const QString embarcadorCarga = ns::objetosDeValor(u"Embarcador.Carga");
    // Held in a variable because the array and its unresolved item both need it, and the two must
    // agree.
    const QString gestaoPatio = ns::objetosDeValor(u"WebService.GestaoPatio");
    // A type class named after its XML name with a number.
    const auto typeClass = [this](const char* name, const QString& xmlNamespace) -> const ContractClass& {
        // The names are plain char literals, so they must stay within Latin-1 to be converted
        // unchanged.
        const QString className = QString::fromLatin1(name);
        // Drops exactly one character: "Booking2" is registered with the XML name "Booking". A
        // name without a number would lose its last letter, and one ending in two digits would
        // keep the first, so such types must call declareUnlisted directly.
        return declareUnlisted(className, xmlNamespace, className.chopped(1));
    };

    declareArrayOfstring();
    // AgruparCargas takes its ProtocoloCargas as this type: a bare list of numbers, unlike
    // VincularCargas, which takes a list of Protocolos objects.
    declareArrayOfint();
    declareArrayOfanyType();

    // The contracts the operations take. Their members are not listed here.
    typeClass("Carregamento4", ns::objetosDeValor(u"WebService.Carregamento.EncaixeRetira"));
    // Shares the XML name Carregamento with Carregamento4 above but lives in another namespace;
    // the number keeps the two classes apart within the unit. GerarCarregamento takes this one and
    // GerarEncaixeRetira the other, so swapping them would send the right element name with the
    // wrong namespace.
    typeClass("Carregamento3", embarcadorCarga);
    // These classes differ in name only, and their references are not needed later, so a loop that
    // discards the results is enough. A new contract of the same namespace can join the list if
    // its name ends in a single digit.
    for (const char* name : {"Booking2", "CargaPreCalculoFrete2", "CargaRotaFrete2", "ValePedagio2", "DadosTransporte2",
                             "EmbarqueContainer2", "AjusteDatasPedido2", "RetornoBooking2", "CargaIntegracaoCompleta2",
                             "CargaDocumentos2"})
        typeClass(name, carga);
    // Declared outside the loops because its reference is used twice below, for the element
    // Protocolos2 and as the item of ArrayOfProtocolos2. AtualizarCarga takes one of these, and
    // TransferirPedidoEntreCargas takes two, the original and the final one.
    const ContractClass& protocolos = typeClass("Protocolos4", carga);
    // Protocolos2 is declared here as an element of the class Protocolos4, not as a class of its
    // own. In the CT-e unit the same name is a class, so the name means different things in the
    // two units.
    declareElement("Protocolos2", protocolos);
    // CargaIntegracao2 is the widest used of the three: AdicionarCarga, AtualizarCarga and
    // AtualizarPedido take it. CodigosIntegracao2 is the input of
    // BuscarResumoCargaPorCodigosIntegracao.
    for (const char* name : {"CargaIntegracao2", "CargaAtualizacaoRolagem2", "CodigosIntegracao2"})
        typeClass(name, carga);
    // The item type is unresolved and gets the same namespace as the array, so its namespace can
    // be read without a declaration. AtualizarPLPeObejtoPostalCorreios takes the array.
    declareArray("ArrayOfPostagemCorreios", carga, unresolved("PostagemCorreios", carga));
    // Needs the XML name spelt out, since declareArray is called directly here and the helper's
    // chopping does not apply. VincularCargas takes this array.
    declareArray("ArrayOfProtocolos2", carga, protocolos, "ArrayOfProtocolos");
    declareArray("ArrayOfPedido", carga, unresolved("Pedido", carga));
    // Another class with the XML name Protocolos, this time in the Embarcador.Documentos
    // namespace. BuscarDocumentacao takes it, so passing Protocolos4 there would be a different
    // type despite the equal XML name.
    typeClass("Protocolos3", ns::objetosDeValor(u"Embarcador.Documentos"));
    typeClass("DocumentoTransporte2", ns::objetosDeValor(u"WebService.Rest"));
    typeClass("EnvioCancelamentoCarga2", ns::objetosDeValor(u"WebService.CargaCancelamento"));
    typeClass("Viagem2", embarcadorCarga);
    typeClass("ModeloVeicular2", embarcadorCarga);
    // The namespace extends that of `carga` by one more part, Agrupamento, and is a separate
    // namespace, not a grouping inside it.
    typeClass("Agrupador2", ns::objetosDeValor(u"WebService.Carga.Agrupamento"));
    typeClass("FreteValor2", ns::objetosDeValor(u"Embarcador.Frete"));
    // Array and item are both placed in gestaoPatio. The array's name has no number, so the call
    // gives no separate XML name.
    declareArray("ArrayOfAtualizacaoStatusEtapa", gestaoPatio, unresolved("AtualizacaoStatusEtapa", gestaoPatio));
    typeClass("AlteracaoPedido2", ns::objetosDeValor(u"WebService.Pedido"));
    // The 3 is dropped just as a 2 would be, leaving the XML name Produto; the digit's value plays
    // no part.
    typeClass("Produto3", ns::objetosDeValor(u"Embarcador.Pedido"));
    // AverbarCarga takes this as its parameter forma, between the service order number and the new
    // goods value. It is the one enumeration that this unit declares by itself, so it has to be in
    // place before the service that names it.
    declareEnumeration(u"FormaAverbacaoCTE");

    // Of most operations only the name is known.
    declareService("ICargas", QUuid("{84AE44A1-D31A-3469-0250-07F89224BC94}"), {
        operation("GerarEncaixeRetira",
                  {{"carregamentoIntegracao", "Carregamento4"}},
                  "RetornoOfArrayOfProtocolosVQbIXuKl2"),
        operation("AtualizarPLPeObejtoPostalCorreios",
                  {{"postagensCorreios", "ArrayOfPostagemCorreios"}},
                  "RetornoOfboolean2"),
        nameOnly("RecebimentoBooking"),
        nameOnly("SolicitarPreCalculoCarga"),
        nameOnly("InformarRotaCarga"),
        nameOnly("IntegrarValePedagioCarga"),
        nameOnly("InformarDadosTransporteCarga"),
        nameOnly("InformarEmbarqueContainer"),
        operation("GerarCarregamento", {{"carregamento", "Carregamento3"}}, "RetornoOfint2"),
        nameOnly("AjustarDatasPedido"),
        nameOnly("CallbackIntegracaoBooking"),
        nameOnly("SalvarDocumentoTransporte"),
        nameOnly("AdicionarCargaCompleta"),
        nameOnly("EnviarCancelamentoCarga"),
        nameOnly("EnviarCargaDocumentos"),
        nameOnly("ConfirmarFrete"),
        operation("InformarSeparacaoMercadoria",
                  {{"protocolo", "int"}, {"percentualSeparacao", "int"}, {"separacaoMercadoriaConfirmada", "boolean"}},
                  "RetornoOfboolean2"),
        nameOnly("SalvarNavioViagemDirecao"),
        operation("AlterarQuantidadeContainerBooking",
                  {{"novaQuantidade", "int"}, {"numeroBooking", "string"}},
                  "RetornoOfboolean2"),
        operation("BuscarCargasPorTransportador", {}, "RetornoOfArrayOfCargaVQbIXuKl2"),
        operation("BuscarCargasPorTransportadorV2",
                  {{"naoRetornarCargasComplementares", "boolean", ParamDirection::In, true}},
                  "RetornoOfArrayOfCargaVQbIXuKl2"),
        operation("ConfirmarIntegracaoCargaTransportador", {{"protocolo", "int"}}, "RetornoOfstring2"),
        nameOnly("EncerrarCarga"),
        operation("BuscaTiposDeOperacao",
                  {{"inicio", "int"}, {"limite", "int"}},
                  "RetornoOfPaginacaoOfTipoOperacaoYCIsJlsP51p1vPsU2"),
        nameOnly("BuscarModelosVeiculares"),
        nameOnly("BuscarTiposDeCargaEmbarcador"),
        nameOnly("ConsultarCargaAtivaPorNumero"),
        operation("AtualizarPedido",
                  {{"dadosIntegracao", "CargaIntegracao2"}, {"protocoloCarga", "int"}, {"protocoloPedido", "int"}},
                  "RetornoOfboolean2"),
        operation("AdicionarCarga", {{"cargaIntegracao", "CargaIntegracao2"}}, "RetornoOfProtocolosVQbIXuKl2"),
        nameOnly("AdicionarAgrupamentoDeCargas"),
        operation("AgruparCargas", {{"ProtocoloCargas", "ArrayOfint"}}, "RetornoOfint2"),
        operation("AtualizarCarga",
                  {{"cargaIntegracao", "CargaIntegracao2"}, {"protocolo", "Protocolos4"}},
                  "RetornoOfboolean2"),
        nameOnly("AtualizarValorFrete"),
        nameOnly("AtualizarStatusPreCarga"),
        nameOnly("AtualizarRolagemCarga"),
        nameOnly("BuscarCarga"),
        nameOnly("BuscarCargasAgrupadasAguardandoIntegracao"),
        nameOnly("ConfirmarIntegracaoCargasAgrupadas"),
        nameOnly("BuscarSituacaoCarga"),
        operation("BuscarDocumentacao", {{"protocolo", "Protocolos3"}}, "RetornoOfArrayOfDocumentacaooGuvdyq52"),
        nameOnly("BuscarDocumentacoesPendentesIntegracao"),
        operation("BuscarCargasPendentesIntegracao",
                  {{"inicio", "int"}, {"limite", "int"}, {"codigoIntegracaoTipoOperacao", "string"},
                   {"codigoIntegracaoFilial", "string"}},
                  "RetornoOfPaginacaoOfProtocolosVQbIXuKl51p1vPsU2"),
        nameOnly("BuscarCargasRedespachoPendenteIntegracao"),
        nameOnly("AdicionarPedido"),
        operation("TransferirPedidoEntreCargas",
                  {{"protocoloOriginal", "Protocolos4"}, {"protocoloFinal", "Protocolos4"}},
                  "RetornoOfboolean2"),
        nameOnly("RemoverPedido"),
        nameOnly("ConfirmarIntegracaoCarga"),
        nameOnly("FecharCarga"),
        operation("AverbarCarga",
                  {{"protocoloIntegracaoCarga", "int"}, {"codigoBooking", "int"}, {"numeroBooking", "string"},
                   {"codigoOrdemServico", "int"}, {"numeroOrgemServico", "string"}, {"forma", "FormaAverbacaoCTE"},
                   {"novoValorMercadoria", "decimal"}},
                  "RetornoOfboolean2"),
        nameOnly("BloquearCancelamentoCarga"),
        nameOnly("InformarSinitroAvariaCarga"),
        nameOnly("BuscarCargasAguardandoConfirmacaoCancelamento"),
        nameOnly("ConfirmarRecebimentoCancelamentoCarga"),
        operation("SolicitarCancelamentoDaCarga",
                  {{"protocoloIntegracaoCarga", "int"}, {"motivoDoCancelamento", "string"},
                   {"usuarioERPSolicitouCancelamento", "string"}},
                  "RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2"),
        nameOnly("SolicitarCancelamentoDosDocumentosDaCarga"),
        nameOnly("SolicitarCancelamentoDoPedido"),
        nameOnly("ConsultarDetalhesCancelamentoDaCarga"),
        nameOnly("ConsultarDetalhesCancelamentoDocumentosDaCarga"),
        nameOnly("ConsultarRateioFreteProdutos"),
        nameOnly("BuscarCargaPorCodigosIntegracao"),
        operation("BuscarResumoCargaPorCodigosIntegracao",
                  {{"codigosIntegracao", "CodigosIntegracao2"}},
                  "RetornoOfCargapqvO6z3K2"),
        nameOnly("BuscarCarregamentoEmMontagemPendenteIntegracao"),
        nameOnly("BuscarCarregamentosPendentesIntegracao"),
        nameOnly("BuscarPreCarga"),
        nameOnly("ConfirmarIntegracaoCarregamento"),
        nameOnly("ConfirmarIntegracaoCarregamentoEmMontagem"),
        operation("VincularCargas", {{"protocolos", "ArrayOfProtocolos2"}}, "RetornoOfboolean2"),
        nameOnly("BloquearCargaFilaCarregamento"),
        nameOnly("LiberarCargaFilaCarregamento"),
        nameOnly("LiberarEmissaoSemNFe"),
        nameOnly("SolicitarEnvioEmailDocumentosDaCarga"),
        nameOnly("ConfirmarImpressaoCarga"),
        nameOnly("ConfirmarIntegracaoCargaComCanhotosDigitalizados"),
        nameOnly("AlterarNumeroCarga"),
        nameOnly("RemoverOutrosNumerosCarga"),
        nameOnly("ConsultarCargaPedido"),
        nameOnly("InformarInicioViagemCarga"),
        nameOnly("BuscarCargasCanceladasPorTransportador"),
        nameOnly("ConfirmarIntegracaoCancelamentoTransportador"),
        nameOnly("BuscarDiarioBordo"),
        nameOnly("AlterarPedido"),
        nameOnly("AtualizarModeloVeicularCarga"),
        nameOnly("BuscarReciboValePedagio"),
        nameOnly("BuscarListaReciboValePedagio"),
        nameOnly("BuscarDocumentoCIOT"),
        nameOnly("ConsultarAlteracoesPedidosFinalizadas"),
        nameOnly("BuscarCargasComCanhotosDigitalizados"),
        operation("CriarFaixaTemperatura",
                  {{"codigoIntegracao", "string"}, {"descricao", "string"}, {"faixaInicial", "decimal"},
                   {"faixaFinal", "decimal"}},
                  "RetornoOfboolean2"),
        someParameters("AtualizarFaixaTemperatura", {{"faixaInicial", "decimal", ParamDirection::In, true},
                                                     {"faixaFinal", "decimal", ParamDirection::In, true}}),
        operation("BuscarEDINotfisCargas", {{"dataHoraInicio", "string"}}, "RetornoOfArrayOfEDINotfisYCIsJlsP2"),
        nameOnly("BuscarAgrupamentoCarga"),
        nameOnly("ConfirmarConsultaAlteracoesPedidosFinalizadas"),
        nameOnly("BuscarCargaPedidoDestinado"),
        nameOnly("BuscarDetalhesValePedagio"),
        nameOnly("ConfirmarIntegracaoCargaPedidoDestinado"),
        nameOnly("DisponibilizarCargaPedidosDestinadoParaSeparacao"),
        nameOnly("BuscarCargaPorTransportador"),
        nameOnly("SalvarProduto"),
        operation("IniciarViagem",
                  {{"chaveCTe", "string"}, {"dataInicioViagem", "string"}, {"nomeEmpurrador", "string"}},
                  "RetornoOfboolean2"),
        nameOnly("FinalizarViagem"),
        nameOnly("AtualizarPrevisaoEntrega"),
    });

    // The platform's other envelopes no other freight service returns: they are the results of
    // cargo operations known here by name only.
    for (const char* envelope :
         {"RetornoOfAgrupamentoCargaYCIsJlsP2", "RetornoOfArrayOfCargaAgrupadaAguardandoIntegracaoVQbIXuKl2",
          "RetornoOfArrayOfCargaCancelamentog6I2ue_Sm2", "RetornoOfArrayOfCargaIntegracaoVQbIXuKl2",
          "RetornoOfArrayOfCargaSituacaoVQbIXuKl2", "RetornoOfArrayOfRateioFreteProdutoknUzgH842",
          "RetornoOfArrayOfstringuHEDJ7Dj2", "RetornoOfCargaCancelamentoVQbIXuKl2", "RetornoOfCargaVQbIXuKl2",
          "RetornoOfCarregamentoPreCargaYCIsJlsP2", "RetornoOfPaginacaoOfCarregamentoYCIsJlsP51p1vPsU2",
          "RetornoOfPaginacaoOfModeloVeicularYCIsJlsP51p1vPsU2", "RetornoOfPaginacaoOfProtocolosoGuvdyq551p1vPsU2",
          "RetornoOfPaginacaoOfRetornoAlteracaoPedidoR2jBdO9H51p1vPsU2",
          "RetornoOfPaginacaoOfTipoCargaEmbarcadorYCIsJlsP51p1vPsU2",
          "RetornoOfPaginacaoOfValePedagioVQbIXuKl51p1vPsU2"})
        resolve(QString::fromLatin1(envelope));
}

} // namespace kavro::contracts

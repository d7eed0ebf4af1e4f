/*
 * Describes one SOAP interface and its models as data, all inside the constructor. Classes and
 * arrays are declared first, bases before the classes derived from them, because a class takes its
 * base and member types by reference. The operations come last: they name their types as text, and
 * operation() looks each name up at once and throws if it is not declared. Each object of a
 * derived unit builds its own full set.
 */
#include "ApisulModels.h"

#include "Namespaces.h"
#include "ServiceMetadata.h"

namespace kavro::contracts {

using namespace soap;

// The name goes to the base unit, which stamps it on the types declared below and quotes it in its
// errors, so two units with the same declarations can be told apart.
ApisulUnit::ApisulUnit(QString name) : ContractUnit(std::move(name))
{
    // The request models are spread over three namespaces: modelo holds the full SMP model, the
    // points' array and two more requests, chamada the six requests of the loop further down, and
    // preSMP a single one.
    const QString modelo = ns::dataContract(u"ApisulLog.Integracao.Modelo");
    const QString chamada = ns::dataContract(u"ApisulLog.Integracao.Modelo.Chamada");
    const QString preSMP = ns::dataContract(u"ApisulLog.Negocio.Integracao.Modelo.REST.PreSMP");

    // The base of the request models, without members. Its namespace is not known.
    const ContractClass& baseModelo = declareClass({.name = "BaseModeloIntegracao"});

    // The items of the request's arrays; of them only the points' namespace is known.
    const ArrayType& pontos =
        declareArray("ArrayOfSMPPontoModeloIntegracao", modelo, unresolved("SMPPontoModeloIntegracao", modelo));
    // An unresolved item type has no entry in the name table, so it can be used only through the
    // reference returned here. The array itself is declared and can be named, as InserePontoSMP
    // does with the points' array.
    const ArrayType& motoristas =
        declareArray("ArrayOfMotoristaModeloIntegracao", {}, unresolved("MotoristaModeloIntegracao"));
    const ArrayType& rastreadores =
        declareArray("ArrayOfRastreadorModeloIntegracao", {}, unresolved("RastreadorModeloIntegracao"));
    const ArrayType& veiculos =
        declareArray("ArrayOfVeiculoModeloIntegracao", {}, unresolved("VeiculoModeloIntegracao"));

    // The class name ends in 2 while the XML name does not. Operations must use the class name,
    // "SMPModeloIntegracao2"; the name without the suffix is not in the unit's table. IdRota is
    // the one number here that may be nil as well as absent; the others may only be left out. The
    // third argument of the array members names the XML element of each item. The members stand in
    // alphabetical order, the default order of data contracts, so a new one belongs in its
    // alphabetical place.
    declareClass({.name = "SMPModeloIntegracao2",
                  .xmlName = "SMPModeloIntegracao",
                  .xmlNamespace = modelo,
                  .base = &baseModelo,
                  .members = {opt("AnoSMP", xs::Short()),
                              optNil("CNPJEmbarcador", xs::String()),
                              optNil("CNPJTransportadora", xs::String()),
                              opt("DataInicioViagem", xs::DateTime()),
                              optNil("DocumentoControle", xs::String()),
                              opt("IdEmitenteEmbarcador", xs::Int()),
                              opt("IdEmitenteTransportadora", xs::Int()),
                              optNil("IdRota", xs::Int()),
                              opt("IdSMP", xs::Long()),
                              opt("IdTipoOperacao", xs::Short()),
                              optNil("Manifesto", xs::String()),
                              optNil("Motoristas", motoristas, "MotoristaModeloIntegracao"),
                              optNil("NomeRota", xs::String()),
                              optNil("NomeSolicitante", xs::String()),
                              opt("NumeroSMP", xs::Int()),
                              optNil("Observacao", xs::String()),
                              optNil("Pontos", pontos, "SMPPontoModeloIntegracao"),
                              optNil("Rastreadores", rastreadores, "RastreadorModeloIntegracao"),
                              optNil("Status", xs::String()),
                              optNil("Veiculos", veiculos, "VeiculoModeloIntegracao")}});

    // The other request models the operations take. Their members are not listed here.
    const auto request = [&](const char* model, const QString& xmlNamespace) {
        // Applies the same suffix rule: "BuscaSMPModeloIntegracao" is declared as
        // "BuscaSMPModeloIntegracao2" and keeps the plain form as its XML name. With membersKnown
        // false the class can stand as a parameter type although its members are not described.
        declareClass({.name = QString::fromLatin1(model) + u'2',
                      .xmlName = model,
                      .xmlNamespace = xmlNamespace,
                      .base = &baseModelo,
                      .membersKnown = false});
    };
    // AtualizaPreSMPCarregamento takes this class although its parameter is called
    // preSMPModeloIntegracao; the similarly named PreSMPModeloIntegracao2 belongs to InserePreSMP.
    request("PreSMPCarregamentoModeloIntegracao", modelo);
    request("ReprogramaSMPModeloIntegracao", modelo);
    for (const char* model : {"BuscaSMPModeloIntegracao", "CancelaSMPModeloIntegracao", "FinalizaSMPModeloIntegracao",
                              "BuscaTiposCargaModeloIntegracao", "BuscaTipoCargaModeloIntegracao",
                              "BuscaSMPPlanoViagemModeloIntegracao"})
        request(model, chamada);
    request("PreSMPModeloIntegracao", preSMP);

    // The result models. Their namespaces are not known, so they are described, not registered.
    const ContractClass& mensagem = declareClass(
        {.name = "RetornoMensagem", .members = {opt("Codigo", xs::Int()), optNil("Mensagem", xs::String())}});
    // One array type serves the error, warning and success lists of the result models. Unlike the
    // request arrays, its item is a class described in full.
    const ArrayType& mensagens = declareArray("ArrayOfRetornoMensagem", {}, mensagem);
    const ContractClass& retornoModelo = declareClass(
        {.name = "RetornoModelo",
         .members = {optNil("MensagensErro", mensagens, "RetornoMensagem"), opt("TransacaoOk", xs::Boolean())}});
    // Adds the warning and success lists to the error list and TransacaoOk that it inherits. Which
    // of the two bases a result has therefore decides which lists it can carry.
    const ContractClass& retornoMensagemModelo = declareClass(
        {.name = "RetornoMensagemModelo",
         .base = &retornoModelo,
         .members = {optNil("MensagensAviso", mensagens, "RetornoMensagem"),
                     optNil("MensagensSucesso", mensagens, "RetornoMensagem")}});
    // With its bases this result has seven members: three of its own, two lists from
    // RetornoMensagemModelo, and MensagensErro and TransacaoOk from RetornoModelo.
    declareClass({.name = "RetornoInsereSMP2",
                  .xmlName = "RetornoInsereSMP",
                  .base = &retornoMensagemModelo,
                  .members = {opt("AnoSMP", xs::Short()), opt("IdSMP", xs::Long()), opt("NumeroSMP", xs::Int())}});
    // These results also inherit the warning and success lists. Their own members are marked
    // unknown, so only the inherited ones are described.
    for (const char* result : {"RetornoInserePreSMP", "RetornoReprogramaSMP", "RetornoAtualizaPreSMPCarregamento",
                               "RetornoInserePontoSMP"})
        declareClass({.name = QString::fromLatin1(result) + u'2', .xmlName = result, .base = &retornoMensagemModelo,
                      .membersKnown = false});
    // The search, cancel and finish results derive straight from RetornoModelo and so have no
    // warning or success list. The names built here must match the result names in the operations
    // below, suffix included, or the constructor throws.
    for (const char* result : {"RetornoBuscaSMP", "RetornoBuscaListaSMP", "RetornoCancelaSMP", "RetornoFinalizaSMP",
                               "RetornoBuscaTiposCarga", "RetornoBuscaTipoCarga", "RetornoBuscaSMPPlanoViagem"})
        declareClass({.name = QString::fromLatin1(result) + u'2', .xmlName = result, .base = &retornoModelo,
                      .membersKnown = false});

    // The caller's token opens every operation.
    declareToolkitService(*this, "ISMP", QUuid("{5B2B023F-CFF0-626F-907F-6461A5C8AB92}"), {
        operation("InsereSMP", {{"token", "int"}, {"smp", "SMPModeloIntegracao2"}}, "RetornoInsereSMP2"),
        operation("BuscaSMP",
                  {{"token", "int"}, {"buscaSMPModeloIntegracao", "BuscaSMPModeloIntegracao2"}},
                  "RetornoBuscaSMP2"),
        operation("BuscaListaSMP", {{"token", "int"}}, "RetornoBuscaListaSMP2"),
        operation("CancelaSMP",
                  {{"token", "int"}, {"cancelaSMPModeloIntegracao", "CancelaSMPModeloIntegracao2"}},
                  "RetornoCancelaSMP2"),
        operation("InserePontoSMP",
                  {{"token", "int"}, {"listPontoSMP", "ArrayOfSMPPontoModeloIntegracao"}, {"idSMP", "long"}},
                  "RetornoInserePontoSMP2"),
        operation("FinalizaSMP",
                  {{"token", "int"}, {"finalizaSMPModeloIntegracao", "FinalizaSMPModeloIntegracao2"}},
                  "RetornoFinalizaSMP2"),
        operation("BuscaTiposCarga",
                  {{"token", "int"}, {"buscaTiposCargaModeloIntegracao", "BuscaTiposCargaModeloIntegracao2"}},
                  "RetornoBuscaTiposCarga2"),
        operation("BuscaTipoCarga",
                  {{"token", "int"}, {"buscaTipoCargaModeloIntegracao", "BuscaTipoCargaModeloIntegracao2"}},
                  "RetornoBuscaTipoCarga2"),
        operation("BuscaSMPPlanoViagem",
                  {{"token", "int"}, {"buscaSMPPlanoViagem", "BuscaSMPPlanoViagemModeloIntegracao2"}},
                  "RetornoBuscaSMPPlanoViagem2"),
        operation("AtualizaPreSMPCarregamento",
                  {{"token", "int"}, {"preSMPModeloIntegracao", "PreSMPCarregamentoModeloIntegracao2"}},
                  "RetornoAtualizaPreSMPCarregamento2"),
        operation("ReprogramaSMP",
                  {{"token", "int"}, {"reprogramacaoModeloIntegracao", "ReprogramaSMPModeloIntegracao2"}},
                  "RetornoReprogramaSMP2"),
        operation("InserePreSMP", {{"token", "int"}, {"preSMP", "PreSMPModeloIntegracao2"}}, "RetornoInserePreSMP2"),
    }, std::nullopt);
}

} // namespace kavro::contracts

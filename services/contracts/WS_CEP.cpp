/*
 * Describes a postal-code lookup to the SOAP layer: an address structure, its array, and an
 * interface with two queries. The constructor does all of it once, and ISDMCep() then finds the
 * result by name. Types are declared ahead of the operations that name them as text.
 */
#include "WS_CEP.h"

#include "AppServer.h"

namespace kavro::contracts {

using namespace soap;

WS_CEP::WS_CEP() : ContractUnit("WS_CEP")
{
    // Every member is always written: none carries a flag.
    const QString ns = QStringLiteral("urn:ActionWebService");
    const ContractClass& cep =
        declareClass({.name = "CepStruct",
                      .xmlNamespace = ns,
                      .members = {req("cod_munic", xs::WideString()), req("cep", xs::WideString()),
                                  req("endereco", xs::WideString()), req("uf", xs::WideString()),
                                  req("nome_munic", xs::WideString()), req("bairro", xs::WideString())}});
    // Takes the reference declareClass returned, so the structure has to be declared first.
    declareArray("CepStructArray", ns, cep);

    std::vector<Operation> operations = dataProviderOperations(*this);
    operations.push_back(
        operation("ConsultaCep", {{"pHashAut", "string"}, {"cep", "string"}, {"pInfo", "string"}}, "CepStructArray"));
    // The answer has the same type as that of ConsultaCep, so a change to CepStruct changes both
    // queries.
    operations.push_back(operation("ConsultaEndereco",
                                   {{"pHashAut", "string"},
                                    {"endereco", "string"},
                                    {"bairro", "string"},
                                    {"nome_munic", "string"},
                                    {"uf", "string"},
                                    {"limit", "int"},
                                    {"pInfo", "string"}},
                                   "CepStructArray"));
    // The name here must match the one ISDMCep() asks for. The list is moved away and must not be
    // used afterwards.
    declareInterface({"ISDMCep", QUuid("{FBC15975-7967-BAC4-3087-4AD43087F34B}"), "urn:U_SDM-ISDMCep", "utf-8",
                      "urn:U_SDM-ISDMCep#%operationName%", false, std::move(operations)});
}

} // namespace kavro::contracts

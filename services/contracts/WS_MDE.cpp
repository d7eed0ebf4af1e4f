/*
 * Describes a lookup of fiscal documents to the SOAP layer: a document structure, its array and
 * the interface that returns them. The constructor builds the operation list from the shared data
 * provider operations, then adds its own two and hands the whole list over.
 */
#include "WS_MDE.h"

#include "AppServer.h"

namespace kavro::contracts {

using namespace soap;

WS_MDE::WS_MDE() : ContractUnit("WS_MDE")
{
    // Every member is always written: none carries a flag.
    const QString ns = QStringLiteral("urn:U_SDM");
    const BuiltinType& text = xs::WideString();
    // The three dt members are declared as text like most others; nnf, codnf and eventos are
    // integers.
    const ContractClass& nfe = declareClass(
        {.name = "NFeStruct",
         .xmlNamespace = ns,
         .members = {req("chave", text), req("situacao", text), req("serie", text), req("dtautorizacao", text),
                     req("dtemissao", text), req("dtcancelamento", text), req("docdestinatario", text),
                     req("nomedestinatario", text), req("cnpj", text), req("nnf", xs::Int()), req("codnf", xs::Int()),
                     req("xmldestinatario", text), req("eventos", xs::Int()), req("email", text)}});
    declareArray("NFeStructArray", ns, nfe);

    std::vector<Operation> operations = dataProviderOperations(*this);
    // The stored XML comes back as an 8-bit unsigned value, not as a boolean.
    operations.push_back(operation("XmlArmazenado", {{"grupo", "string"}, {"chave", "string"}}, "unsignedByte"));
    // datainicial and datafinal are plain strings, so the contract itself fixes no date format for
    // them.
    operations.push_back(operation("ConsultaNotasDestinadas",
                                   {{"grupo", "string"},
                                    {"cnpj", "string"},
                                    {"datainicial", "string"},
                                    {"datafinal", "string"},
                                    {"limit", "int"},
                                    {"customwhere", "string"}},
                                   "NFeStructArray"));
    // ISDM() looks the interface up by this name, so the two must change together.
    declareInterface({"ISDM", QUuid("{6607CE3B-B9F4-6F4A-23F9-A2B5F01AC181}"), "urn:U_SDM-ISDM", "utf-8",
                      "urn:U_SDM-ISDM#%operationName%", false, std::move(operations)});
}

} // namespace kavro::contracts

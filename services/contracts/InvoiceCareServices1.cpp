/*
 * Registers a document-style SOAP interface with two NF-e lookups, each answered by a text type
 * declared beforehand under the same name the operation gives as its result.
 */
#include "InvoiceCareServices1.h"

#include "Namespaces.h"

namespace kavro::contracts {

InvoiceCareServices1::InvoiceCareServices1() : ContractUnit("InvoiceCareServices1")
{
    // The local ns may share its name with the namespace because lookup before :: ignores
    // variables.
    const QString ns = ns::toolkitDefault();
    declareText("ObterDadosNFeResult", ns);
    declareText("ObterListagemNFeResult", ns);
    declareInterface(
        {"InvoiceCareServicesSoap",
         QUuid("{FD8528D2-28B5-6B58-DB7B-2B480F856475}"),
         ns,
         "utf-8",
         ns + QStringLiteral("%operationName%"),
         true,
         {operation("ObterDadosNFe", {{"userName", "string"}, {"Password", "string"}, {"chaveNFe", "string"}},
                    "ObterDadosNFeResult"),
          operation("ObterListagemNFe",
                    {{"userName", "string"}, {"Password", "string"}, {"tipoNfe", "int"}, {"PeriodoMesAno", "string"}},
                    "ObterListagemNFeResult")}});
}

} // namespace kavro::contracts

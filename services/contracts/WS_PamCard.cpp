/*
 * Describes a service with a single operation, execute, that takes and returns key/value pairs.
 * The pair type is declared first because the array and the request build on it; the interface
 * follows, and its metadata is attached last to the reference declareInterface returned.
 */
#include "WS_PamCard.h"

namespace kavro::contracts {

using namespace soap;

WS_PamCard::WS_PamCard(const ServiceNamespaces& namespaces) : ContractUnit("WS_PamCard")
{
    // The namespace comes from the caller, by default from the environment, and serves the types
    // and the interface alike.
    const QString ns = namespaces.pamCard;
    constexpr unsigned OptionalUnqualified = flags::Optional | flags::Unqualified;
    const ContractClass& field = declareClass({.name = "fieldTO",
                                               .xmlNamespace = ns,
                                               .members = {member("key", xs::String(), OptionalUnqualified),
                                                           member("value", xs::String(), OptionalUnqualified)}});
    const ArrayType& response = declareArray("responseTO", ns, field);
    // The request's pairs are written inline, one "fields" element per pair.
    declareClass(
        {.name = "requestTO",
         .xmlNamespace = ns,
         .members = {member("context", xs::String(), OptionalUnqualified),
                     member("fields", response, OptionalUnqualified | flags::Unbounded | flags::Nillable, "fields")}});
    // fieldTO had to be declared first to supply the reference for responseTO, so its place at the
    // end needs this separate call.
    registerLast(field);

    const InterfaceType& intf = declareInterface({"WSTransacional",
                                                  QUuid("{A6A849BF-5D18-B19D-674A-39B261FB9539}"),
                                                  ns,
                                                  {},
                                                  {},
                                                  true,
                                                  {operation("execute", {{"arg0", "requestTO"}}, "responseTO")}});
    // The names execute and arg0 repeat those of the operation above and must stay equal to them.
    setMetadata(intf,
                {OperationMetadata{"execute",
                                   "return",
                                   OptionalUnqualified,
                                   {ParamMetadata{"arg0", {}, flags::Unqualified},
                                    ParamMetadata{"return", "[ArrayItemName=\"fields\"]", flags::Unqualified}}}});
}

} // namespace kavro::contracts

/*
 * Builds the operation list that several services can share, so that the signatures are written
 * once. Each entry goes through the given unit's operation(), which turns the type names into
 * pointers to that unit's types or to the built-in ones.
 */
#include "AppServer.h"

namespace kavro::contracts {

using soap::ParamDirection;

// Adds no interface to the unit; the caller puts the returned list into one. Because the list may
// point at types the unit owns, it must not outlive that unit.
std::vector<soap::Operation> dataProviderOperations(ContractUnit& unit)
{
    constexpr ParamDirection InOut = ParamDirection::InOut;
    constexpr ParamDirection Out = ParamDirection::Out;
    // OwnerData, where an operation has it, travels both ways. AS_Execute names no result: its
    // answer comes back through the InOut parameters.
    return {
        unit.operation("AS_ApplyUpdates",
                       {{"ProviderName", "string"},
                        {"Delta", "anyType"},
                        {"MaxErrors", "int"},
                        {"OwnerData", "anyType", InOut},
                        {"ErrorCount", "int", Out}},
                       "anyType"),
        unit.operation("AS_GetRecords",
                       {{"ProviderName", "string"},
                        {"Count", "int"},
                        {"Options", "int"},
                        {"CommandText", "string"},
                        {"Params", "anyType", InOut},
                        {"OwnerData", "anyType", InOut},
                        {"RecsOut", "int", Out}},
                       "anyType"),
        unit.operation("AS_DataRequest", {{"ProviderName", "string"}, {"Data", "anyType"}}, "anyType"),
        unit.operation("AS_GetProviderNames", {}, "anyType"),
        unit.operation("AS_GetParams", {{"ProviderName", "string"}, {"OwnerData", "anyType", InOut}}, "anyType"),
        unit.operation(
            "AS_RowRequest",
            {{"ProviderName", "string"}, {"Row", "anyType"}, {"RequestType", "int"}, {"OwnerData", "anyType", InOut}},
            "anyType"),
        unit.operation("AS_Execute",
                       {{"ProviderName", "string"},
                        {"CommandText", "string"},
                        {"Params", "anyType", InOut},
                        {"OwnerData", "anyType", InOut}}),
    };
}

} // namespace kavro::contracts

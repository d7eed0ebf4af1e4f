#pragma once
// The fourteen contract units and their registration at library load.

#include "ContractUnit.h"
#include "Namespaces.h"

#include <memory>
#include <vector>

namespace kavro::contracts {

// Every unit, in the order the library initialises them.
std::vector<std::unique_ptr<ContractUnit>> makeContractUnits(const ServiceNamespaces& namespaces);
// Registers the units, in their order, into the given registries.
void registerContractUnits(const std::vector<std::unique_ptr<ContractUnit>>& units, soap::TypeRegistry& types,
                           soap::InvokableRegistry& interfaces);

// The library's start-up and shut-down of the units. On its first initialisation in a load a
// unit registers with the process's registries (RemClassRegistry, InvRegistry); a second one only
// counts. Finalisation only counts down: nothing is unregistered, the registries keep their
// entries for the process's life. Thread-safe.
void initializeContractUnits();
void finalizeContractUnits();
// A unit of the running library, null before its first initialisation.
const ContractUnit* loadedContractUnit(QStringView name);
int initializationCount(QStringView name);

} // namespace kavro::contracts

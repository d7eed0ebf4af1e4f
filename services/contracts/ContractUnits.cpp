/*
 * Builds the contract units from one table of names and factories, which has two uses.
 * makeContractUnits gives the caller independent units to register wherever it likes, while
 * initializeContractUnits fills process-wide slots and registers their units with the process's
 * registries. Initialisation, finalisation and the two queries share those slots, and each holds
 * the same lock while it reads or changes them.
 */
#include "ContractUnits.h"

#include "ApisulLog.h"
#include "ApisulLogProd.h"
#include "InvoiceCareServices1.h"
#include "U_AverbacaoSeguroATM.h"
#include "U_RoterizacaoVisilogWS.h"
#include "WSCTe.h"
#include "WSCargas.h"
#include "WSIntegracaoRavex.h"
#include "WSIntegracaoSafeTrace.h"
#include "WSMDFe.h"
#include "WSNFe.h"
#include "WS_CEP.h"
#include "WS_MDE.h"
#include "WS_PamCard.h"
#include "platform/soap/InvokableRegistry.h"
#include "platform/soap/TypeRegistry.h"

#include <functional>
#include <mutex>

namespace kavro::contracts {

namespace {

using Factory = std::function<std::unique_ptr<ContractUnit>(const ServiceNamespaces&)>;

template <class Unit> Factory plain()
{
    return [](const ServiceNamespaces&) { return std::make_unique<Unit>(); };
}

// Same signature as plain(), for units whose constructor takes the namespaces, so one table can
// hold both kinds.
template <class Unit> Factory withNamespaces()
{
    return [](const ServiceNamespaces& namespaces) { return std::make_unique<Unit>(namespaces); };
}

struct UnitSlot {
    QString name;
    Factory make;
    // Null until the first initialisation, then kept through finalisation.
    std::unique_ptr<ContractUnit> unit = nullptr;
    int initialized = 0;
};

// The units in their order of initialisation.
std::vector<UnitSlot> unitEntries()
{
    std::vector<UnitSlot> entries;
    entries.push_back({"WS_CEP", plain<WS_CEP>()});
    entries.push_back({"WSIntegracaoRavex", withNamespaces<WSIntegracaoRavex>()});
    entries.push_back({"WSIntegracaoSafeTrace", withNamespaces<WSIntegracaoSafeTrace>()});
    entries.push_back({"WSCargas", plain<WSCargas>()});
    entries.push_back({"WSNFe", plain<WSNFe>()});
    entries.push_back({"WSCTe", plain<WSCTe>()});
    entries.push_back({"WSMDFe", plain<WSMDFe>()});
    entries.push_back({"InvoiceCareServices1", plain<InvoiceCareServices1>()});
    entries.push_back({"WS_MDE", plain<WS_MDE>()});
    entries.push_back({"U_RoterizacaoVisilogWS", plain<U_RoterizacaoVisilogWS>()});
    entries.push_back({"ApisulLogProd", plain<ApisulLogProd>()});
    entries.push_back({"WS_PamCard", withNamespaces<WS_PamCard>()});
    entries.push_back({"U_AverbacaoSeguroATM", plain<U_AverbacaoSeguroATM>()});
    entries.push_back({"ApisulLog", plain<ApisulLog>()});
    return entries;
}

struct Loaded {
    std::mutex lock;
    std::vector<UnitSlot> entries = unitEntries();
};

Loaded& loaded()
{
    // Built by the first caller; the language guarantees a single construction even when several
    // threads arrive together.
    static Loaded instance;
    return instance;
}

} // namespace

std::vector<std::unique_ptr<ContractUnit>> makeContractUnits(const ServiceNamespaces& namespaces)
{
    std::vector<std::unique_ptr<ContractUnit>> units;
    for (UnitSlot& slot : unitEntries())
        units.push_back(slot.make(namespaces));
    return units;
}

void registerContractUnits(const std::vector<std::unique_ptr<ContractUnit>>& units, soap::TypeRegistry& types,
                           soap::InvokableRegistry& interfaces)
{
    for (const auto& unit : units)
        unit->registerIn(types, interfaces);
}

void initializeContractUnits()
{
    Loaded& state = loaded();
    std::lock_guard guard(state.lock);
    // Read on each call but used only for units not built yet, so a later change of environment
    // does not reach an existing unit.
    const ServiceNamespaces namespaces = ServiceNamespaces::fromEnvironment();
    for (UnitSlot& slot : state.entries) {
        if (slot.initialized++ > 0)
            continue;
        // The unit outlives a count of 0. Counting 0 to 1 registers and 1 to 2 does not; after two
        // finalisations the next call registers the same unit again.
        if (!slot.unit)
            slot.unit = slot.make(namespaces);
        slot.unit->registerIn(soap::RemClassRegistry(), soap::InvRegistry());
    }
}

void finalizeContractUnits()
{
    Loaded& state = loaded();
    std::lock_guard guard(state.lock);
    // The count stops at 0, so an unmatched finalisation has no effect. The unit stays, which
    // keeps pointers from loadedContractUnit valid.
    for (UnitSlot& slot : state.entries)
        if (slot.initialized > 0)
            --slot.initialized;
}

const ContractUnit* loadedContractUnit(QStringView name)
{
    Loaded& state = loaded();
    std::lock_guard guard(state.lock);
    // A name outside the table gives null too, just like a unit not yet initialised.
    for (const UnitSlot& slot : state.entries)
        if (slot.name == name)
            return slot.unit.get();
    return nullptr;
}

int initializationCount(QStringView name)
{
    Loaded& state = loaded();
    std::lock_guard guard(state.lock);
    for (const UnitSlot& slot : state.entries)
        if (slot.name == name)
            return slot.initialized;
    return 0;
}

} // namespace kavro::contracts

// The web-service registrations the library makes when it loads: every contract unit's types
// and interfaces built and registered, in unit order, into fresh registries. The module's
// start-up (load, DBSync and first paint) has room for at most 10 ms of it.

#include <platform/soap/InvokableRegistry.h>
#include <platform/soap/TypeRegistry.h>
#include <services/contracts/ContractUnits.h>

#include <benchmark/benchmark.h>

using namespace kavro;

namespace {

// What a load does: the units are made and each registers once.
void BM_LoadRegistrations(benchmark::State& state)
{
    for (auto _ : state) {
        auto units = contracts::makeContractUnits(contracts::ServiceNamespaces{});
        soap::TypeRegistry types;
        soap::InvokableRegistry interfaces;
        contracts::registerContractUnits(units, types, interfaces);
        benchmark::DoNotOptimize(types.size());
    }
}
BENCHMARK(BM_LoadRegistrations)->Unit(benchmark::kMillisecond);

// The registrations alone, the units already made.
void BM_RegistrationsOnly(benchmark::State& state)
{
    const auto units = contracts::makeContractUnits(contracts::ServiceNamespaces{});
    for (auto _ : state) {
        soap::TypeRegistry types;
        soap::InvokableRegistry interfaces;
        contracts::registerContractUnits(units, types, interfaces);
        benchmark::DoNotOptimize(interfaces.interfaces().size());
    }
}
BENCHMARK(BM_RegistrationsOnly)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

#pragma once
// Every contract unit registered into registries of the test's own, with the default service
// namespaces.

#include <platform/soap/InvokableRegistry.h>
#include <platform/soap/SoapError.h>
#include <platform/soap/TypeRegistry.h>
#include <services/contracts/ContractUnits.h>

namespace kavro::test {

struct RegisteredUnits {
    std::vector<std::unique_ptr<contracts::ContractUnit>> units =
        contracts::makeContractUnits(contracts::ServiceNamespaces{});
    soap::TypeRegistry types;
    soap::InvokableRegistry interfaces;

    RegisteredUnits() { contracts::registerContractUnits(units, types, interfaces); }

    const contracts::ContractUnit& unit(QStringView name) const
    {
        for (const auto& u : units)
            if (u->name() == name)
                return *u;
        throw soap::ESOAPError(QStringLiteral("Sem a unidade %1").arg(name.toString()));
    }
    const soap::InterfaceType& intf(QStringView unitName, QStringView name) const
    {
        return unit(unitName).interfaceType(name);
    }
};

// One shared instance: the units are immutable once registered.
inline const RegisteredUnits& registered()
{
    static const RegisteredUnits instance;
    return instance;
}

inline QString dataContract(const char* clrNamespace)
{
    return QStringLiteral("http://schemas.datacontract.org/2004/07/") + QString::fromLatin1(clrNamespace);
}

} // namespace kavro::test

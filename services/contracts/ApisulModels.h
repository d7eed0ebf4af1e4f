#pragma once
// The Apisul risk-management service (SMP requests), as both Apisul units declare it: the
// interface ISMP and its models. The two units hold the same declarations as two distinct sets
// of classes.

#include "ContractUnit.h"

namespace kavro::contracts {

class ApisulUnit : public ContractUnit {
public:
    const soap::InterfaceType& ISMP() const { return interfaceType(u"ISMP"); }

protected:
    explicit ApisulUnit(QString name);
};

} // namespace kavro::contracts

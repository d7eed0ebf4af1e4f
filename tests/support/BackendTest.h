#pragma once
// A suite whose behaviours hold on both databases the module runs on runs once per backend:
//
//   class ShippingStatements : public test::OnEachBackend<test::ShippingFixture> { ... };
//   TEST_P(ShippingStatements, ...) { ... }
//   KAVRO_ON_EACH_BACKEND(ShippingStatements);
//
// The fixture asks backend() which database to make; the tests are named .../Embedded and
// .../Server.

#include "support/Backend.h"

#include <gtest/gtest.h>

namespace kavro::test {

template <class Fixture>
class OnEachBackend : public Fixture, public testing::WithParamInterface<Backend> {
protected:
    Backend backend() const override { return this->GetParam(); }
};

inline std::string backendTestName(const testing::TestParamInfo<Backend>& info)
{
    return backendName(info.param);
}

} // namespace kavro::test

#define KAVRO_ON_EACH_BACKEND(Suite)                                                                                    \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(kavro::test::Backend::Embedded, kavro::test::Backend::Server),    \
                             kavro::test::backendTestName)

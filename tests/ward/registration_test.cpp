// The Ward material's parameters as a host meets them: the 96 of the table, typed from the
// material's parameter list, in registration order with their kinds and the defaults a new
// instance holds. Mask, vertex inputs, layout, copy and the entry points are the contract
// suite's, over every class.
#include <gtest/gtest.h>

#include "support/shader_fixture.h"
#include "support/ward_rows.h"

namespace oxa {
namespace test {
namespace {

TEST(WardRegistration, ParametersInTableOrderWithTheirDefaults) {
    expectParameterTable("vexa_quor_Mtl_Ward", wardParameterRows());
}

}  // namespace
}  // namespace test
}  // namespace oxa

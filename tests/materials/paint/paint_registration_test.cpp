// The metallic paint's parameters as a host meets them, typed from the material's parameter
// list: in registration order with their kinds and defaults. Mask, vertex inputs, layout, copy
// and the entry points are the contract suite's, over every class.
#include <gtest/gtest.h>

#include <vector>

#include "support/material_rows.h"
#include "support/shader_fixture.h"

namespace oxa {
namespace {

using namespace test::kinds;

// clang-format off
const std::vector<test::ParamRow> kRows = test::joinedRows({
    test::clippingRows(),
    {
        {"u_topcoatEnable", B, {0}},
        {"u_pearl", I, {0}},
        {"u_pearlColor", V4, {0.8f, 0.12f, 0, 0}},
        {"u_pearlIor", F, {0.2f}},
        {"u_pearlAmount", F, {0.5f}},
        {"u_finish", I, {0}},
        {"u_finishPeelamount", F, {0.5f}},
        {"u_baseHighlightSpread", F, {0.6f}},
        {"u_flecksEnable", B, {0}},
        {"u_flecksColor", V4, {1, 1, 1, 1}},
    },
    test::mappedRows("base", "Color", V4, {1, 1, 1, 1}),
    {
        {"u_shiftedColor", V3, {0, 0, 0}},
        {"u_hueWeight", F, {0}},
        {"u_baseBiasFactor", F, {0}},
        {"u_baseRoughValue", F, {0.01f}},
        {"u_topcoatRoughValue", F, {0.01f}},
        {"u_baseCurvePower", F, {0}},
        {"u_base00Reflectivity", F, {0.1f}},
        {"u_base90Reflectivity", F, {1.0f}},
        {"u_flecksSize", F, {}},
    },
    test::commonTintRows(),
});
// clang-format on

TEST(MetallicPaintRegistration, ParametersInTableOrderWithTheirDefaults) {
    test::expectParameterTable("vexa_quor_Mtl_MetallicPaint", kRows);
}

}  // namespace
}  // namespace oxa

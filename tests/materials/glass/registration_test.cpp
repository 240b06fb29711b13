// The glass materials' parameters as a host meets them, typed from the materials' parameter
// lists: in registration order with their kinds and defaults. Mask, vertex inputs, layout, copy
// and the entry points are the contract suite's, over every class.
#include <gtest/gtest.h>

#include <vector>

#include "support/material_rows.h"
#include "support/shader_fixture.h"

namespace oxa {
namespace {

using test::ParamRow;

using namespace test::kinds;

// clang-format off
// The transmittance map both glasses register.
const std::vector<ParamRow> kTransmittanceRows = {
    {"u_transmittanceMapEnable", B, {}},
    {"u_transmittanceMap", S2, {}},
    {"u_transmittanceTransform", M3, {}},
    {"u_transmittanceAmount", F, {1}},
};

const std::vector<ParamRow> kDielectricRows = test::joinedRows({
    test::clippingRows(),
    kTransmittanceRows,
    {
        {"u_procedureMapEnable", I, {}},
        {"u_procedureMapTiling", V3, {1, 1, 1}},
        {"u_procedureMapAmount", F, {}},
        {"u_normal0MapEnable", B, {}},
        {"u_normal0Map", S2, {}},
        {"u_normal0Transform", M3, {}},
        {"u_normal0Amount", F, {}},
        {"u_normal0UVScale", F, {1}},
        {"u_normal1MapEnable", B, {}},
        {"u_normal1Map", S2, {}},
        {"u_normal1Transform", M3, {}},
        {"u_normal1Amount", F, {}},
    },
    test::mappedRows("rough", "Value", F, {0.0004f}),
    {
        {"u_glossyValue", F, {}},
        {"u_roughAmount", F, {1}},
        {"u_ior", F, {1.52f}},
        {"u_reflectance", F, {0.1f}},
        {"u_absorptionCoef", V3, {0, 0, 0}},
        {"u_falloffEnable", B, {}},
        {"u_refractColor", V3, {1, 1, 1}},
        {"u_reflectColor", V3, {1, 1, 1}},
    },
    test::commonTintRows(),
});

const std::vector<ParamRow> kGlazingRows = test::joinedRows({
    test::clippingRows(),
    {
        {"u_reflectance", F, {0.1f}},
        {"u_reflectColor", V3, {1, 1, 1}},
        {"u_refractColor", V3, {1, 1, 1}},
        {"u_rough", F, {0.0001f}},
        {"u_level", F, {1}},
    },
    kTransmittanceRows,
    test::commonTintRows(),
});
// clang-format on

TEST(GlassRegistration, ParametersInTableOrderWithTheirDefaults) {
    test::expectParameterTable("vexa_quor_Mtl_Dielectric", kDielectricRows);
    test::expectParameterTable("vexa_quor_Mtl_Glazing", kGlazingRows);
}

}  // namespace
}  // namespace oxa

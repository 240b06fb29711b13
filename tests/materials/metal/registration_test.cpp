// The metal material's parameters as a host meets them, typed from the material's parameter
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
        {"u_flecksEnable", B, {0}},
        {"u_flecksDiffuseColor", V3, {1, 1, 1}},
        {"u_flecksSpecularColor", V3, {1, 1, 1}},
        {"u_flecksSize", F, {0.5f}},
        {"u_flecksDensity", F, {5.5f}},
        {"u_patternEnable", B, {0}},
        {"u_patternMap", S2, {}},
        {"u_patternTransform", M3, {}},
        {"u_patternAmount", F, {}},
    },
    test::mappedRows("diffuse", "Color", V3, {0, 0, 0}),
    {{"u_diffuseWeight", F, {0.5f}}},
    test::mappedRows("specular", "Color", V3, {1, 1, 1}),
    test::mappedRows("rough", "Value", F, {}),
    {{"u_glossyValueU", F, {}}, {"u_glossyValueV", F, {}}},
    test::mappedRows("anisotropy", "Value", F, {}),
    test::mappedRows("anisoRotation", "Value", F, {}),
    {
        {"u_brdfCurvePower", F, {}},
        {"u_brdf00Reflectivity", F, {}},
        {"u_brdf90Reflectivity", F, {}},
        {"u_cutoutsSwitcher", I, {}},
        {"u_cutoutMap", S2, {}},
        {"u_cutoutTransform", M3, {}},
        {"u_cutoutsCenter", F, {}},
        {"u_cutoutsSize", F, {}},
        {"u_cutoutsSpace", F, {}},
        {"u_uvScale", F, {1}},
        {"u_otherScale", F, {}},
        {"u_uvDefScale", F, {}},
        {"u_cutoutAmount", F, {1}},
        {"u_cosineUsesBump", B, {0}},
        {"u_bumpSwitcher", I, {}},
        {"u_metalPatternScale", F, {}},
        {"u_reflectSwitcher", I, {}},
        {"u_anisoSwitcher", I, {}},
        {"u_anisoRotSwitcher", I, {}},
        {"u_anisoColor", V3, {}},
        {"u_reflectColor", V3, {}},
        {"u_reflMapAmount", F, {}},
        {"u_anisoMapAmount", F, {}},
        {"u_anisorotMapAmount", F, {}},
        {"u_brushMapEnable", B, {0}},
        {"u_brushMap", S2, {}},
        {"u_brushTransform", M3, {}},
        {"u_breakMapEnable", B, {0}},
        {"u_breakMap", S2, {}},
        {"u_breakTransform", M3, {}},
        {"u_bumpMapColorEnable", B, {0}},
        {"u_bumpMapColor", S2, {}},
        {"u_bumpMapColorTransform", M3, {}},
        {"u_noiseanodized_tiling", V3, {1, 1, 1}},
        {"u_bumpMapAmount", F, {1}},
        {"u_patinaEnable", B, {0}},
        {"u_patinaMap", S2, {}},
        {"u_patinaColor", V3, {}},
        {"u_patinaGlossy", F, {}},
        {"u_patinaBrdf00Reflectivity", F, {1}},
        {"u_reflectionHighlightOnly", B, {0}},
        {"n_patinaPercent", F, {0}},
    },
    test::commonTintRows(),
});
// clang-format on

TEST(MetalRegistration, ParametersInTableOrderWithTheirDefaults) {
    // kRows is the whole expected list, so a parameter that is added, removed, renamed or moved in
    // the material needs the same edit at the same place in the table; a correct row in the wrong
    // position does not describe the registration order. The rows written out here are joined with
    // groups from shared helpers, such as test::mappedRows for the diffuse, specular, rough and
    // anisotropy parameters, so an edit to a helper changes this table as well. Some defaults are
    // deliberately not zero, for example 0.5 for u_diffuseWeight and 1 for u_cutoutAmount. The
    // material is looked up by its name as a string, not by its C++ type.
    test::expectParameterTable("vexa_quor_Mtl_Metal", kRows);
}

}  // namespace
}  // namespace oxa

// The metal material's parameters as a host meets them, typed from the material's parameter
// list: in registration order with their kinds and defaults. Mask, vertex inputs, layout, copy
// and the entry points are the contract suite's, over every class.
#include <gtest/gtest.h>

#include <vector>

#include "support/shader_fixture.h"

namespace oxa {
namespace {

using namespace test::kinds;

// clang-format off
const std::vector<test::ParamRow> kRows = {
    {"u_globalClippingMap", S1, {}},
    {"u_globalClippingMapEnable", B, {0}},
    {"u_flecksEnable", B, {0}},
    {"u_flecksDiffuseColor", V3, {1, 1, 1}},
    {"u_flecksSpecularColor", V3, {1, 1, 1}},
    {"u_flecksSize", F, {0.5f}},
    {"u_flecksDensity", F, {5.5f}},
    {"u_patternEnable", B, {0}},
    {"u_patternMap", S2, {}},
    {"u_patternTransform", M3, {}},
    {"u_patternAmount", F, {}},
    {"u_diffuseMapEnable", B, {0}},
    {"u_diffuseMap", S2, {}},
    {"u_diffuseColor", V3, {0, 0, 0}},
    {"u_diffuseTransform", M3, {}},
    {"u_diffuseWeight", F, {0.5f}},
    {"u_specularMapEnable", B, {0}},
    {"u_specularMap", S2, {}},
    {"u_specularColor", V3, {1, 1, 1}},
    {"u_specularTransform", M3, {}},
    {"u_roughMapEnable", B, {0}},
    {"u_roughMap", S2, {}},
    {"u_roughValue", F, {}},
    {"u_roughTransform", M3, {}},
    {"u_glossyValueU", F, {}},
    {"u_glossyValueV", F, {}},
    {"u_anisotropyMapEnable", B, {0}},
    {"u_anisotropyMap", S2, {}},
    {"u_anisotropyValue", F, {}},
    {"u_anisotropyTransform", M3, {}},
    {"u_anisoRotationMapEnable", B, {0}},
    {"u_anisoRotationMap", S2, {}},
    {"u_anisoRotationValue", F, {}},
    {"u_anisoRotationTransform", M3, {}},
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
    {"u_commonTintEnable", B, {0}},
    {"u_commonTintColor", V4, {1, 1, 1, 1}},
};
// clang-format on

TEST(MetalRegistration, ParametersInTableOrderWithTheirDefaults) {
    test::expectParameterTable("vexa_quor_Mtl_Metal", kRows);
}

}  // namespace
}  // namespace oxa

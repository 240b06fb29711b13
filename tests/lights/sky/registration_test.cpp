// The sky environment and the distant and sky lights as a host meets them: every parameter in
// order with its default, typed from the classes' parameter lists. Mask, layout, copy and the
// entry points are the contract suite's, over every class.
#include <gtest/gtest.h>

#include <vector>

#include "support/shader_fixture.h"

namespace oxa {
namespace test {
namespace {

using namespace kinds;

// clang-format off
const std::vector<ParamRow> kSkyRows = {
    {"ground_color", V4, {0.2f, 0.2f, 0.2f, 1}},
    {"haze", F, {0}},
    {"horizon_height", F, {0}},
    {"saturation", F, {1}},
    {"horizon_blur", F, {0.1f}},
    {"y_is_up", B, {1}},
    {"backgroundOn", B, {1}},
    {"multiplier", F, {1}},
    {"rgb_unit_conversion", V4, {0.000666667f, 0.000666667f, 0.000666667f, 1}},
    {"sun_disk_scale", F, {1}},
    {"sun_disk_intensity", F, {1}},
    {"sun_glow_intensity", F, {1}},
    {"redblueshift", F, {0}},
    {"night_color", V4, {0.2f, 0.2f, 0.2f, 1}},
    {"sun_color", V4, {1, 1, 1, 1}},
    {"sun_region", F, {0.9989191f}},
    {"horizon_region", F, {0.008726646f}},
    {"adj_sun_direction", V3, {}},
    {"ground_factor", F, {1}},
    {"use_sky_map", B, {0}},
    {"sky_map", SC, {}},
    {"u_hasLightRepresentation", B, {1}},
};
const std::vector<ParamRow> kDirectionRows = {
    {"color", V3, {1, 1, 1}},
    {"intensity", F, {1}},
    {"cast_shadows", B, {1}},
};
const std::vector<ParamRow> kSkyLightRows = {
    {"intensity", V3, {1, 1, 1}},
    {"cast_shadows", B, {1}},
};
// clang-format on

TEST(SkyRegistration, EveryParameterInOrderWithItsDefault) {
    expectParameterTable("vexa_quor_Env_Sky", kSkyRows);
    expectParameterTable("vexa_quor_Lgt_Direction", kDirectionRows);
    expectParameterTable("vexa_quor_Lgt_Sky", kSkyLightRows);
}

}  // namespace
}  // namespace test
}  // namespace oxa

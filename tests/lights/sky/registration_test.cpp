// The sky environment and the distant and sky lights as a host meets them: the registration
// sequence with every default (typed here from the classes' parameter lists), and copy.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "lights/vexa_quor_Env_Sky.h"
#include "lights/vexa_quor_Lgt_Direction.h"
#include "lights/vexa_quor_Lgt_Sky.h"
#include "support/shader_fixture.h"
#include "testhost/RecordingManager.h"
#include "testhost/Textures.h"

namespace oxa {
namespace test {
namespace {

using testhost::ParamKind;
using testhost::Registration;

constexpr ParamKind B = ParamKind::Bool;
constexpr ParamKind F = ParamKind::Float;
constexpr ParamKind V3 = ParamKind::Vec3f;
constexpr ParamKind V4 = ParamKind::Vec4f;
constexpr ParamKind SC = ParamKind::SamplerCube;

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

void expectRegistration(IShaderBase& shader, int mask, const std::vector<ParamRow>& rows) {
    testhost::RecordingManager m;
    shader.registerShader(&m);
    ASSERT_EQ(m.calls.size(), rows.size() + 1) << "capabilities, then the parameters only";
    EXPECT_EQ(m.calls[0].op, Registration::Op::Capabilities);
    EXPECT_EQ(m.calls[0].mask, mask);
    EXPECT_EQ(m.calls[0].shader, &shader);
    expectParameters(m, 1, rows);
}

TEST(SkyRegistration, SkyEnvironment) {
    vexa_quor_Env_Sky sky;
    expectRegistration(sky, 64, kSkyRows);
    EXPECT_EQ(sky.getType(), SHADER_TYPE_ENVIRONMENT);
    EXPECT_EQ(sky.getVersion(), SHADER_VERSION);
}

TEST(SkyRegistration, DistantLight) {
    vexa_quor_Lgt_Direction light;
    expectRegistration(light, 32, kDirectionRows);
    EXPECT_EQ(light.getType(), SHADER_TYPE_LIGHT);
}

TEST(SkyRegistration, SkyLight) {
    vexa_quor_Lgt_Sky light;
    expectRegistration(light, 32, kSkyLightRows);
    EXPECT_EQ(light.getType(), SHADER_TYPE_LIGHT);
}

// Every registered field of the source, written with distinct bytes, reaches the copy; the sky
// map's texture object is shared, not duplicated.
template <class Shader>
void expectCopy() {
    Shader source;
    testhost::RecordingManager m;
    source.registerShader(&m);
    testhost::TextureCube cube = testhost::TextureCube::constant(Vec4f{1, 2, 3, 4});
    unsigned char next = 1;
    for (const Registration& r : m.params()) {
        if (r.kind == ParamKind::SamplerCube) {
            *static_cast<TextureSamplerCube*>(r.address) = cube.sampler(9);
        } else if (r.kind == ParamKind::Bool) {
            *static_cast<bool*>(r.address) = !*static_cast<bool*>(r.address);
        } else {
            std::memset(r.address, next++, testhost::kindSize(r.kind));
        }
    }
    Shader target;
    target.copy(&source);
    testhost::RecordingManager t;
    target.registerShader(&t);
    const auto params = m.params();
    const auto copied = t.params();
    ASSERT_EQ(params.size(), copied.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        EXPECT_EQ(
            std::memcmp(params[i].address, copied[i].address, testhost::kindSize(params[i].kind)),
            0)
            << params[i].name;
    }
}

TEST(SkyRegistration, CopyTakesEveryField) {
    expectCopy<vexa_quor_Env_Sky>();
    expectCopy<vexa_quor_Lgt_Direction>();
    expectCopy<vexa_quor_Lgt_Sky>();
    vexa_quor_Env_Sky a;
    testhost::TextureCube cube = testhost::TextureCube::constant(Vec4f{1, 2, 3, 4});
    a.sky_map = cube.sampler(7);
    vexa_quor_Env_Sky b;
    b.copy(&a);
    EXPECT_EQ(b.sky_map.texture, &cube);
    EXPECT_EQ(b.sky_map.textureId, 7);
}

}  // namespace
}  // namespace test
}  // namespace oxa

// Registration of the local lights: the capability mask first, then every parameter in table
// order with its kind and the default a new instance holds, and no vertex input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lights/local/fixture.h"

namespace oxa {
namespace test {
namespace locallights {
namespace {

using testhost::Registration;

constexpr ParamKind B = ParamKind::Bool;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind F = ParamKind::Float;
constexpr ParamKind V2 = ParamKind::Vec2f;
constexpr ParamKind V3 = ParamKind::Vec3f;
constexpr ParamKind M4 = ParamKind::Mat4f;
constexpr ParamKind S2 = ParamKind::Sampler2D;

std::vector<ParamRow> areaOrSphere(bool castShadows) {
    return {{"color", V3, {1, 1, 1}},
            {"integratedColor", V3, {1, 1, 1}},
            {"cast_shadows", B, {castShadows ? 1.0f : 0.0f}},
            {"shadowCol", V3, {0, 0, 0}},
            {"intensity", F, {1}},
            {"shadowDensity", F, {1}},
            {"useShadowColMap", B, {0}},
            {"lightAffectShadowCol", B, {0}},
            {"shadowColMap", S2, {}},
            {"projMapOn", B, {0}},
            {"projMap", S2, {}},
            {"exponentUnitsMultiplier", F, {1}},
            {"exponent", F, {2}}};
}

struct ClassTable {
    const char* name;
    std::vector<ParamRow> params;
};

const std::vector<ClassTable>& tables() {
    static const std::vector<ClassTable> t = {
        {"vexa_quor_Lgt_Diffuse", areaOrSphere(false)},
        {"vexa_quor_Lgt_Sphere", areaOrSphere(true)},
        {"vexa_quor_Lgt_Spot",
         {{"color", V3, {1, 1, 1}},
          {"hotspot", F, {0.5f}},
          {"falloff", F, {0.5f}},
          {"cast_shadows", B, {1}},
          {"integratedColor", V3, {1, 1, 1}},
          {"shadowCol", V3, {0, 0, 0}},
          {"intensity", F, {1}},
          {"shadowDensity", F, {1}},
          {"useShadowColMap", B, {0}},
          {"lightAffectShadowCol", B, {0}},
          {"shadowColMap", S2, {}},
          {"projMapOn", B, {0}},
          {"projMap", S2, {}},
          {"decay", F, {1}},
          {"exponentUnitsMultiplier", F, {1}},
          {"exponent", F, {2}}}},
        {"vexa_quor_Lgt_PhotometricWeb",
         {{"rgbLightColor", V3, {1, 1, 1}},
          {"webMap", S2, {}},
          {"webRotationMatrix", M4, {}},
          {"cast_shadows", B, {1}},
          {"shadowCol", V3, {0, 0, 0}},
          {"intensity", F, {1}},
          {"shadowDensity", F, {1}},
          {"useShadowColMap", B, {0}},
          {"lightAffectShadowCol", B, {0}},
          {"shadowColMap", S2, {}},
          {"projMapOn", B, {0}},
          {"projMap", S2, {}},
          {"exponentUnitsMultiplier", F, {1}},
          {"exponent", F, {2}},
          {"web_photo_type", I, {1}},
          {"web_horizon_span", V2, {0, 0}}}},
    };
    return t;
}

TEST(LocalLightRegistration, MaskThenEveryParameterWithItsDefault) {
    for (const ClassTable& t : tables()) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(library().apiVersion(t.name), 2724);
        LoadedShader l(t.name);
        ASSERT_TRUE(l.loaded());
        EXPECT_EQ(l.light()->getVersion(), 1);
        EXPECT_EQ(l.light()->getType(), 1);
        const std::vector<Registration>& calls = l.manager.calls;
        ASSERT_EQ(calls.size(), 1 + t.params.size());
        EXPECT_EQ(calls[0].op, Registration::Op::Capabilities);
        EXPECT_EQ(calls[0].mask, 32);
        expectParameters(l.manager, 1, t.params);
    }
}

// The copy carries the parameters that change the light, the web matrix's sixteen elements
// included, and shares the images.
TEST(LocalLightRegistration, CopyCarriesTheLight) {
    testhost::Texture2D image = testhost::Texture2D::constant(Vec4f{0.5f, 0.25f, 1.0f, 1.0f});
    LoadedShader a("vexa_quor_Lgt_PhotometricWeb");
    LoadedShader b("vexa_quor_Lgt_PhotometricWeb");
    ASSERT_TRUE(a.loaded() && b.loaded());
    for (int k = 0; k < 16; ++k) a.mat4("webRotationMatrix")[k] = static_cast<float>(k) + 0.5f;
    a.sampler2D("webMap") = image.sampler(7);
    a.integer("web_photo_type") = 3;
    a.vec3("rgbLightColor") = Vec3f{0.25f, 0.5f, 2.0f};
    b.light()->copy(a.light());
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(b.mat4("webRotationMatrix")[k], static_cast<float>(k) + 0.5f) << k;
    EXPECT_EQ(b.sampler2D("webMap").texture, &image);
    EXPECT_EQ(b.sampler2D("webMap").textureId, 7);
    EXPECT_EQ(b.integer("web_photo_type"), 3);
    expectVec(b.vec3("rgbLightColor"), Vec3f{0.25f, 0.5f, 2.0f}, "rgbLightColor");
}

}  // namespace
}  // namespace locallights
}  // namespace test
}  // namespace oxa

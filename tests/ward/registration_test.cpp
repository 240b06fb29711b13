// The Ward material as a host meets it: entry points, the registration sequence, every default
// and copy. The table below is typed from the parameter list of the material, not from its code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/library.h"
#include "testhost/RecordingManager.h"
#include "testhost/Textures.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using testhost::ParamKind;
using testhost::Registration;

struct Row {
    const char* name;
    ParamKind kind;
    std::vector<float> value;  // scalars, vector components; empty: zero (or unbound sampler)
};

constexpr ParamKind B = ParamKind::Bool;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind F = ParamKind::Float;
constexpr ParamKind V3 = ParamKind::Vec3f;
constexpr ParamKind V4 = ParamKind::Vec4f;
constexpr ParamKind M3 = ParamKind::Mat3f;
constexpr ParamKind M4 = ParamKind::Mat4f;
constexpr ParamKind S1 = ParamKind::Sampler1D;
constexpr ParamKind S2 = ParamKind::Sampler2D;

// clang-format off
const std::vector<Row> kRows = {
    {"u_globalClippingMap", S1, {}},
    {"u_globalClippingMapEnable", B, {}},
    {"u_procedureMapEnable", I, {}},
    {"u_procedureMapTiling", V3, {1, 1, 1}},
    {"u_procedureMapAmount", F, {}},
    {"u_smokeMap", S1, {}},
    {"u_normal0MapEnable", B, {}},
    {"u_normal0Map", S2, {}},
    {"u_normal0AmountMapEnable", B, {}},
    {"u_normal0AmountMap", S2, {}},
    {"u_normal0AmountTransform", M3, {}},
    {"u_normal0Amount", F, {}},
    {"u_normal0Transform", M3, {}},
    {"u_normal1MapEnable", B, {}},
    {"u_normal1Map", S2, {}},
    {"u_normal1Amount", F, {}},
    {"u_normal1Transform", M3, {}},
    {"u_normal1AsShadingNormal", B, {}},
    {"u_diffuseMapEnable", B, {}},
    {"u_diffuseMap", S2, {}},
    {"u_diffuseColor", V3, {0, 0, 0}},
    {"u_diffuseTransform", M3, {}},
    {"u_diffuseAmount", F, {1}},
    {"u_imageFadeEnable", I, {}},
    {"u_imageFade", F, {1}},
    {"u_imageFadeMap", S2, {}},
    {"u_imageFadeTransform", M3, {}},
    {"u_imageFadeAmount", F, {1}},
    {"u_imageFadeColor", V3, {0, 0, 0}},
    {"u_specularMapEnable", B, {}},
    {"u_specularMap", S2, {}},
    {"u_specularColor", V3, {1, 1, 1}},
    {"u_specularTransform", M3, {}},
    {"u_specularAmount", F, {1}},
    {"u_roughMapEnable", B, {}},
    {"u_roughMap", S2, {}},
    {"u_roughValue", F, {0.01f}},
    {"u_roughTransform", M3, {}},
    {"u_roughAmount", F, {1}},
    {"u_reflectGlossyValue", F, {}},
    {"u_refractGlossyMapEnable", B, {}},
    {"u_refractGlossyMap", S2, {}},
    {"u_refractGlossyTransform", M3, {}},
    {"u_refractGlossyAmount", F, {1}},
    {"u_refractGlossyValue", F, {}},
    {"u_anisotropyMapEnable", B, {}},
    {"u_anisotropyMap", S2, {}},
    {"u_anisotropyValue", F, {1}},
    {"u_anisotropyTransform", M3, {}},
    {"u_anisotropyAmount", F, {1}},
    {"u_anisoRotationMapEnable", B, {}},
    {"u_anisoRotationMap", S2, {}},
    {"u_anisoRotationValue", F, {}},
    {"u_anisoRotationTransform", M3, {}},
    {"u_anisoRotationAmount", F, {1}},
    {"u_brdfCurvePower", F, {}},
    {"u_brdf00ReflectMapEnable", B, {}},
    {"u_brdf00ReflectMap", S2, {}},
    {"u_brdf00ReflectTransform", M3, {}},
    {"u_brdf00ReflectAmount", F, {1}},
    {"u_brdf00Reflectivity", F, {0.1f}},
    {"u_brdf90ReflectMapEnable", B, {}},
    {"u_brdf90ReflectMap", S2, {}},
    {"u_brdf90ReflectTransform", M3, {}},
    {"u_brdf90Reflectivity", F, {1}},
    {"u_brdf90ReflectAmount", F, {1}},
    {"u_reflectivity", F, {1}},
    {"u_isMetal", B, {}},
    {"u_transparency", B, {}},
    {"u_transparencyMapEnable", B, {}},
    {"u_transparencyMap", S2, {}},
    {"u_transparencyValue", F, {}},
    {"u_transparencyTransform", M3, {}},
    {"u_transparencyFade", F, {}},
    {"u_ior", F, {1.33f}},
    {"u_transparencyAmount", F, {1}},
    {"u_translucencyMapEnable", B, {}},
    {"u_translucencyMap", S2, {}},
    {"u_translucencyValue", F, {}},
    {"u_translucencyTransform", M3, {}},
    {"u_translucencyAmount", F, {1}},
    {"u_cutoutMapEnable", B, {}},
    {"u_cutoutMap", S2, {}},
    {"u_cutoutTransform", M3, {}},
    {"u_cutoutAmount", F, {1}},
    {"u_additionalMapEnable", B, {}},
    {"u_additionalMap", S2, {}},
    {"u_additionalColor", V3, {0, 0, 0}},
    {"u_additionalMapTransform", M3, {}},
    {"u_additionalAmount", F, {1}},
    {"u_cosineUsesBump", B, {}},
    {"u_reflectionHighlightOnly", B, {}},
    {"u_isDecal", B, {}},
    {"u_decalTransform", M4, {}},
    {"u_commonTintEnable", B, {}},
    {"u_commonTintColor", V4, {1, 1, 1, 1}},
};
// clang-format on

int componentCount(ParamKind k) {
    switch (k) {
        case ParamKind::Vec3f:
            return 3;
        case ParamKind::Vec4f:
            return 4;
        case ParamKind::Mat3f:
            return 9;
        case ParamKind::Mat4f:
            return 16;
        default:
            return 1;
    }
}

TEST(WardRegistration, EntryPointsOfTheLoadedLibrary) {
    EXPECT_EQ(test::library().apiVersion("vexa_quor_Mtl_Ward"), 2724);
    testhost::ShaderPtr s = test::library().create("vexa_quor_Mtl_Ward");
    ASSERT_NE(s, nullptr);
    const auto* m = dynamic_cast<MaterialShader*>(s.get());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getType(), SHADER_TYPE_MATERIAL);
    EXPECT_EQ(m->getVersion(), SHADER_VERSION);
}

TEST(WardRegistration, HundredCallsInTableOrder) {
    ASSERT_EQ(kRows.size(), 96u);
    testhost::ShaderPtr s = test::library().create("vexa_quor_Mtl_Ward");
    testhost::RecordingManager rec;
    s->registerShader(&rec);
    ASSERT_EQ(rec.calls.size(), 100u);

    EXPECT_EQ(rec.calls[0].op, Registration::Op::Capabilities);
    EXPECT_EQ(rec.calls[0].mask, 15);
    const struct {
        const char* name;
        int kind;
        int offset;
    } inputs[] = {{"bitangent", VERTEX_INPUT_VEC3F, 0},
                  {"tangent", VERTEX_INPUT_VEC3F, 12},
                  {"uv", VERTEX_INPUT_VEC2F, 24}};
    for (int i = 0; i < 3; ++i) {
        const Registration& r = rec.calls[1 + i];
        EXPECT_EQ(r.op, Registration::Op::VertexInput) << i;
        EXPECT_EQ(r.name, inputs[i].name);
        EXPECT_EQ(r.vertexKind, inputs[i].kind);
        EXPECT_EQ(r.vertexOffset, inputs[i].offset);
    }
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        const Registration& r = rec.calls[4 + i];
        EXPECT_EQ(r.op, Registration::Op::Param) << i;
        EXPECT_EQ(r.name, kRows[i].name) << "parameter " << i + 1;
        EXPECT_EQ(r.kind, kRows[i].kind) << kRows[i].name;
    }
    EXPECT_EQ(rec.calls[4].name, "u_globalClippingMap");
    EXPECT_EQ(rec.calls[99].name, "u_commonTintColor");
}

TEST(WardRegistration, KindCountsOfTheBlock) {
    int counts[11] = {};
    for (const Row& r : kRows) ++counts[static_cast<int>(r.kind)];
    EXPECT_EQ(counts[static_cast<int>(B)], 23);
    EXPECT_EQ(counts[static_cast<int>(I)], 2);
    EXPECT_EQ(counts[static_cast<int>(F)], 30);
    EXPECT_EQ(counts[static_cast<int>(V3)], 5);
    EXPECT_EQ(counts[static_cast<int>(V4)], 1);
    EXPECT_EQ(counts[static_cast<int>(M3)], 16);
    EXPECT_EQ(counts[static_cast<int>(M4)], 1);
    EXPECT_EQ(counts[static_cast<int>(S1)], 2);
    EXPECT_EQ(counts[static_cast<int>(S2)], 16);
}

TEST(WardRegistration, EveryDefaultOfAFreshInstance) {
    testhost::ShaderPtr s = test::library().create("vexa_quor_Mtl_Ward");
    testhost::RecordingManager rec;
    s->registerShader(&rec);
    for (const Row& row : kRows) {
        const Registration* r = rec.find(row.name);
        ASSERT_NE(r, nullptr) << row.name;
        switch (row.kind) {
            case ParamKind::Bool:
                EXPECT_FALSE(*static_cast<bool*>(r->address)) << row.name;
                break;
            case ParamKind::Int:
                EXPECT_EQ(*static_cast<int*>(r->address), 0) << row.name;
                break;
            case ParamKind::Sampler1D: {
                const auto* t = static_cast<TextureSampler1D*>(r->address);
                EXPECT_EQ(t->texture, nullptr) << row.name;
                EXPECT_EQ(t->textureId, TEXTURE_ID_NONE) << row.name;
                break;
            }
            case ParamKind::Sampler2D: {
                const auto* t = static_cast<TextureSampler2D*>(r->address);
                EXPECT_EQ(t->texture, nullptr) << row.name;
                EXPECT_EQ(t->textureId, TEXTURE_ID_NONE) << row.name;
                break;
            }
            default: {
                const auto* f = static_cast<const float*>(r->address);
                const int n = componentCount(row.kind);
                for (int i = 0; i < n; ++i) {
                    const float expected = row.value.empty() ? 0.0f : row.value[i];
                    EXPECT_EQ(f[i], expected) << row.name << "[" << i << "]";
                }
            }
        }
    }
}

TEST(WardRegistration, CopyTakesEveryFieldAndSharesTextures) {
    vexa_quor_Mtl_Ward a;
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{1, 1, 1, 1});
    a.u_diffuseMap = tex.sampler(7);
    a.u_roughValue = 0.3f;
    a.u_decalTransform[13] = 2.0f;
    a.u_commonTintColor = Vec4f{0.1f, 0.2f, 0.3f, 0.4f};
    a.u_procedureMapEnable = 6;
    vexa_quor_Mtl_Ward b;
    b.copy(&a);
    EXPECT_EQ(b.u_diffuseMap.texture, &tex);
    EXPECT_EQ(b.u_diffuseMap.textureId, 7);
    EXPECT_EQ(b.u_roughValue, 0.3f);
    EXPECT_EQ(b.u_decalTransform[13], 2.0f);
    EXPECT_EQ(b.u_commonTintColor.w, 0.4f);
    EXPECT_EQ(b.u_procedureMapEnable, 6);
    // Every registered field, byte for byte.
    testhost::RecordingManager ra;
    testhost::RecordingManager rb;
    a.registerShader(&ra);
    b.registerShader(&rb);
    const auto pa = ra.params();
    const auto pb = rb.params();
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t i = 0; i < pa.size(); ++i)
        EXPECT_EQ(std::memcmp(pa[i].address, pb[i].address, testhost::kindSize(pa[i].kind)), 0)
            << pa[i].name;
}

}  // namespace
}  // namespace oxa

// The glass materials as a host meets them: the registration sequence with every default, and
// copy. The tables are typed from the materials' parameter lists, not from their code.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "materials/vexa_quor_Mtl_Dielectric.h"
#include "materials/vexa_quor_Mtl_Glazing.h"
#include "support/shader_fixture.h"
#include "testhost/RecordingManager.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using test::ParamRow;
using testhost::ParamKind;
using testhost::Registration;

constexpr ParamKind B = ParamKind::Bool;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind F = ParamKind::Float;
constexpr ParamKind V3 = ParamKind::Vec3f;
constexpr ParamKind V4 = ParamKind::Vec4f;
constexpr ParamKind M3 = ParamKind::Mat3f;
constexpr ParamKind S1 = ParamKind::Sampler1D;
constexpr ParamKind S2 = ParamKind::Sampler2D;

// clang-format off
const std::vector<ParamRow> kDielectricRows = {
    {"u_globalClippingMap", S1, {}},
    {"u_globalClippingMapEnable", B, {}},
    {"u_transmittanceMapEnable", B, {}},
    {"u_transmittanceMap", S2, {}},
    {"u_transmittanceTransform", M3, {}},
    {"u_transmittanceAmount", F, {1}},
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
    {"u_roughMapEnable", B, {}},
    {"u_roughMap", S2, {}},
    {"u_roughValue", F, {0.0004f}},
    {"u_roughTransform", M3, {}},
    {"u_glossyValue", F, {}},
    {"u_roughAmount", F, {1}},
    {"u_ior", F, {1.52f}},
    {"u_reflectance", F, {0.1f}},
    {"u_absorptionCoef", V3, {0, 0, 0}},
    {"u_falloffEnable", B, {}},
    {"u_refractColor", V3, {1, 1, 1}},
    {"u_reflectColor", V3, {1, 1, 1}},
    {"u_commonTintEnable", B, {}},
    {"u_commonTintColor", V4, {1, 1, 1, 1}},
};

const std::vector<ParamRow> kGlazingRows = {
    {"u_globalClippingMap", S1, {}},
    {"u_globalClippingMapEnable", B, {}},
    {"u_reflectance", F, {0.1f}},
    {"u_reflectColor", V3, {1, 1, 1}},
    {"u_refractColor", V3, {1, 1, 1}},
    {"u_rough", F, {0.0001f}},
    {"u_level", F, {1}},
    {"u_transmittanceMapEnable", B, {}},
    {"u_transmittanceMap", S2, {}},
    {"u_transmittanceTransform", M3, {}},
    {"u_transmittanceAmount", F, {1}},
    {"u_commonTintEnable", B, {}},
    {"u_commonTintColor", V4, {1, 1, 1, 1}},
};
// clang-format on

// Capabilities 15, then "bitangent", "tangent", "uv" at 0, 12, 24, then the parameters.
void expectSequence(IShaderBase& shader, const std::vector<ParamRow>& rows) {
    testhost::RecordingManager rec;
    shader.registerShader(&rec);
    ASSERT_EQ(rec.calls.size(), 4 + rows.size());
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
    test::expectParameters(rec, 4, rows);
}

TEST(GlassRegistration, DielectricSequenceAndDefaults) {
    ASSERT_EQ(kDielectricRows.size(), 32u);
    vexa_quor_Mtl_Dielectric m;
    expectSequence(m, kDielectricRows);
}

TEST(GlassRegistration, GlazingSequenceAndDefaults) {
    ASSERT_EQ(kGlazingRows.size(), 13u);
    vexa_quor_Mtl_Glazing m;
    expectSequence(m, kGlazingRows);
}

// Every registered field of the source arrives in the target; textures are shared, not copied.
template <class M>
void expectCopyTakesEveryField() {
    M a;
    M b;
    testhost::RecordingManager ra;
    testhost::RecordingManager rb;
    a.registerShader(&ra);
    b.registerShader(&rb);
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{0.5f, 0.5f, 0.5f, 1.0f});
    int n = 0;
    for (const Registration& r : ra.params()) {
        auto* bytes = static_cast<unsigned char*>(r.address);
        if (r.kind == ParamKind::Sampler2D) {
            *static_cast<TextureSampler2D*>(r.address) = tex.sampler(7);
        } else if (r.kind == ParamKind::Bool) {
            *static_cast<bool*>(r.address) = true;
        } else {
            for (std::size_t i = 0; i < testhost::kindSize(r.kind); ++i)
                bytes[i] = static_cast<unsigned char>(0x3c + n + static_cast<int>(i));
        }
        ++n;
    }
    b.copy(&a);
    for (const Registration& r : ra.params()) {
        const Registration* t = rb.find(r.name);
        ASSERT_NE(t, nullptr) << r.name;
        EXPECT_EQ(std::memcmp(r.address, t->address, testhost::kindSize(r.kind)), 0) << r.name;
    }
}

TEST(GlassRegistration, CopyTakesEveryField) {
    expectCopyTakesEveryField<vexa_quor_Mtl_Dielectric>();
    expectCopyTakesEveryField<vexa_quor_Mtl_Glazing>();
}

}  // namespace
}  // namespace oxa

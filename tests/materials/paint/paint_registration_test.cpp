// The metallic paint as a host meets it: entry points, the registration sequence with every
// default typed from the material's parameter list, and copy.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/shader_fixture.h"
#include "testhost/RecordingManager.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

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
const std::vector<test::ParamRow> kRows = {
    {"u_globalClippingMap", S1, {}},
    {"u_globalClippingMapEnable", B, {0}},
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
    {"u_baseMapEnable", B, {0}},
    {"u_baseMap", S2, {}},
    {"u_baseColor", V4, {1, 1, 1, 1}},
    {"u_baseTransform", M3, {}},
    {"u_shiftedColor", V3, {0, 0, 0}},
    {"u_hueWeight", F, {0}},
    {"u_baseBiasFactor", F, {0}},
    {"u_baseRoughValue", F, {0.01f}},
    {"u_topcoatRoughValue", F, {0.01f}},
    {"u_baseCurvePower", F, {0}},
    {"u_base00Reflectivity", F, {0.1f}},
    {"u_base90Reflectivity", F, {1.0f}},
    {"u_flecksSize", F, {}},
    {"u_commonTintEnable", B, {0}},
    {"u_commonTintColor", V4, {1, 1, 1, 1}},
};
// clang-format on

TEST(MetallicPaintRegistration, EntryPointsAndTheThirtyOneCalls) {
    EXPECT_EQ(test::library().apiVersion("vexa_quor_Mtl_MetallicPaint"), 2724);
    test::LoadedShader s("vexa_quor_Mtl_MetallicPaint");
    ASSERT_TRUE(s.loaded());
    EXPECT_EQ(s.material()->getType(), SHADER_TYPE_MATERIAL);
    EXPECT_EQ(s.material()->getVersion(), SHADER_VERSION);

    const auto& calls = s.manager.calls;
    ASSERT_EQ(calls.size(), 1u + 3u + 27u);
    EXPECT_EQ(calls[0].op, Registration::Op::Capabilities);
    EXPECT_EQ(calls[0].mask, 15);
    const struct {
        const char* name;
        int kind;
        int offset;
    } inputs[] = {{"bitangent", VERTEX_INPUT_VEC3F, 0},
                  {"tangent", VERTEX_INPUT_VEC3F, 12},
                  {"uv", VERTEX_INPUT_VEC2F, 24}};
    for (int i = 0; i < 3; ++i) {
        const Registration& r = calls[1 + i];
        EXPECT_EQ(r.op, Registration::Op::VertexInput) << i;
        EXPECT_EQ(r.name, inputs[i].name);
        EXPECT_EQ(r.vertexKind, inputs[i].kind);
        EXPECT_EQ(r.vertexOffset, inputs[i].offset);
    }
    ASSERT_EQ(kRows.size(), 27u);
    test::expectParameters(s.manager, 4, kRows);
}

TEST(MetallicPaintRegistration, CopyTakesEveryFieldAndSharesTheTextures) {
    testhost::ClipPlaneTexture planes({});
    testhost::Texture2D base = testhost::Texture2D::constant(Vec4f{1, 0, 0, 1});
    test::LoadedShader src("vexa_quor_Mtl_MetallicPaint");
    test::LoadedShader dst("vexa_quor_Mtl_MetallicPaint");
    src.sampler1D("u_globalClippingMap") = planes.sampler(5);
    src.sampler2D("u_baseMap") = base.sampler(6);
    test::setDistinctValues(src.manager);
    dst.material()->copy(src.material());
    test::expectSameParameters(src.manager, dst.manager);
    EXPECT_EQ(dst.sampler2D("u_baseMap").texture, &base);
    EXPECT_EQ(dst.sampler1D("u_globalClippingMap").texture, &planes);
}

}  // namespace
}  // namespace oxa

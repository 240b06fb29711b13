// vexa_quor_Mtl_Ward_82261344: the red of one bitmap node as the cut-out opacity of shade and
// transmission, read at the host's uv through the node's own transform, against the Ward
// material's cut-out; sample and transfer never see it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/shader_fixture.h"
#include "variants/variant_fixture.h"
#include "variants/vexa_quor_Mtl_Ward_82261344.h"

namespace oxa {
namespace {

using namespace varianttest;
using Variant = vexa_quor_Mtl_Ward_82261344;

Variant cutout(testhost::Texture2D* node, float amount, float gainX) {
    Variant v;
    configure(v);
    v.u_cutoutMapEnable = true;
    v._ward_cutout_map_UnifiedBitmap_xform = identity4();
    if (node) v._ward_cutout_map_UnifiedBitmap_texture = node->sampler();
    v._ward_cutout_map_UnifiedBitmap_amount = amount;
    v._ward_cutout_map_UnifiedBitmap_gain = Vec3f{gainX, 3.0f, -2.0f};
    return v;
}

// The Ward material's cut-out from a map that holds `red`.
struct WardWithCutout {
    explicit WardWithCutout(float red)
        : texture(testhost::Texture2D::constant(Vec4f{red, 0, 0, 1})) {
        configure(ward);
        ward.u_cutoutMapEnable = true;
        ward.u_cutoutMap = texture.sampler();
    }
    testhost::Texture2D texture;
    vexa_quor_Mtl_Ward ward;
};

// Both with the transparency of configure() and without it, so transmission's cut-out filter
// is reached.
template <class A, class B>
void expectSameWithAndWithoutTransparency(A a, B b) {
    expectSameResults(a, b, 0.5f);
    a.u_transparency = false;
    b.u_transparency = false;
    expectSameResults(a, b, 0.5f);
}

TEST(BitmapCutoutVariant, WithTheGateClearItIsTheWardMaterial) {
    testhost::Texture2D node = testhost::Texture2D::constant(Vec4f{0.3f, 0, 0, 1});
    Variant v = cutout(&node, 1.0f, 1.0f);
    v.u_cutoutMapEnable = false;
    vexa_quor_Mtl_Ward w;
    configure(w);
    expectSameWithAndWithoutTransparency(v, w);
    EXPECT_TRUE(node.reads.empty());
}

// Only the texel's red reaches the cut-out: green, blue, alpha, gain.y and gain.z do not; the
// Ward map, transform and amount are never read. Red 1 leaves the surface whole, red 0 cuts it
// out, reds between and outside 0 to 1 trace and blend unclamped.
TEST(BitmapCutoutVariant, TheNodeRedIsTheWardOpacity) {
    for (float red : {0.0f, 0.3f, 1.0f, 1.4f, -0.2f}) {
        testhost::Texture2D node = testhost::Texture2D::constant(Vec4f{red, 0.7f, 0.9f, 0.2f});
        Variant m = cutout(&node, 1.0f, 1.0f);
        testhost::Texture2D unread = testhost::Texture2D::constant(Vec4f{0.5f, 0, 0, 1});
        m.u_cutoutMap = unread.sampler();
        m.u_cutoutAmount = 0.25f;
        m.u_cutoutTransform[6] = 0.5f;
        m._ward_cutout_map_UnifiedBitmap_isCube = true;
        WardWithCutout w(red);
        expectSameWithAndWithoutTransparency(m, w.ward);
        EXPECT_TRUE(unread.reads.empty()) << red;
        // One read in each shade and transmission, entering and leaving, twice over.
        EXPECT_EQ(node.reads.size(), 8u) << red;
    }
}

// c = (amount x red) x gain.x, from the node's own transform of the uv as the host gives it.
TEST(BitmapCutoutVariant, OpacityAndCoordinateOfTheNode) {
    testhost::Texture2D node = testhost::Texture2D::constant(Vec4f{0.8f, 0.1f, 0.1f, 1});
    Variant m = cutout(&node, 0.5f, 1.5f);
    m.u_transparency = false;
    Mat4f& x = m._ward_cutout_map_UnifiedBitmap_xform;
    x[0] = 2.0f;
    x[4] = 0.5f;
    x[9] = -0.25f;
    x[12] = 0.125f;
    const float c = (0.5f * 0.8f) * 1.5f;

    MethodRun t = runMethod(m, kTransmission, true, 0.5f);
    EXPECT_EQ(t.state.transmissionResult.x, 1.0f - c);
    EXPECT_EQ(t.state.transmissionResult.y, 1.0f - c);
    EXPECT_EQ(t.state.transmissionResult.z, 1.0f - c);

    MethodRun s = runMethod(m, kShade, true, 0.5f);
    const std::vector<testhost::ApiCall> traces = [&] {
        std::vector<testhost::ApiCall> r;
        for (const testhost::ApiCall& a : s.log)
            if (a.op == "traceTransmission") r.push_back(a);
        return r;
    }();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].args.back(), 1.0f - c);  // the importance, the same opacity as above

    ASSERT_EQ(node.reads.size(), 2u);
    const float u = 0.25f, v = 0.75f;
    for (const Vec2f& p : node.reads) {
        EXPECT_EQ(p.x, ((u * 2.0f + v * 0.5f) + 0.0f) + 0.125f);
        EXPECT_EQ(p.y, ((u * 0.0f + v * 1.0f) + -0.25f) + 0.0f);
    }
}

// An unbound node texture, or a bound one with the fresh amount and gain, gives c = 0: shade
// ends with the straight-through colour traced at importance 1, and transmission lets all light
// through. The fresh all-zero transform reads at (0, 0).
TEST(BitmapCutoutVariant, FreshNodeCutsTheSurfaceOut) {
    testhost::Texture2D bound = testhost::Texture2D::constant(Vec4f{1, 1, 1, 1});
    for (bool withTexture : {false, true}) {
        Variant m;
        configure(m);
        m.u_transparency = false;
        m.u_cutoutMapEnable = true;
        if (withTexture) m._ward_cutout_map_UnifiedBitmap_texture = bound.sampler();
        const MethodRun s = runMethod(m, kShade, true, 0.5f);
        EXPECT_EQ(s.ops, (std::vector<std::string>{"traceTransmission"})) << withTexture;
        ASSERT_EQ(s.log.size(), 1u);
        EXPECT_EQ(s.log[0].args.back(), 1.0f);
        // (0.5, 0.4, 0.3) straight through, alpha 1.
        test::expectVec(s.state.shadeResult, Vec4f{0.5f, 0.4f, 0.3f, 1.0f}, "shadeResult");
        const MethodRun t = runMethod(m, kTransmission, true, 0.5f);
        test::expectVec(t.state.transmissionResult, Vec3f{1, 1, 1}, "transmissionResult");
    }
    ASSERT_EQ(bound.reads.size(), 2u);
    for (const Vec2f& p : bound.reads) {
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST(BitmapCutoutVariant, OutsideTheDecalTheNodeIsNotRead) {
    testhost::Texture2D node = testhost::Texture2D::constant(Vec4f{0.3f, 0, 0, 1});
    Variant m = cutout(&node, 1.0f, 1.0f);
    m.u_isDecal = true;
    m.u_decalTransform = identity4();
    m.u_decalTransform[12] = 2.0f;  // uv (0.25, 0.75) lands at x = 2.25
    for (int method : {kShade, kTransmission}) runMethod(m, method, true, 0.5f);
    EXPECT_TRUE(node.reads.empty());
}

TEST(BitmapCutoutVariant, SampleAndTransferIgnoreTheCutout) {
    testhost::Texture2D node = testhost::Texture2D::constant(Vec4f{0.3f, 0, 0, 1});
    Variant m = cutout(&node, 1.0f, 1.0f);
    Variant uncut = m;
    uncut.u_cutoutMapEnable = false;
    for (bool entering : {true, false}) {
        for (int method : {kTransfer, kSample}) {
            const MethodRun a = runMethod(m, method, entering, 0.5f);
            const MethodRun b = runMethod(uncut, method, entering, 0.5f);
            EXPECT_EQ(a.ops, b.ops) << kMethodNames[method];
            EXPECT_TRUE(testhost::changedFields(a.state, b.state).empty()) << kMethodNames[method];
        }
    }
    EXPECT_TRUE(node.reads.empty());
}

// shade: the node before any host call, then the partial pass-through, then the diffuse graph's
// noise once the frame is built, then the light loop.
TEST(BitmapCutoutVariant, ShadeHostCallOrder) {
    testhost::ScriptedShaderAPI api;
    api.setLightSamples({testhost::LightSpec{unit(0.2f, 0.1f, 1), 1, Vec3f{1, 1, 1}}});
    api.noise = [](const Vec4f&) { return 0.5f; };
    auto at = std::make_shared<std::vector<std::size_t>>();
    testhost::Texture2D node([at, &api](const Vec2f&) {
        at->push_back(api.log.size());
        return Vec4f{0.6f, 0, 0, 1};
    });
    Variant m = cutout(&node, 1.0f, 1.0f);
    m.u_diffuseMapEnable = true;
    m._ward_diffuse_color_Noise_xform = identity4();
    m._ward_diffuse_color_Noise_size = 1.0f;
    ShadeState s = variantState();
    m.shade(&api, s);
    EXPECT_EQ(*at, (std::vector<std::size_t>{0}));
    const std::vector<std::string> ops = api.ops();
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0], "traceTransmission");
    EXPECT_EQ(ops[1], "getNoise4");
    EXPECT_EQ(ops[2], "getLightSamples");
}

// The diffuse graph is wired into the lobe colours of this class too.
TEST(BitmapCutoutVariant, DiffuseGraphStandsInForTheDiffuseTexel) {
    const Vec4f texel{0.6f, 0.3f, 0.2f, 0.8f};
    testhost::Texture2D leaf = testhost::Texture2D::constant(texel);
    Variant m;
    configure(m);
    m.u_diffuseMapEnable = true;
    OXA_TEST_PLACED_NOISE(m, _ward_diffuse_color_Noise, 1.0f, 0.9f, 1.0f);
    // Below the low threshold the colour is the color1 leaf alone.
    OXA_TEST_SET_BITMAP(m, _ward_diffuse_color_Noise_color1_UnifiedBitmap, leaf.sampler(), 0.5f,
                        (Vec3f{1, 2, 1}));
    WardWithDiffuseTexture w(
        Vec4f{0.5f * texel.x, (0.5f * texel.y) * 2.0f, 0.5f * texel.z, texel.w});
    expectSameResults(m, w.ward, 0.3f);
}

}  // namespace
}  // namespace oxa

// vexa_quor_Mtl_Ward_ccb3a2e6: the noise-over-bitmaps graph on the diffuse colour: leaf reads,
// their order and placement, the mix, and the graph against the Ward material given a texture
// that holds the graph colour.
#include <gtest/gtest.h>

#include <memory>

#include "variants/variant_fixture.h"
#include "variants/vexa_quor_Mtl_Ward_ccb3a2e6.h"

namespace oxa {
namespace {

using namespace varianttest;
using Variant = vexa_quor_Mtl_Ward_ccb3a2e6;

// The tests run a variant whose diffuse colour is a noise mix of two textures, with the host noise
// held at a chosen value n, and compare it with a plain Ward material whose diffuse texture holds
// the expected colour. noiseBitmaps sets up the variant and graphColour works out the same mix by
// hand, so their amounts, gains and thresholds must be changed together. Both textures write to
// one shared log, which makes their relative read order visible. A Leaves object has to outlive
// the variant built from it, because the samplers point at its textures.
const Vec4f kTexel1{0.6f, 0.3f, 0.2f, 0.8f};
const Vec4f kTexel2{0.1f, 0.5f, 0.9f, 0.4f};

// Two leaf textures that log which of them was read, in order.
struct Leaves {
    // Each callback captures its own copy of the shared pointer, so the log lives as long as a
    // texture that can still write to it.
    Leaves()
        : order(std::make_shared<std::vector<int>>()),
          one([o = order](const Vec2f&) {
              o->push_back(1);
              return kTexel1;
          }),
          two([o = order](const Vec2f&) {
              o->push_back(2);
              return kTexel2;
          }) {}
    // Declared ahead of the textures because members are initialised in declaration order and both
    // callbacks copy this pointer.
    std::shared_ptr<std::vector<int>> order;
    testhost::Texture2D one;
    testhost::Texture2D two;
};

// The noise has size 1 and thresholds 0.25 and 0.75. Each leaf gets its own amount and gain, so
// swapping the two leaves or their settings changes the mixed colour.
Variant noiseBitmaps(Leaves& leaves) {
    Variant v;
    configure(v);
    v.u_diffuseMapEnable = true;
    OXA_TEST_PLACED_NOISE(v, _ward_diffuse_color_Noise, 1.0f, 0.25f, 0.75f);
    OXA_TEST_SET_PLACED_BITMAP(v, _ward_diffuse_color_Noise_color1_UnifiedBitmap,
                               leaves.one.sampler(), 0.5f, (Vec3f{1.0f, 2.0f, 0.5f}));
    OXA_TEST_SET_PLACED_BITMAP(v, _ward_diffuse_color_Noise_color2_UnifiedBitmap,
                               leaves.two.sampler(), 1.5f, (Vec3f{0.5f, 1.0f, 1.0f}));
    return v;
}

// Expected mix for noise n. Apart from rounding v equals n, so n = 0.6 gives t = (0.6 - 0.25) /
// 0.5 = 0.7. Values outside the thresholds pin t: n = 0.1 gives pure c1 and n = 0.95 pure c2.
Vec4f graphColour(float n) {
    const Vec4f c1 = leaf(kTexel1, 0.5f, Vec3f{1.0f, 2.0f, 0.5f});
    const Vec4f c2 = leaf(kTexel2, 1.5f, Vec3f{0.5f, 1.0f, 1.0f});
    const float v = ((2.0f * n - 1.0f) + 1.0f) * 0.5f;
    float t = (v - 0.25f) / (0.75f - 0.25f);
    if (v < 0.25f) t = 0.0f;
    if (v > 0.75f) t = 1.0f;
    return mix(c1, c2, t);
}

TEST(NoiseBitmapsVariant, WithTheGateClearItIsTheWardMaterial) {
    Leaves leaves;
    Variant v = noiseBitmaps(leaves);
    expectDiffuseGateClearIsTheWard(v, 0.6f);
    // The log is still empty after the comparison, so a clear gate skips the leaf reads as well as
    // their effect.
    EXPECT_TRUE(leaves.order->empty());
}

TEST(NoiseBitmapsVariant, TheGraphColourStandsInForTheDiffuseTexel) {
    // One value below the low threshold, two between the thresholds and one above the high
    // threshold, so both clamps and the blend are covered.
    for (float n : {0.1f, 0.4f, 0.6f, 0.95f}) {
        Leaves leaves;
        Variant m = noiseBitmaps(leaves);
        // A strong green that would show in the result if the Ward diffuse map were sampled; the
        // empty read list below checks the same thing directly.
        testhost::Texture2D unread = testhost::Texture2D::constant(Vec4f{0, 1, 0, 1});
        m.u_diffuseMap = unread.sampler();
        m.u_diffuseAmount = 0.25f;
        m.u_diffuseTransform[6] = 0.5f;
        m._ward_diffuse_color_Noise_color2_UnifiedBitmap_isCube = true;
        WardWithDiffuseTexture w(graphColour(n));
        const std::vector<int> calls = expectSameResults(m, w.ward, n);
        // Noise calls per method, the first four entries for an entering ray and the last four for
        // a leaving one. The 2 is shade on a leaving ray, which evaluates the graph for each of
        // its two light loops.
        EXPECT_EQ(calls, (std::vector<int>{1, 1, 1, 1, 2, 1, 1, 1})) << n;
        EXPECT_TRUE(unread.reads.empty());
    }
}

TEST(NoiseBitmapsVariant, LeavesReadTheHostUvColorTwoFirst) {
    Leaves leaves;
    Variant m = noiseBitmaps(leaves);
    Mat4f& x1 = m._ward_diffuse_color_Noise_color1_UnifiedBitmap_xform;
    Mat4f& x2 = m._ward_diffuse_color_Noise_color2_UnifiedBitmap_xform;
    // Element 8 adds 0.5 to u here, and element 13 below adds -1 to v. Both offsets arrive in
    // full, so the uv is multiplied with 1 in its third and fourth components.
    x1[8] = 0.5f;
    x2[0] = 2.0f;
    x2[13] = -1.0f;
    // The Ward diffuse transform does not move the leaves.
    m.u_diffuseTransform[6] = 7.0f;
    runMethod(m, kTransfer, true, 0.5f);
    EXPECT_EQ(*leaves.order, (std::vector<int>{2, 1}));
    // uv (0.25, 0.75) as the host gives it, times each leaf's matrix.
    ASSERT_EQ(leaves.one.reads.size(), 1u);
    ASSERT_EQ(leaves.two.reads.size(), 1u);
    EXPECT_EQ(leaves.one.reads[0].x, 0.25f + 0.5f);
    EXPECT_EQ(leaves.one.reads[0].y, 0.75f);
    EXPECT_EQ(leaves.two.reads[0].x, 0.25f * 2.0f);
    EXPECT_EQ(leaves.two.reads[0].y, 0.75f - 1.0f);
}

// The matrices keep their zero defaults, which send any uv to (0, 0). The size must still be set,
// because the noise point is scaled by 1 / size and the default size is 0.
TEST(NoiseBitmapsVariant, FreshMatricesReadBothTexturesAtTheOrigin) {
    Leaves leaves;
    Variant m;
    configure(m);
    m.u_diffuseMapEnable = true;
    m._ward_diffuse_color_Noise_size = 1.0f;
    m._ward_diffuse_color_Noise_color1_UnifiedBitmap_texture = leaves.one.sampler();
    m._ward_diffuse_color_Noise_color2_UnifiedBitmap_texture = leaves.two.sampler();
    runMethod(m, kTransfer, true, 0.5f);
    ASSERT_EQ(leaves.one.reads.size(), 1u);
    ASSERT_EQ(leaves.two.reads.size(), 1u);
    for (const Vec2f& r : {leaves.one.reads[0], leaves.two.reads[0]}) {
        EXPECT_EQ(r.x, 0.0f);
        EXPECT_EQ(r.y, 0.0f);
    }
}

TEST(NoiseBitmapsVariant, UnboundLeavesGiveOpaqueBlack) {
    // Both ends of the mix are the same colour, so the result must not move with n, whichever side
    // of the thresholds it falls on.
    for (float n : {0.1f, 0.5f, 0.9f}) {
        Leaves unused;
        Variant m = noiseBitmaps(unused);
        m._ward_diffuse_color_Noise_color1_UnifiedBitmap_texture = TextureSampler2D{};
        m._ward_diffuse_color_Noise_color2_UnifiedBitmap_texture = TextureSampler2D{};
        // Black with alpha 1: the fade by alpha leaves (1 - u_imageFade) u_diffuseColor.
        WardWithDiffuseTexture w(Vec4f{0, 0, 0, 1});
        expectSameResults(m, w.ward, n);
        m.u_imageFadeEnable = 0;
        w.ward.u_imageFadeEnable = 0;
        expectSameResults(m, w.ward, n);
    }
}

TEST(NoiseBitmapsVariant, AmountOrGainZeroKeepsTheTexelAlpha) {
    Leaves leaves;
    Variant m = noiseBitmaps(leaves);
    m._ward_diffuse_color_Noise_color1_UnifiedBitmap_amount = 0.0f;
    m._ward_diffuse_color_Noise_color2_UnifiedBitmap_gain = Vec3f{0, 0, 0};
    // Between the thresholds at n = 0.6: t = (0.6 - 0.25) / 0.5.
    const float v = ((2.0f * 0.6f - 1.0f) + 1.0f) * 0.5f;
    const float t = (v - 0.25f) / (0.75f - 0.25f);
    const float k = 1.0f - t;
    const Vec4f c1{0.0f * kTexel1.x, 0.0f * kTexel1.y, 0.0f * kTexel1.z, kTexel1.w};
    const Vec4f c2{0, 0, 0, kTexel2.w};
    WardWithDiffuseTexture w(
        Vec4f{k * c1.x + t * c2.x, k * c1.y + t * c2.y, k * c1.z + t * c2.z, k * c1.w + t * c2.w});
    expectSameResults(m, w.ward, 0.6f);
}

// On an entering ray the graph is evaluated once, ahead of the light samples, and its colour is
// reused for the whole loop rather than fetched per light.
TEST(NoiseBitmapsVariant, ShadeReadsTheGraphBeforeTheLightLoop) {
    Leaves leaves;
    const MethodRun r = runMethod(noiseBitmaps(leaves), kShade, true, 0.4f);
    ASSERT_GE(r.ops.size(), 2u);
    EXPECT_EQ(r.ops[0], "getNoise4");
    EXPECT_EQ(r.ops[1], "getLightSamples");
    EXPECT_EQ(countOf(r.ops, "getNoise4"), 1);
    EXPECT_EQ(*leaves.order, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace oxa

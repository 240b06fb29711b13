// vexa_quor_Mtl_Ward_120b7820: the noise node on the diffuse colour, checked against the Ward
// material given a texture that holds the colour the node should give.
#include <gtest/gtest.h>

#include "variants/variant_fixture.h"
#include "variants/vexa_quor_Mtl_Ward_120b7820.h"

namespace oxa {
namespace {

using namespace varianttest;
using Variant = vexa_quor_Mtl_Ward_120b7820;

// A noise node with two fixed colours feeds the diffuse colour, and the tests compute by hand
// which colour it should give for a constant noise value. That colour goes into the diffuse
// texture of a plain Ward material, and the two materials must then agree in their methods for
// entering and leaving rays. Other tests read the log of host calls to check how often, when and
// at which point the noise is requested. The base settings come from noiseDiffuse, and the
// thresholds 0.2 and 0.9 are repeated in the expected values.
const Vec4f kColor1{0.8f, 0.2f, 0.1f, 0.6f};
const Vec4f kColor2{0.1f, 0.4f, 0.9f, 0.9f};

// The size of 0.5 doubles the texture point before the noise call, and the phase of 0.75 travels
// as the fourth noise coordinate. Both are checked against the call log in the fractal test.
Variant noiseDiffuse() {
    Variant v;
    configure(v);
    v.u_diffuseMapEnable = true;
    OXA_TEST_PLACED_NOISE(v, _ward_diffuse_color_Noise, 0.5f, 0.2f, 0.9f);
    v._ward_diffuse_color_Noise_color1 = kColor1;
    v._ward_diffuse_color_Noise_color2 = kColor2;
    v._ward_diffuse_color_Noise_phase = 0.75f;
    return v;
}

TEST(NoiseDiffuseVariant, WithTheGateClearItIsTheWardMaterial) {
    Variant v = noiseDiffuse();
    expectDiffuseGateClearIsTheWard(v, 0.7f);
}

TEST(NoiseDiffuseVariant, TheNodeColourStandsInForTheDiffuseTexel) {
    // Type 0 at noise 0.7: v = ((2n - 1) + 1) / 2, rescaled between the thresholds.
    const float v = ((2.0f * 0.7f - 1.0f) + 1.0f) * 0.5f;
    // With v = 0.7 the weight is 0.5 / 0.7, about 0.714, so red becomes 0.8 - 0.7 * 0.714 = 0.3.
    WardWithDiffuseTexture w(mix(kColor1, kColor2, (v - 0.2f) / (0.9f - 0.2f)));
    Variant m = noiseDiffuse();
    // The diffuse map, its transform and amount are not read.
    testhost::Texture2D unread = testhost::Texture2D::constant(Vec4f{0, 1, 0, 1});
    // Each of these would change the result if it were used: a green texel, a tripled amount and a
    // shifted lookup.
    m.u_diffuseMap = unread.sampler();
    m.u_diffuseAmount = 3.0f;
    m.u_diffuseTransform[6] = 0.5f;
    const std::vector<int> calls = expectSameResults(m, w.ward, 0.7f);
    EXPECT_TRUE(unread.reads.empty());
    // One evaluation per lobe-colour call: shade twice on a leaving hit; transmission only
    // with transparency (set here).
    EXPECT_EQ(calls, (std::vector<int>{1, 1, 1, 1, 2, 1, 1, 1}));
}

// The scripted noise is the same at every point, so the second octave adds half of the first: s =
// 0.2 + 0.1 = 0.3, v = 0.65, and the mix weight is 0.45 / 0.7.
TEST(NoiseDiffuseVariant, FractalNodeAndTheHostCallsOfShade) {
    Variant m = noiseDiffuse();
    m._ward_diffuse_color_Noise_type = NOISE_TYPE_FRACTAL;
    m._ward_diffuse_color_Noise_levels = 1.5f;
    // Two octaves at full weight, then (s + 1) / 2.
    const float s = (2.0f * 0.6f - 1.0f) / 1.0f + (2.0f * 0.6f - 1.0f) / 2.0f;
    const float v = (s + 1.0f) * 0.5f;
    WardWithDiffuseTexture w(mix(kColor1, kColor2, (v - 0.2f) / (0.9f - 0.2f)));
    expectSameResults(m, w.ward, 0.6f);

    const MethodRun r = runMethod(m, kShade, true, 0.6f);
    // The lobe colours, and so the node, come before the light loop.
    ASSERT_GE(r.ops.size(), 3u);
    EXPECT_EQ(r.ops[0], "getNoise4");
    EXPECT_EQ(r.ops[1], "getNoise4");
    EXPECT_EQ(r.ops[2], "getLightSamples");
    const ShadeState st = variantState();
    const Vec3f& p = st.texturePoint;
    // The reciprocal of the node size, 2 here. The second octave doubles the scaled point again
    // but leaves the phase as it is.
    const float k = 1.0f / 0.5f;
    EXPECT_EQ(r.log[0].args, (std::vector<float>{k * p.x, k * p.y, k * p.z, 0.75f}));
    EXPECT_EQ(r.log[1].args,
              (std::vector<float>{(k * p.x) * 2.0f, (k * p.y) * 2.0f, (k * p.z) * 2.0f, 0.75f}));
}

// A type the node does not know makes no host call and yields color1. With both thresholds at 0 a
// rescale would divide by zero, so the expected colour also shows that no such result gets
// through.
TEST(NoiseDiffuseVariant, UnknownTypeGivesColorOneWithoutNoise) {
    Variant m = noiseDiffuse();
    m._ward_diffuse_color_Noise_type = 5;
    m._ward_diffuse_color_Noise_thresholdLow = 0.0f;
    m._ward_diffuse_color_Noise_thresholdHigh = 0.0f;
    m.u_imageFadeEnable = 0;
    WardWithDiffuseTexture w(kColor1);
    w.ward.u_imageFadeEnable = 0;
    for (int n : expectSameResults(m, w.ward, 0.7f)) EXPECT_EQ(n, 0);
}

// With the thresholds crossed there is no blend and the low test decides. Noise 0.3 lies above the
// high value of 0.1 but still gives color1, while 0.8 gives color2.
TEST(NoiseDiffuseVariant, LowAboveHighSwitchesAtLow) {
    for (float n : {0.3f, 0.55f, 0.8f}) {
        Variant m = noiseDiffuse();
        m._ward_diffuse_color_Noise_thresholdLow = 0.55f;
        m._ward_diffuse_color_Noise_thresholdHigh = 0.1f;
        // Computed by the node's formula instead of using n directly, so that rounding at n = 0.55
        // puts both sides of the comparison on the same side of the threshold.
        const float v = ((2.0f * n - 1.0f) + 1.0f) * 0.5f;
        WardWithDiffuseTexture w(v < 0.55f ? kColor1 : kColor2);
        expectSameResults(m, w.ward, n);
    }
}

TEST(NoiseDiffuseVariant, FadeByAlphaWithTransparentColoursKeepsTheDiffuseColour) {
    Variant m = noiseDiffuse();
    // With both alphas at 0 the mixed alpha is 0 for any weight, so no choice of n can let the
    // node colour in.
    m._ward_diffuse_color_Noise_color1.w = 0.0f;
    m._ward_diffuse_color_Noise_color2.w = 0.0f;
    // f = u_imageFade * 0: the lobe colours are those of the plain diffuse colour.
    vexa_quor_Mtl_Ward w;
    configure(w);
    for (float n : {0.1f, 0.7f}) expectSameResults(m, w, n);
}

// The node is still evaluated once when transparency is on, although its colour does not reach the
// result. Calls are counted on a alone, since b has another noise type.
TEST(NoiseDiffuseVariant, TransmissionDoesNotDependOnTheGraph) {
    Variant a = noiseDiffuse();
    Variant b = noiseDiffuse();
    b._ward_diffuse_color_Noise_color1 = Vec4f{0, 0, 0, 1};
    b._ward_diffuse_color_Noise_type = 2;
    for (bool entering : {true, false}) {
        const MethodRun ra = runMethod(a, kTransmission, entering, 0.7f);
        const MethodRun rb = runMethod(b, kTransmission, entering, 0.7f);
        EXPECT_TRUE(testhost::changedFields(ra.state, rb.state).empty());
        EXPECT_EQ(countOf(ra.ops, "getNoise4"), 1);
    }
    // Without transparency the method makes no noise request at all, so the count drops from 1 to
    // 0.
    a.u_transparency = false;
    EXPECT_EQ(countOf(runMethod(a, kTransmission, true, 0.7f).ops, "getNoise4"), 0);
}

TEST(NoiseDiffuseVariant, TheDiffuseStepIgnoresUv) {
    Variant m = noiseDiffuse();
    testhost::ScriptedShaderAPI api;
    // The noise rises with x, so a change of the evaluation point can show up in the colour.
    api.noise = [](const Vec4f& p) { return 0.5f + 0.1f * p.x; };
    ShadeState a = variantState();
    ShadeState b = variantState();
    testhost::setPhysicalVertexInputs(b, Vec3f{0, 1, 0}, Vec3f{1, 0, 0}, Vec2f{0.9f, -3.0f});
    // Switched off so that the changed uv cannot reach the result through the roughness map.
    m.u_roughMapEnable = false;
    m.transfer(&api, a);
    m.transfer(&api, b);
    EXPECT_EQ(a.scatterBsdf.x, b.scatterBsdf.x);
    EXPECT_EQ(a.scatterBsdf.y, b.scatterBsdf.y);
    EXPECT_EQ(a.scatterBsdf.z, b.scatterBsdf.z);
    // The counter-check: moving the point by 1 moves the noise coordinate by 2 and the noise by
    // 0.2. The results must differ, which shows that the equalities above could have failed.
    ShadeState c = variantState();
    c.texturePoint.x = c.texturePoint.x + 1.0f;
    m.transfer(&api, c);
    EXPECT_NE(a.scatterBsdf.x, c.scatterBsdf.x);
}

}  // namespace
}  // namespace oxa

// vexa_quor_Mtl_Ward_5ba0bfff: the noise node in both normal-map slots, checked against the
// Ward material given normal-map textures that hold the node's colour.
#include <gtest/gtest.h>

#include "variants/variant_fixture.h"
#include "variants/vexa_quor_Mtl_Ward_5ba0bfff.h"

namespace oxa {
namespace {

using namespace varianttest;
using Variant = vexa_quor_Mtl_Ward_5ba0bfff;

// One noise node supplies the normal-map colour of both slots, and the tests compare the variant
// with a Ward material whose two normal maps are constant textures of that colour. noiseNormal and
// WardWithNormalMaps take the same pair of slot switches, so a test has to pass equal values to
// both. nodeColour gives the colour to put in the textures and repeats the thresholds set in
// noiseNormal. The call counts and logs show that the node runs separately for each enabled slot
// and is not shared between them.
const Vec4f kColor1{0.1f, 0.3f, 0.5f, 1.0f};
const Vec4f kColor2{0.7f, -0.2f, 0.2f, 0.5f};

// Both slots are fed by the single set of normal0 parameters; there is no second node to configure
// for slot 1.
Variant noiseNormal(bool slot0, bool slot1) {
    Variant v;
    configure(v);
    v.u_normal0MapEnable = slot0;
    v.u_normal1MapEnable = slot1;
    OXA_TEST_PLACED_NOISE(v, _ward_normal0_map_Noise, 2.0f, 0.1f, 0.8f);
    v._ward_normal0_map_Noise_color1 = kColor1;
    v._ward_normal0_map_Noise_color2 = kColor2;
    return v;
}

// Valid for n between the thresholds 0.1 and 0.8, because t is not clamped here. For n = 0.65 the
// weight is 0.55 / 0.7, about 0.786, and for n = 0.3 it is about 0.286.
Vec4f nodeColour(float n) {
    const float v = ((2.0f * n - 1.0f) + 1.0f) * 0.5f;
    const float t = (v - 0.1f) / (0.8f - 0.1f);
    const float k = 1.0f - t;
    return Vec4f{k * kColor1.x + t * kColor2.x, k * kColor1.y + t * kColor2.y,
                 k * kColor1.z + t * kColor2.z, k * kColor1.w + t * kColor2.w};
}

// The ward's samplers point at the texture member of the same object, so build it in place: a copy
// would still refer to the texture of the original. A constant texture makes the lookup position
// irrelevant, which lets it stand for a node that takes no uv.
struct WardWithNormalMaps {
    WardWithNormalMaps(const Vec4f& c, bool slot0, bool slot1)
        : texture(testhost::Texture2D::constant(c)) {
        // Runs first, so that the slot switches and maps set below have the last word.
        configure(ward);
        ward.u_normal0MapEnable = slot0;
        ward.u_normal1MapEnable = slot1;
        ward.u_normal0Map = texture.sampler();
        ward.u_normal1Map = texture.sampler();
    }
    testhost::Texture2D texture;
    vexa_quor_Mtl_Ward ward;
};

TEST(NoiseNormalVariant, WithBothSlotsClearItIsTheWardMaterial) {
    Variant v = noiseNormal(false, false);
    vexa_quor_Mtl_Ward w;
    configure(w);
    // With both slots off the node is never asked for noise, in any of the methods and for either
    // ray direction.
    for (int n : expectSameResults(v, w, 0.7f)) EXPECT_EQ(n, 0);
}

TEST(NoiseNormalVariant, TheNodeServesEachEnabledSlot) {
    struct Case {
        bool slot0, slot1;
        int perFrame;
    };
    // The last number is the expected count of noise calls for building one frame, one for each
    // enabled slot.
    for (const Case& k : {Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 2}}) {
        Variant m = noiseNormal(k.slot0, k.slot1);
        // The slots' own maps and transforms are not read.
        testhost::Texture2D unread = testhost::Texture2D::constant(Vec4f{0, 1, 0, 1});
        m.u_normal0Map = unread.sampler();
        m.u_normal1Map = unread.sampler();
        // Neither value would matter to a constant texture, so the empty read list below is what
        // shows that the maps are left alone.
        m.u_normal0Transform[6] = 0.3f;
        m.u_normal1Transform[7] = -0.6f;
        WardWithNormalMaps w(nodeColour(0.65f), k.slot0, k.slot1);
        const std::vector<int> calls = expectSameResults(m, w.ward, 0.65f);
        EXPECT_TRUE(unread.reads.empty());
        // One frame per shade, transfer and sample; none in transmission.
        const int f = k.perFrame;
        // Unlike the diffuse graph, the node runs no more often in shade on a leaving ray: one
        // frame serves both light loops.
        EXPECT_EQ(calls, (std::vector<int>{f, 0, f, f, f, 0, f, f})) << k.slot0 << k.slot1;
    }
}

TEST(NoiseNormalVariant, TheNodeIsEvaluatedAtTheTexturePoint) {
    Variant m = noiseNormal(true, true);
    m._ward_normal0_map_Noise_phase = -0.5f;
    const MethodRun r = runMethod(m, kTransfer, true, 0.4f);
    const auto calls = r.log;
    const ShadeState s = variantState();
    // The reciprocal of the node size of 2, so the noise point is half the texture point.
    const float k = 1.0f / 2.0f;
    int seen = 0;
    for (const testhost::ApiCall& c : calls) {
        // Other host calls may share the log, so only noise requests are compared. The two slots
        // must send identical ones.
        if (c.op != "getNoise4") continue;
        ++seen;
        EXPECT_EQ(c.args, (std::vector<float>{k * s.texturePoint.x, k * s.texturePoint.y,
                                              k * s.texturePoint.z, -0.5f}));
    }
    EXPECT_EQ(seen, 2);
}

// The amount map is enabled but has no texture, which makes the tilt amount 0. The node is
// evaluated all the same, so the call count stays at 1 even though its colour has no effect.
TEST(NoiseNormalVariant, UnboundAmountMapStillEvaluatesTheNode) {
    Variant m = noiseNormal(true, false);
    m.u_normal0AmountMapEnable = true;
    WardWithNormalMaps w(nodeColour(0.3f), true, false);
    w.ward.u_normal0AmountMapEnable = true;
    const std::vector<int> calls = expectSameResults(m, w.ward, 0.3f);
    EXPECT_EQ(calls[kTransfer], 1);
    // Amount 0: the frame is that of a plain material.
    vexa_quor_Mtl_Ward plain;
    configure(plain);
    const MethodRun a = runMethod(m, kTransfer, true, 0.3f);
    const MethodRun b = runMethod(plain, kTransfer, true, 0.3f);
    EXPECT_TRUE(testhost::changedFields(a.state, b.state).empty());
}

// The noise varies with y, so a lookup that followed the uv instead of the texture point could be
// noticed. Comparing scatterCos as well as the colour covers the frame itself.
TEST(NoiseNormalVariant, UvPlaysNoPart) {
    Variant m = noiseNormal(true, true);
    testhost::ScriptedShaderAPI api;
    api.noise = [](const Vec4f& p) { return 0.5f + 0.1f * p.y; };
    ShadeState a = variantState();
    ShadeState b = variantState();
    testhost::setPhysicalVertexInputs(b, Vec3f{0, 1, 0}, Vec3f{1, 0, 0}, Vec2f{-4.0f, 0.1f});
    m.transfer(&api, a);
    m.transfer(&api, b);
    EXPECT_EQ(a.scatterCos, b.scatterCos);
    EXPECT_EQ(a.scatterBsdf.x, b.scatterBsdf.x);
    EXPECT_EQ(a.scatterBsdf.y, b.scatterBsdf.y);
    EXPECT_EQ(a.scatterBsdf.z, b.scatterBsdf.z);
}

TEST(NoiseNormalVariant, ShadeBuildsTheFrameBeforeTheLightLoop) {
    const MethodRun r = runMethod(noiseNormal(true, true), kShade, true, 0.4f);
    ASSERT_GE(r.ops.size(), 3u);
    EXPECT_EQ(r.ops[0], "getNoise4");  // normal0 step
    EXPECT_EQ(r.ops[1], "getNoise4");  // normal1 step, evaluated afresh
    EXPECT_EQ(r.ops[2], "getLightSamples");
    // Together with the two leading calls this shows that no noise is requested during or after
    // the light loop.
    EXPECT_EQ(countOf(r.ops, "getNoise4"), 2);
}

}  // namespace
}  // namespace oxa

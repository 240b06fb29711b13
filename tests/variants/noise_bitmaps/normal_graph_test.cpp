// vexa_quor_Mtl_Ward_aa598cb4, the noise-over-bitmaps graph on both normal-map slots: checked
// against the Ward material given normal-map textures that hold the graph colour, with the
// host calls, the leaf reads and their coordinates in order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "variants/noise_bitmaps/aa_fixture.h"

namespace oxa {
namespace {

using namespace aatest;

// A normal texel that changes with the coordinate, so the slot coordinate shows in the frame.
Vec4f slopeTexel(const Vec2f& s) { return Vec4f{0.3f * s.x - 0.1f, 0.2f - 0.4f * s.y, 0.9f, 0.6f}; }
Vec4f otherTexel(const Vec2f& s) { return Vec4f{-0.2f * s.y, 0.5f * s.x, 0.1f, 1.0f}; }

// The diffuse graph set up but gated off: it must not reach the normal slots.
void busyDiffuseGraph(Variant& v, testhost::Texture2D& t) {
    AA_NOISE_OVER_BITMAPS(v, _ward_diffuse_color, 0.2f, 0.4f, kDiffusePhase, t, t);
}

// Frame settings the graph must leave to the Ward material.
struct FrameCase {
    const char* what;
    std::function<void(vexa_quor_Mtl_Ward&)> set;
};

template <class M>
void applyCase(M& m, const FrameCase& c, testhost::Texture2D& amountMap) {
    vexa_quor_Mtl_Ward w;
    c.set(w);
    m.u_procedureMapEnable = w.u_procedureMapEnable;
    m.u_procedureMapAmount = w.u_procedureMapAmount;
    m.u_normal0AmountMapEnable = w.u_normal0AmountMapEnable;
    m.u_normal0AmountTransform = w.u_normal0AmountTransform;
    m.u_normal0AmountMap = w.u_normal0AmountMapEnable ? amountMap.sampler() : TextureSampler2D{};
    m.u_anisoRotationValue = w.u_anisoRotationValue;
    m.u_anisoRotationMapEnable = w.u_anisoRotationMapEnable;
    m.u_anisoRotationMap = w.u_anisoRotationMapEnable ? amountMap.sampler() : TextureSampler2D{};
    m.u_anisoRotationTransform = w.u_anisoRotationTransform;
}

const std::vector<FrameCase>& frameCases() {
    static const std::vector<FrameCase> cases = {
        {"plain", [](vexa_quor_Mtl_Ward&) {}},
        {"noise bump",
         [](vexa_quor_Mtl_Ward& w) {
             w.u_procedureMapEnable = 1;
             w.u_procedureMapAmount = 0.3f;
         }},
        {"cellular bump",
         [](vexa_quor_Mtl_Ward& w) {
             w.u_procedureMapEnable = 2;
             w.u_procedureMapAmount = 0.5f;
         }},
        {"noise gradient",
         [](vexa_quor_Mtl_Ward& w) {
             w.u_procedureMapEnable = 3;
             w.u_procedureMapAmount = 0.4f;
         }},
        {"plain frame kind", [](vexa_quor_Mtl_Ward& w) { w.u_procedureMapEnable = 4; }},
        {"band noise",
         [](vexa_quor_Mtl_Ward& w) {
             w.u_procedureMapEnable = 6;
             w.u_procedureMapAmount = 0.2f;
         }},
        {"amount map",
         [](vexa_quor_Mtl_Ward& w) {
             w.u_normal0AmountMapEnable = true;
             w.u_normal0AmountTransform = identity3();
         }},
        {"rotation value", [](vexa_quor_Mtl_Ward& w) { w.u_anisoRotationValue = 0.4f; }},
        {"rotation map",
         [](vexa_quor_Mtl_Ward& w) {
             w.u_anisoRotationMapEnable = true;
             w.u_anisoRotationTransform = identity3();
         }},
    };
    return cases;
}

struct Slots {
    bool slot0, slot1;
    int perFrame;
};
const Slots kSlots[] = {{true, false, 1}, {false, true, 1}, {true, true, 2}};

TEST(Aa598cb4NormalGraph, WithEveryMapFlagClearItIsTheWardMaterial) {
    // A fresh instance.
    EXPECT_EQ(expectSameResults(Variant{}, vexa_quor_Mtl_Ward{}, constantNoise(0.4f)),
              expectedCalls(0, false));
    // And with every graph parameter set.
    testhost::Texture2D t = testhost::Texture2D::constant(Vec4f{0.5f, -0.5f, 1, 1});
    Variant v;
    configure(v);
    AA_NOISE_OVER_BITMAPS(v, _ward_normal0_map, 0.2f, 0.4f, kNormalPhase, t, t);
    busyDiffuseGraph(v, t);
    vexa_quor_Mtl_Ward w;
    configure(w);
    EXPECT_EQ(expectSameResults(v, w, constantNoise(0.4f)), expectedCalls(0, false));
    EXPECT_TRUE(t.reads.empty());
}

// Thresholds above every noise value pass the color1 leaf through unchanged, thresholds below
// every value the color2 leaf: the Ward material with that leaf's texture in both normal-map
// slots must then give the same frames, whatever else shapes them.
TEST(Aa598cb4NormalGraph, AnOpenLeafIsTheWardNormalMapInBothSlots) {
    for (int leafSlot : {1, 2}) {
        for (const Slots& k : kSlots) {
            for (const FrameCase& c : frameCases()) {
                testhost::Texture2D leafTexture(slopeTexel);
                testhost::Texture2D other(otherTexel);
                testhost::Texture2D diffuse = testhost::Texture2D::constant(Vec4f{1, 1, 1, 1});
                testhost::Texture2D amount = testhost::Texture2D::constant(Vec4f{0.7f, 0, 0, 1});
                testhost::Texture2D unread = testhost::Texture2D::constant(Vec4f{0, 1, 0, 1});
                Variant m;
                configure(m);
                applyCase(m, c, amount);
                m.u_normal0MapEnable = k.slot0;
                m.u_normal1MapEnable = k.slot1;
                m.u_normal0Map = unread.sampler();
                m.u_normal1Map = unread.sampler();
                AA_OPEN_LEAF(m, _ward_normal0_map, kNormalPhase, leafSlot, leafTexture, other);
                busyDiffuseGraph(m, diffuse);

                testhost::Texture2D wardTexture(slopeTexel);
                testhost::Texture2D wardAmount =
                    testhost::Texture2D::constant(Vec4f{0.7f, 0, 0, 1});
                vexa_quor_Mtl_Ward w;
                configure(w);
                applyCase(w, c, wardAmount);
                w.u_normal0MapEnable = k.slot0;
                w.u_normal1MapEnable = k.slot1;
                w.u_normal0Map = wardTexture.sampler();
                w.u_normal1Map = wardTexture.sampler();

                SCOPED_TRACE(std::string(c.what) + " leaf " + std::to_string(leafSlot) + " slots " +
                             std::to_string(k.slot0) + std::to_string(k.slot1));
                EXPECT_EQ(expectSameResults(m, w, constantNoise(0.5f)),
                          expectedCalls(k.perFrame, false));
                EXPECT_TRUE(unread.reads.empty());
                EXPECT_TRUE(diffuse.reads.empty());
                // Both leaves are read in every evaluation, each at the slot's coordinate.
                EXPECT_EQ(leafTexture.reads.size(), other.reads.size());
                EXPECT_EQ(leafTexture.reads.size(), wardTexture.reads.size());
            }
        }
    }
}

// Between the thresholds the graph colour is the mix of the two leaves; a Ward material whose
// normal maps hold that mix gives the same frames.
TEST(Aa598cb4NormalGraph, TheMixOfTheLeavesTiltsTheNormal) {
    const Vec4f t1{0.4f, -0.3f, 0.8f, 1.0f};
    const Vec4f t2{-0.6f, 0.5f, 0.2f, 0.5f};
    const Vec3f g1{0.5f, 2.0f, 9.0f};
    const Vec3f g2{1.5f, -1.0f, 3.0f};
    for (float n : {0.3f, 0.45f, 0.7f}) {
        for (const Slots& k : kSlots) {
            testhost::Texture2D a = testhost::Texture2D::constant(t1);
            testhost::Texture2D b = testhost::Texture2D::constant(t2);
            Variant m;
            configure(m);
            m.u_normal0MapEnable = k.slot0;
            m.u_normal1MapEnable = k.slot1;
            AA_NOISE_OVER_BITMAPS(m, _ward_normal0_map, 0.25f, 0.75f, kNormalPhase, a, b);
            m._ward_normal0_map_Noise_color1_UnifiedBitmap_amount = 0.5f;
            m._ward_normal0_map_Noise_color1_UnifiedBitmap_gain = g1;
            m._ward_normal0_map_Noise_color2_UnifiedBitmap_gain = g2;
            const Vec4f c1 = leaf(t1, 0.5f, g1);
            const Vec4f c2 = leaf(t2, 1.0f, g2);
            const Vec4f g = varianttest::mix(c1, c2, weight(plainValue(n), 0.25f, 0.75f));
            testhost::Texture2D graph = testhost::Texture2D::constant(g);
            vexa_quor_Mtl_Ward w;
            configure(w);
            w.u_normal0MapEnable = k.slot0;
            w.u_normal1MapEnable = k.slot1;
            w.u_normal0Map = graph.sampler();
            w.u_normal1Map = graph.sampler();
            EXPECT_EQ(expectSameResults(m, w, constantNoise(n)), expectedCalls(k.perFrame, false))
                << n;
        }
    }
}

// A size of 1 with every other graph parameter at its default: both leaves are black in red and
// green, so neither slot tilts N, which is still normalised and re-orthogonalised as by a Ward
// material with both flags set and no normal textures.
TEST(Aa598cb4NormalGraph, DefaultLeavesLeaveTheFrameAsWithUnboundMaps) {
    Variant m;
    configure(m);
    m.u_normal0MapEnable = true;
    m.u_normal1MapEnable = true;
    m._ward_normal0_map_Noise_size = 1.0f;
    m._ward_normal0_map_Noise_phase = kNormalPhase;
    vexa_quor_Mtl_Ward w;
    configure(w);
    w.u_normal0MapEnable = true;
    w.u_normal1MapEnable = true;
    // The default all-zero matrix puts every noise sample at the origin.
    const MethodResult r = run(m, kTransfer, true, constantNoise(0.9f));
    for (const testhost::ApiCall& c : r.log)
        if (c.op == "getNoise4") {
            EXPECT_EQ(c.args, (std::vector<float>{0, 0, 0, kNormalPhase}));
        }
    EXPECT_EQ(expectSameResults(m, w, constantNoise(0.9f)), expectedCalls(2, false));
}

// Host calls and leaf reads of one shade: the normal0 slot's graph, the normal1 slot's graph
// (color2 leaf before color1 leaf in each), then the diffuse graph, all before the light loop.
TEST(Aa598cb4NormalGraph, SlotsThenDiffuseGraphInHostCallOrder) {
    ReadLog log;
    auto n1 = log.texture("N1", otherTexel);
    auto n2 = log.texture("N2", slopeTexel);
    auto d1 = log.texture("D1", otherTexel);
    auto d2 = log.texture("D2", slopeTexel);
    Variant m;
    configure(m);
    bothGraphs(m, 0.25f, 0.75f, *n1, *n2, *d1, *d2);
    // Each node through its own matrix and size.
    m._ward_normal0_map_Noise_color1_UnifiedBitmap_xform[8] = 0.5f;
    m._ward_normal0_map_Noise_color2_UnifiedBitmap_xform[0] = 2.0f;
    m._ward_normal0_map_Noise_color2_UnifiedBitmap_xform[13] = -1.0f;
    m._ward_normal0_map_Noise_xform[12] = 0.5f;
    m._ward_normal0_map_Noise_size = 2.0f;
    m._ward_diffuse_color_Noise_size = 4.0f;

    for (bool entering : {true, false}) {
        log.order->clear();
        for (auto* t : {n1.get(), n2.get(), d1.get(), d2.get()}) t->reads.clear();
        const MethodResult r = run(m, kShade, entering, constantNoise(0.5f));
        const std::vector<std::string> once = {"N2", "N1", "N2", "N1", "D2", "D1"};
        std::vector<std::string> want = once;
        if (!entering) want.insert(want.end(), {"D2", "D1"});
        EXPECT_EQ(*log.order, want) << entering;

        // The noise reads: the normal graph twice at the same point, the diffuse graph once per
        // lobe-colour step, each before the light loop that uses it.
        const ShadeState s = varianttest::variantState(entering);
        const Vec3f p = s.texturePoint;
        const float kn = 1.0f / 2.0f;
        const float kd = 1.0f / 4.0f;
        const std::vector<float> normalAt = {kn * (p.x + 0.5f), kn * p.y, kn * p.z, kNormalPhase};
        const std::vector<float> diffuseAt = {kd * p.x, kd * p.y, kd * p.z, kDiffusePhase};
        ASSERT_GE(r.log.size(), 4u);
        EXPECT_EQ(r.log[0].args, normalAt);
        EXPECT_EQ(r.log[1].args, normalAt);
        EXPECT_EQ(r.log[2].args, diffuseAt);
        EXPECT_EQ(r.log[3].op, "getLightSamples");
        std::vector<std::size_t> diffuseIndex, lightIndex;
        for (std::size_t i = 0; i < r.log.size(); ++i) {
            if (isGraphNoise(r.log[i], kDiffusePhase)) diffuseIndex.push_back(i);
            if (r.log[i].op == "getLightSamples") lightIndex.push_back(i);
            if (i > 2 && isGraphNoise(r.log[i], kDiffusePhase)) {
                EXPECT_EQ(r.log[i].args, diffuseAt);
            }
        }
        EXPECT_EQ(graphCalls(r.log, kNormalPhase), 2);
        if (!entering) {
            // The translucency side: a second diffuse evaluation between the two light loops.
            ASSERT_EQ(diffuseIndex.size(), 2u);
            ASSERT_EQ(lightIndex.size(), 2u);
            EXPECT_LT(lightIndex[0], diffuseIndex[1]);
            EXPECT_LT(diffuseIndex[1], lightIndex[1]);
        } else {
            EXPECT_EQ(diffuseIndex.size(), 1u);
        }

        // Leaf coordinates: each slot's (u, v, 1) times its transform, then the leaf's matrix.
        const Vec2f uv{0.25f, 0.75f};
        const Mat3f& a = m.u_normal0Transform;
        const Mat3f& b = m.u_normal1Transform;
        const Vec2f s0{uv.x * a[0] + uv.y * a[3] + a[6], uv.x * a[1] + uv.y * a[4] + a[7]};
        const Vec2f s1{uv.x * b[0] + uv.y * b[3] + b[6], uv.x * b[1] + uv.y * b[4] + b[7]};
        ASSERT_EQ(n1->reads.size(), 2u);
        ASSERT_EQ(n2->reads.size(), 2u);
        EXPECT_EQ(n1->reads[0].x, s0.x + 0.5f);
        EXPECT_EQ(n1->reads[0].y, s0.y);
        EXPECT_EQ(n1->reads[1].x, s1.x + 0.5f);
        EXPECT_EQ(n1->reads[1].y, s1.y);
        EXPECT_EQ(n2->reads[0].x, s0.x * 2.0f);
        EXPECT_EQ(n2->reads[0].y, s0.y - 1.0f);
        EXPECT_EQ(n2->reads[1].x, s1.x * 2.0f);
        EXPECT_EQ(n2->reads[1].y, s1.y - 1.0f);
        // The diffuse leaves at the hit's uv, untransformed.
        for (const Vec2f& d : d1->reads) {
            EXPECT_EQ(d.x, uv.x);
            EXPECT_EQ(d.y, uv.y);
        }
    }
}

// The texture point moves only the noise weight: the leaves are read where they were.
TEST(Aa598cb4NormalGraph, TheTexturePointMovesOnlyTheWeight) {
    testhost::Texture2D a(slopeTexel);
    testhost::Texture2D b(otherTexel);
    Variant m;
    configure(m);
    m.u_normal0MapEnable = true;
    AA_NOISE_OVER_BITMAPS(m, _ward_normal0_map, 0.0f, 1.0f, kNormalPhase, a, b);
    const Noise byPoint = [](const Vec4f& q) { return 0.5f + 0.1f * q.x; };
    ShadeState near = varianttest::variantState();
    ShadeState far = near;
    far.texturePoint = Vec3f{-2.0f, 0.5f, 1.0f};
    const MethodResult rn = run(m, kTransfer, near, byPoint);
    const MethodResult rf = run(m, kTransfer, far, byPoint);
    ASSERT_EQ(a.reads.size(), 2u);
    EXPECT_EQ(a.reads[0].x, a.reads[1].x);
    EXPECT_EQ(a.reads[0].y, a.reads[1].y);
    EXPECT_EQ(rn.log[0].args[0], near.texturePoint.x);
    EXPECT_EQ(rf.log[0].args[0], far.texturePoint.x);
    EXPECT_NE(rn.state.scatterBsdf.x, rf.state.scatterBsdf.x);
}

}  // namespace
}  // namespace oxa

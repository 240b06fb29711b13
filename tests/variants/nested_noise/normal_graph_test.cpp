// vexa_quor_Mtl_Ward_33632204: the nested-noise graph in both normal-map slots, against the
// Ward material given normal-map textures that hold the graph colour at each coordinate, and
// the graph's noise requests and bitmap reads in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "variants/nested_noise/nested_fixture.h"

namespace oxa {
namespace {

using namespace nestedtest;
using varianttest::configure;

const std::vector<float> kPhases = {0.37f, 0.53f, 0.71f};

// u_normal0Transform and u_normal1Transform of both materials: each slot at its own
// coordinate.
template <class M>
void slotTransforms(M& m) {
    m.u_normal0Transform = identity3();
    m.u_normal0Transform[0] = 2.0f;
    m.u_normal0Transform[3] = 0.5f;
    m.u_normal0Transform[7] = -0.25f;
    m.u_normal1Transform = identity3();
    m.u_normal1Transform[1] = 0.75f;
    m.u_normal1Transform[4] = -1.5f;
    m.u_normal1Transform[6] = 0.3f;
}

struct Slots {
    bool normal0, normal1;
    int procedure;
    bool amountMap, rotationMap;
};

template <class M>
void slots(M& m, const Slots& k, testhost::Texture2D& maps) {
    configure(m);
    slotTransforms(m);
    m.u_normal0MapEnable = k.normal0;
    m.u_normal1MapEnable = k.normal1;
    m.u_procedureMapEnable = k.procedure;
    m.u_procedureMapAmount = 0.6f;
    m.u_normal0AmountMapEnable = k.amountMap;
    m.u_normal0AmountMap = maps.sampler();
    m.u_normal0AmountTransform = identity3();
    m.u_anisoRotationMapEnable = k.rotationMap;
    m.u_anisoRotationMap = maps.sampler();
    m.u_anisoRotationTransform = identity3();
}

const Slots kSlotCases[] = {
    {true, false, 0, false, false}, {false, true, 0, false, false}, {true, true, 0, false, false},
    {true, false, 1, true, true},   {true, false, 2, false, true},  {true, false, 3, true, false},
    {true, false, 4, true, true},   {true, false, 5, false, false}, {true, false, 7, true, true},
    {true, true, 2, true, true},    {false, true, 3, true, true},
};

// The graph stands in for both normal-map texels, each slot at its own coordinate: the busy
// graph, and one whose root and N1 pass their color1 input on unchanged, so that the graph is
// the bitmap B11 alone.
TEST(NestedNoiseNormal, TheGraphIsBothNormalMapsAtTheirCoordinates) {
    const Vec3f p = varianttest::variantState().texturePoint;
    Graph busy = busyGraph();
    Graph color1 = busyGraph();
    color1.R.type = 0;
    color1.N1.type = 0;
    color1.R.size = color1.N1.size = color1.N2.size = 1.0f;
    color1.R.thresholdLow = color1.N1.thresholdLow = 2.0f;
    color1.R.thresholdHigh = color1.N1.thresholdHigh = 3.0f;
    const Texel b11 = color1.B11.texel;
    const Texel graphs[2] = {[busy, p](const Vec2f& s) { return graphColour(busy, s, p); }, b11};
    testhost::Texture2D maps([](const Vec2f& s) { return Vec4f{0.3f + s.x, 0.8f, 0, 1}; });
    for (int which = 0; which < 2; ++which) {
        for (const Slots& k : kSlotCases) {
            Variant v;
            GraphTextures leaves;
            setGraph(v, "normal0_map", which == 0 ? busy : color1, leaves);
            slots(v, k, maps);
            // The slots' own maps are not read.
            testhost::Texture2D unread = testhost::Texture2D::constant(Vec4f{0.5f, 0.5f, 1, 1});
            v.u_normal0Map = unread.sampler();
            v.u_normal1Map = unread.sampler();
            testhost::Texture2D graph(graphs[which]);
            vexa_quor_Mtl_Ward w;
            slots(w, k, maps);
            w.u_normal0Map = graph.sampler();
            w.u_normal1Map = graph.sampler();
            const std::vector<int> calls = expectSameAsWard(v, w, kPhases);
            EXPECT_TRUE(unread.reads.empty());
            // Per slot and frame: two turbulence octaves (N2), three fractal ones (N1) and one
            // regular sample (R), or, in the pass-through graph, N2's two and one each for N1
            // and R; no frame in transmission.
            const int f = (k.normal0 ? 1 : 0) + (k.normal1 ? 1 : 0);
            const int n = f * (which == 0 ? 6 : 4);
            EXPECT_EQ(calls, (std::vector<int>{n, 0, n, n, n, 0, n, n}))
                << which << " " << k.normal0 << k.normal1 << " " << k.procedure;
        }
    }
}

// One frame with both slots: per slot the four bitmaps at the slot's coordinate through their
// own matrices, color2 branch first, and the noise of N2, N1 and R at the texture point, each
// node through its own matrix, size and phase, octaves in order.
TEST(NestedNoiseNormal, NodesAreEvaluatedInputsFirstColor2First) {
    BusyVariant busy("normal0_map");
    auto& [g, v, leaves] = busy;
    slotTransforms(v);
    v.u_normal0MapEnable = true;
    v.u_normal1MapEnable = true;
    const Outcome r = runMethod(v, kTransfer, true);

    const ShadeState s = varianttest::variantState();
    const Vec3f& p = s.texturePoint;
    std::vector<Vec4f> want;
    for (int slot = 0; slot < 2; ++slot)
        for (const NoiseNode* n : {&g.N2, &g.N1, &g.R})
            for (const Vec4f& q : noiseRequests(*n, p)) want.push_back(q);
    std::vector<Vec4f> got;
    for (const testhost::ApiCall& c : r.log)
        if (c.op == "getNoise4") got.push_back(Vec4f{c.args[0], c.args[1], c.args[2], c.args[3]});
    ASSERT_EQ(got.size(), 12u);
    for (std::size_t i = 0; i < want.size(); ++i) test::expectVec(got[i], want[i], "noise");

    EXPECT_EQ(*leaves.order, (std::vector<int>{22, 21, 12, 11, 22, 21, 12, 11}));
    // The slot coordinates (u, v, 1) times each slot's transform, then each leaf's matrix.
    const float u = 0.25f;
    const float vv = 0.75f;
    const Mat3f& t0 = v.u_normal0Transform;
    const Mat3f& t1 = v.u_normal1Transform;
    const Vec2f slot[2] = {
        Vec2f{(u * t0[0] + vv * t0[3]) + t0[6], (u * t0[1] + vv * t0[4]) + t0[7]},
        Vec2f{(u * t1[0] + vv * t1[3]) + t1[6], (u * t1[1] + vv * t1[4]) + t1[7]}};
    const BitmapNode* nodes[4] = {&g.B11, &g.B12, &g.B21, &g.B22};
    for (int i = 0; i < 4; ++i) {
        const std::vector<Vec2f>& reads = leaves.leaf[i]->reads;
        ASSERT_EQ(reads.size(), 2u) << i;
        for (int k = 0; k < 2; ++k) {
            const Mat4f& m = nodes[i]->xform;
            const Vec2f& c = slot[k];
            EXPECT_EQ(reads[k].x, c.x * m[0] + c.y * m[4] + m[8] + m[12]) << i << " " << k;
            EXPECT_EQ(reads[k].y, c.x * m[1] + c.y * m[5] + m[9] + m[13]) << i << " " << k;
        }
    }
}

// Noise nodes with a size but otherwise fresh: every bitmap is unbound and reads (0, 0, 0, 1),
// so neither slot tilts, and the frames are the Ward material's with unbound normal maps. At
// the default size 0 the points handed to the host are not numbers (0 times 1/0); a host that
// answers them with a number leaves the result the same.
TEST(NestedNoiseNormal, FreshGraphTiltsNothing) {
    for (float size : {1.0f, 0.0f}) {
        Variant v;
        configure(v);
        v.u_normal0MapEnable = true;
        v.u_normal1MapEnable = true;
        v._ward_normal0_map_Noise_size = size;
        v._ward_normal0_map_Noise_color1_Noise_size = size;
        v._ward_normal0_map_Noise_color2_Noise_size = size;
        vexa_quor_Mtl_Ward w;
        configure(w);
        w.u_normal0MapEnable = true;
        w.u_normal1MapEnable = true;
        for (int method : {kShade, kTransfer, kSample}) {
            const auto host = [](const Vec4f&) { return 0.4f; };
            const Outcome a = runMethod(v, method, true, host);
            const Outcome b = runMethod(w, method, true, host);
            EXPECT_TRUE(testhost::changedFields(a.state, b.state).empty()) << size << method;
            int requests = 0;
            for (const testhost::ApiCall& c : a.log) {
                if (c.op != "getNoise4") continue;
                ++requests;
                EXPECT_EQ(std::isnan(c.args[0]), size == 0.0f) << size << method;
                EXPECT_EQ(c.args[3], 0.0f);
            }
            EXPECT_EQ(requests, 6) << size << method;
        }
    }
}

}  // namespace
}  // namespace oxa

// vexa_quor_Mtl_Ward_33632204: the nested-noise graph on the diffuse colour, against the Ward
// material given a diffuse texture that holds the graph colour at each uv, through every
// image-fade mode; its gate, its reads and the noise types that take no sample.
#include <gtest/gtest.h>

#include <vector>

#include "variants/nested_noise/nested_fixture.h"

namespace oxa {
namespace {

using namespace nestedtest;
using varianttest::configure;

const std::vector<float> kPhases = {0.37f, 0.53f, 0.71f};

struct Look {
    int imageFade;
    bool transparency, metal;
};

template <class M>
void look(M& m, const Look& k, testhost::Texture2D& fadeMap) {
    configure(m);
    m.u_diffuseMapEnable = true;
    m.u_imageFadeEnable = k.imageFade;
    m.u_imageFade = 0.75f;
    m.u_imageFadeMap = fadeMap.sampler();
    m.u_imageFadeTransform = identity3();
    m.u_imageFadeColor = Vec3f{0.9f, 0.2f, 0.4f};
    m.u_transparency = k.transparency;
    m.u_isMetal = k.metal;
}

const Look kLooks[] = {{0, true, false}, {1, true, false},  {2, true, false}, {3, false, true},
                       {4, true, true},  {5, false, false}, {1, false, true}};

// The graph colour takes the place of the diffuse texel (rgb and alpha): the busy graph, one
// whose root and N1 pass color1 on (the graph is B11), and one whose root passes color2 on
// (the graph is N2 over B21 and B22).
TEST(NestedNoiseDiffuse, TheGraphIsTheDiffuseTexelInEveryImageFadeMode) {
    const Vec3f p = varianttest::variantState().texturePoint;
    const Graph busy = busyGraph();
    Graph color1 = busyGraph();
    color1.R.type = color1.N1.type = 0;
    color1.R.size = color1.N1.size = color1.N2.size = 1.0f;
    color1.R.thresholdLow = color1.N1.thresholdLow = 2.0f;
    color1.R.thresholdHigh = color1.N1.thresholdHigh = 3.0f;
    Graph color2 = busyGraph();
    color2.R.thresholdLow = -2.0f;
    color2.R.thresholdHigh = -1.0f;
    const Graph N2 = color2;
    const Texel texels[3] = {[busy, p](const Vec2f& s) { return graphColour(busy, s, p); },
                             color1.B11.texel,
                             [N2, p](const Vec2f& s) {
                                 return noiseColour(N2.N2, p, bitmapColour(N2.B21, s),
                                                    bitmapColour(N2.B22, s), hostNoise);
                             }};
    const Graph* graphs[3] = {&busy, &color1, &color2};
    // Graph noise requests per evaluation.
    const int perGraph[3] = {6, 4, 6};
    testhost::Texture2D fadeMap([](const Vec2f& s) { return Vec4f{s.x, 0.4f, 1 - s.y, 1}; });
    for (int which = 0; which < 3; ++which) {
        for (const Look& k : kLooks) {
            Variant v;
            GraphTextures leaves;
            setGraph(v, "diffuse_color", *graphs[which], leaves);
            look(v, k, fadeMap);
            // Not read: the diffuse map, its transform and amount.
            testhost::Texture2D unread = testhost::Texture2D::constant(Vec4f{0, 1, 0, 1});
            v.u_diffuseMap = unread.sampler();
            v.u_diffuseTransform[6] = 0.5f;
            v.u_diffuseAmount = 0.25f;
            testhost::Texture2D graph(texels[which]);
            vexa_quor_Mtl_Ward w;
            look(w, k, fadeMap);
            w.u_diffuseMap = graph.sampler();
            w.u_diffuseTransform = identity3();
            const std::vector<int> calls = expectSameAsWard(v, w, kPhases);
            EXPECT_TRUE(unread.reads.empty());
            // Lobe colours once per method, twice in a shade of a leaving ray; transmission
            // asks for them only with transparency.
            const int n = perGraph[which];
            const int t = k.transparency ? n : 0;
            EXPECT_EQ(calls, (std::vector<int>{n, t, n, n, 2 * n, t, n, n}))
                << which << " " << k.imageFade;
        }
    }
}

// The four bitmaps at the host's uv through their own matrices, color2 branch first; no
// transform of the Ward material moves them.
TEST(NestedNoiseDiffuse, BitmapsReadTheHostUvColor2BranchFirst) {
    BusyVariant busy("diffuse_color");
    auto& [g, v, leaves] = busy;
    v.u_diffuseMapEnable = true;
    v.u_diffuseTransform[6] = 7.0f;
    v.u_normal0Transform[6] = 3.0f;
    runMethod(v, kTransfer, true);
    EXPECT_EQ(*leaves.order, (std::vector<int>{22, 21, 12, 11}));
    const Vec2f s{0.25f, 0.75f};
    const BitmapNode* nodes[4] = {&g.B11, &g.B12, &g.B21, &g.B22};
    for (int i = 0; i < 4; ++i) {
        const Mat4f& m = nodes[i]->xform;
        ASSERT_EQ(leaves.leaf[i]->reads.size(), 1u) << i;
        EXPECT_EQ(leaves.leaf[i]->reads[0].x, s.x * m[0] + s.y * m[4] + m[8] + m[12]) << i;
        EXPECT_EQ(leaves.leaf[i]->reads[0].y, s.x * m[1] + s.y * m[5] + m[9] + m[13]) << i;
    }
}

// Fractal and turbulence with no levels and an unknown type take no noise sample: the values
// 0.5, 0 and 0 give, at thresholds 0, the weights 1, 0 and 0. A root of type 1 so passes
// color2 on, an N2 of type 3 (or -1) its color1: the graph is the bitmap B21, read without a
// single noise request, while N1 (type 2) still reads its bitmaps.
TEST(NestedNoiseDiffuse, NoiseTypesWithoutSamplesSelectAnInput) {
    for (int unknown : {3, -1}) {
        Graph g = busyGraph();
        g.R.type = 1;
        g.R.levels = 0.0f;
        g.N1.type = 2;
        g.N1.levels = 0.0f;
        g.N2.type = unknown;
        for (NoiseNode* n : {&g.R, &g.N1, &g.N2}) n->thresholdLow = n->thresholdHigh = 0.0f;
        g.B21.xform = varianttest::identity4();
        g.B21.amount = 1.0f;
        g.B21.gain = Vec3f{1, 1, 1};
        Variant v;
        GraphTextures leaves;
        setGraph(v, "diffuse_color", g, leaves);
        testhost::Texture2D fadeMap = testhost::Texture2D::constant(Vec4f{0, 0, 0, 1});
        look(v, Look{1, true, false}, fadeMap);
        testhost::Texture2D b21(g.B21.texel);
        vexa_quor_Mtl_Ward w;
        look(w, Look{1, true, false}, fadeMap);
        w.u_diffuseMap = b21.sampler();
        w.u_diffuseTransform = identity3();
        for (int n : expectSameAsWard(v, w, kPhases)) EXPECT_EQ(n, 0) << unknown;
        EXPECT_EQ(leaves.leaf[0]->reads.size(), leaves.leaf[2]->reads.size());
    }
}

// With the gate clear the graph is never evaluated; with transparency clear transmission never
// reaches it either.
TEST(NestedNoiseDiffuse, GatesKeepTheGraphAsleep) {
    BusyVariant busy("diffuse_color");
    auto& [g, v, leaves] = busy;
    v.u_transparency = false;
    v.u_diffuseMapEnable = true;
    for (bool entering : {true, false}) {
        const Outcome r = runMethod(v, kTransmission, entering);
        EXPECT_TRUE(r.log.empty());
    }
    EXPECT_TRUE(leaves.order->empty());
    v.u_transparency = true;
    v.u_diffuseMapEnable = false;
    for (int method = 0; method < 4; ++method) runMethod(v, method, false);
    EXPECT_TRUE(leaves.order->empty());
}

}  // namespace
}  // namespace oxa

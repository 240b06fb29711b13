// vexa_quor_Mtl_Ward_33632204: the host calls of shade with both graphs on, in order: the
// normal-map graph for each slot, then the diffuse graph before the light loop, and again
// before the translucency loop of a leaving ray; everything else is the Ward material's.
#include <gtest/gtest.h>

#include <vector>

#include "variants/nested_noise/nested_fixture.h"

namespace oxa {
namespace {

using namespace nestedtest;

// The busy graph with phases of its own, so its requests can be told from the normal map's.
Graph diffuseGraph() {
    Graph g = busyGraph();
    g.R.phase = 0.19f;
    g.N1.phase = 0.83f;
    g.N2.phase = 0.61f;
    g.N1.levels = 1.5f;
    return g;
}

std::vector<testhost::ApiCall> requestsOf(const Graph& g, const Vec3f& p) {
    std::vector<testhost::ApiCall> r;
    for (const NoiseNode* n : {&g.N2, &g.N1, &g.R})
        for (const Vec4f& q : noiseRequests(*n, p))
            r.push_back(testhost::ApiCall{"getNoise4", {q.x, q.y, q.z, q.w}});
    return r;
}

template <class M>
void both(M& m) {
    varianttest::configure(m);
    m.u_normal0MapEnable = true;
    m.u_normal1MapEnable = true;
    m.u_normal0Transform = identity3();
    m.u_normal1Transform = identity3();
    m.u_normal1Transform[6] = 0.5f;
    m.u_diffuseMapEnable = true;
    m.u_diffuseTransform = identity3();
}

TEST(NestedNoiseShade, HostCallsInOrder) {
    const Vec3f p = varianttest::variantState().texturePoint;
    const Graph normal = busyGraph();
    const Graph diffuse = diffuseGraph();
    Variant v;
    GraphTextures normalLeaves;
    GraphTextures diffuseLeaves;
    setGraph(v, "normal0_map", normal, normalLeaves);
    setGraph(v, "diffuse_color", diffuse, diffuseLeaves);
    both(v);
    testhost::Texture2D normalMap(
        [normal, p](const Vec2f& s) { return graphColour(normal, s, p); });
    testhost::Texture2D diffuseMap(
        [diffuse, p](const Vec2f& s) { return graphColour(diffuse, s, p); });
    vexa_quor_Mtl_Ward w;
    both(w);
    w.u_normal0Map = normalMap.sampler();
    w.u_normal1Map = normalMap.sampler();
    w.u_diffuseMap = diffuseMap.sampler();

    const std::vector<testhost::ApiCall> n = requestsOf(normal, p);
    const std::vector<testhost::ApiCall> d = requestsOf(diffuse, p);
    for (bool entering : {true, false}) {
        const Outcome a = runMethod(v, kShade, entering);
        const Outcome b = runMethod(w, kShade, entering);
        EXPECT_TRUE(testhost::changedFields(a.state, b.state).empty()) << entering;
        // Both slots' frames, then the lit side's lobe colours.
        std::vector<testhost::ApiCall> want = n;
        want.insert(want.end(), n.begin(), n.end());
        want.insert(want.end(), d.begin(), d.end());
        // A leaving ray: the translucent side's lobe colours, before its own light loop.
        std::size_t second = 0;
        for (std::size_t i = 1; i < b.log.size() && second == 0; ++i)
            if (b.log[i].op == "getLightSamples") second = i;
        for (std::size_t i = 0; i < b.log.size(); ++i) {
            if (second != 0 && i == second) want.insert(want.end(), d.begin(), d.end());
            want.push_back(b.log[i]);
        }
        EXPECT_EQ(b.log.front().op, "getLightSamples");
        EXPECT_EQ(second != 0, !entering);
        EXPECT_TRUE(test::sameCalls(a.log, want)) << entering;
    }
    // Two slots per shade, two shades; the diffuse graph three times.
    EXPECT_EQ(normalLeaves.order->size(), 4u * 4u);
    EXPECT_EQ(diffuseLeaves.order->size(), 3u * 4u);
}

}  // namespace
}  // namespace oxa

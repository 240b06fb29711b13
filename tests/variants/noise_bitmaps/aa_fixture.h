// Set-up of the vexa_quor_Mtl_Ward_aa598cb4 tests: runs of the four methods on a scripted host,
// the graphs' noise reads told apart by their phase, and leaf textures that log their reads.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"
#include "variants/variant_fixture.h"
#include "variants/vexa_quor_Mtl_Ward_aa598cb4.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace aatest {

using Variant = vexa_quor_Mtl_Ward_aa598cb4;
using Noise = std::function<float(const Vec4f&)>;
using varianttest::identity4;
using varianttest::kSample;
using varianttest::kShade;
using varianttest::kTransfer;
using varianttest::kTransmission;
using varianttest::leaf;

// The fourth noise coordinate of each graph, unlike any the Ward material asks for.
constexpr float kNormalPhase = 7.5f;
constexpr float kDiffusePhase = -3.25f;

inline Noise constantNoise(float n) {
    return [n](const Vec4f&) { return n; };
}

// The ShadeState u_normal0Transform and u_normal1Transform of every test: distinct slot
// coordinates from the hit's uv.
inline Mat3f slotTransform(float su, float sv, float ou, float ov) {
    Mat3f m;
    for (float& x : m.m) x = 0.0f;
    m[0] = su;
    m[4] = sv;
    m[6] = ou;
    m[7] = ov;
    m[8] = 1.0f;
    return m;
}

inline Mat3f identity3() { return slotTransform(1.0f, 1.0f, 0.0f, 0.0f); }

// The fixture's material settings plus the two slot transforms.
template <class M>
void configure(M& m) {
    varianttest::configure(m);
    m.u_normal0Transform = slotTransform(1.0f, 1.0f, 0.125f, -0.25f);
    m.u_normal1Transform = slotTransform(0.5f, 2.0f, 0.375f, 0.0625f);
}

struct MethodResult {
    std::vector<testhost::ApiCall> log;
    ShadeState state;
};

template <class M>
MethodResult run(const M& m, int method, const ShadeState& request, const Noise& noise) {
    const test::MethodRun r = test::runWardMethod(m, method, request, noise);
    return MethodResult{r.log, r.state};
}

template <class M>
MethodResult run(const M& m, int method, bool entering, const Noise& noise) {
    return run(m, method, varianttest::variantState(entering), noise);
}

inline bool isGraphNoise(const testhost::ApiCall& c, float phase) {
    return c.op == "getNoise4" && c.args.size() == 4 && c.args[3] == phase;
}

inline int graphCalls(const std::vector<testhost::ApiCall>& log, float phase) {
    int n = 0;
    for (const testhost::ApiCall& c : log) n += isGraphNoise(c, phase) ? 1 : 0;
    return n;
}

// Graph noise reads of one method run: normal graph, diffuse graph.
struct GraphCalls {
    int normal, diffuse;
    bool operator==(const GraphCalls& o) const {
        return normal == o.normal && diffuse == o.diffuse;
    }
};

inline std::ostream& operator<<(std::ostream& os, const GraphCalls& g) {
    return os << "{" << g.normal << ", " << g.diffuse << "}";
}

// Every method on entering and leaving hits: `a` writes what `b` writes and makes the same host
// calls with the same arguments once its graphs' noise reads are taken out. Returns the graph
// reads of `a` per method, entering first.
template <class A, class B>
std::vector<GraphCalls> expectSameResults(const A& a, const B& b, const Noise& noise) {
    test::Comparison c;
    c.request = [](bool entering) { return varianttest::variantState(entering); };
    c.noise = noise;
    c.isGraphCall = [](const testhost::ApiCall& call) {
        return isGraphNoise(call, kNormalPhase) || isGraphNoise(call, kDiffusePhase);
    };
    std::vector<GraphCalls> calls;
    for (const test::MethodRun& r : test::expectSameAsWard(a, b, c))
        calls.push_back(
            GraphCalls{graphCalls(r.log, kNormalPhase), graphCalls(r.log, kDiffusePhase)});
    return calls;
}

// Graph reads per method (shade, transmission, transfer, sample; entering, then leaving) of a
// material configured as above, with `n` normal slots on and the diffuse graph on or off.
inline std::vector<GraphCalls> expectedCalls(int n, bool diffuse) {
    const int d = diffuse ? 1 : 0;
    return {{n, d}, {0, d}, {n, d}, {n, d}, {n, 2 * d}, {0, d}, {n, d}, {n, d}};
}

// Leaf textures that append their tag to a shared log on every read.
struct ReadLog {
    std::shared_ptr<std::vector<std::string>> order = std::make_shared<std::vector<std::string>>();
    std::unique_ptr<testhost::Texture2D> texture(const std::string& tag,
                                                 std::function<Vec4f(const Vec2f&)> f) {
        auto o = order;
        return std::make_unique<testhost::Texture2D>([o, tag, f](const Vec2f& s) {
            o->push_back(tag);
            return f(s);
        });
    }
};

// A bitmap node of `m` on `prefix` set to pass its texel through: identity matrix, amount 1,
// gain (1, 1, 1).
#define AA_PASS_THROUGH(m, prefix, tex) \
    OXA_TEST_SET_PLACED_BITMAP(m, prefix, (tex).sampler(), 1.0f, (::oxa::Vec3f{1, 1, 1}))

// The Noise node of `m` on `prefix` at one sample of the point itself, with the given
// thresholds and the graph's phase.
#define AA_PLAIN_NOISE(m, prefix, low, high, phase)      \
    do {                                                 \
        (m).prefix##_xform = ::oxa::aatest::identity4(); \
        (m).prefix##_size = 1.0f;                        \
        (m).prefix##_type = 0;                           \
        (m).prefix##_thresholdLow = (low);               \
        (m).prefix##_thresholdHigh = (high);             \
        (m).prefix##_phase = (phase);                    \
    } while (0)

// A graph of `m` on `input` (_ward_normal0_map or _ward_diffuse_color): one-sample noise over
// two pass-through leaves.
#define AA_NOISE_OVER_BITMAPS(m, input, low, high, phase, leaf1, leaf2) \
    do {                                                                \
        AA_PLAIN_NOISE(m, input##_Noise, low, high, phase);             \
        AA_PASS_THROUGH(m, input##_Noise_color1_UnifiedBitmap, leaf1);  \
        AA_PASS_THROUGH(m, input##_Noise_color2_UnifiedBitmap, leaf2);  \
    } while (0)

// A graph of `m` on `input` whose thresholds lie outside the node's range, so that leaf slot
// `slot` (1 or 2) passes `open` through unchanged; the other slot reads `shut`.
#define AA_OPEN_LEAF(m, input, phase, slot, open, shut)                                  \
    do {                                                                                 \
        const bool one_ = (slot) == 1;                                                   \
        AA_NOISE_OVER_BITMAPS(m, input, one_ ? 2.0f : -2.0f, one_ ? 3.0f : -1.0f, phase, \
                              one_ ? (open) : (shut), one_ ? (shut) : (open));           \
    } while (0)

// Both graphs of `m` so, each blending between `low` and `high`, with every map flag set.
inline void bothGraphs(Variant& m, float low, float high, testhost::Texture2D& n1,
                       testhost::Texture2D& n2, testhost::Texture2D& d1, testhost::Texture2D& d2) {
    m.u_normal0MapEnable = true;
    m.u_normal1MapEnable = true;
    m.u_diffuseMapEnable = true;
    AA_NOISE_OVER_BITMAPS(m, _ward_normal0_map, low, high, kNormalPhase, n1, n2);
    AA_NOISE_OVER_BITMAPS(m, _ward_diffuse_color, low, high, kDiffusePhase, d1, d2);
}

// The one-sample noise value of the node and its weight under hard thresholds.
inline float plainValue(float n) { return ((2.0f * n - 1.0f) + 1.0f) * 0.5f; }

inline float weight(float v, float low, float high) {
    if (v < low) return 0.0f;
    if (v > high) return 1.0f;
    if (low - high == 0.0f) return v;
    return (v - low) / (high - low);
}

}  // namespace aatest
}  // namespace oxa

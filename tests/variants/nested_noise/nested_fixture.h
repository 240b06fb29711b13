// Shared set-up of the nested-noise variant tests: a graph described node by node, written into
// a variant through its registered names, the graph colour worked out here from the node
// definitions, and runs of the four methods on a scripted host whose noise depends on the point.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/shader_fixture.h"
#include "support/ward_comparison.h"
#include "testhost/RecordingManager.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"
#include "variants/variant_fixture.h"
#include "variants/vexa_quor_Mtl_Ward_33632204.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace nestedtest {

using Variant = vexa_quor_Mtl_Ward_33632204;
using Texel = std::function<Vec4f(const Vec2f&)>;

// Host noise in [0.2, 0.8], different for every coordinate and phase.
inline float hostNoise(const Vec4f& p) {
    return 0.5f + 0.3f * std::sin(1.7f * p.x + 2.3f * p.y - 0.9f * p.z + 3.1f * p.w);
}

inline Mat3f identity3() {
    Mat3f m;
    for (float& x : m.m) x = 0.0f;
    m[0] = m[4] = m[8] = 1.0f;
    return m;
}

struct NoiseNode {
    Mat4f xform;
    int type;
    float size, thresholdLow, thresholdHigh, levels, phase;
};

struct BitmapNode {
    Mat4f xform;
    Texel texel;  // empty: unbound
    float amount;
    Vec3f gain;
};

// R, N1 (R's color1), N2 (R's color2), and the bitmaps B11, B12 (N1's) and B21, B22 (N2's).
struct Graph {
    NoiseNode R, N1, N2;
    BitmapNode B11, B12, B21, B22;
};

// A graph that reaches every kind of noise value: a regular root, a fractal N1 with a
// fractional level count and a turbulent N2, each node with a matrix, size, thresholds and
// phase of its own, and four bitmaps varying over uv, with negative red or green.
inline Graph busyGraph() {
    Graph g;
    g.R = NoiseNode{varianttest::identity4(), 0, 2.0f, 0.3f, 0.7f, 0.0f, 0.37f};
    g.R.xform[12] = 0.25f;
    g.R.xform[1] = 0.5f;
    g.N1 = NoiseNode{varianttest::identity4(), 1, 0.5f, 0.2f, 0.9f, 2.5f, 0.53f};
    g.N1.xform[0] = 1.5f;
    g.N1.xform[14] = -0.75f;
    g.N2 = NoiseNode{varianttest::identity4(), 2, 1.5f, 0.1f, 0.6f, 2.0f, 0.71f};
    g.N2.xform[9] = 0.3f;
    g.N2.xform[7] = 9.0f;  // fourth column: no effect
    const auto ramp = [](float r0, float ru, float g0, float gv, float a) {
        return [=](const Vec2f& s) { return Vec4f{r0 + ru * s.x, g0 + gv * s.y, 0.6f, a}; };
    };
    g.B11 = BitmapNode{varianttest::identity4(), ramp(0.2f, 0.5f, -0.3f, 0.4f, 0.9f), 1.0f,
                       Vec3f{1.0f, 1.0f, 1.0f}};
    g.B12 = BitmapNode{varianttest::identity4(), ramp(-0.4f, 0.3f, 0.1f, 0.2f, 0.5f), 0.8f,
                       Vec3f{1.5f, 0.5f, 2.0f}};
    g.B12.xform[8] = 0.125f;
    g.B12.xform[13] = -0.5f;
    g.B21 = BitmapNode{varianttest::identity4(), ramp(0.6f, -0.2f, 0.5f, 0.1f, 0.3f), 1.25f,
                       Vec3f{0.5f, 1.0f, 1.0f}};
    g.B21.xform[4] = 0.25f;
    g.B21.xform[1] = -0.5f;
    g.B22 = BitmapNode{varianttest::identity4(), ramp(-0.1f, 0.4f, -0.2f, -0.3f, 0.7f), 0.5f,
                       Vec3f{2.0f, -1.0f, 1.0f}};
    g.B22.xform[0] = 2.0f;
    g.B22.xform[5] = 0.5f;
    g.B22.xform[12] = 0.1f;
    return g;
}

// ---- The graph colour from the node definitions ------------------------------------------

inline Vec4f bitmapColour(const BitmapNode& b, const Vec2f& s) {
    const Mat4f& m = b.xform;
    const Vec2f q{s.x * m[0] + s.y * m[4] + m[8] + m[12], s.x * m[1] + s.y * m[5] + m[9] + m[13]};
    const Vec4f t = b.texel ? b.texel(q) : Vec4f{0.0f, 0.0f, 0.0f, 1.0f};
    return Vec4f{b.amount * t.x * b.gain.x, b.amount * t.y * b.gain.y, b.amount * t.z * b.gain.z,
                 t.w};
}

// The transformed, scaled point of a Noise node.
inline Vec3f noisePoint(const NoiseNode& n, const Vec3f& p) {
    const Mat4f& m = n.xform;
    const float k = 1.0f / n.size;
    return Vec3f{k * (p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12]),
                 k * (p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13]),
                 k * (p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14])};
}

// The noise requests of a node, in order.
inline std::vector<Vec4f> noiseRequests(const NoiseNode& n, const Vec3f& p) {
    const Vec3f Q = noisePoint(n, p);
    std::vector<Vec4f> r;
    if (n.type == 0) {
        r.push_back(Vec4f{Q.x, Q.y, Q.z, n.phase});
    } else if (n.type == 1 || n.type == 2) {
        float f = 1.0f;
        float L = n.levels;
        for (; L >= 1.0f; L = L - 1.0f, f = f + f)
            r.push_back(Vec4f{Q.x * f, Q.y * f, Q.z * f, n.phase});
        if (L > 0.0f) r.push_back(Vec4f{Q.x * f, Q.y * f, Q.z * f, n.phase});
    }
    return r;
}

inline float noiseValue(const NoiseNode& n, const Vec3f& p,
                        const std::function<float(const Vec4f&)>& host) {
    const std::vector<Vec4f> r = noiseRequests(n, p);
    if (n.type == 0) return ((2.0f * host(r[0]) - 1.0f) + 1.0f) * 0.5f;
    if (n.type != 1 && n.type != 2) return 0.0f;
    float sum = 0.0f;
    float f = 1.0f;
    for (const Vec4f& q : r) {
        const float d = (2.0f * host(q) - 1.0f) / f;
        sum = sum + (n.type == 2 ? std::fabs(d) : d);
        f = f + f;
    }
    return n.type == 1 ? (sum + 1.0f) * 0.5f : sum;
}

inline float noiseWeight(const NoiseNode& n, float v) {
    if (v < n.thresholdLow) return 0.0f;
    if (v > n.thresholdHigh) return 1.0f;
    if (n.thresholdLow - n.thresholdHigh == 0.0f) return v;
    return (v - n.thresholdLow) / (n.thresholdHigh - n.thresholdLow);
}

inline Vec4f noiseColour(const NoiseNode& n, const Vec3f& p, const Vec4f& c1, const Vec4f& c2,
                         const std::function<float(const Vec4f&)>& host) {
    return varianttest::mix(c1, c2, noiseWeight(n, noiseValue(n, p, host)));
}

// G(s, p).
inline Vec4f graphColour(const Graph& g, const Vec2f& s, const Vec3f& p,
                         const std::function<float(const Vec4f&)>& host = hostNoise) {
    const Vec4f n1 = noiseColour(g.N1, p, bitmapColour(g.B11, s), bitmapColour(g.B12, s), host);
    const Vec4f n2 = noiseColour(g.N2, p, bitmapColour(g.B21, s), bitmapColour(g.B22, s), host);
    return noiseColour(g.R, p, n1, n2, host);
}

// ---- The graph in a variant ---------------------------------------------------------------

// The graph's textures, each logging its reads; kept alive while the variant is used.
struct GraphTextures {
    // B11, B12, B21, B22; null where unbound.
    std::unique_ptr<testhost::Texture2D> leaf[4];
    // Leaf indices (11, 12, 21, 22) in the order they were read.
    std::shared_ptr<std::vector<int>> order = std::make_shared<std::vector<int>>();
};

// Writes `g` into the graph on `input` ("normal0_map" or "diffuse_color") through the
// registered names. Every isCube is set and every texture id is odd: neither is read.
inline void setGraph(Variant& v, const std::string& input, const Graph& g, GraphTextures& t) {
    testhost::RecordingManager r;
    v.registerShader(&r);
    using testhost::ParamKind;
    const std::string root = "_ward_" + input + "_Noise_";
    const auto noise = [&](const std::string& prefix, const NoiseNode& n) {
        r.field<Mat4f>(prefix + "xform", ParamKind::Mat4f) = n.xform;
        r.field<int>(prefix + "type", ParamKind::Int) = n.type;
        r.field<float>(prefix + "size", ParamKind::Float) = n.size;
        r.field<float>(prefix + "thresholdLow", ParamKind::Float) = n.thresholdLow;
        r.field<float>(prefix + "thresholdHigh", ParamKind::Float) = n.thresholdHigh;
        r.field<float>(prefix + "levels", ParamKind::Float) = n.levels;
        r.field<float>(prefix + "phase", ParamKind::Float) = n.phase;
    };
    noise(root, g.R);
    noise(root + "color1_Noise_", g.N1);
    noise(root + "color2_Noise_", g.N2);
    const BitmapNode* leaves[4] = {&g.B11, &g.B12, &g.B21, &g.B22};
    const char* names[4] = {"color1_Noise_color1", "color1_Noise_color2", "color2_Noise_color1",
                            "color2_Noise_color2"};
    const int ids[4] = {11, 12, 21, 22};
    for (int i = 0; i < 4; ++i) {
        const BitmapNode& b = *leaves[i];
        const std::string prefix = root + names[i] + "_UnifiedBitmap_";
        r.field<Mat4f>(prefix + "xform", ParamKind::Mat4f) = b.xform;
        r.field<float>(prefix + "amount", ParamKind::Float) = b.amount;
        r.field<bool>(prefix + "isCube", ParamKind::Bool) = true;
        r.field<Vec3f>(prefix + "gain", ParamKind::Vec3f) = b.gain;
        TextureSampler2D& s = r.field<TextureSampler2D>(prefix + "texture", ParamKind::Sampler2D);
        if (b.texel) {
            const Texel f = b.texel;
            const int id = ids[i];
            t.leaf[i] = std::make_unique<testhost::Texture2D>([f, id, o = t.order](const Vec2f& q) {
                o->push_back(id);
                return f(q);
            });
            s = t.leaf[i]->sampler(2 * id + 1);
        } else {
            s = TextureSampler2D{nullptr, 2 * ids[i] + 1, 0};
        }
    }
}

// The busy graph written into the graph on `input` of a variant with the settings of
// varianttest::configure(), its leaves logging their reads.
struct BusyVariant {
    explicit BusyVariant(const std::string& input) {
        setGraph(v, input, g, leaves);
        varianttest::configure(v);
    }
    const Graph g = busyGraph();
    Variant v;
    GraphTextures leaves;
};

// ---- Runs ----------------------------------------------------------------------------------

enum Method { kShade, kTransmission, kTransfer, kSample };
constexpr const char* kMethodNames[] = {"shade", "transmission", "transfer", "sample"};

struct Outcome {
    std::vector<testhost::ApiCall> log;
    ShadeState state;
};

// The request of varianttest::variantState with normal-map and diffuse transforms that move
// the coordinate, lit by one light, one method on a host answering noise with `noise`.
template <class M>
Outcome runMethod(const M& m, int method, bool entering,
                  const std::function<float(const Vec4f&)>& noise = hostNoise) {
    const test::MethodRun r =
        test::runWardMethod(m, method, varianttest::variantState(entering), noise);
    return Outcome{r.log, r.state};
}

// Every method on entering and leaving hits gives the variant the Ward material's record,
// bit for bit, and the Ward material's host calls with their arguments once the graph's noise
// requests (of the given phases) are taken out. Returns the number of those requests per
// method, entering first.
template <class A, class B>
std::vector<int> expectSameAsWard(const A& variant, const B& ward,
                                  const std::vector<float>& graphPhases) {
    test::Comparison c;
    c.request = [](bool entering) { return varianttest::variantState(entering); };
    c.noise = hostNoise;
    c.isGraphCall = [graphPhases](const testhost::ApiCall& call) {
        if (call.op != "getNoise4") return false;
        for (float w : graphPhases)
            if (call.args[3] == w) return true;
        return false;
    };
    std::vector<int> graphCalls;
    for (const test::MethodRun& r : test::expectSameAsWard(variant, ward, c)) {
        int n = 0;
        for (const testhost::ApiCall& call : r.log) n += c.isGraphCall(call) ? 1 : 0;
        graphCalls.push_back(n);
    }
    return graphCalls;
}

}  // namespace nestedtest
}  // namespace oxa

// Shared set-up of the Ward-variant tests: a request, material settings that reach every branch
// of the lobe colours, runs of all four methods on the comparison host of the test kit, and the
// comparison of a variant with the Ward material given a texture that holds the graph colour.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/request_fixture.h"
#include "support/ward_comparison.h"
#include "testhost/RecordingManager.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace varianttest {

using test::unit;

inline Mat4f zero4() {
    Mat4f m;
    for (float& x : m.m) x = 0.0f;
    return m;
}

inline Mat4f identity4() {
    Mat4f m = zero4();
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

// makeState's hit with tangent (1, 0, 0), bitangent (0, 1, 0), uv (0.25, 0.75), a texture point
// off the axes and oblique rays.
inline ShadeState variantState(bool entering = true) {
    ShadeState s = test::physicalState();
    s.texturePoint = Vec3f{0.4f, -1.3f, 2.2f};
    s.entering = entering;
    s.rayDir = unit(0.3f, 0.1f, -1);
    s.scatterDir = unit(-0.2f, 0.1f, 1);
    return s;
}

// Settings that exercise the lit side, the highlight, transparency, translucency and the
// image fade by alpha.
template <class M>
void configure(M& m) {
    m.u_diffuseColor = Vec3f{0.3f, 0.5f, 0.2f};
    m.u_brdf00Reflectivity = 0.4f;
    m.u_brdf90Reflectivity = 0.4f;
    m.u_roughValue = 0.25f;
    m.u_anisotropyValue = 0.6f;
    m.u_transparency = true;
    m.u_transparencyValue = 0.3f;
    m.u_translucencyValue = 0.5f;
    m.u_imageFadeEnable = 1;
    m.u_imageFade = 0.5f;
    m.u_normal0Amount = 0.4f;
    m.u_normal1Amount = 0.2f;
}

// Smooth, anisotropic lobes with a flat reflectivity.
template <class M>
void flatLobes(M& m) {
    m.u_brdf00Reflectivity = 0.5f;
    m.u_brdf90Reflectivity = 0.5f;
    m.u_roughValue = 0.3f;
    m.u_anisotropyValue = 0.5f;
}

// The flat lobes over a plain diffuse colour: the settings the comparisons of sample with
// transfer start from.
template <class M>
void sampleLobes(M& m) {
    m.u_diffuseColor = Vec3f{0.3f, 0.5f, 0.2f};
    flatLobes(m);
}

// Both normal slots on with small amounts, so that most sampled directions stay above a frame
// tilted by a normal graph.
template <class M>
void gentleTilt(M& m) {
    m.u_normal0MapEnable = true;
    m.u_normal1MapEnable = true;
    m.u_normal0Amount = 0.1f;
    m.u_normal1Amount = 0.05f;
}

// The bitmap node of `obj` on `prefix` (a graph input's field prefix) reading `sampler`, its
// texel scaled by `amount` and `gain`; the node's matrix is left as it is.
#define OXA_TEST_SET_BITMAP(obj, prefix, sampler, amount, gain) \
    do {                                                        \
        (obj).prefix##_texture = (sampler);                     \
        (obj).prefix##_amount = (amount);                       \
        (obj).prefix##_gain = (gain);                           \
    } while (false)

// The same through the identity matrix.
#define OXA_TEST_SET_PLACED_BITMAP(obj, prefix, sampler, amount, gain) \
    do {                                                               \
        (obj).prefix##_xform = ::oxa::varianttest::identity4();        \
        OXA_TEST_SET_BITMAP(obj, prefix, sampler, amount, gain);       \
    } while (false)

// The Noise node of `obj` on `prefix` at size 1 through the identity matrix, its high threshold
// at 1.
#define OXA_TEST_UNIT_NOISE(obj, prefix)                        \
    do {                                                        \
        (obj).prefix##_xform = ::oxa::varianttest::identity4(); \
        (obj).prefix##_size = 1.0f;                             \
        (obj).prefix##_thresholdHigh = 1.0f;                    \
    } while (false)

// The Noise node of `obj` on `prefix` through the identity matrix at size `size`, its thresholds
// at `low` and `high`.
#define OXA_TEST_PLACED_NOISE(obj, prefix, size, low, high)     \
    do {                                                        \
        (obj).prefix##_xform = ::oxa::varianttest::identity4(); \
        (obj).prefix##_size = (size);                           \
        (obj).prefix##_thresholdLow = (low);                    \
        (obj).prefix##_thresholdHigh = (high);                  \
    } while (false)

// A bitmap node's colour: (amount texel) gain in rgb, the texel's alpha.
inline Vec4f leaf(const Vec4f& t, float amount, const Vec3f& gain) {
    return Vec4f{(amount * t.x) * gain.x, (amount * t.y) * gain.y, (amount * t.z) * gain.z, t.w};
}

inline void ignoreDraw(testhost::ScriptedShaderAPI&, const ShadeState&, const ShadeState&) {}

// transfer of the direction sample draws gives sample's value (to 1e-4 of its size) and cosine:
// over 400 draws for `request` on `api`, at least 200 of them valid. `onEach(api, s, t)` sees
// each valid draw s with its transfer t.
template <class M, class OnEach = decltype(&ignoreDraw)>
void expectTransferAgrees(const M& m, testhost::ScriptedShaderAPI& api, const ShadeState& request,
                          OnEach onEach = &ignoreDraw) {
    int compared = 0;
    for (int i = 0; i < 400; ++i) {
        ShadeState s = request;
        m.sample(&api, s);
        if (s.scatterType == SCATTER_INVALID) continue;
        ShadeState t = s;
        m.transfer(&api, t);
        const float tol = 1e-4f * std::max(1.0f, s.scatterBsdf.x);
        EXPECT_NEAR(s.scatterBsdf.x, t.scatterBsdf.x, tol) << i;
        EXPECT_NEAR(s.scatterBsdf.y, t.scatterBsdf.y, tol) << i;
        EXPECT_NEAR(s.scatterBsdf.z, t.scatterBsdf.z, tol) << i;
        EXPECT_EQ(s.scatterCos, t.scatterCos) << i;
        ++compared;
        onEach(api, s, t);
    }
    EXPECT_GT(compared, 200);
}

// The same for a ray off the axes, the host answering noise by position.
template <class M, class OnEach = decltype(&ignoreDraw)>
void expectTransferAgreesOffAxis(const M& m, OnEach onEach = &ignoreDraw) {
    testhost::ScriptedShaderAPI api;
    api.noise = [](const Vec4f& p) { return 0.5f + 0.05f * p.x; };
    ShadeState request = variantState();
    request.rayDir = unit(0.3f, 0.2f, -1);
    expectTransferAgrees(m, api, request, onEach);
}

using test::kSample;
using test::kShade;
using test::kTransfer;
using test::kTransmission;
constexpr const char* const* kMethodNames = test::kWardMethodNames;

struct MethodRun {
    std::vector<std::string> ops;
    std::vector<testhost::ApiCall> log;
    ShadeState state;
};

// One method on one request, the host answering noise with `noise`.
template <class M>
MethodRun runMethod(const M& m, int method, bool entering, float noise) {
    const test::MethodRun r = test::runWardMethod(m, method, variantState(entering),
                                                  [noise](const Vec4f&) { return noise; });
    return MethodRun{r.ops(), r.log, r.state};
}

inline int countOf(const std::vector<std::string>& ops, const std::string& op) {
    int n = 0;
    for (const std::string& o : ops) n += o == op ? 1 : 0;
    return n;
}

// Every method on entering and leaving hits gives the same record in both, and the same host
// calls with their arguments apart from the graph's noise reads. Returns the graph's getNoise4
// count per method of `a`, entering first.
template <class A, class B>
std::vector<int> expectSameResults(const A& a, const B& b, float noise = 0.5f) {
    test::Comparison c;
    c.request = [](bool entering) { return variantState(entering); };
    c.noise = [noise](const Vec4f&) { return noise; };
    c.isGraphCall = [](const testhost::ApiCall& call) { return call.op == "getNoise4"; };
    std::vector<int> noiseCalls;
    for (const test::MethodRun& r : test::expectSameAsWard(a, b, c))
        noiseCalls.push_back(countOf(r.ops(), "getNoise4"));
    return noiseCalls;
}

// With the diffuse gate of `v` cleared, every method of `v` is the Ward material with the
// settings of configure(), the host answering noise `noise`, and the graph asks for no noise.
template <class V>
void expectDiffuseGateClearIsTheWard(V& v, float noise) {
    v.u_diffuseMapEnable = false;
    vexa_quor_Mtl_Ward w;
    configure(w);
    for (int n : expectSameResults(v, w, noise)) EXPECT_EQ(n, 0);
}

// (1 - t) a + t b on all four components.
inline Vec4f mix(const Vec4f& a, const Vec4f& b, float t) {
    const float k = 1.0f - t;
    return Vec4f{k * a.x + t * b.x, k * a.y + t * b.y, k * a.z + t * b.z, k * a.w + t * b.w};
}

// The Ward material with the settings of configure() and a constant diffuse texture of colour
// c: what a diffuse graph giving c must match.
struct WardWithDiffuseTexture {
    explicit WardWithDiffuseTexture(const Vec4f& c) : texture(testhost::Texture2D::constant(c)) {
        configure(ward);
        ward.u_diffuseMapEnable = true;
        ward.u_diffuseMap = texture.sampler();
    }
    testhost::Texture2D texture;
    vexa_quor_Mtl_Ward ward;
};

}  // namespace varianttest
}  // namespace oxa

// Helpers of the tests that pin the order of float operations: bit-for-bit comparison with
// readable failures, a fixed-seed source of candidate inputs for the small searches that find an
// input at which the plausible groupings of an expression round differently, the few steps in
// float that the expected values of many classes are built from, and a host that answers the
// noise calls from a list.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/types.h"
#include "support/request_fixture.h"
#include "testhost/FloatBits.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace test {

// The host stand-in that answers the order tests' shades.
using testhost::LightSpec;
using testhost::ScriptedShaderAPI;

using testhost::bitsOf;

// Same bits: -0 differs from +0, and a not-a-number equals one with the same payload.
bool sameBits(float a, float b);
bool sameBits(const Vec2f& a, const Vec2f& b);
bool sameBits(const Vec3f& a, const Vec3f& b);
bool sameBits(const Vec4f& a, const Vec4f& b);

// For EXPECT_PRED_FORMAT2: prints both values with their bits when they differ.
::testing::AssertionResult SameBits(const char* got, const char* want, float a, float b);
::testing::AssertionResult SameBits(const char* got, const char* want, const Vec2f& a,
                                    const Vec2f& b);
::testing::AssertionResult SameBits(const char* got, const char* want, const Vec3f& a,
                                    const Vec3f& b);
::testing::AssertionResult SameBits(const char* got, const char* want, const Vec4f& a,
                                    const Vec4f& b);

// Deterministic candidates: the same sequence on every compiler and platform.
class Rng {
public:
    explicit Rng(std::uint64_t seed = 0x5DEECE66Dull) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [lo, hi), rounded to float.
    float uniform(float lo, float hi);
    Vec3f vec3(float lo, float hi) {
        return Vec3f{uniform(lo, hi), uniform(lo, hi), uniform(lo, hi)};
    }
    // A unit vector (in double, rounded to float) with z in [zlo, zhi].
    Vec3f direction(float zlo, float zhi);
    // A ray direction arriving against a view drawn as direction(zlo, zhi): its negative.
    Vec3f incoming(float zlo, float zhi) {
        const Vec3f v = direction(zlo, zhi);
        return Vec3f{-v.x, -v.y, -v.z};
    }
    // A matrix with each entry in [lo, hi), drawn in storage order.
    template <class Matrix>
    Matrix matrix(float lo, float hi) {
        Matrix m;
        for (float& e : m.m) e = uniform(lo, hi);
        return m;
    }
    // A colour as a trace answers it: three components in [lo, hi), alpha 1.
    Vec4f colour(float lo, float hi) {
        const Vec3f c = vec3(lo, hi);
        return Vec4f{c.x, c.y, c.z, 1.0f};
    }

private:
    std::uint64_t state_;
};

// The first candidate `make(rng)` for which `accept` holds, or nothing after `tries` attempts.
template <class Make, class Accept>
auto searchInput(Make make, Accept accept, int tries = 200000, std::uint64_t seed = 1)
    -> std::optional<decltype(make(std::declval<Rng&>()))> {
    Rng rng(seed);
    for (int i = 0; i < tries; ++i) {
        auto c = make(rng);
        if (accept(c)) return c;
    }
    return std::nullopt;
}

// A few candidates that together meet every one of `conditions` (numbered from 0): candidates
// are drawn in turn and one is kept when it meets a condition no kept candidate meets yet.
// `meets(candidate, i)` says whether the candidate meets condition i. Empty when some condition
// is still unmet after `tries` draws.
template <class Make, class Meets>
auto coverInputs(int conditions, Make make, Meets meets, int tries = 200000, std::uint64_t seed = 1)
    -> std::vector<decltype(make(std::declval<Rng&>()))> {
    using Case = decltype(make(std::declval<Rng&>()));
    std::vector<Case> kept;
    std::vector<bool> met(static_cast<std::size_t>(conditions), false);
    int left = conditions;
    Rng rng(seed);
    for (int t = 0; t < tries && left > 0; ++t) {
        Case c = make(rng);
        bool useful = false;
        for (int i = 0; i < conditions; ++i) {
            if (met[static_cast<std::size_t>(i)] || !meets(c, i)) continue;
            met[static_cast<std::size_t>(i)] = true;
            --left;
            useful = true;
        }
        if (useful) kept.push_back(c);
    }
    if (left > 0) kept.clear();
    return kept;
}

// The steps in float, each in the one order the shaders take it.
float dot3(const Vec3f& a, const Vec3f& b);  // (a.x·b.x + a.y·b.y) + a.z·b.z
Vec3f unit3(const Vec3f& v);                 // v·(1/|v|), v itself when it has no length
float clamp01(float x);                      // into [0, 1], a not-a-number kept
float clampUnit(float x);                    // into [0, 1], a not-a-number to 0
float clampSigned1(float x);                 // into [-1, 1]
float smooth(float t);                       // (t·t)·(t·(-2) + 3)
// The light-loop ramp of a cosine: 0 to 0.05, the smooth step over the next 0.2, then 1.
float ramp(float c);

// The host answers the noise calls with `values` in turn, starting again after the last.
void answerInTurn(testhost::ScriptedShaderAPI& api, const std::vector<float>& values);
// The same, repeating the last value once the list is used up.
void answerInTurnThenLast(testhost::ScriptedShaderAPI& api, const std::vector<float>& values);

// The host's answers to a shade under one light: the light sample, the ambient light, the
// indirect light and the occlusion.
void answerLight(testhost::ScriptedShaderAPI& api, const testhost::LightSpec& light,
                 const Vec3f& ambient, const Vec3f& indirect, const Vec3f& occlusion);

// What `m` shades at the physical request state with `api`'s answers, for a ray along `rayDir`
// (the state's own when left out).
template <class Material>
Vec4f shadeOf(const Material& m, testhost::ScriptedShaderAPI& api) {
    ShadeState s = physicalState();
    m.shade(&api, s);
    return s.shadeResult;
}
template <class Material>
Vec4f shadeOf(const Material& m, testhost::ScriptedShaderAPI& api, const Vec3f& rayDir) {
    ShadeState s = physicalState();
    s.rayDir = rayDir;
    m.shade(&api, s);
    return s.shadeResult;
}

// The frame of the tangent T, the bitangent B and the normal N.
inline Frame frameOf(const Vec3f& T, const Vec3f& B, const Vec3f& N) {
    Frame f;
    f.count = 3;
    f[0] = T;
    f[1] = B;
    f[2] = N;
    return f;
}

// A colour with alpha 1, as shade writes it.
inline Vec4f opaque(const Vec3f& c) { return Vec4f{c.x, c.y, c.z, 1.0f}; }

// Component i (0 to 2, or 3) of a vector, to read (a number is its own only component) or, of a
// three-vector, to write.
inline float component(float v, int) { return v; }
inline float component(const Vec3f& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
inline float& component(Vec3f& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
inline float component(const Vec4f& v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : (i == 2 ? v.z : v.w));
}

// A few candidates that tell the stated grouping from each of `groupings` on each of the first
// `Width` components of `as(candidate, grouping)`: coverInputs over Width·N conditions, condition
// i being that component i % Width differs between Stated and groupings[i / Width].
template <int Width, class Grouping, std::size_t N, class Make, class As>
auto coverSplits(const Grouping (&groupings)[N], Make make, As as, int tries = 200000)
    -> std::vector<decltype(make(std::declval<Rng&>()))> {
    return coverInputs(
        Width * static_cast<int>(N), make,
        [&](const auto& c, int i) {
            return !sameBits(component(as(c, Grouping::Stated), i % Width),
                             component(as(c, groupings[i / Width]), i % Width));
        },
        tries);
}

}  // namespace test
}  // namespace oxa

#define EXPECT_SAME_BITS(got, want) EXPECT_PRED_FORMAT2(::oxa::test::SameBits, got, want)
#define ASSERT_SAME_BITS(got, want) ASSERT_PRED_FORMAT2(::oxa::test::SameBits, got, want)

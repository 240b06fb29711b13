/*
 * Supplies the bit comparisons, float steps, scripted noise answers and seeded random inputs that
 * order-sensitive tests build on. The float steps are written with explicit grouping, since
 * regrouping a sum or product can change its last bit and so the value a test expects. The
 * SameBits overloads copy their operands into arrays and share one comparison, which prints
 * decimal values and bit patterns on a mismatch. The random draws depend only on the seed and on
 * the order of calls.
 */
#include "support/float_order.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>

namespace oxa {
namespace test {

bool sameBits(float a, float b) { return bitsOf(a) == bitsOf(b); }
bool sameBits(const Vec2f& a, const Vec2f& b) { return sameBits(a.x, b.x) && sameBits(a.y, b.y); }
bool sameBits(const Vec3f& a, const Vec3f& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}
bool sameBits(const Vec4f& a, const Vec4f& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z) && sameBits(a.w, b.w);
}

float dot3(const Vec3f& a, const Vec3f& b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }

Vec3f unit3(const Vec3f& v) {
    const float l = std::sqrt(dot3(v, v));
    // Written as a negation so that a not-a-number length also returns v unchanged, along with the
    // zero vector.
    if (!(l > 0.0f)) return v;
    const float r = 1.0f / l;
    // Multiplying by the rounded reciprocal can differ in the last bit from dividing each
    // component by l.
    return Vec3f{v.x * r, v.y * r, v.z * r};
}

float clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

float clampUnit(float x) {
    // The negated test sends a not-a-number and -0 to +0; clamp01 lets both through, as its
    // comparisons are false for them.
    if (!(x > 0.0f)) return 0.0f;
    return x > 1.0f ? 1.0f : x;
}

float clampSigned1(float x) {
    if (x < -1.0f) return -1.0f;
    return x > 1.0f ? 1.0f : x;
}

float smooth(float t) { return (t * t) * (t * (-2.0f) + 3.0f); }

// For c = 0.15, d is 0.1 and s is 0.5, giving 0.25·2 = 0.5. A not-a-number fails the first test
// and returns 0 at the second. The polynomial is that of smooth, grouped differently.
float ramp(float c) {
    const float d = c - 0.05f;
    if (d > 0.2f) return 1.0f;
    if (!(d > 0.0f)) return 0.0f;
    const float s = d / 0.2f;
    return (s * s) * (3.0f - 2.0f * s);
}

void answerInTurn(testhost::ScriptedShaderAPI& api, const std::vector<float>& values) {
    // The position lives behind a shared pointer so that the callable can advance it and its
    // copies continue the same sequence. The list itself is captured by value and must not be
    // empty, as its size is the modulus.
    auto next = std::make_shared<std::size_t>(0);
    api.noise = [values, next](const Vec4f&) { return values[(*next)++ % values.size()]; };
}

void answerInTurnThenLast(testhost::ScriptedShaderAPI& api, const std::vector<float>& values) {
    auto next = std::make_shared<std::size_t>(0);
    api.noise = [values, next](const Vec4f&) {
        // Stops at the last index while the counter runs on: two values a, b answer a, b, b, b.
        // The list needs at least one value, or size() - 1 wraps round.
        const float v = values[std::min(*next, values.size() - 1)];
        ++*next;
        return v;
    };
}

void answerLight(testhost::ScriptedShaderAPI& api, const testhost::LightSpec& light,
                 const Vec3f& ambient, const Vec3f& indirect, const Vec3f& occlusion) {
    api.setLightSamples({light});
    api.ambientLight = ambient;
    api.indirectDiffuse = indirect;
    api.occlusion = occlusion;
}

namespace {

std::string show(const float* v, int n) {
    std::ostringstream o;
    o << "(";
    for (int i = 0; i < n; ++i) {
        if (i) o << ", ";
        // Nine significant digits tell any two different finite floats apart; the bits also show
        // the sign of zero and the payload of a not-a-number.
        o << std::setprecision(9) << v[i] << " [0x" << std::hex << std::setw(8) << std::setfill('0')
          << bitsOf(v[i]) << std::dec << std::setfill(' ') << "]";
    }
    o << ")";
    return o.str();
}

::testing::AssertionResult compare(const char* got, const char* want, const float* a,
                                   const float* b, int n) {
    bool same = true;
    for (int i = 0; i < n; ++i) same = same && sameBits(a[i], b[i]);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << got << " is " << show(a, n) << "\n"
                                         << want << " is " << show(b, n) << "\n(bit for bit)";
}

}  // namespace

::testing::AssertionResult SameBits(const char* got, const char* want, float a, float b) {
    return compare(got, want, &a, &b, 1);
}
::testing::AssertionResult SameBits(const char* got, const char* want, const Vec2f& a,
                                    const Vec2f& b) {
    const float x[2] = {a.x, a.y};
    const float y[2] = {b.x, b.y};
    return compare(got, want, x, y, 2);
}
::testing::AssertionResult SameBits(const char* got, const char* want, const Vec3f& a,
                                    const Vec3f& b) {
    const float x[3] = {a.x, a.y, a.z};
    const float y[3] = {b.x, b.y, b.z};
    return compare(got, want, x, y, 3);
}
::testing::AssertionResult SameBits(const char* got, const char* want, const Vec4f& a,
                                    const Vec4f& b) {
    const float x[4] = {a.x, a.y, a.z, a.w};
    const float y[4] = {b.x, b.y, b.z, b.w};
    return compare(got, want, x, y, 4);
}

std::uint64_t Rng::next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    // Odd multipliers and xor-shifts are reversible modulo 2^64, so distinct states give distinct
    // outputs.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::uniform(float lo, float hi) {
    // Keeps the top 53 bits and scales by 2^-53, so u is an exact double in [0, 1). The
    // interpolation is done in double and rounded once, which can land on hi itself.
    const double u = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    const double a = static_cast<double>(lo);
    const double b = static_cast<double>(hi);
    return static_cast<float>(a + (b - a) * u);
}

Vec3f Rng::direction(float zlo, float zhi) {
    // z is drawn before the angle, and swapping them would change the sequence for a given seed. A
    // uniform z spreads directions evenly by area over the band of the sphere.
    const double z = static_cast<double>(uniform(zlo, zhi));
    const double phi = static_cast<double>(uniform(0.0f, 6.2831853f));
    // The maximum keeps the square root real should z lie slightly outside [-1, 1].
    const double s = std::sqrt(std::max(0.0, 1.0 - z * z));
    return Vec3f{static_cast<float>(s * std::cos(phi)), static_cast<float>(s * std::sin(phi)),
                 static_cast<float>(z)};
}

}  // namespace test
}  // namespace oxa

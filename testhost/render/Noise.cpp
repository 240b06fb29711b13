/*
 * Turns integer cell coordinates into repeatable pseudo-random values and blends them into smooth
 * noise, next to a small sequential generator. The noise functions keep no state: each copies its
 * point into an array for noise, which hashes the corners of the enclosing cell and interpolates
 * between them, so equal points give equal results on every thread. Random does carry state, and
 * its results depend on the order of the calls.
 */
#include "testhost/render/Noise.h"

#include <cmath>
#include <initializer_list>

namespace oxa {
namespace render {

// Stepping once from zero leaves the bare increment in the state; the seed is then mixed in and
// stepped again, so the first number drawn already depends on it. The seed's multiplier is odd, so
// different seeds give different states.
void Random::reseed(std::uint64_t seed) {
    state_ = 0;
    next();
    state_ += seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
    next();
}

std::uint32_t Random::next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ull + 1442695040888963407ull;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask matters when rot is 0: the left shift becomes 0 instead of an undefined 32, and the
    // value is simply or-ed with itself.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

namespace {

std::uint32_t hash(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t w) {
    std::uint32_t h = 0x811C9DC5u;
    for (std::int32_t v : {x, y, z, w}) {
        h ^= static_cast<std::uint32_t>(v);
        h *= 0x01000193u;
        h ^= h >> 15;
        h *= 0x2C1B3C6Du;
        h ^= h >> 12;
    }
    return h;
}

float signedUnit(std::uint32_t h) {
    return static_cast<float>(h >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

// Cell index of a coordinate; coordinates far outside the int range (or not numbers) fold to 0
// so that no float-to-int conversion is undefined.
std::int32_t cell(float x) {
    const float f = std::floor(x);
    if (!(std::fabs(f) < 1.0e9f)) return 0;
    return static_cast<std::int32_t>(f);
}

float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Multilinear interpolation of hashed corner values with quintic weights, over the first `dims`
// coordinates of p.
float noise(const float* p, int dims) {
    std::int32_t base[4] = {0, 0, 0, 0};
    float t[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < dims; ++i) {
        base[i] = cell(p[i]);
        const float frac = p[i] - std::floor(p[i]);
        t[i] = fade(std::isfinite(frac) ? frac : 0.0f);
    }
    float corners[16];
    const int count = 1 << dims;
    for (int c = 0; c < count; ++c) {
        std::int32_t q[4];
        // Bit i of c selects the far side in dimension i: with two dimensions, c = 2 is (x, y +
        // 1). The fold below relies on this, since neighbours 2c and 2c + 1 then differ in the
        // lowest remaining dimension.
        for (int i = 0; i < 4; ++i) q[i] = base[i] + ((i < dims && (c >> i & 1)) ? 1 : 0);
        corners[c] = signedUnit(hash(q[0], q[1], q[2], q[3]));
    }
    // Fold one dimension at a time, lowest first.
    for (int i = 0, n = count; i < dims; ++i, n /= 2)
        for (int c = 0; c < n / 2; ++c) corners[c] = lerp(corners[2 * c], corners[2 * c + 1], t[i]);
    return corners[0];
}

}  // namespace

float valueNoise1(float x) { return noise(&x, 1); }

float valueNoise2(const Vec2f& p) {
    const float v[2] = {p.x, p.y};
    return noise(v, 2);
}

float valueNoise3(const Vec3f& p) {
    const float v[3] = {p.x, p.y, p.z};
    return noise(v, 3);
}

float valueNoise4(const Vec4f& p) {
    const float v[4] = {p.x, p.y, p.z, p.w};
    return noise(v, 4);
}

// Adding a half before the floor rounds to the nearest whole number, so 1.4 gives 1 and 1.5 gives
// 2.
float latticeValue(const Vec3f& p) {
    return signedUnit(hash(cell(p.x + 0.5f), cell(p.y + 0.5f), cell(p.z + 0.5f), 7));
}

Vec3f cellVector(const Vec3f& p) {
    const std::uint32_t h = hash(cell(p.x), cell(p.y), cell(p.z), 11);
    const std::uint32_t h2 = hash(static_cast<std::int32_t>(h), 3, 5, 13);
    const std::uint32_t h3 = hash(static_cast<std::int32_t>(h2), 17, 19, 23);
    const float s = 1.0f / 16777216.0f;
    return {static_cast<float>(h >> 8) * s, static_cast<float>(h2 >> 8) * s,
            static_cast<float>(h3 >> 8) * s};
}

}  // namespace render
}  // namespace oxa

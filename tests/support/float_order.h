// Helpers of the tests that pin the order of float operations: bit-for-bit comparison with
// readable failures, and a fixed-seed source of candidate inputs for the small searches that
// find an input at which the plausible groupings of an expression round differently.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "runtime/types.h"

namespace oxa {
namespace test {

std::uint32_t bitsOf(float x);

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

}  // namespace test
}  // namespace oxa

#define EXPECT_SAME_BITS(got, want) EXPECT_PRED_FORMAT2(::oxa::test::SameBits, got, want)
#define ASSERT_SAME_BITS(got, want) ASSERT_PRED_FORMAT2(::oxa::test::SameBits, got, want)

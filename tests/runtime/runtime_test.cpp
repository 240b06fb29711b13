/*
 * Checks the runtime's constants and its vector, logarithm, ramp and reflection routines against
 * values worked out by hand, including zero, NaN and degenerate geometry. Exact comparisons are
 * used where the expected value is a literal or is formed by the same float operations; tolerances
 * cover rounded decimals. The tests share no state and can run in any order. Only the sweep over
 * all float patterns uses threads, which share atomic counters local to that test.
 */
#include "runtime/runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace oxa {
namespace {

TEST(Constants, AreTheGivenDecimals) {
    EXPECT_EQ(PI, 3.141593f);
    // The nearest float to pi is one step below 3.141593f, so replacing the constant with M_PI
    // fails here.
    EXPECT_NE(PI, static_cast<float>(M_PI));
    EXPECT_EQ(4.0f * PI, 12.566372f);
    EXPECT_EQ(PI / 4.0f, 0.78539824f);
    EXPECT_EQ(INV_PI, 0.3183099f);
    EXPECT_EQ(TWO_PI, 6.283185f);
    EXPECT_EQ(ONE_THIRD, 0.3333333f);
    EXPECT_NE(ONE_THIRD, 1.0f / 3.0f);
    EXPECT_EQ(LOG2_DIVISOR, 0.6931478f);
    EXPECT_EQ(BUMP_SCALE, 3.33f);
    EXPECT_EQ(NOISE_MEAN, 0.2160714f);
    EXPECT_EQ(SHADER_API_VERSION, 0xAA4);
    EXPECT_EQ(LIGHT_KIND_DIFFUSE_ONLY, 0xF4241);
}

TEST(Normalize, UnitZeroAndNotANumber) {
    const Vec3f z = sl_lib_normalize(Vec3f{0.0f, 0.0f, 0.0f});
    EXPECT_EQ(z.x, 0.0f);
    EXPECT_EQ(z.y, 0.0f);
    EXPECT_EQ(z.z, 0.0f);

    // The squares add up to exactly 25 and the root is exactly 5, leaving only the reciprocal and
    // the products to round.
    const Vec3f u = sl_lib_normalize(Vec3f{3.0f, 0.0f, 4.0f});
    EXPECT_EQ(u.x, 0.6f);
    EXPECT_EQ(u.y, 0.0f);
    EXPECT_EQ(u.z, 0.8f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN makes the length NaN, which is not positive, so the vector must come back untouched,
    // with 1 and 2 unscaled.
    const Vec3f n = sl_lib_normalize(Vec3f{1.0f, nan, 2.0f});
    EXPECT_EQ(n.x, 1.0f);
    EXPECT_TRUE(std::isnan(n.y));
    EXPECT_EQ(n.z, 2.0f);
}

TEST(Normalize, MultipliesByOneReciprocal) {
    // (1, 1, 1): length sqrt(3), each component times the single reciprocal.
    const float r = 1.0f / std::sqrt(3.0f);
    const Vec3f u = sl_lib_normalize(Vec3f{1.0f, 1.0f, 1.0f});
    EXPECT_EQ(u.x, 1.0f * r);
    EXPECT_EQ(u.z, 1.0f * r);
}

// The length test compares the squared length with 0 in place of its root: checked for every
// float, the root taken by the maths library (volatile keeps the compiler from folding it), the
// 2^32 patterns split over threads.
TEST(PositiveLength, AgreesWithTheRootForEveryFloat) {
    constexpr uint64_t kChunks = 64;
    constexpr uint64_t kChunk = (uint64_t{1} << 32) / kChunks;
    std::atomic<uint64_t> next{0};
    std::atomic<uint64_t> disagreements{0};
    std::atomic<uint64_t> positive{0};
    auto work = [&] {
        // Each worker claims the next unclaimed chunk of 2^26 patterns and stops once the counter
        // reaches 64, so no pattern is tested twice or skipped.
        for (uint64_t c = next++; c < kChunks; c = next++) {
            uint64_t differ = 0;
            uint64_t pos = 0;
            // The counter needs 64 bits: the last chunk ends at 2^32, which a 32-bit value cannot
            // reach without wrapping to 0.
            for (uint64_t bits = c * kChunk; bits < (c + 1) * kChunk; ++bits) {
                const uint32_t b = static_cast<uint32_t>(bits);
                float x;
                std::memcpy(&x, &b, sizeof x);
                volatile float root = std::sqrt(x);
                const bool byRoot = root > 0.0f;
                // Negative inputs have a NaN root and -0 has the root -0, so both sides are false
                // for them, as they are for NaN.
                if (byRoot != (x > 0.0f)) ++differ;
                if (byRoot) ++pos;
            }
            disagreements += differ;
            positive += pos;
        }
    };
    // hardware_concurrency may return 0; the lower bound of 1 keeps at least one worker, without
    // which the counts would stay 0.
    std::vector<std::thread> threads(
        std::max(1u, std::min(16u, std::thread::hardware_concurrency())));
    for (auto& t : threads) t = std::thread(work);
    for (auto& t : threads) t.join();
    EXPECT_EQ(disagreements.load(), 0u);
    EXPECT_EQ(positive.load(), 0x7f800000u);  // the positive subnormals, normals and +inf
    EXPECT_TRUE(hasPositiveLength(Vec3f{0.0f, 1e-20f, 0.0f}));   // the square is a subnormal
    EXPECT_FALSE(hasPositiveLength(Vec3f{0.0f, 1e-23f, 0.0f}));  // the square rounds to 0
    EXPECT_FALSE(hasPositiveLength(Vec3f{0.0f, -0.0f, 0.0f}));
    EXPECT_FALSE(hasPositiveLength(Vec3f{std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f}));
}

TEST(RowVectorTimesMatrix, TranslationInTheLastRow) {
    Mat4f m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    m[12] = 10.0f;
    m[13] = 20.0f;
    m[14] = 30.0f;
    // With w = 1 the last row is added once: x = 1 + 10 = 11.
    const Vec4f r = Vec4f{1.0f, 2.0f, 3.0f, 1.0f} * m;
    EXPECT_EQ(r.x, 11.0f);
    EXPECT_EQ(r.y, 22.0f);
    EXPECT_EQ(r.z, 33.0f);
    EXPECT_EQ(r.w, 1.0f);
}

TEST(RowVectorTimesMatrix, ColumnJUsesElementsJ4J8JAnd12J) {
    Mat4f m{};
    for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(i + 1);
    // Powers of ten make the elements used readable in the result: x = 1 + 50 + 900 + 13000 =
    // 13951. A transposed product would give 4321.
    const Vec4f r = Vec4f{1.0f, 10.0f, 100.0f, 1000.0f} * m;
    EXPECT_EQ(r.x, 1.0f * 1 + 10.0f * 5 + 100.0f * 9 + 1000.0f * 13);
    EXPECT_EQ(r.w, 1.0f * 4 + 10.0f * 8 + 100.0f * 12 + 1000.0f * 16);
}

TEST(Log2, IsAFloatDivisionByTheDivisor) {
    const float v = sl_lib_log2(8.0f);
    EXPECT_EQ(v, std::log(8.0f) / 0.6931478f);
    // The divisor is slightly larger than ln 2, so the result for 8 stays just below 3.
    EXPECT_LT(v, 3.0f);
    EXPECT_NEAR(v, 2.9999974f, 1e-6f);
}

TEST(TerminatorRamp, RisesFromPoint05ToPoint25) {
    struct Case {
        float cosine, weight;
    };
    for (const Case c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.05f, 0.0f}, Case{0.15f, 0.5f},
                         Case{0.25f, 1.0f}, Case{0.9f, 1.0f}}) {
        EXPECT_NEAR(terminatorRamp(c.cosine), c.weight, 1e-6f) << c.cosine;
    }
    EXPECT_EQ(terminatorRamp(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    // Inside the ramp: s = d / 0.2, weight s·s·(3 − 2s).
    const float d = 0.1f - 0.05f;
    const float s = d / 0.2f;
    // Here s is about 0.25 and the weight about 0.0625 * 2.5 = 0.15625.
    EXPECT_EQ(terminatorRamp(0.1f), (s * s) * (3.0f - 2.0f * s));
}

TEST(ReflectionBend, KeepsAReflectionThatLeavesTheSurface) {
    // Head-on, I·N = -1 and the reflection is (0, 0, 1), far above the 0.05 limit, so it is
    // returned unbent.
    const Vec3f r = reflectionBend(Vec3f{0, 0, -1}, Vec3f{0, 0, 1}, Vec3f{0, 0, 1});
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.z, 1.0f);
}

TEST(ReflectionBend, LiftsAGrazingReflectionToTheLimit) {
    const Vec3f I = sl_lib_normalize(Vec3f{0.99f, 0.0f, -0.14f});
    const Vec3f N = sl_lib_normalize(Vec3f{0.3f, 0.0f, 0.954f});
    const Vec3f Ng{0.0f, 0.0f, 1.0f};
    // The plain reflection enters the surface.
    const float k = 2.0f * dot(I, N);
    EXPECT_NEAR(I.z - k * N.z, -0.452f, 1e-3f);

    const Vec3f r = reflectionBend(I, N, Ng);
    // At the limit z = 0.05, and unit length leaves x = sqrt(1 - 0.0025) = 0.99875. I, N and Ng
    // all have y = 0, so y stays 0.
    EXPECT_NEAR(r.x, 0.99875f, 1e-5f);
    EXPECT_NEAR(r.y, 0.0f, 1e-7f);
    EXPECT_NEAR(r.z, 0.05f, 1e-5f);
    EXPECT_NEAR(dot(r, r), 1.0f, 1e-6f);
}

TEST(ReflectionBend, FallsBackToTheNormal) {
    // I, N and Ng pairwise orthogonal: qa = qb = 0.
    const Vec3f N{0.0f, 1.0f, 0.0f};
    const Vec3f r = reflectionBend(Vec3f{1, 0, 0}, N, Vec3f{0, 0, 1});
    EXPECT_EQ(r.x, N.x);
    EXPECT_EQ(r.y, N.y);
    EXPECT_EQ(r.z, N.z);

    // I and N in the plane z = 0 and Ng tilted only 0.04 towards it: no direction of that
    // plane reaches the limit, so the discriminant is negative.
    const Vec3f I2 = sl_lib_normalize(Vec3f{1.0f, -1.0f, 0.0f});
    const Vec3f N2{0.0f, 1.0f, 0.0f};
    const Vec3f Ng2 = sl_lib_normalize(Vec3f{0.04f, 0.0f, 0.9992f});
    // The plain reflection is about (0.707, 0.707, 0) and reaches only 0.028 along Ng2. The best
    // any unit vector in the plane can do is 0.04, still short of 0.05.
    const Vec3f r2 = reflectionBend(I2, N2, Ng2);
    EXPECT_EQ(r2.x, N2.x);
    EXPECT_EQ(r2.y, N2.y);
    EXPECT_EQ(r2.z, N2.z);
}

}  // namespace
}  // namespace oxa

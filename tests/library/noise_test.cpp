// Noise textures, smoke turbulence and the noise bump, with the host calls they make.
#include "library/noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "library/noise_bump.h"
#include "support/float_order.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using test::answerInTurnThenLast;
using test::smooth;
using testhost::ScriptedShaderAPI;

// The expected values below are built from this mean. f_noiseFunctionRegular is not passed a mean,
// so its tests also require the library's own mean to match this one.
constexpr float kMean = 0.2160714f;

// A host that only counts noise calls and answers a constant: for octave counts far beyond
// what a logging host can hold.
class CountingNoiseAPI final : public IShaderAPI {
public:
    explicit CountingNoiseAPI(float value) : value_(value) {}
    // A long long leaves ample room for the 16777216 calls of the large count test.
    long long calls = 0;
    // The point is ignored, so the answer stays the same however large the coordinates become.
    float getNoise4(const Vec4f&) override {
        ++calls;
        return value_;
    }
    float getNoise3(const Vec3f&) override { return unexpected(); }
    const LightSample* getLightSamples(int, const Vec3f&, const Vec3f&) override {
        return fail<const LightSample*>();
    }
    Vec3f getAmbientLight(const Vec3f&, const Vec3f&) override { return fail<Vec3f>(); }
    Vec3f traceShadow(const Vec3f&, const Vec3f&) override { return fail<Vec3f>(); }
    Vec4f traceReflection(const Vec3f&, const Vec3f&, float) override { return fail<Vec4f>(); }
    Vec4f traceTransmission(const Vec3f&, const Vec3f&, float) override { return fail<Vec4f>(); }
    Vec4f traceGlossyReflection(const Vec3f&, const Vec3f&, float, float) override {
        return fail<Vec4f>();
    }
    Vec4f traceAnisotropicReflection(const Vec3f&, const Vec3f&, const Vec3f&, const Vec3f&, float,
                                     float, float) override {
        return fail<Vec4f>();
    }
    Vec4f traceGlossyRefraction(const Vec3f&, const Vec3f&, float, float) override {
        return fail<Vec4f>();
    }
    Vec3f getOcclusion(const Vec3f&, const Vec3f&, float) override { return fail<Vec3f>(); }
    Vec3f getIndirectDiffuse(const Vec3f&, const Vec3f&, float) override { return fail<Vec3f>(); }
    float getRandom1() override { return unexpected(); }
    Vec2f getRandom2() override { return fail<Vec2f>(); }
    float getNoise1(float) override { return unexpected(); }
    float getNoise2(const Vec2f&) override { return unexpected(); }
    float getLatticeValue(const Vec3f&) override { return unexpected(); }
    Vec3f getCellNoise(const Vec3f&) override { return fail<Vec3f>(); }

private:
    float unexpected() { return fail<float>(); }
    template <typename T>
    T fail() {
        // ADD_FAILURE marks the test as failed without ending it, and the caller then gets a
        // value-initialised result: 0 for a float, a null pointer for the light samples.
        ADD_FAILURE() << "unexpected host call";
        return T{};
    }
    float value_;
};

class NoiseTest : public ::testing::Test {
protected:
    // The default lo and hi are equal, which switches the thresholds off. Tests that leave them
    // out see the plain texture, faded when the levels are below 1.
    float noise(Vec3f at, float levels, int type, float lo = 0.0f, float hi = 0.0f,
                float width = 0.1f, float phase = 0.7f) {
        return f_noiseFunction(&api, state, at, levels, width, kMean, type, phase, lo, hi,
                               0.1256065f);
    }
    // Counts the host calls logged since the last clearLog, whatever their kind, so a stray call
    // of another kind also changes the result.
    std::size_t calls() const { return api.log.size(); }
    ScriptedShaderAPI api;
    ShadeState state = testhost::makeState();
    // The components are short binary fractions, so doubling them for the octaves is exact and the
    // logged arguments can be compared with ==.
    const Vec3f p{0.5f, -1.25f, 2.0f};
};

TEST_F(NoiseTest, BelowMinusThreeLevelsReturnsTheAverageWithoutSampling) {
    // -3.5 is below the limit, so the average comes back before the host is asked.
    EXPECT_EQ(noise(p, -3.5f, NOISE_TYPE_FRACTAL), kMean);
    EXPECT_EQ(calls(), 0u);
    // At -3 the texture is sampled, then faded all the way to the average.
    answerInTurnThenLast(api, {0.375f});
    // The fade factor is ((-3 + 4) - 1) * 0.25 = 0, which removes the sample and leaves exactly
    // the mean. The count of 1 belongs to this call, as the one before made none.
    EXPECT_EQ(noise(p, -3.0f, NOISE_TYPE_REGULAR), kMean);
    EXPECT_EQ(calls(), 1u);
}

TEST_F(NoiseTest, CallCountsFollowTheLevels) {
    struct Case {
        int type;
        float levels;
        std::size_t calls;
    };
    // A fractional part costs one more sample: 2.5 levels take two full octaves and a partial
    // third, while 3.0 takes three and no remainder. The regular type takes one sample whatever
    // the levels, and the unknown types 3 and -1 take none.
    const Case cases[] = {
        {NOISE_TYPE_REGULAR, 5.0f, 1},
        {NOISE_TYPE_FRACTAL, 1.0f, 1},
        {NOISE_TYPE_FRACTAL, 0.5f, 1},
        {NOISE_TYPE_FRACTAL, 3.0f, 3},
        {NOISE_TYPE_FRACTAL, 2.5f, 3},
        {NOISE_TYPE_TURBULENCE, 2.5f, 3},
        {NOISE_TYPE_TURBULENCE, 4.25f, 5},
        {3, 5.0f, 0},
        {-1, 2.0f, 0},
    };
    for (const Case& c : cases) {
        // Without this the log would add up over the cases and the counts would be totals.
        api.clearLog();
        noise(p, c.levels, c.type);
        EXPECT_EQ(calls(), c.calls) << "type " << c.type << " levels " << c.levels;
    }
}

TEST_F(NoiseTest, OctavesDoubleTheFrequencyButNotThePhase) {
    answerInTurnThenLast(api, {0.5f, -0.25f, 0.75f});
    // The octaves weigh 1, 1/2 and 1/4, and the half level left over halves the third once more:
    // 0.5 - 0.125 + 0.09375 = 0.46875. The remap then gives 1.46875 / 2 = 0.734375. These steps
    // are exact in float, so equality can be asked for.
    const float v = noise(p, 2.5f, NOISE_TYPE_FRACTAL);
    ASSERT_EQ(calls(), 3u);
    const float f[] = {1.0f, 2.0f, 4.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(api.log[i].op, "getNoise4");
        // The fourth argument stays at 0.7 while the other three double with each octave.
        EXPECT_EQ(api.log[i].args, (std::vector<float>{p.x * f[i], p.y * f[i], p.z * f[i], 0.7f}));
    }
    // Two full octaves and a half-weighted third, remapped from [-1, 1].
    EXPECT_EQ(v, (0.5f - 0.25f / 2.0f + (0.5f * 0.75f) / 4.0f + 1.0f) * 0.5f);

    // Turbulence sums absolute values and is not remapped.
    api.clearLog();
    // The answers are negative throughout, so a sum that kept their signs could not give the
    // expected 0.5 + 0.125 + 0.09375 = 0.71875.
    answerInTurnThenLast(api, {-0.5f, -0.25f, -0.75f});
    EXPECT_EQ(noise(p, 2.5f, NOISE_TYPE_TURBULENCE), 0.5f + 0.25f / 2.0f + (0.5f * 0.75f) / 4.0f);

    // Regular: one sample at the point itself.
    api.clearLog();
    answerInTurnThenLast(api, {-0.5f});
    // -0.5 remaps to (-0.5 + 1) / 2 = 0.25. The 4 levels add no octaves for this type.
    EXPECT_EQ(noise(p, 4.0f, NOISE_TYPE_REGULAR), 0.25f);
    EXPECT_EQ(api.log[0].args, (std::vector<float>{p.x, p.y, p.z, 0.7f}));
}

TEST_F(NoiseTest, FadesTowardsTheAverageBelowOneLevel) {
    // The sample 0.5 remaps to 0.75. Faded with k = 0.875 that gives 0.65625 + 0.125 * kMean,
    // about 0.6833.
    answerInTurnThenLast(api, {0.5f});
    // levels 0.5: one octave (L = 1), then k = ((0.5 + 4) - 1) * 0.25 = 0.875.
    EXPECT_EQ(noise(p, 0.5f, NOISE_TYPE_FRACTAL), 0.75f * 0.875f + (1.0f - 0.875f) * kMean);
    // An unknown type has v = 0 and still fades.
    EXPECT_EQ(noise(p, 0.5f, 3), 0.0f * 0.875f + (1.0f - 0.875f) * kMean);
}

TEST_F(NoiseTest, SoftThresholds) {
    // lo 0.25, hi 0.75, band 0.125; every value below is exact in float.
    struct Case {
        float v, expected;
    };
    // The arguments are the positions inside the bands. The lower band runs from 0.125 to 0.375,
    // so 0.3125 lies at 0.1875 / 0.25 = 0.75. The upper one runs from 0.625 to 0.875, so 0.6875
    // lies at 0.0625 / 0.25 = 0.25.
    const float s075 = smooth(0.75f), s025 = smooth(0.25f);
    // Between the thresholds the value is (v - lo) / (hi - lo). The lower band multiplies this by
    // the smooth step and the upper band blends it towards 1. At lo the linear part is 0 and at hi
    // it is 1, so the step has no influence at those two points.
    const Case cases[] = {
        {0.0625f, 0.0f},                                   // below lo - w
        {0.125f, 0.0f},                                    // at lo - w: start of the band
        {0.25f, 0.0f},                                     // lo itself
        {0.3125f, 0.0625f * s075 / 0.5f},                  // in the lower band
        {0.5f, 0.5f},                                      // linear
        {0.6875f, 0.4375f * (1.0f - s025) / 0.5f + s025},  // in the upper band
        {0.75f, 1.0f},                                     // hi itself
        {0.9375f, 1.0f},                                   // above hi + w
    };
    for (const Case& c : cases) {
        // This undoes the remap, so that the texture value before the thresholds is exactly c.v:
        // 0.3125 needs the answer -0.375. One level keeps the fade out of the result.
        answerInTurnThenLast(api, {2.0f * c.v - 1.0f});
        EXPECT_EQ(noise(p, 1.0f, NOISE_TYPE_REGULAR, 0.25f, 0.75f, 0.125f), c.expected) << c.v;
    }
    // Equal or crossed thresholds apply nothing.
    answerInTurnThenLast(api, {2.0f * 0.3125f - 1.0f});
    // With lo equal to hi the linear part would divide by zero, so the value has to pass through
    // untouched. The crossed pair on the next line behaves the same way.
    EXPECT_EQ(noise(p, 1.0f, NOISE_TYPE_REGULAR, 0.5f, 0.5f, 0.125f), 0.3125f);
    EXPECT_EQ(noise(p, 1.0f, NOISE_TYPE_REGULAR, 0.75f, 0.25f, 0.125f), 0.3125f);
}

TEST_F(NoiseTest, LevelsWhoseCountNeverRunsOutStopAfterTheFirstOctave) {
    // L - 1 == L for +inf and from 2^25 on: the sum stops, with no remainder added.
    const float levels[] = {std::numeric_limits<float>::infinity(), 33554432.0f, 1e30f};
    for (float l : levels) {
        api.clearLog();
        answerInTurnThenLast(api, {-0.5f});
        // One octave of -0.5 gives (1 - 0.5) / 2 = 0.25 here and its absolute value 0.5 for
        // turbulence.
        EXPECT_EQ(noise(p, l, NOISE_TYPE_FRACTAL), 0.25f) << l;
        EXPECT_EQ(noise(p, l, NOISE_TYPE_TURBULENCE), 0.5f) << l;
        // Two calls in total, one for each of the two types.
        EXPECT_EQ(calls(), 2u) << l;
    }
}

TEST_F(NoiseTest, LargeLevelCountsThatRunOutKeepEveryOctave) {
    // 2^24 still counts down to 0, one octave per level; the weights 2^-k sum to 1 in float.
    CountingNoiseAPI counting(-0.5f);
    // Up to 2^24 subtracting 1 is still exact, so the count runs out. This pins the boundary from
    // the other side of the previous test.
    const float v = f_noiseFunction(&counting, state, Vec3f{1.0f, 1.0f, 1.0f}, 16777216.0f, 0.1f,
                                    kMean, NOISE_TYPE_TURBULENCE, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(counting.calls, 16777216);
    // The sum is 0.5 + 0.25 + 0.125 and so on. After 24 octaves it is 1 - 2^-24, the next term
    // 2^-25 is a tie that rounds to 1, and later terms are too small to move it.
    EXPECT_EQ(v, 1.0f);
}

TEST_F(NoiseTest, ShapedSingleNoise) {
    const float w = 0.1695186f;
    // The shaped value v gets the weight w and the mean gets the rest. The expected values differ
    // in the v they put in.
    const auto blend = [w](float v) { return (1.0f - w) * kMean + v * w; };
    // The lower band covers v from -0.4 to 0.4, and the answer -0.5 gives v = 0.25, so the
    // position is 0.65 / 0.8 = 0.8125.
    const float lowT = (0.25f + 0.4f) / 0.8f;
    // The upper band starts at 0.6 and is 0.8 wide, so v = 0.8 lies at 0.2 / 0.8 = 0.25. Values
    // between 0.4 and 0.6, below -0.4 or above 1.4 are not shaped.
    const float highT = (0.8f - 0.6f) / 0.79999995f;
    struct Case {
        float n, expected, tolerance;
    };
    // A tolerance of 0 asks for equality and is used where the smooth step plays no part. Inside
    // the bands the steps are formed here in an order that may round differently, hence 1e-6.
    const Case cases[] = {
        {-1.0f, (1.0f - w) * kMean, 0.0f},                                    // v = 0, lower band
        {0.0f, blend(0.5f), 0.0f},                                            // v = 0.5, untouched
        {-0.5f, blend(0.25f * smooth(lowT)), 1e-6f},                          // lower band
        {0.6f, blend(0.8f * (1.0f - smooth(highT)) + smooth(highT)), 1e-6f},  // upper band
        {1.0f, (1.0f - w) * kMean + w, 1e-6f},  // v = 1: S = 1/2 gives 1
        {1.5f, blend(1.25f * (1.0f - smooth(0.65f / 0.79999995f)) + smooth(0.65f / 0.79999995f)),
         1e-6f},                                    // v = 1.25, upper band
        {2.0f, blend(1.5f), 0.0f},                  // v = 1.5, untouched
        {-1.9f, blend(0.5f * -1.9f + 0.5f), 0.0f},  // v = -0.45, untouched
    };
    for (const Case& c : cases) {
        api.clearLog();
        answerInTurnThenLast(api, {c.n});
        const float r = f_noiseFunctionRegular(&api, state, p, w);
        EXPECT_NEAR(r, c.expected, c.tolerance) << c.n;
        ASSERT_EQ(calls(), 1u);
        // This function has no phase parameter; the fourth noise coordinate is 0.
        EXPECT_EQ(api.log[0].args, (std::vector<float>{p.x, p.y, p.z, 0.0f}));
    }
}

TEST_F(NoiseTest, SmokeSumsFiveAbsoluteOctaves) {
    testhost::Texture1D map = testhost::Texture1D::constant(Vec4f{1, 1, 1, 1});
    // After the first answer the rest are -1, so the absolute octaves sum to 1 + 0.5 + 0.25 +
    // 0.125 + 0.0625 = 1.9375. The expected result of 1 shows that the smoke value is capped.
    answerInTurnThenLast(api, {1.0f, -1.0f});
    EXPECT_EQ(f_smokeFunc(&api, state, p, map.sampler()), 1.0f);
    ASSERT_EQ(calls(), 5u);
    float f = 1.0f;
    for (const auto& c : api.log) {
        EXPECT_EQ(c.op, "getNoise3");
        EXPECT_EQ(c.args, (std::vector<float>{p.x * f, p.y * f, p.z * f}));
        f *= 2.0f;
    }
    // The map is a parameter of the function, but its value must not depend on it.
    EXPECT_TRUE(map.reads.empty());

    // Here the sum is 0.25 * 1.9375 = 0.484375, below the cap, so the fourth root becomes visible.
    answerInTurnThenLast(api, {0.25f, -0.25f});
    EXPECT_EQ(f_smokeFunc(&api, state, p, map.sampler()), std::pow(0.484375f, 0.25f));
    // Different answers per octave pin the weights: 0.5 + 0.25 / 2 + 0.125 / 4 = 0.65625, with
    // zeros for the last two.
    answerInTurnThenLast(api, {0.5f, -0.25f, 0.125f, 0.0f});
    EXPECT_EQ(f_smokeFunc(&api, state, p, map.sampler()), std::pow(0.65625f, 0.25f));
}

// The noise bump with the arguments of the procedural bumps, colours black and white.
class NoiseBumpTest : public NoiseTest {
protected:
    Vec3f bump(Vec3f point, float size, float levels, int type, Vec3f footprint,
               Vec4f c1 = Vec4f{0, 0, 0, 1}, Vec4f c2 = Vec4f{1, 1, 1, 1}, float lo = 0.0f,
               float hi = 0.0f) {
        const Vec4f z{0, 0, 0, 0};
        return f_noiseEvalNormalPerturb(&api, state, point, size, levels, false, z, z, c1, c2,
                                        false, z, z, type, 1.5f, lo, hi, footprint, X, Y, Z);
    }
    // X, Y and Z are unit vectors at right angles to each other. X and Y are turned within the
    // plane, so exchanging a direction with a coordinate axis would show.
    const Vec3f X{0.6f, 0.8f, 0.0f}, Y{-0.8f, 0.6f, 0.0f}, Z{0.0f, 0.0f, 1.0f};
    const Vec3f half{0.5f, 0.5f, 0.5f};
};

TEST_F(NoiseBumpTest, SamplesThePointAndOneStepAlongEachDirectionInOrder) {
    // The regular type takes one sample per texture evaluation, so the four calls stand for the
    // point and its three steps.
    bump(p, 2.0f, 2.0f, NOISE_TYPE_REGULAR, half);
    ASSERT_EQ(calls(), 4u);
    const float r = 1.0f / 2.0f;
    // The point is scaled before the step is added, so the step of 0.1 is measured in noise space
    // and does not depend on the size. Here q is (0.25, -0.625, 1).
    const Vec3f q{p.x * r, p.y * r, p.z * r};
    const Vec3f dirs[] = {Vec3f{0, 0, 0}, X, Y, Z};
    for (int i = 0; i < 4; ++i) {
        const Vec3f d = dirs[i];
        EXPECT_EQ(api.log[i].args,
                  (std::vector<float>{q.x + 0.1f * d.x, q.y + 0.1f * d.y, q.z + 0.1f * d.z, 1.5f}))
            << i;
    }
}

TEST_F(NoiseBumpTest, TinyOrNegativeScalesSampleAtAHundredThousandTimesThePoint) {
    // These sizes share the fixed factor 100000, so size 0 does not divide by zero and size -1
    // does not mirror the point.
    for (float size : {0.0f, -1.0f, 0.00001f}) {
        api.clearLog();
        // A zero footprint keeps the level cap high however small the scale.
        bump(p, size, 2.0f, NOISE_TYPE_REGULAR, Vec3f{0, 0, 0});
        // ASSERT ends the test here when nothing was logged; reading log[0] of an empty log would
        // be undefined behaviour.
        ASSERT_FALSE(api.log.empty());
        EXPECT_EQ(api.log[0].args,
                  (std::vector<float>{p.x * 100000.0f, p.y * 100000.0f, p.z * 100000.0f, 1.5f}))
            << size;
    }
}

TEST_F(NoiseBumpTest, FootprintCapsTheOctaves) {
    struct Case {
        float size, levels;
        int type;
        Vec3f footprint;
        std::size_t calls;
    };
    // The counts are four evaluations times the octaves: a cap of 1.38 needs two, hence 8, and
    // 16.6 needs 17, hence 68. In the last case the mean of the absolute components is 9 and the
    // cap is log2(1/9), about -3.17. A signed mean of 3 would give -1.58 and still sample.
    const Case cases[] = {
        {150.0f, 5.0f, NOISE_TYPE_FRACTAL, half, 20},             // cap log2(300) ~ 8.2
        {1.3f, 2.0f, NOISE_TYPE_FRACTAL, half, 8},                // cap log2(2.6) ~ 1.38
        {1.0f, 2.5f, NOISE_TYPE_TURBULENCE, Vec3f{0, 0, 0}, 12},  // 2.5 under the cap
        {1.0f, 20.0f, NOISE_TYPE_FRACTAL, Vec3f{0, 0, 0}, 68},    // cap log2(1e5) ~ 16.6
        {1.0f, 5.0f, NOISE_TYPE_REGULAR, Vec3f{9, -9, 9}, 0},     // cap below -3
    };
    for (const Case& c : cases) {
        api.clearLog();
        const Vec3f r = bump(p, c.size, c.levels, c.type, c.footprint);
        EXPECT_EQ(calls(), c.calls) << c.size << " " << c.levels;
        // Below -3 levels the four evaluations return the same average, so their differences are
        // exactly 0.
        if (c.calls == 0) {
            EXPECT_EQ(r.x, 0.0f);
            EXPECT_EQ(r.y, 0.0f);
            EXPECT_EQ(r.z, 0.0f);
        }
    }
}

TEST_F(NoiseBumpTest, BlackToWhiteGivesTheGradientOfTheTexture) {
    // Linear host noise: the regular texture (n + 1)/2 has the gradient n'/2 in noise space.
    api.noise = [](const Vec4f& v) { return 0.5f * v.x + 0.25f * v.y - 0.125f * v.z; };
    // The cap log2(2.6), about 1.38, stays above 1, so no fade flattens the slope.
    const Vec3f r = bump(p, 1.3f, 2.0f, NOISE_TYPE_REGULAR, half);
    // The leading 0.5 comes from the remap. The expected slopes are 0.25 along X, -0.125 along Y
    // and -0.0625 along Z.
    const auto along = [](Vec3f d) { return 0.5f * (0.5f * d.x + 0.25f * d.y - 0.125f * d.z); };
    // The tolerance is wide because dividing a small difference by the step 0.1 makes its rounding
    // error ten times larger.
    EXPECT_NEAR(r.x, along(X), 2e-4f);
    EXPECT_NEAR(r.y, along(Y), 2e-4f);
    EXPECT_NEAR(r.z, along(Z), 2e-4f);
}

TEST_F(NoiseBumpTest, ColourContrastScalesTheResult) {
    const Vec4f c1{0.135294f, 0.135294f, 0.135294f, 0.135294f};
    const Vec4f c2{0.901961f, 0.901961f, 0.901961f, 0.901961f};
    const Vec3f a = bump(p, 1.3f, 2.0f, NOISE_TYPE_FRACTAL, half, c1, c2);
    const Vec3f b = bump(p, 1.3f, 2.0f, NOISE_TYPE_FRACTAL, half, c2, c1);
    // Swapping the colours changes the sign of the contrast and nothing else, so the results are
    // exact negatives of each other.
    EXPECT_EQ(b.x, -a.x);
    EXPECT_EQ(b.y, -a.y);
    EXPECT_EQ(b.z, -a.z);
    // Without this check the three comparisons above would also pass for a result of zero.
    EXPECT_NE(a.x, 0.0f);
    // Alphas play no part; equal greys give nothing.
    const Vec3f same = bump(p, 1.3f, 2.0f, NOISE_TYPE_FRACTAL, half, Vec4f{0.2f, 0.3f, 0.4f, 0},
                            Vec4f{0.2f, 0.3f, 0.4f, 1});
    EXPECT_EQ(same.x, 0.0f);
    EXPECT_EQ(same.y, 0.0f);
    EXPECT_EQ(same.z, 0.0f);
}

TEST_F(NoiseBumpTest, IsTheDifferenceQuotientOfTheNoiseTexture) {
    // The texture behind each difference is f_noiseFunction with the capped level count, the
    // footprint's band width and NOISE_MEAN; cap and width are formed here from their rules.
    struct Case {
        float size, levels;
        int type;
        Vec3f footprint;
        float lo, hi;
    };
    const Case cases[] = {
        {2.0f, 5.0f, NOISE_TYPE_FRACTAL, Vec3f{0.25f, 0.25f, 0.25f}, 0.2f, 0.9f},     // w 0.025
        {0.5f, 3.0f, NOISE_TYPE_TURBULENCE, Vec3f{1.5f, 0.75f, -0.75f}, 0.2f, 0.9f},  // w 0.4
        {0.4f, 3.0f, NOISE_TYPE_REGULAR, half, 0.3f, 0.6f},            // cap -0.32: faded texture
        {3.0f, 4.0f, NOISE_TYPE_FRACTAL, Vec3f{0, 0, 0}, 0.4f, 0.6f},  // w 0.000002
    };
    for (const Case& c : cases) {
        const float s = c.size;
        // The mean absolute footprint is divided by 3 first and by the size second. The comparison
        // at the end is bitwise, so this order must stay.
        const float fw =
            ((std::fabs(c.footprint.x) + std::fabs(c.footprint.y) + std::fabs(c.footprint.z)) /
             3.0f) /
            s;
        // Dividing by ln 2 turns the logarithm into log2. A footprint under 0.00001 is treated as
        // that limit, which gives a finite cap of about 16.6 even for a zero footprint.
        const float cap =
            fw < 0.00001f ? std::log(100000.0f) / 0.6931478f : std::log(1.0f / fw) / 0.6931478f;
        // The band width grows with the footprint and stops at 0.4. In the first case fw = 0.25 /
        // 2 = 0.125 gives 0.025; in the second fw = 1 / 0.5 = 2 reaches the limit.
        const float w = fw < 0.00001f ? 0.000002f : std::min(0.2f * fw, 0.4f);
        const float L = std::min(c.levels, cap);
        const float r = 1.0f / s;
        const Vec3f q{p.x * r, p.y * r, p.z * r};
        // T evaluates the texture one step of 0.1 from the scaled point along d; the zero vector
        // gives the centre value n0 that the three quotients share.
        const auto T = [&](Vec3f d) {
            const Vec3f x{q.x + 0.1f * d.x, q.y + 0.1f * d.y, q.z + 0.1f * d.z};
            return f_noiseFunction(&api, state, x, L, w, kMean, c.type, 1.5f, c.lo, c.hi, 0.0f);
        };
        const float n0 = T(Vec3f{0, 0, 0});
        // White minus black is 1 in three channels, averaged by a multiplication with 0.3333333.
        // In float this is just below 1, so writing 1 here would change the bits.
        const float d = 3.0f * 0.3333333f;
        const Vec3f expected{d * ((T(X) - n0) / 0.1f), d * ((T(Y) - n0) / 0.1f),
                             d * ((T(Z) - n0) / 0.1f)};
        const Vec3f got = bump(p, c.size, c.levels, c.type, c.footprint, Vec4f{0, 0, 0, 1},
                               Vec4f{1, 1, 1, 1}, c.lo, c.hi);
        // A byte comparison also tells -0 from 0, which == does not.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
            << c.size << ": " << got.x << " " << got.y << " " << got.z << " vs " << expected.x
            << " " << expected.y << " " << expected.z;
    }
}

}  // namespace
}  // namespace oxa

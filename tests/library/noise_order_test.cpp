// The noise textures, smoke, the noise bump and the lattice noise give the bits of their stated
// order of operations, at inputs found by a small search where each plausible regrouping rounds
// differently. The expected values are formed step by step in float from the host's answers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "library/lattice_noise.h"
#include "library/noise.h"
#include "library/noise_bump.h"
#include "support/float_order.h"
#include "support/noise_reference.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace {

using namespace test;

// The host answers the noise calls in turn from a list.
// ---- f_noiseFunction -------------------------------------------------------------------------

TEST(NoiseFunctionOrder, ThresholdBandsAndFadeArePinned) {
    // An entry stands for the same formula with its float operations in another order, so it
    // departs from the stated result by rounding alone. The list drives the search below: a
    // grouping left out of it gets no input that tells it apart.
    const NoiseGrouping groupings[] = {
        NoiseGrouping::LowWidthDoubled, NoiseGrouping::LowShiftSplit,
        NoiseGrouping::LowFactorFirst,  NoiseGrouping::HighWidthDoubled,
        NoiseGrouping::HighFactorFirst, NoiseGrouping::FadeThree,
        NoiseGrouping::FadeAroundMean};
    // The reference and the shader function must receive the same average, since it enters the
    // result as soon as the fade is active.
    const float average = 0.2160714f;
    const std::vector<NoiseTextureCase> cases = coverSplits<1>(
        groupings,
        [](Rng& r) {
            NoiseTextureCase c;
            // The remainder is 0, 1 or 2, which leaves out 3, a value noise_test.cpp uses as an
            // unknown type that takes no samples.
            c.type = static_cast<int>(r.next() % 3);
            // The lower end stays above -3, below which the texture returns the average without
            // sampling. Values under 1 exercise the fade, and the upper end of 3.6 needs at most
            // four octaves.
            c.levels = r.uniform(-2.9f, 3.6f);
            c.lo = r.uniform(0.05f, 0.45f);
            // Building hi from lo keeps lo below hi. Equal or crossed thresholds switch the bands
            // off, and the band groupings would then have nothing to round.
            c.hi = c.lo + r.uniform(0.1f, 0.5f);
            c.width = r.uniform(0.01f, 0.1f);
            // Five answers are enough for the longest case: 3.6 levels take three whole octaves
            // and one partial one.
            for (int i = 0; i < 5; ++i) c.noise.push_back(r.uniform(-1.0f, 1.0f));
            return c;
        },
        [&](const NoiseTextureCase& c, NoiseGrouping g) { return noiseTexture(c, average, g); });
    // With no cases the loop below would run zero times and the test would pass without comparing
    // anything.
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const NoiseTextureCase& c : cases) {
        // A new host for each case starts its answer list at the first value again.
        ScriptedShaderAPI api;
        answerInTurn(api, c.noise);
        // The point and the phase are arbitrary. The scripted answers do not depend on where the
        // noise is asked for, and the reference is not given either of them.
        const float got = f_noiseFunction(&api, state, Vec3f{0.5f, 1.5f, -2.0f}, c.levels, c.width,
                                          average, c.type, 0.25f, c.lo, c.hi, 0.1256065f);
        EXPECT_SAME_BITS(got, noiseTexture(c, average, NoiseGrouping::Stated))
            << "type " << c.type << " levels " << c.levels;
    }
}

// ---- f_noiseFunctionRegular ------------------------------------------------------------------

TEST(NoiseFunctionRegularOrder, BandsAndBlendArePinned) {
    const ShapeGrouping groupings[] = {ShapeGrouping::LowTimes, ShapeGrouping::HighDivisor,
                                       ShapeGrouping::HighAroundV, ShapeGrouping::BlendAroundMean,
                                       ShapeGrouping::StepInner};
    struct Case {
        float n, weight;
    };
    const std::vector<Case> cases = coverSplits<1>(
        groupings,
        [](Rng& r) {
            // With n in [-1, 1] the remapped value (n + 1) / 2 covers [0, 1], which reaches both
            // shaping bands. The weight keeps away from 0 and 1, where one side of the blend
            // vanishes and its grouping could no longer show.
            return Case{r.uniform(-1.0f, 1.0f), r.uniform(0.05f, 0.95f)};
        },
        [&](const Case& c, ShapeGrouping g) { return shapedNoise(c.n, c.weight, g); });
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const Case& c : cases) {
        ScriptedShaderAPI api;
        answerInTurn(api, {c.n});
        EXPECT_SAME_BITS(f_noiseFunctionRegular(&api, state, Vec3f{1, 2, 3}, c.weight),
                         shapedNoise(c.n, c.weight, ShapeGrouping::Stated))
            << c.n;
    }
}

// ---- f_smokeFunc -----------------------------------------------------------------------------

TEST(SmokeOrder, OctavesAddFromTheCoarsestAndTheRootIsAPower) {
    const SmokeGrouping groupings[] = {SmokeGrouping::FromTheFinest, SmokeGrouping::TwoRoots};
    // The first argument is the number of conditions and must equal the length of groupings,
    // because the condition index i is used to index that array.
    const std::vector<std::vector<float>> cases = coverInputs(
        2,
        [](Rng& r) {
            std::vector<float> n;
            // One value per octave, with both signs because smoke sums absolute values.
            for (int i = 0; i < 5; ++i) n.push_back(r.uniform(-0.5f, 0.5f));
            return n;
        },
        [&](const std::vector<float>& n, int i) {
            // An input is useful for grouping i when the two orders give different bits; a
            // difference in the last place is enough.
            return !sameBits(smoke(n, SmokeGrouping::Stated), smoke(n, groupings[i]));
        });
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    // A default sampler will do, since smoke does not read its map.
    const TextureSampler1D smokeMap;
    for (const std::vector<float>& n : cases) {
        ScriptedShaderAPI api;
        answerInTurn(api, n);
        EXPECT_SAME_BITS(f_smokeFunc(&api, state, Vec3f{0.3f, 0.2f, 0.1f}, smokeMap),
                         smoke(n, SmokeGrouping::Stated));
    }
}

// ---- f_noiseEvalNormalPerturb ----------------------------------------------------------------

TEST(NoiseBumpOrder, ScaleFootprintQuotientsAndContrastArePinned) {
    const BumpGrouping groupings[] = {BumpGrouping::PointDivide, BumpGrouping::FootprintOnce,
                                      BumpGrouping::CapNegativeLog, BumpGrouping::QuotientTimesTen,
                                      BumpGrouping::GreyOnce};
    const float phase = 0.4f;
    ScriptedShaderAPI host;
    // The reference calls the host's own default noise. No answers are scripted in this test, so
    // the hosts in the loop below use that same default, and a change in the rounding of a sample
    // point reaches the result.
    const auto noise = host.noise;
    // One condition per grouping and component.
    const std::vector<BumpCase> cases = coverSplits<3>(
        groupings,
        [](Rng& r) {
            BumpCase c;
            c.point = r.vec3(-3.0f, 3.0f);
            c.footprint = r.vec3(0.02f, 0.3f);
            c.stepX = r.direction(-1.0f, 1.0f);
            c.stepY = r.direction(-1.0f, 1.0f);
            c.stepZ = r.direction(-1.0f, 1.0f);
            c.size = r.uniform(0.3f, 3.0f);
            // The footprint caps the levels at log2(size / mean footprint). With the ranges here
            // that lies between log2(0.3 / 0.3) = 0 and log2(3 / 0.02), about 7.2, so either the
            // cap or this value can be the smaller one.
            c.levels = r.uniform(1.0f, 6.0f);
            c.type = 1 + static_cast<int>(r.next() % 2);
            c.lo = r.uniform(0.1f, 0.4f);
            c.hi = c.lo + r.uniform(0.2f, 0.5f);
            c.color1 = Vec4f{r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1), 1.0f};
            c.color2 = Vec4f{r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1), 1.0f};
            return c;
        },
        [&](const BumpCase& c, BumpGrouping g) { return noiseBump(noise, c, phase, g); }, 20000);
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    const Vec4f none{0, 0, 0, 0};
    for (const BumpCase& c : cases) {
        ScriptedShaderAPI api;
        const Vec3f got = f_noiseEvalNormalPerturb(
            &api, state, c.point, c.size, c.levels, false, none, none, c.color1, c.color2, false,
            none, none, c.type, phase, c.lo, c.hi, c.footprint, c.stepX, c.stepY, c.stepZ);
        EXPECT_SAME_BITS(got, noiseBump(noise, c, phase, BumpGrouping::Stated));
    }
}

// ---- f_vexa_noise_3d_grad --------------------------------------------------------------------

// The weights themselves are exact at the shifted coordinates (the fraction keeps few bits), so
// only the sums can round differently.
enum class Lattice { Stated, InnerFromTheEnd, ProductOfWeights };

// One coordinate's share of the stencil: base is the first of three neighbouring lattice nodes, w
// holds their quadratic B-spline weights and d the derivatives of those weights.
struct Axis {
    float base, w[3], d[3];
};

Axis axisOf(float c) {
    // The two branches meet at c = -39999, where both give 1, so the shifted coordinate folds back
    // there instead of going below 1. The cases of this test, drawn from -4 to 4, take the second
    // branch.
    const float shifted = c < -39999.0f ? -39998.0f - c : c + 40000.0f;
    const float t = shifted - 0.5f;
    const float i = std::floor(t);
    // For c = 0.25, t is 39999.75, so i = 39999 and f = 0.75. Floats of this size are 1/256 apart,
    // which is why f has so few bits and its square is exact.
    const float f = t - i;
    const float h = 1.0f - f;
    const float m = f - 0.5f;
    Axis a;
    a.base = i;
    // The three weights sum to 1 and the three derivatives to 0. For f = 0.75 they are 0.03125,
    // 0.6875, 0.28125 and -0.25, -0.5, 0.75.
    a.w[0] = 0.5f * (h * h);
    a.w[1] = 0.75f - m * m;
    a.w[2] = 0.5f * (f * f);
    a.d[0] = -h;
    a.d[1] = -2.0f * m;
    a.d[2] = f;
    return a;
}

// Value and gradient from the 27 lattice answers, z outermost.
Vec4f latticeAs(const std::function<float(const Vec3f&)>& lattice, const Vec3f& p, Lattice g) {
    const Axis ax = axisOf(p.x);
    const Axis ay = axisOf(p.y);
    const Axis az = axisOf(p.z);
    auto v = [&](int a, int b, int c) {
        return lattice(Vec3f{ax.base + static_cast<float>(a), ay.base + static_cast<float>(b),
                             az.base + static_cast<float>(c)});
    };
    float value = 0.0f, gx = 0.0f, gy = 0.0f, gz = 0.0f;
    // This form multiplies the three weights together before they meet the lattice value and adds
    // all 27 terms into one running sum.
    if (g == Lattice::ProductOfWeights) {
        for (int c = 0; c < 3; ++c)
            for (int b = 0; b < 3; ++b)
                for (int a = 0; a < 3; ++a) {
                    const float x = v(a, b, c);
                    value = value + x * ((ax.w[a] * ay.w[b]) * az.w[c]);
                    gx = gx + x * ((ax.d[a] * ay.w[b]) * az.w[c]);
                    gy = gy + x * ((ax.w[a] * ay.d[b]) * az.w[c]);
                    gz = gz + x * ((ax.w[a] * ay.w[b]) * az.d[c]);
                }
        return Vec4f{value, gx, gy, gz};
    }
    for (int c = 0; c < 3; ++c) {
        // A is the weighted value of one z layer, G its x derivative and H its y derivative. A is
        // used twice below: with w for the value and with d for the z derivative.
        float A = 0.0f, G = 0.0f, H = 0.0f;
        for (int b = 0; b < 3; ++b) {
            float S = 0.0f, D = 0.0f;
            for (int k = 0; k < 3; ++k) {
                // Reversing k changes the order of addition alone, because a picks both the
                // lattice node and its weight.
                const int a = g == Lattice::InnerFromTheEnd ? 2 - k : k;
                const float x = v(a, b, c);
                S = S + x * ax.w[a];
                D = D + x * ax.d[a];
            }
            A = A + S * ay.w[b];
            G = G + D * ay.w[b];
            H = H + S * ay.d[b];
        }
        value = value + A * az.w[c];
        gx = gx + G * az.w[c];
        gy = gy + H * az.w[c];
        gz = gz + A * az.d[c];
    }
    return Vec4f{value, gx, gy, gz};
}

TEST(LatticeNoiseOrder, WeightsAndSumsArePinned) {
    const Lattice groupings[] = {Lattice::InnerFromTheEnd, Lattice::ProductOfWeights};
    ScriptedShaderAPI host;
    const auto lattice = host.lattice;
    // One condition per grouping and output (value, then the three partial derivatives).
    const std::vector<Vec3f> cases = coverInputs(
        4 * static_cast<int>(std::size(groupings)), [](Rng& r) { return r.vec3(-4.0f, 4.0f); },
        [&](const Vec3f& p, int i) {
            // Condition i splits into grouping i / 4 and output i % 4. For example i = 6 asks
            // whether ProductOfWeights changes the y derivative.
            return !sameBits(component(latticeAs(lattice, p, Lattice::Stated), i % 4),
                             component(latticeAs(lattice, p, groupings[i / 4]), i % 4));
        });
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const Vec3f& p : cases) {
        ScriptedShaderAPI api;
        // The gradient comes back through reference arguments. Starting at 9 keeps a component
        // that was not written from passing as a plausible zero.
        Vec3f grad{9, 9, 9};
        const float value =
            f_vexa_noise_3d_grad(&api, state, p.x, p.y, p.z, grad.x, grad.y, grad.z);
        // The outer parentheses are needed: the preprocessor would otherwise split the macro
        // argument at the commas inside the braces.
        EXPECT_SAME_BITS((Vec4f{value, grad.x, grad.y, grad.z}),
                         latticeAs(lattice, p, Lattice::Stated));
    }
}

}  // namespace
}  // namespace oxa

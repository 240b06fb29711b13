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
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace {

using test::component;
using test::coverInputs;
using test::Rng;
using test::sameBits;
using testhost::ScriptedShaderAPI;

constexpr float kMean = 0.2160714f;
constexpr float kDivisor = 0.6931478f;
constexpr float kThird = 0.3333333f;

float smooth(float t) { return (t * t) * (t * (-2.0f) + 3.0f); }

// The host answers the noise calls in turn from a list.
void answerInTurn(ScriptedShaderAPI& api, const std::vector<float>& values) {
    auto next = std::make_shared<std::size_t>(0);
    api.noise = [values, next](const Vec4f&) { return values[(*next)++ % values.size()]; };
}

// ---- f_noiseFunction -------------------------------------------------------------------------

enum class Band {
    Stated,
    LowWidthDoubled,  // the low band's span as 2w
    LowShiftSplit,    // v − (lo − w) as (v − lo) + w
    LowFactorFirst,   // (v − lo)·(S/(hi − lo))
    HighWidthDoubled,
    HighFactorFirst,  // (v − lo)·((1 − S)/(hi − lo)) + S
    FadeThree,        // ((levels + 4) − 1) as levels + 3
    FadeAroundMean,   // average + k·(v − average)
};

struct NoiseCase {
    float levels, width, lo, hi;
    int type;
    std::vector<float> noise;  // the host's answers in turn
};

float noiseFunctionAs(const NoiseCase& c, float average, Band g) {
    std::size_t next = 0;
    auto sample = [&]() { return c.noise[next++ % c.noise.size()]; };
    if (c.levels < -3.0f) return average;
    float L = c.levels > 1.0f ? c.levels : 1.0f;
    float v = 0.0f;
    if (c.type == 0) {
        v = (sample() + 1.0f) * 0.5f;
    } else if (c.type == 1 || c.type == 2) {
        float f = 1.0f;
        float s = 0.0f;
        while (L >= 1.0f) {
            const float n = c.type == 2 ? std::fabs(sample()) : sample();
            s = s + n / f;
            f = 2.0f * f;
            L = L - 1.0f;
        }
        if (L > 0.0f) {
            const float n = c.type == 2 ? std::fabs(sample()) : sample();
            s = s + (L * n) / f;
        }
        v = c.type == 2 ? s : (s + 1.0f) * 0.5f;
    }
    const float lo = c.lo;
    const float hi = c.hi;
    const float w = c.width;
    if (hi > lo) {
        if (v < lo - w) {
            v = 0.0f;
        } else if (v > hi + w) {
            v = 1.0f;
        } else if (v < lo + w) {
            const float shifted = g == Band::LowShiftSplit ? (v - lo) + w : v - (lo - w);
            const float span = g == Band::LowWidthDoubled ? 2.0f * w : (lo + w) - (lo - w);
            const float S = smooth(shifted / span);
            v = g == Band::LowFactorFirst ? (v - lo) * (S / (hi - lo)) : (v - lo) * S / (hi - lo);
        } else if (v < hi - w) {
            v = (v - lo) / (hi - lo);
        } else {
            const float span = g == Band::HighWidthDoubled ? 2.0f * w : (hi + w) - (hi - w);
            const float S = smooth((v - (hi - w)) / span);
            v = g == Band::HighFactorFirst ? (v - lo) * ((1.0f - S) / (hi - lo)) + S
                                           : (v - lo) * (1.0f - S) / (hi - lo) + S;
        }
    }
    if (c.levels < 1.0f) {
        const float k =
            g == Band::FadeThree ? (c.levels + 3.0f) * 0.25f : ((c.levels + 4.0f) - 1.0f) * 0.25f;
        v = g == Band::FadeAroundMean ? average + k * (v - average) : v * k + (1.0f - k) * average;
    }
    return v;
}

TEST(NoiseFunctionOrder, ThresholdBandsAndFadeArePinned) {
    const Band groupings[] = {Band::LowWidthDoubled,  Band::LowShiftSplit,   Band::LowFactorFirst,
                              Band::HighWidthDoubled, Band::HighFactorFirst, Band::FadeThree,
                              Band::FadeAroundMean};
    const float average = 0.2160714f;
    const std::vector<NoiseCase> cases = coverInputs(
        static_cast<int>(std::size(groupings)),
        [](Rng& r) {
            NoiseCase c;
            c.type = static_cast<int>(r.next() % 3);
            c.levels = r.uniform(-2.9f, 3.6f);
            c.lo = r.uniform(0.05f, 0.45f);
            c.hi = c.lo + r.uniform(0.1f, 0.5f);
            c.width = r.uniform(0.01f, 0.1f);
            for (int i = 0; i < 5; ++i) c.noise.push_back(r.uniform(-1.0f, 1.0f));
            return c;
        },
        [&](const NoiseCase& c, int i) {
            return !sameBits(noiseFunctionAs(c, average, Band::Stated),
                             noiseFunctionAs(c, average, groupings[i]));
        });
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const NoiseCase& c : cases) {
        ScriptedShaderAPI api;
        answerInTurn(api, c.noise);
        const float got = f_noiseFunction(&api, state, Vec3f{0.5f, 1.5f, -2.0f}, c.levels, c.width,
                                          average, c.type, 0.25f, c.lo, c.hi, 0.1256065f);
        EXPECT_SAME_BITS(got, noiseFunctionAs(c, average, Band::Stated))
            << "type " << c.type << " levels " << c.levels;
    }
}

// ---- f_noiseFunctionRegular ------------------------------------------------------------------

enum class Shape { Stated, LowTimes, HighDivisor, HighAroundV, BlendAroundMean, StepInner };

float smoothAs(float t, Shape g) {
    return g == Shape::StepInner ? t * (t * (t * (-2.0f) + 3.0f)) : smooth(t);
}

float regularAs(float n, float weight, Shape g) {
    float v = 0.5f * n + 0.5f;
    if (std::fabs(v) < 0.4f) {
        const float t = g == Shape::LowTimes ? (v + 0.4f) * 1.25f : (v + 0.4f) / 0.8f;
        const float S = t < 0.0f ? 0.0f : smoothAs(t < 1.0f ? t : 1.0f, g);
        v = v * S;
    } else if (0.6f < v && v < 1.4f) {
        const float t = (v - 0.6f) / (g == Shape::HighDivisor ? 0.8f : 0.79999995f);
        const float S = t < 0.0f ? 0.0f : smoothAs(t < 1.0f ? t : 1.0f, g);
        v = g == Shape::HighAroundV ? v + S * (1.0f - v) : v * (1.0f - S) + S;
    }
    return g == Shape::BlendAroundMean ? kMean + weight * (v - kMean)
                                       : (1.0f - weight) * kMean + v * weight;
}

TEST(NoiseFunctionRegularOrder, BandsAndBlendArePinned) {
    const Shape groupings[] = {Shape::LowTimes, Shape::HighDivisor, Shape::HighAroundV,
                               Shape::BlendAroundMean, Shape::StepInner};
    struct Case {
        float n, weight;
    };
    const std::vector<Case> cases = coverInputs(
        static_cast<int>(std::size(groupings)),
        [](Rng& r) {
            return Case{r.uniform(-1.0f, 1.0f), r.uniform(0.05f, 0.95f)};
        },
        [&](const Case& c, int i) {
            return !sameBits(regularAs(c.n, c.weight, Shape::Stated),
                             regularAs(c.n, c.weight, groupings[i]));
        });
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const Case& c : cases) {
        ScriptedShaderAPI api;
        answerInTurn(api, {c.n});
        EXPECT_SAME_BITS(f_noiseFunctionRegular(&api, state, Vec3f{1, 2, 3}, c.weight),
                         regularAs(c.n, c.weight, Shape::Stated))
            << c.n;
    }
}

// ---- f_smokeFunc -----------------------------------------------------------------------------

enum class Smoke { Stated, FromTheFinest, TwoRoots };

float smokeAs(const std::vector<float>& n, Smoke g) {
    float s = 0.0f;
    if (g == Smoke::FromTheFinest) {
        for (int i = 4; i >= 0; --i)
            s = s + std::fabs(n[static_cast<std::size_t>(i)]) / std::ldexp(1.0f, i);
    } else {
        float d = 1.0f;
        for (int i = 0; i < 5; ++i) {
            s = s + std::fabs(n[static_cast<std::size_t>(i)]) / d;
            d = 2.0f * d;
        }
    }
    if (s > 1.0f) return 1.0f;
    return g == Smoke::TwoRoots ? std::sqrt(std::sqrt(s)) : std::pow(s, 0.25f);
}

TEST(SmokeOrder, OctavesAddFromTheCoarsestAndTheRootIsAPower) {
    const Smoke groupings[] = {Smoke::FromTheFinest, Smoke::TwoRoots};
    const std::vector<std::vector<float>> cases = coverInputs(
        2,
        [](Rng& r) {
            std::vector<float> n;
            for (int i = 0; i < 5; ++i) n.push_back(r.uniform(-0.5f, 0.5f));
            return n;
        },
        [&](const std::vector<float>& n, int i) {
            return !sameBits(smokeAs(n, Smoke::Stated), smokeAs(n, groupings[i]));
        });
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    const TextureSampler1D smokeMap;
    for (const std::vector<float>& n : cases) {
        ScriptedShaderAPI api;
        answerInTurn(api, n);
        EXPECT_SAME_BITS(f_smokeFunc(&api, state, Vec3f{0.3f, 0.2f, 0.1f}, smokeMap),
                         smokeAs(n, Smoke::Stated));
    }
}

// ---- f_noiseEvalNormalPerturb ----------------------------------------------------------------

enum class Bump { Stated, PointDivide, FootprintOnce, CapNegativeLog, QuotientTimesTen, GreyOnce };

struct BumpCase {
    Vec3f point, footprint, stepX, stepY, stepZ;
    float size, levels, lo, hi;
    int type;
    Vec4f color1, color2;
};

// The noise texture for the bump's evaluations, at a point, through the host's noise function.
float textureAt(const std::function<float(const Vec4f&)>& noise, const Vec3f& x, float levels,
                float width, int type, float phase, float lo, float hi) {
    if (levels < -3.0f) return kMean;
    // The octave frequencies are exact powers of two; the point is scaled by each.
    std::vector<float> answers;
    float L = levels > 1.0f ? levels : 1.0f;
    float f = 1.0f;
    int count = type == 0 ? 1 : (type == 1 || type == 2 ? 0 : -1);
    if (type == 1 || type == 2) {
        while (L >= 1.0f) {
            ++count;
            L = L - 1.0f;
        }
        if (L > 0.0f) ++count;
    }
    for (int i = 0; i < count; ++i) {
        answers.push_back(noise(Vec4f{x.x * f, x.y * f, x.z * f, phase}));
        f = 2.0f * f;
    }
    NoiseCase c{levels, width, lo, hi, type, answers.empty() ? std::vector<float>{0.0f} : answers};
    return noiseFunctionAs(c, kMean, Band::Stated);
}

Vec3f bumpAs(const std::function<float(const Vec4f&)>& noise, const BumpCase& c, float phase,
             Bump g) {
    float s;
    Vec3f q;
    if (c.size > 0.00001f) {
        s = c.size;
        if (g == Bump::PointDivide) {
            q = Vec3f{c.point.x / s, c.point.y / s, c.point.z / s};
        } else {
            const float r = 1.0f / s;
            q = Vec3f{c.point.x * r, c.point.y * r, c.point.z * r};
        }
    } else {
        s = 0.00001f;
        q = Vec3f{c.point.x * 100000.0f, c.point.y * 100000.0f, c.point.z * 100000.0f};
    }
    const float sum =
        (std::fabs(c.footprint.x) + std::fabs(c.footprint.y)) + std::fabs(c.footprint.z);
    const float fw = g == Bump::FootprintOnce ? sum / (3.0f * s) : (sum / 3.0f) / s;
    float cap;
    float w;
    if (fw < 0.00001f) {
        cap = std::log(100000.0f) / kDivisor;
        w = 0.000002f;
    } else {
        cap = g == Bump::CapNegativeLog ? -std::log(fw) / kDivisor : std::log(1.0f / fw) / kDivisor;
        w = 0.2f * fw;
        if (w > 0.4f) w = 0.4f;
    }
    const float L = c.levels < cap ? c.levels : cap;
    auto T = [&](const Vec3f& x) { return textureAt(noise, x, L, w, c.type, phase, c.lo, c.hi); };
    auto step = [&](const Vec3f& d) {
        return Vec3f{q.x + 0.1f * d.x, q.y + 0.1f * d.y, q.z + 0.1f * d.z};
    };
    auto quotient = [&](float a, float n0) {
        return g == Bump::QuotientTimesTen ? (a - n0) * 10.0f : (a - n0) / 0.1f;
    };
    const float n0 = T(q);
    const float gx = quotient(T(step(c.stepX)), n0);
    const float gy = quotient(T(step(c.stepY)), n0);
    const float gz = quotient(T(step(c.stepZ)), n0);
    const float s2 = (c.color2.x + c.color2.y) + c.color2.z;
    const float s1 = (c.color1.x + c.color1.y) + c.color1.z;
    const float d = g == Bump::GreyOnce ? (s2 - s1) * kThird : s2 * kThird - s1 * kThird;
    return Vec3f{d * gx, d * gy, d * gz};
}

TEST(NoiseBumpOrder, ScaleFootprintQuotientsAndContrastArePinned) {
    const Bump groupings[] = {Bump::PointDivide, Bump::FootprintOnce, Bump::CapNegativeLog,
                              Bump::QuotientTimesTen, Bump::GreyOnce};
    const float phase = 0.4f;
    ScriptedShaderAPI host;
    const auto noise = host.noise;
    const std::vector<BumpCase> cases = coverInputs(
        static_cast<int>(std::size(groupings)),
        [](Rng& r) {
            BumpCase c;
            c.point = r.vec3(-3.0f, 3.0f);
            c.footprint = r.vec3(0.02f, 0.3f);
            c.stepX = r.direction(-1.0f, 1.0f);
            c.stepY = r.direction(-1.0f, 1.0f);
            c.stepZ = r.direction(-1.0f, 1.0f);
            c.size = r.uniform(0.3f, 3.0f);
            c.levels = r.uniform(1.0f, 6.0f);
            c.type = 1 + static_cast<int>(r.next() % 2);
            c.lo = r.uniform(0.1f, 0.4f);
            c.hi = c.lo + r.uniform(0.2f, 0.5f);
            c.color1 = Vec4f{r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1), 1.0f};
            c.color2 = Vec4f{r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1), 1.0f};
            return c;
        },
        [&](const BumpCase& c, int i) {
            return !sameBits(bumpAs(noise, c, phase, Bump::Stated),
                             bumpAs(noise, c, phase, groupings[i]));
        },
        20000);
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    const Vec4f none{0, 0, 0, 0};
    for (const BumpCase& c : cases) {
        ScriptedShaderAPI api;
        const Vec3f got = f_noiseEvalNormalPerturb(
            &api, state, c.point, c.size, c.levels, false, none, none, c.color1, c.color2, false,
            none, none, c.type, phase, c.lo, c.hi, c.footprint, c.stepX, c.stepY, c.stepZ);
        EXPECT_SAME_BITS(got, bumpAs(noise, c, phase, Bump::Stated));
    }
}

// ---- f_vexa_noise_3d_grad --------------------------------------------------------------------

// The weights themselves are exact at the shifted coordinates (the fraction keeps few bits), so
// only the sums can round differently.
enum class Lattice { Stated, InnerFromTheEnd, ProductOfWeights };

struct Axis {
    float base, w[3], d[3];
};

Axis axisOf(float c) {
    const float shifted = c < -39999.0f ? -39998.0f - c : c + 40000.0f;
    const float t = shifted - 0.5f;
    const float i = std::floor(t);
    const float f = t - i;
    const float h = 1.0f - f;
    const float m = f - 0.5f;
    Axis a;
    a.base = i;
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
        float A = 0.0f, G = 0.0f, H = 0.0f;
        for (int b = 0; b < 3; ++b) {
            float S = 0.0f, D = 0.0f;
            for (int k = 0; k < 3; ++k) {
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
            return !sameBits(component(latticeAs(lattice, p, Lattice::Stated), i % 4),
                             component(latticeAs(lattice, p, groupings[i / 4]), i % 4));
        });
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const Vec3f& p : cases) {
        ScriptedShaderAPI api;
        Vec3f grad{9, 9, 9};
        const float value =
            f_vexa_noise_3d_grad(&api, state, p.x, p.y, p.z, grad.x, grad.y, grad.z);
        EXPECT_SAME_BITS((Vec4f{value, grad.x, grad.y, grad.z}),
                         latticeAs(lattice, p, Lattice::Stated));
    }
}

}  // namespace
}  // namespace oxa

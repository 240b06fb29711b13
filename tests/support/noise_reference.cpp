/*
 * Recomputes noise-based shading values in float, with a grouping argument that swaps one step for
 * an algebraically similar form that may round differently. Stated selects the reference order, so
 * statement order and parentheses here are part of the expected result. noiseBump takes a gradient
 * from four calls of noiseTextureAt, which collects the noise answers for one point and hands them
 * to noiseTexture for summing and remapping. shapedNoise and smoke work directly on noise values
 * they are given.
 */
#include "support/noise_reference.h"

#include <cmath>

#include "support/float_order.h"

namespace oxa {
namespace test {

namespace {

constexpr float kMean = 0.2160714f;
constexpr float kDivisor = 0.6931478f;
// This literal rounds to one float step below 1.0f / 3.0f, so replacing it with the division would
// change results.
constexpr float kThird = 0.3333333f;

}  // namespace

float noiseTexture(const NoiseTextureCase& c, float average, NoiseGrouping g) {
    std::size_t next = 0;
    // Answers are consumed in call order and start again after the last, so the list must not be
    // empty.
    auto sample = [&]() { return c.noise[next++ % c.noise.size()]; };
    if (c.levels < -3.0f) return average;
    // At least one full octave is summed; levels below 1 are handled by the fade at the end.
    float L = c.levels > 1.0f ? c.levels : 1.0f;
    float v = 0.0f;
    if (c.type == 0) {
        v = (sample() + 1.0f) * 0.5f;
    } else if (c.type == 1 || c.type == 2) {
        float f = 1.0f;
        float s = 0.0f;
        // Levels 2.5 takes two whole octaves and half of a third: n0 + n1/2 + 0.5·n2/4. Type 2
        // sums absolute values and so skips the shift from [-1, 1] to [0, 1]. Types other than 0,
        // 1 and 2 take no sample and leave v at 0.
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
    // Rescales [lo, hi] to [0, 1] with a soft band of half-width w at each end; when hi is not
    // above lo, v passes through as it is. With lo 0.2, hi 0.8 and w 0.1, v = 0.25 gives S =
    // smooth(0.75) = 0.84375 and a result near 0.07.
    if (hi > lo) {
        if (v < lo - w) {
            v = 0.0f;
        } else if (v > hi + w) {
            v = 1.0f;
        } else if (v < lo + w) {
            const float shifted = g == NoiseGrouping::LowShiftSplit ? (v - lo) + w : v - (lo - w);
            const float span = g == NoiseGrouping::LowWidthDoubled ? 2.0f * w : (lo + w) - (lo - w);
            const float S = smooth(shifted / span);
            v = g == NoiseGrouping::LowFactorFirst ? (v - lo) * (S / (hi - lo))
                                                   : (v - lo) * S / (hi - lo);
        } else if (v < hi - w) {
            v = (v - lo) / (hi - lo);
        } else {
            const float span =
                g == NoiseGrouping::HighWidthDoubled ? 2.0f * w : (hi + w) - (hi - w);
            const float S = smooth((v - (hi - w)) / span);
            v = g == NoiseGrouping::HighFactorFirst ? (v - lo) * ((1.0f - S) / (hi - lo)) + S
                                                    : (v - lo) * (1.0f - S) / (hi - lo) + S;
        }
    }
    if (c.levels < 1.0f) {
        // The factor falls from 1 at levels 1 to 0 at levels -3, where the early return takes over
        // with the same average. At levels -1 the result is half v and half average.
        const float k = g == NoiseGrouping::FadeThree ? (c.levels + 3.0f) * 0.25f
                                                      : ((c.levels + 4.0f) - 1.0f) * 0.25f;
        v = g == NoiseGrouping::FadeAroundMean ? average + k * (v - average)
                                               : v * k + (1.0f - k) * average;
    }
    return v;
}

namespace {

float smoothStepAs(float t, ShapeGrouping g) {
    return g == ShapeGrouping::StepInner ? t * (t * (t * (-2.0f) + 3.0f)) : smooth(t);
}

}  // namespace

float shapedNoise(float n, float weight, ShapeGrouping g) {
    // Maps n from [-1, 1] to [0, 1], then pulls values below 0.4 towards 0 and those above 0.6
    // towards 1. For n = -0.6, v = 0.2, t = 0.75 and S = 0.84375, giving 0.16875; n = 0 stays at
    // 0.5.
    float v = 0.5f * n + 0.5f;
    if (std::fabs(v) < 0.4f) {
        const float t = g == ShapeGrouping::LowTimes ? (v + 0.4f) * 1.25f : (v + 0.4f) / 0.8f;
        const float S = t < 0.0f ? 0.0f : smoothStepAs(t < 1.0f ? t : 1.0f, g);
        v = v * S;
    } else if (0.6f < v && v < 1.4f) {
        // 0.79999995f is one float step below 0.8f and equals 1.4f - 0.6f as computed in float.
        const float t = (v - 0.6f) / (g == ShapeGrouping::HighDivisor ? 0.8f : 0.79999995f);
        const float S = t < 0.0f ? 0.0f : smoothStepAs(t < 1.0f ? t : 1.0f, g);
        v = g == ShapeGrouping::HighAroundV ? v + S * (1.0f - v) : v * (1.0f - S) + S;
    }
    // Weight 0 gives the mean and weight 1 the shaped value.
    return g == ShapeGrouping::BlendAroundMean ? kMean + weight * (v - kMean)
                                               : (1.0f - weight) * kMean + v * weight;
}

float smoke(const std::vector<float>& n, SmokeGrouping g) {
    float s = 0.0f;
    // Both branches sum |n[i]| / 2^i over five octaves, so n needs five values; only the order of
    // addition, and with it the rounding, differs.
    if (g == SmokeGrouping::FromTheFinest) {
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
    // The fourth root of the capped sum: 0.0625 becomes 0.5.
    return g == SmokeGrouping::TwoRoots ? std::sqrt(std::sqrt(s)) : std::pow(s, 0.25f);
}

float noiseTextureAt(const std::function<float(const Vec4f&)>& noise, const Vec3f& x, float levels,
                     float width, int type, float phase, float lo, float hi) {
    if (levels < -3.0f) return kMean;
    // The octave frequencies are exact powers of two; the point is scaled by each.
    std::vector<float> answers;
    float L = levels > 1.0f ? levels : 1.0f;
    float f = 1.0f;
    // The count must match the samples noiseTexture will consume, or its list would wrap or leave
    // answers unused. Levels 2.5 needs three calls, at frequencies 1, 2 and 4; an unknown type
    // needs none.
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
    // The single 0 keeps the list non-empty for types that take no samples.
    NoiseTextureCase c{levels, width, lo,
                       hi,     type,  answers.empty() ? std::vector<float>{0.0f} : answers};
    return noiseTexture(c, kMean, NoiseGrouping::Stated);
}

Vec3f noiseBump(const std::function<float(const Vec4f&)>& noise, const BumpCase& c, float phase,
                BumpGrouping g) {
    float s;
    Vec3f q;
    // Sizes at or below 0.00001 are raised to that floor, which keeps the divisions by s finite.
    if (c.size > 0.00001f) {
        s = c.size;
        if (g == BumpGrouping::PointDivide) {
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
    // The mean absolute footprint in units of the noise size; a larger one allows fewer octaves
    // and a wider soft band.
    const float fw = g == BumpGrouping::FootprintOnce ? sum / (3.0f * s) : (sum / 3.0f) / s;
    float cap;
    float w;
    if (fw < 0.00001f) {
        cap = std::log(100000.0f) / kDivisor;
        w = 0.000002f;
    } else {
        // For fw = 0.25 the cap is about 2 and w is 0.05. For fw = 16 the cap is about -4, so
        // noiseTextureAt returns its constant mean at each point and the bump is zero.
        cap = g == BumpGrouping::CapNegativeLog ? -std::log(fw) / kDivisor
                                                : std::log(1.0f / fw) / kDivisor;
        w = 0.2f * fw;
        if (w > 0.4f) w = 0.4f;
    }
    const float L = c.levels < cap ? c.levels : cap;
    auto T = [&](const Vec3f& x) {
        return noiseTextureAt(noise, x, L, w, c.type, phase, c.lo, c.hi);
    };
    auto step = [&](const Vec3f& d) {
        return Vec3f{q.x + 0.1f * d.x, q.y + 0.1f * d.y, q.z + 0.1f * d.z};
    };
    auto quotient = [&](float a, float n0) {
        return g == BumpGrouping::QuotientTimesTen ? (a - n0) * 10.0f : (a - n0) / 0.1f;
    };
    // Separate statements fix the order of the noise calls as centre, X, Y, Z, which matters when
    // the answers depend on call order. The three differences share the centre value.
    const float n0 = T(q);
    const float gx = quotient(T(step(c.stepX)), n0);
    const float gy = quotient(T(step(c.stepY)), n0);
    const float gz = quotient(T(step(c.stepZ)), n0);
    const float s2 = (c.color2.x + c.color2.y) + c.color2.z;
    const float s1 = (c.color1.x + c.color1.y) + c.color1.z;
    // The difference of the two colours' grey means scales the gradient, so equal colours give no
    // bump. The reference form rounds each mean before subtracting.
    const float d = g == BumpGrouping::GreyOnce ? (s2 - s1) * kThird : s2 * kThird - s1 * kThird;
    return Vec3f{d * gx, d * gy, d * gz};
}

}  // namespace test
}  // namespace oxa
